// The import wizard end to end, offscreen on a real program folder: a text
// of the layout writers into a new declaration, a text into a declaration
// that already holds its beneficiaries (the overlay, its sums and the
// answer applied to all), a delivery file of the generation (unpacked, its
// court annex previewed in the process form), a failed import on page 12,
// Cancel on each work page, and the entry routine's outputs.
#include "ImportacaoTeste.h"

#include "support/ConteinerTeste.h"

#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "vesk2010/ui/support/ModalTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace importacaoteste;
using testsupport::Clica;
using testsupport::Cpf;

namespace {

using B = std::vector<bool>;

QStringList Contadores(const TFoAssistImportacao& a) {
  QStringList l;
  for (QLabel* r : a.LbContadores()) l << r->text();
  return l;
}

QString Caixa(TFoAssistImportacao& a, const char* nome) {
  auto* c = a.findChild<vesk::TVeskEdit*>(QString::fromLatin1(nome));
  return c ? c->text() : QStringLiteral("<none>");
}

std::string Celula(TFoAssistImportacao& a, int col, int row) {
  return a.GrdImpDecl()->ObtemTextoCelula(col, row).toStdString();
}

// The writers' text of textoteste::DeclaracaoCompleta: the declarant (a
// fund administrator and court depositary of 2009), two beneficiaries in
// each of its own source, a fund and a court process.
fs::path TextoCompleto(Programa& p, const char* nome = "Completa.txt") {
  textoteste::DeclaracaoCompleta dc;
  EXPECT_TRUE(dc.Escreve(p.Entrada() / nome));
  return p.Entrada() / nome;
}

} // namespace

TEST(AssistImportacao, AWritersTextComesIntoANewDeclaration) {
  Programa p;
  const fs::path texto = TextoCompleto(p);
  Assistente w(p);
  TFoAssistImportacao& a = w.a;
  w.Arquivo(texto);
  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 4);
  EXPECT_TRUE(p.bancos.dialogos.shown().empty()) << p.bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(a.DeclaracaoTrabalho().ObtemNatureza()->Codigo(), 3);
  EXPECT_EQ(a.DeclaracaoTrabalho().AdministradorFundos, 1);
  EXPECT_TRUE(a.RBAdSim()->isChecked());

  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 5);
  EXPECT_EQ(a.AnoLeiauteAmostra, "2010");
  EXPECT_EQ(Celula(a, 1, 1), "2");
  EXPECT_EQ(Celula(a, 3, 1), "0561");
  EXPECT_EQ(Celula(a, 1, 3), "5");
  EXPECT_EQ(Celula(a, 3, 3), "6800");
  // The court annex in the process form: the process number, then the code.
  EXPECT_EQ(Celula(a, 1, 5), "8");
  EXPECT_EQ(Celula(a, 2, 5), "12345678901234567");
  EXPECT_EQ(Celula(a, 3, 5), "5936");
  EXPECT_EQ(Celula(a, 1, 7), "");

  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 7) << a.LErro()->text().toStdString();
  EXPECT_EQ(a.ResultadoImportacao, 0);
  EXPECT_EQ(Contadores(a), (QStringList{"1", "6", "0", "0", "0", "0", "1", "1", "0"}));
  EXPECT_FALSE(a.LbContadores()[0]->isVisibleTo(&a));
  EXPECT_TRUE(a.CheckMostrRel()->isHidden());
  EXPECT_TRUE(a.LbErrosEncontrados()->isHidden());
  EXPECT_EQ(w.Botoes(), (B{false, false, true, false}));
  EXPECT_EQ(a.BtnOK()->text(), u("&Fechar"));
  EXPECT_EQ(a.Gauge1()->Progress(), 100);
  EXPECT_TRUE(p.bancos.dialogos.shown().empty()) << p.bancos.dialogos.texts().join("|").toStdString();

  // The catalogue, the items and the sources read back.
  const auto linha = Programa::Catalogado("SELECT NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, IN_STATUS FROM VESKS");
  EXPECT_EQ(linha.at("NR_PF_PJ"), "112223330001");
  EXPECT_EQ(linha.at("AN_RETENCA"), "2009");
  EXPECT_EQ(linha.at("NM_NM_EMPR"), "EMPRESA TESTE");
  EXPECT_EQ(linha.at("IN_STATUS"), "0");
  EXPECT_EQ(Programa::Conta("SELECT COUNT(*) AS N FROM VESK_ITENS"), 6);
  EXPECT_EQ(Programa::Conta("SELECT COUNT(*) AS N FROM FONTES"), 3);
  EXPECT_EQ(a.NomeArquivoErroImportacao, "11222333");

  w.Conclui();
  EXPECT_EQ(a.result(), QDialog::Accepted);
}

