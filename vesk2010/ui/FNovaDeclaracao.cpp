/*
 * Collects number, year and name for a new declaration, checks them and has the catalogue create
 * it. ExecutaNovaDeclaracao resets the caller's TVesk and ties the two edits to its data, then
 * runs the dialog; the focus handlers keep the user at the number until one is typed. BbOkClick
 * does the deciding: it stores the fields, moves the focus on while the user is still filling them
 * in, asks the company questions and creates the declaration. The dialog is accepted only when the
 * catalogue leaves a key in VeskDk.
 */
#include "vesk2010/ui/FNovaDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Keeps a second new declaration dialog from opening over the first; it guards this dialog alone.
bool existe = false;

// Moves the focus on the next turn of the event loop. The callers run inside a focus or combo box
// event, and a direct setFocus could be undone when that event finishes. With w as the timer's
// context, the call is dropped if the widget dies first.
void focaDepois(QWidget* w) {
  QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

} // namespace

TFoNovaDeclaracao::TFoNovaDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono)
    : QDialog(dono), vesk_(vesk), catalogo_(catalogo) {
  setObjectName(QStringLiteral("FoNovaDeclaracao"));
  setWindowTitle(u("Nova declaração"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  DefineContextoAjuda(this, 11005);
  auto* layout = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(this);
  auto* g = new QGridLayout(grupo);
  deCpfCnpj_ = new TVeskEdit(grupo);
  deCpfCnpj_->setObjectName(QStringLiteral("DeCpfCnpj"));
  deCpfCnpj_->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  // Room for the 14 digits of a CNPJ; a CPF has 11.
  deCpfCnpj_->setMaxLength(14);
  deCpfCnpj_->setToolTip(u("CPF do declarante pessoa física ou CNPJ do declarante pessoa jurídica"));
  deCpfCnpj_->setFixedWidth(150);
  cbAnoRet_ = new TComboAno(grupo);
  cbAnoRet_->setObjectName(QStringLiteral("CbAnoRet"));
  cbAnoRet_->setToolTip(u("Ano em que foram efetuadas as retenções. É possível preencher declarações dos "
                          "anos-calendário 2004 a 2009 e 2010 (extinção/espólio/saída definitiva do país)."));
  cbAnoRet_->setFixedWidth(80);
  deNome_ = new TVeskEdit(grupo);
  deNome_->setObjectName(QStringLiteral("DeNome"));
  deNome_->setMaxLength(60);
  deNome_->setToolTip(u("Nome do declarante pessoa física ou nome empresarial do declarante pessoa jurídica"));
  g->addWidget(new QLabel(u("CPF/CNPJ:"), grupo), 0, 0);
  g->addWidget(new QLabel(u("Ano-calendário:"), grupo), 0, 1);
  g->addWidget(deCpfCnpj_, 1, 0);
  g->addWidget(cbAnoRet_, 1, 1, Qt::AlignLeft);
  g->addWidget(new QLabel(u("Nome/Nome empresarial:"), grupo), 2, 0, 1, 2);
  g->addWidget(deNome_, 3, 0, 1, 2);
  g->setColumnStretch(1, 1);
  for (QWidget* w : {static_cast<QWidget*>(grupo), static_cast<QWidget*>(deCpfCnpj_),
                     static_cast<QWidget*>(cbAnoRet_), static_cast<QWidget*>(deNome_)})
    DefineContextoAjuda(w, 11005);
  layout->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  bbOk_ = new QPushButton(u("&OK"), this);
  bbOk_->setObjectName(QStringLiteral("BbOk"));
  bbOk_->setDefault(true);
  bbCancel_ = new QPushButton(u("&Cancelar"), this);
  bbCancel_->setObjectName(QStringLiteral("BbCancel"));
  platform::forms::setModalResult(bbCancel_, 2);
  helpBtn_ = new QPushButton(u("&Ajuda"), this);
  helpBtn_->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {bbOk_, bbCancel_, helpBtn_}) {
    DefineContextoAjuda(b, 11005);
    botoes->addWidget(b);
  }
  layout->addLayout(botoes);
  setTabOrder(deCpfCnpj_, cbAnoRet_);
  setTabOrder(cbAnoRet_, deNome_);
  setTabOrder(deNome_, bbOk_);
  setTabOrder(bbOk_, bbCancel_);
  setTabOrder(bbCancel_, helpBtn_);

  connect(bbOk_, &QPushButton::clicked, this, [this] { BbOkClick(); });
  connect(bbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this, [] { platform::showHelp(11005); });
  // Filling the box in showEvent also changes the index; preenchendo_ keeps those changes from
  // being taken as the user's choice.
  connect(cbAnoRet_, &QComboBox::currentIndexChanged, this, [this] {
    if (preenchendo_) return;
    CbAnoRetChange();
  });
  deCpfCnpj_->OnExit = [this](QObject*) { DeCpfCnpjExit(); };
  // Enter in the number counts as a fresh start: the name is marked unvisited, and BbOkClick,
  // finding the focus here, stores the values and goes on to the year.
  deCpfCnpj_->OnPressEnter = [this](QObject*) {
    nomeVisitado_ = false;
    BbOkClick();
  };
  // Notes that the user has been in the name field, which later decides whether an empty name gets
  // a message or only the focus.
  deNome_->OnEnter = [this](QObject*) {
    if (!exigeNumero()) nomeVisitado_ = true;
  };
  platform::forms::setEnterHandler(cbAnoRet_, [this] {
    if (!exigeNumero()) cbAnoRet_->ListaHabilitada = true;
  });
  platform::forms::setExitHandler(cbAnoRet_, [this] {
    cbAnoRet_->ListaHabilitada = false;
    return true;
  });
  setFixedSize(420, 190);
}

// Lets the user leave for Cancel or Help with the number still empty; without it, message 83 would
// stand in the way of both buttons.
bool TFoNovaDeclaracao::saindoParaCancelarOuAjuda() const {
  QWidget* foco = QApplication::focusWidget();
  return foco == bbCancel_ || foco == helpBtn_;
}

// Entering the year or the name without a number: message 83, back to it.
bool TFoNovaDeclaracao::exigeNumero() {
  // True means that the user was sent back to the number, so the enter handlers then neither open
  // the year list nor mark the name as visited.
  if (!deCpfCnpj_->text().isEmpty() || saindoParaCancelarOuAjuda()) return false;
  TErro::MostraMensagem(TErro::ObtemMensagem(83), TipoDialogo::Erro);
  focaDepois(deCpfCnpj_);
  return true;
}

void TFoNovaDeclaracao::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (mostrado_) return;
  mostrado_ = true;
  if (QWidget* p = parentWidget()) PosicionaCentro(this, p, 20);
  preenchendo_ = true;
  cbAnoRet_->clear();
  // Runs from the program's year down to 2004: with AnoPrograma at 2010 the box holds seven
  // entries, 2010 first and 2004 last.
  for (int ano = std::stoi(vesk_.AnoPrograma); ano > 2003; --ano) cbAnoRet_->addItem(QString::number(ano));
  // Four-digit years compare as text in the same order as numbers. With both years at 2010 the
  // test fails and index 1, 2009, is selected; only a declaration year later than the program's
  // selects index 0. The guard keeps this choice out of vesk_, and BbOkClick stores it.
  cbAnoRet_->setCurrentIndex(vesk_.AnoPrograma < vesk_.ObtemAnoCalendario() ? 0 : 1);
  preenchendo_ = false;
  deCpfCnpj_->setFocus();
}

