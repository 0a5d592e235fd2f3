// The delivery receipt: the receipt file's checks (structure, CRC chain,
// declarant, signature through the tests' library), the printout read back
// from its PDF, the fine notice and summons with their numbers and texts,
// and the payment slip.
#include "DeclaracaoRelatorios.h"
#include "ReciboExterno.h"

#include "platform/text/Cp1252.h"
#include "platform/files/IniFile.h"
#include "support/ConteinerTeste.h"
#include "support/TestSupport.h"
#include "vesk2010/reports/recibo/ArquivoRecibo.h"
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"
#include "vesk2010/reports/recibo/NotificacaoRecibo.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"

#include <gtest/gtest.h>

using namespace vesk;
using relatoteste::DeclaracaoRelatorios;
using relatoteste::PaginasPdf;
using relatoteste::TemLinha;
namespace fs = std::filesystem;

namespace {

// These ten digits feed both the CRC and HASH_DECL settings and the computation of the receipt's
// number. The printout shows them in pairs followed by two more digits, "12.34.56.78.90-91", so
// changing them changes the pinned numbers in the tests below.
constexpr const char* kHash = "1234567890";
// The title is also the name of the PDF that a print job leaves, which is how the tests find the
// printout or show that none was made.
const QString kRecibo = QStringLiteral("Recibo de Entrega Vesk 2010");

// The receipt settings of the fixture's declarant, as a writing leaves them
// (in a folder the printing is given).
void GravaReciboIni(const fs::path& dados, const std::string& encerra = "NAO") {
  platform::IniFile ini(dados / "Recibo.ini");
  ini.write("Declarante", "NR_DECLAR", "11.222.333/0001-81");
  ini.write("Declarante", "NM_DECLAR", "EMPRESA ALFA LTDA");
  ini.write("Declarante", "IN_PF_PJ", "2");
  ini.write("Declaracao", "AN_RETENCAO", "2009");
  ini.write("Declaracao", "CRC", kHash);
  ini.write("Declaracao", "HASH_DECL", kHash);
  ini.write("Declaracao", "ENCERRA", encerra);
  ini.write("Declaracao", "TP_Arquivo", "O");
  ini.write("Declaracao", "NR_BENEF_PF", "2");
  ini.write("Declaracao", "NR_BENEF_PJ", "1");
  // The amount is written with a decimal comma and a single decimal on purpose: the printout must
  // complete and group it, so "1234,5" is expected as "1.234,50".
  ini.write("Valores", "VL_REND", "1234,5");
  ini.write("Valores", "VL_DEDUC", "0");
  ini.write("Valores", "VL_IMPOSTO", "100");
  // The settings hold text in code page 1252, so the accented name is converted from this source's
  // UTF-8 before it is written. Without that, "JOSÉ" would not be read back from the PDF.
  ini.write("Responsavel", "NM_RESP", platform::utf8ToCp1252("JOSÉ DA SILVA"));
  ini.write("Responsavel", "CPF_RESP", "111.444.777-35");
}

externas::DadosRec Rec() {
  externas::DadosRec d;
  d.cabecalho = "HCVESK2010000001";
  d.ni = "11222333000181";
  d.data = "15/03/2010";
  d.hora = "14:30:05";
  // The number is computed from the declarant, the hash, the date and the time. A test that
  // changes one of them must compute it again, or the signature check refuses the receipt before
  // what the test is after.
  d.numero = externas::NumeroRecibo(d.ni, kHash, d.data, d.hora);
  return d;
}

// A notice line's columns 3 to 252 of that kind: fine 123,46, due on
// 31/03/2010.
std::string Notificacao(char tipo, const std::string& vencimento = "20100331") {
  // The 250 blanks stand for columns 3 to 252, because the two letters "NC" in columns 1 and 2 are
  // not part of this text.
  std::string nc(250, ' ');
  // Columns are counted from 1 and the text starts at column 3, so column 10 falls on index 7. The
  // replacement covers as many characters as it writes, so the length stays at 250 and later
  // columns do not move.
  auto poe = [&nc](std::size_t coluna, const std::string& texto) { nc.replace(coluna - 3, texto.size(), texto); };
  poe(3, "0710100");
  poe(10, "03");
  poe(12, "000000000617300");
  poe(27, "R$ 6.173,00 x 3 x 2% x 50%");
  // Amounts are whole cents filled with zeros to 15 digits: 12346 here is the fine of 123,46 that
  // the notice prints.
  poe(77, "000000000012346");
  poe(92, std::string(1, tipo));
  poe(93, "12345678");
  poe(101, "FULANO DE TAL");
  poe(161, "1");
  poe(162, "1");
  poe(213, vencimento);
  poe(221, "201003010");
  poe(230, "000000500");
  return nc;
}

// The fixture's program folder with the receipt settings, the tests'
// library and a delivery file beside its receipt file.
struct Ambiente {
  // The body runs after the members below have their values, so entrega can already be used here.
  // No receipt file is made: a test that wants one calls Rec, and one that does not call it checks
  // the printing without it.
  Ambiente() {
    GravaReciboIni(f.Dados());
    fs::copy_file(PONKRY32_ARQUIVO, f.Programa() / "PONKRY32.DLL");
    fs::create_directories(f.Programa() / "ENTREGA");
    testsupport::writeFile(entrega, "X");
  }
  // Inside this structure the name hides the free function Rec, which builds the data. In
  // a.Rec(Rec()) the outer call writes the file and the inner one supplies its fields.
  void Rec(const externas::DadosRec& d) { testsupport::writeFile(rec, externas::MontaRec(d)); }
  // It must stay the first member: the paths below are built from its folders, and members are
  // initialized in the order of their declaration.
  DeclaracaoRelatorios f;
  fs::path entrega = f.Programa() / "ENTREGA" / "ARQUIVO.dec";
  // The receipt file shares the delivery file's folder and base name and differs in the extension
  // alone, so the printing, which is given only the delivery file's name, can find it.
  fs::path rec = f.Programa() / "ENTREGA" / "ARQUIVO.REC";
  // The delivery file as the program names it (C: is the program folder).
  std::string nome = "C:\\ENTREGA\\ARQUIVO.dec";
  // The receipt settings written with it, as the printing is given them.
  std::string recibo = (f.Dados() / "Recibo.ini").string();
};

} // namespace

