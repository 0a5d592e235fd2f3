// The analyse-and-write wizard on outside texts in a real program folder,
// driven through its widgets offscreen: the whole road from the state box to
// the sending through the tests' transmission library, the texts that stop
// at the analysis, the refused drive, a receipt already at the target, and
// what the entry routine hands back.
#include "AnaliseTeste.h"

#include "support/ChildProcess.h"

#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/FResultTrans.h"
#include "vesk2010/wizards/analise/AssistGeraAnalise.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

using namespace analiseteste;
using testsupport::Clica;
using vesk::TFoAssistGeraAnalise;

namespace {

class GeraAnalise : public Analise {
protected:
  // Runs the wizard through its entry routine; acao acts once it shows.
  bool Executa(std::function<void(TFoAssistGeraAnalise*)> acao) {
    bool aberto = false;
    testsupport::QuandoAbrir<TFoAssistGeraAnalise>([&aberto, acao](TFoAssistGeraAnalise* a) {
      aberto = true;
      acao(a);
    });
    const bool r = vesk::ExecutaAssistGeraAnalise(nullptr, 'A', resultado);
    EXPECT_TRUE(aberto);
    return r;
  }

  // Pages 1 and 2: the state and the file; Avançar leaves page 2.
  static void AteArquivo(TFoAssistGeraAnalise* a, const QString& arquivo) {
    a->DBLCUF()->setEditText(QStringLiteral("df"));
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(arquivo);
    Clica(a->BtnAvancar());
  }

  // Pages 3 and 4 passed with Avançar, the analysis run.
  static void Analisa(TFoAssistGeraAnalise* a) {
    Clica(a->BtnAvancar());
    Clica(a->BtnAvancar());
  }

  static std::vector<QString> Contagens(TFoAssistGeraAnalise* a, int pagina) {
    std::vector<QString> v;
    for (int i = 0; i < 6; ++i) v.push_back(a->Contagem(pagina, i)->text());
    return v;
  }

  const std::string pasta = std::string("C:\\Declaracoes Gravadas OZT\\Vesk2010\\") + textoteste::kCnpj + "\\2009\\";
  const std::string nome = std::string(textoteste::kCnpj) + "-VESK-2010-2009-ORIGI-NORMAL";
  vesk::TResultadoGeraAnalise resultado;
};

} // namespace

