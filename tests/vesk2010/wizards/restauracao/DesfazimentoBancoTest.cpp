// A restore that ended midway is a hot journal: nobody works on the data
// folder until it is taken back, and the take-back always ends in the data
// folder as it was before the restore. Tried from outside with real
// processes, real engines and real file systems: a disk that comes back
// under another device number, a database tool that opens a file after the
// kill (and commits), a start by another user who may not take the run's
// mark, a mark of another machine where the file system keeps no locks, a
// work folder reached through a link, a kill while the restore prepares or
// clears its work folder, a database tool during the swap, a device that
// fills during the swap.
#include "RestauracaoTeste.h"
#include "support/DiscoImagem.h"

#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <sys/statvfs.h>

#include <fstream>
#include <sstream>

using namespace testsupport;

namespace {

// The box of a start that took a restore back and kept a file aside: the
// folder (C:\DADOS\...), the file and why.
std::string CaixaComGuardado(const std::string& pasta, const std::string& arquivo, const std::string& motivo) {
  return std::string(kInterrompida) + " O arquivo abaixo não foi apagado: está guardado na pasta " +
         SemQuebra("C:\\DADOS\\" + pasta) +
         ".\r  - " + arquivo + ": " + motivo + ".";
}

const char* const kColocadoAlterado =
    "foi colocado na pasta de dados pela restauração e alterado ou substituído depois dela (aberto por outro "
    "programa, por exemplo)";
const char* const kCatalogoAlterado =
    "é o catálogo das declarações que a restauração gravou, alterado depois dela (aberto por outro programa, por "
    "exemplo)";

int Sistema(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// Names of the cases, for the test names.
template <typename Caso>
std::string Nome(const ::testing::TestParamInfo<Caso>& i) {
  return i.param.nome;
}

} // namespace

// The program folder on a disk image, a whole restore killed in the middle
// of its swap, the image then attached again under another loop device (as
// a stick, a network disk or an image gets another device number after a
// restart): the next start takes the restore back, every file as before.
TEST_F(RestauracaoDesfeita, ADiskThatComesBackUnderAnotherDeviceNumberIsTakenBackWhole) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "mounts a disk image: runs as root";
  Prepara();
  if (const std::string falta = MontagensProprias(); !falta.empty()) GTEST_SKIP() << falta;
  DiscoImagem disco(Unidades() / "disco.img", "256M");
  if (!disco.Falta().empty()) GTEST_SKIP() << disco.Falta();
  const fs::path guarda = Unidades() / "guarda";
  ASSERT_EQ(Sistema("cp -a '" + Programa().string() + "' '" + guarda.string() + "'"), 0);
  ASSERT_EQ(disco.Monta(Programa()), 0);
  ASSERT_EQ(Sistema("cp -a '" + guarda.string() + "/.' '" + Programa().string() + "/'"), 0);

  MataApos(false, "D:\\tudo.cmp", 5);  // the journal, the three set aside, a put in
  struct stat antes {};
  ASSERT_EQ(::stat(Dados().c_str(), &antes), 0);
  // Attached anew while the first is still there: another device.
  ASSERT_FALSE(disco.Anexa().empty());
  ASSERT_EQ(disco.Desmonta(), 0);
  ASSERT_EQ(disco.Monta(Programa()), 0);
  struct stat depois {};
  ASSERT_EQ(::stat(Dados().c_str(), &depois), 0);
  ASSERT_NE(depois.st_dev, antes.st_dev);

  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  EXPECT_EQ(Inicia().caixas, "");
}

namespace {

// A restore killed after a step; then the engine's command-line client (a
// database tool with a lock folder of its own) opens one file, and commits a
// change before it quits.
struct CasoFerramenta {
  const char* nome;
  bool declaracao;
  std::size_t passo;
  bool catalogo;  // the tool on Vesk.FDB, else on declaration a
  const char* motivo;
};

void PrintTo(const CasoFerramenta& c, std::ostream* o) { *o << c.nome; }

class FerramentaAposMorte : public RestauracaoDesfeita, public ::testing::WithParamInterface<CasoFerramenta> {};

} // namespace

