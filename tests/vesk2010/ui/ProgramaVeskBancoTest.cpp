// The program shell over a real program folder and the embedded engine: a
// declaration created, listed, opened, closed, reopened and deleted through
// the windows, with the catalogue and the files on disk checked after each
// step; the refusals of the new declaration dialog; the adoption or removal
// of declaration files the catalogue does not list; the start refused for a
// date format; the second start; an end requested from outside, from
// another process while the databases open or while a box waits for the
// clerk among them.
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "support/DeclaracaoTeste.h"
#include "support/JanelaTeste.h"
#include "support/ModalTeste.h"
#include "support/PdfRedirection.h"
#include "support/UnidadeNaPasta.h"
#include "tests/platform/firebird/ArquivosDanificados.h"
#include "tests/platform/firebird/ArquivosRecusados.h"

#include "platform/processes/Desktop.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/windows/ForegroundRequest.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/FExcluiDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/ferramentas/CLEDLabel.h"
#include "vesk2010/ui/ferramentas/Calculadora.h"
#include "vesk2010/ui/ferramentas/FCalcula.h"

#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"
#include "support/FalhaNaPasta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <map>
#include <memory>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <stdexcept>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>
#include <poll.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace testsupport;
using vesk::Comando;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// An end requested in this test's process (a box answered with it): it is
// forgotten, and the event loops, which it left, run again.
void EsqueceFim() {
  platform::forgetEndRequest();
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QApplication::exec();
}

// Every file of a folder, name -> contents; the catalogue, which the start
// attaches (and the engine stamps), left out when asked.
std::map<std::string, std::string> Conteudo(const fs::path& pasta, bool semCatalogo) {
  std::map<std::string, std::string> arquivos;
  for (const auto& e : fs::directory_iterator(pasta)) {
    const std::string nome = e.path().filename().string();
    arquivos[nome] = semCatalogo && nome == "Vesk.FDB" ? std::string() : readFile(e.path());
  }
  return arquivos;
}

// Advice that sends the clerk to repair or restore a file.
bool AconselhaReparo(const QString& texto) {
  for (const char* conselho : {"reparar", "Restaure", "restaure", "instale", "cópia de segurança"})
    if (texto.contains(u(conselho))) return true;
  return false;
}

const char* const kCpf = "11144477735";
const char* const kArquivoCpf = "VESK2010111444777352009.FDB";

// One program folder with fresh databases, scripted dialogs, the tips turned
// off, guards and registry of its own.
class ProgramaVeskTest : public testsupport::PrincipalTeste {
protected:
  vesk::TVesk2010& Cria() {
    principal = std::make_unique<vesk::TVesk2010>();
    principal->FormCreate();
    MostraAtiva(principal.get());
    return *principal;
  }

  // The program with one declaration (kCpf, 2009) made from the start
  // dialog and closed again.
  vesk::TVesk2010& CriaComDeclaracaoFechada() {
    vesk::TVesk2010& w = Cria();
    QuandoAbrir<vesk::TFoInicial>([&](vesk::TFoInicial* d) {
      QuandoAbrir<vesk::TFoNovaDeclaracao>(
          [](vesk::TFoNovaDeclaracao* n) { Preenche(n, kCpf, "2009", u("FULANO DE TAL")); });
      d->OKBtn()->click();
    });
    w.AbrirDialogoInicial();
    EXPECT_TRUE(w.DeclaracaoAberta());
    EXPECT_TRUE(w.ExecutaComando(Comando::MiFecharDeclaracao));
    return w;
  }

  std::map<std::string, std::string> Catalogo(const std::string& filtro = {}) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(),
                                     "select VESK_DK, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, ARQUIVO from VESKS " + filtro);
  }
  int QuantasNoCatalogo() {
    auto l = BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(), "select count(*) as N from VESKS");
    return std::stoi(l["N"]);
  }

  // Fills the new declaration dialog and presses OK.
  static void Preenche(vesk::TFoNovaDeclaracao* d, const QString& ni, const QString& ano, const QString& nome) {
    d->DeCpfCnpj()->setFocus();
    d->DeCpfCnpj()->setText(ni);
    d->DeCpfCnpj()->setModified(true);
    Foca(d->DeNome());
    d->CbAnoRet()->setCurrentText(ano);
    d->DeNome()->setText(nome);
    d->DeNome()->setModified(true);
    Foca(d->BbOk());
    d->BbOk()->click();
  }
};

TEST_F(ProgramaVeskTest, DeclarationCreatedListedOpenedClosedReopenedAndDeleted) {
  vesk::TVesk2010& w = Cria();
  // Empty catalogue: open, delete and the writing commands are off.
  EXPECT_FALSE(w.Acao(Comando::MiAbrir)->isEnabled());
  EXPECT_FALSE(w.Acao(Comando::MiExcluir)->isEnabled());
  EXPECT_TRUE(w.Acao(Comando::MiNova)->isEnabled());
  EXPECT_FALSE(w.Acao(Comando::MiGravarWqh)->isEnabled());

  // Start dialog: "new" chosen and "open" disabled; then the new dialog.
  bool vistoInicial = false;
  QuandoAbrir<vesk::TFoInicial>([&](vesk::TFoInicial* d) {
    vistoInicial = true;
    EXPECT_TRUE(d->RbNova()->isChecked());
    EXPECT_FALSE(d->RbAbrir()->isEnabled());
    QuandoAbrir<vesk::TFoNovaDeclaracao>([](vesk::TFoNovaDeclaracao* n) {
      EXPECT_EQ(n->CbAnoRet()->count(), 7);
      EXPECT_EQ(n->CbAnoRet()->itemText(0), "2010");
      EXPECT_EQ(n->CbAnoRet()->itemText(6), "2004");
      EXPECT_EQ(n->CbAnoRet()->currentText(), "2009");
      Preenche(n, kCpf, "2009", u("FULANO DE TAL"));
    });
    d->OKBtn()->click();
  });
  w.AbrirDialogoInicial();
  ASSERT_TRUE(vistoInicial);
  ASSERT_TRUE(w.DeclaracaoAberta());
  EXPECT_TRUE(fs::exists(bancos.Dados() / kArquivoCpf));
  auto linha = Catalogo();
  EXPECT_EQ(linha["NR_PF_PJ"], "111444777");
  EXPECT_EQ(linha["AN_RETENCA"], "2009");
  EXPECT_EQ(linha["ARQUIVO"], kArquivoCpf);
  EXPECT_TRUE(w.FrDeclaracao()->isVisible());
  EXPECT_EQ(w.LbAnoRet()->text(), u("Ano-calendário: 2009"));
  EXPECT_EQ(w.windowTitle(), u("Vesk 2010 - FULANO DE TAL - Versão 1.0"));
  EXPECT_TRUE(w.FrDeclaracao()->PaginaLigada(vesk::TFrDeclaracao::TsComprovante));
  EXPECT_TRUE(w.Acao(Comando::MiAbrir)->isEnabled());

  // Close: the file stays, the declaration database is let go.
  ASSERT_TRUE(w.ExecutaComando(Comando::MiFecharDeclaracao));
  EXPECT_FALSE(w.DeclaracaoAberta());
  EXPECT_FALSE(w.FrDeclaracao()->isVisible());
  EXPECT_EQ(w.windowTitle(), u("Vesk 2010 - Versão 1.0"));
  EXPECT_TRUE(fs::exists(bancos.Dados() / kArquivoCpf));
  ASSERT_NE(vesk::TColecao::ObtemBancoDeclaracao(), nullptr);
  EXPECT_FALSE(vesk::TColecao::ObtemBancoDeclaracao()->connected());

  // Open: the list shows it with its check digits.
  QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* d) {
    EXPECT_EQ(d->windowTitle(), u("Abrir declaração"));
    ASSERT_EQ(d->Lista()->Linhas().size(), 1u);
    EXPECT_EQ(d->Lista()->Grade()->item(0, 0)->text(), "111.444.777-35");
    EXPECT_EQ(d->Lista()->Grade()->item(0, 2)->text(), "2009");
    d->OKBtn()->click();
  });
  ASSERT_TRUE(w.ExecutaComando(Comando::MiAbrir));
  ASSERT_TRUE(w.DeclaracaoAberta());
  EXPECT_EQ(w.ObtemDeclaracao().ObtemContribuinte().ObtemNi(), kCpf);
  EXPECT_TRUE(vesk::TColecao::ObtemBancoDeclaracao()->connected());

  // Reopen under the number and year it holds.
  w.ReabrirDeclaracao();
  ASSERT_TRUE(w.DeclaracaoAberta());
  EXPECT_EQ(w.ObtemDeclaracao().ObtemAnoCalendario(), "2009");
  EXPECT_EQ(w.ObtemDeclaracao().Arquivo, kArquivoCpf);

  // Delete: the open declaration is closed first; row and file go.
  QuandoAbrir<vesk::TFoExcluiDeclaracao>([this](vesk::TFoExcluiDeclaracao* d) {
    d->OKBtn()->click();  // nothing ticked: nothing happens
    EXPECT_TRUE(d->isVisible());
    d->Lista()->AlternaSelecao(0);
    principal->ObtemColecaoVesk();  // (the catalogue stays usable meanwhile)
    bancos.dialogos.answer(platform::Result::Yes);
    d->OKBtn()->click();
  });
  ASSERT_TRUE(w.ExecutaComando(Comando::MiExcluir));
  // The question names the declaration, and Enter answers "Não".
  const auto pergunta = std::find_if(bancos.dialogos.shown().begin(), bancos.dialogos.shown().end(), [](const auto& r) {
    return r.text.startsWith(u("Tem certeza que deseja excluir a declaração selecionada?"));
  });
  ASSERT_NE(pergunta, bancos.dialogos.shown().end());
  EXPECT_EQ(pergunta->text,
            u("Tem certeza que deseja excluir a declaração selecionada?\r\r  - 111.444.777-35 - 2009 - FULANO DE TAL"));
  EXPECT_EQ(pergunta->defaultButton, platform::Button::No);
  EXPECT_FALSE(w.DeclaracaoAberta());
  EXPECT_FALSE(fs::exists(bancos.Dados() / kArquivoCpf));
  EXPECT_EQ(QuantasNoCatalogo(), 0);
  EXPECT_TRUE(fs::exists(bancos.Dados() / "Vesk.FDB"));
  EXPECT_TRUE(fs::exists(bancos.Dados() / "VESK2010PD.FDB"));
  EXPECT_FALSE(w.Acao(Comando::MiAbrir)->isEnabled());
}

