/*
 * Runs a report from its start to the preview or the printer, and builds the header and footer
 * bands that declaration reports use. Executa sets the paper and resets the run state; the
 * callbacks of a derived report then call InicioGeracao, FimDaFatia and Progresso while the engine
 * lays out pages. In the preview a sliced report stops at its page limit, and GeraProximasPaginas
 * later prepares the next slice with a higher page offset. Beside this stand the helpers of the
 * two feeds: a scratch declaration loaded from the catalogue, and the size estimate and declarant
 * search for a text.
 */
#include "vesk2010/reports/comum/FoRelato.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/report/ReportOutput.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/reports/comum/Preview.h"

#include <QDate>
#include <QPrinter>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;

QString TextoVersao() { return QStringLiteral("Versão 1.0"); }

// The declaration is handed a raw pointer to the error list. Members are destroyed in reverse
// order of declaration, so erros_ must stay declared before vesk_ to outlive it.
TDeclaracaoRelato::TDeclaracaoRelato() : erros_(std::make_unique<TErros>()), vesk_(std::make_unique<TVesk>()) {
  vesk_->DefineErros(erros_.get());
}

TDeclaracaoRelato::~TDeclaracaoRelato() = default;

bool TDeclaracaoRelato::Carrega(const TVesk& origem, TColecaoVesk& colecao) {
  // Only the key is taken from origem; the content comes from the catalogue. The totals are loaded
  // after a successful open, and QuantidadeItens reads them, so it needs a Carrega that returned
  // true.
  vesk_->DefineVeskDk(origem.ObtemVeskDk());
  if (!colecao.AbreDeclaracao(*vesk_)) return false;
  vesk_->CarregaTotais();
  return true;
}

int TDeclaracaoRelato::QuantidadeItens() {
  // Valor() is a scaled integer; dividing by the scale leaves the whole count.
  return static_cast<int>(vesk_->ObtemResumoTotal().TOT_BENEF.Valor() / TNumero::kEscala);
}

int TotalDadosTexto(const std::filesystem::path& arquivo) {
  ArquivoRegistros bytes;
  if (!AbreArquivo(bytes, arquivo, 1)) return -1;
  bytes.Fluxo().seekg(0, std::ios::end);
  const auto tamanho = static_cast<long long>(bytes.Fluxo().tellg());
  bytes.Fecha();
  // A failed tellg gives -1, which max turns into 0 so that it is not taken for the open error. A
  // file of 7600 bytes gives 10, one under 750 bytes gives 0.
  return static_cast<int>(std::max(0LL, tamanho) / 750);
}

bool LeRegistroDeclarante(ArquivoTexto& texto, std::string& linha) {
  while (LeLinha(texto, linha)) {
    if (linha.rfind("VESK", 0) == 0) continue;
    // The size test guards the index: a line shorter than nine characters is skipped. On true,
    // linha still holds the record found.
    if (linha.size() >= 9 && linha[8] == '1') return true;
  }
  return false;
}

TFoRelato::TFoRelato(const QString& titulo) : Relatorio(titulo) {
  // Margins of the report forms: 10 mm all round.
  Relatorio.setMargins(QMarginsF(100, 100, 100, 100));
}

TFoRelato::~TFoRelato() = default;

void TFoRelato::DefinePapel() {
  QPrinter impressora;
  AjustaPapel(impressora);
  Relatorio.setPaper(impressora.pageLayout().pageSize());
}

void TFoRelato::Executa(bool visualizar) {
  // Paper and run state must be in place before either path below starts the layout. Clearing the
  // page offset makes a second run number from 1 again, even after a preview that went through
  // several slices.
  DefinePapel();
  PrimeiraImpressao = true;
  DeslocamentoPaginas = 0;
  Visualizar = visualizar;
  if (visualizar) {
    AssociarPreview = true;
    VisualizaRelatorio(Relatorio);
    return;
  }
  if (!platform::report::printReport(Relatorio, Relatorio.title(), [this] { return OutroTrabalho(); }))
    FalhaImpressao();
}

void TFoRelato::FalhaImpressao() {
  platform::showMessage(QStringLiteral("Não foi possível imprimir o relatório."), platform::DialogType::Error);
}

