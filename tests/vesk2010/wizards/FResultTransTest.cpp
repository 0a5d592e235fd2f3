// The sending frame against the tests' transmission library: the
// binding through pon-dax.ini and its refusals, every result code with its
// line and message, the receipts left beside the delivery files, the
// certificate flag, a path too long for the library's buffer, an exception
// in the sending, and both libraries freed after the list.
#include "PondavixTeste.h"
#include "ReciboExterno.h"

#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/wizards/FResultTrans.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <dlfcn.h>

using namespace testsupport;
using vesk::TFrResultTrans;

namespace {

// Widget texts are compared as QString through this; the strings the frame keeps itself are
// compared through cp instead.
QString u(const char* t) { return QString::fromUtf8(t); }

// Expected when pon-dax.ini is absent or the folder in its Path holds no library; compared whole,
// accents included.
const char* const kNaoInstalado =
    "O Pondavix não está instalado no seu computador. Faça a cópia do programa da página da Secretaria da Tolvane "
    "do Brasil e instale-o.";
// Expected when Versao in pon-dax.ini is missing, too low or not a number.
const char* const kDesatualizado =
    "A versão do Pondavix instalada no seu computador está desatualizada. Faça a cópia da versão correta da página "
    "da Secretaria da Tolvane do Brasil e instale-o.";

// The part after the last backslash, used as the section that gives one delivery file its own
// result in Controle. Without a backslash rfind gives npos, npos + 1 wraps to 0 and the whole text
// comes back.
std::string Nome(const std::string& caminho) { return caminho.substr(caminho.rfind('\\') + 1); }

// Puts the frame into a shown window. A test fills ObtemLista, calls Transmite and then reads the
// outcome from the same list, from the messages and panels, and from Chamadas, the record of what
// reached the library.
class Envio : public ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    // A global that outlives the test, so it is cleared before and after; otherwise the
    // certificate test would change the calls expected by the others.
    vesk::TransmiteComCertificado = false;
    auto* layout = new QVBoxLayout(&janela);
    // The window is the Qt parent and deletes the frame, so the fixture keeps a plain pointer and
    // must not delete it.
    frame = new TFrResultTrans(&janela);
    layout->addWidget(frame);
    janela.resize(600, 400);
    // isVisible() answers true only while the ancestors are shown too, so the panel checks need
    // the window up before the sending.
    janela.Mostra();
  }
  void TearDown() override {
    vesk::TransmiteComCertificado = false;
    ComPondavix::TearDown();
  }
  // The two-digit status that Transmite puts before each path. A line not handled yet still begins
  // with its path and gives "C:".
  std::vector<std::string> Status() const {
    std::vector<std::string> r;
    for (const std::string& l : frame->ObtemLista()) r.push_back(l.substr(0, 2));
    return r;
  }
  // Whether the library is still loaded in the process.
  bool BibliotecaCarregada() const {
    // RTLD_NOLOAD loads nothing: it answers a handle only if the library is already in the
    // process. Such a handle adds a reference, which dlclose must give back, or the check itself
    // would keep the library loaded.
    void* h = dlopen((Pasta() / "vixcor21.dll").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  }

  JanelaTeste janela;
  TFrResultTrans* frame = nullptr;
};

} // namespace

