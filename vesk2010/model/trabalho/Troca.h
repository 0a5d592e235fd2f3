#pragma once
// The swap of a restore: files of the data folder replaced by others as one
// change that is taken back whole, as a database takes back a transaction
// from its rollback journal. It knows only files and folders.
//
// Before the first move, its journal is on the disk: every move it will
// make, and the identity of every file it puts into the data folder (what
// survives a restart and a remount of the same file system: its inode,
// size, modification time and a checksum of its content). The files it
// replaces are set aside in the work folder ("anteriores"); a file written
// in place (the catalogue, when a declaration is entered into it) is copied
// there whole first ("copias"), and its identity after the write joins the
// journal. Once everything is in place and on the disk the journal is
// renamed complete; taken back, it is renamed taken back. A journal under
// its first name is hot: the swap neither finished nor was taken back, and
// nobody may work on the data folder until it is. The journal ends in a
// checksum of all it says: one that fails it (a byte changed, a line gone)
// cannot be judged, and nothing is taken back or removed by it. Journals
// written before the checksum are read as they always were.
//
// From the check to the end every file of the swap is held with the
// whole-file lock a database engine takes on a file it opens, so that a
// database tool cannot attach to it meanwhile.
//
// A journal written before the checksum cannot prove it lost no line: it is
// trusted only where what it says agrees with the files (each file in the
// folders of the files set aside and copied named by its line, each file
// set aside in one of its two places, no file in the place of one the swap
// has not yet put in unless it was set aside); one that does not cannot be
// judged, as a damaged one.
//
// The take-back always ends in the data folder as it was before the swap:
// every file set aside goes back to its place, every file the swap put in
// goes out of the data folder; one that changed since the swap put it there
// (or wrote it) is not deleted but moved into one folder in sight,
// "Restauração interrompida <date and time of the restore>" in the data
// folder, as is any other file found in the place of a file set aside.
// Whatever is in the work folder once the files are back and is not the
// restore's own (TPropriosTrabalho: its journal, its record, the files
// they name) goes to that folder too, under "Pasta de trabalho": the work
// folder removed after a take-back holds nothing of anyone else's. It
// works the same in the run that failed and in a later one that found the
// journal hot, and may be repeated after a kill at any of its steps. A run
// that could not take its own swap back keeps the data folder shut for
// itself too (DesfazimentoImpedido).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

struct TLeituraDiario;

class TTroca {
public:
  enum class Passo {
    Diario,     // the journal is on the disk, nothing moved yet
    Movimento,  // a file moved
    Escrita,    // the file written in place has its identity in the journal
    Concluida,  // marked complete
    Desfeita,   // everything back, marked taken back
  };
  // Called after each step, for tests that end a run between two of them.
  static void DefineAposPasso(std::function<void(Passo)> aposPasso);

  // What a file is: enough to tell it, after a restart, from any other
  // file of that name.
  struct TIdentidade {
    std::uint64_t inode = 0;
    std::uintmax_t tamanho = 0;
    std::int64_t modificacao = 0;  // ns
    std::string soma;               // SHA-256 of the content; empty in journals of an earlier version
  };

  // Why a take-back kept a file aside instead of deleting it.
  // Decided from what the journal knows of the name, never from a file's
  // number, so that the clerk is told the same whenever it is told.
  enum class Motivo {
    AlteradoAposColocado,  // put in by the swap, not as it put it: changed or replaced after
    AlteradoAposGravado,   // written in place by the swap, changed after
    AlteradoAposCopiado,   // copied before the swap wrote it in place, its write never recorded
    Alheio,                // in the place of a file set aside, and not the swap's
    ForaDoRegistro,        // found in the work folder, and not the restore's own
  };
  struct TGuardado {
    std::string nome;  // its path in the folder of the kept files (CP1252, "\\" between folders)
    Motivo motivo = Motivo::Alheio;
  };

  struct TFalhaMovimento {
    enum class Tipo { Retirar, Colocar } tipo = Tipo::Retirar;
    std::string nome;  // CP1252
    int erro = 0;
  };

  // The result of a take-back, from where the files are.
  struct TDesfazimento {
    bool completo = false;             // every file set aside back, every file of the swap out
    std::vector<std::string> emUso;    // held by another process: nothing was moved (CP1252 names)
    std::filesystem::path naoMovido;   // what could not be moved (a file or folder), when not completo
    int erro = 0;                      // and why
    std::filesystem::path pastaGuardados;  // empty when nothing was kept aside
    std::vector<TGuardado> guardados;
    int recolhidos = 0;                // of them, moved out of the work folder by this look
    bool marcada = false;              // the journal says taken back
  };

  TTroca(std::filesystem::path dados, std::filesystem::path trabalho, std::string ficha);
  ~TTroca();
  TTroca(TTroca&&) noexcept;
  TTroca& operator=(TTroca&&) noexcept;

  // The folder the archive is unpacked into, inside the work folder: the
  // files the swap puts in are taken from there.
  static constexpr const char* kDescompactada = "copia";
  // In the work folder: the files of the data folder set aside, and the
  // copies of those written in place.
  static constexpr const char* kGuardados = "anteriores";
  static constexpr const char* kCopias = "copias";

  // The plan, in order.
  void Separa(const std::filesystem::path& nome);  // a file of the data folder, set aside
  void Coloca(const std::filesystem::path& origem, const std::filesystem::path& nome);  // an unpacked file, put in
  void Copia(const std::filesystem::path& nome);   // a file of the data folder written in place, copied first
  // Every name a plain one the journal can hold.
  bool NomesValidos() const;
  // The first name that is not (as the clerk can read it: CP1252, what no
  // name may hold shown as "?"); empty when all are.
  std::string NomeInvalido() const;