// While the tool holds the file, every start is blocked, says which file and
// what to do, and changes nothing; once it quit, the next start takes the
// restore back: the clerk's files in their places (the catalogue lists the
// declaration made after the backup), the file the tool changed kept in a
// folder in sight, named in the box with why; said once.
TEST_P(FerramentaAposMorte, TheChangedFileIsKeptInSightAndTheClerksComesBack) {
  if (ChildProcess::ranAlone()) return;
  if (!ClienteDoMotor::Existe()) GTEST_SKIP() << "no command-line client of the engine here";
  const CasoFerramenta caso = GetParam();
  Prepara();
  MataApos(caso.declaracao, caso.declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp", caso.passo);
  const std::string arquivo = caso.catalogo ? "Vesk.FDB" : a;
  {
    ClienteDoMotor isql(Dados() / arquivo, Unidades() / "isql");
    ASSERT_TRUE(isql.EsperaDeter()) << isql.Encerra().second;
    // The tool's engine writes its own file's header while attached.
    const auto semAberto = [&] { return SemArquivo(RetratoDados(false), arquivo); };
    const std::string meio = semAberto();
    for (int vez = 1; vez <= 2; ++vez) {
      SCOPED_TRACE(vez);
      const Visto v = Inicia();
      EXPECT_EQ(v.codigo, 20);
      EXPECT_NE(v.caixas.find("o arquivo " + arquivo + " da pasta de dados está em uso"), std::string::npos)
          << v.caixas;
      EXPECT_NE(v.caixas.find("Até lá este programa não trabalha na pasta de dados."), std::string::npos) << v.caixas;
    }
    EXPECT_EQ(semAberto(), meio);
    isql.Envia("update VESKS set NM_NM_EMPR = 'MUDADO PELA FERRAMENTA';\ncommit;\n");
    const auto [ok, saida] = isql.Encerra();
    ASSERT_TRUE(ok) << saida;
  }
  const std::string mudado = Sha256(Dados() / arquivo);
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  const auto [dados, guardados] = SeparaGuardados(v.dados);
  EXPECT_EQ(dados, Antes());
  ASSERT_EQ(guardados.size(), 1u) << v.dados;
  const auto& [pasta, guardado] = *guardados.begin();
  EXPECT_EQ(guardado, arquivo);
  EXPECT_EQ(Sha256(Dados() / pasta / arquivo), mudado);
  EXPECT_EQ(v.caixas, CaixaComGuardado(pasta, arquivo, caso.motivo));
  // The catalogue in place lists what is in the data folder.
  const std::string catalogados = readFile(Unidades() / "inicio.txt");
  const std::string lista = catalogados.substr(catalogados.rfind("\n--\n") + 4);
  std::istringstream nomes(lista);
  int listados = 0;
  for (std::string nome; std::getline(nomes, nome); ++listados)
    EXPECT_NE(dados.find(nome + "\t"), std::string::npos) << nome << " is catalogued and missing";
  EXPECT_EQ(listados, 2) << lista;  // a and the declaration made after the backup
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  EXPECT_EQ(Inicia().caixas, "");
}

INSTANTIATE_TEST_SUITE_P(
    Ferramentas, FerramentaAposMorte,
    ::testing::Values(CasoFerramenta{"DeclarationPutIn", true, 3, false, kColocadoAlterado},
                      CasoFerramenta{"WholeCataloguePutIn", false, 7, true, kColocadoAlterado},
                      CasoFerramenta{"CatalogueWritten", true, 6, true, kCatalogoAlterado}),
    Nome<CasoFerramenta>);

// A data folder two users share, a restore of one of them killed in the
// middle of its swap: the other user's start, which may read the run's mark
// but not take it, is blocked and says why and what to do, and changes
// nothing; the start of the user who ran the restore takes it back.
TEST_F(RestauracaoDesfeita, AStartByAnotherUserWhoCannotTakeTheMarkIsBlockedUntilTheOwnersStart) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "runs a start as another user: runs as root";
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 5);
  const std::string meio = RetratoDados(false);
  // Shared for reading; the test's own folders the other user's too.
  for (fs::path p = Programa(); p != p.root_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
  ASSERT_EQ(Sistema("chmod -R a+rX '" + Programa().string() + "'"), 0);
  ::chmod(Unidades().c_str(), 0777);
  fs::create_directories(Unidades() / "guardas");
  ::chmod((Unidades() / "guardas").c_str(), 0777);
  const fs::path motor = Unidades() / "outro";
  fs::create_directories(motor);
  ASSERT_EQ(::chown(motor.c_str(), kOutroUsuario, kOutroGrupo), 0);
  ::unlink((Unidades() / "inicio.txt").c_str());
  const int r = Filho([&] {
    if (!TornaOutroUsuario(motor)) return 30;
    return Inicio();
  });
  EXPECT_EQ(r, 20);
  const std::string inicio = readFile(Unidades() / "inicio.txt");
  const std::string semPermissao =
      "Ela foi feita por outro usuário, e este usuário não tem permissão para desfazê-la: o arquivo "
      "C:\\DADOS\\TEMP\\Restauracao\\restauracao.marca não pode ser alterado.";
  EXPECT_NE(inicio.find(semPermissao), std::string::npos) << inicio;
  EXPECT_EQ(RetratoDados(false), meio);
  // Its backup and its repair are refused in the same true words: closing
  // and opening this program again would not take the restore back.
  EXPECT_EQ(Filho([&] {
              if (!TornaOutroUsuario(motor)) return 30;
              std::string visto = vesk::ListaBancoCompleto().falha + "\n--\n";
              try {
                vesk::TReparoBanco().Executa(a);
                visto += "reparado";
              } catch (const vesk::EReparoBanco& e) {
                visto += e.what();
              }
              writeFile(Unidades() / "recusas.txt", platform::cp1252ToUtf8(visto));
              return 0;
            }),
            0);
  const std::string recusas = readFile(Unidades() / "recusas.txt");
  const auto meioRecusas = recusas.find("\n--\n");
  ASSERT_NE(meioRecusas, std::string::npos) << recusas;
  for (const std::string& recusa : {recusas.substr(0, meioRecusas), recusas.substr(meioRecusas + 4)}) {
    EXPECT_NE(recusa.find(semPermissao), std::string::npos) << recusa;
    EXPECT_EQ(recusa.find("abra-o novamente"), std::string::npos) << recusa;
  }
  EXPECT_EQ(RetratoDados(false), meio);
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
}

