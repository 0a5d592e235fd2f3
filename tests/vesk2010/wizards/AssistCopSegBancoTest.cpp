// The backup wizard through its pages on real databases: the whole database
// and one declaration, the archive's name, diskettes, what is remembered,
// missing files, and Cancel while packing; its command in the main window.
#include "CopiaTeste.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistCopSeg.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include "platform/processes/SingleInstance.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Page numbers the tests rely on: 7 chooses the kind of backup, 8 lists the declarations, 2 takes
// the archive's name, 3 is the diskette notice, 4 the packing and 5 the result. The helpers get
// there by clicking the wizard's own buttons, so each test also goes through the navigation.
class AssistCopSeg : public ComCopia {
protected:
  // A wizard shown by itself, on page 2 of the kind asked for.
  std::unique_ptr<vesk::TFormAssistCopSeg> NaPagina2(bool declaracao = false) {
    auto w = std::make_unique<vesk::TFormAssistCopSeg>(nullptr);
    MostraAtiva(w.get());
    Clica(w->BtnAvancar());
    // EXPECT and not ASSERT in this helper: a fatal gtest assertion returns without a value, which
    // does not compile in a function that returns a pointer. A wrong page is recorded and the
    // clicks go on.
    EXPECT_EQ(w->PaginaAtual, 7);
    if (declaracao) {
      Clica(w->RBCopDec());
      Clica(w->BtnAvancar());
      EXPECT_EQ(w->PaginaAtual, 8);
    }
    // Leaves page 7 for the whole database, or page 8 for a declaration. No row is picked on page
    // 8, so the catalogue must hold a declaration; with an empty list the button is disabled and
    // page 2 is not reached.
    Clica(w->BtnAvancar());
    EXPECT_EQ(w->PaginaAtual, 2);
    return w;
  }
  // The events are processed after the text is set, so that the buttons have their new state
  // before the next check or click.
  static void Escreve(vesk::TFormAssistCopSeg& w, const char* texto) {
    w.EdArquivo()->setText(u(texto));
    Processa();
  }
  static std::string Ini(const char* chave) { return vesk::TArquivoIni::LeValor("Copia de seguranca", chave, "<none>"); }
};

} // namespace

TEST_F(AssistCopSeg, TheCommandBacksUpTheWholeDatabaseAndRemembersWhere) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  // Process-wide state: the guard's folder and the global TDmGeral pointer are set here and put
  // back at the end, so that later tests do not inherit them.
  platform::InstanceGuard::setFolder(Unidades() / "guardas");
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
  vesk::Formatos = vesk::TFormatos{};
  vesk::Ocupado = 0;
  vesk::TDmGeral dm;
  // The pointer refers to a local object. The main window lives in the inner block, so it is
  // destroyed while dm is still registered, and the pointer is cleared before dm goes.
  vesk::DefineDmGeral(&dm);
  {
    vesk::TVesk2010 principal;
    vesk::LigaAssistentes(principal);
    principal.FormCreate();
    MostraAtiva(&principal);
    ASSERT_TRUE(principal.Acao(vesk::Comando::MiGravarCopia)->isEnabled());
    bool aberto = false;
    // Registered before the command runs, because the clicks take place while the command has the
    // wizard open. The flag aberto is checked afterwards: without it, a wizard that did not open
    // would skip these expectations unnoticed.
    QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* janela) {
      aberto = true;
      // The hook waits for the base class and the cast is unchecked: it holds as long as this
      // command opens the backup wizard.
      auto* w = static_cast<vesk::TFormAssistCopSeg*>(janela);
      EXPECT_EQ(w->parentWidget(), &principal);
      EXPECT_EQ(w->windowTitle(), u("Gravação de cópia de segurança"));
      EXPECT_FALSE(w->BtnOK()->isEnabled());
      Clica(w->BtnAvancar());
      EXPECT_TRUE(w->RBCopBanco()->isChecked());
      Clica(w->BtnAvancar());
      EXPECT_EQ(w->EdArquivo()->text(), u("C:\\CopSeg\\CopSeg.cmp"));
      // One click goes from page 2 to page 5: on the hard disk there is no diskette notice, and
      // the packing is over when the click returns.
      Clica(w->BtnAvancar());
      EXPECT_EQ(w->PaginaAtual, 5);
      EXPECT_EQ(w->Label7()->text(), u("Sua cópia de segurança foi efetuada com sucesso."));
      EXPECT_EQ(w->GaugeTotal()->Progress(), 100);
      EXPECT_EQ(w->BtnOK()->text(), u("&Fechar"));
      EXPECT_FALSE(w->CancelBtn()->isEnabled());
      Clica(w->BtnOK());
    });
    ASSERT_TRUE(principal.ExecutaComando(vesk::Comando::MiGravarCopia));
    EXPECT_TRUE(aberto);
    const auto dados = Retrato(Dados());
    const auto copia = Desempacota("C:\\CopSeg\\CopSeg.cmp");
    // The control database and the two declarations. The archive holds the names in upper case,
    // "VESK.FDB" for the folder's "Vesk.FDB", so the two maps are looked up under different keys.
    EXPECT_EQ(copia.size(), 3u);
    EXPECT_EQ(copia.at("VESK.FDB"), dados.at("Vesk.FDB"));
    EXPECT_EQ(copia.at(platform::cp1252UpperText(a)), dados.at(a));
    EXPECT_EQ(copia.at(platform::cp1252UpperText(b)), dados.at(b));
    EXPECT_FALSE(fs::exists(Programa() / "CopSeg" / "CopSeg.cmp.tmp"));
    EXPECT_EQ(fs::current_path(), platform::programFolder());
  }
  vesk::DefineDmGeral(nullptr);
  platform::InstanceGuard::setFolder({});
  // A whole backup to the hard disk is remembered both as the default and as the last one, and its
  // folder goes to the registry too. Compare the diskette test, where the default stays unset.
  EXPECT_EQ(Ini("DirCsDefault"), "C:\\CopSeg");
  EXPECT_EQ(Ini("ArqCsDefault"), "CopSeg.cmp");
  EXPECT_EQ(Ini("DirCsUltimo"), "C:\\CopSeg");
  EXPECT_EQ(Ini("ArqCsUltimo"), "CopSeg.cmp");
  EXPECT_EQ(platform::readRegistry(vesk::ChaveRegistroCopia, "DirCsDefault"), "C:\\CopSeg");
}

