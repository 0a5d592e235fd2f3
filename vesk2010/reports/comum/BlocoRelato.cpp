/*
 * Lays out movable parts of a band: groups shift as one from remembered rects, and a memo's text
 * is first wrapped by Define, then placed by Posiciona.
 */
#include "vesk2010/reports/comum/BlocoRelato.h"

#include "platform/report/ReportText.h"

#include <algorithm>

namespace vesk {

using platform::report::Label;
using platform::report::Shape;

Label& TBlocoRelato::Adiciona(Label& rotulo) {
  rotulos_.emplace_back(&rotulo, rotulo.rect);
  return rotulo;
}

Shape& TBlocoRelato::Adiciona(Shape& forma) {
  formas_.emplace_back(&forma, forma.rect);
  return forma;
}

void TBlocoRelato::Posiciona(double y) {
  // Starts from the stored rect, so repeated calls do not add up.
  for (auto& [rotulo, base] : rotulos_) rotulo->rect = base.translated(0, y);
  for (auto& [forma, base] : formas_) forma->rect = base.translated(0, y);
}

TMemoRelato::TMemoRelato(platform::report::Band& banda, const QString& nome, double x, double largura, double altura,
                         const QFont& fonte, int maxLinhas)
    : fonte_(fonte), largura_(largura), altura_(altura) {
  for (int i = 0; i < maxLinhas; ++i) {
    // The label calls back into this object, which must therefore stay at its address while the
    // band is in use. Lines beyond the text print empty.
    Label& l = banda.addLabel(nome + QString::number(i + 1), {x, 0, largura, altura},
                              [this, i] { return i < linhas_.size() ? linhas_[i] : QString(); });
    l.font = fonte;
    rotulos_.push_back(&l);
  }
}

int TMemoRelato::Define(const QString& texto) {
  linhas_ = platform::report::wrapText(texto, fonte_, largura_);
  if (linhas_.size() > static_cast<qsizetype>(rotulos_.size())) linhas_.resize(static_cast<qsizetype>(rotulos_.size()));
  return static_cast<int>(linhas_.size());
}

double TMemoRelato::Posiciona(double y) {
  for (std::size_t i = 0; i < rotulos_.size(); ++i)
    rotulos_[i]->rect.moveTop(y + static_cast<double>(i) * altura_);
  // Uses the line count of the last Define: three lines of 40 answer 120, none answers 40.
  return static_cast<double>(std::max<qsizetype>(1, linhas_.size())) * altura_;
}

} // namespace vesk
