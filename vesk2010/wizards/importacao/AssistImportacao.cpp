/*
 * Runs the wizard that analyses and imports a declaration or a file of income statements.
 * ExecutaAssistImportacao admits one wizard at a time, prepares it, runs it modally and copies its
 * results out. Inside, numbered states tie each page to its work on entry (ExecutaEstado), its
 * check before leaving (PodeSair) and the choice of the next page. NomeArquivo carries the file
 * along: page 2 sets it to the path given, and unpacking replaces it with the extracted text.
 * Prepara has to come after construction and before the modal run.
 */
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/printing/PrintJob.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/reports/erros/FoErrosImportCompr.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "vesk2010/layout/analise/ArqComprovante.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/importacao/PastaImportacao.h"
#include "vesknet10/Vesknet10.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <system_error>

namespace vesk {

namespace {

const char* const kErrosEncontrados =
    "Foram encontrado(s) erro(s) conforme resumo apresentado, verifique o relatório de erro(s) e faça as correções "
    "necessárias.";

// The literals here are UTF-8: u gives Qt text for the widgets, cp gives CP1252 for the TErro
// messages.
QString u(const char* t) { return QString::fromUtf8(t); }
std::string cp(const char* t) { return platform::utf8ToCp1252(t); }

// The wizard that is open, if any: a second call of the entry routine
// answers false at once.
bool existe = false;
// The bar the unpacking moves (page 3's, while the wizard exists).
TGauge* gaugeDescompressao = nullptr;

// Handed to the unpacking library as a plain function, which can't carry the form with it, so it
// finds the bar through the file-level pointer. With the pointer null the call does nothing.
void ProgressoDescompressao(std::int32_t percentual) {
  if (gaugeDescompressao) gaugeDescompressao->SetProgress(percentual);
}

const char* const kFalhaDescompressao =
    "A declaração não pôde ser importada, pois apresentou problemas na descompactação do arquivo gerado.";

// The extension of a file name in upper case, with its dot ("" without one).
QString Extensao(const QString& nome) {
  // The suffix is what follows the last dot: "a.b.dec" gives ".DEC". A name that ends in a dot
  // gives "." rather than an empty text, so the two cases stay apart.
  const QString sufixo = QFileInfo(nome).suffix();
  return sufixo.isEmpty() && !nome.endsWith('.') ? QString() : QStringLiteral(".") + sufixo.toUpper();
}

// A path typed or picked: a drive-letter path goes through the drive table.
std::filesystem::path CaminhoDigitado(const QString& texto) { return platform::toLocalPath(texto.toStdString()); }

} // namespace

// ------------------------------------------------------------------- form

QPixmap TFoAssistImportacao::Figura(int tipo) {
  return FaixaAssistente(u("Importação"), [tipo](QPainter& p) {
    if (tipo == 1) {  // a diskette
      p.setPen(QPen(QColor(0x10, 0x10, 0x30), 1));
      p.setBrush(QColor(0x30, 0x30, 0x40));
      p.drawRoundedRect(25, 120, 60, 60, 3, 3);
      p.setBrush(QColor(0xC0, 0xC0, 0xC8));
      p.drawRect(38, 120, 34, 20);
      p.setBrush(Qt::white);
      p.drawRect(33, 152, 44, 28);
    } else if (tipo == 2) {  // the chequered flag of a run that ended
      p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 3));
      p.drawLine(30, 115, 30, 200);
      for (int l = 0; l < 4; ++l)
        for (int c = 0; c < 5; ++c) {
          p.setPen(Qt::NoPen);
          p.setBrush((l + c) % 2 ? Qt::black : Qt::white);
          p.drawRect(32 + 10 * c, 117 + 10 * l, 10, 10);
        }
    } else {  // an error
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xD0, 0x20, 0x20));
      p.drawEllipse(QPoint(55, 150), 26, 26);
      p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(45, 140, 65, 160);
      p.drawLine(65, 140, 45, 160);
    }
  });
}


