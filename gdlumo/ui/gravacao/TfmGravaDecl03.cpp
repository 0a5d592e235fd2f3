/*
 * Shows the outcome of the analysis and records the declaration file. The result bits choose one
 * of three panels: errors, which block the way forward, warnings only, or no findings; the last
 * two have their own date, drive and CREA boxes. avanca checks the boxes of the panel shown and
 * keeps date, time and drive in fields, and grava writes the file behind a fourth panel with the
 * progress bar. A finished recording opens the next page, while a stopped or failed one returns to
 * the panel it came from.
 */
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/data/regras/RegrasDeclaracao.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/campos/ugComboDrives.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/causes/CausaSistema.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

// The panel starts disabled and hidden; showEvent and grava turn on the one they need. All share
// the page's layout, so two visible at once would divide the space.
QWidget* painel(QWidget* pai, const char* nome, QVBoxLayout* conteudo) {
  auto* p = new QWidget(pai);
  p->setObjectName(QString::fromLatin1(nome));
  auto* coluna = new QVBoxLayout(p);
  coluna->setContentsMargins(0, 0, 0, 0);
  conteudo->addWidget(p, 1);
  p->setEnabled(false);
  p->hide();
  return p;
}

QVBoxLayout* colunaDe(QWidget* p) { return static_cast<QVBoxLayout*>(p->layout()); }

QHBoxLayout* linhaBotoes(QVBoxLayout* coluna, std::initializer_list<QPushButton*> botoes) {
  auto* linha = new QHBoxLayout;
  for (QPushButton* b : botoes) linha->addWidget(b);
  linha->addStretch(1);
  coluna->addLayout(linha);
  return linha;
}

} // namespace

// Takes the date as ddmmaaaa without separators and returns a message code, "0000" when accepted.
// The date is turned round to aaaammdd so that comparing strings compares dates, and only the year
// after anoBase passes. With anoBase 2023, 15032024 becomes 20240315 and passes; 31122023 becomes
// 20231231, below 20240101, and gives "0420"; 01012025 becomes 20250101, above 20241231, and gives
// "0423". ValidaData has to come first, since substr throws when the text is too short.
std::string CriticaDataGravacao(const std::string& data, int anoBase) {
  if (!ValidaData(data)) return "0421";
  const std::string aaaammdd = data.substr(4, 4) + data.substr(2, 2) + data.substr(0, 2);
  const std::string seguinte = std::to_string(anoBase + 1);
  if (aaaammdd < seguinte + "0101") return "0420";
  if (aaaammdd > seguinte + "1231") return "0423";
  return "0000";
}

