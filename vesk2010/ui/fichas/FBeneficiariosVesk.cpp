// The beneficiaries frame: its controls, configurations by instance and year,
// opening and closing, the source shown, entering and leaving the frame, and
// the entry points of the editor and the go-to call-back. The editing of the
// item itself is in FBeneficiariosItens.cpp.
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/edicao/ParadasDaChave.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridMeses.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/fichas/BotoesRegistro.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vesk {

namespace fb = platform::fb;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// Widths at 96 pixels per inch: the page's and the value grids'.
constexpr int kLargura = 620;
// Poe puts each grid at 4, 4 inside a page that MontaValores makes 8 larger than the grid, 598 by
// 277, so 4 stays free at every side. The tab control is 14 wider than the grid, 604, which still
// fits the panels' 620.
constexpr int kLarguraGrade = 590;
constexpr int kAlturaGrade = 269;

// Firebird options shared by the two read transactions: they see the latest committed version of a
// row and report a lock conflict at once instead of waiting for another transaction to end.
const std::vector<std::string> kLeitura = {"read_committed", "rec_version", "nowait"};

// NULL becomes an empty text and trailing blanks go, since a Firebird CHAR column comes back
// padded to its full width. Leading blanks stay, unlike in Apara.
std::string Texto(const fb::Value& v) {
  std::string t = v.isNull() ? std::string() : v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Trims both ends, used on a key read back from the list so that one made of blanks counts as
// empty and is not taken for a stored source.
std::string Apara(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  return t;
}

// Exceptions of the model's strict setters and of the databases that the
// frame does not handle go to the program's general error handling.
void ErroGeral() { TVesk2010::ApplicationEvents1Exception(std::current_exception()); }

// The label takes its point size from the parent, so it must be given a parent whose font is
// already set; only the family and the colour are its own.
QLabel* Rotulo(const char* nome, const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setObjectName(QString::fromLatin1(nome));
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(pai->font().pointSizeF());
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: #000080;"));
  return l;
}

TVeskEdit* Edit(const char* nome, QWidget* pai, int tamanho, bool digitos, int contexto) {
  auto* e = new TVeskEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(tamanho);
  if (digitos) e->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  DefineContextoAjuda(e, contexto);
  return e;
}

QWidget* Painel(const char* nome, QWidget* pai, int contexto) {
  auto* p = new QWidget(pai);
  p->setObjectName(QString::fromLatin1(nome));
  DefineContextoAjuda(p, contexto);
  return p;
}

} // namespace

// --- building ------------------------------------------------------------------------------------

TFrBeneficiarios::TFrBeneficiarios(TFrDeclaracao* editor, const char* nome, QWidget* parent)
    : TPaginaEditor(QString(), parent), editor_(editor) {
  setObjectName(QString::fromLatin1(nome));
  // The cast relies on the base page having installed a vertical layout. Deleting the items taken
  // from it below removes their places and not the widgets in them, so the hidden title stays
  // alive as a child of the page.
  auto* l = static_cast<QVBoxLayout*>(layout());
  titulo_->hide();
  while (QLayoutItem* item = l->takeAt(0)) delete item;
  l->setContentsMargins(0, 0, 0, 0);
  Monta();
  timer1_ = new QTimer(this);
  timer1_->setInterval(1);
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  platform::forms::setEnterHandler(this, [this] { FrameEnter(); });
  // The handler answers true whatever PodeSair decides inside FrameExit, so a refused check moves
  // the focus or shows its message but does not block the exit at this level.
  platform::forms::setExitHandler(this, [this] {
    FrameExit();
    return true;
  });
}

// The fields still exist here, because Qt deletes child widgets after this body, so they can be
// detached before the item they point to is freed. Each query goes before its transaction, since
// it was built on a plain pointer to it; the two fund and lawyer queries share one transaction.
TFrBeneficiarios::~TFrBeneficiarios() {
  DesassociaItem();
  ibQryAdvogados_.reset();
  ibQryFundos_.reset();
  ibTransFundos_.reset();
  ibQryCodigos_.reset();
  ibTransCodigos_.reset();
}

namespace {

// Coordinates are those of the 96 pixels per inch design, relative to the parent; each one passes
// through Escalado, so callers must give unscaled numbers.
void Poe(QWidget* w, int x, int y, int largura, int altura) {
  w->setGeometry(Escalado(x, w), Escalado(y, w), Escalado(largura, w), Escalado(altura, w));
}

} // namespace

// Builds the panels first, with the frame as their parent, then moves them into the scrolled
// content and stacks them. LigaEventos comes last because its handlers, tab order and key stops
// use controls from all five builders.
void TFrBeneficiarios::Monta() {
  auto* rolagem = new QScrollArea(this);
  rolagem->setObjectName(QStringLiteral("Rolagem"));
  // Only what it holds takes the keyboard: the area itself shows no focus.
  rolagem->setFocusPolicy(Qt::NoFocus);
  rolagem->setFrameShape(QFrame::NoFrame);
  rolagem->setWidgetResizable(false);
  auto* conteudo = new QWidget;
  conteudo->setObjectName(QStringLiteral("PnBeneficiarios"));
  auto* v = new QVBoxLayout(conteudo);
  v->setContentsMargins(Escalado(4, this), Escalado(4, this), Escalado(4, this), Escalado(4, this));
  v->setSpacing(0);
  // The content always takes the size its layout asks for, and the scroll area is told not to
  // resize it. Showing or hiding a panel, as ConfiguraPaineis does, therefore closes or opens its
  // gap and changes the scroll range with no further code.
  v->setSizeConstraint(QLayout::SetFixedSize);
  MontaFundo();
  MontaAdvogado();
  MontaChave();
  MontaProcesso();
  MontaValores();
  for (QWidget* p : {pnIdentificacaoFundo_, pnAdvogado_, pnChaveVeskItem_, pnIdentificacaoProcesso_})
    p->setParent(conteudo);
  pcVeskItem_->setParent(conteudo);
  // Adds one panel under the previous one, at the common width and its own height, so the order of
  // the calls below is the order on screen.
  auto fixa = [&](QWidget* p, int altura) {
    p->setFixedSize(Escalado(kLargura, this), Escalado(altura, this));
    v->addWidget(p);
  };
  fixa(pnIdentificacaoFundo_, 50);
  fixa(pnAdvogado_, 48);
  fixa(pnChaveVeskItem_, 50);
  fixa(pnIdentificacaoProcesso_, 48);
  v->addSpacing(Escalado(4, this));
  v->addWidget(pcVeskItem_);
  rolagem->setWidget(conteudo);
  layout()->addWidget(rolagem);

  // As the form leaves them: the annex panels off, the process panel hidden,
  // the compensation and suspended pages disabled with their tabs hidden.
  pnIdentificacaoFundo_->setEnabled(false);
  pnIdentificacaoFundo_->hide();
  pnlTipoProcesso_->hide();
  pnAdvogado_->setEnabled(false);
  pnAdvogado_->hide();
  bbDeleteAdv_->setEnabled(false);
  pnIdentificacaoProcesso_->hide();
  deMunicipio_->hide();
  for (QWidget* pagina : {tsCompensacao_, tsSubJudice_}) {
    const int i = pcVeskItem_->indexOf(pagina);
    pcVeskItem_->setTabEnabled(i, false);
    pcVeskItem_->setTabVisible(i, false);
  }
  LigaEventos();
}

void TFrBeneficiarios::MontaFundo() {
  pnIdentificacaoFundo_ = Painel("PnIdentificacaoFundo", this, 50100);
  QWidget* p = pnIdentificacaoFundo_;
  lblCNPJCPF_ = Rotulo("lblCNPJCPF", u("CNPJ"), p);
  dblcFundos_ = new TVeskLookupCombo(p);
  dblcFundos_->setObjectName(QStringLiteral("DblcFundos"));
  dblcFundos_->DefineCampoExibido(QStringLiteral("CPF_CNPJ"));
  DefineContextoAjuda(dblcFundos_, 50100);
  DefineContextoAjuda(dblcFundos_->Edit(), 50100);
  lblNomeEmpresa_ = Rotulo("lblNomeEmpresa", u("Nome empresarial do fundo ou clube de investimento"), p);
  deNomeFundo_ = Edit("DeNomeFundo", p, 60, false, 50100);
  bbAddFundo_ = NovoBotaoRegistro("BbAddFundo", TGlifo::Inclui, u("Inclui novo Fundo ou Clube"), p);
  bbDeleteFundo_ = NovoBotaoRegistro("BbDeleteFundo", TGlifo::Exclui, u("Exclui o Fundo ou Clube"), p);
  bbDesfazerFundo_ = NovoBotaoRegistro("BbDesfazerFundo", TGlifo::Desfaz,
                                       u("Desfaz as últimas alterações no Campo Nome do Fundo ou Clube"), p);
  pnlTipoProcesso_ = Painel("pnlTipoProcesso", p, 50500);
  label9_ = Rotulo("Label9", u("Justiça"), pnlTipoProcesso_);
  cmbTipoProcesso_ = new QComboBox(pnlTipoProcesso_);
  cmbTipoProcesso_->setObjectName(QStringLiteral("cmbTipoProcesso"));
  // The order of the entries is part of the data: the index is stored as TipoJustica, where 0 goes
  // with code 5928 and 1 with 5936 in DefineCodigoProcesso. Reordering them would change what a
  // stored source means.
  cmbTipoProcesso_->addItems({u("Federal"), u("Trabalho")});
  // Qt selects the first entry when an empty box is filled. Index -1 stands for a type not chosen
  // yet, which DblcCodRetEnter and the key stops test with "less than 0".
  cmbTipoProcesso_->setCurrentIndex(-1);
  cmbTipoProcesso_->setToolTip(u("Selecionar o Tipo do Processo"));
  DefineContextoAjuda(cmbTipoProcesso_, 50500);
  label9_->setBuddy(cmbTipoProcesso_);

  Poe(lblCNPJCPF_, 8, 4, 160, 16);
  Poe(dblcFundos_, 8, 20, 168, 22);
  Poe(lblNomeEmpresa_, 184, 4, 350, 16);
  Poe(deNomeFundo_, 184, 20, 346, 22);
  // The type panel lies on the same spot as the name's label and field, both starting at 184. They
  // are alternatives: ConfiguraPaineis hides the name in process mode, the case in which
  // Inicializa shows this panel.
  Poe(pnlTipoProcesso_, 184, 2, 130, 42);
  Poe(label9_, 0, 2, 120, 16);
  Poe(cmbTipoProcesso_, 0, 18, 120, 22);
  Poe(bbAddFundo_, 540, 19, 24, 24);
  Poe(bbDeleteFundo_, 566, 19, 24, 24);
  Poe(bbDesfazerFundo_, 592, 19, 24, 24);
}

void TFrBeneficiarios::MontaAdvogado() {
  pnAdvogado_ = Painel("PnAdvogado", this, 50100);
  QWidget* p = pnAdvogado_;
  label8_ = Rotulo("Label8", u("CPF/CNPJ"), p);
  deCpfCnpjAdvogado_ = Edit("DeCpfCnpjAdvogado", p, 14, true, 50500);
  deCpfCnpjAdvogado_->DefineAutoAvanco(true);
  label7_ = Rotulo("Label7", u("Advogado/Escritório de advocacia"), p);
  deNomeAdvogado_ = Edit("DeNomeAdvogado", p, 60, false, 50500);
  bbDeleteAdv_ = NovoBotaoRegistro("BbDeleteAdv", TGlifo::Exclui, u("Exclui o Advogado do Processo atual."), p);
  bbDesfazerAdv_ = NovoBotaoRegistro("BbDesfazerAdv", TGlifo::Desfaz,
                                     u("Desfaz as últimas alterações no Campo Advogado do Processo"), p);
  label8_->setBuddy(deCpfCnpjAdvogado_);
  label7_->setBuddy(deNomeAdvogado_);
  Poe(label8_, 8, 4, 160, 16);
  Poe(deCpfCnpjAdvogado_, 8, 20, 168, 22);
  Poe(label7_, 184, 4, 350, 16);
  Poe(deNomeAdvogado_, 184, 20, 346, 22);
  Poe(bbDeleteAdv_, 540, 19, 24, 24);
  Poe(bbDesfazerAdv_, 566, 19, 24, 24);
}

// The nesting of the panels decides which checks run. Code and number sit in Panel3, which sits in
// Panel2 beside the name, inside the key panel. Going from number to name leaves Panel3 alone;
// going from the name to a grid leaves Panel2 and the key panel. Moving a field to another panel
// changes its checks.
void TFrBeneficiarios::MontaChave() {
  pnChaveVeskItem_ = Painel("PnChaveVeskItem", this, 12010);
  panel2_ = Painel("Panel2", pnChaveVeskItem_, 12010);
  panel3_ = Painel("Panel3", panel2_, 12010);
  label4_ = Rotulo("Label4", u("Código"), panel3_);
  label4_->setToolTip(u("Código de receita"));
  dblcCodRet_ = new TVeskLookupCombo(panel3_);
  dblcCodRet_->setObjectName(QStringLiteral("DblcCodRet"));
  dblcCodRet_->setMaxLength(4);
  dblcCodRet_->DefineCaracteresPermitidos(QStringLiteral("0123456789"));
  dblcCodRet_->setToolTip(u("Código de Retenção.  Para descrição completa consulte a Ajuda"));
  dblcCodRet_->DefineLinhasVisiveis(12);
  // PreencheCodigos builds its rows by position, code, PF mark, PJ mark and summary, so a column
  // added or moved here must be added or moved there too.
  dblcCodRet_->DefineColunas({{QStringLiteral("COD_RETENCAO"), u("Cód."), 5},
                              {QStringLiteral("PF"), u("PF"), 2, Qt::AlignCenter, true},
                              {QStringLiteral("PJ"), u("PJ"), 2, Qt::AlignCenter, true},
                              {QStringLiteral("RESUMO"), u("Descrição"), 70}});
  dblcCodRet_->DefineCampoExibido(QStringLiteral("COD_RETENCAO"));
  DefineContextoAjuda(dblcCodRet_, 12010);
  DefineContextoAjuda(dblcCodRet_->Edit(), 12010);
  label2_ = Rotulo("Label2", u("CPF/CNPJ"), panel3_);
  deCpfCnpjBenef_ = Edit("DeCpfCnpjBenef", panel3_, 14, true, 12010);
  deCpfCnpjBenef_->DefineAutoAvanco(true);
  label3_ = Rotulo("Label3", u("Nome/Nome empresarial"), panel2_);
  deNomeBenef_ = Edit("DeNomeBenef", panel2_, 60, false, 12010);
  label4_->setBuddy(dblcCodRet_->Edit());
  label2_->setBuddy(deCpfCnpjBenef_);
  label3_->setBuddy(deNomeBenef_);
  QWidget* p = pnChaveVeskItem_;
  bbFirst_ = NovoBotaoRegistro("BbFirst", TGlifo::Primeiro, u("Primeiro beneficiário"), p);
  bbPrior_ = NovoBotaoRegistro("BbPrior", TGlifo::Anterior, u("Beneficiário anterior"), p);
  bbNext_ = NovoBotaoRegistro("BbNext", TGlifo::Proximo, u("Próximo beneficiário"), p);
  bbLast_ = NovoBotaoRegistro("BbLast", TGlifo::Ultimo, u("Último beneficiário"), p);
  bbAdd_ = NovoBotaoRegistro("BbAdd", TGlifo::Inclui, u("Inclui beneficiário"), p);
  bbDelete_ = NovoBotaoRegistro("BbDelete", TGlifo::Exclui, u("Exclui o beneficiário"), p);
  bbDesfazer_ = NovoBotaoRegistro("BbDesfazer", TGlifo::Desfaz, u("Desfaz as últimas alterações do beneficiário"), p);

  Poe(panel2_, 0, 0, 442, 50);
  Poe(panel3_, 0, 0, 222, 50);
  Poe(label4_, 8, 4, 64, 16);
  Poe(dblcCodRet_, 8, 20, 66, 22);
  Poe(label2_, 82, 4, 130, 16);
  Poe(deCpfCnpjBenef_, 82, 20, 134, 22);
  Poe(label3_, 224, 4, 210, 16);
  Poe(deNomeBenef_, 224, 20, 214, 22);
  // Seven buttons of 24 side by side: the first starts at 446, just past Panel2, which ends at
  // 442, and the last at 446 + 6 * 24 = 590, ending at 614 within the panel's 620.
  int x = 446;
  for (QToolButton* b : {bbFirst_, bbPrior_, bbNext_, bbLast_, bbAdd_, bbDelete_, bbDesfazer_}) {
    Poe(b, x, 19, 24, 24);
    x += 24;
  }
}

void TFrBeneficiarios::MontaProcesso() {
  pnIdentificacaoProcesso_ = Painel("PnIdentificacaoProcesso", this, 12010);
  QWidget* p = pnIdentificacaoProcesso_;
  label5_ = Rotulo("Label5", u("Número do processo"), p);
  // The length of 17 is a starting value. RefazTelaDependeCodigo sets 15 or 17 by the code's
  // CodigoEspecial, and also gives the last label, created without text below, its caption.
  deProcesso_ = Edit("DeProcesso", p, 17, true, 12010);
  deProcesso_->DefineAutoAvanco(true);
  label1_ = Rotulo("Label1", u("Vara"), p);
  deVara_ = Edit("DeVara", p, 3, true, 12010);
  label6_ = Rotulo("Label6", QString(), p);
  deMunicipio_ = Edit("DeMunicipio", p, 20, false, 12010);
  deMunicipio_->DefineAutoAvanco(true);
  label5_->setBuddy(deProcesso_);
  label1_->setBuddy(deVara_);
  label6_->setBuddy(deMunicipio_);
  Poe(label5_, 8, 4, 150, 16);
  Poe(deProcesso_, 8, 20, 150, 22);
  Poe(label1_, 166, 4, 60, 16);
  Poe(deVara_, 166, 20, 50, 22);
  Poe(label6_, 224, 4, 200, 16);
  Poe(deMunicipio_, 224, 20, 214, 22);
}

void TFrBeneficiarios::MontaValores() {
  pcVeskItem_ = new TPaginasMultiLinha(this);
  pcVeskItem_->setObjectName(QStringLiteral("PCVeskItem"));
  DefineContextoAjuda(pcVeskItem_, 12010);
  auto pagina = [&](const char* nome, int contexto) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    w->setMinimumSize(Escalado(kLarguraGrade + 8, this), Escalado(kAlturaGrade + 8, this));
    DefineContextoAjuda(w, contexto);
    return w;
  };
  tsRendimentosTrib_ = pagina("TSRendimentosTrib", 12060);
  tsCompensacao_ = pagina("TSCompensacao", 12070);
  tsSubJudice_ = pagina("TSSubJudice", 12080);
  dgrRendimentosDeducoes_ = new TVeskGridRendimentosDeducoes(tsRendimentosTrib_);
  dgrRendimentosDeducoes_->setObjectName(QStringLiteral("DgrRendimentosDeducoes"));
  dgcCompensacao_ = new TVeskGridCompensacao(tsCompensacao_);
  dgcCompensacao_->setObjectName(QStringLiteral("DgcCompensacao"));
  dgcCompensacao_->DefineDecimoTerceiro(false);
  dgsSubJudiceDeducoes_ = new TVeskGridSubJudiceDeducoes(tsSubJudice_);
  dgsSubJudiceDeducoes_->setObjectName(QStringLiteral("DgsSubJudiceDeducoes"));
  // The element type is spelled out because the three grids are of different classes, and a plain
  // braced list of them would not compile in this loop.
  for (TVeskCustomGrid* g : std::initializer_list<TVeskCustomGrid*>{dgrRendimentosDeducoes_, dgcCompensacao_,
                                                                    dgsSubJudiceDeducoes_}) {
    g->DefineEditLimit(14);
    Poe(g, 4, 4, kLarguraGrade, kAlturaGrade);
  }
  // The order of the tabs is relied on by number elsewhere: 0 income, 1 compensation, 2 suspended,
  // in FocaCampo, PCVeskItemChange and the page constants of the item code. A page inserted before
  // these would shift them.
  pcVeskItem_->addTab(tsRendimentosTrib_, u("Re&ndimentos Tributáveis"));
  pcVeskItem_->addTab(tsCompensacao_, u("Com&pensação de Imposto por Decisão Judicial"));
  pcVeskItem_->addTab(tsSubJudice_, u("Tributação com &Exigibilidade Suspensa"));
  // The pages hold the grids with a margin; the tabs, in as many rows as
  // they need, above.
  pcVeskItem_->setFixedWidth(Escalado(kLarguraGrade + 14, this));
}

