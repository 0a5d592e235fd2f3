// The file analysis and partition wizard over real tables and files the
// project's writer made: a sound, a warnings-only and an errors file through
// the analysis (the result panel; the sound file written again to a
// diskette and found sound again); a broken file (the faults panel and its
// report); the trailer's 50,000-record limit both ways; a missing file; and
// no work table or log left once the wizard closed; partition mode from the
// result page.
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/analise/TfmAnalis01.h"
#include "gdlumo/ui/analise/TfmAnalis02.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/table/Table.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <fstream>

using namespace assistentes_teste;
using namespace gdlumo;
using gdlumo_test::limpa::Linha;
using platform::report::PreviewWindow;
namespace fs = std::filesystem;

namespace {

const char* const kTrabalho[] = {"Te8emp", "Te8vinc", "Te8resp", "Te8ErrWa", "Te8stru"};

class AnaliseArquivoTest : public ::testing::Test {
protected:
  AnaliseArquivoTest() {
    ParametrosPrograma() = TParametrosPrograma{};
    fs::create_directories(disquete.path());
    platform::DriveTable::instance().setDrive('A', {disquete.path(), platform::DriveType::Removable, 0});
    for (const char* t : kTrabalho)
      if (codigos.dbLumo().tableExists(t)) codigos.dbLumo().deleteTable(t);
  }
  ~AnaliseArquivoTest() override {
    platform::DriveTable::instance().reset();
    DefineModoParticao(false);
  }

  void insere(const char* tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(codigos.dbLumo(), tabela, linhas);
  }

  // The stored declaration, its link changed, written by the writer to the
  // delivery folder; the file.
  fs::path arquivo(const Linha& mudancas = {}) {
    Linha vinculo = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
    for (const auto& [campo, valor] : mudancas) vinculo[campo] = valor;
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento()});
    insere("Bd8vinc", {vinculo});
    insere("bd8resp", {gdlumo_test::limpa::responsavel()});
    EXPECT_EQ(GravaArquivoDeclaracao(nullptr, 'C', programa.dados(), {}, false, false, "10032010", "101010"),
              GravacaoConcluida);
    for (const char* t : {"te8ProID", "te8ProES"})
      if (codigos.dbLumo().tableExists(t)) codigos.dbLumo().deleteTable(t);
    fs::path r;
    for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite")) r = e.path();
    EXPECT_FALSE(r.empty());
    return r;
  }

  // The file's lines (without CR LF) and back.
  static std::vector<std::string> linhas(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      r.push_back(l);
    }
    return r;
  }
  static void escreve(const fs::path& f, const std::vector<std::string>& ls) {
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    for (const auto& l : ls) out << l << "\r\n";
  }

  std::vector<std::string> tabelasTrabalho() const {
    std::vector<std::string> r;
    for (const char* t : kTrabalho)
      if (codigos.dbLumo().tableExists(t)) r.push_back(t);
    return r;
  }

  // Page 1 given the path and moved on.
  static void escolhe(Roteiro& r, const fs::path& f) {
    r.em<TfmAnalis00>("choose", [f](TfmAnalis00* p) {
      EXPECT_FALSE(p->btAvancar()->isEnabled());
      EXPECT_TRUE(p->PLocalizar()->isVisible());
      p->arquivo()->setText(QString::fromStdString(f.string()));
      EXPECT_TRUE(p->btAvancar()->isEnabled());
      p->btAvancar()->click();
    });
  }

  gdlumo_test::PastaPrograma programa;
  TdmGDLumo codigos{programa.dados()};
  TdmRaveRelatorios relatorios{programa.dados()};
  platform::ScriptedDialogs dialogos;
  cadastro_teste::MensagensGravadas mensagens;
  testsupport::TempDir disquete;
  testsupport::TempDir saida;
};