TFoAssistImportacao::TFoAssistImportacao(QWidget* dono) : TFormAssist(dono) {
  setObjectName(QStringLiteral("FoAssistImportacao"));
  setWindowTitle(u("Análise/importação de arquivos"));
  DefineContextoAjuda(this, ContextoAjuda);
  DefineContextoAjudaBotoes(ContextoAjuda);
  errosTrabalho_ = std::make_unique<TErros>();
  declaracaoTrabalho_ = std::make_unique<TVesk>();
  // The declaration receives a bare pointer while errosTrabalho_ keeps ownership, so the error
  // list has to exist before this call and for as long as the declaration uses it.
  declaracaoTrabalho_->DefineErros(errosTrabalho_.get());
  // Stays null until Prepara points it at page 3's bar.
  gaugeDescompressao = nullptr;

  MontaPaginas();
  using E = TEstadoAssist;
  // Builds the decision for a page with one possible successor: it sets that page and answers true
  // only when Concluir was the button.
  const auto concluiProssegue = [](int proximo) {
    return [proximo](E& e, int botao) {
      e.DefineProximo(proximo);
      return botao == BotaoAssist::Concluir;
    };
  };
  // The route of a declaration is 1, 2, then 3 for a delivery file that must be unpacked or 4 for
  // a plain text, and later 5, 6 and 7. Income statements go 2, 8, 9, 10, 11. Page 12 shows a
  // failed or cancelled unpacking or a failed import. Pages 7, 11 and 12 name 0 as their
  // successor, which ends the route.
  AdicionaEstado(std::make_unique<E>(this, 1, 1, concluiProssegue(2)));
  AdicionaEstado(std::make_unique<E>(this, 2, 2, [this](E& e, int b) { return Decide2(e, b); }));
  AdicionaEstado(std::make_unique<E>(this, 3, 3, [this](E& e, int b) { return Decide3(e, b); }));
  AdicionaEstado(std::make_unique<E>(this, 4, 4, [this](E& e, int b) { return Decide4(e, b); }));
  AdicionaEstado(std::make_unique<E>(this, 5, 5, E::Vai(6, true)));
  AdicionaEstado(std::make_unique<E>(this, 6, 6, [this](E& e, int b) { return Decide6(e, b); }));
  AdicionaEstado(std::make_unique<E>(this, 7, 7, E::Vai(0)));
  AdicionaEstado(std::make_unique<E>(this, 8, 8, concluiProssegue(9)));
  AdicionaEstado(std::make_unique<E>(this, 9, 9, E::Vai(10, true)));
  AdicionaEstado(std::make_unique<E>(this, 10, 10, E::Vai(11)));
  AdicionaEstado(std::make_unique<E>(this, 11, 11, E::Vai(0)));
  AdicionaEstado(std::make_unique<E>(this, 12, 12, E::Vai(0)));

  // Avançar answers the overlay while it waits.
  disconnect(BtnAvancar(), &QPushButton::clicked, this, nullptr);
  // This has to follow the disconnect, which drops every link from the button's click to this form
  // and would take this one too.
  connect(BtnAvancar(), &QPushButton::clicked, this, [this] { BotaoAvancarOnClick(); });
  timer1_.setInterval(10);
  connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });

  Diretorio = LePastaImportacao();
  try {
    // std::stoi throws on text that is not a number and on one too large for int; both end as
    // filter 0.
    mascara_ = std::stoi(TArquivoIni::LeValor("Importacao", "Mascara", "0"));
  } catch (const std::exception&) {
    mascara_ = 0;
  }
  resize(780, 440);
  // Comes last because the first state needs the panels and states added above.
  ExecutaEstadoAtual();
}

TFoAssistImportacao::~TFoAssistImportacao() {
  // Cleared before the widgets are destroyed, so that a late progress call can't reach a bar that
  // is gone.
  gaugeDescompressao = nullptr;
  // The name box lets go of the name before the declaration goes.
  if (deNome_) deNome_->AssociaDado(nullptr);
}

