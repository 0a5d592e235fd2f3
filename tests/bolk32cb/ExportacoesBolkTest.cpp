// The exports' checks: which argument sets print and which are refused, with
// the library's own message boxes.
#include "ArgumentosBolk.h"
#include "FerramentasPdf.h"
#include "platform/windows/Dialogs.h"

#include <QPrinterInfo>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

using namespace bolktest;

// Prints slips into a temporary folder and judges each call by three things together: its return
// value, the message boxes recorded and the PDF files left behind. A refusal must give 0, one box
// and no file; a print must give 1, no box and one file named after the job. The tests mostly
// start from sound data and spoil one argument. Boxes and files pile up in the fixture, so limpa()
// has to run between two calls of one test.
class ExportacoesBolk : public ::testing::Test {
protected:
  QString pasta() const { return QString::fromStdString(dir_.path().string()); }

  // The call's result, with the one box it showed (or none).
  void esperaRecusa(int resultado, const QString& titulo, const QString& mensagem) {
    EXPECT_EQ(resultado, 0);
    // An assertion, because front() on an empty list would be undefined. It leaves this helper
    // alone, so the calling loop still reaches limpa() and goes on to its next case.
    ASSERT_EQ(dialogos_.shown().size(), 1u);
    const auto& box = dialogos_.shown().front();
    EXPECT_EQ(box.text, mensagem);
    EXPECT_EQ(box.caption, titulo);
    EXPECT_EQ(box.buttons, platform::Button::Ok);
    EXPECT_TRUE(box.noOwner);
    EXPECT_TRUE(saida_.arquivos().isEmpty()) << "nothing may be printed";
  }
  void esperaImpressao(int resultado, const QString& job) {
    EXPECT_EQ(resultado, 1);
    EXPECT_TRUE(dialogos_.shown().empty()) << dialogos_.texts().join(" / ").toStdString();
    // The whole list is compared, so a second PDF or one left from an earlier case fails here too.
    EXPECT_EQ(saida_.arquivos(), QStringList{job + ".pdf"});
  }
  // Empties what the two helpers look at. Without it a second refusal would find two boxes, and a
  // refusal after a print would find the earlier PDF.
  void limpa() {
    dialogos_.clear();
    for (const QString& f : saida_.arquivos()) QFile::remove(pasta() + "/" + f);
  }

  testsupport::TempDir dir_;
  // Must stay below dir_, since pasta() reads dir_ while this member is built. Members go in
  // reverse order, so the environment variable is restored before the folder object is destroyed.
  SaidaPdf saida_{pasta()};
  platform::ScriptedDialogs dialogos_;
};

// The same text is expected whichever argument is at fault, so the box does not tell which check
// refused the call; the case name in the trace does.
const QString kErroDados = QStringLiteral("Erro nos dados - Impressão CANCELADA");
const QString kErroImpressora = QStringLiteral("Erro na impressora");

