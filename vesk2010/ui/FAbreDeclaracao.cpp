/*
 * Lets the user pick one catalogued declaration and loads it into the TVesk the caller passed in.
 * ExecutaAbreDeclaracao clears that object, fills the list and runs the dialog modally; the OK
 * button and a choice made in the list both end in OKBtnClick, which identifies the declaration
 * and asks the catalogue to open it. The dialog closes as accepted only when that succeeds.
 */
#include "vesk2010/ui/FAbreDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/Posicao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }
// True while an open dialog exists, so that a second request made meanwhile is turned away.
bool existe = false;
} // namespace

TFoAbreDeclaracao::TFoAbreDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, const QString& titulo, QWidget* dono)
    : QDialog(dono), vesk_(vesk), catalogo_(catalogo) {
  setObjectName(QStringLiteral("FoAbreDeclaracao"));
  setWindowTitle(titulo);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  lista_ = new TListaCatalogo(TListaCatalogo::Modo::Abrir, this);
  DefineContextoAjuda(lista_, 11010);
  layout->addWidget(lista_, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  ok_ = new QPushButton(u("&OK"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  cancelar_ = new QPushButton(u("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("CancelBtn"));
  auto* ajuda = new QPushButton(u("&Ajuda"), this);
  ajuda->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {ok_, cancelar_, ajuda}) {
    DefineContextoAjuda(b, 11010);
    botoes->addWidget(b);
  }
  layout->addLayout(botoes);
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
  connect(ajuda, &QPushButton::clicked, this, [] { platform::showHelp(11010); });
  // Choosing a row in the list takes the same path as the OK button, failures included.
  lista_->AoEscolher = [this] { OKBtnClick(); };
  setMinimumSize(518, 316);
  resize(650, 380);
}

void TFoAbreDeclaracao::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Sizing and centring happen on the first show only; a later show keeps the size and place the
  // user gave the window.
  if (mostrado_) return;
  mostrado_ = true;
  // As wide as the list asks to show every name whole, within the screen.
  resize(LarguraNaTela(*this, width()), height());
  if (QWidget* p = parentWidget()) PosicionaCentroNaTela(this, p, 20);
  // The window starts on its first control, the filter; Enter there is
  // OK, which opens the declaration the list shows chosen.
  lista_->edtCPFCNPJ()->setFocus();
}

void TFoAbreDeclaracao::keyPressEvent(QKeyEvent* evento) {
  const QString t = evento->text();
  // A printable key typed outside a line edit, for instance with the focus on a button, is passed
  // to the list. Enter's text is not printable, so it still reaches QDialog and presses the
  // default button.
  if (!t.isEmpty() && t.at(0).isPrint() && !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    lista_->TeclaDigitada(t.at(0));
    return;
  }
  QDialog::keyPressEvent(evento);
}

// Fills vesk_ from the chosen row and opens it. Each failure returns without accept(), leaving the
// dialog up for another choice, though vesk_ may by then hold part of the refused row's
// identification.
void TFoAbreDeclaracao::OKBtnClick() {
  const TListaCatalogo::Linha* l = lista_->Atual();
  if (!l) return;
  vesk_.DefineVeskDk({});
  try {
    vesk_.ObtemContribuinte().AtribuiBase(l->numero);
    vesk_.AtribuiAnoCalendario(l->ano);
  } catch (const EContribuinteInvalido& e) {
    e.Mostra();
    return;
  } catch (const TErro& e) {
    platform::showMessage(platform::cp1252ToQString(e.Mensagem()), platform::DialogType::Error);
    return;
  }
  if (!catalogo_.AbreDeclaracao(vesk_)) return;
  accept();
}

// True means the declaration is loaded. False covers a dialog already running, a list that did not
// open and a cancel; in the last two cases vesk has already been cleared, so the caller can't
// count on its earlier content.
bool ExecutaAbreDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, const QString& titulo, QWidget* dono) {
  if (existe) return false;
  existe = true;
  // Resets the flag on every way out, exceptions included. Being declared before dialogo, it is
  // destroyed after it, so the flag stays up until the dialog is gone.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoAbreDeclaracao dialogo(vesk, catalogo, titulo, dono);
  vesk.Limpa();
  vesk.DefineVeskDk({});
  if (!dialogo.Lista()->Abre()) return false;
  return dialogo.exec() == QDialog::Accepted;
}

} // namespace vesk
