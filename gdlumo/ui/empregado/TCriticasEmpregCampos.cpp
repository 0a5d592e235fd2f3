// The field checks of the employee form not yet written and its exit
// handlings that do more than check. Each is wired where it runs (the exit
// wiring of TfmDadosEmpregInteracao.cpp, the steps of "&Ok", the pick
// buttons); until its rules are written it accepts the field as it is. The
// identity and contract checks are in TCriticasEmpregIdentidade.cpp.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

namespace gdlumo {

bool TCriticasEmpreg::SaidaCausaDesligamento() { return true; }

} // namespace gdlumo