TEST_F(Envio, EveryResultCodeGivesItsLineAndMessageAndTheListGoesOn) {
  // The expected outcome by result code: "0" gives status 20 and "2" gives 40, both with a
  // receipt; 1004, 4896 and 6200 give 40 without one; "1" and "5016" give 10. The \\n in the
  // second message is a backslash and an n, which keeps the control entry on one line.
  struct Caso {
    std::string ni;
    const char* resultado;
    const char* mensagem;
    const char* status;
    bool recibo;
  } casos[] = {{"10000000000011", "0", "Declaração recebida.", "20", true},
               {"10000000000022", "2", "Recebida com ressalvas.\\nConfira o recibo.", "40", true},
               {"10000000000033", "1004", "Aviso 1004.", "40", false},
               {"10000000000044", "4896", "Aviso 4896.", "40", false},
               {"10000000000055", "6200", "Aviso 6200.", "40", false},
               {"10000000000066", "1", "Declaração recusada: já transmitida.", "10", false},
               {"10000000000077", "5016", "Transmissão interrompida.", "10", false}};
  // Fixed date and time make the receipt predictable: they come back as 05032010102030 in its RC
  // record.
  Controle("Envio", "Data", "05/03/2010");
  Controle("Envio", "Hora", "10:20:30");
  std::vector<std::string> caminhos;
  for (const Caso& c : casos) {
    // Punctuates the NI for NR_DECLAR: 10000000000011 becomes 10.000.000/0000-11. The CRC
    // 0987654321 goes only into the packed settings, since CriaEntrega leaves the header's CRC
    // blank, so a receipt number computed from it must have come from inside the archive.
    caminhos.push_back(CriaEntrega(c.ni, c.ni.substr(0, 2) + "." + c.ni.substr(2, 3) + "." + c.ni.substr(5, 3) + "/" +
                                            c.ni.substr(8, 4) + "-" + c.ni.substr(12), "0987654321"));
    Controle(Nome(caminhos.back()), "Resultado", c.resultado);
    Controle(Nome(caminhos.back()), "Mensagem", cp(c.mensagem));
  }
  // Transmite rewrites these lines in place, so caminhos keeps the bare paths for the comparisons
  // below.
  frame->ObtemLista() = caminhos;
  frame->Transmite();

  EXPECT_TRUE(frame->PnTrans()->isVisible());
  EXPECT_FALSE(frame->PnDownLoad()->isVisible());
  EXPECT_TRUE(frame->LbxResultado()->isEnabled());
  EXPECT_FALSE(frame->GgDescomp()->isVisible());
  EXPECT_FALSE(frame->LbDescomp()->isVisible());
  // This pointer is global; it has to be null again after the list so that nothing moves a gauge
  // through it once the frame is gone.
  EXPECT_EQ(vesk::GaugeTransmissao, nullptr);
  EXPECT_TRUE(frame->AlgumaTransmitida());
  EXPECT_FALSE(BibliotecaCarregada());

  const std::vector<std::string> chamadas = Chamadas();
  // An assertion that stops the test, because the loop indexes chamadas by the case number. Seven
  // calls also show that a refused file does not end the list.
  ASSERT_EQ(chamadas.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.resultado);
    EXPECT_EQ(frame->ObtemLista()[i], c.status + caminhos[i]);
    EXPECT_EQ(frame->LbxResultado()->item(static_cast<int>(i))->text(),
              platform::cp1252ToQString(frame->ObtemLista()[i]));
    // A recorded call reads number;certificate flag;path, with numbers from 1: the first one is
    // "1;0;" and its path.
    EXPECT_EQ(chamadas[i], std::to_string(i + 1) + ";0;" + caminhos[i]);
    // Swaps the last three characters, dec, for REC; the receipt lies in the delivery file's own
    // folder.
    const fs::path rec = platform::toLocalPath(caminhos[i].substr(0, caminhos[i].size() - 3) + "REC");
    EXPECT_EQ(fs::exists(rec), c.recibo);
    if (!c.recibo) continue;
    // The receipt: HC, RC, TC with the CRC chain; the NI from the receipt
    // settings inside the delivery file, the receipt number by its rule.
    const std::string texto = readFile(rec);
    // Records of 26, 131 and 58 characters with two separating characters after each of the first
    // two: RC starts at 26 + 2 = 28 and TC at 28 + 131 + 2 = 161.
    const std::string hc = texto.substr(0, 26), rc = texto.substr(28, 131), tc = texto.substr(161, 58);
    EXPECT_EQ(hc.substr(0, 2), "HC");
    EXPECT_EQ(rc.substr(0, 2), "RC");
    EXPECT_EQ(tc.substr(0, 2), "TC");
    EXPECT_EQ(rc.substr(2, 14), c.ni);
    EXPECT_EQ(rc.substr(16, 14), "05032010102030");
    EXPECT_EQ(rc.substr(59, 10), externas::NumeroRecibo(c.ni, "0987654321", "05/03/2010", "10:20:30"));
    // Blank because the certificate flag is off; the certificate test finds the NI in this field.
    EXPECT_EQ(rc.substr(77, 14), std::string(14, ' '));
    // Each record ends in ten CRC digits. The CRC runs over the data of its own record and of
    // those before it, but leaves out their CRC digits: 16 characters for HC, 16 + 121 for RC, 16
    // + 121 + 48 for TC.
    EXPECT_EQ(hc.substr(16), externas::DezDigitos(externas::Crc32(hc.substr(0, 16))));
    EXPECT_EQ(rc.substr(121), externas::DezDigitos(externas::Crc32(hc.substr(0, 16) + rc.substr(0, 121))));
    EXPECT_EQ(tc.substr(48),
              externas::DezDigitos(externas::Crc32(hc.substr(0, 16) + rc.substr(0, 121) + tc.substr(0, 48))));
  }
  // Each line keeps its own message, line feeds as two blanks.
  EXPECT_EQ(frame->MensagensEnvio()[1], cp("Recebida com ressalvas.  Confira o recibo."));
  EXPECT_EQ(frame->MeErro()->toPlainText(), u("Declaração recebida."));  // the first line's, selected
  frame->LbxResultado()->setCurrentRow(5);
  EXPECT_EQ(frame->MeErro()->toPlainText(), u("Declaração recusada: já transmitida."));
  // visualItemRect answers viewport coordinates, so the click goes to the viewport and not to the
  // list widget. Row 1 is chosen by mouse, where row 5 was chosen by code.
  Clica(frame->LbxResultado()->viewport(), frame->LbxResultado()->visualItemRect(frame->LbxResultado()->item(1)).center());
  EXPECT_EQ(frame->MeErro()->toPlainText(), u("Recebida com ressalvas.  Confira o recibo."));
}

