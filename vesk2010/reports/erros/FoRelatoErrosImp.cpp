/*
 * Turns rejected or flagged import lines into a printed form of caption and value pairs with a
 * table of 13 monthly columns. PrecisaDados reads a description and its line, and Monta picks a
 * decoder by the record type in column 9. The decoder starts with Limpa, then fills legendas_,
 * valores_ and tabela_ and sets the switches that tell which parts apply to that type. Label
 * callbacks read those members at print time, while LayoutDetalhe and the band's paint use the
 * switches to show a part normally or in grey. ImprimeRelatoErrosImp sets the mode, opens the
 * files and runs the preview.
 */
#include "vesk2010/reports/erros/FoRelatoErrosImp.h"

#include "platform/text/Cp1252.h"
#include "platform/report/ReportText.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/linha/CamposLeitura.h"

#include <QPainter>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
using platform::report::Label;

namespace {

TFoRelatoErrosImp* FoRelatoErrosImp = nullptr;

QString Q(std::string_view cp1252) { return platform::cp1252ToQString(cp1252); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const QColor kCinza(160, 160, 160);

// The captions of the form, before a record type replaces them.
constexpr const char* kLegendasForm[] = {
    "Registro nº.  (somente números):",     "Tipo do registro (1, 2 , 4 , 5 , 7 ou 8):",
    "Declarante (CPF ou CNPJ):",            "Código (somente números):",
    "Tipo de beneficiário (1 ou 2) :",      "NI do beneficiário (CPF ou CNPJ):   ",
    "Nome do beneficiário: ",
};
constexpr const char* kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                                  "Ago", "Set", "Out", "Nov", "Dez", "13º"};
constexpr const char* kLinhasTabela[] = {"Valor 1ª coluna", "Valor 2ª coluna", "Valor 3ª coluna"};

constexpr const char* kCodigo = "Código (somente números): ";
constexpr const char* kTipoBeneficiario = "Tipo de beneficiário (1 ou 2): ";
constexpr const char* kTotalRegistros = "Total de registros: ";

// Layout on the layout's own page (scaled on narrower paper): two columns
// of caption/value pairs, then the value table.
constexpr double kLinha = 40;
constexpr double kLegenda = 560;
constexpr double kSegundaColuna = 1230;
constexpr double kTituloTabela = 200;
constexpr double kLinhaTabela = 36;

} // namespace

TFoRelatoErrosImp::TFoRelatoErrosImp(bool posterior2005)
    : TFoRelatoErros(QString()), posterior2005_(posterior2005) {
  DefineModo("I");
  // kLegendasForm is indexed by Campo, so its entries must stay in the order of those values.
  for (int c = 0; c < QuantidadeCampos; ++c) legendas_[static_cast<std::size_t>(c)] = U(kLegendasForm[c]);
  Relatorio.beforePrint = [this] { IniciaExecucao(); };
  Relatorio.needData = [this] { return PrecisaDados(); };
}

TFoRelatoErrosImp::~TFoRelatoErrosImp() = default;

// Chooses the wording: "I" for an import, and whatever else for the analyser. The title and
// instruction are read when the bands print, so the mode has to be set before the run.
void TFoRelatoErrosImp::DefineModo(std::string_view modo) {
  if (modo == "I") {
    titulo_ = U("Relatório de Erros/Avisos de Importação  - Vesk 2010");
    instrucao_ = U("Acima estão apresentadas as linhas do arquivo com os dados para importação que por algum motivo "
                   "não puderam ser processadas ou possuem algum aviso. As demais linhas do arquivo já foram "
                   "importadas, inclusive as que somente possuem aviso. Você pode corrigir os dados diretamente no "
                   "arquivo de erro, e importá-lo novamente. Alternativamente você pode corrigir as linhas no "
                   "arquivo original e reimportar toda a Vesk.");
  } else {
    titulo_ = U("Relatório de Erros/Avisos - Analisador Vesk 2010");
    instrucao_ = U("Acima estão apresentadas as linhas do arquivo com os dados para análise que por algum motivo não "
                   "puderam ser processadas ou possuem algum aviso. Você deve corrigi-las diretamente no arquivo txt "
                   "e analisar a Vesk novamente.");
  }
  Relatorio.setTitle(titulo_);
}

