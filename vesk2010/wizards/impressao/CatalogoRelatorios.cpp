/*
 * Lists the declarations of the control database and narrows them as the user types. Abre opens a
 * transaction and a query; Executa builds the SQL from the three filters, copies the rows into
 * linhas_, and Preenche shows them, so a grid row and its index in linhas_ always agree. A filter
 * without results is rolled back to the previous one. Keys pass through eventFilter, which blocks
 * unwanted ones in the numeric fields and collects the rest for a type-ahead search that a timer
 * starts.
 */
#include "vesk2010/wizards/impressao/CatalogoRelatorios.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/valores/Ni.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Ends inside the WHERE clause, so Executa can append further conditions with "and". Only years
// from 2004 on are listed.
const char* const kBase =
    "select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, IN_STATUS from VESKS WHERE AN_RETENCA > 2003";
const char* const kOrdem = "order by IN_PF_PJ, NR_PF_PJ";

QLineEdit* filtro(const char* nome, int maximo, const char* dica, QWidget* pai) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(maximo);
  e->setToolTip(u(dica));
  return e;
}

// True when the key may reach a numeric field. V, C and X pass only with Ctrl, for the clipboard;
// "7" passes and "a" does not.
bool TeclaNumerica(const QKeyEvent* k) {
  const bool ctrl = k->modifiers() & Qt::ControlModifier;
  switch (k->key()) {
    case Qt::Key_V:
    case Qt::Key_C:
    case Qt::Key_X:
      return ctrl;
    // These keys carry a control character as text and would fail the digit test below, so they
    // are let through by name.
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
      return true;
    default:
      break;
  }
  // Arrows, Home, Delete and the like insert nothing.
  if (k->text().isEmpty()) return true;
  const QChar c = k->text().at(0);
  return !ctrl && c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TCatalogoRelatorios::TCatalogoRelatorios(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CatalogoRelatorios"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(u("CPF/CNPJ"), this), 0, 0);
  g->addWidget(new QLabel(u("Nome/nome empresarial"), this), 0, 1);
  g->addWidget(new QLabel(u("Ano"), this), 0, 2);
  edtCPFCNPJ_ = filtro("edtCPFCNPJ", 14, "Informe CPF/CNPJ completo ou parcial para filtrar declarações", this);
  edtNome_ = filtro("edtNome", 150, "Informe nome/nome empresarial completo ou parcial para filtrar declarações", this);
  edtAnoCalendario_ = filtro("edtAnoCalendario", 4, "Informe ano-calendário para filtrar declarações", this);
  edtCPFCNPJ_->setFixedWidth(120);
  edtAnoCalendario_->setFixedWidth(50);
  g->addWidget(edtCPFCNPJ_, 1, 0);
  g->addWidget(edtNome_, 1, 1);
  g->addWidget(edtAnoCalendario_, 1, 2);
  g->setColumnStretch(1, 1);
  layout->addLayout(g);

  grade_ = new QTableWidget(this);
  grade_->setObjectName(QStringLiteral("DBGrDeclaracao"));
  grade_->setColumnCount(4);
  grade_->setHorizontalHeaderLabels({u("CPF/CNPJ"), u("Nome/Nome Empresarial"), u("Ano"), u("Situação")});
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->setSelectionMode(QAbstractItemView::SingleSelection);
  grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade_->setTabKeyNavigation(false);
  grade_->verticalHeader()->setVisible(false);
  grade_->verticalHeader()->setDefaultSectionSize(20);
  grade_->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: #0000C0; color: white; font: bold 12px Arial; padding: 2px; }"));
  grade_->horizontalHeader()->setHighlightSections(false);
  grade_->setColumnWidth(0, 130);
  grade_->setColumnWidth(2, 45);
  grade_->setColumnWidth(3, 80);
  grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grade_->setToolTip(u("Selecione a declaração que deseja imprimir"));
  layout->addWidget(grade_, 1);
  setTabOrder(edtCPFCNPJ_, edtNome_);
  setTabOrder(edtNome_, edtAnoCalendario_);
  setTabOrder(edtAnoCalendario_, grade_);

  for (QLineEdit* e : {edtCPFCNPJ_, edtNome_, edtAnoCalendario_}) {
    connect(e, &QLineEdit::textChanged, this, [this] { AplicaFiltro(); });
    e->installEventFilter(this);
  }
  grade_->installEventFilter(this);
  connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    if (AoEscolher) AoEscolher();
  });
  // The timer only polls: every 10 ms BuscaDigitada checks whether the typing has paused long
  // enough.
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { BuscaDigitada(); });
}

TCatalogoRelatorios::~TCatalogoRelatorios() { Fecha(); }

bool TCatalogoRelatorios::Aberta() const { return consulta_ && consulta_->isOpen(); }

