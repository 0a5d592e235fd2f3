// The pick-list fillers and the pending notice over real declaration tables.
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugListas.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "TabelasGDLumo.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

using platform::table::Table;
using testsupport::cp;

namespace {

// A Bd8emp row in stored form: digits without mask, the name in UTF-8 until cp converts it. An
// empty opcao means that no notice is pending.
struct Estab {
  const char* ano;
  const char* inscricao;
  const char* prefixo;
  const char* tipo;
  const char* nome;
  const char* semEmpregados; // InLumoNegEstabelecimento
  const char* opcao;         // InOpcaoAberta
};

class ugListasTest : public ::testing::Test {
protected:
  // The rows go in neither by registration nor by name, and prefix 01 goes in before 00, so a
  // filler that returned insertion order would fail. The 2008 row must stay out of each 2009 list.
  void SetUp() override {
    Table emp(dm.banco(), "Bd8emp");
    emp.open();
    const Estab estabs[] = {
        {"2009", "33000167000101", "00", "1", "ZETA COMÉRCIO LTDA", "0", ""},
        {"2009", "11222333000181", "01", "1", "ALFA INDÚSTRIA S/A", "0", "3"},
        {"2009", "11222333000181", "00", "1", "ALFA INDÚSTRIA S/A", "1", "2"},
        {"2009", "001234567890", "00", "3", "OBRA CENTRO", "0", "X"},
        {"2008", "44555666000199", "00", "1", "ANO ANTERIOR", "0", ""},
    };
    for (const Estab& e : estabs) {
      emp.insert();
      emp.setValue("AnBase", e.ano);
      emp.setValue("CoCgcCeiEstabelecimento", e.inscricao);
      emp.setValue("NuPrefixoEstabelecimento", e.prefixo);
      emp.setValue("InInscrEstabelecimento", e.tipo);
      // The literals are UTF-8 while the tables hold CP1252, hence the conversion before storing.
      emp.setValue("NoRazaoEstabelecimento", cp(e.nome));
      emp.setValue("InLumoNegEstabelecimento", e.semEmpregados);
      emp.setValue("InOpcaoAberta", e.opcao);
      emp.post();
    }
    Table vinc(dm.banco(), "Bd8vinc");
    vinc.open();
    const char* const vinculos[][3] = {{"12345678919", "JOÃO DA SILVA SAURO DE ALBUQUERQUE E MENEZES FILHO N", "01022005"},
                                       {"10000000001", "ANA PAULA", "15072009"}};
    // Both links belong to 11222333000181 with prefix 01, so asking for another establishment must
    // give an empty list. JOÃO goes in first although his PIS and his name both sort after ANA's.
    for (const auto& v : vinculos) {
      vinc.insert();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", "11222333000181");
      vinc.setValue("NuPrefixoEstabelecimento", "01");
      vinc.setValue("CoPisPasepEmpregado", v[0]);
      vinc.setValue("NoEmpregado", cp(v[1]));
      vinc.setValue("DaAdmissaoEmpregado", v[2]);
      vinc.post();
    }
  }

  static QStringList textos(const QListWidget& lista) {
    QStringList saida;
    for (int i = 0; i < lista.count(); ++i) saida << lista.item(i)->text();
    return saida;
  }

