// The report of an import's or an analysis's error files: each record type
// decoded in the lawyer (base) and the process layout, greyed parts, short
// lines, the titles of both modes, empty files, and the entry routine
// through the preview, which keeps the files.

#include "ErrosImportacaoTeste.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "support/PdfRedirection.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/reports/erros/FoRelatoErrosImp.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vesk;
using errosteste::PastaErros;
using testsupport::cp;
using F = TFoRelatoErrosImp;

namespace {

// A text line of 730 columns: number, type, and fields put by column.
class Texto {
public:
  // The number fills columns 1 to 8 with leading zeros and may have at most eight digits. The type
  // stands in column 9, which is index 8.
  Texto(int numero, char tipo) : linha_(730, ' ') {
    const std::string n = std::to_string(numero);
    Poe(1, std::string(8 - n.size(), '0') + n);
    linha_[8] = tipo;
  }
  // Columns count from 1. As many characters are replaced as are put in, so the line keeps its 730
  // columns while the text ends within them. A later call overwrites what an earlier one put in
  // the same place.
  Texto& Poe(int coluna, std::string_view texto) {
    linha_.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
    return *this;
  }
  // The three values of each month from column `inicio`, each telling its
  // row and month: "000000000" + row + month (2 digits) + "000".
  Texto& Valores(int inicio) {
    // A month takes 45 columns, three values of 15. From column 103, the third value of month 13
    // starts at 103 + 540 + 30 = 673 and ends at 687, still within the line.
    for (int m = 1; m <= 13; ++m)
      for (int v = 1; v <= 3; ++v) Poe(inicio + 45 * (m - 1) + 15 * (v - 1), Valor(v, m));
    return *this;
  }
  // Eight zeros, the row, two digits of month and four zeros make exactly 15 characters: row 3 of
  // month 13 gives "000000003130000". Any other width would overlap the neighbouring value or
  // leave a gap, so the row must be a single digit.
  static std::string Valor(int v, int m) {
    return "00000000" + std::to_string(v) + (m < 10 ? "0" : "") + std::to_string(m) + "0000";
  }
  // The implicit conversion lets a chain of Poe calls be returned directly as a line.
  operator std::string() const { return linha_; }

private:
  std::string linha_;
};

const char* kDeclarante = "11222333000181";
const char* kProcesso = "12345678901234567";

// The name field is 60 columns wide, so these 18 letters are read back with 42 blanks after them.
std::string Tipo1() { return Texto(1, '1').Poe(10, kDeclarante).Poe(28, "2009").Poe(43, "EMPRESA TESTE LTDA"); }
// A beneficiary line of the base layout (types 2, 5, 8 and 9 share it).
std::string Base(int n, char tipo, const char* fonte, const char* codigo) {
  // The fields follow each other without gaps: source 10 to 23, code 24 to 27, beneficiary type
  // 28, number 29 to 42, name 43 to 102, values from 103.
  return Texto(n, tipo).Poe(10, fonte).Poe(24, codigo).Poe(28, "1").Poe(29, "00011144477735").Poe(43, "JOSE DA SILVA")
      .Valores(103);
}
std::string Tipo4() {
  return Texto(3, '4').Poe(10, "22333444000181").Poe(43, "FUNDO DE INVESTIMENTO").Poe(151, kDeclarante);
}
std::string Tipo7Base() {
  // Column 34 holds a single digit, which the report prints under the declarant's caption in this
  // layout.
  return Texto(5, '7').Poe(10, "55666777000188").Poe(34, "2").Poe(43, "ADVOGADOS ASSOCIADOS");
}
std::string Tipo7Processo() {
  // Here the declarant has a full number, at column 66, and the name moves to column 80.
  return Texto(5, '7').Poe(10, kProcesso).Poe(66, kDeclarante).Poe(80, "ADVOGADO DO PROCESSO");
}
std::string Tipo8Processo() {
  // The process number has 17 digits where the base layout has a source of 14, so every later
  // field lies three columns further right: code 27, type 31, number 32, name 46, values 106.
  return Texto(6, '8').Poe(10, kProcesso).Poe(27, "0561").Poe(31, "1").Poe(32, "00011144477735").Poe(46, "JOSE DA SILVA")
      .Valores(106);
}
std::string Tipo9Processo() {
  // A totals line carries a count of eight digits from column 31, where a beneficiary line has its
  // type. The report reads that column for both, so the type comes out as "0", the first digit of
  // the count. No monthly values are put in, so the table stays blank.
  return Texto(7, '9').Poe(10, kProcesso).Poe(27, "0561").Poe(31, "00000012").Poe(46, "TOTAL DO PROCESSO");
}

// What the report shows for one line, gathered so that a case is compared as a whole. The two
// flags tell whether the values and the beneficiary type are switched on or greyed.
struct Campos {
  QString declar, codigo, tipoBenef, niBenef;  // captions
  QString vDeclar, vCodigo, vTipoBenef, vNiBenef, vNome;
  bool valores, tipo;
  QString jan1, dez13;  // table: first value of January, third of the 13th
};

// Only the beneficiary's name is trimmed; the other texts are compared with their blanks. The
// order must match the declaration of Campos, since two texts exchanged would still compile. Table
// rows count from 0 and months from 1.
Campos Le(const F& r) {
  return {r.Legenda(F::Declar),   r.Legenda(F::Codigo),     r.Legenda(F::TipoBenef), r.Legenda(F::NiBenef),
          r.Valor(F::Declar),     r.Valor(F::Codigo),       r.Valor(F::TipoBenef),   r.Valor(F::NiBenef),
          r.Valor(F::NomeBenef).trimmed(), r.ValoresLigados(), r.TipoBeneficiarioLigado(),
          r.ValorTabela(0, 1),    r.ValorTabela(2, 13)};
}

// gtest prints both sides of a failed comparison through this operator.
std::ostream& operator<<(std::ostream& o, const Campos& c) {
  return o << c.declar.toStdString() << "|" << c.codigo.toStdString() << "|" << c.tipoBenef.toStdString() << "|"
           << c.niBenef.toStdString() << "|" << c.vDeclar.toStdString() << "|" << c.vCodigo.toStdString() << "|"
           << c.vTipoBenef.toStdString() << "|" << c.vNiBenef.toStdString() << "|" << c.vNome.toStdString() << "|"
           << c.valores << c.tipo << "|" << c.jan1.toStdString() << "|" << c.dez13.toStdString();
}

// A field added to Campos has to be added on both sides here too, or a difference in it passes
// unnoticed.
bool operator==(const Campos& a, const Campos& b) {
  return std::tie(a.declar, a.codigo, a.tipoBenef, a.niBenef, a.vDeclar, a.vCodigo, a.vTipoBenef, a.vNiBenef, a.vNome,
                  a.valores, a.tipo, a.jan1, a.dez13) ==
         std::tie(b.declar, b.codigo, b.tipoBenef, b.niBenef, b.vDeclar, b.vCodigo, b.vTipoBenef, b.vNiBenef, b.vNome,
                  b.valores, b.tipo, b.jan1, b.dez13);
}

// The blanks at the end belong to the captions, which are compared exactly here. In the text read
// back from a PDF they are reduced.
const QString kNi = "NI do beneficiário (CPF ou CNPJ):   ";
const QString kCodigo = "Código (somente números): ";
const QString kTipo = "Tipo de beneficiário (1 ou 2): ";
const QString kJan1 = QString::fromStdString(Texto::Valor(1, 1));
const QString kDez13 = QString::fromStdString(Texto::Valor(3, 13));

// The calendar year the last import or analysis read, for the test's life.
class AnoLido {
public:
  // The year is shared by the whole program, so the old value is saved before the new one is set
  // and is put back at the end. Otherwise one case would decide how the next one is read.
  explicit AnoLido(const char* ano) : antes_(AnoRegistroTipo1()) { AnoRegistroTipo1() = ano; }
  ~AnoLido() { AnoRegistroTipo1() = antes_; }

private:
  std::string antes_;
};

} // namespace

