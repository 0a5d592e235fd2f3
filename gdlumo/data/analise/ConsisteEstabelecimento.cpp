// Checks of an establishment's record (record type 1), in their fixed order,
// and the two checks of its counts that run after its links.
#include "gdlumo/data/analise/ExecucaoAnalise.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugTextos.h"

#include <array>

namespace gdlumo {

namespace {

// Reads the establishment's fields through e(), hands them to rule functions that answer with a
// code, and turns a rejecting code into log lines through registra. consisteEstabelecimento drives
// the sequence and passes the longer checks to the other methods; consisteContagens stands apart
// and takes the number of links as an argument. A failure that involves several fields gives
// several lines under one code, with at most one call of conta. Warnings do not call conta, so
// they do not use up the limit. Checks share values through the driver's locals and anoChave_,
// which check 2 sets and check 26 reads, so the order must hold.
constexpr auto E = Severidade::Erro;
constexpr auto W = Severidade::Aviso;
constexpr auto T = TipoRegistro::Estabelecimento;

// A rule accepts with exactly "0000". Any other text, an empty answer included, reads as a
// failure, so callers that tolerate further codes must test for them separately.
bool ok(const std::string& resposta) { return resposta == "0000"; }

bool umDe(const std::string& a, std::initializer_list<const char*> lista) {
  for (const char* x : lista)
    if (a == x) return true;
  return false;
}

// Gives the log a readable registration type. A value outside the table is returned as it stands,
// so the log shows what the record held: "7" stays "7".
std::string tipoCnpjCei(const std::string& t) {
  if (t == "1") return "1 (CNPJ)";
  if (t == "3") return "3 (CEI)";
  return t;
}

std::string tipoCgcCei(const std::string& t) {
  if (t == "1") return "1 (CGC)";
  if (t == "2") return "2 (CEI)";
  return t;
}

// Both an empty field and fourteen zeros mean that no number was given. The comparison is by exact
// text, so a shorter run of zeros counts as filled and goes on to the rules.
bool semCnpj(const std::string& c) { return c.empty() || c == "00000000000000"; }

// One row drives both the CNPJ check and the amount check of a contribution. The row index is also
// the numero argument of the two methods, and they branch on it, treating 0 and 1 apart from 2 and
// 3. Reordering the rows therefore means changing those branches too.
struct Contribuicao {
  const char* cnpj;
  const char* rotuloCnpj;
  const char* valor;
  const char* rotuloValor;
  // The CNPJ rule and the amount rule take separate types because a row may need two different
  // ones: the first row passes Sindical to the CNPJ rule and SindicalEstabelecimento to the amount
  // rule.
  TipoContribuicao tipoCnpj;
  TipoContribuicao tipoValor;
};

// Checks 30-37: union, associative, assistance, confederative.
constexpr std::array<Contribuicao, 4> Contribuicoes{{
    {"CoCNPJSindical", "3652", "VaGlobalSindical", "3653", TipoContribuicao::Sindical,
     TipoContribuicao::SindicalEstabelecimento},
    {"CoCNPJAssociativa", "3650", "VaGlobalAssociativa", "3651", TipoContribuicao::Associativa,
     TipoContribuicao::Associativa},
    {"CoCNPJAssistencial", "3654", "VaGlobalAssistencial", "3655", TipoContribuicao::Assistencial,
     TipoContribuicao::Assistencial},
    {"CoCNPJConfederativa", "3656", "VaGlobalConfederativa", "3657", TipoContribuicao::Confederativa,
     TipoContribuicao::Assistencial},
}};

} // namespace

// Runs three rules, from the number alone to the number against its type, and stops at the first
// failure, so a bad number is not reported again as a mismatch. The last rule judges the pair, so
// it logs both the type and the number but counts one error.
void ExecucaoAnalise::consisteInscricaoEstabelecimento() {
  const std::string n = e("CoCgcCeiEstabelecimento");
  // Just the first character is taken as the type. On an empty field substr(0, 1) gives an empty
  // string and does not throw.
  const std::string t = e("InInscrEstabelecimento").substr(0, 1);
  std::string a = ValidaCnpjCei(n);
  // 0050, 0051 and 0052 are let through without a log line, and the type rules below still run for
  // them.
  if (!umDe(a, {"0000", "0050", "0051", "0052"})) {
    registra(E, T, a, "1600", n);
    conta();
    return;
  }
  a = ValidaTipoInscricaoEstabelecimento(t);
  if (!ok(a)) {
    registra(E, T, a, "1601", tipoCnpjCei(t));
    conta();
    return;
  }
  a = ValidaCnpjCeiPorTipo(campo::Inscricao{n}, campo::TipoInscricao{t});
  if (!ok(a)) {
    registra(E, T, a, "1601", tipoCnpjCei(t));
    registra(E, T, a, "1600", n);
    conta();
  }
}

// Finds the records with the same year, number, type and linked number, and compares three of
// their fields with this record's. If this record has name A and two other rows have B and C, the
// log gets the prefix and name for A, then for B, then for C: six lines but one counted error.
// Each field is walked separately, so one record can add up to three errors.
void ExecucaoAnalise::consisteMesmaInscricao() {
  auto& q = *qryMesma_;
  // qryMesma_ is a member reused on every call, so it is closed before its text and parameters are
  // replaced.
  q.close();
  q.setSql({"Select NuPrefixoEstabelecimento, NoRazaoEstabelecimento,CoNaturezaJuridica,CoCnae2",
            parametros_.doArquivo ? "from te8emp" : "from BD8Emp", "where AnBase = :anbase and",
            "      CoCGCCeiEstabelecimento = :inscricao and", "      InInscrEstabelecimento = :tipoinscricao and",
            "      CoCgcVinculado = :CgcVinc"});
  q.setParam("anbase", e("AnBase"));
  q.setParam("inscricao", e("CoCgcCeiEstabelecimento"));
  q.setParam("tipoinscricao", e("InInscrEstabelecimento"));
  q.setParam("CgcVinc", e("CoCgcVinculado"));
  q.open();
  // With a single match there is no second record to disagree with, so the walks are skipped.
  if (q.recordCount() > 1) {
    struct Passeio {
      const char* campo;
      const char* mensagem;
      const char* rotulo;
    };
    constexpr std::array<Passeio, 3> passeios{{{"NoRazaoEstabelecimento", "3762", "1604"},
                                               {"CoNaturezaJuridica", "3764", "1619"},
                                               {"CoCnae2", "3763", "1618"}}};
    for (const auto& passeio : passeios) {
      const std::string proprio = e(passeio.campo);
      bool primeiro = true;
      for (q.first(); !q.eof(); q.next()) {
        // Rows that agree are skipped, which also passes over this record's own row when it is
        // among the results.
        if (q.value(passeio.campo) == proprio) continue;
        // This record's own pair of lines is held back until the first difference, so a field on
        // which the rows agree leaves nothing in the log.
        if (primeiro) {
          registra(E, T, passeio.mensagem, "1602", e("NuPrefixoEstabelecimento"));
          registra(E, T, passeio.mensagem, passeio.rotulo, proprio);
        }
        registra(E, T, passeio.mensagem, "1602", q.value("NuPrefixoEstabelecimento"));
        registra(E, T, passeio.mensagem, passeio.rotulo, q.value(passeio.campo));
        // primeiro is still true on the first differing row, so the count rises once per field.
        // Clearing it before this line would lose that count.
        if (primeiro) conta();
        primeiro = false;
      }
    }
  }
  q.close();
}

// Takes the field as two leading characters followed by up to twelve of CEI, and gives the rules
// the CEI behind a fixed "00", whatever the record had in front. For "12345678901234" the prefix
// "12" is logged with code 0040, and the rules then see "00345678901234". A bad prefix therefore
// does not hide the result for the CEI, and one record can count two errors here.
void ExecucaoAnalise::consisteCeiVinculado() {
  const std::string v = e("CoCgcVinculado");
  // The size test guards substr, which throws when the start lies beyond the end. A field of two
  // characters or fewer leaves w as "00" and cei empty.
  const std::string w = "00" + (v.size() > 2 ? v.substr(2, 12) : std::string());
  const std::string inicio = RetiraBrancos(v.substr(0, 2));
  if (inicio != "00") {
    registra(E, T, "0040", "1678", inicio);
    conta();
  }
  const std::string cei = w.substr(2);
  std::string a = ValidaCeiVinculado(w);
  if (!ok(a)) {
    registra(E, T, a, "1603", cei);
    conta();
    return;
  }
  const std::string tipo = e("InInscrEstabelecimento");
  a = ValidaVinculadoInscricaoCei(campo::TipoInscricao{tipo}, campo::CeiVinculado{w});
  if (!ok(a)) {
    registra(E, T, a, "1601", tipoCgcCei(tipo));
    registra(E, T, a, "1603", cei);
    conta();
  }
}

// Covers two numbered checks that both depend on participa. In each, the single values are tested
// first, and the rule that joins them with participa runs only when none of them gave an error.
void ExecucaoAnalise::consistePat() {
  const std::string maior = e("NuVinculoPatMaior5");
  const std::string menor = e("NuVinculoPatMenor5");
  const std::string participa = e("InParticipaPAT");
  std::string a = ValidaQuantidadeVinculosPat(maior);
  const bool maiorOk = ok(a);
  if (!maiorOk) { registra(E, T, a, "3610", maior); conta(); }
  a = ValidaQuantidadeVinculosPat(menor);
  const bool menorOk = ok(a);
  if (!menorOk) { registra(E, T, a, "3611", menor); conta(); }
  if (maiorOk && menorOk) {
    // Participation "1" with both quantities at zero is answered here with 3626, without asking
    // the rule. Other combinations go to ValidaVinculosPat, for example maior "000010", menor
    // "000000" and participa "1".
    if (maior != "000000" || menor != "000000" || participa != "1")
      a = ValidaVinculosPat(campo::ParticipaPat{participa}, campo::VinculosPatMenor5{menor},
                            campo::VinculosPatMaior5{maior});
    else
      a = "3626";
    if (!ok(a)) {
      registra(E, T, a, "3122", participa);
      registra(E, T, a, "3610", maior);
      registra(E, T, a, "3611", menor);
      conta();
    }
  }
  // Check 29: the percentages.
  struct Percentual {
    const char* campo;
    const char* rotulo;
  };
  constexpr std::array<Percentual, 6> percentuais{{{"PoServicoProprio", "3612"},
                                                   {"PoAdmCozinha", "3613"},
                                                   {"PoRefeicaoConvenio", "3614"},
                                                   {"PoRefeicaoTransportadora", "3615"},
                                                   {"PoCestaAlimento", "3616"},
                                                   {"PoAlimentacaoConvenio", "3617"}}};
  // The driver tests the limit once for the two checks in this method, so it is tested again here.
  // Without this line check 29 would still begin after check 28 had reached the limit.
  if (excedeuLimite()) return;
  std::array<std::string, 6> valores;
  bool semErro = true;
  for (size_t i = 0; i < percentuais.size(); ++i) {
    valores[i] = e(percentuais[i].campo);
    a = ValidaPercentualPat(valores[i]);
    if (ok(a)) continue;
    // 3521 is a warning and leaves semErro true, so the joint rule below still runs with that
    // value. Any other failing code blocks the joint rule.
    if (a == "3521") {
      registra(W, T, a, percentuais[i].rotulo, valores[i]);
    } else {
      registra(E, T, a, percentuais[i].rotulo, valores[i]);
      conta();
      semErro = false;
    }
  }
  if (!semErro) return;
  a = ValidaPercentuaisPat(campo::ParticipaPat{participa},
                           PercentuaisPat{valores[0], valores[1], valores[2], valores[3], valores[4], valores[5]});
  // The joint result cannot be pinned on one percentage, so the participation flag and all six
  // values are logged: seven warning lines under one code.
  if (!ok(a)) {
    registra(W, T, a, "3122", participa);
    for (size_t i = 0; i < percentuais.size(); ++i) registra(W, T, a, percentuais[i].rotulo, valores[i]);
  }
}

// numero must be 0 to 3, since it indexes the table without a range check. The rows differ in when
// the forbidden-number rule runs: for 2 and 3 it comes before the test for a missing number, so
// blanks and zeros are judged too, while for 0 and 1 it sees only a filled number. Each counted
// failure ends the method, so a row adds at most one error.
void ExecucaoAnalise::consisteCnpjContribuicaoEstab(int numero) {
  const Contribuicao& k = Contribuicoes[static_cast<size_t>(numero)];
  const std::string c = e(k.cnpj);
  const std::string inscricao = e("CoCgcCeiEstabelecimento");
  // The lambda returns void, which lets the checks below log, count and leave in a single return
  // statement.
  auto falta = [&](const std::string& a) { registra(E, T, a, k.rotuloCnpj, c); conta(); };
  std::string a = ValidaPreenchimento(c, variante());
  if (!ok(a)) return falta(a);
  if (numero >= 2) {
    a = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{c}, campo::Inscricao{inscricao},
                                       Registro::Estabelecimento);
    if (!ok(a)) return falta(a);
  }
  if (!semCnpj(c)) {
    // This result is only a warning, so the error rules below still run after it. In row 0 one
    // fixed number is exempt from the warning.
    a = ValidaCnpjSindicatoEmpregadores(c);
    if (!ok(a) && !(numero == 0 && c == "11222333004250")) registra(W, T, a, k.rotuloCnpj, c);
    if (numero < 2) {
      a = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{c}, campo::Inscricao{inscricao},
                                         Registro::Estabelecimento);
      if (!ok(a)) return falta(a);
    }
    a = ValidaCnpjContribuicao(campo::CnpjContribuicao{c}, k.tipoCnpj, Registro::Estabelecimento, PermiteZeros::Sim);
    // 0050 and 0051 are accepted without a line, but 0052 is not, although check 3 tolerates it
    // for the establishment's own number.
    if (!umDe(a, {"0000", "0050", "0051"})) falta(a);
  } else if (numero == 1) {
    // Reached only for row 1 without a number. The missing number is weighed against the
    // InSindicalizada flag, and both fields are logged when the rule finds that they disagree.
    const std::string sindicalizada = e("InSindicalizada");
    a = ValidaAssociativaSindicalizada(campo::CnpjContribuicao{c}, campo::IndicadorSindicalizado{sindicalizada},
                                       Registro::Estabelecimento);
    if (!ok(a)) {
      registra(E, T, a, "3650", c);
      registra(E, T, a, "3703", sindicalizada);
      conta();
    }
  }
}

