/*
 * Builds the header band once, in the constructor, and fits it to the current source at every
 * print. The label callbacks read the declaration when the engine asks for their text, while the
 * Define methods and HabilitacaoFundo only store texts, a position and a flag. The band's
 * beforePrint turns that state into visibility, rectangles and band height, and its paint callback
 * fills the strip. A report must therefore set its source before the header prints, at the latest
 * in AntesDeImprimir.
 */
#include "vesk2010/reports/comum/CabecalhoRelato.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <QPainter>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::sansFont;

namespace {

constexpr double kLinha = 40;
// Top of the annex box, of the column titles without and with it, and the
// band's heights.
constexpr double kTopoFonte = 290;
// Titles and band height move by the same 74 units (458 - 384 and 511 - 437), so 53 units stay
// between the top of the titles and the end of the band either way. Change the two pairs together.
constexpr double kTitulosSemFonte = 384, kTitulosComFonte = 458;
constexpr double kAlturaSemFonte = 437, kAlturaComFonte = 511;
constexpr double kIdentificacao = 534, kIdentificacaoEsquerda = 212;

QString Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

} // namespace

TCabecalhoRelato::TCabecalhoRelato(TFoRelato& relato, std::function<const TVesk&()> declaracao,
                                   std::function<QString()> evento)
    : banda_(&relato.Relatorio.addBand(BandType::PageHeader, kAlturaSemFonte)), xIdentificacao_(kIdentificacao) {
  const double largura = relato.Relatorio.bandWidth();
  Band& c = *banda_;
  c.addLabel(QStringLiteral("QRLabel1"), {0, 0, largura - 350, 80}, relato.Relatorio.title()).font =
      sansFont(14, true);
  c.addLabel(QStringLiteral("Ano"), {0, 100, 650, kLinha}, [declaracao] {
    return QStringLiteral("Ano-calendário: ") + Q(declaracao().ObtemAnoCalendario());
  });
  c.addLabel(QStringLiteral("Tipo"), {700, 100, 600, kLinha}, [declaracao] { return TFoRelato::TextoTipo(declaracao()); });
  // The lambdas hold copies of the std::function, not references to the constructor's parameter,
  // because they run long after the constructor has returned.
  auto pj = [declaracao] { return declaracao().ObtemContribuinte().TipoNi() == TiposNi::Cnpj; };
  c.addLabel(QStringLiteral("QRLTitCnpjDec"), {0, 150, 400, kLinha},
             [pj] { return pj() ? QStringLiteral("CNPJ") : QStringLiteral("CPF"); })
      .font = sansFont(8, true);
  c.addLabel(QStringLiteral("QRLTitNomeDeclar"), {450, 150, 900, kLinha},
             [pj] { return pj() ? QStringLiteral("Nome empresarial") : QStringLiteral("Nome"); })
      .font = sansFont(8, true);
  c.addLabel(QStringLiteral("QRLCnpjDec"), {0, 192, 440, kLinha},
             [declaracao] { return Q(declaracao().ObtemContribuinte().ObtemNiFormatado()); });
  c.addLabel(QStringLiteral("QRLNomeDeclar"), {450, 192, largura - 800, kLinha},
             [declaracao] { return Q(declaracao().ObtemContribuinte().Nome.ObtemTexto()); });
  c.addLabel(QStringLiteral("QRLDataEvento"), {0, 240, largura - 350, kLinha}, std::move(evento));
  TFoRelato::DesenhaLogotipo(c, largura, 0);

  formas_.push_back(&c.addRectangle({0, kTopoFonte, largura, 120}, 2));
  formas_.push_back(&c.addLine({0, kTopoFonte + 140, largura, 0}, 4));
  titulo_ = &c.addLabel(QStringLiteral("QRLTitFundo"), {20, kTopoFonte + 15, 500, kLinha});
  titulo_->font = sansFont(8, true);
  identificacao_ = &c.addLabel(QStringLiteral("QRLCnpjFundo"),
                               {kIdentificacao, kTopoFonte + 15, largura - kIdentificacao - 20, kLinha});
  nome_ = &c.addLabel(QStringLiteral("QRLNomeFundo"), {20, kTopoFonte + 65, largura - 40, kLinha});
  caixa_ = {titulo_, identificacao_, nome_};
  const QRectF faixa(0, kTopoFonte, largura, 120);
  // This callback and beforePrint capture this, so the object must outlive the printing and stay
  // at its address.
  c.paint = [this, faixa](QPainter& p, const QRectF&) {
    if (fundo_) p.fillRect(faixa.adjusted(1, 1, -1, -1), QColor(225, 225, 225));
  };
  c.beforePrint = [this](Band& banda, bool&) {
    // The hook runs first so that a flag, title or identity position it changes still counts for
    // the header about to print.
    if (AntesDeImprimir) AntesDeImprimir();
    for (Label* l : caixa_) l->visible = fundo_;
    for (auto* s : formas_) s->visible = fundo_;
    const double topo = fundo_ ? kTitulosComFonte : kTitulosSemFonte;
    // The top is set to an absolute value, not shifted, so repeated prints do not add up; moveTop
    // keeps the label's size.
    for (Label* l : titulosColuna_) l->rect.moveTop(topo);
    identificacao_->rect.moveLeft(xIdentificacao_);
    banda.setHeight(fundo_ ? kAlturaComFonte : kAlturaSemFonte);
  };
}

Label& TCabecalhoRelato::TituloColuna(const QString& nome, double x, double largura, const QString& texto,
                                      Align alinhamento) {
  Label& l = banda_->addLabel(nome, {x, kTitulosSemFonte, largura, kLinha}, texto, alinhamento);
  l.font = sansFont(8, true);
  // Registered so that beforePrint moves it; a title added straight to the band would stay at 384
  // and meet the annex box.
  titulosColuna_.push_back(&l);
  return l;
}

void TCabecalhoRelato::DefineFonte(const QString& identificacao, const QString& nome) {
  identificacao_->text = identificacao;
  nome_->text = nome;
}

void TCabecalhoRelato::DefineNomeFonte(const QString& nome) { nome_->text = nome; }

void TCabecalhoRelato::DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda) {
  titulo_->text = titulo;
  // Takes effect at the next beforePrint. moveLeft keeps the width, so going from 534 to 212 also
  // pulls the right edge 322 units in.
  xIdentificacao_ = identificacaoAEsquerda ? kIdentificacaoEsquerda : kIdentificacao;
}

Label& RodapeFonte(Band& rodape) {
  // Fits between the date, which ends at 1550, and the page number: on a band 2770 wide the label
  // ends at 2460 and the number starts at 2470.
  Label& l = rodape.addLabel(QStringLiteral("QRLFundoFooter"), {1580, 30, 880, kLinha});
  l.visible = false;
  return l;
}

} // namespace vesk
