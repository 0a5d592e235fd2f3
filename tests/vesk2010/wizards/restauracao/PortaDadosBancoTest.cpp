// The program's ways into its data folder, each through the one door that
// asks the gate, with real processes: over a data folder a restore left
// half swapped (a real restore killed in the middle of its swap), every
// writer and reader of the folder's files is refused, says so in the
// gate's words where it speaks, and changes nothing, byte for byte; so is a
// program already running while another run's restore is at work, whose
// catalogue was open before. Commands the gate refuses say so every time
// they are chosen. The start that follows takes the restore back and finds
// nothing to keep aside.
//
// The engine must not have started in this process before a fork
// (support/ChildProcess.h): everything that uses it runs in a child.
#include "RestauracaoTeste.h"

#include "support/PdfRedirection.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/reports/totais/FoRelatoGerencial.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/PesquisaDeclaracoes.h"
#include "vesk2010/wizards/impressao/DescomprimeDeclaracao.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include <QTimer>

#include <functional>

using namespace testsupport;

namespace {

// What another run's restore at work makes the gate say to a program that
// is open, and to a start (which ends there).
const std::string kEmAndamento =
    "Uma restauração de cópia de segurança está em andamento nesta pasta de dados, em outra execução deste "
    "programa. Este programa não trabalha na pasta de dados enquanto ela não terminar: tente novamente quando a "
    "restauração terminar.";
const std::string kEmAndamentoNoInicio =
    "Uma restauração de cópia de segurança está em andamento nesta pasta de dados, em outra execução deste "
    "programa. Este programa não trabalha na pasta de dados enquanto ela não terminar: abra-o novamente quando a "
    "restauração terminar.";

class PortaDados : public RestauracaoDesfeita {
protected:
  std::string Textos() { return Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString(); }

  // The files of the data folder the program writes besides its databases,
  // a repaired copy of declaration a, and a file under the name of the
  // deleted declaration b that no catalogue row claims.
  void PreparaArquivos() {
    writeFile(Dados() / "Declar.txt", "texto de antes\r\n");
    writeFile(Dados() / "Recibo.ini", "[Declaracao]\r\nCRC=1\r\n");
    writeFile(Dados() / "ErroImp" / "Erros.txt", "erros de antes\r\n");
    writeFile(Dados() / "Verifica.xml", "<Verifica/>\r\n");
    writeFile(Dados() / "Geradas.xml", "<Geradas/>\r\n");
    writeFile(Dados() / "Vesk.ini", "[Relatorio]\r\nTipo=ListaBeneficiario\r\n");
    fs::copy_file(Dados() / a, Dados() / "REPARADO.FBK");
    fs::copy_file(Dados() / "VESK2010PD.FDB", Dados() / kSemLinha);
  }
  const std::string kSemLinha = "VESK2010112223330001812009.FDB";
  const std::string kC = "VESK2010529982247252009.FDB";
};

struct CasoPorta {
  const char* nome;
  // In a child over the half-swapped folder: what it answered or said.
  std::function<std::string(const fs::path& dados)> corpo;
  // Whether it speaks (then in the gate's words).
  bool diz;
};

} // namespace

