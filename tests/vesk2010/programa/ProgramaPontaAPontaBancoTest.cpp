// The program end to end on the real engine, through its windows only: an
// empty catalogue; a company declaration made in the new-declaration dialog;
// its header filled; two beneficiaries with monthly values typed in the
// frames; the pending-issues window with no error; the delivery file written
// by its command with its text copy, sent through the tests' transmission
// library and its receipt printed; the text copy analysed back by the
// analyser; a whole backup, the declaration deleted in the delete dialog,
// the archive restored and the declaration opened again. The databases,
// files and windows are checked after each step.
#include "PondavixTeste.h"

#include "tests/vesk2010/db/BancosVesk.h"
#include "support/PdfRedirection.h"
#include "vesk2010/ui/support/PrincipalTeste.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Registry.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/FExcluiDeclaracao.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridMeses.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistCopSeg.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/analise/AssistAnalise.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

using namespace testsupport;
using vesk::Comando;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

const char* const kCnpj = "11222333000181";
const char* const kArquivo = "VESK2010112223330001812009.FDB";

class ProgramaPontaAPonta : public ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    bancos = std::make_unique<BancosVesk>();
    // The program folder is drive D:, the data folder on it.
    platform::DriveTable::instance().setDrive('D', {bancos->Dados().parent_path(), platform::DriveType::Fixed, 0});
    ambiente = std::make_unique<AmbientePrincipal>(guardas.path());
    vesk::TArquivoIni::GravaValor("Analisador", "exibe", "1");
    vesk::LigaRelatorios();
    principal = std::make_unique<vesk::TVesk2010>();
    vesk::LigaAssistentes(*principal);
    principal->FormCreate();
    principal->resize(800, 660);
    MostraAtiva(principal.get());
  }
  void TearDown() override {
    principal.reset();
    ambiente.reset();
    bancos.reset();
    ComPondavix::TearDown();
  }

  vesk::TVesk2010& W() { return *principal; }
  fs::path Dados() const { return bancos->Dados(); }

  static std::map<std::string, std::string> Controle(const std::string& sql) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(), sql);
  }
  static std::map<std::string, std::string> Declaracao(const std::string& sql) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoDeclaracao(), sql);
  }
  static int Conta(const std::string& tabela) { return std::stoi(Declaracao("SELECT COUNT(*) AS N FROM " + tabela)["N"]); }

  template <class T> T& Pagina(vesk::TFrDeclaracao::Pagina p) {
    vesk::TFrDeclaracao& editor = *W().FrDeclaracao();
    vesk::TBarraFichas* fichas = editor.Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(p).center());
    Processa();
    EXPECT_EQ(editor.PaginaAtiva(), p);
    return *static_cast<T*>(editor.Frame(p));
  }

  static void Escreve(QLineEdit* e, const QString& texto) {
    Foca(e);
    e->selectAll();
    Digita(e, texto);
  }
  static void Celula(vesk::TVeskCustomGrid* g, int col, int row, const char* valor) {
    Foca(g);
    g->SelecionaCelula(col, row);
    Digita(g, QString::fromLatin1(valor));
    if (g->Editor()) Tecla(g->Editor(), Qt::Key_Return);
  }
  // A beneficiary typed from its code to its name, then income and tax
  // withheld of January to March (and social security, where the code has
  // deductions).
  static void Beneficiario(vesk::TFrBeneficiarios& b, const char* codigo, const char* ni, const char* nome) {
    Escreve(b.DblcCodRet()->Edit(), QString::fromLatin1(codigo));
    Tab();
    Escreve(b.DeCpfCnpjBenef(), QString::fromLatin1(ni));
    Tab();
    Escreve(b.DeNomeBenef(), u(nome));
    Tab();
    vesk::TVeskCustomGrid* g = b.DgrRendimentosDeducoes();
    const int imposto = g->ColCount() - 1;  // the last column, after any deductions
    Celula(g, 1, 1, "1000,00");
    Celula(g, imposto, 1, "15,00");
    Celula(g, 1, 2, "2500,50");
    Celula(g, imposto, 2, "100,25");
    Celula(g, 1, 3, "1000,00");
    if (g->ColCount() > 3) Celula(g, 3, 1, "110,00");  // official social security
    Foca(b.DblcCodRet()->Edit());
  }

  // Every row of every table of the open declaration's database, as text,
  // sorted within each table.
  static std::vector<std::string> Conteudo() {
    platform::fb::Database* banco = vesk::TColecao::ObtemBancoDeclaracao();
    std::vector<std::string> tabelas, linhas;
    platform::fb::Transaction t(banco);
    platform::fb::Query q(&t);
    q.setSql("SELECT TRIM(RDB$RELATION_NAME) AS N FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL "
             "ORDER BY 1");
    q.open();
    for (q.first(); !q.eof(); q.next()) tabelas.push_back(q.field("N").asString());
    q.close();
    for (const std::string& tabela : tabelas) {
      q.setSql("SELECT * FROM " + tabela);
      q.open();
      std::vector<std::string> daTabela;
      for (q.first(); !q.eof(); q.next()) {
        std::string l = tabela;
        for (const std::string& c : q.columnNames()) l += "|" + (q.field(c).isNull() ? "<null>" : q.field(c).asString());
        daTabela.push_back(l);
      }
      q.close();
      std::sort(daTabela.begin(), daTabela.end());
      linhas.insert(linhas.end(), daTabela.begin(), daTabela.end());
    }
    t.commit();
    return linhas;
  }

  std::unique_ptr<BancosVesk> bancos;
  TempDir guardas;
  std::unique_ptr<AmbientePrincipal> ambiente;
  std::unique_ptr<vesk::TVesk2010> principal;
};

} // namespace

