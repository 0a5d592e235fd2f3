#include "gdlumo/ui/backup/TfmBackup00.h"

#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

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
  if (Executando()) return;
  motor_.setBackupTitle(TituloCopia());
  const std::filesystem::path padrao = ArquivoCopiaPadrao();
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Save;
  pedido.title = u("Cópia de Segurança");
  pedido.folder = QString::fromStdString(padrao.parent_path().string());
  pedido.fileName = QString::fromStdString(padrao.filename().string());
  pedido.filter = QStringLiteral("Backup GDLUMO (BKP) (*.BKP *.bkp)");
  pedido.defaultSuffix = QStringLiteral("BKP");
  pedido.confirmOverwrite = true;
  if (const auto escolhido = platform::dialogs().chooseFile(pedido)) {
    arquivo_ = escolhido->toStdString();
    VerificaEspaco();
    MostraProgresso();
    Executa([this] { GravaCopia(); });
  }
  done(QDialog::Accepted);
}

bool TfmBackup00::VerificaEspaco() {
  motor_.setMaxSize(TamanhoVolume(UnidadeCopia::DoArquivo(platform::toLocalPath(arquivo_)).EspacoLivre()));
  return true;
}

void TfmBackup00::GravaCopia() {
  MostraProgresso();
  if (motor_.Backup(ListaCopia(), arquivo_))
    platform::showMessage(u("Gravação da cópia bem sucedida."), platform::DialogType::Information);
}

void TfmBackup00::MostraErro(const std::string& textoMotor) {
  platform::showMessage(u("Ocorreu um erro durante o processo de backup: [") + platform::cp1252ToQString(textoMotor) +
                            "].",
                        platform::DialogType::Error);
}

} // namespace gdlumo
