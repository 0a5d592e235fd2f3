/*
 * Runs the wizard that sends saved declarations. From the opening page the user goes to the file
 * list, by way of a page on digital certificates if that box is ticked, and then to the page that
 * transmits and shows the results. pesquisa_ searches with the list held by resultTrans_, so
 * selecting and sending work on shared data, and changes of selection switch the forward buttons.
 * After the modal run Finaliza offers the receipts and empties both parts, which must happen while
 * the wizard still exists.
 */
#include "vesk2010/wizards/AssistTransmissao.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/FResultTrans.h"
#include "vesk2010/wizards/PaginaAssist.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

constexpr int kAjuda = 16000;

QLabel* texto(const char* t, QWidget* pai, bool negrito = false) { return TextoAssistente(u(t), pai, negrito); }

// Makes a label that looks like a link. A plain label does nothing when clicked, so the caller
// must also install the wizard's event filter on it. Mouse tracking is on because move events
// otherwise come only with a button held down.
QLabel* site(QWidget* pai) {
  auto* l = new QLabel(QString::fromLatin1(SiteOZT), pai);
  l->setObjectName(QStringLiteral("LbSite"));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  f.setUnderline(true);
  l->setFont(f);
  l->setCursor(Qt::PointingHandCursor);
  l->setMouseTracking(true);
  l->setStyleSheet(QStringLiteral("color: #000080;"));
  return l;
}

// The wizard's picture: a declaration leaving for the authority.
QPixmap Faixa() {
  return FaixaAssistente(u("Transmissão"), [](QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawRect(24, 120, 46, 60);
    // Five text lines, at heights 132, 140, 148, 156 and 164, all inside the sheet that spans 120
    // to 180.
    for (int y = 132; y < 172; y += 8) p.drawLine(30, y, 64, y);
    // Drawn last so that the arrow lies over the sheet: its shaft starts on the paper at (60, 150)
    // and leaves it for the tip at (88, 122).
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(60, 150, 88, 122);
    p.drawLine(88, 122, 74, 122);
    p.drawLine(88, 122, 88, 136);
  });
}

// The layout comes back through conteudo, so the constructor's c always means the page made last.
QWidget* pagina(const char* nome, QVBoxLayout*& conteudo) { return PaginaAssistente(nome, Faixa(), conteudo); }

bool existe = false;

} // namespace

