/*
 * Builds the main window and decides which commands can run. The constructor fills the program
 * settings first, then builds menu, tool bar and centre from them and from the command table, and
 * last attaches the code behind the commands. Menu items and buttons both end in ExecutaComando,
 * which checks that the command is enabled, runs its function and recounts the stored declarations
 * where they may have changed. A command is enabled when permitidos_ allows it and execucoes_
 * holds a function for it. The first show fills in the captions that depend on the year and then
 * opens the tips.
 */
#include "gdlumo/ui/TfmGDLUMO.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugExcecoes.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/AparenciaBarras.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/TAplicacaoGDLumo.h"
#include "gdlumo/ui/TfmGeraIndice.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/TfmPesq.h"
#include "gdlumo/ui/TfmSobre.h"
#include "gdlumo/ui/assistentes/AssistenteVerificacao.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "gdlumo/ui/ugOSInfo.h"
#include "gdlumo/ui/backup/TfmBackup00.h"
#include "gdlumo/ui/backup/TfmRestore00.h"
#include "gdlumo/ui/analise/ComandosAnalise.h"
#include "gdlumo/ui/consulta/ComandosConsulta.h"
#include "gdlumo/ui/importacao/ComandosImportacao.h"
#include "gdlumo/ui/gravacao/ComandosGravacao.h"
#include "gdlumo/ui/impressao/ComandosImpressao.h"
#include "gdlumo/ui/relatorios/ComandosCartela.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/transmissao/ComandosTransmissao.h"
#include "platform/text/Cp1252.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace gdlumo {

namespace {

// Set by the constructor and cleared by the destructor; it does not own the window, so callers of
// fmGDLUMO must accept null.
TfmGDLUMO* instancia = nullptr;

const QColor kVerdeAzulado(0, 128, 128);

// Commands after which the stored establishments may have changed.
const std::set<Comando> kRecontam = {Comando::Nova,        Comando::Abrir,
                                     Comando::Excluir,     Comando::Analisador,
                                     Comando::ImportarAnoAnterior, Comando::ImportarAnoAtual,
                                     Comando::BackupRestaurar};

// SP_CustomBase stands for "no icon": montaBarra tests for it and leaves such a button without
// one.
QStyle::StandardPixmap iconeDe(Comando c) {
  switch (c) {
  case Comando::Nova: return QStyle::SP_FileIcon;
  case Comando::Abrir: return QStyle::SP_DialogOpenButton;
  case Comando::Excluir: return QStyle::SP_TrashIcon;
  case Comando::VerificarInconsistencias: return QStyle::SP_MessageBoxWarning;
  case Comando::GravarDeclaracao: return QStyle::SP_DialogSaveButton;
  case Comando::GravarRetificacao: return QStyle::SP_BrowserReload;
  case Comando::DadosResponsavel: return QStyle::SP_DirHomeIcon;
  case Comando::Relatorio: return QStyle::SP_FileDialogDetailedView;
  case Comando::Analisador: return QStyle::SP_FileDialogContentsView;
  case Comando::ConsultaArquivo: return QStyle::SP_DriveHDIcon;
  case Comando::Transmitir: return QStyle::SP_ArrowUp;
  case Comando::Pesquisa: return QStyle::SP_MessageBoxQuestion;
  default: return QStyle::SP_CustomBase;
  }
}

// The help button's glyph: a question mark in a blue disc.
QIcon iconeAjuda() {
  QPixmap imagem(48, 48);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(30, 100, 190));
  p.setPen(QPen(QColor(20, 60, 130), 2));
  p.drawEllipse(QRectF(3, 3, 42, 42));
  QFont f(QStringLiteral("Sans Serif"));
  f.setPixelSize(32);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(imagem);
}

QString anoTexto(int ano) { return QString::number(ano); }

// "2009" -> "200&9": the last digit is the accelerator.
QString comAcelerador(int ano) {
  // Expects a year of four digits; a fifth one would be dropped.
  QString a = anoTexto(ano);
  return a.left(3) + "&" + a.mid(3, 1);
}

