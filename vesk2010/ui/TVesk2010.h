#pragma once
// The main window of the program: it owns the open declaration (TVesk), the
// catalogue (TColecaoVesk) and the declaration-open flag; its menus are built
// from the command table; it runs every guarded command under the busy flag
// Ocupado, asks PodeAbrirForm before any window opens, refreshes the commands
// (atualizaMenus), opens, closes and reopens the declaration in the editor,
// positions the editor on a field for the modeless windows, asks before the
// program ends and shows the exceptions that reach the application.
//
// Start-up work (FormCreate, the scan of uncatalogued declaration files, the
// opening sequence) is in TVesk2010Inicio.cpp; the current declaration in
// TVesk2010Declaracao.cpp; the print commands in impressao/TVesk2010Impressao.cpp.

#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/ui/ComandosVesk.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace platform {
class ForegroundWatcher;
}

namespace vesk {

class TAtalhosEditor;
class TVesk;
class TColecaoVesk;
class TFrDeclaracao;

// The busy flag of the guarded commands, the close query, the opening
// sequence and the print dispatchers: one per process.
inline std::uint8_t Ocupado = 0;
// Set by the date-format check only: the program block then ends.
inline bool InicioAbortado = false;
// Sets it from another library (each keeps its own copy of the flag): for
// the commands' set-up, which may find the data folder unfit to work on.
void AbortaInicio();

class TVesk2010 : public QMainWindow {
  Q_OBJECT
public:
  explicit TVesk2010(QWidget* parent = nullptr);
  ~TVesk2010() override;

  // --- start-up (TVesk2010Inicio.cpp) ----------------------------------------
  void FormCreate();
  void VerificaExistenciaBancos();
  void AbrirDialogoInicial();
  void VerificaCopiaDeSeguranca();

  // --- commands ------------------------------------------------------------------
  // What a command runs; commands without it stay disabled.
  void DefineExecucao(Comando comando, std::function<void()> execucao);
  // Runs the command as its menu item does (guard included); false when it is
  // disabled or has nothing to run.
  bool ExecutaComando(Comando comando);
  bool TemExecucao(Comando comando) const { return execucoes_.count(comando) && execucoes_.at(comando); }
  QAction* Acao(Comando comando) const;
  QMenu* MenuAnalisador() const { return menuAnalisador_; }
  QMenu* MenuImpressao() const { return pmImpressao_; }
  QToolBar* BarraFerramentas() const { return barra_; }

  bool PodeAbrirForm(const QString& nome);
  void atualizaMenus();
  void HabilitaMenus(bool flag);

  // --- declaration and catalogue (TVesk2010Declaracao.cpp) -----------------------
  TVesk& ObtemDeclaracao();
  TColecaoVesk& ObtemColecaoVesk();
  void FecharColecoes();
  bool DeclaracaoAberta() const { return declaracaoAberta_; }
  bool AbrirDeclaracao();
  // Closes the open declaration after its pages accept what they hold;
  // false when one refuses or the pending-issues check runs, or when its
  // file was removed while open and no place could take a copy of it
  // (TColecao::PreservaArquivoDeclaracao). With its database unusable
  // nothing is saved: what that database holds is rolled back and the
  // declaration closed all the same.
  bool FecharDeclaracao();
  void ReabrirDeclaracao();
  void PosicionaCampo(const std::string& chaveAnexo, const std::string& chaveItem, int campo);
  void FrDeclaracaoChange();
  // The income-proof page's tab and the menu entries that go with it.
  void MostraComprovante(bool visivel);
  TFrDeclaracao* FrDeclaracao() const { return frDeclaracao_; }
  QLabel* LbAnoRet() const { return lbAnoRet_; }

  // "A&lteração de indicação de matriz do CNPJ": the declaration closed, the
  // wizard (AssistenteAlteracao), then ConcluiAlteracaoMatriz.
  void ActAlteraExecute();
  // After the head-office change wizard: the declaration's file, saved
  // under its previous name, takes its new name (an error box when the
  // system refuses; the declaration then keeps its mark).
  void ConcluiAlteracaoMatriz();

  // Services of windows built elsewhere: the summary recalculation (1 when
  // done), the head-office change wizard and the automatic backup at close.
  // Unset, the step does nothing.
  std::function<int(TVesk&)> CalculaResumo;
  std::function<void(TColecaoVesk&, TVesk&)> AssistenteAlteracao;
  std::function<void()> CopiaAutomatica;

