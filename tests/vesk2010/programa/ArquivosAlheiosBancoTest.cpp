// The files a clerk or another program leaves beside the program's own
// (support/ArquivosAlheios.h), planted around the target of each writer,
// clean-up, backup and restore the program runs, through the real code on
// the real engine: none of them may be deleted, replaced or changed in mode,
// owner or links. Each operation must also have done its work: one that
// does not reach its files says why and fails.
#include "CopiaTeste.h"
#include "restauracao/RestauracaoTeste.h"

#include "support/ArquivosAlheios.h"
#include "tests/vesk2010/db/ItensVesk.h"

#include "platform/files/MadeNames.h"
#include "platform/firebird/SemEscrita.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/banco/RecuperaArquivo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"
#include "vesk2010/wizards/FCopSegAuto.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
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

  struct Trabalho {
    const char* nome;
    std::function<fs::path()> pasta;
    std::string alvo;
    // Runs it; empty when it did its work, else why it did not.
    std::function<std::string()> executa;
  };
  static std::string Falhou(bool ok, const std::string& oQue) { return ok ? std::string() : oQue; }
  // Each in turn, with the fixture planted around its target first.
  static void Varre(const std::vector<Trabalho>& trabalhos) {
    for (const Trabalho& t : trabalhos) {
      SCOPED_TRACE(t.nome);
      const fs::path pasta = t.pasta();
      const ArquivosAlheios alheios(pasta, t.alvo);
      EXPECT_EQ(t.executa(), "");
      EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
      Retira(alheios, pasta);
    }
  }
};

