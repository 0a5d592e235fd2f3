// The generation wizard on a declaration stored in real databases, driven
// through its widgets offscreen: the whole road (state, check, drive,
// writing, sending through the tests' transmission library, the
// success page, the receipt the sending left), the refusals, the cancels,
// a check whose list cannot be written (also on a full device) and the
// window's place over the main window.
#include "PondavixTeste.h"

#include "tests/vesk2010/db/ItensVesk.h"
#include "support/ChildProcess.h"

#include "platform/text/Cp1252.h"
#include "platform/files/IniFile.h"
#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/reports/recibo/ArquivoRecibo.h"
#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/support/ArquivoBloqueado.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/wizards/FResultTrans.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <vector>

using namespace testsupport;
using vesk::TFoAssistGeracao;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

void GravaItem(DeclaracaoItens& d, const char* codigo, const std::string& ni, const std::vector<Valor>& valores) {
  vesk::TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  auto item = d.Item(codigo, ni.c_str());
  item->DefineVeskItemDk({});
  Poe(*item, valores);
  ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(col.GravaItem(*item)));
}

// The company declaration of 2009 with two items, catalogued.
void CriaDeclaracao(DeclaracaoItens& d, vesk::TColecaoVesk& catalogo) {
  Identifica(d.vesk, "EMPRESA GERADORA LTDA");
  d.vesk.DefineVeskDk({});
  catalogo.IncluiDeclaracao(d.vesk);
  GravaItem(d, "0561", Cpf(1), {{"I", 1, 100000}, {"T", 1, 10000}});
  GravaItem(d, "0561", Cpf(2), {{"I", 2, 25000}, {"T", 2, 1000}});
}

// Avançar page after page, as a clerk who takes every default, until a
// final page (5 or 6) or a page where Avançar is off; answers the pages.
std::vector<int> Avanca(TFoAssistGeracao* a) {
  std::vector<int> paginas;
  for (int i = 0; i < 10 && a->PaginaAtual != 5 && a->PaginaAtual != 6 && a->BtnAvancar()->isEnabled(); ++i) {
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
  }
  return paginas;
}

// Every delivery file anywhere under a folder.
std::vector<fs::path> Entregas(const fs::path& raiz) {
  std::vector<fs::path> r;
  for (const auto& e : fs::recursive_directory_iterator(raiz))
    if (e.path().extension() == ".dec" || e.path().extension() == ".DEC") r.push_back(e.path());
  return r;
}

// A company declaration of 2009 with two items, catalogued; drives C: and
// D: (the program folder) and the tests' transmission library installed.
class AssistGeracao : public ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    platform::setProgramFolder(d.bancos.Dados().parent_path());
    // The data folder lies on a drive of its own, which page 3 offers first.
    platform::DriveTable::instance().setDrive('D', {d.bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
    CriaDeclaracao(d, catalogo);
  }

  void Grava(const char* codigo, const std::string& ni, const std::vector<Valor>& valores) {
    GravaItem(d, codigo, ni, valores);
  }

  // Runs the wizard; acao acts on it once it is shown.
  bool Executa(std::function<void(TFoAssistGeracao*)> acao, QWidget* principal = nullptr) {
    aberto = false;
    QuandoAbrir<TFoAssistGeracao>([this, acao](TFoAssistGeracao* a) {
      aberto = true;
      acao(a);
    });
    const bool r = vesk::ExecutaAssistGeracao(principal, nomeArquivo, d.vesk, catalogo);
    EXPECT_TRUE(aberto);
    return r;
  }

  static void Estado(TFoAssistGeracao* a, const char* uf) { a->DBLCUF()->setEditText(QString::fromLatin1(uf)); }

  // The catalogue's status of the declaration ("1" generated).
  std::string Status() {
    const auto linha = BancosVesk::PrimeiraLinha(
        vesk::TColecao::ObtemBancoControle(), "select IN_STATUS from VESKS where VESK_DK = " + d.vesk.ObtemVeskDk());
    return linha.empty() ? "?" : linha.at("IN_STATUS");
  }

  const std::string pasta = "C:\\Declaracoes Gravadas OZT\\Vesk2010\\12345678000195\\2009\\";
  const std::string nome = "12345678000195-VESK-2010-2009-ORIGI-NORMAL";

  DeclaracaoItens d{"2009"};
  vesk::TColecaoVesk catalogo;
  std::string nomeArquivo;
  bool aberto = false;
};

} // namespace

