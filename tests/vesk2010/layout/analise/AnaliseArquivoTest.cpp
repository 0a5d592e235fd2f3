// The analysis of a whole declaration text: a text the writers made passes
// clean; the frame faults, the order of the records, the 10,000 limit and
// the error files' names and places, each on a copy of that text.

#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/layout/TextoCompletoTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/model/declaracao/Responsavel.h"
#include "vesk2010/model/comum/Erro.h"

#include "platform/windows/Dialogs.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

namespace {

// A file that cannot be opened gives the same empty list as an empty file, so a test that cares
// about the difference has to check that the file exists.
std::vector<std::string> LeLinhas(const fs::path& nome) {
  std::vector<std::string> v;
  ArquivoTexto a;
  if (!a.Abre(nome)) return v;
  std::string l;
  while (a.LeLinha(l)) v.push_back(l);
  return v;
}

// With crlfNoFim false the last line loses its CR LF while the others keep theirs, which is how
// the case of an unfinished last line is made.
void Grava(const fs::path& nome, const std::vector<std::string>& linhas, bool crlfNoFim = true) {
  std::string s;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    s += linhas[i];
    if (i + 1 < linhas.size() || crlfNoFim) s += "\r\n";
  }
  testsupport::writeFile(nome, s);
}

// Columns 1-8 numbered again from 1.
void Renumera(std::vector<std::string>& linhas) {
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    // Padded to eight digits: index 10 gives "11" and then "00000011".
    std::string n = std::to_string(i + 1);
    linhas[i].replace(0, 8, std::string(8 - n.size(), '0') + n);
  }
}

// What one analysis left behind, copied out of the error files and the dialogs so that the tests
// can check it after the driver is gone.
struct Resultado {
  bool valido = false;
  TContadoresAnalise contadores;
  std::string nomeErro;
  std::vector<std::string> mensagens;
  std::vector<std::string> linhas;
  QStringList caixas;
};

// Runs the analysis with a fresh driver and a declaration of its own for kCnpj, whoever the
// declarant in the text is. The scripted dialogs exist before the analysis starts, so its message
// boxes end up in caixas.
Resultado Analisa(const fs::path& texto, const char* ano = "2009", bool limitar = true) {
  Resultado r;
  platform::ScriptedDialogs dialogos;
  Declaracao assistente(kCnpj, ano);
  assistente.vesk.DefineAdministradorFundos(1);
  TArquivoVesk driver;
  TAnaliseArquivo analise(driver);
  platform::CancelFlag cancelar;
  r.valido = analise.AnalisaArquivo(cancelar, {}, r.nomeErro, texto, assistente.vesk, r.contadores, limitar);
  // The analysis chooses the base name of the error files and returns it in nomeErro, so they can
  // be read only after the call.
  r.mensagens = LeLinhas(TArquivosErro::Pasta() / (r.nomeErro + ".dsc"));
  r.linhas = LeLinhas(TArquivosErro::Pasta() / (r.nomeErro + ".txt"));
  r.caixas = dialogos.texts();
  return r;
}

// The start of a message tied to a line, such as "Linha: 4 - " and the text of that message
// number. Lines count from 1, so it is one more than the index in the vector.
std::string Prefixo(int linha, std::uint16_t numero) {
  return "Linha: " + std::to_string(linha) + " - " + TErro::ObtemMensagem(numero);
}

class AnaliseArquivo : public testing::Test {
protected:
  // The twelve lines are: 1 declarant; 2-3 own beneficiaries, 4 their total; 5 fund, 6-7 its
  // beneficiaries, 8 its total; 9 court source, 10-11 its beneficiaries, 12 its total. The cases
  // below change lines by index and rely on this layout, so a different count stops the test
  // before its body runs.
  void SetUp() override {
    ASSERT_TRUE(declaracao.Escreve(Texto()));
    original = LeLinhas(Texto());
    ASSERT_EQ(original.size(), 12u);
  }
  // The altered copies are written over this same path, so a test has to start from original and
  // not from the file.
  fs::path Texto() const { return bancos.Dados() / "Outro.txt"; }

  testsupport::BancosVesk bancos;
  DeclaracaoCompleta declaracao;
  std::vector<std::string> original;
};

} // namespace

