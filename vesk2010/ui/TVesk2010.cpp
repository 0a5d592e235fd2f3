#include "vesk2010/ui/TVesk2010.h"

#include "platform/windows/Application.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/windows/ForegroundRequest.h"
#include "platform/end/ProcessEnd.h"
#include "platform/firebird/FbError.h"
#include "platform/printing/PrintJob.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/ui/AtalhosEditor.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/FExcluiDeclaracao.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/FNovidade.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Sobre.h"
#include "vesk2010/ui/ferramentas/FCalcula.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/FPesquisar.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"
#include "vesk2010/ui/fichas/FCalculaResumo.h"
#include "vesk2010/ui/fichas/FComprovante.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/ui/fichas/FResumo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The light yellow of the main window (B3FFFF in blue-green-red order).
const QColor kCorFundo(0xFF, 0xFF, 0xB3);

// Paths of the authority's pages behind the web commands.
const char* const kPaginasSite[] = {"/declaracoes/vesk/recepcionadas", "/legislacao/vesk",
                                    "/manuais/imposto-retido-na-fonte", "/programas/vesk-anos-anteriores",
                                    "/vesk/suporte", "/programas/pondavix", "/vesk/perguntas-e-respostas-2010",
                                    "/certificacao-digital"};

// The logo, 414 x 124, on white (white becomes the window's colour).
QImage desenhaLogo() {
  QImage img(414, 124, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont grande(QStringLiteral("Arial"));
  grande.setPixelSize(64);
  grande.setBold(true);
  p.setFont(grande);
  p.setPen(QColor(0x80, 0, 0));
  p.drawText(QRect(0, 0, 414, 84), Qt::AlignCenter, QStringLiteral("Vesk 2010"));
  QFont pequeno(QStringLiteral("Arial"));
  pequeno.setPixelSize(15);
  pequeno.setBold(true);
  p.setFont(pequeno);
  p.setPen(QColor(0, 0, 0x80));
  p.drawText(QRect(0, 80, 414, 22), Qt::AlignCenter, u("Declaração do Imposto de Renda Retido na Fonte"));
  p.setPen(QPen(QColor(0, 0, 0x80), 2));
  p.drawLine(60, 108, 354, 108);
  return img;
}

bool leBooleano(std::string_view secao, std::string_view chave, bool padrao) {
  const std::string v = TArquivoIni::LeValor(secao, chave, "");
  if (v.empty()) return padrao;
  try {
    std::size_t fim = 0;
    const long n = std::stol(v, &fim);
    if (fim != v.size()) return padrao;
    return n != 0;
  } catch (...) {
    return padrao;
  }
}

} // namespace

TVesk2010::TVesk2010(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TVesk2010"));
  setWindowTitle(QStringLiteral("Vesk 2010"));
  DefineContextoAjuda(this, 10000);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kCorFundo);
  setPalette(pal);
  setAutoFillBackground(true);
  logo_ = desenhaLogo();
  montaAcoes();
  montaMenus();
  montaBarra();
  montaCentro();
  ligaComandos();
  // 682 x 453 client area, at least 674 x 485 scaled by the screen.
  const double escala = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0 : 1.0;
  setMinimumSize(static_cast<int>(674 * escala), static_cast<int>(485 * escala));
  resize(std::max(682, minimumWidth()), std::max(453 + menuBar()->sizeHint().height(), minimumHeight()));
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect area(QPoint(), size());
    area.moveCenter(tela->availableGeometry().center());
    move(area.topLeft());
  }
  JanelasPrincipais::Principal = this;
  // A failure that makes the declaration's database unusable closes the
  // declaration open in the main window, whichever step met it; so does its
  // file lost from its place.
  TColecao::DefineDescarte([] {
    auto* principal = qobject_cast<TVesk2010*>(JanelasPrincipais::Principal.data());
    if (!principal || !principal->declaracaoAberta_) return false;
    // Asked by a save of the close under way: that close is the one asked
    // for, and what it answers stands.
    if (!principal->fechando_) principal->AgendaDescarte();
    return true;
  });
  qApp->installEventFilter(this);
  atalhos_ = new TAtalhosEditor(*this);
}

TVesk2010::~TVesk2010() {
  if (JanelasPrincipais::Principal == this) JanelasPrincipais::Principal = nullptr;
  vigia_.reset();
  vesk_.reset();
  colecao_.reset();
}

// --- building ------------------------------------------------------------------------