TEST_F(AssistGeracao, TheWholeRoadWritesSendsAndOffersTheReceipt) {
  std::vector<int> paginas;
  QString memo;
  const bool imprime = Executa([&](TFoAssistGeracao* a) {
    paginas.push_back(a->PaginaAtual);
    EXPECT_FALSE(a->BtnAvancar()->isEnabled());
    Estado(a, "df");
    EXPECT_EQ(a->DBLCUF()->currentText(), u("DF"));
    EXPECT_TRUE(a->BtnAvancar()->isEnabled());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->FrVeskVerifica()->SemPendencias()) << a->LErro()->text().toStdString();
    EXPECT_FALSE(a->FrVeskVerifica()->BbStop()->isVisible());
    EXPECT_FALSE(a->FrVeskVerifica()->BbLocalizar()->isVisible());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->DCBDisco()->currentText(), u("d:"));
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    a->RbGravaTxtSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->Resultado, 0) << a->LErro()->text().toStdString();
    a->RBSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->CBRecibo()->isVisible());
    EXPECT_TRUE(a->CBRecibo()->isChecked());
    memo = a->Memo2()->toPlainText();
    Clica(a->BtnOK());
  });
  EXPECT_EQ(paginas, (std::vector<int>{1, 2, 3, 8, 7, 5}));
  EXPECT_TRUE(imprime);
  EXPECT_EQ(nomeArquivo, pasta + nome + ".dec");
  EXPECT_TRUE(fs::exists(vesk::CaminhoLocal(nomeArquivo)));
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + nomeArquivo});
  EXPECT_EQ(memo, u("Você gravou sua declaração com sucesso.\n"
                    "      Vesk 2010   ano-calendário: 2009\n"
                    "      12.345.678/0001-95\n"
                    "      EMPRESA GERADORA LTDA\n"
                    "    \n"
                    "A declaração foi gravada em: \n"
                    "      C:\\Declaracoes Gravadas OZT\\Vesk2010\\12345678000195\\2009"));
  EXPECT_EQ(Status(), "1");

  // The packed text is the header followed by exactly the text copy's lines.
  ASSERT_EQ(DescomprimirVesk(nomeArquivo.c_str(), "C:\\SAIDA", nullptr), 1);
  const std::string desempacotado = readFile(platform::resolveNoCase(C() / "SAIDA" / "Declar.txt"));
  const std::string copia = readFile(vesk::CaminhoLocal(pasta + nome + ".TXT"));
  ASSERT_FALSE(copia.empty());
  EXPECT_EQ(desempacotado.size(), 376 + copia.size());
  EXPECT_TRUE(desempacotado.ends_with(copia));
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Geracao", "Disco"), "c:");
  EXPECT_EQ(vesk::TArquivoIni::LeValor("AssistG", "unidade"), "C");

  // The receipt the sending left passes the checks that come before its
  // printing: the CRC chain, the declarant and the signature library.
  fs::copy_file(PONKRY32_ARQUIVO, Pasta() / "ponkry32.dll");
  ASSERT_EQ(DescomprimirReciboVesk(nomeArquivo.c_str(), "C:\\RECIBO", nullptr), 1);
  const platform::IniFile reciboIni(platform::resolveNoCase(C() / "RECIBO" / "Recibo.ini"));
  const std::string crc = reciboIni.read("Declaracao", "CRC", "0");
  const fs::path rec = platform::resolveNoCase(vesk::CaminhoLocal(pasta + nome + ".rec"));
  vesk::TArquivoRecibo recibo;
  EXPECT_EQ(recibo.Verifica(rec, crc, "12345678000195", vesk::CarregaBibliotecaAssinatura),
            vesk::SituacaoRecibo::Imprime);
  EXPECT_EQ(recibo.Ni, "12345678000195");
  // One covered character changed breaks the chain.
  std::string texto = readFile(rec);
  const std::size_t coluna = texto.find("\r\n") + 2 + 40;
  texto[coluna] = texto[coluna] == 'X' ? 'Y' : 'X';
  writeFile(rec, texto);
  EXPECT_EQ(recibo.Verifica(rec, crc, "12345678000195", vesk::CarregaBibliotecaAssinatura),
            vesk::SituacaoRecibo::Corrompido);
}

