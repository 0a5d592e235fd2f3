// The journaled swap on plain folders, with real processes: killed after
// every change it makes to a folder, and its take-back killed after every
// change of its own, the take-back that follows always ends in the data
// folder as it was before the swap; a complete swap is never taken back.
// What someone changed since the swap is kept in sight, never deleted; a
// file another process holds stops the take-back before anything moves;
// the journal's identities know no device number.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "support/TravaInteira.h"

#include "vesk2010/model/trabalho/Troca.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

// Every file under a folder (relative path, its content), the work folder
// left out.
std::map<std::string, std::string> Retrato(const fs::path& dados) {
  std::map<std::string, std::string> r;
  for (auto it = fs::recursive_directory_iterator(dados); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), dados).string();
    if (rel == "TEMP") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) r[rel] = readFile(it->path());
  }
  return r;
}

// The journal as a program before its checksum wrote it: "restauracao 3",
// its last line "fim".
std::string SemSoma(std::string t) {
  t.replace(0, t.find('\t'), "restauracao 3");
  t.erase(t.rfind("fim\t") + 3);
  return t + "\n";
}

class Troca : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(Trabalho() / vesk::TTroca::kDescompactada);
    writeFile(Dados() / "CAT.FDB", "catálogo do escritório");
    writeFile(Dados() / "A.FDB", "declaração A do escritório");
    writeFile(Dados() / "B.FDB", "declaração B do escritório");
    writeFile(Copia() / "A.FDB", "declaração A da cópia");
    writeFile(Copia() / "N.FDB", "declaração N da cópia");
    antes_ = Retrato(Dados());
  }
  void TearDown() override {
    vesk::DefineAposOperacao({});
    vesk::TTroca::DefineAposPasso({});
    vesk::DefineEspacoLivre(std::nullopt);
  }

  fs::path Dados() const { return pasta_.path() / "dados"; }
  fs::path Trabalho() const { return Dados() / "TEMP" / "Restauracao"; }
  fs::path Copia() const { return Trabalho() / vesk::TTroca::kDescompactada; }

  // The catalogue copied and written in place, A and B set aside, A and N
  // of the archive put in: both kinds of restore in one.
  vesk::TTroca Plano() {
    vesk::TTroca t(Dados(), Trabalho(), "ficha");
    t.Copia("CAT.FDB");
    t.Separa("A.FDB");
    t.Separa("B.FDB");
    t.Coloca("A.FDB", "A.FDB");
    t.Coloca("N.FDB", "N.FDB");
    return t;
  }
  // The whole swap; the catalogue written as an engine writes it, in place.
  bool Executa() {
    vesk::TTroca t = Plano();
    if (!t.Trava().empty() || !t.Grava()) return false;
    vesk::TTroca::TFalhaMovimento falha;
    if (!t.Executa(falha, {})) return false;
    t.SoltaParaEscrita("CAT.FDB", false);
    {
      std::fstream f(Dados() / "CAT.FDB", std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(0);
      f << "CATÁLOGO";
    }
    return t.RetomaAposEscrita("CAT.FDB") && t.Conclui();
  }
  // The take-back of what the journal says, as a later run does it.
  vesk::TTroca::TDesfazimento Desfaz() {
    std::optional<vesk::TTroca> t = vesk::TTroca::Le(Dados(), Trabalho(), std::string("ficha"));
    EXPECT_TRUE(t.has_value());
    if (!t) return {};
    if (t->Concluida()) {
      vesk::TTroca::TDesfazimento d;
      d.completo = true;
      return d;
    }
    return t->Desfaz();
  }
  // A body in a child, killed right after its n-th change to a folder;
  // true when it was (false: it ended before).
  static bool MataApos(int n, const std::function<void()>& corpo) {
    const ChildProcess::End fim = ChildProcess::run([&] {
      int vistas = 0;
      vesk::DefineAposOperacao([&] {
        if (++vistas == n) ChildProcess::stopHere();
      });
      corpo();
      return 0;
    });
    return fim.killed;
  }

  TempDir pasta_;
  std::map<std::string, std::string> antes_;
};

} // namespace

