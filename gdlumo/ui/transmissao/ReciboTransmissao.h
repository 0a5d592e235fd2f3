#pragma once
// The receipt the transmission program leaves beside a declaration file
// (its ".dec" replaced by ".rec"): one line of 100 columns whose columns
// 91-100 hold the check value of columns 1-90, computed by the outside
// library "Tervox32.dll" of the program folder. Texts are CP1252.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gdlumo {

inline constexpr int kTamanhoRecibo = 100;
inline constexpr const char* kBibliotecaRecibo = "Tervox32.dll";
inline constexpr const char* kFuncaoRecibo = "_Crc32@12";

// The receipt beside the declaration file: the first ".dec" of its path
// replaced by ".rec"; ArquivoRecibo finds it without regard to case.
std::filesystem::path CaminhoRecibo(const std::filesystem::path& declaracao);
std::filesystem::path ArquivoRecibo(const std::filesystem::path& declaracao);

// The receipt's first line without its line end; nullopt when it cannot be
// read. Reads no further than the first line break (or 4 KB).
std::optional<std::string> PrimeiraLinhaRecibo(const std::filesystem::path& recibo);

// "590", "390" or "990" in front of a receipt number beginning with "5", "3"
// or "9"; other numbers unchanged.
std::string NumeroCrea(std::string_view numero);

// A count with its thousands point: 4 to 6 digits become d.ddd, dd.ddd or
// ddd.ddd after the leading zeros go; other lengths stay as they are. A text
// that is not a number comes back trimmed and unchanged.
std::string FormataMilhar(std::string_view texto);

// 14 characters that are a valid CNPJ get the CNPJ mask, others the CEI mask.
std::string FormataInscricao(std::string_view texto);

enum class ConferenciaRecibo {
  Valido,
  Invalido,      // short line, or columns 91-100 differ from the check value
  SemBiblioteca, // the library could not be loaded
  SemFuncao,     // the library has no check-value export
};

// The check of a receipt line. A line of fewer than 100 characters is
// invalid without asking the library; otherwise the library, loaded anew by
// name from the program folder, computes the value of columns 1-90 (from a
// seed of 0), which must equal columns 91-100 as ten digits.
ConferenciaRecibo VerificaCRC(const std::string& linha);

// The fields of a receipt line, as the protocol prints them.
struct TCamposRecibo {
  std::string numero;        // with its "590"/"390"/"990" prefix
  std::string cnpj;          // FormataInscricao
  std::string crcArquivo;    // unchanged
  std::string estabelecimentos, vinculos; // FormataMilhar
  std::string data;          // DD/MM/YYYY followed by " às "
  std::string hora;          // HH:MM
  std::string hash;          // 8 groups of 4 joined by "."
  std::string crcRecibo;     // unchanged
};
// The line must hold 100 characters (VerificaCRC checked it).
TCamposRecibo CamposRecibo(const std::string& linha);

} // namespace gdlumo