// A collection that only opens a declaration's database, as each
// declaration's collections do.
class Aberta : public vesk::TColecao {
public:
  explicit Aberta(const std::string& arquivo) {
    transacao = CriaTransacaoDeclaracao();
    AbreBancoDeclaracao(arquivo, false);
  }
  bool AbreCursor(Query&, int) override { return false; }
  void CarregaObjeto(vesk::TObjeto&, Query&) override {}
  std::unique_ptr<platform::fb::Transaction> transacao;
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

// The work the program keeps beside the clerk's files: the restore of one
// declaration, the repair and what ended repairs left, the automatic backup
// at the close, the marks of its runs, and the data of a declaration file
// removed while open, written back, kept elsewhere (the program folder; at
// the end, the temporary folder) and recorded, then offered back at the
// next start.
TEST_F(ArquivosAlheiosVesk, TheProgramsOwnWorkTouchesNoFileItDidNotMake) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
  {
    const vesk::TListaCopia lista = vesk::ListaDeclaracao(declaracao);
    vesk::TColecao::FechaConexoes();
    ASSERT_EQ(vesk::GravaCopia(lista, "D:\\uma.dbk", false, nullptr).resultado, 1);
  }
  const std::string marcaReparo = "." + declaracao + ".reparo";
  const fs::path marca = D() / "marca";
  // The declaration opened and its file removed, the data folder refusing
  // new files when recusa: the data are written where a place takes them
  // when its connection ends.
  // At the program's end, where neither the data folder nor the program
  // folder (C:) takes them, they go to the temporary folder, recorded beside
  // them and in the user's data folder: both of the test's own.
  const fs::path temporaria = Unidades() / "tmp", usuario = Unidades() / "usuario";
  fs::create_directories(temporaria);
  struct NoFim {
    explicit NoFim(const fs::path& temporaria, const fs::path& usuario) {
      if (const char* t = std::getenv("TMPDIR")) tmpdir = t;
      if (const char* d = std::getenv("XDG_DATA_HOME")) dados = d;
      ::setenv("TMPDIR", temporaria.c_str(), 1);
      ::setenv("XDG_DATA_HOME", usuario.c_str(), 1);
    }
    ~NoFim() {
      for (const auto& [nome, valor] : {std::pair{"TMPDIR", tmpdir}, std::pair{"XDG_DATA_HOME", dados}}) {
        if (valor) ::setenv(nome, valor->c_str(), 1);
        else ::unsetenv(nome);
      }
      vesk::DefineFimDoPrograma(false);
    }
    std::optional<std::string> tmpdir, dados;
  };
  enum class Lugar { Dados, Programa, Temporaria };
  const auto pastaDe = [&](Lugar l) { return l == Lugar::Dados ? Dados() : l == Lugar::Programa ? Programa() : temporaria; };
  const auto removidaAberta = [&](Lugar lugar) {
    std::optional<NoFim> noFim;
    if (lugar == Lugar::Temporaria) {
      noFim.emplace(temporaria, usuario);
      vesk::DefineFimDoPrograma(true);
    }
    {
      Aberta aberta(declaracao);
      if (!vesk::TColecao::ObtemBancoDeclaracao() || !vesk::TColecao::ObtemBancoDeclaracao()->connected())
        return std::string("the declaration did not open");
      fs::remove(Dados() / declaracao);
      std::vector<std::unique_ptr<SemEscrita>> travas;
      if (lugar != Lugar::Dados)
        for (const fs::path& p : lugar == Lugar::Programa ? std::vector{Dados()} : std::vector{Dados(), Programa()})
          if (!travas.emplace_back(std::make_unique<SemEscrita>(p.string()))->feito())
            return std::string("no immutable folders here");
      vesk::TColecao::DesligaBancoDeclaracao();
    }
    vesk::TColecao::FechaConexoes();
    const fs::path onde = pastaDe(lugar) / declaracao;
    return Falhou(fs::exists(onde), "the data are not at " + onde.string() + ": " +
                                        Dialogos().texts().join(QStringLiteral(" | ")).toStdString());
  };
  const auto devolvida = [&](Lugar de) {
    std::optional<NoFim> noFim;
    if (de == Lugar::Temporaria) noFim.emplace(temporaria, usuario);
    Dialogos().answer(platform::Result::Yes);
    vesk::OfereceCopiasGuardadas();
    return Falhou(fs::exists(Dados() / declaracao) && !fs::exists(pastaDe(de) / declaracao) &&
                      vesk::CopiasGuardadas(Dados()).copias.empty(),
                  "not put back: " + Dialogos().texts().join(QStringLiteral(" | ")).toStdString());
  };
  const std::vector<Trabalho> trabalhos = {
      {"one declaration restored", [&] { return Dados(); }, declaracao,
       [&] {
         vesk::TColecao::FechaConexoes();
         vesk::TRestauracaoCopia r;
         const bool ok = r.PreparaPastaTrabalho() && r.Descompacta("D:\\uma.dbk", nullptr) == 1 &&
                         r.RestauraDeclaracao([](const vesk::TVesk&, bool) { return true; }) == 1;
         if (ok) r.Conclui();
         vesk::TColecao::FechaConexoes();
         return Falhou(ok, "not restored: " + platform::cp1252ToUtf8(r.Falha()));
       }},
      {"a declaration repaired", [&] { return Dados(); }, declaracao,
       [&] {
         vesk::TColecao::FechaConexoes();
         vesk::TReparoBanco reparo;
         return Falhou(reparo.Executa(declaracao) == vesk::TReparoBanco::Fim::Concluido, "not repaired");
       }},
      {"what ended repairs left, beside the declaration", [&] { return Dados(); }, declaracao,
       [&] {
         vesk::TReparoBanco::LimpaSobras();
         return std::string();
       }},
      {"what ended repairs left, beside a repair's mark", [&] { return Dados(); }, marcaReparo,
       [&] {
         vesk::TReparoBanco::LimpaSobras();
         return std::string();
       }},
      {"what ended repairs left, named as a repair's work", [&] { return Dados(); }, declaracao + ".reparo",
       [&] {
         vesk::TReparoBanco::LimpaSobras();
         return std::string();
       }},
      {"the automatic backup at the close", [&] { return Programa() / "CopSeg"; }, "copsegauto.cmp",
       [&] {
         vesk::TFormCopSegAuto copia(nullptr);
         copia.Executa();
         return Falhou(copia.Resultado() == 1 && fs::exists(Programa() / "CopSeg" / "copsegauto.cmp"),
                       "no backup: " + Dialogos().texts().join(QStringLiteral(" | ")).toStdString());
       }},
      {"the folder the automatic backup remembers", [&] { return Unidades(); }, "registry.ini",
       [&] {
         vesk::TFormCopSegAuto copia(nullptr);
         copia.Executa();
         return Falhou(copia.Resultado() == 1, "no backup");
       }},
      {"a run's mark made, taken over, rewritten and removed", [&] { return D(); }, "marca",
       [&] {
         {
           vesk::TMarcaExecucao feita;
           if (!feita.Cria(marca, "trabalho")) return std::string("the mark was not made");
           feita.Solta();
         }
         vesk::TMarcaExecucao assumida;
         const bool ok = assumida.Assume(marca) && assumida.Reescreve("outro trabalho");
         assumida.Remove();
         return Falhou(ok && !fs::exists(marca), "the mark was not taken over, rewritten and removed");
       }},
      {"a declaration file removed while open, written back", [&] { return Dados(); }, declaracao,
       [&] { return removidaAberta(Lugar::Dados); }},
      {"the data of a removed file kept in the program folder", [&] { return Programa(); }, declaracao,
       [&] { return removidaAberta(Lugar::Programa); }},
      {"kept data put back at the start", [&] { return Dados(); }, declaracao,
       [&] { return devolvida(Lugar::Programa); }},
      {"the record of the data kept", [&] { return Programa(); }, "Vesk2010Copias.ini",
       [&] { return removidaAberta(Lugar::Programa); }},
      {"kept data put back at the start, from the program folder", [&] { return Programa(); }, declaracao,
       [&] { return devolvida(Lugar::Programa); }},
      {"the data of a removed file kept at the end in the temporary folder", [&] { return temporaria; }, declaracao,
       [&] { return removidaAberta(Lugar::Temporaria); }},
      {"kept data put back at the start, from the temporary folder", [&] { return temporaria; }, declaracao,
       [&] { return devolvida(Lugar::Temporaria); }},
      {"the record beside data kept at the end", [&] { return temporaria; }, "Vesk2010Copias.ini",
       [&] { return removidaAberta(Lugar::Temporaria); }},
      {"the record beside kept data, when they are put back", [&] { return temporaria; }, "Vesk2010Copias.ini",
       [&] { return devolvida(Lugar::Temporaria); }},
      {"the record of data kept at the end, in the user's data folder", [&] { return usuario / "suite"; },
       "Vesk2010Copias.ini", [&] { return removidaAberta(Lugar::Temporaria); }},
      {"the user's record of kept data, when they are put back", [&] { return usuario / "suite"; },
       "Vesk2010Copias.ini", [&] { return devolvida(Lugar::Temporaria); }},
  };
  Varre(trabalhos);
}

