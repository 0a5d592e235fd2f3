// The import of a whole declaration text into a stored declaration, on the
// real engine: the writers' text comes in whole; the edge cases of the line
// loop and of the end of the file, each on a copy of that text; the refusals
// before reading; cancel; and a database failure part-way, which is
// reported and leaves the declaration not marked as read in.

#include "tests/vesk2010/layout/TextoCompletoTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/DecisaoItemImportado.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

namespace {

std::vector<std::string> LeLinhas(const fs::path& nome) {
  std::vector<std::string> v;
  ArquivoTexto a;
  if (!a.Abre(nome)) return v;
  std::string l;
  while (a.LeLinha(l)) v.push_back(l);
  return v;
}

void Grava(const fs::path& nome, const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\r\n";
  testsupport::writeFile(nome, s);
}

std::string Mensagem(int linha, std::uint16_t numero) {
  return "Linha: " + std::to_string(linha) + " - " + TErro::FormataMensagem(numero, {});
}

struct Resultado {
  std::uint16_t numero = 999;
  TContadoresImportacao contadores;
  std::string nomeErro;
  std::vector<std::string> mensagens;
  std::vector<std::string> linhas;
  std::vector<std::int64_t> posicoes;
  QStringList rotulos;
  std::string argumento;
};

// A program folder with the writers' text of DeclaracaoCompleta, and the
// target: the same declarant and year, catalogued without items when asked.
struct Cenario {
  Cenario() {
    platform::DriveTable::instance().set(
        {{'C', platform::Drive{bancos.Dados().parent_path(), platform::DriveType::Fixed, 0}}});
    EXPECT_TRUE(declaracao.Escreve(Texto()));
    original = LeLinhas(Texto());
    EXPECT_EQ(original.size(), 12u);
    alvo.DefineErros(&erros);
    alvo.ObtemContribuinte().AtribuiNi(kCnpj);
    alvo.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    alvo.AtribuiAnoCalendario("2009");
    alvo.CalculaRegras2007();
    alvo.DefineAnoLeiaute("2009");
    alvo.AtribuiNatureza(alvo.ObtemNaturezas().BuscaNatureza(3));
    alvo.AdministradorFundos = 1;
    alvo.DepositarioJudicial = 1;
  }
  ~Cenario() { platform::DriveTable::instance().reset(); }

  void Cataloga() {
    catalogo.IncluiDeclaracao(alvo);
    EXPECT_TRUE(catalogo.AbreDeclaracao(alvo));
    alvo.AdministradorFundos = 1;
    alvo.DepositarioJudicial = 1;
  }

  fs::path Texto() const { return bancos.Dados() / "Outro.txt"; }

  Resultado Importa(const fs::path& texto, bool entrega = false, std::function<void(int)> aCadaLinha = {}) {
    Resultado r;
    TArquivoVesk driver;
    TImportacaoArquivo importacao(driver);
    platform::CancelFlag cancelar;
    int linha = 0;
    TProgressoImportacao progresso;
    progresso.posicao = [&](std::int64_t p) { r.posicoes.push_back(p); };
    progresso.avanca = [&] {
      if (aCadaLinha) aCadaLinha(++linha);
      else ++linha;
      if (linha == cancelarNaLinha) cancelar.set();
    };
    progresso.rotulo = [&](const QString& t) { r.rotulos << t; };
    TParametrosImportacao p;
    p.entrega = entrega;
    p.anoAssistente = "2009";
    r.numero = importacao.ImportaArquivo(cancelar, catalogo, progresso, r.nomeErro, texto, alvo, r.contadores, p);
    r.argumento = importacao.ArgumentoFalha();
    r.mensagens = LeLinhas(TArquivosErro::Pasta() / (r.nomeErro + ".dsc"));
    r.linhas = LeLinhas(TArquivosErro::Pasta() / (r.nomeErro + ".txt"));
    return r;
  }

