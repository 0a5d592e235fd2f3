#pragma once
// The readers of record type 8, the beneficiaries of a court-decision
// annex source: import, analysis and report reading, in the process form
// (calendar years from 2006) and the lawyer form (up to 2005). They follow
// the scheme of the readers of types 2 and 5 and add the court's own rules:
// the court kind bound from the code, the code that must match the court
// (343, 344) and, in the lawyer form, the court kind of the code against
// column 689 (281, 282).

#include "vesk2010/layout/leitura/LeitorBeneficiario.h"

namespace vesk {

class TAnexoFC;
class TColecaoAnexo;

class TLeitorBeneficiarioJudicial : public TLeitorBeneficiario {
public:
  // fonte: the court source the type-7 reader filled. ultimoCodigo: the
  // code of the last group accepted for it in the process form, which the
  // drivers forget at each type-7 line (the analysis also at each type-9
  // line). anexos: the declaration's annex sources (the import saves the
  // source there and finds it by number); may be null elsewhere.
  TLeitorBeneficiarioJudicial(TVesk& vesk, TAnexoFC& fonte, TVeskItem& item, TEntradaTexto entrada,
                              ArquivoTexto* mensagens, ArquivoTexto* rejeitadas, std::string& chaveAnterior,
                              TContadoresLeitura& contadores, std::string& ultimoCodigo, TColecaoAnexo* anexos);

  bool ImportaLinha(TImportacaoBeneficiario& importacao);
  bool AnalisaLinha(TAnaliseBeneficiario& analise);
  bool LeParaRelatorio(TAnaliseBeneficiario& analise);

protected:
  std::string ChaveColheita(const std::string& linha, Modo modo) const override;
  std::size_t MaximoGrupo() const override { return processo_ ? 8 : 4; }
  bool BeneficiarioEmBranco(const std::string& linha) const override;
  std::string LeTextoValores(const std::string& linha) override;

private:
  bool Importa(TImportacaoBeneficiario& importacao);
  bool Analisa(TAnaliseBeneficiario& analise, Modo modo);
  // One line of the import; false when it was marked.
  bool ImportaLinhaProcesso(TLinhaGrupo& l, bool primeira);
  bool ImportaLinhaAdvogado(TLinhaGrupo& l, bool primeira, const std::string& anoAssistente);
  // Code 343/344 when the line's code does not fit the court.
  std::uint16_t CodigoDaJustica(const std::string& codigo, bool regras2007) const;
  // The line refused alone, with its message written in any case; the
  // source is cleared and the next line read.
  bool PulaLinha(std::uint16_t numero, std::string_view argumentos, bool escrever);
  void CarregaCodigo(const std::string& codigo);

  TAnexoFC& anexo_;
  std::string& ultimoCodigo_;
  TColecaoAnexo* anexos_;
  bool processo_;
  // The import chooses the value reader by the file's layout year too.
  bool importando_ = false;
};

} // namespace vesk
