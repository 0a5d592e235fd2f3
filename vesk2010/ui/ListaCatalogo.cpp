/*
 * Shows a filterable list of catalogue records, read by SQL that depends on the mode. Nothing is
 * listed until Abre creates the transaction and the query; from then on each reading goes through
 * executa, which refills linhas_ and then the grid. Grid row i is linhas_[i], and selecao_ holds
 * such row indexes, so a refill has to drop the ticks. Edits in the filters lead through
 * AplicaFiltro to a new query, while keys typed on the grid pass through eventFilter and a timer
 * to a search of the rows already loaded.
 */
#include "vesk2010/ui/ListaCatalogo.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/TextoCampo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/GradeLista.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Makes an SQL string literal. An inner quote is doubled so that it does not end the literal:
// D'AVILA% becomes 'D''AVILA%'.
std::string aspas(const std::string& t) {
  std::string r = "'";
  for (char c : t) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

// Removes blanks at both ends, and only blanks; a text of nothing else comes back empty. LeLinha
// appends the check digits straight after the number, so padding left there would split the two.
std::string apara(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return t;
}

// Pictures of the status column: recorded and transmitted.
QIcon iconeSituacao(int imagem) {
  // A null icon leaves the cell without a picture.
  if (imagem == 0) return {};
  QPixmap p(14, 14);
  // A new QPixmap has undefined contents, so it must be filled before the circle is painted over
  // it.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(imagem == 2 ? QColor(0, 130, 60) : QColor(0, 70, 160));
  g.setPen(Qt::NoPen);
  g.drawEllipse(1, 1, 12, 12);
  g.setPen(QPen(Qt::white, 2));
  if (imagem == 2) {
    g.drawLine(4, 7, 6, 10);
    g.drawLine(6, 10, 10, 4);
  } else {
    g.drawRect(4, 4, 6, 6);
  }
  return QIcon(p);
}

} // namespace

