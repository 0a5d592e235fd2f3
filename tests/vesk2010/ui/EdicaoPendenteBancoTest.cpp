// What the clerk is typing in the main window when something else happens,
// on a fixture declaration, with message boxes that take the activation as
// real ones do: the program closed by each way out (the window's close, "Sair
// do programa", Alt+F4, the session ending) keeps a month value or a phone
// whose editor is still open, and an income proof's complementary
// information whatever window is active, and a value the field refuses keeps the
// program open with the field's own message alone; each refusal shows one
// box; a refused e-mail keeps the saved address; a month's warning shows
// when the grid is left, not when its page is shown again; the main window's
// shortcuts work from a cell's editor; an engine failure, whether it reaches
// the main window's handler or a save meets it at its commit, is told once
// and closes the declaration, rolling back the step it broke, once the
// handler running (one that pumps events too) has returned; the session
// ending while the pending-issues check runs keeps what was typed; closing
// the declaration from a field of the responsible person keeps the person.

#include "ferramentas/FerramentasTeste.h"
#include "fichas/FichaTeste.h"
#include "support/ModalTeste.h"
#include "support/PdfRedirection.h"
#include "support/UnidadeNaPasta.h"
#include "tests/platform/firebird/GravacaoRecusada.h"
#include "tests/platform/firebird/SemEscrita.h"

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/report/PreviewWindow.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/edicao/VeskMemo.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"
#include "vesk2010/ui/fichas/FComprovante.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

using P = TFrDeclaracao;

// Message boxes that behave towards the windows as the real ones do: each
// is a modal window that takes the activation while it is open; the window
// it came from is active again only once the window system says so, after
// the caller went on. The answers are scripted.
class CaixasReais : public platform::ScriptedDialogs {
public:
  int message(const platform::MessageRequest& pedido) override {
    const int resposta = ScriptedDialogs::message(pedido);
    const QPointer<QWidget> ativa = QApplication::activeWindow();
    QMessageBox caixa;
    caixa.setText(pedido.text);
    // Closed once it took the activation. One that never does is given up
    // after many turns of its loop, and told by SemAtivacao().
    bool tomou = false;
    QTimer vigia;
    int voltas = 0;
    QObject::connect(&vigia, &QTimer::timeout, &caixa, [&] {
      tomou = caixa.isActiveWindow();
      if (tomou || ++voltas > 500) caixa.done(0);
    });
    vigia.start(1);
    caixa.exec();
    if (!tomou) semAtivacao_ << pedido.text;
    Reativa(ativa);
    return resposta;
  }
  // The boxes closed without having taken the activation.
  const QStringList& SemAtivacao() const { return semAtivacao_; }

private:
  QStringList semAtivacao_;

  // Once no modal window stands over it any more (a window closed meanwhile
  // stays closed).
  static void Reativa(const QPointer<QWidget>& janela) {
    QTimer::singleShot(0, qApp, [janela] {
      if (!janela || !janela->isVisible()) return;
      if (QApplication::activeModalWidget())
        Reativa(janela);
      else
        MostraAtiva(janela);
    });
  }
};

// Calls back when the widget is hidden.
class AoOcultar : public QObject {
public:
  AoOcultar(QWidget* alvo, std::function<void()> acao) : alvo_(alvo), acao_(std::move(acao)) {
    alvo_->installEventFilter(this);
  }
  ~AoOcultar() override {
    if (alvo_) alvo_->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == alvo_ && evento->type() == QEvent::Hide) acao_();
    return false;
  }

private:
  QPointer<QWidget> alvo_;
  std::function<void()> acao_;
};

constexpr const char* kResponsavel = "11144477735";

constexpr const char* kEmail = "jose@padaria.com.br";

// The fixture's beneficiaries, and a responsible person with a phone and an
// e-mail.
void ComResponsavel(TVesk& v) {
  Beneficiarios(v);
  TResponsavel& r = v.ObtemResponsavel();
  r.AtribuiNi(kResponsavel);
  r.Nome.AtribuiTexto("RESPONSAVEL TESTE");
  r.Fone.DDD.AtribuiTexto("61");
  r.Fone.Numero.AtribuiTexto("32345678");
  r.Email.AtribuiTexto(kEmail);
}

// The first row of a select on a database file, through a connection of its
// own, as the program's next start would read it.
std::map<std::string, std::string> NoArquivo(const std::filesystem::path& arquivo, const std::string& sql) {
  platform::fb::Database banco(arquivo.string());
  banco.addParam("user_name=SYSDBA");
  banco.addParam(std::string("password=") + TColecao::SenhaBanco);
  banco.connect();
  auto linha = BancosVesk::PrimeiraLinha(&banco, sql);
  banco.disconnect(platform::fb::Database::EndAction::Commit);
  return linha;
}

// The ways out: the window's close, "Sair do programa", Alt+F4.
enum class Saida { Janela, Menu, Atalho };

class EdicaoPendente : public Principal {
protected:
  TVesk2010& Abre() {
    TVesk2010& w = Principal::Abre("2009", ComResponsavel);
    arquivo_ = bancos.Dados() / w.ObtemDeclaracao().Arquivo;
    caixas.clear();
    return w;
  }

  // The contributor's 2009 declaration opened again once the program
  // closed it.
  static bool AbreDeNovo(TVesk2010& w, const std::string& base) {
    TVesk& v = w.ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiBase(base);
    v.AtribuiAnoCalendario("2009");
    return w.ObtemColecaoVesk().AbreDeclaracao(v) && w.AbrirDeclaracao();
  }

  TFrBeneficiarios& Beneficiarios() {
    return *static_cast<TFrBeneficiarios*>(principal->FrDeclaracao()->Frame(P::TsBeneficiariosVesk));
  }
  TFrInformacoesVesk& Informacoes() {
    return *static_cast<TFrInformacoesVesk*>(principal->FrDeclaracao()->Frame(P::TsInformacoes));
  }
  TVeskCustomGrid* Grade() { return Beneficiarios().DgrRendimentosDeducoes(); }

