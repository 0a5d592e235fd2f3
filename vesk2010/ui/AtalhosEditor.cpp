/*
 * Turns Alt keys pressed in the main window into page changes and button clicks in the declaration
 * editor. eventFilter sees the events of the whole application, keeps those that reach the focused
 * control and passes the key to FormKeyDown, which checks the state of the editor and then acts by
 * key and active page. One key can arrive twice, as shortcut override and as key press, so the
 * decision taken on the first is remembered for the second. Buttons are found by object name and
 * inner tabs by caption, so renaming one leaves its key without effect.
 */
#include "vesk2010/ui/AtalhosEditor.h"

#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

namespace vesk {

namespace {

using P = TFrDeclaracao;

// Works on its own copy and drops each ampersand, so captions compare equal wherever the mnemonic
// stands: "Infor&mações" gives "Informações".
QString semAtalho(QString texto) { return texto.remove(QLatin1Char('&')); }

// The record button of that name in a page's frame, pressed when enabled.
void Pressiona(TPaginaEditor* frame, const char* nome) {
  if (!frame) return;
  if (auto* b = frame->findChild<QAbstractButton*>(QString::fromLatin1(nome)); b && b->isEnabled()) b->click();
}

// The income-proof frame's inner tab of that caption, when it shows.
void AtivaAbaInterna(TPaginaEditor* frame, const QString& legenda) {
  if (!frame) return;
  const QString alvo = semAtalho(legenda);
  // The first match ends the search, with TPaginasMultiLinha tried before the plain tab widgets. A
  // hidden or disabled tab doesn't match, so without a usable one the current tab stays.
  for (auto* p : frame->findChildren<TPaginasMultiLinha*>())
    for (int i = 0; i < p->count(); ++i)
      if (semAtalho(p->tabText(i)) == alvo && p->isTabVisible(i) && p->isTabEnabled(i)) {
        p->setCurrentIndex(i);
        return;
      }
  for (auto* p : frame->findChildren<QTabWidget*>())
    for (int i = 0; i < p->count(); ++i)
      if (semAtalho(p->tabText(i)) == alvo && p->isTabVisible(i) && p->isTabEnabled(i)) {
        p->setCurrentIndex(i);
        return;
      }
}

// The focus stands on the identification panel of a fund or process.
bool NaIdentificacao(TPaginaEditor* frame) {
  // The cast gives null for a null frame as for one of another type; the answer is then false and
  // the callers choose the plain record buttons.
  auto* b = dynamic_cast<TFrBeneficiarios*>(frame);
  QWidget* painel = b ? b->PnIdentificacaoFundo() : nullptr;
  QWidget* ativo = b ? b->ControleAtivo() : nullptr;
  return painel && ativo && (ativo == painel || painel->isAncestorOf(ativo));
}

// Plus and minus count only from the keypad, where they act as Insert and Delete; the same signs
// on the main row go on unhandled.
bool TeclaDaTabela(int tecla, bool teclado) {
  switch (tecla) {
    case Qt::Key_R: case Qt::Key_C: case Qt::Key_I: case Qt::Key_B: case Qt::Key_U: case Qt::Key_J:
    case Qt::Key_N: case Qt::Key_M: case Qt::Key_L: case Qt::Key_Backspace: case Qt::Key_PageUp:
    case Qt::Key_Left: case Qt::Key_PageDown: case Qt::Key_Right: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Insert: case Qt::Key_Delete:
      return true;
    case Qt::Key_Plus: case Qt::Key_Minus: return teclado;
    default: return false;
  }
}

} // namespace

TAtalhosEditor::TAtalhosEditor(TVesk2010& principal) : QObject(&principal), principal_(principal) {
  qApp->installEventFilter(this);
}

TAtalhosEditor::~TAtalhosEditor() = default;

bool TAtalhosEditor::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(objeto);
  if (!w || w->window() != &principal_) return false;
  // A key travels up from the focused control: it is looked at once, there.
  QWidget* foco = QApplication::focusWidget();
  // Without a focused control in this window, the main window itself takes its place.
  if (w != (foco && foco->window() == &principal_ ? foco : static_cast<QWidget*>(&principal_))) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  // A key without Alt also drops a remembered decision, so that it can't be applied to a later key
  // press.
  if (!(tecla->modifiers() & Qt::AltModifier)) {
    pendente_ = false;
    return false;
  }
  if (tipo == QEvent::ShortcutOverride) {
    pendente_ = true;
    teclaPendente_ = tecla->key();
    consumidaPendente_ = FormKeyDown(tecla->key(), tecla->modifiers());
    if (consumidaPendente_) evento->accept();
    return consumidaPendente_;
  }
  // The key press answers with the decision already taken, true or false, and doesn't run the
  // table again: Alt+Right would otherwise click BbNext twice. Only the key is compared, since the
  // action may have moved the focus to another control.
  if (pendente_ && tecla->key() == teclaPendente_) {
    pendente_ = false;
    return consumidaPendente_;
  }
  pendente_ = false;
  return FormKeyDown(tecla->key(), tecla->modifiers());
}

