#pragma once
// The two pages of the import wizard that end it offering a report: the
// error page (TfmImport01), shown when the file breaks the layout, with the
// structure-fault report; and the result page (TfmImport03), shown after the
// import, with the import report. "Fechar" ends the wizard.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <string>

class QLabel;
class QPushButton;

namespace gdlumo {

class TPaginaRelatorioImportacao : public TPaginaAssistente {
  Q_OBJECT
public:
  QLabel* lbTexto() const { return texto_; }
  QPushButton* btRelatorio() const { return relatorio_; }
  QPushButton* btFechar() const { return fechar_; }

protected:
  // `anoRelatorio` the report's "anobase" parameter.
  TPaginaRelatorioImportacao(const QString& texto, const char* relatorio, std::string anoRelatorio,
                             QWidget* parent);
  void showEvent(QShowEvent* evento) override;

private:
  void visualiza();

  const char* nomeRelatorio_;
  std::string anoRelatorio_;
  QLabel* texto_;
  QPushButton* relatorio_;
  QPushButton* fechar_;
};

// The file breaks the layout: "rptErrosEstrutura".
class TfmImport01 : public TPaginaRelatorioImportacao {
  Q_OBJECT
public:
  TfmImport01(const QString& rotuloAno, QWidget* parent);
};

// The import is done: "rptImportacao" over TE8Imp.
class TfmImport03 : public TPaginaRelatorioImportacao {
  Q_OBJECT
public:
  TfmImport03(int anoArquivo, QWidget* parent);
};

} // namespace gdlumo