void TFoAssistImportacao::MontaPaginas() {
  QVBoxLayout* c = nullptr;
  auto* panel1 = PaginaAssistente("Panel1", Figura(1), c);
  c->addWidget(TextoAssistente(u("O programa permite a importação/análise de declaração ou de um arquivo texto  "
                                  "conforme leiaute especificado pela OZT, e também a importação do comprovante de "
                                  "rendimentos."),
                                panel1));
  c->addWidget(TextoAssistente(u("Para ver o leiaute vá em ajuda - leiaute do arquivo."), panel1));
  c->addWidget(TextoAssistente(u("Clique em avançar para informar a localização do arquivo."), panel1));
  c->addStretch(1);

  auto* panel3 = PaginaSemFigura("Panel3", c);
  c->addWidget(TextoAssistente(u("Descomprimindo o arquivo..."), panel3, true));
  gauge3_ = new TGauge(panel3);
  gauge3_->setObjectName(QStringLiteral("Gauge3"));
  gauge3_->setFixedHeight(22);
  c->addWidget(gauge3_);
  c->addStretch(1);

  auto* panel5 = PaginaSemFigura("Panel5", c);
  c->addWidget(TextoAssistente(u("Veja abaixo uma amostra de como os  registros serão importados para sua "
                                  "declaração"),
                                panel5));
  grdImpDecl_ = new TVeskGridImpDecl(panel5);
  grdImpDecl_->setObjectName(QStringLiteral("grdImpDecl"));
  {
    // Room for what each column holds in this font (the titles are bold):
    // the order, the type, a process number, a code, the kind, a number,
    // a name, amounts and flags.
    QFont negrito = grdImpDecl_->font();
    negrito.setBold(true);
    const QFontMetrics texto(grdImpDecl_->font()), titulo(negrito);
    const QString amostras[] = {"00000000", "0", "00000000000000000", "0000", "0", "00000000000000",
                                QString(40, 'M')};
    // Columns 0 to 6 have their own sample text, 7 to 45 are amounts and 46 and 47 are
    // one-character flags. The width is the larger of the sample in the normal font and the title
    // in bold, plus 14 pixels of margin.
    for (int col = 0; col < TVeskGridImpDecl::Colunas; ++col) {
      const QString amostra = col < 7 ? amostras[col] : col < 46 ? QStringLiteral("0000000000000,00") : QStringLiteral("0");
      grdImpDecl_->DefineColWidth(col, std::max(texto.horizontalAdvance(amostra), titulo.horizontalAdvance(
                                                                                      grdImpDecl_->Titulo(col))) +
                                           14);
    }
  }
  c->addWidget(grdImpDecl_, 1);

  panel6_ = PaginaSemFigura("Panel6", c);
  c->addWidget(TextoAssistente(u("Importando..."), panel6_, true));
  gauge1_ = new TGauge(panel6_);
  gauge1_->setObjectName(QStringLiteral("Gauge1"));
  gauge1_->setFixedHeight(22);
  c->addWidget(gauge1_);
  lbImportando_ = TextoAssistente(QString(), panel6_);
  lbImportando_->setObjectName(QStringLiteral("LbImportando"));
  c->addWidget(lbImportando_);
  c->addStretch(1);

  auto* panel12 = PaginaAssistente("Panel12", Figura(3), c);
  lErro_ = TextoAssistente(u(kFalhaDescompressao), panel12);
  lErro_->setObjectName(QStringLiteral("LErro"));
  c->addWidget(lErro_);
  c->addStretch(1);

  QWidget* panel2 = MontaPagina2();
  QWidget* panel4 = MontaPagina4();
  QWidget* panel7 = MontaPagina7();
  QWidget* panel8 = MontaPagina8();
  QWidget* panel9 = MontaPagina9();
  QWidget* panel11 = MontaPagina11();
  // The order of this list is the page numbering: MostraPagina passes its page number straight to
  // TrocaPainel, so a panel added out of place would shift the pages after it.
  for (QWidget* p : {panel1, panel2, panel3, panel4, panel5, panel6_, panel7, panel8, panel9, MontaPagina10(), panel11,
                     panel12})
    AdicionaPainel(p);
  // The overlay takes the place of page 6 while a duplicate is decided.
  AdicionaPainel(MontaPainelDuplicata());
}