TEST(ReciboEntrega, AVerifiedReceiptPrintsWithItsReceptionAndObservation) {
  Ambiente a;
  const auto d = Rec();
  // Pins the computed number before it is used, so that a change in the tests' own calculation
  // stops here instead of showing up as a refused signature.
  ASSERT_EQ(d.numero, "2883277476");
  a.Rec(d);
  // The first line is the 16 characters of the header followed by its ten check digits, here
  // 4144461717.
  ASSERT_TRUE(testsupport::readFile(a.rec).starts_with("HCVESK20100000014144461717\r\n"));
  ImprimeRelatoRecibo({a.recibo}, true, a.nome);
  EXPECT_EQ(a.f.d.bancos.dialogos.texts(), QStringList{"Fim da Impressão."});
  const QStringList p = PaginasPdf(a.f.Pdf(kRecibo));
  ASSERT_EQ(p.size(), 1);
  // The expected lines show values derived from the settings: the exercise 2010 is the calendar
  // year 2009 plus one, and the amount "1234,5" is completed to "1.234,50".
  for (const char* linha : {"Nº do Recibo: 12.34.56.78.90-91", "em 15/03/2010 às 14:30:05", "2883277476",
                            "03. Rendimentos Tributáveis 1.234,50", "Página: 1 de 1", "Exercício: 2010",
                            "Ano-Calendário: 2009", "Tipo: Original", "CNPJ: 11.222.333/0001-81",
                            "Nome Empresarial: EMPRESA ALFA LTDA", "Nome: JOSÉ DA SILVA"})
    EXPECT_TRUE(p[0].contains(QString::fromUtf8(linha))) << linha << "\n" << p[0].toStdString();
  // The date comes from the receipt file: 22/03/2010 is seven days after the reception on
  // 15/03/2010.
  EXPECT_TRUE(p[0].contains("A partir de 22/03/2010, consulte o resultado do processamento"));
  EXPECT_TRUE(p[0].contains("Declaração recebida via internet pelo agente receptor ZENTRAVA"));
  // No suspended amounts: the extract ends at line 05.
  EXPECT_FALSE(p[0].contains("06. Compensação"));
  // No establishments nor funds: no caption for them.
  EXPECT_FALSE(p[0].contains("Fundos ou Clubes"));
}

