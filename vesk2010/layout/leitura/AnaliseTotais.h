#pragma once
// The analysis of the per-code totals lines of an outside declaration text:
// type 3 (declarant's own source), type 6 (fund or club) and type 9 (court
// annex, process and lawyer forms). Each compares the line with the group the
// analysis has just read: the source, the code, the number of beneficiary
// lines and, month by month, the sums of their three amount columns.

#include "vesk2010/layout/linha/EstadoGeracao.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ArquivoTexto;
class TContribuinte;
class TVesk;

// What the analysis hands every totals check.
struct TGrupoTotais {
  std::string codigo;        // withholding code of the group
  int quantidadeLinhas = 0;  // beneficiary lines read for the code
  // Series 0, 1 and 2: month by month, the sums in cents of the first,
  // second and third amount columns of those lines.
  TAcumuladoresCodigo somas;
};

// Where findings go: "Linha: N - message" to the message file and the line to
// the rejected-lines file (only while gravar is set), always counted.
struct TLogAnalise {
  bool gravar = true;
  ArquivoTexto& mensagens;
  ArquivoTexto& linhasRejeitadas;
  int& numeroLinha;
  int& contadorErros;
};

// Types 3 and 6: identidade is the declarant or the fund or club.
bool AnalisaLinhaTotais(TLogAnalise& log, const TContribuinte& identidade, const TGrupoTotais& grupo,
                        const std::string& linha);
// Type 9: identidade is the court source (a process from calendar year 2006,
// else the lawyer).
bool AnalisaLinhaTotaisJudicial(TLogAnalise& log, const TContribuinte& identidade, const TVesk& vesk,
                                const TGrupoTotais& grupo, const std::string& linha);

// The depositary and nature conditions every court-annex line shares; 0 when
// both hold, else the message (186 with the year, 263 or 259) in numero and
// argumentos.
struct TVerificacaoJudicial {
  std::uint16_t numero = 0;
  std::string argumentos;
};
TVerificacaoJudicial VerificaDepositario(const TVesk& vesk);
// Position of the declaration's nature among those allowed to it, -1 when absent.
int PosicaoNatureza(const TVesk& vesk);
// The court-annex nature check of the process form (259).
bool NaturezaRecusaProcesso(const TVesk& vesk);
// The court-annex nature check of the lawyer form (259).
bool NaturezaRecusaAdvogado(const TVesk& vesk);

} // namespace vesk
