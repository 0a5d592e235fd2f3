// Importing a declaration file of 50,000 employee links (one establishment)
// into an empty stored declaration, for a file of the base year and one of
// the previous year, against the structure check and load of the same file
// in the same run (the step the import wizard runs first).
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/ImportacaoEstabelecimentos.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/TableScript.h"
#include "platform/table/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
// Writes one base-year file and one previous-year file of 50,000 links each, builds the shipped
// tables in a temporary folder, and runs two benchmarks over them. ambiente() does this set-up
// once and hands the same folder and files to both benchmarks, whose argument picks the file.
// carrega() checks and loads a file, and is the timed work of one benchmark and the untimed
// preparation of the other. BM_Importa depends on its order: empty the stored tables, load,
// import, then count the links.
constexpr int kVinculos = 50'000;
const std::string kInscricao = "12345678000195";

struct Ambiente {
  QTemporaryDir dir;
  fs::path dados, atual, anterior;
  // Declared after dir so that it is destroyed first, while the temporary folder still exists.
  std::unique_ptr<gdlumo::TdmGDLumo> dm;
};

// Last year's layout over the header and the establishment record.
void leiauteAnterior(std::string& registro) {
  // Takes a column counted from 1 and overwrites in place, so a text that fits leaves the record's
  // length as it was: poe(384, "01011970") covers indexes 383 to 390.
  auto poe = [&](int coluna, const std::string& texto) {
    registro.replace(static_cast<size_t>(coluna - 1), texto.size(), texto);
  };
  // Index 22 is column 23, which holds the record type. Records of types other than 0 and 1 leave
  // this function unchanged.
  if (registro[22] == '0') poe(384, "01011970");
  if (registro[22] != '1') return;
  poe(295, "2008");
  // Blanks columns 341 to 449 first, because the three writes that follow land inside that stretch
  // and would be wiped out by a later blanking. The joined text below is 14 + 8 + 14 + 8 = 44
  // characters, so it ends at column 384.
  poe(341, std::string(109, ' '));
  poe(341, "11222333000181" "00000555" "11222333000181" "00000666");
  poe(429, "1");
  poe(445, "1");
}

void escreveArquivo(const fs::path& caminho, bool anterior) {
  gdlumo::ContextoGravacao contexto;
  contexto.dataGravacao = "10032010";
  gdlumo::CamposFixos resp{{"CoCgcCeiResponsavel", "98765432000198"}, {"InInscrResponsavel", "1"},
                           {"NoResponsavelArquivo", "CONTABIL EXATA"}, {"NuRespostaPesquisa", "1234"}};
  // BM_Importa asks for this same pair of kInscricao and prefix "00", so the two places have to
  // change together.
  gdlumo::CamposFixos emp{{"CoCgcCeiEstabelecimento", kInscricao}, {"NuPrefixoEstabelecimento", "00"},
                          {"NoRazaoEstabelecimento", "PADARIA SAO JOAO LTDA"}, {"CoCnae2", "1091102"},
                          {"CoNaturezaJuridica", "2062"}, {"InInscrEstabelecimento", "1"},
                          {"InLumoNegEstabelecimento", "0"}, {"CoCgcVinculado", "00000000000000"},
                          {"InPorte", "2"}, {"InOptanteSimples", "1"}, {"InParticipaPAT", "2"}};
  const std::string chave = gdlumo::InscricaoPrefixo(emp);
  std::FILE* f = std::fopen(caminho.c_str(), "wb");
  auto linha = [&](std::string registro) {
    if (anterior) leiauteAnterior(registro);
    std::fwrite(registro.data(), 1, registro.size(), f);
    std::fwrite("\r\n", 1, 2, f);
  };
  linha(gdlumo::MontaRegistro0(contexto, resp, chave));
  linha(gdlumo::MontaRegistro1(2, contexto, emp));
  gdlumo::CamposFixos vinc{{"DaAdmissaoEmpregado", "01022005"}, {"DaNascimentoEmpregado", "15061980"},
                           {"CoNacionalidade", "10"}, {"CoInstrucao", "07"}, {"CoTipoAdmissao", "2"},
                           {"VaSalContratualEmpregado", "000150000"}, {"CoTipoSalarioContratual", "1"},
                           {"HoSemanaisEmpregado", "44"}, {"CoCbo", "411010"}, {"CoVinculo", "10"},
                           {"CoCausaDesligamento", "00"}, {"DaDesligamentoEmpregado", "0000"},
                           {"CoTipoRaca", "2"}, {"InSexo", "1"}, {"CoMunicipioTrabalho", "3550308"},
                           {"VaJaneiroEmpregado", "000150000"}, {"VaDezembroEmpregado", "000150000"}};
  char texto[32];
  for (int i = 0; i < kVinculos; ++i) {
    // Gives each link its own 11-digit number, from 00100000000 to 00100049999; apart from this
    // and the name, the fields are the same in every link.
    std::snprintf(texto, sizeof texto, "%011d", 100000000 + i);
    vinc.define("CoPisPasepEmpregado", texto);
    vinc.define("NoEmpregado", std::string("EMPREGADO NUMERO ") + std::to_string(i));
    linha(gdlumo::MontaRegistro2(3 + i, chave, vinc));
  }
  // Record numbers run on without a gap: 2 for the establishment, 3 to 50,002 for the links and
  // 50,003 here.
  linha(gdlumo::MontaRegistro9(3 + kVinculos, chave, 1, kVinculos, contexto, resp));
  std::fclose(f);
}

