/*
 * Builds and fills a landscape list of beneficiaries: a main line with the sums of the months and,
 * under it, optional blocks for deductions, court-decision values and the court process. The
 * engine asks PrecisaDados for data, which calls Proximo for the next record; the values go into
 * labels and the choice of blocks into flags. Just before the detail band prints, Dispoe turns
 * those flags into visibility, positions and the band's height. The flags outlive the line, so the
 * blocks must be decided anew for each item before its band prints. The split layout has separate
 * deduction columns, the plain one a single sum and the process block.
 */
#include "vesk2010/reports/declaracao/FoListaBeneficiarios.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/comum/CabecalhoRelato.h"
#include "vesk2010/reports/comum/ValoresRelato.h"


namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::sansFont;

namespace {

// The layout in report units (tenths of a millimetre), for a landscape page
// of at least 2,590 units between the margins (Letter and A4).
constexpr double kLinha = 40;           // height of a text line
constexpr double kLinhaSimples = 61;    // main line, plain layout
constexpr double kLinhaDividida = 71;   // main line, split layout
constexpr double kBlocoDeducao = 106;   // split layout's deduction block
constexpr double kBlocoJudicial = 103;  // plain layout's court block
// Dispoe uses this height in full: 48 units down to the column titles, 42 more to the values and
// 40 for the value line make 130.
constexpr double kBlocoJudicialDividido = 130;
constexpr double kProcesso = 32;        // gap above the process block
// Added to the top of the process block to get the height of the whole band, not to the height
// reached so far.
constexpr double kAlturaProcesso = 71;

// Right edges of the main line's amounts.
constexpr double kFimRendimento = 1740;
constexpr double kFimDeducao = 2140;
constexpr double kFimImposto = 2560;

// Columns of the blocks: right edge of the first and the step between them.
constexpr double kJudicialSimples0 = 910, kJudicialSimplesPasso = 330;
// Nine columns have to fit: the last one ends at 300 + 8 * 284 = 2572, inside the 2,590 units of
// the narrowest page. A wider step or a tenth column would run over the margin.
constexpr double kJudicialDividido0 = 300, kJudicialDivididoPasso = 284;
// The four columns end at 1000, 1400, 1800 and 2200.
constexpr double kDeducao0 = 1000, kDeducaoPasso = 400;


// These three enumerations index the column vectors, so their order must be that of the coluna
// calls in MontaDetalhe. The first three entries of the plain and the split court block have the
// same numbers, which lets SetaValoresSubJudice fill them with one piece of code for both layouts.
enum ColunaSimples { CaSimples, CpSimples, RendSimples, DedSimples, ImpSimples, DepSimples };
enum ColunaDividida { Ca, Cp, Rend, Po, Pp, Dp, Pa, Imp, Dep };
enum ColunaDeducao { DPo, DPp, DDp, DPa };

QFont FonteColuna() { return sansFont(7); }

} // namespace

QString TFoListaBeneficiarios::Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

TFoListaBeneficiarios::TFoListaBeneficiarios(const QString& titulo, bool dividido, bool texto)
    : TFoRelato(titulo), dividido_(dividido), texto_(texto) {
  // Comes before the bands are built, because they read Relatorio.bandWidth() while they are laid
  // out.
  Relatorio.setOrientation(QPageLayout::Landscape);
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaCabecalho();
  MontaDetalhe();
  MontaSumario();
  MontaRodapeLista();
  Relatorio.needData = [this] { return PrecisaDados(); };
}

TFoListaBeneficiarios::~TFoListaBeneficiarios() = default;

// Looks through the header, detail, summary and footer in that order and returns the first label
// of that name. The header must already exist; the other bands are skipped while they are missing.
// An unknown name throws, and this includes labels that only the other layout creates.
Label& TFoListaBeneficiarios::Rotulo(const QString& nome) const {
  for (Band* b : {&cabecalho_->Banda(), detalhe_, Relatorio.band(BandType::Summary), Relatorio.band(BandType::PageFooter)})
    if (b)
      if (Label* l = b->label(nome)) return *l;
  throw std::logic_error("no label " + nome.toStdString());
}

// ---------------------------------------------------------------- bands

