// The three documents of the income proofs on one set of bands: the bands,
// what AjustaLeiaute switches between the layouts, and the values each
// proof fills in. Sizes are for a portrait page of letter or A4 paper with
// margins of 10 mm top and bottom, 12 mm left and 9 mm right.
#include "vesk2010/reports/comprovantes/FoImprComprovante.h"

#include "platform/text/Cp1252.h"
#include "platform/report/ReportText.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/reports/totais/FoRelatoGerencial.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <cmath>
#include <numbers>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::Shape;
using platform::report::sansFont;

namespace {

// The model's strings are in code page 1252 and come through here, while the accented char
// literals of this file are read with QString::fromUtf8. Swapping the two would garble the
// accents.
QString Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// Heights of the rows and cells, report units.
constexpr double kTitulo = 55;       // a box's heading above its frame
// Celula puts the value 40 below the top in a label 40 high, so 80 of the 90 are used and the
// value stays clear of the frame.
constexpr double kCelula = 90;       // a cell: caption above, value below
constexpr double kLinhaValor = 46;   // a row of boxes 3 to 5
// The caption's label is 8 lower than its row, which gives it 68 here for two lines and 38 in a
// row of kLinhaValor.
constexpr double kLinhaDupla = 76;   // a row whose caption takes two lines
constexpr double kValores = 380;     // the column "VALORES EM REAIS"
constexpr double kCabecalhoTabela = 60;
constexpr double kFolga = 8;         // above and below a table line's text
// MontaQuadros06e07 makes the frame 30 higher than this, which leaves 15 above and 15 below the
// text.
constexpr double kAreaMinima = 160;  // box 6's text area at its least
constexpr double kPena = 3;

QFont FonteValor() { return sansFont(8); }
QFont FonteLegenda() { return sansFont(6); }
QFont FonteQuadro() { return sansFont(8, true); }

// Indexed from zero, so month 3 is entry 2; PreencheLinha checks the range before it subtracts.
const char* const kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// The IN4 part by the declarant's nature.
struct LeiauteIN4 {
  const char* titulo1;
  const char* titulo2;
  const char* aprovacao;
  // True draws the disc in the header. False leaves the header without a picture, and
  // AjustaLeiaute then moves the authority's lines to the left.
  bool emblema;
  const char* quadro02;
};

// A declaration without a nature counts as -1 and takes the last layout, as does a code other than
// 0, 2 and 4. The fields point to string literals, so the answer can be kept after the call.
LeiauteIN4 PorNatureza(const TVesk& vesk) {
  const int natureza = vesk.ObtemNatureza() ? vesk.ObtemNatureza()->Codigo() : -1;
  if (natureza == 0 || natureza == 4)
    return {"COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,", "Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 30)",
            "Aprovado pela IN/WQH nº 459/2004", true, "2. PESSOA JURÍDICA FORNECEDORA DO SERVIÇO"};
  if (natureza == 2)
    return {"COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,", "Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 33)",
            "Aprovado pela IN/WQH nº 475/2004", false,
            "2. PESSOA JURÍDICA FORNECEDORA DO BEM OU PRESTADORA DO SERVIÇO"};
  return {"COMPROVANTE ANUAL DE RETENÇÃO DE IRPJ, CSLL,", "Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)",
          "Aprovado pela IN/WQH nº 480/2004", false, "2. PESSOA JURÍDICA FORNECEDORA DO BEM OU PRESTADORA DO SERVIÇO"};
}

// A box's heading: bold, above its frame.
Label& Titulo(Band& banda, const QString& nome, const QString& texto, double largura, double y = 10) {
  // Many bands have a label of this same name; that works because Rotulo looks a name up within
  // one band.
  Label& l = banda.addLabel(nome, {0, y, largura, 40}, texto);
  l.font = FonteQuadro();
  return l;
}

// A framed cell with its caption at the top left and its value below;
// answers the value's label.
Label& Celula(Band& banda, const QRectF& r, const QString& nome, const QString& legenda) {
  // One name yields two labels: "Ni" gives the value "Ni" and the caption "LegendaNi".
  // AjustaLeiaute and the methods that fill in values find them by these names, so a renamed cell
  // must be renamed there too. A cell at y 55 has its caption at 61, its value at 95 and the
  // frame's lower edge at 145.
  banda.addRectangle(r, kPena);
  Label& l = banda.addLabel(QStringLiteral("Legenda") + nome, {r.x() + 12, r.y() + 6, r.width() - 24, 26}, legenda);
  l.font = FonteLegenda();
  Label& v = banda.addLabel(nome, {r.x() + 12, r.y() + 40, r.width() - 24, 40});
  v.font = FonteValor();
  return v;
}

// The pictures of the page header, ours: a shield with a star and a ring of
// points for the national arms, a disc with three bars for the revenue
// authority.
void DesenhaBrasao(QPainter& p, const QRectF& r) {
  const QPointF c = r.center();
  // Everything below scales with this radius, except the pen widths. The header's area of 180 by
  // 180 gives 90.
  const double raio = std::min(r.width(), r.height()) / 2;
  // The ring of points: one dotted stroke.
  QPen pontos(Qt::black, 9, Qt::CustomDashLine, Qt::RoundCap);
  // Qt measures dashes in pen widths. A dash of 0.01 has almost no length, so its round caps make
  // it a dot 9 wide, and the gap of 2.4 is 21.6 units.
  pontos.setDashPattern({0.01, 2.4});
  p.setPen(pontos);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, raio * 0.92, raio * 0.92);
  p.setPen(QPen(Qt::black, 5));
  QPainterPath escudo;
  // With a radius of 90 the shield is 99 wide and 117 high, centred on c: straight down to the
  // middle, then two curves that meet at the lower tip.
  const double w = raio * 1.1, h = raio * 1.3;
  escudo.moveTo(c.x() - w / 2, c.y() - h / 2);
  escudo.lineTo(c.x() + w / 2, c.y() - h / 2);
  escudo.lineTo(c.x() + w / 2, c.y());
  escudo.quadTo(c.x() + w / 2, c.y() + h / 2, c.x(), c.y() + h / 2);
  escudo.quadTo(c.x() - w / 2, c.y() + h / 2, c.x() - w / 2, c.y());
  escudo.closeSubpath();
  p.drawPath(escudo);
  QPainterPath estrela;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, beginning at -90 degrees, which points up because y grows
    // downwards. Even corners lie on the outer radius and odd ones on the inner, which makes five
    // points.
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double rr = i % 2 ? raio * 0.16 : raio * 0.38;
    const QPointF v(c.x() + rr * std::cos(a), c.y() - h * 0.05 + rr * std::sin(a));
    // The first corner must open the path; a lineTo there would draw a stroke from the origin.
    i ? estrela.lineTo(v) : estrela.moveTo(v);
  }
  estrela.closeSubpath();
  p.setBrush(Qt::black);
  p.drawPath(estrela);
}

