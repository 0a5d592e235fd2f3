// Checks of the amounts of an item read from a declaration text: the months
// of one kind of fault are gathered into one message, "(Jan, Fev, Mar)".
#include "vesk2010/model/itens/VeskItem.h"

#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

namespace {

// Months 1 to 13 as bits 1 to 13.
using Meses = std::uint16_t;
// Bit 0 stays unused, so month m is simply bit m: Mes(3) is 8. The highest month, 13, still fits
// the 16 bits; a month above 15 would vanish in the cast.
constexpr Meses Mes(int m) { return static_cast<Meses>(1u << m); }

// "(Jan, Fev)".
std::string ListaMeses(Meses meses) {
  // An empty mask would give "()", so callers test the mask before asking for its text.
  std::string lista = "(";
  bool primeiro = true;
  for (int m = 1; m <= 13; ++m) {
    if (!(meses & Mes(m))) continue;
    if (!primeiro) lista += ", ";
    // Months count from 1 and the table from 0. Mask 6, bits 1 and 2, takes entries 0 and 1.
    lista += AbreviaturasMeses[static_cast<std::size_t>(m - 1)];
    primeiro = false;
  }
  return lista + ')';
}

void Adiciona(TErros& erros, std::uint16_t numero, std::string argumentos, std::uint8_t tipo = TipoDialogo::Erro) {
  erros.Adiciona(EVeskItemError(TErro::CreateDialogo(numero, std::move(argumentos), tipo, Botao::Ok, 0)));
}

// Code 8045 belongs to the group only when pessoaFisica holds; the other three belong to it
// regardless.
bool Grupo2002(const std::string& codigo, bool pessoaFisica) {
  return (codigo == "8045" && pessoaFisica) || codigo == "6799" || codigo == "3249" || codigo == "3251";
}

// The 2002 group applies from February 2002 on.
bool Vigencia2002(const std::string& ano, int m) { return ano > "2002" || (ano == "2002" && m >= 2); }

// What the series checks need of the item and its declaration.
struct Contexto {
  // The strings and the code's row are held by reference, so a Contexto must not outlive the item
  // it was built from. Both callers build it on the stack for a single call.
  const std::string& ano;
  const std::string& codigo;
  const TCodigoRetencao& linha;
  bool pessoaFisica;
  bool regras2007;
  bool importacao;
  bool admiteDecimoTerceiro;
};

// Deductions the code or beneficiary does not admit, the validity dates and
// the thirteenth month, over the ordinary or the suspended series (which has
// no 2003 group and no other beneficiaries: they stop earlier).
void VerificaSerie(const Contexto& c, const TRendimentosTributaveis& serie, bool suspensa, TErros& erros) {
  const TCodigoRetencao& linha = c.linha;
  // One mask for each kind of fault, filled across the whole year, so that a fault repeated in
  // several months still gives one message.
  Meses oficial = 0, privada = 0, pensao = 0, dependentes = 0, geral = 0, l3223 = 0, l5928 = 0, l6891 = 0,
        vigencia = 0;
  const bool grupo2002 = Grupo2002(c.codigo, c.pessoaFisica);
  const bool primeiro2003 = !suspensa && c.ano == "2003" && (c.codigo == "6904" || c.codigo == "6891");
  const bool segundo2003 = !suspensa && c.ano == "2003" &&
                           (c.codigo == "6875" || c.codigo == "6883" || c.codigo == "9060" || c.codigo == "8863");
  for (int m = 1; m <= 13; ++m) {
    const std::int64_t deducoes = serie.Deducoes(m).Valor();
    if (c.pessoaFisica && c.regras2007) {
      // An inadmissible PrevidenciaPrivada settles the month: the other three deductions are not
      // looked at. With it and PrevidenciaOficial both inadmissible in March, only privada gets
      // bit 3.
      if (serie.PrevidenciaPrivada(m).Valor() > 0 && !linha.DeducaoPrevidenciaPrivada()) {
        privada |= Mes(m);
      } else {
        // These three tests are independent, so one month may enter several masks.
        if (serie.PrevidenciaOficial(m).Valor() > 0 && !linha.DeducaoPrevidenciaOficial()) oficial |= Mes(m);
        if (serie.PensaoAlimenticia(m).Valor() > 0 && !linha.DeducaoPensao()) pensao |= Mes(m);
        if (serie.Dependentes(m).Valor() > 0 && !linha.DeducaoDependentes()) dependentes |= Mes(m);
      }
    } else if (c.pessoaFisica) {
      // Without the 2007 rules the row gives a single answer for all deductions together. Three
      // codes keep masks of their own because their message may be a mere notice, as tipoCodigos
      // decides.
      if (deducoes > 0 && !linha.PermiteDeducao()) {
        if (c.codigo == "3223")
          l3223 |= Mes(m);
        else if (c.codigo == "5928")
          l5928 |= Mes(m);
        else if (c.codigo == "6891")
          l6891 |= Mes(m);
        else
          geral |= Mes(m);
      }
    } else {
      // Outside pessoaFisica the row is not consulted: any positive deduction is a fault. The
      // rules in force decide only whether it is the sum of the four kinds or Deducoes(m).
      const std::int64_t quatro = serie.PrevidenciaOficial(m).Valor() + serie.PrevidenciaPrivada(m).Valor() +
                                  serie.Dependentes(m).Valor() + serie.PensaoAlimenticia(m).Valor();
      if (c.regras2007 ? quatro > 0 : deducoes > 0) geral |= Mes(m);
    }
    // The 2003 groups are out for the first month or the first two: in 2003, code 6904 is caught
    // in January alone, code 9060 in January and February.
    const bool fora = (grupo2002 && Vigencia2002(c.ano, m)) || (primeiro2003 && m == 1) || (segundo2003 && m <= 2);
    // A month outside the validity dates counts only when it carries some amount; an empty one is
    // no fault.
    if (fora && serie.Rendimento(m).Valor() + deducoes + serie.ImpostoRetido(m).Valor() > 0) vigencia |= Mes(m);
  }

  if (vigencia) {
    // The groups share no code, so one number fits the whole mask. 201 remains for segundo2003,
    // the only group not tested below.
    std::uint16_t numero = 201;
    if (c.codigo == "8045")
      numero = 198;
    else if (grupo2002)
      numero = 199;
    else if (primeiro2003)
      numero = 200;
    Adiciona(erros, numero, c.codigo + ';' + ListaMeses(vigencia));
  }

  // Income, tax and deductions of month 13 are added up so that any of them, even alone, raises
  // the one message 109.
  std::int64_t decimoTerceiro = serie.Rendimento(13).Valor() + serie.ImpostoRetido(13).Valor();
  if (c.regras2007)
    decimoTerceiro += serie.PrevidenciaOficial(13).Valor() + serie.PensaoAlimenticia(13).Valor() +
                      serie.Dependentes(13).Valor() + serie.PrevidenciaPrivada(13).Valor();
  else
    decimoTerceiro += serie.Deducoes(13).Valor();
  if (decimoTerceiro > 0 && (!c.admiteDecimoTerceiro || !c.pessoaFisica)) Adiciona(erros, 109, c.codigo);

  const std::uint8_t tipoCodigos = c.importacao ? TipoDialogo::Aviso : TipoDialogo::Erro;
  // The order of the rows is the order of the messages. The last four share number 108, yet at
  // most one of them is ever filled, since the code and pessoaFisica do not change within a call.
  const struct {
    Meses meses;
    std::uint16_t numero;
    std::uint8_t tipo;
  } listas[] = {{oficial, 360, TipoDialogo::Erro}, {pensao, 362, TipoDialogo::Erro},
                {dependentes, 363, TipoDialogo::Erro}, {privada, 361, TipoDialogo::Erro},
                {geral, 108, TipoDialogo::Erro},   {l3223, 108, tipoCodigos},
                {l5928, 108, tipoCodigos},         {l6891, 108, tipoCodigos}};
  for (const auto& l : listas)
    if (l.meses) Adiciona(erros, l.numero, c.codigo + ';' + ListaMeses(l.meses), l.tipo);
}

} // namespace

