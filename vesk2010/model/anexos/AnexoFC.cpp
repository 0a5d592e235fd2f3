/*
 * Builds, clears, copies and checks one annex source. The check gathers faults in the error list,
 * hands them to the pending-issues list with AdicionaErros and empties the error list before the
 * next step, so that no fault is listed twice. It goes through the identity, then a process's
 * lawyer and number, then the items one at a time. The branches follow the declaration's TipoAnexo
 * and year: fund or club, lawyer, or process.
 */
#include "vesk2010/model/anexos/AnexoFC.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {
namespace {

std::string cp(const char* texto) { return platform::utf8ToCp1252(texto); }

// Plain ASCII ranges: an accented cp1252 letter is neither digit nor letter, so the process-number
// check counts it as a foreign character.
bool digito(char c) { return c >= '0' && c <= '9'; }
bool letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

DadosErro Pendencia(std::uint16_t numero, std::string argumentos, std::uint8_t tipo, const std::string& dono,
                    std::string quemEh, std::uint8_t objeto) {
  return {.numero = numero,
          .argumentos = std::move(argumentos),
          .tipo = tipo,
          .botoes = Botao::Ok,
          .aQuemPertence = dono,
          .quemEh = std::move(quemEh),
          .objeto = objeto};
}

} // namespace

TAnexoFC::TAnexoFC(TVesk& vesk) : TAnexoFC(vesk, 0) {}

TAnexoFC::TAnexoFC(TVesk& vesk, std::int16_t tipoFonte)
    : TVeskAnexo(std::make_unique<TDeclaranteAnexo>(&vesk, tipoFonte)),
      vesk_(&vesk),
      tipoFonte_(tipoFonte),
      advogado_(&vesk) {
  // The base already holds the identity here, which DefineErros needs. Called from a constructor,
  // the virtual call runs this class's version.
  if (vesk.Erros()) DefineErros(vesk.Erros());
  Regras2007 = vesk.Regras2007;
}

TAnexoFC::~TAnexoFC() = default;

void TAnexoFC::DefineErros(TErros* erros) {
  erros_ = erros;
  contribuinte_->DefineErros(vesk_->Erros());
}

void TAnexoFC::Limpa() {
  TVeskAnexo::Limpa();
  advogado_.Limpa();
  if (erros_) erros_->Limpa();
  // 255 stands for neither court kind; the collection stores it as "0" and reads "0" back as 255.
  TipoJustica = 255;
}


void TAnexoFC::CopiaPara(TVeskAnexo& destino) const {
  TVeskAnexo::CopiaPara(destino);
  destino.TipoJustica = TipoJustica;
  if (auto* anexo = dynamic_cast<TAnexoFC*>(&destino)) advogado_.CopiaPara(anexo->advogado_);
}

// Kept among the declaration's collections, so it goes before the
// transactions it shares, and with this source.
TColecaoVeskItem& TAnexoFC::ObtemItens() { return ::vesk::ObtemItens(*vesk_, *this); }

void TAnexoFC::ValidaIdentificacao(TErros& erros) const {
  const TContribuinte& id = ObtemContribuinte();
  // Taken from the identity, not from tipoFonte_: until the identity's type is loaded or set, a
  // court source is reported with the fund's object kinds.
  const bool fundo = id.TipoFonte() == 0;
  const std::uint8_t objetoNi = fundo ? 25 : 33;
  const std::string formatado = id.ObtemNiFormatado();
  id.ValidaNiPendencia(erros, fonteDk_, objetoNi, formatado);
  id.ValidaNomePendencia(erros, fonteDk_, fundo ? 26 : 34, formatado);
  // An empty number is already reported above; only a stored one can be the
  // declarant's.
  if (!formatado.empty() && formatado == vesk_->ObtemContribuinte().ObtemNiFormatado())
    erros.Adiciona(EAnexoInvalido(TErro::CreatePendencia(
        Pendencia(45, {}, TipoDialogo::Erro, fonteDk_, formatado, objetoNi))));
}

