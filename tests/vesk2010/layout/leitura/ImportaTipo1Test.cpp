// The declarant line imported into the catalogue, on the real engine.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// Declarant lines are built column by column, imported into a declaration that has a name and year
// but no number, and checked through the findings they give. Importacao keeps the declaration, the
// catalogue, the findings and the base number between calls, so a second line is judged against
// the first one accepted. A line is either refused, leaving the accepted count alone, or imported,
// possibly with findings that do not stop it. The expected texts go through cp() before they are
// compared with the findings.
std::string Tipo1(std::string_view cnpj = "11222333000181") {
  std::string l = Branca();
  Poe(l, 1, "00000001" "1");
  Poe(l, 10, cnpj);
  Poe(l, 24, "VESK" "2009" "O12202010" "00" "EMPRESA TESTE");
  Poe(l, 103, "11144477735");
  Poe(l, 406, "11144477735FULANO DE TAL");
  Poe(l, 477, "00613234567800000000000000A@B.COM");
  return l;
}

// Turns the company line into an individual's: three zeros and the 11-digit CPF fill the 14
// columns of the CNPJ, column 34 changes from 2 to 1, and the CPF in columns 103-113 is blanked.
std::string Tipo1Pf(std::string_view cpf = "11144477735") {
  std::string l = Tipo1();
  Poe(l, 10, "000");
  Poe(l, 13, cpf);
  Poe(l, 34, "19");
  Poe(l, 103, "           ");
  return Poe(l, 43, "FULANO DE TAL                ");
}

// Completes 12 digits with their two check digits, so a test can name another establishment of a
// company and still have a valid number.
std::string Cnpj(const std::string& base12) { return base12 + TNi::CalculaDVCnpj(base12); }

// The import wizard's declaration: name and year chosen, no declarant yet.
struct Importacao {
  // The name matters: it is compared with the one in the line, and a different one adds a finding.
  // Tests about other rules pass the name that their line carries.
  explicit Importacao(const char* nome = "EMPRESA TESTE") {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().Nome.CarregaNome(nome);
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute("2009");
  }

  // The argument object is new on each call but refers to the fixture's counters, findings and
  // base, which is how one call affects the next. Nature 2 suits the company line; the
  // individual's line is imported with 5.
  bool Importa(const std::string& linha, std::uint8_t codigoNatureza = 2) {
    TImportacaoTipo1 a{vesk.EntradaNatureza(codigoNatureza), 0, 0, "2009", numeroLinha, aceitas, achados,
                       catalogo, vesk, jaExistia, base};
    return ImportaLinhaTipo1(registro, a, linha);
  }

  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros;
  TVesk vesk;
  TRegistroTipo1 registro;
  std::vector<std::string> achados;  // of every line imported
  int numeroLinha = 1, aceitas = 0;
  bool jaExistia = false;
  // Empty until a line is accepted. It then holds the number without its establishment or check
  // digits, which later lines are compared with.
  std::string base;
};

} // namespace

TEST(ImportaTipo1, NewDeclarationEntersTheCatalogue) {
  Importacao i;
  ASSERT_TRUE(i.Importa(Tipo1()));
  EXPECT_EQ(i.aceitas, 1);
  EXPECT_FALSE(i.jaExistia);
  // The first eight digits of 11222333000181, without the establishment 0001 and the check digits
  // 81.
  EXPECT_EQ(i.base, "11222333");
  EXPECT_TRUE(i.registro.IndicadorJudicialValido);
  EXPECT_FALSE(i.registro.IndicadorValoresJudiciais);
  EXPECT_FALSE(i.vesk.ObtemVeskDk().empty());
  EXPECT_TRUE(i.achados.empty());

  TErros erros;
  // A second object knowing just the number and year is opened from the catalogue, so the name and
  // type checked below come from the database and not from the object that was imported.
  TVesk lida;
  lida.DefineErros(&erros);
  lida.ObtemContribuinte().AtribuiNi("11222333000181");
  lida.AtribuiAnoCalendario("2009");
  ASSERT_TRUE(i.catalogo.AbreDeclaracao(lida));
  EXPECT_EQ(lida.ObtemContribuinte().Nome.ObtemTexto(), "EMPRESA TESTE");
  EXPECT_EQ(lida.ObtemTipoDeclaracao(), "O");
}

TEST(ImportaTipo1, OneLegalEntityPerFile) {
  Importacao i;
  ASSERT_TRUE(i.Importa(Tipo1()));
  // Another establishment of the same company is accepted.
  EXPECT_TRUE(i.Importa(Tipo1(Cnpj("112223330002"))));
  EXPECT_EQ(i.aceitas, 2);
  // Another company is refused and leaves the declaration alone.
  const std::string antes = i.vesk.ObtemContribuinte().ObtemNi();
  // Root 11444777 differs from the base 11222333, so the line is refused. The two lines before it
  // left no finding, as the single message below confirms.
  EXPECT_FALSE(i.Importa(Tipo1("11444777000161")));
  EXPECT_EQ(i.vesk.ObtemContribuinte().ObtemNi(), antes);
  EXPECT_EQ(i.achados,
            std::vector<std::string>{cp("Linha: 1 - Um arquivo de importação somente poderá conter declarações de "
                                        "uma mesma pessoa jurídica.")});
}