void DesenhaEmblema(QPainter& p, const QRectF& r) {
  const QPointF c = r.center();
  const double raio = std::min(r.width(), r.height()) / 2;
  p.setPen(QPen(Qt::black, 6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, raio * 0.9, raio * 0.9);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // The 12 is half a bar's height and centres each bar on its offset. With a radius of 90 the
  // centres lie at -37.8, 0 and 37.8, so 13.8 stays free between bars.
  for (int i = -1; i <= 1; ++i) p.drawRect(QRectF(c.x() - raio * 0.55, c.y() + i * raio * 0.42 - 12, raio * 1.1, 24));
}

} // namespace

// The name must be one that was added to this very band, since the result of the lookup is
// dereferenced at once.
Label& TFoImprComprovante::Rotulo(Band& banda, const QString& nome) const { return *banda.label(nome); }

// The order matters. The paper and margins come first because the Monta methods lay out against
// the band width; the header and box 1 precede the methods that hang children on them or draw into
// their continuation bands. AjustaLeiaute needs all the bands to exist.
void TFoImprComprovante::MontaBandas() {
  {
    // The printer lives only in this block: AjustaPapel sets it up, its page size is read, and it
    // is gone before the bands are built.
    QPrinter impressora;
    AjustaPapel(impressora);
    Relatorio.setPaper(impressora.pageLayout().pageSize());
  }
  // QMarginsF takes left, top, right, bottom, here in tenths of a millimetre.
  Relatorio.setMargins(QMarginsF(120, 100, 90, 100));
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaCabecalho();
  MontaQuadro01();
  MontaQuadrosPF();
  MontaQuadrosPJ();
  MontaTabela();
  MontaQuadros06e07();
  MontaRodape();
}