TfmGravaDecl03::TfmGravaDecl03(TdmDadosResp& dados, QListWidget* lbEmpresas00, QWidget* parent)
    : TPaginaGravacao(&dados, parent), lbEmpresas00_(lbEmpresas00) {
  setObjectName(QStringLiteral("fmGravaDecl03"));
  convencoes_ = new TConvencoesFormulario(this);
  auto* conteudo = new QVBoxLayout;

  gravando_ = painel(this, "paGravando", conteudo);
  {
    QVBoxLayout* c = colunaDe(gravando_);
    c->addStretch(1);
    auto* texto = TextoAssistente(u("Gravando declaração."), gravando_, "lbGravando");
    texto->setAlignment(Qt::AlignCenter);
    c->addWidget(texto);
    barra_ = new QProgressBar(gravando_);
    barra_->setObjectName(QStringLiteral("pbGravacao"));
    c->addWidget(barra_);
    c->addStretch(1);
  }

  erros_ = painel(this, "paErros", conteudo);
  {
    QVBoxLayout* c = colunaDe(erros_);
    c->addWidget(TextoAssistente(
        u("As informações do(s) estabelecimento(s) selecionado(s) apresentaram ERROS."), erros_));
    c->addWidget(TextoAssistente(
        u("   - Para visualizar e imprimir os erros encontrados, clique no botão <Relatório Erros>."), erros_));
    notaAvisos_ = TextoAssistente(
        u("   - Para visualizar e imprimir os avisos encontrados, clique no botão <Relatório Avisos>."), erros_,
        "lbNotaAvisos");
    c->addWidget(notaAvisos_);
    c->addWidget(TextoAssistente(u("Corrija as informações erradas através da opção Declaração ... Abrir."), erros_));
    c->addWidget(TextoAssistente(u("Os erros impedem a geração do arquivo."), erros_));
    c->addStretch(1);
    relatErros_ = NovoBotao(u("Relatório &Erros"), "bbRelatErros");
    relatAvisos_ = NovoBotao(u("Relatório Av&isos"), "bbRelatAvisos");
    linhaBotoes(c, {relatErros_, relatAvisos_});
  }

  pronto_ = painel(this, "paPronto", conteudo);
  {
    QVBoxLayout* c = colunaDe(pronto_);
    c->addWidget(TextoAssistente(
        u("As informações do(s) estabelecimento(s) selecionado(s) estão corretamente declaradas."), pronto_));
    camposPronto_ = montaCampos(pronto_, "");
    c->addStretch(1);
  }

  avisos_ = painel(this, "paAvisos", conteudo);
  {
    QVBoxLayout* c = colunaDe(avisos_);
    c->addWidget(TextoAssistente(u("As informações do(s) estabelecimento(s)  não apresentaram erros."), avisos_));
    c->addWidget(TextoAssistente(u("Os avisos não impedem a gravação da declaração; são alertas sobre informações "
                                   "que extrapolam limites, como valores muito altos."),
                                 avisos_));
    c->addWidget(TextoAssistente(u("Foram gerados AVISOS."), avisos_));
    camposAvisos_ = montaCampos(avisos_, "Avisos");
    // Without the CREA row the button takes its place.
    visualAvisos_ = NovoBotao(u("Relatório Av&isos"), "bbVisualAvisos");
    linhaBotoes(c, {visualAvisos_});
    c->addStretch(1);
  }

  voltar_ = NovoBotao(u("< &Voltar"), "bbVoltar");
  avancar_ = NovoBotao(u("&Avançar >"), "bbAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "bbCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);

  // Leaving the date or the drive checks it, unless for Cancel, Voltar or a
  // report.
  convencoes_->DefineBotaoCancelar(cancelar_);
  for (QWidget* isento : {static_cast<QWidget*>(voltar_), static_cast<QWidget*>(relatErros_),
                          static_cast<QWidget*>(relatAvisos_), static_cast<QWidget*>(visualAvisos_)})
    convencoes_->IsentaDestino(isento);
  // The loop pointer is captured by value and points to members of the page, so the checks can
  // still use it after the loop ends.
  for (const CamposGravacao* campos : {&camposPronto_, &camposAvisos_}) {
    convencoes_->Verificacao(campos->data, [this, campos] { return criticaData(*campos); });
    convencoes_->Verificacao(campos->drive, [this, campos] { return criticaDrive(*campos); });
  }

  connect(relatErros_, &QPushButton::clicked, this, [this] { imprime(false); });
  connect(relatAvisos_, &QPushButton::clicked, this, [this] { imprime(true); });
  connect(visualAvisos_, &QPushButton::clicked, this, [this] { imprime(true); });
  connect(avancar_, &QPushButton::clicked, this, &TfmGravaDecl03::avanca);
  connect(cancelar_, &QPushButton::clicked, this, &TfmGravaDecl03::cancela);
  digitacao_ = new TDigitacao(this, {camposPronto_.data, camposPronto_.crea, camposAvisos_.data, camposAvisos_.crea});
  setProperty("helpContext", 890);
  TomaPosicao();

  // Both boxes must list the drives in the order of drives_, because an index in either one is
  // used as an index in drives_.
  PreencheComboDrives(drives_, camposPronto_.drive);
  for (const auto& letra : drives_)
    camposAvisos_.drive->addItem(QString::fromLatin1("Drive %1:").arg(QString::fromStdString(letra)));
  // No drive is chosen beforehand: the index -1 makes the drive checks answer 0600 until the clerk
  // picks one.
  camposPronto_.drive->setCurrentIndex(-1);
  camposAvisos_.drive->setCurrentIndex(-1);
}

// A check started by focus changes during the teardown would run on a page already half gone.
TfmGravaDecl03::~TfmGravaDecl03() { convencoes_->SuspendeVerificacoes(true); }

