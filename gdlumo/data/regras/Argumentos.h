#pragma once
// Typed arguments of the field rules that take several fields. Each stored
// field travels as its own type, built explicitly at the call
// (campo::Cep{texto}), so two texts passed in the wrong order do not compile
// instead of answering a wrong message number. A field holds a view of the
// caller's text: build it in the call, not ahead of it.

#include <string_view>

namespace gdlumo {

namespace campo {

template <class Marca>
class Texto {
public:
  constexpr explicit Texto(std::string_view valor) : valor_(valor) {}
  constexpr std::string_view valor() const { return valor_; }

private:
  std::string_view valor_;
};

// Registrations and their kinds.
using Inscricao = Texto<struct InscricaoMarca>;         // CNPJ, "00" + CEI, or a CPF in a registration field
using TipoInscricao = Texto<struct TipoInscricaoMarca>; // "1" CNPJ, "3" CEI, "4" CPF
using CeiVinculado = Texto<struct CeiVinculadoMarca>;   // CoCgcVinculado
using Pis = Texto<struct PisMarca>;
using Cpf = Texto<struct CpfMarca>;

// Address, place and telephone.
using NumeroLogradouro = Texto<struct NumeroLogradouroMarca>;
using Complemento = Texto<struct ComplementoMarca>;
using Cep = Texto<struct CepMarca>;
using Municipio = Texto<struct MunicipioMarca>;   // 7-digit code
using CodigoUf = Texto<struct CodigoUfMarca>;     // 2-digit state code
using SiglaUf = Texto<struct SiglaUfMarca>;       // state abbreviation
using Ddd = Texto<struct DddMarca>;
using Telefone = Texto<struct TelefoneMarca>;

// Establishment data.
using RazaoSocial = Texto<struct RazaoSocialMarca>;
using Cnae = Texto<struct CnaeMarca>;
using NaturezaJuridica = Texto<struct NaturezaJuridicaMarca>;
using MesDataBase = Texto<struct MesDataBaseMarca>;
using IndicadorNegativa = Texto<struct IndicadorNegativaMarca>; // InLumoNegEstabelecimento
using ParticipaPat = Texto<struct ParticipaPatMarca>;           // InParticipaPAT
using VinculosPatMenor5 = Texto<struct VinculosPatMenor5Marca>;
using VinculosPatMaior5 = Texto<struct VinculosPatMaior5Marca>;
using OptanteSimples = Texto<struct OptanteSimplesMarca>;
using Porte = Texto<struct PorteMarca>;
using IndicadorEncerramento = Texto<struct IndicadorEncerramentoMarca>;
using DataEncerramento = Texto<struct DataEncerramentoMarca>;
using Ano = Texto<struct AnoMarca>; // decimal year, e.g. the record's AnBase

// Employee and link.
using TipoDeficiencia = Texto<struct TipoDeficienciaMarca>;              // CoDeficienteFisico
using IndicadorDeficiencia = Texto<struct IndicadorDeficienciaMarca>;    // InDeficienteFisico
using DataNascimento = Texto<struct DataNascimentoMarca>;                // DDMMYYYY
using AnoChegada = Texto<struct AnoChegadaMarca>;                        // AnChegadaEmpregado
using Nacionalidade = Texto<struct NacionalidadeMarca>;
using NumeroCtps = Texto<struct NumeroCtpsMarca>;                        // NuCartTrabEmpregado
using SerieCtps = Texto<struct SerieCtpsMarca>;                          // SeCartTrabEmpregado
using Vinculo = Texto<struct VinculoMarca>;                              // CoVinculo
using DataDesligamento = Texto<struct DataDesligamentoMarca>;            // DDMM of the base year
using IndicadorAlvara = Texto<struct IndicadorAlvaraMarca>;              // InAlvaraEmpregado
using DataAdmissao = Texto<struct DataAdmissaoMarca>;                    // DDMMYYYY
using Instrucao = Texto<struct InstrucaoMarca>;                          // CoInstrucao
using Cbo = Texto<struct CboMarca>;
using TipoSalario = Texto<struct TipoSalarioMarca>;                      // CoTipoSalarioContratual
using ValorCentavos = Texto<struct ValorCentavosMarca>;                  // an amount in cents, digits
using DataAfastamento = Texto<struct DataAfastamentoMarca>;              // DDMM of the base year
using Mes = Texto<struct MesMarca>;                                      // "01".."12" or "1".."12"
using ValorReferencia = Texto<struct ValorReferenciaMarca>;              // the month before's value, cents
using SalarioContratual = Texto<struct SalarioContratualMarca>;          // VaSalContratualEmpregado
using HorasMes = Texto<struct HorasMesMarca>;                            // HoTrabalhados of a month
using Mes13Adiantamento = Texto<struct Mes13AdiantamentoMarca>;          // Me13AdiantamentoEmpregado
using Mes13ParcelaFinal = Texto<struct Mes13ParcelaFinalMarca>;          // Me13ParcelaFinalEmpregado
using CausaDesligamento = Texto<struct CausaDesligamentoMarca>;          // CoCausaDesligamento
using ValorGlobal = Texto<struct ValorGlobalMarca>;                      // a rescission value, cents or "0,00"
using MesesCompetencia = Texto<struct MesesCompetenciaMarca>;            // QtComp... months covered
using MotivoAfastamento = Texto<struct MotivoAfastamentoMarca>;          // CoMotivo...Afas
using DiasAfastamento = Texto<struct DiasAfastamentoMarca>;              // QtDiasAfas
using InicioAfastamento = Texto<struct InicioAfastamentoMarca>;          // an absence's start, DDMM
using FimAfastamento = Texto<struct FimAfastamentoMarca>;                // its end, DDMM
using CnpjContribuicao = Texto<struct CnpjContribuicaoMarca>;            // a contribution's beneficiary
using CnpjCentralizada = Texto<struct CnpjCentralizadaMarca>;            // CoCNPJCentralizada
using IndicadorCentralizada = Texto<struct IndicadorCentralizadaMarca>;  // InCentralizada
using IndicadorSindicalizado = Texto<struct IndicadorSindicalizadoMarca>; // InSindicalizada(o...)
using ValorContribuicao = Texto<struct ValorContribuicaoMarca>;          // cents or as the form shows it

} // namespace campo

// The six percentages of the meal programme's forms of supply.
struct PercentuaisPat {
  std::string_view servicoProprio;         // PoServicoProprio
  std::string_view admCozinha;             // PoAdmCozinha
  std::string_view refeicaoConvenio;       // PoRefeicaoConvenio
  std::string_view refeicaoTransportadora; // PoRefeicaoTransportadora
  std::string_view cestaAlimento;          // PoCestaAlimento
  std::string_view alimentacaoConvenio;    // PoAlimentacaoConvenio
};

// The six dates (DDMM) of the link's three absences.
struct DatasAfastamentos {
  std::string_view inicioPrimeiro;  // DaInicioprimeiroAfas
  std::string_view fimPrimeiro;     // DaFinalPrimeiroAfas
  std::string_view inicioSegundo;   // DaInicioSegundoAfas
  std::string_view fimSegundo;      // DaFinalSegundoAfas
  std::string_view inicioTerceiro;  // DaInicioTerceiroAfas
  std::string_view fimTerceiro;     // DaFinalTerceiroAfas
};

// The reasons of the link's three absences, in slot order.
struct MotivosAfastamentos {
  std::string_view primeiro;  // CoMotivoPrimAfas
  std::string_view segundo;   // CoMotivoSeguAfas
  std::string_view terceiro;  // CoMotivoTercAfas
};

// The contributions the declaration reports.
enum class TipoContribuicao {
  Sindical,                 // "sindical"
  SindicalEstabelecimento,  // "sindicalestab": the establishment's union contribution
  Associativa,              // "associativa"
  Assistencial,             // "assistencial"
  Confederativa,            // "confederativa"
};

// The record a rule checks.
enum class Registro { Estabelecimento, Empregado };

// Whether an all-zero CNPJ stands for none (the consistency run) or is a
// defect (the forms).
enum class PermiteZeros { Nao, Sim };

// Which end of an absence a date is.
enum class ExtremoAfastamento { Inicio, Fim };

// Set only when the consistency run checks an analysed declaration file,
// where every field is present and zero-filled.
enum class VarianteArquivo { Nao, Sim };

// What ValidaCepMunicipio makes of a municipality with one CEP for its whole
// area but none recorded: accept any CEP, or ask the state's exceptions.
enum class SemCepMunicipal { Aceita, ConsultaExcecoes };

// Whether the declaration retifies one delivered before ("1") or not ("2").
enum class TipoDeclaracao { Retificadora, Original };

} // namespace gdlumo