TEST_F(ProgramaVeskTest, CalculatorCommandOpensOneCalculatorUsableUnderADisabledMainWindow) {
  vesk::TVesk2010& w = Cria();
  vesk::Calculadora() = vesk::TCalculadora{};
  ASSERT_TRUE(w.Acao(Comando::MiCalculadora)->isEnabled());
  ASSERT_TRUE(w.ExecutaComando(Comando::MiCalculadora));
  Processa();
  vesk::TFoCalcula* c = vesk::FoCalcula();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(vesk::Ocupado, 0);
  ASSERT_TRUE(w.ExecutaComando(Comando::MiCalculadora));
  EXPECT_EQ(vesk::FoCalcula(), c);
  w.setEnabled(false);
  EXPECT_TRUE(c->isEnabled());
  c->Bt[4]->click();
  c->BtSom->click();
  c->Bt[2]->click();
  c->BtRes->click();
  EXPECT_EQ(c->LlDisplay->Text().remove(' '), "6,00");
  w.setEnabled(true);
  c->close();
  Processa();
  EXPECT_EQ(vesk::FoCalcula(), nullptr);
  vesk::Calculadora() = vesk::TCalculadora{};
}

// With every job going to a PDF file the printer setup opens on the PDF
// destination; with no printer at all it says so (message 183).
TEST_F(ProgramaVeskTest, PrinterSetupTakesThePdfDestinationForAPrinter) {
  vesk::TVesk2010& w = Cria();
  {
    PdfRedirection pdf(QString::fromStdString((guardas / "saida.pdf").string()));
    bool aberto = false;
    QuandoAbrir<QPageSetupDialog>([&](QPageSetupDialog* d) {
      aberto = true;
      d->reject();
    });
    ASSERT_TRUE(w.ExecutaComando(Comando::MiConfigurarImpressora));
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  }
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  PdfRedirection semPdf{QString()};
  ASSERT_TRUE(w.ExecutaComando(Comando::MiConfigurarImpressora));
  EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("O seu sistema não possui nenhuma impressora instalada")});
}

// The web commands hand their page to the desktop; with no browser the user
// is told which address could not be opened. Help without its file says so.
TEST_F(ProgramaVeskTest, WebAndHelpCommandsSayWhatCouldNotBeOpened) {
  vesk::TVesk2010& w = Cria();
  std::vector<QUrl> pedidos;
  platform::setDesktopOpener([&](const QUrl& url) {
    pedidos.push_back(url);
    return false;
  });
  const std::pair<Comando, const char*> sites[] = {{Comando::ActExtrato, "/declaracoes/vesk/recepcionadas"},
                                                   {Comando::ActSuporte, "/vesk/suporte"},
                                                   {Comando::ActCertificacao, "/certificacao-digital"}};
  for (auto [comando, caminho] : sites) {
    bancos.dialogos.clear();
    ASSERT_TRUE(w.ExecutaComando(comando)) << caminho;
    const QString endereco = QStringLiteral("http://www.ozt.gov.br") + caminho;
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.back(), QUrl(endereco));
    EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("Não foi possível abrir o endereço %1: nenhum navegador de "
                                                     "internet pôde ser aberto neste computador.")
                                                       .arg(endereco)});
  }
  platform::setDesktopOpener({});
  bancos.dialogos.clear();
  ASSERT_TRUE(w.ExecutaComando(Comando::MiConteudo));
  EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("O arquivo de ajuda não está instalado (tópico 10000).")});
}

// A declaration whose file was damaged while it was closed is refused behind
// the guard's wait with one message, and the window stays as it was; put
// right, the file opens again.
TEST_F(ProgramaVeskTest, ADamagedDeclarationIsRefusedOnceAndOpensAgainWhenPutRight) {
  namespace ad = arquivosdanificados;
  vesk::TVesk2010& w = CriaComDeclaracaoFechada();
  ASSERT_FALSE(HasFailure());

  const fs::path arquivo = bancos.Dados() / kArquivoCpf;
  const std::vector<unsigned char> original = ad::le(arquivo);
  std::vector<unsigned char> danificado = original;
  ASSERT_NE(ad::paginaDeDados(danificado), 0u);
  ad::rabisca(danificado, ad::paginaDeDados(danificado), 0xFF);
  ad::grava(arquivo, danificado);

  const QString espera = u("Verificando o banco de dados ") + kArquivoCpf + u(". Aguarde...");
  auto abre = [&] {
    bancos.dialogos.clear();
    QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* d) { d->OKBtn()->click(); });
    w.ExecutaComando(Comando::MiAbrir);
  };
  const int esperasAntes = static_cast<int>(bancos.dialogos.waits().count(espera));
  abre();
  EXPECT_FALSE(w.DeclaracaoAberta());
  ASSERT_EQ(bancos.dialogos.texts().size(), 1) << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(bancos.dialogos.texts()[0].contains(QString::fromStdString(kArquivoCpf)));
  EXPECT_TRUE(bancos.dialogos.texts()[0].endsWith(
      u("Utilize a opção reparar banco de dados de declaração do menu ferramentas.")));
  EXPECT_EQ(bancos.dialogos.waits().count(espera), esperasAntes + 1);
  EXPECT_TRUE(w.Acao(Comando::MiAbrir)->isEnabled());

  ad::grava(arquivo, original);
  abre();
  EXPECT_TRUE(w.DeclaracaoAberta());
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(w.ObtemDeclaracao().ObtemContribuinte().ObtemNi(), kCpf);
}

// A catalogued declaration whose file went away while it was closed:
// opening it, from the open command or from the start dialog, says which
// file is missing (as the drive that holds it names it) and opens nothing,
// and no file is made in its place; put back, the file opens again.
TEST_F(ProgramaVeskTest, ACataloguedDeclarationWhoseFileIsGoneIsSaidAndNothingOpens) {
  const std::pair<const char*, std::function<void(vesk::TVesk2010&)>> modos[] = {
      {"open command",
       [](vesk::TVesk2010& w) {
         QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* d) { d->OKBtn()->click(); });
         w.ExecutaComando(Comando::MiAbrir);
       }},
      {"start dialog",
       [](vesk::TVesk2010& w) {
         QuandoAbrir<vesk::TFoInicial>([](vesk::TFoInicial* d) {
           EXPECT_TRUE(d->RbAbrir()->isChecked());
           d->OKBtn()->click();
         });
         w.AbrirDialogoInicial();
       }},
  };
  vesk::TVesk2010& w = CriaComDeclaracaoFechada();
  ASSERT_FALSE(HasFailure());

  const fs::path arquivo = bancos.Dados() / kArquivoCpf;
  const fs::path afastado = bancos.Dados().parent_path() / kArquivoCpf;
  fs::rename(arquivo, afastado);
  testsupport::UnidadeNaPasta unidade('D', bancos.Dados().parent_path());
  for (const auto& [nome, abre] : modos) {
    SCOPED_TRACE(nome);
    bancos.dialogos.clear();
    abre(w);
    EXPECT_FALSE(w.DeclaracaoAberta());
    ASSERT_EQ(bancos.dialogos.texts().size(), 1) << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_EQ(bancos.dialogos.texts()[0], u("O arquivo da declaração não foi encontrado: D:\\DADOS\\") +
                                              QString::fromStdString(kArquivoCpf) +
                                              u(".\nA declaração não foi aberta."));
    EXPECT_FALSE(fs::exists(arquivo));
    EXPECT_TRUE(w.Acao(Comando::MiAbrir)->isEnabled());
  }

  fs::rename(afastado, arquivo);
  bancos.dialogos.clear();
  modos[0].second(w);
  EXPECT_TRUE(w.DeclaracaoAberta());
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(w.ObtemDeclaracao().ObtemContribuinte().ObtemNi(), kCpf);
}