TfmGravaDecl03::CamposGravacao TfmGravaDecl03::montaCampos(QWidget* p, const char* sufixo) {
  CamposGravacao campos;
  auto* grade = new QFormLayout;
  grade->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grade->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  const QString s = QString::fromLatin1(sufixo);
  // The box must give its value without the slashes, since CriticaDataGravacao cuts the text at
  // positions 0, 2 and 4.
  campos.data = new TCaixaMascara(QStringLiteral("99\\/99\\/9999;0;_"), p);
  campos.data->setObjectName(QStringLiteral("edData") + s);
  LarguraDoTexto(campos.data, QStringLiteral("00/00/0000"));
  grade->addRow(u("Data da gravação:"), campos.data);
  campos.drive = new QComboBox(p);
  campos.drive->setObjectName(QStringLiteral("cbDrive") + s);
  campos.drive->setMinimumContentsLength(10);
  grade->addRow(u("Unidade de disco:"), campos.drive);
  campos.crea = new QLineEdit(p);
  campos.crea->setObjectName(QStringLiteral("edCrea") + s);
  campos.crea->setMaxLength(12);
  LarguraDoTexto(campos.crea, QString(12, QLatin1Char('0')));
  campos.rotuloCrea = new QLabel(u("Retifica o CREA"), p);
  campos.rotuloCrea->setBuddy(campos.crea);
  grade->addRow(campos.rotuloCrea, campos.crea);
  colunaDe(p)->addLayout(grade);
  return campos;
}

void TfmGravaDecl03::showEvent(QShowEvent* evento) {
  TPaginaGravacao::showEvent(evento);
  // During a recording the panels belong to grava, and a new show must not reset them.
  if (gravandoFlag_ || gravando_->isVisible()) return;
  convencoes_->SuspendeVerificacoes(true);
  digitacao_->Esquece();
  // Other bits of the result are masked off, so that the comparisons below see only errors and
  // warnings.
  const int bits = Dados().ResultadoConsistencia & (AnaliseComErros | AnaliseComAvisos);
  const bool retificacao = Dados().AssistenteRetificacao;
  for (QWidget* p : {gravando_, erros_, pronto_, avisos_}) {
    p->hide();
    p->setEnabled(false);
  }
  // The CREA applies to a retification alone. It is cleared on each show, so a recording, where
  // the box is hidden and read-only, carries an empty one.
  for (const CamposGravacao* campos : {&camposPronto_, &camposAvisos_}) {
    campos->crea->clear();
    campos->crea->setReadOnly(!retificacao);
    campos->crea->setVisible(retificacao);
    campos->rotuloCrea->setVisible(retificacao);
  }
  voltar_->setEnabled(false);
  // Errors win over warnings: warnings alone give avisos_, while errors with or without warnings
  // give erros_, where the note and the button for the warnings depend on their bit.
  QWidget* painelMostrado = bits == 0 ? pronto_ : bits == AnaliseComAvisos ? avisos_ : erros_;
  painelMostrado->setEnabled(true);
  painelMostrado->show();
  if (painelMostrado == erros_) {
    notaAvisos_->setVisible(bits & AnaliseComAvisos);
    relatAvisos_->setEnabled(bits & AnaliseComAvisos);
    avancar_->setEnabled(false);
    relatErros_->setFocus(Qt::OtherFocusReason);
  } else {
    avancar_->setEnabled(true);
    (painelMostrado == pronto_ ? camposPronto_ : camposAvisos_).data->setFocus(Qt::OtherFocusReason);
  }
  // camposVisiveis and grava choose by this field. With the errors panel up it is false, as for
  // pronto_, but Avançar is off then and neither is reached.
  avisosMostrado_ = painelMostrado == avisos_;
  convencoes_->SuspendeVerificacoes(false);
}

const TfmGravaDecl03::CamposGravacao& TfmGravaDecl03::camposVisiveis() const {
  return avisosMostrado_ ? camposAvisos_ : camposPronto_;
}