void TVeskItem::ValidaValores(TErros& erros) const {
  const Contexto c{Ano(),         codigoRetencao_.Codigo(),      codigoRetencao_,        PessoaFisica(),
                   vesk_->Regras2007 != 0, vesk_->ObtemOperacao() == 1, AdmiteDecimoTerceiro()};
  VerificaSerie(c, rendimentos_, false, erros);
}

// The checks run from year to code to beneficiary, and each failure returns: a series refused as a
// whole gets one message and no month-by-month faults.
void TVeskItem::ValidaValoresSubJudice(TErros& erros) const {
  const std::string& ano = Ano();
  const std::string& codigo = codigoRetencao_.Codigo();
  const bool valores = !subJudice_.SemValores();
  // Years are compared as text, which orders them rightly while they have four digits.
  if (ano < "2002") {
    if (valores) Adiciona(erros, 116, ano);
    return;
  }
  if (!codigoRetencao_.PermiteSubJudice) {
    if (valores) Adiciona(erros, 110, codigo);
    return;
  }
  if (!valores) return;
  if (!PessoaFisica()) {
    Adiciona(erros, 113, beneficiario_.ObtemNiFormatado());
    return;
  }
  // pessoaFisica is a plain true here, because the other case has already returned.
  const Contexto c{ano, codigo, codigoRetencao_, true, vesk_->Regras2007 != 0, vesk_->ObtemOperacao() == 1,
                   AdmiteDecimoTerceiro()};
  VerificaSerie(c, subJudice_, true, erros);
}

