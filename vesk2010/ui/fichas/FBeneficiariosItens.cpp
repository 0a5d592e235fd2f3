// The items in the beneficiaries frame: the code typed and checked, the key
// decided (an existing item is loaded instead of a duplicate; the question of
// the silent partnership), the moments of saving, moving through the items,
// starting, deleting and undoing one, and the screen reshaped by the code.
#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridMeses.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace vesk {

namespace {

QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }
std::string cp(const QString& texto) { return platform::qstringToCp1252(texto); }

constexpr int kPaginaRendimentos = 0, kPaginaCompensacao = 1, kPaginaSubJudice = 2;

} // namespace

QWidget* TFrBeneficiarios::Controle(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<TVeskLookupCombo*>(p) || qobject_cast<TVeskCustomGrid*>(p)) return p;
  return w;
}

QWidget* TFrBeneficiarios::Destino() { return Controle(QApplication::focusWidget()); }

bool TFrBeneficiarios::CodigoValorRetido(const QString& codigo) {
  static const std::array<const char*, 23> kCodigos = {"3746", "3770", "5952", "5960", "5979", "5987", "4085", "4397",
                                                       "4407", "4409", "6147", "6175", "6188", "6190", "8739", "8767",
                                                       "8850", "8663", "9060", "6243", "6228", "6256", "6230"};
  return std::any_of(kCodigos.begin(), kCodigos.end(), [&](const char* c) { return codigo == QLatin1String(c); });
}

QString TFrBeneficiarios::CodigoDigitado() const { return dblcCodRet_->Texto(); }

std::string TFrBeneficiarios::TextoCpfCnpjMascarado() const {
  std::string t = TNi::RemoveMascara(cp(deCpfCnpjBenef_->text()));
  TNi::FormataPorTamanho(t);
  return t;
}

std::uint16_t TFrBeneficiarios::Mensagem(std::uint16_t numero, const std::string& argumentos, std::uint8_t tipo) {
  return static_cast<std::uint16_t>(
      TErro::MostraMensagem(TErro::FormataMensagem(numero, argumentos), tipo, 0, Botao::Ok));
}

void TFrBeneficiarios::FocaSelecionado(TVeskEdit* edit) {
  Foca(edit);
  edit->selectAll();
}

bool TFrBeneficiarios::EhGrade(const QWidget* w) const {
  return w && (w == dgrRendimentosDeducoes_ || w == dgcCompensacao_ || w == dgsSubJudiceDeducoes_);
}

// Whether the control taking the focus sits directly on a value page, the
// key panel, the annex panel or the process panel.
bool TFrBeneficiarios::ParenteDoPainel(const QWidget* w) const {
  const QWidget* pai = w ? w->parentWidget() : nullptr;
  return pai && (pai == tsRendimentosTrib_ || pai == tsCompensacao_ || pai == tsSubJudice_ ||
                 pai == pnChaveVeskItem_ || pai == pnIdentificacaoFundo_ || pai == pnIdentificacaoProcesso_);
}

// --- bindings -------------------------------------------------------------------------------------

void TFrBeneficiarios::AssociaVeskItem() {
  if (item_) dblcCodRet_->DefineTexto(q(item_->CodigoRetencao().Codigo()));
}

void TFrBeneficiarios::AssociaBeneficiario() {
  deCpfCnpjBenef_->AssociaDado(item_ ? &item_->Beneficiario() : nullptr);
  deNomeBenef_->AssociaDado(item_ ? &item_->Beneficiario().Nome : nullptr);
}

void TFrBeneficiarios::AssociaProcesso() {
  deProcesso_->AssociaDado(item_ ? &item_->Processo() : nullptr);
  deVara_->AssociaDado(item_ ? &item_->Vara() : nullptr);
  deMunicipio_->AssociaDado(item_ ? &item_->Municipio() : nullptr);
}

void TFrBeneficiarios::AssociaValores() {
  AssociaProcesso();
  dgrRendimentosDeducoes_->DefineItem(item_.get());
  dgcCompensacao_->DefineItem(item_.get());
  dgsSubJudiceDeducoes_->DefineItem(item_.get());
}

// --- the code ------------------------------------------------------------------------------------

