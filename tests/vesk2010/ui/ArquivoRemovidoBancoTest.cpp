// The declaration's file removed while the declaration is open in the main
// window, as `rm` or a file manager removes it: a month typed and the grid
// left, or the declaration closed, gives one box that names the file as its
// drive names it, says that it was removed and where the data are; the
// declaration closes, and opened again it shows the month.

#include "ferramentas/FerramentasTeste.h"
#include "platform/firebird/SemEscrita.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"
#include "support/UnidadeNaPasta.h"

#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QTest>

#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

using P = TFrDeclaracao;

class ArquivoRemovido : public Principal {
protected:
  TVesk2010& Abre() {
    TVesk2010& w = Principal::Abre();
    arquivo_ = bancos.Dados() / w.ObtemDeclaracao().Arquivo;
    item_ = Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE TRIB_TRIBU = '0561' AND E_NR_PF_PJ = '" +
                       Cpf(1).substr(0, 9) + "'")["VESK_ITEM_DK"];
    EXPECT_FALSE(item_.empty());
    return w;
  }

  TFrBeneficiarios& Beneficiarios() {
    return *static_cast<TFrBeneficiarios*>(principal->FrDeclaracao()->Frame(P::TsBeneficiariosVesk));
  }
  TVeskCustomGrid* Grade() { return Beneficiarios().DgrRendimentosDeducoes(); }

  void VaiPara(P::Pagina p) {
    TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(p).center());
    Processa();
  }

  // The cell of January's income of JOSE DA SILVA's 0561, focused.
  void VaiParaJaneiro() {
    VaiPara(P::TsBeneficiariosVesk);
    Beneficiarios().PosicionaItem(item_);
    Processa();
    Foca(Grade());
    Grade()->SelecionaCelula(1, 1);
    Processa();
  }
  // A value typed there, the cell's editor left open.
  void DigitaJaneiro(const char* valor) {
    Digita(Grade(), QString::fromLatin1(valor));
    ASSERT_EQ(Focado(), Grade()->Editor());
  }

  // The declaration opened again as the clerk opens it; January's income of
  // the item in cents, as its database holds it then.
  std::int64_t JaneiroReaberto() {
    TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(ferramentasteste::kDeclarante);
    v.AtribuiAnoCalendario("2009");
    if (!principal->ObtemColecaoVesk().AbreDeclaracao(v) || !principal->AbrirDeclaracao()) return -1;
    Processa();
    const std::string valor =
        Declaracao("SELECT CAST(REND_01 * 100 AS BIGINT) AS V FROM VESK_ITENS WHERE VESK_ITEM_DK = " + item_)["V"];
    return valor.empty() ? -1 : std::stoll(valor);
  }

  // The declaration is closed once the box and the handler around it have
  // returned: the events are let run until it is, or for a minute.
  bool Fechada() const {
    return QTest::qWaitFor([&] { return !principal->DeclaracaoAberta(); }, 60000);
  }

  // The one box: the file as drive D: names it, removed, the data back
  // under its name, the declaration closed.
  void UmaCaixa() {
    const std::string nome = "D:\\DADOS\\" + arquivo_.filename().string();
    ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
    EXPECT_EQ(dialogos.texts()[0].toStdString(),
              "O arquivo da declaração " + nome +
                  " foi apagado enquanto a declaração estava aberta.\nOs dados da declaração, com tudo o que foi "
                  "gravado, foram recuperados em " + nome + ".\nA declaração foi fechada.");
  }

  // January's and February's income of the item in cents, as the copy
  // at that path holds them.
  std::map<std::string, std::string> MesesEm(const std::filesystem::path& copia) {
    platform::fb::Database banco(copia.string());
    banco.addParam("user_name=SYSDBA");
    banco.addParam(std::string("password=") + TColecao::SenhaBanco);
    banco.connect();
    auto linha = BancosVesk::PrimeiraLinha(
        &banco, "SELECT CAST(REND_01 * 100 AS BIGINT) AS JAN, CAST(REND_02 * 100 AS BIGINT) AS FEV FROM VESK_ITENS "
                "WHERE VESK_ITEM_DK = " + item_);
    banco.disconnect(platform::fb::Database::EndAction::Rollback);
    return linha;
  }

  // The file as the drives name it, in the program folder (D:).
  std::string NoPrograma() const { return "D:\\" + arquivo_.filename().string(); }
  std::string NaPasta() const { return "D:\\DADOS\\" + arquivo_.filename().string(); }

  UnidadeNaPasta unidade{'D', bancos.Dados().parent_path()};
  std::filesystem::path arquivo_;
  std::string item_;
};

} // namespace