void TFoListaBeneficiarios::MontaCabecalho() {
  cabecalho_ = std::make_unique<TCabecalhoRelato>(
      *this, [this]() -> const TVesk& { return DeclaracaoImpressa(); }, [this] { return TextoEvento(); });
  TCabecalhoRelato& c = *cabecalho_;
  c.TituloColuna(QStringLiteral("TitBeneficiario"), 0, 860, QStringLiteral("Beneficiário"));
  c.TituloColuna(QStringLiteral("TitCnpjCpf"), 870, 330, QStringLiteral("CNPJ / CPF"));
  c.TituloColuna(QStringLiteral("TitCodigo"), 1210, 100, QStringLiteral("Código"));
  // The amount titles take their right edges from the same constants as the amounts in
  // MontaDetalhe, so a title and its column move together.
  c.TituloColuna(QStringLiteral("TitRendimentos"), kFimRendimento - 360, 360, QStringLiteral("Rendimentos"),
                 Align::Right);
  // The split layout has no deductions amount on the main line, so the tax takes the place where
  // the plain layout shows the deductions.
  if (dividido_) {
    c.TituloColuna(QStringLiteral("TitImposto"), kFimDeducao - 360, 360, QStringLiteral("Imposto retido"),
                   Align::Right);
  } else {
    c.TituloColuna(QStringLiteral("TitDeducoes"), kFimDeducao - 360, 360, QStringLiteral("Deduções"), Align::Right);
    c.TituloColuna(QStringLiteral("TitImposto"), kFimImposto - 360, 360, QStringLiteral("Imposto retido"),
                   Align::Right);
  }
  c.AntesDeImprimir = [this] { AntesCabecalho(); };
}

