// A restore that does not finish never costs the data folder. The restore
// runs through its wizard in a process of its own, killed (SIGKILL) after
// one step of its swap, each step a case; then the program starts, through
// its real start: every file of the data folder is back, byte for byte, as
// it was before the swap, and the clerk is told once. Killed once the swap was
// complete, the start keeps what came back and says so, once. A restore
// refuses, and names, the files another process holds (a real process
// holding them through the engine).
//
// The engine must not have started in this process before a fork
// (support/ChildProcess.h): everything that uses it runs in a child, with
// an engine lock folder of its own, and this process compares files.
#include "RestauracaoTeste.h"

#include "vesk2010/model/trabalho/PortaoDados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

using namespace testsupport;

namespace {

// One kind of restore, killed after one step of its swap (parada); the
// position after the last step is a run that completes. The steps of each
// kind, in order, are all there is: every position is a case.
struct Caso {
  const char* nome;
  bool declaracao;
  const char* arquivo;
  std::vector<Passo> passos;
  std::size_t parada;
};

std::ostream& operator<<(std::ostream& o, const Caso& c) { return o << c.nome << c.parada; }

std::vector<Caso> Casos() {
  const Caso tipos[] = {
      // Vesk.FDB, a and c set aside; a, b and VESK.FDB put in.
      {"WholeDatabase", false, "D:\\tudo.cmp",
       {Passo::Diario, Passo::Movimento, Passo::Movimento, Passo::Movimento, Passo::Movimento, Passo::Movimento,
        Passo::Movimento, Passo::Concluida},
       0},
      // a set aside, the archive's put in, the catalogue written.
      {"OneDeclaration", true, "D:\\uma.dbk",
       {Passo::Diario, Passo::Movimento, Passo::Movimento, Passo::Trocada, Passo::Gravada, Passo::Catalogo,
        Passo::Concluida},
       0},
  };
  std::vector<Caso> casos;
  for (const Caso& tipo : tipos)
    for (std::size_t parada = 0; parada <= tipo.passos.size(); ++parada) {
      casos.push_back(tipo);
      casos.back().parada = parada;
    }
  return casos;
}

class RestauracaoMorta : public RestauracaoInterrompida, public ::testing::WithParamInterface<Caso> {};

} // namespace

// Killed after a step of the swap, the start takes an unfinished swap back
// and says so, once; a complete one it keeps, and says that the backup was
// restored, once. Not killed, the
// restore goes through after the last step. Killed once the catalogue took
// the declaration but before the journal said so, the catalogue the
// restore wrote is kept in sight, and the box says what is known of it.
TEST_P(RestauracaoMorta, TheStartPutsTheDataFolderBackByteForByteAfterAKillAtThisStep) {
  if (ChildProcess::ranAlone()) return;
  const Caso caso = GetParam();
  Prepara();
  const fs::path passo = Unidades() / "passo.txt";
  const fs::path antes = Unidades() / "antes.txt", depois = Unidades() / "depois.txt";
  const int restauracao = Filho([&] {
    std::vector<Passo> vistos;
    vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
      // The data folder as the swap found it, and as it leaves it.
      if (p == Passo::Diario) writeFile(antes, RetratoDados(true));
      if (p == Passo::Concluida) writeFile(depois, RetratoDados(true));
      vistos.push_back(p);
      if (vistos.size() == caso.parada + 1) {
        writeFile(passo, vistos == std::vector<Passo>(caso.passos.begin(), caso.passos.begin() + vistos.size())
                             ? NomePasso(p)
                             : "fora de ordem");
        ChildProcess::stopHere();
      }
    });
    const int r = Assistente(caso.declaracao, caso.arquivo);
    return r == 0 && vistos != caso.passos ? 11 : r;
  });
  if (caso.parada == caso.passos.size()) {
    // After the last step: not killed, the restore went through.
    EXPECT_EQ(restauracao, 0) << readFile(Unidades() / "resultado.txt");
    return;
  }
  ASSERT_EQ(restauracao, -1) << "the swap ended before this step";
  const std::string nome = readFile(passo);
  ASSERT_EQ(nome, NomePasso(caso.passos[caso.parada]));
  const bool concluida = caso.passos[caso.parada] == Passo::Concluida;

  ASSERT_EQ(Filho([&] { return Inicio(); }), 0);
  std::string inicio = readFile(Unidades() / "inicio.txt");
  const auto fim = inicio.find("--\n");
  ASSERT_NE(fim, std::string::npos);
  const std::string dados = inicio.substr(0, fim);
  // Every file as it was, TEMP and the restore's work gone.
  const bool gravada = caso.passos[caso.parada] == Passo::Gravada;
  const auto [semGuardados, guardados] = SeparaGuardados(dados);
  EXPECT_EQ(semGuardados, readFile(concluida ? depois : antes)) << "killed after " << nome;
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  std::string aviso = kInterrompida;
  if (gravada) {
    ASSERT_EQ(guardados.size(), 1u) << dados;
    EXPECT_EQ(guardados.begin()->second, "Vesk.FDB");
    aviso += " O arquivo abaixo não foi apagado: está guardado na pasta " +
             SemQuebra("C:\\DADOS\\" + guardados.begin()->first) +
             ".\r  - Vesk.FDB: é o catálogo das declarações, alterado depois que a restauração o copiou: pela própria "
             "restauração, interrompida antes de registrar o que gravou nele, ou por outro programa.";
  } else {
    EXPECT_TRUE(guardados.empty()) << dados;
  }
  if (concluida)
    aviso = "A última restauração de cópia de segurança foi interrompida depois de terminar a troca dos arquivos: a "
            "cópia de segurança foi restaurada.";
  const std::string caixas = "--\n" + aviso + "\n--\n";
  EXPECT_EQ(inicio.substr(fim, caixas.size()), caixas);
  // The catalogue lists what is in the data folder.
  const std::string catalogo = inicio.substr(fim + caixas.size());
  std::istringstream linhas(catalogo);
  for (std::string arquivo; std::getline(linhas, arquivo);)
    EXPECT_NE(dados.find(arquivo + "\t"), std::string::npos) << arquivo << " is catalogued and missing";

  // Said once: the next start shows nothing.
  ASSERT_EQ(Filho([&] { return Inicio(); }), 0);
  inicio = readFile(Unidades() / "inicio.txt");
  EXPECT_NE(inicio.find("--\n\n--\n"), std::string::npos) << inicio;
}

