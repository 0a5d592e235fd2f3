#include "gdlumo/ui/backup/TfmRestore00.h"

#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "gdlumo/backup/TextosRestauracao.h"
#include "gdlumo/backup/TrocaTabelas.h"
#include "gdlumo/ui/backup/InstalacaoTabelas.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/windows/EventPump.h"

#include <QFileInfo>
#include <QPushButton>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gdlumo {

namespace fs = std::filesystem;
using platform::table::Database;

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

void Simples(const char* texto) { platform::showMessage(u(texto), platform::DialogType::Custom); }

// Runs the work on a thread of its own while the windows go on answering
// (at least once, however soon it ends): the checks of a large
// declaration's tables take seconds.
template <typename F> void ForaDaTela(F&& trabalho) {
  std::mutex mutex;
  std::condition_variable aviso;
  bool pronto = false;
  std::thread linha([&] {
    trabalho();
    std::lock_guard trava(mutex);
    pronto = true;
    aviso.notify_one();
  });
  std::unique_lock trava(mutex);
  do {
    trava.unlock();
    platform::pumpEvents(true);
    trava.lock();
  } while (!aviso.wait_for(trava, std::chrono::milliseconds(20), [&] { return pronto; }));
  trava.unlock();
  linha.join();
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
      alvo = (copia_ / (*tabela + ".db")).string();
      // The writer's temporary name for it is in the journal before it
      // appears, so that a kill leaves nothing the journal does not name.
      nomes_.reset();
      nomes_.emplace(alvo, [this](const fs::path& temporario, std::optional<ino_t>) {
        return instalacaoAtual_ && instalacaoAtual_->RegistraArquivo(temporario);
      });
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
  namespace textos = textos_restauracao;
  const Database dados("GDLUMO", PastaDadosCopia());
  // A restore left in the middle stands in the way until a start takes it
  // back.
  if (const std::string bloqueio = TTrocaTabelas::Bloqueio(dados.folder()); !bloqueio.empty()) {
    platform::showMessage(platform::cp1252ToQString(bloqueio + textos::AteLaSemRestauracao()),
                          platform::DialogType::Error);
    return;
  }
  const auto instalacao = fabrica_(dados);
  instalacao->MantemConclusaoAteAviso();
  if (!instalacao->Inicia(TabelasDeclaracao())) return Falha();
  copia_ = instalacao->PastaCopia();
  MostraProgresso();

  estranho_ = false;
  bool restaurou = false;
  instalacaoAtual_ = instalacao.get();
  bool lido = true;
  try {
    restaurou = motor_.Restore(arquivo_, copia_.string());
  } catch (const BackupException&) {
    lido = false;
  }
  nomes_.reset();
  instalacaoAtual_ = nullptr;
  if (!lido) return Falha();
  if (estranho_) return Simples("Esse não é um arquivo de backup LUMO válido");
  if (!restaurou) return; // the engine's error was shown; a stop shows nothing

  const Database banco("GDLUMO", copia_);
  std::vector<std::string> tabelas;
  for (const auto& t : TabelasDeclaracao())
    if (banco.tableExists(t)) tabelas.push_back(t);
  if (tabelas.empty()) return Simples("Esse não é um arquivo de backup LUMO válido");
  if (!instalacao->CopiaTabelasCodigos(tabelas)) return Falha();
  TCorrecaoDescricoes correcao;
  if (!PreparaTabelas(banco, tabelas, correcao)) return;

  for (const auto& t : tabelas)
    if (!instalacao->Prepara(banco.tableFile(t), t)) return Falha();
  if (!instalacao->Confirma()) {
    const TTrocaTabelas& troca = instalacao->Troca();
    if (instalacao->Resultado() == TTrocaTabelas::Resultado::Impedida) {
      platform::showMessage(platform::cp1252ToQString(textos::FalhaImpedida(troca.NaoMovido(), troca.Erro())),
                            platform::DialogType::Error);
      return;
    }
    if (troca.Erro() == platform::kTargetLinked) {
      platform::showMessage(platform::cp1252ToQString(textos::NadaRestauradoLigado(troca.NaoMovido())),
                            platform::DialogType::Error);
      return;
    }
    Falha();
    if (!troca.Guardados().empty())
      platform::showMessage(platform::cp1252ToQString(
                                textos::FalhaDesfeitaComGuardados(troca.PastaGuardados(), troca.Guardados())),
                            platform::DialogType::Information);
    return;
  }
  // Until the clerk saw it, an end is told at the next start by the journal.
  if (platform::showMessage(u("Restauração da cópia bem sucedida."), platform::DialogType::Information) !=
      platform::Result::None)
    TTrocaTabelas::Confirma(dados.folder());
  // A copy made by an older version held descriptions that were not their
  // codes': they were mended on the way in.
  if (const std::string aviso = AvisoCorrecaoDescricoes(correcao); !aviso.empty())
    platform::showMessage(platform::cp1252ToQString(aviso), platform::DialogType::Information, platform::Button::Ok);
}

bool TfmRestore00::PreparaTabelas(const Database& trabalho, const std::vector<std::string>& tabelas,
                                  TCorrecaoDescricoes& correcao) {
  const bool atualiza =
      QFileInfo(QString::fromStdString(arquivo_)).fileName() != QString::fromStdString(NomeSemAtualizacao());
  bool ok = true;
  ForaDaTela([&] {
    try {
      // Tables from outside: each must be a table file as this program
      // writes them before it replaces one of the program's. (A check of
      // every page would more than double the time of a restore.)
      for (const auto& t : tabelas) trabalho.structure(t);
      if (atualiza) AtualizaTabelasAntigas(trabalho);
    } catch (const platform::table::TableError&) {
      ok = false;
      return;
    }
    // Descriptions that are not their codes' (an older version wrote them)
    // are mended against the program's code tables; tables without the
    // columns (not upgraded) keep theirs.
    try {
      correcao = CorrigeDescricoes(trabalho);
    } catch (const platform::table::TableError&) {
    }
  });
  if (!ok) Falha();
  return ok;
}

} // namespace gdlumo