// Over a data folder a killed restore left half swapped, each of the
// program's writers and readers of the folder, in a run of its own, is
// refused: the folder stays byte for byte as the restore left it, and
// whichever speaks says what the gate says. The next start takes the
// restore back and has nothing to keep aside.
TEST_F(PortaDados, OverAHalfSwappedFolderEveryDoorAsksTheGateAndChangesNothing) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  PreparaArquivos();
  MataApos(false, "D:\\tudo.cmp", 7);
  const std::string meio = RetratoDados(false);
  const CasoPorta casos[] = {
      // It unpacks into a work folder of its own, outside the data folder:
      // the gate is not its to ask, and the data folder stays as it is.
      {"AnalyserPrintingUnpacksNothing",
       [](const fs::path&) {
         vesk::TPastaDados::TDescompactacao pasta;
         return std::string(vesk::DescomprimeDeclaracao("D:\\tudo.cmp", pasta, nullptr) ? "1" : "0");
       },
       false},
      {"ImportErrorFiles",
       [](const fs::path&) {
         vesk::TArquivosErro erros;
         const bool criados = erros.Cria();
         return std::string(criados ? "1" : "0") + (erros.Finaliza("11222333") ? "1" : "0");
       },
       true},
      {"ReceiptSettings",
       [](const fs::path&) {
         vesk::TArquivoVesk gerador;
         return std::string(gerador.Recibo().write("Declaracao", "CRC", "2") ? "1" : "0");
       },
       false},
      {"CheckList", [](const fs::path&) { return vesk::GravaListaVerifica({}).motivo; }, true},
      {"FoundDeliveryFiles",
       [](const fs::path&) { return std::string(vesk::TPesquisaDeclaracoes::GravaGeradas({}) ? "1" : "0"); }, false},
      {"PrintChoices",
       [](const fs::path&) {
         return std::string(vesk::TOpcoesRelatorio::Grava("Relatorio", "Tipo", "Gerencial") ? "1" : "0");
       },
       false},
      {"RestoresLookAtFilesInUse", [](const fs::path&) { return vesk::TRestauracaoCopia::EmUso(true).bloqueio; },
       true},
      {"RepairsReplacement",
       [this](const fs::path& dados) {
         try {
           vesk::TReparoBanco::Substitui((dados / a).string(), (dados / "REPARADO.FBK").string());
         } catch (const vesk::EReparoBanco& e) {
           return std::string(e.what());
         }
         return std::string("substituido");
       },
       true},
      {"ManagerialReport",
       [](const fs::path&) {
         TempDir pdf;
         PdfRedirection saida(QString::fromStdString(pdf.path().string()) + "/");
         {
           vesk::TColecaoVesk catalogo;
           vesk::ImprimeRelatoGerencial(catalogo, false);
         }
         return std::string(fs::is_empty(pdf.path()) ? "" : "impresso");
       },
       true},
  };
  for (const CasoPorta& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ::unlink((Unidades() / "porta.txt").c_str());
    const int r = Filho([&] {
      Dialogos().clear();
      const std::string resposta = caso.corpo(Dados());
      writeFile(Unidades() / "porta.txt", platform::cp1252ToUtf8(resposta) + "\n--\n" + Textos());
      return 0;
    });
    EXPECT_EQ(r, 0);
    const std::string visto = readFile(Unidades() / "porta.txt");
    if (caso.diz) {
      EXPECT_NE(visto.find(kNaoDesfeita), std::string::npos) << visto;
    }
    EXPECT_EQ(visto.find("impresso"), std::string::npos) << visto;
    EXPECT_EQ(visto.find("substituido"), std::string::npos) << visto;
    EXPECT_EQ(RetratoDados(false), meio);
  }

  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados.find("Restauração interrompida"), std::string::npos) << v.dados;
  EXPECT_EQ(v.caixas, kInterrompida);
}

// A program already running, which closed its databases (as the backup
// does) before another run's restore was killed in the middle of its swap:
// "Nova..." and "Importar dados..." are refused every time they are
// chosen, each time with the gate's words, and no dialog opens whose OK
// could do nothing; the "OK" of "Nova declaração" opened before says so
// too, and so does the rename that ends a head-office change. Nothing of
// the data folder changes.
TEST_F(PortaDados, ARefusedCommandSaysSoEveryTimeItIsChosen) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  const bool terminou = ProgramaRodando(
      [](vesk::TVesk2010& principal) {
        principal.FecharDeclaracao();
        principal.FecharColecoes();
      },
      [&] { MataApos(false, "D:\\tudo.cmp", 7); },
      [&](vesk::TVesk2010& principal) {
        const std::string antes = RetratoDados(false);
        std::string visto;
        // No dialog opens: one that did would be closed, and told.
        bool dialogo = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<vesk::TFoNovaDeclaracao*>(w); d && d->isVisible()) {
              dialogo = true;
              d->reject();
            }
        });
        vigia.start(5);
        for (vesk::Comando comando : {vesk::Comando::MiNova, vesk::Comando::MiImportar, vesk::Comando::MiNova,
                                      vesk::Comando::MiImportar}) {
          Dialogos().clear();
          principal.ExecutaComando(comando);
          Processa();
          visto += Textos() + "\n==\n";
        }
        vigia.stop();
        // The start dialog's own way to a new declaration: its OK, twice.
        Dialogos().clear();
        QuandoAbrir<vesk::TFoNovaDeclaracao>([&](vesk::TFoNovaDeclaracao* d) {
          d->DeCpfCnpj()->setFocus();
          d->DeCpfCnpj()->setText(QStringLiteral("52998224725"));
          d->DeCpfCnpj()->setModified(true);
          Foca(d->DeNome());
          d->DeNome()->setText(QStringLiteral("OUTRO DECLARANTE"));
          d->DeNome()->setModified(true);
          for (int vez = 0; vez < 2; ++vez) {
            Foca(d->BbOk());
            d->BbOk()->click();
          }
          d->reject();
        });
        vesk::ExecutaNovaDeclaracao(principal.ObtemDeclaracao(), principal.ObtemColecaoVesk(), &principal);
        visto += Textos() + "\n==\n";
        // The rename that ends a head-office change.
        Dialogos().clear();
        vesk::TVesk& v = principal.ObtemDeclaracao();
        v.Arquivo = "VESK2010529982247252010.FDB";
        v.ArquivoAnterior = kC;
        v.ArquivoTrocado = 1;
        principal.ConcluiAlteracaoMatriz();
        visto += Textos() + "\n==\n";
        writeFile(Unidades() / "programa.txt",
                  visto + (dialogo ? "dialogo" : "") + (RetratoDados(false) == antes ? "" : "mudada"));
      });
  ASSERT_TRUE(terminou);
  const std::string um = kNaoDesfeita + "\n==\n";
  EXPECT_EQ(readFile(Unidades() / "programa.txt"),
            um + um + um + um + kNaoDesfeita + "\n--\n" + kNaoDesfeita + "\n==\n" + um);

  const Visto v = Inicia();
  EXPECT_EQ(v.codigo, 0);
  EXPECT_EQ(v.dados, Antes());
  EXPECT_EQ(v.caixas, kInterrompida);
}

