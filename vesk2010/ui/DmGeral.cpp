/*
 * Builds the fixed table of command icons once and hands out copies by index. The constructor
 * mixes the style's standard pictures with small drawn badges, then turns each entry into a plain
 * 24 x 20 picture, so later lookups are simple vector reads. A separate file-level pointer gives
 * the program access to one shared instance, which someone else creates, registers and owns.
 */
#include "vesk2010/ui/DmGeral.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace vesk {

namespace {

TDmGeral* instancia = nullptr;

// A small picture of our own: a coloured rounded square with a short text.
QIcon desenha(const QColor& cor, const QString& texto) {
  QPixmap p(24, 20);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(cor);
  g.setPen(cor.darker(140));
  // The half-pixel offsets put the one-pixel outline on whole pixels: the left edge at 2.5 fills
  // column 2 and the right edge at 2.5 + 19 = 21.5 fills column 21. The text rectangle below spans
  // the same columns, 2 to 21.
  g.drawRoundedRect(QRectF(2.5, 1.5, 19, 17), 3, 3);
  QFont f = g.font();
  // Three letters such as "Imp" need 8 pixels to fit the badge; "+-" or a single letter takes 11.
  f.setPixelSize(texto.size() > 2 ? 8 : 11);
  f.setBold(true);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRect(2, 1, 20, 18), Qt::AlignCenter, texto);
  return QIcon(p);
}

} // namespace

// Needs a live QApplication, because the style is asked for its pictures here.
TDmGeral::TDmGeral() {
  QStyle* s = QApplication::style();
  auto padrao = [s](QStyle::StandardPixmap sp) { return s->standardIcon(sp); };
  const QColor azul(0, 70, 140), verde(0, 120, 60), vinho(128, 0, 0), cinza(90, 90, 90);
  // The position in this list is the index callers pass to Icone, so a new icon goes at the end;
  // inserting one would shift every later command's picture.
  icones_ = {
      padrao(QStyle::SP_FileIcon),              // 0 new
      padrao(QStyle::SP_DialogOpenButton),      // 1 open
      padrao(QStyle::SP_DialogCloseButton),     // 2 close
      padrao(QStyle::SP_ArrowDown),             // 3 import
      desenha(cinza, "Imp"),                    // 4 print
      padrao(QStyle::SP_MessageBoxWarning),     // 5 pending issues
      padrao(QStyle::SP_DialogSaveButton),      // 6 record for delivery
      padrao(QStyle::SP_DriveNetIcon),          // 7 transmit
      padrao(QStyle::SP_FileDialogContentsView),// 8 search
      desenha(verde, "+-"),                     // 9 calculator
      padrao(QStyle::SP_DriveHDIcon),           // 10 backup
      padrao(QStyle::SP_DialogApplyButton),     // 11
      padrao(QStyle::SP_TrashIcon),             // 12 delete
      padrao(QStyle::SP_DialogCancelButton),    // 13 leave
      desenha(azul, "R"),                       // 14
      desenha(azul, "\xce\xa3"),                // 15 summary
      padrao(QStyle::SP_BrowserReload),         // 16 restore
      desenha(cinza, "Idx"),                    // 17 reorganise
      padrao(QStyle::SP_DialogHelpButton),      // 18 contents
      desenha(azul, "?"),                       // 19 instructions
      padrao(QStyle::SP_MessageBoxQuestion),    // 20 contextual help
      desenha(cinza, "Tec"),                    // 21 keyboard
      desenha(cinza, "Lei"),                    // 22 layout
      padrao(QStyle::SP_MessageBoxInformation), // 23 tips
      desenha(vinho, "V"),                      // 24 about
      desenha(cinza, "Cfg"),                    // 25 printer set-up
      desenha(vinho, "Rep"),                    // 26 repair
      desenha(azul, "www"),                     // 27..34 web pages
      desenha(azul, "www"),
      desenha(azul, "www"),
      desenha(azul, "www"),
      desenha(azul, "www"),
      desenha(azul, "www"),
      desenha(azul, "www"),
      desenha(azul, "www"),
      desenha(verde, "An"),                     // 35 analyse a file
  };
  // Fixes each icon as a single pixmap of at most 24 x 20, so the table no longer depends on the
  // style object.
  for (QIcon& i : icones_) i = QIcon(i.pixmap(24, 20));
}

// With the 36 entries above, 0 to 35 are valid, and 36 gives a null icon.
QIcon TDmGeral::Icone(int indice) const {
  if (indice < 0 || indice >= Quantidade()) return {};
  return icones_[static_cast<std::size_t>(indice)];
}

TDmGeral* DmGeral() { return instancia; }
// Stores the bare pointer without taking ownership; whoever destroys the instance must set null
// here first.
void DefineDmGeral(TDmGeral* dm) { instancia = dm; }

} // namespace vesk