TEST(ReciboEntrega, AReceiptWithoutItsFilePrintsWithoutTheSignature) {
  Ambiente a;
  // No receipt file was written, which is not an error: the receipt is still printed, without the
  // reception text and without the date for consulting the result.
  ImprimeRelatoRecibo({a.recibo}, true, a.nome);
  const QStringList p = PaginasPdf(a.f.Pdf(kRecibo));
  ASSERT_EQ(p.size(), 1);
  EXPECT_TRUE(p[0].contains("CÓDIGO DE ACESSO")) << p[0].toStdString();
  EXPECT_FALSE(p[0].contains("ZENTRAVA"));
  EXPECT_FALSE(p[0].contains("A partir de"));
}

// The message number tells which stage refused the receipt: 5 for the structure and check digits
// of the file, 6 for the declarant or the signature, 7 for a library that is absent or lacks the
// needed function. Each stage is reached only when the earlier ones pass, so each case spoils one
// thing and keeps the rest valid.
TEST(ReciboEntrega, BrokenReceiptFilesAndLibrariesGiveTheirMessageAndNoPrintout) {
  struct Caso {
    const char* nome;
    std::function<void(Ambiente&)> prepara;
    int mensagem;
  } casos[] = {
      {"first line not HC",
       [](Ambiente& a) {
         a.Rec(Rec());
         std::string t = testsupport::readFile(a.rec);
         t[0] = 'X';
         testsupport::writeFile(a.rec, t);
       },
       5},
      {"a covered character changed",
       [](Ambiente& a) {
         a.Rec(Rec());
         std::string t = testsupport::readFile(a.rec);
         // One character is overwritten inside the RC line, so its length and layout stay right
         // and the check digits alone can reveal the change.
         t[t.find("RC") + 40] = '9';
         testsupport::writeFile(a.rec, t);
       },
       5},
      {"text after column 131 of RC",
       [](Ambiente& a) {
         a.Rec(Rec());
         std::string t = testsupport::readFile(a.rec);
         // The search for the line end starts at "RC", so the extra character goes at the end of
         // that line and not of the header line before it.
         const auto fim = t.find("\r\n", t.find("RC"));
         t.insert(fim, "X");
         testsupport::writeFile(a.rec, t);
       },
       5},
      {"an NC line without its trailer",
       [](Ambiente& a) {
         auto d = Rec();
         d.notificacao = Notificacao('1');
         a.Rec(d);
         std::string t = testsupport::readFile(a.rec);
         // Cuts the file from the trailer on, which leaves the notice line as the last one.
         t.erase(t.find("TC"));
         testsupport::writeFile(a.rec, t);
       },
       5},
      {"a cut RC line",
       [](Ambiente& a) { testsupport::writeFile(a.rec, "HCVESK2010000001" + externas::DezDigitos(0) + "\r\nRC1\r\nTC\r\n"); },
       5},
      {"another declarant",
       [](Ambiente& a) {
         auto d = Rec();
         d.ni = "12345678000195";
         // The number is computed again for the other declarant, so the signature would match and
         // the refusal can come only from comparing the declarant with the settings.
         d.numero = externas::NumeroRecibo(d.ni, kHash, d.data, d.hora);
         a.Rec(d);
         // With the library gone, a check of the signature made before that of the declarant would
         // give message 7 instead of 6.
         fs::remove(a.f.Programa() / "PONKRY32.DLL");  // looked for only after the NI passed
       },
       6},
      {"signature refused",
       [](Ambiente& a) {
         auto d = Rec();
         // The file's structure and check digits are still built correctly around this number, so
         // the refusal comes from the library's comparison.
         d.numero = "0000000001";
         a.Rec(d);
       },
       6},
      {"no library",
       [](Ambiente& a) {
         a.Rec(Rec());
         fs::remove(a.f.Programa() / "PONKRY32.DLL");
       },
       7},
      {"a library without VA5",
       [](Ambiente& a) {
         a.Rec(Rec());
         // Overwriting has to be asked for, because the constructor has already put the complete
         // library under this name.
         fs::copy_file(PONKRY32_ANTIGA, a.f.Programa() / "PONKRY32.DLL", fs::copy_options::overwrite_existing);
       },
       7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new environment for each case keeps a removed library or a damaged file from reaching the
    // next one, and the dialogs start empty.
    Ambiente a;
    c.prepara(a);
    ImprimeRelatoRecibo({a.recibo}, true, a.nome);
    // The stored message has no full stop and is in code page 1252: the stop is added before the
    // conversion, as the shown text has it. The second text replaces the usual closing message
    // when nothing was printed.
    EXPECT_EQ(a.f.d.bancos.dialogos.texts(),
              (QStringList{platform::cp1252ToQString(TErro::ObtemMensagem(static_cast<std::uint16_t>(c.mensagem)) + "."),
                           "Nenhum recibo foi impresso."}));
    EXPECT_FALSE(fs::exists(a.f.Pdf(kRecibo).toStdString()));
  }
}

// A calendar year of digits that is no four-digit year (receipt settings
// damaged or crafted inside a delivery file) gets the message of
// declaration information corrupted after its recording and no printout,
// whether the exercise would be that year plus one or, for a closing
// declaration with a summons, the summons' own.
TEST(ReciboEntrega, AYearOfDigitsThatIsNoYearIsRefusedWithItsMessage) {
  // The years cover different ways to fail: 99999999999 does not fit in 32 bits, 2147483647 fits
  // but overflows when one is added for the exercise, and 10000 is a plain number with one digit
  // too many.
  struct Caso {
    const char* ano;
    const char* encerra;
    char notificacao;  // kind of the receipt file's notice line; 0 none
  } casos[] = {{"99999999999", "NAO", 0}, {"2147483647", "NAO", 0}, {"10000", "NAO", '5'},
               {"2147483647", "SIM", '4'}, {"99999999999", "SIM", '7'}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + " " + c.encerra);
    Ambiente a;
    platform::IniFile ini(a.f.Dados() / "Recibo.ini");
    ini.write("Declaracao", "AN_RETENCAO", c.ano);
    ini.write("Declaracao", "ENCERRA", c.encerra);
    auto d = Rec();
    // A kind of 0 leaves the notice out of the receipt file; the other kinds check that a notice
    // does not get round the refusal.
    if (c.notificacao) d.notificacao = Notificacao(c.notificacao);
    a.Rec(d);
    ImprimeRelatoRecibo({a.recibo}, true, a.nome);
    EXPECT_EQ(a.f.d.bancos.dialogos.texts(),
              (QStringList{platform::cp1252ToQString(TErro::ObtemMensagem(8) + "."), "Nenhum recibo foi impresso."}));
    EXPECT_FALSE(fs::exists(a.f.Pdf(kRecibo).toStdString()));
    // The payment slip is a print job of its own, so the absence of the receipt's PDF would not
    // prove that no slip was printed.
    EXPECT_FALSE(fs::exists(a.f.Pdf("BOLK preto").toStdString()));
  }
  // The last year of four digits is a year.
  Ambiente a;
  platform::IniFile(a.f.Dados() / "Recibo.ini").write("Declaracao", "AN_RETENCAO", "9999");
  ImprimeRelatoRecibo({a.recibo}, true, a.nome);
  EXPECT_EQ(a.f.d.bancos.dialogos.texts(), QStringList{"Fim da Impressão."});
  const QStringList p = PaginasPdf(a.f.Pdf(kRecibo));
  ASSERT_EQ(p.size(), 1);
  // The limit of four digits applies to the calendar year and not to the exercise: 9999 is
  // accepted although adding one gives 10000.
  EXPECT_TRUE(p[0].contains("Exercício: 10000")) << p[0].toStdString();
}

