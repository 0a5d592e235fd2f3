/*
 * Runs the catalogue of declarations against real Firebird files: one VESKS row per declaration in
 * the control database, and one .FDB file per declaration, copied from a template into the data
 * folder. A test sets up BancosVesk first, then opens a TColecaoVesk, acts on a declaration, and
 * compares the object, the row read back by SQL and the files in the folder. The database
 * connections are reached through static functions of TColecao, so the objects of a test share
 * them, and inner blocks end one catalogue before the next opens. Refusals show up either as a
 * numbered EColecaoError or as a message box recorded in bancos.dialogos.
 */
#include "BancosVesk.h"
#include "support/ChildProcess.h"
#include "tests/platform/firebird/GravacaoRecusada.h"

#include "platform/files/Drives.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace vesk;
using testsupport::BancosVesk;
using testsupport::cp;
namespace fs = std::filesystem;

namespace {

// Device and inode of a file: they stay while the file is only written to.
std::pair<dev_t, ino_t> Identidade(const fs::path& arquivo) {
  struct stat st {};
  ::stat(arquivo.c_str(), &st);
  // Both halves are needed, because an inode number is unique only within its device.
  return {st.st_dev, st.st_ino};
}


// The tables hold these numbers without their two check digits: 11222333000181 is stored as
// 112223330001. The root is the first eight digits, so kCnpjFilial (11222333, branch 0002) shares
// it with kCnpj while kCnpjOutro (99988877) does not; the searches for other branches depend on
// that.
constexpr const char* kCnpj = "11222333000181";
constexpr const char* kCnpjFilial = "11222333000262";
constexpr const char* kCnpjOutro = "99988877000108";
constexpr const char* kCpf = "52998224725";
constexpr const char* kCpfResponsavel = "11144477735";

// A declaration ready to be catalogued.
struct NovaDeclaracao {
  // Sets just the number, the year and the name. The key stays empty until the catalogue stores
  // the declaration, which is why tests read an empty ObtemVeskDk as "not catalogued".
  explicit NovaDeclaracao(const char* ni, const char* ano = "2009", const char* nome = "DECLARANTE TESTE") {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(ni);
    vesk.ObtemContribuinte().Nome.CarregaNome(nome);
    vesk.AtribuiAnoCalendario(ano);
  }
  // Declared before vesk, so it is built first and destroyed last: vesk is given its address in
  // the constructor.
  TErros erros;
  TVesk vesk;
};

// From now on this process is refused every change of a file's permissions,
// as a file system that keeps none (a FAT stick) refuses it: a filter of the
// kernel on its system calls, for a child of its own. False when the kernel
// takes no filter.
bool SemPermissoes() {
  // Some architectures, such as arm64, have no chmod system call and go through fchmodat instead,
  // hence the test for SYS_chmod. The refused calls report EPERM to their caller.
  return RecusaChamadas({
#ifdef SYS_chmod
                            SYS_chmod,
#endif
                            SYS_fchmod, SYS_fchmodat},
                        EPERM);
}

// Gives the first matching row as column name to text, or an empty map when no row matches, so
// empty() tests for absence and at() on a missing row throws and fails the test. The condition is
// pasted in as SQL: keys go in bare, text needs its quotes. A null column reads as "<null>".
std::map<std::string, std::string> LinhaCatalogo(const std::string& onde) {
  return BancosVesk::PrimeiraLinha(TColecao::ObtemBancoControle(), "select * from VESKS where " + onde);
}

} // namespace

// One company and one person go through the same steps, because the number is split differently.
// 11222333000181 gives type 2, number 112223330001 and branch 0001; 52998224725 gives type 1,
// number 529982247 and an empty branch.
TEST(ColecaoVesk, NewDeclarationMakesFileRowAndZeroTotals) {
  struct Caso {
    const char* ni;
    const char* tipo;
    const char* semDv;
    const char* ordem;
    const char* indicador;
  } casos[] = {{kCnpj, "2", "112223330001", "0001", "8"}, {kCpf, "1", "529982247", "", "9"}};
  for (const Caso& c : casos) {
    // Fresh databases for each case, so the row and file of the first cannot influence the second.
    BancosVesk bancos;
    {
      TColecaoVesk catalogo;
      NovaDeclaracao d(c.ni);
      catalogo.IncluiDeclaracao(d.vesk);
      const std::string nome = std::string("VESK2010") + c.ni + "2009.FDB";
      EXPECT_TRUE(fs::is_regular_file(bancos.Dados() / nome)) << nome;
      EXPECT_EQ(d.vesk.Arquivo, nome);
      ASSERT_FALSE(d.vesk.ObtemVeskDk().empty());
      EXPECT_EQ(d.vesk.ObtemFonteDk(), "1");

      const auto linha = LinhaCatalogo("VESK_DK = " + d.vesk.ObtemVeskDk());
      EXPECT_EQ(linha.at("ARQUIVO"), nome);
      EXPECT_EQ(linha.at("IN_PF_PJ"), c.tipo);
      EXPECT_EQ(linha.at("NR_PF_PJ"), c.semDv);
      EXPECT_EQ(linha.at("NR_EST_RESP"), c.ordem);
      EXPECT_EQ(linha.at("AN_RETENCA"), "2009");
      EXPECT_EQ(linha.at("IN_GERACAO"), c.indicador);
      EXPECT_EQ(linha.at("IN_RETIFIC"), "O");
      EXPECT_EQ(linha.at("NM_NM_EMPR"), "DECLARANTE TESTE");
      EXPECT_EQ(linha.at("RESP_PF"), "<null>");

      // The file's own header and the declarant source's zero totals.
      const auto cabecalho = BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "select * from VESKS");
      EXPECT_EQ(cabecalho.at("NR_PF_PJ"), c.semDv);
      EXPECT_EQ(cabecalho.at("AN_RETENCA"), "2009");
      const auto resumo = BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "select * from RESUMOS");
      EXPECT_EQ(resumo.at("E_FONTE_DK"), "1");
      EXPECT_EQ(resumo.at("OK"), "1");
      EXPECT_EQ(resumo.at("TOT_BENEF"), "0");
    }
    // Checked after the block has ended the declaration and the catalogue, so a message raised
    // while they close is caught too.
    EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
  }
}

