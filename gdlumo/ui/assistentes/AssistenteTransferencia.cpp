/*
 * Moves chosen links from one establishment to a registration and prefix that are not yet in the
 * base. The intro page builds the other pages once, as its children, and chains them around one
 * shared TDadosTransferencia: page 1 stores the source there, page 2 the ticked links, and page 3
 * reads both for the transfer. A page is made ready by the one before it, through PreencheVinculos
 * or Prepara, before it is shown. Page 3 keeps the last accepted number apart from what its box
 * displays, and the transfer uses the accepted one.
 */
#include "gdlumo/ui/assistentes/AssistenteTransferencia.h"

#include "gdlumo/data/cadastro/VinculosEmLote.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

const QSize kDesenho(520, 320);
const QSize kLargo(650, 380);

// The same box takes three shapes: 14 bare digits while typing, then a punctuated CNPJ (2+3+3+4+2
// = 14 digits) or CEI (2+3+2+3+1+1 = 12 digits) once the number is accepted.
const QString kMascaraDigitos = QStringLiteral("99999999999999;0;_");
const QString kMascaraCnpj = QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_");
const QString kMascaraCei = QStringLiteral("99\\-999\\-99\\.999\\-9\\/9;0;_");

QString titulo() { return QString::fromUtf8("Assistente - Transferir empregados para outra inscrição"); }

// Cp1252 uses one byte per character, so length tests on the result, such as size() == 12, count
// characters.
std::string texto(const QString& s) { return platform::qstringToCp1252(s); }

} // namespace

// The rules notice -----------------------------------------------------------

TfmCopEstabRegras::TfmCopEstabRegras(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  // The window flags above ask for a title bar without a system close button, so the notice is
  // left through btFechar or Esc.
  setObjectName(QStringLiteral("fmCopEstabRegras"));
  setWindowTitle(QString::fromUtf8("Regras de transferência"));
  setModal(true);
  auto* coluna = new QVBoxLayout(this);
  const char* const linhas[] = {
      "Quanto ao empregador de destino:",
      "",
      "1) Estabelecimento de destino não existe na base:",
      "",
      "Será gerado automaticamente um estabelecimento com a inscrição e prefixo informado. ",
      "As informações referentes ao cadastramento (Nome/ Firma/ Razão Social, Logradouro,....) ",
      "NÃO serão copiadas do estabelecimento de origem. Todos os empregados serão ",
      "transferidos para o novo estabelecimento (inscrição/prefixo).",
      "",
      "2) Estabelecimento de destino existe na base:",
      "",
      "Não será efetuada a cópia. ",
  };
  // Each array entry becomes one line of the label, and an empty one a blank line. This local
  // hides the texto() helper until the constructor ends.
  QStringList texto;
  for (const char* l : linhas) texto << QString::fromUtf8(l);
  regras_ = new QLabel(texto.join('\n'), this);
  regras_->setObjectName(QStringLiteral("lbRegras"));
  // Fixed to plain text so that QLabel does not guess the format and the '\n' breaks are kept.
  regras_->setTextFormat(Qt::PlainText);
  coluna->addWidget(regras_);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch(1);
  fechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
  fechar_->setObjectName(QStringLiteral("btFechar"));
  rodape->addWidget(fechar_);
  rodape->addStretch(1);
  coluna->addLayout(rodape);
  connect(fechar_, &QPushButton::clicked, this, [this] { accept(); });
}

// Page 0 ---------------------------------------------------------------------