// The declaration holds both beneficiaries of its own source with an
// income of 1.000,00 in January; the file brings 250,50 for each. The first
// is asked about with the three totals side by side, the answer "the sum"
// applies to all, and the second is not asked.
// A text that draws a warning and no refusal (suspended income read while
// the declarant's line says there is none): the summary counts the warning
// and says it found warnings, not errors; a refused line is still told as
// an error.
TEST(AssistImportacao, TheSummaryOfAnImportThatOnlyWarnedSaysWarningsNotErrors) {
  Programa p;
  textoteste::DeclaracaoCompleta dc;
  dc.proprios[0]->SubJudice().Rendimento(12).AtribuiValor(5 * textoteste::R);
  const fs::path texto = p.Entrada() / "Aviso.txt";
  ASSERT_TRUE(dc.Escreve(texto));
  std::vector<std::string> linhas;
  {
    vesk::ArquivoTexto t;
    ASSERT_TRUE(t.Abre(texto));
    for (std::string l; t.LeLinha(l);) linhas.push_back(l);
  }
  linhas[0][35] = '0';
  Grava(texto, linhas);
  Assistente w(p);
  TFoAssistImportacao& a = w.a;
  w.Arquivo(texto);
  for (int vez = 0; vez < 3 && a.PaginaAtual != 7; ++vez) w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 7) << a.LErro()->text().toStdString();
  const QStringList contadores = Contadores(a);
  EXPECT_EQ(contadores[4], "0");
  EXPECT_EQ(contadores[5], "0");
  EXPECT_EQ(contadores[8], "1");
  EXPECT_TRUE(a.LbErrosEncontrados()->isVisibleTo(&a));
  EXPECT_FALSE(a.LbErrosEncontrados()->text().contains(u("erro(s)"))) << a.LbErrosEncontrados()->text().toStdString();
  EXPECT_EQ(a.LbErrosEncontrados()->text(),
            u("Foram encontrado(s) aviso(s) conforme resumo apresentado, e nenhum registro foi rejeitado: verifique o "
              "relatório de aviso(s)."));
  EXPECT_TRUE(a.CheckMostrRel()->isVisibleTo(&a));
}

