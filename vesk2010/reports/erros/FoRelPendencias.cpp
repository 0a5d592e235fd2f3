/*
 * Prints the pending-issues list, taking the first two characters of a row's descricao as its
 * kind. The detail band holds one label per place on the line plus a tick picture; PrecisaDados
 * advances indice_ and the band's before-print shows the label that suits the kind of that row.
 * Bands are built once in the constructor, while the report's own before-print resets the
 * position, so a run starts from the first row. The list and the counters are held by reference
 * and must outlive the report.
 */
#include "vesk2010/reports/erros/FoRelPendencias.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/ui/ferramentas/IconesPendencias.h"

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;
using platform::report::sansFont;

namespace {

bool relatorioAberto = false;

std::string Tipo(const LinhaPendencia& l) { return l.descricao.substr(0, 2); }

// The size test keeps substr from throwing on a text shorter than two characters; "20" alone gives
// an empty string. The cut to 120 is made on the single-byte text, before conversion.
QString Descricao(const LinhaPendencia& l) {
  return l.descricao.size() > 2 ? platform::cp1252ToQString(l.descricao.substr(2, 120)) : QString();
}

} // namespace

TFrRelPendencias::TFrRelPendencias(const std::vector<LinhaPendencia>& lista, const ListaPendencias& contadores)
    : TFoRelato(QStringLiteral("Verificação de Pendências")), lista_(lista), contadores_(contadores) {
  Relatorio.setPaper(QPageSize(QPageSize::A4));
  Relatorio.setOrientation(QPageLayout::Portrait);
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  Monta();
  Relatorio.beforePrint = [this] {
    // PrecisaDados increments before it reads, so -1 puts the first row at index 0.
    indice_ = -1;
    vazio_ = false;
    InicioGeracao(false);
  };
  Relatorio.needData = [this] { return PrecisaDados(); };
}

TFrRelPendencias::~TFrRelPendencias() = default;

// With gravidade 1, "01Valor" becomes "ERRO : Valor"; with 0 it becomes "AVISO: Valor". Kinds
// other than "01" and "00" get no prefix.
QString TFrRelPendencias::TextoLinha(const LinhaPendencia& l) {
  const std::string tipo = Tipo(l);
  if (tipo == "01" || tipo == "00") return (l.gravidade != 0 ? QStringLiteral("ERRO : ") : QStringLiteral("AVISO: ")) + Descricao(l);
  return Descricao(l);
}

void TFrRelPendencias::Monta() {
  const double largura = Relatorio.bandWidth();
  Band& cabecalho = Relatorio.addBand(BandType::PageHeader, 170);
  cabecalho.addLine({0, 0, largura, 0}, 4);
  Label& titulo = cabecalho.addLabel(QStringLiteral("QrlTitulo"), {0, 50, largura - 350, 70},
                                     QStringLiteral("Verificação de pendências"));
  titulo.font = sansFont(14, true);
  DesenhaLogotipo(cabecalho, largura, 20);

  // One row of the list: the text of its kind, in its place.
  Band& detalhe = Relatorio.addBand(BandType::Detail, 45);
  Label& declarantes = detalhe.addLabel(QStringLiteral("QrdbDeclarantes"), {0, 5, largura, 40});
  declarantes.font = sansFont(9, true);
  Label& fundos = detalhe.addLabel(QStringLiteral("QrdbFundos"), {40, 5, largura - 40, 40});
  fundos.font = sansFont(9, true);
  Label& quadros = detalhe.addLabel(QStringLiteral("QrdbQuadros"), {130, 5, largura - 130, 40});
  quadros.font = sansFont(9, true);
  Label& erros = detalhe.addLabel(QStringLiteral("QrdbErros"), {200, 5, largura - 200, 40});
  erros.font = sansFont(7.5);
  erros.wordWrap = true;
  erros.stretch = true;
  platform::report::Picture& ok =
      detalhe.addPicture({80, 5, 35, 35}, IconePendencia(TIconePendencia::Ok));
  detalhe.beforePrint = [this, &declarantes, &fundos, &quadros, &erros, &ok](Band&, bool& imprime) {
    // The same labels serve successive rows, so what the previous row showed is hidden first.
    declarantes.visible = fundos.visible = quadros.visible = erros.visible = ok.visible = false;
    // Has to return before the list is indexed: here indice_ is 0 and lista_ is empty.
    if (vazio_) {
      imprime = false;
      return;
    }
    const LinhaPendencia& l = lista_[static_cast<std::size_t>(indice_)];
    const std::string tipo = Tipo(l);
    Label* texto = nullptr;
    if (tipo == "08")
      texto = &declarantes;
    else if (tipo == "09" || tipo == "11")
      texto = &fundos;
    else if (tipo == "10" || tipo == "20") {
      texto = &quadros;
      ok.visible = tipo == "20";
    } else if (tipo == "01" || tipo == "00")
      texto = &erros;
    // A row of another kind leaves the labels hidden and prints as a blank line.
    if (texto) {
      texto->visible = true;
      texto->text = TextoLinha(l);
    }
  };

  Band& resumo = Relatorio.addBand(BandType::Summary, 150);
  resumo.addLine({0, 20, largura, 0}, 4);
  resumo.addLine({0, 32, largura, 0}, 4);
  resumo.addLabel(QStringLiteral("QrlErros"), {0, 60, 400, 40}, QStringLiteral("Total de erros: "));
  // The totals come from contadores_ when the summary prints, not from counting the rows of
  // lista_.
  resumo.addLabel(QStringLiteral("QrlNumErros"), {400, 60, 200, 40},
                  [this] { return QString::fromStdString(ZerosEsquerda(contadores_.QtdErros(), 4)); });
  resumo.addLabel(QStringLiteral("QrlAvisos"), {0, 100, 400, 40}, QStringLiteral("Total de avisos: "));
  resumo.addLabel(QStringLiteral("QrlNumAvisos"), {400, 100, 200, 40},
                  [this] { return QString::fromStdString(ZerosEsquerda(contadores_.QtdAvisos(), 4)); });
  for (const char* nome : {"QrlErros", "QrlNumErros", "QrlAvisos", "QrlNumAvisos"})
    resumo.label(QString::fromLatin1(nome))->font = sansFont(9, true);

  MontaRodape();
}

// For an empty list the first call returns true with vazio_ set and the second false; for two rows
// the third call ends the report.
bool TFrRelPendencias::PrecisaDados() {
  ++indice_;
  if (indice_ < static_cast<int>(lista_.size())) return true;
  // An empty list still prints its page: one record that prints nothing.
  if (lista_.empty() && !vazio_) {
    vazio_ = true;
    return true;
  }
  return false;
}

void ImprimeRelPendencias(bool visualizar, const std::vector<LinhaPendencia>& lista, const ListaPendencias& frame) {
  if (relatorioAberto) return;
  relatorioAberto = true;
  struct Libera {
    ~Libera() { relatorioAberto = false; }
  } libera;
  TFrRelPendencias relato(lista, frame);
  relato.Executa(visualizar);
}

} // namespace vesk
