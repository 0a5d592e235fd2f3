#pragma once
// The operating-system digit of the declaration's last record. The digit is
// defined for the versions of one desktop family only; any other system
// (this one included) is "osUnknown", digit "0".

#include <string>

namespace gdlumo {

class TOSInfo {
public:
  enum class Familia { Nenhuma, Win9x, NT };
  struct Versao {
    Familia familia = Familia::Nenhuma;
    int maior = 0;
    int menor = 0;
  };

  // The running system (never of that family here).
  static Versao VersaoAtual() { return {}; }
  static bool IsWin9x(const Versao& v) { return v.familia == Familia::Win9x; }
  static bool IsWinNT(const Versao& v) { return v.familia == Familia::NT; }
  // "osWin95" ... "osWin7", or "osUnknown".
  static std::string NomeVersao(const Versao& v);
  // "1" ... "9"; "0" for "osUnknown" and any other name.
  static std::string Digito(const std::string& nomeVersao);
};

} // namespace gdlumo
