#pragma once
// What the backup and the restore windows share: the instructions, the
// progress bar and its label (hidden until a run), Iniciar and Cancelar, no
// close box (and, while a run goes, no title bar), the engine with its
// progress, volume and error handlers, and Cancel, which asks before
// stopping a running job. A window closes only once its run has returned: a
// close asked for meanwhile (Cancel, Esc, the window manager) stops the job
// at most.

#include "gdlumo/backup/TBackupFile.h"
#include "gdlumo/ui/TBarraProgresso.h"

#include <QDialog>

#include <chrono>
#include <string>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TJanelaCopia : public QDialog {
  Q_OBJECT
public:
  QPushButton* bbAction() const { return bbAction_; }
  QPushButton* bbCancel() const { return bbCancel_; }
  QProgressBar* barra() const { return barra_; }
  QLabel* rotuloProgresso() const { return rotulo_; }
  QPlainTextEdit* meDicas() const { return meDicas_; }

  TBackupFile& Motor() { return motor_; }
  // The archive chosen in the dialog (UTF-8 path).
  const std::string& Arquivo() const { return arquivo_; }
  bool Executando() const { return executando_; }

  // Cancelar: while the engine runs, "Cancelar o processo de ... ?" and, on
  // Yes, the engine stops; the window closes when the run has returned.
  // Otherwise it closes at once.
  void bbCancelClick();
  void reject() override;

protected:
  struct Textos {
    QString nome;        // object name
    QString titulo;
    QString dicas;       // paragraphs of the memo
    QString progresso;   // the label over the bar
    QString cancelar;    // the question of Cancel
    int ajuda;           // help context
  };
  TJanelaCopia(QWidget* parent, const Textos& textos);

  void showEvent(QShowEvent* evento) override;
  // Makes the program folder the current one again: file dialogs move it.
  void done(int resultado) override;

  // The bar at 0 and its label, shown and painted.
  void MostraProgresso();
  // The engine's percentage on the bar, at most a few times a second.
  void MostraPercentual(int percentual);
  // The engine's error; the run stops.
  virtual void MostraErro(const std::string& textoMotor) = 0;
  // A further volume's disk answers (the backup measures its room).
  virtual void DiscoInserido() {}

  // Runs the body with Iniciar disabled and the run flag set.
  template <typename F> void Executa(F&& corpo) {
    Marca marca(*this);
    corpo();
  }

  std::string arquivo_;
  TBackupFile motor_;

private:
  class Marca {
  public:
    explicit Marca(TJanelaCopia& j);
    ~Marca();
    Marca(const Marca&) = delete;
    Marca& operator=(const Marca&) = delete;

  private:
    TJanelaCopia& janela_;
  };
  void PedeVolume(std::uint16_t volume, bool& continua);

  QPlainTextEdit* meDicas_;
  QLabel* rotulo_;
  QProgressBar* barra_;
  QPushButton* bbAction_;
  QPushButton* bbCancel_;
  TBarraProgresso progresso_;
  QString perguntaCancelar_;
  bool executando_ = false;
  int mostrado_ = 0;
  std::chrono::steady_clock::time_point mostradoEm_;
};

} // namespace gdlumo