// The record of kept copies the clerk keeps elsewhere, through a link in
// the program folder: taking and forgetting a copy writes the file the
// link leads to, and the link stays, whatever the record holds after.
TEST_F(ArquivosAlheiosVesk, TheRecordOfKeptCopiesReachedThroughALinkStaysALink) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
  const fs::path registro = Programa() / "Vesk2010Copias.ini";
  const fs::path ligado = D() / "registros" / "copias.ini";
  fs::create_directories(ligado.parent_path());
  writeFile(ligado, "");
  ::chmod(ligado.c_str(), 0640);
  fs::create_symlink(ligado, registro);
  {
    Aberta aberta(declaracao);
    ASSERT_TRUE(vesk::TColecao::ObtemBancoDeclaracao() && vesk::TColecao::ObtemBancoDeclaracao()->connected());
    fs::remove(Dados() / declaracao);
    SemEscrita trava(Dados().string());
    ASSERT_TRUE(trava.feito()) << "no immutable folders here";
    vesk::TColecao::DesligaBancoDeclaracao();
  }
  vesk::TColecao::FechaConexoes();
  ASSERT_TRUE(fs::exists(Programa() / declaracao)) << Dialogos().texts().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(fs::is_symlink(registro));
  EXPECT_NE(readFile(ligado).find(declaracao), std::string::npos) << readFile(ligado);
  Dialogos().answer(platform::Result::Yes);
  vesk::OfereceCopiasGuardadas();
  EXPECT_TRUE(fs::exists(Dados() / declaracao)) << Dialogos().texts().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(vesk::CopiasGuardadas(Dados()).copias.empty());
  ASSERT_TRUE(fs::is_symlink(registro)) << "the link was removed";
  EXPECT_EQ(fs::read_symlink(registro), ligado);
  EXPECT_EQ(readFile(ligado).find(declaracao), std::string::npos) << readFile(ligado);
  EXPECT_EQ(fs::status(ligado).permissions(), fs::perms(0640));
}

