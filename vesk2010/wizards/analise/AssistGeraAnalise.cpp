/*
 * Runs the modal wizard that analyses a declaration text and, when it finds no errors, writes the
 * delivery file to a chosen drive and offers to send it. Control is a table of numbered states:
 * PodeSair checks the page being left, the state's decision names the next one, MostraPagina sets
 * up its page and ExecutaEstado does its work. The work steps leave their outcome in
 * CodigoResultado and ArquivoGerado, which later decisions and pages read.
 * ExecutaAssistGeraAnalise wraps the whole run, admits one wizard at a time and copies the results
 * out before the wizard is destroyed.
 */
#include "vesk2010/wizards/analise/AssistGeraAnalise.h"

#include "platform/windows/Dialogs.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/wizards/FResultTrans.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/geracao/MedidorGauge.h"
#include "vesk2010/wizards/geracao/UnidadesGravacao.h"
#include "vesknet10/Vesknet10.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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
#include <system_error>

namespace vesk {

namespace {

// Three text conversions meet here: literals in this source are UTF-8, widgets take QString, and
// the strings exchanged with the model are Windows-1252. Joining a raw accented literal to a model
// string would mix two encodings, so such literals go through cp() first.
QString u(const char* t) { return QString::fromUtf8(t); }
QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

constexpr int kAjudaGravacao = 11060;
constexpr int kAjudaTransmissao = 11040;

// True while a wizard is open; ExecutaAssistGeraAnalise tests and sets it to refuse a second one.
bool existe = false;

// Ends in "na pasta: " because state 9 appends the folder on a new line. The label on page 11
// starts with this text alone and is filled again before that page is reached.
const char* const kLegendaErro =
    "Para gravar novamente utilize outra unidade ou apague a declaração existente e o recibo de entrega localizados "
    "na pasta: ";

// The wizard's picture: a declaration text under a magnifier, going onto a
// disk. Drawn here, so no picture file can be missing.
QPixmap Faixa() {
  return FaixaAssistente(u("Análise e gravação"), [](QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawRect(24, 112, 46, 58);
    for (int y = 122; y < 162; y += 7) p.drawLine(30, y, 64, y);
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(62, 150), 14, 14);
    p.drawLine(72, 160, 86, 176);
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(QColor(0x30, 0x50, 0x90));
    p.drawRect(26, 200, 56, 56);
    p.setBrush(QColor(0xD0, 0xD0, 0xD8));
    p.drawRect(38, 200, 32, 18);
  });
}

QLabel* texto(const char* t, QWidget* pai, bool negrito = false) { return TextoAssistente(u(t), pai, negrito); }

QLabel* nomeado(QLabel* l, const char* nome) {
  l->setObjectName(QString::fromLatin1(nome));
  return l;
}

QRadioButton* radio(const char* t, const char* nome, QWidget* pai) {
  auto* r = new QRadioButton(u(t), pai);
  r->setObjectName(QString::fromLatin1(nome));
  return r;
}

} // namespace

// The order matters: CriaPaginas creates the two combo boxes that the next calls fill, and the
// states must exist before ExecutaEstadoAtual enters the first one. The window is still hidden at
// that point, which is why the first focus is left to showEvent.
TFoAssistGeraAnalise::TFoAssistGeraAnalise(QWidget* dono) : TFoAssistAnaliseComum(dono, Modo::Gravacao) {
  setObjectName(QStringLiteral("FoAssistGeraAnalise"));
  setWindowTitle(u("Gravação da declaração"));
  DefineContextoAjuda(this, ContextoAjuda);
  DefineContextoAjudaBotoes(ContextoAjuda);
  CriaPaginas();
  estados_ = CarregaEstadosUF(*dblcUf_);
  CarregaUnidades(*dcbDisco_);
  CriaEstados();
  resize(720, 440);
  ExecutaEstadoAtual();
}

TFoAssistGeraAnalise::~TFoAssistGeraAnalise() = default;

