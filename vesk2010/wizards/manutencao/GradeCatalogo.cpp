/*
 * Reads catalogue rows through a query in its own transaction, copies them into linhas_ and fills
 * the table from that copy in the same order, so a table row number is also the index into
 * linhas_. Atual and the search rely on that match; sorting the table alone would break it. The
 * query stays open after Abre until Fecha, and the search selects a row only while it is open.
 * Typed characters gather in textoDigitado_ while a timer polls for a pause.
 */
#include "vesk2010/wizards/manutencao/GradeCatalogo.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace vesk {

TGradeCatalogo::TGradeCatalogo(std::vector<Coluna> colunas, QWidget* pai)
    : QTableWidget(pai), colunas_(std::move(colunas)) {
  setColumnCount(static_cast<int>(colunas_.size()));
  QStringList titulos;
  for (const Coluna& c : colunas_) titulos << c.titulo;
  setHorizontalHeaderLabels(titulos);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: #0000C0; color: white; font: bold 12px Arial; padding: 2px; }"));
  horizontalHeader()->setHighlightSections(false);
  // Numbers at the width of their digits; the name takes the room left.
  const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (int i = 0; i < columnCount(); ++i) {
    const Coluna& c = colunas_[static_cast<std::size_t>(i)];
    // For example, 4 characters at 7 pixels a digit give 4 * 7 + 12 = 40 pixels.
    if (c.campo == Campo::Nome) horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    else setColumnWidth(i, c.caracteres * digito + 12);
  }
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    if (AoEscolher) AoEscolher();
  });
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { BuscaDigitada(); });
}

TGradeCatalogo::~TGradeCatalogo() { Fecha(); }

bool TGradeCatalogo::Abre(const std::vector<std::string>& sql) {
  Fecha();
  TColecao::Database* banco = TColecao::ObtemBancoControle();
  if (!banco || !banco->connected() || TColecao::BancoControleInutilizavel()) return false;
  transacao_ = std::make_unique<platform::fb::Transaction>(
      banco, std::vector<std::string>{"read_committed", "rec_version", "nowait"});
  consulta_ = std::make_unique<platform::fb::Query>(transacao_.get());
  consulta_->setSql(sql);
  if (!TColecao::AbreDataSet(*consulta_)) {
    Fecha();
    return false;
  }
  linhas_.clear();
  for (consulta_->first(); !consulta_->eof(); consulta_->next()) linhas_.push_back(TListaCatalogo::LeLinha(*consulta_));
  clearContents();
  setRowCount(static_cast<int>(linhas_.size()));
  for (int i = 0; i < rowCount(); ++i) {
    const Linha& l = linhas_[static_cast<std::size_t>(i)];
    for (int c = 0; c < columnCount(); ++c) {
      const Campo campo = colunas_[static_cast<std::size_t>(c)].campo;
      const std::string& t = campo == Campo::CpfCnpj ? l.cpfCnpj : campo == Campo::Nome ? l.nome : l.ano;
      setItem(i, c, new QTableWidgetItem(platform::cp1252ToQString(t)));
    }
  }
  if (!linhas_.empty()) selectRow(0);
  return true;
}

void TGradeCatalogo::Fecha() {
  // The query goes before the transaction it was built on, whose raw pointer it was given.
  consulta_.reset();
  if (transacao_) try {
      // A failed commit is swallowed because the destructor also comes through here, and an
      // exception leaving it would end the program.
      if (transacao_->active()) transacao_->commit();
    } catch (const std::exception&) {
    }
  transacao_.reset();
}

const TGradeCatalogo::Linha* TGradeCatalogo::Atual() const {
  const int i = currentRow();
  // With no current row the index is -1 and the answer null. The pointer leads into linhas_, so it
  // must not be kept across an Abre that refills the list.
  return i >= 0 && i < static_cast<int>(linhas_.size()) ? &linhas_[static_cast<std::size_t>(i)] : nullptr;
}

void TGradeCatalogo::Posiciona(int linha) {
  if (linha >= 0 && linha < rowCount()) selectRow(linha);
}

void TGradeCatalogo::TeclaDigitada(QChar c) {
  textoDigitado_ += c;
  // Each key restarts the wait: keys at 0 and 500 ms are searched for together, at the first tick
  // more than 864 ms after the second, about 1365 ms.
  horaDigitacao_ = QDateTime::currentDateTime();
  timer_.start();
}

void TGradeCatalogo::BuscaDigitada() {
  // While the grid is disabled the text and the running timer are kept, so the search waits until
  // it is enabled again.
  if (!isEnabled()) return;
  if (horaDigitacao_.msecsTo(QDateTime::currentDateTime()) <= 864) return;
  timer_.stop();
  const std::string t = platform::qstringToCp1252(textoDigitado_);
  textoDigitado_.clear();
  if (Aberta()) Posiciona(TListaCatalogo::LinhaDigitada(linhas_, t));
}

void TGradeCatalogo::keyPressEvent(QKeyEvent* evento) {
  // Without AoEscolher, Enter falls through to the table's own handling.
  if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && AoEscolher) {
    AoEscolher();
    return;
  }
  const QString t = evento->text();
  if (buscaDigitada_ && !t.isEmpty() && t.at(0).isPrint() && !(evento->modifiers() & Qt::ControlModifier)) {
    TeclaDigitada(t.at(0));
    return;
  }
  QTableWidget::keyPressEvent(evento);
}

} // namespace vesk