// The repaired database takes the place of the declaration's file as that
// file was: who may read and write it (a clerk's private 0600 file; as
// root, one of another owner and group) stays as it was.
TEST_F(ArquivosAlheiosVesk, ARepairedDeclarationKeepsTheModeAndOwnerOfItsFile) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
  vesk::TColecao::FechaConexoes();
  const fs::path arquivo = Dados() / declaracao;
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(arquivo.c_str(), ArquivosAlheios::kOutroDono, ArquivosAlheios::kOutroGrupo), 0);
  }
  ASSERT_EQ(::chmod(arquivo.c_str(), 0600), 0);
  struct stat antes {};
  ASSERT_EQ(::stat(arquivo.c_str(), &antes), 0);
  vesk::TReparoBanco reparo;
  ASSERT_EQ(reparo.Executa(declaracao), vesk::TReparoBanco::Fim::Concluido);
  struct stat depois {};
  ASSERT_EQ(::stat(arquivo.c_str(), &depois), 0);
  EXPECT_NE(depois.st_ino, antes.st_ino) << "the repaired file did not take the place of the declaration's";
  EXPECT_EQ(depois.st_mode & 07777, 0600u);
  EXPECT_EQ(depois.st_uid, antes.st_uid);
  EXPECT_EQ(depois.st_gid, antes.st_gid);
}

