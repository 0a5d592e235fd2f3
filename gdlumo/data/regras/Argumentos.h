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

// Set only when the consistency run checks an analysed declaration file,
// where every field is present and zero-filled.
enum class VarianteArquivo { Nao, Sim };

// What ValidaCepMunicipio makes of a municipality with one CEP for its whole
// area but none recorded: accept any CEP, or ask the state's exceptions.
enum class SemCepMunicipal { Aceita, ConsultaExcecoes };

// Whether the declaration retifies one delivered before ("1") or not ("2").
enum class TipoDeclaracao { Retificadora, Original };

} // namespace gdlumo
