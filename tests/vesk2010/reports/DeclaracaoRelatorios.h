#pragma once
// The declaration the report tests print, stored through the model on fresh
// copies of the shipped databases, with its text made by the program's own
// generation and unpacked from the delivery file:
//
//   2009, EMPRESA ALFA LTDA 11.222.333/0001-81, nature 3, fund and court
//   flags on, person responsible JOSÉ DA SILVA 111.444.777-35;
//   0561 MARIA PEREIRA 529.982.247-25: income 1.000,00, official pension
//        110,00, tax 100,00 in months 1 to 13;
//   0561 JOSE DA SILVA 111.444.777-35: income 500,00 in January, tax
//        compensated for the year 50,00 in March;
//   1708 EMPRESA BETA SA 99.988.877/0001-08, June: income 2.000,00, tax
//        30,00, suspended income 400,00, deposit 40,00;
//   5952 the same company, July: income 1.000,00, tax 46,50;
//   fund 12.345.678/0001-95 FUNDO TESTE: 6800 MARIA, January: 20,00, tax 3,00;
//   process 12345678901234567, lawyer 529.982.247-25 ADVOGADO TESTE:
//        5936 JOSE, February: 30,00, tax 3,00.
//
// Drive C: is the program folder. PDF print jobs go to files of the
// fixture's folder.

#include "ItensVesk.h"
#include "ReportTestSupport.h"

#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/trabalho/PastaGravacao.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace relatoteste {

inline constexpr const char* kDeclarante = "11222333000181";
inline constexpr const char* kMaria = "52998224725";
inline constexpr const char* kJose = "11144477735";
inline constexpr const char* kBeta = "99988877000108";
inline constexpr const char* kFundo = "12345678000195";
inline constexpr const char* kProcesso = "12345678901234567";

class DeclaracaoRelatorios {
public:
  explicit DeclaracaoRelatorios(const char* ano = "2009");
  ~DeclaracaoRelatorios();
  DeclaracaoRelatorios(const DeclaracaoRelatorios&) = delete;
  DeclaracaoRelatorios& operator=(const DeclaracaoRelatorios&) = delete;

  // Stores the items and sources listed above.
  void Completa();
  // One more item of the declarant's own source (series as in
  // testsupport::Valor).
  void Grava(const char* codigo, const std::string& ni, const std::string& nome,
             const std::vector<testsupport::Valor>& valores, vesk::TVeskAnexo* fonte = nullptr);
  std::unique_ptr<vesk::TAnexoFC> Fonte(std::int16_t tipo, const char* ni, const char* nome);
  // A statement on the declaration's database, committed.
  void ExecutaSql(const std::string& sql);

  // Generates the delivery file and unpacks it: the path of the text
  // (header record first), as the print commands hand it to the reports.
  std::filesystem::path Texto();
  // The delivery file the last Texto() generated (a local path).
  std::filesystem::path Entrega;
  // That writing's work folder, with its receipt settings, kept as the
  // program keeps it until the receipt is printed.
  std::shared_ptr<vesk::TPastaGravacao> Trabalho;

  std::filesystem::path Programa() const;
  std::filesystem::path Dados() const { return d.bancos.Dados(); }
  // Where print jobs land: one PDF per job title.
  QString Pdf(const QString& job) const;

  testsupport::DeclaracaoItens d;
  vesk::TColecaoVesk catalogo;

private:
  bool tinhaPdf_ = false;
  QByteArray pdfAntes_;
  int itens_ = 0;
  std::string ultimaChave_;
};

// The text of every page of a PDF with runs of blanks collapsed to one.
QStringList PaginasPdf(const QString& pdf);
// Whether a page holds a line equal to `linha` (blanks collapsed).
bool TemLinha(const QString& pagina, const QString& linha);

// The rows of a recorded page: the texts whose baselines lie within 1 mm
// (fonts of a row differ), left to right, joined by one blank (the texts
// keep their own blanks).
QStringList Linhas(const platform::report::RecordedPage& pagina);
// Every page of a report generated without the preview, as rows.
std::vector<QStringList> Paginas(vesk::TFoRelato& relato);
// The x of a text on a recorded page (-1 when absent).
double X(const platform::report::RecordedPage& pagina, const QString& texto, int ocorrencia = 0);

} // namespace relatoteste
