// A restore of the declaration tables killed at any moment leaves them whole:
// the next start finds every table as before or every table of the archive,
// row for row, says so once, and leaves nothing behind in the data folder. A
// child program (EscritorFilhoMain.cpp) runs the restore window over the
// tables the data modules hold open, and the file-operation preload kills it
// at its n-th change of a file of the data folder (a rename, a removal, a
// folder made or removed, a link) or at a write of its journal; another
// child then runs what the program's start does.
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/backup/TfmBackup00.h"
#include "platform/files/Drives.h"
#include "platform/table/Transaction.h"
#include "platform/windows/Dialogs.h"
#include "support/FalhaNaPasta.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <gtest/gtest.h>


#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;
using gdlumo::teste::Linha;

struct Fim {
  bool morto = false;  // killed where the preload was asked to
  int codigo = -1;     // the exit code otherwise
};

// The preload's choice: in the data folder, the n-th operation of the key.
struct Interrupcao {
  std::string chave;
  int vez = 1;
};

// Each table's rows, in key order.
using Tabelas = std::vector<std::vector<Linha>>;

const QString kNadaRestaurado = QString::fromUtf8("Nada foi restaurado");
const QString kRestaurada = QString::fromUtf8("a cópia de segurança foi restaurada");

class RestauracaoTabelasInterrompida : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(discoC.path());
    gdlumo::teste::insereLinhas(banco, "bd8resp", {gdlumo::teste::responsavelPadrao()});
    gdlumo::teste::insereLinhas(banco, "Bd8emp", {gdlumo::teste::estabelecimentoPadrao()});
    insereVinculos(0, 30);
    // The archive: more links, other names, the descriptions of their codes
    // (as a restore leaves them).
    marca("ARQUIVO");
    insereVinculos(30, 60);
    gdlumo::CorrigeDescricoes(banco);
    ASSERT_EQ(executa("copia", arquivo).codigo, 0);
    doArquivo = tabelas();
    // Before the restore: the tables as they were.
    marca("ANTES");
    apagaVinculos(30, 60);
    antes = tabelas();
    ASSERT_NE(antes[0], doArquivo[0]);
    ASSERT_NE(antes[1], doArquivo[1]);
    ASSERT_NE(antes[2], doArquivo[2]);
    fs::create_directories(guardadas);
    for (const char* t : kArquivos) fs::copy_file(programa.dados() / t, guardadas / t);
    nomesAntes = nomes(programa.dados());
  }

  void insereVinculos(int de, int ate) {
    std::vector<Linha> linhas;
    for (int i = de; i < ate; ++i) {
      char pis[12];
      std::snprintf(pis, sizeof pis, "%011d", 10000000 + i);
      linhas.push_back(gdlumo::teste::vinculoPadrao(pis, "EMPREGADO " + std::to_string(i)));
    }
    gdlumo::teste::insereLinhas(banco, "Bd8vinc", linhas);
  }
  void apagaVinculos(int de, int ate) {
    platform::table::Transaction t(banco, {"bd8vinc"});
    for (int i = de; i < ate; ++i) {
      char pis[12];
      std::snprintf(pis, sizeof pis, "%011d", 10000000 + i);
      t.exec("delete from bd8vinc where CoPisPasepEmpregado = ?", {pis});
    }
    t.commit();
  }
  // Every table tells its moment apart.
  void marca(const std::string& quando) {
    platform::table::Transaction t(banco, {"bd8emp", "bd8vinc", "bd8resp"});
    t.exec("update bd8emp set NoRazaoEstabelecimento = ?", {"PADARIA " + quando});
    t.exec("update bd8vinc set NoEmpregado = substr(NoEmpregado, 1, 12) || ?", {" " + quando});
    t.exec("update bd8resp set NoResponsavelArquivo = ?", {"MARIA " + quando});
    t.commit();
  }
  Tabelas tabelas() const {
    return {gdlumo::teste::linhasDe(banco, "Bd8emp"), gdlumo::teste::linhasDe(banco, "Bd8vinc"),
            gdlumo::teste::linhasDe(banco, "bd8resp")};
  }

  // The data folder as before the restore: its tables, and nothing of a
  // restore in it.
  void repoe() {
    for (const auto& e : fs::directory_iterator(programa.dados()))
      if (!nomesAntes.count(e.path().filename().string())) fs::remove_all(e.path());
    for (const char* t : kArquivos)
      fs::copy_file(guardadas / t, programa.dados() / t, fs::copy_options::overwrite_existing);
  }

  Fim executa(const std::string& escritor, const fs::path& alvo, const std::optional<Interrupcao>& i = {}) {
    std::vector<std::string> argumentos = {ESCRITOR_FILHO, escritor, programa.pasta().string(),
                                           discoC.path().string(), alvo.string()};
    const testsupport::FimDoFilho f = testsupport::ExecutaFilho(argumentos, programa.dados(), i ? i->vez : 0, {},
                                                                i ? i->chave : "*", {"QT_QPA_PLATFORM=offscreen"});
    return {f.morto, f.codigo};
  }

  // The program's start: whether it went on, and the boxes it showed.
  struct Inicio {
    Fim fim;
    QStringList textos;
  };
  Inicio inicia(const std::optional<Interrupcao>& i = {}) {
    const fs::path saida = discoC / "inicio.txt";
    fs::remove(saida);
    Inicio r;
    r.fim = executa("inicio", saida, i);
    if (fs::exists(saida)) {
      r.textos = QString::fromStdString(testsupport::readFile(saida)).split("\n--\n");
      r.textos.removeAll(QString());
    }
    return r;
  }

  // What the start told and what it left: every table before the restore or
  // every table of the archive, told so when the restore had begun its
  // swap, then nothing more, and nothing of the restore left.
  void confere(const Inicio& inicio, bool aDizer, const std::string& onde) {
    SCOPED_TRACE(onde);
    ASSERT_EQ(inicio.fim.codigo, 0) << inicio.textos.join("|").toStdString();
    const Tabelas agora = tabelas();
    const bool comoAntes = agora == antes, comoArquivo = agora == doArquivo;
    ASSERT_TRUE(comoAntes || comoArquivo) << "the tables are a mix of the two dates (emp "
                                          << (agora[0] == antes[0]) << (agora[0] == doArquivo[0]) << ", vinc "
                                          << (agora[1] == antes[1]) << (agora[1] == doArquivo[1]) << ", resp "
                                          << (agora[2] == antes[2]) << (agora[2] == doArquivo[2]) << ")";
    ASSERT_LE(inicio.textos.size(), 1) << inicio.textos.join("|").toStdString();
    if (aDizer) {
      EXPECT_EQ(inicio.textos.size(), 1);
    }
    if (!inicio.textos.isEmpty()) {
      EXPECT_TRUE(inicio.textos[0].contains(comoAntes ? kNadaRestaurado : kRestaurada)) << inicio.textos[0].toStdString();
    }
    const Inicio outro = inicia();
    EXPECT_EQ(outro.fim.codigo, 0);
    EXPECT_TRUE(outro.textos.isEmpty()) << "told again: " << outro.textos.join("|").toStdString();
    EXPECT_EQ(nomes(programa.dados()), nomesAntes) << arvore(programa.dados() / "Work");
  }

  // What a folder holds, for a failure's message.
  static std::string arvore(const fs::path& pasta) {
    std::string r;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
      r += " " + fs::relative(it->path(), pasta).string();
    return r;
  }

  static std::set<std::string> nomes(const fs::path& pasta) {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(pasta)) r.insert(e.path().filename().string());
    return r;
  }

  // The restore killed where the first table of the archive is in place and
  // the others are not: found by looking. The kill's number; 0 when none.
  int mataNaMistura() {
    for (int vez = 1;; ++vez) {
      repoe();
      const Fim fim = executa("restaura", arquivo, Interrupcao{"muda *", vez});
      if (!fim.morto) return 0;
      if (!std::all_of(std::begin(kArquivos), std::end(kArquivos),
                       [&](const char* t) { return fs::exists(programa.dados() / t); }))
        continue;
      const Tabelas agora = tabelas();
      if (agora[0] == doArquivo[0] && agora[1] == antes[1]) return vez;
    }
  }

  static void copiaArvore(const fs::path& de, const fs::path& para) {
    fs::create_directories(para);
    for (const auto& e : fs::directory_iterator(de)) {
      const fs::path destino = para / e.path().filename();
      if (e.is_directory()) copiaArvore(e.path(), destino);
      else fs::copy_file(e.path(), destino);
      fs::permissions(destino, fs::status(e.path()).permissions());
      fs::last_write_time(destino, fs::last_write_time(e.path()));
    }
  }

  bool journalExiste() const {
    for (const char* n : {"restauracao.diario", "restauracao.concluida", "restauracao.desfeita"})
      if (fs::exists(programa.dados() / "Work" / n)) return true;
    return false;
  }

  static constexpr const char* kArquivos[] = {"bd8emp.db", "bd8vinc.db", "bd8resp.db"};
  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  testsupport::TempDir discoC;
  fs::path arquivo = discoC / "Lumo2009_backup.bkp";
  fs::path guardadas = discoC / "antes";
  Tabelas antes, doArquivo;
  std::set<std::string> nomesAntes;
};

