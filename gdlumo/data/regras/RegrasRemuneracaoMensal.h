#pragma once
// Rules of the twelve monthly remunerations and hour counts of a link:
// each value against the minimum wage and its ceiling, months outside the
// link's period, values that look mistyped, the apprentice's months, the
// rule that a link shows remuneration at all, and hours against values and
// period. Values are cents; months "01".."12" or "1".."12"; B is the base
// year (AnoBaseRegras).

#include "gdlumo/data/regras/Argumentos.h"

#include <array>
#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaRemuneracaoMensal(campo::ValorCentavos valor, campo::Mes mes, campo::TipoSalario tipo,
                                    campo::Vinculo vinculo, campo::NaturezaJuridica natureza,
                                    campo::DataDesligamento desligamento, campo::DataAdmissao admissao, campo::Ano ano);
std::string ValidaRemuneracaoAposDesligamento(campo::Mes mes, campo::DataDesligamento desligamento);
std::string ValidaRemuneracaoAntesAdmissao(campo::Mes mes, campo::DataAdmissao admissao, campo::Ano ano);
// A value exactly ten times the reference (the month before's).
std::string ValidaRemuneracaoDezVezes(campo::ValorCentavos valor, campo::Mes mes, campo::ValorReferencia referencia);
// Far above what the schooling suggests, for private legal natures.
std::string ValidaRemuneracaoInstrucao(campo::ValorCentavos valor, campo::Instrucao instrucao,
                                       campo::NaturezaJuridica natureza, campo::Mes mes);
// An apprentice paid after turning 24 or before turning 14 in the year.
std::string ValidaRemuneracaoAprendiz(campo::Mes mes, campo::Vinculo vinculo, campo::DataNascimento nascimento,
                                      campo::TipoDeficiencia deficiencia, campo::Ano ano);
// Under 70 % of the contractual salary in a month without absence, before
// the dismissal.
std::string ValidaRemuneracaoMinimaContratual(campo::ValorCentavos valor, campo::Mes mes, campo::TipoSalario tipo,
                                              campo::SalarioContratual salario, const DatasAfastamentos& afastamentos,
                                              campo::Vinculo vinculo, campo::DataDesligamento desligamento,
                                              campo::DataAdmissao admissao);

// What ValidaRemuneracaoInformada reads of a link; fill it by name.
struct RemuneracaoInformada {
  std::string_view motivoPrimeiroAfastamento;  // CoMotivoPrimAfas
  std::string_view inicioPrimeiroAfastamento;  // DDMM
  std::string_view fimPrimeiroAfastamento;     // DDMM
  std::string_view diasAfastamento;            // QtDiasAfas
  std::array<long long, 12> valores{};         // cents, January first
  std::string_view admissao;                   // DDMMYYYY
  std::string_view causaDesligamento;          // CoCausaDesligamento
  std::string_view desligamento;               // DDMM
  long long total = 0;                         // cents
};
// A link shows remuneration, unless an absence or dismissal excuses it.
std::string ValidaRemuneracaoInformada(const RemuneracaoInformada& link);

std::string ValidaHorasTrabalhadas(std::string_view horas);       // digits
std::string ValidaLimiteHorasTrabalhadas(std::string_view horas); // at most 100
std::string ValidaHorasSemRemuneracao(campo::HorasMes horas, campo::ValorCentavos valor);

// What ValidaHorasMesVinculo reads of one month; fill it by name.
struct HorasMesVinculo {
  long long valor = 0;           // the month's value in cents
  int horas = 0;                 // the month's hours
  int mes = 0;                   // 1 to 12
  std::string_view anoEncerramento;  // characters 5-8 of DaEncerramentoAtividade
  std::string_view admissaoMesAno;   // characters 3-8 of the admission, MMYYYY
  int mesDesligamento = 0;       // 0 when the link continues
};
// Hours in a month outside the link's period, or without value.
std::string ValidaHorasMesVinculo(const HorasMesVinculo& mes);

} // namespace gdlumo
