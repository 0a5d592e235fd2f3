/*
 * Builds and runs the editor page for a declaration's header: the declarant, the rectifying and
 * special situation answers, the event and the responsible person. The constructor makes the
 * controls once; Inicializa ties them to a TVesk and its catalogue and Finaliza unties them, so
 * the handlers test vesk_ before acting. A choice is written to the declaration as it is made, and
 * Grava or PodeSair passes the declaration to the catalogue when a group or the page is left.
 * While carregado_ is false the controls are being filled, and the annex, rectifying and special
 * situation handlers neither ask nor announce anything. The list of known responsible persons
 * comes from a query with its own transaction, read again after saves so that it keeps up with
 * them.
 */
#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/CampoData.h"
#include "vesk2010/ui/edicao/ParadasDaChave.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace vesk {

namespace fb = platform::fb;

namespace {

// The literals hold accented Portuguese in UTF-8, so captions go through here rather than through
// a Latin-1 conversion, which would garble them.
QString u(const char* t) { return QString::fromUtf8(t); }

constexpr int kContexto = 12000;
constexpr int kLargura = 640;  // of the groups, at 96 pixels per inch
// The empty date mask, stored when the special situation is dropped or the year is before 2004. An
// event box left empty by the user stores kDataZero instead, so code that reads the stored date
// has to expect both forms.
const char* const kSemData = "  /  /    ";
// Day zero of the Delphi calendar, standing for "no date". CarregaControles leaves the box empty
// when it finds this text or the same day written with dots.
const char* const kDataZero = "30/12/1899";

// A null column reads as an empty string. Trailing blanks go because Firebird pads CHAR columns to
// their full width; blanks at the front are kept.
std::string Texto(const fb::Value& v) {
  std::string t = v.isNull() ? std::string() : v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Exceptions of the declaration's strict setters go to the program's
// general error handling, as any unhandled one does.
void ErroGeral() { TVesk2010::ApplicationEvents1Exception(std::current_exception()); }

} // namespace

// --- TComboNatureza ----------------------------------------------------------------------------

void TComboNatureza::showPopup() {
  // A hook that answers false keeps the list closed. Without a hook the list opens as in any combo
  // box.
  if (AntesDeAbrir && !AntesDeAbrir()) return;
  QComboBox::showPopup();
}

// Handles a printable key on the closed list; the other keys take the normal path of the combo
// box.
void TComboNatureza::keyPressEvent(QKeyEvent* evento) {
  const QString t = evento->text();
  // With Ctrl, Alt or Meta held the key is a shortcut and not a search, so it must not open the
  // list.
  const bool comando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Enter also yields a text of one character, a carriage return, but it is not printable and so
  // goes on to the base class.
  if (t.size() == 1 && t[0].isPrint() && !comando && !view()->isVisible()) {
    // Typing opens the list; the character then searches in it.
    showPopup();
    // The list is looked at again because AntesDeAbrir may have refused to open it. The key is
    // then dropped: passing it to the base class would change the nature without the hook's
    // consent.
    if (view()->isVisible()) QApplication::sendEvent(view(), evento);
    return;
  }
  QComboBox::keyPressEvent(evento);
}

// --- building ------------------------------------------------------------------------------------

TFrInformacoesVesk::TFrInformacoesVesk(TFrDeclaracao* editor, QWidget* parent)
    : TPaginaEditor(u("Informações"), parent), editor_(editor) {
  setObjectName(QStringLiteral("FrInformacoesVesk"));
  DefineContextoAjuda(this, kContexto);
  // Relies on the base page having installed a vertical layout; the cast does not check it.
  auto* l = static_cast<QVBoxLayout*>(layout());
  titulo_->hide();
  while (QLayoutItem* item = l->takeAt(0)) delete item;
  // The loop above deletes only the layout items. The widgets they held, titulo_ among them, still
  // belong to the page, which is why the title is hidden as well.
  l->setContentsMargins(0, 0, 0, 0);
  rolagem_ = new QScrollArea(this);
  // Only what it holds takes the keyboard: the area itself shows no focus.
  rolagem_->setFocusPolicy(Qt::NoFocus);
  rolagem_->setFrameShape(QFrame::NoFrame);
  // The panel keeps the size that OrganizaPaineis gives it, and scroll bars appear when the page
  // is smaller. Were it resizable, the area would impose its own size on groups placed at fixed
  // coordinates.
  rolagem_->setWidgetResizable(false);
  // Made without a parent because setWidget below hands it over to the scroll area, which then
  // deletes it.
  painel_ = new QWidget;
  painel_->setObjectName(QStringLiteral("PnInformacoes"));
  rolagem_->setWidget(painel_);
  l->addWidget(rolagem_);
  Monta();
  // Stays hidden until Inicializa has a declaration to show.
  painel_->hide();
  // The exit handler answers true whatever FrameExit finds, so a refused save does not by itself
  // hold the user on the page.
  platform::forms::setEnterHandler(this, [this] { FrameEnter(); });
  platform::forms::setExitHandler(this, [this] {
    FrameExit();
    return true;
  });
}

TFrInformacoesVesk::~TFrInformacoesVesk() {
  // The query was built on a plain pointer to the transaction, so it has to go first.
  ibQryReponsaveis_.reset();
  ibTransResponsaveis_.reset();
}

// Positions are written for 96 pixels per inch and scaled here one by one, relative to the
// widget's parent. Each placement on this page should pass through here, or it will drift from its
// neighbours on other displays.
void TFrInformacoesVesk::Poe(QWidget* w, int x, int y, int largura, int altura) {
  w->setGeometry(Escalado(x, this), Escalado(y, this), Escalado(largura, this), Escalado(altura, this));
}

namespace {

// The parent widget owns the box. The length counts characters, and with digitos set the box is
// declared as numeric.
TVeskEdit* NovoEdit(const char* nome, QWidget* pai, int tamanho, bool digitos) {
  auto* e = new TVeskEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(tamanho);
  if (digitos) e->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  DefineContextoAjuda(e, kContexto);
  return e;
}

// Qt makes radio buttons with the same parent exclude one another, so the parent chosen here
// decides which Sim and Não form a pair. Two questions inside one parent would share a single
// answer.
QRadioButton* NovoRadio(const char* nome, const char* legenda, QWidget* pai, const char* dica = nullptr) {
  auto* r = new QRadioButton(QString::fromUtf8(legenda), pai);
  r->setObjectName(QString::fromLatin1(nome));
  if (dica) r->setToolTip(QString::fromUtf8(dica));
  DefineContextoAjuda(r, kContexto);
  return r;
}

QLabel* NovoRotulo(const QString& texto, QWidget* pai, QWidget* controle = nullptr) {
  auto* l = new QLabel(texto, pai);
  if (controle) l->setBuddy(controle);
  return l;
}

QGroupBox* NovoGrupo(const char* nome, const char* titulo, QWidget* pai) {
  auto* g = new QGroupBox(QString::fromUtf8(titulo), pai);
  g->setObjectName(QString::fromLatin1(nome));
  DefineContextoAjuda(g, kContexto);
  return g;
}

} // namespace

// The three builders come first because the lists below use the pointers they fill.
void TFrInformacoesVesk::Monta() {
  MontaIdentificacao();
  MontaLinha();
  MontaResponsavel();
  // Leaving a group saves the header.
  for (QGroupBox* g : {gbIdentificacao_, gbResponsavelCnpj_, gbRetificadora_, gbSitEspecial_, gbResponsavel_})
    platform::forms::setExitHandler(g, [this] {
      GbExit();
      return true;
    });
  // The date and the CPF box go whole, with their inner box: a frame left
  // behind in the chain would send Tab from the last field back to its box.
  const QList<QWidget*> ordem = {deNome_,           cbTipoDeclarante_,  rbNatSim_,          rbNatNao_,
                                 rbAdvSim_,         rbAdvNao_,          deRespNoCnpj_,      rbSimRetificadora_,
                                 rbNaoRetificadora_, rbSimEncerramento_, rbNaoEncerramento_, cbTipoEvento_,
                                 edDataEvento_,     dblcResponsavel_,   deNomeResp_,        deDDD_,
                                 deTelefone_,       deRamal_,           deFax_,             deEmail_};
  // Each call puts one control right after the one before it, so the pairs must be linked from
  // front to back. The declarant's number is not in the chain, as it takes focus only by a click.
  for (int i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
  // Enter moves on (Ctrl+B back) in the choices and the responsible's fields.
  for (QWidget* w : {static_cast<QWidget*>(cbTipoDeclarante_), static_cast<QWidget*>(rbNatSim_),
                     static_cast<QWidget*>(rbNatNao_), static_cast<QWidget*>(rbAdvSim_),
                     static_cast<QWidget*>(rbAdvNao_), static_cast<QWidget*>(deRespNoCnpj_),
                     static_cast<QWidget*>(rbSimRetificadora_), static_cast<QWidget*>(rbNaoRetificadora_),
                     static_cast<QWidget*>(rbSimEncerramento_), static_cast<QWidget*>(rbNaoEncerramento_),
                     static_cast<QWidget*>(cbTipoEvento_), static_cast<QWidget*>(edDataEvento_->Edit()),
                     static_cast<QWidget*>(dblcResponsavel_->Edit()), static_cast<QWidget*>(deNomeResp_),
                     static_cast<QWidget*>(deDDD_), static_cast<QWidget*>(deTelefone_),
                     static_cast<QWidget*>(deRamal_), static_cast<QWidget*>(deFax_)})
    w->installEventFilter(this);
}

void TFrInformacoesVesk::MontaIdentificacao() {
  gbIdentificacao_ = NovoGrupo("GbIdentificacao", "Identificação do declarante", painel_);
  deCpfCnpj_ = NovoEdit("DeCpfCnpj", gbIdentificacao_, 14, true);
  // The number identifies the declaration and is only displayed here. With click focus it can
  // still be selected and copied, while Tab passes over it.
  deCpfCnpj_->setReadOnly(true);
  deCpfCnpj_->setFocusPolicy(Qt::ClickFocus);
  lbCpfCgc_ = NovoRotulo(u("CNPJ"), gbIdentificacao_, deCpfCnpj_);
  deNome_ = NovoEdit("DeNome", gbIdentificacao_, 60, false);
  deNome_->DefineAutoAvanco(true);
  lbNomeRazaoS_ = NovoRotulo(u("Nome empresarial"), gbIdentificacao_, deNome_);
  cbTipoDeclarante_ = new TComboNatureza(gbIdentificacao_);
  cbTipoDeclarante_->setObjectName(QStringLiteral("CbTipoDeclarante"));
  cbTipoDeclarante_->setMaxVisibleItems(8);
  DefineContextoAjuda(cbTipoDeclarante_, kContexto);
  lbTipoDeclar_ = NovoRotulo(u("Natureza do declarante"), gbIdentificacao_, cbTipoDeclarante_);
  lbTipoDeclar_->setObjectName(QStringLiteral("LbTipoDeclar"));

  // Each question has a panel of its own: it keeps its Sim and Não apart from the other pair, and
  // lets OrganizaPaineis place or hide the question in one step.
  pnEhFundo_ = new QWidget(gbIdentificacao_);
  pnEhFundo_->setObjectName(QStringLiteral("PnEhFundo"));
  auto* lbFundo = NovoRotulo(
      u("O declarante é administrador ou intermediador de fundo ou clube de investimentos?"), pnEhFundo_);
  lbFundo->setWordWrap(true);
  rbNatSim_ = NovoRadio("RBNatSim", "Sim", pnEhFundo_,
                        "Assinale \"sim\" quando o declarante for administrador ou intermediador de fundo ou clube "
                        "de investimentos");
  rbNatNao_ = NovoRadio("RBNatNao", "Não", pnEhFundo_,
                        "Assinale \"não\" quando o declarante não for administrador ou intermediador de fundo ou "
                        "clube de investimentos");
  // Checked before the signals are connected below, so this first answer runs no handler. The same
  // holds for the other pairs on the page.
  rbNatNao_->setChecked(true);

  pnAdvogado_ = new QWidget(gbIdentificacao_);
  pnAdvogado_->setObjectName(QStringLiteral("PnAdvogado"));
  lbAdvogado_ = NovoRotulo({}, pnAdvogado_);
  lbAdvogado_->setObjectName(QStringLiteral("LbAdvogado"));
  rbAdvSim_ = NovoRadio("RbAdvSim", "Sim", pnAdvogado_,
                        "Assinale \"sim\" quando o declarante for instituição financeira depositária de crédito que "
                        "pagou rendimentos decorrentes de decisão judicial");
  rbAdvNao_ = NovoRadio("RbAdvNao", "Não", pnAdvogado_,
                        "Assinale \"não\" quando o declarante não for instituição financeira depositária de crédito "
                        "que pagou rendimentos decorrentes de decisão judicial");
  rbAdvNao_->setChecked(true);

  Poe(lbCpfCgc_, 12, 20, 140, 16);
  Poe(deCpfCnpj_, 12, 36, 140, 22);
  Poe(lbNomeRazaoS_, 164, 20, 300, 16);
  Poe(deNome_, 164, 36, 464, 22);
  Poe(lbTipoDeclar_, 12, 62, 300, 16);
  Poe(cbTipoDeclarante_, 12, 78, 616, 22);
  // The answers one above the other, so that the questions keep their lines.
  Poe(lbFundo, 8, 2, 556, 38);
  Poe(rbNatSim_, 570, 1, 58, 20);
  Poe(rbNatNao_, 570, 21, 58, 20);
  Poe(lbAdvogado_, 8, 2, 556, 38);
  Poe(rbAdvSim_, 570, 1, 58, 20);
  Poe(rbAdvNao_, 570, 21, 58, 20);

  // Uses toggled and not clicked so that setChecked from code also runs the handler, which loading
  // and the change of nature depend on. A change fires the signal on both buttons of a pair;
  // testing c lets only the newly checked one act.
  connect(rbNatSim_, &QRadioButton::toggled, this, [this](bool c) { if (c) RBAdmFCClick(true); });
  connect(rbNatNao_, &QRadioButton::toggled, this, [this](bool c) { if (c) RBAdmFCClick(false); });
  connect(rbAdvSim_, &QRadioButton::toggled, this, [this](bool c) { if (c) RbAdvClick(true); });
  connect(rbAdvNao_, &QRadioButton::toggled, this, [this](bool c) { if (c) RbAdvClick(false); });
  // The activated signal comes only from the user, so SelecionaNatureza can set the index without
  // starting a change of nature.
  connect(cbTipoDeclarante_, &QComboBox::activated, this, [this](int i) { CbTipoDeclaranteChange(i); });
  cbTipoDeclarante_->AntesDeAbrir = [this] {
    // The name is checked before a nature is chosen.
    QApplication::processEvents();
    // A text that differs from the stored name is one the declaration has not taken. Focus goes
    // back to the name, and the false answer makes showPopup leave the list closed.
    if (vesk_ && deNome_->text() != platform::cp1252ToQString(vesk_->ObtemContribuinte().Nome.ObtemTexto())) {
      deNome_->setFocus(Qt::OtherFocusReason);
      return false;
    }
    return true;
  };
  // Leaving the box shows the stored nature again, so a choice that was not applied does not stay
  // on display.
  platform::forms::setExitHandler(cbTipoDeclarante_, [this] {
    SelecionaNatureza();
    return true;
  });
  deNome_->OnEnter = [this](QObject*) { cbTipoDeclarante_->hidePopup(); };
  deNome_->OnExit = [this](QObject*) { DeNomeExit(); };
}

void TFrInformacoesVesk::MontaLinha() {
  gbResponsavelCnpj_ = NovoGrupo("GbResponsavelCnpj", "Responsável perante o CNPJ", painel_);
  deRespNoCnpj_ = NovoEdit("DeRespNoCnpj", gbResponsavelCnpj_, 11, true);
  deRespNoCnpj_->setToolTip(u("CPF do responsável perante o CNPJ"));
  Poe(deRespNoCnpj_, 12, 28, 152, 22);

  gbRetificadora_ = NovoGrupo("GbRetificadora", "Esta declaração é retificadora?", painel_);
  rbSimRetificadora_ = NovoRadio("RbSimRetificadora", "Sim", gbRetificadora_,
                                 "Assinale \"sim\" quando desejar corrigir a declaração entregue anteriormente");
  rbNaoRetificadora_ =
      NovoRadio("RbNaoRetificadora", "Não", gbRetificadora_, "Assinale \"não\" para entrega da primeira declaração");
  rbNaoRetificadora_->setChecked(true);
  Poe(rbSimRetificadora_, 16, 30, 50, 20);
  Poe(rbNaoRetificadora_, 80, 30, 56, 20);

  gbSitEspecial_ = NovoGrupo("GbSitEspecial", "Esta declaração é de extinção?", painel_);
  rbSimEncerramento_ = NovoRadio("RbSimEncerramento", "Sim", gbSitEspecial_);
  rbNaoEncerramento_ = NovoRadio("RbNaoEncerramento", "Não", gbSitEspecial_);
  rbNaoEncerramento_->setChecked(true);
  pnTipoEvento_ = new QWidget(gbSitEspecial_);
  pnTipoEvento_->setObjectName(QStringLiteral("PnTipoEvento"));
  cbTipoEvento_ = new QComboBox(pnTipoEvento_);
  cbTipoEvento_->setObjectName(QStringLiteral("CbTipoEvento"));
  // The position in this list is the value kept in TipoEvento: 0 for the blank, 1 for the estate,
  // 2 for leaving the country. Reordering the items would change the meaning of declarations
  // already stored.
  cbTipoEvento_->addItems({u(" "), u("Encerramento de Espólio"), u("Saída definitiva do país")});
  DefineContextoAjuda(cbTipoEvento_, kContexto);
  auto* lbTipoEvento = NovoRotulo(u("Tipo do evento"), pnTipoEvento_, cbTipoEvento_);
  // Sits in the group and not in pnTipoEvento_, because a company also gives an event date while
  // that panel is hidden for it.
  edDataEvento_ = new TCampoData(gbSitEspecial_);
  edDataEvento_->setObjectName(QStringLiteral("EdDataEvento"));
  DefineContextoAjuda(edDataEvento_, kContexto);
  DefineContextoAjuda(edDataEvento_->Edit(), kContexto);
  lbDataEvento_ = NovoRotulo(u("Data do evento"), gbSitEspecial_, edDataEvento_->Edit());
  // Only positions common to everyone are set here. The date and the panels depend on the kind of
  // declarant and on the year, and are placed by OrganizaPaineis.
  Poe(rbSimEncerramento_, 16, 30, 50, 20);
  Poe(rbNaoEncerramento_, 72, 30, 56, 20);
  Poe(lbTipoEvento, 0, 0, 176, 16);
  Poe(cbTipoEvento_, 0, 16, 176, 22);

  connect(rbSimRetificadora_, &QRadioButton::toggled, this, [this](bool c) { if (c) RetificadoraClick(true); });
  connect(rbNaoRetificadora_, &QRadioButton::toggled, this, [this](bool c) { if (c) RetificadoraClick(false); });
  connect(rbSimEncerramento_, &QRadioButton::toggled, this, [this](bool c) { if (c) EncerramentoClick(true); });
  connect(rbNaoEncerramento_, &QRadioButton::toggled, this, [this](bool c) { if (c) EncerramentoClick(false); });
  connect(cbTipoEvento_, &QComboBox::activated, this, [this](int i) { CbTipoEventoChange(i); });
  // A false answer from EdDataEventoExit keeps the focus in the date box, unlike the exit handlers
  // of the groups, which always let it go.
  platform::forms::setExitHandler(edDataEvento_, [this] { return EdDataEventoExit(); });
  edDataEvento_->OnCloseUp = [this](bool escolheu) { EdDataEventoCloseUp(escolheu); };
  edDataEvento_->OnKeyUp = [this](QKeyEvent*) { EdDataEventoKeyUp(); };
}

void TFrInformacoesVesk::MontaResponsavel() {
  gbResponsavel_ = NovoGrupo("GbResponsavel", "Responsável pelo preenchimento da declaração", painel_);
  dblcResponsavel_ = new TVeskLookupCombo(gbResponsavel_);
  dblcResponsavel_->setObjectName(QStringLiteral("DblcResponsavel"));
  dblcResponsavel_->setToolTip(u("CPF do responsável pelo preenchimento da declaração."));
  // The eleven digits, typed bare or with the mask's punctuation, as the box
  // shows the stored CPF (999.999.999-99).
  dblcResponsavel_->setMaxLength(14);
  dblcResponsavel_->DefineCaracteresPermitidos(QStringLiteral("-./0123456789"));
  // The order of these columns must match the order in which PreencheResponsaveis fills a row.
  // Those with no caption and width zero are there for their data: NR_PF serves the searches, and
  // the rest is copied into the person by CopiaLinhaResponsavel.
  dblcResponsavel_->DefineColunas({{"CPF", "CPF", 14},
                                   {"NM_RESP", "Nome", 44},
                                   {"NR_PF", {}, 0},
                                   {"ED_DDD", {}, 0},
                                   {"ED_TELEFONE", {}, 0},
                                   {"ED_RAMAL", {}, 0},
                                   {"ED_FAX", {}, 0},
                                   {"ED_EMAIL", {}, 0}});
  dblcResponsavel_->DefineCampoExibido(QStringLiteral("CPF"));
  dblcResponsavel_->DefineBotaoPorLista(true);
  DefineContextoAjuda(dblcResponsavel_, kContexto);
  DefineContextoAjuda(dblcResponsavel_->Edit(), kContexto);
  deNomeResp_ = NovoEdit("DeNomeResp", gbResponsavel_, 60, false);
  deDDD_ = NovoEdit("DeDDD", gbResponsavel_, 2, true);
  deTelefone_ = NovoEdit("DeTelefone", gbResponsavel_, 8, true);
  deRamal_ = NovoEdit("DeRamal", gbResponsavel_, 6, true);
  deFax_ = NovoEdit("DeFax", gbResponsavel_, 8, true);
  deEmail_ = NovoEdit("DeEmail", gbResponsavel_, 50, false);
  Poe(NovoRotulo(u("CPF"), gbResponsavel_, dblcResponsavel_->Edit()), 12, 20, 140, 16);
  Poe(dblcResponsavel_, 12, 36, 144, 22);
  Poe(NovoRotulo(u("Nome"), gbResponsavel_, deNomeResp_), 168, 20, 300, 16);
  Poe(deNomeResp_, 168, 36, 460, 22);
  Poe(NovoRotulo(u("DDD"), gbResponsavel_, deDDD_), 12, 60, 40, 16);
  Poe(deDDD_, 12, 76, 40, 22);
  Poe(NovoRotulo(u("Telefone"), gbResponsavel_, deTelefone_), 62, 60, 90, 16);
  Poe(deTelefone_, 62, 76, 90, 22);
  Poe(NovoRotulo(u("Ramal"), gbResponsavel_, deRamal_), 162, 60, 70, 16);
  Poe(deRamal_, 162, 76, 70, 22);
  Poe(NovoRotulo(u("Fax"), gbResponsavel_, deFax_), 242, 60, 90, 16);
  Poe(deFax_, 242, 76, 90, 22);
  Poe(NovoRotulo(u("E-mail"), gbResponsavel_, deEmail_), 342, 60, 286, 16);
  Poe(deEmail_, 342, 76, 286, 22);

  dblcResponsavel_->OnChange = [this] { DblcResponsavelChange(); };
  dblcResponsavel_->OnDropDown = [this] { DblcResponsavelDropDown(); };
  // The list and the typed box arrive by different paths: picking a row runs
  // DblcResponsavelCloseUp, leaving the box runs DblcResponsavelExit. A change in how a person is
  // taken over usually concerns both.
  dblcResponsavel_->OnCloseUp = [this](bool escolheu) { DblcResponsavelCloseUp(escolheu); };
  dblcResponsavel_->OnPressEnter = [this] { deNomeResp_->setFocus(Qt::TabFocusReason); };
  platform::forms::setExitHandler(dblcResponsavel_, [this] { return DblcResponsavelExit(); });
  for (TVeskEdit* e : {deNomeResp_, deDDD_, deTelefone_, deRamal_, deFax_, deEmail_}) {
    e->DefineAutoAvanco(true);
    // The person's fields need the person's CPF first.
    e->OnEnter = [this](QObject*) {
      if (dblcResponsavel_->Texto().trimmed().isEmpty()) dblcResponsavel_->setFocus(Qt::OtherFocusReason);
    };
  }
  LigaParadasAChave(dblcResponsavel_->Edit(), {deNomeResp_, deDDD_, deTelefone_, deRamal_, deFax_, deEmail_});
  deNomeResp_->OnExit = [this](QObject*) { DeNomeRespExit(); };
  // The last field leads back to the first. This box is not among those with the event filter, so
  // Enter is dealt with here and not in TeclaEnter.
  deEmail_->OnPressEnter = [this](QObject*) { deNome_->setFocus(Qt::TabFocusReason); };
}

// --- arrangement ---------------------------------------------------------------------------------

void TFrInformacoesVesk::OrganizaPaineis() {
  // Places the groups for the declarant and year at hand, so it needs vesk_ and must run again
  // when another declaration is opened. Heights and tops are in units of 96 pixels per inch until
  // Poe scales them.
  if (!vesk_) return;
  const bool pf = PessoaFisica();
  // Years are compared as text here and in the rest of the page. With four digits on both sides
  // the order of the text is the order of the years.
  const std::string& ano = Ano();
  // Hidden first; only the branch for companies from 2004 on shows it again.
  pnAdvogado_->hide();
  int topoIdentificacao, alturaIdentificacao, topoLinha, topoResponsavel;
  if (!pf && ano >= "1999") {
    pnEhFundo_->show();
    pnEhFundo_->setEnabled(true);
    lbTipoDeclar_->show();
    cbTipoDeclarante_->show();
    topoIdentificacao = 8;
    alturaIdentificacao = 155;
    topoLinha = 165;
    topoResponsavel = 200;
  } else {
    pnEhFundo_->hide();
    pnEhFundo_->setEnabled(false);
    lbTipoDeclar_->hide();
    cbTipoDeclarante_->hide();
    topoIdentificacao = 16;
    alturaIdentificacao = 85;
    topoLinha = 134;
    topoResponsavel = 220;
  }
  Poe(pnEhFundo_, 4, 104, 632, 42);
  Poe(pnAdvogado_, 4, 150, 632, 44);
  const int alturaResponsavel = 104;
  if (pf) {
    // The row fills the space down to the responsible's group less a gap of 6: for an individual
    // 220 - 134 - 6 = 80.
    const int alturaLinha = topoResponsavel - topoLinha - 6;
    gbResponsavelCnpj_->hide();
    Poe(gbRetificadora_, 8, topoLinha, 200, alturaLinha);
    // Left edge 8 + 200 + 12 = 220 and width 640 - 212 = 428, so the right edge falls on 648,
    // level with the full-width groups.
    Poe(gbSitEspecial_, 8 + 200 + 12, topoLinha, kLargura - 200 - 12, alturaLinha);
    gbSitEspecial_->setTitle(u("Esta declaração é de situação especial?"));
    rbSimEncerramento_->setToolTip(u("Assinale \"sim\" quando estiver enquadrado nos casos decorrentes de saída "
                                     "definitiva do país ou encerramento de espólio"));
    rbNaoEncerramento_->setToolTip(u("Assinale \"não\" quando não estiver enquadrado nos casos decorrentes de saída "
                                     "definitiva do país ou encerramento de espólio"));
    pnTipoEvento_->show();
    Poe(pnTipoEvento_, 130, 20, 178, 42);
    Poe(lbDataEvento_, 318, 20, 100, 16);
    Poe(edDataEvento_, 318, 36, 100, 22);
  } else {
    if (ano < "2004") {
      topoLinha = 180;
      topoResponsavel = 256;
    } else {
      pnAdvogado_->show();
      // Makes room for the second question, whose panel ends at 150 + 44 = 194 inside the group.
      // The row and the responsible's group move down with it.
      alturaIdentificacao = 197;
      topoLinha = 209;
      topoResponsavel = 275;
    }
    // From 2004 on this gives 275 - 209 - 6 = 60, and before that 256 - 180 - 6 = 70.
    const int alturaLinha = topoResponsavel - topoLinha - 6;
    pnTipoEvento_->hide();
    gbResponsavelCnpj_->show();
    Poe(gbResponsavelCnpj_, 8, topoLinha, 176, alturaLinha);
    Poe(gbRetificadora_, 8 + 176 + 12, topoLinha, 196, alturaLinha);
    // Comes to 404, which leaves 648 - 404 = 244 for the last group. Widening either of the first
    // two groups takes that much from it.
    const int esquerda = 8 + 176 + 12 + 196 + 12;
    Poe(gbSitEspecial_, esquerda, topoLinha, 8 + kLargura - esquerda, alturaLinha);
    gbSitEspecial_->setTitle(u("Esta declaração é de extinção?"));
    rbSimEncerramento_->setToolTip(u("Assinale \"sim\" quando a empresa estiver enquadrada nos casos de extinção"));
    rbNaoEncerramento_->setToolTip(u("Assinale \"não\" quando a empresa não estiver enquadrada nos casos de extinção"));
    Poe(lbDataEvento_, 132, 18, 100, 16);
    Poe(edDataEvento_, 132, 33, 104, 22);
  }
  Poe(gbIdentificacao_, 8, topoIdentificacao, kLargura, alturaIdentificacao);
  Poe(gbResponsavel_, 8, topoResponsavel, kLargura, alturaResponsavel);
  // The size the scroll area works with: 656 wide, and for a company from 2004 on 275 + 104 + 6 =
  // 385 high. A group added below has to be counted here or it cannot be scrolled to.
  painel_->resize(Escalado(8 + kLargura + 8, this), Escalado(topoResponsavel + alturaResponsavel + 6, this));
}

// --- opening and closing ---------------------------------------------------------------------------

void TFrInformacoesVesk::Inicializa(TVesk& vesk, TColecaoVesk* catalogo, int, bool) {
  // Cleared before anything else so that handlers run by the filling stay silent. The order below
  // matters too: vesk_ is set before the steps that follow it, and the natures are listed before
  // CarregaControles, which looks the stored one up by its text.
  carregado_ = false;
  vesk_ = &vesk;
  catalogo_ = catalogo;
  AbreResponsaveis();
  OrganizaPaineis();
  painel_->show();
  AssociaDeclarante();
  AssociaResponsavel();
  PreencheNaturezas(cbTipoDeclarante_, vesk);
  CarregaControles();
  inicializado_ = true;
}

void TFrInformacoesVesk::CarregaControles() {
  // Fills the controls from the declaration, which must already be set. The steps run with
  // carregado_ false and it is raised only at the end; raised sooner, opening a declaration would
  // show the messages meant for a user's own change.
  TVesk& v = *vesk_;
  const std::string& ano = Ano();
  // 1. The annex questions (their handlers run, silently).
  (v.AdministradorFundos ? rbNatSim_ : rbNatNao_)->setChecked(true);
  lbAdvogado_->setText(
      u("O declarante é instituição financeira que na condição de depositária de crédito efetuou\n") +
      (ano < "2005" ? u("pagamentos de rendimentos decorrentes de decisão da justiça do trabalho?")
                    : u("pagamentos de rendimentos decorrentes de decisão da justiça do trabalho/federal?")));
  (v.DepositarioJudicial ? rbAdvSim_ : rbAdvNao_)->setChecked(true);

  // 2. The event date, within the calendar year.
  const std::string data = v.ObtemDataEvento();
  // The old range is lifted so that the stored date can be put in as it is; the range of the new
  // year follows afterwards.
  edDataEvento_->Limpa();
  edDataEvento_->DefineFaixa({}, {});
  if (!platform::trim(data).empty() && data != kDataZero && data != "30.12.1899") {
    const QDate d = TVesk::LeDataEvento(data);
    if (d.isValid()) {
      edDataEvento_->DefineData(d);
      // Written back so that the declaration holds the date in the single form dd/MM/yyyy, however
      // it was spelled.
      v.DefineDataEvento(d.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    }
  }
  const int a = QString::fromStdString(ano).toInt();
  edDataEvento_->DefineFaixa(QDate(a, 1, 1), QDate(a, 12, 31));
  // In a declaration of 2007 the range runs from 01/01/2007 to 31/12/2007, so a stored 15/03/2006
  // leaves the box empty. The declaration's own date is not touched at this point.
  if (!edDataEvento_->Vazio() && !edDataEvento_->DentroDaFaixa(edDataEvento_->Data())) edDataEvento_->Limpa();

  // 3. Nature, event kind, the responsible's CPF, the identity's wording.
  // The annex questions are open to the natures that may have annexes, and
  // to a declaration that has them on (to turn them off).
  SelecionaNatureza();
  // A declaration without a nature is treated as code 8, which is not among the natures that open
  // the questions.
  const int natureza = v.ObtemNatureza() ? v.ObtemNatureza()->Codigo() : 8;
  HabilitaQuestoes(natureza == 0 || natureza == 3 || natureza == 4 || (natureza == 7 && ano > "2006") ||
                   v.AdministradorFundos || v.DepositarioJudicial);
  // A stored value outside 0 to 2 shows the blank item, as the list has no others.
  cbTipoEvento_->setCurrentIndex(v.TipoEvento >= 0 && v.TipoEvento <= 2 ? v.TipoEvento : 0);
  const bool pf = PessoaFisica();
  lbCpfCgc_->setText(pf ? u("CPF") : u("CNPJ"));
  lbNomeRazaoS_->setText(pf ? u("Nome") : u("Nome empresarial"));

  // 4. Rectifying.
  (v.ObtemTipoDeclaracao() == "R" ? rbSimRetificadora_ : rbNaoRetificadora_)->setChecked(true);

  // 5. The special situation: always in the year after the last ordinary one.
  const std::string anoEspecial = std::to_string(std::stoi(v.ObtemAnoOrdinario()) + 1);
  // EncerramentoClick does nothing while loading, so the event fields are set here. In the year
  // after the last ordinary one the answer is Sim and Não is disabled, leaving the user no way to
  // undo it.
  if (!v.ObtemSituacaoEspecial() && ano != anoEspecial) {
    rbNaoEncerramento_->setChecked(true);
    rbNaoEncerramento_->setEnabled(true);
    v.AtribuiSituacaoEspecial(0);
    MostraEvento(false);
    cbTipoEvento_->setCurrentIndex(-1);
    edDataEvento_->Limpa();
  } else {
    rbSimEncerramento_->setChecked(true);
    MostraEvento(true);
    rbNaoEncerramento_->setEnabled(ano != anoEspecial);
  }
  // 6. No event before 2004.
  if (ano < "2004") MostraEvento(false);

  // 7. Loaded: the annex pages follow the flags.
  carregado_ = true;
  // Called outright because setChecked sends no signal when the button was already checked, in
  // which case the handlers of step 1 have not run for this declaration.
  editor_->HabilitaFundos(v.AdministradorFundos != 0);
  editor_->HabilitaJudicial(v.DepositarioJudicial != 0);
}

void TFrInformacoesVesk::Finaliza() {
  // The declaration goes first: emptying and hiding the fields moves the
  // focus out of them, and their exit handlers must find nothing to check
  // or save (an emptied name would otherwise unlink the responsible person).
  vesk_ = nullptr;
  catalogo_ = nullptr;
  carregado_ = false;
  // The boxes hold pointers into the declaration and must let go of them before its owner disposes
  // of it.
  for (TVeskEdit* e : {deCpfCnpj_, deNome_, deRespNoCnpj_, deNomeResp_, deDDD_, deTelefone_, deRamal_, deFax_,
                       deEmail_})
    e->AssociaDado(nullptr);
  painel_->hide();
  // Dropped ahead of the commit and of the transaction it was built on.
  ibQryReponsaveis_.reset();
  if (ibTransResponsaveis_) {
    try {
      // What ran in this transaction is the reading of the list, so a commit that fails has
      // nothing of the page's to lose and is passed over.
      if (ibTransResponsaveis_->active()) ibTransResponsaveis_->commit();
    } catch (const fb::Error&) {
    }
  }
  ibTransResponsaveis_.reset();
  dblcResponsavel_->DefineLinhas({});
  dblcResponsavel_->DefineTexto({});
  inicializado_ = false;
}

// The boxes are tied to objects inside the declaration, not to copies, so the declaration has to
// outlive the tie. Finaliza ends it.
void TFrInformacoesVesk::AssociaDeclarante() {
  deCpfCnpj_->AssociaDado(&vesk_->ObtemContribuinte());
  deNome_->AssociaDado(&vesk_->ObtemContribuinte().Nome);
  deRespNoCnpj_->AssociaDado(&vesk_->ObtemResponsavelCnpj());
}

// Shows the responsible person as stored and ties the fields to that person. It is called again
// after each change or refusal, which is also how a rejected CPF gives way to the stored one.
void TFrInformacoesVesk::AssociaResponsavel() {
  if (!vesk_) return;
  dblcResponsavel_->DefineBotaoPorLista(true);
  // A declarant without a number leaves the person's fields untied.
  if (vesk_->ObtemContribuinte().ObtemNi().empty()) return;
  TResponsavel& r = vesk_->ObtemResponsavel();
  dblcResponsavel_->DefineTexto(platform::cp1252ToQString(r.ObtemNiFormatado()));
  r.Email.DefinePermiteVazio(true);
  deNomeResp_->AssociaDado(&r.Nome);
  // The page has one area code, tied to the telephone. The fax has its own in the data, which
  // CopiaLinhaResponsavel fills but no box shows.
  deDDD_->AssociaDado(&r.Fone.DDD);
  deTelefone_->AssociaDado(&r.Fone.Numero);
  deRamal_->AssociaDado(&r.Fone.Ramal);
  deFax_->AssociaDado(&r.Fax.Numero);
  deEmail_->AssociaDado(&r.Email);
}

// A name of blanks alone counts as empty, and so does having no declaration.
bool TFrInformacoesVesk::NomePreenchido() const {
  return vesk_ && !platform::trim(vesk_->ObtemContribuinte().Nome.ObtemTexto()).empty();
}

bool TFrInformacoesVesk::PodeSair() {
  // Takes in the CPF and the date still being typed, then saves, then answers whether the name is
  // filled. The save comes before the test of the name, so a false answer does not mean that
  // nothing was stored.
  if (!vesk_ || !catalogo_) return false;
  if (!ResponsavelDigitadoAceito()) return false;
  // A date typed and not left (the end came meanwhile) counts as left.
  if (!DataEventoDigitadaAceita()) return false;
  try {
    catalogo_->Grava(*vesk_);
  } catch (...) {
    // The catalogue has said what went wrong.
  }
  return NomePreenchido();
}

// --- shared steps -------------------------------------------------------------------------------------

bool TFrInformacoesVesk::PessoaFisica() const {
  return vesk_ && vesk_->ObtemContribuinte().TipoNi() == TiposNi::Cpf;
}

// Follows vesk_ without a test, so callers make sure there is a declaration first.
const std::string& TFrInformacoesVesk::Ano() const { return vesk_->ObtemAnoCalendario(); }

// Decides how a switched-off question treats existing annexes: deletion after a warning for these
// codes, a plain confirmation for the others. Code 7 is not listed, even in the years when it may
// answer the questions.
bool TFrInformacoesVesk::NaturezaComAnexos() const {
  const TNatureza* n = vesk_->ObtemNatureza();
  const int c = n ? n->Codigo() : 8;
  return c == 0 || c == 3 || c == 4;
}

int TFrInformacoesVesk::Mensagem(std::uint16_t numero, std::uint8_t tipo, std::uint16_t botoes,
                                 std::int32_t contexto, const std::string& argumentos) {
  // Here the context goes before the buttons, the reverse of this method's own parameters. The
  // result is the button chosen, which callers compare with Resposta.
  return TErro::MostraMensagem(TErro::FormataMensagem(numero, argumentos), tipo, contexto, botoes);
}

// Shows the catalogue's TErro to the user and returns normally, so callers cannot tell that a save
// failed. Exceptions of other types pass through to them.
void TFrInformacoesVesk::Grava() {
  if (!vesk_ || !catalogo_) return;
  try {
    catalogo_->Grava(*vesk_);
  } catch (const TErro& e) {
    e.Mostra();
  }
}

// The totals are loaded after the save, so that they follow what was just stored.
void TFrInformacoesVesk::GravaETotais() {
  Grava();
  if (vesk_) vesk_->CarregaTotais();
}

// Type 0 belongs to the fund question and type 1 to the court deposit question. Needs a
// declaration.
int TFrInformacoesVesk::QuantidadeAnexos(std::int16_t tipo) { return ObtemAnexos(*vesk_).QuantidadePorTipo(tipo); }

void TFrInformacoesVesk::SelecionaNatureza() {
  if (!vesk_) return;
  const TNatureza* n = vesk_->ObtemNatureza();
  // Found by its description, as the list holds only texts. No nature, or one that is not listed,
  // gives -1 and an empty box, and FrameEnter then does nothing.
  const int i = n && !n->Descricao().empty() ? cbTipoDeclarante_->findText(platform::cp1252ToQString(n->Descricao()))
                                             : -1;
  cbTipoDeclarante_->setCurrentIndex(i);
}

void TFrInformacoesVesk::HabilitaQuestoes(bool habilita) {
  for (QRadioButton* r : {rbNatSim_, rbNatNao_, rbAdvSim_, rbAdvNao_}) r->setEnabled(habilita);
}

// Enables or disables the event fields; their visibility is the business of OrganizaPaineis.
void TFrInformacoesVesk::MostraEvento(bool habilita) {
  cbTipoEvento_->setEnabled(habilita);
  edDataEvento_->setEnabled(habilita);
}

// --- nature and annex questions -------------------------------------------------------------------------

void TFrInformacoesVesk::CbTipoDeclaranteChange(int indice) {
  if (!vesk_ || indice < 0) return;
  TNatureza* natureza = nullptr;
  const QString texto = cbTipoDeclarante_->itemText(indice);
  // The list knows only descriptions, so the chosen text is matched with the permitted natures. If
  // two shared a description, the last would be taken.
  for (TNatureza* n : vesk_->ObtemNaturezas().Permitidas())
    if (platform::cp1252ToQString(n->Descricao()) == texto) natureza = n;
  // Choosing the current nature again ends here, without messages or changes.
  if (!natureza || natureza == vesk_->ObtemNatureza()) return;
  const int codigo = natureza->Codigo();
  try {
    if (codigo == 7 && carregado_)
      Mensagem(280, TipoDialogo::Informacao, Botao::Ok | Botao::Ajuda, kContexto);
    if (codigo == 0 || codigo == 3 || codigo == 4 || (codigo == 7 && Ano() > "2006")) {
      // Natures that may have annexes are assigned at once. Annexes already present then turn the
      // matching answer to Sim, whose handler announces it and saves.
      vesk_->AtribuiNatureza(natureza);
      HabilitaQuestoes(true);
      if (QuantidadeAnexos(0) > 0) rbNatSim_->setChecked(true);
      if (QuantidadeAnexos(1) > 0) rbAdvSim_->setChecked(true);
    } else {
      // These calls run RBAdmFCClick and RbAdvClick before they return. With annexes present those
      // may ask the user and go back to Sim, so the answers are read again below, and the nature
      // changes only if both are still Não.
      rbNatNao_->setChecked(true);
      rbAdvNao_->setChecked(true);
      if (rbNatNao_->isChecked() && rbAdvNao_->isChecked()) {
        vesk_->AtribuiNatureza(natureza);
        HabilitaQuestoes(false);
      } else {
        SelecionaNatureza();  // the user kept an annex
      }
    }
  } catch (...) {
    // The assignment was refused, so the list goes back to the nature still stored before the
    // error is shown.
    SelecionaNatureza();
    ErroGeral();
    return;
  }
  // The income-proof page and its menu entries.
  const bool semComprovante = codigo == 7 && Ano() < "2008" && !rbNatSim_->isEnabled();
  if (MostraComprovante) MostraComprovante(!semComprovante && editor_->ComprovanteLigado());
}

void TFrInformacoesVesk::RBAdmFCClick(bool sim) {
  if (!vesk_) return;
  if (sim) {
    // The flag is set before any question, and put back further down if the user decides to keep
    // the annexes. During loading, setting the flag and enabling the page is all this method does.
    vesk_->DefineAdministradorFundos(1);
    if (carregado_) {
      if (QuantidadeAnexos(0) > 0) {
        Mensagem(69, TipoDialogo::Informacao, Botao::Ok);
        GravaETotais();
      } else {
        Mensagem(68, TipoDialogo::Informacao, Botao::Ok);
      }
    }
  } else {
    vesk_->DefineAdministradorFundos(0);
    // Switching off with annexes present needs consent. A nature that may have annexes gets the
    // destructive question, and a yes deletes those of type 0. For other natures a plain
    // confirmation is enough, and no annexes are deleted here.
    if (carregado_ && QuantidadeAnexos(0) > 0) {
      bool mantem = false;
      if (NaturezaComAnexos()) {
        if (PerguntaDestrutiva(TErro::FormataMensagem(260, "")) == Resposta::Sim) {
          TColecaoAnexo& anexos = ObtemAnexos(*vesk_);
          anexos.ExcluiTipo(0);
          anexos.AbreTodas();
          GravaETotais();
        } else {
          mantem = true;
        }
      } else if (Mensagem(43, TipoDialogo::Confirmacao, Botao::Sim | Botao::Nao) == Resposta::Sim) {
        GravaETotais();
      } else {
        mantem = true;
      }
      if (mantem) {
        // Lowered while Sim is checked again, so that the nested run of this handler neither
        // announces the annexes nor saves. It must be raised again afterwards, or the page would
        // go on behaving as if it were loading.
        carregado_ = false;
        rbNatSim_->setChecked(true);
        vesk_->DefineAdministradorFundos(1);
        carregado_ = true;
        rbNatSim_->setFocus(Qt::OtherFocusReason);
      }
    }
  }
  // Both conditions are needed: a declaration from before 1999 does not get the funds page even
  // with its flag on.
  editor_->HabilitaFundos(vesk_->AdministradorFundos != 0 && Ano() >= "1999");
}

void TFrInformacoesVesk::RbAdvClick(bool sim) {
  if (!vesk_) return;
  const std::string& ano = Ano();
  if (sim) {
    // Follows the same course as RBAdmFCClick for annexes of type 1, and a change to one usually
    // belongs in the other. What differs is the wording, which depends on the year.
    vesk_->DefineDepositarioJudicial(1);
    if (carregado_) {
      if (QuantidadeAnexos(1) > 0) {
        // Three wordings: 2006 onwards takes 325, 2005 takes 245 and earlier years take 246.
        Mensagem(ano > "2005" ? 325 : ano == "2005" ? 245 : 246, TipoDialogo::Informacao, Botao::Ok);
        GravaETotais();
      } else {
        Mensagem(ano >= "2005" ? 247 : 248, TipoDialogo::Informacao, Botao::Ok);
      }
    }
  } else {
    vesk_->DefineDepositarioJudicial(0);
    if (carregado_ && QuantidadeAnexos(1) > 0) {
      bool mantem = false;
      if (NaturezaComAnexos()) {
        if (PerguntaDestrutiva(TErro::FormataMensagem(ano >= "2005" ? 261 : 262, "")) == Resposta::Sim) {
          TColecaoAnexo& anexos = ObtemAnexos(*vesk_);
          anexos.ExcluiTipo(1);
          anexos.AbreTodas();
          GravaETotais();
        } else {
          mantem = true;
        }
      } else if (Mensagem(ano > "2005" ? 329 : ano == "2005" ? 249 : 250, TipoDialogo::Confirmacao,
                          Botao::Sim | Botao::Nao) == Resposta::Sim) {
        GravaETotais();
      } else {
        mantem = true;
      }
      if (mantem) {
        // Silences the nested run caused by checking Sim again, as in RBAdmFCClick.
        carregado_ = false;
        rbAdvSim_->setChecked(true);
        vesk_->DefineDepositarioJudicial(1);
        carregado_ = true;
        rbAdvSim_->setFocus(Qt::OtherFocusReason);
      }
    }
  }
  // The question may have brought Sim back, so the flag is finally taken from the button as it now
  // stands.
  vesk_->DefineDepositarioJudicial(rbAdvSim_->isChecked() ? 1 : 0);
  editor_->HabilitaJudicial(vesk_->DepositarioJudicial != 0 && Ano() >= "2004");
}

// --- rectifying and special situation --------------------------------------------------------------------

void TFrInformacoesVesk::RetificadoraClick(bool sim) {
  if (!vesk_) return;
  try {
    vesk_->AtribuiTipoDeclaracao(sim ? "R" : "O");
  } catch (...) {
    ErroGeral();
  }
  if (sim && carregado_) {
    // The notice depends on year and person: before 1999 it is 55, with the year in its text;
    // later it is 54 for an individual and 53 for a company.
    if (Ano() < "1999")
      Mensagem(55, TipoDialogo::Aviso, Botao::Ok, 0, Ano());
    else
      Mensagem(PessoaFisica() ? 54 : 53, TipoDialogo::Aviso, Botao::Ok);
  }
  // Worked out again even when the assignment above failed, so that the version matches whatever
  // type the declaration now has.
  vesk_->CalculaVersaoLeiaute();
}

void TFrInformacoesVesk::EncerramentoClick(bool sim) {
  if (!vesk_) return;
  // A set tag_ marks a change made by the code when it puts the former answer back. It is cleared
  // here, so it covers just one change.
  if (tag_ || !carregado_) {
    tag_ = 0;
    return;
  }
  if (Ano() != "2007") {
    if (sim && Ano() >= "2004") edDataEvento_->setEnabled(true);
    AplicaEncerramento(sim);
    return;
  }
  // In 2007 the rule set follows the special situation: the change reopens
  // the declaration, once the user agreed.
  const int r = TErro::MostraMensagemLegendas(TErro::FormataMensagem(347, {}), TipoDialogo::Aviso,
                                              {"Confirmar", "Cancelar"}, Botao::Ok | Botao::Cancelar);
  // "Confirmar" is the caption given to the Ok button, so consent arrives as Ok. PodeSair then
  // saves, and the declaration is reopened only if it answers true.
  if (r == Resposta::Ok) {
    AplicaEncerramento(sim);
    if (PodeSair() && Reabre) Reabre();  // the page is set up afresh: nothing may follow
    return;
  }
  // Must be set before the former button is checked. Otherwise that change would run
  // EncerramentoClick in full and put the same question to a user who has just cancelled.
  tag_ = 1;
  QRadioButton* anterior = sim ? rbNaoEncerramento_ : rbSimEncerramento_;
  anterior->setFocus(Qt::OtherFocusReason);
  anterior->setChecked(true);
  tag_ = 0;  // already used when the button's handler ran
  rbSimEncerramento_->update();
  rbNaoEncerramento_->update();
}

void TFrInformacoesVesk::AplicaEncerramento(bool sim) {
  const std::string& ano = Ano();
  // Three outcomes. Sim opens the event fields, or empties them before 2004. Não in the year after
  // the last ordinary one, say 2007 after 2006, is turned back to Sim with a message. Não in
  // another year ends the special situation and clears the event.
  try {
    if (sim) {
      vesk_->AtribuiSituacaoEspecial(1);
      cbTipoEvento_->setEnabled(true);
      if (ano < "2004") {
        MostraEvento(false);
        // Emptying the boxes does not alter the declaration, so the stored date is blanked
        // separately.
        cbTipoEvento_->setCurrentIndex(-1);
        edDataEvento_->Limpa();
        vesk_->DefineDataEvento(kSemData);
      } else {
        edDataEvento_->setEnabled(true);
      }
    } else if (ano == std::to_string(std::stoi(vesk_->ObtemAnoOrdinario()) + 1)) {
      // A declaration of that year is always special.
      MostraEvento(false);
      cbTipoEvento_->setCurrentIndex(-1);
      edDataEvento_->Limpa();
      vesk_->DefineDataEvento(kSemData);
      if (carregado_) Mensagem(PessoaFisica() ? 64 : 63, TipoDialogo::Informacao, Botao::Ok);
      rbSimEncerramento_->setChecked(true);
      rbSimEncerramento_->setFocus(Qt::OtherFocusReason);
      vesk_->AtribuiSituacaoEspecial(1);
    } else {
      vesk_->AtribuiSituacaoEspecial(0);
      MostraEvento(false);
      cbTipoEvento_->setCurrentIndex(-1);
      edDataEvento_->Limpa();
      vesk_->DefineDataEvento(kSemData);
    }
  } catch (...) {
    ErroGeral();
  }
  vesk_->CalculaVersaoLeiaute();
}

// --- event kind and date ----------------------------------------------------------------------------------

void TFrInformacoesVesk::CbTipoEventoChange(int indice) {
  if (vesk_) vesk_->TipoEvento = static_cast<std::int16_t>(indice);
}

bool TFrInformacoesVesk::EdDataEventoExit() {
  // Checks and stores the date on leaving the box. True lets the focus go; an empty box is
  // accepted and stored as kDataZero.
  if (!vesk_) return true;
  if (edDataEvento_->Vazio()) {
    vesk_->DefineDataEvento(kDataZero);
    return true;
  }
  const QDate d = edDataEvento_->Data();
  // A date the box cannot hold keeps the box; nothing is stored.
  const std::uint16_t erro = !d.isValid() ? 235 : !edDataEvento_->DentroDaFaixa(d) ? 244 : 0;
  // 235 is for a date that does not exist and 244 for one outside the year, such as 05/01/2008 in
  // a declaration of 2007. The text is left selected so that typing replaces it.
  if (erro) {
    TErro::Create(erro).Mostra();
    edDataEvento_->Edit()->selectAll();
    return false;
  }
  vesk_->DefineDataEvento(d.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
  return true;
}

void TFrInformacoesVesk::EdDataEventoCloseUp(bool escolheu) {
  // Closing the calendar without a choice leaves the stored date alone.
  if (!vesk_ || !escolheu) return;
  const QDate d = edDataEvento_->Data();
  vesk_->DefineDataEvento(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")).toStdString() : kDataZero);
}

// A one-digit day or month typed with another year: the day and month are
// taken in the calendar year ("0" for the day meaning the 1st).
void TFrInformacoesVesk::EdDataEventoKeyUp() {
  if (!vesk_) return;
  const QString texto = edDataEvento_->Texto();
  const QString ano = QString::fromStdString(Ano());
  // Nine characters with a slash in the fifth place fit both "5/03/2006" and "15/3/2006". In a
  // declaration of 2007 the first becomes 05/03/2007. A complete date has ten characters and is
  // left as typed, as is one already in the right year.
  if (texto.size() != 9 || texto[4] != '/' || texto.right(4) == ano) return;
  const QStringList partes = texto.split('/');
  if (partes.size() != 3) return;
  const QString dia = partes[0] == QLatin1String("0") ? QStringLiteral("01") : partes[0];
  const QDate d(ano.toInt(), partes[1].toInt(), dia.toInt());
  // A day and month that do not exist in the calendar year, such as 29 February in 2007, leave the
  // text as it was.
  if (d.isValid()) edDataEvento_->DefineData(d);
}

// --- the responsible person -------------------------------------------------------------------------------

void TFrInformacoesVesk::AbreResponsaveis() {
  // The old query goes before its transaction, as in the destructor. Without a control database
  // neither is made again, and the list ends up empty.
  ibQryReponsaveis_.reset();
  ibTransResponsaveis_.reset();
  if (fb::Database* controle = TColecao::ObtemBancoControle()) {
    // The list reads the latest committed rows without being held up by other users' pending
    // changes. With nowait a conflict fails at once and does not freeze the page.
    ibTransResponsaveis_ = std::make_unique<fb::Transaction>(
        controle, std::vector<std::string>{"read_committed", "rec_version", "nowait"});
    ibQryReponsaveis_ = std::make_unique<fb::Query>(ibTransResponsaveis_.get());
    ibQryReponsaveis_->setSql(std::vector<std::string>{"select * from RESPONSAVEIS", "order by nr_pf"});
    TColecao::AbreDataSet(*ibQryReponsaveis_);
  }
  PreencheResponsaveis();
}

void TFrInformacoesVesk::ReabreResponsaveis() {
  if (!ibQryReponsaveis_) return;
  // Closes the query, ends its transaction and reads the rows again, so that persons stored since
  // then can appear. A failed commit is passed over and the reading goes on.
  ibQryReponsaveis_->close();
  try {
    if (ibTransResponsaveis_->active()) ibTransResponsaveis_->commit();
  } catch (const fb::Error&) {
  }
  TColecao::AbreDataSet(*ibQryReponsaveis_);
  PreencheResponsaveis();
}

void TFrInformacoesVesk::PreencheResponsaveis() {
  std::vector<QStringList> linhas;
  if (ibQryReponsaveis_ && ibQryReponsaveis_->isOpen()) {
    fb::Query& q = *ibQryReponsaveis_;
    for (q.first(); !q.isEmpty() && !q.eof(); q.next()) {
      const std::string base = Texto(q.field("NR_PF"));
      // NR_PF has the CPF without its check digits, which are worked out here. A stored 123456789
      // gets 09 and is shown as 123.456.789-09.
      std::string cpf = base + TNi::CalculaDVCpf(base);
      TNi::FormataCpf(cpf);
      // The values are added in the order of the columns set in MontaResponsavel. Here and below,
      // a change on one side needs the same change on the other.
      QStringList l{platform::cp1252ToQString(cpf), platform::cp1252ToQString(Texto(q.field("NM_RESP"))),
                    platform::cp1252ToQString(base)};
      for (const char* campo : {"ED_DDD", "ED_TELEFONE", "ED_RAMAL", "ED_FAX", "ED_EMAIL"})
        l << platform::cp1252ToQString(Texto(q.field(campo)));
      linhas.push_back(std::move(l));
    }
  }
  // Called even with no rows, so that a missing or closed query empties the list and does not
  // leave old names in it.
  dblcResponsavel_->DefineLinhas(std::move(linhas));
}

// The row's values into the person, each through its strict setter; a value
// the setter refuses is said and left out.
void TFrInformacoesVesk::CopiaLinhaResponsavel(int linha) {
  TResponsavel& r = vesk_->ObtemResponsavel();
  const TModeloLinhas& m = dblcResponsavel_->Modelo();
  // Each value has its own try, so one that is refused does not stop those after it.
  auto poe = [&](TDadoBasico& dado, const char* campo) {
    try {
      dado.AtribuiTexto(platform::qstringToCp1252(m.Valor(linha, QString::fromLatin1(campo))));
    } catch (const TErro& e) {
      e.Mostra();
    }
  };
  poe(r.Nome, "NM_RESP");
  poe(r.Fone.DDD, "ED_DDD");
  poe(r.Fone.Numero, "ED_TELEFONE");
  poe(r.Fone.Ramal, "ED_RAMAL");
  // The table has a single area code, which serves both the telephone and the fax.
  poe(r.Fax.DDD, "ED_DDD");
  poe(r.Fax.Numero, "ED_FAX");
  // Allowed before the copy, or a person stored without an e-mail would bring up an error here.
  r.Email.DefinePermiteVazio(true);
  poe(r.Email, "ED_EMAIL");
}

void TFrInformacoesVesk::DblcResponsavelChange() {
  const QString t = dblcResponsavel_->Texto();
  // One unwanted character, pasted for example, empties the whole box. An empty text passes the
  // test, so the handler cannot go round in circles if clearing the box calls it again.
  if (!t.isEmpty() && !SomenteDigitosPontuacao(platform::qstringToCp1252(t))) dblcResponsavel_->DefineTexto({});
}

void TFrInformacoesVesk::DblcResponsavelDropDown() {
  // NR_PF lacks the check digits, so at most nine digits are looked for: "123.456.789-09" becomes
  // "123456789". A shorter text such as "123.4" becomes "1234" and sets the last argument to true.
  const QString chave = QString::fromStdString(TNi::RemoveMascara(platform::qstringToCp1252(dblcResponsavel_->Texto())))
                            .left(9);
  dblcResponsavel_->Localiza(QStringLiteral("NR_PF"), chave, chave.size() < 9);
}

void TFrInformacoesVesk::DblcResponsavelCloseUp(bool escolheu) {
  if (!vesk_ || !escolheu) return;
  // Saves what was typed for the present person before another one takes their place.
  Grava();
  // Row and CPF are read now, while the list still holds the row that was chosen;
  // ReabreResponsaveis fills it anew.
  const int linha = dblcResponsavel_->LinhaAtual();
  const QString cpf = dblcResponsavel_->ValorAtual(QStringLiteral("CPF"));
  dblcResponsavel_->DefineTexto(cpf);
  TResponsavel& r = vesk_->ObtemResponsavel();
  // Picking the person already stored copies nothing, so details edited on the page are not
  // overwritten by those in the list.
  if (cpf != platform::cp1252ToQString(r.ObtemNiFormatado())) {
    try {
      // The number goes first and the details after it, so that they are written to the new
      // person.
      r.AtribuiNi(platform::qstringToCp1252(cpf));
      CopiaLinhaResponsavel(linha);
    } catch (const TErro& e) {
      e.Mostra();
    }
    ReabreResponsaveis();
  }
  AssociaResponsavel();
}

bool TFrInformacoesVesk::DblcResponsavelExit() {
  // Takes a typed CPF into the declaration. An unchanged one is only shown again, an empty one
  // removes the person, a refused one gives way to the stored CPF, and a valid one brings the
  // known details or starts a new person. False holds the focus in the box.
  if (!vesk_) return true;
  TResponsavel& r = vesk_->ObtemResponsavel();
  const QString texto = dblcResponsavel_->Texto().trimmed();
  if (texto == platform::cp1252ToQString(r.ObtemNiFormatado())) {
    AssociaResponsavel();
    return true;
  }
  // The present person's details are saved before the CPF under them changes.
  Grava();
  const std::string numero = TNi::RemoveMascara(platform::qstringToCp1252(texto));
  if (numero.empty()) {
    // No CPF: no responsible person.
    r.Limpa();
    Grava();
    AssociaResponsavel();
    return true;
  }
  // A CPF the rules refuse changes nothing: the person stays as stored.
  if (const std::uint16_t n = r.Valida(numero)) {
    // Zero from Valida means accepted; anything else is the number of the message. It quotes the
    // CPF as typed, since AssociaResponsavel then puts the stored one back in the box.
    std::string mostrado = numero;
    TNi::FormataPorTamanho(mostrado);
    EContribuinteInvalido(TErro::Create(n, mostrado)).Mostra();
    AssociaResponsavel();
    dblcResponsavel_->SelecionaTudo();
    return false;
  }
  // Looked up by the first nine digits, as the list's key has no check digits. A negative result
  // means the person is not in the list.
  const int linha =
      dblcResponsavel_->Modelo().Localiza(QStringLiteral("NR_PF"), QString::fromStdString(numero).left(9), false);
  try {
    if (linha >= 0) {
      // Someone from the list: the stored details replace those on the page.
      r.AtribuiNi(numero);
      CopiaLinhaResponsavel(linha);
      Grava();
    } else {
      // Someone not met before: another person's data go with their CPF,
      // but what was typed for a person without one stays.
      if (!r.ObtemNi().empty()) r.Limpa();
      r.AtribuiNi(numero);
      // Saved before the list is read again, in that order, so that the new person can be in it.
      Grava();
      ReabreResponsaveis();
    }
  } catch (const EContribuinteInvalido& e) {
    // The assignment has its own checks besides Valida. A refusal here ends like the one above,
    // with the stored CPF back and the focus held.
    e.Mostra();
    AssociaResponsavel();
    dblcResponsavel_->SelecionaTudo();
    return false;
  }
  AssociaResponsavel();
  return true;
}

// A CPF typed into the responsible person's box that the box has not taken
// yet (it was not left) is taken now, as leaving it would take it: stored
// when valid, whatever the name; refused with its message otherwise, the
// box then showing the stored CPF again with the focus. Without anyone to
// answer (the program ending from outside) a refused one is left out: the
// next save finds nothing pending.
bool TFrInformacoesVesk::ResponsavelDigitadoAceito() {
  const std::string digitado = TNi::RemoveMascara(platform::qstringToCp1252(dblcResponsavel_->Texto().trimmed()));
  // Compared without punctuation, so the mask alone does not make the CPF count as changed.
  if (digitado == vesk_->ObtemResponsavel().ObtemNi()) return true;
  if (DblcResponsavelExit()) return true;
  if (dblcResponsavel_->isVisible() && !dblcResponsavel_->Edit()->hasFocus())
    dblcResponsavel_->Edit()->setFocus(Qt::OtherFocusReason);
  return false;
}

bool TFrInformacoesVesk::DataEventoDigitadaAceita() {
  // Hidden with the page's windows when the display went: asked of the page.
  if (!edDataEvento_->isEnabled() || !edDataEvento_->isVisibleTo(this)) return true;
  const QDate guardada = TVesk::LeDataEvento(vesk_->ObtemDataEvento());
  const QDate digitada = edDataEvento_->Data();
  // Dates are compared, not texts. An empty box matches a stored text that is no date; otherwise
  // both must be the same valid day. Only a difference goes through the full check of
  // EdDataEventoExit.
  const bool igual = edDataEvento_->Vazio() ? !guardada.isValid() : digitada.isValid() && digitada == guardada;
  return igual || EdDataEventoExit();
}

void TFrInformacoesVesk::DeNomeRespExit() {
  // Asks for a name only when a CPF is stored, and saves in either case through GbExit.
  if (!vesk_) return;
  TResponsavel& r = vesk_->ObtemResponsavel();
  if (deNomeResp_->text().trimmed().isEmpty() && !r.ObtemNi().empty()) {
    // The name is asked for; the CPF typed stays. Going back to the CPF is
    // free (it may be the CPF that is wrong).
    QWidget* destino = QApplication::focusWidget();
    Mensagem(402, TipoDialogo::Erro, Botao::Ok);
    // The destination was noted before the message, because a dialog moves the focus. A user on
    // the way to the CPF box is not pulled back.
    if (destino != dblcResponsavel_->Edit() && deNomeResp_->isVisible())
      deNomeResp_->setFocus(Qt::OtherFocusReason);
  }
  GbExit();
}

void TFrInformacoesVesk::DeNomeExit() {
  if (!vesk_) return;
  // The main window's title carries the declarant's name, so it is brought up to date before the
  // name is judged.
  AtualizaTituloPrincipal(vesk_->ObtemContribuinte().Nome.ObtemTexto());
  if (!NomePreenchido()) {
    deNome_->setFocus(Qt::OtherFocusReason);
    // ErroGeral passes on the exception being handled, and there is one only inside a catch.
    // Throwing and catching on the spot gives it something to report.
    try {
      throw EContribuinteInvalido(TErro::Create(94));
    } catch (...) {
      ErroGeral();
    }
  }
}

// --- leaving and entering --------------------------------------------------------------------------------

void TFrInformacoesVesk::GbExit() {
  // Needs an open list as well as a declaration; without a control database leaving a group saves
  // nothing, and the save waits for PodeSair.
  if (!ibQryReponsaveis_ || !ibQryReponsaveis_->isOpen() || !vesk_ || !catalogo_) return;
  Grava();
  ReabreResponsaveis();
  // The fields are tied and shown again after the save, so that they display what the declaration
  // now holds.
  AssociaResponsavel();
}

void TFrInformacoesVesk::FrameExit() {
  if (!vesk_) return;
  // Worked out before PodeSair, so that the save includes the current layout version.
  vesk_->CalculaVersaoLeiaute();
  PodeSair();
}

void TFrInformacoesVesk::FrameEnter() {
  // Brings the questions into line with the nature when the page is entered, since annexes may
  // have been added on other pages meanwhile. With no nature selected there is nothing to do.
  if (!vesk_ || cbTipoDeclarante_->currentIndex() < 0) return;
  TNatureza* n = vesk_->ObtemNatureza();
  const int codigo = n ? n->Codigo() : 8;
  if (codigo == 0 || codigo == 3 || codigo == 4) {
    try {
      // Assigns the nature the declaration already has, which puts it through the setter again. If
      // that throws, the questions stay as they were.
      vesk_->AtribuiNatureza(n);
    } catch (...) {
      ErroGeral();
      return;
    }
    HabilitaQuestoes(true);
    if (QuantidadeAnexos(0) > 0) rbNatSim_->setChecked(true);
    if (QuantidadeAnexos(1) > 0) rbAdvSim_->setChecked(true);
  } else if (codigo == 7) {
    // For code 7 the layout version decides: 6 opens the questions, 5 or a year before 2007 closes
    // them. In other cases they keep the state they had.
    if (vesk_->ObtemVersaoLeiaute() == 6)
      HabilitaQuestoes(true);
    else if (vesk_->ObtemVersaoLeiaute() == 5 || Ano() < "2007")
      HabilitaQuestoes(false);
  }
}

void TFrInformacoesVesk::FocaInicial() {
  // Gives the name the first focus, unless the user or an earlier step has already placed it in
  // one of the boxes listed.
  QWidget* foco = QApplication::focusWidget();
  for (QWidget* w : {static_cast<QWidget*>(cbTipoDeclarante_), static_cast<QWidget*>(deCpfCnpj_),
                     static_cast<QWidget*>(deDDD_), static_cast<QWidget*>(deTelefone_),
                     static_cast<QWidget*>(deRamal_), static_cast<QWidget*>(deFax_),
                     static_cast<QWidget*>(deEmail_), static_cast<QWidget*>(deNomeResp_),
                     static_cast<QWidget*>(dblcResponsavel_->Edit())})
    if (foco == w) return;
  if (deNome_->isVisible() && deNome_->isEnabled()) deNome_->setFocus(Qt::OtherFocusReason);
}

bool TFrInformacoesVesk::FocaCampo(int campo) {
  // Translates a field number from the caller into a control. These numbers are shared with the
  // callers, so they must not be renumbered here alone.
  QWidget* alvo = nullptr;
  switch (campo) {
    case 6: alvo = deCpfCnpj_; break;
    case 7: alvo = deNome_; break;
    case 8: alvo = cbTipoDeclarante_; break;
    case 9: alvo = deRespNoCnpj_; break;
    case 10: alvo = rbSimRetificadora_; break;
    case 11: alvo = rbSimEncerramento_; break;
    case 12: alvo = dblcResponsavel_->Edit(); break;
    case 13: alvo = deNomeResp_; break;
    case 14: alvo = deDDD_; break;
    case 15: alvo = deTelefone_; break;
    case 16: alvo = deRamal_; break;
    case 17: alvo = deFax_; break;
    case 18: alvo = deEmail_; break;
    case 43: alvo = edDataEvento_->Edit(); break;
    default: return false;
  }
  // A known number can still fail: 9 for an individual points to a box whose group is hidden. The
  // caller then gets false and the focus does not move.
  if (!alvo->isVisible() || !alvo->isEnabled()) return false;
  alvo->setFocus(Qt::OtherFocusReason);
  return true;
}

// --- keys ---------------------------------------------------------------------------------------------------

// Enter moves to the next control, Ctrl+B to the previous; an individual's
// special situation goes on to the event kind and date, and from the date to
// the responsible's CPF.
bool TFrInformacoesVesk::TeclaEnter(QWidget* controle, bool paraTras) {
  // Going back follows the tab order for everyone; the individual's special path below only leads
  // forward.
  if (paraTras) return platform::forms::focusNextControl(controle, false);
  const bool pf = PessoaFisica();
  QWidget* alvo = nullptr;
  // With Não checked the event kind is disabled, so this path is skipped and the tab order
  // applies.
  if (pf && (controle == rbSimEncerramento_ || controle == rbNaoEncerramento_) && cbTipoEvento_->isEnabled() &&
      cbTipoEvento_->isVisible())
    alvo = cbTipoEvento_;
  else if (pf && controle == cbTipoEvento_ && edDataEvento_->isEnabled())
    alvo = edDataEvento_->Edit();
  else if (pf && controle == edDataEvento_->Edit())
    alvo = dblcResponsavel_->Edit();
  if (alvo) {
    alvo->setFocus(Qt::TabFocusReason);
    return true;
  }
  return platform::forms::focusNextControl(controle, true);
}

bool TFrInformacoesVesk::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
    auto* k = static_cast<QKeyEvent*>(evento);
    auto* controle = static_cast<QWidget*>(objeto);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool ctrlB = k->key() == Qt::Key_B && (k->modifiers() & Qt::ControlModifier);
    // An open list needs Enter for its own selection, so no key is taken from it.
    const bool listaAberta = (controle == cbTipoDeclarante_ && cbTipoDeclarante_->view()->isVisible()) ||
                             (controle == cbTipoEvento_ && cbTipoEvento_->view()->isVisible()) ||
                             (controle == dblcResponsavel_->Edit() && dblcResponsavel_->ListaAberta());
    if (listaAberta) return TPaginaEditor::eventFilter(objeto, evento);
    // The CPF box has its own answer to Enter, OnPressEnter, which moves to the name. Handling the
    // key here too would move the focus twice.
    if (enter && controle == dblcResponsavel_->Edit()) return TPaginaEditor::eventFilter(objeto, evento);
    if (enter || ctrlB) {
      TeclaEnter(controle, ctrlB);
      // The key is used up even if no other control took the focus, so it does not reach the
      // control as well.
      return true;
    }
  }
  return TPaginaEditor::eventFilter(objeto, evento);
}

} // namespace vesk
