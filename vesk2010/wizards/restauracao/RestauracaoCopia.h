#pragma once
// Restoring a backup archive, of the whole database or of one declaration.
//
// The archive is unpacked into a work folder of its own in TEMP of the data
// folder (a plain folder on the data folder's own disk, never a link), made
// whole with its mark (TPastaTrabalho). Every database taken from there
// passes the outside-database guard (in a wait box the user may cancel)
// before it is attached or moved, and the file names the archive's
// catalogue gives must be plain declaration database names. Only then are
// files moved into the data folder, as one journaled swap (TTroca): a file
// another process holds is never set aside or replaced, and a failure takes
// the swap back at once.
//
// A swap found unfinished (its run ended in the middle of it) is a hot
// journal: nothing works on the data folder until it is taken back (the
// gate to the data folder, TPortaoDados, answers so); the start and every
// restore take back those of ended runs first (LimpaSobras); what stands
// in the way is said, and the start goes no further.

#include "vesknet10/Vesknet10.h"

#include "vesk2010/model/trabalho/Troca.h"
#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::fb {
class Database;
}

namespace vesk {

class TVesk;

class TRestauracaoCopia {
public:
  // Steps of the swap, for tests that end a restore between two of them.
  enum class TPasso { Diario, Movimento, Trocada, Gravada, Catalogo, Concluida, Desfeita };
  // Called after the journal is on the disk, after each file moved, after
  // a declaration's file is in place (before the catalogue is opened to
  // take its header), after the catalogue took it (closed, before the
  // journal says so), after the journal says so, after the swap is marked
  // complete, after a take-back is marked done.
  // nullptr: nothing.
  static void DefineAposPasso(std::function<void(TPasso)> aposPasso);
  // The room left on the device for what the restore itself writes (its
  // copies, its journal): past it, writing fails as on a full device.
  // nullopt: the device's own.
  static void DefineEspacoLivre(std::optional<std::uintmax_t> bytes);

  // What a look at the data folder found of restores that ended before
  // they finished, or still at work.
  struct TInterrompidas {
    TInterrompidas();
    ~TInterrompidas();
    TInterrompidas(TInterrompidas&&) noexcept;
    TInterrompidas& operator=(TInterrompidas&&) noexcept;
    // Each to be told once: a restore taken back, or one whose swap had
    // finished, and where what was kept aside is (CP1252).
    std::vector<std::string> avisos;
    // Why nothing may work on the data folder now (CP1252); empty when
    // nothing stands in the way.
    std::string bloqueio;
    // The work folders of the restores told of, held: they go once told.
    std::vector<std::unique_ptr<TPastaTrabalho>> pastas;
    bool Alguma() const { return !avisos.empty() || !bloqueio.empty(); }
    bool Bloqueia() const { return !bloqueio.empty(); }
  };
  // Looks for restores that ended midway, in DADOS\TEMP (JulgaRestauracoes),
  // and takes back an unfinished swap whose run has ended, newest first; a
  // swap that had finished is told as well. Their work folders go once told
  // (Avisa), holding nothing the journal does not account for (TTroca
  // keeps it in sight first); what half-made or half-removed work folders
  // left goes. Whatever keeps the gate to the data folder shut then stands
  // in the way (bloqueio): a restore at work, a take-back that cannot be
  // done, or one that cannot be judged here (a mark of another machine, a
  // folder or a journal this user or this version cannot read or examine,
  // a journal that fails its checksum). Nothing else in TEMP is touched.
  // noInicio: the program's start, which ends when something stands in the
  // way (bloqueio says so in those words).
  static TInterrompidas LimpaSobras(bool noInicio = false);
  // Tells the clerk, in one box, what the look found, then clears the work
  // folders of what was told.
  static void Avisa(TInterrompidas& interrompidas);
  static std::string TextoInterrompidas(const TInterrompidas& interrompidas);

  // The data folder's files (CP1252 names) that a restore of the whole
  // database (completo) or of one declaration would set aside or write,
  // as far as they are known before the archive is unpacked, and that
  // another process holds. Looked at through the data folder's door:
  // while its gate keeps the folder shut nothing is, and bloqueio says why.
  struct TEmUso {
    std::vector<std::string> nomes;
    std::string bloqueio;
    bool Nenhum() const { return nomes.empty() && bloqueio.empty(); }
  };
  static TEmUso EmUso(bool completo);
  // "Nothing was restored: ... in use": the refusal's text for those names.
  static std::string TextoEmUso(const std::vector<std::string>& nomes);

