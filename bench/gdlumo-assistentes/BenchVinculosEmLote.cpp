// Deleting and moving 10,000 ticked links of an establishment of 12,000 (in a
// declaration of 22,000 links), through the bulk wizards' procedures, against
// the same DELETE and UPDATE statements run alone in one transaction on a copy
// of the same tables in the same run. The ticked items come from a real
// employee list. Prints the quickest of three rounds of each and their ratio.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/VinculosEmLote.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/data/ugListas.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"
#include "platform/table/Transaction.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace gdlumo;
using platform::table::Database;
using platform::table::Table;
using platform::table::Transaction;
namespace fs = std::filesystem;

namespace {

using benchcadastro::comZeros;
using benchcadastro::cnpj;

// With the 50 other establishments of 200 links each, this makes the 22,000 links of the
// declaration.
constexpr int VinculosDoGrande = 12000;
// Must not exceed VinculosDoGrande: main ticks list items by index up to this number, and
// QListWidget::item returns null past the end of the list.
constexpr int Marcados = 10000;
constexpr int OutrosEstabelecimentos = 50;
constexpr int VinculosDosOutros = 200;
constexpr int Voltas = 3;

// kOrigem below copies this string. Globals of one source file are initialised in the order they
// are declared, so this one has to come first.
const std::string kGrande = cnpj(12345678);
const TChaveEstabelecimento kOrigem{"2009", kGrande, "00"};
// This registration number is not among those preenche stores (roots 12345678 and 20000001 to
// 20000050), so no link is at the destination before the transfer.
const TDestinoTransferencia kDestino{{"2009", cnpj(87654321), "01"}, "1"};

void preenche(const Database& banco) {
  // Establishment 0 is the large one; the others take roots from 20000001 on. Both loops below use
  // these two lambdas, so the declared link count matches the links written.
  auto inscricao = [](int e) { return e == 0 ? kGrande : cnpj(20000000 + e); };
  auto vinculos = [](int e) { return e == 0 ? VinculosDoGrande : VinculosDosOutros; };
  Table emp(banco, "Bd8emp");
  emp.open();
  emp.beginBatch();
  for (int e = 0; e <= OutrosEstabelecimentos; ++e) {
    emp.append();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", inscricao(e));
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.setValue("NoRazaoEstabelecimento", "EMPRESA " + std::to_string(e));
    emp.setValue("InInscrEstabelecimento", "1");
    emp.setValue("CoCgcVinculado", "00000000000000");
    emp.setValue("NuVinculosEstabelecimento", comZeros(vinculos(e), 6));
    emp.post();
  }
  emp.endBatch();
  // GravaVinculos opens its own table and batch for each establishment, and the last argument
  // makes every tenth link a foreigner's. Its counter restarts at zero each time, so the same PIS
  // numbers and names recur across establishments and a link can be identified only together with
  // its establishment.
  for (int e = 0; e <= OutrosEstabelecimentos; ++e)
    benchcadastro::GravaVinculos(banco, inscricao(e), vinculos(e), true);
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Whatever runs inside f is counted, so work that must stay out of the figure, such as copying the
// tables, has to be done before the call.
double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return ms(std::chrono::steady_clock::now() - inicio);
}

// A fresh copy of the two declaration tables.
fs::path copia(const fs::path& de, const fs::path& raiz, const std::string& nome) {
  fs::path para = raiz / nome;
  // A folder of this name may remain from the round before, and copy_file without an overwrite
  // option fails when the target exists.
  fs::remove_all(para);
  fs::create_directories(para);
  for (const char* t : {"bd8emp.db", "bd8vinc.db"}) fs::copy_file(de / t, para / t);
  return para;
}

// The rows of the ticked links, found once on the pristine tables (copies
// keep them).
std::vector<long long> linhas(const Database& banco, const std::vector<TVinculoMarcado>& marcados) {
  Transaction leitura(banco, {"bd8vinc"}, Transaction::Mode::Read);
  auto busca = leitura.prepare(
      "select rowid from bd8vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ? "
      "and CoPisPasepEmpregado = ? and DaAdmissaoEmpregado = ? and NoEmpregado = ? and NuSequencialRegistro = ?");
  std::vector<long long> r;
  for (const TVinculoMarcado& m : marcados) {
    // One prepared statement serves all the lookups; it is reset before the next link's values are
    // bound.
    busca.reset();
    // The order has to follow the seven placeholders of the query: three values of the
    // establishment, then four of the link.
    const std::string valores[] = {kOrigem.anoBase, kOrigem.inscricao, kOrigem.prefixo, m.pis,
                                   m.admissao,      m.nome,            m.sequencial};
    // Parameters are numbered from 1, while the result column below is numbered from 0.
    for (int i = 0; i < 7; ++i) busca.bindCp1252(i + 1, valores[i]);
    // A link that is not found adds nothing, so the result may be shorter than marcados; main
    // compares the two sizes for this reason.
    if (busca.step()) r.push_back(busca.columnInt(0));
  }
  return r;
}

// The mark is twice the time of the bare statements, and exactly twice still passes: 300 ms
// against 200 ms prints 1.50 and "(within 2x)".
void imprime(const char* nome, double procedimento, double sozinho) {
  std::printf("%-34s procedure %7.1f ms   statements alone %7.1f ms   ratio %.2f %s\n", nome, procedimento, sozinho,
              procedimento / sozinho, procedimento <= 2 * sozinho ? "(within 2x)" : "(OVER 2x)");
}

} // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication is constructed, which is when Qt picks its platform plugin.
  // The offscreen one lets the list widget work without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const fs::path raiz(dir.path().toStdString());
  const fs::path dados = raiz / "dados";
  fs::create_directories(dados);
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  preenche(banco);
  TdmGDLumo codigos(dados);

  // The employee list of the large establishment, 10,000 of its items ticked.
  QListWidget lista;
  const double preenchimento = tempo([&] { PreencheListaEmpregados(&lista, "2009", kGrande, "00", '1'); });
  // Ticks the first 10,000 items in the order the list shows them; the remaining 2,000 stay out of
  // the collection below.
  for (int i = 0; i < Marcados; ++i) lista.item(i)->setCheckState(Qt::Checked);
  std::vector<TVinculoMarcado> marcados;
  const double coleta = tempo([&] { ObtemVinculosMarcados(&lista, marcados); });
  std::printf("employee list of %d links filled in %.1f ms; %zu ticked items collected in %.1f ms\n", lista.count(),
              preenchimento, marcados.size(), coleta);
  // Looked up once and outside the timings. The copies are made file by file, so the row numbers
  // found here hold in them too.
  const std::vector<long long> ids = linhas(banco, marcados);
  // With fewer rows the bare statements would do less work than the procedures, and the ratio
  // would compare unequal jobs.
  if (ids.size() != marcados.size()) {
    std::printf("ticked links not all found (%zu of %zu)\n", ids.size(), marcados.size());
    return 1;
  }

  // Starting values larger than any real time, so that the first round replaces them in std::min.
  double exclusao = 1e300, exclusaoSo = 1e300, transferencia = 1e300, transferenciaSo = 1e300;
  for (int volta = 0; volta < Voltas; ++volta) {
    {
      // Each measurement gets its own copy, because deleting or moving uses up the ticked links
      // and a second run on the same tables would find none.
      Database a("GDLUMO", copia(dados, raiz, "a"));
      long long n = 0;
      exclusao = std::min(exclusao, tempo([&] { n = ExcluiVinculosMarcados(a, kOrigem, marcados); }));
      // A different count is reported, but the time is kept and the run goes on.
      if (n != Marcados) std::printf("deleted %lld links\n", n);
      Database b("GDLUMO", copia(dados, raiz, "b"));
      exclusaoSo = std::min(exclusaoSo, tempo([&] {
                              // Opening the transaction, preparing the statement and committing
                              // are all inside the timed function, so the cost of making the
                              // change durable is part of the bare figure.
                              Transaction t(b, {"bd8emp", "bd8vinc"});
                              auto exclui = t.prepare("delete from bd8vinc where rowid = ?");
                              for (long long id : ids) {
                                exclui.reset();
                                exclui.bindInt(1, id);
                                exclui.step();
                              }
                              t.commit();
                            }));
    }
    {
      // The databases of the deletion went out of scope with their block, so copia can now remove
      // and rebuild the folders "a" and "b".
      Database a("GDLUMO", copia(dados, raiz, "a"));
      long long n = 0;
      transferencia = std::min(transferencia, tempo([&] { TransfereVinculos(a, kOrigem, kDestino, marcados, &n); }));
      if (n != Marcados) std::printf("moved %lld links\n", n);
      Database b("GDLUMO", copia(dados, raiz, "b"));
      transferenciaSo = std::min(transferenciaSo, tempo([&] {
                                   Transaction t(b, {"bd8emp", "bd8vinc"});
                                   auto move = t.prepare(
                                       "update bd8vinc set CoCgcCeiEstabelecimento = ?, NuPrefixoEstabelecimento = ?, "
                                       "InInscrEstabelecimento = ?, CoCgcVinculado = ? where rowid = ?");
                                   for (long long id : ids) {
                                     move.reset();
                                     // The first four values are the same for each row and the row
                                     // number alone varies; they are bound again after each reset.
                                     move.bindCp1252(1, kDestino.chave.inscricao);
                                     move.bindCp1252(2, kDestino.chave.prefixo);
                                     move.bindCp1252(3, kDestino.tipoInscricao);
                                     move.bindCp1252(4, "00000000000000");
                                     move.bindInt(5, id);
                                     move.step();
                                   }
                                   t.commit();
                                 }));
    }
  }
  imprime("deleting 10,000 ticked links", exclusao, exclusaoSo);
  imprime("transferring 10,000 ticked links", transferencia, transferenciaSo);
  return 0;
}
