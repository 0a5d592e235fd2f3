// Listing a delivery folder of ten whole declaration files of 50,000 records
// (27.6 MB each) for the transmission window, against hashing the same ten
// files with the hash library alone: the listing verifies every file's hash,
// so the hash is the floor it is measured against.
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "gdlumo/lumoval/LumoVal.h"
#include "gdlumo/ui/transmissao/ListagemTransmissao.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// With one record each of types 0, 1 and 9 around them, 49,997 links make a file of exactly 50,000
// records.
constexpr int kVinculos = 49'997;
constexpr int kArquivos = 10;

// The files last only as long as this object: QTemporaryDir deletes its directory when destroyed,
// and pasta lies inside it.
struct Ambiente {
  QTemporaryDir dir;
  fs::path pasta;
  std::vector<fs::path> arquivos;
};

// Takes the hash while the trailer is still as MontaRegistro9 left it, then overwrites bytes in
// place. The mode r+b keeps the rest of the file, where a w mode would empty it.
void preencheHash(const fs::path& arquivo) {
  char entrada[gdlumo::kTamanhoCaminhoHash] = {};
  const std::string caminho = arquivo.string();
  std::memcpy(entrada, caminho.data(), caminho.size());
  char saida[gdlumo::kTamanhoSaidaHash] = {};
  hashFileGenerate(entrada, saida);
  std::FILE* f = std::fopen(caminho.c_str(), "r+b");
  // The last two bytes are the CR LF that linha appended, so 34 back from the end is 32 bytes
  // before the end of the trailer's text.
  std::fseek(f, -34, SEEK_END);
  std::fwrite(saida, 1, gdlumo::kTamanhoHash, f);
  std::fclose(f);
}

// Builds the folder once, on the first call, and hands the same one to both benchmarks. Each calls
// it before its timed loop, so writing the files is not counted.
Ambiente& ambiente() {
  static Ambiente a = [] {
    Ambiente r;
    r.pasta = fs::path(r.dir.path().toStdString()) / "Transmite";
    fs::create_directories(r.pasta);
    gdlumo::ContextoGravacao contexto;
    contexto.dataGravacao = "10032010";
    gdlumo::CamposFixos resp{{"CoCgcCeiResponsavel", "98765432000198"}, {"InInscrResponsavel", "1"},
                             {"NoResponsavelArquivo", "CONTABIL EXATA"}, {"NuRespostaPesquisa", "1234"}};
    gdlumo::CamposFixos emp{{"CoCgcCeiEstabelecimento", "12345678000195"}, {"NuPrefixoEstabelecimento", "00"},
                            {"NoRazaoEstabelecimento", "PADARIA SAO JOAO LTDA"}, {"InInscrEstabelecimento", "1"},
                            {"InLumoNegEstabelecimento", "0"}, {"CoCgcVinculado", "00000000000000"}};
    const std::string chave = gdlumo::InscricaoPrefixo(emp);
    const fs::path primeiro = r.pasta / "Lumo2009_123456780001950001G.dec";
    std::FILE* f = std::fopen(primeiro.c_str(), "wb");
    auto linha = [&](const std::string& registro) {
      std::fwrite(registro.data(), 1, registro.size(), f);
      std::fwrite("\r\n", 1, 2, f);
    };
    linha(gdlumo::MontaRegistro0(contexto, resp, chave));
    // The number passed is the record's place in the file: 2 here, 3 + i for the links (3 to
    // 49,999) and 3 + 49,997 = 50,000 for the trailer.
    linha(gdlumo::MontaRegistro1(2, contexto, emp));
    gdlumo::CamposFixos vinc{{"DaAdmissaoEmpregado", "01022005"}, {"CoCbo", "411010"}, {"CoVinculo", "10"},
                             {"VaJaneiroEmpregado", "000150000"}};
    char texto[32];
    for (int i = 0; i < kVinculos; ++i) {
      // Eleven digits, different for each link: i = 0 gives 00100000000 and i = 49,996 gives
      // 00100049996.
      std::snprintf(texto, sizeof texto, "%011d", 100000000 + i);
      vinc.define("CoPisPasepEmpregado", texto);
      vinc.define("NoEmpregado", std::string("EMPREGADO NUMERO ") + std::to_string(i));
      linha(gdlumo::MontaRegistro2(3 + i, chave, vinc));
    }
    linha(gdlumo::MontaRegistro9(3 + kVinculos, chave, 1, kVinculos, contexto, resp));
    // Closing flushes the buffered records; a hash taken earlier could miss the end of the file.
    std::fclose(f);
    preencheHash(primeiro);
    r.arquivos.push_back(primeiro);
    // The copies are made after the hash is filled in, so they carry it too. Numbering starts at 2
    // because the first file already has 0001.
    for (int i = 2; i <= kArquivos; ++i) {
      char nome[64];
      std::snprintf(nome, sizeof nome, "Lumo2009_12345678000195%04dG.dec", i);
      r.arquivos.push_back(r.pasta / nome);
      fs::copy_file(primeiro, r.arquivos.back());
    }
    return r;
  }();
  return a;
}

void BM_Listagem(benchmark::State& state) {
  Ambiente& a = ambiente();
  for (auto _ : state) {
    const gdlumo::TResultadoListagem r = gdlumo::ListaDeclaracoes(a.pasta, 2009, {});
    // A listing that left files out would do less work and look faster, so a count other than ten
    // is an error.
    if (r.arquivos.size() != static_cast<size_t>(kArquivos)) state.SkipWithError("a file was not listed");
  }
  state.SetLabel("ten files of 50,000 records, listed");
}

// Makes the same library call as preencheHash but writes nothing back, so each iteration reads the
// same bytes.
void BM_SoHash(benchmark::State& state) {
  Ambiente& a = ambiente();
  for (auto _ : state) {
    for (const fs::path& arquivo : a.arquivos) {
      char entrada[gdlumo::kTamanhoCaminhoHash] = {};
      const std::string caminho = arquivo.string();
      std::memcpy(entrada, caminho.data(), caminho.size());
      char saida[gdlumo::kTamanhoSaidaHash] = {};
      hashFileGenerate(entrada, saida);
      benchmark::DoNotOptimize(saida);
    }
  }
  state.SetLabel("the same ten files, hashed alone");
}

BENCHMARK(BM_SoHash)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Listagem)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
