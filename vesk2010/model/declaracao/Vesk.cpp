/*
 * Holds the state of one declaration and keeps what is derived from it in step: usable codes,
 * permitted natures, layout version and the 2007 rule flag. Most fields have a strict Atribui
 * setter that throws and a lenient Carrega setter that records the fault in the attached error
 * list. Order matters: identity and year determine the permitted natures, and the year limits the
 * special situation, so they are set first. Collections and the grand total are created on demand
 * and released by clearing.
 */
#include "vesk2010/model/declaracao/Vesk.h"

#include "platform/text/Text.h"

#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Resumo.h"

#include <QDate>

#include <algorithm>
#include <cstdio>

namespace vesk {


QDate TVesk::LeDataEvento(std::string_view texto) {
  const QString t = QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size())).trimmed();
  // The short spelling of the zero date means no date, not 1999.
  if (platform::isZeroDateText(texto)) return {};
  // The four-digit form is tried first; text that fits neither form ends as an invalid date, which
  // callers must test.
  QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) {
    // Qt reads a two-digit year as 19yy, so 15/03/09 arrives as 1909 and is moved to 2009, while
    // 15/03/75 stays in 1975.
    d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
    // Two-digit years: up to 49 belong to this century.
    if (d.isValid() && d.year() < 1950) d = d.addYears(100);
    else if (d.isValid() && d.year() >= 2050) d = d.addYears(-100);
  }
  return d;
}


TSingleVesk& TSingleVesk::Instancia() {
  // Built on the first call and shared by all callers until the program ends.
  static TSingleVesk unico;
  return unico;
}

TVesk::TVesk() : TVeskAnexo(std::make_unique<TContribuinte>()) {
  TipoJustica = 255;
  fonteDk_.assign(1, '1');
  natureza_ = Entrada8();
  resumoTotal_ = std::make_unique<TResumo>(this);
}

// The collections are released in the destructor body, while the members of this object they were
// built with still exist.
TVesk::~TVesk() { LiberaColecoes(); }

void TVesk::DefineErros(TErros* erros) {
  erros_ = erros;
  contribuinte_->DefineErros(erros);
  estabelecimento_.DefineErros(erros);
  responsavel_.DefineErros(erros);
  responsavelCnpj_.DefineErros(erros);
}

void TVesk::Limpa() {
  TVeskAnexo::Limpa();
  estabelecimento_.Limpa();
  responsavelCnpj_.Limpa();
  naturezas_.LimpaPermitidas();
  natureza_ = Entrada8();
  responsavel_.Limpa();
  dataGeracao_ = QDateTime();
  tipoDeclaracao_.assign(1, 'O');
  situacaoEspecial_ = 0;
  DefineNumeroDisquetes(0);
  DefineNumeroEstabelecimentos(0);
  if (erros_) erros_->Limpa();
  LiberaColecoes();
  // Dropped rather than zeroed; ObtemResumoTotal makes a fresh one, so references obtained before
  // clearing are no longer valid.
  resumoTotal_.reset();
  // Written directly, without rebuilding the permitted natures or the layout version; setting a
  // valid year afterwards does both.
  anoCalendario_ = "2009";
  veskDk_.clear();
}

void TVesk::LiberaItens() { TVeskAnexo::LiberaItens(); }

void TVesk::LiberaColecoes() {
  LiberaItens();
  LiberaCodigosRetencao();
  colecoes_.Libera();
}