TEST(ReciboEntrega, TheLibraryOfTheTransmissionProgramIsTakenFromItsFolderFor2008) {
  for (const char* versao : {"200801", "200901", ""}) {
    SCOPED_TRACE(versao);
    Ambiente a;
    a.Rec(Rec());
    // The library only in the transmission program's folder.
    fs::remove(a.f.Programa() / "PONKRY32.DLL");
    // The library is reached in steps: the settings file in the Windows folder gives a version and
    // a path, and the path leads to this folder. Only a version that begins with 2008 makes the
    // printing follow it.
    const fs::path pasta = a.f.Programa() / "TRANSMISSOR";
    fs::create_directories(pasta);
    // The name is in lower case here and in capitals in the program folder, so the search must
    // find the library under either spelling.
    fs::copy_file(PONKRY32_ARQUIVO, pasta / "ponkry32.dll");
    const fs::path windows = a.f.Programa() / "WINDOWS";
    fs::create_directories(windows);
    // Directs the lookup of the Windows folder to the test's own. The variable belongs to the
    // whole process, so it is removed right after the printing to keep it from other tests.
    qputenv("SUITE_WINDOWS_FOLDER", QString::fromStdString(windows.string()).toUtf8());
    platform::IniFile ponDax(windows / "PON-DAX.INI");
    ponDax.write("Pon-Dax", "Versao", versao);
    ponDax.write("Pon-Dax", "Path", pasta.string());
    ImprimeRelatoRecibo({a.recibo}, true, a.nome);
    qunsetenv("SUITE_WINDOWS_FOLDER");
    // Only 200801 leads to the library and so to a printout. With the other versions the receipt
    // file exists but cannot be verified, and no PDF is made.
    EXPECT_EQ(fs::exists(a.f.Pdf(kRecibo).toStdString()), std::string(versao).starts_with("2008"));
  }
}

