// Every window of the program by keyboard, on the screen of 1024 x 768: the
// main window on a company declaration with beneficiaries in each source,
// and the windows of each command of its table, followed through every
// button to the windows it opens (VarreduraTeclado.h). A command added to
// the table is swept with the others.
#include "ferramentas/FerramentasTeste.h"

#include "platform/files/Drives.h"
#include "support/PdfRedirection.h"
#include "support/teclado/VarreduraTeclado.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/ComandosVesk.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QGuiApplication>
#include <QScreen>

#include <set>
#include <string>
#include <vector>

namespace {

class VarreduraTecladoVesk : public ferramentasteste::Principal, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_EQ(tela, QSize(1024, 768)) << "runs on the screen of its CTest entry";
    ferramentasteste::Principal::SetUp();
    // The program folder is D:, the clerk's folder C:: nothing the windows
    // write leaves the test's folders.
    platform::DriveTable::instance().set({{'C', {usuario.path(), platform::DriveType::Fixed, 0}},
                                          {'D', {bancos.Dados().parent_path(), platform::DriveType::Fixed, 0}}});
    vesk::LigaRelatorios();
    liga = vesk::LigaAssistentes;
    Abre();
    // The catalogue read again, as the program reads it once it stored a
    // declaration: the commands that need a declaration in it are enabled.
    principal->ObtemColecaoVesk().Reabre();
    principal->atualizaMenus();
  }
  void TearDown() override {
    principal.reset();
    platform::DriveTable::instance().reset();
    ferramentasteste::Principal::TearDown();
  }

  testsupport::TempDir usuario;
  testsupport::PdfRedirection pdf{QString::fromStdString((usuario.path() / "impressos").string())};
};

std::string NomeDoComando(const ::testing::TestParamInfo<int>& info) {
  if (info.param < 0) return "Partida";
  return std::to_string(info.param) + "_" + vesk::ComandosVesk()[static_cast<size_t>(info.param)].nome;
}

// The start, then every command but "Sair".
std::vector<int> Casos() {
  std::vector<int> casos{-1};
  for (size_t i = 0; i < vesk::ComandosVesk().size(); ++i)
    if (vesk::ComandosVesk()[i].comando != vesk::Comando::MiSair) casos.push_back(static_cast<int>(i));
  return casos;
}

// What the sweep does not open, and why (its notes name each one as it runs):
// - "Sair" ends the program: it is no case of the sweep.
// - "Fechar" closes the open declaration, and "Reorganizar tabelas de dados"
//   closes it with the databases and makes the declaration database usable
//   again: neither has a window.
// - "Imprimir" and the analyser's "Imprimir..." only hold a menu; each entry
//   of it is a command of the table, swept on its own.
// - "Sincronizar o comprovante de rendimentos", "Habilitar analisador",
//   "Cópia de segurança automática" and "Mostra apresentação Vesk 2010" are
//   ticks kept in the settings.
// - The help topics and the addresses on the internet go to the help file
//   and to the browser, programs of their own; with neither here, each says
//   so in a box, which the sweep's note quotes.
// - A preview's "Imprimir" goes to the printer, which the sweep does not
//   press again once printed.
} // namespace

// Windows whose fields only filter or search: their text is no data to lose.
const std::set<std::string> kBuscas = {"Vesk 2010", "Abrir declaração", "Excluir declaração", "Pesquisar"};

// Windows that keep a rule of the sweep otherwise, each with why.
const std::vector<testsupport::teclado::Varredura::Excecao> kExcecoes = {
    {"TFoCalcula", "Esc", "Esc is the calculator's own key: it clears, and a second clears its memory; Alt+F4 "
                          "closes it"},
    {"platform::report::PreviewWindow", "first focus",
     "opens with the keyboard on its pages, which show it by a frame: the clerk reads and scrolls first; each "
     "button above them is a stop of Tab with its Alt letter"},
    {"platform::report::PreviewWindow", "Esc",
     "its pages are made while the sweep's keys run inside the report's own loop, so no key closes it here (the "
     "sweep hides it); its Esc is tried by its own tests and on the program from outside"},
};

TEST_P(VarreduraTecladoVesk, EveryWindowKeepsTheKeyboardRules) {
  testsupport::teclado::Varredura varredura;
  varredura.buscas = kBuscas;
  varredura.excecoes = kExcecoes;
  if (GetParam() < 0) {
    varredura.ConfereUma(principal.get());
    varredura.Percorre("start dialog", [&] { principal->AbrirDialogoInicial(); });
  } else {
    const vesk::DefinicaoComando& d = vesk::ComandosVesk()[static_cast<size_t>(GetParam())];
    // "Analisar arquivo..." is there with the analyser on, as the clerk
    // turns it on.
    if (d.comando == vesk::Comando::actAnalisarGravar) {
      principal->Acao(vesk::Comando::actHabilitarAnalisador)->setChecked(true);
      ASSERT_TRUE(principal->ExecutaComando(vesk::Comando::actHabilitarAnalisador));
    }
    varredura.Percorre(d.nome, [&] { principal->ExecutaComando(d.comando); });
  }
  varredura.Relata();
  EXPECT_EQ(varredura.Falhas(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Comandos, VarreduraTecladoVesk, ::testing::ValuesIn(Casos()), NomeDoComando);
