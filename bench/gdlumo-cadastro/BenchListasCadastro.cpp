// The lists of a declaration of 5,000 establishments, one of which has
// 50,000 links: each keystroke in a search box, timed from the key to the
// repainted grid, against the same search run alone in the same run; and the
// deletion of that establishment through the deletion window. Prints the
// medians and their ratio (five rounds of each keystroke).
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/data/cadastro/PesquisaEstabelecimentos.h"
#include "gdlumo/data/cadastro/PesquisaVinculos.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace gdlumo;
using platform::table::Database;
using platform::table::Table;
using benchcadastro::cnpj;
using benchcadastro::comZeros;

namespace {

constexpr int Estabelecimentos = 5000;
constexpr int VinculosDoMaior = 50000;

// Establishment 0 takes this number; the others come from the formula in preenche. None of them
// gives 12345678, because 2345678 is not a multiple of 17981, so the key belongs to one
// establishment.
const std::string kMaior = cnpj(12345678);

void preenche(const Database& banco) {
  Table emp(banco, "Bd8emp");
  emp.open();
  emp.beginBatch();
  // The spread is 10000000 + e * 17981: e = 1 gives 10017981 and e = 4999 gives 99887019. The
  // product stays below 89999999 for these 5,000, so the remainder never wraps and the base
  // numbers stay distinct and eight digits long. Raising the count past 5,005 would make it wrap.
  for (int e = 0; e < Estabelecimentos; ++e) {
    emp.append();
    emp.setValue("AnBase", "2009");
    // Numbers spread over every first digit, names over every letter.
    emp.setValue("CoCgcCeiEstabelecimento", e == 0 ? kMaior : cnpj(10000000 + e * 17981LL % 89999999));
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.setValue("NoRazaoEstabelecimento", std::string(1, char('A' + e % 26)) + "EMPRESA " + std::to_string(e));
    emp.setValue("InInscrEstabelecimento", "1");
    emp.setValue("CoCgcVinculado", "00000000000000");
    // The establishment record carries its own count of links, zero-filled to six digits
    // ("050000"), so it has to agree with the number passed to GravaVinculos below.
    emp.setValue("NuVinculosEstabelecimento", e == 0 ? comZeros(VinculosDoMaior, 6) : "000000");
    emp.post();
  }
  emp.endBatch();
  benchcadastro::GravaVinculos(banco, kMaior, VinculosDoMaior);
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes a copy, so sorting leaves the caller's rounds in order. With an even count it returns the
// upper of the two middle values: ten name keystrokes give index 5. An empty list gives 0, which
// imprime tests before dividing.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return ms(std::chrono::steady_clock::now() - inicio);
}

// Each call of tecla overwrites this, the Backspace calls included, so a caller has to store it
// right after the keystroke it belongs to.
double pintura = 0; // the last keystroke's repaint alone

// A key typed into the box, up to the grid painted again.
double tecla(QWidget* caixa, QTableView* grade, int codigo, const QString& texto) {
  // sendEvent runs the handlers before it returns, so a search made directly in them falls inside
  // the measured time. The painting is timed again on its own within the same span: the returned
  // total includes it.
  return tempo([&] {
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(caixa, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(caixa, &solta);
    // repaint() paints at once, where update() would only queue the painting and leave it out of
    // the time.
    pintura = tempo([&] { grade->viewport()->repaint(); });
  });
}

// The three lists run in parallel, one entry for each measured keystroke.
struct Medida {
  const char* nome;
  std::vector<double> janela;
  std::vector<double> consulta;
  std::vector<double> pinturas;
};

// The ratio of the painted grid to the search, and of the rows refreshed
// (before the repaint of a screenful, a fixed cost) to the search.
void imprime(const Medida& m) {
  // The unpainted ratio subtracts one median from another; it is not the median of the
  // differences. With j = 12, p = 4 and c = 4 the line shows 3.00 and 2.00. A zero search time
  // prints 0.00 instead of dividing.
  double j = mediana(m.janela), c = mediana(m.consulta), p = mediana(m.pinturas);
  std::printf("%-36s keystroke to grid %6.2f ms (painting %4.2f)  search alone %6.2f ms  ratio %.2f (%.2f unpainted)\n",
              m.nome, j, p, c, c > 0 ? j / c : 0.0, c > 0 ? (j - p) / c : 0.0);
}

} // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the QApplication is built, so this has to come first. With
  // "offscreen" the windows need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared before the database, the data modules and the windows, so it is destroyed after them
  // and the folder is removed last.
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  TdmGDLumo codigos(dados);
  TdmEntradaDados entrada(dados);
  preenche(banco);
  // Dialogs are answered from the script set here, so the timed deletion never waits for a person.
  platform::ScriptedDialogs dialogos;
  constexpr int Voltas = 5;

