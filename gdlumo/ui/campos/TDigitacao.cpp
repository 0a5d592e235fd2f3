#include "gdlumo/ui/campos/TDigitacao.h"

#include "gdlumo/ui/ConvencoesFormulario.h"
#include "platform/windows/Dialogs.h"

#include <QLineEdit>

namespace gdlumo {

TDigitacao::TDigitacao(QWidget* janela, std::initializer_list<QLineEdit*> caixas) : QObject(janela), janela_(janela) {
  // textEdited comes from the clerk only: a setText of the program (a file
  // chosen, a box cleared) is no typing.
  for (QLineEdit* caixa : caixas) Acompanha(caixa);
}

void TDigitacao::Acompanha(QLineEdit* caixa) {
  connect(caixa, &QLineEdit::textEdited, this, [this, caixa] { ultima_ = caixa; });
}

bool TDigitacao::PodeSair() {
  if (!Digitado()) return true;
  const QPointer<QLineEdit> caixa = ultima_;
  if (platform::showMessage(QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"),
                            platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) == platform::Result::Yes)
    return true;
  // Esc leaves the keyboard in the box; a button that asked (Alt+C) had
  // taken it.
  QWidget* foco = janela_->focusWidget();
  if (foco && !EhBotaoComando(foco)) return false;
  if (caixa && caixa->isVisible() && caixa->isEnabled()) {
    caixa->setFocus(Qt::OtherFocusReason);
    caixa->selectAll();
  }
  return false;
}

} // namespace gdlumo