TEST_F(AssistGeracao, ConcluirOnTheFirstPageChecksAndStopsAtTheDrive) {
  int pagina = 0;
  Executa([&](TFoAssistGeracao* a) {
    Estado(a, "SP");
    Clica(a->BtnOK());
    pagina = a->PaginaAtual;
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(pagina, 3);
  EXPECT_TRUE(Entregas(C()).empty());
}

TEST_F(AssistGeracao, ConcluirOnTheFirstPageEndsOnTheCheckErrors) {
  Grava("0561", Cpf(3), {});  // an item without values: an error of the check
  int pagina = 0, erros = 0;
  QString erro;
  bool primeiraParte = true;
  const bool imprime = Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    Clica(a->BtnOK());
    pagina = a->PaginaAtual;
    erros = a->FrVeskVerifica()->QtdErros();
    erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
    primeiraParte = a->LbPrimeiraParteErro()->isVisibleTo(a);
    EXPECT_EQ(a->BtnOK()->text(), u("&Fechar"));
    Clica(a->BtnOK());
  });
  EXPECT_EQ(pagina, 6);
  EXPECT_EQ(erros, 1);
  EXPECT_EQ(erro, u("Declaração apresentou erros e não pode ser gravada."));
  EXPECT_FALSE(primeiraParte);
  EXPECT_FALSE(imprime);
  EXPECT_TRUE(nomeArquivo.empty());
  EXPECT_TRUE(Entregas(C()).empty());
  EXPECT_NE(Status(), "1");
}

// Centred on the main window's width (integer halves, towards zero) and
// placed half its free height below its client area's top, scaled by the
// screen's pixels per inch; also when the main window is smaller.
TEST_F(AssistGeracao, TheWindowIsPlacedOverTheMainWindow) {
  for (const QRect& geometria : {QRect(100, 50, 801, 600), QRect(300, 400, 501, 301)}) {
    SCOPED_TRACE(geometria.width());
    QWidget principal;
    principal.setGeometry(geometria);
    principal.show();
    QPoint lugar, esperado;
    Executa(
        [&](TFoAssistGeracao* a) {
          lugar = a->pos();
          const QRect f = principal.frameGeometry();
          const double escala = principal.screen()->logicalDotsPerInch() / 96.0;
          const int livre = principal.height() - a->height();
          esperado = {f.left() + (principal.width() - a->width()) / 2,
                      f.top() + (f.height() - principal.height()) +
                          static_cast<int>(std::lround(livre / 2.0 * escala))};
          Clica(a->CancelBtn());
        },
        &principal);
    EXPECT_EQ(lugar, esperado);
  }
}

TEST_F(AssistGeracao, TheStateBoxTakesOnlyAStateOfTheList) {
  Executa([&](TFoAssistGeracao* a) {
    // It has the focus, and its list names each state beside its letters.
    EXPECT_TRUE(a->focusWidget() == a->DBLCUF() || a->focusWidget() == a->DBLCUF()->lineEdit());
    const int df = a->DBLCUF()->findText(u("DF"));
    ASSERT_GE(df, 0);
    EXPECT_EQ(a->DBLCUF()->model()->index(df, 1).data().toString(), u("Distrito Federal"));
    Estado(a, "D");
    EXPECT_FALSE(a->BtnAvancar()->isEnabled());
    EXPECT_FALSE(a->BtnOK()->isEnabled());
    Estado(a, "RJX");
    EXPECT_EQ(a->DBLCUF()->currentText(), u("RJ"));
    EXPECT_TRUE(a->BtnAvancar()->isEnabled());
    Estado(a, "ZZ");
    EXPECT_EQ(a->DBLCUF()->currentText(), QString());
    EXPECT_FALSE(a->BtnAvancar()->isEnabled());
    Clica(a->CancelBtn());
  });
}