TEST_F(ExportacoesBolk, ChecksOfTheOrdinarySlip) {
  struct Caso {
    const char* nome;
    std::function<void(Preto&)> muda;
    bool imprime;
  } casos[] = {
      {"sound data", [](Preto&) {}, true},
      {"kind 3", [](Preto& p) { p[P::Tipo] = "3"; }, false},
      {"kind 0", [](Preto& p) { p[P::Tipo] = "0"; }, false},
      {"kind with a blank before", [](Preto& p) { p[P::Tipo] = " 1"; }, false},
      {"kind with a blank after", [](Preto& p) { p[P::Tipo] = "2 "; }, false},
      {"kind of two digits", [](Preto& p) { p[P::Tipo] = "01"; }, false},
      {"kind empty", [](Preto& p) { p[P::Tipo] = ""; }, false},
      {"kind 2 without validity", [](Preto& p) { p[P::Tipo] = "2"; p[P::Validade] = ""; }, true},
      {"kind 1 with a 7-digit validity", [](Preto& p) { p[P::Validade] = "3004201"; }, false},
      {"kind 1 without validity", [](Preto& p) { p[P::Validade] = ""; }, false},
      {"CPF written with blanks", [](Preto& p) { p[P::CpfCnpj] = "123 456 789 09"; }, false},
      {"CPF of digits only", [](Preto& p) { p[P::CpfCnpj] = "12345678909"; }, true},
      {"CNPJ", [](Preto& p) { p[P::CpfCnpj] = "12.345.678/0001-95"; }, true},
      {"12 digits", [](Preto& p) { p[P::CpfCnpj] = "123456789012"; }, false},
      {"period of 7 digits", [](Preto& p) { p[P::Periodo] = "3112200"; }, false},
      {"revenue code of 3 digits", [](Preto& p) { p[P::Codigo] = "217"; }, false},
      {"revenue code of 5 digits", [](Preto& p) { p[P::Codigo] = "21700"; }, false},
      {"due date with a 2-digit year", [](Preto& p) { p[P::Vencimento] = "30/04/10"; }, false},
      {"principal 0,00", [](Preto& p) { p[P::Principal] = "0,00"; }, true},
      {"principal with a currency sign", [](Preto& p) { p[P::Principal] = "R$ 150,00"; }, false},
      {"principal empty", [](Preto& p) { p[P::Principal] = ""; }, false},
      {"fine of 11 digits", [](Preto& p) { p[P::Multa] = "123.456.789,01"; }, true},
      {"fine of 12 digits", [](Preto& p) { p[P::Multa] = "1.234.567.890,12"; }, false},
      {"interest empty", [](Preto& p) { p[P::Juros] = ""; }, false},
      {"total of 12 digits", [](Preto& p) { p[P::Total] = "1.234.567.890,12"; }, false},
      {"reference not checked", [](Preto& p) { p[P::Referencia] = "ABC 0"; }, true},
      {"texts not checked", [](Preto& p) { p[P::Nome] = ""; p[P::Observacao] = std::string(300, 'x'); }, true},
      {"longest argument", [](Preto& p) { p[P::Referencia] = std::string(bolk::kTamanhoMaximoArgumento, '7'); }, true},
      {"over-long argument", [](Preto& p) { p[P::Nome] = std::string(bolk::kTamanhoMaximoArgumento + 1, 'N'); }, false},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Built anew for every case, so that a change made by one case cannot spoil the next.
    Preto p;
    c.muda(p);
    const int resultado = p.imprime();
    if (c.imprime)
      esperaImpressao(resultado, "BOLK preto");
    else
      esperaRecusa(resultado, "BOLK preto", kErroDados);
    limpa();
  }
}

// The limits differ from field to field: 15 digits pass as gross revenue and 6 as percentage,
// while 12 are too many for the fine. The period needs its day here, so 03/2010 with its 6 digits
// is refused.
TEST_F(ExportacoesBolk, ChecksOfTheSimplifiedSlip) {
  struct Caso {
    const char* nome;
    std::function<void(Verde&)> muda;
    bool imprime;
  } casos[] = {
      {"sound data", [](Verde&) {}, true},
      {"CPF instead of CNPJ", [](Verde& v) { v[V::Cnpj] = "123.456.789-09"; }, false},
      {"period of 6 digits", [](Verde& v) { v[V::Periodo] = "03/2010"; }, false},
      {"revenue code empty", [](Verde& v) { v[V::Codigo] = ""; }, false},
      {"due date empty", [](Verde& v) { v[V::Vencimento] = ""; }, false},
      {"gross revenue empty", [](Verde& v) { v[V::ReceitaBruta] = ""; }, false},
      {"gross revenue of 15 digits", [](Verde& v) { v[V::ReceitaBruta] = "1234567890123,45"; }, true},
      {"percentage empty", [](Verde& v) { v[V::Percentual] = ""; }, false},
      {"percentage of 6 digits", [](Verde& v) { v[V::Percentual] = "1000,00"; }, true},
      {"principal with letters", [](Verde& v) { v[V::Principal] = "cem"; }, false},
      {"fine of 12 digits", [](Verde& v) { v[V::Multa] = "123456789012"; }, false},
      {"interest empty", [](Verde& v) { v[V::Juros] = ""; }, false},
      {"total empty", [](Verde& v) { v[V::Total] = ""; }, false},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Verde v;
    c.muda(v);
    const int resultado = v.imprime();
    if (c.imprime)
      esperaImpressao(resultado, "BOLK SIMPLES");
    else
      esperaRecusa(resultado, "BOLK SIMPLES", kErroDados);
    limpa();
  }
}