struct Caso {
  const char* nome;
  Linha mudancas;
  const char* situacao;
  const char* painel;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class AnalisePorArquivo : public AnaliseArquivoTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(AnalisePorArquivo, ResultPanelAndASoundFileWrittenAgain) {
  const Caso& caso = GetParam();
  const fs::path f = arquivo(caso.mudancas);
  const bool regrava = std::string(caso.painel) != "PInco";
  Roteiro r;
  escolhe(r, f);
  r.em<TfmAnalis01>("result", [&](TfmAnalis01* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Analisar um arquivo LUMO"));
    EXPECT_EQ(p->Situacao(), caso.situacao);
    const std::map<std::string, QWidget*> paineis{{"POk", p->POk()}, {"PInco", p->PInco()}, {"PDist", p->PDist()}};
    for (const auto& [nome, painel] : paineis) EXPECT_EQ(painel->isVisible(), nome == caso.painel) << nome;
    // Not a retification: no CREA to give.
    EXPECT_FALSE(p->edCrea()->isVisible());
    EXPECT_FALSE(p->edCreaAvisos()->isVisible());
    EXPECT_EQ(p->btGravar()->isEnabled(), regrava);
    if (!regrava) {
      EXPECT_TRUE(p->lbIncoTexto()->text().endsWith(
          QString::fromUtf8("GDLUMO2009, você deve clicar no botão <Corrigir no GDLumo>.")));
      p->btCancelar()->click();
      return;
    }
    // No drive chosen: "0600".
    p->btGravar()->click();
    EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"0600"});
    QComboBox* drive = p->POk()->isVisible() ? p->cbDrive() : p->cbDriveAvisos();
    drive->setCurrentIndex(drive->findText("Drive A:"));
    p->btGravar()->click();
  });
  if (regrava)
    r.em<TfmAnalis02>("written", [](TfmAnalis02* p) {
      EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Analisar um arquivo LUMO2009"));
      EXPECT_TRUE(p->lbAnalise()->isVisible());
      EXPECT_FALSE(p->lbParticao()->isVisible());
      EXPECT_TRUE(p->btTransmitir()->isVisible());
      EXPECT_TRUE(p->btResumo()->isVisible());
      p->btFechar()->click();
    });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(r.concluido());
  // Only the missing drive was told.
  EXPECT_EQ(dialogos.texts(), regrava ? QStringList{"Escolha a unidade de disco."} : QStringList{});
  EXPECT_EQ(aberta<TPaginaAssistente>(), nullptr);
  EXPECT_TRUE(tabelasTrabalho().empty());
  EXPECT_FALSE(codigos.dbLumo().tableExists("te8ProID"));
  EXPECT_FALSE(ModoParticao());
  if (!regrava) return;

  // The rewritten file is sound again.
  std::vector<fs::path> novos;
  for (const auto& e : fs::directory_iterator(disquete.path())) novos.push_back(e.path());
  ASSERT_EQ(novos.size(), 1u);
  mensagens.numeros.clear();
  dialogos.clear();
  Roteiro outra;
  escolhe(outra, novos[0]);
  outra.em<TfmAnalis01>("result again", [&](TfmAnalis01* p) {
    EXPECT_EQ(p->Situacao(), caso.situacao);
    p->btCancelar()->click();
  });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(outra.concluido());
  EXPECT_TRUE(dialogos.texts().isEmpty());
  EXPECT_TRUE(tabelasTrabalho().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Analise, AnalisePorArquivo,
    ::testing::Values(Caso{"Sound", {}, "3", "POk"}, Caso{"WarningsOnly", {{"VaMarcoEmpregado", "000900000"}}, "0", "PDist"},
                      Caso{"Errors", {{"CoMotivoPrimAfas", "99"}}, "1", "PInco"}),
    [](const ::testing::TestParamInfo<Caso>& c) { return std::string(c.param.nome); });

// A record cut short: the faults panel, its report, "< &Voltar" back to the
// choice; no consistency run, and nothing left after closing.
TEST_F(AnaliseArquivoTest, BrokenFileShowsOnlyItsFaultsAndReport) {
  const fs::path f = arquivo();
  auto ls = linhas(f);
  ASSERT_GE(ls.size(), 4u);
  ls[2].resize(300);
  escreve(f, ls);
  const QString pdf = QString::fromStdString((saida.path() / "estrutura.pdf").string());
  dialogos.answerFile(pdf);
  Roteiro r;
  escolhe(r, f);
  r.quando("faults", [] { return aberta<TfmAnalis00>() && aberta<TfmAnalis00>()->paErroEstrut()->isVisible(); },
           [] {
             TfmAnalis00* p = aberta<TfmAnalis00>();
             EXPECT_FALSE(p->PLocalizar()->isVisible());
             EXPECT_FALSE(p->PEstrutura()->isVisible());
             EXPECT_EQ(p->btCancelar()->text(), "&Fechar");
             EXPECT_TRUE(p->btVoltar()->isEnabled());
             EXPECT_FALSE(EstruturaEmCurso());
             p->btRelatorioErros()->click();
           });
  r.quando("preview", [] { return PreviewWindow::current() && PreviewWindow::current()->generationEnded(); }, [] {
    PreviewWindow::current()->findChild<QToolButton*>("Save")->click();
    PreviewWindow::current()->closeButton();
  });
  r.quando("back", [] { return !PreviewWindow::current() && aberta<TfmAnalis00>(); }, [] {
    TfmAnalis00* p = aberta<TfmAnalis00>();
    EXPECT_TRUE(p->btRelatorioErros()->isEnabled());
    p->btVoltar()->click();
    EXPECT_TRUE(p->PLocalizar()->isVisible());
    EXPECT_TRUE(p->arquivo()->text().isEmpty());
    EXPECT_FALSE(p->btAvancar()->isEnabled());
    EXPECT_EQ(p->btCancelar()->text(), "&Cancelar");
    p->btCancelar()->click();
  });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(tabelasTrabalho().empty());
  const QString texto = reporttest::pdfPages(pdf).join('\n');
  EXPECT_TRUE(texto.contains(QString::fromUtf8("2009"))) << texto.toStdString();
  EXPECT_FALSE(aberta<TfmAnalis01>());
}