TEST_F(AssistGeracao, ARectifyingDeclarationAsksForAValidPreviousReceipt) {
  d.vesk.AtribuiTipoDeclaracao("R");
  std::string dv;
  vesk::TNumeroRecibo::CalculaDV("1234567890", dv);
  const std::string bom = "1234567890" + dv;
  const std::string ruim = "1234567890" + std::string(dv[0] == '9' ? "0" : "9") + dv.substr(1);
  struct Caso {
    std::string numero;
    bool aceito;
  };
  for (const Caso& caso : {Caso{ruim, false}, Caso{"", true}, Caso{bom, true}}) {
    SCOPED_TRACE(caso.numero);
    d.bancos.dialogos.clear();
    std::vector<int> paginas;
    QString restou;
    Executa([&](TFoAssistGeracao* a) {
      Estado(a, "DF");
      Clica(a->BtnAvancar());
      paginas.push_back(a->PaginaAtual);
      a->MENumRec()->setText(QString::fromStdString(caso.numero));
      Clica(a->BtnAvancar());
      paginas.push_back(a->PaginaAtual);
      restou = a->MENumRec()->text();
      if (!caso.aceito) {
        EXPECT_TRUE(a->MENumRec()->hasFocus());
      }
      Clica(a->CancelBtn());
    });
    EXPECT_EQ(paginas, (std::vector<int>{9, caso.aceito ? 2 : 9}));
    if (caso.aceito) {
      EXPECT_TRUE(d.bancos.dialogos.texts().isEmpty());
    } else {
      EXPECT_EQ(d.bancos.dialogos.texts(), QStringList{u("Número de recibo inválido.")});
      EXPECT_EQ(QString(restou).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QString());
    }
  }
}

namespace {

// The places where a label may break a line inside the path that begins
// at inicio and runs to the next ordinary blank: none, for a path kept
// whole on one line.
std::vector<qsizetype> QuebrasNoCaminho(const QString& texto, qsizetype inicio) {
  qsizetype fim = inicio;
  while (fim < texto.size() && !(texto[fim].isSpace() && texto[fim] != QChar(0xA0))) ++fim;
  std::vector<qsizetype> quebras;
  QTextBoundaryFinder linhas(QTextBoundaryFinder::Line, texto);
  linhas.setPosition(static_cast<int>(inicio));
  for (qsizetype p = linhas.toNextBoundary(); p != -1 && p < fim; p = linhas.toNextBoundary()) quebras.push_back(p);
  return quebras;
}

} // namespace

// The page names the folder (and the file) whole on one line: "C:" never
// on one line and the rest on the next, nor the folder's name cut at its
// blanks.
TEST_F(AssistGeracao, AReceiptAtTheDestinationStopsTheWritingWhateverItsCase) {
  const fs::path destino = PastaLeiaute(C(), "12345678000195", "2009");
  fs::create_directories(destino);
  for (const char* extensao : {".rec", ".REC"}) {
    SCOPED_TRACE(extensao);
    for (const auto& e : fs::directory_iterator(destino)) fs::remove(e.path());
    writeFile(destino / (nome + extensao), "recibo");
    for (int botao : {vesk::BotaoAssist::Avancar, vesk::BotaoAssist::Concluir}) {
      QString erro;
      int pagina = 0;
      const bool imprime = Executa([&](TFoAssistGeracao* a) {
        Estado(a, "DF");
        Clica(a->BtnAvancar());
        Clica(a->BtnAvancar());
        a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
        Clica(botao == vesk::BotaoAssist::Avancar ? a->BtnAvancar() : a->BtnOK());
        pagina = a->PaginaAtual;
        erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
        const QString mostrado = a->LErro()->text();
        EXPECT_EQ(QuebrasNoCaminho(mostrado, mostrado.indexOf(QLatin1Char('\n')) + 1), std::vector<qsizetype>{})
            << mostrado.toStdString();
        EXPECT_TRUE(a->LbPrimeiraParteErro()->isVisible());
        Clica(a->BtnOK());
      });
      EXPECT_EQ(pagina, 6);
      EXPECT_FALSE(imprime);
      const QString esperado =
          u("Para gravar novamente utilize outra unidade ou apague a declaração existente e o recibo de entrega "
            "localizados na pasta: \n") +
          QString::fromStdString(pasta) +
          (botao == vesk::BotaoAssist::Concluir ? QString::fromStdString(nome + ".dec\n") : QString()) +
          u("\nSe desejar salve, antes, esses arquivos em local seguro.");
      EXPECT_EQ(erro, esperado);
      EXPECT_TRUE(Entregas(C()).empty());
      EXPECT_NE(Status(), "1");
    }
  }
}