// Each PaginaAssistente call points c at the layout of the page it has just made, so all widgets
// of a page must be added before the next page is created. Moving a c-> line past the next call
// puts its widget on the wrong page.
void TFoAssistGeraAnalise::CriaPaginas() {
  const QPixmap faixa = Faixa();
  QVBoxLayout* c = nullptr;

  auto* panel1 = PaginaAssistente("Panel1", faixa, c);
  c->addWidget(texto("Será efetuada a gravação da declaração para entrega à OZT.", panel1, true));
  c->addWidget(texto("Certifique-se que haja espaço suficiente para a gravação na unidade desejada.", panel1));
  c->addWidget(texto("Para gravar em disquete(s) o(s) mesmo(s) deverá(ão) estar vazio(s).", panel1));
  c->addSpacing(12);
  auto* linhaUf = new QHBoxLayout;
  auto* lbUf = texto("Local de transmissão: ", panel1);
  lbUf->setWordWrap(false);
  dblcUf_ = CriaCaixaEstados(panel1);
  lbUf->setBuddy(dblcUf_);
  DefineContextoAjuda(dblcUf_, kAjudaGravacao);
  linhaUf->addWidget(lbUf);
  linhaUf->addWidget(dblcUf_);
  linhaUf->addStretch(1);
  c->addLayout(linhaUf);
  c->addSpacing(12);
  c->addWidget(CriaLimite(panel1));
  c->addStretch(1);
  connect(dblcUf_, &QComboBox::editTextChanged, this, [this] { DBLCUFChange(); });
  setTabOrder(dblcUf_, ChkLimite());

  auto* panel2 = MontaPaginaArquivo("Panel2", u("Selecione ou digite o nome e caminho do arquivo que deseja "
                                                "analisar/gravar"));
  auto* panel3 = MontaPaginaDeclarante(
      "Panel3", u("O declarante é administrador ou intermediador de fundos ou clubes de investimentos?"),
      u("O declarante é instituição financeira depositária de crédito decorrente de decisão da justiça do "
        "trabalho/federal?"));
  auto* panel4 = MontaPaginaAmostra("Panel4", 92);
  auto* panel5 = MontaPaginaAnalise("Panel5");

  // Pages 6 and 12: the counts of the analysis.
  auto contagens = [this, &faixa, &c](const char* nome, int i, const std::vector<const char*>& legendas,
                                      const std::vector<const char*>& nomes, QLabel*& mensagem,
                                      const char* nomeMensagem) {
    // c is captured by reference, so after this lambda returns the caller can go on adding widgets
    // below the counts of the same page.
    auto* p = PaginaAssistente(nome, faixa, c);
    mensagem = nomeado(texto("", p, true), nomeMensagem);
    c->addWidget(mensagem);
    c->addSpacing(6);
    c->addWidget(texto("A declaração analisada contém:", p));
    auto* grade = new QGridLayout;
    // nomes holds one entry more than legendas: six captions go with the first six names, and the
    // seventh name is for the total below, which has no caption.
    for (std::size_t k = 0; k < legendas.size(); ++k)
      contagens_[i].push_back(TFoAssistAnaliseComum::Contagem(grade, p, legendas[k], nomes[k]));
    c->addLayout(grade);
    // The hidden seventh label keeps contagens_[i] at the seven entries that MostraContagens fills
    // by index.
    auto* total = new QLabel(p);
    total->setObjectName(QString::fromLatin1(nomes.back()));
    total->hide();
    contagens_[i].push_back(total);
    return p;
  };
  const std::vector<const char*> legendas6 = {"Fundo(s) ou clube(s):", "Justiça do trabalho/federal:",
                                              "Beneficiário(s) válido(s):", "Beneficiário(s) rejeitado(s):",
                                              "Registro(s) rejeitado(s):", "Aviso(s):"};
  std::vector<const char*> legendas12 = legendas6;
  // Page 12 differs from page 6 in this caption alone; the position, index 4, still receives
  // Contadores.erros.
  legendas12[4] = "Registro(s) rejeitado(s)/erro(s):";
  auto* panel6 = contagens("Panel6", 0, legendas6,
                           {"LbAnexosAdicOK", "LbAnexosAdvOK", "LbTotBenefAdicOK", "LbDescartadosOK", "LbTotRejOK",
                            "LbAvisosOK", "LbTotDecImpOK"},
                           label7_, "Label7");
  c->addStretch(1);

  auto* panel7 = PaginaAssistente("Panel7", faixa, c);
  c->addWidget(texto("Informe, abaixo, o número constante do recibo da declaração anteriormente entregue.", panel7,
                     true));
  c->addWidget(texto("A informação errada deste número inviabilizará a entrega da declaração.", panel7));
  c->addWidget(texto("Número do recibo:", panel7));
  c->addStretch(1);

  auto* panel8 = PaginaAssistente("Panel8", faixa, c);
  auto* semErros = texto("Declaração analisada sem erros.", panel8, true);
  semErros->setStyleSheet(QStringLiteral("color: #C00000;"));
  c->addWidget(semErros);
  c->addWidget(texto("A gravação poderá ser efetuada em disquete, disco rígido, unidade de rede ou unidade "
                     "removível.",
                     panel8));
  c->addWidget(texto("Indique a unidade  desejada para gravar a declaração.", panel8));
  dcbDisco_ = new QComboBox(panel8);
  dcbDisco_->setObjectName(QStringLiteral("DCBDisco"));
  dcbDisco_->setMaximumWidth(120);
  DefineContextoAjuda(dcbDisco_, kAjudaGravacao);
  c->addWidget(dcbDisco_);
  c->addStretch(1);
  connect(dcbDisco_, &QComboBox::currentIndexChanged, this, [this] { DCBDiscoChange(); });

  auto* panel9 = PaginaAssistente("Panel9", faixa, c);
  c->addWidget(texto("Gravando a declaração...", panel9, true));
  gauge3_ = MedidorAssistente("Gauge3", panel9);
  c->addWidget(gauge3_);
  c->addStretch(1);

  auto* panel10 = PaginaAssistente("Panel10", faixa, c);
  memo2_ = new QPlainTextEdit(panel10);
  memo2_->setObjectName(QStringLiteral("Memo2"));
  memo2_->setReadOnly(true);
  memo2_->setFrameShape(QFrame::NoFrame);
  memo2_->setPlainText(u("Você gravou sua declaração com sucesso."));
  c->addWidget(memo2_, 1);
  // Kept hidden here; ExecutaEstado decides on entering state 10 whether the late-delivery warning
  // applies.
  label29_ = nomeado(texto("ATENÇÃO : a declaração transmitida fora do prazo está sujeita a cobrança de multa por "
                           "atraso.",
                           panel10, true),
                     "Label29");
  label29_->setStyleSheet(QStringLiteral("color: #C00000;"));
  label29_->hide();
  c->addWidget(label29_);
  cbRecibo_ = new QCheckBox(u("Imprimir recibo"), panel10);
  cbRecibo_->setObjectName(QStringLiteral("CBRecibo"));
  cbRecibo_->hide();
  c->addWidget(cbRecibo_);

  auto* panel11 = PaginaAssistente("Panel11", faixa, c);
  lbPrimeiraParteErro_ = nomeado(texto("A declaração não foi gravada. Na unidade indicada existe recibo de entrega "
                                       "para a mesma, indicando que já foi transmitida à OZT.",
                                       panel11, true),
                                 "LbPrimeiraParteErro");
  lErro_ = nomeado(texto(kLegendaErro, panel11), "LErro");
  lErro_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c->addWidget(lbPrimeiraParteErro_);
  c->addWidget(lErro_);
  c->addStretch(1);

  auto* panel12 = contagens("Panel12", 1, legendas12,
                            {"LbAnexosAdic", "LbAnexosAdvOK1", "LbTotBenefAdic", "LbDescartados", "LbTotRej",
                             "LbAvisos", "LbTotDecImp"},
                            label25_, "Label25");
  c->addSpacing(6);
  c->addWidget(CriaMostraRelatorio(panel12));
  c->addStretch(1);

  auto* panel13 = PaginaAssistente("Panel13", faixa, c);
  c->addWidget(texto("A transmissão da declaração gravada deverá ser realizada através do Pondavix.   Caso este "
                     "aplicativo não esteja instalado  faça a cópia do programa da página da Tolvane do Brasil no "
                     "endereço:",
                     panel13));
  auto* site = new QLabel(QString::fromLatin1(SiteOZT), panel13);
  site->setObjectName(QStringLiteral("LbSite"));
  site->setCursor(Qt::PointingHandCursor);
  site->setStyleSheet(QStringLiteral("color: #000080; text-decoration: underline;"));
  c->addWidget(site);
  c->addSpacing(8);
  c->addWidget(texto("Deseja transmitir a declaração agora?", panel13, true));
  auto* sn = new QHBoxLayout;
  rbSim_ = radio("Sim", "RBSim", panel13);
  rbNao_ = radio("Não", "RBNao", panel13);
  // "Não" is the preset answer, so moving on from page 13 without a choice ends on page 10 and
  // sends nothing.
  rbNao_->setChecked(true);
  DefineContextoAjuda(rbSim_, kAjudaTransmissao);
  DefineContextoAjuda(rbNao_, kAjudaTransmissao);
  sn->addWidget(rbSim_);
  sn->addWidget(rbNao_);
  sn->addStretch(1);
  c->addLayout(sn);
  checkCertDigi_ = new QCheckBox(u("Transmitir utilizando certificação digital."), panel13);
  checkCertDigi_->setObjectName(QStringLiteral("CheckCertDigi"));
  checkCertDigi_->setStyleSheet(QStringLiteral("color: #C00000;"));
  c->addWidget(checkCertDigi_);
  c->addStretch(1);
  DefineContextoAjuda(panel13, kAjudaTransmissao);

  QVBoxLayout* l14 = nullptr;
  auto* panel14 = PaginaSemFigura("Panel14", l14);
  resultTrans_ = new TFrResultTrans(panel14);
  l14->addWidget(resultTrans_);

  auto* panel15 = PaginaAssistente("Panel15", faixa, c);
  c->addWidget(texto("O programa Vesk 2008 permite que se transmita a declaração utilizando um certificado digital. "
                     "Com o uso da certificação a declaração passa a ser assinada digitalmente. Se não desejar "
                     "assinar a declaração, retorne à tela anterior e desmarque a opção de transmitir utilizando "
                     "certificação digital.",
                     panel15));
  c->addWidget(texto("IMPORTANTE", panel15, true));
  c->addWidget(texto("Se você não conhece os certificados digitais, consulte a página da OZT na internet (Centro "
                     "Virtual de Atendimento ao Contribuinte) ou as páginas das autoridades certificadoras por ela "
                     "habilitadas, para conhecer as condições de obtenção de um certificado digital de pessoa "
                     "física ou jurídica (custo, endereços de atendimento, atendimento em domicílio, entre outras).",
                     panel15));
  c->addStretch(1);

  // The panels are added in page order because state n shows page n. Inserting a panel in the
  // middle shifts the numbers used in CriaEstados, MostraPagina, PodeSair and ExecutaEstado.
  for (QWidget* p : {panel1, panel2, panel3, panel4, panel5, panel6, panel7, panel8, panel9, panel10, panel11,
                     panel12, panel13, panel14, panel15})
    AdicionaPainel(p);
  for (QWidget* p : {panel8, panel9, panel10, panel11}) DefineContextoAjuda(p, kAjudaGravacao);
  DefineContextoAjuda(panel13, kAjudaTransmissao);
}

