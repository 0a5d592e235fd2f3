/*
 * Builds the about box and completes it when it is shown: the version is read from the program
 * parameters then, and only after that is the window given its size and centred. The address label
 * works as a link through an event filter, because a plain label has no click signal.
 */
#include "gdlumo/ui/TfmSobre.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "platform/text/Cp1252.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

// For a file that does not exist the date is invalid and formats as empty text, leaving just
// "Build ".
QString TextoBuild(const QString& arquivoPrograma) {
  QFileInfo info(arquivoPrograma);
  return QStringLiteral("Build ") + info.lastModified().toString(QStringLiteral("dd/MM/yyyy"));
}

TfmSobre::TfmSobre(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmSobre"));
  setWindowTitle(QStringLiteral("Sobre o GDLUMO"));
  auto* coluna = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("GDLUMO"), this);
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 2.2);
  titulo->setFont(f);
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setStyleSheet(QStringLiteral("color: #006060;"));
  coluna->addWidget(titulo);
  auto* nome = new QLabel(QString::fromUtf8("Gerador de Declaração Lumo"), this);
  nome->setAlignment(Qt::AlignCenter);
  coluna->addWidget(nome);
  versao_ = new QLabel(this);
  build_ = new QLabel(TextoBuild(QCoreApplication::applicationFilePath()), this);
  const TParametrosPrograma& p = ParametrosPrograma();
  // Outside the development environment the label holds a blank, so the mode is named only there.
  modo_ = new QLabel(p.AmbientePrograma == "Desenvolvimento" ? QStringLiteral("Desenvolvimento") : QStringLiteral(" "),
                     this);
  endereco_ = new QLabel(EnderecoSitio(), this);
  endereco_->setCursor(Qt::PointingHandCursor);
  endereco_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  endereco_->installEventFilter(this);
  for (QLabel* l : {versao_, build_, modo_, endereco_}) {
    l->setAlignment(Qt::AlignCenter);
    coluna->addWidget(l);
  }
  auto* linha = new QHBoxLayout;
  linha->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setDefault(true);
  linha->addWidget(ok);
  linha->addStretch();
  coluna->addLayout(linha);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumWidth(340);
}

void TfmSobre::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  versao_->setText(QString::fromUtf8("Versão ") + platform::cp1252ToQString(ParametrosPrograma().VersaoPrograma));
  // One size, the one its texts ask: it is not resized.
  setFixedSize(sizeHint().expandedTo(QSize(minimumWidth(), 0)));
  CentraJanela(this);
}

bool TfmSobre::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == endereco_ && evento->type() == QEvent::MouseButtonRelease) {
    // The text shown is also the address opened, so the label must hold a usable address and no
    // other wording.
    AbreEndereco(endereco_->text());
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

} // namespace gdlumo