TEST(ColecaoVesk, DuplicateIsRefusedWithTheNumberAndYear) {
  struct Caso {
    const char* ni;
    int numero;
    const char* texto;
  } casos[] = {{kCnpj, 91,
                "Já existe declaração para o CNPJ 11.222.333/0001-81 no ano-calendário 2009. Utilize a opção abrir "
                "no menu declaração ou corrija"},
               {kCpf, 92,
                "Já existe declaração para o CPF 529.982.247-25 no ano-calendário 2009. Utilize a opção abrir no "
                "menu declaração ou corrija"}};
  for (const Caso& c : casos) {
    BancosVesk bancos;
    TColecaoVesk catalogo;
    NovaDeclaracao primeira(c.ni);
    catalogo.IncluiDeclaracao(primeira.vesk);
    const fs::path arquivo = bancos.Dados() / primeira.vesk.Arquivo;
    // A replaced file (template copies land by rename) is a new file.
    const auto antes = Identidade(arquivo);

    // The name differs on purpose: number and year alone make the duplicate.
    NovaDeclaracao segunda(c.ni, "2009", "OUTRO NOME");
    try {
      catalogo.IncluiDeclaracao(segunda.vesk);
      ADD_FAILURE() << "no exception";
    } catch (const EColecaoError& e) {
      EXPECT_EQ(e.Numero(), c.numero);
      // Messages are held in code page 1252 while this source is UTF-8, so the expected text goes
      // through cp before the comparison. The final full stop is added here and is not in the
      // table above.
      EXPECT_EQ(e.Mensagem(), cp(c.texto) + ".");
    }
    // The refusal has to come before the file is touched. A changed inode would mean the template
    // had been copied over the first declaration, and a .bak would mean its file had been set
    // aside.
    EXPECT_EQ(Identidade(arquivo), antes);
    EXPECT_FALSE(fs::exists(bancos.Dados() / (primeira.vesk.Arquivo + ".bak")));
  }
}

TEST(ColecaoVesk, UncataloguedFileOfTheSameNameIsKeptAside) {
  BancosVesk bancos;
  const std::string nome = std::string("VESK2010") + kCnpj + "2009.FDB";
  testsupport::writeFile(bancos.Dados() / nome, "declaracao antiga");
  // The first backup name is already taken, so the old file must move on to the next one: it ends
  // as .1.bak and the earlier .bak keeps its content. Overwriting it would lose a declaration.
  testsupport::writeFile(bancos.Dados() / (nome + ".bak"), "copia anterior");
  TColecaoVesk catalogo;
  NovaDeclaracao d(kCnpj);
  catalogo.IncluiDeclaracao(d.vesk);
  ASSERT_FALSE(d.vesk.ObtemVeskDk().empty());
  EXPECT_EQ(testsupport::readFile(bancos.Dados() / (nome + ".bak")), "copia anterior");
  EXPECT_EQ(testsupport::readFile(bancos.Dados() / (nome + ".1.bak")), "declaracao antiga");
  EXPECT_GT(fs::file_size(bancos.Dados() / nome), 100000u);  // the template
}

