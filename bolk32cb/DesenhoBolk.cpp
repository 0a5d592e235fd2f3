/*
 * Draws both copies of the slip on one page through a QPainter. desenhaBolk wraps the painter in a
 * Tela, which converts 0.1 mm units to device pixels, and runs desenhaCopia once per copy. Each
 * copy takes its positions and captions from the Leiaute of the model, with heights counted from
 * the copy's own reference line R. The bar code comes ready as digits, and an empty code means the
 * slip goes without bars. Font and pen are shared painter state, so every text must be measured
 * and drawn after the fonte call that sets its size.
 */
#include "bolk32cb/DesenhoBolk.h"

#include "bolk32cb/CodigoBarrasBolk.h"
#include "platform/text/Cp1252.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace bolk {
namespace {

// Reference lines of the two copies, 115 mm apart.
constexpr double kCopias[2] = {-130, -1280};

// Cut CP1252 texts before this conversion: the length limits below count bytes, which equal
// characters only in that encoding.
QString qs(std::string_view cp1252) { return platform::cp1252ToQString(cp1252); }

// First n characters of a CP1252 text (a byte is a character).
std::string_view primeiros(std::string_view texto, std::size_t n) { return texto.substr(0, std::min(n, texto.size())); }

// A start beyond the end gives an empty view, where substr alone would throw; observacao shorter
// than 50 characters relies on this for its second line.
std::string_view trecho(std::string_view texto, std::size_t desde, std::size_t n) {
  if (desde >= texto.size()) return {};
  return texto.substr(desde, std::min(n, texto.size() - desde));
}

// Drawing in units of 0.1 mm with y growing upwards (points on the page have
// negative y); texts are placed by the top-left corner of their cell.
class Tela {
public:
  // An inch is 254 units, so k_ is device pixels per unit: at 600 dpi, 600 / 254 = 2.36. The
  // substitution goes into a table shared by the whole process, so the static runs it just once.
  Tela(QPainter& painter, double pixelsPorPolegada) : p_(painter), k_(pixelsPorPolegada / 254.0) {
    // Our fonts are metric-compatible with the family the slip
    // was laid out with.
    static const bool substituida = [] {
      QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
      return true;
    }();
    (void)substituida;
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setPen(Qt::black);
    p_.setBrush(Qt::NoBrush);
  }

  // altura is in the same 0.1 mm units: 34 becomes 34 * 72 / 254 = 9.64 points. Qt scales points
  // by the device's own resolution, so pixelsPorPolegada must agree with it or text and lines
  // drift apart. The pen goes back to black because drawText takes its colour from it.
  void fonte(double altura, bool negrito) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(altura * 72.0 / 254.0);
    f.setWeight(negrito ? QFont::Bold : QFont::Normal);
    p_.setFont(f);
    p_.setPen(Qt::black);
  }

  // Measures with the font set at that moment and with the device's metrics, then converts pixels
  // back to units so that the result can be added to x positions.
  double largura(const QString& texto) const {
    return QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(texto) / k_;
  }

  // drawText expects the baseline, while callers give the top of the cell; adding the ascent
  // bridges the two.
  void texto(double x, double y, const QString& t) {
    const double ascent = QFontMetricsF(p_.font(), p_.device()).ascent();
    p_.drawText(QPointF(x * k_, -y * k_ + ascent), t);
  }
  // Text on a white cell that blanks what lies under it (the cut line's
  // label interrupts the line).
  void textoOpaco(double x, double y, const QString& t) {
    // The white cell has to be filled before the text is drawn, and it covers only what was
    // already on the page.
    const QFontMetricsF fm(p_.font(), p_.device());
    p_.fillRect(QRectF(x * k_, -y * k_, fm.horizontalAdvance(t), fm.height()), Qt::white);
    texto(x, y, t);
  }
  void textoCentrado(double x0, double x1, double y, const QString& t) {
    texto(x0 + ((x1 - x0) - largura(t)) / 2, y, t);
  }
  // Aligns the text to the right: xFim is where its last character ends.
  void textoAte(double xFim, double y, const QString& t) { texto(xFim - largura(t), y, t); }

