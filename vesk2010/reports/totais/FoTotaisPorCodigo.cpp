/*
 * Builds the landscape report of totals per withholding code: page header, code header, detail,
 * total and footer, in a plain or a split-deduction layout. The engine asks MaisGrupos for a group
 * and ProximoItem for its items; TomaItem, there for the derived forms, writes an item into the
 * detail labels and adds it to somas_. The detail's before-print copies the running sums into the
 * total's labels, and the total's after-print clears them. Values, labels and somas_ line up by
 * index, main columns first and court columns after. A TErroTotalizacao caught in these callbacks
 * sets falhou_, which ends the walk.
 */
#include "vesk2010/reports/totais/FoTotaisPorCodigo.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/comum/CabecalhoRelato.h"
#include "vesk2010/reports/comum/ValoresRelato.h"

#include <QPainter>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::sansFont;

namespace {

// Heights of a text line, of a band without court values and of the court block. The block's
// lowest labels start 88 below its top and are 40 high, so they end at 128, within the 130.
constexpr double kLinha = 40;
constexpr double kLinhaPrincipal = 61;
constexpr double kBlocoJudicial = 130;

// Where the main columns end (right edges) and where the NI starts.
struct Colunas {
  double nome, ni, larguraNi;
  std::vector<double> valores;
  double judicial0, judicialPasso;
};

// Values are right-aligned, so a column is given by its right edge. In the split layout the NI
// ends at 710 + 330 = 1040 and the first value starts at 1330 - 280 = 1050; in the plain one these
// are 1200 and 1600 - 380 = 1220.
Colunas Layout(bool dividido) {
  if (dividido) return {700, 710, 330, {1330, 1615, 1900, 2185, 2470, 2755}, 300, 280};
  return {860, 870, 330, {1600, 2000, 2400}, 900, 300};
}

QFont FonteColuna() { return sansFont(7); }

// Annual value of a series: months 1 to 13.
std::int64_t Anual(const std::function<const TMonetario&(int)>& serie) { return SomaMeses(serie); }

} // namespace

QString TFoTotaisPorCodigo::Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// somas_ has a slot per value column: 6 main + 9 court = 15 when split, otherwise 3 + 6 = 9. The
// virtual methods are reached through lambdas that run later, since the derived part of the object
// does not exist yet here. MontaGrupo has to precede setSubDetail, which takes the band pointers
// it sets.
TFoTotaisPorCodigo::TFoTotaisPorCodigo(bool analitico, bool dividido, bool texto)
    : TFoRelato(analitico ? QStringLiteral("Totais por código - analítico")
                          : QStringLiteral("Totais por código - sintético")),
      analitico_(analitico), dividido_(dividido), texto_(texto), somas_(dividido ? 15 : 9, 0) {
  Relatorio.setOrientation(QPageLayout::Landscape);
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaCabecalho();
  MontaGrupo();
  Band& rodape = MontaRodape([this] { return Q(DeclaracaoImpressa().ObtemContribuinte().ObtemNiFormatado()); }, true);
  rodapeFonte_ = &RodapeFonte(rodape);
  // The plain text-fed form sets its version label but does not print it.
  if (texto_ && !dividido_) rodape.label(QStringLiteral("Versao"))->visible = false;

  Relatorio.needData = [this] {
    if (falhou_) return false;
    try {
      return MaisGrupos();
    } catch (const TErroTotalizacao& e) {
      Falha(e);
      return false;
    }
  };
  Relatorio.setSubDetail({grupo_, detalhe_, total_, [this] {
                            bool mais = false;
                            if (!falhou_) {
                              try {
                                mais = ProximoItem();
                              } catch (const TErroTotalizacao& e) {
                                Falha(e);
                              }
                            }
                            Progresso(mais);
                            return mais;
                          }});
}

TFoTotaisPorCodigo::~TFoTotaisPorCodigo() = default;