// Tests the amount alone first, then together with the CNPJ of the same row. The CNPJ is read
// afresh and its earlier result is not consulted, so a number rejected in checks 30-33 can appear
// again here as half of a pair.
void ExecucaoAnalise::consisteValorContribuicaoEstab(int numero) {
  const Contribuicao& k = Contribuicoes[static_cast<size_t>(numero)];
  const std::string valor = e(k.valor);
  const std::string c = e(k.cnpj);
  std::string a = ValidaPreenchimento(valor, variante());
  if (!ok(a)) { registra(E, T, a, k.rotuloValor, valor); conta(); return; }
  // In rows 2 and 3 a missing or zero amount ends here, once the presence rule has accepted it. In
  // rows 0 and 1 it goes on, so the last rule can still set a zero amount against the CNPJ.
  if (numero >= 2 && (valor.empty() || valor == "000000000")) return;
  a = ValidaValorContribuicaoEstabelecimento(valor);
  if (!ok(a)) { registra(E, T, a, k.rotuloValor, valor); conta(); return; }
  a = ValidaContribuicaoCnpjValor(campo::CnpjContribuicao{c}, campo::ValorContribuicao{valor}, k.tipoValor,
                                  campo::Vinculo{""}, variante(), Registro::Estabelecimento);
  if (!ok(a)) {
    registra(E, T, a, k.rotuloCnpj, c);
    registra(E, T, a, k.rotuloValor, valor);
    conta();
  }
}