// Killed at each change the restore makes in the data folder, and at each
// write of its journal; then started.
TEST_F(RestauracaoTabelasInterrompida, KilledAtEveryStepTheStartLeavesTheTablesOfOneDateAndSaysSoOnce) {
  int mortes = 0;
  for (const char* chave : {"muda *", "grava Work", "grava Work/restauracao-#/diario.novo"}) {
    for (int vez = 1;; ++vez) {
      const std::string onde = std::string(chave) + " #" + std::to_string(vez);
      repoe();
      const Fim fim = executa("restaura", arquivo, Interrupcao{chave, vez});
      if (!fim.morto) {
        // Run to its end: restored, and nothing left.
        ASSERT_EQ(fim.codigo, 0) << onde;
        EXPECT_EQ(tabelas(), doArquivo) << onde;
        EXPECT_EQ(nomes(programa.dados()), nomesAntes) << onde;
        break;
      }
      ++mortes;
      const bool aDizer = journalExiste();
      confere(inicia(), aDizer, onde);
      if (HasFatalFailure()) return;
    }
  }
  // The swap's renames and removals are among them.
  EXPECT_GT(mortes, 12);
}

// The start's own work, killed at each of its steps, is finished by the
// next start: the restore killed with the first table of the archive in
// place and the others not, then every step of the take-back.
TEST_F(RestauracaoTabelasInterrompida, TheTakeBackKilledAtEveryStepIsFinishedByTheNextStart) {
  const int mistura = mataNaMistura();
  ASSERT_GT(mistura, 0);
  // That moment kept, times and all (the journal knows its tables by them).
  const fs::path mortaEm = discoC / "morta";
  copiaArvore(programa.dados(), mortaEm);
  for (int vez = 1;; ++vez) {
    const std::string onde = "take-back #" + std::to_string(vez);
    fs::remove_all(programa.dados());
    copiaArvore(mortaEm, programa.dados());
    const Inicio morto = inicia(Interrupcao{"muda *", vez});
    if (!morto.fim.morto) {
      ASSERT_EQ(morto.fim.codigo, 0) << onde;
      EXPECT_EQ(tabelas(), antes) << onde;
      break;
    }
    confere(inicia(), false, onde);
    EXPECT_EQ(tabelas(), antes) << onde;
    if (HasFatalFailure()) return;
  }
}