void TFoTotaisPorCodigo::MontaCabecalho() {
  cabecalho_ = std::make_unique<TCabecalhoRelato>(
      *this, [this]() -> const TVesk& { return DeclaracaoImpressa(); }, [this] { return TextoEvento(); });
  TCabecalhoRelato& c = *cabecalho_;
  const Colunas col = Layout(dividido_);
  tituloBeneficiario_ = &c.TituloColuna(QStringLiteral("TitBeneficiario"), 0, col.nome, QStringLiteral("Beneficiário"));
  tituloNi_ = &c.TituloColuna(QStringLiteral("TitCnpjCpf"), col.ni, col.larguraNi + 100,
                              analitico_ ? QStringLiteral("CNPJ / CPF") : QStringLiteral("Beneficiários"));
  tituloBeneficiario_->visible = analitico_;
  const QStringList titulos = dividido_ ? QStringList{"Rendimentos", "Previdência oficial", "Prev. privada/FAPI",
                                                      "Dependentes", "Pensão alimentícia", "Imposto retido"}
                                        : QStringList{"Rendimentos", "Deduções", "Imposto retido"};
  // Has to equal larguraValor in MontaGrupo, or the titles no longer stand over their values.
  const double largura = dividido_ ? 280 : 380;
  for (int i = 0; i < titulos.size(); ++i) {
    Label& l = c.TituloColuna(QStringLiteral("Tit") + QString::number(i), col.valores[static_cast<std::size_t>(i)] - largura,
                              largura, titulos[i], Align::Right);
    if (dividido_) l.font = sansFont(7, true);
  }
  c.AntesDeImprimir = [this] { AntesCabecalho(); };
}

