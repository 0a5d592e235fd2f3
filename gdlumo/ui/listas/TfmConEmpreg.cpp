/*
 * Shows the employee links of the establishment held in ContextoEstabelecimento and opens, adds or
 * deletes them. Each showing rereads that context, fills the headings and searches, so the same
 * window serves one establishment after another. Pesquisa turns the boxes and letters into a
 * filter and replaces the model's rows; Exibe and Novo build a key from the context and pass it to
 * mostraFormulario, which hides the list while the employee form runs. When that form asks for the
 * list again, show() runs showEvent, which is what refreshes the rows. PosicaoLista carries the
 * row from Exibe over to that showing.
 */
#include "gdlumo/ui/listas/TfmConEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/cadastro/ContagemVinculos.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/fim/DigitadoNaJanela.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

// The first list built registers itself here and takes itself out when destroyed; fmConEmpreg
// hands it to other windows.
TfmConEmpreg* instancia = nullptr;

QString q(const std::string& s) { return platform::cp1252ToQString(s); }

// Turns a missing data module into an exception, so that callers can use the reference without
// testing it.
TdmEntradaDados& entrada() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return *dm;
}

// The order is tied to the constructor, which sizes columns by index: 0, 2 and 3 to their
// contents, 1 stretched. An empty PIS or date skips its formatting function and shows as an empty
// cell.
std::vector<ColunaLista<LinhaVinculo>> colunas() {
  return {
      {QStringLiteral("PIS/PASEP"), [](const LinhaVinculo& l) { return q(l.pis.empty() ? l.pis : FormataPis(l.pis)); }},
      {QStringLiteral("Nome do Empregado/Servidor"), [](const LinhaVinculo& l) { return q(l.nome); }},
      {QString::fromUtf8("Data Admissão"),
       [](const LinhaVinculo& l) { return q(l.admissao.empty() ? l.admissao : FormataData(l.admissao)); },
       Qt::AlignCenter},
      {QStringLiteral("CBO"), [](const LinhaVinculo& l) { return q(TdmEntradaDados::quConVinculoCoCboGetText(l.cbo)); },
       Qt::AlignCenter},
  };
}

QPushButton* botao(const char* texto, const char* nome, QWidget* pai) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  return b;
}

// Returns the box it was given, so that creation and styling fit in one expression. NoFocus keeps
// Tab and clicks out of it, and the base colour is taken from the window background to show that
// nothing can be typed.
QLineEdit* somenteLeitura(QLineEdit* e) {
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, e->palette().color(QPalette::Window));
  e->setPalette(p);
  return e;
}

} // namespace

// Returns a reference to a static, so the value can be assigned through the call and outlives the
// window. It is a row number, not a key: after rows are added or removed it may point at another
// link.
int& PosicaoLista() {
  static int posicao = 0;
  return posicao;
}

TfmConEmpreg* fmConEmpreg() { return instancia; }