TEST_F(Envio, OnlyResultsZeroAndTwoCountAsTransmitted) {
  struct {
    // Successes and failures alternate on one frame, so a flag left over from the run before would
    // fail the next case.
    const char* resultado;
    bool transmitida;
  } casos[] = {{"2", true}, {"1004", false}, {"0", true}, {"6200", false}, {"77", false}};
  const std::string caminho = CriaEntrega("10000000000011", "10.000.000/0000-11");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resultado);
    Controle("Envio", "Resultado", c.resultado);
    Controle("Envio", "Recibo", "0");
    // Filled anew each time, since the previous run left a status before the path.
    frame->ObtemLista() = {caminho};
    frame->Transmite();
    EXPECT_EQ(frame->AlgumaTransmitida(), c.transmitida);
  }
}

TEST_F(Envio, TheBindingsRefusalsShowTheDownloadPanelAndSendNothing) {
  // No such file is created: the refusal must come before the delivery file matters.
  const std::string caminho = "C:\\qualquer\\" + NomeEntrega("10000000000011");
  // Versao 200800 is refused for its version, while 200901 passes that check and is refused for
  // its folder. The cases share one pon-dax.ini, which the second has to write again after the
  // first removed it.
  struct Caso {
    const char* caso;
    std::function<void()> prepara;
    const char* mensagem;
  } casos[] = {
      {"no pon-dax.ini", [&] { fs::remove(IniPonDax()); }, kNaoInstalado},
      {"Versao 200800", [&] { PonDax("200800", "C:\\Arquivos de Programas\\Pondavix"); }, kDesatualizado},
      {"no Versao", [&] { writeFile(IniPonDax(), "[Pon-Dax]\r\nPath=C:\\Arquivos de Programas\\Pondavix\r\n"); },
       kDesatualizado},
      {"Versao not a number", [&] { PonDax("2008a1", "C:\\Arquivos de Programas\\Pondavix"); }, kDesatualizado},
      {"no library in Path", [&] { PonDax("200901", "C:\\Outro"); }, kNaoInstalado},
      {"not a library", [&] { writeFile(Pasta() / "vixcor21.dll", "MZ texto"); }, kNaoInstalado},
      {"a library without EnviarDeclaracaoEx",
       [&] {
         // Where file names are case-sensitive both spellings could lie side by side, so the
         // lower-case one goes first. copy_file would also throw if its target existed.
         fs::remove(Pasta() / "vixcor21.dll");
         fs::copy_file(VIXCOR21_ANTIGA, Pasta() / "VIXCOR21.DLL");
       },
       kNaoInstalado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    c.prepara();
    frame->ObtemLista() = {caminho};
    frame->Transmite();
    EXPECT_EQ(frame->LbPondavix()->text(), u(c.mensagem));
    EXPECT_TRUE(frame->PnDownLoad()->isVisible());
    EXPECT_FALSE(frame->PnTrans()->isVisible());
    EXPECT_TRUE(frame->LbSite()->isVisible());
    // No status is put before the path, so the same list can be sent again once the library is
    // installed.
    EXPECT_EQ(frame->ObtemLista(), std::vector<std::string>{caminho});  // not sent
    EXPECT_FALSE(frame->AlgumaTransmitida());
    EXPECT_TRUE(frame->LbxResultado()->isEnabled());
    EXPECT_TRUE(Chamadas().empty());
  }
}

// Uses the same panel and label as the refusals of the binding, but with the site link hidden and
// disabled, as there is nothing to download.
TEST_F(Envio, AnEmptyListCallsNoLibrary) {
  frame->Transmite();
  EXPECT_EQ(frame->LbPondavix()->text(), u("Nenhuma declaração foi selecionada."));
  EXPECT_TRUE(frame->PnDownLoad()->isVisible());
  EXPECT_FALSE(frame->LbSite()->isVisible());
  EXPECT_FALSE(frame->LbSite()->isEnabled());
  EXPECT_TRUE(Chamadas().empty());
}

// A path longer than the library's 255 characters is refused with its own
// message instead of being cut into the buffer; the list goes on.
TEST_F(Envio, APathTooLongForTheBufferIsRefusedWithoutCallingTheLibrary) {
  Controle("Envio", "Resultado", "1");
  // "C:\\" takes 3 characters and ".dec" 4, so 293 letters give 300 in all and 248 below give
  // exactly 255, the longest path accepted.
  const std::string longo = "C:\\" + std::string(300 - 3 - 4, 'p') + ".dec";
  const std::string limite = "C:\\" + std::string(255 - 3 - 4, 'q') + ".dec";
  ASSERT_EQ(longo.size(), 300u);
  ASSERT_EQ(limite.size(), 255u);
  frame->ObtemLista() = {longo, limite};
  frame->Transmite();
  EXPECT_EQ(frame->ObtemLista()[0], "10" + longo);
  EXPECT_EQ(frame->MensagensEnvio()[0], platform::utf8ToCp1252(TFrResultTrans::MensagemCaminhoLongo));
  // Both lines end with status 10; only the message and the recorded call tell the frame's own
  // refusal from the library's result "1". The call has number 1 although the path is second in
  // the list.
  EXPECT_EQ(frame->ObtemLista()[1].substr(0, 2), "10");
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + limite});  // the whole 255 characters reach it
}

