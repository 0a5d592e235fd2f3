/*
 * Turns the notice line of a receipt file into what the fine notice, the summons and the payment
 * slip print. The line is first cut by fixed columns into a TLinhaNotificacao, whose type gives a
 * family letter; that letter, with the calendar year and the exercise, selects labels, formula and
 * legal paragraphs. Separate routines build the document numbers from the receipt's characters and
 * the declarant's number, and the slip's arguments from the parsed line. Nothing here keeps state
 * between calls. Fields read from the file stay CP1252 until they become a QString.
 */
#include "vesk2010/reports/recibo/NotificacaoRecibo.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/reports/recibo/ArquivoRecibo.h"

namespace vesk {

namespace {

// Columns count from 1 and both ends belong to the field: 92 to 92 is one character, 12 to 26 the
// fifteen digits of an amount.
std::string Campo(const std::string& nc, std::size_t de, std::size_t ate) { return ColunasRecibo(nc, de, ate); }

std::string Aparado(const std::string& texto) { return std::string(platform::trim(texto)); }

// An amount field of 15 digits, in cents; 0 when it is none.
std::int64_t Centavos(const std::string& texto) { return InteiroAte(Aparado(texto), 999'999'999'999'999).value_or(0); }

// A count of beneficiaries, 9 digits; 0 when it is none.
std::int64_t Quantidade(const std::string& texto) { return InteiroAte(Aparado(texto), 999'999'999).value_or(0); }

// yyyymmdd as dd/mm/yyyy; blank or broken stays empty.
std::string Data(const std::string& aaaammdd) {
  // Just the shape is tested, not the calendar: 20110231 comes out as 31/02/2011.
  if (aaaammdd.size() != 8 || aaaammdd.find_first_not_of("0123456789") != std::string::npos) return {};
  return aaaammdd.substr(6, 2) + "/" + aaaammdd.substr(4, 2) + "/" + aaaammdd.substr(0, 4);
}

// Character at a position counted from 1, blank when the text is shorter, so a short receipt
// number still gives a base of full length. The position must be at least 1, since 0 would index
// before the text.
char Na(const std::string& h, int posicao) {
  return static_cast<std::size_t>(posicao) <= h.size() ? h[static_cast<std::size_t>(posicao - 1)] : ' ';
}

} // namespace

// The same columns serve two readings. From 221 on, the line holds either a date (Periodo) or, for
// family D, two nine-digit counts, so both are cut here and the family decides which one means
// something. Amounts that are not numbers become 0 and broken dates become empty, so a bad line is
// not reported at this point. An empty type column reads as a null character, which belongs to no
// family.
TLinhaNotificacao::TLinhaNotificacao(const std::string& nc)
    : Tipo(Campo(nc, 92, 92)[0]), Local(Campo(nc, 3, 9)), Atraso(Campo(nc, 10, 11)),
      Imposto(Centavos(Campo(nc, 12, 26))), FormulaMulta(Campo(nc, 27, 76)), Multa(Centavos(Campo(nc, 77, 91))),
      Matricula(Aparado(Campo(nc, 93, 100))), Auditor(Aparado(Campo(nc, 101, 160))),
      AuditorFiscal(Campo(nc, 161, 161) == "1"), Delegacia(Campo(nc, 162, 162) == "1" || Campo(nc, 162, 162) == "2"),
      Vencimento(Data(Campo(nc, 213, 220))), Periodo(Data(Campo(nc, 221, 228))), Quantidade1(Campo(nc, 221, 229)),
      Quantidade2(Campo(nc, 230, 238)), Grupos(Campo(nc, 239, 244)), PrazoEntrega(Data(Campo(nc, 245, 252))) {}

// Types come in pairs that share a family: 1 and 5, 2 and 6, 3 and 7; 8 stands alone. Any other
// type, 4 included, gives a blank, which callers must treat as no family.
char FamiliaNotificacao(char tipo) {
  switch (tipo) {
  case '1':
  case '5': return 'A';
  case '2':
  case '6': return 'B';
  case '3':
  case '7': return 'C';
  case '8': return 'D';
  default: return ' ';
  }
}

// Selects the wording by year. The tests depend on their order: 2004 to 2007 must be caught before
// the comparison with 2008, which then leaves 2003 and earlier for branch 3. The year 2007 splits:
// with exercise 2007 it is branch 1, with another exercise branch 2. Comparing as text works
// because the years have four digits; an empty year lands in branch 3.
int RamoNotificacao(const std::string& ano, const std::string& exercicio) {
  if (ano == "2004" || ano == "2005" || ano == "2006" || (ano == "2007" && ano == exercicio)) return 1;
  if (ano == "2007") return 2;
  if (ano < "2008") return 3;
  return 4;
}

// The closing case must be tested before the table, which also lists 2004 to 2010 and would return
// the ordinary dates. A closing declaration of 2002 or 2003 does use the table. A year outside the
// table gets an empty first date and the line's Periodo as the second.
TPrazoEntrega PrazoEntrega(const std::string& ano, bool encerramento, const TLinhaNotificacao& nc) {
  static const std::pair<const char*, TPrazoEntrega> tabela[] = {
      {"2002", {"28/02/2003", "01/03/2003"}}, {"2003", {"27/02/2004", "01/03/2004"}},
      {"2004", {"28/02/2005", "01/03/2005"}}, {"2005", {"24/02/2006", "01/03/2006"}},
      {"2006", {"16/02/2007", "21/02/2007"}}, {"2007", {"15/02/2008", "18/02/2008"}},
      {"2008", {"27/02/2009", "02/03/2009"}}, {"2009", {"26/02/2010", "01/03/2010"}},
      {"2010", {"01/03/2011", "01/03/2011"}}};
  // A closing declaration of 2004 to 2010 has its own deadline, told by the
  // authority.
  if (encerramento && ano >= "2004" && ano <= "2010") return {nc.PrazoEntrega, nc.Periodo};
  for (const auto& [a, prazo] : tabela)
    if (ano == a) return prazo;
  return {{}, nc.Periodo};
}

// The divisor says how many units of the input make one real: 100 prints the cents as they are,
// 200 prints half of them. With 200, 20001 cents times 50 is 1000050 ten-thousandths, or 100,005,
// printed as 100,01. The divisor must divide the scale exactly, as the division is of integers.
// The largest amount of 15 digits times 100 still fits in 64 bits.
QString ValorRecibo(std::int64_t centavos, int divisor) {
  // Ten-thousandths, so that a half cent of the slip rounds away from zero.
  const std::int64_t escala = TMonetario::kEscala / divisor;
  return platform::cp1252ToQString(TMonetario::FormataValor(centavos * escala, 2, true));
}

// Fills the late-delivery labels first, then lets the family replace what differs. Family D
// rewrites nearly everything and returns early; A, B and C share the paragraphs and vary in
// formula, reduction and year wording. A label added to the defaults therefore also shows in
// family D unless it is replaced there.
TTextosNotificacao TextosNotificacao(const TLinhaNotificacao& nc, const std::string& ano,
                                     const std::string& exercicio) {
  TTextosNotificacao t;
  t.Prazo = QStringLiteral("PRAZO FINAL DA ENTREGA");
  t.Entrega = QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO");
  t.Atraso = QStringLiteral("QUANTIDADE DE MESES/FRAÇÃO DE ATRASO");
  t.Imposto = QStringLiteral("IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICd)");
  t.Formula = QStringLiteral("MULTA (ICd x NM x 2% )");
  t.MultaPagar = QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO A PAGAR");
  t.MultaQuadro = QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARAÇÃO");
  t.Demonstrativo = QStringLiteral("DEMONSTRATIVO DE APURAÇÃO DA MULTA POR ATRASO NA ENTREGA (ressalvados os valores "
                                   "mín. e máx. fixados em lei)");
  t.CodigoReceita = QStringLiteral("Código da Receita: 2170");
  t.ValorAtraso = platform::cp1252ToQString(nc.Atraso);
  t.ValorImposto = QStringLiteral("R$ ") + ValorRecibo(nc.Imposto);
  const QString multa = QStringLiteral("R$ ") + ValorRecibo(nc.Multa);
  const QString anoTexto = QString::fromStdString(ano);
  const char familia = FamiliaNotificacao(nc.Tipo);

  if (familia == 'D') {
    t.Prazo.clear();
    t.MostraPrazo = false;
    t.Entrega = QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO RETIFICADORA");
    t.Atraso = QStringLiteral("QTDE. DE INFORMAÇÕES OMITIDAS NA VESK ORIGINAL");
    // The sign is dropped, so the order of the two counts does not matter: 000000100 and 000000120
    // print 20. A count that is no number enters as 0.
    const std::int64_t a = Quantidade(nc.Quantidade1), b = Quantidade(nc.Quantidade2);
    t.ValorAtraso = QString::number(a > b ? a - b : b - a);
    t.Imposto = QStringLiteral("QTDE. DE GRUPOS DE 10 INFORMAÇÕES INCORRETAS (QG)");
    t.ValorImposto = platform::cp1252ToQString(nc.Grupos);
    t.Formula = QStringLiteral("MULTA (QG * R$ 20,00)");
    t.MultaPagar = t.MultaQuadro = QStringLiteral("MULTA POR APRESENTAR DECLARAÇÃO INCORRETA");
    t.Demonstrativo = QStringLiteral("DEMONSTRATIVO DE APURAÇÃO DA MULTA POR APRESENTAR DECLARAÇÃO INCORRETA");
    t.CodigoReceita = QStringLiteral("Código da Receita: 0381");
    t.Fatos = {
        QStringLiteral("A apresentação da declaração com informações inexatas, incompletas ou omitidas sujeita o "
                       "contribuinte à multa de R$ 20,00 para cada grupo de 10 informações incorretas ou omitidas."),
        QStringLiteral("O   contribuinte  apresentou  uma  Vesk,  porém, sem   as  informações  completas  de  todos  "
                       "os  beneficiários.   Após  o  prazo  estipulado  na Intimação, apresentou Vesk completando as "
                       "informações omitidas."),
        QStringLiteral("Fica o contribuinte notificado a recolher, no prazo de trinta dias contados da ciência desta "
                       "notificação, o crédito tributário no montante de ") +
            multa +
            QStringLiteral(", correspondente  à  multa por omitir  ou  prestar informações incorretas na Vesk do  "
                           "ano-calendário  de ") +
            anoTexto + QStringLiteral("."),
        QStringLiteral("O contribuinte poderá apresentar impugnação, no mesmo prazo, à unidade da Secretaria da "
                       "Tolvane do Brasil do seu domicílio tributário."),
        QStringLiteral("O pagamento à vista terá redução de 50% e o pedido de parcelamento antes do vencimento desta "
                       "notificação, de 40%."),
    };
    return t;
  }
  // An unknown family keeps the default labels and gets no paragraphs in Fatos.
  if (familia == ' ') return t;

  const int ramo = RamoNotificacao(ano, exercicio);
  const bool soImposto = ramo == 3;
  const QString sigla = soImposto ? QStringLiteral("ID") : QStringLiteral("ICD");
  // The factor is the part still owed, not the reduction: the paragraph of family B speaks of
  // twenty-five percent off, hence 75%. Family B in branch 3 gives MULTA (ID x NM x 2% x 75%).
  const QString reducao = familia == 'A' ? QStringLiteral(" x 50%") : familia == 'B' ? QStringLiteral(" x 75%") : QString();
  t.Formula = QStringLiteral("MULTA (") + sigla + QStringLiteral(" x NM x 2%") + reducao + QStringLiteral(")");
  t.Imposto = soImposto ? QStringLiteral("IMPOSTO DECLARADO - (ID)")
                        : QStringLiteral("IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICD)");
  const QString simples = ramo == 1 || ramo == 3 ? QStringLiteral("Simples") : QStringLiteral("Simples Nacional");
  const QString base = soImposto ? QStringLiteral("do imposto informado") : QStringLiteral("dos tributos e contribuições informados");
  // Left without a final period, because each family's ending below supplies it.
  QString notificacao = QStringLiteral("Fica o contribuinte notificado, nos termos da legislação em vigor, a recolher "
                                       "no prazo de trinta dias contados da ciência desta notificação o crédito "
                                       "tributário de ") +
                        multa +
                        QStringLiteral(", correspondente à multa por atraso na entrega da Vesk do ano-calendário de ") +
                        anoTexto;
  if (familia == 'A')
    notificacao += QStringLiteral(", reduzida em cinquenta por cento por ter sido a entrega espontânea, salvo quando "
                                  "se tratar da multa mínima.");
  else if (familia == 'B')
    notificacao += QStringLiteral(", reduzida em vinte e cinco por cento por ter sido a declaração apresentada no "
                                  "prazo fixado em intimação, salvo quando se tratar da multa mínima.");
  else
    notificacao += QStringLiteral(".");
  t.Fatos = {
      QStringLiteral("A entrega da declaração após o prazo legal sujeita o contribuinte à multa de 2% ao mês-calendário "
                     "ou fração, incidente sobre o montante ") +
          base +
          QStringLiteral(", limitada a 20%, observado o valor mínimo de R$ 200,00 para pessoa física e para pessoa "
                         "jurídica optante pelo ") +
          simples + QStringLiteral(", e de R$ 500,00 nos demais casos."),
      notificacao,
      QStringLiteral("O contribuinte poderá apresentar impugnação no prazo de trinta dias contados da ciência desta "
                     "notificação, dirigida à Delegacia da Tolvane do Brasil de Julgamento."),
      QStringLiteral("O pagamento à vista terá redução de 50% e o pedido de parcelamento antes do vencimento desta "
                     "notificação, de 40%."),
  };
  return t;
}

// The receipt number as printed: the given characters followed by their check digits.
std::string NumeroReciboNotificacao(const std::string& h) {
  std::string dv;
  TNumeroRecibo::CalculaDV(h, dv);
  return h + dv;
}

// The base is a 1, ten receipt characters in a fixed shuffled order and the next to last character
// of the unmasked declarant number; the check digits are computed over all twelve. From ABCDEFGHIJ
// and a number ending in 47 the base is 1EBJAGCFIDH4. A number shorter than two characters puts a
// blank there, keeping the length.
std::string NumeroNotificacao(const std::string& h, const std::string& niDeclarante) {
  const std::string ni = TNi::RemoveMascara(niDeclarante);
  std::string base = "1";
  for (int p : {5, 2, 10, 1, 7, 3, 6, 9, 4, 8}) base += Na(h, p);
  base += ni.size() >= 2 ? ni[ni.size() - 2] : ' ';
  std::string dv;
  TNumeroNotificacao::CalculaDV(base, dv);
  return base + dv;
}

// Built like the notice number, but with another shuffle, the last character of the declarant
// number and its own check digit class. ABCDEFGHIJ and a number ending in 47 give 1FACEHJBDIG7.
// The order of positions is part of the number, so changing it changes every number printed.
std::string NumeroIntimacao(const std::string& h, const std::string& niDeclarante) {
  std::string base = "1";
  for (int p : {6, 1, 3, 5, 8, 10, 2, 4, 9, 7}) base += Na(h, p);
  base += niDeclarante.empty() ? ' ' : niDeclarante.back();
  std::string dv;
  TNumeroIntimacao::CalculaDV(base, dv);
  return base + dv;
}

// The slip takes its arguments by position, so the order and the blank fillers must stay. The code
// 0381 or 2170 has to agree with CodigoReceita in TextosNotificacao.
std::array<std::string, 17> ArgumentosBolk(const TLinhaNotificacao& nc, const std::string& nome,
                                           const std::string& niDeclarante, const std::string& periodo,
                                           const std::string& dataRecepcao) {
  const bool d = FamiliaNotificacao(nc.Tipo) == 'D';
  // Half the fine, matching the 50% reduction for payment at once that the notice text grants:
  // 50000 cents print as 250,00. The same value goes in twice, around the two zero amounts.
  const std::string valor = platform::qstringToCp1252(ValorRecibo(nc.Multa, 200));
  std::string mensagem = platform::utf8ToCp1252("Os valores constantes nos campos 07, 08, 09 e 10  estão expressos em Real.");
  if (d) mensagem += " ";
  return {nome, " ", d ? dataRecepcao : periodo, niDeclarante, d ? "0381" : "2170", " ", nc.Vencimento, valor,
          "0,00", "0,00", valor, "Vesk 2010", mensagem, nc.Vencimento, " ", " ", "1"};
}

} // namespace vesk
