#pragma once
// The one judgement of the restores' work in the data folder, with read
// access alone: each work folder a restore made in DADOS\TEMP, what its
// mark says of its run and what its journal says of its swap. The gate to
// the data folder (TPortaoDados) answers from it, and the start's clean-up,
// which takes back the swaps of ended runs, acts on it.
//
// A look that cannot be made (a folder or a file this user may not read, a
// journal this version cannot read, a mark of another machine) is never
// taken for "nothing there".

#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/Troca.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The work folder of a restore: "Restauracao" in TEMP (with "-1", "-2"...
// when that name is taken), holding the mark that makes it the restore's.
// Earlier versions hid it (".restauracao"); theirs are looked at all the
// same. The mark's text names the token of its run ("ficha ..."), which
// the run's journal carries.
inline constexpr std::string_view kPastaRestauracao = "Restauracao";
inline constexpr std::string_view kPastaRestauracaoOculta = ".restauracao";
inline constexpr std::string_view kMarcaRestauracao = "restauracao.marca";
inline constexpr std::string_view kFichaMarca = "ficha ";

// The token a mark's text names; empty when it names none.
std::string FichaDaMarca(const std::string& textoMarca);

struct TRestauracaoVista {
  enum class Situacao {
    Propria,       // this process's own restore
    Encerrada,     // its run ended and nothing of the data folder waits on it
    Quente,        // its run ended in the middle of its swap, or this run could not
                   // take its own swap back: to be taken back by a start
    EmAndamento,   // another run at work holds its mark
    OutraMaquina,  // its mark names another machine, which alone may judge it
    SemAcesso,     // its folder, its mark or its journal cannot be read here
    Danificada,    // its journal is not whole: it cannot be taken back
    OutraVersao,   // its journal is a later version's
  };
  Situacao situacao = Situacao::Encerrada;
  std::filesystem::path pasta;
  std::string_view base;
  TMarcaExecucao::TSituacao marca;
  std::optional<TTroca> troca;  // the journal, when read whole
  std::filesystem::path naoLido; // SemAcesso: what could not be read (or examined)
  int erro = 0;                  // SemAcesso: why
  // Quente: what keeps this user from taking it back (empty when nothing
  // does), and why.
  std::filesystem::path semPermissao;
  int erroPermissao = 0;

  // Whether nothing may work on the data folder while it is there.
  bool Impede() const { return situacao != Situacao::Propria && situacao != Situacao::Encerrada; }
};

struct TJuizoRestauracoes {
  std::vector<TRestauracaoVista> vistas;  // under their own names, oldest names first
  // TEMP could not be listed: nothing in it was seen.
  std::filesystem::path naoListada;
  int erro = 0;
};

TJuizoRestauracoes JulgaRestauracoes();

class TPastaTrabalho;

// What a restore's work folder holds that is not the restore's own
// (TPropriosTrabalho), moved in sight with the files a take-back keeps
// aside: by its journal when it has one whole, else by its record and its
// token, into the folder of the kept files of the time its mark was made.
// ficha: the token of its run. completo, with what was kept aside; or not,
// with what could not be moved (a journal that cannot be read moves
// nothing).
TTroca::TDesfazimento RecolheEstranhos(const std::filesystem::path& trabalho, const std::string& ficha);

// A restore's work folder removed, its mark taken, with only what is the
// restore's own in it: the files first, then its own folders, then its
// journal and its record, then its mark. False when anything stays.
bool RemoveTrabalho(TPastaTrabalho& pasta);
// What of it is the restore's own, in the order RemoveTrabalho removes it
// (paths below the folder; its mark left out).
std::vector<std::filesystem::path> PropriosDoTrabalho(TPastaTrabalho& pasta);

} // namespace vesk
