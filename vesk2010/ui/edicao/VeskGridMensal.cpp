/*
 * Turns grid cells into amounts of an item, by series and month, and leaves the amounts themselves
 * to the descendants. Reading goes from ObtemTextoCelula to ObtemValor or ObtemTotal; a typed text
 * passes through AtribuiTextoCelula, where the code rules may replace it with zero, and on to
 * AtribuiValor. Cells are addressed by row, but the virtual operations take the month index of
 * MesDaLinha, which swaps the last two rows. A descendant must call Inicia at the end of its
 * constructor.
 */
#include "vesk2010/ui/edicao/VeskGridMensal.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/itens/VeskItemGridValida.h"

#include <algorithm>

namespace vesk {

namespace {
// Help context of the messages of the codes extinguished in 2002.
constexpr std::int32_t kAjudaVigencia2002 = 50600;
} // namespace

TVeskGridMensal::TVeskGridMensal(int colunas, bool layoutDeducoes, QWidget* parent)
    : TVeskCustomGrid(parent), layoutDeducoes_(layoutDeducoes), validador_(std::make_unique<TVeskItemGridValida>()) {
  DefineFixedCols(1);
  DefineFixedRows(1);
  resize(590, 269);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DefineColCount(colunas);
  DefineRowCount(15);
  // The month column takes its longest caption.
  int largura = 64;
  for (int mes = 1; mes <= kMesDecimoTerceiro; ++mes)
    largura = std::max(largura, fontMetrics().horizontalAdvance(TituloMes(mes)) + 8);
  DefineColWidth(0, largura);
  DefineEditLimit(13);
  DefineMonetario(true);
}

TVeskGridMensal::~TVeskGridMensal() = default;

// Not part of this class's constructor, because a virtual call there would not reach a
// descendant's ObtemAreaNavegacao and the cursor could start on a cell that the descendant does
// not let the user edit.
void TVeskGridMensal::Inicia() {
  AjustaLayout();
  int L = 0, T = 0, R = 0, B = 0;
  ObtemAreaNavegacao(L, T, R, B);
  SelecionaCelula(L, T);
}

void TVeskGridMensal::DefineDecimoTerceiro(bool decimo) {
  if (decimo == decimoTerceiro_) return;
  decimoTerceiro_ = decimo;
  DefineRowCount(decimo ? 15 : 14);
  // The thirteenth salary's row went: the cursor must not stay on the totals.
  if (!CelulaEditavel(Col(), Row())) {
    int L = 0, T = 0, R = 0, B = 0;
    ObtemAreaNavegacao(L, T, R, B);
    SelecionaCelula(Col(), B);
  }
  Repinta();
}

void TVeskGridMensal::DefineItem(TVeskItem* item) {
  item_ = item;
  Repinta();
}

QString TVeskGridMensal::TituloMes(int mes) {
  static const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                       "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro",
                                       "13º Salário", "Totais"};
  return mes >= 1 && mes <= 14 ? QString::fromUtf8(kMeses[mes - 1]) : QString();
}

// In 2002 the listed codes are refused from February on, so January still takes them. In 2003 it
// is the start that is closed: two codes are refused in January, four others in January and
// February. The thirteenth salary counts as month 13, so it is refused under the 2002 rules and
// passes those of 2003.
std::uint16_t TVeskGridMensal::VigenciaCodigo(std::string_view ano, std::string_view codigo, bool pessoaFisica,
                                              int mes, const QString& texto) {
  // An empty or zero text is never refused (the comparison is the text's).
  if (texto.compare(QStringLiteral("0,00")) <= 0) return 0;
  auto um = [&](std::initializer_list<std::string_view> codigos) {
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
  };
  if (ano == "2002" && mes > 1) {
    if (codigo == "8045" && pessoaFisica) return 198;
    if (um({"6799", "3249", "3251"})) return 199;
    return 0;
  }
  if (ano == "2003") {
    if (um({"6904", "6891"}) && mes < 2) return 200;
    if (um({"6875", "6883", "9060", "8863"}) && mes < 3) return 201;
  }
  return 0;
}

std::string TVeskGridMensal::CortaDecimais(const QString& texto) {
  std::string t = platform::qstringToCp1252(texto);
  const std::size_t virgula = t.find(',');
  // "1234,567" becomes "1234,56", while "12,5" and a text without a comma stay as they are.
  // Nothing is rounded.
  if (virgula != std::string::npos && t.size() > virgula + 3) t.resize(virgula + 3);
  return t;
}

std::string TVeskGridMensal::AnoCalendario() const { return item_ ? item_->Vesk().ObtemAnoCalendario() : std::string(); }

// The defaults let the grid draw without a descendant's data: "0,00" in the months, nothing in the
// totals and captions, and typed texts dropped.
QString TVeskGridMensal::ObtemValor(int, int, bool) const { return QStringLiteral("0,00"); }

void TVeskGridMensal::AtribuiValor(int, int, const QString&) {}

QString TVeskGridMensal::ObtemTotal(int) const { return {}; }

QString TVeskGridMensal::ObtemTituloColuna(int) const { return {}; }

bool TVeskGridMensal::CelulaEditavel(int col, int row) const {
  return row != kLinhaTotais && TVeskCustomGrid::CelulaEditavel(col, row);
}

