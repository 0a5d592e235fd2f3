// The finder of recorded delivery files on injected drives: a table of good
// and bad delivery files in and out of the places it searches, the three
// modes, the row it makes of a header, Geradas.xml, and the frame with its
// message, its selection order and its selection count.
#include "EntregasTeste.h"

#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/PesquisaDeclaracoes.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <set>

using namespace testsupport;
using vesk::TDeclaracaoGerada;
using vesk::TPesquisaDeclaracoes;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Fourteen digits for a company and eleven for an individual. The row test expects them formatted
// as 12.345.678/0001-95 and 111.444.777-35.
const std::string kCnpj = "12345678000195";
const std::string kCpf = "11144477735";

// Where a file of the table lies and what it holds; which modes list it.
struct Arquivo {
  // Printed when the expectation for this row fails, so it tells which rule was broken.
  const char* caso;
  // The first component stands for a drive: c, a or e. The rest is the path on that drive.
  fs::path local;          // relative to the test folder
  std::string conteudo;
  // Both flags false means the file must not appear in any mode. No row sets both, since a
  // delivery file either has its receipt beside it or has none.
  bool semRecibo;          // listed in mode 0
  bool comRecibo;          // listed in mode 1 (mode 2 lists both)
};

// Builds a delivery file from the default header: the caller's function alters the fields under
// test before Monta turns them into text, then the body is appended. A change made after Monta
// would not reach the file.
std::string Com(std::function<void(Cabecalho&)> muda, const std::string& resto = "corpo do arquivo") {
  Cabecalho c;
  muda(c);
  return c.Monta() + resto;
}

// Fixture for the finder tests. Tabela is built anew by each call and serves both to write the
// files and to check the results, so a new row is written and checked without touching the test of
// the three modes. The row count in the frame test has to follow by hand.
class Pesquisa : public ComUnidades {
protected:
  // The table of files; the receipts are written beside the ones that have
  // one.
  std::vector<Arquivo> Tabela() {
    // Depth below this folder matters: files one level down (number) or two levels down (number,
    // year) are found, while those directly in it or three levels down are not.
    const fs::path leiaute = fs::path("c") / "Declaracoes Gravadas OZT" / "Vesk2010";
    const fs::path ano = leiaute / kCnpj / "2009";
    const std::string bom = Cabecalho().Monta() + "corpo";
    auto nome = [](const char* tipo) { return NomeEntrega(kCnpj, "2009", tipo); };
    // Each row needs a file name of its own, because results are compared by name alone: the same
    // name in a searched and an unsearched folder would hide a failure. The drives differ too: in
    // A: the root counts and the layout folder does not, while in C: and E: it is the other way
    // round.
    return {
        {"good, no receipt", ano / nome("ORIGI"), bom, true, false},
        {"good, with a receipt", ano / nome("RETIF"), Com([](Cabecalho& c) { c.retificadora = '1'; }), false, true},
        {"first volume of several", ano / (kCnpj + "-VESK-2010-2009-ORIGI-EXTINCAO.dec"),
         Com([](Cabecalho& c) { c.volume = '1'; }), true, false},
        {"a later volume", ano / (kCnpj + "-VESK-2010-2009-ORIGI-EXTINCAO.d02"), Com([](Cabecalho& c) { c.volume = '2'; }),
         false, false},
        {"another year's program", ano / (kCnpj + "-VESK-2010-2009-ORIGI-OUTRO.dec"),
         Com([](Cabecalho& c) { c.marca = "VESK    2011"; }), false, false},
        {"another layout", ano / (kCnpj + "-VESK-2010-2009-ORIGI-LEIAUTE.dec"), Com([](Cabecalho& c) { c.leiaute = "2081"; }),
         false, false},
        {"header in lower case", ano / (kCnpj + "-vesk-2010-2009-origi-minusc.DEC"),
         Com([](Cabecalho& c) { c.marca = "vesk    2010"; }), true, false},
        {"name outside the pattern", ano / "DECLARACAO-2009.dec", bom, false, false},
        {"name too short before VESK", ano / "1234567890-VESK-2010-2009-ORIGI-NORMAL.dec", bom, false, false},
        {"a receipt itself", ano / (kCnpj + "-VESK-2010-2009-ORIGI-RECIBO.REC"), bom, false, false},
        {"too short for the header", ano / (kCnpj + "-VESK-2010-2009-ORIGI-CURTO.dec"), bom.substr(0, 100), false, false},
        {"empty", ano / (kCnpj + "-VESK-2010-2009-ORIGI-VAZIO.dec"), "", false, false},
        {"an individual in the CPF's folder", leiaute / kCpf / "2009" / NomeEntrega(kCpf),
         Com([](Cabecalho& c) { c.ni = kCpf; c.tipoPessoa = '1'; c.nome = cp("JOSÉ DA SILVA"); }), true, false},
        {"in the number's folder (first level)", leiaute / kCnpj / (kCnpj + "-VESK-2010-2008-ORIGI-NIVEL1.dec"),
         Com([](Cabecalho& c) { c.ano = "2008"; }), true, false},
        {"in the layout folder itself", leiaute / (kCnpj + "-VESK-2010-2009-ORIGI-RAIZLEIAUTE.dec"), bom, false, false},
        {"three levels down", ano / "copia" / (kCnpj + "-VESK-2010-2009-ORIGI-FUNDO.dec"), bom, false, false},
        {"in a hidden folder", leiaute / ".oculta" / "2009" / (kCnpj + "-VESK-2010-2009-ORIGI-OCULTA.dec"), bom, false,
         false},
        {"root of C:", fs::path("c") / (kCnpj + "-VESK-2010-2009-ORIGI-RAIZC.dec"), bom, false, false},
        {"root of A:", fs::path("a") / (kCnpj + "-VESK-2010-2009-ORIGI-DISQUETE.dec"), bom, true, false},
        {"layout folder of A:", fs::path("a") / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009" /
                                    (kCnpj + "-VESK-2010-2009-ORIGI-DISQUETELEIAUTE.dec"),
         bom, false, false},
        {"layout folder of E: (case of the folders ignored)",
         fs::path("e") / "declaracoes gravadas ozt" / "VESK2010" / kCnpj / "2009" / (kCnpj + "-VESK-2010-2009-ORIGI-PENDRIVE.dec"),
         bom, true, false},
        {"root of E:", fs::path("e") / (kCnpj + "-VESK-2010-2009-ORIGI-RAIZPENDRIVE.dec"), bom, false, false},
    };
  }