// Paints the year from the program settings into the picture, so AnoBasePrograma has to be set
// before montaCentro calls this. A later change of the year does not reach the logo.
QPixmap logotipo() {
  QPixmap imagem(440, 170);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath cartao;
  cartao.addRoundedRect(QRectF(4, 4, 432, 162), 18, 18);
  p.fillPath(cartao, QColor(255, 255, 255, 235));
  p.setPen(QPen(QColor(0, 96, 96), 3));
  p.drawPath(cartao);
  QFont titulo(QStringLiteral("Sans Serif"), 44, QFont::Black);
  p.setFont(titulo);
  p.setPen(QColor(0, 96, 96));
  p.drawText(QRect(0, 18, 440, 70), Qt::AlignCenter, QStringLiteral("GDLUMO"));
  QFont sub(QStringLiteral("Sans Serif"), 13, QFont::DemiBold);
  p.setFont(sub);
  p.setPen(QColor(40, 40, 40));
  p.drawText(QRect(0, 90, 440, 30), Qt::AlignCenter, QString::fromUtf8("Gerador de Declaração Lumo"));
  QFont ano(QStringLiteral("Sans Serif"), 11);
  p.setFont(ano);
  p.setPen(QColor(0, 110, 110));
  p.drawText(QRect(0, 122, 440, 28), Qt::AlignCenter,
             QString::fromUtf8("Ano-base %1").arg(ParametrosPrograma().AnoBasePrograma));
  return imagem;
}

} // namespace

TfmGDLUMO* fmGDLUMO() { return instancia; }

QString EnderecoSitio() { return QStringLiteral("http://www.lumo.gov.br"); }

// The order matters: the settings come before montaCentro, whose logo shows the year, and the menu
// and bar come before the DefineExecucao calls, which enable or disable the actions and buttons
// that exist by then.
TfmGDLUMO::TfmGDLUMO(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fmGDLUMO"));
  instancia = this;
  DefineEventoExcecao(&TfmGDLUMO::GDLUMOExcecaoGeral);

  TParametrosPrograma& p = ParametrosPrograma();
  p.ConsultaViaTransmissao = false;
  p.AnoBasePrograma = 2009;
  // Kept in code page 1252, so comparisons must convert their literal the same way; the bytes of
  // "ç" and "ã" differ from those in UTF-8.
  p.AmbientePrograma = platform::utf8ToCp1252("Produção");
  // Gives "2009.01.00" for 2009.
  p.VersaoPrograma = std::to_string(p.AnoBasePrograma) + ".01.00";
  p.DigitoSistemaOperacional = TOSInfo::Digito(TOSInfo::NomeVersao(TOSInfo::VersaoAtual()));
  std::string ano = std::to_string(p.AnoBasePrograma);
  // With 2009 and the environment set above, the name becomes LumoNet2009.exe in the folder
  // LumoNet2009. Another environment would take the ending D.exe instead.
  p.CaminhoTransmissor = "C:\\LumoNet" + ano + "\\LumoNet" + ano +
                         (p.AmbientePrograma != platform::utf8ToCp1252("Produção") ? "D.exe" : ".exe");
  p.CaminhoTransmissorCertificado = p.CaminhoTransmissor;
  primeiraAtivacao_ = 'S';

  resize(796, 520);
  montaMenu();
  montaBarra();
  montaCentro();
  statusBar()->setSizeGripEnabled(false); // where the menu hints show

  DefineExecucao(Comando::Nova, [this] {
    TFormulariosDoComando formularios;
    TfmNovaDecl janela(this);
    janela.Executa();
    if (TdmEntradaDados* entrada = dmEntradaDados()) entrada->ta8Empresa.close();
    activateWindow();
  });
  // The list may close by itself (nothing left to list, the last
  // establishment deleted): the main window takes the keys back whatever
  // ended it.
  DefineExecucao(Comando::Abrir, [this] {
    // Without the list window the command does nothing, yet ExecutaComando still reports it as
    // run.
    TfmConEstab* lista = fmConEstab();
    if (!lista) return;
    TFormulariosDoComando formularios;
    lista->DefineModoExclusao(false);
    lista->Executa();
    activateWindow();
  });
  // Uses the same list window as Abrir, switched to deletion for the length of one run. The list
  // outlives this function while exclusao is a local, so its pointer must be taken back before the
  // function ends, and the mode is reset with it.
  DefineExecucao(Comando::Excluir, [this] {
    TfmConEstab* lista = fmConEstab();
    if (!lista) return;
    TfmExcluir exclusao(this);
    lista->DefineJanelaExclusao(&exclusao);
    lista->DefineModoExclusao(true);
    lista->Executa();
    lista->DefineModoExclusao(false);
    lista->DefineJanelaExclusao(nullptr);
    activateWindow();
  });
  DefineExecucao(Comando::VerificarInconsistencias, [this] { ExecutaVerificacaoInconsistencias(this); });
  DefineExecucao(Comando::Sair, [] { QCoreApplication::quit(); });
  DefineExecucao(Comando::IndexarArquivos, [this] {
    TfmGeraIndice janela(this);
    janela.exec();
  });
  DefineExecucao(Comando::BackupGravar, [this] {
    TfmBackup00 janela(this);
    janela.exec();
  });
  DefineExecucao(Comando::BackupRestaurar, [this] {
    TfmRestore00 janela(this);
    janela.exec();
  });
  DefineExecucao(Comando::Pesquisa, [this] {
    TfmPesq janela(this);
    janela.exec();
  });
  DefineExecucao(Comando::Ajuda, [] { AbreAjuda(); });
  DefineExecucao(Comando::ComoFazer, [] { AbreAjudaContexto(10); });
  DefineExecucao(Comando::InformacoesUteis, [] {
    if (TfmInicioRegras* dicas = fmInicioRegras()) dicas->MostraInformacoes();
  });
  DefineExecucao(Comando::VisualizarCartela, [] {
    if (TdmRaveRelatorios* relatorios = dmRaveRelatorios()) VisualizaCartela(*relatorios);
  });
  DefineExecucao(Comando::EmitirCartela, [] {
    if (TdmRaveRelatorios* relatorios = dmRaveRelatorios()) EmiteCartela(*relatorios);
  });
  DefineExecucao(Comando::Sobre, [this] {
    TfmSobre janela(this);
    janela.exec();
  });
  InstalaComandosGravacao(*this);
  InstalaComandosAnalise(*this);
  InstalaComandosImportacao(*this);
  InstalaComandosTransmissao(*this);
  InstalaComandosImpressao(*this);
  InstalaComandosConsulta(*this);

  AplicaRegraTela(this, QSize(800, 580));
}