bool TAtalhosEditor::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
  const bool teclado = modificadores & Qt::KeypadModifier;
  if (teclado && tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return true;  // discarded
  if (!(modificadores & Qt::AltModifier) || !TeclaDaTabela(tecla, teclado)) return false;
  TFrDeclaracao& fr = *principal_.FrDeclaracao();
  if (!principal_.DeclaracaoAberta() || !fr.isEnabled()) return false;
  // What is being typed is checked first; a refused content keeps the user
  // there. The key is taken then: the tabs' own mnemonics would change the
  // page past the refusal.
  if (!fr.ControleAtivoAceita()) return true;

  const P::Pagina pagina = fr.PaginaAtiva();
  TPaginaEditor* frame = fr.Frame(pagina);
  const bool beneficiarios = pagina == P::TsBeneficiariosVesk;
  const bool anexo = pagina == P::TsFundos || pagina == P::TsAdvogado;
  const bool comprovante = pagina == P::TsComprovante;
  // A page chosen by its letter, as the tab's own accelerator would: the
  // page becomes active and its change event runs.
  auto vai = [&](P::Pagina alvo) {
    if (!fr.PaginaLigada(alvo)) return;
    fr.AtivaPagina(alvo);
    if (fr.OnChange) fr.OnChange();
  };
  // The result tells whether the key is consumed, not whether a button was clicked: on TsFundos
  // and TsAdvogado the click happens and the key still goes on.
  auto registro = [&](const char* nome) {
    if (beneficiarios || anexo || comprovante) Pressiona(frame, nome);
    return beneficiarios || comprovante;
  };

  switch (tecla) {
    case Qt::Key_R: vai(P::TsResumo); return false;
    case Qt::Key_C: {
      TVesk* vesk = &principal_.ObtemDeclaracao();
      // The page is tested here as well as in vai, which gives no sign when it is off; the focus
      // step below would otherwise run without the page change.
      if (vesk->ObtemAnoCalendario() < vesk->ObtemAnoOrdinario() || !fr.PaginaLigada(P::TsComprovante)) return false;
      vai(P::TsComprovante);
      if (QWidget* painel = fr.Frame(P::TsComprovante)->findChild<QWidget*>(QStringLiteral("Panel2"))) {
        // A panel that takes no focus itself hands it to the next widget of the focus chain, but
        // only if that one lies inside the panel.
        if (painel->focusPolicy() != Qt::NoFocus)
          painel->setFocus(Qt::ShortcutFocusReason);
        else if (QWidget* primeiro = painel->nextInFocusChain(); primeiro && painel->isAncestorOf(primeiro))
          primeiro->setFocus(Qt::ShortcutFocusReason);
      }
      return false;
    }
    case Qt::Key_I: vai(P::TsInformacoes); return false;
    case Qt::Key_B: vai(P::TsBeneficiariosVesk); return false;
    case Qt::Key_U: vai(P::TsFundos); return false;
    case Qt::Key_J: vai(P::TsAdvogado); return false;
    case Qt::Key_N:
    case Qt::Key_M:
    case Qt::Key_L: {
      if (!comprovante) return false;
      const char* legenda = tecla == Qt::Key_N   ? "&Natureza do rendimento"
                            : tecla == Qt::Key_M ? "Infor&mações complementares - Retenções IR de PJ para PJ"
                                                 : "Inf. comp&lementares - Retenções órgãos públicos e estatais";
      AtivaAbaInterna(frame, QString::fromUtf8(legenda));
      return true;
    }
    case Qt::Key_Backspace:
      // The active page meets at most one of the three tests. The key is consumed even when it
      // meets none or the button is disabled.
      if (beneficiarios) Pressiona(frame, "BbDesfazer");
      if (comprovante) Pressiona(frame, "BbCancel");
      if (anexo) Pressiona(frame, NaIdentificacao(frame) ? "BbDesfazerFundo" : "BbDesfazer");
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left: return registro("BbPrior");
    case Qt::Key_PageDown:
    case Qt::Key_Right: return registro("BbNext");
    case Qt::Key_End: return registro("BbLast");
    case Qt::Key_Home: return registro("BbFirst");
    case Qt::Key_Insert:
    case Qt::Key_Plus:
      if (beneficiarios) Pressiona(frame, "BbAdd");
      if (anexo) Pressiona(frame, NaIdentificacao(frame) ? "BbAddFundo" : "BbAdd");
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Minus:
      if (beneficiarios) Pressiona(frame, "BbDelete");
      if (anexo) Pressiona(frame, NaIdentificacao(frame) ? "BbDeleteFundo" : "BbDelete");
      return true;
    default: return false;
  }
}

} // namespace vesk