  // --- printing (impressao/TVesk2010Impressao.cpp) -------------------------------
  // The print dispatch for the report TipoImpressao names (the print menu
  // sets it; the transmission wizard sets 2 for receipts): the print
  // wizard, the data checks, then the report its code names. Runs under the
  // busy flag; TipoImpressao is 0 again when it returns.
  void MiImprimirClick();
  // The analyser's prints (1 complete declaration, 2 receipts, 3 list of
  // beneficiaries, 4 and 5 totals by code, analytic and synthetic) of
  // recorded delivery files, each unpacked into the data folder in turn.
  void ImprimeAnalise(int codigo);
  // "&Gravar declaração para entrega à OZT...": the generation wizard for
  // the open declaration (one is asked for first when none is open), then
  // the receipt when asked for.
  void MiGravarWqhClick();

  // --- close ------------------------------------------------------------------------
  bool FormCloseQuery();
  void FormClose();
  // Posts what the focused field of the editor holds; false when the field
  // refuses it (it has shown its own message). True with no declaration open.
  bool PostaEdicao();
  // The session ends (the program is told to end from outside): what is
  // being typed is posted and saved, then the declaration is closed without
  // asking, as no one can answer any more (the save comes first: the
  // pending-issues window refuses the close while its check runs).
  void EncerraSessao();

  // The application's exception event: the text in an error box; the
  // program goes on. A database failure that reached it while the
  // declaration's database is attached marks that database unusable; with a
  // declaration open, the box says its changes were not saved and the
  // declaration is then closed (AgendaDescarte).
  static void ApplicationEvents1Exception(std::exception_ptr excecao);
  // Closes the declaration of an unusable database, rolling back what it
  // held, as soon as no event handler runs (one that pumps events included)
  // and nothing else uses it. Every failure that makes the declaration's
  // database unusable while it is open comes here (TColecao::DefineDescarte);
  // so does a declaration whose file lost its place, closed then as the
  // clerk closes it, saving.
  void AgendaDescarte();

  // Brings the window to the front (a second start asks for it).
  void TrazParaFrente();
  // Listens for the second start's request from now on.
  void EscutaSegundaInstancia();

protected:
  // The commands' shortcuts come before the keys of the window's fields.
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void montaAcoes();
  QAction* EntradaDe(QMenu* menu, QAction* a, const QString& legenda);
  void montaMenus();
  void montaBarra();
  void montaCentro();
  void ligaComandos();
  void aplicaHabilitacao();
  void permite(Comando comando, bool permitido);
  void guardado(const std::function<void()>& trabalho);
  void lePreferencias();
  void aplicaRegrasPaginas();
  void abreSite(const char* caminho);
  void ligaImpressao();
  void despachaImpressao();
  void despachaAnalise(int codigo);
  void gravaEntrega();

  // Command handlers that live here.
  void MiNovaClick();
  void MiAbrirClick();
  void MiFecharDeclaracaoClick();
  void MiExcluirClick();
  void MiConfigurarImpressoraClick();
  void MiSincronizarClick();
  void MiApresentacaoExecute();
  void actHabilitarAnalisadorExecute();
  void MiCopiaAutoClick();
  void MiAjudaCampoClick();
  void Ouehdenovo1Click();
  void MiSobreClick();
  void MiResumoClick();
  void MiVerificarPendenciasClick();
  void MiPesquisarClick();

  std::unique_ptr<TErros> errosVesk_;
  std::unique_ptr<TVesk> vesk_;
  std::unique_ptr<TColecaoVesk> colecao_;
  bool declaracaoAberta_ = false;
  // FecharDeclaracao runs: a close asked for meanwhile is this one.
  bool fechando_ = false;
  // A close is asked for (AgendaDescarte) and has not run yet.
  bool descarteAgendado_ = false;

  std::map<Comando, QAction*> acoes_;
  std::map<Comando, std::function<void()>> execucoes_;
  std::map<Comando, bool> permitidos_;
  QMenu* menuAnalisador_ = nullptr;
  QAction* acaoMenuAnalisador_ = nullptr;
  QMenu* pmImpressao_ = nullptr;
  QAction* separadorSincronizar_ = nullptr;
  std::vector<QAction*> entradasComprovante_;  // "Comprovante de rendimentos" submenus
  QToolBar* barra_ = nullptr;
  TFrDeclaracao* frDeclaracao_ = nullptr;
  QLabel* lbAnoRet_ = nullptr;
  QImage logo_;
  std::unique_ptr<platform::ForegroundWatcher> vigia_;
  TAtalhosEditor* atalhos_ = nullptr;  // the editor's Alt shortcuts (a child)
};

} // namespace vesk