void TFoNovaDeclaracao::CbAnoRetChange() {
  if (QApplication::focusWidget() == bbCancel_) return;
  try {
    vesk_.AtribuiAnoCalendario(cbAnoRet_->currentText().toStdString());
  } catch (const TErro& e) {
    e.Mostra();
    focaDepois(cbAnoRet_);
    return;
  }
  CbAnoRetCloseUp();
}

// Follows up an accepted year. A year other than 2010 sets the special situation back to 0, and a
// refusal of that is passed over so that the year stands. For 2010 the user is told about its
// limits in message 284 if the typed number has the length of a CPF, in 283 otherwise.
void TFoNovaDeclaracao::CbAnoRetCloseUp() {
  if (cbAnoRet_->currentText() != QStringLiteral("2010")) {
    try {
      vesk_.AtribuiSituacaoEspecial(0);
    } catch (const TErro&) {
    }
    return;
  }
  const std::string numero = TNi::RemoveMascara(deCpfCnpj_->text().toStdString());
  const bool pf = TNi::TipoPorTamanho(numero) == TiposNi::Cpf;
  TErro::MostraMensagem(TErro::ObtemMensagem(pf ? 284 : 283), TipoDialogo::Informacao);
}

void TFoNovaDeclaracao::DeCpfCnpjExit() {
  // The key is emptied because the number may have changed since it was found; a key left from the
  // earlier number would name another declaration.
  vesk_.DefineVeskDk({});
  if (!vesk_.ObtemContribuinte().ObtemNi().empty()) catalogo_.ExisteDeclaracao(vesk_);
  if (saindoParaCancelarOuAjuda()) return;
  if (deCpfCnpj_->text().isEmpty()) {
    TErro::MostraMensagem(TErro::ObtemMensagem(83), TipoDialogo::Erro);
    focaDepois(deCpfCnpj_);
  }
}

