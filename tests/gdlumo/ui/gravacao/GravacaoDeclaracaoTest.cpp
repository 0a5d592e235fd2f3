// The recording wizard over real tables: the whole chain on a clean
// declaration to a removable drive (the file byte for byte the writer's
// own for the same choice, date and time, its protocol rows, the summary
// saved as PDF); a year without establishments; nothing ticked; the
// responsible page's own checks; the consistency run stopped and given
// back in edit state; the errors report from the result page; the four
// result panels; the recording date; the writer stopped and failing; the
// several-files warning; the summary's overwrite question.
#include "GravacaoTeste.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "support/CliqueDoSistema.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <csignal>

using namespace gravacao_teste;
using namespace assistentes_teste;
using namespace gdlumo;
namespace fs = std::filesystem;
using platform::report::PreviewWindow;

namespace {

const std::string kArquivo = "Lumo2009_123456780001950001G";

class GravacaoTest : public ::testing::Test, public Programa {
protected:
  GravacaoTest() {
    fs::create_directories(disquete.path());
    platform::DriveTable::instance().setDrive('A', {disquete.path(), platform::DriveType::Removable, 0});
  }
  ~GravacaoTest() override { platform::DriveTable::instance().reset(); }

  // The clean declaration with two establishments (prefixes 00 and 01),
  // `vinculos` links in the first.
  void declaracao(int vinculos = 1) {
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento(),
                      gdlumo_test::limpa::estabelecimento(gdlumo_test::limpa::kInscricao, "01")});
    std::vector<Linha> v;
    for (int i = 0; i < vinculos; ++i)
      v.push_back(gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000000 + i),
                                              "EMPREGADO NUMERO " + std::to_string(i)));
    insere("Bd8vinc", v);
    insere("bd8resp", {gdlumo_test::limpa::responsavel()});
  }

  static void clica(QListWidget* lista, int linha) {
    const QRect r = lista->visualItemRect(lista->item(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
  }
  static void escolheDrive(QComboBox* combo, const QString& texto) {
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->setCurrentIndex(i);
  }

  // The pages up to the data page, the first establishment ticked.
  void ateDados(Roteiro& r) {
    r.em<TfmGravaDecl00>("intro", [](TfmGravaDecl00* p) { p->bbAvancar()->click(); });
    r.em<TfmGravaDecl02>("choice", [](TfmGravaDecl02* p) {
      clica(p->clEmpresas(), 0);
      p->bbAvancar()->click();
    });
  }

  testsupport::TempDir disquete;
  testsupport::TempDir saida;
};

TEST_F(GravacaoTest, ChainWritesTheWritersOwnFileToTheDriveAndSavesTheSummary) {
  declaracao(2);
  const QString pdf = QString::fromStdString((saida.path() / "resumo.pdf").string());
  std::string data, hora;
  Roteiro r;
  r.em<TfmGravaDecl00>("intro", [](TfmGravaDecl00* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Gravação"));
    EXPECT_EQ(p->lbAno()->text(), QString::fromUtf8("Declaração Ano-Base 2009"));
    EXPECT_EQ(QApplication::focusWidget(), p->bbAvancar());
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl02>("choice", [](TfmGravaDecl02* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Gravação"));
    ASSERT_EQ(p->clEmpresas()->count(), 2);
    EXPECT_EQ(p->clEmpresas()->item(0)->text(), "12.345.678/0001-95  00  Padaria Sao Joao ltda           000001");
    EXPECT_EQ(p->clEmpresas()->item(1)->text().mid(18, 6), "  01  ");
    p->ckTodas()->click();
    clica(p->clEmpresas(), 1); // the second one out again
    EXPECT_EQ(p->clEmpresas()->item(1)->checkState(), Qt::Unchecked);
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) {
    EXPECT_EQ(p->Controles().mdInscricao->text(), "98.765.432/0001-98");
    EXPECT_EQ(p->Controles().deNumero->text(), "1000");
    EXPECT_EQ(Foco(), "dbrTipoInscr[0]");
    EXPECT_EQ(p->Dados().ta8Resp.state(), platform::table::TableState::Edit);
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl03>("ready", [this](TfmGravaDecl03* p) {
    EXPECT_TRUE(p->paPronto()->isVisible());
    EXPECT_FALSE(p->CamposPronto().crea->isVisible());
    EXPECT_EQ(Foco(), "edData");
    EXPECT_EQ(p->CamposPronto().drive->currentIndex(), -1);
    p->CamposPronto().data->insert("05032010");
    escolheDrive(p->CamposPronto().drive, "Drive A:");
    dialogos.clear();
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl04>("done", [&, pdf](TfmGravaDecl04* p) {
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('|').toStdString();
    const TfmGravaDecl03* pagina3 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* q = qobject_cast<TfmGravaDecl03*>(w)) pagina3 = q;
    ASSERT_NE(pagina3, nullptr);
    EXPECT_FALSE(pagina3->isVisible());
    EXPECT_EQ(pagina3->DriveGravacao(), 'A');
    data = pagina3->DataGravacao();
    hora = pagina3->HoraGravacao();
    dialogos.answerFile(pdf);
    p->bbSalvar()->click();
    EXPECT_EQ(dialogos.fileRequests().back().fileName, QString::fromStdString("Resumo_" + kArquivo));
    EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8("Documento salvo com sucesso."));
    p->bbFechar()->click();
  });
  ExecutaGravacaoDeclaracao(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(data, "05032010");
  ASSERT_EQ(hora.size(), 6u);

  const fs::path gravado = disquete.path() / (kArquivo + ".dec");
  ASSERT_TRUE(fs::exists(gravado));
  const auto regs = teste::registros(gravado);
  ASSERT_EQ(regs.size(), 5u); // header, establishment, two links, trailer
  EXPECT_EQ(teste::colunas(regs[0], 372, 12), "000000000000"); // no CREA outside a retification
  EXPECT_EQ(linhas("te8ProID").size(), 1u);
  ASSERT_EQ(linhas("te8ProES").size(), 1u);
  EXPECT_EQ(linhas("te8ProES")[0].at("CoCgcCeiEstabelecimento"), gdlumo_test::limpa::kInscricao);

  const QString resumo = reporttest::pdfPages(pdf).join('\n');
  EXPECT_TRUE(resumo.contains("12.345.678/0001-95")) << resumo.toStdString();
  EXPECT_TRUE(resumo.contains("Padaria Sao Joao ltda")) << resumo.toStdString();

  // The writer itself, for the same choice, date and time, into the
  // program's delivery folder.
  std::vector<ItemEstabelecimento> itens{{"2009" + gdlumo_test::limpa::kInscricao + "00", true},
                                         {"2009" + gdlumo_test::limpa::kInscricao + "01", false}};
  ASSERT_EQ(GravaArquivoDeclaracao(&itens, 'C', programa.dados(), {}, false, false, data, hora), GravacaoConcluida);
  EXPECT_EQ(testsupport::readFile(gravado),
            testsupport::readFile(programa.pasta() / "Transmite" / (kArquivo + ".dec")));
}

TEST_F(GravacaoTest, YearWithoutEstablishmentsStopsAtTheIntroduction) {
  Linha outroAno = gdlumo_test::limpa::estabelecimento();
  outroAno["AnBase"] = "2008";
  insere("Bd8emp", {outroAno});
  Roteiro r;
  r.em<TfmGravaDecl00>("intro", [this](TfmGravaDecl00* p) {
    p->bbAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1700"});
    EXPECT_EQ(QApplication::focusWidget(), p->bbCancelar());
    EXPECT_TRUE(p->isVisible());
    p->bbCancelar()->click();
  });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(r.concluido());
}

TEST_F(GravacaoTest, NothingTickedAndBack) {
  declaracao();
  Roteiro r;
  r.em<TfmGravaDecl00>("intro", [](TfmGravaDecl00* p) { p->bbAvancar()->click(); });
  r.em<TfmGravaDecl02>("choice", [this](TfmGravaDecl02* p) {
    p->bbAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1301"});
    EXPECT_EQ(QApplication::focusWidget(), p->clEmpresas());
    p->bbVoltar()->click();
  });
  r.quando("intro again", [] { return aberta<TfmGravaDecl00>() && !aberta<TfmGravaDecl02>(); },
           [] { aberta<TfmGravaDecl00>()->bbCancelar()->click(); });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(r.concluido());
}

// The data page asks for the registration's kind too (the file carries
// it), and leaving the name box checks the name.
TEST_F(GravacaoTest, DataPageChecksTheTypeAndTheNameItLeaves) {
  declaracao();
  platform::table::Table t(banco(), "bd8resp");
  t.open();
  t.first();
  t.edit();
  t.setValue("InInscrResponsavel", "");
  t.post();
  t.close();
  Roteiro r;
  ateDados(r);
  r.em<TfmGravaDecl01>("data", [this](TfmGravaDecl01* p) {
    numeros();
    p->bbAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"0049"});
    EXPECT_EQ(Foco(), "dbrTipoInscr[0]");
    EXPECT_TRUE(p->paDados()->isVisible());
    gravacao_teste::Digita(p->Controles().deNome, "A\"B");
    Foca(p->Controles().deLogradouro);
    EXPECT_EQ(numeros(), std::vector<std::string>{"0020"});
    EXPECT_EQ(Foco(), "deNome");
    p->bbCancelar()->click();
  });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(r.concluido());
  EXPECT_EQ(linhas("bd8resp").at(0).at("NoResponsavelArquivo"), "Contabil Exata"); // nothing written
}

// Esc on the data page after typing asks, as the responsible-person window
// does, before the wizard throws the page away: "Não" keeps the wizard with
// what was typed and the keyboard in the field; "Sim" ends it, nothing
// written. Without a change Esc ends it at once.
TEST_F(GravacaoTest, EscAfterTypingOnTheDataPageAsksFirst) {
  declaracao();
  Roteiro r;
  ateDados(r);
  r.em<TfmGravaDecl01>("data", [this](TfmGravaDecl01* p) {
    dialogos.clear();
    Foca(p->Controles().deBairro);
    gravacao_teste::Digita(p->Controles().deBairro, "Asa Norte");
    dialogos.answer(platform::Result::No);
    testsupport::TeclaComoOSistema(p, Qt::Key_Escape);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(Foco(), "deBairro");
    EXPECT_EQ(p->Controles().deBairro->text(), "ASA NORTE");
    // "&Cancelar" clicked: the same question, and the keyboard back in the
    // field it came from, its text selected.
    Foca(p->bbCancelar());
    dialogos.answer(platform::Result::No);
    p->bbCancelar()->click();
    QApplication::processEvents();
    EXPECT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(Foco(), "deBairro");
    EXPECT_EQ(p->Controles().deBairro->selectedText(), "ASA NORTE");
    dialogos.answer(platform::Result::Yes);
    testsupport::TeclaComoOSistema(p, Qt::Key_Escape);
  });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(r.concluido());
  EXPECT_EQ(dialogos.shown().size(), 3u);
  EXPECT_EQ(linhas("bd8resp").at(0).at("NoBairroRespArquivo"), "Bela Vista");

  Roteiro semMudanca;
  ateDados(semMudanca);
  semMudanca.em<TfmGravaDecl01>("data", [this](TfmGravaDecl01* p) {
    dialogos.clear();
    testsupport::TeclaComoOSistema(p, Qt::Key_Escape);
  });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(semMudanca.concluido());
  EXPECT_TRUE(dialogos.shown().empty());
}

// Cancel during the run, confirmed: the data come back in edit state; a
// second Avançar runs to the end.
TEST_F(GravacaoTest, StoppedRunGivesTheDataBackInEditState) {
  declaracao(300);
  Roteiro r;
  ateDados(r);
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) { p->bbAvancar()->click(); });
  r.quando("running", [] { return aberta<TfmGravaDecl01>() && aberta<TfmGravaDecl01>()->Analisando(); }, [] {
    TfmGravaDecl01* p = aberta<TfmGravaDecl01>();
    EXPECT_TRUE(p->paVerificando()->isVisible());
    EXPECT_FALSE(p->paDados()->isVisible());
    EXPECT_FALSE(p->bbVoltar()->isEnabled());
    EXPECT_FALSE(p->bbAvancar()->isEnabled());
    p->bbCancelar()->click();
  }, true);
  r.quando("given back",
           [] { return aberta<TfmGravaDecl01>() && !aberta<TfmGravaDecl01>()->Analisando() &&
                       aberta<TfmGravaDecl01>()->paDados()->isVisible(); },
           [this] {
             TfmGravaDecl01* p = aberta<TfmGravaDecl01>();
             EXPECT_EQ(dialogos.texts(), (QStringList{"Deseja interromper?",
                                                      QString::fromUtf8("Consistência interrompida pelo usuário")}));
             EXPECT_EQ(p->Dados().ta8Resp.state(), platform::table::TableState::Edit);
             EXPECT_TRUE(p->bbVoltar()->isEnabled());
             EXPECT_TRUE(p->bbAvancar()->isEnabled());
             p->bbAvancar()->click();
           });
  r.em<TfmGravaDecl03>("result", [](TfmGravaDecl03* p) {
    // The run over these links finds errors.
    EXPECT_EQ(p->Dados().ResultadoConsistencia & AnaliseComErros, AnaliseComErros);
    EXPECT_TRUE(p->paErros()->isVisible());
    p->bbCancelar()->click();
  });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(r.concluido());
}

// "Relatório Erros" on the result page shows the run's errors in the
// preview, a printer on the machine or not, and gives the page back.
TEST_F(GravacaoTest, ErrorsReportOfTheResultShowsInThePreview) {
  declaracao(300);
  testsupport::TempDir saida;
  const QString pdf = QString::fromStdString((saida.path() / "erros.pdf").string());
  dialogos.answerFile(pdf);
  Roteiro r;
  ateDados(r);
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) { p->bbAvancar()->click(); });
  r.em<TfmGravaDecl03>("result", [](TfmGravaDecl03* p) {
    ASSERT_TRUE(p->paErros()->isVisible());
    p->findChild<QPushButton*>("bbRelatErros")->click();  // the preview, modal
  });
  r.quando("preview", [] { return PreviewWindow::current() && PreviewWindow::current()->generationEnded(); }, [] {
    PreviewWindow::current()->findChild<QToolButton*>("Save")->click();
    PreviewWindow::current()->closeButton();
  });
  r.quando("back on the result", [] { return !PreviewWindow::current() && aberta<TfmGravaDecl03>(); },
           [] { aberta<TfmGravaDecl03>()->bbCancelar()->click(); });
  ExecutaGravacaoDeclaracao(nullptr);
  EXPECT_TRUE(r.concluido());
  if (!TdmRaveRelatorios::ExisteImpressora()) {
    EXPECT_TRUE(dialogos.texts().contains(QString::fromUtf8("Não há impressoras instaladas.")));
  }
  const QStringList paginas = reporttest::pdfPages(pdf);
  ASSERT_FALSE(paginas.isEmpty());
  EXPECT_TRUE(paginas.front().contains(QString::fromUtf8("RELATÓRIO DE ERROS"))) << paginas.front().toStdString();
}

