/*
 * Prints a complete declaration in bands: a page header with an optional source box, a title band
 * with the declarant and the persons responsible, and for an item a detail band with its month
 * grid, followed by a child band for suspended amounts. The constructor builds the bands once.
 * After that ImprimeItem writes an item's texts and switches into shared labels and flags, and the
 * bands' beforePrint events turn the flags into positions and heights. The report pulls its
 * records through PrecisaDados, which asks Proximo for them and ends the run when a sum overflows.
 */
#include "vesk2010/reports/declaracao/FoDeclaracaoCompleta.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/comum/CabecalhoRelato.h"
#include "vesk2010/reports/comum/ValoresRelato.h"

#include <QPainter>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::sansFont;
using platform::report::Shape;

namespace {

// The layout in report units (tenths of a millimetre), across the width
// the paper leaves between the margins: the plain layout on a portrait
// page, the split layout on a landscape one.
constexpr double kLinha = 40;       // a text line
// Twelve of these make the month block, 12 * 36 = 432, so a change here moves the total, the 13th
// month and both grid ends with it.
constexpr double kLinhaGrade = 36;  // a month row

// Page header: without and with the annex box.
constexpr double kCabecalho = 210;
// The box starts at 210, where the plain header ends, and is 150 high; it ends at 360 and leaves
// 20 before the next band.
constexpr double kCabecalhoFonte = 380;
constexpr double kTopoFonte = 210;

// Title band.
constexpr double kTitulo = 420;

// Detail: the item box, the process line, the grid's top without and with
// it (the split layout has a line of headings over its column titles).
constexpr double kCaixaItem = 100;
// The item box ends at 110. This line is 40 high and ends at 158, which is why a grid below it
// starts at 165 instead of 125.
constexpr double kTopoProcesso = 118;
constexpr double kTopoGrade = 125;
constexpr double kTopoGradeProcesso = 165;
constexpr double kCabecalhosDivididos = 40;
// The suspended block: its title between rules, then its grid.
constexpr double kTopoGradeSJ = 66;

// Grid rows, from the top of its column titles.
constexpr double kRegraTitulos = 40;
constexpr double kPrimeiroMes = 46;
// Counted from the column titles, the months begin at 46 and take 432, which puts the total's rule
// at 482 and its row at 488, the 13th month's rule at 528 and its row at 534. The grid ends at 580
// with that last row and at 532 without it.
constexpr double kRegraTotal = kPrimeiroMes + 12 * kLinhaGrade + 4;
constexpr double kTotal = kRegraTotal + 6;
constexpr double kRegra13 = kTotal + kLinhaGrade + 4;
constexpr double k13 = kRegra13 + 6;
constexpr double kFimCom13 = k13 + kLinhaGrade + 10;
constexpr double kFimSem13 = kRegra13 + 4;

// Columns: the month captions, then the value columns in equal places
// between kInicioValores and the band's width less kFimValores: five
// places in the plain layout, eight in the split one.
constexpr double kMes = 20, kLarguraMes = 120;
constexpr double kInicioValores = 140, kFimValores = 40;
constexpr int kLugaresSimples = 5, kLugaresDivididos = 8;
// The plain grid without compensation spreads its three columns.
constexpr int kLugaresEspalhados = 3;

// The captions are also parts of label names, such as QRLRendJan, so changing one renames the
// cells of that month.
const std::array<const char*, 12> kMeses{"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                         "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

QFont FonteCelula() { return sansFont(7); }
QFont FonteTitulo() { return sansFont(7, true); }

// Series of the grids, by column.
enum ColunaSimples { SRend, SDed, SImp, SCAAtual, SCAAnt };
// The values index Grade::colunas, so an enumeration has to keep the order of the series list
// given to its grid in MontaDetalhe or MontaSubJudice. SJDep here is the judicial deposit, while
// DSJDep in the split layout is the dependents' column.
enum ColunaSJSimples { SJRend, SJDed, SJImp, SJDep };
enum ColunaDividida { DRend, DPrevOf, DPpFapi, DDep, DPenAli, DImp, DCAAtual, DCAAnt };
enum ColunaSJDividida { DSJRend, DSJPrevOf, DSJPpFapi, DSJDep, DSJPenAli, DSJImp, DSJDepJud };

using Serie = std::function<std::int64_t(int)>;

// The month's deductions: under the rules from 2007 the sum of the four
// series, before them the total series.
std::int64_t DeducoesMes(const TRendimentosTributaveis& r, bool regras2007, int mes) {
  if (!regras2007) return r.Deducoes(mes).Valor();
  // The two partial sums and the final one are all checked, so an overflow at any step throws
  // TErroTotalizacao.
  return SomaValores(SomaValores(r.PrevidenciaOficial(mes).Valor(), r.PrevidenciaPrivada(mes).Valor()),
                     SomaValores(r.Dependentes(mes).Valor(), r.PensaoAlimenticia(mes).Valor()));
}

} // namespace

// A month grid: the captions column ("Mês", the months, "Total", "13º") and
// its value columns, each with its title, twelve months, total and 13th
// month.
struct TFoDeclaracaoCompleta::Grade {
  // Holds plain pointers to labels made by the band, so copying a column into the vector copies no
  // label.
  struct Coluna {
    Label* titulo = nullptr;
    // Month m sits at index m - 1, the total at 12 and the 13th month at 13, although the amount
    // series count that one as month 13 too.
    std::array<Label*, 14> celulas{};  // months 1 to 12, the total, the 13th
    // A request, not yet the labels' state: Fechadas reads it to assign places and Dispoe copies
    // it to the labels.
    bool visivel = true;
  };
  // One ahead of celulas: the total is index 13 here and 12 there, the 13th month 14 here and 13
  // there.
  std::array<Label*, 15> rotulos{};  // "Mês", the months, "Total", "13º"
  Shape* regraTitulos = nullptr;
  Shape* regraTotal = nullptr;
  Shape* regra13 = nullptr;
  std::vector<Coluna> colunas;