TEST(ImportaTipo1, OneIndividualPerFile) {
  Importacao i("FULANO DE TAL");
  ASSERT_TRUE(i.Importa(Tipo1Pf(), 5)) << (i.achados.empty() ? "" : i.achados.front());
  // For an individual the base is the first nine digits of 11144477735, without the check digits
  // 35.
  EXPECT_EQ(i.base, "111444777");
  EXPECT_FALSE(i.Importa(Tipo1Pf("98765432100"), 5));
  EXPECT_EQ(i.achados,
            std::vector<std::string>{cp("Linha: 1 - Um arquivo de importação somente poderá conter uma declaração se "
                                        "for de pessoa física.")});
}

TEST(ImportaTipo1, SoftFindingsAreGivenAndTheLineImported) {
  Importacao i("OUTRO NOME");
  std::string l = Tipo1();
  // Column 36 takes 0 or 1. Another character makes the indicator invalid but gives a warning, not
  // a refusal.
  Poe(l, 36, "X");
  EXPECT_TRUE(i.Importa(l));
  EXPECT_FALSE(i.registro.IndicadorJudicialValido);
  EXPECT_EQ(i.achados,
            (std::vector<std::string>{
                cp("Linha: 1 - Nome do declarante no arquivo importado diferente do nome existente na base de dados."),
                cp("AVISO: Identificação do tipo de rendimento/imposto inválido (diferente de 0 e 1).")}));
  // Written as one description with the line.
  EXPECT_EQ(JuntaAchados(i.achados),
            cp("Linha: 1 - Nome do declarante no arquivo importado diferente do nome existente na base de dados; "
               "AVISO: Identificação do tipo de rendimento/imposto inválido (diferente de 0 e 1)."));
}

TEST(ImportaTipo1, HardFindings) {
  struct Caso {
    const char* nome;
    std::string linha;
    std::uint8_t natureza;
    const char* esperado;
  };
  // Each row breaks one rule, so one finding is expected: 82 for the right check digits 81, or 36
  // for 35. The last row goes through make_unique because Poe edits a string in place and needs
  // one that is not a temporary.
  const Caso casos[] = {
      {"BadCnpj", Tipo1("11222333000182"), 2,
       "Linha: 1 - Número de inscrição no CNPJ inválido: 11.222.333/0001-82."},
      {"BadCpf", Tipo1Pf("11144477736"), 5, "Linha: 1 - CPF do declarante inválido: 111.444.777-36."},
      {"NatureNotAllowed", Tipo1(), 5,
       "Linha: 1 - Declarante não pode ter a natureza selecionada para a importação."},
      {"ResponsibleMissing", Poe(*std::make_unique<std::string>(Tipo1()), 406, "           "), 2,
       "Linha: 1 - CPF do responsável pelo preenchimento da declaração não preenchido."},
  };
  for (const Caso& c : casos) {
    // The nature alone does not tell which name to store: NatureNotAllowed has nature 5 with a
    // company line. Position 33, which is column 34, decides: 1 is the individual's line.
    Importacao i(c.natureza == 5 && c.linha[33] == '1' ? "FULANO DE TAL" : "EMPRESA TESTE");
    EXPECT_FALSE(i.Importa(c.linha, c.natureza)) << c.nome;
    EXPECT_EQ(i.aceitas, 0) << c.nome;
    EXPECT_EQ(i.achados, std::vector<std::string>{cp(c.esperado)}) << c.nome;
  }
}

// The stored name is compared as the writer puts it in columns 43-102 (upper
// case, accents folded, single blanks, cut at 60), and so is the name read:
// the program's own text of a declaration matches it; another name gets 10.
TEST(ImportaTipo1, DeclarantNameComparedAsTheWriterWritesIt) {
  struct Caso {
    const char* armazenado;
    const char* naLinha;
    bool diferente;
  };
  // The last row shows that a name which merely begins like the stored one is still different:
  // "COMERCIAL PACOCA E ACAI" lacks LTDA, and the stored name is too short for the 60-column cut
  // to explain it.
  const Caso casos[] = {
      {"Comercial Paçoca e Açaí Ltda", "COMERCIAL PACOCA E ACAI LTDA", false},
      {"Comercial  Paçoca e   Açaí Ltda", "COMERCIAL PACOCA E ACAI LTDA", false},
      // Cut at 60 columns, which ends in a blank here.
      {"Associação dos Produtores de Açúcar e Álcool do Vale do São Francisco Ltda",
       "ASSOCIACAO DOS PRODUTORES DE ACUCAR E ALCOOL DO VALE DO SAO ", false},
      // An outside text that kept the accents and the lower case.
      {"Comercial Paçoca e Açaí Ltda", "Comercial Paçoca e Açaí Ltda", false},
      {"Comercial Paçoca e Açaí Ltda", "COMERCIAL PIPOCA E ACAI LTDA", true},
      {"Comercial Paçoca e Açaí Ltda", "COMERCIAL PACOCA E ACAI", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.naLinha);
    Importacao i(cp(c.armazenado).c_str());
    std::string l = Tipo1();
    // Blanks the whole field, columns 43-102, so that nothing of the default name remains behind
    // the one under test.
    Poe(l, 43, std::string(60, ' '));
    Poe(l, 43, c.naLinha);
    EXPECT_TRUE(i.Importa(l));
    // The line is accepted in both outcomes, since a different name is a finding that does not
    // stop the import.
    EXPECT_EQ(i.aceitas, 1);
    const std::vector<std::string> esperado =
        c.diferente ? std::vector<std::string>{cp("Linha: 1 - Nome do declarante no arquivo importado diferente do "
                                                  "nome existente na base de dados.")}
                    : std::vector<std::string>{};
    EXPECT_EQ(i.achados, esperado);
  }
}