// A device that fills while the template is copied for a new declaration:
// the program folder on a small file system of its own (in a mount
// namespace of a child's, gone with it), filled to its last byte once the
// catalogue is open. The clerk reads the cause in Portuguese, the file
// named as its drive names it; nothing is catalogued and no file is left.
TEST(ColecaoVesk, ATemplateCopyOnAFullDeviceSaysWhyAndLeavesNothing) {
  if (testsupport::ChildProcess::ranAlone()) return;
  testsupport::TempDir fora;
  // The result file lies beside the mount point, not under it. The child can therefore still write
  // it when the small file system is full, and the parent can read it after the child's mounts are
  // gone.
  const fs::path cheio = fora / "cheio", resultado = fora / "resultado.txt";
  fs::create_directories(cheio);
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    // The order matters: the new namespace comes first, then every mount in it is made private,
    // and only then is the tmpfs mounted. Without the private step the mount could propagate back
    // to the parent's namespace. Exit code 40 means the system does not allow this and the test is
    // skipped; the other codes are failures.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", cheio.c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0)
      return 40;
    // The program folder of the fixture is made under the temporary folder.
    const char* temporaria = std::getenv("TMPDIR");
    // Copied into a string at once, since the setenv below may invalidate the pointer getenv
    // returned.
    const std::string antes = temporaria ? temporaria : "";
    ::setenv("TMPDIR", cheio.c_str(), 1);
    BancosVesk bancos;
    // Put back as soon as the fixture exists, so that later temporary files do not land on the
    // device about to be filled.
    if (antes.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", antes.c_str(), 1);
    // Drive C stands for the parent of the data folder, so the clerk's messages name files as
    // C:\DADOS\... whatever the real path is.
    platform::DriveTable::instance().setDrive('C', {bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
    // Opened before the device is filled, so that it is the template copy that runs out of space
    // and not the opening of the control database.
    TColecaoVesk catalogo;
    {
      const int fd = ::open((cheio / "enchimento").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) return 41;
      const std::string bloco(1 << 16, '\0');
      // A short write still counts as progress and takes the last bytes that are free; the next
      // call then returns -1 and ends the loop.
      while (::write(fd, bloco.data(), bloco.size()) > 0) {
      }
      // Saved before close, which may change errno. Only ENOSPC proves that the device is full;
      // any other cause would make the test meaningless.
      const int erro = errno;
      ::close(fd);
      if (erro != ENOSPC) return 41;
    }
    NovaDeclaracao d(kCpf);
    catalogo.IncluiDeclaracao(d.vesk);
    // The report is the text of the boxes, then a newline and a name for each file in the data
    // folder. The parent splits it again at the newlines.
    std::string texto = bancos.dialogos.texts().join(QStringLiteral("|")).toStdString();
    for (const auto& e : fs::directory_iterator(bancos.Dados())) texto += "\n" + e.path().filename().string();
    testsupport::writeFile(resultado, texto);
    if (!d.vesk.ObtemVeskDk().empty() || !LinhaCatalogo("NR_PF_PJ = '529982247'").empty()) return 42;
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "no mount namespace here";
  ASSERT_EQ(fim.exitCode, 0) << testsupport::readFile(resultado);
  const std::string arquivo = "C:\\DADOS\\VESK2010529982247252009.FDB";
  std::string texto = testsupport::readFile(resultado);
  const auto fimCaixa = texto.find('\n');
  std::vector<std::string> arquivos;
  // Each turn takes the name between one newline and the next. For "box\nA\nB" the newlines stand
  // at 3 and 5: the first turn takes one character from 4, "A", and the second takes everything
  // from 6, "B", then ends on npos. A report without a newline gives no names.
  for (std::size_t i = fimCaixa; i != std::string::npos;) {
    const std::size_t proximo = texto.find('\n', i + 1);
    arquivos.push_back(texto.substr(i + 1, proximo == std::string::npos ? std::string::npos : proximo - i - 1));
    i = proximo;
  }
  // Directory order is unspecified, so the names are sorted. Comparison is by byte, which puts
  // "VESK2010PD.FDB" before "Vesk.FDB" because a capital E sorts before a small e.
  std::sort(arquivos.begin(), arquivos.end());
  EXPECT_EQ(texto.substr(0, fimCaixa), "Não foi possível copiar o arquivo modelo C:\\DADOS\\VESK2010PD.FDB para " +
                                           arquivo + ". O disco do arquivo " + arquivo +
                                           " está cheio. Libere espaço no disco e tente novamente.");
  EXPECT_EQ(arquivos, (std::vector<std::string>{"VESK2010PD.FDB", "Vesk.FDB"}));
}

// A template missing from the data folder: the box leads with the copy that
// could not be made, naming the template and the new file; nothing is
// catalogued and no file is left.
TEST(ColecaoVesk, AMissingTemplateIsToldAsTheCopyThatFailed) {
  BancosVesk bancos;
  // The drive table is one per process, so the destructor resets it for the tests that follow,
  // even if this one is left early. The child process of the test above has no need of this.
  struct Unidade {
    ~Unidade() { platform::DriveTable::instance().reset(); }
  } unidade;
  platform::DriveTable::instance().setDrive('C', {bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
  fs::remove(bancos.Dados() / TColecao::ArquivoModelo);
  TColecaoVesk catalogo;
  NovaDeclaracao d(kCpf);
  catalogo.IncluiDeclaracao(d.vesk);
  // The texts are joined with "|", so this comparison also proves that there was exactly one box.
  EXPECT_EQ(bancos.dialogos.texts().join("|").toStdString(),
            "Não foi possível copiar o arquivo modelo C:\\DADOS\\VESK2010PD.FDB para "
            "C:\\DADOS\\VESK2010529982247252009.FDB. O arquivo modelo não foi encontrado. Instale o programa "
            "novamente.");
  EXPECT_TRUE(d.vesk.ObtemVeskDk().empty());
  EXPECT_TRUE(LinhaCatalogo("NR_PF_PJ = '529982247'").empty());
  std::vector<std::string> arquivos;
  for (const auto& e : fs::directory_iterator(bancos.Dados())) arquivos.push_back(e.path().filename().string());
  std::sort(arquivos.begin(), arquivos.end());
  EXPECT_EQ(arquivos, std::vector<std::string>{"Vesk.FDB"});
}

// The data folder on a file system that keeps no permissions (a FAT stick),
// which refuses every change of them: a new declaration is made all the
// same, its file the template's bytes, and nothing is said.
TEST(ColecaoVesk, ATemplateIsCopiedWhereFilesTakeNoPermissions) {
  if (testsupport::ChildProcess::ranAlone()) return;
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    BancosVesk bancos;
    // The filter goes on after the fixture has made its files and before the catalogue opens, so
    // the refusals fall on the catalogue's own work. It cannot be taken off again, which is why
    // this runs in a child.
    if (!SemPermissoes()) return 40;
    {
      TColecaoVesk catalogo;
      NovaDeclaracao d(kCpf);
      catalogo.IncluiDeclaracao(d.vesk);
      if (!bancos.dialogos.texts().isEmpty()) return 41;
      if (d.vesk.ObtemVeskDk().empty() || LinhaCatalogo("NR_PF_PJ = '529982247'").empty()) return 42;
      if (BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "select NR_PF_PJ from VESKS")["NR_PF_PJ"] !=
          "529982247")
        return 43;
    }
    // The connections are closed before the files are looked at, so no open database stands behind
    // what is measured.
    TColecao::FechaConexoes();
    std::error_code ec;
    if (fs::file_size(bancos.Dados() / "VESK2010529982247252009.FDB", ec) < 100000u) return 44;
    for (const auto& e : fs::directory_iterator(bancos.Dados()))
      if (e.path().filename().string().ends_with("~")) return 45;
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "the kernel takes no filter of system calls here";
  EXPECT_EQ(fim.exitCode, 0);
}

TEST(ColecaoVesk, SavedHeaderLoadsBack) {
  BancosVesk bancos;
  // Only the key leaves the block. Everything checked further down must therefore come from the
  // databases and not from the object that was saved.
  std::string chave;
  {
    TColecaoVesk catalogo;
    NovaDeclaracao d(kCnpjFilial, "2008");
    d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(3));
    d.vesk.DefineAdministradorFundos(1);
    d.vesk.AtribuiTipoDeclaracao("R");
    d.vesk.DefineNumeroEstabelecimentos(4);
    d.vesk.DefineDataEvento("15/06/2008");
    d.vesk.TipoEvento = 2;
    d.vesk.DefineScp(true);
    d.vesk.ObtemResponsavelCnpj().AtribuiNi(kCpf);
    TResponsavel& r = d.vesk.ObtemResponsavel();
    r.AtribuiNi(kCpfResponsavel);
    r.Nome.CarregaNome(cp("JOSÉ DA SILVA"));
    r.Fone.DDD.CarregaDDD("61");
    r.Fone.Numero.CarregaNumero("33334444");
    // The fax is given no area code of its own, yet 61, the telephone's, is expected back after
    // loading.
    r.Fax.Numero.CarregaNumero("33335555");
    r.Email.CarregaEmail("jose@exemplo.com.br");
    catalogo.IncluiDeclaracao(d.vesk);
    chave = d.vesk.ObtemVeskDk();
  }
  TColecaoVesk catalogo;
  TErros erros;
  TVesk aberta;
  aberta.DefineErros(&erros);
  // The flag is one per process, not one per object. The true set while saving would still be
  // standing here, and the check after the opening would pass even if the column were never read.
  aberta.DefineScp(false);
  // A person's number left from an earlier row must not clash with this row.
  aberta.ObtemContribuinte().AtribuiNi(kCpf);
  aberta.DefineVeskDk(chave);
  ASSERT_TRUE(catalogo.AbreDeclaracao(aberta));
  EXPECT_EQ(aberta.ObtemContribuinte().ObtemNi(), kCnpjFilial);
  EXPECT_EQ(aberta.ObtemEstabelecimento().ObtemNi(), kCnpjFilial);
  EXPECT_EQ(aberta.ObtemAnoCalendario(), "2008");
  EXPECT_EQ(aberta.ObtemNatureza()->Codigo(), 3);
  EXPECT_EQ(aberta.AdministradorFundos, 1);
  EXPECT_EQ(aberta.ObtemIndicadorGeracao(), 4);
  EXPECT_EQ(aberta.ObtemTipoDeclaracao(), "R");
  EXPECT_EQ(aberta.ObtemNumeroEstabelecimentos(), 4);
  EXPECT_EQ(aberta.ObtemDataEvento(), "15/06/2008");
  EXPECT_EQ(aberta.TipoEvento, 2);
  EXPECT_TRUE(aberta.ObtemScp());
  EXPECT_EQ(aberta.Regras2007, 1);
  EXPECT_EQ(aberta.ObtemResponsavelCnpj().ObtemNi(), kCpf);
  EXPECT_EQ(aberta.ObtemResponsavel().ObtemNi(), kCpfResponsavel);
  EXPECT_EQ(aberta.ObtemResponsavel().Nome.ObtemTexto(), cp("JOSÉ DA SILVA"));
  EXPECT_EQ(aberta.ObtemResponsavel().Fone.Numero.ObtemTexto(), "33334444");
  EXPECT_EQ(aberta.ObtemResponsavel().Fax.DDD.ObtemTexto(), "61");
  EXPECT_EQ(aberta.ObtemResponsavel().Email.ObtemTexto(), "jose@exemplo.com.br");
  EXPECT_EQ(aberta.ObtemResumo().OK, 1);
  EXPECT_EQ(catalogo.ObtemVeskAtual()->ObtemVeskDk(), chave);
  EXPECT_TRUE(erros.Vazia()) << erros.ObtemErro(0).Mensagem();
}

// All the cases save over the same row, as the declaration keeps its key. The year 08 is stored as
// 2008, but 30/12/99 becomes 30/12/1899, the same day that an empty date or the blank mask of the
// date box gives. That is day zero of OLE and Delphi dates, and here it stands for no event.
TEST(ColecaoVesk, EventDateIsStoredAsTheCheckReadsIt) {
  BancosVesk bancos;
  TColecaoVesk catalogo;
  NovaDeclaracao d(kCnpj, "2008");
  catalogo.IncluiDeclaracao(d.vesk);
  struct Caso {
    const char* texto;
    const char* gravada;
  } casos[] = {{"15/06/2008", "15/06/2008"}, {"15/06/08", "15/06/2008"}, {"  /  /    ", "30/12/1899"},
               {"30/12/99", "30/12/1899"},   {"", "30/12/1899"}};
  for (const Caso& c : casos) {
    d.vesk.DefineDataEvento(c.texto);
    catalogo.Grava(d.vesk);
    EXPECT_EQ(LinhaCatalogo("VESK_DK = " + d.vesk.ObtemVeskDk()).at("DATA_EVENTO"), c.gravada) << c.texto;
  }
}

TEST(ColecaoVesk, RowWithEmptyColumnsLoadsTheDefaults) {
  BancosVesk bancos;
  {
    // The row is written by plain SQL to leave columns null that a normal save would fill. It must
    // be committed before the catalogue opens, or another transaction would not see it.
    platform::fb::Transaction t(TColecao::ObtemBancoControle());
    platform::fb::Query q(&t);
    q.setSql("insert into VESKS (VESK_DK, AN_RETENCA, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_RETIFIC) "
             "values (50, '2009', '2', '112223330001', 'EMPRESA', '')");
    q.execute();
    t.commit();
  }
  TColecaoVesk catalogo;
  TErros erros;
  TVesk vesk;
  vesk.DefineErros(&erros);
  // Starts away from the default, so the 0 expected below shows that loading a null column
  // overwrites what the object held before.
  vesk.DefineAdministradorFundos(1);
  vesk.DefineVeskDk("50");
  ASSERT_TRUE(catalogo.AbreDeclaracao(vesk));
  EXPECT_EQ(vesk.ObtemTipoDeclaracao(), "O");
  EXPECT_EQ(vesk.ObtemSituacaoEspecial(), 0);
  EXPECT_EQ(vesk.ObtemNatureza()->Codigo(), 8);
  EXPECT_EQ(vesk.AdministradorFundos, 0);
  EXPECT_EQ(vesk.DepositarioJudicial, 0);
  EXPECT_FALSE(vesk.ObtemScp());
  // The row holds 112223330001 only; the check digits 81 are worked out again on loading.
  EXPECT_EQ(vesk.ObtemContribuinte().ObtemNi(), kCnpj);
  EXPECT_EQ(vesk.ObtemContribuinte().Nome.ObtemTexto(), "EMPRESA");
  EXPECT_TRUE(vesk.ObtemResponsavel().ObtemNi().empty());
  EXPECT_FALSE(vesk.ObtemDataGeracao().isValid());
  EXPECT_TRUE(vesk.Arquivo.empty());
  EXPECT_EQ(vesk.ObtemResumo().OK, 1);
  // Loading a row whose file is gone made no file.
  EXPECT_EQ(std::distance(fs::directory_iterator(bancos.Dados()), fs::directory_iterator()), 2);
}

TEST(ColecaoVesk, NewNumberRenamesTheFileAndItsHeaderFollows) {
  BancosVesk bancos;
  const std::string antigo = std::string("VESK2010") + kCnpj + "2009.FDB";
  const std::string novo = std::string("VESK2010") + kCnpjOutro + "2009.FDB";
  std::string chave;
  {
    TColecaoVesk catalogo;
    NovaDeclaracao d(kCnpj);
    catalogo.IncluiDeclaracao(d.vesk);
    chave = d.vesk.ObtemVeskDk();
    // Changing the number of a stored declaration changes its file name too. The save puts the new
    // name in the row at once but leaves the file where it is, and ArquivoTrocado with
    // ArquivoAnterior tell the caller which rename is still to be done.
    d.vesk.ObtemContribuinte().AtribuiNi(kCnpjOutro);
    catalogo.Grava(d.vesk);
    // A second save before the rename still writes where the data are.
    d.vesk.ObtemContribuinte().Nome.CarregaNome("NOVO NOME");
    // ArquivoAnterior must still be the original name after this second save. Had it become the
    // new name, the caller would look for a file that does not hold the data.
    catalogo.Grava(d.vesk);
    EXPECT_EQ(d.vesk.ArquivoTrocado, 1);
    EXPECT_EQ(d.vesk.ArquivoAnterior, antigo);
    EXPECT_EQ(d.vesk.Arquivo, novo);
    EXPECT_EQ(d.vesk.ObtemVeskDk(), chave);
    EXPECT_EQ(LinhaCatalogo("VESK_DK = " + chave).at("ARQUIVO"), novo);

    // What the main window does after such a save.
    TColecao::ObtemBancoDeclaracao()->disconnect(platform::fb::Database::EndAction::Commit);
    // Clears the target name first; remove does nothing when no such file exists. The connection
    // was closed above because the file is about to be moved from under it.
    fs::remove(bancos.Dados() / novo);
    fs::rename(bancos.Dados() / antigo, bancos.Dados() / novo);
  }
  TColecaoVesk catalogo;
  TErros erros;
  TVesk vesk;
  vesk.DefineErros(&erros);
  vesk.DefineVeskDk(chave);
  ASSERT_TRUE(catalogo.AbreDeclaracao(vesk));
  EXPECT_EQ(vesk.Arquivo, novo);
  EXPECT_EQ(vesk.ObtemContribuinte().ObtemNi(), kCnpjOutro);
  EXPECT_FALSE(fs::exists(bancos.Dados() / antigo));
  const auto cabecalho = BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "select * from VESKS");
  // Number and name are read from the file itself, since the catalogue row alone would not show
  // that the header followed. The declarant's row in FONTES carries the number a second time and
  // must agree.
  EXPECT_EQ(cabecalho.at("NR_PF_PJ"), "999888770001");
  EXPECT_EQ(cabecalho.at("NM_NM_EMPR"), "NOVO NOME");
  const auto fonte = BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "select * from FONTES");
  EXPECT_EQ(fonte.at("NR_PF_PJ"), "999888770001");
  EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->fileName().ends_with(novo));
}

