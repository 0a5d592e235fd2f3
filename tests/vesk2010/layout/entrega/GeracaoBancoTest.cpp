// Generation of the delivery file from declarations stored in real
// databases, checked from outside: the packed text unpacks to the same
// Declar.txt (written in the driver's work folder), the header's checksums are zlib's, the receipt settings carry
// their keys, the file lies where its name says, a diskette delivery spans
// volumes, and every refusal leaves nothing behind.

#include "tests/vesk2010/db/ItensVesk.h"
#include "tests/vesk2010/layout/TextoTeste.h"

#include "platform/files/Drives.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/layout/entrega/RegistroCabecalho.h"
#include "vesk2010/layout/entrega/ValorRecibo.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesknet10/Vesknet10.h"

#include <QRegularExpression>

#include <random>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::Cpf;
using testsupport::Poe;
using testsupport::R;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFundo = "44556677000186";
constexpr const char* kProcesso = "20090012345670001";

// A gauge that remembers what it was given and may run a hook at each step.
class Medidor : public TMedidor {
public:
  void DefineMinimo(std::int64_t v) override { minimo = v; }
  void DefineMaximo(std::int64_t v) override { maximo = v; }
  void DefinePosicao(std::int64_t v) override {
    posicao = v;
    if (aoAvancar) aoAvancar(v);
  }
  std::int64_t Posicao() const override { return posicao; }
  std::int64_t Maximo() const override { return maximo; }
  std::int64_t minimo = -1, maximo = -1, posicao = 0;
  std::function<void(std::int64_t)> aoAvancar;
};

// The linked library, but its CRC of the packed text is off by one.
class BibliotecaCrcErrado : public IBibliotecaEntrega {
public:
  std::int32_t AdicionaArquivo(char* c) override { return BibliotecaVesknet().AdicionaArquivo(c); }
  std::int32_t ComprimirVesk(char* c, Progresso p, const char* h) override {
    return BibliotecaVesknet().ComprimirVesk(c, p, h);
  }
  std::int32_t ObtemCRCDeclaracao() override { return BibliotecaVesknet().ObtemCRCDeclaracao() + 1; }
};

// A company declaration stored with items of several codes (one individual
// with a 13th salary), a fund with its item and a court process with its
// item; drive C: is the program folder.
class Geracao : public ::testing::Test {
protected:
  void SetUp() override {
    platform::DriveTable::instance().set({{'C', platform::Drive{programa(), platform::DriveType::Fixed, 0}}});
    TVesk& v = d.vesk;
    testsupport::Identifica(v, "EMPRESA GERADORA LTDA");
    v.DefineAdministradorFundos(1);
    v.DefineDepositarioJudicial(1);
    v.DefineVeskDk({});  // a new catalogue row
    catalogo.IncluiDeclaracao(v);
  }
  void TearDown() override { platform::DriveTable::instance().reset(); }

  fs::path programa() const { return d.bancos.Dados().parent_path(); }
  fs::path local(const std::string& caminho) const { return CaminhoLocal(caminho); }