TEST(FoRelatoErrosImp, EachRecordTypeDecodedInTheBaseAndTheProcessLayout) {
  const std::string tipo8Base = Base(6, '8', "55666777000188", "0561");
  // The constructor's flag picks the captions and the year picks the columns, which only the case
  // of type 8 with a 2005 text sets apart. Read with base columns, the 17-digit process number
  // gives 14 digits to the source and its last three, "567", to the code, which becomes "5670".
  // The table slips by three columns as well: January starts with three blanks, and the last value
  // starts with the three closing zeros of its neighbour.
  const struct Caso {
    const char* nome;
    std::string linha;
    bool posterior2005;
    const char* ano;
    Campos esperado;
  } casos[] = {
      {"1", Tipo1(), true, "2009",
       {"Declarante (CPF ou CNPJ): ", "Nome do declarante: ", "Tipo de beneficiário (1 ou 2) :", kNi, kDeclarante,
        "EMPRESA TESTE LTDA" + QString(42, ' '), "", "", "", false, false, "", ""}},
      {"2", Base(2, '2', kDeclarante, "0561"), true, "2009",
       {"Declarante (CPF ou CNPJ): ", kCodigo, kTipo, kNi, kDeclarante, "0561", "1", "00011144477735", "JOSE DA SILVA",
        true, true, kJan1, kDez13}},
      {"3 as 2", Base(2, '3', kDeclarante, "0561"), true, "2009",
       {"Declarante (CPF ou CNPJ): ", kCodigo, kTipo, kNi, kDeclarante, "0561", "1", "00011144477735", "JOSE DA SILVA",
        true, true, kJan1, kDez13}},
      {"4", Tipo4(), true, "2009",
       {"CNPJ do fundo ou clube: ", "Nome do fundo ou clube: ", "CNPJ do declarante(administrador): ", kNi,
        "22333444000181", "FUNDO DE INVESTIMENTO" + QString(39, ' '), kDeclarante, "", "", false, true, "", ""}},
      {"5", Base(4, '5', "22333444000181", "3426"), true, "2009",
       {"CNPJ do fundo ou clube: ", kCodigo, kTipo, kNi, "22333444000181", "3426", "1", "00011144477735",
        "JOSE DA SILVA", true, true, kJan1, kDez13}},
      {"7 base", Tipo7Base(), false, "2005",
       {"CNPJ do advogado/Esc. advocacia: ", "Advogado/Esc. advocacia: ", "CNPJ/CPF do declarante:", kNi,
        "55666777000188", "ADVOGADOS ASSOCIADOS" + QString(40, ' '), "2", "", "", false, true, "", ""}},
      {"7 process", Tipo7Processo(), true, "2009",
       {"Número do processo: ", "Advogado/Esc. advocacia: ", "CNPJ/CPF do declarante:", kNi, kProcesso,
        "ADVOGADO DO PROCESSO" + QString(40, ' '), kDeclarante, "", "", false, true, "", ""}},
      {"8 base", tipo8Base, false, "2005",
       {"CPF/CNPJ do Advogado/Esc. advocacia: ", kCodigo, kTipo, kNi, "55666777000188", "0561", "1", "00011144477735",
        "JOSE DA SILVA", true, true, kJan1, kDez13}},
      {"8 process", Tipo8Processo(), true, "2009",
       {"Número do processo : ", kCodigo, kTipo, kNi, kProcesso, "0561", "1", "00011144477735", "JOSE DA SILVA", true,
        true, kJan1, kDez13}},
      // Process captions, but a text of 2005 read: values in the base layout.
      {"8 process of a 2005 text", Tipo8Processo(), true, "2005",
       {"Número do processo : ", kCodigo, kTipo, kNi, "12345678901234", "5670", "5", "61100011144477", "735JOSE DA SILVA",
        true, true, "   000000001010", "000000000003130"}},
      {"9 base", Base(7, '9', "55666777000188", "0561"), false, "2005",
       {"CPF/CNPJ do Advogado/Esc. advocacia: ", kCodigo, kTipo, "Total de registros: ", "55666777000188", "0561", "1",
        "00011144477735", "JOSE DA SILVA", true, true, kJan1, kDez13}},
      {"9 process", Tipo9Processo(), true, "2009",
       {"Número do processo: ", kCodigo, kTipo, "Total de registros: ", kProcesso, "0561", "0", "00000012",
        "TOTAL DO PROCESSO", true, true, "", ""}},
      // A line cut short is read no further than it goes.
      {"cut", Base(2, '2', kDeclarante, "0561").substr(0, 50), true, "2009",
       {"Declarante (CPF ou CNPJ): ", kCodigo, kTipo, kNi, kDeclarante, "0561", "1", "00011144477735", "JOSE DA",
        true, true, "", ""}},
      {"empty", "", true, "2009", {"Declarante (CPF ou CNPJ): ", kCodigo, kTipo, kNi, "", "", "", "", "", true, true, "", ""}},
  };
  // Type 3 is read as type 2. The line cut at 50 characters still has eight of the name, "JOSE DA"
  // and a blank, and no values. An empty line gets the captions of type 2 with blank fields.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    AnoLido ano(c.ano);
    F relato(c.posterior2005);
    relato.Monta(Base(99, '2', "99999999999999", "9999"));  // nothing of an earlier line stays
    relato.Monta(c.linha);
    EXPECT_EQ(Le(relato), c.esperado);
    // The record number is shown as it stands in the first eight columns, without conversion, so
    // an empty line gives an empty text.
    EXPECT_EQ(relato.Valor(F::RegNo).toStdString(), c.linha.substr(0, std::min<std::size_t>(8, c.linha.size())));
    EXPECT_EQ(relato.Legenda(F::RegNo), "Registro nº.  (somente números):");
  }
  // After a totals line, the next beneficiary line has its number caption.
  AnoLido ano("2009");
  // One object serves all lines of a report, so the caption that a totals line changes must be set
  // back by the next line.
  F relato(true);
  relato.Monta(Tipo9Processo());
  relato.Monta(Base(8, '2', kDeclarante, "0561"));
  EXPECT_EQ(relato.Legenda(F::NiBenef), kNi);
}

