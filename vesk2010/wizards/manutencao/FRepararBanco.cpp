/*
 * Lets the user pick a declaration and runs the repair of its database file, with a running report
 * under the list. The repair runs on the window's own thread, so the window reacts only when the
 * repair calls Cancelado, which shows the collected report lines, handles waiting events and
 * answers whether to stop. Those events can reach the window's own handlers in the middle of a
 * run, and the flags executando_ and cancelado_ are what keeps them in order.
 */
#include "vesk2010/wizards/manutencao/FRepararBanco.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/firebird/FbError.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/wizards/manutencao/GradeCatalogo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

constexpr int kAjuda = 11095;
bool existe = false;

// ARQUIVO is what Iniciar hands to the repair; the other columns serve the list. The first year
// listed is 2004.
const std::vector<std::string> kSql = {"select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO from VESKS",
                                       "WHERE AN_RETENCA > 2003", "order by IN_PF_PJ, NR_PF_PJ"};

// Clears a flag on every way out.
struct Marca {
  explicit Marca(bool& f) : flag(f) { flag = true; }
  ~Marca() { flag = false; }
  bool& flag;
};

} // namespace

TFoRepararBanco::TFoRepararBanco(QWidget* dono) : QDialog(dono) {
  setObjectName(QStringLiteral("FoRepararBanco"));
  setWindowTitle(u("Reparar banco de dados de declaração"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  DefineContextoAjuda(this, kAjuda);
  auto* layout = new QVBoxLayout(this);
  auto* divisor = new QSplitter(Qt::Vertical, this);
  divisor->setObjectName(QStringLiteral("Splitter1"));
  divisor->setChildrenCollapsible(false);
  grade_ = new TGradeCatalogo({{TGradeCatalogo::Campo::CpfCnpj, u("CPF/CNPJ"), 17},
                               {TGradeCatalogo::Campo::Ano, u("Ano"), 5},
                               {TGradeCatalogo::Campo::Nome, u("Nome/Nome empresarial"), 80}},
                              divisor);
  grade_->setObjectName(QStringLiteral("DBGrDeclaracao"));
  grade_->setToolTip(u("Selecione o banco de dados que será efetuado o reparo"));
  grade_->AoEscolher = [this] { OKBtnClick(); };
  memo_ = new QPlainTextEdit(divisor);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setReadOnly(true);
  memo_->setFocusPolicy(Qt::ClickFocus);  // the run's report: read, not a stop of Tab
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setFont(QFont(QStringLiteral("Courier New"), 9));
  divisor->addWidget(grade_);
  divisor->addWidget(memo_);
  divisor->setStretchFactor(0, 1);
  divisor->setStretchFactor(1, 1);
  layout->addWidget(divisor, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  okBtn_ = new QPushButton(u("&Iniciar"), this);
  okBtn_->setObjectName(QStringLiteral("OKBtn"));
  okBtn_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  okBtn_->setDefault(true);
  bitBtn2_ = new QPushButton(u("&Fechar"), this);
  bitBtn2_->setObjectName(QStringLiteral("BitBtn2"));
  bitBtn2_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  for (QPushButton* b : {okBtn_, bitBtn2_}) {
    b->setMinimumSize(84, 25);
    DefineContextoAjuda(b, kAjuda);
    botoes->addWidget(b);
  }
  layout->addLayout(botoes);
  setTabOrder(grade_, okBtn_);
  setTabOrder(okBtn_, bitBtn2_);
  connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(bitBtn2_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // Rows can also be changed during a run, when events are handled; HabilitaIniciar then keeps the
  // button off because of executando_.
  connect(grade_, &QTableWidget::currentCellChanged, this, [this] { HabilitaIniciar(); });
  resize(620, 460);
  HabilitaIniciar();
}

TFoRepararBanco::~TFoRepararBanco() = default;

bool TFoRepararBanco::AbreConsulta() {
  const bool ok = grade_->Abre(kSql);
  // Done on failure too, so that the button matches what the list holds now.
  HabilitaIniciar();
  return ok;
}

void TFoRepararBanco::HabilitaIniciar() { okBtn_->setEnabled(!executando_ && grade_->Atual() != nullptr); }

// Only collects the line. Adding it to the memo is left to MostraRegistradas, which joins all that
// is waiting and appends it in one go.
void TFoRepararBanco::Registra(const std::string& linha) { registradas_.append(platform::cp1252ToQString(linha)); }

void TFoRepararBanco::MostraRegistradas() {
  if (registradas_.isEmpty()) return;
  const QString juntas = registradas_.join(QLatin1Char('\n'));
  registradas_.clear();
  memo_->appendPlainText(juntas);
  // Keeps the newest line in view while the report grows.
  memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TFoRepararBanco::OKBtnClick() {
  // The list calls this directly through AoEscolher, without passing by the button, so its
  // disabled state must be checked here; it also stops a second run from starting inside the
  // first.
  if (!okBtn_->isEnabled() || executando_) return;
  // Otherwise a cancelled run would make the next one stop at its first question.
  cancelado_ = false;
  {
    // The inner block matters: the flag has to fall before HabilitaIniciar below, which would
    // otherwise leave the button disabled. It falls after an exception as well.
    Marca marca(executando_);
    okBtn_->setEnabled(false);
    // A failed repair ends in a message and the window stays open, so another row can be tried.
    try {
      Iniciar();
    } catch (const platform::fb::Error& e) {
      platform::showMessage(platform::cp1252ToQString(e.text()), platform::DialogType::Error, platform::Button::Ok);
    } catch (const EReparoBanco& e) {
      platform::showMessage(platform::cp1252ToQString(e.what()), platform::DialogType::Error, platform::Button::Ok);
    }
  }
  HabilitaIniciar();
}

void TFoRepararBanco::Iniciar() {
  const TGradeCatalogo::Linha* linha = grade_->Atual();
  if (!linha) return;
  TReparoBanco reparo;
  reparo.Registra = [this](const std::string& l) { Registra(l); };
  reparo.Cancelado = [this] {
    // The lines are shown before events are handled, so that the same round can paint them. A
    // click on Fechar handled by pumpEvents sets cancelado_ in time for the answer just below.
    MostraRegistradas();
    platform::pumpEvents();
    return cancelado_;
  };
  // What came last is shown however the repair ends.
  struct Mostra {
    TFoRepararBanco* janela;
    ~Mostra() { janela->MostraRegistradas(); }
  } mostra{this};
  reparo.Executa(linha->arquivo);
}

void TFoRepararBanco::BitBtn2Click() {
  // During a run this only asks for the stop: the window closes at once, but the repair goes on
  // until it next calls Cancelado. Without a run the flag has no effect.
  cancelado_ = true;
  done(QDialog::Rejected);
}

// Esc and the close box arrive here in Qt, so they must set the flag just as the button does.
void TFoRepararBanco::reject() { BitBtn2Click(); }

void TFoRepararBanco::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
    // Help opens for the control that has the focus, or for the window when none has.
    platform::showHelp(ObtemContextoAjuda(QApplication::focusWidget() ? QApplication::focusWidget() : this));
    return;
  }
  QDialog::keyPressEvent(evento);
}

void TFoRepararBanco::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
  grade_->setFocus();
}

bool ExecutaRepararBanco(TColecaoVesk&, QWidget* dono) {
  if (existe) return false;
  existe = true;
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  // Created after fim, so the window is destroyed before the flag lets another one open.
  TFoRepararBanco janela(dono);
  janela.Memo1()->clear();
  // An unreadable catalogue ends here, before the window was ever shown.
  if (!janela.AbreConsulta()) return false;
  // Placed between the two: only once the list could be read, and before the window can start a
  // repair.
  TColecao::EncerraBancoDeclaracao();
  return janela.exec() == QDialog::Accepted;
}

} // namespace vesk