TEST(ColecaoVesk, CatalogueWriteIsUndoneWhenTheFileCannotTakeTheHeader) {
  BancosVesk bancos;
  // A file of the declaration's name that is no declaration database.
  const std::string nome = std::string("VESK2010") + kCnpj + "2009.FDB";
  // The copy is a real database that can be connected to, so the failure comes when the header is
  // written and not at the connection.
  fs::copy_file(bancos.Dados() / "Vesk.FDB", bancos.Dados() / nome);
  TColecaoVesk catalogo;
  NovaDeclaracao d(kCnpj);
  d.vesk.Arquivo = nome;
  catalogo.Grava(d.vesk);
  // The object must not keep a key whose row was undone: a later save would take it for a stored
  // declaration. Here the failure is told by a box, not by an exception.
  EXPECT_TRUE(d.vesk.ObtemVeskDk().empty());
  EXPECT_EQ(bancos.dialogos.shown().size(), 1u);
  EXPECT_TRUE(LinhaCatalogo("NR_PF_PJ = '112223330001'").empty());
}

TEST(ColecaoVesk, DeleteRemovesRowAndFileOrKeepsBoth) {
  BancosVesk bancos;
  TColecaoVesk catalogo;
  NovaDeclaracao pronta(kCnpj), presa(kCpf);
  catalogo.IncluiDeclaracao(pronta.vesk);
  catalogo.IncluiDeclaracao(presa.vesk);

  catalogo.ExcluiDeclaracao(pronta.vesk);
  EXPECT_FALSE(fs::exists(bancos.Dados() / pronta.vesk.Arquivo));
  EXPECT_TRUE(LinhaCatalogo("VESK_DK = " + pronta.vesk.ObtemVeskDk()).empty());

  // Something the system will not delete stands where the file was.
  const fs::path arquivo = bancos.Dados() / presa.vesk.Arquivo;
  TColecao::ObtemBancoDeclaracao()->disconnect(platform::fb::Database::EndAction::Commit);
  fs::rename(arquivo, bancos.Dados() / "guardado.fdb");
  fs::create_directory(arquivo);
  // A directory with something in it cannot be removed by a plain delete, whatever the user's
  // rights; an empty one could be, and the refusal would not happen.
  testsupport::writeFile(arquivo / "dentro", "x");
  try {
    catalogo.ExcluiDeclaracao(presa.vesk);
    ADD_FAILURE() << "no exception";
  } catch (const EColecaoError& e) {
    EXPECT_EQ(e.Numero(), 169);
    EXPECT_EQ(e.Mensagem(), cp("Não foi possível excluir o arquivo da declaração: VESK2010529982247252009.FDB.  "
                               "Verifique se o mesmo não está sendo utilizado por outro aplicativo."));
  }
  // Row and file stand or fall together: with the file still there the row has to stay, or the
  // declaration could no longer be opened from the list.
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_FALSE(LinhaCatalogo("VESK_DK = " + presa.vesk.ObtemVeskDk()).empty());
  TVesk outra;
  TErros erros;
  outra.DefineErros(&erros);
  outra.DefineVeskDk(presa.vesk.ObtemVeskDk());
  EXPECT_TRUE(catalogo.ExisteDeclaracao(outra));
}