// A declaration's file with a second name, or one the data folder reaches
// through a link, stays so through a repair: the repaired database is kept
// apart, and the repair says where and why.
TEST_F(ArquivosAlheiosVesk, ARepairDoesNotSplitALinkedDeclarationFile) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
  vesk::TColecao::FechaConexoes();
  const fs::path arquivo = Dados() / declaracao, fora = D() / "fora" / declaracao;
  fs::create_directories(fora.parent_path());
  struct Caso {
    const char* nome;
    std::function<void()> liga, desliga;
  };
  const Caso casos[] = {
      {"a second name", [&] { fs::create_hard_link(arquivo, fora); }, [&] { fs::remove(fora); }},
      {"a link", [&] { fs::rename(arquivo, fora), fs::create_symlink(fora, arquivo); },
       [&] { fs::remove(arquivo), fs::rename(fora, arquivo); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.liga();
    const fs::file_status tipo = fs::symlink_status(arquivo);
    vesk::TReparoBanco reparo;
    try {
      reparo.Executa(declaracao);
      ADD_FAILURE() << "the repair said it was done";
    } catch (const vesk::EReparoBanco& e) {
      const std::string texto = platform::cp1252ToUtf8(e.what());
      EXPECT_EQ(texto.rfind("Não foi possível substituir o arquivo C:\\DADOS\\" + declaracao, 0), 0u) << texto;
      EXPECT_NE(texto.find("O banco de dados reparado foi mantido em "), std::string::npos) << texto;
    }
    EXPECT_EQ(fs::symlink_status(arquivo).type(), tipo.type());
    EXPECT_TRUE(fs::equivalent(arquivo, fora));
    caso.desliga();
    for (const auto& e : fs::directory_iterator(Dados()))
      if (e.path().extension() == ".FBK") fs::remove(e.path());
  }
}

// A declaration's file with a second name, or one the data folder reaches
// through a link, is not set aside by a restore (of that declaration or of
// the whole database), which would split its names or remove the link:
// nothing is restored, the clerk is told which file and why, and the file
// is as it was.
TEST_F(ArquivosAlheiosVesk, ARestoreDoesNotSplitALinkedDeclarationFile) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
  {
    const vesk::TListaCopia uma = vesk::ListaDeclaracao(declaracao);
    vesk::TColecao::FechaConexoes();
    ASSERT_EQ(vesk::GravaCopia(uma, "D:\\uma.dbk", false, nullptr).resultado, 1);
    const vesk::TListaCopia todas = vesk::ListaBancoCompleto();
    vesk::TColecao::FechaConexoes();
    ASSERT_EQ(vesk::GravaCopia(todas, "D:\\b.cmp", false, nullptr).resultado, 1);
  }
  const fs::path arquivo = Dados() / declaracao, fora = D() / "fora" / declaracao;
  fs::create_directories(fora.parent_path());
  struct Caso {
    const char* nome;
    std::function<void()> liga, desliga;
  };
  const Caso casos[] = {
      {"a second name", [&] { fs::create_hard_link(arquivo, fora); }, [&] { fs::remove(fora); }},
      {"a link", [&] { fs::rename(arquivo, fora), fs::create_symlink(fora, arquivo); },
       [&] { fs::remove(arquivo), fs::rename(fora, arquivo); }},
  };
  for (const bool completa : {false, true})
    for (const Caso& caso : casos) {
      SCOPED_TRACE(std::string(caso.nome) + (completa ? ", the whole database" : ", one declaration"));
      caso.liga();
      const std::string antes = Sha256(fora);
      const fs::file_status tipo = fs::symlink_status(arquivo);
      vesk::TColecao::FechaConexoes();
      vesk::TRestauracaoCopia r;
      bool feito = false;
      int quantas = 0;
      if (r.PreparaPastaTrabalho() && r.Descompacta(completa ? "D:\\b.cmp" : "D:\\uma.dbk", nullptr) == 1)
        feito = completa ? r.AbreControle(quantas) && r.RestauraBancoCompleto({})
                         : r.RestauraDeclaracao([](const vesk::TVesk&, bool) { return true; }) == 1;
      r.Conclui();
      vesk::TColecao::FechaConexoes();
      EXPECT_FALSE(feito);
      EXPECT_EQ(r.Falha().rfind("Nada foi restaurado: o arquivo C:\\DADOS\\" + declaracao + " ", 0), 0u)
          << platform::cp1252ToUtf8(r.Falha());
      EXPECT_EQ(fs::symlink_status(arquivo).type(), tipo.type());
      EXPECT_TRUE(fs::equivalent(arquivo, fora));
      EXPECT_EQ(Sha256(fora), antes);
      caso.desliga();
    }
}

class ArquivosAlheiosDesfeita : public RestauracaoDesfeita {};

// A whole restore killed in the middle of its swap, the fixture then
// planted beside a declaration it set aside and in its work folder: the
// start that takes the swap back leaves the first as they were, and moves
// the second, whole, in sight with what it keeps aside.
TEST_F(ArquivosAlheiosDesfeita, TheTakeBackOfAKilledRestoreTouchesNoFileItDidNotMake) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 5);  // the journal, the three set aside, one put in
  ASSERT_TRUE(fs::is_directory(Trabalho() / "anteriores"));
  const ArquivosAlheios naPasta(Dados(), a);
  const ArquivosAlheios noTrabalho(Trabalho(), "Vesk.FDB");
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0) << v.caixas;
  EXPECT_EQ(v.caixas.rfind(kInterrompida, 0), 0u) << v.caixas;
  EXPECT_EQ(naPasta.Mudancas(), std::vector<std::string>{});
  std::vector<fs::path> guardadas;
  for (const auto& e : fs::directory_iterator(Dados()))
    if (e.path().filename().string().rfind("Restauração interrompida ", 0) == 0) guardadas.push_back(e.path());
  ASSERT_EQ(guardadas.size(), 1u) << v.dados;
  EXPECT_EQ(noTrabalho.MudancasEm(guardadas[0] / "Pasta de trabalho"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

} // namespace