INSTANTIATE_TEST_SUITE_P(Restauracoes, RestauracaoMorta, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                           return std::string(i.param.nome) + "_Step" + std::to_string(i.param.parada);
                         });


// Another run of the program (a process of its own) has a file of the data
// folder open: the restore, of the whole database or of one declaration,
// through the wizard or at the swap itself, sets nothing aside and names
// the file; once the other run lets go, the same restore goes through.
TEST_F(RestauracaoInterrompida, ARestoreRefusesTheFilesAnotherProcessHoldsAndNamesThem) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  struct Caso {
    const char* nome;
    bool declaracao;
    bool assistente;  // else the swap itself, without the wizard's first look
    bool controle;    // Vesk.FDB held, else a's database
  };
  const Caso casos[] = {
      {"whole database, a held", false, true, false},
      {"whole database, Vesk.FDB held", false, true, true},
      {"one declaration, a held", true, true, false},
      {"one declaration, Vesk.FDB held", true, true, true},
      {"whole database at the swap, a held", false, false, false},
  };
  int n = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string detido = caso.controle ? "Vesk.FDB" : a;
    const std::string antes = RetratoDados(true);
    const ino_t inodeControle = Inode(Dados() / "Vesk.FDB"), inodeA = Inode(Dados() / a);
    int resultado = 0;
    {
      Detentor outro(Dados() / detido, Unidades() / ("outro" + std::to_string(++n)));
      ASSERT_TRUE(outro.Conectado());
      resultado = Filho([&] {
        if (caso.assistente) return Assistente(caso.declaracao, caso.declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp");
        vesk::TRestauracaoCopia r;
        int quantas = 0;
        const bool ok = r.PreparaPastaTrabalho() && r.Descompacta("D:\\tudo.cmp", nullptr) == 1 &&
                        r.AbreControle(quantas) && r.RestauraBancoCompleto({});
        writeFile(Unidades() / "resultado.txt", "-\n" + platform::cp1252ToUtf8(r.Falha()));
        return ok ? 0 : 10;
      });
    }
    EXPECT_EQ(resultado, 10);
    const std::string texto = readFile(Unidades() / "resultado.txt");
    EXPECT_NE(texto.find("Nada foi restaurado: o arquivo " + detido +
                         " está em uso por outro programa ou por outra execução deste programa."),
              std::string::npos)
        << texto;
    // Nothing set aside or replaced. The files opened (the held one, and
    // the catalogue the wizard reads) keep their place; their headers tell
    // that they were opened.
    EXPECT_EQ(Inode(Dados() / "Vesk.FDB"), inodeControle);
    EXPECT_EQ(Inode(Dados() / a), inodeA);
    std::string depois = RetratoDados(true), outros = antes;
    const auto tira = [&](std::string& r) {
      for (const std::string& aberto : {std::string("Vesk.FDB"), a}) {
        const auto p = r.find(aberto + "\t");
        if (p != std::string::npos) r.erase(p, r.find('\n', p) + 1 - p);
      }
    };
    tira(depois);
    tira(outros);
    EXPECT_EQ(depois, outros);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
  // Let go, the same restores go through.
  EXPECT_EQ(Filho([&] { return Assistente(true, "D:\\uma.dbk"); }), 0) << readFile(Unidades() / "resultado.txt");
  EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 0) << readFile(Unidades() / "resultado.txt");
}

// From the check that no other process holds it to the end of a
// declaration's restore, the catalogue stays held by the restore: another
// process of ours that asks for it (the program's own check of a database,
// which takes the file as any run of ours does) once the files are swapped,
// before the catalogue is opened to take the declaration's header, and
// again once it took it, finds it in use; the restore goes through, and the
// catalogue, closed normally before, is not checked again. Through the
// wizard, which had the catalogue open, and through the restore alone,
// which had not.
TEST_F(RestauracaoInterrompida, TheCatalogueStaysHeldFromTheCheckToTheEndOfADeclarationsRestore) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  for (const bool assistente : {true, false}) {
    SCOPED_TRACE(assistente ? "through the wizard" : "the restore alone");
    const fs::path vistos = Unidades() / "vistos.txt";
    const int resultado = Filho([&] {
      const std::string controle = (Dados() / "Vesk.FDB").string();
      std::string visto;
      qsizetype esperas = -1;
      vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
        if (p == Passo::Trocada) esperas = Dialogos().waits().size();
        if (p != Passo::Trocada && p != Passo::Catalogo) return;
        using Resultado = platform::fb::OutsideDatabaseCheck::Result;
        const Resultado r =
            platform::fb::verifyOutsideDatabase(controle, platform::fb::verificationTimeFor(controle)).result;
        visto += std::string(NomePasso(p)) + (r == Resultado::InUse ? " em uso\n" : " livre\n");
      });
      int fim = 0;
      if (assistente) {
        fim = Assistente(true, "D:\\uma.dbk");
      } else {
        vesk::TRestauracaoCopia r;
        fim = r.PreparaPastaTrabalho() && r.Descompacta("D:\\uma.dbk", nullptr) == 1 && r.RestauraDeclaracao() == 1
                  ? 0
                  : 10;
        r.Conclui();
        writeFile(Unidades() / "resultado.txt", "-\n" + platform::cp1252ToUtf8(r.Falha()));
      }
      vesk::TRestauracaoCopia::DefineAposPasso({});
      // The catalogue's check, a wait the clerk sees, is not made again.
      for (qsizetype i = std::max<qsizetype>(esperas, 0); i < Dialogos().waits().size(); ++i)
        if (Dialogos().waits()[i].contains(QStringLiteral("VESK.FDB"), Qt::CaseInsensitive))
          visto += Dialogos().waits()[i].toStdString() + "\n";
      writeFile(vistos, visto);
      return fim;
    });
    EXPECT_EQ(resultado, 0) << readFile(Unidades() / "resultado.txt");
    EXPECT_EQ(readFile(vistos), "trocada em uso\ncatalogo em uso\n");
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    EXPECT_EQ(Filho([&] {
                const std::vector<std::string> lista = Catalogo(Dados() / "Vesk.FDB");
                return std::find(lista.begin(), lista.end(), a) != lista.end() ? 0 : 1;
              }),
              0);
  }
}