  std::string Status() {
    return testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoControle(), "SELECT IN_STATUS FROM VESKS")
        .at("IN_STATUS");
  }
  int Conta(const char* tabela) {
    const auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                          std::string("SELECT COUNT(*) AS N FROM ") + tabela);
    return std::stoi(l.at("N"));
  }

  testsupport::BancosVesk bancos;
  DeclaracaoCompleta declaracao;
  std::vector<std::string> original;
  TColecaoVesk catalogo;
  TErros erros;
  TVesk alvo;
  int cancelarNaLinha = 0;
};

} // namespace

TEST(ImportacaoArquivo, TheWritersTextComesInWholeAndTheDeclarationIsMarkedReadIn) {
  Cenario c;
  c.Cataloga();
  testsupport::writeFile(c.bancos.Dados() / "Declar.txt", "x");
  const Resultado r = c.Importa(c.Texto());
  std::string todas;
  for (const auto& m : r.mensagens) todas += m + "\n";
  ASSERT_EQ(r.numero, 0) << todas;
  EXPECT_TRUE(r.mensagens.empty()) << todas;
  TContadoresImportacao esperado;
  esperado.declaracoes = 1;
  esperado.beneficiariosIncluidos = 6;
  esperado.fontesIncluidas = 1;
  esperado.advogadosIncluidos = 1;
  EXPECT_EQ(r.contadores, esperado);
  EXPECT_EQ(c.Conta("VESK_ITENS"), 6);
  EXPECT_EQ(c.Conta("FONTES"), 3);
  EXPECT_EQ(c.Status(), "0");
  EXPECT_EQ(AnoRegistroTipo1(), "2009");
  EXPECT_FALSE(TArquivoIni::LeValor("Tempo", "Importar").empty());

  // The error files under the declarant's base; the work files gone; a
  // text in the data folder is no work file of the import's: it stays.
  EXPECT_EQ(r.nomeErro, std::string(kCnpj).substr(0, 8));
  EXPECT_TRUE(fs::exists(TArquivosErro::Pasta() / (r.nomeErro + ".dsc")));
  EXPECT_TRUE(fs::exists(TArquivosErro::Pasta() / (r.nomeErro + ".txt")));
  EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "Erros.txt"));
  EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "LinhaErro.txt"));
  EXPECT_EQ(testsupport::readFile(c.bancos.Dados() / "Declar.txt"), "x");

  // The gauge: one step a line up to 12 (the text's size / 728), then 0 to
  // 100 for the index statistics.
  ASSERT_FALSE(r.posicoes.empty());
  EXPECT_EQ(r.posicoes.front(), 12);
  EXPECT_EQ(r.posicoes.back(), 100);
  EXPECT_EQ(r.rotulos, QStringList{QString::fromUtf8("Atualizando índices ...")});
}

struct Caso {
  const char* nome;
  std::function<void(std::vector<std::string>&)> altera;
  bool entrega;
  // Message lines and the lines written with them.
  std::vector<std::string> mensagens;
  std::vector<int> linhas;  // indexes into the changed text
  int rejeitadas;
  int avisos;
};

