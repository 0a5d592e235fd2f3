#pragma once
// What the record writers of one generation share: the line counter, the
// declaration totals that the beneficiary writers fill, the accumulators of
// the current withholding-code group, the fund/club roots for the header
// record and the header's control values. One object per run, owned by the
// file driver, so two runs never mix their state.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// The nine annual amounts of the whole declaration, in ten-thousandths
// (TMonetario's scale), each addition rounded to cents.
struct TTotaisDeclaracao {
  std::int64_t CompensacaoAnoAtual = 0;
  std::int64_t CompensacaoAnosAnteriores = 0;
  std::int64_t Rendimentos = 0;
  std::int64_t Deducoes = 0;
  std::int64_t Imposto = 0;
  std::int64_t RendimentosSuspensos = 0;
  std::int64_t DeducoesSuspensas = 0;
  std::int64_t ImpostoSuspenso = 0;
  std::int64_t DepositoJudicial = 0;

  void Zera() { *this = TTotaisDeclaracao{}; }
};

// Five series of thirteen sums (months 1 to 12 and the thirteenth salary) in
// cents, zeroed at the start of every withholding-code group. The beneficiary
// writers add the first, second and third amount columns of every line to
// series 0, 1 and 2; the totals writers write those three. Series 3 and 4
// travel along unused.
struct TAcumuladoresCodigo {
  static constexpr int Series = 5;
  std::array<std::array<std::int64_t, 13>, Series> Valores{};

  std::int64_t& operator()(int serie, int mes) {
    return Valores.at(static_cast<std::size_t>(serie)).at(static_cast<std::size_t>(mes - 1));
  }
  std::int64_t operator()(int serie, int mes) const {
    return Valores.at(static_cast<std::size_t>(serie)).at(static_cast<std::size_t>(mes - 1));
  }
  void Zera() { Valores = {}; }
};

class TEstadoGeracao {
public:
  // Everything back to the start of a generation.
  void Inicia();

  // Before each fund or club line: its CNPJ root joins the roots while they
  // are shorter than 120 characters (so at most fifteen roots).
  void AdicionaRaizFundo(std::string_view ni);
  const std::string& RaizesFundos() const { return raizesFundos_; }
  // The header record takes the roots and clears them.
  std::string TomaRaizesFundos();

  std::int32_t ContadorLinhas = 0;
  TTotaisDeclaracao Totais;
  TAcumuladoresCodigo Acumuladores;
  // Set just before the header record is built: the control total (a sum in
  // cents) and the number of beneficiaries.
  std::int64_t TotalControle = 0;
  std::int64_t QuantidadeBeneficiarios = 0;

private:
  std::string raizesFundos_;
};

} // namespace vesk