  void Grava(const char* codigo, const std::string& ni, const std::vector<testsupport::Valor>& valores,
             TVeskAnexo* fonte = nullptr) {
    TColecaoVeskItem col(d.vesk, fonte ? *fonte : d.vesk);
    col.DefineModoLista(0);
    auto item = d.Item(codigo, ni.c_str(), fonte);
    item->DefineVeskItemDk({});  // a new row
    Poe(*item, valores);
    ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item))) << codigo << " " << ni;
  }

  std::unique_ptr<TAnexoFC> Fonte(std::int16_t tipo, const char* ni, const char* nome) {
    auto f = std::make_unique<TAnexoFC>(d.vesk, tipo);
    f->ObtemContribuinte().DefineTipoFonte(tipo);
    f->ObtemContribuinte().CarregaNi(ni);
    f->ObtemContribuinte().Nome.CarregaNome(nome);
    d.vesk.TipoAnexo = tipo;
    ObtemAnexos(d.vesk).Grava(*f);
    LiberaAnexos(d.vesk);
    d.vesk.TipoAnexo = 0;
    return f;
  }

  // The full declaration: 5 items of 3 codes, a fund and a process. The
  // declarant's items are stored out of the text's order, as a clerk types
  // them; the text still ascends.
  void Completa() {
    Grava("3208", Cpf(3), {{"I", 3, 30000}, {"T", 3, 900}});
    Grava("0561", Cpf(2), {{"I", 2, 25000}, {"T", 2, 1000}});
    Grava("1708", testsupport::kEmpresa, {{"I", 4, 80000}, {"T", 4, 1200}});
    Grava("0561", Cpf(1), {{"I", 1, 100000}, {"T", 1, 10000}, {"I", 13, 50050}, {"T", 13, 5005}});
    auto fundo = Fonte(0, kFundo, "FUNDO DE ACOES");
    Grava("6800", Cpf(4), {{"I", 5, 40000}, {"T", 5, 6000}}, fundo.get());
    auto processo = Fonte(1, kProcesso, "");
    Grava("5936", Cpf(5), {{"I", 6, 20000}, {"T", 6, 3000}}, processo.get());
  }

  // Items for a text of many lines (for volumes and budgets); with
  // varied names and amounts the text does not pack too small.
  void Muitos(int n, bool variados = false) {
    std::mt19937 rng(7);
    for (int i = 0; i < n; ++i) {
      TColecaoVeskItem col(d.vesk, d.vesk);
      col.DefineModoLista(0);
      auto item = d.Item("0561", Cpf(100 + i).c_str());
      item->DefineVeskItemDk({});  // a new row
      if (variados) {
        std::string nome;
        for (int c = 0; c < 40; ++c) nome += static_cast<char>('A' + rng() % 26);
        item->Beneficiario().Nome.CarregaNome(nome);
        for (int m = 1; m <= 12; ++m) {
          item->Rendimentos().Rendimento(m).AtribuiValor(static_cast<std::int64_t>(rng() % 100000) * 100);
          item->Rendimentos().ImpostoRetido(m).AtribuiValor(static_cast<std::int64_t>(rng() % 100000) * 100);
        }
      } else {
        Poe(*item, {{"I", 1 + i % 12, 100000 + 37 * i}, {"T", 1, 100 + i}});
      }
      ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item)));
    }
    TColecaoVeskItem col(d.vesk, d.vesk);
    ASSERT_EQ(col.ObtemTotalItens(), n);
  }

  TArquivoVesk::ParametrosGeracao Parametros(std::int64_t esperada = 6) const {
    TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {"2009" + std::string(TNi::SemDVCnpj(testsupport::kDeclarante))};
    p.Unidade = 'C';
    p.Pasta = "C:\\QUALQUER";
    p.Estado = "DF";
    p.QuantidadeEsperada = esperada;
    return p;
  }

  std::uint16_t Gera(TArquivoVesk& driver, const TArquivoVesk::ParametrosGeracao& p, std::string& resultado,
                     Medidor* linhas = nullptr) {
    return driver.GeraDeclaracao(resultado, cancelar, d.vesk, catalogo, linhas, &compactacao, &copia, p);
  }

  // The text a driver writes, in its work folder.
  static fs::path Declar(const TArquivoVesk& driver) { return driver.PastaTrabalho()->Pasta() / "Declar.txt"; }
  // Every delivery file (any volume) anywhere under the program folder.
  std::vector<fs::path> Entregas() const {
    std::vector<fs::path> r;
    for (const auto& e : fs::recursive_directory_iterator(programa()))
      if (e.path().extension() == ".dec") r.push_back(e.path());
    return r;
  }

  testsupport::DeclaracaoItens d{"2009"};
  TColecaoVesk catalogo;
  bool cancelar = false;
  Medidor compactacao, copia;
  const std::string pastaEntrega = "C:\\Declaracoes Gravadas OZT\\Vesk2010\\12345678000195\\2009\\";
  const std::string nomeEntrega = "12345678000195-VESK-2010-2009-ORIGI-NORMAL";
};

} // namespace

