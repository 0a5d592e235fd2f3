// The transmission end to end through the main window over a real program
// folder: "&Transmitir via internet ..." closes the open declaration, the
// wizard finds the delivery file, sends it through the tests' transmission
// library and the receipt lands beside it; the analyser's command opens the
// same wizard; the shortcut from the responsible person's name keeps the
// person.
#include "PondavixTeste.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

using namespace testsupport;
using vesk::Comando;

namespace {

class TransmissaoPrincipal : public ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    platform::setProgramFolder(bancos.Dados().parent_path());
    platform::InstanceGuard::setFolder(dir / "guardas");
    platform::setRegistryFile(dir / "guardas" / "registry.ini");
    vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
    vesk::Formatos = vesk::TFormatos{};
    vesk::Ocupado = 0;
    vesk::DefineDmGeral(&dm);
    principal = std::make_unique<vesk::TVesk2010>();
    vesk::LigaAssistentes(*principal);
    principal->FormCreate();
    MostraAtiva(principal.get());
  }
  void TearDown() override {
    principal.reset();
    vesk::DefineDmGeral(nullptr);
    platform::setRegistryFile({});
    platform::InstanceGuard::setFolder({});
    ComPondavix::TearDown();
  }

  // FULANO DE TAL's declaration of 2009, catalogued (with what preenche
  // adds to it) and open in the editor.
  void AbreDeclaracao(const std::function<void(vesk::TVesk&)>& preenche = {}) {
    {
      vesk::TVesk nova;
      vesk::TErros erros;
      nova.DefineErros(&erros);
      nova.ObtemContribuinte().AtribuiNi("11144477735");
      nova.ObtemContribuinte().Nome.CarregaNome("FULANO DE TAL");
      nova.AtribuiAnoCalendario("2009");
      principal->ObtemColecaoVesk().IncluiDeclaracao(nova);
      if (preenche) {
        preenche(nova);
        principal->ObtemColecaoVesk().Grava(nova);
      }
    }
    vesk::TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiBase("111444777");
    v.AtribuiAnoCalendario("2009");
    ASSERT_TRUE(principal->ObtemColecaoVesk().AbreDeclaracao(v));
    ASSERT_TRUE(principal->AbrirDeclaracao());
  }

  BancosVesk bancos;
  vesk::TDmGeral dm;
  std::unique_ptr<vesk::TVesk2010> principal;
};

} // namespace

TEST_F(TransmissaoPrincipal, TheCommandClosesTheDeclarationAndSendsTheChosenFile) {
  // A catalogued declaration, open in the editor.
  AbreDeclaracao();
  ASSERT_FALSE(HasFatalFailure());

  const std::string caminho = CriaEntrega("11144477735", "111.444.777-35");
  ASSERT_TRUE(principal->Acao(Comando::MiTransmitirviaInternet)->isEnabled());
  bool aberto = false;
  QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* w) {
    aberto = true;
    auto* a = static_cast<vesk::TFoAssistTransmissao*>(w);
    EXPECT_FALSE(principal->DeclaracaoAberta());  // closed before the wizard opened
    EXPECT_EQ(a->parentWidget(), principal.get());
    Clica(a->BtnAvancar());
    QTableWidget* g = a->FrPesquisaDeclaracoes()->DbgGeradas();
    EXPECT_EQ(g->rowCount(), 1);
    Clica(g->viewport(), g->visualRect(g->model()->index(0, 6)).center());
    Clica(a->BtnAvancar());
    Clica(a->BtnOK());
  });
  ASSERT_TRUE(principal->ExecutaComando(Comando::MiTransmitirviaInternet));
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + caminho});
  EXPECT_TRUE(fs::exists(platform::toLocalPath(caminho.substr(0, caminho.size() - 3) + "REC")));
  EXPECT_EQ(fs::current_path(), platform::programFolder());

  // The analyser's command opens the same wizard; nothing is left to send.
  aberto = false;
  QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* w) {
    aberto = true;
    Clica(w->BtnAvancar());
    auto* a = static_cast<vesk::TFoAssistTransmissao*>(w);
    EXPECT_EQ(a->FrPesquisaDeclaracoes()->DbgGeradas()->rowCount(), 0);
    Clica(w->CancelBtn());
  });
  ASSERT_TRUE(principal->ExecutaComando(Comando::actTransmitir));
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Chamadas().size(), 1u);
}

// Ctrl+T with the cursor in the name of the person responsible for filling
// in the declaration, a name typed there: the declaration is closed without
// a box, keeping its person with the typed name.
TEST_F(TransmissaoPrincipal, TheShortcutFromTheResponsiblesNameKeepsThePerson) {
  AbreDeclaracao([](vesk::TVesk& nova) {
    vesk::TResponsavel& r = nova.ObtemResponsavel();
    r.AtribuiNi("52998224725");
    r.Nome.AtribuiTexto("RESPONSAVEL TESTE");
    r.Fone.DDD.AtribuiTexto("61");
    r.Fone.Numero.AtribuiTexto("32345678");
    r.Email.AtribuiTexto("resp@empresa.com.br");
  });
  ASSERT_FALSE(HasFatalFailure());
  Processa();

  auto& informacoes = *static_cast<vesk::TFrInformacoesVesk*>(
      principal->FrDeclaracao()->Frame(vesk::TFrDeclaracao::TsInformacoes));
  vesk::TVeskEdit* nome = informacoes.DeNomeResp();
  Foca(nome);
  ASSERT_EQ(Focado(), nome);
  nome->selectAll();
  Digita(nome, "MARIA DA SILVA");
  bool aberto = false;
  QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* w) {
    aberto = true;
    EXPECT_FALSE(principal->DeclaracaoAberta());
    Clica(w->CancelBtn());
  });
  Tecla(nome, Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(aberto);
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  const auto guardado = BancosVesk::PrimeiraLinha(
      vesk::TColecao::ObtemBancoControle(),
      "SELECT D.RESP_PF, R.NM_RESP FROM VESKS D LEFT JOIN RESPONSAVEIS R ON R.NR_PF = D.RESP_PF");
  EXPECT_EQ(guardado.at("RESP_PF"), "529982247");
  EXPECT_EQ(guardado.at("NM_RESP"), "MARIA DA SILVA");
}