  // Must run before any search that expects files. Of the table's delivery files only the RETIF
  // one gets a receipt beside it, which moves it from mode 0 to mode 1. The folder ending in
  // PASTA.dec has no row in the table; the frame test's exact count of 7 would catch it.
  void GravaTabela() {
    for (const Arquivo& a : Tabela()) Grava(dir.path() / a.local, a.conteudo);
    // The receipt of the rectifying declaration, in lower case.
    Grava(dir / "c" / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009" /
              (kCnpj + "-VESK-2010-2009-RETIF-NORMAL.rec"),
          "HC...");
    // A folder named like a delivery file is no file.
    fs::create_directories(dir / "c" / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009" /
                           (kCnpj + "-VESK-2010-2009-ORIGI-PASTA.dec"));
  }

  // A set drops order and repetitions, so a file listed twice goes unnoticed by its callers. The
  // order is checked in the row test and the exact number in the frame test.
  static std::set<std::string> Nomes(const std::vector<TDeclaracaoGerada>& linhas) {
    std::set<std::string> r;
    for (const auto& l : linhas) r.insert(l.NomeArquivo);
    return r;
  }
};

} // namespace

TEST_F(Pesquisa, GoodAndBadFilesInEveryModeOnlyWhereTheFinderLooks) {
  GravaTabela();
  for (std::uint8_t modo : {0, 1, 2}) {
    SCOPED_TRACE(int(modo));
    TPesquisaDeclaracoes p;
    p.Modo = modo;
    const std::set<std::string> achados = Nomes(p.Pesquisa());
    for (const Arquivo& a : Tabela()) {
      // Mode 2 is the union of the other two. The RETIF file, for example, has false and true:
      // absent in mode 0, present in modes 1 and 2.
      const bool esperado = modo == 0 ? a.semRecibo : modo == 1 ? a.comRecibo : a.semRecibo || a.comRecibo;
      // Names in the rows are compared in code page 1252. The table's names are plain ASCII, so
      // the conversion leaves them as they are.
      EXPECT_EQ(achados.count(platform::utf8ToCp1252(a.local.filename().string())) == 1, esperado) << a.caso;
    }
  }
}