void TFoListaBeneficiarios::MontaDetalhe() {
  const double largura = Relatorio.bandWidth();
  // Only a starting height: Dispoe sets it again for each line that prints.
  Band& d = Relatorio.addBand(BandType::Detail, dividido_ ? kLinhaDividida : kLinhaSimples);
  detalhe_ = &d;
  const double y = 10;
  nome_ = &d.addLabel(QStringLiteral("QRLNomeBenef"), {0, y, 860, kLinha});
  ni_ = &d.addLabel(QStringLiteral("QRLCPFBenef"), {870, y, 330, kLinha});
  codigo_ = &d.addLabel(QStringLiteral("QRLCodigo"), {1210, y, 100, kLinha});
  // Stands directly at the right edge of the code, at 1310, and is shown only for codes that carry
  // a thirteenth salary.
  asterisco_ = &d.addLabel(QStringLiteral("QRLAsterisco"), {1310, y, 60, kLinha}, QStringLiteral("**"));
  rendimento_ = &d.addLabel(QStringLiteral("QRLTotRend"), {kFimRendimento - 360, y, 360, kLinha}, QString(),
                            Align::Right);
  if (dividido_) {
    imposto_ = &d.addLabel(QStringLiteral("QRLTotImp"), {kFimDeducao - 360, y, 360, kLinha}, QString(), Align::Right);
  } else {
    deducoes_ = &d.addLabel(QStringLiteral("QRLTotDed"), {kFimDeducao - 360, y, 360, kLinha}, QString(), Align::Right);
    imposto_ = &d.addLabel(QStringLiteral("QRLTotImp"), {kFimImposto - 360, y, 360, kLinha}, QString(), Align::Right);
  }

  // Adds a title and value pair to a block and notes its right edge. The top is left at 0 because
  // Dispoe places the pair for each line. The order of the calls gives the index by which the
  // enumerations find the column.
  auto coluna = [&](std::vector<Coluna>& bloco, const QString& nome, const QString& titulo, double direita,
                    double larguraColuna) {
    Label& t = d.addLabel(QStringLiteral("Tit") + nome, {direita - larguraColuna, 0, larguraColuna, kLinha}, titulo,
                          Align::Right);
    t.font = FonteColuna();
    Label& v = d.addLabel(nome, {direita - larguraColuna, 0, larguraColuna, kLinha}, QString(), Align::Right);
    // The right edge kept here is never changed afterwards. Dispoe works out every shift from it,
    // so a column moved for one line returns to its place for the next.
    bloco.push_back(Coluna{&t, &v, direita});
  };

  // The court-decision block.
  formasJudiciais_.push_back(&d.addLine({20, 0, largura - 20, 0}, 2));
  // With a width of zero this is the vertical stroke at the left end of the block.
  formasJudiciais_.push_back(&d.addRectangle({20, 0, 0, 90}, 2));
  tituloJudicial_ = &d.addLabel(QStringLiteral("QRLTitTribPend"), {40, 0, 700, kLinha},
                                dividido_ && !texto_ ? QStringLiteral("Valores de Decisão Judicial")
                                                     : QStringLiteral("Valores de decisão judicial"));
  tituloJudicial_->font = sansFont(8, true);
  if (dividido_) {
    const double p = kJudicialDivididoPasso;
    const double w = p - 10;
    // Each later call moves x on by one step inside its own argument, so the calls fix the place
    // as well as the index: the titles end at 300, 584, 868 and so on.
    double x = kJudicialDividido0;
    coluna(colunasJudiciais_, QStringLiteral("QRLTotCAAtual"), QStringLiteral("Comp. ano-calendário"), x, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLTotCAAnt"), QStringLiteral("Comp. anos anteriores"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotRend"), QStringLiteral("Rendimentos"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotPO"), QStringLiteral("Previdência oficial"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotPP"), QStringLiteral("Prev. privada/FAPI"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotDP"), QStringLiteral("Dependentes"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotPA"), QStringLiteral("Pensão alimentícia"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotImp"), QStringLiteral("Imposto retido"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotDep"), QStringLiteral("Depósito judicial"), x += p, w);

    // The deduction block.
    formasDeducao_.push_back(&d.addLine({20, 0, largura - 20, 0}, 2));
    formasDeducao_.push_back(&d.addRectangle({20, 0, 0, 80}, 2));
    tituloDeducao_ = &d.addLabel(QStringLiteral("QRLDeducao"), {40, 0, 400, kLinha}, QStringLiteral("Deduções"));
    tituloDeducao_->font = sansFont(8, true);
    const double q = kDeducaoPasso;
    double xd = kDeducao0;
    coluna(colunasDeducao_, QStringLiteral("QRLTotPrevOf"), QStringLiteral("Previdência oficial"), xd, q - 20);
    coluna(colunasDeducao_, QStringLiteral("QRLTotPpFapi"), QStringLiteral("Prev. privada/FAPI"), xd += q, q - 20);
    coluna(colunasDeducao_, QStringLiteral("QRLTotDepend"), QStringLiteral("Dependentes"), xd += q, q - 20);
    coluna(colunasDeducao_, QStringLiteral("QRLTotPenAlim"), QStringLiteral("Pensão alimentícia"), xd += q, q - 20);
  } else {
    const double p = kJudicialSimplesPasso;
    const double w = p - 10;
    double x = kJudicialSimples0;
    coluna(colunasJudiciais_, QStringLiteral("QRLTotCAAtual"), QStringLiteral("Comp. ano-calendário"), x, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLTotCAAnt"), QStringLiteral("Comp. anos anteriores"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotRend"), QStringLiteral("Rendimentos"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotDed"), QStringLiteral("Deduções"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotImp"), QStringLiteral("Imposto retido"), x += p, w);
    coluna(colunasJudiciais_, QStringLiteral("QRLSJTotDep"), QStringLiteral("Depósito judicial"), x += p, w);

    // The process block of a court-decision source's line.
    auto rotulo = [&](const QString& nome, double x0, double larguraRotulo, const QString& texto = {}) {
      // Collected in processo_ so that Dispoe can show, hide and move the whole block at once.
      // Only the plain layout creates these labels.
      Label& l = d.addLabel(nome, {x0, 0, larguraRotulo, kLinha}, texto);
      processo_.push_back(&l);
      return &l;
    };
    rotulo(QStringLiteral("TitNumProc"), 40, 330, QStringLiteral("Número do Processo:"))->font = sansFont(8, true);
    rotulo(QStringLiteral("QRLNumProc"), 380, 600);
    rotulo(QStringLiteral("TitVara"), 1000, 100, QStringLiteral("Vara:"))->font = sansFont(8, true);
    rotulo(QStringLiteral("QRLVara"), 1100, 500);
    rotulo(QStringLiteral("QRLTitCidComarca"), 1620, 300, QStringLiteral("Cidade/Comarca:"))->font = sansFont(8, true);
    rotulo(QStringLiteral("QRLCidComarca"), 1930, largura - 1930);
  }

  // ImprimeDetalhe holds for one band only: it is read and then set back to true, so the walk has
  // to clear it just for the records that should not print. A suppressed band skips Dispoe.
  d.beforePrint = [this](Band&, bool& imprime) {
    imprime = ImprimeDetalhe;
    ImprimeDetalhe = true;
    if (imprime) Dispoe();
  };
  // All optional blocks start switched off, so the first line shows only what its own item turns
  // on.
  HabilitacaoSubJudice(false);
  HabilitacaoJustica(false);
  if (dividido_) {
    HabilitacaoDeducao(false);
    HabilitacaoDeducaoPP(false);
  }
}

