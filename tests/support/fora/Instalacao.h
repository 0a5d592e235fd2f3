#pragma once
// A program laid out as a clerk has it: a copy of the optimised program's
// folder (the one ./test builds, as ./run lays it out) in a fresh folder of
// the test's, beside a home of its own (drive C:), the user's settings and
// registry under it, its own temporary and runtime folders and a folder that
// takes what it prints (as PDF files).
//
//   <raiz>/programa   the program folder (D: for vesk2010, which gives the
//                     folder holding its program folder the first free letter)
//   <raiz>/home       HOME and C:; settings and registry in home/.config
//   <raiz>/tmp        TMPDIR
//   <raiz>/runtime    XDG_RUNTIME_DIR (the engine keeps its locks there)
//   <raiz>/impressos  SUITE_PRINT_TO_PDF: one PDF file per print job
//   <raiz>/saidas     what each run of the program wrote on its output

#include "support/fora/PastaTemporaria.h"
#include "support/fora/Processo.h"

#include <filesystem>
#include <memory>
#include <string>

namespace fora {

class Tela;

class Instalacao {
public:
  // programa: "vesk2010" or "gdlumo". Fails (Falha) when the optimised
  // program folder is not there, naming where it was looked for.
  explicit Instalacao(const std::string& programa);
  // A copy of another installation as it is now (its program folder, data
  // and home), for a fixture made once by keys and used by several cases.
  static std::unique_ptr<Instalacao> CopiaDe(const Instalacao& modelo);

  const std::string& Programa() const { return programa_; }
  const std::filesystem::path& Raiz() const { return raiz_.Caminho(); }
  std::filesystem::path Pasta() const { return Raiz() / "programa"; }
  std::filesystem::path Executavel() const { return Pasta() / programa_; }
  std::filesystem::path Home() const { return Raiz() / "home"; }
  std::filesystem::path Configuracao() const { return Home() / ".config"; }
  std::filesystem::path Temporaria() const { return Raiz() / "tmp"; }
  std::filesystem::path Impressos() const { return Raiz() / "impressos"; }

  // SUITE_DRIVES; by default C: is the home. More drives:
  //   instalacao.unidades += ";A=" + disquete.string() + ":removable";
  std::string unidades;

  // The environment a run of the program gets on that display; acessivel:
  // its windows can be read through the accessibility bus.
  Ambiente AmbientePara(const Tela& tela, bool acessivel = true) const;
  // A new file for the output of a run.
  std::filesystem::path NovaSaida();
  // The folder stays after the test, for a look.
  void Mantem() { raiz_.Mantem(); }

  // Where the optimised program folders are (SUITE_RELEASE_PROGRAMS_DIR of
  // the test build's configuration).
  static std::filesystem::path PastaOtimizada();

private:
  struct SoPastas {};
  Instalacao(const std::string& programa, SoPastas);
  void FazPastas();

  std::string programa_;
  PastaTemporaria raiz_{"fora"};
  int saidas_ = 0;
};

} // namespace fora
