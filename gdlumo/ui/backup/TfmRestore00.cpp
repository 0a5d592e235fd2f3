#include "gdlumo/ui/backup/TfmRestore00.h"

#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "gdlumo/ui/backup/InstalacaoTabelas.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"

#include <QFileInfo>
#include <QPushButton>

namespace gdlumo {

namespace fs = std::filesystem;
using platform::table::Database;

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

void Simples(const char* texto) { platform::showMessage(u(texto), platform::DialogType::Custom); }

// The work folder empty, a real folder (a link found there is dropped, so
// that emptying it cannot reach elsewhere). An archive the user keeps there
// is not deleted with it.
bool PreparaPastaTrabalho(const fs::path& pasta, const fs::path& arquivo) {
  std::error_code ec;
  const auto estado = fs::symlink_status(pasta, ec);
  if (fs::is_symlink(estado) || (fs::exists(estado) && !fs::is_directory(estado))) fs::remove(pasta, ec);
  if (fs::is_directory(pasta, ec)) ApagaArquivos(pasta, "*.*", arquivo);
  else fs::create_directories(pasta, ec);
  return fs::is_directory(pasta, ec);
}

} // namespace

TfmRestore00::TfmRestore00(QWidget* parent)
    : TJanelaCopia(parent, {QStringLiteral("fmRestore00"), u("Restaurar Cópia de Segurança "),
                            u("Esta opção permite ao usuário restaurar a cópia de segurança.\n"
                              "Todas as informações contidas na base de dados do sistema serão substituídas pelas "
                              "existentes nos arquivos.\n"
                              "\n"
                              "Clique no botão <Iniciar> para restaurar os dados da cópia de segurança."),
                            u("Progresso restauração da cópia de segurança"), u("Cancelar o processo de Restore ?"),
                            897}) {
  connect(bbAction(), &QPushButton::clicked, this, &TfmRestore00::bbActionClick);
  // Only the files of the three tables land in the work folder, each under
  // its table's name; a file of no table there stops the run.
  motor_.OnRestoreFile = [this](TBackupFile& motor, std::string& alvo, std::int32_t, bool& restaura) {
    const std::string nome = platform::utf8ToCp1252(fs::path(alvo).filename().string());
    if (const auto tabela = TabelaDoArquivo(nome)) {
      alvo = (PastaTrabalhoRestauracao() / (*tabela + ".db")).string();
      return;
    }
    restaura = false;
    if (!ArquivoDasTabelas(nome)) {
      estranho_ = true;
      motor.Stop();
    }
  };
  fabrica_ = [](const Database& dados) { return std::make_unique<TInstalacaoTabelas>(dados); };
}

TfmRestore00::~TfmRestore00() = default;

void TfmRestore00::bbActionClick() {
  if (Executando()) return;
  if (platform::showMessage(u("Ao restaurar a Base de Dados do GDLUMO, os dados existentes nela serão perdidos.\r\n"
                              "Você confirma a operação?"),
                            platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) != platform::Result::Yes)
    return;
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.title = QStringLiteral("Restaurar arquivo de Backup ...");
  pedido.folder = QString::fromStdString(PastaDadosCopia().string());
  pedido.filter = QStringLiteral("Backup Files (*.BKP *.bkp)");
  if (const auto escolhido = platform::dialogs().chooseFile(pedido)) {
    arquivo_ = escolhido->toStdString();
    if (QFileInfo(*escolhido).suffix().compare(QStringLiteral("bkp"), Qt::CaseInsensitive) != 0)
      Simples("Extensao inválida de arquivo de backup.");
    else if (!platform::existsNoCase(platform::toLocalPath(arquivo_)))
      Simples("Arquivo inexistente.");
    else if (!ConfereTitulo(TituloCopia()))
      Simples("Esse não é um arquivo de backup LUMO válido");
    else
      Executa([this] { RestauraCopia(); });
  }
  done(QDialog::Accepted);
}

bool TfmRestore00::ConfereTitulo(const std::string& titulo) {
  std::string lido;
  motor_.GetArchiveInfo(arquivo_, nullptr, lido);
  return lido == titulo;
}

void TfmRestore00::MostraErro(const std::string&) {
  platform::showMessage(u("Ocorreu um erro durante o processo de restauração."), platform::DialogType::Error);
}

void TfmRestore00::Falha() { MostraErro({}); }

void TfmRestore00::RestauraCopia() {
  const fs::path trabalho = PastaTrabalhoRestauracao();
  const fs::path arquivo = platform::resolveNoCase(platform::toLocalPath(arquivo_));
  if (!PreparaPastaTrabalho(trabalho, arquivo)) return Falha();
  MostraProgresso();

  estranho_ = false;
  bool restaurou = false;
  try {
    restaurou = motor_.Restore(arquivo_, trabalho.string());
  } catch (const BackupException&) {
    return Falha();
  }
  if (estranho_) return Simples("Esse não é um arquivo de backup LUMO válido");
  if (!restaurou) return; // the engine's error was shown; a stop shows nothing

  const Database banco("GDLUMO", trabalho);
  std::vector<std::string> tabelas;
  for (const auto& t : TabelasDeclaracao())
    if (banco.tableExists(t)) tabelas.push_back(t);
  if (tabelas.empty()) return Simples("Esse não é um arquivo de backup LUMO válido");
  if (!PreparaTabelas(banco, tabelas)) return;

  const Database dados("GDLUMO", PastaDadosCopia());
  {
    const auto instalacao = fabrica_(dados);
    for (const auto& t : tabelas)
      if (!instalacao->Prepara(banco.tableFile(t), t)) return Falha();
    if (!instalacao->Confirma()) return Falha();
  }
  ApagaArquivos(trabalho, "*.*", arquivo);
  std::error_code ec;
  fs::remove(trabalho, ec); // not while it holds the archive
  platform::showMessage(u("Restauração da cópia bem sucedida."), platform::DialogType::Information);
  // A copy made by an older version may hold descriptions that are not
  // their codes'.
  CorrigeDescricoesAvisando(dados);
}

bool TfmRestore00::PreparaTabelas(const Database& trabalho, const std::vector<std::string>& tabelas) {
  try {
    // Tables from outside: each must be a table file as this program writes
    // them before it replaces one of the program's. (A check of every page
    // would more than double the time of a restore.)
    for (const auto& t : tabelas) trabalho.structure(t);
    if (QFileInfo(QString::fromStdString(arquivo_)).fileName() != QString::fromStdString(NomeSemAtualizacao()))
      AtualizaTabelasAntigas(trabalho);
  } catch (const platform::table::TableError&) {
    Falha();
    return false;
  }
  return true;
}

} // namespace gdlumo
