#pragma once
// What the readers of an import ask the import wizard when an item read from
// the file already exists in the declaration. The wizard implements it.

#include <cstdint>

namespace vesk {

class TVeskItem;

class IDecisaoItemImportado {
public:
  virtual ~IDecisaoItemImportado() = default;
  // Fills soma with the month-by-month sums of both items, shows the three
  // side by side and waits for the user; then sets lido's Acao to 1 (keep the
  // stored item), 2 (replace it) or 3 (replace it by the sum), or leaves it
  // when nothing was chosen. When the answer is to apply to every record,
  // decisaoLembrada becomes that action and the readers apply it to the
  // following duplicates without asking again. Throws nothing.
  virtual void DecideAcaoVeskItem(TVeskItem& armazenado, TVeskItem& lido, std::uint8_t& decisaoLembrada,
                                  TVeskItem& soma) = 0;
};

} // namespace vesk
