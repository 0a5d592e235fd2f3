// The program folder copied where no drive holds it and started from there:
// the program gives the folder a drive as it starts, so the delivery file is
// written by its command and the automatic backup made at the close, both
// through the windows, on the real engine.
#include "EntregasTeste.h"

#include "tests/vesk2010/db/ItensVesk.h"
#include "vesk2010/ui/support/PrincipalTeste.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Registry.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/wizards/FCopSegAuto.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace testsupport;
using vesk::Comando;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A company declaration of 2009 with one item, catalogued, in a program
// folder "Vesk2010" copied into a folder that no drive holds; the drives are
// C:, A:, B: and E: of the test's own folders.
class PastaSemUnidade : public ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    drivesAntes_ = qgetenv("SUITE_DRIVES");
    platform::setProgramFolder(d.bancos.Dados().parent_path());
    {
      vesk::TColecaoVesk catalogo;
      Identifica(d.vesk, "EMPRESA COPIADA LTDA");
      d.vesk.DefineVeskDk({});
      catalogo.IncluiDeclaracao(d.vesk);
      vesk::TColecaoVeskItem itens(d.vesk, d.vesk);
      itens.DefineModoLista(0);
      auto item = d.Item("0561", Cpf(1).c_str());
      item->DefineVeskItemDk({});
      Poe(*item, {{"I", 1, 100000}, {"T", 1, 10000}});
      ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(itens.GravaItem(*item)));
    }
    vesk::TColecao::FechaConexoes();
    fs::create_directories(dir / "longe");
    fs::copy(d.bancos.Dados().parent_path(), Programa(), fs::copy_options::recursive);
    platform::setProgramFolder(Programa());
    ASSERT_FALSE(platform::DriveTable::instance().letterOf(Programa()).has_value());
    ambiente = std::make_unique<AmbientePrincipal>(guardas.path());
  }
  void TearDown() override {
    ambiente.reset();
    vesk::TColecao::FechaConexoes();
    if (drivesAntes_.isNull()) qunsetenv("SUITE_DRIVES");
    else qputenv("SUITE_DRIVES", drivesAntes_);
    ComUnidades::TearDown();
  }

  fs::path Programa() const { return dir / "longe" / "Vesk2010"; }

  DeclaracaoItens d{"2009"};
  TempDir guardas;
  std::unique_ptr<AmbientePrincipal> ambiente;

private:
  QByteArray drivesAntes_;
};

} // namespace

TEST_F(PastaSemUnidade, TheDeliveryFileAndTheAutomaticBackupAreWritten) {
  platform::ScriptedDialogs& dialogos = d.bancos.dialogos;
  vesk::TProgramaVesk programa;
  programa.LigaComandos = vesk::LigaAssistentes;
  ASSERT_FALSE(programa.Inicia().has_value());
  vesk::TVesk2010& w = *programa.principal();

  // The folder that holds the program folder became D:, and the programs
  // started from here are told so.
  EXPECT_EQ(platform::DriveTable::instance().letterOf(Programa() / "DADOS"), 'D');
  EXPECT_EQ(platform::DriveTable::instance().folderOf('D'), fs::weakly_canonical(dir / "longe"));
  EXPECT_TRUE(qgetenv("SUITE_DRIVES").endsWith(QByteArray::fromStdString(
      "D=" + fs::weakly_canonical(dir / "longe").string() + ":fixed")));

  QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* a) { a->OKBtn()->click(); });
  ASSERT_TRUE(w.ExecutaComando(Comando::MiAbrir));
  ASSERT_TRUE(w.DeclaracaoAberta());

  // The delivery file, onto C:, without sending it.
  std::vector<int> paginas;
  QString erro;
  QuandoAbrir<vesk::TFoAssistGeracao>([&](vesk::TFoAssistGeracao* a) {
    a->DBLCUF()->setEditText("DF");
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->FrVeskVerifica()->SemPendencias());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->DCBDisco()->currentText(), u("d:"));
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    erro = a->LErro()->text().remove(QChar(0x2060));
    if (a->PaginaAtual == 8) {
      a->RBNao()->setChecked(true);
      Clica(a->BtnAvancar());
      paginas.push_back(a->PaginaAtual);
    }
    Clica(a->BtnOK());
  });
  ASSERT_TRUE(w.ExecutaComando(Comando::MiGravarWqh));
  EXPECT_EQ(paginas, (std::vector<int>{2, 3, 8, 5})) << erro.toStdString();
  const fs::path entrega = PastaLeiaute(C(), kDeclarante, "2009") / NomeEntrega(kDeclarante);
  EXPECT_TRUE(fs::exists(entrega));

  // The close with the automatic backup: where it writes is shown as every
  // path of the program is, and the archive holds both databases.
  QString gravando;
  auto* vigia = new QTimer;
  vigia->setInterval(0);
  QObject::connect(vigia, &QTimer::timeout, [&gravando, vigia] {
    for (QWidget* j : QApplication::topLevelWidgets())
      if (auto* copia = qobject_cast<vesk::TFormCopSegAuto*>(j); copia && copia->isVisible() &&
                                                                 copia->GaugeTotal()->Progress() > 0) {
        gravando = copia->LbDiretorio()->text();
        vigia->stop();
        vigia->deleteLater();
      }
  });
  vigia->start();
  ASSERT_TRUE(w.Acao(Comando::MiCopiaAuto)->isChecked());
  dialogos.clear();
  dialogos.answer(platform::Result::Yes);  // "Deseja sair do programa?"
  EXPECT_TRUE(w.close());
  EXPECT_EQ(dialogos.texts(), QStringList{u("Deseja sair do programa?")});
  EXPECT_EQ(gravando, u("Gravando em D:\\Vesk2010\\CopSeg..."));
  const fs::path arquivo = Programa() / "CopSeg" / "copsegauto.cmp";
  ASSERT_TRUE(fs::exists(arquivo));
  EXPECT_EQ(platform::readRegistry(vesk::ChaveRegistroCopia, "DirCsDefault"), "D:\\Vesk2010\\CopSeg");
  fs::create_directories(C() / "saida");
  ASSERT_EQ(Descomprimir("D:\\Vesk2010\\CopSeg\\copsegauto.cmp", "C:\\saida", nullptr), 1);
  EXPECT_TRUE(fs::exists(C() / "saida" / "VESK.FDB"));
  EXPECT_TRUE(fs::exists(C() / "saida" / "VESK2010123456780001952009.FDB"));
}
