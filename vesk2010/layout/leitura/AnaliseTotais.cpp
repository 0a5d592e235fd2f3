/*
 * Compares the totals lines of a text with the code, line count and sums held in a TGrupoTotais.
 * The source's number is validated and matched first, then the code, count, blank columns and
 * sums, and the first failing stage ends the analysis with false. Judicial lines must first pass
 * rules on the declaration itself, then take a process or a lawyer form. The lawyer form shares
 * ConfereCodigoESomas with ordinary lines; the process form has a longer number, which moves its
 * later fields three columns to the right.
 */
#include "vesk2010/layout/leitura/AnaliseTotais.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Contribuinte.h"

namespace vesk {

namespace {

// gravar is a parameter, not read from the log here, because some judicial refusals pass true
// whatever log.gravar says. The text handed back by the call is dropped.
void Registra(TLogAnalise& log, bool gravar, std::uint16_t numero, std::string_view argumentos,
              const std::string& linha) {
  std::string texto;
  RegistraErroLinhaLog(gravar, numero, argumentos, log.mensagens, log.linhasRejeitadas, texto, linha,
                       log.numeroLinha, log.contadorErros);
}

// Must succeed before a field reaches std::stoll, which throws when it finds no number. The widths
// used here, 8 and 15 digits, fit in 64 bits.
bool Digitos(std::string_view campo, std::size_t tamanho) {
  return campo.size() == tamanho && SomenteDigitos(campo);
}

// Count field: digits only, then the expected number (132, 220).
bool ConfereQuantidade(TLogAnalise& log, std::string_view campo, int esperada, const std::string& linha) {
  if (!Digitos(campo, 8)) {
    Registra(log, log.gravar, 132, {}, linha);
    return false;
  }
  // Compared as numbers, so leading zeros do not matter: 00000012 matches 12.
  if (std::stoll(std::string(campo)) != esperada) {
    Registra(log, log.gravar, 220, {}, linha);
    return false;
  }
  return true;
}

// The month blocks start at inicio: every field must be digits (132, once),
// then each must equal its sum (221, once).
bool ConfereSomas(TLogAnalise& log, std::string_view linha, int inicio, const std::string& linhaTexto) {
  for (int m = 0; m < 13; ++m)
    for (int c = 0; c < 3; ++c) {
      // Each of the 13 blocks has three 15-column fields. From 103, the third field of the second
      // block starts at 103 + 45 + 30 = 178, and the last field of all ends at 687, just before
      // the blank columns at 688.
      const int col = inicio + 45 * m + 15 * c;
      if (!Digitos(Colunas(linha, col, col + 14), 15)) {
        Registra(log, log.gravar, 132, {}, linhaTexto);
        return false;
      }
    }
  return true;
}

// Relies on ConfereSomas, or the equivalent loop of the process form, having found digits in all
// 39 fields.
bool ComparaSomas(TLogAnalise& log, std::string_view linha, int inicio, const TGrupoTotais& grupo,
                  const std::string& linhaTexto) {
  for (int m = 0; m < 13; ++m)
    for (int c = 0; c < 3; ++c) {
      const int col = inicio + 45 * m + 15 * c;
      const std::int64_t centavos = std::stoll(std::string(Colunas(linha, col, col + 14)));
      // Blocks count from 0 in the line but from 1 in somas, hence m + 1.
      if (centavos != grupo.somas(c, m + 1)) {
        Registra(log, log.gravar, 221, {}, linhaTexto);
        return false;
      }
    }
  return true;
}

// What follows the source's number on every totals line: its code, the
// count of its beneficiary lines, the blank columns and the sums.
bool ConfereCodigoESomas(TLogAnalise& log, const TGrupoTotais& grupo, const std::string& linha) {
  if (Colunas(linha, 24, 27) != grupo.codigo) {
    Registra(log, log.gravar, 219, {}, linha);
    return false;
  }
  if (!ConfereQuantidade(log, Colunas(linha, 28, 35), grupo.quantidadeLinhas, linha)) return false;
  if (!ColunasEmBranco(linha, 36, 102) || !ColunasEmBranco(linha, 688, 717)) {
    Registra(log, log.gravar, 208, {}, linha);
    return false;
  }
  // Two full passes: a malformed field in the last block is reported as 132 even if an earlier sum
  // is also wrong.
  if (!ConfereSomas(log, linha, 103, linha)) return false;
  return ComparaSomas(log, linha, 103, grupo, linha);
}

} // namespace

// The kind of number expected comes from identidade, not from the line, and any kind but CNPJ is
// read as a CPF. The number is validated before the comparison, so a malformed one gets its own
// error instead of 217.
bool AnalisaLinhaTotais(TLogAnalise& log, const TContribuinte& identidade, const TGrupoTotais& grupo,
                        const std::string& linha) {
  std::string lido;
  if (identidade.TipoNi() == TiposNi::Cnpj) {
    lido = std::string(Colunas(linha, 10, 23));
    if (TNi::ValidaCnpj(lido, false, false) != 0) {
      Registra(log, log.gravar, 78, {}, linha);
      return false;
    }
  } else {
    lido = std::string(Colunas(linha, 13, 23));
    if (TNi::ValidaCpf(lido, false) != 0) {
      Registra(log, log.gravar, 77, {}, linha);
      return false;
    }
    // A CPF has 11 digits in a 14-column field, so the three columns before it must be zeros.
    if (Colunas(linha, 10, 12) != "000") {
      Registra(log, log.gravar, 230, "CPF do declarante", linha);
      return false;
    }
  }
  if (lido != identidade.ObtemNi()) {
    Registra(log, log.gravar, 217, {}, linha);
    return false;
  }
  return ConfereCodigoESomas(log, grupo, linha);
}

// An empty result, with numero 0, means there is no objection. Years compare as text, which orders
// four-digit years correctly: 2003 gives 186 with the year as argument, 2004 gives 263 without
// one.
TVerificacaoJudicial VerificaDepositario(const TVesk& vesk) {
  if (vesk.DepositarioJudicial != 0) return {};
  const std::string& ano = vesk.ObtemAnoCalendario();
  if (ano < "2004") return {186, ano};
  return {263, {}};
}

// Matches by pointer, not by code, so the nature must be the very object in the permitted list; -1
// means it is not there.
int PosicaoNatureza(const TVesk& vesk) {
  const auto& permitidas = vesk.ObtemNaturezas().Permitidas();
  for (std::size_t i = 0; i < permitidas.size(); ++i)
    if (permitidas[i] == vesk.ObtemNatureza()) return static_cast<int>(i);
  return -1;
}

// Positions 0, 3 and 4 are accepted in any year. The rest, including -1 for a nature not in the
// list, are refused after 2004; 2004 itself still passes.
bool NaturezaRecusaAdvogado(const TVesk& vesk) {
  const int p = PosicaoNatureza(vesk);
  return p != 0 && p != 3 && p != 4 && vesk.ObtemAnoCalendario() > "2004";
}

// Narrower than the lawyer rule: code 7 and layout versions above 5 are exempt. Position 1 in 2006
// with another code is refused in version 5 but accepted in version 6.
bool NaturezaRecusaProcesso(const TVesk& vesk) {
  const TNatureza* natureza = vesk.ObtemNatureza();
  return NaturezaRecusaAdvogado(vesk) && !(natureza && natureza->Codigo() == 7) &&
         vesk.ObtemVersaoLeiaute() <= 5;
}

bool AnalisaLinhaTotaisJudicial(TLogAnalise& log, const TContribuinte& identidade, const TVesk& vesk,
                                const TGrupoTotais& grupo, const std::string& linha) {
  if (const TVerificacaoJudicial d = VerificaDepositario(vesk); d.numero != 0) {
    // Passes true, as do the nature and incomplete-number refusals below, so these do not depend
    // on log.gravar.
    Registra(log, true, d.numero, d.argumentos, linha);
    return false;
  }
  const bool processo = vesk.ObtemAnoApos2005();
  if (processo ? NaturezaRecusaProcesso(vesk) : NaturezaRecusaAdvogado(vesk)) {
    Registra(log, true, 259, {}, linha);
    return false;
  }
  if (processo) {
    const std::string numero(Colunas(linha, 10, 26));
    // The number takes 17 columns; if trimming shortens it, it is incomplete and is refused before
    // validation.
    if (Apara(numero).size() < 17) {
      Registra(log, true, 230, platform::utf8ToCp1252("número do processo"), linha);
      return false;
    }
    // An identity of another kind ends the analysis without registering an error; the lawyer form
    // does the same with a process identity.
    if (identidade.TipoNi() != TiposNi::Processo) return false;
    if (const std::uint16_t n = Contribuinte::TProcesso::ValidaProcesso(numero, false); n != 0) {
      Registra(log, log.gravar, n, {}, linha);
      return false;
    }
    if (numero != identidade.ObtemNi()) {
      Registra(log, log.gravar, 218, {}, linha);
      return false;
    }
    if (Colunas(linha, 27, 30) != grupo.codigo) {
      Registra(log, log.gravar, 219, {}, linha);
      return false;
    }
    if (!ConfereQuantidade(log, Colunas(linha, 31, 38), grupo.quantidadeLinhas, linha)) return false;
    if (!ColunasEmBranco(linha, 39, 105) || !ColunasEmBranco(linha, 691, 700)) {
      Registra(log, log.gravar, 208, {}, linha);
      return false;
    }
    // Every field of the first faulty month is named; later months are not read.
    bool falhou = false;
    for (int m = 0; m < 13 && !falhou; ++m)
      for (int c = 0; c < 3; ++c) {
        const int col = 106 + 45 * m + 15 * c;
        if (!Digitos(Colunas(linha, col, col + 14), 15)) {
          // The number named is the field's place within the month, 1 to 3, not a column of the
          // line.
          Registra(log, log.gravar, 133, "coluna " + std::to_string(c + 1), linha);
          falhou = true;
        }
      }
    if (falhou) return false;
    // Reached only when all the fields are digits, as ComparaSomas requires.
    return ComparaSomas(log, linha, 106, grupo, linha);
  }

  // Lawyer form.
  const std::uint8_t tipo = identidade.TipoNi();
  if (tipo == TiposNi::Processo) return false;
  std::string lido;
  if (tipo == TiposNi::Cpf) {
    lido = std::string(Colunas(linha, 13, 23));
    if (TNi::ValidaCpf(lido, false) != 0) {
      Registra(log, log.gravar, 77, {}, linha);
      return false;
    }
    if (Colunas(linha, 10, 12) != "000") {
      Registra(log, log.gravar, 230, "CPF do declarante", linha);
      return false;
    }
  } else {
    lido = std::string(Colunas(linha, 10, 23));
    // Registers the number returned by the validation itself, where AnalisaLinhaTotais uses a
    // fixed 78.
    if (const std::uint16_t n = TNi::ValidaCnpj(lido, false, false); n != 0) {
      Registra(log, log.gravar, n, {}, linha);
      return false;
    }
  }
  if (lido != identidade.ObtemNi()) {
    Registra(log, log.gravar, 218, {}, linha);
    return false;
  }
  return ConfereCodigoESomas(log, grupo, linha);
}

} // namespace vesk