TEST_F(Pesquisa, TheRowOfAFileAndTheListsOrder) {
  GravaTabela();
  TPesquisaDeclaracoes p;
  p.Modo = TPesquisaDeclaracoes::Todas;
  const std::vector<TDeclaracaoGerada> linhas = p.Pesquisa();
  // Stops the test here when nothing was found, since front() on an empty vector is undefined.
  ASSERT_FALSE(linhas.empty());
  // Individuals first, then by number and by the time of recording.
  EXPECT_EQ(linhas.front().InPfPj, "1");
  // Starts at 1 so that each row is compared with the one before it. The recording time counts
  // only within the same person type and number, and equal times pass because files written in
  // quick succession may share one.
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    const auto& a = linhas[i - 1];
    const auto& b = linhas[i];
    EXPECT_TRUE(a.InPfPj < b.InPfPj || (a.InPfPj == b.InPfPj && (a.NrPfPj < b.NrPfPj || (a.NrPfPj == b.NrPfPj && a.DataGera <= b.DataGera))));
  }
  std::map<std::string, TDeclaracaoGerada> porNome;
  for (const auto& l : linhas) porNome[l.NomeArquivo] = l;

  // at() throws when the file was not listed, whereas operator[] would quietly insert a blank row
  // and make the later checks misleading.
  const TDeclaracaoGerada& pf = porNome.at(NomeEntrega(kCpf));
  EXPECT_EQ(pf.NrPfPj, kCpf);
  EXPECT_EQ(pf.CpfCnpj(), "111.444.777-35");
  EXPECT_EQ(pf.Nome, platform::utf8ToCp1252("JOSÉ DA SILVA"));
  EXPECT_EQ(pf.Tipo, "Original");
  EXPECT_EQ(pf.Ano, "2009");
  // Without a receipt there is no receipt number, even though the header carries a CRC.
  EXPECT_EQ(pf.Hash, "");
  // The row shows the drive's path with its letter, not the test folder behind it, and has no
  // trailing backslash; CaminhoCompleto adds the separator.
  EXPECT_EQ(pf.Caminho, "C:\\Declaracoes Gravadas OZT\\Vesk2010\\" + kCpf + "\\2009");
  EXPECT_EQ(pf.CaminhoCompleto(), pf.Caminho + "\\" + NomeEntrega(kCpf));
  EXPECT_TRUE(pf.DataGera.isValid());
  // The table was written moments ago. The absolute value allows a difference of up to two minutes
  // in either direction.
  EXPECT_LT(std::abs(pf.DataGera.secsTo(QDateTime::currentDateTime())), 120);

  // With a receipt: its number from the header's CRC and two check digits.
  const TDeclaracaoGerada& retif = porNome.at(NomeEntrega(kCnpj, "2009", "RETIF"));
  EXPECT_EQ(retif.CpfCnpj(), "12.345.678/0001-95");
  EXPECT_EQ(retif.Tipo, "Retificadora");
  // The ten digits are the default header's CRC; the two check digits make twelve. The formatted
  // text below takes those two from the row itself, so only their place is checked, not their
  // value.
  EXPECT_EQ(retif.Hash.substr(0, 10), "0123456789");
  ASSERT_EQ(retif.Hash.size(), 12u);
  EXPECT_EQ(retif.HashFormatado(), "01.23.45.67.89-" + retif.Hash.substr(10));
  // A file in a drive's root gives the bare drive, without a backslash. The folder on E: below
  // keeps the case it has on the disk, although the search ignores case.
  EXPECT_EQ(porNome.at(kCnpj + "-VESK-2010-2009-ORIGI-DISQUETE.dec").Caminho, "A:");
  EXPECT_EQ(porNome.at(kCnpj + "-VESK-2010-2009-ORIGI-PENDRIVE.dec").Caminho,
            "E:\\declaracoes gravadas ozt\\VESK2010\\" + kCnpj + "\\2009");
}