// Runs when the clerk leaves the date box. avanca applies the same rule again, because a box that
// was never entered is never left.
bool TfmGravaDecl03::criticaData(const CamposGravacao& campos) {
  const std::string data = Apara(platform::qstringToCp1252(campos.data->Valor()));
  const std::string r = CriticaDataGravacao(data, ParametrosPrograma().AnoBasePrograma);
  if (r == "0000") return true;
  MostraMensagemCodigo(r);
  convencoes_->RecusaEm(campos.data);
  return false;
}

// The index is tested against the size of drives_ and not only for -1, since avanca reads that
// list with it.
bool TfmGravaDecl03::criticaDrive(const CamposGravacao& campos) {
  const int i = campos.drive->currentIndex();
  if (i >= 0 && i < static_cast<int>(drives_.size())) return true;
  MostraMensagemCodigo("0600");
  convencoes_->RecusaEm(campos.drive);
  return false;
}

// Errors and warnings come from the same report, rptErros, so SelecionaErros has to run before it
// to choose which are listed. Without the report module the click does nothing.
void TfmGravaDecl03::imprime(bool avisos) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  relatorios->ConfereImpressoras(u("Não há impressoras instaladas."), platform::DialogType::Warning);
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  relatorios->SelecionaErros(avisos ? SeveridadeErros::Avisos : SeveridadeErros::Erros);
  TProjetoRelatorios& projeto = relatorios->rvprjErro();
  projeto.DefineParametro("AnoBase1", platform::qstringToCp1252(Dados().AnoBase));
  projeto.DefineParametro("Versao", ParametrosPrograma().VersaoPrograma);
  projeto.ExecutaRelatorio("rptErros");
  projeto.Fecha();
}

void TfmGravaDecl03::avanca() {
  const CamposGravacao& campos = camposVisiveis();
  // Moving the focus could start a leaving check and show a second message for the same refusal,
  // so the checks are off during the move.
  auto foca = [this](QWidget* w) {
    convencoes_->SuspendeVerificacoes(true);
    w->setFocus(Qt::OtherFocusReason);
    convencoes_->SuspendeVerificacoes(false);
  };
  const std::string data = Apara(platform::qstringToCp1252(campos.data->Valor()));
  std::string r = CriticaDataGravacao(data, ParametrosPrograma().AnoBasePrograma);
  if (r != "0000") {
    MostraMensagemCodigo(r);
    foca(campos.data);
    return;
  }
  const int i = campos.drive->currentIndex();
  if (i < 0 || i >= static_cast<int>(drives_.size())) {
    MostraMensagemCodigo("0600");
    foca(campos.drive);
    return;
  }
  const std::string crea = Apara(platform::qstringToCp1252(campos.crea->text()));
  // Stored before it is checked, and for a recording too, where the empty text replaces a CREA
  // left by an earlier retification.
  ParametrosPrograma().CreaDeclaracao = crea;
  if (Dados().AssistenteRetificacao) {
    r = ValidaCreaObrigatorio(crea, TipoDeclaracao::Retificadora);
    if (r == "0000") r = ValidaCrea(crea);
    if (r != "0000") {
      // The rule that failed, after the message: the 12 digits, the first
      // two, the digits all equal.
      MostraMensagemCodigo(r, RegraCrea(crea, TipoDeclaracao::Retificadora));
      foca(campos.crea);
      return;
    }
  }
  // An empty entry is taken as drive C; otherwise the first character is the letter, so "D" gives
  // 'D'.
  drive_ = drives_[static_cast<size_t>(i)].empty() ? 'C' : drives_[static_cast<size_t>(i)][0];
  data_ = data;
  hora_ = platform::qstringToCp1252(QTime::currentTime().toString(QStringLiteral("hhmmss")));
  grava();
}

