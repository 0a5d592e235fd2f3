#pragma once
// The list of beneficiaries fed from a declaration text (a recorded
// delivery file unpacked into the data folder): TFoRelatoListaBenefAnalisa
// in the plain layout under "Lista de códigos/beneficiários",
// TFoRelatoListaBenefAnalisaDed in the split-deduction layout. The text is
// read from top to bottom, one record per need-data call, by the record
// readers of the declaration text; every annex section of the text prints,
// and the summary counts the beneficiary lines printed.

#include "vesk2010/reports/FoListaBeneficiarios.h"
#include "vesk2010/reports/LeituraTextoRelato.h"

#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/linha/ListaDeProcessos.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace vesk {

class TAnexoFC;
class TVeskItem;

class TFoRelatoListaBenefAnalisa : public TFoListaBeneficiarios {
public:
  explicit TFoRelatoListaBenefAnalisa(bool dividido = false);
  ~TFoRelatoListaBenefAnalisa() override;

  // Opens the text and reads its declarant; false when the text cannot be
  // opened.
  bool Prepara(const std::filesystem::path& arquivo);

  // Beneficiary lines printed so far.
  int LinhasImpressas() const { return linhas_; }

protected:
  const TVesk& DeclaracaoImpressa() const override { return vesk_; }
  bool Proximo() override;
  QString TextoTotal() const override { return QString::number(linhas_); }
  QString TextoEvento() const override;

private:
  void AntesDeImprimir();
  // The declarant line in LinhaAtual into the scratch declaration; the
  // readers that follow go by its year.
  void LeDeclarante();
  void CriaItens();
  // A beneficiary group of type '2', '5' or '8' into its item.
  TVeskItem& LeBeneficiario(char tipo);

  TErros erros_;
  TVesk vesk_;
  TLeituraTextoRelato texto_;
  std::unique_ptr<TAnexoFC> fundo_;
  std::unique_ptr<TAnexoFC> judicial_;
  std::unique_ptr<TVeskItem> itemDeclarante_;
  std::unique_ptr<TVeskItem> itemFundo_;
  std::unique_ptr<TVeskItem> itemJudicial_;
  TRegistroTipo1 tipo1_;
  TRegistroTipo4 tipo4_;
  TRegistroTipo7 tipo7_;
  TListaDeProcessos processos_;
  TUltimosProcessos ultimosProcessos_;
  TContadoresLeitura contadores_;
  ArquivoTexto semLog_;  // never opened: the readers log nothing here
  std::uint32_t crcLeitura_ = 0;
  bool beneficiarioDeclarante_ = false;
  std::string chaveDeclarante_;
  std::string chaveAnexo_;
  std::string ultimoCodigoJudicial_;
  int erros1_ = 0, validas1_ = 0, aceitas_ = 0, rejeitadas_ = 0;
  std::string reciboAnterior_, baseDeclarante_;
  int linhas_ = 0;
};

class TFoRelatoListaBenefAnalisaDed : public TFoRelatoListaBenefAnalisa {
public:
  TFoRelatoListaBenefAnalisaDed() : TFoRelatoListaBenefAnalisa(true) {}
};

// Entry routines: the preview (visualizar) or a direct print. They return
// at once while the same report is running, and print nothing for a text
// that cannot be opened.
void ImprimeRelatoListaBenefAnalisa(const std::filesystem::path& arquivo, bool visualizar);
void ImprimeRelatoListaBenefAnalisaDed(const std::filesystem::path& arquivo, bool visualizar);

} // namespace vesk
