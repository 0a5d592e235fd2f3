// Backup and restore from the main window's commands, as a clerk does it:
// save, lose the declarations, restore; the commands that need a stored
// declaration come back with it.
#include "CopiaTeste.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/TfmGDLUMO.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

using namespace gdlumo;
using namespace gdlumo_test;

namespace {

// Presses Iniciar of the backup or restore window once it is up.
void IniciaQuandoAberta() {
  QTimer::singleShot(0, [] {
    auto* janela = qobject_cast<TJanelaCopia*>(QApplication::activeModalWidget());
    ASSERT_NE(janela, nullptr);
    janela->bbAction()->click();
  });
}

TEST_F(CopiaTeste, BackupAndRestoreFromTheMainWindow) {
  TdmGDLumo codigos(programa.dados());
  TdmEntradaDados entrada(programa.dados());
  TfmGDLUMO principal;
  principal.show();
  Preenche(dados, 2, 3, "PRINCIPAL");
  principal.ControlaBotoes();
  const auto guardadas = Declaracoes();
  ASSERT_TRUE(principal.acao(Comando::BackupGravar)->isEnabled());

  dialogos.answerFile(QString::fromStdString((programa.dados() / "Lumo2009_backup.bkp").string()));
  IniciaQuandoAberta();
  principal.acao(Comando::BackupGravar)->trigger();
  ASSERT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Gravação da cópia bem sucedida.")});

  // Every declaration lost: the commands that need one go off (the backup's
  // among them).
  for (const char* t : {"Bd8emp", "Bd8vinc", "bd8resp"}) {
    platform::table::Table tabela(dados, t);
    tabela.open();
    tabela.emptyTable();
  }
  principal.ControlaBotoes();
  EXPECT_FALSE(principal.acao(Comando::BackupGravar)->isEnabled());
  ASSERT_TRUE(principal.acao(Comando::BackupRestaurar)->isEnabled());

  dialogos.clear();
  dialogos.answer(platform::Result::Yes);
  dialogos.answerFile(QString::fromStdString((programa.dados() / "Lumo2009_backup.bkp").string()));
  IniciaQuandoAberta();
  principal.acao(Comando::BackupRestaurar)->trigger();
  EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8("Restauração da cópia bem sucedida."));
  EXPECT_EQ(Declaracoes(), guardadas);
  EXPECT_FALSE(TrabalhoExiste());
  EXPECT_TRUE(principal.acao(Comando::BackupGravar)->isEnabled());
}

} // namespace
