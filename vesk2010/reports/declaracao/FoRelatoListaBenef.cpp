/*
 * Prints the list of beneficiaries from a loaded copy of the declaration. Prepara loads percurso_
 * and keeps the stored total, AntesDeImprimir rewinds the walk for the first run, and Proximo then
 * yields the declarant's lines and those of the annex sources whose kind is switched on.
 * AntesCabecalho takes the titles from the source the walk stands on, so the header depends on how
 * far Proximo has moved. anexoJudicial_ and cabecalhoAnexoImpresso_ carry the state of that source
 * from one call to the next.
 */
#include "vesk2010/reports/declaracao/FoRelatoListaBenef.h"

#include "platform/text/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

TFoRelatoListaBenef* FoRelatoListaBenef = nullptr;
TFoRelatoListaBenef* FoRelatoListaBenefDed = nullptr;

// Among court sources, tells one identified by its process number from one identified by its
// lawyer; the two take different footers.
bool ProcessoComoFonte(const TAnexoFC& fonte) { return fonte.ObtemContribuinte().TipoNi() == TiposNi::Processo; }

} // namespace

TFoRelatoListaBenef::TFoRelatoListaBenef(TColecaoVesk& colecao, bool dividido)
    : TFoListaBeneficiarios(QStringLiteral("Lista de beneficiários"), dividido, false), colecao_(colecao),
      percurso_(kOrdemItensBeneficiario, SeriesColunas(dividido), true) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

bool TFoRelatoListaBenef::Prepara(const TVesk& vesk) {
  if (!percurso_.Carrega(vesk, colecao_)) return false;
  TotalDados = percurso_.declaracao.QuantidadeItens();
  // Taken from the stored summary rather than counted, so a source skipped for its flag does not
  // lower it.
  textoTotal_ = Q(percurso_.declaracao.Declaracao().ObtemResumoTotal().TOT_BENEF.ObtemTextoFormatado());
  return true;
}

const TVesk& TFoRelatoListaBenef::DeclaracaoImpressa() const {
  return percurso_.declaracao.Declaracao();
}

void TFoRelatoListaBenef::AntesDeImprimir() {
  // Only the first run rewinds; a later one goes on from where the walk and the open source stand.
  if (PrimeiraImpressao) {
    IniciaPaginas();
    cabecalhoAnexoImpresso_ = false;
    percurso_.Reinicia();
    ContadorDados = 0;
    PrimeiraImpressao = false;
  }
  InicioGeracao(true);
}

// The header flag is cleared only when another source was loaded, so that source's first step
// opens its page.
bool TFoRelatoListaBenef::AvancaFonte() {
  ImprimeDetalhe = false;
  if (!percurso_.ProximoAnexo()) return false;
  cabecalhoAnexoImpresso_ = false;
  return true;
}

