// The pending-issues frame and window on fixture declarations: a run past
// the limit of listed rows (9,999 errors and warnings, the notice, then
// errors only), a run stopped by the user, two declarations of different
// natures, the go-to arguments, Verifica.xml after each run, runs that do
// not check (the list not written, a failure half-way), and, through
// the main window, the window's life: the main window disabled during the
// run, a close during a run, the close of the declaration refused while the
// check runs, the Alt keys, and the report printed from the window, or,
// with no printer, the message that says why nothing prints.

#include "FerramentasTeste.h"
#include "ReportTestSupport.h"
#include "vesk2010/ui/support/ArquivoBloqueado.h"

#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportOutput.h"
#include "support/PdfRedirection.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QCheckBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <chrono>
#include <functional>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

QString Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }
QString u(const char* t) { return QString::fromUtf8(t); }
std::string U(const std::string& cp1252) { return Q(cp1252).toStdString(); }

// Rows compared as UTF-8 with every field.
struct Row {
  std::string descricao, aQuemPertence, quemEh;
  int gravidade, objeto;
  bool operator==(const Row&) const = default;
};
std::vector<Row> Rows(const std::vector<LinhaPendencia>& linhas) {
  std::vector<Row> r;
  for (const LinhaPendencia& l : linhas)
    r.push_back({U(l.descricao.substr(0, 160)), l.aQuemPertence, l.quemEh, l.gravidade, l.objeto});
  return r;
}
std::ostream& operator<<(std::ostream& o, const Row& r) {
  return o << '[' << r.descricao << "|" << r.aQuemPertence << "|" << r.quemEh << "|" << r.gravidade << "|" << r.objeto
           << ']';
}

