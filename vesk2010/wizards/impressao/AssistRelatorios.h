#pragma once
// The print wizard: turns the print type of the main window's print menu
// (TipoImpressao) into a report code (CodigoRelatorio) and asks on the way
// only what the type needs: the declaration of the catalogue to print when
// none is open, the recorded and transmitted delivery files whose receipts
// are wanted, or the beneficiary of an income proof. Whether the report is
// previewed or printed directly is the choice kept in Vesk.ini.
//
// States and pages (state n on page n):
//   1 declaration choice (the catalogue): Avançar loads the declaration and
//     finishes;
//   2 receipt instructions: Avançar goes to 3;
//   3 the finder of transmitted files: Avançar with a file finishes, Voltar
//     back to 2;
//   4 beneficiary choice: Avançar with a beneficiary finishes.

#include "vesk2010/wizards/FormAssist.h"

#include <string>
#include <vector>

namespace vesk {

class TCatalogoRelatorios;
class TColecaoVesk;
class TFrPesquisaDeclaracoes;
class TFrPesquisarVesk;
class TVesk;
class TVesk2010;

// The report codes the print wizards answer (first of a pair: the preview).
namespace CodigoRelatorio {
constexpr int Nenhum = 0;
constexpr int TotaisCodigoSintetico = 1;
constexpr int TotaisCodigoAnalitico = 3;
constexpr int ListaBeneficiarios = 5;
constexpr int Gerencial = 7;
constexpr int DeclaracaoCompleta = 10;
constexpr int Recibos = 12;
constexpr int ComprovantesTodos = 14;
constexpr int Pendencias = 16;
constexpr int ComprovanteUm = 18;
constexpr int TotalMensalCodigo = 20;
} // namespace CodigoRelatorio

class TFoAssistRelatorios : public TFormAssist {
  Q_OBJECT
public:
  enum Estado { EstDeclaracao = 1, EstInstrucoesRecibo = 2, EstRecibos = 3, EstBeneficiario = 4 };

  TFoAssistRelatorios(QWidget* dono, TVesk& vesk, TColecaoVesk& colecao);
  ~TFoAssistRelatorios() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;

  // Opens as wide as the list of files asks, within the screen, and can be
  // maximised: the wizard of the receipts.
  void LarguraDaLista();

  TCatalogoRelatorios* Catalogo() const { return catalogo_; }
  TFrPesquisaDeclaracoes* FrPesquisaDeclaracoes1() const { return pesquisa_; }
  TFrPesquisarVesk* FrPesquisarVesk() const { return beneficiarios_; }
  std::vector<std::string>& ArquivosEscolhidos() { return arquivosEscolhidos_; }
  const std::string& NiBeneficiario() const { return niBeneficiario_; }

protected:
  // The beneficiary's page starts on its first criterion.
  void showEvent(QShowEvent* evento) override;

private:
  void HabilitaAvancar();

  TVesk& declaracao_;
  TColecaoVesk& colecao_;
  TCatalogoRelatorios* catalogo_ = nullptr;
  QWidget* panel8_ = nullptr;
  TFrPesquisaDeclaracoes* pesquisa_ = nullptr;
  TFrPesquisarVesk* beneficiarios_ = nullptr;
  std::vector<std::string> arquivosEscolhidos_;
  std::string niBeneficiario_;
};

// Runs the wizard for TipoImpressao. arquivos receives the chosen delivery
// files (code 12), vesk the chosen declaration of the catalogue, ni the
// chosen beneficiary (codes 18 and 19). principal: the main window, whose
// open declaration decides whether a declaration is asked for (it stays
// open); null when none is open. Answers the code,
// or 0 when nothing is to be printed or the catalogue cannot be read (then
// Vesk.ini is left alone).
int ExecutaAssistRelatorios(std::vector<std::string>& arquivos, TVesk& vesk, TColecaoVesk& colecao,
                            const std::string& titulo, std::string& ni, TVesk2010* principal);

} // namespace vesk
