// The withholding-tax program started in a process of its own, as its main
// starts it, with real boxes, for the tests that end it from another
// process while a box waits for the clerk (ProgramaVeskBancoTest).
// Arguments: the program folder, the instance guards' folder, the registry
// file, the file for what it saw.
//
// The first box the program shows writes a byte on descriptor 3 once it is
// up, and stays up: no one answers it. When the start gets as far as its
// dialog, the clerk opens the declaration listed, types a new name, leaves
// it for the e-mail, types a wrong address there and leaves it again: the
// e-mail's refusal is the box that waits. What the program saw, one
// "name=value" a line:
//   status  Executa's status
//   pedido  1: the program took the end requested from outside
//   caixa   the text of the box that waited
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The boxes of the program, shown for real; the first tells the test once
// it is up (its own event loop runs then).
class CaixasReais : public platform::Dialogs {
public:
  CaixasReais() : reais_(platform::dialogs()) { platform::setDialogs(this); }
  ~CaixasReais() override { platform::setDialogs(nullptr); }

  int message(const platform::MessageRequest& pedido) override {
    if (!avisou_) {
      avisou_ = true;
      texto = pedido.text;
      QTimer::singleShot(0, [] {
        const char c = 'c';
        (void)!::write(3, &c, 1);
      });
    }
    return reais_.message(pedido);
  }
  std::optional<QString> chooseFile(const platform::FileRequest& pedido) override { return reais_.chooseFile(pedido); }

  QString texto;

private:
  platform::Dialogs& reais_;
  bool avisou_ = false;
};

void Ativa(QWidget* janela) {
  QApplication::setActiveWindow(janela);
  janela->activateWindow();
}

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) return 2;
  const std::filesystem::path programa = argv[1], guardas = argv[2], registro = argv[3], saida = argv[4];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  platform::setProgramFolder(programa);
  platform::InstanceGuard::setFolder(guardas);
  platform::setRegistryFile(registro);
  CaixasReais caixas;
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
    auto* principal = qobject_cast<vesk::TVesk2010*>(vesk::JanelasPrincipais::Principal.data());
    if (passo != 1 || !principal || !principal->DeclaracaoAberta() || QApplication::activeModalWidget()) return;
    passo = 2;
    Ativa(principal);
    auto* informacoes = static_cast<vesk::TFrInformacoesVesk*>(
        principal->FrDeclaracao()->Frame(vesk::TFrDeclaracao::TsInformacoes));
    informacoes->DeNome()->setFocus(Qt::MouseFocusReason);
    informacoes->DeNome()->setText(QStringLiteral("NOME DIGITADO LTDA"));
    informacoes->DeNome()->setModified(true);
    informacoes->DeEmail()->setFocus(Qt::MouseFocusReason);
    informacoes->DeEmail()->setText(QStringLiteral("abc"));
    informacoes->DeEmail()->setModified(true);
    informacoes->DeNome()->setFocus(Qt::MouseFocusReason);
  });
  clerk.start(5);
  int status = -1;
  bool pedido = false;
  {
    vesk::TProgramaVesk p;
    status = p.Executa();
    pedido = p.EncerramentoPedido();
  }
  vesk::EncerraBancos();
  std::ofstream(saida) << "status=" << status << "\npedido=" << pedido << "\ncaixa=" << caixas.texto.toStdString()
                       << "\n";
  return 0;
}