bool TFoRelatoErrosImp::AbreArquivos(const std::string& nome) {
  if (!Log().AbreLeitura(nome)) return false;
  nomeArquivo_ = NomeExibido(Log().NomeArquivoLinhas(), true);
  return true;
}

// linha counts from 0 but mes from 1, so February of the second row is (1, 2); a value outside the
// table throws std::out_of_range.
const QString& TFoRelatoErrosImp::ValorTabela(int linha, int mes) const {
  return tabela_.at(static_cast<std::size_t>(linha)).at(static_cast<std::size_t>(mes - 1));
}

// ---------------------------------------------------------------- decoding

void TFoRelatoErrosImp::Limpa(std::string_view linha) {
  // Needed for each line because the decoders fill just the parts their type has; without it the
  // last line's values would show through.
  for (QString& v : valores_) v.clear();
  for (auto& mes : tabela_)
    for (QString& v : mes) v.clear();
  // Type 9 renames these two; every other type has the form's.
  legendas_[RegNo] = U(kLegendasForm[RegNo]);
  legendas_[NiBenef] = U(kLegendasForm[NiBenef]);
  DefineValor(RegNo, linha, 1, 8);
  DefineValor(TipoReg, linha, 9, 9);
  // Decoders call Limpa first and then set their own switches; MontaTipo1 is the one that turns
  // this off again.
  tipoLigado_ = true;
}

void TFoRelatoErrosImp::Define(Campo c, const char* legenda) { legendas_[c] = U(legenda); }

void TFoRelatoErrosImp::Define(Campo c, const char* legenda, std::string_view linha, int inicio, int fim) {
  Define(c, legenda);
  DefineValor(c, linha, inicio, fim);
}

void TFoRelatoErrosImp::DefineValor(Campo c, std::string_view linha, int inicio, int fim) {
  valores_[c] = Q(Colunas(linha, inicio, fim));
}

// Governs the beneficiary's number and name and the whole month table, which go grey together when
// it is off.
void TFoRelatoErrosImp::VisualizacaoValores(bool ligado) { valoresLigados_ = ligado; }

// Decodes the part shared by the value lines of types 2, 5 and 8 and, when posterior2005_ is
// false, 9. Captions are left to the caller.
void TFoRelatoErrosImp::MontaValores(std::string_view linha) {
  const char tipo = Coluna(linha, 9);
  // The wider layout needs three things at once: AnoRegistroTipo1() not below "2006",
  // posterior2005_ set, and a type of 7, 8 or 9. Otherwise the base positions hold.
  const bool base = AnoRegistroTipo1() < "2006" || !posterior2005_ || (tipo != '7' && tipo != '8' && tipo != '9');
  const int d = base ? 0 : 3;  // the process number is three columns wider
  // With d = 3 this is columns 10 to 26 instead of 10 to 23, and what follows moves along: the
  // code goes from 24-27 to 27-30.
  DefineValor(Declar, linha, 10, 23 + d);
  DefineValor(Codigo, linha, 24 + d, 27 + d);
  DefineValor(TipoBenef, linha, 28 + d, 28 + d);
  DefineValor(NiBenef, linha, 29 + d, 42 + d);
  DefineValor(NomeBenef, linha, 43 + d, 102 + d);
  for (int m = 0; m < 13; ++m)
    for (int v = 0; v < 3; ++v) {
      // A month takes 45 columns, three values of 15. The second value (v = 1) of March (m = 2) in
      // the base layout starts at 103 + 15 + 90 = 208 and ends at 222.
      const int inicio = 103 + d + 15 * v + 45 * m;
      tabela_[static_cast<std::size_t>(v)][static_cast<std::size_t>(m)] = Q(Colunas(linha, inicio, inicio + 14));
    }
}

// The form's slots are reused: Codigo carries the declarant's name here. The beneficiary type does
// not apply, so its caption goes back to the form's text and both switches go off, after Limpa has
// turned tipoLigado_ on.
void TFoRelatoErrosImp::MontaTipo1(std::string_view linha) {
  Limpa(linha);
  VisualizacaoValores(false);
  tipoLigado_ = false;
  Define(Declar, "Declarante (CPF ou CNPJ): ", linha, 10, 23);
  Define(Codigo, "Nome do declarante: ", linha, 43, 102);
  Define(TipoBenef, kLegendasForm[TipoBenef]);
}