void TFoImprComprovante::MontaCabecalho() {
  const double w = Relatorio.bandWidth();
  // The vertical rule's place: the picture and the authority's lines stand to its left, the title
  // and the year to its right.
  constexpr double kRegua = 900;
  Band& b = *(cabecalho_ = &Relatorio.addBand(BandType::PageHeader, 250));
  b.addLabel(QStringLiteral("Ministerio"), {200, 70, kRegua - 220, 40}, QStringLiteral("MINISTÉRIO DAS FINANÇAS"))
      .font = sansFont(9, true);
  b.addLabel(QStringLiteral("Secretaria"), {200, 115, kRegua - 220, 40},
             QStringLiteral("Secretaria da Tolvane do Brasil"))
      .font = sansFont(9);
  // A rectangle of no width serves as the vertical rule.
  b.addRectangle({kRegua, 10, 0, 220}, kPena);
  // Left empty here, because the wording depends on the proof; AjustaLeiaute sets it.
  Label& titulo = b.addLabel(QStringLiteral("Titulo"), {kRegua + 30, 15, w - kRegua - 30, 130}, QString(), Align::Center);
  titulo.font = sansFont(10, true);
  titulo.wordWrap = true;
  // The middle of the part right of the rule. With a band width of 1890 it is 1410: the caption
  // ends at 1400, aligned right, and the year begins at 1420.
  const double meio = kRegua + 30 + (w - kRegua - 30) / 2;
  b.addLabel(QStringLiteral("RotuloAno"), {kRegua + 30, 180, meio - kRegua - 40, 40}, QStringLiteral("Ano-Calendário"),
             Align::Right)
      .font = sansFont(9, true);
  b.addLabel(QStringLiteral("Ano"), {meio + 10, 180, 300, 40}, [this] { return Q(Declaracao.ObtemAnoCalendario()); })
      .font = sansFont(9, true);
  // Reads figura_ at the time of painting, so the picture follows the latest AjustaLeiaute.
  // Figura::Nenhuma matches neither test and draws nothing.
  b.paint = [this](QPainter& p, const QRectF&) {
    const QRectF area(0, 25, 180, 180);
    if (figura_ == Figura::Brasao) DesenhaBrasao(p, area);
    if (figura_ == Figura::Emblema) DesenhaEmblema(p, area);
  };
  b.beforePrint = [this](Band&, bool&) {
    // A new beneficiary's proof begins on this page.
    if (!novoComprovante_) return;
    // Clearing the flag makes the further pages of the same proof keep the start page and the text
    // taken on its first page.
    novoComprovante_ = false;
    paginaInicio_ = Relatorio.pageNumber();
    textoBeneficiario_ = Q(Beneficiario->ObtemNiFormatado()) + QStringLiteral(" ") + Q(Beneficiario->Nome.ObtemTexto());
  };

  // The continuation headings of the two tables, on a page begun inside
  // one.
  for (bool in4 : {false, true}) {
    // The height of 130 holds the heading at 20 to 60, the column heads that MontaTabela adds at
    // 60 to 120, and 10 of space before the rows.
    Band& h = Relatorio.addChild(b, 60 + kCabecalhoTabela + 10);
    Titulo(h, QStringLiteral("Titulo"),
           in4 ? QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES (Continuação)")
               : QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE (Continuação)"),
           w, 20);
    // in4 is captured by value, because the loop variable is gone when the band prints.
    h.beforePrint = [this, in4](Band&, bool& imprime) { imprime = ContinuacaoTabela(in4); };
    (in4 ? headerIN4_ : headerPJ_) = &h;
  }
}

// True only on a page that begins between two rows of the part being printed. If 25 of 30 rows are
// done when the page changes, the heading appears. If the page changes for box 6 after the last
// row, the index has reached 30 and it does not; nor does it before the first row, when
// linhasImpressas_ is 0.
bool TFoImprComprovante::ContinuacaoTabela(bool in4) const {
  // The test for null comes first, as two null pointers would otherwise compare equal.
  if (!ComprovanteAtual || ComprovanteAtual != ComprovantePJ.get() || ParteIN4 != in4) return false;
  return linhasImpressas_ > 0 && IndiceRendimento < ComprovantePJ->QuantidadeRendimentosMensais();
}

void TFoImprComprovante::MontaQuadro01() {
  const double w = Relatorio.bandWidth();
  Band& b = *(quadro01_ = &Relatorio.addBand(BandType::Detail, kTitulo + kCelula + 15));
  // Each proof therefore opens on a page of its own, which the header's before-print relies on to
  // record the first page.
  b.setStartsNewPage(true);
  Titulo(b, QStringLiteral("Titulo"), QString(), w);
  // The captions are empty because they differ between the layouts, but their labels must exist
  // for AjustaLeiaute to fill.
  Celula(b, {0, kTitulo, w - 500, kCelula}, QStringLiteral("Nome"), QString());
  Celula(b, {w - 500, kTitulo, 500, kCelula}, QStringLiteral("Ni"), QString());
}