TfmCopEstab00::TfmCopEstab00(QWidget* parent) : TPaginaAssistente(titulo(), parent) {
  setObjectName(QStringLiteral("fmCopEstab00"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Este assistente transfere todos os empregados escolhidos de um estabelecimento "
                        "(inscrição/prefixo) para outra inscrição/prefixo."),
      this));
  conteudo->addWidget(
      TextoAssistente(QString::fromUtf8("O estabelecimento de origem permanece na base de dados."), this));
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Antes de prosseguir, conheça as regras da transferência no botão Regras."), this));
  conteudo->addStretch(1);
  regras_ = NovoBotao(QStringLiteral("&Regras >>"), "btRegras");
  // There is no page before this one; the button is there disabled, and no member is kept because
  // nothing enables it later.
  auto* voltar = NovoBotao(QStringLiteral("<&Voltar"), "btVoltar");
  voltar->setEnabled(false);
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar>"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {regras_, voltar, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaTamanho(kDesenho, kLargo);

  notaRegras_ = new TfmCopEstabRegras(this);
  // The pages are built once and reused on each pass, so nothing that depends on the user's choice
  // can be loaded in their constructors; PreencheVinculos and Prepara do that later.
  p1_ = new TfmCopEstab01(dados_, this);
  p2_ = new TfmCopEstab02(dados_, this);
  p3_ = new TfmCopEstab03(dados_, this);
  p1_->DefineProxima(p2_);
  p2_->DefineProxima(p3_);
  connect(regras_, &QPushButton::clicked, this, [this] { notaRegras_->exec(); });
  connect(avancar_, &QPushButton::clicked, this, [this] { Avanca(p1_, false); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
}

// dados_ is destroyed before the base class deletes the child pages that refer to it, so a page's
// destructor must not touch dados_.
TfmCopEstab00::~TfmCopEstab00() = default;

// Page 1 ---------------------------------------------------------------------

TfmCopEstab01::TfmCopEstab01(TDadosTransferencia& dados, QWidget* parent)
    : TPaginaEstabelecimento(titulo(),
                             QString::fromUtf8("Selecione o estabelecimento (inscrição/prefixo) que possui os "
                                               "empregados que deseja transferir."),
                             Ordem::TextoPrimeiro, parent),
      dados_(dados) {
  setObjectName(QStringLiteral("fmCopEstab01"));
  AplicaTamanho(kDesenho, kLargo);
}

// Checks run in order: a selection, the class of its registration, its linked CEI, and at least
// one link. dados_ is written after all of them pass, so a refusal leaves the earlier choice as it
// was.
void TfmCopEstab01::avanca() {
  const auto escolhido = EstabelecimentoEscolhido(cbEstabelecimentos(), true);
  if (!escolhido) return Recusa("1301");
  // The length without the mask tells the kind: 11 digits is a CPF and goes to ValidaInscricao,
  // any other length goes to ValidaCnpjCei.
  const bool cpf = Apara(RetiraMascara(escolhido->inscricaoExibida)).size() == 11;
  const std::string classe = cpf ? ValidaInscricao(escolhido->inscricao, 11) : ValidaCnpjCei(escolhido->inscricao);
  const TChaveEstabelecimento chave = ChaveAssistente(*escolhido);
  // The flow does not depend on this notice: it is shown before the class is judged, so it can
  // appear even when the choice is then refused.
  MostraAvisoEstabelecimento(chave.anoBase, chave.inscricao, chave.prefixo);
  // Class 0050 passes here without a question, whereas verificaInscricao has to ask whether the
  // number is a CNPJ or a CEI, since the target needs a type. A class outside this list doubles as
  // the code of the message shown.
  if (!UmDe(classe, {"0050", "0051", "0052", "0056"})) {
    MostraMensagemCodigo(classe);
    return;
  }
  const platform::table::Database& banco = BancoAssistente();
  // An establishment without a linked CEI skips this check; one that has it must validate to
  // "0000".
  if (auto ceiVinculado = CeiVinculadoEstabelecimento(banco, chave);
      ceiVinculado && ValidaCeiVinculado(*ceiVinculado) != "0000") {
    MostraMensagemCodigo("1311");
    return;
  }
  // A source with no links stops here, because page 2 would have nothing to tick.
  if (ContaVinculosEstabelecimento(banco, chave) == 0) return Recusa("1302");
  dados_.origem = *escolhido;
  // Marks belong to the source they were ticked under; kept, they could be applied to a different
  // one.
  dados_.marcados.clear();
  if (!proxima_) return;
  // Needs dados_.origem, so it comes after the assignment above, and it comes before Avanca so
  // that the list is ready when the page appears.
  proxima_->PreencheVinculos();
  Avanca(proxima_, false);
}

// Page 2 ---------------------------------------------------------------------

TfmCopEstab02::TfmCopEstab02(TDadosTransferencia& dados, QWidget* parent)
    : TPaginaAssistente(titulo(), parent), dados_(dados) {
  setObjectName(QStringLiteral("fmCopEstab02"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Selecione os empregados que serão transferidos e clique no botão Avançar."), this));
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("lbEmpregados"));
  FonteFixa(lista_);
  TRegraMarcacao::Aplica(lista_);
  conteudo->addWidget(lista_, 1);
  auto* selecao = new QGroupBox(QStringLiteral("Seleção  "), this);
  selecao->setObjectName(QStringLiteral("gbSelecao"));
  auto* linhaSelecao = new QHBoxLayout(selecao);
  limpar_ = NovoBotao(QStringLiteral("Limpar"), "btLimpar");
  todos_ = NovoBotao(QStringLiteral("Todos empregados"), "btTodos");
  linhaSelecao->addWidget(limpar_);
  linhaSelecao->addWidget(todos_);
  linhaSelecao->addStretch(1);
  conteudo->addWidget(selecao);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(limpar_, &QPushButton::clicked, this, [this] { MarcaTodos(lista_, false); });
  connect(todos_, &QPushButton::clicked, this, [this] { MarcaTodos(lista_, true); });
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  connect(avancar_, &QPushButton::clicked, this, [this] {
    // Ticks are read again on each click. A count of zero ends here, so page 3 is not opened
    // without links to move.
    if (ObtemVinculosMarcados(lista_, dados_.marcados) == 0) {
      MostraMensagemCodigo("1310");
      // Back to the list to tick from, whatever button was pressed.
      lista_->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (!proxima_) return;
    // Must follow the collection of the ticks, because Prepara shows marcados.size(): three ticked
    // links read as "3" on the next page.
    proxima_->Prepara();
    // The ticked items are let go on every way back from the target page.
    if (Avanca(proxima_) == Voltou) dados_.marcados.clear();
  });
  AplicaTamanho(kDesenho, kLargo);
}

// Builds the list from dados_.origem, so page 1 has to store the source before calling this.
void TfmCopEstab02::PreencheVinculos() {
  const TChaveEstabelecimento chave = ChaveAssistente(dados_.origem);
  PreencheListaEmpregados(lista_, chave.anoBase, chave.inscricao, chave.prefixo, '0');
  if (lista_->count() > 0) lista_->setCurrentRow(0);
  lista_->setFocus(Qt::OtherFocusReason);
}

// Page 3 ---------------------------------------------------------------------

TfmCopEstab03::TfmCopEstab03(TDadosTransferencia& dados, QWidget* parent)
    : TPaginaAssistente(titulo(), parent), dados_(dados) {
  setObjectName(QStringLiteral("fmCopEstab03"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Informe o estabelecimento de destino (inscrição/prefixo), isto é, o correto "
                        "estabelecimento destes empregados."),
      this));
  auto* destino = new QGroupBox(QString::fromUtf8("Identificação do estabelecimento destino "), this);
  destino->setObjectName(QStringLiteral("gbDestino"));
  auto* grade = new QGridLayout(destino);
  inscricao_ = new TCaixaMascara(kMascaraDigitos, destino);
  inscricao_->setObjectName(QStringLiteral("edInscricao"));
  prefixo_ = new QLineEdit(destino);
  prefixo_->setObjectName(QStringLiteral("edPrefixo"));
  prefixo_->setMaxLength(2);
  ForcaMaiusculas(prefixo_);
  prefixo_->setMaximumWidth(prefixo_->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 12);
  // Shows the outcome of verificaInscricao, CNPJ or CEI; it is not one of the boxes the user
  // fills.
  tipo_ = CaixaLeitura(destino, "edTipo");
  tipo_->setMaximumWidth(tipo_->fontMetrics().horizontalAdvance(QStringLiteral("CNPJMM")) + 12);
  // Each box named by its own label, not by the group around both.
  auto* rotuloInscricao = new QLabel(QString::fromUtf8("Inscrição CNPJ/CEI"), destino);
  rotuloInscricao->setBuddy(inscricao_);
  auto* rotuloPrefixo = new QLabel(QStringLiteral("Prefixo"), destino);
  rotuloPrefixo->setBuddy(prefixo_);
  grade->addWidget(rotuloInscricao, 0, 0);
  grade->addWidget(rotuloPrefixo, 0, 1);
  grade->addWidget(inscricao_, 1, 0);
  grade->addWidget(prefixo_, 1, 1);
  grade->addWidget(tipo_, 1, 2);
  grade->setColumnStretch(0, 1);
  conteudo->addWidget(destino);
  auto* linhaTotal = new QHBoxLayout;
  linhaTotal->addWidget(new QLabel(QStringLiteral("Total de empregados para transferencia:"), this));
  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("lbTotal"));
  QFont negrito = total_->font();
  negrito.setBold(true);
  total_->setFont(negrito);
  linhaTotal->addWidget(total_);
  linhaTotal->addStretch(1);
  conteudo->addLayout(linhaTotal);
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QStringLiteral("<&Voltar"), "btVoltar");
  concluir_ = NovoBotao(QStringLiteral("&Concluir"), "btConcluir");
  // The accelerator is on the "a" because Alt+C already belongs to Concluir on this page.
  cancelar_ = NovoBotao(QStringLiteral("C&ancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, concluir_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  setTabOrder(inscricao_, prefixo_);
  // Tab goes from the prefix straight to Voltar, passing over the type box that sits beside it.
  setTabOrder(prefixo_, voltar_);

  convencoes_ = new TConvencoesFormulario(this);
  convencoes_->DefineBotaoCancelar(cancelar_);
  convencoes_->IsentaDestino(voltar_);
  // Registered here so that conclui can run both checks again through VerificaTodos. They also
  // rewrite the boxes, so they must give the same outcome when repeated on a value already
  // accepted.
  convencoes_->Verificacao(inscricao_, [this] { return verificaInscricao(); });
  convencoes_->Verificacao(prefixo_, [this] { return verificaPrefixo(); });
  // Without this, eventFilter would not see the box gain focus and the punctuated mask would stay
  // while the user retypes.
  inscricao_->installEventFilter(this);

  // Esc and Cancelar throw the typed number away: asked first, as the forms do.
  digitacao_ = new TDigitacao(this, {inscricao_, prefixo_});

  // Going back does not ask about typed text, and Prepara empties the boxes on the next visit.
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (digitacao_->PodeSair()) FechaCadeia();
  });
  connect(concluir_, &QPushButton::clicked, this, [this] { conclui(); });
  AplicaTamanho(kDesenho, kLargo);
}