TEST(ReciboEntrega, ThreeFilesWhoseSecondCannotBeUnpackedPrintOneReceipt) {
  DeclaracaoRelatorios f;
  f.Completa();
  f.Texto();
  const fs::path pasta = f.Entrega.parent_path();
  const fs::path um = pasta / "UM.dec", dois = pasta / "DOIS.dec", tres = pasta / "TRES.dec";
  // Copies under other names, their header records stamped for them.
  const auto copia = [&](const fs::path& destino) {
    // The container is read, stamped with the new file name and put together again. A plain copy
    // would still carry the old name in its header records.
    testsupport::Conteiner c = testsupport::Conteiner::Le(testsupport::readFile(f.Entrega));
    c.carimba(destino.filename().string());
    return c.Monta();
  };
  testsupport::writeFile(um, copia(um));
  testsupport::writeFile(tres, copia(tres));
  const std::string conteudo = copia(dois);
  // The second file is stamped before it is cut in half, so its early end is the only thing wrong
  // with it, as the expected message says.
  testsupport::writeFile(dois, conteudo.substr(0, conteudo.size() / 2));
  // Drops what writing the declaration may have shown, so that the comparison below covers the
  // printing alone.
  f.d.bancos.dialogos.clear();
  auto nome = [](const fs::path& p) { return *CaminhoComUnidade(p); };
  ImprimeRelatoRecibo({nome(um), nome(dois), nome(tres)}, false, {});
  // The library's own message about the file, then the program's; no
  // closing message.
  EXPECT_EQ(f.d.bancos.dialogos.texts(),
            (QStringList{QString::fromUtf8("O arquivo %1 está danificado ou não foi gravado por este programa: ele "
                                           "termina antes do fim de seus dados.")
                             .arg(platform::cp1252ToQString(nome(dois))),
                         platform::cp1252ToQString(TErro::ObtemMensagem(8) + ".")}));
  const QStringList p = PaginasPdf(f.Pdf(kRecibo));
  ASSERT_EQ(p.size(), 1);
  EXPECT_TRUE(p[0].contains("EMPRESA ALFA LTDA"));
  // The third file is intact, so the absence of a second PDF shows that the printing stops at the
  // file it cannot unpack and does not skip it.
  EXPECT_FALSE(fs::exists(f.Pdf(kRecibo + " (2)").toStdString()));
}

