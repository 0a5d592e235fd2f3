#pragma once
// One row of the withholding-code table (CODRET) held in memory. Texts are
// CP1252.

#include <cstdint>
#include <string>

namespace vesk {

class TCodigoRetencao {
public:
  const std::string& Codigo() const { return codigo_; }
  void DefineCodigo(std::string v) { codigo_ = std::move(v); }
  const std::string& PfPjAmbos() const { return pfPjAmbos_; }
  void DefinePfPjAmbos(std::string v) { pfPjAmbos_ = std::move(v); }
  const std::string& Resumo() const { return resumo_; }
  void DefineResumo(std::string v) { resumo_ = std::move(v); }
  const std::string& Regime() const { return regime_; }
  void DefineRegime(std::string v) { regime_ = std::move(v); }
  const std::string& Comprovante() const { return comprovante_; }
  void DefineComprovante(std::string v) { comprovante_ = std::move(v); }
  const std::string& Anexo() const { return anexo_; }
  void DefineAnexo(std::string v) { anexo_ = std::move(v); }
  std::uint8_t PermiteDeducao() const { return permiteDeducao_; }
  void DefinePermiteDeducao(std::uint8_t v) { permiteDeducao_ = v; }
  std::uint8_t DeducaoPrevidenciaOficial() const { return deducaoPrevidenciaOficial_; }
  void DefineDeducaoPrevidenciaOficial(std::uint8_t v) { deducaoPrevidenciaOficial_ = v; }
  std::uint8_t DeducaoPrevidenciaPrivada() const { return deducaoPrevidenciaPrivada_; }
  void DefineDeducaoPrevidenciaPrivada(std::uint8_t v) { deducaoPrevidenciaPrivada_ = v; }
  std::uint8_t DeducaoDependentes() const { return deducaoDependentes_; }
  void DefineDeducaoDependentes(std::uint8_t v) { deducaoDependentes_ = v; }
  std::uint8_t DeducaoPensao() const { return deducaoPensao_; }
  void DefineDeducaoPensao(std::uint8_t v) { deducaoPensao_ = v; }
  std::uint8_t In4() const { return in4_; }
  void DefineIn4(std::uint8_t v) { in4_ = v; }

  // Every field into another row object.
  void CopiaPara(TCodigoRetencao& destino) const { destino = *this; }
  // Empties every field but Anexo and CodigoEspecial.
  void Limpa();

  // Fills the row from the table's texts as CarregaLinha reads them: the
  // deduction letters by the rule set (regras2007), the special-code number
  // by year and code.
  void DefineDeducao(const std::string& deducao, bool regras2007);
  void CalculaCodigoEspecial();

  std::string Ano;
  std::uint8_t PermiteSubJudice = 0;
  std::string NaturezasDeclarante;
  std::int32_t CodigoEspecial = 0;  // 1 for 5928, 2 for 5936 (from 2005 on)

private:
  std::string codigo_, pfPjAmbos_, resumo_, regime_, comprovante_, anexo_;
  std::uint8_t permiteDeducao_ = 0, deducaoPrevidenciaOficial_ = 0, deducaoPrevidenciaPrivada_ = 0,
               deducaoDependentes_ = 0, deducaoPensao_ = 0, in4_ = 0;
};

} // namespace vesk
