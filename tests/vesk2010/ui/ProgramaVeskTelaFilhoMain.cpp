// The withholding-tax program started in a process of its own, as its main
// starts it, on the display the test gives it (DISPLAY), for the tests that
// take the display away, or ask for the end, at a given step of a start or
// of an end (ProgramaVeskFimBancoTest, FimComFalhasBancoTest). Arguments:
// the program folder, the instance guards' folder, the registry file, the
// step, and optionally a file to which the text of each box shown is
// appended as it shows, each followed by a line "--".
//
// At the step the program writes a byte on descriptor 3 and waits for one
// on descriptor 4, which the test writes once it has done its part (the
// display server ended, a signal sent); then it goes on. So does the box the
// end waits for (data no place took): the test's byte answers it, 'i' to
// end without the data, anything else to try again. The steps:
//   caixa-inicio  the start's question about a declaration file the
//                 catalogue does not list is up (a real box)
//   caixa-campo   the declaration listed is open, a new name typed, and the
//                 refusal of a wrong e-mail typed after it is up (a real box)
//   digitado      the declaration is open and a new name typed, not yet
//                 taken by the field
//   copia         the name typed, the clerk closed the main window and
//                 answered Yes: the backup at exit is writing
//   fechando      the same without the backup: the program's loop has
//                 ended, the declaration is closed and the databases are
//                 still to be closed
//   parado        as fechando, but the end stops there for good (tells the
//                 test, waits for nothing): it ends only by its bound
//   parado-fora   the name typed, the program tells the test (which asks
//                 for the end) and goes on; once its loop has ended it stops
//                 for good as parado
// On a declaration with beneficiaries (a fund's among them), opened without
// a name typed:
//   celula-editada    7777 typed into January's income of the declarant's
//                     item (of 0561, its only one), the cell's editor still
//                     open
//   celula-confirmada the same, Enter pressed: the cell took it, the item
//                     not left
//   ramal             4321 typed into the responsible person's extension,
//                     the field not left
//   cpf               987.654.321-00 (no person of the list) typed over the
//                     responsible person's CPF, the box not left
//   cpf-invalido      4321 typed over it, the box not left
//   cpf-sem-nome      as cpf, the box left for the person's name, which
//                     is left empty
//   anexo             8888 typed into January's income of the fund's only
//                     item, Enter pressed, the item not left
//   celula-aviso      200 typed into January's tax of the declarant's item
//                     (above its income: the month warns when it is left),
//                     the cell's editor still open; boxes are real
//   removido-celula   as celula-confirmada, the declaration's file removed
//                     (as rm removes it) before the value is typed
//   removido-anexo    as anexo, the file removed the same way
//   removido-fecha    as removido-celula; once the test has answered, the
//                     clerk presses Ctrl+F (Fechar), and tells the test
//                     again when that is over
//   removido-sai      as removido-celula, then the clerk closes the main
//                     window, answering Yes
// With FALHA_ARMAR (FalhaNaPastaPreload.cpp), the preload is armed as the
// file is removed.
// Boxes other than the real one are answered Yes where they can be, else OK
// (all are real at celula-aviso).
#include "platform/windows/Dialogs.h"
#include "platform/end/EvenAtEnd.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/firebird/FbEnvironment.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/reports/LigacaoRelatorios.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string etapa;
std::string arquivoCaixas;

// Tells the test the step is reached and waits for its answer, which it
// gives back.
char Avisa(bool espera = true) {
  char c = 'c';
  (void)!::write(3, &c, 1);
  if (espera) (void)!::read(4, &c, 1);
  return c;
}

void Anota(const QString& texto) {
  if (arquivoCaixas.empty()) return;
  if (FILE* f = std::fopen(arquivoCaixas.c_str(), "a")) {
    std::fputs((texto.toStdString() + "\n--\n").c_str(), f);
    std::fclose(f);
  }
}

void Para() {
  Avisa(false);
  for (;;) ::pause();
}

