// The consistency run over a stored declaration of 50,000 links in 200
// establishments, against one plain SELECT of the same links (the engine's
// own rate). Prints both times and their ratio.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugDigitos.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace gdlumo;
using platform::table::Database;
using platform::table::Table;

namespace {

using benchcadastro::comZeros;
using benchcadastro::cnpj;

// Two hundred establishments of 250 links give the 50,000 links of the run. A larger product must
// stay under 1,000,000, because the running link number is written in six digits.
constexpr int Estabelecimentos = 200;
// The same constant drives the link loop and fills NuVinculosEstabelecimento, so the count
// declared on an establishment agrees with the links stored for it.
constexpr int VinculosPorEstabelecimento = 250;

// The next PIS from n on that the PIS rule accepts.
std::string pis(long long& n) {
  // n is the caller's own counter and is left on the accepted number, not past it, so the caller
  // has to advance it or the next call returns the same PIS. There is no upper limit: the search
  // ends when ValidaPis answers "0000" for ten digits plus their check digit. Above 9,999,999,999
  // comZeros would no longer give ten digits.
  for (;; ++n) {
    std::string base = comZeros(n, 10);
    std::string numero = base + CalculaDigitoPis(base);
    if (ValidaPis(numero) == "0000") return numero;
  }
}

// Fills both tables side by side, posting an establishment's row before its links. The tables must
// already have been built, since they are opened here and not created.
void preenche(const Database& banco) {
  Table emp(banco, "Bd8emp");
  emp.open();
  emp.beginBatch();
  Table vinc(banco, "Bd8vinc");
  vinc.open();
  vinc.beginBatch();
  long long sequencia = 0;
  // Steps of 7 for 50,000 links move the counter by 350,000 plus the numbers the rule refuses, so
  // it stays well inside ten digits. Because it rises after each accepted number, no PIS is given
  // to two links.
  long long proximoPis = 1200000000;
  for (int e = 0; e < Estabelecimentos; ++e) {
    // The roots run from 10000000 to 10007363 (199 * 37 added), so they keep eight digits and
    // differ from one another. With "0001" and two check digits each becomes a fourteen-character
    // number.
    const std::string inscricao = cnpj(10000000 + e * 37);
    // The map is walked in alphabetical order of the field names, not in the order written here,
    // so no value may depend on another having been set first. Between establishments the
    // registration number is what changes; the link count comes out as "000250".
    const std::map<std::string, std::string> estab{
        {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", inscricao}, {"NuPrefixoEstabelecimento", "00"},
        {"CoCgcVinculado", "00000000000000"}, {"NoRazaoEstabelecimento", "Padaria Sao Joao ltda"},
        {"EdEstabelecimento", "Rua das Flores"}, {"NuEnderecoEstabelecimento", "000123"},
        {"NoBairroEstabelecimento", "Centro"}, {"CoCepEstabelecimento", "20040000"},
        {"CoMunicipio", "3304557"}, {"NoMunicEstabelecimento", "RIO DE JANEIRO"}, {"SgUf", "RJ"}, {"NuDDD", "21"},
        {"NuTelefone", "32223333"}, {"CoCnae2", "4711302"}, {"CoNaturezaJuridica", "2062"},
        {"NuProprietEstabelecimento", "02"}, {"MeDataBase", "05"}, {"InInscrEstabelecimento", "1"},
        {"InLumoNegEstabelecimento", "0"}, {"InPorte", "2"}, {"InOptanteSimples", "2"}, {"InParticipaPAT", "2"},
        {"NuVinculoPatMaior5", "000000"}, {"NuVinculoPatMenor5", "000000"}, {"InEncerramentoAtividade", "2"},
        {"InAtividadeAnoBase", "1"}, {"InSindicalizada", "2"}, {"CoCNPJSindical", "11222333004250"},
        {"VaGlobalSindical", "000012345"}, {"CoCNPJAssociativa", "00000000000000"},
        {"VaGlobalAssociativa", "000000000"}, {"CoCNPJAssistencial", "00000000000000"},
        {"VaGlobalAssistencial", "000000000"}, {"CoCNPJConfederativa", "00000000000000"},
        {"VaGlobalConfederativa", "000000000"}, {"CoCNPJCentralizada", "00000000000000"},
        {"NuVinculosEstabelecimento", comZeros(VinculosPorEstabelecimento, 6)}};
    emp.append();
    for (const auto& [campo, valor] : estab) emp.setValue(campo, valor);
    emp.post();
    for (int v = 0; v < VinculosPorEstabelecimento; ++v) {
      // The number runs on across establishments instead of restarting: the first link of the
      // second one gets 000251.
      ++sequencia;
      vinc.append();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", inscricao);
      vinc.setValue("NuPrefixoEstabelecimento", "00");
      vinc.setValue("CoPisPasepEmpregado", pis(proximoPis));
      // Moves off the number just used. Without this step the next link would receive the same
      // PIS.
      proximoPis += 7;
      vinc.setValue("DaAdmissaoEmpregado", "01022005");
      // The letter repeats after 26 links (number 1 gives 'B', number 26 gives 'A'), so names
      // recur within an establishment and the PIS is what tells its links apart.
      vinc.setValue("NoEmpregado", std::string("Maria Souza ") + static_cast<char>('A' + sequencia % 26));
      vinc.setValue("NuSequencialRegistro", comZeros(sequencia, 6));
      vinc.setValue("CoCgcVinculado", "00000000000000");
      vinc.setValue("InInscrEstabelecimento", "1");
      vinc.setValue("DaDesligamentoEmpregado", "0000");
      vinc.setValue("CoCbo", "411010");
      vinc.setValue("DaNascimentoEmpregado", "15061980");
      vinc.setValue("CoNacionalidade", "10");
      vinc.setValue("CoInstrucao", "07");
      vinc.setValue("NuCartTrabEmpregado", "01234567");
      vinc.setValue("SeCartTrabEmpregado", "00012");
      vinc.setValue("CoTipoAdmissao", "2");
      vinc.setValue("VaSalContratualEmpregado", "000090000");
      vinc.setValue("CoTipoSalarioContratual", "1");
      vinc.setValue("HoSemanaisEmpregado", "44");
      vinc.setValue("CoVinculo", "10");
      vinc.setValue("CoCausaDesligamento", "00");
      vinc.setValue("CoTipoRaca", "2");
      vinc.setValue("InDeficienteFisico", "2");
      vinc.setValue("InAlvaraEmpregado", "2");
      vinc.setValue("InSexo", "1");
      vinc.setValue("CoMunicipioTrabalho", "3304557");
      vinc.setValue("InSindicalizadoVinculo", "2");
      vinc.setValue("AnChegadaEmpregado", "0000");
      vinc.setValue("CoDeficienteFisico", "0");
      vinc.setValue("VaAvisoPrevioEmpregado", "000000000");
      vinc.setValue("Me13AdiantamentoEmpregado", "00");
      vinc.setValue("Va13AdiantamentoEmpregado", "000000000");
      vinc.setValue("QtDiasAfas", "000");
      // The CPF is the same for the whole declaration, so it cannot serve to tell one link from
      // another.
      vinc.setValue("CoCpfEmpregado", "11144477735");
      // The fields left empty are grouped by the width of their zeros: two characters here, then
      // four, fourteen and eight. A field added to the wrong group would be stored with the wrong
      // width.
      for (const char* campo : {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas", "QtCompBcoHoras",
                                "QtCompDissidio", "QtCompGratificacoes"})
        vinc.setValue(campo, "00");
      for (const char* campo : {"DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "DaInicioSegundoAfas",
                                "DaFinalSegundoAfas", "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"})
        vinc.setValue(campo, "0000");
      for (const char* campo : {"CoCNPJPrimAssociativa", "CoCNPJSegAssociativa", "CoCNPJAssistencial",
                                "CoCNPJConfederativa"})
        vinc.setValue(campo, "00000000000000");
      // Amounts of this group take eight digits on a link, while the establishment's VaGlobal
      // fields above take nine, even where the names are the same.
      for (const char* campo : {"VaGlobalPrimAssociativa", "VaGlobalSegAssociativa", "VaGlobalAssistencial",
                                "VaGlobalConfederativa", "VaGlobalFerias", "VaGlobalMultas", "VaGlobalBcoHoras",
                                "VaGlobalDissidio", "VaGlobalGratificacoes"})
        vinc.setValue(campo, "00000000");
      vinc.setValue("CoCNPJSindical", "11222333004250");
      vinc.setValue("VaGlobalSindical", "00001000");
      vinc.setValue("TxUsoEmpregado", "matr 77");
      for (const char* m : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                            "Outubro", "Novembro", "Dezembro"}) {
        // The month name completes two field names: "Janeiro" gives VaJaneiroEmpregado and
        // HoTrabalhadasJaneiro. The pay equals the contract salary set above.
        vinc.setValue(std::string("Va") + m + "Empregado", "000090000");
        vinc.setValue(std::string("HoTrabalhadas") + m, "100");
      }
      vinc.setValue("Me13ParcelaFinalEmpregado", "12");
      vinc.setValue("Va13ParcelaFinalEmpregado", "000090000");
      vinc.post();
    }
  }
  // Both batches are closed before returning, so the timed reading and analysis do not start with
  // a batch still open.
  vinc.endBatch();
  emp.endBatch();
}

// Converts to a floating count of seconds, so fractions survive: 250 ms becomes 0.25.
double segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

// Builds and fills the tables first, outside both timings, then times the plain reading and the
// analysis over the same folder. The temporary folder is declared first and so destroyed last,
// after the database and the data module that use it.
int main() {
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  TdmGDLumo dm(dados);
  preenche(banco);
  platform::ScriptedDialogs dialogos;  // the limit's warning, should the data ever pass it

  auto inicio = std::chrono::steady_clock::now();
  long long lidos = 0;
  {
    // The query lives in a block of its own, so it is destroyed before the clock is read: its
    // closing counts as reading time, and it is gone when the analysis starts.
    platform::table::Query q(banco);
    q.setSql({"select * from BD8Vinc"});
    q.open();
    // Reading a field of each row makes the loop fetch data rather than just step. The comparison
    // adds 1 for a filled PIS, so the total should come to 50,000.
    for (q.first(); !q.eof(); q.next()) lidos += !q.value("CoPisPasepEmpregado").empty();
  }
  const double leitura = segundos(std::chrono::steady_clock::now() - inicio);

  ParametrosAnalise p;
  // The analysis receives the folder, not the Database already open here, and the year must be the
  // AnBase that preenche wrote.
  p.pastaBanco = dados;
  p.ano = "2009";
  inicio = std::chrono::steady_clock::now();
  const int resultado = AnalisaDeclaracao(p);
  const double analise = segundos(std::chrono::steady_clock::now() - inicio);

  long long linhas = 0;
  // When the log table does not exist, linhas stays 0 and the summary reports zero log rows.
  if (banco.tableExists("Te8ErrWa")) {
    Table log(banco, "Te8ErrWa");
    log.open();
    linhas = log.recordCount();
    // The first rows, so that a fault of the generated data shows.
    int mostradas = 0;
    // Stops after eight rows; the full number is already in linhas.
    for (log.first(); !log.eof() && mostradas < 8; log.next(), ++mostradas)
      std::printf("  %s %s %s %s '%s'\n", log.value("errwar").c_str(), log.value("tiporegistro").c_str(),
                  log.value("retorno").c_str(), log.value("lbl").c_str(), log.value("Conteudo").c_str());
  }
  std::printf("links: %lld in %d establishments\n", lidos, Estabelecimentos);
  std::printf("plain SELECT of the links: %.3f s\n", leitura);
  std::printf("AnalisaDeclaracao: %.3f s (result %d, %lld log rows, %zu boxes)\n", analise, resultado, linhas,
              dialogos.shown().size());
  // A reading time of zero would divide by zero, so 0.0 is printed then. An analysis of 2.0 s
  // against a reading of 0.5 s prints 4.0.
  std::printf("ratio: %.1f\n", leitura > 0 ? analise / leitura : 0.0);
  return 0;
}
