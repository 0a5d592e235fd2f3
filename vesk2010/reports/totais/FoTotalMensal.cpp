/*
 * Prints, per withholding code, rows for the months and the 13º, their court-decision rows and a
 * code total. ProximoGrupo, supplied by the derived form, answers the master call; Acumula adds an
 * item's amounts into acumuladores_, a table of value series by 13 positions, which the sub-detail
 * walks with CursorMes. ImprimeGrupo gates the code header, month rows and total, so a master call
 * can pass without printing them. Titles, labels and sums are tied together by the series order.
 * After a failed sum falhou_ stops both feeds until IniciaGeracao.
 */
#include "vesk2010/reports/totais/FoTotalMensal.h"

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

constexpr double kLinha = 40;
// Indexed by mesAtual_, 0 to 12, so the 13º is entry 12. The names are read as UTF-8.
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",  "Julho",
                              "Agosto",  "Setembro",  "Outubro",  "Novembro", "Dezembro", "13º"};

// Right edges of the month row's values and of the court row's columns.
std::vector<double> ColunasPrincipais(bool dividido) {
  // The labels are 320 wide, so the first split column starts at 700 - 320 = 380, past the month
  // name, which ends at 340.
  if (dividido) return {700, 1030, 1360, 1690, 2020, 2350};
  return {1100, 1500, 1900};
}

// The ninth split column ends at 720 + 8 * 260 = 2800, the sixth plain one at 900 + 5 * 330 =
// 2550. The step is repeated in blocoJudicial to get the label width, so the two change together.
std::vector<double> ColunasJudiciais(bool dividido) {
  std::vector<double> r;
  const int n = dividido ? 9 : 6;
  const double passo = dividido ? 260 : 330;
  const double primeira = dividido ? 720 : 900;
  for (int i = 0; i < n; ++i) r.push_back(primeira + passo * i);
  return r;
}

} // namespace

QString TFoTotalMensal::Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// There are 6 main + 9 court = 15 series when split, otherwise 3 + 6 = 9, in step with the labels
// and with Acumula. The virtual methods are reached from lambdas that run later, as the derived
// object is not built yet. MontaBandas precedes setSubDetail, which takes the pointers to its
// bands.
TFoTotalMensal::TFoTotalMensal(const QString& titulo, bool dividido, bool texto)
    : TFoRelato(titulo), dividido_(dividido), texto_(texto),
      acumuladores_(static_cast<std::size_t>(dividido ? 15 : 9)) {
  Relatorio.setOrientation(QPageLayout::Landscape);
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaCabecalho();
  MontaBandas();
  Band& rodape = MontaRodape([this] { return Q(DeclaracaoImpressa().ObtemContribuinte().ObtemNiFormatado()); });
  rodapeFonte_ = &RodapeFonte(rodape);

  Relatorio.needData = [this] {
    bool mais = false;
    if (!falhou_) {
      try {
        mais = ProximoGrupo();
      } catch (const TErroTotalizacao& e) {
        Falha(e);
      }
    }
    Progresso(mais);
    return mais;
  };
  // No header band is given, as the code header is the master record. CursorMes is raised as a row
  // is handed out: at 12 the row is the 13º, the cursor goes to 13 and the next call ends the
  // group. Court series s is found after the main ones, at valoresMes_.size() + s.
  Relatorio.setSubDetail({nullptr, mes_, total_, [this] {
                            if (falhou_ || CursorMes > 12) return false;
                            mesAtual_ = CursorMes++;
                            nomeMes_->text = QString::fromUtf8(kMeses[mesAtual_]);
                            const int m = mesAtual_ + 1;
                            for (std::size_t s = 0; s < valoresMes_.size(); ++s)
                              valoresMes_[s]->text = TextoValor(acumuladores_[s][static_cast<std::size_t>(m - 1)]);
                            for (std::size_t s = 0; s < valoresJudiciaisMes_.size(); ++s)
                              valoresJudiciaisMes_[s]->text = TextoValor(
                                  acumuladores_[valoresMes_.size() + s][static_cast<std::size_t>(m - 1)]);
                            return true;
                          }});
}

TFoTotalMensal::~TFoTotalMensal() = default;