namespace {

// The judicial deposits and the compensations are checked alike: only their
// numbers and the amount of a month differ.
template <typename Valor>
void VerificaMensal(TErros& erros, const std::string& ano, const std::string& codigo, bool permiteSubJudice,
                    bool pessoaFisica, bool admiteDecimoTerceiro, const std::string& ni, bool presenteAntes2002,
                    std::uint16_t erroAno, std::uint16_t erroCodigo, std::uint16_t erroPessoaJuridica, Valor valor) {
  // Whether any month has a positive amount; the loop stops at the first one found.
  bool algum = false;
  for (int m = 1; m <= 13 && !algum; ++m) algum = valor(m) > 0;
  if (ano < "2002") {
    // Before 2002 the caller's own test of presence decides, not algum.
    if (presenteAntes2002) Adiciona(erros, erroAno, ano);
    return;
  }
  if (!permiteSubJudice) {
    if (algum) Adiciona(erros, erroCodigo, codigo);
    return;
  }
  if (!algum) return;
  if (!pessoaFisica) {
    Adiciona(erros, erroPessoaJuridica, ni);
    return;
  }
  Meses vigencia = 0;
  if (Grupo2002(codigo, pessoaFisica))
    for (int m = 1; m <= 13; ++m)
      if (Vigencia2002(ano, m) && valor(m) > 0) vigencia |= Mes(m);
  // Only pessoaFisica gets this far, so code 8045 is always in the group here and takes its own
  // number, 198.
  if (vigencia) Adiciona(erros, codigo == "8045" ? 198 : 199, codigo + ';' + ListaMeses(vigencia));
  if (valor(13) > 0 && !admiteDecimoTerceiro) Adiciona(erros, 109, codigo);
}

} // namespace

void TVeskItem::ValidaDepositoJudicial(TErros& erros) const {
  const TSubJudice& s = subJudice_;
  // This test is for nonzero, so a negative amount counts as present too, unlike the monthly
  // tests, which want more than zero.
  const bool antes2002 = s.DepositoJudicial(13).Valor() != 0 || s.TotalDepositos.Valor() != 0;
  const bool pessoaFisica = PessoaFisica();
  // The formatted number is fetched only when message 114 could need it. The lambda borrows s,
  // which outlives the call.
  VerificaMensal(erros, Ano(), codigoRetencao_.Codigo(), codigoRetencao_.PermiteSubJudice != 0, pessoaFisica,
                 AdmiteDecimoTerceiro(), pessoaFisica ? std::string() : beneficiario_.ObtemNiFormatado(), antes2002,
                 117, 111, 114, [&s](int m) { return s.DepositoJudicial(m).Valor(); });
}

void TVeskItem::ValidaCompensacao(TErros& erros) const {
  const TCompensacao& c = compensacao_;
  const bool pessoaFisica = PessoaFisica();
  // A month's amount is the sum of both compensations: 0 of the current year and 50 of earlier
  // ones make 50, enough to list the month.
  VerificaMensal(erros, Ano(), codigoRetencao_.Codigo(), codigoRetencao_.PermiteSubJudice != 0, pessoaFisica,
                 AdmiteDecimoTerceiro(), pessoaFisica ? std::string() : beneficiario_.ObtemNiFormatado(),
                 !c.SemValores(), 118, 112, 115,
                 [&c](int m) { return c.CompensadoAnoAtual(m).Valor() + c.CompensadoAnosAnteriores(m).Valor(); });
}

} // namespace vesk