TEST_F(AssistCopSeg, TheNameTypedOnPage2) {
  NovaDeclaracao("11144477735");
  fs::create_directories(D() / "ultimo");
  const std::string longe = (Unidades() / "longe").string();
  struct Caso {
    bool declaracao;
    std::string digitado;
    std::string alvo;      // empty: refused
    std::string mensagem;  // shown when refused; none for a blank name, which cannot be sent
  };
  // A missing extension is added by kind: "copia" gives "copia.cmp" or "copia.dbk", while ".DBK"
  // in capitals is kept. A folder alone gets "CopSeg.cmp", and a declaration then adds its own
  // extension, hence "CopSeg.cmp.dbk". The accepted targets all differ, since a repeated one would
  // bring up the overwrite question and break the check that no message was shown.
  const Caso casos[] = {
      {false, "C:\\pasta\\copia", "C:\\pasta\\copia.cmp", ""},
      {false, "C:\\pasta\\", "C:\\pasta\\CopSeg.cmp", ""},
      {true, "C:\\pasta\\", "C:\\pasta\\CopSeg.cmp.dbk", ""},
      {true, "C:\\pasta\\copia", "C:\\pasta\\copia.dbk", ""},
      {true, "C:\\pasta\\outra.DBK", "C:\\pasta\\outra.DBK", ""},
      {false, "copia", "C:\\CopSeg\\copia.cmp", ""},
      {false, "\\sub\\x.CMP", "D:\\sub\\x.CMP", ""},
      // A folder as this machine names it: in its drive's form, or said to
      // lie on no drive.
      {false, (D() / "local" / "x.cmp").string(), "D:\\local\\x.cmp", ""},
      {false, longe + "/x.cmp", "", "A pasta " + longe + " não está em uma unidade de disco."},
      {false, "   ", "", ""},
      {false, "X:\\nada\\c.cmp", "", "Mídia não está pronta para gravação. Verifique drive X:\\NADA"},
      {false, "B:\\c.cmp", "", "Verifique se há disquete no drive."},
      {false, "F:\\c.cmp", "",
       "A declaração não pode ser gravada diretamente em CD, deverá ser gravada primeiramente no disco rígido."},
  };
  // A CD drive with no disc in it.
  platform::DriveTable::instance().setDrive('F', {Unidades() / "f", platform::DriveType::CdRom, 0});
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.digitado);
    // Written again for each case, because a whole backup that succeeds stores its own folder
    // under this key.
    vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsUltimo", "D:\\ultimo");
    auto w = NaPagina2(caso.declaracao);
    EXPECT_EQ(w->focusWidget(), w->EdArquivo());  // the page asks for a file: the keyboard is in its field
    Escreve(*w, caso.digitado.c_str());
    Dialogos().clear();
    Clica(w->BtnAvancar());
    if (!caso.alvo.empty()) {
      EXPECT_EQ(w->Alvo(), caso.alvo);
      EXPECT_EQ(w->PaginaAtual, 5);
      // The target is in drive-letter form, so it is turned into this machine's path before the
      // disk is looked at.
      EXPECT_TRUE(fs::exists(vesk::CaminhoLocalCopia(caso.alvo)));
      EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();
    } else {
      EXPECT_EQ(w->PaginaAtual, 2);
      EXPECT_EQ(Dialogos().texts(),
                caso.mensagem.empty() ? QStringList{} : QStringList{QString::fromStdString(caso.mensagem)});
      // A refused name leaves both ways forward disabled, for the blank name as well, which gets
      // no message.
      EXPECT_FALSE(w->BtnAvancar()->isEnabled());
      EXPECT_FALSE(w->BtnOK()->isEnabled());
    }
  }
  // The refusal comes before any folder is created.
  EXPECT_FALSE(fs::exists(Unidades() / "longe"));
}

