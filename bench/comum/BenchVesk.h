#pragma once
// What the withholding-tax benchmarks share: the databases as the build made
// them, figures of the process, and registration numbers and names of
// beneficiaries made up from a counter.

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/valores/Ni.h"

#include <sys/resource.h>

#include <iostream>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchvesk {

// The databases as the build made them (vesk2010/db of the build folder that
// holds the benchmark), not the copies in a program folder, which may hold a
// user's catalogue.
inline std::filesystem::path PastaDados() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path(); !p.empty() && p != p.root_path();
       p = p.parent_path())
    if (fs::exists(p / "vesk2010" / "db" / "Vesk.FDB")) return p / "vesk2010" / "db";
  return {};
}

// Makes `programa` the program folder, with fresh copies of the built control
// database and declaration template in its DADOS. False, said on the error
// output, when the databases were not built.
inline bool PreparaPrograma(const std::filesystem::path& programa) {
  namespace fs = std::filesystem;
  fs::create_directories(programa / "DADOS");
  std::error_code ec;
  fs::copy_file(PastaDados() / "Vesk.FDB", programa / "DADOS" / "Vesk.FDB", ec);
  if (!ec) fs::copy_file(PastaDados() / "VESK2010PD.FDB", programa / "DADOS" / "VESK2010PD.FDB", ec);
  if (ec) {
    std::cerr << "databases not built (build target vesk2010_databases)\n";
    return false;
  }
  platform::setProgramFolder(programa);
  return true;
}

inline long PicoMemoriaKb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// Processor time of the whole process (the engine runs inside it): steadier
// than the clock on a shared machine.
inline double SegundosCpu() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
         static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// A valid CPF of its own for each n.
inline std::string Cpf(long n) {
  const std::string base = std::to_string(100000000 + n);
  return base + vesk::TNi::CalculaDVCpf(base);
}

// A valid name of its own for each beneficiary: consonants for the digits of
// n, each followed by a vowel, so that no letter repeats; one in five with
// an accent, as many real names have.
inline std::string Nome(long n) {
  static const char kConsoantes[] = "BCDFGHJLMNPQRSTVXZ";
  const bool acento = n % 5 == 0;
  std::string sufixo;
  do {
    sufixo += kConsoantes[n % 18];
    sufixo += 'A';
    n /= 18;
  } while (n > 0);
  return (acento ? platform::utf8ToCp1252("JOÃO ") : std::string("MARIA ")) + sufixo;
}

} // namespace benchvesk
