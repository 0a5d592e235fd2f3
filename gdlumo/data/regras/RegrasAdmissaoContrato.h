#pragma once
// Rules of the link's contract: admission date and type, ages at admission
// (minors, court permits, apprentices of bond "55"), the bond against the
// PIS, the inscription type, the activity and the legal nature, occupation
// against schooling, weekly hours and the contractual salary. Dates are
// DDMMYYYY; B is the base year (AnoBaseRegras).

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaDataAdmissao(std::string_view admissao);   // a real date after 1910
std::string ValidaTipoAdmissao(std::string_view tipo);       // in taAdmissao
std::string ValidaAdmissaoAnoBase(campo::DataAdmissao admissao, campo::Ano ano);
// The establishment closed (DaEncerramentoAtividade) before the admission.
std::string ValidaAdmissaoEncerramento(campo::DataEncerramento encerramento, campo::DataAdmissao admissao);
// A foreigner admitted before arriving.
std::string ValidaAdmissaoChegada(campo::AnoChegada chegada, campo::DataAdmissao admissao,
                                  campo::Nacionalidade nacionalidade);
// Exact age at admission: under 10 "0173", 10 to 13 "0171".
std::string ValidaIdadeAdmissao(campo::DataNascimento nascimento, campo::DataAdmissao admissao);
std::string ValidaIndicadorAlvara(std::string_view alvara);  // "1" or "2"
// Minors admitted at 10 to 15 need a court permit, apprentices admitted
// under 16 or adults none.
std::string ValidaMenorAprendizAlvara(campo::IndicadorAlvara alvara, campo::DataNascimento nascimento,
                                      campo::Vinculo vinculo, campo::DataAdmissao admissao);
// An apprentice without disability is 14 to 24 years old.
std::string ValidaIdadeAprendiz(campo::Vinculo vinculo, campo::DataNascimento nascimento, campo::DataAdmissao admissao,
                                campo::IndicadorDeficiencia deficiencia);
std::string ValidaVinculo(std::string_view vinculo);         // in taTpVinc
std::string ValidaVinculoPis(campo::Vinculo vinculo, campo::Pis pis);
std::string ValidaVinculoInscricao(campo::Vinculo vinculo, campo::TipoInscricao tipo);
std::string ValidaVinculoCnae(campo::Vinculo vinculo, campo::Cnae cnae);
std::string ValidaVinculoNatureza(campo::Vinculo vinculo, campo::NaturezaJuridica natureza);
std::string ValidaCbo(std::string_view cbo);                 // in taCBO, some refused outright
std::string ValidaCboInstrucao(campo::Instrucao instrucao, campo::Cbo cbo);
std::string ValidaHorasSemanais(std::string_view horas);     // 1 to 44
std::string ValidaTipoSalario(std::string_view tipo);        // in taSalario
std::string ValidaValorSalario(std::string_view salario);    // nine digits
// The monthly (type "1") salary within the minimum wage and its ceiling.
std::string ValidaSalarioContratual(campo::ValorCentavos salario, campo::TipoSalario tipo, campo::Vinculo vinculo);
// Bonds that need a contractual salary (the form's check); the first
// absence's dates play no part.
std::string ValidaSalarioObrigatorio(campo::Vinculo vinculo, campo::ValorCentavos salario,
                                     campo::InicioAfastamento inicioAfastamento, campo::FimAfastamento fimAfastamento);

} // namespace gdlumo