// The trailer's count against 50,000 in both modes: refused with the mode's
// text, or passed on to the structure check (which then finds the altered
// file broken). A trailer that does not meet the test is not judged.
TEST_F(AnaliseArquivoTest, TrailerLimitBothWays) {
  const fs::path f = arquivo();
  const auto original = linhas(f);
  const QString grande = QString::fromUtf8(
      "Esta declaração possui mais de 50.000 registros. Utilize a função \"Particionar Arquivo\" do menu Utilitários.");
  const QString pequena = QString::fromUtf8("Esta declaração não necessita ser particionada. Utilize a função "
                                            "Analisador para validar e transmitir a declaração.");
  const struct {
    bool particao;
    std::string total;  // "" the trailer as written; "curta" a last line of 35 characters
    QString recusa;     // empty: passed on to the structure check
  } casos[] = {
      {false, "050001", grande}, {false, "049999", {}}, {false, "050000", {}}, {true, "050001", {}},
      {true, "049999", pequena}, {true, "050000", {}}, {false, "curta", {}},    {true, "curta", {}},
      {false, "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.particao ? "partition " : "analysis ") + c.total);
    auto ls = original;
    if (c.total == "curta")
      ls.back().resize(35);
    else if (!c.total.empty())
      ls.back().replace(29, 6, c.total);
    escreve(f, ls);
    dialogos.clear();
    DefineModoParticao(c.particao);
    TfmAnalis00 pagina(nullptr);
    TfmAnalis01 resultado(nullptr);
    pagina.DefineProxima(&resultado);
    Roteiro r;
    r.em<TfmAnalis00>("choose", [&](TfmAnalis00* p) {
      p->arquivo()->setText(QString::fromStdString(f.string()));
      p->btAvancar()->click();
      if (!c.recusa.isEmpty()) {
        EXPECT_EQ(dialogos.texts(), QStringList{c.recusa});
        EXPECT_TRUE(p->PLocalizar()->isVisible());
      } else {
            }
      if (p->isVisible()) p->btCancelar()->click();
    });
    if (c.total.empty())
      r.em<TfmAnalis01>("passed", [](TfmAnalis01* p) { p->btCancelar()->click(); });
    pagina.Executa();
    EXPECT_TRUE(r.concluido());
    EXPECT_TRUE(tabelasTrabalho().empty());
    EXPECT_FALSE(ModoParticao());
  }
}

// A missing file: the warning, and the user stays on the choice.
TEST_F(AnaliseArquivoTest, MissingFileKeepsTheChoice) {
  Roteiro r;
  r.em<TfmAnalis00>("choose", [&](TfmAnalis00* p) {
    p->arquivo()->setText(QString::fromStdString((saida.path() / "nenhum.txt").string()));
    p->btAvancar()->click();
    EXPECT_EQ(dialogos.texts(),
              QStringList{QString::fromUtf8("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo.")});
    EXPECT_TRUE(p->PLocalizar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), p->arquivo());
    p->btCancelar()->click();
  });
  ExecutaAnalisador(nullptr);
  EXPECT_TRUE(r.concluido());
}

} // namespace