TEST_F(AnaliseArquivo, TheWritersTextPassesCleanAndTheErrorFilesTakeTheDeclarantsName) {
  testsupport::writeFile(bancos.Dados() / "Declar.txt", "x");
  const Resultado r = Analisa(Texto());
  std::string todas;
  for (const auto& m : r.mensagens) todas += m + "\n";
  EXPECT_TRUE(r.valido) << todas;
  EXPECT_EQ(r.contadores.erros, 0);
  EXPECT_EQ(r.contadores.avisos, 0);
  EXPECT_EQ(r.contadores.declaracoes, 1);
  // Two beneficiaries in each of the three sources.
  EXPECT_EQ(r.contadores.beneficiariosAceitos, 6);
  EXPECT_EQ(r.contadores.beneficiariosRejeitados, 0);
  EXPECT_TRUE(r.mensagens.empty());
  // The first eight digits of the declarant's CNPJ, here 11222333. The work names Erros.txt and
  // LinhaErro.txt must be gone afterwards.
  EXPECT_EQ(r.nomeErro, std::string(kCnpj).substr(0, 8));
  EXPECT_TRUE(fs::exists(TArquivosErro::Pasta() / (r.nomeErro + ".dsc")));
  EXPECT_TRUE(fs::exists(TArquivosErro::Pasta() / (r.nomeErro + ".txt")));
  EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "Erros.txt"));
  EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "LinhaErro.txt"));
  // A text in the data folder is no work file of the analysis: it stays.
  EXPECT_EQ(testsupport::readFile(bancos.Dados() / "Declar.txt"), "x");
  EXPECT_EQ(AnoRegistroTipo1(), "2009");
  EXPECT_TRUE(r.caixas.isEmpty());
}

// A text of the declarant's own source only: the declarant line and one
// group of type-2 lines closed by its type-3 line per withholding code.
struct Beneficiario {
  const char* codigo;
  const char* ni;
};

// Beneficiaries of the same code have to stand next to each other, because a group is closed as
// soon as the code changes. The closing line is given a count of 1, so the lists used here have
// one beneficiary per code.
bool EscreveProprios(const fs::path& nome, TVesk& vesk, const std::vector<Beneficiario>& beneficiarios) {
  TArquivoVesk driver;
  TEstadoGeracao& estado = driver.Estado();
  estado.Inicia();
  std::uint32_t& crc = driver.CRCDeclaracao();
  ArquivoTexto texto;
  if (!texto.Cria(nome)) return false;
  TRegistroTipo1 tipo1;
  bool ok = tipo1.GravaLinha(vesk, texto, "", 0, driver.Recibo(), crc, estado.ContadorLinhas) == 0;
  TRegistroTipo2 tipo2;
  TRegistroTipo3 tipo3;
  std::string anterior(34, '0'), atual;
  for (std::size_t i = 0; i < beneficiarios.size(); ++i) {
    auto item = Item(vesk, vesk, beneficiarios[i].codigo, beneficiarios[i].ni, "BENEFICIARIO");
    item->Rendimentos().Rendimento(3).AtribuiValor(10 * R);
    item->Rendimentos().ImpostoRetido(3).AtribuiValor(1 * R);
    ok = ok && tipo2.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores,
                                estado.ContadorLinhas, texto) == 0;
    // The first test also keeps beneficiaries[i + 1] inside the list. The codes are compared as
    // std::string because == on two const char* would compare addresses. With the codes 0561 and
    // 1708 both passes close a group, and the text has five lines: 1, 2, 3, 2, 3.
    if (i + 1 == beneficiarios.size() || std::string(beneficiarios[i + 1].codigo) != beneficiarios[i].codigo) {
      ok = ok && tipo3.GravaLinha(vesk, crc, 1, estado.Acumuladores, estado.ContadorLinhas, texto,
                                  beneficiarios[i].codigo) == 0;
      // Otherwise the next code's total would include the amounts of this one.
      estado.Acumuladores.Zera();
      anterior.assign(34, '0');
    }
  }
  texto.Fecha();
  return ok;
}

// The responsible person's data that two tests below share. The CPF in the declarant's CNPJ data
// is separate, and the callers load it themselves where it is needed.
void Responsavel(TVesk& vesk) {
  TResponsavel& r = vesk.ObtemResponsavel();
  r.CarregaNi(kCpfBeneficiario);
  r.Nome.CarregaNome("FULANO DE TAL");
  r.Fone.DDD.CarregaDDD("0061");
  r.Fone.Numero.CarregaNumero("32345678");
}

// One way to break the text: altera changes a copy of the lines, and mensagem and linha are the
// number and the 1-based line of the first finding expected. nome becomes part of the test's name,
// so it may hold only letters and digits.
struct CasoQuadro {
  const char* nome;
  std::function<void(std::vector<std::string>&)> altera;
  bool crlfNoFim;
  std::uint16_t mensagem;
  int linha;
};

class QuadroAnalise : public AnaliseArquivo, public testing::WithParamInterface<CasoQuadro> {};