// On a shared folder, the mark of a run of another machine, whose process
// number cannot be judged here, and whose lock, where it reads as free, may
// be held there (a folder whose locks stay on each machine): every start is
// blocked and names that machine, changing nothing, with or without locks;
// the start of that machine takes the restore back.
TEST_F(RestauracaoDesfeita, AMarkOfAnotherMachineBlocksTheStartAndNamesItUntilThatMachinesStart) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 5);
  const fs::path marca = Trabalho() / "restauracao.marca";
  std::string texto = readFile(marca);
  texto = "1\tcomputador-da-recepcao\t" + std::string(36, '0') + texto.substr(texto.find("\r\n"));
  writeFile(marca, texto);
  const std::string meio = RetratoDados(false);
  for (const bool semTravas : {true, false}) {
    SCOPED_TRACE(semTravas ? "no locks" : "locks, the mark's free");
    const int r = Filho([&] {
      vesk::TMarcaExecucao::DefineSemTravas(semTravas);
      return Inicio();
    });
    EXPECT_EQ(r, 20);
    const std::string inicio = readFile(Unidades() / "inicio.txt");
    EXPECT_NE(inicio.find("Uma restauração de cópia de segurança iniciada no computador computador-da-recepcao não "
                          "terminou"),
              std::string::npos)
        << inicio;
    EXPECT_NE(inicio.find("Abra este programa no computador computador-da-recepcao"), std::string::npos) << inicio;
    EXPECT_EQ(RetratoDados(false), meio);
  }
  // The start on that machine (a child under that machine's name).
  const int r = Filho([&] {
    constexpr std::string_view kNome = "computador-da-recepcao";
    if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(kNome.data(), kNome.size()) != 0) return 40;
    return Inicio();
  });
  if (r == 40) GTEST_SKIP() << "no machine name of its own here";
  EXPECT_EQ(r, 0);
  EXPECT_NE(readFile(Unidades() / "inicio.txt").find(kInterrompida), std::string::npos);
  // The catalogue that start opened tells it in its header.
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(SemCatalogo(v.dados), SemCatalogo(Antes()));
  EXPECT_EQ(v.caixas, "");
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// A file named TEMP (in any case) in the data folder, where the restore
// makes its work folder: every restore, of either kind, refuses, names the
// file as a file and says what to do; the file stays as it was, its mode
// too, and so does the data folder.
TEST_F(RestauracaoDesfeita, AFileNamedTempStopsEveryRestoreNamingItAndStaysAsItWas) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  for (const char* nome : {"TEMP", "Temp"}) {
    SCOPED_TRACE(nome);
    const fs::path temp = Dados() / nome;
    writeFile(temp, "do escritório");
    ASSERT_EQ(::chmod(temp.c_str(), 0600), 0);
    const std::string antes = SemCatalogo(RetratoDados(false));
    for (const bool declaracao : {false, true}) {
      SCOPED_TRACE(declaracao ? "one declaration" : "whole database");
      EXPECT_EQ(Filho([&] { return Assistente(declaracao, declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp"); }), 10);
      const std::string texto = readFile(Unidades() / "resultado.txt");
      EXPECT_NE(texto.find("Nada foi restaurado: a restauração trabalha na pasta C:\\DADOS\\" + std::string(nome) +
                           ", e nesse lugar há um arquivo, não uma pasta. O arquivo não foi alterado: renomeie-o ou "
                           "mova-o para outro lugar e tente novamente."),
                std::string::npos)
          << texto;
      EXPECT_EQ(texto.find("não foi encontrado"), std::string::npos) << texto;
      EXPECT_EQ(SemCatalogo(RetratoDados(false)), antes);
      EXPECT_EQ(readFile(temp), "do escritório");
      EXPECT_EQ(fs::status(temp).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::remove(temp);
  }
}

// The work folder must be a plain folder of the data folder's own disk: with
// TEMP a link, the restore refuses, says why, and changes nothing. A restore
// an earlier version ran through such a link and that ended midway is
// found through it all the same, and taken back.
TEST_F(RestauracaoDesfeita, ATempFolderThatIsALinkStopsTheRestoreAndAJournalFoundThroughOneIsTakenBack) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const auto semCatalogo = [&] {
    std::string t = RetratoDados(false);
    const auto p = t.find("Vesk.FDB\t");
    if (p != std::string::npos) t.erase(p, t.find('\n', p) + 1 - p);
    return t;
  };
  const fs::path fora = Unidades() / "fora";
  fs::create_directories(fora);
  fs::create_directory_symlink(fora, Dados() / "TEMP");
  const std::string antes = semCatalogo();
  EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_NE(texto.find("Nada foi restaurado: a pasta C:\\DADOS\\TEMP é um atalho para outro lugar."), std::string::npos)
      << texto;
  EXPECT_EQ(semCatalogo(), antes);
  EXPECT_TRUE(fs::is_empty(fora));
  fs::remove(Dados() / "TEMP");

  MataApos(false, "D:\\tudo.cmp", 5);
  fs::rename(Dados() / "TEMP", Unidades() / "fora2");
  fs::create_directory_symlink(Unidades() / "fora2", Dados() / "TEMP");
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(SemTemp(v.dados), Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
  EXPECT_FALSE(fs::exists(Unidades() / "fora2" / "Restauracao"));
}

namespace {

// Where a kill ends a restore's own work on its work folder: after its n-th
// change to a folder from the given point on.
struct CasoLimpeza {
  const char* nome;
  int n;
};

void PrintTo(const CasoLimpeza& c, std::ostream* o) { *o << c.nome; }

class LimpezaMorta : public RestauracaoDesfeita, public ::testing::WithParamInterface<CasoLimpeza> {};

} // namespace

// A whole restore that went through, killed while it clears its work
// folder (the last change is the unlink of its mark, then the folder): the
// next two starts keep the restored data, say nothing, and leave no work
// folder.
TEST_P(LimpezaMorta, AKillWhileTheRestoreClearsItsWorkFolderLeavesTheRestoredDataAndNothingToTell) {
  if (ChildProcess::ranAlone()) return;
  const CasoLimpeza caso = GetParam();
  Prepara();
  const fs::path depois = Unidades() / "depois.txt";
  const int r = Filho([&] {
    int vistas = 0;
    bool contando = false;
    vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
      if (p == Passo::Concluida) contando = true;
    });
    vesk::DefineAposOperacao([&] {
      if (!contando) return;
      // The data folder as its clean-up found it, when the wizard closes
      // (its last page had the restored catalogue opened).
      if (vistas == 0) writeFile(depois, RetratoDados(true));
      if (++vistas == caso.n) ChildProcess::stopHere();
    });
    return Assistente(false, "D:\\tudo.cmp");
  });
  ASSERT_EQ(r, -1) << "the clean-up has fewer changes";
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    // The first start's catalogue tells in its header that it was opened.
    EXPECT_EQ(vez == 1 ? v.dados : SemCatalogo(v.dados), vez == 1 ? readFile(depois) : SemCatalogo(readFile(depois)));
    EXPECT_EQ(v.caixas, "");
    EXPECT_TRUE(!fs::exists(Dados() / "TEMP") || fs::is_empty(Dados() / "TEMP"));
  }
}

INSTANTIATE_TEST_SUITE_P(Limpezas, LimpezaMorta,
                         ::testing::Values(CasoLimpeza{"FolderRenamed", 1}, CasoLimpeza{"OneFileGone", 2},
                                           CasoLimpeza{"AllButTheMark", 8}, CasoLimpeza{"MarkUnlinked", 9}),
                         Nome<CasoLimpeza>);

// Killed while the restore makes its work folder (before its mark is in it,
// and once the folder is whole but before anything is unpacked): the next
// start clears what it left (a restore that never got to the data folder
// is told as one that did nothing), and a later restore works in the
// folder's plain name.
TEST_F(RestauracaoDesfeita, AKillWhileTheRestorePreparesLeavesNothingAndTheNextRestoreTakesThePlainName) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  // TEMP made; the folder being made, empty; the mark written under its
  // own name in the folder still being made; the folder in place (every
  // step of making a work folder is tried on plain folders by the work
  // folder's own tests).
  for (const int n : {1, 2, 4, 5, 6}) {
    SCOPED_TRACE(n);
    const std::string antes = RetratoDados(false);
    const int r = Filho([&] {
      int vistas = 0;
      vesk::DefineAposOperacao([&] {
        if (++vistas == n) ChildProcess::stopHere();
      });
      vesk::TRestauracaoCopia restauracao;
      return restauracao.PreparaPastaTrabalho() ? 0 : 1;
    });
    ASSERT_EQ(r, -1);
    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(SemTemp(v.dados), SemTemp(antes));
    // Once its work folder was begun, the restore asked for is told as one
    // that did nothing.
    EXPECT_EQ(v.caixas, n == 1 ? "" : kInterrompida);
    EXPECT_TRUE(!fs::exists(Dados() / "TEMP") || fs::is_empty(Dados() / "TEMP"));
    EXPECT_EQ(Inicia().caixas, "");
  }
  EXPECT_EQ(Filho([&] {
              vesk::TRestauracaoCopia restauracao;
              return restauracao.PreparaPastaTrabalho() && restauracao.PastaTrabalho().filename() == "Restauracao" ? 0 : 1;
            }),
            0);
}

// The database engine's command-line client, with an engine and lock folder
// of its own, cannot attach to a file of the swap while it runs: not to a
// file put in, nor to one set aside, nor to one about to be put in, nor to
// the catalogue once it took the declaration. Its attach is refused; once
// the restore is done it attaches to the same files.
TEST_F(RestauracaoDesfeita, ADatabaseToolCannotAttachToAFileOfTheSwapWhileItRuns) {
  if (ChildProcess::ranAlone()) return;
  if (!ClienteDoMotor::Existe()) GTEST_SKIP() << "no command-line client of the engine here";
  Prepara();
  const fs::path vistos = Unidades() / "ferramenta.txt";
  const auto tenta = [&](const fs::path& banco, const char* onde) {
    static int n = 0;
    const auto [ok, saida] =
        ClienteDoMotor::Executa(banco, Unidades() / ("isql" + std::to_string(++n)), "select 1 from rdb$database;");
    std::ofstream(vistos, std::ios::app) << onde << (ok ? " aberto\n" : " recusado\n");
  };
  struct Caso {
    bool declaracao;
    Passo quando;
    std::size_t vez;
  };
  for (const Caso caso : {Caso{false, Passo::Movimento, 4}, Caso{true, Passo::Catalogo, 1}}) {
    SCOPED_TRACE(caso.declaracao ? "one declaration" : "whole database");
    ::unlink(vistos.c_str());
    const int r = Filho([&] {
      std::size_t vez = 0;
      vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
        if (p != caso.quando || ++vez != caso.vez) return;
        if (caso.declaracao) {
          tenta(Dados() / "Vesk.FDB", "catalogo");
          tenta(Dados() / a, "posta");
        } else {
          tenta(Dados() / a, "posta");
          tenta(Trabalho() / "anteriores" / "Vesk.FDB", "retirada");
          tenta(Trabalho() / "copia" / "VESK.FDB", "a colocar");
        }
      });
      return Assistente(caso.declaracao, caso.declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp");
    });
    EXPECT_EQ(r, 0) << readFile(Unidades() / "resultado.txt");
    EXPECT_EQ(readFile(vistos), caso.declaracao ? "catalogo recusado\nposta recusado\n"
                                                : "posta recusado\nretirada recusado\na colocar recusado\n");
    ::unlink(vistos.c_str());
    tenta(Dados() / a, "depois");
    tenta(Dados() / "Vesk.FDB", "depois");
    EXPECT_EQ(readFile(vistos), "depois aberto\ndepois aberto\n");
  }
}

