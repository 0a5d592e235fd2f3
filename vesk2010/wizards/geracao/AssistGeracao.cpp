/*
 * Builds and runs a modal wizard that checks one open declaration, writes its delivery file and
 * can then send it. ExecutaAssistGeracao creates the form, whose constructor makes the pages,
 * fills the boxes and sets up the states. From then on three members keyed by the state number
 * work together: MostraPagina sets the buttons, ExecutaEstado does the work, and the decisions
 * from CriaEstados read the outcome and choose the next state. The check leaves ChavesVerificacao
 * for the writing, and the writing leaves Resultado and NomeArquivo for the later states and the
 * caller.
 */
#include "vesk2010/wizards/geracao/AssistGeracao.h"

#include "platform/windows/Dialogs.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/wizards/FResultTrans.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/geracao/MedidorGauge.h"
#include "vesk2010/wizards/geracao/UnidadesGravacao.h"
#include "vesknet10/Vesknet10.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace vesk {

namespace {

// Literals here are UTF-8, while the model's strings are Windows-1252. u turns a literal into
// widget text, q does the same for a model string, and cp brings a literal to Windows-1252 so that
// it can be joined to model strings. Mixing them up garbles the accented letters.
QString u(const char* t) { return QString::fromUtf8(t); }
QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// The general topic covers the form, its buttons and the state box; page 8 takes the second topic,
// about the transmission, instead.
constexpr int kAjuda = 11060;
constexpr int kAjudaTransmissao = 11040;

QLabel* texto(const char* t, QWidget* pai, bool negrito = false) { return TextoAssistente(u(t), pai, negrito); }

// The wizard's picture: a declaration going down onto a disk. Drawn here, so
// no picture file can be missing.
QPixmap Faixa() {
  // The sheet spans y 112 to 170 and the disk starts at 196, so the arrow from 174 to 190 fits in
  // the gap between them. The loop draws five text lines, at y 124, 132, 140, 148 and 156.
  return FaixaAssistente(u("Gravação"), [](QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawRect(30, 112, 46, 58);
    for (int y = 124; y < 162; y += 8) p.drawLine(36, y, 70, y);
    p.setBrush(QColor(0x30, 0x50, 0x90));
    p.drawRect(26, 196, 56, 56);
    p.setBrush(QColor(0xD0, 0xD0, 0xD8));
    p.drawRect(38, 196, 32, 18);
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(54, 174, 54, 190);
    p.drawLine(46, 182, 54, 190);
    p.drawLine(62, 182, 54, 190);
  });
}

QWidget* pagina(const char* nome, const QPixmap& faixa, QVBoxLayout*& conteudo) {
  return PaginaAssistente(nome, faixa, conteudo);
}

// A page without the picture (the check and the sending fill it).
QWidget* paginaLivre(const char* nome, QVBoxLayout*& conteudo) {
  // Created without a parent; CriaPaginas hands it to AdicionaPainel with the others. The layout
  // comes back through conteudo for the caller to fill.
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(nome));
  conteudo = new QVBoxLayout(p);
  conteudo->setContentsMargins(4, 4, 4, 4);
  return p;
}

QRadioButton* radio(const char* t, const char* nome, QWidget* pai) {
  auto* r = new QRadioButton(u(t), pai);
  r->setObjectName(QString::fromLatin1(nome));
  return r;
}

// Ends with "pasta: " because the decision of state 4 appends the folder on the following line
// when a receipt is already there.
const char* const kLegendaErro =
    "Para gravar novamente utilize outra unidade ou apague a declaração existente e o recibo de entrega localizados "
    "na pasta: ";

// True while a wizard is open. ExecutaAssistGeracao sets it and its local guard clears it; the
// existe inside the decision of state 7 is a separate local variable.
bool existe = false;

} // namespace

