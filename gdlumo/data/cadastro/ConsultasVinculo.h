#pragma once
// The employee form's look-ups by PIS/PASEP in Bd8vinc, run on the
// data-entry module's free query (quBuscaEmpreg), which each replaces and
// closes again: the personal data of a worker already declared in the base
// year, the distinct identities one PIS carries, and the links that would
// duplicate one. Values are CP1252 as stored.

#include "platform/table/Query.h"

#include <optional>
#include <string>
#include <vector>

namespace gdlumo {

// What a new link may copy from another link of the same worker.
struct DadosPessoais {
  std::string nome;
  std::string nascimento;
  std::string nacionalidade;
  std::string anoChegada;
  std::string instrucao;
  std::string carteira;
  std::string serieCarteira;
  std::string raca;
  std::string indicadorDeficiencia;
  std::string deficiencia;
  std::string sexo;
  std::string cpf;
};

// The first link of that PIS in the base year, in any establishment.
std::optional<DadosPessoais> BuscaDadosPessoais(platform::table::Query& consulta, const std::string& anoBase,
                                                const std::string& pis);

struct IdentidadePis {
  std::string nome;
  std::string nascimento;
  std::string cpf;
};

// The distinct name, birth date and CPF the PIS carries in the base year.
std::vector<IdentidadePis> IdentidadesPis(platform::table::Query& consulta, const std::string& anoBase,
                                          const std::string& pis);

// The link's identification in an establishment (CNPJ or CEI and its kind).
struct IdentificacaoVinculo {
  std::string pis;
  std::string inscricao;
  std::string tipoInscricao;
  std::string desligamento;
  std::string cbo;
  std::string admissao;
};

// How many stored links have that identification, of any base year and
// prefix.
long long ContaVinculosIguais(platform::table::Query& consulta, const IdentificacaoVinculo& vinculo);

} // namespace gdlumo
