#pragma once
// Rules of the establishment record's own data: activity (CNAE) and legal
// nature with their consistency with the company name, data-base month,
// nil declaration, the workers' meal programme (PAT), size, the Simples
// regime, activity in the base year and the closing of the activity.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaCnae(std::string_view cnae);                       // CoCnae2, in taCNAE
std::string ValidaNaturezaJuridica(std::string_view natureza);       // in taNatJu
// A prefecture's name ("PREFEITURA...", "PREF", "PREF.") needs legal nature 1031.
std::string ValidaNaturezaPrefeitura(campo::NaturezaJuridica natureza, campo::RazaoSocial razaoSocial);
// Condominium and building names need activity 8112500 ("0362"), a
// prefecture's an activity of group 84 ("0363").
std::string ValidaCnaeRazaoSocial(campo::Cnae cnae, campo::RazaoSocial razaoSocial);
std::string ValidaMesDataBase(std::string_view mes);                 // "00" passes here
// A declaration with employees (flag "0") needs a data-base month.
std::string ValidaMesDataBaseObrigatorio(campo::MesDataBase mes, campo::IndicadorNegativa negativa);
std::string ValidaIndicadorNegativa(std::string_view negativa);      // "0" or "1"
// Neither a CEI establishment nor one linked to a CEI may file a nil
// declaration; an empty linked CEI counts as present.
std::string ValidaNegativaInscricao(campo::IndicadorNegativa negativa, campo::TipoInscricao tipo,
                                    campo::CeiVinculado ceiVinculado);
std::string ValidaParticipaPat(std::string_view participa);          // "1" or "2"
std::string ValidaQuantidadeVinculosPat(std::string_view quantidade); // optional, six digits
// A non-participant ("2") serves no links. Run after ValidaParticipaPat
// and ValidaQuantidadeVinculosPat accepted the fields.
std::string ValidaVinculosPat(campo::ParticipaPat participa, campo::VinculosPatMenor5 menor5,
                              campo::VinculosPatMaior5 maior5);
std::string ValidaPercentualPat(std::string_view percentual);        // optional, 0 to 100
// A non-participant supplies no meals in any form. Run after
// ValidaPercentualPat accepted each percentage.
std::string ValidaPercentuaisPat(campo::ParticipaPat participa, const PercentuaisPat& percentuais);
std::string ValidaPorte(std::string_view porte);                     // "1" to "4"
std::string ValidaOptanteSimples(std::string_view optante);          // "1" or "2"
// Size 3 excludes the Simples regime.
std::string ValidaSimplesPorte(campo::OptanteSimples optante, campo::Porte porte);
std::string ValidaAtividadeAnoBase(std::string_view atividade);      // "1" or "2"
// A closing date (DDMMYYYY) within the year or the next one when the
// activity closed ("1"), none otherwise.
std::string ValidaEncerramentoAtividade(campo::IndicadorEncerramento encerrou, campo::DataEncerramento data,
                                        campo::Ano ano, VarianteArquivo variante);

} // namespace gdlumo
