#pragma once
// The backup wizard: writes an archive of the whole database (the control
// database and every catalogued declaration's database, ".cmp") or of one
// declaration (".dbk").
//
// States and pages (state n on page n):
//   1 introduction -> 7 kind of backup -> 2 (whole database) or 8, the list
//     of declarations, -> 2;
//   2 the archive's name: the files are checked on entering (a missing one
//     is named and no backup is offered without it) and the name is checked
//     when leaving; -> 3, the diskette notice, on a diskette, else straight
//     on to 4;
//   4 the packing: the files are checked again, queued and packed in one
//     step, into "<archive>.tmp" renamed over the archive when complete
//     (straight to the archive on a diskette); Cancel stops it and leaves
//     any previous archive as it was;
//   5 success (the choices are remembered), 6 failure.

#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/wizards/FormAssist.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vesk {

class TGauge;

class TFormAssistCopSeg : public TFormAssist {
  Q_OBJECT
public:
  explicit TFormAssistCopSeg(QWidget* dono);
  ~TFormAssistCopSeg() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;
  void CancelBtnClick() override;

  // The handlers of the page controls.
  void BitBtn1Click();
  void EdArquivoChange();
  void RBCopBancoClick();
  void RBCopDecClick();

  // The unit's progress callback: the gauge of the wizard being shown.
  static void Progresso(std::int32_t percentual);

  QRadioButton* RBCopBanco() const { return rbCopBanco_; }
  QRadioButton* RBCopDec() const { return rbCopDec_; }
  QTableWidget* DBGrDeclaracao() const { return dbGrDeclaracao_; }
  QLineEdit* EdArquivo() const { return edArquivo_; }
  QPushButton* BitBtn1() const { return bitBtn1_; }
  QLabel* Label5() const { return label5_; }
  QLabel* Label7() const { return label7_; }
  QLabel* Label1() const { return label1_; }
  TGauge* GaugeTotal() const { return gaugeTotal_; }

  const TPreferenciasCopia& Preferencias() const { return prefs_; }
  const std::string& Alvo() const { return alvo_; }
  bool Disquete() const { return disquete_; }
  std::uint64_t TamanhoTotal() const { return tamanhoTotal_; }
  int Resultado() const { return resultado_; }
  // Diskettes asked for: trunc(total / 1,048,576 / 1.4 x 0.25) + 1.
  static int QuantidadeDisquetes(std::uint64_t total);

protected:
  void showEvent(QShowEvent* evento) override;

private:
  struct Linha {
    std::string numero;  // NR_PF_PJ, without check digits
    std::string ano;
  };
  bool CopiaDeclaracao() const;
  // "VESK2010" + the selected declarant with check digits + year.
  std::string BaseDeclaracao() const;
  void VerificaArquivos();
  void ProponhaNome();
  void Comprime();
  void Lembra();
  void HabilitaSeguir(bool sim);
  bool Recusa(const std::string& texto, std::uint8_t tipo);

  QRadioButton* rbCopBanco_ = nullptr;
  QRadioButton* rbCopDec_ = nullptr;
  QTableWidget* dbGrDeclaracao_ = nullptr;
  QLineEdit* edArquivo_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;
  QLabel* label5_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label1_ = nullptr;
  TGauge* gaugeTotal_ = nullptr;

  TPreferenciasCopia prefs_;
  std::vector<Linha> linhas_;
  std::string alvo_;
  std::string nomeDialogo_;
  std::string pastaDialogo_;
  std::string filtro_;
  std::string falha_;
  std::uint64_t tamanhoTotal_ = 0;
  bool disquete_ = false;
  bool arquivosProntos_ = false;
  int resultado_ = 0;
  bool posicionado_ = false;
};

// The main window's command "&Gravar ...": shows the wizard modally over
// dono; -1 at once when it is already open, else its modal result.
int ExecutaAssistCopSeg(QWidget* dono);

} // namespace vesk