void TFrBeneficiarios::LigaEventos() {
  namespace f = platform::forms;
  // The key panel and the process panel share one pair of handlers, so moving from one to the
  // other also runs the save of PnChaveVeskItemExit.
  for (QWidget* p : {pnChaveVeskItem_, pnIdentificacaoProcesso_}) {
    f::setEnterHandler(p, [this] { PnChaveVeskItemEnter(); });
    f::setExitHandler(p, [this] { return PnChaveVeskItemExit(); });
  }
  f::setExitHandler(panel2_, [this] { return Panel2Exit(); });
  f::setExitHandler(panel3_, [this] { return Panel3Exit(); });
  f::setEnterHandler(dblcCodRet_, [this] { DblcCodRetEnter(); });
  f::setExitHandler(dblcCodRet_, [this] { return DblcCodRetExit(); });
  // Tab passes by the fields that wait for a key still blank: an item's
  // number, name and values wait for its code; on a source's page the type
  // and what the number's check guards wait for the number, a fund's items
  // for its name and a process's items for its type.
  paradas_ = new TParadasDaChave(this);
  QWidget* const g1 = dgrRendimentosDeducoes_;
  QWidget* const g2 = dgcCompensacao_;
  QWidget* const g3 = dgsSubJudiceDeducoes_;
  paradas_->Liga(dblcCodRet_->Edit(), {deCpfCnpjBenef_, deNomeBenef_, g1, g2, g3});
  paradas_->Liga(dblcFundos_->Edit(),
                 {deNomeFundo_, cmbTipoProcesso_, dblcCodRet_->Edit(), deCpfCnpjBenef_, deNomeBenef_, g1, g2, g3,
                  deCpfCnpjAdvogado_},
                 [this] { return modoAnexo_; });
  paradas_->Liga(deNomeFundo_, {dblcCodRet_->Edit(), deCpfCnpjBenef_, deNomeBenef_, g1, g2, g3},
                 [this] { return modoAnexo_ && !modoProcesso_; });
  // The type is a choice and not a text, so it is watched through a condition instead of a field.
  // The connection below asks for a new evaluation whenever the index changes, since the condition
  // has to be evaluated again to be noticed.
  paradas_->Liga([this] { return modoAnexo_ && modoProcesso_ && cmbTipoProcesso_->currentIndex() < 0; },
                 {dblcCodRet_->Edit(), deCpfCnpjBenef_, deNomeBenef_, deProcesso_, deVara_, deMunicipio_, g1, g2, g3});
  connect(cmbTipoProcesso_, &QComboBox::currentIndexChanged, paradas_, [this] { paradas_->Atualiza(); });
  dblcCodRet_->OnChange = [this] { DblcCodRetChange(); };
  dblcCodRet_->OnDropDown = [this] { DblcCodRetDropDown(); };
  dblcCodRet_->OnCloseUp = [this](bool escolheu) { DblcCodRetCloseUp(escolheu); };
  dblcCodRet_->OnPressEnter = [this] { DblcCodRetPressEnter(); };
  deCpfCnpjBenef_->OnEnter = [this](QObject*) { DeCpfCnpjBenefEnter(); };
  deNomeBenef_->OnEnter = [this](QObject*) { DeNomeBenefEnter(); };
  deNomeBenef_->OnExit = [this](QObject*) { DeNomeBenefExit(); };
  deNomeBenef_->OnPressEnter = [this](QObject*) { DeNomeBenefPressEnter(); };
  deProcesso_->OnPressEnter = [this](QObject*) { DeProcessoPressEnter(); };
  deProcesso_->OnExit = [this](QObject*) { DeProcessoExit(); };
  deVara_->OnPressEnter = [this](QObject*) { DeVaraPressEnter(); };
  deVara_->OnExit = [this](QObject*) { DeVaraExit(); };
  deMunicipio_->OnPressEnter = [this](QObject*) { DeMunicipioPressEnter(); };
  deMunicipio_->OnExit = [this](QObject*) { DeMunicipioExit(); };
  connect(bbFirst_, &QToolButton::clicked, this, [this] { BbFirstClick(); });
  connect(bbPrior_, &QToolButton::clicked, this, [this] { BbPriorClick(); });
  connect(bbNext_, &QToolButton::clicked, this, [this] { BbNextClick(); });
  connect(bbLast_, &QToolButton::clicked, this, [this] { BbLastClick(); });
  connect(bbAdd_, &QToolButton::clicked, this, [this] { BbAddClick(); });
  connect(bbDelete_, &QToolButton::clicked, this, [this] { BbDeleteClick(); });
  connect(bbDesfazer_, &QToolButton::clicked, this, [this] { BbDesfazerClick(); });
  connect(pcVeskItem_, &TPaginasMultiLinha::currentChanged, this, [this](int i) { PCVeskItemChange(i); });
  f::setEnterHandler(pcVeskItem_, [this] { PCVeskItemEnter(); });
  f::setExitHandler(pcVeskItem_, [this] { return PCVeskItemExit(); });
  dgrRendimentosDeducoes_->OnPressEnter = [this](QObject*) { DgrRendimentosDeducoesPressEnter(); };
  LigaEventosAnexo();

  // Tab order: the source, its lawyer, the item's key, its process, its values.
  const QList<QWidget*> ordem = {dblcFundos_->Edit(), deNomeFundo_,        cmbTipoProcesso_, deCpfCnpjAdvogado_,
                                 deNomeAdvogado_,     dblcCodRet_->Edit(), deCpfCnpjBenef_,  deNomeBenef_,
                                 deProcesso_,         deVara_,             deMunicipio_,     dgrRendimentosDeducoes_,
                                 dgcCompensacao_,     dgsSubJudiceDeducoes_};
  // Chains each control to the one before it. The two lookup combos take part through their inner
  // Edit, the widget FocaInicial and FocaCampo also send the keyboard to.
  for (int i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// --- opening -----------------------------------------------------------------------------------------

void TFrBeneficiarios::Inicializa(TVesk& vesk, TColecaoVesk*, int modo, bool) {
  // Must be set before the second overload, which returns at once without a declaration. A frame
  // without an editor gets an empty call-back, which Sincroniza tests for.
  vesk_ = &vesk;
  Inicializa(modo, editor_ ? editor_->PosicionaCampo() : TPosicionaCampo{});
}

// Prepares the frame for one use: captions, flags, the code query, then the source. Mode 1 works
// on annex sources kept in a list; any other mode takes the declaration itself as the source and
// opens its items directly. Finaliza undoes this, and the frame can then be initialized again.
void TFrBeneficiarios::Inicializa(int modo, TPosicionaCampo posicionaCampo) {
  if (!vesk_) return;
  primeiraEntrada_ = true;
  const bool apos2005 = vesk_->ObtemAnoApos2005();
  if (EhAdv()) {
    lblCNPJCPF_->setText(apos2005 ? u("Processo") : u("CPF/CNPJ"));
    lblNomeEmpresa_->setText(u("Advogado/Esc. advocacia"));
    bbAddFundo_->setToolTip(apos2005 ? u("Incluir novo processo") : u("Incluir novo advogado/esc. de advocacia"));
    bbDeleteFundo_->setToolTip(apos2005 ? u("Exclui processo") : u("Exclui advogado/esc. de advocacia"));
    bbDesfazerFundo_->setToolTip(apos2005
                                     ? u("Desfaz as últimas alterações no campo processo")
                                     : u("Desfaz as últimas alterações no campo nome do advogado/esc. de advocacia"));
    for (QWidget* w : std::initializer_list<QWidget*>{dblcFundos_, dblcFundos_->Edit(), deNomeFundo_, deProcesso_,
                                                      deVara_, deMunicipio_, deNomeAdvogado_, deCpfCnpjAdvogado_})
      DefineContextoAjuda(w, 50500);
    pnlTipoProcesso_->setVisible(apos2005);
    cmbTipoProcesso_->setVisible(apos2005);
  } else {
    lblCNPJCPF_->setText(u("CNPJ"));
    lblNomeEmpresa_->setText(u("Nome empresarial do fundo ou clube de investimento"));
    bbAddFundo_->setToolTip(u("Inclui novo Fundo ou Clube"));
    bbDeleteFundo_->setToolTip(u("Exclui o Fundo ou Clube"));
    bbDesfazerFundo_->setToolTip(u("Desfaz as últimas alterações no Campo Nome do Fundo ou Clube"));
    dblcFundos_->setMaxLength(14);
  }
  // Typed or pasted: a number with its mask, and in a process also letters.
  dblcFundos_->DefineCaracteresPermitidos(EhAdv() && apos2005 ? QString() : QStringLiteral("-./0123456789"));
  navegando_ = false;
  novoAnexoPendente_ = false;
  anexoIncluido_.clear();
  modoAnexo_ = modo == 1;
  posicionaCampo_ = std::move(posicionaCampo);
  // The query is dropped before the transaction it was built on. Without a control database both
  // stay null, and AbreCodigosConfiguracao then shows an empty code list instead of failing.
  ibQryCodigos_.reset();
  ibTransCodigos_.reset();
  if (fb::Database* controle = TColecao::ObtemBancoControle()) {
    ibTransCodigos_ = std::make_unique<fb::Transaction>(controle, kLeitura);
    ibQryCodigos_ = std::make_unique<fb::Query>(ibTransCodigos_.get());
  }
  codigosAbertos_ = false;
  if (modoAnexo_) {
    pnIdentificacaoFundo_->setEnabled(true);
    pnIdentificacaoFundo_->show();
    // Decided before the next three calls, which depend on it: ConfiguraCombo chooses the columns
    // by it, AbreAnexos fills rows for those columns, and ConfiguraPaineis rebuilds the combo if
    // it finds the mode different.
    modoProcesso_ = EhAdv() && apos2005;
    ConfiguraCombo();
    AbreAnexos();
    ConfiguraPaineis();
  } else {
    modoProcesso_ = false;
    pnIdentificacaoFundo_->setEnabled(false);
    pnIdentificacaoFundo_->hide();
    pnIdentificacaoProcesso_->setEnabled(false);
    pnIdentificacaoProcesso_->hide();
    // The declaration serves as its own source here. AbreItens needs it set, and
    // DefineCodigoProcesso compares the two so as not to write a court type into the declaration.
    fonte_ = vesk_;
    AbreItens();
  }
  // Of the frame's own type: a court source's number may be a CPF.
  anexoBackup_ = std::make_unique<TAnexoFC>(*vesk_, EhAdv() ? 1 : 0);
  anexoBackup_->DefineErros(vesk_->Erros());
  anexoBackup_->ObtemContribuinte().DefineTipoFonte(EhAdv() ? 1 : 0);
  // Set last, so that focus events arriving during the preparation find FrameEnter, FrameExit and
  // PodeSair inactive.
  inicializado_ = true;
  paradas_->Atualiza();
}

// The annex list's columns: number and name; in modo processo the list
// shows what the source rows hold.
void TFrBeneficiarios::ConfiguraCombo() {
  std::vector<TModeloLinhas::Coluna> colunas;
  if (modoProcesso_) {
    colunas = {{QStringLiteral("CPF_CNPJ"), u("Processo"), 20},
               {QStringLiteral("NM_NM_EMPR"), u("Nome/nome empresarial"), 30},
               {QStringLiteral("NM_ADVOGADO"), u("Advogado"), 30}};
  } else {
    colunas = {{QStringLiteral("CPF_CNPJ"), u("CPF/CNPJ"), 18},
               {QStringLiteral("NM_NM_EMPR"), u("Nome/Nome empresarial"), 60},
               {QStringLiteral("NM_ADVOGADO"), {}, 0}};
  }
  for (const char* oculto : {"FONTE_DK", "IN_PF_PJ", "NR_PF_PJ", "TIPO_PROCESSO"})
    colunas.push_back({QString::fromLatin1(oculto), {}, 0});
  // The text is kept aside and put back because new columns mean new rows, and the refill must not
  // lose what the box was showing.
  const QString texto = dblcFundos_->Texto();
  dblcFundos_->DefineColunas(std::move(colunas));
  PreencheAnexos();
  dblcFundos_->DefineTexto(texto);
}

// Works with two objects: anexoEditado_ receives what is typed in the panels, fonteAnexo_ is the
// source whose items are on screen. The first row of the list is loaded into the edited one, and
// TrocaAnexo then copies it to the shown one and opens its items. When the list could not be
// opened, the method stops before any of that.
void TFrBeneficiarios::AbreAnexos() {
  const std::int16_t tipo = EhAdv() ? 1 : 0;
  anexoEditado_ = std::make_unique<TAnexoFC>(*vesk_, tipo);
  fonteAnexo_ = std::make_unique<TAnexoFC>(*vesk_, tipo);
  for (TAnexoFC* a : {anexoEditado_.get(), fonteAnexo_.get()}) {
    a->DefineErros(vesk_->Erros());
    a->ObtemContribuinte().DefineTipoFonte(tipo);
    // A source without a lawyer: the lawyer's field may be left empty.
    a->Advogado().DefinePermiteVazio(true);
  }
  anexoEditado_->Limpa();
  anexoEditado_->CopiaPara(*fonteAnexo_);
  fonte_ = fonteAnexo_.get();
  anexos_ = &ObtemAnexos(*vesk_);
  AbreListaAnexos();
  if (!ibQryFundos_ || !ibQryFundos_->isOpen()) return;
  const TModeloLinhas& m = dblcFundos_->Modelo();
  dblcFundos_->DefineTexto(m.Valor(0, QStringLiteral("CPF_CNPJ")));
  dblcFundos_->DefineLinhaAtual(m.Vazio() ? -1 : 0);
  // The list row gives just the key; Carrega then reads the full source by it. An empty list
  // leaves the key empty, and the edited source stays blank.
  anexoEditado_->DefineFonteDk(Apara(platform::qstringToCp1252(m.Valor(0, QStringLiteral("FONTE_DK")))));
  if (!anexoEditado_->ObtemFonteDk().empty()) anexos_->Carrega(*anexoEditado_);
  MarcaAnexoGravado();
  deNomeFundo_->AssociaDado(&anexoEditado_->ObtemContribuinte().Nome);
  deCpfCnpjAdvogado_->AssociaDado(&anexoEditado_->Advogado());
  deNomeAdvogado_->AssociaDado(&anexoEditado_->Advogado().Nome);
  TrocaAnexo();
  AtualizaBotoesAnexo();
}

// --- the annex list ------------------------------------------------------------------------------------

void TFrBeneficiarios::AbreListaAnexos() {
  // Queries first, then their common transaction, and everything is dropped before the database is
  // tested. If it cannot be used, the query pointer stays null, which AbreAnexos and
  // ReabreListaAnexos take as the sign that there is no list.
  ibQryAdvogados_.reset();
  ibQryFundos_.reset();
  ibTransFundos_.reset();
  fb::Database* banco = TColecao::ObtemBancoDeclaracao();
  if (!banco || TColecao::BancoDeclaracaoInutilizavel()) {
    PreencheAnexos();
    return;
  }
  ibTransFundos_ = std::make_unique<fb::Transaction>(banco, kLeitura);
  ibQryFundos_ = std::make_unique<fb::Query>(ibTransFundos_.get());
  // The order by number decides which source AbreAnexos shows first. IN_TIPO keeps the two kinds
  // of source apart: 1 for the court instance, 0 for the other.
  ibQryFundos_->setSql(std::vector<std::string>{"select * from FONTES", "where  FONTE_DK > 1",
                                                "and IN_TIPO = :IN_TIPO", "order by NR_PF_PJ"});
  ibQryFundos_->setParam("IN_TIPO", fb::Value::integer(EhAdv() ? 1 : 0));
  TColecao::AbreDataSet(*ibQryFundos_);
  PreencheAnexos();
  // Prepared here but not opened: it finds sources by the first eight characters of the lawyer's
  // number. It runs in the list's transaction and must be released with it.
  ibQryAdvogados_ = std::make_unique<fb::Query>(ibTransFundos_.get());
  ibQryAdvogados_->setSql(std::vector<std::string>{"select NR_ADVOGADO from FONTES",
                                                   "where  SUBSTRING(NR_ADVOGADO FROM 1 FOR 8) = :NR_ADVOGADO"});
}

// The query is closed before its transaction is committed, and the rows are read again in a new
// one. Nothing happens if the list was never opened, so closing the frame can call it in either
// case.
void TFrBeneficiarios::ReabreListaAnexos() {
  if (!ibQryFundos_) return;
  ibQryFundos_->close();
  try {
    if (ibTransFundos_->active()) ibTransFundos_->commit();
    ibTransFundos_->start();
  } catch (const fb::Error&) {
  }
  TColecao::AbreDataSet(*ibQryFundos_);
  PreencheAnexos();
}

// The rows of the list with the calculated CPF_CNPJ: the number stored
// without check digits, completed and masked by its length (a process number
// has neither).
void TFrBeneficiarios::PreencheAnexos() {
  std::vector<QStringList> linhas;
  if (ibQryFundos_ && ibQryFundos_->isOpen()) {
    fb::Query& qf = *ibQryFundos_;
    for (qf.first(); !qf.isEmpty() && !qf.eof(); qf.next()) {
      const std::string nr = Texto(qf.field("NR_PF_PJ"));
      // The completion goes by length: a stored 112223330001, twelve digits, gets 81 and is shown
      // as 11.222.333/0001-81. The mask must come after the digits, since it too is chosen by the
      // length.
      std::string cpfCnpj = nr + TNi::CalculaDVPorTamanho(nr);
      TNi::FormataPorTamanho(cpfCnpj);
      QStringList l;
      // The cells follow the model's current columns, so ConfiguraCombo has to define those before
      // a fill. Names other than CPF_CNPJ are read as fields of the query and must exist in
      // FONTES.
      for (const auto& c : dblcFundos_->Modelo().Colunas()) {
        const std::string campo = platform::qstringToCp1252(c.campo);
        if (campo == "CPF_CNPJ") l << q(cpfCnpj);
        else l << q(Texto(qf.field(campo)));
      }
      linhas.push_back(std::move(l));
    }
  }
  dblcFundos_->DefineLinhas(std::move(linhas));
}

// The row of the edited annex becomes the list's current one and the combo
// shows its CPF_CNPJ (found by key, so that another establishment of the
// same root never stands in for it).
void TFrBeneficiarios::MostraAnexoNaLista() {
  if (!anexoEditado_ || anexoEditado_->ObtemFonteDk().empty()) return;
  if (dblcFundos_->Localiza(QStringLiteral("FONTE_DK"), q(anexoEditado_->ObtemFonteDk()), false))
    dblcFundos_->DefineTexto(dblcFundos_->ValorAtual(QStringLiteral("CPF_CNPJ")));
}

void TFrBeneficiarios::AtualizaBotoesAnexo() {
  // A source not stored yet has no key, and so nothing to delete.
  bbDeleteFundo_->setEnabled(anexoEditado_ && !anexoEditado_->ObtemFonteDk().empty());
  // No sources: the combo takes typing and has no button; otherwise it
  // offers the list only.
  const bool vazia = dblcFundos_->ListaVazia();
  dblcFundos_->DefineEstilo(vazia ? TVeskLookupCombo::TEstilo::DropDown : TVeskLookupCombo::TEstilo::DropDownList);
  dblcFundos_->Botao()->setHidden(vazia);
  const bool advogado = !deCpfCnpjAdvogado_->text().isEmpty();
  bbDeleteAdv_->setEnabled(advogado);
  bbDesfazerAdv_->setEnabled(advogado);
}

// --- the source shown --------------------------------------------------------------------------------

void TFrBeneficiarios::TrocaAnexo() {
  if (!anexoEditado_ || !fonteAnexo_) return;
  // Equal keys mean the items are already open. Two empty keys do not count as equal: a new source
  // replacing another new one goes on, so that the screen starts again with a blank item.
  if (!anexoEditado_->ObtemFonteDk().empty() && anexoEditado_->ObtemFonteDk() == fonteAnexo_->ObtemFonteDk()) return;
  // The old item and its collection were opened on the shown source, so they are let go before
  // that object is cleared and refilled.
  DesassociaItem();
  fonteAnexo_->Limpa();
  anexoEditado_->CopiaPara(*fonteAnexo_);
  fonteAnexo_->ObtemContribuinte().DefineTipoFonte(anexoEditado_->TipoFonte());
  fonte_ = fonteAnexo_.get();
  AbreItens();
}

// The fields and grids hold pointers into the item, so they are cleared before it is freed. The
// item belongs to the frame and is destroyed; the collection is obtained from ObtemItens and just
// forgotten. Calling this twice does no harm, which Finaliza relies on in annex mode.
void TFrBeneficiarios::DesassociaItem() {
  if (deCpfCnpjBenef_) {
    deCpfCnpjBenef_->AssociaDado(nullptr);
    deNomeBenef_->AssociaDado(nullptr);
    deProcesso_->AssociaDado(nullptr);
    deVara_->AssociaDado(nullptr);
    deMunicipio_->AssociaDado(nullptr);
    dgrRendimentosDeducoes_->DefineItem(nullptr);
    dgcCompensacao_->DefineItem(nullptr);
    dgsSubJudiceDeducoes_->DefineItem(nullptr);
  }
  itens_ = nullptr;
  item_.reset();
}

// Opens the source's collection and puts a new, blank item on screen. The code list is opened
// before RefazTela, which looks the item's code up in it, and the fields are bound before
// RefazTela reads them. An item already open is detached first.
void TFrBeneficiarios::AbreItens() {
  platform::pumpEvents(true);
  if (!fonte_ || !vesk_) return;
  if (item_) DesassociaItem();
  itens_ = &ObtemItens(*vesk_, *fonte_);
  itens_->DefineModoLista(0);
  item_ = TVeskItem::Create(*vesk_, *fonte_);
  item_->DefineErros(vesk_->Erros());
  MarcaItemNovo();
  if (modoProcesso_) {
    // Type 0 gives 5928 and type 1 gives 5936; another value, such as the 255 of a type not
    // chosen, gives an empty code, which opens the court codes without a limit.
    const std::uint8_t tipo = fonte_->TipoJustica;
    DefineCodigoProcesso(tipo == 0 ? "5928" : tipo == 1 ? "5936" : "");
  } else {
    AbreCodigosConfiguracao();
  }
  item_->Limpa();
  // Both flags are cleared, the item's and its beneficiary's, because SalvaVeskItem skips an item
  // only when neither is set. Otherwise leaving an untouched blank item would try to store it.
  item_->DefineAlterado(false);
  item_->Beneficiario().DefineAlterado(false);
  AssociaVeskItem();
  AssociaBeneficiario();
  AssociaProcesso();
  RefazTela();
  AtualizaBotoes();
  // Set after AtualizaBotoes, which goes by the collection's position and could enable them; a
  // blank item just opened has nothing after it.
  bbLast_->setEnabled(false);
  bbNext_->setEnabled(false);
}

// The markers of a new current item: its sheet ("1" for an annex source) and
// the court flags of the item and of its beneficiary, which in a court
// source may be the source itself.
void TFrBeneficiarios::MarcaItemNovo() {
  if (!item_) return;
  item_->AnexoCodigo = modoAnexo_ ? "1" : "0";
  item_->ItemJudicial = EhAdv() ? 1 : 0;
  if (modoAnexo_) {
    TBeneficiarioVesk& b = item_->Beneficiario();
    b.DefineAnexo(true, fonte_->ObtemContribuinte().ObtemNi(), EhAdv() ? 1 : 0);
  }
}

// Outside the court instance both extra panels go off. In it, the common state is set first and
// the year then changes it: after 2005 the number is a process, the name gives way to the lawyer's
// panel and 17 characters fit; in 2005 itself the process panel shows; before that, neither panel
// does.
void TFrBeneficiarios::ConfiguraPaineis() {
  if (!vesk_) return;
  if (!EhAdv()) {
    pnIdentificacaoProcesso_->setEnabled(false);
    pnIdentificacaoProcesso_->hide();
    pnAdvogado_->setEnabled(false);
    pnAdvogado_->hide();
    return;
  }
  lblNomeEmpresa_->setEnabled(true);
  lblNomeEmpresa_->show();
  deNomeFundo_->setEnabled(true);
  deNomeFundo_->show();
  const bool eraProcesso = modoProcesso_;
  modoProcesso_ = false;
  lblCNPJCPF_->setText(u("CPF/CNPJ"));
  if (anexoEditado_) anexoEditado_->ObtemContribuinte().DefineTipoNi(TiposNi::PorTamanho);
  dblcFundos_->setMaxLength(14);
  if (vesk_->ObtemAnoApos2005()) {
    pnIdentificacaoProcesso_->setEnabled(false);
    pnIdentificacaoProcesso_->hide();
    lblNomeEmpresa_->setEnabled(false);
    lblNomeEmpresa_->hide();
    deNomeFundo_->setEnabled(false);
    deNomeFundo_->hide();
    pnAdvogado_->setEnabled(true);
    pnAdvogado_->show();
    lblCNPJCPF_->setText(u("Processo"));
    if (anexoEditado_) anexoEditado_->ObtemContribuinte().DefineTipoNi(TiposNi::Processo);
    modoProcesso_ = true;
    dblcFundos_->setMaxLength(17);
  } else {
    const bool em2005 = vesk_->ObtemAnoCalendario() == "2005";
    pnIdentificacaoProcesso_->setEnabled(em2005);
    pnIdentificacaoProcesso_->setVisible(em2005);
    pnAdvogado_->setEnabled(false);
    pnAdvogado_->hide();
  }
  // FrameEnter comes through here on each entry, so the columns and rows are rebuilt only when the
  // mode really changed.
  if (eraProcesso != modoProcesso_) ConfiguraCombo();
}

// --- entering and leaving ------------------------------------------------------------------------

void TFrBeneficiarios::FrameEnter() {
  if (!inicializado_) return;
  // The item shown again sets the fields' texts: the field the keyboard came
  // into keeps the whole text selected, so that what is typed replaces it.
  const QPointer<QLineEdit> campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  const bool selecionado = campo && !campo->text().isEmpty() && campo->selectedText() == campo->text();
  ConfiguraPaineis();
  paradas_->Atualiza();
  // The three controls are enabled on success and on failure alike; an exception is passed on
  // after that, so an error while reading cannot leave the frame locked.
  try {
    if (codigosAbertos_ && vesk_ && item_) {
      // Data changed elsewhere (an import, another page) shows.
      MarcaAtualizada();
      // An item without a beneficiary's name is not read again, so one still being started keeps
      // what was typed.
      if (itens_ && !item_->Beneficiario().Nome.ObtemTexto().empty() && itens_->CarregaItem(*item_))
        item_->Beneficiario().DefineAlterado(false);
      if (!EhAdv()) {
        item_->ItemJudicial = 0;
        AbreCodigosConfiguracao();
      } else {
        item_->ItemJudicial = 1;
        const std::uint8_t tipo = fonte_ ? fonte_->TipoJustica : 255;
        if (tipo == 1 || tipo == 0) {
          // The same code is passed as first and last of the range, so the list offers just that
          // one.
          const std::string codigo = tipo == 1 ? "5936" : "5928";
          codigosAbertos_ = ibQryCodigos_ &&
                            TColecaoCodigoRetencao::AbreFaixaCodigos(*vesk_, *ibQryCodigos_, "2", 1, codigo, codigo);
          PreencheCodigos();
        } else {
          AbreCodigosConfiguracao();
        }
      }
      dblcCodRet_->DefineTexto(q(item_->CodigoRetencao().Codigo()));
      DblcCodRetChange();
      Sincroniza();
    }
  } catch (...) {
    dblcFundos_->setEnabled(true);
    dblcCodRet_->setEnabled(true);
    pcVeskItem_->setEnabled(true);
    throw;
  }
  dblcFundos_->setEnabled(true);
  dblcCodRet_->setEnabled(true);
  pcVeskItem_->setEnabled(true);
  if (selecionado && campo && campo->hasFocus()) campo->selectAll();
}

void TFrBeneficiarios::FrameExit() {
  if (!inicializado_) return;
  // PodeSair is more than a question: it checks and stores the item and the annex source. The
  // income proof is moved only when that succeeded.
  if (PodeSair()) Sincroniza();
}

// The income proof follows the beneficiary on screen while the option is on.
void TFrBeneficiarios::Sincroniza() {
  // Called by RefazTela as well as on entering and leaving, so it must stay cheap: without an
  // item, a call-back, the option or a number it does nothing.
  if (!item_ || !posicionaCampo_ || !editor_ || !editor_->Sincronizacao()) return;
  const std::string ni = item_->Beneficiario().ObtemNiFormatado();
  if (ni.empty()) return;
  posicionaCampo_(fonte_ ? fonte_->ObtemFonteDk() : std::string(), ni, 0);
}

// Applies the typed code, stores the item, then stores the annex source, in that order, because
// the item's checks need the code. True lets the user go; false means that a message or the focus
// shows what to correct.
bool TFrBeneficiarios::PodeSair() {
  if (!inicializado_ || !item_) return true;
  // 1. The code typed.
  if (const std::uint16_t r = AtualizaCodigo()) {
    // A new item with a refused code does not hold the user: nothing of it is stored. A stored one
    // does, with the focus back on the code.
    if (item_->VeskItemDk().empty()) return true;
    Mensagem(r, platform::qstringToCp1252(CodigoDigitado()), TipoDialogo::Erro);
    Foca(dblcCodRet_);
    return false;
  }
  // 2. The item.
  const std::uint16_t s = SalvaVeskItem();
  const bool chaveInvalida = s == 76 || s == 77 || s == 78;
  // An invalid number, 76 to 78, on a new item passes as an abandoned entry; the same result on a
  // stored item is refused. Of the numbers left without a message below, 93 was already shown by
  // SalvaVeskItem.
  if (s != 0 && !(chaveInvalida && item_->VeskItemDk().empty())) {
    // 3. Refused: say why where nobody did, and go to the field.
    if (chaveInvalida) Mensagem(s, TextoCpfCnpjMascarado(), TipoDialogo::Erro);
    else if (s >= 198 && s <= 201) Foca(dblcCodRet_);
    else if (s != 1 && s != 2 && s != 93 && s != 124 && s != 125 && s != 345) Mensagem(s, {}, TipoDialogo::Erro);
    // Results 198 to 201 concern the code's dates and have sent the focus to the code box. The
    // others go to the name when it is blank, otherwise to the number with its text selected.
    if (s < 198 || s > 201) {
      if (deNomeBenef_->text().trimmed().isEmpty()) Foca(deNomeBenef_);
      else FocaSelecionado(deCpfCnpjBenef_);
    }
    return false;
  }
  // 4. The annex source shown.
  if (modoAnexo_ && anexoEditado_) {
    const std::string combo = TNi::RemoveMascara(platform::qstringToCp1252(dblcFundos_->Texto()));
    const bool temChave = !anexoEditado_->ObtemFonteDk().empty();
    if (const std::uint16_t n =
            TNi::ValidaPorTipo(combo, TiposNi::PorTamanho, anexoEditado_->TipoFonte() == 0, false)) {
      // With no number and no stored key there is no source to check, so leaving is allowed. A
      // stored source whose number was erased is refused instead.
      if (!temChave && combo.empty()) return true;
      std::string mostrado = combo;
      TNi::FormataPorTamanho(mostrado);
      Mensagem(n, mostrado, TipoDialogo::Erro);
      return false;
    }
    try {
      TContribuinte& id = anexoEditado_->ObtemContribuinte();
      id.AtribuiNi(platform::qstringToCp1252(dblcFundos_->Texto()));
      if (id.ValidaIdentificacao() != 0) return true;
      if (id.Alterado() && AnexoCompleto()) GravaAnexo();
    } catch (const EColecaoError& e) {
      // This error is shown and the method goes on to answer true; the refusal caught next answers
      // false.
      e.Mostra();
    } catch (const TErro&) {
      // A strict setter's refusal goes to the program's handling, as any
      // error the frame does not expect; the editor is not left.
      ErroGeral();
      return false;
    }
  }
  return true;
}

// --- closing ----------------------------------------------------------------------------------------

void TFrBeneficiarios::Finaliza() {
  DesassociaItem();
  // Must run before the queries are released: FechaAnexos reads the list once more through
  // ReabreListaAnexos.
  if (modoAnexo_) FechaAnexos();
  posicionaCampo_ = {};
  // The frame's read transactions end with its use: the declaration's
  // database is disconnected next.
  ibQryAdvogados_.reset();
  ibQryFundos_.reset();
  if (ibTransFundos_) {
    try {
      if (ibTransFundos_->active()) ibTransFundos_->commit();
    } catch (const fb::Error&) {
    }
  }
  ibTransFundos_.reset();
  ibQryCodigos_.reset();
  if (ibTransCodigos_) {
    try {
      if (ibTransCodigos_->active()) ibTransCodigos_->commit();
    } catch (const fb::Error&) {
    }
  }
  ibTransCodigos_.reset();
  codigosAbertos_ = false;
  dblcCodRet_->DefineLinhas({});
  dblcCodRet_->DefineTexto({});
  dblcFundos_->DefineLinhas({});
  dblcFundos_->DefineTexto({});
  fonte_ = nullptr;
  anexoBackup_.reset();
  // From here on entering or leaving the frame does nothing until Inicializa runs again.
  inicializado_ = false;
}

// The fields are detached before the two sources they and the items depend on are freed. The
// collection of sources is not owned here, so its pointer is just cleared.
void TFrBeneficiarios::FechaAnexos() {
  ReabreListaAnexos();
  if (anexoEditado_) {
    dblcFundos_->DefineTexto(q(anexoEditado_->ObtemContribuinte().ObtemNiFormatado()));
    MostraAnexoNaLista();
    if (anexoBackup_) anexoEditado_->CopiaPara(*anexoBackup_);
    anexoEditado_->Limpa();
  }
  dblcFundos_->DefineEstilo(TVeskLookupCombo::TEstilo::DropDown);
  dblcFundos_->DefineTexto({});
  // The shown source goes with the edited one: no item list is opened for
  // the empty source they would show.
  DesassociaItem();
  for (TVeskEdit* e : {deNomeFundo_, deProcesso_, deVara_, deMunicipio_, deCpfCnpjAdvogado_, deNomeAdvogado_})
    e->AssociaDado(nullptr);
  anexoEditado_.reset();
  fonteAnexo_.reset();
  anexos_ = nullptr;
}

// --- the go-to call-back -------------------------------------------------------------------------------

int TFrBeneficiarios::TipoDaFonte(const std::string& chaveAnexo) const {
  if (!anexos_) return -1;
  try {
    return anexos_->TipoDaFonte(std::stoi(chaveAnexo));
  } catch (const std::exception&) {
    // ErroGeral takes the exception being handled, so it has to be called inside a catch. A key
    // that does not begin with a number makes stoi throw and ends here with -1, the answer also
    // given when no sources are open.
    ErroGeral();
    return -1;
  }
}

void TFrBeneficiarios::PosicionaAnexo(const std::string& chave, int tipo) {
  if (!anexos_ || !anexoEditado_ || !vesk_) return;
  // The user is taken to this source: entering its panel starts no new one.
  primeiraEntrada_ = false;
  // The search is made on a temporary source, so a key that is not found leaves the screen and the
  // edited source as they were.
  TAnexoFC temporario(*vesk_, static_cast<std::int16_t>(tipo));
  temporario.DefineErros(vesk_->Erros());
  temporario.DefineFonteDk(chave);
  if (!anexos_->Localiza(temporario)) return;
  anexoEditado_->Limpa();
  temporario.CopiaPara(*anexoEditado_);
  anexos_->Carrega(*anexoEditado_);
  const TContribuinte& id = anexoEditado_->ObtemContribuinte();
  // A provisional text, a CNPJ without its check digits; MostraAnexoNaLista replaces it with the
  // list's own when the row is found, so it has to come after.
  dblcFundos_->DefineTexto(q(id.TipoNi() == TiposNi::Cnpj ? id.ObtemNiSemDV() : id.ObtemNi()));
  MostraAnexoNaLista();
  TrocaAnexo();
  AtualizaBotoesAnexo();
}

void TFrBeneficiarios::AtualizaDados() {
  if (!item_ || !itens_ || navegando_) return;
  const std::string chave = item_->VeskItemDk();
  // Reading again would throw away what was typed, so a new or changed item gets just its buttons
  // updated.
  if (chave.empty() || item_->Alterado() || item_->Beneficiario().Alterado()) {
    AtualizaBotoes();
    return;
  }
  PosicionaItem(chave);
}

// Loads into a temporary item first: a key no longer stored leaves the item on screen untouched.
// The copy then goes into the existing object, so the fields bound to it stay valid, and the
// cleared flags keep it from being stored again unchanged.
void TFrBeneficiarios::PosicionaItem(const std::string& chave) {
  if (!itens_ || !item_ || !fonte_) return;
  auto temporario = TVeskItem::Create(*vesk_, *fonte_);
  temporario->DefineErros(vesk_->Erros());
  temporario->DefineVeskItemDk(chave);
  if (!itens_->CarregaItem(*temporario)) return;
  temporario->CopiaPara(*item_);
  item_->DefineAlterado(false);
  item_->Beneficiario().DefineAlterado(false);
  RefazTela();
  AtualizaBotoes();
}

QWidget* TFrBeneficiarios::ControleAtivo() const { return QApplication::focusWidget(); }

void TFrBeneficiarios::FocaInicial() {
  QWidget* alvo = modoAnexo_ ? dblcFundos_->Edit() : dblcCodRet_->Edit();
  Foca(alvo);
}

// Translates a field number into a control and answers whether it could take the focus. Three runs
// of numbers share the same controls: 19, 27 and 35 are the code, and 22, 30 and 38 the first
// value page. An unknown number, a hidden tab or a disabled field gives false.
bool TFrBeneficiarios::FocaCampo(int campo) {
  QWidget* alvo = nullptr;
  int pagina = -1;
  switch (campo) {
    case 19: case 27: case 35: alvo = dblcCodRet_->Edit(); break;
    case 20: case 28: case 36: alvo = deCpfCnpjBenef_; break;
    case 21: case 29: case 37: alvo = deNomeBenef_; break;
    case 22: case 30: case 38: pagina = 0; break;
    case 23: case 31: case 39: pagina = 1; break;
    case 24: case 32: case 40: pagina = 2; break;
    case 25: case 33: alvo = dblcFundos_->Edit(); break;
    case 26: alvo = deNomeFundo_; break;
    // In process mode the source's name field is hidden and the lawyer's name takes its role.
    case 34: alvo = modoProcesso_ ? static_cast<QWidget*>(deNomeAdvogado_) : deNomeFundo_; break;
    case 44: alvo = deProcesso_; break;
    case 45: alvo = deVara_; break;
    case 46: alvo = deMunicipio_; break;
    default: return false;
  }
  if (pagina >= 0) {
    if (!pcVeskItem_->isTabVisible(pagina) || !pcVeskItem_->isTabEnabled(pagina)) return false;
    // The page has to be current before its grid is tested, because a widget on another tab is not
    // visible and PodeFocar would refuse it.
    pcVeskItem_->setCurrentIndex(pagina);
    alvo = pagina == 0 ? static_cast<QWidget*>(dgrRendimentosDeducoes_)
                       : pagina == 1 ? static_cast<QWidget*>(dgcCompensacao_) : dgsSubJudiceDeducoes_;
  }
  if (!PodeFocar(alvo)) return false;
  Foca(alvo);
  return true;
}

// Qt's two answers take the parents into account, so a field inside a hidden or disabled panel is
// refused too.
bool TFrBeneficiarios::PodeFocar(const QWidget* w) const { return w && w->isVisible() && w->isEnabled(); }

// A control that cannot take the focus leaves it where it is, with no sign to the caller; null is
// accepted.
void TFrBeneficiarios::Foca(QWidget* w) const {
  if (PodeFocar(w)) w->setFocus(Qt::OtherFocusReason);
}

void TFrBeneficiarios::Timer1Timer() {
  timer1_->stop();
  QWidget* ativo = ControleAtivo();
  Foca(ativo);
}

// --- the code list ------------------------------------------------------------------------------------

void TFrBeneficiarios::AbreCodigosConfiguracao() {
  // Without a query the list is emptied and marked as not open, and FrameEnter then does not read
  // the item again.
  if (!vesk_ || !ibQryCodigos_) {
    codigosAbertos_ = false;
    PreencheCodigos();
    return;
  }
  if (EhAdv()) codigosAbertos_ = TColecaoCodigoRetencao::AbreCodigos(*vesk_, *ibQryCodigos_, "2", 1);
  else codigosAbertos_ = TColecaoCodigoRetencao::AbreCodigos(*vesk_, *ibQryCodigos_, EhVesk() ? "0" : "1", 0);
  if (item_) item_->ItemJudicial = EhAdv() ? 1 : 0;
  PreencheCodigos();
}

// The rows with their calculated PF and PJ marks: "F" individuals only, "J"
// legal entities only, "A" both; any other value leaves both unset.
void TFrBeneficiarios::PreencheCodigos() {
  std::vector<QStringList> linhas;
  if (ibQryCodigos_ && ibQryCodigos_->isOpen()) {
    fb::Query& qc = *ibQryCodigos_;
    for (qc.first(); !qc.isEmpty() && !qc.eof(); qc.next()) {
      const std::string tipo = Texto(qc.field("PF_PJ_AMBOS"));
      const bool conhecido = tipo == "F" || tipo == "J" || tipo == "A";
      // For example "F" gives "1" and "0", and "A" gives "1" in both.
      const QString pf = conhecido ? (tipo != "J" ? u("1") : u("0")) : QString();
      const QString pj = conhecido ? (tipo != "F" ? u("1") : u("0")) : QString();
      linhas.push_back({q(Texto(qc.field("COD_RETENCAO"))), pf, pj, q(Texto(qc.field("RESUMO")))});
    }
  }
  const QString texto = dblcCodRet_->Texto();
  dblcCodRet_->DefineLinhas(std::move(linhas));
  dblcCodRet_->DefineTexto(texto);
}

// Ties the court type, the code list and the source together. Code 5928 selects index 0 and 5936
// index 1, with a list of that single code; another value means no type, 255, and an open range.
// The code query must exist for the list to open.
void TFrBeneficiarios::DefineCodigoProcesso(const std::string& codigo) {
  std::uint8_t tipo = 255;
  if (codigo == "5928" || codigo == "5936") {
    tipo = codigo == "5928" ? 0 : 1;
    cmbTipoProcesso_->setCurrentIndex(tipo);
    codigosAbertos_ = vesk_ && ibQryCodigos_ &&
                      TColecaoCodigoRetencao::AbreFaixaCodigos(*vesk_, *ibQryCodigos_, "2", 1, codigo, codigo);
    PreencheCodigos();
    if (item_ && !item_->CodigoRetencao().Codigo().empty() && dblcCodRet_->Texto().isEmpty() &&
        !deNomeBenef_->text().isEmpty())
      dblcCodRet_->DefineTexto(q(item_->CodigoRetencao().Codigo()));
  } else {
    if (anexoEditado_ && anexoEditado_->TipoJustica != 255) cmbTipoProcesso_->setCurrentIndex(-1);
    cmbTipoProcesso_->setEnabled(true);
    codigosAbertos_ =
        vesk_ && ibQryCodigos_ && TColecaoCodigoRetencao::AbreFaixaCodigos(*vesk_, *ibQryCodigos_, "2", 1, "", "");
    PreencheCodigos();
  }
  // Both copies get the type, the edited source and the shown one, so that FrameEnter, which reads
  // the shown one, reopens the same list.
  if (anexoEditado_) anexoEditado_->TipoJustica = tipo;
  if (fonte_ && fonte_ != vesk_) fonte_->TipoJustica = tipo;
}

} // namespace vesk