  TRestauracaoCopia();
  ~TRestauracaoCopia();  // Conclui()
  TRestauracaoCopia(const TRestauracaoCopia&) = delete;
  TRestauracaoCopia& operator=(const TRestauracaoCopia&) = delete;

  // Looks for ended restores first (LimpaSobras, told at once), then makes
  // the work folder, new and empty but for its mark, inside DADOS\TEMP
  // (created when missing); false (see Falha) when something stands in the
  // way or the folder cannot be made: then nothing may be restored.
  bool PreparaPastaTrabalho();
  const std::filesystem::path& PastaTrabalho() const { return trabalho_; }
  // Unpacks the archive (drive-letter path) into a folder of its own in the
  // work folder: 0 failed, 1 done, 2 cancelled (as the library answers).
  int Descompacta(const std::string& arquivo, VeskProgresso progresso);

  // Whole database. When the archive holds the control database and it is
  // sound, it is opened, its declarations are counted and it stays open for
  // the move; without it the count is 0 (the move then fails). False (see
  // Falha) when it is damaged or cannot be read.
  bool AbreControle(int& quantidade);
  // Puts the archive's databases in the place of the current ones. The
  // caller has freed its collections; the program's connections are closed
  // here once the archive's files have passed every check. posicao, maximo
  // after each file moved in.
  bool RestauraBancoCompleto(const std::function<void(int posicao, int maximo)>& progresso);

  // One declaration: 1 done, 2003 when the archive's database holds no
  // declaration of a year after 2003, 0 failed (Cancelada when substitui
  // said no). The file is put in place and its header goes into the
  // catalogue; if the catalogue cannot take it the swap is taken back, the
  // catalogue's file included. The program's connections are closed here
  // (no collection may be alive). substitui, when given, is asked, with the
  // archive's declaration and whether the catalogue holds it, before
  // anything of the data folder changes, when the catalogue holds that
  // declaration or its file is there: false restores nothing.
  int RestauraDeclaracao(const std::function<bool(const TVesk& daCopia, bool noCatalogo)>& substitui = {});
  // When the archive unpacked was written (its file's time); nullopt when
  // none was unpacked or its time cannot be read.
  std::optional<std::time_t> DataCopia() const;

  // Closes the archive's database and removes the work folder (and TEMP
  // when this restore made it and nothing else is in it), unless a swap it
  // could not take back keeps it (then Impedida). Only what the restore
  // made goes: anything else found in the work folder is kept in sight with
  // the files a take-back keeps aside, and the clerk is told in a box.
  void Conclui();

  // What went wrong, CP1252; empty when nothing did.
  const std::string& Falha() const { return falha_; }
  // True when the user ended the wait for a file's verification (in the
  // wait box every verification shows); the step answered failure then.
  bool Cancelada() const { return cancelada_; }
  // A failed swap could not be taken back (Falha says what stands in the
  // way): nothing may work on the data folder until a later look takes it
  // back.
  bool Impedida() const { return impedida_; }

private:
  bool Sadio(const std::filesystem::path& arquivo);
  std::filesystem::path ArquivoNaPasta(const std::string& nome) const;
  void Falhou(std::string texto);
  // Whether the unpacked archive holds only the files named (without
  // regard to case); else the failure names the first other one.
  bool SoEsperados(const std::vector<std::string>& esperados);
  void Desfaz();
  void FalhouPreparacao();

  TPastaTrabalho pasta_;
  std::filesystem::path trabalho_;
  std::string ficha_;  // the token of this run, in its mark and its journal
  // The swap under way, as this run made it: a failure takes it back from
  // this, never from what is on the disk.
  std::unique_ptr<TTroca> troca_;
  bool criouTemp_ = false;  // DADOS\TEMP was made for this restore
  std::unique_ptr<platform::fb::Database> controle_;
  std::string arquivo_;  // the archive unpacked (drive-letter form)
  std::string falha_;
  bool usado_ = false;
  bool impedida_ = false;
  bool cancelada_ = false;
};

} // namespace vesk