// Takes one of two paths after the presence rule. With a number given, the rules run in sequence
// and the first failure ends the method with one counted error. Without one, a single rule weighs
// the missing number against the Sindical number, the negativa flag, the Simples option and the
// legal nature, and its failure is only a warning.
void ExecucaoAnalise::consisteCentralizada() {
  const std::string c = e("CoCNPJCentralizada");
  const std::string sindical = e("CoCNPJSindical");
  std::string a = ValidaPreenchimento(c, variante());
  if (!ok(a)) { registra(E, T, a, "3705", c); conta(); return; }
  if (!semCnpj(c)) {
    a = ValidaCnpjCentralizada(campo::CnpjCentralizada{c}, campo::Inscricao{e("CoCgcCeiEstabelecimento")},
                               PermiteZeros::Sim);
    if (!umDe(a, {"0000", "0050", "0051"})) { registra(E, T, a, "3705", c); conta(); return; }
    a = ValidaSindicalECentralizada(campo::CnpjContribuicao{sindical}, campo::CnpjCentralizada{c}, variante());
    if (!ok(a)) { registra(E, T, a, "3652", sindical); registra(E, T, a, "3705", c); conta(); return; }
    const std::string tipo = e("InInscrEstabelecimento");
    const std::string centralizada = e("InCentralizada");
    a = ValidaCentralizadora(campo::TipoInscricao{tipo}, campo::CnpjCentralizada{c},
                             campo::IndicadorCentralizada{centralizada}, variante());
    if (a == "3719") {
      registra(E, T, a, "1600", tipo); registra(E, T, a, "3705", c); conta();
    } else if (!ok(a)) {
      registra(E, T, a, "3726", centralizada); registra(E, T, a, "3705", c); conta();
    }
  } else {
    const std::string negativa = e("InLumoNegEstabelecimento");
    const std::string optante = e("InOptanteSimples");
    const std::string natureza = e("CoNaturezaJuridica");
    a = ValidaSindicalOuCentralizada(SindicalOuCentralizada{sindical, c, negativa, variante(), optante, natureza});
    if (!ok(a)) { registra(W, T, a, "3652", sindical); registra(W, T, a, "3705", c); }
  }
}

