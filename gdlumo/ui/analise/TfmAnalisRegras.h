#pragma once
// "Acertando o arquivo através do GDLUMO": the rules by which a file with
// errors is imported into the program's tables to be corrected there.
// "C&onfirma" opens the import over the analysed file.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace gdlumo {

// The import's page, shown modally over the analysed (loaded) file; set by
// the import wizard's module.
using ImportacaoArquivoAnalisado = std::function<void(QWidget* parent, int anoBase)>;
void DefineImportacaoArquivoAnalisado(ImportacaoArquivoAnalisado importacao);

class TfmAnalisRegras : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmAnalisRegras(QWidget* parent = nullptr);

  QPlainTextEdit* meRegras() const { return regras_; }
  QPushButton* btConfirma() const { return confirma_; }
  QPushButton* btCancelar() const { return cancelar_; }

private:
  void confirma();

  QPlainTextEdit* regras_;
  QPushButton* confirma_;
  QPushButton* cancelar_;
};

} // namespace gdlumo