// The clerk at the cell when the file is removed, then a month typed and
// the grid left.
TEST_F(ArquivoRemovido, AMonthTypedAfterwardsIsKeptAndTheDeclarationCloses) {
  Abre();
  VaiParaJaneiro();
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  dialogos.clear();
  DigitaJaneiro("654");
  VaiPara(P::TsInformacoes);
  EXPECT_TRUE(Fechada());
  UmaCaixa();
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_EQ(JaneiroReaberto(), 654 * 100);
  EXPECT_EQ(dialogos.texts().size(), 1);
}

// "&Fechar" (Ctrl+F) after the file was removed: with a month still in the
// cell's editor (saved on the way out), or with everything saved before.
class FechaArquivoRemovido : public ArquivoRemovido, public ::testing::WithParamInterface<bool> {};

TEST_P(FechaArquivoRemovido, KeepsWhatWasTyped) {
  const bool pendente = GetParam();
  Abre();
  VaiParaJaneiro();
  if (!pendente) {
    DigitaJaneiro("321");
    VaiPara(P::TsInformacoes);
  }
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  dialogos.clear();
  if (pendente) DigitaJaneiro("432");
  Tecla(Focado(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Fechada());
  UmaCaixa();
  EXPECT_EQ(JaneiroReaberto(), (pendente ? 432 : 321) * 100);
  EXPECT_EQ(dialogos.texts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(ComOuSemMesPendente, FechaArquivoRemovido, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "MesPendente" : "TudoSalvo");
                         });

// The data folder cannot take the data once the file was removed (made
// read-only, or removed whole): the month typed goes with everything else
// into the program folder, and the one box says so and where.
struct PastaRecusada {
  const char* nome;
  bool apagada;  // removed whole; else made read-only
  const char* causa;
};

void PrintTo(const PastaRecusada& p, std::ostream* saida) { *saida << p.nome; }

class ArquivoRemovidoSemPasta : public ArquivoRemovido, public ::testing::WithParamInterface<PastaRecusada> {};

TEST_P(ArquivoRemovidoSemPasta, TheDataGoToTheProgramFolder) {
  const PastaRecusada& caso = GetParam();
  Abre();
  VaiParaJaneiro();
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  std::optional<SemEscrita> trava;
  if (caso.apagada) {
    std::filesystem::remove_all(bancos.Dados());
  } else {
    ASSERT_TRUE(trava.emplace(bancos.Dados().string()).feito()) << "no immutable folders here";
  }
  dialogos.clear();
  DigitaJaneiro("654");
  VaiPara(P::TsInformacoes);
  EXPECT_TRUE(Fechada());
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "O arquivo da declaração " + NaPasta() +
                " foi apagado enquanto a declaração estava aberta.\nNão foi possível gravar os dados da declaração "
                "em " + NaPasta() + ": " + caso.causa +
                ".\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em " + NoPrograma() +
                ". Para voltar a usar a declaração, copie esse arquivo para a pasta D:\\DADOS com o nome " +
                arquivo_.filename().string() + ".\nA declaração foi fechada.");
  trava.reset();
  EXPECT_EQ(MesesEm(bancos.Dados().parent_path() / arquivo_.filename())["JAN"], "65400");
}

INSTANTIATE_TEST_SUITE_P(
    Pastas, ArquivoRemovidoSemPasta,
    ::testing::Values(
        PastaRecusada{"SomenteLeitura", false,
                      "este usuário não tem permissão para gravar nesse lugar, ou ele está protegido contra alteração"},
        PastaRecusada{"Apagada", true,
                      "o arquivo ou a pasta não foi encontrado: foi apagado ou movido, ou o disco em que estava foi "
                      "desconectado"}),
    [](const ::testing::TestParamInfo<PastaRecusada>& caso) { return std::string(caso.param.nome); });

