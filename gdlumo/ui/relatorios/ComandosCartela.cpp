/*
 * Runs the report "Cartela" through one helper for both commands, which differ only in the
 * destination and in whether a missing printer ends the command.
 */
#include "gdlumo/ui/relatorios/ComandosCartela.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {
namespace {

// The destination and the parameters are set before ExecutaRelatorio so that the run finds them,
// and Fecha comes after it.
void executaCartela(TdmRaveRelatorios& relatorios, DestinoRelatorio destino) {
  const TParametrosPrograma& p = ParametrosPrograma();
  const std::string ano = std::to_string(p.AnoBasePrograma);
  relatorios.DefineDestino(destino);
  TProjetoRelatorios& projeto = relatorios.RvProject2();
  projeto.DefineParametro("Versao", p.VersaoPrograma);
  projeto.DefineParametro("AnoBase", ano);
  // The literal is UTF-8 while the report's texts are Windows-1252, so it is converted before the
  // year, plain digits, is appended.
  projeto.DefineParametro("TipoRelatorio", platform::utf8ToCp1252("Descrição do arquivo LUMO") + ano);
  projeto.ExecutaRelatorio("Cartela");
  projeto.Fecha();
}

} // namespace

void VisualizaCartela(TdmRaveRelatorios& relatorios) {
  relatorios.ConfereImpressoras(QString::fromUtf8("Não há impressoras instaladas."));
  executaCartela(relatorios, DestinoRelatorio::Visualizacao);
}

void EmiteCartela(TdmRaveRelatorios& relatorios) {
  if (!TdmRaveRelatorios::ExisteImpressora()) {
    platform::showMessage(QString::fromUtf8("Não é possível imprimir: não há impressoras instaladas."),
                          platform::DialogType::Error, platform::Button::Ok);
    return;
  }
  executaCartela(relatorios, DestinoRelatorio::Impressora);
}

} // namespace gdlumo