// Brings the reused page back to its starting state. The checks are suspended while the boxes are
// emptied, as an empty prefix would otherwise be open to being turned into "00".
void TfmCopEstab03::Prepara() {
  convencoes_->SuspendeVerificacoes(true);
  inscricao_->DefineMascara(kMascaraDigitos);
  inscricao_->clear();
  prefixo_->clear();
  tipo_->clear();
  // Empty stands for "nothing accepted yet". A number left here from an earlier visit would be
  // taken as already settled by verificaInscricao, type included.
  inscricaoAceita_.clear();
  tipoAceito_.clear();
  total_->setText(QString::number(dados_.marcados.size()));
  // Comes after the boxes are cleared, so that clearing them does not count as typing that
  // Cancelar must ask about.
  digitacao_->Esquece();
  convencoes_->SuspendeVerificacoes(false);
}

void TfmCopEstab03::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  inscricao_->setFocus(Qt::OtherFocusReason);
}

bool TfmCopEstab03::eventFilter(QObject* objeto, QEvent* evento) {
  // Typing goes into plain digits; the accepted number shows with its mask.
  if (objeto == inscricao_ && evento->type() == QEvent::FocusIn && inscricao_->MascaraAntiga() != kMascaraDigitos) {
    // The value is read before the mask changes and written back after. An accepted CEI returns as
    // 12 digits, without its two leading zeros; verificaInscricao puts them back, so the number
    // still matches inscricaoAceita_.
    const QString valor = inscricao_->Valor();
    inscricao_->DefineMascara(kMascaraDigitos);
    inscricao_->DefineValor(valor);
  }
  // The event is passed on in both cases, so the box still does its own focus handling.
  return TPaginaAssistente::eventFilter(objeto, evento);
}