TfmConEmpreg::TfmConEmpreg(QWidget* parent) : TListaPesquisa(parent) {
  if (!instancia) instancia = this;
  setObjectName(QStringLiteral("fmConEmpreg"));
  setWindowTitle(QString::fromUtf8("GDLumo - Informações Referentes aos Empregados / Servidores"));

  auto* coluna = new QVBoxLayout(this);
  ano_ = new QLabel(this);
  ano_->setObjectName(QStringLiteral("pnAno"));
  ano_->setAlignment(Qt::AlignCenter);
  ano_->setFrameShape(QFrame::Panel);
  ano_->setFrameShadow(QFrame::Raised);
  ano_->setMinimumHeight(28);
  QFont negrito = ano_->font();
  negrito.setBold(true);
  ano_->setFont(negrito);
  coluna->addWidget(ano_);

  auto* estabelecimento = new QGridLayout;
  inscricao_ = new TCaixaMascara(this);
  inscricao_->setObjectName(QStringLiteral("edInscricao"));
  somenteLeitura(inscricao_);
  prefixo_ = somenteLeitura(new QLineEdit(this));
  prefixo_->setObjectName(QStringLiteral("edPrefixo"));
  razao_ = somenteLeitura(new QLineEdit(this));
  razao_->setObjectName(QStringLiteral("edRazaoEstabelecimento"));
  estabelecimento->addWidget(new QLabel(QStringLiteral("CNPJ/CEI"), this), 0, 0);
  estabelecimento->addWidget(inscricao_, 0, 1);
  estabelecimento->addWidget(new QLabel(QStringLiteral("Prefixo"), this), 0, 2);
  estabelecimento->addWidget(prefixo_, 0, 3);
  estabelecimento->addWidget(new QLabel(QString::fromUtf8("Razão Social"), this), 1, 0);
  estabelecimento->addWidget(razao_, 1, 1, 1, 3);
  estabelecimento->setColumnStretch(1, 1);
  coluna->addLayout(estabelecimento);

  auto* localizar = new QGroupBox(QStringLiteral("Localizar Empregado / Servidor Por "), this);
  auto* grade = new QGridLayout(localizar);
  auto* pis = new TCaixaMascara(QStringLiteral("99999999999;0;_"), localizar);
  pis->setObjectName(QStringLiteral("edPisPasep"));
  pis->setProperty("helpContext", 63);
  auto* nome = new QLineEdit(localizar);
  nome->setObjectName(QStringLiteral("edNome"));
  nome->setMaxLength(52);
  nome->setProperty("helpContext", 65);
  ForcaMaiusculas(nome);
  // Filters: what is typed there only finds a row.
  MarcaPesquisa(pis);
  MarcaPesquisa(nome);
  auto* rotuloPis = new QLabel(QStringLiteral("PIS/PASEP"), localizar);
  rotuloPis->setBuddy(pis);
  auto* rotuloNome = new QLabel(QStringLiteral("Nome"), localizar);
  rotuloNome->setBuddy(nome);
  grade->addWidget(rotuloPis, 0, 0);
  grade->addWidget(pis, 0, 1);
  grade->addWidget(rotuloNome, 0, 2);
  grade->addWidget(nome, 0, 3);
  grade->setColumnStretch(3, 1);
  coluna->addWidget(localizar);
  coluna->addWidget(CriaPainelLetras(this));

  auto* tabela = new QTableView(this);
  tabela->setObjectName(QStringLiteral("dbgVinculos"));
  // modelo_ has no initial value in the class, and Pesquisa and QuantidadeLinhas use it untested.
  // It must therefore exist before MontaPesquisa wires the boxes that set off searches.
  modelo_ = new TModeloLinhas<LinhaVinculo>(colunas(), this);
  tabela->setModel(modelo_);
  coluna->addWidget(tabela, 1);
  MontaPesquisa(pis, nome, tabela);
  // The PIS, the date and the CBO as wide as their values and captions, at
  // whatever font the screen gives; the name takes the rest of the window,
  // so that no column goes behind a scroll bar.
  QHeaderView* cabecalho = tabela->horizontalHeader();
  cabecalho->setStretchLastSection(false);
  for (int c : {0, 2, 3}) cabecalho->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);

  auto* rodape = new QHBoxLayout;
  rodape->addStretch();
  novo_ = botao("&Novo", "btNovo", this);
  exibir_ = botao("&Exibir", "btExibir", this);
  retornar_ = botao("&Retornar", "btRetornar", this);
  for (QPushButton* b : {novo_, exibir_, retornar_}) rodape->addWidget(b);
  coluna->addLayout(rodape);

  setTabOrder(pis, nome);
  setTabOrder(nome, tabela);
  setTabOrder(tabela, novo_);
  setTabOrder(novo_, exibir_);
  setTabOrder(exibir_, retornar_);
  // A search on the way to a button would replace the rows and select the first one, and Exibe
  // would then open that row instead of the one chosen.
  for (QWidget* w : {static_cast<QWidget*>(novo_), static_cast<QWidget*>(exibir_), static_cast<QWidget*>(retornar_)})
    NaoPesquisaAoIrPara(w);
  convencoes_->DefineBotaoCancelar(retornar_);
  connect(novo_, &QPushButton::clicked, this, &TfmConEmpreg::Novo);
  connect(exibir_, &QPushButton::clicked, this, &TfmConEmpreg::Exibe);
  connect(retornar_, &QPushButton::clicked, this, &TfmConEmpreg::Retorna);

  resize(820, 520);
  AplicaRegraTela(this, QSize(850, 550));
}