// The device fills while the restore writes its own files (the catalogue's
// copy, the journal): nothing of the data folder was moved, so nothing of it
// changes, and no work file stays behind. The clerk reads that nothing was
// restored and why.
TEST_F(RestauracaoInterrompida, AFullDeviceWhileTheRestorePreparesLeavesTheDataFolderAsItWas) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const std::uintmax_t catalogo = fs::file_size(Dados() / "Vesk.FDB");
  struct Caso {
    const char* nome;
    std::uintmax_t livre;
  };
  const Caso casos[] = {
      {"nothing free", 0},
      {"the copy cut in the middle", catalogo / 2},
      {"the copy whole, no room for the journal", catalogo + 16},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The catalogue's header changes when the wizard opens it: its size,
    // its place and what it lists are compared.
    const auto semCatalogo = [&] {
      std::string r = RetratoDados(false);
      const auto p = r.find("Vesk.FDB\t");
      if (p != std::string::npos) r.erase(p, r.find('\n', p) + 1 - p);
      return r;
    };
    const auto lista = [&] {
      EXPECT_EQ(Filho([&] {
                  std::string t;
                  for (const std::string& arquivo : Catalogo(Dados() / "Vesk.FDB")) t += arquivo + "\n";
                  writeFile(Unidades() / "catalogo.txt", t);
                  return 0;
                }),
                0);
      return readFile(Unidades() / "catalogo.txt");
    };
    const std::string antes = semCatalogo(), listaAntes = lista();
    ASSERT_NE(listaAntes.find(a), std::string::npos);
    const ino_t inode = Inode(Dados() / "Vesk.FDB");
    const int resultado = Filho([&] {
      vesk::TRestauracaoCopia::DefineEspacoLivre(caso.livre);
      return Assistente(true, "D:\\uma.dbk");
    });
    EXPECT_EQ(resultado, 10);
    const std::string texto = readFile(Unidades() / "resultado.txt");
    EXPECT_EQ(texto.substr(0, 2), "5\n") << texto;
    EXPECT_NE(texto.find("Nada foi restaurado"), std::string::npos) << texto;
    EXPECT_NE(texto.find("espaço"), std::string::npos) << texto;
    EXPECT_EQ(semCatalogo(), antes);
    EXPECT_EQ(Inode(Dados() / "Vesk.FDB"), inode);
    EXPECT_EQ(fs::file_size(Dados() / "Vesk.FDB"), catalogo);
    EXPECT_EQ(lista(), listaAntes);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
  // With room, the same restore goes through.
  EXPECT_EQ(Filho([&] { return Assistente(true, "D:\\uma.dbk"); }), 0) << readFile(Unidades() / "resultado.txt");
}


// Killed in the middle of its swap, the restore is taken back at the next
// start; while another program holds a file the take-back would move, the
// start stops before anything works on the data folder (the catalogue is
// not even opened), says which file and what to close, and does so again
// at every start until the file is let go; then the take-back is done, and
// said once.
TEST_F(RestauracaoDesfeita, ATakeBackRefusedAtTheStartKeepsTheProgramFromTheDataFolderUntilItIsDone) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 6);  // the journal, the three set aside, a and b put in
  const std::string antes = Antes(), meio = RetratoDados(false);
  ASSERT_NE(antes, SemTemp(meio));
  {
    TravaInteira outro(Dados() / a);
    ASSERT_TRUE(outro.Presa());
    for (int vez = 1; vez <= 2; ++vez) {
      SCOPED_TRACE(vez);
      const Visto v = Inicia();
      EXPECT_EQ(v.codigo, 20);
      EXPECT_EQ(v.dados, meio);
      EXPECT_NE(v.caixas.find("o arquivo " + a + " da pasta de dados está em uso"), std::string::npos) << v.caixas;
      EXPECT_NE(v.caixas.find("Feche esse programa e abra este novamente"), std::string::npos) << v.caixas;
      EXPECT_EQ(RetratoDados(false), meio);
    }
  }
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, antes);
  EXPECT_EQ(v.caixas, kInterrompida);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  const Visto depois = Inicia();
  EXPECT_EQ(depois.codigo, 0);
  EXPECT_EQ(depois.caixas, "");
}

// The clerk put the files set aside back by hand, over what the restore
// had put in: the take-back moves out only what the restore put in and is
// still as it put it, and deletes nothing that came out of the data folder.
TEST_F(RestauracaoDesfeita, FilesPutBackByHandStayAndOnlyTheRestoresOwnGoBack) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 6);
  const std::string antes = Antes();
  std::vector<fs::path> guardados;
  for (const auto& e : fs::directory_iterator(Trabalho() / "anteriores")) guardados.push_back(e.path());
  ASSERT_EQ(guardados.size(), 3u);
  for (const fs::path& p : guardados) fs::rename(p, Dados() / p.filename());
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, antes);
  EXPECT_EQ(v.caixas, kInterrompida);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// Files a clerk put in the restore's work folder (notes at its top, a copy