  void VaiPara(P::Pagina p) {
    TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(p).center());
    Processa();
  }

  static std::string ItemDeJose() {
    return Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE TRIB_TRIBU = '0561' AND E_NR_PF_PJ = '" +
                      Cpf(1).substr(0, 9) + "'")["VESK_ITEM_DK"];
  }

  // The item of 0561 of JOSE DA SILVA (100,00 in January) on the
  // beneficiaries page, the cell of a column and month typed into, its
  // editor left open.
  void DigitaNaCelula(int coluna, int mes, const char* valor) {
    item_ = ItemDeJose();
    ASSERT_FALSE(item_.empty());
    VaiPara(P::TsBeneficiariosVesk);
    TFrBeneficiarios& b = Beneficiarios();
    b.PosicionaItem(item_);
    Processa();
    ASSERT_TRUE(b.Item());
    ASSERT_EQ(b.Item()->VeskItemDk(), item_);
    Foca(Grade());
    Grade()->SelecionaCelula(coluna, mes);
    Digita(Grade(), QString::fromLatin1(valor));
    ASSERT_TRUE(Grade()->Editor());
    ASSERT_EQ(Focado(), Grade()->Editor());
  }

  // The phone of the responsible person typed over, its edit left focused.
  void DigitaTelefone(const char* valor) {
    VaiPara(P::TsInformacoes);
    TVeskEdit* fone = Informacoes().DeTelefone();
    Foca(fone);
    fone->selectAll();
    Digita(fone, QString::fromLatin1(valor));
    ASSERT_EQ(Focado(), fone);
  }

  // January's income of the item typed into, in cents, as stored.
  std::int64_t RendimentoGuardado() {
    const std::string v =
        NoArquivo(arquivo_, "SELECT CAST(REND_01 * 100 AS BIGINT) AS V FROM VESK_ITENS WHERE VESK_ITEM_DK = " + item_)["V"];
    return v.empty() ? -1 : std::stoll(v);
  }
  std::string TelefoneGuardado() {
    return NoArquivo(bancos.Dados() / TColecao::ArquivoControle,
                     "SELECT ED_TELEFONE FROM RESPONSAVEIS WHERE NR_PF = '111444777'")["ED_TELEFONE"];
  }
  std::string EmailGuardado() {
    return NoArquivo(bancos.Dados() / TColecao::ArquivoControle,
                     "SELECT ED_EMAIL FROM RESPONSAVEIS WHERE NR_PF = '111444777'")["ED_EMAIL"];
  }

  // A step of the declaration's work that writes 555,00 into the month on
  // the declaration's shared transaction and then fails in the engine.
  std::exception_ptr PassoQuebrado() {
    platform::fb::Transaction* transacao = principal->ObtemDeclaracao().TransacaoColecoes();
    if (!transacao) return {};
    try {
      platform::fb::Query escreve(transacao);
      escreve.setSql("UPDATE VESK_ITENS SET REND_01 = 555 WHERE VESK_ITEM_DK = " + item_);
      escreve.execute();
      platform::fb::Query q(transacao);
      q.setSql("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1");
      q.execute();
    } catch (const platform::fb::Error&) {
      return std::current_exception();
    }
    return {};
  }

  // From now on the engine refuses to commit any work after which a
  // month's income of 987,00 is stored, as a file it can no longer write
  // refuses every commit.
  static void RecusaConfirmacaoDe987() {
    for (const char* ddl :
         {"CREATE EXCEPTION GRAVACAO_RECUSADA 'Gravacao recusada'",
          "CREATE TRIGGER RECUSA_GRAVACAO ON TRANSACTION COMMIT AS BEGIN "
          "IF (EXISTS (SELECT 1 FROM VESK_ITENS WHERE REND_01 = 987)) THEN EXCEPTION GRAVACAO_RECUSADA; END"}) {
      platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
      platform::fb::Query q(&t);
      q.setSql(ddl);
      q.execute();
      t.commit();
    }
  }

  // A step on the catalogue's own database that fails in the engine.
  static std::exception_ptr PassoQuebradoNoCatalogo() {
    platform::fb::Transaction transacao(TColecao::ObtemBancoControle());
    try {
      platform::fb::Query q(&transacao);
      q.setSql("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1");
      q.execute();
    } catch (const platform::fb::Error&) {
      return std::current_exception();
    }
    return {};
  }

  // Reading the list of responsible persons fails in the engine once
  // LeituraRecusada() was called (a column computed from nothing while the
  // table FALHA_LEITURA holds a row); saving a person still works. Made
  // before the program reads the list.
  static void ResponsaveisIlegiveis() {
    for (const char* ddl : {"CREATE TABLE FALHA_LEITURA (X INTEGER)",
                            "ALTER TABLE RESPONSAVEIS ADD ILEGIVEL COMPUTED BY "
                            "(CASE WHEN EXISTS (SELECT 1 FROM FALHA_LEITURA) THEN CAST('x' AS INTEGER) ELSE 0 END)"}) {
      platform::fb::Transaction t(TColecao::ObtemBancoControle());
      platform::fb::Query q(&t);
      q.setSql(ddl);
      q.execute();
      t.commit();
    }
  }
  // A read of the catalogue's own database that fails in the engine (once
  // LeituraRecusada() was called).
  static std::exception_ptr LeituraQuebradaNoCatalogo() {
    platform::fb::Transaction transacao(TColecao::ObtemBancoControle());
    try {
      platform::fb::Query q(&transacao);
      q.setSql("SELECT ILEGIVEL FROM RESPONSAVEIS");
      q.open();
    } catch (const platform::fb::Error&) {
      return std::current_exception();
    }
    return {};
  }
  static void LeituraRecusada() {
    platform::fb::Transaction t(TColecao::ObtemBancoControle());
    platform::fb::Query q(&t);
    q.setSql("INSERT INTO FALHA_LEITURA (X) VALUES (1)");
    q.execute();
    t.commit();
  }

  // The one box shown says, in the program's words, that the changes were
  // not saved, gives the engine's message and says the declaration closes.
  void UmaCaixaDeDescarte(const char* motivo) {
    ASSERT_EQ(caixas.texts().size(), 1) << Caixas();
    const QString texto = caixas.texts()[0];
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível salvar as alterações. Mensagem retornada: ")))
        << Caixas();
    EXPECT_TRUE(texto.contains(QString::fromLatin1(motivo))) << Caixas();
    EXPECT_TRUE(texto.endsWith(QString::fromUtf8(".\nA declaração será fechada."))) << Caixas();
  }

  // The declaration is closed once the failure's box and every handler
  // around it have returned, after turns of the event loop whose number
  // depends on the pace of the window system: they are let run until it is,
  // or for a minute.
  static bool Fechada(const TVesk2010& w) {
    return QTest::qWaitFor([&] { return !w.DeclaracaoAberta(); }, 60000);
  }

  // Closes the program by one way out.
  void Sai(Saida saida) {
    switch (saida) {
      case Saida::Janela: principal->close(); break;
      case Saida::Menu: ASSERT_TRUE(principal->ExecutaComando(Comando::MiSair)); break;
      case Saida::Atalho: Tecla(Focado() ? Focado() : principal.get(), Qt::Key_F4, Qt::AltModifier); break;
    }
    Processa();
  }

  // The texts of the boxes shown, in order, joined by "|".
  std::string Caixas() const { return caixas.texts().join("|").toStdString(); }

  CaixasReais caixas;  // last: the dialogs in use
  std::filesystem::path arquivo_;
  std::string item_;
};

} // namespace