namespace {

// Partition mode from page 2 over a loaded file: no drive asked, the
// delivery folder written, page 3 without the summary, label and
// transmission, its partition text shown; the flag cleared and the
// protocol tables gone once closed.
TEST_F(AnaliseArquivoTest, PartitionWritesToTheDeliveryFolderWithoutAskingADrive) {
  // The file as another program would hand it over.
  const fs::path origem = saida.path() / "lumo.txt";
  {
    const fs::path g = arquivo();
    fs::copy_file(g, origem);
    fs::remove(g);
  }
  DefineModoParticao(true);
  TfmAnalis01 resultado(nullptr);
  // Loaded as page 1 would, past its trailer test.
  TAnaliseEstrutura carga;
  std::int32_t estabelecimentos = 0, vinculos = 0;
  ASSERT_EQ(carga.AnalisaArquivo(origem, 2009, {}, programa.dados(), false, estabelecimentos, vinculos, true, false),
            EstruturaValida);
  resultado.DefineSituacao("3");
  Roteiro r;
  r.em<TfmAnalis01>("result", [](TfmAnalis01* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Particionar um Arquivo LUMO2009"));
    EXPECT_TRUE(p->POk()->isVisible());
    EXPECT_TRUE(p->lbParticao()->isVisible());
    EXPECT_FALSE(p->lbOk()->isVisible());
    EXPECT_FALSE(p->PDriveOk()->isVisible());
    p->btGravar()->click();
  });
  r.em<TfmAnalis02>("written", [](TfmAnalis02* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Particionar um Arquivo LUMO2009"));
    EXPECT_TRUE(p->lbParticao()->isVisible());
    EXPECT_FALSE(p->lbAnalise()->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(p->btResumo()), static_cast<QWidget*>(p->btEtiqueta()),
                       static_cast<QWidget*>(p->btSalvar()), static_cast<QWidget*>(p->btTransmitir())})
      EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    p->btFechar()->click();
  });
  resultado.Executa();
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('|').toStdString();
  EXPECT_FALSE(ModoParticao());
  EXPECT_FALSE(codigos.dbLumo().tableExists("te8ProID"));
  std::vector<fs::path> escritos;
  for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite")) escritos.push_back(e.path());
  EXPECT_EQ(escritos.size(), 1u);
}

} // namespace

namespace {

// Started from the transmission window: the path preset, no file box, no
// "&Localizar" and no "< &Voltar", "&Avançar >" ready; the flag cleared when
// the wizard ends.
TEST_F(AnaliseArquivoTest, StartedFromTheTransmissionWindowWithThePathPreset) {
  const fs::path f = arquivo();
  Roteiro r;
  r.em<TfmAnalis00>("preset", [f](TfmAnalis00* p) {
    EXPECT_TRUE(AnaliseViaTransmissao());
    EXPECT_EQ(p->arquivo()->text(), QString::fromStdString(f.string()));
    for (QWidget* w : {static_cast<QWidget*>(p->arquivo()), static_cast<QWidget*>(p->lbLocalizacao()),
                       static_cast<QWidget*>(p->btLocalizar()), static_cast<QWidget*>(p->btVoltar())})
      EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(p->btAvancar()->isEnabled());
    p->btAvancar()->click();
  });
  r.em<TfmAnalis01>("result", [](TfmAnalis01* p) {
    EXPECT_EQ(p->Situacao(), "3");
    p->btCancelar()->click();
  });
  ExecutaAnalisador(nullptr, QString::fromStdString(f.string()));
  ASSERT_TRUE(r.concluido());
  EXPECT_FALSE(AnaliseViaTransmissao());
  EXPECT_TRUE(tabelasTrabalho().empty());
}

// "&Salvar Resumo" of the last page: a cancelled dialog saves nothing; a
// name saves the summary as PDF; an existing file is kept when the user
// answers No.
TEST_F(AnaliseArquivoTest, SaveSummaryAsPdfFromTheLastPage) {
  const fs::path f = arquivo();
  const fs::path pdf = saida.path() / "resumo.pdf";
  Roteiro r;
  escolhe(r, f);
  r.em<TfmAnalis01>("result", [](TfmAnalis01* p) {
    p->cbDrive()->setCurrentIndex(p->cbDrive()->findText("Drive A:"));
    p->btGravar()->click();
  });
  r.em<TfmAnalis02>("written", [&](TfmAnalis02* p) {
    dialogos.clear();
    dialogos.answerFile(std::nullopt);
    p->btSalvar()->click();
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(dialogos.texts().isEmpty());
    ASSERT_EQ(dialogos.fileRequests().size(), 1u);
    EXPECT_TRUE(dialogos.fileRequests()[0].fileName.startsWith(QStringLiteral("Resumo_Lumo2009_")));
    // The page asks its own question over a file there; the dialog none.
    EXPECT_TRUE(dialogos.fileRequests()[0].callerConfirmsOverwrite);

    dialogos.answerFile(QString::fromStdString(pdf.string()));
    p->btSalvar()->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Documento salvo com sucesso.")});
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(reporttest::pdfPages(QString::fromStdString(pdf.string())).join('\n').contains("12.345.678/0001-95"));
    EXPECT_TRUE(p->btSalvar()->isEnabled());

    testsupport::writeFile(pdf, "guardado");
    dialogos.clear();
    dialogos.answerFile(QString::fromStdString(pdf.string()));
    dialogos.answer(platform::Result::No);
    p->btSalvar()->click();
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].startsWith(QString::fromUtf8("Já existe um arquivo de nome \"resumo.pdf\"")));
    EXPECT_EQ(testsupport::readFile(pdf), "guardado");
    p->btFechar()->click();
  });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(r.concluido());
}

