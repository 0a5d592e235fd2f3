// A backup killed (SIGKILL, in a process of its own) as its archive is
// complete but not yet in place leaves nothing in the backup folder where
// the file system makes files without a name, and on a FAT stick the
// library's hidden file, under the name the backup's mark recorded. The
// next start, or the next backup into that folder, removes exactly that
// file through the mark, and nothing else: not a hidden file of the same
// kind that no mark of this machine accounts for (of a process that still
// runs, or that has ended), nor one of another shape, nor a clerk's file
// named as the archive with ".tmp" after it; a mark of another machine
// accounts for nothing here. Killed before its archive is in place, in a
// folder used for the first time, or at any step of writing its mark, what
// it left goes at the next start, which tells the clerk once.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

using namespace testsupport;

namespace {

// The packing has read the last byte: its archive is not yet in place.
void ParaNoFim(std::int32_t percentual) {
  if (percentual >= 99) ChildProcess::stopHere();
}

// The backups' folder on the test's own disk, or on a FAT disk image, as a
// stick is.
class ComDisco : public ComCopia {
protected:
  void TearDown() override {
    disco_.reset();
    ComCopia::TearDown();
  }
  // Makes the folder, on a FAT disk when fat; empty, or why it cannot be.
  std::string PreparaPasta(const fs::path& pasta, bool fat) {
    fs::create_directories(pasta);
    if (!fat) return {};
    if (::geteuid() != 0) return "mounts a disk image: runs as root";
    if (std::string falta = MontagensProprias(); !falta.empty()) return falta;
    disco_.emplace(Unidades() / "fat.img", "64M", SistemaArquivos::Fat);
    if (!disco_->Falta().empty()) return disco_->Falta();
    if (const int erro = disco_->Monta(pasta)) return std::string("the FAT image was not mounted: ") + std::strerror(erro);
    return {};
  }
  // The library's temporary name the one backup mark in the data folder
  // recorded; empty when none.
  fs::path TrabalhoDaMarca() const {
    for (const auto& e : fs::directory_iterator(Dados()))
      if (e.path().filename().string().starts_with(".copia-")) {
        const std::string texto = readFile(e.path());
        std::vector<std::string> linhas;
        for (std::size_t i = 0, fim; (fim = texto.find("\r\n", i)) != std::string::npos; i = fim + 2)
          linhas.push_back(texto.substr(i, fim - i));
        return linhas.size() == 6 ? fs::path(linhas[5]) : fs::path();
      }
    return {};
  }

private:
  std::optional<DiscoImagem> disco_;
};

struct Depois {
  const char* nome;
  bool copia;  // the next backup, else the next start
  bool fat;    // the backups' folder on a FAT disk
};

std::ostream& operator<<(std::ostream& o, const Depois& d) { return o << d.nome; }

class SobrasCopia : public ComDisco, public ::testing::WithParamInterface<Depois> {
protected:
  fs::path Pasta() const { return D() / "copias"; }

  // Hidden files of the backup folder.
  std::vector<std::string> Ocultos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(Pasta()))
      if (e.path().filename().string().starts_with(".")) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
};

} // namespace