TEST_F(Pesquisa, NamesAndHeaders) {
  // Each rejected name breaks one part of the pattern: ten digits before VESK where 11 and 14
  // pass, the program year 2011, a three-digit year 209, and no hyphen between ORIGI and NORMAL.
  struct {
    const char* nome;
    bool casa;
  } nomes[] = {{"12345678000195-VESK-2010-2009-ORIGI-NORMAL.dec", true},
               {"11144477735-vesk-2010-2009-retif-normal.DEC", true},
               {"12345678000195-VESK-2010-2009-ORIGI-NORMAL", true},  // "*.*" takes no extension too
               {"1234567890-VESK-2010-2009-ORIGI-NORMAL.dec", false},
               {"12345678000195-VESK-2011-2009-ORIGI-NORMAL.dec", false},
               {"12345678000195-VESK-2010-209-ORIGI-NORMAL.dec", false},
               {"12345678000195-VESK-2010-2009-ORIGINORMAL.dec", false}};
  for (const auto& n : nomes) EXPECT_EQ(TPesquisaDeclaracoes::NomeDeEntrega(n.nome), n.casa) << n.nome;

  TDeclaracaoGerada linha;
  // The boundary of the header's length: 123 bytes are refused and 124 are enough, with no body
  // after them.
  EXPECT_FALSE(TPesquisaDeclaracoes::LeCabecalho(Cabecalho().Monta().substr(0, 123), linha));
  EXPECT_TRUE(TPesquisaDeclaracoes::LeCabecalho(Cabecalho().Monta().substr(0, 124), linha));
  Cabecalho semNumero;
  semNumero.crc = "ABCDEFGHIJ";  // check digits only of digits
  // Has to be set before the call, because the receipt number is only filled in for a row with a
  // receipt. The CRC of letters then stays at ten characters, where one of digits would grow to
  // twelve.
  linha.ComRecibo = true;
  ASSERT_TRUE(TPesquisaDeclaracoes::LeCabecalho(semNumero.Monta(), linha));
  EXPECT_EQ(linha.Hash, "ABCDEFGHIJ");
}

