#pragma once
// Rules of the two payments of the 13th salary of a link, the advance and
// the final instalment, each a month ("01".."12", the final also "99"; "00"
// none) and a value in cents: each by itself, month and value together,
// the months within the link's period and in order, the values below the
// ceiling of their month.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaMes13Adiantamento(std::string_view mes);
std::string ValidaValor13AdiantamentoTamanho(std::string_view valor);
std::string ValidaMes13ParcelaFinalFaixa(std::string_view mes);
std::string ValidaValor13ParcelaFinalTamanho(std::string_view valor);
std::string ValidaValor13Adiantamento(campo::Mes13Adiantamento mes, campo::ValorCentavos valor);
std::string ValidaValor13ParcelaFinal(campo::Mes13ParcelaFinal mes, campo::ValorCentavos valor);
// The final instalment comes after the advance.
std::string ValidaMes13ParcelaFinal(campo::Mes13Adiantamento adiantamento, campo::Mes13ParcelaFinal final);
std::string ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento mes, campo::DataAdmissao admissao, campo::Ano ano);
// The employee form's admission test, for either month.
std::string ValidaMes13Admissao(campo::Mes mes, campo::DataAdmissao admissao, campo::Ano ano);
std::string ValidaMes13AdiantamentoDesligamento(campo::Mes13Adiantamento mes, campo::DataDesligamento desligamento);
std::string ValidaMes13ParcelaFinalDesligamento(campo::Mes13ParcelaFinal mes, campo::DataDesligamento desligamento);

} // namespace gdlumo