TEST_P(SobrasCopia, WhatAKilledBackupLeftGoesAndNothingElse) {
  if (ChildProcess::ranAlone()) return;
  if (const std::string falta = PreparaPasta(Pasta(), GetParam().fat); !falta.empty()) GTEST_SKIP() << falta;
  // The folder the backups go to, remembered.
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "D:\\copias");
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsUltimo", "D:\\copias");
  pid_t morto = 0;
  {
    const ChildProcess::End fim = ChildProcess::run([&] {
      const fs::path motor = Unidades() / "motor";
      fs::create_directories(motor);
      ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
      writeFile(Unidades() / "pid.txt", std::to_string(::getpid()));
      writeFile(Unidades() / "arquivo.txt", NovaDeclaracao("11144477735"));
      const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
      vesk::TColecao::FechaConexoes();
      vesk::GravaCopia(lista, "D:\\copias\\CopSeg.cmp", false, &ParaNoFim);
      return 30;
    });
    ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
    morto = static_cast<pid_t>(std::stol(readFile(Unidades() / "pid.txt")));
  }
  const std::vector<std::string> deixados = Ocultos();
  std::optional<std::string> sobra;
  if (FazArquivosSemNome(Pasta())) {
    EXPECT_TRUE(deixados.empty()) << deixados.front();
  } else {
    // The library's file has a name here, the one the mark recorded before
    // it appeared.
    ASSERT_EQ(deixados.size(), 1u);
    sobra = deixados.front();
    EXPECT_TRUE(sobra->starts_with(".CopSeg.cmp." + std::to_string(morto) + "-")) << *sobra;
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(TrabalhoDaMarca(), Pasta() / *sobra, ec)) << TrabalhoDaMarca();
  }
  if (GetParam().fat) {
    EXPECT_TRUE(sobra.has_value()) << "a FAT disk makes no file without a name";
  }
  EXPECT_FALSE(fs::exists(Pasta() / "CopSeg.cmp"));

  // Look-alikes that no ended backup's mark accounts for: a running
  // process's (init's), one of a process that has ended, other shapes, the
  // clerk's own files.
  const pid_t encerrado = ::fork();
  if (encerrado == 0) ::_exit(0);
  ASSERT_GT(encerrado, 0);
  ASSERT_EQ(::waitpid(encerrado, nullptr, 0), encerrado);
  const std::vector<std::string> alheios = {".CopSeg.cmp.1-17",         ".CopSeg.cmp." + std::to_string(encerrado) + "-1",
                                            ".CopSeg.cmp.tmp.1-17",     ".planilha.xls.4242-1",
                                            ".CopSeg.cmp.x-1",          "CopSeg.cmp.tmp",
                                            "notas.txt"};
  for (const std::string& nome : alheios) writeFile(Pasta() / nome, "da contadora: " + nome);

  if (GetParam().copia) {
    const std::string a = readFile(Unidades() / "arquivo.txt");
    ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\copias\\outra.dbk", false, nullptr).resultado, 1);
  } else {
    fs::create_directories(Unidades() / "guardas");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    ASSERT_FALSE(programa.Inicia());
  }
  if (sobra) {
    EXPECT_FALSE(fs::exists(Pasta() / *sobra));
  }
  for (const std::string& nome : alheios) EXPECT_EQ(readFile(Pasta() / nome), "da contadora: " + nome) << nome;
}

INSTANTIATE_TEST_SUITE_P(Depois, SobrasCopia,
                         ::testing::Values(Depois{"NextStart", false, false}, Depois{"NextBackup", true, false},
                                           Depois{"NextStartOnFat", false, true},
                                           Depois{"NextBackupOnFat", true, true}),
                         [](const ::testing::TestParamInfo<Depois>& i) { return std::string(i.param.nome); });

namespace {

struct Autoria {
  const char* nome;
  bool outraMaquina;  // else this machine, in a boot before this one
  bool fica;
};

std::ostream& operator<<(std::ostream& o, const Autoria& a) { return o << a.nome; }

class MarcaDeCopia : public ComCopia, public ::testing::WithParamInterface<Autoria> {};

} // namespace

// An ended backup's mark written by another machine (on a folder both use)
// accounts for nothing here: what that backup left stays, mark and all, and
// nothing is told. One written by this machine in an earlier boot accounts
// for its leftover (a hidden file where the file system gives every file a
// name), whatever runs now under the process number it names, and the
// clerk is told once that the backup did not finish.
TEST_P(MarcaDeCopia, OnlyAMarkOfThisMachineAccountsForALeftover) {
  if (ChildProcess::ranAlone()) return;
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta);
  // Killed as its archive is complete, not yet in place.
  const ChildProcess::End fim = ChildProcess::run([&] {
    const fs::path motor = Unidades() / "motor";
    fs::create_directories(motor);
    ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
    const vesk::TListaCopia lista = vesk::ListaDeclaracao(NovaDeclaracao("11144477735"));
    vesk::TColecao::FechaConexoes();
    vesk::GravaCopia(lista, "D:\\copias\\CopSeg.cmp", false, &ParaNoFim);
    return 30;
  });
  ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
  std::optional<fs::path> marca;
  for (const auto& e : fs::directory_iterator(Dados()))
    if (e.path().filename().string().starts_with(".copia-")) marca = e.path();
  ASSERT_TRUE(marca.has_value());
  EXPECT_FALSE(fs::exists(pasta / "CopSeg.cmp"));
  std::vector<fs::path> sobras;
  for (const auto& e : fs::directory_iterator(pasta)) sobras.push_back(e.path());
  EXPECT_EQ(sobras.size(), FazArquivosSemNome(pasta) ? 0u : 1u);
  // The mark's first line: process, machine, boot.
  const std::string texto = readFile(*marca);
  const std::string primeira = texto.substr(0, texto.find("\r\n"));
  std::vector<std::string> campos;
  for (std::size_t i = 0, t; i != std::string::npos; i = t == std::string::npos ? t : t + 1) {
    t = primeira.find('\t', i);
    campos.push_back(primeira.substr(i, t == std::string::npos ? t : t - i));
  }
  ASSERT_EQ(campos.size(), 3u) << primeira;
  const std::string resto = texto.substr(texto.find("\r\n") + 2);
  if (GetParam().outraMaquina) {
    campos[1] = "outra-maquina";
  } else {
    // A process that runs now.
    campos[0] = std::to_string(::getppid());
    campos[2] = std::string(36, '0');
  }
  const std::string outraMarca = campos[0] + "\t" + campos[1] + "\t" + campos[2] + "\r\n" + resto;
  writeFile(*marca, outraMarca);

  fs::create_directories(Unidades() / "guardas");
  {
    AmbientePrincipal ambiente(Unidades() / "guardas");
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    ASSERT_FALSE(programa.Inicia());
  }
  const QStringList ditos = Dialogos().texts().filter(QString::fromUtf8("não foi concluída"));
  if (GetParam().fica) {
    for (const fs::path& sobra : sobras) EXPECT_TRUE(fs::exists(sobra)) << sobra;
    EXPECT_EQ(readFile(*marca), outraMarca);
    EXPECT_TRUE(ditos.isEmpty()) << ditos.join("|").toStdString();
  } else {
    for (const fs::path& sobra : sobras) EXPECT_FALSE(fs::exists(sobra)) << sobra;
    EXPECT_FALSE(fs::exists(*marca));
    EXPECT_EQ(ditos.size(), 1) << Dialogos().texts().join("|").toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Autorias, MarcaDeCopia,
                         ::testing::Values(Autoria{"AnotherMachine", true, true},
                                           Autoria{"ThisMachineAnEarlierBoot", false, false}),
                         [](const ::testing::TestParamInfo<Autoria>& i) { return std::string(i.param.nome); });