TEST(AssistImportacao, DuplicatesAreDecidedOnTheOverlayOnceForAll) {
  Programa p;
  vesk::TErros erros;
  vesk::TVesk v;
  v.DefineErros(&erros);
  p.Cataloga(v, textoteste::kCnpj, "2009");
  for (const char* ni : {textoteste::kCpfBeneficiario, textoteste::kCpf})
    ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(testsupport::GravaItemDe(v, nullptr, "0561", ni, {{"I", 1, 100000}})));
  vesk::LiberaAnexos(v);
  v.LiberaColecoes();

  // The writers' text, cut after the declarant's own beneficiaries.
  const fs::path texto = p.Entrada() / "Proprios.txt";
  {
    textoteste::DeclaracaoCompleta dc;
    for (auto& item : dc.proprios) {
      item->Rendimentos().Rendimento(12).AtribuiValor(0);
      item->Rendimentos().ImpostoRetido(12).AtribuiValor(0);
      item->Rendimentos().Rendimento(1).AtribuiValor(25050 * (textoteste::R / 100));
      item->Rendimentos().ImpostoRetido(1).AtribuiValor(100 * (textoteste::R / 100));
    }
    ASSERT_TRUE(dc.Escreve(texto));
    std::vector<std::string> linhas;
    vesk::ArquivoTexto t;
    ASSERT_TRUE(t.Abre(texto));
    std::string l;
    while (t.LeLinha(l) && linhas.size() < 4) linhas.push_back(l);
    t.Fecha();
    Grava(texto, linhas);
  }

  Assistente w(p);
  TFoAssistImportacao& a = w.a;
  w.Arquivo(texto);
  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 4);
  EXPECT_TRUE(a.Importa.Existia);
  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 5);

  int perguntas = 0;
  QString rotulo, mensagemSemEscolha;
  QStringList valores, consolidados;
  bool overlayNoLugarDaPagina6 = false;
  std::vector<bool> botoesOverlay;
  std::function<void()> responde = [&] {
    ++perguntas;
    overlayNoLugarDaPagina6 = a.Panel13()->isVisible() && !a.Painel(6)->isVisible();
    botoesOverlay = w.Botoes();
    rotulo = a.LbBenefJaConsta()->text();
    for (const char* nome : {"DeRendAtual", "DeRendArquivo", "DeRendConsol", "DeImpAtual", "DeImpArquivo",
                             "DeImpConsol", "DeAnoCalConsol", "DeSJDepConsol"})
      valores << Caixa(a, nome);
    // Avançar with no answer: the overlay stays.
    p.bancos.dialogos.clear();
    Clica(a.BtnAvancar());
    mensagemSemEscolha = p.bancos.dialogos.texts().join("|");
    if (!a.DecisaoPendente()) return;
    Clica(a.RBComplementa());
    Clica(a.CBTodosReg());
    Clica(a.BtnAvancar());
  };
  Quando(&w.a, [&] { return a.DecisaoPendente(); }, [&] { responde(); }, true);
  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 7) << a.LErro()->text().toStdString();
  EXPECT_EQ(perguntas, 1);
  EXPECT_TRUE(overlayNoLugarDaPagina6);
  EXPECT_EQ(botoesOverlay, (B{false, true, false, true}));
  EXPECT_EQ(rotulo, u("O beneficiário CPF 111.444.777-35 para código 0561 está sendo importado e já consta na base."));
  EXPECT_EQ(valores, (QStringList{"1.000,00", "250,50", "1.250,50", "0,00", "1,00", "1,00", "0,00", "0,00"}));
  EXPECT_EQ(mensagemSemEscolha, u("Uma das opções de importação deve ser selecionada."));
  // The record's nature (3) is not the stored one (0): a warning, counted
  // as one; no record was refused. The list holds the declarant's line once.
  EXPECT_EQ(Contadores(a), (QStringList{"1", "0", "0", "2", "0", "0", "0", "0", "1"})) << Achados(a);
  const std::string lista = testsupport::readFile(vesk::TArquivosErro::Pasta() / (a.NomeArquivoErroImportacao + ".txt"));
  std::vector<std::string> linhasLista;
  for (std::size_t i = 0; i < lista.size();) {
    const std::size_t fim = lista.find("\r\n", i);
    linhasLista.push_back(lista.substr(i, fim - i));
    i = fim == std::string::npos ? lista.size() : fim + 2;
  }
  ASSERT_EQ(linhasLista.size(), 1u) << Achados(a);
  EXPECT_EQ(linhasLista[0].substr(0, 9), "000000011") << Achados(a);
  EXPECT_TRUE(a.CheckMostrRel()->isVisible());
  for (const char* ni : {"111444777", "529982247"}) {
    const auto l = Programa::Le(std::string("SELECT REND_01, IRRF_01 FROM VESK_ITENS WHERE E_NR_PF_PJ = '") + ni + "'");
    EXPECT_EQ(l.at("REND_01"), "1250.5000") << ni;
    EXPECT_EQ(l.at("IRRF_01"), "1.0000") << ni;
  }
  // The boxes let go of the items that are gone.
  EXPECT_EQ(Caixa(a, "DeRendConsol"), QString());
}