TEST_F(AssistCopSeg, AnExistingArchiveIsReplacedOnlyWhenTheUserSaysSo) {
  NovaDeclaracao("11144477735");
  {
    auto w = NaPagina2();
    Clica(w->BtnAvancar());
    ASSERT_EQ(w->PaginaAtual, 5);
  }
  const std::string anterior = Sha256(Programa() / "CopSeg" / "CopSeg.cmp");
  auto w = NaPagina2();
  Dialogos().clear();
  // The answer is queued before the click, as the question is asked and answered within it.
  Dialogos().answer(platform::Result::No);
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 2);
  // The question comes first, then the warning that follows a "No". Only the start and the end of
  // the question are compared, so the form of the path between them is left open.
  ASSERT_EQ(Dialogos().texts().size(), 2);
  EXPECT_TRUE(Dialogos().texts()[0].startsWith(u("Esta cópia já foi gravada, deseja sobrescrevê-la?\r\r")))
      << Dialogos().texts()[0].toStdString();
  EXPECT_TRUE(Dialogos().texts()[0].endsWith(u("\\CopSeg\\CopSeg.cmp"))) << Dialogos().texts()[0].toStdString();
  EXPECT_EQ(Dialogos().shown()[0].defaultButton, platform::Button::No);
  EXPECT_EQ(Dialogos().texts()[1], u("Você optou por não sobrescrever a cópia."));
  EXPECT_EQ(Dialogos().shown()[1].type, platform::DialogType::Warning);
  EXPECT_EQ(Sha256(Programa() / "CopSeg" / "CopSeg.cmp"), anterior);
  // Until the name is typed again, there is nothing to go on with.
  EXPECT_FALSE(w->BtnAvancar()->isEnabled());
  // Emptied first because QLineEdit signals no change when it is given the text it already holds,
  // and the buttons would then stay disabled.
  Escreve(*w, "");
  Escreve(*w, "C:\\CopSeg\\CopSeg.cmp");
  Dialogos().answer(platform::Result::Yes);
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 5);
  // The data is the same in both backups, so this check counts on a new archive differing in its
  // bytes from the earlier one.
  EXPECT_NE(Sha256(Programa() / "CopSeg" / "CopSeg.cmp"), anterior);
}

