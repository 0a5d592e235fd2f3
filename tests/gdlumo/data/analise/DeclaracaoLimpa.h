/*
 * Each builder returns a new map from table field name to the text stored in that field, so a test
 * can change its copy without touching another's. The establishment and link rows are tied by base
 * year, registration number and prefix, which take the same defaults in both builders; the
 * responsible person's row carries none of the three. A test alters a row, inserts it in its table
 * and runs the analysis. When the test needs a link's key instead, the last function derives it
 * from the finished row.
 */
#pragma once
// A declaration that the whole consistency run passes without an error or a
// warning: one establishment of base year 2009 in Rio de Janeiro, its link
// and the responsible person, as rows of Bd8emp, Bd8vinc and bd8resp (CP1252
// texts). Tests change a field or two to provoke one fault.
#include "gdlumo/data/cadastro/ChavesCadastro.h"

#include <map>
#include <string>

namespace gdlumo_test::limpa {

using Linha = std::map<std::string, std::string>;

// The last two digits are check digits over the twelve before them: the weighted sums 222 and 237
// leave 2 and 6 modulo 11, which gives 9 and 5. A replacement number needs its own pair. As the
// default of both builders it keeps the link under its establishment.
inline const std::string kInscricao = "12345678000195";

// A test that passes another number or prefix here must pass the same to vinculo. With prefix "01"
// on this row alone, the link still stored under "00" no longer belongs to it, and the run logs an
// establishment without links.
inline Linha estabelecimento(const std::string& inscricao = kInscricao, const std::string& prefixo = "00") {
  // Numeric values are texts padded with zeros to a fixed width, and a replacement should keep
  // that width. It differs between tables even for one field name: VaGlobalSindical has nine
  // digits here and eight in the link.
  return {{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoCgcVinculado", "00000000000000"},
          {"NoRazaoEstabelecimento", "Padaria Sao Joao ltda"},
          {"EdEstabelecimento", "Rua das Flores"},
          {"NuEnderecoEstabelecimento", "000123"},
          {"TxComplemEstabelecimento", "sala 2"},
          {"NoBairroEstabelecimento", "Centro"},
          {"CoCepEstabelecimento", "20040000"},
          {"CoMunicipio", "3304557"},
          {"NoMunicEstabelecimento", "RIO DE JANEIRO"},
          {"SgUf", "RJ"},
          {"NuDDD", "21"},
          {"NuTelefone", "32223333"},
          {"TxEmailEstabelecimento", "contato@padaria.com.br"},
          {"CoCnae2", "4711302"},
          {"CoNaturezaJuridica", "2062"},
          {"NuProprietEstabelecimento", "02"},
          {"MeDataBase", "05"},
          {"InInscrEstabelecimento", "1"},
          {"InLumoNegEstabelecimento", "0"},
          {"InPorte", "2"},
          {"InOptanteSimples", "2"},
          {"InParticipaPAT", "2"},
          {"NuVinculoPatMaior5", "000000"},
          {"NuVinculoPatMenor5", "000000"},
          {"InEncerramentoAtividade", "2"},
          {"CoCNPJSindical", "11222333004250"},
          {"VaGlobalSindical", "000012345"},
          {"CoCNPJAssociativa", "00000000000000"},
          {"VaGlobalAssociativa", "000000000"},
          {"CoCNPJAssistencial", "00000000000000"},
          {"VaGlobalAssistencial", "000000000"},
          {"CoCNPJConfederativa", "00000000000000"},
          {"VaGlobalConfederativa", "000000000"},
          {"CoCNPJCentralizada", "00000000000000"},
          {"InAtividadeAnoBase", "1"},
          {"InSindicalizada", "2"},
          {"NuVinculosEstabelecimento", "000001"},
          {"TxUsoEstabelecimento", "uso livre"}};
}

// The row describes someone still employed all year on level pay. Tests that store several links
// also vary NuSequencialRegistro, and the admission date where the links must not count as
// duplicates.
inline Linha vinculo(const std::string& pis, const std::string& nome, const std::string& inscricao = kInscricao,
              const std::string& prefixo = "00") {
  // Groups of fields have to agree, so changing one can log several rows. The leave reasons, dates
  // and day count are all zero together; setting only CoMotivoPrimAfas to "99" gives six rows.
  // Likewise a bonus in VaGlobalGratificacoes draws a warning while the dismissal cause stays
  // "00".
  Linha l{{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoPisPasepEmpregado", pis},
          {"DaAdmissaoEmpregado", "01022005"},
          {"NoEmpregado", nome},
          {"NuSequencialRegistro", "000001"},
          {"CoCgcVinculado", "00000000000000"},
          {"InInscrEstabelecimento", "1"},
          {"DaDesligamentoEmpregado", "0000"},
          {"CoCbo", "411010"},
          {"DaNascimentoEmpregado", "15061980"},
          {"CoNacionalidade", "10"},
          {"AnChegadaEmpregado", "0000"},
          {"CoInstrucao", "07"},
          {"NuCartTrabEmpregado", "01234567"},
          {"SeCartTrabEmpregado", "00012"},
          {"CoCpfEmpregado", "11144477735"},
          {"CoTipoAdmissao", "2"},
          {"VaSalContratualEmpregado", "000090000"},
          {"CoTipoSalarioContratual", "1"},
          {"HoSemanaisEmpregado", "44"},
          {"CoVinculo", "10"},
          {"CoCausaDesligamento", "00"},
          {"Me13AdiantamentoEmpregado", "00"},
          {"Va13AdiantamentoEmpregado", "000000000"},
          {"Me13ParcelaFinalEmpregado", "12"},
          {"Va13ParcelaFinalEmpregado", "000090000"},
          {"CoTipoRaca", "2"},
          {"InDeficienteFisico", "2"},
          {"CoDeficienteFisico", "0"},
          {"VaAvisoPrevioEmpregado", "000000000"},
          {"InAlvaraEmpregado", "2"},
          {"InSexo", "1"},
          {"CoMotivoPrimAfas", "00"},
          {"CoMotivoSeguAfas", "00"},
          {"CoMotivoTercAfas", "00"},
          {"DaInicioprimeiroAfas", "0000"},
          {"DaFinalPrimeiroAfas", "0000"},
          {"DaInicioSegundoAfas", "0000"},
          {"DaFinalSegundoAfas", "0000"},
          {"DaInicioTerceiroAfas", "0000"},
          {"DaFinalTerceiroAfas", "0000"},
          {"QtDiasAfas", "000"},
          {"CoCNPJSindical", "11222333004250"},
          {"VaGlobalSindical", "00001000"},
          {"CoCNPJPrimAssociativa", "00000000000000"},
          {"VaGlobalPrimAssociativa", "00000000"},
          {"CoCNPJSegAssociativa", "00000000000000"},
          {"VaGlobalSegAssociativa", "00000000"},
          {"CoCNPJAssistencial", "00000000000000"},
          {"VaGlobalAssistencial", "00000000"},
          {"CoCNPJConfederativa", "00000000000000"},
          {"VaGlobalConfederativa", "00000000"},
          {"VaGlobalFerias", "00000000"},
          {"VaGlobalMultas", "00000000"},
          {"VaGlobalBcoHoras", "00000000"},
          {"QtCompBcoHoras", "00"},
          {"VaGlobalDissidio", "00000000"},
          {"QtCompDissidio", "00"},
          {"VaGlobalGratificacoes", "00000000"},
          {"QtCompGratificacoes", "00"},
          {"CoMunicipioTrabalho", "3304557"},
          {"InSindicalizadoVinculo", "2"},
          {"TxUsoEmpregado", "matr 77"}};
  // These are pieces of field names, not display text, hence "Marco" without its cedilla.
  const char* meses[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  for (const char* m : meses) {
    // Equal months avoid the jump warning. Raising VaMarcoEmpregado to "000900000" makes March ten
    // times February's "000090000", and both months are logged.
    l[std::string("Va") + m + "Empregado"] = "000090000";
    l[std::string("HoTrabalhadas") + m] = "100";
  }
  return l;
}

inline Linha responsavel() {
  // DaRetificacao is all zeros and InRetificacao is left out, which together mean no retification.
  // A date such as "10032010" without the indicator is logged as an error.
  return {{"CoCgcCeiResponsavel", "98765432000198"},
          {"InInscrResponsavel", "1"},
          {"NoResponsavelArquivo", "Contabil Exata"},
          {"EdLogradouroRespArquivo", "Av Paulista"},
          {"NuLogradouroRespArquivo", "001000"},
          {"NoBairroRespArquivo", "Bela Vista"},
          {"CoCepRespArquivo", "20040010"},
          {"CoMunicipioRespArquivo", "3304557"},
          {"NoMunicipioRespArquivo", "RIO DE JANEIRO"},
          {"SgUfRespArquivo", "RJ"},
          {"NuFoneDDD", "21"},
          {"NuFoneAssinante", "30304040"},
          {"TxEMailRespArquivo", "fiscal@exata.com.br"},
          {"DaRetificacao", "00000000"},
          {"CoCrea", "000000000000"},
          {"DaGeracao", "05032010"},
          {"NoResponsavelDeclaracao", "Maria da Silva"},
          {"CoCpfResponsavel", "52998224725"},
          {"DaNascimentoRespArquivo", "01011970"}};
}

// The key the employee list hands over for a stored link row.
inline gdlumo::TChaveVinculo chave(const Linha& v) {
  // Using at() makes a missing field throw std::out_of_range instead of yielding an empty key
  // part, so an establishment row cannot be passed by mistake. Call it after the last change to
  // the row, since the key does not follow later edits.
  gdlumo::TChaveVinculo c;
  c.anoBase = v.at("AnBase");
  c.inscricao = v.at("CoCgcCeiEstabelecimento");
  c.prefixo = v.at("NuPrefixoEstabelecimento");
  c.tipoInscricao = v.at("InInscrEstabelecimento");
  c.ceiVinculado = v.at("CoCgcVinculado");
  c.pis = v.at("CoPisPasepEmpregado");
  c.nomeEmpregado = v.at("NoEmpregado");
  c.admissao = v.at("DaAdmissaoEmpregado");
  c.sequencial = v.at("NuSequencialRegistro");
  c.cbo = v.at("CoCbo");
  c.desligamento = v.at("DaDesligamentoEmpregado");
  return c;
}

} // namespace gdlumo_test::limpa