// of a declaration beside the archive's files, a folder of the clerk's)
// are never deleted, however the restore ends: killed before its swap,
// killed in the middle of it, killed once it was complete, or gone
// through. The next start, or the restore itself, moves them in sight with
// the files kept aside, under "Pasta de trabalho" and their own paths,
// byte for byte, and names them in its box; the data folder is otherwise
// as it would be without them.
TEST_F(RestauracaoDesfeita, TheClerksFilesInTheWorkFolderAreKeptInSightHoweverTheRestoreEnds) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const std::map<std::string, std::string> doEscritorio = {
      {"copia/VESK2010987654320001982009.FDB", "declaração que o escritório guardou ali"},
      {"notas.txt", "notas do escritório"},
      {"pasta_cliente/a.txt", "do cliente"},
  };
  const auto poe = [&] {
    for (const auto& [nome, conteudo] : doEscritorio) writeFile(Trabalho() / nome, conteudo);
  };
  const std::string lista =
      ".\r  - Pasta de trabalho\\copia\\VESK2010987654320001982009.FDB: " + std::string(kEstranho) +
      ".\r  - Pasta de trabalho\\notas.txt: " + kEstranho + ".\r  - Pasta de trabalho\\pasta_cliente: " + kEstranho +
      ".";
  // Each file of the clerk's in the kept folder, and the data folder
  // without them.
  const auto confere = [&](const std::string& retrato, const std::string& esperado) {
    const auto [dados, guardados] = SeparaGuardados(retrato);
    EXPECT_EQ(dados, esperado);
    std::set<std::string> pastas;
    for (const auto& [pasta, nome] : guardados) pastas.insert(pasta);
    EXPECT_EQ(pastas.size(), 1u) << retrato;
    if (pastas.size() != 1) return std::string();
    const std::string pasta = *pastas.begin();
    for (const auto& [nome, conteudo] : doEscritorio)
      EXPECT_EQ(readFile(Dados() / pasta / "Pasta de trabalho" / nome), conteudo) << nome;
    EXPECT_EQ(guardados.size(), doEscritorio.size()) << retrato;
    return " Os arquivos abaixo não foram apagados: estão guardados na pasta " + SemQuebra("C:\\DADOS\\" + pasta) +
           lista;
  };
  const auto limpa = [&](const std::string& retrato) {
    for (const auto& [pasta, nome] : SeparaGuardados(retrato).second) fs::remove_all(Dados() / pasta);
  };
  {
    SCOPED_TRACE("killed before its swap");
    const std::string antes = RetratoDados(false);
    ASSERT_EQ(Filho([&] {
                vesk::TRestauracaoCopia r;
                if (!r.PreparaPastaTrabalho() || r.Descompacta("D:\\tudo.cmp", nullptr) != 1) return 1;
                ChildProcess::stopHere();
                return 2;
              }),
              -1);
    poe();
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.caixas, kInterrompida + confere(v.dados, antes));
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    limpa(v.dados);
  }
  {
    SCOPED_TRACE("killed in the middle of its swap");
    MataApos(false, "D:\\tudo.cmp", 4);
    poe();
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.caixas, kInterrompida + confere(v.dados, Antes()));
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    limpa(v.dados);
  }
  {
    SCOPED_TRACE("killed once its swap was complete");
    const fs::path depois = Unidades() / "depois.txt";
    ASSERT_EQ(Filho([&] {
                vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
                  if (p != Passo::Concluida) return;
                  writeFile(depois, RetratoDados(true));
                  ChildProcess::stopHere();
                });
                return Assistente(false, "D:\\tudo.cmp");
              }),
              -1);
    poe();
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.caixas, "A última restauração de cópia de segurança foi interrompida depois de terminar a troca dos "
                        "arquivos: a cópia de segurança foi restaurada." +
                            confere(v.dados, readFile(depois)));
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    limpa(v.dados);
  }
  {
    SCOPED_TRACE("gone through");
    const fs::path depois = Unidades() / "depois.txt";
    ASSERT_EQ(Filho([&] {
                vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
                  if (p != Passo::Concluida) return;
                  writeFile(depois, RetratoDados(true));
                  poe();
                });
                const int r = Assistente(true, "D:\\uma.dbk");
                writeFile(Unidades() / "caixas.txt", Caixas());
                return r;
              }),
              0)
        << readFile(Unidades() / "resultado.txt");
    const std::string retrato = RetratoDados(false);
    EXPECT_EQ(readFile(Unidades() / "caixas.txt"),
              "A restauração de cópia de segurança terminou." + confere(SemCatalogo(retrato), SemCatalogo(readFile(depois))));
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
}

// Two restores left unfinished, the newer over what the older had put in:
// the newer is taken back first, then the older, and the data folder is as
// before both.
TEST_F(RestauracaoDesfeita, TwoUnfinishedRestoresAreTakenBackNewestFirst) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 7);  // everything in, not marked complete
  const std::string antes = Antes();
  const fs::path velha = Unidades() / "velha";
  fs::rename(Trabalho(), velha);
  // The newer one, with nothing else opening the data folder: the older
  // one's files set aside, one of the archive's put in.
  ASSERT_EQ(Filho([&] {
              std::size_t vistos = 0;
              vesk::TRestauracaoCopia::DefineAposPasso([&](Passo) {
                if (++vistos == 5) ChildProcess::stopHere();
              });
              vesk::TRestauracaoCopia r;
              int quantas = 0;
              return r.PreparaPastaTrabalho() && r.Descompacta("D:\\tudo.cmp", nullptr) == 1 &&
                             r.AbreControle(quantas) && r.RestauraBancoCompleto({})
                         ? 0
                         : 1;
            }),
            -1);
  fs::rename(Trabalho(), Dados() / "TEMP" / "Restauracao-1");
  fs::rename(velha, Trabalho());
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, antes);
  EXPECT_EQ(v.caixas, kInterrompida);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// Every interrupted restore is told once at the next start: one ended
// before it moved anything (the archive unpacked), and one whose take-back
// was itself ended right after it marked the take-back done.
TEST_F(RestauracaoDesfeita, EveryInterruptedRestoreIsToldOnceAtTheNextStart) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  {
    SCOPED_TRACE("ended before anything moved");
    const std::string antes = RetratoDados(false);
    ASSERT_EQ(Filho([&] {
                vesk::TRestauracaoCopia r;
                if (!r.PreparaPastaTrabalho() || r.Descompacta("D:\\tudo.cmp", nullptr) != 1) return 1;
                ChildProcess::stopHere();
                return 2;
              }),
              -1);
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.dados, antes);
    EXPECT_EQ(v.caixas, kInterrompida);
    EXPECT_EQ(Inicia().caixas, "");
  }
  {
    SCOPED_TRACE("the take-back ended once done");
    MataApos(false, "D:\\tudo.cmp", 6);
    const std::string antes = Antes();
    ASSERT_EQ(Filho([&] {
                vesk::TRestauracaoCopia::DefineAposPasso([](Passo p) {
                  if (p == Passo::Desfeita) ChildProcess::stopHere();
                });
                return Inicio();
              }),
              -1);
    EXPECT_EQ(SemTemp(RetratoDados(false)), antes);
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.dados, antes);
    EXPECT_EQ(v.caixas, kInterrompida);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    EXPECT_EQ(Inicia().caixas, "");
  }
}

