#pragma once
// What the model knows of the main program's windows: the open search and
// pending-issues windows (null while closed) and the print type of the print
// menu. The windows set these themselves.

#include <QPointer>
#include <QWidget>

namespace vesk {

struct JanelasPrincipais {
  // The main window (its caption shows the open declaration).
  static inline QPointer<QWidget> Principal;
  // The beneficiary search window; minimised before a message is shown.
  static inline QPointer<QWidget> FoPesquisar;
  // The pending-issues window; while it exists no message is shown.
  static inline QPointer<QWidget> FoPendencias;
};

// Print type of the print menu: 1 complete declaration, 2 receipt, 3 and 4
// income proofs, 5 beneficiary list, 6 and 7 totals per code, 8 monthly
// totals, 9 managerial report; 0 while nothing is being printed.
inline int TipoImpressao = 0;

} // namespace vesk