// Each way out posts the open editor's value before the program ends, as
// closing the declaration does.
class SaidaDoPrograma : public EdicaoPendente, public ::testing::WithParamInterface<std::tuple<Saida, bool>> {};

TEST_P(SaidaDoPrograma, KeepsTheValueBeingTyped) {
  const auto [saida, celula] = GetParam();
  Abre();
  if (celula)
    DigitaNaCelula(1, 1, "321");
  else
    DigitaTelefone("33334444");
  caixas.answer(platform::Result::Yes);  // "Deseja sair do programa?"
  Sai(saida);
  EXPECT_EQ(Caixas(), Msg(42).toStdString());
  EXPECT_FALSE(principal->DeclaracaoAberta());
  EXPECT_FALSE(principal->isVisible());
  principal.reset();
  if (celula)
    EXPECT_EQ(RendimentoGuardado(), 321 * 100);
  else
    EXPECT_EQ(TelefoneGuardado(), "33334444");
}

std::string NomeDaSaida(const ::testing::TestParamInfo<std::tuple<Saida, bool>>& caso) {
  static const char* const nomes[] = {"Janela", "Menu", "Atalho"};
  return std::string(nomes[static_cast<int>(std::get<0>(caso.param))]) +
         (std::get<1>(caso.param) ? "Celula" : "Telefone");
}

INSTANTIATE_TEST_SUITE_P(CadaSaida, SaidaDoPrograma,
                         ::testing::Combine(::testing::Values(Saida::Janela, Saida::Menu, Saida::Atalho),
                                            ::testing::Bool()),
                         NomeDaSaida);

// The complementary information of an income proof, typed into and not
// left, when the program ends while its window is not the active one (a
// window manager gives the activation back only after the box, and a lost
// display takes it for good): it is stored with the proof all the same, by
// the clerk's close and by the end from outside.
class InformacoesDoComprovante : public EdicaoPendente, public ::testing::WithParamInterface<bool> {};

TEST_P(InformacoesDoComprovante, AreKeptByTheEndWhateverWindowIsActive) {
  const bool fechamento = GetParam();
  Abre();
  VaiPara(P::TsComprovante);
  auto& comprovante = *static_cast<TFrComprovante*>(principal->FrDeclaracao()->Frame(P::TsComprovante));
  ASSERT_TRUE(comprovante.Beneficiario());
  const std::string ni = comprovante.Beneficiario()->ObtemNiSemDV();
  ASSERT_FALSE(ni.empty());
  Clica(comprovante.PageControl1()->Aba(TFrComprovante::InformacoesPF));
  TVeskMemo* memo = comprovante.Memo("EdtInfComplPF");
  Foca(memo);
  Digita(memo, QStringLiteral("PAGO EM TERCEIRO"));
  ASSERT_EQ(Focado(), memo);
  QWidget outra;
  MostraAtiva(&outra);
  ASSERT_FALSE(principal->isActiveWindow());
  if (fechamento) {
    caixas.answer(platform::Result::Yes);  // "Deseja sair do programa?"
    principal->close();
    Processa();
    EXPECT_EQ(Caixas(), Msg(42).toStdString());
  } else {
    principal->EncerraSessao();
  }
  EXPECT_FALSE(principal->DeclaracaoAberta());
  principal.reset();
  EXPECT_EQ(NoArquivo(arquivo_, "SELECT INFO_COMPL FROM COMPROV_PF WHERE NR_PF = '" + ni + "'")["INFO_COMPL"],
            "PAGO EM TERCEIRO");
}

INSTANTIATE_TEST_SUITE_P(FechamentoOuFimDeFora, InformacoesDoComprovante, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "TheClerksClose" : "TheEndFromOutside");
                         });

// A value the field refuses: its own message alone, no question, and the
// program stays with the declaration open and the field focused.
TEST_F(EdicaoPendente, ARefusedValueKeepsTheProgramOpenWithTheFieldsOwnMessage) {
  TVesk2010& w = Abre();
  for (Saida saida : {Saida::Janela, Saida::Menu, Saida::Atalho}) {
    SCOPED_TRACE(static_cast<int>(saida));
    DigitaTelefone("12");
    caixas.clear();
    Sai(saida);
    EXPECT_EQ(Caixas(), Msg(149, "12").toStdString());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.DeclaracaoAberta());
    EXPECT_EQ(Focado(), Informacoes().DeTelefone());
    EXPECT_EQ(TelefoneGuardado(), "32345678");
  }
}

// An e-mail the field refuses when the page is left keeps the saved
// address, as the phone does: one box with the typed text, the declaration
// keeps the address, the field shows it again, one click on the tab takes
// the clerk back to it, and the next save stores it as it was.
TEST_F(EdicaoPendente, ARefusedEmailKeepsTheSavedAddress) {
  TVesk2010& w = Abre();
  ASSERT_EQ(EmailGuardado(), kEmail);
  VaiPara(P::TsInformacoes);
  TVeskEdit* email = Informacoes().DeEmail();
  Foca(email);
  email->selectAll();
  Digita(email, "jose@@padaria");
  VaiPara(P::TsBeneficiariosVesk);
  EXPECT_EQ(Caixas(), Msg(98, "jose@@padaria").toStdString());
  EXPECT_EQ(w.ObtemDeclaracao().ObtemResponsavel().Email.ObtemTexto(), kEmail);
  EXPECT_EQ(email->text(), QString::fromLatin1(kEmail));
  // The clerk goes back to put it right: one click on the tab does.
  VaiPara(P::TsInformacoes);
  EXPECT_EQ(w.FrDeclaracao()->Fichas()->currentIndex(), int(P::TsInformacoes));

  ASSERT_TRUE(w.ExecutaComando(Comando::MiFecharDeclaracao));
  EXPECT_FALSE(w.DeclaracaoAberta());
  EXPECT_EQ(Caixas(), Msg(98, "jose@@padaria").toStdString());
  EXPECT_EQ(EmailGuardado(), kEmail);
}