namespace {

// One problem of each record type, as the import wrote them.
struct Problemas {
  // Writes the pair as well as keeping it in memory, so a PastaErros must already exist. The lines
  // stand in the order of their own numbers, 1 to 7, which lets the expected blocks use one number
  // for both the description and the record.
  Problemas(bool processo) {
    linhas = {Tipo1(),
              Base(2, '2', kDeclarante, "0561"),
              Tipo4(),
              Base(4, '5', "22333444000181", "3426"),
              processo ? Tipo7Processo() : Tipo7Base(),
              processo ? Tipo8Processo() : Base(6, '8', "55666777000188", "0561"),
              processo ? Tipo9Processo() : Base(7, '9', "55666777000188", "0561")};
    // The type in the description is taken from column 9 of the line itself, so the two cannot
    // disagree.
    for (std::size_t i = 0; i < linhas.size(); ++i)
      descricoes.push_back("Linha: " + std::to_string(i + 1) + " - " + cp("Problema do registro tipo ") +
                           linhas[i].substr(8, 1) + ".");
    PastaErros::Grava("112223330", descricoes, linhas);
  }
  std::vector<std::string> descricoes, linhas;
};

} // namespace

namespace {

// The table is printed even when a record has no monthly values; only its captions remain.
QStringList TabelaVazia() {
  return {"Jan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez 13º", "Valor 1ª coluna", "Valor 2ª coluna",
          "Valor 3ª coluna"};
}

// Each row holds its 13 values with one blank between them, as the reading of the PDF leaves it.
QStringList Tabela() {
  QStringList t = {"Jan Fev Mar Abr Mai Jun Jul Ago Set Out Nov Dez 13º"};
  for (int v = 1; v <= 3; ++v) {
    QString linha = QString("Valor %1ª coluna").arg(v);
    for (int m = 1; m <= 13; ++m) linha += " " + QString::fromStdString(Texto::Valor(v, m));
    t << linha;
  }
  return t;
}

// The lines of each block of the report (from its description on), without
// the page headers and footers.
std::vector<QStringList> Blocos(const QStringList& linhas) {
  // A block may run over a page break, so headers and footers are dropped wherever they fall.
  // Nothing is added before the first description, which keeps back() from being used on an empty
  // list. The instructions close the last block before their own first row could be added.
  std::vector<QStringList> blocos;
  bool dentro = false;
  for (const QString& l : linhas) {
    if (l.startsWith("Descrição do erro/aviso:")) {
      blocos.emplace_back();
      dentro = true;
    }
    if (l.startsWith("Instruções:")) dentro = false;
    const bool margem = l.startsWith("Relatório de Erros") || l == "Vesk 2010" || l.startsWith("Arquivo: ") ||
                        l.startsWith("Versão 1.0");
    if (dentro && !margem) blocos.back() << l;
  }
  return blocos;
}

// Seven zeros are written out before the number, so it must be a single digit. The caption has one
// blank where the report's own text has two, because the PDF rows are simplified.
QString Registro(int n, char tipo) {
  return QString("Registro nº. (somente números): 0000000%1 Tipo do registro (1, 2 , 4 , 5 , 7 ou 8): %2").arg(n).arg(tipo);
}

QString Descricao(int n, char tipo) {
  return QString("Descrição do erro/aviso: Linha: %1 - Problema do registro tipo %2.").arg(n).arg(tipo);
}

} // namespace