// The device fills while the swap runs (a small file system of its own
// under the program folder, filled once the declaration is in place): the
// catalogue cannot take it, the swap is taken back whole, and the failure
// page says the data folder is as it was, naming no folder to copy from;
// the next start has nothing to tell.
TEST_F(RestauracaoInterrompida, TheDeviceFillingDuringTheSwapEndsInTheDataFolderAsItWasAndSaysSo) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const fs::path guarda = Unidades() / "programa";
  const int r = Filho([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 40;
    std::error_code ec;
    fs::copy(Programa(), guarda, fs::copy_options::recursive, ec);
    if (ec) return 41;
    if (::mount("tmpfs", Programa().c_str(), "tmpfs", 0, "size=64m,mode=0700") != 0) return 40;
    fs::copy(guarda, Programa(), fs::copy_options::recursive, ec);
    if (ec) return 41;
    const auto enche = [&] {
      std::ofstream enchimento(Programa() / "enchimento", std::ios::binary);
      const std::string bloco(1 << 16, '\0');
      while (enchimento.write(bloco.data(), static_cast<std::streamsize>(bloco.size()))) {
      }
    };
    // The catalogue the wizard opens on its way tells it in its pages: what
    // it lists is compared.
    const auto retrato = [&] {
      std::string t = SemCatalogo(RetratoDados(true));
      for (const std::string& arquivo : Catalogo(Dados() / "Vesk.FDB")) t += "catalogado\t" + arquivo + "\n";
      return t;
    };
    const std::string antes = retrato();
    vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
      if (p == Passo::Trocada) enche();
    });
    const int fim = Assistente(true, "D:\\uma.dbk");
    vesk::TRestauracaoCopia::DefineAposPasso({});
    fs::remove(Programa() / "enchimento", ec);
    std::string visto = std::to_string(fim) + "\n" + readFile(Unidades() / "resultado.txt") + "\n==\n";
    const std::string agora = retrato();
    visto += (agora == antes ? "como antes" : "mudou:\n" + agora + "\nantes:\n" + antes) + std::string("\n==\n");
    Dialogos().clear();
    const int inicio = Inicio();
    visto += std::to_string(inicio) + "\n" + readFile(Unidades() / "inicio.txt");
    writeFile(Unidades() / "visto.txt", visto);
    return 0;
  });
  if (r == 40) GTEST_SKIP() << "no file system of its own can be mounted here";
  ASSERT_EQ(r, 0);
  const std::string visto = readFile(Unidades() / "visto.txt");
  const auto p1 = visto.find("\n==\n"), p2 = visto.find("\n==\n", p1 + 4);
  ASSERT_NE(p2, std::string::npos) << visto;
  const std::string pagina = visto.substr(0, p1), dados = visto.substr(p1 + 4, p2 - p1 - 4),
                    inicio = visto.substr(p2 + 4);
  EXPECT_EQ(pagina.substr(0, 5), "10\n5\n") << pagina;
  EXPECT_NE(pagina.find("Os arquivos da pasta de dados estão como estavam antes da restauração."), std::string::npos)
      << pagina;
  EXPECT_EQ(pagina.find("faltam"), std::string::npos) << pagina;
  EXPECT_EQ(pagina.find("TEMP"), std::string::npos) << pagina;
  EXPECT_EQ(dados, "como antes");
  EXPECT_EQ(inicio.substr(0, 2), "0\n") << inicio;
  EXPECT_NE(inicio.find("--\n\n--\n"), std::string::npos) << "nothing told: " << inicio;
}