// The text is written in the data folder and packed from there by its drive
// path: a data folder on no drive is said to be so, never a full disk, and
// nothing is written.
TEST_F(AssistGeracao, ADataFolderOnNoDriveIsSaidSoNotAFullDisk) {
  platform::DriveTable::instance().removeDrive('D');
  QString erro;
  int pagina = 0;
  const bool imprime = Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    Clica(a->BtnOK());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    Clica(a->BtnAvancar());
    pagina = a->PaginaAtual;
    erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
    EXPECT_FALSE(a->LbPrimeiraParteErro()->isVisible());
    Clica(a->BtnOK());
  });
  EXPECT_EQ(pagina, 6);
  EXPECT_FALSE(imprime);
  EXPECT_EQ(erro, u("A pasta ") + QString::fromStdString(d.bancos.Dados().string()) +
                      u(" não está em uma unidade de disco.\nA declaração não foi gravada."));
  EXPECT_TRUE(Entregas(C()).empty());
  EXPECT_FALSE(fs::exists(d.bancos.Dados() / "Declar.txt"));
  EXPECT_NE(Status(), "1");
}

TEST_F(AssistGeracao, ADisketteDriveTakesNoTextCopy) {
  Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    Clica(a->BtnOK());
    a->RbGravaTxtSim()->setChecked(true);
    EXPECT_TRUE(a->Gauge3()->isVisibleTo(a->Painel(4)));
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("a:")));
    EXPECT_TRUE(a->Disquete);
    EXPECT_EQ(a->Diretorio, "A:\\");
    EXPECT_FALSE(a->GbGravarTxt()->isEnabled());
    EXPECT_FALSE(a->RbGravaTxtSim()->isEnabled());
    EXPECT_TRUE(a->RbGravaTxtNao()->isChecked());
    EXPECT_FALSE(a->Gauge3()->isVisibleTo(a->Painel(4)));
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("e:")));
    EXPECT_FALSE(a->Disquete);
    EXPECT_TRUE(a->RbGravaTxtSim()->isEnabled());
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(vesk::TArquivoIni::LeValor("AssistG", "unidade"), "E");
  EXPECT_EQ(vesk::TArquivoIni::LeValor("AssistG", "diretorio"), "A:\\");
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Geracao", "Disco"), "e:");
}

TEST_F(AssistGeracao, ACdDriveIsRefusedOnTheDrivePage) {
  fs::create_directories(dir / "f");
  platform::DriveTable::instance().setDrive('F', {dir / "f", platform::DriveType::CdRom, 0});
  int pagina = 0;
  Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    Clica(a->BtnOK());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("f:")));
    Clica(a->BtnOK());
    pagina = a->PaginaAtual;
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(pagina, 3);
  EXPECT_EQ(d.bancos.dialogos.texts(), QStringList{u("A declaração não pode ser gravada diretamente em CD, deverá ser gravada primeiramente no disco rígido.")});
  EXPECT_TRUE(fs::is_empty(dir / "f"));
}

TEST_F(AssistGeracao, CancelDuringTheCheckStopsOnlyTheCheck) {
  QString erro;
  int pagina = 0;
  bool continua = false;
  Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    // Pressed while the check runs (it lets the events through at its start).
    QTimer::singleShot(0, a, [a] { Clica(a->CancelBtn()); });
    Clica(a->BtnAvancar());
    continua = a->isVisible() && a->PaginaAtual == 2;
    EXPECT_TRUE(a->FrVeskVerifica()->Interrompida());
    Clica(a->BtnAvancar());
    pagina = a->PaginaAtual;
    erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
    Clica(a->BtnOK());
  });
  EXPECT_TRUE(continua);
  EXPECT_EQ(pagina, 6);
  EXPECT_EQ(erro, u("Verificação de pendências cancelada. Declaração não pode ser gravada."));
}