// A journal that cannot be trusted (a byte changed) keeps the program from
// opening and changes nothing; put right, the next start takes the restore
// back.
TEST_F(RestauracaoTabelasInterrompida, ADamagedJournalStopsTheStartAndChangesNothing) {
  ASSERT_GT(mataNaMistura(), 0);
  const fs::path diario = programa.dados() / "Work" / "restauracao.diario";
  const std::string bom = testsupport::readFile(diario);
  std::string ruim = bom;
  ruim[ruim.find("\nC\t") + 3] = 'X';
  testsupport::writeFile(diario, ruim);
  const Tabelas misturadas = tabelas();
  const std::string arvoreAntes = arvore(programa.dados());

  const Inicio bloqueado = inicia();
  EXPECT_EQ(bloqueado.fim.codigo, 1);
  ASSERT_EQ(bloqueado.textos.size(), 1);
  EXPECT_TRUE(bloqueado.textos[0].contains(QString::fromUtf8("registro danificado")));
  EXPECT_TRUE(bloqueado.textos[0].contains(QString::fromUtf8("Até lá o programa não será aberto.")));
  EXPECT_EQ(tabelas(), misturadas);
  EXPECT_EQ(arvore(programa.dados()), arvoreAntes);

  testsupport::writeFile(diario, bom);
  confere(inicia(), true, "journal put right");
  EXPECT_EQ(tabelas(), antes);
}