  // Creates the labels with their sizes but without final positions, which Dispoe gives them for
  // each print. `prefixo` keeps the caption names of the two grids apart, QRLMesJan and
  // QRLMesSJJan, since Rotulo looks through several bands for one name. A pair in `series` holds
  // the name part and the title of a column.
  Grade(Band& b, const QString& prefixo, const std::vector<std::pair<QString, QString>>& series, double largura,
        double larguraBanda) {
    rotulos[0] = &b.addLabel(QStringLiteral("QRLTitMes") + prefixo, {kMes, 0, kLarguraMes, kLinha},
                             QStringLiteral("Mês"));
    rotulos[0]->font = FonteTitulo();
    for (int m = 0; m < 12; ++m) {
      rotulos[static_cast<std::size_t>(m + 1)] =
          &b.addLabel(QStringLiteral("QRLMes") + prefixo + kMeses[static_cast<std::size_t>(m)],
                      {kMes, 0, kLarguraMes, kLinhaGrade}, QString::fromLatin1(kMeses[static_cast<std::size_t>(m)]));
    }
    rotulos[13] = &b.addLabel(QStringLiteral("QRLTitTotal") + prefixo, {kMes, 0, kLarguraMes, kLinhaGrade},
                              QStringLiteral("Total"));
    rotulos[14] = &b.addLabel(QStringLiteral("QRLTit13") + prefixo, {kMes, 0, kLarguraMes, kLinhaGrade},
                              QStringLiteral("13º"));
    // Starts at 1 so that the column title keeps the font set above.
    for (std::size_t i = 1; i < rotulos.size(); ++i) rotulos[i]->font = FonteCelula();
    regraTitulos = &b.addLine({0, 0, larguraBanda, 0}, 2);
    regraTotal = &b.addLine({0, 0, larguraBanda, 0}, 2);
    regra13 = &b.addLine({0, 0, larguraBanda, 0}, 2);
    for (const auto& [nome, titulo] : series) {
      Coluna c;
      c.titulo = &b.addLabel(QStringLiteral("QRLTit") + nome, {0, 0, largura, kLinha}, titulo, Align::Right);
      c.titulo->font = FonteTitulo();
      for (int m = 0; m < 12; ++m)
        c.celulas[static_cast<std::size_t>(m)] = &b.addLabel(
            QStringLiteral("QRL") + nome + kMeses[static_cast<std::size_t>(m)], {0, 0, largura, kLinhaGrade}, QString(),
            Align::Right);
      c.celulas[12] = &b.addLabel(QStringLiteral("QRLTot") + nome, {0, 0, largura, kLinhaGrade}, QString(), Align::Right);
      c.celulas[13] = &b.addLabel(QStringLiteral("QRL") + nome + QStringLiteral("13"), {0, 0, largura, kLinhaGrade},
                                  QString(), Align::Right);
      for (Label* l : c.celulas) l->font = FonteCelula();
      colunas.push_back(c);
    }
  }

  // The twelve months, their total and the 13th month of one column.
  void Preenche(std::size_t coluna, const Serie& mes) {
    // A column number past the grid's series throws here, before a label is touched.
    Coluna& c = colunas.at(coluna);
    std::int64_t total = 0;
    for (int m = 1; m <= 12; ++m) {
      const std::int64_t v = mes(m);
      // Summed from the exact values, while each cell is rounded by itself, so the printed months
      // need not add up to the printed total. Twelve months of 50 ten-thousandths print as 0,01
      // each, but their total of 600 prints as 0,06. An overflow throws and leaves the column
      // partly filled.
      total = SomaValores(total, v);
      c.celulas[static_cast<std::size_t>(m - 1)]->text = TextoValor(v);
    }
    c.celulas[12]->text = TextoValor(total);
    // Stands apart from the total, which covers months 1 to 12. It is filled even if the row is
    // hidden, as Dispoe settles that later.
    c.celulas[13]->text = TextoValor(mes(13));
  }

  // Lays the grid out from `topo`: the visible columns at their right
  // edges, the 13th-month row when `decimo`; answers the grid's bottom.
  double Dispoe(double topo, bool decimo, const std::vector<double>& direitas) {
    // Moves a label without resizing it; the sizes given in the constructor hold for the grid's
    // whole life.
    auto linha = [&](Label* l, double y) { l->rect.moveTop(topo + y); };
    linha(rotulos[0], 0);
    for (int m = 0; m < 12; ++m) linha(rotulos[static_cast<std::size_t>(m + 1)], kPrimeiroMes + m * kLinhaGrade);
    linha(rotulos[13], kTotal);
    linha(rotulos[14], k13);
    rotulos[14]->visible = decimo;
    regraTitulos->rect.moveTop(topo + kRegraTitulos);
    regraTotal->rect.moveTop(topo + kRegraTotal);
    regra13->rect.moveTop(topo + kRegra13);
    regra13->visible = decimo;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
      Coluna& c = colunas[i];
      // There must be an entry for hidden columns as well, because the index is the column's
      // number and not its place; a shorter list throws.
      const double direita = direitas.at(i);
      c.titulo->visible = c.visivel;
      c.titulo->rect.moveRight(direita);
      linha(c.titulo, 0);
      for (int m = 0; m < 12; ++m) {
        Label* l = c.celulas[static_cast<std::size_t>(m)];
        l->visible = c.visivel;
        l->rect.moveRight(direita);
        linha(l, kPrimeiroMes + m * kLinhaGrade);
      }
      c.celulas[12]->visible = c.visivel;
      c.celulas[12]->rect.moveRight(direita);
      linha(c.celulas[12], kTotal);
      // A 13th-month cell shows only while its column shows too.
      c.celulas[13]->visible = c.visivel && decimo;
      c.celulas[13]->rect.moveRight(direita);
      linha(c.celulas[13], k13);
    }
    return topo + (decimo ? kFimCom13 : kFimSem13);
  }

  // Right edges of the split layout: the visible columns one place after
  // the other, hidden ones leaving no gap (a hidden column keeps the next
  // place).
  std::vector<double> Fechadas(const std::function<double(int)>& lugar) const {
    std::vector<double> d;
    int i = 0;
    for (const Coluna& c : colunas) {
      // Pushed before the count goes up, so with the second of three columns hidden the places are
      // 0, 1 and 1.
      d.push_back(lugar(i));
      if (c.visivel) ++i;
    }
    return d;
  }
};

// Model texts come in Windows-1252 and pass through here on their way to the labels.
QString TFoDeclaracaoCompleta::Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// Capitalises a text one word at a time, after NormalizaTexto when `normalizar` is set. Words are
// numbered from 1, and a blank follows each of them, the last included. The text stays in its
// single-byte encoding until the one conversion at the end; without words the result is empty.
QString TFoDeclaracaoCompleta::PalavraPorPalavra(const std::string& texto, bool normalizar) {
  const std::string base = normalizar ? NormalizaTexto(texto, false) : texto;
  std::string saida;
  const int n = QuantidadePalavras(base);
  for (int i = 1; i <= n; ++i) saida += ObtemPalavraCapitalizada(base, i) + " ";
  return Q(saida);
}