// Puts the null pointer at each position in turn, including texts such as the name whose content
// is not checked. The arguments are passed by position, so the loop bounds and array sizes must
// follow the parameter counts, 17 and 16.
TEST_F(ExportacoesBolk, NullArgumentsAreRefused) {
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    Preto p;
    const char* a[17];
    // With i = 2, a[2] is null and the other sixteen pointers carry the sound values.
    for (int j = 0; j < 17; ++j) a[j] = j == i ? nullptr : p.c(j);
    esperaRecusa(BolkPreto(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                           a[14], a[15], a[16]),
                 "BOLK preto", kErroDados);
    limpa();
  }
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    Verde v;
    const char* a[16];
    for (int j = 0; j < 16; ++j) a[j] = j == i ? nullptr : v.c(j);
    esperaRecusa(BolkVerde(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                           a[14], a[15]),
                 "BOLK SIMPLES", kErroDados);
    limpa();
  }
}

TEST_F(ExportacoesBolk, UnterminatedArgumentsAreRefusedWithoutReadingPastThem) {
  // A buffer of exactly one byte more than the longest argument, with no zero
  // in it: reading one byte further trips the address sanitizer.
  const std::vector<char> semFim(bolk::kTamanhoMaximoArgumento + 1, '7');
  // The name and the reference may hold any text, so their refusal can come from nothing but the
  // length; the kind is a field whose content is checked as well.
  for (int i : {P::Nome, P::Referencia, P::Tipo}) {
    SCOPED_TRACE(i);
    Preto p;
    const char* a[17];
    for (int j = 0; j < 17; ++j) a[j] = j == i ? semFim.data() : p.c(j);
    esperaRecusa(BolkPreto(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                           a[14], a[15], a[16]),
                 "BOLK preto", kErroDados);
    limpa();
  }
  for (int i : {V::ReceitaBruta, V::Domicilio}) {
    SCOPED_TRACE(i);
    Verde v;
    const char* a[16];
    for (int j = 0; j < 16; ++j) a[j] = j == i ? semFim.data() : v.c(j);
    esperaRecusa(BolkVerde(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                           a[14], a[15]),
                 "BOLK SIMPLES", kErroDados);
    limpa();
  }
}

// Both slips carry sound data here, so the call gets past the data checks and fails at the
// printer, which has a message of its own.
TEST_F(ExportacoesBolk, PrinterThatCannotTakeTheJob) {
  // A PDF destination inside a file cannot be made.
  testsupport::writeFile(dir_ / "arquivo", "x");
  // Replaces the value set by saida_, whose destructor puts back the one from before the test.
  // "arquivo" is a plain file, so no folder can exist below it. Having no .pdf ending, it is also
  // not counted as printed output.
  qputenv(platform::kPrintToPdfVariable, (pasta() + "/arquivo/sub/").toUtf8());
  esperaRecusa(Preto().imprime(), "BOLK preto", kErroImpressora);
  limpa();
  esperaRecusa(Verde().imprime(), "BOLK SIMPLES", kErroImpressora);
}

TEST_F(ExportacoesBolk, NoDefaultPrinter) {
  // Without the variable the job is no longer sent to a PDF and goes to the default printer.
  qunsetenv(platform::kPrintToPdfVariable);
  // The skip has to come before the call: on a machine with a default printer the slip would
  // really be printed and the expected refusal would not occur.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  esperaRecusa(Preto().imprime(), "BOLK preto", kErroImpressora);
}

} // namespace
