// The files a clerk or another program leaves beside the program's own
// (support/ArquivosAlheios.h), planted around the target of each writer,
// clean-up, backup and restore the program runs, through the real code on
// the real engine: none of them may be deleted, replaced or changed in mode,
// owner or links. Each operation must also have done its work: one that
// does not reach its files says why and fails.
#include "CopiaTeste.h"

#include "support/ArquivosAlheios.h"
#include "tests/vesk2010/db/ItensVesk.h"

#include "platform/files/MadeNames.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

using namespace testsupport;

namespace {

class ArquivosAlheiosVesk : public ComCopia {
protected:
  // The fixture's files go after each operation, so that the next plants
  // its own in the same folder.
  static void Retira(const ArquivosAlheios& alheios, const fs::path& pasta) {
    std::error_code ec;
    for (const fs::path& p : alheios.Todos()) fs::remove(p, ec);
    fs::remove_all(pasta / "compartilhada", ec);
  }

  // A declaration ready to be written for delivery, with its people and
  // items of varied amounts (the text does not pack too small).
  void DeclaracaoGravavel(int itens) {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().AtribuiNi(kDeclarante);
    v.AtribuiAnoCalendario("2009");
    v.CalculaRegras2007();
    v.DefineScp(false);
    v.AtribuiNatureza(v.EntradaNatureza(1));
    Identifica(v, "EMPRESA GERADORA LTDA");
    catalogo.IncluiDeclaracao(v);
    ASSERT_FALSE(v.Arquivo.empty()) << Dialogos().texts().join(QStringLiteral(" | ")).toStdString();
    std::mt19937 rng(7);
    for (int i = 0; i < itens; ++i) {
      std::vector<Valor> valores;
      for (int m = 1; m <= 12; ++m) {
        valores.push_back({"I", m, static_cast<std::int64_t>(rng() % 10000000)});
        valores.push_back({"T", m, static_cast<std::int64_t>(rng() % 1000000)});
      }
      ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(GravaItemDe(v, nullptr, "0561", Cpf(100 + i), valores)));
    }
    vesk::TColecao::FechaConexoes();
  }

  // The delivery file of that declaration, on drive unidade (a diskette,
  // several volumes where it takes them); empty when it was written, else
  // why not. resultado: its path as the program names it.
  std::string GravaEntrega(char unidade, bool removivel, std::string& resultado) {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().CarregaNi(kDeclarante);
    v.CarregaAnoCalendario("2009");
    if (!catalogo.AbreDeclaracao(v)) return "the declaration did not open";
    vesk::TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {"2009" + std::string(vesk::TNi::SemDVCnpj(kDeclarante))};
    p.Unidade = unidade;
    p.Removivel = removivel;
    p.Estado = "DF";
    p.QuantidadeEsperada = 1;
    bool cancelar = false;
    vesk::TArquivoVesk driver;
    const std::uint16_t r = driver.GeraDeclaracao(resultado, cancelar, v, catalogo, nullptr, nullptr, nullptr, p);
    vesk::TColecao::FechaConexoes();
    return r == 0 ? std::string()
                  : "not written: " + std::to_string(r) + " " + platform::cp1252ToUtf8(driver.FalhaRecibo()) + " " +
                        Dialogos().texts().join(QStringLiteral(" | ")).toStdString();
  }

  // A clerk's files under the names of the writing's work files, in several
  // cases, in the data folder and in a folder of the program folder named as
  // the writing's work folder (no run's: it has no mark): what of them
  // changed ("" when nothing).
  class TextosDoEscriturario {
  public:
    explicit TextosDoEscriturario(const fs::path& programa)
        : arquivos_{programa / "DADOS" / "Declar.txt", programa / "DADOS" / "declar.txt",
                    programa / "DADOS" / "DECLAR.TXT", programa / "DADOS" / "Recibo.ini",
                    programa / "DADOS" / "RECIBO.INI", programa / "DADOS" / "recibo.Ini",
                    programa / ".gravacao" / "notas.txt", programa / ".gravacao" / "Declar.txt",
                    programa / ".gravacao" / "RECIBO.INI"},
          pasta_(programa / ".gravacao") {
      fs::create_directories(pasta_);
      for (const fs::path& a : arquivos_) writeFile(a, "do escriturário: " + a.filename().string());
    }
    ~TextosDoEscriturario() {
      std::error_code ec;
      for (const fs::path& a : arquivos_) fs::remove(a, ec);
      fs::remove(pasta_, ec);
    }
    std::string Mudancas() const {
      std::string r;
      for (const fs::path& a : arquivos_) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(a, ec))) r += a.string() + ": removido; ";
        else if (readFile(a) != "do escriturário: " + a.filename().string()) r += a.string() + ": outro conteúdo; ";
      }
      return r;
    }

  private:
    std::vector<fs::path> arquivos_;
    fs::path pasta_;
  };
};