// A declaration whose file is sound but refused for what is no fault of
// its own (another program holds it, it cannot be written, a connection of
// this run whose end was refused held it) is refused with one message
// that says so, without advice to repair or restore it; once the cause is
// gone, it opens.
TEST_F(ProgramaVeskTest, ADeclarationRefusedForNoFaultOfItsFileSaysWhyWithoutAdviceToRepairIt) {
  namespace ar = arquivosrecusados;
  vesk::TVesk2010& w = CriaComDeclaracaoFechada();
  ASSERT_FALSE(HasFailure());

  const std::string caminho = (bancos.Dados() / kArquivoCpf).string();
  auto abre = [&] {
    bancos.dialogos.clear();
    QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* d) { d->OKBtn()->click(); });
    w.ExecutaComando(Comando::MiAbrir);
  };
  // The file is named as the drive that holds it names it, wherever the
  // message names it.
  testsupport::UnidadeNaPasta unidade('D', bancos.Dados().parent_path());
  const QString naUnidade = u("D:\\DADOS\\") + QString::fromStdString(kArquivoCpf);
  for (const ar::Causa& c : ar::Causas(caminho, guardas / "outro-motor", true)) {
    SCOPED_TRACE(c.nome);
    {
      const std::shared_ptr<void> causa = c.Produz();
      if (!causa) continue;
      abre();
      EXPECT_FALSE(w.DeclaracaoAberta());
      const QStringList t = bancos.dialogos.texts();
      ASSERT_EQ(t.size(), 1) << t.join("|").toStdString();
      EXPECT_TRUE(t[0].startsWith(u("Não foi possível estabelecer a conexão com o banco de dados ") + naUnidade + u(". ")))
          << t[0].toStdString();
      EXPECT_TRUE(t[0].contains(platform::cp1252ToQString(c.texto).replace(QString::fromStdString(caminho), naUnidade)))
          << t[0].toStdString();
      EXPECT_FALSE(t[0].contains(QString::fromStdString(caminho))) << t[0].toStdString();
      EXPECT_FALSE(AconselhaReparo(t[0])) << t[0].toStdString();
    }
    abre();
    EXPECT_TRUE(w.DeclaracaoAberta()) << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
    ASSERT_TRUE(w.ExecutaComando(Comando::MiFecharDeclaracao));
  }
}

// The catalogue refused at the start for what is no fault of its file
// (another program holds it, it cannot be written) says so, without telling
// the clerk to restore a backup over it or to install the program again.
// (A connection of a run whose end was refused goes with that run: a start
// never meets one.)
TEST_F(ProgramaVeskTest, TheCatalogueRefusedAtTheStartForNoFaultOfItsFileSaysWhy) {
  namespace ar = arquivosrecusados;
  vesk::TColecao::FechaConexoes();
  const fs::path controle = bancos.Dados() / "Vesk.FDB";
  for (const ar::Causa& c : ar::Causas(controle, guardas / "outro-motor", false)) {
    SCOPED_TRACE(c.nome);
    const std::shared_ptr<void> causa = c.Produz();
    if (!causa) continue;
    bancos.dialogos.clear();
    Cria();
    EXPECT_TRUE(vesk::TColecao::BancoControleInutilizavel());
    const QStringList t = bancos.dialogos.texts();
    ASSERT_EQ(t.size(), 1) << t.join("|").toStdString();
    EXPECT_TRUE(t[0].contains(platform::cp1252ToQString(c.texto))) << t[0].toStdString();
    EXPECT_FALSE(AconselhaReparo(t[0])) << t[0].toStdString();
    // The copy works with the reduced commands, under the program's whole
    // title.
    EXPECT_FALSE(principal->Acao(Comando::MiAbrir)->isEnabled());
    EXPECT_EQ(principal->windowTitle(), u("Vesk 2010 - Versão 1.0"));
    principal.reset();
    vesk::TColecao::FechaConexoes();
  }
  bancos.dialogos.clear();
  Cria();
  EXPECT_FALSE(vesk::TColecao::BancoControleInutilizavel());
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
}

TEST_F(ProgramaVeskTest, NewDeclarationRefusesDuplicatesAndBadYears) {
  vesk::TVesk2010& w = Cria();
  {
    vesk::TVesk& v = w.ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(kCpf);
    v.ObtemContribuinte().Nome.CarregaNome("FULANO");
    v.AtribuiAnoCalendario("2009");
    w.ObtemColecaoVesk().IncluiDeclaracao(v);
    v.ObtemContribuinte().AtribuiNi("11222333000181");
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    v.CarregaNatureza(v.EntradaNatureza(0));
    v.DefineVeskDk({});
    w.ObtemColecaoVesk().IncluiDeclaracao(v);
    w.ObtemColecaoVesk().Reabre();
  }
  ASSERT_EQ(QuantasNoCatalogo(), 2);
  const auto arquivos = [&] {
    int n = 0;
    for (auto& e : fs::directory_iterator(bancos.Dados())) n += e.path().extension() == ".FDB";
    return n;
  };
  const int antes = arquivos();

  struct Caso {
    const char* ni;
    const char* ano;
    std::vector<int> respostas;
    const char* mensagem;
  };
  const Caso casos[] = {
      {kCpf, "2009", {}, "Já existe declaração para o CPF 111.444.777-35 no ano-calendário 2009."},
      // The head office again: asked whether it is the head office; No goes
      // on to the catalogue, which refuses the second declaration.
      {"11222333000181", "2009", {platform::Result::No},
       "Já existe declaração para o CNPJ 11.222.333/0001-81 no ano-calendário 2009."},
      {"11222333000181", "2009", {platform::Result::Yes},
       "Não é permitida mais de uma declaração para o mesmo CNPJ ( 11222333000181 )"},
      // Another establishment of a private company in the same year.
      {"11222333000262", "2009", {},
       "Já existe declaração para o CNPJ 11.222.333/0002-62 no ano-calendário 2009."},
  };
  for (const Caso& c : casos) {
    bancos.dialogos.clear();
    for (int r : c.respostas) bancos.dialogos.answer(r);
    bool aberta = false;
    QuandoAbrir<vesk::TFoNovaDeclaracao>([&](vesk::TFoNovaDeclaracao* d) {
      Preenche(d, c.ni, c.ano, u("NOME"));
      aberta = d->isVisible();  // refused: the dialog stays
      d->BbCancel()->click();
    });
    EXPECT_TRUE(w.ExecutaComando(Comando::MiNova));
    EXPECT_TRUE(aberta) << c.ni;
    const QString textos = bancos.dialogos.texts().join("|");
    EXPECT_TRUE(textos.contains(u(c.mensagem))) << textos.toStdString();
    EXPECT_EQ(textos.contains(u("O declarante é pessoa jurídica de direito privado e o estabelecimento indicado é "
                                "matriz?")),
              !c.respostas.empty())
        << textos.toStdString();
    EXPECT_FALSE(w.DeclaracaoAberta());
  }
  EXPECT_EQ(QuantasNoCatalogo(), 2);
  EXPECT_EQ(arquivos(), antes);

  // A year outside 2004 to 2010 in the year box: message 138, nothing made.
  bancos.dialogos.clear();
  QuandoAbrir<vesk::TFoNovaDeclaracao>([&](vesk::TFoNovaDeclaracao* d) {
    d->CbAnoRet()->addItem("2003");
    d->CbAnoRet()->setCurrentText("2003");
    d->BbCancel()->click();
  });
  w.ExecutaComando(Comando::MiNova);
  EXPECT_TRUE(bancos.dialogos.texts().join("|").contains(u("Ano-calendário inválido")))
      << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(QuantasNoCatalogo(), 2);

  // A company of another root goes through, under its 14 digits.
  bancos.dialogos.clear();
  QuandoAbrir<vesk::TFoNovaDeclaracao>(
      [](vesk::TFoNovaDeclaracao* d) { Preenche(d, "11444777000161", "2009", u("OUTRA EMPRESA LTDA")); });
  ASSERT_TRUE(w.ExecutaComando(Comando::MiNova));
  EXPECT_TRUE(w.DeclaracaoAberta());
  EXPECT_EQ(w.ObtemDeclaracao().ObtemContribuinte().ObtemNi(), "11444777000161");
  EXPECT_TRUE(fs::exists(bancos.Dados() / "VESK2010114447770001612009.FDB"));
  EXPECT_EQ(Catalogo("where NR_PF_PJ = '114447770001'")["NM_NM_EMPR"], "OUTRA EMPRESA LTDA");
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
}

