// Checking and loading a declaration file of 50,000 records (header, one
// establishment, 49,998 employee links, trailer) into the work tables, and,
// on the same file, the plain read with the integrity hash: the input/output
// and hash limit the check is measured against.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "gdlumo/lumoval/LumoVal.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/TableScript.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr int kVinculos = 49'998;

// Members are destroyed in reverse order: the data module goes first and the temporary folder,
// declared first, is removed last.
struct Ambiente {
  QTemporaryDir dir;
  fs::path dados, arquivo;
  std::unique_ptr<gdlumo::TdmGDLumo> dm;
};

// The file and its tables are made on the first call and shared by both benchmarks, which read the
// same bytes. Each benchmark calls this before its timed loop, so the preparation is not measured.
Ambiente& ambiente() {
  static Ambiente a = [] {
    Ambiente r;
    const fs::path raiz(r.dir.path().toStdString());
    r.dados = raiz / "dados";
    fs::create_directories(r.dados);
    platform::setProgramFolder(raiz);
    // The tables are created through a connection local to this function. The data module, made at
    // the very end, opens the same folder and finds them there.
    platform::table::Database banco("GDLUMO", r.dados);
    platform::table::buildTables(
        banco, platform::table::readTableScript(fs::path(SUITE_SOURCE_DIR) / "gdlumo/tables/tabelas.def"),
        fs::path(SUITE_SOURCE_DIR) / "gdlumo/tables/dados");

    gdlumo::ContextoGravacao contexto;
    contexto.dataGravacao = "10032010";
    gdlumo::CamposFixos resp{{"CoCgcCeiResponsavel", "98765432000198"}, {"InInscrResponsavel", "1"},
                             {"NoResponsavelArquivo", "CONTABIL EXATA"}, {"NuRespostaPesquisa", "1234"}};
    gdlumo::CamposFixos emp{{"CoCgcCeiEstabelecimento", "12345678000195"}, {"NuPrefixoEstabelecimento", "00"},
                            {"NoRazaoEstabelecimento", "PADARIA SAO JOAO LTDA"}, {"CoCnae2", "1091102"},
                            {"CoNaturezaJuridica", "2062"}, {"InInscrEstabelecimento", "1"},
                            {"InLumoNegEstabelecimento", "0"}, {"CoCgcVinculado", "00000000000000"},
                            {"InPorte", "2"}, {"InOptanteSimples", "1"}, {"InParticipaPAT", "2"}};
    // The establishment's number and prefix in one text. The header, each link and the trailer
    // take the same key, so the records agree with one another.
    const std::string chave = gdlumo::InscricaoPrefixo(emp);
    r.arquivo = raiz / "Lumo2009_123456780001950001G.dec";
    // Binary mode matters: in text mode Windows would turn the "\n" of the line end into another
    // "\r\n" and break the lines.
    std::FILE* f = std::fopen(r.arquivo.c_str(), "wb");
    auto linha = [&](const std::string& registro) {
      std::fwrite(registro.data(), 1, registro.size(), f);
      std::fwrite("\r\n", 1, 2, f);
    };
    // The records are written in the order the file needs, with the sequence numbers passed by
    // hand: the establishment is 2, the links start at 3, and the trailer takes the number after
    // the last link.
    linha(gdlumo::MontaRegistro0(contexto, resp, chave));
    linha(gdlumo::MontaRegistro1(2, contexto, emp));
    gdlumo::CamposFixos vinc{{"DaAdmissaoEmpregado", "01022005"}, {"DaNascimentoEmpregado", "15061980"},
                             {"CoNacionalidade", "10"}, {"CoInstrucao", "07"}, {"CoTipoAdmissao", "2"},
                             {"VaSalContratualEmpregado", "000150000"}, {"CoTipoSalarioContratual", "1"},
                             {"HoSemanaisEmpregado", "44"}, {"CoCbo", "411010"}, {"CoVinculo", "10"},
                             {"CoTipoRaca", "2"}, {"InSexo", "1"}, {"CoMunicipioTrabalho", "3550308"},
                             {"VaJaneiroEmpregado", "000150000"}, {"VaDezembroEmpregado", "000150000"}};
    char texto[32];
    // One set of fields serves all the links; only the worker's number and name are replaced on
    // each turn. The number is zero-filled to eleven digits and rises with i: i = 7 gives
    // "00100000007", so no worker repeats.
    for (int i = 0; i < kVinculos; ++i) {
      std::snprintf(texto, sizeof texto, "%011d", 100000000 + i);
      vinc.define("CoPisPasepEmpregado", texto);
      vinc.define("NoEmpregado", std::string("EMPREGADO NUMERO ") + std::to_string(i));
      linha(gdlumo::MontaRegistro2(3 + i, chave, vinc));
    }
    // The 1 and kVinculos are the totals of establishments and links written above and have to
    // follow them if the loop changes.
    linha(gdlumo::MontaRegistro9(3 + kVinculos, chave, 1, kVinculos, contexto, resp));
    // Closing writes out what is still buffered; until then the file on disk may be incomplete.
    std::fclose(f);
    r.dm = std::make_unique<gdlumo::TdmGDLumo>(r.dados);
    return r;
  }();
  return a;
}

void BM_VerificaECarrega(benchmark::State& state) {
  Ambiente& a = ambiente();
  gdlumo::TAnaliseEstrutura analise;
  for (auto _ : state) {
    // The totals start from zero on each turn, so a result left by the turn before cannot pass the
    // test below.
    std::int32_t estabelecimentos = 0, vinculos = 0;
    const auto r = analise.AnalisaArquivo(a.arquivo, 2009, {}, a.dados, false, estabelecimentos, vinculos, false,
                                          false);
    // A run counts only if the structure is valid and all 49,998 links were reported. Otherwise a
    // file refused early would show up as a very fast load.
    if (r != gdlumo::EstruturaValida || vinculos != kVinculos) state.SkipWithError("the file did not load");
  }
  state.SetLabel("50,000 records, check and load");
}

void BM_LeituraEHash(benchmark::State& state) {
  Ambiente& a = ambiente();
  // The buffer starts as zeros, so the copied path is followed by its terminator as long as it is
  // shorter than kTamanhoCaminhoHash; memcpy itself does not check the length.
  char entrada[gdlumo::kTamanhoCaminhoHash] = {};
  const std::string caminho = a.arquivo.string();
  std::memcpy(entrada, caminho.data(), caminho.size());
  for (auto _ : state) {
    char saida[gdlumo::kTamanhoSaidaHash] = {};
    hashFileGenerate(entrada, saida);
    // Makes the compiler treat the hash as used, so the work that produces it is kept.
    benchmark::DoNotOptimize(saida);
  }
  state.SetLabel("the same file, read and hashed");
}

// The number of turns is fixed, so the library does not choose it by running the benchmark longer;
// a single load of the whole file is already long enough to time.
BENCHMARK(BM_VerificaECarrega)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LeituraEHash)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
