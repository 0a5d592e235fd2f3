// The import wizard's income-statement road: the catalogued declaration
// that receives them (page 8, with type-ahead over the list), the preview of
// the first lines (9), the import (10) and its counts (11).
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/analise/ArqComprovante.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/VeskGridImpCompr.h"
#include "vesk2010/wizards/importacao/MedidorGauge.h"
#include "vesk2010/wizards/PaginaAssist.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Strips spaces only, so tabs and other blanks stay. A text of nothing but spaces gives an empty
// string; "  AB " has its first other character at 2 and its last at 3, so two characters are
// taken from 2.
std::string Apara(std::string t) {
  const auto i = t.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  return t.substr(i, t.find_last_not_of(' ') - i + 1);
}

// A null column reads as an empty string, so the rows built from the query need no null test of
// their own.
std::string Texto(const platform::fb::Value& v) { return v.isNull() ? std::string() : Apara(v.asString()); }

} // namespace

QWidget* TFoAssistImportacao::MontaPagina8() {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura("Panel8", c);
  c->addWidget(TextoAssistente(u("Selecione a declaração para onde os dados de comprovante serão importados."), p));
  dbGrDeclaracao_ = new QTableWidget(p);
  dbGrDeclaracao_->setObjectName(QStringLiteral("DBGrDeclaracao"));
  dbGrDeclaracao_->setColumnCount(3);
  dbGrDeclaracao_->setHorizontalHeaderLabels({u("CPF/CNPJ"), u("Nome/Nome Empresarial"), u("Ano")});
  dbGrDeclaracao_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbGrDeclaracao_->setSelectionMode(QAbstractItemView::SingleSelection);
  dbGrDeclaracao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbGrDeclaracao_->verticalHeader()->setVisible(false);
  dbGrDeclaracao_->verticalHeader()->setDefaultSectionSize(20);
  dbGrDeclaracao_->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: #0000C0; color: white; font: 12px Arial; padding: 2px; }"));
  dbGrDeclaracao_->horizontalHeader()->setHighlightSections(false);
  dbGrDeclaracao_->setToolTip(u("Selecione a declaração para onde os dados do comprovante serão importados."));
  // The two outer columns are as wide as a sample text in the table's own font plus 16 pixels; the
  // name column takes what is left, so it alone follows the width of the page.
  const QFontMetrics medida = dbGrDeclaracao_->fontMetrics();
  dbGrDeclaracao_->setColumnWidth(0, medida.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
  dbGrDeclaracao_->setColumnWidth(2, medida.horizontalAdvance(QStringLiteral("00000")) + 16);
  dbGrDeclaracao_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  DefineContextoAjuda(dbGrDeclaracao_, 11010);
  // Lets eventFilter see the keys before the table does; without it the typed characters would not
  // reach TeclaDigitada.
  dbGrDeclaracao_->installEventFilter(this);
  c->addWidget(dbGrDeclaracao_, 1);
  return p;
}

// The grid is only created here; EntraAmostraComprovante fills it each time the page is entered,
// since the file may have changed.
QWidget* TFoAssistImportacao::MontaPagina9() {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura("Panel9", c);
  c->addWidget(TextoAssistente(u("Veja abaixo uma amostra de como os  registros serão importados:"), p));
  grdImpCompr_ = new TVeskGridImpCompr(p);
  grdImpCompr_->setObjectName(QStringLiteral("grdImpCompr"));
  c->addWidget(grdImpCompr_, 1);
  return p;
}

QWidget* TFoAssistImportacao::MontaPagina10() {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura("Panel10", c);
  c->addWidget(TextoAssistente(u("Importando..."), p, true));
  gauge2_ = new TGauge(p);
  gauge2_->setObjectName(QStringLiteral("Gauge2"));
  gauge2_->setFixedHeight(22);
  c->addWidget(gauge2_);
  c->addStretch(1);
  return p;
}

QWidget* TFoAssistImportacao::MontaPagina11() {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaAssistente("Panel11", Figura(2), c);
  c->addWidget(TextoAssistente(u("Importação de comprovantes de rendimentos concluída."), p, true));
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(12);
  lblComprImportados_ = TextoAssistente(QStringLiteral("0"), p, true);
  lblComprImportados_->setObjectName(QStringLiteral("lblComprImportados"));
  lblComprRejeitados_ = TextoAssistente(QStringLiteral("0"), p, true);
  lblComprRejeitados_->setObjectName(QStringLiteral("lblComprRejeitados"));
  const char* const rotulos[] = {"Comprovantes de rendimentos importados:", "Quantidade de registros rejeitada:"};
  for (int i = 0; i < 2; ++i) {
    QLabel* rotulo = TextoAssistente(u(rotulos[i]), p);
    QLabel* valor = i == 0 ? lblComprImportados_ : lblComprRejeitados_;
    rotulo->setWordWrap(false);
    valor->setWordWrap(false);
    g->addWidget(rotulo, i, 0);
    g->addWidget(valor, i, 1, Qt::AlignRight);
  }
  // The empty third column takes the spare width, which keeps each number close to its label.
  g->setColumnStretch(2, 1);
  c->addLayout(g);
  mostraRelErroCompr_ = new QCheckBox(u("Mostrar relatório de erros"), p);
  mostraRelErroCompr_->setObjectName(QStringLiteral("MostraRelErroCompr"));
  mostraRelErroCompr_->setChecked(true);
  // Hidden but already ticked, so when ImportaComprovantes shows the box the report is wanted
  // unless the user clears it.
  mostraRelErroCompr_->hide();
  c->addWidget(mostraRelErroCompr_, 0, Qt::AlignLeft);
  c->addStretch(1);
  return p;
}

// The catalogued declarations from 2004 on, read once when the wizard opens.
bool TFoAssistImportacao::AbreListaDeclaracoes() {
  TColecao::Database* banco = TColecao::ObtemBancoControle();
  if (!banco || !banco->connected() || TColecao::BancoControleInutilizavel()) return false;
  // Reads committed rows even while another transaction holds newer versions of them, and fails at
  // once on a conflict instead of holding up the opening of the wizard.
  platform::fb::Transaction transacao(banco, {"read_committed", "rec_version", "nowait"});
  platform::fb::Query consulta(&transacao);
  // The year is compared as text, which orders four-digit years correctly. The sort order also
  // decides which row the type-ahead finds, as it takes the first match from the top.
  consulta.setSql(std::vector<std::string>{"select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA from VESKS",
                                           "where AN_RETENCA  >= '2004'", "order by IN_PF_PJ, NR_PF_PJ"});
  if (!TColecao::AbreDataSet(consulta)) return false;
  declaracoes_.clear();
  for (consulta.first(); !consulta.eof(); consulta.next()) {
    LinhaDeclaracao l;
    l.pessoa = Texto(consulta.field("IN_PF_PJ"));
    l.numero = Texto(consulta.field("NR_PF_PJ"));
    l.nome = Texto(consulta.field("NM_NM_EMPR"));
    l.ano = Texto(consulta.field("AN_RETENCA"));
    // The stored number lacks its check digits: they are computed and appended for display, then
    // the whole is punctuated. The bare number stays in numero, because EscolheDeclaracao and the
    // first two searches of the type-ahead need it in that form.
    l.cpfCnpj = l.numero + TNi::CalculaDVPorTamanho(l.numero);
    TNi::FormataPorTamanho(l.cpfCnpj);
    declaracoes_.push_back(std::move(l));
  }
  consulta.close();
  transacao.commit();
  // Row i of the table shows declaracoes_[i]. EscolheDeclaracao and Timer1Timer use the row number
  // as an index, so sorting or filtering the table alone would pick the wrong declaration.
  dbGrDeclaracao_->setRowCount(static_cast<int>(declaracoes_.size()));
  for (int i = 0; i < static_cast<int>(declaracoes_.size()); ++i) {
    const LinhaDeclaracao& l = declaracoes_[static_cast<std::size_t>(i)];
    dbGrDeclaracao_->setItem(i, 0, new QTableWidgetItem(platform::cp1252ToQString(l.cpfCnpj)));
    dbGrDeclaracao_->setItem(i, 1, new QTableWidgetItem(platform::cp1252ToQString(l.nome)));
    dbGrDeclaracao_->setItem(i, 2, new QTableWidgetItem(platform::cp1252ToQString(l.ano)));
  }
  // With an empty list no row becomes current, and EscolheDeclaracao then refuses to leave the
  // page.
  if (!declaracoes_.empty()) dbGrDeclaracao_->selectRow(0);
  return true;
}

// Page 8 is left with the chosen declaration loaded into the wizard's.
bool TFoAssistImportacao::EscolheDeclaracao() {
  const int linha = dbGrDeclaracao_->currentRow();
  if (linha < 0 || linha >= static_cast<int>(declaracoes_.size())) return false;
  const LinhaDeclaracao& l = declaracoes_[static_cast<std::size_t>(linha)];
  TVesk& v = *declaracaoTrabalho_;
  // The working declaration may still carry the key of an earlier choice, so the key goes before
  // the new number and year come in.
  v.DefineVeskDk({});
  try {
    // Either setter may refuse its value by throwing; the message is shown and the page stays,
    // with nothing opened from the catalogue.
    v.ObtemContribuinte().AtribuiBase(l.numero);
    v.AtribuiAnoCalendario(l.ano);
  } catch (const TErro& e) {
    e.Mostra();
    return false;
  }
  Catalogo->AbreDeclaracao(v);
  return true;
}

void TFoAssistImportacao::EntraAmostraComprovante() {
  // Back to two rows with row 1 blanked, so that lines of a file previewed earlier do not remain.
  // A file that cannot be opened leaves just that blank row.
  grdImpCompr_->DefineRowCount(2);
  for (int col = 0; col < TVeskGridImpCompr::Colunas; ++col) grdImpCompr_->AtribuiTextoCelula(col, 1, QString());
  ArquivoTexto arquivo;
  if (AbreArquivoTexto(arquivo, NomeArquivo)) {
    std::string linha;
    // Only lines with some text are counted and shown: "A", a blank line and "B" fill rows 1 and
    // 2. The count is tested before the read, so nothing is read beyond the nineteenth line shown.
    for (int linhas = 0; linhas < 19 && LeLinha(arquivo, linha);)
      if (!Apara(linha).empty()) grdImpCompr_->AdicionaLinha(++linhas, linha);
    arquivo.Fecha();
  }
  for (int col : {1, 2, 3}) grdImpCompr_->setColumnHidden(col, true);
}

void TFoAssistImportacao::ImportaComprovantes() {
  TMedidorGauge medidor(*gauge2_);
  TArqComprovante importacao(*declaracaoTrabalho_, NomeArquivo);
  // The import object lives on this stack frame. The pointer lets Cancelar reach it while events
  // are pumped, and must be null again before the method returns.
  comprovanteEmCurso_ = &importacao;
  // The page is drawn before the run starts; Cancelar pressed meanwhile
  // stops it before its first line.
  platform::pumpEvents(true);
  // The import stops on its own mark, not on the wizard's flag, so a cancel already noted has to
  // be passed on to it.
  if (cancelado_.isSet()) importacao.Interrompe();
  importacao.Importa(&medidor);
  comprovanteEmCurso_ = nullptr;
  // An interrupted run leaves the labels, the rejected count and the error file name as they were
  // before it.
  if (importacao.Interrompido()) return;
  lblComprImportados_->setText(QString::number(importacao.QtdImportados()));
  lblComprRejeitados_->setText(QString::number(importacao.QtdRejeitados()));
  QtdComprovantesRejeitados = importacao.QtdRejeitados();
  NomeArquivoErroImportacao = importacao.NomeArquivoErro();
  // No report without the pair of error files.
  mostraRelErroCompr_->setVisible(importacao.QtdRejeitados() > 0 && importacao.ArquivosErroGravados());
}

// ---------------------------------------------------------------- type-ahead

void TFoAssistImportacao::TeclaDigitada(QChar c) {
  // Each character joins the search text and restarts both the timer and the measured pause, so a
  // number typed quickly is searched once, as a whole.
  textoBusca_ += c;
  instanteTecla_ = QDateTime::currentDateTime();
  timer1_.start();
}

void TFoAssistImportacao::Timer1Timer() {
  if (!dbGrDeclaracao_->isEnabled()) return;
  // A tick that comes 864 ms or less after the last key leaves the timer running and the text
  // untouched, so that a later tick does the search.
  if (instanteTecla_.msecsTo(QDateTime::currentDateTime()) <= 864) return;
  timer1_.stop();
  const std::string t = platform::qstringToCp1252(textoBusca_);
  // Cleared before the search, so the next key starts a new text whether or not a row is found.
  textoBusca_.clear();
  if (t.empty()) return;
  // Prefix test: a number shorter than the typed text compares unequal, without any length check.
  auto comeca = [](const std::string& a, const std::string& b) { return a.compare(0, b.size(), b) == 0; };
  auto busca = [&](auto condicao) {
    for (std::size_t i = 0; i < declaracoes_.size(); ++i)
      if (condicao(declaracoes_[i])) {
        dbGrDeclaracao_->selectRow(static_cast<int>(i));
        return true;
      }
    return false;
  };
  // Bare numbers of person kind "1" come first, then those of kind "2", then the punctuated form
  // of both. Typing "12" thus prefers a kind "1" number beginning with 12 over an earlier kind "2"
  // row; with no match the selection stays.
  if (busca([&](const LinhaDeclaracao& l) { return l.pessoa == "1" && comeca(l.numero, t); })) return;
  if (busca([&](const LinhaDeclaracao& l) { return l.pessoa == "2" && comeca(l.numero, t); })) return;
  busca([&](const LinhaDeclaracao& l) { return comeca(l.cpfCnpj, t); });
}

bool TFoAssistImportacao::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == dbGrDeclaracao_ && evento->type() == QEvent::KeyPress && PaginaAtual == 8) {
    const QString t = static_cast<QKeyEvent*>(evento)->text();
    // Arrow and page keys carry no text and Enter carries a control character, so they still reach
    // the table. A printable key is consumed, which keeps the table's own keyboard search from
    // moving the selection as well.
    if (!t.isEmpty() && t.at(0).isPrint()) {
      TeclaDigitada(t.at(0));
      return true;
    }
  }
  return TFormAssist::eventFilter(objeto, evento);
}

} // namespace vesk