// Can be called again, as it closes what was open first. On failure it answers false and leaves
// neither a query nor a transaction behind.
bool TCatalogoRelatorios::Abre() {
  Fecha();
  TColecao::Database* banco = TColecao::ObtemBancoControle();
  if (!banco) return false;
  // Reads the latest committed version of each record, even while another transaction is changing
  // it, and fails at once on a lock conflict instead of waiting.
  transacao_ = std::make_unique<platform::fb::Transaction>(
      banco, std::vector<std::string>{"read_committed", "rec_version", "nowait"});
  consulta_ = std::make_unique<platform::fb::Query>(transacao_.get());
  if (!Executa({})) {
    Fecha();
    return false;
  }
  return true;
}

// The query goes first because it works on the transaction. A failing commit is swallowed: the
// destructor calls this method, and an exception leaving a destructor would end the program. The
// rows in linhas_ stay.
void TCatalogoRelatorios::Fecha() {
  consulta_.reset();
  if (transacao_) try {
      if (transacao_->active()) transacao_->commit();
    } catch (const std::exception&) {
    }
  transacao_.reset();
}

// Makes a "starts with" pattern for LIKE, escaping its wildcards so that they match literally:
// "20" becomes "20%", and "A_1" becomes "A\_1%".
std::string TCatalogoRelatorios::Padrao(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    if (c == '%' || c == '_' || c == '\\') r += '\\';
    r += c;
  }
  return r + '%';
}

// Tells whether the last character typed is a check digit. Lengths 10 and 11 are taken as a CPF,
// 13 and 14 as a CNPJ. For 111444777 the digits are 35: at length 10 the last character is
// compared with "3", at length 11 with "5". Other lengths answer false.
bool TCatalogoRelatorios::DVDigitado(const std::string& t) {
  const std::size_t n = t.size();
  if (n == 10 || n == 11) {
    const std::string dv = TNi::CalculaDVCpf(t.substr(0, 9));
    return dv.size() == 2 && t[n - 1] == dv[n - 10];
  }
  if (n == 13 || n == 14) {
    const std::string dv = TNi::CalculaDVCnpj(t.substr(0, 12));
    return dv.size() == 2 && t[n - 1] == dv[n - 13];
  }
  return false;
}

// The name is put in upper case to match the Upper() in the query.
TCatalogoRelatorios::Filtro TCatalogoRelatorios::FiltroAtual() const {
  auto cp = [](const QString& t) { return platform::qstringToCp1252(t); };
  return {cp(edtCPFCNPJ_->text()), cp(edtNome_->text().toUpper()), cp(edtAnoCalendario_->text())};
}

bool TCatalogoRelatorios::Executa(const Filtro& f) {
  if (!consulta_) return false;
  // The query is closed before its SQL is replaced.
  consulta_->close();
  std::vector<std::string> sql{kBase};
  std::vector<std::string> condicoes;
  // The patterns are cast to a length of their own: a bound value takes the
  // column's length, and a pattern with escapes may be longer.
  if (!f.cpfCnpj.empty()) condicoes.push_back("NR_PF_PJ LIKE CAST(:CPFCNPJ AS VARCHAR(64)) ESCAPE '\\'");
  if (!f.nome.empty()) condicoes.push_back("Upper(NM_NM_EMPR) LIKE CAST(:NOME AS VARCHAR(400)) ESCAPE '\\'");
  if (!f.ano.empty()) condicoes.push_back("AN_RETENCA LIKE CAST(:ANO AS VARCHAR(16)) ESCAPE '\\'");
  if (!condicoes.empty()) {
    std::string c;
    // With number and year given, the two conditions are joined by AND and follow the base text
    // after a single "and"; with no filter nothing is added.
    for (std::size_t i = 0; i < condicoes.size(); ++i) c += (i ? " AND " : "") + condicoes[i];
    sql.push_back("and " + c);
  }
  sql.emplace_back(kOrdem);
  consulta_->setSql(sql);
  // Each parameter is set under the same test that added its condition, so no value is bound to a
  // name absent from the SQL. Keep both groups in step.
  if (!f.cpfCnpj.empty()) consulta_->setParam("CPFCNPJ", platform::fb::Value::text(Padrao(f.cpfCnpj)));
  if (!f.nome.empty()) consulta_->setParam("NOME", platform::fb::Value::text(Padrao(f.nome)));
  if (!f.ano.empty()) consulta_->setParam("ANO", platform::fb::Value::text(Padrao(f.ano)));
  // A failed opening leaves here before filtroAtual_ and linhas_ change, so the grid keeps its
  // earlier rows.
  if (!TColecao::AbreDataSet(*consulta_)) return false;
  filtroAtual_ = f;
  linhas_.clear();
  for (consulta_->first(); !consulta_->eof(); consulta_->next()) linhas_.push_back(TListaCatalogo::LeLinha(*consulta_));
  Preenche();
  return true;
}

