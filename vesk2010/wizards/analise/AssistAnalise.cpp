/*
 * Runs the analysis wizard for a declaration or text file, from the choice of the file to the
 * counts of what was accepted and rejected. Panels and states share the numbers 1 to 7: a state's
 * decision names the next page, PodeSair may hold the user on the present one, and ExecutaEstado
 * does the work of pages 6 and 7. Page 6 leaves its outcome in Contadores, AnaliseOk and the
 * labels, which page 7 and the caller then read. ExecutaAssistAnalise is the way in: it runs one
 * wizard at a time, modally, and copies the results to its reference parameters.
 */
#include "vesk2010/wizards/analise/AssistAnalise.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/wizards/PaginaAssist.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vesk {

namespace {

// For the literals of this source, which are read as UTF-8; the model's messages are CP1252 and go
// through platform::cp1252ToQString instead.
QString u(const char* t) { return QString::fromUtf8(t); }

// True while a wizard is running, so that a second call of ExecutaAssistAnalise is refused.
bool existe = false;

// The file page: a refused year shows it again without making it its own
// predecessor, so that Voltar still leads to the introduction.
class TEstadoArquivo : public TEstadoAssist {
public:
  using TEstadoAssist::TEstadoAssist;
  void SetaAnterior(int indice) override {
    if (indice != ObtemPagina()) TEstadoAssist::SetaAnterior(indice);
  }
};

// The wizard's picture: a diskette under a magnifier.
QPixmap Faixa() {
  return FaixaAssistente(u("Análise"), [](QPainter& p) {
    p.setPen(QPen(QColor(0x10, 0x10, 0x30), 1));
    p.setBrush(QColor(0x30, 0x30, 0x40));
    p.drawRoundedRect(22, 120, 60, 60, 3, 3);
    p.setBrush(QColor(0xC0, 0xC0, 0xC8));
    p.drawRect(35, 120, 34, 20);
    p.setBrush(Qt::white);
    p.drawRect(30, 152, 44, 28);
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(70, 196), 14, 14);
    p.drawLine(80, 206, 94, 222);
  });
}

} // namespace

TFoAssistAnalise::TFoAssistAnalise(QWidget* dono) : TFoAssistAnaliseComum(dono, Modo::Analise) {
  setObjectName(QStringLiteral("FoAssistAnalise"));
  setWindowTitle(u("Análise/importação de arquivos"));
  DefineContextoAjuda(this, ContextoAjuda);
  DefineContextoAjudaBotoes(ContextoAjuda);
  // Panels and states must both be there before ExecutaEstadoAtual starts the first one; the
  // states' decisions also write to widgets made in CriaPaginas, such as lblMsgErro_.
  CriaPaginas();
  CriaEstados();
  resize(720, 440);
  ExecutaEstadoAtual();
}

TFoAssistAnalise::~TFoAssistAnalise() = default;