TEST_F(Pesquisa, DrivesThatAreMissingOrNotReadyAndTheCdFlag) {
  GravaTabela();
  // No medium in A: now (its folder is gone); B: never had one.
  fs::rename(A(), dir / "a-fora");
  // One finder serves every search in this test, so Modo and IncluiCD keep their values from one
  // search to the next until they are set again.
  TPesquisaDeclaracoes p;
  std::set<std::string> achados = Nomes(p.Pesquisa());
  EXPECT_EQ(achados.count(kCnpj + "-VESK-2010-2009-ORIGI-DISQUETE.dec"), 0u);
  // The missing drive does not end the search: the file on C: is still listed.
  EXPECT_EQ(achados.count(NomeEntrega(kCnpj)), 1u);
  // Mode 0 with the CD flag searches CD drives only: there are none.
  p.IncluiCD = true;
  EXPECT_TRUE(p.Pesquisa().empty());
  p.Modo = TPesquisaDeclaracoes::Todas;
  // IncluiCD is still true here. With mode 2 the flag does not confine the search to CD drives, so
  // the files on C: are found again.
  EXPECT_FALSE(p.Pesquisa().empty());

  // A CD in F: with a file in its root and one in the layout folders; and
  // A: read as a CD drive.
  const std::string bom = Com([](Cabecalho&) {});
  // None of these three names occurs in the table, so each one tells exactly which place was
  // searched.
  const std::string raiz = kCnpj + "-VESK-2010-2009-ORIGI-CDRAIZ.dec";
  const std::string noLeiaute = kCnpj + "-VESK-2010-2009-ORIGI-CDLEIAUTE.dec";
  const std::string disquete = kCnpj + "-VESK-2010-2009-ORIGI-CDDISQUETE.dec";
  Grava(dir / "f" / raiz, bom);
  Grava(dir / "f" / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009" / noLeiaute, bom);
  Grava(dir / "a-cd" / disquete, bom);
  platform::DriveTable::instance().setDrive('F', {dir / "f", platform::DriveType::CdRom, 0});
  // Replaces the entry of A:, whose folder was renamed away above, so the drive has a medium again
  // but counts as a CD.
  platform::DriveTable::instance().setDrive('A', {dir / "a-cd", platform::DriveType::CdRom, 0});
  struct Caso {
    std::uint8_t modo;
    bool cd;
    std::set<std::string> achados;  // of the three files
  };
  // The root of F: is searched only in mode 0 with the flag, and its layout folder in the three
  // other cases, even without the flag. A: as a CD drive is read in its root whenever the flag is
  // set, in either mode.
  for (const Caso& c : {Caso{TPesquisaDeclaracoes::SemRecibo, true, {raiz, disquete}},
                        Caso{TPesquisaDeclaracoes::SemRecibo, false, {noLeiaute}},
                        Caso{TPesquisaDeclaracoes::Todas, true, {noLeiaute, disquete}},
                        Caso{TPesquisaDeclaracoes::Todas, false, {noLeiaute}}}) {
    SCOPED_TRACE(std::to_string(c.modo) + (c.cd ? " with CDs" : " without CDs"));
    p.Modo = c.modo;
    p.IncluiCD = c.cd;
    std::set<std::string> achadosCd;
    // Keeps only the three CD files, since the table's files on C: and E: turn up in these
    // searches as well.
    for (const std::string& n : Nomes(p.Pesquisa()))
      if (n == raiz || n == noLeiaute || n == disquete) achadosCd.insert(n);
    EXPECT_EQ(achadosCd, c.achados);
  }
}

TEST_F(Pesquisa, TheFrameListsSelectsInOrderAndWritesGeradasXml) {
  GravaTabela();
  JanelaTeste janela;
  auto* layout = new QVBoxLayout(&janela);
  // The window owns the frame and deletes it, so there is no delete here.
  auto* frame = new vesk::TFrPesquisaDeclaracoes(&janela);
  layout->addWidget(frame);
  janela.resize(900, 400);
  // The clicks below aim at points in the viewport, so the window must be laid out and shown with
  // rows 0 to 3 in view.
  janela.Mostra();
  int avisos = 0;
  frame->OnChangeSelection = [&] { ++avisos; };
  // The old entry proves that a search empties the caller's list. The frame goes on using this
  // very vector, so it must outlive the calls that read the selection.
  std::vector<std::string> lista = {"antes"};
  frame->Pesquisa(lista);
  EXPECT_TRUE(lista.empty());
  QTableWidget* g = frame->DbgGeradas();
  const int n = g->rowCount();
  // The seven table rows marked as having no receipt: two on C: for 2009 in upper case, the
  // lower-case one, the individual's, the 2008 one, and one each on A: and E:. Fatal, because the
  // code below uses rows 0 to 3.
  ASSERT_EQ(n, 7);
  EXPECT_EQ(frame->LbMens()->text(),
            u("Foram encontradas nas unidades as seguintes declarações já gravadas para entrega à OZT e ainda não "
              "transmitidas.  Selecione as declarações que deseja transmitir."));
  EXPECT_FALSE(frame->LbMens()->styleSheet().contains(QStringLiteral("red")));
  EXPECT_EQ(g->horizontalHeaderItem(vesk::TFrPesquisaDeclaracoes::ColData)->text(), u("Data de Gravação"));
  EXPECT_EQ(g->item(0, vesk::TFrPesquisaDeclaracoes::ColCpfCnpj)->text(), QStringLiteral("111.444.777-35"));
  EXPECT_EQ(frame->QtdSelecionadas(), 0);

  // The Geradas.xml of this search.
  const std::string xml = readFile(dir / "prog" / "DADOS" / "Geradas.xml");
  // rfind with position 0 can only match at the start, so this checks that the file begins with
  // the declaration.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", 0), 0u);
  std::size_t linhasXml = 0;
  // The increment steps past the match just counted; without it find would return the same
  // position forever.
  for (std::size_t p = 0; (p = xml.find("<Declaracao ", p)) != std::string::npos; ++p) ++linhasXml;
  EXPECT_EQ(linhasXml, 7u);
  // The name is looked up as code page 1252 bytes, matching the encoding the file declares.
  EXPECT_NE(xml.find("NOME=\"" + platform::utf8ToCp1252("JOSÉ DA SILVA") + "\""), std::string::npos);
  EXPECT_NE(xml.find("CPF_CNPJ=\"111.444.777-35\""), std::string::npos);

  // Click the fourth row, then the first: that is their order.
  auto centro = [&](int linha) {
    return g->visualRect(g->model()->index(linha, vesk::TFrPesquisaDeclaracoes::ColArquivo)).center();
  };
  Clica(g->viewport(), centro(3));
  Clica(g->viewport(), centro(0));
  // A plain click adds to the selection instead of replacing it, so both rows remain selected.
  EXPECT_EQ(frame->QtdSelecionadas(), 2);
  EXPECT_EQ(avisos, 2);
  // The check mark in column 0 follows the row's selection.
  EXPECT_EQ(g->item(3, 0)->data(Qt::CheckStateRole).toInt(), Qt::Checked);
  std::vector<std::string>& escolhidas = frame->ObtemSelecionadas();
  // Same address: the result is the list handed to Pesquisa, not a copy.
  EXPECT_EQ(&escolhidas, &lista);
  ASSERT_EQ(lista.size(), 2u);
  // The list follows the order of the clicks, not of the rows: row 3 first, then row 0.
  EXPECT_EQ(lista[0], frame->Linhas()[3].CaminhoCompleto());
  EXPECT_EQ(lista[1], frame->Linhas()[0].CaminhoCompleto());
  // Shift+click selects the rows between the last click and this one.
  Clica(g->viewport(), centro(2), Qt::ShiftModifier);
  // The range runs from row 0 to row 2. Row 0 was already selected and keeps its place, so rows 1
  // and 2 are appended and the order becomes 3, 0, 1, 2.
  EXPECT_EQ(frame->QtdSelecionadas(), 4);
  frame->ObtemSelecionadas();
  ASSERT_EQ(lista.size(), 4u);
  EXPECT_EQ(lista[2], frame->Linhas()[1].CaminhoCompleto());
  EXPECT_EQ(lista[3], frame->Linhas()[2].CaminhoCompleto());
  // Unselecting every row gives 0, and the owner is told each time.
  for (int r : {0, 1, 2, 3}) Clica(g->viewport(), centro(r));
  EXPECT_EQ(frame->QtdSelecionadas(), 0);
  EXPECT_EQ(g->item(3, 0)->data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // Two plain clicks, at least one notice for the Shift+click and four for the unselecting clicks
  // make 7. It is a minimum because a range may notify more than once.
  EXPECT_GE(avisos, 7);
  EXPECT_TRUE(frame->ObtemSelecionadas().empty());
  // Space on the current row selects it too.
  Tecla(g, Qt::Key_Space);
  EXPECT_EQ(frame->QtdSelecionadas(), 1);
  frame->LimpaSelecao();
  EXPECT_EQ(frame->QtdSelecionadas(), 0);
  // The grid's own selection must be cleared together with the frame's count, or the two would
  // disagree.
  EXPECT_TRUE(g->selectionModel()->selectedRows().isEmpty());

  // The receipt column goes; a mode that finds nothing says so in red.
  frame->SetaMostraRecibo(false);
  EXPECT_TRUE(g->isColumnHidden(vesk::TFrPesquisaDeclaracoes::ColRecibo));
  // Removes every place that could still supply a file, including the one with a receipt, so that
  // the searches below find nothing.
  fs::remove_all(C() / "Declaracoes Gravadas OZT");
  fs::remove_all(A());
  fs::remove_all(E());
  frame->SetaModo(TPesquisaDeclaracoes::ComRecibo);
  frame->Pesquisa(lista);
  EXPECT_EQ(g->rowCount(), 0);
  EXPECT_EQ(frame->LbMens()->text(), u("Não foram encontradas declarações transmitidas nas suas unidades."));
  EXPECT_TRUE(frame->LbMens()->styleSheet().contains(QStringLiteral("red")));
  // An empty search rewrites Geradas.xml too; otherwise the seven entries of the first search
  // would still be there.
  EXPECT_EQ(readFile(dir / "prog" / "DADOS" / "Geradas.xml").find("<Declaracao "), std::string::npos);
  // The text for an empty result depends on the mode: mode 1 speaks of transmitted declarations,
  // mode 2 of recorded ones.
  frame->SetaModo(TPesquisaDeclaracoes::Todas);
  frame->Pesquisa(lista);
  EXPECT_EQ(frame->LbMens()->text(),
            u("Não foram encontradas declarações gravadas para entrega à OZT nas suas unidades."));
}