// Builds the widgets and wires the signals but reads no data. The mode fixes the number of columns
// here, so it cannot change later.
TListaCatalogo::TListaCatalogo(Modo modo, QWidget* parent) : QWidget(parent), modo_(modo) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* filtros = new QGroupBox(u("Filtro"), this);
  filtros->setObjectName(QStringLiteral("GroupBox1"));
  auto* g = new QGridLayout(filtros);
  g->addWidget(new QLabel(u("CPF/CNPJ"), filtros), 0, 0);
  g->addWidget(new QLabel(u("Nome/Nome empresarial"), filtros), 0, 1);
  auto* lbAno = new QLabel(u("Ano"), filtros);
  lbAno->setToolTip(u("Ano-calendário"));
  g->addWidget(lbAno, 0, 2);
  edtCPFCNPJ_ = new QLineEdit(filtros);
  edtCPFCNPJ_->setObjectName(QStringLiteral("edtCPFCNPJ"));
  // Fourteen characters hold a whole CNPJ, check digits included, the longest text that DVDigitado
  // examines.
  edtCPFCNPJ_->setMaxLength(14);
  edtCPFCNPJ_->setToolTip(u("Informe CPF/CNPJ completo ou parcial para filtrar declarações"));
  edtNome_ = new QLineEdit(filtros);
  edtNome_->setObjectName(QStringLiteral("edtNome"));
  edtNome_->setMaxLength(150);
  edtNome_->setToolTip(u("Informe nome/nome empresarial completo ou parcial para filtrar declarações"));
  edtAnoCalendario_ = new QLineEdit(filtros);
  edtAnoCalendario_->setObjectName(QStringLiteral("edtAnoCalendario"));
  edtAnoCalendario_->setMaxLength(4);
  edtAnoCalendario_->setToolTip(modo == Modo::Excluir
                                    ? u("Informe ano-calendário completo ou parcial para filtrar declarações")
                                    : u("Informe ano-calendário para filtrar declarações"));
  edtCPFCNPJ_->setFixedWidth(130);
  edtAnoCalendario_->setFixedWidth(50);
  g->addWidget(edtCPFCNPJ_, 1, 0);
  g->addWidget(edtNome_, 1, 1);
  g->addWidget(edtAnoCalendario_, 1, 2);
  g->setColumnStretch(1, 1);
  layout->addWidget(filtros);

  QStringList titulos;
  // The delete list has an extra first column for the tick box, which moves the text columns one
  // to the right. colunaTexto must agree with this.
  if (modo == Modo::Excluir) titulos << QString();
  titulos << u("CPF/CNPJ") << u("Nome/Nome Empresarial") << u("Ano") << u("Situação");
  grade_ = new TGradeLista(0, static_cast<int>(titulos.size()), this);
  grade_->setObjectName(modo == Modo::Abrir ? QStringLiteral("DBGrDeclaracao") : QStringLiteral("DBGrContribu"));
  grade_->DefineTitulos(titulos);
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->setSelectionMode(QAbstractItemView::SingleSelection);
  grade_->verticalHeader()->setVisible(modo == Modo::Excluir);
  QFont titulo(QStringLiteral("Arial"));
  titulo.setPixelSize(12);
  titulo.setBold(true);
  grade_->horizontalHeader()->setFont(titulo);
  grade_->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: #0000C0; color: white; padding: 2px; }"));
  grade_->setToolTip(modo == Modo::Excluir
                         ? u("Clique na caixa de verificação para selecionar as declarações que deseja excluir")
                         : u("Selecione a declaração que deseja abrir"));
  // The number, the year and the status are shown whole; the declarant's
  // name takes the rest.
  grade_->Mede = [this](int coluna, bool) { return Mede(coluna); };
  // There are no rows yet, so this only sets the row height and leaves larguraNomes_ at 0;
  // preencheGrade calls it again with the names.
  AjustaLinhas();
  layout->addWidget(grade_, 1);

  // textEdited comes only from the user's typing, so a setText from code changes a filter without
  // running a query.
  for (QLineEdit* e : {edtCPFCNPJ_, edtNome_, edtAnoCalendario_})
    connect(e, &QLineEdit::textEdited, this, [this] { AplicaFiltro(); });
  // The name filter is left out because a name may hold any character. The grid of the delete list
  // is left out too, so it has neither type-ahead nor choice by Enter.
  edtCPFCNPJ_->installEventFilter(this);
  edtAnoCalendario_->installEventFilter(this);
  if (modo != Modo::Excluir) grade_->installEventFilter(this);
  connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    // Calling an empty std::function throws, hence the test of AoEscolher before each call.
    if (modo_ != Modo::Excluir && AoEscolher) AoEscolher();
  });
  connect(grade_, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
    if (modo_ == Modo::Excluir && coluna == 0) AlternaSelecao(linha);
  });
  // The timer only polls every 10 ms. TeclaDigitada starts it, and BuscaDigitada decides whether
  // the pause has been long enough.
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { BuscaDigitada(); });
}

// The columns of fixed values hold their longest value (a masked CNPJ, a
// year, "Transmitida" with its picture) and their caption at the list's
// font; the name, its longest one while there is room.
TGradeLista::Medida TListaCatalogo::Mede(int coluna) const {
  // With a tick box column base is 1, which gives number 1, name 2, year 3 and status 4; without
  // it each is one less. Column 0 of the delete list therefore falls through to the last return.
  const int base = colunaTexto();
  if (coluna == base + 1) return {true, larguraNomes_};
  if (coluna == base) return {false, grade_->LarguraCelula(QStringLiteral("00.000.000/0000-00"))};
  if (coluna == base + 2) return {false, grade_->LarguraCelula(QStringLiteral("0000"))};
  if (coluna == base + 3) return {false, grade_->LarguraCelula(u("Transmitida"), false, iconeSituacao(2))};
  return {false, grade_->LarguraCelula({}, true)};  // the tick box of the delete list
}

// The rows a line of the list's font, with the status picture; the name's
// column asks for its longest name.
void TListaCatalogo::AjustaLinhas() {
  int altura = grade_->TamanhoCelula(QStringLiteral("00.000.000/0000-00")).height();
  altura = std::max(altura, grade_->TamanhoCelula(u("Transmitida"), false, iconeSituacao(2)).height());
  grade_->verticalHeader()->setDefaultSectionSize(std::max(20, altura));
  // Starts again from zero so that a list with shorter names asks for less width than the one
  // before it.
  larguraNomes_ = 0;
  for (const Linha& l : linhas_)
    larguraNomes_ = std::max(larguraNomes_, grade_->LarguraCelula(platform::cp1252ToQString(l.nome)));
}

