/*
 * Walks the user through a loaded declaration, from the responsible to the establishments, one
 * establishment, its links and one link. TPaginasConsulta builds the five pages around one
 * TSessaoConsulta, through which they hand each other the loaded lists and the current rows. A
 * page opens the next with Abre, which blocks until that page ends and then shows the caller again
 * or, if encerrada is set, ends it too. The establishment list is loaded whenever page 02 is
 * shown, while Prepara has to load the links before page 04 opens. Pages 03 and 05 query no list
 * themselves and just index into those.
 */
#include "gdlumo/ui/consulta/PaginasConsulta.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/consulta/QuadroConsulta.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"
#include "platform/text/Cp1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace gdlumo {

namespace {

// The argument type picks the decoding: literals in this source are UTF-8, while std::string
// values from the tables are Cp1252. Passing a table value through c_str() would choose this
// overload and garble its accented letters.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }
QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// Enter on a list consults its row.
bool EhEnter(QEvent* evento) {
  // The type test has to come first, since the cast below is valid only for key events. Key_Return
  // is the main key and Key_Enter the one on the keypad.
  if (evento->type() != QEvent::KeyPress) return false;
  const int k = static_cast<QKeyEvent*>(evento)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// A grid of rows that is read only and selects whole rows; the column of
// names takes the room left.
QTableWidget* novaGrade(QWidget* pai, const char* nome, std::initializer_list<std::pair<const char*, int>> colunas,
                        int colunaNome) {
  auto* g = new QTableWidget(0, static_cast<int>(colunas.size()), pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->setVisible(false);
  // Tab leaves the grid for the next control instead of stepping from cell to cell.
  g->setTabKeyNavigation(false);
  QStringList titulos;
  int i = 0;
  for (const auto& [titulo, largura] : colunas) {
    titulos << q(titulo);
    // A width of zero or less leaves the column at the default width.
    if (largura > 0) g->setColumnWidth(i, largura);
    ++i;
  }
  g->setHorizontalHeaderLabels(titulos);
  // The column must already exist for its mode to be set, which the column count given to the
  // constructor ensures. Stretching overrides the width set above for that column, so the 350
  // given for "Razão Social" does not hold.
  g->horizontalHeader()->setSectionResizeMode(colunaNome, QHeaderView::Stretch);
  return g;
}

// Fills one row from column 0 onwards, in the order of the headings. The caller must have set the
// row count first, because an item for a row that does not exist is not placed. The grid owns the
// items and deletes the old one when a cell is filled again.
void linhaGrade(QTableWidget* g, int linha, const std::vector<std::string>& textos) {
  for (int c = 0; c < static_cast<int>(textos.size()); ++c)
    g->setItem(linha, c, new QTableWidgetItem(q(textos[static_cast<size_t>(c)])));
}

// Once filled, a column of fixed width is as wide as its values and its
// title need at the grid's font.
void ajustaColunas(QTableWidget* g) {
  QHeaderView* cabecalho = g->horizontalHeader();
  // QTableView makes sizeHintForColumn protected, whereas the base class has it public, so the
  // call goes through a base pointer.
  const QAbstractItemView* vista = g;
  // The current width is one of the values compared, so a column grows but never shrinks: one at
  // 98 whose values need 120 becomes 120, and stays there when a later list needs only 90. The
  // stretched column is left to the header.
  for (int c = 0; c < g->columnCount(); ++c)
    if (cabecalho->sectionResizeMode(c) != QHeaderView::Stretch)
      g->setColumnWidth(c, std::max({g->columnWidth(c), vista->sizeHintForColumn(c), cabecalho->sectionSizeHint(c)}));
}

// Reads a column by name without adding it to the row. A missing column gives an empty text. The
// result is a reference, into the row itself when the column is found, so it must not be used
// after the row is gone.
const std::string& valor(const TLinhaConsulta& l, std::string_view nome) {
  // Static, so that the reference returned for a missing column is still good after the call.
  static const std::string vazio;
  auto it = l.find(nome);
  return it == l.end() ? vazio : it->second;
}

// A panel of the establishment page: a sunken label.
QLabel* painel(QWidget* pai, const char* nome) {
  auto* l = new QLabel(pai);
  l->setObjectName(QString::fromLatin1(nome));
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  // A long text goes on a second line rather than widening the page past
  // the screen.
  l->setWordWrap(true);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

} // namespace

// Pages in general -------------------------------------------------------------

TPaginaConsulta::TPaginaConsulta(const QString& titulo, TSessaoConsulta& sessao, QWidget* parent)
    : TDialogoCadeia(parent), sessao_(sessao) {
  setWindowTitle(titulo);
  // No close box: the page ends through its own buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Makes a button owned by the page; Monta later places it. Push buttons in a dialog are
// auto-default unless told otherwise and would take over the default role when focused, so that is
// turned off and only an explicit setDefault counts.
QPushButton* TPaginaConsulta::Botao(const QString& texto, const char* nome) {
  auto* b = new QPushButton(texto, this);
  b->setObjectName(QString::fromLatin1(nome));
  b->setAutoDefault(false);
  return b;
}

// Each page constructor calls this once, after making its content and buttons. The list must not
// be empty, and its last button is taken as the one that ends the consultation, whatever its
// caption.
void TPaginaConsulta::Monta(QWidget* conteudo, std::initializer_list<QPushButton*> botoes, QSize largo) {
  auto* coluna = new QVBoxLayout(this);
  coluna->addWidget(conteudo, 1);
  auto* linha = new QHBoxLayout;
  // The stretch comes before the buttons and so pushes them to the right edge.
  linha->addStretch(1);
  for (QPushButton* b : botoes) linha->addWidget(b);
  coluna->addLayout(linha);
  // Kept because reject clicks this button.
  fechar_ = *(botoes.end() - 1);
  connect(fechar_, &QPushButton::clicked, this, [this] { EncerraConsulta(); });
  // An 860 by 550 page starts at 820 by 510, while the screen rule receives the full 860 by 550.
  resize(largo - QSize(40, 40));
  AplicaRegraTela(this, largo);
}

// A show event comes at the first opening and again whenever Abre brings the page back, so the
// placing here, and the refilling done by the derived pages, is repeated on every return.
void TPaginaConsulta::showEvent(QShowEvent* evento) {
  TDialogoCadeia::showEvent(evento);
  CentraAbaixoDoMenu(this);
}

// Sees the keys that the focused control did not use up. Enter is not passed to the base class, so
// its own handling of Enter does not run. On the grids of pages 02 and 04 the event filters take
// Enter before it gets here.
void TPaginaConsulta::keyPressEvent(QKeyEvent* evento) {
  const int k = evento->key();
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    // Enter presses the focused button, else the default one from a grid,
    // else moves on as Tab does.
    QWidget* foco = QApplication::focusWidget();
    // With no focused widget the cast gives null and the focus simply moves on. Clicking a
    // disabled button does nothing.
    if (auto* b = qobject_cast<QPushButton*>(foco)) {
      b->click();
      return;
    }
    focusNextChild();
    return;
  }
  TDialogoCadeia::keyPressEvent(evento);
}

// Turns a rejection of the dialog into a click on the closing button, so that it ends the whole
// consultation and not just this page. The base version is not called, hence nothing happens
// before Monta has run or while the button is disabled.
void TPaginaConsulta::reject() {
  if (fechar_ && fechar_->isEnabled()) fechar_->click();
}

// Executa returns only when the next page has ended. With 01, 02 and 03 open, Fechar on 03 sets
// encerrada and ends 03; the Abre waiting in 02 then sees the flag and ends 02, and the one in 01
// does the same. Voltar leaves the flag down, so only the direct caller comes back.
void TPaginaConsulta::Abre(TPaginaConsulta* proxima) {
  hide();
  proxima->Executa();
  if (sessao_.encerrada)
    Encerra();
  else
    show();
}

// The flag must be up by the time the waiting Abre gets control back, since it decides there
// whether its own page ends too.
void TPaginaConsulta::EncerraConsulta() {
  // The receipt is kept in the program's parameters, not in the session, and is reset to a single
  // space rather than to an empty text.
  ParametrosPrograma().ReciboConsulta = " ";
  sessao_.encerrada = true;
  Encerra();
}

// The responsible --------------------------------------------------------------

TfmConsulta01::TfmConsulta01(TSessaoConsulta& sessao, TfmConsulta02* lista, QWidget* parent)
    : TPaginaConsulta(q("Consulta Arquivo LUMO"), sessao, parent), lista_(lista) {
  setObjectName(QStringLiteral("fmConsulta01"));
  auto* conteudo = new QWidget(this);
  auto* coluna = new QVBoxLayout(conteudo);
  // Each entry gives a control's object name, its label and a number. The page keeps no pointers
  // to these boxes: showEvent hands the whole page to PreencheControles together with the values.
  // The same goes for the boxes of pages 03 and 05.
  coluna->addWidget(NovoQuadro(conteudo, q("Responsável pelo arquivo"),
                               {{{"edInscricao", "CNPJ/CEI/CPF", 20}, {"edNomeRazaoSocialResponsavel", "Nome/Razão Social", 0}},
                                {{"edLogradouroResponsavel", "Logradouro", 0},
                                 {"edNumeroResponsavel", "Número", 7},
                                 {"edComplementoResponsavel", "Complemento", 21}},
                                {{"edBairro", "Bairro", 0},
                                 {"mdCep", "CEP", 9},
                                 {"mdCodigoMunicipio", "Município", 8},
                                 {"edNomeMunicipio", "", 0},
                                 {"edUF", "UF", 3}},
                                {{"edTelefoneContato", "Telefone", 16}, {"mdDataNasc", "Data de nascimento", 10}},
                                {{"edEmail", "E-mail", 0}}}));
  auto* retificacao = new QGroupBox(q("Retificação"), conteudo);
  auto* linhaRetif = new QHBoxLayout(retificacao);
  auto* ck = new QCheckBox(q("Estabelecimentos no arquivo  estão sendo retificados."), retificacao);
  ck->setObjectName(QStringLiteral("ckRetificacao"));
  SomenteLeitura(ck);
  linhaRetif->addWidget(ck);
  linhaRetif->addStretch(1);
  AdicionaCaixas(retificacao, linhaRetif, {{"mdDataRetificacao", "Data da retificação", 10}});
  coluna->addWidget(retificacao);
  coluna->addWidget(NovoQuadro(conteudo, q("Responsável pela declaração"),
                               {{{"edNomeResponsavel", "Nome", 0}, {"edCpfResponsavel", "CPF", 14}},
                                {{"edCoCrea", "Nº CREA", 14}}}));
  coluna->addStretch(1);
  conteudo_ = Botao(q("&Conteúdo do arquivo"), "bbDisquete");
  // The list of establishments is what the user normally goes to next, so this is the default
  // button, and showEvent also gives it the focus.
  conteudo_->setDefault(true);
  relatorio_ = Botao(q("&Relatório"), "bbRelatorio");
  auto* fechar = Botao(q("&Fechar"), "bbFechar");
  Monta(conteudo, {conteudo_, relatorio_, fechar}, QSize(860, 550));
  connect(conteudo_, &QPushButton::clicked, this, [this] { Abre(lista_); });
  // The assistant gets this page's parent as its own, since the page itself is hidden while the
  // report runs. The page is then shown without a look at encerrada, because the report is not a
  // page opened by Abre. Showing it again runs showEvent, which rereads the responsible.
  connect(relatorio_, &QPushButton::clicked, this, [this] {
    TAssistenteImpressao assistente(parentWidget(), TabelasConsulta(),
                                    std::to_string(ParametrosPrograma().AnoBasePrograma));
    hide();
    assistente.ExecutaDeclaracao();
    show();
  });
}

void TfmConsulta01::showEvent(QShowEvent* evento) {
  TPaginaConsulta::showEvent(evento);
  // Read anew on every show. Only the first row is used, and an empty table is replaced by an
  // empty row, as front() on an empty vector would be undefined.
  const auto linhas = LinhasResponsavel(sessao_.banco);
  PreencheControles(this, CamposResponsavel(linhas.empty() ? TLinhaConsulta{} : linhas.front()));
  conteudo_->setFocus(Qt::OtherFocusReason);
}

// The establishments -----------------------------------------------------------

TfmConsulta02::TfmConsulta02(TSessaoConsulta& sessao, TfmConsulta03* estabelecimento, QWidget* parent)
    : TPaginaConsulta(q("Consulta Arquivo Lumo - Seleção de Estabelecimento"), sessao, parent),
      estabelecimento_(estabelecimento) {
  setObjectName(QStringLiteral("fmConsulta02"));
  auto* conteudo = new QWidget(this);
  auto* coluna = new QVBoxLayout(conteudo);
  info_ = painel(conteudo, "paInfo");
  coluna->addWidget(info_);
  grade_ = novaGrade(conteudo, "grEmp",
                     {{"CNPJ/CEI", 130}, {"Prefixo", 60}, {"Razão Social", 350}, {"CEI Vinculado", 130},
                      {"Núm. Vínculos", 102}},
                     2);
  // The grid has the focus and gets the keys first. Without the filter, an Enter it leaves unused
  // would reach keyPressEvent and move the focus instead of opening the row.
  grade_->installEventFilter(this);
  coluna->addWidget(grade_, 1);
  consultar_ = Botao(q("&Consultar"), "bbConsultar");
  consultar_->setDefault(true);
  voltar_ = Botao(q("&Voltar"), "bbVoltar");
  auto* fechar = Botao(q("&Fechar"), "bbFechar");
  Monta(conteudo, {consultar_, voltar_, fechar}, QSize(850, 550));
  connect(consultar_, &QPushButton::clicked, this, [this] { consulta(); });
  // The cell passed by the signal is ignored; consulta reads the current row, which the first
  // click of the double click has already set.
  connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { consulta(); });
  // Ends this page with encerrada still false, so the Abre that opened it shows the previous page
  // again.
  connect(voltar_, &QPushButton::clicked, this, [this] { Encerra(); });
}

// Reloads the list on every show, including the return from page 03, and then puts the selection
// back by row number. The order matters: load the list, size the grid, fill the cells, fit the
// columns, select.
void TfmConsulta02::showEvent(QShowEvent* evento) {
  TPaginaConsulta::showEvent(evento);
  info_->setText(q("Declaração do Ano-Base ") + QString::number(sessao_.anoBase));
  sessao_.estabelecimentos = LinhasEstabelecimentos(sessao_.banco);
  // Must come before the rows are filled. It also drops rows left from a longer list.
  grade_->setRowCount(static_cast<int>(sessao_.estabelecimentos.size()));
  int linha = 0;
  for (const TLinhaConsulta& e : sessao_.estabelecimentos) {
    // The five texts must stay in the order of the headings given to novaGrade.
    linhaGrade(grade_, linha++,
               {InscricaoGrade(valor(e, "CoCgcCeiEstabelecimento"), valor(e, "InInscrEstabelecimento")),
                valor(e, "NuPrefixoEstabelecimento"), valor(e, "NoRazaoEstabelecimento"),
                CeiVinculadoGrade(valor(e, "CoCgcVinculado")), valor(e, "NuVinculosEstabelecimento")});
  }
  ajustaColunas(grade_);
  // The remembered row is clamped to the list just loaded: row 4 with three establishments gives
  // 2, and with none it gives -1, which selects nothing.
  const int atual = std::min(sessao_.estabelecimento, static_cast<int>(sessao_.estabelecimentos.size()) - 1);
  if (atual >= 0) grade_->selectRow(atual);
  consultar_->setEnabled(!sessao_.estabelecimentos.empty());
  grade_->setFocus(Qt::OtherFocusReason);
}

// Returning true stops Enter here, so neither the grid nor keyPressEvent sees it. Other events go
// on to the base class.
bool TfmConsulta02::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grade_ && EhEnter(evento)) {
    consulta();
    return true;
  }
  return TPaginaConsulta::eventFilter(objeto, evento);
}