TEST_F(Envio, TheCertificateFlagReachesTheLibraryAndTheReceipt) {
  vesk::TransmiteComCertificado = true;
  const std::string caminho = CriaEntrega("11144477735", "111.444.777-35");
  frame->ObtemLista() = {caminho};
  frame->Transmite();
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;1;" + caminho});
  // The library unpacked the file through the program's compression
  // library, which moved the frame's gauge.
  EXPECT_EQ(frame->GgDescomp()->Progress(), 100);
  const std::string rec = readFile(platform::toLocalPath(caminho.substr(0, caminho.size() - 3) + "REC"));
  // RC starts at 28 and the field at 77 within it; an NI of 11 digits is filled up with three
  // blanks to 14.
  EXPECT_EQ(rec.substr(28 + 77, 14), "11144477735   ");
}

// An exception in the sending leaves the list usable and says what failed.
TEST_F(Envio, AnExceptionInTheSendingEnablesTheListAndShowsTheError) {
  const std::string a = CriaEntrega("10000000000011", "10.000.000/0000-11");
  const std::string b = CriaEntrega("10000000000022", "10.000.000/0000-22");
  const std::string c = CriaEntrega("10000000000033", "10.000.000/0000-33");
  // Only the second file fails, so the test sees one line before the exception, the one that
  // raised it and one after it.
  Controle(Nome(b), "Excecao", "1");
  frame->ObtemLista() = {a, b, c};
  frame->Transmite();
  // Unlike a refusing result code, an exception ends the list: the third line keeps its bare path,
  // hence "C:".
  EXPECT_EQ(Status(), (std::vector<std::string>{"20", "10", "C:"}));
  EXPECT_TRUE(frame->LbxResultado()->isEnabled());
  EXPECT_TRUE(frame->PnTrans()->isVisible());
  EXPECT_EQ(frame->MeErro()->toPlainText(), QStringLiteral("Falha interna do VIXCOR21."));
  EXPECT_EQ(frame->MensagensEnvio()[1], "Falha interna do VIXCOR21.");
  EXPECT_FALSE(frame->GgDescomp()->isVisible());
  EXPECT_EQ(vesk::GaugeTransmissao, nullptr);
  EXPECT_TRUE(frame->AlgumaTransmitida());  // the first file did go
  EXPECT_FALSE(BibliotecaCarregada());
  frame->Limpa();
  EXPECT_TRUE(frame->MeErro()->toPlainText().isEmpty());
  EXPECT_TRUE(frame->MensagensEnvio().empty());
}