std::uint16_t TFrBeneficiarios::AtualizaCodigo() {
  if (!item_ || !vesk_) return 0;
  const std::string digitado = cp(CodigoDigitado());
  TCodigoRetencao& linha = item_->CodigoRetencao();
  if (linha.Codigo() == digitado && (digitado.empty() || !item_->Alterado())) return 0;
  item_->DefineCodigoRetencao(linha);
  linha.DefineCodigo(digitado);
  linha.Ano = vesk_->ObtemAnoCalendario();
  item_->ItemJudicial = EhAdv() ? 1 : 0;
  linha.DefineAnexo(modoAnexo_ ? (item_->ItemJudicial ? "2" : "1") : "0");
  const std::uint16_t r = item_->ValidaCodigo();
  item_->DefineCodigoRetencao(linha);
  if (r == 0) RefazTela();
  return r;
}

// --- saving --------------------------------------------------------------------------------------

std::uint16_t TFrBeneficiarios::SalvaVeskItem() {
  if (!itens_ || !item_) return 0;
  if (!item_->Alterado() && !item_->Beneficiario().Alterado()) return 0;
  if (const std::uint16_t r = item_->ValidaChave()) {
    AtualizaBotoes();
    return r;
  }
  if (const std::uint16_t r = item_->Beneficiario().Valida()) {
    Foca(deNomeBenef_);
    return r;
  }
  if (const std::uint16_t r = item_->ValidaVigenciaCodigo()) {
    const std::string texto = TErro::FormataMensagem(r, item_->CodigoRetencao().Codigo());
    if (r <= 199) TErro::MostraMensagem(texto, TipoDialogo::Erro, 50600, Botao::Ok | Botao::Ajuda);
    else TErro::MostraMensagem(texto, TipoDialogo::Erro, 0, Botao::Ok);
    Foca(dblcCodRet_);
    return r;
  }
  try {
    itens_->GravaItem(*item_);
  } catch (const EColecaoError& e) {
    if (e.Numero() != 93) throw;
    Foca(deCpfCnpjBenef_);
    e.Mostra();
    return 93;
  }
  AtualizaBotoes();
  return 0;
}

// A save on leaving a panel; when it moved the focus to the field to correct,
// the exit is refused, so that the click that was leaving is dropped.
// While the page is being hidden (another page chosen) the panels' own
// checks stay quiet: leaving the frame checks and saves once (PodeSair).
bool TFrBeneficiarios::Oculto() const { return !isVisible(); }

// On the way to undo nothing is stored: what was typed is what it takes back.
bool TFrBeneficiarios::PnChaveVeskItemExit() {
  if (Oculto()) return true;
  QWidget* destino = QApplication::focusWidget();
  if (destino && destino == bbDesfazer_) return true;
  SalvaVeskItem();
  return QApplication::focusWidget() == destino;
}

bool TFrBeneficiarios::PCVeskItemExit() {
  if (Oculto()) return true;
  QWidget* destino = QApplication::focusWidget();
  if (destino && destino == bbDesfazer_) return true;
  SalvaVeskItem();
  return QApplication::focusWidget() == destino;
}

bool TFrBeneficiarios::Panel2Exit() {
  if (Oculto()) return true;
  QWidget* foco = QApplication::focusWidget();
  QWidget* destino = Controle(foco);
  if (destino == bbDelete_ || destino == bbDesfazer_) return true;
  if (destino == deCpfCnpjBenef_ || destino == deNomeBenef_ || EhGrade(destino)) {
    // The values wait for a complete key: the first empty field of it.
    if (CodigoDigitado().trimmed().isEmpty()) Foca(dblcCodRet_);
    else if (deCpfCnpjBenef_->text().trimmed().isEmpty()) Foca(deCpfCnpjBenef_);
    else if (deNomeBenef_->text().trimmed().isEmpty()) Foca(deNomeBenef_);
    return QApplication::focusWidget() == foco;
  }
  SalvaVeskItem();
  return QApplication::focusWidget() == foco;
}

void TFrBeneficiarios::DeNomeBenefExit() {
  if (EhAdv() || !item_) return;
  QWidget* destino = Destino();
  if (destino == bbDesfazer_) return;
  SalvaAoSairProcesso(destino, dblcCodRet_);
}

