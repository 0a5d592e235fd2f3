/*
 * Shows taxable income, deductions, withheld tax and deposits by month for two parts of an item,
 * its ordinary income and its sub judice income. The shared class does the reading, writing and
 * totals; each grid only supplies its part of the item through Series, plus the deposits where it
 * has them. Deduction columns can be hidden, so a column number must go through SerieDaColuna
 * before it means a series. The caption lists are indexed by series, not by column.
 */
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/itens/VeskItemGridValida.h"

namespace vesk {

namespace {
QStringList Lista(std::initializer_list<const char*> textos) {
  QStringList l;
  for (const char* t : textos) l << QString::fromUtf8(t);
  return l;
}
} // namespace

TVeskGridMesesDeducoes::TVeskGridMesesDeducoes(int colunas, QWidget* parent) : TVeskGridMensal(colunas, true, parent) {
  CarregaTitulos(Lista({"Mês", "Rendimento Tributável", "Deduções", "Previdência Oficial",
                        "Previdência Privada e FAPI", "Dependentes", "Pensão Alimentícia", "Imposto Retido",
                        "Depósito Judicial"}),
                 Lista({"Mês", "Rendimento\rTributável", "Deduções", "Previdência\rOficial",
                        "Previdência\rPrivada e FAPI", "Dependentes", "Pensão\rAlimentícia", "Imposto\rRetido",
                        "Depósito\rJudicial"}));
}

void TVeskGridMesesDeducoes::CarregaTitulos(const QStringList& simples, const QStringList& multiLinha) {
  titulos_ = simples;
  titulosMultiLinha_ = multiLinha;
  Repinta();
}

void TVeskGridMesesDeducoes::DefineTituloColuna(int indice, const QString& texto) {
  if (indice < 0 || indice >= titulos_.size()) return;
  // Both lists are compared, since a caption may match in one form and differ in the other.
  if (titulos_[indice] == texto && titulosMultiLinha_[indice] == texto) return;
  titulos_[indice] = texto;
  titulosMultiLinha_[indice] = texto;
  Repinta();
}

QString TVeskGridMesesDeducoes::ObtemTituloColuna(int serie) const {
  // Some captions of the single-line list hold a "\r" too, as in the sub judice grid, hence the
  // replacement below.
  const QStringList& lista = MultiLinha() ? titulosMultiLinha_ : titulos_;
  if (serie < 0 || serie >= lista.size()) return {};
  QString t = lista[serie];
  // A single-line caption draws on one line whatever its list holds.
  if (!MultiLinha()) t.replace('\r', ' ');
  return t;
}

void TVeskGridMesesDeducoes::DefineFlagDeducao(int indice, bool mostra) {
  bool& flag = deducoes_[static_cast<std::size_t>(indice)];
  // An unchanged flag must stop here, or the column count would move by one again and no longer
  // agree with the flags.
  if (flag == mostra) return;
  flag = mostra;
  DefineColCount(ColCount() + (mostra ? 1 : -1));
  Repinta();
}

// Flag i stands for series i + 2, and each hidden series at or before the column pushes it one
// further. With flags 0 and 1 off, column 2 becomes 3 and then 4, while column 1 stays 1. The
// flags must be taken in ascending order, because each test uses the number already moved by the
// earlier ones.
int TVeskGridMesesDeducoes::SerieDaColuna(int col) const {
  int c = col;
  for (std::size_t i = 0; i < deducoes_.size(); ++i)
    if (!deducoes_[i] && c > static_cast<int>(i) + 1) ++c;
  return c;
}

TMonetario* TVeskGridMesesDeducoes::Valor(int serie, int mes) const {
  TVeskItem* item = Item();
  if (!item) return nullptr;
  // Series selects the part of the item, so the same switch serves both grids. The deposit is the
  // exception: it is asked of Deposito, because it belongs to the sub judice part.
  TRendimentosTributaveis& s = Series(*item);
  switch (serie) {
    case Rendimento: return &s.Rendimento(mes);
    case Deducoes: return &s.Deducoes(mes);
    case PrevidenciaOficial: return &s.PrevidenciaOficial(mes);
    case PrevidenciaPrivada: return &s.PrevidenciaPrivada(mes);
    case Dependentes: return &s.Dependentes(mes);
    case PensaoAlimenticia: return &s.PensaoAlimenticia(mes);
    case ImpostoRetido: return &s.ImpostoRetido(mes);
    case DepositoJudicial: return Deposito(*item, mes);
    default: return nullptr;
  }
}

QString TVeskGridMesesDeducoes::ObtemValor(int serie, int mes, bool exibicao) const {
  const TMonetario* valor = Valor(serie, mes);
  if (!valor) return QStringLiteral("0,00");
  return platform::cp1252ToQString(exibicao ? valor->ObtemTextoFormatado() : valor->ObtemTexto());
}

void TVeskGridMesesDeducoes::AtribuiValor(int serie, int mes, const QString& texto) {
  TMonetario* valor = Valor(serie, mes);
  if (!valor) return;
  // The typed amount must be stored before the sum below, which reads it back from the item.
  valor->AtribuiTexto(CortaDecimais(texto));
  TVeskItem& item = *Item();
  // Under these rules the month's deductions are the sum of their four parts: 100,00 official,
  // 50,00 private, 0,00 for dependents and 25,00 of alimony give 175,00. Typing one part therefore
  // overwrites whatever the deductions held, while typing income, tax or a deposit leaves them
  // alone.
  if (item.Vesk().Regras2007 && serie >= PrevidenciaOficial && serie <= PensaoAlimenticia) {
    TRendimentosTributaveis& s = Series(item);
    s.Deducoes(mes).AtribuiValor(s.PrevidenciaOficial(mes).Valor() + s.PrevidenciaPrivada(mes).Valor() +
                                 s.Dependentes(mes).Valor() + s.PensaoAlimenticia(mes).Valor());
  }
}

// Without an item each total reads "0,00"; with one, a series that has no total leaves its cell
// empty.
QString TVeskGridMesesDeducoes::ObtemTotal(int serie) const {
  TVeskItem* item = Item();
  if (!item) return QStringLiteral("0,00");
  TRendimentosTributaveis& s = Series(*item);
  const TMonetario* total = nullptr;
  switch (serie) {
    case Rendimento: total = &s.TotalRendimentos; break;
    case Deducoes: total = &s.TotalDeducoes; break;
    case PrevidenciaOficial: total = &s.TotalPrevidenciaOficial; break;
    case PrevidenciaPrivada: total = &s.TotalPrevidenciaPrivada; break;
    case Dependentes: total = &s.TotalDependentes; break;
    case PensaoAlimenticia: total = &s.TotalPensao; break;
    case ImpostoRetido: total = &s.TotalImposto; break;
    case DepositoJudicial: total = TotalDepositos(*item); break;
    default: break;
  }
  return total ? platform::cp1252ToQString(total->ObtemTextoFormatado()) : QString();
}

// ------------------------------------------------------------ the two grids

TVeskGridRendimentosDeducoes::TVeskGridRendimentosDeducoes(QWidget* parent) : TVeskGridMesesDeducoes(8, parent) {
  // Made with 8 columns, so the ninth caption of the shared lists, the judicial deposit, gets no
  // column here.
  Inicia();
}

TRendimentosTributaveis& TVeskGridRendimentosDeducoes::Series(TVeskItem& item) const { return item.Rendimentos(); }

void TVeskGridRendimentosDeducoes::ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes) {
  validador.ValidaMesRendimentos(item, mes);
}