// The order matters: the pages create the boxes that CarregaEstados and CarregaUnidades fill, the
// saved drive can be selected only in a filled box, and the states must exist before the current
// one is run.
TFoAssistGeracao::TFoAssistGeracao(QWidget* dono, TVesk& vesk, TColecaoVesk& colecao)
    : TFormAssist(dono), vesk_(vesk), colecao_(colecao), arquivoVesk_(std::make_unique<TArquivoVesk>()) {
  setObjectName(QStringLiteral("FoAssistGeracao"));
  setWindowTitle(u("Gravação da declaração"));
  DefineContextoAjuda(this, kAjuda);
  DefineContextoAjudaBotoes(kAjuda);
  CriaPaginas();
  CarregaEstados();
  CarregaUnidades();

  // 'x' stands for no saved drive and also replaces an empty setting. The saved folder is cut to
  // 100 characters.
  std::string unidade = TArquivoIni::LeValor("AssistG", "unidade", "x");
  Diretorio = TArquivoIni::LeValor("AssistG", "diretorio", "x").substr(0, 100);
  Unidade = unidade.empty() ? 'x' : unidade[0];
  // Without a saved drive, or with A, the drive comes from the box text that SalvaDisco stored.
  // Its first letter is looked up in upper case, so a text beginning "d:" selects the entry for D.
  // The one-letter default "c" fails the size test and leaves the selection alone, as does a drive
  // that is no longer listed.
  if (Unidade == 'x' || Unidade == 'A') {
    const std::string disco = TArquivoIni::LeValor("Geracao", "Disco", "c");
    if (disco.size() > 1) {
      const int i = dcbDisco_->findData(QChar(QChar::fromLatin1(disco[0]).toUpper()));
      if (i >= 0) dcbDisco_->setCurrentIndex(i);
    }
  }
  CriaEstados();
  resize(640, 420);
  ExecutaEstadoAtual();
}

// Defined here because the header only forward-declares TArquivoVesk, and the unique_ptr needs the
// complete type to delete it.
TFoAssistGeracao::~TFoAssistGeracao() = default;