void TFoAssistAnalise::CriaPaginas() {
  const QPixmap faixa = Faixa();
  QVBoxLayout* c = nullptr;
  auto* panel1 = PaginaAssistente("Panel1", faixa, c);
  c->addWidget(TextoAssistente(u("Para a importação/análise de declaração ou de um arquivo texto este deverá  "
                                 "obedecer  o  leiaute  definido  pela  OZT,  o programa também permite a importação "
                                 "do comprovante de rendimentos."),
                               panel1));
  c->addWidget(TextoAssistente(u("Para ver especificação do leiaute - ajuda - leiaute do arquivo."), panel1));
  c->addWidget(TextoAssistente(u("Clique em Avançar para informar a localização do arquivo."), panel1, true));
  c->addSpacing(12);
  c->addWidget(CriaLimite(panel1));
  c->addStretch(1);

  auto* panel2 = MontaPaginaArquivo("Panel2", u("Selecione ou digite o caminho e nome do arquivo que deseja "
                                                "analisar"));
  // Left empty: it holds place 3, so that the panels after it keep the numbers of their states.
  auto* panel3 = new QWidget;
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panel4 = MontaPaginaDeclarante(
      "PnFCAdv", u("O declarante é administrador ou intermediador de fundo ou clube de investimentos?"),
      u("O declarante é instituição financeira que na condição de depositária de crédito  efetuou pagamentos de "
        "rendimentos decorrentes de decisão da justiça do trabalho/federal?"));
  auto* panel5 = MontaPaginaAmostra("PnGridBeneficiarios", 104);
  auto* panel6 = MontaPaginaAnalise("Panel6");

  auto* panel7 = PaginaAssistente("Panel7", faixa, c);
  c->addWidget(TextoAssistente(u("A declaração analisada contém:"), panel7, true));
  const char* const legendas[] = {"Beneficiário(s) aceito(s):", "Beneficiário(s) rejeitado(s):",
                                  "Registro(s) rejeitado(s)/erro(s):", "Aviso(s):", "Fundo(s) ou clube(s):",
                                  "Justiça do trabalho/federal:"};
  const char* const nomes[] = {"LbTotBenefAdic", "LbDescartados", "LbTotRej", "LbAvisos", "LbAnexosAdic",
                               "LbAnexosAdv"};
  auto* grade = new QGridLayout;
  // legendas, nomes and the valores of AnalisaPasso are matched by index alone: a change of order
  // in one has to be made in all three.
  for (int i = 0; i < 6; ++i)
    contagens_.push_back(TFoAssistAnaliseComum::Contagem(grade, panel7, legendas[i], nomes[i]));
  c->addLayout(grade);
  // The seventh count, the declarations, has no legend and stays hidden, but must be in contagens_
  // because AnalisaPasso fills indices 0 to 6.
  auto* total = new QLabel(panel7);
  total->setObjectName(QStringLiteral("LbTotDecImp"));
  total->hide();
  contagens_.push_back(total);
  c->addSpacing(8);
  lblMsgErro_ = TextoAssistente("lblMsgErro", QString(), panel7);
  lblMsgErro_->hide();
  c->addWidget(lblMsgErro_);
  c->addWidget(CriaMostraRelatorio(panel7));
  c->addStretch(1);

  for (QWidget* p : {panel1, panel2, panel3, panel4, panel5, panel6, panel7}) AdicionaPainel(p);
}

// The usual path is 1, 2, 4, 5, 6, 7; a file whose declarant name is blank goes 1, 2, 6, 7. Each
// decision sets the next page before it answers.
void TFoAssistAnalise::CriaEstados() {
  using E = TEstadoAssist;
  auto estado = [this](int n, E::TDecisao d) { AdicionaEstado(std::make_unique<E>(this, n, n, std::move(d))); };
  estado(1, [](E& e, int botao) {
    e.DefineProximo(2);
    return botao == BotaoAssist::Concluir;
  });
  AdicionaEstado(std::make_unique<TEstadoArquivo>(this, 2, 2, [this](E& e, int botao) {
    // Cleared first, so that a second pass through this page with another file keeps nothing of
    // the earlier one.
    Declaracao().Limpa();
    Declaracao().ObtemContribuinte().DefineTipoNi(TiposNi::PorTamanho);
    if (!LeCabecalhoAmostra()) {
      // A refused year: the file page again, with its message shown.
      e.DefineProximo(2);
      return false;
    }
    ArquivoEntrada = platform::qstringToCp1252(EdArquivo()->text());
    // Without a declarant name the questions and the sample (pages 4 and 5) are passed over,
    // whichever button was pressed.
    if (QString::fromStdString(NomeDeclarante).trimmed().isEmpty()) {
      e.DefineProximo(6);
      return true;
    }
    e.DefineProximo(4);
    return botao == BotaoAssist::Concluir;
  }));
  estado(3, [](E& e, int) {
    e.DefineProximo(4);
    return false;
  });
  estado(4, [this](E& e, int botao) {
    LinhaGrade = 0;
    e.DefineProximo(5);
    return botao == BotaoAssist::Concluir;
  });
  estado(5, E::Vai(6, true));
  estado(6, [this](E& e, int) {
    // An interrupted run must not reach the results on page 7. This decision relies on
    // AnalisaPasso having run, as it reads the AnaliseOk set there.
    if (AnaliseInterrompida()) {
      e.DefineProximo(-1);
      return false;
    }
    // Only the text is set here; the label stays hidden until MostraResultado finds something in
    // the error file.
    lblMsgErro_->setText(AnaliseOk ? u("Declaração não apresentou nenhum problema durante a análise")
                                   : platform::cp1252ToQString(TErro::FormataMensagem(223, {})));
    e.DefineProximo(7);
    return false;
  });
  estado(7, E::Vai(0));
}

bool TFoAssistAnalise::PodeSair(int indice) {
  if (indice == 2) return PodeSairArquivo();
  if (indice == 4) {
    const TNatureza* n = Declaracao().ObtemNatureza();
    // Only nature code 7 must answer the first question: with neither button checked, error 359 is
    // shown and the page stays. A missing nature or another code passes.
    if (n && n->Codigo() == 7 && !RBNatSim()->isChecked() && !RBNatNao()->isChecked()) {
      TErro::Create(359).Mostra();
      return false;
    }
  }
  return true;
}

