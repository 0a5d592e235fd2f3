// Vesk2010: start of the withholding-tax declaration program.
#include "platform/Paths.h"
#include "platform/firebird/FbEnvironment.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/Janelas.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  platform::fb::prepareEngineFolders();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vesk 2010"));
  QApplication::setStyle(QStringLiteral("Fusion"));

  platform::ensureFolder(vesk::DiretorioDados());

  // A plain window shows the program while its main window is not built.
  QMainWindow window;
  window.setObjectName(QStringLiteral("TVesk2010"));
  vesk::JanelasPrincipais::Principal = &window;
  vesk::AtualizaTituloPrincipal("");
  auto* label = new QLabel(QStringLiteral("Vesk 2010"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