// Serves both the OK button and Enter in the number field, so it may be called several times
// before anything is created. Returning without accept() leaves the dialog open for another try.
void TFoNovaDeclaracao::BbOkClick() {
  vesk_.ObtemResumo().Zera();
  vesk_.ObtemResumoTotal().Zera();
  // The fields are stored in the order they are filled in. The first one refused shows its own
  // message, takes the focus and ends the attempt, so the checks below work on accepted values.
  try {
    vesk_.ObtemContribuinte().AtribuiNi(deCpfCnpj_->text().toStdString());
  } catch (const TErro& e) {
    e.Mostra();
    deCpfCnpj_->setFocus();
    return;
  }
  try {
    vesk_.AtribuiAnoCalendario(cbAnoRet_->currentText().toStdString());
  } catch (const TErro& e) {
    e.Mostra();
    cbAnoRet_->setFocus();
    return;
  }
  // Qt gives the text as UTF-8, while the model takes the name in code page 1252.
  const std::string nome = platform::utf8ToCp1252(deNome_->text().toStdString());
  try {
    vesk_.ObtemContribuinte().Nome.AtribuiTexto(nome);
  } catch (const TErro& e) {
    e.Mostra();
    deNome_->setFocus();
    return;
  }
  QWidget* foco = QApplication::focusWidget();
  // Enter walks through the fields: from the number to the year, from the year to the name.
  // Creation is reached only with the focus elsewhere, such as on the OK button or in the name.
  if (foco == deCpfCnpj_ && !deCpfCnpj_->text().isEmpty()) {
    cbAnoRet_->setFocus();
    return;
  }
  if (foco == cbAnoRet_) {
    deNome_->setFocus();
    return;
  }
  // An empty name brings the error only if the user has already been in the field. Pressing OK
  // straight after the year just moves the focus there.
  if (nome.empty()) {
    if (nomeVisitado_)
      platform::showMessage(u("Nome/Nome empresarial inválido ou ausente."), platform::DialogType::Error);
    deNome_->setFocus();
    return;
  }
  const std::string ano = vesk_.ObtemAnoCalendario();
  // These checks concern companies only; a CPF goes straight to creation. The years compare as
  // text, which works because they all have four digits.
  if (vesk_.ObtemContribuinte().TipoNi() == TiposNi::Cnpj && ano >= "2004" && ano <= "2010") {
    if (catalogo_.ExisteOutroEstabelecimento(vesk_)) {
      TErro::MostraMensagem(TErro::FormataMensagem(91, vesk_.ObtemContribuinte().ObtemNiFormatado() + ";" + ano),
                            TipoDialogo::Erro);
      return;
    }
    // Whether the establishment is the head office: an end requested from
    // outside while the question waits answers it not, and nothing is made.
    if (ano >= "2005") {
      if (catalogo_.ExisteRaizCnpj(vesk_)) {
        const int matriz = TErro::MostraMensagem(TErro::FormataMensagem(39, ""), TipoDialogo::Confirmacao, 0,
                                                 Botao::Sim | Botao::Nao);
        if (platform::endRequested()) return;
        if (matriz == Resposta::Sim) {
          TErro::MostraMensagem(TErro::FormataMensagem(367, TNi::RemoveMascara(deCpfCnpj_->text().toStdString())),
                                TipoDialogo::Erro);
          return;
        }
      }
    } else {
      const std::string ordem = TNi::ObtemOrdemCnpj(vesk_.ObtemContribuinte().ObtemNi());
      // The order is the four-digit part of a CNPJ after its eight-digit root. With 0001 no
      // question is asked; with 0002 the user is asked, and Yes ends the attempt with message 65,
      // while No goes on to creation.
      if (ordem != "0001") {
        const int matriz = TErro::MostraMensagem(TErro::FormataMensagem(39, ordem), TipoDialogo::Confirmacao, 0,
                                                 Botao::Sim | Botao::Nao);
        if (platform::endRequested()) return;
        if (matriz == Resposta::Sim) {
          TErro::MostraMensagem(TErro::ObtemMensagem(65), TipoDialogo::Informacao);
          return;
        }
      }
    }
  }
  // Emptied so that the test after IncluiDeclaracao can tell success from failure: a key found
  // there can only have been set by that call.
  vesk_.DefineVeskDk({});
  if (vesk_.ObtemContribuinte().TipoNi() == TiposNi::Cpf) vesk_.DefineIndicadorGeracao(9);
  try {
    catalogo_.IncluiDeclaracao(vesk_);
  } catch (const EContribuinteInvalido& e) {
    e.Mostra();
    return;
  } catch (const TErro& e) {
    // The model's message is in code page 1252 and has to be converted before Qt can show its
    // accented letters.
    platform::showMessage(platform::cp1252ToQString(e.Mensagem()), platform::DialogType::Error);
    return;
  }
  if (vesk_.ObtemVeskDk().empty()) {
    // The catalogue told why. A database it could not make (the template
    // not copied, the header not written) is no declaration in use: it is
    // let go and no longer counts as unusable, so that a new try makes it
    // afresh and the program's end makes its automatic backup as usual.
    if (TColecao::BancoDeclaracaoInutilizavel()) {
      TColecao::DesligaBancoDeclaracao();
      TColecao::ReabilitaBancoDeclaracao();
    }
    return;
  }
  accept();
}

// Returns true only if a declaration was created in vesk. The reset has to come before exec(),
// because showEvent reads the calendar year from vesk to select the first entry.
bool ExecutaNovaDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono) {
  if (existe) return false;
  existe = true;
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoNovaDeclaracao dialogo(vesk, catalogo, dono);
  vesk.Limpa();
  vesk.DefineVeskDk({});
  vesk.DefineScp(false);
  // A number refused before (or an individual's generation indicator) must
  // not fix the kind of the next one typed.
  vesk.ObtemContribuinte().DefineTipoNi(TiposNi::PorTamanho);
  dialogo.DeCpfCnpj()->AssociaDado(&vesk.ObtemContribuinte());
  dialogo.DeNome()->AssociaDado(&vesk.ObtemContribuinte().Nome);
  const bool ok = dialogo.exec() == QDialog::Accepted;
  // The edits are untied on OK and on Cancel alike, before the dialog that owns them is destroyed,
  // as the data belongs to the caller and lives on.
  dialogo.DeCpfCnpj()->AssociaDado(nullptr);
  dialogo.DeNome()->AssociaDado(nullptr);
  return ok;
}

} // namespace vesk