bool TFoRelatoListaBenef::Proximo() {
  // The declarant's own lines.
  if (!percurso_.itensDeclarante->NoFim()) {
    ImprimeDetalhe = true;
    SetaValoresVeskItem(*percurso_.itemDeclarante);
    if (Dividido())
      BlocosDividido(*percurso_.itemDeclarante, 'D');
    else
      BlocosSimples(*percurso_.itemDeclarante, false, false);
    // Refills the same item object, so it must follow the calls that read the item.
    percurso_.itensDeclarante->CarregaProximo(*percurso_.itemDeclarante);
    return true;
  }
  if (percurso_.anexos->NoFim()) return false;

  // An annex source: a fund or club (0) or a court source (1), printed when
  // the declaration's flag for its kind is on. A source of another kind is
  // skipped like one whose flag is off.
  const TVesk& v = percurso_.declaracao.Declaracao();
  const std::int16_t tipo = percurso_.anexoAtual->ObtemContribuinte().TipoFonte();
  // A kind 1 source with DepositarioJudicial off is passed over in a single call, without a page
  // and without its items, whatever AdministradorFundos says.
  const bool ligado = (tipo == 0 && v.AdministradorFundos) || (tipo == 1 && v.DepositarioJudicial);
  if (!ligado) return AvancaFonte();

  const TContribuinte& id = percurso_.anexoAtual->ObtemContribuinte();
  const QString ni = Q(id.ObtemNiFormatado());
  if (!cabecalhoAnexoImpresso_) {
    // The source's opening: its page and labels, no line.
    cabecalhoAnexoImpresso_ = true;
    // Set before newPage so that it is in place for the new page; the footer is set after it, so
    // the page being closed does not take the new number.
    DefineFonteCabecalho(ni, Q(id.Nome.ObtemTexto()));
    HabilitacaoFundo(true);
    Relatorio.newPage();
    if (tipo == 0) {
      anexoJudicial_ = false;
      DefineRodapeFonte(QStringLiteral("Fundo ou clube: ") + ni);
    } else {
      // Remembered for the later calls, which choose the item blocks by it.
      anexoJudicial_ = true;
      const TAdvogadoAnexo& adv = percurso_.anexoAtual->Advogado();
      const bool processo = ProcessoComoFonte(*percurso_.anexoAtual);
      if (Dividido())
        DefineRodapeFonte((processo ? QStringLiteral("Processo : ") : QStringLiteral("Numero do processo ")) + ni);
      else
        DefineRodapeFonte((processo ? QStringLiteral("Processo : ") : QStringLiteral("Advogado/Esc. de advocacia: ")) +
                          ni);
      if (processo) {
        // From the section's second page on, the identity carries the
        // lawyer too.
        const QString advogado = (Dividido() ? QStringLiteral(" Advogado/Esc. de advocacia: ")
                                             : QStringLiteral(" Advogado/Esc. de Advocacia: ")) +
                                 Q(adv.ObtemNiFormatado()) + QStringLiteral(" ") + Q(adv.Nome.ObtemTexto());
        DefineFonteCabecalho(ni + advogado, Q(id.Nome.ObtemTexto()));
      }
    }
    ImprimeDetalhe = false;
    return true;
  }

  // A source without items has still had its page from the opening call.
  if (percurso_.itensAnexo->NoFim()) return AvancaFonte();

  ImprimeDetalhe = true;
  SetaValoresVeskItem(*percurso_.itemAnexo);
  // The split layout takes one letter for the source, A for court and F for fund; the plain layout
  // takes two flags instead.
  if (Dividido())
    BlocosDividido(*percurso_.itemAnexo, anexoJudicial_ ? 'A' : 'F');
  else
    BlocosSimples(*percurso_.itemAnexo, anexoJudicial_, ProcessoComoFonte(*percurso_.anexoAtual));
  percurso_.itensAnexo->CarregaProximo(*percurso_.itemAnexo);
  return true;
}

void TFoRelatoListaBenef::AntesCabecalho() {
  // Without a current source there is no title to set, so the labels stay as they are.
  if (!percurso_.anexoAtual) return;
  const TAnexoFC& f = *percurso_.anexoAtual;
  if (f.ObtemContribuinte().TipoFonte() != 1) {
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimento:"), false);
    return;
  }
  const TAdvogadoAnexo& adv = f.Advogado();
  // Used in the plain layout: a number of blanks only, with no name, counts as no lawyer. The
  // split branch tests the formatted number instead.
  const bool semAdvogado = platform::trim(adv.ObtemNi()).empty() && adv.Nome.ObtemTexto().empty();
  if (Dividido()) {
    DefineTituloFonte(QStringLiteral("Processo :"), true);
    DefineNomeFonte(
        adv.ObtemNiFormatado().empty() && adv.Nome.ObtemTexto().empty()
            ? QStringLiteral("  Advogado/Esc. de advocacia: não informado")
            : QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) + QStringLiteral("  / ") +
                  Q(adv.Nome.ObtemTexto()));
    return;
  }
  if (ProcessoComoFonte(f)) {
    DefineTituloFonte(QStringLiteral("Processo :"), true);
    DefineNomeFonte(
        semAdvogado ? QStringLiteral("  Advogado/Esc. de advocacia: Não informado")
                    : QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                          QStringLiteral("  / ") + Q(adv.Nome.ObtemTexto()));
  } else {
    // Here the lawyer is the source itself, so the name given to DefineFonteCabecalho is left in
    // place.
    DefineTituloFonte(QStringLiteral("Advogado/Escritório de advocacia:"), false);
  }
}

QString TFoRelatoListaBenef::TextoTotal() const {
  return textoTotal_;
}

QString TFoRelatoListaBenef::TextoEvento() const {
  const TVesk& v = DeclaracaoImpressa();
  // The split layout goes by the event type.
  return Dividido() ? TextoEventoPorTipo(v) : TFoRelato::TextoEvento(v, QStringLiteral("   -   "));
}

namespace {

void Imprime(TFoRelatoListaBenef*& instancia, const TVesk& vesk, TColecaoVesk& colecao, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoListaBenef> relato =
      dividido ? std::make_unique<TFoRelatoListaBenefDed>(colecao) : std::make_unique<TFoRelatoListaBenef>(colecao);
  instancia = relato.get();
  // As a local declared after relato, it clears the pointer before the report is destroyed, on
  // every way out.
  struct Limpa {
    TFoRelatoListaBenef*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(vesk)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoListaBenef(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoListaBenef, vesk, colecao, visualizar, false);
}

void ImprimeRelatoListaBenefDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoListaBenefDed, vesk, colecao, visualizar, true);
}

} // namespace vesk