// A delivery file of the generation: unpacked into a work folder of the
// wizard's own (never the data folder), its header record passed over; the
// court annex is previewed in the process form of the declarant record's
// layout (the header's columns 37-40 are no layout year).
TEST(AssistImportacao, ADeliveryFileIsUnpackedAndImported) {
  testsupport::TempDir guarda;
  std::string nome;
  GeraEntrega(guarda / "Entregue.dec", &nome);
  Programa p;
  fs::copy_file(guarda / "Entregue.dec", p.Entrada() / nome);
  Assistente w(p);
  TFoAssistImportacao& a = w.a;
  w.Arquivo(p.Entrada() / nome);
  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 4) << a.LErro()->text().toStdString();
  EXPECT_EQ(a.ResultadoDescompressao, 1);
  EXPECT_TRUE(a.ArquivoEntrega);
  EXPECT_EQ(a.IndicadorFormatoAntigo, 0);
  EXPECT_EQ(a.Gauge3()->Progress(), 100);
  EXPECT_FALSE(fs::exists(platform::resolveNoCase(p.Dados() / "declar.txt")));
  const fs::path unpacked = a.NomeArquivo;
  EXPECT_TRUE(fs::is_regular_file(unpacked)) << unpacked;
  EXPECT_FALSE(fs::canonical(unpacked).string().starts_with(fs::canonical(p.Dados()).string())) << unpacked;
  EXPECT_EQ(a.DENome()->text(), u("EMPRESA ENTREGUE"));
  EXPECT_TRUE(a.RBAdSim()->isChecked());
  // Voltar goes back to the unpacking page.
  EXPECT_EQ(a.Estado(4)->ObtemAnterior(), 3);

  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 5);
  EXPECT_EQ(a.AnoLeiauteAmostra, "2010");
  EXPECT_EQ(Celula(a, 1, 3), "8");
  EXPECT_EQ(Celula(a, 2, 3), "20090012345670001");
  EXPECT_EQ(Celula(a, 3, 3), "5936");
  EXPECT_EQ(Celula(a, 4, 3), "1");
  EXPECT_EQ(Celula(a, 5, 3), Cpf(3));

  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 7) << a.LErro()->text().toStdString();
  EXPECT_EQ(Contadores(a), (QStringList{"1", "3", "0", "0", "0", "0", "0", "1", "0"}));
  EXPECT_EQ(Programa::Conta("SELECT COUNT(*) AS N FROM VESK_ITENS"), 3);
  EXPECT_EQ(Programa::Catalogado("SELECT NM_NM_EMPR FROM VESKS").at("NM_NM_EMPR"), "EMPRESA ENTREGUE");
  // The unpacked text was a work file: its folder is gone.
  EXPECT_FALSE(fs::exists(unpacked.parent_path()));
  EXPECT_FALSE(fs::exists(platform::resolveNoCase(p.Dados() / "declar.txt")));
}

// Delivery files a clerk receives from others, holding more than a
// delivery file does: a current one with the catalogue's name appended, one
// of an earlier year (which the library unpacks whole) with the same, one
// cut in half. Each ends on the error page after one box that says what
// was wrong, and the data folder and the program folder stay byte for byte
// as they were: nothing of the file was unpacked there, and nothing it
// unpacked stays.
TEST(AssistImportacao, ADeliveryFileThatHoldsMoreChangesNothing) {
  testsupport::TempDir guarda;
  GeraEntrega(guarda / "Entregue.dec");
  Programa p;
  const testsupport::Conteiner real = testsupport::Conteiner::Le(testsupport::readFile(guarda / "Entregue.dec"));
  ASSERT_EQ(real.pecas.size(), 2u);
  const testsupport::Conteiner::Peca catalogo =
      testsupport::Conteiner::PecaDe(p.Pasta(), "Vesk.FDB", std::string(40, 'x'));
  testsupport::Conteiner atual = real;
  atual.pecas.push_back(catalogo);
  atual.somaTotal();
  atual.carimba("atual.dec");
  testsupport::Conteiner inteiro = real;
  inteiro.carimba("cortado.dec");
  const std::string cortado = inteiro.Monta();
  struct Caso {
    const char* nome;
    std::string conteudo;
    QString caixa;
  } casos[] = {
      {"atual", atual.Monta(), u("está danificado ou não foi gravado por este programa: contém o arquivo \"Vesk.FDB\"")},
      {"antigo", testsupport::Conteiner::Legado({real.pecas[0], catalogo}),
       u("contém o arquivo \"Vesk.FDB\", que não faz parte de uma declaração gravada para entrega")},
      {"cortado", cortado.substr(0, cortado.size() / 2), u("está danificado ou não foi gravado por este programa")},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const fs::path arquivo = p.Entrada() / (std::string(caso.nome) + ".dec");
    testsupport::writeFile(arquivo, caso.conteudo);
    Assistente w(p);
    w.Arquivo(arquivo);
    // The program folder, but for the settings where the wizard keeps its
    // own choices.
    const auto retrato = [&] {
      auto r = testsupport::RetratoPasta(p.Pasta());
      r.erase("Vesk2010.ini");
      return r;
    };
    const auto antes = retrato();
    p.bancos.dialogos.clear();
    w.Avanca();
    EXPECT_EQ(w.a.PaginaAtual, 12);
    EXPECT_EQ(w.a.LErro()->text(), u("A declaração não pôde ser importada, pois apresentou problemas na descompactação "
                                     "do arquivo gerado."));
    ASSERT_EQ(p.bancos.dialogos.texts().size(), 1) << p.bancos.dialogos.texts().join("|").toStdString();
    EXPECT_TRUE(p.bancos.dialogos.texts()[0].contains(caso.caixa)) << p.bancos.dialogos.texts()[0].toStdString();
    EXPECT_EQ(testsupport::DiferencasPasta(antes, retrato()), "");
  }
}