void TVesk::CopiaPara(TVeskAnexo& destinoAnexo) const {
  // A destination that is only an annex receives just the base part.
  auto* destino = dynamic_cast<TVesk*>(&destinoAnexo);
  if (!destino) {
    TVeskAnexo::CopiaPara(destinoAnexo);
    return;
  }
  destino->veskDk_ = veskDk_;
  // A valid year goes through the setter so that the copy's derived state follows; an invalid one
  // is copied as text, since the setter would clear it and throw.
  if (ValidaAnoCalendario(anoCalendario_, false) == 0)
    destino->AtribuiAnoCalendario(anoCalendario_);
  else
    destino->anoCalendario_ = anoCalendario_;
  destino->AdministradorFundos = AdministradorFundos;
  destino->DepositarioJudicial = DepositarioJudicial;
  if (resumoTotal_) resumoTotal_->CopiaPara(destino->ObtemResumoTotal());
  TVeskAnexo::CopiaPara(*destino);
  // The identity copy brings a list of its own; keep the destination's.
  if (destino->erros_) destino->contribuinte_->DefineErros(destino->erros_);
  // The allowed natures follow the identity just copied.
  destino->MontaNaturezas();
  if (natureza_) {
    // The entry is looked up again by code through the destination, so the copy does not take over
    // the source's pointer.
    TNatureza* propria = destino->EntradaNatureza(natureza_->Codigo());
    try {
      destino->AtribuiNatureza(propria);
    } catch (const EVeskError&) {
      destino->natureza_ = propria;  // a copy mirrors what the original holds
    }
  }
  // Copied after the year, because the year setter may have recalculated this flag through the
  // special situation.
  destino->Regras2007 = Regras2007;
  destino->operacao_ = operacao_;
  responsavel_.CopiaPara(destino->responsavel_);
  if (destino->erros_) destino->responsavel_.DefineErros(destino->erros_);
  destino->responsavel_.Fone.DDD.CarregaDDD(responsavel_.Fone.DDD.ObtemTexto());
  destino->responsavel_.Fone.Numero.CarregaNumero(responsavel_.Fone.Numero.ObtemTexto());
  destino->responsavel_.Fone.Ramal.CarregaRamal(responsavel_.Fone.Ramal.ObtemTexto());
  destino->responsavel_.Fax.DDD.CarregaDDD(responsavel_.Fax.DDD.ObtemTexto());
  destino->responsavel_.Fax.Numero.CarregaNumero(responsavel_.Fax.Numero.ObtemTexto());
  destino->responsavel_.Email.CarregaEmail(responsavel_.Email.ObtemTexto());
}

// Created on first use and freed by LiberaColecoes, so a reference must not be kept across that
// call.
TColecaoResumo& TVesk::ObtemResumos() { return colecoes_.Obtem<TColecaoResumo>(*this); }

TResumo& TVesk::ObtemResumoTotal() {
  if (!resumoTotal_) resumoTotal_ = std::make_unique<TResumo>(this);
  return *resumoTotal_;
}

void TVesk::AdicionaErro(std::uint16_t numero, std::string argumentos) {
  // With no list attached the fault is dropped silently, and a Carrega setter then gives no sign
  // that it refused a value.
  if (erros_) erros_->Adiciona(EVeskError(TErro::Create(numero, std::move(argumentos))));
}

bool TVesk::PessoaFisica() const { return contribuinte_->TipoNi() == TiposNi::Cpf; }
bool TVesk::PessoaJuridica() const { return contribuinte_->TipoNi() == TiposNi::Cnpj; }

// Calendar year.

std::uint16_t TVesk::ValidaAnoCalendario(std::string_view ano, bool aceitaVazio) {
  if (platform::trim(ano).empty()) return aceitaVazio ? 0 : 138;
  // Blanks count as non-digits: a padded year would be stored padded and
  // then compare wrongly against the other years.
  if (!SomenteDigitos(ano)) return 138;
  // The length test is needed because the comparison is textual: "20050" sorts between "2004" and
  // "2010".
  return ano >= "2004" && ano <= "2010" && ano.size() == 4 ? 0 : 138;
}

void TVesk::DefineAno(std::string_view ano) {
  // Compared before the new year is stored; afterwards the change could not be detected.
  if (ano != anoCalendario_) LiberaCodigosRetencao();  // the usable codes depend on the year
  anoCalendario_ = std::string(ano);
  MontaNaturezas();
}

void TVesk::AtribuiAnoCalendario(std::string_view ano) {
  if (const std::uint16_t n = ValidaAnoCalendario(ano, false)) {
    // A refused year leaves the field empty, not at its previous value.
    anoCalendario_.clear();
    throw EVeskError(TErro::Create(n, std::string(ano)));
  }
  DefineAno(ano);
  // Years past AnoOrdinario are accepted only as a special situation, so the flag is forced on.
  // This follows DefineAno because the flag's check reads the stored year.
  if (anoCalendario_ > AnoOrdinario) AtribuiSituacaoEspecial(1);
  CalculaVersaoLeiaute();
}