// Whether a company's establishment is its head office, asked before a new
// declaration is made, gets no answer from an end requested from outside:
// nothing is made.
TEST_F(ProgramaVeskTest, AnEndRequestedAtTheNewDeclarationsQuestionMakesNothing) {
  vesk::TVesk2010& w = Cria();
  {
    // Another establishment of a public body in 2009: its root is known.
    vesk::TVesk& v = w.ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi("11222333000181");
    v.ObtemContribuinte().Nome.CarregaNome("ORGAO PUBLICO");
    v.AtribuiAnoCalendario("2009");
    v.CarregaNatureza(v.EntradaNatureza(1));
    w.ObtemColecaoVesk().IncluiDeclaracao(v);
    w.ObtemColecaoVesk().Reabre();
  }
  ASSERT_EQ(QuantasNoCatalogo(), 1);
  struct Caso {
    const char* ni;
    const char* ano;
  };
  const Caso casos[] = {{"11222333000262", "2009"}, {"11444777000242", "2004"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ni);
    const auto antes = Conteudo(bancos.Dados(), true);
    bancos.dialogos.clear();
    bancos.dialogos.answerEnd();
    QuandoAbrir<vesk::TFoNovaDeclaracao>([&](vesk::TFoNovaDeclaracao* d) { Preenche(d, c.ni, c.ano, u("NOME")); });
    w.ExecutaComando(Comando::MiNova);
    EXPECT_TRUE(platform::endRequested());
    EsqueceFim();
    ASSERT_FALSE(bancos.dialogos.texts().isEmpty());
    EXPECT_TRUE(bancos.dialogos.texts()[0].startsWith(u("O declarante é pessoa jurídica de direito privado")))
        << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_EQ(bancos.dialogos.texts().size(), 1) << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_FALSE(w.DeclaracaoAberta());
    EXPECT_EQ(QuantasNoCatalogo(), 1);
    EXPECT_EQ(Conteudo(bancos.Dados(), true), antes);
  }
}

// A declaration file made elsewhere and put into the data folder of a
// program whose catalogue is empty.
class ArquivosOrfaosTest : public ProgramaVeskTest {
protected:
  fs::path Orfao(const char* ni, const char* ano) {
    fs::path arquivo;
    {
      DeclaracaoTeste outra(ni, ano, "ORFAO LTDA");
      arquivo = outra.bancos.Dados() / vesk::TColecaoVesk::NomeArquivo(outra.vesk);
      outra.vesk.LiberaColecoes();
      vesk::TColecao::FechaConexoes();
      fs::copy_file(arquivo, guardas.path() / arquivo.filename());
    }
    platform::setProgramFolder(bancos.Dados().parent_path());
    fs::copy_file(guardas.path() / arquivo.filename(), bancos.Dados() / arquivo.filename());
    return bancos.Dados() / arquivo.filename();
  }
  static void MudaVersao(const fs::path& arquivo, int ano) {
    Executa(arquivo, "update VERSAO set ANO = " + std::to_string(ano));
  }
  static void Executa(const fs::path& arquivo, const std::string& sql) {
    platform::fb::Database banco(arquivo.string());
    banco.addParam("user_name=SYSDBA");
    banco.addParam(std::string("password=") + vesk::TColecao::SenhaBanco);
    banco.connect();
    {
      platform::fb::Transaction t(&banco);
      platform::fb::Query q(&t);
      q.setSql(sql);
      q.execute();
      t.commit();
    }
    banco.disconnect(platform::fb::Database::EndAction::Commit);
  }
};

TEST_F(ArquivosOrfaosTest, AnUncataloguedFileIsAdoptedOnYes) {
  const fs::path arquivo = Orfao("11222333000181", "2009");
  bancos.dialogos.answer(platform::Result::Yes);
  vesk::TVesk2010& w = Cria();
  ASSERT_FALSE(bancos.dialogos.shown().empty());
  EXPECT_EQ(bancos.dialogos.shown()[0].text,
            u("Existe 1 arquivo de banco de dados de declaração no diretório de trabalho. Deseja que essa "
              "declaração fique disponível para trabalho?"));
  auto linha = Catalogo();
  EXPECT_EQ(linha["NR_PF_PJ"], "112223330001");
  EXPECT_EQ(linha["NM_NM_EMPR"], "ORFAO LTDA");
  EXPECT_EQ(linha["ARQUIVO"], arquivo.filename().string());
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_TRUE(w.Acao(Comando::MiAbrir)->isEnabled());
}

TEST_F(ArquivosOrfaosTest, NoThenYesDeletesOnlyTheDeclarationFile) {
  const fs::path arquivo = Orfao("11222333000181", "2009");
  bancos.dialogos.answer(platform::Result::No);
  bancos.dialogos.answer(platform::Result::Yes);
  Cria();
  EXPECT_EQ(bancos.dialogos.texts().value(1),
            u("Deseja que o arquivo ") + QString::fromStdString(arquivo.string()) + u(" seja excluído?"));
  EXPECT_FALSE(fs::exists(arquivo));
  EXPECT_TRUE(fs::exists(bancos.Dados() / "Vesk.FDB"));
  EXPECT_TRUE(fs::exists(bancos.Dados() / "VESK2010PD.FDB"));
  EXPECT_EQ(QuantasNoCatalogo(), 0);
}

// The questions of the start whose "Sim" deletes shown in the program's own
// box, Enter pressed on it as soon as it is up; every other box answered
// from the script.
class EnterNasExclusoes : public platform::ScriptedDialogs {
public:
  int message(const platform::MessageRequest& r) override {
    if (!r.text.contains(u("seja excluído")) && !r.text.contains(u("sejam excluídos")))
      return ScriptedDialogs::message(r);
    perguntas << r.text;
    int voltas = 0;
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [&] {
      if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        enter.stop();
        QTest::keyClick(caixa, Qt::Key_Return);
      } else if (++voltas > 2000) {
        enter.stop();
        ADD_FAILURE() << "the box never came up";
      }
    });
    enter.start(5);
    platform::setDialogs(nullptr);
    const int resposta = platform::dialogs().message(r);
    platform::setDialogs(this);
    return resposta;
  }
  QStringList perguntas;
};

// Enter on a question of the start that would delete declaration files
// keeps them: "Não" is the default, and the question names each file.
TEST_F(ArquivosOrfaosTest, EnterOnTheStartsDeletionQuestionsKeepsTheFilesItNames) {
  {
    SCOPED_TRACE("a file not adopted");
    const fs::path arquivo = Orfao("11222333000181", "2009");
    const std::string bytes = readFile(arquivo);
    EnterNasExclusoes caixas;
    caixas.answer(platform::Result::No);  // not adopted
    Cria();
    principal.reset();
    vesk::TColecao::FechaConexoes();
    ASSERT_EQ(caixas.perguntas.size(), 1);
    EXPECT_EQ(caixas.perguntas[0], u("Deseja que o arquivo ") + QString::fromStdString(arquivo.string()) +
                                       u(" seja excluído?"));
    ASSERT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(readFile(arquivo), bytes);
    fs::remove(arquivo);
  }
  {
    SCOPED_TRACE("files of other versions");
    const fs::path antigo = Orfao(kCpf, "2009");
    MudaVersao(antigo, 2009);
    const fs::path estragado = bancos.Dados() / "VESK2010999888777000172009.FDB";
    writeFile(estragado, std::string(4096, 'x'));
    EnterNasExclusoes caixas;
    caixas.answer(platform::Result::Yes);  // adopted
    Cria();
    ASSERT_EQ(caixas.perguntas.size(), 1);
    EXPECT_TRUE(caixas.perguntas[0].contains(QString::fromStdString(antigo.string()))) << caixas.perguntas[0].toStdString();
    EXPECT_TRUE(caixas.perguntas[0].contains(QString::fromStdString(estragado.string())))
        << caixas.perguntas[0].toStdString();
    EXPECT_TRUE(fs::exists(antigo));
    EXPECT_EQ(readFile(estragado), std::string(4096, 'x'));
  }
}

// Each adopted file is catalogued under its own header: a file whose header
// row is missing takes nothing of the file adopted before it, is left out,
// and the clerk is told why.
TEST_F(ArquivosOrfaosTest, AFileWithoutItsOwnHeaderIsLeftOutWithTheReason) {
  const fs::path comCabecalho = Orfao(kCpf, "2009");
  const fs::path semCabecalho = Orfao("11222333000181", "2009");
  ASSERT_LT(comCabecalho, semCabecalho);  // the one with a header is read first
  Executa(semCabecalho, "delete from VESKS");
  bancos.dialogos.answer(platform::Result::Yes);  // adopt
  Cria();
  EXPECT_EQ(QuantasNoCatalogo(), 1);
  auto linha = Catalogo();
  EXPECT_EQ(linha["NR_PF_PJ"], "111444777");
  EXPECT_EQ(linha["NM_NM_EMPR"], "ORFAO LTDA");
  EXPECT_EQ(linha["ARQUIVO"], comCabecalho.filename().string());
  EXPECT_TRUE(Catalogo("where ARQUIVO = '" + semCabecalho.filename().string() + "'").empty());
  EXPECT_TRUE(bancos.dialogos.texts().contains(u("O arquivo ") + QString::fromStdString(semCabecalho.string()) +
                                               u(" não foi incorporado pois não contém os dados de identificação da "
                                                 "declaração.")))
      << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(fs::exists(semCabecalho));
}

