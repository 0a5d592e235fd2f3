/*
 * Takes one backup from the click on Iniciar to the closing of the window. bbActionClick checks
 * that no interrupted restore blocks it, asks for the archive until a choice stands, sets the
 * volume size from the free space there, and runs GravaCopia inside Executa. The engine reports
 * back during that call through the base window's handlers, and MostraErro words its failures.
 * arquivo_ ties the steps together, so it must be set before the space is measured or the run
 * begins.
 */
#include "gdlumo/ui/backup/TfmBackup00.h"

#include "gdlumo/backup/TextosRestauracao.h"
#include "gdlumo/backup/TrocaTabelas.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

TfmBackup00::TfmBackup00(QWidget* parent)
    : TJanelaCopia(parent, {QStringLiteral("fmBackup00"), u("Cópia de Segurança (Gravar)"),
                            u("Esta opção permite ao usuário gravar em outro diretório do disco rígido, ou em um "
                              "disquete, cópia da base de dados da LUMO para uso posterior.\n"
                              "Caso ocorra problemas com os dados do sistema o usuário deve recuperar os dados "
                              "copiados através da opção Restaurar Cópia de Segurança.\n"
                              "\n"
                              "Importante: Faça uma cópia de segurança ao final de cada dia de trabalho.\n"
                              "\n"
                              "\n"
                              "Clique no botão <Iniciar> para copiar os arquivos de dados da base do sistema."),
                            u("Progresso da cópia de segurança"), u("Cancelar o processo de Backup ?"), 896}) {
  connect(bbAction(), &QPushButton::clicked, this, &TfmBackup00::bbActionClick);
}

void TfmBackup00::bbActionClick() {
  // Marca already disables the button during a run; this stops a call that comes by another way.
  if (Executando()) return;
  // Right after a restore left in the middle, the tables may be a mix of two
  // dates: an archive of them would replace a good one.
  if (const std::string bloqueio = TTrocaTabelas::Bloqueio(PastaDadosCopia()); !bloqueio.empty()) {
    platform::showMessage(platform::cp1252ToQString(bloqueio + textos_restauracao::AteLaSemCopia()),
                          platform::DialogType::Error);
    // Each way out closes with Accepted, so the dialog's result does not tell whether an archive
    // was written.
    done(QDialog::Accepted);
    return;
  }
  motor_.setBackupTitle(TituloCopia());
  const std::filesystem::path padrao = ArquivoCopiaPadrao();
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Save;
  pedido.title = u("Cópia de Segurança");
  // Never the folder it protects: the folder of the last archive, or home.
  pedido.folder = QString::fromStdString(PastaPropostaCopia().string());
  pedido.fileName = QString::fromStdString(padrao.filename().string());
  pedido.filter = QStringLiteral("Backup GDLUMO (BKP) (*.BKP *.bkp)");
  pedido.defaultSuffix = QStringLiteral("BKP");
  // The question is left to SubstituiCopia, which can name the date of the archive already there.
  pedido.callerConfirmsOverwrite = true;
  for (;;) {
    const auto escolhido = platform::dialogs().chooseFile(pedido);
    // Cancelling the file dialog also closes this window, with nothing written.
    if (!escolhido) break;
    if (!SubstituiCopia(*escolhido)) {
      // When the program has been asked to end, a refusal must leave the loop, or the file dialog
      // would open again and hold it up.
      if (platform::endRequested()) break;
      // The dialog again, where the clerk was.
      const QFileInfo info(*escolhido);
      pedido.folder = info.absolutePath();
      pedido.fileName = info.fileName();
      continue;
    }
    arquivo_ = escolhido->toStdString();
    // Remembered as soon as the choice stands, whatever the run's result, so the next proposal
    // starts there.
    LembraPastaCopia(std::filesystem::path(arquivo_).parent_path());
    VerificaEspaco();
    MostraProgresso();
    // Executa returns only when the run is over, so done below cannot close the window under a
    // working engine.
    Executa([this] { GravaCopia(); });
    break;
  }
  done(QDialog::Accepted);
}

bool TfmBackup00::SubstituiCopia(const QString& arquivo) {
  const QFileInfo info(arquivo);
  if (!info.exists()) return true;
  // The last good archive is replaced only by a clear choice: the question
  // names when it was made, and No is the answer Enter gives.
  platform::MessageRequest pergunta;
  pergunta.text = platform::cp1252ToQString(textos_restauracao::Caminho(platform::toLocalPath(arquivo.toStdString()))) +
                  u(" já existe: é a cópia de segurança gravada em %1 às %2.\nDeseja substituí-la?")
                      .arg(info.lastModified().toString(QStringLiteral("dd/MM/yyyy")),
                           info.lastModified().toString(QStringLiteral("HH:mm")));
  pergunta.type = platform::DialogType::Warning;
  pergunta.buttons = platform::Button::Yes | platform::Button::No;
  pergunta.defaultButton = platform::Button::No;
  pergunta.caption = u("Cópia de Segurança");
  // Any answer but Yes keeps the archive there and sends the caller back to the file dialog.
  return platform::dialogs().message(pergunta) == platform::Result::Yes;
}

bool TfmBackup00::VerificaEspaco() {
  // Replaces the 0 set by the base window's constructor. With 1,000,000 bytes free, the volume
  // limit becomes 980,000.
  motor_.setMaxSize(TamanhoVolume(UnidadeCopia::DoArquivo(platform::toLocalPath(arquivo_)).EspacoLivre()));
  return true;
}

void TfmBackup00::GravaCopia() {
  std::error_code ec;
  // Looked up before Backup, which may create the file itself: MostraErro needs to know whether an
  // archive was there beforehand.
  anterior_ = std::filesystem::exists(platform::toLocalPath(arquivo_), ec);
  MostraProgresso();
  // A false result adds no message here, since the engine's errors are told by MostraErro while
  // Backup is still running.
  if (motor_.Backup(ListaCopia(), arquivo_))
    platform::showMessage(u("Gravação da cópia bem sucedida."), platform::DialogType::Information);
}

void TfmBackup00::MostraErro(const std::string& textoMotor) {
  // A refusal the clerk can mend (a full disk, an archive there that is not
  // to be replaced) is said as what it is, naming the archive.
  const int erro = motor_.LastError() == ErroBackup::EscritaArquivamento ? motor_.SystemError() : 0;
  switch (erro ? platform::CausaDoErro(erro) : platform::TCausaSistema::Outra) {
  case platform::TCausaSistema::DiscoCheio:
  case platform::TCausaSistema::SomenteLeitura:
  case platform::TCausaSistema::OutrosNomes:
  case platform::TCausaSistema::NaoComum:
    platform::showMessage(platform::cp1252ToQString(platform::TextoGravacaoRecusada(
                              erro, textos_restauracao::Caminho(platform::toLocalPath(arquivo_)), anterior_)),
                          platform::DialogType::Error);
    // Returns so that the clerk gets one message, not the general one as well; the base window's
    // handler then stops the engine.
    return;
  default: break;
  }
  platform::showMessage(u("Ocorreu um erro durante o processo de backup: [") + platform::cp1252ToQString(textoMotor) +
                            "].",
                        platform::DialogType::Error);
}

} // namespace gdlumo
