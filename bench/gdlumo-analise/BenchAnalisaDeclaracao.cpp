// The consistency run over a stored declaration of 50,000 links in 200
// establishments, against one plain SELECT of the same links (the engine's
// own rate). Prints both times and their ratio.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "platform/Dialogs.h"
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

constexpr int Estabelecimentos = 200;
constexpr int VinculosPorEstabelecimento = 250;

std::string comZeros(long long n, size_t largura) {
  std::string s = std::to_string(n);
  return std::string(largura > s.size() ? largura - s.size() : 0, '0') + s;
}

// A CNPJ with its check digits from an eight-digit root.
std::string cnpj(long long raiz) {
  std::string base = comZeros(raiz, 8) + "0001";
  auto digito = [](const std::string& s, const int* pesos) {
    int soma = 0;
    for (size_t i = 0; i < s.size(); ++i) soma += (s[i] - '0') * pesos[i];
    int r = soma % 11;
    return r < 2 ? '0' : static_cast<char>('0' + 11 - r);
  };
  const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  base += digito(base, p1);
  base += digito(base, p2);
  return base;
}

// A PIS with its check digit from a ten-digit number.
std::string pis(long long n) {
  std::string base = comZeros(n, 10);
  const int p[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  for (size_t i = 0; i < 10; ++i) soma += (base[i] - '0') * p[i];
  int r = 11 - soma % 11;
  return base + static_cast<char>('0' + (r >= 10 ? 0 : r));
}

void preenche(const Database& banco) {
  Table emp(banco, "Bd8emp");
  emp.open();
  emp.beginBatch();
  Table vinc(banco, "Bd8vinc");
  vinc.open();
  vinc.beginBatch();
  long long sequencia = 0;
  for (int e = 0; e < Estabelecimentos; ++e) {
    const std::string inscricao = cnpj(10000000 + e * 37);
    const std::map<std::string, std::string> estab{
        {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", inscricao}, {"NuPrefixoEstabelecimento", "00"},
        {"CoCgcVinculado", "00000000000000"}, {"NoRazaoEstabelecimento", "Padaria Sao Joao ltda"},
        {"EdEstabelecimento", "Rua das Flores"}, {"NuEnderecoEstabelecimento", "000123"},
        {"NoBairroEstabelecimento", "Centro"}, {"CoCepEstabelecimento", "20040000"},
        {"CoMunicipio", "3304557"}, {"NoMunicEstabelecimento", "Rio de Janeiro"}, {"SgUf", "RJ"}, {"NuDDD", "21"},
        {"NuTelefone", "32223333"}, {"CoCnae2", "4711302"}, {"CoNaturezaJuridica", "2062"},
        {"NuProprietEstabelecimento", "02"}, {"MeDataBase", "05"}, {"InInscrEstabelecimento", "1"},
        {"InLumoNegEstabelecimento", "0"}, {"InPorte", "2"}, {"InOptanteSimples", "2"}, {"InParticipaPAT", "2"},
        {"NuVinculoPatMaior5", "000000"}, {"NuVinculoPatMenor5", "000000"}, {"InEncerramentoAtividade", "2"},
        {"InAtividadeAnoBase", "1"}, {"InSindicalizada", "2"},
        {"NuVinculosEstabelecimento", comZeros(VinculosPorEstabelecimento, 6)}};
    emp.append();
    for (const auto& [campo, valor] : estab) emp.setValue(campo, valor);
    emp.post();
    for (int v = 0; v < VinculosPorEstabelecimento; ++v) {
      ++sequencia;
      vinc.append();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", inscricao);
      vinc.setValue("NuPrefixoEstabelecimento", "00");
      vinc.setValue("CoPisPasepEmpregado", pis(1000000000 + sequencia * 7));
      vinc.setValue("DaAdmissaoEmpregado", "01022005");
      vinc.setValue("NoEmpregado", "Maria Souza " + std::to_string(sequencia % 1000));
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
      for (const char* m : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                            "Outubro", "Novembro", "Dezembro"}) {
        vinc.setValue(std::string("Va") + m + "Empregado", "000090000");
        vinc.setValue(std::string("HoTrabalhadas") + m, "100");
      }
      vinc.setValue("Me13ParcelaFinalEmpregado", "12");
      vinc.setValue("Va13ParcelaFinalEmpregado", "000090000");
      vinc.post();
    }
  }
  vinc.endBatch();
  emp.endBatch();
}

double segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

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
    platform::table::Query q(banco);
    q.setSql({"select * from BD8Vinc"});
    q.open();
    for (q.first(); !q.eof(); q.next()) lidos += !q.value("CoPisPasepEmpregado").empty();
  }
  const double leitura = segundos(std::chrono::steady_clock::now() - inicio);

  ParametrosAnalise p;
  p.pastaBanco = dados;
  p.ano = "2009";
  inicio = std::chrono::steady_clock::now();
  const int resultado = AnalisaDeclaracao(p);
  const double analise = segundos(std::chrono::steady_clock::now() - inicio);

  long long linhas = 0;
  if (banco.tableExists("Te8ErrWa")) {
    Table log(banco, "Te8ErrWa");
    log.open();
    linhas = log.recordCount();
  }
  std::printf("links: %lld in %d establishments\n", lidos, Estabelecimentos);
  std::printf("plain SELECT of the links: %.3f s\n", leitura);
  std::printf("AnalisaDeclaracao: %.3f s (result %d, %lld log rows, %zu boxes)\n", analise, resultado, linhas,
              dialogos.shown().size());
  std::printf("ratio: %.1f\n", leitura > 0 ? analise / leitura : 0.0);
  return 0;
}