// An archive is input from outside: entries named like the restore's own
// journal and mark, in any case, are only files of the archive. Unpacked,
// they neither make another run take the live restore for an ended one nor
// make a cancelled restore move anything of the data folder.
TEST_F(RestauracaoDesfeita, ArchiveEntriesNamedLikeTheRestoresOwnFilesAreOnlyFilesOfTheArchive) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  // A journal an earlier version would have taken back, naming a.
  const fs::path nomes = D() / "nomes";
  fs::create_directories(nomes);
  struct Entrada {
    const char* nome;
    std::string conteudo;
  };
  const std::string diario = "restauracao 1\nC\tNADA.FDB\t" + a + "\nfim\n";
  const Entrada entradas[] = {{"restauracao.diario", diario}, {"Restauracao.Marca", "1\r\n"}};
  ASSERT_EQ(Filho([&] {
              vesk::TListaCopia lista = vesk::ListaBancoCompleto();
              vesk::TColecao::FechaConexoes();
              for (const Entrada& e : entradas) {
                writeFile(nomes / e.nome, e.conteudo);
                lista.arquivos.push_back({nomes / e.nome, std::string("D:\\nomes\\") + e.nome});
                lista.tamanhoTotal += (e.conteudo.size() + 127) / 128 * 128;
              }
              return vesk::GravaCopia(lista, "D:\\estranha.cmp", false, nullptr).resultado == 1 ? 0 : 1;
            }),
            0);
  const auto semCatalogo = [&] {
    std::string r = RetratoDados(false);
    const auto p = r.find("Vesk.FDB\t");
    if (p != std::string::npos) r.erase(p, r.find('\n', p) + 1 - p);
    return r;
  };
  for (const bool cancela : {true, false}) {
    SCOPED_TRACE(cancela ? "cancelled" : "gone on");
    const std::string antes = semCatalogo();
    const int r = Filho([&] {
      auto w = std::make_unique<vesk::TFormAssistRestCopSeg>(nullptr);
      MostraAtiva(w.get());
      Clica(w->BtnAvancar());
      Clica(w->BtnAvancar());
      w->EdArquivo()->setText(QStringLiteral("D:\\estranha.cmp"));
      Processa();
      Clica(w->BtnAvancar());
      if (w->PaginaAtual != 6) return 1;
      // Another run's start meanwhile: the live restore is not its to clear.
      const vesk::TRestauracaoCopia::TInterrompidas outra = vesk::TRestauracaoCopia::LimpaSobras();
      if (outra.Alguma()) return 2;
      if (!fs::exists(Trabalho() / "copia" / "VESK.FDB") && !fs::exists(Trabalho() / "copia" / "Vesk.FDB")) return 3;
      if (cancela) {
        Clica(w->CancelBtn());
        w.reset();
      } else {
        // Refused for those entries, which no backup holds: the failure page.
        Clica(w->BtnAvancar());
        if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
        if (w->PaginaAtual != 5 || !w->Label4()->text().remove(QChar(0x2060)).contains(QStringLiteral("RESTAURACAO.")))
          return 4;
        w.reset();
      }
      writeFile(Unidades() / "caixas.txt", Caixas());
      return 0;
    });
    EXPECT_EQ(r, 0) << readFile(Unidades() / "caixas.txt");
    EXPECT_EQ(readFile(Unidades() / "caixas.txt"), "");
    EXPECT_TRUE(fs::exists(Dados() / a));
    // Cancelled or refused, every file as it was.
    EXPECT_EQ(semCatalogo(), antes);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
}

// The database engine of another program (its command-line client, a tool
// with an engine and lock folder of its own) holds a declaration through
// its whole-file lock: a whole restore refuses it and names it, as for a
// run of this program, and goes through once it is let go.
TEST_F(RestauracaoDesfeita, AFileAnotherEngineHoldsIsInUseForTheRestore) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const std::string antes = RetratoDados(false);
  const auto recusa = [&](const char* quem) {
    SCOPED_TRACE(quem);
    EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 10);
    const std::string texto = readFile(Unidades() / "resultado.txt");
    EXPECT_NE(texto.find("o arquivo " + a + " está em uso por outro programa"), std::string::npos) << texto;
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  };
  {
    TravaInteira outro(Dados() / a);
    ASSERT_TRUE(outro.Presa());
    recusa("a process holding the engine's lock");
  }
  // The engine's own command-line client, with a lock folder of its own.
  if (ClienteDoMotor::Existe()) {
    ClienteDoMotor isql(Dados() / a, Unidades() / "isql");
    ASSERT_TRUE(isql.EsperaDeter()) << "isql-fb ended without holding the file: " << isql.Encerra().second;
    recusa("the engine's command-line client");
    isql.Encerra();
  }
  // Nothing set aside or replaced; the files opened (the held one, the
  // catalogue the wizard reads) tell it in their headers.
  const auto semAbertos = [&](std::string t) {
    for (const std::string& aberto : {std::string("Vesk.FDB"), a}) {
      const auto p = t.find(aberto + "\t");
      if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
    }
    return t;
  };
  EXPECT_EQ(semAbertos(RetratoDados(false)), semAbertos(antes));
  EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 0) << readFile(Unidades() / "resultado.txt");
}

