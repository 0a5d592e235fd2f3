#pragma once
// The declaration files of a folder as the transmission window lists them:
// every "Lumo<year>*.dec" (without regard to case, hidden entries left
// out), in name order. A whole file is listed only when its hash verifies;
// a partition piece is listed without that check. A file whose records are
// too short to give the list's columns, or whose trailer gives no counts,
// is refused as a structure error as well.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gdlumo {

// The row pictures; "Retificadora" is shown in its own column only.
enum FiguraTransmissao { FiguraGravada = 0, FiguraTransmitida = 1, FiguraRetificadora = 2, FiguraNaoAnalisada = 3 };

struct TArquivoListado {
  std::filesystem::path caminho;
  std::string nome;            // the name as found, CP1252
  int figura = FiguraGravada;
  bool particao = false;       // record 0 column 398 "P"
  bool retificadora = false;   // record 0 column 223 "1"
  std::string crea;            // receipt number with its prefix, or empty
  std::string inscricao;       // formatted by its kind
  std::string prefixo;
  std::string sequencial;      // characters 26-27 of the name
  std::string estabelecimentos, vinculos; // without leading zeros
  std::string razaoSocial;
};

struct TResultadoListagem {
  std::vector<TArquivoListado> arquivos;
  bool encontrouArquivo = false; // the search found at least one entry
};

// `estruturaComErro` hears the name of every refused file, in order, as the
// listing goes on. A file that cannot be read is refused as well.
TResultadoListagem ListaDeclaracoes(const std::filesystem::path& pasta, int anoBase,
                                    const std::function<void(const std::string& nome)>& estruturaComErro);

} // namespace gdlumo