// The saves on leaving the name or a process field: only for a beneficiary
// with a valid identity and a name, going to a value page or a panel of the
// item; a refused code date sends the focus to focoVigencia.
void TFrBeneficiarios::SalvaAoSairProcesso(QWidget* destino, QWidget* focoVigencia) {
  if (!item_ || Oculto()) return;
  TBeneficiarioVesk& b = item_->Beneficiario();
  if (b.Valida() != 0 || b.Nome.ObtemTexto().empty() || !ParenteDoPainel(destino)) return;
  const std::uint16_t r = SalvaVeskItem();
  if (r >= 198 && r <= 201) Foca(focoVigencia);
}

void TFrBeneficiarios::DeProcessoExit() { SalvaAoSairProcesso(Destino(), deVara_); }
void TFrBeneficiarios::DeVaraExit() { SalvaAoSairProcesso(Destino(), deMunicipio_); }
void TFrBeneficiarios::DeMunicipioExit() { SalvaAoSairProcesso(Destino(), dblcCodRet_); }

// Leaving the code and the CPF/CNPJ: the key is decided here.
bool TFrBeneficiarios::Panel3Exit() {
  if (!itens_ || !item_ || !vesk_ || Oculto()) return true;
  QWidget* foco = QApplication::focusWidget();
  QWidget* destino = Controle(foco);
  if (destino == bbDelete_ || destino == bbDesfazer_) return true;
  TBeneficiarioVesk& b = item_->Beneficiario();
  const bool novo = item_->VeskItemDk().empty();
  if (novo && (b.ObtemNi().empty() || item_->CodigoRetencao().Codigo().empty()) && destino != deNomeBenef_) return true;
  const bool mudou = b.TNiContribuinte::Alterado() || item_->Alterado();
  std::uint16_t r = mudou ? item_->ValidaChave() : 0;
  if (r == 345) r = 0;
  const TContribuinte& declarante = vesk_->ObtemContribuinte();
  const std::string& codigo = item_->CodigoRetencao().Codigo();
  if (r == 0 && !b.ObtemNi().empty() && declarante.ObtemNi().substr(0, 8) == b.ObtemNi().substr(0, 8) &&
      !vesk_->ObtemScp() && declarante.TipoNi() == TiposNi::Cnpj && b.TipoNi() == TiposNi::Cnpj) {
    const int natureza = vesk_->ObtemNatureza() ? vesk_->ObtemNatureza()->Codigo() : 8;
    if (codigo == "1708" || codigo == "3426" || codigo == "5936" || !EhVesk() || (natureza != 0 && natureza != 7)) {
      if (codigo == "5936") r = 1;
    } else if (TErro::MostraMensagem(
                   cp(QString::fromUtf8("O declarante é sócio ostensivo de sociedade em conta de participação?")),
                   TipoDialogo::Aviso, 0, Botao::Sim | Botao::Nao) == Resposta::Sim) {
      vesk_->DefineScp(true);
    } else {
      r = 1;
    }
  }
  if (vesk_->ObtemScp() && b.ObtemNiFormatado() == declarante.ObtemNiFormatado() &&
      deNomeBenef_->text().isEmpty())
    b.Nome.CarregaNome(declarante.Nome.ObtemTexto());
  if (r == 0) {
    // An item of this beneficiary and code already stored is taken up
    // instead of a second one.
    if (novo && itens_->CarregaItem(*item_)) AtualizaBotoes();
    // An item left as it was shown needs no redrawing.
    if (mudou || novo) RefazTela();
    return true;
  }
  if (r == 76 || r == 77 || r == 78) {
    if (!deCpfCnpjBenef_->text().isEmpty()) Mensagem(r, TextoCpfCnpjMascarado(), TipoDialogo::Erro);
    else Mensagem(83, {}, TipoDialogo::Informacao);
  } else {
    Mensagem(r, cp(CodigoDigitado()), TipoDialogo::Erro);
  }
  FocaSelecionado(deCpfCnpjBenef_);
  return QApplication::focusWidget() == foco;
}

