#pragma once
// The analyse-and-write wizard ("Gravação da declaração"): takes a
// declaration text made by another program, shows its declarant and a
// sample of its beneficiary lines, analyses it whole without importing it
// and, when the analysis found no error, writes the delivery file straight
// from the text onto the drive the user picks, then offers to send it.
//
// States and pages (state n on page n):
//   1 the state of transmission and the 10,000 limit; 2 the file;
//   3 the declarant; 4 the sample; 5 the analysis;
//   6 the analysis passed; 7 the previous receipt (never reached);
//   8 the drive; 9 the writing; 13 transmit now?; 15 the certificate note;
//   14 the sending; 10 written (final); 11 not written (final);
//   12 the analysis found errors (final).
// Road: 1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 8 -> 9 -> 13 -> (15 ->) 14 -> 10,
// or 13 -> 10; 5 -> 12 after errors, 9 -> 11 after a failed write. A text
// whose first significant line gives no declarant name goes from 2 straight
// into the analysis.

#include "vesk2010/wizards/analise/AssistAnaliseComum.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace vesk {

class TFrResultTrans;
class TPastaGravacao;

class TFoAssistGeraAnalise : public TFoAssistAnaliseComum {
  Q_OBJECT
public:
  static constexpr int ContextoAjuda = 11030;
  static constexpr std::uint16_t ErrosAnalise = 223;
  static constexpr std::uint16_t ReciboExistente = 177;

  explicit TFoAssistGeraAnalise(QWidget* dono);
  ~TFoAssistGeraAnalise() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;
  void CancelBtnClick() override;

  void DCBDiscoChange();
  void DBLCUFChange();

  std::uint16_t CodigoResultado = 0;
  char Unidade = 0;
  std::string Pasta;
  bool Disquete = false;
  std::string ArquivoGerado;

  QComboBox* DBLCUF() const { return dblcUf_; }
  QComboBox* DCBDisco() const { return dcbDisco_; }
  QLabel* Label7() const { return label7_; }
  QLabel* Label25() const { return label25_; }
  QLabel* Label29() const { return label29_; }
  QCheckBox* CheckMostrRel() const { return checkMostrRel_; }
  // The counts of page 6 (i = 0) or 12 (i = 1), in the order: funds,
  // court, accepted, rejected beneficiaries, rejected records, warnings,
  // declarations (hidden).
  QLabel* Contagem(int pagina, int i) const { return contagens_[pagina][i]; }
  TGauge* Gauge3() const { return gauge3_; }
  QPlainTextEdit* Memo2() const { return memo2_; }
  QCheckBox* CBRecibo() const { return cbRecibo_; }
  QLabel* LbPrimeiraParteErro() const { return lbPrimeiraParteErro_; }
  QLabel* LErro() const { return lErro_; }
  QRadioButton* RBSim() const { return rbSim_; }
  QRadioButton* RBNao() const { return rbNao_; }
  QCheckBox* CheckCertDigi() const { return checkCertDigi_; }
  TFrResultTrans* FrResultTrans() const { return resultTrans_; }

protected:
  // The first page starts on the one thing to fill in, the state.
  void showEvent(QShowEvent* evento) override;

private:
  void CriaPaginas();
  void CriaEstados();
  void AnalisaPasso();
  void GravaPasso();
  void Transmite();
  void MostraContagens(int pagina);
  void CompletaMemo();
  void SelecionaUnidadeInicial();

  std::vector<std::string> estados_;
  std::vector<std::vector<QLabel*>> contagens_{2};
  QComboBox* dblcUf_ = nullptr;
  QComboBox* dcbDisco_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label25_ = nullptr;
  QLabel* label29_ = nullptr;
  TGauge* gauge3_ = nullptr;
  QPlainTextEdit* memo2_ = nullptr;
  QCheckBox* cbRecibo_ = nullptr;
  QLabel* lbPrimeiraParteErro_ = nullptr;
  QLabel* lErro_ = nullptr;
  QRadioButton* rbSim_ = nullptr;
  QRadioButton* rbNao_ = nullptr;
  QCheckBox* checkCertDigi_ = nullptr;
  TFrResultTrans* resultTrans_ = nullptr;
  bool unidadeEscolhida_ = false;
};

// What the analyse-and-write wizard hands back to the main window.
struct TResultadoGeraAnalise {
  std::string arquivoGerado;   // the delivery file written, else empty
  std::string nomeErros;       // base name of the analysis's error files
  bool imprimeRecibo = false;  // the user left "Imprimir recibo" ticked
  bool mostraRelatorio = false;  // the user asked for the error report
  int quantidade = 0;          // rejected records plus warnings
  bool cancelado = false;
  bool posterior2005 = false;  // the analysed declaration's layout flag
  // The writing's work folder, with the receipt settings the receipt is
  // printed from; it goes when the last holder lets go of it.
  std::shared_ptr<TPastaGravacao> trabalho;
};

// The analyser's command "Gravar declaração para entrega à OZT...": runs the
// wizard modally over dono (modo is not used further; nomeErros comes in
// the result). True when the analysis passed and no error report is asked
// for (the caller then prints the receipt when imprimeRecibo is set); false
// at once when the wizard is already open. After it the caller prints the
// error report (ImprimeRelatoErrosImp with mode "A") when mostraRelatorio
// is set, or when the run was cancelled with quantidade above 0.
bool ExecutaAssistGeraAnalise(QWidget* dono, char modo, TResultadoGeraAnalise& resultado);

} // namespace vesk
