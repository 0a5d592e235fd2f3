#pragma once
// Rules of the end of a link: dismissal cause and day (DDMM of the year)
// against each other, the admission and the establishment's closing; notice
// pay; the five rescission values with the months three of them cover.
// Rescission values come as stored (cents) or as the form shows them
// ("0,00"); a month count of "00", "0" or empty is none.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaCausaDesligamento(std::string_view causa);  // in taDesl; "00" none
std::string ValidaDataDesligamento(campo::DataDesligamento desligamento, campo::Ano ano);
// Causes 71, 78 and 80 carry no date, the others one, none without a cause.
std::string ValidaDataDesligamentoCausa(campo::DataDesligamento desligamento, campo::CausaDesligamento causa);
std::string ValidaDesligamentoAdmissao(campo::DataDesligamento desligamento, campo::DataAdmissao admissao,
                                       campo::Ano ano);
std::string ValidaDesligamentoEncerramento(campo::DataDesligamento desligamento,
                                           campo::DataEncerramento encerramento, campo::Ano ano);
// Every link of an establishment that closed in the year needs a cause.
std::string ValidaCausaEncerramento(campo::IndicadorEncerramento encerrou, campo::Ano anoBaseEstabelecimento,
                                    campo::CausaDesligamento causa, campo::Ano ano);
std::string ValidaAvisoPrevio(std::string_view valor);        // nine digits
// Only causes 11 and 21 carry notice pay.
std::string ValidaAvisoPrevioCausa(campo::ValorCentavos valor, campo::CausaDesligamento causa);
std::string ValidaValorGlobal(std::string_view valor);        // eight digits
std::string ValidaMesesCompetencia(std::string_view meses);   // two digits
// Rescission values belong to dismissed links.
std::string ValidaValorSemDesligamento(campo::CausaDesligamento causa, campo::ValorGlobal valor);
// A value and the months it covers go together.
std::string ValidaBancoHorasMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses);
std::string ValidaDissidioMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses);
std::string ValidaGratificacoesMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses);

// The five rescission values, cents.
struct VerbasRescisorias {
  std::string_view ferias;         // VaGlobalFerias
  std::string_view multas;         // VaGlobalMultas
  std::string_view bancoHoras;     // VaGlobalBcoHoras
  std::string_view dissidio;       // VaGlobalDissidio
  std::string_view gratificacoes;  // VaGlobalGratificacoes
};
// A dismissed link shows some rescission value.
std::string ValidaVerbasRescisorias(const VerbasRescisorias& verbas);

} // namespace gdlumo