// A delivery file's receipt settings are unpacked into a work folder of
// their own, never into the data folder: a file there of that name stays as
// it is, and a delivery file holding a second receipt settings entry is
// refused with the data folder as it was.
TEST(ReciboEntrega, TheReceiptSettingsAreReadOutsideTheDataFolder) {
  DeclaracaoRelatorios f;
  f.Completa();
  f.Texto();
  auto nome = [](const fs::path& p) { return *CaminhoComUnidade(p); };
  const fs::path dados = f.d.bancos.Dados();
  // This file has the name that the unpacked settings would take. It is put there before the
  // snapshot, so overwriting or deleting it would show up as a difference.
  testsupport::writeFile(dados / "Recibo.ini", "[Declaracao]\r\nCRC=1\r\n");
  const auto antes = testsupport::RetratoPasta(dados);
  f.d.bancos.dialogos.clear();
  ImprimeRelatoRecibo({nome(f.Entrega)}, false, {});
  EXPECT_EQ(f.d.bancos.dialogos.texts(), QStringList{QStringLiteral("Fim da Impressão.")});
  EXPECT_EQ(PaginasPdf(f.Pdf(kRecibo)).size(), 1);
  EXPECT_EQ(testsupport::DiferencasPasta(antes, testsupport::RetratoPasta(dados)), "");

  testsupport::Conteiner c = testsupport::Conteiner::Le(testsupport::readFile(f.Entrega));
  // Any piece will do for the second entry, since only its name matters: a copy of the first is
  // renamed to that of the settings already in the container.
  testsupport::Conteiner::Peca outro = c.pecas.at(0);
  outro.nomeia("RECIBO.INI");
  c.pecas.push_back(outro);
  // The total is computed again after adding the piece, so the file is refused for the repeated
  // name and not for a wrong total.
  c.somaTotal();
  testsupport::writeFile(f.Entrega, c.Monta());
  f.d.bancos.dialogos.clear();
  ImprimeRelatoRecibo({nome(f.Entrega)}, false, {});
  ASSERT_EQ(f.d.bancos.dialogos.texts().size(), 2) << f.d.bancos.dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(f.d.bancos.dialogos.texts()[0].contains(
      QString::fromUtf8("está danificado ou não foi gravado por este programa: contém dois arquivos de nome "
                        "\"RECIBO.INI\"")))
      << f.d.bancos.dialogos.texts()[0].toStdString();
  // This compares with the snapshot taken before the first printing, so it covers both the
  // accepted file and the refused one.
  EXPECT_EQ(testsupport::DiferencasPasta(antes, testsupport::RetratoPasta(dados)), "");
}