TEST(ColecaoVesk, Searches) {
  BancosVesk bancos;
  TColecaoVesk catalogo;
  NovaDeclaracao matriz(kCnpj, "2009", "MATRIZ");
  matriz.vesk.AtribuiNatureza(matriz.vesk.ObtemNaturezas().BuscaNatureza(0));
  catalogo.IncluiDeclaracao(matriz.vesk);

  // The same declarant in another year: not found, but the name is filled in.
  NovaDeclaracao outroAno(kCnpj, "2008", "");
  EXPECT_FALSE(catalogo.ExisteDeclaracao(outroAno.vesk));
  EXPECT_EQ(outroAno.vesk.ObtemContribuinte().Nome.ObtemTexto(), "MATRIZ");
  NovaDeclaracao outroAnoNi(kCnpj, "2008", "");
  EXPECT_FALSE(catalogo.ExisteDeclaracaoNi(outroAnoNi.vesk));
  EXPECT_EQ(outroAnoNi.vesk.ObtemContribuinte().Nome.ObtemTexto(), "MATRIZ");

  NovaDeclaracao mesma(kCnpj, "2009", "");
  EXPECT_TRUE(catalogo.ExisteDeclaracaoNi(mesma.vesk));
  EXPECT_EQ(mesma.vesk.ObtemContribuinte().Nome.ObtemTexto(), "MATRIZ");

  NovaDeclaracao filial(kCnpjFilial, "2009");
  EXPECT_TRUE(catalogo.ExisteRaizCnpj(filial.vesk));
  EXPECT_TRUE(catalogo.ExisteOutroEstabelecimento(filial.vesk));
  EXPECT_TRUE(catalogo.VerificaOutroEstabelecimento(filial.vesk));
  EXPECT_FALSE(catalogo.ExisteOutroEstabelecimento(matriz.vesk));  // its own number
  NovaDeclaracao outra(kCnpjOutro, "2009");
  EXPECT_FALSE(catalogo.ExisteRaizCnpj(outra.vesk));
  // 2004 is not searched, though the head office of that year would answer.
  NovaDeclaracao matriz2004(kCnpj, "2004", "MATRIZ");
  matriz2004.vesk.AtribuiNatureza(matriz2004.vesk.ObtemNaturezas().BuscaNatureza(0));
  catalogo.IncluiDeclaracao(matriz2004.vesk);
  NovaDeclaracao filial2004(kCnpjFilial, "2004");
  // Asserted first, so that the false on the next line can only come from the year and not from a
  // missing head office.
  ASSERT_TRUE(catalogo.ExisteOutroEstabelecimento(filial2004.vesk));
  EXPECT_FALSE(catalogo.VerificaOutroEstabelecimento(filial2004.vesk));

  // Walking the list visits every row once, each with the totals of its file.
  NovaDeclaracao pessoa(kCpf, "2009", "PESSOA");
  catalogo.IncluiDeclaracao(pessoa.vesk);
  pessoa.vesk.ObtemResumo().TOT_REND.AtribuiValor(7);
  pessoa.vesk.ObtemResumos().Grava(pessoa.vesk.ObtemResumo());
  // The declaration of pessoa was the last one stored, yet this save has to reach the file of
  // matriz. The walk below proves it by finding 5 in one file and 7 in the other; "MATRIZ 0" is
  // the declaration of 2004, whose totals were never changed.
  matriz.vesk.ObtemResumo().TOT_REND.AtribuiValor(5);
  matriz.vesk.ObtemResumos().Grava(matriz.vesk.ObtemResumo());
  TErros erros;
  TVesk linha;
  linha.DefineErros(&erros);
  std::vector<std::string> nomes;
  // The same object is refilled for each row, so what is needed from a row must be copied before
  // CarregaProximo. NoFim is asked before each use, which also covers an empty catalogue.
  catalogo.CarregaPrimeiro(linha);
  while (!catalogo.NoFim()) {
    nomes.push_back(linha.ObtemContribuinte().Nome.ObtemTexto() + " " +
                    std::to_string(linha.ObtemResumo().TOT_REND.Valor()));
    catalogo.CarregaProximo(linha);
  }
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"MATRIZ 0", "MATRIZ 5", "PESSOA 7"}));
  EXPECT_EQ(catalogo.ObtemQuantidade(), 3);
}

