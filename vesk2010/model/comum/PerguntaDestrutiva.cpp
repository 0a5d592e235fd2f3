/*
 * Asks a yes/no question, or answers Resposta::Nenhuma unasked while the pending-issues window
 * exists. Callers should act only on Resposta::Sim, as the other answers include a question never
 * shown.
 */
#include "vesk2010/model/comum/PerguntaDestrutiva.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"

#include <QWidget>

namespace vesk {

int PerguntaDestrutiva(std::string_view texto, std::uint8_t tipo, std::int32_t contextoAjuda) {
  if (JanelasPrincipais::FoPesquisar) JanelasPrincipais::FoPesquisar->setWindowState(Qt::WindowMinimized);
  // Nothing is asked while the pending-issues window exists: nothing goes.
  if (JanelasPrincipais::FoPendencias) return Resposta::Nenhuma;
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = static_cast<platform::DialogType>(tipo);
  r.buttons = Botao::Sim | Botao::Nao;
  // No is preselected, so a hasty Enter does not confirm.
  r.defaultButton = Botao::Nao;
  r.helpContext = contextoAjuda;
  return platform::dialogs().message(r);
}

} // namespace vesk
