#include "gdlumo/ui/ProgramaGDLumo.h"

#include "gdlumo/ui/FormularioNoFim.h"
#include "gdlumo/ui/FormulariosPendentes.h"
#include "gdlumo/ui/TAplicacaoGDLumo.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/VerificaTabelas.h"
#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/TfmSplash.h"
#include "gdlumo/ui/assistentes/TAssistentesVinculos.h"
#include "gdlumo/ui/backup/RetomaRestauracao.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/estabelecimento/TFormulariosCadastro.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "gdlumo/ui/ugMultInst.h"
#include "platform/end/EndSignals.h"
#include "platform/end/ProcessEnd.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/MadeNames.h"
#include "platform/files/Paths.h"
#include "platform/text/Translations.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace gdlumo {

namespace {

// The data-entry forms up, innermost first.
std::vector<IFormularioNoFim*> FormulariosAbertos() {
  std::vector<IFormularioNoFim*> abertos;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<IFormularioNoFim*>(w); f && f->AbertoNoFim()) abertos.push_back(f);
  std::stable_sort(abertos.begin(), abertos.end(),
                   [](const IFormularioNoFim* a, const IFormularioNoFim* b) { return a->OrdemNoFim() > b->OrdemNoFim(); });
  return abertos;
}

// A box or another window over the forms: the form under it is in the
// middle of something (a check's refusal, a question, a pick window).
bool JanelaSobreFormularios(const std::vector<IFormularioNoFim*>& abertos) {
  QWidget* modal = QApplication::activeModalWidget();
  return !abertos.empty() && modal && !dynamic_cast<IFormularioNoFim*>(modal);
}

// A form's store, whatever it throws (a silent abort is a refusal).
bool Guarda(IFormularioNoFim& formulario) {
  try {
    return formulario.GuardaNoFim();
  } catch (...) {
    return false;
  }
}

} // namespace

TProgramaGDLumo::TProgramaGDLumo() = default;

// The windows go before the data modules whose tables they use.
TProgramaGDLumo::~TProgramaGDLumo() {
  platform::onDisplayLost({});
  platform::forgetEndRequest();
  if (principal_) InstalaFormulariosCadastro(nullptr);
  if (assistentesVinculos_) DefineAssistentesVinculos(nullptr);
  assistentesVinculos_.reset();
  transmissao_.reset();
  relatorios_.reset();
  semEmpregados_.reset();
  conEstab_.reset();
  conEmpreg_.reset();
  municipios_.reset();
  cnae_.reset();
  dicas_.reset();
  dmEntradaDados_.reset();
  principal_.reset();
  dmGDLumo_.reset();
  splash_.reset();
}

std::optional<int> TProgramaGDLumo::Inicia() {
  // The end signals, held back since the application was made when it is
  // ours, are taken from now on; a box of the start gives way to one.
  auto* aplicacao = dynamic_cast<TAplicacaoGDLumo*>(QCoreApplication::instance());
  pedidos_ = std::make_unique<platform::EndRequests>([this] { PedeEncerramento(); }, platform::endBounds::insistence);
  pedidos_->listen(aplicacao ? &aplicacao->SinaisRetidos() : nullptr);
  // The display went (a logout): the window system's plug-in would end the
  // process from wherever the event loop is, with what the forms hold lost.
  platform::onDisplayLost([this] { FimSemTela(); });
  if (!IniciaMultInst()) return 0;
  if (!CriaMutexPrograma()) return 0;
  // What an earlier run killed midway left under names it recorded (a
  // declaration file half recorded on a stick) goes; nothing else, whatever
  // its name.
  std::error_code sobras;
  platform::MadeNames::removeLeftovers(sobras);
  platform::usePortuguese();

  splash_ = std::make_unique<TfmSplash>();
  splash_->show();
  splash_->repaint();
  QApplication::processEvents();

  // This program captions its questions "Confirme".
  platform::setConfirmationCaption(QStringLiteral("Confirme"));

  // A restore a run left in the middle is taken back before any table is
  // looked at.
  if (!RetomaRestauracaoInterrompida(platform::dataFolder("dados"))) {
    splash_.reset();
    return 0;
  }

  if (!VerificaTabelas(platform::dataFolder("dados"))) {
    platform::showMessage(
        QString::fromUtf8("Faltam arquivos para execução do sistema. Instale novamente o GDLUMO."),
        platform::DialogType::Warning, platform::Button::Ok);
    splash_.reset();
    return 0;
  }

  dmGDLumo_ = std::make_unique<TdmGDLumo>();
  // Descriptions that are not their codes' (an older version wrote them) are
  // mended once, and said.
  CorrigeDescricoesAvisando(dmGDLumo_->dbLumo());
  principal_ = std::make_unique<TfmGDLUMO>();
  dmEntradaDados_ = std::make_unique<TdmEntradaDados>();
  dicas_ = std::make_unique<TfmInicioRegras>(dmGDLumo_->dbLumo(), principal_.get());
  // The pick windows of the other code tables and the notices are made for
  // each use by the windows that need them.
  cnae_ = std::make_unique<TfmSelecaoCodigo>(TabelaSelecao::Cnae, principal_.get());
  municipios_ = std::make_unique<TfrmT8Munic>(principal_.get());
  conEmpreg_ = std::make_unique<TfmConEmpreg>(principal_.get());
  conEstab_ = std::make_unique<TfmConEstab>(principal_.get());
  semEmpregados_ = std::make_unique<TfmSemEmpregados>(dmGDLumo_->dbLumo(), principal_.get());
  // The establishment and employee forms are made by each "&Nova..." and
  // "&Abrir..." command.
  InstalaFormulariosCadastro(principal_.get());
  // The report module comes after the pick windows and lists, before the
  // transmission and consultation windows.
  relatorios_ = std::make_unique<TdmRaveRelatorios>(dmGDLumo_->dbLumo().folder());
  relatorios_->DefineJanelaPrincipal(principal_.get());
  // Made at start as the other windows are; each command makes its own.
  transmissao_ = std::make_unique<TfmTransmite>(principal_.get());
  // The bulk wizards the establishment list starts.
  assistentesVinculos_ = std::make_unique<TAssistentesVinculos>(principal_.get());
  DefineAssistentesVinculos(assistentesVinculos_.get());

  splash_->hide();
  splash_.reset();
  // Maximised also where no window manager does it for us.
  if (QScreen* tela = QGuiApplication::primaryScreen()) principal_->setGeometry(tela->availableGeometry());
  principal_->showMaximized();
  return std::nullopt;
}