// Verifica.xml read back: its declaration and one row per element.
std::vector<Row> LeVerifica() {
  const std::string texto = readFile(ArquivoVerifica());
  EXPECT_EQ(texto.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Verifica>\r\n", 0), 0u);
  EXPECT_NE(texto.find("</Verifica>"), std::string::npos);
  auto atributo = [](const std::string& elemento, const std::string& nome) {
    const std::size_t i = elemento.find(" " + nome + "=\"");
    if (i == std::string::npos) return std::string("?");
    const std::size_t de = i + nome.size() + 3;
    std::string valor = elemento.substr(de, elemento.find('"', de) - de);
    std::string r;
    for (std::size_t k = 0; k < valor.size(); ++k) {
      if (valor[k] != '&') {
        r += valor[k];
        continue;
      }
      const std::size_t fim = valor.find(';', k);
      const std::string ent = valor.substr(k + 1, fim - k - 1);
      r += ent == "amp" ? '&' : ent == "lt" ? '<' : ent == "gt" ? '>' : ent == "quot" ? '"' : static_cast<char>(std::stoi(ent.substr(1)));
      k = fim;
    }
    return r;
  };
  std::vector<Row> r;
  for (std::size_t i = texto.find("<Linha "); i != std::string::npos; i = texto.find("<Linha ", i + 1)) {
    const std::string e = texto.substr(i, texto.find("/>", i) - i);
    r.push_back({U(atributo(e, "DESCRICAO")), atributo(e, "A_QUEM_PERTENCE"), atributo(e, "QUEM_EH"),
                 std::stoi(atributo(e, "GRAVIDADE")), std::stoi(atributo(e, "OBJETO"))});
  }
  return r;
}

std::string Tipo(const Row& r) { return r.descricao.substr(0, 2); }

// Items of the declarant's own source stored in one bulk pass: n individuals
// from Cpf(inicio) under the code, with those values.
void Importa(TVesk& v, int inicio, int n, const char* codigo, const std::vector<Valor>& valores) {
  TColecaoVeskItem colecao(v, v);
  colecao.DefineImportacao(true);
  colecao.DefineModoLista(1);
  colecao.DefineInterativo(false);
  auto item = TVeskItem::Create(v, v);
  for (int i = 0; i < n; ++i) {
    item->Limpa();
    const std::string ni = std::string(codigo) == "1708" ? std::to_string(10000000000000LL + 1000 * (inicio + i))
                                                         : Cpf(inicio + i);
    std::string cnpj = ni;
    if (ni.size() == 14) cnpj = ni.substr(0, 12) + TNi::CalculaDVCnpj(ni.substr(0, 12));
    item->Beneficiario().AtribuiNi(cnpj);
    item->Beneficiario().Nome.CarregaNome(cnpj.size() == 11 ? "JOSE DA SILVA" : "EMPRESA LTDA");
    TCodigoRetencao& linha = item->CodigoRetencao();
    linha.DefineCodigo(codigo);
    linha.Ano = v.ObtemAnoCalendario();
    linha.DefineAnexo(item->AnexoCodigo);
    v.ObtemCodigosRetencao().CarregaCodigo(linha);
    Poe(*item, valores);
    ASSERT_TRUE(TColecaoVeskItem::Gravado(colecao.GravaItem(*item)));
  }
  colecao.DefineImportacao(false);
  colecao.AtualizaEstatisticas({});
}

// Twelve months of 200.000,00 to an individual: a warning a month.
std::vector<Valor> Grandes() {
  std::vector<Valor> v;
  for (int m = 1; m <= 12; ++m) v.push_back({"I", m, 20000000});
  return v;
}

// The frame in a window of its own, on a company declaration with a clean
// header.
class Pendencias : public ::testing::Test {
protected:
  void SetUp() override {
    Identifica(d.vesk, "EMPRESA TESTE");
    d.vesk.CalculaRegras2007();
    d.vesk.AtribuiNatureza(d.vesk.EntradaNatureza(0));
    d.vesk.DefineScp(false);
    d.Catalogo().Grava(d.vesk);
    auto* l = new QVBoxLayout(&janela);
    frame = new TFrVeskVerifica(&janela);
    l->addWidget(frame);
    janela.resize(610, 400);
    janela.Mostra();
  }
  static std::string Chave(const TVesk& v) { return v.ObtemAnoCalendario() + v.ObtemContribuinte().ObtemNiSemDV(); }
  int Executa(std::vector<std::string> chaves) {
    frame->ListaChaves = std::move(chaves);
    int contador = -1;
    frame->Executa(contador);
    Processa();
    return contador;
  }
  std::vector<Row> Linhas() const { return Rows(frame->Linhas()); }
  // The same check on a bare list, as the wizards' model runs it.
  std::vector<Row> Modelo(ListaPendencias& lista) {
    TErros e;
    TVesk v;
    v.DefineErros(&e);
    v.DefineVeskDk(d.vesk.ObtemVeskDk());
    EXPECT_TRUE(d.Catalogo().AbreDeclaracao(v));
    lista.AdicionaCabecalhoDeclaracao(v.ObtemContribuinte().ObtemNiFormatado(), v.ObtemContribuinte().Nome.ObtemTexto(),
                                      v.ObtemAnoCalendario());
    int contador = 0;
    VerificaDeclaracao(v, lista, contador);
    std::vector<Row> r = Rows(lista.Linhas());
    if (!r.empty() && r.back().descricao.empty()) r.pop_back();
    return r;
  }

  DeclaracaoTeste d{ferramentasteste::kDeclarante, "2009", "EMPRESA TESTE"};
  JanelaTeste janela;
  TFrVeskVerifica* frame = nullptr;
};

const std::string kAviso = "ATINGIDOS 9999 AVISOS OU ERROS! AGORA SOMENTE ERROS SERÃO MOSTRADOS.";

} // namespace