void TVesk2010::montaAcoes() {
  for (const DefinicaoComando& d : ComandosVesk()) {
    auto* a = new QAction(d.legenda, this);
    a->setObjectName(QString::fromLatin1(d.nome));
    if (!d.atalho.isEmpty()) {
      a->setShortcut(d.atalho);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    if (DmGeral()) a->setIcon(DmGeral()->Icone(d.icone));
    a->setIconVisibleInMenu(d.icone >= 0);
    if (!d.dica.isEmpty()) {
      a->setToolTip(d.dica);
      a->setStatusTip(d.dica);
    }
    a->setCheckable(d.opcao);
    a->setProperty("ContextoAjuda", d.contextoAjuda);
    a->setEnabled(false);
    const Comando c = d.comando;
    connect(a, &QAction::triggered, this, [this, c] { ExecutaComando(c); });
    acoes_[c] = a;
  }
}

// An entry of a menu that shows the action under a caption of its own (its
// Alt letter in that menu) and follows it.
QAction* TVesk2010::EntradaDe(QMenu* menu, QAction* a, const QString& legenda) {
  auto* entrada = menu->addAction(a->icon(), legenda);
  entrada->setCheckable(a->isCheckable());
  entrada->setIconVisibleInMenu(a->isIconVisibleInMenu());
  entrada->setEnabled(a->isEnabled());
  entrada->setVisible(a->isVisible());
  connect(entrada, &QAction::triggered, a, [a] { a->trigger(); });
  connect(a, &QAction::changed, entrada, [a, entrada] {
    entrada->setEnabled(a->isEnabled());
    entrada->setVisible(a->isVisible());
    entrada->setChecked(a->isChecked());
  });
  return entrada;
}

void TVesk2010::montaMenus() {
  std::map<QString, QMenu*> menus;  // by joined path
  // The menu of a path; a separator marked on an item that opens a new
  // submenu goes before the submenu in its parent.
  auto obtemMenu = [&](const std::vector<QString>& caminho, std::size_t n, bool& separador) {
    QMenu* pai = nullptr;
    QString chave;
    for (std::size_t i = 0; i < n; ++i) {
      chave += caminho[i] + QChar(0x1F);
      auto it = menus.find(chave);
      if (it != menus.end()) {
        pai = it->second;
        continue;
      }
      if (pai && separador && !pai->isEmpty()) {
        pai->addSeparator();
        separador = false;
      }
      QMenu* m = pai ? pai->addMenu(caminho[i]) : menuBar()->addMenu(caminho[i]);
      menus[chave] = m;
      pai = m;
    }
    return pai;
  };
  for (const DefinicaoComando& d : ComandosVesk()) {
    QAction* a = acoes_[d.comando];
    addAction(a);  // shortcuts work whatever menu or bar shows the action
    if (d.menu.size() < 2) continue;
    bool separador = d.separadorAntes;
    QMenu* m = obtemMenu(d.menu, d.menu.size() - 1, separador);
    if (separador && !m->isEmpty()) {
      QAction* s = m->addSeparator();
      if (d.comando == Comando::MiReparaBancodeDados) separadorSincronizar_ = s;
    }
    if (d.menu.back() != d.legenda) {
      // The menu shows the command under another caption.
      EntradaDe(m, a, d.menu.back())->setObjectName(QString::fromLatin1(d.nome) + QStringLiteral("Menu"));
    } else {
      m->addAction(a);
    }
  }
  menuAnalisador_ = menus[u("A&nalisador") + QChar(0x1F)];
  acaoMenuAnalisador_ = menuAnalisador_->menuAction();
  QMenu* submenuImprimir = menus[u("&Declaração") + QChar(0x1F) + u("&Imprimir") + QChar(0x1F)];
  submenuImprimir->menuAction()->setIcon(acoes_[Comando::MiImprimir]->icon());
  entradasComprovante_.push_back(
      menus[u("&Declaração") + QChar(0x1F) + u("&Imprimir") + QChar(0x1F) + u("&Comprovante de rendimentos") + QChar(0x1F)]
          ->menuAction());

  // The print pop-up menu.
  pmImpressao_ = new QMenu(this);
  pmImpressao_->setObjectName(QStringLiteral("pmImpressao"));
  // Every entry with its Alt letter, as in the menu bar's "Imprimir".
  EntradaDe(pmImpressao_, acoes_[Comando::actImpDecComp], u("&Declaração completa"));
  EntradaDe(pmImpressao_, acoes_[Comando::actImpRecibo], u("&Recibo de entrega"));
  QMenu* comp = pmImpressao_->addMenu(u("&Comprovante de rendimentos"));
  comp->setObjectName(QStringLiteral("miCompRend"));
  EntradaDe(comp, acoes_[Comando::actImpCompRendTodos], u("&Todos os comprovantes"));
  EntradaDe(comp, acoes_[Comando::actImpCompRendUmBenef], u("Comprovante de &um beneficiário"));
  entradasComprovante_.push_back(comp->menuAction());
  EntradaDe(pmImpressao_, acoes_[Comando::actImpListaBenef], u("&Lista de beneficiários"));
  QMenu* tot = pmImpressao_->addMenu(u("&Totais por código"));
  tot->setObjectName(QStringLiteral("miTotCodigo"));
  EntradaDe(tot, acoes_[Comando::actImpTotCodSintetico], u("&Sintético"));
  EntradaDe(tot, acoes_[Comando::actImpTotCodAnalitico], u("&Analítico"));
  EntradaDe(pmImpressao_, acoes_[Comando::actImpTotMensCod], u("Total &mensal por código"));
  EntradaDe(pmImpressao_, acoes_[Comando::actImpGerencial], u("&Gerencial"));
}

void TVesk2010::montaBarra() {
  barra_ = addToolBar(u("Barra de ferramentas"));
  barra_->setObjectName(QStringLiteral("ActionToolBar1"));
  barra_->setMovable(false);
  barra_->setIconSize(QSize(24, 20));
  barra_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int i : OrdemBarra()) {
    if (i == Separador) {
      barra_->addSeparator();
      continue;
    }
    barra_->addAction(acoes_[static_cast<Comando>(i)]);
  }
  // The tool bar is kept in the window but not shown.
  barra_->setVisible(false);
}

