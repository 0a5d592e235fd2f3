// The packing and restoring that the backup wizards share, on real
// databases and real archives: what goes into an archive, how it takes the
// place of the previous one, and how a restore refuses a damaged or hostile
// archive and takes back a move that failed, leaving the data folder as it
// was.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/wizards/FCopSegAuto.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include "support/ConteinerTeste.h"

#include <algorithm>
#include <fstream>
#include <optional>

using namespace testsupport;

namespace {

class CopiaBancos : public ComCopia {};

std::string Maiusculo(std::string t) { return platform::cp1252UpperText(t); }

QString u(const char* t) { return QString::fromUtf8(t); }

} // namespace

TEST_F(CopiaBancos, AWholeBackupHoldsTheControlDatabaseAndEveryCataloguedFileUnchanged) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181", "2008");
  const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
  vesk::TColecao::FechaConexoes();
  ASSERT_TRUE(lista.Pronta()) << lista.falha;
  ASSERT_EQ(lista.arquivos.size(), 3u);
  EXPECT_EQ(lista.arquivos[0].biblioteca, "C:\\DADOS\\Vesk.FDB");
  std::uint64_t total = 0;
  for (const auto& f : lista.arquivos) total += fs::file_size(f.local) / 128 * 128;
  EXPECT_EQ(lista.tamanhoTotal, total);

  const auto antes = Retrato(Dados());
  ASSERT_EQ(vesk::GravaCopia(lista, "C:\\copias\\tudo.cmp", false, nullptr).resultado, 1);
  EXPECT_FALSE(fs::exists(Programa() / "copias" / "tudo.cmp.tmp"));
  const auto unpacked = Desempacota("C:\\copias\\tudo.cmp");
  ASSERT_EQ(unpacked.size(), 3u);
  EXPECT_EQ(unpacked.at("VESK.FDB"), antes.at("Vesk.FDB"));
  EXPECT_EQ(unpacked.at(Maiusculo(a)), antes.at(a));
  EXPECT_EQ(unpacked.at(Maiusculo(b)), antes.at(b));
  EXPECT_EQ(Retrato(Dados()), antes);
}

TEST_F(CopiaBancos, AMissingOrUnreadableFileIsNamedAndNothingIsPacked) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  fs::remove(Dados() / b);
  vesk::TListaCopia lista = vesk::ListaBancoCompleto();
  vesk::TColecao::FechaConexoes();
  EXPECT_FALSE(lista.Pronta());
  EXPECT_EQ(lista.falha, cp("O arquivo C:\\DADOS\\") + b + cp(" não foi encontrado."));
  EXPECT_EQ(vesk::GravaCopia(lista, "C:\\incompleta.cmp", false, nullptr).resultado, 0);
  EXPECT_FALSE(fs::exists(Programa() / "incompleta.cmp"));

  // A folder in the place of the file is no database either.
  fs::create_directory(Dados() / b);
  EXPECT_EQ(vesk::ListaBancoCompleto().falha, cp("Não foi possível ler o arquivo C:\\DADOS\\") + b + ".");
  vesk::TColecao::FechaConexoes();
  EXPECT_FALSE(vesk::ListaDeclaracao("VESK2010999.FDB").Pronta());
  EXPECT_FALSE(vesk::ListaDeclaracao("..\\" + a).Pronta());
  EXPECT_TRUE(vesk::ListaDeclaracao(a).Pronta());
}

TEST_F(CopiaBancos, FilesLeftInTheLibrarysListByAnEarlierCallerNeverGoIntoTheArchive) {
  const std::string a = NovaDeclaracao("11144477735");
  writeFile(Programa() / "alheio.txt", "nada");
  char alheio[] = "C:\\alheio.txt";
  ASSERT_EQ(AdicionaArquivo(alheio), 1);
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "C:\\uma.dbk", false, nullptr).resultado, 1);
  const auto unpacked = Desempacota("C:\\uma.dbk");
  ASSERT_EQ(unpacked.size(), 1u);
  EXPECT_TRUE(unpacked.count(Maiusculo(a)));
}