TfmGDLUMO::~TfmGDLUMO() {
  // A window created later would have put itself into instancia; the test keeps this destructor
  // from clearing that one.
  if (instancia == this) instancia = nullptr;
  DefineEventoExcecao({});
}

// For 2009 this reads "GDLumo2009 - Gerador de Declaração Lumo [Versão: 2009.01.00] ". The version
// is kept as code page 1252 bytes and has to be converted for Qt.
QString TfmGDLUMO::Titulo() {
  const TParametrosPrograma& p = ParametrosPrograma();
  QString titulo = QString::fromUtf8("GDLumo%1 - Gerador de Declaração Lumo [Versão: %2] ")
                       .arg(p.AnoBasePrograma)
                       .arg(platform::cp1252ToQString(p.VersaoPrograma));
  if (p.AmbientePrograma == "Desenvolvimento") titulo += QStringLiteral(" Desenvolvimento");
  return titulo;
}

// Makes one action for each entry of the command table and hangs it where its menu path says: the
// last element is the item's own title, the ones before it are the menus to open. A path of one
// element sits directly on the menu bar.
void TfmGDLUMO::montaMenu() {
  std::map<QString, QMenu*> menus; // by path
  for (const DefinicaoComando& d : ComandosGDLumo()) {
    auto* acao = new QAction(this);
    acao->setProperty("helpContext", d.contextoAjuda);
    acoes_[d.comando] = acao;
    Comando c = d.comando;
    if (d.menu.size() != 1) {
      connect(acao, &QAction::triggered, this, [this, c] { ExecutaComando(c); });
    } else {
      // A command of the menu bar itself runs once the bar let go of it:
      // run from the bar's own key (its Alt letter too), it would keep its
      // title highlighted under the window the command opens until that
      // window closed.
      connect(acao, &QAction::triggered, this, [this, c] {
        QTimer::singleShot(0, this, [this, c] {
          menuBar()->setActiveAction(nullptr);
          ExecutaComando(c);
        });
      });
    }
    // A command without a menu path still has its action in acoes_, so enabling and acao() work
    // for it, but no menu shows it.
    if (d.menu.empty()) continue;
    acao->setText(d.menu.back());
    if (d.menu.size() == 1) { // a command of the menu bar itself
      menuBar()->addAction(acao);
      acao->setVisible(!d.oculto);
      continue;
    }
    QString caminho;
    QMenu* pai = nullptr;
    for (size_t i = 0; i + 1 < d.menu.size(); ++i) {
      // The key is the whole path down to this menu, so submenus with equal titles under different
      // parents stay apart. A path {A, B, item} looks up "A/" and then "A/B/".
      caminho += d.menu[i] + "/";
      // A reference into the map: assigning the new menu below also stores it, and the next
      // command with the same path finds it instead of making a second one.
      QMenu*& menu = menus[caminho];
      if (!menu) {
        menu = pai ? pai->addMenu(d.menu[i]) : menuBar()->addMenu(d.menu[i]);
        if (d.menu[i] == QString::fromUtf8("&Layout Arquivo LUMO"))
          menu->menuAction()->setStatusTip(QStringLiteral("Emite a especificação do arquivo Lumo98"));
      }
      pai = menu;
    }
    // The path has at least two elements here, so the loop ran and pai is not null.
    if (d.separadorAntes) pai->addSeparator();
    pai->addAction(acao);
    acao->setVisible(!d.oculto);
  }
  // The command table must contain Ajuda: indexing the map with a missing command would insert a
  // null action and this call would go through it.
  acoes_[Comando::Ajuda]->setShortcut(QKeySequence(Qt::Key_F1));
  auto* estilo = new TEstiloBarraMenu;
  // setStyle does not take ownership of the style, so the menu bar becomes its parent and deletes
  // it.
  estilo->setParent(menuBar());
  menuBar()->setStyle(estilo);
  // Menu order puts the help menu after the analyser and the survey.
  for (QAction* a : menuBar()->actions())
    if (a->text() == QString::fromUtf8("A&juda")) {
      // Adding the action again puts it at the end of the bar. The loop walks a copy of the action
      // list, so changing the bar inside it does no harm to the iteration.
      menuBar()->removeAction(a);
      menuBar()->addAction(a);
    }
  acoes_[Comando::ImprimirDeclaracao]->setEnabled(false);
}