void TVesk2010::montaCentro() {
  auto* centro = new QWidget(this);
  centro->setObjectName(QStringLiteral("Centro"));
  auto* layout = new QVBoxLayout(centro);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel1 = new QWidget(centro);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* l1 = new QHBoxLayout(panel1);
  l1->setContentsMargins(8, 2, 8, 2);
  lbAnoRet_ = new QLabel(panel1);
  lbAnoRet_->setObjectName(QStringLiteral("LbAnoRet"));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(15);
  f.setBold(true);
  lbAnoRet_->setFont(f);
  lbAnoRet_->setStyleSheet(QStringLiteral("color: #000080;"));
  lbAnoRet_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  l1->addWidget(lbAnoRet_);
  l1->addStretch(1);
  layout->addWidget(panel1);
  auto* panel2 = new QFrame(centro);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFrameShape(QFrame::HLine);
  panel2->setFrameShadow(QFrame::Sunken);
  panel2->setFixedHeight(3);
  layout->addWidget(panel2);
  frDeclaracao_ = new TFrDeclaracao(centro);
  frDeclaracao_->OnChange = [this] { FrDeclaracaoChange(); };
  auto* informacoes = new TFrInformacoesVesk(frDeclaracao_);
  informacoes->Reabre = [this] { ReabrirDeclaracao(); };
  informacoes->MostraComprovante = [this](bool visivel) { MostraComprovante(visivel); };
  frDeclaracao_->DefineFrame(TFrDeclaracao::TsInformacoes, informacoes);
  // The three instances are told apart by these names.
  frDeclaracao_->DefineFrame(TFrDeclaracao::TsBeneficiariosVesk,
                             new TFrBeneficiarios(frDeclaracao_, "FrBeneficiariosVesk"));
  frDeclaracao_->DefineFrame(TFrDeclaracao::TsFundos, new TFrBeneficiarios(frDeclaracao_, "FrBeneficiariosAnexo"));
  frDeclaracao_->DefineFrame(TFrDeclaracao::TsAdvogado, new TFrBeneficiarios(frDeclaracao_, "FrBeneficiariosAdv"));
  frDeclaracao_->DefineFrame(TFrDeclaracao::TsResumo, new TFrResumo);
  frDeclaracao_->DefineFrame(TFrDeclaracao::TsComprovante, new TFrComprovante);
  layout->addWidget(frDeclaracao_, 1);
  layout->addStretch(0);
  centro->setAutoFillBackground(false);
  setCentralWidget(centro);
}

void TVesk2010::ligaComandos() {
  using C = Comando;
  DefineExecucao(C::MiNova, [this] { MiNovaClick(); });
  DefineExecucao(C::MiAbrir, [this] { MiAbrirClick(); });
  DefineExecucao(C::MiFecharDeclaracao, [this] { MiFecharDeclaracaoClick(); });
  DefineExecucao(C::MiExcluir, [this] { MiExcluirClick(); });
  DefineExecucao(C::MiImprimir, [this] {
    pmImpressao_->popup(mapToGlobal(QPoint(157, 55)));
  });
  DefineExecucao(C::MiConfigurarImpressora, [this] { MiConfigurarImpressoraClick(); });
  DefineExecucao(C::MiSair, [this] { close(); });
  DefineExecucao(C::MiSincronizar, [this] { MiSincronizarClick(); });
  DefineExecucao(C::MiApresentacao, [this] { MiApresentacaoExecute(); });
  DefineExecucao(C::MiCalculadora, [this] {
    if (PodeAbrirForm(u("FoCalcula"))) ExecutaCalculadora(this);
  });
  DefineExecucao(C::actHabilitarAnalisador, [this] { actHabilitarAnalisadorExecute(); });
  DefineExecucao(C::MiCopiaAuto, [this] { MiCopiaAutoClick(); });
  DefineExecucao(C::MiConteudo, [] { platform::showHelp(10000); });
  DefineExecucao(C::MiManual, [] { platform::showHelp(12050); });
  DefineExecucao(C::MiAjudaCampo, [this] { MiAjudaCampoClick(); });
  DefineExecucao(C::UsodoTeclado1, [] { platform::showHelp(15000); });
  DefineExecucao(C::LeiautedoArquivo1, [] { platform::showHelp(18000); });
  DefineExecucao(C::Ouehdenovo1, [this] { Ouehdenovo1Click(); });
  DefineExecucao(C::MiSobre, [this] { MiSobreClick(); });
  DefineExecucao(C::MiResumo, [this] { MiResumoClick(); });
  DefineExecucao(C::MiVerificarPendencias, [this] { MiVerificarPendenciasClick(); });
  DefineExecucao(C::MiPesquisar, [this] { MiPesquisarClick(); });
  ligaImpressao();
  // Opening a declaration and entering its summary recompute a total that
  // is not up to date; an up-to-date one needs nothing.
  CalculaResumo = [this](TVesk& vesk) {
    return vesk.ObtemResumoTotal().OK == 1 ? 1 : ExecutaCalculaResumo(vesk, this);
  };
  const std::pair<C, int> sites[] = {{C::ActExtrato, 0},  {C::ActAjudaWQH, 1}, {C::ActManualFonte, 2},
                                     {C::ActKWBAnt, 3},   {C::ActSuporte, 4},  {C::ActPondavix, 5},
                                     {C::ActPergResp, 6}, {C::ActCertificacao, 7}};
  for (const auto& site : sites) DefineExecucao(site.first, [this, i = site.second] { abreSite(kPaginasSite[i]); });
}