QWidget* TFoAssistImportacao::MontaPagina2() {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura("Panel2", c);
  c->addWidget(TextoAssistente(u("Indique o que deseja importar:"), p, true));
  auto* linha = new QHBoxLayout;
  auto* escolhas = new QVBoxLayout;
  rbDeclaracao_ = new QRadioButton(u("&Declaração"), p);
  rbDeclaracao_->setObjectName(QStringLiteral("RBDeclaracao"));
  rbDeclaracao_->setChecked(true);
  rbComprovante_ = new QRadioButton(u("Comprovante de &rendimentos"), p);
  rbComprovante_->setObjectName(QStringLiteral("RBComprovante"));
  escolhas->addWidget(rbDeclaracao_);
  escolhas->addWidget(rbComprovante_);
  linha->addLayout(escolhas);
  lDescrImportacao_ = TextoAssistente(QString(), p);
  lDescrImportacao_->setObjectName(QStringLiteral("LDescrImportacao"));
  lDescrImportacao_->setMinimumHeight(48);
  linha->addWidget(lDescrImportacao_, 1);
  c->addLayout(linha);
  c->addSpacing(8);
  c->addWidget(TextoAssistente(u("Selecione ou digite o caminho e nome do arquivo que deseja importar"), p));
  auto* arquivo = new QHBoxLayout;
  edArquivo_ = new QLineEdit(p);
  edArquivo_->setObjectName(QStringLiteral("EdArquivo"));
  bitBtn1_ = new QPushButton(QStringLiteral("..."), p);
  bitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
  bitBtn1_->setFixedWidth(32);
  arquivo->addWidget(edArquivo_, 1);
  arquivo->addWidget(bitBtn1_);
  c->addLayout(arquivo);
  c->addStretch(1);
  // clicked reports user clicks and not setChecked, so the initial choice above leaves the
  // description label empty.
  connect(rbDeclaracao_, &QRadioButton::clicked, this, [this] { RBDeclaracaoClick(); });
  connect(rbComprovante_, &QRadioButton::clicked, this, [this] { RBComprovanteClick(); });
  // textChanged also fires when the text is set by code, so a file picked in the dialog passes the
  // same check as a typed one.
  connect(edArquivo_, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
  connect(bitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  setTabOrder(rbDeclaracao_, rbComprovante_);
  setTabOrder(rbComprovante_, edArquivo_);
  setTabOrder(edArquivo_, bitBtn1_);
  return p;
}

QWidget* TFoAssistImportacao::MontaPagina7() {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaAssistente("Panel7", Figura(2), c);
  c->addWidget(TextoAssistente(u("Declaração importada contém:"), p, true));
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(12);
  const char* const rotulos[] = {nullptr,
                                 "Beneficiário(s) adicionado(s):",
                                 "Beneficiário(s) substituído(s):",
                                 "Beneficiário(s) consolidado(s):",
                                 "Beneficiário(s) rejeitado(s):",
                                 "Registro(s) rejeitado(s):",
                                 "Fundo(s) ou clube(s):",
                                 "Justiça do trabalho/federal:",
                                 "Aviso(s):"};
  const char* const nomes[] = {"LbTotDecImp", "LbAdicionados", "LbSubstituidos", "LbConsolidados", "LbBenefRejeitados",
                               "LbRegRejeitados", "LbFundos", "LbJudiciais", "LbAvisos"};
  int linha = 0;
  for (int i = 0; i < 9; ++i) {
    auto* valor = TextoAssistente(QStringLiteral("0"), p, true);
    valor->setWordWrap(false);
    valor->setObjectName(QString::fromLatin1(nomes[i]));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // All nine labels are stored, the hidden one too, so the index in lbContadores_ equals the
    // index in nomes. The grid row advances only for labels that are shown: "LbAdicionados" has
    // index 1 but stands in row 0.
    lbContadores_.push_back(valor);
    if (!rotulos[i]) {
      valor->hide();  // the count of declarations is not shown
      continue;
    }
    auto* rotulo = TextoAssistente(u(rotulos[i]), p);
    rotulo->setWordWrap(false);
    g->addWidget(rotulo, linha, 0);
    g->addWidget(valor, linha++, 1);
  }
  g->setColumnStretch(2, 1);
  c->addLayout(g);
  lbErrosEncontrados_ = TextoAssistente(u(kErrosEncontrados), p);
  lbErrosEncontrados_->setObjectName(QStringLiteral("LbErrosEncontrados"));
  lbErrosEncontrados_->hide();
  c->addWidget(lbErrosEncontrados_);
  checkMostrRel_ = new QCheckBox(u("Mostrar relatório de erro(s)/aviso(s)"), p);
  checkMostrRel_->setObjectName(QStringLiteral("CheckMostrRel"));
  checkMostrRel_->setChecked(true);
  checkMostrRel_->hide();
  c->addWidget(checkMostrRel_, 0, Qt::AlignLeft);
  c->addStretch(1);
  return p;
}

// Gives the wizard what its constructor does not have. The catalogue is kept by address, so the
// caller's object must outlive the form. With an empty catalogue the income-statement choice is
// disabled. A false answer means the list of declarations did not open, and the caller then gives
// up without showing the wizard.
bool TFoAssistImportacao::Prepara(TColecaoVesk& catalogo, const std::string& nomeArquivoErro) {
  Catalogo = &catalogo;
  NomeArquivoErroImportacao = nomeArquivoErro;
  gaugeDescompressao = gauge3_;
  rbComprovante_->setEnabled(!catalogo.Vazia());
  return AbreListaDeclaracoes();
}

void TFoAssistImportacao::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // A window can receive show events more than once; only the first centres it, so a position the
  // user chose later is kept.
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
}

// ------------------------------------------------------------- navigation

void TFoAssistImportacao::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  auto botoes = [this](bool voltar, bool avancar, bool concluir, bool cancelar) {
    BtnRetornar()->setEnabled(voltar);
    BtnAvancar()->setEnabled(avancar);
    BtnOK()->setEnabled(concluir);
    CancelBtn()->setEnabled(cancelar);
  };
  switch (n) {
    case 1:
      botoes(false, true, false, true);
      break;
    case 2: {
      // Asked without a warning, since the page is only being shown. Coming back with a name
      // already filled in leaves Avançar and Concluir enabled.
      const bool aceito = ArquivoAceito(false);
      botoes(true, aceito, aceito, true);
      // The page starts on its first control: the choice made.
      if (QRadioButton* escolha = rbComprovante_->isChecked() ? rbComprovante_ : rbDeclaracao_; escolha->isEnabled())
        escolha->setFocus();
      else
        edArquivo_->setFocus();
      return;
    }
    case 6:
    case 10:
      // While an import runs, Cancelar is the one button left enabled.
      botoes(false, false, false, true);
      break;
    case 7:
      PaginaFinal();
      break;
    case 11:
    case 12:
      PaginaFinal();
      // Set after PaginaFinal, so Cancelar ends up enabled on these two pages whatever that call
      // did with it.
      CancelBtn()->setEnabled(true);
      break;
    default:
      botoes(true, true, true, true);
      break;
  }
  FocaBotoes();
}