TEST(FoRelatoErrosImp, BlocksOfEveryRecordTypeInBothLayoutsReadBackFromThePdf) {
  const QStringList beneficiario = {"Tipo de beneficiário (1 ou 2): 1 NI do beneficiário (CPF ou CNPJ): 00011144477735",
                                    "Nome do beneficiário: JOSE DA SILVA"};
  for (bool processo : {false, true}) {
    SCOPED_TRACE(processo ? "process layout" : "base layout");
    PastaErros pasta;
    // Flag and year are set to agree, so captions and columns belong to the same layout in each
    // round.
    AnoLido ano(processo ? "2009" : "2005");
    Problemas p(processo);
    F relato(processo);
    // Progress is the share of this total, rounded down: four of seven lines give 57, six give 85.
    relato.TotalLinhas = 7;
    std::vector<int> progresso;
    QObject::connect(&relato.Relatorio, &platform::report::Report::progressChanged,
                     [&](int v) { progresso.push_back(v); });
    ASSERT_TRUE(relato.AbreArquivos("112223330"));
    ASSERT_TRUE(relato.Relatorio.prepare());
    EXPECT_EQ(progresso, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
    const auto& paginas = *relato.Relatorio.pageStore();
    // The recorded text keeps the two blanks before the dash, which the rows read back from the
    // PDF lose.
    EXPECT_EQ(paginas.page(1).texts.front().text, "Relatório de Erros/Avisos de Importação  - Vesk 2010");
    const QStringList linhas = errosteste::Todas(errosteste::TextoPdf(paginas, pasta.Caminho() / "relato.pdf"));
    EXPECT_TRUE(linhas.contains("Arquivo: " + PastaErros::Exibido("112223330.txt").toUpper()));
    // The first four blocks are the same in both layouts; only types 7, 8 and 9 depend on the
    // process flag. Types 1 and 4 have no beneficiary, so those captions are followed by nothing.
    std::vector<QStringList> esperado = {
        QStringList{Descricao(1, '1'), Registro(1, '1'),
                    "Declarante (CPF ou CNPJ): 11222333000181 Nome do declarante: EMPRESA TESTE LTDA",
                    "Tipo de beneficiário (1 ou 2) : NI do beneficiário (CPF ou CNPJ):", "Nome do beneficiário:"} +
            TabelaVazia(),
        QStringList{Descricao(2, '2'), Registro(2, '2'),
                    "Declarante (CPF ou CNPJ): 11222333000181 Código (somente números): 0561"} +
            beneficiario + Tabela(),
        QStringList{Descricao(3, '4'), Registro(3, '4'),
                    "CNPJ do fundo ou clube: 22333444000181 Nome do fundo ou clube: FUNDO DE INVESTIMENTO",
                    "CNPJ do declarante(administrador): 11222333000181 NI do beneficiário (CPF ou CNPJ):",
                    "Nome do beneficiário:"} +
            TabelaVazia(),
        QStringList{Descricao(4, '5'), Registro(4, '5'),
                    "CNPJ do fundo ou clube: 22333444000181 Código (somente números): 3426"} +
            beneficiario + Tabela()};
    if (processo) {
      esperado.push_back(QStringList{Descricao(5, '7'), Registro(5, '7'),
                                     "Número do processo: 12345678901234567 Advogado/Esc. advocacia: ADVOGADO DO PROCESSO",
                                     "CNPJ/CPF do declarante: 11222333000181 NI do beneficiário (CPF ou CNPJ):",
                                     "Nome do beneficiário:"} +
                         TabelaVazia());
      esperado.push_back(QStringList{Descricao(6, '8'), Registro(6, '8'),
                                     "Número do processo : 12345678901234567 Código (somente números): 0561"} +
                         beneficiario + Tabela());
      // The count fills the place of the beneficiary's number, and the type is its first digit.
      esperado.push_back(QStringList{Descricao(7, '9'), Registro(7, '9'),
                                     "Número do processo: 12345678901234567 Código (somente números): 0561",
                                     "Tipo de beneficiário (1 ou 2): 0 Total de registros: 00000012",
                                     "Nome do beneficiário: TOTAL DO PROCESSO"} +
                         TabelaVazia());
    } else {
      esperado.push_back(QStringList{Descricao(5, '7'), Registro(5, '7'),
                                     "CNPJ do advogado/Esc. advocacia: 55666777000188 Advogado/Esc. advocacia: "
                                     "ADVOGADOS ASSOCIADOS",
                                     "CNPJ/CPF do declarante: 2 NI do beneficiário (CPF ou CNPJ):",
                                     "Nome do beneficiário:"} +
                         TabelaVazia());
      esperado.push_back(QStringList{Descricao(6, '8'), Registro(6, '8'),
                                     "CPF/CNPJ do Advogado/Esc. advocacia: 55666777000188 Código (somente números): 0561"} +
                         beneficiario + Tabela());
      // In the base layout a type 9 line is read like a beneficiary line, so the 14-digit number
      // appears under the totals caption and the table has values.
      esperado.push_back(QStringList{Descricao(7, '9'), Registro(7, '9'),
                                     "CPF/CNPJ do Advogado/Esc. advocacia: 55666777000188 Código (somente números): 0561",
                                     "Tipo de beneficiário (1 ou 2): 1 Total de registros: 00011144477735",
                                     "Nome do beneficiário: JOSE DA SILVA"} +
                         Tabela());
    }
    EXPECT_EQ(Blocos(linhas), esperado);
    // The blocks take a varying number of pages, so the last footer is checked against the page
    // count instead of a fixed number.
    EXPECT_EQ(linhas.last(), "Versão 1.0 Data: " + QDate::currentDate().toString("dd/MM/yyyy") +
                                 QString(" Página %1").arg(paginas.count()));
  }
}

TEST(FoRelatoErrosImp, EmptyFilesPrintTheHeaderTheInstructionsAndTheFooterOfTheirMode) {
  // Two of the modes share this text: a letter that is neither "I" nor "A" gives the analyser's
  // title and instructions.
  const QStringList analisador = {
      "Acima estão apresentadas as linhas do arquivo com os dados para análise que por algum motivo não puderam ser "
      "processadas ou possuem algum aviso. Você deve corrigi-las diretamente no arquivo txt e",
      "analisar a Vesk novamente."};
  const struct {
    const char* modo;
    const char* titulo;
    QStringList instrucoes;
  } modos[] = {
      {"I", "Relatório de Erros/Avisos de Importação  - Vesk 2010",
       {"Acima estão apresentadas as linhas do arquivo com os dados para importação que por algum motivo não puderam "
        "ser processadas ou possuem algum aviso. As demais linhas do arquivo já foram importadas,",
        "inclusive as que somente possuem aviso. Você pode corrigir os dados diretamente no arquivo de erro, e "
        "importá-lo novamente. Alternativamente você pode corrigir as linhas no arquivo original e reimportar",
        "toda a Vesk."}},
      {"A", "Relatório de Erros/Avisos - Analisador Vesk 2010", analisador},
      {"x", "Relatório de Erros/Avisos - Analisador Vesk 2010", analisador},
  };
  for (const auto& m : modos) {
    SCOPED_TRACE(m.modo);
    PastaErros pasta;
    PastaErros::Grava("ErroNoNi", {}, {});
    F relato(true);
    // The mode is set before the pages are prepared. Without this call the report has the import's
    // title, as the test of the blocks relies on.
    relato.DefineModo(m.modo);
    ASSERT_TRUE(relato.AbreArquivos("ErroNoNi"));
    ASSERT_TRUE(relato.Relatorio.prepare());
    // No total was set and there are no lines, yet progress must still end at 100.
    EXPECT_EQ(relato.Relatorio.progress(), 100);
    EXPECT_EQ(relato.Relatorio.pageStore()->page(1).texts.front().text, m.titulo);
    const auto paginas = errosteste::TextoPdf(*relato.Relatorio.pageStore(), pasta.Caminho() / "vazio.pdf");
    ASSERT_EQ(paginas.size(), 1u);
    // The file name is printed in capitals. The check after this one skips the nine characters of
    // "Arquivo: " and looks the rest up without regard to case.
    EXPECT_EQ(paginas[0], QStringList({QString(m.titulo).simplified(), "Vesk 2010",
                                       "Arquivo: " + PastaErros::Exibido("ErroNoNi.txt").toUpper(),
                                       "Instruções:"}) +
                              m.instrucoes +
                              QStringList{"Versão 1.0 Data: " + QDate::currentDate().toString("dd/MM/yyyy") + " Página 1"});
    // The name in capitals still leads to the file on disk.
    EXPECT_EQ(platform::resolveNoCase(platform::toLocalPath(paginas[0][2].mid(9).toStdString())),
              PastaErros::Pasta() / "ErroNoNi.txt");
  }
}

// Shown in the preview, printed from it with the same pages, the files kept;
// a second report is refused while one is open; half a pair gives the open
// routine's question and no report.
TEST(FoRelatoErrosImp, PreviewShowsAndPrintsFromTheFirstProblemAndKeepsTheFiles) {
  PastaErros pasta;
  platform::ScriptedDialogs dialogos;
  AnoLido ano("2009");
  Problemas p(true);
  testsupport::PdfRedirection pdf(QString::fromStdString((pasta.Caminho() / "impresso.pdf").string()));
  QStringList vistas;
  bool reentrada = true;
  // The call returns once the preview has closed, so the second call and the reading of its pages
  // happen inside the callback.
  errosteste::PelaPreview([] { EXPECT_TRUE(ImprimeRelatoErrosImp(7, "112223330", "I", true)); },
                          [&](platform::report::PreviewWindow& janela) {
                            // Asks for the analyser's mode while the import's report is open. The
                            // title checked later shows that the refused call left the open pages
                            // alone.
                            reentrada = ImprimeRelatoErrosImp(7, "112223330", "A", true);
                            vistas = errosteste::Todas(
                                errosteste::TextoPdf(*janela.view().pageStore(), pasta.Caminho() / "visto.pdf"));
                            janela.setPrintDialog([](const platform::report::PrintChoice& proposta, int) {
                              return std::optional(proposta);
                            });
                            janela.print();
                          });
  EXPECT_FALSE(reentrada);
  EXPECT_EQ(Blocos(vistas).size(), 7u);
  EXPECT_TRUE(vistas.first().startsWith("Relatório de Erros/Avisos de Importação"));
  QStringList impresso;
  for (const QString& pagina : reporttest::pdfPages(QString::fromStdString((pasta.Caminho() / "impresso.pdf").string())))
    for (const QString& l : pagina.split('\n'))
      if (!l.simplified().isEmpty()) impresso << l.simplified();
  // The printed pages are compared whole, headers and footers included, with those seen in the
  // preview.
  EXPECT_EQ(impresso, vistas);
  // Both files must be unchanged to the byte after viewing and printing, so they can still be
  // corrected and imported again.
  EXPECT_EQ(testsupport::readFile(PastaErros::Pasta() / "112223330.dsc"), PastaErros::Junta(p.descricoes));
  EXPECT_EQ(testsupport::readFile(PastaErros::Pasta() / "112223330.txt"), PastaErros::Junta(p.linhas));
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();

  // Only the descriptions go, so the question has to name the .dsc file although the lines are
  // still there.
  fs::remove(PastaErros::Pasta() / "112223330.dsc");
  dialogos.answer(platform::Result::No);
  EXPECT_FALSE(ImprimeRelatoErrosImp(7, "112223330", "I", true));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "Não foi possível abrir o arquivo " + (PastaErros::Pasta() / "112223330.dsc").string() +
                ". Tentar Novamente?");
  EXPECT_EQ(platform::report::PreviewWindow::current(), nullptr);
}
