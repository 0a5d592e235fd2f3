#pragma once
// The complete declaration fed from a declaration text (a recorded delivery
// file unpacked into the data folder): TFoImprimeDeclaracaoAnalisa in the
// plain layout, TFoImprimeDeclaracaoAnalisaDed in the split-deduction
// layout. The text is read from top to bottom, one record per need-data
// call, by the record readers of the declaration text; each fund (type 4)
// and court (type 7) record starts the pages of its annex section.

#include "vesk2010/reports/declaracao/FoDeclaracaoCompleta.h"
#include "vesk2010/reports/comum/LeitoresRelato.h"
#include "vesk2010/reports/comum/LeituraTextoRelato.h"

#include <filesystem>

namespace vesk {

class TFoImprimeDeclaracaoAnalisa : public TFoDeclaracaoCompleta {
public:
  explicit TFoImprimeDeclaracaoAnalisa(bool dividido = false);
  ~TFoImprimeDeclaracaoAnalisa() override;

  // Opens the text and reads up to its declarant; false when the text
  // cannot be opened.
  bool Prepara(const std::filesystem::path& arquivo);
  // Errors found in the declarant record: the entry routines ask before
  // printing such a declaration.
  int ErrosDeclarante() const { return leitores_.ErrosDeclarante(); }

protected:
  const TVesk& DeclaracaoImpressa() const override { return leitores_.Declaracao(); }
  bool Proximo() override;
  QString TextoEvento() const override;
  QString TextoEncerra() const override;
  // A text that could not be read prints nothing.
  bool ImprimeVazio() const override { return !texto_.ErroLeitura; }

private:
  void AntesDeImprimir();
  TTextosFonte TextosFundo();
  TTextosFonte TextosProcesso();

  TLeituraTextoRelato texto_;
  TLeitoresRelato leitores_{texto_};
  // No item of the declarant read yet.
  bool semLinhaDeclarante_ = true;
};

class TFoImprimeDeclaracaoAnalisaDed : public TFoImprimeDeclaracaoAnalisa {
public:
  TFoImprimeDeclaracaoAnalisaDed() : TFoImprimeDeclaracaoAnalisa(true) {}
};

// Entry routines: the preview (visualizar) or a direct print. They return
// at once while the same report is running, print nothing for a text that
// cannot be opened, and ask before printing a text whose declarant record
// has errors: anything but Yes prints nothing.
void ImprimeDeclaracaoAnalisa(const std::filesystem::path& arquivo, bool visualizar);
void ImprimeDeclaracaoAnalisaDed(const std::filesystem::path& arquivo, bool visualizar);

} // namespace vesk
