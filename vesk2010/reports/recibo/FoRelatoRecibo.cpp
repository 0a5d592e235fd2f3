/*
 * Prints the delivery receipt and, when the receipt file carries them, the fine notice and the
 * summons that follow it. ImprimeRelatoRecibo runs once over the delivery files: for each it gets
 * the settings, fills a new report with PreencheDadosRecibo, adds the reception data when a
 * receipt file passes its checks, and calls Imprime. The report is built from bands created once
 * in the constructor; their callbacks read the member state while pages are prepared. As Imprime
 * prepares the pages twice, AntesDeImprimir puts back whatever a pass changes. The notice bands
 * start disabled and are switched on by the access-code band, which prints just before them.
 */
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"

#include "bolk32cb/Bolk32cb.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/IniFile.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportText.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/reports/recibo/NotificacaoRecibo.h"
#include "vesknet10/Vesknet10.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::sansFont;
namespace fs = std::filesystem;

namespace {

// The height of a text row, and also the step between rows of wrapped text. The painted texts and
// the band heights reckoned for them both use it, so they stay in step when it changes.
constexpr double kLinha = 42;
const QString kMinisterio = QStringLiteral("MINISTÉRIO DA ECONOMIA E DAS FINANÇAS");
const QString kDeclaracao = QStringLiteral("DECLARAÇÃO DO IMPOSTO RETIDO NA FONTE");
const QString kEnderecoAutoridade = QStringLiteral("www.tolvane.gov.br");

QString Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// "1234,5" or "1234.5" as money with thousands and two decimals.
QString ValorTexto(const std::string& texto) {
  std::string t(platform::trim(texto));
  // Only the first point is turned into a comma, which is what the monetary parser is given:
  // "1234.5" becomes "1234,5".
  if (const auto p = t.find('.'); p != std::string::npos) t[p] = ',';
  std::int64_t valor = 0;
  TMonetario m;
  try {
    m.AtribuiTexto(t);
    valor = m.Valor();
  } catch (const std::exception&) {
    // Text that is no amount prints as zero instead of stopping the receipt. The test for the
    // suspended values in PreencheDadosRecibo then counts it as nothing to show.
    valor = 0;
  }
  return Q(TMonetario::FormataValor(valor, 2, true));
}

// "12.34.56.78.90" of a CRC: five pairs separated by points.
QString NumeroControle(const std::string& crc) {
  std::string r;
  // Each turn adds two digits and a point, fifteen characters in all, and the cut to fourteen
  // drops the last point. A shorter CRC is filled with blanks by ColunasRecibo.
  for (std::size_t i = 0; i < 5; ++i) r += ColunasRecibo(crc, 2 * i + 1, 2 * i + 2) + ".";
  return Q(r.substr(0, 14));
}

void MostraMensagemRecibo(std::uint16_t numero) {
  // The run's messages show even while the pending-issues window is open.
  platform::showMessage(Q(TErro::ObtemMensagem(numero) + "."), platform::DialogType::Error);
}

} // namespace

// Pointers to the bands and labels that MontaBandas adds to the report, kept so that the later
// steps can fill, hide or move them. Most of the labels have no initial value, so nothing here may
// be read before MontaBandas has run.
struct TFoRelatoRecibo::Rotulos {
  Band *cabecalho = nullptr, *extrato = nullptr, *colunas = nullptr, *detalhe = nullptr, *responsavel = nullptr,
       *observacao = nullptr, *assinatura = nullptr, *notificacao = nullptr, *intimacao = nullptr, *rodape = nullptr;
  Label *exercicio, *ano, *tipo, *situacao, *evento, *rotuloNi, *ni, *rotuloNome, *nome;
  platform::report::Shape* linhaCabecalho;
  Label *pf, *pj, *rend, *ded, *imp, *compAt, *compAnt, *sjRend, *sjDed, *sjImp, *sjDep;
  // The headings, captions and values of entries 06 to 11, shown or hidden as one group.
  std::vector<Label*> suspensa;
  std::array<Label*, 5> linha{};
  Label *nomeResp, *cpfResp, *dddResp, *telResp, *ramal, *faxResp, *emailResp;
  // The paragraphs of the observation; an empty list means the receipt has none, and the band then
  // shrinks to nothing.
  QStringList textoObservacao;
  Label *acessoNi, *numeroRecibo, *certificado, *recebida, *emData, *numeroAutoridade, *controleAssinatura;
  std::vector<Label*> caixaRecepcao;
  platform::report::Shape* linhaAssinatura;
  std::vector<platform::report::Shape*> formasRecepcao;
  Label *paginaRodape, *controleRodape;
  // Notice.
  Label *nNome, *nNi, *nExercicio, *nAno, *nLocal, *nEntrega, *nRecibo, *nNumero, *nDemonstrativo, *nEvento, *nPrazo,
      *nPrazoValor, *nDataEntrega, *nDataEntregaValor, *nAtraso, *nAtrasoValor, *nImposto, *nImpostoValor, *nFormula,
      *nFormulaValor, *nMultaPagar, *nMultaPagarValor, *nMultaQuadro, *nMultaQuadroValor, *nCodigo, *nAuditor, *nCargo;
  QStringList fatos;
  // Summons.
  Label *iNome, *iNi, *iExercicio, *iAno, *iLocal, *iEntrega, *iRecibo, *iNumero, *iQtd1, *iQtd2, *iAuditor,
      *iMatricula;
};

// The bands must exist before a pass starts, because the callbacks set after them write straight
// into the labels. AntesDeImprimir resets the state and ProximaLinha supplies the detail rows
// until it returns false.
TFoRelatoRecibo::TFoRelatoRecibo() : TFoRelato(QStringLiteral("Recibo de Entrega Vesk 2010")), r_(std::make_unique<Rotulos>()) {
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaBandas();
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
  Relatorio.needData = [this] { return ProximaLinha(); };
}

TFoRelatoRecibo::~TFoRelatoRecibo() = default;

// ---------------------------------------------------------------- bands