TEST(ColecaoVesk, StatusControlRowCodeSummaryAndFundCheck) {
  BancosVesk bancos;
  TColecaoVesk catalogo;
  NovaDeclaracao d(kCnpj);
  catalogo.IncluiDeclaracao(d.vesk);
  catalogo.AtualizaStatus(d.vesk, 1);
  EXPECT_EQ(LinhaCatalogo("VESK_DK = " + d.vesk.ObtemVeskDk()).at("IN_STATUS"), "1");

  // A file found in the data folder is catalogued again under its own name.
  NovaDeclaracao achada(kCpf, "2008", "PESSOA");
  achada.vesk.Arquivo = "VESK2010529982247252008.FDB";
  catalogo.AtualizaControle(achada.vesk);
  ASSERT_FALSE(achada.vesk.ObtemVeskDk().empty());
  EXPECT_EQ(LinhaCatalogo("VESK_DK = " + achada.vesk.ObtemVeskDk()).at("ARQUIVO"), achada.vesk.Arquivo);
  const std::string chave = achada.vesk.ObtemVeskDk();
  // With the key cleared, the row has to be found by what else the object holds. A second row
  // would come back with another key.
  achada.vesk.DefineVeskDk("");
  catalogo.AtualizaControle(achada.vesk);  // the same row again
  EXPECT_EQ(achada.vesk.ObtemVeskDk(), chave);

  std::string resumo = "x";
  catalogo.ObtemResumoCodigo("0561", resumo);
  EXPECT_EQ(resumo, "Rendimento do trabalho assalariado");
  // The text of the previous call is still in resumo: an unknown code must empty it, not leave it
  // standing.
  catalogo.ObtemResumoCodigo("0000", resumo);
  EXPECT_TRUE(resumo.empty());

  EXPECT_FALSE(catalogo.CnpjUsadoEmFundo(d.vesk));
  {
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    platform::fb::Query q(&t);
    // The declarant's own source already has this number and does not count, as the false above
    // shows. A second source of type 0, a fund or club, with the same number turns the answer to
    // true.
    q.setSql("insert into FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) values (2, 0, '2', '112223330001')");
    q.execute();
    t.commit();
  }
  EXPECT_TRUE(catalogo.CnpjUsadoEmFundo(d.vesk));
  EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoVesk, UnusableControlDatabaseMakesTheCatalogueInert) {
  BancosVesk bancos;
  {
    // Uses a connection of its own, committed and closed before the catalogue opens, so that the
    // catalogue meets the wrong year in VERSAO at its first look.
    platform::fb::Database banco((bancos.Dados() / "Vesk.FDB").string());
    banco.addParam("user_name=sysdba");
    banco.connect();
    platform::fb::Transaction t(&banco);
    platform::fb::Query q(&t);
    q.setSql("update VERSAO set ANO = 2009");
    q.execute();
    t.commit();
    banco.disconnect(platform::fb::Database::EndAction::Commit);
  }
  TColecaoVesk catalogo;
  EXPECT_TRUE(TColecao::BancoControleInutilizavel());
  EXPECT_EQ(catalogo.ObtemVeskAtual(), nullptr);
  NovaDeclaracao d(kCnpj);
  catalogo.IncluiDeclaracao(d.vesk);
  EXPECT_FALSE(catalogo.ExisteDeclaracao(d.vesk));
  EXPECT_TRUE(d.vesk.ObtemVeskDk().empty());
  EXPECT_FALSE(fs::exists(bancos.Dados() / TColecaoVesk::NomeArquivo(d.vesk)));
  // Told once, at the opening; the calls made afterwards do nothing and add no further box.
  ASSERT_EQ(bancos.dialogos.shown().size(), 1u);
  EXPECT_EQ(bancos.dialogos.texts().front().toStdString(),
            "A versão do banco de dados é incompatível com esta versão do programa.");
}

