// The withholding-tax program started in a process of its own, as its main
// starts it, for the test that ends it from another process while its
// databases open (ProgramaVeskBancoTest). Arguments: the program folder, the
// instance guards' folder, the registry file, the file for what it saw.
//
// The start's question about a declaration file the catalogue does not list
// comes once the control database is open (the engine's handlers are in
// place then): the program writes a byte on descriptor 3 and waits for one
// on descriptor 4, which the test writes once it has sent its signal. What
// the program saw, one "name=value" a line:
//   pendente  1: the signal waits, held back, while the databases open
//   status    Executa's status; 3 when the program came up and waited for
//             the clerk (the end was lost), which this one does not do
//   pedido    1: the program took the end itself (not the engine's handler)
//   dialogo   1: the start went on to its dialog (the end was lost)
//   motor     1: the engine still answers after it (it was not stopped)
//   caixas    the texts of the boxes it showed, separated by "|"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/firebird/FbEnvironment.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The question about the unlisted file tells the test and waits for its
// signal; every question is answered No (the file is neither taken nor
// deleted).
class Perguntas : public platform::ScriptedDialogs {
public:
  explicit Perguntas(QObject* outraThread) : outraThread_(outraThread) { setDefaultAnswer(platform::Result::No); }
  int message(const platform::MessageRequest& pedido) override {
    if (!avisou && pedido.text.startsWith(QStringLiteral("Existe 1 arquivo"))) {
      avisou = true;
      char c = 'p';
      (void)!::write(3, &c, 1);
      (void)!::read(4, &c, 1);
      // The other thread has run since the signal was sent: had it not
      // held the signal back, it would have taken it by now.
      QMetaObject::invokeMethod(outraThread_, [] {}, Qt::BlockingQueuedConnection);
      sigset_t pendentes;
      sigemptyset(&pendentes);
      ::sigpending(&pendentes);
      pendente = sigismember(&pendentes, SIGTERM) == 1;
    }
    return ScriptedDialogs::message(pedido);
  }
  bool avisou = false;
  bool pendente = false;

private:
  QObject* outraThread_;
};

bool motorResponde() {
  try {
    platform::fb::Transaction t(vesk::TColecao::ObtemBancoControle());
    platform::fb::Query q(&t);
    q.setSql("select count(*) from VESKS");
    q.open();
    const bool respondeu = !q.isEmpty();
    q.close();
    t.commit();
    return respondeu;
  } catch (...) {
    return false;
  }
}

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) return 2;
  const std::filesystem::path programa = argv[1], guardas = argv[2], registro = argv[3], saida = argv[4];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  // The window system's platform reads its events on a thread it starts
  // with the application; the offscreen one starts none: this one stands
  // for it.
  QThread leitor;
  auto* noLeitor = new QObject;
  noLeitor->moveToThread(&leitor);
  QObject::connect(&leitor, &QThread::finished, noLeitor, &QObject::deleteLater);
  leitor.start();
  platform::setProgramFolder(programa);
  platform::InstanceGuard::setFolder(guardas);
  platform::setRegistryFile(registro);
  Perguntas perguntas(noLeitor);
  // A program that lost the end goes on as if nothing came: its start
  // dialog is turned down, and once it waits for the clerk it is left.
  bool dialogo = false;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<vesk::TFoInicial*>(w); d && d->isVisible()) {
        dialogo = true;
        d->reject();
        return;
      }
      // Any other window that waits for the clerk (the tips, shown when
      // the settings cannot be read) is closed as well.
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) {
        d->reject();
        return;
      }
      if (auto* principal = qobject_cast<vesk::TVesk2010*>(w);
          principal && principal->isVisible() && principal->isEnabled() && !vesk::Ocupado &&
          !QApplication::activeModalWidget()) {
        QCoreApplication::exit(3);
        return;
      }
    }
  });
  vigia.start(5);
  int status = -1;
  bool pedido = false;
  {
    vesk::TProgramaVesk p;
    status = p.Executa();
    pedido = p.EncerramentoPedido();
  }
  const bool motor = motorResponde();
  vesk::EncerraBancos();
  leitor.quit();
  leitor.wait();
  std::ofstream(saida) << "pendente=" << perguntas.pendente << "\nstatus=" << status << "\npedido=" << pedido
                       << "\ndialogo=" << dialogo << "\nmotor=" << motor
                       << "\ncaixas=" << perguntas.texts().join(QStringLiteral("|")).toStdString() << "\n";
  return 0;
}