// Creates the buttons in the order of OrdemBotoes, which is separate from the order of the menus.
// A button shares the command's enabled state with the menu action through atualizaHabilitacao,
// but the two are not otherwise linked.
void TfmGDLUMO::montaBarra() {
  auto* barra = new QToolBar(this);
  barra->setObjectName(QStringLiteral("pnBotoes"));
  barra->setMovable(false);
  barra->setFloatable(false);
  barra->setFixedHeight(37);
  barra->setIconSize(QSize(24, 24));
  barra->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, barra);
  for (Comando c : OrdemBotoes()) {
    const DefinicaoComando& d = DefinicaoDe(c);
    auto* b = new QToolButton(barra);
    b->setObjectName(d.botao);
    // These two show a year instead of an icon and need the wider 44 pixels; PreparaExibicao gives
    // them their text.
    bool soTexto = c == Comando::ImportarAnoAnterior || c == Comando::ImportarAnoAtual;
    b->setFixedSize(soTexto ? 44 : 34, 34);
    if (soTexto) {
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      QFont f = b->font();
      f.setBold(true);
      b->setFont(f);
    }
    b->setAutoRaise(true);
    b->setToolTip(d.dica);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    if (c == Comando::Ajuda) b->setIcon(IconeDeBarra(iconeAjuda(), barra->iconSize()));
    else if (iconeDe(c) != QStyle::SP_CustomBase)
      b->setIcon(IconeDeBarra(style()->standardIcon(iconeDe(c)), barra->iconSize()));
    connect(b, &QToolButton::clicked, this, [this, c] { ExecutaComando(c); });
    // Inside a tool bar the visibility belongs to the action that addWidget returns; hiding the
    // button itself would not work.
    QAction* lugar = barra->addWidget(b);
    lugar->setVisible(!d.oculto);
    botoes_[c] = b;
    // The two year buttons get a line between them, so "2008" and "2009"
    // do not read as one number.
    if (c == Comando::Relatorio || c == Comando::ImportarAnoAnterior || c == Comando::ImportarAnoAtual ||
        c == Comando::ConsultaArquivo || c == Comando::Ajuda)
      barra->addSeparator();
  }
  // The recording wizard focuses this hidden edit to chain into the
  // transmission.
  edTrans_ = new QLineEdit(barra);
  edTrans_->setObjectName(QStringLiteral("edTrans"));
  // Placed by hand as a single pixel, because it is not added to the bar's layout and nobody is
  // meant to type in it. The event filter below is what gives it a purpose.
  edTrans_->setGeometry(barra->width() - 2, 0, 1, 1);
  edTrans_->hide();
  edTrans_->installEventFilter(this);
}