void TFoAssistAnalise::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  switch (n) {
    case 1:
      LigaBotoes(false, true, true, true);
      break;
    case 2: {
      const bool valido = ArquivoValido();
      LigaBotoes(true, valido, valido, true);
      EdArquivo()->setFocus();  // the page's first control
      // Leaves before FocaBotoes, so that the focus stays in the file name.
      return;
    }
    case 6:
      LigaBotoes(false, false, false, true);
      break;
    case 7:
      PaginaFinal();
      BtnOK()->setEnabled(true);
      break;
    default:
      LigaBotoes(true, true, true, true);
      break;
  }
  FocaBotoes();
}

// The answer is true even after an interrupted analysis; the decision of state 6 deals with that.
bool TFoAssistAnalise::ExecutaEstado(int n) {
  if (n == 6) AnalisaPasso();
  else if (n == 7) MostraResultado();
  return true;
}

void TFoAssistAnalise::AnalisaPasso() {
  // A driver of its own for every run.
  analisador_ = std::make_unique<TArquivoVesk>();
  BtnAvancar()->setEnabled(false);
  TVesk& v = Declaracao();
  v.DefineOperacao(2);
  // The administrator mark is touched only when FundoEmAberto holds; an unanswered question then
  // counts as no (0).
  if (FundoEmAberto(v, v.ObtemSituacaoEspecial() == 0)) v.DefineAdministradorFundos(RBNatSim()->isChecked() ? 1 : 0);
  AnaliseOk = Analisa();
  // Errors alone overrule Analisa's answer: 1 error makes AnaliseOk false, 3 warnings and no error
  // leave it as it was.
  if (Contadores.erros > 0) AnaliseOk = false;
  const int valores[] = {Contadores.beneficiariosAceitos, Contadores.beneficiariosRejeitados, Contadores.erros,
                         Contadores.avisos,               Contadores.fundosClubes,            Contadores.fontesJudiciais,
                         Contadores.declaracoes};
  for (int i = 0; i < 7; ++i) contagens_[static_cast<std::size_t>(i)]->setText(QString::number(valores[i]));
  // Must be read before the next line replaces the driver, whose working declaration goes with it.
  LeiautePosterior2005 = Analisador().DeclaracaoTrabalho().ObtemAnoApos2005();
  analisador_ = std::make_unique<TArquivoVesk>();
  if (AnaliseInterrompida()) Cancelado = true;
}

// The report checkbox and the message are shown only when a first line can be read from the error
// file; with no name, no file or an empty one they are left as they are.
void TFoAssistAnalise::MostraResultado() {
  ArquivoTexto erros;
  if (NomeArquivoErros.empty() || !erros.Abre(TArquivosErro::Arquivo(NomeArquivoErros + ".txt"))) return;
  std::string linha;
  if (erros.LeLinha(linha)) {
    checkMostrRel_->show();
    lblMsgErro_->show();
  }
  erros.Fecha();
}

bool ExecutaAssistAnalise(QWidget* dono, char /*modo*/, std::string& nomeErros, bool& mostraRelatorio,
                          int& quantidade, bool& cancelado, bool& posterior2005) {
  mostraRelatorio = false;
  if (existe) return false;
  existe = true;
  // Declared before the wizard and so destroyed after it: existe falls back to false once the
  // wizard is gone, on an early exit or exception too.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoAssistAnalise assistente(dono);
  assistente.NomeArquivoErros = nomeErros;
  assistente.BuscaInformacaoIni();
  cancelado = ExecutaModal(assistente) == QDialog::Rejected;
  assistente.GravaDadosIni();
  // Errors and warnings together: 2 errors and 3 warnings give 5.
  quantidade = assistente.Contadores.erros + assistente.Contadores.avisos;
  nomeErros = assistente.NomeArquivoErros;
  // isHidden rather than isVisible: the dialog is closed by now, so isVisible would be false for
  // any of its widgets, while isHidden still tells whether MostraResultado showed the checkbox.
  mostraRelatorio = !assistente.CheckMostrRel()->isHidden() && assistente.CheckMostrRel()->isChecked();
  posterior2005 = assistente.LeiautePosterior2005;
  // Success means that at least one declaration was counted, even if there were errors too.
  return assistente.Contadores.declaracoes > 0;
}

} // namespace vesk
