// Checks of a link's leaves, work municipality, union contributions and the
// global values paid at once.
#include "gdlumo/data/analise/ExecucaoAnalise.h"
#include "gdlumo/data/regras/RegrasAfastamento.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasDesligamento.h"

#include <array>

namespace gdlumo {

namespace {

constexpr auto E = Severidade::Erro;
constexpr auto W = Severidade::Aviso;
constexpr auto V = TipoRegistro::Vinculo;

// The rules answer with a four-digit text: "0000" is a pass, and anything else is the code that
// goes into the log. The checks below log a fault with registra() once for each field involved,
// then count it once with conta() if it is an error.
bool ok(const std::string& resposta) { return resposta == "0000"; }

// This list and the next two run in parallel: one index picks the motive, start and end of the
// same leave, so their order must agree.
constexpr std::array<const char*, 3> CamposMotivo{"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
constexpr std::array<const char*, 3> CamposInicio{"DaInicioprimeiroAfas", "DaInicioSegundoAfas",
                                                  "DaInicioTerceiroAfas"};
constexpr std::array<const char*, 3> CamposFim{"DaFinalPrimeiroAfas", "DaFinalSegundoAfas", "DaFinalTerceiroAfas"};

// One row per contribution: the two link fields and the label codes they are logged under. The
// position in the list matters, as the checks treat 0 as the union contribution and 1 and 2 as the
// associative pair.
struct ContribuicaoVinculo {
  const char* cnpj;
  const char* rotuloCnpj;
  const char* valor;
  const char* rotuloValor;
  TipoContribuicao tipo;
};

// Checks 56-65: union, first and second associative, assistance, confederative.
constexpr std::array<ContribuicaoVinculo, 5> Contribuicoes{{
    {"CoCNPJSindical", "3652", "VaGlobalSindical", "3653", TipoContribuicao::Sindical},
    {"CoCNPJPrimAssociativa", "3754", "VaGlobalPrimAssociativa", "3651", TipoContribuicao::Associativa},
    {"CoCNPJSegAssociativa", "3755", "VaGlobalSegAssociativa", "3651", TipoContribuicao::Associativa},
    {"CoCNPJAssistencial", "3654", "VaGlobalAssistencial", "3655", TipoContribuicao::Assistencial},
    {"CoCNPJConfederativa", "3656", "VaGlobalConfederativa", "3657", TipoContribuicao::Confederativa},
}};

} // namespace

// k is 0 to 2 and is used as an index without a check.
void ExecucaoAnalise::consisteMotivoAfastamento(int k) {
  const std::string motivo = v(CamposMotivo[static_cast<size_t>(k)]);
  const std::string a = ValidaMotivoAfastamento(motivo);
  if (!ok(a)) { registra(E, V, a, "3636", motivo); conta(); }
}

// Checks one end of leave k (0 to 2). A date that fails by itself ends the method, since comparing
// it with other dates would mean nothing. The comparisons after that all run, so one date can add
// up to four to the error count.
void ExecucaoAnalise::consisteDataAfastamento(int k, bool inicio) {
  const auto i = static_cast<size_t>(k);
  const std::string comeco = v(CamposInicio[i]);
  const std::string fim = v(CamposFim[i]);
  const std::string t = inicio ? comeco : fim;
  const std::string motivo = v(CamposMotivo[i]);
  const std::string ref = anoRef();
  std::string a = ValidaDataAfastamento(campo::DataAfastamento{t}, campo::Ano{std::to_string(AnoBaseRegras)});
  if (!ok(a)) { registra(E, V, a, "3637", t); conta(); return; }
  const std::string admissao = v("DaAdmissaoEmpregado");
  a = ValidaAfastamentoAdmissao(campo::DataAfastamento{t}, campo::DataAdmissao{admissao}, campo::Ano{ref});
  if (!ok(a)) { registra(E, V, a, "3637", t); registra(E, V, a, "1632", admissao); conta(); }
  const std::string desligamento = v("DaDesligamentoEmpregado");
  a = ValidaAfastamentoDesligamento(campo::DataAfastamento{t}, campo::DataDesligamento{desligamento},
                                    campo::Ano{ref});
  // The dismissal date is stored as DDMM, so the year it was compared under is added for the log:
  // "3006" with "2023" is logged as "30062023".
  if (!ok(a)) { registra(E, V, a, "3637", t); registra(E, V, a, "1640", desligamento + ref); conta(); }
  a = ValidaDataAfastamentoMotivo(campo::DataAfastamento{t}, campo::MotivoAfastamento{motivo},
                                  inicio ? ExtremoAfastamento::Inicio : ExtremoAfastamento::Fim);
  if (!ok(a)) { registra(E, V, a, "3642", motivo); registra(E, V, a, "3637", t); conta(); }
  // Takes both ends, whichever of them is being checked, and logs both under the same label.
  a = ValidaPeriodoAfastamento(campo::InicioAfastamento{comeco}, campo::FimAfastamento{fim});
  if (!ok(a)) { registra(E, V, a, "3637", comeco); registra(E, V, a, "3637", fim); conta(); }
}

void ExecucaoAnalise::consisteDiasAfastamento() {
  const std::string dias = v("QtDiasAfas");
  const std::string m1 = v(CamposMotivo[0]), m2 = v(CamposMotivo[1]), m3 = v(CamposMotivo[2]);
  std::string a = ValidaQuantidadeDiasAfastamento(campo::DiasAfastamento{dias}, campo::MotivoAfastamento{m1});
  // This answer concerns the days together with the first motive, so both are logged; other
  // failures concern the number of days alone.
  if (a == "3753") {
    registra(E, V, a, "3641", dias); registra(E, V, a, "3642", m1); conta();
  } else if (!ok(a)) {
    registra(E, V, a, "3641", dias); conta();
  }
  // Runs whatever the first check answered, now with all three motives, so wrong days can be
  // counted twice.
  a = ValidaDiasAfastamentoMotivo(MotivosAfastamentos{m1, m2, m3}, campo::DiasAfastamento{dias});
  if (!ok(a)) { registra(E, V, a, "3641", dias); conta(); }
}

void ExecucaoAnalise::consisteOrdemAfastamentos() {
  const std::string m1 = v(CamposMotivo[0]), m2 = v(CamposMotivo[1]), m3 = v(CamposMotivo[2]);
  const std::string a = ValidaOrdemMotivosAfastamento(MotivosAfastamentos{m1, m2, m3});
  if (!ok(a)) {
    // The fault lies in the sequence and not in one motive, so all three are logged in their
    // order.
    registra(E, V, a, "3636", m1); registra(E, V, a, "3636", m2); registra(E, V, a, "3636", m3);
    conta();
  }
}

void ExecucaoAnalise::consisteMunicipioTrabalho() {
  const std::string municipio = v("CoMunicipioTrabalho");
  std::string a = ValidaPreenchimento(municipio, variante());
  // All zeros stand for a municipality not given. Whether that is allowed is left to
  // ValidaPreenchimento; looking zeros up as a code would only add a false fault.
  if (ok(a) && municipio != "0000000") a = ValidaMunicipioTrabalho(municipio);
  if (!ok(a)) { registra(E, V, a, "3671", municipio); conta(); }
}

// numero is a position in Contribuicoes, 0 to 4. The rules go from general to particular and the
// first failure ends the method, so a CNPJ is logged for one reason at a time.
void ExecucaoAnalise::consisteCnpjContribuicaoVinc(int numero) {
  const ContribuicaoVinculo& k = Contribuicoes[static_cast<size_t>(numero)];
  const std::string c = v(k.cnpj);
  auto falta = [&](const std::string& a) { registra(E, V, a, k.rotuloCnpj, c); conta(); };
  std::string a;
  // The membership rules stand before the exit for blank numbers because they must also see an
  // associative CNPJ that was left blank.
  if (numero == 1 || numero == 2) {
    const std::string sind = v("InSindicalizadoVinculo");
    a = numero == 1 ? ValidaAssociativaSindicalizada(campo::CnpjContribuicao{c}, campo::IndicadorSindicalizado{sind},
                                                     Registro::Empregado)
                    : ValidaSegundaAssociativaSindicalizado(campo::CnpjContribuicao{c},
                                                            campo::IndicadorSindicalizado{sind});
    if (!ok(a)) { registra(E, V, a, "3703", sind); registra(E, V, a, k.rotuloCnpj, c); conta(); return; }
  }
  a = ValidaPreenchimento(c, variante());
  if (!ok(a)) return falta(a);
  // A blank or all-zero number that passed the filling rule is finished here; the rules below need
  // a real number.
  if (c.empty() || c == "00000000000000") return;
  a = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{c}, campo::Inscricao{e("CoCgcCeiEstabelecimento")},
                                     Registro::Empregado);
  if (!ok(a)) return falta(a);
  a = ValidaCnpjContribuicao(campo::CnpjContribuicao{c}, k.tipo, Registro::Empregado, PermiteZeros::Sim);
  // The answers "0050" and "0051" do not stop the number here: it goes on to the union table like
  // one that passed.
  if (a != "0000" && a != "0050" && a != "0051") return falta(a);
  a = ValidaCnpjSindicatoTrabalhadores(c);
  if (!ok(a)) {
    // A number the union table does not accept is a warning and does not count towards the error
    // limit. For the union contribution one fixed number is exempt and logs nothing. Either way
    // the method ends, so the two associative numbers are not compared.
    if (!(numero == 0 && c == "11222333004250")) registra(W, V, a, k.rotuloCnpj, c);
    return;
  }
  // The comparison is made from the second number alone, so that an equal pair is reported once,
  // under both labels.
  if (numero == 2) {
    const std::string primeira = v("CoCNPJPrimAssociativa");
    a = ValidaAssociativasDistintas(campo::CnpjContribuicao{primeira}, campo::CnpjContribuicao{c});
    if (!ok(a)) { registra(E, V, a, "3754", primeira); registra(E, V, a, "3755", c); conta(); }
  }
}

// numero is a position in Contribuicoes. A value that is wrong by itself ends the method before it
// is weighed against its CNPJ.
void ExecucaoAnalise::consisteValorContribuicaoVinc(int numero) {
  const ContribuicaoVinculo& k = Contribuicoes[static_cast<size_t>(numero)];
  const std::string valor = v(k.valor);
  const std::string c = v(k.cnpj);
  std::string a = ValidaValorContribuicaoEmpregado(valor);
  if (!ok(a)) { registra(E, V, a, k.rotuloValor, valor); conta(); return; }
  // Only the union contribution passes its kind and the bond.
  const std::string vinculo = numero == 0 ? v("CoVinculo") : std::string();
  // The row at position 0 already holds Sindical, so the kind passed is the row's own in both
  // branches; what sets the union contribution apart is the bond, which is empty for the others.
  a = ValidaContribuicaoCnpjValor(campo::CnpjContribuicao{c}, campo::ValorContribuicao{valor},
                                  numero == 0 ? TipoContribuicao::Sindical : k.tipo, campo::Vinculo{vinculo},
                                  variante(), Registro::Empregado);
  if (!ok(a)) {
    // The same answer weighs differently: "3687" on the union contribution is a warning and is not
    // counted, on any other contribution it is a counted error.
    const Severidade s = (numero == 0 && a == "3687") ? W : E;
    registra(s, V, a, k.rotuloCnpj, c); registra(s, V, a, k.rotuloValor, valor);
    if (s == E) conta();
  }
}

// Checks one of the values paid at once, or the number of months that one covers; numero is a
// position in globais, 0 to 7. Each field is first checked by itself, always as an error, and then
// against a related field with the severity its row gives.
void ExecucaoAnalise::consisteValorGlobal(int numero) {
  struct Global {
    const char* campo;
    const char* rotulo;
    const char* valorDosMeses;  // null: a value field
    // Severity of the second check only. With W, as for VaGlobalGratificacoes, the fault is logged
    // but not counted.
    Severidade segunda;
  };
  constexpr std::array<Global, 8> globais{{
      {"VaGlobalFerias", "3658", nullptr, E},
      {"VaGlobalMultas", "3659", nullptr, E},
      {"VaGlobalBcoHoras", "3660", nullptr, E},
      {"QtCompBcoHoras", "3661", "VaGlobalBcoHoras", E},
      {"VaGlobalDissidio", "3662", nullptr, E},
      {"QtCompDissidio", "3663", "VaGlobalDissidio", E},
      {"VaGlobalGratificacoes", "3664", nullptr, W},
      {"QtCompGratificacoes", "3665", "VaGlobalGratificacoes", E},
  }};
  // The months fields sit at 3, 5 and 7. The choice of rule below depends on these positions, so a
  // row put in between would send months to the wrong rule.
  const Global& g = globais[static_cast<size_t>(numero)];
  const std::string texto = v(g.campo);
  std::string a;
  if (!g.valorDosMeses) {
    a = ValidaValorGlobal(texto);
    if (!ok(a)) { registra(E, V, a, g.rotulo, texto); conta(); return; }
    // A value field is weighed against the cause of dismissal, a months field against the value it
    // belongs to.
    a = ValidaValorSemDesligamento(campo::CausaDesligamento{v("CoCausaDesligamento")}, campo::ValorGlobal{texto});
  } else {
    a = ValidaMesesCompetencia(texto);
    if (!ok(a)) { registra(E, V, a, g.rotulo, texto); conta(); return; }
    const std::string valor = v(g.valorDosMeses);
    if (numero == 3)
      a = ValidaBancoHorasMeses(campo::ValorGlobal{valor}, campo::MesesCompetencia{texto});
    else if (numero == 5)
      a = ValidaDissidioMeses(campo::ValorGlobal{valor}, campo::MesesCompetencia{texto});
    else
      a = ValidaGratificacoesMeses(campo::ValorGlobal{valor}, campo::MesesCompetencia{texto});
  }
  if (!ok(a)) {
    // Just the field being checked is logged, even where the fault comes from comparing months
    // with their value.
    registra(g.segunda, V, a, g.rotulo, texto);
    if (g.segunda == E) conta();
  }
}

} // namespace gdlumo