QSize TListaCatalogo::sizeHint() const {
  QSize dica = QWidget::sizeHint();
  const QMargins margens = layout()->contentsMargins();
  dica.setWidth(std::max(dica.width(), grade_->LarguraInteira() + margens.left() + margens.right()));
  return dica;
}

void TListaCatalogo::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  // The row height and larguraNomes_ were measured with the old font. They are renewed before the
  // columns are adjusted, because Mede hands out the stored name width.
  if (evento->type() == QEvent::FontChange) {
    AjustaLinhas();
    grade_->AjustaColunas();
  }
}

TListaCatalogo::~TListaCatalogo() {
  // The query works on the transaction, so it goes first. A commit that throws is swallowed, since
  // an exception leaving a destructor would end the program.
  consulta_.reset();
  if (transacao_) try {
      if (transacao_->active()) transacao_->commit();
    } catch (const std::exception&) {
    }
}

// The modes select different columns: Inicial has no VESK_DK and only Excluir has ARQUIVO. LeLinha
// tests for these with hasField, so a column can be dropped here without breaking the reading.
std::vector<std::string> TListaCatalogo::SqlInicial() const {
  switch (modo_) {
    case Modo::Inicial:
      return {"select IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_RETIFIC, IN_ENCERRA, IN_STATUS from "
              "VESKS where AN_RETENCA > 2003 order by IN_PF_PJ, NR_PF_PJ"};
    case Modo::Abrir:
      return {"select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_STATUS from VESKS where "
              "AN_RETENCA >2003",
              "order by IN_PF_PJ, NR_PF_PJ"};
    case Modo::Excluir:
      return {"select VESK_DK,IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO, IN_STATUS from VESKS",
              "order by IN_PF_PJ, NR_PF_PJ"};
  }
  return {};
}

// Joins the filled filters with AND, each matching from the start of its column. In the delete
// list, number 123 and year 2010 give NR_PF_PJ LIKE '123%' AND AN_RETENCA LIKE '2010%'. Inicial
// and Abrir always contribute a year limit, so only Excluir can return an empty text.
std::string TListaCatalogo::MontaFiltro() const {
  std::vector<std::string> condicoes;
  if (modo_ == Modo::Inicial) condicoes.push_back(" AN_RETENCA <= '2010 '");
  if (modo_ == Modo::Abrir) condicoes.push_back(" AN_RETENCA <= '2010'");
  // The rows are decoded from code page 1252 for display, so typed text is encoded the same way
  // before it is compared with them.
  auto cp = [](const QString& t) { return platform::utf8ToCp1252(t.toStdString()); };
  if (!edtCPFCNPJ_->text().isEmpty()) condicoes.push_back("NR_PF_PJ LIKE " + aspas(cp(edtCPFCNPJ_->text()) + "%"));
  // Both sides are in capitals, which makes the name filter ignore case.
  if (!edtNome_->text().isEmpty())
    condicoes.push_back("Upper(NM_NM_EMPR) LIKE " + aspas(cp(edtNome_->text().toUpper()) + "%"));
  if (!edtAnoCalendario_->text().isEmpty())
    condicoes.push_back("AN_RETENCA LIKE " + aspas(cp(edtAnoCalendario_->text()) + "%"));
  std::string r;
  for (std::size_t i = 0; i < condicoes.size(); ++i) r += (i ? " AND " : "") + condicoes[i];
  return r;
}

std::vector<std::string> TListaCatalogo::SqlFiltro() const {
  const std::string filtro = MontaFiltro();
  // The first two modes can append AND without a test because their filter is never empty. Excluir
  // has no fixed condition, so its where is written only when there is something to put after it.
  switch (modo_) {
    case Modo::Inicial:
      return {"select IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_RETIFIC, IN_ENCERRA, IN_STATUS from "
              "VESKS where AN_RETENCA > 2003 ",
              " AND " + filtro, "order by IN_PF_PJ, NR_PF_PJ"};
    case Modo::Abrir:
      return {"select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_STATUS from VESKS where "
              "an_retenca > 2003 ",
              " AND " + filtro, "order by IN_PF_PJ, NR_PF_PJ"};
    case Modo::Excluir: {
      std::vector<std::string> sql = {
          "select VESK_DK,IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO, IN_STATUS from VESKS"};
      if (!filtro.empty()) sql.push_back("where " + filtro);
      sql.push_back("order by IN_PF_PJ, NR_PF_PJ");
      return sql;
    }
  }
  return {};
}

