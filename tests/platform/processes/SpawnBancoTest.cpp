// What a program the suite starts gets of this process, through every route
// by which the suite starts one (an outside program, the desktop's tools,
// the database layer's helpers), while this process holds what the programs
// hold: a declaration database and the catalogue open through the engine,
// which opens them without close-on-exec, a table file, and a plain
// descriptor without close-on-exec. The child is a small program that lists
// its own descriptors.
#include "platform/processes/Desktop.h"
#include "platform/windows/Dialogs.h"
#include "platform/processes/Process.h"
#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"
#include "tests/platform/firebird/FilhosDeixados.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Descritores = std::map<int, std::string>;

// The descriptors a process has open, number -> what it is.
Descritores abertosEm(const fs::path& fd) {
  Descritores d;
  std::error_code ec;
  for (fs::directory_iterator it(fd, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    d[std::stoi(it->path().filename().string())] = fs::read_symlink(it->path(), e).string();
  }
  return d;
}

std::string texto(const Descritores& d) {
  std::ostringstream s;
  for (const auto& [fd, alvo] : d) s << fd << ' ' << alvo << '\n';
  return s.str();
}

// The descriptors of this process on the file that a started program
// would inherit (no close-on-exec).
int herdaveis(const std::string& arquivo) {
  int n = 0;
  for (const auto& [fd, alvo] : abertosEm("/proc/self/fd")) {
    const int marcas = ::fcntl(fd, F_GETFD);
    if (alvo == arquivo && marcas >= 0 && !(marcas & FD_CLOEXEC)) ++n;
  }
  return n;
}

std::set<int> numeros(const Descritores& d) {
  std::set<int> n;
  for (const auto& [fd, alvo] : d) n.insert(fd);
  return n;
}

class FilhosTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(listas);
    fs::create_directories(bin);
    // What the withholding-tax program holds: a declaration and the
    // catalogue, through the engine; what the labour-registry one holds: a
    // table file.
    for (const auto& [banco, nome] : {std::pair{&declaracao, "VESK2010111444777352009.FDB"}, {&catalogo, "Vesk.FDB"}}) {
      const std::string arquivo = (pasta / nome).string();
      platform::fb::Database::create(arquivo);
      banco->setFileName(arquivo);
      banco->setParams({"user_name=SYSDBA", "password=x"});
      banco->connect();
      arquivos.push_back(arquivo);
    }
    tabelas = std::make_unique<platform::table::Database>("GDLUMO", pasta.path());
    tabelas->createTable("Bd8emp.DB", platform::table::TableStructure{{{"Nome", platform::table::FieldType::Text, 10}},
                                                                     {{"Main", {"Nome"}, true, false}}});
    tabela = std::make_unique<platform::table::Table>(*tabelas, "Bd8emp");
    tabela->open();
    arquivos.push_back((pasta / "bd8emp.db").string());
    // A plain descriptor without close-on-exec, as any library may leave:
    // what is not shut out of a started program would reach it.
    simples = ::open(arquivoSimples.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(simples, 0);
    arquivos.push_back(arquivoSimples);
    // They are open here: a child that holds none of them shows something.
    const std::string aqui = texto(abertosEm("/proc/self/fd"));
    for (const std::string& a : arquivos) ASSERT_NE(aqui.find(a), std::string::npos) << a << " is not open\n" << aqui;
    // The engine opens its files without close-on-exec: a child holding none
    // of them shows that the start shut them out, not that they were never
    // offered. The plain descriptor stands for them should the engine change.
    for (const std::string& a : {arquivos[0], arquivos[1], arquivoSimples})
      ASSERT_GT(herdaveis(a), 0) << a << " would not reach a started program anyway\n" << aqui;

    ::setenv("SUITE_DESCRITORES", listas.c_str(), 1);
    qputenv("PATH", QByteArray::fromStdString(bin.string()));
    qunsetenv("BROWSER");
  }
  void TearDown() override {
    if (simples >= 0) ::close(simples);
    ::unsetenv("SUITE_DESCRITORES");
    qputenv("PATH", path_);
    if (temBrowser_) qputenv("BROWSER", browser_);
  }

  // The child program under the name it is started as.
  fs::path filho(const fs::path& pastaDele, const char* nome) {
    const fs::path f = pastaDele / nome;
    fs::create_symlink(DESCRITORES_FILHO, f);
    return f;
  }

  // What the child started under that name listed, once it did; its process
  // id in pid.
  Descritores listou(const std::string& nome, pid_t* pid = nullptr) {
    fs::path lista;
    const bool achou = filhos::aguarda([&] {
      std::error_code ec;
      for (fs::directory_iterator it(listas, ec), fim; !ec && it != fim; it.increment(ec))
        if (const fs::path p = it->path(); p.stem() == nome && p.extension() != ".tmp") lista = p;
      return !lista.empty();
    });
    EXPECT_TRUE(achou) << nome << " listed nothing";
    if (!achou) return {};
    if (pid) *pid = std::stoi(lista.extension().string().substr(1));
    Descritores d;
    std::istringstream linhas(testsupport::readFile(lista));
    int fd = 0;
    std::string alvo;
    while (linhas >> fd >> alvo) d[fd] = alvo;
    return d;
  }

  // The child holds its standard streams and nothing else: none of the
  // files open here.
  void soPadrao(const Descritores& d, const std::string& quem) {
    EXPECT_EQ(numeros(d), (std::set<int>{0, 1, 2})) << quem << " holds\n" << texto(d);
    for (const std::string& a : arquivos)
      for (const auto& [fd, alvo] : d) EXPECT_NE(alvo, a) << quem << " holds it on " << fd;
  }

  testsupport::TempDir pasta;
  const fs::path listas = pasta / "listas";
  const fs::path bin = pasta / "bin";
  platform::fb::Database declaracao, catalogo;
  std::unique_ptr<platform::table::Database> tabelas;
  std::unique_ptr<platform::table::Table> tabela;
  std::vector<std::string> arquivos;
  const std::string arquivoSimples = (pasta / "simples.txt").string();
  int simples = -1;
  platform::ScriptedDialogs dialogos;

private:
  QByteArray path_ = qgetenv("PATH");
  bool temBrowser_ = qEnvironmentVariableIsSet("BROWSER");
  QByteArray browser_ = qgetenv("BROWSER");
};

} // namespace