// The result page on its own, for each outcome of the run.
class PaginaResultado : public GravacaoTest {
protected:
  PaginaResultado() {
    dados.AnoBase = "2009";
    dados.TextoCaption = QString::fromUtf8("Assistente para Gravação");
    lista.setSelectionMode(QAbstractItemView::MultiSelection);
  }
  std::unique_ptr<TfmGravaDecl03> abre(int bits, bool retificacao = false) {
    dados.ResultadoConsistencia = bits;
    dados.AssistenteRetificacao = retificacao;
    auto p = std::make_unique<TfmGravaDecl03>(dados, &lista);
    p->show();
    p->activateWindow();
    QApplication::processEvents();
    return p;
  }
  TdmDadosResp dados{programa.dados()};
  QListWidget lista;
};

TEST_F(PaginaResultado, EachOutcomeShowsItsPanel) {
  const struct {
    int bits;
    const char* painel;
    bool avancar;
    const char* foco;
  } casos[] = {
      {0, "paPronto", true, "edData"},
      {AnaliseComAvisos, "paAvisos", true, "edDataAvisos"},
      {AnaliseComErros, "paErros", false, "bbRelatErros"},
      {AnaliseComErros | AnaliseComAvisos, "paErros", false, "bbRelatErros"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.bits);
    auto p = abre(caso.bits);
    for (QWidget* painel : {p->paPronto(), p->paAvisos(), p->paErros(), p->paGravando()}) {
      EXPECT_EQ(painel->isVisible(), painel->objectName() == caso.painel) << painel->objectName().toStdString();
      EXPECT_EQ(painel->isEnabled(), painel->objectName() == caso.painel) << painel->objectName().toStdString();
    }
    EXPECT_EQ(p->bbAvancar()->isEnabled(), caso.avancar);
    EXPECT_FALSE(p->bbVoltar()->isEnabled());
    EXPECT_EQ(Foco(), caso.foco);
    if (caso.bits & AnaliseComErros) {
      EXPECT_EQ(p->bbRelatAvisos()->isEnabled(), bool(caso.bits & AnaliseComAvisos));
      EXPECT_EQ(p->lbNotaAvisos()->isVisible(), bool(caso.bits & AnaliseComAvisos));
    }
    // Outside a retification there is no CREA to give.
    EXPECT_FALSE(p->CamposPronto().crea->isVisible());
    EXPECT_FALSE(p->CamposAvisos().rotuloCrea->isVisible());
    ASSERT_EQ(p->Drives(), std::vector<std::string>({"A", "C"}));
    EXPECT_EQ(p->CamposAvisos().drive->count(), 2);
  }
  auto p = abre(AnaliseComAvisos, true);
  EXPECT_TRUE(p->CamposAvisos().crea->isVisible());
  EXPECT_FALSE(p->CamposAvisos().crea->isReadOnly());
}