void TFoTotalMensal::MontaCabecalho() {
  cabecalho_ = std::make_unique<TCabecalhoRelato>(
      *this, [this]() -> const TVesk& { return DeclaracaoImpressa(); }, [this] { return TextoEvento(); });
  const QStringList titulos =
      dividido_ ? QStringList{"Rendimentos", "Previdência oficial", "Prev. privada/FAPI", "Dependentes",
                              "Pensão alimentícia", "Imposto retido"}
                : QStringList{"Rendimentos", "Deduções", texto_ ? "Imposto Retido" : "Imposto retido"};
  const auto colunas = ColunasPrincipais(dividido_);
  for (int i = 0; i < titulos.size(); ++i)
    cabecalho_->TituloColuna(QStringLiteral("Tit") + QString::number(i), colunas[static_cast<std::size_t>(i)] - 320,
                             320, titulos[i], Align::Right);
  cabecalho_->AntesDeImprimir = [this] { AntesCabecalho(); };
}

void TFoTotalMensal::MontaBandas() {
  const double largura = Relatorio.bandWidth();
  const auto principais = ColunasPrincipais(dividido_);
  const auto judiciais = ColunasJudiciais(dividido_);

  // The code header is the master record.
  Band& g = Relatorio.addBand(BandType::Detail, 61);
  grupo_ = &g;
  g.addLabel(QStringLiteral("TitCodigo"), {0, 12, 150, kLinha}, QStringLiteral("Código:")).font = sansFont(8, true);
  codigoGrupo_ = &g.addLabel(QStringLiteral("QRLCodigo"), {160, 12, 100, kLinha});
  codigoGrupo_->font = sansFont(8, true);
  resumo_ = &g.addLabel(QStringLiteral("QRLResumo"), {280, 12, largura - 280, kLinha});
  g.beforePrint = [this](Band&, bool& imprime) { imprime = ImprimeGrupo; };

  // A month row.
  Band& m = Relatorio.addBand(BandType::SubDetail, 48);
  mes_ = &m;
  nomeMes_ = &m.addLabel(QStringLiteral("QRLMes"), {40, 4, 300, kLinha});
  for (double direita : principais)
    valoresMes_.push_back(&m.addLabel(QStringLiteral("Valor"), {direita - 320, 4, 320, kLinha}, QString(), Align::Right));
  m.beforePrint = [this](Band&, bool& imprime) {
    // Position 12, the 13º, is left out for a code that Linha13 refuses; MostraTotais adds that
    // position all the same.
    imprime = ImprimeGrupo && (mesAtual_ < 12 || Linha13(codigo_));
  };

  // Its court-decision row.
  const QStringList titulosJ =
      dividido_ ? QStringList{"Comp. ano-calendário", "Comp. anos anteriores", "Rendimentos", "Previdência oficial",
                              "Prev. privada/FAPI", "Dependentes", "Pensão alimentícia", "Imposto retido",
                              "Depósito judicial"}
      : texto_  ? QStringList{"Comp. Ano Atual", "Comp. Anos Anteriores", "Rendimentos", "Deduções", "Imposto Retido",
                             "Depósito Judicial"}
                : QStringList{"Comp. ano atual", "Comp. anos anteriores", "Rendimentos", "Deduções", "Imposto retido",
                              "Depósito judicial"};
  const QString cabecalhoJ =
      texto_ ? QStringLiteral("Valores de Decisão Judicial") : QStringLiteral("Valores de decisão judicial");
  // Serves the month's child band and the total. The child passes a null list, since its band is
  // left out as a whole; the total keeps its labels in blocoTotal_ to hide them one by one. Values
  // are pushed in the order of the court series.
  auto blocoJudicial = [&](Band& b, double y, std::vector<Label*>& valores, std::vector<Label*>* todos) {
    Label& h = b.addLabel(QStringLiteral("TitJudicial"), {40, y, 640, kLinha}, cabecalhoJ);
    h.font = sansFont(8, true);
    if (todos) todos->push_back(&h);
    for (int i = 0; i < titulosJ.size(); ++i) {
      const double direita = judiciais[static_cast<std::size_t>(i)];
      const double w = (dividido_ ? 260 : 330) - 10;
      Label& t = b.addLabel(QStringLiteral("TitJ"), {direita - w, y, w, kLinha}, titulosJ[i], Align::Right);
      t.font = sansFont(7);
      Label& v = b.addLabel(QStringLiteral("ValorJ"), {direita - w, y + 40, w, kLinha}, QString(), Align::Right);
      valores.push_back(&v);
      if (todos) {
        todos->push_back(&t);
        todos->push_back(&v);
      }
    }
  };
  Band& j = Relatorio.addChild(m, 88);
  judicialMes_ = &j;
  blocoJudicial(j, 4, valoresJudiciaisMes_, nullptr);
  j.beforePrint = [this](Band&, bool& imprime) {
    // Court values are never negative: any one above zero shows the row.
    bool algum = false;
    for (std::size_t s = valoresMes_.size(); s < acumuladores_.size(); ++s)
      algum = algum || acumuladores_[s][static_cast<std::size_t>(mesAtual_)] != 0;
    imprime = algum;
  };

  // The code total, with its court-decision part when there is one.
  Band& t = Relatorio.addBand(BandType::SubDetailFooter, 61);
  total_ = &t;
  t.addLine({0, 4, largura, 0}, 2);
  t.addLabel(QStringLiteral("TitTotal"), {40, 12, 400, kLinha},
             texto_ ? QStringLiteral("Total Código") : QStringLiteral("Total código"))
      .font = sansFont(8, true);
  for (double direita : principais) {
    Label& l = t.addLabel(QStringLiteral("Total"), {direita - 320, 12, 320, kLinha}, QString(), Align::Right);
    l.font = sansFont(8, true);
    totais_.push_back(&l);
  }
  blocoJudicial(t, 61, totaisJudiciais_, &blocoTotal_);
  // The sums are worked out when the total is about to print, so it takes in what was accumulated
  // up to then; a failure withholds the band.
  t.beforePrint = [this](Band& banda, bool& imprime) {
    imprime = ImprimeGrupo && !falhou_;
    if (!imprime) return;
    try {
      MostraTotais(banda);
    } catch (const TErroTotalizacao& e) {
      Falha(e);
      imprime = false;
    }
  };
  // The text feed clears the sums once its group printed.
  t.afterPrint = [this](Band&, bool impresso) {
    // In the text feed the beneficiaries of a code come in separate master calls whose total does
    // not print, and their amounts have to last until the totals record. With January amounts of
    // 100 and 50 in two such calls, the third prints 150 and then clears; clearing after an
    // unprinted total would lose them.
    if (impresso && texto_) ZeraAcumuladores();
  };
}

