// The maintenance commands through the main window over a real program
// folder: the repair closes the open declaration, repairs its file and the
// declaration opens again with its rows; the head-office change renames the
// file after the wizard (or says why it could not, with the data kept); the
// hidden index command lets the declaration database be used again.

#include "vesk2010/ui/support/PrincipalTeste.h"
#include "ManutencaoTeste.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/manutencao/AssistAlteracao.h"
#include "vesk2010/wizards/manutencao/FRepararBanco.h"
#include "vesk2010/wizards/manutencao/GradeCatalogo.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;
using namespace manutencaoteste;
using vesk::Comando;

namespace {

std::string Cnpj(const std::string& base12) { return base12 + vesk::TNi::CalculaDVCnpj(base12); }

// See RepararBancoBancoTest.cpp.
bool TravaPasta(const fs::path& pasta, bool trava) {
  if (::geteuid() != 0) return ::chmod(pasta.c_str(), trava ? 0555 : 0755) == 0;
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = trava ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

class ManutencaoPrincipal : public testsupport::PrincipalTeste {
protected:
  vesk::TVesk2010& Cria() {
    principal = std::make_unique<vesk::TVesk2010>();
    vesk::LigaAssistentes(*principal);
    principal->FormCreate();
    MostraAtiva(principal.get());
    return *principal;
  }

  // The declaration of that number and year open in the editor.
  void Abre(const std::string& ni, const char* ano) {
    vesk::TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiBase(ni.substr(0, ni.size() == 14 ? 12 : 9));
    v.AtribuiAnoCalendario(ano);
    ASSERT_TRUE(principal->ObtemColecaoVesk().AbreDeclaracao(v));
    ASSERT_TRUE(principal->AbrirDeclaracao());
  }

  std::map<std::string, std::string> Catalogo(const std::string& filtro) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(),
                                     "select NR_PF_PJ, ARQUIVO from VESKS " + filtro);
  }

};

TEST_F(ManutencaoPrincipal, TheCommandsNeedADeclarationInTheCatalogue) {
  vesk::TVesk2010& w = Cria();
  EXPECT_FALSE(w.Acao(Comando::MiReparaBancodeDados)->isEnabled());
  EXPECT_FALSE(w.Acao(Comando::ActAltera)->isEnabled());
  EXPECT_TRUE(w.Acao(Comando::MiIndexador)->isEnabled());
  {
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().AtribuiNi("11222333000181");
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    v.AtribuiAnoCalendario("2009");
    w.ObtemColecaoVesk().IncluiDeclaracao(v);
  }
  w.ObtemColecaoVesk().Reabre();
  w.atualizaMenus();
  EXPECT_TRUE(w.Acao(Comando::MiReparaBancodeDados)->isEnabled());
  EXPECT_TRUE(w.Acao(Comando::ActAltera)->isEnabled());

  // The hidden index command lets a declaration database flagged unusable
  // be used again.
  vesk::TColecao::DefineBancoDeclaracaoInutilizavel(true);
  EXPECT_TRUE(w.ExecutaComando(Comando::MiIndexador));
  EXPECT_FALSE(vesk::TColecao::BancoDeclaracaoInutilizavel());
}

TEST_F(ManutencaoPrincipal, TheRepairClosesTheDeclarationAndItOpensAgainWithItsRows) {
  const std::string arquivo = CriaDeclaracao(bancos.Dados(), "11222333000181", "2009", "EMPRESA A REPARAR", 120);
  const auto antes = Conteudo(bancos.Dados() / arquivo);
  vesk::TVesk2010& w = Cria();
  Abre("11222333000181", "2009");
  bool aberta = false;
  QuandoAbrir<vesk::TFoRepararBanco>([&](vesk::TFoRepararBanco* j) {
    aberta = true;
    EXPECT_FALSE(w.DeclaracaoAberta());
    EXPECT_EQ(j->parentWidget(), &w);
    // One window at a time.
    EXPECT_FALSE(vesk::ExecutaRepararBanco(w.ObtemColecaoVesk(), &w));
    ASSERT_EQ(j->DBGrDeclaracao()->rowCount(), 1);
    Clica(j->OKBtn());
    EXPECT_TRUE(j->Memo1()->toPlainText().endsWith(QStringLiteral("Concluído.")));
    Clica(j->BitBtn2());
  });
  ASSERT_TRUE(w.ExecutaComando(Comando::MiReparaBancodeDados));
  EXPECT_TRUE(aberta);
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join('\n').toStdString();
  EXPECT_EQ(vesk::Ocupado, 0);
  EXPECT_EQ(Arquivos(bancos.Dados()), (std::vector<std::string>{arquivo, "VESK2010PD.FDB", "Vesk.FDB"}));
  Abre("11222333000181", "2009");
  EXPECT_EQ(w.ObtemDeclaracao().ObtemContribuinte().Nome.ObtemTexto(), "EMPRESA A REPARAR");
  principal->FecharDeclaracao();
  principal->FecharColecoes();
  EXPECT_EQ(Conteudo(bancos.Dados() / arquivo), antes);
}

