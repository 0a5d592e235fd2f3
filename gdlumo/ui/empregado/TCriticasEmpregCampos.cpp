// The field checks of the employee form not yet written and its exit
// handlings that do more than check. Each is wired where it runs (the exit
// wiring of TfmDadosEmpregInteracao.cpp, the steps of "&Ok", the pick
// buttons); until its rules are written it accepts the field as it is. The
// identity and contract checks are in TCriticasEmpregIdentidade.cpp.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

namespace gdlumo {

bool TCriticasEmpreg::CriticaMotivoAfastamento(int, bool) { return true; }
bool TCriticasEmpreg::CriticaInicioAfastamento(int) { return true; }
bool TCriticasEmpreg::CriticaFimAfastamento(int) { return true; }
bool TCriticasEmpreg::CriticaOrdemAfastamentos() { return true; }
bool TCriticasEmpreg::CriticaDiasAfastamento() { return true; }
bool TCriticasEmpreg::CriticaHorasMes(int) { return true; }
bool TCriticasEmpreg::CriticaMesesRescisao(int) { return true; }
bool TCriticasEmpreg::SaidaCausaDesligamento() { return true; }
bool TCriticasEmpreg::SaidaDataDesligamento() { return true; }
bool TCriticasEmpreg::SaidaAvisoPrevio() { return true; }
bool TCriticasEmpreg::VarreduraRemuneracoes() { return true; }

} // namespace gdlumo