TEST(DataGravacao, OnlyDatesOfTheFollowingYear) {
  const struct {
    const char* data;
    const char* mensagem;
  } casos[] = {{"31122009", "0420"}, {"01012010", "0000"}, {"31122010", "0000"}, {"01012011", "0423"},
               {"31022010", "0421"}, {"", "0421"},         {"0101201", "0421"}};
  for (const auto& c : casos) EXPECT_EQ(CriticaDataGravacao(c.data, 2009), c.mensagem) << c.data;
}

// Leaving the date or the drive checks it (not for Cancel or a report);
// Avançar checks both before writing anything.
TEST_F(PaginaResultado, DateAndDriveAreCheckedOnLeavingAndByAvancar) {
  declaracao();
  auto p = abre(0);
  const auto& campos = p->CamposPronto();
  campos.data->insert("31122009");
  Foca(campos.drive);
  EXPECT_EQ(numeros(), std::vector<std::string>{"0420"});
  EXPECT_EQ(Foco(), "edData");
  campos.data->selectAll();
  campos.data->del();
  campos.data->insert("01012011");
  Foca(p->bbCancelar());
  EXPECT_TRUE(numeros().empty());
  Foca(campos.data);
  Foca(campos.drive);
  EXPECT_EQ(numeros(), std::vector<std::string>{"0423"});
  campos.data->selectAll();
  campos.data->del();
  campos.data->insert("01012010");
  Foca(campos.drive);
  Foca(campos.data);
  EXPECT_EQ(numeros(), std::vector<std::string>{"0600"});
  EXPECT_EQ(Foco(), "cbDrive");
  p->bbAvancar()->click();
  EXPECT_EQ(numeros(), std::vector<std::string>{"0600"});
  EXPECT_TRUE(p->paPronto()->isVisible());
  EXPECT_FALSE(fs::exists(programa.pasta() / "Transmite"));
}