TEST_F(ProgramaPontaAPonta, AYearsWorkThroughTheWindows) {
  platform::ScriptedDialogs& dialogos = bancos->dialogos;

  // 0. Every command of the menus has its window (the analyser's print
  // submenu only holds its items).
  for (const auto& d : vesk::ComandosVesk())
    EXPECT_TRUE(d.comando == Comando::actImprimirAnalise || W().TemExecucao(d.comando)) << d.nome;

  // 1. An empty catalogue: only a new declaration can be made.
  EXPECT_FALSE(W().Acao(Comando::MiAbrir)->isEnabled());
  EXPECT_TRUE(W().Acao(Comando::MiNova)->isEnabled());
  EXPECT_EQ(Controle("SELECT COUNT(*) AS N FROM VESKS")["N"], "0");

  // 2. The new-declaration dialog.
  QuandoAbrir<vesk::TFoNovaDeclaracao>([](vesk::TFoNovaDeclaracao* d) {
    d->DeCpfCnpj()->setFocus();
    d->DeCpfCnpj()->setText(QString::fromLatin1(kCnpj));
    d->DeCpfCnpj()->setModified(true);
    Foca(d->DeNome());
    d->CbAnoRet()->setCurrentText("2009");
    Digita(d->DeNome(), u("EMPRESA PONTA A PONTA LTDA"));
    Foca(d->BbOk());
    d->BbOk()->click();
  });
  ASSERT_TRUE(W().ExecutaComando(Comando::MiNova));
  ASSERT_TRUE(W().DeclaracaoAberta());
  MostraAtiva(principal.get());  // back from the dialog, as the desktop does
  EXPECT_TRUE(fs::exists(Dados() / kArquivo));
  auto vesks = Controle("SELECT NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, ARQUIVO, IN_STATUS FROM VESKS");
  EXPECT_EQ(vesks["NR_PF_PJ"], "112223330001");
  EXPECT_EQ(vesks["AN_RETENCA"], "2009");
  EXPECT_EQ(vesks["NM_NM_EMPR"], "EMPRESA PONTA A PONTA LTDA");
  EXPECT_EQ(vesks["ARQUIVO"], kArquivo);
  EXPECT_EQ(W().windowTitle(), u("Vesk 2010 - EMPRESA PONTA A PONTA LTDA - Versão 1.0"));

  // 3. The header: nature 0, the person responsible before the CNPJ, the
  // person who fills it in with a phone.
  auto& info = Pagina<vesk::TFrInformacoesVesk>(vesk::TFrDeclaracao::TsInformacoes);
  // A new declaration has no nature yet: the clerk picks it, then says the
  // company neither manages funds nor holds court deposits.
  EXPECT_EQ(info.CbTipoDeclarante()->currentIndex(), -1);
  {
    vesk::TVesk& v = W().ObtemDeclaracao();
    QComboBox* natureza = info.CbTipoDeclarante();
    const int i = natureza->findText(platform::cp1252ToQString(v.EntradaNatureza(0)->Descricao()));
    ASSERT_GE(i, 0);
    Foca(natureza);
    natureza->setCurrentIndex(i);
    emit natureza->activated(i);
    Processa();
  }
  if (info.RBNatNao()->isEnabled()) Clica(info.RBNatNao());
  if (info.RbAdvNao()->isEnabled()) Clica(info.RbAdvNao());
  Escreve(info.DeRespNoCnpj(), "52998224725");
  Tab();
  Escreve(info.DblcResponsavel()->Edit(), "11144477735");
  Tab();
  Escreve(info.DeNomeResp(), u("JOSÉ DA SILVA"));
  Escreve(info.DeDDD(), "61");
  Escreve(info.DeTelefone(), "32345678");
  Foca(info.RbNaoRetificadora());
  Processa();
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
  vesks = Controle("SELECT RESP_PF FROM VESKS");
  EXPECT_EQ(vesks["RESP_PF"], "111444777");
  auto resp = Controle("SELECT NM_RESP, ED_DDD, ED_TELEFONE FROM RESPONSAVEIS WHERE NR_PF = '111444777'");
  EXPECT_EQ(resp["NM_RESP"], platform::utf8ToCp1252("JOSÉ DA SILVA"));
  EXPECT_EQ(resp["ED_DDD"], "61");
  EXPECT_EQ(resp["ED_TELEFONE"], "32345678");

  // 4. Two beneficiaries: a person under 0561, a company under 1708.
  auto& benef = Pagina<vesk::TFrBeneficiarios>(vesk::TFrDeclaracao::TsBeneficiariosVesk);
  Beneficiario(benef, "0561", "52998224725", "MARIA JOSÉ");
  Clica(benef.BbAdd());
  Beneficiario(benef, "1708", "11444777000161", "SERVIÇOS GERAIS LTDA");
  Processa();
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
  EXPECT_EQ(Conta("VESK_ITENS"), 2);
  EXPECT_EQ(Conta("BENEFICIARIOS"), 2);
  auto item = Declaracao("SELECT CAST(REND_01 * 100 AS BIGINT) AS R1, CAST(REND_02 * 100 AS BIGINT) AS R2, "
                         "CAST(IRRF_02 * 100 AS BIGINT) AS I2 FROM VESK_ITENS WHERE TRIB_TRIBU = '1708'");
  EXPECT_EQ(item["R1"], "100000");
  EXPECT_EQ(item["R2"], "250050");
  EXPECT_EQ(item["I2"], "10025");
  auto resumo = Declaracao("SELECT TOT_BENEF, CAST(TOT_REND * 100 AS BIGINT) AS R, CAST(TOT_IRRF * 100 AS BIGINT) AS I, "
                           "CAST(TOT_DED * 100 AS BIGINT) AS D "
                           "FROM RESUMOS WHERE E_FONTE_DK = 1");
  EXPECT_EQ(resumo["TOT_BENEF"], "2");
  EXPECT_EQ(resumo["R"], "900100");
  EXPECT_EQ(resumo["I"], "23050");
  EXPECT_EQ(resumo["D"], "11000");

  // 5. The pending-issues window: no error, its file written.
  ASSERT_TRUE(W().ExecutaComando(Comando::MiVerificarPendencias));
  auto* pendencias = static_cast<vesk::TFoPendencias*>(vesk::JanelasPrincipais::FoPendencias.data());
  ASSERT_TRUE(pendencias);
  const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((pendencias->Timer1()->isActive() || pendencias->Frame()->Executando()) &&
         std::chrono::steady_clock::now() < ate)
    QTest::qWait(10);
  Processa();
  EXPECT_EQ(pendencias->Frame()->QtdErros(), 0);
  const std::string verifica = readFile(vesk::ArquivoVerifica());
  EXPECT_NE(verifica.find("11.222.333/0001-81"), std::string::npos);
  pendencias->close();
  Processa();

  // 6. The delivery file, from its command: the generation wizard onto C:,
  // with the text copy, sent through the transmission library, and its
  // receipt printed.
  fs::copy_file(PONKRY32_ARQUIVO, Pasta() / "ponkry32.dll");  // the receipt's signature check
  const fs::path recibo = C() / "recibo.pdf";
  PdfRedirection impressora(QString::fromStdString(recibo.string()));
  std::vector<int> paginas;
  QuandoAbrir<vesk::TFoAssistGeracao>([&](vesk::TFoAssistGeracao* a) {
    a->DBLCUF()->setEditText("DF");
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->FrVeskVerifica()->SemPendencias());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText("c:"));
    a->RbGravaTxtSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    a->RBSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    Clica(a->BtnOK());
  });
  ASSERT_TRUE(W().Acao(Comando::MiGravarWqh)->isEnabled());
  dialogos.clear();
  ASSERT_TRUE(W().ExecutaComando(Comando::MiGravarWqh));
  EXPECT_EQ(paginas, (std::vector<int>{2, 3, 8, 7, 5}));
  EXPECT_EQ(dialogos.texts(), QStringList{u("Fim da Impressão.")});
  EXPECT_TRUE(fs::exists(recibo));
  const std::string pasta = std::string("C:\\Declaracoes Gravadas OZT\\Vesk2010\\") + kCnpj + "\\2009\\";
  const std::string nome = std::string(kCnpj) + "-VESK-2010-2009-ORIGI-NORMAL";
  const std::string entrega = pasta + nome + ".dec";
  EXPECT_TRUE(fs::exists(vesk::CaminhoLocal(entrega)));
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + entrega});
  EXPECT_EQ(Controle("SELECT IN_STATUS FROM VESKS")["IN_STATUS"], "1");
  ASSERT_EQ(DescomprimirVesk(entrega.c_str(), "C:\\SAIDA", nullptr), 1);
  const std::string texto = readFile(vesk::CaminhoLocal(pasta + nome + ".TXT"));
  EXPECT_TRUE(readFile(platform::resolveNoCase(C() / "SAIDA" / "Declar.txt")).ends_with(texto));
  EXPECT_NE(texto.find("MARIA JOS"), std::string::npos);
  EXPECT_NE(texto.find("11444777000161"), std::string::npos);

  const auto conteudo = Conteudo();
  ASSERT_GE(conteudo.size(), 6u);  // header, summary, two items, two beneficiaries

  // 7. The text copy analysed back by the analyser: both beneficiaries
  // accepted, nothing rejected.
  std::vector<QString> contagens;
  QString resultado;
  QuandoAbrir<vesk::TFoAssistAnalise>([&](vesk::TFoAssistAnalise* a) {
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(QString::fromStdString((C() / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009" /
                                                    (nome + ".TXT")).string()));
    Clica(a->BtnAvancar());
    Clica(a->BtnAvancar());
    Clica(a->BtnAvancar());
    resultado = a->LblMsgErro()->text();
    for (int i = 0; i < 2; ++i) contagens.push_back(a->Contagem(i)->text());
    Clica(a->BtnOK());
  });
  dialogos.clear();
  ASSERT_TRUE(W().ExecutaComando(Comando::actAnalisarGravar));
  EXPECT_FALSE(W().DeclaracaoAberta());
  EXPECT_EQ(resultado, u("Declaração não apresentou nenhum problema durante a análise"));
  EXPECT_EQ(contagens, (std::vector<QString>{"2", "0"}));
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();

  // 8. A whole backup.
  bool copiado = false;
  QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* janela) {
    auto* a = static_cast<vesk::TFormAssistCopSeg*>(janela);
    Clica(a->BtnAvancar());
    EXPECT_TRUE(a->RBCopBanco()->isChecked());
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->EdArquivo()->text(), u("D:\\CopSeg\\CopSeg.cmp"));
    Clica(a->BtnAvancar());
    copiado = a->Label7()->text() == u("Sua cópia de segurança foi efetuada com sucesso.");
    Clica(a->BtnOK());
  });
  ASSERT_TRUE(W().ExecutaComando(Comando::MiGravarCopia));
  ASSERT_TRUE(copiado);

  // 9. The declaration deleted in the delete dialog.
  QuandoAbrir<vesk::TFoExcluiDeclaracao>([&](vesk::TFoExcluiDeclaracao* d) {
    ASSERT_EQ(d->Lista()->Linhas().size(), 1u);
    d->Lista()->AlternaSelecao(0);
    dialogos.answer(platform::Result::Yes);
    d->OKBtn()->click();
  });
  ASSERT_TRUE(W().ExecutaComando(Comando::MiExcluir));
  EXPECT_FALSE(fs::exists(Dados() / kArquivo));
  EXPECT_EQ(Controle("SELECT COUNT(*) AS N FROM VESKS")["N"], "0");
  EXPECT_FALSE(W().Acao(Comando::MiAbrir)->isEnabled());

  // 10. The archive restored: the declaration's database comes back as it
  // was backed up, and opens with its items.
  bool restaurado = false;
  QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* janela) {
    auto* a = static_cast<vesk::TFormAssistRestCopSeg*>(janela);
    Clica(a->BtnAvancar());
    EXPECT_TRUE(a->RBCopBanco()->isChecked());
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->EdArquivo()->text(), u("D:\\CopSeg\\CopSeg.cmp"));
    Clica(a->BtnAvancar());
    restaurado = a->Label7()->text() == u("Sua restauração de cópia de segurança foi efetuada com sucesso.");
    Clica(a->BtnOK());
  });
  ASSERT_TRUE(W().ExecutaComando(Comando::MiRestaurarCopia));
  ASSERT_TRUE(restaurado);
  // The engine's check of each restored database writes to it (attachment
  // and transaction counters), so the file is compared by what it holds.
  EXPECT_TRUE(fs::exists(Dados() / kArquivo));
  EXPECT_EQ(Controle("SELECT IN_STATUS FROM VESKS")["IN_STATUS"], "1");
  ASSERT_TRUE(W().Acao(Comando::MiAbrir)->isEnabled());
  QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* d) {
    ASSERT_EQ(d->Lista()->Linhas().size(), 1u);
    d->OKBtn()->click();
  });
  ASSERT_TRUE(W().ExecutaComando(Comando::MiAbrir));
  ASSERT_TRUE(W().DeclaracaoAberta());
  EXPECT_EQ(Conta("VESK_ITENS"), 2);
  EXPECT_EQ(Conteudo(), conteudo);
}