TEST_F(Troca, KilledAfterAnyChangeOfTheSwapOrOfItsTakeBackTheTakeBackEndsInTheDataFolderAsBefore) {
  if (ChildProcess::ranAlone()) return;
  // Every run starts from this folder, copied with its files' times.
  const fs::path limpo = pasta_.path() / "limpo";
  const fs::path meio = pasta_.path() / "meio";
  const auto copia = [](const fs::path& de, const fs::path& para) {
    fs::remove_all(para);
    fs::create_directories(para.parent_path());
    return std::system(("cp -a '" + de.string() + "' '" + para.string() + "'").c_str()) == 0;
  };
  ASSERT_TRUE(copia(Dados(), limpo));
  // The swap through, for the data folder after it.
  ASSERT_TRUE(Executa());
  const std::map<std::string, std::string> depois = Retrato(Dados());
  ASSERT_NE(depois, antes_);
  int casos = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("swap killed after change " + std::to_string(n));
    ASSERT_TRUE(copia(limpo, Dados()));
    if (!MataApos(n, [&] { Executa(); })) break;
    ASSERT_TRUE(copia(Dados(), meio));
    if (!vesk::TTroca::TemDiario(Trabalho())) {
      // Nothing of the data folder moved yet.
      EXPECT_EQ(Retrato(Dados()), antes_);
      continue;
    }
    const bool concluida = fs::exists(Trabalho() / "restauracao.concluida");
    // The take-back itself killed after each of its changes, then done.
    // The copies keep the files' content and times, not their inodes: what
    // a file system that numbers its files at each mount does too.
    for (int m = 1;; ++m) {
      SCOPED_TRACE("take-back killed after change " + std::to_string(m));
      ASSERT_TRUE(copia(meio, Dados()));
      const bool morto = MataApos(m, [&] { Desfaz(); });
      const vesk::TTroca::TDesfazimento d = Desfaz();
      EXPECT_TRUE(d.completo);
      EXPECT_TRUE(d.guardados.empty());
      EXPECT_EQ(Retrato(Dados()), concluida ? depois : antes_);
      ++casos;
      if (!morto) break;
    }
  }
  EXPECT_GT(casos, 10);
}

// What someone changed after the swap put it in, or wrote it, is kept in
// one folder in sight with why; a file the swap never put there, found in
// the place of one it set aside, too. The data folder ends as before.
TEST_F(Troca, WhatChangedSinceTheSwapIsKeptInSightNeverDeleted) {
  if (ChildProcess::ranAlone()) return;
  vesk::TTroca t = Plano();
  ASSERT_TRUE(t.Trava().empty());
  ASSERT_TRUE(t.Grava());
  vesk::TTroca::TFalhaMovimento falha;
  ASSERT_TRUE(t.Executa(falha, {}));
  t.SoltaParaEscrita("CAT.FDB", false);
  writeFile(Dados() / "CAT.FDB", "catálogo que a restauração gravou");
  ASSERT_TRUE(t.RetomaAposEscrita("CAT.FDB"));
  t.Solta();
  // After the run: the catalogue written again, A of the archive changed,
  // B's place taken by a file of someone else.
  writeFile(Dados() / "CAT.FDB", "catálogo mudado depois");
  {
    std::ofstream f(Dados() / "A.FDB", std::ios::app | std::ios::binary);
    f << " e mais";
  }
  writeFile(Dados() / "B.FDB", "outro B");
  const vesk::TTroca::TDesfazimento d = Desfaz();
  ASSERT_TRUE(d.completo);
  ASSERT_FALSE(d.pastaGuardados.empty());
  EXPECT_EQ(d.pastaGuardados.parent_path(), Dados());
  EXPECT_EQ(d.pastaGuardados.filename().string().rfind("Restauração interrompida ", 0), 0u);
  std::map<std::string, vesk::TTroca::Motivo> motivos;
  for (const auto& g : d.guardados) motivos[g.nome] = g.motivo;
  EXPECT_EQ(motivos, (std::map<std::string, vesk::TTroca::Motivo>{
                         {"A.FDB", vesk::TTroca::Motivo::AlteradoAposColocado},
                         {"B.FDB", vesk::TTroca::Motivo::Alheio},
                         {"CAT.FDB", vesk::TTroca::Motivo::AlteradoAposGravado}}));
  std::map<std::string, std::string> esperado = antes_;
  const std::string pasta = d.pastaGuardados.filename().string();
  esperado[pasta + "/A.FDB"] = "declaração A da cópia e mais";
  esperado[pasta + "/B.FDB"] = "outro B";
  esperado[pasta + "/CAT.FDB"] = "catálogo mudado depois";
  EXPECT_EQ(Retrato(Dados()), esperado);
  EXPECT_TRUE(fs::exists(Trabalho() / "restauracao.desfeita"));
}

