#pragma once
// The analysis wizard ("Análise/importação de arquivos"): checks a
// declaration text made by another program without importing it and without
// writing anything. It shows the declarant and a sample of the beneficiary
// lines, analyses the whole text and shows the counts; the main window then
// prints the analysis's error report when asked.
//
// States and pages (state n on page n):
//   1 introduction and the 10,000 limit; 2 the file (a calendar year that
//   is not a number, or outside 2004-2010, keeps the wizard here);
//   3 never reached; 4 the declarant (the fund question of a nature-7
//   declarant may be left open for the user); 5 the sample;
//   6 the analysis; 7 the result (final).
// Road: 1 -> 2 -> 4 -> 5 -> 6 -> 7, or 2 -> 6 when the first significant
// line gives no declarant name.

#include "vesk2010/wizards/analise/AssistAnaliseComum.h"

namespace vesk {

class TFoAssistAnalise : public TFoAssistAnaliseComum {
  Q_OBJECT
public:
  static constexpr int ContextoAjuda = 15050;

  explicit TFoAssistAnalise(QWidget* dono);
  ~TFoAssistAnalise() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;

  // The analysis passed and rejected no record.
  bool AnaliseOk = false;
  bool LeiautePosterior2005 = false;

  QLabel* LblMsgErro() const { return lblMsgErro_; }
  QCheckBox* CheckMostrRel() const { return checkMostrRel_; }
  // The counts of the result page: accepted, rejected beneficiaries,
  // rejected records, warnings, funds, court, declarations (hidden).
  QLabel* Contagem(int i) const { return contagens_[static_cast<std::size_t>(i)]; }

private:
  void CriaPaginas();
  void CriaEstados();
  void AnalisaPasso();
  void MostraResultado();

  std::vector<QLabel*> contagens_;
  QLabel* lblMsgErro_ = nullptr;
};

// The analyser's command "&Analisar arquivo...": runs the wizard modally
// over dono (modo is not used further). nomeErros comes in as the last
// error files' name and goes out as this run's; mostraRelatorio: the user
// asked for the error report; quantidade: rejected records plus warnings;
// posterior2005: the analysed declaration's layout flag. True when a
// declaration was read; false at once when the wizard is already open.
bool ExecutaAssistAnalise(QWidget* dono, char modo, std::string& nomeErros, bool& mostraRelatorio, int& quantidade,
                          bool& cancelado, bool& posterior2005);

} // namespace vesk
