// The print wizard over a declaration of 19,000 links: the employee list of
// an establishment of 9,000 links (the 8,001 items it shows), and the report
// statement of that establishment with 8,001 of its links ticked (Parcial)
// and of every establishment (Total), against a plain join of the same rows
// in the same run. Prints the quickest of three rounds of each.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/ui/impressao/ConsultaImpressao.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace gdlumo;
using platform::table::Database;
using platform::table::Query;
using platform::table::Table;
namespace fs = std::filesystem;

namespace {

using benchcadastro::comZeros;
using benchcadastro::cnpj;

// Builds a declaration with one establishment of 9,000 links and 50 of 200, which makes 9,000 + 50
// x 200 = 19,000 links, and times the print wizard's reads over it. preenche() writes the rows,
// the employee list is read first, and its items then serve as the ticked links of the Parcial
// statement. The Parcial and Total statements share one Query object and are each set against
// juncao(), with melhor() keeping the lowest time of the rounds.
constexpr int VinculosDoGrande = 9000;
constexpr int OutrosEstabelecimentos = 50;
constexpr int VinculosDosOutros = 200;
constexpr int Voltas = 3;

const std::string kGrande = cnpj(12345678);

void preenche(const Database& banco) {
  Table emp(banco, "Bd8emp");
  emp.open();
  emp.beginBatch();
  Table vinc(banco, "Bd8vinc");
  vinc.open();
  vinc.beginBatch();
  // Runs from 0 to 50 inclusive, 51 establishments: number 0 is the large one and the others take
  // CNPJs made from 20000001 to 20000050.
  for (int e = 0; e <= OutrosEstabelecimentos; ++e) {
    const std::string inscricao = e == 0 ? kGrande : cnpj(20000000 + e);
    const int vinculos = e == 0 ? VinculosDoGrande : VinculosDosOutros;
    emp.append();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", inscricao);
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.setValue("NoRazaoEstabelecimento", "EMPRESA " + std::to_string(e));
    emp.setValue("InInscrEstabelecimento", "1");
    emp.post();
    for (int v = 0; v < vinculos; ++v) {
      vinc.append();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", inscricao);
      vinc.setValue("NuPrefixoEstabelecimento", "00");
      // The product is taken before the remainder and reaches at most 8,999 x 1,999 = 17,989,001,
      // so the remainder changes nothing and the numbers rise with v without repeating inside an
      // establishment.
      vinc.setValue("CoPisPasepEmpregado", comZeros(10000000000LL + v * 1999LL % 9000000000LL, 11));
      // The first letter cycles through A to Z, so name order differs from PIS order: link 0 is
      // AEMPREGADO 0, link 1 is BEMPREGADO 1 and link 26 is AEMPREGADO 26.
      vinc.setValue("NoEmpregado", std::string(1, char('A' + v % 26)) + "EMPREGADO " + std::to_string(v));
      vinc.setValue("DaAdmissaoEmpregado", "01022005");
      vinc.setValue("NuSequencialRegistro", comZeros(v + 1, 6));
      vinc.setValue("CoCgcVinculado", "00000000000000");
      vinc.setValue("InInscrEstabelecimento", "1");
      vinc.setValue("TxUsoEmpregado", "matr " + std::to_string(v));
      vinc.post();
    }
  }
  emp.endBatch();
  vinc.endBatch();
  // juncao() takes BD8Resp without a join condition, so exactly one row is needed here: none would
  // empty the result and two would double it.
  Table resp(banco, "bd8resp");
  resp.open();
  resp.insert();
  resp.setValue("NoResponsavelArquivo", "ESCRITORIO");
  resp.post();
}

double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

double melhor(const std::function<void()>& f) {
  double r = 1e300;
  for (int i = 0; i < Voltas; ++i) r = std::min(r, tempo(f));
  return r;
}

// The same rows through a plain join, nothing ticked.
long long juncao(const Database& banco, const std::string& onde) {
  Query q(banco);
  // onde is appended straight to the WHERE text, so it has to be empty or begin with a space and
  // "and". The LEFT JOIN would keep an establishment without links as one row.
  q.setSql({"select * from BD8Resp Responsavel, BD8Emp Empresa LEFT JOIN BD8Vinc Vinculo",
            "ON Empresa.AnBase = Vinculo.AnBase and Empresa.CoCgcCeiEstabelecimento = Vinculo.CoCgcCeiEstabelecimento",
            "and Empresa.NuPrefixoEstabelecimento = Vinculo.NuPrefixoEstabelecimento",
            "where Empresa.AnBase = :sAnoBase" + onde,
            "order by Empresa.CoCgcCeiEstabelecimento, Empresa.NuPrefixoEstabelecimento, Vinculo.CoPisPasepEmpregado"});
  q.setParam("sAnoBase", "2009");
  q.open();
  return q.recordCount();
}

void imprime(const char* nome, double nosso, double simples, long long linhas) {
  std::printf("%-30s %7.1f ms   plain join %7.1f ms   ratio %.2f   (%lld rows)\n", nome, nosso, simples,
              nosso / simples, linhas);
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const fs::path dados = fs::path(dir.path().toStdString()) / "dados";
  fs::create_directories(dados);
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  preenche(banco);
  const TTabelasImpressao tabelas = TabelasDeclaracao();

  TEmpregadosImpressao lista;
  const double leitura = melhor([&] {
    lista = LeEmpregadosImpressao(banco, tabelas, "2009", kGrande, "00", OrdemImpressao::Nome);
  });
  std::printf("employee list: %zu items of %lld links read in %.1f ms\n", lista.itens.size(), lista.total, leitura);

  std::vector<TEmpregadoImpressao> marcados(lista.itens.begin(), lista.itens.end());
  std::vector<TChaveImpressao> todos;
  for (const auto& e : LeEstabelecimentosImpressao(banco, tabelas, "2009")) todos.push_back({e.inscricao, e.prefixo});

  Query consulta(banco);
  long long linhas = 0;
  const double parcial = melhor([&] {
    // The statement is built inside the timing as well. The pointer to the ticked links makes this
    // the Parcial case; nullptr further down makes the Total one.
    MontaConsultaImpressao(consulta, tabelas, "2009", OrdemImpressao::Pis, {{kGrande, "00"}}, &marcados);
    consulta.open();
    linhas = consulta.recordCount();
  });
  const double parcialSo = melhor([&] {
    // Filters by establishment alone, so it returns all 9,000 links, against the 8,001 ticked ones
    // above.
    juncao(banco, " and Empresa.CoCgcCeiEstabelecimento = '" + kGrande + "'");
  });
  imprime("Parcial, 8,001 ticked links", parcial, parcialSo, linhas);

  const double total = melhor([&] {
    MontaConsultaImpressao(consulta, tabelas, "2009", OrdemImpressao::Pis, todos, nullptr);
    consulta.open();
    linhas = consulta.recordCount();
  });
  const double totalSo = melhor([&] { juncao(banco, ""); });
  imprime("Total, every establishment", total, totalSo, linhas);
  return 0;
}