void TVesk2010::DefineExecucao(Comando comando, std::function<void()> execucao) {
  execucoes_[comando] = std::move(execucao);
  aplicaHabilitacao();
}

QAction* TVesk2010::Acao(Comando comando) const {
  auto it = acoes_.find(comando);
  return it == acoes_.end() ? nullptr : it->second;
}

void TVesk2010::permite(Comando comando, bool permitido) {
  permitidos_[comando] = permitido;
}

void TVesk2010::aplicaHabilitacao() {
  for (auto& [c, a] : acoes_) {
    auto p = permitidos_.find(c);
    const bool permitido = p == permitidos_.end() || p->second;
    a->setEnabled(permitido && execucoes_.count(c) != 0);
  }
}

void TVesk2010::guardado(const std::function<void()>& trabalho) {
  if (Ocupado) return;
  Ocupado = 1;
  try {
    trabalho();
  } catch (...) {
    Ocupado = 0;
    throw;
  }
  Ocupado = 0;
}

bool TVesk2010::ExecutaComando(Comando comando) {
  QAction* a = Acao(comando);
  auto it = execucoes_.find(comando);
  if (!a || !a->isEnabled() || it == execucoes_.end()) return false;
  const DefinicaoComando& d = DefinicaoDe(comando);
  // A copy: the handler may replace the command's execution.
  const std::function<void()> trabalho = it->second;
  if (!d.guardado) {
    trabalho();
    return true;
  }
  if (d.processaMensagens) QApplication::processEvents();
  guardado(trabalho);
  return true;
}

// --- the form-opening rule and the command state ---------------------------------------------

namespace {

// Asks a modeless window whether it may close now (its close query).
bool consultaFechamento(QWidget* janela) {
  if (!janela) return true;
  bool pode = true;
  if (janela->metaObject()->indexOfMethod("PodeFechar()") >= 0)
    QMetaObject::invokeMethod(janela, "PodeFechar", Qt::DirectConnection, Q_RETURN_ARG(bool, pode));
  return pode;
}

} // namespace

bool TVesk2010::PodeAbrirForm(const QString& nome) {
  const bool livres = nome == u("FoIndexa") || nome == u("FormAssistCopSeg") || nome == u("FoAssistTransmissao") ||
                      nome == u("FoCalcula");
  if (TColecao::BancoControleInutilizavel()) {
    if (livres) {
      FecharColecoes();
      return true;
    }
    // A command refused because the data folder's gate keeps it shut says
    // so every time it is chosen.
    if (const std::string bloqueio = TPastaDados::Bloqueio(); !bloqueio.empty())
      TErro::MostraMensagem(bloqueio, TipoDialogo::Erro);
    return false;
  }
  if (declaracaoAberta_ && !TColecao::BancoDeclaracaoInutilizavel()) {
    bool resposta = livres || nome == u("FoPendencias") ? true : frDeclaracao_->PodeSair();
    if (resposta && !nome.isEmpty()) {
      if (JanelasPrincipais::FoPendencias && nome != u("FoPendencias") && nome != u("FoAssistRelatorios"))
        resposta = consultaFechamento(JanelasPrincipais::FoPendencias);
      if (JanelasPrincipais::FoPesquisar && nome != u("FoPesquisar"))
        resposta = consultaFechamento(JanelasPrincipais::FoPesquisar) && resposta;
      if (nome == u("FoIndexa")) {
        FecharDeclaracao();
        FecharColecoes();
      }
    }
    return resposta;
  }
  if (nome == u("FoIndexa")) FecharColecoes();
  return true;
}

void TVesk2010::HabilitaMenus(bool flag) {
  using C = Comando;
  for (C c : {C::MiPesquisar, C::MiResumo, C::MiSincronizar, C::MiGravarCopia, C::MiCopiaAuto, C::MiApresentacao,
              C::MiCalculadora})
    permite(c, flag);
}