// Each decision sets the next state and returns whether to run on. True is returned for Concluir
// on the ordinary pages and for moves into the work states 5 and 9; false is returned where a
// result or a question has to be shown first, as on pages 11, 12 and 13.
void TFoAssistGeraAnalise::CriaEstados() {
  using E = TEstadoAssist;
  auto estado = [this](int n, E::TDecisao d) { AdicionaEstado(std::make_unique<E>(this, n, n, std::move(d))); };
  const auto concluiProssegue = [](int proximo) {
    return [proximo](E& e, int botao) {
      e.DefineProximo(proximo);
      return botao == BotaoAssist::Concluir;
    };
  };

  estado(1, concluiProssegue(2));
  estado(2, [this](E& e, int botao) {
    // The declaration is emptied before the header is read, so going back and picking another file
    // does not keep the declarant of the previous one.
    Declaracao().Limpa();
    Declaracao().ObtemContribuinte().DefineTipoNi(TiposNi::PorTamanho);
    LeCabecalhoAmostra();
    // The name is trimmed, so one made of blanks counts as missing. Pages 3 and 4 are then skipped
    // and the analysis follows whichever button was pressed.
    if (QString::fromStdString(NomeDeclarante).trimmed().isEmpty()) {
      e.DefineProximo(5);
      ArquivoEntrada = platform::qstringToCp1252(EdArquivo()->text());
      return true;
    }
    e.DefineProximo(3);
    ArquivoEntrada = platform::qstringToCp1252(EdArquivo()->text());
    return botao == BotaoAssist::Concluir;
  });
  estado(3, [this](E& e, int botao) {
    LinhaGrade = 0;
    e.DefineProximo(4);
    return botao == BotaoAssist::Concluir;
  });
  estado(4, E::Vai(5, true));
  estado(5, [this](E& e, int botao) {
    // Tested before CodigoResultado, since AnalisaPasso returns early on an interrupted run
    // without recording a result or filling the counts.
    if (AnaliseInterrompida()) {
      e.DefineProximo(-1);
      return false;
    }
    // AnalisaPasso has set ErrosAnalise. The report check box is shown on this branch, and
    // ExecutaAssistGeraAnalise later takes its being hidden to mean that no report was offered.
    if (CodigoResultado != 0) {
      checkMostrRel_->show();
      label25_->setText(q(TErro::FormataMensagem(ErrosAnalise, {})));
      e.DefineProximo(12);
      return false;
    }
    label7_->setText(u("Declaração não apresentou nenhum problema durante a análise. Para gravá-la para entrega à "
                       "OZT clique em Avançar."));
    e.DefineProximo(6);
    return botao == BotaoAssist::Concluir;
  });
  estado(6, concluiProssegue(8));
  estado(7, E::Vai(8));
  estado(8, E::Vai(9, true));
  estado(9, [this](E& e, int botao) {
    if (CodigoResultado == 0) {
      e.DefineProximo(13);
      return false;
    }
    // An existing receipt gets its own text with the folder to clear; any other failure code is
    // handled by the else branch.
    if (CodigoResultado == ReciboExistente) {
      lbPrimeiraParteErro_->show();
      // The folder's blanks are no-break ones: the path stays on one line.
      std::string pasta = ExtraiAteUltimo(ArquivoGerado, '\\');
      std::replace(pasta.begin(), pasta.end(), ' ', '\xA0');
      std::string t = cp(kLegendaErro) + "\n" + pasta;
      // When the user came through with Concluir, the file name is given under the folder as well.
      if (botao == BotaoAssist::Concluir) t += "\n" + ExtraiAposUltimo(ArquivoGerado, '\\');
      t += cp("\nSe desejar salve, antes, esses arquivos em local seguro.");
      // Paths in it stay whole, and copy as themselves.
      lErro_->setText(platform::drivesKeptWithPaths(q(t)));
    } else {
      lbPrimeiraParteErro_->hide();
      // The analyser's own description of the failure is preferred; the general message for the
      // code stands in when that description is empty.
      const std::string& falha = Analisador().FalhaGravacao();
      lErro_->setText(
          platform::drivesKeptWithPaths(q(falha.empty() ? TErro::FormataMensagem(CodigoResultado, {}) : falha)));
    }
    e.DefineProximo(11);
    return false;
  });
  estado(10, E::Vai(0));
  estado(11, E::Vai(0));
  estado(12, E::Vai(0));
  // With "Sim", the certificate box chooses between the note on page 15 and sending at once on
  // page 14. With "Não", the receipt and certificate choices are cleared, so a tick left from an
  // earlier pass cannot reach the caller.
  estado(13, [this](E& e, int) {
    if (rbSim_->isChecked()) {
      TransmiteComCertificado = checkCertDigi_->isChecked();
      e.DefineProximo(TransmiteComCertificado ? 15 : 14);
    } else {
      cbRecibo_->hide();
      cbRecibo_->setChecked(false);
      checkCertDigi_->setChecked(false);
      TransmiteComCertificado = false;
      e.DefineProximo(10);
    }
    return false;
  });
  estado(14, [this](E& e, int) {
    // The receipt lies beside the delivery file and differs in the last three characters:
    // "abc.xyz" has seven, so the first four, "abc.", are kept and "rec" gives "abc.rec". The
    // length test keeps the subtraction from wrapping round on a shorter name.
    const std::string recibo =
        ArquivoGerado.substr(0, ArquivoGerado.size() >= 3 ? ArquivoGerado.size() - 3 : 0) + "rec";
    std::error_code erro;
    // The overload with an error code does not throw: an unreadable path simply counts as no
    // receipt. This local existe hides the file-level flag of the same name.
    const bool existe = !ArquivoGerado.empty() && std::filesystem::exists(CaminhoLocal(recibo), erro);
    cbRecibo_->setVisible(existe);
    // The box is ticked as well as shown when a receipt is found, so printing is the default and
    // the user has to untick it to refuse.
    cbRecibo_->setChecked(existe);
    e.DefineProximo(10);
    return false;
  });
  // The answer is read again here rather than assumed from state 13.
  estado(15, [this](E& e, int) {
    e.DefineProximo(rbSim_->isChecked() ? 14 : 10);
    return false;
  });
}