TEST_F(GeraAnalise, ACleanTextIsAnalysedWrittenSentAndItsReceiptOffered) {
  std::vector<int> paginas;
  QString memo;
  bool aviso29 = false;
  const bool ok = Executa([&](TFoAssistGeraAnalise* a) {
    paginas.push_back(a->PaginaAtual);
    AteArquivo(a, Digitado("Completa.txt"));
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->DENome()->text(), u("EMPRESA TESTE"));
    EXPECT_EQ(a->EDAnoRet()->text(), u("2009"));
    EXPECT_FALSE(a->PDadosLeitura()->isEnabled());
    EXPECT_TRUE(a->RBNatSim()->isChecked());   // indicator 4: a fund administrator
    EXPECT_TRUE(a->RbAdvSim()->isChecked());   // column 41: a judicial depositary
    EXPECT_TRUE(a->PnAdvogado()->isVisible());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    // The six beneficiary lines, the fund's and the court's among them.
    EXPECT_EQ(LinhasAmostra(*a), 6);
    EXPECT_EQ(Celulas(*a, 1, 0, 4), (std::vector<std::string>{"00000002", "2", textoteste::kCnpj, "0561", "1"}));
    EXPECT_EQ(a->GrdImpDecl()->ObtemTextoCelula(5, 1).toStdString(), textoteste::kCpfBeneficiario);
    EXPECT_EQ(a->GrdImpDecl()->ObtemTextoCelula(6, 1).trimmed(), u("B"));
    EXPECT_EQ(a->GrdImpDecl()->ColCount(), 46);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->Label7()->text(), u("Declaração não apresentou nenhum problema durante a análise. Para gravá-la "
                                     "para entrega à OZT clique em Avançar."));
    EXPECT_EQ(Contagens(a, 0), (std::vector<QString>{"1", "1", "6", "0", "0", "0"}));
    EXPECT_EQ(a->Contagem(0, 6)->text(), u("1"));
    EXPECT_FALSE(a->Contagem(0, 6)->isVisible());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->CodigoResultado, 0) << a->LErro()->text().toStdString();
    a->RBSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->CBRecibo()->isVisible());
    EXPECT_TRUE(a->CBRecibo()->isChecked());
    EXPECT_EQ(Botoes(*a), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(a->BtnOK()->text(), u("&Fechar"));
    memo = a->Memo2()->toPlainText();
    aviso29 = a->Label29()->isVisible();
    Clica(a->BtnOK());
  });
  EXPECT_EQ(paginas, (std::vector<int>{1, 3, 4, 6, 8, 13, 14, 10}));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(resultado.imprimeRecibo);
  EXPECT_FALSE(resultado.mostraRelatorio);
  EXPECT_FALSE(resultado.cancelado);
  EXPECT_EQ(resultado.quantidade, 0);
  EXPECT_TRUE(resultado.posterior2005);
  EXPECT_EQ(resultado.nomeErros, std::string(textoteste::kCnpj).substr(0, 8));
  EXPECT_EQ(resultado.arquivoGerado, pasta + nome + ".dec");
  EXPECT_TRUE(aviso29);  // an original declaration
  EXPECT_EQ(memo, u("Você gravou sua declaração com sucesso.\n"
                    "      Vesk 2009   Ano-Calendário: 2009\n"
                    "      11.222.333/0001-81\n"
                    "      EMPRESA TESTE\n"
                    "    \n"
                    "A declaração foi gravada em: \n"
                    "      C:\\Declaracoes Gravadas OZT\\Vesk2010\\11222333000181\\2009"));
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + resultado.arquivoGerado});
  EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();

  // Unpacked from outside: the header record, then exactly the input's lines.
  ASSERT_EQ(DescomprimirVesk(resultado.arquivoGerado.c_str(), "C:\\SAIDA", nullptr), 1);
  const std::vector<std::string> saida = LeLinhas(platform::resolveNoCase(C() / "SAIDA" / "Declar.txt"));
  ASSERT_EQ(saida.size(), completa_.size() + 1);
  EXPECT_EQ(saida[0].substr(0, 4), "VESK");
  EXPECT_EQ(std::vector<std::string>(saida.begin() + 1, saida.end()), completa_);
  // The drive chosen is kept for the generation wizard.
  EXPECT_EQ(vesk::TArquivoIni::LeValor("AssistG", "unidade"), "C");
}

TEST_F(GeraAnalise, ATextWithErrorsEndsOnPage12AndWritesNothing) {
  const QString texto = ComErros();
  Executa([&](TFoAssistGeraAnalise* a) {
    AteArquivo(a, texto);
    Analisa(a);
    EXPECT_EQ(a->PaginaAtual, 12);
    EXPECT_EQ(a->CodigoResultado, TFoAssistGeraAnalise::ErrosAnalise);
    EXPECT_EQ(a->Label25()->text(), u("A análise do arquivo detectou erros que impedem a gravação da declaração."));
    EXPECT_EQ(Contagens(a, 1)[4], u("1"));
    EXPECT_TRUE(a->CheckMostrRel()->isVisible());
    EXPECT_TRUE(a->CheckMostrRel()->isChecked());
    EXPECT_EQ(Botoes(*a), (std::vector<bool>{false, false, true, true}));
    Clica(a->BtnOK());
  });
  EXPECT_FALSE(resultado.cancelado);
  EXPECT_TRUE(resultado.mostraRelatorio);
  EXPECT_GE(resultado.quantidade, 1);
  EXPECT_TRUE(Entregas(C()).empty());
  EXPECT_TRUE(fs::exists(vesk::TArquivosErro::Pasta() / (resultado.nomeErros + ".dsc")));
}

