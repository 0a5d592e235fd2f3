// The year-dependent rules of an item, for both rule sets.
#include "vesk2010/model/itens/VeskItemRegras.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItemGridValida.h"

namespace vesk {

namespace {

// Brings the thresholds in reais to the scale of Valor(), so that both sides of a comparison use
// the same units.
constexpr std::int64_t kReal = TMonetario::kEscala;

// Middle words of the arguments of a suspended or compensated amount.
const std::string& Suspensa() {
  // The leading space matters, because the forms append these words directly to the code.
  static const std::string t = " Exigibilidade Suspensa";
  return t;
}
const std::string& Compensada() {
  static const std::string t = platform::utf8ToCp1252(" Compensação");
  return t;
}

} // namespace

// Adds every finding to the list instead of stopping at the first. With regras2007 the codes of
// 2002 are refused in any month without a look at the year, the 2003 start dates and the limit for
// years before 2002 are left out, and the four kinds of deduction count as permissions.
void TVeskItem::ValidaRegrasConjunto(TErros& erros, bool regras2007) const {
  const TObjetosItem objetos = Objetos();
  const std::string& ano = Ano();
  const TCodigoRetencao& linha = codigoRetencao_;
  const std::string& codigo = linha.Codigo();
  const bool pessoaFisica = PessoaFisica();
  const TRendimentosTributaveis& r = rendimentos_;
  const TSubJudice& s = subJudice_;
  const TCompensacao& comp = compensacao_;

  // The formatted number is read once, and only when a message needs it.
  std::string ni;
  // A separate flag, not a test for empty text, so that a number that formats to nothing is also
  // read just once.
  bool temNi = false;
  auto Ni = [&]() -> const std::string& {
    if (!temNi) {
      ni = beneficiario_.ObtemNiFormatado();
      temNi = true;
    }
    return ni;
  };
  // Forms of the arguments: A (code twice), B (code once), D, E, F.
  auto FormaA = [&](const std::string& meio, const std::string& mes) {
    // Code 6799 with a suspended amount gives "6799;6799 Exigibilidade Suspensa", then the
    // beneficiary's number and the month. The semicolon separates the first argument from the
    // second.
    return codigo + ';' + codigo + meio + ' ' + Ni() + ' ' + mes;
  };
  auto FormaB = [&](const std::string& meio, const std::string& mes) {
    return codigo + meio + ' ' + Ni() + ' ' + mes;
  };
  auto FormaD = [&]() { return codigo + ' ' + Ni(); };
  const std::string nada;

  const bool grupo2002 =
      (codigo == "8045" && pessoaFisica) || codigo == "6799" || codigo == "3249" || codigo == "3251";
  const std::uint16_t erro2002 = codigo == "8045" ? 198 : 199;
  // 0 means no restriction, 1 refuses January and 2 refuses January and February. It stays 0 under
  // the 2007 rules and outside 2003.
  int grupo2003 = 0;
  if (!regras2007 && ano == "2003") {
    if (codigo == "6904" || codigo == "6891")
      grupo2003 = 1;
    else if (codigo == "6875" || codigo == "6883" || codigo == "9060" || codigo == "8863")
      grupo2003 = 2;
  }
  const bool quatroDeducoes = linha.DeducaoPrevidenciaOficial() || linha.DeducaoPrevidenciaPrivada() ||
                              linha.DeducaoDependentes() || linha.DeducaoPensao();
  // Under the 2007 rules one specific kind of deduction is enough to admit deductions; the older
  // rules ask just the general permission.
  const bool semDeducao = regras2007 ? !(linha.PermiteDeducao() || quatroDeducoes) : !linha.PermiteDeducao();
  // Under the 2007 rules the general permission does not count here. A code with that permission
  // alone may have ordinary deductions, but its suspended deductions give 108.
  const bool semDeducaoSubJudice = regras2007 ? !quatroDeducoes : !linha.PermiteDeducao();

  // What the months show, so that the checks after them need not read the
  // series again.
  bool algumaOrdinaria = false, algumaSuspensa = false, algumaCompensada = false;
  // One object serves all months; each ValidaMes call sets it up again from the item.
  TVeskItemGridValida grade;
  for (int m = 1; m <= 13; ++m) {
    const std::string& mes = AbreviaturasMeses[static_cast<std::size_t>(m - 1)];
    const std::int64_t rendimento = r.Rendimento(m).Valor(), deducoes = r.Deducoes(m).Valor(),
                       imposto = r.ImpostoRetido(m).Valor();
    const std::int64_t ordinaria = rendimento + deducoes + imposto;
    const std::int64_t deducoesSubJudice = s.Deducoes(m).Valor();
    const std::int64_t suspensa =
        s.Rendimento(m).Valor() + deducoesSubJudice + s.ImpostoRetido(m).Valor() + s.DepositoJudicial(m).Valor();
    const std::int64_t compensada = comp.CompensadoAnoAtual(m).Valor() + comp.CompensadoAnosAnteriores(m).Valor();
    // These three flags gather over the thirteen months and are complete just after the loop,
    // where the checks on the whole item use them.
    algumaOrdinaria = algumaOrdinaria || ordinaria > 0;
    algumaSuspensa = algumaSuspensa || suspensa > 0;
    algumaCompensada = algumaCompensada || compensada > 0;

    // 1. Codes extinguished or restricted in 2002.
    if (grupo2002 && (regras2007 || ano > "2002" || (ano == "2002" && m >= 2))) {
      // The three kinds of amount are reported separately, so one month can add up to three errors
      // with the same number, each tied to the object where its amount is entered.
      if (ordinaria > 0) AdicionaPendencia(erros, erro2002, FormaA(nada, mes), TipoDialogo::Erro, objetos.Valores);
      if (suspensa > 0)
        AdicionaPendencia(erros, erro2002, FormaA(Suspensa(), mes), TipoDialogo::Erro, objetos.SubJudice);
      if (compensada > 0)
        AdicionaPendencia(erros, erro2002, FormaA(Compensada(), mes), TipoDialogo::Erro, objetos.Compensacao);
    }
    // 2. Codes created in 2003.
    if (((grupo2003 == 1 && m == 1) || (grupo2003 == 2 && m <= 2)) && ordinaria > 0)
      AdicionaPendencia(erros, grupo2003 == 1 ? 200 : 201, FormaA(nada, mes), TipoDialogo::Erro, objetos.Valores);

    // 3. Plausibility of the month in the grids.
    grade.ValidaMesRendimentos(*this, m);
    // The queue must be emptied before ValidaMesSubJudice, which clears it. ValidaMesCompensacao
    // is not called, because the income check already runs both tests it would make, compensations
    // included.
    while (grade.TemMensagem())
      AdicionaPendencia(erros, grade.RetiraMensagem(), FormaB(nada, mes), TipoDialogo::Aviso, objetos.Valores);
    grade.ValidaMesSubJudice(*this, m);
    while (grade.TemMensagem())
      AdicionaPendencia(erros, grade.RetiraMensagem(), FormaB(nada, mes), TipoDialogo::Aviso, objetos.SubJudice);

    // 4 and 5. Thresholds and deductions.
    if (pessoaFisica) {
      // The limit itself is still accepted: a warning needs more than 100,000.00 in the month.
      if (rendimento > 100000 * kReal)
        AdicionaPendencia(erros, 102, FormaB(nada, mes), TipoDialogo::Aviso, objetos.Valores);
      // A deduction the code does not admit gives the error alone; the warning for a high
      // deduction is kept for codes that admit it.
      if (deducoes > 0 && semDeducao)
        AdicionaPendencia(erros, 108, FormaB(nada, mes), TipoDialogo::Erro, objetos.Valores);
      else if (deducoes > 20000 * kReal)
        AdicionaPendencia(erros, 103, FormaB(nada, mes), TipoDialogo::Aviso, objetos.Valores);
      if (ObtemTotalMes(m).Valor() > 20000 * kReal && ano > "2002")
        AdicionaPendencia(erros, 104, FormaB(nada, mes), TipoDialogo::Aviso, objetos.Valores);
      if (deducoesSubJudice > 0 && semDeducaoSubJudice)
        AdicionaPendencia(erros, 108, FormaB(Suspensa(), mes), TipoDialogo::Erro, objetos.Valores);
    } else {
      // Other beneficiaries have limits of their own, ten times higher for income, and any
      // deduction is an error whatever the code permits.
      if (rendimento > 1000000 * kReal)
        AdicionaPendencia(erros, 105, FormaB(nada, mes), TipoDialogo::Aviso, objetos.Valores);
      if (deducoes > 0) AdicionaPendencia(erros, 108, FormaB(nada, mes), TipoDialogo::Erro, objetos.Valores);
      if (imposto > 100000 * kReal)
        AdicionaPendencia(erros, 106, FormaB(nada, mes), TipoDialogo::Aviso, objetos.Valores);
      if (deducoesSubJudice > 0)
        AdicionaPendencia(erros, 108, FormaB(Suspensa(), mes), TipoDialogo::Erro, objetos.Valores);
    }
  }

  // 6. Suspended values and compensations the year, code or beneficiary do
  // not admit.
  // The months read income, deductions, tax and deposits of every month and
  // both compensations; only the other suspended series are left to read.
  const bool suspensos = algumaSuspensa || !s.SemValores();
  const bool compensados = algumaCompensada;
  // The year is tested first, so before 2002 the message names the year and neither the code nor
  // the kind of beneficiary is looked at. The arguments are then the year and the number, without
  // the code.
  if (!regras2007 && ano < "2002") {
    const std::string argumentos = ano + ';' + Ni();
    if (suspensos) AdicionaPendencia(erros, 116, argumentos, TipoDialogo::Erro, objetos.Valores);
    if (compensados) AdicionaPendencia(erros, 118, argumentos, TipoDialogo::Erro, objetos.Valores);
  } else if (pessoaFisica) {
    // The same permission of the code governs both suspended amounts and compensations, though
    // each has its own message.
    if (suspensos && !linha.PermiteSubJudice)
      AdicionaPendencia(erros, 110, FormaD(), TipoDialogo::Erro, objetos.Valores);
    if (compensados && !linha.PermiteSubJudice)
      AdicionaPendencia(erros, 112, FormaD(), TipoDialogo::Erro, objetos.Valores);
  } else {
    // For these beneficiaries no permission is consulted: any suspended amount or compensation is
    // an error.
    if (suspensos) AdicionaPendencia(erros, 113, FormaD(), TipoDialogo::Erro, objetos.Valores);
    if (compensados) AdicionaPendencia(erros, 115, FormaD(), TipoDialogo::Erro, objetos.Valores);
  }

  // 7. The thirteenth month.
  if (!AdmiteDecimoTerceiro() || !pessoaFisica) {
    // Month 13 has index 12 in the table of names. It is admitted just for a natural person under
    // a code with a thirteenth salary; otherwise ordinary, suspended and compensated amounts can
    // each add a 109.
    const std::string& mes = AbreviaturasMeses[12];
    if (r.Rendimento(13).Valor() + r.Deducoes(13).Valor() + r.ImpostoRetido(13).Valor() > 0)
      AdicionaPendencia(erros, 109, FormaB(nada, mes), TipoDialogo::Erro, objetos.Valores);
    if (s.Rendimento(13).Valor() + s.Deducoes(13).Valor() + s.ImpostoRetido(13).Valor() +
            s.DepositoJudicial(13).Valor() >
        0)
      AdicionaPendencia(erros, 109, FormaB(Suspensa(), mes), TipoDialogo::Erro, objetos.Valores);
    if (comp.CompensadoAnoAtual(13).Valor() + comp.CompensadoAnosAnteriores(13).Valor() > 0)
      AdicionaPendencia(erros, 109, FormaB(Compensada(), mes), TipoDialogo::Erro, objetos.Valores);
  }

  // 8. An item without any value.
  if (!algumaOrdinaria && !suspensos && !compensados && r.SemValores()) {
    // An item without values is merely a warning for type R before 1999: the year 1998 warns,
    // while 1999, or any other type, gives an error.
    const bool aviso = vesk_->ObtemTipoDeclaracao() == "R" && ano < "1999";
    AdicionaPendencia(erros, 107, FormaD(), aviso ? TipoDialogo::Aviso : TipoDialogo::Erro, objetos.Valores);
  }

  // 9. Small annual tax under code 5706.
  if (ano >= "2004" && codigo == "5706" && r.TotalImposto.Valor() <= 10 * kReal)
    AdicionaPendencia(erros, 256, Ni(), TipoDialogo::Aviso, objetos.Valores);
}

} // namespace vesk