void TVesk2010::atualizaMenus() {
  using C = Comando;
  if (TColecao::BancoControleInutilizavel()) {
    for (C c : {C::MiAbrir, C::MiExcluir, C::ActAltera, C::MiGravarWqh, C::MiImprimir, C::MiImportar,
                C::MiFecharDeclaracao, C::MiResumo, C::MiVerificarPendencias, C::MiPesquisar, C::MiSincronizar,
                C::MiNova, C::MiCopiaAuto, C::MiGravarCopia, C::MiReparaBancodeDados})
      permite(c, false);
    permite(C::MiApresentacao, true);
    aplicaHabilitacao();
    // No declaration can be open: the title without one.
    AtualizaTituloPrincipal("");
    return;
  }
  HabilitaMenus(true);
  const bool vazio = ObtemColecaoVesk().Vazia();
  for (C c : {C::MiReparaBancodeDados, C::MiAbrir, C::MiExcluir, C::ActAltera, C::MiGravarWqh, C::MiImprimir,
              C::MiGravarCopia})
    permite(c, !vazio);
  permite(C::MiImportar, true);
  permite(C::MiNova, true);
  for (C c : {C::MiFecharDeclaracao, C::MiResumo, C::MiVerificarPendencias, C::MiPesquisar})
    permite(c, declaracaoAberta_);
  aplicaRegrasPaginas();
  aplicaHabilitacao();
}

void TVesk2010::aplicaRegrasPaginas() {
  using C = Comando;
  TVesk& v = ObtemDeclaracao();
  if (declaracaoAberta_) {
    AtualizaTituloPrincipal(v.ObtemContribuinte().Nome.ObtemTexto());
    lbAnoRet_->setText(u("Ano-calendário: ") + platform::cp1252ToQString(v.ObtemAnoCalendario()));
    const bool comprovante = !(v.ObtemAnoCalendario() < v.ObtemAnoOrdinario());
    if (comprovante != frDeclaracao_->ComprovanteLigado()) frDeclaracao_->HabilitaComprovante(comprovante);
    if ((v.AdministradorFundos != 0) != frDeclaracao_->FundosLigado())
      frDeclaracao_->HabilitaFundos(v.AdministradorFundos != 0);
    if ((v.DepositarioJudicial != 0) != frDeclaracao_->JudicialLigado())
      frDeclaracao_->HabilitaJudicial(v.DepositarioJudicial != 0);
  } else {
    AtualizaTituloPrincipal("");
    lbAnoRet_->clear();
  }
  const TNatureza* natureza = v.ObtemNatureza();
  const bool semComprovante = natureza && natureza->Codigo() == 7 && v.ObtemAnoCalendario() < "2008";
  const bool ligado = !semComprovante && frDeclaracao_->ComprovanteLigado();
  MostraComprovante(ligado);
  permite(C::MiSincronizar, ligado && permitidos_[C::MiSincronizar]);
  permite(C::actImpCompRendTodos, ligado);
  permite(C::actImpCompRendUmBenef, ligado);
}

void TVesk2010::MostraComprovante(bool visivel) {
  frDeclaracao_->PgDeclaracao()->setTabVisible(TFrDeclaracao::TsComprovante, visivel);
  for (QAction* e : entradasComprovante_) e->setVisible(visivel);
  acoes_[Comando::MiSincronizar]->setVisible(visivel);
  if (separadorSincronizar_) separadorSincronizar_->setVisible(visivel);
}

// --- command handlers --------------------------------------------------------------------------

void TVesk2010::MiNovaClick() {
  if (!PodeAbrirForm(u("FoNovaDeclaracao"))) return;
  if (!FecharDeclaracao()) return;
  // A fresh declaration: nothing typed into an earlier refused one stays.
  vesk_.reset();
  // A catalogue refused as it opens (its refusal was just told) takes no
  // new declaration: no dialog whose OK could do nothing. Chosen again, the
  // command says why (PodeAbrirForm).
  TColecaoVesk& catalogo = ObtemColecaoVesk();
  if (TColecao::BancoControleInutilizavel()) return;
  if (ExecutaNovaDeclaracao(ObtemDeclaracao(), catalogo, this)) {
    ObtemColecaoVesk().Reabre();
    AbrirDeclaracao();
  }
}

void TVesk2010::MiAbrirClick() {
  if (!PodeAbrirForm(u("FoAbreDeclaracao"))) return;
  barra_->setEnabled(false);
  struct Religa {
    QToolBar* b;
    ~Religa() { b->setEnabled(true); }
  } religa{barra_};
  FecharDeclaracao();
  if (ExecutaAbreDeclaracao(ObtemDeclaracao(), ObtemColecaoVesk(), u("Abrir declaração"), this)) AbrirDeclaracao();
}

void TVesk2010::MiFecharDeclaracaoClick() {
  if (PodeAbrirForm(u("FoFechar"))) FecharDeclaracao();
}