// Guards the way out of pages 1, 2 and 8; the other pages can be left freely. Returning false
// keeps the user on the page, with a message where the drive is refused.
bool TFoAssistGeraAnalise::PodeSair(int indice) {
  switch (indice) {
    case 1:
      // Two characters are required after trimming: "SP " passes, "S" and an empty box do not.
      // MostraPagina uses the same test to enable the buttons, so the two have to change together.
      return dblcUf_->currentText().trimmed().size() == 2;
    case 2:
      return PodeSairArquivo();
    case 8: {
      const char letra = LetraUnidade(*dcbDisco_);
      if (!letra) return false;
      if (EhUnidadeCd(letra)) {
        TErro::MostraMensagem(TextoRecusaCd(), TipoDialogo::Erro);
        return false;
      }
      // Input and output may share a fixed disk but not a removable drive: reading from E: and
      // writing to E: is refused when E: is removable and allowed when it is not. An input path
      // that yields no drive letter skips this test.
      const auto entrada = platform::DriveTable::instance().letterOf(
          platform::toLocalPath(platform::cp1252ToUtf8(ArquivoEntrada)));
      if (entrada && QChar::fromLatin1(*entrada).toUpper() == QChar::fromLatin1(letra).toUpper() &&
          platform::DriveTable::instance().typeOf(letra) == platform::DriveType::Removable) {
        TErro::MostraMensagem(cp("A declaração não pode ser gravada no mesmo drive removível de onde está sendo "
                                 "lido o arquivo."),
                              TipoDialogo::Erro);
        return false;
      }
      return true;
    }
    default:
      return true;
  }
}