// A file another process holds with the whole-file lock a database engine
// takes stops the take-back before anything moves, and names it; once let
// go, the take-back ends. While the swap runs, such a lock is refused to
// any other process on every file of the swap.
TEST_F(Troca, AFileHeldElsewhereStopsTheTakeBackBeforeAnythingMovesAndTheSwapHoldsItsOwn) {
  if (ChildProcess::ranAlone()) return;
  const auto outroProcessoTrava = [](const fs::path& arquivo) {
    const ChildProcess::End fim = ChildProcess::run([&] {
      const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
      return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
    });
    return fim.exitCode == 0;
  };
  {
    vesk::TTroca t = Plano();
    ASSERT_TRUE(t.Trava().empty());
    for (const fs::path& f : {Dados() / "CAT.FDB", Dados() / "A.FDB", Dados() / "B.FDB", Copia() / "N.FDB"})
      EXPECT_FALSE(outroProcessoTrava(f)) << f;
    ASSERT_TRUE(t.Grava());
    vesk::TTroca::TFalhaMovimento falha;
    ASSERT_TRUE(t.Executa(falha, {}));
    for (const fs::path& f : {Dados() / "A.FDB", Dados() / "N.FDB", Trabalho() / "anteriores" / "B.FDB"})
      EXPECT_FALSE(outroProcessoTrava(f)) << f;
  }
  // The run ended there: a process holds N, which the swap put in.
  TravaInteira dono(Dados() / "N.FDB");
  ASSERT_TRUE(dono.Presa());
  const auto meio = Retrato(Dados());
  const vesk::TTroca::TDesfazimento preso = Desfaz();
  EXPECT_FALSE(preso.completo);
  EXPECT_EQ(preso.emUso, std::vector<std::string>{"N.FDB"});
  EXPECT_EQ(Retrato(Dados()), meio);
  dono.Solta();
  const vesk::TTroca::TDesfazimento d = Desfaz();
  EXPECT_TRUE(d.completo);
  EXPECT_EQ(Retrato(Dados()), antes_);
}

// The journal's identities know no device: a journal of the earlier version
// naming another device number is taken back all the same; a full device
// does not keep a take-back from saying it is done.
TEST_F(Troca, AJournalOfAnotherDeviceNumberIsTakenBackAndAFullDeviceStillMarksItDone) {
  // The swap of the earlier version, by hand: A set aside, A and N put in.
  fs::create_directories(Trabalho() / "anteriores");
  fs::create_directories(Trabalho() / "copias");
  fs::rename(Dados() / "A.FDB", Trabalho() / "anteriores" / "A.FDB");
  fs::rename(Copia() / "A.FDB", Dados() / "A.FDB");
  fs::rename(Copia() / "N.FDB", Dados() / "N.FDB");
  const auto linha = [&](char tipo, const std::string& nome, const fs::path& arquivo) {
    struct stat st {};
    EXPECT_EQ(::lstat(arquivo.c_str(), &st), 0);
    const long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return std::string(1, tipo) + "\t" + nome + "\t" + nome + "\t" + std::to_string(st.st_dev + 77) + "\t" +
           std::to_string(st.st_ino) + "\t" + std::to_string(st.st_size) + "\t" + std::to_string(mtime) + "\t0\t-\n";
  };
  writeFile(Trabalho() / "restauracao.diario", "restauracao 2\tficha\t1\n" +
                                                   linha('S', "A.FDB", Trabalho() / "anteriores" / "A.FDB") +
                                                   linha('C', "A.FDB", Dados() / "A.FDB") +
                                                   linha('C', "N.FDB", Dados() / "N.FDB") + "fim\n");
  vesk::DefineEspacoLivre(0);
  const vesk::TTroca::TDesfazimento d = Desfaz();
  EXPECT_TRUE(d.completo);
  EXPECT_TRUE(d.marcada);
  EXPECT_EQ(Retrato(Dados()), antes_);
  EXPECT_TRUE(fs::exists(Trabalho() / "restauracao.desfeita"));
}