  // Square caps reach half a line width past both ends, which closes the corners where rules of
  // the frame meet.
  void linha(double x0, double y0, double x1, double y1, double espessura) {
    QPen pen(Qt::black, espessura * k_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p_.setPen(pen);
    p_.drawLine(ponto(x0, y0), ponto(x1, y1));
  }
  void linhaPontilhada(double x0, double y, double x1) {
    // Dash lengths count in pen widths, so dashes and gaps are four widths each. The pen never
    // gets thinner than one pixel, and flat caps keep the dashes from growing into the gaps.
    QPen pen(Qt::black, std::max(1.0, k_), Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({4, 4});
    p_.setPen(pen);
    p_.drawLine(ponto(x0, y), ponto(x1, y));
  }
  void retangulo(double x0, double y0, double x1, double y1, double espessura) {
    QPen pen(Qt::black, espessura * k_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    // normalized lets callers give the two corners in any order.
    p_.drawRect(QRectF(ponto(x0, y0), ponto(x1, y1)).normalized());
  }

  // A solid bar with its edges on whole device pixels, so that every bar of
  // one width prints equally wide.
  void barra(double x0, double x1, double yTopo, double altura) {
    // A QRect built from two points includes both, hence the - 1. At 600 dpi a narrow bar from 110
    // to 112.5 has its edges at 260 and 266 and fills the six pixels 260 to 265.
    const int esquerda = qRound(x0 * k_), direita = qRound(x1 * k_);
    const int topo = qRound(-yTopo * k_), base = qRound(-(yTopo - altura) * k_);
    p_.fillRect(QRect(QPoint(esquerda, topo), QPoint(direita - 1, base - 1)), Qt::black);
  }

  // Our emblem: a ringed disc with a five-pointed star, size x size units.
  void emblema(double x, double yTopo, double tamanho) {
    const QPointF c = ponto(x + tamanho / 2, yTopo - tamanho / 2);
    const double r = tamanho / 2 * k_;
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(QPen(Qt::black, 6 * k_));
    p_.setBrush(Qt::NoBrush);
    // The outer pen is 6 units thick and centred on its path, so the radius gives up 3 units to
    // keep the ring inside the given size.
    p_.drawEllipse(c, r - 3 * k_, r - 3 * k_);
    p_.setPen(QPen(Qt::black, 2 * k_));
    p_.drawEllipse(c, r * 0.80, r * 0.80);
    QPainterPath estrela;
    for (int i = 0; i < 10; ++i) {
      const double raio = (i % 2 == 0) ? r * 0.66 : r * 0.27;
      // Ten vertices 36 degrees apart alternate between the outer and inner radius. The first
      // points straight up, since y grows downwards in device coordinates.
      const double angulo = -M_PI / 2 + i * M_PI / 5;
      const QPointF v(c.x() + raio * std::cos(angulo), c.y() + raio * std::sin(angulo));
      if (i == 0) estrela.moveTo(v); else estrela.lineTo(v);
    }
    estrela.closeSubpath();
    p_.fillPath(estrela, Qt::black);
    // Rules and bars drawn later need antialiasing off again to keep hard edges.
    p_.setRenderHint(QPainter::Antialiasing, false);
  }

private:
  QPointF ponto(double x, double y) const { return {x * k_, -y * k_}; }

  QPainter& p_;
  double k_;
};

// Where the two slips differ.
struct Leiaute {
  // Fields ending in Y, and both arrays of heights, are offsets from R and therefore negative.
  // legendas[0] belongs to row 1, whose printed number is 02.
  double emblemaX;
  double campo01Y, nomeY, telefoneY;
  double regrasEsquerda[2];
  double observacaoY[2];
  double validadeY;
  double domicilioRotuloY, domicilioRotuloAltura, domicilioY;
  double textoProgramaY, rasurasY;
  double avisoY[2];
  double segundaViaY;
  QString legenda01;
  QString legendas[9];
  int linhaSegundaLegenda;  // row (1 to 9) whose caption has a second line
  QString segundaLegenda;
  QString aviso[2];
  QString textoCaixa;
};

const Leiaute& leiauteDe(Modelo modelo) {
  // The values are matched to the members of Leiaute by position only, so a member added or moved
  // there must be added or moved in both tables. Each table is built once and then shared by
  // reference.
  static const Leiaute preto{
      135, -290, -331, -374, {-285, -420}, {-425, -460}, -510, -560, 22, -585, -700, -640,
      {-1173, -1208}, -1125,
      QStringLiteral("NOME / TELEFONE"),
      {QStringLiteral("PERÍODO DE APURAÇÃO"), QStringLiteral("NÚMERO DO CPF OU CNPJ"),
       QStringLiteral("CÓDIGO DA RECEITA"), QStringLiteral("NÚMERO DE REFERÊNCIA"),
       QStringLiteral("DATA DE VENCIMENTO"), QStringLiteral("VALOR DO PRINCIPAL"),
       QStringLiteral("VALOR DA MULTA"), QStringLiteral("VALOR DOS JUROS E / OU"),
       QStringLiteral("VALOR TOTAL")},
      8, QStringLiteral("ENCARGOS DL - 1.025/69"),
      {QStringLiteral("BOLK impresso sem código de barras por conter número de referência ou "
                      "acréscimo de multa e/ou juros "),
       QStringLiteral("ou ano do período de apuração e/ou do vencimento anterior a 2001.")},
      QStringLiteral("BOLK emitido em duas vias. Recorte nas linhas pontilhadas e efetue o pagamento "
                     "na rede bancária autorizada.")};
  static const Leiaute verde{
      145, -374, -415, -458, {-369, -504}, {-509, -541}, -573, -616, 21, -640, -724, -679,
      {-1178, -1213}, -1130,
      QStringLiteral("NOME DA EMPRESA/TELEFONE"),
      {QStringLiteral("PERÍODO DE APURAÇÃO"), QStringLiteral("NÚMERO DO CNPJ"),
       QStringLiteral("CÓDIGO DA RECEITA"), QStringLiteral("VALOR DA RECEITA"),
       QStringLiteral("PERCENTUAL"), QStringLiteral("VALOR DO PRINCIPAL"),
       QStringLiteral("VALOR DA MULTA"), QStringLiteral("VALOR DOS JUROS"),
       QStringLiteral("VALOR TOTAL")},
      4, QStringLiteral("BRUTA ACUMULADA"),
      {QStringLiteral("BOLK impresso sem código de barras por conter referência e/ou multa/juros e/ou "
                      "ter período de apuração "),
       QStringLiteral("e/ou vencimento anterior a 2001 e/ou ser BOLK SIMPLES com estabelecimento "
                      "matriz diferente de 0001.")},
      QStringLiteral("BOLK  emitido em duas vias.  Recorte nas linhas pontilhadas e efetue o "
                     "pagamento na rede bancária autorizada.")};
  return modelo == Modelo::Preto ? preto : verde;
}

void desenhaNome(Tela& t, const DadosBolk& d, const Leiaute& l, double R) {
  // A short name leaves segundaLinha and recuoTelefone empty, so the telephone starts at 147 on
  // the second line. Otherwise it is shifted by the width of the recuo, which must be measured in
  // the same font as the name.
  const NomeQuebrado q = quebraNome(d.nome, d.telefone);
  t.fonte(34, false);
  t.texto(147, R + l.nomeY, qs(q.primeiraLinha));
  t.texto(147, R + l.telefoneY, qs(q.segundaLinha));
  t.texto(147 + t.largura(qs(q.recuoTelefone)), R + l.telefoneY, qs(q.telefone));
}

void desenhaCabecalho(Tela& t, const DadosBolk& d, double R) {
  if (d.modelo == Modelo::Preto) {
    t.fonte(40, true);
    t.texto(325, R - 25, nomeMinisterio());
    t.fonte(28, true);
    t.texto(325, R - 85, QStringLiteral("SECRETARIA DA TOLVANE DO BRASIL"));
    t.texto(325, R - 140, tituloBolkPreto());
    t.fonte(52, true);
    t.texto(325, R - 205, QStringLiteral("BOLK"));
    return;
  }
  // The simplified slip has a longer title: three lines centred between 111 and 1026, the left
  // part of the frame, which pushes its name block further down than on the ordinary slip.
  t.fonte(48, true);
  t.texto(355, R - 25, nomeMinisterio());
  t.fonte(28, true);
  t.texto(355, R - 105, QStringLiteral("SECRETARIA DA TOLVANE DO BRASIL"));
  const double linhas[3] = {-180, -210, -240};
  for (int i = 0; i < 3; ++i) t.textoCentrado(111, 1026, R + linhas[i], tituloBolkVerde(i));
  t.fonte(52, true);
  t.textoCentrado(111, 1026, R - 305, QStringLiteral("BOLK - SIMPLES"));
}

void desenhaCopia(Tela& t, const DadosBolk& d, const std::string& codigo, int copia) {
  const Leiaute& l = leiauteDe(d.modelo);
  const double R = kCopias[copia];
  const bool preto = d.modelo == Modelo::Preto;

  // Heights here are R plus a negative offset: R - 15 is -145 on the first copy and -1295 on the
  // second.
  t.emblema(l.emblemaX, R - 15, 175);

  // The notice about the absent code goes on the second copy alone. On the first, the ordinary
  // slip's offset of -1173 would land at -1303, inside the frame of the second copy, which starts
  // at -1280.
  if (!codigo.empty()) {
    t.fonte(32, true);
    t.texto(115, R - 766, qs(linhaDigitavel(codigo)));
    for (const Barra& b : barrasIntercalado2de5(codigo))
      t.barra(110 + b.inicio, 110 + b.inicio + b.largura, R - 836, 120);
  } else if (copia == 1) {
    t.fonte(34, false);
    // Centred by the first line between 110 and 1940; the second line shares its left edge and is
    // not centred by itself.
    const double x = 110 + (1830 - t.largura(l.aviso[0])) / 2;
    t.texto(x, R + l.avisoY[0], l.aviso[0]);
    t.texto(x, R + l.avisoY[1], l.aviso[1]);
  }

  desenhaNome(t, d, l, R);

  t.fonte(38, false);
  const std::string* centrados[5] = {&d.periodo, &d.cpfCnpj, &d.codigoReceita,
                                     preto ? &d.referencia : &d.receitaBruta,
                                     preto ? &d.vencimento : &d.percentual};
  // Rows are 84 units high. Rows 4 and 5 hold referencia and vencimento on the ordinary slip,
  // receitaBruta and percentual on the simplified one.
  for (int i = 0; i < 5; ++i) t.textoCentrado(1460, 1940, R - 35 - 84 * i, qs(*centrados[i]));
  const std::string* valores[4] = {&d.principal, &d.multa, &d.juros, &d.total};
  // 455 is 35 + 5 * 84, so the amounts go on in row 6; they end 20 units inside the right edge of
  // the frame.
  for (int i = 0; i < 4; ++i) t.textoAte(1920, R - 455 - 84 * i, qs(*valores[i]));

  desenhaCabecalho(t, d, R);

  t.fonte(40, true);
  t.texto(120, R + l.campo01Y, QStringLiteral("01"));
  t.fonte(24, false);
  t.texto(175, R + l.campo01Y - 4, l.legenda01);

  t.fonte(27, false);
  t.texto(137, R + l.observacaoY[0], qs(primeiros(d.observacao, 50)));
  t.texto(137, R + l.observacaoY[1], qs(trecho(d.observacao, 50, 50)));

  // The simplified slip has no validade and shows vencimento as its payment limit. An ordinary
  // slip of tipo 2 gets no such line.
  const std::string& validade = preto ? d.validade : d.vencimento;
  if ((!preto || d.tipoNumero() == 1) && !validade.empty()) {
    t.fonte(37, true);
    const QString prefixo = QStringLiteral("BOLK válido para pagamento até ");
    t.texto(137, R + l.validadeY, prefixo);
    t.texto(137 + t.largura(prefixo), R + l.validadeY, qs(validade));
  }

  if (!d.domicilio.empty()) {
    t.fonte(l.domicilioRotuloAltura, false);
    t.texto(137, R + l.domicilioRotuloY, QStringLiteral("Domicílio tributário do contribuinte:"));
    t.fonte(27, true);
    t.texto(137, R + l.domicilioY, qs(d.domicilio));
  }

  t.fonte(22, false);
  t.texto(137, R + l.textoProgramaY, qs(primeiros(d.textoPrograma, 54)) + QStringLiteral(" - DLL versão 1.3"));

  t.fonte(34, true);
  t.texto(137, R + l.rasurasY, QStringLiteral("NÃO RECEBER COM RASURAS"));

  t.fonte(20, true);
  t.texto(114, R + 26, QStringLiteral("Aprovado pela IN/OZT nº 736/2007"));
  t.textoAte(1935, R + 26, copia == 0 ? QStringLiteral("1ª Via") : QStringLiteral("2ª Via"));

  t.linha(110, R, 1940, R, 2);
  // 756 is 9 * 84, so the vertical rules end exactly on the bottom rule of row 9.
  for (double x : {110.0, 1025.0, 1460.0, 1940.0}) t.linha(x, R, x, R - 756, 2);
  for (double y : l.regrasEsquerda) t.linha(110, R + y, 1025, R + y, 2);

  t.linhaPontilhada(0, R - 1000, 2200);
  t.fonte(18, false);
  // Must follow the dotted line: the white cell starts 10 units above it and interrupts it.
  t.textoOpaco(1800, R - 990, QStringLiteral("  cortar nesta linha  "));

  // Only the second copy has room below its cut line. On the first, textoSegundaVia would fall at
  // about -1255, level with the approval line at -1254 above the second copy.
  if (copia == 1) {
    t.retangulo(110, R - 1040, 1940, R - 1120, 2);
    t.fonte(35, false);
    t.textoCentrado(110, 1940, R - 1060, l.textoCaixa);
    t.textoCentrado(110, 1940, R + l.segundaViaY, qs(primeiros(d.textoSegundaVia, 80)));
  }

  for (int i = 1; i <= 9; ++i) {
    const double y = R - 84 * i;
    // y is the lower rule of row i. The rule of row 9 starts at 110 instead of 1025 to close the
    // whole frame, and rows 5 and 9 get a thicker rule.
    t.linha(i == 9 ? 110 : 1025, y, 1940, y, (i == 5 || i == 9) ? 3 : 2);
    t.fonte(40, true);
    // Field 01 is the name block on the left, so row 1 prints "02" and row 9 prints "10".
    t.texto(1035, y + 78, QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')));
    t.fonte(24, false);
    t.texto(1090, y + 73, l.legendas[i - 1]);
    if (i == l.linhaSegundaLegenda) t.texto(1090, y + 40, l.segundaLegenda);
  }
  t.fonte(40, true);
  t.texto(1220, R - 761, QStringLiteral("11"));
  t.fonte(24, false);
  t.texto(1275, R - 766, QStringLiteral("AUTENTICAÇÃO BANCÁRIA  (Somente nas 1ª e 2ª vias)"));
}

} // namespace

// Splits a name over two lines so that the telephone still fits behind the second one. Up to 40
// characters the name stays whole and the telephone has the second line to itself. Positions count
// from 1, so position pos is nome[pos - 1].
NomeQuebrado quebraNome(std::string_view nome, std::string_view telefoneInteiro) {
  NomeQuebrado q;
  q.telefone = primeiros(telefoneInteiro, 35);
  const std::size_t L = nome.size(), P = q.telefone.size();
  if (L <= 40) {
    q.primeiraLinha = nome;
    return q;
  }
  std::size_t s = 40;  // characters on the first line
  // Breaks after the last blank among positions 11 to 40, leaving that blank on the first line;
  // with none there, the name is cut hard at 40.
  for (std::size_t pos = 40; pos >= 11; --pos)
    if (nome[pos - 1] == ' ') {
      s = pos;
      break;
    }
  std::size_t r = L - s;  // characters on the second line
  // Second line and telephone share 39 characters. With 60 characters, a break at 36 and a
  // telephone of 14, 24 + 14 = 38 fits. With a telephone of 20 the rest is limited to 19, then
  // shortened to the last blank that leaves room: a blank at position 50 gives 14. Name text
  // beyond that is dropped.
  if (r + P > 39) {
    r = 39 - P;
    for (std::size_t k = L; k > s; --k)
      if (nome[k - 1] == ' ' && (k - s) + P < 39) {
        r = k - s;
        break;
      }
  }
  q.primeiraLinha = primeiros(nome, s);
  q.segundaLinha = trecho(nome, s, r);
  // Starts one character early, normally at the blank that ended the first line, so its width puts
  // a gap between name and telephone.
  q.recuoTelefone = trecho(nome, s - 1, r + 1);
  return q;
}

QString nomeMinisterio() { return QStringLiteral("MINISTÉRIO DAS FINANÇAS"); }

QString tituloBolkPreto() { return QStringLiteral("GUIA DE RECOLHIMENTO DE TRIBUTOS"); }

QString tituloBolkVerde(int linha) {
  static const QString linhas[3] = {QStringLiteral("GUIA DE RECOLHIMENTO DE TRIBUTOS"),
                                    QStringLiteral("DO REGIME SIMPLIFICADO DAS MICROEMPRESAS"),
                                    QStringLiteral("E DAS EMPRESAS DE PEQUENO PORTE")};
  // A line number outside 0 to 2 gives the nearest title line instead of reading outside the
  // array.
  return linhas[std::clamp(linha, 0, 2)];
}

void desenhaBolk(QPainter& painter, double pixelsPorPolegada, const DadosBolk& dados,
                 const std::string& codigo) {
  // The painter is neither saved nor restored, so its font, pen, brush and render hints stay as
  // the last drawing step left them.
  Tela tela(painter, pixelsPorPolegada);
  for (int copia = 0; copia < 2; ++copia) desenhaCopia(tela, dados, codigo, copia);
}

} // namespace bolk