// "&Fechar" (Ctrl+F) with the cursor in any field of the responsible person,
// something typed there: no box, the declaration keeps its person with what
// was typed, and reopened it shows them.
TEST_F(EdicaoPendente, ClosingFromAFieldOfTheResponsiblePersonKeepsThePerson) {
  struct Caso {
    const char* nome;
    TVeskEdit* (TFrInformacoesVesk::*campo)() const;
    const char* digitado;
    const char* coluna;
  };
  const Caso casos[] = {
      {"Nome", &TFrInformacoesVesk::DeNomeResp, "MARIA DA SILVA", "NM_RESP"},
      {"DDD", &TFrInformacoesVesk::DeDDD, "62", "ED_DDD"},
      {"Telefone", &TFrInformacoesVesk::DeTelefone, "33334444", "ED_TELEFONE"},
      {"E-mail", &TFrInformacoesVesk::DeEmail, "maria@padaria.com.br", "ED_EMAIL"},
  };
  TVesk2010& w = Abre();
  const std::string base = w.ObtemDeclaracao().ObtemContribuinte().ObtemNiSemDV();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VaiPara(P::TsInformacoes);
    TVeskEdit* campo = (Informacoes().*c.campo)();
    Foca(campo);
    campo->selectAll();
    Digita(campo, QString::fromLatin1(c.digitado));
    ASSERT_EQ(Focado(), campo);
    caixas.clear();
    Tecla(campo, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w.DeclaracaoAberta());
    EXPECT_EQ(Caixas(), "");
    const auto guardado =
        NoArquivo(bancos.Dados() / TColecao::ArquivoControle,
                  "SELECT D.RESP_PF, R.* FROM VESKS D LEFT JOIN RESPONSAVEIS R ON R.NR_PF = D.RESP_PF");
    EXPECT_EQ(guardado.at("RESP_PF"), "111444777");
    EXPECT_EQ(guardado.at(c.coluna), c.digitado);

    ASSERT_TRUE(AbreDeNovo(w, base));
    Processa();
    EXPECT_EQ(Informacoes().DblcResponsavel()->Texto(), "111.444.777-35");
    EXPECT_EQ(Informacoes().DeNomeResp()->text(), QString::fromLatin1(guardado.at("NM_RESP")));
  }
}

// "&Fechar" (Ctrl+F) after a CPF was typed into the responsible person's
// box: a valid one is stored, whether the box was left or not and whatever
// the name (a new person's name still to be typed); one the rules refuse is
// said, once, and keeps the declaration open with the box, which shows the
// stored CPF again, and a second Ctrl+F closes it with the person stored.
struct CpfDigitado {
  const char* nome;
  const char* digitado;
  bool sai;                  // the box left (Tab) before Ctrl+F
  const char* guardado;      // RESP_PF stored
  const char* nomeGuardado;  // its NM_RESP
};

void PrintTo(const CpfDigitado& caso, std::ostream* saida) { *saida << caso.nome; }

class CpfAoFechar : public EdicaoPendente, public ::testing::WithParamInterface<CpfDigitado> {};

TEST_P(CpfAoFechar, IsStoredOrSaidWhyNot) {
  const CpfDigitado& c = GetParam();
  TVesk2010& w = Abre();
  const std::string base = w.ObtemDeclaracao().ObtemContribuinte().ObtemNiSemDV();
  VaiPara(P::TsInformacoes);
  TVeskLookupCombo* cpf = Informacoes().DblcResponsavel();
  Foca(cpf->Edit());
  cpf->SelecionaTudo();
  Digita(cpf->Edit(), QString::fromLatin1(c.digitado));
  if (c.sai) {
    Tab();
    ASSERT_EQ(Focado(), Informacoes().DeNomeResp());
  }
  caixas.clear();
  Tecla(Focado(), Qt::Key_F, Qt::ControlModifier);
  if (std::string(c.guardado) == "111444777") {
    EXPECT_EQ(Caixas(), Msg(77, c.digitado).toStdString());
    EXPECT_TRUE(w.DeclaracaoAberta());
    EXPECT_EQ(Focado(), cpf->Edit());
    EXPECT_EQ(cpf->Texto(), "111.444.777-35");
    caixas.clear();
    Tecla(Focado(), Qt::Key_F, Qt::ControlModifier);
  }
  EXPECT_FALSE(w.DeclaracaoAberta());
  EXPECT_EQ(Caixas(), "");
  const auto guardado =
      NoArquivo(bancos.Dados() / TColecao::ArquivoControle,
                "SELECT D.RESP_PF, R.NM_RESP FROM VESKS D LEFT JOIN RESPONSAVEIS R ON R.NR_PF = D.RESP_PF");
  EXPECT_EQ(guardado.at("RESP_PF"), c.guardado);
  EXPECT_EQ(guardado.at("NM_RESP"), c.nomeGuardado);
  EXPECT_EQ(NoArquivo(arquivo_, "SELECT RESP_PF FROM VESKS").at("RESP_PF"), c.guardado);

  // Opened again, it shows the CPF stored, and says nothing.
  ASSERT_TRUE(AbreDeNovo(w, base));
  Processa();
  EXPECT_EQ(Caixas(), "");
  std::string mostrado = c.guardado;
  mostrado += TNi::CalculaDVCpf(mostrado);
  TNi::FormataCpf(mostrado);
  EXPECT_EQ(Informacoes().DblcResponsavel()->Texto().toStdString(), mostrado);
}

INSTANTIATE_TEST_SUITE_P(Casos, CpfAoFechar,
                         ::testing::Values(CpfDigitado{"NotLeft", "98765432100", false, "987654321", ""},
                                           CpfDigitado{"LeftWithTheNameEmpty", "98765432100", true, "987654321", ""},
                                           CpfDigitado{"Refused", "4321", false, "111444777", "RESPONSAVEL TESTE"}),
                         [](const ::testing::TestParamInfo<CpfDigitado>& caso) { return std::string(caso.param.nome); });

