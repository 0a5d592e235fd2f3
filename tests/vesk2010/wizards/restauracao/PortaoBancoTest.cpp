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
#include "vesk2010/wizards/AssistCopSeg.h"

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
  // A restore (of one declaration, or of the whole database) killed after
  // the n-th step of its swap, its files made under umask u.
  void MataComMascara(bool declaracao, std::size_t n, mode_t u) {
    const int r = Filho([&] {
      ::umask(u);
      std::size_t vistos = 0;
      vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
        if (p == Passo::Diario) writeFile(Unidades() / "antes.txt", RetratoDados(true));
        if (++vistos == n) ChildProcess::stopHere();
      });
      return Assistente(declaracao, declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp");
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

// Another user's restore, killed in the middle of its swap, left what it
// works in closed to this user: its work folder, made under umask 027 (a
// whole restore, once it set a and c aside); or TEMP, left that user's with
// mode 0744, which this user lists but cannot examine what it holds (a
// restore of one declaration, right after it put the declaration in
// place). This user's start is blocked, names the work folder and what to
// do, and changes nothing, byte for byte; so is its backup's listing. The
// start of the user who ran the restore takes it back.
TEST_F(Portao, AnotherUsersStartWhoCannotLookIntoTheWorkFolderIsBlocked) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "runs a start as another user: runs as root";
  Prepara();
  Compartilha();
  struct Caso {
    const char* nome;
    bool declaracao;
    mode_t mascara;  // the restore's umask
    mode_t temp;     // TEMP's mode, root's; 0: TEMP open to both, the other user's
  };
  const Caso casos[] = {
      {"the work folder closed by umask 027", false, 027, 0},
      {"TEMP left mode 0744", true, 022, 0744},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::create_directories(Dados() / "TEMP");
    ASSERT_EQ(::chown((Dados() / "TEMP").c_str(), kOutroUsuario, kOutroGrupo), 0);
    ASSERT_EQ(::chmod((Dados() / "TEMP").c_str(), 0777), 0);
    // Killed after three steps: the journal, then a and c set aside; or a
    // set aside and the archive's a put in. The catalogue is still the
    // clerks' own, which both may open.
    MataComMascara(caso.declaracao, 3, caso.mascara);
    ASSERT_TRUE(fs::exists(Trabalho() / "restauracao.diario"));
    struct stat st {};
    ASSERT_EQ(::stat(Trabalho().c_str(), &st), 0);
    ASSERT_EQ(st.st_mode & 0777, 0777 & ~caso.mascara);
    if (caso.temp != 0) {
      ASSERT_EQ(::chown((Dados() / "TEMP").c_str(), 0, 0), 0);
      ASSERT_EQ(::chmod((Dados() / "TEMP").c_str(), caso.temp), 0);
    }
    const std::string meio = RetratoDados(false);
    const std::string naoLe = "Este programa não consegue ler a pasta C:\\DADOS\\TEMP\\Restauracao: este usuário não "
                              "tem permissão para lê-la.";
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
}

namespace {

struct CasoDiario {
  const char* nome;
  std::string (*altera)(const std::string& diario);
  const char* diz;
  std::size_t parada;  // the restore killed after this step of its swap
};

// The journal's line that sets c aside (the declaration made after both
// archives, which neither puts back): where it starts, and where the next
// one does.
std::pair<std::size_t, std::size_t> LinhaDeC(const std::string& diario) {
  const auto p = diario.find("\nS\tVESK201052998224725");
  if (p == std::string::npos) return {diario.size(), diario.size()};
  return {p + 1, diario.find('\n', p + 1) + 1};
}

// The journal as a program before its checksum wrote it: "restauracao 3",
// its last line "fim".
std::string SemSoma(const std::string& diario) {
  std::string r = diario;
  r.replace(0, r.find('\t'), "restauracao 3");
  r.erase(r.rfind("\nfim\t") + 4);
  return r + "\n";
}

void PrintTo(const CasoDiario& c, std::ostream* o) { *o << c.nome; }

class DiarioIlegivel : public Portao, public ::testing::WithParamInterface<CasoDiario> {};

} // namespace

// A hot journal this version cannot read, written by a later version or
// with a damaged line (one that no longer reads as a line, or one that
// does: a byte of the name of the file it set aside changed, that line
// gone, which its checksum tells): every start is blocked, says so truly
// and what to do, and changes nothing, byte for byte, as long as it stays;
// once it reads again (what the later version's own start would do), the
// start takes the restore back.
TEST_P(DiarioIlegivel, AHotJournalThisVersionCannotReadBlocksEveryStart) {
  if (ChildProcess::ranAlone()) return;
  const CasoDiario caso = GetParam();
  Prepara();
  MataApos(false, "D:\\tudo.cmp", caso.parada);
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
                   "feita por uma versão mais nova deste programa", 5},
        CasoDiario{"DamagedLine",
                   [](const std::string& d) {
                     std::string r = d;
                     const auto linha = r.find("\nS\t");
                     r.replace(linha + 1, 2, "X\t");
                     return r;
                   },
                   "um registro danificado, que este programa não consegue ler", 5},
        // Killed once every file of the archive was in: c waits in the work
        // folder alone.
        CasoDiario{"OneByteOfANameChanged",
                   [](const std::string& d) {
                     std::string r = d;
                     const auto [inicio, fim] = LinhaDeC(r);
                     const auto ano = r.find("2009.FDB", inicio);
                     if (ano < fim) r[ano + 3] = '8';
                     return r;
                   },
                   "um registro danificado, que este programa não consegue ler", 7},
        CasoDiario{"ALineRemoved",
                   [](const std::string& d) {
                     std::string r = d;
                     const auto [inicio, fim] = LinhaDeC(r);
                     return r.erase(inicio, fim - inicio);
                   },
                   "um registro danificado, que este programa não consegue ler", 7}),
    [](const ::testing::TestParamInfo<CasoDiario>& i) { return std::string(i.param.nome); });

