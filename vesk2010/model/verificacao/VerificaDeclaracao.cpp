/*
 * Checks a whole declaration and writes the findings as rows, section by section: declarant,
 * responsible persons, items, fund annexes, court annexes. All steps share the error list owned by
 * quadro; each one empties it, lets a check fill it and has it written out, so clearing, checking
 * and listing must keep that order. An interruption ends the loops early, but the closing steps
 * still run. The result is true when quadro counts no errors.
 */
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <memory>

namespace vesk {
namespace {

std::string cp(const char* texto) { return platform::utf8ToCp1252(texto); }

// A section: its title row ("10" with messages, "20" without), the messages,
// and an empty row that closes it.
void ListaSecao(ListaPendencias& quadro, const std::string& titulo) {
  if (!quadro.ListaErros().Vazia()) {
    quadro.AdicionaLinha("10" + titulo);
    quadro.AdicionaErros();
  } else {
    quadro.AdicionaLinha("20" + titulo);
  }
  quadro.AdicionaLinha({});
}

TErro Mensagem(std::uint16_t numero, std::string argumentos, std::uint8_t tipo, std::uint8_t objeto,
               std::string quemEh) {
  return EVeskError(TErro::CreatePendencia({.numero = numero,
                                            .argumentos = std::move(argumentos),
                                            .tipo = tipo,
                                            .botoes = Botao::Ok,
                                            .aQuemPertence = "1",
                                            .quemEh = std::move(quemEh),
                                            .objeto = objeto}));
}

} // namespace

bool VerificaDeclaracao(TVesk& vesk, ListaPendencias& quadro, int& contador) {
  TErros& erros = quadro.ListaErros();
  const std::string& ano = vesk.ObtemAnoCalendario();
  const std::string declarante = vesk.ObtemContribuinte().ObtemNiFormatado();
  const bool desde2004 = ano >= "2004";
  const std::string beneficiarios = cp("Beneficiários");

  // Setup.
  vesk.TipoAnexo = 0;
  // True while the indication set aside below still waits for an item that confirms it.
  bool scpPendente = false;
  // True until the title row of the beneficiaries section is settled; it makes sure the title is
  // written once, before the first messages.
  bool primeiraMensagem = true;
  int lote = 0;
  TColecaoVeskItem& itens = vesk.Colecoes().Obtem<TColecaoVeskItem>(vesk, static_cast<TVeskAnexo&>(vesk));
  itens.DefineOrdem(3);
  itens.DefineModoLista(1);
  TColecaoAnexo* anexos = &ObtemAnexos(vesk);

  // Header sections. The caller empties the list before each declaration;
  // what it put there since (the nature differing from the run's first
  // declaration) is listed with the declarant's section.
  vesk.ValidaDeclarante(erros);
  anexos->AbrePorTipo(0);
  if (anexos->Vazia() && vesk.AdministradorFundos == 1 && desde2004)
    erros.Adiciona(Mensagem(70, {}, TipoDialogo::Aviso, 8, declarante));
  anexos->AbrePorTipo(1);
  if (anexos->Vazia() && vesk.DepositarioJudicial == 1 && desde2004)
    erros.Adiciona(Mensagem(ano > "2005" ? 323 : 242, {}, TipoDialogo::Erro, 5, declarante));
  // Reopened without a type so that semAnexos covers both kinds of annex; it is needed further
  // down, when there are no items.
  anexos->AbreTodas();
  const bool semAnexos = anexos->Vazia();
  ListaSecao(quadro, cp("Identificação do declarante"));

  // The list is shared, so it is cleared before each check to keep messages of one section out of
  // the next.
  erros.Limpa();
  vesk.ObtemResponsavel().ValidaPendencias(erros);
  ListaSecao(quadro, cp("Responsável pelo preenchimento da declaração"));

  if (vesk.ObtemContribuinte().TipoNi() == TiposNi::Cnpj) {
    erros.Limpa();
    const TRespCnpj& resp = vesk.ObtemResponsavelCnpj();
    // Calls ValidaCpf directly because Valida of this class turns each fault into 403. Here an
    // empty number gives 80 and a wrong one 77.
    if (const std::uint16_t n = TNi::ValidaCpf(resp.ObtemNi(), false))
      erros.Adiciona(Mensagem(n, resp.ObtemNiFormatado(), TipoDialogo::Erro, 9, declarante));
    ListaSecao(quadro, cp("Responsável perante o CNPJ"));
  }

  // Items of the declarant's own source.
  auto item = TVeskItem::Create(vesk, vesk);
  itens.CarregaPrimeiro(*item);
  erros.Limpa();
  // Outside window mode the indication is switched off and must be earned: the first item that
  // raises 345 switches it back on. If none does, it stays off and 352 is added at the end.
  if (vesk.ObtemScp() && !quadro.ModoJanela()) {
    vesk.DefineScp(false);
    scpPendente = true;
  }
  while (!itens.NoFim() && !quadro.Interrompida()) {
    ++contador;
    // The count on screen is refreshed every 100 items, and also whenever an item has messages.
    if (++lote == 100) {
      quadro.MostraVerificados(contador);
      platform::BusyCursor ampulheta;
      platform::pumpEvents();
      lote = 0;
    }
    erros.Limpa();
    item->Valida(erros);
    // Must come before the list is tested for messages, so that an item whose only message is 345
    // is not listed.
    if (scpPendente && erros.Contem(345)) {
      // The first item paid to the declarant itself confirms the indication.
      erros.Remove(345);
      scpPendente = false;
      vesk.DefineScp(true);
    }
    // An interruption noticed after the check also enters here. It still gets the title row if
    // that is missing, but once the title exists the messages of the interrupted item are not
    // added.
    if (!erros.Vazia() || quadro.Interrompida()) {
      if (primeiraMensagem) {
        primeiraMensagem = false;
        quadro.AdicionaLinha("10" + beneficiarios);
        quadro.AdicionaErros();
      } else if (!quadro.Interrompida()) {
        quadro.AdicionaErros();
      }
      quadro.MostraVerificados(contador);
    }
    itens.CarregaProximo(*item);
    platform::pumpEvents();
  }
  quadro.MostraVerificados(contador);

  // A declaration without items.
  if (itens.Vazia() && !quadro.Interrompida()) {
    erros.Limpa();
    const bool fundos = vesk.AdministradorFundos != 0;
    const bool judicial = vesk.DepositarioJudicial != 0;
    if (vesk.ObtemTipoDeclaracao() == "O" && desde2004) {
      // For type O, no annex or neither role gives error 152, and a fund administrator gets notice
      // 154. A depositary alone gets no message, and clearing primeiraMensagem also keeps the "20"
      // title row from being written below.
      if (semAnexos || (!fundos && !judicial))
        erros.Adiciona(Mensagem(152, {}, TipoDialogo::Erro, 19, {}));
      else if (fundos)
        erros.Adiciona(Mensagem(154, {}, TipoDialogo::Aviso, 19, {}));
      else
        primeiraMensagem = false;  // only court annexes: nothing to say here
    } else if (!desde2004) {
      // Before 2004 the absence of items is an error for each declaration type.
      erros.Adiciona(Mensagem(153, {}, TipoDialogo::Erro, 19, {}));
    } else if (vesk.ObtemTipoDeclaracao() == "R") {
      // Type R gets notices instead of errors, and the depositary role does not count: without
      // funds the message is 152 even if there are court annexes.
      if (semAnexos || !fundos)
        erros.Adiciona(Mensagem(152, {}, TipoDialogo::Aviso, 19, {}));
      else
        erros.Adiciona(Mensagem(154, {}, TipoDialogo::Aviso, 19, {}));
    }
    if (!erros.Vazia() && primeiraMensagem) {
      primeiraMensagem = false;
      quadro.AdicionaLinha("10" + beneficiarios);
      quadro.AdicionaErros();
    }
  }
  // Still true here means no message was written, so the section gets the title that marks it as
  // having none.
  if (primeiraMensagem) quadro.AdicionaLinha("20" + beneficiarios);
  quadro.AdicionaLinha({});
  // The item goes before the collection that loaded it is released.
  item.reset();
  vesk.Colecoes().LiberaUma<TColecaoVeskItem>();

  // Fund and club annexes.
  anexos->AbrePorTipo(0);
  if (desde2004 && vesk.AdministradorFundos == 1) {
    TAnexoFC fonte(vesk);
    anexos->CarregaPrimeiro(fonte);
    while (!anexos->NoFim() && !quadro.Interrompida()) {
      erros.Limpa();
      const TContribuinte& id = fonte.ObtemContribuinte();
      // The heading is written before Verifica so that the messages of the annex follow it. The
      // same fonte object serves each annex in turn and is emptied before the next load.
      quadro.AdicionaCabecalhoFundo(id.ObtemNiFormatado(), id.Nome.ObtemTexto());
      fonte.Verifica(erros, quadro, contador);
      fonte.Limpa();
      anexos->CarregaProximo(fonte);
      platform::pumpEvents();
    }
  }

  // Court annexes, in a collection of their own.
  LiberaAnexos(vesk);
  vesk.TipoAnexo = 1;
  // The earlier pointer belongs to the released collection and must be replaced. TipoAnexo is set
  // first so that it is already 1 when the new collection is obtained.
  anexos = &ObtemAnexos(vesk);
  anexos->AbrePorTipo(1);
  if (desde2004 && vesk.DepositarioJudicial == 1) {
    TAnexoFC fonte(vesk, 1);
    anexos->CarregaPrimeiro(fonte);
    while (!anexos->NoFim() && !quadro.Interrompida()) {
      erros.Limpa();
      // Cleared for each annex so that the value left by the previous one does not carry over.
      fonte.PrimeiroCodigo.clear();
      const TContribuinte& id = fonte.ObtemContribuinte();
      quadro.AdicionaCabecalhoProcesso(id.ObtemNiFormatado(), id.Nome.ObtemTexto(), vesk.ObtemAnoApos2005());
      fonte.Verifica(erros, quadro, contador);
      fonte.Limpa();
      anexos->CarregaProximoChave(fonte);
      platform::pumpEvents();
    }
  }
  // TipoAnexo stays at 1 on return; the next call sets it back to 0 in its setup.
  LiberaAnexos(vesk);

  // No item paid the declarant itself: generated without the indication.
  if (scpPendente) {
    erros.Limpa();
    // Added after the last section without a title row of its own.
    erros.Adiciona(Mensagem(352, {}, TipoDialogo::Aviso, 19, {}));
    quadro.AdicionaErros();
  }
  // Set after an interruption too, so a caller that needs a complete check must also ask
  // Interrompida.
  quadro.SetaConcluida(true);
  return quadro.QtdErros() == 0;
}

} // namespace vesk
