/*
 * Feeds the monthly totals layout with one group per withholding code, first from the declarant's
 * items and then from each annex source. Prepara must succeed before Executa, since it loads the
 * walk that the other methods read. ProximoGrupo then acts as a small state machine over that walk
 * and two flags: each call delivers a code group or a record without a group, which marks the end
 * of the declarant or the start or end of a source. AntesCabecalho picks the heading from the
 * source the walk stands on.
 */
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigo.h"

#include "platform/text/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// One pointer per layout, so a running plain report does not block the split one, or the reverse.
TFoRelatoTotalMensalCodigo* FoRelatoTotalMensalCodigo = nullptr;
TFoRelatoTotalMensalCodigo* FoRelatoTotalMensalCodigoDed = nullptr;

bool ProcessoComoFonte(const TAnexoFC& fonte) { return fonte.ObtemContribuinte().TipoNi() == TiposNi::Processo; }

} // namespace

// The one flag chooses the title, the base layout and the series read by the walk, which keeps
// columns and data in step.
TFoRelatoTotalMensalCodigo::TFoRelatoTotalMensalCodigo(TColecaoVesk& colecao, bool dividido)
    : TFoTotalMensal(dividido ? QStringLiteral("Mensal por código - total") : QStringLiteral("Total mensal por código"),
                     dividido, false),
      colecao_(colecao),
      percurso_(kOrdemItensChave, SeriesColunas(dividido)) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

bool TFoRelatoTotalMensalCodigo::Prepara(const TVesk& vesk) {
  if (!percurso_.Carrega(vesk, colecao_)) return false;
  TotalDados = percurso_.declaracao.QuantidadeItens();
  return true;
}

// Rewinds the walk and clears both flags together; a flag left set would skip the blank record
// after the declarant or the opening page of the first source.
void TFoRelatoTotalMensalCodigo::AntesDeImprimir() {
  IniciaGeracao();
  declaranteTerminado_ = anexoIniciado_ = false;
  percurso_.Reinicia();
  ContadorDados = 0;
  InicioGeracao(false);
}

// Consumes the run and leaves item on the first record of the next code, where the following call
// starts. With codes A, A, B the first call adds two items and stops at B. The code is copied
// beforehand because CarregaProximo overwrites item. Callers check first that the items are not at
// their end.
void TFoRelatoTotalMensalCodigo::Grupo(TColecaoVeskItem& itens, TVeskItem& item) {
  IniciaGrupo();
  ZeraAcumuladores();
  const std::string codigo = item.CodigoRetencao().Codigo();
  DefineCodigo(codigo, item.CodigoRetencao().Resumo());
  while (!itens.NoFim() && item.CodigoRetencao().Codigo() == codigo) {
    Acumula(item);
    itens.CarregaProximo(item);
  }
}

// Example: a declarant with items A, A, B and one source with a single item C takes six calls:
// group A, group B, a blank record, the source's page, group C, and a last call that finds no
// further source and returns false.
bool TFoRelatoTotalMensalCodigo::ProximoGrupo() {
  if (percurso_.itensDeclarante->NoFim() && !declaranteTerminado_) {
    // The first record after the declarant's items prints nothing.
    declaranteTerminado_ = true;
    SemGrupo();
    return true;
  }
  if (!percurso_.itensDeclarante->NoFim()) {
    Grupo(*percurso_.itensDeclarante, *percurso_.itemDeclarante);
    return true;
  }
  if (percurso_.anexos->NoFim()) return false;
  if (!anexoIniciado_) {
    // A source begins: its page, no group.
    anexoIniciado_ = true;
    const TContribuinte& id = percurso_.anexoAtual->ObtemContribuinte();
    const QString ni = Q(id.ObtemNiFormatado());
    DefineFonte(ni, Q(id.Nome.ObtemTexto()));
    HabilitacaoFundo(true);
    Relatorio.newPage();
    // Type 0 is a fund or club; for the rest the kind of number tells a process from a law office.
    // A process defines its source text a second time, to append the lawyer's number and name.
    if (id.TipoFonte() == 0) {
      DefineRodapeFonte(QStringLiteral("Fundo ou clube: ") + ni);
    } else if (ProcessoComoFonte(*percurso_.anexoAtual)) {
      DefineRodapeFonte(QStringLiteral("Processo : ") + ni);
      const TAdvogadoAnexo& adv = percurso_.anexoAtual->Advogado();
      DefineFonte(ni + QStringLiteral(" Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                      QStringLiteral(" ") + Q(adv.Nome.ObtemTexto()),
                  Q(id.Nome.ObtemTexto()));
    } else {
      DefineRodapeFonte(QStringLiteral("Advogado/Esc. de advocacia: ") + ni);
    }
    SemGrupo();
    return true;
  }
  // Clearing anexoIniciado_ makes the next call open the new source's page. A source without items
  // comes here right after its own page.
  if (percurso_.itensAnexo->NoFim()) {
    ZeraAcumuladores();
    SemGrupo();
    if (!percurso_.ProximoAnexo()) return false;
    anexoIniciado_ = false;
    return true;
  }
  Grupo(*percurso_.itensAnexo, *percurso_.itemAnexo);
  return true;
}

void TFoRelatoTotalMensalCodigo::AntesCabecalho() {
  // The fund line shows on every page of an annex, also on one that begins
  // with a new code.
  if (!percurso_.anexoAtual) return;
  const TAnexoFC& f = *percurso_.anexoAtual;
  const TContribuinte& id = f.ObtemContribuinte();
  if (id.TipoFonte() != 1) {
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimentos: "), false);
    return;
  }
  if (!ProcessoComoFonte(f)) {
    DefineTituloFonte(QStringLiteral("Advogado/Escritório de advocacia:"), false);
    return;
  }
  const TAdvogadoAnexo& adv = f.Advogado();
  DefineTituloFonte(QStringLiteral("Processo :"), true);
  // Only the split layout replaces the lawyer by "Não preenchido", and only when number and name
  // are both empty; the plain one then prints the caption with a bare slash.
  if (Dividido())
    DefineNomeFonte(adv.ObtemNiFormatado().empty() && adv.Nome.ObtemTexto().empty()
                        ? QStringLiteral("  Advogado/Esc. de advocacia: Não preenchido")
                        : QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                              QStringLiteral(" / ") + Q(adv.Nome.ObtemTexto()));
  else
    DefineNomeFonte(QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                    QStringLiteral("  / ") + Q(adv.Nome.ObtemTexto()));
}

namespace {

void Imprime(TFoRelatoTotalMensalCodigo*& instancia, const TVesk& vesk, TColecaoVesk& colecao, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoTotalMensalCodigo> relato =
      dividido ? std::make_unique<TFoRelatoTotalMensalCodigoDed>(colecao)
               : std::make_unique<TFoRelatoTotalMensalCodigo>(colecao);
  instancia = relato.get();
  // Clears the caller's pointer on every way out, including a failed Prepara and an exception.
  // Declared after relato, it is destroyed first, so the pointer never refers to a deleted report.
  struct Limpa {
    TFoRelatoTotalMensalCodigo*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(vesk)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoTotalMensalCodigo(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoTotalMensalCodigo, vesk, colecao, visualizar, false);
}

void ImprimeRelatoTotalMensalCodigoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoTotalMensalCodigoDed, vesk, colecao, visualizar, true);
}

} // namespace vesk
