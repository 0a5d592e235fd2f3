#pragma once
// The report of the income-statement lines an import rejected: one block
// per line of the import's error files, with the reason as the import wrote
// it and the raw texts of the line's fields (amounts as they stand in the
// line, not formatted), landscape, ending with the instructions for
// correcting and importing the lines again. It is shown in the preview and
// the pair of error files is removed when the preview closes.
//
// Called by the import wizard after an income-statement import:
//   ImprimeErrosImportCompr(importacao.NomeArquivoErro(), importacao.QtdRejeitados());
// (the caller checks first that a printer is installed).

#include "vesk2010/layout/leitura/RegistroComprovante.h"
#include "vesk2010/reports/comum/BlocoRelato.h"
#include "vesk2010/reports/erros/FoRelatoErros.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string>

namespace vesk {

class TFoErrosImportCompr : public TFoRelatoErros {
public:
  // total: the rejected lines, for the progress.
  explicit TFoErrosImportCompr(int total);
  ~TFoErrosImportCompr() override;

  // Opens the pair of that name (each file with the open routine's
  // question); false when either could not be opened.
  bool AbreArquivos(const std::string& nome);

  // The block being printed: the description and the raw fields 1, 5 to 10,
  // 11, 12 and 13 of the rejected line.
  const QString& Descricao() const { return descricao_; }
  const QString& Campo(int campo) const;

private:
  void MontaBandas() override;
  bool PrecisaDados();
  void LayoutDetalhe(platform::report::Band& banda, bool& imprime);

  TRegistroComprovante registro_;
  QString nomeArquivo_;
  QString descricao_;
  std::array<QString, 14> campos_;
  QStringList descricaoOutros_;
  std::unique_ptr<TMemoRelato> memoDescricao_;
  std::unique_ptr<TMemoRelato> memoInformacoes_;
  TBlocoRelato linhaValores_;
  TBlocoRelato rotuloInformacoes_;
  platform::report::Shape* regra_ = nullptr;
  TBlocoRelato instrucoes_;
  QFont fonteValores_;
  double larguraOutros_ = 0;
};

// Shows the report of the rejected lines of the pair `nome` in the preview
// and removes the pair when the preview closes. Nothing happens (and the
// files stay) when total is not above 0, the name is empty, the report is
// already open, or a file of the pair cannot be opened (after the open
// routine's question). True when the report was shown.
bool ImprimeErrosImportCompr(const std::string& nome, int total);

} // namespace vesk
