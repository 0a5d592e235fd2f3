#pragma once
// "Cópia de Segurança (Gravar)": saves the three declaration tables into an
// archive titled "Lumo" + base year, split into volumes by the room on the
// chosen drive.

#include "gdlumo/ui/backup/TJanelaCopia.h"

namespace gdlumo {

class TfmBackup00 : public TJanelaCopia {
  Q_OBJECT
public:
  explicit TfmBackup00(QWidget* parent = nullptr);

  // Iniciar: the archive's name (an archive there is replaced only after
  // the question), the volume size, the backup; the window closes
  // afterwards, also when the dialog was cancelled. Refused while a restore
  // left in the middle was not taken back.
  void bbActionClick();
  // The volume size from the free space of the chosen archive's drive; the
  // drive is always taken as usable.
  bool VerificaEspaco();
  // The work list of the three tables into the archive; a whole archive is
  // reported.
  void GravaCopia();

protected:
  // Whether the archive chosen may be written: a file there only after
  // "... já existe: é a cópia de segurança gravada em ... Deseja
  // substituí-la?" is answered Yes (No is the default).
  bool SubstituiCopia(const QString& arquivo);
  void MostraErro(const std::string& textoMotor) override;
  void DiscoInserido() override { VerificaEspaco(); }

private:
  bool anterior_ = false;  // an archive was there under the name chosen
};

} // namespace gdlumo