// A program already running, its catalogue open, while another run's
// restore is at work in the data folder: keeping aside a file in the way
// of a new declaration, deleting a declaration and renaming one after a
// head-office change all wait for it, each saying why and to try again
// once it is over (the program stays open), and no file of the folder
// changes; a start meanwhile ends there, saying to open it again then.
TEST_F(PortaDados, WhileAnotherRunRestoresTheRunningProgramsOwnDoorsWait) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  PreparaArquivos();
  const std::string antes = SemCatalogo(RetratoDados(true));
  int restaura[2] = {-1, -1}, solta[2] = {-1, -1};
  pid_t restauracao = -1;
  const bool terminou = ProgramaRodando(
      [](vesk::TVesk2010& principal) { principal.ObtemColecaoVesk(); },
      // Another run's restore, at work with its folder and mark, before it
      // moves anything.
      [&] {
        ASSERT_EQ(::pipe(restaura), 0);
        ASSERT_EQ(::pipe(solta), 0);
        restauracao = ::fork();
        if (restauracao == 0) {
          ::close(restaura[0]);
          ::close(solta[1]);
          MotorProprio();
          vesk::TRestauracaoCopia r;
          char m = r.PreparaPastaTrabalho() ? '1' : '0';
          (void)!::write(restaura[1], &m, 1);
          (void)!::read(solta[0], &m, 1);
          ::_exit(0);
        }
        ::close(restaura[1]);
        ::close(solta[0]);
        char c = 0;
        ASSERT_EQ(::read(restaura[0], &c, 1), 1);
        ASSERT_EQ(c, '1');
        ::close(restaura[0]);
      },
      [&](vesk::TVesk2010& principal) {
        vesk::TColecaoVesk& catalogo = principal.ObtemColecaoVesk();
        std::string visto;
        {
          Dialogos().clear();
          vesk::TErros erros;
          vesk::TVesk nova;
          nova.DefineErros(&erros);
          nova.ObtemContribuinte().AtribuiNi("11222333000181");
          nova.ObtemContribuinte().Nome.CarregaNome("NOVA");
          nova.AtribuiAnoCalendario("2009");
          try {
            catalogo.IncluiDeclaracao(nova);
          } catch (const vesk::TErro& e) {
            visto += e.Mensagem();
          }
          visto += Textos() + "\n==\n";
        }
        {
          Dialogos().clear();
          vesk::TErros erros;
          vesk::TVesk velha;
          velha.DefineErros(&erros);
          velha.ObtemContribuinte().AtribuiNi("52998224725");
          velha.AtribuiAnoCalendario("2009");
          if (catalogo.ExisteDeclaracao(velha)) {
            catalogo.CarregaAtual(velha);
            try {
              catalogo.ExcluiDeclaracao(velha);
            } catch (const vesk::TErro& e) {
              visto += e.Mensagem();
            }
          }
          visto += Textos() + "\n==\n";
        }
        {
          Dialogos().clear();
          vesk::TVesk& v = principal.ObtemDeclaracao();
          v.Arquivo = "VESK2010529982247252010.FDB";
          v.ArquivoAnterior = kC;
          v.ArquivoTrocado = 1;
          principal.ConcluiAlteracaoMatriz();
          visto += Textos() + "\n==\n";
        }
        writeFile(Unidades() / "programa.txt", visto);
      });
  // Looked at while the restore is still at work; a start meanwhile ends
  // there, and says so.
  const std::string visto = readFile(Unidades() / "programa.txt");
  const std::string depois = SemCatalogo(RetratoDados(true));
  const Visto inicio = Inicia();
  if (solta[1] >= 0) ::close(solta[1]);
  int status = 0;
  if (restauracao > 0) {
    EXPECT_TRUE(endsWithin(restauracao, status, std::chrono::seconds(300)));
  }
  ASSERT_TRUE(terminou);
  const std::string um = kEmAndamento + "\n==\n";
  EXPECT_EQ(visto, um + um + um);
  EXPECT_EQ(depois, antes);
  EXPECT_EQ(inicio.codigo, 20);
  EXPECT_EQ(inicio.caixas, kEmAndamentoNoInicio);
  EXPECT_TRUE(fs::exists(Dados() / kSemLinha));
  EXPECT_TRUE(fs::exists(Dados() / kC));
}