// An opening only reads the declaration: a file that lacks a procedure the
// program writes through opens without a word and shows its totals. The
// write that needs the procedure is refused with one message naming it, the
// declaration's database is marked unusable, and the catalogue keeps its row
// as it was; a second write says nothing more.
TEST(ColecaoVesk, AProcedureMissingFromTheFileIsToldAtTheFirstWriteNotAtTheOpening) {
  struct Caso {
    const char* procedimento;
    // Each case reaches its procedure by its own route: the catalogue's Grava writes the header,
    // and the Grava of the totals collection writes the totals.
    std::function<void(TColecaoVesk&, TVesk&)> grava;
  } casos[] = {
      {"INCLUI_ATU_VESK", [](TColecaoVesk& catalogo, TVesk& vesk) { catalogo.Grava(vesk); }},
      {"INCLUI_ATU_RESUMO", [](TColecaoVesk&, TVesk& vesk) { vesk.ObtemResumos().Grava(vesk.ObtemResumo()); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.procedimento);
    BancosVesk bancos;
    std::string chave;
    {
      TColecaoVesk catalogo;
      NovaDeclaracao d(kCnpj);
      catalogo.IncluiDeclaracao(d.vesk);
      chave = d.vesk.ObtemVeskDk();
      d.vesk.LiberaColecoes();
    }
    // The program's connection has to be gone before the DROP below, as Firebird refuses to drop a
    // procedure that is in use.
    TColecao::DesligaBancoDeclaracao();
    {
      platform::fb::Database banco((bancos.Dados() / (std::string("VESK2010") + kCnpj + "2009.FDB")).string());
      banco.addParam("user_name=sysdba");
      banco.connect();
      platform::fb::Transaction t(&banco);
      platform::fb::Query q(&t);
      q.setSql(std::string("DROP PROCEDURE ") + c.procedimento);
      q.execute();
      t.commit();
      banco.disconnect(platform::fb::Database::EndAction::Commit);
    }
    // The preparation must have been silent, or the single box counted below could not be put down
    // to the write.
    ASSERT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();

    TColecaoVesk catalogo;
    TErros erros;
    TVesk vesk;
    vesk.DefineErros(&erros);
    vesk.DefineVeskDk(chave);
    ASSERT_TRUE(catalogo.AbreDeclaracao(vesk));
    EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_EQ(vesk.ObtemResumo().OK, 1);

    vesk.ObtemContribuinte().Nome.CarregaNome("OUTRO NOME");
    for (int vez = 0; vez < 2; ++vez) c.grava(catalogo, vesk);
    ASSERT_EQ(bancos.dialogos.shown().size(), 1u) << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_TRUE(bancos.dialogos.texts()[0].startsWith(QString::fromUtf8("Não foi possível executar a procedure ") +
                                                      c.procedimento + ". Mensagem retornada: "))
        << bancos.dialogos.texts()[0].toStdString();
    EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_FALSE(TColecao::BancoControleInutilizavel());
    // In the first case the catalogue had a new name to store, so the old one here shows that its
    // write was undone along with the file's. In the second the totals alone were saved and the
    // row was not involved.
    EXPECT_EQ(LinhaCatalogo("VESK_DK = " + chave).at("NM_NM_EMPR"), "DECLARANTE TESTE");
  }
}
