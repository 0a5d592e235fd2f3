// The import wizard's question about a beneficiary that the declaration
// already holds under the same code: an overlay of page 6 with the stored,
// the imported and the summed totals side by side; the import waits for the
// answer (or Cancelar) while the window goes on working.
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/wizards/PaginaAssist.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace vesk {

namespace {

// For this source's own literals, which are UTF-8; text from the items is Windows-1252 and goes
// through cp1252ToQString instead.
QString u(const char* t) { return QString::fromUtf8(t); }

// The totals a tab shows, by the stem of its boxes' names.
struct ColunaDuplicata {
  const char* titulo;
  // Joined with an ending from kFinais to name a box: DeRend in the last row becomes DeRendConsol.
  const char* nome;
  // Returns a reference into the item passed in, so one entry serves the stored, the imported and
  // the summed item alike.
  TMonetarioTotal& (*total)(TVeskItem&);
};

// The row order must stay that of the items in DecideAcaoVeskItem (stored, imported, sum), or
// figures would appear under the wrong label.
const std::array<const char*, 3> kLinhas = {"Valores da base (atual)", "Valores do arquivo (importado)",
                                            "Valores consolidados (soma)"};
// Runs parallel to kLinhas; the same row index reads both.
const std::array<const char*, 3> kFinais = {"Atual", "Arquivo", "Consol"};

struct AbaDuplicata {
  const char* titulo;
  std::vector<ColunaDuplicata> colunas;
};

// Both the panel's construction and the later binding walk this one table, which keeps boxes and
// totals in step. Its 3, 2 and 4 columns over three rows give 27 boxes.
const std::vector<AbaDuplicata>& Abas() {
  static const std::vector<AbaDuplicata> abas = {
      {"Rendimentos tributáveis",
       {{"Rendimentos", "DeRend", [](TVeskItem& i) -> TMonetarioTotal& { return i.Rendimentos().TotalRendimentos; }},
        {"Deduções", "DeDed", [](TVeskItem& i) -> TMonetarioTotal& { return i.Rendimentos().TotalDeducoes; }},
        {"Imposto", "DeImp", [](TVeskItem& i) -> TMonetarioTotal& { return i.Rendimentos().TotalImposto; }}}},
      {"Compensação de imposto por decisão judicial",
       {{"Ano-calendário", "DeAnoCal", [](TVeskItem& i) -> TMonetarioTotal& { return i.Compensacao().TotalAnoAtual; }},
        {"Anos anteriores", "DeAnoAnt",
         [](TVeskItem& i) -> TMonetarioTotal& { return i.Compensacao().TotalAnosAnteriores; }}}},
      {"Tributação com exigibilidade suspensa",
       {{"Rendimentos", "DeSJRend", [](TVeskItem& i) -> TMonetarioTotal& { return i.SubJudice().TotalRendimentos; }},
        {"Deduções", "DeSJDed", [](TVeskItem& i) -> TMonetarioTotal& { return i.SubJudice().TotalDeducoes; }},
        {"IRRF", "DeSJIRRF", [](TVeskItem& i) -> TMonetarioTotal& { return i.SubJudice().TotalImposto; }},
        {"Depósito", "DeSJDep", [](TVeskItem& i) -> TMonetarioTotal& { return i.SubJudice().TotalDepositos; }}}},
  };
  return abas;
}

// Month by month, the sum of both items' non-negative values, exact in the
// money's fixed point.
void Soma(TMonetario& destino, const TMonetario& a, const TMonetario& b) { destino.AtribuiValor(a.Valor() + b.Valor()); }

// Writes month values only and assigns no total here. Each pass makes nine sums, one for each
// column of the tabs.
void SomaItens(const TVeskItem& atual, const TVeskItem& importado, TVeskItem& soma) {
  // The index is 1-based and includes 13.
  for (int m = 1; m <= 13; ++m) {
    const TRendimentosTributaveis& ra = atual.Rendimentos();
    const TRendimentosTributaveis& ri = importado.Rendimentos();
    TRendimentosTributaveis& rs = soma.Rendimentos();
    Soma(rs.Rendimento(m), ra.Rendimento(m), ri.Rendimento(m));
    Soma(rs.Deducoes(m), ra.Deducoes(m), ri.Deducoes(m));
    Soma(rs.ImpostoRetido(m), ra.ImpostoRetido(m), ri.ImpostoRetido(m));
    const TSubJudice& sa = atual.SubJudice();
    const TSubJudice& si = importado.SubJudice();
    TSubJudice& ss = soma.SubJudice();
    Soma(ss.Rendimento(m), sa.Rendimento(m), si.Rendimento(m));
    Soma(ss.Deducoes(m), sa.Deducoes(m), si.Deducoes(m));
    Soma(ss.ImpostoRetido(m), sa.ImpostoRetido(m), si.ImpostoRetido(m));
    Soma(ss.DepositoJudicial(m), sa.DepositoJudicial(m), si.DepositoJudicial(m));
    const TCompensacao& ca = atual.Compensacao();
    const TCompensacao& ci = importado.Compensacao();
    TCompensacao& cs = soma.Compensacao();
    Soma(cs.CompensadoAnoAtual(m), ca.CompensadoAnoAtual(m), ci.CompensadoAnoAtual(m));
    Soma(cs.CompensadoAnosAnteriores(m), ca.CompensadoAnosAnteriores(m), ci.CompensadoAnosAnteriores(m));
  }
}

} // namespace

// Builds the panel without a parent and hands it to the caller. It has to run before the first
// question, with caixasDuplicata_ empty, because boxes are later found by their position in that
// vector.
QWidget* TFoAssistImportacao::MontaPainelDuplicata() {
  panel13_ = new QWidget;
  panel13_->setObjectName(QStringLiteral("Panel13"));
  auto* c = new QVBoxLayout(panel13_);
  c->setContentsMargins(12, 10, 12, 6);
  c->setSpacing(6);
  lbBenefJaConsta_ = TextoAssistente(QString(), panel13_, true);
  lbBenefJaConsta_->setObjectName(QStringLiteral("LbBenefJaConsta"));
  c->addWidget(lbBenefJaConsta_);
  auto* escolhas = new QHBoxLayout;
  escolhas->addWidget(TextoAssistente(u("Você deseja:"), panel13_));
  rbManter_ = new QRadioButton(u("Manter o atual"), panel13_);
  rbManter_->setObjectName(QStringLiteral("RBManter"));
  rbSubstitui_ = new QRadioButton(u("Substituir pelo importado"), panel13_);
  rbSubstitui_->setObjectName(QStringLiteral("RBSubstitui"));
  rbComplementa_ = new QRadioButton(u("Substituir pela soma dos dois"), panel13_);
  rbComplementa_->setObjectName(QStringLiteral("RBComplementa"));
  // The three buttons share panel13_ as parent, which is what makes Qt treat them as one exclusive
  // group.
  for (QRadioButton* r : {rbManter_, rbSubstitui_, rbComplementa_}) escolhas->addWidget(r);
  escolhas->addStretch(1);
  c->addLayout(escolhas);
  cbTodosReg_ = new QCheckBox(u("Aplicar a todos os registros que estiverem nesta situação"), panel13_);
  cbTodosReg_->setObjectName(QStringLiteral("CBTodosReg"));
  c->addWidget(cbTodosReg_, 0, Qt::AlignLeft);

  pcValores_ = new QTabWidget(panel13_);
  pcValores_->setObjectName(QStringLiteral("PcValores"));
  for (const AbaDuplicata& aba : Abas()) {
    auto* folha = new QWidget(pcValores_);
    auto* g = new QGridLayout(folha);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    for (std::size_t col = 0; col < aba.colunas.size(); ++col) {
      auto* titulo = new QLabel(u(aba.colunas[col].titulo), folha);
      titulo->setAlignment(Qt::AlignCenter);
      // Row 0 holds the headings and column 0 the row labels, hence the + 1 on the box positions
      // too.
      g->addWidget(titulo, 0, static_cast<int>(col) + 1);
    }
    for (std::size_t linha = 0; linha < kLinhas.size(); ++linha) {
      g->addWidget(new QLabel(u(kLinhas[linha]), folha), static_cast<int>(linha) + 1, 0);
      for (std::size_t col = 0; col < aba.colunas.size(); ++col) {
        auto* caixa = new TVeskEdit(folha);
        caixa->setObjectName(QString::fromLatin1(aba.colunas[col].nome) + QString::fromLatin1(kFinais[linha]));
        caixa->DefineTipoDeDado(TTipoDeDado::Numerico);
        caixa->setReadOnly(true);
        caixa->setAlignment(Qt::AlignRight);
        // Keeps the keyboard on the choices and buttons, since the figures are only for reading.
        caixa->setFocusPolicy(Qt::NoFocus);
        caixa->setMinimumWidth(110);
        g->addWidget(caixa, static_cast<int>(linha) + 1, static_cast<int>(col) + 1);
        // The push order is the index order: the second tab starts at 9, so its last row and
        // second column land at 9 + 2 * 2 + 1 = 14.
        caixasDuplicata_.push_back(caixa);
      }
    }
    // The empty column and row past the last ones take the spare space, so the boxes stay together
    // at the top left.
    g->setColumnStretch(static_cast<int>(aba.colunas.size()) + 1, 1);
    g->setRowStretch(static_cast<int>(kLinhas.size()) + 1, 1);
    pcValores_->addTab(folha, u(aba.titulo));
  }
  c->addWidget(pcValores_, 1);
  setTabOrder(rbManter_, rbSubstitui_);
  setTabOrder(rbSubstitui_, rbComplementa_);
  setTabOrder(rbComplementa_, cbTodosReg_);
  return panel13_;
}

// Blocks its caller in a nested event loop until the question ends, then records the answer in
// lido: 1 keeps the stored item, 2 takes the imported one, 3 takes the sum. With no option
// checked, lido and decisaoLembrada stay as they were. The remembered decision is only written
// here, so skipping later questions is up to the caller.
void TFoAssistImportacao::DecideAcaoVeskItem(TVeskItem& armazenado, TVeskItem& lido, std::uint8_t& decisaoLembrada,
                                             TVeskItem& soma) {
  // Cancelled while the line was read: nothing to ask, the import stops.
  if (cancelado_.isSet() || laco_) return;
  // Past the guard no other question is pending; a nested call would have rebound the boxes of the
  // one on screen.
  SomaItens(armazenado, lido, soma);
  std::size_t caixa = 0;
  // The boxes were made tab by tab, row by row, column by column.
  for (const AbaDuplicata& aba : Abas())
    for (TVeskItem* item : {&armazenado, &lido, &soma})
      for (const ColunaDuplicata& coluna : aba.colunas) caixasDuplicata_[caixa++]->AssociaDado(&coluna.total(*item));

  // Any kind other than Cpf is worded as CNPJ.
  const bool pessoaFisica = armazenado.Beneficiario().TipoNi() == TiposNi::Cpf;
  lbBenefJaConsta_->setText(
      u(pessoaFisica ? "O beneficiário CPF " : "O beneficiário CNPJ ") +
      platform::cp1252ToQString(armazenado.Beneficiario().ObtemNiFormatado()) + u(" para código ") +
      platform::cp1252ToQString(armazenado.CodigoRetencao().Codigo()) + u(" está sendo importado e já consta na base."));

  BtnAvancar()->setEnabled(true);
  for (QRadioButton* r : {rbManter_, rbSubstitui_, rbComplementa_}) {
    // Qt won't let the checked button of an exclusive group be unchecked, so exclusivity is lifted
    // while the previous answer is cleared.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
  cbTodosReg_->setChecked(false);
  TrocaPainel(13);
  BtnAvancar()->setFocus();
  {
    QEventLoop laco;
    // A non-null laco_ marks a pending question for BotaoAvancarOnClick and for the guard above.
    // It points at a local, so it must be null again before this block ends.
    laco_ = &laco;
    laco.exec();
    laco_ = nullptr;
  }
  // An answer given with Avançar has already returned to page 6; this covers a loop ended with the
  // panel still showing.
  if (PaginaAtual == 13) TrocaPainel(6);
  BtnAvancar()->setEnabled(false);

  std::uint8_t acao = 0;
  if (rbManter_->isChecked()) acao = 1;
  else if (rbSubstitui_->isChecked()) acao = 2;
  else if (rbComplementa_->isChecked()) acao = 3;
  if (acao) {
    lido.DefineAcao(acao);
    if (cbTodosReg_->isChecked()) decisaoLembrada = acao;
  }
  // The boxes were bound to totals inside the caller's items, so they are released before those
  // items can go away.
  for (TVeskEdit* e : caixasDuplicata_) e->AssociaDado(nullptr);
}

// Serves two roles: without a pending question it is the page's ordinary Avançar, otherwise it
// confirms the answer.
void TFoAssistImportacao::BotaoAvancarOnClick() {
  if (!laco_) {
    BtnAvancarClick();
    return;
  }
  // With nothing chosen the loop keeps running and the question stays open.
  if (!rbManter_->isChecked() && !rbSubstitui_->isChecked() && !rbComplementa_->isChecked()) {
    TErro::MostraMensagem(platform::utf8ToCp1252("Uma das opções de importação deve ser selecionada."),
                          TipoDialogo::Informacao);
    return;
  }
  TrocaPainel(6);
  // Only asks the loop to end; DecideAcaoVeskItem resumes after this handler returns and then
  // reads the buttons, so they must keep their state until then.
  laco_->quit();
}

} // namespace vesk
