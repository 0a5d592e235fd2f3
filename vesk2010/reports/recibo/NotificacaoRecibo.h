#pragma once
// The fine notice and the summons that a receipt may carry (the REC file's
// NC line): the fields of that line, the notice family and year branch, the
// captions, deadline, paragraphs and identification numbers the printout
// composes around them, and the 17 texts of the payment slip. Pure
// functions of text, testable without a report.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>

namespace vesk {

// The fields of an NC line (columns as the authority writes them).
struct TLinhaNotificacao {
  explicit TLinhaNotificacao(const std::string& nc);
  char Tipo = ' ';             // column 92
  std::string Local;           // 3-9
  std::string Atraso;          // 10-11, months or fractions of delay
  std::int64_t Imposto = 0;    // 12-26, cents
  std::string FormulaMulta;    // 27-76, printed as it is
  std::int64_t Multa = 0;      // 77-91, cents
  std::string Matricula;       // 93-100, trimmed
  std::string Auditor;         // 101-160, trimmed
  bool AuditorFiscal = false;  // 161 "1"
  bool Delegacia = false;      // 162 "1" or "2"
  std::string Vencimento;      // 213-220 as dd/mm/yyyy (empty when blank)
  std::string Periodo;         // 221-228 as dd/mm/yyyy
  std::string Quantidade1;     // 221-229
  std::string Quantidade2;     // 230-238
  std::string Grupos;          // 239-244
  std::string PrazoEntrega;    // 245-252 as dd/mm/yyyy
};

// 'A' (50% reduction), 'B' (25%), 'C' (none), 'D' (incorrect or omitted
// information), ' ' (any other kind: late-filing captions, no paragraphs).
char FamiliaNotificacao(char tipo);
// The year branch of families A to C, 1 to 4.
int RamoNotificacao(const std::string& ano, const std::string& exercicio);

// The deadline printed and the slip's period date for a calendar year;
// empty deadline for other years (the period stays the NC line's).
struct TPrazoEntrega {
  std::string Prazo;
  std::string Periodo;
};
TPrazoEntrega PrazoEntrega(const std::string& ano, bool encerramento, const TLinhaNotificacao& nc);

// The captions and paragraphs of a notice.
struct TTextosNotificacao {
  QString Demonstrativo, Prazo, Entrega, Atraso, Imposto, Formula, MultaPagar, MultaQuadro, CodigoReceita;
  QString ValorAtraso, ValorImposto;
  bool MostraPrazo = true;
  QStringList Fatos;
};
TTextosNotificacao TextosNotificacao(const TLinhaNotificacao& nc, const std::string& ano,
                                     const std::string& exercicio);

// Identification numbers (h: HASH_DECL of the receipt settings).
std::string NumeroReciboNotificacao(const std::string& h);
std::string NumeroNotificacao(const std::string& h, const std::string& niDeclarante);
std::string NumeroIntimacao(const std::string& h, const std::string& niDeclarante);

// "1.234,56" of an amount in cents (half away from zero on a half cent).
QString ValorRecibo(std::int64_t centavos, int divisor = 100);

// The 17 texts of the payment slip, in the library's order.
std::array<std::string, 17> ArgumentosBolk(const TLinhaNotificacao& nc, const std::string& nome,
                                           const std::string& niDeclarante, const std::string& periodo,
                                           const std::string& dataRecepcao);

} // namespace vesk
