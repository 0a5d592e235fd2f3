// The annex source in the beneficiaries frame: choosing a fund or club, a
// lawyer or a process in the selector, checking and saving its identity,
// adding, deleting and undoing a source (each frame its own pending new
// source), the lawyer of a process, and the process type with the re-coding
// of the process's items, which stands or falls whole.
#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/firebird/FbQuery.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/edicao/ParadasDaChave.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace vesk {

// The frame's own refusal of an annex identity (253, 254, 332, 369); the
// model has a class of the same name for its own.
namespace FBeneficiariosVesk {
class EAnexoInvalido : public TErro {
public:
  explicit EAnexoInvalido(const TErro& e) : TErro(e) {}
};
} // namespace FBeneficiariosVesk

namespace {

QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }
std::string cp(const QString& texto) { return platform::qstringToCp1252(texto); }

std::string Apara(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  return t;
}

// A process number is at least 17 characters, zeros on the left.
std::string Preenche17(std::string numero) {
  if (numero.size() < 17) numero.insert(0, 17 - numero.size(), '0');
  return numero;
}

[[noreturn]] void Recusa(std::uint16_t numero, const std::string& argumento) {
  throw FBeneficiariosVesk::EAnexoInvalido(TErro::Create(numero, argumento));
}

const char* CodigoDoTipo(std::uint8_t tipo) { return tipo == 0 ? "5928" : tipo == 1 ? "5936" : ""; }

} // namespace

// --- wiring ------------------------------------------------------------------------------------

void TFrBeneficiarios::LigaEventosAnexo() {
  namespace f = platform::forms;
  for (QWidget* p : {pnIdentificacaoFundo_, pnAdvogado_}) {
    f::setEnterHandler(p, [this] { PnIdentificacaoFundoEnter(); });
    f::setExitHandler(p, [this] { return PnIdentificacaoFundoExit(); });
  }
  f::setEnterHandler(dblcFundos_, [this] { DblcFundosEnter(); });
  f::setExitHandler(dblcFundos_, [this] { return DblcFundosExit(); });
  dblcFundos_->OnChange = [this] { DblcFundosChange(); };
  dblcFundos_->OnDropDown = [this] { DblcFundosDropDown(); };
  dblcFundos_->OnCloseUp = [this](bool escolheu) { DblcFundosCloseUp(escolheu); };
  dblcFundos_->OnPressEnter = [this] { DblcFundosPressEnter(); };
  dblcFundos_->Edit()->installEventFilter(this);
  deNomeFundo_->OnExit = [this](QObject*) { DeNomeFundoExit(); };
  deNomeFundo_->OnPressEnter = [this](QObject*) { DeNomeFundoPressEnter(); };
  f::setEnterHandler(pnlTipoProcesso_, [this] { pnlTipoProcessoEnter(); });
  f::setExitHandler(pnlTipoProcesso_, [this] { return pnlTipoProcessoExit(); });
  f::setEnterHandler(cmbTipoProcesso_, [this] { cmbTipoProcessoEnter(); });
  f::setExitHandler(cmbTipoProcesso_, [this] {
    cmbTipoProcessoExit();
    return true;
  });
  // The user's choice (mouse or keys); the program's own settings ask nothing.
  connect(cmbTipoProcesso_, &QComboBox::activated, this, [this](int i) { cmbTipoProcessoChange(i); });
  cmbTipoProcesso_->installEventFilter(this);
  connect(deCpfCnpjAdvogado_, &QLineEdit::textEdited, this, [this] { DeCpfCnpjAdvogadoChange(); });
  deCpfCnpjAdvogado_->OnEnter = [this](QObject*) { DeCpfCnpjAdvogadoEnter(); };
  deCpfCnpjAdvogado_->OnExit = [this](QObject*) { DeCpfCnpjAdvogadoExit(); };
  deNomeAdvogado_->OnEnter = [this](QObject*) { DeNomeAdvogadoEnter(); };
  deNomeAdvogado_->OnExit = [this](QObject*) { DeNomeAdvogadoExit(); };
  deNomeAdvogado_->OnPressEnter = [this](QObject*) { DeNomeAdvogadoPressEnter(); };
  connect(bbAddFundo_, &QToolButton::clicked, this, [this] { BbAddFundoClick(); });
  connect(bbDeleteFundo_, &QToolButton::clicked, this, [this] { BbDeleteFundoClick(); });
  connect(bbDesfazerFundo_, &QToolButton::clicked, this, [this] { BbDesfazerFundoClick(); });
  connect(bbDeleteAdv_, &QToolButton::clicked, this, [this] { BbDeleteAdvClick(); });
  connect(bbDesfazerAdv_, &QToolButton::clicked, this, [this] { BbDesfazerAdvClick(); });
}