// The first row's first column of a select on the open declaration's
// database.
std::string Chave(const std::string& sql) {
  platform::fb::Transaction t(vesk::TColecao::ObtemBancoDeclaracao());
  platform::fb::Query q(&t);
  q.setSql(sql);
  q.open();
  std::string chave = q.isEmpty() ? std::string() : q.field(q.columnNames().front()).asString();
  q.close();
  t.commit();
  return chave;
}

// Types the value into January of an item's income grid, in its income
// column or, with imposto, its tax column, through the go-to call-back as a
// pending issue would take the clerk there (campo: the item's income grid
// of its page); Enter when confirma. With remove, the declaration's file is
// removed once the item is shown, before the value is typed.
void DigitaNaGrade(vesk::TVesk2010& principal, const std::string& fonte, const std::string& item, int campo,
                   vesk::TFrDeclaracao::Pagina pagina, const char* valor, bool confirma, bool imposto,
                   bool remove) {
  principal.PosicionaCampo(fonte, item, campo);
  if (remove) {
    std::filesystem::remove(vesk::TPastaDados::Arquivo(principal.ObtemDeclaracao().Arquivo).caminho);
    if (auto arma = reinterpret_cast<void (*)()>(::dlsym(RTLD_DEFAULT, "falha_na_pasta_arma"))) arma();
  }
  auto* frame = static_cast<vesk::TFrBeneficiarios*>(principal.FrDeclaracao()->Frame(pagina));
  vesk::TVeskCustomGrid* grade = frame->DgrRendimentosDeducoes();
  grade->setFocus(Qt::MouseFocusReason);
  grade->SelecionaCelula(imposto ? grade->ColCount() - 1 : 1, 1);
  for (const char* c = valor; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  if (confirma) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

class Caixas : public platform::Dialogs {
public:
  Caixas() : reais_(platform::dialogs()) { platform::setDialogs(this); }
  ~Caixas() override { platform::setDialogs(nullptr); }

  int message(const platform::MessageRequest& pedido) override {
    Anota(pedido.text);
    if (platform::askingEvenAtEnd() && (pedido.buttons & platform::Button::Retry))
      return Avisa() == 'i' ? platform::Result::Ignore : platform::Result::Retry;
    if (etapa == "caixa-inicio" || etapa == "caixa-campo") {
      // The first box is shown for real and stays up; the test is told from
      // inside its loop.
      if (!avisou_) {
        avisou_ = true;
        QTimer::singleShot(0, [] { Avisa(); });
      }
      return reais_.message(pedido);
    }
    if (etapa == "celula-aviso") return reais_.message(pedido);
    for (std::uint16_t b : {platform::Button::Yes, platform::Button::Ok})
      if (pedido.buttons & b) return platform::resultOfButton(b);
    return platform::Result::None;
  }
  std::optional<QString> chooseFile(const platform::FileRequest& pedido) override { return reais_.chooseFile(pedido); }
  std::unique_ptr<platform::Wait> beginWait(const QString& texto) override { return reais_.beginWait(texto); }

private:
  platform::Dialogs& reais_;
  bool avisou_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 5 && argc != 6) return 2;
  const std::filesystem::path programa = argv[1], guardas = argv[2], registro = argv[3];
  etapa = argv[4];
  if (argc == 6) arquivoCaixas = argv[5];
  platform::fb::prepareEngineFolders();
  vesk::TAplicacaoVesk app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  platform::setProgramFolder(programa);
  platform::InstanceGuard::setFolder(guardas);
  platform::setRegistryFile(registro);
  vesk::LigaRelatorios();
  Caixas caixas;
  // The clerk, step by step, each once.
  int passo = 0;
  QTimer clerk;
  QObject::connect(&clerk, &QTimer::timeout, [&] {
    if (passo == 0) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<vesk::TFoInicial*>(w); d && d->isVisible() && d->RbAbrir()->isChecked()) {
          passo = 1;
          d->OKBtn()->click();
          return;
        }
      return;
    }
    if (passo == 3 && etapa == "copia") {
      // The backup window says where it writes once the databases are
      // closed for it; it writes from then on.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormCopSegAuto") && w->isVisible())
          if (auto* l = w->findChild<QLabel*>(QStringLiteral("LbDiretorio"));
              l && l->text().startsWith(QStringLiteral("Gravando em "))) {
            passo = 4;
            Avisa();
            return;
          }
      return;
    }
    auto* principal = qobject_cast<vesk::TVesk2010*>(vesk::JanelasPrincipais::Principal.data());
    if (passo != 1 || !principal || !principal->DeclaracaoAberta() || QApplication::activeModalWidget()) return;
    // The pages are opened with the declaration (letting events run
    // meanwhile): the clerk waits until the editor shows.
    if (!principal->FrDeclaracao()->isVisible()) return;
    passo = 2;
    QApplication::setActiveWindow(principal);
    principal->activateWindow();
    // The beneficiaries' steps: the declarant's only item, or the fund's.
    if (etapa.starts_with("celula-") || etapa == "anexo" || etapa.starts_with("removido-")) {
      using P = vesk::TFrDeclaracao;
      const bool anexo = etapa == "anexo" || etapa == "removido-anexo", aviso = etapa == "celula-aviso";
      const std::string fonte = anexo ? Chave("SELECT FONTE_DK FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = 0") : "1";
      DigitaNaGrade(*principal, fonte, Chave("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE E_FONTE_DK = " + fonte),
                    anexo ? 30 : 22, anexo ? P::TsFundos : P::TsBeneficiariosVesk,
                    anexo ? "8888" : aviso ? "200" : "7777", etapa != "celula-editada" && !aviso, aviso,
                    etapa.starts_with("removido-"));
      if (etapa == "removido-sai") {
        passo = 3;
        QTimer::singleShot(0, principal, [principal] { principal->close(); });
        return;
      }
      QTimer::singleShot(0, [principal] {
        Avisa();
        if (etapa != "removido-fecha") return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        Avisa();
      });
      return;
    }
    if (etapa.starts_with("cpf")) {
      principal->PosicionaCampo({}, {}, 12);
      auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (!caixa) return;
      caixa->selectAll();
      for (const char* c = etapa == "cpf-invalido" ? "4321" : "98765432100"; *c; ++c) QTest::keyClick(caixa, *c);
      if (etapa == "cpf-sem-nome") QTest::keyClick(caixa, Qt::Key_Tab);
      QTimer::singleShot(0, [] { Avisa(); });
      return;
    }
    if (etapa == "ramal") {
      principal->PosicionaCampo({}, {}, 16);
      for (const char* c = "4321"; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
      QTimer::singleShot(0, [] { Avisa(); });
      return;
    }
    auto* informacoes = static_cast<vesk::TFrInformacoesVesk*>(
        principal->FrDeclaracao()->Frame(vesk::TFrDeclaracao::TsInformacoes));
    informacoes->DeNome()->setFocus(Qt::MouseFocusReason);
    informacoes->DeNome()->setText(QStringLiteral("NOME DIGITADO LTDA"));
    informacoes->DeNome()->setModified(true);
    if (etapa == "caixa-campo") {
      informacoes->DeEmail()->setFocus(Qt::MouseFocusReason);
      informacoes->DeEmail()->setText(QStringLiteral("abc"));
      informacoes->DeEmail()->setModified(true);
      informacoes->DeNome()->setFocus(Qt::MouseFocusReason);
    } else if (etapa == "digitado" || etapa == "parado-fora") {
      QTimer::singleShot(0, [] { Avisa(); });
    } else {
      passo = 3;
      QTimer::singleShot(0, principal, [principal] { principal->close(); });
    }
  });
  clerk.start(5);
  int status = -1;
  {
    vesk::TProgramaVesk p;
    p.LigaComandos = vesk::LigaAssistentes;
    status = p.Executa();
    if (etapa == "fechando") Avisa();
    if (etapa == "parado" || etapa == "parado-fora") Para();
  }
  vesk::EncerraBancos();
  return status;
}