void TVesk::CarregaAnoCalendario(std::string_view ano) {
  if (const std::uint16_t n = ValidaAnoCalendario(ano, false)) {
    anoCalendario_.clear();
    AdicionaErro(n, std::string(ano));
    CalculaVersaoLeiaute();
    return;
  }
  // Unlike the strict setter, this leaves the special-situation flag as it was, even for 2010.
  DefineAno(ano);
  CalculaVersaoLeiaute();
}

void TVesk::DefineAnoOrigem(std::string ano) {
  anoOrigem_ = std::move(ano);
  CalculaVersaoLeiaute();
}

// Nature.

std::uint16_t TVesk::ValidaNatureza(const TNatureza* natureza, bool aceitaVazia) const {
  const bool vazia = !natureza || natureza->Descricao().empty();
  if (vazia && aceitaVazia) return 0;
  // An empty nature is an error of its own only when there is a choice to make; with fewer than
  // two permitted entries it merely has to be one of them.
  if (vazia && naturezas_.Permitidas().size() >= 2) return 400;
  if (!natureza || !naturezas_.BuscaNatureza(natureza->Codigo())) return 60;
  return 0;
}

void TVesk::AtribuiNatureza(TNatureza* natureza) {
  if (const std::uint16_t n = ValidaNatureza(natureza, true))
    throw EVeskError(TErro::Create(n, natureza ? natureza->Descricao() : std::string()));
  // The entry is fetched by code instead of keeping the caller's pointer; null selects Entrada8.
  natureza_ = natureza ? EntradaNatureza(natureza->Codigo()) : Entrada8();
}

void TVesk::CarregaNatureza(TNatureza* natureza) {
  const std::uint16_t n = ValidaNatureza(natureza, true);
  // Stored even when the check failed, so the loaded value is kept and the fault is only reported.
  natureza_ = natureza ? EntradaNatureza(natureza->Codigo()) : Entrada8();
  if (n) AdicionaErro(n, natureza_->Descricao());
}

void TVesk::MontaNaturezas() {
  naturezas_.LimpaPermitidas();
  const std::string& ano = anoCalendario_;
  std::vector<std::uint8_t> codigos;
  if (PessoaFisica()) {
    codigos = {5};
  } else if (PessoaJuridica()) {
    // The order number is the CNPJ's branch part, with 0001 as the first establishment. Branch
    // 0002 gets 1, 2 and 7 in 2004, but the full list of six in 2005.
    const std::string ordem = TNi::ObtemOrdemCnpj(contribuinte_->ObtemNiFormatado());
    if (ano < "2002") codigos = {};
    else if (ordem > "0001" && ano <= "2004") codigos = {1, 2, 7};
    else if (ano <= "2003") codigos = {0, 1, 2, 7};
    else codigos = {0, 1, 2, 3, 4, 7};
  } else {
    if (ano < "2002") codigos = {5, 6, 7};
    else if (ano <= "2003") codigos = {0, 1, 2, 5, 7};
    else codigos = {0, 1, 2, 3, 4, 5, 7};
  }
  for (std::uint8_t c : codigos) naturezas_.AdicionaPermitida(EntradaNatureza(c));
  // Happens for a CNPJ with a year before 2002, including an empty year. Otherwise the current
  // nature is not checked against the new list here; ValidaDeclarante reports one that no longer
  // fits.
  if (naturezas_.Permitidas().empty()) {
    AtribuiNatureza(Entrada8());
    naturezas_.AdicionaPermitida(Entrada8());
  }
}

// Type and special situation.

std::uint16_t TVesk::ValidaTipoDeclaracao(std::string_view tipo) { return tipo == "O" || tipo == "R" ? 0 : 61; }

void TVesk::AtribuiTipoDeclaracao(std::string_view tipo) {
  // Thrown before anything is stored, so a refused type leaves the previous one in place.
  if (const std::uint16_t n = ValidaTipoDeclaracao(tipo)) throw EVeskError(TErro::Create(n, std::string(tipo)));
  tipoDeclaracao_ = std::string(tipo);
  CalculaVersaoLeiaute();
}

void TVesk::CarregaTipoDeclaracao(std::string_view tipo) {
  if (const std::uint16_t n = ValidaTipoDeclaracao(tipo)) {
    AdicionaErro(n, std::string(tipo));
    return;
  }
  tipoDeclaracao_ = std::string(tipo);
  CalculaVersaoLeiaute();
}