TEST_F(CopiaBancos, ThePreviousArchiveStaysUntilTheNewOneIsComplete) {
  const std::string a = NovaDeclaracao("11144477735");
  const vesk::TListaCopia lista = vesk::ListaDeclaracao(a);
  ASSERT_EQ(vesk::GravaCopia(lista, "C:\\copia.dbk", false, nullptr).resultado, 1);
  const std::string anterior = Sha256(Programa() / "copia.dbk");

  // Cancelled while packing: the ".tmp" goes, the previous archive stays.
  static bool cancelou;
  cancelou = false;
  const VeskProgresso cancela = [](std::int32_t) {
    if (!cancelou) CancelarCompressao();
    cancelou = true;
  };
  const vesk::TResultadoCopia cancelada = vesk::GravaCopia(lista, "C:\\copia.dbk", false, cancela);
  EXPECT_EQ(cancelada.resultado, 2);
  EXPECT_TRUE(cancelou);
  EXPECT_FALSE(fs::exists(Programa() / "copia.dbk.tmp"));
  EXPECT_EQ(Sha256(Programa() / "copia.dbk"), anterior);

  // A new archive replaces the old one whole.
  writeFile(Dados() / a, readFile(Dados() / a) + std::string(4096, 'x'));
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "C:\\copia.dbk", false, nullptr).resultado, 1);
  EXPECT_EQ(Desempacota("C:\\copia.dbk").at(Maiusculo(a)), Sha256(Dados() / a));
}

// A file of the clerk's named as the archive with ".tmp" after it (its own
// copy, a file of another program) is no name of the backup's: a backup
// that goes through, one that is cancelled and one whose folder cannot take
// the archive leave it as it was, its content and its mode; the archive
// itself is replaced only by a complete one.
TEST_F(CopiaBancos, AClerksFileNamedAsTheArchiveWithTmpIsNeverTouched) {
  const std::string a = NovaDeclaracao("11144477735");
  const vesk::TListaCopia lista = vesk::ListaDeclaracao(a);
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta);
  const fs::path tmp = pasta / "b.cmp.tmp";
  writeFile(tmp, "cópia do escritório");
  ASSERT_EQ(::chmod(tmp.c_str(), 0600), 0);
  const auto intacto = [&] {
    EXPECT_EQ(readFile(tmp), "cópia do escritório");
    EXPECT_EQ(fs::status(tmp).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  };
  ASSERT_EQ(vesk::GravaCopia(lista, "D:\\copias\\b.cmp", false, nullptr).resultado, 1);
  intacto();
  const std::string feita = Sha256(pasta / "b.cmp");
  EXPECT_EQ(Desempacota("D:\\copias\\b.cmp").at(Maiusculo(a)), Sha256(Dados() / a));

  static bool cancelou;
  cancelou = false;
  const VeskProgresso cancela = [](std::int32_t) {
    if (!cancelou) CancelarCompressao();
    cancelou = true;
  };
  EXPECT_EQ(vesk::GravaCopia(lista, "D:\\copias\\b.cmp", false, cancela).resultado, 2);
  intacto();
  EXPECT_EQ(Sha256(pasta / "b.cmp"), feita);

  // A folder in the place of the archive: the library refuses.
  fs::create_directories(pasta / "c.cmp");
  writeFile(pasta / "c.cmp.tmp", "outra do escritório");
  EXPECT_EQ(vesk::GravaCopia(lista, "D:\\copias\\c.cmp", false, nullptr).resultado, 0);
  EXPECT_EQ(readFile(pasta / "c.cmp.tmp"), "outra do escritório");
  intacto();
}