void TFoRelatoRecibo::MontaBandas() {
  Rotulos& r = *r_;
  // The band width is read once here; the positions below and the callbacks that wrap text later
  // all use this same value.
  const double w = Relatorio.bandWidth();
  auto negrito = [](Label& l, double pontos = 8) -> Label& {
    l.font = sansFont(pontos, true);
    return l;
  };

  // Page header.
  Band& c = Relatorio.addBand(BandType::PageHeader, 350);
  r.cabecalho = &c;
  negrito(c.addLabel("Ministerio", {0, 0, 1200, kLinha}, kMinisterio));
  negrito(c.addLabel("Secretaria", {0, 45, 1200, kLinha}, QStringLiteral("SECRETARIA DA TOLVANE DO BRASIL")));
  negrito(c.addLabel("Declaracao", {0, 90, 1250, kLinha}, kDeclaracao + QStringLiteral(" - Vesk 2010")));
  negrito(c.addLabel("Titulo", {0, 135, 1200, kLinha}, QStringLiteral("RECIBO DE ENTREGA")));
  r.exercicio = &negrito(c.addLabel("Exercicio", {1300, 0, w - 1300, kLinha}));
  r.ano = &negrito(c.addLabel("Ano", {1300, 45, w - 1300, kLinha}));
  r.tipo = &negrito(c.addLabel("Tipo", {1300, 90, w - 1300, kLinha}));
  r.situacao = &negrito(c.addLabel("Situacao", {1300, 135, w - 1300, kLinha}));
  r.evento = &negrito(c.addLabel("Evento", {1300, 180, w - 1300, kLinha}));
  negrito(c.addLabel("Identificacao", {0, 215, 900, kLinha}, QStringLiteral("Identificação do Declarante")));
  r.rotuloNi = &c.addLabel("RotuloNi", {0, 260, 300, kLinha});
  r.ni = &c.addLabel("Ni", {300, 260, 700, kLinha});
  r.rotuloNome = &c.addLabel("RotuloNome", {0, 302, 300, kLinha});
  r.nome = &c.addLabel("Nome", {300, 302, w - 300, kLinha});
  r.linhaCabecalho = &c.addLine({0, 346, w, 0}, 4);
  // The closing line alternates between printed headers. AntesDeImprimir starts it off, so the
  // first header has no line, the second has one and the third has none. The switch is made only
  // after a header was really printed, so a skipped one does not disturb the order.
  c.beforePrint = [this](Band&, bool&) { r_->linhaCabecalho->visible = linhaCabecalho_; };
  c.afterPrint = [this](Band&, bool impresso) {
    if (impresso) linhaCabecalho_ = !linhaCabecalho_;
  };

  // The extract of the declaration.
  Band& e = Relatorio.addBand(BandType::Title, 0);
  r.extrato = &e;
  // The running vertical position of the extract. The two helpers below take it by reference and
  // move it on, so the order of their calls is the order on paper.
  double y = 10;
  e.addLine({0, y, w, 0}, 3);
  negrito(e.addLabel("TitExtrato", {0, y + 8, 900, kLinha}, QStringLiteral("Extrato da Declaração")), 9);
  y += 60;
  // Adds a caption and its right-aligned value on one row and returns the value label for the data
  // step to fill. With a group, both labels join it, so that hiding the group leaves no caption
  // without its value.
  auto linha = [&](const QString& titulo, std::vector<Label*>* grupo = nullptr) -> Label& {
    Label& t = e.addLabel("L", {40, y, 1300, kLinha}, titulo);
    Label& v = e.addLabel("V", {1350, y, w - 1400, kLinha}, QString(), Align::Right);
    if (grupo) {
      grupo->push_back(&t);
      grupo->push_back(&v);
    }
    y += kLinha;
    return v;
  };
  auto titulo = [&](const QString& texto, std::vector<Label*>* grupo = nullptr) {
    Label& l = negrito(e.addLabel("H", {0, y + 6, 900, kLinha}, texto));
    if (grupo) grupo->push_back(&l);
    y += kLinha + 6;
  };
  r.pf = &linha(QStringLiteral("01. Beneficiários PF  "));
  r.pj = &linha(QStringLiteral("02. Beneficiários PJ  "));
  titulo(QStringLiteral("Valores"));
  r.rend = &linha(QStringLiteral("03. Rendimentos Tributáveis  "));
  r.ded = &linha(QStringLiteral("04. Deduções  "));
  r.imp = &linha(QStringLiteral("05. Imposto Retido  "));
  // The position after entry 05, where the extract ends when the suspended values are hidden.
  const double fimValores = y;
  titulo(QStringLiteral("Compensação Judicial"), &r.suspensa);
  r.compAt = &linha(QStringLiteral("06. Compensação Ano-Calendário por Decisão Judicial"), &r.suspensa);
  r.compAnt = &linha(QStringLiteral("07. Compensação Anos Anteriores por Decisão Judicial"), &r.suspensa);
  titulo(QStringLiteral("Tributação com Exigibilidade Suspensa"), &r.suspensa);
  r.sjRend = &linha(QStringLiteral("08. Rendimentos Tributáveis  "), &r.suspensa);
  r.sjDed = &linha(QStringLiteral("09. Deduções  "), &r.suspensa);
  r.sjImp = &linha(QStringLiteral("10. IRRF"), &r.suspensa);
  r.sjDep = &linha(QStringLiteral("11. Depósito Judicial"), &r.suspensa);
  const double fimSuspensa = y;
  // The band is sized at print time, because the suspended group is shown or hidden only when the
  // settings are read. With the steps above the values end at 328 and the group at 676, so the
  // band is 338 high without it and 686 with it. One label stands for the whole group, since all
  // of them are switched together.
  e.beforePrint = [this, fimValores, fimSuspensa](Band& banda, bool&) {
    const bool mostra = r_->suspensa.front()->visible;
    banda.setHeight((mostra ? fimSuspensa : fimValores) + 10);
  };

  // The funds caption, on the first page only.
  Band& h = Relatorio.addBand(BandType::ColumnHeader, 70);
  r.colunas = &h;
  h.addLine({0, 6, w, 0}, 3);
  negrito(h.addLabel("TitFundos", {0, 18, w, kLinha}, QStringLiteral("Fundos ou Clubes de Investimentos informados")));
  h.addLine({0, 64, w, 0}, 3);

  // One row of five values.
  Band& d = Relatorio.addBand(BandType::Detail, 45);
  r.detalhe = &d;
  for (std::size_t i = 0; i < 5; ++i)
    r.linha[i] = &d.addLabel("Linha", {i * w / 5, 4, w / 5 - 10, kLinha});
  // The flag is passed on before it is cleared: the single empty row of a receipt without a list
  // still prints, and a further one would not. With real rows the flag stays set for the whole
  // pass.
  d.beforePrint = [this](Band&, bool& imprime) {
    imprime = linhasPendentes_;
    if (semLinhas_) linhasPendentes_ = false;
  };

  // The person responsible.
  Band& s = Relatorio.addBand(BandType::Summary, 300);
  r.responsavel = &s;
  s.addLine({0, 8, w, 0}, 3);
  negrito(s.addLabel("TitResp", {0, 20, w, kLinha},
                     QStringLiteral("Dados da pessoa responsável pelo preenchimento da declaração")));
  // The caption takes 260 and the value starts at 270 from the same x, so the fields that share a
  // row need more than 270 plus the width of the value between them.
  auto campo = [&](const QString& rotulo, double x, double yy, double largura) -> Label& {
    s.addLabel("R", {x, yy, 260, kLinha}, rotulo);
    return s.addLabel("V", {x + 270, yy, largura, kLinha});
  };
  r.nomeResp = &campo(QStringLiteral("Nome:"), 0, 75, w - 300);
  r.cpfResp = &campo(QStringLiteral("CPF:"), 0, 120, 500);
  r.dddResp = &campo(QStringLiteral("DDD:"), 0, 165, 200);
  r.telResp = &campo(QStringLiteral("Telefone:"), 600, 165, 350);
  r.ramal = &campo(QStringLiteral("Ramal:"), 1300, 165, 300);
  r.faxResp = &campo(QStringLiteral("Fax:"), 0, 210, 500);
  r.emailResp = &campo(QStringLiteral("Correio Eletrônico:"), 0, 255, w - 300);

  // The observation: shown after a verified signature.
  Band& o = Relatorio.addChild(s, 0);
  r.observacao = &o;
  negrito(o.addLabel("TitAtencao", {0, 10, 400, kLinha}, QStringLiteral("Atenção:")));
  // Painted instead of set in labels, because the number of rows is known only once the text is
  // there. The beforePrint below has to wrap with the same font and width, or the band height no
  // longer matches what is drawn here.
  o.paint = [this, w](QPainter& p, const QRectF&) {
    const QFont fonte = sansFont(8);
    p.setFont(fonte);
    p.setPen(Qt::black);
    double yy = 60;
    for (const QString& l : r_->textoObservacao) {
      for (const QString& parte : platform::report::wrapText(l, fonte, w - 40)) {
        p.drawText(QPointF(20, yy + QFontMetricsF(fonte).ascent()), parte);
        yy += kLinha;
      }
      if (l.isEmpty()) yy += kLinha;
    }
  };
  // Without an observation the band takes no room, and the access code
  // follows the responsible's data.
  o.beforePrint = [this, w](Band& banda, bool&) {
    int linhas = 0;
    for (const QString& l : r_->textoObservacao)
      linhas += std::max<int>(1, static_cast<int>(platform::report::wrapText(l, sansFont(8), w - 40).size()));
    const bool vazia = r_->textoObservacao.isEmpty();
    banda.label(QStringLiteral("TitAtencao"))->visible = !vazia;
    banda.setHeight(vazia ? 0 : 70 + linhas * kLinha);
    // Remembered for the next band, which draws its separating line only when it lands on another
    // page than this one.
    paginaObservacao_ = Relatorio.pageNumber();
  };

  // The access code and the reception statement.
  Band& a = Relatorio.addChild(o, 330);
  r.assinatura = &a;
  r.linhaAssinatura = &a.addLine({0, 6, w, 0}, 3);
  a.addRectangle({0, 30, 880, 200}, 4);
  negrito(a.addLabel("TitAcesso", {20, 45, 840, kLinha}, QStringLiteral("CÓDIGO DE ACESSO")));
  r.acessoNi = &a.addLabel("AcessoNi", {20, 100, 840, kLinha});
  r.numeroRecibo = &a.addLabel("NumeroRecibo", {20, 150, 840, kLinha});
  r.certificado = &a.addLabel("Certificado", {0, 250, w, kLinha});
  r.formasRecepcao.push_back(&a.addRectangle({960, 30, w - 960, 200}, 4));
  r.recebida = &a.addLabel("Recebida", {980, 45, w - 1000, kLinha},
                           QStringLiteral("Declaração recebida via internet pelo agente receptor ZENTRAVA"));
  r.emData = &a.addLabel("EmData", {980, 100, w - 1000, kLinha});
  r.numeroAutoridade = &negrito(a.addLabel("NumeroAutoridade", {980, 150, w - 1000, kLinha}), 9);
  r.controleAssinatura = &a.addLabel("ControleAssinatura", {960, 250, w - 960, kLinha}, QString(), Align::Center);
  r.caixaRecepcao = {r.recebida, r.emData, r.numeroAutoridade, r.controleAssinatura};
  // Without a verified signature the reception box, its texts and the control number under it stay
  // hidden, and only the access code prints.
  a.beforePrint = [this](Band&, bool&) {
    r_->linhaAssinatura->visible = Relatorio.pageNumber() != paginaObservacao_;
    for (Label* l : r_->caixaRecepcao) l->visible = assinada_;
    for (auto* f : r_->formasRecepcao) f->visible = assinada_;
  };
  // Once the access code is on paper, footers printed from then on omit the control number, and
  // the notice and the summons are filled and enabled. This has to happen here, since both bands
  // come directly after this one. When the band was not printed nothing changes.
  a.afterPrint = [this](Band&, bool impresso) {
    if (!impresso) return;
    r_->controleRodape->visible = false;
    PreparaNotificacao();
  };

  // The fine notice.
  Band& n = Relatorio.addChild(a, 1500);
  r.notificacao = &n;
  n.setEnabled(false);
  double ny = 20;
  TFoRelato::DesenhaLogotipo(n, w, ny);
  negrito(n.addLabel("NMin", {0, ny, 1400, kLinha}, kMinisterio));
  negrito(n.addLabel("NSec", {0, ny + 45, 1400, kLinha}, QStringLiteral("Secretaria da Tolvane do Brasil")));
  negrito(n.addLabel("NTit", {0, ny + 100, 1500, kLinha}, QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Vesk 2010")), 11);
  ny += 170;
  // Draws a framed cell 90 high with a small caption and returns the label for its value. The rows
  // below therefore advance by 90 to touch each other and by more to leave a gap.
  auto celula = [](Band& b, const QString& legenda, double x, double yy, double largura) -> Label& {
    b.addRectangle({x, yy, largura, 90}, 2);
    b.addLabel("T", {x + 8, yy + 6, largura - 16, 36}, legenda).font = sansFont(6, true);
    return b.addLabel("V", {x + 8, yy + 44, largura - 16, kLinha});
  };
  r.nNome = &celula(n, QStringLiteral("IDENTIFICAÇÃO DO CONTRIBUINTE"), 0, ny, 1300);
  r.nNi = &celula(n, QStringLiteral("INSCRIÇÃO NO CPF/CNPJ"), 1300, ny, w - 1300);
  ny += 90;
  r.nExercicio = &celula(n, QStringLiteral("EXERC."), 0, ny, 180);
  r.nAno = &celula(n, QStringLiteral("ANO-CAL."), 180, ny, 200);
  r.nLocal = &celula(n, QStringLiteral("LOCAL/MUNICÍPIO"), 380, ny, 280);
  r.nEntrega = &celula(n, QStringLiteral("DATA/HORA/ENTREGA"), 660, ny, 420);
  r.nRecibo = &celula(n, QStringLiteral("Nº DO RECIBO"), 1080, ny, 380);
  r.nNumero = &celula(n, QStringLiteral("Nº NOTIFICAÇÃO"), 1460, ny, w - 1460);
  ny += 110;
  r.nDemonstrativo = &negrito(n.addLabel("NDem", {0, ny, w, kLinha}));
  ny += 50;
  // Takes the pointers by reference and sets both, because most of these captions change with the
  // kind of notice and are filled later by PreparaNotificacao. The event caption is fixed, so its
  // pointer is only a local one.
  auto par = [&](Label*& legenda, Label*& valor) {
    legenda = &n.addLabel("NT", {0, ny, 1350, kLinha});
    valor = &n.addLabel("NV", {1360, ny, w - 1360, kLinha}, QString(), Align::Right);
    ny += kLinha;
  };
  Label* eventoTitulo = nullptr;
  par(eventoTitulo, r.nEvento);
  eventoTitulo->text = QStringLiteral("DATA DO EVENTO");
  par(r.nPrazo, r.nPrazoValor);
  par(r.nDataEntrega, r.nDataEntregaValor);
  par(r.nAtraso, r.nAtrasoValor);
  par(r.nImposto, r.nImpostoValor);
  par(r.nFormula, r.nFormulaValor);
  par(r.nMultaPagar, r.nMultaPagarValor);
  ny += 20;
  n.addRectangle({0, ny, w, 150}, 3);
  negrito(n.addLabel("NCred", {20, ny + 10, 1200, kLinha}, QStringLiteral("CRÉDITO TRIBUTÁRIO APURADO")));
  negrito(n.addLabel("NReais", {1360, ny + 10, w - 1380, kLinha}, QStringLiteral("VALOR EM REAIS"), Align::Right));
  r.nMultaQuadro = &n.addLabel("NMQ", {20, ny + 55, 1300, kLinha});
  r.nMultaQuadroValor = &n.addLabel("NMQV", {1360, ny + 55, w - 1380, kLinha}, QString(), Align::Right);
  r.nCodigo = &n.addLabel("NCod", {20, ny + 100, 1000, kLinha});
  ny += 170;
  // Everything above has a fixed place; from here down the position depends on how many rows the
  // facts need.
  const double topoFatos = ny;
  n.paint = [this, w, topoFatos](QPainter& p, const QRectF&) {
    const QFont fonte = sansFont(8);
    p.setFont(fonte);
    p.setPen(Qt::black);
    double yy = topoFatos;
    for (const QString& l : r_->fatos) {
      for (const QString& parte : platform::report::wrapText(l, fonte, w))
        p.drawText(QPointF(0, (yy += kLinha) - kLinha + QFontMetricsF(fonte).ascent()), parte);
      yy += 15;
    }
  };
  // Placed at zero for now; the callback below moves both labels under the facts before the band
  // prints.
  r.nAuditor = &n.addLabel("NAud", {0, 0, w, kLinha});
  r.nCargo = &n.addLabel("NCargo", {0, 0, w, kLinha});
  // Repeats the wrapping of the paint step to find where the facts end, with 15 after each
  // paragraph. Two facts of three and one rows take 126 + 15 + 42 + 15 = 198, which puts the name
  // at 238, the office at 283 and the band's end at 338 below the top of the facts.
  n.beforePrint = [this, w, topoFatos](Band& banda, bool&) {
    double yy = topoFatos;
    for (const QString& l : r_->fatos)
      yy += kLinha * static_cast<double>(platform::report::wrapText(l, sansFont(8), w).size()) + 15;
    r_->nAuditor->rect.moveTop(yy + 40);
    r_->nCargo->rect.moveTop(yy + 85);
    banda.setHeight(yy + 140);
  };

  // The summons, from a new page.
  Band& it = Relatorio.addChild(n, 1400);
  r.intimacao = &it;
  it.setEnabled(false);
  double iy = 20;
  TFoRelato::DesenhaLogotipo(it, w, iy);
  negrito(it.addLabel("IMin", {0, iy, 1400, kLinha}, kMinisterio));
  negrito(it.addLabel("ISec", {0, iy + 45, 1400, kLinha}, QStringLiteral("Secretaria da Tolvane do Brasil")));
  negrito(it.addLabel("ITit", {0, iy + 100, 1500, kLinha}, QStringLiteral("INTIMAÇÃO - Vesk 2010")), 11);
  iy += 170;
  negrito(it.addLabel("I1", {0, iy, w, kLinha}, QStringLiteral("1 - IDENTIFICAÇÃO DO CONTRIBUINTE")));
  iy += 45;
  r.iNome = &celula(it, QStringLiteral("NOME/NOME EMPRESARIAL"), 0, iy, 1300);
  r.iNi = &celula(it, QStringLiteral("INSCRIÇÃO NO CPF/CNPJ"), 1300, iy, w - 1300);
  iy += 105;
  negrito(it.addLabel("I2", {0, iy, w, kLinha}, QStringLiteral("2 - LAVRATURA")));
  iy += 45;
  r.iExercicio = &celula(it, QStringLiteral("EXERC."), 0, iy, 180);
  r.iAno = &celula(it, QStringLiteral("ANO-CAL."), 180, iy, 200);
  r.iLocal = &celula(it, QStringLiteral("LOCAL/MUNICÍPIO"), 380, iy, 280);
  r.iEntrega = &celula(it, QStringLiteral("DATA/HORA/ENTREGA"), 660, iy, 420);
  r.iRecibo = &celula(it, QStringLiteral("Nº DO RECIBO"), 1080, iy, 380);
  r.iNumero = &celula(it, QStringLiteral("Nº INTIMAÇÃO"), 1460, iy, w - 1460);
  iy += 105;
  negrito(it.addLabel("I3", {0, iy, w, kLinha}, QStringLiteral("3 - Dados da Vesk")));
  iy += 45;
  r.iQtd1 = &celula(it, QStringLiteral("Quant. de beneficiários informados no ano-calendário 2008"), 0, iy, w / 2);
  r.iQtd2 = &celula(it, QStringLiteral("Quant. de beneficiários informados no ano-calendário 2009"), w / 2, iy, w / 2);
  iy += 105;
  negrito(it.addLabel("I4", {0, iy, w, kLinha}, QStringLiteral("4 - DESCRIÇÃO DOS FATOS E ENQUADRAMENTO LEGAL")));
  iy += 50;
  const QStringList fatosIntimacao = {
      QStringLiteral("A  Vesk  apresentada referente ao ano-calendário de 2009  contém  uma  diferença   significativa  "
                     "na   quantidade de beneficiários informados em relação à Vesk apresentada relativa ao "
                     "ano-calendário de 2008."),
      QStringLiteral("Fica o contribuinte intimado a justificar as diferenças apontadas na presente Intimação, e, sendo "
                     "o caso,  apresentar Vesk Retificadora."),
      QStringLiteral("Caso sejam verificadas outras divergências entre  as  informações corretas e as constantes da "
                     "Vesk original apresentada para o período, deve ser apresentada  declaração  retificadora  no "
                     "prazo abaixo estabelecido."),
      QString(),
      QStringLiteral("Base Legal: legislação do imposto sobre a renda retido na fonte; normas da Secretaria da Tolvane "
                     "do Brasil que instituem a Vesk; legislação do processo administrativo fiscal; legislação das "
                     "penalidades por falta ou atraso de declaração."),
      QString(),
      QStringLiteral("Para justificar, acesse o endereço:"),
      kEnderecoAutoridade + QStringLiteral(" - Serviços/Extratos - Processamento Declarações/Vesk."),
  };
  // This text does not depend on the receipt, so it can be wrapped once into labels while the band
  // is built, unlike the facts of the notice. An entry that wraps to no parts leaves one blank
  // row.
  for (const QString& l : fatosIntimacao) {
    const auto partes = platform::report::wrapText(l, sansFont(8), w);
    if (partes.isEmpty()) iy += kLinha;
    for (const QString& parte : partes) {
      it.addLabel("IF", {0, iy, w, kLinha}, parte);
      iy += kLinha;
    }
  }
  iy += 20;
  negrito(it.addLabel("I5", {0, iy, w, kLinha}, QStringLiteral("5 - INTIMAÇÃO")));
  iy += 45;
  for (const QString& parte : platform::report::wrapText(
           QStringLiteral("Fica o sujeito passivo acima identificado INTIMADO a sanar e/ou justificar a(s) "
                          "irregularidade(s) apontada(s) no item 4, no prazo de 10 dias contados da ciência desta "
                          "Intimação."),
           sansFont(8), w)) {
    it.addLabel("II", {0, iy, w, kLinha}, parte);
    iy += kLinha;
  }
  iy += 20;
  negrito(it.addLabel("I6", {0, iy, w, kLinha}, QStringLiteral("6 - AUDITOR-FISCAL DA TOLVANE DO BRASIL")));
  iy += 45;
  it.addLabel("INomeT", {0, iy, 250, kLinha}, QStringLiteral("Nome:"));
  r.iAuditor = &it.addLabel("INome", {260, iy, w - 260, kLinha});
  iy += kLinha;
  it.addLabel("IMatT", {0, iy, 250, kLinha}, QStringLiteral("Matrícula:"));
  r.iMatricula = &it.addLabel("IMat", {260, iy, 600, kLinha});
  // The height follows from the wrapped text above and replaces the one given when the band was
  // added.
  it.setHeight(iy + 60);
  it.beforePrint = [this](Band&, bool&) { Relatorio.newPage(); };

  // Page footer.
  Band& f = Relatorio.addBand(BandType::PageFooter, 90);
  r.rodape = &f;
  f.addLine({0, 6, w, 0}, 3);
  // The text is worked out for each page as it is printed. During the first pass the total is
  // still 0; the second pass shows the number counted by the first.
  r.paginaRodape = &f.addLabel("Pagina", {0, 25, 600, kLinha}, [this] {
    return QStringLiteral("Página: %1 de %2").arg(Relatorio.pageNumber()).arg(totalPaginas_);
  });
  r.controleRodape = &f.addLabel("Controle", {0, 25, w, kLinha}, QString(), Align::Center);
}

// ---------------------------------------------------------------- data

bool TFoRelatoRecibo::PreencheDadosRecibo(const platform::IniFile& ini) {
  // Reads the settings into the labels and into the members the later steps use, so it has to run
  // before MostraAssinatura and Imprime. False means that the year is unusable, and the labels are
  // then only partly filled.
  Rotulos& r = *r_;
  // Only "1" makes the declarant an individual; any other value, or none, is treated as a company.
  // This choice also keeps ProximaLinha from listing funds for an individual.
  pessoaFisica_ = ini.read("Declarante", "IN_PF_PJ", "2") == "1";
  declarante_ = ini.read("Declarante", "NR_DECLAR", "E");
  nome_ = ini.read("Declarante", "NM_DECLAR", "E");
  r.rotuloNi->text = pessoaFisica_ ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:");
  r.rotuloNome->text = pessoaFisica_ ? QStringLiteral("Nome:") : QStringLiteral("Nome Empresarial:");
  r.ni->text = Q(declarante_);
  r.nome->text = Q(nome_);

  ano_ = ini.read("Declaracao", "AN_RETENCAO", "E");
  // The exercise is reckoned from a year of digits, which this program
  // writes with four: a larger one is no receipt settings of its own.
  const bool digitos = !ano_.empty() && SomenteDigitos(ano_);
  // "2009" gives 2009, "10000" is digits but too large and refuses the settings, and the default
  // "E" is not digits: it goes on without a number, and the exercise stays blank.
  anoNumero_ = digitos ? InteiroAte(ano_, 9999) : std::nullopt;
  if (digitos && !anoNumero_) return false;
  r.ano->text = QStringLiteral("Ano-Calendário: ") + Q(ano_);
  encerramento_ = ini.read("Declaracao", "Encerra", "NAO") != "NAO";
  exercicio_.clear();
  if (!encerramento_) {
    r.situacao->text.clear();
    r.evento->text.clear();
    // An ordinary declaration belongs to the exercise after its year, 2009 to 2010. One that
    // closes the declarant's activity, in the branch below, keeps its own year.
    if (anoNumero_) exercicio_ = std::to_string(*anoNumero_ + 1);
  } else {
    const bool tipo1 = ini.read("Declaracao", "TP_EVENTO", "1") == "1";
    QString situacao = pessoaFisica_ ? (tipo1 ? QStringLiteral("Encerramento de espólio")
                                               : QStringLiteral("Saída Definitiva do País"))
                                     : QStringLiteral("Extinção");
    const QDate data = QDate::fromString(Q(ini.read("Declaracao", "DT_EVENTO")), QStringLiteral("dd/MM/yyyy"));
    // A date that cannot be read becomes empty text, so neither the header nor the notice repeats
    // it.
    dataEvento_ = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")).toStdString() : std::string();
    // For 2003 the header has one wording for individuals and companies and no event date. The
    // date itself stays in dataEvento_, where the notice takes it from.
    if (ano_ == "2003") {
      situacao = QStringLiteral("Extinção");
      r.evento->text.clear();
    } else {
      r.evento->text = QStringLiteral("Data do evento: ") + QString::fromStdString(dataEvento_);
    }
    r.situacao->text = situacao;
    if (anoNumero_) exercicio_ = ano_;
  }
  r.exercicio->text = exercicio_.empty() ? QString() : QStringLiteral("Exercício: ") + Q(exercicio_);
  r.tipo->text = ini.read("Declaracao", "TP_Arquivo", "E") == "R" ? QStringLiteral("Tipo: Retificadora")
                                                                    : QStringLiteral("Tipo: Original");

  r.pf->text = Q(ini.read("Declaracao", "NR_BENEF_PF", "0"));
  r.pj->text = Q(ini.read("Declaracao", "NR_BENEF_PJ", "0"));
  r.rend->text = ValorTexto(ini.read("Valores", "VL_REND", "0"));
  r.ded->text = ValorTexto(ini.read("Valores", "VL_DEDUC", "0"));
  r.imp->text = ValorTexto(ini.read("Valores", "VL_IMPOSTO", "0"));
  // Three of the keys also exist in the section read above; these come from "ValoresSJ", so the
  // pairs must stay tied to that section.
  const std::pair<Label*, const char*> suspensas[] = {{r.compAt, "VL_COMP_AT"}, {r.compAnt, "VL_COMP_ANT"},
                                                      {r.sjRend, "VL_REND"},   {r.sjDed, "VL_DEDUC"},
                                                      {r.sjImp, "VL_IMPOSTO"}, {r.sjDep, "VL_DEPOSITO"}};
  bool algum = false;
  for (const auto& [rotulo, chave] : suspensas) {
    rotulo->text = ValorTexto(ini.read("ValoresSJ", chave, "0"));
    // Compares the formatted text, so the test depends on the form ValorTexto gives to zero. A
    // single value that differs is enough to show the whole group, the zero ones included.
    algum = algum || rotulo->text != QStringLiteral("0,00");
  }
  for (Label* l : r.suspensa) l->visible = algum;

  r.nomeResp->text = Q(ini.read("Responsavel", "NM_RESP"));
  r.cpfResp->text = Q(ini.read("Responsavel", "CPF_RESP"));
  r.dddResp->text = Q(ini.read("Responsavel", "DDD_RESP"));
  r.telResp->text = Q(ini.read("Responsavel", "TEL_RESP"));
  r.ramal->text = Q(ini.read("Responsavel", "RAMAL"));
  r.faxResp->text = Q(ini.read("Responsavel", "FAX_RESP"));
  r.emailResp->text = Q(ini.read("Responsavel", "EMAIL_RESP"));

  // The three lists behind the detail rows; ProximaLinha walks them with one cursor each and
  // prints the values, not the keys.
  original_ = ini.entries("Original");
  retificadora_ = ini.entries("Retificadora");
  anexos_ = ini.entries("Anexos");

  crc_ = ini.read("Declaracao", "CRC", "0");
  hash_ = ini.read("Declaracao", "HASH_DECL", "E");
  // The same control number goes to the footer and under the reception box. The footer one is
  // hidden after the access-code band has printed.
  r.controleRodape->text = r.controleAssinatura->text = NumeroControle(crc_);
  // The receipt number is derived from the CRC and then formatted in place; the notice takes its
  // own from the hash instead.
  std::string recibo = NumeroReciboNotificacao(crc_);
  TNumeroRecibo::Formata(recibo);
  r.numeroRecibo->text = QStringLiteral("Nº do Recibo: ") + Q(recibo);
  r.acessoNi->text = (pessoaFisica_ ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + Q(declarante_);
  return true;
}

// For a receipt whose check returned Imprime only: it marks the report as signed, which makes the
// reception box visible. The year must already have been read, since it decides the wording of the
// observation.
void TFoRelatoRecibo::MostraAssinatura(const TArquivoRecibo& rec) {
  Rotulos& r = *r_;
  assinada_ = true;
  auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
  r.emData->text = QStringLiteral("em ") + dois(rec.Dia) + "/" + dois(rec.Mes) + "/" + QString::number(rec.Ano) +
                   QStringLiteral(" às ") + dois(rec.Hora) + ":" + dois(rec.Minuto) + ":" + dois(rec.Segundo);
  r.numeroAutoridade->text = Q(rec.NumeroRecibo);
  // Both forms are kept for the notice, which prints the date alone in one place and the date with
  // the time, as in "05/03/2010 - 14:07:09", in another.
  dataRecepcao_ = rec.DataRecepcao;
  momentoRecepcao_ = (dois(rec.Dia) + "/" + dois(rec.Mes) + "/" + QString::number(rec.Ano) + " - " + dois(rec.Hora) +
                      ":" + dois(rec.Minuto) + ":" + dois(rec.Segundo))
                         .toStdString();
  r.textoObservacao.clear();
  // The years are compared as text, which orders four-digit years correctly. The placeholder "E"
  // sorts after the digits, so it passes this test and the one for 2002 below.
  if (ano_ < "1999") return;
  r.textoObservacao << QStringLiteral("Esta declaração será processada posteriormente, estando sujeita à rejeição.");
  // A reception date that is no date gets no processing date.
  const QDate recepcao = QDate::fromString(QString::fromStdString(rec.DataRecepcao), QStringLiteral("dd/MM/yyyy"));
  // The result is announced for seven days after reception: 28/02/2010 gives 07/03/2010.
  r.textoObservacao << (recepcao.isValid()
                       ? QStringLiteral("A partir de ") + recepcao.addDays(7).toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral(", consulte o resultado do processamento, acessando a página da "
                                            "Secretaria da Tolvane do Brasil")
                       : QStringLiteral("Consulte o resultado do processamento acessando a página da Secretaria da "
                                        "Tolvane do Brasil"));
  r.textoObservacao << QStringLiteral("(") + kEnderecoAutoridade +
                      QStringLiteral("),  informando os dados contidos no Código de Acesso deste Recibo de Entrega.");
  r.textoObservacao << QString();
  if (ano_ >= "2002")
    r.textoObservacao << QStringLiteral("Para retificar esta declaração, caso não seja utilizada a certificação digital, "
                                   "será exigido o nº do recibo informado abaixo.");
}

// Called whatever the check returned, and before MostraAssinatura. The NC line is stored as read
// and is parsed again each time the notice is prepared or the BOLK printed.
void TFoRelatoRecibo::DefineRecibo(const TArquivoRecibo& rec) {
  notificacao_ = rec.Notificacao;
  intimacao_ = rec.Intimacao;
  linhaNc_ = rec.LinhaNc;
  r_->certificado->text = platform::cp1252ToQString(platform::utf8ToCp1252(rec.LinhaCertificado));
}

// ---------------------------------------------------------------- walk

void TFoRelatoRecibo::AntesDeImprimir() {
  // Undoes what the previous pass left behind. Without it the second pass of Imprime would start
  // with the cursors at the end of the lists, the detail and the funds caption possibly shrunk to
  // nothing, the control number hidden, and the page header switched off by a notice.
  Rotulos& r = *r_;
  cursorOriginal_ = cursorRetificadora_ = cursorAnexos_ = 0;
  linhasPendentes_ = true;
  semLinhas_ = false;
  algumaLinha_ = false;
  linhaCabecalho_ = false;
  paginaObservacao_ = 0;
  r.rodape->setEnabled(true);
  r.controleRodape->visible = true;
  r.colunas->setEnabled(true);
  r.colunas->setHeight(70);
  r.detalhe->setHeight(45);
  r.cabecalho->setEnabled(true);
  r.notificacao->setEnabled(false);
  r.intimacao->setEnabled(false);
}

// Fills one row of five from the cursor on and leaves the remaining cells blank. The column is the
// cursor modulo five, so a list has to be walked from 0 by this method alone: seven entries give a
// row of five and then a row of two. It returns true without looking at the list, so the caller
// must first make sure that entries remain.
bool TFoRelatoRecibo::PreencheLinha(const std::vector<std::pair<std::string, std::string>>& lista,
                                    std::size_t largura, std::size_t& cursor) {
  for (Label* l : r_->linha) l->text.clear();
  while (cursor < lista.size()) {
    // Only the first characters of the value are printed: four for the establishments, eighteen
    // for the annexes.
    r_->linha[cursor % 5]->text = Q(lista[cursor].second.substr(0, largura));
    ++cursor;
    if (cursor % 5 == 0) break;
  }
  return true;
}

bool TFoRelatoRecibo::ProximaLinha() {
  Relatorio.setProgress(45);
  const std::size_t estabelecimentos = original_.size() + retificadora_.size();
  bool mais = false;
  // A company with a single establishment and no annexes has nothing to list, and an individual
  // never has.
  if ((estabelecimentos != 1 || !anexos_.empty()) && !pessoaFisica_) {
    // The lists follow one another and each starts on a row of its own. Seven originals, two
    // rectifying ones and one annex make rows of 5, 2, 2 and 1. With a single establishment only
    // the annexes are listed.
    if (estabelecimentos > 1 && cursorOriginal_ < original_.size())
      mais = PreencheLinha(original_, 4, cursorOriginal_);
    else if (estabelecimentos > 1 && cursorRetificadora_ < retificadora_.size())
      mais = PreencheLinha(retificadora_, 4, cursorRetificadora_);
    else if (cursorAnexos_ < anexos_.size())
      mais = PreencheLinha(anexos_, 18, cursorAnexos_);
  }
  if (mais) {
    algumaLinha_ = true;
  } else if (!algumaLinha_ && !semLinhas_) {
    // Nothing to list (an individual, a single establishment, or empty
    // lists): one invisible row, so that the receipt prints its other bands.
    semLinhas_ = true;
    for (Label* l : r_->linha) l->text.clear();
    // With the detail at no height and the caption disabled, the row leaves no gap between the
    // extract and the responsible's data. AntesDeImprimir restores both before the next pass.
    r_->detalhe->setHeight(0);
    r_->colunas->setHeight(0);
    r_->colunas->setEnabled(false);
    mais = true;
  }
  if (!mais) Relatorio.setProgress(100);
  return mais;
}

void TFoRelatoRecibo::PreparaNotificacao() {
  // With neither document the two bands stay disabled and the page header stays on.
  if (!notificacao_ && !intimacao_) return;
  Rotulos& r = *r_;
  // The line is parsed here, during the printing pass, so this runs once for each pass and has to
  // give the same labels both times.
  const TLinhaNotificacao nc(linhaNc_);
  const QString local = Q(nc.Local);
  const QString entrega = QString::fromStdString(momentoRecepcao_);
  const QString recibo = Q(NumeroReciboNotificacao(hash_));
  if (notificacao_) {
    r.nNome->text = Q(nome_);
    r.nNi->text = Q(declarante_);
    r.nExercicio->text = Q(exercicio_);
    r.nAno->text = Q(ano_);
    r.nLocal->text = local;
    r.nEntrega->text = entrega;
    r.nRecibo->text = recibo;
    r.nNumero->text = Q(NumeroNotificacao(hash_, declarante_));
    r.nEvento->text = encerramento_ ? QString::fromStdString(dataEvento_) : QString();
    // The wording depends on the kind of notice, the year and the exercise, so captions and values
    // come together from one place and are copied into their labels here.
    const TTextosNotificacao t = TextosNotificacao(nc, ano_, exercicio_);
    r.nDemonstrativo->text = t.Demonstrativo;
    r.nPrazo->text = t.Prazo;
    r.nPrazoValor->text = Q(PrazoEntrega(ano_, encerramento_, nc).Prazo);
    // For some notices the deadline row has a caption but no value; the value is hidden then,
    // though its text is set.
    r.nPrazoValor->visible = t.MostraPrazo;
    r.nDataEntrega->text = t.Entrega;
    r.nDataEntregaValor->text = QString::fromStdString(dataRecepcao_);
    r.nAtraso->text = t.Atraso;
    r.nAtrasoValor->text = t.ValorAtraso;
    r.nImposto->text = t.Imposto;
    r.nImpostoValor->text = t.ValorImposto;
    r.nFormula->text = t.Formula;
    r.nFormulaValor->text = Q(std::string(platform::trim(nc.FormulaMulta)));
    r.nMultaPagar->text = t.MultaPagar;
    // The fine appears twice, in the calculation and in the box of the assessed credit, and both
    // labels get the same text.
    r.nMultaPagarValor->text = r.nMultaQuadroValor->text = QStringLiteral("R$ ") + ValorRecibo(nc.Multa);
    r.nMultaQuadro->text = t.MultaQuadro;
    r.nCodigo->text = t.CodigoReceita;
    r.fatos = t.Fatos;
    r.nAuditor->text = Q(nc.Auditor) + QStringLiteral(" - MATRIC. ") + Q(nc.Matricula);
    r.nCargo->text = (nc.AuditorFiscal ? QStringLiteral("AUDITOR-FISCAL DA TOLVANE DO BRASIL - ")
                                       : QStringLiteral("ANALISTA-TRIBUTÁRIO DA TOLVANE DO BRASIL - ")) +
                     (nc.Delegacia ? QStringLiteral("DELEGACIA DA TOLVANE DO BRASIL")
                                   : QStringLiteral("INSPETORIA DA TOLVANE DO BRASIL"));
    // The notice has its own heading, so pages started from here on do not repeat the receipt's
    // header. The summons does the same below, for a receipt that has no notice.
    r.cabecalho->setEnabled(false);
    r.notificacao->setEnabled(true);
  }
  if (intimacao_) {
    r.iNome->text = Q(nome_);
    r.iNi->text = Q(declarante_);
    // Reckoned from the year alone, whereas the notice uses the exercise chosen for the
    // declaration. Without a numeric year the cell stays empty.
    r.iExercicio->text = anoNumero_ ? QString::number(*anoNumero_ + 1) : QString();
    r.iAno->text = Q(ano_);
    r.iLocal->text = local;
    r.iEntrega->text = entrega;
    r.iRecibo->text = recibo;
    r.iNumero->text = Q(NumeroIntimacao(hash_, declarante_));
    r.iQtd1->text = Q(nc.Quantidade1);
    r.iQtd2->text = Q(nc.Quantidade2);
    r.iAuditor->text = Q(nc.Auditor);
    r.iMatricula->text = Q(nc.Matricula);
    r.cabecalho->setEnabled(false);
    r.intimacao->setEnabled(true);
  }
}

bool TFoRelatoRecibo::Imprime() {
  {
    // This printer object serves only to learn the paper size and is gone before the pages are
    // prepared.
    QPrinter impressora;
    AjustaPapel(impressora);
    Relatorio.setPaper(impressora.pageLayout().pageSize());
  }
  // A first pass counts the pages the footer shows.
  totalPaginas_ = 0;
  Relatorio.prepare();
  totalPaginas_ = Relatorio.pageStore() ? Relatorio.pageStore()->count() : 0;
  // The second pass lays out the same pages with the total now known. The store is fetched again
  // afterwards, so that the pages printed are those of this pass.
  Relatorio.prepare();
  const auto paginas = Relatorio.pageStore();
  // A missing store or an empty one counts as a failed print, and the page count is read only
  // after the store is known to exist.
  const bool impresso =
      paginas && paginas->count() > 0 && platform::report::printPages(*paginas, Relatorio.title(), 1, paginas->count());
  if (!impresso) FalhaImpressao();
  // Depends on the notice alone; what becomes of the BOLK is reported by its own message and does
  // not alter the result returned.
  if (notificacao_) ImprimeBolk();
  return impresso;
}

void TFoRelatoRecibo::ImprimeBolk() {
  const TLinhaNotificacao nc(linhaNc_);
  // The array has to outlive the call below, which receives pointers into its seventeen strings in
  // their order.
  const auto a = ArgumentosBolk(nc, nome_, declarante_, PrazoEntrega(ano_, encerramento_, nc).Periodo, dataRecepcao_);
  const int r = BolkPreto(a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str(), a[4].c_str(), a[5].c_str(),
                          a[6].c_str(), a[7].c_str(), a[8].c_str(), a[9].c_str(), a[10].c_str(), a[11].c_str(),
                          a[12].c_str(), a[13].c_str(), a[14].c_str(), a[15].c_str(), a[16].c_str());
  // 1 is the only answer taken as success.
  if (r != 1) platform::showMessage(QStringLiteral("Erro ao tentar imprimir o BOLK."), platform::DialogType::Error);
}

// ---------------------------------------------------------------- run

void ImprimeRelatoRecibo(const std::vector<std::string>& arquivos, bool jaExtraido, const std::string& arquivoGravado) {
  static bool emCurso = false;
  // A call made while another is still running returns without printing or saying anything.
  if (emCurso) return;
  emCurso = true;
  // Clears the flag on every way out, including the early returns below and an exception;
  // otherwise no receipt could be printed again in this run.
  struct Fim {
    ~Fim() { emCurso = false; }
  } fim;

  // Receipts that reached the printer: the end says so only when one did.
  int impressos = 0;
  // The receipt file: the delivery file's name with "REC" for its last three
  // characters.
  auto rec = [](const std::string& entrega) {
    // "X2010.DEC" gives "X2010.REC"; a name shorter than three characters gives just "REC". The
    // name is cut while still in its one-byte encoding and converted only then.
    return platform::toLocalPath(platform::cp1252ToUtf8(entrega.substr(0, entrega.size() >= 3 ? entrega.size() - 3 : 0) + "REC"));
  };
  for (const std::string& arquivo : arquivos) {
    fs::path caminhoRec;
    fs::path configuracao;
    // A delivery file's receipt settings are unpacked into a work folder of
    // their own, never into the data folder, and only they are read there.
    TPastaDados::TDescompactacao pasta;
    if (jaExtraido) {
      // The settings the writing of the delivery file just completed, in its
      // work folder: the entry is their local path.
      caminhoRec = rec(arquivoGravado);
      configuracao = fs::path(arquivo);
    } else {
      std::string motivo;
      // A folder that cannot be made, a failed unpacking or a missing settings file ends the whole
      // run, without the closing message. Only an unusable year, further down, lets the other
      // files go on.
      if (!pasta.Cria(motivo)) {
        platform::showMessage(Q(motivo), platform::DialogType::Error);
        return;
      }
      if (pasta.Descompacta([&](const char* destino) { return DescomprimirReciboVesk(arquivo.c_str(), destino, nullptr); }) !=
          1) {
        MostraMensagemRecibo(8);
        return;
      }
      // The unpacking may report success without the expected file being there, so its presence is
      // checked before the settings are read.
      if (!pasta.Confere({"RECIBO.INI"}, arquivo, motivo)) {
        platform::showMessage(Q(motivo), platform::DialogType::Error);
        return;
      }
      configuracao = pasta.Entrada("RECIBO.INI");
      caminhoRec = rec(arquivo);
    }
    caminhoRec = platform::resolveNoCase(caminhoRec);
    std::error_code erro;
    // With the error code a folder that cannot be reached counts as no receipt file instead of
    // raising an exception.
    const bool temRec = fs::is_regular_file(caminhoRec, erro);

    // A new report for each file, so that no signature, notice or list of one declaration reaches
    // the next.
    TFoRelatoRecibo relato;
    platform::IniFile ini(configuracao);
    // Settings no generation of this program writes: the declaration's
    // information is not what was recorded; the other files go on.
    if (!relato.PreencheDadosRecibo(ini)) {
      MostraMensagemRecibo(8);
      continue;
    }
    // Stays so when there is no receipt file: the receipt then prints with its access code but
    // without the reception box and the observation.
    SituacaoRecibo situacao = SituacaoRecibo::Imprime;
    if (temRec) {
      TArquivoRecibo r;
      // The CRC and the declarant's number come from the same settings the report was filled from,
      // which ties the receipt file to this declaration. The library loader is passed as a
      // function and runs only if the earlier checks succeed.
      situacao = r.Verifica(caminhoRec, ini.read("Declaracao", "CRC", "0"), ini.read("Declarante", "NR_DECLAR", "E"),
                            CarregaBibliotecaAssinatura);
      relato.DefineRecibo(r);
      if (situacao == SituacaoRecibo::Imprime) relato.MostraAssinatura(r);
    }
    // Anything but Imprime shows its message and prints nothing for this file; the loop then goes
    // on with the next.
    switch (situacao) {
    case SituacaoRecibo::Imprime:
      if (relato.Imprime()) ++impressos;
      break;
    case SituacaoRecibo::Corrompido: MostraMensagemRecibo(5); break;
    case SituacaoRecibo::AssinaturaRecusada:
    case SituacaoRecibo::OutroDeclarante: MostraMensagemRecibo(6); break;
    case SituacaoRecibo::SemBiblioteca: MostraMensagemRecibo(7); break;
    }
  }
  // Files refused by a check and prints that failed are not counted, so a run in which none
  // succeeded ends with the warning. An empty list of files ends the same way.
  if (impressos > 0) platform::showMessage(QStringLiteral("Fim da Impressão."), platform::DialogType::Information);
  else platform::showMessage(QStringLiteral("Nenhum recibo foi impresso."), platform::DialogType::Warning);
}

} // namespace vesk
