#pragma once
// The two rule sets of an item: TVeskItem07 for declarations under the rules
// from 2007 on, TVeskItem06 for the others. TVeskItem::Create picks one.

#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

class TVeskItem06 : public TVeskItem {
public:
  void ValidaRegras(TErros& erros) const override { ValidaRegrasConjunto(erros, false); }

private:
  friend class TVeskItem;
  using TVeskItem::TVeskItem;
};

class TVeskItem07 : public TVeskItem {
public:
  void ValidaRegras(TErros& erros) const override { ValidaRegrasConjunto(erros, true); }

private:
  friend class TVeskItem;
  using TVeskItem::TVeskItem;
};

} // namespace vesk