  // The first file of the data folder the plan sets aside that is a link,
  // or a file with other names on the disk: set aside and let go, the link
  // would be gone, the names split. Empty when none.
  std::filesystem::path Ligado() const;
  // Holds every file of the plan (the whole-file lock and this suite's
  // own); answers the names (CP1252) another process holds, which stop the
  // swap; a file this process may not even open is moved by its folder
  // alone.
  std::vector<std::string> Trava();
  // The copies, the identities and the journal, on the disk before anything
  // of the data folder moves; false when they cannot be (nothing of the
  // data folder moved; ErroGrava says why).
  bool Grava();
  int ErroGrava() const { return erroGrava_; }
  // What Grava made, when it failed: nothing of the data folder moved, so
  // only these work files go.
  void Descarta();
  // The moves in their order; false at the first that fails (falha says
  // which), which is then taken back by Desfaz.
  bool Executa(TFalhaMovimento& falha, const std::function<void()>& aoColocar);
  // The file written in place is let go for an engine of this process,
  // whose own whole-file lock holds it while it is open (inteira: this
  // suite's own hold too, for a helper process that checks it first)...
  void SoltaParaEscrita(const std::filesystem::path& nome, bool inteira);
  // ...and held again once the engine closed it; its identity after the
  // write joins the journal. False when the journal could not take it (the
  // swap is then taken back, from what this run knows).
  bool RetomaAposEscrita(const std::filesystem::path& nome);
  // Everything in place and on the disk: the journal says so; from then on
  // the swap is never taken back.
  bool Conclui();
  // Takes the swap back (see above). Files another process holds stop it
  // before anything moves; a move the system refuses stops it there, to be
  // repeated later.
  TDesfazimento Desfaz();
  // Of a swap complete or taken back before: what is in the work folder and
  // is not the restore's own goes to the folder of the kept files, so that
  // the work folder may be removed. d: completo, with what was kept aside;
  // or not, with what could not be moved and why.
  void Recolhe(TDesfazimento& d) const;
  // Whether a file of the work folder (a path below it) is one the journal
  // accounts for: a file of the archive it puts in, as it was unpacked;
  // once the swap is complete, the files it set aside and copied.
  bool Contabiliza(const std::filesystem::path& relativo) const;
  // Lets go of every file.
  void Solta();
  // Whether this process tried to take back the swap of this token and
  // could not (and has not since).
  static bool DesfazimentoImpedido(const std::string& ficha);

  bool Concluida() const { return estado_ == Estado::Concluida; }
  bool Desfeita() const { return estado_ == Estado::Desfeita; }
  std::int64_t Instante() const { return instante_; }
  const std::string& Ficha() const { return ficha_; }
  const std::filesystem::path& Trabalho() const { return trabalho_; }
  // The folder of the kept files of this swap (whether or not it exists).
  std::filesystem::path PastaGuardados() const;
  // That of a restore of this time (ns since the epoch) in this data folder.
  static std::filesystem::path PastaGuardados(const std::filesystem::path& dados, std::int64_t instante);
  // The files kept aside there, each with why (from the folder itself).
  std::vector<TGuardado> Guardados() const;

  // ficha: the token of the mark of the folder (the journal must carry
  // it); nullopt when the mark could not be read.
  static TLeituraDiario LeDiario(const std::filesystem::path& dados, const std::filesystem::path& trabalho,
                           const std::optional<std::string>& ficha);
  // The swap a work folder's journal lists; nullopt when it has none or
  // one that could not be read whole.
  static std::optional<TTroca> Le(const std::filesystem::path& dados, const std::filesystem::path& trabalho,
                                  const std::optional<std::string>& ficha);
  // Whether a work folder holds a journal under any of its names.
  static bool TemDiario(const std::filesystem::path& trabalho);

private:
  enum class Estado { EmCurso, Concluida, Desfeita };
  struct Movimento;
  struct Travas;

  bool GravaTudo();
  TDesfazimento DesfazTudo();
  // Moves a file into the folder of the kept files under nome (or "nome
  // (2)"...), never over one; false with errno set and onde naming what
  // could not be made or moved.
  bool Guarda(const std::filesystem::path& arquivo, const std::string& nome, std::filesystem::path& onde) const;
  bool RecolheRestos(std::filesystem::path& onde, int& erro, int& movidos) const;
  // For a journal without its checksum: 0 when what it says agrees with
  // the files, -1 when it does not, else why they could not be looked at
  // (onde).
  int Confere(std::filesystem::path& onde) const;
  bool EscreveDiario() const;
  // Why a file at this name of the data folder, not as the swap left it,
  // is kept aside.
  Motivo MotivoDoNome(const std::string& nome) const;
  bool Renomeia(Estado estado);
  std::filesystem::path Guardado(const Movimento& m) const;

  std::filesystem::path dados_;
  std::filesystem::path trabalho_;
  std::string ficha_;
  std::int64_t instante_ = 0;
  std::vector<Movimento> movimentos_;
  Estado estado_ = Estado::EmCurso;
  int erroGrava_ = 0;
  std::unique_ptr<Travas> travas_;
};

// What a look at a work folder's journal found, with read access alone.
struct TLeituraDiario {
  enum class Resultado {
    Ausente,      // no journal under any of its names
    Lido,         // read whole: troca
    SemAcesso,    // the folder or the journal could not be read (erro)
    Danificado,   // there, but not whole, or not of this folder's run
    OutraVersao,  // written by a later version of the program
  };
  Resultado resultado = Resultado::Ausente;
  std::optional<TTroca> troca;
  std::filesystem::path onde;  // the journal, or what could not be read
  int erro = 0;
};

} // namespace vesk