namespace {

// A backup killed (SIGKILL, in a process of its own) at a given point, and
// then the starts of the program that follow.
class CopiaInterrompida : public ComDisco {
protected:
  // Runs the backup in a child, killed where it calls ChildProcess::stopHere.
  void Interrompe(const std::function<void()>& prepara, bool completa, const std::string& alvo,
                  VeskProgresso progresso) {
    const ChildProcess::End fim = ChildProcess::run([&] {
      const fs::path motor = Unidades() / "motor";
      fs::create_directories(motor);
      ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
      const std::string arquivo = NovaDeclaracao("11144477735");
      const vesk::TListaCopia lista = completa ? vesk::ListaBancoCompleto() : vesk::ListaDeclaracao(arquivo);
      vesk::TColecao::FechaConexoes();
      prepara();
      vesk::GravaCopia(lista, alvo, false, progresso);
      return 30;
    });
    ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
  }

  // One start of the program: the boxes it showed.
  QStringList Inicia() {
    Dialogos().clear();
    fs::create_directories(Unidades() / "guardas");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    EXPECT_FALSE(programa.Inicia());
    return Dialogos().texts();
  }

  static std::vector<std::string> Nomes(const fs::path& pasta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  static QString Aviso(const char* alvo) {
    return QString::fromUtf8("A última cópia de segurança, ") + QString::fromUtf8(alvo) +
           QString::fromUtf8(", não foi concluída");
  }
};

} // namespace

// Killed as its archive is complete, not yet in place: the earlier archive
// stays as it is, what the backup left goes at the next start, and the
// clerk is told once that the last backup did not finish.
TEST_F(CopiaInterrompida, KilledBeforeItsArchiveIsInPlaceTheEarlierStaysAndTheNextStartTellsOnce) {
  if (ChildProcess::ranAlone()) return;
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta);
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "D:\\copias");
  writeFile(pasta / "CopSeg.cmp", "a cópia anterior");
  Interrompe([] {}, true, "D:\\copias\\CopSeg.cmp", &ParaNoFim);
  EXPECT_EQ(readFile(pasta / "CopSeg.cmp"), "a cópia anterior");

  const QStringList primeira = Inicia();
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"CopSeg.cmp"});
  EXPECT_EQ(readFile(pasta / "CopSeg.cmp"), "a cópia anterior");
  EXPECT_EQ(primeira.filter(Aviso("D:\\copias\\CopSeg.cmp")).size(), 1) << primeira.join("|").toStdString();
  const QStringList segunda = Inicia();
  EXPECT_TRUE(segunda.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << segunda.join("|").toStdString();
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"CopSeg.cmp"});
}

