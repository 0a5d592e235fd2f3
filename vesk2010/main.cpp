// Vesk2010: start of the withholding-tax declaration program.
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <exception>

int main(int argc, char* argv[]) {
  // The environment changes only here, before the toolkit and the engine
  // start threads that read it: the engine's folders, and the drive the
  // program folder is given when none holds it (the start's own call then
  // finds it held and changes nothing).
  platform::fb::prepareEngineFolders();
  platform::DriveTable::instance().driveForProgram(platform::programFolder());
  vesk::TAplicacaoVesk app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  vesk::TPastaDados::CriaPasta();
  vesk::LigaRelatorios();
  int status = 0;
  {
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    // What escapes the start or the loop is told, and the program ends
    // through its one end all the same.
    try {
      status = programa.Executa();
    } catch (...) {
      status = vesk::FalhaEscapou(programa, std::current_exception());
    }
  }
  vesk::EncerraBancos();
  return status;
}