bool TListaCatalogo::Abre() {
  TColecao::Database* banco = TColecao::ObtemBancoControle();
  if (!banco || !banco->connected() || TColecao::BancoControleInutilizavel()) return false;
  // The transaction stays open as long as the list does. Under read_committed each new query still
  // sees what others have committed since, and rec_version with nowait reads the last committed
  // version of a record instead of waiting for its writer.
  transacao_ = std::make_unique<platform::fb::Transaction>(
      banco, std::vector<std::string>{"read_committed", "rec_version", "nowait"});
  consulta_ = std::make_unique<platform::fb::Query>(transacao_.get());
  return executa(SqlInicial());
}

// Runs a statement and replaces the rows and the grid. When opening fails it returns before
// touching linhas_ or sqlAtual_, so both still describe the list on screen.
bool TListaCatalogo::executa(const std::vector<std::string>& sql) {
  if (!consulta_) return false;
  consulta_->close();
  consulta_->setSql(sql);
  if (!TColecao::AbreDataSet(*consulta_)) return false;
  sqlAtual_ = sql;
  linhas_.clear();
  for (consulta_->first(); !consulta_->eof(); consulta_->next()) linhas_.push_back(LeLinha(*consulta_));
  preencheGrade();
  return true;
}

// Turns the current record into a Linha. Fields that the mode's query does not select keep their
// defaults.
TListaCatalogo::Linha TListaCatalogo::LeLinha(const platform::fb::Query& q) {
  Linha l;
  if (q.hasField("VESK_DK")) l.veskDk = q.field("VESK_DK").asInt();
  l.pessoa = TextoCampo(q.field("IN_PF_PJ"));
  l.numero = apara(TextoCampo(q.field("NR_PF_PJ")));
  l.nome = TextoCampo(q.field("NM_NM_EMPR"));
  l.ano = TextoCampo(q.field("AN_RETENCA"));
  if (q.hasField("ARQUIVO")) l.arquivo = TextoCampo(q.field("ARQUIVO"));
  // A null status counts as 0, which shows neither picture nor caption.
  if (q.hasField("IN_STATUS")) l.status = q.field("IN_STATUS").isNull() ? 0 : q.field("IN_STATUS").asInt();
  // The column holds the number without check digits, so they are calculated for display: a CPF
  // goes from 9 to 11 digits and a CNPJ from 12 to 14, and then the mask is applied.
  std::string mascarado = l.numero + TNi::CalculaDVPorTamanho(l.numero);
  TNi::FormataPorTamanho(mascarado);
  l.cpfCnpj = mascarado;
  // Any status other than 1 or 2 is shown as none.
  l.imagem = l.status == 1 ? 1 : l.status == 2 ? 2 : 0;
  return l;
}

void TListaCatalogo::preencheGrade() {
  preenchendo_ = true;
  // The ticks are row indexes into the old list and would point at other declarations after the
  // refill.
  selecao_.clear();
  grade_->clearContents();
  grade_->setRowCount(static_cast<int>(linhas_.size()));
  const int b = colunaTexto();
  for (int i = 0; i < static_cast<int>(linhas_.size()); ++i) {
    const Linha& l = linhas_[static_cast<std::size_t>(i)];
    if (modo_ == Modo::Excluir) {
      auto* marca = new QTableWidgetItem;
      // Selectable as the row's other cells: the arrows make it current, and
      // a current cell that cannot be selected would leave its row unmarked.
      marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      marca->setCheckState(Qt::Unchecked);
      grade_->setItem(i, 0, marca);
    }
    grade_->setItem(i, b, new QTableWidgetItem(platform::cp1252ToQString(l.cpfCnpj)));
    grade_->setItem(i, b + 1, new QTableWidgetItem(platform::cp1252ToQString(l.nome)));
    grade_->setItem(i, b + 2, new QTableWidgetItem(platform::cp1252ToQString(l.ano)));
    auto* situacao = new QTableWidgetItem(iconeSituacao(l.imagem),
                                          l.imagem == 2 ? u("Transmitida") : l.imagem == 1 ? u("Gravada") : QString());
    grade_->setItem(i, b + 3, situacao);
  }
  // The names must be measured before the columns are adjusted and the new size hint is announced.
  AjustaLinhas();
  grade_->AjustaColunas();
  updateGeometry();  // the width the names ask
  // Gives Atual a row to return straight away; with an empty list it returns null.
  if (!linhas_.empty()) grade_->selectRow(0);
  preenchendo_ = false;
}

