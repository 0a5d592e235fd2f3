/*
 * Walks the items of a declaration and cuts them into groups by withholding code, first the
 * declarant's own, then those of each annex source. Prepara loads the walk, beforePrint rewinds
 * it, and then MaisGrupos tells whether data remains while ProximoItem moves one step, its false
 * closing the current group. The two flags and codigoAtual_ carry the position from one call to
 * the next. The entry routines at the end build the form for one layout, run it and destroy it.
 */
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigo.h"

#include "platform/text/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// Non-null while that layout's report is running. Each layout has its own pointer, so one does not
// block the other.
TFoRelatoBenefPorCodigo* FoRelatoBenefPorCodigo = nullptr;
TFoRelatoBenefPorCodigo* FoRelatoBenefPorCodigoDed = nullptr;

bool ProcessoComoFonte(const TAnexoFC& fonte) { return fonte.ObtemContribuinte().TipoNi() == TiposNi::Processo; }

} // namespace

// Groups are found by comparing neighbouring items only, so the walk's order must keep the items
// of one code together within a source.
TFoRelatoBenefPorCodigo::TFoRelatoBenefPorCodigo(TColecaoVesk& colecao, bool analitico, bool dividido)
    : TFoTotaisPorCodigo(analitico, dividido, false), colecao_(colecao),
      percurso_(kOrdemItensChave, SeriesColunas(dividido)) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

bool TFoRelatoBenefPorCodigo::Prepara(const TVesk& vesk) {
  if (!percurso_.Carrega(vesk, colecao_)) return false;
  TotalDados = percurso_.declaracao.QuantidadeItens();
  return true;
}

// Puts flags, code and walk back to the start, so that a further run of the same form does not
// resume where the last one ended.
void TFoRelatoBenefPorCodigo::AntesDeImprimir() {
  IniciaGeracao();
  faseAnexos_ = anexoEmCurso_ = false;
  codigoAtual_.clear();
  percurso_.Reinicia();
  ContadorDados = 0;
  InicioGeracao(false);
}

bool TFoRelatoBenefPorCodigo::MaisGrupos() { return !(percurso_.itensDeclarante->NoFim() && percurso_.anexos->NoFim()); }

void TFoRelatoBenefPorCodigo::AbreFonte() {
  // An empty code differs from the code of the source's first item, so nothing carries over from
  // the source before.
  codigoAtual_.clear();
  anexoEmCurso_ = true;
  const TContribuinte& id = percurso_.anexoAtual->ObtemContribuinte();
  const QString ni = Q(id.ObtemNiFormatado());
  DefineFonte(ni, Q(id.Nome.ObtemTexto()));
  HabilitacaoFundo(true);
  Relatorio.newPage();
  // Every source gets its own footer label.
  if (id.TipoFonte() == 0)
    DefineRodapeFonte(QStringLiteral("Fundo ou clube: ") + ni);
  else if (ProcessoComoFonte(*percurso_.anexoAtual))
    DefineRodapeFonte(QStringLiteral("Processo : ") + ni);
  else
    DefineRodapeFonte(QStringLiteral("Advogado/Esc. de advocacia: ") + ni);
  ImprimeDetalhe = false;
}

// With declarant codes A, A, B the calls return true, true, false, true, false: the change to B
// only records the new code, and the next call takes that item.
bool TFoRelatoBenefPorCodigo::ProximoItem() {
  // The declarant's own items.
  if (!percurso_.itensDeclarante->NoFim()) {
    const std::string& codigo = percurso_.itemDeclarante->CodigoRetencao().Codigo();
    if (!codigoAtual_.empty() && codigoAtual_ != codigo) {
      // The group ends; the item opens the next one.
      codigoAtual_ = codigo;
      return false;
    }
    if (codigoAtual_.empty()) codigoAtual_ = codigo;
    // The item must be taken before the walk advances, because CarregaProximo is handed the same
    // item object.
    TomaItem(*percurso_.itemDeclarante);
    percurso_.itensDeclarante->CarregaProximo(*percurso_.itemDeclarante);
    return true;
  }
  // Passed once, to close the declarant's last group before any annex page opens.
  if (!faseAnexos_) {
    faseAnexos_ = true;
    return false;
  }
  if (percurso_.anexos->NoFim()) return false;
  if (!anexoEmCurso_) {
    // The source's opening: its page, no item.
    AbreFonte();
    return true;
  }
  if (percurso_.itensAnexo->NoFim()) {
    ImprimeDetalhe = false;
    if (!percurso_.ProximoAnexo()) return false;
    // Makes the next call open the page of the annex just loaded.
    anexoEmCurso_ = false;
    return false;
  }
  const std::string& codigo = percurso_.itemAnexo->CodigoRetencao().Codigo();
  // Also true right after AbreFonte, so a source with codes A, A gives true for its opening,
  // false, true, true, then false at its end.
  if (codigoAtual_ != codigo) {
    codigoAtual_ = codigo;
    return false;
  }
  TomaItem(*percurso_.itemAnexo);
  percurso_.itensAnexo->CarregaProximo(*percurso_.itemAnexo);
  return true;
}

void TFoRelatoBenefPorCodigo::AntesCabecalho() {
  if (!percurso_.anexoAtual) return;
  const TAnexoFC& f = *percurso_.anexoAtual;
  const TContribuinte& id = f.ObtemContribuinte();
  if (id.TipoFonte() != 1) {
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimentos:"), false);
    return;
  }
  if (!ProcessoComoFonte(f)) {
    // A court source identified by its lawyer: titled as one in both layouts.
    DefineTituloFonte(QStringLiteral("Advogado/Escritório de advocacia:"), false);
    return;
  }
  const TAdvogadoAnexo& adv = f.Advogado();
  // The lawyer counts as missing only when both number and name are empty; a name alone is still
  // printed, after a blank number.
  const bool semAdvogado = Dividido() ? adv.ObtemNiFormatado().empty() && adv.Nome.ObtemTexto().empty()
                                      : platform::trim(adv.ObtemNi()).empty() && adv.Nome.ObtemTexto().empty();
  DefineTituloFonte(QStringLiteral("Processo :"), true);
  DefineNomeFonte(semAdvogado ? QStringLiteral("  Advogado/Esc. de advocacia: Não informado")
                              : QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                                    (Dividido() ? QStringLiteral(" / ") : QStringLiteral("  / ")) +
                                    Q(adv.Nome.ObtemTexto()));
}

namespace {

void Imprime(TFoRelatoBenefPorCodigo*& instancia, const TVesk& vesk, TColecaoVesk& colecao, bool visualizar,
             bool analitico, bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoBenefPorCodigo> relato =
      dividido ? std::make_unique<TFoRelatoBenefPorCodigoDed>(colecao, analitico)
               : std::make_unique<TFoRelatoBenefPorCodigo>(colecao, analitico);
  instancia = relato.get();
  // Declared after relato, so it is destroyed first: the pointer is null again before the form
  // goes, also when Prepara fails or an exception leaves.
  struct Limpa {
    TFoRelatoBenefPorCodigo*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(vesk)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoBenefPorCodigo(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar, bool analitico) {
  Imprime(FoRelatoBenefPorCodigo, vesk, colecao, visualizar, analitico, false);
}

void ImprimeRelatoBenefPorCodigoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar, bool analitico) {
  Imprime(FoRelatoBenefPorCodigoDed, vesk, colecao, visualizar, analitico, true);
}

} // namespace vesk