TEST_F(ArquivosOrfaosTest, OtherVersionsAndDamagedFilesAreRefusedAndKeptUnlessTheUserSaysSo) {
  const fs::path antigo = Orfao("11222333000181", "2009");
  MudaVersao(antigo, 2009);
  const fs::path estragado = bancos.Dados() / "VESK2010999888777000172009.FDB";
  writeFile(estragado, std::string(4096, 'x'));
  bancos.dialogos.answer(platform::Result::Yes);  // adopt
  bancos.dialogos.answer(platform::Result::No);   // do not delete the refused ones
  Cria();
  const QStringList t = bancos.dialogos.texts();
  EXPECT_TRUE(t.value(0).startsWith(u("Existem 2 arquivos de banco de dados de declaração")));
  EXPECT_EQ(t.count(u("Deseja que os arquivos com versão do banco de dados incompatível com esta versão do "
                      "programa abaixo sejam excluídos?\r\r  - ") +
                    QString::fromStdString(antigo.string()) + u("\r  - ") + QString::fromStdString(estragado.string())),
            1)
      << t.join("|").toStdString();
  EXPECT_EQ(t.last(), u("2 arquivos não foram incorporados pois versão do banco de dados é incompatível com esta "
                        "versão do programa. "));
  EXPECT_TRUE(fs::exists(antigo));
  EXPECT_TRUE(fs::exists(estragado));
  EXPECT_EQ(QuantasNoCatalogo(), 0);
}

// An end requested from outside while a question of the start about
// unlisted declaration files waits answers it not: from then on nothing is
// adopted, nothing deleted, nothing more is asked.
TEST_F(ArquivosOrfaosTest, AnEndRequestedAtAQuestionOfTheStartAdoptsAndDeletesNothing) {
  const fs::path sadio = Orfao("11222333000181", "2009");
  const std::string bytesSadio = readFile(sadio);
  // Named so that it comes first: refused, it brings the question about
  // deleting refused files before the sound one is reached.
  const fs::path estragado = bancos.Dados() / "VESK2010111444777352009.FDB";
  struct Caso {
    const char* nome;
    bool comSadio, comEstragado;
    std::vector<int> respostas;  // the last one is the end
    const char* pergunta;        // the question the end came at
  };
  const Caso casos[] = {
      {"at the adoption", true, false, {}, "Existe 1 arquivo de banco de dados de declaração"},
      {"at the deletion", true, false, {platform::Result::No}, "Deseja que o arquivo "},
      {"at the deletion of refused files", false, true, {platform::Result::Yes},
       "Deseja que o arquivo "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.comSadio) writeFile(sadio, bytesSadio);
    else fs::remove(sadio);
    if (c.comEstragado) writeFile(estragado, std::string(4096, 'x'));
    const auto antes = Conteudo(bancos.Dados(), true);
    bancos.dialogos.clear();
    for (int r : c.respostas) bancos.dialogos.answer(r);
    bancos.dialogos.answerEnd();
    Cria();
    EXPECT_TRUE(platform::endRequested());
    principal.reset();
    EsqueceFim();
    const QStringList t = bancos.dialogos.texts();
    ASSERT_EQ(t.size(), static_cast<qsizetype>(c.respostas.size() + 1)) << t.join("|").toStdString();
    EXPECT_TRUE(t.last().startsWith(u(c.pergunta))) << t.join("|").toStdString();
    EXPECT_EQ(QuantasNoCatalogo(), 0);
    EXPECT_EQ(Conteudo(bancos.Dados(), true), antes);
    fs::remove(estragado);
    vesk::TColecao::FechaConexoes();
  }
}

// Unlisted declaration files that an engine of this program may not take for
// what is no fault of theirs (another program holds one, one cannot be
// written) are left out with the reason, never refused as another version
// nor offered for deletion.
TEST_F(ArquivosOrfaosTest, AnUnlistedFileHeldElsewhereOrNotWritableIsLeftWithTheReason) {
  namespace ar = arquivosrecusados;
  const fs::path arquivo = Orfao("11222333000181", "2009");
  for (const ar::Causa& c : ar::Causas(arquivo, guardas / "outro-motor", false)) {
    SCOPED_TRACE(c.nome);
    const std::shared_ptr<void> causa = c.Produz();
    if (!causa) continue;
    bancos.dialogos.clear();
    bancos.dialogos.answer(platform::Result::Yes);  // adopt
    Cria();
    principal.reset();
    vesk::TColecao::FechaConexoes();
    const QStringList t = bancos.dialogos.texts();
    ASSERT_EQ(t.size(), 2) << t.join("|").toStdString();
    EXPECT_TRUE(t[1].contains(platform::cp1252ToQString(c.texto))) << t[1].toStdString();
    EXPECT_FALSE(AconselhaReparo(t[1])) << t[1].toStdString();
    EXPECT_EQ(QuantasNoCatalogo(), 0);
    EXPECT_TRUE(fs::exists(arquivo));
  }
  // The cause gone, the file is taken.
  bancos.dialogos.clear();
  bancos.dialogos.answer(platform::Result::Yes);
  Cria();
  EXPECT_EQ(QuantasNoCatalogo(), 1) << bancos.dialogos.texts().join("|").toStdString();
}

TEST_F(ProgramaVeskTest, AShortDateFormatWithoutTheFullYearEndsTheStart) {
  vesk::Formatos.formatoDataCurta = "dd/MM/yy";
  principal = std::make_unique<vesk::TVesk2010>();
  principal->FormCreate();
  EXPECT_TRUE(vesk::InicioAbortado);
  ASSERT_EQ(bancos.dialogos.texts().size(), 1);
  EXPECT_TRUE(bancos.dialogos.texts()[0].startsWith(
      u("Para o sistema funcionar corretamente, altere na opção configurações regionais do painel de controle, o "
        "estilo de data abreviada para dd/mm/aaaa")));
  EXPECT_EQ(bancos.dialogos.shown()[0].type, platform::DialogType::Error);
  std::string conf;
  ASSERT_TRUE(platform::readWholeFile(bancos.Dados().parent_path() / "Firebird.conf", conf));
  EXPECT_EQ(conf, "RootDirectory = " + bancos.Dados().parent_path().string() + "\r\n\r\n");
  vesk::TColecao::DefineBancoDeclaracaoInutilizavel(false);
  vesk::InicioAbortado = false;
}