// Why a file is kept aside comes from what the journal knows of its name,
// never from file numbers, which a file system may give anew at each
// mount: a file the swap put in and that changed since, in a data folder
// whose files have other numbers now, is told as the swap's, changed; a
// catalogue the swap let go for its write and whose write the journal never
// got to record is told as that, not as changed after the write.
TEST_F(Troca, WhyAFileIsKeptComesFromTheJournalNotFromFileNumbers) {
  vesk::TTroca t = Plano();
  ASSERT_TRUE(t.Trava().empty());
  ASSERT_TRUE(t.Grava());
  vesk::TTroca::TFalhaMovimento falha;
  ASSERT_TRUE(t.Executa(falha, {}));
  t.SoltaParaEscrita("CAT.FDB", false);
  writeFile(Dados() / "CAT.FDB", "catálogo que a restauração gravou");
  // Ended here, before the journal recorded the catalogue's write.
  t.Solta();
  // Every file of the data folder under a new number, A changed besides.
  for (const char* nome : {"A.FDB", "N.FDB", "CAT.FDB"}) {
    const fs::path arquivo = Dados() / nome;
    fs::copy_file(arquivo, Dados() / "novo", fs::copy_options::overwrite_existing);
    struct stat st {};
    ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
    fs::rename(Dados() / "novo", arquivo);
    struct timespec tempos[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, arquivo.c_str(), tempos, 0), 0);
  }
  {
    std::ofstream f(Dados() / "A.FDB", std::ios::app | std::ios::binary);
    f << " e mais";
  }
  const vesk::TTroca::TDesfazimento d = Desfaz();
  ASSERT_TRUE(d.completo);
  std::map<std::string, vesk::TTroca::Motivo> motivos;
  for (const auto& g : d.guardados) motivos[g.nome] = g.motivo;
  EXPECT_EQ(motivos, (std::map<std::string, vesk::TTroca::Motivo>{
                         {"A.FDB", vesk::TTroca::Motivo::AlteradoAposColocado},
                         {"CAT.FDB", vesk::TTroca::Motivo::AlteradoAposCopiado}}));
  // N, as the swap put it, went; the data folder is as before but for what
  // was kept.
  std::map<std::string, std::string> esperado = antes_;
  const std::string pasta = d.pastaGuardados.filename().string();
  esperado[pasta + "/A.FDB"] = "declaração A da cópia e mais";
  esperado[pasta + "/CAT.FDB"] = "catálogo que a restauração gravou";
  EXPECT_EQ(Retrato(Dados()), esperado);
  // Told again later from the journal alone, the same.
  const std::optional<vesk::TTroca> lido = vesk::TTroca::Le(Dados(), Trabalho(), std::string("ficha"));
  ASSERT_TRUE(lido && lido->Desfeita());
  std::map<std::string, vesk::TTroca::Motivo> depois;
  for (const auto& g : lido->Guardados()) depois[g.nome] = g.motivo;
  EXPECT_EQ(depois, motivos);
}