TFoAssistTransmissao::TFoAssistTransmissao(QWidget* dono) : TFormAssist(dono) {
  setObjectName(QStringLiteral("FoAssistTransmissao"));
  setWindowTitle(u("Transmissão de declaração"));
  DefineContextoAjuda(this, kAjuda);
  DefineContextoAjudaBotoes(kAjuda);

  QVBoxLayout* c = nullptr;
  panel1_ = pagina("Panel1", c);
  // The panel needs tracking as well as the link, since the event filter also watches for moves
  // over the page around it.
  panel1_->setMouseTracking(true);
  c->addWidget(texto("Usar o assistente é fácil. Basta clicar no botão \"avançar\" e selecionar as declarações a "
                     "serem enviadas.",
                     panel1_));
  c->addWidget(texto("Se a declaração a ser transmitida estiver em disquete, insira o mesmo na unidade antes de "
                     "avançar.",
                     panel1_));
  c->addWidget(texto("A  transmissão  da  declaração gravada deverá ser realizada através   do   Pondavix.    Caso  "
                     "este  aplicativo  não  esteja instalado, faça a cópia do programa na página da Secretaria da "
                     "Tolvane do Brasil no endereço:",
                     panel1_));
  lbSite_ = site(panel1_);
  c->addWidget(lbSite_);
  c->addStretch(1);
  checkCertDigi_ = new QCheckBox(u("Transmitir utilizando certificação digital."), panel1_);
  checkCertDigi_->setObjectName(QStringLiteral("CheckCertDigi"));
  DefineContextoAjuda(checkCertDigi_, kAjuda);
  c->addWidget(checkCertDigi_);
  lbSite_->installEventFilter(this);
  panel1_->installEventFilter(this);

  auto* panel2 = new QWidget;
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* l2 = new QVBoxLayout(panel2);
  l2->setContentsMargins(4, 4, 4, 4);
  pesquisa_ = new TFrPesquisaDeclaracoes(panel2);
  pesquisa_->SetaModo(TPesquisaDeclaracoes::SemRecibo);
  pesquisa_->SetaMostraRecibo(false);  // files without a receipt
  DefineContextoAjuda(pesquisa_, kAjuda);
  l2->addWidget(pesquisa_);

  auto* panel3 = new QWidget;
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* l3 = new QVBoxLayout(panel3);
  l3->setContentsMargins(4, 4, 4, 4);
  resultTrans_ = new TFrResultTrans(panel3);
  l3->addWidget(resultTrans_);

  auto* panel4 = pagina("Panel4", c);
  c->addWidget(texto("IMPORTANTE", panel4, true));
  c->addWidget(texto("O  programa  Vesk  2010  permite  que  se transmita a declaração utilizando um certificado "
                     "digital.  Com  o  uso  da  certificação a declaração passa a ser assinada digitalmente. Se não  "
                     "desejar  transmitir  as  declarações  utilizando  a  certificação  digital,  retorne  à   tela "
                     "anterior e desmarque a opção \"Transmitir utilizando certificação digital\".",
                     panel4));
  c->addWidget(texto("Para saber o que é e como obter um certificado digital, consulte a página da Secretaria da "
                     "Tolvane do Brasil:",
                     panel4));
  // Reuses the link's look but replaces its text and object name. Both matter to eventFilter: no
  // member points to this label, so it is known by its name, and its text is what gets opened.
  auto* siteCertificado = site(panel4);
  siteCertificado->setText(QString::fromLatin1(SiteOZT) + QStringLiteral("/certificacao-digital"));
  siteCertificado->setObjectName(QStringLiteral("LbSiteCertificado"));
  siteCertificado->installEventFilter(this);
  c->addWidget(siteCertificado);
  c->addStretch(1);

  // Panels are numbered by their place in this list, and the states below rely on those numbers.
  // The certificate page is number 4 although it comes before page 2 in the user's path.
  for (QWidget* p : {panel1_, panel2, panel3, panel4}) AdicionaPainel(p);
  using Decisao = TEstadoAssist::TDecisao;
  // The choice of certificate is stored whichever button was pressed. Avançar goes to 4 with the
  // box ticked and to 2 without it; other buttons go straight to 2 and return true, so they pass
  // over the certificate page even when the box is ticked.
  const Decisao primeira = [this](TEstadoAssist& e, int botao) {
    TransmiteComCertificado = checkCertDigi_->isChecked();
    if (botao == BotaoAssist::Avancar) {
      e.DefineProximo(TransmiteComCertificado ? 4 : 2);
      return false;
    }
    e.DefineProximo(2);
    return true;
  };
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, 1, primeira));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 2, 2, TEstadoAssist::Vai(3)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 3, 3, TEstadoAssist::Vai(0)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 4, 4, TEstadoAssist::Vai(2)));
  // Set before the first state runs, so that each later change in the list reaches the buttons.
  pesquisa_->OnChangeSelection = [this] { MudouSelecao(); };
  // As wide as the list of files asks, within the screen; it can be
  // maximised.
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(LarguraNaTela(*this, 720), 470);
  ExecutaEstadoAtual();
}

// Sets the buttons for the page shown. Page 1 and the results page have their own rules, while 2
// and 4 share the default with all four buttons on.
void TFoAssistTransmissao::MostraPagina(int n) {
  TrocaPainel(n);
  switch (n) {
    case 1:
      PaginaInicial();
      BtnAvancar()->setEnabled(true);
      BtnOK()->setEnabled(true);
      CancelBtn()->setEnabled(true);
      setWindowTitle(u("Transmissão de declaração"));
      break;
    case 3:
      BtnOK()->setEnabled(true);
      // Results count as the final page only if something was selected to send. With nothing
      // selected the user can go back or finish, but not advance or cancel.
      if (pesquisa_->QtdSelecionadas() > 0) {
        PaginaFinal();
      } else {
        BtnRetornar()->setEnabled(true);
        BtnAvancar()->setEnabled(false);
        CancelBtn()->setEnabled(false);
      }
      break;
    default:
      PaginaInicial();
      for (QPushButton* b : {BtnRetornar(), BtnAvancar(), BtnOK(), CancelBtn()}) b->setEnabled(true);
      break;
  }
  FocaBotoes();
}