// Tells whether the character just typed is a correct check digit. For nine digits whose check
// digits are 35, a 3 in tenth place answers true, and so does a 5 in eleventh; a CNPJ does the
// same at lengths 13 and 14. Other lengths answer false.
bool TListaCatalogo::DVDigitado() const {
  if (QApplication::focusWidget() != edtCPFCNPJ_) return false;
  const std::string t = edtCPFCNPJ_->text().toStdString();
  const std::size_t n = t.size();
  if (n == 10 || n == 11) {
    const std::string dv = TNi::CalculaDVCpf(t.substr(0, 9));
    // The size test comes first so that dv is not indexed when no pair of digits was returned.
    return dv.size() == 2 && ((n == 10 && t[9] == dv[0]) || (n == 11 && t[10] == dv[1]));
  }
  if (n == 13 || n == 14) {
    const std::string dv = TNi::CalculaDVCnpj(t.substr(0, 12));
    return dv.size() == 2 && ((n == 13 && t[12] == dv[0]) || (n == 14 && t[13] == dv[1]));
  }
  return false;
}

void TListaCatalogo::AplicaFiltro() {
  // NR_PF_PJ has no check digits, so a LIKE that included them would miss the very number being
  // typed. The list is kept as it is instead.
  if (DVDigitado()) return;
  // Only the list is disabled while the query runs: disabling the filter
  // being typed in would hand its focus, and the next keys, to another field.
  QWidget* const foco = QApplication::focusWidget();
  // A copy is needed because executa overwrites sqlAtual_ as soon as a query opens, even one
  // without rows.
  const std::vector<std::string> anterior = sqlAtual_;
  // The earlier state is put back rather than true, as HabilitaLista may have disabled the grid.
  const bool gradeHabilitada = grade_->isEnabled();
  grade_->setEnabled(false);
  const bool ok = executa(SqlFiltro());
  grade_->setEnabled(gradeHabilitada);
  if (!ok) return;
  if (linhas_.empty()) {
    // Brings back the former list before the notice appears; the filter keeps what was typed.
    // executa is called directly, so a former list that is also empty is not tried again.
    executa(anterior);
    if (foco == edtCPFCNPJ_) AvisoDeclaracaoInexistente(0);
    else if (foco == edtNome_) AvisoDeclaracaoInexistente(1);
    else if (foco == edtAnoCalendario_) AvisoDeclaracaoInexistente(2);
  }
}

int TListaCatalogo::LinhaAtual() const { return grade_->currentRow(); }

const TListaCatalogo::Linha* TListaCatalogo::Atual() const {
  const int i = LinhaAtual();
  // The row is -1 when none is current. The pointer returned points into linhas_ and is valid only
  // until the next executa refills it.
  if (i < 0 || i >= static_cast<int>(linhas_.size())) return nullptr;
  return &linhas_[static_cast<std::size_t>(i)];
}

void TListaCatalogo::Posiciona(int linha) {
  // Out-of-range rows are ignored, so the -1 of a search without a match leaves the current row
  // alone.
  if (linha >= 0 && linha < grade_->rowCount()) grade_->selectRow(linha);
}

