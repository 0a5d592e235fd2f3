// Placeholder start of the labour-registry program: opens the data modules
// over the shipped tables and shows an empty main window "GDLUMO".
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <exception>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // This program captions its questions "Confirme".
  platform::setConfirmationCaption(QStringLiteral("Confirme"));
  std::unique_ptr<gdlumo::TdmGDLumo> codigos;
  try {
    codigos = std::make_unique<gdlumo::TdmGDLumo>();
  } catch (const std::exception&) {
    platform::showMessage(QStringLiteral("Faltam arquivos para execução do sistema. Instale novamente o GDLUMO."),
                          platform::DialogType::Warning, platform::Button::Ok);
    return 0;
  }
  QMainWindow janela;
  janela.setWindowTitle(QStringLiteral("GDLUMO"));
  auto* rotulo = new QLabel(QStringLiteral("GDLUMO"), &janela);
  rotulo->setAlignment(Qt::AlignCenter);
  janela.setCentralWidget(rotulo);
  janela.resize(800, 600);
  gdlumo::TdmEntradaDados entrada;
  janela.show();
  return app.exec();
}