// Leaves at the first limit test that says stop. The braces keep names private to one check; a
// field that a later check also needs is read outside them, such as numero for 7 and 8, cep for
// 10, 11 and 13, and uf for 13 and 14. The variable a is reused throughout and holds only the
// latest answer, so it cannot tell a later check how an earlier one ended.
void ExecucaoAnalise::consisteEstabelecimento() {
  limpaContexto();
  std::string a;
  // A check that has begun always finishes; the limit is tested before each.
  auto parar = [this] { return excedeuLimite(); };

  if (parar()) return;
  {  // 1
    const std::string opcao = e("InOpcaoAberta");
    // Any filled option is an error, and its value only selects the text. A value outside 1 to 4,
    // such as "5", gets the last text.
    if (!opcao.empty()) {
      // The literal is split before "es" because a hex escape takes in every hex digit that
      // follows, and e is one. Joined, the escape would run on and no longer mean a single
      // character.
      const char* texto = (opcao == "1" || opcao == "2" || opcao == "3") ? "Outras op\xE7\xF5" "es"
                          : opcao == "4"                                 ? "Exclus\xE3o de estabelecimento"
                                                                         : "Atualiza\xE7\xE3o de estabelecimento";
      registra(E, T, "1677", "1666", texto);
      conta();
    }
  }
  if (parar()) return;
  {  // 2
    const std::string ano = e("AnBase");
    // Stored even when the year is rejected on the next line, because check 26 passes it to the
    // closing-date rule.
    anoChave_ = ano.substr(0, 5);
    if (ano != std::to_string(AnoBaseRegras)) { registra(E, T, "1911", "1658", ano); conta(); }
  }
  if (parar()) return;
  consisteInscricaoEstabelecimento();  // 3
  if (parar()) return;
  {  // 4
    const std::string prefixo = e("NuPrefixoEstabelecimento");
    a = ValidaPrefixo(prefixo);
    if (!ok(a)) { registra(E, T, a, "1602", prefixo); conta(); }
  }
  if (parar()) return;
  {  // 5
    std::string nome = RetiraBrancos(e("NoRazaoEstabelecimento"));
    const std::string inscricao = RetiraBrancos(e("CoCgcCeiEstabelecimento"));
    a = ValidaRazaoSocial(nome, campo::Inscricao{inscricao});
    if (!ok(a)) { registra(E, T, a, "1604", nome); conta(); }
  }
  if (parar()) return;
  {  // 6
    std::string rua = RetiraBrancos(e("EdEstabelecimento"));
    a = ValidaLogradouro(rua);
    if (!ok(a)) { registra(E, T, a, "1605", rua); conta(); }
  }
  const std::string numero = e("NuEnderecoEstabelecimento");
  if (parar()) return;
  a = ValidaNumeroLogradouro(numero);  // 7
  if (!ok(a)) { registra(E, T, a, "1606", numero); conta(); }
  if (parar()) return;
  {  // 8
    std::string compl_ = RetiraBrancos(e("TxComplemEstabelecimento"));
    a = ValidaComplemento(compl_);
    // The else-if runs the second rule only when the first accepts, and reuses a for its answer.
    // Checks 14, 15, 18, 19, 20, 23 and 24 follow the same pattern: the field alone first, then
    // the field against another one, with both logged when the pair fails.
    if (!ok(a)) {
      registra(E, T, a, "1607", compl_); conta();
    } else if (a = ValidaComplementoSemNumero(campo::NumeroLogradouro{numero}, campo::Complemento{compl_}); !ok(a)) {
      registra(E, T, a, "1606", numero); registra(E, T, a, "1607", compl_); conta();
    }
  }
  if (parar()) return;
  {  // 9
    std::string bairro = RetiraBrancos(e("NoBairroEstabelecimento"));
    a = ValidaBairro(bairro);
    if (!ok(a)) { registra(E, T, a, "1608", bairro); conta(); }
  }
  const std::string cep = e("CoCepEstabelecimento");
  if (parar()) return;
  a = ValidaCep(cep);  // 10
  if (!ok(a)) { registra(E, T, a, "1609", cep); conta(); }
  const std::string municipio = e("CoMunicipio");
  if (parar()) return;
  a = ValidaMunicipio(municipio);  // 11
  if (!ok(a)) {
    registra(E, T, a, "1610", municipio); conta();
  } else if (ok(ValidaCep(cep))) {
    // The CEP was validated again just above because a now holds the municipality's answer. A CEP
    // that check 10 has already reported is not compared here, which avoids a second error for the
    // same cause.
    a = ValidaCepMunicipio(campo::Cep{cep}, campo::Municipio{municipio}, SemCepMunicipal::Aceita);
    if (!ok(a)) { registra(E, T, a, "1609", cep); registra(E, T, a, "1610", municipio); conta(); }
  }
  if (parar()) return;
  {  // 12
    std::string nome = RetiraBrancos(e("NoMunicEstabelecimento"));
    a = ValidaNomeMunicipio(nome);
    if (!ok(a)) registra(W, T, a, "3667", nome);
  }
  const std::string uf = RetiraBrancos(e("SgUf"));
  if (parar()) return;
  a = ValidaUf(uf);  // 13
  if (!ok(a)) {
    registra(E, T, a, "1612", uf); conta();
  } else {
    // Only an accepted state is compared with the municipality and the CEP. Those two are passed
    // on whatever checks 10 and 11 found.
    consisteUfMunicipioCep(T, uf, RetiraBrancos(municipio), RetiraBrancos(cep));
  }
  const std::string ddd = RetiraBrancos(e("NuDDD"));
  if (parar()) return;
  a = ValidaDdd(ddd);  // 14
  if (!ok(a)) {
    registra(E, T, a, "1613", ddd); conta();
  } else if (a = ValidaDddUf(campo::Ddd{ddd}, campo::CodigoUf{codigoUf(uf)}); !ok(a)) {
    registra(W, T, a, "1612", uf); registra(W, T, a, "1613", ddd);
  }
  if (parar()) return;
  {  // 15
    const std::string fone = RetiraBrancos(e("NuTelefone"));
    a = ValidaTelefone(fone);
    if (!ok(a)) {
      registra(E, T, a, "1614", fone); conta();
    } else if (a = ValidaTelefoneCompleto(campo::Ddd{ddd}, campo::Telefone{fone}); !ok(a)) {
      // 3102 is softened to a warning. The severity decides both how the two lines are logged and
      // whether conta runs, so the two uses must stay in step. Check 19 treats 0363 the same way.
      const Severidade s = a == "3102" ? W : E;
      registra(s, T, a, "1613", ddd); registra(s, T, a, "1614", fone);
      if (s == E) conta();
    }
  }
  if (parar()) return;
  {  // 16
    std::string email = e("TxEmailEstabelecimento");
    a = ValidaEmail(email);
    if (!ok(a)) { registra(E, T, a, "1617", email); conta(); }
  }
  const std::string porte = RetiraBrancos(e("InPorte"));
  if (parar()) return;
  a = ValidaPorte(porte);  // 17
  if (!ok(a)) { registra(E, T, a, "3520", porte); conta(); }
  if (parar()) return;
  {  // 18
    const std::string optante = RetiraBrancos(e("InOptanteSimples"));
    a = ValidaOptanteSimples(optante);
    if (!ok(a)) {
      registra(E, T, a, "3123", optante); conta();
    } else if (a = ValidaSimplesPorte(campo::OptanteSimples{optante}, campo::Porte{porte}); !ok(a)) {
      registra(E, T, a, "3520", porte); registra(E, T, a, "3123", optante); conta();
    }
  }
  const std::string razao = e("NoRazaoEstabelecimento");
  if (parar()) return;
  {  // 19
    const std::string cnae = e("CoCnae2");
    a = ValidaCnae(cnae);
    if (!ok(a)) {
      registra(E, T, a, "1618", cnae); conta();
    } else if (a = ValidaCnaeRazaoSocial(campo::Cnae{cnae}, campo::RazaoSocial{razao}); !ok(a)) {
      const Severidade s = a == "0363" ? W : E;
      registra(s, T, a, "1618", cnae); registra(s, T, a, "1604", razao);
      if (s == E) conta();
    }
  }
  if (parar()) return;
  {  // 20
    const std::string natureza = e("CoNaturezaJuridica");
    a = ValidaNaturezaJuridica(natureza);
    if (!ok(a)) {
      registra(E, T, a, "1619", natureza); conta();
    } else if (a = ValidaNaturezaPrefeitura(campo::NaturezaJuridica{natureza}, campo::RazaoSocial{razao}); !ok(a)) {
      registra(W, T, a, "1619", natureza); registra(W, T, a, "1604", razao);
    }
  }
  if (parar()) return;
  consisteMesmaInscricao();  // 21
  if (parar()) return;
  {  // 22
    const std::string donos = e("NuProprietEstabelecimento");
    a = ValidaTamanhoNumerico(donos, "2");
    if (!ok(a)) { registra(E, T, a, "1621", donos); conta(); }
  }
  const std::string negativa = e("InLumoNegEstabelecimento");
  if (parar()) return;
  {  // 23
    const std::string mes = e("MeDataBase");
    a = ValidaMesDataBase(mes);
    if (!ok(a)) {
      registra(E, T, a, "1620", mes);  // not counted
    } else if (a = ValidaMesDataBaseObrigatorio(campo::MesDataBase{mes}, campo::IndicadorNegativa{negativa}); !ok(a)) {
      registra(E, T, a, "1620", mes); registra(E, T, a, "1622", negativa); conta();
    }
  }
  if (parar()) return;
  {  // 24
    a = ValidaIndicadorNegativa(negativa);
    const std::string tipo = e("InInscrEstabelecimento");
    const std::string vinculado = e("CoCgcVinculado");
    const std::string cei = vinculado.size() > 2 ? vinculado.substr(2, 12) : std::string();
    if (!ok(a)) {
      registra(E, T, a, "1622", negativa); conta();
    } else if (a = ValidaNegativaInscricao(campo::IndicadorNegativa{negativa}, campo::TipoInscricao{tipo},
                                           campo::CeiVinculado{cei});
               !ok(a)) {
      registra(E, T, a, "1622", negativa); registra(E, T, a, "1601", tipo); registra(E, T, a, "1603", cei); conta();
    }
  }
  if (parar()) return;
  consisteCeiVinculado();  // 25
  if (parar()) return;
  {  // 26
    const std::string indicador = e("InEncerramentoAtividade");
    const std::string data = e("DaEncerramentoAtividade");
    a = ValidaEncerramentoAtividade(campo::IndicadorEncerramento{indicador}, campo::DataEncerramento{data},
                                    campo::Ano{anoChave_}, variante());
    // 3516 concerns the date and the year, so it is logged with anoChave_; other failures are
    // logged with the closing flag instead. An empty answer passes like 0000 and needs its own
    // test, since ok() alone would call it a failure.
    if (a == "3516") {
      registra(E, T, a, "1669", data); registra(E, T, a, "1658", anoChave_); conta();
    } else if (!a.empty() && !ok(a)) {
      registra(E, T, a, "1669", data);
      conta();
      registra(E, T, a, "1668",
               indicador == "1" ? "Assinalado para encerramento das atividades" : "N\xE3o assinalado");
    }
  }
  if (parar()) return;
  {  // 27
    const std::string participa = e("InParticipaPAT");
    a = ValidaParticipaPat(participa);
    if (!ok(a)) { registra(E, T, a, "3122", participa); conta(); }
  }
  if (parar()) return;
  consistePat();  // 28, 29
  // The four numbers are checked before any of the amounts, which keeps the log in the order 30 to
  // 37. When the limit is reached midway, the remaining rows are left out.
  for (int i = 0; i < 4; ++i) {  // 30-33
    if (parar()) return;
    consisteCnpjContribuicaoEstab(i);
  }
  for (int i = 0; i < 4; ++i) {  // 34-37
    if (parar()) return;
    consisteValorContribuicaoEstab(i);
  }
  if (parar()) return;
  consisteCentralizada();  // 38
  if (parar()) return;
  {  // 39
    const std::string sind = e("InSindicalizada");
    a = ValidaIndicadorSindicalizado(sind);
    if (!ok(a)) { registra(E, T, a, "3703", sind); conta(); }
  }
  if (parar()) return;
  {  // 40
    const std::string atividade = RetiraBrancos(e("InAtividadeAnoBase"));
    a = ValidaAtividadeAnoBase(atividade);
    if (!ok(a)) { registra(E, T, a, "3669", atividade); conta(); }
  }
  if (parar()) return;
  {  // 41
    const std::string texto = RetiraBrancos(e("TxUsoEstabelecimento"));
    a = ValidaTextoUso(texto);
    if (!ok(a)) { registra(E, T, a, "1623", texto); conta(); }
  }
}

