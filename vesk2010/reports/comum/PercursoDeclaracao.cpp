/*
 * Opens a scratch copy of a declaration and steps through the declarant's items and then those of
 * the annexes. Carrega has to succeed before Reinicia, which sets both sides to their start;
 * ProximoAnexo then moves the annex side on. One item buffer per side is reused from record to
 * record, so a caller must be done with an item before it advances.
 */
#include "vesk2010/reports/comum/PercursoDeclaracao.h"

#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

TPercursoDeclaracao::TPercursoDeclaracao(std::uint8_t ordem, std::uint8_t series, bool anual)
    : ordem_(ordem), series_(series), anual_(anual) {}

TPercursoDeclaracao::~TPercursoDeclaracao() {
  // The buffers before the declaration that owns the collections.
  itemAnexo.reset();
  // The null test covers a Carrega that failed or never ran.
  if (anexoAtual) anexoAtual->LiberaItens();
  anexoAtual.reset();
  itemDeclarante.reset();
}

bool TPercursoDeclaracao::Carrega(const TVesk& vesk, TColecaoVesk& colecao) {
  if (!declaracao.Carrega(vesk, colecao)) return false;
  TVesk& v = declaracao.Declaracao();
  itensDeclarante = &ObtemItens(v);
  itensDeclarante->DefineOrdem(ordem_);
  itensDeclarante->DefineSomenteLeitura(true);
  itensDeclarante->DefineSeriesLidas(series_);
  itensDeclarante->DefineSomenteAnual(anual_);
  itensDeclarante->DefineModoLista(1);
  itemDeclarante = TVeskItem::Create(v, v);
  anexoAtual = std::make_unique<TAnexoFC>(v, 1);
  anexoAtual->DefineFonteDk("0");
  anexos = &ObtemAnexos(v);
  anexos->AbreImpressao();
  // Bound to the annex buffer rather than to the declaration, so anexoAtual has to exist first.
  itemAnexo = TVeskItem::Create(v, *anexoAtual);
  return true;
}

void TPercursoDeclaracao::Reinicia() {
  itensDeclarante->CarregaPrimeiro(*itemDeclarante);
  anexos->CarregaPrimeiro(*anexoAtual);
  // Without annexes there are no annex items to open (the walks ask for the
  // end of the annexes first).
  if (anexos->NoFim()) itensAnexo = nullptr;
  else AbreItensAnexo();
}

void TPercursoDeclaracao::AbreItensAnexo() {
  itensAnexo = &anexoAtual->ObtemItens();
  itensAnexo->DefineOrdem(ordem_);
  itensAnexo->DefineSomenteLeitura(true);
  itensAnexo->DefineSeriesLidas(series_);
  itensAnexo->DefineSomenteAnual(anual_);
  itensAnexo->DefineModoLista(1);
  itensAnexo->CarregaPrimeiro(*itemAnexo);
}

bool TPercursoDeclaracao::ProximoAnexo() {
  // Dropped before the buffer is cleared and reloaded, so that no pointer to the former annex's
  // items remains, even when the answer is false.
  itensAnexo = nullptr;
  anexoAtual->LiberaItens();
  anexoAtual->Limpa();
  anexoAtual->DefineFonteDk({});
  anexos->CarregaProximo(*anexoAtual);
  if (anexos->NoFim()) return false;
  AbreItensAnexo();
  return true;
}

} // namespace vesk