void TFoRelatoErrosImp::MontaTipo2(std::string_view linha) {
  Limpa(linha);
  VisualizacaoValores(true);
  Define(Declar, "Declarante (CPF ou CNPJ): ");
  Define(Codigo, kCodigo);
  Define(TipoBenef, kTipoBeneficiario);
  MontaValores(linha);
}

// TipoBenef holds a 14-column CNPJ from further along the line here, not a beneficiary type, so
// tipoLigado_ stays on while the values go grey.
void TFoRelatoErrosImp::MontaTipo4(std::string_view linha) {
  Limpa(linha);
  VisualizacaoValores(false);
  Define(Declar, "CNPJ do fundo ou clube: ", linha, 10, 23);
  Define(Codigo, "Nome do fundo ou clube: ", linha, 43, 102);
  Define(TipoBenef, "CNPJ do declarante(administrador): ", linha, 151, 164);
}

// Differs from MontaTipo2 in the first caption; the column positions are the base ones, as type 5
// never meets the wider layout's condition.
void TFoRelatoErrosImp::MontaTipo5(std::string_view linha) {
  Limpa(linha);
  VisualizacaoValores(true);
  Define(Declar, "CNPJ do fundo ou clube: ");
  Define(Codigo, kCodigo);
  Define(TipoBenef, kTipoBeneficiario);
  MontaValores(linha);
}

void TFoRelatoErrosImp::MontaTipo7(std::string_view linha) {
  Limpa(linha);
  VisualizacaoValores(false);
  // In this layout the first slot takes the 17 columns of a process number and the name comes from
  // 80 to 139.
  if (posterior2005_) {
    Define(Declar, "Número do processo: ", linha, 10, 26);
    Define(Codigo, "Advogado/Esc. advocacia: ", linha, 80, 139);
    Define(TipoBenef, "CNPJ/CPF do declarante:", linha, 66, 79);
  } else {
    Define(Declar, "CNPJ do advogado/Esc. advocacia: ", linha, 10, 23);
    Define(Codigo, "Advogado/Esc. advocacia: ", linha, 43, 102);
    Define(TipoBenef, "CNPJ/CPF do declarante:", linha, 34, 34);
  }
}

void TFoRelatoErrosImp::MontaTipo8(std::string_view linha) {
  Limpa(linha);
  VisualizacaoValores(true);
  Define(Declar, posterior2005_ ? "Número do processo : " : "CPF/CNPJ do Advogado/Esc. advocacia: ");
  Define(Codigo, kCodigo);
  Define(TipoBenef, kTipoBeneficiario);
  MontaValores(linha);
}

void TFoRelatoErrosImp::MontaTipo9(std::string_view linha) {
  Limpa(linha);
  // A totals line has no beneficiary: its number caption holds the count.
  VisualizacaoValores(true);
  Define(NiBenef, kTotalRegistros);
  // Limpa has emptied the table, and it stays empty but not greyed, because the count and the name
  // slot depend on the same switch.
  if (posterior2005_) {
    // The process layout's totals line has no monthly values.
    Define(Declar, "Número do processo: ", linha, 10, 26);
    Define(Codigo, kCodigo, linha, 27, 30);
    Define(TipoBenef, kTipoBeneficiario, linha, 31, 31);
    DefineValor(NiBenef, linha, 31, 38);
    DefineValor(NomeBenef, linha, 46, 105);
  } else {
    Define(Declar, "CPF/CNPJ do Advogado/Esc. advocacia: ");
    Define(Codigo, kCodigo);
    Define(TipoBenef, kTipoBeneficiario);
    MontaValores(linha);
  }
}

void TFoRelatoErrosImp::Monta(std::string_view linha) {
  // Type 2 has no case of its own: it shares the default with unrecognised types.
  switch (Coluna(linha, 9)) {
  case '1': MontaTipo1(linha); break;
  case '4': MontaTipo4(linha); break;
  case '5': MontaTipo5(linha); break;
  case '7': MontaTipo7(linha); break;
  case '8': MontaTipo8(linha); break;
  case '9': MontaTipo9(linha); break;
  default: MontaTipo2(linha); break;
  }
}

// ---------------------------------------------------------------- bands