// A program folder that takes no file where the start writes its engine's
// settings (a folder stands in the file's place): one box names the file
// and why, and the start goes on with the catalogue open.
TEST_F(ProgramaVeskTest, AProgramFolderThatTakesNoSettingsFileIsSaidAndTheStartGoesOn) {
  const fs::path conf = bancos.Dados().parent_path() / "Firebird.conf";
  fs::remove(conf);
  fs::create_directories(conf / "ocupada");
  platform::DriveTable::instance().setDrive('C', {bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
  struct Unidade {
    ~Unidade() { platform::DriveTable::instance().reset(); }
  } unidade;
  Cria();
  EXPECT_EQ(bancos.dialogos.texts().join("|").toStdString(),
            "Não foi possível gravar o arquivo C:\\Firebird.conf. Há uma pasta com o nome do arquivo "
            "C:\\Firebird.conf. Retire ou renomeie a pasta e tente novamente.");
  EXPECT_FALSE(vesk::InicioAbortado);
  EXPECT_FALSE(vesk::TColecao::BancoControleInutilizavel());
  EXPECT_TRUE(principal->Acao(Comando::MiNova)->isEnabled());
  std::vector<std::string> sobras;
  for (const auto& e : fs::directory_iterator(bancos.Dados().parent_path()))
    if (e.path().filename().string().starts_with("Firebird.conf.")) sobras.push_back(e.path().filename().string());
  EXPECT_TRUE(sobras.empty()) << sobras.front();
}

TEST_F(ProgramaVeskTest, ASecondStartBringsTheFirstForwardAndEnds) {
  // The first copy: its guard and its window listening.
  ASSERT_FALSE(vesk::ExisteInstanciaAnterior());
  int pedidos = 0;
  platform::ForegroundWatcher vigia("Vesk 2010", [&] { ++pedidos; });
  // A second copy is another holder of the lock file.
  vesk::LiberaInstancia();
  platform::InstanceGuard primeira("Vesk 2010");
  ASSERT_TRUE(primeira.held());
  EXPECT_TRUE(vesk::ExisteInstanciaAnterior());
  for (int i = 0; i < 100 && pedidos == 0; ++i) {
    QApplication::processEvents();
    vigia.check();
    ::usleep(10000);
  }
  EXPECT_EQ(pedidos, 1);
}

// The session ending sends SIGTERM: the open dialog is left and the program
// ends instead of waiting for the user.
TEST_F(ProgramaVeskTest, AnEndRequestedFromOutsideLeavesTheOpenDialogAndEnds) {
  bool visto = false;
  QuandoAbrir<vesk::TFoInicial>([&](vesk::TFoInicial*) {
    visto = true;
    ::raise(SIGTERM);
  });
  int status = -1;
  // The program folder, on no drive, is given one, also for the programs it
  // would start: this test's process takes neither along.
  const QByteArray drives = qgetenv("SUITE_DRIVES");
  {
    vesk::TProgramaVesk programa;
    status = programa.Executa();
    EXPECT_TRUE(programa.EncerramentoPedido());
  }
  if (drives.isNull()) qunsetenv("SUITE_DRIVES");
  else qputenv("SUITE_DRIVES", drives);
  platform::DriveTable::instance().reset();
  EXPECT_TRUE(visto);
  EXPECT_EQ(status, 0);
  // Loops started from now on run again.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QApplication::exec();
}

// A failure the program cannot go on after (the engine failing a
// collection's cursor: it ends the program through platform::endProgram)
// while a dialog of the start is up, or before any loop runs at all: the
// program ends through its own end, with the status given, and never
// enters its main loop.
TEST_F(ProgramaVeskTest, AFailureAtTheStartEndsTheProgramThroughItsEnd) {
  for (const bool noDialogo : {true, false}) {
    SCOPED_TRACE(noDialogo ? "at the start dialog" : "before any loop");
    bool dialogo = false;
    QuandoAbrir<vesk::TFoInicial>([&](vesk::TFoInicial*) {
      dialogo = true;
      if (noDialogo) platform::endProgram(1);
    });
    bool laco = false;
    int status = -1;
    const QByteArray drives = qgetenv("SUITE_DRIVES");
    {
      vesk::TProgramaVesk programa;
      if (!noDialogo) programa.LigaComandos = [](vesk::TVesk2010&) { platform::endProgram(1); };
      // The main loop, if it is entered, is left at its first turn.
      QTimer vigia;
      QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QThread::currentThread()->loopLevel() != 1 || QApplication::activeModalWidget() || !programa.principal() ||
            !programa.principal()->isVisible())
          return;
        laco = true;
        QCoreApplication::exit(0);
      });
      vigia.start(5);
      status = programa.Executa();
    }
    if (drives.isNull()) qunsetenv("SUITE_DRIVES");
    else qputenv("SUITE_DRIVES", drives);
    platform::DriveTable::instance().reset();
    vesk::LiberaInstancia();
    EXPECT_FALSE(laco);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dialogo, noDialogo);
    EsqueceFim();
  }
}

// A failure that escapes the start is told and the program ends through
// its one end, with status 1.
TEST_F(ProgramaVeskTest, AFailureThatEscapesTheStartIsToldAndEndsTheProgram) {
  const QByteArray drives = qgetenv("SUITE_DRIVES");
  int status = -1;
  {
    vesk::TProgramaVesk programa;
    programa.LigaComandos = [](vesk::TVesk2010&) { throw std::runtime_error("falha na partida"); };
    try {
      status = programa.Executa();
    } catch (...) {
      status = vesk::FalhaEscapou(programa, std::current_exception());
    }
  }
  if (drives.isNull()) qunsetenv("SUITE_DRIVES");
  else qputenv("SUITE_DRIVES", drives);
  platform::DriveTable::instance().reset();
  vesk::LiberaInstancia();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(bancos.dialogos.texts(),
            QStringList{u("Ocorreu um erro que o programa não pôde tratar: falha na partida.\nO programa será fechado.")});
}