// Adds the 13 positions of each series; the first base series go to the main labels, the rest to
// the court labels. One positive court total shows the whole block and makes the band 61 + 88 =
// 149 high, otherwise 61, set each time because the band is reused.
void TFoTotalMensal::MostraTotais(Band& banda) {
  const std::size_t base = totais_.size();
  bool judicial = false;
  for (std::size_t s = 0; s < acumuladores_.size(); ++s) {
    std::int64_t soma = 0;
    for (std::int64_t v : acumuladores_[s]) soma = SomaValores(soma, v);
    if (s < base) {
      totais_[s]->text = TextoValor(soma);
    } else {
      totaisJudiciais_[s - base]->text = TextoValor(soma);
      judicial = judicial || soma > 0;
    }
  }
  for (Label* l : blocoTotal_) l->visible = judicial;
  banda.setHeight(judicial ? 61 + 88 : 61);
}

// Tells whether the code has a 13º row: 0561 does, 5936 just outside the text feed, 0588 from 2002
// on. The year is compared as text, which is right for four digits: "2001" falls below "2002" and
// "2010" above.
bool TFoTotalMensal::Linha13(const std::string& codigo) const {
  return codigo == "0561" || (codigo == "5936" && !texto_) ||
         (codigo == "0588" && DeclaracaoImpressa().ObtemAnoCalendario() >= "2002");
}

void TFoTotalMensal::Falha(const std::exception& e) {
  if (!falhou_) platform::showMessage(QString::fromUtf8(e.what()), platform::DialogType::Error);
  falhou_ = true;
}