// A backup to a disk that fills while the library writes the archive (a
// disk of its own, and a FAT stick): the clerk reads that the disk is full,
// naming the archive chosen (no temporary name of the writer's, no
// ".tmp"), and that the backup there before was kept, which it was, byte
// for byte; nothing else is left on the disk. The automatic backup says
// the same in its box.
TEST_F(CopiaBancos, ABackupToAFullDiskSaysSoNamingTheArchiveAndThatTheEarlierOneWasKept) {
  if (ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "mounts disk images: runs as root";
  const fs::path motor = Unidades() / "motor";
  fs::create_directories(motor);
  ASSERT_EQ(ChildProcess::run([&] {
              ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
              NovaDeclaracao("11144477735");
              NovaDeclaracao("11222333000181");
              return 0;
            }).exitCode,
            0);
  const std::string cheio =
      "Não foi possível gravar o arquivo da cópia de segurança D:\\cheio\\copsegauto.cmp: não há espaço suficiente no "
      "disco D:. A cópia de segurança anterior, D:\\cheio\\copsegauto.cmp, foi mantida como estava. Libere espaço no "
      "disco e tente novamente.";
  for (const bool fat : {false, true}) {
    for (const bool automatica : {false, true}) {
      SCOPED_TRACE(std::string(fat ? "FAT" : "a disk of its own") + (automatica ? ", the automatic backup" : ""));
      const ChildProcess::End fim = ChildProcess::run([&] {
        const fs::path pasta = D() / "cheio";
        fs::create_directories(pasta);
        if (const std::string falta = MontagensProprias(); !falta.empty()) {
          writeFile(Unidades() / "falta.txt", falta);
          return 2;
        }
        DiscoImagem disco(Unidades() / "cheio.img", "4M", fat ? SistemaArquivos::Fat : SistemaArquivos::Ext4);
        if (!disco.Falta().empty() || disco.Monta(pasta) != 0) {
          writeFile(Unidades() / "falta.txt", disco.Falta().empty() ? "the image was not mounted" : disco.Falta());
          return 2;
        }
        ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
        writeFile(pasta / "copsegauto.cmp", "a cópia anterior");
        // 160 KB left: less than the archive.
        const std::string enche = "dd if=/dev/zero of='" + (pasta / "enche").string() +
                                  "' bs=1k count=$(( $(df -k --output=avail '" + pasta.string() +
                                  "' | tail -1) - 160 )) 2>/dev/null";
        if (std::system(enche.c_str()) != 0 && !fs::exists(pasta / "enche")) return 3;
        std::string falha;
        QStringList caixas;
        if (automatica) {
          vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "D:\\cheio");
          JanelaTeste principal;
          principal.Mostra();
          vesk::TFormCopSegAuto f(&principal);
          f.Executa();
          if (f.Resultado() != 0) return 4;
          caixas = principal.Mensagens();
        } else {
          const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
          vesk::TColecao::FechaConexoes();
          const vesk::TResultadoCopia r = vesk::GravaCopia(lista, "D:\\cheio\\copsegauto.cmp", false, nullptr);
          if (r.resultado != 0) return 5;
          falha = platform::cp1252ToUtf8(r.falha);
          caixas = Dialogos().texts();
        }
        std::vector<std::string> nomes;
        for (const auto& e : fs::directory_iterator(pasta))
          if (e.path().filename() != "lost+found") nomes.push_back(e.path().filename().string());
        std::sort(nomes.begin(), nomes.end());
        std::string lista;
        for (const std::string& n : nomes) lista += n + "\n";
        writeFile(Unidades() / "visto.txt", falha + "\n--\n" + caixas.join(QStringLiteral("\n--\n")).toStdString() +
                                                "\n--\n" + lista + "--\n" + readFile(pasta / "copsegauto.cmp"));
        return 0;
      });
      if (fim.exitCode == 2) GTEST_SKIP() << readFile(Unidades() / "falta.txt");
      ASSERT_EQ(fim.exitCode, 0);
      const std::string visto = readFile(Unidades() / "visto.txt");
      EXPECT_EQ(visto.find(".tmp"), std::string::npos) << visto;
      EXPECT_EQ(visto.find("\\.copsegauto"), std::string::npos) << visto;
      if (automatica) {
        EXPECT_NE(visto.find(cheio + "\rA cópia de segurança automática falhou."), std::string::npos) << visto;
      } else {
        EXPECT_EQ(visto.substr(0, visto.find("\n--\n")), cheio);
      }
      // Nothing left on the disk but what was there.
      EXPECT_NE(visto.find("\n--\ncopsegauto.cmp\nenche\n--\na cópia anterior"), std::string::npos) << visto;
    }
  }
}