void TVesk2010::MiExcluirClick() {
  if (!PodeAbrirForm(u("FoExcluiDeclaracao"))) return;
  if (FecharDeclaracao()) ExecutaExcluiDeclaracao(ObtemColecaoVesk(), this);
  ObtemColecaoVesk().Reabre();
  atualizaMenus();
}

void TVesk2010::MiConfigurarImpressoraClick() {
  if (!platform::printingAvailable() || ImpressoraPadrao().empty()) {
    TErro::MostraMensagem(TErro::ObtemMensagem(183), TipoDialogo::Informacao);
    return;
  }
  QPrinter impressora;
  if (platform::printingToPdf()) impressora.setOutputFormat(QPrinter::PdfFormat);
  QPageSetupDialog dialogo(&impressora, this);
  // The toolkit's dialog starts on its paper's size; the keyboard starts on
  // its first control in reading order, as in every other window.
  QTimer::singleShot(0, &dialogo, [&dialogo] {
    // Rows by their middles (two controls side by side are one row), then
    // left to right.
    const auto antes = [&dialogo](const QWidget* a, const QWidget* b) {
      const QRect ra(a->mapTo(&dialogo, QPoint(0, 0)), a->size()), rb(b->mapTo(&dialogo, QPoint(0, 0)), b->size());
      if (std::abs(ra.center().y() - rb.center().y()) * 2 < std::min(ra.height(), rb.height()))
        return ra.x() < rb.x();
      return ra.center().y() < rb.center().y();
    };
    QWidget* primeiro = nullptr;
    for (QWidget* w : dialogo.findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
      if (!primeiro || antes(w, primeiro)) primeiro = w;
    }
    if (primeiro) primeiro->setFocus(Qt::TabFocusReason);
  });
  dialogo.exec();
}

void TVesk2010::MiSincronizarClick() {
  const bool marcado = acoes_[Comando::MiSincronizar]->isChecked();
  TArquivoIni::GravaValor("Geral", "SincronizarComprovante", marcado ? "1" : "0");
  frDeclaracao_->DefineSincronizacao(marcado);
}

void TVesk2010::MiApresentacaoExecute() {
  TArquivoIni::GravaValor("Apresentacao", "exibe", acoes_[Comando::MiApresentacao]->isChecked() ? "1" : "0");
}

void TVesk2010::actHabilitarAnalisadorExecute() {
  const bool marcado = acoes_[Comando::actHabilitarAnalisador]->isChecked();
  acaoMenuAnalisador_->setVisible(marcado);
  acoes_[Comando::actAnalisarGravar]->setVisible(marcado);
  TArquivoIni::GravaValor("Analisador", "exibe", marcado ? "1" : "0");
}

void TVesk2010::MiCopiaAutoClick() {
  TArquivoIni::GravaValor("Copia de Seguranca", "automatica", acoes_[Comando::MiCopiaAuto]->isChecked() ? "1" : "0");
}

void TVesk2010::MiAjudaCampoClick() {
  if (!isActiveWindow()) return;
  platform::showHelp(ObtemContextoAjuda(QApplication::focusWidget() ? QApplication::focusWidget() : this));
}

void TVesk2010::Ouehdenovo1Click() {
  if (PodeAbrirForm(u("FoNovidade"))) ExecutaNovidade(this);
}

void TVesk2010::MiResumoClick() {
  if (!PodeAbrirForm(u("FoCalculaResumo"))) return;
  if (ExecutaCalculaResumo(ObtemDeclaracao(), this) != 1) return;
  frDeclaracao_->AtivaPagina(TFrDeclaracao::TsResumo);
  frDeclaracao_->PgDeclaracao()->setProperty("ContextoAjuda", 50200);
  frDeclaracao_->Frame(TFrDeclaracao::TsResumo)->FocaInicial();
}

void TVesk2010::MiVerificarPendenciasClick() {
  // What is being edited is posted first, so that the check reads it.
  if (!PodeAbrirForm(QString()) || !PodeAbrirForm(u("FoPendencias"))) return;
  ExibePendencias(
      ObtemDeclaracao(), [this](const std::string& a, const std::string& i, int c) { PosicionaCampo(a, i, c); }, this);
}

void TVesk2010::MiPesquisarClick() {
  if (!PodeAbrirForm(u("FoPesquisar"))) return;
  AbrePesquisa(
      ObtemDeclaracao(), [this](const std::string& a, const std::string& i, int c) { PosicionaCampo(a, i, c); }, this);
}

void TVesk2010::MiSobreClick() { ExibeSobre(u("Versão 1.0"), this); }

void TVesk2010::abreSite(const char* caminho) { AbreDocumento(std::string(SiteOZT) + caminho); }

void TVesk2010::ActAlteraExecute() {
  if (!PodeAbrirForm(u("FoAssistAlteracao"))) return;
  FecharDeclaracao();
  if (AssistenteAlteracao) AssistenteAlteracao(ObtemColecaoVesk(), ObtemDeclaracao());
  ConcluiAlteracaoMatriz();
}