// An outside program (the transmission program) started with its path.
TEST_F(FilhosTest, AnOutsideProgramHoldsNoneOfTheProgramsFiles) {
  ASSERT_TRUE(platform::startAndWait(filho(pasta.path(), "transmissor")));
  soPadrao(listou("transmissor"), "the outside program");
}

// The desktop's tools: the query for a program, and the opener, which is
// collected once it ends (no zombie stays).
TEST_F(FilhosTest, TheDesktopsToolsHoldNoneOfTheProgramsFiles) {
  filho(bin, "xdg-mime");
  filho(bin, "xdg-open");
  ASSERT_TRUE(platform::openWithDesktop(QUrl(QStringLiteral("http://www.ozt.gov.br/legislacao"))));
  EXPECT_TRUE(dialogos.shown().empty());
  soPadrao(listou("xdg-mime"), "the desktop's query");
  pid_t abridor = 0;
  soPadrao(listou("xdg-open", &abridor), "the desktop's opener");
  ASSERT_GT(abridor, 0);
  EXPECT_TRUE(filhos::aguarda([&] { return !fs::exists("/proc/" + std::to_string(abridor)); }))
      << "the opener stays as a zombie";
}

// A helper of the database layer: /dev/null for its input, its output and
// errors into the pipes the layer reads, in one pipe or two.
TEST_F(FilhosTest, AHelperHoldsItsOwnPipesAndNoneOfTheProgramsFiles) {
  const fs::path ajudante = filho(pasta.path(), "ajudante");
  for (const bool juntos : {false, true}) {
    SCOPED_TRACE(juntos);
    fs::remove_all(listas);
    fs::create_directories(listas);
    platform::fb::detail::ChildProcess processo;
    std::string por;
    ASSERT_TRUE(processo.start(ajudante, {}, juntos, {}, por)) << por;
    ASSERT_TRUE(filhos::aguarda([&] {
      processo.read(100);
      return !processo.outputOpen() && processo.ended();
    }));
    const Descritores d = listou("ajudante");
    soPadrao(d, "the helper");
    if (d.size() != 3) continue;
    EXPECT_EQ(d.at(0), "/dev/null");
    EXPECT_EQ(d.at(1).rfind("pipe:", 0), 0u) << d.at(1);
    EXPECT_EQ(d.at(2).rfind("pipe:", 0), 0u) << d.at(2);
    EXPECT_EQ(d.at(1) == d.at(2), juntos);
  }
}