// The library is loaded and called with its own folder current; afterwards
// the process is back in the folder it was in, however the sending ended,
// and a relative path resolves there again.
TEST_F(Envio, TheSendingLeavesTheCurrentFolderAsItWas) {
  const fs::path trabalho = dir / "trabalho";
  fs::create_directories(trabalho);
  writeFile(trabalho / "marca.txt", "x");
  const std::string caminho = CriaEntrega("10000000000011", "10.000.000/0000-11");
  // What a case prepares stays for the next ones. The exception comes second because the two after
  // it replace the library and no longer reach a call.
  struct Caso {
    const char* caso;
    std::function<void()> prepara;
  } casos[] = {
      {"sent", [] {}},
      {"an exception in the sending", [&] { Controle(Nome(caminho), "Excecao", "1"); }},
      {"a library without EnviarDeclaracaoEx",
       [&] {
         fs::remove(Pasta() / "vixcor21.dll");
         fs::copy_file(VIXCOR21_ANTIGA, Pasta() / "VIXCOR21.DLL");
       }},
      {"not a library", [&] { writeFile(Pasta() / "VIXCOR21.DLL", "MZ texto"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    c.prepara();
    // Set again for each case, so that one failure does not spoil those that follow.
    fs::current_path(trabalho);
    frame->ObtemLista() = {caminho};
    frame->Transmite();
    EXPECT_EQ(fs::current_path(), trabalho);
    EXPECT_TRUE(fs::exists("marca.txt"));
  }
  EXPECT_EQ(Chamadas().size(), 2u);  // the first two reached the library
}

TEST_F(Envio, ADeliveryFileTheLibraryCannotReadIsRefused) {
  const std::string caminho = "C:\\Declaracoes Gravadas OZT\\" + NomeEntrega("10000000000011");
  // The header record is well formed, but what follows it is no archive, so the failure comes from
  // unpacking.
  Grava(C() / "Declaracoes Gravadas OZT" / NomeEntrega("10000000000011"), Cabecalho().Monta() + "lixo");
  frame->ObtemLista() = {caminho};
  frame->Transmite();
  // An unreadable file counts as an ordinary refusal with status 10 and its own message, and
  // leaves no receipt.
  EXPECT_EQ(frame->ObtemLista()[0], "10" + caminho);
  EXPECT_EQ(frame->MensagensEnvio()[0], cp("Arquivo da declaração inválido ou corrompido."));
  EXPECT_FALSE(fs::exists(C() / "Declaracoes Gravadas OZT" / "10000000000011-VESK-2010-2009-ORIGI-NORMAL.REC"));
}
