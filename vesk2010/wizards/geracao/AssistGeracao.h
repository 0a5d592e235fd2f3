#pragma once
// The generation wizard ("Gravação da declaração"): turns the open
// declaration into the delivery file for the revenue authority. The user
// picks the state the declaration is transmitted from, gives the previous
// receipt number of a rectifying declaration, the pending-issues check runs
// (errors stop here), the user picks the drive, the delivery-file driver
// writes the file and the wizard offers to send it at once.
//
// States and pages (state n on page n):
//   1 the state (UF); 9 the previous receipt (rectifying, 2002 on);
//   2 the pending-issues check; 3 the drive and the text copy;
//   4 the writing; 8 transmit now?; 10 the certificate note;
//   7 the sending; 5 success (final); 6 failure (final).
// Road: 1 -> (9 ->) 2 -> 3 -> 4 -> 8 -> (10 ->) 7 -> 5, or 8 -> 5.

#include "vesk2010/wizards/FormAssist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace vesk {

class TArquivoVesk;
class TColecaoVesk;
class TFrResultTrans;
class TFrVeskVerifica;
class TGauge;
class TPastaGravacao;
class TVesk;

class TFoAssistGeracao : public TFormAssist {
  Q_OBJECT
public:
  // Outcome of the writing before any writing was done.
  static constexpr std::uint16_t SemGravacao = 178;
  // A receipt already lies beside the delivery file at the destination.
  static constexpr std::uint16_t ReciboExistente = 177;

  TFoAssistGeracao(QWidget* dono, TVesk& vesk, TColecaoVesk& colecao);
  ~TFoAssistGeracao() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;
  bool PodeSair(int indice) override;
  void CancelBtnClick() override;

  // Saves [Geracao] Disco (the drive box's text).
  void SalvaDisco();
  // The writing's work folder (its receipt settings), for the receipt.
  std::shared_ptr<TPastaGravacao> PastaTrabalho() const;

  std::uint16_t Resultado = SemGravacao;
  std::string NomeArquivo;
  int QtdItens = 0;
  char Unidade = 'x';
  std::string Diretorio;
  bool Disquete = false;
  std::vector<std::string> ChavesVerificacao;

  QComboBox* DBLCUF() const { return dblcUf_; }
  QLineEdit* MENumRec() const { return meNumRec_; }
  TFrVeskVerifica* FrVeskVerifica() const { return verifica_; }
  QComboBox* DCBDisco() const { return dcbDisco_; }
  QGroupBox* GbGravarTxt() const { return gbGravarTxt_; }
  QRadioButton* RbGravaTxtSim() const { return rbGravaTxtSim_; }
  QRadioButton* RbGravaTxtNao() const { return rbGravaTxtNao_; }
  TGauge* Gauge1() const { return gauge1_; }
  TGauge* Gauge2() const { return gauge2_; }
  TGauge* Gauge3() const { return gauge3_; }
  QLabel* LbGauge3() const { return lbGauge3_; }
  QPlainTextEdit* Memo2() const { return memo2_; }
  QCheckBox* CBRecibo() const { return cbRecibo_; }
  QLabel* LbPrimeiraParteErro() const { return lbPrimeiraParteErro_; }
  QLabel* LErro() const { return lErro_; }
  TFrResultTrans* FrResultTrans() const { return resultTrans_; }
  QRadioButton* RBSim() const { return rbSim_; }
  QRadioButton* RBNao() const { return rbNao_; }
  QCheckBox* CheckCertDigi() const { return checkCertDigi_; }
  QLabel* LbSite() const { return lbSite_; }

  // The receipt number as stored: the digits typed.
  std::string NumeroRecibo() const;

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void CriaPaginas();
  void CriaEstados();
  void CarregaEstados();
  void CarregaUnidades();
  void DCBDiscoChange();
  void DBLCUFChange();
  void MostraGauge3();
  void VerificaPendencias();
  void GravaDeclaracao();
  void Transmite();
  void Falha(const std::string& texto, bool primeiraParte);
  void CompletaResumo();
  bool EstadoValido() const;
  char LetraDisco() const;

  TVesk& vesk_;
  TColecaoVesk& colecao_;
  std::unique_ptr<TArquivoVesk> arquivoVesk_;
  std::vector<std::string> estados_;
  bool posicionado_ = false;
  // Why the writing did not start, when the message table has no word for it.
  std::string falhaGravacao_;

  QComboBox* dblcUf_ = nullptr;
  QLineEdit* meNumRec_ = nullptr;
  TFrVeskVerifica* verifica_ = nullptr;
  QComboBox* dcbDisco_ = nullptr;
  QGroupBox* gbGravarTxt_ = nullptr;
  QRadioButton* rbGravaTxtSim_ = nullptr;
  QRadioButton* rbGravaTxtNao_ = nullptr;
  TGauge* gauge1_ = nullptr;
  TGauge* gauge2_ = nullptr;
  TGauge* gauge3_ = nullptr;
  QLabel* lbGauge3_ = nullptr;
  QPlainTextEdit* memo2_ = nullptr;
  QCheckBox* cbRecibo_ = nullptr;
  QLabel* lbPrimeiraParteErro_ = nullptr;
  QLabel* lErro_ = nullptr;
  TFrResultTrans* resultTrans_ = nullptr;
  QRadioButton* rbSim_ = nullptr;
  QRadioButton* rbNao_ = nullptr;
  QCheckBox* checkCertDigi_ = nullptr;
  QLabel* lbSite_ = nullptr;
  QWidget* panel8_ = nullptr;
};

// The main window's command "&Gravar declaração para entrega à OZT...":
// runs the wizard modally over dono for the open declaration; nomeArquivo
// receives the delivery file's path (empty when none was written). True when
// the file was written, the receipt box is ticked and the wizard was not
// cancelled: the caller then prints the receipt from the receipt settings
// in trabalho, the writing's work folder, which the caller holds until then.
// False at once when the wizard is already open.
bool ExecutaAssistGeracao(QWidget* dono, std::string& nomeArquivo, TVesk& vesk, TColecaoVesk& colecao,
                          std::shared_ptr<TPastaGravacao>* trabalho = nullptr);

} // namespace vesk
