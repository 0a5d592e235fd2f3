// Vesk2010: start of the withholding-tax declaration program.
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

int main(int argc, char* argv[]) {
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  vesk::TPastaDados::CriaPasta();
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