// No place can take the data (the data folder, the program folder and the
// user's folder all read-only): the box says so, and the declaration stays
// open with what was typed. Each save tries again; once a place is freed,
// the next one closes it, and both months are in the copy.
TEST_F(ArquivoRemovido, WithNoPlaceForTheDataTheDeclarationStaysOpenAndTheNextSaveTriesAgain) {
  TempDir casa;
  UnidadeNaPasta usuario('C', casa.path());
  Abre();
  VaiParaJaneiro();
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  std::optional<SemEscrita> naPasta(std::in_place, bancos.Dados().string()),
      noPrograma(std::in_place, bancos.Dados().parent_path().string()), naCasa(std::in_place, casa.path().string());
  ASSERT_TRUE(naPasta->feito() && noPrograma->feito() && naCasa->feito()) << "no immutable folders here";
  dialogos.clear();
  DigitaJaneiro("654");
  VaiPara(P::TsInformacoes);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogos.texts().isEmpty(); }, 60000));
  Processa();
  EXPECT_TRUE(principal->DeclaracaoAberta());
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  const std::string texto = dialogos.texts()[0].toStdString();
  EXPECT_TRUE(texto.starts_with("O arquivo da declaração " + NaPasta() + " foi apagado enquanto a declaração estava "
                                "aberta.\nNão foi possível gravar os dados da declaração em " + NaPasta()))
      << texto;
  EXPECT_TRUE(texto.ends_with("C:\\" + arquivo_.filename().string() +
                              ": este usuário não tem permissão para gravar nesse lugar, ou ele está protegido "
                              "contra alteração.\nOs dados da "
                              "declaração não foram gravados em nenhum lugar e só existem enquanto o programa estiver "
                              "aberto.\nA declaração continua aberta. Libere espaço ou permita a gravação em uma "
                              "dessas pastas: o programa tentará gravar os dados de novo ao salvar e ao fechar a "
                              "declaração."))
      << texto;
  // Back to the grid (each save on the way tries again, and says so while
  // no place takes the data), February typed, the program folder freed,
  // and the grid left.
  VaiParaJaneiro();
  Grade()->SelecionaCelula(1, 2);
  Processa();
  Digita(Grade(), QStringLiteral("777"));
  EXPECT_TRUE(principal->DeclaracaoAberta());
  noPrograma.reset();
  VaiPara(P::TsInformacoes);
  EXPECT_TRUE(Fechada());
  const QStringList caixas = dialogos.texts();
  ASSERT_GE(caixas.size(), 2);
  for (qsizetype i = 1; i + 1 < caixas.size(); ++i) EXPECT_EQ(caixas[i], caixas[0]);
  EXPECT_TRUE(caixas.back().toStdString().ends_with(
      "recuperados em " + NoPrograma() + ". Para voltar a usar a declaração, copie esse arquivo para a pasta "
      "D:\\DADOS com o nome " + arquivo_.filename().string() + ".\nA declaração foi fechada."))
      << caixas.back().toStdString();
  naPasta.reset();
  naCasa.reset();
  const auto meses = MesesEm(bancos.Dados().parent_path() / arquivo_.filename());
  EXPECT_EQ(meses.at("JAN"), "65400");
  EXPECT_EQ(meses.at("FEV"), "77700");
}

// Ctrl+F with no place for the data: the close that cannot keep them says
// so once, and the declaration stays open.
TEST_F(ArquivoRemovido, ACloseThatCannotKeepTheDataSaysSoOnce) {
  TempDir casa;
  UnidadeNaPasta usuario('C', casa.path());
  Abre();
  VaiParaJaneiro();
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  SemEscrita naPasta(bancos.Dados().string()), noPrograma(bancos.Dados().parent_path().string()),
      naCasa(casa.path().string());
  ASSERT_TRUE(naPasta.feito() && noPrograma.feito() && naCasa.feito()) << "no immutable folders here";
  dialogos.clear();
  DigitaJaneiro("654");
  Tecla(Focado(), Qt::Key_F, Qt::ControlModifier);
  Processa();
  EXPECT_TRUE(principal->DeclaracaoAberta());
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(dialogos.texts()[0].endsWith(QString::fromUtf8("A declaração continua aberta. Libere espaço ou "
                                                              "permita a gravação em uma dessas pastas: o programa "
                                                              "tentará gravar os dados de novo ao salvar e ao fechar a "
                                                              "declaração.")))
      << dialogos.texts()[0].toStdString();
}