// Reached from the button, a double click or Enter. Only the button is disabled for an empty list,
// so the test is needed here for the other two.
void TfmConsulta02::consulta() {
  if (sessao_.estabelecimentos.empty()) return;
  // currentRow is -1 when no cell is current, and the first row is taken then. It exists because
  // the list is not empty.
  sessao_.estabelecimento = std::max(0, grade_->currentRow());
  // The pages are built once and reused, so the tab left open on an earlier visit has to be reset.
  estabelecimento_->Paginas()->setCurrentIndex(0);
  Abre(estabelecimento_);
  // Abre has returned, so page 03 is over and may have moved the shared row: opened on row 0 and
  // advanced twice, it leaves row 2 to be selected. After a Fechar this page is no longer visible
  // and is left alone.
  if (isVisible() && sessao_.estabelecimento < grade_->rowCount()) grade_->selectRow(sessao_.estabelecimento);
}

// One establishment ------------------------------------------------------------

TfmConsulta03::TfmConsulta03(TSessaoConsulta& sessao, TfmConsulta04* vinculos, QWidget* parent)
    : TPaginaConsulta(q("Consulta Estabelecimento"), sessao, parent), vinculos_(vinculos) {
  setObjectName(QStringLiteral("fmConsulta03"));
  auto* conteudo = new QWidget(this);
  auto* coluna = new QVBoxLayout(conteudo);
  auto* paineis = new QHBoxLayout;
  // The panels are reached later only by these object names, as no pointers are kept. A name such
  // as paInfo may recur on another page, since each page passes only itself to be filled.
  for (const char* nome : {"paLumo", "paTipoEmpresa", "paEncerrou", "paInfo"}) paineis->addWidget(painel(conteudo, nome));
  coluna->addLayout(paineis);
  paginas_ = new QTabWidget(conteudo);
  paginas_->setObjectName(QStringLiteral("pcEstabelecimento"));
  // Made without a parent; addTab hands it over to the tab widget, which then owns it.
  auto* dados = new QWidget;
  auto* colunaDados = new QVBoxLayout(dados);
  colunaDados->addWidget(NovoQuadro(
      dados, QString(),
      {{{"edInscricao", "CNPJ/CEI", 18}, {"edPrefixo", "Prefixo", 3}, {"edUsoEmpresa", "Uso da empresa", 13}},
       {{"edRazao", "Razão Social", 0}},
       {{"edCGCVinculado", "CEI vinculado", 18},
        {"edTotalVinculos", "Total de vínculos", 7},
        {"edNumeroProp", "Proprietários", 3},
        {"edDataBase", "Data-base", 3}},
       {{"edLogradouro", "Logradouro", 0}, {"edNumero", "Número", 7}, {"edComplemento", "Complemento", 21}},
       {{"edBairro", "Bairro", 0},
        {"edCEP", "CEP", 9},
        {"edCodMunicipio", "Município", 8},
        {"edNomeMunicipio", "", 0},
        {"edUF", "UF", 3}},
       {{"edTelefone", "Telefone", 16}, {"deEmail", "E-mail", 0}},
       {{"edCNAE", "CNAE", 0}},
       {{"edNatJuridica", "Natureza jurídica", 0}}}));
  auto* pat = new QGroupBox(q("PAT"), dados);
  auto* colunaPat = new QVBoxLayout(pat);
  auto* linhaPat = new QHBoxLayout;
  auto* paPat = painel(pat, "paPAT");
  linhaPat->addWidget(paPat);
  AdicionaCaixas(pat, linhaPat,
                 {{"edNuVinculoPatMenor5", "Vínculos até 5 SM", 6}, {"edNuVinculoPatMaior5", "acima de 5 SM", 6}});
  colunaPat->addLayout(linhaPat);
  // The six percentages in two rows: in one they would widen the page.
  auto* percentuais = new QGridLayout;
  const TCaixaConsulta caixasPercentuais[] = {{"edPoServicoProprio", "% Serviço próprio", 3},
                                              {"edPoAdmCozinha", "Adm. cozinha", 3},
                                              {"edPoRefeicaoConvenio", "Refeição-convênio", 3},
                                              {"edPoRefeicaoTransportadora", "Refeição transportada", 3},
                                              {"edPoCestaAlimento", "Cesta", 3},
                                              {"edPoAlimentacaoConvenio", "Alimentação-convênio", 3}};
  // The bound is the length of the array above. Each box gets its own small layout, placed by i /
  // 3 and i % 3: number 4, "Cesta", lands in row 1, column 1, counting from 0.
  for (int i = 0; i < 6; ++i) {
    auto* celula = new QHBoxLayout;
    AdicionaCaixas(pat, celula, {caixasPercentuais[i]});
    percentuais->addLayout(celula, i / 3, i % 3);
  }
  colunaPat->addLayout(percentuais);
  colunaDados->addWidget(pat);
  colunaDados->addStretch(1);
  paginas_->addTab(dados, q("Dados do Estabelecimento"));

  auto* sindicais = new QWidget;
  auto* colunaSind = new QVBoxLayout(sindicais);
  colunaSind->addWidget(NovaEscolhaSimNao(sindicais, q("Sindicalizada"), "rbSindicalizado"));
  auto* centralizada = new QHBoxLayout;
  centralizada->addWidget(NovaEscolhaSimNao(sindicais, q("Centralizada"), "rbCentralizada"));
  AdicionaCaixas(sindicais, centralizada, {{"edCNPJCentralizadaE", "CNPJ da centralizadora", 18}});
  colunaSind->addLayout(centralizada);
  colunaSind->addWidget(NovoQuadro(sindicais, q("Contribuições"),
                                   {{{"edCNPJSindicalE", "Sindical: CNPJ", 18}, {"edValorSindicalE", "Valor", 14}},
                                    {{"edCNPJAssociativaE", "Associativa: CNPJ", 18},
                                     {"edValorPrimAssociativaE", "Valor", 14}},
                                    {{"edCNPJAssistencialE", "Assistencial: CNPJ", 18},
                                     {"edValorAssistencialE", "Valor", 14}},
                                    {{"edCNPJConfederativaE", "Confederativa: CNPJ", 18},
                                     {"edValorConfederativaE", "Valor", 14}}}));
  colunaSind->addStretch(1);
  paginas_->addTab(sindicais, q("Informações Sindicais"));
  coluna->addWidget(paginas_, 1);

  anterior_ = Botao(q("< &Anterior"), "bbAnterior");
  proximo_ = Botao(q("&Próximo >"), "bbProximo");
  empregados_ = Botao(q("&Empregados"), "bbEmpregados");
  voltar_ = Botao(q("&Voltar"), "bbVoltar");
  auto* fechar = Botao(q("&Fechar"), "bbFechar");
  Monta(conteudo, {anterior_, proximo_, empregados_, voltar_, fechar}, QSize(860, 550));
  // The row is tested here as well as in AtualizaNavegacao, so it cannot drop below 0 even if the
  // button is clicked while it should be off.
  connect(anterior_, &QPushButton::clicked, this, [this] {
    if (sessao_.estabelecimento > 0) --sessao_.estabelecimento;
    ExibeEstabelecimento();
  });
  connect(proximo_, &QPushButton::clicked, this, [this] {
    // With three establishments and the last one shown, 2 + 1 < 3 is false and the row stays at 2.
    if (sessao_.estabelecimento + 1 < static_cast<int>(sessao_.estabelecimentos.size())) ++sessao_.estabelecimento;
    paginas_->setCurrentIndex(0);
    ExibeEstabelecimento();
  });
  // Prepara has to run before Abre, because page 04 does not query when shown. Without it the
  // links of the establishment visited before would still be listed.
  connect(empregados_, &QPushButton::clicked, this, [this] {
    vinculos_->Prepara();
    Abre(vinculos_);
  });
  connect(voltar_, &QPushButton::clicked, this, [this] { Encerra(); });
}