// The common button layout is applied first and then adjusted for each page. Pages 1 and 2 return
// early because they put the focus in their input field, which FocaBotoes at the end would take
// away.
void TFoAssistGeraAnalise::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  switch (n) {
    case 1: {
      const bool valido = dblcUf_->currentText().trimmed().size() == 2;
      LigaBotoes(false, valido, valido, true);
      if (isVisible()) dblcUf_->setFocus();  // the one thing to fill in here
      return;
    }
    case 2: {
      const bool valido = ArquivoValido();
      LigaBotoes(true, valido, valido, true);
      EdArquivo()->setFocus();  // the page's first control
      return;
    }
    case 8:
      LigaBotoes(true, true, true, true);
      SelecionaUnidadeInicial();
      break;
    case 10:
      PaginaFinal();
      BtnOK()->setEnabled(true);
      CompletaMemo();
      break;
    case 11:
    case 12:
      PaginaFinal();
      BtnOK()->setEnabled(true);
      CancelBtn()->setEnabled(true);
      break;
    default:
      LigaBotoes(true, true, true, true);
      break;
  }
  FocaBotoes();
}

// Makes up for the focus that MostraPagina skips while the window is hidden, as it is during the
// constructor.
void TFoAssistGeraAnalise::showEvent(QShowEvent* evento) {
  TFoAssistAnaliseComum::showEvent(evento);
  if (PaginaAtual == 1) dblcUf_->setFocus();
}

