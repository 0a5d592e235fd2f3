#pragma once
// The import of establishments and their employee links from a loaded
// declaration file (the work tables Te8emp and Te8vinc that the structure
// check filled) into the stored declaration of the base year (Bd8emp,
// Bd8vinc), with the import report table TE8Imp: one row per chosen
// establishment, its counts of links imported, already stored and left out
// as dismissed, and the number of the message that tells what was done.
//
// A file of the previous base year carries establishments and links into the
// base year (the loader already zeroed the year's values); its dismissed
// links stay out. An establishment that an import stored under a new prefix
// (another one holds its prefix) is found there again by its name and linked
// CEI, so that importing the same file again changes nothing, while an
// establishment typed under another prefix is never taken for it. Each
// establishment is written in one transaction over Bd8emp, Bd8vinc and its
// TE8Imp row: a failure rolls it back whole, marks its row with message 1507
// and the import goes on with the next one. The link counters of every
// establishment written are counted again from Bd8vinc. Values always travel
// bound.
#include "platform/table/Database.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::table {
class Transaction;
}

namespace gdlumo {

// Messages of the import that are not a field rule's.
inline constexpr const char* kImportNegativoExistente = "1501";
inline constexpr const char* kImportNegativoCompletado = "1502";
inline constexpr const char* kImportDesligadosOmitidos = "1504";
inline constexpr const char* kImportNovoPrefixo = "1505";
inline constexpr const char* kImportSemPrefixoLivre = "1506";
inline constexpr const char* kImportFalhaGravacao = "1507";

// An establishment of the file, as the selection list shows it.
struct EstabelecimentoArquivo {
  std::string inscricao;       // CoCgcCeiEstabelecimento
  std::string prefixo;         // NuPrefixoEstabelecimento
  std::string razaoSocial;     // NoRazaoEstabelecimento
  std::string tipoInscricao;   // InInscrEstabelecimento
  std::string vinculos;        // NuVinculosEstabelecimento as the file gives it
};

// The establishments of Te8emp of that year, in the table's order.
std::vector<EstabelecimentoArquivo> EstabelecimentosArquivo(const platform::table::Database& banco, int anoArquivo);

// The list item: the formatted CNPJ/CEI padded to 18, two blanks, the
// prefix, two blanks, the name padded or cut to 30, two blanks, the count.
std::string ItemImportacao(const EstabelecimentoArquivo& e);

// The CNPJ/CEI and prefix an item names: characters 1-18 without ".", "/"
// and "-", trimmed, "00" in front when shorter than 14; characters 21-22.
struct EscolhaImportacao {
  std::string inscricao;
  std::string prefixo;
};
EscolhaImportacao EscolhaDoItem(const std::string& item);
// The prefix of an item is importable only with two characters.
bool PrefixoItemValido(const std::string& item);

// The next prefix in the order 0-9, A-Z of the second character, carrying
// into the first; after "ZZ" comes "00".
std::string IncrementaPrefixo(const std::string& prefixo);

// True for the prefixes the import gives an establishment whose own prefix
// holds another one (1505): the series "G0" to "ZZ", either case.
bool PrefixoNovoImportacao(const std::string& prefixo);

// The first prefix of that series from `inicial` on that no Bd8emp row of
// that year and CNPJ/CEI uses; nullopt when every one up to "ZZ" is taken
// (the series does not wrap into the prefixes clerks type).
std::optional<std::string> ProximoPrefixoLivre(platform::table::Transaction& transacao, const std::string& ano,
                                               const std::string& inscricao, const std::string& inicial);

// Progress of an import: the bar's position, 0 to 100. Called before each
// establishment and, with many links, after each link.
using ProgressoImportacao = std::function<void(int posicao)>;

class TImportacaoEstabelecimentos {
public:
  // `anoArquivo` the file's year; the previous base year makes it a carry
  // into `anoBase`.
  TImportacaoEstabelecimentos(const platform::table::Database& banco, int anoBase, int anoArquivo);

  // Recreates TE8Imp with a row for each choice, in order; then imports each
  // establishment that passes the identification rules. Nothing is done
  // without a choice (false). `itensLista`, the establishments the user
  // chose from (0: the choices), sets how the bar moves: per establishment
  // while the file has at most ten links for each, else per link.
  bool Importa(const std::vector<EscolhaImportacao>& escolhas, const ProgressoImportacao& progresso = {},
               std::size_t itensLista = 0);

  // The number of the report of each code met, in order of first appearance.
  const std::vector<std::string>& Codigos() const { return codigos_; }

private:
  struct Linha;
  struct Estado;
  // A Bd8emp row of the target year.
  struct Armazenado {
    long long linha;      // rowid
    std::string prefixo;
    bool negativo;
  };
  // The establishment of the file as an earlier import stored it under a
  // new prefix: a row of its registration under a prefix of that series
  // ("G0" on) with the file's name and linked CEI. None when every such
  // prefix belongs to another establishment of the file or was taken by
  // this import. With several, the first in the order new prefixes are
  // given out.
  std::optional<Armazenado> armazenadoEmOutroPrefixo(platform::table::Transaction& transacao,
                                                     const std::string& alvo, const Linha& linha) const;
  void importaEstabelecimento(Linha& linha, Estado& estado);
  void registra(Linha& linha, const std::string& codigo);
  void gravaLinha(platform::table::Transaction& transacao, const Linha& linha);

  const platform::table::Database& banco_;
  int anoBase_;
  int anoArquivo_;
  bool anterior_;
  std::vector<std::string> codigos_;
  // Registration and prefix (upper case) of every establishment this import
  // put under a prefix other than the file's.
  std::set<std::pair<std::string, std::string>> prefixosTomados_;
  double progresso_ = 0;
  double passoVinculo_ = 0;
  bool porVinculo_ = false;
  const ProgressoImportacao* notifica_ = nullptr;
};

} // namespace gdlumo