// Also redraws the establishment when the user comes back from its links.
void TfmConsulta03::showEvent(QShowEvent* evento) {
  TPaginaConsulta::showEvent(evento);
  ExibeEstabelecimento();
}

// Shows the shared current row from the list that page 02 loaded, filling the boxes of both tabs
// in one call. If the row is beyond the list, as with an empty one, it returns at once and leaves
// the controls and buttons as they were.
void TfmConsulta03::ExibeEstabelecimento() {
  const int n = static_cast<int>(sessao_.estabelecimentos.size());
  if (sessao_.estabelecimento >= n) return;
  PreencheControles(this, CamposEstabelecimento(sessao_.estabelecimentos[static_cast<size_t>(sessao_.estabelecimento)],
                                                sessao_.anoBase, sessao_.codigos));
  AtualizaNavegacao();
}

// Has to follow each change of the current row. With three establishments, row 0 enables only the
// next button, row 1 both and row 2 only the previous one; a single establishment disables both.
void TfmConsulta03::AtualizaNavegacao() {
  const int n = static_cast<int>(sessao_.estabelecimentos.size());
  anterior_->setEnabled(sessao_.estabelecimento > 0);
  proximo_->setEnabled(sessao_.estabelecimento + 1 < n);
}

// The links of an establishment ---------------------------------------------------

