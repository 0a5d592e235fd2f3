/*
 * Prepares the values of a new establishment's row and answers the lookups that go with it.
 * TipoDaChaveExistente tells whether the full key is taken; EstabelecimentoOutroPrefixo fetches a
 * row with the same year and number as a field map, which CopiaOutroPrefixo can pour into the new
 * row. AplicaPadroesNovoEstabelecimento overwrites the address, activity and other fields it
 * lists, so it has to run before such a copy, or copied data would be blanked. The functions that
 * take the row set values on it but do not post it.
 */
#include "gdlumo/data/cadastro/NovoEstabelecimento.h"

#include "gdlumo/data/ugTextos.h"
#include "platform/table/Query.h"

namespace gdlumo {

namespace {

// Copied whole from the other prefix, in this order; the counters and the
// pending mark come between them and the union fields.
const char* const kCopiaAntes[] = {
    "InLumoNegEstabelecimento", "AnBase", "CoCgcVinculado", "NoRazaoEstabelecimento", "TxUsoEstabelecimento",
    "EdEstabelecimento", "NuEnderecoEstabelecimento", "TxComplemEstabelecimento", "NoBairroEstabelecimento",
    "CoCepEstabelecimento", "CoMunicipio", "NoMunicEstabelecimento", "SgUf", "TxEmailEstabelecimento", "CoCnae2",
    "CoNaturezaJuridica", "NuProprietEstabelecimento", "MeDataBase", "NuDDD", "NuTelefone", "InOptanteSimples",
    "InEncerramentoAtividade", "DaEncerramentoAtividade", "InPorte", "InParticipaPAT", "NuVinculoPatMaior5",
    "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
    "PoCestaAlimento", "PoAlimentacaoConvenio"};
const char* const kCopiaDepois[] = {"InCentralizada",     "InSindicalizada",    "CoCNPJSindical",
                                    "CoCNPJAssociativa",  "CoCNPJAssistencial", "CoCNPJConfederativa"};
const char* const kCopiaParcial[] = {"NoRazaoEstabelecimento", "CoCnae2", "CoNaturezaJuridica"};

// Walks the map because names are matched by sameName, not by the map's own lookup, which needs
// the exact spelling. A field the map lacks gives an empty text, which then overwrites the target
// field.
std::string valorDe(const std::map<std::string, std::string>& linha, const char* campo) {
  for (const auto& [nome, valor] : linha)
    if (platform::table::sameName(nome, campo)) return valor;
  return {};
}

} // namespace

// Trimming comes first so that blanks do not count toward the 14: " 12345678901 " becomes
// "00012345678901".
std::string InscricaoArmazenada(std::string_view numero) { return CompletaComZeros(Apara(numero), 14); }

void AplicaPadroesNovoEstabelecimento(platform::table::Table& linha) {
  // Both values are read from the row and written back, so the caller has to set them before this
  // call.
  linha.setValue("CoCgcCeiEstabelecimento", InscricaoArmazenada(linha.value("CoCgcCeiEstabelecimento")));
  linha.setValue("CoCgcVinculado", InscricaoArmazenada(linha.value("CoCgcVinculado")));
  // Counters and several codes start as zeros of a fixed width, such as "000000" for the number of
  // links, while free texts start empty. Year, prefix, kind and company name are not listed and
  // keep what the row holds.
  const std::pair<const char*, const char*> padroes[] = {
      {"EdEstabelecimento", ""},           {"NuEnderecoEstabelecimento", "000000"},
      {"TxComplemEstabelecimento", ""},    {"NoBairroEstabelecimento", ""},
      {"CoCepEstabelecimento", "00000000"}, {"CoMunicipio", "0000000"},
      {"NoMunicEstabelecimento", ""},      {"SgUf", ""},
      {"CoCnae2", ""},                     {"CoNaturezaJuridica", "0000"},
      {"NuProprietEstabelecimento", "00"}, {"MeDataBase", "00"},
      {"NuDDD", ""},                       {"NuTelefone", ""},
      {"NuVinculosEstabelecimento", "000000"}, {"NuEstrangeirosEstabelec", "00000"},
      {"InEncerramentoAtividade", "2"},    {"DaEncerramentoAtividade", ""},
      {"InPorte", ""},                     {"InParticipaPAT", ""},
      {"NuVinculoPatMaior5", ""},          {"NuVinculoPatMenor5", ""},
      {"PoServicoProprio", ""},            {"PoAdmCozinha", ""},
      {"PoRefeicaoConvenio", ""},          {"PoRefeicaoTransportadora", ""},
      {"PoCestaAlimento", ""},             {"PoAlimentacaoConvenio", ""},
      {"InOpcaoAberta", "0"},              {"CoCNPJSindical", ""},
      {"CoCNPJAssociativa", ""},           {"CoCNPJAssistencial", ""},
      {"CoCNPJConfederativa", ""},         {"VaGlobalSindical", "000000000"},
      {"VaGlobalAssociativa", "000000000"}, {"VaGlobalAssistencial", "000000000"},
      {"VaGlobalConfederativa", "000000000"}};
  for (const auto& [campo, valor] : padroes) linha.setValue(campo, valor);
}

std::optional<std::string> TipoDaChaveExistente(const platform::table::Database& banco, std::string_view anoBase,
                                                std::string_view numero, std::string_view prefixo) {
  platform::table::Query q(banco);
  q.setSql({"select AnBase,CoCgcCeiEstabelecimento,NuPrefixoEstabelecimento,InInscrEstabelecimento,CoCgcVinculado",
            "from BD8Emp", "where AnBase = :sAnoBase and", "      CoCgcCeiEstabelecimento = :sInscricao and",
            "      NuPrefixoEstabelecimento = :sPrefixo"});
  q.setParam("sAnoBase", anoBase);
  // Compared as given, so numero has to be in the form InscricaoArmazenada yields.
  q.setParam("sInscricao", numero);
  q.setParam("sPrefixo", prefixo);
  q.open();
  if (q.eof()) return std::nullopt;
  // An empty kind still comes back inside the optional, because the key is taken all the same.
  return q.value("InInscrEstabelecimento");
}

std::optional<std::map<std::string, std::string>> EstabelecimentoOutroPrefixo(const platform::table::Database& banco,
                                                                             std::string_view anoBase,
                                                                             std::string_view numero) {
  platform::table::Query q(banco);
  // The prefix order settles which row is used when several exist: "00" comes before "01".
  q.setSql({"select *", "from BD8Emp", "where AnBase = :sAnoBase and",
            "      CoCgcCeiEstabelecimento = :sInscricao", "order by NuPrefixoEstabelecimento"});
  q.setParam("sAnoBase", anoBase);
  q.setParam("sInscricao", numero);
  q.open();
  if (q.eof()) return std::nullopt;
  std::map<std::string, std::string> linha;
  // Field names are kept as the query reports them; valorDe later matches them by sameName.
  for (const auto& campo : q.fieldNames()) linha[campo] = q.value(campo);
  return linha;
}

void CopiaOutroPrefixo(platform::table::Table& linha, const std::map<std::string, std::string>& outro,
                       std::string_view numero, bool completa) {
  // Written without padding, so numero has to arrive in its stored form.
  linha.setValue("CoCgcCeiEstabelecimento", numero);
  if (!completa) {
    for (const char* campo : kCopiaParcial) linha.setValue(campo, valorDe(outro, campo));
    return;
  }
  // Prefix and kind are in neither list, so the new row keeps its own. The four VaGlobal values
  // are not copied either and stay as they were.
  for (const char* campo : kCopiaAntes) linha.setValue(campo, valorDe(outro, campo));
  // The links counted there belong to the other prefix, so its counters must not come along.
  linha.setValue("NuVinculosEstabelecimento", "000000");
  linha.setValue("NuEstrangeirosEstabelec", "00000");
  linha.setValue("InOpcaoAberta", "0");
  for (const char* campo : kCopiaDepois) linha.setValue(campo, valorDe(outro, campo));
}

} // namespace gdlumo