void TFoListaBeneficiarios::MontaSumario() {
  Band& s = Relatorio.addBand(BandType::Summary, 90);
  s.addLine({0, 10, Relatorio.bandWidth(), 0}, 2);
  s.addLabel(QStringLiteral("TitTotalBenef"), {0, 30, 900, kLinha},
             QStringLiteral("Total de beneficiários / código da declaração:"))
      .font = sansFont(8, true);
  // Given as a callback and not as a finished text, because the band is built before any record
  // has been read.
  s.addLabel(QStringLiteral("QRLTotalBenef"), {910, 30, 400, kLinha}, [this] { return TextoTotal(); });
}

void TFoListaBeneficiarios::MontaRodapeLista() {
  Band& r = MontaRodape([this] { return Q(DeclaracaoImpressa().ObtemContribuinte().ObtemNiFormatado()); }, true);
  // From here on Rotulo finds this label only under its new name.
  r.label(QStringLiteral("Versao"))->name = QStringLiteral("qrlVersao");
  // The annex label, beside the declarant once the first annex began.
  rodapeFonte_ = &RodapeFonte(r);
}

// ---------------------------------------------------------------- walk

void TFoListaBeneficiarios::IniciaPaginas() {
  // Puts back what an earlier run may have left behind: no source in the header, the next detail
  // band prints, and the footer has no annex label until DefineRodapeFonte supplies one.
  HabilitacaoFundo(false);
  ImprimeDetalhe = true;
  rodapeFonte_->visible = false;
}

bool TFoListaBeneficiarios::PrecisaDados() {
  // Tested before Proximo is called, so no record is taken from the walk and lost when the slice
  // ends here.
  if (FimDaFatia()) return false;
  bool mais = false;
  // Once the totals have failed the walk is not asked again: the message appears once and the
  // report ends with the lines already laid out. Only TErroTotalizacao is handled this way; any
  // other exception passes on to the caller.
  if (!totalizacaoFalhou_) {
    try {
      mais = Proximo();
    } catch (const TErroTotalizacao& e) {
      FalhaTotalizacao(e);
      mais = false;
    }
  }
  Progresso(mais);
  return mais;
}

void TFoListaBeneficiarios::FalhaTotalizacao(const std::exception& e) {
  // Set before the message is shown, so that the walk already counts as stopped while the box is
  // open.
  totalizacaoFalhou_ = true;
  platform::showMessage(QString::fromUtf8(e.what()), platform::DialogType::Error);
}

// ---------------------------------------------------------------- values

bool TFoListaBeneficiarios::PessoaJuridica(const TVeskItem& item) {
  return item.Beneficiario().TipoNi() == TiposNi::Cnpj;
}

// One permitted deduction out of the three is enough. The private pension is asked for separately,
// because its column can drop out while the others stay.
bool TFoListaBeneficiarios::PermiteDeducoesPessoais(const TVeskItem& item) {
  const TCodigoRetencao& c = item.CodigoRetencao();
  return c.DeducaoPrevidenciaOficial() || c.DeducaoDependentes() || c.DeducaoPensao();
}

bool TFoListaBeneficiarios::PermitePrevidenciaPrivada(const TVeskItem& item) {
  // The code gives a number here, and any value but 0 permits the deduction.
  return item.CodigoRetencao().DeducaoPrevidenciaPrivada() != 0;
}

bool TFoListaBeneficiarios::TemValoresJudiciais(const TVeskItem& item) {
  // The qualified call tests only the TRendimentosTributaveis part of the suspended values and
  // bypasses any version of SemValores in TSubJudice itself. Compensation alone is also enough to
  // bring up the court-decision block.
  return !item.SubJudice().TRendimentosTributaveis::SemValores() || !item.Compensacao().SemValores();
}