TEST(ImportacaoArquivo, EdgeCasesOfTheLinesAndOfTheEndOfTheFile) {
  auto coluna36 = [](char valor) { return [valor](std::vector<std::string>& l) { l[0][35] = valor; }; };
  const std::string cabecalho = "VESK    20102009" + std::string(358, ' ');
  const std::string desconhecida = "00000004X" + std::string(721, ' ');
  const Caso casos[] = {
      {"first line of type 2: no declarant data, no 381/391",
       [](std::vector<std::string>& l) {
         l[0][35] = '1';
         l.erase(l.begin());
       },
       false, {}, {}, 0, 0},
      {"header record of a delivery file, unknown line ignored",
       [&](std::vector<std::string>& l) {
         l.insert(l.begin(), cabecalho);
         l.insert(l.begin() + 4, desconhecida);
       },
       true, {}, {}, 0, 0},
      {"unknown line of a plain text rejected with 28",
       [&](std::vector<std::string>& l) { l.insert(l.begin() + 3, desconhecida); },
       false, {Mensagem(4, 28)}, {3}, 1, 0},
      {"a second type-1 line rejected with 392",
       [](std::vector<std::string>& l) { l.insert(l.begin() + 3, l[0]); },
       false, {Mensagem(4, 392)}, {3}, 1, 0},
      {"blank line neither read nor rejected",
       [](std::vector<std::string>& l) { l.insert(l.begin() + 3, std::string(730, ' ')); },
       false, {}, {}, 0, 0},
      {"suspended values declared but none read: 381 on line 1", coluna36('1'), false, {Mensagem(1, 381)}, {0}, 0,
       1},
      {"nature of the declarant other than the one chosen: a warning, the line imported",
       [](std::vector<std::string>& l) { l[0][34] = '0'; },
       false, {"Linha: 1 -  AVISO: " + TErro::ObtemMensagem(12) + "."}, {0}, 0, 1},
      {"what was found on the declarant line and about it at the end: one entry with the line",
       [](std::vector<std::string>& l) {
         l[0][34] = '0';
         l[0][35] = '1';
       },
       false, {"Linha: 1 -  AVISO: " + TErro::ObtemMensagem(12) + "; " + TErro::ObtemMensagem(381)}, {0}, 0, 1},
      {"fund administrator without a fund: 67 as a warning",
       [](std::vector<std::string>& l) { l.erase(l.begin() + 4, l.begin() + 8); },
       false, {"AVISO: " + TErro::ObtemMensagem(67) + "."}, {0}, 0, 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Cenario c;
    c.Cataloga();
    std::vector<std::string> linhas = c.original;
    caso.altera(linhas);
    Grava(c.Texto(), linhas);
    const Resultado r = c.Importa(c.Texto(), caso.entrega);
    ASSERT_EQ(r.numero, 0);
    EXPECT_EQ(r.mensagens, caso.mensagens);
    std::vector<std::string> esperadas;
    for (int i : caso.linhas) esperadas.push_back(linhas[static_cast<std::size_t>(i)]);
    EXPECT_EQ(r.linhas, esperadas);
    EXPECT_EQ(r.contadores.linhasRejeitadas, caso.rejeitadas);
    EXPECT_EQ(r.contadores.avisos, caso.avisos);
    // Every beneficiary came in wherever its source did.
    EXPECT_EQ(r.contadores.beneficiariosIncluidos, std::string(caso.nome).starts_with("fund administrator") ? 4 : 6);
  }
}

TEST(ImportacaoArquivo, CourtLinesOfTheOtherLayoutAreRejectedUnread) {
  Cenario c;
  c.Cataloga();
  c.alvo.DefineAnoOrigem("2005");
  c.alvo.DefineAnoLeiaute("2005");
  const Resultado r = c.Importa(c.Texto());
  ASSERT_EQ(r.numero, 0);
  const std::string texto = cp(" - Ficha: Justiça Federal/Trabalho: leiaute ano-calendário 2005 "
                               "incompatível com o leiaute ano-calendário 2009.");
  EXPECT_EQ(r.mensagens, (std::vector<std::string>{"Linha: 9" + texto, "Linha: 10" + texto, "Linha: 11" + texto}));
  EXPECT_EQ(r.linhas, (std::vector<std::string>{c.original[8], c.original[9], c.original[10]}));
  EXPECT_EQ(r.contadores.linhasRejeitadas, 3);
  EXPECT_EQ(r.contadores.advogadosIncluidos, 0);
  EXPECT_EQ(r.contadores.beneficiariosIncluidos, 4);
}

TEST(ImportacaoArquivo, SuspendedValuesReadButNotDeclaredGive391) {
  Cenario c;
  c.Cataloga();
  // The writer marks the judicial indicator from the declaration's totals,
  // which know nothing of this item's suspended income.
  c.declaracao.proprios[0]->SubJudice().Rendimento(12).AtribuiValor(5 * R);
  ASSERT_TRUE(c.declaracao.Escreve(c.Texto()));
  std::vector<std::string> linhas = LeLinhas(c.Texto());
  linhas[0][35] = '0';
  Grava(c.Texto(), linhas);
  const Resultado r = c.Importa(c.Texto());
  ASSERT_EQ(r.numero, 0);
  EXPECT_EQ(r.mensagens, std::vector<std::string>{Mensagem(1, 391)});
  EXPECT_EQ(r.linhas, std::vector<std::string>{linhas[0]});
  EXPECT_EQ(r.contadores.avisos, 1);
}

TEST(ImportacaoArquivo, RefusalsBeforeReadingLeaveNoTrace) {
  Cenario c;
  c.Cataloga();
  {  // a text that cannot be opened: reported, nothing imported, not marked as read in
    const std::string antes = c.Status();
    const fs::path ausente = c.bancos.Dados() / "NaoExiste.txt";
    const Resultado r = c.Importa(ausente);
    EXPECT_EQ(r.numero, TImportacaoArquivo::FalhaLeitura);
    // Named in the drive form of the clerk's boxes (C: is the program folder).
    EXPECT_EQ(TErro::FormataMensagem(r.numero, r.argumento),
              cp("Não foi possivel abrir arquivo ") + "C:\\" + ausente.parent_path().filename().string() +
                  "\\NaoExiste.txt.");
    EXPECT_FALSE(fs::exists(TArquivosErro::Pasta()));
    EXPECT_EQ(c.Status(), antes);
  }
  {  // room for 11 of the 12 lines' 340 bytes
    auto& drives = platform::DriveTable::instance();
    const fs::path programa = c.bancos.Dados().parent_path();
    drives.setDrive('C', platform::Drive{programa, platform::DriveType::Fixed, 1ull << 40});
    const std::uint64_t ocupado = (1ull << 40) - *drives.freeSpace('C');
    drives.setDrive('C', platform::Drive{programa, platform::DriveType::Fixed, ocupado + 11 * 340});
    const Resultado r = c.Importa(c.Texto());
    EXPECT_EQ(r.numero, 172);
    EXPECT_FALSE(fs::exists(TArquivosErro::Pasta()));
    EXPECT_EQ(c.Conta("VESK_ITENS"), 0);
    drives.setDrive('C', platform::Drive{programa, platform::DriveType::Fixed, ocupado + 12 * 340 + 4096});
    EXPECT_EQ(c.Importa(c.Texto()).numero, 0);
  }
}

TEST(ImportacaoArquivo, AfterCancelTheErrorFilesAreRenamedButNoStatisticsRefreshed) {
  Cenario c;
  c.Cataloga();
  c.cancelarNaLinha = 3;
  const Resultado r = c.Importa(c.Texto());
  EXPECT_EQ(r.numero, 0);
  EXPECT_TRUE(fs::exists(TArquivosErro::Pasta() / (r.nomeErro + ".dsc")));
  EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "Erros.txt"));
  EXPECT_TRUE(r.rotulos.isEmpty());
  EXPECT_EQ(r.posicoes, std::vector<std::int64_t>{0});
  // What was read before the cancel is stored.
  EXPECT_EQ(r.contadores.beneficiariosIncluidos, 2);
  EXPECT_EQ(c.Conta("VESK_ITENS"), 2);
}

