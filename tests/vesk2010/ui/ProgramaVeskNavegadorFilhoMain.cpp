// The withholding-tax program started in a process of its own, as its main
// starts it (the wizards' commands and the automatic backup at its close
// included), for the test of a browser it starts that stays open
// (ProgramaVeskBancoTest). Arguments: the program folder, the instance
// guards' folder, the registry file, the file for what it saw, and "site"
// or "reabre".
//
// The clerk opens the declaration the start dialog lists; with "site", then
// chooses "Legislação no sítio da OZT" and waits for the browser to be up
// (the test's browser lists its descriptors in $SUITE_DESCRITORES, in a
// file named "navegador.<process id>"); then closes the program, answering
// Yes to every question. What the program saw, one "name=value" a line:
//   aberta  1: the declaration opened
//   site    1: the command was chosen and the browser came up
//   status  Executa's status
//   caixas  the texts of the boxes shown, joined by " | "
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/ComandosVesk.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool navegadorAberto() {
  const char* pasta = std::getenv("SUITE_DESCRITORES");
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pasta ? pasta : "", ec), fim; !ec && it != fim; it.increment(ec))
    if (it->path().stem() == "navegador" && it->path().extension() != ".tmp") return true;
  return false;
}

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 6) return 2;
  const std::filesystem::path programa = argv[1], guardas = argv[2], registro = argv[3], saida = argv[4];
  const bool site = std::string(argv[5]) == "site";
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  platform::setProgramFolder(programa);
  platform::InstanceGuard::setFolder(guardas);
  platform::setRegistryFile(registro);
  platform::ScriptedDialogs caixas;
  bool aberta = false, abriuSite = false;
  enum class Passo { Inicio, Aberta, Navegador, Fechando } passo = Passo::Inicio;
  QTimer clerk;
  QObject::connect(&clerk, &QTimer::timeout, [&] {
    if (passo == Passo::Inicio) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<vesk::TFoInicial*>(w); d && d->isVisible() && d->RbAbrir()->isChecked()) {
          passo = Passo::Aberta;
          d->OKBtn()->click();
          return;
        }
      return;
    }
    auto* principal = qobject_cast<vesk::TVesk2010*>(vesk::JanelasPrincipais::Principal.data());
    if (!principal || QApplication::activeModalWidget()) return;
    if (passo == Passo::Aberta) {
      if (!principal->DeclaracaoAberta()) return;
      aberta = true;
      passo = Passo::Navegador;
      if (site) principal->ExecutaComando(vesk::Comando::ActAjudaWQH);
      return;
    }
    if (passo == Passo::Navegador) {
      if (site && !navegadorAberto()) return;
      abriuSite = site;
      passo = Passo::Fechando;
      principal->close();
    }
  });
  clerk.start(5);
  int status = -1;
  {
    vesk::TProgramaVesk p;
    p.LigaComandos = vesk::LigaAssistentes;
    status = p.Executa();
  }
  vesk::EncerraBancos();
  std::ofstream(saida) << "aberta=" << aberta << "\nsite=" << abriuSite << "\nstatus=" << status
                       << "\ncaixas=" << caixas.texts().join(QStringLiteral(" | ")).toStdString() << "\n";
  return 0;
}
