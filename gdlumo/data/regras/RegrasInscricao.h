#pragma once
// Rules of the numbers that identify the parties of the declaration: the
// establishment's CNPJ or CEI with its prefix and linked CEI, the
// responsible's registration of any kind, the employee's PIS/PASEP and CPF.
// Besides "0000", callers accept the classification answers "0049"/"0050"
// (valid as CNPJ and as CEI), "0051" (CNPJ only), "0052" (CEI only) and
// "0056" (a CPF).

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

// NuPrefixoEstabelecimento: two characters 0-9 or A-Z.
std::string ValidaPrefixo(std::string_view prefixo);
// CoCgcCeiEstabelecimento or CoCgcCeiResponsavel, 14 digits, classified.
std::string ValidaCnpjCei(std::string_view inscricao);
// A registration of the responsible; kind 11 reads it as a CPF (its 11
// digits, or behind "000"), any other kind as a CNPJ or CEI.
std::string ValidaInscricao(std::string_view numero, int tipo);
std::string ValidaTipoInscricaoResponsavel(std::string_view tipo);      // "1", "3" or "4"
std::string ValidaTipoInscricaoEstabelecimento(std::string_view tipo);  // "1" or "3"
std::string ValidaCeiVinculado(std::string_view ceiVinculado);          // all zeros or a CEI
// A CEI establishment cannot itself be linked to a CEI. An empty linked CEI
// counts as none.
std::string ValidaVinculadoInscricaoCei(campo::TipoInscricao tipo, campo::CeiVinculado ceiVinculado);
// The registration's check digits against its type "1" or "3".
std::string ValidaCnpjCeiPorTipo(campo::Inscricao inscricao, campo::TipoInscricao tipo);
// The responsible form's registration against its type "1", "3" or "4"
// (a CPF as its 11 digits).
std::string ValidaInscricaoPorTipo(campo::Inscricao inscricao, campo::TipoInscricao tipo);
std::string ValidaPis(std::string_view pis);
std::string ValidaPisInscricao(campo::Pis pis, campo::TipoInscricao tipo);
std::string ValidaCpfEmpregado(std::string_view cpf);      // optional
std::string ValidaCpfResponsavel(std::string_view cpf);    // required
// A responsible registered by CPF (type "4") carries that CPF in the
// registration field.
std::string ValidaCpfResponsavelInscricao(campo::Inscricao inscricao, campo::Cpf cpf, campo::TipoInscricao tipo);

} // namespace gdlumo