void TfmGDLUMO::montaCentro() {
  auto* centro = new QWidget(this);
  centro->setObjectName(QStringLiteral("pnFundo"));
  // A child widget does not paint its own background by default; without this the palette colour
  // set below would not show.
  centro->setAutoFillBackground(true);
  QPalette paleta = centro->palette();
  paleta.setColor(QPalette::Window, kVerdeAzulado);
  centro->setPalette(paleta);
  auto* coluna = new QVBoxLayout(centro);
  // The stretches 3 and 4 place the logo a little above the middle: of 70 free pixels, 30 go above
  // and 40 below.
  coluna->addStretch(3);
  auto* imagem = new QLabel(centro);
  imagem->setObjectName(QStringLiteral("imLogo"));
  imagem->setPixmap(logotipo());
  imagem->setAlignment(Qt::AlignCenter);
  coluna->addWidget(imagem);
  lbEndereco_ = new QLabel(EnderecoSitio(), centro);
  lbEndereco_->setObjectName(QStringLiteral("lbEndereco"));
  lbEndereco_->setAlignment(Qt::AlignCenter);
  lbEndereco_->setCursor(Qt::PointingHandCursor);
  lbEndereco_->setStyleSheet(QStringLiteral("color: white; text-decoration: underline; font-size: 13pt;"));
  // QLabel has no signal for a plain click, so eventFilter watches for the mouse release.
  lbEndereco_->installEventFilter(this);
  coluna->addSpacing(12);
  coluna->addWidget(lbEndereco_);
  coluna->addStretch(4);
  setCentralWidget(centro);
}

// Replaces an earlier function for the same command. Passing an empty function disables the
// command, since atualizaHabilitacao asks for one that can be called.
void TfmGDLUMO::DefineExecucao(Comando comando, std::function<void()> execucao) {
  execucoes_[comando] = std::move(execucao);
  atualizaHabilitacao();
}

bool TfmGDLUMO::ExecutaComando(Comando comando) {
  QAction* a = acao(comando);
  QToolButton* b = botao(comando);
  // One enabled control is enough, so a command that has only a menu action or only a button can
  // run too.
  bool habilitado = (a && a->isEnabled()) || (b && b->isEnabled());
  auto e = execucoes_.find(comando);
  if (!habilitado || e == execucoes_.end() || !e->second) return false;
  e->second();
  // The recount comes after the command has returned, so deleting the last establishment disables
  // the commands that need one at once.
  if (kRecontam.count(comando)) ControlaBotoes();
  return true;
}

// Sets action and button of each command from two conditions: it is permitted and it has a
// function. Called after a change to either map, so the order in which functions and permissions
// arrive does not matter.
void TfmGDLUMO::atualizaHabilitacao() {
  for (const DefinicaoComando& d : ComandosGDLumo()) {
    auto p = permitidos_.find(d.comando);
    // Until ControlaBotoes has made an entry, a command that needs a declaration counts as not
    // permitted and the others as permitted.
    bool permitido = p == permitidos_.end() ? !d.precisaDeclaracao : p->second;
    auto e = execucoes_.find(d.comando);
    bool ativo = permitido && e != execucoes_.end() && e->second;
    if (QAction* a = acao(d.comando)) a->setEnabled(ativo);
    if (QToolButton* b = botao(d.comando)) b->setEnabled(ativo);
  }
}