void TAnexoFC::Verifica(TErros& erros, ListaPendencias& verificacao, int& contador) {
  TVesk& vesk = *vesk_;
  const bool judicial = vesk.TipoAnexo != 0;
  const bool processo = judicial && vesk.ObtemAnoApos2005();
  const std::string dono = fonteDk_;

  // A collection made for this check, so its order and list mode do not disturb the one ObtemItens
  // hands out.
  auto itens = std::make_unique<TColecaoVeskItem>(vesk, *this);
  itens->DefineOrdem(3);
  itens->DefineModoLista(1);
  erros.Limpa();
  ValidaIdentificacao(erros);

  const std::string identificacao = !judicial ? cp("Identificação do Fundo ou Clube de Investimento")
                                    : processo ? cp("Identificação do Processo")
                                               : cp("Identificação do Advogado");
  // The heading depends on the identity faults alone: prefix "10" with them, "20" without. Faults
  // of the lawyer and the process number follow as further rows.
  if (!erros.Vazia()) {
    verificacao.AdicionaLinha("10" + identificacao);
    verificacao.AdicionaErros();
  } else {
    verificacao.AdicionaLinha("20" + identificacao);
  }
  erros.Limpa();

  if (processo) {
    const std::string advogado = advogado_.ObtemNiFormatado();
    if (advogado.empty()) {
      erros.Adiciona(EAnexoInvalido(TErro::CreatePendencia(Pendencia(336, {}, TipoDialogo::Aviso, dono, "0", 28))));
    } else if (advogado_.TipoNi() == TiposNi::Cnpj) {
      std::string resposta;
      // Only a fund or club with the firm's root is a fault; "JaTemProcesso" passes.
      ObtemAnexos(vesk).VerificaFonteDuplicada(advogado_.ObtemNi(), resposta);
      if (resposta == "JaTemFundo")
        erros.Adiciona(
            EAnexoInvalido(TErro::CreatePendencia(Pendencia(253, advogado, TipoDialogo::Erro, dono, "0", 28))));
    }
    const std::string numero = ObtemContribuinte().ObtemNiFormatado();
    int digitos = 0, letras = 0;
    // Each foreign character adds its own 337, so "12-3/4" gives two. Letters may equal digits but
    // not outnumber them: "12AB" passes, "12ABC" gives 338.
    for (char c : numero) {
      if (digito(c))
        ++digitos;
      else if (letra(c))
        ++letras;
      else
        erros.Adiciona(
            EAnexoInvalido(TErro::CreatePendencia(Pendencia(337, {}, TipoDialogo::Erro, dono, "0", 28))));
    }
    if (letras > digitos)
      erros.Adiciona(
          EAnexoInvalido(TErro::CreatePendencia(Pendencia(338, numero, TipoDialogo::Erro, dono, "0", 28))));
    verificacao.AdicionaErros();
    erros.Limpa();
  }
  verificacao.AdicionaLinha({});

  auto item = TVeskItem::Create(vesk, *this);
  item->ItemJudicial = judicial ? 1 : 0;
  itens->CarregaPrimeiro(*item);
  bool primeiroGrupo = true;
  const std::string beneficiarios = item->ItemJudicial == 0 ? cp("Beneficiários do Fundo ou Clube de Investimento")
                                    : processo              ? cp("Beneficiários do Processo")
                                                            : cp("Beneficiários do Advogado/Esc. Advocacia");
  const std::string raizFonte = ObtemContribuinte().ObtemNi().substr(0, 8);
  int lote = 0;
  while (!itens->NoFim() && !verificacao.Interrompida()) {
    ++contador;
    // contador runs on across sources, so lote counts the hundreds within this one. Pumping events
    // lets a stop requested meanwhile reach the Interrompida tests.
    if (++lote == 100) {
      platform::BusyCursor ampulheta;
      verificacao.MostraVerificados(contador);
      platform::pumpEvents();
      lote = 0;
    }
    item->Valida(erros);
    // A fund may not have a beneficiary with its own root: source and beneficiary numbers that
    // both begin 12345678 give 251, whatever their branch digits.
    if (item->ItemJudicial == 0 && item->Beneficiario().Nome.Tipo() == TiposNi::Cnpj &&
        raizFonte == item->Beneficiario().ObtemNi().substr(0, 8)) {
      const std::string ni = item->Beneficiario().ObtemNiFormatado();
      erros.Adiciona(EAnexoInvalido(TErro::CreatePendencia(Pendencia(251, ni, TipoDialogo::Erro, dono, ni, 28))));
    }
    if (processo) {
      const std::string codigo = item->CodigoRetencao().Codigo();
      // The first non-empty code becomes the reference for the later items. With 5928 first, an
      // item with another code gives 343; with a different code first, an item that departs from
      // it gives 344.
      if (PrimeiroCodigo.empty()) {
        PrimeiroCodigo = codigo;
      } else if (codigo != PrimeiroCodigo) {
        erros.Adiciona(EVeskItemError(TErro::CreatePendencia(Pendencia(PrimeiroCodigo == "5928" ? 343 : 344, {},
                                                                       TipoDialogo::Erro, dono,
                                                                       item->ObtemVeskItemDk(), 36))));
      }
    }
    // An interruption also writes the "10" heading, so a check stopped during an item does not end
    // with the "20" row.
    if (!erros.Vazia() || verificacao.Interrompida()) {
      if (primeiroGrupo) {
        primeiroGrupo = false;
        verificacao.AdicionaLinha("10" + beneficiarios);
      }
      verificacao.AdicionaErros();
      verificacao.MostraVerificados(contador);
    }
    erros.Limpa();
    itens->CarregaProximo(*item);
  }

  // With no items the loop never ran, so primeiroGrupo is still true; lowering it here keeps the
  // "20" row from following the fault.
  if (itens->Vazia()) {
    const std::uint16_t numero = item->ItemJudicial == 0 ? 151 : processo ? 321 : 234;
    erros.Adiciona(EVeskError(
        TErro::CreatePendencia(Pendencia(numero, {}, TipoDialogo::Erro, dono, {}, numero == 151 ? 27 : 35))));
    if (primeiroGrupo) {
      primeiroGrupo = false;
      verificacao.AdicionaLinha("10" + cp("Beneficiários"));
      verificacao.AdicionaErros();
    }
  }
  verificacao.MostraVerificados(contador);
  if (primeiroGrupo) verificacao.AdicionaLinha("20" + beneficiarios);
  verificacao.AdicionaLinha({});
  item.reset();
  itens.reset();
}

} // namespace vesk