// Errors and warnings past 10,000: with the limit the analysis stops with
// its box and the wizard closes with Cancel; without it the whole text is
// read and the wizard ends on page 12.
TEST_F(GeraAnalise, TheLimitOfTenThousandStopsTheAnalysisAndClosesTheWizard) {
  const QString texto = ComErros(10050);
  for (const bool limite : {true, false}) {
    SCOPED_TRACE(limite);
    bancos.dialogos.clear();
    int pagina = 0;
    Executa([&](TFoAssistGeraAnalise* a) {
      a->ChkLimite()->setChecked(limite);
      AteArquivo(a, texto);
      Analisa(a);
      pagina = a->PaginaAtual;
      if (a->isVisible()) Clica(a->BtnOK());
    });
    EXPECT_EQ(resultado.cancelado, limite);
    if (limite) {
      EXPECT_EQ(resultado.quantidade, 10000);
      EXPECT_EQ(bancos.dialogos.texts(),
                QStringList{u("Análise interrompida pois foi atingido o limite de 10.000 erros ou avisos.")});
    } else {
      EXPECT_EQ(pagina, 12);
      EXPECT_GT(resultado.quantidade, 10000);
      EXPECT_TRUE(bancos.dialogos.texts().isEmpty());
    }
  }
}

// A text that starts with beneficiary lines has no declarant name: Avançar
// on the file page goes straight into the analysis, which refuses it.
// A text that starts with the delivery header shows the same declarant and
// sample as without it; the analysis refuses it too.
TEST_F(GeraAnalise, TextsWithoutALeadingDeclarantAreRefusedByTheAnalysis) {
  const QString semDeclarante = Variante("SemDeclarante.txt", [](auto& l) { l.erase(l.begin()); });
  Executa([&](TFoAssistGeraAnalise* a) {
    AteArquivo(a, semDeclarante);
    EXPECT_EQ(a->PaginaAtual, 12);
    EXPECT_EQ(a->Contagem(1, 4)->text(), u("1"));
    Clica(a->BtnOK());
  });

  const QString comCabecalho = Variante("ComCabecalho.txt", [](auto& l) {
    l.insert(l.begin(), "VESK    20102009" + std::string(360, ' '));
  });
  std::vector<std::string> amostra, amostraSem;
  QString nomeDe;
  Executa([&](TFoAssistGeraAnalise* a) {
    AteArquivo(a, comCabecalho);
    EXPECT_EQ(a->PaginaAtual, 3);
    nomeDe = a->DENome()->text();
    Clica(a->BtnAvancar());
    EXPECT_EQ(LinhasAmostra(*a), 6);
    amostra = Celulas(*a, 1, 0, 7);
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->PaginaAtual, 12);
    Clica(a->BtnOK());
  });
  EXPECT_EQ(nomeDe, u("EMPRESA TESTE"));
  EXPECT_TRUE(resultado.mostraRelatorio);
  Executa([&](TFoAssistGeraAnalise* a) {
    AteArquivo(a, Digitado("Completa.txt"));
    Clica(a->BtnAvancar());
    amostraSem = Celulas(*a, 1, 0, 7);
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(amostra, amostraSem);
  EXPECT_TRUE(resultado.cancelado);
  EXPECT_EQ(resultado.quantidade, 0);  // cancelled before any analysis
}

// The sample of a court-annex line: from 2006 in the process layout (the
// 17-character process number, the kind at column 31), before in the base
// layout. 30 beneficiary lines after the declarant show 18.
TEST_F(GeraAnalise, TheSampleReadsCourtLinesByTheCalendarYear) {
  const std::string processo = "20090012345670001";
  struct Caso {
    const char* ano;
    std::vector<std::string> celulas;  // columns 2 to 5
  };
  const std::vector<Caso> casos = {
      {"2006", {processo, "0588", "1", textoteste::kCpfBeneficiario}},
      {"2005", {processo.substr(0, 14), processo.substr(14) + "0", "5",
               "881000" + std::string(textoteste::kCpfBeneficiario).substr(0, 8)}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.ano);
    std::vector<std::string> linhas = {Declarante(caso.ano)};
    for (int i = 0; i < 30; ++i)
      linhas.push_back(Linha({{9, "8"}, {10, processo}, {27, "0588"}, {31, "1"},
                              {32, "000" + std::string(textoteste::kCpfBeneficiario)}, {46, "BENEFICIARIO"},
                              {106, "000000000012345"}}));
    Renumera(linhas);
    GravaLinhas(Local("Judicial.txt"), linhas);
    std::vector<std::string> celulas;
    int n = 0;
    QString nomeBenef, valor;
    Executa([&](TFoAssistGeraAnalise* a) {
      AteArquivo(a, Digitado("Judicial.txt"));
      Clica(a->BtnAvancar());
      n = LinhasAmostra(*a);
      celulas = Celulas(*a, 1, 2, 5);
      nomeBenef = a->GrdImpDecl()->ObtemTextoCelula(6, 1).trimmed();
      valor = a->GrdImpDecl()->ObtemTextoCelula(7, 1);
      Clica(a->CancelBtn());
    });
    EXPECT_EQ(n, 18);
    EXPECT_EQ(celulas, caso.celulas);
    if (std::string(caso.ano) == "2006") {
      EXPECT_EQ(nomeBenef, u("BENEFICIARIO"));
      EXPECT_EQ(valor, u("123,45"));
    }
  }
}

// The drive page refuses a CD drive and the removable drive the text is read
// from; the file page takes no wildcard; the state box takes a state of the
// list.
TEST_F(GeraAnalise, TheBoxesAndTheDrivePageRefuseWhatCannotBeUsed) {
  fs::create_directories(dir / "f");
  platform::DriveTable::instance().setDrive('F', {dir / "f", platform::DriveType::CdRom, 0});
  fs::create_directories(E() / "entrada");
  fs::copy_file(Local("Completa.txt"), E() / "entrada" / "Completa.txt");
  Executa([&](TFoAssistGeraAnalise* a) {
    a->DBLCUF()->setEditText(QStringLiteral("D"));
    EXPECT_EQ(Botoes(*a), (std::vector<bool>{false, false, false, true}));
    Clica(a->BtnOK());
    EXPECT_EQ(a->PaginaAtual, 1);
    a->DBLCUF()->setEditText(QStringLiteral("sp"));
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(u("E:\\entrada\\*.txt"));
    EXPECT_EQ(Botoes(*a), (std::vector<bool>{true, false, false, true}));
    a->EdArquivo()->setText(u("E:\\entrada\\Completa.txt"));
    Clica(a->BtnAvancar());
    Analisa(a);
    EXPECT_EQ(a->PaginaAtual, 6);
    Clica(a->BtnAvancar());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("f:")));
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->PaginaAtual, 8);
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("e:")));
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->PaginaAtual, 8);
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(bancos.dialogos.texts(),
            (QStringList{u("A declaração não pode ser gravada diretamente em CD, deverá ser gravada primeiramente no disco rígido."),
                         u("A declaração não pode ser gravada no mesmo drive removível de onde está sendo lido o "
                           "arquivo.")}));
  EXPECT_TRUE(fs::is_empty(dir / "f"));
  EXPECT_TRUE(Entregas(E()).empty());
}

