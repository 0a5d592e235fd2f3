#pragma once
// The print wizards' last choices, kept in Vesk.ini of the data folder:
// whether reports go to the preview or straight to the printer, and the
// report kind, detail, order and income-proof scope chosen last. Only the
// output choice changes what the wizards answer; the rest is kept for the
// next run.

#include <filesystem>
#include <string>

namespace vesk {

struct TOpcoesRelatorio {
  std::string Tipo = "ListaBeneficiario";  // ListaBeneficiario, TotaisCodigo, TotalMensalCodigo, Gerencial
  std::string Detalhamento = "Sintetico";  // Sintetico, Analitico
  std::string Ordenacao = "Alfabetica";    // Alfabetica, CPF
  std::string Impressao = "Visualizar";    // Visualizar, Imprimir
  std::string Comprovante = "Todos";       // Todos, Um

  // "Imprimir" prints directly; anything else shows the preview.
  bool Imprime() const { return Impressao == "Imprimir"; }

  // Vesk.ini of the data folder, whatever the case of its name.
  static std::filesystem::path Arquivo();
  // The stored choices; an absent or unknown value leaves the default.
  static TOpcoesRelatorio Le();
  // Writes one key (section, key, value) into Vesk.ini.
  static bool Grava(const char* secao, const char* chave, const std::string& valor);
};

// The code of a report pair: the first (preview) or the second (print).
inline int CodigoSaida(const TOpcoesRelatorio& opcoes, int visualizar) {
  return opcoes.Imprime() ? visualizar + 1 : visualizar;
}

} // namespace vesk
