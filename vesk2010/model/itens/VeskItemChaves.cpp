// Key and code checks of an item: is the key complete, is the code known and
// allowed for this declaration, source and beneficiary, is the beneficiary
// the declarant itself, and do the values respect the dates of the codes
// extinguished or created in 2002 and 2003.
#include "vesk2010/model/itens/VeskItem.h"

#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

namespace {

// Codes for which the declarant may be its own beneficiary: each check in this file that compares
// the two lets 1708 and 3426 through before it looks at anything else about the match.
bool CodigoDoProprioDeclarante(const std::string& codigo) { return codigo == "1708" || codigo == "3426"; }

// A declaration without a nature answers 8. The callers let just 0 and 7 go on, so a missing
// nature ends in message 1 like any other value that is not admitted.
int CodigoNatureza(const TVesk& vesk) {
  const TNatureza* natureza = vesk.ObtemNatureza();
  return natureza ? natureza->Codigo() : 8;
}

} // namespace

// Answers the first failing message number, or 0 when the key passes. ValidaBeneficiarioDeclarante
// answers 0 when the code cannot be loaded, so an unknown code still gets its own message, 135,
// from ValidaCodigo at the end.
std::uint16_t TVeskItem::ValidaChave() {
  if (fonte_->ObtemFonteDk().empty() || vesk_->ObtemVeskDk().empty()) return 9;
  if (const std::uint16_t n = beneficiario_.ValidaNi()) return n;
  if (const std::uint16_t n = ValidaBeneficiarioDeclarante()) return n;
  return ValidaCodigo();
}

std::uint16_t TVeskItem::ValidaCodigo() {
  const std::string& ano = Ano();
  const TContribuinte& declarante = vesk_->ObtemContribuinte();
  // This check changes the item: for a CPF declarant in 2006 the annex is set before CarregaCodigo
  // runs, so the two lines must keep their order.
  if (declarante.TipoNi() == TiposNi::Cpf && ano == "2006") codigoRetencao_.DefineAnexo("0");
  if (!CarregaCodigo()) return 135;
  const TCodigoRetencao& linha = codigoRetencao_;
  if (linha.Ano != ano) return 136;
  const std::string& codigo = linha.Codigo();

  // Judicial items are decided wholly in this branch; the annex, nature and own-beneficiary checks
  // below do not apply to them.
  if (ItemJudicial == 1) {
    // Years are compared as text, which orders four-digit years correctly: 2004 gives 233, 2005
    // gives 232.
    if (linha.Anexo() != "2" && linha.CodigoEspecial == 0) return ano < "2005" ? 233 : 232;
    // The value 255 skips the match of justice type and code. Type 1 requires code 5936 and type 0
    // requires 5928; other types pass.
    if (FonteEhAnexo() && fonte_->TipoJustica != 255 && vesk_->ObtemAnoApos2005()) {
      if (fonte_->TipoJustica == 1 && codigo != "5936") return 344;
      if (fonte_->TipoJustica == 0 && codigo != "5928") return 343;
    }
    return 0;
  }

  // In 2005 a row of annex 2 on an item of another annex ends here: special code 1 gives 289, 2
  // gives 285, and other values are accepted without the checks below.
  if (linha.Anexo() == "2" && AnexoCodigo != "2" && ano == "2005") {
    if (linha.CodigoEspecial == 1) return 289;
    if (linha.CodigoEspecial == 2) return 285;
    return 0;
  }
  if (AnexoCodigo == "0" && linha.Anexo() != AnexoCodigo) return linha.Anexo() == "2" ? 353 : 47;
  if (fonte_->ObtemContribuinte().TipoNi() != TiposNi::Processo && fonte_->TipoJustica == 255 &&
      AnexoCodigo == "1" && linha.Anexo() != "1")
    return 46;
  const std::string indicador = std::to_string(vesk_->ObtemIndicadorGeracao());
  // The indicator is searched as text inside the list of admitted natures, so a match at any
  // position admits the code.
  if (linha.NaturezasDeclarante.find(indicador) == std::string::npos) {
    if (codigo == "5928" || codigo == "5936") return vesk_->DepositarioJudicial ? 289 : 129;
    return 129;
  }
  // The declarant as its own beneficiary, on full numbers.
  const std::string numero = beneficiario_.ObtemNi();
  if (!numero.empty() && declarante.ObtemNi() == numero && !CodigoDoProprioDeclarante(codigo) && !FonteEhAnexo() &&
      declarante.TipoNi() == beneficiario_.TipoNi() && linha.Anexo() == "0") {
    // Natures 0 and 7 may go on, but code 5936 is refused even for them, a test
    // ValidaBeneficiarioDeclarante does not make. What remains passes when ObtemScp holds and
    // gives 345 otherwise.
    const int natureza = CodigoNatureza(*vesk_);
    if (natureza != 0 && natureza != 7) return 1;
    if (codigo == "5936") return 1;
    return vesk_->ObtemScp() ? 0 : 345;
  }
  return 0;
}

