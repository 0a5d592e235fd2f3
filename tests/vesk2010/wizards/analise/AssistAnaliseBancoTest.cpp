// The analysis wizard on outside texts in a real program folder, driven
// through its widgets offscreen: the road to the result page for a clean
// text, one with warnings only and one with errors; the years the file page
// refuses; the fund question of a nature-7 declarant; the open dialog's
// folder kept in the settings; and what the entry routine hands back.
#include "AnaliseTeste.h"

#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/analise/AssistAnalise.h"

using namespace analiseteste;
using testsupport::Clica;
using vesk::TFoAssistAnalise;

namespace {

class AssistAnalise : public Analise {
protected:
  struct Saida {
    bool leu = false;
    std::string nomeErros;
    bool mostraRelatorio = false;
    int quantidade = -1;
    bool cancelado = false;
    bool posterior2005 = false;
  };

  // Runs the wizard through its entry routine; acao acts once it shows.
  Saida Executa(std::function<void(TFoAssistAnalise*)> acao) {
    Saida s;
    bool aberto = false;
    testsupport::QuandoAbrir<TFoAssistAnalise>([&aberto, acao](TFoAssistAnalise* a) {
      aberto = true;
      acao(a);
    });
    s.leu = vesk::ExecutaAssistAnalise(nullptr, 'A', s.nomeErros, s.mostraRelatorio, s.quantidade, s.cancelado,
                                       s.posterior2005);
    EXPECT_TRUE(aberto);
    return s;
  }

  // Page 1 passed, the file typed and page 2 left with Avançar.
  static void AteArquivo(TFoAssistAnalise* a, const QString& arquivo) {
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(arquivo);
    Clica(a->BtnAvancar());
  }

  // A text of one declarant line of that year and indicator (see Declarante).
  QString SoDeclarante(const std::string& ano, const std::string& indicador = "0", const char* situacao = "0",
                       const char* depositario = "0") {
    GravaLinhas(Local("Declarante.txt"), {Declarante(ano, indicador, situacao, depositario)});
    return Digitado("Declarante.txt");
  }

  // The result page of a text: lblMsgErro, whether it and the report box
  // show, and the counts.
  struct Resultado {
    std::vector<int> paginas;
    QString mensagem;
    bool mensagemVisivel = false, caixaVisivel = false;
    std::vector<QString> contagens;
  };
  Resultado Ate7(const QString& texto, Saida& saida) {
    Resultado r;
    saida = Executa([&](TFoAssistAnalise* a) {
      AteArquivo(a, texto);
      r.paginas.push_back(a->PaginaAtual);
      Clica(a->BtnAvancar());
      r.paginas.push_back(a->PaginaAtual);
      Clica(a->BtnAvancar());
      r.paginas.push_back(a->PaginaAtual);
      r.mensagem = a->LblMsgErro()->text();
      r.mensagemVisivel = a->LblMsgErro()->isVisible();
      r.caixaVisivel = a->CheckMostrRel()->isVisible();
      for (int i = 0; i < 6; ++i) r.contagens.push_back(a->Contagem(i)->text());
      EXPECT_EQ(Botoes(*a), (std::vector<bool>{false, false, true, false}));
      Clica(a->BtnOK());
    });
    return r;
  }
};

} // namespace