void TFoRelatoErrosImp::MontaBandas() {
  const double largura = Relatorio.bandWidth();

  Band& cabecalho = Relatorio.addBand(BandType::PageHeader, E(230));
  cabecalho.addLabel(QStringLiteral("QRLabel96"), {0, 0, largura - 350, E(80)}, [this] { return titulo_; }).font =
      Fonte(14, true);
  cabecalho.addLabel(QStringLiteral("QRNomeArq"), {0, E(110), largura - 350, E(45)},
                     [this] { return QStringLiteral("Arquivo: ") + nomeArquivo_; })
      .font = Fonte(8);
  DesenhaLogotipo(cabecalho, largura, 0);
  cabecalho.addLine({0, E(200), largura, 0}, 4);

  Band& detalhe = Relatorio.addBand(BandType::Detail, E(400));
  detalhe.addLabel(QStringLiteral("LegendaDescricao"), {0, E(20), E(360), E(kLinha)},
                   QStringLiteral("Descrição do erro/aviso: "))
      .font = Fonte(8, true);
  memoDescricao_ = std::make_unique<TMemoRelato>(detalhe, QStringLiteral("QRMDescrErro"), E(360), largura - E(360),
                                                 E(kLinha), Fonte(8), 10);

  // Caption/value pairs: two to a row, the beneficiary's name alone.
  const QFont fonte = Fonte(7.5);
  const struct {
    Campo campo;
    int linha;
    bool direita;
  } pares[] = {{RegNo, 0, false},     {TipoReg, 0, true}, {Declar, 1, false},   {Codigo, 1, true},
               {TipoBenef, 2, false}, {NiBenef, 2, true}, {NomeBenef, 3, false}};
  for (const auto& p : pares) {
    const double x = p.direita ? E(kSegundaColuna) : 0;
    const double y = E(kLinha * p.linha);
    // Right end of the value: at full scale a left value is 1230 - 560 = 670 wide, a right one
    // 2594 - 1230 - 560 = 804, and the name, alone on its row, 2034.
    const double fim = p.direita || p.campo == NomeBenef ? largura : E(kSegundaColuna);
    // A copy, because the callbacks outlive pares and must not refer to it.
    const Campo c = p.campo;
    Label& legenda = corpo_.Adiciona(detalhe.addLabel(QStringLiteral("Legenda%1").arg(c), {x, y, E(kLegenda), E(kLinha)},
                                                      [this, c] { return legendas_[c]; }));
    Label& valor = corpo_.Adiciona(detalhe.addLabel(QStringLiteral("Valor%1").arg(c),
                                                    {x + E(kLegenda), y, fim - x - E(kLegenda), E(kLinha)},
                                                    [this, c] { return valores_[c]; }));
    legenda.font = valor.font = fonte;
    if (c == TipoBenef) cinzaTipo_ = {&legenda, &valor};
    if (c == NiBenef || c == NomeBenef) cinzaValores_.insert(cinzaValores_.end(), {&legenda, &valor});
  }

  // The value table: a title row of months, three rows of values.
  const double topo = E(kLinha * 4 + 15);
  // Thirteen equal columns share what the row titles leave: (2594 - 200) / 13 is about 184.
  const double coluna = (largura - E(kTituloTabela)) / 13;
  const QFont fonteTabela = Fonte(5.5);
  const QFont fonteTitulos = Fonte(6.5, true);
  for (int m = 0; m < 13; ++m) {
    Label& titulo = corpo_.Adiciona(detalhe.addLabel(QStringLiteral("Mes%1").arg(m + 1),
                                                     {E(kTituloTabela) + coluna * m, topo + E(8), coluna, E(kLinhaTabela)},
                                                     U(kMeses[m]), Align::Center));
    titulo.font = fonteTitulos;
    cinzaValores_.push_back(&titulo);
  }
  for (int v = 0; v < 3; ++v) {
    const double y = topo + E(kLinhaTabela * (v + 1) + 8);
    Label& titulo = corpo_.Adiciona(detalhe.addLabel(QStringLiteral("Linha%1").arg(v + 1),
                                                     {E(10), y, E(kTituloTabela - 10), E(kLinhaTabela)},
                                                     U(kLinhasTabela[v])));
    titulo.font = fonteTitulos;
    cinzaValores_.push_back(&titulo);
    for (int m = 0; m < 13; ++m) {
      Label& valor = corpo_.Adiciona(detalhe.addLabel(
          QStringLiteral("Valor%1_%2").arg(v + 1).arg(m + 1), {E(kTituloTabela) + coluna * m, y, coluna, E(kLinhaTabela)},
          [this, v, m] { return tabela_[static_cast<std::size_t>(v)][static_cast<std::size_t>(m)]; }, Align::Center));
      valor.font = fonteTabela;
      cinzaValores_.push_back(&valor);
    }
  }
  const double alturaTabela = E(kLinhaTabela * 4 + 6);
  corpo_.Adiciona(detalhe.addRectangle({0, topo, largura, alturaTabela}, 2));
  for (int v = 1; v <= 3; ++v)
    corpo_.Adiciona(detalhe.addLine({0, topo + E(kLinhaTabela * v + 2), largura, 0}, 1));
  corpo_.Adiciona(detalhe.addLine({0, topo + alturaTabela + E(20), largura, 0}, 2));
  // Measured from the top of the movable body: 175 + 150 + 35 = 360 at full scale. LayoutDetalhe
  // adds it to the height the description takes.
  alturaCorpo_ = topo + alturaTabela + E(35);
  detalhe.beforePrint = [this](Band& banda, bool& imprime) { LayoutDetalhe(banda, imprime); };
  detalhe.paint = [this](QPainter& pintor, const QRectF&) {
    // Labels that LayoutDetalhe hid are drawn here in grey instead, so both places must test the
    // same switch; otherwise a label would print twice or vanish.
    if (!valoresLigados_)
      for (const Label* l : cinzaValores_) platform::report::drawLabel(pintor, *l, kCinza);
    if (!tipoLigado_)
      for (const Label* l : cinzaTipo_) platform::report::drawLabel(pintor, *l, kCinza);
  };

  Band& resumo = Relatorio.addBand(BandType::Summary, E(120));
  resumo.addLabel(QStringLiteral("Instrucoes"), {0, E(20), E(400), E(kLinha)}, QStringLiteral("Instruções:")).font =
      Fonte(8, true);
  memoInstrucao_ = std::make_unique<TMemoRelato>(resumo, QStringLiteral("QRMemo1"), 0, largura, E(kLinha), Fonte(8), 10);
  resumo.beforePrint = [this](Band& banda, bool&) {
    // Set here rather than when the band is built, and before Posiciona, because the height
    // depends on how the text wraps.
    memoInstrucao_->Define(instrucao_);
    banda.setHeight(E(20 + kLinha) + memoInstrucao_->Posiciona(E(20 + kLinha)) + E(20));
  };

  MontaRodape();
}