TEST(ReciboEntrega, ANoticeOfKind5AddsTheNoticeTheSummonsAndTheSlip) {
  Ambiente a;
  auto d = Rec();
  // Kind 5 brings three things out of one notice line: the notice and the summons, printed in the
  // receipt's PDF, and the payment slip, printed as a separate job.
  d.notificacao = Notificacao('5');
  a.Rec(d);
  ImprimeRelatoRecibo({a.recibo}, true, a.nome);
  EXPECT_EQ(a.f.d.bancos.dialogos.texts(), QStringList{"Fim da Impressão."});
  // The pages are joined because these texts may fall on any of them; the checks further down then
  // look at the last page alone.
  const QString todas = PaginasPdf(a.f.Pdf(kRecibo)).join('\n');
  EXPECT_TRUE(todas.contains("NOTIFICAÇÃO DE LANÇAMENTO- Vesk 2010"));
  EXPECT_TRUE(todas.contains("R$ 123,46"));
  EXPECT_TRUE(todas.contains("Código da Receita: 2170"));
  EXPECT_TRUE(todas.contains("15201736948810"));
  EXPECT_TRUE(todas.contains("MULTA (ICD x NM x 2% x 50%)"));
  EXPECT_TRUE(todas.contains("26/02/2010"));
  EXPECT_TRUE(todas.contains("INTIMAÇÃO - Vesk 2010"));
  EXPECT_TRUE(todas.contains("16135802497144"));
  EXPECT_TRUE(todas.contains("FULANO DE TAL - MATRIC. 12345678"));
  // The summons from a page of its own.
  const QStringList paginas = PaginasPdf(a.f.Pdf(kRecibo));
  EXPECT_TRUE(paginas.last().contains("INTIMAÇÃO - Vesk 2010"));
  EXPECT_FALSE(paginas.last().contains("NOTIFICAÇÃO DE LANÇAMENTO"));
  // The payment slip: half the fine, due on the notice's date.
  const QString bolk = PaginasPdf(a.f.Pdf("BOLK preto")).join('\n');
  // The slip asks for half the fine: 123,46 divided by two is 61,73.
  EXPECT_TRUE(bolk.contains("61,73")) << bolk.toStdString();
  EXPECT_TRUE(bolk.contains("31/03/2010"));
}

TEST(ReciboEntrega, ASlipTheLibraryRefusesEndsWithItsMessage) {
  Ambiente a;
  auto d = Rec();
  // Eight blanks fill the due date's columns 213 to 220, so the line keeps its length and the
  // receipt file stays valid; only the slip is left without a date.
  d.notificacao = Notificacao('1', "        ");
  a.Rec(d);
  ImprimeRelatoRecibo({a.recibo}, true, a.nome);
  // The library's own message, then the program's.
  EXPECT_EQ(a.f.d.bancos.dialogos.texts(),
            (QStringList{"Erro nos dados - Impressão CANCELADA", "Erro ao tentar imprimir o BOLK.", "Fim da Impressão."}));
  // A refused slip does not undo the receipt, which is why the closing message still follows the
  // two error messages.
  EXPECT_TRUE(fs::exists(a.f.Pdf(kRecibo).toStdString()));
}