TEST_F(AssistAnalise, ACleanTextEndsWithTheCountsOnly) {
  Saida s;
  const Resultado r = Ate7(Digitado("Completa.txt"), s);
  EXPECT_EQ(r.paginas, (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(r.contagens, (std::vector<QString>{"6", "0", "0", "0", "1", "1"}));
  EXPECT_EQ(r.mensagem, u("Declaração não apresentou nenhum problema durante a análise"));
  EXPECT_FALSE(r.mensagemVisivel);
  EXPECT_FALSE(r.caixaVisivel);
  EXPECT_TRUE(s.leu);
  EXPECT_FALSE(s.cancelado);
  EXPECT_FALSE(s.mostraRelatorio);
  EXPECT_EQ(s.quantidade, 0);
  EXPECT_TRUE(s.posterior2005);
  EXPECT_EQ(s.nomeErros, std::string(textoteste::kCnpj).substr(0, 8));
  EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
  // Nothing written: no delivery file, no text copy.
  EXPECT_TRUE(Entregas(C()).empty());
  EXPECT_TRUE(Entregas(bancos.Dados().parent_path()).empty());
}

TEST_F(AssistAnalise, WarningsOnlyPassAndOfferTheReport) {
  // A silent partnership with no income of its own: a warning.
  const QString texto = Variante("Scp.txt", [](auto& l) { l[0][41] = '1'; });
  Saida s;
  const Resultado r = Ate7(texto, s);
  EXPECT_EQ(r.contagens[2], u("0"));
  EXPECT_EQ(r.contagens[3], u("1"));
  EXPECT_EQ(r.mensagem, u("Declaração não apresentou nenhum problema durante a análise"));
  EXPECT_TRUE(r.mensagemVisivel);
  EXPECT_TRUE(r.caixaVisivel);
  EXPECT_TRUE(s.mostraRelatorio);
  EXPECT_EQ(s.quantidade, 1);
}

TEST_F(AssistAnalise, ErrorsShowMessage223AndTheReportBox) {
  Saida s;
  const Resultado r = Ate7(ComErros(), s);
  EXPECT_EQ(r.paginas, (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(r.contagens[2], u("1"));
  EXPECT_EQ(r.mensagem, u("A análise do arquivo detectou erros que impedem a gravação da declaração."));
  EXPECT_TRUE(r.mensagemVisivel);
  EXPECT_TRUE(r.caixaVisivel);
  EXPECT_TRUE(s.mostraRelatorio);
  EXPECT_EQ(s.quantidade, 1);
}

// The calendar year of the declarant line: only 2004 to 2010, digits only;
// a refused one keeps the file page (Voltar still leads to page 1).
TEST_F(AssistAnalise, TheFilePageRefusesYearsOutside2004To2010) {
  struct Caso {
    const char* ano;
    std::uint16_t mensagem;  // 0: accepted
  };
  for (const Caso& caso : {Caso{"2003", 366}, Caso{"2004", 0}, Caso{"2010", 0}, Caso{"2011", 366},
                           Caso{"20A9", 138}}) {
    SCOPED_TRACE(caso.ano);
    bancos.dialogos.clear();
    const QString texto = SoDeclarante(caso.ano);
    int pagina = 0, depois = 0;
    QString nome;
    Executa([&](TFoAssistAnalise* a) {
      AteArquivo(a, texto);
      pagina = a->PaginaAtual;
      nome = a->DENome()->text();
      Clica(a->BtnRetornar());
      depois = a->PaginaAtual;
      Clica(a->CancelBtn());
    });
    if (caso.mensagem) {
      EXPECT_EQ(pagina, 2);
      EXPECT_EQ(depois, 1);
      EXPECT_TRUE(nome.isEmpty());
      EXPECT_EQ(bancos.dialogos.texts(),
                QStringList{platform::cp1252ToQString(vesk::TErro::FormataMensagem(caso.mensagem, {}))});
    } else {
      EXPECT_EQ(pagina, 4);
      EXPECT_EQ(nome, u("EMPRESA TESTE"));
      EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
    }
  }
}

// Nature 7 (indicator 8): from 2010 the fund question is left open and must
// be answered, and the answer is the flag the analysis reads; in 2007 it is
// open only when column 33 is "1", else it shows the text's flag. The court
// question follows column 41.
TEST_F(AssistAnalise, TheFundQuestionOfANature7DeclarantIsAnsweredBeforeTheAnalysis) {
  const QString texto2010 = SoDeclarante("2010", "8", "0", "1");
  bool aberta = false, respondida = true, advSim = false;
  int pagina = 0;
  int fundos = -1;
  Executa([&](TFoAssistAnalise* a) {
    AteArquivo(a, texto2010);
    EXPECT_EQ(a->PaginaAtual, 4);
    EXPECT_EQ(a->Declaracao().ObtemNatureza()->Codigo(), 7);
    aberta = a->PDadosLeitura()->isEnabled() && a->RBNatSim()->isEnabled() && a->RBNatNao()->isEnabled();
    respondida = a->RBNatSim()->isChecked() || a->RBNatNao()->isChecked();
    advSim = a->RbAdvSim()->isChecked();
    Clica(a->BtnAvancar());
    pagina = a->PaginaAtual;
    a->RBNatSim()->setChecked(true);
    a->Declaracao().DefineAdministradorFundos(0);
    Clica(a->BtnOK());
    fundos = a->Declaracao().AdministradorFundos;
    Clica(a->BtnOK());
  });
  EXPECT_TRUE(aberta);
  EXPECT_FALSE(respondida);
  EXPECT_TRUE(advSim);
  EXPECT_EQ(pagina, 4);
  EXPECT_EQ(fundos, 1);
  EXPECT_EQ(bancos.dialogos.texts(), QStringList{platform::cp1252ToQString(vesk::TErro::FormataMensagem(359, {}))});

  for (const char* situacao : {"0", "1"}) {
    SCOPED_TRACE(situacao);
    const QString texto2007 = SoDeclarante("2007", "8", situacao);
    Executa([&](TFoAssistAnalise* a) {
      AteArquivo(a, texto2007);
      EXPECT_EQ(a->PaginaAtual, 4);
      const bool emAberto = std::string(situacao) == "1";
      EXPECT_EQ(a->RBNatSim()->isEnabled(), emAberto);
      EXPECT_EQ(a->PDadosLeitura()->isEnabled(), emAberto);
      if (!emAberto) {
        EXPECT_EQ(a->RBNatSim()->isChecked(), a->Declaracao().AdministradorFundos != 0);
      }
      EXPECT_FALSE(a->RbAdvSim()->isChecked());
      Clica(a->CancelBtn());
    });
  }
}

// "..." cancelled leaves the box as it was; the folder picked is stored,
// and the stored one is written back when the dialog was not used.
TEST_F(AssistAnalise, TheOpenDialogsFolderIsKeptInTheSettings) {
  vesk::TArquivoIni::GravaValor("Importacao", "Diretorio", "C:\\entrada\\");
  QString caixa;
  bancos.dialogos.answerFile(std::nullopt);
  Executa([&](TFoAssistAnalise* a) {
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(u("C:\\entrada\\Digitado.txt"));
    Clica(a->BtnArquivo());
    caixa = a->EdArquivo()->text();
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(caixa, u("C:\\entrada\\Digitado.txt"));
  ASSERT_EQ(bancos.dialogos.fileRequests().size(), 1u);
  EXPECT_EQ(fs::path(bancos.dialogos.fileRequests()[0].folder.toStdString()), C() / "entrada");
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Importacao", "Diretorio"), "C:\\entrada\\");

  fs::create_directories(A() / "outra");
  bancos.dialogos.answerFile(QString::fromStdString((A() / "outra" / "Texto.txt").string()));
  Executa([&](TFoAssistAnalise* a) {
    Clica(a->BtnAvancar());
    Clica(a->BtnArquivo());
    caixa = a->EdArquivo()->text();
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(caixa.toStdString(), (A() / "outra" / "Texto.txt").string());
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Importacao", "Diretorio"), "A:\\outra\\");
}