// The session ends (the program is told so by a signal) while a month value
// is being typed: the value is stored before the program ends.
TEST_F(EdicaoPendente, TheSessionEndingKeepsTheValueBeingTyped) {
  // The declaration, stored in the catalogue before the program starts.
  {
    auto catalogo = std::make_unique<TColecaoVesk>();
    TErros erros;
    TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().AtribuiNi(ferramentasteste::kDeclarante);
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    v.AtribuiAnoCalendario("2009");
    Prepara(v);
    catalogo->IncluiDeclaracao(v);
    ComResponsavel(v);
    catalogo->Grava(v);
    arquivo_ = bancos.Dados() / v.Arquivo;
    v.LiberaColecoes();
  }
  TColecao::FechaConexoes();

  TProgramaVesk programa;
  bool digitado = false;
  // The start dialog opens it; in the message loop the clerk types, then the
  // end comes.
  QuandoAbrir<TFoInicial>([&](TFoInicial* d) {
    auto* script = new QTimer;
    script->setInterval(5);
    QObject::connect(script, &QTimer::timeout, [&, script] {
      TVesk2010* w = programa.principal();
      // Once the opening sequence is over.
      if (!w || !w->DeclaracaoAberta() || Ocupado || QApplication::activeModalWidget()) return;
      script->stop();
      script->deleteLater();
      MostraAtiva(w);
      TFrBeneficiarios& b = *static_cast<TFrBeneficiarios*>(w->FrDeclaracao()->Frame(P::TsBeneficiariosVesk));
      TBarraFichas* fichas = w->FrDeclaracao()->Fichas();
      QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(P::TsBeneficiariosVesk).center());
      Processa();
      item_ = ItemDeJose();
      b.PosicionaItem(item_);
      Processa();
      Foca(b.DgrRendimentosDeducoes());
      b.DgrRendimentosDeducoes()->SelecionaCelula(1, 1);
      Digita(b.DgrRendimentosDeducoes(), "654");
      digitado = b.DgrRendimentosDeducoes()->Editor() != nullptr;
      ::raise(SIGTERM);
    });
    script->start();
    ASSERT_TRUE(d->RbAbrir()->isChecked());
    d->OKBtn()->click();
  });
  EXPECT_EQ(programa.Executa(), 0);
  EXPECT_TRUE(programa.EncerramentoPedido());
  ASSERT_TRUE(digitado);
  ASSERT_FALSE(item_.empty());
  EXPECT_FALSE(programa.principal()->DeclaracaoAberta());
  EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join("|").toStdString();
  EXPECT_EQ(RendimentoGuardado(), 654 * 100);
}

// One refusal or warning, one box, even though the box takes the activation
// from the main window (which posts what is being typed when it loses it).
TEST_F(EdicaoPendente, EachRefusalShowsOneBox) {
  Abre();
  struct Caso {
    const char* nome;
    std::function<void()> digita;
    QString mensagem;
  };
  const Caso casos[] = {
      {"invalid CPF of a beneficiary",
       [this] {
         DigitaNaCelula(1, 1, "100");
         Foca(Beneficiarios().DeCpfCnpjBenef());
         Beneficiarios().DeCpfCnpjBenef()->selectAll();
         Digita(Beneficiarios().DeCpfCnpjBenef(), "11144477736");
         Tab();
       },
       Msg(77, "111.444.777-36")},
      {"invalid e-mail",
       [this] {
         VaiPara(P::TsInformacoes);
         Foca(Informacoes().DeEmail());
         Digita(Informacoes().DeEmail(), "fulano@");
         Tab();
       },
       Msg(98, "fulano@")},
      {"a month whose tax is above its income",
       [this] {
         DigitaNaCelula(Grade()->ColCount() - 1, 1, "200");
         Tecla(Grade()->Editor(), Qt::Key_Down);
       },
       Msg(290)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    caixas.clear();
    const qsizetype semAtivacao = caixas.SemAtivacao().size();
    c.digita();
    EXPECT_EQ(Caixas(), c.mensagem.toStdString());
    // The box did take the activation from the main window, and did not
    // make it post a second time.
    EXPECT_EQ(caixas.SemAtivacao().size(), semAtivacao) << caixas.SemAtivacao().join("|").toStdString();
    // Put right, so that the next case starts clean.
    QWidget* campo = Focado();
    if (auto* e = qobject_cast<QLineEdit*>(campo)) Tecla(e, Qt::Key_Escape);
    Processa();
  }
}

// The warning of a month whose tax is above its income belongs to the clerk
// leaving its row or the grid: once each time, not again when the page is
// only shown again (another page, then back), nor when the clerk clicks
// another row of the grid whose cursor the grid itself had put back on the
// month.
TEST_F(EdicaoPendente, TheTaxAboveIncomeWarningShowsWhenTheClerkLeavesTheMonth) {
  TVesk2010& w = Abre();
  // The cursor leaves the month's row, then the page is left and shown
  // again, twice.
  DigitaNaCelula(Grade()->ColCount() - 1, 1, "200");
  Tecla(Grade()->Editor(), Qt::Key_Down);
  EXPECT_EQ(Caixas(), Msg(290).toStdString());
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    caixas.clear();
    VaiPara(P::TsInformacoes);
    VaiPara(P::TsBeneficiariosVesk);
    EXPECT_EQ(w.FrDeclaracao()->PaginaAtiva(), P::TsBeneficiariosVesk);
    EXPECT_EQ(Caixas(), "");
  }
  // The grid left from the month's row, where the clerk typed: the warning
  // once, not again on the way back, nor for a click on May.
  caixas.clear();
  DigitaNaCelula(1, 1, "100");
  VaiPara(P::TsInformacoes);
  EXPECT_EQ(Caixas(), Msg(290).toStdString());
  caixas.clear();
  VaiPara(P::TsBeneficiariosVesk);
  EXPECT_EQ(Caixas(), "");
  const QRect maio = Grade()->visualRect(Grade()->model()->index(5, 1));
  QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, {}, maio.center());
  Processa();
  EXPECT_EQ(Grade()->Row(), 5);
  EXPECT_EQ(Caixas(), "");
}