void TfmGDLUMO::ControlaBotoes() {
  TdmGDLumo* dm = dmGDLumo();
  // Without the data module the permissions stay as they were.
  if (!dm) return;
  const TParametrosPrograma& p = ParametrosPrograma();
  Query& q = dm->quBd8Emp;
  q.close();
  // The year is compared as text. With 2009 as the base year, rows of "2009" and "2010" count.
  q.setSql({"Select CoCgcCeiEstabelecimento from Bd8Emp ",
            "where anbase = \"" + std::to_string(p.AnoBasePrograma) + "\" or anbase = \"" +
                std::to_string(p.AnoBasePrograma + 1) + "\" "});
  q.open();
  // Has to be read while the query is still open; closing it gives up the result.
  bool comDeclaracoes = q.recordCount() > 0;
  q.close();
  for (const DefinicaoComando& d : ComandosGDLumo())
    if (d.precisaDeclaracao) permitidos_[d.comando] = comDeclaracoes;
  // Leaves the same answer in the program settings, for code that does not go through this window.
  ParametrosPrograma().SemDeclaracoes = !comDeclaracoes;
  atualizaHabilitacao();
}

void TfmGDLUMO::PreparaExibicao() {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  setWindowTitle(Titulo());
  if (TdmGDLumo* dm = dmGDLumo(); dm && !dm->taMensagem.active()) dm->taMensagem.open();
  ControlaBotoes();
  int ano = ParametrosPrograma().AnoBasePrograma;
  // Both import commands must be among the buttons of OrdemBotoes and in the command table, as
  // indexing would otherwise yield null. For 2009 the buttons read "200&9" and "200&8", and the
  // tool tips and menu titles set here replace those from the table.
  botoes_[Comando::ImportarAnoAtual]->setText(comAcelerador(ano));
  botoes_[Comando::ImportarAnoAnterior]->setText(comAcelerador(ano - 1));
  botoes_[Comando::ImportarAnoAtual]->setToolTip(QStringLiteral("Importar Arquivo Ano-Base ") + anoTexto(ano));
  botoes_[Comando::ImportarAnoAnterior]->setToolTip(QStringLiteral("Importar Arquivo Ano-Base ") +
                                                    anoTexto(ano - 1));
  acoes_[Comando::ImportarAnoAtual]->setText(QStringLiteral("Ano Atual       ") + anoTexto(ano));
  acoes_[Comando::ImportarAnoAnterior]->setText(QStringLiteral("Ano Anterior  ") + anoTexto(ano - 1));
}

void TfmGDLUMO::PrimeiraAtivacao() {
  if (primeiraAtivacao_ != 'S') return;
  // Marked before the tips open: that window is modal and events keep running, so a second call
  // during it returns at once.
  primeiraAtivacao_ = 'N';
  if (TfmInicioRegras* dicas = fmInicioRegras()) dicas->AbreNaPrimeiraAtivacao();
  // Brings the main window back to the front after the tips have closed.
  activateWindow();
  setFocus();
}

void TfmGDLUMO::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  // Qt sends this event again whenever the window is shown anew; exibido_ keeps the preparation
  // and the tips to the first time.
  if (exibido_) return;
  exibido_ = true;
  PreparaExibicao();
  // The tips window is modal: open it once the main window is on screen.
  QTimer::singleShot(0, this, [this] { PrimeiraAtivacao(); });
}

// Turns two events of child widgets into actions: focus arriving in edTrans_ starts the
// transmission, and a mouse release on the address opens it. Other events pass through unchanged.
bool TfmGDLUMO::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edTrans_ && evento->type() == QEvent::FocusIn) {
    // Hidden again so that the next use starts from the same state; a hidden widget gets no focus
    // event, so the edit has to be shown before it can trigger this.
    edTrans_->hide();
    // The command waits until the focus change is finished, since windows opened from inside the
    // event would move the focus again.
    QTimer::singleShot(0, this, [this] { ExecutaComando(Comando::Transmitir); });
  } else if (objeto == lbEndereco_ && evento->type() == QEvent::MouseButtonRelease) {
    AbreEndereco(lbEndereco_->text());
    return true;
  }
  return QMainWindow::eventFilter(objeto, evento);
}

QAction* TfmGDLUMO::acao(Comando comando) const {
  // Uses find, not indexing, so asking for an unknown command gives null and adds no empty entry
  // to the map.
  auto a = acoes_.find(comando);
  return a == acoes_.end() ? nullptr : a->second;
}

QToolButton* TfmGDLUMO::botao(Comando comando) const {
  auto b = botoes_.find(comando);
  return b == botoes_.end() ? nullptr : b->second;
}

void TfmGDLUMO::GDLUMOExcecaoGeral(std::exception_ptr excecao) { TrataExcecao(excecao); }

} // namespace gdlumo
