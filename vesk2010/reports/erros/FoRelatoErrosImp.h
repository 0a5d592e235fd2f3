#pragma once
// The report of the lines an import of a declaration text (mode "I") or an
// analysis (mode "A") rejected or warned about: for each description of the
// error files the description and its text line decoded by record type into
// labelled fields and the 3 x 13 table of its monthly values (raw, as they
// stand in the line). Parts a record type does not have are greyed. The
// court-annex lines (types 7, 8 and 9) are read in the process layout when
// the declaration is after 2005, in the lawyer layout before. The files
// stay after the report.
//
// Called by the main window after the import wizard or an analysis wizard:
//   ImprimeRelatoErrosImp(problemas, nomeArquivoErro, "I" or "A",
//                         declaracao.ObtemAnoCalendario() > "2005");
// (the caller checks first that a printer is installed).

#include "vesk2010/reports/comum/BlocoRelato.h"
#include "vesk2010/reports/erros/FoRelatoErros.h"

#include <QString>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TFoRelatoErrosImp : public TFoRelatoErros {
public:
  // The caption/value pairs of a block, in order.
  enum Campo { RegNo, TipoReg, Declar, Codigo, TipoBenef, NiBenef, NomeBenef, QuantidadeCampos };

  explicit TFoRelatoErrosImp(bool posterior2005);
  ~TFoRelatoErrosImp() override;

  // Title and instruction of the mode: "I" the import's, any other the
  // analyser's.
  void DefineModo(std::string_view modo);
  const QString& Instrucao() const { return instrucao_; }
  // Opens the pair of that name (each file with the open routine's
  // question); false when either could not be opened.
  bool AbreArquivos(const std::string& nome);

  int TotalLinhas = 0;
  int LinhasLidas() const { return Contador(); }
  bool LeiautePosterior2005() const { return posterior2005_; }

  // Fill the block from a text line of that record type.
  void MontaTipo1(std::string_view linha);
  void MontaTipo2(std::string_view linha);
  void MontaTipo4(std::string_view linha);
  void MontaTipo5(std::string_view linha);
  void MontaTipo7(std::string_view linha);
  void MontaTipo8(std::string_view linha);
  void MontaTipo9(std::string_view linha);
  // By column 9 of the line: types 1, 4, 5, 7, 8 and 9 their own; any other
  // the type-2 form.
  void Monta(std::string_view linha);
  // The fields and the value table of a beneficiary line.
  void MontaValores(std::string_view linha);
  // Shows or greys the beneficiary's number and name and the value table.
  void VisualizacaoValores(bool ligado);

  // The block as filled.
  const QString& Descricao() const { return descricao_; }
  const QString& Legenda(Campo c) const { return legendas_[c]; }
  const QString& Valor(Campo c) const { return valores_[c]; }
  // Row 0 to 2 (first, second, third value), month 1 to 13.
  const QString& ValorTabela(int linha, int mes) const;
  bool ValoresLigados() const { return valoresLigados_; }
  bool TipoBeneficiarioLigado() const { return tipoLigado_; }

private:
  void MontaBandas() override;
  bool PrecisaDados();
  void LayoutDetalhe(platform::report::Band& banda, bool& imprime);
  void Limpa(std::string_view linha);
  void Define(Campo c, const char* legenda);
  void Define(Campo c, const char* legenda, std::string_view linha, int inicio, int fim);
  void DefineValor(Campo c, std::string_view linha, int inicio, int fim);

  bool posterior2005_;
  QString titulo_;
  QString instrucao_;
  QString nomeArquivo_;
  QString descricao_;
  std::array<QString, QuantidadeCampos> legendas_;
  std::array<QString, QuantidadeCampos> valores_;
  std::array<std::array<QString, 13>, 3> tabela_;
  bool valoresLigados_ = true;
  bool tipoLigado_ = true;

  std::unique_ptr<TMemoRelato> memoDescricao_;
  std::unique_ptr<TMemoRelato> memoInstrucao_;
  TBlocoRelato corpo_;
  double alturaCorpo_ = 0;
  // Greyed with the value table, and with the beneficiary kind.
  std::vector<platform::report::Label*> cinzaValores_;
  std::vector<platform::report::Label*> cinzaTipo_;
};

// Shows the report of the pair `nome` in the preview. Nothing happens when
// the report is already open or a file of the pair cannot be opened (after
// the open routine's question). total: the problems, for the progress
// figure. True when the report was shown.
bool ImprimeRelatoErrosImp(int total, const std::string& nome, std::string_view modo, bool posterior2005);

} // namespace vesk