void TFoRelato::InicioGeracao(bool fatiado) {
  // Executa raises the flag for a preview and GeraProximasPaginas for each further slice. Clearing
  // it here makes the attachment happen once per preparation, however often before-print calls
  // this.
  if (!AssociarPreview) return;
  AssociarPreview = false;
  AssociaPreviewRelatorio();
  if (fatiado) SetaProximasPaginas([this] { GeraProximasPaginas(); });
}

bool TFoRelato::FimDaFatia() {
  if (!Visualizar) return false;
  // The page being laid out counts: a slice ends on its 500th page.
  if (Relatorio.pageNumber() < PaginasPorFatia || Relatorio.currentY() <= LimiteFatia) return false;
  HabilitaProximasPaginas();
  return true;
}

void TFoRelato::GeraProximasPaginas() {
  // Flag and offset must be set before prepare(), which lays out the pages that read them. With an
  // offset of 500, the engine's page 1 prints as 501.
  AssociarPreview = true;
  DeslocamentoPaginas += PaginasPorFatia;
  Relatorio.prepare();
}

void TFoRelato::Progresso(bool maisDados) {
  // The count runs on across slices, as GeraProximasPaginas leaves it alone. The product is
  // widened to long long because an int would overflow past 21474836 items. A total of 0 or -1
  // shows no percentage until the final 100.
  ContadorDados += 1;
  if (!maisDados)
    Relatorio.setProgress(100);
  else if (TotalDados > 0)
    Relatorio.setProgress(static_cast<int>(static_cast<long long>(ContadorDados) * 100 / TotalDados));
}

Band& TFoRelato::MontaRodape(std::function<QString()> declarante, bool marca13) {
  const double largura = Relatorio.bandWidth();
  // The note ends at 130, hence the taller band with marca13.
  Band& rodape = Relatorio.addBand(BandType::PageFooter, marca13 ? 150 : 100);
  rodape.addLine({0, 10, largura, 0}, 4);
  rodape.addLabel(QStringLiteral("Versao"), {0, 30, 300, 40}, TextoVersao());
  if (declarante)
    rodape.addLabel(QStringLiteral("Declarante"), {350, 30, 800, 40},
                    [declarante] { return QStringLiteral("Declarante: ") + declarante(); });
  rodape.addLabel(QStringLiteral("Data"), {1150, 30, 400, 40}, [] {
    return QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  });
  rodape.addLabel(QStringLiteral("Pagina"), {largura - 300, 30, 300, 40},
                  [this] { return QStringLiteral("Página ") + QString::number(NumeroPagina()); }, Align::Right);
  if (marca13) {
    auto& marca = rodape.addLabel(QStringLiteral("Marca13"), {0, 90, 60, 40}, QStringLiteral("**"));
    auto& nota = rodape.addLabel(QStringLiteral("Nota13"), {60, 90, 1200, 40},
                                 QStringLiteral(" Os valores incluem o décimo terceiro salário"));
    // The page's details must call MarcaDecimoTerceiro before its footer prints. The mark is read
    // here and cleared in afterPrint, so the next page starts without the note.
    rodape.beforePrint = [this, &marca, &nota](Band&, bool&) {
      marca.visible = nota.visible = marca13Pagina_;
    };
    rodape.afterPrint = [this](Band&, bool) { marca13Pagina_ = false; };
  }
  return rodape;
}

QString TFoRelato::TextoTipo(const TVesk& vesk) {
  const std::string& tipo = vesk.ObtemTipoDeclaracao();
  if (tipo == "O") return QStringLiteral("Tipo: Original");
  if (tipo == "R") return QStringLiteral("Tipo: Retificadora");
  return {};
}

QString TFoRelato::TextoEvento(const TVesk& vesk, const QString& separador) {
  // For an individual, any event type other than 1 prints as the departure here, whereas
  // TextoEventoPorTipo prints nothing for a type other than 1 or 2.
  if (!vesk.ObtemSituacaoEspecial()) return {};
  QString texto = QStringLiteral("Data do evento: ");
  const QDate data = TVesk::LeDataEvento(vesk.ObtemDataEvento());
  // 30/12/1899 is day zero of OLE automation dates. It is a valid QDate, so isValid() alone would
  // let an empty date through; the caption then stands without a date.
  if (data.isValid() && data != QDate(1899, 12, 30)) texto += data.toString(QStringLiteral("dd/MM/yyyy"));
  texto += separador;
  const bool pj = vesk.ObtemContribuinte().TipoNi() == TiposNi::Cnpj;
  if (pj)
    texto += QStringLiteral("Extinção");
  else if (vesk.TipoEvento == 1)
    texto += QStringLiteral("Encerramento de espólio");
  else
    texto += QStringLiteral("Saída definitiva do país");
  return texto;
}