// Settles the number and its type together: class 0051 is a CNPJ, 0052 a CEI, and 0050 leaves the
// type to the user. On success it stores both and reformats the box; on refusal it forgets both
// but leaves the typed digits for correction.
bool TfmCopEstab03::verificaInscricao() {
  std::string numero = Apara(texto(inscricao_->Valor()));
  // A CEI has 12 digits and is kept in 14: "123456789012" becomes "00123456789012".
  if (numero.size() == 12) numero = "00" + numero;
  std::string classe;
  // Keeps the earlier answer when the same number is checked again, as conclui does; a number of
  // class 0050 would otherwise raise the question each time.
  if (!inscricaoAceita_.empty() && numero == inscricaoAceita_)
    classe = tipoAceito_ == "1" ? "0051" : "0052";  // unchanged: its type was settled then
  else
    classe = ValidaCnpjCei(numero);
  if (classe == "0050") {
    // Cleared first so that an answer from an earlier question cannot be read as this one.
    // Anything other than "CEI", including no answer, counts as CNPJ.
    TipoInscricaoEscolhida().clear();
    TfmTipoInscricao pergunta(this);
    pergunta.exec();
    classe = TipoInscricaoEscolhida() == "CEI" ? "0052" : "0051";
  }
  // Forgetting the accepted pair matters here: otherwise an earlier number would remain stored
  // while the box shows a refused one.
  if (classe != "0051" && classe != "0052") {
    inscricaoAceita_.clear();
    tipoAceito_.clear();
    tipo_->clear();
    MostraMensagemCodigo(classe);
    return false;
  }
  const bool cnpj = classe == "0051";
  inscricaoAceita_ = numero;
  tipoAceito_ = cnpj ? "1" : "3";
  tipo_->setText(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CEI"));
  // The mask goes in before the value, since the two kinds differ in length. For a CEI, substr(2)
  // drops the two leading zeros: 14 stored digits become the 12 that kMascaraCei has room for.
  inscricao_->DefineMascara(cnpj ? kMascaraCnpj : kMascaraCei);
  inscricao_->DefineValor(QString::fromStdString(cnpj ? numero : numero.substr(2)));
  // On to the prefix, unless a button was what the user went to.
  if (!qobject_cast<QPushButton*>(QApplication::focusWidget())) prefixo_->setFocus(Qt::OtherFocusReason);
  return true;
}

// An empty prefix is accepted and written to the box as "00" without going through ValidaPrefixo.
// Otherwise "0000" means accepted, and any other result is the code of the message to show.
bool TfmCopEstab03::verificaPrefixo() {
  const std::string prefixo = Apara(texto(prefixo_->text()));
  if (prefixo.empty()) {
    prefixo_->setText(QStringLiteral("00"));
    return true;
  }
  const std::string r = ValidaPrefixo(prefixo);
  if (r == "0000") return true;
  MostraMensagemCodigo(r);
  return false;
}

void TfmCopEstab03::conclui() {
  // Nothing is written from a number or prefix that was never accepted.
  if (!convencoes_->VerificaTodos()) return;
  // The number comes from inscricaoAceita_ and not from the box, which shows a CEI with 12 digits.
  // The prefix is read after VerificaTodos, so an empty one has become "00" by then.
  const TDestinoTransferencia destino{{AnoBaseAssistente(), inscricaoAceita_, Apara(texto(prefixo_->text()))},
                                      tipoAceito_};
  const platform::table::Database& banco = BancoAssistente();
  // The left side is tested first, so for a target already found in the base TransfereVinculos is
  // not called. Its own DestinoExiste result leads to the same message, and in both cases the page
  // stays open with what was typed.
  if (ExisteEstabelecimento(banco, destino.chave) ||
      TransfereVinculos(banco, ChaveAssistente(dados_.origem), destino, dados_.marcados) ==
          ResultadoTransferencia::DestinoExiste) {
    MostraMensagemCodigo("1308");
    inscricao_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Suspended as in Prepara, so that emptying the boxes is not taken as input to verify.
  convencoes_->SuspendeVerificacoes(true);
  inscricao_->clear();
  prefixo_->clear();
  convencoes_->SuspendeVerificacoes(false);
  MostraMensagemCodigo("1309");
  // Page 2 drops the marks itself only when Avanca returns Voltou, so the finished transfer has to
  // drop them here.
  dados_.marcados.clear();
  FechaCadeia();
}

void ExecutaTransferencia(QWidget* parent) {
  // The page is a local and owns the other pages, so Executa must not return while the wizard is
  // still open.
  TfmCopEstab00 pagina(parent);
  pagina.Executa();
}

} // namespace gdlumo