TfmConsulta04::TfmConsulta04(TSessaoConsulta& sessao, TfmConsulta05* vinculo, QWidget* parent)
    : TPaginaConsulta(q("Consulta Arquivo Lumo - Seleção de Empregados/Servidores"), sessao, parent),
      vinculo_(vinculo) {
  setObjectName(QStringLiteral("fmConsulta04"));
  auto* conteudo = new QWidget(this);
  auto* coluna = new QVBoxLayout(conteudo);
  auto* ordem = new QGroupBox(q("Ordenar por"), conteudo);
  auto* linhaOrdem = new QHBoxLayout(ordem);
  // Both radio buttons share the group box as parent, which makes them exclude each other.
  pis_ = new QRadioButton(q("Código PIS/PASEP"), ordem);
  pis_->setObjectName(QStringLiteral("rbPis"));
  nome_ = new QRadioButton(q("Nome do empregado/servidor"), ordem);
  nome_->setObjectName(QStringLiteral("rbNome"));
  linhaOrdem->addWidget(pis_);
  linhaOrdem->addWidget(nome_);
  linhaOrdem->addStretch(1);
  coluna->addWidget(ordem);
  grade_ = novaGrade(conteudo, "grEmpregados",
                     {{"PIS/PASEP", 98}, {"Data Admissão", 94}, {"Nome Empregado/Servidor", 272}, {"Data Nascimento", 104}},
                     2);
  grade_->installEventFilter(this);
  coluna->addWidget(grade_, 1);
  consultar_ = Botao(q("&Consultar"), "bbConsultar");
  consultar_->setDefault(true);
  voltar_ = Botao(q("&Voltar"), "bbVoltar");
  auto* fechar = Botao(q("&Fechar"), "bbFechar");
  Monta(conteudo, {consultar_, voltar_, fechar}, QSize(860, 550));
  // Uses clicked and not toggled: setChecked in Prepara then starts no query, and changing the
  // order runs one query instead of one for each button that changes state.
  connect(pis_, &QRadioButton::clicked, this, [this] { PesquisaEmpregados(false); });
  connect(nome_, &QRadioButton::clicked, this, [this] { PesquisaEmpregados(true); });
  connect(consultar_, &QPushButton::clicked, this, [this] { consulta(); });
  connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { consulta(); });
  connect(voltar_, &QPushButton::clicked, this, [this] { Encerra(); });
}

