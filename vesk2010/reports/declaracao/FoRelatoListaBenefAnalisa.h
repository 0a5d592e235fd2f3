#pragma once
// The list of beneficiaries fed from a declaration text (a recorded
// delivery file unpacked into the data folder): TFoRelatoListaBenefAnalisa
// in the plain layout under "Lista de códigos/beneficiários",
// TFoRelatoListaBenefAnalisaDed in the split-deduction layout. The text is
// read from top to bottom, one record per need-data call, by the record
// readers of the declaration text; every annex section of the text prints,
// and the summary counts the beneficiary lines printed.

#include "vesk2010/reports/declaracao/FoListaBeneficiarios.h"
#include "vesk2010/reports/comum/LeitoresRelato.h"
#include "vesk2010/reports/comum/LeituraTextoRelato.h"

#include <filesystem>

namespace vesk {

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
  const TVesk& DeclaracaoImpressa() const override { return leitores_.Declaracao(); }
  bool Proximo() override;
  QString TextoTotal() const override { return QString::number(linhas_); }
  QString TextoEvento() const override { return leitores_.TextoEvento(Dividido()); }

private:
  void AntesDeImprimir();
  // A beneficiary line of the declarant ('2'), a fund ('5') or a court
  // source ('8'): read, set and counted.
  void Beneficiario(char tipo, char fonte);

  TLeituraTextoRelato texto_;
  TLeitoresRelato leitores_{texto_};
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
