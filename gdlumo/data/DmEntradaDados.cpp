/*
 * Binds the data-entry tables and queries to one database, gives three of the queries their
 * statements and registers the object as the current instance. Construction opens nothing; the two
 * counts need their parameters bound before they run.
 */
#include "gdlumo/data/DmEntradaDados.h"

#include "platform/files/Paths.h"

namespace gdlumo {

namespace {
TdmEntradaDados* instancia = nullptr;
}

TdmEntradaDados* dmEntradaDados() { return instancia; }

TdmEntradaDados::TdmEntradaDados() : TdmEntradaDados(platform::dataFolder("dados")) {}

TdmEntradaDados::TdmEntradaDados(const std::filesystem::path& dataFolder)
    : banco_("GDLUMO", dataFolder),
      ta8Empresa(banco_, "Bd8emp.DB"),
      ta8Empreg(banco_, "Bd8vinc.DB"),
      quConVinculo(banco_),
      quContaEmpreg(banco_),
      quContaEstrang(banco_),
      quBuscaEmpreg(banco_),
      quValidaEstab(banco_) {
  quConVinculo.setSql({"Select coPisPasepEmpregado, NoEmpregado,",
                       "daAdmissaoEmpregado, DaDesligamentoEmpregado, daNascimentoEmpregado, CoCbo",
                       "from BD8Vinc"});
  // Keep the order of the three markers: users may bind them by position, so moving one would put
  // values in the wrong condition.
  quContaEmpreg.setSql({"select count(*)", "from BD8Vinc", "where  AnBase= :sAnoBase  and",
                        "CoCGCCEIEstabelecimento= :sInscricao  and", "NuPrefixoEstabelecimento= :sPrefixo"});
  quContaEstrang.setSql({"select count(*)", "from BD8Vinc", "where  AnBase= :sAnoBase  and",
                         "CoCGCCEIEstabelecimento= :sInscricao  and", "NuPrefixoEstabelecimento= :sPrefixo  and",
                         "CoNacionalidade <> '10'"});
  ContadorAvisoCnae = 1;
  ContadorAvisoNatJur = 1;
  instancia = this;
}

TdmEntradaDados::~TdmEntradaDados() {
  if (instancia == this) instancia = nullptr;
}

std::string TdmEntradaDados::quConVinculoCoCboGetText(const std::string& coCbo) {
  // Tested before the length, because this value also has six characters and would come out as
  // "0000-00". A code such as "225125" becomes "2251-25".
  if (coCbo == "000000") return {};
  if (coCbo.size() == 6) return coCbo.substr(0, 4) + "-" + coCbo.substr(4, 2);
  return coCbo;
}

} // namespace gdlumo