// A file of more than 50,000 records (one establishment, 50,001 links)
// partitioned through the windows: written again as two delivery files of at
// most 50,000 records each, and the warning that tells how many.
TEST_F(AnaliseArquivoTest, PartitionOfAFileAboveFiftyThousandRecords) {
  const fs::path f = saida.path() / "LUMO2009.txt";
  fs::rename(arquivo(), f);
  const auto ls = linhas(f);
  ASSERT_EQ(ls.size(), 4u);
  constexpr int kVinculos = 50001;
  std::vector<std::string> grande{ls[0], ls[1]};
  grande.reserve(kVinculos + 3);
  for (int i = 0; i < kVinculos; ++i) {
    std::string v = ls[2];
    std::string nome = "EMPREGADO " + std::to_string(i);
    nome.resize(52, ' ');
    v.replace(34, 52, nome);
    v.replace(23, 11, cadastro_teste::Pis(1200000000LL + i));
    grande.push_back(std::move(v));
  }
  grande.push_back(ls[3]);
  for (size_t i = 0; i < grande.size(); ++i) {
    std::string seq = std::to_string(i + 1);
    grande[i].replace(0, 6, std::string(6 - seq.size(), '0') + seq);
  }
  grande.back().replace(29, 6, std::to_string(kVinculos).insert(0, 1, '0'));
  escreve(f, grande);

  Roteiro r(240000);
  escolhe(r, f);
  r.em<TfmAnalis01>("result", [](TfmAnalis01* p) {
    EXPECT_EQ(p->Situacao(), "3");
    p->btGravar()->click();
  });
  r.em<TfmAnalis02>("written", [&](TfmAnalis02* p) {
    EXPECT_TRUE(p->lbParticao()->isVisible());
    p->btFechar()->click();
  });
  ExecutaParticao(nullptr);
  ASSERT_TRUE(r.concluido());
  const QStringList textos = dialogos.texts();
  ASSERT_EQ(textos.size(), 1) << textos.join('|').toStdString();
  EXPECT_TRUE(textos[0].startsWith(QString::fromUtf8("A declaração foi particionada em 2 arquivos, que se encontram em ")))
      << textos[0].toStdString();
  std::vector<fs::path> escritos;
  for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite")) escritos.push_back(e.path());
  ASSERT_EQ(escritos.size(), 2u);
  size_t registros = 0;
  for (const auto& e : escritos) {
    const size_t n = fs::file_size(e) / 552;
    EXPECT_LE(n, 50000u) << e;
    registros += n;
  }
  // Header, establishment and trailer in each file, and every link.
  EXPECT_EQ(registros, static_cast<size_t>(kVinculos) + 6);
  EXPECT_TRUE(tabelasTrabalho().empty());
}

} // namespace

