#include "vesk2010/wizards/importacao/PastaImportacao.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Utilitarios.h"

namespace vesk {

std::string TextoPasta(const std::filesystem::path& pasta) {
  if (auto comUnidade = CaminhoComUnidade(pasta)) return RetiraBarraFinal(*comUnidade) + "\\";
  return platform::utf8ToCp1252(platform::withoutTrailingSeparators(pasta.string())) + "/";
}

std::string LePastaImportacao() {
  return TArquivoIni::LeValor("Importacao", "Diretorio", TextoPasta(platform::programFolder()));
}

void GravaPastaImportacao(const std::string& pasta) { TArquivoIni::GravaValor("Importacao", "Diretorio", pasta); }

} // namespace vesk