bool TFoAssistImportacao::PodeSair(int indice) {
  switch (indice) {
    case 2: {
      // Page 2 is left only if the file opens and yields a first line, so a missing or empty file
      // is refused here, before any later page needs it. The file is closed again at once, as this
      // is only a trial read.
      if (edArquivo_->text().trimmed().isEmpty()) return false;
      NomeArquivo = CaminhoDigitado(edArquivo_->text());
      ArquivoTexto arquivo;
      if (!AbreArquivoTexto(arquivo, NomeArquivo)) return false;
      std::string linha;
      const bool lida = LeLinha(arquivo, linha);
      arquivo.Fecha();
      return lida;
    }
    case 4:
      return ValidaDeclarante();
    case 8:
      return EscolheDeclaracao();
    default:
      return true;
  }
}

bool TFoAssistImportacao::ExecutaEstado(int n) {
  // Starts the work that belongs to entering a page. Pages without a case have nothing to run, and
  // the answer is true in every case.
  switch (n) {
    case 3: Descomprime(); break;
    case 4: PreparaDeclarante(); break;
    case 5: EntraAmostra(); break;
    case 6: ImportaDeclaracao(); break;
    case 7: EntraResumo(); break;
    case 9: EntraAmostraComprovante(); break;
    case 10: ImportaComprovantes(); break;
    default: break;
  }
  return true;
}