// Enter on the drive list moves on, as on any field; Alt+A is "&Avançar >"
// alone (the warnings report answers Alt+I).
TEST_F(PaginaResultado, EnterOnTheDriveMovesOnAndAltAAdvances) {
  declaracao();
  auto p = abre(AnaliseComAvisos);
  const auto& campos = p->CamposAvisos();
  campos.data->insert("01012010");
  Foca(campos.drive);
  campos.drive->setCurrentIndex(0);
  testsupport::TeclaComoOSistema(p.get(), Qt::Key_Return);
  EXPECT_TRUE(numeros().empty());
  EXPECT_NE(QApplication::focusWidget(), campos.drive);
  EXPECT_EQ(QKeySequence::mnemonic(p->bbAvancar()->text()), QKeySequence(Qt::ALT | Qt::Key_A));
  for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) {
    if (b == p->bbAvancar() || !b->isVisible()) continue;
    EXPECT_NE(QKeySequence::mnemonic(b->text()), QKeySequence(Qt::ALT | Qt::Key_A)) << b->objectName().toStdString();
  }
}

// The writer stopped by Cancel, and a writer that fails: the message, the
// panel back, Avançar again.
TEST_F(PaginaResultado, WriterStoppedOrFailingKeepsThePage) {
  declaracao(1500);
  ConsultaEmpresasAno(dados);
  PreencheListaEmpresas(dados, &lista);
  lista.item(0)->setSelected(true);
  auto p = abre(0);
  p->CamposPronto().data->insert("05032010");
  escolheDrive(p->CamposPronto().drive, "Drive C:");
  Roteiro r;
  r.quando("writing", [&p] { return p->Gravando() && p->pbGravacao()->value() > 0; }, [&p] {
    EXPECT_TRUE(p->paGravando()->isVisible());
    EXPECT_FALSE(p->paPronto()->isVisible());
    EXPECT_FALSE(p->bbAvancar()->isEnabled());
    p->bbCancelar()->click();
  }, true);
  p->bbAvancar()->click();
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(dialogos.texts(), (QStringList{"Deseja interromper?",
                                           QString::fromUtf8("A gravação do arquivo \"LUMO2009\" interrompida pelo usuário!")}));
  EXPECT_TRUE(p->paPronto()->isVisible());
  EXPECT_FALSE(p->paGravando()->isVisible());
  EXPECT_TRUE(p->bbAvancar()->isEnabled());
  EXPECT_TRUE(p->isVisible());

  // A delivery folder whose path the hash library cannot take.
  const fs::path funda = saida.path() / std::string(120, 'p') / std::string(120, 'q');
  fs::create_directories(funda);
  platform::setProgramFolder(funda);
  dialogos.clear();
  p->bbAvancar()->click();
  platform::setProgramFolder(programa.pasta());
  EXPECT_EQ(dialogos.texts(),
            QStringList{QString::fromUtf8("Ocorreu um erro durante a gravação do arquivo de declaração LUMO2009.")});
  EXPECT_TRUE(p->paPronto()->isVisible());
  EXPECT_TRUE(p->bbAvancar()->isEnabled());
}