void TCatalogoRelatorios::Preenche() {
  grade_->clearContents();
  grade_->setRowCount(static_cast<int>(linhas_.size()));
  for (int i = 0; i < grade_->rowCount(); ++i) {
    const Linha& l = linhas_[static_cast<std::size_t>(i)];
    grade_->setItem(i, 0, new QTableWidgetItem(platform::cp1252ToQString(l.cpfCnpj)));
    grade_->setItem(i, 1, new QTableWidgetItem(platform::cp1252ToQString(l.nome)));
    grade_->setItem(i, 2, new QTableWidgetItem(platform::cp1252ToQString(l.ano)));
    grade_->setItem(i, 3,
                    new QTableWidgetItem(l.status == 2 ? u("Transmitida") : l.status == 1 ? u("Gravada") : QString()));
  }
  // The first row is selected before AoMudar is called, so the listener finds a current row. The
  // notice also goes out for an empty list, which is how the wizard learns to disable Avançar.
  if (!linhas_.empty()) grade_->selectRow(0);
  if (AoMudar) AoMudar();
}

void TCatalogoRelatorios::AplicaFiltro() {
  if (!consulta_) return;
  QWidget* const foco = QApplication::focusWidget();
  // A check digit typed at the end of the number leaves the list as it is, instead of being
  // searched for in NR_PF_PJ.
  if (foco == edtCPFCNPJ_ && DVDigitado(platform::qstringToCp1252(edtCPFCNPJ_->text()))) return;
  // A copy is needed, as a successful Executa overwrites filtroAtual_ even when it finds no rows.
  const Filtro anterior = filtroAtual_;
  if (!Executa(FiltroAtual())) return;
  // If "12" has rows and "129" has none, the rows of "12" come back and the field with the focus
  // decides the notice. The typed text stays in the field.
  if (linhas_.empty()) {
    Executa(anterior);
    if (foco == edtCPFCNPJ_) AvisoDeclaracaoInexistente(0);
    else if (foco == edtNome_) AvisoDeclaracaoInexistente(1);
    else if (foco == edtAnoCalendario_) AvisoDeclaracaoInexistente(2);
  }
}

// Points into linhas_, so the result holds only until the next Executa refills it. Null when no
// row is current.
const TCatalogoRelatorios::Linha* TCatalogoRelatorios::Atual() const {
  const int i = grade_->currentRow();
  return i >= 0 && i < static_cast<int>(linhas_.size()) ? &linhas_[static_cast<std::size_t>(i)] : nullptr;
}

// An index outside the grid, such as a negative one, leaves the selection where it is.
void TCatalogoRelatorios::Posiciona(int linha) {
  if (linha >= 0 && linha < grade_->rowCount()) grade_->selectRow(linha);
}

// Each key joins the pending text and renews the time, which postpones the search.
void TCatalogoRelatorios::TeclaDigitada(QChar c) {
  textoDigitado_ += c;
  horaDigitacao_ = QDateTime::currentDateTime();
  timer_.start();
}

void TCatalogoRelatorios::BuscaDigitada() {
  // Searches only after a pause of more than 864 ms: keys at 0 and 500 ms are looked up together,
  // shortly after 1364 ms.
  if (horaDigitacao_.msecsTo(QDateTime::currentDateTime()) <= 864) return;
  timer_.stop();
  const std::string t = platform::qstringToCp1252(textoDigitado_);
  textoDigitado_.clear();
  if (Aberta()) Posiciona(TListaCatalogo::LinhaDigitada(linhas_, t));
}

// The window is watched as well, so that keys which reach it rather than a field or the list also
// feed the search.
void TCatalogoRelatorios::OuveJanela(QWidget* janela) {
  janela_ = janela;
  janela->installEventFilter(this);
}

bool TCatalogoRelatorios::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    // While another page of the wizard is showing, the window's keys are none of the catalogue's
    // business and go on untouched.
    if (objeto == janela_ && !isVisible()) return QWidget::eventFilter(objeto, evento);
    // Comes before the type-ahead part, so a character refused by a numeric field is not added to
    // the search text either.
    if ((objeto == edtCPFCNPJ_ || objeto == edtAnoCalendario_) && !TeclaNumerica(k)) return true;
    if (objeto == grade_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && AoEscolher) {
      AoEscolher();
      return true;
    }
    // Every key typed on the page feeds the type-ahead search; on the list
    // it does nothing else (the list's own search would jump at each key).
    const QString t = k->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier)) {
      TeclaDigitada(t.at(0));
      if (objeto == grade_) return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

} // namespace vesk