// Sends the user to one of three routes by choice and extension. With Declaração marked, "x.D90"
// sets IndicadorFormatoAntigo to 2 and goes to page 3, "x.D10" goes to page 3 with the indicator
// at 0, and "x.txt" goes to page 4. The indicator and the working declaration are reset first,
// because the user may have come back from a later page with another file.
bool TFoAssistImportacao::Decide2(TEstadoAssist& estado, int botao) {
  IndicadorFormatoAntigo = 0;
  declaracaoTrabalho_->Limpa();
  declaracaoTrabalho_->ObtemContribuinte().DefineTipoNi(TiposNi::PorTamanho);
  NomeArquivo = CaminhoDigitado(edArquivo_->text());
  const bool concluir = botao == BotaoAssist::Concluir;
  if (rbComprovante_->isChecked()) {
    // Decided before the path is saved, so "ArqImporta" remembers declaration files only.
    estado.DefineProximo(8);
    return concluir;
  }
  TArquivoIni::GravaValor("Importacao", "ArqImporta", platform::qstringToCp1252(edArquivo_->text()));
  const QString extensao = Extensao(edArquivo_->text());
  static const QStringList antigas = {".RFO", ".RFR", ".D90", ".D91", ".D00", ".D01"};
  static const QStringList atuais = {".D10", ".D11", ".DEC"};
  if (antigas.contains(extensao) || atuais.contains(extensao)) {
    ArquivoEntrega = true;
    if (antigas.contains(extensao)) IndicadorFormatoAntigo = 2;
    estado.DefineProximo(3);
    // A delivery file answers true whichever button was pressed, unlike the other two routes,
    // where only Concluir does.
    return true;
  }
  // ".txt", ".d21" and the rest are declaration texts.
  ArquivoEntrega = false;
  estado.DefineProximo(4);
  return concluir;
}

// Unpacks the delivery file and leaves the outcome in ResultadoDescompressao for Decide3: 1 is
// success, 2 is cancelled, and anything else is shown as a failure. The value starts at 0, so a
// path that can't be given a drive letter, or a work folder that can't be created, counts as a
// failure without further steps.
void TFoAssistImportacao::Descomprime() {
  BtnRetornar()->setEnabled(false);
  BtnAvancar()->setEnabled(false);
  BtnOK()->setEnabled(false);
  CancelBtn()->setEnabled(true);
  gauge3_->SetMinValue(0);
  gauge3_->SetMaxValue(100);
  gauge3_->SetProgress(0);
  // The page is drawn before the work starts; Cancelar pressed meanwhile
  // cancels it.
  platform::pumpEvents(true);
  // The library takes drive-letter paths. The text is unpacked into a work
  // folder of the wizard's own, never into the data folder, and only the
  // two files of a delivery file are taken from there.
  const auto arquivo = CaminhoComUnidade(NomeArquivo);
  ResultadoDescompressao = 0;
  std::string motivo;
  // Cancelar may have been handled during the event pump just above; in that case neither the
  // folder nor the library is touched.
  if (cancelado_.isSet()) {
    ResultadoDescompressao = 2;
  } else if (arquivo && !descompactacao_.Cria(motivo)) {
    platform::showMessage(platform::cp1252ToQString(motivo), platform::DialogType::Error);
  } else if (arquivo) {
    ResultadoDescompressao = static_cast<std::uint8_t>(descompactacao_.Descompacta(
        [&](const char* destino) { return DescomprimirVesk(arquivo->c_str(), destino, ProgressoDescompressao); }));
    // Success from the library is not enough: the two expected files are checked as well, and if
    // that fails the reason is shown and the result falls back to 0, which leads to page 12.
    if (ResultadoDescompressao == 1 && !descompactacao_.Confere({"DECLAR.TXT", "RECIBO.INI"}, *arquivo, motivo)) {
      platform::showMessage(platform::cp1252ToQString(motivo), platform::DialogType::Error);
      ResultadoDescompressao = 0;
    }
  }
  // Only a successful run keeps its work folder, since the following pages read from it; Decide6
  // removes it after the import.
  if (ResultadoDescompressao != 1) descompactacao_.Remove();
  // From here on NomeArquivo means the extracted text, so the next pages can read it as they would
  // a plain declaration text.
  NomeArquivo = descompactacao_.Entrada("DECLAR.TXT");
}

bool TFoAssistImportacao::Decide3(TEstadoAssist& estado, int botao) {
  if (ResultadoDescompressao == 1) {
    estado.DefineProximo(4);
  } else {
    estado.DefineProximo(12);
    lErro_->setText(ResultadoDescompressao == 2 ? u("A importação da declaração foi cancelada.")
                                                : u(kFalhaDescompressao));
  }
  return botao == BotaoAssist::Concluir;
}

bool TFoAssistImportacao::Decide6(TEstadoAssist& estado, int) {
  // The import ran: nothing it unpacked stays.
  descompactacao_.Remove();
  // A value other than 0 is the number of a TErro message; it is formatted with argumentoFalha_
  // and shown on page 12.
  if (ResultadoImportacao != 0) {
    lErro_->setText(platform::cp1252ToQString(TErro::FormataMensagem(ResultadoImportacao, argumentoFalha_)));
    estado.DefineProximo(12);
  } else {
    estado.DefineProximo(7);
  }
  return false;
}