// The session ends (another process sends SIGTERM) while the databases
// open, the engine's handlers in place by then: the program, started in a
// process of its own as its main starts it, with a thread beside its own as
// the window system's platform has, holds the signal back, takes it itself
// and ends cleanly, without its start dialog and with the engine still
// answering (its handler never ran).
TEST_F(ProgramaVeskTest, AnEndRequestedWhileTheDatabasesOpenIsNotLost) {
  // A declaration file the catalogue does not list: the start asks about it
  // once the control database is open, and the program waits there for the
  // signal to have been sent.
  writeFile(bancos.Dados() / kArquivoCpf, std::string(4096, 'x'));
  const fs::path saida = guardas / "visto.txt";
  const std::vector<std::string> argumentos = {PROGRAMA_FILHO, bancos.Dados().parent_path().string(),
                                               guardas.path().string(), (guardas / "registry.ini").string(),
                                               saida.string()};
  std::vector<char*> argv;
  for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The program's ends of the two pipes, as its descriptors 3 and 4.
  int pergunta[2], enviado[2];
  ASSERT_EQ(::pipe2(pergunta, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(enviado, O_CLOEXEC), 0);
  const int escreve = ::fcntl(pergunta[1], F_DUPFD_CLOEXEC, 10), le = ::fcntl(enviado[0], F_DUPFD_CLOEXEC, 10);
  ::close(pergunta[1]);
  ::close(enviado[0]);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    ::dup2(escreve, 3);
    ::dup2(le, 4);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(escreve);
  ::close(le);
  char c = 0;
  const bool perguntou = ::read(pergunta[0], &c, 1) == 1;
  if (perguntou) {
    EXPECT_EQ(::kill(filho, SIGTERM), 0);
  }
  (void)!::write(enviado[1], &c, 1);
  ::close(enviado[1]);
  ::close(pergunta[0]);
  int estado = 0;
  while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(perguntou) << "the program ended before its question";
  ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
  ASSERT_EQ(WEXITSTATUS(estado), 0);
  std::string visto;
  ASSERT_TRUE(platform::readWholeFile(saida, visto));
  EXPECT_TRUE(visto.starts_with("pendente=1\nstatus=0\npedido=1\ndialogo=0\nmotor=1\n")) << visto;
  EXPECT_TRUE(fs::exists(bancos.Dados() / kArquivoCpf));  // answered No: kept
}

// The program with real boxes started on a program folder in a process of
// its own: once its first box is up, the session's end (SIGTERM) is sent
// from here. A program that waits for the clerk never ends by itself: it is
// given a generous while, then killed.
struct FimComCaixa {
  bool caixa = false;     // a box came up
  bool terminou = false;  // the program ended by itself
  int estado = 0;
  std::string visto;      // what it wrote it saw
};

// ambiente: variables the program is started with besides this process's.
FimComCaixa TerminaComCaixa(const fs::path& programa, const fs::path& guardas,
                            const std::vector<std::pair<std::string, std::string>>& ambiente = {}) {
  FimComCaixa fim;
  const fs::path saida = guardas / "visto.txt";
  const std::vector<std::string> argumentos = {CAIXA_FILHO, programa.string(), guardas.string(),
                                               (guardas / "registry.ini").string(), saida.string()};
  std::vector<char*> argv;
  for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int caixa[2];
  if (::pipe2(caixa, O_CLOEXEC) != 0) return fim;
  const int escreve = ::fcntl(caixa[1], F_DUPFD_CLOEXEC, 10);  // its descriptor 3
  ::close(caixa[1]);
  // The environment is made here: between the fork and the exec the child
  // may call nothing that allocates (the engine's threads run).
  std::vector<std::string> variaveis;
  for (const auto& [nome, valor] : ambiente) variaveis.push_back(nome + "=" + valor);
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    bool trocada = false;
    for (const auto& [nome, valor] : ambiente) trocada = trocada || v.starts_with(nome + "=");
    if (!trocada) variaveis.emplace_back(v);
  }
  std::vector<char*> envp;
  for (std::string& v : variaveis) envp.push_back(v.data());
  envp.push_back(nullptr);
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::dup2(escreve, 3);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(escreve);
  // A program that shows no box at all waits for the clerk at its main
  // window: after a generous while it is taken as showing none.
  char c = 0;
  ssize_t lido = -1;
  pollfd espera{caixa[0], POLLIN, 0};
  int pronto;
  while ((pronto = ::poll(&espera, 1, 300'000)) < 0 && errno == EINTR) {
  }
  if (pronto > 0)
    while ((lido = ::read(caixa[0], &c, 1)) < 0 && errno == EINTR) {
    }
  ::close(caixa[0]);
  fim.caixa = lido == 1;
  ::kill(filho, SIGTERM);
  fim.terminou = testsupport::endsWithin(filho, fim.estado, std::chrono::seconds(200));
  if (fim.terminou) platform::readWholeFile(saida, fim.visto);
  return fim;
}

// The session ends while a box of the start waits for the clerk: the
// question about a declaration file the catalogue does not list, asked
// while the end signals are held back for the databases opening. The box
// gives way, the program ends, and the file is neither taken nor deleted.
TEST_F(ProgramaVeskTest, AnEndRequestedWhileABoxOfTheStartWaitsEndsTheProgram) {
  writeFile(bancos.Dados() / kArquivoCpf, std::string(4096, 'x'));
  const FimComCaixa fim = TerminaComCaixa(bancos.Dados().parent_path(), guardas.path());
  ASSERT_TRUE(fim.caixa) << "the program ended before its question";
  ASSERT_TRUE(fim.terminou) << "the program still waited for the clerk";
  ASSERT_TRUE(WIFEXITED(fim.estado)) << "ended by signal " << WTERMSIG(fim.estado);
  EXPECT_EQ(WEXITSTATUS(fim.estado), 0);
  EXPECT_EQ(fim.visto, "status=0\npedido=1\ncaixa=Existe 1 arquivo de banco de dados de declaração no diretório de "
                       "trabalho. Deseja que essa declaração fique disponível para trabalho?\n");
  EXPECT_TRUE(fs::exists(bancos.Dados() / kArquivoCpf));
  EXPECT_EQ(QuantasNoCatalogo(), 0);
}

// A full disk under the engine's lock folder: the engine maps its lock
// files into memory, and a page of one the disk has no room for would end
// the program with a signal (SIGBUS), without a word. The program says which
// folder is full and what to do, and ends as asked.
TEST_F(ProgramaVeskTest, AFullDiskUnderTheEnginesLockFolderIsSaidNotDiedOf) {
  if (const std::string falta = MontagensProprias(); !falta.empty()) GTEST_SKIP() << falta;
  TempDir disco;
  if (::mount("tmpfs", disco.path().c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "no tmpfs here";
  struct Desmonta {
    fs::path ponto;
    ~Desmonta() { ::umount2(ponto.c_str(), MNT_DETACH); }
  } desmonta{disco.path()};
  const fs::path travas = disco / "lock";
  fs::create_directory(travas);
  {
    // Every byte of the disk taken.
    const int fd = ::open((disco / "cheio").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string bloco(4096, 'x');
    while (::write(fd, bloco.data(), bloco.size()) > 0) {
    }
    ::close(fd);
  }
  const FimComCaixa fim = TerminaComCaixa(bancos.Dados().parent_path(), guardas.path(), {{"FIREBIRD_LOCK", travas.string()}});
  ASSERT_TRUE(fim.caixa) << "the program ended before any box";
  ASSERT_TRUE(fim.terminou) << "the program still waited for the clerk";
  ASSERT_TRUE(WIFEXITED(fim.estado)) << "ended by signal " << WTERMSIG(fim.estado);
  EXPECT_EQ(WEXITSTATUS(fim.estado), 0);
  EXPECT_NE(fim.visto.find("Não há espaço no disco da pasta " + travas.string() +
                           ", onde o banco de dados guarda seus arquivos de controle. Libere espaço nesse disco e tente "
                           "novamente."),
            std::string::npos)
      << fim.visto;
}

// The same with a sound declaration file, which the program would take into
// its catalogue on "Sim": the end answers nothing, and the data folder is as
// it was (the catalogue, which the start attaches, lists nothing).
TEST_F(ArquivosOrfaosTest, AnEndRequestedAtTheQuestionAboutASoundFileTakesNothing) {
  Orfao("11222333000181", "2009");
  vesk::TColecao::FechaConexoes();
  const auto antes = Conteudo(bancos.Dados(), true);
  const FimComCaixa fim = TerminaComCaixa(bancos.Dados().parent_path(), guardas.path());
  ASSERT_TRUE(fim.caixa) << "the program ended before its question";
  ASSERT_TRUE(fim.terminou) << "the program still waited for the clerk";
  ASSERT_TRUE(WIFEXITED(fim.estado)) << "ended by signal " << WTERMSIG(fim.estado);
  EXPECT_EQ(WEXITSTATUS(fim.estado), 0);
  EXPECT_EQ(fim.visto, "status=0\npedido=1\ncaixa=Existe 1 arquivo de banco de dados de declaração no diretório de "
                       "trabalho. Deseja que essa declaração fique disponível para trabalho?\n");
  EXPECT_EQ(Conteudo(bancos.Dados(), true), antes);
  EXPECT_EQ(QuantasNoCatalogo(), 0);
}

// A data folder this user may pass through but not read (or a disk that
// fails to list it), with a declaration file the empty catalogue does not
// list: the start says it cannot read the folder, names it, and leaves the
// file as it was, rather than finding nothing in a folder it never saw.
TEST_F(ArquivosOrfaosTest, ADataFolderTheStartCannotListIsSaidAndItsFilesAreLeftAlone) {
  const fs::path arquivo = Orfao("11222333000181", "2009");
  vesk::TColecao::FechaConexoes();
  const auto antes = Conteudo(bancos.Dados(), true);
  const FimComCaixa fim = TerminaComCaixa(bancos.Dados().parent_path(), guardas.path(),
                                          {{"LD_PRELOAD", testsupport::PreloadFalhaNaPasta()},
                                           {"FALHA_PASTA", bancos.Dados().parent_path().string()},
                                           {"FALHA_CHAVE", "lista DADOS"},
                                           {"FALHA_ERRO", std::to_string(EACCES)}});
  ASSERT_TRUE(fim.caixa) << "no box came up";
  ASSERT_TRUE(fim.terminou) << "the program still waited for the clerk";
  ASSERT_TRUE(WIFEXITED(fim.estado)) << "ended by signal " << WTERMSIG(fim.estado);
  // The folder is named as the clerk knows it, in drive-letter form where a
  // drive holds it.
  const std::string inicio = "status=0\npedido=1\ncaixa=Este programa não consegue ler a pasta ";
  const std::string resto = "DADOS: este usuário não tem permissão para lê-la. Os arquivos de declaração guardados "
                            "nela não foram procurados. Verifique a pasta e abra este programa novamente.\n";
  ASSERT_TRUE(fim.visto.starts_with(inicio) && fim.visto.ends_with(resto)) << fim.visto;
  EXPECT_NE(fim.visto.find(bancos.Dados().parent_path().filename().string()), std::string::npos) << fim.visto;
  EXPECT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(Conteudo(bancos.Dados(), true), antes);
  EXPECT_EQ(QuantasNoCatalogo(), 0);
}

// The first start's reminder of the backups in the backups' folder: it
// lists them; a folder that is not there (a removable disk taken out) holds
// none; one it cannot read is said, never taken as empty.
TEST_F(ProgramaVeskTest, TheBackupReminderSaysAFolderItCannotRead) {
  vesk::TVesk2010& w = Cria();
  const fs::path copias = guardas / "CopSeg", laco = guardas / "laco";
  fs::create_directories(copias);
  writeFile(copias / "VESK2010.cmp", "copia");
  fs::create_symlink(laco, laco);
  struct Caso {
    fs::path pasta;
    std::string inicio;
  };
  const Caso casos[] = {
      {copias, "Um arquivo de cópia de segurança foi encontrado no diretório " + copias.string() +
                   ":\r  - VESK2010.cmp de "},
      {guardas / "sumiu", ""},
      {laco, "Este programa não consegue ler a pasta "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pasta.string());
    bancos.dialogos.clear();
    ASSERT_TRUE(platform::writeRegistry("HKEY_LOCAL_MACHINE\\Software\\Programas OZT\\VESK2010", "DirCsDefault",
                                        c.pasta.string()));
    w.VerificaCopiaDeSeguranca();
    const QStringList t = bancos.dialogos.texts();
    if (c.inicio.empty()) {
      EXPECT_TRUE(t.isEmpty()) << t.join("|").toStdString();
      continue;
    }
    ASSERT_EQ(t.size(), 1) << t.join("|").toStdString();
    EXPECT_TRUE(t[0].startsWith(QString::fromStdString(c.inicio))) << t[0].toStdString();
  }
  const QString naoLida = bancos.dialogos.texts().value(0);
  EXPECT_TRUE(naoLida.contains(u("laco: o sistema recusou a operação (erro ") + QString::number(ELOOP) +
                               u("). As cópias de segurança guardadas nela não foram procuradas.")))
      << naoLida.toStdString();
  EXPECT_EQ(readFile(copias / "VESK2010.cmp"), "copia");
}

// The session ends while a field's refusal waits for the clerk, a
// declaration open: the name typed before is in the declaration's database
// and in the catalogue afterwards.
TEST_F(ProgramaVeskTest, AnEndRequestedWhileAFieldsRefusalWaitsKeepsWhatWasTyped) {
  DeclaracaoTeste declaracao("11222333000181", "2009", "NOME ANTIGO LTDA");
  declaracao.vesk.ObtemResponsavel().AtribuiNi("11144477735");
  declaracao.vesk.ObtemResponsavel().Nome.CarregaNome("FULANO");
  declaracao.Catalogo().Grava(declaracao.vesk);
  const fs::path arquivo = declaracao.bancos.Dados() / vesk::TColecaoVesk::NomeArquivo(declaracao.vesk);
  declaracao.vesk.LiberaColecoes();
  vesk::TColecao::FechaConexoes();
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");

  const FimComCaixa fim = TerminaComCaixa(declaracao.bancos.Dados().parent_path(), guardas.path());
  ASSERT_TRUE(fim.caixa) << "the program ended before the refusal";
  ASSERT_TRUE(fim.terminou) << "the program still waited for the clerk";
  ASSERT_TRUE(WIFEXITED(fim.estado)) << "ended by signal " << WTERMSIG(fim.estado);
  EXPECT_EQ(WEXITSTATUS(fim.estado), 0);
  EXPECT_EQ(fim.visto, "status=0\npedido=1\ncaixa=Correio eletrônico do responsável pelo preenchimento da "
                       "declaração inválido: abc.\n");
  EXPECT_EQ(Catalogo()["NM_NM_EMPR"], "NOME DIGITADO LTDA");
  platform::fb::Database banco(arquivo.string());
  banco.addParam("user_name=SYSDBA");
  banco.addParam(std::string("password=") + vesk::TColecao::SenhaBanco);
  banco.connect();
  EXPECT_EQ(BancosVesk::PrimeiraLinha(&banco, "select NM_NM_EMPR from VESKS")["NM_NM_EMPR"], "NOME DIGITADO LTDA");
  banco.disconnect(platform::fb::Database::EndAction::Rollback);
}

// The program with a browser of the desktop's: the test's opener hands the
// address to $BROWSER, and the test's browser lists the descriptors it was
// given and stays until it is killed. Runs the
// program on a program folder in a process of its own, in the mode given
// ("site" or "reabre"); one that does not end is given a generous while,
// then killed.
class ComNavegador {
public:
  explicit ComNavegador(const fs::path& pasta) : bin_(pasta / "bin"), listas_(pasta / "listas") {
    fs::create_directories(bin_);
    fs::create_directories(listas_);
    fs::create_symlink(DESCRITORES_FILHO, bin_ / "xdg-open");
    fs::create_symlink(DESCRITORES_FILHO, bin_ / "navegador");
    qputenv("PATH", QByteArray::fromStdString(bin_.string()) + ":" + path_);
    qputenv("BROWSER", QByteArray::fromStdString((bin_ / "navegador").string()));
    qputenv("SUITE_DESCRITORES", QByteArray::fromStdString(listas_.string()));
    // The browser outlives the program that started it: this process takes
    // it in then, and ends it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  ~ComNavegador() {
    if (const pid_t pid = Navegador(); pid > 0) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    qputenv("PATH", path_);
    if (browser_.isNull()) qunsetenv("BROWSER");
    else qputenv("BROWSER", browser_);
    qunsetenv("SUITE_DESCRITORES");
  }
  ComNavegador(const ComNavegador&) = delete;
  ComNavegador& operator=(const ComNavegador&) = delete;

  struct Fim {
    bool terminou = false;
    int estado = 0;
    std::string visto;
  };
  Fim Executa(const fs::path& programa, const fs::path& guardas, const char* modo) {
    Fim fim;
    const fs::path saida = guardas / "visto.txt";
    fs::remove(saida);
    const std::vector<std::string> argumentos = {NAVEGADOR_FILHO, programa.string(), guardas.string(),
                                                 (guardas / "registry.ini").string(), saida.string(), modo};
    std::vector<char*> argv;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t filho = ::fork();
    if (filho == 0) {
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    fim.terminou = testsupport::endsWithin(filho, fim.estado, std::chrono::seconds(120));
    if (fim.terminou) platform::readWholeFile(saida, fim.visto);
    return fim;
  }

  // The browser's process id once it listed what it holds (0 before).
  pid_t Navegador() const {
    std::error_code ec;
    for (fs::directory_iterator it(listas_, ec), fim; !ec && it != fim; it.increment(ec))
      if (it->path().stem() == "navegador" && it->path().extension() != ".tmp")
        return static_cast<pid_t>(std::stoi(it->path().extension().string().substr(1)));
    return 0;
  }
  // What it holds, one "number target" a line.
  std::string Segura() const {
    const pid_t pid = Navegador();
    return pid > 0 ? readFile(listas_ / ("navegador." + std::to_string(pid))) : std::string();
  }

private:
  fs::path bin_, listas_;
  QByteArray path_ = qgetenv("PATH");
  QByteArray browser_ = qgetenv("BROWSER");
};

// The clerk opens the legislation page while a declaration is open; the
// browser it starts stays open. The program closes with its automatic
// backup, starts again and opens the declaration: the browser holds none of
// its files, only its standard streams.
TEST_F(ProgramaVeskTest, ABrowserTheProgramStartedHoldsNoneOfItsFiles) {
  DeclaracaoTeste declaracao("11222333000181", "2009", "NAVEGADOR LTDA");
  declaracao.Catalogo().Grava(declaracao.vesk);
  declaracao.vesk.LiberaColecoes();
  vesk::TColecao::FechaConexoes();
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
  const fs::path programa = declaracao.bancos.Dados().parent_path();
  ComNavegador navegador(guardas.path());

  const ComNavegador::Fim primeira = navegador.Executa(programa, guardas.path(), "site");
  ASSERT_TRUE(primeira.terminou) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(primeira.estado)) << "ended by signal " << WTERMSIG(primeira.estado);
  EXPECT_EQ(primeira.visto, "aberta=1\nsite=1\nstatus=0\ncaixas=Deseja sair do programa?\n");
  EXPECT_TRUE(fs::exists(programa / "CopSeg" / "copsegauto.cmp"));
  const pid_t pid = navegador.Navegador();
  ASSERT_GT(pid, 0) << "no browser came up";
  EXPECT_EQ(navegador.Segura().find(programa.string()), std::string::npos) << navegador.Segura();
  std::istringstream segura(navegador.Segura());
  std::set<int> descritores;
  for (std::string linha; std::getline(segura, linha);) descritores.insert(std::stoi(linha));
  EXPECT_EQ(descritores, (std::set<int>{0, 1, 2})) << navegador.Segura();

  const ComNavegador::Fim segunda = navegador.Executa(programa, guardas.path(), "reabre");
  ASSERT_TRUE(segunda.terminou) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(segunda.estado)) << "ended by signal " << WTERMSIG(segunda.estado);
  EXPECT_EQ(segunda.visto, "aberta=1\nsite=0\nstatus=0\ncaixas=Deseja sair do programa?\n");
  // The browser stayed open throughout.
  int estado = 0;
  EXPECT_EQ(::waitpid(pid, &estado, WNOHANG), 0);
}

// A start that fails with an exception leaves the signals' mask as it found
// it, a signal the caller held back itself included.
TEST_F(ProgramaVeskTest, AStartEndedByAnExceptionLeavesTheSignalMaskAsItWas) {
  sigset_t original;
  ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &original), 0);
  const QByteArray drives = qgetenv("SUITE_DRIVES");
  for (const bool huRetido : {false, true}) {
    SCOPED_TRACE(huRetido);
    sigset_t antes = original;
    if (huRetido) sigaddset(&antes, SIGHUP);
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, &antes, nullptr), 0);
    {
      vesk::TProgramaVesk programa;
      programa.LigaComandos = [](vesk::TVesk2010&) { throw std::runtime_error("falha na partida"); };
      EXPECT_THROW(programa.Inicia(), std::runtime_error);
      sigset_t depois;
      ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &depois), 0);
      for (int s : {SIGTERM, SIGINT, SIGHUP}) EXPECT_EQ(sigismember(&depois, s), sigismember(&antes, s)) << s;
    }
    vesk::LiberaInstancia();
  }
  ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, &original, nullptr), 0);
  if (drives.isNull()) qunsetenv("SUITE_DRIVES");
  else qputenv("SUITE_DRIVES", drives);
  platform::DriveTable::instance().reset();
}

TEST_F(ProgramaVeskTest, ACrashedCopyLeavesNoGuardBehind) {
  int canal[2];
  ASSERT_EQ(::pipe(canal), 0);
  const pid_t filho = ::fork();
  if (filho == 0) {
    platform::InstanceGuard g("Vesk 2010");
    char c = g.held() ? '1' : '0';
    (void)!::write(canal[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(canal[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  EXPECT_TRUE(vesk::ExisteInstanciaAnterior());
  ::kill(filho, SIGKILL);
  ::waitpid(filho, nullptr, 0);
  EXPECT_FALSE(vesk::ExisteInstanciaAnterior());
  ::close(canal[0]);
  ::close(canal[1]);
}

} // namespace
