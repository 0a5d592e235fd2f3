/*
 * Asks how the user wants to start and carries the answer out on the caller's TVesk.
 * ExecutaInicial clears that object, opens the catalogue list and only then calls
 * TrataOpcaoInicial, which runs the dialog and follows the checked radio button to the catalogue,
 * the new declaration dialog or the import hook. List and buttons are tied together: the list is
 * enabled only while the open choice is checked, and choosing in it accepts the dialog.
 */
#include "vesk2010/ui/FInicial.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/Posicao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Set while ExecutaInicial runs, so that a nested call returns false instead of opening a second
// dialog on the same declaration.
bool existe = false;

// Builds one row, picture on the left and radio button on the right. The button goes back through
// rb, because the caller needs it later, while the return value is the row to put in the layout.
QWidget* opcao(QRadioButton*& rb, const QString& texto, const QString& dica, QStyle::StandardPixmap figura,
               QWidget* pai) {
  auto* linha = new QWidget(pai);
  auto* l = new QHBoxLayout(linha);
  l->setContentsMargins(0, 0, 0, 0);
  auto* img = new QLabel(linha);
  img->setPixmap(QApplication::style()->standardIcon(figura).pixmap(32, 32));
  l->addWidget(img);
  rb = new QRadioButton(texto, linha);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(16);
  rb->setFont(f);
  rb->setToolTip(dica);
  l->addWidget(rb, 1);
  return linha;
}

} // namespace