// A disk that takes no more of the file (a file-size limit stands for it):
// said as a full disk in an error box, naming the file, and the file
// recorded before under that name is kept byte for byte.
TEST_F(PaginaResultado, AFullDiskIsToldAsOneAndTheEarlierFileIsKept) {
  declaracao(1500);
  ConsultaEmpresasAno(dados);
  PreencheListaEmpresas(dados, &lista);
  lista.item(0)->setSelected(true);
  ASSERT_EQ(GravaArquivoDeclaracao(nullptr, 'C', programa.dados(), {}, false, false, "05032010", "101500"),
            GravacaoConcluida);
  std::vector<fs::path> gravados;
  for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite")) gravados.push_back(e.path());
  ASSERT_EQ(gravados.size(), 1u);
  const std::string antes = testsupport::readFile(gravados[0]);
  ASSERT_GT(antes.size(), 400'000u);

  auto p = abre(0);
  p->CamposPronto().data->insert("05032010");
  escolheDrive(p->CamposPronto().drive, "Drive C:");
  rlimit livre{};
  ::getrlimit(RLIMIT_FSIZE, &livre);
  const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit cheio = livre;
  cheio.rlim_cur = 200'000;
  ::setrlimit(RLIMIT_FSIZE, &cheio);
  p->bbAvancar()->click();
  ::setrlimit(RLIMIT_FSIZE, &livre);
  std::signal(SIGXFSZ, sinal);

  // The writer's own question over the file there, answered Yes; then the
  // box.
  ASSERT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join("|").toUtf8().toStdString();
  EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Error);
  EXPECT_EQ(dialogos.texts()[1],
            QString::fromUtf8("Não foi possível gravar o arquivo de declaração ") +
                QString::fromStdString(gravados[0].string()) +
                QString::fromUtf8(": não há espaço suficiente no disco. O arquivo gravado antes com esse nome foi "
                                  "mantido como estava. Libere espaço no disco e grave a declaração novamente."));
  EXPECT_TRUE(testsupport::readFile(gravados[0]) == antes);
  EXPECT_TRUE(p->paPronto()->isVisible());
  EXPECT_TRUE(p->bbAvancar()->isEnabled());
}