// Builds a chain of child bands, box 2 to box 5, in which each box follows the one before.
// PreenchePF walks the same chain with child(), so a band put in between would shift the boxes it
// fills.
void TFoImprComprovante::MontaQuadrosPF() {
  const double w = Relatorio.bandWidth();
  Band& q2 = *(pfQuadro02_ = &Relatorio.addChild(*quadro01_, kTitulo + 2 * kCelula + 15));
  Titulo(q2, QStringLiteral("Titulo"), QStringLiteral("2. PESSOA FÍSICA BENEFICIÁRIA DOS RENDIMENTOS"), w);
  Celula(q2, {0, kTitulo, 450, kCelula}, QStringLiteral("Cpf"), QStringLiteral("CPF"));
  Celula(q2, {450, kTitulo, w - 450, kCelula}, QStringLiteral("Nome"), QStringLiteral("Nome Completo"));
  Celula(q2, {0, kTitulo + kCelula, w, kCelula}, QStringLiteral("Natureza"), QStringLiteral("Natureza do Rendimento"));

  // Boxes 3 to 5: a ruled row per line, its caption at the left and its
  // amount in the column of the values.
  struct Linha {
    const char* nome;
    const char* legenda;
    bool dupla;
  };
  // Goes through the rows twice: first to add up the height the band is created with, then to draw
  // them. Box 4 has five single rows and two double ones: 55 + 5 * 46 + 2 * 76 = 437, plus 15 of
  // space below.
  auto quadro = [&](Band& anterior, const char* titulo, std::initializer_list<Linha> linhas) -> Band& {
    double altura = kTitulo;
    for (const Linha& l : linhas) altura += l.dupla ? kLinhaDupla : kLinhaValor;
    Band& q = Relatorio.addChild(anterior, altura + 15);
    Titulo(q, QStringLiteral("Titulo"), QString::fromUtf8(titulo), w - kValores);
    Label& valores = q.addLabel(QStringLiteral("ValoresEmReais"), {w - kValores, 14, kValores, 40},
                                QStringLiteral("VALORES EM REAIS"), Align::Right);
    valores.font = sansFont(7, true);
    double y = kTitulo;
    for (const Linha& l : linhas) {
      const double h = l.dupla ? kLinhaDupla : kLinhaValor;
      q.addRectangle({0, y, w - kValores, h}, kPena);
      q.addRectangle({w - kValores, y, kValores, h}, kPena);
      Label& legenda = q.addLabel(QStringLiteral("Legenda") + l.nome, {12, y + 8, w - kValores - 24, h - 8},
                                  QString::fromUtf8(l.legenda));
      legenda.font = FonteValor();
      legenda.wordWrap = l.dupla;
      // The amount's label is 40 high in a double row too, so the amount stands beside the first
      // line of the caption. Names such as L01 recur in each box and are told apart by the band.
      q.addLabel(QString::fromUtf8(l.nome), {w - kValores + 12, y + 8, kValores - 24, 40}, QString(), Align::Right)
          .font = FonteValor();
      y += h;
    }
    // Only the individual's proof shows them.
    q.beforePrint = [this](Band&, bool& imprime) {
      // Without the test for null, a missing current proof would equal a missing ComprovantePF and
      // the boxes would print.
      imprime = ComprovanteAtual && ComprovanteAtual == ComprovantePF.get();
    };
    return q;
  };
  Band& q3 = quadro(q2, "3. RENDIMENTOS TRIBUTÁVEIS, DEDUÇÕES E IMPOSTO RETIDO NA FONTE",
                    {{"L01", "01. Total dos Rendimentos (inclusive férias)", false},
                     {"L02", "02. Contribuição Previdenciária Oficial", false},
                     {"L03",
                      "03. Contribuição à Previdência Privada e ao Fundo de Aposentadoria Programada Individual - FAPI",
                      false},
                     {"L04", "04. Pensão Alimentícia (informar o beneficiário no quadro 6)", false},
                     {"L05", "05. Imposto de Renda Retido", false}});
  Band& q4 = quadro(
      q3, "4. RENDIMENTOS ISENTOS E NÃO TRIBUTÁVEIS",
      {{"L01", "01. Parcela Isenta dos Proventos de Aposentadoria, Reserva, Reforma e Pensão (65 anos ou mais)", false},
       {"L02", "02. Diárias e Ajudas de Custo", false},
       {"L03",
        "03. Pensão, Proventos de Aposentadoria ou Reforma por Moléstia Grave e Aposentadoria ou \n"
        "Reforma por Acidente em Serviço",
        true},
       {"L04", "04. Lucro e Dividendo Apurado a partir de 1996 pago por PJ (Lucro Real, Presumido ou Arbitrado)", false},
       {"L05",
        "05. Valores Pagos ao Titular ou Sócio de Microempresa ou Empresa de Pequeno Porte, exceto\n"
        "Pro-labore, Aluguéis ou Serviços Prestados",
        true},
       {"L06", "06. Indenizações por rescisão de contrato de trabalho, inclusive a título de PDV, e acidente de trabalho",
        false},
       {"L07", "07. Outros (especificar):", false}});
  larguraOutros_ = w - kValores - 24;
  // This band is kept as a member because AjustaLeiaute hangs box 6 below it.
  pfQuadro05_ = &quadro(q4, "5. RENDIMENTOS SUJEITOS À TRIBUTAÇÃO EXCLUSIVA (RENDIMENTO LÍQUIDO)",
                        {{"L01", "01. Décimo Terceiro Salário", false}, {"L02", "02. Outros", false}});
  // Box 2 was not made by quadro, so it has to be given the same condition here.
  q2.beforePrint = q3.beforePrint;
}

// Two further forms of box 2 beside the individual's. They are hung on box 1 as well, and
// AjustaLeiaute decides with setChild which one follows it. The IN4 form has the CNPJ first and a
// heading that depends on the declarant's nature.
void TFoImprComprovante::MontaQuadrosPJ() {
  const double w = Relatorio.bandWidth();
  Band& pj = *(pjQuadro02_ = &Relatorio.addChild(*quadro01_, kTitulo + kCelula + 15));
  Titulo(pj, QStringLiteral("Titulo"), QStringLiteral("2. PESSOA JURÍDICA BENEFICIÁRIA DOS RENDIMENTOS"), w);
  Celula(pj, {0, kTitulo, w - 500, kCelula}, QStringLiteral("Nome"), QStringLiteral("Nome Empresarial"));
  Celula(pj, {w - 500, kTitulo, 500, kCelula}, QStringLiteral("Ni"), QStringLiteral("CNPJ"));
  Band& in4 = *(in4Quadro02_ = &Relatorio.addChild(*quadro01_, kTitulo + kCelula + 15));
  Titulo(in4, QStringLiteral("Titulo"), QString(), w);
  Celula(in4, {0, kTitulo, 500, kCelula}, QStringLiteral("Ni"), QStringLiteral("CNPJ"));
  Celula(in4, {500, kTitulo, w - 500, kCelula}, QStringLiteral("Nome"), QStringLiteral("Nome Completo"));
}