TEST_F(AssistGeracao, CancelDuringTheWritingLeavesNoFile) {
  bool fechado = false;
  const bool imprime = Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    Clica(a->BtnOK());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    QTimer::singleShot(0, a, [a] { Clica(a->CancelBtn()); });
    Clica(a->BtnAvancar());
    fechado = !a->isVisible();
  });
  EXPECT_TRUE(fechado);
  EXPECT_FALSE(imprime);
  EXPECT_TRUE(Entregas(C()).empty());
  EXPECT_NE(Status(), "1");
}

TEST_F(AssistGeracao, NoAfterYesOnTheTransmitPageEndsWithoutReceipt) {
  int pagina = 0;
  const bool imprime = Executa([&](TFoAssistGeracao* a) {
    Estado(a, "DF");
    Clica(a->BtnOK());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    Clica(a->BtnAvancar());
    ASSERT_EQ(a->PaginaAtual, 8);
    a->RBSim()->setChecked(true);
    EXPECT_TRUE(a->CheckCertDigi()->isEnabled());
    a->CheckCertDigi()->setChecked(true);
    a->RBNao()->setChecked(true);
    EXPECT_FALSE(a->CheckCertDigi()->isEnabled());
    Clica(a->BtnAvancar());
    pagina = a->PaginaAtual;
    EXPECT_FALSE(a->CBRecibo()->isVisibleTo(a));
    EXPECT_FALSE(a->CheckCertDigi()->isChecked());
    Clica(a->BtnOK());
  });
  EXPECT_EQ(pagina, 5);
  EXPECT_FALSE(imprime);
  EXPECT_FALSE(vesk::TransmiteComCertificado);
  EXPECT_EQ(Entregas(C()).size(), 1u);
  EXPECT_TRUE(Chamadas().empty());
  EXPECT_EQ(Status(), "1");
}

namespace {

const char* const kSemLista = "Não foi possível gravar a lista de pendências. ";

// What the clerk is shown when the check's list cannot be written: the box
// when the check stops, and the failure page.
QString Caixa(const char* causa) { return u(kSemLista) + u(causa) + u("\nA declaração não foi verificada."); }
QString PaginaFalha(const char* causa) {
  return u("A declaração não foi verificada.\n") + u(kSemLista) + u(causa) + u("\nA declaração não foi gravada.");
}

} // namespace

// The check's list cannot be written (the file immutable, a folder in its
// place), on a declaration with an error: the check stops and says why, the
// clerk who goes on ends on the failure page, which says that the
// declaration was not checked, why, and that it was not written; no
// delivery file is written anywhere.
TEST_F(AssistGeracao, AListThatCannotBeWrittenEndsOnTheFailurePageWithoutAFile) {
  Grava("0561", Cpf(3), {});  // an item without values: an error of the check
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
    ArquivoBloqueado bloqueado(vesk::ArquivoVerifica(), c.modo);
    if (!bloqueado.Pronto()) GTEST_SKIP() << "no immutable files here";
    d.bancos.dialogos.clear();
    std::vector<int> paginas;
    QString erro;
    bool primeiraParte = true, semParada = false;
    const bool imprime = Executa([&](TFoAssistGeracao* a) {
      Estado(a, "DF");
      Clica(a->BtnAvancar());
      paginas = {a->PaginaAtual};
      // The wizard's frame offers neither Stop nor go-to, run or not.
      semParada = !a->FrVeskVerifica()->BbStop()->isVisibleTo(a) &&
                  !a->FrVeskVerifica()->BbLocalizar()->isVisibleTo(a);
      for (int p : Avanca(a)) paginas.push_back(p);
      erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
      primeiraParte = a->LbPrimeiraParteErro()->isVisibleTo(a);
      Clica(a->BtnOK());
    });
    EXPECT_EQ(paginas, (std::vector<int>{2, 6}));
    EXPECT_TRUE(semParada);
    EXPECT_EQ(d.bancos.dialogos.texts(), QStringList{Caixa(c.causa)});
    EXPECT_EQ(erro, PaginaFalha(c.causa));
    EXPECT_FALSE(primeiraParte);
    EXPECT_FALSE(imprime);
    EXPECT_TRUE(nomeArquivo.empty());
    EXPECT_TRUE(Entregas(C()).empty());
    EXPECT_TRUE(Entregas(d.bancos.Dados().parent_path()).empty());
    EXPECT_NE(Status(), "1");
  }
}

