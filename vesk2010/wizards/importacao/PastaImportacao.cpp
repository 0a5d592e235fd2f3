#include "vesk2010/wizards/importacao/PastaImportacao.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Utilitarios.h"

namespace vesk {

std::string TextoPasta(const std::filesystem::path& pasta) {
  if (auto comUnidade = CaminhoComUnidade(pasta)) return RetiraBarraFinal(*comUnidade) + "\\";
  return platform::utf8ToCp1252(platform::withoutTrailingSeparators(pasta.string())) + "/";
}

std::string LePastaImportacao() {
  // Without a stored folder: the delivery files recorded on C:, once there
  // are any, else the program folder.
  const std::filesystem::path entregas = CaminhoLocal(PastaEntregasGravadas('C'));
  std::error_code erro;
  const std::filesystem::path padrao =
      std::filesystem::is_directory(entregas, erro) ? entregas : platform::programFolder();
  return TArquivoIni::LeValor("Importacao", "Diretorio", TextoPasta(padrao));
}

void GravaPastaImportacao(const std::string& pasta) { TArquivoIni::GravaValor("Importacao", "Diretorio", pasta); }

} // namespace vesk