// The failure page of a declaration's restore that cannot write the
// catalogue names it in drive-letter form.
TEST_F(RestauracaoDesfeita, ACatalogueThatCannotBeWrittenIsNamedInDriveLetterForm) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const fs::path controle = Dados() / "Vesk.FDB";
  if (Sistema("chattr +i '" + controle.string() + "'") != 0) GTEST_SKIP() << "no immutable files here";
  struct Solta {
    std::string arquivo;
    ~Solta() { Sistema("chattr -i '" + arquivo + "'"); }
  } solta{controle.string()};
  EXPECT_EQ(Filho([&] {
              vesk::TRestauracaoCopia r;
              const bool ok = r.PreparaPastaTrabalho() && r.Descompacta("D:\\uma.dbk", nullptr) == 1 &&
                              r.RestauraDeclaracao() == 1;
              writeFile(Unidades() / "resultado.txt", platform::cp1252ToUtf8(r.Falha()));
              return ok ? 0 : 10;
            }),
            10);
  const std::string texto = readFile(Unidades() / "resultado.txt");
  EXPECT_EQ(texto, "Nada foi restaurado: não é permitido gravar no arquivo C:\\DADOS\\Vesk.FDB.");
}

// Through the main window: a whole restore whose moves fail from the middle
// of its swap on (a disk that stops taking them), so that its take-back
// cannot be done either: the failure page says what stands in the way and
// what to do; the command looks once more, tells it in a box, and the
// program stays off the data folder (the catalogue is not opened, its
// commands are off). Once the disk takes moves again, the next start takes
// the restore back.
TEST_F(RestauracaoDesfeita, ATakeBackBlockedInTheRunKeepsTheProgramOffTheDataFolderUntilTheNextStart) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const int r = Filho([&] {
    fs::create_directories(Unidades() / "guardas");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    std::string visto;
    int movimentos = 0;
    vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
      if (p == Passo::Diario) writeFile(Unidades() / "antes.txt", RetratoDados(true));
      if (p == Passo::Movimento && ++movimentos == 4)
        vesk::DefineMoveArquivo([](const fs::path&, const fs::path&) { return false; });
    });
    {
      vesk::TVesk2010 principal;
      vesk::LigaAssistentes(principal);
      principal.FormCreate();
      MostraAtiva(&principal);
      QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* janela) {
        auto* w = static_cast<vesk::TFormAssistRestCopSeg*>(janela);
        Clica(w->BtnAvancar());
        Clica(w->BtnAvancar());
        w->EdArquivo()->setText(QStringLiteral("D:\\tudo.cmp"));
        Processa();
        Clica(w->BtnAvancar());
        if (w->PaginaAtual == 6) Clica(w->BtnAvancar());
        visto += std::to_string(w->PaginaAtual) + "\n" + w->Label4()->text().remove(QChar(0x2060)).toStdString() + "\n--\n";
        Clica(w->BtnOK());
      });
      principal.ExecutaComando(vesk::Comando::MiRestaurarCopia);
      visto += Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString() + "\n--\n";
      visto += std::string(principal.Acao(vesk::Comando::MiAbrir)->isEnabled() ? "abrir ligado" : "abrir desligado") +
               "\n";
      visto += std::string(vesk::TColecao::BancoControleInutilizavel() ? "catalogo fora" : "catalogo em uso") + "\n";
    }
    vesk::DefineMoveArquivo({});
    writeFile(Unidades() / "visto.txt", visto);
    return 0;
  });
  ASSERT_EQ(r, 0);
  const std::string visto = readFile(Unidades() / "visto.txt");
  EXPECT_EQ(visto.substr(0, 2), "5\n") << visto;
  EXPECT_NE(visto.find("Não foi possível colocar o arquivo"), std::string::npos) << visto;
  EXPECT_NE(visto.find("A troca não pôde ser desfeita: não foi possível mover C:\\DADOS\\TEMP\\Restauracao\\"),
            std::string::npos)
      << visto;
  EXPECT_NE(visto.find("ainda não pôde ser desfeita: não foi possível mover C:\\DADOS\\TEMP\\Restauracao\\"),
            std::string::npos)
      << "the command's box: " << visto;
  EXPECT_NE(visto.find("abrir desligado\ncatalogo fora\n"), std::string::npos) << visto;
  // The disk takes moves again: the next start takes the restore back.
  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, readFile(Unidades() / "antes.txt"));
  EXPECT_EQ(v.caixas, kInterrompida);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// A backup or a repair that finds a restore ended in the middle of its swap