// State 2 fills the list of files and state 3 sends the chosen ones; the other states have no work
// of their own.
bool TFoAssistTransmissao::ExecutaEstado(int n) {
  if (n == 2) {
    // Going back is blocked while the search fills the list, and allowed again at the end of this
    // branch.
    BtnRetornar()->setEnabled(false);
    pesquisa_->Pesquisa(resultTrans_->ObtemLista());
    pesquisa_->SetaMostraRecibo(false);
    if (pesquisa_->QtdSelecionadas() == 0) {
      // Nothing is selected right after a search: a pass-through stops here.
      BtnAvancar()->setEnabled(false);
      BtnOK()->setEnabled(false);
      Prosseguir = false;
    }
    // The keyboard goes to the table only when it is on screen and has a row to stand on.
    if (pesquisa_->DbgGeradas()->isVisible() && pesquisa_->DbgGeradas()->rowCount() > 0)
      pesquisa_->DbgGeradas()->setFocus();
    BtnRetornar()->setEnabled(true);
  } else if (n == 3) {
    // Must come before Transmite, which takes no arguments: the selection has to be gathered
    // before the sending starts.
    pesquisa_->ObtemSelecionadas();
    resultTrans_->Transmite();
  }
  return true;
}

// Keeps the two forward buttons and Prosseguir in step with the selection. This also lifts the
// stop that ExecutaEstado sets after a search, as soon as one file is chosen.
void TFoAssistTransmissao::MudouSelecao() {
  const bool alguma = pesquisa_->QtdSelecionadas() > 0;
  BtnAvancar()->setEnabled(alguma);
  BtnOK()->setEnabled(alguma);
  Prosseguir = alguma;
}

// Called once the modal run has ended. The question appears only if at least one declaration was
// sent and a print callback was given; an empty callback skips it. The selection and the results
// are cleared whatever the answer.
void TFoAssistTransmissao::Finaliza(const std::function<void()>& imprimeRecibos) {
  if (resultTrans_->AlgumaTransmitida() && imprimeRecibos &&
      TErro::MostraMensagem(platform::utf8ToCp1252("Uma ou mais declarações foram transmitidas com sucesso, deseja "
                                                   "imprimir recibo(s) de entrega?"),
                            TipoDialogo::Confirmacao, 0, Botao::Sim | Botao::Nao) == Resposta::Sim) {
    // Set before the callback, so that it is already in force when the printing starts.
    TipoImpressao = 2;
    imprimeRecibos();
  }
  pesquisa_->LimpaSelecao();
  resultTrans_->Limpa();
}

void TFoAssistTransmissao::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // Centring is done on the first showing only, so a window the user has moved is not pulled back.
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
}

// Gives the labels their link behaviour. It reacts to moves and button releases and then passes
// each event on to the base class, so the usual handling still takes place.
bool TFoAssistTransmissao::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseMove) {
    if (objeto == lbSite_) lbSite_->setStyleSheet(QStringLiteral("color: #0000FF;"));
    else if (objeto == panel1_) lbSite_->setStyleSheet(QStringLiteral("color: #000080;"));
  } else if (evento->type() == QEvent::MouseButtonRelease) {
    if (objeto == lbSite_) NavegadorDisponivel(true);
    else if (objeto->objectName() == QLatin1String("LbSiteCertificado"))
      AbreDocumento(static_cast<QLabel*>(objeto)->text().toStdString());
  }
  return TFormAssist::eventFilter(objeto, evento);
}

int ExecutaAssistTransmissao(QWidget* dono, const std::function<void()>& imprimeRecibos) {
  if (existe) return -1;
  existe = true;
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  // Declared after fim, so the wizard is destroyed before the flag falls. The flag also stays up
  // during Finaliza, so a second call made while receipts are being printed returns -1.
  TFoAssistTransmissao assistente(dono);
  const int resultado = ExecutaModal(assistente);
  assistente.Finaliza(imprimeRecibos);
  return resultado;
}

} // namespace vesk