// Decides whether the summary mentions errors. Notice and check box start hidden and appear only
// if the error file exists and has content. That hidden state is used again later:
// ExecutaAssistImportacao takes a hidden check box as no report wanted.
void TFoAssistImportacao::EntraResumo() {
  lbErrosEncontrados_->hide();
  checkMostrRel_->hide();
  if (NomeArquivoErroImportacao.empty()) return;
  ArquivoTexto linhas;
  const std::filesystem::path arquivo = TArquivosErro::Arquivo(NomeArquivoErroImportacao + ".txt");
  if (arquivo.empty() || !AbreArquivoTexto(linhas, arquivo)) return;
  bool erro = false;
  // Being at the end right after opening means that the file is empty, so nothing was recorded.
  const bool vazio = FimArquivo(linhas, erro);
  linhas.Fecha();
  if (vazio) return;
  // A run that refused nothing and only warned found no error.
  const bool soAvisos = Contadores.linhasRejeitadas + Contadores.linhasDescartadas == 0 && Contadores.avisos > 0;
  lbErrosEncontrados_->setText(soAvisos ? u("Foram encontrado(s) aviso(s) conforme resumo apresentado, e nenhum "
                                            "registro foi rejeitado: verifique o relatório de aviso(s).")
                                        : u(kErrosEncontrados));
  lbErrosEncontrados_->show();
  checkMostrRel_->show();
}

// ----------------------------------------------------------------- page 2

void TFoAssistImportacao::RBDeclaracaoClick() {
  lDescrImportacao_->setText(u("Você poderá importar arquivos de declarações gravadas ou ,ainda, importar seus "
                               "dados de um arquivo texto."));
}

void TFoAssistImportacao::RBComprovanteClick() {
  lDescrImportacao_->setText(u("\rVocê somente poderá importar dados de arquivo texto."));
}

// Judges the name alone, without touching the disk; PodeSair does the opening. An empty name or
// one with '*' is refused silently, while ".CMP" also shows message 271 if avisa is true.
bool TFoAssistImportacao::ArquivoAceito(bool avisa) {
  const QString nome = edArquivo_->text();
  if (nome.isEmpty() || nome.contains('*')) return false;
  if (Extensao(nome) == QStringLiteral(".CMP")) {
    if (avisa) TErro::Create(271, platform::qstringToCp1252(nome)).Mostra();
    return false;
  }
  return true;
}

void TFoAssistImportacao::EdArquivoChange() {
  // Runs on every change of the text, so the warning appears as soon as the name ends in ".cmp".
  const bool aceito = ArquivoAceito(true);
  BtnAvancar()->setEnabled(aceito);
  BtnOK()->setEnabled(aceito);
}

void TFoAssistImportacao::BitBtn1Click() {
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.title = u("Abrir");
  pedido.filter = rbComprovante_->isChecked()
                      ? u("Todos arquivos (*);;Arquivo texto (*.txt)")
                      : u("Arquivo texto (*.txt);;Vesk original (*.dec *.d10 *.d00 *.d90 *.rfo);;Vesk retificadora "
                          "(*.d21 *.d11 *.d01 *.d91 *.rfr *.dec);;Todos arquivos (*)");
  // Diretorio is held in CP1252 and must become UTF-8 before it is turned into a path.
  std::filesystem::path pasta = platform::toLocalPath(platform::cp1252ToUtf8(Diretorio));
  std::error_code ec;
  // The remembered folder may no longer exist; the dialog then opens in the program folder. The
  // error_code form keeps a failed check from throwing.
  if (!std::filesystem::is_directory(pasta, ec)) pasta = platform::programFolder();
  pedido.folder = QString::fromStdString(platform::withoutTrailingSeparators(pasta.string()));
  pedido.filterIndex = mascara_;
  int filtro = mascara_;
  // The dialog writes the filter to a local variable, so cancelling it leaves mascara_ and the
  // stored setting as they were.
  pedido.chosenFilter = &filtro;
  const std::optional<QString> escolhido = platform::dialogs().chooseFile(pedido);
  if (!escolhido) return;
  edArquivo_->setText(*escolhido);
  mascara_ = filtro;
  TArquivoIni::GravaValor("Importacao", "Mascara", std::to_string(mascara_));
  Diretorio = TextoPasta(CaminhoDigitado(*escolhido).parent_path());
  // setText above has already run EdArquivoChange, so the button's state reflects the new name; a
  // refused file leaves the focus where it was.
  if (BtnAvancar()->isEnabled()) BtnAvancar()->setFocus();
}