void TFoTotaisPorCodigo::MontaGrupo() {
  const double largura = Relatorio.bandWidth();
  const Colunas col = Layout(dividido_);

  // The master record: an empty strip per group.
  Relatorio.addBand(BandType::Detail, 5);

  Band& g = Relatorio.addBand(BandType::SubDetailHeader, kLinhaPrincipal);
  grupo_ = &g;
  g.addLabel(QStringLiteral("TitCodigo"), {0, 12, 150, kLinha}, QStringLiteral("Código:")).font = sansFont(8, true);
  codigoGrupo_ = &g.addLabel(QStringLiteral("QRLCodigo"), {160, 12, 100, kLinha});
  codigoGrupo_->font = sansFont(8, true);
  marca_ = &g.addLabel(QStringLiteral("QRLAsterisco"), {270, 12, 60, kLinha}, QStringLiteral("**"));
  resumo_ = &g.addLabel(QStringLiteral("QRLResumo"), {340, 12, largura - 340, kLinha});
  // forcaCabecalho_ is good for one header: it is cleared on each pass, whichever of the two
  // conditions let the band print. With ImprimeDetalhe false, it is what still shows the code.
  g.beforePrint = [this](Band&, bool& imprime) {
    imprime = ImprimeDetalhe || forcaCabecalho_;
    forcaCabecalho_ = false;
    if (imprime && marca_->visible) MarcaDecimoTerceiro();
  };

  // The detail and the total share their columns.
  Band& d = Relatorio.addBand(BandType::SubDetail, kLinhaPrincipal);
  detalhe_ = &d;
  Band& t = Relatorio.addBand(BandType::SubDetailFooter, kLinhaPrincipal);
  total_ = &t;
  nome_ = &d.addLabel(QStringLiteral("QRLNomeBenef"), {0, 10, col.nome, kLinha});
  ni_ = &d.addLabel(QStringLiteral("QRLCPFBenef"), {col.ni, 10, col.larguraNi, kLinha});
  t.addLabel(QStringLiteral("TitTotal"), {dividido_ ? 20.0 : 0.0, 10, col.nome - 20, kLinha},
             dividido_ ? (texto_ ? QStringLiteral("Total Código:") : QStringLiteral("Total código:"))
                       : QStringLiteral("Total:"))
      .font = sansFont(8, true);
  contagem_ = &t.addLabel(QStringLiteral("QRLTotBenef"), {col.ni, 10, col.larguraNi, kLinha});
  const double larguraValor = dividido_ ? 280 : 380;
  for (double direita : col.valores) {
    Label& v = d.addLabel(QStringLiteral("Valor"), {direita - larguraValor, 10, larguraValor, kLinha}, QString(),
                          Align::Right);
    Label& s = t.addLabel(QStringLiteral("Soma"), {direita - larguraValor, 10, larguraValor, kLinha}, QString(),
                          Align::Right);
    s.font = sansFont(8, true);
    principais_.push_back({&v, &s});
  }

  // The court-decision block, in the detail and in the total.
  QStringList titulos;
  if (dividido_)
    titulos = {"Comp. ano-calendário", "Comp. anos anteriores", "Rendimentos", "Previdência oficial",
               "Prev. privada/FAPI", "Dependentes", "Pensão alimentícia", "Imposto retido", "Depósito judicial"};
  else if (texto_)
    titulos = {"Comp. Ano Atual", "Comp. Anos Anteriores", "Rendimentos", "Deduções", "Imposto Retido",
               "Depósito Judicial"};
  else
    titulos = {"Comp. ano atual", "Comp. anos anteriores", "Rendimentos", "Deduções", "Imposto retido",
               "Depósito judicial"};
  const QString cabecalhoJudicial = texto_ && !dividido_ ? QStringLiteral("Valores de Decisão Judicial")
                                                         : QStringLiteral("Valores de decisão judicial");
  const double y = kLinhaPrincipal;
  for (Band* b : {&d, &t}) {
    auto& bloco = b == &d ? blocoDetalhe_ : blocoTotal_;
    auto& formas = b == &d ? formasDetalhe_ : formasTotal_;
    formas.push_back(&b->addLine({20, y, largura - 20, 0}, 2));
    Label& h = b->addLabel(QStringLiteral("QRLTitTribPend"), {40, y + 8, 700, kLinha}, cabecalhoJudicial);
    h.font = sansFont(8, true);
    bloco.push_back(&h);
  }
  // Column i ends at judicial0 + i * judicialPasso: the sixth plain one at 900 + 5 * 300 = 2400,
  // level with the last main column, the ninth split one at 300 + 8 * 280 = 2540.
  for (int i = 0; i < titulos.size(); ++i) {
    const double direita = col.judicial0 + col.judicialPasso * i;
    const double w = col.judicialPasso - 10;
    Label& td = d.addLabel(QStringLiteral("TitJ"), {direita - w, y + 48, w, kLinha}, titulos[i], Align::Right);
    td.font = FonteColuna();
    Label& vd = d.addLabel(QStringLiteral("ValorJ"), {direita - w, y + 88, w, kLinha}, QString(), Align::Right);
    Label& tt = t.addLabel(QStringLiteral("TitJ"), {direita - w, y + 48, w, kLinha}, titulos[i], Align::Right);
    tt.font = FonteColuna();
    Label& vt = t.addLabel(QStringLiteral("SomaJ"), {direita - w, y + 88, w, kLinha}, QString(), Align::Right);
    vt.font = sansFont(8, true);
    blocoDetalhe_.push_back(&td);
    blocoDetalhe_.push_back(&vd);
    blocoTotal_.push_back(&tt);
    blocoTotal_.push_back(&vt);
    judiciais_.push_back({&vd, &vt});
  }
  if (dividido_) {
    // The total stands in a shaded frame as high as the band.
    t.paint = [this](QPainter& p, const QRectF& r) {
      // The height is read when painting, as DispoeRodape changes it from group to group: the
      // frame is 57 high without the court part and 187 with it.
      const QRectF quadro(0, 2, r.width(), total_->height() - 4);
      p.fillRect(quadro, QColor(235, 235, 235));
      p.setPen(QPen(Qt::black, 2));
      p.drawRect(quadro);
    };
  }

  // ImprimeDetalhe speaks for one item: it decides this detail and, through ImprimeTotal, the
  // total to follow, then goes back to true. The last item of a group therefore settles whether
  // its total prints. In the synthetic form the detail stays unprinted, but the step still brings
  // the sums into the total's labels.
  d.beforePrint = [this](Band&, bool& imprime) {
    imprime = ImprimeDetalhe && analitico_;
    ImprimeTotal = ImprimeDetalhe;
    ImprimeDetalhe = true;
    try {
      AtualizaTotais();
    } catch (const TErroTotalizacao& e) {
      Falha(e);
      imprime = ImprimeTotal = false;
    }
    if (imprime) DispoeDetalhe();
  };
  // The permission is used up here, so a footer with no new detail before it does not print.
  t.beforePrint = [this](Band&, bool& imprime) {
    imprime = ImprimeTotal;
    ImprimeTotal = false;
    if (imprime) DispoeRodape();
  };
  // Clears without looking at the printed flag, so the amounts of a suppressed total do not run
  // into the next group.
  t.afterPrint = [this](Band&, bool) { ZeraTotais(); };
}

// ---------------------------------------------------------------- walk

