/*
 * Prints the beneficiary list straight from a declaration text. Prepara opens the text and reads
 * the declarant into the scratch declaration vesk_; from then on a Proximo call takes one record
 * and either fills a beneficiary line, opens a page for a new fund or court process, or passes on
 * without a detail. LeBeneficiario reads a group into one of three reusable items, each created on
 * its own source. The year in the declarant's record sets the rules for the records after it, so
 * that record has to be read first.
 */
#include "vesk2010/reports/FoRelatoListaBenefAnalisa.h"

#include "platform/Text.h"
#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// One pointer per layout, so a running plain list does not hold back the split one. A pointer is
// set only while its report exists.
TFoRelatoListaBenefAnalisa* FoRelatoListaBenefAnalisa = nullptr;
TFoRelatoListaBenefAnalisa* FoRelatoListaBenefAnalisaDed = nullptr;

const std::string kChaveInicial(34, '0');

} // namespace

TFoRelatoListaBenefAnalisa::TFoRelatoListaBenefAnalisa(bool dividido)
    : TFoListaBeneficiarios(dividido ? QStringLiteral("Lista de beneficiários")
                                     : QStringLiteral("Lista de códigos/beneficiários"),
                            dividido, true),
      chaveDeclarante_(kChaveInicial), chaveAnexo_(kChaveInicial) {
  // Reading errors collect in erros_, which is emptied before each declarant, source or
  // beneficiary record is read, so it holds those of the latest record at most.
  vesk_.DefineErros(&erros_);
  vesk_.DefineFonteDk({});
  fundo_ = std::make_unique<TAnexoFC>(vesk_);
  judicial_ = std::make_unique<TAnexoFC>(vesk_, 1);
  CriaItens();
  // The plain text-fed list sets its version label but does not print it.
  if (!dividido) Rotulo(QStringLiteral("qrlVersao")).visible = false;
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

// The items go before the sources they were created on.
TFoRelatoListaBenefAnalisa::~TFoRelatoListaBenefAnalisa() {
  itemDeclarante_.reset();
  itemFundo_.reset();
  itemJudicial_.reset();
  texto_.Fecha();
}

// Runs at construction and again after each declarant line. The new items replace the old ones, so
// a reference taken from LeBeneficiario does not outlive the next declarant.
void TFoRelatoListaBenefAnalisa::CriaItens() {
  // The sources read their codes' deductions by the rules of their year.
  fundo_->Regras2007 = judicial_->Regras2007 = vesk_.Regras2007;
  itemDeclarante_ = TVeskItem::Create(vesk_, vesk_);
  itemFundo_ = TVeskItem::Create(vesk_, *fundo_);
  itemJudicial_ = TVeskItem::Create(vesk_, *judicial_);
}

// A text without a declarant still answers true: the report runs, and MaisDados is already off for
// the first Proximo call. Only a text that cannot be counted or opened answers false.
bool TFoRelatoListaBenefAnalisa::Prepara(const std::filesystem::path& arquivo) {
  const int total = TotalDadosTexto(arquivo);
  if (total < 0) return false;
  TotalDados = total;
  if (!texto_.Abre(arquivo)) return false;
  if (texto_.ProcuraDeclarante()) {
    LeDeclarante();
    if (texto_.FimTexto()) texto_.MaisDados = false;
  } else {
    // No declarant: nothing follows to print.
    texto_.MaisDados = false;
  }
  return true;
}

// Called from Prepara and for each further '1' record. The steps build on each other: the analysis
// fills in the year, the layout version and the 2007 rules are worked out after it, and CriaItens
// then copies Regras2007 to the fund and court sources. Created earlier, the items would go by the
// previous declarant's rules.
void TFoRelatoListaBenefAnalisa::LeDeclarante() {
  erros_.Limpa();
  chaveDeclarante_ = kChaveInicial;
  TAnaliseTipo1 a{false,     semLog_, semLog_, texto_.NumeroLinha, erros1_, validas1_, vesk_, reciboAnterior_,
                  baseDeclarante_};
  AnalisaLinhaTipo1(tipo1_, a, texto_.LinhaAtual);
  // The readers of the lines that follow go by the year just read.
  vesk_.DefineAnoLeiaute(vesk_.ObtemAnoCalendario());
  vesk_.CalculaVersaoLeiaute();
  vesk_.CalculaRegras2007();
  CriaItens();
}

void TFoRelatoListaBenefAnalisa::AntesDeImprimir() {
  if (PrimeiraImpressao) {
    IniciaPaginas();
    PrimeiraImpressao = false;
  }
  // Each slice counts its own progress; the text reads on where it stood.
  ContadorDados = 0;
  InicioGeracao(true);
}

// Takes '2', '5' or '8' only; any other type would be read as a fund's beneficiary. The item
// returned is overwritten by the next group from the same kind of source, so its values must be
// used before the next call.
TVeskItem& TFoRelatoListaBenefAnalisa::LeBeneficiario(char tipo) {
  erros_.Limpa();
  TEntradaTexto entrada = texto_.Entrada();
  TAnaliseBeneficiario analise{false, crcLeitura_, beneficiarioDeclarante_};
  TVeskItem* item = nullptr;
  if (tipo == '8') {
    item = itemJudicial_.get();
    TLeitorBeneficiarioJudicial leitor(vesk_, *judicial_, *item, entrada, nullptr, nullptr, chaveAnexo_, contadores_,
                                       ultimoCodigoJudicial_, nullptr);
    leitor.LeParaRelatorio(analise);
  } else {
    item = tipo == '2' ? itemDeclarante_.get() : itemFundo_.get();
    // The cast gives both arms the common base; TVesk and TAnexoFC alone would not combine in one
    // conditional expression.
    TVeskAnexo& fonte = tipo == '2' ? static_cast<TVeskAnexo&>(vesk_) : *fundo_;
    TLeitorBeneficiario leitor(tipo, vesk_, fonte, *item, entrada, nullptr, nullptr,
                               tipo == '2' ? chaveDeclarante_ : chaveAnexo_, contadores_);
    leitor.LeParaRelatorio(analise);
  }
  texto_.Devolvida();
  ++linhas_;
  return *item;
}

// Answers true when the walk goes on, even if this record prints no line; ImprimeDetalhe off is
// what suppresses the detail. False ends the run, on the end of the text or a read error.
bool TFoRelatoListaBenefAnalisa::Proximo() {
  if ((texto_.FimTexto() && !texto_.MaisDados) || texto_.ErroLeitura) {
    ImprimeDetalhe = false;
    return false;
  }
  if (!texto_.Proxima()) {
    texto_.MaisDados = false;
    ImprimeDetalhe = false;
    return false;
  }
  // A record that ends the text ends the walk after it.
  auto ultimo = [this] {
    if (!texto_.FimTexto()) return true;
    texto_.MaisDados = false;
    return false;
  };
  const std::string& linha = texto_.LinhaAtual;
  switch (texto_.Tipo()) {
  case 'V':
    ImprimeDetalhe = false;
    return ultimo();
  case '1':
    LeDeclarante();
    ImprimeDetalhe = false;
    return ultimo();
  // A beneficiary group answers true without asking ultimo, even when it ends the text. Otherwise
  // the group just read would be lost; the end is noticed on the next call.
  case '2': {
    TVeskItem& item = LeBeneficiario('2');
    SetaValoresVeskItem(item);
    if (Dividido())
      BlocosDividido(item, 'D');
    else
      BlocosSimples(item, false, false);
    return true;
  }
  case '4': {
    erros_.Limpa();
    chaveAnexo_ = kChaveInicial;
    LeParaRelatorioTipo4(tipo4_, linha, *fundo_, aceitas_, rejeitadas_);
    // A fund whose record is the last of the text gets no page, since the walk ends before the
    // title is set.
    if (!ultimo()) return false;
    const TContribuinte& id = fundo_->ObtemContribuinte();
    const QString ni = Q(id.ObtemNiFormatado());
    // Every fund gets its own title, whatever a court source set before.
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimento:"), false);
    DefineFonteCabecalho(ni, Q(id.Nome.ObtemTexto()));
    HabilitacaoFundo(true);
    // The title and header are set before the page break, so the new page opens with this fund's;
    // the footer text changes after it, so the page being closed keeps that of the source it
    // belongs to.
    Relatorio.newPage();
    DefineRodapeFonte((Dividido() ? QStringLiteral("Fundo ou clube: ") : QStringLiteral("Fundo ou clube de investimento: ")) +
                      ni);
    ImprimeDetalhe = false;
    return true;
  }
  case '5': {
    TVeskItem& item = LeBeneficiario('5');
    SetaValoresVeskItem(item);
    if (Dividido())
      BlocosDividido(item, 'F');
    else
      BlocosSimples(item, false, false);
    return true;
  }
  case '7': {
    erros_.Limpa();
    // Funds and court processes share chaveAnexo_, as their sections are read one at a time. It
    // restarts here with ultimoCodigoJudicial_, so nothing read under the previous process carries
    // over into this one's '8' groups.
    chaveAnexo_ = kChaveInicial;
    ultimoCodigoJudicial_.clear();
    TAnaliseFonte a{false, texto_.NumeroLinha, aceitas_, rejeitadas_, semLog_, semLog_, nullptr};
    AnalisaLinhaTipo7(tipo7_, a, processos_, ultimosProcessos_, linha, *judicial_);
    if (!ultimo()) return false;
    const QString processo = Q(judicial_->ObtemContribuinte().ObtemNiFormatado());
    const TAdvogadoAnexo& adv = judicial_->Advogado();
    QString advogado;
    // The lawyer is optional: a number of blanks only counts as not informed, even if a name was
    // read.
    if (!platform::trim(adv.ObtemNi()).empty())
      advogado = (Dividido() ? QStringLiteral("  Advogado/Esc. de Advocacia: ")
                             : QStringLiteral("  Advogado/Esc. de advocacia: ")) +
                 Q(adv.ObtemNiFormatado()) + (Dividido() ? QStringLiteral("  / ") : QStringLiteral(" / ")) +
                 Q(adv.Nome.ObtemTexto());
    else
      advogado = Dividido() ? QStringLiteral("  Advogado/Esc. de Advocacia: Não informado")
                            : QStringLiteral("  Advogado/Esc. de advocacia: Não informado");
    DefineTituloFonte(QStringLiteral("Processo: "), true);
    DefineFonteCabecalho(processo, advogado);
    HabilitacaoFundo(true);
    Relatorio.newPage();
    DefineRodapeFonte(QStringLiteral("Processo: ") + processo);
    ImprimeDetalhe = false;
    return true;
  }
  case '8': {
    TVeskItem& item = LeBeneficiario('8');
    SetaValoresVeskItem(item);
    if (Dividido())
      BlocosDividido(item, 'J');
    else
      BlocosSimples(item, false, false);
    return true;
  }
  default:
    // Totals records and anything else print nothing.
    ImprimeDetalhe = false;
    return ultimo();
  }
}

// Empty unless the declaration is of a special situation. A CNPJ always gives "Extinção"; for
// other declarants TipoEvento 1 is the closing of an estate and any other value the definitive
// departure.
QString TFoRelatoListaBenefAnalisa::TextoEvento() const {
  if (!vesk_.ObtemSituacaoEspecial()) return {};
  QString texto = QStringLiteral("Data do evento: ");
  // The date as the declarant record holds it; none when blank.
  const std::string& data = vesk_.ObtemDataEvento();
  // 30/12/1899 is day zero of the Delphi date type, so it stands for no date. A blank such as "  /
  // /    " holds nothing but spaces and slashes and is left out too; the line then goes from "Data
  // do evento: " straight to the kind of event.
  if (data != "30/12/1899" && data.find_first_not_of(" /") != std::string::npos) texto += Q(data);
  const bool pj = vesk_.ObtemContribuinte().TipoNi() == TiposNi::Cnpj;
  if (Dividido()) {
    if (pj) return texto + QStringLiteral("     -    Extinção");
    return texto + (vesk_.TipoEvento == 1 ? QStringLiteral("    -    Encerramento de espólio")
                                          : QStringLiteral("     -    Saída definitiva do país"));
  }
  if (pj) return texto + QStringLiteral("   -   Extinção");
  return texto + (vesk_.TipoEvento == 1 ? QStringLiteral("   -   Encerramento de espólio")
                                        : QStringLiteral("   -   Saída definitiva do país"));
}

namespace {

// The pointer comes by reference so that the guard clears the one belonging to this layout. limpa
// is declared after relato and so destroyed first: the pointer is null before the report goes,
// also on the early return or an exception.
void Imprime(TFoRelatoListaBenefAnalisa*& instancia, const std::filesystem::path& arquivo, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoListaBenefAnalisa> relato =
      dividido ? std::make_unique<TFoRelatoListaBenefAnalisaDed>() : std::make_unique<TFoRelatoListaBenefAnalisa>();
  instancia = relato.get();
  struct Limpa {
    TFoRelatoListaBenefAnalisa*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(arquivo)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoListaBenefAnalisa(const std::filesystem::path& arquivo, bool visualizar) {
  Imprime(FoRelatoListaBenefAnalisa, arquivo, visualizar, false);
}

void ImprimeRelatoListaBenefAnalisaDed(const std::filesystem::path& arquivo, bool visualizar) {
  Imprime(FoRelatoListaBenefAnalisaDed, arquivo, visualizar, true);
}

} // namespace vesk
