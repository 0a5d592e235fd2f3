#pragma once
// The statement of the beneficiary search, built from the criteria of the
// search frame: one row per item of the declarant and of the annex types the
// declaration has (or, in picker mode, one row per beneficiary), the
// conditions of the CPF/CNPJ and of the name, and the PLAN line the
// criteria choose. Every value typed by the user travels as a parameter, so
// a name with an apostrophe is a name like any other.

#include "platform/firebird/FbValue.h"

#include <string>
#include <utility>
#include <vector>

namespace vesk {

// The CPF/CNPJ criteria in the order of their list.
enum class TCriterioNi { Completo, ParteInicialCpf, ParteInicialCnpj, SomentePF, SomentePJ };
// The name criteria in the order of their list.
enum class TCriterioNome { Exatamente, ParteInicial, PrimeiraPalavra, TodasPalavras };

struct TCriteriosPesquisa {
  bool selBeneficiario = false;  // picker mode
  std::string tiposAnexo;        // "0" funds, "1" court, both, or none
  std::string codigo;            // the code box (counts with 4 characters)
  std::string cpfCnpj;           // the CPF/CNPJ box as typed
  TCriterioNi criterioNi = TCriterioNi::Completo;
  // "Completo": the kind ("1" CPF, "2" CNPJ) and the number without check
  // digits of the typed number, as its strict setter accepted it.
  std::string tipoNi, niSemDV;
  std::string nome;  // normalised (upper case, accents folded)
  TCriterioNome criterioNome = TCriterioNome::ParteInicial;
};

struct TConsultaPesquisa {
  std::vector<std::string> linhas;  // the statement, the PLAN line last
  std::vector<std::pair<std::string, platform::fb::Value>> parametros;
  std::string plano;       // the PLAN line, empty for none
  bool ordenaPorNi = false;  // the result goes by CPF/CNPJ and code
};

TConsultaPesquisa MontaConsultaPesquisa(const TCriteriosPesquisa& criterios);

} // namespace vesk
