// A delivery file comes from others, and "Importar dados" unpacks it. One
// that holds an entry a declaration never holds, named like the catalogue,
// or whose sizes cannot fit in it, is refused in the clerk's words, naming
// the file and what is wrong; the data folder stays as it was and the
// program ends cleanly, its catalogue whole.
#include "VeskFora.h"

#include "support/ConteinerTeste.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace vesk_fora;
namespace fs = std::filesystem;

constexpr const char* kNome = "11222333000181-VESK-2010-2009-ORIGI-NORMAL.dec";

// A delivery file of the library's own packing (the receipt settings and a
// text), laid in the installation's home (drive C:) as C:\Entregas\kNome.
testsupport::Conteiner Entrega(const fs::path& home) {
  platform::DriveTable::instance().set({{'C', platform::Drive{home, platform::DriveType::Fixed, 0}}});
  testsupport::writeFile(home / "O" / "RECIBO.INI", "[Declarante]\r\nNR_DECLAR=11222333000181\r\n");
  std::string texto;
  for (int n = 0; n < 40; ++n) texto += std::string(1, static_cast<char>('1' + n % 3)).append(728, '0') + "9\r\n";
  testsupport::writeFile(home / "O" / "Declar.txt", texto);
  for (const char* arquivo : {"C:\\O\\RECIBO.INI", "C:\\O\\Declar.txt"}) {
    std::string a = arquivo;
    EXPECT_EQ(AdicionaArquivo(a.data()), 1);
  }
  std::string registro = std::string("VESK    2010201020800") + "11222333000181" + "2100" + "EMPRESA AGIL LTDA";
  registro.resize(374, ' ');
  registro += "\r\n";
  fs::create_directories(home / "Entregas");
  char caminho[376] = {};
  const std::string destino = std::string("C:\\Entregas\\") + kNome;
  std::memcpy(caminho, destino.data(), destino.size());
  EXPECT_EQ(ComprimirVesk(caminho, nullptr, registro.data()), 1);
  const auto conteiner = testsupport::Conteiner::Le(testsupport::readFile(home / "Entregas" / kNome));
  platform::DriveTable::instance().reset();
  return conteiner;
}

// The box's text as read, without the joiners that keep a path on one line.
std::string SemJuncoes(std::string t) {
  for (std::size_t p; (p = t.find("\xE2\x81\xA0")) != std::string::npos;) t.erase(p, 3);
  return t;
}

// Every file of the data folder, byte for byte, but the catalogue's: the
// engine writes in it as the wizard reads it, so it is judged by its size,
// its mode and by reading it back.
std::map<std::string, std::string> SemCatalogo(const fs::path& dados) {
  auto r = testsupport::RetratoPasta(dados);
  const auto catalogo = r.find("Vesk.FDB");
  if (catalogo != r.end())
    catalogo->second = std::to_string(fs::file_size(dados / "Vesk.FDB")) + " bytes" +
                       catalogo->second.substr(catalogo->second.rfind(" modo "));
  return r;
}

bool Principal(const fora::No& a) { return a.nome == "Vesk 2010 - Versão 1.0"; }

class VeskForaArquivoHostil : public ComDeclaracao {};

TEST_F(VeskForaArquivoHostil, ImportarDadosRecusaOArquivoEDeixaOsDadosComoEstavam) {
  struct Caso {
    const char* nome;
    std::function<void(testsupport::Conteiner&)> estraga;
    const char* motivo;
  };
  const Caso casos[] = {
      {"a third entry named like the catalogue",
       [](testsupport::Conteiner& c) {
         testsupport::Conteiner::Peca p = c.pecas.at(0);
         p.nomeia("VESK.FDB");
         c.pecas.push_back(p);
         c.somaTotal();
       },
       "contém o arquivo \"VESK.FDB\", que não faz parte de uma declaração."},
      {"a total of 2^62 in the volume header",
       [](testsupport::Conteiner& c) { c.defineTotal(std::uint64_t{1} << 62); },
       "os tamanhos que ele registra não cabem nele."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto i = Copia();
    testsupport::Conteiner c = Entrega(i->Home());
    caso.estraga(c);
    testsupport::writeFile(i->Home() / "Entregas" / kNome, c.Monta());
    const fs::path dados = i->Pasta() / "DADOS";
    {
      fora::Tela tela;
      fora::Programa p(*i, tela);
      Abre(p, false);
      p.EsperaAtiva([](const fora::No& a) { return a.nome == "Vesk 2010"; }, "the start window");
      p.Tecla("Escape");
      p.EsperaAtiva(Principal, "the main window alone");
      const auto antes = SemCatalogo(dados);
      p.Tecla("Ctrl+I");
      Em(p, "Avançar of the import wizard", Chamado("push button", "Avançar"));
      p.Tecla("Return");
      Em(p, "the choice of what to import", Chamado("radio button", "Declaração"));
      p.TabAte([](const fora::No& n) { return n.papel == "text"; }, "the file's path");
      p.Digita((i->Home() / "Entregas" / kNome).string());
      p.Tecla("Alt+A");
      const fora::Caixa caixa = p.EsperaCaixa();
      EXPECT_EQ(SemJuncoes(caixa.Texto()), std::string("O arquivo C:\\Entregas\\") + kNome +
                                               " está danificado ou não foi gravado por este programa: " +
                                               caso.motivo);
      p.Tecla("Return");
      p.EsperaAtiva([](const fora::No& a) { return a.nome == "Análise/importação de arquivos"; }, "the wizard again");
      p.Tecla("Escape");
      EXPECT_EQ(p.EsperaCaixa().Texto(), "As informações não salvas serão perdidas. Deseja sair?");  // a path was typed
      p.Tecla("Alt+S");
      p.EsperaAtiva(Principal, "the main window after the wizard");
      EXPECT_EQ(testsupport::DiferencasPasta(antes, SemCatalogo(dados)), "");
      EXPECT_EQ(Sai(p), fora::Fim{}) << p.Saida();
    }
    EXPECT_EQ(fora::Isql(Catalogo(*i), "SELECT COUNT(*) AS N FROM VESKS"), (std::vector<fora::Linha>{{{"N", "1"}}}));
  }
}

} // namespace