// --- navigation -----------------------------------------------------------------------------------

void TFrBeneficiarios::Navega(void (TFrBeneficiarios::*passo)()) {
  if (navegando_ || !itens_ || !item_) return;
  navegando_ = true;
  struct Guarda {
    bool& flag;
    ~Guarda() { flag = false; }
  } guarda{navegando_};
  // A stored item that cannot be saved stays on screen with what was typed.
  if (!item_->VeskItemDk().empty() && SalvaVeskItem() != 0) return;
  (this->*passo)();
  if (PodeFocar(dblcCodRet_)) {
    if (!item_->CodigoRetencao().Codigo().empty()) dblcCodRet_->DefineTexto(q(item_->CodigoRetencao().Codigo()));
    Foca(dblcCodRet_);
  }
  RefazTela();
  AtualizaBotoes();
  PrimeiraPagina();
}

void TFrBeneficiarios::PassoPrimeiro() { itens_->CarregaPrimeiro(*item_); }
void TFrBeneficiarios::PassoProximo() { itens_->CarregaProximo(*item_); }
void TFrBeneficiarios::PassoUltimo() { itens_->CarregaUltimo(*item_); }

void TFrBeneficiarios::PassoAnterior() {
  TVeskItem& gravado = itens_->ItemGravado();
  if (item_->VeskItemDk().empty() && !gravado.VeskItemDk().empty()) {
    // Back to the item that was on screen when this new one was started.
    gravado.CopiaPara(*item_);
    item_->DefineAlterado(false);
    item_->Beneficiario().DefineAlterado(false);
    return;
  }
  itens_->CarregaAnterior(*item_);
}

void TFrBeneficiarios::BbFirstClick() { Navega(&TFrBeneficiarios::PassoPrimeiro); }
void TFrBeneficiarios::BbPriorClick() { Navega(&TFrBeneficiarios::PassoAnterior); }
void TFrBeneficiarios::BbNextClick() { Navega(&TFrBeneficiarios::PassoProximo); }
void TFrBeneficiarios::BbLastClick() { Navega(&TFrBeneficiarios::PassoUltimo); }

void TFrBeneficiarios::PrimeiraPagina() {
  for (int i = 0; i < pcVeskItem_->count(); ++i)
    if (pcVeskItem_->isTabVisible(i) && pcVeskItem_->isTabEnabled(i)) {
      pcVeskItem_->setCurrentIndex(i);
      return;
    }
}

void TFrBeneficiarios::AtualizaBotoes() {
  if (!itens_) return;
  // Each state is decided before any is set: a button that has the focus
  // (it was just clicked) must not be disabled on the way.
  const bool semFonte = modoAnexo_ && (!anexoEditado_ || anexoEditado_->ObtemFonteDk().empty());
  bool inicio = !semFonte, fim = !semFonte;
  if (!semFonte) {
    inicio = !itens_->NoInicio();
    fim = !itens_->NoFim();
    // A new item stands outside the list: Previous goes back to the item
    // that was shown when it was started, wherever that one is in the list.
    if (item_ && item_->VeskItemDk().empty() && !itens_->Vazia()) inicio = true;
  }
  bbFirst_->setEnabled(inicio);
  bbPrior_->setEnabled(inicio);
  bbLast_->setEnabled(fim);
  bbNext_->setEnabled(fim);
  bbAdd_->setEnabled(!semFonte);
  bbDesfazer_->setEnabled(!semFonte);
  bbDelete_->setEnabled(!semFonte && (inicio || fim));
}

// --- new, delete, undo ----------------------------------------------------------------------------

void TFrBeneficiarios::BbAddClick() {
  if (!itens_ || !item_ || !vesk_) return;
  const QString codigo = CodigoDigitado();
  if (!deCpfCnpjBenef_->text().isEmpty()) {
    // The item shown is saved first and stays the one Prior returns to (the
    // former Prior-then-Next moved to the next item when there was no
    // previous one); one that cannot be saved keeps what was typed.
    if (!item_->VeskItemDk().empty() && SalvaVeskItem() != 0) return;
    dblcCodRet_->DefineTexto(codigo);
  }
  if (!vesk_->ObtemVeskDk().empty()) item_->CopiaPara(itens_->ItemGravado());
  item_->Limpa();
  // A valid code stays for the next item.
  if (AtualizaCodigo() != 0) {
    dblcCodRet_->DefineTexto({});
    AtualizaCodigo();
  }
  if (!CodigoDigitado().trimmed().isEmpty() && PodeFocar(deCpfCnpjBenef_))
    Foca(deCpfCnpjBenef_);
  else
    Foca(dblcCodRet_);
  platform::pumpEvents(true);
  RefazTela();
  AtualizaBotoes();
  PrimeiraPagina();
}