bool TFrBeneficiarios::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (objeto == dblcFundos_->Edit()) return !DblcFundosKeyPress(tecla->text());
    if (objeto == cmbTipoProcesso_ && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
      if (cmbTipoProcesso_->currentIndex() >= 0) Foca(deCpfCnpjAdvogado_);
      return true;
    }
  }
  return TPaginaEditor::eventFilter(objeto, evento);
}

// --- the selector ---------------------------------------------------------------------------------

// Typed characters: digits, and in a process also letters. Keys without a
// character (and Ctrl combinations) pass.
bool TFrBeneficiarios::DblcFundosKeyPress(const QString& texto) {
  if (texto.size() != 1 || texto[0].unicode() < 32) return true;
  const QChar c = texto[0];
  if (c >= '0' && c <= '9') return true;
  return modoProcesso_ && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

void TFrBeneficiarios::DblcFundosChange() {
  if (modoProcesso_) return;
  const QString texto = dblcFundos_->Texto();
  for (QChar c : texto)
    if (!QStringLiteral("-./0123456789").contains(c)) {
      dblcFundos_->DefineTexto({});
      return;
    }
}

// Locates the source on screen: the edited annex by its key, else the text
// typed (in a process its number, else a company's number) in the list.
void TFrBeneficiarios::DblcFundosDropDown() {
  if (anexoEditado_ && !anexoEditado_->ObtemFonteDk().empty()) {
    MostraAnexoNaLista();
  } else {
    const QString texto = q(TNi::RemoveMascara(cp(dblcFundos_->Texto())));
    const TModeloLinhas& m = dblcFundos_->Modelo();
    const QString prefixo = modoProcesso_ ? texto : texto.left(12);
    int achada = -1;
    for (int i = 0; i < m.Quantidade() && achada < 0 && !prefixo.isEmpty(); ++i) {
      const QString nr = m.Valor(i, QStringLiteral("NR_PF_PJ")).trimmed();
      if ((modoProcesso_ || m.Valor(i, QStringLiteral("IN_PF_PJ")) == QLatin1String("2")) && nr.startsWith(prefixo))
        achada = i;
    }
    if (achada >= 0) {
      dblcFundos_->DefineLinhaAtual(achada);
      dblcFundos_->DefineTexto(m.Valor(achada, QStringLiteral("CPF_CNPJ")));
    }
  }
  AtualizaBotoesAnexo();
}

// A row picked from the list: the annex shown before is saved when it
// changed, and the picked one is loaded with its items.
void TFrBeneficiarios::DblcFundosCloseUp(bool escolheu) {
  if (!escolheu || !anexoEditado_ || !anexos_) return;
  const QString cpfCnpj = dblcFundos_->ValorAtual(QStringLiteral("CPF_CNPJ"));
  const std::string chave = Apara(cp(dblcFundos_->ValorAtual(QStringLiteral("FONTE_DK"))));
  dblcFundos_->DefineTexto(cpfCnpj);
  if (chave == anexoEditado_->ObtemFonteDk() && cpfCnpj == q(anexoEditado_->ObtemContribuinte().ObtemNiFormatado()))
    return;
  if (AnexoGravavel()) {
    GravaAnexoEditado();
    dblcFundos_->DefineTexto(cpfCnpj);
  }
  LimpaTipoProcesso();
  // Loaded by the row's key: a stored number the strict setter would refuse
  // (an imported one) is shown, so that it can be corrected.
  CarregaAnexoDaChave(chave);
  dblcFundos_->DefineTexto(cpfCnpj);
  TrocaAnexo();
  AtualizaBotoesAnexo();
  if (modoProcesso_ && !deCpfCnpjAdvogado_->text().isEmpty()) HabilitaAdvogado(true, true);
}

void TFrBeneficiarios::DblcFundosEnter() {
  if (!modoProcesso_ || !anexoEditado_) return;
  const bool vazio = dblcFundos_->Texto().isEmpty();
  if (vazio) LimpaTipoProcesso();
  if (!anexoEditado_->Advogado().ObtemNi().empty()) HabilitaAdvogado(true, true);
  else if (vazio) HabilitaAdvogado(false, false);
  else HabilitaAdvogado(true, false);
}

void TFrBeneficiarios::DblcFundosPressEnter() {
  if (modoProcesso_) {
    if (PodeFocar(cmbTipoProcesso_)) Foca(cmbTipoProcesso_);
    else Foca(deCpfCnpjAdvogado_);
  } else if (PodeFocar(deNomeFundo_)) {
    Foca(deNomeFundo_);
  }
}

// Checking the number typed for the annex. A refused number is said, the
// focus goes back to the selector, which keeps what was typed, and the
// annex is left cleared.
bool TFrBeneficiarios::DblcFundosExit() {
  if (Oculto() || !anexoEditado_ || !anexos_) return true;
  QWidget* foco = QApplication::focusWidget();
  QWidget* destino = Controle(foco);
  if (destino == bbDesfazerFundo_ || destino == bbDeleteFundo_) return true;
  const QString texto = dblcFundos_->Texto();
  const bool checa = destino == dblcCodRet_ || destino == deNomeFundo_ || destino == deCpfCnpjBenef_ ||
                     destino == deNomeBenef_ || EhGrade(destino) || destino == deCpfCnpjAdvogado_;
  if (texto.isEmpty() && !checa) return true;
  try {
    DblcFundosValida(texto);
  } catch (const TErro& e) {
    Foca(dblcFundos_);
    if (!dblcFundos_->Texto().isEmpty()) e.Mostra();
    return QApplication::focusWidget() == foco;
  }
  return QApplication::focusWidget() == foco;
}

void TFrBeneficiarios::DblcFundosValida(const QString& texto) {
  TContribuinte& id = anexoEditado_->ObtemContribuinte();
  const std::string numero = TNi::RemoveMascara(cp(texto));
  anexoEditado_->Limpa();
  // A CPF in a fund's selector is refused as such, before the number's own
  // check can say something about a CNPJ.
  if (!EhAdv() && TNi::TipoPorTamanho(numero) == TiposNi::Cpf) {
    std::string mostrado = numero;
    TNi::FormataPorTamanho(mostrado);
    Recusa(369, mostrado);
  }
  id.AtribuiNi(numero);
  if (modoProcesso_) {
    const std::string preenchido = Preenche17(cp(dblcFundos_->Texto()));
    dblcFundos_->DefineTexto(q(preenchido));
    id.AtribuiNi(preenchido);
    const int tipo = cmbTipoProcesso_->currentIndex();
    DefineCodigoProcesso(tipo == 0 ? "5928" : tipo == 1 ? "5936" : "");
  }
  const bool cpf = TNi::TipoPorTamanho(id.ObtemNi()) == TiposNi::Cpf;
  if (!EhAdv() && vesk_->ObtemAnoApos2005()) {
    if (!ibQryAdvogados_) return;
    if (AdvogadoDoFundo(id.ObtemNi().substr(0, 8))) Recusa(254, id.ObtemNiFormatado());
  } else if (!cpf && anexos_->ExisteNumeroBasico(*anexoEditado_)) {
    if (EhAdv()) Recusa(253, id.ObtemNiFormatado());
    Recusa(254, id.ObtemNiFormatado().substr(0, 10));
  }
  MostraNiAnexo();
  anexos_->Carrega(*anexoEditado_);
  if (!anexoEditado_->ObtemFonteDk().empty()) MarcaAnexoGravado();
  if (modoProcesso_ && anexoEditado_->TipoJustica != 255) DefineCodigoProcesso(CodigoDoTipo(anexoEditado_->TipoJustica));
  DeNomeFundoExit();
  MostraNiAnexo();
}

// Whether a lawyer of any source has that CNPJ root. A list that cannot be
// read finds nothing.
bool TFrBeneficiarios::AdvogadoDoFundo(const std::string& raiz) {
  platform::fb::Query& qa = *ibQryAdvogados_;
  qa.close();
  qa.setParam("NR_ADVOGADO", platform::fb::Value::text(raiz));
  if (!TColecao::AbreDataSet(qa)) return false;
  const bool achou = !qa.isEmpty();
  qa.close();
  return achou;
}

void TFrBeneficiarios::MostraNiAnexo() {
  if (anexoEditado_) dblcFundos_->DefineTexto(q(anexoEditado_->ObtemContribuinte().ObtemNiFormatado()));
}

// --- saving the source ------------------------------------------------------------------------------

bool TFrBeneficiarios::AnexoAlterado() const {
  return anexoEditado_ && (anexoEditado_->ObtemContribuinte().Alterado() || anexoEditado_->Advogado().Alterado());
}

// A process is whole with its court: without one its items could have no
// code.
bool TFrBeneficiarios::AnexoCompleto() const {
  return anexoEditado_ && (!modoProcesso_ || anexoEditado_->TipoJustica == 0 || anexoEditado_->TipoJustica == 1);
}

bool TFrBeneficiarios::AnexoGravavel() const {
  return AnexoCompleto() && anexoEditado_->ObtemContribuinte().ValidaIdentificacao() == 0 && AnexoAlterado();
}

// What was loaded or stored is what the database holds.
void TFrBeneficiarios::MarcaAnexoGravado() {
  anexoEditado_->ObtemContribuinte().DefineAlterado(false);
  anexoEditado_->Advogado().DefineAlterado(false);
  anexoEditado_->Advogado().Nome.DefineAlterado(false);
}

// A new source started by "Inclui" is remembered once stored, so that the
// annex undo can take it back.
void TFrBeneficiarios::GravaAnexo() {
  const bool novo = anexoEditado_->ObtemFonteDk().empty();
  anexos_->Grava(*anexoEditado_);
  if (novo && novoAnexoPendente_) anexoIncluido_ = anexoEditado_->ObtemFonteDk();
}

// Stores the edited annex; the list is read again and shows it.
void TFrBeneficiarios::GravaAnexoEditado() {
  GravaAnexo();
  MarcaAnexoGravado();
  ReabreListaAnexos();
  DblcFundosDropDown();
  AtualizaBotoesAnexo();
  MostraNiAnexo();
}

void TFrBeneficiarios::CarregaAnexoDaChave(const std::string& chave) {
  numeroAdvogadoDigitado_ = false;
  anexoEditado_->Limpa();
  anexoEditado_->DefineFonteDk(chave);
  if (!chave.empty() && !anexos_->Carrega(*anexoEditado_)) anexoEditado_->DefineFonteDk({});
  MarcaAnexoGravado();
}

void TFrBeneficiarios::DeNomeFundoExit() {
  if (!anexoEditado_ || !anexos_) return;
  // Undo puts back the name as stored: going to it stores nothing.
  if (QApplication::focusWidget() && Destino() == bbDesfazerFundo_) return;
  if (AnexoGravavel()) GravaAnexoEditado();
  bbDesfazerAdv_->setEnabled(true);
  // The process fields wait for the items of another source; the item of the
  // source still shown keeps them as it shows them (and the keyboard that
  // is on its way into them).
  const bool mesmaFonte = fonteAnexo_ && !anexoEditado_->ObtemFonteDk().empty() &&
                          anexoEditado_->ObtemFonteDk() == fonteAnexo_->ObtemFonteDk();
  const bool ligados = mesmaFonte && item_ && !deCpfCnpjBenef_->text().isEmpty();
  for (TVeskEdit* e : {deProcesso_, deVara_, deMunicipio_}) e->setEnabled(ligados);
}

void TFrBeneficiarios::DeNomeFundoPressEnter() {
  if (!deNomeFundo_->text().trimmed().isEmpty() && dblcCodRet_->isVisible()) Foca(dblcCodRet_);
}

void TFrBeneficiarios::PnIdentificacaoFundoEnter() {
  if (!primeiraEntrada_) return;
  primeiraEntrada_ = false;
  BbAddFundoClick();
}

// Leaving the annex panel or the lawyer's: a valid source is stored when it
// changed, and the item list follows it.
bool TFrBeneficiarios::PnIdentificacaoFundoExit() {
  if (Oculto() || !anexoEditado_ || !anexos_) return true;
  try {
    if (anexoEditado_->ObtemContribuinte().ValidaIdentificacao() == 0) {
      if (AnexoGravavel()) GravaAnexoEditado();
      TrocaAnexo();
      timer1_->start();
    }
  } catch (const EColecaoError& e) {
    e.Mostra();
  }
  return true;
}

// --- add, delete, undo ---------------------------------------------------------------------------------

void TFrBeneficiarios::BbAddFundoClick() {
  if (!anexoEditado_ || !anexoBackup_) return;
  dblcFundos_->DefineEstilo(TVeskLookupCombo::TEstilo::DropDown);
  itemAntesDoNovoAnexo_ = item_ ? item_->VeskItemDk() : std::string();
  anexoEditado_->CopiaPara(*anexoBackup_);
  anexoEditado_->Limpa();
  anexoIncluido_.clear();
  dblcFundos_->DefineTexto({});
  // A new process has no court until the clerk chooses one.
  if (modoProcesso_) LimpaTipoProcesso();
  // Nothing stored to delete yet.
  bbDeleteFundo_->setEnabled(false);
  TrocaAnexo();
  Foca(dblcFundos_);
  novoAnexoPendente_ = true;
}

void TFrBeneficiarios::BbDeleteFundoClick() {
  if (!anexoEditado_ || !anexos_ || !vesk_) return;
  if (!anexoEditado_->ObtemFonteDk().empty()) {
    const TContribuinte& id = anexoEditado_->ObtemContribuinte();
    const std::string nome = id.Nome.ObtemTexto(), ni = id.ObtemNiFormatado();
    std::uint16_t numero = 238;
    std::string argumento = nome + " ( CNPJ/CPF " + ni + " )";
    if (anexoEditado_->TipoFonte() == 0) {
      numero = 41;
      argumento = nome + " ( CNPJ " + ni + " )";
    } else if (vesk_->ObtemAnoApos2005()) {
      numero = 322;
      argumento = Apara(nome) + " ( " + ni + " )";
    }
    if (PerguntaDestrutiva(TErro::FormataMensagem(numero, argumento)) == Resposta::Sim) {
      const int linha = dblcFundos_->LinhaAtual();
      anexos_->Exclui(*anexoEditado_);
      ReabreListaAnexos();
      const TModeloLinhas& m = dblcFundos_->Modelo();
      const int atual = m.Vazio() ? -1 : std::clamp(linha, 0, m.Quantidade() - 1);
      dblcFundos_->DefineLinhaAtual(atual);
      dblcFundos_->DefineTexto(m.Valor(atual, QStringLiteral("CPF_CNPJ")));
      CarregaAnexoDaChave(Apara(cp(m.Valor(atual, QStringLiteral("FONTE_DK")))));
      TrocaAnexo();
      AtualizaBotoesAnexo();
      vesk_->CarregaTotais();
    }
  }
  Foca(dblcFundos_);
}

// Undo of a new source: one stored since "Inclui" goes again, unless items
// were typed into it (they stay, with their source, which is then shown).
// Otherwise the annex shown before comes back as it is stored now: the copy
// kept may be older, and leaving the page stores what is shown.
void TFrBeneficiarios::RestauraBackup() {
  std::string chave = anexoBackup_->ObtemFonteDk();
  if (!anexoIncluido_.empty() && anexoEditado_->ObtemFonteDk() == anexoIncluido_) {
    const bool semItens = !itens_ || !fonte_ || fonte_->ObtemFonteDk() != anexoIncluido_ || itens_->Vazia();
    if (semItens) {
      DesassociaItem();
      anexos_->Exclui(*anexoEditado_);
      ReabreListaAnexos();
    } else {
      chave = anexoIncluido_;
    }
  }
  anexoIncluido_.clear();
  if (chave.empty()) {
    anexoEditado_->Limpa();
    anexoBackup_->CopiaPara(*anexoEditado_);
    MarcaAnexoGravado();
  } else {
    CarregaAnexoDaChave(chave);
  }
  MostraNiAnexo();
  MostraAnexoNaLista();
  TrocaAnexo();
  // The source shown before comes back with the item it showed.
  if (!itemAntesDoNovoAnexo_.empty() && anexoEditado_->ObtemFonteDk() == anexoBackup_->ObtemFonteDk())
    PosicionaItem(itemAntesDoNovoAnexo_);
  itemAntesDoNovoAnexo_.clear();
  AtualizaBotoesAnexo();
  if (vesk_) vesk_->CarregaTotais();
}

void TFrBeneficiarios::BbDesfazerFundoClick() {
  if (!anexoEditado_ || !anexos_) return;
  if (dblcFundos_->ListaVazia()) {
    dblcFundos_->DefineTexto({});
    Foca(dblcFundos_);
    return;
  }
  dblcFundos_->DefineEstilo(TVeskLookupCombo::TEstilo::DropDownList);
  if (novoAnexoPendente_) {
    RestauraBackup();
  } else {
    Foca(dblcFundos_);
    if (!anexoEditado_->ObtemContribuinte().ObtemNi().empty()) {
      // Read again from the database: what was typed and not stored goes.
      const std::string chave = anexoEditado_->ObtemFonteDk();
      CarregaAnexoDaChave(chave);
      if (modoProcesso_) DefineCodigoProcesso(CodigoDoTipo(anexoEditado_->TipoJustica));
      MostraNiAnexo();
      MostraAnexoNaLista();
      TrocaAnexo();
      AtualizaBotoesAnexo();
    }
  }
  novoAnexoPendente_ = false;
  RefazTela();
}

// --- the process type ----------------------------------------------------------------------------------

void TFrBeneficiarios::LimpaTipoProcesso() {
  {
    const QSignalBlocker bloqueio(cmbTipoProcesso_);
    cmbTipoProcesso_->setCurrentIndex(-1);
  }
  tipoAnterior_ = -1;
  paradas_->Atualiza();
}

void TFrBeneficiarios::pnlTipoProcessoEnter() {
  if (!dblcFundos_->Texto().isEmpty()) PnIdentificacaoFundoExit();
  else Foca(dblcFundos_);
}

// No values of a process without its type; the annex buttons and the
// process number the type belongs to stay free, so that Shift+Tab leaves a
// blank type.
bool TFrBeneficiarios::pnlTipoProcessoExit() {
  if (Oculto() || cmbTipoProcesso_->currentIndex() >= 0) return true;
  QWidget* foco = QApplication::focusWidget();
  QWidget* destino = Controle(foco);
  if (destino == bbAddFundo_ || destino == bbDeleteFundo_ || destino == bbDesfazerFundo_ || destino == dblcFundos_)
    return true;
  for (QWidget* p = destino; p; p = p->parentWidget())
    if (p == pcVeskItem_ || p == pnChaveVeskItem_ || p == pnIdentificacaoFundo_ ||
        p == pnIdentificacaoProcesso_) {
      Foca(cmbTipoProcesso_);
      return false;
    }
  return true;
}

void TFrBeneficiarios::cmbTipoProcessoEnter() {
  tipoAnterior_ = cmbTipoProcesso_->currentIndex();
  cmbTipoProcessoExit();
}

void TFrBeneficiarios::cmbTipoProcessoExit() {
  if (!dblcFundos_->Texto().isEmpty() || cmbTipoProcesso_->currentIndex() >= 0) deCpfCnpjAdvogado_->setEnabled(true);
}

void TFrBeneficiarios::cmbTipoProcessoChange(int indice) {
  if (!anexoEditado_) return;
  const std::uint8_t tipo = anexoEditado_->TipoJustica;
  if (indice < 0) {
    DefineCodigoProcesso({});
  } else if (tipo == 255) {
    DefineCodigoProcesso(indice == 0 ? "5928" : "5936");
    // The type is stored with the process when its panel is left.
    anexoEditado_->ObtemContribuinte().DefineAlterado(true);
  } else if (indice != tipo) {
    const std::string processo = Apara(cp(dblcFundos_->Texto()));
    const char* texto =
        indice == 1 ? " está sendo alterado de justiça federal para do trabalho, todos os beneficiários que já se "
                      "encontram no processo terão seus códigos alterados de 5928 para 5936. Confirma a alteração?"
                    : " está sendo alterado de justiça do trabalho para federal, todos os beneficiários que já se "
                      "encontram no processo terão seus códigos alterados de 5936 para 5928. Confirma a alteração?";
    const std::string pergunta = cp(QStringLiteral("O tipo do processo ")) + processo + cp(QString::fromUtf8(texto));
    const char* novo = indice == 0 ? "5928" : "5936";
    const bool sim =
        TErro::MostraMensagem(pergunta, TipoDialogo::Aviso, 0, Botao::Sim | Botao::Nao) == Resposta::Sim;
    if (sim && RecodificaItensProcesso(novo)) {
      if (!anexoEditado_->ObtemFonteDk().empty()) {
        anexos_->Grava(*anexoEditado_);
        MarcaAnexoGravado();
        ReabreListaAnexos();
        MostraAnexoNaLista();
      }
    } else {
      // The box goes back to the type the process has.
      const QSignalBlocker bloqueio(cmbTipoProcesso_);
      cmbTipoProcesso_->setCurrentIndex(tipo);
    }
  }
  tipoAnterior_ = cmbTipoProcesso_->currentIndex();
}

// Every item of the process shown gets the code, in one batch: a save that
// fails (an item whose beneficiary the process already has under that code,
// a database failure) undoes them all, and the process keeps its type.
bool TFrBeneficiarios::RecodificaItensProcesso(const std::string& codigo) {
  platform::pumpEvents(true);
  if (!fonte_ || !vesk_ || !anexoEditado_ || fonte_ == vesk_) return false;
  const std::uint8_t tipoAntes = anexoEditado_->TipoJustica;
  // The item on screen stays there, with the code it has now.
  const std::string chave = item_ ? item_->VeskItemDk() : std::string();
  DesassociaItem();
  fonte_->LiberaItens();
  TColecaoVeskItem& itens = ObtemItens(*vesk_, *fonte_);
  itens.DefineModoLista(0);
  auto item = TVeskItem::Create(*vesk_, *fonte_);
  item->DefineErros(vesk_->Erros());
  bool feito = true;
  itens.IniciaLote();
  try {
    itens.CarregaPrimeiro(*item);
    while (feito && !itens.NoFim()) {
      TCodigoRetencao& linha = item->CodigoRetencao();
      linha.DefineCodigo(codigo);
      fonte_->ObtemCodigosRetencao().CarregaCodigo(linha);
      const std::uint8_t r = itens.GravaItem(*item);
      feito = r != TColecaoVeskItem::Falhou && r != TColecaoVeskItem::SemChave;
      if (feito) itens.CarregaProximo(*item);
    }
  } catch (const TErro& e) {
    itens.DesfazLote();
    feito = false;
    e.Mostra();
  } catch (...) {
    itens.DesfazLote();
    vesk_->CarregaTotais();
    throw;
  }
  if (feito) {
    itens.ConfirmaLote();
  } else {
    itens.DesfazLote();
    vesk_->CarregaTotais();
  }
  item.reset();
  // The lists are read afresh: their cached rows may show what was undone.
  fonte_->LiberaItens();
  anexoEditado_->LiberaItens();
  DefineCodigoProcesso(feito ? codigo : CodigoDoTipo(tipoAntes));
  AbreItens();
  if (!chave.empty()) PosicionaItem(chave);
  return feito;
}

// --- the lawyer ------------------------------------------------------------------------------------------

void TFrBeneficiarios::HabilitaAdvogado(bool cpfCnpj, bool nome) {
  deCpfCnpjAdvogado_->setEnabled(cpfCnpj);
  deNomeAdvogado_->setEnabled(nome);
}

void TFrBeneficiarios::DeCpfCnpjAdvogadoEnter() {
  deNomeAdvogado_->setEnabled(!deCpfCnpjAdvogado_->text().isEmpty() || !deNomeAdvogado_->text().isEmpty());
}

void TFrBeneficiarios::DeCpfCnpjAdvogadoChange() {
  numeroAdvogadoDigitado_ = true;
  if (deCpfCnpjAdvogado_->text().isEmpty()) BbDeleteAdvClick();
  DeCpfCnpjAdvogadoEnter();
  if (deCpfCnpjAdvogado_->text().isEmpty() && deNomeAdvogado_->text().isEmpty()) {
    deCpfCnpjAdvogado_->setModified(false);
    deNomeAdvogado_->setModified(false);
  }
}

void TFrBeneficiarios::DeCpfCnpjAdvogadoExit() {
  if (!anexoEditado_ || !anexos_ || Oculto()) return;
  TAdvogadoAnexo& advogado = anexoEditado_->Advogado();
  QWidget* destino = Destino();
  if (destino != bbDeleteAdv_ && destino != bbDesfazerAdv_) {
    const std::string numero = TNi::RemoveMascara(cp(deCpfCnpjAdvogado_->text()));
    if (!numero.empty()) {
      try {
        advogado.AtribuiAdvogado(numero, vesk_);
        deNomeAdvogado_->setEnabled(true);
      } catch (const TErro& e) {
        Foca(deCpfCnpjAdvogado_);
        e.Mostra();
        advogado.Limpa();
        return;
      }
    } else if (destino == dblcCodRet_ || destino == deNomeAdvogado_) {
      deNomeAdvogado_->setEnabled(false);
      Foca(dblcCodRet_);
    }
  }
  // A lawyer whose root is a fund's.
  if (TNi::TipoPorTamanho(anexoEditado_->ObtemContribuinte().ObtemNi()) != TiposNi::Cpf &&
      anexos_->ExisteAdvogado(*anexoEditado_)) {
    const FBeneficiariosVesk::EAnexoInvalido erro(TErro::Create(332, advogado.ObtemNiFormatado()));
    erro.Mostra();
    if (PodeFocar(deCpfCnpjAdvogado_)) {
      advogado.Limpa();
      Foca(deCpfCnpjAdvogado_);
    }
  }
}

// From 2007 on the lawyer's name comes from the beneficiaries, where the
// declaration has one of that number: when the number was just typed, or no
// name is there yet. A name the clerk typed over it stays when the keyboard
// passes through the field again.
void TFrBeneficiarios::DeNomeAdvogadoEnter() {
  bbDesfazerAdv_->setEnabled(true);
  const bool temNi = !deCpfCnpjAdvogado_->text().isEmpty();
  bbDeleteAdv_->setEnabled(temNi);
  bbDesfazerAdv_->setEnabled(temNi);
  if (!vesk_ || !anexoEditado_ || vesk_->ObtemAnoCalendario() <= "2006" || !temNi || !PodeFocar(deNomeAdvogado_))
    return;
  TAdvogadoAnexo& advogado = anexoEditado_->Advogado();
  if (!numeroAdvogadoDigitado_ && !advogado.Nome.ObtemTexto().empty()) return;
  numeroAdvogadoDigitado_ = false;
  TColecaoBeneficiario& beneficiarios = ObtemBeneficiarios(*vesk_);
  const bool lista = beneficiarios.ModoLista();
  if (lista) beneficiarios.DefineModoLista(false);
  TBeneficiarioVesk temporario(vesk_);
  temporario.CarregaNi(advogado.ObtemNi());
  if (beneficiarios.Localiza(temporario) && !temporario.Nome.ObtemTexto().empty() &&
      temporario.Nome.ObtemTexto() != advogado.Nome.ObtemTexto())
    advogado.Nome.CarregaNome(temporario.Nome.ObtemTexto());
  if (lista) beneficiarios.DefineModoLista(true);
}

void TFrBeneficiarios::DeNomeAdvogadoExit() {
  if (!anexoEditado_ || !anexos_ || Oculto()) return;
  QWidget* destino = Destino();
  if (deNomeAdvogado_->text().trimmed().isEmpty() && destino != deCpfCnpjAdvogado_ && destino != bbDesfazerAdv_) {
    Foca(deNomeAdvogado_);
    return;
  }
  const TAdvogadoAnexo& advogado = anexoEditado_->Advogado();
  if (advogado.ValidaIdentificacao() == 0 && advogado.Alterado() && AnexoGravavel()) GravaAnexoEditado();
}

void TFrBeneficiarios::DeNomeAdvogadoPressEnter() { Foca(dblcCodRet_); }

void TFrBeneficiarios::BbDeleteAdvClick() {
  if (!anexoEditado_) return;
  TAdvogadoAnexo& advogado = anexoEditado_->Advogado();
  if (!advogado.ObtemNi().empty()) {
    deCpfCnpjAdvogado_->setModified(false);
    deNomeAdvogado_->setModified(false);
    const std::string argumento = advogado.Nome.ObtemTexto() + " ( CNPJ/CPF " + advogado.ObtemNiFormatado() + " )";
    if (PerguntaDestrutiva(TErro::FormataMensagem(238, argumento)) == Resposta::Sim) {
      advogado.Limpa();
      Foca(deCpfCnpjAdvogado_);
      bbDeleteAdv_->setEnabled(false);
      bbDesfazerAdv_->setEnabled(false);
    }
  }
  Foca(deCpfCnpjAdvogado_);
}

void TFrBeneficiarios::BbDesfazerAdvClick() {
  if (!anexoEditado_) return;
  if (novoAnexoPendente_) {
    if (!dblcFundos_->ListaVazia()) dblcFundos_->DefineEstilo(TVeskLookupCombo::TEstilo::DropDownList);
    RestauraBackup();
  } else if (!anexoEditado_->Advogado().ObtemNi().empty()) {
    deCpfCnpjAdvogado_->setText(q(anexoEditado_->Advogado().ObtemNiFormatado()));
    deCpfCnpjAdvogado_->setModified(false);
  }
  novoAnexoPendente_ = false;
  RefazTela();
  Foca(deCpfCnpjAdvogado_);
}

} // namespace vesk
