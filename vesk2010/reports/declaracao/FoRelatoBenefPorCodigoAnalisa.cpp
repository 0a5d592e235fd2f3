/*
 * Prints the totals by code from a declaration text, taking one record per step. Imprime builds
 * the report, lets Prepara count the records and open the text, then runs it. MaisGrupos tells
 * whether another group can start, and ProximoItem dispatches the current record by its type
 * character. The text reader is shared with leitores_, so a line peeked at here is the one the
 * record readers see next. The source set by a fund or court record stays in force for the
 * beneficiary records after it.
 */
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigoAnalisa.h"

#include "platform/text/Text.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// One pointer per layout, non-null while that report runs, so the plain and split reports do not
// block each other.
TFoRelatoBenefPorCodigoAnalisa* FoRelatoBenefPorCodigoAnalisa = nullptr;
TFoRelatoBenefPorCodigoAnalisa* FoRelatoBenefPorCodigoAnalisaDed = nullptr;

} // namespace

TFoRelatoBenefPorCodigoAnalisa::TFoRelatoBenefPorCodigoAnalisa(bool analitico, bool dividido)
    : TFoTotaisPorCodigo(analitico, dividido, true), catalogo_(std::make_unique<TColecaoVesk>()) {
  Relatorio.beforePrint = [this] {
    IniciaGeracao();
    ContadorDados = 0;
    InicioGeracao(false);
  };
}

TFoRelatoBenefPorCodigoAnalisa::~TFoRelatoBenefPorCodigoAnalisa() { texto_.Fecha(); }

bool TFoRelatoBenefPorCodigoAnalisa::Prepara(const std::filesystem::path& arquivo) {
  const int total = TotalDadosTexto(arquivo);
  if (total < 0) return false;
  TotalDados = total;
  return leitores_.AbreTexto(arquivo);
}

bool TFoRelatoBenefPorCodigoAnalisa::MaisGrupos() {
  // A line a reader left behind is still to be dispatched at the end of the
  // text.
  if (texto_.ErroLeitura) return false;
  // If AbreFonte peeked at the last line, FimTexto may already hold, yet LerProximaLinha is false
  // and one more group is granted.
  return !texto_.LerProximaLinha || (!texto_.FimTexto() && texto_.MaisDados);
}

void TFoRelatoBenefPorCodigoAnalisa::AbreFonte(int deColuna, int ateColuna) {
  HabilitacaoFundo(true);
  ImprimeDetalhe = false;
  // The source's first beneficiary line gives the code header of the group
  // that follows.
  if (texto_.Proxima()) {
    // Proxima has already moved to this line. Clearing the flag makes the next ProximoItem handle
    // it instead of reading past it, or the source's first beneficiary would be lost.
    texto_.LerProximaLinha = false;
    const std::string codigo(Colunas(texto_.LinhaAtual, deColuna, ateColuna));
    std::string resumo;
    catalogo_->ObtemResumoCodigo(codigo, resumo);
    DefineCodigo(codigo, resumo);
    ForcaCabecalho();
  }
  Relatorio.newPage();
}

// False ends the current group and true asks for another call; ImprimeDetalhe separately says
// whether this call prints a row.
bool TFoRelatoBenefPorCodigoAnalisa::ProximoItem() {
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
  case '5':
  case '8':
    TomaItem(leitores_.LeBeneficiario(texto_.Tipo()));
    return true;
  case '4': {
    leitores_.LeFundo();
    if (!leitores_.Continua()) return false;
    const TContribuinte& id = leitores_.Fundo().ObtemContribuinte();
    const QString ni = Q(id.ObtemNiFormatado());
    // Every fund gets its own title, whatever a court source set before.
    DefineTituloFonte(Dividido() ? QStringLiteral("Fundo ou clube de investimento:")
                                 : QStringLiteral("Fundo ou Clube de Investimento:"),
                      false);
    DefineFonte(ni, Q(id.Nome.ObtemTexto()));
    // AbreFonte also switches the detail off. The footer is set only after its newPage, so the
    // page being closed does not get the new source's number.
    AbreFonte(24, 27);
    DefineRodapeFonte((Dividido() ? QStringLiteral("Fundo ou clube: ") : QStringLiteral("Fundo ou clube de investimento: ")) +
                      ni);
    return true;
  }
  case '7': {
    leitores_.LeProcesso();
    if (!leitores_.Continua()) return false;
    TAnexoFC& judicial = leitores_.Judicial();
    const QString processo = Q(judicial.ObtemContribuinte().ObtemNiFormatado());
    const TAdvogadoAnexo& adv = judicial.Advogado();
    // A lawyer number made only of blanks counts as not informed, even if a name is present.
    const QString advogado =
        !platform::trim(adv.ObtemNi()).empty()
            ? QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) + QStringLiteral(" / ") +
                  Q(adv.Nome.ObtemTexto())
            : (Dividido() ? QStringLiteral("  Advogado/Esc. de advocacia: não informado")
                          : QStringLiteral("  Advogado/Esc. de advocacia: Não informado"));
    DefineTituloFonte(QStringLiteral("Processo: "), true);
    DefineFonte(processo, advogado);
    // The process form of the court lines (from 2006) puts the code three
    // columns further on; the split form reads it there always.
    const bool processoForma = Dividido() || DeclaracaoImpressa().ObtemAnoCalendario() >= "2006";
    // The year is compared as text, which orders four-digit years correctly. Plain 2005 reads
    // columns 24 to 27; plain 2006 and split 2005 read 27 to 30.
    AbreFonte(processoForma ? 27 : 24, processoForma ? 30 : 27);
    DefineRodapeFonte(QStringLiteral("Processo: ") + processo);
    return true;
  }
  case '3':
  case '6':
  case '9':
    // The code's totals record ends its group.
    ImprimeTotal = true;
    // False closes the group only; MaisGrupos then decides from the text whether another one
    // follows.
    return false;
  default:
    ImprimeDetalhe = false;
    return leitores_.Continua();
  }
}

namespace {

void Imprime(TFoRelatoBenefPorCodigoAnalisa*& instancia, const std::filesystem::path& arquivo, bool visualizar,
             bool analitico, bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoBenefPorCodigoAnalisa> relato =
      dividido ? std::make_unique<TFoRelatoBenefPorCodigoAnalisaDed>(analitico)
               : std::make_unique<TFoRelatoBenefPorCodigoAnalisa>(analitico);
  instancia = relato.get();
  // Declared after relato and so destroyed first: the pointer is null before the report object
  // goes, also when Prepara fails or Executa throws.
  struct Limpa {
    TFoRelatoBenefPorCodigoAnalisa*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(arquivo)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoBenefPorCodigoAnalisa(const std::filesystem::path& arquivo, bool visualizar, bool analitico) {
  Imprime(FoRelatoBenefPorCodigoAnalisa, arquivo, visualizar, analitico, false);
}

void ImprimeRelatoBenefPorCodigoAnalisaDed(const std::filesystem::path& arquivo, bool visualizar, bool analitico) {
  Imprime(FoRelatoBenefPorCodigoAnalisaDed, arquivo, visualizar, analitico, true);
}

} // namespace vesk