void TFoListaBeneficiarios::SetaValoresVeskItem(const TVeskItem& item) {
  const std::string& codigo = item.CodigoRetencao().Codigo();
  codigo_->text = Q(codigo);
  // The thirteenth salary: "0561" and "0588" from 2002; "5936" except in
  // the plain text-fed list.
  const bool decimo = codigo == "0561" || (codigo == "5936" && (dividido_ || !texto_)) ||
                      (codigo == "0588" && item.Declaracao().ObtemAnoCalendario() >= "2002");
  // The year above is compared as text, which orders four-digit years correctly: for code 0588,
  // "2001" gets no asterisk and "2010" gets one. The split layout leaves the asterisk out for a
  // legal entity whatever the code.
  if (decimo && !(dividido_ && PessoaJuridica(item))) {
    asterisco_->visible = true;
    MarcaDecimoTerceiro();
  } else {
    // A legal entity's line only hides its own asterisk: the page keeps the
    // note another line of it earned.
    asterisco_->visible = false;
  }
  ni_->text = Q(item.Beneficiario().ObtemNiFormatado());
  nome_->text = Q(item.Beneficiario().Nome.ObtemTexto());
  const TRendimentosTributaveis& r = item.Rendimentos();
  // The return type is written out in these lambdas so that they hand back a reference to the
  // month's value. Without it they would return a copy, and a std::function declared to return a
  // reference, as used below, would then refer to a temporary that is already gone.
  rendimento_->text = TextoValor(SomaMeses([&r](int m) -> const TMonetario& { return r.Rendimento(m); }));
  imposto_->text = TextoValor(SomaMeses([&r](int m) -> const TMonetario& { return r.ImpostoRetido(m); }));
  if (dividido_) {
    auto valor = [](std::vector<Coluna>& bloco, int i, const std::function<const TMonetario&(int)>& serie) {
      bloco[static_cast<std::size_t>(i)].valor->text = TextoValor(SomaMeses(serie));
    };
    valor(colunasDeducao_, DPo, [&r](int m) -> const TMonetario& { return r.PrevidenciaOficial(m); });
    valor(colunasDeducao_, DPp, [&r](int m) -> const TMonetario& { return r.PrevidenciaPrivada(m); });
    valor(colunasDeducao_, DDp, [&r](int m) -> const TMonetario& { return r.Dependentes(m); });
    valor(colunasDeducao_, DPa, [&r](int m) -> const TMonetario& { return r.PensaoAlimenticia(m); });
  } else {
    // The plain layout prints a single deductions sum, taken from the item's own monthly figure
    // and not added up here from the four kinds.
    deducoes_->text = TextoValor(SomaMeses([&r](int m) -> const TMonetario& { return r.Deducoes(m); }));
    // The process block's city caption by the code's special number.
    if (item.CodigoRetencao().CodigoEspecial == 1)
      Rotulo(QStringLiteral("QRLTitCidComarca")).text = QStringLiteral("Seção/Subseção:");
    else if (item.CodigoRetencao().CodigoEspecial == 2)
      Rotulo(QStringLiteral("QRLTitCidComarca")).text = QStringLiteral("Cidade/Comarca:");
  }
}

void TFoListaBeneficiarios::SetaValoresSubJudice(const TVeskItem& item) {
  // In the split layout this method does more than fill values: it also decides the deduction
  // block of the line. A caller that wants another result must set its switches after this call.
  if (dividido_) {
    // The deduction block beside the court-decision values.
    if (PermiteDeducoesPessoais(item) && !PessoaJuridica(item)) {
      HabilitacaoDeducao(true);
      HabilitacaoDeducaoPP(PermitePrevidenciaPrivada(item));
      // Makes Dispoe close the gap that the missing private-pension column leaves in both blocks.
      SemPrevidenciaPrivada = !PermitePrevidenciaPrivada(item);
      SemBlocoDeducoes = false;
    } else {
      HabilitacaoDeducao(false);
      HabilitacaoDeducaoPP(false);
      SemPrevidenciaPrivada = false;
      // Together with a deduction block that is switched off, this lets Dispoe pull the tax and
      // the deposit up beside the income.
      SemBlocoDeducoes = true;
    }
  }
  const TSubJudice& s = item.SubJudice();
  const TCompensacao& c = item.Compensacao();
  auto valor = [this](int i, const std::function<const TMonetario&(int)>& serie) {
    colunasJudiciais_[static_cast<std::size_t>(i)].valor->text = TextoValor(SomaMeses(serie));
  };
  // Ca, Cp and Rend are 0, 1 and 2 in both layouts, so these three calls serve the plain columns
  // too. From the fourth column on the layouts differ and need their own indexes.
  valor(Ca, [&c](int m) -> const TMonetario& { return c.CompensadoAnoAtual(m); });
  valor(Cp, [&c](int m) -> const TMonetario& { return c.CompensadoAnosAnteriores(m); });
  valor(Rend, [&s](int m) -> const TMonetario& { return s.Rendimento(m); });
  if (dividido_) {
    valor(Po, [&s](int m) -> const TMonetario& { return s.PrevidenciaOficial(m); });
    valor(Pp, [&s](int m) -> const TMonetario& { return s.PrevidenciaPrivada(m); });
    valor(Dp, [&s](int m) -> const TMonetario& { return s.Dependentes(m); });
    valor(Pa, [&s](int m) -> const TMonetario& { return s.PensaoAlimenticia(m); });
    valor(Imp, [&s](int m) -> const TMonetario& { return s.ImpostoRetido(m); });
    valor(Dep, [&s](int m) -> const TMonetario& { return s.DepositoJudicial(m); });
  } else {
    valor(DedSimples, [&s](int m) -> const TMonetario& { return s.Deducoes(m); });
    valor(ImpSimples, [&s](int m) -> const TMonetario& { return s.ImpostoRetido(m); });
    valor(DepSimples, [&s](int m) -> const TMonetario& { return s.DepositoJudicial(m); });
  }
}