QString TVeskGridMensal::ObtemTextoCelula(int col, int row) const {
  const int mes = MesDaLinha(row), serie = SerieDaColuna(col);
  if (mes == 0) return ObtemTituloColuna(serie);
  if (col == 0) return ObtemTituloLinha(mes);
  if (mes == kMesTotais) return ObtemTotal(serie);
  return ObtemValor(serie, mes, true);
}

// An editable cell opens with the plain form of its amount (exibicao false) instead of the display
// form that the grid draws.
QString TVeskGridMensal::ObtemTextoEdicao(int col, int row) const {
  if (!CelulaEditavel(col, row)) return ObtemTextoCelula(col, row);
  return ObtemValor(SerieDaColuna(col), MesDaLinha(row), false);
}

void TVeskGridMensal::AtribuiTextoCelula(int col, int row, const QString& texto) {
  const int mes = MesDaLinha(row), serie = SerieDaColuna(col);
  QString t = texto;
  // The zero must come before the code rules: they compare texts, and "," sorts before "0", so
  // ",50" would count as not above "0,00" and escape them.
  if (t.startsWith(',')) t.prepend('0');
  if (item_) {
    const std::string& codigo = item_->CodigoRetencao().Codigo();
    const bool pessoaFisica = item_->Beneficiario().TipoNi() == TiposNi::Cpf;
    if (const std::uint16_t n = VigenciaCodigo(AnoCalendario(), codigo, pessoaFisica, mes, t)) {
      const std::string mensagem = TErro::FormataMensagem(n, codigo);
      // Only the two messages of the 2002 rules, 198 and 199, have a help context and so a help
      // button.
      if (n <= 199)
        TErro::MostraMensagem(mensagem, TipoDialogo::Erro, kAjudaVigencia2002, Botao::Ok | Botao::Ajuda);
      else
        TErro::MostraMensagem(mensagem, TipoDialogo::Erro, 0, Botao::Ok);
      t = QStringLiteral("0,00");
    }
  }
  AtribuiValor(serie, mes, t);
}

void TVeskGridMensal::GravaTextoEdicao(int col, int row, const QString& texto) {
  TVeskCustomGrid::GravaTextoEdicao(col, row, texto);
  Repinta();
}

bool TVeskGridMensal::AceitaArrasto(int col, int row) const {
  return item_ && !item_->ObtemVeskItemDk().empty() && TVeskCustomGrid::AceitaArrasto(col, row);
}

void TVeskGridMensal::ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const {
  TVeskCustomGrid::ObtemAreaNavegacao(esquerda, topo, direita, base);
  // Without the thirteenth salary the totals are the last row, so the bottom moves up by one to
  // keep the cursor off them.
  if (!decimoTerceiro_) --base;
}

void TVeskGridMensal::ValidaMes(TVeskItemGridValida&, const TVeskItem&, int) {}

bool TVeskGridMensal::ValidaLinha(int row) {
  const int mes = MesDaLinha(row);
  if (!item_ || mes < 1 || mes > kMesDecimoTerceiro) return true;
  validador_->Limpa();
  ValidaMes(*validador_, *item_, mes);
  // Each message leaves the queue as it is shown, which ends the loop; the queue was emptied first
  // so that no other month's warnings appear here.
  while (validador_->TemMensagem())
    TErro::MostraMensagem(TErro::FormataMensagem(validador_->RetiraMensagem(), ""), TipoDialogo::Aviso, 0, Botao::Ok);
  return true;
}

void TVeskGridMensal::DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) {
  const QString texto = ObtemTextoCelula(col, row);
  if (estado.focada)
    DesenhaCelulaSelecionada(r, Direita, texto);
  else if (row == 0)
    DesenhaCelulaTitulo(r, Centro, texto);
  else if (col == 0 && row != kLinhaTotais)
    DesenhaCelulaFixa(r, Esquerda, texto);
  else if (col == 0)
    DesenhaCelulaTotalTitulo(r, Centro, texto);
  else if (row == kLinhaTotais)
    DesenhaCelulaTotal(r, Direita, texto);
  else
    DesenhaCelulaNormal(r, Direita, texto);
}

// Shares the height out so that the rows fill it exactly. With 15 rows, height 269 and 1-pixel
// lines, h is 16 and 11 pixels are left over: the caption row gets 21 and the totals row 22. With
// two-line captions h drops to 15, the caption row gets 35 and the totals row 21. The check on 14
// rows guarantees that the totals row exists.
void TVeskGridMensal::AjustaLayout() {
  const int linhas = RowCount(), colunas = ColCount();
  if (linhas < 14 || colunas < 2) return;
  const int g = GridLineWidth();
  const bool duasLinhas = layoutDeducoes_ && MultiLinha();
  int h = (height() - linhas * g - 3) / linhas;
  if (duasLinhas) h -= 1;
  h = std::max(h, 0);
  DefineDefaultRowHeight(h);
  const int resto = height() - (g + h) * linhas - 3;
  DefineRowHeight(0, std::max(h + resto / 2 + (duasLinhas ? 7 : 0), 0));
  DefineRowHeight(kLinhaTotais, std::max(2 * h + resto - RowHeight(0), 0));
  // The first value column takes what the division leaves. At width 590 with 8 columns and a month
  // column of 64, w is 515: columns 2 to 7 get 73 each and column 1 gets 77.
  const int w = width() - ColWidth(0) - colunas - 3;
  const int e = w / (colunas - 1);
  for (int c = 2; c < colunas; ++c) DefineColWidth(c, std::max(e, 0));
  DefineColWidth(1, std::max(w - e * (colunas - 2), 0));
}

} // namespace vesk