// The main window's shortcuts from a cell's editor and from a field run
// their command as from anywhere else, the fields' own keys for them
// (select all; the end of the line on some desktops) notwithstanding; what
// is typed is posted first.
TEST_F(EdicaoPendente, TheMainWindowsShortcutsWorkFromACellsEditorAndFromAField) {
  TVesk2010& w = Abre();
  auto pendencias = [&] {
    TFoPendencias* j = FoPendencias();
    if (!j) return false;
    const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((j->Timer1()->isActive() || j->Frame()->Executando()) && std::chrono::steady_clock::now() < ate)
      QTest::qWait(10);
    j->close();
    Processa();
    MostraAtiva(&w);  // as the window system gives it back
    return FoPendencias() == nullptr;
  };
  // Ctrl+E, pending issues.
  DigitaNaCelula(1, 1, "432");
  Tecla(Grade()->Editor(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(pendencias());
  EXPECT_EQ(RendimentoGuardado(), 432 * 100);
  DigitaTelefone("33334444");
  Tecla(Informacoes().DeTelefone(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(pendencias());
  EXPECT_EQ(TelefoneGuardado(), "33334444");
  // Ctrl+A, open another declaration (the one open is closed first); the
  // fixture made its declaration behind the catalogue's back.
  w.ObtemColecaoVesk().Reabre();
  w.atualizaMenus();
  DigitaNaCelula(1, 1, "543");
  bool aberto = false;
  QuandoAbrir<TFoAbreDeclaracao>([&](TFoAbreDeclaracao* d) {
    aberto = true;
    d->CancelBtn()->click();
  });
  ASSERT_TRUE(w.Acao(Comando::MiAbrir)->isEnabled());
  Tecla(Grade()->Editor(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(aberto);
  EXPECT_FALSE(w.DeclaracaoAberta());
  EXPECT_EQ(RendimentoGuardado(), 543 * 100);
}

// An engine failure of the declaration's database that reaches the main
// window's handler in the middle of a step: the clerk is told in the
// program's words that the changes were not saved and that the declaration
// closes; it is closed, and what the step had written is rolled back, also
// once the program has ended. Other errors are only shown.
TEST_F(EdicaoPendente, AnEngineFailureReachingTheHandlerClosesTheDeclarationUndoingTheStep) {
  TVesk2010& w = Abre();
  TVesk2010::ApplicationEvents1Exception(std::make_exception_ptr(std::runtime_error("falha qualquer")));
  TVesk2010::ApplicationEvents1Exception(std::make_exception_ptr(TErro::Create(94)));
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_EQ(Caixas(), "falha qualquer|" + Msg(94).toStdString());

  // While a value is being typed, a step of the declaration's work writes
  // on the declaration's shared transaction and then fails.
  DigitaNaCelula(1, 1, "987");
  const std::exception_ptr falha = PassoQuebrado();
  ASSERT_TRUE(falha);
  caixas.clear();
  TVesk2010::ApplicationEvents1Exception(falha);
  UmaCaixaDeDescarte("TABELA_QUE_NAO_EXISTE");

  // Closed, nothing more said, and the program goes on as with no
  // declaration open.
  Processa();
  EXPECT_TRUE(Fechada(w));
  EXPECT_EQ(caixas.texts().size(), 1) << Caixas();
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_FALSE(w.Acao(Comando::MiFecharDeclaracao)->isEnabled());
  EXPECT_TRUE(w.Acao(Comando::MiNova)->isEnabled());
  EXPECT_EQ(RendimentoGuardado(), 100 * 100);
  // Nor does the program's own end store the value left in the cell's
  // editor.
  caixas.answer(platform::Result::Yes);  // "Deseja sair do programa?"
  Sai(Saida::Menu);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(RendimentoGuardado(), 100 * 100);
}

// A save of the beneficiaries page whose commit the engine refuses: the
// clerk is told once, in the program's words, that the changes were not
// saved and the declaration closes, and it is closed with the save rolled
// back, so that nothing is typed into a declaration that no longer saves.
TEST_F(EdicaoPendente, ACommitTheEngineRefusesClosesTheDeclarationUndoingTheSave) {
  TVesk2010& w = Abre();
  RecusaConfirmacaoDe987();
  DigitaNaCelula(1, 1, "987");
  // Leaving the item's values saves it.
  Foca(Beneficiarios().DeCpfCnpjBenef());
  UmaCaixaDeDescarte("GRAVACAO_RECUSADA");
  Processa();
  EXPECT_TRUE(Fechada(w));
  EXPECT_FALSE(w.FrDeclaracao()->isVisible());
  EXPECT_EQ(caixas.texts().size(), 1) << Caixas();
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_TRUE(w.Acao(Comando::MiNova)->isEnabled());
  EXPECT_EQ(RendimentoGuardado(), 100 * 100);
}

// The failure comes, and before the event loop is back a handler that pumps
// events runs (a click on the summary's tab: entering the page refreshes
// it so): the declaration is closed once that handler has returned, not
// under it.
TEST_F(EdicaoPendente, TheCloseAfterAFailureWaitsForAHandlerThatPumpsEvents) {
  TVesk2010& w = Abre();
  item_ = ItemDeJose();
  const std::exception_ptr falha = PassoQuebrado();
  ASSERT_TRUE(falha);
  TVesk2010::ApplicationEvents1Exception(falha);
  ASSERT_TRUE(w.DeclaracaoAberta());
  // At the moment the declaration's pages go: whether the click was still
  // being handled.
  bool noClique = false;
  std::vector<bool> fechamentos;
  AoOcultar vigia(w.FrDeclaracao(), [&] { fechamentos.push_back(noClique); });
  TBarraFichas* fichas = w.FrDeclaracao()->Fichas();
  noClique = true;
  QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(P::TsResumo).center());
  noClique = false;
  EXPECT_TRUE(Fechada(w));
  EXPECT_EQ(fechamentos, std::vector<bool>{false});
  UmaCaixaDeDescarte("TABELA_QUE_NAO_EXISTE");
  EXPECT_EQ(RendimentoGuardado(), 100 * 100);
}

// The pending-issues window is open, its check over, and the clerk working
// from it types a month whose save the engine refuses: the failure is told
// in the one box all the same, and both windows go, the save rolled back.
TEST_F(EdicaoPendente, AFailureWhileThePendingIssuesWindowIsOpenIsTold) {
  TVesk2010& w = Abre();
  RecusaConfirmacaoDe987();
  ASSERT_TRUE(w.ExecutaComando(Comando::MiVerificarPendencias));
  TFoPendencias* janela = FoPendencias();
  ASSERT_TRUE(janela);
  ASSERT_TRUE(AguardaVerificacao(janela));
  MostraAtiva(&w);
  DigitaNaCelula(1, 1, "987");
  ASSERT_TRUE(FoPendencias());
  caixas.clear();
  Foca(Beneficiarios().DeCpfCnpjBenef());
  UmaCaixaDeDescarte("GRAVACAO_RECUSADA");
  Processa();
  EXPECT_TRUE(Fechada(w));
  EXPECT_EQ(caixas.texts().size(), 1) << Caixas();
  EXPECT_EQ(FoPendencias(), nullptr);
  EXPECT_EQ(RendimentoGuardado(), 100 * 100);
}

// A failure on the catalogue's own database, in a window's read of it (the
// list of responsible persons, read again once the person's phone was
// saved) or reaching the main window's handler (a failed step, a failed
// read told as a read, a refusal of its file before the engine was
// reached): the clerk is told once, the
// catalogue is marked unusable, and the declaration, whose database is
// sound, stays open with what was stored.
class FalhaNoCatalogo : public EdicaoPendente, public ::testing::WithParamInterface<int> {};

TEST_P(FalhaNoCatalogo, KeepsTheDeclarationOpenWithItsWork) {
  struct Caso {
    const char* inicio;
    std::function<void()> falha;
  };
  const Caso casos[] = {
      {"Não foi possível abrir a consulta. Mensagem retornada: ",
       [this] {
         DigitaTelefone("33334444");
         LeituraRecusada();
         Foca(Informacoes().DeNome());
       }},
      {"Não foi possível salvar as alterações no banco Vesk. Mensagem retornada: ",
       [] {
         const std::exception_ptr falha = PassoQuebradoNoCatalogo();
         ASSERT_TRUE(falha);
         TVesk2010::ApplicationEvents1Exception(falha);
       }},
      {"Não foi possível ler os dados do banco Vesk. Mensagem retornada: ",
       [] {
         LeituraRecusada();
         const std::exception_ptr falha = LeituraQuebradaNoCatalogo();
         ASSERT_TRUE(falha);
         TVesk2010::ApplicationEvents1Exception(falha);
       }},
      // Refused before the engine was reached, as the lock refuses a file
      // another program holds.
      {"Não foi possível salvar as alterações no banco Vesk. Mensagem retornada: O banco de dados Vesk.FDB está em uso",
       [] {
         TVesk2010::ApplicationEvents1Exception(std::make_exception_ptr(
             platform::fb::FileInUse(TColecao::ObtemBancoControle()->fileName())));
       }},
  };
  const Caso& c = casos[GetParam()];
  ResponsaveisIlegiveis();
  TVesk2010& w = Abre();
  // A month typed and stored.
  DigitaNaCelula(1, 1, "432");
  VaiPara(P::TsInformacoes);
  ASSERT_EQ(RendimentoGuardado(), 432 * 100);
  caixas.clear();
  c.falha();
  Processa();
  ASSERT_EQ(caixas.texts().size(), 1) << Caixas();
  EXPECT_TRUE(caixas.texts()[0].startsWith(QString::fromUtf8(c.inicio))) << Caixas();
  EXPECT_FALSE(caixas.texts()[0].contains(QString::fromUtf8("será fechada"))) << Caixas();
  EXPECT_TRUE(TColecao::BancoControleInutilizavel());
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_TRUE(w.DeclaracaoAberta());
  EXPECT_TRUE(w.FrDeclaracao()->isVisible());
  EXPECT_EQ(RendimentoGuardado(), 432 * 100);
}

std::string NomeDaFalhaNoCatalogo(const ::testing::TestParamInfo<int>& caso) {
  static const char* const nomes[] = {"LeituraDeUmaJanela", "TratadorDaJanelaPrincipal", "LeituraNoTratador",
                                      "RecusaAntesDoMotor"};
  return nomes[caso.param];
}

INSTANTIATE_TEST_SUITE_P(LeituraOuTratador, FalhaNoCatalogo, ::testing::Values(0, 1, 2, 3), NomeDaFalhaNoCatalogo);

// The declarant's name changed and the page left, when the declaration's
// file can no longer be written (with or without a report of the
// declaration shown in its preview and closed before): the one box says
// that the changes were not saved and the declaration closes; the undoing
// the file refuses too belongs to that failure. The name stays as stored.
class FalhaSemEscrita : public EdicaoPendente, public ::testing::WithParamInterface<std::optional<Comando>> {};

TEST_P(FalhaSemEscrita, IsToldOnce) {
  TVesk2010& w = Abre();
  if (const std::optional<Comando> relatorio = GetParam()) {
    testsupport::TempDir pasta;
    PdfRedirection pdf(QString::fromStdString((pasta.path() / "impresso.pdf").string()));
    TOpcoesRelatorio::Grava("Relatorio", "Impressao", "Visualizar");
    int previas = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->isVisible() || !janela->generationEnded()) return;
      ++previas;
      janela->closeButton();
    });
    vigia.start(20);
    ASSERT_TRUE(w.ExecutaComando(*relatorio));
    TipoImpressao = 0;
    ASSERT_EQ(previas, 1) << Caixas();
    ASSERT_TRUE(caixas.texts().isEmpty()) << Caixas();
    MostraAtiva(&w);
  }
  VaiPara(P::TsInformacoes);
  TVeskEdit* nome = Informacoes().DeNome();
  Foca(nome);
  nome->selectAll();
  Digita(nome, "EMPRESA RENOMEADA");
  SemEscrita semEscrita(arquivo_.string());
  if (!semEscrita.feito()) GTEST_SKIP() << "a file cannot be made immutable here (it takes a privileged user)";
  VaiPara(P::TsBeneficiariosVesk);
  Processa();
  EXPECT_TRUE(Fechada(w));
  ASSERT_EQ(caixas.texts().size(), 1) << Caixas();
  EXPECT_TRUE(caixas.texts()[0].contains(QString::fromLatin1("I/O error"))) << Caixas();
  EXPECT_TRUE(caixas.texts()[0].contains(QString::fromUtf8(" é somente leitura ou está protegido contra gravação. "
                                                           "Permita a gravação do arquivo e tente novamente. "
                                                           "Mensagem retornada: ")))
      << Caixas();
  EXPECT_TRUE(caixas.texts()[0].endsWith(QString::fromUtf8(" será fechada."))) << Caixas();
  semEscrita.solta();
  EXPECT_EQ(NoArquivo(bancos.Dados() / TColecao::ArquivoControle, "SELECT NM_NM_EMPR FROM VESKS")["NM_NM_EMPR"],
            "EMPRESA TESTE");
}

INSTANTIATE_TEST_SUITE_P(ComOuSemPrevia, FalhaSemEscrita,
                         ::testing::Values(std::nullopt, Comando::actImpListaBenef, Comando::actImpDecComp),
                         [](const ::testing::TestParamInfo<std::optional<Comando>>& caso) {
                           if (!caso.param) return std::string("SemPrevia");
                           return std::string(*caso.param == Comando::actImpListaBenef ? "AposListaDeBeneficiarios"
                                                                                       : "AposDeclaracaoCompleta");
                         });

// The declarant's name changed and the page left when the system refuses
// the writes of the declaration's file, for each cause a clerk meets: the
// one box says that the changes were not saved, names the file (as its
// drive names it) and the cause in the program's words, then gives the
// engine's text, and the declaration closes.
struct CausaDaGravacaoRecusada {
  const char* nome;
  int erro;
  const char* causa;  // after the file's name
};

void PrintTo(const CausaDaGravacaoRecusada& causa, std::ostream* saida) { *saida << causa.nome; }

class GravacaoRecusadaNoMeio : public EdicaoPendente, public ::testing::WithParamInterface<CausaDaGravacaoRecusada> {
};

TEST_P(GravacaoRecusadaNoMeio, NamesTheFileAndTheCause) {
  testsupport::UnidadeNaPasta unidade('D', bancos.Dados().parent_path());
  TVesk2010& w = Abre();
  VaiPara(P::TsInformacoes);
  TVeskEdit* nome = Informacoes().DeNome();
  Foca(nome);
  nome->selectAll();
  Digita(nome, "EMPRESA RENOMEADA");
  GravacaoRecusada recusada(arquivo_, GetParam().erro);
  if (!recusada.feito()) GTEST_SKIP() << "the kernel takes no filter of system calls here";
  VaiPara(P::TsBeneficiariosVesk);
  Processa();
  EXPECT_TRUE(Fechada(w));
  ASSERT_EQ(caixas.texts().size(), 1) << Caixas();
  const QString texto = caixas.texts()[0];
  // Which step meets the refusal first (the save, or the catalogue's entry
  // on the declaration's file) is the engine's affair: its own words, then
  // the file and the cause, then the engine's text.
  const QString causa = QString::fromUtf8(". O ") +
                        QString::fromUtf8(GetParam().causa)
                            .arg(QString::fromUtf8("D:\\DADOS\\") + QString::fromStdString(arquivo_.filename().string())) +
                        QString::fromUtf8("Mensagem retornada: I/O error during \"write\"");
  EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível "))) << Caixas();
  EXPECT_TRUE(texto.contains(causa)) << Caixas() << "\n" << causa.toStdString();
  EXPECT_TRUE(texto.endsWith(QString::fromUtf8(" será fechada."))) << Caixas();
}

INSTANTIATE_TEST_SUITE_P(
    CadaCausa, GravacaoRecusadaNoMeio,
    ::testing::Values(
        CausaDaGravacaoRecusada{"ProtegidoContraGravacao", EPERM,
                                "arquivo %1 é somente leitura ou está protegido contra gravação. Permita a gravação do "
                                "arquivo e tente novamente. "},
        CausaDaGravacaoRecusada{"DiscoCheio", ENOSPC,
                                "disco do arquivo %1 está cheio. Libere espaço no disco e tente novamente. "},
        CausaDaGravacaoRecusada{"ArquivoAusente", ENOENT,
                                "arquivo %1 não foi encontrado: foi apagado ou movido, ou o disco em que estava foi "
                                "desconectado. Verifique o arquivo e tente novamente. "},
        CausaDaGravacaoRecusada{"ErroDoDisco", EIO,
                                "disco do arquivo %1 apresentou um erro de entrada e saída ao gravar. Verifique o disco "
                                "e tente novamente. "}),
    [](const ::testing::TestParamInfo<CausaDaGravacaoRecusada>& caso) { return std::string(caso.param.nome); });

// The session ends while the pending-issues check runs, with what was typed
// into a cell or a field still to be saved: the close the running check
// refuses loses neither, as it is posted and stored first.
class EncerramentoDuranteVerificacao : public EdicaoPendente, public ::testing::WithParamInterface<bool> {};

TEST_P(EncerramentoDuranteVerificacao, KeepsWhatWasTyped) {
  const bool celula = GetParam();
  TVesk2010& w = Abre();
  if (celula)
    DigitaNaCelula(1, 1, "765");
  else
    DigitaTelefone("33334444");
  bool encerrada = false;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    TFoPendencias* janela = FoPendencias();
    if (encerrada || !janela || !janela->Frame()->Executando()) return;
    encerrada = true;
    w.EncerraSessao();
  });
  vigia.start(0);
  // Opened in the middle of a step of the program's, so that leaving the
  // main window posts nothing.
  Ocupado = 1;
  ExibePendencias(w.ObtemDeclaracao(), {}, &w);
  Processa();
  Ocupado = 0;
  const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((!encerrada || FoPendencias()) && std::chrono::steady_clock::now() < ate) QTest::qWait(10);
  vigia.stop();
  ASSERT_TRUE(encerrada);
  EXPECT_EQ(FoPendencias(), nullptr);
  EXPECT_TRUE(caixas.texts().isEmpty()) << Caixas();
  if (celula)
    EXPECT_EQ(RendimentoGuardado(), 765 * 100);
  else
    EXPECT_EQ(TelefoneGuardado(), "33334444");
}

INSTANTIATE_TEST_SUITE_P(CelulaOuCampo, EncerramentoDuranteVerificacao, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "Celula" : "Telefone");
                         });

TEST_F(EdicaoPendente, AnEngineFailureWithNoDeclarationOpenIsOnlyShown) {
  TVesk2010& w = Abre();
  ASSERT_TRUE(w.ExecutaComando(Comando::MiFecharDeclaracao));
  caixas.clear();
  TVesk2010::ApplicationEvents1Exception(std::make_exception_ptr(platform::fb::Error("falha do banco")));
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_EQ(Caixas(), "falha do banco");
}