// There is no limit test in this method, so both checks run even when the limit has already been
// reached.
void ExecucaoAnalise::consisteContagens(int vinculos) {
  const std::string negativa = e("InLumoNegEstabelecimento");
  if (vinculos == 0 && negativa == "0") {
    // Logged as an error but not counted against the limit.
    registra(E, T, "1673", "1661", "0");
    registra(E, T, "1673", "1622", negativa);
  }
  const std::string texto = RetiraBrancos(e("NuEstrangeirosEstabelec"));
  // Text that is not numeric or is longer than nine characters counts as zero foreigners, which
  // switches the check below off. The length test also keeps std::stoll within range.
  const long long estrangeiros = EhNumerico(texto) && texto.size() <= 9 ? std::stoll(texto) : 0;
  // Warns when the foreigners exceed a third of the links, with the third rounded down, and only
  // from five links up. With 5 links, 5 / 3 gives 1, so one foreigner passes and two warn. With 8
  // links the third is 2 and the warning starts at three.
  if (vinculos > 4 && estrangeiros > 0 && vinculos / 3 < estrangeiros) {
    registra(W, T, "1670", "1661", std::to_string(vinculos));
    registra(W, T, "1670", "1659", std::to_string(estrangeiros));
  }
}

} // namespace gdlumo
