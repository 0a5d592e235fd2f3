// The keyboard over every window of the labour-registry program, offscreen
// on the screen of 1024 x 768 (tests/support/teclado/VarreduraTeclado.h).
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/ui/ComandosGDLumo.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/tela/ProgramaNaTela.h"
#include "platform/files/Drives.h"
#include "support/PdfRedirection.h"
#include "support/teclado/VarreduraTeclado.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using gdlumo_test::limpa::Linha;

namespace {

// The windows of each command of the main window's table, and the main
// window with the windows of the start: the sweep (VarreduraTeclado.h)
// follows every button of each window to the windows it opens and checks
// each one by keyboard. A command added to the table is swept with the
// others.
class VarreduraTecladoTest : public gdlumo_test::ProgramaNaTela, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_EQ(tela, QSize(1024, 768)) << "runs on the screen of its CTest entry";
    pastaDeTrabalho_ = std::filesystem::current_path();
    ProgramaNaTela::SetUp();
    // Nothing the windows write leaves the test's folders.
    platform::DriveTable::instance().set({{'C', {pasta.pasta(), platform::DriveType::Fixed, 0}}});
    Linha resp = gdlumo_test::limpa::responsavel();
    resp["InDicas"] = "True";
    // Whole, so that its form saves and goes on to its links.
    Linha estabelecimento = gdlumo_test::limpa::estabelecimento();
    estabelecimento["InCentralizada"] = "2";
    insere("Bd8emp", {estabelecimento});
    insere("Bd8vinc", {gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA"),
                       gdlumo_test::limpa::vinculo("12056412545", "ANA LIMA")});
    insere("bd8resp", {resp});
    Inicia();
    // A declaration recorded in the program's folder, for the commands that
    // read one.
    ASSERT_EQ(gdlumo::GravaArquivoDeclaracao(nullptr, 'C', pasta.dados(), {}, false, false, "10032010", "101010"),
              gdlumo::GravacaoConcluida);
  }
  void TearDown() override {
    platform::DriveTable::instance().reset();
    ProgramaNaTela::TearDown();
    // A wizard works in the program folder; the next case's fixture reads
    // its tables from where the test started.
    std::filesystem::current_path(pastaDeTrabalho_);
  }

  std::filesystem::path pastaDeTrabalho_;

  testsupport::PdfRedirection pdf{QString::fromStdString((pasta.pasta() / "impressos").string())};
};

// What the sweep does not open, and why (its notes name each one as it runs):
// - "Sair" ends the program: it is no case of the sweep.
// - "Ajuda do GDLUMO" and "Como Fazer Para ..." hand the help to the
//   browser, a program of its own; "Emitir Cartela" prints straight to the
//   printer: none opens a window of the program.
// - A preview closes only once its report is made, and the sweep's keys run
//   inside the report's making: the sweep hides it after checking it.
std::string NomeDoComando(const ::testing::TestParamInfo<int>& info) {
  if (info.param < 0) return "Partida";
  const gdlumo::DefinicaoComando& d = gdlumo::ComandosGDLumo()[static_cast<size_t>(info.param)];
  std::string nome = std::to_string(info.param) + "_";
  const QString legenda = d.menu.empty() ? d.botao : d.menu.back();
  for (QChar c : legenda.normalized(QString::NormalizationForm_D))
    if (c.isLetterOrNumber() && c.unicode() < 128) nome += static_cast<char>(c.unicode());
  return nome;
}

// The start, then every command but "Sair".
std::vector<int> Casos() {
  std::vector<int> casos{-1};
  for (size_t i = 0; i < gdlumo::ComandosGDLumo().size(); ++i)
    if (gdlumo::ComandosGDLumo()[i].comando != gdlumo::Comando::Sair) casos.push_back(static_cast<int>(i));
  return casos;
}

} // namespace

// Windows whose field only searches a list: its text is no data to lose.
const std::set<std::string> kBuscas = {"Relação de Unidades da Federação", "Relação de Atividades Econômicas ( CNAE )",
                                       "Relação de Códigos de Natureza Jurídica", "Relação dos Códigos de Ocupação ( CBO )",
                                       "GDLumo - Informações Referentes aos Empregados / Servidores"};

// Windows that keep a rule of the sweep otherwise, each with why.
const std::vector<testsupport::teclado::Varredura::Excecao> kExcecoes = {
    {"TfmDadosEstab", "first focus",
     "opens on its first page with the keyboard in the street box, where the clerk starts; the linked CEI above it "
     "is asked only of some establishments"},
    {"TfmVerInco01", "first focus",
     "the selection opens on \"&Avançar >\", and comes back there after a run stopped: the establishments are "
     "listed above it to tick"},
    {"TfmRelatorio01", "first focus", "the employee page opens on \"Visualizar &Relatório\", the page's work"},
    {"TfmAnalis01", "first focus",
     "the analyser's result opens on \"&Gravar\" (or on \"Relatório &Erros\" when there are errors), the "
     "page's work; the drive above it is asked when Gravar is pressed without one"},
    {"TfmImport01", "first focus", "the error page opens on \"Fechar\": the import cannot go on"},
    {"TfmImport02", "first focus", "the selection opens on \"Concluir\", the page's work"},
    {"TfmImport03", "first focus", "the result page opens on \"Fechar\": the import is done"},
    {"platform::report::PreviewWindow", "first focus",
     "opens with the keyboard on its pages, which show it by a frame: the clerk reads and scrolls first; each "
     "button above them is a stop of Tab with its Alt letter"},
    {"platform::report::PreviewWindow", "Esc",
     "its pages are made while the sweep's keys run inside the report's own loop, so no key closes it here (the "
     "sweep hides it); its Esc is tried by its own tests and on the program from outside"},
};

TEST_P(VarreduraTecladoTest, EveryWindowKeepsTheKeyboardRules) {
  testsupport::teclado::Varredura varredura;
  varredura.buscas = kBuscas;
  varredura.excecoes = kExcecoes;
  for (const auto& e : std::filesystem::directory_iterator(pasta.pasta() / "Transmite"))
    if (e.path().extension() == ".dec") varredura.arquivos.push_back(QString::fromStdString(e.path().string()));
  if (GetParam() < 0) {
    // The main window, and the tips it opens at the start.
    varredura.ConfereUma(programa.principal());
    varredura.Percorre("tips", [&] { programa.dicas()->MostraInformacoes(); });
  } else {
    const gdlumo::DefinicaoComando& d = gdlumo::ComandosGDLumo()[static_cast<size_t>(GetParam())];
    const std::string nome = (d.menu.empty() ? d.botao : d.menu.back()).toStdString();
    varredura.Percorre(nome, [&] { programa.principal()->ExecutaComando(d.comando); });
  }
  varredura.Relata();
  EXPECT_EQ(varredura.Falhas(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Comandos, VarreduraTecladoTest, ::testing::ValuesIn(Casos()), NomeDoComando);