// Does the work that belongs to entering a state and returns true even when that work failed.
// Failure travels in CodigoResultado, where the decisions of states 5 and 9 pick it up.
bool TFoAssistGeraAnalise::ExecutaEstado(int n) {
  switch (n) {
    case 5: AnalisaPasso(); break;
    case 9: GravaPasso(); break;
    case 10: {
      // The late-delivery warning is left out when the declaration type is "R" and shown for the
      // other types.
      const bool retificadora = Analisador().DeclaracaoTrabalho().ObtemTipoDeclaracao() == "R";
      label29_->setVisible(!retificadora);
      break;
    }
    case 14: Transmite(); break;
    default: break;
  }
  return true;
}

// The navigation buttons are off during the run while Cancelar stays on, so the user can still
// stop a long analysis.
void TFoAssistGeraAnalise::AnalisaPasso() {
  LigaBotoes(false, false, false, true);
  const bool passou = Analisa();
  LigaBotoes(true, true, true, true);
  if (AnaliseInterrompida()) {
    // Cancelar or the 10,000 limit: the wizard closes with Cancel.
    Cancelado = true;
    return;
  }
  // Any one of the three signs fails the analysis; warnings do not. With Analisa true, Valido 1,
  // no errors and 3 warnings, the run passes and page 6 shows the 3.
  if (!passou || Analisador().Valido == 0 || Contadores.erros > 0) {
    CodigoResultado = ErrosAnalise;
    MostraContagens(1);
  } else {
    MostraContagens(0);
  }
}