// A receipt already beside the delivery file's name: page 11 names the
// folder, and the file too when Concluir was used.
TEST_F(GeraAnalise, AReceiptAtTheTargetEndsOnPage11) {
  fs::create_directories(testsupport::PastaLeiaute(C(), textoteste::kCnpj, "2009"));
  testsupport::writeFile(testsupport::PastaLeiaute(C(), textoteste::kCnpj, "2009") / (nome + ".rec"), "recibo");
  for (const bool concluir : {false, true}) {
    SCOPED_TRACE(concluir);
    QString erro;
    bool primeiraParte = false;
    Executa([&](TFoAssistGeraAnalise* a) {
      AteArquivo(a, Digitado("Completa.txt"));
      Analisa(a);
      Clica(a->BtnAvancar());
      a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
      Clica(concluir ? a->BtnOK() : a->BtnAvancar());
      EXPECT_EQ(a->PaginaAtual, 11);
      erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
      primeiraParte = a->LbPrimeiraParteErro()->isVisible();
      Clica(a->BtnOK());
    });
    EXPECT_TRUE(primeiraParte);
    EXPECT_EQ(erro, u("Para gravar novamente utilize outra unidade ou apague a declaração existente e o recibo de "
                      "entrega localizados na pasta: \n") +
                        QString::fromStdString(pasta + (concluir ? "\n" + nome + ".dec" : "") +
                                               "\nSe desejar salve, antes, esses arquivos em local seguro."));
    EXPECT_FALSE(fs::exists(vesk::CaminhoLocal(pasta + nome + ".dec")));
  }
}

