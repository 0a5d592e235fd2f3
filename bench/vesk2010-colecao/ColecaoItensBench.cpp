// Staged import of items against the engine's own insert rate. Imports N
// items (default 1,000,000; varied codes and beneficiaries) into a new
// declaration through the item collection in staged bulk mode, then inserts
// the same rows into a second copy of the template through one prepared
// INSERT in batched transactions with no checks. Prints both rates, their
// ratio and the peak memory. Run from the optimised build:
//   build/release/bench/vesk2010-colecao/vesk2010_colecao_bench [N [K]]
// K (default 1) is the number of consecutive items, each of its own code,
// that share a beneficiary (at most 3, the number of codes): a payroll file
// usually repeats a beneficiary under a few codes.

#include "bench/comum/BenchVesk.h"
#include "bench/comum/ItensDiretos.h"
#include "platform/text/Cp1252.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

using namespace benchvesk;

namespace {

const char* const kCodigos[] = {"0561", "0588", "3208"};

double Segundos(Relogio::time_point desde) {
  return std::chrono::duration<double>(Relogio::now() - desde).count();
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long porBeneficiario = std::clamp(argc > 2 ? std::atol(argv[2]) : 1L, 1L, 3L);
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;

  double segundosImportacao = 0, cpuImportacao = 0;
  long memoriaMeio = 0;
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();

    std::optional<vesk::TColecaoVeskItem> guardada(std::in_place, vesk, vesk);
    vesk::TColecaoVeskItem& colecao = *guardada;
    auto item = vesk::TVeskItem::Create(vesk, vesk);
    const auto inicio = Relogio::now();
    const double cpuInicio = SegundosCpu();
    colecao.DefineImportacao(true);
    colecao.DefineModoLista(1);
    colecao.DefineInterativo(false);
    long gravados = 0;
    for (long i = 0; i < n; ++i) {
      item->Limpa();
      item->Beneficiario().AtribuiNi(Cpf(i / porBeneficiario));
      item->Beneficiario().Nome.CarregaNome(Nome(i / porBeneficiario));
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.DefineCodigo(kCodigos[i % 3]);
      codigo.Ano = "2009";
      codigo.DefineAnexo("0");
      vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
        item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
        item->Rendimentos().PrevidenciaOficial(m).AtribuiValor(110 * 10000);
      }
      if (vesk::TColecaoVeskItem::Gravado(colecao.GravaItem(*item))) ++gravados;
      if (i == n / 2) memoriaMeio = PicoMemoriaKb();
    }
    const double segundosGravacao = Segundos(inicio);
    const double cpuGravacao = SegundosCpu() - cpuInicio;
    const long memoriaGravacao = PicoMemoriaKb();
    colecao.DefineImportacao(false);
    const double segundosMovidos = Segundos(inicio);
    const double cpuMovidos = SegundosCpu() - cpuInicio;
    std::cout << "saves: " << segundosGravacao << " s, processor " << cpuGravacao << " s (peak "
              << memoriaGravacao / 1024 << " MiB); move: " << segundosMovidos - segundosGravacao << " s, processor "
              << cpuMovidos - cpuGravacao << " s (peak " << PicoMemoriaKb() / 1024 << " MiB)\n";
    colecao.AtualizaEstatisticas({});
    const bool falhou = colecao.ImportacaoFalhou();
    // The import ends when the collection is freed: it empties the staging
    // table and stores the totals.
    guardada.reset();
    segundosImportacao = Segundos(inicio);
    cpuImportacao = SegundosCpu() - cpuInicio;
    long armazenados = 0;
    {
      platform::fb::Transaction leitura(vesk::TColecao::ObtemBancoDeclaracao());
      platform::fb::Query conta(&leitura);
      conta.setSql("SELECT COUNT(*) FROM VESK_ITENS");
      conta.open();
      armazenados = static_cast<long>(conta.field(0).asInt64());
      conta.close();
      leitura.commit();
    }
    std::cout << "index statistics and freeing the collection: " << segundosImportacao - segundosMovidos << " s (peak "
              << PicoMemoriaKb() / 1024 << " MiB)\n";
    if (erros.Quantidade() > 0)
      std::cout << "the items gave " << erros.Quantidade() << " messages, the first: " << erros.ObtemErro(0).Mensagem()
                << "\n";
    std::cout << "staged import: " << gravados << " of " << n << " items stored, " << armazenados
              << " in the declaration" << (falhou ? " (MOVE FAILED)" : "")
              << " in " << segundosImportacao << " s (processor " << cpuImportacao << " s), "
              << gravados / segundosImportacao << " items/s\n";
    std::cout << "peak memory at half the items: " << memoriaMeio / 1024 << " MiB; at the end: "
              << PicoMemoriaKb() / 1024 << " MiB\n";
  }
  vesk::TColecao::FechaConexoes();

  // The engine alone: one prepared INSERT, commits every 50,000 rows.
  const fs::path alvo = programa / "DADOS" / "MOTOR.FDB";
  fs::copy_file(programa / "DADOS" / "VESK2010PD.FDB", alvo);
  platform::fb::Services("sysdba", "tulipbark").setForcedWrites(alvo.string(), false);
  platform::fb::Database banco(alvo.string());
  banco.addParam("user_name=sysdba");
  banco.addParam("password=tulipbark");
  banco.connect();
  platform::fb::Transaction t(&banco, {"read_committed", "rec_version", "nowait"});
  platform::fb::Query insere(&t, platform::fb::Query::Mode::Forward);
  insere.setSql(InsercaoItens());
  const auto inicio = Relogio::now();
  const double cpuInicio = SegundosCpu();
  t.start();
  insere.prepare();
  for (long i = 0; i < n; ++i) {
    ValoresItem(insere, i, true);
    insere.execute();
    if ((i + 1) % 50000 == 0) t.commitRetaining();
  }
  t.commit();
  const double segundosMotor = Segundos(inicio);
  const double cpuMotor = SegundosCpu() - cpuInicio;
  banco.disconnect(platform::fb::Database::EndAction::Commit);
  std::cout << "plain INSERT: " << n << " rows in " << segundosMotor << " s (processor " << cpuMotor << " s), "
            << n / segundosMotor << " rows/s\n";
  std::cout << "ratio staged/engine: " << segundosMotor / segundosImportacao << " (by processor time "
            << cpuMotor / cpuImportacao << ")\n";
  return 0;
}