// A journal is read whole or not at all, and what could not be read says
// why: one of a later version of the program, or one with a damaged line,
// is never taken for no journal. Its checksum sees a line that still reads
// as one: a byte of a name changed, a line gone. One written before the
// checksum is read as it always was.
TEST_F(Troca, AJournalOfALaterVersionOrWithADamagedLineIsToldAsSuch) {
  vesk::TTroca t = Plano();
  ASSERT_TRUE(t.Trava().empty());
  ASSERT_TRUE(t.Grava());
  t.Solta();
  const fs::path diario = Trabalho() / "restauracao.diario";
  const std::string original = readFile(diario);
  using R = vesk::TLeituraDiario::Resultado;
  const auto le = [&] { return vesk::TTroca::LeDiario(Dados(), Trabalho(), std::string("ficha")).resultado; };
  EXPECT_EQ(le(), R::Lido);
  std::string posterior = original;
  posterior.replace(0, posterior.find('\t'), "restauracao 5");
  // B's line: a byte of its name changed, or the line gone.
  const auto linhaB = original.find("\nS\tB.FDB\n");
  ASSERT_NE(linhaB, std::string::npos);
  std::string umByte = original;
  umByte[linhaB + 3] = 'C';
  std::string semLinha = original;
  semLinha.erase(linhaB, 8);
  // Written before the checksum: "restauracao 3", its last line "fim".
  std::string semSoma = original;
  semSoma.replace(0, semSoma.find('\t'), "restauracao 3");
  semSoma.erase(semSoma.rfind("fim\t") + 3);
  semSoma += "\n";
  // The checksum of a file put in, no longer one.
  std::string danificado = original;
  const auto inicio = danificado.find("\nC\t");
  ASSERT_NE(inicio, std::string::npos);
  const auto fim = danificado.find('\n', inicio + 1);
  const auto tab = danificado.rfind('\t', fim);
  danificado.replace(tab + 1, fim - tab - 1, "zz");
  const struct {
    const char* nome;
    std::string conteudo;
    R resultado;
  } casos[] = {
      {"a later version's", posterior, R::OutraVersao},
      {"a later version's, cut short", posterior.substr(0, posterior.size() / 2), R::OutraVersao},
      {"a damaged line", danificado, R::Danificado},
      {"cut short", original.substr(0, original.size() - 2), R::Danificado},
      {"another run's", "restauracao 3\toutra\t1\nfim\n", R::Danificado},
      {"one byte of a name changed", umByte, R::Danificado},
      {"a line gone", semLinha, R::Danificado},
      {"its checksum gone", original.substr(0, original.rfind("fim\t") + 3) + "\n", R::Danificado},
      {"written before the checksum", semSoma, R::Lido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    writeFile(diario, c.conteudo);
    EXPECT_EQ(le(), c.resultado);
    EXPECT_TRUE(vesk::TTroca::TemDiario(Trabalho()));
  }
  fs::remove(diario);
  EXPECT_EQ(le(), R::Ausente);
}

// A journal written before the checksum cannot prove that it lost no line:
// it is trusted only where what it says agrees with the files. Killed after
// any change of the swap or of its take-back, such a journal agrees with
// what the run left, and is taken back as it always was.
TEST_F(Troca, AJournalWithoutItsChecksumThatAgreesWithTheFilesIsTakenBackAfterAKillAtAnyStep) {
  if (ChildProcess::ranAlone()) return;
  const fs::path limpo = pasta_.path() / "limpo";
  const fs::path meio = pasta_.path() / "meio";
  const auto copia = [](const fs::path& de, const fs::path& para) {
    fs::remove_all(para);
    fs::create_directories(para.parent_path());
    return std::system(("cp -a '" + de.string() + "' '" + para.string() + "'").c_str()) == 0;
  };
  ASSERT_TRUE(copia(Dados(), limpo));
  ASSERT_TRUE(Executa());
  const std::map<std::string, std::string> depois = Retrato(Dados());
  int casos = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("swap killed after change " + std::to_string(n));
    ASSERT_TRUE(copia(limpo, Dados()));
    if (!MataApos(n, [&] { Executa(); })) break;
    if (!vesk::TTroca::TemDiario(Trabalho())) continue;
    for (const char* nome : {"restauracao.diario", "restauracao.concluida"})
      if (fs::exists(Trabalho() / nome)) writeFile(Trabalho() / nome, SemSoma(readFile(Trabalho() / nome)));
    const bool concluida = fs::exists(Trabalho() / "restauracao.concluida");
    ASSERT_TRUE(copia(Dados(), meio));
    for (int m = 1;; ++m) {
      SCOPED_TRACE("take-back killed after change " + std::to_string(m));
      ASSERT_TRUE(copia(meio, Dados()));
      const bool morto = MataApos(m, [&] { Desfaz(); });
      EXPECT_EQ(vesk::TTroca::LeDiario(Dados(), Trabalho(), std::string("ficha")).resultado,
                vesk::TLeituraDiario::Resultado::Lido);
      const vesk::TTroca::TDesfazimento d = Desfaz();
      EXPECT_TRUE(d.completo);
      EXPECT_TRUE(d.guardados.empty());
      EXPECT_EQ(Retrato(Dados()), concluida ? depois : antes_);
      ++casos;
      if (!morto) break;
    }
  }
  EXPECT_GT(casos, 10);
}