TEST_F(Geracao, DeliveryFileUnpacksToTheTextWithItsHeaderAndReceiptSettings) {
  Completa();
  TArquivoVesk driver;
  std::string resultado;
  Medidor linhas;
  ASSERT_EQ(Gera(driver, Parametros(), resultado, &linhas), 0) << d.bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(resultado, pastaEntrega + nomeEntrega + ".dec");
  ASSERT_TRUE(fs::exists(local(resultado)));
  EXPECT_EQ(linhas.maximo, 6);
  EXPECT_EQ(linhas.posicao, 6);
  EXPECT_EQ(compactacao.minimo, 0);
  EXPECT_EQ(compactacao.maximo, 100);
  EXPECT_EQ(compactacao.posicao, 100);

  // The text: every record type, in order.
  const std::string texto = testsupport::readFile(Declar(driver));
  EXPECT_FALSE(fs::exists(d.bancos.Dados() / "Declar.txt"));
  std::string tipos;
  for (const std::string& l : textoteste::Linhas(texto)) tipos += l.at(8);
  EXPECT_EQ(tipos, "1" "22" "3" "2" "3" "2" "3" "4" "5" "6" "7" "8" "9");
  const std::uint32_t crc = textoteste::CrcZlib(texto);
  EXPECT_EQ(driver.CRCFinal(), crc);

  // Unpacked from outside: the same text and the receipt settings.
  ASSERT_EQ(DescomprimirVesk(resultado.c_str(), "C:\\SAIDA", nullptr), 1);
  const fs::path saida = programa() / "SAIDA";
  // The unpacked text is the header record followed by the text as written.
  const std::string desempacotado = testsupport::readFile(platform::resolveNoCase(saida / "Declar.txt"));
  EXPECT_EQ(desempacotado.size(), 376 + texto.size());
  EXPECT_TRUE(desempacotado.ends_with(texto));

  // The header: fields of the record and the library's stamps.
  const std::string arquivo = testsupport::readFile(local(resultado));
  const std::string h = arquivo.substr(0, 376);
  EXPECT_EQ(h.substr(0, 21), "VESK    201020092080" "0");
  EXPECT_EQ(h.substr(21, 14), testsupport::kDeclarante);
  EXPECT_EQ(h.substr(35, 4), "2100");
  EXPECT_EQ(h.substr(39, 60), textoteste::Brancos(0) + "EMPRESA GERADORA LTDA" + textoteste::Brancos(39));
  EXPECT_EQ(h.substr(99, 2), "  ");
  EXPECT_EQ(h.substr(101, 10), LeiauteDeclaracao::FormataCRC(crc));
  EXPECT_EQ(h.substr(111, 12), std::string("1") + testsupport::kOutraPessoa);
  EXPECT_EQ(h.substr(125, 12), textoteste::Brancos(10) + "11");
  // Tax, all of it: 100 + 50,05 + 10 + 9 + 12 + 60 + 30 = 271,05.
  EXPECT_EQ(h.substr(137, 15), "000000000027105");
  EXPECT_EQ(h.substr(152, 9), textoteste::Brancos(9));
  EXPECT_EQ(h.substr(161, 120), std::string("44556677") + textoteste::Brancos(112));
  EXPECT_EQ(h.substr(344, 13), "2010000000006");
  EXPECT_EQ(h.substr(357, 4), "0001");
  EXPECT_EQ(h.substr(374, 2), "\r\n");
  std::string nome = nomeEntrega + ".DEC";
  EXPECT_EQ(h.substr(364, 10), LeiauteDeclaracao::FormataCRC(textoteste::CrcZlib(nome + h.substr(0, 364))));

  platform::IniFile ini(platform::resolveNoCase(saida / "RECIBO.INI"));
  const std::map<std::pair<std::string, std::string>, std::string> esperado = {
      {{"Declarante", "OrgaoPublico"}, "1"},
      {{"Declarante", "IN_PF_PJ"}, "2"},
      {{"Declarante", "NR_DECLAR"}, "12.345.678/0001-95"},
      {{"Declarante", "NM_DECLAR"}, "EMPRESA GERADORA LTDA"},
      {{"Declarante", "TP_DECLAR"}, "1"},
      {{"Responsavel", "NM_RESP"}, "JOSE DA SILVA"},
      {{"Responsavel", "CPF_RESP"}, testsupport::kPessoaFormatada},
      {{"Responsavel", "RAMAL"}, ""},
      {{"Responsavel", "TEL_RESP"}, "3234-5678"},
      {{"Responsavel", "FAX_RESP"}, ""},
      {{"Responsavel", "EMAIL_RESP"}, "jose@empresa.com.br"},
      {{"Responsavel", "DDD_RESP"}, "61"},
      {{"Declaracao", "NR_BENEF_PF"}, "5"},
      {{"Declaracao", "NR_BENEF_PJ"}, "1"},
      {{"Declaracao", "AN_RETENCAO"}, "2009"},
      {{"Declaracao", "ENCERRA"}, "NAO"},
      {{"Declaracao", "CRC"}, LeiauteDeclaracao::FormataCRC(crc)},
      {{"Declaracao", "HASH_DECL"}, LeiauteDeclaracao::FormataCRC(crc)},
      {{"Declaracao", "TP_Arquivo"}, "O"},
      {{"Original", "OR1"}, "000195"},
      {{"ExtOriginal", "ENCERRA1"}, "NAO"},
      {{"Anexos", "CNPJ1"}, "44.556.677/0001-86"},
      // Income 1000 + 500,50 + 250 + 300 + 800 + 400 + 200.
      {{"Valores", "VL_REND"}, "3450,5"},
      {{"Valores", "VL_DEDUC"}, "0"},
      {{"Valores", "VL_IMPOSTO"}, "271,05"},
      {{"ValoresSJ", "VL_COMP_AT"}, "0"},
      {{"ValoresSJ", "VL_DEPOSITO"}, "0"},
  };
  for (const auto& [chave, valor] : esperado)
    EXPECT_EQ(ini.read(chave.first, chave.second, "<none>"), valor) << chave.first << "/" << chave.second;
  EXPECT_FALSE(ini.find("Declaracao", "DT_EVENTO"));
  EXPECT_FALSE(ini.find("Declaracao", "TP_EVENTO"));
  EXPECT_EQ(ini.read("Declaracao", "DT_GERACAO").size(), 10u);
  // The library records the volumes in the settings of the data folder.
  EXPECT_EQ(driver.Recibo().read("Declaracao", "Volumes"), "1");
  EXPECT_EQ(ini.read("Declaracao", "HR_GERACAO").size(), 8u);

  // The catalogue learnt the volume count; the elapsed time is kept.
  TErros erros;
  TVesk lida;
  lida.DefineErros(&erros);
  lida.ObtemContribuinte().CarregaNi(testsupport::kDeclarante);
  lida.CarregaAnoCalendario("2009");
  ASSERT_TRUE(catalogo.AbreDeclaracao(lida));
  EXPECT_EQ(lida.ObtemNumeroDisquetes(), 1);
  EXPECT_EQ(lida.ObtemNumeroEstabelecimentos(), 1);
  EXPECT_FALSE(TArquivoIni::LeValor("Tempo", "GerarDeclaracao").empty());
}

