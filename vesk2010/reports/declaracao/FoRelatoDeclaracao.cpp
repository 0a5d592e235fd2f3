/*
 * Prints the complete declaration from a loaded copy of it, one step per call of Proximo. Prepara
 * must load percurso_ before Executa runs, since the printing reads from that walk.
 * AntesDeImprimir rewinds the walk on the first run only; Proximo then moves through the
 * declarant's items and the annex sources, with primeiraChamada_ and cabecalhoAnexoImpresso_
 * remembering where it stands between calls. TextosDaFonte turns the current source into the
 * labels of its box.
 */
#include "vesk2010/reports/declaracao/FoRelatoDeclaracao.h"

#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

TFoRelatoDeclaracao* FoRelatoDeclaracao = nullptr;
TFoRelatoDeclaracao* FoRelatoDeclaracaoDed = nullptr;

} // namespace

TFoRelatoDeclaracao::TFoRelatoDeclaracao(TColecaoVesk& colecao, bool dividido)
    : TFoDeclaracaoCompleta(dividido, false), colecao_(colecao) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

bool TFoRelatoDeclaracao::Prepara(const TVesk& vesk) {
  if (!percurso_.Carrega(vesk, colecao_)) return false;
  TotalDados = percurso_.declaracao.QuantidadeItens();
  return true;
}

void TFoRelatoDeclaracao::AntesDeImprimir() {
  // Kept in a local because the block clears PrimeiraImpressao, while IniciaGeracao below still
  // needs the value from entry.
  const bool primeira = PrimeiraImpressao;
  if (primeira) {
    ContadorDados = 0;
    // The rewind and the two flags belong together: with stale flags, a run from the start could
    // skip the first source's box or the empty first page of a declarant without items.
    percurso_.Reinicia();
    cabecalhoAnexoImpresso_ = false;
    ImprimeDetalhe = true;
    primeiraChamada_ = true;
    FechaFonte();
    PrimeiraImpressao = false;
  }
  // A later slice that starts inside an annex source keeps its box: the
  // header shows the source's identity again.
  IniciaGeracao(primeira);
}

// Needs a current source; Proximo calls it only after checking that anexos is not at its end.
TTextosFonte TFoRelatoDeclaracao::TextosDaFonte() const {
  const TVesk& v = percurso_.declaracao.Declaracao();
  const TContribuinte& id = percurso_.anexoAtual->ObtemContribuinte();
  TTextosFonte t;
  t.identificacao = Q(id.ObtemNiFormatado());
  if (id.TipoFonte() != 1) {
    t.titulo = QStringLiteral("Fundo ou clube de investimentos");
    t.tituloIdentificacao = QStringLiteral("CNPJ");
    t.tituloNome = QStringLiteral("Nome empresarial");
    t.nome = Q(id.Nome.ObtemTexto());
    t.rodape = QStringLiteral("Fundo ou clube: ");
  } else if (v.ObtemAnoApos2005()) {
    // A court process, with its lawyer.
    const TAdvogadoAnexo& adv = percurso_.anexoAtual->Advogado();
    // identificacao keeps the process number, while the name field shows the lawyer. Either a
    // lawyer's number or a name is enough to avoid the not-informed text.
    t.titulo = QStringLiteral("Processo: ");
    t.tituloIdentificacao = QStringLiteral("Número");
    t.tituloNome = TituloAdvogado(adv.TipoNi());
    t.nome = adv.ObtemNiFormatado().empty() && adv.Nome.ObtemTexto().empty()
                 ? QStringLiteral("Não informado")
                 : Q(adv.ObtemNiFormatado()) + (Dividido() ? QStringLiteral(" ") : QStringLiteral("  ")) +
                       Q(adv.Nome.ObtemTexto());
    t.rodape = QStringLiteral("Processo: ");
  } else {
    // Up to 2005 the lawyer or law firm is the source.
    const bool cpf = id.TipoNi() == TiposNi::Cpf;
    t.titulo = QStringLiteral("Advogado/Escritório de advocacia");
    t.tituloIdentificacao = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    t.tituloNome = cpf ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial");
    t.nome = Q(id.Nome.ObtemTexto());
    t.rodape = QStringLiteral("Adv/Esc de advocacia: ");
  }
  return t;
}

// Each call does one step on an item that is already loaded. With two declarant items and one
// source holding one item, five calls follow: item, item, box, item, and a last one that finds no
// further source and returns false.
bool TFoRelatoDeclaracao::Proximo() {
  if (percurso_.itensDeclarante->NoFim() && primeiraChamada_) {
    // The declarant has no item of its own: this call prints nothing, the
    // first page carries the header and the title band only.
    primeiraChamada_ = false;
    ImprimeDetalhe = false;
    return true;
  }
  primeiraChamada_ = false;
  if (!percurso_.itensDeclarante->NoFim()) {
    ImprimeItem(*percurso_.itemDeclarante);
    // The same object is refilled, so this must come after ImprimeItem.
    percurso_.itensDeclarante->CarregaProximo(*percurso_.itemDeclarante);
    return true;
  }
  if (percurso_.anexos->NoFim()) return false;

  if (!cabecalhoAnexoImpresso_) {
    // The source's opening: its box from a new page on, no item.
    cabecalhoAnexoImpresso_ = true;
    AbreFonte(TextosDaFonte());
    const TVesk& v = percurso_.declaracao.Declaracao();
    // This applies to a lawyer source of calendar year 2005 in the plain layout; the same source
    // in 2004 or in the split layout goes without it.
    if (percurso_.anexoAtual->ObtemContribuinte().TipoFonte() == 1 && !v.ObtemAnoApos2005() &&
        v.ObtemAnoCalendario() == "2005" && !Dividido())
      HabilitacaoProcesso(true);
    Relatorio.newPage();
    ImprimeDetalhe = false;
    return true;
  }

  if (!percurso_.itensAnexo->NoFim()) {
    ImprimeItem(*percurso_.itemAnexo);
    percurso_.itensAnexo->CarregaProximo(*percurso_.itemAnexo);
    return true;
  }

  // On to the next source.
  ImprimeDetalhe = false;
  // Cleared so that the next call opens the box of the source loaded below; false from
  // ProximoAnexo ends the report.
  cabecalhoAnexoImpresso_ = false;
  if (!percurso_.ProximoAnexo()) return false;
  return true;
}

QString TFoRelatoDeclaracao::TextoEvento() const {
  return TFoRelato::TextoEvento(DeclaracaoImpressa(), Dividido() ? QStringLiteral("  -   ") : QStringLiteral("   -   "));
}

namespace {

void Imprime(TFoRelatoDeclaracao*& instancia, const TVesk& vesk, TColecaoVesk& colecao, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoDeclaracao> relato =
      dividido ? std::make_unique<TFoRelatoDeclaracaoDed>(colecao) : std::make_unique<TFoRelatoDeclaracao>(colecao);
  instancia = relato.get();
  // Destroyed before relato, so the pointer is cleared while the object still exists, whether
  // Imprime leaves by return or by exception.
  struct Limpa {
    TFoRelatoDeclaracao*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(vesk)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoDeclaracao(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoDeclaracao, vesk, colecao, visualizar, false);
}

void ImprimeRelatoDeclaracaoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoDeclaracaoDed, vesk, colecao, visualizar, true);
}

} // namespace vesk
