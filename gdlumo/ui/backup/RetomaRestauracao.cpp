/*
 * Turns the outcome of TTrocaTabelas::Retoma into one message at most and a yes or no on opening.
 * Bloqueada alone answers false, and it returns before Confirma.
 */
#include "gdlumo/ui/backup/RetomaRestauracao.h"

#include "gdlumo/backup/TextosRestauracao.h"
#include "gdlumo/backup/TrocaTabelas.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

namespace gdlumo {

bool RetomaRestauracaoInterrompida(const std::filesystem::path& dados) {
  using S = TTrocaTabelas::TRetomada::Situacao;
  const TTrocaTabelas::TRetomada r = TTrocaTabelas::Retoma(dados);
  switch (r.situacao) {
    case S::Nada: return true;
    case S::Bloqueada:
      platform::showMessage(platform::cp1252ToQString(r.texto + textos_restauracao::AteLaNaoAbre()),
                            platform::DialogType::Error);
      return false;
    // Taken back and finished share one path: r.texto already carries the words for each.
    case S::Desfeita:
    case S::Concluida: break;
  }
  platform::showMessage(platform::cp1252ToQString(r.texto), platform::DialogType::Information);
  // Told: the journal goes (after a kill before this, the next start tells
  // it again).
  TTrocaTabelas::Confirma(dados);
  return true;
}

} // namespace gdlumo
