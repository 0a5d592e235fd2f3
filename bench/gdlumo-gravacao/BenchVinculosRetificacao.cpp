// The retification wizard's choice page on an establishment of 50,000
// links: ticking the establishment (its links read and listed, after the
// warning of a long list) and then "Seleciona / Desmarca todos os
// vínculos." (every item ticked, every link chosen), against reading the
// same rows and building the same item texts alone, in the same run.
// Prints the quickest of three rounds of each and their ratio.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl02.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

using namespace gdlumo;
using platform::table::Database;

namespace {

// Fills a temporary database with one establishment and its links, opens the choice page on it
// without a screen, and times two things: the ticking on the page, and a bare query that builds
// the same item texts. The company query of the data module is opened before the page is built,
// and the page's first item is then the establishment to tick. Each measure keeps the lowest of
// the Voltas rounds, and the ratio of the two is printed last.
constexpr int Vinculos = 50000;
constexpr int Voltas = 3;
const std::string kCnpj = benchcadastro::cnpj(11222333);

double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

} // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  TdmGDLumo codigos(dados);
  {
    platform::table::Table emp(banco, "Bd8emp");
    emp.open();
    emp.append();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", kCnpj);
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.setValue("NoRazaoEstabelecimento", "PADARIA BOA");
    emp.setValue("InInscrEstabelecimento", "1");
    emp.setValue("InLumoNegEstabelecimento", "0");
    // States the same number of links that GravaVinculos is asked for below, under the same CNPJ.
    emp.setValue("NuVinculosEstabelecimento", benchcadastro::comZeros(Vinculos, 6));
    emp.post();
  }
  benchcadastro::GravaVinculos(banco, kCnpj, Vinculos);
  platform::ScriptedDialogs dialogos; // the long list's warning

  TdmDadosResp modulo(dados);
  modulo.AnoBase = "2009";
  modulo.quEmpresas.setSql({"SELECT *", "FROM BD8Emp", "WHERE Anbase = :AnBase"});
  modulo.quEmpresas.setParam("AnBase", "2009");
  modulo.quEmpresas.open();
  TfmRetifDecl02 pagina(modulo);
  pagina.show();
  QApplication::processEvents();
  QListWidgetItem* estabelecimento = pagina.clEmpresas()->item(0);

  double lista = 1e9;
  size_t escolhidos = 0;
  for (int v = 0; v < Voltas; ++v) {
    // Unticks outside the timing so that setting Checked in the timed part is a real change; an
    // item that is already ticked would report none. The events are drained so that leftover work
    // from the unticking is not measured.
    estabelecimento->setCheckState(Qt::Unchecked);
    QApplication::processEvents();
    lista = std::min(lista, tempo([&] {
      estabelecimento->setCheckState(Qt::Checked);
      pagina.ckSelecVinculos()->click();
      // Inside the timing, so that work the clicks left in the event queue is counted too.
      QApplication::processEvents();
    }));
    escolhidos = pagina.Selecao().estabelecimentos[0].vinculos.size();
  }

  // The same rows read and the same texts built, nothing else.
  double textos = 1e9;
  qsizetype quantos = 0;
  for (int v = 0; v < Voltas; ++v) {
    textos = std::min(textos, tempo([&] {
      // Created afresh in each round, so the cost of preparing and opening the statement is part
      // of the time.
      platform::table::Query q(banco);
      q.setSql({"SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado,",
                "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, CoCgcVinculado, InInscrEstabelecimento,",
                "DaDesligamentoEmpregado, CoCbo", "FROM BD8Vinc", "WHERE AnBase = :AnBase AND",
                "CoCgcCeiEstabelecimento = :CoCgcCeiEstabelecimento AND",
                "NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento",
                "ORDER BY CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, "
                "CoCgcVinculado, InInscrEstabelecimento, DaDesligamentoEmpregado, CoCbo"});
      q.setParam("AnBase", "2009");
      q.setParam("CoCgcCeiEstabelecimento", kCnpj);
      q.setParam("NuPrefixoEstabelecimento", "00");
      q.open();
      QStringList itens;
      itens.reserve(static_cast<qsizetype>(q.recordCount()));
      // Counting the selected columns from zero, 3, 4 and 5 are CoPisPasepEmpregado,
      // DaAdmissaoEmpregado and NoEmpregado, so a column added before them in the SELECT shifts
      // these numbers.
      for (q.first(); !q.eof(); q.next())
        itens << platform::cp1252ToQString(ItemVinculoRetificacao(q.valueAt(3), q.valueAt(4), q.valueAt(5)));
      quantos = itens.size();
    }));
  }

  std::printf("ticking an establishment of %d links and all its links: %.0f ms (%zu chosen, %d items)\n", Vinculos,
              lista, escolhidos, pagina.clVinculos()->count());
  std::printf("  the same rows read and item texts built alone: %.0f ms (%lld texts)\n", textos,
              static_cast<long long>(quantos));
  // Times of 600 ms and 400 ms would print 1.50. The target is only text: the program returns 0
  // whatever the ratio.
  std::printf("  ratio %.2f (target: within 2 and under 1000 ms)\n", lista / textos);
  return 0;
}
