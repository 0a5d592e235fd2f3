#pragma once
// The import of a declaration text into a declaration of the catalogue: each
// line goes by its record type to its reader, which stores beneficiaries,
// items and annex sources in the declaration's database; totals lines are
// not imported (the program recomputes totals). Rejected lines and their
// reasons go to the two error files; the wizard shows the nine counters.

#include "platform/windows/EventPump.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vesk {

class IDecisaoItemImportado;
class TArquivoVesk;
class TColecaoVesk;
class TVesk;

// The wizard's counters, zeroed at the start, in the order it shows them.
struct TContadoresImportacao {
  int declaracoes = 0;
  int beneficiariosIncluidos = 0;
  int beneficiariosSubstituidos = 0;
  int beneficiariosConsolidados = 0;
  int linhasDescartadas = 0;
  int linhasRejeitadas = 0;
  int fontesIncluidas = 0;
  int advogadosIncluidos = 0;
  int avisos = 0;
  bool operator==(const TContadoresImportacao&) const = default;
};

// The wizard's gauge and status label; any may be left empty.
struct TProgressoImportacao {
  std::function<void(std::int64_t)> maximo;
  std::function<void(std::int64_t)> posicao;
  std::function<void()> avanca;
  std::function<void(const QString&)> rotulo;
};

// What the wizard chose for one import.
struct TParametrosImportacao {
  // The text was unpacked from a delivery file: its header record is read
  // and unknown lines are ignored.
  bool entrega = false;
  // 2 for texts of older containers (a two-digit year in the declarant line).
  int legado = 0;
  // The wizard's item decision, asked when an item already exists.
  IDecisaoItemImportado* decisao = nullptr;
  // The calendar year of the wizard's declaration once it had read the
  // start of the text.
  std::string anoAssistente;
};

class TImportacaoArquivo {
public:
  // The data folder's drive needs this many bytes per line of text.
  static constexpr std::int64_t BytesPorLinha = 340;
  static constexpr std::int64_t TamanhoEstimadoLinha = 728;
  // Answered when the database failed part-way: the declaration is not
  // marked as read in.
  static constexpr std::uint16_t FalhaBanco = 161;
  // Answered when the text could not be opened or read to its end: the
  // declaration is not marked as read in.
  static constexpr std::uint16_t FalhaLeitura = 159;

  explicit TImportacaoArquivo(TArquivoVesk& driver) : driver_(driver) {}

  // A message number: 0 when the file was read (findings are in the error
  // files and counters), 383 for a year after the program's, 172 when the
  // drive lacks room, FalhaLeitura when the file could not be opened or read
  // to its end, FalhaBanco when a database failure stopped the import or
  // left it incomplete (see ArgumentoFalha).
  // nomeArquivoErro receives the name the error files took.
  std::uint16_t ImportaArquivo(platform::CancelFlag& cancelar, TColecaoVesk& catalogo,
                               const TProgressoImportacao& progresso, std::string& nomeArquivoErro,
                               const std::filesystem::path& texto, TVesk& alvo, TContadoresImportacao& contadores,
                               const TParametrosImportacao& parametros);

  // The table or file named in the failure's message.
  const std::string& ArgumentoFalha() const { return argumentoFalha_; }

  // Free bytes of the data folder's drive, from the drive table (the file
  // system's figure when no drive holds the folder).
  static std::int64_t EspacoLivreDados();

private:
  TArquivoVesk& driver_;
  std::string argumentoFalha_;
};

} // namespace vesk
