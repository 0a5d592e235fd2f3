/*
 * Gives one bond code to all links of a chosen establishment, in three pages. Page 0 owns the
 * shared data and builds the other two, which hold references to it. Page 1 checks the
 * establishment and writes it with its class into that data; page 2 reads both to decide which
 * codes are allowed and then makes the change in the database. Nothing is written to the tables
 * before Concluir on page 2.
 */
#include "gdlumo/ui/assistentes/AssistenteAlteracaoVinculo.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/VinculosEmLote.h"
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "platform/text/Cp1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

// These pages have no wide-screen size: they only scale with the screen.
const QSize kDesenho(560, 360);

QString titulo() {
  return QString::fromUtf8("Assistente para Alterar Código de Vínculo de todos Empregados/Servidores");
}

} // namespace

// Page 0 ---------------------------------------------------------------------

TfmAltVinculo00::TfmAltVinculo00(QWidget* parent) : TPaginaAssistente(titulo(), parent) {
  setObjectName(QStringLiteral("fmAltVinculo00"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Este assistente altera o código de vínculo de TODOS os empregados/servidores de um "
                        "estabelecimento (inscrição/prefixo)."),
      this));
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Nas próximas etapas você escolherá o estabelecimento e o código de vínculo que passará a "
                        "constar para todos os seus empregados/servidores."),
      this));
  conteudo->addStretch(1);
  auto* voltar = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  // The first page has nothing to go back to; the button is there only to keep the row like that
  // of the other pages.
  voltar->setEnabled(false);
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaEscala(kDesenho);

  // Both pages are children of this one and keep a reference to dados_, so they cannot outlive it
  // in use. Qt deletes them in the base destructor, after dados_ is already gone, so their
  // destructors must not read it.
  p1_ = new TfmAltVinculo01(dados_, this);
  p2_ = new TfmAltVinculo02(dados_, this);
  p1_->DefineProxima(p2_);
  connect(avancar_, &QPushButton::clicked, this, [this] { Avanca(p1_, false); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
}

TfmAltVinculo00::~TfmAltVinculo00() = default;

// Page 1 ---------------------------------------------------------------------

TfmAltVinculo01::TfmAltVinculo01(TDadosAlteracaoVinculo& dados, QWidget* parent)
    : TPaginaEstabelecimento(titulo(),
                             QString::fromUtf8("Selecione o estabelecimento (inscrição/prefixo) que você deseja "
                                               "alterar o código de vínculo para todos os empregados."),
                             Ordem::TextoPrimeiro, parent),
      dados_(dados) {
  setObjectName(QStringLiteral("fmAltVinculo01"));
  AplicaEscala(kDesenho);
}

// Checks go from the cheapest to the one that needs the database: something chosen, a registration
// of an accepted class, at least one link. ValidaCnpjCei's result serves twice: "0050", "0051" and
// "0052" let the user go on and are kept as the class, while another result is itself the code of
// the message shown.
void TfmAltVinculo01::avanca() {
  const auto escolhido = EstabelecimentoEscolhido(cbEstabelecimentos());
  if (!escolhido) return Recusa("1301");
  const std::string classe = ValidaCnpjCei(escolhido->inscricao);
  if (!UmDe(classe, {"0050", "0051", "0052"})) return Recusa(classe);
  dados_.estabelecimento = *escolhido;
  dados_.classe = classe;
  const TChaveEstabelecimento chave = ChaveAssistente(*escolhido);
  // Comes before the count, so the notice also appears for an establishment that is then refused
  // with 1302. The data already stored does no harm in that case, as the next attempt overwrites
  // it.
  MostraAvisoEstabelecimento(chave.anoBase, chave.inscricao, chave.prefixo);
  const platform::table::Database& banco = BancoAssistente();
  if (ContaVinculosEstabelecimento(banco, chave) == 0) return Recusa("1302");
  if (!proxima_) return;
  // Page 2 must get its heading before it is shown, since its own showEvent resets only the code
  // and the description. The name is looked up by registration alone, without the prefix.
  proxima_->Mostra(NomeEstabelecimentoInscricao(banco, chave.inscricao));
  Avanca(proxima_, false);
}

// Page 2 ---------------------------------------------------------------------

TfmAltVinculo02::TfmAltVinculo02(TDadosAlteracaoVinculo& dados, QWidget* parent)
    : TPaginaAssistente(titulo(), parent), dados_(dados) {
  setObjectName(QStringLiteral("fmAltVinculo02"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Selecione o código do vínculo que deverá constar para todos os empregados/servidores."),
      this));
  quadro_ = NovoQuadroEstabelecimento(this, QString::fromUtf8("Inscrição CNPJ/CEI"),
                                      QString::fromUtf8("Nome/Firma/Razão Social do Estabelecimento"));
  conteudo->addWidget(quadro_.quadro);
  auto* grupo = new QGroupBox(QString::fromUtf8("Código do Vínculo do Empregado/Servidor"), this);
  grupo->setObjectName(QStringLiteral("gbVinculo"));
  auto* linha = new QHBoxLayout(grupo);
  vinculo_ = new QComboBox(grupo);
  vinculo_->setObjectName(QStringLiteral("cbVinculo"));
  vinculo_->setEditable(false);
  descricao_ = CaixaLeitura(grupo, "edDescricao");
  linha->addWidget(vinculo_);
  linha->addWidget(descricao_, 1);
  conteudo->addWidget(grupo);
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  concluir_ = NovoBotao(QStringLiteral("&Concluir"), "btConcluir");
  // Alt+C belongs to Concluir on this page, so Cancelar moves to Alt+A.
  cancelar_ = NovoBotao(QStringLiteral("C&ancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, concluir_, cancelar_});
  DefineBotaoCancelar(cancelar_);

  // The codes of tb8vinc, their descriptions kept with them.
  if (TdmGDLumo* dm = dmGDLumo()) {
    // Without a data module the list stays empty; no code can then be chosen and conclui can only
    // answer with 1306.
    platform::table::Query codigos(dm->dbLumo());
    codigos.setSql({"select CoVinculo, NoVinculo from tb8vinc order by CoVinculo"});
    codigos.open();
    for (codigos.first(); !codigos.eof(); codigos.next())
      vinculo_->addItem(platform::cp1252ToQString(codigos.value("CoVinculo")),
                        platform::cp1252ToQString(codigos.value("NoVinculo")));
  }
  vinculo_->setMinimumContentsLength(3);
  // Connected after the list is filled, so the index Qt sets on the first addItem does not reach
  // it. Index -1 empties the description. The cursor goes to 0 so that a long text shows its
  // beginning, and the tooltip carries the whole of it.
  connect(vinculo_, &QComboBox::currentIndexChanged, this, [this](int i) {
    descricao_->setText(i < 0 ? QString() : vinculo_->itemData(i).toString());
    descricao_->setCursorPosition(0);
    descricao_->setToolTip(descricao_->text());
  });

  convencoes_ = new TConvencoesFormulario(this);
  convencoes_->DefineBotaoCancelar(cancelar_);
  // The same check serves a pick from the list and the VerificaTodos call in conclui, so the rule
  // is kept in one place.
  convencoes_->Verificacao(vinculo_, [this] { return verificaVinculo(); });
  // A code picked from the list is checked at once.
  connect(vinculo_, &QComboBox::activated, this, [this] { convencoes_->VerificaCampo(vinculo_); });

  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  connect(concluir_, &QPushButton::clicked, this, [this] { conclui(); });
  AplicaEscala(kDesenho);
}

void TfmAltVinculo02::Mostra(const std::string& nome) {
  // Works on a copy: the name is replaced for display only, and dados_ keeps the item as it was
  // chosen.
  TItemEstabelecimento e = dados_.estabelecimento;
  e.nome = nome;
  quadro_.Mostra(e);
}

void TfmAltVinculo02::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // Each showing starts with no code, because the establishment may have changed since the last
  // one and a code allowed for the former may not suit the new. Checks are suspended so that the
  // reset itself is not verified. The description is cleared by hand, since setCurrentIndex(-1)
  // sends no signal when the index is already -1.
  convencoes_->SuspendeVerificacoes(true);
  vinculo_->setCurrentIndex(-1);
  descricao_->clear();
  convencoes_->SuspendeVerificacoes(false);
  vinculo_->setFocus(Qt::OtherFocusReason);
}

std::string TfmAltVinculo02::codigo() const {
  return vinculo_->currentIndex() < 0 ? std::string() : platform::qstringToCp1252(vinculo_->currentText());
}

// Tells whether the chosen code fits the registration type of the establishment. Two classes give
// the type directly: "0051" becomes "1" and "0052" becomes "3". For "0050" the type is read from
// the establishment's own record, and is empty if none is found. Only the answer "0000" accepts
// the code; a refusal shows 1307 and empties the box.
bool TfmAltVinculo02::verificaVinculo() {
  const std::string escolhido = codigo();
  if (escolhido.empty()) return true;  // Concluir asks for one
  std::string tipo;
  if (dados_.classe == "0051")
    tipo = "1";
  else if (dados_.classe == "0052")
    tipo = "3";
  else
    tipo = TipoInscricaoEstabelecimento(BancoAssistente(), ChaveAssistente(dados_.estabelecimento)).value_or("");
  if (ValidaVinculoInscricao(campo::Vinculo{escolhido}, campo::TipoInscricao{tipo}) == "0000") return true;
  MostraMensagemCodigo("1307");
  // A refused code does not stay on screen (nor would it be refused again at
  // every Tab): the box waits for another.
  convencoes_->SuspendeVerificacoes(true);
  // The index change also clears the description, through the handler connected in the
  // constructor.
  vinculo_->setCurrentIndex(-1);
  convencoes_->SuspendeVerificacoes(false);
  return false;
}

void TfmAltVinculo02::conclui() {
  if (codigo().empty()) {
    MostraMensagemCodigo("1306");
    vinculo_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // On a refusal verificaVinculo has already shown its message and emptied the box, so nothing
  // more is said here.
  if (!convencoes_->VerificaTodos()) return;
  // Page 1 has already turned away establishments without links, but the answer is tested again at
  // the moment of writing. In that case the page stays open; after a change it reports 1305 and
  // closes the chain.
  if (AlteraCodigoVinculo(BancoAssistente(), ChaveAssistente(dados_.estabelecimento), codigo()) ==
      ResultadoAlteracaoVinculo::SemVinculos) {
    MostraMensagemCodigo("1304");
    return;
  }
  MostraMensagemCodigo("1305");
  FechaCadeia();
}

// The first page lives on the stack, so the other pages and the shared data go with it when the
// assistant ends.
void ExecutaAlteracaoVinculo(QWidget* parent) {
  TfmAltVinculo00 pagina(parent);
  pagina.Executa();
}

} // namespace gdlumo