// Creates the ten pages and connects their controls. The local c is set anew by each call of
// pagina, so the widgets added after such a call land on that page; the two pages without a
// picture use layouts of their own.
void TFoAssistGeracao::CriaPaginas() {
  const QPixmap faixa = Faixa();
  QVBoxLayout* c = nullptr;

  auto* panel1 = pagina("Panel1", faixa, c);
  c->addWidget(texto("Será efetuada a gravação da declaração para entrega à OZT.", panel1, true));
  c->addWidget(texto("Certifique-se que haja espaço suficiente para a gravação na unidade desejada.", panel1));
  c->addWidget(texto("Para gravar em disquete(s) o(s) mesmo(s) deverá(ão) estar vazio(s).", panel1));
  c->addSpacing(12);
  auto* linhaUf = new QHBoxLayout;
  auto* lbUf = texto("Local de transmissão:", panel1);
  lbUf->setWordWrap(false);
  dblcUf_ = CriaCaixaEstados(panel1);
  lbUf->setBuddy(dblcUf_);
  DefineContextoAjuda(dblcUf_, kAjuda);
  linhaUf->addWidget(lbUf);
  linhaUf->addWidget(dblcUf_);
  linhaUf->addStretch(1);
  c->addLayout(linhaUf);
  c->addStretch(1);
  // editTextChanged reports typing as well as picking from the list, so the buttons follow both.
  connect(dblcUf_, &QComboBox::editTextChanged, this, [this] { DBLCUFChange(); });

  QVBoxLayout* l2 = nullptr;
  auto* panel2 = paginaLivre("Panel2", l2);
  verifica_ = new TFrVeskVerifica(panel2);
  l2->addWidget(verifica_);

  auto* panel3 = pagina("Panel3", faixa, c);
  c->addWidget(texto("A gravação poderá ser efetuada em disquete, disco rígido, unidade de rede ou unidade removível.",
                     panel3));
  c->addWidget(texto("Indique a unidade  desejada para gravar a declaração.", panel3));
  dcbDisco_ = new QComboBox(panel3);
  dcbDisco_->setObjectName(QStringLiteral("DCBDisco"));
  dcbDisco_->setMinimumWidth(160);
  c->addWidget(dcbDisco_, 0, Qt::AlignLeft);
  gbGravarTxt_ = new QGroupBox(u("Deseja gravar declaração também em formato texto?"), panel3);
  gbGravarTxt_->setObjectName(QStringLiteral("GbGravarTxt"));
  auto* lg = new QVBoxLayout(gbGravarTxt_);
  auto* radios = new QHBoxLayout;
  rbGravaTxtSim_ = radio("Sim", "RbGravaTxtSim", gbGravarTxt_);
  rbGravaTxtNao_ = radio("Não", "RbGravaTxtNao", gbGravarTxt_);
  rbGravaTxtNao_->setChecked(true);
  radios->addWidget(rbGravaTxtSim_);
  radios->addWidget(rbGravaTxtNao_);
  radios->addStretch(1);
  lg->addLayout(radios);
  lg->addWidget(texto("A gravação em formato texto é opcional, utilizada para eventuais correções, e será gravada no "
                      "mesmo local da declaração.",
                      gbGravarTxt_));
  c->addWidget(gbGravarTxt_);
  c->addStretch(1);
  // Both handlers end in MostraGauge3, which uses gauge3_ and its label, and these are created
  // further down with page 4. Nothing may change the drive box or tick "Sim" before then; the box
  // is therefore filled after CriaPaginas has returned.
  connect(dcbDisco_, &QComboBox::currentIndexChanged, this, [this] { DCBDiscoChange(); });
  connect(rbGravaTxtSim_, &QRadioButton::toggled, this, [this] { MostraGauge3(); });

  auto* panel4 = pagina("Panel4", faixa, c);
  // Adds a caption and its gauge to page 4. Only the third caption is handed back, since
  // MostraGauge3 hides it together with its gauge.
  auto gauge = [&](const char* titulo, const char* nome, QLabel** rotulo) {
    auto* l = texto(titulo, panel4);
    c->addWidget(l);
    auto* g = new TGauge(panel4);
    g->setObjectName(QString::fromLatin1(nome));
    g->setFixedHeight(20);
    c->addWidget(g);
    if (rotulo) *rotulo = l;
    return g;
  };
  gauge1_ = gauge("Preparando para gravação...", "Gauge1", nullptr);
  gauge2_ = gauge("Gravando a declaração...", "Gauge2", nullptr);
  gauge3_ = gauge("Gravando a declaração em formato texto...", "Gauge3", &lbGauge3_);
  c->addStretch(1);

  auto* panel5 = pagina("Panel5", faixa, c);
  memo2_ = new QPlainTextEdit(panel5);
  memo2_->setObjectName(QStringLiteral("Memo2"));
  memo2_->setReadOnly(true);
  memo2_->setFrameShape(QFrame::NoFrame);
  // Text on the page, not a box to type in.
  QPalette fundo = memo2_->palette();
  fundo.setColor(QPalette::Base, fundo.color(QPalette::Window));
  memo2_->setPalette(fundo);
  // The first line of the summary; CompletaResumo appends the details below it.
  memo2_->setPlainText(u("Você gravou sua declaração com sucesso."));
  c->addWidget(memo2_, 1);
  cbRecibo_ = new QCheckBox(u("Imprimir Recibo"), panel5);
  cbRecibo_->setObjectName(QStringLiteral("CBRecibo"));
  c->addWidget(cbRecibo_);

  auto* panel6 = pagina("Panel6", faixa, c);
  lbPrimeiraParteErro_ = texto("A declaração não foi gravada. Na unidade indicada existe recibo de entrega para a "
                               "mesma, indicando que já foi transmitida à OZT.",
                               panel6, true);
  lbPrimeiraParteErro_->setObjectName(QStringLiteral("LbPrimeiraParteErro"));
  lErro_ = texto(kLegendaErro, panel6);
  lErro_->setObjectName(QStringLiteral("LErro"));
  lErro_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c->addWidget(lbPrimeiraParteErro_);
  c->addWidget(lErro_);
  c->addStretch(1);

  QVBoxLayout* l7 = nullptr;
  auto* panel7 = paginaLivre("Panel7", l7);
  resultTrans_ = new TFrResultTrans(panel7);
  l7->addWidget(resultTrans_);

  panel8_ = pagina("Panel8", faixa, c);
  // Without mouse tracking Qt reports moves only while a button is held. Both the page and the
  // link need it, as eventFilter colours the link on a move over one and restores it on a move
  // over the other.
  panel8_->setMouseTracking(true);
  c->addWidget(texto("A  transmissão  da  declaração gravada deverá ser realizada através  do  Pondavix.    Caso   "
                     "este  aplicativo   não  esteja instalado, faça a cópia do programa da página da Secretaria da "
                     "Tolvane do Brasil no endereço:",
                     panel8_));
  lbSite_ = new QLabel(QString::fromLatin1(SiteOZT), panel8_);
  lbSite_->setObjectName(QStringLiteral("LbSite"));
  QFont fonteSite = lbSite_->font();
  fonteSite.setUnderline(true);
  lbSite_->setFont(fonteSite);
  lbSite_->setCursor(Qt::PointingHandCursor);
  lbSite_->setMouseTracking(true);
  lbSite_->setStyleSheet(QStringLiteral("color: #000080;"));
  lbSite_->installEventFilter(this);
  panel8_->installEventFilter(this);
  c->addWidget(lbSite_);
  c->addSpacing(8);
  c->addWidget(texto("Deseja transmitir a declaração agora?", panel8_, true));
  auto* sn = new QHBoxLayout;
  rbSim_ = radio("Sim", "RBSim", panel8_);
  rbNao_ = radio("Não", "RBNao", panel8_);
  // "Não" is the default, so sending takes a deliberate choice. The certificate box below starts
  // disabled and follows the "Sim" button.
  rbNao_->setChecked(true);
  sn->addWidget(rbSim_);
  sn->addWidget(rbNao_);
  sn->addStretch(1);
  c->addLayout(sn);
  checkCertDigi_ = new QCheckBox(u("Transmitir Utilizando Certificação Digital."), panel8_);
  checkCertDigi_->setObjectName(QStringLiteral("CheckCertDigi"));
  checkCertDigi_->setEnabled(false);
  c->addWidget(checkCertDigi_);
  c->addStretch(1);
  DefineContextoAjuda(panel8_, kAjudaTransmissao);
  connect(rbSim_, &QRadioButton::toggled, this, [this](bool sim) { checkCertDigi_->setEnabled(sim); });

  auto* panel9 = pagina("Panel9", faixa, c);
  c->addWidget(texto("Informe abaixo o número do recibo da última declaração entregue. ", panel9, true));
  c->addWidget(texto("A informação errada do número do recibo inviabilizará a entrega da declaração.", panel9));
  c->addWidget(texto("Se a entrega for com certificação digital, não é necessário preencher o número do recibo.",
                     panel9));
  auto* linhaRec = new QHBoxLayout;
  auto* lbRec = texto("Número do recibo:", panel9);
  lbRec->setWordWrap(false);
  meNumRec_ = new QLineEdit(panel9);
  meNumRec_->setObjectName(QStringLiteral("MENumRec"));
  // The mask takes twelve digits, the length PodeSair asks for. The separators stay in the field's
  // text even when nothing was typed, so read the number through NumeroRecibo.
  meNumRec_->setInputMask(QStringLiteral("99.99.99.99.99-99;_"));
  meNumRec_->setFixedWidth(160);
  lbRec->setBuddy(meNumRec_);
  linhaRec->addWidget(lbRec);
  linhaRec->addWidget(meNumRec_);
  linhaRec->addStretch(1);
  c->addLayout(linhaRec);
  c->addStretch(1);

  auto* panel10 = pagina("Panel10", faixa, c);
  c->addWidget(texto("IMPORTANTE", panel10, true));
  c->addWidget(texto("O programa Vesk 2010 permite que se transmita a declaração utilizando um certificado digital. "
                     "Com o uso da certificação a declaração passa a ser assinada digitalmente. Se não desejar "
                     "transmitir as declarações utilizando a certificação digital, retorne à tela anterior e "
                     "desmarque a opção \"Transmitir utilizando certificação digital\".",
                     panel10));
  c->addWidget(texto("Para saber o que é e como obter um certificado digital, consulte a página da Secretaria da "
                     "Tolvane do Brasil e as autoridades certificadoras.",
                     panel10));
  c->addStretch(1);

  // The order of this list gives the page numbers: state n shows page n, so a panel moved here
  // would appear for the wrong state.
  for (QWidget* p : {panel1, panel2, panel3, panel4, panel5, panel6, panel7, panel8_, panel9, panel10})
    AdicionaPainel(p);
}