void TFoRelatoErrosImp::LayoutDetalhe(Band& banda, bool& imprime) {
  if (RegistroVazio()) {
    imprime = false;
    return;
  }
  memoDescricao_->Define(descricao_);
  const double y = E(20) + memoDescricao_->Posiciona(E(20)) + E(15);
  corpo_.Posiciona(y);
  for (Label* l : cinzaValores_) l->visible = valoresLigados_;
  for (Label* l : cinzaTipo_) l->visible = tipoLigado_;
  banda.setHeight(y + alturaCorpo_);
}

bool TFoRelatoErrosImp::PrecisaDados() {
  if (!Log().LeProximaDescricao()) {
    Relatorio.setProgress(100);
    return FimDosDados();
  }
  ContaRegistro();
  descricao_ = Q(Log().Descricao());
  Monta(Log().LinhaLida());
  // A total of 0 or less leaves progress alone until the end, where it goes to 100. Lines read are
  // compared here, not the records counted by ContaRegistro.
  if (TotalLinhas > 0)
    Relatorio.setProgress(static_cast<int>(static_cast<long long>(LinhasLidas()) * 100 / TotalLinhas));
  return true;
}

// Returns false if a report is already open or the files cannot be opened. Unlike in the
// income-statement report, a total of 0 does not stop it.
bool ImprimeRelatoErrosImp(int total, const std::string& nome, std::string_view modo, bool posterior2005) {
  if (FoRelatoErrosImp) return false;
  TFoRelatoErrosImp relato(posterior2005);
  FoRelatoErrosImp = &relato;
  struct Libera {
    ~Libera() { FoRelatoErrosImp = nullptr; }
  } libera;
  relato.DefineModo(modo);
  relato.TotalLinhas = total;
  if (!relato.AbreArquivos(nome)) return false;
  relato.Executa(true);
  // Closes the log, where the income-statement report calls Apaga at this point.
  relato.Log().Fecha();
  return true;
}

} // namespace vesk