// Works in the plain layout only: the three labels do not exist in the split one, and Rotulo would
// throw.
void TFoListaBeneficiarios::SetaValoresJustica(const TVeskItem& item, bool processo) {
  Label& numero = Rotulo(QStringLiteral("QRLNumProc"));
  Label& vara = Rotulo(QStringLiteral("QRLVara"));
  Label& cidade = Rotulo(QStringLiteral("QRLCidComarca"));
  if (processo) {
    // The source is the process itself: its lines repeat nothing.
    HabilitacaoJustica(false);
    // The texts are emptied as well as hidden, so the process of an earlier line cannot remain in
    // the labels.
    numero.text = vara.text = cidade.text = QString();
    return;
  }
  numero.text = Q(item.Processo().ObtemTexto());
  vara.text = Q(item.Vara().ObtemTexto());
  cidade.text = Q(item.Municipio().ObtemTexto());
}

// ---------------------------------------------------------------- blocks

void TFoListaBeneficiarios::HabilitacaoSubJudice(bool ligado) { subJudice_ = ligado; }

void TFoListaBeneficiarios::HabilitacaoJustica(bool ligado, double topo) {
  processoVisivel_ = ligado;
  // The top is kept only when the block is switched on; while it is off Dispoe shows nothing there
  // and the old value does no harm.
  if (ligado) topoProcesso_ = topo;
}

// Like the other block switches, this only notes the choice. Dispoe applies it when the line
// prints, so the last call made for a line wins.
void TFoListaBeneficiarios::HabilitacaoDeducao(bool ligado) { deducao_ = ligado; }

void TFoListaBeneficiarios::HabilitacaoDeducaoPP(bool ligado) { deducaoPP_ = ligado; }

// Governs the deduction columns inside the court-decision block and is independent of the
// deduction block itself. A legal entity under a code that permits deductions has these columns
// although its deduction block is off.
void TFoListaBeneficiarios::HabilitacaoSubJudiceDeducoes(bool pessoais, bool previdenciaPrivada) {
  subJudicePessoais_ = pessoais;
  subJudicePP_ = previdenciaPrivada;
}

void TFoListaBeneficiarios::HabilitacaoFundo(bool ligado) { cabecalho_->HabilitacaoFundo(ligado); }

// The judicial argument asks for the process block, and processo tells that the source is the
// process itself, in which case the block is taken away again.
void TFoListaBeneficiarios::BlocosSimples(const TVeskItem& item, bool judicial, bool processo) {
  const bool sj = TemValoresJudiciais(item);
  HabilitacaoSubJudice(sj);
  if (sj) SetaValoresSubJudice(item);
  if (judicial) {
    // The process block starts below whatever stands above it: at 61 + 103 + 16 = 180 with the
    // court-decision block, at 61 + 32 = 93 without it.
    HabilitacaoJustica(true, sj ? kLinhaSimples + kBlocoJudicial + 16 : kLinhaSimples + kProcesso);
    // Has to follow the switching on above, because it switches the block off when the source is
    // the process itself.
    SetaValoresJustica(item, processo);
  } else {
    HabilitacaoJustica(false);
  }
}