void TFoTotaisPorCodigo::Falha(const std::exception& e) {
  if (!falhou_) platform::showMessage(QString::fromUtf8(e.what()), platform::DialogType::Error);
  falhou_ = true;
}

// Undoes what a former run may have left: the source lines of the last annex, a pending forced
// header, the failure flag and partial sums.
void TFoTotaisPorCodigo::IniciaGeracao() {
  HabilitacaoFundo(false);
  rodapeFonte_->visible = false;
  ImprimeTotal = false;
  ImprimeDetalhe = true;
  forcaCabecalho_ = false;
  falhou_ = false;
  ZeraTotais();
}

void TFoTotaisPorCodigo::ZeraTotais() {
  quantidade_ = 0;
  std::fill(somas_.begin(), somas_.end(), 0);
}

bool TFoTotaisPorCodigo::MarcaDecimoTerceiroCodigo(const std::string& codigo) const {
  // The plain text-fed form leaves 5936 unmarked.
  return codigo == "0561" || (codigo == "5936" && (dividido_ || !texto_)) ||
         (codigo == "0588" && DeclaracaoImpressa().ObtemAnoCalendario() >= "2002");
}

void TFoTotaisPorCodigo::DefineCodigo(const std::string& codigo, const std::string& resumo) {
  codigoGrupo_->text = Q(codigo);
  resumo_->text = Q(resumo);
  marca_->visible = MarcaDecimoTerceiroCodigo(codigo);
}

// The order in v has to match the titles and labels: income, the deductions (four or one), tax. A
// label shows this item's annual value alone while somas_ goes on adding: items of 100 and 50
// leave 50 in the detail and 150 in the sum. If SomaValores throws, the count and some sums are
// already raised, and the sub-detail callback ends the walk.
void TFoTotaisPorCodigo::SetaValoresVeskItem(const TVeskItem& item) {
  DefineCodigo(item.CodigoRetencao().Codigo(), item.CodigoRetencao().Resumo());
  nome_->text = Q(item.Beneficiario().Nome.ObtemTexto());
  ni_->text = Q(item.Beneficiario().ObtemNiFormatado());
  const TRendimentosTributaveis& r = item.Rendimentos();
  std::vector<std::int64_t> v;
  v.push_back(Anual([&r](int m) -> const TMonetario& { return r.Rendimento(m); }));
  if (dividido_) {
    v.push_back(Anual([&r](int m) -> const TMonetario& { return r.PrevidenciaOficial(m); }));
    v.push_back(Anual([&r](int m) -> const TMonetario& { return r.PrevidenciaPrivada(m); }));
    v.push_back(Anual([&r](int m) -> const TMonetario& { return r.Dependentes(m); }));
    v.push_back(Anual([&r](int m) -> const TMonetario& { return r.PensaoAlimenticia(m); }));
  } else {
    v.push_back(Anual([&r](int m) -> const TMonetario& { return r.Deducoes(m); }));
  }
  v.push_back(Anual([&r](int m) -> const TMonetario& { return r.ImpostoRetido(m); }));
  ++quantidade_;
  for (std::size_t i = 0; i < v.size(); ++i) {
    principais_[i].detalhe->text = TextoValor(v[i]);
    somas_[i] = SomaValores(somas_[i], v[i]);
  }
}

// Compensations come first, then the suspended values, in the order of the court titles. The sums
// start after the main columns: the deposit is value 8 of the split layout and goes to somas_[6 +
// 8], or value 5 of the plain one, to somas_[3 + 5]. The item is not counted here;
// SetaValoresVeskItem does that.
void TFoTotaisPorCodigo::SetaValoresSubJudice(const TVeskItem& item) {
  const TSubJudice& s = item.SubJudice();
  const TCompensacao& c = item.Compensacao();
  std::vector<std::int64_t> v;
  v.push_back(Anual([&c](int m) -> const TMonetario& { return c.CompensadoAnoAtual(m); }));
  v.push_back(Anual([&c](int m) -> const TMonetario& { return c.CompensadoAnosAnteriores(m); }));
  v.push_back(Anual([&s](int m) -> const TMonetario& { return s.Rendimento(m); }));
  if (dividido_) {
    v.push_back(Anual([&s](int m) -> const TMonetario& { return s.PrevidenciaOficial(m); }));
    v.push_back(Anual([&s](int m) -> const TMonetario& { return s.PrevidenciaPrivada(m); }));
    v.push_back(Anual([&s](int m) -> const TMonetario& { return s.Dependentes(m); }));
    v.push_back(Anual([&s](int m) -> const TMonetario& { return s.PensaoAlimenticia(m); }));
  } else {
    v.push_back(Anual([&s](int m) -> const TMonetario& { return s.Deducoes(m); }));
  }
  v.push_back(Anual([&s](int m) -> const TMonetario& { return s.ImpostoRetido(m); }));
  v.push_back(Anual([&s](int m) -> const TMonetario& { return s.DepositoJudicial(m); }));
  const std::size_t base = principais_.size();
  for (std::size_t i = 0; i < v.size(); ++i) {
    judiciais_[i].detalhe->text = TextoValor(v[i]);
    somas_[base + i] = SomaValores(somas_[base + i], v[i]);
  }
}