void TFoAssistGeracao::CarregaEstados() { estados_ = CarregaEstadosUF(*dblcUf_); }

void TFoAssistGeracao::CarregaUnidades() { vesk::CarregaUnidades(*dcbDisco_); }

char TFoAssistGeracao::LetraDisco() const { return LetraUnidade(*dcbDisco_); }

// Takes the selected drive over into Unidade and Disquete and saves it at once, without waiting
// for the wizard to finish. Only a diskette drive sets Diretorio, to its root: A gives "A:\". With
// no drive selected, the earlier values stay.
void TFoAssistGeracao::DCBDiscoChange() {
  const char letra = LetraDisco();
  if (!letra) return;
  Unidade = letra;
  const auto tipo = platform::DriveTable::instance().typeOf(letra);
  Disquete = EhUnidadeDisquete(letra);
  if (Disquete) Diretorio = std::string(1, letra) + ":\\";
  TArquivoIni::GravaValor("AssistG", "unidade", std::string(1, Unidade));
  TArquivoIni::GravaValor("AssistG", "diretorio", Diretorio);
  // The text copy is refused only on a diskette drive that the system does not report as fixed.
  // "Não" is then ticked as well as the group disabled, because GravaDeclaracao looks at the
  // button's tick and not at whether it is enabled.
  const bool texto = !Disquete || tipo == platform::DriveType::Fixed;
  gbGravarTxt_->setEnabled(texto);
  rbGravaTxtSim_->setEnabled(texto);
  rbGravaTxtNao_->setEnabled(texto);
  if (!texto) rbGravaTxtNao_->setChecked(true);
  MostraGauge3();
}