TEST_F(Pendencias, PastTheLimitOnlyErrorsAreListedAndEverythingIsCounted) {
  // 860 individuals with twelve warnings each, then three items without
  // values, errors.
  Importa(d.vesk, 1, 860, "0561", Grandes());
  Importa(d.vesk, 901, 3, "0561", {});
  EXPECT_EQ(frame->PanelNumErros()->text(), "0000000");
  EXPECT_EQ(Executa({Chave(d.vesk)}), 863);

  ListaPendencias modelo;
  const std::vector<Row> esperado = Modelo(modelo);
  const std::vector<Row> linhas = Linhas();
  EXPECT_EQ(linhas, esperado);
  EXPECT_EQ(frame->QtdAvisos(), 860 * 12);
  EXPECT_EQ(frame->QtdErros(), 3);
  EXPECT_EQ(modelo.QtdErros(), 3);
  EXPECT_EQ(frame->PanelNumErros()->text(), QString::number(frame->QtdErros()));
  EXPECT_EQ(frame->PanelNumAvisos()->text(), "10320");
  EXPECT_EQ(frame->PnVerificados()->text(), "863");

  // 9,999 detailed rows, the notice between blank rows, then errors only.
  std::size_t aviso = 0;
  int detalhadas = 0;
  for (std::size_t i = 0; i < linhas.size() && !aviso; ++i) {
    if (linhas[i].descricao == "08" + kAviso) aviso = i;
    if (Tipo(linhas[i]) == "00" || Tipo(linhas[i]) == "01") ++detalhadas;
  }
  ASSERT_GT(aviso, 0u);
  EXPECT_EQ(detalhadas, 9999);
  EXPECT_EQ(linhas[aviso - 1].descricao, "");
  EXPECT_EQ(Tipo(linhas[aviso - 2]), "00");
  EXPECT_EQ(linhas[aviso + 1].descricao, "");
  EXPECT_EQ((Row{"08" + kAviso, "", "", 255, 255}), linhas[aviso]);
  int errosDepois = 0;
  for (std::size_t i = aviso + 1; i < linhas.size(); ++i) {
    EXPECT_NE(Tipo(linhas[i]), "00") << i;
    if (Tipo(linhas[i]) == "01") ++errosDepois;
  }
  EXPECT_EQ(errosDepois, frame->QtdErros());
  EXPECT_FALSE(frame->CkbAvisos()->isChecked());
  EXPECT_FALSE(frame->CkbAvisos()->isEnabled());
  EXPECT_FALSE(frame->SemPendencias());
  // The grid shows every row and stands on the last.
  EXPECT_EQ(frame->DbgErrosEncontrados()->model()->rowCount(), static_cast<int>(linhas.size()));
  EXPECT_EQ(frame->LinhaAtual(), static_cast<int>(linhas.size()) - 1);
  EXPECT_EQ(LeVerifica(), linhas);
  EXPECT_FALSE(frame->BbStop()->isEnabled());
  EXPECT_TRUE(frame->BbImprimir()->isEnabled());
  EXPECT_FALSE(janela.grab().isNull());
}

TEST_F(Pendencias, AStoppedRunKeepsItsRowsAndLeavesTheScpFlag) {
  Importa(d.vesk, 1, 800, "0561", Grandes());
  frame->ScpUltima = true;
  QTimer parada;
  int linhasNaParada = -1;
  QObject::connect(&parada, &QTimer::timeout, [&] {
    if (frame->Linhas().size() > 300 && frame->BbStop()->isEnabled()) {
      linhasNaParada = static_cast<int>(frame->Linhas().size());
      frame->BbStop()->click();
    }
  });
  parada.start(1);
  const int contador = Executa({Chave(d.vesk)});
  parada.stop();
  ASSERT_GT(linhasNaParada, 0);
  EXPECT_LT(contador, 800);
  EXPECT_TRUE(frame->Interrompida());
  EXPECT_FALSE(frame->SemPendencias());
  EXPECT_TRUE(frame->ScpUltima);
  EXPECT_TRUE(frame->LabelStop()->isVisible());
  EXPECT_FALSE(frame->LabelMens()->isVisible());
  EXPECT_FALSE(frame->BbStop()->isEnabled());
  EXPECT_TRUE(frame->BbImprimir()->isEnabled());
  EXPECT_GE(static_cast<int>(frame->Linhas().size()), linhasNaParada);
  EXPECT_LT(frame->QtdAvisos(), 800 * 12);
  EXPECT_EQ(LeVerifica(), Linhas());

  // The next run starts afresh: the list file is rewritten.
  frame->ListaChaves.clear();
  int n = 0;
  frame->Executa(n);
  EXPECT_TRUE(frame->Linhas().empty());
  EXPECT_TRUE(LeVerifica().empty());
  EXPECT_TRUE(frame->SemPendencias());
  EXPECT_FALSE(frame->LabelStop()->isVisible());
  EXPECT_EQ(frame->PanelNumAvisos()->text(), "0");
}