Ambiente& ambiente() {
  static Ambiente a = [] {
    Ambiente r;
    const fs::path raiz(r.dir.path().toStdString());
    r.dados = raiz / "dados";
    fs::create_directories(r.dados);
    platform::setProgramFolder(raiz);
    platform::table::Database banco("GDLUMO", r.dados);
    platform::table::buildTables(
        banco, platform::table::readTableScript(fs::path(SUITE_SOURCE_DIR) / "gdlumo/tables/tabelas.def"),
        fs::path(SUITE_SOURCE_DIR) / "gdlumo/tables/dados");
    r.atual = raiz / "Lumo2009.dec";
    r.anterior = raiz / "Lumo2008.dec";
    escreveArquivo(r.atual, false);
    escreveArquivo(r.anterior, true);
    r.dm = std::make_unique<gdlumo::TdmGDLumo>(r.dados);
    return r;
  }();
  return a;
}

bool carrega(const Ambiente& a, bool anterior) {
  gdlumo::TAnaliseEstrutura analise;
  analise.LeiauteAnterior = anterior;
  std::int32_t estabelecimentos = 0, vinculos = 0;
  const auto r = analise.AnalisaArquivo(anterior ? a.anterior : a.atual, 2009, {}, a.dados, false, estabelecimentos,
                                        vinculos, false, true);
  // A valid structure is not enough: a load that found fewer links would give a time for less
  // work.
  return r == gdlumo::EstruturaValida && vinculos == kVinculos;
}

void BM_VerificaECarrega(benchmark::State& state) {
  Ambiente& a = ambiente();
  const bool anterior = state.range(0) != 0;
  for (auto _ : state)
    if (!carrega(a, anterior)) state.SkipWithError("the file did not load");
  state.SetLabel(anterior ? "previous year, check and load" : "base year, check and load");
}

void BM_Importa(benchmark::State& state) {
  Ambiente& a = ambiente();
  const bool anterior = state.range(0) != 0;
  platform::table::Database banco("GDLUMO", a.dados);
  for (auto _ : state) {
    state.PauseTiming();
    {
      // Empties both tables while the clock is stopped, so that the count after the import covers
      // this iteration's links and not those of an earlier one. The block ends the transaction
      // before the load starts.
      platform::table::Transaction t(banco, {"bd8emp", "bd8vinc"});
      t.exec("delete from bd8emp");
      t.exec("delete from bd8vinc");
      t.commit();
    }
    if (!carrega(a, anterior)) state.SkipWithError("the file did not load");
    state.ResumeTiming();
    gdlumo::TImportacaoEstabelecimentos importacao(banco, 2009, anterior ? 2008 : 2009);
    importacao.Importa({{kInscricao, "00"}}, [](int) {});
    state.PauseTiming();
    // Opened after the pause, so the check that all 50,000 links arrived does not add its query to
    // the import time.
    platform::table::Transaction t(banco, {"bd8vinc"}, platform::table::Transaction::Mode::Read);
    if (t.scalar("select count(*) from bd8vinc") != std::to_string(kVinculos))
      state.SkipWithError("not every link was imported");
    state.ResumeTiming();
  }
  state.SetLabel(anterior ? "previous year, 50,000 links imported" : "base year, 50,000 links imported");
}

BENCHMARK(BM_VerificaECarrega)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Importa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