int TProgramaGDLumo::Executa() {
  if (auto fim = Inicia()) return *fim;
  // An end requested during the start: the main loop is not entered.
  if (platform::endRequested()) return 0;
  // What an earlier end with no one to answer kept is offered back.
  OferecePendentes(principal_.get());
  if (platform::endRequested()) return 0;
  return QApplication::exec();
}

void TProgramaGDLumo::PedeEncerramento() {
  if (guardando_) return;
  const QScopedValueRollback<bool> guardando(guardando_, true);
  const std::vector<IFormularioNoFim*> abertos = FormulariosAbertos();
  // The clerk answers what is up over a form first; the end waits with it.
  if (JanelaSobreFormularios(abertos)) {
    pedidos_->resume();
    return;
  }
  {
    // A check's box waits for the clerk: no bound while it is up.
    const platform::EndRequests::ClerkAnswers respondendo;
    // A warning lets the store go on: it is not waited for, or the session
    // that ends would find the program waiting and kill it, the form unsaved.
    struct AvisosSemEspera : platform::Dialogs {
      platform::Dialogs* anterior = &platform::dialogs();
      AvisosSemEspera() { platform::setDialogs(this); }
      ~AvisosSemEspera() override { platform::setDialogs(anterior); }
      int message(const platform::MessageRequest& r) override {
        if (r.type == platform::DialogType::Warning && r.buttons == platform::Button::Ok) return platform::Result::Ok;
        return anterior->message(r);
      }
      std::optional<QString> chooseFile(const platform::FileRequest& r) override { return anterior->chooseFile(r); }
      void beep() override { anterior->beep(); }
      std::unique_ptr<platform::Wait> beginWait(const QString& texto) override { return anterior->beginWait(texto); }
    } avisosSemEspera;
    for (IFormularioNoFim* formulario : abertos)
      if (!Guarda(*formulario)) {
        pedidos_->resume();
        return;
      }
  }
  encerrar_ = true;
  platform::requestEnd();
}

void TProgramaGDLumo::FimSemTela() {
  platform::boundEnd(platform::endBounds::noDisplay);
  if (pedidos_) pedidos_->markEnding();
  // No one can answer a box any more: each counts as unanswered.
  struct SemDialogos : platform::Dialogs {
    platform::Dialogs* anterior = &platform::dialogs();
    SemDialogos() { platform::setDialogs(this); }
    ~SemDialogos() override { platform::setDialogs(anterior); }
    int message(const platform::MessageRequest&) override { return platform::Result::None; }
    std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
  } semDialogos;
  const std::vector<IFormularioNoFim*> abertos = FormulariosAbertos();
  // A form under a box is in the middle of a check: it is not entered
  // again, only what it shows is kept.
  const bool ocupados = JanelaSobreFormularios(abertos) || guardando_;
  std::vector<TFormularioPendente> pendentes;
  for (IFormularioNoFim* formulario : abertos) {
    // What it shows, taken before a refused store moves anything.
    TFormularioPendente pendente = formulario->Pendente();
    if (!ocupados && Guarda(*formulario)) continue;
    pendentes.push_back(std::move(pendente));
  }
  if (!pendentes.empty()) GuardaPendentes(pendentes);
  ::_exit(platform::kEndCutShort);
}

} // namespace gdlumo