bool TVeskItem::ContaComoDeclarante() const {
  const std::string declarante = vesk_->ObtemContribuinte().ObtemNi();
  const std::string numero = beneficiario_.ObtemNi();
  // An item without a number is no one, let alone the declarant.
  if (numero.empty()) return false;
  // The length of 12 keeps an 11-digit CPF declarant out of the root comparison. Establishments
  // with the same CNPJ root count as the declarant although their full numbers differ.
  if (declarante.size() >= 12 && numero.size() >= 8 && TNi::RaizCnpj(declarante) == TNi::RaizCnpj(numero)) return true;
  return declarante == numero;
}

// Unlike the own-beneficiary test in ValidaCodigo, this one matches by CNPJ root through
// ContaComoDeclarante. The kind of person is checked first, so 125 and 124 apply to any
// beneficiary, not just to the declarant.
std::uint16_t TVeskItem::ValidaBeneficiarioDeclarante() {
  if (!CarregaCodigo()) return 0;
  const std::string& pfPj = codigoRetencao_.PfPjAmbos();
  const std::uint8_t tipo = beneficiario_.TipoNi();
  if (pfPj == "F" && tipo == TiposNi::Cnpj) return 125;
  if (pfPj == "J" && tipo == TiposNi::Cpf) return 124;
  if (!ContaComoDeclarante()) return 0;
  if (CodigoDoProprioDeclarante(codigoRetencao_.Codigo()) || FonteEhAnexo()) return 0;
  if (vesk_->ObtemContribuinte().TipoNi() != tipo || codigoRetencao_.Anexo() != "0") return 0;
  const int natureza = CodigoNatureza(*vesk_);
  if (natureza != 0 && natureza != 7) return 1;
  return vesk_->ObtemScp() ? 0 : 345;
}

// Stricter variant of ValidaBeneficiarioDeclarante: neither annex nor nature can excuse the match,
// and without ObtemScp the answer is 1 rather than 345.
std::uint16_t TVeskItem::ValidaBeneficiarioRaizDeclarante() {
  if (!CarregaCodigo()) return 0;
  const std::string& pfPj = codigoRetencao_.PfPjAmbos();
  const std::uint8_t tipo = beneficiario_.TipoNi();
  if (pfPj == "F" && tipo == TiposNi::Cnpj) return 125;
  if (pfPj == "J" && tipo == TiposNi::Cpf) return 124;
  if (!ContaComoDeclarante()) return 0;
  if (CodigoDoProprioDeclarante(codigoRetencao_.Codigo()) || FonteEhAnexo()) return 0;
  return vesk_->ObtemContribuinte().TipoNi() == tipo && !vesk_->ObtemScp() ? 1 : 0;
}

// Stops at the first month with a finding. Code 6799 in 2002 may carry income in January, while
// the same amount in February gives 199. Code 8863 in 2003 gives 201 for January or February and
// passes from March on.
std::uint16_t TVeskItem::ValidaVigenciaCodigo() const {
  const std::string& ano = Ano();
  const std::string& codigo = codigoRetencao_.Codigo();
  const bool grupo2002 =
      (codigo == "8045" && PessoaFisica()) || codigo == "6799" || codigo == "3249" || codigo == "3251";
  const bool primeiro2003 = codigo == "6904" || codigo == "6891";
  const bool segundo2003 = codigo == "6875" || codigo == "6883" || codigo == "9060" || codigo == "8863";
  const TRendimentosTributaveis& r = rendimentos_;
  const TSubJudice& s = subJudice_;
  const TCompensacao& c = compensacao_;
  for (int m = 1; m <= 13; ++m) {
    const std::int64_t ordinaria = r.Rendimento(m).Valor() + r.Deducoes(m).Valor() + r.ImpostoRetido(m).Valor();
    if (grupo2002 && (ano > "2002" || (ano == "2002" && m >= 2))) {
      const std::int64_t suspensa = s.Rendimento(m).Valor() + s.Deducoes(m).Valor() + s.ImpostoRetido(m).Valor() +
                                    s.DepositoJudicial(m).Valor();
      const std::int64_t compensada = c.CompensadoAnoAtual(m).Valor() + c.CompensadoAnosAnteriores(m).Valor();
      if (ordinaria > 0 || suspensa > 0 || compensada > 0) return codigo == "8045" ? 198 : 199;
    }
    if (ano == "2003" && ordinaria > 0) {
      if (primeiro2003 && m == 1) return 200;
      if (segundo2003 && m <= 2) return 201;
    }
  }
  return 0;
}

// At most one code message is added, because the declarant check runs just when ValidaCodigo
// answered 0. The number and name checks before it and the year rules after it run whatever the
// code gives.
void TVeskItem::Valida(TErros& erros) {
  const TObjetosItem objetos = Objetos();
  const std::string& fonteDk = fonte_->ObtemFonteDk();
  beneficiario_.ValidaNiPendencia(erros, fonteDk, objetos.Ni, veskItemDk_);
  beneficiario_.ValidaNomePendencia(erros, fonteDk, objetos.Nome, veskItemDk_);
  std::uint16_t n = ValidaCodigo();
  if (n == 0) n = ValidaBeneficiarioDeclarante();
  if (n != 0)
    AdicionaPendencia(erros, n, codigoRetencao_.Codigo() + ';' + beneficiario_.ObtemNiFormatado(), TipoDialogo::Erro,
                      objetos.Codigo);
  ValidaRegras(erros);
}

} // namespace vesk
