#pragma once
// Text helpers for report forms built on the band engine: wrapping a text
// into the lines a width holds (for memo-like fields spread over several
// labels), and drawing a label in another colour from a band's paint
// callback (the engine's texts are black; a greyed field is drawn this way).

#include "platform/report/Band.h"

#include <QColor>
#include <QStringList>

class QPainter;

namespace platform::report {

// The lines of `text` in `font` within `width` report units: broken at
// blanks, a word longer than the width broken where it must; explicit line
// breaks kept. An empty text gives no line.
QStringList wrapText(const QString& text, const QFont& font, double width);
// The distance between two wrapped lines of a font, in report units.
double lineHeight(const QFont& font);
// The height of a text as a word-wrapped label draws all its lines.
double wrappedHeight(const QString& text, const QFont& font, double width);

// Draws the label's current text as the engine places it (alignment,
// baseline at the top of its rect plus the ascent) in `colour`, with the
// painter in band coordinates.
void drawLabel(QPainter& painter, const Label& label, const QColor& colour);

} // namespace platform::report