  // The establishment list: "1", "12", "123", then back, by number; "E",
  // "EM" by name.
  TfmConEstab lista;
  lista.show();
  // The events of the first show are handled here, so their cost does not fall on the first
  // keystroke.
  QApplication::processEvents();
  QApplication::processEvents();
  std::printf("establishments listed: %zu\n", lista.Linhas().size());
  Medida porNumero{"establishments, number box (5,000)", {}, {}};
  Medida porNome{"establishments, name box (5,000)", {}, {}};
  for (int volta = 0; volta < Voltas; ++volta) {
    // The digits add up in the box, so the three keystrokes search for one, two and three digits.
    // Qt's digit keys are consecutive: '2' gives Qt::Key_0 + 2, which is Qt::Key_2.
    for (const char* digito : {"1", "2", "3"}) {
      porNumero.janela.push_back(tecla(lista.caixaNumero(), lista.grade(), Qt::Key_0 + (digito[0] - '0'), digito));
      porNumero.pinturas.push_back(pintura);
      // The filter is read from the box after the key was handled, so the search alone asks for
      // the same text the window has just searched for.
      FiltroEstabelecimentos f{"2009", platform::qstringToCp1252(lista.caixaNumero()->Valor()), {}, {}, {}};
      porNumero.consulta.push_back(tempo([&] { PesquisaEstabelecimentos(banco, f); }));
    }
    // One Backspace for each digit typed empties the box for the next round; their times are
    // dropped. Typing more digits above needs more of these.
    for (int i = 0; i < 3; ++i) tecla(lista.caixaNumero(), lista.grade(), Qt::Key_Backspace, {});
    for (const char* letra : {"E", "M"}) {
      porNome.janela.push_back(tecla(lista.caixaNome(), lista.grade(), Qt::Key_A + (letra[0] - 'A'), letra));
      porNome.pinturas.push_back(pintura);
      FiltroEstabelecimentos f{"2009", {}, platform::qstringToCp1252(lista.caixaNome()->text()), {}, {}};
      porNome.consulta.push_back(tempo([&] { PesquisaEstabelecimentos(banco, f); }));
    }
    // Two letters, two Backspaces: the name filter must be gone before the next round measures the
    // number box.
    for (int i = 0; i < 2; ++i) tecla(lista.caixaNome(), lista.grade(), Qt::Key_Backspace, {});
  }
  imprime(porNumero);
  imprime(porNome);
  lista.hide();

  // The employee list of the establishment with 50,000 links.
  ContextoEstabelecimento() = {"2009", "00", "AEMPRESA 0", "1", kMaior, "00000000000000", false};
  // The context assigned above names establishment 0 with the name preenche gave it. It is shared
  // state, set before the window is opened, and the direct searches below receive the same
  // context, so both sides work on the same links.
  TfmConEmpreg empregados;
  empregados.show();
  QApplication::processEvents();
  std::printf("links listed: %zu\n", empregados.Linhas().size());
  Medida porPis{"links, PIS box (50,000)", {}, {}};
  Medida porNomeEmpregado{"links, name box (50,000)", {}, {}};
  for (int volta = 0; volta < Voltas; ++volta) {
    for (const char* digito : {"1", "0", "0"}) {
      porPis.janela.push_back(tecla(empregados.caixaNumero(), empregados.grade(), Qt::Key_0 + (digito[0] - '0'), digito));
      porPis.pinturas.push_back(pintura);
      // The filter's first field takes the number box and its second the name box, as the name
      // loop below shows; the search is limited to the establishment by the context, not by the
      // filter.
      FiltroVinculos f{platform::qstringToCp1252(empregados.caixaNumero()->Valor()), {}, {}, {}};
      porPis.consulta.push_back(tempo([&] { PesquisaVinculos(banco, ContextoEstabelecimento(), f); }));
    }
    for (int i = 0; i < 3; ++i) tecla(empregados.caixaNumero(), empregados.grade(), Qt::Key_Backspace, {});
    for (const char* letra : {"B", "E"}) {
      porNomeEmpregado.janela.push_back(
          tecla(empregados.caixaNome(), empregados.grade(), Qt::Key_A + (letra[0] - 'A'), letra));
      porNomeEmpregado.pinturas.push_back(pintura);
      FiltroVinculos f{{}, platform::qstringToCp1252(empregados.caixaNome()->text()), {}, {}};
      porNomeEmpregado.consulta.push_back(tempo([&] { PesquisaVinculos(banco, ContextoEstabelecimento(), f); }));
    }
    for (int i = 0; i < 2; ++i) tecla(empregados.caixaNome(), empregados.grade(), Qt::Key_Backspace, {});
  }
  imprime(porPis);
  imprime(porNomeEmpregado);
  empregados.hide();

  // Deleting it through the deletion window, the bar following.
  TfmExcluir exclusao;
  exclusao.DefineChave({"2009", kMaior, "00"});
  exclusao.show();
  QApplication::processEvents();
  // The answer has to be in place before the click: the confirmation comes up while click() is
  // still running, and nothing could supply it then.
  dialogos.answer(platform::Result::Yes);
  double exclui = tempo([&] { exclusao.btExcluir()->click(); });
  // The links in this database were written for the deleted establishment, so a count over the
  // whole table tells how many the deletion left behind.
  Table vinc(banco, "Bd8vinc");
  vinc.open();
  std::printf("deleting the establishment of %d links: %.0f ms (links left: %lld)\n", VinculosDoMaior, exclui,
              vinc.recordCount());
  return 0;
}