// Checking the button from code does not emit clicked, so the search has to be called explicitly.
void TfmConsulta04::Prepara() {
  pis_->setChecked(true);
  PesquisaEmpregados(false);
}

void TfmConsulta04::showEvent(QShowEvent* evento) {
  // No list is loaded here, unlike on page 02; what Prepara or the last chosen order left in the
  // grid is shown as it stands.
  TPaginaConsulta::showEvent(evento);
  // The order chosen above the list is the page's first control.
  (nome_->isChecked() ? nome_ : pis_)->setFocus(Qt::OtherFocusReason);
}

// Loads the links of the current establishment in the order asked for and rebuilds the grid from
// them. It needs sessao_.estabelecimento to be set already, which consulta on page 02 does before
// opening page 03.
void TfmConsulta04::PesquisaEmpregados(bool porNome) {
  // Emptied first, so that an establishment row outside the list ends in an empty grid and not in
  // the links loaded before.
  sessao_.vinculos.clear();
  if (sessao_.estabelecimento < static_cast<int>(sessao_.estabelecimentos.size()))
    sessao_.vinculos = LinhasVinculos(
        sessao_.banco, sessao_.estabelecimentos[static_cast<size_t>(sessao_.estabelecimento)], porNome);
  // A row number means nothing after a new search, since the same number may now be another
  // person, so the selection starts again at the first row.
  sessao_.vinculo = 0;
  grade_->setRowCount(static_cast<int>(sessao_.vinculos.size()));
  int linha = 0;
  for (const TLinhaConsulta& v : sessao_.vinculos)
    linhaGrade(grade_, linha++,
               {FormataPis(valor(v, "CoPisPasepEmpregado")), FormataData(valor(v, "DaAdmissaoEmpregado")),
                valor(v, "NoEmpregado"), FormataData(valor(v, "DaNascimentoEmpregado"))});
  ajustaColunas(grade_);
  if (!sessao_.vinculos.empty()) grade_->selectRow(0);
  consultar_->setEnabled(!sessao_.vinculos.empty());
}