TEST_F(AssistCopSeg, OnADisketteTheArchiveIsWrittenStraightAwayAndOnlyTheLastChoiceIsRemembered) {
  NovaDeclaracao("11144477735");
  auto w = NaPagina2();
  Escreve(*w, "A:\\copia.cmp");
  Clica(w->BtnAvancar());
  // A target on A: stops at the notice first, where one on C: goes straight to the packing.
  ASSERT_EQ(w->PaginaAtual, 3);
  EXPECT_EQ(w->Label5()->text(), u("Você precisará aproximadamente de um disquete vazio para efetuar a cópia de "
                                   "segurança. Certifique-se de que o mesmo esteja inserido na unidade selecionada"));
  Clica(w->BtnAvancar());
  ASSERT_EQ(w->PaginaAtual, 5);
  EXPECT_EQ(w->Label7()->text(), u("Sua cópia de segurança foi efetuada com sucesso. Etiquete o(s) disquete(s) e "
                                   "guarde-o(s) em lugar seguro."));
  EXPECT_TRUE(fs::exists(A() / "copia.cmp"));
  EXPECT_FALSE(fs::exists(A() / "copia.cmp.tmp"));
  EXPECT_EQ(Desempacota("A:\\copia.cmp").size(), 2u);
  // The root of the diskette is remembered as "A:", without a backslash.
  EXPECT_EQ(Ini("DirCsUltimo"), "A:");
  EXPECT_EQ(Ini("ArqCsUltimo"), "copia.cmp");
  EXPECT_EQ(Ini("DirCsDefault"), "<none>");
  EXPECT_EQ(platform::readRegistry(vesk::ChaveRegistroCopia, "DirCsDefault"), std::nullopt);

  // Concluir on page 2 skips the notice.
  auto w2 = NaPagina2();
  Escreve(*w2, "A:\\outra.cmp");
  Clica(w2->BtnOK());
  EXPECT_EQ(w2->PaginaAtual, 5);

  // Not the plain size divided by 1.44 MB, which would round up to 2 and 14 diskettes.
  EXPECT_EQ(vesk::TFormAssistCopSeg::QuantidadeDisquetes(2000000), 1);
  EXPECT_EQ(vesk::TFormAssistCopSeg::QuantidadeDisquetes(20000000), 4);
}

TEST_F(AssistCopSeg, OneDeclarationIsChosenFromTheCatalogueAndNothingIsRemembered) {
  NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181", "2008", "EMPRESA DA LISTA");
  auto w = NaPagina2(true);
  // The list: sorted by kind and number; the company is the second row.
  QTableWidget* g = w->DBGrDeclaracao();
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->item(1, 0)->text(), u("11.222.333/0001-81"));
  EXPECT_EQ(g->item(1, 1)->text(), u("EMPRESA DA LISTA"));
  EXPECT_EQ(g->item(1, 2)->text(), u("2008"));
  // Going back from page 2 returns to the list, not to the choice of kind, so another row can be
  // chosen.
  Clica(w->BtnRetornar());
  EXPECT_EQ(w->PaginaAtual, 8);
  g->selectRow(1);
  Clica(w->BtnAvancar());
  // The proposed name follows the row now selected: "VESK2010", the number 11222333000181, the
  // year 2008 and ".dbk".
  EXPECT_EQ(w->EdArquivo()->text(), u("C:\\CopSeg\\VESK2010112223330001812008.dbk"));
  Clica(w->BtnAvancar());
  ASSERT_EQ(w->PaginaAtual, 5);
  const auto copia = Desempacota("C:\\CopSeg\\VESK2010112223330001812008.dbk");
  // A declaration's archive holds its database alone, without the control database.
  ASSERT_EQ(copia.size(), 1u);
  EXPECT_EQ(copia.begin()->first, platform::cp1252UpperText(b));
  EXPECT_EQ(Ini("DirCsUltimo"), "<none>");
  EXPECT_EQ(Ini("ArqCsDefault"), "<none>");
}

TEST_F(AssistCopSeg, AnEmptyCatalogueOffersNoDeclaration) {
  auto w = std::make_unique<vesk::TFormAssistCopSeg>(nullptr);
  MostraAtiva(w.get());
  Clica(w->BtnAvancar());
  Clica(w->RBCopDec());
  // On page 7 the empty catalogue blocks only the finishing button; the way on to the list stays
  // open and ends there.
  EXPECT_TRUE(w->BtnAvancar()->isEnabled());
  EXPECT_FALSE(w->BtnOK()->isEnabled());
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 8);
  EXPECT_EQ(w->DBGrDeclaracao()->rowCount(), 0);
  EXPECT_FALSE(w->BtnAvancar()->isEnabled());
  EXPECT_FALSE(w->BtnOK()->isEnabled());
}

