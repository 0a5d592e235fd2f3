/*
 * Builds a modal notice with a fixed text, a clickable site address and a check box, and keeps the
 * state of the box in the first row of bd8resp.DB. The constructor opens the table and ticks the
 * box from that row. MostraAvisoSemEmpregados then asks DeveExibir and runs the dialog only on a
 * true answer. Of the ways to close the notice, Ok alone writes the row, so any other leaves the
 * stored choice as it was.
 */
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {
// Set by the constructor, so it follows the newest notice; it does not own the object.
TfmSemEmpregados* instancia = nullptr;
}

TfmSemEmpregados* fmSemEmpregados() { return instancia; }

TfmSemEmpregados::TfmSemEmpregados(const platform::table::Database& banco, QWidget* parent)
    : QDialog(parent), taResp_(banco, "bd8resp.DB") {
  instancia = this;
  setObjectName(QStringLiteral("fmSemEmpregados"));
  setModal(true);
  auto* coluna = new QVBoxLayout(this);
  // A notice of one size: the window manager then frames it whole, with no
  // resize strip along its bottom edge.
  coluna->setSizeConstraint(QLayout::SetFixedSize);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("mmAviso"));
  memo->setReadOnly(true);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setPlainText(QString::fromUtf8("Existe uma forma mais rápida de você declarar seu estabelecimento \n"
                                       "sem empregados,  através da Internet usando  a opção LUMO Negativa.\n"));
  memo->setMinimumSize(520, 70);
  memo->setMaximumHeight(90);
  QPalette p = memo->palette();
  // Gives the memo the window's background, so that it reads as part of the notice and not as a
  // box to fill in.
  p.setColor(QPalette::Base, palette().color(QPalette::Window));
  memo->setPalette(p);
  coluna->addWidget(memo);
  endereco_ = new QLabel(EnderecoSitio(), this);
  endereco_->setObjectName(QStringLiteral("lbEndereco"));
  endereco_->setAlignment(Qt::AlignCenter);
  endereco_->setCursor(Qt::PointingHandCursor);
  endereco_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
  endereco_->installEventFilter(this);
  coluna->addWidget(endereco_);
  auto* linha = new QHBoxLayout;
  naoMostrar_ = new QCheckBox(QString::fromUtf8("Não mostrar este quadro novamente"), this);
  naoMostrar_->setObjectName(QStringLiteral("cbNaoMostrar"));
  linha->addWidget(naoMostrar_);
  linha->addStretch();
  ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok_->setObjectName(QStringLiteral("btOk"));
  ok_->setDefault(true);
  linha->addWidget(ok_);
  coluna->addLayout(linha);
  connect(ok_, &QPushButton::clicked, this, &TfmSemEmpregados::confirma);
  // Enter on the check box moves to Ok; it does not close the notice.
  EnterComoNosFormularios(this);

  taResp_.open();
  taResp_.first();
  naoMostrar_->setChecked(!taResp_.isEmpty() && taResp_.fieldByName("InDicasSemEmpregados").asBoolean());
}

TfmSemEmpregados::~TfmSemEmpregados() {
  // A newer notice may have taken the pointer over; the end of an older one must not clear it.
  if (instancia == this) instancia = nullptr;
}

bool TfmSemEmpregados::DeveExibir() {
  setWindowTitle(QStringLiteral("GDLumo%1 - Declaração Sem Empregados").arg(ParametrosPrograma().AnoBasePrograma));
  taResp_.first();
  // The emptiness test has to come before the field is read, since an empty table has no current
  // row.
  if (taResp_.isEmpty() || taResp_.fieldByName("InDicasSemEmpregados").isNull()) return true;
  return !taResp_.fieldByName("InDicasSemEmpregados").asBoolean();
}

void TfmSemEmpregados::confirma() {
  taResp_.first();
  // A fresh installation has no responsible row yet: the choice starts it.
  if (taResp_.isEmpty()) taResp_.insert();
  else taResp_.edit();
  // Written whether ticked or not, so after one Ok the field is no longer null and DeveExibir goes
  // by its value.
  taResp_.fieldByName("InDicasSemEmpregados").setAsBoolean(naoMostrar_->isChecked());
  taResp_.post();
  accept();
}

bool TfmSemEmpregados::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == endereco_ && evento->type() == QEvent::MouseButtonRelease) {
    AbreEndereco(endereco_->text());
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

void MostraAvisoSemEmpregados(QWidget* parent) {
  TdmGDLumo* dm = dmGDLumo();
  if (!dm) throw std::logic_error("TdmGDLumo does not exist");
  TfmSemEmpregados aviso(dm->dbLumo(), parent);
  if (aviso.DeveExibir()) aviso.exec();
}

} // namespace gdlumo