// Returns an empty text for a cause it has no advice for, and grava then shows its general
// message. The pieces are joined in CP1252, so the UTF-8 literals go through cp first.
std::string TextoFalhaGravacao(const FalhaGravacao& falha) {
  const auto cp = [](const char* utf8) { return platform::utf8ToCp1252(utf8); };
  std::string conselho;
  switch (platform::CausaDoErro(falha.erro)) {
  case platform::TCausaSistema::DiscoCheio: conselho = platform::ConselhoCausa(falha.erro); break;
  case platform::TCausaSistema::SomenteLeitura: conselho = cp("Libere a gravação do arquivo"); break;
  case platform::TCausaSistema::OutrosNomes:
  case platform::TCausaSistema::NaoComum: conselho = cp("Mova-o para outra pasta"); break;
  default: return {};
  }
  const std::string caminho = platform::utf8ToCp1252(
      platform::DriveTable::instance().drivePath(falha.arquivo).value_or(falha.arquivo.string()));
  return cp("Não foi possível gravar o arquivo de declaração ") + caminho + ": " + platform::TextoCausa(falha.erro) +
         ". " +
         (platform::existsNoCase(falha.arquivo)
              ? cp("O arquivo gravado antes com esse nome foi mantido como estava.")
              : cp("Nenhum arquivo foi gravado com esse nome.")) +
         " " + conselho + cp(" e grave a declaração novamente.");
}

void TfmGravaDecl03::grava() {
  convencoes_->SuspendeVerificacoes(true);
  // This panel is only hidden, not disabled or cleared, so after a stop or a failure it returns
  // with what was typed.
  QWidget* painelAnterior = avisosMostrado_ ? avisos_ : pronto_;
  painelAnterior->hide();
  voltar_->setEnabled(false);
  avancar_->setEnabled(false);
  barra_->setRange(0, 100);
  barra_->setValue(0);
  gravando_->setEnabled(true);
  gravando_->show();
  cancelar_->setFocus(Qt::OtherFocusReason);
  gravandoFlag_ = true;

  const bool retificacao = Dados().AssistenteRetificacao;
  std::vector<ItemEstabelecimento> itens;
  if (!retificacao && lbEmpresas00_) itens = ItensSelecionados(lbEmpresas00_);
  QProgressBar* barra = barra_;
  int resultado;
  try {
    // The retification passes a null list; for a recording the pointer goes to itens, which lives
    // until the call ends.
    resultado = GravaArquivoDeclaracao(
        retificacao ? nullptr : &itens, drive_, Dados().banco().folder(),
        [barra](long long feitos, long long total) {
          // QProgressBar takes int, so the total is capped at 1 << 30, and a total of zero becomes
          // 100 because a range of 0 to 0 would show a busy bar. Values are capped and not scaled:
          // with a total of 2000000000 the bar is full once 1073741824 is reached.
          barra->setRange(0, total > 0 ? static_cast<int>(std::min<long long>(total, 1 << 30)) : 100);
          barra->setValue(static_cast<int>(std::min<long long>(feitos, barra->maximum())));
        },
        retificacao, retificacao, data_, hora_);
  } catch (...) {
    gravandoFlag_ = false;
    throw;
  }
  gravandoFlag_ = false;

  if (resultado == GravacaoConcluida) {
    TfmGravaDecl04 sucesso(Dados(), parentWidget());
    Avanca(&sucesso);
    return;
  }
  const QString ano = Dados().AnoBase;
  // The last failure is asked for only when the clerk didn't stop the recording, so a stop isn't
  // reported as an error.
  if (resultado == GravacaoCancelada)
    platform::showMessage(u("A gravação do arquivo \"LUMO") + ano + u("\" interrompida pelo usuário!"),
                          platform::DialogType::Information, platform::Button::Ok);
  else if (const std::string porque = TextoFalhaGravacao(UltimaFalhaGravacao()); !porque.empty())
    // Said as what it is, with what became of the file recorded before.
    platform::showMessage(platform::cp1252ToQString(porque), platform::DialogType::Error, platform::Button::Ok);
  else
    platform::showMessage(u("Ocorreu um erro durante a gravação do arquivo de declaração LUMO") + ano + ".",
                          platform::DialogType::Information, platform::Button::Ok);
  avancar_->setEnabled(true);
  gravando_->hide();
  gravando_->setEnabled(false);
  painelAnterior->show();
  convencoes_->SuspendeVerificacoes(false);
  avancar_->setFocus(Qt::OtherFocusReason);
}

// During a recording this only asks the writer to stop; the wizard stays open and grava deals with
// the outcome when the call returns.
void TfmGravaDecl03::cancela() {
  if (gravandoFlag_) {
    InterrompeGravacao();
    return;
  }
  // The date or CREA typed is not thrown away without a question.
  if (!digitacao_->PodeSair()) return;
  EncerraAssistente();
}

} // namespace gdlumo