// Such a journal that does not agree with the files (a line lost, a file
// set aside gone) cannot be judged, as a damaged one: a file moved aside
// by it would be moved for a reason the program never saw. Nothing is read
// from it, so nothing moves.
TEST_F(Troca, AJournalWithoutItsChecksumThatDisagreesWithTheFilesCannotBeJudged) {
  if (ChildProcess::ranAlone()) return;
  using R = vesk::TLeituraDiario::Resultado;
  const auto semLinha = [](std::string t, const std::string& linha) {
    const auto p = t.find("\n" + linha + "\n");
    if (p != std::string::npos) t.erase(p + 1, linha.size() + 1);
    return t;
  };
  struct Caso {
    const char* nome;
    bool executa;  // the moves made (else only the journal written)
    std::function<void()> depois;
    std::function<std::string(const std::string&)> diario;
  };
  const Caso casos[] = {
      {"a line of a file set aside lost after it was set aside", true, {},
       [&](const std::string& t) { return semLinha(t, "S\tB.FDB"); }},
      {"a line of a file set aside lost before it was set aside", false, {},
       [&](const std::string& t) { return semLinha(t, "S\tA.FDB"); }},
      {"a file set aside gone from where it was set aside", true,
       [&] { fs::remove(Trabalho() / "anteriores" / "B.FDB"); }, {}},
      {"a file set aside gone, the file put in its place there", true,
       [&] { fs::remove(Trabalho() / "anteriores" / "A.FDB"); }, {}},
      {"the line of a copy lost", false, {}, [&](const std::string& t) {
         const auto p = t.find("\nK\t");
         std::string r = t;
         r.erase(p + 1, t.find('\n', p + 1) - p);
         return r;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(Dados());
    SetUp();
    {
      vesk::TTroca t = Plano();
      ASSERT_TRUE(t.Trava().empty());
      ASSERT_TRUE(t.Grava());
      vesk::TTroca::TFalhaMovimento falha;
      if (c.executa) {
        ASSERT_TRUE(t.Executa(falha, {}));
      }
    }
    const fs::path diario = Trabalho() / "restauracao.diario";
    std::string texto = SemSoma(readFile(diario));
    if (c.diario) texto = c.diario(texto);
    writeFile(diario, texto);
    if (c.depois) c.depois();
    // The same journal with its lines whole agrees.
    const auto meio = Retrato(pasta_.path());
    EXPECT_EQ(vesk::TTroca::LeDiario(Dados(), Trabalho(), std::string("ficha")).resultado, R::Danificado);
    EXPECT_FALSE(vesk::TTroca::Le(Dados(), Trabalho(), std::string("ficha")).has_value());
    EXPECT_EQ(Retrato(pasta_.path()), meio);
  }
}

// Whatever is in the work folder that the restore did not put there (a
// clerk's notes, a copy put beside the archive's files, a folder of
// another program, a file in the folder of the files set aside) is never
// deleted: a take-back, and the look at a swap that completed, move it in
// sight with the files kept aside, under "Pasta de trabalho" and its own
// path, and name it. What is the swap's own stays for the work folder's
// removal.
TEST_F(Troca, WhatTheRestoreDidNotPutInItsWorkFolderIsKeptInSightNeverDeleted) {
  for (const bool completa : {false, true}) {
    SCOPED_TRACE(completa ? "complete" : "taken back");
    fs::remove_all(Dados());
    SetUp();
    if (completa) {
      ASSERT_TRUE(Executa());
    } else {
      vesk::TTroca t = Plano();
      ASSERT_TRUE(t.Trava().empty());
      ASSERT_TRUE(t.Grava());
      vesk::TTroca::TFalhaMovimento falha;
      ASSERT_TRUE(t.Executa(falha, {}));
    }
    const std::map<std::string, std::string> alheios = {
        {"notas.txt", "notas do escritório"},
        {"copia/VESK2010987654320001982009.FDB", "declaração que o escritório guardou ali"},
        {"pasta_cliente/a.txt", "do cliente"},
        {"anteriores/extra.txt", "posto ali depois"},
    };
    for (const auto& [nome, conteudo] : alheios) writeFile(Trabalho() / nome, conteudo);
    vesk::TTroca::TDesfazimento d;
    std::optional<vesk::TTroca> lida = vesk::TTroca::Le(Dados(), Trabalho(), std::string("ficha"));
    ASSERT_TRUE(lida.has_value());
    if (completa) lida->Recolhe(d);
    else d = lida->Desfaz();
    ASSERT_TRUE(d.completo);
    std::vector<std::string> nomes;
    for (const auto& g : d.guardados) {
      nomes.push_back(g.nome);
      EXPECT_EQ(g.motivo, vesk::TTroca::Motivo::ForaDoRegistro) << g.nome;
    }
    EXPECT_EQ(nomes, (std::vector<std::string>{"Pasta de trabalho\\anteriores\\extra.txt",
                                               "Pasta de trabalho\\copia\\VESK2010987654320001982009.FDB",
                                               "Pasta de trabalho\\notas.txt", "Pasta de trabalho\\pasta_cliente"}));
    for (const auto& [nome, conteudo] : alheios) {
      EXPECT_EQ(readFile(d.pastaGuardados / "Pasta de trabalho" / nome), conteudo) << nome;
      EXPECT_FALSE(fs::exists(Trabalho() / nome)) << nome;
    }
    // Taken back, the data folder as before but for the kept folder.
    if (!completa) {
      std::map<std::string, std::string> esperado = antes_;
      for (const auto& [nome, conteudo] : alheios)
        esperado[d.pastaGuardados.filename().string() + "/Pasta de trabalho/" + nome] = conteudo;
      EXPECT_EQ(Retrato(Dados()), esperado);
    }
    // Told again later from the folder alone, the same.
    std::vector<std::string> depois;
    for (const auto& g : vesk::TTroca::Le(Dados(), Trabalho(), std::string("ficha"))->Guardados())
      depois.push_back(g.nome);
    EXPECT_EQ(depois, nomes);
  }
}

// A name the journal cannot hold is named, as the clerk can read it.
TEST_F(Troca, ANameTheJournalCannotHoldIsNamed) {
  vesk::TTroca t = Plano();
  EXPECT_EQ(t.NomeInvalido(), "");
  t.Separa("VESK\tX.FDB");
  EXPECT_EQ(t.NomeInvalido(), "VESK?X.FDB");
  EXPECT_FALSE(t.NomesValidos());
}

// A restore keeps who may read and write the clerk's files: a file put in
// over one of the data folder takes its mode; a file new to the folder
// keeps the one it was unpacked with.
TEST_F(Troca, AFilePutInOverOneSetAsideTakesItsMode) {
  fs::permissions(Dados() / "A.FDB", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::permissions(Copia() / "A.FDB", fs::perms(0644));
  fs::permissions(Copia() / "N.FDB", fs::perms(0604));
  ASSERT_TRUE(Executa());
  EXPECT_EQ(fs::status(Dados() / "A.FDB").permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(Dados() / "N.FDB").permissions(), fs::perms(0604));
  EXPECT_EQ(readFile(Dados() / "A.FDB"), "declaração A da cópia");
}