TEST_F(CopiaBancos, OnlyPlainDeclarationDatabaseNamesAreTakenFromAnArchive) {
  for (const char* nome : {"VESK2010111444777352009.FDB", "vesk2010111444777352009.fdb", "VESK2010X.FDB"})
    EXPECT_TRUE(vesk::NomeBancoDeclaracao(nome)) << nome;
  for (const char* nome : {"", "VESK.FDB", "VESK2010PD.FDB", "vesk2010pd.fdb", "VESK2010.FDB", "VESK2010..\\X.FDB",
                           "..\\VESK2010X.FDB", "VESK2010/../X.FDB", "C:VESK2010X.FDB", "VESK2010X.FDB.bak",
                           "VESK2010 X.FDB", "OUTRO2010X.FDB"})
    EXPECT_FALSE(vesk::NomeBancoDeclaracao(nome)) << nome;
}

namespace {

// A restore run by hand, as the wizard runs it.
struct Restauracao {
  explicit Restauracao(const std::string& arquivo) {
    EXPECT_TRUE(r.PreparaPastaTrabalho());
    descompactou = r.Descompacta(arquivo, nullptr);
  }
  bool Completa() {
    int quantos = 0;
    return r.AbreControle(quantos) && r.RestauraBancoCompleto({});
  }
  vesk::TRestauracaoCopia r;
  int descompactou = 0;
};

} // namespace

TEST_F(CopiaBancos, AWholeRestorePutsTheArchivedSetInPlaceAndLeavesTheTemplate) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
  vesk::TColecao::FechaConexoes();
  ASSERT_EQ(vesk::GravaCopia(lista, "D:\\tudo.cmp", false, nullptr).resultado, 1);
  const std::vector<std::string> catalogado = Catalogo(Dados() / "Vesk.FDB");

  // Afterwards: b deleted, another declaration and a stray database added.
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().AtribuiNi("11222333000181");
    v.AtribuiAnoCalendario("2009");
    ASSERT_TRUE(catalogo.ExisteDeclaracao(v));
    catalogo.CarregaAtual(v);
    catalogo.ExcluiDeclaracao(v);
  }
  vesk::TColecao::FechaConexoes();
  const std::string c = NovaDeclaracao("52998224725");
  writeFile(Dados() / "VESK2010solto.FDB", "solto");
  writeFile(Dados() / "Vesk.ini", "[x]\r\n");
  const std::string modelo = Sha256(Dados() / "VESK2010PD.FDB");

  Restauracao restauracao("D:\\tudo.cmp");
  ASSERT_EQ(restauracao.descompactou, 1);
  ASSERT_TRUE(restauracao.Completa()) << restauracao.r.Falha();
  restauracao.r.Conclui();
  // The databases were checked and the control database read, which the
  // engine records in their headers: the catalogue tells what came back.
  auto depois = Retrato(Dados());
  EXPECT_EQ(Catalogo(Dados() / "Vesk.FDB"), catalogado);
  EXPECT_TRUE(depois.count(a));
  EXPECT_TRUE(depois.count(b));
  EXPECT_FALSE(depois.count(c));
  EXPECT_FALSE(depois.count("VESK2010solto.FDB"));
  EXPECT_EQ(depois.at("VESK2010PD.FDB"), modelo);
  EXPECT_TRUE(depois.count("Vesk.ini"));
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

