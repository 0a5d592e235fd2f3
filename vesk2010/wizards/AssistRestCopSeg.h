#pragma once
// The restore wizard: brings back a whole-database archive (".cmp", the
// control database and every declaration's database, in place of the
// current ones) or a one-declaration archive (".dbk", entered into the
// catalogue).
//
// States and pages (state n on page n):
//   1 warning -> 8 kind of restore -> 2 the archive's name;
//   3 unpacking into the work folder TEMP; a whole database over a catalogue
//     that is not empty then stops at 6 for confirmation (the counts of both);
//   7 the checks and the move (TRestauracaoCopia): the data folder is left as
//     it was unless everything could be put in place;
//   4 success, 5 failure (by the result: unpacking failed, restore failed,
//     an early year, cancelled).

#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/wizards/FormAssist.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vesk {

class TColecaoVesk;
class TGauge;
class TVesk;
class TRestauracaoCopia;

class TFormAssistRestCopSeg : public TFormAssist {
  Q_OBJECT
public:
  explicit TFormAssistRestCopSeg(QWidget* dono);
  ~TFormAssistRestCopSeg() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;

  void BitBtn1Click();
  void EdArquivoChange();

  // The unit's progress callback: the unpacking gauge.
  static void Progresso(std::int32_t percentual);

  // The confirmation text for the counts of the current catalogue and of
  // the archive.
  static QString TextoConfirmacao(int atual, int copia);
  // The question before a declaration of the catalogue (noCatalogo), or a
  // file of its name the catalogue does not list, is replaced by the
  // archive's, naming it and when the archive was written (CP1252).
  static std::string TextoSubstituicao(const TVesk& daCopia, bool noCatalogo, std::optional<std::time_t> data);

  QRadioButton* RBCopBanco() const { return rbCopBanco_; }
  QRadioButton* RBCopDec() const { return rbCopDec_; }
  QLineEdit* EdArquivo() const { return edArquivo_; }
  QPushButton* BitBtn1() const { return bitBtn1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label4() const { return label4_; }
  QLabel* Label7() const { return label7_; }
  QLabel* Label9() const { return label9_; }
  TGauge* Gauge1() const { return gauge1_; }
  TGauge* Gauge2() const { return gauge2_; }

  const TPreferenciasCopia& Preferencias() const { return prefs_; }
  const std::string& ArquivoCopia() const { return arquivo_; }
  int Resultado() const { return resultado_; }
  int QuantidadeAtual() const { return quantidadeAtual_; }
  int QuantidadeCopia() const { return quantidadeCopia_; }

protected:
  void showEvent(QShowEvent* evento) override;
  // While the archive is unpacked, Cancelar also stops the library.
  void CancelBtnClick() override;

private:
  bool RestauraBanco() const;
  void Descompacta();
  void MoveArquivos();
  void HabilitaSeguir(bool sim);

  QRadioButton* rbCopBanco_ = nullptr;
  QRadioButton* rbCopDec_ = nullptr;
  QLineEdit* edArquivo_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label9_ = nullptr;
  TGauge* gauge1_ = nullptr;
  TGauge* gauge2_ = nullptr;

  TPreferenciasCopia prefs_;
  std::string arquivo_;
  std::string nomeDialogo_;
  std::string falha_;
  int resultado_ = 0;
  int quantidadeAtual_ = 0;
  int quantidadeCopia_ = 0;
  std::unique_ptr<TColecaoVesk> catalogo_;
  std::unique_ptr<TRestauracaoCopia> restauracao_;
  bool posicionado_ = false;
  bool descompactando_ = false;
};

// The wizard of the main window's command "&Restaurar...": shown modally
// over dono; -1 at once when it is already open, else its modal result.
int ExecutaAssistRestCopSeg(QWidget* dono);

} // namespace vesk
