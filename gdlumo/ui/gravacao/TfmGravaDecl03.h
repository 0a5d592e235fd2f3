#pragma once
// "Assistente para Gravação", the result page. By the consistency run's
// bits it shows one panel: ready (no finding), warnings (with their
// report), or errors (their report, and the warnings' when there are some;
// no recording). On the ready and warnings panels the user gives the
// recording date, the drive and, in a retification, the CREA; Avançar
// writes the declaration files and opens the last page. Cancel while
// writing asks the writer to stop.

#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TCaixaMascara;
class TConvencoesFormulario;
class TDigitacao;

// The recording date (DDMMYYYY) against the base year: "0421" not a date,
// "0420" before the following year, "0423" after it, else "0000".
std::string CriticaDataGravacao(const std::string& data, int anoBase);

struct FalhaGravacao;
// What the clerk is told when the disk took no more of the file, or the
// file recorded before under that name is not to be replaced (read-only,
// another name on the disk): the file, the cause, and what became of the
// earlier one (CP1252); empty for any other failure.
std::string TextoFalhaGravacao(const FalhaGravacao& falha);

class TfmGravaDecl03 : public TPaginaGravacao {
  Q_OBJECT
public:
  TfmGravaDecl03(TdmDadosResp& dados, QListWidget* lbEmpresas00, QWidget* parent = nullptr);
  ~TfmGravaDecl03() override;

  // The date, drive and CREA of the ready and the warnings panels.
  struct CamposGravacao {
    TCaixaMascara* data = nullptr;
    QComboBox* drive = nullptr;
    QLabel* rotuloCrea = nullptr;
    QLineEdit* crea = nullptr;
  };

  QWidget* paPronto() const { return pronto_; }
  QWidget* paAvisos() const { return avisos_; }
  QWidget* paErros() const { return erros_; }
  QWidget* paGravando() const { return gravando_; }
  const CamposGravacao& CamposPronto() const { return camposPronto_; }
  const CamposGravacao& CamposAvisos() const { return camposAvisos_; }
  QLabel* lbNotaAvisos() const { return notaAvisos_; }
  QPushButton* bbRelatErros() const { return relatErros_; }
  QPushButton* bbRelatAvisos() const { return relatAvisos_; }
  QPushButton* bbVisualAvisos() const { return visualAvisos_; }
  QProgressBar* pbGravacao() const { return barra_; }
  QPushButton* bbVoltar() const { return voltar_; }
  QPushButton* bbAvancar() const { return avancar_; }
  QPushButton* bbCancelar() const { return cancelar_; }
  const std::vector<std::string>& Drives() const { return drives_; }

  // What the last Avançar recorded with.
  char DriveGravacao() const { return drive_; }
  const std::string& DataGravacao() const { return data_; }
  const std::string& HoraGravacao() const { return hora_; }
  bool Gravando() const { return gravandoFlag_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  CamposGravacao montaCampos(QWidget* painel, const char* sufixo);
  const CamposGravacao& camposVisiveis() const;
  bool criticaData(const CamposGravacao& campos);
  bool criticaDrive(const CamposGravacao& campos);
  void imprime(bool avisos);
  void avanca();
  void grava();
  void cancela();

  QListWidget* lbEmpresas00_;
  TConvencoesFormulario* convencoes_;
  QWidget* gravando_;
  QWidget* erros_;
  QWidget* pronto_;
  QWidget* avisos_;
  CamposGravacao camposPronto_, camposAvisos_;
  QLabel* notaAvisos_;
  QPushButton* relatErros_;
  QPushButton* relatAvisos_;
  QPushButton* visualAvisos_;
  QProgressBar* barra_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
  std::vector<std::string> drives_;
  char drive_ = 0;
  std::string data_;
  std::string hora_;
  bool avisosMostrado_ = false;
  bool gravandoFlag_ = false;
  TDigitacao* digitacao_ = nullptr;
};

} // namespace gdlumo