// A journal a program wrote before the journal carried its checksum, left
// hot by a whole restore killed once every file of the archive was in, is
// taken back as it always was: the data folder as before the restore, byte
// for byte, said once. Such a journal that lost a line cannot prove it
// did: one that no longer agrees with the files (c's line gone once c was
// set aside; a's line gone, in a declaration's restore, before a was set
// aside, where the archive's a waits to be put in) blocks every start as a
// damaged one does, and nothing of the data folder moves, a least of all;
// its line back, the start takes the restore back.
TEST_F(Portao, AJournalWrittenBeforeItsChecksumIsStillTakenBack) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  struct Caso {
    const char* nome;
    bool declaracao;
    std::size_t parada;
    std::string linha;  // the line lost; empty: none
  };
  const Caso casos[] = {
      {"as written", false, 7, ""},
      {"c's line gone", false, 7, "S\tVESK201052998224725"},
      {"a's line gone before a was set aside", true, 1, "S\t" + a},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string inicial = RetratoDados(false);
    MataApos(caso.declaracao, caso.declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp", caso.parada);
    const fs::path diario = Trabalho() / "restauracao.diario";
    const std::string semSoma = SemSoma(readFile(diario));
    std::string texto = semSoma;
    if (!caso.linha.empty()) {
      const auto inicio = texto.find("\n" + caso.linha);
      ASSERT_NE(inicio, std::string::npos);
      texto.erase(inicio + 1, texto.find('\n', inicio + 1) - inicio);
    }
    writeFile(diario, texto);
    if (!caso.linha.empty()) {
      const std::string meio = RetratoDados(false);
      for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const Visto v = Inicia();
        EXPECT_EQ(v.codigo, 20);
        EXPECT_NE(v.caixas.find("um registro danificado, que este programa não consegue ler"), std::string::npos)
            << v.caixas;
        EXPECT_NE(v.caixas.find("C:\\DADOS\\TEMP\\Restauracao"), std::string::npos) << v.caixas;
        EXPECT_EQ(RetratoDados(false), meio);
      }
      writeFile(diario, semSoma);
    }
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    EXPECT_EQ(v.dados, Antes());
    EXPECT_EQ(v.caixas, kInterrompida);
    EXPECT_EQ(Inicia().caixas, "") << "said once";
    EXPECT_EQ(SemCatalogo(RetratoDados(false)), SemCatalogo(inicial));
  }
}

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
// disk is blamed. The wizard says it on its page of the archive's name,
// and goes no further.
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
    Dialogos().clear();
    std::string adiante;
    {
      vesk::TFormAssistCopSeg w(nullptr);
      MostraAtiva(&w);
      Clica(w.BtnAvancar());
      Clica(w.BtnAvancar());
      adiante = std::to_string(w.PaginaAtual) + (w.BtnAvancar()->isEnabled() ? " adiante" : "");
    }
    writeFile(Unidades() / "lista.txt", utf8(lista.falha) + "\n--\n" + utf8(copia.falha) + "\n--\n" +
                                            Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString() +
                                            "\n--\n" + adiante);
    return lista.Pronta() ? 1 : 0;
  });
  ::chmod(Dados().c_str(), 0755);
  EXPECT_EQ(r, 0) << "the listing went through";
  const std::string falha =
      "Não foi possível ler a pasta C:\\DADOS: este usuário não tem permissão para lê-la.";
  EXPECT_EQ(readFile(Unidades() / "lista.txt"),
            falha + "\n--\n" + falha + "\n--\n" + falha + "\rA cópia de segurança do banco de dados não pode ser feita." +
                "\n--\n2");
  EXPECT_FALSE(fs::exists(D() / "nova.cmp"));
  EXPECT_FALSE(fs::exists(D() / "nova.cmp.tmp"));
}