// A declaration's backup killed while it writes into a folder never used
// before (nor remembered in the settings): what it left there goes at the
// next start, and the clerk is told once.
TEST_F(CopiaInterrompida, KilledInAFolderUsedForTheFirstTimeTheNextStartClearsAndTellsOnce) {
  if (ChildProcess::ranAlone()) return;
  const fs::path pasta = D() / "outra";
  fs::create_directories(pasta);
  writeFile(pasta / "notas.txt", "da contadora");
  Interrompe([] {}, false, "D:\\outra\\novo.cmp", &ParaNoFim);
  // Written without a name where the file system allows it, a kill leaves
  // nothing there.
  const std::vector<std::string> deixados = Nomes(pasta);
  if (FazArquivosSemNome(pasta)) {
    EXPECT_EQ(deixados, std::vector<std::string>{"notas.txt"});
  } else {
    ASSERT_EQ(deixados.size(), 2u);
    EXPECT_TRUE(deixados.front().starts_with(".novo.cmp.")) << deixados.front();
  }

  const QStringList primeira = Inicia();
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"notas.txt"});
  EXPECT_EQ(readFile(pasta / "notas.txt"), "da contadora");
  EXPECT_EQ(primeira.filter(Aviso("D:\\outra\\novo.cmp")).size(), 1) << primeira.join("|").toStdString();
  const QStringList segunda = Inicia();
  EXPECT_TRUE(segunda.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << segunda.join("|").toStdString();
}

// A backup that ends normally, one that is cancelled, and one that fails
// (a folder in the place of its archive) leave no mark behind: the next
// start says nothing about them, and the folder holds what it held.
TEST_F(CopiaInterrompida, ABackupThatEndedLeavesNothingToTell) {
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta / "outra.cmp");
  const std::string arquivo = NovaDeclaracao("11144477735");
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\copias\\uma.cmp", false, nullptr).resultado, 1);
  EXPECT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\copias\\outra.cmp", false, nullptr).resultado, 0);
  static bool cancelou;
  cancelou = false;
  const VeskProgresso cancela = [](std::int32_t) {
    if (!cancelou) CancelarCompressao();
    cancelou = true;
  };
  EXPECT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\copias\\nova.cmp", false, cancela).resultado, 2);
  vesk::TColecao::FechaConexoes();
  const QStringList textos = Inicia();
  EXPECT_TRUE(textos.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << textos.join("|").toStdString();
  EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"outra.cmp", "uma.cmp"}));
  for (const auto& e : fs::directory_iterator(Dados()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".copia-")) << e.path();
}

namespace {

class MarcaPassoAPasso : public CopiaInterrompida, public ::testing::WithParamInterface<bool> {};

} // namespace