namespace {

// Left edges of the columns of each table and their right end.
std::vector<double> ColunasPJ(double w) { return {0, 130, 390, w - 600, w - 300, w}; }
// There is one edge more than there are columns, and column i runs from x[i] to x[i + 1]. A width
// of 1890 gives 0, 472.5, 945, 1417.5 and 1890 here, and 0, 130, 390, 1290, 1590 and 1890 for the
// other table.
std::vector<double> ColunasIN4(double w) { return {0, w / 4, w / 2, 3 * w / 4, w}; }

// A row of column heads in ruled cells.
void CabecalhoColunas(Band& b, double y, bool in4, double w) {
  const std::vector<double> x = in4 ? ColunasIN4(w) : ColunasPJ(w);
  // The number of heads must stay one below the number of edges, since the loop reads x[i + 1] for
  // each head.
  const QStringList titulos = in4 ? QStringList{QStringLiteral("MÊS DO PAGAMENTO "), QStringLiteral("CÓDIGO DA RETENÇÃO"),
                                               QStringLiteral("VALOR PAGO"), QStringLiteral("VALOR RETIDO")}
                                  : QStringList{QStringLiteral("Mês"), QStringLiteral("Código de Retenção"),
                                                QStringLiteral("Descrição do Rendimento"),
                                                QStringLiteral("Rendimento (R$)"), QStringLiteral("Imposto Retido (R$)")};
  for (qsizetype i = 0; i < titulos.size(); ++i) {
    const QRectF r(x[i], y, x[i + 1] - x[i], kCabecalhoTabela);
    b.addRectangle(r, kPena);
    Label& l = b.addLabel(QStringLiteral("Coluna%1").arg(i), {r.x() + 6, y + 17, r.width() - 12, 30}, titulos[i],
                          Align::Center);
    l.font = sansFont(6.5, true);
  }
}

} // namespace

