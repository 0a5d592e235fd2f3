#include "vesk2010/ui/ProgramaVesk.h"

#include "platform/Dialogs.h"
#include "platform/ForegroundRequest.h"
#include "platform/SingleInstance.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/TVesk2010.h"

#include <exception>

namespace vesk {

namespace {

constexpr const char* kNomeInstancia = "Vesk 2010";

std::unique_ptr<platform::InstanceGuard>& guarda() {
  static std::unique_ptr<platform::InstanceGuard> g;
  return g;
}

} // namespace

TAplicacaoVesk::TAplicacaoVesk(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacaoVesk::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (...) {
    TVesk2010::ApplicationEvents1Exception(std::current_exception());
    return true;
  }
}

bool ExisteInstanciaAnterior() {
  if (guarda() && guarda()->held()) return false;
  auto nova = std::make_unique<platform::InstanceGuard>(kNomeInstancia);
  if (nova->held()) {
    guarda() = std::move(nova);
    return false;
  }
  if (nova->failed()) return false;  // no guard: this copy runs as the first
  platform::requestForeground(kNomeInstancia);
  return true;
}

void LiberaInstancia() { guarda().reset(); }

void MostraApresentacao(const QString&) {}

TProgramaVesk::TProgramaVesk() = default;

TProgramaVesk::~TProgramaVesk() {
  principal_.reset();
  DefineDmGeral(nullptr);
  dmGeral_.reset();
}

std::optional<int> TProgramaVesk::Inicia() {
  if (ExisteInstanciaAnterior()) return 0;
  QApplication::processEvents();
  QApplication::setApplicationName(QStringLiteral("Vesk 2010"));
  dmGeral_ = std::make_unique<TDmGeral>();
  DefineDmGeral(dmGeral_.get());
  principal_ = std::make_unique<TVesk2010>();
  principal_->setEnabled(false);
  principal_->FormCreate();
  if (InicioAbortado) return 1;
  if (TArquivoIni::LeValor("Apresentacao", "exibe", "1") == "1") MostraApresentacao(QString::fromUtf8("Versão 1.0"));
  QApplication::processEvents();
  principal_->show();
  principal_->setEnabled(true);
  principal_->EscutaSegundaInstancia();
  return std::nullopt;
}

void TProgramaVesk::AbreDialogoInicial() {
  if (!TColecao::BancoControleInutilizavel()) principal_->AbrirDialogoInicial();
}

int TProgramaVesk::Executa() {
  if (auto fim = Inicia()) return *fim;
  AbreDialogoInicial();
  if (!principal_->isVisible()) return 0;
  return QApplication::exec();
}

} // namespace vesk