void TFoAssistGeracao::MostraGauge3() {
  const bool sim = rbGravaTxtSim_->isChecked();
  gauge3_->setVisible(sim);
  lbGauge3_->setVisible(sim);
}

// Checks just the length: two characters after trimming, such as "SP". It does not look the text
// up in the list of states.
bool TFoAssistGeracao::EstadoValido() const {
  return dblcUf_->currentText().trimmed().size() == 2;
}

void TFoAssistGeracao::DBLCUFChange() {
  const bool valido = AjustaEstadoUF(*dblcUf_);
  // The buttons are shared by the pages, so a change of the box's text may touch them only while
  // page 1 is the current one.
  if (PaginaAtual == 1) {
    BtnAvancar()->setEnabled(valido);
    BtnOK()->setEnabled(valido);
  }
}

// Keeps the digits and drops the mask's separators: "12.34.56.78.90-12" becomes "123456789012",
// and an untouched field gives an empty string. The cut at 17 has no effect under the twelve-digit
// mask.
std::string TFoAssistGeracao::NumeroRecibo() const {
  std::string r;
  for (QChar ch : meNumRec_->text())
    if (ch.isDigit()) r += static_cast<char>(ch.toLatin1());
  return r.substr(0, 17);
}

// Each decision names the next state through DefineProximo. Those of states 2 and 4 read what
// VerificaPendencias and GravaDeclaracao left behind, so that work has to come before the
// decision.
void TFoAssistGeracao::CriaEstados() {
  using Decisao = TEstadoAssist::TDecisao;
  auto estado = [this](int n, Decisao d) { AdicionaEstado(std::make_unique<TEstadoAssist>(this, n, n, std::move(d))); };

  estado(1, [this](TEstadoAssist& e, int botao) {
    // The years are compared as text, which orders four-digit years correctly. A declaration of
    // type "R" for 2010 goes to the receipt page, while one for 2001 goes straight to the check.
    const bool retificadora = vesk_.ObtemTipoDeclaracao() == "R" && vesk_.ObtemAnoCalendario() >= "2002";
    e.DefineProximo(retificadora ? 9 : 2);
    return !retificadora && botao == BotaoAssist::Concluir;
  });
  estado(2, [this](TEstadoAssist& e, int) {
    // The order of the tests tells the outcomes apart: errors found, nothing pending, a check that
    // did not take place and, as what remains, a cancelled one. Falha fills page 6 before the
    // state moves there.
    if (verifica_->QtdErros() > 0) {
      Falha(cp("Declaração apresentou erros e não pode ser gravada."), false);
      e.DefineProximo(6);
    } else if (verifica_->SemPendencias()) {
      e.DefineProximo(3);
    } else if (!verifica_->Realizada()) {
      Falha(cp("A declaração não foi verificada.\n") + verifica_->FalhaVerificacao() +
                cp("\nA declaração não foi gravada."),
            false);
      e.DefineProximo(6);
    } else {
      Falha(cp("Verificação de pendências cancelada. Declaração não pode ser gravada."), false);
      e.DefineProximo(6);
    }
    return false;
  });
  estado(3, TEstadoAssist::Vai(4, true));
  estado(4, [this](TEstadoAssist& e, int botao) {
    // Resultado starts as SemGravacao, so a writing that returned early does not pass for success:
    // it falls to the last branch, which shows falhaGravacao_ or, if that is empty, the message
    // for the code.
    if (Resultado == 0) {
      e.DefineProximo(8);
    } else if (Resultado == ReciboExistente) {
      // The folder's blanks are no-break ones: the path stays on one line.
      std::string caminho = ExtraiAteUltimo(NomeArquivo, '\\');
      // The message normally shows the folder alone; when "Concluir" was pressed the file name is
      // put back after it.
      if (botao == BotaoAssist::Concluir) caminho += ExtraiAposUltimo(NomeArquivo, '\\');
      std::replace(caminho.begin(), caminho.end(), ' ', '\xA0');
      std::string t = cp(kLegendaErro) + "\n" + caminho;
      if (botao == BotaoAssist::Concluir) t += "\n";
      t += cp("\nSe desejar salve, antes, esses arquivos em local seguro.");
      Falha(t, true);
      e.DefineProximo(6);
    } else {
      Falha(falhaGravacao_.empty() ? TErro::FormataMensagem(Resultado, {}) : falhaGravacao_, false);
      e.DefineProximo(6);
    }
    return false;
  });
  // Both final states lead to 0, which is not a state.
  estado(5, TEstadoAssist::Vai(0));
  estado(6, TEstadoAssist::Vai(0));
  estado(7, [this](TEstadoAssist& e, int) {
    // The receipt carries the delivery file's name with the last three characters replaced, so a
    // name ending in ".abc" is looked for as ".rec". The error_code keeps a failed look-up from
    // throwing; it counts as no receipt. The box is shown and ticked only if the file is found.
    const std::string recibo = NomeArquivo.substr(0, NomeArquivo.size() >= 3 ? NomeArquivo.size() - 3 : 0) + "rec";
    std::error_code erro;
    const bool existe = !NomeArquivo.empty() && std::filesystem::exists(CaminhoLocal(recibo), erro);
    cbRecibo_->setVisible(existe);
    cbRecibo_->setChecked(existe);
    e.DefineProximo(5);
    return false;
  });
  estado(8, [this](TEstadoAssist& e, int) {
    if (rbSim_->isChecked()) {
      TransmiteComCertificado = checkCertDigi_->isChecked();
      e.DefineProximo(TransmiteComCertificado ? 10 : 7);
    } else {
      // Without sending there is no new receipt to print. The tick must be cleared, not just
      // hidden, because ExecutaAssistGeracao returns it to the caller; the certificate choice is
      // reset too.
      cbRecibo_->setVisible(false);
      cbRecibo_->setChecked(false);
      checkCertDigi_->setChecked(false);
      TransmiteComCertificado = false;
      e.DefineProximo(5);
    }
    return false;
  });
  estado(9, [](TEstadoAssist& e, int botao) {
    e.DefineProximo(2);
    return botao == BotaoAssist::Concluir;
  });
  estado(10, [this](TEstadoAssist& e, int) {
    e.DefineProximo(rbSim_->isChecked() ? 7 : 5);
    return false;
  });
}