// Returns the form to its state before the first group: CursorMes at 13 means no month rows until
// a group restarts it, and the sums lose what a broken-off run left. The annex source and its
// footer line are switched off.
void TFoTotalMensal::IniciaGeracao() {
  HabilitacaoFundo(false);
  rodapeFonte_->visible = false;
  falhou_ = false;
  ImprimeGrupo = true;
  CursorMes = 13;
  ZeraAcumuladores();
}

void TFoTotalMensal::ZeraAcumuladores() {
  for (auto& serie : acumuladores_) serie.fill(0);
}

// codigo_ keeps the code as received, since Linha13 compares it while the month rows print.
void TFoTotalMensal::DefineCodigo(const std::string& codigo, const std::string& resumo) {
  codigo_ = codigo;
  codigoGrupo_->text = Q(codigo);
  resumo_->text = Q(resumo);
}

// The series have to be listed in the order of the titles: income, deductions (four or one), tax,
// two compensations, then the suspended values with the deposit last. The closures hold references
// to the item's parts and do not outlive the call.
void TFoTotalMensal::Acumula(const TVeskItem& item) {
  const TRendimentosTributaveis& r = item.Rendimentos();
  const TSubJudice& sj = item.SubJudice();
  const TCompensacao& c = item.Compensacao();
  std::vector<std::function<const TMonetario&(int)>> series;
  series.push_back([&r](int m) -> const TMonetario& { return r.Rendimento(m); });
  if (dividido_) {
    series.push_back([&r](int m) -> const TMonetario& { return r.PrevidenciaOficial(m); });
    series.push_back([&r](int m) -> const TMonetario& { return r.PrevidenciaPrivada(m); });
    series.push_back([&r](int m) -> const TMonetario& { return r.Dependentes(m); });
    series.push_back([&r](int m) -> const TMonetario& { return r.PensaoAlimenticia(m); });
  } else {
    series.push_back([&r](int m) -> const TMonetario& { return r.Deducoes(m); });
  }
  series.push_back([&r](int m) -> const TMonetario& { return r.ImpostoRetido(m); });
  series.push_back([&c](int m) -> const TMonetario& { return c.CompensadoAnoAtual(m); });
  series.push_back([&c](int m) -> const TMonetario& { return c.CompensadoAnosAnteriores(m); });
  series.push_back([&sj](int m) -> const TMonetario& { return sj.Rendimento(m); });
  if (dividido_) {
    series.push_back([&sj](int m) -> const TMonetario& { return sj.PrevidenciaOficial(m); });
    series.push_back([&sj](int m) -> const TMonetario& { return sj.PrevidenciaPrivada(m); });
    series.push_back([&sj](int m) -> const TMonetario& { return sj.Dependentes(m); });
    series.push_back([&sj](int m) -> const TMonetario& { return sj.PensaoAlimenticia(m); });
  } else {
    series.push_back([&sj](int m) -> const TMonetario& { return sj.Deducoes(m); });
  }
  series.push_back([&sj](int m) -> const TMonetario& { return sj.ImpostoRetido(m); });
  series.push_back([&sj](int m) -> const TMonetario& { return sj.DepositoJudicial(m); });
  for (std::size_t s = 0; s < series.size(); ++s)
    for (int m = 1; m <= 13; ++m) {
      // Model months count from 1 and positions from 0: December is month 12 at index 11. Cells
      // are updated one by one, so a failure midway leaves the earlier ones added and the
      // exception goes to the caller.
      std::int64_t& celula = acumuladores_[s][static_cast<std::size_t>(m - 1)];
      celula = SomaValores(celula, series[s](m).Valor());
    }
}

void TFoTotalMensal::HabilitacaoFundo(bool ligado) { cabecalho_->HabilitacaoFundo(ligado); }

void TFoTotalMensal::DefineFonte(const QString& identificacao, const QString& nome) {
  cabecalho_->DefineFonte(identificacao, nome);
}

void TFoTotalMensal::DefineNomeFonte(const QString& nome) { cabecalho_->DefineNomeFonte(nome); }

void TFoTotalMensal::DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda) {
  cabecalho_->DefineTituloFonte(titulo, identificacaoAEsquerda);
}

void TFoTotalMensal::DefineRodapeFonte(const QString& texto) {
  rodapeFonte_->text = texto;
  rodapeFonte_->visible = true;
}

} // namespace vesk
