#include "vesk2010/ui/FDeclaracao.h"

#include "platform/windows/Dialogs.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/DadosGravados.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/VeskCustomEdit.h"
#include "vesk2010/ui/edicao/VeskCustomGrid.h"
#include "vesk2010/ui/edicao/VeskMemo.h"
#include "vesk2010/ui/fichas/FResumo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

struct DefinicaoPagina {
  const char* nome;
  const char* legenda;
  int contexto;
};

const DefinicaoPagina kPaginas[6] = {
    {"TsInformacoes", "&Informações", 12000},
    {"TsBeneficiariosVesk", "&Beneficiários", 12010},
    {"TsFundos", "F&undos ou Clubes", 50100},
    {"TsAdvogado", "&Just Trab./Fed.", 50500},
    {"TsResumo", "&Resumo", 50200},
    {"TsComprovante", "&Comprovante de Rendimentos", 50300},
};

QString semAtalho(QString texto) { return texto.remove(QLatin1Char('&')); }

// The page control with the tab bar that asks before the user leaves a page.
class TPaginas : public QTabWidget {
public:
  explicit TPaginas(QWidget* pai) : QTabWidget(pai), fichas(new TBarraFichas(this)) { setTabBar(fichas); }
  TBarraFichas* fichas;

protected:
  // Tabs shown while the editor was hidden (a declaration opened again with
  // more pages than the last one had) leave the strip as wide as it was,
  // with scroll arrows over the new tabs: once shown, it is laid out again
  // for the tabs it has now.
  void showEvent(QShowEvent* evento) override {
    QTabWidget::showEvent(evento);
    QEvent pedido(QEvent::LayoutRequest);
    QTabWidget::event(&pedido);
  }
};

} // namespace

// --- TPaginaEditor ---------------------------------------------------------------

TPaginaEditor::TPaginaEditor(const QString& titulo, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  titulo_ = new QLabel(titulo, this);
  titulo_->setObjectName(QStringLiteral("LbTitulo"));
  QFont f = titulo_->font();
  f.setPixelSize(16);
  f.setBold(true);
  titulo_->setFont(f);
  titulo_->setStyleSheet(QStringLiteral("color: #000080;"));
  layout->addWidget(titulo_);
  layout->addStretch(1);
}

TPaginaEditor::~TPaginaEditor() { AcompanhaDados(nullptr); }

void TPaginaEditor::Inicializa(TVesk&, TColecaoVesk*, int, bool) { inicializado_ = true; }

void TPaginaEditor::AcompanhaDados(TDadosGravados* dados) {
  if (dados == dados_) return;
  if (dados_) dados_->RemoveObservador(this);
  dados_ = dados;
  desatualizada_ = false;
  if (dados_) dados_->AdicionaObservador(this);
}

// A page on screen shows what is stored from it (the clerk is working
// there); a hidden one catches up when it is shown.
void TPaginaEditor::Atualiza(IObservavel*) {
  if (!isVisible()) desatualizada_ = true;
}

void TPaginaEditor::LiberaObservavel(IObservavel*) {
  dados_ = nullptr;
  desatualizada_ = false;
}

// Once the page is on screen and the change of page has run its course (the
// page's own entry included), so that the page reads the data as they stand.
void TPaginaEditor::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (!desatualizada_) return;
  QTimer::singleShot(0, this, [pagina = QPointer<TPaginaEditor>(this)] {
    if (!pagina || !pagina->desatualizada_ || !pagina->isVisible()) return;
    pagina->desatualizada_ = false;
    if (pagina->inicializado_) pagina->AtualizaDados();
  });
}

QWidget* TPaginaEditor::CampoNatureza() const {
  auto* campo = findChild<QWidget*>(QStringLiteral("CbTipoDeclarante"));
  return campo && campo->isEnabled() && campo->isVisibleTo(this) ? campo : nullptr;
}
void TPaginaEditor::Finaliza() { inicializado_ = false; }

// --- TBarraFichas ------------------------------------------------------------------

void TBarraFichas::tenta(int alvo) {
  if (alvo < 0 || alvo == currentIndex() || !isTabEnabled(alvo) || !isTabVisible(alvo)) return;
  if (PodeMudar && !PodeMudar(currentIndex(), alvo)) return;
  setCurrentIndex(alvo);
  if (AoMudarPeloUsuario) AoMudarPeloUsuario();
}

void TBarraFichas::mousePressEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton) return QTabBar::mousePressEvent(evento);
  tenta(tabAt(evento->position().toPoint()));
  evento->accept();
}