QString TFoRelato::TextoEventoPorTipo(const TVesk& vesk) {
  QString data = QStringLiteral("Data do evento: ");
  const QDate d = TVesk::LeDataEvento(vesk.ObtemDataEvento());
  if (d.isValid() && d != QDate(1899, 12, 30)) data += d.toString(QStringLiteral("dd/MM/yyyy"));
  // The special situation counts only for a legal entity. An individual of type 1 gets the line
  // even outside it, where TextoEvento returns an empty text.
  if (vesk.ObtemContribuinte().TipoNi() == TiposNi::Cnpj)
    return vesk.ObtemSituacaoEspecial() ? data + QStringLiteral("  -   Extinção") : QString();
  if (vesk.TipoEvento == 1) return data + QStringLiteral("  -   Encerramento de espólio");
  if (vesk.TipoEvento == 2) return data + QStringLiteral("  -   Saída definitiva do país");
  return {};
}

QString TFoRelato::DataEvento(const TVesk& vesk) {
  const QDate d = TVesk::LeDataEvento(vesk.ObtemDataEvento());
  return d.isValid() && d != QDate(1899, 12, 30) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void TFoRelato::DesenhaLogotipo(Band& banda, double direita, double topo) {
  // The box is aligned to its right edge: with direita 2770 it runs from 2470 to 2770. The titles
  // beside it are largura - 350 wide and so stop 50 units short of it.
  banda.addRectangle({direita - 300, topo, 300, 110}, 6);
  auto& nome = banda.addLabel(QStringLiteral("logo"), {direita - 300, topo + 28, 300, 80}, QStringLiteral("Vesk 2010"),
                              Align::Center);
  nome.font = platform::report::sansFont(14, true);
}

Band& TFoRelato::MontaCabecalho(std::function<const TVesk&()> declaracao, const QString& separador, double altura) {
  using platform::report::sansFont;
  const double largura = Relatorio.bandWidth();
  // The event line below ends at 390, so a smaller altura would not hold it; the default of 420
  // leaves 30 units under it.
  Band& cabecalho = Relatorio.addBand(BandType::PageHeader, altura);
  auto& titulo = cabecalho.addLabel(QStringLiteral("Titulo"), {0, 0, largura - 350, 80}, Relatorio.title());
  titulo.font = sansFont(14, true);
  cabecalho.addLabel(QStringLiteral("Ano"), {0, 100, 800, 40}, [declaracao] {
    return QStringLiteral("Ano-calendário: ") + platform::cp1252ToQString(declaracao().ObtemAnoCalendario());
  });
  cabecalho.addLabel(QStringLiteral("Tipo"), {800, 100, 600, 40}, [declaracao] { return TextoTipo(declaracao()); });
  // Asked at each print, so the captions follow the declaration then loaded, even when one run
  // prints both companies and individuals.
  auto pj = [declaracao] { return declaracao().ObtemContribuinte().TipoNi() == TiposNi::Cnpj; };
  cabecalho.addLabel(QStringLiteral("RotuloNome"), {0, 160, 450, 40},
                     [pj] { return pj() ? QStringLiteral("Nome empresarial") : QStringLiteral("Nome"); });
  cabecalho.addLabel(QStringLiteral("Nome"), {0, 200, largura - 350, 40}, [declaracao] {
    return platform::cp1252ToQString(declaracao().ObtemContribuinte().Nome.ObtemTexto());
  });
  cabecalho.addLabel(QStringLiteral("RotuloNi"), {0, 250, 450, 40},
                     [pj] { return pj() ? QStringLiteral("CNPJ") : QStringLiteral("CPF"); });
  cabecalho.addLabel(QStringLiteral("Ni"), {0, 290, 600, 40}, [declaracao] {
    return platform::cp1252ToQString(declaracao().ObtemContribuinte().ObtemNiFormatado());
  });
  cabecalho.addLabel(QStringLiteral("Evento"), {0, 350, largura, 40},
                     [declaracao, separador] { return TextoEvento(declaracao(), separador); });
  DesenhaLogotipo(cabecalho, largura, 0);
  return cabecalho;
}

} // namespace vesk
