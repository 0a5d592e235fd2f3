/*
 * Prints the list of beneficiaries from a declaration text read from top to bottom. Prepara counts
 * the records and opens the text; each Proximo call then takes one line, has leitores_ read it by
 * its type character, and prints a beneficiary, opens a page for a new source or prints nothing.
 * The text reader is shared with leitores_, so ProximaLinha must come before Tipo and the matching
 * reader.
 */
#include "vesk2010/reports/declaracao/FoRelatoListaBenefAnalisa.h"

#include "platform/text/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

TFoRelatoListaBenefAnalisa* FoRelatoListaBenefAnalisa = nullptr;
TFoRelatoListaBenefAnalisa* FoRelatoListaBenefAnalisaDed = nullptr;

} // namespace

TFoRelatoListaBenefAnalisa::TFoRelatoListaBenefAnalisa(bool dividido)
    : TFoListaBeneficiarios(dividido ? QStringLiteral("Lista de beneficiários")
                                     : QStringLiteral("Lista de códigos/beneficiários"),
                            dividido, true) {
  // The plain text-fed list sets its version label but does not print it.
  if (!dividido) Rotulo(QStringLiteral("qrlVersao")).visible = false;
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

TFoRelatoListaBenefAnalisa::~TFoRelatoListaBenefAnalisa() { texto_.Fecha(); }

bool TFoRelatoListaBenefAnalisa::Prepara(const std::filesystem::path& arquivo) {
  const int total = TotalDadosTexto(arquivo);
  // A negative total stands for a failed count; the text is then not opened.
  if (total < 0) return false;
  TotalDados = total;
  return leitores_.AbreTexto(arquivo);
}

// linhas_ is not reset here, so the summary's count runs on across slices although ContadorDados
// starts again.
void TFoRelatoListaBenefAnalisa::AntesDeImprimir() {
  if (PrimeiraImpressao) {
    IniciaPaginas();
    PrimeiraImpressao = false;
  }
  // Each slice counts its own progress; the text reads on where it stood.
  ContadorDados = 0;
  InicioGeracao(true);
}

// tipo selects how the line is read; fonte is the letter for the split blocks and has no effect in
// the plain layout. The line is counted as soon as it is read, so TextoTotal includes it.
void TFoRelatoListaBenefAnalisa::Beneficiario(char tipo, char fonte) {
  TVeskItem& item = leitores_.LeBeneficiario(tipo);
  ++linhas_;
  SetaValoresVeskItem(item);
  if (Dividido())
    BlocosDividido(item, fonte);
  else
    BlocosSimples(item, false, false);
}

// False ends the list and true asks for a further call; with ImprimeDetalhe false a call passes
// without printing a line.
bool TFoRelatoListaBenefAnalisa::Proximo() {
  if (!leitores_.ProximaLinha()) {
    ImprimeDetalhe = false;
    return false;
  }
  switch (texto_.Tipo()) {
  case 'V':
    ImprimeDetalhe = false;
    return leitores_.Continua();
  case '1':
    leitores_.LeDeclarante();
    ImprimeDetalhe = false;
    return leitores_.Continua();
  case '2':
    Beneficiario('2', 'D');
    return true;
  case '4': {
    leitores_.LeFundo();
    // Checked before the fund is used, so no page is opened when the walk is to stop.
    if (!leitores_.Continua()) return false;
    const TContribuinte& id = leitores_.Fundo().ObtemContribuinte();
    const QString ni = Q(id.ObtemNiFormatado());
    // Every fund gets its own title, whatever a court source set before.
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimento:"), false);
    // The identity goes in before newPage and the footer after it, so the page being closed does
    // not take the new source's number.
    DefineFonteCabecalho(ni, Q(id.Nome.ObtemTexto()));
    HabilitacaoFundo(true);
    Relatorio.newPage();
    DefineRodapeFonte((Dividido() ? QStringLiteral("Fundo ou clube: ") : QStringLiteral("Fundo ou clube de investimento: ")) +
                      ni);
    ImprimeDetalhe = false;
    return true;
  }
  case '5':
    Beneficiario('5', 'F');
    return true;
  case '7': {
    leitores_.LeProcesso();
    if (!leitores_.Continua()) return false;
    TAnexoFC& judicial = leitores_.Judicial();
    const QString processo = Q(judicial.ObtemContribuinte().ObtemNiFormatado());
    const TAdvogadoAnexo& adv = judicial.Advogado();
    QString advogado;
    // Only the number decides: blanks count as none, and a name without a number is not shown.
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
  case '8':
    Beneficiario('8', 'J');
    return true;
  default:
    // Totals records and anything else print nothing.
    ImprimeDetalhe = false;
    // The list has no groups, so a totals record ends nothing; Continua alone decides whether
    // reading goes on.
    return leitores_.Continua();
  }
}

namespace {

void Imprime(TFoRelatoListaBenefAnalisa*& instancia, const std::filesystem::path& arquivo, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoListaBenefAnalisa> relato =
      dividido ? std::make_unique<TFoRelatoListaBenefAnalisaDed>() : std::make_unique<TFoRelatoListaBenefAnalisa>();
  instancia = relato.get();
  // Runs before relato is destroyed, so a failed Prepara also leaves the pointer null and the
  // report can be started again.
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