// Chooses the blocks of a split line from three things: whether it has court-decision values, what
// its code permits, and the kind of source. The deduction block is decided by deducoesDaLinha for
// lines without court values and by SetaValoresSubJudice for lines with them.
void TFoListaBeneficiarios::BlocosDividido(const TVeskItem& item, char fonte) {
  const bool sj = TemValoresJudiciais(item);
  const bool pessoais = PermiteDeducoesPessoais(item);
  const bool pp = PermitePrevidenciaPrivada(item);
  auto deducoesDaLinha = [&] {
    if (pessoais && !PessoaJuridica(item)) {
      HabilitacaoDeducao(true);
      SemBlocoDeducoes = false;
      HabilitacaoDeducaoPP(pp);
      SemPrevidenciaPrivada = !pp;
    } else {
      // The two Sem flags can stay as they are here: this path is taken only without a
      // court-decision block, and with both blocks hidden they move nothing that prints.
      HabilitacaoDeducao(false);
      HabilitacaoDeducaoPP(false);
    }
  };
  // The court block's deduction columns follow the line's own code.
  HabilitacaoSubJudiceDeducoes(pessoais, pp);
  if (!pessoais) SemBlocoDeducoes = true;
  switch (fonte) {
  case 'D':
  case 'J':
    if (!sj) {
      deducoesDaLinha();
      HabilitacaoSubJudice(false);
    } else {
      HabilitacaoSubJudice(true);
      // Also settles the deduction block, which is why deducoesDaLinha is not called on this path.
      SetaValoresSubJudice(item);
    }
    break;
  case 'F':
    if (!sj) {
      // Without court values a line of this source shows the main line alone, even when its code
      // permits deductions.
      HabilitacaoDeducao(false);
      HabilitacaoDeducaoPP(false);
      HabilitacaoSubJudice(false);
    } else {
      HabilitacaoSubJudice(true);
      SetaValoresSubJudice(item);
    }
    break;
  default: {  // a court-decision source of the database feed
    // An individual beneficiary (a formatted CPF) shows the deduction
    // block, except under code 5928.
    const bool pessoaFisica = item.Beneficiario().ObtemNiFormatado().size() == 14;
    // A formatted CPF has 11 digits, two dots and a hyphen, 14 characters in all, while a
    // formatted CNPJ has 18, so the length tells them apart. A blank NI does not count as an
    // individual.
    const bool justica = pessoaFisica && item.CodigoRetencao().Codigo() != "5928";
    if (!sj) {
      if (justica) deducoesDaLinha();
      else {
        HabilitacaoDeducao(false);
        HabilitacaoDeducaoPP(false);
      }
      HabilitacaoSubJudice(false);
    } else {
      HabilitacaoSubJudice(true);
      SetaValoresSubJudice(item);
      // Must come after SetaValoresSubJudice, which may just have switched the deduction block on
      // for an individual under code 5928. The deduction columns inside the court block go too,
      // and Dispoe then closes the space they leave.
      if (!justica) {
        HabilitacaoDeducao(false);
        HabilitacaoDeducaoPP(false);
        HabilitacaoSubJudiceDeducoes(false, false);
        SemBlocoDeducoes = true;
      }
    }
  }
  }
}