void TVesk2010::lePreferencias() {
  using C = Comando;
  acoes_[C::MiSincronizar]->setChecked(leBooleano("Geral", "SincronizarComprovante", true));
  const bool analisador = leBooleano("Analisador", "exibe", false);
  acoes_[C::actHabilitarAnalisador]->setChecked(analisador);
  acoes_[C::actAnalisarGravar]->setVisible(analisador);
  acaoMenuAnalisador_->setVisible(analisador);
  acoes_[C::MiCopiaAuto]->setChecked(TArquivoIni::LeValor("Copia de Seguranca", "automatica", "1") == "1");
  acoes_[C::MiApresentacao]->setChecked(TArquivoIni::LeValor("Apresentacao", "exibe", "1") == "1");
}

// --- close ----------------------------------------------------------------------------------------

bool TVesk2010::FormCloseQuery() {
  bool podeFechar = false;
  if (Ocupado) return false;
  Ocupado = 1;
  try {
    // What is being typed is posted first, as closing the declaration does:
    // a value the field refuses keeps the program open with the field's own
    // message, and no question follows it.
    if (PostaEdicao() &&
        TErro::MostraMensagem(TErro::ObtemMensagem(42), TipoDialogo::Confirmacao, 0, Botao::Sim | Botao::Nao) ==
            Resposta::Sim)
      podeFechar = FecharDeclaracao();
  } catch (...) {
    Ocupado = 0;
    throw;
  }
  Ocupado = 0;
  return podeFechar;
}

void TVesk2010::FormClose() {
  if (TColecao::BancoDeclaracaoInutilizavel()) return;
  platform::BusyCursor ampulheta;
  if (ObtemColecaoVesk().Vazia()) {
    FecharColecoes();
    return;
  }
  FecharColecoes();
  if (acoes_[Comando::MiCopiaAuto]->isChecked() && !TColecao::BancoControleInutilizavel() && CopiaAutomatica) {
    setEnabled(false);
    CopiaAutomatica();
  }
}

void TVesk2010::closeEvent(QCloseEvent* evento) {
  if (!FormCloseQuery()) {
    evento->ignore();
    return;
  }
  FormClose();
  evento->accept();
}

bool TVesk2010::PostaEdicao() {
  if (!declaracaoAberta_ || TColecao::BancoDeclaracaoInutilizavel()) return true;
  return frDeclaracao_->ControleAtivoAceita();
}

void TVesk2010::EncerraSessao() {
  if (!declaracaoAberta_) return;
  // This runs outside every handler (the event loop has returned, or the
  // display went), and the pages let events run while they save: a close
  // that a save asks for (a file that lost its place) waits until this one
  // has closed the declaration, never running under a page's own code.
  const platform::AsHandler comoTratador;
  // No one can answer a box any more: each counts as unanswered.
  struct SemDialogos : platform::Dialogs {
    platform::Dialogs* anterior = &platform::dialogs();
    SemDialogos() { platform::setDialogs(this); }
    ~SemDialogos() override { platform::setDialogs(anterior); }
    int message(const platform::MessageRequest&) override { return platform::Result::None; }
    std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
  } semDialogos;
  // What is being typed is posted, and the pages keep what they hold, before
  // the close is asked: the pending-issues window refuses it while its check
  // runs, and the program ends all the same.
  if (!TColecao::BancoDeclaracaoInutilizavel()) frDeclaracao_->PodeSair();
  FecharDeclaracao();
}

void TVesk2010::changeEvent(QEvent* evento) {
  QMainWindow::changeEvent(evento);
  // Leaving the window posts and validates what is being edited. Not for a
  // modal window of the program's own: it opens in the middle of something
  // (a field's refusal, a row's warning, a question, a command that has
  // posted already), and posting again would run the very check whose
  // message is opening a second time. Nor when the display went: the window
  // lets go of it, and the end posts what is pending, with no one to answer
  // a box.
  if (evento->type() == QEvent::ActivationChange && !isActiveWindow() && declaracaoAberta_ && !Ocupado &&
      !QApplication::activeModalWidget() && !platform::displayGone())
    PodeAbrirForm(QString());
}

bool TVesk2010::eventFilter(QObject* objeto, QEvent* evento) {
  // A field's own keys (select all; the end of the line on some desktops)
  // never hide a command's shortcut: from a field or a cell's editor the
  // command runs as from anywhere else in the window.
  if (evento->type() == QEvent::ShortcutOverride && objeto->isWidgetType() &&
      static_cast<QWidget*>(objeto)->window() == this) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const QKeySequence sequencia(QKeyCombination(tecla->modifiers() & ~Qt::KeypadModifier, Qt::Key(tecla->key())));
    for (const auto& [comando, acao] : acoes_)
      if (acao->isEnabled() && !acao->shortcut().isEmpty() && acao->shortcut() == sequencia) {
        evento->ignore();
        return true;
      }
  }
  return QMainWindow::eventFilter(objeto, evento);
}

