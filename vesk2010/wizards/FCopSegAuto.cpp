#include "vesk2010/wizards/FCopSegAuto.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/wizards/PaginaAssist.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

TFormCopSegAuto* instancia = nullptr;

} // namespace

TFormCopSegAuto::TFormCopSegAuto(QWidget* dono)
    : QDialog(dono, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormCopSegAuto"));
  setWindowTitle(u("Cópia de segurança automática"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(12, 12, 12, 10);
  l->setSpacing(8);
  lbDiretorio_ = new QLabel(u("Gravando em..."), this);
  lbDiretorio_->setObjectName(QStringLiteral("LbDiretorio"));
  lbDiretorio_->setWordWrap(true);
  lbDiretorio_->setTextFormat(Qt::PlainText);
  l->addWidget(lbDiretorio_);
  gaugeTotal_ = MedidorAssistente("GaugeTotal", this);
  l->addWidget(gaugeTotal_);
  botaoCancelar_ = new QPushButton(u("&Cancelar"), this);
  botaoCancelar_->setObjectName(QStringLiteral("BotaoCancelar"));
  DefineContextoAjuda(botaoCancelar_, 50015);
  l->addWidget(botaoCancelar_, 0, Qt::AlignHCenter);
  connect(botaoCancelar_, &QPushButton::clicked, this, [this] { BotaoCancelarClick(); });
  resize(420, 120);
}

TFormCopSegAuto::~TFormCopSegAuto() {
  if (instancia == this) instancia = nullptr;
}

void TFormCopSegAuto::BotaoCancelarClick() { CancelarCompressao(); }

// Esc is the Cancel button; the window itself closes only when the backup ends.
void TFormCopSegAuto::reject() { BotaoCancelarClick(); }

void TFormCopSegAuto::Falhou(const std::string& motivo) {
  // What failed first (the file, the folder, why the data folder is shut),
  // then that it was the automatic backup.
  std::string texto = cp("A cópia de segurança automática falhou.");
  if (!motivo.empty()) texto = motivo + "\r" + texto;
  TErro::MostraMensagem(texto, TipoDialogo::Erro);
}

void TFormCopSegAuto::Progresso(std::int32_t percentual) {
  if (instancia) instancia->gaugeTotal_->SetProgress(percentual);
  platform::pumpEvents();
}

void TFormCopSegAuto::Executa() {
  // The main window is disabled meanwhile; this window is a window of its
  // own and stays usable.
  setEnabled(true);
  if (QWidget* dono = parentWidget())
    move(dono->geometry().center() - QPoint(width() / 2, height() / 2));
  show();
  platform::pumpEvents(true);

  const std::string pasta =
      PastaComUnidade(RetiraBarraFinal(TArquivoIni::LeValor(SecaoCopia, "DirCsDefault", PastaCopiaPadrao())));
  const std::string alvo = pasta + "\\copsegauto.cmp";
  const bool pastaPronta = CriaPastaCopia(pasta);
  lbDiretorio_->setText(u("Gravando em ") + platform::cp1252ToQString(pasta) + u("..."));
  platform::pumpEvents(true);

  // Every file is checked before anything is queued, so a missing one
  // leaves nothing behind in the library for a later packing.
  const TListaCopia lista = ListaBancoCompleto();
  // The databases are packed closed.
  TColecao::FechaConexoes();
  if (!lista.Pronta() || !pastaPronta) {
    resultado_ = 0;
    // This window stays on top of the others: it goes before the message
    // shows, or it would hide it.
    hide();
    std::string motivo = !lista.Pronta()       ? lista.falha
                         : !TemUnidade(pasta) ? TextoSemUnidade(pasta)
                                              : cp("Não foi possível gravar na pasta ") + pasta + ".";
    // Nothing was packed: the clerk is told that the archive there is the
    // one of before.
    if (!lista.Pronta() && !lista.bloqueada) {
      std::error_code ec;
      motivo += fs::exists(CaminhoLocalCopia(alvo), ec)
                    ? cp(" Nenhuma cópia de segurança foi gravada: a cópia anterior, ") + alvo + cp(", foi mantida.")
                    : cp(" Nenhuma cópia de segurança foi gravada.");
    }
    Falhou(motivo);
    return;
  }
  gaugeTotal_->SetMinValue(0);
  gaugeTotal_->SetMaxValue(100);
  gaugeTotal_->SetProgress(0);
  instancia = this;
  const TResultadoCopia r = GravaCopia(lista, alvo, false, &TFormCopSegAuto::Progresso);
  instancia = nullptr;
  resultado_ = r.resultado;
  hide();
  if (resultado_ == 1) {
    platform::IniFile::Failure falha;
    if (!platform::writeRegistry(ChaveRegistroCopia, "DirCsDefault", pasta, &falha))
      AvisaAjustesNaoGravados(platform::registryFile(), falha);
  } else if (resultado_ != 2) {
    Falhou(r.falha);
  }
}

} // namespace vesk
