#include "gdlumo/ui/ProgramaGDLumo.h"

#include "gdlumo/ui/fim/FimGDLumo.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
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
#include "platform/end/ProcessEnd.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/MadeNames.h"
#include "platform/files/Paths.h"
#include "platform/text/Translations.h"

#include <QApplication>
#include <QScreen>

namespace gdlumo {

// The windows shown are followed from the start: an end keeps what they
// hold.
TProgramaGDLumo::TProgramaGDLumo() : fim_(std::make_unique<TFimGDLumo>()) {}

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
  fim_.reset();
}

std::optional<int> TProgramaGDLumo::Inicia() {
  // The end signals, held back since the application was made when it is
  // ours, are taken from now on; a box of the start gives way to one.
  auto* aplicacao = dynamic_cast<TAplicacaoGDLumo*>(QCoreApplication::instance());
  fim_->Escuta(aplicacao ? &aplicacao->SinaisRetidos() : nullptr);
  // The display went (a logout): the window system's plug-in would end the
  // process from wherever the event loop is, with what the forms hold lost.
  // The end says itself what it kept, once it knows.
  platform::onDisplayLost([this] { FimSemTela(); }, true);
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
  // What an earlier end kept and did not store is offered back.
  OferecePendentes(principal_.get());
  if (platform::endRequested()) return 0;
  const int resultado = QApplication::exec();
  fim_->FimNormal();
  return resultado;
}

void TProgramaGDLumo::PedeEncerramento() { fim_->Pedido(); }

bool TProgramaGDLumo::EncerramentoPedido() const { return fim_->Encerrar(); }

void TProgramaGDLumo::FimSemTela() { fim_->SemTela(); }

} // namespace gdlumo