  // Members are built in this order and destroyed in reverse: the two data modules take their
  // folder from programa, so it must come first and outlive them.
  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  gdlumo::TdmEntradaDados dm{programa.dados()};
  platform::ScriptedDialogs dialogos;
};

TEST_F(ugListasTest, EstablishmentListsByOrderAndFilter) {
  QListWidget lista;
  // A blank filter keeps each establishment of the year and order '0' sorts by registration, then
  // prefix. As text, 001234567890 comes before 11222333000181. Its mask takes 14 characters
  // against 18 for the longer registration, so it is padded to 18 to keep the prefixes in one
  // column.
  gdlumo::PreencheListaEstabelecimentos(&lista, "2009", ' ', '0');
  EXPECT_EQ(textos(lista), (QStringList{QString("00123.45678-90").leftJustified(18) + "  00  OBRA CENTRO",
                                        QString::fromUtf8("11.222.333/0001-81  00  ALFA INDÚSTRIA S/A"),
                                        QString::fromUtf8("11.222.333/0001-81  01  ALFA INDÚSTRIA S/A"),
                                        QString::fromUtf8("33.000.167/0001-01  00  ZETA COMÉRCIO LTDA")}));
  for (int i = 0; i < lista.count(); ++i) EXPECT_EQ(lista.item(i)->checkState(), Qt::Unchecked);

  // Filter 'N' drops the row whose InLumoNegEstabelecimento is "1", here ALFA with prefix 00, and
  // order '1' sorts by name: ALFA, OBRA, ZETA.
  gdlumo::PreencheListaEstabelecimentos(&lista, "2009", 'N', '1');
  ASSERT_EQ(lista.count(), 3); // the one without employees is left out; the list was emptied first
  EXPECT_TRUE(lista.item(0)->text().endsWith("ALFA INDÚSTRIA S/A"));
  EXPECT_TRUE(lista.item(1)->text().endsWith("OBRA CENTRO"));
  EXPECT_TRUE(lista.item(2)->text().endsWith("ZETA COMÉRCIO LTDA"));

  QComboBox combo;
  gdlumo::PreencheComboEstabelecimentos(&combo, "2009", 'N');
  EXPECT_EQ(combo.count(), 3);
  // No establishment has base year 2007. The combo falls from three items to none, so it is
  // emptied even when nothing is found to fill it.
  gdlumo::PreencheComboEstabelecimentos(&combo, "2007", ' ');
  EXPECT_EQ(combo.count(), 0);
  gdlumo::PreencheListaEstabelecimentos(&lista, "2007", ' ', '0');
  EXPECT_EQ(lista.count(), 0);
}

// Long names come back whole, PIS and date included.
TEST_F(ugListasTest, EmployeeItemsAndTickedItemsKeepTheirWholeText) {
  QListWidget lista;
  // Order '0' puts PIS and date first and sorts by PIS, so 100... precedes 123.... The stored date
  // 15072009 is shown as 15/07/2009.
  gdlumo::PreencheListaEmpregados(&lista, "2009", "11222333000181", "01", '0');
  EXPECT_EQ(textos(lista), (QStringList{
                               QString::fromUtf8("100.00000.00.1  15/07/2009  ANA PAULA"),
                               QString::fromUtf8("123.45678.91.9  01/02/2005  JOÃO DA SILVA SAURO DE ALBUQUERQUE E MENEZES FILHO N"),
                           }));
  gdlumo::PreencheListaEmpregados(&lista, "2009", "11222333000181", "01", '1');
  ASSERT_EQ(lista.count(), 2);
  // By name, the item is the name padded to 52 columns, two blanks, the PIS (14), two blanks and
  // the date (10): 52 + 2 + 14 + 2 + 10 = 80. JOÃO's name fills the 52 columns exactly.
  QString anaPorNome = QString("ANA PAULA").leftJustified(52) + "  100.00000.00.1  15/07/2009";
  EXPECT_EQ(lista.item(0)->text(), anaPorNome);

  // The old entry shows that the output vector is cleared even when no item is ticked.
  std::vector<std::string> marcados{"velho"};
  EXPECT_EQ(gdlumo::ObtemEmpregadosMarcados(&lista, marcados), 0);
  EXPECT_TRUE(marcados.empty());
  EXPECT_EQ(gdlumo::ContaMarcados(&lista), 0);
  lista.item(0)->setCheckState(Qt::Checked);
  lista.item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(gdlumo::ContaMarcados(&lista), 2);
  ASSERT_EQ(gdlumo::ObtemEmpregadosMarcados(&lista, marcados), 2);
  EXPECT_EQ(marcados[0], platform::qstringToCp1252(anaPorNome));
  // The texts come back in CP1252, where Ã is one byte, so 80 columns are 80 bytes. The PIS starts
  // at offset 54, after the 52 name columns and two blanks.
  EXPECT_EQ(marcados[1].size(), 80u);
  EXPECT_EQ(marcados[1].substr(54), "123.45678.91.9  01/02/2005");
  EXPECT_EQ(gdlumo::ObtemMaiorTamanhoItem(&lista), 80);

  QListWidget vazia;
  EXPECT_EQ(gdlumo::ObtemMaiorTamanhoItem(&vazia), 0);
  gdlumo::PreencheListaEmpregados(&vazia, "2009", "33000167000101", "00", '0');
  EXPECT_EQ(vazia.count(), 0);
}

TEST_F(ugListasTest, RetiraMascaraLeavesDigits) {
  EXPECT_EQ(gdlumo::RetiraMascara("11.222.333/0001-81"), "11222333000181");
  // Only the punctuation goes; the leading zeros belong to the registration and stay.
  EXPECT_EQ(gdlumo::RetiraMascara("00123.45678-90"), "001234567890");
  EXPECT_EQ(gdlumo::RetiraMascara(""), "");
}

TEST_F(ugListasTest, PendingNoticeIsShownOnceAndAnyMarkIsCleared) {
  struct Caso {
    const char* inscricao;
    const char* prefixo;
    bool aviso;
  };
  const Caso casos[] = {{"11222333000181", "01", true},   // "3": notice 0502
                        {"11222333000181", "00", false},  // "2": no notice
                        {"001234567890", "00", false},    // "X": not a number
                        {"33000167000101", "00", false},  // empty
                        {"99999999999999", "00", false}}; // absent
  for (const Caso& c : casos) {
    dialogos.clear();
    gdlumo::MostraAvisoEstabelecimento("2009", c.inscricao, c.prefixo);
    ASSERT_EQ(dialogos.shown().size(), c.aviso ? 1u : 0u) << c.inscricao << c.prefixo;
    // The first call clears the mark in the table, so the second finds nothing pending and the box
    // count must not grow.
    gdlumo::MostraAvisoEstabelecimento("2009", c.inscricao, c.prefixo);
    EXPECT_EQ(dialogos.shown().size(), c.aviso ? 1u : 0u) << "shown once";
  }
  gdlumo::MostraAvisoEstabelecimento("2009", "11222333000181", "01");
  // Marks that show no box, such as "2" and "X", must be cleared as well, so each 2009 row is read
  // back and not just the one that gave a notice.
  Table emp(dm.banco(), "Bd8emp");
  emp.open();
  for (emp.first(); !emp.eof(); emp.next()) {
    if (emp.value("AnBase") == "2009") {
      EXPECT_EQ(emp.value("InOpcaoAberta"), "") << emp.value("CoCgcCeiEstabelecimento");
    }
  }
}

TEST_F(ugListasTest, NoticeTextNamesTheEstablishment) {
  gdlumo::MostraAvisoEstabelecimento("2009", "11222333000181", "01");
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Information);
  // The heading has the masked registration, the prefix and the name, and the message text follows
  // it.
  EXPECT_TRUE(dialogos.shown()[0].text.startsWith(QString::fromUtf8("11.222.333/0001-81  - 01  - ALFA INDÚSTRIA S/A")));
  EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8("A última transferência")));
}

} // namespace
