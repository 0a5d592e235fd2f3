// Vesk2010: start of the withholding-tax declaration program.
#include "platform/Paths.h"
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

int main(int argc, char* argv[]) {
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  platform::ensureFolder(vesk::DiretorioDados());
  vesk::LigaRelatorios();
  int status = 0;
  {
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    status = programa.Executa();
  }
  vesk::EncerraBancos();
  return status;
}
