// The one gate to the data folder, with real processes: a restore killed in
// the middle of its swap, then what a look that cannot be made meets (a work
// folder another user's restore made unreadable to this one, a journal of a
// later version or with a damaged line), a program already running that
// opens its databases again, and the backup's listing. Each is blocked with
// a box that says why and what to do, and changes nothing of the data
// folder, byte for byte; the start of the user who can take the restore
// back then ends in the data folder as it was before it.
//
// The engine must not have started in this process before a fork
// (support/ChildProcess.h): everything that uses it runs in a child.
#include "RestauracaoTeste.h"

#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/support/ModalTeste.h"

#include <QTableWidget>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace testsupport;

namespace {

std::string utf8(const std::string& cp1252) { return platform::cp1252ToUtf8(cp1252); }

class Portao : public RestauracaoDesfeita {
protected:
  // The program folder open to another user, as a folder two clerks share.
  void Compartilha() {
    DonoDeTudo(Programa(), kOutroUsuario, kOutroGrupo);
    for (fs::path p = Programa(); p != p.root_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
    ::chmod(Unidades().c_str(), 0777);
    fs::create_directories(Unidades() / "guardas");
    ::chmod((Unidades() / "guardas").c_str(), 0777);
  }
  // In a child: from here on the other user, with an engine of the user's
  // own.
  bool ComoOutroUsuario() {
    static int n = 0;
    const fs::path motor = Unidades() / ("outro" + std::to_string(++n));
    fs::create_directories(motor);
    return ::chown(motor.c_str(), kOutroUsuario, kOutroGrupo) == 0 && TornaOutroUsuario(motor);
  }
  // The whole-database restore killed after the n-th step of its swap,
  // its files made under umask u.
  void MataComMascara(std::size_t n, mode_t u) {
    const int r = Filho([&] {
      ::umask(u);
      std::size_t vistos = 0;
      vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
        if (p == Passo::Diario) writeFile(Unidades() / "antes.txt", RetratoDados(true));
        if (++vistos == n) ChildProcess::stopHere();
      });
      return Assistente(false, "D:\\tudo.cmp");
    });
    ASSERT_EQ(r, -1) << readFile(Unidades() / "resultado.txt");
  }
  // The backup's listing in a child (as another user when outro): what it
  // refused, and the data folder untouched.
  std::string Lista(bool outro) {
    ::unlink((Unidades() / "lista.txt").c_str());
    const int r = Filho([&] {
      if (outro && !ComoOutroUsuario()) return 30;
      const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
      writeFile(Unidades() / "lista.txt", utf8(lista.falha));
      return lista.Pronta() ? 1 : 0;
    });
    EXPECT_EQ(r, 0) << "the listing went through";
    return readFile(Unidades() / "lista.txt");
  }
};

} // namespace

// Another user's restore, run with umask 027 so that its work folder is
// closed to everyone else, killed in the middle of its swap: this user's
// start, which cannot even look into that folder, is blocked, names the
// folder and what to do, and changes nothing; so is its backup's listing.
// The start of the user who ran the restore takes it back.
TEST_F(Portao, AnotherUsersStartWhoCannotLookIntoTheWorkFolderIsBlocked) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "runs a start as another user: runs as root";
  Prepara();
  Compartilha();
  // TEMP is there already, open to both; the restore's folder in it is not.
  fs::create_directories(Dados() / "TEMP");
  ASSERT_EQ(::chown((Dados() / "TEMP").c_str(), kOutroUsuario, kOutroGrupo), 0);
  ::chmod((Dados() / "TEMP").c_str(), 0777);
  // Killed once it set a and c aside: the catalogue is still the clerks'
  // own, which both may open.
  MataComMascara(3, 027);
  struct stat st {};
  ASSERT_EQ(::stat(Trabalho().c_str(), &st), 0);
  ASSERT_EQ(st.st_mode & 0777, 0750u);
  const std::string meio = RetratoDados(false);
  const std::string naoLe = "Este programa não consegue ler a pasta C:\\DADOS\\TEMP\\Restauracao: este usuário não tem "
                            "permissão para lê-la.";
  ::unlink((Unidades() / "inicio.txt").c_str());
  const int r = Filho([&] { return ComoOutroUsuario() ? Inicio() : 30; });
  EXPECT_EQ(r, 20) << "the start went on";
  const std::string inicio = readFile(Unidades() / "inicio.txt");
  EXPECT_NE(inicio.find(naoLe), std::string::npos) << inicio;
  EXPECT_NE(inicio.find("Abra este programa com o usuário que fez a restauração"), std::string::npos) << inicio;
  EXPECT_EQ(RetratoDados(false), meio);
  const std::string lista = Lista(true);
  EXPECT_NE(lista.find(naoLe), std::string::npos) << lista;
  EXPECT_EQ(RetratoDados(false), meio);

  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(SemTemp(v.dados), Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
}

namespace {

struct CasoDiario {
  const char* nome;
  std::string (*altera)(const std::string& diario);
  const char* diz;
};

void PrintTo(const CasoDiario& c, std::ostream* o) { *o << c.nome; }

class DiarioIlegivel : public Portao, public ::testing::WithParamInterface<CasoDiario> {};

} // namespace