// A single label carries both headings, and the runs of blanks set them apart, so their number
// belongs to the layout. A type other than Cpf and PorTamanho gets the CNPJ heading.
QString TFoDeclaracaoCompleta::TituloAdvogado(std::uint8_t tipoNi) {
  if (tipoNi == TiposNi::Cpf) return QStringLiteral("        CPF                 Advogado/Escritório de advocacia");
  if (tipoNi == TiposNi::PorTamanho) return QStringLiteral("    CPF/CNPJ         Advogado/Escritório de advocacia");
  return QStringLiteral("              CNPJ                 Advogado/Escritório de advocacia");
}

TFoDeclaracaoCompleta::TFoDeclaracaoCompleta(bool dividido, bool texto)
    : TFoRelato(QStringLiteral("Declaração completa")), dividido_(dividido), texto_(texto) {
  Relatorio.setOrientation(dividido ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The bands are laid out across the paper the report will print on.
  DefinePapel();
  // Header, title, detail and suspended block are all placed by this width, so it has to be read
  // before they are built. MontaSubJudice attaches its band to detalhe_ and therefore follows
  // MontaDetalhe.
  largura_ = Relatorio.bandWidth();
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaCabecalho();
  MontaTitulo();
  MontaDetalhe();
  MontaSubJudice();
  MontaRodapeDeclaracao();
  // This callback and the bands' events capture `this`, so the form has to stay alive while the
  // report generates.
  Relatorio.needData = [this] { return PrecisaDados(); };
}

// Defined where Grade is complete, which deleting the two grids requires.
TFoDeclaracaoCompleta::~TFoDeclaracaoCompleta() = default;

// Returns the first match in the band order below, so a name used in two bands yields the earlier
// band's label. It relies on the band pointers the constructor sets, and an unknown name throws
// instead of giving null.
Label& TFoDeclaracaoCompleta::Rotulo(const QString& nome) const {
  for (Band* b : {cabecalho_, titulo_, detalhe_, subJudice_, rodape_})
    if (Label* l = b->label(nome)) return *l;
  throw std::logic_error("no label " + nome.toStdString());
}

// ---------------------------------------------------------------- bands

void TFoDeclaracaoCompleta::MontaCabecalho() {
  const double w = largura_;
  Band& c = Relatorio.addBand(BandType::PageHeader, kCabecalho);
  cabecalho_ = &c;
  c.addLabel(QStringLiteral("QRLabel17"), {0, 0, w - 350, 80}, Relatorio.title()).font = sansFont(14, true);
  // Passed as a function, so the year is read from the declaration current when the text is asked
  // for, and not while the form is being built.
  c.addLabel(QStringLiteral("QRLabel107"), {0, 100, 650, kLinha}, [this] {
    return QStringLiteral("Ano-calendário: ") + Q(DeclaracaoImpressa().ObtemAnoCalendario());
  });
  c.addLabel(QStringLiteral("QRLabel69"), {700, 100, 600, kLinha},
             [this] { return TextoTipo(DeclaracaoImpressa()); });
  c.addLabel(QStringLiteral("QRLDataEvento"), {0, 150, w - 350, kLinha}, [this] { return TextoEvento(); });
  c.addLabel(QStringLiteral("QRLEncerra"), {450, 150, 800, kLinha}, [this] { return TextoEncerra(); });
  DesenhaLogotipo(c, w, 0);

  // The annex box.
  const QRectF caixa(0, kTopoFonte, w, 150);
  formasFonte_.push_back(&c.addRectangle(caixa, 2));
  tituloFonte_ = &c.addLabel(QStringLiteral("QRLFcAdv"), {20, kTopoFonte + 10, 900, kLinha});
  tituloFonte_->font = sansFont(9, true);
  tituloIdFonte_ = &c.addLabel(QStringLiteral("QRLTitCnpjFundo"), {20, kTopoFonte + 55, 480, kLinha});
  tituloNomeFonte_ = &c.addLabel(QStringLiteral("QRLTitNomeFundo"), {520, kTopoFonte + 55, w - 540, kLinha});
  idFonte_ = &c.addLabel(QStringLiteral("QRLCnpjFundo"), {20, kTopoFonte + 95, 480, kLinha});
  nomeFonte_ = &c.addLabel(QStringLiteral("QRLNomeFundo"), {520, kTopoFonte + 95, w - 540, kLinha});
  tituloIdFonte_->font = tituloNomeFonte_->font = FonteTitulo();
  // Lets the event below switch the box's labels together. A label added to the box has to join
  // this list, or it would show on pages without a source.
  caixaFonte_ = {tituloFonte_, tituloIdFonte_, tituloNomeFonte_, idFonte_, nomeFonte_};
  c.paint = [this, caixa](QPainter& p, const QRectF&) {
    // The fill is not among the listed shapes and so tests fundo_ itself. It is drawn 2 units
    // inside the box on each side to leave the frame uncovered.
    if (fundo_) p.fillRect(caixa.adjusted(2, 2, -2, -2), QColor(225, 225, 225));
  };
  // Runs as a header is about to print, so the box follows the source open at that moment; one
  // opened halfway down a page first appears in the next header.
  c.beforePrint = [this](Band& banda, bool&) {
    for (Label* l : caixaFonte_) l->visible = fundo_;
    for (Shape* s : formasFonte_) s->visible = fundo_;
    tituloFonte_->text = fonte_.titulo;
    tituloIdFonte_->text = fonte_.tituloIdentificacao;
    idFonte_->text = fonte_.identificacao;
    tituloNomeFonte_->text = fonte_.tituloNome;
    nomeFonte_->text = fonte_.nome;
    // AlturaUtil reads this height back when it works out the room on a page.
    banda.setHeight(fundo_ ? kCabecalhoFonte : kCabecalho);
    // The footer of this page names the source the header shows.
    rodapePagina_ = fundo_ ? fonte_.rodape + fonte_.identificacao : QString();
  };
}

// Builds two framed halves, the declarant at the left and whoever filled in the declaration at the
// right. Labels made without a text get theirs in the event at the end, from the declaration being
// printed.
void TFoDeclaracaoCompleta::MontaTitulo() {
  const double w = largura_;
  Band& t = Relatorio.addBand(BandType::Title, kTitulo);
  titulo_ = &t;
  const double meio = w / 2;
  t.addRectangle({0, 10, meio - 10, 390}, 3);
  t.addRectangle({meio + 10, 10, meio - 10, 390}, 3);
  auto rotulo = [&](const QString& nome, double x, double y, double largura, const QString& texto = {},
                    bool titulo = false) -> Label& {
    Label& l = t.addLabel(nome, {x, y, largura, kLinha}, texto);
    if (titulo) l.font = FonteTitulo();
    return l;
  };
  // A frame is meio - 10 wide and its texts start 20 inside it, so a width of meio - 50 leaves
  // another 20 at the right.
  const double e = 20, largura = meio - 50;
  rotulo(QStringLiteral("QRLabel5"), e, 20, largura, QStringLiteral("Declarante")).font = sansFont(9, true);
  rotulo(QStringLiteral("QRLTitCnpjDec"), e, 65, largura, {}, true);
  rotulo(QStringLiteral("QRLCnpjDec"), e, 100, largura);
  rotulo(QStringLiteral("QRLTitNomeDeclar"), e, 145, largura, {}, true);
  rotulo(QStringLiteral("QRLNomeDeclar"), e, 180, largura);
  rotulo(QStringLiteral("QRLTitRespCNPJ"), e, 225, largura, QStringLiteral("Responsável perante o CNPJ"))
      .font = sansFont(8, true);
  rotulo(QStringLiteral("QRLCPFRespCNPJ"), e, 265, largura, QStringLiteral("CPF"), true);
  rotulo(QStringLiteral("QRLRespCNPJ"), e, 300, largura);

  const double d = meio + 30;
  rotulo(QStringLiteral("QRLabel60"), d, 20, largura, QStringLiteral("Responsável pelo preenchimento")).font =
      sansFont(9, true);
  rotulo(QStringLiteral("QRLTitCpfResp"), d, 65, 400, QStringLiteral("CPF"), true);
  rotulo(QStringLiteral("QRLCpfResp"), d, 100, 400);
  rotulo(QStringLiteral("QRLTitNomeResp"), d, 145, largura, QStringLiteral("Nome "), true);
  rotulo(QStringLiteral("QRLNomeResp"), d, 180, largura);
  // Four fields share this line with gaps of 10: area code to 140, telephone from 150 to 440, fax
  // from 450 to 740, extension from 750 to 900. These offsets are fixed and do not follow the
  // page's width.
  rotulo(QStringLiteral("QRLTitDDDResp"), d, 225, 140, QStringLiteral("DDD"), true);
  rotulo(QStringLiteral("QRLDDDResp"), d, 260, 140);
  rotulo(QStringLiteral("QRLTitFoneResp"), d + 150, 225, 290, QStringLiteral("Telefone"), true);
  rotulo(QStringLiteral("QRLFoneResp"), d + 150, 260, 290);
  rotulo(QStringLiteral("QRLTitFaxResp"), d + 450, 225, 290, QStringLiteral("Fax"), true);
  rotulo(QStringLiteral("QRLFaxResp"), d + 450, 260, 290);
  rotulo(QStringLiteral("QRLTitRamalResp"), d + 750, 225, 150, QStringLiteral("Ramal"), true);
  rotulo(QStringLiteral("QRLRamalResp"), d + 750, 260, 150);
  rotulo(QStringLiteral("QRLTitEMailResp"), d, 305, largura, texto_ ? QStringLiteral("E-Mail") : QStringLiteral("E-mail"),
         true);
  rotulo(QStringLiteral("QRLEMailResp"), d, 340, largura);

  t.beforePrint = [this](Band& banda, bool&) {
    const TVesk& v = DeclaracaoImpressa();
    const bool pf = v.ObtemContribuinte().TipoNi() == TiposNi::Cpf;
    // Hands back the label's own text, so the assignments below write straight into the band. The
    // lookup goes by name: a label renamed above has to be renamed here too.
    auto texto = [&banda](const char* nome) -> QString& { return banda.label(QString::fromLatin1(nome))->text; };
    texto("QRLTitCnpjDec") = pf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    texto("QRLTitNomeDeclar") = pf ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial");
    texto("QRLCnpjDec") = Q(v.ObtemContribuinte().ObtemNiFormatado());
    texto("QRLNomeDeclar") = PalavraPorPalavra(v.ObtemContribuinte().Nome.ObtemTexto(), true);
    // The person responsible before the CNPJ: legal entities only.
    for (const char* nome : {"QRLTitRespCNPJ", "QRLCPFRespCNPJ", "QRLRespCNPJ"})
      banda.label(QString::fromLatin1(nome))->visible = !pf;
    // Takes the formatted number; QRLCPFRespCNPJ, despite its name, is just the caption above it.
    texto("QRLRespCNPJ") = Q(v.ObtemResponsavelCnpj().ObtemNiFormatado());

    const TResponsavel& r = v.ObtemResponsavel();
    // Cleared first because the return below may skip the filling, and texts of an earlier print
    // would then stay.
    for (const char* nome :
         {"QRLCpfResp", "QRLNomeResp", "QRLDDDResp", "QRLFoneResp", "QRLFaxResp", "QRLRamalResp", "QRLEMailResp"})
      texto(nome).clear();
    // An empty number counts as no person responsible: the name, telephones and e-mail stay blank
    // even if the declaration has them.
    if (r.ObtemNiFormatado().empty()) return;
    texto("QRLCpfResp") = Q(r.ObtemNiFormatado());
    texto("QRLNomeResp") = PalavraPorPalavra(r.Nome.ObtemTexto(), true);
    texto("QRLDDDResp") = Q(r.Fone.DDD.ObtemTextoFormatado());
    texto("QRLFoneResp") = Q(r.Fone.Numero.ObtemTextoFormatado());
    texto("QRLFaxResp") = Q(r.Fax.Numero.ObtemTextoFormatado());
    texto("QRLRamalResp") = Q(r.Fone.Ramal.ObtemTexto());
    // Goes without NormalizaTexto, unlike the names, but is still capitalised word by word.
    texto("QRLEMailResp") = PalavraPorPalavra(r.Email.ObtemTexto(), false);
  };
}

void TFoDeclaracaoCompleta::MontaDetalhe() {
  const double w = largura_;
  // A starting height of 125 + 580 = 705; DispoeDetalhe sets the real one before the band prints.
  Band& d = Relatorio.addBand(BandType::Detail, kTopoGrade + kFimCom13);
  detalhe_ = &d;
  // The shaded item box.
  const QRectF caixa(0, 10, w, kCaixaItem);
  d.addRectangle(caixa, 2);
  d.paint = [caixa](QPainter& p, const QRectF&) { p.fillRect(caixa.adjusted(2, 2, -2, -2), QColor(225, 225, 225)); };
  auto titulo = [&](const QString& nome, double x, double y, double largura, const QString& texto) -> Label* {
    Label& l = d.addLabel(nome, {x, y, largura, kLinha}, texto);
    l.font = FonteTitulo();
    return &l;
  };
  titulo(QStringLiteral("QRLTitCodigo"), 20, 20, 160, QStringLiteral("Código"));
  // Kept in a member because its text changes with the item and because Habilitacao13 reads that
  // text back.
  tituloNi_ = titulo(QStringLiteral("QRLTitCPFBenef"), 200, 20, 340, QStringLiteral("CPF:"));
  tituloNome_ = titulo(QStringLiteral("QRLTitNomeBenef"), 560, 20, w - 580, QStringLiteral("Nome empresarial:"));
  codigo_ = &d.addLabel(QStringLiteral("QRLCodigo"), {20, 60, 160, kLinha});
  ni_ = &d.addLabel(QStringLiteral("QRLCPFBenef"), {200, 60, 340, kLinha});
  nome_ = &d.addLabel(QStringLiteral("QRLNomeBenef"), {560, 60, w - 580, kLinha});

  // The process line, off until a 2005 lawyer annex.
  linhaProcesso_ = {
      titulo(QStringLiteral("QRLTitNumProc"), 20, kTopoProcesso, 310, QStringLiteral("Número do Processo:")),
      numeroProcesso_ = &d.addLabel(QStringLiteral("QRLNumProces"), {330, kTopoProcesso, 440, kLinha}),
      titulo(QStringLiteral("QRLTitVaras"), 780, kTopoProcesso, 90, QStringLiteral("Vara:")),
      vara_ = &d.addLabel(QStringLiteral("QRLVaras"), {870, kTopoProcesso, 320, kLinha}),
      tituloCidade_ = titulo(QStringLiteral("QRLTitCidComarca"), 1200, kTopoProcesso, 260,
                             QStringLiteral("Cidade/Comarca:")),
      cidade_ = &d.addLabel(QStringLiteral("QRLCidComarca"), {1460, kTopoProcesso, w - 1460, kLinha}),
  };

  if (dividido_) {
    grade_ = std::make_unique<Grade>(
        d, QString(),
        std::vector<std::pair<QString, QString>>{
            {QStringLiteral("Rend"), texto_ ? QStringLiteral("Rend. tributáveis") : QStringLiteral("Rendimentos")},
            {QStringLiteral("PrevOf"), QStringLiteral("Previdência oficial")},
            {QStringLiteral("PpFapi"), QStringLiteral("Prev. privada/FAPI")},
            {QStringLiteral("Dep"), QStringLiteral("Dependentes")},
            {QStringLiteral("PenAli"), QStringLiteral("Pensão alimentícia")},
            {QStringLiteral("Imp"), QStringLiteral("Imposto retido")},
            {QStringLiteral("CAAtual"), QStringLiteral("Comp. ano-calendário")},
            {QStringLiteral("CAAnt"), QStringLiteral("Comp. anos anteriores")}},
        LarguraColuna(), w);
    rendimentosTributaveis_ =
        &d.addLabel(QStringLiteral("QRLabel19"), {kMes, 0, 800, kLinha}, QStringLiteral("Rendimentos tributáveis"));
    rendimentosTributaveis_->font = sansFont(8, true);
    // As wide as two places less the usual gap of 10; DispoeDetalhe puts it over the two
    // compensation columns.
    compensacaoJudicial_ = &d.addLabel(QStringLiteral("QRLabel21"), {0, 0, 2 * Passo(kLugaresDivididos) - 10, kLinha},
                                       QStringLiteral("Compensação judicial"), Align::Center);
    compensacaoJudicial_->font = sansFont(8, true);
  } else {
    // The columns are as wide as five places allow and stay so when DispoeDetalhe spreads three of
    // them over the band; just their right edges move.
    grade_ = std::make_unique<Grade>(
        d, QString(),
        std::vector<std::pair<QString, QString>>{{QStringLiteral("Rend"), QStringLiteral("Rendimentos")},
                                                 {QStringLiteral("Ded"), QStringLiteral("Deduções")},
                                                 {QStringLiteral("Imp"), QStringLiteral("Imposto retido")},
                                                 {QStringLiteral("CAAtual"), QStringLiteral("Comp. ano calendário")},
                                                 {QStringLiteral("CAAnt"), QStringLiteral("Comp. anos anteriores")}},
        LarguraColuna(), w);
  }
  d.beforePrint = [this](Band&, bool& imprime) {
    imprime = ImprimeDetalhe;
    // Set back at once, so a false value holds back a single detail. Otherwise the empty page
    // asked for by PrecisaDados would silence later items as well.
    ImprimeDetalhe = true;
    if (!imprime) return;
    // Has to come before the height is read, since the process line and the 13th month change it.
    DispoeDetalhe();
    // The item and its suspended block stay on one page when a page can
    // hold them both.
    double altura = detalhe_->height();
    if (subJudice_->enabled()) {
      // Laid out ahead of its own event, which would come too late for the page decision. The
      // result depends on the flags alone, so the repeat in that event gives the same height.
      DispoeSubJudice();
      altura += subJudice_->height();
    }
    // A full plain item takes 705 and its suspended block 646, together 1351. With 1000 left on a
    // page that can hold 2000 they move to a new page; if a page holds just 1200 they start where
    // they are, because a new page would not keep them together either.
    if (altura > Relatorio.spaceLeft() && altura <= AlturaUtil()) Relatorio.newPage();
  };
  HabilitacaoProcesso(false);
}

void TFoDeclaracaoCompleta::MontaSubJudice() {
  const double w = largura_;
  // A child of the detail band, so it prints after the item it belongs to. The height is again a
  // starting value, 66 + 580 = 646.
  Band& s = Relatorio.addChild(*detalhe_, kTopoGradeSJ + kFimCom13);
  subJudice_ = &s;
  s.addLine({0, 10, w, 0}, 2);
  s.addLabel(QStringLiteral("QRLabel99"), {kMes, 16, 1200, kLinha}, QStringLiteral("Tributação com exigibilidade suspensa"))
      .font = sansFont(8, true);
  s.addLine({0, 58, w, 0}, 2);
  if (dividido_) {
    gradeSJ_ = std::make_unique<Grade>(
        s, QStringLiteral("SJ"),
        std::vector<std::pair<QString, QString>>{{QStringLiteral("SJRend"), QStringLiteral("Rendimentos tributáveis")},
                                                 {QStringLiteral("SJPrevOf"), QStringLiteral("Previdência oficial")},
                                                 {QStringLiteral("SJPpFapi"), QStringLiteral("Prev. privada/FAPI")},
                                                 {QStringLiteral("SJDep"), QStringLiteral("Dependentes")},
                                                 {QStringLiteral("SJPenAli"), QStringLiteral("Pensão alimentícia")},
                                                 {QStringLiteral("SJImp"), QStringLiteral("IRRF")},
                                                 {QStringLiteral("SJDepJud"), QStringLiteral("Depósito judicial")}},
        LarguraColuna(), w);
  } else {
    gradeSJ_ = std::make_unique<Grade>(
        s, QStringLiteral("SJ"),
        std::vector<std::pair<QString, QString>>{{QStringLiteral("SJRend"), QStringLiteral("Rendimentos")},
                                                 {QStringLiteral("SJDed"), QStringLiteral("Deduções")},
                                                 {QStringLiteral("SJImp"), QStringLiteral("Imposto retido")},
                                                 {QStringLiteral("SJDep"), QStringLiteral("Depósito judicial")}},
        LarguraColuna(), w);
  }
  s.setEnabled(false);
  s.beforePrint = [this](Band&, bool&) { DispoeSubJudice(); };
  // Each item enables the block anew.
  s.afterPrint = [](Band& banda, bool) { banda.setEnabled(false); };
}

void TFoDeclaracaoCompleta::MontaRodapeDeclaracao() {
  Band& r = MontaRodape([this] { return Q(DeclaracaoImpressa().ObtemContribuinte().ObtemNiFormatado()); });
  rodape_ = &r;
  // MontaRodape makes these labels under names of its own; after this, lookups have to use the new
  // ones.
  r.label(QStringLiteral("Versao"))->name = QStringLiteral("qrlVersao");
  r.label(QStringLiteral("Declarante"))->name = QStringLiteral("QRLCnpjDeclaranteFooter");
  r.label(QStringLiteral("Pagina"))->name = QStringLiteral("QRSysData1");
  if (dividido_) {
    // Beside the declarant on the landscape page.
    rodapeFonte_ = &RodapeFonte(r);
  } else {
    // Under the declarant on the portrait page.
    r.setHeight(125);
    // The added line runs from 75 to 115 and so fits the height of 125 set above.
    rodapeFonte_ = &r.addLabel(QStringLiteral("QRLFundoFooter"), {350, 75, 1500, kLinha});
  }
  rodapeFonte_->visible = true;
  // The source of the page, never on the report's first page.
  rodapeFonte_->expression = [this] { return NumeroPagina() == 1 ? QString() : rodapePagina_; };
}

// ---------------------------------------------------------------- layout

double TFoDeclaracaoCompleta::Passo(int lugares) const {
  // Width of one place. On a band 1900 wide, 1900 - 140 - 40 = 1720 remain for values: five places
  // of 344 or eight of 215.
  return (largura_ - kInicioValores - kFimValores) / lugares;
}

double TFoDeclaracaoCompleta::Direita(int lugar, int lugares) const {
  // Places count from 0, hence the + 1 for the right edge. With five places on a band 1900 wide,
  // place 0 ends at 484 and place 4 at 1860, which is 40 short of the band's edge.
  return kInicioValores + (lugar + 1) * Passo(lugares);
}

double TFoDeclaracaoCompleta::AlturaUtil() const {
  const auto paginas = Relatorio.pageStore();
  // Without a page store the answer is 0, which the detail's event takes as a page too small, so
  // it asks for no new one.
  if (!paginas) return 0;
  // The room on a fresh page: the header counts with the height its last event gave it, 380 or
  // 210, and the title band is left out because it prints just at the start of the report.
  return paginas->pageSize().height() - Relatorio.margins().top() - Relatorio.margins().bottom() -
         cabecalho_->height() - rodape_->height();
}

double TFoDeclaracaoCompleta::LarguraColuna() const {
  // The 10 taken off keep neighbouring columns apart: a place of 344 gives a column of 334.
  return Passo(dividido_ ? kLugaresDivididos : kLugaresSimples) - 10;
}

// Turns the switches set for the item into visible columns, positions and the band's height. The
// visivel flags have to be settled before Fechadas and Dispoe run, as both read them.
void TFoDeclaracaoCompleta::DispoeDetalhe() {
  for (Label* l : linhaProcesso_) l->visible = processo_;
  double topo = processo_ ? kTopoGradeProcesso : kTopoGrade;
  Grade& g = *grade_;
  double fim = 0;
  if (dividido_) {
    g.colunas[DRend].visivel = g.colunas[DImp].visivel = true;
    g.colunas[DPrevOf].visivel = g.colunas[DDep].visivel = g.colunas[DPenAli].visivel = deducao_;
    // Needs both switches; with deducaoPP_ off the other three deductions close up around it.
    g.colunas[DPpFapi].visivel = deducao_ && deducaoPP_;
    g.colunas[DCAAtual].visivel = g.colunas[DCAAnt].visivel = compensacao_;
    rendimentosTributaveis_->rect.moveTop(topo);
    // With the deductions hidden and compensation shown, income takes place 0, tax place 1 and the
    // compensation columns places 2 and 3.
    const std::vector<double> direitas = g.Fechadas([this](int i) { return Direita(i, kLugaresDivididos); });
    compensacaoJudicial_->visible = compensacao_;
    compensacaoJudicial_->rect.moveTop(topo);
    // The two compensation columns show and hide together, so their places always adjoin and the
    // heading ends where the second one does.
    compensacaoJudicial_->rect.moveRight(direitas[DCAAnt]);
    fim = g.Dispoe(topo + kCabecalhosDivididos, decimo_, direitas);
  } else {
    g.colunas[SRend].visivel = g.colunas[SImp].visivel = true;
    g.colunas[SDed].visivel = deducao_;
    g.colunas[SCAAtual].visivel = g.colunas[SCAAnt].visivel = compensacao_;
    // Without compensation the three other columns spread over the band.
    std::vector<double> direitas;
    // Fixed places, unlike the split layout: a hidden deductions column leaves its place empty
    // between income and tax.
    for (int i = 0; i < kLugaresSimples; ++i) direitas.push_back(Direita(i, kLugaresSimples));
    // Replaces the first three edges; the compensation columns keep theirs, which does not matter
    // while they are hidden. On a band 1900 wide the edges become about 713, 1287 and 1860 instead
    // of 484, 828 and 1172.
    if (!compensacao_)
      for (int i = 0; i < kLugaresEspalhados; ++i) direitas[static_cast<std::size_t>(i)] = Direita(i, kLugaresEspalhados);
    fim = g.Dispoe(topo, decimo_, direitas);
  }
  detalhe_->setHeight(fim);
}

// The deduction switches are those set for the item's main grid, so the block shows matching
// columns; the 13th month has a switch of its own.
void TFoDeclaracaoCompleta::DispoeSubJudice() {
  Grade& g = *gradeSJ_;
  double fim = 0;
  if (dividido_) {
    g.colunas[DSJRend].visivel = g.colunas[DSJImp].visivel = g.colunas[DSJDepJud].visivel = true;
    g.colunas[DSJPrevOf].visivel = g.colunas[DSJDep].visivel = g.colunas[DSJPenAli].visivel = deducao_;
    g.colunas[DSJPpFapi].visivel = deducao_ && deducaoPP_;
    // Seven columns on eight places, so they stand under their counterparts in the main grid, with
    // the deposit in line with the first compensation column.
    fim = g.Dispoe(kTopoGradeSJ, decimoSJ_, g.Fechadas([this](int i) { return Direita(i, kLugaresDivididos); }));
  } else {
    // The plain text-fed form always shows the block's deductions.
    g.colunas[SJDed].visivel = deducao_ || texto_;
    std::vector<double> direitas;
    // Four columns on five places; they do not spread when the grid above does.
    for (std::size_t i = 0; i < g.colunas.size(); ++i) direitas.push_back(Direita(static_cast<int>(i), kLugaresSimples));
    fim = g.Dispoe(kTopoGradeSJ, decimoSJ_, direitas);
  }
  subJudice_->setHeight(fim);
}

// Decides by the caption and not by the beneficiary, so SetaValoresVeskItem has to write tituloNi_
// before it calls this.
void TFoDeclaracaoCompleta::Habilitacao13(bool ligado) {
  // Individuals only, but in the plain text-fed form.
  if (!(texto_ && !dividido_) && tituloNi_->text == QStringLiteral("CNPJ")) ligado = false;
  decimo_ = ligado;
}

// Takes the switch as given, without the CNPJ test of Habilitacao13, so the two grids of one item
// can differ in their 13th-month row.
void TFoDeclaracaoCompleta::Habilitacao13SJ(bool ligado) { decimoSJ_ = ligado; }
// This switch and its neighbours are just stored; nothing moves on the band until the next layout.
void TFoDeclaracaoCompleta::HabilitacaoDeducao(bool ligado) { deducao_ = ligado; }
void TFoDeclaracaoCompleta::HabilitacaoDeducaoPP(bool ligado) { deducaoPP_ = ligado; }
void TFoDeclaracaoCompleta::HabilitacaoCompensacao(bool ligado) { compensacao_ = ligado; }

// Stays as set from item to item: neither filling an item nor laying it out resets it.
void TFoDeclaracaoCompleta::HabilitacaoProcesso(bool ligado) { processo_ = ligado; }

// ---------------------------------------------------------------- values

bool TFoDeclaracaoCompleta::DecimoTerceiro(const TVeskItem& item) const {
  // "0561", "5936", and "0588" from 2002; the plain text-fed form leaves
  // "5936" out.
  if (texto_ && !dividido_ && item.CodigoRetencao().Codigo() == "5936") return false;
  return item.AdmiteDecimoTerceiro();
}

// The code has to admit official pension, dependents and alimony together, and the beneficiary
// must not be a CNPJ. Private pension is not asked for here, because its column has a separate
// switch.
bool TFoDeclaracaoCompleta::DeducoesDivididas(const TVeskItem& item) const {
  const TCodigoRetencao& c = item.CodigoRetencao();
  return c.DeducaoPrevidenciaOficial() && c.DeducaoDependentes() && c.DeducaoPensao() &&
         item.Beneficiario().TipoNi() != TiposNi::Cnpj;
}

// Prepares the labels and switches for one item; the bands print when the report comes to them, so
// a second call before that would replace the first item.
void TFoDeclaracaoCompleta::ImprimeItem(const TVeskItem& item) {
  ImprimeDetalhe = true;
  SetaValoresVeskItem(item);
  // A judicial deposit alone does not make a suspended block.
  const bool sj = !item.SubJudice().TRendimentosTributaveis::SemValores();
  subJudice_->setEnabled(sj);
  // When skipped, the labels keep an earlier item's amounts, which stay off the paper because the
  // band is disabled.
  if (sj) SetaValoresSubJudice(item);
}

void TFoDeclaracaoCompleta::SetaValoresVeskItem(const TVeskItem& item) {
  // Types other than Cpf take the captions of a legal entity.
  const bool cpf = item.Beneficiario().TipoNi() == TiposNi::Cpf;
  tituloNi_->text = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
  tituloNome_->text = cpf ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial");
  const TCodigoRetencao& codigo = item.CodigoRetencao();
  codigo_->text = Q(codigo.Codigo());
  ni_->text = Q(item.Beneficiario().ObtemNiFormatado());
  nome_->text = Q(item.Beneficiario().Nome.ObtemTexto());
  // Fills the process texts in the plain form that is not text-fed; whether they show is up to
  // processo_. A CodigoEspecial other than 1 or 2 leaves the last caption standing.
  if (!dividido_ && !texto_) {
    if (codigo.CodigoEspecial == 1)
      tituloCidade_->text = QStringLiteral("Seção/Subseção:");
    else if (codigo.CodigoEspecial == 2)
      tituloCidade_->text = QStringLiteral("Cidade/Comarca:");
    numeroProcesso_->text = Q(item.Processo().ObtemTexto());
    vara_->text = Q(item.Vara().ObtemTexto());
    cidade_->text = Q(item.Municipio().ObtemTexto());
  }
  Habilitacao13(DecimoTerceiro(item));

  const TRendimentosTributaveis& r = item.Rendimentos();
  const TCompensacao& comp = item.Compensacao();
  // The same amount has another index in each layout: the tax is column 5 of the split grid and
  // column 2 of the plain one.
  auto Coluna = [this](std::size_t dividida, std::size_t simples) { return dividido_ ? dividida : simples; };
  Grade& g = *grade_;
  // Preenche calls the function before it returns, so capturing r by reference is enough.
  g.Preenche(Coluna(DRend, SRend), [&r](int m) { return r.Rendimento(m).Valor(); });
  g.Preenche(Coluna(DImp, SImp), [&r](int m) { return r.ImpostoRetido(m).Valor(); });
  if (dividido_) {
    if (DeducoesDivididas(item)) {
      const bool pp = item.CodigoRetencao().DeducaoPrevidenciaPrivada() != 0;
      SemPrevidenciaPrivada = !pp;
      HabilitacaoDeducaoPP(pp);
      HabilitacaoDeducao(true);
    } else {
      HabilitacaoDeducao(false);
      HabilitacaoDeducaoPP(false);
      // False here as well, so a false value does not by itself mean that the item has private
      // pension.
      SemPrevidenciaPrivada = false;
    }
    // Filled whether or not their columns show.
    g.Preenche(DPrevOf, [&r](int m) { return r.PrevidenciaOficial(m).Valor(); });
    g.Preenche(DPpFapi, [&r](int m) { return r.PrevidenciaPrivada(m).Valor(); });
    g.Preenche(DDep, [&r](int m) { return r.Dependentes(m).Valor(); });
    g.Preenche(DPenAli, [&r](int m) { return r.PensaoAlimenticia(m).Valor(); });
  } else {
    // The code admits deductions: before 2007 by its one flag; from 2007,
    // when that flag is never set, by any of the four.
    const bool admite = codigo.PermiteDeducao() || codigo.DeducaoPrevidenciaOficial() ||
                        codigo.DeducaoPrevidenciaPrivada() || codigo.DeducaoDependentes() || codigo.DeducaoPensao();
    if (admite && item.Beneficiario().TipoNi() != TiposNi::Cnpj) {
      HabilitacaoDeducao(true);
      const bool regras2007 = item.Regras2007() != 0;
      g.Preenche(SDed, [&r, regras2007](int m) { return DeducoesMes(r, regras2007, m); });
    } else {
      // The column may still hold an earlier item's amounts; hiding it keeps them off the page.
      HabilitacaoDeducao(false);
    }
  }
  // Without compensation the columns are neither filled nor shown, and in the plain layout the
  // other three spread out.
  const bool semCompensacao = comp.SemValores();
  HabilitacaoCompensacao(!semCompensacao);
  if (!semCompensacao) {
    g.Preenche(Coluna(DCAAtual, SCAAtual), [&comp](int m) { return comp.CompensadoAnoAtual(m).Valor(); });
    g.Preenche(Coluna(DCAAnt, SCAAnt), [&comp](int m) { return comp.CompensadoAnosAnteriores(m).Valor(); });
  }
}

// Fills each column of the block whether it shows or not, as DispoeSubJudice decides that later.
// The plain text-fed form relies on this: it shows the deductions even when the item's own grid
// hides them.
void TFoDeclaracaoCompleta::SetaValoresSubJudice(const TVeskItem& item) {
  Habilitacao13SJ(DecimoTerceiro(item));
  const TSubJudice& s = item.SubJudice();
  Grade& g = *gradeSJ_;
  if (dividido_) {
    g.Preenche(DSJRend, [&s](int m) { return s.Rendimento(m).Valor(); });
    g.Preenche(DSJPrevOf, [&s](int m) { return s.PrevidenciaOficial(m).Valor(); });
    g.Preenche(DSJPpFapi, [&s](int m) { return s.PrevidenciaPrivada(m).Valor(); });
    g.Preenche(DSJDep, [&s](int m) { return s.Dependentes(m).Valor(); });
    g.Preenche(DSJPenAli, [&s](int m) { return s.PensaoAlimenticia(m).Valor(); });
    g.Preenche(DSJImp, [&s](int m) { return s.ImpostoRetido(m).Valor(); });
    g.Preenche(DSJDepJud, [&s](int m) { return s.DepositoJudicial(m).Valor(); });
  } else {
    const bool regras2007 = item.Regras2007() != 0;
    g.Preenche(SJRend, [&s](int m) { return s.Rendimento(m).Valor(); });
    // The suspended amounts derive from TRendimentosTributaveis, so the same rule as in the main
    // grid picks the sum of four series or the single one.
    g.Preenche(SJDed, [&s, regras2007](int m) { return DeducoesMes(s, regras2007, m); });
    g.Preenche(SJImp, [&s](int m) { return s.ImpostoRetido(m).Valor(); });
    g.Preenche(SJDep, [&s](int m) { return s.DepositoJudicial(m).Valor(); });
  }
}

// ---------------------------------------------------------------- annex box

void TFoDeclaracaoCompleta::AbreFonte(TTextosFonte textos) {
  fonte_ = std::move(textos);
  fundo_ = true;
}

// Just the switch changes: fonte_ keeps its texts until the next AbreFonte, and a page whose
// header has printed keeps its box.
void TFoDeclaracaoCompleta::FechaFonte() { fundo_ = false; }

// ---------------------------------------------------------------- walk

void TFoDeclaracaoCompleta::IniciaGeracao(bool primeira) {
  // The title band prints only at the very beginning of the report.
  titulo_->setEnabled(primeira);
  InicioGeracao(true);
}

// Answers the report's request for the next record: true when there is something to print, false
// to end the run.
bool TFoDeclaracaoCompleta::PrecisaDados() {
  // Tested before Proximo, so the end of a slice uses up no record.
  if (FimDaFatia()) return false;
  bool mais = false;
  // After a failed sum Proximo is not called again, and no empty page is offered either.
  if (!totalizacaoFalhou_) {
    try {
      mais = Proximo();
    } catch (const TErroTotalizacao& e) {
      FalhaTotalizacao(e);
      mais = false;
    }
  }
  if (!mais && !algumRegistro_ && !totalizacaoFalhou_ && ImprimeVazio()) {
    // No record at all: the first page still prints, with its header and
    // the title band.
    ImprimeDetalhe = false;
    mais = true;
  }
  // Set even if no record came, since it marks the first request as handled; the empty page can
  // thus be offered once and the following request ends the report.
  algumRegistro_ = true;
  Progresso(mais);
  return mais;
}

void TFoDeclaracaoCompleta::FalhaTotalizacao(const std::exception& e) {
  // Raised before the message opens, so a request arriving in the meantime would already find the
  // walk ended.
  totalizacaoFalhou_ = true;
  // The text comes from a literal in the sources with accented letters, hence fromUtf8 and not Q,
  // which expects Windows-1252.
  platform::showMessage(QString::fromUtf8(e.what()), platform::DialogType::Error);
}

} // namespace vesk