// The values must stand in the same order as the labels created in CriaPaginas, because they are
// matched by index; the seventh goes to the hidden label.
void TFoAssistGeraAnalise::MostraContagens(int pagina) {
  const int valores[] = {Contadores.fundosClubes,           Contadores.fontesJudiciais, Contadores.beneficiariosAceitos,
                         Contadores.beneficiariosRejeitados, Contadores.erros,           Contadores.avisos,
                         Contadores.declaracoes};
  for (int i = 0; i < 7; ++i) contagens_[pagina][i]->setText(QString::number(valores[i]));
}

// Writes from the original text file, not from an imported declaration. The result code replaces
// that of the analysis: 0 leads to page 13 and any other value to page 11. Cancelar stays enabled
// meanwhile.
void TFoAssistGeraAnalise::GravaPasso() {
  LigaBotoes(false, false, false, true);
  TMedidorGauge medidor(gauge3_);
  std::string nomeTexto = platform::toLocalPath(platform::cp1252ToUtf8(ArquivoEntrada)).string();
  CodigoResultado = Analisador().GeraDeclaracaoAnalisada(ArquivoGerado, nomeTexto, Disquete, Unidade, Pasta,
                                                         Cancelado, &medidor,
                                                         platform::qstringToCp1252(dblcUf_->currentText().trimmed()));
  LigaBotoes(true, true, true, true);
  // Lets pending events, such as repaints, be handled before the wizard moves on.
  platform::pumpEvents();
}

// The forward buttons are off while the sending runs, so the page cannot be left in the middle of
// it. The list is assigned rather than appended to, so a second pass does not send the file twice.
void TFoAssistGeraAnalise::Transmite() {
  BtnAvancar()->setEnabled(false);
  BtnOK()->setEnabled(false);
  resultTrans_->ObtemLista() = {ArquivoGerado};
  resultTrans_->Transmite();
  BtnAvancar()->setEnabled(true);
  BtnOK()->setEnabled(true);
}

void TFoAssistGeraAnalise::CompletaMemo() {
  // The declaration as the analysis read it from the text.
  TVesk& v = Analisador().DeclaracaoTrabalho();
  const std::string& ano = v.ObtemAnoCalendario();
  const std::string ni = v.ObtemContribuinte().ObtemNi();
  // For a CNPJ taxpayer the establishment's number is shown when there is one, otherwise the
  // taxpayer's. Formatting works on this copy, so ni stays unformatted for the folder path below.
  std::string formatado =
      v.ObtemContribuinte().TipoNi() == TiposNi::Cnpj && !v.ObtemEstabelecimento().ObtemNi().empty()
          ? v.ObtemEstabelecimento().ObtemNi()
          : ni;
  TNi::FormataPorTamanho(formatado);
  std::vector<std::string> linhas = {cp("      Vesk 2009   Ano-Calendário: ") + ano, "      " + formatado,
                                     "      " + v.ObtemContribuinte().Nome.ObtemTexto(), "    "};
  if (Disquete) {
    linhas.push_back(cp(" No disquete gravado, cole uma etiqueta com as informações"));
    linhas.push_back(" acima.");
  } else {
    linhas.push_back(cp("A declaração foi gravada em: "));
    // The path is put together here from the drive, the taxpayer's number and the year, not taken
    // from ArquivoGerado. A change to the folder layout therefore has to be made here too.
    linhas.push_back("      " + std::string(1, Unidade) + ":\\Declaracoes Gravadas OZT\\Vesk2010\\" + ni + "\\" + ano);
  }
  // Setting the text afresh before appending keeps the lines from doubling when the page is shown
  // again.
  memo2_->setPlainText(u("Você gravou sua declaração com sucesso."));
  for (const std::string& l : linhas) memo2_->appendPlainText(q(l));
}