// Puts the reason on page 6. primeiraParte shows the headline about an existing receipt and is
// true just for ReciboExistente; for other failures that headline would be wrong. The text must be
// Windows-1252.
void TFoAssistGeracao::Falha(const std::string& t, bool primeiraParte) {
  lbPrimeiraParteErro_->setVisible(primeiraParte);
  // A path in it stays whole on one line (never "D:" on one and the rest
  // on the next), and copies as itself.
  lErro_->setText(platform::drivesKeptWithPaths(q(t)));
}

// Returning false refuses to leave the page. Pages not listed here can be left freely.
bool TFoAssistGeracao::PodeSair(int indice) {
  switch (indice) {
    case 1:
      return EstadoValido();
    case 3:
      if (EhUnidadeCd(LetraDisco())) {
        TErro::MostraMensagem(TextoRecusaCd(), TipoDialogo::Erro);
        return false;
      }
      return LetraDisco() != 0;
    case 9: {
      const std::string numero = NumeroRecibo();
      // An empty number is accepted, since page 9 says it is not needed when sending with a
      // certificate. A partly filled one is not: "12.34" yields four digits, gets the error
      // message and has its field cleared.
      if (numero.empty()) return true;
      if (numero.size() == 12 && SomenteDigitos(numero) && TNumeroRecibo::Valida(numero) == 0) return true;
      TErro::MostraMensagem(cp("Número de recibo inválido."), TipoDialogo::Erro);
      meNumRec_->clear();
      meNumRec_->setFocus();
      return false;
    }
    default:
      return true;
  }
}

// Shows page n and sets the four buttons for it: back, forward, finish and cancel, in the order of
// liga's parameters.
void TFoAssistGeracao::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  auto liga = [this](bool voltar, bool avancar, bool concluir, bool cancelar) {
    BtnRetornar()->setEnabled(voltar);
    BtnAvancar()->setEnabled(avancar);
    BtnOK()->setEnabled(concluir);
    CancelBtn()->setEnabled(cancelar);
  };
  switch (n) {
    case 1:
      liga(false, EstadoValido(), EstadoValido(), true);
      dblcUf_->setFocus();  // the one thing to fill in here
      // Returns instead of breaking, as FocaBotoes at the end would take the focus away from the
      // state box.
      return;
    case 2:
    case 9:
      liga(true, true, true, true);
      break;
    case 3: {
      liga(true, true, true, true);
      // Proposes a drive on entering the page. C is kept if it was the last one used; otherwise
      // the drive of the data folder is proposed, or C if that folder has none. With Unidade 'D'
      // and the data on E, the box goes to E.
      const TPastaDados::TDisco dados = Unidade == 'C' ? TPastaDados::TDisco() : TPastaDados::Disco();
      const char letra = dados && dados.unidade ? dados.unidade : 'C';
      const int i = dcbDisco_->findData(QChar::fromLatin1(letra));
      if (i >= 0) {
        // Qt sends no change signal when the index stays the same, so the handler is called
        // directly; otherwise Unidade and Disquete might not match the box.
        if (dcbDisco_->currentIndex() == i) DCBDiscoChange();
        else dcbDisco_->setCurrentIndex(i);
      }
      break;
    }
    case 4:
      // Only cancelling is possible during the writing.
      liga(false, false, false, true);
      gauge1_->SetProgress(gauge1_->MinValue());
      break;
    case 5:
      PaginaFinal();
      CompletaResumo();
      break;
    case 6:
      PaginaFinal();
      break;
    case 7:
    case 8:
      liga(false, true, true, true);
      // The status is recorded as soon as the file is written and page 8 appears, whether or not
      // the user goes on to send it. Page 7 shares this case, hence the test on n.
      if (n == 8 && Resultado == 0) colecao_.AtualizaStatus(vesk_, 1);
      break;
    case 10:
      liga(true, true, true, true);
      break;
    default:
      break;
  }
  FocaBotoes();
}