// A declaration the program cannot write (immutable): a whole restore
// cannot set it aside and ends on its failure page with the true cause,
// every file as it was, the wizard's buttons at work; once writable again
// the restore goes through.
TEST_F(RestauracaoDesfeita, AnImmutableDeclarationEndsTheWholeRestoreOnItsFailurePageWithTheCause) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const std::string chattr = "chattr +i '" + (Dados() / a).string() + "' 2>/dev/null";
  if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "no immutable files here";
  struct Solta {
    std::string arquivo;
    ~Solta() { (void)!std::system(("chattr -i '" + arquivo + "' 2>/dev/null").c_str()); }
  } solta{(Dados() / a).string()};
  const std::string antes = RetratoDados(false);
  const int r = Filho([&] {
    const int fim = Assistente(false, "D:\\tudo.cmp");
    writeFile(Unidades() / "caixas.txt", Caixas());
    return fim;
  });
  EXPECT_EQ(r, 10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_EQ(texto.substr(0, 2), "5\n") << texto;
  EXPECT_NE(texto.find("Não foi possível retirar o arquivo " + a + " da pasta de dados: o arquivo está protegido"),
            std::string::npos)
      << texto;
  EXPECT_EQ(readFile(Unidades() / "caixas.txt"), "");
  const auto semCatalogo = [](std::string t) {
    const auto p = t.find("Vesk.FDB\t");
    if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
    return t;
  };
  EXPECT_EQ(semCatalogo(RetratoDados(false)), semCatalogo(antes));
  EXPECT_TRUE(fs::exists(Dados() / "Vesk.FDB"));
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// The data folder made immutable in the middle of a swap: the next move
// fails, and so does the take-back, which the last page says truly. Until a
// start takes the swap back nothing attaches in the data folder, not even
// for the wizard's own pages: no box about a catalogue that cannot be
// opened (whose advice would be false), and not a byte of the data folder
// changes. The run's own mark does not open the gate to it: the catalogue
// asked for by the same run, while its restore still holds its work
// folder, is refused with what to do. Once the folder takes moves again,
// the next start takes the restore back and says so, with nothing kept
// aside.
TEST_F(RestauracaoDesfeita, ASwapThatCouldNotBeTakenBackKeepsItsOwnWizardOffTheDataFolder) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const std::string chattr = "chattr +i '" + Dados().string() + "' 2>/dev/null";
  struct Solta {
    std::string pasta;
    ~Solta() { (void)!std::system(("chattr -i '" + pasta + "' 2>/dev/null").c_str()); }
  } solta{Dados().string()};
  if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "no immutable folders here";
  (void)!std::system(("chattr -i '" + Dados().string() + "'").c_str());
  struct Caso {
    const char* nome;
    bool declaracao;
    const char* arquivo;
    std::size_t passo;  // DADOS made immutable after this step of the swap
    bool assistente;    // else the restore alone, then the catalogue asked for
  };
  const Caso casos[] = {
      {"whole database, every file set aside", false, "D:\\tudo.cmp", 4, true},
      {"one declaration, a set aside", true, "D:\\uma.dbk", 2, true},
      {"one declaration, the catalogue asked for by the same run", true, "D:\\uma.dbk", 2, false},
  };
  const std::string naoDesfeita =
      "Uma restauração de cópia de segurança foi interrompida antes de terminar e ainda não foi desfeita: os arquivos "
      "da pasta de dados não estão completos. Feche este programa e abra-o novamente: a restauração será desfeita "
      "então.";
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const fs::path meio = Unidades() / "meio.txt";
    for (const char* visto : {"resultado.txt", "caixas.txt", "meio.txt"}) ::unlink((Unidades() / visto).c_str());
    const int r = Filho([&] {
      std::size_t vistos = 0;
      vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
        if (p == Passo::Diario) writeFile(Unidades() / "antes.txt", RetratoDados(true));
        if (++vistos != caso.passo) return;
        if (std::system(chattr.c_str()) != 0) ChildProcess::stopHere();
        writeFile(meio, RetratoDados(false));
      });
      int fim = 10;
      if (caso.assistente) {
        fim = Assistente(caso.declaracao, caso.arquivo);
      } else {
        vesk::TRestauracaoCopia restauracao;
        if (!restauracao.PreparaPastaTrabalho() || restauracao.Descompacta(caso.arquivo, nullptr) != 1) return 1;
        if (restauracao.RestauraDeclaracao() != 0 || !restauracao.Impedida()) return 2;
        writeFile(Unidades() / "resultado.txt", "5\n" + platform::cp1252ToUtf8(restauracao.Falha()));
        if (platform::cp1252ToUtf8(vesk::TPortaoDados::Bloqueio()) != naoDesfeita) return 3;
        if (vesk::TColecao::ObtemBancoControle()->connected()) return 4;
      }
      writeFile(Unidades() / "caixas.txt", Caixas());
      return fim;
    });
    EXPECT_EQ(r, 10);
    const std::string texto = readFile(Unidades() / "resultado.txt");
    EXPECT_EQ(texto.substr(0, 2), "5\n") << texto;
    EXPECT_NE(texto.find("A troca não pôde ser desfeita: não foi possível mover"), std::string::npos) << texto;
    EXPECT_EQ(readFile(Unidades() / "caixas.txt"), caso.assistente ? "" : naoDesfeita);
    EXPECT_EQ(RetratoDados(false), readFile(meio));
    ASSERT_EQ(std::system(("chattr -i '" + Dados().string() + "'").c_str()), 0);
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.dados, Antes());
    EXPECT_EQ(v.caixas, kInterrompida);
  }
}