// A hot journal this version cannot read, written by a later version or
// with a damaged line: every start is blocked, says so truly and what to
// do, and changes nothing, as long as it stays; once it reads again (what
// the later version's own start would do), the start takes the restore
// back.
TEST_P(DiarioIlegivel, AHotJournalThisVersionCannotReadBlocksEveryStart) {
  if (ChildProcess::ranAlone()) return;
  const CasoDiario caso = GetParam();
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 5);
  const fs::path diario = Trabalho() / "restauracao.diario";
  const std::string original = readFile(diario);
  writeFile(diario, caso.altera(original));
  const std::string meio = RetratoDados(false);
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 20);
    EXPECT_NE(v.caixas.find(caso.diz), std::string::npos) << v.caixas;
    EXPECT_NE(v.caixas.find("C:\\DADOS\\TEMP\\Restauracao"), std::string::npos) << v.caixas;
    EXPECT_NE(v.caixas.find("Até lá este programa não trabalha na pasta de dados."), std::string::npos) << v.caixas;
    EXPECT_EQ(v.caixas.find("não foram alterados"), std::string::npos) << v.caixas;
    EXPECT_EQ(RetratoDados(false), meio);
  }
  writeFile(diario, original);
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
}

INSTANTIATE_TEST_SUITE_P(
    Diarios, DiarioIlegivel,
    ::testing::Values(
        CasoDiario{"LaterVersion",
                   [](const std::string& d) { return "restauracao 9" + d.substr(d.find('\t')); },
                   "feita por uma versão mais nova deste programa"},
        CasoDiario{"DamagedLine",
                   [](const std::string& d) {
                     std::string r = d;
                     const auto linha = r.find("\nS\t");
                     r.replace(linha + 1, 2, "X\t");
                     return r;
                   },
                   "um registro danificado, que este programa não consegue ler"}),
    [](const ::testing::TestParamInfo<CasoDiario>& i) { return std::string(i.param.nome); });

// A program already running, whose databases its backup wizard closed,
// while another run's restore is killed in the middle of its swap: when it
// opens them again ("Abrir declaração"), it looks again, is refused with a
// box that says why and what to do, lists nothing and changes nothing. The
// next start takes the restore back.
TEST_F(Portao, ARunningProgramLooksAgainBeforeItOpensItsDatabases) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const bool terminou = ProgramaRodando(
      [](vesk::TVesk2010& principal) {
        // What the backup command does before its wizard shows.
        principal.FecharDeclaracao();
        principal.FecharColecoes();
      },
      // Meanwhile, another run's restore, killed once every file of the
      // archive is in, before the swap was marked complete.
      [&] { MataApos(false, "D:\\tudo.cmp", 7); },
      [&](vesk::TVesk2010& principal) {
        const std::string antes = RetratoDados(false);
        Dialogos().clear();
        std::string listadas = "nenhuma";
        QuandoAbrir<vesk::TFoAbreDeclaracao>([&](vesk::TFoAbreDeclaracao* d) {
          listadas = std::to_string(d->Lista()->Linhas().size());
          d->reject();
        });
        principal.ExecutaComando(vesk::Comando::MiAbrir);
        Processa();
        writeFile(Unidades() / "programa.txt",
                  listadas + "\n" + (principal.DeclaracaoAberta() ? "aberta" : "fechada") + "\n" +
                      (RetratoDados(false) == antes ? "intocada" : "mudada") + "\n--\n" +
                      Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString());
      });
  ASSERT_TRUE(terminou);
  EXPECT_EQ(readFile(Unidades() / "programa.txt"),
            "nenhuma\nfechada\nintocada\n--\n" + kNaoDesfeita);

  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
}

// The backup's listing over a data folder a restore left half swapped
// (every file of the archive in, the swap not marked complete): it is
// refused before the catalogue is opened, so the catalogue stays the file
// the restore put in, byte for byte, and the start that takes the restore
// back finds nothing changed to keep aside.
TEST_F(Portao, TheBackupsListingIsRefusedBeforeItOpensTheCatalogue) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 7);
  const std::string meio = RetratoDados(false);
  const int r = Filho([&] {
    const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
    vesk::TColecao::FechaConexoes();
    const vesk::TResultadoCopia copia = vesk::GravaCopia(lista, "D:\\nova.cmp", false, nullptr);
    writeFile(Unidades() / "lista.txt", utf8(lista.falha) + "\n--\n" + utf8(copia.falha));
    return copia.resultado;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(readFile(Unidades() / "lista.txt"), kNaoDesfeita + "\n--\n" + kNaoDesfeita);
  EXPECT_EQ(RetratoDados(false), meio);
  EXPECT_FALSE(fs::exists(D() / "nova.cmp"));

  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
}

// A data folder this user may enter but not list (mode 0311): the backup's
// listing says so, naming the folder, before the catalogue is opened or the
// packing library is given anything; no archive is written and no other
// disk is blamed.
TEST_F(Portao, TheBackupThatCannotListTheDataFolderSaysSoNamingIt) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const bool outro = ::geteuid() == 0;
  if (outro) Compartilha();
  ASSERT_EQ(::chmod(Dados().c_str(), 0311), 0);
  const int r = Filho([&] {
    if (outro && !ComoOutroUsuario()) return 30;
    const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
    vesk::TColecao::FechaConexoes();
    const vesk::TResultadoCopia copia = vesk::GravaCopia(lista, "D:\\nova.cmp", false, nullptr);
    writeFile(Unidades() / "lista.txt", utf8(lista.falha) + "\n--\n" + utf8(copia.falha));
    return lista.Pronta() ? 1 : 0;
  });
  ::chmod(Dados().c_str(), 0755);
  EXPECT_EQ(r, 0) << "the listing went through";
  const std::string falha =
      "Não foi possível ler a pasta C:\\DADOS: este usuário não tem permissão para lê-la.";
  EXPECT_EQ(readFile(Unidades() / "lista.txt"), falha + "\n--\n" + falha);
  EXPECT_FALSE(fs::exists(D() / "nova.cmp"));
  EXPECT_FALSE(fs::exists(D() / "nova.cmp.tmp"));
}
