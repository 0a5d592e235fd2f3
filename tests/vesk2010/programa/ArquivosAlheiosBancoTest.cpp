// The files a clerk or another program leaves beside the program's own
// (support/ArquivosAlheios.h), planted around the target of each writer,
// clean-up, backup and restore the program runs, through the real code on
// the real engine: none of them may be deleted, replaced or changed in mode,
// owner or links. Each operation must also have done its work: one that
// does not reach its files says why and fails.
#include "CopiaTeste.h"

#include "support/ArquivosAlheios.h"

#include "platform/files/MadeNames.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include <gtest/gtest.h>

#include <functional>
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
};

TEST_F(ArquivosAlheiosVesk, NoOperationTouchesAFileItDidNotMake) {
  const std::string declaracao = NovaDeclaracao("11222333000181");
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
