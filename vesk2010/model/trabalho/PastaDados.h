#pragma once
// The one door to the data folder (DADOS). Every open, look, copy, move,
// removal and write of a file in it goes through here, and each asks the
// gate (TPortaoDados) first, so that no caller can forget to: while a
// restore's swap is left unfinished, or the folder cannot be judged,
// nothing is done and the answer says why, in the gate's own words.
//
// The folder's path is not handed out. Callers name a file of the folder
// ("Vesk.FDB", "ErroImp/Erros.txt") and ask for the operation; where the
// engine, the packing library or a writer of lines needs a path, they ask
// for that one file's path (Arquivo), which is given only once the gate
// let it through. The DataFolderDoor test fails on code of vesk2010 that
// reaches the folder any other way. Archives are never unpacked into it
// (TDescompactacao).
//
// Names are CP1252, relative to the data folder ("/" between folders),
// found without regard to case; a name that would leave the folder is
// refused. Texts for the clerk are CP1252.

#include "vesk2010/model/trabalho/PastaTrabalho.h"
#include "vesk2010/model/trabalho/Troca.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TPastaDados {
public:
  // What an operation did: done, or why not. bloqueada: the gate keeps the
  // folder shut, and motivo is its text; otherwise erro is what the system
  // refused (0 for a name refused here).
  struct TResposta {
    bool feito = false;
    bool bloqueada = false;
    int erro = 0;
    std::string motivo;
    explicit operator bool() const { return feito; }
  };
  struct TArquivo : TResposta {
    std::filesystem::path caminho;  // empty unless feito
  };
  struct TLista : TResposta {
    std::vector<std::filesystem::directory_entry> entradas;  // in the order the system gave them
  };

  // The gate's answer now: empty when the way is clear.
  static std::string Bloqueio();

  // One file (or folder) of the data folder, found without regard to case
  // (the name as given when there is none yet), for the engine, the
  // packing library or a reader or writer of its own.
  static TArquivo Arquivo(std::string_view nome);
  // The disk that holds the folder: its drive letter (0 when no drive
  // holds it, and the packing library, which takes drive-letter paths,
  // cannot reach it) and the bytes free on it.
  struct TDisco : TResposta {
    char unidade = 0;
    std::uint64_t livre = 0;
  };
  static TDisco Disco();
  // Whether the file is there; false too while the gate keeps the folder
  // shut.
  static bool Existe(std::string_view nome);
  // The entries of the folder (or of one of its folders). A folder that
  // cannot be listed is said so, naming it: never taken for an empty one.
  static TLista Lista(std::string_view subpasta = {});

  // Makes the folder (and the data folder itself when missing); the data
  // folder alone when nome is empty.
  static TResposta CriaPasta(std::string_view nome = {});
  // A copy of a file of the folder under another name: the bytes, flushed,
  // under a temporary name beside the target that is then renamed over it,
  // so that the target is never a half-copied file; it takes the source's
  // permissions as it is made (a file system that keeps none must not
  // refuse the copy). naOrigem: the source was what failed.
  struct TCopia : TResposta {
    bool naOrigem = false;
  };
  static TCopia Copia(std::string_view de, std::string_view para);
  // One rename within the folder, on the disk with the folder's entries
  // before it answers; substitui: over a file of that name (never removed
  // first), else never over one (erro EEXIST).
  static TResposta Renomeia(std::string_view de, std::string_view para, bool substitui);
  // A file made elsewhere in the folder (a work folder's) put in place of
  // a file of the folder in one rename, on the disk before it answers,
  // with the mode, owner and group of the file it replaces; a file of more
  // than one name is not replaced (platform::kTargetLinked), nor a link
  // (ELOOP, motivo naming it in the folder).
  static TResposta Coloca(const std::filesystem::path& de, std::string_view para);
  static TResposta Remove(std::string_view nome);
  // The whole text, or nothing: a reader never meets half of it.
  static TResposta EscreveTexto(std::string_view nome, std::string_view texto);

  // The path of the file (or of the folder, without a name) as the clerk
  // knows it, for messages.
  static std::string Exibido(std::string_view nome = {});

  // --- the restores' work -------------------------------------------------
  // The work folders a restore makes in TEMP are what the gate judges, and
  // the take-back of a swap left unfinished is what opens the gate again:
  // they reach TEMP whatever the gate answers, and only through these.
  static std::filesystem::path Temporaria();
  // TEMP, when it is empty, goes (the folder's entries flushed then).
  static bool RemoveTemporariaVazia();
  // Whether a folder is on the data folder's disk (renames work between
  // them).
  static bool MesmoDisco(const std::filesystem::path& pasta);
  // Flushes the folder's entries to the disk.
  static bool Sincroniza();
  // What a work folder's journal says of its swap of the data folder.
  static TLeituraDiario LeDiario(const std::filesystem::path& trabalho, const std::optional<std::string>& ficha);
  // A swap of files of the data folder from a work folder, once the gate
  // let through (this run's own restore does).
  static std::unique_ptr<TTroca> Troca(const std::filesystem::path& trabalho, const std::string& ficha,
                                       std::string& motivo);

  // --- the repairs' work --------------------------------------------------
  // A repair works beside the declaration's file, in work folders of its
  // own in the data folder (the base and mark names its own, CP1252): they
  // are made, found and cleared only through these, once the gate let
  // through; nothing is found or cleared while it keeps the folder shut.
  // CriaPastaTrabalho: erro is why the system refused the folder.
  static TResposta CriaPastaTrabalho(TPastaTrabalho& pasta, std::string_view base, std::string_view nomeMarca,
                                     std::string_view textoMarca);
  static std::vector<TPastaTrabalho::TEncontrada> PastasTrabalho(std::string_view base, std::string_view nomeMarca);
  // remove: as TPastaTrabalho::LimpaInacabadas takes it.
  static void LimpaPastasInacabadas(std::string_view base, std::string_view nomeMarca,
                                    const std::function<bool(TPastaTrabalho&)>& remove);

  // The words of a folder that cannot be listed, naming it (CP1252).
  static std::string PastaNaoLida(const std::filesystem::path& pasta, int erro);

  // --- what an archive holds -----------------------------------------------
  // A delivery file comes from others: nothing of it is ever unpacked into
  // the data folder, where an entry could take the name of the catalogue,
  // a declaration or a setting. It is unpacked into a folder of this run
  // beside the data folder, made for it and holding nothing else; the
  // command takes from there only the entries it expects, by its own
  // names, and the folder goes with what the library put in it. A folder
  // a killed run left goes the next time one is made.
  class TDescompactacao {
  public:
    TDescompactacao();
    ~TDescompactacao();  // Remove()
    TDescompactacao(const TDescompactacao&) = delete;
    TDescompactacao& operator=(const TDescompactacao&) = delete;

    // Makes the folder (a new one each time); false with motivo, the
    // clerk's words (CP1252).
    bool Cria(std::string& motivo);
    // The folder as the packing library takes it: a drive-letter path
    // without a trailing backslash (CP1252); empty before Cria.
    const std::string& Destino() const { return destino_; }
    // Runs the library's unpacking into the folder (given Destino) and
    // records what it left there, the only entries Remove removes; answers
    // the library's answer.
    std::int32_t Descompacta(const std::function<std::int32_t(const char* destino)>& biblioteca);
    // What the library left there, once it answered done: true when each
    // entry is a file of one of the names expected (whatever its case);
    // else motivo says which one is not, naming arquivo, the archive.
    bool Confere(std::initializer_list<std::string_view> esperados, std::string_view arquivo,
                 std::string& motivo) const;
    // The file of an expected entry; empty when the archive held none.
    std::filesystem::path Entrada(std::string_view nome) const;
    // The folder goes, with what the library put in it; anything else
    // found there keeps it (with its mark) for a later run to judge.
    bool Remove();

  private:
    std::unique_ptr<TPastaTrabalho> pasta_;
    std::string destino_;
    std::vector<std::filesystem::path> registro_;
  };
};

} // namespace vesk
