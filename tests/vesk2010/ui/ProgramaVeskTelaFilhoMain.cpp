// The withholding-tax program started in a process of its own, as its main
// starts it, on the display the test gives it (DISPLAY), for the tests that
// take the display away, or ask for the end, at a given step of a start or
// of an end (ProgramaVeskFimBancoTest). Arguments: the program folder, the
// instance guards' folder, the registry file, the step.
//
// At the step the program writes a byte on descriptor 3 and waits for one
// on descriptor 4, which the test writes once it has done its part (the
// display server ended, a signal sent); then it goes on. The steps:
//   caixa-inicio  the start's question about a declaration file the
//                 catalogue does not list is up (a real box)
//   caixa-campo   the declaration listed is open, a new name typed, and the
//                 refusal of a wrong e-mail typed after it is up (a real box)
//   digitado      the declaration is open and a new name typed, not yet
//                 taken by the field
//   copia         the name typed, the clerk closed the main window and
//                 answered Yes: the backup at exit is writing
//   fechando      the same without the backup: the program's loop has
//                 ended, the declaration is closed and the databases are
//                 still to be closed
//   parado        as fechando, but the end stops there for good (tells the
//                 test, waits for nothing): it ends only by its bound
//   parado-fora   the name typed, the program tells the test (which asks
//                 for the end) and goes on; once its loop has ended it stops
//                 for good as parado
// Boxes other than the real one are answered Yes where they can be, else OK.
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string etapa;

// Tells the test the step is reached and waits for its answer.
void Avisa(bool espera = true) {
  char c = 'c';
  (void)!::write(3, &c, 1);
  if (espera) (void)!::read(4, &c, 1);
}

void Para() {
  Avisa(false);
  for (;;) ::pause();
}

class Caixas : public platform::Dialogs {
public:
  Caixas() : reais_(platform::dialogs()) { platform::setDialogs(this); }
  ~Caixas() override { platform::setDialogs(nullptr); }

  int message(const platform::MessageRequest& pedido) override {
    if (etapa == "caixa-inicio" || etapa == "caixa-campo") {
      // The first box is shown for real and stays up; the test is told from
      // inside its loop.
      if (!avisou_) {
        avisou_ = true;
        QTimer::singleShot(0, [] { Avisa(); });
      }
      return reais_.message(pedido);
    }
    for (std::uint16_t b : {platform::Button::Yes, platform::Button::Ok})
      if (pedido.buttons & b) return platform::resultOfButton(b);
    return platform::Result::None;
  }
  std::optional<QString> chooseFile(const platform::FileRequest& pedido) override { return reais_.chooseFile(pedido); }
  std::unique_ptr<platform::Wait> beginWait(const QString& texto) override { return reais_.beginWait(texto); }

private:
  platform::Dialogs& reais_;
  bool avisou_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) return 2;
  const std::filesystem::path programa = argv[1], guardas = argv[2], registro = argv[3];
  etapa = argv[4];
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  platform::setProgramFolder(programa);
  platform::InstanceGuard::setFolder(guardas);
  platform::setRegistryFile(registro);
  vesk::LigaRelatorios();
  Caixas caixas;
  // The clerk, step by step, each once.
  int passo = 0;
  QTimer clerk;
  QObject::connect(&clerk, &QTimer::timeout, [&] {
    if (passo == 0) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<vesk::TFoInicial*>(w); d && d->isVisible() && d->RbAbrir()->isChecked()) {
          passo = 1;
          d->OKBtn()->click();
          return;
        }
      return;
    }
    if (passo == 3 && etapa == "copia") {
      // The backup window says where it writes once the databases are
      // closed for it; it writes from then on.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormCopSegAuto") && w->isVisible())
          if (auto* l = w->findChild<QLabel*>(QStringLiteral("LbDiretorio"));
              l && l->text().startsWith(QStringLiteral("Gravando em "))) {
            passo = 4;
            Avisa();
            return;
          }
      return;
    }
    auto* principal = qobject_cast<vesk::TVesk2010*>(vesk::JanelasPrincipais::Principal.data());
    if (passo != 1 || !principal || !principal->DeclaracaoAberta() || QApplication::activeModalWidget()) return;
    passo = 2;
    QApplication::setActiveWindow(principal);
    principal->activateWindow();
    auto* informacoes = static_cast<vesk::TFrInformacoesVesk*>(
        principal->FrDeclaracao()->Frame(vesk::TFrDeclaracao::TsInformacoes));
    informacoes->DeNome()->setFocus(Qt::MouseFocusReason);
    informacoes->DeNome()->setText(QStringLiteral("NOME DIGITADO LTDA"));
    informacoes->DeNome()->setModified(true);
    if (etapa == "caixa-campo") {
      informacoes->DeEmail()->setFocus(Qt::MouseFocusReason);
      informacoes->DeEmail()->setText(QStringLiteral("abc"));
      informacoes->DeEmail()->setModified(true);
      informacoes->DeNome()->setFocus(Qt::MouseFocusReason);
    } else if (etapa == "digitado" || etapa == "parado-fora") {
      QTimer::singleShot(0, [] { Avisa(); });
    } else {
      passo = 3;
      QTimer::singleShot(0, principal, [principal] { principal->close(); });
    }
  });
  clerk.start(5);
  int status = -1;
  {
    vesk::TProgramaVesk p;
    p.LigaComandos = vesk::LigaAssistentes;
    status = p.Executa();
    if (etapa == "fechando") Avisa();
    if (etapa == "parado" || etapa == "parado-fora") Para();
  }
  vesk::TColecao::FechaConexoes();
  return status;
}
