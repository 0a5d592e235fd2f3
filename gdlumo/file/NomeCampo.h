#pragma once
// Field names are compared without regard to ASCII case, as the tables
// compare them; these let hashed maps find a name from a string_view
// without building a string for every look-up.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gdlumo {

struct HashNomeCampo {
  using is_transparent = void;
  std::size_t operator()(std::string_view nome) const {
    std::size_t h = 14695981039346656037ull;
    for (unsigned char c : nome) {
      h ^= (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
      h *= 1099511628211ull;
    }
    return h;
  }
};

struct IgualNomeCampo {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
      if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
      if (x != y) return false;
    }
    return true;
  }
};

template <typename Valor>
using MapaNomeCampo = std::unordered_map<std::string, Valor, HashNomeCampo, IgualNomeCampo>;

} // namespace gdlumo