std::uint16_t TVesk::ValidaSituacaoEspecial(std::uint8_t flag, std::string_view ano) {
  // Year 2010 exists only as a special situation: 2010 with flag 0 gives 56, and any other pair
  // passes.
  return ano == "2010" && flag == 0 ? 56 : 0;
}

void TVesk::AtribuiSituacaoEspecial(std::uint8_t flag) {
  if (const std::uint16_t n = ValidaSituacaoEspecial(flag, anoCalendario_)) throw EVeskError(TErro::Create(n));
  situacaoEspecial_ = flag ? 1 : 0;
  CalculaVersaoLeiaute();
  CalculaRegras2007();
}

void TVesk::CarregaSituacaoEspecial(std::uint8_t flag) {
  if (ValidaSituacaoEspecial(flag, anoCalendario_)) {
    // The lenient path reports its own numbers, 375 for a CNPJ and 376 otherwise, and keeps the
    // previous flag.
    AdicionaErro(PessoaJuridica() ? 375 : 376);
    return;
  }
  situacaoEspecial_ = flag ? 1 : 0;
  CalculaVersaoLeiaute();
  CalculaRegras2007();
}

// Counts and flags.

void TVesk::DefineNumeroDisquetes(int n) {
  // The count is held twice, as a plain integer and as a scaled amount, so both must change
  // together through this method.
  numeroDisquetes_ = n;
  Disquetes.AtribuiValor(static_cast<std::int64_t>(n) * TNumero::kEscala);
}

void TVesk::DefineNumeroEstabelecimentos(int n) {
  numeroEstabelecimentos_ = n;
  Estabelecimentos.AtribuiValor(static_cast<std::int64_t>(n) * TNumero::kEscala);
}

void TVesk::DefineAdministradorFundos(std::uint8_t flag) {
  // An empty year sorts before "1999", so the flag becomes 0 whatever was asked.
  AdministradorFundos = anoCalendario_ < "1999" ? 0 : (flag ? 1 : 0);
}

void TVesk::DefineDepositarioJudicial(std::uint8_t flag) {
  DepositarioJudicial = anoCalendario_ < "2004" ? 0 : (flag ? 1 : 0);
}

// Generation indicator.

int TVesk::ObtemIndicadorGeracao() const {
  // Natures 0, 3 and 4 are decided before the CPF test, because the funds flag splits each in two:
  // nature 3 gives 4 with funds and 5 without. A missing nature counts as 8.
  const int codigo = natureza_ ? natureza_->Codigo() : 8;
  const bool fundos = AdministradorFundos != 0;
  if (codigo == 0) return fundos ? 3 : 0;
  if (codigo == 3) return fundos ? 4 : 5;
  if (codigo == 4) return fundos ? 6 : 7;
  if (PessoaFisica()) return 9;
  if (codigo == 7) return 8;
  return codigo;
}

std::uint16_t TVesk::ValidaIndicadorGeracao(int codigo, std::string_view ano) const {
  // Code 9 and a CPF go together in both directions; a declarant that is neither CPF nor CNPJ
  // passes this test with any code.
  if ((PessoaFisica() && codigo != 9) || (PessoaJuridica() && codigo == 9)) return 401;
  if (ano >= "2004" && codigo >= 10) return 60;
  return 0;
}

void TVesk::DefineIndicadorGeracao(int codigo) {
  if (const std::uint16_t n = ValidaIndicadorGeracao(codigo, anoCalendario_)) {
    AdicionaErro(n, std::to_string(codigo));
    return;
  }
  // Cleared only after the code is accepted, so a refusal changes nothing. Codes 0, 1 and 2 rely
  // on this, as their branch sets no flags for a declarant without a CPF.
  AdministradorFundos = 0;
  DepositarioJudicial = 0;
  // A nature the year and declarant kind do not allow keeps the previous one.
  auto natureza = [this](std::uint8_t c) {
    if (TNatureza* n = naturezas_.BuscaNatureza(c)) AtribuiNatureza(n);
  };
  auto flags = [this](std::uint8_t fundos, std::uint8_t judicial) {
    DefineAdministradorFundos(fundos);
    DefineDepositarioJudicial(judicial);
  };
  switch (codigo) {
  case 3: natureza(0); flags(1, 1); break;
  case 4: natureza(3); flags(1, 1); break;
  case 5: natureza(3); flags(0, 1); break;
  case 6: natureza(4); flags(1, 1); break;
  case 7: natureza(4); flags(0, 1); break;
  case 8: {
    natureza(7);
    // Code 8 turns both flags on from ordinary 2008 onwards: 2009 gives 1 and 1, a 2008 special
    // situation gives 0 and 0.
    const bool ambos = anoCalendario_ > "2008" || (anoCalendario_ == "2008" && situacaoEspecial_ == 0);
    flags(ambos ? 1 : 0, ambos ? 1 : 0);
    break;
  }
  default:
    // A CPF declarant arrives here with 9, the one code its check lets through.
    if (PessoaFisica()) {
      natureza(5);
      DefineAdministradorFundos(0);
    } else if (codigo >= 0 && codigo <= 8) {
      natureza(static_cast<std::uint8_t>(codigo));
    }
    break;
  }
}