TEST_F(Geracao, TextCopyMovesTheTextBesideTheDeliveryFile) {
  Grava("0561", Cpf(1), {{"I", 1, 100000}});
  TArquivoVesk driver;
  auto p = Parametros(1);
  p.CopiaTexto = true;
  std::string resultado;
  ASSERT_EQ(Gera(driver, p, resultado), 0);
  EXPECT_FALSE(fs::exists(d.bancos.Dados() / "Declar.txt"));
  const fs::path txt = local(pastaEntrega + nomeEntrega + ".TXT");
  EXPECT_EQ(textoteste::CrcZlib(testsupport::readFile(txt)), driver.CRCFinal());
  EXPECT_EQ(copia.maximo, 1);
  EXPECT_EQ(copia.posicao, 1);
}

// An earlier text copy beside the delivery file is replaced whole, keeping
// its mode, or, when the text cannot be copied, stays as it was: the clerk
// is told, and nothing of it is lost.
TEST_F(Geracao, AnEarlierTextCopyIsReplacedWholeKeepingItsModeOrKept) {
  Grava("0561", Cpf(1), {{"I", 1, 100000}});
  const fs::path txt = local(pastaEntrega + nomeEntrega + ".TXT");
  testsupport::writeFile(txt, "cópia anterior do escriturário");
  ::chmod(txt.c_str(), 0600);
  auto p = Parametros(1);
  p.CopiaTexto = true;
  {
    TArquivoVesk driver;
    std::string resultado;
    ASSERT_EQ(Gera(driver, p, resultado), 0) << d.bancos.dialogos.texts().join("|").toStdString();
    EXPECT_EQ(textoteste::CrcZlib(testsupport::readFile(txt)), driver.CRCFinal());
    EXPECT_EQ(fs::status(txt).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }

  // The text gone from the work folder once packed: the copy cannot be made.
  testsupport::writeFile(txt, "cópia anterior do escriturário");
  TArquivoVesk driver;
  compactacao.aoAvancar = [&](std::int64_t posicao) {
    if (posicao == 100) fs::remove(Declar(driver));
  };
  d.bancos.dialogos.clear();
  std::string resultado;
  EXPECT_EQ(Gera(driver, p, resultado), 0);
  // After the question on the delivery file recorded before.
  ASSERT_FALSE(d.bancos.dialogos.texts().isEmpty());
  EXPECT_EQ(d.bancos.dialogos.texts().back(), QString::fromUtf8("Não foi possível copia o arquivo em formato texto"));
  EXPECT_EQ(testsupport::readFile(txt), "cópia anterior do escriturário");
  EXPECT_EQ(fs::status(txt).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// An earlier text copy the writer does not replace (read-only, another name
// on the disk) stays as it was, and the box says why and that it was kept.
TEST_F(Geracao, AnEarlierTextCopyNotToBeReplacedIsKeptAndTheBoxSaysWhy) {
  Grava("0561", Cpf(1), {{"I", 1, 100000}});
  const fs::path txt = local(pastaEntrega + nomeEntrega + ".TXT");
  const fs::path outroNome = local("C:\\outro.txt");
  const std::string alvo = pastaEntrega + nomeEntrega + ".TXT";
  const struct {
    const char* nome;
    std::function<void()> prepara, desfaz;
    std::string porque;
  } casos[] = {
      {"read-only", [&] { fs::permissions(txt, fs::perms::owner_read); },
       [&] { fs::permissions(txt, fs::perms::owner_read | fs::perms::owner_write); },
       ": o arquivo é somente leitura. O arquivo que já havia com esse nome foi mantido como estava. Libere a "
       "gravação do arquivo ou grave com outro nome."},
      {"hard link", [&] { fs::create_hard_link(txt, outroNome); }, [&] { fs::remove(outroNome); },
       ": o arquivo tem mais de um nome no disco (vínculos), e gravá-lo separaria esses nomes. O arquivo que já "
       "havia com esse nome foi mantido como estava. Grave com outro nome."},
  };
  auto p = Parametros(1);
  p.CopiaTexto = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::create_directories(txt.parent_path());
    testsupport::writeFile(txt, "cópia anterior do escriturário");
    c.prepara();
    d.bancos.dialogos.clear();
    TArquivoVesk driver;
    std::string resultado;
    EXPECT_EQ(Gera(driver, p, resultado), 0);
    ASSERT_FALSE(d.bancos.dialogos.texts().isEmpty());
    EXPECT_EQ(d.bancos.dialogos.texts().back().toStdString(), "Não foi possível gravar o arquivo " + alvo + c.porque);
    EXPECT_EQ(testsupport::readFile(txt), "cópia anterior do escriturário");
    c.desfaz();
    EXPECT_EQ(fs::hard_link_count(txt), 1u);
  }
}

// A diskette of little room: the delivery spans volumes -V01, -V02, ...
// that unpack together to the text.
TEST_F(Geracao, DisketteDeliverySpansNamedVolumes) {
  Muitos(450, true);
  const fs::path disquetes = programa() / "disquetes";
  struct Troca : platform::Dialogs {
    explicit Troca(fs::path r) : raiz(std::move(r)), anterior(&platform::dialogs()) {
      platform::setDialogs(this);
      insere(1);
    }
    ~Troca() override { platform::setDialogs(anterior); }
    void insere(int n) {
      const fs::path p = raiz / ("disco" + std::to_string(n));
      fs::create_directories(p);
      platform::DriveTable::instance().setDrive('A', platform::Drive{p, platform::DriveType::Removable, 65600});
    }
    int message(const platform::MessageRequest& r) override {
      textos.push_back(r.text);
      if (textos.size() > 40) return platform::Result::Cancel;  // a question that never ends
      auto m = QRegularExpression(QString::fromUtf8("insira o volume número (\\d+)")).match(r.text);
      if (m.hasMatch()) insere(m.captured(1).toInt());
      return (r.buttons & platform::Button::Yes) ? platform::Result::Yes : platform::Result::Ok;
    }
    std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
    fs::path raiz;
    platform::Dialogs* anterior;
    QStringList textos;
  } troca(disquetes);

  TArquivoVesk driver;
  auto p = Parametros(450);
  p.Unidade = 'A';
  p.Removivel = true;
  std::string resultado;
  ASSERT_EQ(Gera(driver, p, resultado), 0) << troca.textos.join("|").toStdString();
  EXPECT_EQ(resultado, "A:\\" + nomeEntrega + "-V01.dec");
  const int volumes = ObtemQtdVolumes();
  ASSERT_GE(volumes, 2) << fs::file_size(disquetes / "disco1" / fs::path(resultado.substr(3))) << " " << fs::file_size(Declar(driver));
  for (int v = 1; v <= volumes; ++v)
    EXPECT_TRUE(fs::exists(disquetes / ("disco" + std::to_string(v)) / (nomeEntrega + "-V0" + std::to_string(v) + ".dec")))
        << v;
  EXPECT_EQ(driver.Recibo().read("Declaracao", "VOLUMES"), std::to_string(volumes));

  const std::string texto = testsupport::readFile(Declar(driver));
  troca.insere(1);
  ASSERT_EQ(DescomprimirVesk(resultado.c_str(), "C:\\SAIDA", nullptr), 1) << troca.textos.join("|").toStdString();
  EXPECT_TRUE(testsupport::readFile(platform::resolveNoCase(programa() / "SAIDA" / "Declar.txt")).ends_with(texto));

  TErros erros;
  TVesk lida;
  lida.DefineErros(&erros);
  lida.ObtemContribuinte().CarregaNi(testsupport::kDeclarante);
  lida.CarregaAnoCalendario("2009");
  ASSERT_TRUE(catalogo.AbreDeclaracao(lida));
  EXPECT_EQ(lida.ObtemNumeroDisquetes(), volumes);
}

// Each refusal answers its number and leaves neither a text nor a new
// delivery file.
TEST_F(Geracao, RefusalsLeaveNothingBehind) {
  Grava("0561", Cpf(1), {{"I", 1, 100000}});
  const std::string dec = pastaEntrega + nomeEntrega + ".dec";

  {  // a receipt already beside the delivery file
    testsupport::writeFile(local(pastaEntrega + nomeEntrega + ".rec"), "recibo");
    TArquivoVesk driver;
    std::string resultado;
    EXPECT_EQ(Gera(driver, Parametros(1), resultado), 177);
    EXPECT_FALSE(fs::exists(Declar(driver)));
    EXPECT_TRUE(Entregas().empty());
    fs::remove(local(pastaEntrega + nomeEntrega + ".rec"));
  }
  {  // the CRC of the packed text differs
    BibliotecaCrcErrado errada;
    TArquivoVesk driver;
    driver.DefineBiblioteca(&errada);
    std::string resultado;
    EXPECT_EQ(Gera(driver, Parametros(1), resultado), 4);
    EXPECT_FALSE(fs::exists(Declar(driver)));
    EXPECT_TRUE(Entregas().empty());
  }
  {  // a delivery file of an earlier run and "No" to overwriting it
    testsupport::writeFile(local(dec), "anterior");
    d.bancos.dialogos.clear();
    d.bancos.dialogos.answer(platform::Result::No);
    TArquivoVesk driver;
    std::string resultado;
    EXPECT_EQ(Gera(driver, Parametros(1), resultado), 179);
    ASSERT_EQ(d.bancos.dialogos.texts().size(), 1);
    EXPECT_EQ(d.bancos.dialogos.texts()[0], QString::fromUtf8("Esta declaração já foi gravada, deseja sobrescrevê-la?\r\r") +
                                                QString::fromStdString(dec));
    EXPECT_EQ(d.bancos.dialogos.shown()[0].defaultButton, platform::Button::No);
    EXPECT_FALSE(fs::exists(Declar(driver)));
    EXPECT_EQ(testsupport::readFile(local(dec)), "anterior");
    // "Yes" writes it anew.
    d.bancos.dialogos.answer(platform::Result::Yes);
    TArquivoVesk outro;
    EXPECT_EQ(Gera(outro, Parametros(1), resultado), 0);
    EXPECT_NE(testsupport::readFile(local(dec)), "anterior");
  }
}

// Receipt settings that do not take their keys (a read-only file, one that
// cannot be read): no delivery file, the text goes, the clerk is told why,
// and the file stays as it was. A file of that name in the data folder is
// the clerk's: the writing goes on without it.
TEST_F(Geracao, AReceiptThatRefusesItsKeysIsToldAndNothingIsPacked) {
  Completa();
  struct Caso {
    const char* nome;
    bool naPastaDeDados;  // planted in the data folder, before the driver
    bool pasta;           // a folder has the name
    const char* diz;      // the refusal; none when written
  };
  const Caso casos[] = {
      {"somente leitura", false, false, "Não foi possível gravar o arquivo "},
      {"ilegível", false, true, "Não foi possível ler o arquivo "},
      {"uma pasta do escriturário na pasta de dados", true, true, nullptr},
      {"um arquivo do escriturário na pasta de dados", true, false, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::path recibo = d.bancos.Dados() / "RECIBO.INI";
    const auto planta = [&] {
      if (c.pasta) {
        fs::create_directories(recibo / "dentro");
      } else {
        testsupport::writeFile(recibo, "[Geral]\r\nanterior=1\r\n");
        ::chmod(recibo.c_str(), 0444);
      }
    };
    if (c.naPastaDeDados) planta();
    TArquivoVesk driver;
    if (!c.naPastaDeDados) {
      recibo = driver.Recibo().path();
      fs::remove(recibo);
      planta();
    }
    std::string resultado;
    EXPECT_EQ(Gera(driver, Parametros(), resultado), c.diz ? 180 : 0);
    EXPECT_EQ(Entregas().empty(), c.diz != nullptr);
    if (c.diz) {
      EXPECT_FALSE(fs::exists(Declar(driver)));
      const std::string falha = platform::cp1252ToUtf8(driver.FalhaRecibo());
      EXPECT_TRUE(falha.starts_with(c.diz)) << falha;
      EXPECT_TRUE(falha.ends_with("A declaração não foi gravada.")) << falha;
    }
    if (c.pasta) {
      EXPECT_TRUE(fs::is_directory(recibo / "dentro"));
    } else {
      EXPECT_EQ(testsupport::readFile(recibo), "[Geral]\r\nanterior=1\r\n");
      struct stat st {};
      ASSERT_EQ(::stat(recibo.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0444u);
    }
    ::chmod(recibo.c_str(), 0644);
    fs::remove_all(recibo);
    for (const fs::path& e : Entregas()) fs::remove(e);
  }
}

TEST_F(Geracao, NoSpaceCancelAndBudgetStop) {
  Muitos(8);
  // Room for exactly 5 lines on the data folder's drive, once the driver
  // made its work folder there.
  auto& drives = platform::DriveTable::instance();
  const auto cincoLinhas = [&] {
    drives.setDrive('C', platform::Drive{programa(), platform::DriveType::Fixed, 1ull << 40});
    const std::uint64_t ocupado = (1ull << 40) - *drives.freeSpace('C');
    drives.setDrive('C', platform::Drive{programa(), platform::DriveType::Fixed, ocupado + 102400 + 5 * 730});
  };
  {
    TArquivoVesk driver;
    cincoLinhas();
    std::string resultado;
    EXPECT_EQ(Gera(driver, Parametros(5), resultado), 172);
    EXPECT_FALSE(fs::exists(Declar(driver)));
    EXPECT_TRUE(TArquivoIni::LeValor("Tempo", "GerarDeclaracao").empty());
  }
  {  // fewer expected than the lines there are: the budget stops the text
    TArquivoVesk driver;
    cincoLinhas();
    std::string resultado;
    EXPECT_EQ(Gera(driver, Parametros(4), resultado), 180);
    EXPECT_FALSE(fs::exists(Declar(driver)));
    EXPECT_TRUE(Entregas().empty());
  }
  drives.setDrive('C', platform::Drive{programa(), platform::DriveType::Fixed, 0});
  {  // cancelled while the lines are written
    TArquivoVesk driver;
    std::string resultado;
    Medidor linhas;
    linhas.aoAvancar = [&](std::int64_t v) {
      if (v == 3) cancelar = true;
    };
    EXPECT_EQ(Gera(driver, Parametros(8), resultado, &linhas), 178);
    EXPECT_FALSE(fs::exists(Declar(driver)));
    EXPECT_TRUE(Entregas().empty());
  }
}

TEST(ValorRecibo, MoneyInItsShortestFormNeverInExponentNotation) {
  const std::pair<std::int64_t, const char*> casos[] = {
      {0, "0"}, {12345000, "1234,5"}, {12340000, "1234"}, {12345600, "1234,56"}, {12345650, "1234,57"},
      {50, "0,01"}, {49, "0"}, {-12345000, "-1234,5"},
      {9000000000000000000LL, "900000000000000"},
  };
  for (const auto& [valor, texto] : casos) EXPECT_EQ(ValorRecibo(valor), texto) << valor;
}