TVeskGridSubJudiceDeducoes::TVeskGridSubJudiceDeducoes(QWidget* parent) : TVeskGridMesesDeducoes(9, parent) {
  // Replaces the captions loaded by the parent's constructor; the tax is headed "IRRF" in this
  // grid, and its ninth column shows the deposits.
  CarregaTitulos(Lista({"Mês", "Rendimento Tributável", "Deduções", "Previdência\rOficial",
                        "Previdência\rPrivada e FAPI", "Dependentes", "Pensão\rAlimentícia", "IRRF",
                        "Depósito Judicial"}),
                 Lista({"Mês", "Rendimento\rTributável", "Deduções", "Previdência\rOficial",
                        "Previdência\rPrivada e FAPI", "Dependentes", "Pensão\rAlimentícia", "IRRF",
                        "Depósito\rJudicial"}));
  Inicia();
}

TRendimentosTributaveis& TVeskGridSubJudiceDeducoes::Series(TVeskItem& item) const { return item.SubJudice(); }

// Deposito and TotalDepositos have to go together: one feeds the month cells of the deposit
// column, the other its totals cell.
TMonetario* TVeskGridSubJudiceDeducoes::Deposito(TVeskItem& item, int mes) const {
  return &item.SubJudice().DepositoJudicial(mes);
}

TMonetarioTotal* TVeskGridSubJudiceDeducoes::TotalDepositos(TVeskItem& item) const {
  return &item.SubJudice().TotalDepositos;
}

void TVeskGridSubJudiceDeducoes::ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes) {
  validador.ValidaMesSubJudice(item, mes);
}

} // namespace vesk