// Killed after each step of making, rewriting and removing its mark, one
// step further each time until the backup ends by itself: the next start
// leaves nothing of the backup's in the data folder or in the backup
// folder but a complete archive, and tells at most once, only of a backup
// whose archive is not in place. On a FAT disk the steps include the
// library's temporary name recorded before it appears, and again with the
// file's number once it is made. Another program's work file named like
// the library's, after the same process number, stays every time.
TEST_P(MarcaPassoAPasso, AKillAtEveryStepOfItsMarkLeavesWhatTheNextStartClears) {
  if (ChildProcess::ranAlone()) return;
  const fs::path pasta = D() / "copias";
  if (const std::string falta = PreparaPasta(pasta, GetParam()); !falta.empty()) GTEST_SKIP() << falta;
  writeFile(pasta / "notas.txt", "da contadora");
  const ChildProcess::End criada = ChildProcess::run([&] {
    const fs::path motor = Unidades() / "motor";
    fs::create_directories(motor);
    ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
    writeFile(Unidades() / "arquivo.txt", NovaDeclaracao("11144477735"));
    return 0;
  });
  ASSERT_EQ(criada.exitCode, 0);
  const std::string arquivo = readFile(Unidades() / "arquivo.txt");
  const std::vector<std::string> dados = Nomes(Dados());

  bool terminou = false;
  for (int passo = 1; passo < 40 && !terminou; ++passo) {
    SCOPED_TRACE("killed after step " + std::to_string(passo));
    ASSERT_TRUE(ChildProcess::singleThreaded());
    const ChildProcess::End fim = ChildProcess::run([&] {
      // Another program's work file, named after the process number this
      // backup has (as one of another boot or machine may be): never this
      // backup's leftover.
      const std::string outro = ".uma.dbk.tmp." + std::to_string(::getpid()) + "-1";
      writeFile(pasta / outro, "de outro programa");
      writeFile(Unidades() / "outro.txt", outro);
      int passos = 0;
      vesk::DefineAposOperacao([&] {
        if (++passos == passo) ChildProcess::stopHere();
      });
      return vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\copias\\uma.dbk", false, nullptr).resultado;
    });
    terminou = !fim.killed;
    const std::string outro = readFile(Unidades() / "outro.txt");
    if (terminou) {
      EXPECT_EQ(fim.exitCode, 1);
    }
    const std::vector<std::string> ditas = vesk::LimpaSobrasCopias();
    EXPECT_EQ(Nomes(Dados()), dados);
    const bool feita = fs::exists(pasta / "uma.dbk");
    std::vector<std::string> esperados = {outro, "notas.txt"};
    if (feita) esperados.push_back("uma.dbk");
    EXPECT_EQ(Nomes(pasta), esperados);
    EXPECT_EQ(readFile(pasta / outro), "de outro programa");
    if (feita) {
      EXPECT_TRUE(ditas.empty());
    } else {
      EXPECT_TRUE(ditas.empty() || ditas == std::vector<std::string>{"D:\\copias\\uma.dbk"});
    }
    EXPECT_TRUE(vesk::LimpaSobrasCopias().empty());
    EXPECT_EQ(readFile(pasta / "notas.txt"), "da contadora");
    fs::remove(pasta / "uma.dbk");
    fs::remove(pasta / outro);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(terminou) << "the backup never ended by itself";
}

INSTANTIATE_TEST_SUITE_P(Discos, MarcaPassoAPasso, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Fat" : "OwnDisk"; });

// The backup folder on a disk image; a backup ended once its archive took
// the previous one's place, before its mark went (its mark as it was then,
// with the archive's number, put back once the backup's process ended);
// the image then attached again under another loop device (as a stick, a
// network disk or an image gets another device number after a restart):
// the next start knows the archive for the backup's own, complete, and
// says nothing.
TEST_F(CopiaInterrompida, AnArchiveOnADiskThatComesBackUnderAnotherDeviceNumberIsKnownComplete) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "mounts a disk image: runs as root";
  if (const std::string falta = MontagensProprias(); !falta.empty()) GTEST_SKIP() << falta;
  DiscoImagem disco(Unidades() / "disco.img", "64M");
  if (!disco.Falta().empty()) GTEST_SKIP() << disco.Falta();
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta);
  ASSERT_EQ(disco.Monta(pasta), 0);
  writeFile(pasta / "CopSeg.cmp", "a cópia anterior");
  const ChildProcess::End fim = ChildProcess::run([&] {
    const fs::path motor = Unidades() / "motor";
    fs::create_directories(motor);
    ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
    const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
    vesk::TColecao::FechaConexoes();
    // The mark each time it changes, while the archive is not yet in place.
    std::pair<fs::path, std::string> marca;
    vesk::DefineAposOperacao([&] {
      if (readFile(pasta / "CopSeg.cmp") != "a cópia anterior") return;
      for (const auto& e : fs::directory_iterator(Dados()))
        if (e.path().filename().string().starts_with(".copia-")) marca = {e.path(), readFile(e.path())};
    });
    if (vesk::GravaCopia(lista, "D:\\copias\\CopSeg.cmp", false, nullptr).resultado != 1) return 1;
    vesk::DefineAposOperacao({});
    // Its lines: who wrote it, "copia", the archive, the earlier ".tmp"
    // (none), the archive's number.
    std::size_t linhas = 0;
    for (std::size_t i = 0; (i = marca.second.find("\r\n", i)) != std::string::npos; i += 2) ++linhas;
    if (marca.first.empty() || linhas < 5) return 2;
    writeFile(marca.first, marca.second);
    return 0;
  });
  ASSERT_EQ(fim.exitCode, 0);
  const std::string nova = readFile(pasta / "CopSeg.cmp");
  ASSERT_NE(nova, "a cópia anterior");
  struct stat antes {};
  ASSERT_EQ(::stat((pasta / "CopSeg.cmp").c_str(), &antes), 0);
  // Attached anew while the first is still there: another device.
  ASSERT_FALSE(disco.Anexa().empty());
  ASSERT_EQ(disco.Desmonta(), 0);
  ASSERT_EQ(disco.Monta(pasta), 0);
  struct stat depois {};
  ASSERT_EQ(::stat((pasta / "CopSeg.cmp").c_str(), &depois), 0);
  ASSERT_NE(depois.st_dev, antes.st_dev);
  ASSERT_EQ(depois.st_ino, antes.st_ino);

  const QStringList caixas = Inicia();
  EXPECT_TRUE(caixas.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << caixas.join("|").toStdString();
  EXPECT_EQ(readFile(pasta / "CopSeg.cmp"), nova);
  for (const auto& e : fs::directory_iterator(Dados()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".copia-")) << e.path();
}
