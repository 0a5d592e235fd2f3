#pragma once
// Rules of the employee's personal data: sex, race, disability, birth date,
// nationality and arrival, schooling, the work card (CTPS) and when a CPF or
// a work card is required. Callers run the cross-field rules only after the
// single-field rules of their fields answered "0000".

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaSexo(std::string_view sexo);                      // "1" or "2"
std::string ValidaRaca(std::string_view raca);                      // in taRaca
std::string ValidaIndicadorDeficiencia(std::string_view indicador); // "1" or "2"
std::string ValidaTipoDeficiencia(campo::TipoDeficiencia tipo, campo::IndicadorDeficiencia indicador,
                                  VarianteArquivo variante);
// DaNascimentoEmpregado or DaNascimentoRespArquivo: a real date after 1900.
std::string ValidaDataNascimento(std::string_view data);
// Years between the birth and the year (no exact age).
std::string ValidaNascimentoAnoBase(campo::DataNascimento nascimento, campo::Ano ano);
std::string ValidaNacionalidade(std::string_view nacionalidade);    // in taNacionalidade
std::string ValidaAnoChegada(std::string_view ano);                 // four digits
// Brazilians ("10") have no arrival year, others one.
std::string ValidaChegadaNacionalidade(campo::AnoChegada chegada, campo::Nacionalidade nacionalidade);
std::string ValidaChegadaAnoBase(campo::AnoChegada chegada, campo::Ano ano, campo::Nacionalidade nacionalidade);
std::string ValidaChegadaNascimento(campo::AnoChegada chegada, campo::DataNascimento nascimento,
                                    campo::Nacionalidade nacionalidade);
std::string ValidaInstrucao(std::string_view instrucao);            // in taInstrucao
std::string ValidaNumeroCtps(std::string_view numero);              // digits
// The second argument (the bond, as the callers pass it) plays no part.
std::string ValidaNumeroCtpsTamanho(campo::NumeroCtps numero, campo::Vinculo vinculo);
std::string ValidaSerieCtps(std::string_view serie);                // printable
// Work-card number and series go together.
std::string ValidaCtpsNumeroSerie(campo::NumeroCtps numero, campo::SerieCtps serie);
// A letter or digit and four digits for foreigners; up to five digits for
// nationalities "10" and "20".
std::string ValidaSerieCtpsFormato(campo::SerieCtps serie, campo::Nacionalidade nacionalidade,
                                   campo::NumeroCtps numero);
// A work card or a CPF; a dismissed employee with a work card also a CPF.
std::string ValidaCtpsCpf(campo::NumeroCtps numero, campo::Cpf cpf, campo::Vinculo vinculo,
                          campo::DataDesligamento desligamento);
// Bonds that need a CPF while the link is not dismissed, unless a court
// permit covers the minor.
std::string ValidaCpfObrigatorio(campo::Cpf cpf, campo::Vinculo vinculo, campo::DataDesligamento desligamento,
                                 campo::IndicadorAlvara alvara);

} // namespace gdlumo