// The drive the box selects by itself: that of the folder last picked in the
// open dialog, else that of the program.
void TFoAssistGeraAnalise::SelecionaUnidadeInicial() {
  // The preset is tried once per wizard, so returning to page 8 keeps the drive the user has
  // chosen.
  if (unidadeEscolhida_) return;
  unidadeEscolhida_ = true;
  auto& tabela = platform::DriveTable::instance();
  auto letra = Diretorio.empty() ? std::nullopt
                                 : tabela.letterOf(platform::toLocalPath(platform::cp1252ToUtf8(Diretorio)));
  if (!letra) letra = tabela.letterOf(platform::programFolder());
  // The letter is put in upper case to match the box's data: "d" is looked up as "D". A drive that
  // is not listed gives -1 and the box stays as it was.
  const int i = letra ? dcbDisco_->findData(QChar::fromLatin1(*letra).toUpper()) : -1;
  if (i < 0) return;
  // Setting the index it already has makes a combo box emit no change signal, so the handler is
  // called directly; otherwise Unidade and Disquete would not be set for a preselected drive.
  if (dcbDisco_->currentIndex() == i) DCBDiscoChange();
  else dcbDisco_->setCurrentIndex(i);
}

// Carries the box's choice into the fields GravaPasso uses and saves it to the settings at each
// change, before anything is written. With no letter selected, the earlier choice stands.
void TFoAssistGeraAnalise::DCBDiscoChange() {
  const char letra = LetraUnidade(*dcbDisco_);
  if (!letra) return;
  Unidade = letra;
  Disquete = EhUnidadeDisquete(letra);
  if (Disquete) Pasta = std::string(1, Unidade) + ":";
  TArquivoIni::GravaValor("AssistG", "unidade", std::string(1, Unidade));
  TArquivoIni::GravaValor("AssistG", "diretorio", Pasta);
}

void TFoAssistGeraAnalise::DBLCUFChange() {
  const bool valido = AjustaEstadoUF(*dblcUf_);
  // The box can also change while another page is current; the buttons then belong to that page
  // and are left alone.
  if (PaginaAtual == 1) {
    BtnAvancar()->setEnabled(valido);
    BtnOK()->setEnabled(valido);
  }
}

// The compression is told to stop before the common cancel handling runs, since Cancelar stays
// enabled while GravaPasso is writing.
void TFoAssistGeraAnalise::CancelBtnClick() {
  CancelarCompressao();
  TFoAssistAnaliseComum::CancelBtnClick();
}

bool ExecutaAssistGeraAnalise(QWidget* dono, char /*modo*/, TResultadoGeraAnalise& r) {
  r.imprimeRecibo = false;
  if (existe) return false;
  existe = true;
  // Lowers the flag on every way out, exceptions included. It is declared before the wizard and so
  // destroyed after it: a new wizard is admitted only once the old one is gone.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoAssistGeraAnalise assistente(dono);
  // The error file name and the stored settings have to be in place before the modal loop starts.
  assistente.NomeArquivoErros = r.nomeErros;
  assistente.BuscaInformacaoIni();
  const int modal = ExecutaModal(assistente);
  bool resultado = false;
  if (modal == QDialog::Rejected) {
    r.imprimeRecibo = false;
    r.mostraRelatorio = false;
    r.cancelado = true;
  } else {
    r.cancelado = false;
    r.imprimeRecibo = assistente.CBRecibo()->isChecked();
    // isHidden is used because the dialog is already closed here: isVisible would be false for
    // each of its children, while isHidden still tells whether the box itself was hidden.
    r.mostraRelatorio = !assistente.CheckMostrRel()->isHidden() && assistente.CheckMostrRel()->isChecked();
    resultado = assistente.Analisador().Valido != 0 && !r.mostraRelatorio;
  }
  // From here on the steps also run after a cancel, so the caller gets the counts and names it
  // needs for an error report: 2 errors and 3 warnings give a quantidade of 5.
  assistente.GravaDadosIni();
  r.quantidade = assistente.Contadores.erros + assistente.Contadores.avisos;
  r.nomeErros = assistente.NomeArquivoErros;
  // The layout version is worked out first, ahead of reading the flag for years after 2005.
  assistente.Declaracao().CalculaVersaoLeiaute();
  r.posterior2005 = assistente.Declaracao().ObtemAnoApos2005();
  r.arquivoGerado = assistente.ArquivoGerado;
  // Taken while the wizard still exists; the shared pointer keeps the work folder alive after the
  // wizard is destroyed on return.
  r.trabalho = assistente.Analisador().PastaTrabalho();
  return resultado;
}

} // namespace vesk