void TBarraFichas::keyPressEvent(QKeyEvent* evento) {
  const int passo = evento->key() == Qt::Key_Left ? -1 : evento->key() == Qt::Key_Right ? 1 : 0;
  if (passo == 0) return QTabBar::keyPressEvent(evento);
  for (int i = currentIndex() + passo; i >= 0 && i < count(); i += passo)
    if (isTabEnabled(i) && isTabVisible(i)) {
      tenta(i);
      break;
    }
  evento->accept();
}

void TBarraFichas::wheelEvent(QWheelEvent* evento) { evento->ignore(); }

// --- TFrDeclaracao ---------------------------------------------------------------------

TFrDeclaracao::TFrDeclaracao(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrDeclaracao"));
  DefineContextoAjuda(this, 50000);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* paginas = new TPaginas(this);
  paginas_ = paginas;
  paginas_->setObjectName(QStringLiteral("PgDeclaracao"));
  fichas_ = paginas->fichas;
  fichas_->setCursor(Qt::PointingHandCursor);
  DefineContextoAjuda(paginas_, 12000);
  layout->addWidget(paginas_);
  for (int i = 0; i < 6; ++i) {
    auto* pagina = new QWidget(paginas_);
    pagina->setObjectName(QString::fromLatin1(kPaginas[i].nome));
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    paginasWidgets_[i] = pagina;
    paginas_->addTab(pagina, u(kPaginas[i].legenda));
    DefineFrame(static_cast<Pagina>(i), new TPaginaEditor(semAtalho(u(kPaginas[i].legenda)), pagina));
  }
  for (Pagina p : {TsFundos, TsAdvogado, TsComprovante}) {
    paginas_->setTabEnabled(p, false);
    paginas_->setTabVisible(p, false);
  }
  fichas_->PodeMudar = [this](int de, int para) { return PgDeclaracaoChanging(de, para); };
  fichas_->AoMudarPeloUsuario = [this] {
    if (OnChange) OnChange();
  };
  paginas_->setEnabled(false);
  setEnabled(false);
  hide();
}

void TFrDeclaracao::DefineFrame(Pagina pagina, TPaginaEditor* frame) {
  QWidget* w = paginasWidgets_[pagina];
  if (frames_[pagina]) {
    w->layout()->removeWidget(frames_[pagina]);
    frames_[pagina]->AcompanhaDados(nullptr);
    frames_[pagina]->deleteLater();
  }
  frame->setParent(w);
  w->layout()->addWidget(frame);
  frames_[pagina] = frame;
}

bool TFrDeclaracao::PaginaLigada(Pagina pagina) const {
  return paginas_->isTabVisible(pagina) && paginas_->isTabEnabled(pagina);
}

TFrDeclaracao::Pagina TFrDeclaracao::PaginaAtiva() const { return static_cast<Pagina>(paginas_->currentIndex()); }

void TFrDeclaracao::AtivaPagina(Pagina pagina) {
  anterior_ = paginas_->currentIndex();
  paginas_->setCurrentIndex(pagina);
}

void TFrDeclaracao::Abre(TPosicionaCampo posicionaCampo, QWidget* janelaPrincipal) {
  posicionaCampo_ = std::move(posicionaCampo);
  principal_ = janelaPrincipal;
  paginas_->setCurrentIndex(TsInformacoes);
  anterior_ = TsInformacoes;
  DefineContextoAjuda(paginas_, 12000);
  if (!vesk_) return;
  for (TPaginaEditor* frame : frames_) frame->AcompanhaDados(&vesk_->DadosGravados());
  frames_[TsInformacoes]->Inicializa(*vesk_, catalogo_, 0, false);
  if (comprovante_ && !paginas_->isTabEnabled(TsComprovante))
    frames_[TsComprovante]->Inicializa(*vesk_, catalogo_, 0, false);
  frames_[TsBeneficiariosVesk]->Inicializa(*vesk_, catalogo_, 0, false);
  if (fundos_ && !paginas_->isTabEnabled(TsFundos)) frames_[TsFundos]->Inicializa(*vesk_, catalogo_, 1, false);
  if (judicial_) frames_[TsAdvogado]->Inicializa(*vesk_, catalogo_, 1, true);
  frames_[TsResumo]->Inicializa(*vesk_, catalogo_, 0, false);
}