TEST_F(AssistCopSeg, AMissingDeclarationFileIsNamedAndNoWholeBackupIsOffered) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  // The catalogue still lists the declaration while its file is gone from the data folder.
  fs::rename(Dados() / b, Unidades() / b);
  auto w = NaPagina2();
  // The message is already there on arrival at page 2, before a name is typed or a button clicked.
  EXPECT_EQ(Dialogos().texts(),
            QStringList{platform::cp1252ToQString(cp("O arquivo C:\\DADOS\\") + b + cp(" não foi encontrado.") + "\r" +
                                                  cp("A cópia de segurança do banco de dados não pode ser feita sem "
                                                     "ele."))});
  EXPECT_FALSE(w->BtnAvancar()->isEnabled());
  // Unlike a refused name, a missing file is not cured by typing another one: the buttons stay
  // disabled and the way out is back.
  Escreve(*w, "C:\\CopSeg\\incompleta.cmp");
  EXPECT_FALSE(w->BtnAvancar()->isEnabled());
  EXPECT_FALSE(w->BtnOK()->isEnabled());
  EXPECT_TRUE(w->BtnRetornar()->isEnabled());
  EXPECT_FALSE(fs::exists(Programa() / "CopSeg" / "incompleta.cmp"));

  // Back, one declaration instead: the archive holds that one file and no
  // file seen on the way.
  Clica(w->BtnRetornar());
  Clica(w->RBCopDec());
  Clica(w->BtnAvancar());
  w->DBGrDeclaracao()->selectRow(0);
  Clica(w->BtnAvancar());
  Escreve(*w, "C:\\CopSeg\\uma.dbk");
  Clica(w->BtnAvancar());
  ASSERT_EQ(w->PaginaAtual, 5);
  const auto copia = Desempacota("C:\\CopSeg\\uma.dbk");
  // A count above one would mean that files gathered for the whole backup were still in the list.
  ASSERT_EQ(copia.size(), 1u);
  EXPECT_EQ(copia.begin()->first, platform::cp1252UpperText(a));

  // A wizard cancelled on page 2 leaves nothing for the next backup either.
  fs::rename(Unidades() / b, Dados() / b);
  {
    // With the file back in place, page 2 is reached for the whole database and then left by
    // Cancel. The next wizard's archive must still hold one file.
    auto cancelado = NaPagina2();
    Clica(cancelado->CancelBtn());
    EXPECT_EQ(cancelado->result(), QDialog::Rejected);
  }
  auto outro = NaPagina2(true);
  Escreve(*outro, "C:\\CopSeg\\outra.dbk");
  Clica(outro->BtnAvancar());
  EXPECT_EQ(Desempacota("C:\\CopSeg\\outra.dbk").size(), 1u);
}

TEST_F(AssistCopSeg, CancelWhilePackingKeepsThePreviousArchive) {
  for (const char* ni : {"11144477735", "11222333000181", "52998224725"}) NovaDeclaracao(ni);
  {
    auto w = NaPagina2();
    Clica(w->BtnAvancar());
    ASSERT_EQ(w->PaginaAtual, 5);
  }
  const std::string anterior = Sha256(Programa() / "CopSeg" / "CopSeg.cmp");
  auto w = NaPagina2();
  Dialogos().clear();
  Dialogos().answer(platform::Result::Yes);  // replace it
  // Cancel pressed as soon as the packing lets the window take a click.
  bool clicou = false;
  // A std::function, so that the lambda can hand itself to the timer again. It captures itself and
  // the wizard by reference, so both must outlive the pending timer.
  std::function<void()> espera;
  espera = [&] {
    // Checked on each turn of the event loop until page 4 has Cancel enabled; it stops re-arming
    // after the click or once the window is hidden.
    if (w->PaginaAtual == 4 && w->CancelBtn()->isEnabled()) {
      clicou = true;
      w->CancelBtn()->click();
    } else if (w->isVisible()) {
      QTimer::singleShot(0, espera);
    }
  };
  // Scheduled before the click, since the packing runs inside it and the timer can fire only when
  // the packing lets events through.
  QTimer::singleShot(0, espera);
  Clica(w->BtnAvancar());
  // If Cancel was not pressed during the packing, the checks below would prove nothing about an
  // interruption.
  ASSERT_TRUE(clicou);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Dialogos().texts().last(), u("Cópia de segurança interrompida pelo usuário."));
  EXPECT_EQ(Dialogos().shown().back().type, platform::DialogType::Custom);
  // The earlier archive is intact even though its replacement was agreed to, and it is the one
  // file left in the folder, with no temporary file beside it.
  EXPECT_EQ(Sha256(Programa() / "CopSeg" / "CopSeg.cmp"), anterior);
  EXPECT_FALSE(fs::exists(Programa() / "CopSeg" / "CopSeg.cmp.tmp"));
  EXPECT_EQ(Retrato(Programa() / "CopSeg").size(), 1u);
}
