// The field checks of the employee form and its exit handlings that do more
// than check. Each is wired where it runs (the exit wiring of
// TfmDadosEmpregInteracao.cpp, the steps of "&Ok", the pick buttons); until
// its rules are written here it accepts the field as it is.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

namespace gdlumo {

bool TCriticasEmpreg::CriticaPis() { return true; }
bool TCriticasEmpreg::CriticaNomeEmpregado() { return true; }
bool TCriticasEmpreg::CriticaNascimento(bool) { return true; }
bool TCriticasEmpreg::CriticaRaca(bool) { return true; }
bool TCriticasEmpreg::CriticaTipoDeficiencia(bool) { return true; }
bool TCriticasEmpreg::CriticaSexo(bool) { return true; }
bool TCriticasEmpreg::CriticaNacionalidade(bool) { return true; }
bool TCriticasEmpreg::CriticaAnoChegada() { return true; }
bool TCriticasEmpreg::CriticaInstrucao() { return true; }
bool TCriticasEmpreg::CriticaNumeroCtps() { return true; }
bool TCriticasEmpreg::CriticaSerieCtps() { return true; }
bool TCriticasEmpreg::CriticaCpf() { return true; }
bool TCriticasEmpreg::CriticaUsoEmpresa() { return true; }
bool TCriticasEmpreg::CriticaAdmissao(bool) { return true; }
bool TCriticasEmpreg::CriticaTipoAdmissao() { return true; }
bool TCriticasEmpreg::CriticaSalario() { return true; }
bool TCriticasEmpreg::CriticaHorasSemanais() { return true; }
bool TCriticasEmpreg::CriticaTipoSalario(bool) { return true; }
bool TCriticasEmpreg::CriticaCbo(bool) { return true; }
bool TCriticasEmpreg::CriticaVinculo(bool) { return true; }
bool TCriticasEmpreg::CriticaAlvara() { return true; }
bool TCriticasEmpreg::CriticaCausaDesligamento() { return true; }
bool TCriticasEmpreg::CriticaDataDesligamento() { return true; }
bool TCriticasEmpreg::CriticaAvisoPrevio() { return true; }
bool TCriticasEmpreg::CriticaMunicipioTrabalho() { return true; }
bool TCriticasEmpreg::CriticaMotivoAfastamento(int, bool) { return true; }
bool TCriticasEmpreg::CriticaInicioAfastamento(int) { return true; }
bool TCriticasEmpreg::CriticaFimAfastamento(int) { return true; }
bool TCriticasEmpreg::CriticaOrdemAfastamentos() { return true; }
bool TCriticasEmpreg::CriticaDiasAfastamento() { return true; }
bool TCriticasEmpreg::CriticaSalarioObrigatorio() { return true; }
bool TCriticasEmpreg::CriticaCnpjContribuicao(int) { return true; }
bool TCriticasEmpreg::CriticaValorContribuicao(int, bool) { return true; }
bool TCriticasEmpreg::CriticaSindicalizadoAssociativa(int) { return true; }
bool TCriticasEmpreg::CriticaMes13Adiantamento(bool) { return true; }
bool TCriticasEmpreg::CriticaValor13Adiantamento(bool) { return true; }
bool TCriticasEmpreg::CriticaMes13ParcelaFinal(bool) { return true; }
bool TCriticasEmpreg::CriticaValor13ParcelaFinal(bool) { return true; }
bool TCriticasEmpreg::CriticaRemuneracaoMes(int) { return true; }
bool TCriticasEmpreg::CriticaHorasMes(int) { return true; }
bool TCriticasEmpreg::CriticaValorRescisao(int) { return true; }
bool TCriticasEmpreg::CriticaMesesRescisao(int) { return true; }
bool TCriticasEmpreg::SaidaDeficiencia() { return true; }
bool TCriticasEmpreg::SaidaAlvara() { return true; }
bool TCriticasEmpreg::SaidaCausaDesligamento() { return true; }
bool TCriticasEmpreg::SaidaDataDesligamento() { return true; }
bool TCriticasEmpreg::SaidaAvisoPrevio() { return true; }
bool TCriticasEmpreg::SaidaSindicalizado() { return true; }
bool TCriticasEmpreg::SaidaCnpjContribuicao(int) { return true; }
bool TCriticasEmpreg::SaidaValor13(bool) { return true; }
bool TCriticasEmpreg::VarreduraRemuneracoes() { return true; }

} // namespace gdlumo