// A second instance never registered, so its end must leave the registered pointer alone.
TfmConEmpreg::~TfmConEmpreg() {
  if (instancia == this) instancia = nullptr;
}

// Rebuilds all that depends on the establishment, because the window outlives any one context. The
// heading and the establishment boxes come first, then the emptied filters, then the rows, and the
// focus last because rule 3 depends on the row count.
void TfmConEmpreg::showEvent(QShowEvent* evento) {
  TListaPesquisa::showEvent(evento);
  CentraJanela(this);
  const TContextoEstabelecimento& contexto = ContextoEstabelecimento();
  const int anoBase = ParametrosPrograma().AnoBasePrograma;
  std::string encerramento;
  {
    // The inner block ends the table's life as soon as the closing date is read. When the key is
    // not found the date stays empty and the ordinary base year heading is shown.
    platform::table::Table t(entrada().banco(), "Bd8emp.DB");
    t.open();
    if (t.findKey({contexto.anoBase, contexto.inscricao, contexto.prefixo}))
      encerramento = t.value("DaEncerramentoAtividade");
  }
  // Characters 5 to 8 of the date are compared with the year after the base year. With base year
  // 2023, a stored 31012024 gives 2024, and the heading announces the closing of activities in
  // 2024.
  ano_->setText(Copia(encerramento, 5, 4) == std::to_string(anoBase + 1)
                    ? QStringLiteral("Encerramento de Atividades - %1").arg(anoBase + 1)
                    : QStringLiteral("Declaração Ano-Base %1").arg(anoBase));
  if (contexto.tipoInscricao == "1") {
    inscricao_->DefineMascara(QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_"));
    inscricao_->DefineValor(q(contexto.inscricao));
  } else {
    // The number is kept in 14 positions, but this mask has 12 digits, so the first two are
    // dropped: 00123456789012 becomes 123456789012 and shows as 12345.67890-12.
    inscricao_->DefineMascara(QStringLiteral("99999\\.99999\\-99;0;_"));
    inscricao_->DefineValor(q(Copia(contexto.inscricao, 3, 12)));
  }
  prefixo_->setText(q(contexto.prefixo));
  razao_->setText(q(contexto.razaoSocial));
  Esvazia();
  // A request for one PIS serves a single showing: it is cleared here, so that the next showing
  // lists every link again. The early return skips PosicaoLista, whose row number belongs to the
  // full list and not to this filtered one.
  if (!pisAoMostrar_.empty()) {
    caixaNumero()->DefineValor(q(pisAoMostrar_)); // searches as typing does
    pisAoMostrar_.clear();
    FocoRegra3();
    return;
  }
  Pesquisa();
  // Has to come after Pesquisa, which ends by selecting row 0 and would undo the position restored
  // here.
  PosicionaNoInicio(PosicaoLista());
  FocoRegra1();
}

// Combines both boxes with the two letter filters, trimmed and converted to the code page of the
// stored text. It leaves the focus alone, since it also runs while the clerk is typing.
void TfmConEmpreg::Pesquisa() {
  FiltroVinculos filtro;
  filtro.inicioPis = Apara(platform::qstringToCp1252(caixaNumero()->Valor()));
  filtro.inicioNome = Apara(platform::qstringToCp1252(caixaNome()->text()));
  filtro.letra1 = FiltroLetra1();
  filtro.letra2 = FiltroLetra2();
  modelo_->DefineLinhas(PesquisaVinculos(entrada().banco(), ContextoEstabelecimento(), filtro));
  PosicionaNoInicio();
}

// Moves to the likely next step: no row found leads to Novo, a single one to Exibir, and two or
// more to the grid for a choice.
void TfmConEmpreg::FocoRegra3() {
  int n = QuantidadeLinhas();
  if (n == 0) novo_->setFocus(Qt::OtherFocusReason);
  else if (n == 1) exibir_->setFocus(Qt::OtherFocusReason);
  else grade()->setFocus(Qt::OtherFocusReason);
}

// Stores the key in the shared ChaveVinculo before the form opens, and the form receives that
// shared one. With no forms registered the result stays Reexibe, so the list comes back instead of
// leaving the clerk with no window.
void TfmConEmpreg::mostraFormulario(const TChaveVinculo& chave) {
  ChaveVinculo() = chave;
  hide();
  AposFormulario apos = AposFormulario::Reexibe;
  if (IFormulariosCadastro* formularios = FormulariosCadastro()) apos = formularios->ExibeVinculo(ChaveVinculo());
  if (apos == AposFormulario::Fecha) Encerra();
  else {
    show();
    activateWindow();
  }
}

void TfmConEmpreg::Exibe() {
  const int atual = LinhaAtual();
  // Kept before the form opens, because the showing that follows goes back to this row. No
  // selection (-1) is stored as 0.
  PosicaoLista() = atual < 0 ? 0 : atual;
  const TContextoEstabelecimento& contexto = ContextoEstabelecimento();
  // A copy, since a new search replaces the model's rows. With no valid selection it stays empty,
  // and so takes the path for a blank PIS below.
  LinhaVinculo linha;
  if (atual >= 0 && atual < QuantidadeLinhas()) linha = Linhas()[static_cast<size_t>(atual)];
  if (!Apara(linha.pis).empty()) {
    TChaveVinculo chave;
    chave.anoBase = contexto.anoBase;
    chave.inscricao = contexto.inscricao;
    chave.prefixo = contexto.prefixo;
    chave.tipoInscricao = contexto.tipoInscricao;
    chave.declaracaoAntecipada = contexto.declaracaoAntecipada;
    chave.razaoSocial = platform::qstringToCp1252(razao_->text());
    chave.pis = linha.pis;
    chave.admissao = linha.admissao;
    chave.nomeEmpregado = linha.nome;
    chave.desligamento = linha.desligamento;
    chave.cbo = linha.cbo;
    chave.sequencial = linha.sequencial;
    chave.ceiVinculado = contexto.ceiVinculado;
    mostraFormulario(chave);
    return;
  }
  // A link stored without PIS cannot be opened: it can only go.
  if (atual < 0 || !ExisteVinculoSemPis(entrada().banco(), contexto, linha)) {
    platform::showMessage(QString::fromUtf8("Você deve selecionar um empregado."), platform::DialogType::Error,
                          platform::Button::Ok);
    PressionaTodos();
    return;
  }
  if (platform::showMessage(QString::fromUtf8("Este empregado deve ser excluído. Deseja excluir ?"),
                            platform::DialogType::Confirmation, platform::Button::Yes | platform::Button::No) ==
      platform::Result::Yes) {
    // Only a returned count of exactly zero reports that the establishment has no links left; an
    // absent result is not taken as zero.
    std::optional<long long> restantes = ExcluiVinculoSemPis(entrada().banco(), contexto, linha);
    if (restantes && *restantes == 0)
      if (IFormulariosCadastro* formularios = FormulariosCadastro()) formularios->SemVinculos();
  }
  // Runs after either answer, so a refused deletion also gets fresh rows with the first one
  // selected.
  Pesquisa();
  FocoRegra1();
}

// The key carries the establishment but no PIS, admission date or name, which sets it apart from
// the one Exibe builds. PosicaoLista is not touched, so the list returns to the row last opened,
// not to the new link.
void TfmConEmpreg::Novo() {
  const TContextoEstabelecimento& contexto = ContextoEstabelecimento();
  TChaveVinculo chave;
  chave.anoBase = contexto.anoBase;
  chave.inscricao = contexto.inscricao;
  chave.prefixo = contexto.prefixo;
  chave.tipoInscricao = contexto.tipoInscricao;
  chave.declaracaoAntecipada = contexto.declaracaoAntecipada;
  chave.ceiVinculado = contexto.ceiVinculado;
  chave.razaoSocial = platform::qstringToCp1252(razao_->text());
  mostraFormulario(chave);
}

// Ends this list before the establishment list comes back, and shows that one only if it exists
// and is still running.
void TfmConEmpreg::Retorna() {
  Encerra();
  if (TfmConEstab* lista = fmConEstab(); lista && lista->EmExecucao()) lista->show();
}

} // namespace gdlumo