// Works down the band with y as the running top. A hidden block is still moved but adds no height,
// so the next one takes its place. Every position is set again on each call, since the labels are
// shared by all lines.
void TFoListaBeneficiarios::Dispoe() {
  auto mostra = [](const std::vector<Coluna>& bloco, std::size_t i, bool visivel, double topo, double direita) {
    const Coluna& c = bloco[i];
    c.titulo->visible = c.valor->visible = visivel;
    c.titulo->rect.moveRight(direita);
    c.valor->rect.moveRight(direita);
    c.titulo->rect.moveTop(topo);
    // The value stands 42 units under its title: the title's own 40 and a gap of 2.
    c.valor->rect.moveTop(topo + 42);
  };
  double y = dividido_ ? kLinhaDividida : kLinhaSimples;

  if (dividido_) {
    for (auto* s : formasDeducao_) {
      s->visible = deducao_;
      s->rect.moveTop(y);
    }
    tituloDeducao_->visible = deducao_;
    tituloDeducao_->rect.moveTop(y + 8);
    const double passo = kDeducaoPasso;
    // Without the private pension the two columns to its right move one step left: dependants end
    // at 1400 instead of 1800, alimony at 1800 instead of 2200.
    const double recuo = SemPrevidenciaPrivada ? passo : 0;
    mostra(colunasDeducao_, DPo, deducao_, y + 8, colunasDeducao_[DPo].direita);
    mostra(colunasDeducao_, DPp, deducao_ && deducaoPP_, y + 8, colunasDeducao_[DPp].direita);
    mostra(colunasDeducao_, DDp, deducao_, y + 8, colunasDeducao_[DDp].direita - recuo);
    mostra(colunasDeducao_, DPa, deducao_, y + 8, colunasDeducao_[DPa].direita - recuo);
    if (deducao_) y += kBlocoDeducao;

    for (auto* s : formasJudiciais_) {
      s->visible = subJudice_;
      s->rect.moveTop(y);
    }
    tituloJudicial_->visible = subJudice_;
    tituloJudicial_->rect.moveTop(y + 8);
    // Nine columns fill the whole width, so their titles cannot stand beside the block's title as
    // in the plain layout. They start under it, 8 + 40 = 48 units down.
    const double topo = y + 48;
    const double p = kJudicialDivididoPasso;
    // Closes the same gap in the court block: dependants go from 1720 to 1436 and alimony from
    // 2004 to 1720.
    const double recuoJ = SemPrevidenciaPrivada ? p : 0;
    for (int i : {Ca, Cp, Rend}) mostra(colunasJudiciais_, i, subJudice_, topo, colunasJudiciais_[i].direita);
    mostra(colunasJudiciais_, Po, subJudice_ && subJudicePessoais_, topo, colunasJudiciais_[Po].direita);
    mostra(colunasJudiciais_, Pp, subJudice_ && subJudicePP_ && !SemPrevidenciaPrivada, topo,
           colunasJudiciais_[Pp].direita);
    for (int i : {Dp, Pa})
      mostra(colunasJudiciais_, i, subJudice_ && subJudicePessoais_, topo, colunasJudiciais_[i].direita - recuoJ);
    // Tax and deposit: beside the income when the block has no deduction
    // column, else one column left when the private pension is out (the
    // text-fed form).
    double recuoImposto = 0;
    // The income ends at 868. With no deduction column the tax moves from 2288 to 1152 and the
    // deposit from 2572 to 1436, directly after it. With only the private pension out, the
    // text-fed form puts them at 2004 and 2288, while the database feed leaves them in place. The
    // first case takes precedence when both hold.
    if (SemBlocoDeducoes && !deducao_) recuoImposto = 4 * p;
    else if (SemPrevidenciaPrivada && texto_) recuoImposto = p;
    for (int i : {Imp, Dep})
      mostra(colunasJudiciais_, i, subJudice_, topo, colunasJudiciais_[i].direita - recuoImposto);
    if (subJudice_) y += kBlocoJudicialDividido;
  } else {
    for (auto* s : formasJudiciais_) {
      s->visible = subJudice_;
      s->rect.moveTop(y);
    }
    tituloJudicial_->visible = subJudice_;
    tituloJudicial_->rect.moveTop(y + 8);
    // The titles stand over the values, right of the block's title.
    for (std::size_t i = 0; i < colunasJudiciais_.size(); ++i)
      mostra(colunasJudiciais_, i, subJudice_, y + 8, colunasJudiciais_[i].direita);
    if (subJudice_) y += kBlocoJudicial;
    for (Label* l : processo_) {
      l->visible = processoVisivel_;
      l->rect.moveTop(topoProcesso_);
    }
    // Assigned and not added, because the block's top already counts everything above it: 180 + 71
    // = 251 with the court-decision block, 93 + 71 = 164 without.
    if (processoVisivel_) y = topoProcesso_ + kAlturaProcesso;
  }
  // The band ends under the last visible block, so the next line follows without a hole: 71 + 106
  // + 130 = 307 for a split line with both blocks, 61 for a plain line with none.
  detalhe_->setHeight(y);
}

// ---------------------------------------------------------------- header and footer

void TFoListaBeneficiarios::DefineFonteCabecalho(const QString& identificacao, const QString& nome) {
  cabecalho_->DefineFonte(identificacao, nome);
}

void TFoListaBeneficiarios::DefineNomeFonte(const QString& nome) { cabecalho_->DefineNomeFonte(nome); }

void TFoListaBeneficiarios::DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda) {
  cabecalho_->DefineTituloFonte(titulo, identificacaoAEsquerda);
}

// The label stays visible from here on, and a later source only replaces its text, until
// IniciaPaginas hides it again.
void TFoListaBeneficiarios::DefineRodapeFonte(const QString& texto) {
  rodapeFonte_->text = texto;
  rodapeFonte_->visible = true;
}

} // namespace vesk
