// The fuzz target: any bytes, as an archive, through every export of the
// packing library that reads one (ExercitaArquivo). A fault the exerciser
// finds ends the run as a crash, so that libFuzzer keeps the input.

#include "ExercitaArquivo.h"

#include "platform/files/Drives.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path& pastaC() {
  static std::filesystem::path p;
  return p;
}

} // namespace

// The drive folder: VESKNET10_FUZZ_PASTA (made and removed by whoever runs
// the fuzzer, RodaFuzz.cmake), else a new one on the memory disk.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dada = std::getenv("VESKNET10_FUZZ_PASTA"); dada && *dada) {
    pastaC() = dada;
  } else {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string modelo = (base / "vesknet10-fuzz-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) std::abort();
    pastaC() = modelo;
  }
  std::filesystem::create_directories(pastaC());
  platform::DriveTable::instance().set({{'C', platform::Drive{pastaC(), platform::DriveType::Fixed, 0}}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string falhas = vesknetfuzz::Exercita(pastaC(), dados, tamanho);
  if (!falhas.empty()) {
    std::fputs(falhas.c_str(), stderr);
    std::abort();
  }
  return 0;
}
