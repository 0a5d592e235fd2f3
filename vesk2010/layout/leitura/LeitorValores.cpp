/*
 * Takes the monthly amounts of one fixed-width text line into an item and gathers what is wrong
 * with them as text. Each of the four public readers turns the mark near the end of the line into
 * a variant index, refuses what it cannot accept, then describes the three amount columns in a
 * small table that LeVariante walks for thirteen months. Refusals replace the message and end the
 * reading, while bad amounts append to it and reading goes on. The caller keeps the array of
 * variants already read across the lines of one item, which is how a repeated variant is noticed.
 */
#include "vesk2010/layout/leitura/LeitorValores.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <functional>

namespace vesk {

namespace {

// What a column of a variant does with its amount.
enum class Acao {
  Ignora,      // read nothing
  Masculino,   // into the item; failure " inválido ..."
  Feminino,    // into the item; failure " inválida ..."
  Zeros,       // must be fifteen zeros
};

using Destino = std::function<TMonetario&(TVeskItem&, int)>;

// destino is called only for Masculino and Feminino, so entries with Zeros may leave it empty.
// Changing such an entry to a reading action without giving it a destination would make the
// std::function call throw.
struct ColunaVariante {
  const char* rotulo = "";  // UTF-8
  Acao acao = Acao::Ignora;
  Destino destino;
};

// The position in the array is the position on the line: column c of a month starts 15 * c
// characters after that month's first amount.
struct Variante {
  std::array<ColunaVariante, 3> colunas;
};

// The literals here are UTF-8 and the messages are built in code page 1252, so any text with
// accents has to pass through here before it is appended.
std::string Cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// Converted on first use and then shared by every call. The two wordings differ only in
// grammatical gender, to agree with the column label in front of them.
const std::string& FalhaMasculino() {
  static const std::string t = Cp(" inválido ou excede o máximo permitido de R$ 99.999.999.999,99.");
  return t;
}
const std::string& FalhaFeminino() {
  static const std::string t = Cp(" inválida ou excede o máximo permitido de R$ 99.999.999.999,99.");
  return t;
}
const std::string& FalhaZeros() {
  static const std::string t = " esta coluna deve ser preenchida com zeros.";
  return t;
}

// Reads the three columns of a variant for the thirteen months; month m's
// first amount starts at column base + 45*m.
void LeVariante(std::string_view linha, int base, const Variante& v, TVeskItem& item, std::string& mensagem) {
  // Months count from 1 to match the item's accessors. With base 58 the first amount starts at 58
  // + 45 = 103 and the last ends at 58 + 585 + 30 + 14 = 687, just before the mark in 688. Base 61
  // shifts all of this by three, from 106 to 690, before the mark in 691.
  for (int m = 1; m <= 13; ++m) {
    for (int c = 0; c < 3; ++c) {
      const ColunaVariante& col = v.colunas[static_cast<std::size_t>(c)];
      // An ignored column is not even checked: whatever it holds, the item keeps its value and no
      // message appears.
      if (col.acao == Acao::Ignora) continue;
      const int inicio = base + 45 * m + 15 * c;
      const std::string_view campo = Colunas(linha, inicio, inicio + 14);
      const std::string& mes = AbreviaturasMeses[static_cast<std::size_t>(m - 1)];
      if (col.acao == Acao::Zeros) {
        // The month table counts from 0, hence m - 1 above. A column that must be zero is compared
        // as text and never reaches the item.
        if (!SomenteZeros(campo, 15)) mensagem += Cp(col.rotulo) + mes + FalhaZeros();
        continue;
      }
      // The length is tested first, so a field cut off by a short line is reported without being
      // handed to LeCampoFixo. One failure does not stop the loop: a line can gather up to 39
      // messages, and the amounts that could be read stay in the item.
      if (campo.size() != 15 || col.destino(item, m).LeCampoFixo(campo) != 0)
        mensagem += Cp(col.rotulo) + mes + (col.acao == Acao::Feminino ? FalhaFeminino() : FalhaMasculino());
    }
  }
}

// Series accessors.
TMonetario& Rend(TVeskItem& i, int m) { return i.Rendimentos().Rendimento(m); }
// Ded holds the deductions as one amount, for the layouts that give them a single column. Ofi,
// Dep, Pen and Pri hold them split by kind, for the layouts with two marks.
TMonetario& Ded(TVeskItem& i, int m) { return i.Rendimentos().Deducoes(m); }
TMonetario& Imp(TVeskItem& i, int m) { return i.Rendimentos().ImpostoRetido(m); }
TMonetario& Ofi(TVeskItem& i, int m) { return i.Rendimentos().PrevidenciaOficial(m); }
TMonetario& Dep(TVeskItem& i, int m) { return i.Rendimentos().Dependentes(m); }
TMonetario& Pen(TVeskItem& i, int m) { return i.Rendimentos().PensaoAlimenticia(m); }
TMonetario& Pri(TVeskItem& i, int m) { return i.Rendimentos().PrevidenciaPrivada(m); }
// From here to Depo the accessors reach the suspended, court-related side of the item. They mirror
// the main ones, so a variant table changes sides just by naming the other set.
TMonetario& SRend(TVeskItem& i, int m) { return i.SubJudice().Rendimento(m); }
TMonetario& SDed(TVeskItem& i, int m) { return i.SubJudice().Deducoes(m); }
TMonetario& SImp(TVeskItem& i, int m) { return i.SubJudice().ImpostoRetido(m); }
TMonetario& SOfi(TVeskItem& i, int m) { return i.SubJudice().PrevidenciaOficial(m); }
TMonetario& SDep(TVeskItem& i, int m) { return i.SubJudice().Dependentes(m); }
TMonetario& SPen(TVeskItem& i, int m) { return i.SubJudice().PensaoAlimenticia(m); }
TMonetario& SPri(TVeskItem& i, int m) { return i.SubJudice().PrevidenciaPrivada(m); }
TMonetario& Depo(TVeskItem& i, int m) { return i.SubJudice().DepositoJudicial(m); }
TMonetario& CAnt(TVeskItem& i, int m) { return i.Compensacao().CompensadoAnosAnteriores(m); }
TMonetario& CAtu(TVeskItem& i, int m) { return i.Compensacao().CompensadoAnoAtual(m); }

// Each label starts with a blank to part it from the message before it and ends in a slash because
// the month's abbreviation is appended directly.
constexpr const char* kRendimento = " Rendimento(1ª Coluna) /";
constexpr const char* kDeducao = " Dedução(2ª Coluna) /";
constexpr const char* kImposto = " Imposto(3ª Coluna) /";
constexpr const char* kComp1 = " Compensação(1ª Coluna) /";
constexpr const char* kComp2 = " Compensação(2ª Coluna) /";
constexpr const char* kComp3 = " Compensação(3ª Coluna) /";
constexpr const char* kDepo1 = " Depósito(1ª Coluna) /";
constexpr const char* kDepo2 = " Depósito(2ª Coluna) /";
constexpr const char* kDepo3 = " Depósito(3ª Coluna) /";

// Amounts compensated from earlier years come first and those of the current year second. The
// third column has no meaning here and must be zeros.
Variante Compensacao() {
  return {{{{kComp1, Acao::Feminino, CAnt}, {kComp2, Acao::Feminino, CAtu}, {kComp3, Acao::Zeros, {}}}}};
}
Variante Deposito() {
  return {{{{kDepo1, Acao::Masculino, Depo}, {kDepo2, Acao::Zeros, {}}, {kDepo3, Acao::Zeros, {}}}}};
}

// Main or suspended line of the one-column readers. Under the rules from 2007
// the deductions travel elsewhere: the column is either ignored or must hold
// zeros.
Variante Rendimentos(bool suspensa, Acao segunda, const char* rotuloSegunda) {
  // Only the second column depends on the caller. The destination is filled in even when the
  // action is Ignora or Zeros, and is then left unused.
  return {{{{kRendimento, Acao::Masculino, suspensa ? Destino(SRend) : Destino(Rend)},
            {rotuloSegunda, segunda, suspensa ? Destino(SDed) : Destino(Ded)},
            {kImposto, Acao::Masculino, suspensa ? Destino(SImp) : Destino(Imp)}}}};
}

// Asks the rules attached to the item's declaration, which is a separate question from the layout
// year that LeiauteArquivo2007 asks.
bool Regras2007(const TVeskItem& item) { return item.Vesk().Regras().Regras2007(); }

// The file's layout year is from the rules of 2007 on.
bool LeiauteArquivo2007(const TVesk& vesk) {
  const std::string& ano = vesk.ObtemAnoLeiaute();
  // Years are compared as text, which orders four-digit years correctly. 2008 qualifies by itself,
  // but 2007 only when the original special situation is 0.
  return ano > "2007" || (ano == "2007" && vesk.ObtemSituacaoEspecialOrigem() == 0);
}

// Columns 1-8, two blanks and why the code refuses court values.
std::string SemValoresJudiciais(std::string_view linha, const TVeskItem& item, std::uint16_t numero,
                                bool porAno) {
  const std::string& ano = item.Vesk().ObtemAnoCalendario();
  std::string texto(Colunas(linha, 1, 8));
  texto += "  ";
  // For years before 2002 the year itself is the reason given, so the retention code is not
  // mentioned. Otherwise the message chosen by the caller names the code.
  if (porAno && ano < "2002") return texto + TErro::FormataMensagem(258, ano);
  return texto + TErro::FormataMensagem(numero, item.CodigoRetencao().Codigo());
}

bool AdmiteJudicial(const TVeskItem& item) { return item.CodigoRetencao().PermiteSubJudice != 0; }

// The source's number in columns 10-23 must be valid for its kind.
bool DeclaranteValido(std::string_view linha, int tipoDeclarante, std::string& mensagem) {
  if (tipoDeclarante == 1) {
    // A CPF has 11 digits in a field of 14, so it sits at the right end and columns 10-12 are not
    // looked at. Any kind other than 1 is read as a CNPJ over the full field.
    const std::string_view cpf = Colunas(linha, 13, 23);
    if (TNi::ValidaCpf(cpf, false) != 0) {
      mensagem = TErro::FormataMensagem(77, cpf);
      return false;
    }
    return true;
  }
  const std::string_view cnpj = Colunas(linha, 10, 23);
  if (TNi::ValidaCnpj(cnpj, false, false) != 0) {
    mensagem = TErro::FormataMensagem(78, cnpj);
    return false;
  }
  return true;
}

const std::string& TamanhoInvalido() {
  static const std::string t = TErro::ObtemMensagem(228);
  return t;
}

} // namespace

// The result is the mark's own digit, so '2' gives 2. A blank counts as variant 0 only for callers
// that ask for it, and anything else gives -1.
int IndiceVarianteAnterior(char a, bool brancoEhPrincipal) {
  if (a == '0' || (brancoEhPrincipal && a == ' ')) return 0;
  if (a >= '1' && a <= '3') return a - '0';
  return -1;
}

int IndiceVariante2007(char a, char b) {
  // The order matters: the position found here indexes the flags, the court message tables and the
  // switches of both 2007 readers. "20" gives 4, for example, while "10" gives -1 because a first
  // mark of 1 must be followed by a blank.
  static constexpr const char* pares[8] = {"00", "01", "02", "1 ", "20", "21", "22", "3 "};
  for (int i = 0; i < 8; ++i)
    if (pares[i][0] == a && pares[i][1] == b) return i;
  return -1;
}

void LeValoresLeiauteAnterior(std::string_view linha, int tipoDeclarante, std::string& mensagem, TVeskItem& item,
                              TVariantesAnterior& lidas) {
  const char marcador = Coluna(linha, 688);
  if (marcador == '\0') {
    mensagem = TamanhoInvalido();
    return;
  }
  const int v = IndiceVarianteAnterior(marcador, false);
  if (v < 0) {
    mensagem = TErro::ObtemMensagem(358);
    return;
  }
  if (lidas[static_cast<std::size_t>(v)]) {
    mensagem = TErro::ObtemMensagem(50);
    return;
  }
  // This check comes before the flag is set, so a line refused for its source number does not use
  // up the variant. A line refused later, or one with bad amounts, does, and a second line with
  // the same variant gets message 50.
  if (!DeclaranteValido(linha, tipoDeclarante, mensagem)) return;
  lidas[static_cast<std::size_t>(v)] = true;

  // Indexed by variant. The first entry is never used, since variant 0 carries no court values and
  // skips the check.
  static constexpr std::uint16_t judiciais[4] = {0, 112, 110, 111};
  if (v > 0 && !AdmiteJudicial(item)) {
    mensagem = SemValoresJudiciais(linha, item, judiciais[v], true);
    return;
  }
  const bool regras = Regras2007(item);
  // Without the 2007 rules the second column is read as deductions. With them it must be zeros if
  // the file's layout is also from 2007 on, and is otherwise ignored.
  const Acao segunda = !regras ? Acao::Feminino : (LeiauteArquivo2007(item.Vesk()) ? Acao::Zeros : Acao::Ignora);
  const char* rotulo = regras ? "(2ª Coluna) /" : kDeducao;
  switch (v) {
    case 0: LeVariante(linha, 58, Rendimentos(false, segunda, rotulo), item, mensagem); break;
    case 1: LeVariante(linha, 58, Compensacao(), item, mensagem); break;
    case 2: LeVariante(linha, 58, Rendimentos(true, segunda, rotulo), item, mensagem); break;
    default: LeVariante(linha, 58, Deposito(), item, mensagem); break;
  }
}

namespace {

// The 2007 variant that the two marks from coluna name, when the line has
// both, they name one, and the item has not read it yet; else -1 and the
// message (semMarca: the first mark is none; semVariante: the pair is none).
int VarianteNova(std::string_view linha, int coluna, std::uint16_t semMarca, std::uint16_t semVariante,
                 const TVariantes2007& lidas, std::string& mensagem) {
  const char a = Coluna(linha, coluna);
  const char b = Coluna(linha, coluna + 1);
  if (a == '\0' || b == '\0') {
    mensagem = TamanhoInvalido();
    return -1;
  }
  // The first mark is tested alone so that the message can tell the two errors apart: "5 " gives
  // semMarca, while "10" has a valid first mark and gives semVariante. The flag is only read here;
  // setting it is left to the caller, after its own checks.
  if (IndiceVarianteAnterior(a, false) < 0) {
    mensagem = TErro::ObtemMensagem(semMarca);
    return -1;
  }
  const int v = IndiceVariante2007(a, b);
  if (v < 0) {
    mensagem = TErro::ObtemMensagem(semVariante);
    return -1;
  }
  if (lidas[static_cast<std::size_t>(v)]) {
    mensagem = TErro::ObtemMensagem(50);
    return -1;
  }
  return v;
}

} // namespace

void LeValoresLeiaute2007(std::string_view linha, int tipoDeclarante, std::string& mensagem, TVeskItem& item,
                          TVariantes2007& lidas) {
  const int v = VarianteNova(linha, 688, 358, 348, lidas, mensagem);
  if (v < 0) return;
  if (!DeclaranteValido(linha, tipoDeclarante, mensagem)) return;
  lidas[static_cast<std::size_t>(v)] = true;

  // Zero marks the variants open to every retention code: main income and its two deduction lines.
  // The three suspended variants, 4 to 6, share one message.
  static constexpr std::uint16_t judiciais[8] = {0, 0, 0, 112, 110, 110, 110, 111};
  if (judiciais[v] != 0 && !AdmiteJudicial(item)) {
    mensagem = SemValoresJudiciais(linha, item, judiciais[v], true);
    return;
  }
  constexpr const char* z2 = " Registro Tipo 2 (2ª Coluna) /";
  constexpr const char* z3 = " Registro Tipo 2 (3ª Coluna) /";
  Variante variante;
  // Deductions take two lines, because four kinds do not fit in three columns: variants 1 and 5
  // carry three kinds, and 2 and 6 carry private pension alone with zeros beside it.
  switch (v) {
    case 0:
      variante = {{{{kRendimento, Acao::Masculino, Rend}, {z2, Acao::Zeros, {}}, {kImposto, Acao::Masculino, Imp}}}};
      break;
    case 1:
      variante = {{{{" Deduções de Previdência Oficial (1ª Coluna) /", Acao::Masculino, Ofi},
                    {" Dedução de Dependente (2ª Coluna) /", Acao::Feminino, Dep},
                    {" Dedução de Pensão Alimentícia (3ª Coluna) /", Acao::Masculino, Pen}}}};
      break;
    case 2:
      variante = {{{{" Deduções de Previdência Privada e ao FAPI (1ª Coluna) /", Acao::Masculino, Pri},
                    {z2, Acao::Zeros, {}},
                    {z3, Acao::Zeros, {}}}}};
      break;
    case 3: variante = Compensacao(); break;
    case 4:
      variante = {
          {{{kRendimento, Acao::Masculino, SRend}, {z2, Acao::Zeros, {}}, {kImposto, Acao::Masculino, SImp}}}};
      break;
    case 5:
      variante = {{{{" Dedução Previdência Oficial (1ª Coluna) /", Acao::Masculino, SOfi},
                    {" Dedução Dependentes (2ª Coluna) /", Acao::Feminino, SDep},
                    {" Deduções Pensão Alimentícia (3ª Coluna) /", Acao::Masculino, SPen}}}};
      break;
    case 6:
      variante = {{{{" Dedução Previdêndicia Privada e ao FAPI (1ª Coluna) /", Acao::Masculino, SPri},
                    {z2, Acao::Zeros, {}},
                    {z3, Acao::Zeros, {}}}}};
      break;
    default: variante = Deposito(); break;
  }
  LeVariante(linha, 58, variante, item, mensagem);
}

void CarregaValoresProcesso(std::string_view linha, std::string& mensagem, TVeskItem& item,
                            TVariantesAnterior& lidas) {
  const char marcador = Coluna(linha, 691);
  if (marcador == '\0') {
    mensagem = TamanhoInvalido();
    return;
  }
  // Unlike the reader for column 688, a blank mark is accepted here as variant 0, so a blank line
  // and a '0' line for the same item count as duplicates.
  const int v = IndiceVarianteAnterior(marcador, true);
  if (v < 0) {
    mensagem = Cp("Identificador de situação do rendimento / imposto (posição 691) inválido.");
    return;
  }
  if (lidas[static_cast<std::size_t>(v)]) {
    mensagem = TErro::ObtemMensagem(50);
    return;
  }
  lidas[static_cast<std::size_t>(v)] = true;

  static constexpr std::uint16_t judiciais[4] = {0, 112, 110, 111};
  if (v > 0 && !AdmiteJudicial(item)) {
    mensagem = SemValoresJudiciais(linha, item, judiciais[v], true);
    return;
  }
  // Under the 2007 rules the second column is skipped whatever the layout year, with no demand for
  // zeros.
  const Acao segunda = Regras2007(item) ? Acao::Ignora : Acao::Feminino;
  switch (v) {
    case 0: LeVariante(linha, 61, Rendimentos(false, segunda, kDeducao), item, mensagem); break;
    case 1: LeVariante(linha, 61, Compensacao(), item, mensagem); break;
    case 2: LeVariante(linha, 61, Rendimentos(true, segunda, kDeducao), item, mensagem); break;
    default: LeVariante(linha, 61, Deposito(), item, mensagem); break;
  }
}

void CarregaValoresDeducoesProcesso(std::string_view linha, std::string& mensagem, TVeskItem& item,
                                    TVariantes2007& lidas) {
  const int v = VarianteNova(linha, 691, 356, 357, lidas, mensagem);
  if (v < 0) return;
  // Variants 1 and 2 are the main deductions, 5 and 6 the suspended ones. When column 31 holds '2'
  // they are refused before the flag is set, so the variant stays unread; the other variants do
  // not look at that column.
  const bool deducao = v == 1 || v == 2 || v == 5 || v == 6;
  if (deducao && Coluna(linha, 31) == '2') {
    mensagem = TErro::FormataMensagem(350, Colunas(linha, 10, 23));
    return;
  }
  lidas[static_cast<std::size_t>(v)] = true;

  static constexpr std::uint16_t judiciais[8] = {0, 0, 0, 112, 110, 110, 110, 111};
  if (judiciais[v] != 0 && !AdmiteJudicial(item)) {
    // The false means the refusal always names the retention code, even for years before 2002,
    // where the other readers name the year.
    mensagem = SemValoresJudiciais(linha, item, judiciais[v], false);
    return;
  }
  constexpr const char* z2 = " Registro Tipo 8 (2ª Coluna) /";
  constexpr const char* z3 = " Registro Tipo 8 (3ª Coluna) /";
  constexpr const char* oficial = " Deduções de Previdência Oficial (1ª Coluna) /";
  constexpr const char* dependente = " Dedução de Dependente (2ª Coluna) /";
  constexpr const char* pensao = " Dedução de Pensão Alimentícia (3ª Coluna) /";
  constexpr const char* privada = " Deduções de Previdência Privada e ao FAPI (1ª Coluna) /";
  Variante variante;
  switch (v) {
    case 0:
      variante = {{{{kRendimento, Acao::Masculino, Rend}, {z2, Acao::Zeros, {}}, {kImposto, Acao::Masculino, Imp}}}};
      break;
    case 1:
      variante = {{{{oficial, Acao::Masculino, Ofi}, {dependente, Acao::Feminino, Dep}, {pensao, Acao::Masculino, Pen}}}};
      break;
    case 2: variante = {{{{privada, Acao::Masculino, Pri}, {z2, Acao::Zeros, {}}, {z3, Acao::Zeros, {}}}}}; break;
    case 3: variante = Compensacao(); break;
    case 4:
      variante = {
          {{{kRendimento, Acao::Masculino, SRend}, {z2, Acao::Zeros, {}}, {kImposto, Acao::Masculino, SImp}}}};
      break;
    case 5:
      variante = {
          {{{oficial, Acao::Masculino, SOfi}, {dependente, Acao::Feminino, SDep}, {pensao, Acao::Masculino, SPen}}}};
      break;
    case 6: variante = {{{{privada, Acao::Masculino, SPri}, {z2, Acao::Zeros, {}}, {z3, Acao::Zeros, {}}}}}; break;
    // Only index 7 gets here, since VarianteNova has already turned away everything outside 0 to
    // 7.
    default: variante = Deposito(); break;
  }
  LeVariante(linha, 61, variante, item, mensagem);
}

} // namespace vesk
