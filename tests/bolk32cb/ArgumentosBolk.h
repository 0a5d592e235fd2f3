#pragma once
// Argument sets of the two exports for the tests: a sound slip with a bar
// code that each test changes where it needs.

#include "bolk32cb/Bolk32cb.h"
#include "bolk32cb/DadosBolk.h"
#include "support/TestSupport.h"

#include <array>
#include <string>

namespace bolktest {

// Positions of the arguments (0-based) of BolkPreto.
namespace P {
enum { Nome, Telefone, Periodo, CpfCnpj, Codigo, Referencia, Vencimento, Principal, Multa, Juros, Total,
       TextoPrograma, Observacao, Validade, TextoSegundaVia, Domicilio, Tipo };
}
// Positions of the arguments (0-based) of BolkVerde.
namespace V {
enum { Nome, Telefone, Periodo, Cnpj, Codigo, ReceitaBruta, Percentual, Principal, Multa, Juros, Total,
       TextoPrograma, Observacao, Vencimento, TextoSegundaVia, Domicilio };
}

struct Preto {
  std::array<std::string, 17> a{"EMPRESA EXEMPLO LTDA", " ", "31/12/2009", "123.456.789-09", "2170", " ",
                                "30/04/2010", "150,00", "0,00", "0,00", "150,00", "Vesk 2010",
                                testsupport::cp("Os valores constantes nos campos 07, 08, 09 e 10  estão expressos em Real."),
                                "30/04/2010", " ", " ", "1"};
  int imprime() const {
    return BolkPreto(c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), c(11), c(12), c(13),
                     c(14), c(15), c(16));
  }
  bolk::DadosBolk dados() const {
    const char* args[17];
    for (int i = 0; i < 17; ++i) args[i] = c(i);
    return *bolk::leArgumentosPreto(args);
  }
  const char* c(int i) const { return a[static_cast<std::size_t>(i)].c_str(); }
  std::string& operator[](int i) { return a[static_cast<std::size_t>(i)]; }
};

struct Verde {
  std::array<std::string, 16> a{"MICROEMPRESA EXEMPLO ME", "(61) 3333-4444", "31/03/2010", "12.345.678/0001-95",
                                "6106", "123.456,78", "5,47", "150,00", "0,00", "0,00", "150,00", "Vesk 2010",
                                "Recolhimento mensal.", "20/04/2010", " ", testsupport::cp("Brasília - DF")};
  int imprime() const {
    return BolkVerde(c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), c(11), c(12), c(13),
                     c(14), c(15));
  }
  bolk::DadosBolk dados() const {
    const char* args[16];
    for (int i = 0; i < 16; ++i) args[i] = c(i);
    return *bolk::leArgumentosVerde(args);
  }
  const char* c(int i) const { return a[static_cast<std::size_t>(i)].c_str(); }
  std::string& operator[](int i) { return a[static_cast<std::size_t>(i)]; }
};

// Modulo-10 check digit by the usual rule (weight 2 on the rightmost digit),
// written apart from the library's.
inline int dvModulo10(const std::string& digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    int p = (*it - '0') * peso;
    soma += p > 9 ? p - 9 : p;
    peso = 3 - peso;
  }
  return (10 - soma % 10) % 10;
}

// The 44 digits from positions 5 to 44, with "856" and the check digit.
inline std::string codigoCompleto(const std::string& campos) {
  return "856" + std::to_string(dvModulo10("856" + campos)) + campos;
}

} // namespace bolktest