TEST_F(CopiaBancos, AHostileOrDamagedArchiveLeavesTheDataFolderAsItWas) {
  NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  // Archives made of a control database whose catalogue names files of its
  // own choosing, beside sound and damaged declaration databases.
  fs::create_directories(D() / "fonte");
  fs::copy_file(Dados() / "Vesk.FDB", D() / "fonte" / "VESK.FDB");
  fs::copy_file(Dados() / b, D() / "fonte" / "VESK2010DANIFICADO.FDB");
  {
    std::fstream f(D() / "fonte" / "VESK2010DANIFICADO.FDB", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8192 * 3);
    f << std::string(8192 * 4, '\x5A');
  }
  fs::copy_file(Dados() / b, D() / "fonte" / "VESK2010BOM.FDB");
  struct Caso {
    const char* arquivo;
    std::vector<const char*> outros;
    const char* motivo;
  };
  const char* invalido = "indica um arquivo inválido";
  const std::vector<Caso> casos = {
      {"..\\VESK2010BOM.FDB", {"VESK2010BOM.FDB"}, invalido},
      {"VESK2010PD.FDB", {"VESK2010BOM.FDB"}, invalido},
      {"VESK.FDB", {}, invalido},
      {"/etc/passwd", {}, invalido},
      {"C:\\VESK2010BOM.FDB", {"VESK2010BOM.FDB"}, invalido},
      {nullptr, {}, invalido},
      {"VESK2010FALTANDO.FDB", {"VESK2010BOM.FDB"}, "não está na cópia de segurança"},
      {"VESK2010DANIFICADO.FDB", {"VESK2010DANIFICADO.FDB"}, "não pode ser usado"},
  };
  const auto antes = Retrato(Dados());
  int n = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.arquivo ? caso.arquivo : "<null>");
    const fs::path fonte = D() / ("caso" + std::to_string(++n));
    fs::create_directories(fonte);
    fs::copy_file(D() / "fonte" / "VESK.FDB", fonte / "VESK.FDB");
    Executa(fonte / "VESK.FDB", "delete from VESKS");
    Executa(fonte / "VESK.FDB",
            std::string("insert into VESKS (VESK_DK, AN_RETENCA, ARQUIVO, IN_PF_PJ, NR_PF_PJ) values (1, '2009', ") +
                (caso.arquivo ? "'" + std::string(caso.arquivo) + "'" : "null") + ", '1', '111444777')");
    std::vector<fs::path> arquivos = {fonte / "VESK.FDB"};
    for (const char* outro : caso.outros) arquivos.push_back(D() / "fonte" / outro);
    const std::string arquivo = Empacota(arquivos, "D:\\caso" + std::to_string(n) + ".cmp");
    Restauracao restauracao(arquivo);
    ASSERT_EQ(restauracao.descompactou, 1);
    EXPECT_FALSE(restauracao.Completa());
    EXPECT_NE(restauracao.r.Falha().find(cp(caso.motivo)), std::string::npos) << restauracao.r.Falha();
    restauracao.r.Conclui();
    EXPECT_EQ(Retrato(Dados()), antes);
  }
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// A backup with entries named like the data folder's own files, made from
// a real one with the library's packing and the checksums right. Two of one
// name (in any case), a name the system would read as another file and a
// total no disk holds are refused by the unpacking, with the data folder as
// it was; the names of the catalogue's companions are unpacked only into
// the restore's work folder, and the data folder's files of those names
// stay byte for byte as they were.
TEST_F(CopiaBancos, AnArchiveWithTheDataFoldersOwnNamesChangesNoneOfThem) {
  NovaDeclaracao("11144477735");
  const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
  vesk::TColecao::FechaConexoes();
  ASSERT_EQ(vesk::GravaCopia(lista, "D:\\tudo.cmp", false, nullptr).resultado, 1);
  writeFile(Dados() / "Vesk.ini", "[Relatorio]\r\nTipo=Gerencial\r\n");
  writeFile(Dados() / ".Vesk.FDB.laid", "laid\r\n");
  const Conteiner real = Conteiner::Le(readFile(D() / "tudo.cmp"));
  const auto controle = std::find_if(real.pecas.begin(), real.pecas.end(),
                                     [](const Conteiner::Peca& p) { return p.nome() == "VESK.FDB"; });
  ASSERT_NE(controle, real.pecas.end());
  const auto com = [&](std::vector<Conteiner::Peca> mais, std::optional<std::uint64_t> total = {}) {
    Conteiner m = real;
    for (Conteiner::Peca& p : mais) m.pecas.push_back(std::move(p));
    m.somaTotal();
    if (total) m.defineTotal(*total);
    return m.Monta();
  };
  Conteiner::Peca outroControle = *controle;
  outroControle.nomeia("vesk.fdb");
  const std::string danificado = "está danificado ou não foi gravado por este programa";
  struct Caso {
    const char* nome;
    std::string bytes;
  } recusados[] = {
      {"two catalogues", com({outroControle})},
      {"a trailing blank", com({Conteiner::PecaDe(Programa(), "VESK.FDB ", "outro")})},
      {"a trailing dot", com({Conteiner::PecaDe(Programa(), "Vesk.ini.", "outro")})},
      {"a total of 2^62", com({}, std::uint64_t{1} << 62)},
  };
  const auto antes = Retrato(Dados());
  for (const Caso& caso : recusados) {
    SCOPED_TRACE(caso.nome);
    writeFile(D() / "hostil.cmp", caso.bytes);
    Dialogos().clear();
    Restauracao restauracao("D:\\hostil.cmp");
    EXPECT_EQ(restauracao.descompactou, 0);
    ASSERT_EQ(Dialogos().texts().size(), 1) << Dialogos().texts().join("|").toStdString();
    EXPECT_TRUE(Dialogos().texts()[0].contains(QString::fromUtf8(danificado.c_str())))
        << Dialogos().texts()[0].toStdString();
    restauracao.r.Conclui();
    EXPECT_EQ(Retrato(Dados()), antes);
  }

  writeFile(D() / "hostil.cmp", com({Conteiner::PecaDe(Programa(), "Vesk.ini", "[Relatorio]\r\nTipo=Outro\r\n"),
                                     Conteiner::PecaDe(Programa(), ".Vesk.FDB.laid", "outro"),
                                     Conteiner::PecaDe(Programa(), "VESK2010PD.FDB", "modelo falso"),
                                     Conteiner::PecaDe(Programa(), "TEMP", "temp")}));
  Restauracao restauracao("D:\\hostil.cmp");
  ASSERT_EQ(restauracao.descompactou, 1) << Dialogos().texts().join("|").toStdString();
  // Entries no backup of this program holds: refused, naming one, nothing
  // restored.
  EXPECT_FALSE(restauracao.Completa());
  EXPECT_NE(restauracao.r.Falha().find(cp("\", que não faz parte de uma cópia de segurança")), std::string::npos)
      << restauracao.r.Falha();
  restauracao.r.Conclui();
  const auto depois = Retrato(Dados());
  for (const char* nome : {"Vesk.ini", ".Vesk.FDB.laid", "VESK2010PD.FDB"}) EXPECT_EQ(depois.at(nome), antes.at(nome)) << nome;
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

TEST_F(CopiaBancos, AMoveThatFailsPutsEveryFileBack) {
  NovaDeclaracao("11144477735");
  NovaDeclaracao("11222333000181");
  const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
  vesk::TColecao::FechaConexoes();
  ASSERT_EQ(vesk::GravaCopia(lista, "D:\\tudo.cmp", false, nullptr).resultado, 1);
  NovaDeclaracao("52998224725");
  const auto antes = Retrato(Dados());

  // Four files set aside, three put in place: a failure at each move.
  for (int falha = 1; falha <= 7; ++falha) {
    SCOPED_TRACE(falha);
    static int movidos;
    static int falhaEm;
    movidos = 0;
    falhaEm = falha;
    vesk::DefineMoveArquivo([](const fs::path& de, const fs::path& para) {
      if (++movidos == falhaEm) return false;
      std::error_code ec;
      fs::rename(de, para, ec);
      return !ec;
    });
    Restauracao restauracao("D:\\tudo.cmp");
    EXPECT_FALSE(restauracao.Completa());
    // And every file set aside moved back (the archive's put in are removed).
    EXPECT_EQ(movidos, falha + std::min(falha - 1, 4));
    vesk::DefineMoveArquivo({});
    restauracao.r.Conclui();
    EXPECT_EQ(Retrato(Dados()), antes);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }

  // Nothing can be put back either: the previous files stay in the work
  // folder, which is kept, and the failure says where.
  vesk::DefineMoveArquivo([](const fs::path& de, const fs::path& para) {
    static int vezes = 0;
    if (++vezes > 2) return false;
    std::error_code ec;
    fs::rename(de, para, ec);
    return !ec;
  });
  {
    Restauracao restauracao("D:\\tudo.cmp");
    EXPECT_FALSE(restauracao.Completa());
    EXPECT_NE(restauracao.r.Falha().find("C:\\DADOS\\TEMP\\Restauracao\\anteriores"), std::string::npos)
        << restauracao.r.Falha();
    vesk::DefineMoveArquivo({});
  }
  EXPECT_EQ(Retrato(Dados() / "TEMP" / "Restauracao" / "anteriores").size(), 2u);
}

TEST_F(CopiaBancos, AOneDeclarationRestoreThatCannotBeCompletedIsTakenBack) {
  const std::string a = NovaDeclaracao("11144477735");
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\uma.dbk", false, nullptr).resultado, 1);
  // The declaration changed since: its file must survive a restore that fails.
  writeFile(Dados() / a, readFile(Dados() / a) + std::string(8192, 'x'));
  // The catalogue's connection touches the control database's file: its
  // rows tell what it holds.
  const auto estado = [&] {
    auto r = Retrato(Dados());
    r.erase("Vesk.FDB");
    return std::make_pair(r, Catalogo(Dados() / "Vesk.FDB"));
  };
  const auto antes = estado();

  // The catalogue cannot take the header.
  {
    Restauracao restauracao("D:\\uma.dbk");
    vesk::TColecao::DefineBancoControleInutilizavel(true);
    EXPECT_EQ(restauracao.r.RestauraDeclaracao(), 0);
    vesk::TColecao::DefineBancoControleInutilizavel(false);
    EXPECT_NE(restauracao.r.Falha().find("banco de dados Vesk.FDB"), std::string::npos) << restauracao.r.Falha();
  }
  vesk::TColecao::FechaConexoes();
  EXPECT_EQ(estado(), antes);

  // The file cannot be put in place.
  vesk::DefineMoveArquivo([](const fs::path& de, const fs::path& para) {
    if (de.parent_path().filename() == "copia") return false;
    std::error_code ec;
    fs::rename(de, para, ec);
    return !ec;
  });
  {
    Restauracao restauracao("D:\\uma.dbk");
    EXPECT_EQ(restauracao.r.RestauraDeclaracao(), 0);
  }
  vesk::DefineMoveArquivo({});
  vesk::TColecao::FechaConexoes();
  EXPECT_EQ(estado(), antes);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// Each file of an archive is verified in a wait box the user may cancel
// (the window stays alive meanwhile); a cancel, at the control database,
// at a declaration's database or at a single declaration, ends the restore
// with the data folder as it was.
TEST_F(CopiaBancos, EachVerificationWaitsInACancellableBoxAndACancelLeavesTheDataFolderAsItWas) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
  vesk::TColecao::FechaConexoes();
  ASSERT_EQ(vesk::GravaCopia(lista, "D:\\tudo.cmp", false, nullptr).resultado, 1);
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\uma.dbk", false, nullptr).resultado, 1);
  // The declarations changed since the backup.
  NovaDeclaracao("52998224725");
  writeFile(Dados() / a, readFile(Dados() / a) + std::string(8192, 'x'));
  const QString cancelada = u("A verificação do banco de dados foi cancelada.");
  const auto espera = [](const std::string& nome) {
    return u("Verificando o banco de dados ") + QString::fromStdString(nome) + u(". Aguarde...");
  };
  // The catalogue's connection touches the control database's file: its
  // rows tell what it holds.
  const auto estado = [&] {
    vesk::TColecao::FechaConexoes();
    auto r = Retrato(Dados());
    r.erase("Vesk.FDB");
    return std::make_pair(r, Catalogo(Dados() / "Vesk.FDB"));
  };
  const auto estadoAntes = estado();
  const auto antes = Retrato(Dados());

  // At the control database, as the archive is opened.
  {
    Restauracao restauracao("D:\\tudo.cmp");
    ASSERT_EQ(restauracao.descompactou, 1);
    const auto n = Dialogos().waits().size();
    Dialogos().cancelWaitAfter(1);
    int quantos = -1;
    EXPECT_FALSE(restauracao.r.AbreControle(quantos));
    Dialogos().cancelWaitAfter(std::nullopt);
    EXPECT_TRUE(restauracao.r.Cancelada());
    EXPECT_EQ(platform::cp1252ToQString(restauracao.r.Falha()), cancelada);
    EXPECT_EQ(Dialogos().waits().mid(n), QStringList{espera("Vesk.FDB")});
  }
  EXPECT_EQ(Retrato(Dados()), antes);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));

  // At a declaration's database, before anything is moved.
  {
    Restauracao restauracao("D:\\tudo.cmp");
    const auto n = Dialogos().waits().size();
    int quantos = -1;
    ASSERT_TRUE(restauracao.r.AbreControle(quantos)) << restauracao.r.Falha();
    EXPECT_EQ(quantos, 2);
    EXPECT_FALSE(restauracao.r.Cancelada());
    Dialogos().cancelWaitAfter(1);
    EXPECT_FALSE(restauracao.r.RestauraBancoCompleto({}));
    Dialogos().cancelWaitAfter(std::nullopt);
    EXPECT_TRUE(restauracao.r.Cancelada());
    EXPECT_EQ(platform::cp1252ToQString(restauracao.r.Falha()), cancelada);
    const QStringList vistas = Dialogos().waits().mid(n);
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas[0], espera("Vesk.FDB"));
    EXPECT_TRUE(vistas[1] == espera(Maiusculo(a)) || vistas[1] == espera(Maiusculo(b))) << vistas[1].toStdString();
  }
  EXPECT_EQ(Retrato(Dados()), antes);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));

  // At a single declaration.
  {
    Restauracao restauracao("D:\\uma.dbk");
    Dialogos().cancelWaitAfter(1);
    EXPECT_EQ(restauracao.r.RestauraDeclaracao(), 0);
    Dialogos().cancelWaitAfter(std::nullopt);
    EXPECT_TRUE(restauracao.r.Cancelada());
    EXPECT_EQ(platform::cp1252ToQString(restauracao.r.Falha()), cancelada);
    EXPECT_EQ(Dialogos().waits().back(), espera(Maiusculo(a)));
  }
  EXPECT_EQ(estado(), estadoAntes);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));

  // Not cancelled, the same restore goes through.
  Restauracao restauracao("D:\\uma.dbk");
  {
    EXPECT_EQ(restauracao.r.RestauraDeclaracao(), 1) << restauracao.r.Falha();
  }
  EXPECT_FALSE(restauracao.r.Cancelada());
  restauracao.r.Conclui();
  vesk::TColecao::FechaConexoes();
  EXPECT_NE(Retrato(Dados()).at(a), antes.at(a));
}