// Right after a restore left in the middle, the backup refuses to write an
// archive of the mix (the last good archive stays as it was); once a start
// took the restore back, it writes one.
TEST_F(RestauracaoTabelasInterrompida, NoBackupOfTheMixUntilTheStartTookTheRestoreBack) {
  ASSERT_GT(mataNaMistura(), 0);
  const std::string bom = testsupport::readFile(arquivo);
  const fs::path copias = discoC / "copias";
  fs::create_directories(copias);
  fs::copy_file(arquivo, copias / "Lumo2009_backup.bkp");
  platform::DriveTable::instance().set({{'C', {discoC.path(), platform::DriveType::Fixed, 0}}});
  const auto grava = [&] {
    platform::ScriptedDialogs dialogos;
    gdlumo::TfmBackup00 janela;
    janela.show();
    dialogos.answerFile(QString::fromStdString((copias / "Lumo2009_backup.bkp").string()));
    dialogos.answer(platform::Result::Yes);
    janela.bbAction()->click();
    return dialogos.texts();
  };
  const QStringList recusada = grava();
  ASSERT_EQ(recusada.size(), 1);
  EXPECT_TRUE(recusada[0].contains(QString::fromUtf8("ainda não foi desfeita"))) << recusada[0].toStdString();
  EXPECT_TRUE(recusada[0].contains(QString::fromUtf8("Até lá não é possível gravar cópia de segurança.")));
  EXPECT_TRUE(testsupport::readFile(copias / "Lumo2009_backup.bkp") == bom);

  confere(inicia(), true, "taken back");
  EXPECT_EQ(grava().back(), QString::fromUtf8("Gravação da cópia bem sucedida."));
  EXPECT_FALSE(testsupport::readFile(copias / "Lumo2009_backup.bkp") == bom);
  platform::DriveTable::instance().reset();
}

// A table the restore put in and something changed afterwards is not
// deleted by the take-back: it is kept in a folder in sight and named.
TEST_F(RestauracaoTabelasInterrompida, ATablePutInAndChangedSinceIsKeptAsideAndNamed) {
  ASSERT_GT(mataNaMistura(), 0);
  {
    platform::table::Transaction t(banco, {"bd8emp"});
    t.exec("update bd8emp set NoRazaoEstabelecimento = 'MUDADA DEPOIS'");
    t.commit();
  }
  const Inicio inicio = inicia();
  ASSERT_EQ(inicio.fim.codigo, 0);
  ASSERT_EQ(inicio.textos.size(), 1);
  EXPECT_TRUE(inicio.textos[0].contains(kNadaRestaurado));
  EXPECT_TRUE(inicio.textos[0].contains(QString::fromUtf8("  - bd8emp.db: foi colocado na pasta de dados pela "
                                                          "restauração e alterado depois dela")))
      << inicio.textos[0].toStdString();
  EXPECT_EQ(tabelas(), antes);
  std::vector<fs::path> guardadas;
  for (const auto& e : fs::directory_iterator(programa.dados()))
    if (e.path().filename().string().starts_with("Restauração interrompida ")) guardadas.push_back(e.path());
  ASSERT_EQ(guardadas.size(), 1u);
  const platform::table::Database guardada("GUARDADA", guardadas[0]);
  EXPECT_EQ(gdlumo::teste::linhasDe(guardada, "Bd8emp").at(0).at("NoRazaoEstabelecimento"), "MUDADA DEPOIS");
  EXPECT_FALSE(fs::exists(programa.dados() / "Work"));
}

} // namespace