// The data folder on a disk of its own with room for one more copy of the
// declaration's file but not two. The close copies the file while the
// connection has it (under the declaration's name), then brings that copy
// up to date with what the end of the connection wrote: there is no room
// for that. The earlier copy, without the last changes, never keeps the
// declaration's name in silence: it is renamed "… anterior.FDB", the box
// names both files and tells nothing impossible, and the open that follows
// offers the newest data back under the name.
TEST_F(ArquivoRemovido, OnADiskWithRoomForOneCopyTheOlderCopyGivesUpTheName) {
  if (ChildProcess::ranAlone()) return;
  const std::filesystem::path visto = guardas.path() / "visto.txt";
  const ChildProcess::End fim = ChildProcess::run([&] {
    if (!MontagensProprias().empty()) return 40;
    Abre();
    principal.reset();
    const std::filesystem::path dados = bancos.Dados(), fora = guardas.path() / "dados";
    TColecao::FechaConexoes();
    // The declaration's file is copied once more at the close; a second
    // copy is one too many.
    std::uintmax_t outros = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dados))
      if (e.is_regular_file() && e.path() != arquivo_) outros += e.file_size();
    const std::uintmax_t tamanho = std::filesystem::file_size(arquivo_);
    std::filesystem::copy(dados, fora, std::filesystem::copy_options::recursive);
    const std::string opcoes = "size=" + std::to_string((outros + tamanho * 5 / 2) / 4096 * 4096 + 65536);
    if (::mount("tmpfs", dados.c_str(), "tmpfs", 0, opcoes.c_str()) != 0) return 40;
    std::filesystem::copy(fora, dados, std::filesystem::copy_options::recursive |
                                           std::filesystem::copy_options::overwrite_existing);
    principal = std::make_unique<TVesk2010>();
    principal->FormCreate();
    principal->resize(760, 640);
    MostraAtiva(principal.get());
    if (JaneiroReaberto() != 100 * 100) {
      writeFile(visto, dialogos.texts().join("\n--\n").toStdString());
      return 41;
    }
    VaiParaJaneiro();
    std::filesystem::remove(arquivo_);
    dialogos.clear();
    DigitaJaneiro("654");
    Tecla(Focado(), Qt::Key_F, Qt::ControlModifier);
    if (!Fechada()) return 42;
    std::string texto = dialogos.texts().join("\n--\n").toStdString() + "\n==\n";
    std::set<std::string> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(dados))
      if (e.is_regular_file()) arquivos.insert(e.path().filename().string());
    for (const std::string& a : arquivos) texto += a + "\n";
    texto += "==\n";
    // The open that follows offers the newest data back.
    dialogos.clear();
    dialogos.answer(platform::Result::Yes);
    const std::int64_t janeiro = JaneiroReaberto();
    texto += std::to_string(janeiro) + "\n" + dialogos.texts().join("\n--\n").toStdString();
    writeFile(visto, arquivo_.filename().string() + "\n" + texto);
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "no file system of its own can be mounted here";
  ASSERT_EQ(fim.exitCode, 0) << readFile(visto);
  // The declaration's file was named in the child.
  std::string texto = readFile(visto);
  const std::string nome = texto.substr(0, texto.find('\n'));
  texto.erase(0, nome.size() + 1);
  const std::string anterior = nome.substr(0, nome.size() - 4) + " anterior.FDB";
  const std::string naPasta = "D:\\DADOS\\" + nome, noPrograma = "D:\\" + nome;
  EXPECT_EQ(texto,
            "O arquivo da declaração " + naPasta + " foi apagado enquanto a declaração estava aberta.\nNão foi "
            "possível gravar os dados da declaração em " + naPasta + ": não há espaço suficiente no disco.\nOs "
            "dados da declaração, com tudo o que foi gravado, foram recuperados em " + noPrograma + ". A cópia "
            "feita antes, sem as últimas alterações, ficou em D:\\DADOS\\" + anterior + ". Para voltar a usar a "
            "declaração, copie esse arquivo para a pasta D:\\DADOS com o nome " + nome + ".\nA declaração foi "
            "fechada.\n==\n" + anterior + "\nVESK2010PD.FDB\nVesk.FDB\n==\n65400\nOs dados da declaração " +
            naPasta + " estão guardados em " + noPrograma + ".\nDeseja colocá-los de volta na pasta D:\\DADOS com "
            "o nome " + nome + "?");
}