void TFoAssistImportacao::GravaDadosIni() { GravaPastaImportacao(Diretorio); }

// ----------------------------------------------------------------- cancel

void TFoAssistImportacao::CancelBtnClick() {
  // Cancels whatever is under way: the library is told to stop, and cancelado_ is set for code
  // that checks it, such as Descomprime before it starts unpacking.
  CancelarCompressao();
  cancelado_.set();
  // laco_ is set while an inner event loop waits for an answer. Page 6 is put back in place of the
  // overlay and the loop is ended, so that the waiting code can return.
  if (laco_) {
    TrocaPainel(6);
    laco_->quit();
  }
  TFormAssist::CancelBtnClick();
  if (comprovanteEmCurso_) comprovanteEmCurso_->Interrompe();
}

// ---------------------------------------------------------- entry routine

bool VerificaImpressoraRelatorio() {
  // Without printing or a default printer the report is refused with message 182. A printer that
  // does not respond only brings a warning, and the answer is still true.
  if (!platform::printingAvailable() || ImpressoraPadrao().empty()) {
    TErro::MostraMensagem(TErro::ObtemMensagem(182), TipoDialogo::Informacao);
    return false;
  }
  if (ImpressoraIndisponivel())
    TErro::MostraMensagem(cp("Atenção! Erro ao checar comunicação com a impressora. Pode ocorrer erro na impressão."),
                          TipoDialogo::Aviso);
  return true;
}

bool ExecutaAssistImportacao(std::string& nomeArquivoErro, TColecaoVesk& catalogo, bool& mostrarRelatorio,
                             int& qtdErros, QWidget* dono) {
  // Set before the first return, so a refused call leaves the caller with no report to show.
  mostrarRelatorio = false;
  if (existe) return false;
  existe = true;
  // Clears the flag on every way out from here, exceptions included. It is declared after the test
  // of existe, so that a refused second call does not clear the flag of the wizard still open.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  bool resultado = false;
  bool relatorioComprovantes = false;
  int rejeitados = 0;
  std::string nomeComprovantes;
  {
    // The wizard lives in its own block: what is needed later is copied out, and the form is
    // destroyed before the report is printed.
    TFoAssistImportacao assistente(dono);
    if (!assistente.Prepara(catalogo, nomeArquivoErro)) return false;
    // A cancelled run reports what it did up to the cancel.
    ExecutaModal(assistente);
    assistente.GravaDadosIni();
    // Warnings count here too: 2 rejected lines and 3 warnings give 5.
    qtdErros = assistente.Contadores.linhasRejeitadas + assistente.Contadores.avisos;
    if (assistente.RBDeclaracao()->isChecked()) {
      // True once at least one declaration was counted, even if the run was cancelled afterwards.
      resultado = assistente.Contadores.declaracoes > 0;
      nomeArquivoErro = assistente.NomeArquivoErroImportacao;
      // isHidden tells whether the box itself was hidden. isVisible would not do, as it is false
      // for every control once the dialog has closed.
      mostrarRelatorio = !assistente.CheckMostrRel()->isHidden() && assistente.CheckMostrRel()->isChecked();
    } else {
      relatorioComprovantes =
          !assistente.MostraRelErroCompr()->isHidden() && assistente.MostraRelErroCompr()->isChecked();
    }
    rejeitados = assistente.QtdComprovantesRejeitados;
    nomeComprovantes = assistente.NomeArquivoErroImportacao;
  }
  // The printer is checked last, so its messages appear only when there is a report to print.
  if (relatorioComprovantes && rejeitados > 0 && VerificaImpressoraRelatorio())
    ImprimeErrosImportCompr(nomeComprovantes, rejeitados);
  std::error_code ec;
  // Puts the working folder back to the program's own; a failure is ignored, as ec is not read.
  std::filesystem::current_path(platform::programFolder(), ec);
  return resultado;
}

} // namespace vesk
