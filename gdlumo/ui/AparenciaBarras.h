#pragma once
// How the main window's tool bar and menu bar look where the platform's
// defaults fall short: tool-bar icons with a disabled form that reads as
// disabled (the desktop's greyed form of a dark line drawing looks as dark
// as the enabled one), and a menu-bar style that shows the mnemonic of a
// letter reaching below the line ("A&juda") under its descender, where the
// usual underline disappears into the letter.

#include <QIcon>
#include <QProxyStyle>

namespace gdlumo {

// The icon at the tool bar's size with a faded grey form for the disabled
// state.
QIcon IconeDeBarra(const QIcon& icone, QSize tamanho);

class TEstiloBarraMenu : public QProxyStyle {
public:
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

} // namespace gdlumo