// A database failure part-way is reported, and the declaration is not
// marked as read in.
TEST(ImportacaoArquivo, DatabaseFailurePartWayIsReportedNotPresentedAsRead) {
  Cenario c;
  c.Cataloga();
  const std::string antes = c.Status();
  const Resultado r = c.Importa(c.Texto(), false, [](int linha) {
    if (linha == 5) TColecao::DefineBancoDeclaracaoInutilizavel(true);
  });
  EXPECT_EQ(r.numero, TImportacaoArquivo::FalhaBanco);
  EXPECT_EQ(r.argumento, "VESK_ITENS");
  EXPECT_EQ(TErro::FormataMensagem(r.numero, r.argumento), cp("Não foi possivel atualizar a tabela VESK_ITENS."));
  EXPECT_TRUE(r.rotulos.isEmpty());
  TColecao::DefineBancoDeclaracaoInutilizavel(false);
  EXPECT_EQ(c.Status(), antes);
  EXPECT_NE(c.Status(), "0");
}

TEST(ImportacaoArquivo, FailedMoveOfTheStagedItemsIsReportedNotPresentedAsRead) {
  Cenario c;
  // The target is not catalogued: the import creates it, staging its items,
  // from a template whose move fails.
  {
    platform::fb::Database modelo;
    modelo.setFileName((c.bancos.Dados() / "VESK2010PD.FDB").string());
    modelo.addParam(std::string("user_name=") + TColecao::UsuarioBanco);
    modelo.addParam(std::string("password=") + TColecao::SenhaBanco);
    modelo.connect();
    platform::fb::Transaction t(&modelo);
    for (const char* comando : {"CREATE EXCEPTION FALHA_TESTE 'falha'",
                                "ALTER PROCEDURE INSERE_IMPITENS AS BEGIN EXCEPTION FALHA_TESTE; END"}) {
      platform::fb::Query q(&t);
      q.setSql(comando);
      q.execute();
      t.commitRetaining();
    }
    t.commit();
    modelo.disconnect(platform::fb::Database::EndAction::Commit);
  }
  const Resultado r = c.Importa(c.Texto());
  EXPECT_EQ(r.numero, TImportacaoArquivo::FalhaBanco);
  EXPECT_FALSE(c.bancos.dialogos.texts().isEmpty());
  TColecao::DefineBancoDeclaracaoInutilizavel(false);
  EXPECT_EQ(c.Status(), "<null>");
}

