#pragma once
// The program's picture list (IlCor): the 24 x 20 icons of the main window's
// commands, by index. Drawn once, from the style's standard pictures and a
// few of our own.

#include <QIcon>

#include <vector>

namespace vesk {

class TDmGeral {
public:
  TDmGeral();
  // The icon of that index; a null icon for -1 or an index beyond the list.
  QIcon Icone(int indice) const;
  int Quantidade() const { return static_cast<int>(icones_.size()); }

private:
  std::vector<QIcon> icones_;
};

// The program-wide instance (created before the main window), or null.
TDmGeral* DmGeral();
void DefineDmGeral(TDmGeral* dm);

} // namespace vesk