void TVesk2010::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
    ExecutaComando(Comando::MiAjudaCampo);
    return;
  }
  // Alt+F4 asks to close, as the window manager would.
  if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::AltModifier) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(evento);
}

void TVesk2010::paintEvent(QPaintEvent* evento) {
  QMainWindow::paintEvent(evento);
  if (declaracaoAberta_) return;
  QPainter p(this);
  QImage logo = logo_;
  // White becomes the window's colour.
  for (int y = 0; y < logo.height(); ++y) {
    auto* linha = reinterpret_cast<QRgb*>(logo.scanLine(y));
    for (int x = 0; x < logo.width(); ++x)
      if ((linha[x] & 0xFFFFFF) == 0xFFFFFF) linha[x] = kCorFundo.rgb();
  }
  const QRect area = centralWidget() ? centralWidget()->geometry() : rect();
  p.drawImage(area.left() + (area.width() - 414) / 2, area.top() + (area.height() - 124) / 2, logo);
}

// --- exceptions and the second start -------------------------------------------------------------------

void TVesk2010::ApplicationEvents1Exception(std::exception_ptr excecao) {
  QString texto;
  bool descarta = false;
  try {
    std::rethrow_exception(excecao);
  } catch (const TErro& e) {
    texto = platform::cp1252ToQString(e.Mensagem());
  } catch (const platform::fb::Error& e) {
    texto = platform::cp1252ToQString(e.text());
    const TColecao::BancoDaFalha origem = TColecao::BancoDe(e);
    auto* principal = qobject_cast<TVesk2010*>(JanelasPrincipais::Principal.data());
    if (origem == TColecao::BancoDaFalha::Controle) {
      // The catalogue's own database failed: it is marked unusable, as its
      // collections mark it, and its commands go; the declaration open
      // keeps its work.
      TColecao::DefineBancoControleInutilizavel(true);
      // A read that failed is told as one, not as changes left unsaved.
      const char* inicio = e.duringRead() ? "Não foi possível ler os dados do banco Vesk. Mensagem retornada: "
                                          : "Não foi possível salvar as alterações no banco Vesk. Mensagem retornada: ";
      texto = platform::cp1252ToQString(MensagemRetornada(platform::utf8ToCp1252(inicio), e)) + u(".");
      if (principal) principal->atualizaMenus();
    }
    // A failure of the engine on the declaration's database that no
    // collection caught: the declaration's work stopped half-way on its
    // shared transaction, and no later write may build on it. The clerk is
    // told so as the collections tell it, and the declaration is closed
    // with what the step left rolled back.
    if (TColecao::Database* banco = TColecao::ObtemBancoDeclaracao();
        origem == TColecao::BancoDaFalha::Declaracao && banco && banco->connected()) {
      TColecao::DefineBancoDeclaracaoInutilizavel(true);
      descarta = principal && principal->declaracaoAberta_;
      if (descarta)
        texto = platform::cp1252ToQString(MensagemRetornada(
                    platform::utf8ToCp1252("Não foi possível salvar as alterações. Mensagem retornada: "), e)) +
                u(".\nA declaração será fechada.");
    }
  } catch (const std::exception& e) {
    texto = QString::fromLocal8Bit(e.what());
  } catch (...) {
    texto = u("Erro não previsto.");
  }
  platform::showMessage(texto, platform::DialogType::Error, platform::Button::Ok);
  if (descarta)
    if (auto* principal = qobject_cast<TVesk2010*>(JanelasPrincipais::Principal.data())) principal->AgendaDescarte();
}

void TVesk2010::AgendaDescarte() {
  // Once: the saves of one step ask for it each (a file that lost its
  // place), and a close that cannot be done is told once.
  if (descarteAgendado_) return;
  descarteAgendado_ = true;
  // From the event loop, once whatever was running when the failure came
  // (a field's handler, a command, a dialog, the pending-issues check, a
  // handler that pumps events) has returned and let go of the declaration.
  platform::runOutsideHandlers(this, [this] {
    // A close made since was the one asked for.
    if (!std::exchange(descarteAgendado_, false)) return;
    if (!declaracaoAberta_ || (!TColecao::BancoDeclaracaoInutilizavel() && !TColecao::ArquivoDeclaracaoPerdido()))
      return;
    // What was begun outside every handler may still use it: the opening
    // sequence, a dialog, the pending-issues check.
    TFoPendencias* pendencias = FoPendencias();
    if (Ocupado || QApplication::activeModalWidget() || (pendencias && pendencias->Frame()->Executando())) {
      QTimer::singleShot(100, this, [this] { AgendaDescarte(); });
      return;
    }
    FecharDeclaracao();
  });
}

void TVesk2010::TrazParaFrente() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void TVesk2010::EscutaSegundaInstancia() {
  vigia_ = std::make_unique<platform::ForegroundWatcher>("Vesk 2010", [this] { TrazParaFrente(); });
}

} // namespace vesk