namespace {

// Nothing of the engine in this process (it forks): the declaration, the
// catalogue and the wizard live in the child.
class GeracaoDispositivoCheio : public ComPondavix {};

// Fills the file system of the folder to its last byte.
bool Enche(const fs::path& pasta) {
  const int fd = ::open((pasta / "enchimento").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string bloco(1 << 16, '\0');
  while (::write(fd, bloco.data(), bloco.size()) > 0) {
  }
  const int erro = errno;
  ::close(fd);
  return erro == ENOSPC;
}

} // namespace

// The same on a device that is full: the program folder on a small file
// system of its own (in a mount namespace of the child's, gone with it),
// filled to its last byte once the declaration, with an error, is stored.
TEST_F(GeracaoDispositivoCheio, AFullDeviceEndsOnTheFailurePageWithoutAFile) {
  if (ChildProcess::ranAlone()) return;
  const fs::path cheio = dir / "cheio", resultado = dir / "resultado.txt";
  fs::create_directories(cheio);
  const ChildProcess::End fim = ChildProcess::run([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", cheio.c_str(), "tmpfs", 0, "size=64m,mode=0700") != 0)
      return 40;
    // The fixture's program folder is made under the temporary folder.
    const QByteArray temporaria = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(cheio.string()));
    DeclaracaoItens d{"2009"};
    if (temporaria.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", temporaria);
    const fs::path programa = d.bancos.Dados().parent_path();
    platform::setProgramFolder(programa);
    platform::DriveTable::instance().setDrive('D', {programa, platform::DriveType::Fixed, 0});
    std::string nomeArquivo;
    {
      vesk::TColecaoVesk catalogo;
      CriaDeclaracao(d, catalogo);
      GravaItem(d, "0561", Cpf(3), {});  // an error of the check
      if (!Enche(cheio)) return 41;
      std::vector<int> paginas;
      QString erro;
      QuandoAbrir<TFoAssistGeracao>([&](TFoAssistGeracao* a) {
        a->DBLCUF()->setEditText(u("DF"));
        paginas = Avanca(a);
        erro = a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
        Clica(a->BtnOK());
      });
      vesk::ExecutaAssistGeracao(nullptr, nomeArquivo, d.vesk, catalogo);
      QString texto;
      for (int p : paginas) texto += QString::number(p) + u(" ");
      texto += u("\n--\n") + d.bancos.dialogos.texts().join(u("\n--\n")) + u("\n--\n") + erro + u("\n--\n") +
               QString::fromStdString(nomeArquivo);
      writeFile(resultado, texto.toStdString());
      for (const fs::path& raiz : {C(), programa})
        if (!Entregas(raiz).empty()) return 42;
    }
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "no mount namespace here";
  ASSERT_EQ(fim.exitCode, 0) << readFile(resultado);
  const char* causa = "O disco do arquivo D:\\DADOS\\Verifica.xml está cheio. Libere espaço no disco e tente novamente.";
  // The wizard's settings cannot be kept either, and the clerk is told so.
  const char* ajustes =
      "Não há espaço suficiente no disco para gravar o arquivo D:\\Vesk2010.ini. Nada foi gravado. Libere espaço no "
      "disco e tente novamente.";
  EXPECT_EQ(QString::fromStdString(readFile(resultado)),
            u("2 6 \n--\n") + Caixa(causa) + u("\n--\n") + u(ajustes) + u("\n--\n") + PaginaFalha(causa) +
                u("\n--\n"));
}

// A declaration recorded onto a drive that is full (a small file system of
// its own, filled to its last byte, in a mount namespace of the child's):
// the failure page says which file and which drive, that there was no room,
// that the declaration recorded earlier in that file was kept when there
// was one, and what to do. A drive as small that refuses for another reason
// (read-only) is not called full: the page is the packing's failure, as for
// any other. The earlier file stays byte for byte; nothing is left beside it.
TEST_F(GeracaoDispositivoCheio, AFullDriveNamesTheFileAndItsDriveAndKeepsTheEarlierOne) {
  if (ChildProcess::ranAlone()) return;
  const std::string entrega =
      "E:\\Declaracoes Gravadas OZT\\Vesk2010\\12345678000195\\2009\\12345678000195-VESK-2010-2009-ORIGI-NORMAL.dec";
  const std::string semEspaco =
      "Não foi possível gravar a declaração no arquivo " + entrega + ": não há espaço suficiente no disco E:.";
  const std::string mantida = " A declaração gravada anteriormente nesse arquivo foi mantida como estava.";
  const std::string conselho = " Libere espaço no disco e tente novamente.";
  const std::string daAnterior = "Declaracoes Gravadas OZT/Vesk2010/12345678000195/2009/"
                                 "12345678000195-VESK-2010-2009-ORIGI-NORMAL.dec=a anterior\n";
  struct Caso {
    const char* nome;
    bool anterior, somenteLeitura;
    std::string caixa, pagina, restou;
  };
  const Caso casos[] = {
      {"full, an earlier file", true, false, "Disco cheio.", semEspaco + mantida + conselho, daAnterior},
      {"full, no earlier file", false, false, "Disco cheio.", semEspaco + conselho, ""},
      {"read-only, an earlier file", true, true,
       "Não foi possível gravar arquivo. Verifique se a pasta está protegida contra gravação.",
       "Erro na compactação da declaração. A declaração não foi gerada.", daAnterior},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path cheio = dir / c.nome, resultado = dir / "resultado.txt";
    fs::create_directories(cheio);
    const fs::path pasta = cheio / "Declaracoes Gravadas OZT" / "Vesk2010" / "12345678000195" / "2009";
    const ChildProcess::End fim = ChildProcess::run([&] {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", cheio.c_str(), "tmpfs", 0, "size=16k,mode=0700") != 0)
        return 40;
      DeclaracaoItens d{"2009"};
      const fs::path programa = d.bancos.Dados().parent_path();
      platform::setProgramFolder(programa);
      platform::DriveTable::instance().setDrive('D', {programa, platform::DriveType::Fixed, 0});
      platform::DriveTable::instance().setDrive('E', {cheio, platform::DriveType::Fixed, 0});
      std::string nomeArquivo;
      vesk::TColecaoVesk catalogo;
      CriaDeclaracao(d, catalogo);
      if (c.anterior) {
        fs::create_directories(pasta);
        writeFile(pasta / "12345678000195-VESK-2010-2009-ORIGI-NORMAL.dec", "a anterior");
        d.bancos.dialogos.answer(platform::Result::Yes);  // overwrite it
      }
      if (c.somenteLeitura) {
        if (::mount(nullptr, cheio.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 42;
      } else if (!Enche(cheio)) {
        return 41;
      }
      QString erro;
      QuandoAbrir<TFoAssistGeracao>([&](TFoAssistGeracao* a) {
        a->DBLCUF()->setEditText(u("DF"));
        for (int i = 0; i < 5 && a->PaginaAtual != 3; ++i) Clica(a->BtnAvancar());
        a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("e:")));
        Clica(a->BtnAvancar());
        erro = QString::number(a->PaginaAtual) + u("\n--\n") +
               a->LErro()->text().remove(QChar(0x2060)).replace(QChar(0xA0), QLatin1Char(' '));
        Clica(a->BtnOK());
      });
      vesk::ExecutaAssistGeracao(nullptr, nomeArquivo, d.vesk, catalogo);
      if (!c.somenteLeitura) fs::remove(cheio / "enchimento");
      std::string restou;
      for (const auto& e : fs::recursive_directory_iterator(cheio))
        if (!e.is_directory()) restou += e.path().lexically_relative(cheio).string() + "=" + readFile(e.path()) + "\n";
      writeFile(resultado, (d.bancos.dialogos.texts().join(u("\n--\n")) + u("\n--\n") + erro).toStdString() +
                               "\n--\n" + restou);
      return 0;
    });
    if (fim.exitCode == 40) GTEST_SKIP() << "no mount namespace here";
    ASSERT_EQ(fim.exitCode, 0) << readFile(resultado);
    const std::string pergunta = "Esta declaração já foi gravada, deseja sobrescrevê-la?\r\r" + entrega + "\n--\n";
    EXPECT_EQ(readFile(resultado), (c.anterior ? pergunta : std::string()) + c.caixa + "\n--\n6\n--\n" + c.pagina +
                                       "\n--\n" + c.restou);
  }
}
