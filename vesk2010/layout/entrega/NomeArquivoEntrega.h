#pragma once
// Where a delivery file goes and what it and its companions are called: the
// base name from the declarant, year, type and special situation; ".dec"
// the delivery file, ".rec" the receipt the transmission leaves beside it,
// ".TXT" the plain text copy. On a removable disk the files go to its root;
// on any other drive under "Declaracoes Gravadas OZT\Vesk2010\<number>\<year>".
// Paths are in drive-letter form (CP1252, "\"), as the library takes them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct TNomeArquivoEntrega {
  std::string Pasta;  // ends with "\"
  std::string Base;

  // ni: CPF (11) or CNPJ (14 digits) with check digits.
  static TNomeArquivoEntrega Monta(std::string_view ni, std::string_view ano, std::string_view tipoDeclaracao,
                                   bool situacaoEspecial, int tipoPessoa, char unidade, bool removivel);

  std::string Entrega() const { return Pasta + Base + ".dec"; }
  std::string Recibo() const { return Pasta + Base + ".rec"; }
  std::string Texto() const { return Pasta + Base + ".TXT"; }
};

// The folder of the delivery files recorded on a drive that is not
// removable: "<drive>:\Declaracoes Gravadas OZT\Vesk2010", without a
// trailing "\".
std::string PastaEntregasGravadas(char unidade);

// A drive-letter path as a local one, found without regard to case.
std::filesystem::path CaminhoLocal(std::string_view caminho);

// The drive-letter form of a local path: the drive of the table whose folder
// holds it (the deepest one), "X:" and the rest with "\". Empty when no
// drive holds it.
std::optional<std::string> CaminhoComUnidade(const std::filesystem::path& local);
// What is said of a folder that no drive holds (pasta as shown).
std::string TextoSemUnidade(std::string_view pasta);

} // namespace vesk
