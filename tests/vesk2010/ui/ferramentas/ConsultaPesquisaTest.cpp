// The beneficiary search's statement for each criterion and each row of its
// PLAN choice: the text with its parameters put back as quoted values reads
// as the statement the search is defined by, except the two places the
// engine needs otherwise (the plain bounds of a CNPJ's initial part, the
// alias B in the plans that name the beneficiaries' table); typed values
// never enter the text.

#include "vesk2010/ui/ferramentas/ConsultaPesquisa.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace vesk;

namespace {

using Linhas = std::vector<std::string>;

// The statement with each parameter replaced by its value as a quoted
// literal.
Linhas Literal(const TConsultaPesquisa& c) {
  // Each line is scanned left to right and its parameter marks are swapped for quoted values.
  // Inserted values go straight to the output and are not scanned again, so a colon inside a value
  // cannot be taken for another parameter.
  Linhas r;
  for (const std::string& l : c.linhas) {
    std::string saida;
    // The header has no step because the body moves i itself: by one for a plain character, to fim
    // after a whole parameter name.
    for (std::size_t i = 0; i < l.size();) {
      std::size_t fim = i + 1;
      while (l[i] == ':' && fim < l.size() && (std::isupper(static_cast<unsigned char>(l[fim])) || l[fim] == '_')) ++fim;
      // A colon with no capital letter or underscore after it is ordinary text and is copied. A
      // digit also ends a name, so a parameter called A1 would be read as A followed by a plain 1.
      if (l[i] != ':' || fim == i + 1) {
        saida += l[i++];
        continue;
      }
      // A name that has no entry in parametros comes out as '?', which makes the comparison with
      // the expected text fail visibly. If a name is listed twice, the last entry wins.
      std::string valor = "?";
      for (const auto& [n, v] : c.parametros)
        if (n == l.substr(i + 1, fim - i - 1)) valor = v.asString();
      saida += '\'';
      // Apostrophes are doubled as SQL literals require: for :NOME with D'AVILA the output is
      // 'D''AVILA'.
      for (char ch : valor) saida += ch == '\'' ? std::string("''") : std::string(1, ch);
      saida += '\'';
      i = fim;
    }
    r.push_back(saida);
  }
  return r;
}

// Lines are compared character by character, so the trailing blanks count. There is no WHERE: the
// criteria follow as further AND conditions of the last join. The '01' matches the tiposAnexo that
// K sets, so the two must change together.
const Linhas kItens = {
    "Select E_FONTE_DK, D.VESK_ITEM_DK, D.TRIB_TRIBU, B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR from BENEFICIARIOS B",
    "  JOIN VESK_ITENS D",
    "    ON D.E_IN_PF_PJ = B.IN_PF_PJ ",
    "  JOIN FONTES C",
    "    ON E_FONTE_DK = C.FONTE_DK ",
    "    AND D.E_NR_PF_PJ = B.NR_PF_PJ ",
    "    AND (('01' LIKE '%'|| C.IN_TIPO || '%') OR (C.FONTE_DK = 1))"};
// The two adjacent literals form a single element, hence one line of the statement. It has no join
// or condition to continue, so the first criterion opens with WHERE and the later ones with AND.
const Linhas kSeletor = {
    "Select 0 AS E_FONTE_DK, 0 AS VESK_ITEM_DK, '0000' AS TRIB_TRIBU,B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR from "
    "BENEFICIARIOS B"};

// This plan and the next differ only in the blank before C. This one is expected for a code alone,
// the other when a number or name criterion accompanies the code, and the exact comparison tells
// them apart.
const char* kPlanoCodigo = "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))";
const char* kPlanoCodigoJunto = "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS),C INDEX (PK_FONTES))";
const char* kPlanoNi = "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))";
const char* kPlanoNome = "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2),D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))";
// The words may stand anywhere, so the LIKE pattern begins with % and no index can narrow it; B is
// read in full. With a code given, the code's plan is expected instead.
const char* kPlanoPalavras = "PLAN JOIN (B NATURAL,D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))";

// The left side is taken by value, so appending the criteria leaves the shared kItens and kSeletor
// unchanged.
Linhas operator+(Linhas a, const Linhas& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Caso {
  const char* nome;
  TCriteriosPesquisa criterios;
  Linhas esperado;  // the PLAN line last, when there is one
  // True just in the cases that expect kPlanoNome; the picker's cases leave it false even when
  // they search by name.
  bool ordenaPorNi = false;
};

// Builds the criteria for one case. Mind the names: the parameter nome is the criterion, while the
// text searched for comes in nomeTexto and ends up in the field k.nome.
TCriteriosPesquisa K(TCriterioNi ni, std::string texto, TCriterioNome nome = TCriterioNome::ParteInicial,
                     std::string nomeTexto = {}, std::string codigo = {}, bool seletor = false) {
  TCriteriosPesquisa k;
  k.selBeneficiario = seletor;
  k.tiposAnexo = "01";
  k.codigo = std::move(codigo);
  k.cpfCnpj = std::move(texto);
  k.criterioNi = ni;
  k.nome = std::move(nomeTexto);
  k.criterioNome = nome;
  // Only a complete number gets its type and its form without check digits: 11144477735 gives "1"
  // and 111444777, 11222333000181 gives "2" and 112223330001. The length decides, so the number
  // must be bare digits; a masked CPF has 14 characters and would count as a company. The text was
  // moved out of texto, so k.cpfCnpj is read here.
  if (ni == TCriterioNi::Completo && !k.cpfCnpj.empty()) {
    k.tipoNi = k.cpfCnpj.size() == 11 ? "1" : "2";
    k.niSemDV = k.cpfCnpj.substr(0, k.cpfCnpj.size() == 11 ? 9 : 12);
  }
  return k;
}

using N = TCriterioNi;
using M = TCriterioNome;

} // namespace

TEST(ConsultaPesquisa, EveryCriterionAndPlanRowGivesItsStatement) {
  // Initial parts are padded with 0 and 9 to the full length: 123 gives 123000000 to 123999999,
  // and nine digits give two equal bounds. The run of z closes the range of names that begin with
  // the text. The "only individuals" case passes a number that must not show up in the statement,
  // and its condition on TRIB_TRIBU is expected only when no code is given.
  const std::vector<Caso> casos = {
      {"nothing given: no plan", K(N::Completo, ""), kItens},
      {"code alone", K(N::Completo, "", M::ParteInicial, "", "0561"),
       kItens + Linhas{"    AND  D.TRIB_TRIBU = '0561'", kPlanoCodigo}},
      {"complete CPF", K(N::Completo, "11144477735"),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '1'", "    AND  D.E_NR_PF_PJ = '111444777'", kPlanoNi}},
      {"complete CNPJ and a code", K(N::Completo, "11222333000181", M::ParteInicial, "", "1708"),
       kItens + Linhas{"    AND  D.TRIB_TRIBU = '1708'", "    AND  D.E_IN_PF_PJ = '2'",
                       "    AND  D.E_NR_PF_PJ = '112223330001'", kPlanoCodigoJunto}},
      {"initial part of a CPF", K(N::ParteInicialCpf, "123"),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '1'", "    AND  D.E_NR_PF_PJ >= '123000000'",
                       "    AND  D.E_NR_PF_PJ <= '123999999'", kPlanoNi}},
      {"initial part of a CPF, empty: every individual, no plan", K(N::ParteInicialCpf, ""),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '1'", "    AND  D.E_NR_PF_PJ >= '000000000'",
                       "    AND  D.E_NR_PF_PJ <= '999999999'"}},
      {"initial part of a masked CPF counts its digits", K(N::ParteInicialCpf, "111.444.777-35"),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '1'", "    AND  D.E_NR_PF_PJ >= '111444777'",
                       "    AND  D.E_NR_PF_PJ <= '111444777'", kPlanoNi}},
      {"initial part of a CNPJ: plain bounds", K(N::ParteInicialCnpj, "11222333"),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '2'", "    AND  D.E_NR_PF_PJ >= '112223330000'",
                       "    AND  D.E_NR_PF_PJ <= '112223339999'", kPlanoNi}},
      {"only individuals, no code", K(N::SomentePF, "11144477735"),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '1'", "    AND  D.E_NR_PF_PJ >= '000000000'",
                       "    AND  D.TRIB_TRIBU > '0000'", kPlanoNi}},
      {"only companies with a code", K(N::SomentePJ, "", M::ParteInicial, "", "1708"),
       kItens + Linhas{"    AND  D.TRIB_TRIBU = '1708'", "    AND  D.E_IN_PF_PJ = '2'",
                       "    AND  D.E_NR_PF_PJ >= '000000000000'", kPlanoCodigoJunto}},
      {"initial part of the name: ordered by CPF/CNPJ", K(N::Completo, "", M::ParteInicial, "JOSE"),
       kItens + Linhas{"    AND  B.NM_NM_EMPR_CV >= 'JOSE'", "    AND B.NM_NM_EMPR_CV <= 'JOSEzzzzzzzzzzz'",
                       kPlanoNome},
       true},
      {"exact name", K(N::Completo, "", M::Exatamente, "JOSE DA SILVA"),
       kItens + Linhas{"    AND  B.NM_NM_EMPR_CV = 'JOSE DA SILVA'", kPlanoNome}, true},
      {"first word and the others in order", K(N::Completo, "", M::PrimeiraPalavra, "JOSE DA SILVA"),
       kItens + Linhas{"    AND  B.NM_NM_EMPR_CV >= 'JOSE'", "    AND  B.NM_NM_EMPR_CV <= 'JOSEzzzzzzzzzzz'",
                       "    AND  B.NM_NM_EMPR_CV LIKE 'JOSE%DA%SILVA%'", kPlanoNome},
       true},
      {"first word alone: no LIKE", K(N::Completo, "", M::PrimeiraPalavra, "JOSE"),
       kItens + Linhas{"    AND  B.NM_NM_EMPR_CV >= 'JOSE'", "    AND  B.NM_NM_EMPR_CV <= 'JOSEzzzzzzzzzzz'",
                       kPlanoNome},
       true},
      {"all words anywhere", K(N::Completo, "", M::TodasPalavras, "JOSE SILVA"),
       kItens + Linhas{"    AND  B.NM_NM_EMPR_CV LIKE '%JOSE%SILVA%'", kPlanoPalavras}},
      {"all words anywhere with a code", K(N::Completo, "", M::TodasPalavras, "SILVA", "0561"),
       kItens + Linhas{"    AND  D.TRIB_TRIBU = '0561'", "    AND  B.NM_NM_EMPR_CV LIKE '%SILVA%'", kPlanoCodigoJunto}},
      {"name and number", K(N::Completo, "11144477735", M::ParteInicial, "JOSE"),
       kItens + Linhas{"    AND  D.E_IN_PF_PJ = '1'", "    AND  D.E_NR_PF_PJ = '111444777'",
                       "    AND  B.NM_NM_EMPR_CV >= 'JOSE'", "    AND B.NM_NM_EMPR_CV <= 'JOSEzzzzzzzzzzz'", kPlanoNi}},
      {"picker, nothing given", K(N::Completo, "", M::ParteInicial, "", "", true), kSeletor},
      {"picker, initial part of a CPF", K(N::ParteInicialCpf, "5", M::ParteInicial, "", "", true),
       kSeletor + Linhas{"    WHERE  IN_PF_PJ = '1'", "    AND  NR_PF_PJ >= '500000000'", "    AND  NR_PF_PJ <= '599999999'",
                         "PLAN (B INDEX (PK_BENEFICIARIOS))"}},
      {"picker, only individuals and a name", K(N::SomentePF, "", M::ParteInicial, "MARIA", "", true),
       kSeletor + Linhas{"    WHERE  IN_PF_PJ = '1'", "    AND  NR_PF_PJ >= '000000000'",
                         "    AND  B.NM_NM_EMPR_CV >= 'MARIA'", "    AND B.NM_NM_EMPR_CV <= 'MARIAzzzzzzzzzzz'",
                         "PLAN (B INDEX (BENEFICIARIOS_IDX2))"}},
      {"picker, a name first", K(N::Completo, "", M::Exatamente, "MARIA", "", true),
       kSeletor + Linhas{"    WHERE  B.NM_NM_EMPR_CV = 'MARIA'", "PLAN (B INDEX (BENEFICIARIOS_IDX2))"}},
      {"picker, all words", K(N::Completo, "", M::TodasPalavras, "MARIA", "", true),
       kSeletor + Linhas{"    WHERE  B.NM_NM_EMPR_CV LIKE '%MARIA%'", "PLAN (B NATURAL)"}},
      {"picker, name and number", K(N::Completo, "52998224725", M::ParteInicial, "MARIA", "", true),
       kSeletor + Linhas{"    WHERE  IN_PF_PJ = '1'", "    AND  NR_PF_PJ = '529982247'",
                         "    AND  B.NM_NM_EMPR_CV >= 'MARIA'", "    AND B.NM_NM_EMPR_CV <= 'MARIAzzzzzzzzzzz'",
                         "PLAN (B INDEX (PK_BENEFICIARIOS))"}},
  };
  for (const Caso& c : casos) {
    // Names the case in a failure message; the checks do not abort, so the remaining cases still
    // run.
    SCOPED_TRACE(c.nome);
    const TConsultaPesquisa consulta = MontaConsultaPesquisa(c.criterios);
    EXPECT_EQ(Literal(consulta), c.esperado);
    EXPECT_EQ(consulta.ordenaPorNi, c.ordenaPorNi);
    // Tests whether the last expected line starts with PLAN. back() needs a non-empty list, which
    // holds because every case begins with kItens or kSeletor.
    const bool temPlano = c.esperado.back().rfind("PLAN", 0) == 0;
    // The plan is returned twice, as the last line of the statement and in plano, and both must
    // agree; without a plan, plano must be empty.
    EXPECT_EQ(consulta.plano, temPlano ? c.esperado.back() : std::string());
  }
}