void TFrBeneficiarios::BbDeleteClick() {
  if (!itens_ || !item_) return;
  if (!item_->VeskItemDk().empty()) {
    const std::string argumentos = cp(deCpfCnpjBenef_->text()) + ";" + cp(CodigoDigitado());
    if (PerguntaDestrutiva(TErro::FormataMensagem(40, argumentos)) == Resposta::Sim)
      itens_->ExcluiItem(*item_);
  } else {
    // A new item is dropped: back to the collection's current row, or a
    // blank item when no row was reached yet.
    itens_->CarregaAtual(*item_);
    if (item_->VeskItemDk().empty()) {
      item_->Limpa();
      item_->DefineAlterado(false);
      item_->Beneficiario().DefineAlterado(false);
    }
  }
  Foca(dblcCodRet_);
  RefazTela();
  PrimeiraPagina();
  AtualizaBotoes();
}

// Undo puts back what was last stored of the item on screen and stores
// nothing: a stored item is read again by its key, so that what was typed
// since its last save goes; a new item is dropped for the item that was on
// screen when it was started (as Previous goes back to it), read as stored,
// or for a blank item when there was none. What the collection keeps of
// an item is never put back as it is: after "+" or a save it may be
// another item, or this one as it was before its last save.
void TFrBeneficiarios::BbDesfazerClick() {
  if (!itens_ || !item_) return;
  if (item_->VeskItemDk().empty()) {
    const TVeskItem& anterior = itens_->ItemGravado();
    if (!anterior.VeskItemDk().empty()) anterior.CopiaPara(*item_);
  }
  if (item_->VeskItemDk().empty() || !itens_->CarregaItem(*item_)) {
    item_->Limpa();
    item_->DefineAlterado(false);
    item_->Beneficiario().DefineAlterado(false);
  }
  RefazTela();
  AtualizaBotoes();
  Foca(dblcCodRet_);
}

// --- the code box ---------------------------------------------------------------------------------

// The two words go on two lines where the captions have two.
void TFrBeneficiarios::DblcCodRetChange() {
  dgrRendimentosDeducoes_->DefineTituloColuna(TVeskGridMesesDeducoes::ImpostoRetido,
                                              CodigoValorRetido(CodigoDigitado()) ? QStringLiteral("Valor\rRetido")
                                                                                  : QStringLiteral("Imposto\rRetido"));
}

void TFrBeneficiarios::DblcCodRetDropDown() {
  dblcCodRet_->Localiza(QStringLiteral("COD_RETENCAO"), CodigoDigitado(), false);
}

void TFrBeneficiarios::DblcCodRetCloseUp(bool escolheu) {
  if (escolheu && AtualizaCodigo() == 0) FocaSelecionado(deCpfCnpjBenef_);
}

void TFrBeneficiarios::DblcCodRetEnter() {
  if (modoProcesso_ && cmbTipoProcesso_->currentIndex() < 0 && PodeFocar(cmbTipoProcesso_)) {
    Foca(cmbTipoProcesso_);
    return;
  }
  DblcCodRetChange();
}

void TFrBeneficiarios::DblcCodRetPressEnter() { Foca(deCpfCnpjBenef_); }