TFoInicial::TFoInicial(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono)
    : QDialog(dono), vesk_(vesk), catalogo_(catalogo) {
  setObjectName(QStringLiteral("FoInicial"));
  setWindowTitle(QStringLiteral("Vesk 2010"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  DefineContextoAjuda(this, 11000);
  setToolTip(u("Clique o CPF que deseja abrir"));
  auto* layout = new QVBoxLayout(this);
  auto* escolhas = new QWidget(this);
  auto* le = new QVBoxLayout(escolhas);
  le->setContentsMargins(6, 6, 6, 6);
  le->addWidget(opcao(rbNova_, u("Criar uma &nova declaração"), u("Cria uma nova declaração"), QStyle::SP_FileIcon, escolhas));
  le->addWidget(opcao(rbImporta_, u("&Importar dados"),
                      u("Importa dados para uma declaração, criando-a se não existir, ou para o comprovante de "
                        "rendimentos"),
                      QStyle::SP_ArrowDown, escolhas));
  le->addWidget(opcao(rbAbrir_, u("A&brir uma declaração já existente"), u("Abre uma declaração já existente"),
                      QStyle::SP_DialogOpenButton, escolhas));
  rbNova_->setObjectName(QStringLiteral("RbNova"));
  rbImporta_->setObjectName(QStringLiteral("RbImporta"));
  rbAbrir_->setObjectName(QStringLiteral("RbAbrir"));
  // Each choice sits in a row of its own with its picture: one group keeps
  // them exclusive.
  auto* grupo = new QButtonGroup(this);
  for (QRadioButton* rb : {rbNova_, rbImporta_, rbAbrir_}) grupo->addButton(rb);
  // Checked before the toggled signals are connected: escolhe() uses lista_, which is still null
  // here.
  rbAbrir_->setChecked(true);
  // Read once, at construction: the import hook has to be set before the dialog is built for the
  // choice to be enabled.
  rbImporta_->setEnabled(static_cast<bool>(ExecutaImportacao));
  layout->addWidget(escolhas);
  lista_ = new TListaCatalogo(TListaCatalogo::Modo::Inicial, this);
  DefineContextoAjuda(lista_->Grade(), 11000);
  layout->addWidget(lista_, 1);
  auto* botoes = new QDialogButtonBox(this);
  ok_ = botoes->addButton(u("&OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  cancelar_ = botoes->addButton(u("&Cancelar"), QDialogButtonBox::RejectRole);
  cancelar_->setObjectName(QStringLiteral("CancelBtn"));
  auto* ajuda = botoes->addButton(u("&Ajuda"), QDialogButtonBox::HelpRole);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ajuda, &QPushButton::clicked, this, [] { platform::showHelp(11000); });
  layout->addWidget(botoes);
  // One change of choice fires toggled twice, for the button that goes off and the one that comes
  // on. escolhe() reads the state of rbAbrir_ and not the signal's argument, so the repetition
  // does no harm.
  for (QRadioButton* rb : {rbNova_, rbImporta_, rbAbrir_})
    connect(rb, &QRadioButton::toggled, this, [this] { escolhe(); });
  lista_->AoEscolher = [this] { accept(); };
  setMinimumSize(520, 409);
  resize(640, 440);
}

void TFoInicial::escolhe() { lista_->HabilitaLista(rbAbrir_->isChecked()); }

// Sizes, places and sets the first choice on the first showing only; a later show keeps what the
// user has chosen.
void TFoInicial::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (mostrado_) return;
  mostrado_ = true;
  // As wide as the list asks to show every name whole, within the screen.
  resize(LarguraNaTela(*this, width()), height());
  if (QWidget* p = parentWidget()) PosicionaAbaixoNaTela(this, p, 70, -15);
  FocaPrimeiroBotao(rbNova_, rbImporta_, rbAbrir_, nullptr);
  if (lista_->Linhas().empty()) {
    // The new choice is checked before the open one is unchecked: an exclusive group does not let
    // its checked button go off until another one takes over.
    rbNova_->setChecked(true);
    rbNova_->setFocus();
    rbAbrir_->setChecked(false);
    rbAbrir_->setEnabled(false);
    lista_->HabilitaLista(false);
  } else {
    rbAbrir_->setEnabled(true);
    rbAbrir_->setChecked(true);
    rbAbrir_->setFocus();
    lista_->HabilitaLista(true);
    lista_->Posiciona(0);
  }
}

// Sends printable keys to the list's search wherever the focus is, except in a line edit, which
// needs them itself. Enter and Esc carry control characters, which are not printable, so they
// still reach QDialog and accept or reject.
void TFoInicial::keyPressEvent(QKeyEvent* evento) {
  const QString t = evento->text();
  if (!t.isEmpty() && t.at(0).isPrint() && !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    lista_->TeclaDigitada(t.at(0));
    return;
  }
  QDialog::keyPressEvent(evento);
}

bool TFoInicial::TrataOpcaoInicial() {
  if (exec() != QDialog::Accepted) return false;
  if (rbAbrir_->isChecked()) {
    const TListaCatalogo::Linha* l = lista_->Atual();
    if (!l) return false;
    // The row gives only the number and the year; both must be in vesk_ before the catalogue is
    // asked to open the declaration they identify.
    try {
      vesk_.ObtemContribuinte().AtribuiBase(l->numero);
      vesk_.AtribuiAnoCalendario(l->ano);
    } catch (const EContribuinteInvalido& e) {
      e.Mostra();
      return false;
    }
    return catalogo_.AbreDeclaracao(vesk_);
  }
  if (rbNova_->isChecked()) {
    hide();
    // The new dialog gets this dialog's parent as its own, so it is centred over that window and
    // not over the one just hidden.
    return ExecutaNovaDeclaracao(vesk_, catalogo_, parentWidget());
  }
  // Tested again before the call, since calling an empty std::function throws.
  if (rbImporta_->isChecked() && ExecutaImportacao) {
    hide();
    return ExecutaImportacao(vesk_, catalogo_);
  }
  return false;
}

bool ExecutaInicial(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono) {
  if (existe) return false;
  existe = true;
  // Resets the flag on each way out, exceptions included. Declared before the dialog, it is
  // destroyed after it, so the flag holds until the dialog is gone.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  // Comes after the test of existe: a refused second call must not wipe the declaration that the
  // open dialog is working on.
  vesk.Limpa();
  TFoInicial dialogo(vesk, catalogo, dono);
  if (!dialogo.Lista()->Abre()) return false;
  return dialogo.TrataOpcaoInicial();
}

} // namespace vesk