TEST_P(QuadroAnalise, TheFaultIsReportedAtItsLineAndTheTextIsRefused) {
  const CasoQuadro& caso = GetParam();
  std::vector<std::string> linhas = original;
  caso.altera(linhas);
  Grava(Texto(), linhas, caso.crlfNoFim);
  const Resultado r = Analisa(Texto());
  EXPECT_FALSE(r.valido);
  ASSERT_FALSE(r.mensagens.empty());
  // rfind with position 0 asks whether the message starts with the prefix; whatever follows it is
  // not compared. Only the first finding is pinned down, as one fault may bring others after it.
  EXPECT_EQ(r.mensagens.front().rfind(Prefixo(caso.linha, caso.mensagem), 0), 0u) << r.mensagens.front();
  // Each message has its rejected line in the other file.
  EXPECT_EQ(r.mensagens.size(), r.linhas.size());
  EXPECT_GE(r.contadores.erros, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QuadroAnalise,
    testing::Values(
        CasoQuadro{"SemTipo1", [](auto& l) { l.erase(l.begin()); Renumera(l); }, true, 202, 1},
        CasoQuadro{"Ano2003", [](auto& l) { l[0].replace(27, 4, "2003"); }, true, 89, 1},
        CasoQuadro{"Ano2011", [](auto& l) { l[0].replace(27, 4, "2011"); }, true, 89, 1},
        CasoQuadro{"SemCrLfNoFim", [](auto&) {}, false, 229, 12},
        CasoQuadro{"Tipo5AposTipo3", [](auto& l) { l.erase(l.begin() + 4); Renumera(l); }, true, 211, 5},
        CasoQuadro{"LinhaCurta", [](auto& l) { l[3].pop_back(); }, true, 228, 4},
        CasoQuadro{"SequenciaFora", [](auto& l) { l[5].replace(0, 8, "00000009"); }, true, 214, 6},
        CasoQuadro{"SequenciaNaoNumerica", [](auto& l) { l[5].replace(0, 8, "0000000X"); }, true, 213, 6},
        CasoQuadro{"TipoInvalido", [](auto& l) { l[5][8] = 'X'; }, true, 28, 6},
        // A line its record's checks refuse makes the text invalid.
        CasoQuadro{"TotalizadorComContagemErrada", [](auto& l) { l[3].replace(27, 8, "00000009"); }, true, 220, 4},
        CasoQuadro{"FundoSemNome", [](auto& l) { l[4].replace(42, 60, std::string(60, ' ')); }, true, 397, 5}),
    [](const testing::TestParamInfo<CasoQuadro>& i) { return std::string(i.param.nome); });

TEST_F(AnaliseArquivo, APackedDeliveryFileIsRefusedAtItsSecondLine) {
  Grava(Texto(), {"VESK2009" + std::string(20, ' '), "xWQHCMPabc"});
  const Resultado r = Analisa(Texto());
  EXPECT_FALSE(r.valido);
  ASSERT_EQ(r.mensagens.size(), 1u);
  EXPECT_EQ(r.mensagens[0].rfind(Prefixo(2, 203), 0), 0u) << r.mensagens[0];
  EXPECT_EQ(r.linhas, std::vector<std::string>{"xWQHCMPabc"});
}

TEST_F(AnaliseArquivo, TheLimitStopsAtTenThousandFindingsWithOneBoxAndWithoutItTheTextIsReadToTheEnd) {
  // The genuine declarant line comes first, followed by 10,050 lines whose record type in column 9
  // is invalid. That is 50 more than the limit, and the renumbering keeps the sequence from being
  // a second fault.
  std::vector<std::string> linhas{original[0]};
  std::string invalida = original[1];
  invalida[8] = 'X';
  for (int i = 0; i < 10050; ++i) linhas.push_back(invalida);
  Renumera(linhas);
  Grava(Texto(), linhas);

  const Resultado limitado = Analisa(Texto(), "2009", true);
  // Errors and warnings count together towards the limit, and the analysis stops exactly on it.
  EXPECT_EQ(limitado.contadores.erros + limitado.contadores.avisos, TAnaliseArquivo::LimiteOcorrencias);
  EXPECT_EQ(limitado.caixas,
            QStringList{QString::fromUtf8("Análise interrompida pois foi atingido o limite de 10.000 erros ou avisos.")});

  const Resultado inteiro = Analisa(Texto(), "2009", false);
  // At least one error per invalid line; the checks after the last line may add more.
  EXPECT_GE(inteiro.contadores.erros, 10050);
  EXPECT_TRUE(inteiro.caixas.isEmpty());
}

// The partner of a silent partnership (SCP) must be among its own
// beneficiaries; an individual may not be one at all. Both are warnings.
TEST_F(AnaliseArquivo, SilentPartnerWithoutOwnIncomeIsWarned) {
  struct Caso {
    const char* nome;
    const char* declarante;
    std::vector<Beneficiario> beneficiarios;
    std::uint16_t aviso;  // 0: none
  };
  // A branch of the declarant: the same first eight digits, the branch number 0002 and check
  // digits calculated for them. It differs from kCnpj, so the case without a warning shows that
  // the basic number is what counts as the declarant's own.
  const std::string cnpjProprio = std::string(kCnpj).substr(0, 8) + "0002";
  const std::string cnpjFilial = cnpjProprio + TNi::CalculaDVPorTamanho(cnpjProprio);
  // The cases keep only the pointer from cnpjFilial.c_str(), so that string has to outlive them.
  const std::vector<Caso> casos = {
      {"EmpresaSemRendimentoProprio", kCnpj, {{"0561", kCpf}}, 377},
      {"EmpresaComRendimentoProprio", kCnpj, {{"0561", kCpf}, {"1708", cnpjFilial.c_str()}}, 0},
      {"PessoaFisica", kCpf, {{"0561", kCpfBeneficiario}}, 378},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Declaracao d(caso.declarante, "2009");
    d.vesk.CalculaVersaoLeiaute();
    d.vesk.ObtemContribuinte().Nome.CarregaNome(caso.declarante == std::string(kCnpj) ? "EMPRESA TESTE"
                                                                                      : "PESSOA TESTE");
    // Only the company gets a nature and a CPF in its CNPJ data; the individual is written without
    // them.
    if (caso.declarante == std::string(kCnpj)) {
      d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(0));
      d.vesk.ObtemResponsavelCnpj().CarregaNi(kCpfBeneficiario);
    }
    Responsavel(d.vesk);
    d.vesk.DefineScp(true);
    ASSERT_TRUE(EscreveProprios(Texto(), d.vesk, caso.beneficiarios));
    const std::string declarante = LeLinhas(Texto()).at(0);
    ASSERT_EQ(declarante[41], '1');
    // The mark is already in column 42 of the written line. Switching it off here means the
    // warning has to come from the text and not from d.
    d.vesk.DefineScp(false);

    const Resultado r = Analisa(Texto());
    std::string todas;
    for (const auto& m : r.mensagens) todas += m + "\n";
    EXPECT_TRUE(r.valido) << todas;
    EXPECT_EQ(r.contadores.erros, 0) << todas;
    if (caso.aviso == 0) {
      EXPECT_EQ(r.contadores.avisos, 0) << todas;
      EXPECT_TRUE(r.mensagens.empty()) << todas;
    } else {
      EXPECT_EQ(r.contadores.avisos, 1);
      // This warning carries no line number, yet the declarant line is the one put among the
      // rejected lines. The text stays valid.
      EXPECT_EQ(r.mensagens, std::vector<std::string>{"AVISO: " + TErro::ObtemMensagem(caso.aviso) + "."});
      EXPECT_EQ(r.linhas, std::vector<std::string>{declarante});
    }
  }
}