// Works as on page 02: Enter opens the selected link and goes no further.
bool TfmConsulta04::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grade_ && EhEnter(evento)) {
    consulta();
    return true;
  }
  return TPaginaConsulta::eventFilter(objeto, evento);
}

// Stores the selected row for page 05, which reads it from the session when shown.
void TfmConsulta04::consulta() {
  if (sessao_.vinculos.empty()) return;
  sessao_.vinculo = std::max(0, grade_->currentRow());
  vinculo_->Paginas()->setCurrentIndex(0);
  Abre(vinculo_);
  // showEvent selects nothing on this page, so this line alone makes the grid follow the moves
  // made with the previous and next buttons on page 05.
  if (isVisible() && sessao_.vinculo < grade_->rowCount()) grade_->selectRow(sessao_.vinculo);
}

// One link -------------------------------------------------------------------------

TfmConsulta05::TfmConsulta05(TSessaoConsulta& sessao, QWidget* parent)
    : TPaginaConsulta(q("Consulta Empregados/Servidores"), sessao, parent) {
  setObjectName(QStringLiteral("fmConsulta05"));
  auto* conteudo = new QWidget(this);
  auto* coluna = new QVBoxLayout(conteudo);
  // These boxes stand above the tabs and stay in view whichever tab is open.
  coluna->addWidget(NovoQuadro(conteudo, QString(),
                               {{{"edPISPASEP", "PIS/PASEP", 14}, {"edNomeEmpregado", "Nome", 0}},
                                {{"edDataNascimento", "Nascimento", 10},
                                 {"edSexo", "Sexo", 2},
                                 {"edCPF", "CPF", 14},
                                 {"ednacionalidade", "Nacionalidade", 0},
                                 {"edAnoChegada", "Ano de chegada", 4}},
                                {{"edGrauInstrucao", "Grau de instrução", 0}, {"edTipoRaca", "Raça/cor", 0}},
                                {{"edDeficienteFisico", "Deficiência", 0},
                                 {"edCarteiraTrab", "CTPS", 8},
                                 {"edCTPSSerie", "Série", 5}}}));
  paginas_ = new QTabWidget(conteudo);
  paginas_->setObjectName(QStringLiteral("pcVinculo"));
  // The box is made with no parent because addTab gives it to the tab widget. The afastamento and
  // remuneration tabs are made the same way.
  paginas_->addTab(NovoQuadro(nullptr, QString(),
                              {{{"edDataAdmissao", "Admissão", 10}, {"edTipoAdmissao", "Tipo de admissão", 0}},
                               {{"edVinculo", "Vínculo", 0}},
                               {{"edCBO", "CBO", 0}},
                               {{"edSalarioContratual", "Salário contratual", 14},
                                {"edTipoSalario", "Tipo de salário", 0},
                                {"edHoras", "Horas semanais", 3}},
                               {{"edAlvara", "Alvará", 4}, {"edLocalTrabalho", "Município de trabalho", 8}},
                               {{"edDesligamento", "Causa do desligamento", 0},
                                {"edDataDesligamento", "Data", 5},
                                {"edAvisoPrevio", "Aviso prévio", 14}}}),
                   q("Vínculo Empregatício"));
  paginas_->addTab(NovoQuadro(nullptr, QString(),
                              {{{"dePrimCod", "1º afastamento", 2},
                                {"edTxPrimAfast", "", 0},
                                {"edDaInicioprimeiroAfas", "Início", 5},
                                {"edDaFinalPrimeiroAfas", "Fim", 5}},
                               {{"deSegCod", "2º afastamento", 2},
                                {"edTxSegAfas", "", 0},
                                {"edDaInicioSegundoAfas", "Início", 5},
                                {"edDaFinalSegundoAfas", "Fim", 5}},
                               {{"deTerCod", "3º afastamento", 2},
                                {"EdTxTerAfas", "", 0},
                                {"edDaInicioTerceiroAfas", "Início", 5},
                                {"edDaFinalTerceiroAfas", "Fim", 5}},
                               {{"deAfastQtDias", "Total de dias afastado", 3}}}),
                   q("Afastamento"));
  auto* sindicais = new QWidget;
  auto* colunaSind = new QVBoxLayout(sindicais);
  colunaSind->addWidget(NovaEscolhaSimNao(sindicais, q("Sindicalizado"), "rbSindicalizado"));
  colunaSind->addWidget(NovoQuadro(
      sindicais, q("Contribuições"),
      {{{"edCNPJSindical", "Sindical: CNPJ", 18}, {"edVaGlobalSindical", "Valor", 12}},
       {{"edCNPJPrimAssociativa", "1ª associativa: CNPJ", 18}, {"edVaGlobalPrimAssociativa", "Valor", 12}},
       {{"edCNPJSegAssociativa", "2ª associativa: CNPJ", 18}, {"edVaGlobalSegAssociativa", "Valor", 12}},
       {{"edCNPJAssistencial", "Assistencial: CNPJ", 18}, {"edVaGlobalAssistencial", "Valor", 12}},
       {{"edCNPJConfederativa", "Confederativa: CNPJ", 18}, {"edVaGlobalConfederativa", "Valor", 12}}}));
  colunaSind->addStretch(1);
  paginas_->addTab(sindicais, q("Informações Sindicais"));
  // Each of the first six rows pairs a month with the one six months later, so March (3) stands
  // beside September (9), each with its hours.
  paginas_->addTab(
      NovoQuadro(nullptr, QString(),
                 {{{"edJaneiro", "Janeiro", 12}, {"edHorasJaneiro", "Horas", 3}, {"edJulho", "Julho", 12}, {"edHorasJulho", "Horas", 3}},
                  {{"edFevereiro", "Fevereiro", 12}, {"edHorasFevereiro", "Horas", 3}, {"edAgosto", "Agosto", 12}, {"edHorasAgosto", "Horas", 3}},
                  {{"edMarco", "Março", 12}, {"edHorasMarco", "Horas", 3}, {"edSetembro", "Setembro", 12}, {"edHorasSetembro", "Horas", 3}},
                  {{"edAbril", "Abril", 12}, {"edHorasAbril", "Horas", 3}, {"edOutubro", "Outubro", 12}, {"edHorasOutubro", "Horas", 3}},
                  {{"edMaio", "Maio", 12}, {"edHorasMaio", "Horas", 3}, {"edNovembro", "Novembro", 12}, {"edHorasNovembro", "Horas", 3}},
                  {{"edJunho", "Junho", 12}, {"edHorasJunho", "Horas", 3}, {"edDezembro", "Dezembro", 12}, {"edHorasDezembro", "Horas", 3}},
                  {{"edValorAdiantamento", "13º adiantamento", 12}, {"edAdiantamento", "Mês", 14},
                   {"edValorFinal", "13º parcela final", 12}, {"edFinal", "Mês", 14}},
                  {{"edVaGlobalFerias", "Férias indenizadas", 12}, {"edVaGlobalMultas", "Multa rescisória", 12}},
                  {{"edVaGlobalBcoHoras", "Banco de horas", 12}, {"edCompetenciaHoras", "Meses", 2},
                   {"edVaGlobalDissidio", "Dissídio coletivo", 12}, {"edCompetenciaDissidio", "Meses", 2}},
                  {{"edVaGlobalGratificacoes", "Gratificações", 12}, {"edCompetenciaGratificacoes", "Meses", 2}}}),
      q("Remunerações Mensais"));
  coluna->addWidget(paginas_, 1);
  anterior_ = Botao(q("< &Anterior"), "bbAnterior");
  proximo_ = Botao(q("&Próximo >"), "bbProximo");
  voltar_ = Botao(q("&Voltar"), "bbVoltar");
  auto* fechar = Botao(q("&Fechar"), "bbFechar");
  Monta(conteudo, {anterior_, proximo_, voltar_, fechar}, QSize(860, 590));
  // Moves within the links already loaded, in the order the list on page 04 has, and goes back to
  // the first tab for the new person.
  connect(anterior_, &QPushButton::clicked, this, [this] {
    if (sessao_.vinculo > 0) --sessao_.vinculo;
    paginas_->setCurrentIndex(0);
    ExibeVinculo();
  });
  connect(proximo_, &QPushButton::clicked, this, [this] {
    if (sessao_.vinculo + 1 < static_cast<int>(sessao_.vinculos.size())) ++sessao_.vinculo;
    paginas_->setCurrentIndex(0);
    ExibeVinculo();
  });
  connect(voltar_, &QPushButton::clicked, this, [this] { Encerra(); });
}

