/*
 * Prints reports on a grid of character cells. A derived report writes texts, rules and frames
 * into a TBloco by line and column, and preencheFaixa turns them into labels and shapes of the
 * page header or the detail band. A run starts with Inicia and AntesDeGerar; after that needData
 * asks ProximoBloco for one block per detail band until it answers false. A block that wants a new
 * page waits in bloco_ while an empty band fills the current one, which espacando_ and
 * espacoPendente_ keep track of.
 */
#include "gdlumo/ui/relatorios/GradeRelatorio.h"

#include "platform/text/Cp1252.h"

#include <QFontMetricsF>

#include <algorithm>

namespace gdlumo {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::Shape;

namespace {

constexpr double L = TGradeRelatorio::AlturaLinha;
constexpr double C = TGradeRelatorio::LarguraColuna;
// Baseline of a text within its line's cell: low enough for capitals and
// accents, high enough that the descenders stay in the cell.
constexpr double kLinhaBase = 33;

// The ascent is kept with the font because a label is placed by its top edge while the grid fixes
// the baseline.
struct Estilo {
  QFont fonte;
  double ascendente;
};

// Fixed-pitch letters spaced out to the grid's columns, so that the page
// shows what the text output will hold, column for column.
const Estilo& estilo(EstiloTexto e) {
  static const auto faz = [](QFont fonte) {
    // A share of the letters' own advance scales with the font on every
    // device (an absolute spacing would not follow the page's scale).
    const double avanco = QFontMetricsF(fonte).horizontalAdvance(QChar('M'));
    // If a column were 20 wide and the letter 16, the spacing would be 125 percent. Letters that
    // already fill the column or exceed it are left as they are.
    if (avanco > 0 && C - avanco > 0.01) fonte.setLetterSpacing(QFont::PercentageSpacing, 100.0 * C / avanco);
    return Estilo{fonte, QFontMetricsF(fonte).ascent()};
  };
  // Built at first use and not at program start, since fonts and their metrics need the running Qt
  // application.
  static const Estilo normal = faz(platform::report::monoFont(10));
  static const Estilo negrito = faz(platform::report::monoFont(10, true));
  static const Estilo titulo = faz(platform::report::monoFont(12, true));
  switch (e) {
    case EstiloTexto::Negrito: return negrito;
    case EstiloTexto::Titulo: return titulo;
    default: return normal;
  }
}

// A4 with margins that put the grid's lines and columns on the paper's
// own: 4 columns at the left, 3 lines at the top, and the footer's two
// lines ending on the page's 68th line (47th in landscape).
constexpr double kMargemEsquerda = 4 * C;
constexpr double kMargemSuperior = 3 * L;
constexpr double kAlturaRodape = 2 * L;
// A rule or a centred text across the page.
constexpr int kLarguraToda = -1;

} // namespace

// The same block object is filled again and again, so the minimum height and NovaPagina must go
// too, or they would pass to the next block.
void TBloco::Limpa() {
  trechos_.clear();
  formas_.clear();
  minimoLinhas_ = 0;
  NovaPagina = false;
}

// An empty text is not stored and therefore does not make the block taller in Linhas.
void TBloco::Texto(int linha, int coluna, std::string_view texto, EstiloTexto e) {
  if (!texto.empty()) trechos_.push_back({linha, coluna, std::string(texto), Align::Left, e});
}

// The last column is included: "123" with ultimaColuna 9 occupies columns 7 to 9.
void TBloco::TextoDireita(int linha, int ultimaColuna, std::string_view texto, EstiloTexto e) {
  if (!texto.empty()) trechos_.push_back({linha, ultimaColuna, std::string(texto), Align::Right, e});
}

void TBloco::TextoCentro(int linha, std::string_view texto, EstiloTexto e) {
  if (!texto.empty()) trechos_.push_back({linha, 0, std::string(texto), Align::Center, e});
}

void TBloco::Traco(int linha) { formas_.push_back({false, linha, 0, 1, kLarguraToda}); }

void TBloco::Moldura(int linha, int coluna, int linhas, int colunas) {
  formas_.push_back({true, linha, coluna, linhas, colunas});
}

int TBloco::Linhas() const {
  int n = minimoLinhas_;
  for (const Trecho& t : trechos_) n = std::max(n, t.linha + 1);
  for (const Forma& f : formas_) n = std::max(n, f.linha + f.linhas);
  return n;
}

// Labels and shapes of a band, reused block after block.
struct TGradeRelatorio::Faixa {
  // These pointers belong to the band that created the objects, so each band needs its own pool.
  std::vector<Label*> rotulos;
  std::vector<Shape*> formas;
};

TGradeRelatorio::TGradeRelatorio(const QString& titulo, QPageLayout::Orientation orientacao)
    : relatorio_(std::make_unique<platform::report::Report>(titulo)),
      colunas_(orientacao == QPageLayout::Portrait ? 74 : 108), cabecalho_(std::make_unique<Faixa>()),
      detalhe_(std::make_unique<Faixa>()) {
  platform::report::Report& r = *relatorio_;
  r.setPaper(QPageSize(QPageSize::A4));
  r.setOrientation(orientacao);
  const QSizeF papel = platform::report::PageStore(r.paper(), orientacao).pageSize();
  const int linhasAteRodape = orientacao == QPageLayout::Portrait ? 68 : 47;
  // The right and bottom margins take what the grid leaves over: in portrait the right one starts
  // after 4 + 74 = 78 columns and the bottom one after 68 lines.
  r.setMargins(QMarginsF(kMargemEsquerda, kMargemSuperior, papel.width() - kMargemEsquerda - colunas_ * C,
                         papel.height() - linhasAteRodape * L));

  Band& cabecalho = r.addBand(BandType::PageHeader, L);
  cabecalho.beforePrint = [this](Band& faixa, bool&) {
    blocoCabecalho_.Limpa();
    CabecalhoPagina(blocoCabecalho_);
    preencheFaixa(faixa, *cabecalho_, blocoCabecalho_);
  };
  // Remembers where the body starts on this page, so that needData can tell whether a detail has
  // been printed below the header.
  cabecalho.afterPrint = [this](Band&, bool) { topoCorpo_ = relatorio_->currentY(); };

  Band& detalhe = r.addBand(BandType::Detail, L);
  detalhe.beforePrint = [this](Band& faixa, bool&) {
    if (!espacando_) {
      preencheFaixa(faixa, *detalhe_, bloco_);
      return;
    }
    // Fills the rest of the page, so that the waiting block starts the next.
    preencheFaixa(faixa, *detalhe_, TBloco());
    // The small deduction keeps rounding from making the filler taller than the space that is
    // left. The height is set after preencheFaixa, which would overwrite it.
    faixa.setHeight(std::max(0.0, fundoCorpo() - relatorio_->currentY() - 0.01));
  };

  Band& rodape = r.addBand(BandType::PageFooter, kAlturaRodape);
  rodape.addLine(QRectF(0, 0, colunas_ * C, 0), 3);
  // The text goes on the footer's second line, under the rule, and shares its rectangle with the
  // page number, one at the left and one at the right.
  const double topo = L + kLinhaBase - estilo(EstiloTexto::Normal).ascendente;
  Label& texto = rodape.addLabel(QStringLiteral("rodape"), QRectF(0, topo, colunas_ * C, L),
                                 [this] { return platform::cp1252ToQString(Rodape()); });
  texto.font = estilo(EstiloTexto::Normal).fonte;
  Label& pagina =
      rodape.addLabel(QStringLiteral("pagina"), QRectF(0, topo, colunas_ * C, L),
                      [this] { return QStringLiteral("Página %1").arg(relatorio_->pageNumber()); }, Align::Right);
  pagina.font = estilo(EstiloTexto::Normal).fonte;

  // Clears what an interrupted or earlier run may have left, before the report prepares its data.
  r.beforePrint = [this] {
    espacoPendente_ = false;
    espacando_ = false;
    topoCorpo_ = 0;
    Inicia();
    if (AntesDeGerar) AntesDeGerar();
  };
  // When block B asks for a new page after block A, this call sets both flags and the detail
  // prints the filler. The next call clears them and returns true without fetching, so the waiting
  // B is printed; only the call after that asks for another block.
  r.needData = [this] {
    if (espacoPendente_) {
      espacoPendente_ = false;
      espacando_ = false;
      return true;
    }
    bloco_.Limpa();
    if (!ProximoBloco(bloco_)) return false;
    // At the top of a page no filler is needed and one would leave the page blank; the 0.5 absorbs
    // rounding.
    if (bloco_.NovaPagina && relatorio_->pageNumber() > 0 && relatorio_->currentY() > topoCorpo_ + 0.5) {
      espacoPendente_ = true;
      espacando_ = true;
    }
    return true;
  };
}

// Defined here because unique_ptr needs the complete Faixa, which only this source file has.
TGradeRelatorio::~TGradeRelatorio() = default;

// The height at which the footer begins, measured from the paper's top edge: 66 lines in portrait
// (68 less the footer's 2) and 45 in landscape.
double TGradeRelatorio::fundoCorpo() const {
  const platform::report::PageStore papel(relatorio_->paper(), relatorio_->orientation());
  return papel.pageSize().height() - relatorio_->margins().bottom() - kAlturaRodape;
}

// Reuses the band's objects in order and adds one only when the pool runs out. After a block of
// five texts, a block of three rewrites the first three labels and hides the other two, so every
// property has to be set anew on each pass.
void TGradeRelatorio::preencheFaixa(Band& faixa, Faixa& pool, const TBloco& bloco) {
  size_t i = 0;
  for (const TBloco::Trecho& t : bloco.Trechos()) {
    if (i == pool.rotulos.size()) pool.rotulos.push_back(&faixa.addLabel(QString(), QRectF()));
    Label& l = *pool.rotulos[i++];
    const Estilo& e = estilo(t.estilo);
    // Subtracting the style's own ascent puts normal, bold and title texts of one line on the same
    // baseline.
    const double topo = t.linha * L + kLinhaBase - e.ascendente;
    switch (t.alinhamento) {
      case Align::Left: l.rect = QRectF(t.coluna * C, topo, (colunas_ - t.coluna) * C, L); break;
      case Align::Right: l.rect = QRectF(0, topo, (t.coluna + 1) * C, L); break;
      case Align::Center: l.rect = QRectF(0, topo, colunas_ * C, L); break;
    }
    l.text = platform::cp1252ToQString(t.texto);
    // Nothing prints past the page's last column.
    if (t.alinhamento == Align::Left) l.text.truncate(std::max(0, colunas_ - t.coluna));
    l.font = e.fonte;
    l.align = t.alinhamento;
    l.visible = true;
  }
  for (; i < pool.rotulos.size(); ++i) pool.rotulos[i]->visible = false;

  size_t j = 0;
  for (const TBloco::Forma& f : bloco.Formas()) {
    if (j == pool.formas.size()) pool.formas.push_back(&faixa.addLine(QRectF()));
    Shape& s = *pool.formas[j++];
    if (f.moldura) {
      s.kind = Shape::Kind::Rectangle;
      s.rect = QRectF(f.coluna * C, f.linha * L, f.colunas * C, f.linhas * L);
    } else {
      s.kind = Shape::Kind::Line;
      // A rule ignores the stored column and width and always crosses the whole grid, low in its
      // line.
      s.rect = QRectF(0, f.linha * L + 0.85 * L, colunas_ * C, 0);
    }
    s.visible = true;
  }
  for (; j < pool.formas.size(); ++j) pool.formas[j]->visible = false;
  // An empty block without a minimum gives height 0.
  faixa.setHeight(bloco.Linhas() * L);
}

// Fills each line with as many words as fit, and runs of spaces count as one. Words longer than
// largura are cut, and the remainder can share its line with the next word: "ab cdefghij k" at 5
// gives "ab", "cdefg" and "hij k". A blank text gives no lines. largura must be at least 1,
// because the cutting loop removes that many characters per turn.
std::vector<std::string> TGradeRelatorio::QuebraLinhas(std::string_view texto, int largura) {
  std::vector<std::string> linhas;
  std::string atual;
  size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && texto[i] == ' ') ++i;
    size_t fim = i;
    while (fim < texto.size() && texto[fim] != ' ') ++fim;
    if (fim == i) break;
    std::string palavra(texto.substr(i, fim - i));
    i = fim;
    const size_t espaco = atual.empty() ? 0 : 1;
    if (atual.size() + espaco + palavra.size() <= static_cast<size_t>(largura)) {
      if (espaco) atual += ' ';
      atual += palavra;
      continue;
    }
    if (!atual.empty()) linhas.push_back(std::move(atual));
    atual.clear();
    while (palavra.size() > static_cast<size_t>(largura)) {
      linhas.push_back(palavra.substr(0, static_cast<size_t>(largura)));
      palavra.erase(0, static_cast<size_t>(largura));
    }
    atual = std::move(palavra);
  }
  if (!atual.empty()) linhas.push_back(std::move(atual));
  return linhas;
}

// Cuts first and trims afterwards, so spaces exposed by the cut go too: "abc  def" at 5 gives
// "abc". A negative width counts as 0.
std::string TGradeRelatorio::Ajusta(std::string_view texto, int largura) {
  std::string s(texto.substr(0, static_cast<size_t>(std::max(0, largura))));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

} // namespace gdlumo