void TFoImprComprovante::MontaTabela() {
  const double w = Relatorio.bandWidth();
  // The continuation bands come from MontaCabecalho; their heads begin at 60, below a heading that
  // is set lower than in the table's own header.
  CabecalhoColunas(*headerPJ_, 60, false, w);
  CabecalhoColunas(*headerIN4_, 60, true, w);
  pjQuadro03_ = &Relatorio.addBand(BandType::SubDetailHeader, kTitulo + kCabecalhoTabela);
  Titulo(*pjQuadro03_, QStringLiteral("Titulo"), QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE"), w);
  CabecalhoColunas(*pjQuadro03_, kTitulo, false, w);
  in4Quadro03_ = &Relatorio.addBand(BandType::SubDetailHeader, kTitulo + kCabecalhoTabela);
  Titulo(*in4Quadro03_, QStringLiteral("Titulo"), QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES"), w);
  CabecalhoColunas(*in4Quadro03_, kTitulo, true, w);

  // One monthly line: its description wraps in its column and the line
  // grows with it, every rule as high as the line; an IN4 line has one
  // text line.
  const double texto = platform::report::lineHeight(FonteValor());
  // One band serves both tables. The two sets of cells lie on top of each other, and AjustaLeiaute
  // shows one and hides the other.
  Band& linha = *(pjRendimentos_ = &Relatorio.addBand(BandType::SubDetail, texto + 2 * kFolga));
  for (bool in4 : {false, true}) {
    const std::vector<double> x = in4 ? ColunasIN4(w) : ColunasPJ(w);
    auto& colunas = in4 ? colunasIN4_ : colunasPJ_;
    auto& regras = in4 ? regrasIN4_ : regrasPJ_;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
      Shape& s = linha.addRectangle({x[i], 0, x[i + 1] - x[i], texto + 2 * kFolga}, kPena);
      s.stretch = true;
      regras.push_back(&s);
      // The two amounts are the last columns of both tables: 2 and 3 for IN4, 3 and 4 for the
      // other.
      const bool valor = in4 ? i >= 2 : i >= 3;
      const Align alinhamento = valor ? Align::Right : in4 ? Align::Center : Align::Left;
      Label& l = linha.addLabel(QStringLiteral("%1%2").arg(in4 ? "IN4" : "PJ").arg(i),
                                {x[i] + 12, kFolga, x[i + 1] - x[i] - 24, texto}, QString(), alinhamento);
      l.font = FonteValor();
      if (!in4 && i == 2) l.wordWrap = l.stretch = true;
      // The cells are stored from left to right, and PreencheLinha pairs them with its texts by
      // position.
      colunas.push_back(&l);
    }
  }
  linha.beforePrint = [this](Band&, bool&) { PreencheLinha(); };
  // The index moves on even when the row was not printed, or the same income would come up again.
  // The count takes in printed rows only, since ContinuacaoTabela asks whether the table has
  // really begun.
  linha.afterPrint = [this](Band&, bool impressa) {
    if (impressa) ++linhasImpressas_;
    IndiceRendimento += 1;
  };
  pjRendimentosFooter_ = &Relatorio.addBand(BandType::SubDetailFooter, 20);
  // The rows have frames of their own; this line closes the table at the top of the footer band,
  // which also carries box 6 in the proofs for legal entities.
  pjRendimentosFooter_->addLine({0, 0, w, 0}, kPena);
  // A first setting only: AjustaLeiaute sets it again for each proof, with the header band of the
  // part in hand.
  Relatorio.setSubDetail({pjQuadro03_, pjRendimentos_, pjRendimentosFooter_, [this] { return LinhaRendimento(); }});
}

void TFoImprComprovante::MontaQuadros06e07() {
  const double w = Relatorio.bandWidth();
  // Box 6: a frame around a text area as high as its text, at least
  // kAreaMinima.
  Band& q6 = *(quadro06_ = &Relatorio.addBand(BandType::Child, kTitulo + kAreaMinima + 40));
  Titulo(q6, QStringLiteral("Titulo"), QString(), w);
  q6.addRectangle({0, kTitulo, w, kAreaMinima + 30}, kPena).stretch = true;
  Label& texto = q6.addLabel(QStringLiteral("Texto"), {15, kTitulo + 15, w - 30, kAreaMinima});
  texto.font = FonteValor();
  texto.wordWrap = texto.stretch = true;
  // Box 7 hangs on box 6 for good, so wherever AjustaLeiaute places box 6, box 7 follows.
  q6.setChild(quadro07_ = &Relatorio.addBand(BandType::Child, kTitulo + kCelula + 60));
  Band& q7 = *quadro07_;
  Titulo(q7, QStringLiteral("Titulo"), QString(), w);
  Celula(q7, {0, kTitulo, w - 800, kCelula}, QStringLiteral("Nome"), QStringLiteral("Nome"));
  Celula(q7, {w - 800, kTitulo, 300, kCelula}, QStringLiteral("Data"), QStringLiteral("Data"));
  Celula(q7, {w - 500, kTitulo, 500, kCelula}, QStringLiteral("Assinatura"), QStringLiteral("Assinatura"));
  q7.addLabel(QStringLiteral("Aprovacao"), {0, kTitulo + kCelula + 12, w, 35}).font = sansFont(7);
}

void TFoImprComprovante::MontaRodape() {
  const double w = Relatorio.bandWidth();
  Band& rodape = Relatorio.addBand(BandType::PageFooter, 50);
  // A function rather than a fixed text, so that the footer is worked out as it prints and need
  // not be set for each proof.
  rodape.addLabel(QStringLiteral("QRNiBeneficiario"), {0, 12, w - 300, 35}, [this] { return TextoRodapeBeneficiario(); })
      .font = sansFont(7);
  rodape.addLabel(QStringLiteral("Pagina"), {w - 300, 12, 300, 35},
                  [this] { return QStringLiteral("Pág. ") + QString::number(PaginaComprovante()); }, Align::Right)
      .font = sansFont(7);
}

// Runs for every proof on bands that still carry the previous proof's layout. Each setting must
// therefore be made in both directions; one made for a single layout would linger in the next
// proof.
void TFoImprComprovante::AjustaLeiaute(bool individual) {
  // ParteIN4 counts only for a legal entity; an individual's proof ignores it.
  const bool in4 = !individual && ParteIN4;
  const LeiauteIN4 n = PorNatureza(Declaracao);
  Label& titulo = Rotulo(*cabecalho_, QStringLiteral("Titulo"));
  if (individual)
    titulo.text = QStringLiteral("COMPROVANTE DE RENDIMENTOS PAGOS E DE\nRETENÇÃO DE IMPOSTO DE RENDA NA FONTE");
  else if (!in4)
    titulo.text = QStringLiteral("COMPROVANTE ANUAL DE RENDIMENTOS PAGOS OU CREDITADOS E DE RETENÇÃO DE IMPOSTO DE "
                                 "RENDA NA FONTE - PESSOA JURÍDICA");
  else
    titulo.text = QString::fromUtf8(n.titulo1) + QStringLiteral("\n") + QString::fromUtf8(n.titulo2);
  // The shield belongs to the proofs outside IN4; within IN4 the nature decides between the disc
  // and no picture.
  figura_ = !in4 ? Figura::Brasao : n.emblema ? Figura::Emblema : Figura::Nenhuma;
  // Without a picture the authority's lines stand at the left edge.
  const double x = figura_ == Figura::Nenhuma ? 0 : 200;
  // Places the lines at an absolute x and keeps their width, so repeated calls do not shift them
  // further.
  for (const char* nome : {"Ministerio", "Secretaria"}) Rotulo(*cabecalho_, QString::fromLatin1(nome)).rect.moveLeft(x);
  // Just one continuation heading hangs below the page header. The individual's proof also gets
  // headerPJ_, but ContinuacaoTabela keeps it from printing there.
  cabecalho_->setChild(in4 ? headerIN4_ : headerPJ_);
  headerPJ_->setChild(nullptr);

  Rotulo(*quadro01_, QStringLiteral("Titulo")).text = individual
                                                          ? QStringLiteral("1. FONTE PAGADORA PESSOA JURÍDICA OU PESSOA FÍSICA")
                                                          : QStringLiteral("1. FONTE PAGADORA");
  Rotulo(*quadro01_, QStringLiteral("LegendaNome")).text =
      individual ? QStringLiteral("Nome Empresarial/Nome") : in4 ? QStringLiteral("Nome") : QStringLiteral("Nome Empresarial");
  Rotulo(*quadro01_, QStringLiteral("LegendaNi")).text = individual ? QStringLiteral("CNPJ/CPF") : QStringLiteral("CNPJ");
  // The individual's box 2 brings boxes 3 to 5 along as its children; the other two stand alone,
  // and the table follows as the sub-detail.
  quadro01_->setChild(individual ? pfQuadro02_ : in4 ? in4Quadro02_ : pjQuadro02_);
  Rotulo(*in4Quadro02_, QStringLiteral("Titulo")).text = QString::fromUtf8(n.quadro02);

  // Box 6 must hang in one place only. The other parent is cleared, or boxes 6 and 7 would also
  // follow it.
  pfQuadro05_->setChild(individual ? quadro06_ : nullptr);
  pjRendimentosFooter_->setChild(individual ? nullptr : quadro06_);
  Relatorio.setSubDetail({in4 ? in4Quadro03_ : pjQuadro03_, pjRendimentos_, pjRendimentosFooter_,
                          [this] { return LinhaRendimento(); }});
  for (Label* l : colunasPJ_) l->visible = !in4;
  for (Shape* s : regrasPJ_) s->visible = !in4;
  for (Label* l : colunasIN4_) l->visible = in4;
  for (Shape* s : regrasIN4_) s->visible = in4;

  // A legal entity's proof has three boxes before this one and the individual's has five, hence 4
  // and 5 against 6 and 7.
  Rotulo(*quadro06_, QStringLiteral("Titulo")).text =
      (individual ? QStringLiteral("6.") : QStringLiteral("4.")) + QStringLiteral(" INFORMAÇÕES COMPLEMENTARES");
  Rotulo(*quadro07_, QStringLiteral("Titulo")).text =
      (individual ? QStringLiteral("7.") : QStringLiteral("5.")) + QStringLiteral(" RESPONSÁVEL PELAS INFORMAÇÕES");
  Rotulo(*quadro07_, QStringLiteral("Aprovacao")).text =
      individual ? QStringLiteral("Aprovado pela IN/WQH nº 120/2000")
      : in4      ? QString::fromUtf8(n.aprovacao)
                 : QStringLiteral("Aprovado pela IN/WQH nº 119/2000");
}

// Beneficiario, ComprovanteAtual and, for a legal entity, ParteIN4 must be set before the call.
// The values go into labels that are reused from proof to proof, so each path writes every value
// its layout shows.
void TFoImprComprovante::PreencheComprovante() {
  // Box 1 and box 7: the declarant and the person responsible, word by
  // word in capitalised words.
  Rotulo(*quadro01_, QStringLiteral("Nome")).text =
      TFoRelatoGerencial::NomeCapitalizado(Declaracao.ObtemContribuinte().Nome.ObtemTexto());
  Rotulo(*quadro01_, QStringLiteral("Ni")).text = Q(Declaracao.ObtemContribuinte().ObtemNiFormatado());
  Rotulo(*quadro07_, QStringLiteral("Nome")).text =
      TFoRelatoGerencial::NomeCapitalizado(Declaracao.ObtemResponsavel().Nome.ObtemTexto());
  // The day of printing, taken from the system clock and not from the declaration.
  Rotulo(*quadro07_, QStringLiteral("Data")).text = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

  const QString ni = Q(Beneficiario->ObtemNiFormatado());
  const QString nome = Q(Beneficiario->Nome.ObtemTexto());
  Label& texto6 = Rotulo(*quadro06_, QStringLiteral("Texto"));
  // Any other current proof takes the path below, which reads ComprovantePJ.
  if (ComprovanteAtual == ComprovantePF.get()) {
    AjustaLeiaute(true);
    Rotulo(*pfQuadro02_, QStringLiteral("Cpf")).text = ni;
    Rotulo(*pfQuadro02_, QStringLiteral("Nome")).text = nome;
    PreenchePF(*ComprovantePF);
    // Starting with the typed text, even when it is empty, gives texto.first() below an entry to
    // look at.
    std::vector<std::string> linhas{ComprovantePF->InformacoesComplementares.ObtemTexto()};
    ComprovantePF->MontaInformacoesCodigos(linhas);
    ComprovantePF->MontaInformacoesSubJudice(linhas);
    QStringList texto;
    for (const std::string& l : linhas) texto << Q(l);
    // The first entry is the typed text; empty, it takes no line.
    if (texto.first().isEmpty()) texto.removeFirst();
    texto6.text = texto.join(QChar('\n'));
    return;
  }
  AjustaLeiaute(false);
  if (ParteIN4) {
    Rotulo(*in4Quadro02_, QStringLiteral("Ni")).text = ni;
    Rotulo(*in4Quadro02_, QStringLiteral("Nome")).text = nome;
    // The IN4 part has a complementary text of its own, apart from the one used for the income
    // part.
    texto6.text = Q(ComprovantePJ->InformacoesComplementaresIN4.ObtemTexto());
  } else {
    Rotulo(*pjQuadro02_, QStringLiteral("Nome")).text = nome;
    Rotulo(*pjQuadro02_, QStringLiteral("Ni")).text = ni;
    texto6.text = Q(ComprovantePJ->InformacoesComplementares.ObtemTexto());
  }
}

// The argument must be *ComprovantePF: box 3 and the total of box 5 are read through the member,
// the rest through c.
void TFoImprComprovante::PreenchePF(const TComprovantePF& c) {
  Rotulo(*pfQuadro02_, QStringLiteral("Natureza")).text = Q(c.NaturezaRendimento.ObtemTexto());
  // Boxes 3 and 4 have no members of their own and are reached by the chain that MontaQuadrosPF
  // built.
  Band& q3 = *pfQuadro02_->child();
  Band& q4 = *q3.child();
  Band& q5 = *pfQuadro05_;
  auto valor = [](Band& b, const char* linha, const TMonetario& v) {
    b.label(QString::fromLatin1(linha))->text = Q(v.ObtemTextoFormatado());
  };
  TQuadroRendTributaveis& b3 = ComprovantePF->Quadro3;
  const bool detalhado = b3.Detalhado();
  valor(q3, "L01", b3.TotalRendimentos());
  valor(q3, "L02", detalhado ? b3.Linha02 : b3.PrevidenciaOficial);
  valor(q3, "L03", detalhado ? b3.Linha03 : b3.PrevidenciaPrivada);
  valor(q3, "L04", detalhado ? b3.Linha04 : b3.PensaoAlimenticia);
  valor(q3, "L05", b3.TotalImpostoRetido());
  const TQuadroRendIsentos& b4 = c.Quadro4;
  valor(q4, "L01", b4.Linha01);
  valor(q4, "L02", b4.Linha02);
  valor(q4, "L03", b4.Linha03);
  valor(q4, "L04", b4.Linha04);
  valor(q4, "L05", b4.Linha05);
  // From here the printed number is one behind the field's: row 06 shows Linha07, and row 07 shows
  // Linha08 with its description.
  valor(q4, "L06", b4.Linha07);
  valor(q4, "L07", b4.Linha08);
  // Line 07's description follows its caption on the same line and stops
  // where the column of the values begins.
  Label& outros = *q4.label(QStringLiteral("LegendaL07"));
  // Built anew from the fixed caption each time, as the label still holds the previous
  // beneficiary's description.
  QString legenda = QStringLiteral("07. Outros (especificar): ") + Q(b4.DescricaoLinha08.ObtemTexto());
  // Measures with the label's own font and drops characters from the end until the text fits, so a
  // long description loses its tail and stays on one line.
  const QFontMetricsF m(outros.font);
  while (!legenda.isEmpty() && m.horizontalAdvance(legenda) > larguraOutros_) legenda.chop(1);
  outros.text = legenda;
  valor(q5, "L01", c.Quadro5.Linha01);
  valor(q5, "L02", ComprovantePF->Quadro5.TotalLinha02);
}

void TFoImprComprovante::PreencheLinha() {
  const TRendimentoMensalPJ& r = ComprovantePJ->RendimentoMensal(IndiceRendimento);
  // A month outside 1 to 12 leaves the cell blank instead of reading past the table of names.
  const QString mes = r.Mes() >= 1 && r.Mes() <= 12 ? QString::fromLatin1(kMeses[r.Mes() - 1]) : QString();
  const QString codigo = Q(r.Codigo());
  const QString rendimento = Q(r.Rendimento.ObtemTextoFormatado());
  const QString imposto = Q(r.Imposto.ObtemTextoFormatado());
  if (ParteIN4) {
    // The order must match ColunasIN4, with one text for each of its four columns; this table has
    // no description.
    const QString textos[] = {mes, codigo, rendimento, imposto};
    for (std::size_t i = 0; i < colunasIN4_.size(); ++i) colunasIN4_[i]->text = textos[i];
    return;
  }
  // Five texts for the five columns of ColunasPJ; the description at index 2 is the cell that
  // wraps and makes the row grow.
  const QString textos[] = {mes, codigo, Q(r.Descricao()), rendimento, imposto};
  for (std::size_t i = 0; i < colunasPJ_.size(); ++i) colunasPJ_[i]->text = textos[i];
}

} // namespace vesk