// The wizard through the command, then the rename: the declaration opens
// under its new number from its renamed file; a rename the system refuses
// is reported and the data stay in the previous file.
TEST_F(ManutencaoPrincipal, TheHeadOfficeChangeGivesTheFileItsNewName) {
  const std::string filial = Cnpj("112223330002");
  const std::string matriz = Cnpj("112223330001");
  const std::string antigo = CriaDeclaracao(bancos.Dados(), filial.c_str(), "2009", "EMPRESA FILIAL", 40);
  const std::string novo = "VESK2010" + matriz + "2009.FDB";
  const auto antes = Conteudo(bancos.Dados() / antigo);
  vesk::TVesk2010& w = Cria();
  Abre(filial, "2009");

  auto percorre = [&](const std::function<void()>& antesDeConcluir) {
    bool aberto = false;
    QuandoAbrir<vesk::TFoAssistAlteracao>([&](vesk::TFoAssistAlteracao* a) {
      aberto = true;
      EXPECT_FALSE(w.DeclaracaoAberta());
      Clica(a->BtnAvancar());
      Clica(a->BtnAvancar());
      a->DeCpfCnpj2()->selectAll();
      Digita(a->DeCpfCnpj2(), QString::fromStdString(matriz.substr(8)));
      Clica(a->BtnAvancar());
      EXPECT_EQ(a->LabelBase()->text(), QStringLiteral("Base de dados alterada com sucesso."));
      antesDeConcluir();
      Clica(a->BtnOK());
    });
    ASSERT_TRUE(w.ExecutaComando(Comando::ActAltera));
    EXPECT_TRUE(aberto);
  };

  // The data folder refuses the rename: the user is told, the data stay.
  bool travada = false;
  percorre([&] { travada = TravaPasta(bancos.Dados(), true); });
  TravaPasta(bancos.Dados(), false);
  if (travada) {
    const QStringList textos = bancos.dialogos.texts();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("Não foi possível renomear o arquivo ") +
                                          QString::fromStdString(antigo) + QStringLiteral(" para ") +
                                          QString::fromStdString(novo)))
        << textos.front().toStdString();
    EXPECT_TRUE(fs::exists(bancos.Dados() / antigo));
    EXPECT_FALSE(fs::exists(bancos.Dados() / novo));
    const auto guardado = Conteudo(bancos.Dados() / antigo);
    for (const char* t : {"VESK_ITENS", "BENEFICIARIOS", "RESUMOS"}) EXPECT_EQ(guardado.at(t), antes.at(t)) << t;
    // Put right by hand, as the message asks.
    fs::rename(bancos.Dados() / antigo, bancos.Dados() / novo);
  } else {
    percorre([] {});
  }
  EXPECT_EQ(Catalogo("where NR_PF_PJ = '" + matriz.substr(0, 12) + "'").at("ARQUIVO"), novo);
  EXPECT_TRUE(Catalogo("where NR_PF_PJ = '" + filial.substr(0, 12) + "'").empty());
  EXPECT_FALSE(fs::exists(bancos.Dados() / antigo));
  ASSERT_TRUE(fs::exists(bancos.Dados() / novo));

  Abre(matriz, "2009");
  EXPECT_EQ(w.ObtemDeclaracao().Arquivo, novo);
  const auto cabecalho = BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoDeclaracao(), "select NR_PF_PJ from VESKS");
  EXPECT_EQ(cabecalho.at("NR_PF_PJ"), matriz.substr(0, 12));
  principal->FecharDeclaracao();
  principal->FecharColecoes();
  auto depois = Conteudo(bancos.Dados() / novo);
  // Only the header rows carry the number.
  for (const char* t : {"VESK_ITENS", "BENEFICIARIOS", "RESUMOS"}) EXPECT_EQ(depois.at(t), antes.at(t)) << t;
}

} // namespace