TEST_F(Pendencias, ASecondEstablishmentOfAnotherNatureGetsError158AndItsGoTo) {
  Importa(d.vesk, 1, 1, "0561", {{"I", 1, 100000}});
  // A branch of the same company, nature 1.
  const std::string filial = std::string("112223330002") + TNi::CalculaDVCnpj("112223330002");
  TErros errosFilial;
  TVesk outra;
  outra.DefineErros(&errosFilial);
  outra.ObtemContribuinte().AtribuiNi(filial);
  outra.AtribuiAnoCalendario("2009");
  Identifica(outra, "EMPRESA TESTE FILIAL");
  outra.CalculaRegras2007();
  outra.AtribuiNatureza(outra.EntradaNatureza(1));
  d.Catalogo().IncluiDeclaracao(outra);
  d.Catalogo().Grava(outra);
  Importa(outra, 1, 1, "0561", {{"I", 1, 100000}});
  std::vector<std::tuple<std::string, std::string, int>> idas;
  frame->AoLocalizar = [&](const std::string& a, const std::string& q, int o) { idas.emplace_back(a, q, o); };

  Executa({Chave(d.vesk), Chave(outra)});
  const std::vector<Row> linhas = Linhas();
  const std::string filialFormatada = outra.ObtemContribuinte().ObtemNiFormatado();
  const Row erro158{"01" + U(TErro::FormataMensagem(158, {})), outra.ObtemFonteDk(), filialFormatada, 1, 8};
  std::size_t cabecalho = 0;
  for (std::size_t i = 0; i < linhas.size(); ++i)
    if (linhas[i].descricao.rfind("08" + filialFormatada, 0) == 0) cabecalho = i;
  ASSERT_GT(cabecalho, 0u);
  EXPECT_EQ(linhas[0].descricao, "0811.222.333/0001-81     EMPRESA TESTE     Ano-calendário: 2009");
  EXPECT_EQ(linhas[cabecalho].descricao, "08" + filialFormatada + "     EMPRESA TESTE FILIAL     Ano-calendário: 2009");
  ASSERT_GT(linhas.size(), cabecalho + 2);
  EXPECT_EQ(linhas[cabecalho + 1].descricao, "10Identificação do declarante");
  EXPECT_EQ(linhas[cabecalho + 2], erro158);
  int vezes = 0;
  for (const Row& r : linhas) vezes += r == erro158;
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(frame->QtdErros(), 1);
  // The file keeps the keys whole (a formatted CNPJ is longer than 12).
  EXPECT_EQ(LeVerifica(), linhas);

  // Go to: refused on a header row, done on the error row with its fields.
  frame->DbgErrosEncontrados()->setCurrentIndex(frame->DbgErrosEncontrados()->model()->index(cabecalho, 0));
  EXPECT_FALSE(frame->BbLocalizar()->isEnabled());
  DuploClique(frame->DbgErrosEncontrados(), frame->DbgErrosEncontrados()->model()->index(cabecalho, 0));
  EXPECT_TRUE(idas.empty());
  DuploClique(frame->DbgErrosEncontrados(), frame->DbgErrosEncontrados()->model()->index(cabecalho + 2, 0));
  ASSERT_EQ(idas.size(), 1u);
  EXPECT_EQ(idas[0], std::make_tuple(outra.ObtemFonteDk(), filialFormatada, 8));
  EXPECT_TRUE(janela.isMinimized());
  // Tab in the grid goes on in reading order: the box on its left.
  janela.showNormal();
  MostraAtiva(&janela);
  Foca(frame->DbgErrosEncontrados());
  Tab();
  EXPECT_EQ(Focado()->objectName(), "CkbAvisos");
}

TEST_F(Pendencias, EmbeddedInAWizardItHasNoStopNorGoTo) {
  frame->PermiteLocalizar = false;
  frame->SetaModoJanela(false);
  Importa(d.vesk, 1, 1, "0561", {});  // an item without values: an error
  Executa({Chave(d.vesk)});
  EXPECT_FALSE(frame->BbStop()->isVisible());
  EXPECT_FALSE(frame->BbLocalizar()->isVisible());
  EXPECT_EQ(frame->QtdErros(), 1);
  // The last blank row is gone.
  ASSERT_FALSE(frame->Linhas().empty());
  EXPECT_FALSE(frame->Linhas().back().descricao.empty());
  // A key whose declaration is not stored is skipped without a row.
  Executa({"2009112223339999"});
  EXPECT_TRUE(frame->Linhas().empty());
  EXPECT_TRUE(frame->SemPendencias());
}

