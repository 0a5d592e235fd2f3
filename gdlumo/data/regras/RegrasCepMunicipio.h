#pragma once
// Rules that tie an address to the code tables: postal code (CEP),
// municipality and its name, state, area code (DDD) and telephone. A state
// is the two-digit code that begins every municipality code.
//
// ValidaMunicipio leaves the municipality it found current in taMunicipio;
// ValidaNomeMunicipio reads that row, so callers run ValidaMunicipio first.

#include "gdlumo/data/regras/Argumentos.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaCep(std::string_view cep);
std::string ValidaMunicipio(std::string_view municipio);
std::string ValidaMunicipioTrabalho(std::string_view municipio);  // CoMunicipioTrabalho
// The state's abbreviation, found without regard to case.
std::string ValidaUf(std::string_view sigla);
// Width of the municipality name in the establishment and responsible
// records: a longer table name is stored cut to it.
constexpr std::size_t kLarguraNomeMunicipio = 30;
// The typed municipality name against the row ValidaMunicipio left current;
// the table's name cut to the record's width is that name too.
std::string ValidaNomeMunicipio(std::string& nome);
// The abbreviation (untrimmed) must be the municipality's state's.
std::string ValidaUfMunicipio(campo::Municipio municipio, campo::SiglaUf sigla);
// The CEP within the municipality's ranges, its single CEP or the
// exceptions of its state. A municipality missing from the table answers
// "0090", as ValidaMunicipio does.
std::string ValidaCepMunicipio(campo::Cep cep, campo::Municipio municipio, SemCepMunicipal semCepMunicipal);
// The first five CEP digits accepted for a municipality whose own ranges do
// not hold them.
std::string ValidaCepExcecaoUf(campo::Cep cep, campo::Municipio municipio);
// The CEP within the ranges of the state (two-digit code).
std::string ValidaCepUf(campo::Cep cep, campo::CodigoUf uf);
std::string ValidaDdd(std::string_view ddd);
std::string ValidaTelefone(std::string_view telefone);
// Area code and telephone go together (all zeros count as absent).
std::string ValidaTelefoneCompleto(campo::Ddd ddd, campo::Telefone telefone);
// The area code belongs to the state (two-digit code).
std::string ValidaDddUf(campo::Ddd ddd, campo::CodigoUf uf);

} // namespace gdlumo
