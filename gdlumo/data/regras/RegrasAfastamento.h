#pragma once
// Rules of the up to three absences of a link in the base year: reasons,
// start and end dates (DDMM), the total of days away, the order of the
// slots, and the dates against admission, dismissal and each other.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaMotivoAfastamento(std::string_view motivo);  // 10, 20, ... 70; "00" none
std::string ValidaDataAfastamento(campo::DataAfastamento data, campo::Ano ano);
// A reason needs its dates, dates need a reason.
std::string ValidaDataAfastamentoMotivo(campo::DataAfastamento data, campo::MotivoAfastamento motivo,
                                        ExtremoAfastamento extremo);
// The first absence given needs days away.
std::string ValidaDiasAfastamentoMotivo(const MotivosAfastamentos& motivos, campo::DiasAfastamento dias);
std::string ValidaQuantidadeDiasAfastamento(campo::DiasAfastamento dias, campo::MotivoAfastamento primeiroMotivo);
// The slots fill in order.
std::string ValidaOrdemMotivosAfastamento(const MotivosAfastamentos& motivos);
std::string ValidaAfastamentoAdmissao(campo::DataAfastamento data, campo::DataAdmissao admissao, campo::Ano ano);
// The year argument plays no part.
std::string ValidaAfastamentoDesligamento(campo::DataAfastamento data, campo::DataDesligamento desligamento,
                                          campo::Ano ano);
std::string ValidaPeriodoAfastamento(campo::InicioAfastamento inicio, campo::FimAfastamento fim);

} // namespace gdlumo