// A list that cannot be written (the file immutable, a folder in its place)
// stops the check before it starts: the box says why, naming the file as
// its drive names it, and the frame shows no count and nothing to print,
// never a check without errors. Once the file can be written the next run
// checks.
TEST_F(Pendencias, AListThatCannotBeWrittenIsNoCheck) {
  platform::DriveTable::instance().setDrive('D', {d.bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
  Importa(d.vesk, 1, 1, "0561", {});  // an item without values: an error
  auto* falha = frame->findChild<QLabel*>(QStringLiteral("LabelFalha"));
  ASSERT_TRUE(falha);
  int impressoes = 0;
  ImprimeRelatorioPendencias = [&](bool, TFrVeskVerifica&) { ++impressoes; };
  struct Caso {
    ArquivoBloqueado::Modo modo;
    const char* causa;
  };
  const Caso casos[] = {
      {ArquivoBloqueado::Modo::Imutavel,
       "O arquivo D:\\DADOS\\Verifica.xml é somente leitura ou está protegido contra gravação. Permita a gravação "
       "do arquivo e tente novamente."},
      {ArquivoBloqueado::Modo::Pasta,
       "Há uma pasta com o nome do arquivo D:\\DADOS\\Verifica.xml. Retire ou renomeie a pasta e tente novamente."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.causa);
    // A run that checked, then one whose list cannot be written.
    Executa({Chave(d.vesk)});
    ASSERT_EQ(frame->QtdErros(), 1);
    janela.Mensagens();
    ArquivoBloqueado bloqueado(ArquivoVerifica(), c.modo);
    if (!bloqueado.Pronto()) GTEST_SKIP() << "no immutable files here";
    EXPECT_EQ(Executa({Chave(d.vesk)}), 0);
    EXPECT_EQ(janela.Mensagens(), QStringList{u("Não foi possível gravar a lista de pendências. ") + u(c.causa) +
                                              u("\nA declaração não foi verificada.")});
    EXPECT_FALSE(frame->SemPendencias());
    EXPECT_TRUE(frame->Linhas().empty());
    EXPECT_EQ(frame->DbgErrosEncontrados()->model()->rowCount(), 0);
    for (QLabel* contador : {frame->PanelNumErros(), frame->PanelNumAvisos(), frame->PnVerificados()})
      EXPECT_EQ(contador->text(), QString()) << contador->objectName().toStdString();
    EXPECT_TRUE(falha->isVisible());
    EXPECT_EQ(falha->text(), u("Verificação de pendências não realizada! "));
    EXPECT_FALSE(frame->LabelMens()->isVisible());
    EXPECT_FALSE(frame->BbImprimir()->isEnabled());
    // The print menu's entries press the button as it is: nothing prints.
    frame->BbImprimirClick();
    EXPECT_EQ(impressoes, 0);
    EXPECT_TRUE(janela.Mensagens().isEmpty());

    bloqueado.Solta();
    Executa({Chave(d.vesk)});
    EXPECT_EQ(frame->QtdErros(), 1);
    EXPECT_EQ(frame->PanelNumErros()->text(), "1");
    EXPECT_FALSE(falha->isVisible());
    EXPECT_TRUE(frame->LabelMens()->isVisible());
    EXPECT_EQ(LeVerifica(), Linhas());
    EXPECT_TRUE(janela.Mensagens().isEmpty());
  }
  ImprimeRelatorioPendencias = nullptr;
  platform::DriveTable::instance().reset();
}

// A run that ends half-way by a failure (here a key whose year the
// declaration refuses) is no check without errors either.
TEST_F(Pendencias, ARunEndedByAFailureIsNoCheck) {
  Importa(d.vesk, 1, 1, "0561", {{"I", 1, 100000}});
  EXPECT_ANY_THROW(Executa({"1999" + d.vesk.ObtemContribuinte().ObtemNiSemDV()}));
  EXPECT_EQ(frame->QtdErros(), 0);
  EXPECT_FALSE(frame->Interrompida());
  EXPECT_FALSE(frame->SemPendencias());
  auto* falha = frame->findChild<QLabel*>(QStringLiteral("LabelFalha"));
  ASSERT_TRUE(falha);
  EXPECT_TRUE(falha->isVisible());
  // The next run that ends checks.
  Executa({Chave(d.vesk)});
  EXPECT_TRUE(frame->SemPendencias()) << frame->QtdErros();
  EXPECT_FALSE(falha->isVisible());
}

// --- the window, through the main window --------------------------------------------------------------

namespace {

class PendenciasPrincipal : public Principal {
protected:
  // The command, and the events until the window's check has run.
  TFoPendencias* Verifica() {
    EXPECT_TRUE(principal->ExecutaComando(Comando::MiVerificarPendencias));
    TFoPendencias* j = FoPendencias();
    if (!j) return nullptr;
    EXPECT_TRUE(AguardaVerificacao(j)) << "the check did not end";
    return j;
  }
  // Waits (pumping events) until the condition holds.
  static bool Espera(const std::function<bool()>& condicao, int ms = 5000) {
    const auto ate = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condicao() && std::chrono::steady_clock::now() < ate) QTest::qWait(5);
    return condicao();
  }
};

// Stores many items that give warnings, so that a run lasts.
void Longa(TVesk& v) {
  Beneficiarios(v);
  Importa(v, 100, 300, "0561", Grandes());
}

} // namespace

TEST_F(PendenciasPrincipal, TheWindowChecksTheOpenDeclarationAndGoesToAField) {
  TVesk2010& w = Abre("2009", [](TVesk& v) {
    Beneficiarios(v);
    Grava(v, nullptr, "0588", Cpf(9), "SEM VALORES", {});  // error 107 on its values
  });
  bool desabilitada = false;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (FoPendencias() && FoPendencias()->Frame()->Executando() && !w.isEnabled()) desabilitada = true;
  });
  vigia.start(1);
  TFoPendencias* j = Verifica();
  vigia.stop();
  ASSERT_TRUE(j);
  EXPECT_TRUE(desabilitada);
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(JanelasPrincipais::FoPendencias.data(), j);
  EXPECT_EQ(j->windowTitle(), "Verificação de pendências");
  EXPECT_EQ(j->size(), QSize(610, 222));
  EXPECT_TRUE(j->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(j->parentWidget(), nullptr);
  // At the foot of the main window, centred.
  EXPECT_EQ(j->frameGeometry().left(), w.frameGeometry().left() + (w.frameGeometry().width() - j->frameGeometry().width()) / 2);
  EXPECT_EQ(j->frameGeometry().bottom(), w.frameGeometry().bottom() - 12);
  TFrVeskVerifica& f = *j->Frame();
  EXPECT_EQ(f.ListaChaves, std::vector<std::string>{"2009112223330001"});
  EXPECT_FALSE(j->grab().isNull());
  // While it exists the model's messages show nothing.
  EXPECT_EQ(TErro::MostraMensagem("x", TipoDialogo::Erro), 0);
  EXPECT_TRUE(dialogos.shown().empty());

  // The item's error: go to it.
  const auto& linhas = f.Linhas();
  int erro = -1;
  for (std::size_t i = 0; i < linhas.size(); ++i)
    if (linhas[i].descricao.rfind("01", 0) == 0 && linhas[i].objeto != 255) erro = static_cast<int>(i);
  ASSERT_GE(erro, 0);
  const std::string item = linhas[static_cast<std::size_t>(erro)].quemEh;
  EXPECT_EQ(item, Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE TRIB_TRIBU = '0588'")["VESK_ITEM_DK"]);
  DuploClique(f.DbgErrosEncontrados(), f.DbgErrosEncontrados()->model()->index(erro, 0));
  EXPECT_TRUE(j->isMinimized());
  auto& beneficiarios = *static_cast<TFrBeneficiarios*>(w.FrDeclaracao()->Frame(TFrDeclaracao::TsBeneficiariosVesk));
  EXPECT_EQ(w.FrDeclaracao()->PaginaAtiva(), TFrDeclaracao::TsBeneficiariosVesk);
  ASSERT_TRUE(beneficiarios.Item());
  EXPECT_EQ(beneficiarios.Item()->VeskItemDk(), item);

  // The command again: the same window, back from minimised, a new run.
  TFoPendencias* k = Verifica();
  EXPECT_EQ(k, j);
  EXPECT_FALSE(j->isMinimized());
  EXPECT_EQ(Rows(f.Linhas()).size(), linhas.size());

  // Alt keys but its own letters do nothing in it (not even the main
  // window's); Alt+F4 closes it.
  int sinais = 0;
  auto* alt = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), j);
  QObject::connect(alt, &QShortcut::activated, [&] { ++sinais; });
  MostraAtiva(j);
  const int pagina = w.FrDeclaracao()->PaginaAtiva();
  QWidget* foco = Focado() ? Focado() : j;
  Tecla(foco, Qt::Key_X, Qt::AltModifier);
  Tecla(foco, Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(sinais, 0);
  EXPECT_EQ(w.FrDeclaracao()->PaginaAtiva(), pagina);
  Tecla(foco, Qt::Key_F4, Qt::AltModifier);
  Processa();
  EXPECT_EQ(FoPendencias(), nullptr);
  EXPECT_EQ(JanelasPrincipais::FoPendencias.data(), nullptr);
  EXPECT_TRUE(w.DeclaracaoAberta());
}