TEST(ReciboEntrega, NoticeFamiliesBranchesDeadlinesAndNumbers) {
  struct Caso {
    char tipo;
    const char* ano;
    const char* exercicio;
    bool encerramento;
    const char* formula;
    const char* imposto;
    const char* prazo;
    const char* codigo;
  } casos[] = {
      {'5', "2009", "2010", false, "MULTA (ICD x NM x 2% x 50%)", "IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICD)",
       "26/02/2010", "Código da Receita: 2170"},
      {'1', "2007", "2008", false, "MULTA (ICD x NM x 2% x 50%)", "IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICD)",
       "15/02/2008", "Código da Receita: 2170"},
      {'2', "2003", "2004", false, "MULTA (ID x NM x 2% x 75%)", "IMPOSTO DECLARADO - (ID)", "27/02/2004",
       "Código da Receita: 2170"},
      {'3', "2006", "2006", true, "MULTA (ICD x NM x 2%)", "IMPOSTO E CONTRIBUIÇÕES DECLARADOS - (ICD)", "01/04/2006",
       "Código da Receita: 2170"},
      {'8', "2009", "2010", false, "MULTA (QG * R$ 20,00)", "QTDE. DE GRUPOS DE 10 INFORMAÇÕES INCORRETAS (QG)", "",
       "Código da Receita: 0381"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(1, c.tipo) + " " + c.ano);
    // The prefix completes the line, so that its positions agree with the column numbers that
    // TLinhaNotificacao reads.
    std::string nc = "NC" + Notificacao(c.tipo);
    // Index 244 is column 245, so the date fills the last eight columns. It is set for all the
    // kinds, yet only the closing declaration must use it, giving 01/04/2006; the others must take
    // the deadline of their year.
    nc.replace(244, 8, "20060401");  // the closing declaration's own deadline
    const TLinhaNotificacao linha(nc);
    const TTextosNotificacao t = TextosNotificacao(linha, c.ano, c.exercicio);
    EXPECT_EQ(t.Formula, QString::fromUtf8(c.formula));
    EXPECT_EQ(t.Imposto, QString::fromUtf8(c.imposto));
    EXPECT_EQ(t.CodigoReceita, QString::fromUtf8(c.codigo));
    // Kind 8 is a fine by groups of incorrect information and not by months of delay, so its row
    // has no deadline to compare.
    if (c.tipo != '8') {
      EXPECT_EQ(PrazoEntrega(c.ano, c.encerramento, linha).Prazo, c.prazo);
    }
    EXPECT_EQ(t.Fatos.size(), c.tipo == '8' ? 5 : 4);
  }
  // Family D: the omitted count and the slip's period from the reception.
  const TLinhaNotificacao d("NC" + Notificacao('8'));
  // The expected 201002510 is the 201003010 at column 221 less the 500 at column 230.
  EXPECT_EQ(TextosNotificacao(d, "2009", "2010").ValorAtraso, "201002510");
  const auto bolk = ArgumentosBolk(d, "EMPRESA", "11.222.333/0001-81", "01/03/2010", "15/03/2010");
  // Of the two dates passed, the slip's period must be the last one, the reception on 15/03/2010,
  // and not 01/03/2010.
  EXPECT_EQ(bolk[2], "15/03/2010");
  EXPECT_EQ(bolk[4], "0381");
  EXPECT_EQ(bolk[7], "61,73");
  EXPECT_EQ(bolk[12].back(), ' ');
  // The same hash with another declarant changes the number: here it begins 152017369489, and for
  // the fixture's declarant 152017369488. Only the first 12 of the 14 digits are compared.
  EXPECT_EQ(NumeroNotificacao(kHash, "12.345.678/0001-95").substr(0, 12), "152017369489");
  EXPECT_EQ(NumeroIntimacao(kHash, "12.345.678/0001-95").substr(0, 12), "161358024975");
  // The first argument is in cents and the second divides it into a value: 12345 / 200 is 61,725,
  // which must be rounded up to 61,73.
  EXPECT_EQ(ValorRecibo(12345, 200), "61,73");
}

TEST(ReciboEntrega, EstablishmentsAndFundsInRowsOfFiveAndTheSuspendedAmounts) {
  Ambiente a;
  platform::IniFile ini(a.f.Dados() / "Recibo.ini");
  ini.write("Original", "OR", "0001");
  // The first establishment's key has no number and the second has 1, whereas the CNPJ keys below
  // start at 1.
  ini.write("Original", "OR1", "0002");
  // Seven entries, ending in 91 to 97, are enough to fill one row of five and leave two for the
  // next.
  for (int i = 1; i <= 7; ++i)
    ini.write("Anexos", "CNPJ" + std::to_string(i), "12.345.678/0001-" + std::to_string(90 + i));
  // A single amount other than zero in this section brings out the suspended part of the extract,
  // which the fixture's plain settings leave out.
  ini.write("ValoresSJ", "VL_DEPOSITO", "40");
  ImprimeRelatoRecibo({a.recibo}, true, a.nome);
  const QStringList p = PaginasPdf(a.f.Pdf(kRecibo));
  ASSERT_FALSE(p.isEmpty());
  const QString t = p.join('\n');
  EXPECT_TRUE(TemLinha(p[0], "Fundos ou Clubes de Investimentos informados"));
  EXPECT_TRUE(TemLinha(p[0], "0001 0002"));
  EXPECT_TRUE(TemLinha(p[0], "12.345.678/0001-91 12.345.678/0001-92 12.345.678/0001-93 12.345.678/0001-94 "
                             "12.345.678/0001-95"));
  EXPECT_TRUE(TemLinha(p[0], "12.345.678/0001-96 12.345.678/0001-97"));
  EXPECT_TRUE(TemLinha(p[0], "11. Depósito Judicial 40,00"));
  EXPECT_TRUE(TemLinha(p[0], "Tributação com Exigibilidade Suspensa"));
}
