#pragma once
// What the backup wizard, the automatic backup at close and the restore
// wizard share: the remembered folders and names, paths as the compression
// library and the user see them (drive letters, "\"), the list of database
// files of a backup, each checked before anything is queued, and the packing,
// which queues and packs in one step and puts the new archive in the place of
// the previous one only once it is complete.
//
// Texts are CP1252; paths in drive-letter form are texts, local paths are
// std::filesystem paths.

#include "vesknet10/Vesknet10.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

namespace fs = std::filesystem;

// Where the backup folder is also remembered (value DirCsDefault).
inline constexpr const char* ChaveRegistroCopia = "HKEY_LOCAL_MACHINE\\Software\\Programas OZT\\VESK2010";
// The section of Vesk2010.ini with the four remembered choices.
inline constexpr const char* SecaoCopia = "Copia de seguranca";

// The remembered choices; folders without a trailing "\".
struct TPreferenciasCopia {
  std::string DirCsDefault, DirCsUltimo, ArqCsDefault, ArqCsUltimo;
  // comPadroes: a missing folder is the program folder's "CopSeg" and a
  // missing name "CopSeg.cmp" (backups); without it they stay empty.
  static TPreferenciasCopia Le(bool comPadroes);
};

// The drive-letter form of a local path ("C:\..."), the way the library
// takes paths and the user types them; the local path itself when no drive
// of the drive table holds it.
std::string TextoCaminho(const fs::path& local);
// The local path of a typed or stored one, found without regard to case.
fs::path CaminhoLocalCopia(std::string_view caminho);
// A folder typed or stored as this machine names it, in the drive-letter
// form when a drive holds it; a drive-letter form stays as it is.
std::string PastaComUnidade(const std::string& pasta);
// Whether the path begins with a drive letter ("X:").
bool TemUnidade(std::string_view caminho);
// The current folder's drive ("C:"), or nothing when no drive holds it.
std::string UnidadeAtual();
// Creates a folder in drive-letter form with its missing parents, only on a
// drive that is ready; true when it exists afterwards.
bool CriaPastaCopia(const std::string& pasta);
// The program folder + "\CopSeg".
std::string PastaCopiaPadrao();
// The name part and the folder part (without trailing "\", so "C:" for the
// root) of a path, in the drive-letter form or as this machine names it.
std::string ParteNome(std::string_view caminho);
std::string PartePasta(std::string_view caminho);
// Upper-case extension with its dot ("" without one).
std::string ExtensaoMaiuscula(std::string_view nome);

// A declaration database name as an archive may name it: a plain
// "VESK2010...FDB" (letters and digits between, any case), never the
// template.
bool NomeBancoDeclaracao(std::string_view nome);


struct TArquivoCopia {
  fs::path local;
  std::string biblioteca;  // the drive-letter form the library takes
};

// The files of one backup, all found and readable, or why not.
struct TListaCopia {
  std::vector<TArquivoCopia> arquivos;
  std::uint64_t tamanhoTotal = 0;  // whole 128-byte records, in bytes
  std::string falha;               // names the file that is missing
  bool bloqueada = false;          // the gate to the data folder kept it shut (falha says why)
  bool pastaNaoLida = false;       // the data folder could not be listed (falha names it)
  bool Pronta() const { return falha.empty() && !arquivos.empty(); }
};

// The whole database: the control database and every database file the
// catalogue names (declarations of years after 2003), read through the
// control database's connection, once the gate to the data folder lets
// through (TPortaoDados).
TListaCopia ListaBancoCompleto();
// One declaration's database file (a name in the data folder).
TListaCopia ListaDeclaracao(const std::string& arquivo);

struct TResultadoCopia {
  int resultado = 0;  // as the library: 0 failed, 1 done, 2 cancelled
  std::string falha;  // what failed besides the library's own boxes
};

// What a packing that ended midway (the program killed before its archive
// was complete and in place) left in a folder: the library's hidden file
// for the archive, under the exact name the backup's mark recorded before
// the name appeared (and an earlier version's ".tmp" once it was that
// file), as the mark of a backup of this machine that has ended accounts
// for them (its mark stays, for the next start to tell). Nothing else is
// touched: no pattern of names, no process number is proof of whose a
// file is.
void LimpaSobrasCopia(const fs::path& pasta);
// The same in every folder: each backup into a folder is marked in the
// data folder, with its machine and boot, before anything is written there,
// and what an ended one of this machine made goes (the previous archive
// stays as it was), with its mark. Answers the archives (drive-letter form)
// of the backups that ended before they were complete.
std::vector<std::string> LimpaSobrasCopias();
// Tells the clerk, once, which backups did not finish.
void AvisaCopiasInterrompidas(const std::vector<std::string>& alvos);

// Packs the list into alvo (drive-letter form). Whatever an earlier caller
// left in the library's list is dropped first, and the files are queued
// right before packing, which empties the list. The library's writer keeps
// a previous archive as it was until the new one is complete and on the
// disk, and takes no other name of the folder than its own temporary one
// (made only where none is, and recorded in the backup's mark before it
// appears); what ended packings left in alvo's folder goes first. direto: a
// diskette, whose volumes are asked for one by one, and no mark.
TResultadoCopia GravaCopia(const TListaCopia& lista, const std::string& alvo, bool direto, VeskProgresso progresso);

} // namespace vesk