// Every command of the window by keys: Tab in reading order (the list, the
// box on the left, the buttons left to right), each with its Alt letter,
// Enter on an issue locates it, and a letter reaches the window.
TEST_F(PendenciasPrincipal, EveryCommandIsReachedByKeysInReadingOrder) {
  TVesk2010& w = Abre("2009", [](TVesk& v) {
    Beneficiarios(v);
    Grava(v, nullptr, "0588", Cpf(9), "SEM VALORES", {});  // error 107 on its values
  });
  TFoPendencias* j = Verifica();
  ASSERT_TRUE(j);
  TFrVeskVerifica& f = *j->Frame();
  MostraAtiva(j);
  QAbstractItemView* lista = f.DbgErrosEncontrados();
  const auto& linhas = f.Linhas();
  int erro = -1;
  for (std::size_t i = 0; i < linhas.size(); ++i)
    if (linhas[i].descricao.rfind("01", 0) == 0 && linhas[i].objeto != 255) erro = static_cast<int>(i);
  ASSERT_GE(erro, 0);
  Foca(lista);
  lista->setCurrentIndex(lista->model()->index(erro, 0));  // an issue that can be located
  std::vector<std::string> ordem;
  for (int i = 0; i < 4; ++i) {
    Tecla(Focado(), Qt::Key_Tab);
    ordem.push_back(Focado() ? Focado()->objectName().toStdString() : "");
  }
  EXPECT_EQ(ordem, (std::vector<std::string>{"CkbAvisos", "BbLocalizar", "BbImprimir", lista->objectName().toStdString()}));
  for (const char* nome : {"CkbAvisos", "BbLocalizar", "BbImprimir", "BbStop"})
    EXPECT_TRUE(j->findChild<QAbstractButton*>(nome)->text().contains('&')) << nome;
  int letras = 0;
  auto* d = new QShortcut(QKeySequence(Qt::Key_D), j);
  QObject::connect(d, &QShortcut::activated, [&] { ++letras; });
  Tecla(Focado(), Qt::Key_D);
  EXPECT_EQ(letras, 1);

  Foca(lista);
  lista->setCurrentIndex(lista->model()->index(erro, 0));
  Tecla(lista, Qt::Key_Return);
  EXPECT_TRUE(j->isMinimized());
  EXPECT_EQ(w.FrDeclaracao()->PaginaAtiva(), TFrDeclaracao::TsBeneficiariosVesk);
}

