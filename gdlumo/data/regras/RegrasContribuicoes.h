#pragma once
// Rules of the union and association contributions, each a beneficiary's
// CNPJ and a global value: the establishment's union, associative,
// assistential and confederative contributions and the CNPJ that
// centralises its union contribution; the employee's union contribution,
// two associative ones, the assistential and the confederative; and the
// union-membership flags. Callers accept "0000", "0050" and "0051" from the
// CNPJ rules; "0052" (a CEI) is a refusal for them.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

// A head office's CNPJ; a branch only as the union contribution of the
// registry's own branch.
std::string ValidaCnpjContribuicao(campo::CnpjContribuicao cnpj, TipoContribuicao tipo, Registro registro,
                                   PermiteZeros zeros);
// Neither the establishment itself nor a bank's head office.
std::string ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao cnpj, campo::Inscricao estabelecimento,
                                           Registro registro);
// Another establishment of the same root.
std::string ValidaCnpjCentralizada(campo::CnpjCentralizada cnpj, campo::Inscricao estabelecimento,
                                   PermiteZeros zeros);
std::string ValidaCentralizadora(campo::TipoInscricao tipo, campo::CnpjCentralizada cnpj,
                                 campo::IndicadorCentralizada centralizada, VarianteArquivo variante);

// What ValidaSindicalOuCentralizada reads of an establishment; fill it by name.
struct SindicalOuCentralizada {
  std::string_view cnpjSindical;      // CoCNPJSindical
  std::string_view cnpjCentralizada;  // CoCNPJCentralizada
  std::string_view negativa;          // InLumoNegEstabelecimento
  VarianteArquivo variante = VarianteArquivo::Nao;
  std::string_view optanteSimples;    // InOptanteSimples
  std::string_view natureza;          // CoNaturezaJuridica
};
// An establishment with employees pays a union contribution or has it
// centralised, unless a public or non-profit Simples one.
std::string ValidaSindicalOuCentralizada(const SindicalOuCentralizada& estabelecimento);
// Not both.
std::string ValidaSindicalECentralizada(campo::CnpjContribuicao cnpjSindical, campo::CnpjCentralizada cnpjCentralizada,
                                        VarianteArquivo variante);
std::string ValidaCnpjSindicatoEmpregadores(std::string_view cnpj);   // in tbEmpreg
std::string ValidaCnpjSindicatoTrabalhadores(std::string_view cnpj);  // in tbTrab
std::string ValidaValorContribuicaoEstabelecimento(std::string_view valor);  // nine digits
std::string ValidaValorContribuicaoEmpregado(std::string_view valor);        // eight digits
// A value needs a beneficiary; an employee's union contribution one unless
// the bond is exempt. The file variant and the record do not change it.
std::string ValidaContribuicaoCnpjValor(campo::CnpjContribuicao cnpj, campo::ValorContribuicao valor,
                                        TipoContribuicao tipo, campo::Vinculo vinculo, VarianteArquivo variante,
                                        Registro registro);
std::string ValidaAssociativasDistintas(campo::CnpjContribuicao primeira, campo::CnpjContribuicao segunda);
std::string ValidaAssociativaSindicalizada(campo::CnpjContribuicao cnpj, campo::IndicadorSindicalizado sindicalizado,
                                           Registro registro);
std::string ValidaSegundaAssociativaSindicalizado(campo::CnpjContribuicao cnpj,
                                                  campo::IndicadorSindicalizado sindicalizado);
std::string ValidaIndicadorSindicalizado(std::string_view sindicalizado);  // "1" or "2"

} // namespace gdlumo