TEST_F(ArquivosAlheiosVesk, NoOperationTouchesAFileItDidNotMake) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
  DeclaracaoGravavel(300);
  if (HasFatalFailure()) return;
  // Diskettes of little room, changed as the library asks for the next.
  struct Disquetes : platform::Dialogs {
    explicit Disquetes(fs::path r) : raiz(std::move(r)), anterior(&platform::dialogs()) {
      platform::setDialogs(this);
    }
    ~Disquetes() override { platform::setDialogs(anterior); }
    fs::path Disco(int n) const { return raiz / ("disco" + std::to_string(n)); }
    void Insere(int n) {
      fs::create_directories(Disco(n));
      platform::DriveTable::instance().setDrive('A', platform::Drive{Disco(n), platform::DriveType::Removable, 65600});
    }
    int message(const platform::MessageRequest& r) override {
      textos.push_back(r.text);
      if (textos.size() > 40) return platform::Result::Cancel;  // a question that never ends
      const auto m = QRegularExpression(QString::fromUtf8("insira o volume número (\\d+)")).match(r.text);
      if (m.hasMatch()) Insere(m.captured(1).toInt());
      return (r.buttons & platform::Button::Yes) ? platform::Result::Yes : platform::Result::Ok;
    }
    std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
    fs::path raiz;
    platform::Dialogs* anterior;
    QStringList textos;
  };
  const fs::path disquetes = Unidades() / "disquetes";
  const std::string nomeEntrega = "12345678000195-VESK-2010-2009-ORIGI-NORMAL";
  const fs::path pdfs = Unidades() / "pdf";
  struct Operacao {
    const char* nome;
    std::function<fs::path()> pasta;
    const char* alvo;
    // Runs it; empty when it did its work, else why it did not.
    std::function<std::string()> executa;
  };
  const auto falhou = [](bool ok, const std::string& oQue) { return ok ? std::string() : oQue; };
  const std::vector<Operacao> operacoes = {
      {"the program's settings", [&] { return Programa(); }, "Vesk2010.ini",
       [&] { return falhou(vesk::TArquivoIni::GravaValor("Geral", "Varredura", "1"), "the setting was refused"); }},
      {"a file of the data folder through its door", [&] { return Dados(); }, "Nota.txt",
       [&] {
         const auto r = vesk::TPastaDados::EscreveTexto("Nota.txt", "nota");
         return falhou(static_cast<bool>(r), "not written: " + platform::cp1252ToUtf8(r.motivo));
       }},
      {"a record written whole", [&] { return Dados(); }, "Registro.txt",
       [&] { return falhou(vesk::GravaInteiro(Dados() / "Registro.txt", "registro\n"), "not written"); }},
      {"the declaration text", [&] { return Dados(); }, "Declar.txt",
       [&] {
         vesk::ArquivoTexto texto;
         const bool ok = texto.Cria(Dados() / "Declar.txt") && texto.GravaLinha("linha") && texto.Fecha();
         return falhou(ok, "the text was not written");
       }},
      {"the delivery receipt", [&] { return Dados(); }, "RECIBO.INI",
       [&] {
         vesk::TArquivoVesk driver;
         vesk::TErros erros;
         vesk::TVesk v;
         v.DefineErros(&erros);
         v.ObtemContribuinte().AtribuiNi("11222333000181");
         v.AtribuiAnoCalendario("2009");
         return falhou(driver.GravaReciboTipoArquivo(v), platform::cp1252ToUtf8(driver.FalhaRecibo()));
       }},
      {"the whole backup", [&] { return D(); }, "b.cmp",
       [&] {
         const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
         vesk::TColecao::FechaConexoes();
         const vesk::TResultadoCopia r = vesk::GravaCopia(lista, "D:\\b.cmp", false, nullptr);
         return falhou(r.resultado == 1 && fs::exists(D() / "b.cmp"), "no backup: " + platform::cp1252ToUtf8(r.falha));
       }},
      {"one declaration's backup", [&] { return D(); }, "uma.dbk",
       [&] {
         const vesk::TListaCopia lista = vesk::ListaDeclaracao(declaracao);
         vesk::TColecao::FechaConexoes();
         const vesk::TResultadoCopia r = vesk::GravaCopia(lista, "D:\\uma.dbk", false, nullptr);
         return falhou(r.resultado == 1, "no backup: " + platform::cp1252ToUtf8(r.falha));
       }},
      {"what ended backups left", [&] { return D(); }, "b.cmp",
       [&] {
         vesk::LimpaSobrasCopias();
         return std::string();
       }},
      {"the whole database restored", [&] { return Dados(); }, "Vesk.FDB",
       [&] {
         vesk::TColecao::FechaConexoes();
         vesk::TRestauracaoCopia r;
         int quantas = 0;
         const bool ok = r.PreparaPastaTrabalho() && r.Descompacta("D:\\b.cmp", nullptr) == 1 &&
                         r.AbreControle(quantas) && r.RestauraBancoCompleto({});
         if (ok) r.Conclui();
         vesk::TColecao::FechaConexoes();
         return falhou(ok, "not restored: " + platform::cp1252ToUtf8(r.Falha()));
       }},
      {"what an ended restore left, at the start", [&] { return Dados(); }, "Vesk.FDB",
       [&] {
         vesk::TRestauracaoCopia::LimpaSobras(true);
         return std::string();
       }},
      {"the restore's work folder, at the start", [&] { return Dados() / "TEMP" / "Restauracao"; }, "Vesk.FDB",
       [&] {
         vesk::TRestauracaoCopia::LimpaSobras(true);
         return std::string();
       }},
      {"the delivery file's writing", [&] { return Dados(); }, "Declar.txt",
       [&] {
         const TextosDoEscriturario textos(Programa());
         std::string resultado;
         const std::string falha = GravaEntrega('C', false, resultado);
         if (!falha.empty()) return falha + "; " + textos.Mudancas();
         if (!fs::exists(vesk::CaminhoLocal(resultado))) return "no delivery file at " + resultado;
         return textos.Mudancas();
       }},
      {"the delivery file's writing on several diskettes", [&] { return Dados(); }, "RECIBO.INI",
       [&] {
         const TextosDoEscriturario textos(Programa());
         Disquetes troca(disquetes);
         troca.Insere(1);
         std::string resultado;
         const std::string falha = GravaEntrega('A', true, resultado);
         if (!falha.empty())
           return falha + "; " + troca.textos.join(QStringLiteral(" | ")).toStdString() + "; " + textos.Mudancas();
         if (!fs::exists(disquetes / "disco2" / (nomeEntrega + "-V02.dec"))) return std::string("one volume only");
         return textos.Mudancas();
       }},
      {"the delivery receipt printed to a PDF file", [&] { return pdfs; }, "recibo.pdf",
       [&] {
         std::string resultado;
         if (std::string falha = GravaEntrega('D', false, resultado); !falha.empty()) return falha;
         const TextosDoEscriturario textos(Programa());
         ::setenv("SUITE_PRINT_TO_PDF", (pdfs / "recibo.pdf").c_str(), 1);
         vesk::ImprimeRelatoRecibo({resultado}, false, {});
         ::unsetenv("SUITE_PRINT_TO_PDF");
         if (!readFile(pdfs / "recibo.pdf").starts_with("%PDF")) return std::string("no receipt printed");
         return textos.Mudancas();
       }},
      {"what ended runs left", [&] { return Dados(); }, "Declar.txt",
       [&] {
         std::error_code ec;
         return falhou(platform::MadeNames::removeLeftovers(ec), "the records were not looked at: " + ec.message());
       }},
  };
  for (const Operacao& o : operacoes) {
    SCOPED_TRACE(o.nome);
    const fs::path pasta = o.pasta();
    const ArquivosAlheios alheios(pasta, o.alvo);
    const std::string falha = o.executa();
    EXPECT_EQ(falha, "");
    EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
    Retira(alheios, pasta);
  }
}

} // namespace