void TFrDeclaracao::Fecha() {
  frames_[TsInformacoes]->Finaliza();
  frames_[TsBeneficiariosVesk]->Finaliza();
  frames_[TsResumo]->Finaliza();
  HabilitaFundos(false);
  HabilitaJudicial(false);
  HabilitaComprovante(false);
  for (TPaginaEditor* frame : frames_) frame->AcompanhaDados(nullptr);
  hide();
  setEnabled(false);
  paginas_->setEnabled(false);
}

void TFrDeclaracao::liga(Pagina pagina, bool ligar) {
  bool& flag = pagina == TsFundos ? fundos_ : pagina == TsAdvogado ? judicial_ : comprovante_;
  if (ligar) {
    if (!paginas_->isTabEnabled(pagina)) {
      if (pagina == TsAdvogado && vesk_)
        paginas_->setTabText(TsAdvogado, vesk_->ObtemAnoCalendario() < "2005" ? u("&Justiça do Trabalho")
                                                                               : u("&Just. Trab./Fed"));
      paginas_->setTabEnabled(pagina, true);
      paginas_->setTabVisible(pagina, true);
      if (vesk_) frames_[pagina]->Inicializa(*vesk_, catalogo_, pagina == TsComprovante ? 0 : 1, pagina == TsAdvogado);
    }
  } else {
    paginas_->setCurrentIndex(TsInformacoes);
    if (flag) frames_[pagina]->Finaliza();
    paginas_->setTabVisible(pagina, false);
    paginas_->setTabEnabled(pagina, false);
  }
  flag = ligar;
  // The summary shows the totals of the annex sources whose page is on.
  if (auto* resumo = dynamic_cast<TFrResumo*>(frames_[TsResumo])) {
    if (pagina == TsFundos) resumo->DefineMostraFundos(ligar);
    if (pagina == TsAdvogado) resumo->DefineMostraJudicial(ligar);
  }
}

void TFrDeclaracao::HabilitaFundos(bool flag) { liga(TsFundos, flag); }
void TFrDeclaracao::HabilitaJudicial(bool flag) { liga(TsAdvogado, flag); }
void TFrDeclaracao::HabilitaComprovante(bool flag) { liga(TsComprovante, flag); }

// The control the window's focus stands on, also while another window (a
// message box, the search window) is active: what was being typed there is
// still pending. A disabled window (during the pending-issues check) keeps
// no focus: the control the focus last reached stands for it.
QWidget* TFrDeclaracao::ObtemControleAtivo() const {
  if (QWidget* foco = window()->focusWidget()) return foco;
  return platform::forms::activeControl(window());
}

bool TFrDeclaracao::ControleAtivoAceita() {
  QWidget* ativo = ObtemControleAtivo();
  if (ativo && isAncestorOf(ativo)) {
    if (auto* e = qobject_cast<TVeskCustomEdit*>(ativo); e && !e->ValidaSaida()) return false;
    if (auto* m = qobject_cast<TVeskMemo*>(ativo); m && !m->ValidaSaida()) return false;
    for (QWidget* w = ativo; w && w != this; w = w->parentWidget()) {
      if (auto* g = qobject_cast<TVeskCustomGrid*>(w); g && !g->ConfirmaEdicao()) return false;
      if (auto* p = dynamic_cast<TPaginaEditor*>(w); p && !p->AceitaDigitado()) return false;
    }
  }
  return true;
}

bool TFrDeclaracao::PodeSair() {
  if (!ControleAtivoAceita()) return false;
  if (!frames_[TsInformacoes]->PodeSair()) return false;
  if (!frames_[TsBeneficiariosVesk]->PodeSair()) return false;
  if (fundos_ && !frames_[TsFundos]->PodeSair()) return false;
  if (judicial_ && !frames_[TsAdvogado]->PodeSair()) return false;
  // The proof keeps what was typed only when it is stored: whoever leaves
  // (a command, the close, the end) may never move the focus off the page.
  if (comprovante_ && !frames_[TsComprovante]->SaiDaPagina()) return false;
  return true;
}

bool TFrDeclaracao::PgDeclaracaoChanging(int de, int para) {
  // A nature is asked for only where the page lets the user give one: a
  // page without the field would otherwise keep the user on it for good.
  if (de == TsInformacoes && vesk_ && vesk_->ObtemContribuinte().TipoNi() == TiposNi::Cnpj &&
      frames_[TsInformacoes]->CampoNatureza()) {
    TNatureza* natureza = vesk_->ObtemNatureza();
    if (!natureza || natureza->Descricao().empty()) {
      TErro::MostraMensagem(TErro::ObtemMensagem(14), TipoDialogo::Informacao);
      return false;
    }
  }
  anterior_ = de;
  (void)para;
  return true;
}

} // namespace vesk
