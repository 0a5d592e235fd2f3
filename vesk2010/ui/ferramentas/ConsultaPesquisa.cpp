/*
 * Assembles the beneficiary search as lines of SQL, a list of named parameters and an explicit
 * access plan. The picker form reads the beneficiaries' table alone; the other joins it to the
 * items and their sources. Criteria values travel only as parameters, while the lines hold fixed
 * fragments. The plan is chosen from the same flags that decided the conditions, so a change to
 * one must be checked against the other.
 */
#include "vesk2010/ui/ferramentas/ConsultaPesquisa.h"

#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/valores/Ni.h"

namespace vesk {

namespace {

using platform::fb::Value;

// Adds a line and its parameter in one step, so that neither can be left without the other. It
// writes into the caller's query and must not outlive it.
class Montagem {
public:
  Montagem(TConsultaPesquisa& c, bool seletor) : c_(c), seletor_(seletor) {}

  // A condition: the first of a picker's statement opens its WHERE clause.
  // The value goes as the parameter of that name.
  void Condicao(const std::string& antes, const std::string& parametro, const std::string& valor,
                const std::string& juncao = "    AND  ") {
    // Outside picker mode no WHERE is written: each condition continues the ON clause of the last
    // join, which filters an inner join just the same. The joining text passed in is ignored for a
    // picker's first condition.
    std::string linha = (seletor_ && !temWhere_) ? "    WHERE  " : juncao;
    temWhere_ = true;
    c_.linhas.push_back(linha + antes + ":" + parametro);
    c_.parametros.emplace_back(parametro, Value::text(valor));
  }
  void AbreWhere() { temWhere_ = true; }

private:
  TConsultaPesquisa& c_;
  bool seletor_;
  bool temWhere_ = false;
};

} // namespace

TConsultaPesquisa MontaConsultaPesquisa(const TCriteriosPesquisa& k) {
  TConsultaPesquisa c;
  // A code of any length other than four is ignored, not reported.
  const bool seletor = k.selBeneficiario;
  // The code box is not shown in picker mode.
  const bool comCodigo = !seletor && k.codigo.size() == 4;
  Montagem m(c, seletor);
  if (seletor) {
    // Constants fill the item columns, so both forms return the same six columns in the same
    // order.
    c.linhas.push_back(
        "Select 0 AS E_FONTE_DK, 0 AS VESK_ITEM_DK, '0000' AS TRIB_TRIBU,B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR from "
        "BENEFICIARIOS B");
  } else {
    c.linhas = {"Select E_FONTE_DK, D.VESK_ITEM_DK, D.TRIB_TRIBU, B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR from BENEFICIARIOS B",
                "  JOIN VESK_ITENS D",
                "    ON D.E_IN_PF_PJ = B.IN_PF_PJ ",
                "  JOIN FONTES C",
                "    ON E_FONTE_DK = C.FONTE_DK ",
                "    AND D.E_NR_PF_PJ = B.NR_PF_PJ "};
    // Items of the declarant itself and of the annex types the declaration
    // has.
    c.linhas.push_back("    AND ((:TIPOS LIKE '%'|| C.IN_TIPO || '%') OR (C.FONTE_DK = 1))");
    // Bound directly because its line is no simple comparison. The LIKE asks whether the source's
    // type occurs within this text; source 1 passes whatever the text holds.
    c.parametros.emplace_back("TIPOS", Value::text(k.tiposAnexo));
    m.AbreWhere();
    if (comCodigo) m.Condicao("D.TRIB_TRIBU = ", "CODIGO", k.codigo);
  }

  // CPF/CNPJ.
  const std::string tipo = seletor ? "IN_PF_PJ" : "D.E_IN_PF_PJ";
  const std::string numero = seletor ? "NR_PF_PJ" : "D.E_NR_PF_PJ";
  const bool niVazio = k.cpfCnpj.empty();
  // An empty number drops only the exact match. The "only CPF" and "only CNPJ" choices need no
  // number, and an empty initial part spans the whole range.
  if (!(niVazio && k.criterioNi == TCriterioNi::Completo)) {
    // A masked number counts by its digits.
    const std::string digitos = TNi::RemoveMascara(k.cpfCnpj);
    switch (k.criterioNi) {
      case TCriterioNi::ParteInicialCpf:
      case TCriterioNi::ParteInicialCnpj: {
        const bool cpf = k.criterioNi == TCriterioNi::ParteInicialCpf;
        // The lengths of a CPF and a CNPJ without their two check digits. Typing 123 for a CPF
        // searches from 123000000 to 123999999; longer input is cut to the length.
        const std::size_t tamanho = cpf ? 9 : 12;
        m.Condicao(tipo + " = ", "TIPO_NI", cpf ? "1" : "2");
        m.Condicao(numero + " >= ", "NI_INICIO", (digitos + std::string(tamanho, '0')).substr(0, tamanho));
        m.Condicao(numero + " <= ", "NI_FIM", (digitos + std::string(tamanho, '9')).substr(0, tamanho));
        break;
      }
      case TCriterioNi::SomentePF:
      case TCriterioNi::SomentePJ: {
        const bool pf = k.criterioNi == TCriterioNi::SomentePF;
        m.Condicao(tipo + " = ", "TIPO_NI", pf ? "1" : "2");
        m.Condicao(numero + " >= ", "NI_INICIO", std::string(pf ? 9 : 12, '0'));
        // Shares the name CODIGO with the exact-code condition, so it is added only when that one
        // is absent.
        if (!seletor && !comCodigo) m.Condicao("D.TRIB_TRIBU > ", "CODIGO", "0000");
        break;
      }
      case TCriterioNi::Completo:
        m.Condicao(tipo + " = ", "TIPO_NI", k.tipoNi);
        m.Condicao(numero + " = ", "NI", k.niSemDV);
        break;
    }
  }

  // Name.
  const bool comNome = !k.nome.empty();
  std::vector<std::string> palavras;
  if (comNome) {
    SeparaPalavrasNome(k.nome, palavras, false);
    switch (k.criterioNome) {
      case TCriterioNome::Exatamente: m.Condicao("B.NM_NM_EMPR_CV = ", "NOME", k.nome); break;
      case TCriterioNome::ParteInicial:
        m.Condicao("B.NM_NM_EMPR_CV >= ", "NOME", k.nome);
        // The two bounds together mean "starts with": ANA finds names from "ANA" up to
        // "ANAzzzzzzzzzzz".
        m.Condicao("B.NM_NM_EMPR_CV <= ", "NOME_FIM", k.nome + "zzzzzzzzzzz", "    AND ");
        break;
      case TCriterioNome::PrimeiraPalavra: {
        const std::string primeira = palavras.empty() ? std::string() : palavras.front();
        m.Condicao("B.NM_NM_EMPR_CV >= ", "NOME", primeira);
        m.Condicao("B.NM_NM_EMPR_CV <= ", "NOME_FIM", primeira + "zzzzzzzzzzz");
        if (palavras.size() >= 2) {
          std::string padrao;
          // MARIA SILVA gives "MARIA%SILVA%": the further words must follow the first in the typed
          // order.
          for (const std::string& p : palavras) padrao += p + "%";
          m.Condicao("B.NM_NM_EMPR_CV LIKE ", "PALAVRAS", padrao);
        }
        break;
      }
      case TCriterioNome::TodasPalavras: {
        // The leading "%" lets the first word stand anywhere, but the words must still come in the
        // typed order. With no words the pattern is a bare "%".
        std::string padrao = "%";
        for (const std::string& p : palavras) padrao += p + "%";
        m.Condicao("B.NM_NM_EMPR_CV LIKE ", "PALAVRAS", padrao);
        break;
      }
    }
  }

  // The plan. The statement names the beneficiaries' table by its alias,
  // and the engine takes no other name for it in the plan.
  const bool somente = k.criterioNi == TCriterioNi::SomentePF || k.criterioNi == TCriterioNi::SomentePJ;
  const bool todas = k.criterioNome == TCriterioNome::TodasPalavras;
  if (comNome) {
    // A typed number takes precedence over the name in choosing the index.
    if (!niVazio)
      c.plano = seletor ? "PLAN (B INDEX (PK_BENEFICIARIOS))"
                        : "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))";
    else if (seletor)
      c.plano = todas ? "PLAN (B NATURAL)" : "PLAN (B INDEX (BENEFICIARIOS_IDX2))";
    else if (comCodigo && todas)
      c.plano = "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS),C INDEX (PK_FONTES))";
    else if (!todas) {
      c.plano = "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2),D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))";
      // The only branch that sets this flag: here the join starts from the beneficiaries through
      // the name condition's index.
      c.ordenaPorNi = true;
    } else
      c.plano = "PLAN JOIN (B NATURAL,D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))";
  } else if (niVazio && !somente) {
    // With no name, number or person type, only a code gets a plan; otherwise it stays empty and
    // the engine chooses.
    if (comCodigo) c.plano = "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))";
  } else if (seletor) {
    c.plano = "PLAN (B INDEX (PK_BENEFICIARIOS))";
  } else if (comCodigo) {
    c.plano = "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS),C INDEX (PK_FONTES))";
  } else {
    c.plano = "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))";
  }
  // The PLAN clause must come after all the conditions, so it is added last.
  if (!c.plano.empty()) c.linhas.push_back(c.plano);
  return c;
}

} // namespace vesk