// An earlier file the writer does not replace (read-only, or with another
// name on the disk) is told as such in one error box naming it, and stays
// as it was with its other name: never as a disk that failed.
TEST_F(PaginaResultado, AnEarlierFileThatIsNotReplacedIsToldWhyAndKept) {
  declaracao(3);
  ConsultaEmpresasAno(dados);
  PreencheListaEmpresas(dados, &lista);
  lista.item(0)->setSelected(true);
  ASSERT_EQ(GravaArquivoDeclaracao(nullptr, 'C', programa.dados(), {}, false, false, "05032010", "101500"),
            GravacaoConcluida);
  std::vector<fs::path> gravados;
  for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite")) gravados.push_back(e.path());
  ASSERT_EQ(gravados.size(), 1u);
  const fs::path arquivo = gravados[0];
  const std::string antes = testsupport::readFile(arquivo);
  const fs::path outroNome = programa.pasta() / "copia.dec";
  const struct {
    const char* nome;
    std::function<void()> prepara, desfaz;
    const char* porque;
  } casos[] = {
      {"read-only", [&] { fs::permissions(arquivo, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
       [&] { fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write); },
       ": o arquivo é somente leitura. O arquivo gravado antes com esse nome foi mantido como estava. Libere a "
       "gravação do arquivo e grave a declaração novamente."},
      {"hard link", [&] { fs::create_hard_link(arquivo, outroNome); }, [&] { fs::remove(outroNome); },
       ": o arquivo tem mais de um nome no disco (vínculos), e gravá-lo separaria esses nomes. O arquivo gravado "
       "antes com esse nome foi mantido como estava. Mova-o para outra pasta e grave a declaração novamente."},
  };
  auto p = abre(0);
  p->CamposPronto().data->insert("05032010");
  escolheDrive(p->CamposPronto().drive, "Drive C:");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    dialogos.clear();
    p->bbAvancar()->click();
    // The writer's own question over the file there, answered Yes; then the
    // box.
    ASSERT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join("|").toUtf8().toStdString();
    EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Error);
    EXPECT_EQ(dialogos.texts()[1], QString::fromUtf8("Não foi possível gravar o arquivo de declaração ") +
                                       QString::fromStdString(arquivo.string()) + QString::fromUtf8(c.porque));
    EXPECT_TRUE(testsupport::readFile(arquivo) == antes);
    EXPECT_TRUE(p->paPronto()->isVisible());
    EXPECT_TRUE(p->bbAvancar()->isEnabled());
    c.desfaz();
  }
  EXPECT_EQ(fs::status(arquivo).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::hard_link_count(arquivo), 1u);
}

