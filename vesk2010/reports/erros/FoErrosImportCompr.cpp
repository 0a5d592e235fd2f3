/*
 * Previews the income-statement lines an import rejected, one detail block per line, then removes
 * their error files. ImprimeErrosImportCompr opens the files, runs the report and erases them.
 * When a run starts, IniciaExecucao has MontaBandas build the bands if they do not exist yet;
 * PrecisaDados then loads one record into the members, and the label callbacks and LayoutDetalhe
 * read them as the block prints. The members therefore hold a single record at a time, and the
 * font and width set in MontaBandas must exist before PrecisaDados wraps text with them.
 */
#include "vesk2010/reports/erros/FoErrosImportCompr.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/report/ReportText.h"

namespace vesk {

using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;

namespace {

// Non-null while a report is open; it points at a local object of ImprimeErrosImportCompr, so it
// has to be cleared before that function returns.
TFoErrosImportCompr* FoErrosImportCompr = nullptr;

QString Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// The row of framed fields: caption, field number, width on the layout's
// own page (the description takes what the others leave).
struct Coluna {
  const char* legenda;
  int campo;
  // Zero marks the column that takes the remaining width; a second zero would get that same full
  // remainder and overrun the page.
  double largura;
};
constexpr Coluna kColunas[] = {
    {"Beneficiário", 1, 190},  {"Aposentadoria", 5, 215}, {"Diárias", 6, 215},
    {"Invalidez", 7, 215},     {"Lucro de PJ", 8, 215},   {"Titular microempr.", 9, 215},
    {"Indenizações", 10, 215}, {"Descrição de outros rendimentos isentos", 11, 0},
    {"Outros rend. isent.", 12, 215},
};

// The framed row: a margin, two lines of caption, two lines of value.
constexpr double kMargem = 10, kLinhaLegenda = 28, kLinhaValor = 32;
constexpr double kTopoValor = kMargem + 2 * kLinhaLegenda + 6;
constexpr double kAlturaLinhaValores = kTopoValor + 2 * kLinhaValor + kMargem;

// Each entry is one printed line, and adjacent literals without a comma between them join into one
// entry: four entries here, the last a blank line.
constexpr const char* kInstrucoes[] = {
    "Acima estão apresentadas as linhas do arquivo com os dados para importação do comprovante de rendimentos que "
    "por algum motivo não puderam",
    "ser processadas. As demais linhas do arquivo já foram importadas. Você pode corrigir os dados diretamente no "
    "arquivo de erro, e importá-lo",
    "novamente. Alternativamente você pode corrigir as linhas no arquivo original e reimportar todos comprovantes de "
    "rendimentos.",
    "",
};

} // namespace

TFoErrosImportCompr::TFoErrosImportCompr(int total)
    : TFoRelatoErros(QStringLiteral("Erros de importação do comprovante de rendimentos")) {
  TotalDados = total;
  Relatorio.beforePrint = [this] { IniciaExecucao(); };
  Relatorio.needData = [this] { return PrecisaDados(); };
}

TFoErrosImportCompr::~TFoErrosImportCompr() = default;

bool TFoErrosImportCompr::AbreArquivos(const std::string& nome) {
  if (!Log().AbreLeitura(nome)) return false;
  nomeArquivo_ = NomeExibido(Log().NomeArquivoDescricao(), false);
  return true;
}

// Numbers 0, 2, 3 and 4 have a slot but stay empty; a number outside 0 to 13 throws
// std::out_of_range.
const QString& TFoErrosImportCompr::Campo(int campo) const {
  return campos_.at(static_cast<std::size_t>(campo));
}

void TFoErrosImportCompr::MontaBandas() {
  const double largura = Relatorio.bandWidth();

  Band& cabecalho = Relatorio.addBand(BandType::PageHeader, E(230));
  cabecalho.addLabel(QStringLiteral("Titulo"), {0, 0, largura - 350, E(80)}, Relatorio.title()).font = Fonte(14, true);
  cabecalho.addLabel(QStringLiteral("Arquivo"), {0, E(110), largura - 350, E(45)},
                     [this] { return QStringLiteral("Arquivo: ") + nomeArquivo_; })
      .font = Fonte(8);
  DesenhaLogotipo(cabecalho, largura, 0);
  cabecalho.addLine({0, E(200), largura, 0}, 4);

  // Detail: the reason, the row of framed fields, the complementary
  // information; laid out for each line.
  Band& detalhe = Relatorio.addBand(BandType::Detail, E(300));
  const QFont negrito = Fonte(8, true);
  detalhe.addLabel(QStringLiteral("LegendaDescricao"), {0, E(20), E(300), E(40)}, QStringLiteral("Descrição do erro: "))
      .font = negrito;
  memoDescricao_ = std::make_unique<TMemoRelato>(detalhe, QStringLiteral("QRMDescrErro"), E(300), largura - E(300),
                                                 E(40), Fonte(8), 8);

  fonteValores_ = Fonte(6.5);
  const QFont fonteLegendas = Fonte(6.5, true);
  double fixas = 0;
  for (const Coluna& c : kColunas) fixas += E(c.largura);
  // At full scale the fixed columns add up to 190 + 7 x 215 = 1695, so a 2594-wide band leaves 899
  // for field 11.
  larguraOutros_ = largura - fixas;
  const double altura = E(kAlturaLinhaValores);
  double x = 0;
  for (const Coluna& c : kColunas) {
    const double w = c.largura > 0 ? E(c.largura) : larguraOutros_;
    const QString nome = QString::number(c.campo);
    linhaValores_.Adiciona(detalhe.addRectangle({x, 0, w, altura}, 2));
    const QStringList legenda = platform::report::wrapText(QString::fromUtf8(c.legenda), fonteLegendas, w - E(2 * kMargem));
    for (qsizetype i = 0; i < legenda.size() && i < 2; ++i)
      linhaValores_.Adiciona(detalhe.addLabel(QStringLiteral("Legenda") + nome + QString::number(i),
                                              {x + E(kMargem), E(kMargem + kLinhaLegenda * i), w - E(2 * kMargem),
                                               E(kLinhaLegenda)},
                                              legenda[i]))
          .font = fonteLegendas;
    const double topo = kTopoValor;
    // Field 11 is free text over two lines; value(i) gives an empty string when the text wrapped
    // to fewer.
    if (c.campo == 11) {
      for (int i = 0; i < 2; ++i)
        linhaValores_.Adiciona(detalhe.addLabel(QStringLiteral("vlrTextoOutros") + QString::number(i),
                                                {x + E(kMargem), E(topo + kLinhaValor * i), w - E(2 * kMargem),
                                                 E(kLinhaValor)},
                                                [this, i] { return descricaoOutros_.value(i); }))
            .font = fonteValores_;
    } else {
      const int campo = c.campo;
      linhaValores_.Adiciona(detalhe.addLabel(QStringLiteral("Valor") + nome,
                                              {x + E(kMargem), E(topo), w - E(2 * kMargem), E(kLinhaValor)},
                                              [this, campo] { return Campo(campo); }))
          .font = fonteValores_;
    }
    x += w;
  }

  rotuloInformacoes_.Adiciona(detalhe.addLabel(QStringLiteral("LegendaInformacoes"), {0, 0, E(440), E(40)},
                                               QStringLiteral("Informações complementares:")))
      .font = negrito;
  memoInformacoes_ = std::make_unique<TMemoRelato>(detalhe, QStringLiteral("vlrInfComplementares"), E(440),
                                                   largura - E(440), E(40), Fonte(8), 8);
  regra_ = &detalhe.addLine({0, 0, largura, 0}, 2);
  detalhe.beforePrint = [this](Band& banda, bool& imprime) { LayoutDetalhe(banda, imprime); };

  // The instructions at the foot of the last page.
  Band& resumo = Relatorio.addBand(BandType::Summary, E(240));
  instrucoes_.Adiciona(resumo.addLabel(QStringLiteral("Instrucoes"), {0, 0, E(400), E(40)},
                                       QStringLiteral("Instruções:")))
      .font = negrito;
  double y = E(45);
  int n = 0;
  for (const char* linha : kInstrucoes) {
    instrucoes_.Adiciona(resumo.addLabel(QStringLiteral("Instrucao") + QString::number(++n), {0, y, largura, E(38)},
                                         QString::fromUtf8(linha)))
        .font = Fonte(7.5);
    y += E(38);
  }
  const double conteudo = y + E(10);
  // Fills the space down to the footer and pushes the instructions to its foot: with 600 units
  // free and contents of 207, they move down by 393. AlturaAteORodape returns at least conteudo,
  // so the shift is not negative.
  resumo.beforePrint = [this, conteudo](Band& banda, bool&) {
    const double ate = AlturaAteORodape(conteudo);
    banda.setHeight(ate);
    instrucoes_.Posiciona(ate - conteudo);
  };

  Band& rodape = MontaRodape();
  if (Label* versao = rodape.label(QStringLiteral("Versao"))) versao->visible = false;
}

// Stacks the block from the top down, since the reason and the complementary information vary in
// height. y advances by what Posiciona returns for each memo, whose text must be set by Define
// first, and the final y gives the band its height.
void TFoErrosImportCompr::LayoutDetalhe(Band& banda, bool& imprime) {
  if (RegistroVazio()) {
    imprime = false;
    return;
  }
  double y = E(20);
  memoDescricao_->Define(descricao_);
  y += memoDescricao_->Posiciona(y) + E(15);
  linhaValores_.Posiciona(y);
  y += E(kAlturaLinhaValores + 15);
  rotuloInformacoes_.Posiciona(y);
  memoInformacoes_->Define(Campo(13));
  y += memoInformacoes_->Posiciona(y) + E(10);
  regra_->rect.moveTop(y);
  banda.setHeight(y + E(15));
}

// Loads the next rejected line into the members; false ends the report. When the files yield
// nothing at all, FimDosDados answers true once, and LayoutDetalhe then skips that empty record.
bool TFoErrosImportCompr::PrecisaDados() {
  if (!Log().LeProximo()) {
    Relatorio.setProgress(100);
    return FimDosDados();
  }
  ContaRegistro();
  descricao_ = Q(Log().Descricao());
  registro_.AtribuiLinha(Log().LinhaLida());
  std::string texto;
  for (const Coluna& c : kColunas) {
    // Emptied before each read so that a field ObtemCampo leaves untouched does not show the
    // previous column's text.
    texto.clear();
    registro_.ObtemCampo(c.campo, texto);
    campos_[static_cast<std::size_t>(c.campo)] = Q(texto);
  }
  texto.clear();
  registro_.ObtemCampo(13, texto);
  campos_[13] = Q(texto);
  // Has to follow the loop, which fills field 11. larguraOutros_ is already scaled; E(20) takes
  // off the margins of 10 on both sides.
  descricaoOutros_ = platform::report::wrapText(Campo(11), fonteValores_, larguraOutros_ - E(20));
  // Widened to long long so that the product with 100 cannot overflow int; record 3 of 8 gives 37.
  if (TotalDados > 0) Relatorio.setProgress(static_cast<int>(static_cast<long long>(Contador()) * 100 / TotalDados));
  return true;
}

bool ImprimeErrosImportCompr(const std::string& nome, int total) {
  const std::string_view aparado = platform::trim(nome);
  if (FoErrosImportCompr || total <= 0 || aparado.empty()) return false;
  TFoErrosImportCompr relato(total);
  FoErrosImportCompr = &relato;
  // Clears the pointer on every way out, including a failed open or an exception.
  struct Libera {
    ~Libera() { FoErrosImportCompr = nullptr; }
  } libera;
  if (!relato.AbreArquivos(std::string(aparado))) return false;
  relato.Executa(true);
  // Runs once Executa has returned; the early returns above leave the files in place.
  relato.Log().Apaga();
  return true;
}

} // namespace vesk