// An import that fails ends on page 12 with the message's text.
TEST(AssistImportacao, AFailedImportEndsOnTheErrorPage) {
  Programa p;
  const fs::path texto = TextoCompleto(p);
  Assistente w(p);
  w.Arquivo(texto);
  w.Avanca();
  w.Avanca();
  ASSERT_EQ(w.a.PaginaAtual, 5);
  fs::remove(texto);
  w.Avanca();
  EXPECT_EQ(w.a.PaginaAtual, 12);
  EXPECT_EQ(w.a.ResultadoImportacao, 159);
  // The file in the drive form of the boxes: C: is the program folder.
  EXPECT_EQ(w.a.LErro()->text(), u("Não foi possivel abrir arquivo C:\\entrada\\Completa.txt."));
  EXPECT_EQ(w.Botoes(), (B{false, false, true, true}));
  EXPECT_TRUE(Programa::Catalogado("SELECT COUNT(*) AS N FROM VESKS").at("N") == "0");
}

// Cancelar on the unpacking, the import, the overlay: the work stops and
// the wizard closes as cancelled.
TEST(AssistImportacao, CancelStopsEachWorkPage) {
  testsupport::TempDir guarda;
  std::string nome;
  GeraEntrega(guarda / "Entregue.dec", &nome);
  Programa p;
  fs::copy_file(guarda / "Entregue.dec", p.Entrada() / nome);
  {
    Assistente w(p);
    w.Arquivo(p.Entrada() / nome);
    Quando(&w.a, [&] { return w.a.PaginaAtual == 3; }, [&] { Clica(w.a.CancelBtn()); });
    w.Avanca();
    EXPECT_EQ(w.a.ResultadoDescompressao, 2);
    EXPECT_EQ(w.a.LErro()->text(), u("A importação da declaração foi cancelada."));
    EXPECT_EQ(w.a.result(), QDialog::Rejected);
    EXPECT_FALSE(w.a.isVisible());
  }
  const fs::path texto = TextoCompleto(p);
  {
    Assistente w(p);
    w.Arquivo(texto);
    w.Avanca();
    w.Avanca();
    ASSERT_EQ(w.a.PaginaAtual, 5);
    Quando(&w.a, [&] { return w.a.PaginaAtual == 6; }, [&] { Clica(w.a.CancelBtn()); });
    w.Avanca();
    EXPECT_EQ(w.a.result(), QDialog::Rejected);
    EXPECT_EQ(w.a.Contadores.declaracoes, 0);
    EXPECT_EQ(w.a.Contadores.beneficiariosIncluidos, 0);
    EXPECT_EQ(Programa::Catalogado("SELECT COUNT(*) AS N FROM VESKS").at("N"), "0");
  }
  {
    Assistente w(p);
    w.Arquivo(texto);
    w.Avanca();
    w.Avanca();
    w.Avanca();
    ASSERT_EQ(w.a.PaginaAtual, 7);
    EXPECT_EQ(w.a.Contadores.beneficiariosIncluidos, 6);
  }
  {
    // The declaration now holds the text's items: each one is a duplicate.
    Assistente w(p);
    w.Arquivo(texto);
    w.Avanca();
    w.Avanca();
    ASSERT_EQ(w.a.PaginaAtual, 5);
    bool perguntou = false;
    Quando(&w.a, [&] { return w.a.DecisaoPendente(); },
           [&] {
             perguntou = true;
             Clica(w.a.CancelBtn());
           });
    w.Avanca();
    EXPECT_TRUE(perguntou);
    EXPECT_FALSE(w.a.DecisaoPendente());
    EXPECT_EQ(w.a.result(), QDialog::Rejected);
    EXPECT_EQ(w.a.Contadores.beneficiariosSubstituidos + w.a.Contadores.beneficiariosConsolidados, 0);
  }
}

