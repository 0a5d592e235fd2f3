#pragma once
// Field tables of the declaration-file records as the structure checker
// reads them: per record type, items numbered from 1 with a label, a first
// column (1-based) and a size. Two layouts exist, the current base year's
// and the previous one's (last year's files, read by the import wizard);
// they differ in the header's item 26 and the establishment's year label
// and contribution block. An item a layout does not fill keeps column 0 and
// size 0, and reads as an empty text.
#include <string>
#include <string_view>
#include <vector>

namespace gdlumo {

struct TArquivo {
  std::string Rotulo;
  int Coluna = 0;
  int Tamanho = 0;
};

class TArquivoLumoTipo {
public:
  explicit TArquivoLumoTipo(int quantidade) : itens_(static_cast<size_t>(quantidade)) {}
  int Quantidade() const { return static_cast<int>(itens_.size()); }
  // Item 1..Quantidade().
  TArquivo& Item(int i) { return itens_.at(static_cast<size_t>(i - 1)); }
  const TArquivo& Item(int i) const { return itens_.at(static_cast<size_t>(i - 1)); }
  // The item's text in a record of `registro.size()` bytes (CopiaCampo).
  std::string Campo(std::string_view registro, int item) const;
  void Limpa();

private:
  std::vector<TArquivo> itens_;
};

class TArquivoLumoTipoZero : public TArquivoLumoTipo {
public:
  TArquivoLumoTipoZero() : TArquivoLumoTipo(26) {}
};
class TArquivoLumoTipoUm : public TArquivoLumoTipo {
public:
  TArquivoLumoTipoUm() : TArquivoLumoTipo(52) {}
};
class TArquivoLumoTipoDois : public TArquivoLumoTipo {
public:
  TArquivoLumoTipoDois() : TArquivoLumoTipo(87) {}
};
class TArquivoLumoTipoNove : public TArquivoLumoTipo {
public:
  TArquivoLumoTipoNove() : TArquivoLumoTipo(10) {}
};

// Fills the four tables for the previous (true) or the current layout.
void PreencheLeiaute(bool anterior, TArquivoLumoTipoZero& zero, TArquivoLumoTipoUm& um, TArquivoLumoTipoDois& dois,
                     TArquivoLumoTipoNove& nove);

} // namespace gdlumo