void TListaCatalogo::AlternaSelecao(int linha) {
  if (linha < 0 || linha >= static_cast<int>(linhas_.size())) return;
  auto it = std::find(selecao_.begin(), selecao_.end(), linha);
  const bool marcar = it == selecao_.end();
  if (marcar) selecao_.push_back(linha);
  else selecao_.erase(it);
  // The box is set from selecao_ instead of being inverted, so it ends up right even when Qt has
  // already toggled it on the same click.
  if (QTableWidgetItem* marca = grade_->item(linha, 0)) marca->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

void TListaCatalogo::LimpaSelecao() {
  for (int l : selecao_)
    if (QTableWidgetItem* marca = grade_->item(l, 0)) marca->setCheckState(Qt::Unchecked);
  selecao_.clear();
}

void TListaCatalogo::TeclaDigitada(QChar c) {
  // Each key starts the pause again, so 1, 2 and 3 typed quickly are searched as 123.
  horaDigitacao_ = QDateTime::currentDateTime();
  timer_.start();
  textoDigitado_ += c;
}

void TListaCatalogo::BuscaDigitada() {
  // While the grid is disabled the timer keeps running and the text is kept, so the search happens
  // once it is enabled again.
  if (!grade_->isEnabled()) return;
  // Searches only when more than 864 ms have passed since the last key.
  if (horaDigitacao_.msecsTo(QDateTime::currentDateTime()) <= 864) return;
  timer_.stop();
  const std::string t = platform::utf8ToCp1252(textoDigitado_.toStdString());
  // Cleared before the search, so the next key begins a new text whether or not a row is found.
  textoDigitado_.clear();
  if (!consulta_ || t.empty()) return;
  Posiciona(LinhaDigitada(linhas_, t));
}

int TListaCatalogo::LinhaDigitada(const std::vector<Linha>& linhas, const std::string& t) {
  if (t.empty()) return -1;
  // Each pass covers the whole list before the next begins, so the order of the passes outranks
  // the order of the rows. For 12, an individual in row 3 wins over a company in row 0.
  auto busca = [&](auto condicao) {
    for (std::size_t i = 0; i < linhas.size(); ++i)
      if (condicao(linhas[i])) return static_cast<int>(i);
    return -1;
  };
  // When a is shorter than b the comparison is unequal, so a text longer than the number does not
  // match.
  auto comeca = [](const std::string& a, const std::string& b) { return a.compare(0, b.size(), b) == 0; };
  int i = busca([&](const Linha& l) { return l.pessoa == "1" && comeca(l.numero, t); });
  if (i < 0) i = busca([&](const Linha& l) { return l.pessoa == "2" && comeca(l.numero, t); });
  // Catches text typed with its punctuation, such as 123.4, which the bare numbers cannot match.
  if (i < 0) i = busca([&](const Linha& l) { return comeca(l.cpfCnpj, t); });
  return i;
}

void TListaCatalogo::HabilitaLista(bool habilitada) {
  for (QLineEdit* e : {edtCPFCNPJ_, edtNome_, edtAnoCalendario_}) e->setEnabled(habilitada);
  grade_->setEnabled(habilitada);
  QPalette p = grade_->palette();
  // Without a colour group setColor changes all of them, so the grey text does not depend on which
  // group the grid paints with.
  p.setColor(QPalette::Text, habilitada ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Text));
  grade_->setPalette(p);
  if (!habilitada) grade_->clearSelection();
  else if (grade_->currentRow() < 0 && grade_->rowCount() > 0) grade_->selectRow(0);
}

bool TListaCatalogo::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (objeto == edtCPFCNPJ_ || objeto == edtAnoCalendario_) {
      // Only a character that would be typed is refused: Tab, Shift+Tab,
      // Enter and the like keep their meaning.
      const QString t = tecla->text();
      // Keys without text, such as the arrows, pass, and so do Ctrl combinations like copy and
      // paste. Backspace passes because its character is not printable.
      if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && !(tecla->modifiers() & Qt::ControlModifier))
        return true;  // dropped
    } else if (objeto == grade_) {
      if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        if (AoEscolher) AoEscolher();
        // Consumed, so that Enter does not also reach the dialog and press its default button.
        return true;
      }
      const QString t = tecla->text();
      if (!t.isEmpty() && t.at(0).isPrint()) {
        TeclaDigitada(t.at(0));
        // Consumed, so that the table's own keyboard search does not move the row as well.
        return true;
      }
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

} // namespace vesk