// Page 13: "Não" ends on page 10 without the receipt box; "Sim" sends, with
// the certificate notice of page 15 first when the certificate box is
// ticked, and the sending library gets the certificate flag.
TEST_F(GeraAnalise, TheSendingQuestionLeadsToThePagesOfItsAnswer) {
  struct Caso {
    const char* nome;
    bool sim, certificado;
    std::vector<int> paginas;
    bool recibo;
    std::vector<std::string> chamadas;
  };
  const std::string entrega = pasta + nome + ".dec";
  const std::vector<Caso> casos = {
      {"Nao", false, false, {13, 10}, false, {}},
      {"SimSemCertificado", true, false, {13, 14, 10}, true, {"1;0;" + entrega}},
      {"SimComCertificado", true, true, {13, 15, 14, 10}, true, {"1;1;" + entrega}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::remove_all(C() / "Declaracoes Gravadas OZT");
    fs::remove(Pasta() / "VIXCOR21.log");
    std::vector<int> paginas;
    bool recibo = false;
    const bool ok = Executa([&](TFoAssistGeraAnalise* a) {
      AteArquivo(a, Digitado("Completa.txt"));
      Analisa(a);
      Clica(a->BtnAvancar());
      a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
      Clica(a->BtnAvancar());
      paginas.push_back(a->PaginaAtual);
      a->RBSim()->setChecked(caso.sim);
      a->RBNao()->setChecked(!caso.sim);
      a->CheckCertDigi()->setChecked(caso.certificado);
      while (a->PaginaAtual != 10 && paginas.size() < 6) {
        Clica(a->BtnAvancar());
        paginas.push_back(a->PaginaAtual);
      }
      recibo = a->CBRecibo()->isVisible() && a->CBRecibo()->isChecked();
      Clica(a->BtnOK());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(paginas, caso.paginas);
    EXPECT_EQ(recibo, caso.recibo);
    EXPECT_EQ(resultado.imprimeRecibo, caso.recibo);
    EXPECT_EQ(Chamadas(), caso.chamadas);
    EXPECT_TRUE(fs::exists(vesk::CaminhoLocal(entrega)));
  }
}

// The declarant page as the declarant line gives it: the kind and number by
// column 34, the fund question by the generation indicator, the court
// question by column 41 (hidden before 2004; "Não" for an individual).
TEST_F(GeraAnalise, TheDeclarantPageFollowsTheDeclarantLine) {
  struct Caso {
    const char* nome;
    std::string linha;
    std::string ni;
    bool fundo, advogadoVisivel, advogado;
  };
  const std::string cpf = textoteste::kCpf;
  const std::vector<Caso> casos = {
      {"Indicador3", Declarante("2009", "3", "0", "1"), textoteste::kCnpj, true, true, true},
      {"Indicador0", Declarante("2009", "0", "0", "1"), textoteste::kCnpj, false, true, true},
      // A year the program refuses is left empty, and with it the fund flag.
      {"Antes2004", Declarante("2003", "3", "0", "1"), textoteste::kCnpj, false, false, false},
      {"PessoaFisica",
       Linha({{1, "00000001"}, {9, "1"}, {10, "000" + cpf}, {28, "2009"}, {32, "O"}, {34, "1"}, {35, "9"},
              {41, "1"}, {43, "PESSOA TESTE"}}),
       cpf, false, true, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    GravaLinhas(Local("Declarante.txt"), {caso.linha});
    Executa([&](TFoAssistGeraAnalise* a) {
      AteArquivo(a, Digitado("Declarante.txt"));
      EXPECT_EQ(a->PaginaAtual, 3);
      EXPECT_EQ(a->Declaracao().ObtemContribuinte().ObtemNi(), caso.ni);
      EXPECT_EQ(a->RBNatSim()->isChecked(), caso.fundo);
      EXPECT_EQ(a->PnAdvogado()->isVisible(), caso.advogadoVisivel);
      if (caso.advogadoVisivel) {
        EXPECT_EQ(a->RbAdvSim()->isChecked(), caso.advogado);
      }
      EXPECT_EQ(a->EDAnoRet()->text().toStdString(), caso.linha.substr(27, 4));
      Clica(a->CancelBtn());
    });
  }
}

// A rectifying text: the delivery file is named so and page 10 does not
// warn about the late-filing fine.
TEST_F(GeraAnalise, ARectifyingTextIsWrittenWithoutTheLateFilingNotice) {
  const QString texto = Variante("Retificadora.txt", [](auto& l) {
    l[0][31] = 'R';
    l[0].replace(164, 12, "123456789091");
  });
  bool aviso29 = true;
  const bool ok = Executa([&](TFoAssistGeraAnalise* a) {
    AteArquivo(a, texto);
    Analisa(a);
    EXPECT_EQ(a->PaginaAtual, 6);
    Clica(a->BtnAvancar());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    Clica(a->BtnAvancar());
    Clica(a->BtnOK());
    EXPECT_EQ(a->PaginaAtual, 10);
    aviso29 = a->Label29()->isVisible();
    Clica(a->BtnOK());
  });
  EXPECT_TRUE(ok);
  EXPECT_FALSE(aviso29);
  EXPECT_EQ(resultado.arquivoGerado, pasta + std::string(textoteste::kCnpj) + "-VESK-2010-2009-RETIF-NORMAL.dec");
}

// An analysed text recorded onto a drive that is full (a small file system
// of its own, filled to its last byte, in a mount namespace of the
// child's): the failure page names the file and its drive, says the
// declaration recorded earlier in that file was kept, which it was, and
// what to do.
TEST_F(GeraAnalise, AFullDriveNamesTheFileAndItsDriveAndKeepsTheEarlierOne) {
  if (testsupport::ChildProcess::ranAlone()) return;
  const fs::path cheio = dir / "cheio", resultadoVisto = dir / "visto.txt";
  fs::create_directories(cheio);
  const fs::path anterior = testsupport::PastaLeiaute(cheio, textoteste::kCnpj, "2009") / (nome + ".dec");
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", cheio.c_str(), "tmpfs", 0, "size=16k,mode=0700") != 0)
      return 40;
    platform::DriveTable::instance().setDrive('G', {cheio, platform::DriveType::Fixed, 0});
    fs::create_directories(anterior.parent_path());
    testsupport::writeFile(anterior, "a anterior");
    {
      // Filled to its last byte.
      const int fd = ::open((cheio / "enchimento").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      const std::string bloco(1 << 16, '\0');
      while (fd >= 0 && ::write(fd, bloco.data(), bloco.size()) > 0) {
      }
      const int erro = errno;
      if (fd < 0 || ::close(fd) != 0 || erro != ENOSPC) return 41;
    }
    bancos.dialogos.answer(platform::Result::Yes);  // overwrite it
    QString erro;
    Executa([&](TFoAssistGeraAnalise* a) {
      AteArquivo(a, Digitado("Completa.txt"));
      Analisa(a);
      Clica(a->BtnAvancar());
      a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("g:")));
      Clica(a->BtnAvancar());
      erro = QString::number(a->PaginaAtual) + u("\n--\n") +
             a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
      Clica(a->BtnOK());
    });
    fs::remove(cheio / "enchimento");
    std::string restou;
    for (const auto& e : fs::recursive_directory_iterator(cheio))
      if (!e.is_directory()) restou += e.path().filename().string() + "=" + testsupport::readFile(e.path()) + "\n";
    testsupport::writeFile(resultadoVisto, (bancos.dialogos.texts().join(u("\n--\n")) + u("\n--\n") + erro).toStdString() +
                                               "\n--\n" + restou);
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "no mount namespace here";
  ASSERT_EQ(fim.exitCode, 0) << testsupport::readFile(resultadoVisto);
  const std::string entrega = "G:\\Declaracoes Gravadas OZT\\Vesk2010\\" + std::string(textoteste::kCnpj) + "\\2009\\" +
                              nome + ".dec";
  EXPECT_EQ(testsupport::readFile(resultadoVisto),
            "Esta declaração já foi gravada, deseja sobrescrevê-la?\r\r" + entrega +
                "\n--\nDisco cheio.\n--\n11\n--\nNão foi possível gravar a declaração no arquivo " + entrega +
                ": não há espaço suficiente no disco G:. A declaração gravada anteriormente nesse arquivo foi mantida "
                "como estava. Libere espaço no disco e tente novamente.\n--\n" + nome + ".dec=a anterior\n");
}