// The work of the states: the check, the writing, the sending, the focus on
// the receipt number.
bool TFoAssistGeracao::ExecutaEstado(int n) {
  switch (n) {
    case 2: VerificaPendencias(); break;
    case 4: GravaDeclaracao(); break;
    case 7: Transmite(); break;
    case 9:
      if (meNumRec_->isVisible()) meNumRec_->setFocus();
      break;
    default: break;
  }
  return true;
}

// Checks this one declaration, keyed by the calendar year followed by the taxpayer's number
// without its check digits. The keys stay in ChavesVerificacao, and GravaDeclaracao refuses to run
// without them. The cancel button is left enabled so that CancelBtnClick can interrupt the check.
void TFoAssistGeracao::VerificaPendencias() {
  BtnOK()->setEnabled(false);
  BtnAvancar()->setEnabled(false);
  BtnRetornar()->setEnabled(false);
  std::string ni = vesk_.ObtemContribuinte().ObtemNiSemDV();
  ChavesVerificacao = {vesk_.ObtemAnoCalendario() + ni};
  verifica_->PermiteLocalizar = false;
  verifica_->ListaChaves = ChavesVerificacao;
  verifica_->SetaModoJanela(false);
  verifica_->Executa(QtdItens);
  BtnOK()->setEnabled(true);
  BtnAvancar()->setEnabled(true);
  BtnRetornar()->setEnabled(true);
  FocaBotoes();
}

// Writes the delivery file with the choices made on the earlier pages. The keys are used up by
// each attempt, so a second writing needs a new check first.
void TFoAssistGeracao::GravaDeclaracao() {
  if (ChavesVerificacao.empty()) return;
  // The text is written in the data folder and handed to the compression
  // library by its drive-letter path: without a drive nothing can be packed.
  falhaGravacao_.clear();
  const TPastaDados::TDisco dados = TPastaDados::Disco();
  if (!dados || !dados.unidade) {
    // Two cases lead here: a data folder without a drive letter, which gets a text naming it, and
    // a folder that is not available, which brings its own reason. Resultado is left untouched, so
    // the message reaches page 6 through falhaGravacao_.
    falhaGravacao_ = (dados ? TextoSemUnidade(TPastaDados::Exibido()) : dados.motivo) +
                     cp("\nA declaração não foi gravada.");
    ChavesVerificacao.clear();
    return;
  }
  TMedidorGauge m1(gauge1_), m2(gauge2_), m3(gauge3_);
  TArquivoVesk::ParametrosGeracao p;
  p.Chaves = ChavesVerificacao;
  p.Unidade = Unidade;
  p.Pasta = Diretorio;
  p.Estado = platform::qstringToCp1252(dblcUf_->currentText().trimmed());
  p.ReciboAnterior = NumeroRecibo();
  p.Removivel = Disquete;
  // QtdItens was handed to the check, and the writer now receives it as the count to expect.
  p.QuantidadeEsperada = QtdItens;
  p.CopiaTexto = rbGravaTxtSim_->isChecked();
  p.Scp = verifica_->ScpUltima;
  Resultado = arquivoVesk_->GeraDeclaracao(NomeArquivo, Cancelado, vesk_, colecao_, &m1, &m2, &m3, p);
  if (Resultado != 0) falhaGravacao_ = arquivoVesk_->FalhaGravacao();
  ChavesVerificacao.clear();
  // Lets waiting events, such as the repainting of the gauges, be handled before the wizard moves
  // on.
  platform::pumpEvents();
}

// Sends just the file written in this run: the list is replaced, not extended, so nothing from an
// earlier sending stays in it.
void TFoAssistGeracao::Transmite() {
  BtnAvancar()->setEnabled(false);
  BtnOK()->setEnabled(false);
  resultTrans_->ObtemLista() = {NomeArquivo};
  resultTrans_->Transmite();
  BtnAvancar()->setEnabled(true);
  BtnOK()->setEnabled(true);
}