namespace {

// A retification file: the CREA box is asked for; an empty one and a wrong
// one are refused by their rules with nothing written, a sound one writes.
TEST_F(AnaliseArquivoTest, RetificationFileRefusesAMissingOrWrongCrea) {
  const fs::path f = arquivo();
  auto ls = linhas(f);
  ls[0][222] = '1';
  ls[0].replace(223, 8, "10032010");
  ls[0].replace(371, 12, "193456789012");
  escreve(f, ls);
  Roteiro r;
  escolhe(r, f);
  r.em<TfmAnalis01>("result", [&](TfmAnalis01* p) {
    EXPECT_TRUE(ArquivoRetificacao());
    ASSERT_TRUE(p->POk()->isVisible()) << p->Situacao();
    ASSERT_TRUE(p->edCrea()->isVisible());
    EXPECT_FALSE(p->edCrea()->isReadOnly());
    EXPECT_TRUE(p->edCrea()->text().isEmpty());
    p->cbDrive()->setCurrentIndex(p->cbDrive()->findText("Drive A:"));
    for (const char* crea : {"", "123456789012"}) {
      mensagens.numeros.clear();
      p->edCrea()->setText(crea);
      p->btGravar()->click();
      EXPECT_EQ(mensagens.numeros, std::vector<std::string>{*crea ? "3734" : "3739"}) << crea;
      EXPECT_EQ(QApplication::focusWidget(), p->edCrea());
      EXPECT_TRUE(fs::is_empty(disquete.path()));
    }
    p->edCrea()->setText("193456789012");
    p->btGravar()->click();
  });
  r.em<TfmAnalis02>("written", [](TfmAnalis02* p) { p->btFechar()->click(); });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(ParametrosPrograma().CreaDeclaracao, "193456789012");
  EXPECT_FALSE(fs::is_empty(disquete.path()));
}

// A write that fails (a diskette below the minimum space): the writer's
// message, then the request to change the diskette, and page 2 stays.
TEST_F(AnaliseArquivoTest, FailedWriteKeepsTheResultPage) {
  const fs::path f = arquivo();
  Roteiro r;
  escolhe(r, f);
  r.em<TfmAnalis01>("result", [&](TfmAnalis01* p) {
    platform::DriveTable::instance().setDrive('A', {disquete.path(), platform::DriveType::Removable, 1409});
    p->cbDrive()->setCurrentIndex(p->cbDrive()->findText("Drive A:"));
    dialogos.clear();
    p->btGravar()->click();
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QString::fromUtf8("Espaço disponível para gravação abaixo do mínimo aceitável."),
                           QString::fromUtf8("Ocorreu um erro durante a gravação do arquivo \"LUMO2009\".\r"
                                             "Substitua o disquete e tente novamente.")}));
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->btGravar()->isEnabled());
    EXPECT_TRUE(fs::is_empty(disquete.path()));
    p->btCancelar()->click();
  });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(aberta<TfmAnalis02>(), nullptr);
  EXPECT_TRUE(tabelasTrabalho().empty());
}

} // namespace

namespace {

// Started from the transmission window, a consistency run interrupted by
// the user ends the wizard instead of going back to a file box it does not
// show.
TEST_F(AnaliseArquivoTest, InterruptedRunFromTheTransmissionWindowEndsTheWizard) {
  const fs::path f = arquivo();
  // Enough links for the run to be caught while it works, each of its own
  // worker, so that the run has no errors to stop at before it is stopped.
  const auto ls = linhas(f);
  constexpr int kVinculos = 5000;
  std::vector<std::string> grande{ls[0], ls[1]};
  for (int i = 0; i < kVinculos; ++i) {
    std::string v = ls[2];
    std::string nome = "EMPREGADO " + std::to_string(i);
    nome.resize(52, ' ');
    v.replace(34, 52, nome);
    v.replace(23, 11, cadastro_teste::Pis(1200000000LL + i));
    grande.push_back(std::move(v));
  }
  grande.push_back(ls[3]);
  for (size_t i = 0; i < grande.size(); ++i) {
    const std::string seq = std::to_string(i + 1);
    grande[i].replace(0, 6, std::string(6 - seq.size(), '0') + seq);
  }
  grande.back().replace(29, 6, "00" + std::to_string(kVinculos));
  escreve(f, grande);
  dialogos.answer(platform::Result::Yes);
  Roteiro r;
  r.em<TfmAnalis00>("preset", [](TfmAnalis00* p) { p->btAvancar()->click(); });
  r.quando("running", [] { return ConsistenciaEmCurso(); }, [] { aberta<TfmAnalis00>()->btCancelar()->click(); },
           true);
  ExecutaAnalisador(nullptr, QString::fromStdString(f.string()));
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(dialogos.texts(),
            (QStringList{"Deseja interromper?", QString::fromUtf8("Consistência interrompida pelo usuário")}));
  EXPECT_EQ(aberta<TPaginaAssistente>(), nullptr);
  EXPECT_TRUE(tabelasTrabalho().empty());
}

} // namespace