bool TFrBeneficiarios::DblcCodRetExit() {
  if (Oculto()) return true;
  QWidget* foco = QApplication::focusWidget();
  QWidget* destino = Controle(foco);
  const bool vazio = CodigoDigitado().trimmed().isEmpty();
  if (vazio && (destino == deCpfCnpjBenef_ || destino == deNomeBenef_ || EhGrade(destino))) {
    Foca(dblcCodRet_);
    return false;
  }
  if (destino != bbDelete_ && destino != bbDesfazer_ && !vazio && deCpfCnpjBenef_->TemDado() &&
      deNomeBenef_->TemDado()) {
    if (const std::uint16_t r = AtualizaCodigo()) {
      Mensagem(r, cp(CodigoDigitado()), TipoDialogo::Erro);
      Foca(dblcCodRet_);
    }
  }
  DblcCodRetChange();
  return QApplication::focusWidget() == foco;
}

void TFrBeneficiarios::DeCpfCnpjBenefEnter() {
  if (item_ && item_->CodigoRetencao().Codigo().empty()) Foca(dblcCodRet_);
}

void TFrBeneficiarios::DeNomeBenefEnter() {
  if (!item_) return;
  if (item_->CodigoRetencao().Codigo().empty()) Foca(dblcCodRet_);
  else if (item_->Beneficiario().ObtemNi().empty()) Foca(deCpfCnpjBenef_);
}

// --- the screen by the item and its code ---------------------------------------------------------

void TFrBeneficiarios::RefazTela() {
  if (!item_) return;
  Sincroniza();
  const TCodigoRetencao& c = item_->CodigoRetencao();
  dblcCodRet_->DefineTexto(q(c.Codigo()));
  dblcCodRet_->Localiza(QStringLiteral("COD_RETENCAO"), q(c.Codigo()), false);
  AssociaValores();
  const std::array<TVeskGridMesesDeducoes*, 2> grades = {dgrRendimentosDeducoes_, dgsSubJudiceDeducoes_};
  const int compensacao = pcVeskItem_->indexOf(tsCompensacao_), subJudice = pcVeskItem_->indexOf(tsSubJudice_);
  const bool pj = c.PfPjAmbos() == "J" || (c.PfPjAmbos() == "A" && item_->Beneficiario().TipoNi() == TiposNi::Cnpj);
  if (pj) {
    for (TVeskGridMesesDeducoes* g : grades) {
      g->DefineMultiLinha(false);
      g->DefineDeducao(false);
      g->DefineDeducaoPO(false);
      g->DefineDeducaoPP(false);
      g->DefineDeducaoDP(false);
      g->DefineDeducaoPA(false);
    }
    for (int i : {compensacao, subJudice})
      if (pcVeskItem_->isTabEnabled(i)) pcVeskItem_->setTabVisible(i, false);
  } else {
    const bool po = c.DeducaoPrevidenciaOficial() != 0, pp = c.DeducaoPrevidenciaPrivada() != 0,
               dp = c.DeducaoDependentes() != 0, pa = c.DeducaoPensao() != 0;
    for (TVeskGridMesesDeducoes* g : grades) {
      g->DefineDeducao(c.PermiteDeducao() != 0);
      g->DefineDeducaoPO(po);
      g->DefineDeducaoPP(pp);
      g->DefineDeducaoDP(dp);
      g->DefineDeducaoPA(pa);
      g->DefineMultiLinha(po || pp || dp || pa);
    }
    const bool suspensa = c.PermiteSubJudice != 0;
    for (int i : {compensacao, subJudice}) {
      pcVeskItem_->setTabEnabled(i, suspensa);
      pcVeskItem_->setTabVisible(i, suspensa);
    }
  }
  if (!deCpfCnpjBenef_->text().isEmpty()) {
    for (TVeskEdit* e : {deProcesso_, deVara_, deMunicipio_}) e->setEnabled(true);
    AssociaProcesso();
  }
  RefazTelaDependeCodigo();
  DefineContextoAjuda(pcVeskItem_, 12060);
}

