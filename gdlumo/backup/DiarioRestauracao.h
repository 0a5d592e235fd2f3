#pragma once
// The journal of a restore of the declaration tables: what a restore made in
// the data folder and every move it makes there, written whole and on the
// disk before the thing it names is made or moved, so that whatever ends
// the run (a kill, a power cut) the next start knows exactly what to take
// back or finish, and removes only what the journal names.
//
// It lives in the restore's work folder ("Work" in the data folder) under
// the name of its state: "restauracao.diario" while the restore runs,
// renamed "restauracao.concluida" once every table of the archive is in
// place and "restauracao.desfeita" once every table is back as before (a
// rename needs no room on the disk). It appears only whole: the first one
// is made without a name and linked in (where the file system cannot, it is
// written in place, and a first journal cut short says only that nothing
// was done yet); a later one is written in the run folder and renamed over
// it. Its lines:
//   gdlumo-restauracao 1 <phase> <instant> <run folder>
//   A <name>       a file the run may make in its "copia" (with the table
//                  engine's own files of that name: its journals)
//   S <name>       a file of the data folder set aside into the run folder
//   C <name> <identity>   an unpacked table put in under that name
//   fim <SHA-256 of every byte before this line>
// The phase is "preparo" while the archive is unpacked into the run folder
// (nothing of the data folder moved) and "troca" once the moves are listed.
// A journal that fails its checksum, or says what this version cannot read,
// is never acted on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gdlumo {

struct TLeituraDiario;

struct TDiarioRestauracao {
  enum class Fase { Preparo, Troca };
  enum class Estado { EmCurso, Concluida, Desfeita };

  // What a file is: enough to tell it, after a restart, from any other file
  // of that name.
  struct TIdentidade {
    std::uint64_t inode = 0;
    std::uintmax_t tamanho = 0;
    std::int64_t modificacao = 0;  // ns
    std::string soma;               // SHA-256 of the content (hex)
  };
  struct TMovimento {
    char tipo = 'S';  // 'S' set aside, 'C' put in
    std::string nome;  // in the data folder (and under the run folder)
    TIdentidade id;    // C only
  };

  Fase fase = Fase::Preparo;
  Estado estado = Estado::EmCurso;
  std::int64_t instante = 0;  // when the restore began (ns since the epoch)
  std::string execucao;       // the run folder, inside the work folder
  std::vector<std::string> arquivos;  // A lines
  std::vector<TMovimento> movimentos;

  // In the run folder: the unpacked tables, the files set aside, and a
  // journal on its way to replace the one in place.
  static constexpr const char* kCopia = "copia";
  static constexpr const char* kAnteriores = "anteriores";
  static constexpr const char* kNovo = "diario.novo";

  // The journal's file under each state's name.
  static std::filesystem::path Arquivo(const std::filesystem::path& trabalho, Estado estado);

  // The text of the journal (the state is its file's name, not its text).
  std::string Texto() const;
  // The first journal of a run, where the work folder has none; false with
  // errno set (EEXIST: one is there).
  bool Cria(const std::filesystem::path& trabalho) const;
  // The journal in place replaced by this one, whole, through the run
  // folder; false with errno set (the one in place unchanged).
  bool Substitui(const std::filesystem::path& trabalho) const;

  // What a look at the work folder finds, with read access alone.
  static TLeituraDiario Le(const std::filesystem::path& trabalho);

  // A plain name for the journal: no folder, no tab or line break.
  static bool NomeValido(const std::string& nome);
};

// What a look at a work folder found.
struct TLeituraDiario {
  enum class Resultado {
    Ausente,      // no journal under any of its names
    Lido,         // diario holds it
    Inacabado,    // a first journal cut short: nothing was done yet
    SemAcesso,    // the folder or the journal could not be read (erro)
    Danificado,   // there, but not whole or not a journal
    OutraVersao,  // written by a later version of the program
  };
  Resultado resultado = Resultado::Ausente;
  std::optional<TDiarioRestauracao> diario;
  std::filesystem::path onde;  // the journal, or what could not be read
  int erro = 0;
};

// What a file of that path is now; nullopt when it is no plain file or
// cannot be read whole.
std::optional<TDiarioRestauracao::TIdentidade> IdentidadeDoArquivo(const std::filesystem::path& arquivo);
// The file is the one recorded, as it was: its size, time and content.
bool ComoRegistrado(const std::filesystem::path& arquivo, const TDiarioRestauracao::TIdentidade& registrado);

} // namespace gdlumo