void TfmConsulta05::showEvent(QShowEvent* evento) {
  TPaginaConsulta::showEvent(evento);
  ExibeVinculo();
}

// The test also covers an empty list, where row 0 is already out of range. It must come before the
// indexing, which is not checked.
void TfmConsulta05::ExibeVinculo() {
  if (sessao_.vinculo >= static_cast<int>(sessao_.vinculos.size())) return;
  PreencheControles(this, CamposVinculo(sessao_.vinculos[static_cast<size_t>(sessao_.vinculo)], sessao_.codigos));
  AtualizaNavegacao();
}

// The same rule as on page 03, applied to the links: with a single link both buttons are off.
void TfmConsulta05::AtualizaNavegacao() {
  anterior_->setEnabled(sessao_.vinculo > 0);
  proximo_->setEnabled(sessao_.vinculo + 1 < static_cast<int>(sessao_.vinculos.size()));
}

// The five pages -------------------------------------------------------------------

TPaginasConsulta::TPaginasConsulta(QWidget* pai, const platform::table::Database& banco)
    : sessao_{banco, dmGDLumo(), ParametrosPrograma().AnoBasePrograma, {}, 0, {}, 0, false} {
  // Built from the last page to the first, because each constructor takes a pointer to the page it
  // opens. All of them keep a reference to sessao_, which is initialized before this body runs.
  // The base year is therefore read once, when the object is made.
  p5_ = std::make_unique<TfmConsulta05>(sessao_, pai);
  p4_ = std::make_unique<TfmConsulta04>(sessao_, p5_.get(), pai);
  p3_ = std::make_unique<TfmConsulta03>(sessao_, p4_.get(), pai);
  p2_ = std::make_unique<TfmConsulta02>(sessao_, p3_.get(), pai);
  p1_ = std::make_unique<TfmConsulta01>(sessao_, p2_.get(), pai);
}

// The pages are freed in reverse order of declaration, 05 first, and sessao_ last, so no page
// outlives the session it refers to. This object must be destroyed before pai, which as their Qt
// parent would otherwise delete the pages as well.
TPaginasConsulta::~TPaginasConsulta() = default;

// The flag is lowered first so that the object can run again: left up by an earlier Fechar, it
// would make page 01 end as soon as the user came back from page 02. The remembered rows are not
// reset.
void TPaginasConsulta::Executa() {
  sessao_.encerrada = false;
  p1_->Executa();
}

} // namespace gdlumo