// The last page: the several-files warning only after a run that began
// more than one file; the summary saved over a file only with consent.
TEST_F(PaginaResultado, LastPageWarnsOfSeveralFilesAndAsksBeforeOverwriting) {
  ParametrosPrograma().ArquivoParticionado = true;
  ParametrosPrograma().QuantidadeArquivos = 2;
  ParametrosPrograma().NomeArquivoGravacao = kArquivo;
  {
    TfmGravaDecl04 p(dados);
    p.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(
                                    "Foram gerados 2 arquivos. Utilize a função \"Transmitir Declaração\" do menu "
                                    "principal.")});
  }
  dialogos.clear();
  ParametrosPrograma().ArquivoParticionado = false;
  ParametrosPrograma().QuantidadeArquivos = 1;
  TfmGravaDecl04 p(dados);
  p.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(dialogos.texts().isEmpty());

  declaracao();
  std::vector<ItemEstabelecimento> itens{{"2009" + gdlumo_test::limpa::kInscricao + "00", true}};
  ASSERT_EQ(GravaArquivoDeclaracao(&itens, 'C', programa.dados(), {}, false, false, "05032010", "101010"),
            GravacaoConcluida);
  const fs::path pdf = saida.path() / ("Resumo_" + kArquivo + ".pdf");
  testsupport::writeFile(pdf, "antigo");
  dialogos.answerFile(QString::fromStdString(pdf.string()));
  dialogos.answer(platform::Result::No);
  p.SalvaResumo();
  EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Já existe um arquivo de nome \"Resumo_") +
                                          QString::fromStdString(kArquivo) +
                                          QString::fromUtf8(".pdf\" no caminho especificado.\rAutoriza gravar sobre?")});
  EXPECT_EQ(testsupport::readFile(pdf), "antigo");
  dialogos.clear();
  dialogos.answerFile(std::nullopt);
  p.SalvaResumo();
  EXPECT_TRUE(dialogos.texts().isEmpty());
  dialogos.answerFile(QString::fromStdString(pdf.string()));
  dialogos.answer(platform::Result::Yes);
  p.SalvaResumo();
  EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8("Documento salvo com sucesso."));
  EXPECT_TRUE(reporttest::pdfPages(QString::fromStdString(pdf.string())).join('\n').contains("12.345.678/0001-95"));

  // Another name chosen: the question names that file.
  const fs::path outro = saida.path() / "outro.pdf";
  testsupport::writeFile(outro, "antigo");
  dialogos.clear();
  dialogos.answerFile(QString::fromStdString(outro.string()));
  dialogos.answer(platform::Result::No);
  p.SalvaResumo();
  EXPECT_TRUE(dialogos.texts().value(0).startsWith(QString::fromUtf8("Já existe um arquivo de nome \"outro.pdf\"")))
      << dialogos.texts().value(0).toStdString();
  // A file that cannot be written is not reported as saved.
  dialogos.clear();
  dialogos.answerFile(QString::fromStdString((saida.path() / "falta" / "resumo.pdf").string()));
  p.SalvaResumo();
  EXPECT_FALSE(dialogos.texts().contains(QString::fromUtf8("Documento salvo com sucesso.")))
      << dialogos.texts().join('|').toStdString();
}

} // namespace