// Layout and rules.

void TVesk::CalculaVersaoLeiaute() { regras_.CalculaVersaoLeiaute(anoCalendario_, situacaoEspecial_ != 0); }

void TVesk::CalculaRegras2007() {
  regras_.CalculaRegras2007(anoCalendario_, situacaoEspecial_ != 0);
  // This public copy is what the totals and item snapshots read, so it has to be refreshed
  // together with regras_.
  Regras2007 = regras_.Regras2007() ? 1 : 0;
}

// Checks.

std::uint16_t TVesk::ValidaDataEvento(std::string_view texto) const {
  // Blank input masks and the zero date count as no date given, which is accepted.
  if (texto == "  /  /  " || texto == "  /  /    " || platform::isZeroDateText(texto)) return 0;
  const QDate d = LeDataEvento(texto);
  if (!d.isValid()) return 235;
  if (platform::trim(anoCalendario_).empty()) return 0;
  // With year 2009, 15/03/09 passes, while 15/03/08 gives 244; text that is no date gives 235.
  return std::to_string(d.year()) == anoCalendario_ ? 0 : 244;
}

void TVesk::ValidaDeclarante(TErros& erros) const {
  const std::string quemEh = contribuinte_->ObtemNiFormatado();
  contribuinte_->ValidaNiPendencia(erros, fonteDk_, 6, quemEh);
  contribuinte_->ValidaNomePendencia(erros, fonteDk_, 7, quemEh);
  contribuinte_->ValidaEvento(erros, fonteDk_, quemEh, 43, dataEvento_, TipoEvento, situacaoEspecial_ != 0,
                              anoCalendario_);
  auto adiciona = [&](std::uint16_t numero, std::string argumentos, std::uint8_t objeto) {
    // Zero means no fault. Every check runs whatever the others found, and the results go to the
    // list passed in, not to the attached one.
    if (numero)
      erros.Adiciona(EVeskError(TErro::CreatePendencia({.numero = numero,
                                                        .argumentos = std::move(argumentos),
                                                        .tipo = TipoDialogo::Erro,
                                                        .botoes = Botao::Ok,
                                                        .aQuemPertence = fonteDk_,
                                                        .quemEh = quemEh,
                                                        .objeto = objeto})));
  };
  adiciona(ValidaNatureza(natureza_, false), {}, 8);
  adiciona(ValidaAnoCalendario(anoCalendario_, false), anoCalendario_, 7);
  adiciona(ValidaDataEvento(dataEvento_), dataEvento_, 7);
  adiciona(ValidaTipoDeclaracao(tipoDeclaracao_), {}, 10);
  adiciona(ValidaSituacaoEspecial(situacaoEspecial_, anoCalendario_), {}, 11);
}

// Totals.

void TVesk::CarregaTotais() {
  TResumo& total = ObtemResumoTotal();
  TResumo& fonte = ObtemResumo();
  // Both are zeroed before loading so that no figure from an earlier load survives.
  total.Zera();
  fonte.Zera();
  TColecaoResumo& resumos = ObtemResumos();
  resumos.CarregaFonte(fonte);
  // Only a fund administrator or judicial depositary takes the grand total from CarregaTotal; for
  // others it is loaded the same way as the declarant's own totals.
  if (AdministradorFundos || DepositarioJudicial)
    resumos.CarregaTotal(total);
  else
    resumos.CarregaFonte(total);
}

} // namespace vesk
