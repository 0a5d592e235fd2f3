// The occupation pick over the whole occupation list (families and
// occupations) as a clerk uses it: the window opened and drawn, "padeiro"
// typed into "Localizar:", Enter until the baker is found, "Selecionar";
// against the plain query of the same rows read to the end. The activity
// window, built once at start, is timed the same way. The program's user
// interface runs on one thread, so the times hold for a machine of two
// cores as they are.
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/TableScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace gdlumo;
using platform::table::Database;

namespace {

constexpr int Rodadas = 31;

double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Keys as the keyboard sends them to the focused box.
void digita(QWidget* caixa, const QString& texto) {
  for (QChar c : texto) {
    QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(caixa, &aperta);
    QApplication::sendEvent(caixa, &solta);
    QApplication::processEvents();
  }
}

void tecla(QWidget* alvo, int codigo) {
  QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier);
  QApplication::sendEvent(alvo, &aperta);
  QApplication::processEvents();
}

// The plain query of a table's codes and names, every row read.
double consulta(const Database& banco, const char* tabela, const char* codigo, const char* nome, long& linhas) {
  return tempo([&] {
    platform::table::Query q(banco);
    q.setSql({std::string("select ") + codigo + ", " + nome + " from " + tabela,
              std::string("order by ") + codigo});
    q.open();
    linhas = 0;
    for (q.first(); !q.eof(); q.next()) {
      const std::string c = q.value(codigo), n = q.value(nome);
      linhas += !c.empty() && !n.empty();
    }
  });
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  TdmGDLumo codigos(dados);
  TdmEntradaDados entrada(dados);
  entrada.ta8Empreg.open();
  entrada.ta8Empreg.insert();
  platform::ScriptedDialogs dialogos;

  std::vector<double> escolhas, consultasCbo, atividades, consultasCnae;
  long linhasCbo = 0, linhasCnae = 0;
  std::string escolhido;
  for (int r = 0; r < Rodadas; ++r) {
    entrada.ta8Empreg.setValue("CoCbo", "");
    escolhas.push_back(tempo([&] {
      TfmSelecaoCodigo janela(TabelaSelecao::Cbo);
      janela.show();
      QApplication::processEvents();
      janela.edLocalizar()->setFocus();
      digita(janela.edLocalizar(), QStringLiteral("padeiro"));
      tecla(janela.edLocalizar(), Qt::Key_Return); // the family
      tecla(janela.edLocalizar(), Qt::Key_Return); // the baker
      janela.btSelecionar()->click();
    }));
    escolhido = entrada.ta8Empreg.value("CoCbo");
    if (escolhido != "848305") break;
    consultasCbo.push_back(consulta(banco, "tb8cbo", "CoCbo", "NoCbo", linhasCbo));
    atividades.push_back(tempo([&] {
      TfmSelecaoCodigo janela(TabelaSelecao::Cnae);
      janela.show();
      QApplication::processEvents();
      janela.hide();
    }));
    consultasCnae.push_back(consulta(banco, "tb8Cnae", "CoCnae", "NoCnae", linhasCnae));
  }
  if (escolhido != "848305") {
    std::printf("the baker was not picked (CoCbo \"%s\"): %s\n", escolhido.c_str(),
                dialogos.texts().join(" | ").toStdString().c_str());
    return 1;
  }
  const double mEscolha = mediana(escolhas), mCbo = mediana(consultasCbo);
  const double mAtividade = mediana(atividades), mCnae = mediana(consultasCnae);
  std::printf("occupation pick over %ld rows: opened, \"padeiro\" typed, found and picked %.1f ms (median of %d); "
              "the plain query of the rows %.1f ms (ratio %.1f)\n",
              linhasCbo, mEscolha, Rodadas, mCbo, mEscolha / mCbo);
  std::printf("activity window over %ld rows: built and drawn %.1f ms; the plain query of the rows %.1f ms "
              "(ratio %.1f)\n",
              linhasCnae, mAtividade, mCnae, mAtividade / mCnae);
  return 0;
}
