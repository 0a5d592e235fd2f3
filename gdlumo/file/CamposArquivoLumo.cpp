/*
 * Maps item numbers to a label, a column and a size for four record types, and fills the caller's
 * tables from constant lists. PreencheLeiaute has to run before Campo can give any text, since a
 * new table has column 0 in each item. It wipes the tables, copies in the lists shared by both
 * layouts and adds the parts that depend on the chosen one; Campo then looks up an item and has
 * VisaoRegistro cut its text out of the record. Items 1 to 4 have the same columns in all four
 * lists, so the type in column 23 can be read before the matching table is known.
 */
#include "gdlumo/file/CamposArquivoLumo.h"

#include "gdlumo/file/BufferRegistro.h"

namespace gdlumo {

namespace {

// Texts are CP1252.
struct Definicao {
  // This number, not the position in the list, decides which table item is filled, so a list may
  // skip numbers or run out of order.
  int item;
  // Accented letters are written as hexadecimal escapes, and an escape swallows every hexadecimal
  // digit after it. Where the next letter is a to f the literal is closed and reopened, as in
  // "C\xF3" "digo"; joined up, the d would become part of the escape.
  const char* rotulo;
  // The field ends at coluna + tamanho - 1: the header's e-mail, column 240 and size 45, ends at
  // 284, and the next field starts at 285.
  int coluna;
  int tamanho;
};

// Header items that both layouts share. Columns 337 to 360, between items 23 and 24, belong to no
// item.
const Definicao kZero[] = {
    {1, "Sequencial", 1, 6},
    {2, "CGC/CEI/CNPJ", 7, 14},
    {3, "Prefixo", 21, 2},
    {4, "Tipo", 23, 1},
    {5, "InReciboDefinitivo", 24, 1},
    {6, "CGC/CEI/CNPJResp", 25, 14},
    {7, "TipoInscricao", 39, 1},
    {8, "Nome/Firma/Raz\xE3o Social", 40, 40},
    {9, "Endereco do Responsavel", 80, 40},
    {10, "Numero", 120, 6},
    {11, "Complemento", 126, 21},
    {12, "Bairro", 147, 19},
    {13, "CEP", 166, 8},
    {14, "Codigo do Municipio", 174, 7},
    {15, "Nome do Municipio", 181, 30},
    {16, "UF", 211, 2},
    {17, "DDDTelefone", 213, 2},
    {18, "NuTelefone", 215, 8},
    {19, "Indicador de Retifica\xE7\xE3o", 223, 1},
    {20, "Data de Retifica\xE7\xE3o", 224, 8},
    {21, "Data de geracao do arquivo", 232, 8},
    {22, "e-mail do responsavel", 240, 45},
    {23, "Nome do responsavel", 285, 52},
    {24, "CPF do responsavel", 361, 11},
    {25, "Retifica o CREA", 372, 12},
};
// Follows directly on item 25, which ends at 372 + 12 - 1 = 383. In the previous layout this entry
// is not applied, so item 26 reads as empty there.
const Definicao kZeroAtual[] = {{26, "Data de Nascimento do Responsavel", 384, 8}};

// Items common to both layouts (the year label and the contribution block
// come apart).
const Definicao kUm[] = {
    {1, "Sequencial", 1, 6},
    {2, "CNPJ/CEI", 7, 14},
    {3, "Prefixo", 21, 2},
    {4, "Tipo", 23, 1},
    {5, "Nome/Firma/Raz\xE3o Social", 24, 52},
    {6, "Endereco", 76, 40},
    {7, "Numero", 116, 6},
    {8, "Complemento", 122, 21},
    {9, "Bairro", 143, 19},
    {10, "CEP", 162, 8},
    {11, "C\xF3" "digo do Munic\xEDpio", 170, 7},
    {12, "Nome do Municipio", 177, 30},
    {13, "Sigla da UF", 207, 2},
    {14, "DDD do Telefone", 209, 2},
    {15, "N\xFAmero do Telefone", 211, 8},
    {16, "CNAE", 264, 7},
    {17, "Natureza Jur\xED" "dica", 271, 4},
    {18, "N\xFAmero de Proprietarios", 275, 2},
    {19, "Data Base", 277, 2},
    {20, "Tipo de inscri\xE7\xE3o do estabelecimento", 279, 1},
    {21, "Tipo de Lumo", 280, 1},
    {22, "Matr\xED" "cula CEI vinculada a uma inscri\xE7\xE3o CNPJ", 283, 12},
    {24, "PAT", 301, 1},
    {27, "Optante pelo Simples", 300, 1},
    {28, "Reservado para informa\xE7\xE3o de uso exclusivo da empresa", 539, 12},
    {29, "Vinculos do PAT at\xE9 5 salarios minimos", 302, 6},
    {30, "Vinculos do PAT acima de 5 salarios minimos", 308, 6},
    {31, "% Empregados servi\xE7o pr\xF3prio", 314, 3},
    {32, "% Empregados Administra\xE7\xE3o Cozinha", 317, 3},
    {33, "% Empregados Refei\xE7\xE3o Convenio", 320, 3},
    {34, "% Empregados Refei\xE7\xE3o Transportadora", 323, 3},
    {35, "% Empregados Cesta Alimento", 326, 3},
    {36, "% Empregados Alimenta\xE7\xE3o Convenio", 329, 3},
    {37, "Indicador Encerramento Atividade", 332, 1},
    {38, "Data Encerramento Atividade", 333, 8},
    {39, "Porte da Empresa", 299, 1},
    {40, "E-mail do Estabelecimento", 219, 45},
    {41, "CNPJ da entidade sindical patronal beneficiada pela contribui\xE7\xE3o associativa", 341, 14},
};

// Carries both positions of a field side by side, so that one item number and one label serve the
// two layouts.
struct Contribuicao {
  int item;
  const char* rotulo;
  int coluna, tamanho;       // current layout
  int colunaAnt, tamanhoAnt; // previous layout
};
// The block starts at column 355 in both layouts, but the four value fields (items 42, 44, 46 and
// 48) have 9 digits in the current one and 8 in the previous. Each of them pushes what follows one
// column further: item 43 moves from 363 to 364, item 45 from 385 to 387, and item 49 from 429 to
// 433. Changing a size here means moving all later columns of that layout. Item 52 lies between
// items 49 and 50 in the record, although it is listed last.
const Contribuicao kUmContribuicoes[] = {
    {42, "Valor global acumulado e repassado como contribui\xE7\xE3o associativa", 355, 9, 355, 8},
    {43, "CNPJ da entidade sindical patronal beneficiada pela contribui\xE7\xE3o sindical", 364, 14, 363, 14},
    {44, "Valor global acumulado e repassado como contribui\xE7\xE3o sindical", 378, 9, 377, 8},
    {45, "CNPJ da entidade sindical patronal beneficiada pelas contribui\xE7\xF5" "es da negocia\xE7\xE3o coletiva "
         "(assistencial)",
     387, 14, 385, 14},
    {46, "Valor global acumulado e repassado como contribui\xE7\xE3o prevista na negocia\xE7\xE3o coletiva "
         "(assistencial)",
     401, 9, 399, 8},
    {47, "CNPJ da entidade sindical patronal beneficiada pelas contribui\xE7\xF5" "es da negocia\xE7\xE3o coletiva "
         "(confederativa)",
     410, 14, 407, 14},
    {48, "Valor global acumulado e repassado como contribui\xE7\xE3o prevista na negocia\xE7\xE3o coletiva "
         "(confederativa)",
     424, 9, 421, 8},
    {49, "Esteve em Atividade no ano base", 433, 1, 429, 1},
    {50, "CNPJ Centralizadora", 435, 14, 431, 14},
    {51, "Indicador Sindicalizada", 449, 1, 445, 1},
    {52, "Indicador Centralizada", 434, 1, 430, 1},
};

// Serves both layouts and covers columns 1 to 550 without a gap or an overlap, though not in item
// order: item 87 is at 294, item 43 at 295 and item 42 at 296. The monthly fields run evenly. For
// month m, pay is item 22 + m at column 162 + 9 * (m - 1), and hours are item 73 + m at 502 + 3 *
// (m - 1); July gives items 29 and 80 at columns 216 and 520. Labels are not unique (items 64 and
// 66 share one), so identify a field by its number.
const Definicao kDois[] = {
    {1, "Sequencial", 1, 6},
    {2, "Inscricao", 7, 14},
    {3, "Prefixo", 21, 2},
    {4, "Tipo", 23, 1},
    {5, "C\xF3" "digo PIS/PASEP", 24, 11},
    {6, "Nome do Empregado", 35, 52},
    {7, "Data de Nascimento(ddmmaaaa)", 87, 8},
    {8, "Nacionalidade", 95, 2},
    {9, "Ano de chegada no pa\xEDs (aaaa)", 97, 4},
    {10, "Grau de instru\xE7\xE3o", 101, 2},
    {11, "CPF", 103, 11},
    {12, "Carteira de Trabalho(numero)", 114, 8},
    {13, "Carteira de Trabalho(serie)", 122, 5},
    {14, "Data de Admiss\xE3o/Data de Transfer\xEAncia(ddmmaaaa)", 127, 8},
    {15, "Tipo de Admiss\xE3o", 135, 1},
    {16, "Sal\xE1rio Contratual(valor com centavos)", 136, 9},
    {17, "Tipo de Sal\xE1rio Contratual", 145, 1},
    {18, "Horas semanais", 146, 2},
    {19, "CBO", 148, 6},
    {20, "V\xEDnculo", 154, 2},
    {21, "C\xF3" "digo de desligamento", 156, 2},
    {22, "Data do desligamento(ddmm)", 158, 4},
    {23, "Remuneracao JANEIRO(valor com centavos)", 162, 9},
    {24, "Remuneracao FEVEREIRO(valor com centavos)", 171, 9},
    {25, "Remuneracao MAR\xC7O(valor com centavos)", 180, 9},
    {26, "Remuneracao ABRIL(valor com centavos)", 189, 9},
    {27, "Remuneracao MAIO(valor com centavos)", 198, 9},
    {28, "Remuneracao JUNHO(valor com centavos)", 207, 9},
    {29, "Remuneracao JULHO(valor com centavos)", 216, 9},
    {30, "Remuneracao AGOSTO(valor com centavos)", 225, 9},
    {31, "Remuneracao SETEMBRO(valor com centavos)", 234, 9},
    {32, "Remuneracao OUTUBRO(valor com centavos)", 243, 9},
    {33, "Remuneracao NOVEMBRO(valor com centavos)", 252, 9},
    {34, "Remuneracao DEZEMBRO(valor com centavos)", 261, 9},
    {35, "Remuneracao 13o ADIANTAMENTO(valor com centavos)", 270, 9},
    {36, "M\xEAs de pagamento 13o ADIANTAMENTO", 279, 2},
    {37, "Remuneracao 13o FINAL(valor com centavos)", 281, 9},
    {38, "M\xEAs de pagamento 13o FINAL", 290, 2},
    {39, "Ra\xE7" "a/Cor", 292, 1},
    {40, "Indicador Deficiente f\xEDsico", 293, 1},
    {41, "Reservado para informa\xE7\xE3o de uso exclusivo da empresa", 539, 12},
    {42, "Aviso Previo Indenizado", 296, 9},
    {43, "Alvara", 295, 1},
    {44, "Sexo", 305, 1},
    {45, "Motivo Primeiro Afastamento", 306, 2},
    {46, "Data Inicio Primeiro Afastamento", 308, 4},
    {47, "Data Final Primeiro Afastamento", 312, 4},
    {48, "Motivo Segundo Afastamento", 316, 2},
    {49, "Data Inicio Segundo Afastamento", 318, 4},
    {50, "Data Final Segundo Afastamento", 322, 4},
    {51, "Motivo Terceiro Afastamento", 326, 2},
    {52, "Data Inicio Terceiro Afastamento", 328, 4},
    {53, "Data Final Terceiro Afastamento", 332, 4},
    {54, "Quant Dias Afastamento", 336, 3},
    {55, "Valores  f\xE9rias indenizadas.", 339, 8},
    {56, "Valor banco de horass.", 347, 8},
    {57, "Quantitativo de compet\xEAncias(meses) banco de horas.", 355, 2},
    {58, "Valor do dissidio coletivo.", 357, 8},
    {59, "Quantitativo de compet\xEAncias(meses) do diss\xED" "dio coletivo).", 365, 2},
    {60, "Valores de outras gratifica\xE7\xF5" "es.", 367, 8},
    {61, "Quantitativo de compet\xEAncias(meses) outras.", 375, 2},
    {62, "Valores da multa por rescis\xE3o de contrato de trabalho sem justa causa.", 377, 8},
    {63, "CNPJ da primeira entidade sindical de empregados beneficiada com a contribui\xE7\xE3o associativa.", 385, 14},
    {64, "Valor global acumulado no ano-base e repassado a t\xEDtulo de contribui\xE7\xE3o associativa.", 399, 8},
    {65, "CNPJ da segunda entidade sindical de empregados beneficiado com a contribui\xE7\xE3o associativa.", 407, 14},
    {66, "Valor global acumulado no ano-base e repassado a t\xEDtulo de contribui\xE7\xE3o associativa.", 421, 8},
    {67, "CNPJ da entidade sindical de empregados beneficiado com a contribui\xE7\xE3o sindical.", 429, 14},
    {68, "Valor global acumulado no ano-base e repassado a t\xEDtulo de contribui\xE7\xE3o sindical.", 443, 8},
    {69, "CNPJ da entidade sindical de empregados beneficiada com a contribui\xE7\xE3o da negocia\xE7\xE3o "
         "coletiva(assistencial).",
     451, 14},
    {70, "Valor global acumulado no ano-base e repassado a t\xEDtulo de contribui\xE7\xE3o coletiva(assistencial).",
     465, 8},
    {71, "CNPJ da entidade sindical de empregados beneficiada com a contribui\xE7\xE3o coletiva(confederativa).", 473,
     14},
    {72, "Valor global acumulado no ano-base e repassado a t\xEDtulo de contribui\xE7\xE3o da negocia\xE7\xE3o "
         "coletiva(confederativa).",
     487, 8},
    {73, "C\xF3" "digo do munic\xEDpio onde o empregado esteja trabalhando ou prestando servi\xE7o", 495, 7},
    {74, "Horas extras Janeiro", 502, 3},
    {75, "Horas trabalhadas Fevereiro", 505, 3},
    {76, "Horas trabalhadas Mar\xE7o", 508, 3},
    {77, "Horas trabalhadas Abril", 511, 3},
    {78, "Horas trabalhadas Maio", 514, 3},
    {79, "Horas trabalhadas Junho", 517, 3},
    {80, "Horas trabalhadas Julho", 520, 3},
    {81, "Horas trabalhadas Agosto", 523, 3},
    {82, "Horas trabalhadas Setembro", 526, 3},
    {83, "Horas trabalhadas Outubro", 529, 3},
    {84, "Horas trabalhadas Novembro", 532, 3},
    {85, "Horas trabalhadas Dezembro", 535, 3},
    {86, "Indicador Sindicalizada", 538, 1},
    {87, "C\xF3" "digo de defici\xEAncia", 294, 1},
};

// Item 7 has no entry and therefore reads as empty. The hash takes columns 519 to 550, the end of
// the record; with a two-byte line end after it, these are the 32 bytes before the file's final
// two.
const Definicao kNove[] = {
    {1, "Sequencial", 1, 6},
    {2, "Inscricao CNPJ/CEI do \xFAltimo", 7, 14},
    {3, "Prefixo do \xFAltimo", 21, 2},
    {4, "Tipo", 23, 1},
    {5, "Total de registros do tipo 1", 24, 6},
    {6, "Total de registros do tipo 2", 30, 6},
    {8, "Estat\xEDstica", 36, 2},
    {9, "Pesquisa", 38, 22},
    {10, "Hashcode", 519, 32},
};

// N is deduced from the array, so a list can grow without a count to update. Items that the list
// does not name keep their content, which lets several lists be laid over one table. A number
// beyond the table's size makes Item throw std::out_of_range, so a new item also needs a larger
// count in the table's constructor.
template <size_t N>
void aplica(TArquivoLumoTipo& tabela, const Definicao (&definicoes)[N]) {
  for (const auto& d : definicoes) tabela.Item(d.item) = TArquivo{d.rotulo, d.coluna, d.tamanho};
}

} // namespace

// The text can be shorter than the item's size, because it is cut at the end of the record and at
// the first NUL; spaces are kept. An item without a position has column 0, for which CopiaCampo
// returns an empty text, whereas a number outside 1 to Quantidade() throws.
std::string TArquivoLumoTipo::Campo(std::string_view registro, int item) const {
  const TArquivo& a = Item(item);
  return VisaoRegistro(registro.data(), registro.size()).CopiaCampo(a.Coluna, a.Tamanho);
}

// Resets the items in place and keeps their number, so Item stays valid for the same range
// afterwards.
void TArquivoLumoTipo::Limpa() {
  for (auto& item : itens_) item = TArquivo{};
}

void PreencheLeiaute(bool anterior, TArquivoLumoTipoZero& zero, TArquivoLumoTipoUm& um, TArquivoLumoTipoDois& dois,
                     TArquivoLumoTipoNove& nove) {
  // Wiping first matters when the same tables change layout: going from the current to the
  // previous one, header item 26 would otherwise keep column 384 and give text that the older
  // layout does not define.
  zero.Limpa();
  um.Limpa();
  dois.Limpa();
  nove.Limpa();
  aplica(zero, kZero);
  if (!anterior) aplica(zero, kZeroAtual);
  aplica(um, kUm);
  // Only the label, which is the year itself, differs here; the field is at columns 295 to 298 in
  // both layouts. Items 25 and 26 of this table are filled by no list and stay empty.
  um.Item(23) = TArquivo{anterior ? "2008" : "2009", 295, 4};
  // The choice must match the file being read. Item 44 becomes column 377, size 8 for the previous
  // layout and column 378, size 9 for the current one, so the wrong flag would lose its first
  // digit and take in one character of the next field.
  for (const auto& c : kUmContribuicoes)
    um.Item(c.item) = anterior ? TArquivo{c.rotulo, c.colunaAnt, c.tamanhoAnt} : TArquivo{c.rotulo, c.coluna, c.tamanho};
  aplica(dois, kDois);
  aplica(nove, kNove);
}

} // namespace gdlumo