// works on nothing: the data folder is half swapped. Each says so and what
// to do, and leaves the data folder as it is.
TEST_F(RestauracaoDesfeita, ABackupOrARepairOverAHalfSwappedDataFolderRefusesAndSaysWhy) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  MataApos(false, "D:\\tudo.cmp", 5);
  const std::string meio = RetratoDados(false);
  const int r = Filho([&] {
    std::string visto;
    vesk::TListaCopia lista;
    lista.arquivos.push_back({Dados() / a, "C:\\DADOS\\" + a});
    visto += platform::cp1252ToUtf8(vesk::GravaCopia(lista, "D:\\nova.cmp", false, nullptr).falha) + "\n--\n";
    try {
      vesk::TReparoBanco reparo;
      reparo.Executa(a);
    } catch (const vesk::EReparoBanco& e) {
      visto += platform::cp1252ToUtf8(e.what());
    }
    writeFile(Unidades() / "visto.txt", visto);
    return 0;
  });
  ASSERT_EQ(r, 0);
  const std::string texto =
      "Uma restauração de cópia de segurança foi interrompida antes de terminar e ainda não foi desfeita: os arquivos "
      "da pasta de dados não estão completos. Feche este programa e abra-o novamente: a restauração será desfeita "
      "então.";
  EXPECT_EQ(readFile(Unidades() / "visto.txt"), texto + "\n--\n" + texto);
  EXPECT_FALSE(fs::exists(D() / "nova.cmp"));
  EXPECT_EQ(RetratoDados(false), meio);
}