TEST(ConsultaPesquisa, TypedValuesTravelAsParametersOnly) {
  // Each typed field holds an apostrophe, so a value pasted into the text would be recognisable
  // there.
  TCriteriosPesquisa k = K(N::ParteInicialCpf, "1' OR '1'='1", M::ParteInicial, "D'AVILA", "05'1");
  k.tiposAnexo = "0";
  const TConsultaPesquisa c = MontaConsultaPesquisa(k);
  // The raw lines are searched here, not the output of Literal, which would put the values back.
  for (const std::string& l : c.linhas) {
    EXPECT_EQ(l.find("AVILA"), std::string::npos) << l;
    EXPECT_EQ(l.find("OR '1'"), std::string::npos) << l;
    EXPECT_EQ(l.find("05'1"), std::string::npos) << l;
  }
  // Stays false if no parameter is called NOME, so a missing parameter fails as well as an altered
  // value. The apostrophe must arrive single, since doubling belongs to literals only.
  bool nome = false;
  for (const auto& [n, v] : c.parametros)
    if (n == "NOME") nome = v.asString() == "D'AVILA";
  EXPECT_TRUE(nome);
  // Code, number and name together expect the number's plan, whereas a code and a number without a
  // name expect kPlanoCodigoJunto.
  EXPECT_EQ(c.plano, kPlanoNi);
}