// The qualified call runs the TRendimentosTributaveis test itself, not an override that TSubJudice
// may have. Values in one of the two parts are enough.
bool TFoTotaisPorCodigo::TemValoresJudiciais(const TVeskItem& item) {
  return !item.SubJudice().TRendimentosTributaveis::SemValores() || !item.Compensacao().SemValores();
}

// In the synthetic form the block stays hidden, yet the court values are still taken, because the
// group's sums need them. An item without such values leaves the former texts in the labels; they
// are hidden, not cleared.
void TFoTotaisPorCodigo::TomaItem(const TVeskItem& item) {
  SetaValoresVeskItem(item);
  if (TemValoresJudiciais(item)) {
    HabilitacaoSubJudice(analitico_);
    SetaValoresSubJudice(item);
  } else {
    HabilitacaoSubJudice(false);
  }
}

// Reads the sums without changing them, so it can run once per item. totalJudicial_ comes from
// adding the court columns together, which relies on amounts that do not cancel out, as +10 and
// -10 would. This addition can fail too; the detail's before-print catches it.
void TFoTotaisPorCodigo::AtualizaTotais() {
  contagem_->text = QString::number(quantidade_);
  const std::size_t base = principais_.size();
  for (std::size_t i = 0; i < principais_.size(); ++i) principais_[i].total->text = TextoValor(somas_[i]);
  std::int64_t judicial = 0;
  for (std::size_t i = 0; i < judiciais_.size(); ++i) {
    judiciais_[i].total->text = TextoValor(somas_[base + i]);
    judicial = SomaValores(judicial, somas_[base + i]);
  }
  totalJudicial_ = judicial != 0;
}

// The block's labels lie below 61, so visibility and height change together: 61 + 130 = 191 with
// court values, 61 without. Both are set for each printed detail, since the band is reused.
void TFoTotaisPorCodigo::DispoeDetalhe() {
  for (auto* l : blocoDetalhe_) l->visible = subJudice_;
  for (auto* s : formasDetalhe_) s->visible = subJudice_;
  detalhe_->setHeight(subJudice_ ? kLinhaPrincipal + kBlocoJudicial : kLinhaPrincipal);
}

// Follows the group's sums rather than the last item: if the first item alone had court values,
// the block still shows here.
void TFoTotaisPorCodigo::DispoeRodape() {
  for (auto* l : blocoTotal_) l->visible = totalJudicial_;
  for (auto* s : formasTotal_) s->visible = totalJudicial_;
  total_->setHeight(totalJudicial_ ? kLinhaPrincipal + kBlocoJudicial : kLinhaPrincipal);
}

// ---------------------------------------------------------------- header and footer

void TFoTotaisPorCodigo::HabilitacaoFundo(bool ligado) { cabecalho_->HabilitacaoFundo(ligado); }

void TFoTotaisPorCodigo::DefineFonte(const QString& identificacao, const QString& nome) {
  cabecalho_->DefineFonte(identificacao, nome);
}

void TFoTotaisPorCodigo::DefineNomeFonte(const QString& nome) { cabecalho_->DefineNomeFonte(nome); }

void TFoTotaisPorCodigo::DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda) {
  cabecalho_->DefineTituloFonte(titulo, identificacaoAEsquerda);
}

void TFoTotaisPorCodigo::DefineRodapeFonte(const QString& texto) {
  rodapeFonte_->text = texto;
  rodapeFonte_->visible = true;
}

} // namespace vesk
