// Vesk2010: start of the withholding-tax declaration program.
#include "platform/Paths.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vesk 2010"));
  QApplication::setStyle(QStringLiteral("Fusion"));

  platform::ensureFolder(platform::dataFolder());

  QMainWindow window;
  window.setObjectName(QStringLiteral("TVesk2010"));
  window.setWindowTitle(QStringLiteral("Vesk 2010 - Versão 1.0"));
  auto* label = new QLabel(QStringLiteral("Vesk 2010"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