// Adds the declaration's details to the summary. A CNPJ taxpayer is shown by the establishment's
// number, others by their own. ni stays unformatted because it also names a folder in the path
// below, while formatado is for reading.
void TFoAssistGeracao::CompletaResumo() {
  const std::string& ano = vesk_.ObtemAnoCalendario();
  std::string ni = vesk_.ObtemContribuinte().TipoNi() == TiposNi::Cnpj ? vesk_.ObtemEstabelecimento().ObtemNi()
                                                                         : vesk_.ObtemContribuinte().ObtemNi();
  std::string formatado = ni;
  TNi::FormataPorTamanho(formatado);
  std::vector<std::string> linhas = {"      Vesk 2010   ano-calend\xE1rio: " + ano, "      " + formatado,
                                     "      " + vesk_.ObtemContribuinte().Nome.ObtemTexto(), "    "};
  if (Disquete) {
    // The literal is split because a hex escape takes in as many hex digits as follow: without the
    // break, the "e" of "es" would become part of \xF5. These bytes are Windows-1252, which is why
    // q converts the lines at the end.
    linhas.push_back(" No disquete gravado, cole uma etiqueta com as informa\xE7\xF5" "es");
    linhas.push_back(" acima.");
  } else {
    linhas.push_back("A declara\xE7\xE3o foi gravada em: ");
    // The path is put together here and not taken from NomeArquivo, so a change to the folder
    // layout must be made here too.
    linhas.push_back("      " + std::string(1, Unidade) + ":\\Declaracoes Gravadas OZT\\Vesk2010\\" + ni + "\\" + ano);
  }
  for (const std::string& l : linhas) memo2_->appendPlainText(q(l));
}

// Works in two steps: while the check is unfinished, a click only asks it to stop and the window
// stays open, which lets state 2 report the cancellation. Once it has finished, compression is
// cancelled and the form's own cancelling follows.
void TFoAssistGeracao::CancelBtnClick() {
  verifica_->SetaInterrompida(true);
  if (!verifica_->Concluida()) return;  // a running check only stops
  CancelarCompressao();
  TFormAssist::CancelBtnClick();
}

// Shared ownership lets the folder outlive the wizard, which is destroyed when
// ExecutaAssistGeracao returns.
std::shared_ptr<TPastaGravacao> TFoAssistGeracao::PastaTrabalho() const { return arquivoVesk_->PastaTrabalho(); }

void TFoAssistGeracao::SalvaDisco() { TArquivoIni::GravaValor("Geracao", "Disco", platform::qstringToCp1252(dcbDisco_->currentText())); }

// The window is centred over its owner on the first showing only, so showing it again leaves it
// where the user put it.
void TFoAssistGeracao::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  if (PaginaAtual == 1) dblcUf_->setFocus();
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
}

// Watches the link and its page: the link brightens under the pointer and darkens again on a move
// over the page. The events are passed on to the base class, not swallowed.
bool TFoAssistGeracao::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseMove) {
    if (objeto == lbSite_) lbSite_->setStyleSheet(QStringLiteral("color: #0000FF;"));
    else if (objeto == panel8_) lbSite_->setStyleSheet(QStringLiteral("color: #000080;"));
  } else if (evento->type() == QEvent::MouseButtonRelease && objeto == lbSite_) {
    NavegadorDisponivel(true);
  }
  return TFormAssist::eventFilter(objeto, evento);
}

bool ExecutaAssistGeracao(QWidget* dono, std::string& nomeArquivo, TVesk& vesk, TColecaoVesk& colecao,
                          std::shared_ptr<TPastaGravacao>* trabalho) {
  if (existe) return false;
  existe = true;
  // Clears the flag on each way out, exceptions included. It is declared before the wizard and so
  // destroyed after it: a new one can open only when the old one is gone.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoAssistGeracao assistente(dono, vesk, colecao);
  const int modal = ExecutaModal(assistente);
  // The tick, the file name and the work folder are read while the wizard still exists. The drive
  // is saved even after a cancelled run, and nomeArquivo is overwritten whatever the outcome, so
  // the caller has to go by the return value before printing.
  const bool recibo = modal != QDialog::Rejected && assistente.CBRecibo()->isChecked();
  assistente.SalvaDisco();
  nomeArquivo = assistente.NomeArquivo;
  if (trabalho) *trabalho = assistente.PastaTrabalho();
  return assistente.Resultado == 0 && recibo && !assistente.Cancelado;
}

} // namespace vesk