namespace {

// The import wizard's answer to an item that already exists: replace it,
// for every record that follows.
class SubstituiTodos : public IDecisaoItemImportado {
public:
  void DecideAcaoVeskItem(TVeskItem&, TVeskItem& lido, std::uint8_t& lembrada, TVeskItem&) override {
    ++perguntas;
    lido.DefineAcao(2);
    lembrada = 2;
  }
  int perguntas = 0;
};

} // namespace

TEST(ImportacaoArquivo, TheSameTextAgainAsksTheWizardOnceAndReplacesEveryItem) {
  Cenario c;
  c.Cataloga();
  ASSERT_EQ(c.Importa(c.Texto()).contadores.beneficiariosIncluidos, 6);
  SubstituiTodos decisao;
  TArquivoVesk driver;
  TImportacaoArquivo importacao(driver);
  platform::CancelFlag cancelar;
  TParametrosImportacao p;
  p.decisao = &decisao;
  TContadoresImportacao contadores;
  std::string nome;
  ASSERT_EQ(importacao.ImportaArquivo(cancelar, c.catalogo, {}, nome, c.Texto(), c.alvo, contadores, p), 0);
  EXPECT_EQ(decisao.perguntas, 1);
  TContadoresImportacao esperado;
  esperado.declaracoes = 1;
  esperado.beneficiariosSubstituidos = 6;
  esperado.fontesIncluidas = 1;
  esperado.advogadosIncluidos = 1;
  EXPECT_EQ(contadores, esperado);
  EXPECT_EQ(c.Conta("VESK_ITENS"), 6);
}

// A text that names no declarant leaves its findings under "ErroNoNi",
// replacing the files of an earlier import of that name.
TEST(ImportacaoArquivo, WithoutADeclarantTheErrorFilesAreErroNoNiAndReplaceTheOldOnes) {
  Cenario c;
  c.Cataloga();
  fs::create_directories(TArquivosErro::Pasta());
  testsupport::writeFile(TArquivosErro::Pasta() / "ErroNoNi.dsc", "antigo\r\n");
  testsupport::writeFile(TArquivosErro::Pasta() / "ErroNoNi.txt", "antigo\r\n");
  const std::string desconhecida = "00000001X" + std::string(721, ' ');
  Grava(c.Texto(), {desconhecida});
  const Resultado r = c.Importa(c.Texto());
  EXPECT_EQ(r.numero, 0);
  EXPECT_EQ(r.nomeErro, "ErroNoNi");
  // The target administers funds and the text has none: warning 67, with
  // the declarant line the text did not have.
  EXPECT_EQ(r.mensagens,
            (std::vector<std::string>{Mensagem(1, 28), "AVISO: " + TErro::ObtemMensagem(67) + "."}));
  EXPECT_EQ(r.linhas, (std::vector<std::string>{desconhecida, ""}));
}