// What the entry routine hands back: whether a declaration came in, the
// error files' name, whether the report was asked for and the count of
// rejected lines and warnings. A second call while the wizard is open
// does nothing.
TEST(AssistImportacao, TheEntryRoutineReportsTheRun) {
  Programa p;
  const fs::path texto = TextoCompleto(p);
  // An unknown line: rejected.
  {
    vesk::ArquivoTexto t;
    ASSERT_TRUE(t.Abre(texto));
    std::vector<std::string> linhas;
    std::string l;
    while (t.LeLinha(l)) linhas.push_back(l);
    t.Fecha();
    linhas.insert(linhas.begin() + 3, "00000004X" + std::string(721, ' '));
    Grava(texto, linhas);
  }
  for (const bool relatorio : {true, false}) {
    SCOPED_TRACE(relatorio);
    bool segunda = true;
    bool caixaVisivel = false;
    QString textoErros;
    testsupport::QuandoAbrir<TFoAssistImportacao>([&](TFoAssistImportacao* a) {
      std::string n;
      bool m = false;
      int q = 0;
      segunda = vesk::ExecutaAssistImportacao(n, *p.catalogo, m, q, nullptr);
      Clica(a->BtnAvancar());
      a->EdArquivo()->setText(QString::fromStdString(texto.string()));
      Clica(a->BtnAvancar());
      // Every beneficiary is there already: kept as stored.
      if (a->Importa.Existia) MantemTodos(a);
      Clica(a->BtnAvancar());
      Clica(a->BtnAvancar());
      caixaVisivel = a->CheckMostrRel()->isVisible() && a->LbErrosEncontrados()->isVisible();
      textoErros = a->LbErrosEncontrados()->text();
      a->CheckMostrRel()->setChecked(relatorio);
      Clica(a->BtnOK());
    });
    std::string nome = "ANTERIOR";
    bool mostrar = !relatorio;
    int erros = -1;
    EXPECT_TRUE(vesk::ExecutaAssistImportacao(nome, *p.catalogo, mostrar, erros, nullptr));
    EXPECT_FALSE(segunda);
    EXPECT_TRUE(caixaVisivel);
    EXPECT_TRUE(textoErros.startsWith(u("Foram encontrado(s) erro(s) conforme resumo apresentado"))) << textoErros.toStdString();
    EXPECT_EQ(nome, "11222333");
    EXPECT_EQ(mostrar, relatorio);
    EXPECT_EQ(erros, 1);
    EXPECT_TRUE(fs::exists(vesk::TArquivosErro::Pasta() / "11222333.txt"));
  }
  // Cancelled before anything was imported: no declaration, the name comes
  // back as it went in.
  testsupport::QuandoAbrir<TFoAssistImportacao>([&](TFoAssistImportacao* a) { Clica(a->CancelBtn()); });
  std::string nome = "ANTERIOR";
  bool mostrar = true;
  int erros = -1;
  EXPECT_FALSE(vesk::ExecutaAssistImportacao(nome, *p.catalogo, mostrar, erros, nullptr));
  EXPECT_EQ(nome, "ANTERIOR");
  EXPECT_FALSE(mostrar);
  EXPECT_EQ(erros, 0);
}