TEST_F(PendenciasPrincipal, ClosingDuringARunStopsItAndTheDeclarationStaysOpen) {
  TVesk2010& w = Abre("2009", Longa);
  // During the run: the declaration's close is refused (it stays open),
  // then the window is closed by the user.
  bool fechou = true;
  int linhasNoFechamento = -1;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    TFoPendencias* j = FoPendencias();
    if (!j || !j->Frame()->Executando() || j->Frame()->Linhas().size() < 200 || linhasNoFechamento >= 0) return;
    linhasNoFechamento = static_cast<int>(j->Frame()->Linhas().size());
    fechou = w.FecharDeclaracao();
    j->close();
  });
  vigia.start(1);
  ASSERT_TRUE(w.ExecutaComando(Comando::MiVerificarPendencias));
  QPointer<TFoPendencias> j = FoPendencias();
  ASSERT_TRUE(j);
  ASSERT_TRUE(Espera([&] { return linhasNoFechamento >= 0; }, 60000));
  vigia.stop();
  EXPECT_FALSE(fechou);
  EXPECT_TRUE(w.DeclaracaoAberta());
  // The check stops at its next poll; the window goes about 100 ms later.
  ASSERT_TRUE(Espera([&] { return FoPendencias() == nullptr; }, 5000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(j.isNull());
  EXPECT_TRUE(w.isEnabled());
  const std::vector<Row> gravadas = LeVerifica();
  EXPECT_GE(static_cast<int>(gravadas.size()), linhasNoFechamento);
  EXPECT_LT(gravadas.size(), 300u * 12);
  // Now nothing holds the declaration.
  EXPECT_TRUE(w.FecharDeclaracao());
  EXPECT_FALSE(w.DeclaracaoAberta());
}

TEST_F(PendenciasPrincipal, TheReportPrintsTheListFromThePreview) {
  LigaRelatorios();
  testsupport::TempDir pasta;
  PdfRedirection pdf(QString::fromStdString((pasta.path() / "impresso.pdf").string()));
  Abre("2009", [](TVesk& v) {
    Beneficiarios(v);
    Grava(v, nullptr, "0588", Cpf(9), "SEM VALORES", {});
    Importa(v, 200, 2, "0561", Grandes());
  });
  TFoPendencias* j = Verifica();
  ASSERT_TRUE(j);
  TFrVeskVerifica& f = *j->Frame();
  ASSERT_TRUE(f.BbImprimir()->isEnabled());
  const auto acima = [j] { return j->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); };
  EXPECT_TRUE(acima());
  QStringList vistas;
  QTimer vigia;
  bool visto = false, acimaDaVista = true;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* janela = platform::report::PreviewWindow::current();
    if (!janela || !janela->generationEnded() || visto) return;
    visto = true;
    // The preview opened from the window stands above it.
    acimaDaVista = acima();
    const QString arquivo = QString::fromStdString((pasta.path() / "visto.pdf").string());
    platform::report::writePdf(*janela->view().pageStore(), arquivo, QStringLiteral("Teste"), 1,
                               janela->view().pageStore()->count());
    for (const QString& p : reporttest::pdfPages(arquivo))
      for (const QString& l : p.split('\n'))
        if (!l.simplified().isEmpty()) vistas << l.simplified();
    // A second request while the report is shown does nothing.
    f.BbImprimir()->click();
    EXPECT_EQ(platform::report::PreviewWindow::current(), janela);
    janela->setPrintDialog([](const platform::report::PrintChoice& proposta, int) { return std::optional(proposta); });
    janela->print();
    janela->closeButton();
  });
  vigia.start(10);
  f.BbImprimir()->click();
  vigia.stop();
  ASSERT_TRUE(visto);
  EXPECT_FALSE(acimaDaVista);
  EXPECT_TRUE(acima());
  EXPECT_EQ(vistas.value(0), "Verificação de pendências Vesk 2010");
  EXPECT_TRUE(vistas.contains("11.222.333/0001-81 EMPRESA TESTE Ano-calendário: 2009"));
  EXPECT_TRUE(vistas.contains("Identificação do declarante"));
  bool erro = false, aviso = false;
  for (const QString& l : vistas) {
    erro = erro || l.startsWith("ERRO : ");
    aviso = aviso || l.startsWith("AVISO: ");
  }
  EXPECT_TRUE(erro);
  EXPECT_TRUE(aviso);
  EXPECT_TRUE(vistas.contains(QStringLiteral("Total de erros: %1").arg(f.QtdErros(), 4, 10, QLatin1Char('0'))));
  EXPECT_TRUE(vistas.contains(QStringLiteral("Total de avisos: %1").arg(f.QtdAvisos(), 4, 10, QLatin1Char('0'))));
  QStringList impressas;
  for (const QString& p : reporttest::pdfPages(QString::fromStdString((pasta.path() / "impresso.pdf").string())))
    for (const QString& l : p.split('\n'))
      if (!l.simplified().isEmpty()) impressas << l.simplified();
  EXPECT_EQ(impressas, vistas);
}

// No printer installed: "Imprimir" tells the clerk why nothing prints, the
// window being open, and nothing is printed.
TEST_F(PendenciasPrincipal, WithoutAPrinterThePrintButtonSaysWhy) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  LigaRelatorios();
  PdfRedirection semPdf{QString()};
  Abre("2009");
  TFoPendencias* j = Verifica();
  ASSERT_TRUE(j);
  ASSERT_TRUE(j->Frame()->BbImprimir()->isEnabled());
  dialogos.clear();
  Clica(j->Frame()->BbImprimir());
  EXPECT_EQ(dialogos.texts(), QStringList{platform::cp1252ToQString(TErro::ObtemMensagem(182))});
  EXPECT_EQ(platform::report::PreviewWindow::current(), nullptr);
  EXPECT_EQ(FoPendencias(), j);
}