// The checks at the end of the file, each on a copy of the writers' text.
struct CasoFim {
  // The message is kept as text and not as a number because some findings start with "Linha:" and
  // others with "ERRO:". valido is given separately, since an error does not always refuse the
  // text.
  const char* nome;
  std::function<void(std::vector<std::string>&)> altera;
  std::string mensagem;  // the first finding; empty: none
  bool valido;
};

class FimAnalise : public AnaliseArquivo, public testing::WithParamInterface<CasoFim> {};

TEST_P(FimAnalise, TheEndOfTheFileIsChecked) {
  const CasoFim& caso = GetParam();
  std::vector<std::string> linhas = original;
  caso.altera(linhas);
  Grava(Texto(), linhas);
  const Resultado r = Analisa(Texto());
  EXPECT_EQ(r.valido, caso.valido);
  if (caso.mensagem.empty()) {
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(r.mensagens.empty()) << r.mensagens.front();
  } else {
    ASSERT_FALSE(r.mensagens.empty());
    EXPECT_EQ(r.mensagens.front().rfind(caso.mensagem, 0), 0u) << r.mensagens.front();
    // Exactly one error, so an altered text must not break a second rule.
    EXPECT_EQ(r.contadores.erros, 1);
  }
}

// Column 35 "0": a company that administers no fund; column 41 "0": no
// judicial deposits.
void SoDeclarante(std::vector<std::string>& l, char tipo) {
  // Only the declarant line is left, and its number is already 1.
  l.resize(1);
  l[0][31] = tipo;
  l[0][34] = '0';
  // Left at "1", the missing judicial group would be a finding of its own, as in
  // DepositarioSemGrupoJudicial.
  l[0][40] = '0';
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FimAnalise,
    testing::Values(
        CasoFim{"UltimoNaoTotalizador", [](auto& l) { l.pop_back(); }, Prefixo(11, 342), false},
        CasoFim{"DepositarioSemGrupoJudicial", [](auto& l) { l.resize(8); },
                "ERRO: " + TErro::ObtemMensagem(373) + ".", false},
        CasoFim{"OriginalSemBeneficiario", [](auto& l) { SoDeclarante(l, 'O'); }, Prefixo(1, 152), false},
        CasoFim{"RetificadoraSemBeneficiario", [](auto& l) { SoDeclarante(l, 'R'); }, "", true},
        // Suspended values announced but none found: an error that leaves
        // the text valid.
        CasoFim{"IndicadorSemValoresSuspensos", [](auto& l) { l[0][35] = '1'; }, Prefixo(1, 381), true}),
    [](const testing::TestParamInfo<CasoFim>& i) { return std::string(i.param.nome); });

