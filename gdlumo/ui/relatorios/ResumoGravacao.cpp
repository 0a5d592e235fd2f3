/*
 * Runs the summary and label reports through the shared report module, after choosing where the
 * output goes. Each entry point gives up quietly when no module exists, sets the module's
 * destination, and hands one parameter to executaProtocolo, which runs the report and closes the
 * project. The destination is state kept by the module, so it has to be set before the run, and
 * saving as PDF puts it back to the preview afterwards.
 */
#include "gdlumo/ui/relatorios/ResumoGravacao.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace gdlumo {

namespace {

// Makes a QString for dialogs and messages, not the Windows-1252 text that the report layouts use.
QString u(const char* texto) { return QString::fromUtf8(texto); }

const char* const kSemImpressora = "Não é possível imprimir: não há impressoras instaladas.";

// The report project of the summary and the label, run to the module's
// destination; false when it could not be output.
bool executaProtocolo(const char* relatorio, const char* parametro, const std::string& valor) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return false;
  TProjetoRelatorios& projeto = relatorios->RvProtocolo();
  // Must come before the run, since the layout reads its parameters while it is being built.
  projeto.DefineParametro(parametro, valor);
  const bool feito = projeto.ExecutaRelatorio(relatorio);
  // Closing also clears the parameters, so the next report of this project does not inherit them.
  projeto.Fecha();
  return feito;
}

} // namespace

void VisualizaResumoGravacao(const std::string& anoBase) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  // The result is not needed: without a printer this call has already warned the user and barred
  // printing, and the preview opens all the same.
  relatorios->ConfereImpressoras(u(kSemImpressora), platform::DialogType::Error);
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  executaProtocolo("rptProtocolo", "AnoBase", anoBase);
}

void EtiquetaGravacao() {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  relatorios->ConfereImpressoras(u(kSemImpressora), platform::DialogType::Error);
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  const std::string versao = ParametrosPrograma().VersaoPrograma;
  // The first four characters, ",V", then up to three more: "20231234" gives "2023,V123". With
  // four characters or fewer nothing follows the "V", and the size test keeps substr from starting
  // past the end.
  executaProtocolo("rptEtiqueta", "VersaoEditada",
                   versao.substr(0, std::min<size_t>(4, versao.size())) + ",V" +
                       (versao.size() > 4 ? versao.substr(4, 3) : std::string()));
}

void SalvaResumoGravacao(const std::string& anoBase) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  const QString proposto =
      QStringLiteral("Resumo_") + platform::cp1252ToQString(ParametrosPrograma().NomeArquivoGravacao);
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Save;
  pedido.title = u("Salvar Resumo");
  pedido.folder = QString::fromStdString(platform::toLocalPath("C:\\").string());
  pedido.fileName = proposto;
  pedido.filter = u("Arquivos Adobe PDF (*.pdf)");
  pedido.defaultSuffix = QStringLiteral("pdf");
  // Its own question over a file there, below; the dialog asks none.
  pedido.callerConfirmsOverwrite = true;
  const auto escolhido = platform::dialogs().chooseFile(pedido);
  // A cancelled dialog leaves before the module's destination has been touched.
  if (!escolhido || escolhido->isEmpty()) return;
  const std::filesystem::path arquivo = escolhido->toStdString();
  std::error_code erro;
  // The error_code form returns false instead of throwing when the path cannot be examined.
  if (std::filesystem::exists(arquivo, erro)) {
    // The file the user chose, by its own name.
    const QString pergunta = u("Já existe um arquivo de nome \"") + QFileInfo(*escolhido).fileName() +
                             u("\" no caminho especificado.") + "\r" + u("Autoriza gravar sobre?");
    if (platform::showMessage(pergunta, platform::DialogType::Confirmation,
                              platform::Button::Yes | platform::Button::No) != platform::Result::Yes)
      return;
  }
  relatorios->DefineDestino(DestinoRelatorio::ArquivoPdf, arquivo);
  const bool salvo = executaProtocolo("rptProtocolo", "AnoBase", anoBase);
  // Restored whether or not the file was written; otherwise the next report run without choosing a
  // destination would also go to this PDF.
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  // A failed output was told by the report module.
  if (salvo)
    platform::showMessage(u("Documento salvo com sucesso."), platform::DialogType::Information,
                          platform::Button::Ok);
}

} // namespace gdlumo