void TFrBeneficiarios::RefazTelaDependeCodigo() {
  if (!item_ || !vesk_) return;
  const TCodigoRetencao& c = item_->CodigoRetencao();
  const std::string& codigo = c.Codigo();
  const bool pj = item_->Beneficiario().TipoNi() == TiposNi::Cnpj;
  const bool treze = codigo == "0561" || (codigo == "5936" && !pj) ||
                     (codigo == "0588" && vesk_->ObtemAnoCalendario() >= "2002");
  dgrRendimentosDeducoes_->DefineDecimoTerceiro(treze);
  dgcCompensacao_->DefineDecimoTerceiro(treze);
  dgsSubJudiceDeducoes_->DefineDecimoTerceiro(treze);
  if (!treze) item_->ZeraDecimoTerceiro();
  switch (c.CodigoEspecial) {
    case 1:
      deProcesso_->setMaxLength(15);
      label6_->setText(QString::fromUtf8("Seção/Subseção"));
      label6_->show();
      deMunicipio_->show();
      break;
    case 2:
      deProcesso_->setMaxLength(17);
      label6_->setText(QString::fromUtf8("Cidade/Comarca"));
      label6_->show();
      deMunicipio_->show();
      break;
    default:
      label6_->hide();
      deMunicipio_->hide();
      break;
  }
}

// --- the Enter chain and the value pages -----------------------------------------------------------

namespace {
QWidget* PrimeiraQuePodeFocar(std::initializer_list<QWidget*> controles) {
  for (QWidget* w : controles)
    if (w && w->isVisible() && w->isEnabled()) return w;
  return nullptr;
}
} // namespace

void TFrBeneficiarios::DeNomeBenefPressEnter() {
  QWidget* alvo = PrimeiraQuePodeFocar({EhAdv() ? static_cast<QWidget*>(deProcesso_) : nullptr,
                                        dgrRendimentosDeducoes_, dgcCompensacao_, dgsSubJudiceDeducoes_});
  if (alvo) Foca(alvo);
}

void TFrBeneficiarios::DeProcessoPressEnter() {
  if (!deProcesso_->text().isEmpty()) {
    Foca(deVara_);
    return;
  }
  if (item_) {
    item_->Vara().Limpa();
    item_->Municipio().Limpa();
  }
  deVara_->clear();
  deMunicipio_->clear();
  if (QWidget* g = PrimeiraQuePodeFocar({dgrRendimentosDeducoes_, dgcCompensacao_, dgsSubJudiceDeducoes_}))
    Foca(g);
}

void TFrBeneficiarios::DeVaraPressEnter() {
  if (QWidget* alvo =
          PrimeiraQuePodeFocar({deMunicipio_, dgrRendimentosDeducoes_, dgcCompensacao_, dgsSubJudiceDeducoes_}))
    Foca(alvo);
}

void TFrBeneficiarios::DeMunicipioPressEnter() {
  if (QWidget* g = PrimeiraQuePodeFocar({dgrRendimentosDeducoes_, dgcCompensacao_, dgsSubJudiceDeducoes_}))
    Foca(g);
}

void TFrBeneficiarios::DgrRendimentosDeducoesPressEnter() {
  if (pcVeskItem_->isTabVisible(kPaginaCompensacao) || pcVeskItem_->isTabVisible(kPaginaSubJudice) ||
      !PodeFocar(dblcCodRet_))
    return;
  if (SalvaVeskItem() != 0) return;
  BbAddClick();
  Foca(dblcCodRet_);
}

void TFrBeneficiarios::PnChaveVeskItemEnter() {
  if (!modoAnexo_ || !anexoEditado_ || !anexoEditado_->ObtemFonteDk().empty()) return;
  // No values of a source not saved yet: its identification first.
  if (!anexoEditado_->ObtemContribuinte().ObtemNi().empty() && PodeFocar(deNomeFundo_))
    Foca(deNomeFundo_);
  else
    Foca(dblcFundos_);
}

void TFrBeneficiarios::PCVeskItemEnter() {
  if (!fonte_ || !item_) return;
  if (!fonte_->ObtemFonteDk().empty() && item_->VeskItemDk().empty()) {
    // Values are typed only on a stored item.
    Foca(dblcCodRet_);
    return;
  }
  if (fonte_->ObtemFonteDk().empty()) Foca(dblcFundos_);
  AssociaValores();
  AssociaProcesso();
}

void TFrBeneficiarios::PCVeskItemChange(int pagina) {
  static const int contextos[] = {12060, 12070, 12080};
  if (pagina >= 0 && pagina < 3) DefineContextoAjuda(pcVeskItem_, contextos[pagina]);
}

} // namespace vesk
