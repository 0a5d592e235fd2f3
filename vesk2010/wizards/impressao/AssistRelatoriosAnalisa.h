#pragma once
// The print wizard of recorded delivery files (the analyser's print menu):
// one page with the finder, where the user picks one or more delivery
// files on all drives; answers the report code of the print code chosen in
// the menu (1 complete declaration, 2 delivery receipts, 3 list of
// beneficiaries, 4 and 5 totals by code, analytic and synthetic).

#include "vesk2010/wizards/FormAssist.h"

#include <string>
#include <vector>

namespace vesk {

class TFrPesquisaDeclaracoes;
class TVesk;

class TFoAssistRelatoriosAnalisa : public TFormAssist {
  Q_OBJECT
public:
  TFoAssistRelatoriosAnalisa(QWidget* dono, int codigo);

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;

  TFrPesquisaDeclaracoes* FrPesquisaDeclaracoes1() const { return pesquisa_; }
  std::vector<std::string>& ArquivosEscolhidos() { return arquivosEscolhidos_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void MudouSelecao();

  int codigo_;
  TFrPesquisaDeclaracoes* pesquisa_ = nullptr;
  std::vector<std::string> arquivosEscolhidos_;
};

// arquivos receives the full path of every chosen file; vesk is not used.
// Answers the report code, or 0 when cancelled or (receipts) nothing chosen.
int ExecutaAssistRelatoriosAnalisa(std::vector<std::string>& arquivos, TVesk& vesk, int codigo,
                                   QWidget* dono = nullptr);

} // namespace vesk
