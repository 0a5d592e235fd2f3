#pragma once
// What the clerk is told of a restore of the declaration tables that did not
// end as it began: taken back or finished by a start, in the way of the
// program's work, or stuck. All CP1252; paths as the clerk knows them (with
// the drive letter where a drive holds them).

#include <filesystem>
#include <string>
#include <vector>

namespace gdlumo::textos_restauracao {

// A file or folder as the clerk finds it: "C:\GDLUMO\dados\Work".
std::string Caminho(const std::filesystem::path& caminho);

// A file kept aside by a take-back instead of being deleted: its name in
// the folder of the kept files, and whether the restore had put a table at
// that name (else it was in the place of a table the restore set aside).
struct TGuardado {
  std::string nome;
  bool colocado = false;
};

// A start found a restore left in the middle, and took it back (or it had
// moved nothing yet).
std::string InterrompidaDesfeita(const std::filesystem::path& pastaGuardados, const std::vector<TGuardado>& guardados);
// A start found a restore that had put every table in place.
std::string InterrompidaConcluida();
// A start could not take it back: what could not be moved, and why.
std::string InterrompidaImpedida(const std::filesystem::path& naoMovido, int erro);
// Nothing was restored: a file of the tables is a link, or has other names.
std::string NadaRestauradoLigado(const std::filesystem::path& arquivo);
// A restore of this run failed and could not be taken back.
std::string FalhaImpedida(const std::filesystem::path& naoMovido, int erro);
// A restore that failed and was taken back, where the take-back kept files
// aside: said after the window's own error.
std::string FalhaDesfeitaComGuardados(const std::filesystem::path& pastaGuardados,
                                      const std::vector<TGuardado>& guardados);

// Why nothing may work on the tables now.
std::string NaoDesfeita();
std::string EmAndamento();
std::string NaoLida(const std::filesystem::path& caminho, int erro, bool pasta);
std::string DiarioDanificado(const std::filesystem::path& trabalho);
std::string DiarioOutraVersao(const std::filesystem::path& trabalho);

// After a reason the start found: the program does not open.
std::string AteLaNaoAbre();
// After a reason a backup found: no archive is written.
std::string AteLaSemCopia();
// After a reason a restore found: nothing is restored.
std::string AteLaSemRestauracao();

// The name of the folder of the kept files: "Restauração interrompida
// 2010-03-15 14.05" (UTF-8, as file names are).
std::string NomePastaGuardados(const std::string& quando);

} // namespace gdlumo::textos_restauracao