// A declaration's restore that fails at its swap (the declaration it
// replaces immutable) never wrote the catalogue: the take-back leaves the
// catalogue the very file it was, with its own permissions, rather than
// putting its copy in its place; the failure page gives the cause, and no
// box is shown.
TEST_F(RestauracaoDesfeita, ADeclarationsRestoreFailingAtItsSwapLeavesTheCatalogueTheSameFile) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const std::string chattr = "chattr +i '" + (Dados() / a).string() + "' 2>/dev/null";
  if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "no immutable files here";
  struct Solta {
    std::string arquivo;
    ~Solta() { (void)!std::system(("chattr -i '" + arquivo + "' 2>/dev/null").c_str()); }
  } solta{(Dados() / a).string()};
  const fs::path controle = Dados() / "Vesk.FDB";
  ASSERT_EQ(::chmod(controle.c_str(), 0660), 0);
  const std::string antes = RetratoDados(false);
  const ino_t inode = Inode(controle);
  const int r = Filho([&] {
    const int fim = Assistente(true, "D:\\uma.dbk");
    writeFile(Unidades() / "caixas.txt", Caixas());
    return fim;
  });
  EXPECT_EQ(r, 10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_EQ(texto.substr(0, 2), "5\n") << texto;
  EXPECT_NE(texto.find("Não foi possível retirar o arquivo " + a + " da pasta de dados: o arquivo está protegido"),
            std::string::npos)
      << texto;
  EXPECT_EQ(readFile(Unidades() / "caixas.txt"), "");
  EXPECT_EQ(Inode(controle), inode);
  struct stat st {};
  ASSERT_EQ(::stat(controle.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  // Every other file as it was; the catalogue the wizard read tells it in
  // its header.
  const auto semCatalogo = [](std::string t) {
    const auto p = t.find("Vesk.FDB\t");
    if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
    return t;
  };
  EXPECT_EQ(semCatalogo(RetratoDados(false)), semCatalogo(antes));
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// Killed once the catalogue took the declaration, a declaration's restore
// is taken back at the next start: the catalogue's copy, put back in its
// place, has the catalogue's own permissions.
TEST_F(RestauracaoDesfeita, TheCataloguePutBackKeepsItsPermissions) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const fs::path controle = Dados() / "Vesk.FDB";
  ASSERT_EQ(::chmod(controle.c_str(), 0660), 0);
  MataApos(true, "D:\\uma.dbk", 6);  // the journal, a set aside, the archive's put in, swapped, written, catalogued
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
  struct stat st {};
  ASSERT_EQ(::stat(controle.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// No mark, no restore: where the work folder and its mark cannot be made,
// the restore stops before it unpacks anything and says where.
TEST_F(RestauracaoDesfeita, WithoutItsWorkFolderAndMarkNothingIsRestored) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  fs::create_directories(Dados() / "TEMP");
  const std::string chattr = "chattr +i '" + (Dados() / "TEMP").string() + "' 2>/dev/null";
  if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "no immutable folders here";
  struct Solta {
    std::string pasta;
    ~Solta() { (void)!std::system(("chattr -i '" + pasta + "' 2>/dev/null").c_str()); }
  } solta{(Dados() / "TEMP").string()};
  const std::string antes = SemTemp(RetratoDados(false));
  EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_NE(texto.find("Nada foi restaurado: não foi possível criar a pasta de trabalho da restauração em"),
            std::string::npos)
      << texto;
  const auto semCatalogo = [](std::string t) {
    const auto p = t.find("Vesk.FDB\t");
    if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
    return t;
  };
  EXPECT_EQ(semCatalogo(SemTemp(RetratoDados(false))), semCatalogo(antes));
  EXPECT_TRUE(fs::is_empty(Dados() / "TEMP"));
}

// A file the restore put in and someone changed since (here appended to;
// the catalogue, copied over itself, is another file with the same content):
// the take-back ends in the data folder as it was before the restore, the
// changed file is not deleted but kept in one folder in sight, and the box
// names that folder, the file and why, once.
TEST_F(RestauracaoDesfeita, AFileChangedSinceTheRestorePutItInIsKeptInSightAndTheDataFolderIsWhole) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(true, "D:\\uma.dbk", 3);  // the journal, a set aside, the archive's a put in
  {
    std::ofstream mudado(Dados() / a, std::ios::binary | std::ios::app);
    mudado << "mais";
  }
  const std::string mudado = Sha256(Dados() / a);
  fs::copy_file(Dados() / "Vesk.FDB", Dados() / "outro.tmp");
  fs::rename(Dados() / "outro.tmp", Dados() / "Vesk.FDB");
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  const auto [dados, guardados] = SeparaGuardados(v.dados);
  EXPECT_EQ(dados, Antes());
  ASSERT_EQ(guardados.size(), 1u) << v.dados;
  EXPECT_EQ(guardados.begin()->second, a);
  EXPECT_EQ(Sha256(Dados() / guardados.begin()->first / a), mudado);
  const std::string pasta = SemQuebra("C:\\DADOS\\" + guardados.begin()->first);
  EXPECT_EQ(v.caixas, std::string(kInterrompida) + " O arquivo abaixo não foi apagado: está guardado na pasta " + pasta +
                          ".\r  - " + a +
                          ": foi colocado na pasta de dados pela restauração e alterado ou substituído depois dela "
                          "(aberto por outro programa, por exemplo).");
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  // Said once; what was kept stays.
  const Visto depois = Inicia();
  EXPECT_EQ(depois.caixas, "");
  EXPECT_EQ(Sha256(Dados() / guardados.begin()->first / a), mudado);
}

// A declaration the clerk may only read (mode 0444, another user's), the
// clerk being neither its owner nor root: in a data folder the clerk may
// write, a restore, of the whole database or of that declaration, replaces
// it by rename (only the folder needs to be writable) and goes through
// without a box. In a shared folder where only a file's owner may move it,
// the whole restore ends on its failure page with the cause, every file as
// it was and no box.
TEST_F(RestauracaoDesfeita, AReadOnlyDeclarationOfAnotherUserForAClerkWhoIsNotRoot) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "makes files of another user: runs as root";
  Prepara();
  struct Caso {
    const char* nome;
    bool declaracao;
    bool compartilhada;  // the data folder another user's, open to all with only owners moving their files
  };
  const Caso casos[] = {
      {"whole database", false, false},
      {"one declaration", true, false},
      {"whole database, shared folder", false, true},
  };
  int n = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    DonoDeTudo(Programa(), kOutroUsuario, kOutroGrupo);
    DonoDeTudo(Unidades(), kOutroUsuario, kOutroGrupo);
    ASSERT_EQ(::chown((Dados() / a).c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod((Dados() / a).c_str(), 0444), 0);
    if (caso.compartilhada) {
      ASSERT_EQ(::chown(Dados().c_str(), 0, 0), 0);
      ASSERT_EQ(::chmod(Dados().c_str(), 01777), 0);
    }
    const std::string antes = RetratoDados(false);
    const ino_t inodeA = Inode(Dados() / a);
    const fs::path motor = Unidades() / ("usuario" + std::to_string(++n));
    const int r = Filho([&] {
      if (!TornaOutroUsuario(motor)) return 30;
      const int fim = Assistente(caso.declaracao, caso.declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp");
      writeFile(Unidades() / "caixas.txt", Caixas());
      return fim;
    });
    const std::string texto = readFile(Unidades() / "resultado.txt");
    EXPECT_EQ(readFile(Unidades() / "caixas.txt"), "");
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    if (!caso.compartilhada) {
      EXPECT_EQ(r, 0) << texto;
      // The archive's file, put in by the clerk, in its place.
      struct stat st {};
      ASSERT_EQ(::stat((Dados() / a).c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kOutroUsuario);
      EXPECT_NE(st.st_ino, inodeA);
      EXPECT_EQ(Filho([&] {
                  const std::vector<std::string> lista = Catalogo(Dados() / "Vesk.FDB");
                  return std::find(lista.begin(), lista.end(), a) != lista.end() ? 0 : 1;
                }),
                0);
      continue;
    }
    EXPECT_EQ(r, 10);
    EXPECT_EQ(texto.substr(0, 2), "5\n") << texto;
    EXPECT_NE(texto.find("Não foi possível retirar o arquivo " + a + " da pasta de dados: "), std::string::npos)
        << texto;
    EXPECT_NE(texto.find("a pasta de dados não permite a gravação"), std::string::npos) << texto;
    // Every file as it was (the catalogue the wizard reads tells it in its
    // header), a still the other user's.
    const auto semCatalogo = [](std::string t) {
      const auto p = t.find("Vesk.FDB\t");
      if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
      return t;
    };
    EXPECT_EQ(semCatalogo(RetratoDados(false)), semCatalogo(antes));
    EXPECT_EQ(Inode(Dados() / a), inodeA);
  }
}

// The same on a real device that fills: the program folder on a small file
// system of its own (in a mount namespace of the child's, gone with it),
// filled once the archive is unpacked so that the catalogue's copy runs out
// of room half-way. Nothing of the data folder changes, byte for byte (the
// catalogue, opened and closed on the way, but for its header page); the
// restore says once that nothing was restored and why; with room again,
// the same restore goes through.
TEST_F(RestauracaoInterrompida, AFullSmallFileSystemDuringTheCataloguesCopyLeavesTheDataFolderByteForByte) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const fs::path guarda = Unidades() / "programa";
  const fs::path antes = Unidades() / "antes.txt", depois = Unidades() / "depois.txt";
  const int r = Filho([&] {
    // A file system of its own over the program folder, its files copied in.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 40;
    std::error_code ec;
    fs::copy(Programa(), guarda, fs::copy_options::recursive, ec);
    if (ec) return 41;
    if (::mount("tmpfs", Programa().c_str(), "tmpfs", 0, "size=64m,mode=0700") != 0) return 40;
    fs::copy(guarda, Programa(), fs::copy_options::recursive, ec);
    if (ec) return 41;
    const fs::path controle = Dados() / "Vesk.FDB";
    // As in the wizard, the catalogue is open when the restore starts.
    if (!vesk::TColecao::ObtemBancoControle()->connected()) return 42;
    const auto retrato = [&] {
      std::string t = RetratoDados(false);
      const auto p = t.find("Vesk.FDB\t");
      if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
      return t;
    };
    writeFile(antes, retrato());
    fs::copy_file(controle, Unidades() / "controle-antes");
    const ino_t inode = Inode(controle);
    const auto enche = [&](std::uintmax_t deixa) {
      struct statvfs s {};
      if (::statvfs(Programa().c_str(), &s) != 0) return false;
      const std::uintmax_t livre = std::uintmax_t{s.f_bavail} * s.f_frsize;
      if (livre <= deixa) return false;
      std::ofstream enchimento(Programa() / "enchimento", std::ios::binary);
      const std::string bloco(1 << 16, '\0');
      for (std::uintmax_t falta = livre - deixa; falta > 0;) {
        const std::size_t parte = static_cast<std::size_t>(std::min<std::uintmax_t>(falta, bloco.size()));
        enchimento.write(bloco.data(), static_cast<std::streamsize>(parte));
        falta -= parte;
      }
      return static_cast<bool>(enchimento.flush());
    };
    std::string visto;
    {
      vesk::TRestauracaoCopia restauracao;
      if (!restauracao.PreparaPastaTrabalho() || restauracao.Descompacta("D:\\uma.dbk", nullptr) != 1) return 43;
      if (!enche(fs::file_size(controle) / 2)) return 44;
      const int feita = restauracao.RestauraDeclaracao();
      visto += std::to_string(feita) + "\n" + platform::cp1252ToUtf8(restauracao.Falha()) + "\n";
      restauracao.Conclui();
    }
    visto += "--\n" + Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString();
    fs::remove(Programa() / "enchimento", ec);
    fs::copy_file(controle, Unidades() / "controle-depois");
    writeFile(Unidades() / "inodes.txt", Inode(controle) == inode ? "igual" : "outro");
    writeFile(depois, retrato() + "==\n" + visto);
    // With room again.
    vesk::TRestauracaoCopia restauracao;
    return restauracao.PreparaPastaTrabalho() && restauracao.Descompacta("D:\\uma.dbk", nullptr) == 1 &&
                   restauracao.RestauraDeclaracao() == 1
               ? 0
               : 45;
  });
  if (r == 40) GTEST_SKIP() << "no file system of its own can be mounted here; the injected full device stands";
  ASSERT_NE(r, 41) << "the program folder could not be copied";
  ASSERT_NE(r, 42);
  ASSERT_NE(r, 43);
  ASSERT_NE(r, 44) << "too little room on the small file system";
  const std::string visto = readFile(depois);
  const auto meio = visto.find("==\n");
  ASSERT_NE(meio, std::string::npos);
  EXPECT_EQ(visto.substr(0, meio), readFile(antes));
  // The catalogue the restore opened and closed: the same file, every page
  // but its header (which counts the connections) as it was.
  const auto semCabecalho = [](const std::string& banco) {
    if (banco.size() < 18) return banco;
    const std::size_t pagina = static_cast<unsigned char>(banco[16]) | static_cast<unsigned char>(banco[17]) << 8;
    return banco.substr(std::min(pagina, banco.size()));
  };
  const std::string controleAntes = readFile(Unidades() / "controle-antes");
  const std::string controleDepois = readFile(Unidades() / "controle-depois");
  EXPECT_EQ(controleDepois.size(), controleAntes.size());
  EXPECT_TRUE(semCabecalho(controleDepois) == semCabecalho(controleAntes));
  EXPECT_EQ(readFile(Unidades() / "inodes.txt"), "igual");
  const std::string falha = visto.substr(meio + 3);
  EXPECT_EQ(falha.substr(0, 2), "0\n") << falha;
  EXPECT_NE(falha.find("Nada foi restaurado"), std::string::npos) << falha;
  EXPECT_NE(falha.find("não há espaço suficiente no disco"), std::string::npos) << falha;
  EXPECT_EQ(falha.substr(falha.find("--\n")), "--\n") << "no box besides";
  EXPECT_EQ(r, 0) << "with room again";
}

// A device that fills during the swap of one declaration, once the
// catalogue took the declaration: the journal cannot say so any more. The
// failure page names the disk the restore could not write and why, and
// says the data folder is as it was, which it is.
TEST_F(RestauracaoInterrompida, AFullDeviceDuringTheSwapIsNamedOnTheFailurePage) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const fs::path antes = Unidades() / "antes.txt";
  EXPECT_EQ(Filho([&] {
              vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
                if (p == Passo::Diario) writeFile(antes, RetratoDados(true));
                if (p == Passo::Trocada) vesk::TRestauracaoCopia::DefineEspacoLivre(0);
              });
              return Assistente(true, "D:\\uma.dbk");
            }),
            10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_EQ(texto.substr(0, 2), "5\n") << texto;
  EXPECT_NE(texto.find("Não foi possível gravar no disco C: o registro da restauração: não há espaço suficiente no "
                       "disco."),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find("Os arquivos da pasta de dados estão como estavam antes da restauração."), std::string::npos)
      << texto;
  // The catalogue the wizard opens on its way tells it in its header.
  EXPECT_EQ(SemCatalogo(RetratoDados(false)), SemCatalogo(readFile(antes)));
}

// A file of the data folder whose name a restore's journal cannot hold
// stops a whole restore before anything moves, and the page names it.
TEST_F(RestauracaoInterrompida, AFileNamedAsNoJournalCanHoldItIsNamed) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  writeFile(Dados() / "VESK\tX.FDB", "de outro programa");
  const std::string antes = SemCatalogo(RetratoDados(false));
  EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_NE(texto.find("Nada foi restaurado: a pasta de dados contém um arquivo de nome inválido, \"VESK?X.FDB\". "
                       "Renomeie-o e tente novamente."),
            std::string::npos)
      << texto;
  EXPECT_EQ(SemCatalogo(RetratoDados(false)), antes);
}