// Before 2006 a court source is a lawyer: one with the CNPJ of a fund of the
// same text is refused with the fund's basic number.
TEST_F(AnaliseArquivo, ALawyerWithTheCnpjOfAFundIsRefused) {
  // The year is the point of the test: 2005 is used both for writing the text and for the analysis
  // below.
  Declaracao d(kCnpj, "2005");
  d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(3));
  d.vesk.DefineAdministradorFundos(1);
  d.vesk.DefineDepositarioJudicial(1);
  d.vesk.CalculaVersaoLeiaute();
  d.vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
  d.vesk.ObtemResponsavelCnpj().CarregaNi(kCpfBeneficiario);
  Responsavel(d.vesk);
  FonteAnexo fundo(d.erros, kCnpjBeneficiario);
  fundo.ObtemContribuinte().Nome.CarregaNome("FUNDO TESTE");
  TAnexoFC advogado(d.vesk, 1);
  advogado.ObtemContribuinte().DefineTipoFonte(1);
  // The same CNPJ as the fund above, which is the conflict the analysis has to find.
  advogado.ObtemContribuinte().CarregaNi(kCnpjBeneficiario);
  advogado.ObtemContribuinte().Nome.CarregaNome("ESCRITORIO TESTE");
  auto item = Item(d.vesk, fundo, "6800", kCpf, "BENEFICIARIO");
  item->Rendimentos().Rendimento(1).AtribuiValor(20 * R);
  item->Rendimentos().ImpostoRetido(1).AtribuiValor(3 * R);

  {
    TArquivoVesk driver;
    TEstadoGeracao& estado = driver.Estado();
    estado.Inicia();
    std::uint32_t& crc = driver.CRCDeclaracao();
    ArquivoTexto texto;
    ASSERT_TRUE(texto.Cria(Texto()));
    std::string anterior(34, '0'), atual;
    TRegistroTipo1 tipo1;
    ASSERT_EQ(tipo1.GravaLinha(d.vesk, texto, "", 0, driver.Recibo(), crc, estado.ContadorLinhas), 0);
    TRegistroTipo4 tipo4;
    ASSERT_EQ(tipo4.GravaLinha(fundo, crc, driver.Recibo(), estado, texto), 0);
    TRegistroTipo5 tipo5;
    ASSERT_EQ(tipo5.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores, estado.ContadorLinhas,
                               texto),
              0);
    TRegistroTipo6 tipo6;
    ASSERT_EQ(tipo6.GravaLinha(*item, crc, 1, estado.Acumuladores, estado.ContadorLinhas, texto, "6800"), 0);
    TRegistroTipo7 tipo7;
    ASSERT_EQ(tipo7.GravaLinha(advogado, crc, texto, estado.ContadorLinhas), 0);
    texto.Fecha();
  }
  const std::vector<std::string> linhas = LeLinhas(Texto());
  ASSERT_EQ(linhas.size(), 5u);

  const Resultado r = Analisa(Texto(), "2005");
  EXPECT_FALSE(r.valido);
  ASSERT_FALSE(r.mensagens.empty());
  // 11.444.777 is the first eight digits of the fund's CNPJ, 11.444.777/0001-61. Only the first
  // finding is compared, so others may follow it.
  EXPECT_EQ(r.mensagens.front(), "Linha: 5 - " + TErro::FormataMensagem(332, "11.444.777"));
  EXPECT_EQ(r.linhas.front(), linhas[4]);
}
