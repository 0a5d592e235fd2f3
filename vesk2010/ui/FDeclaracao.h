#pragma once
// The tabbed editor of the open declaration: six pages (information,
// beneficiaries, funds or clubs, court cases, summary, income proof), the
// three optional pages switched by the declaration's flags and year, the
// page-change veto and the user's page change event. Each page holds one
// frame (TPaginaEditor); a page whose frame is not built yet holds an empty
// frame with the page's title.

#include "vesk2010/model/valores/DadoBasico.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace vesk {

class TVesk;
class TColecaoVesk;
class TDadosGravados;

// The go-to-field call-back: source key, item key, field code.
using TPosicionaCampo = std::function<void(const std::string& chaveAnexo, const std::string& chaveItem, int campo)>;

// A page's frame. The frames of the pages override what they do; the empty
// frame only shows its title.
//
// While a declaration is open every page follows what is stored in it: a
// page that was hidden when another page (or a window, or a command) stored
// something reads again what it shows when it is shown, staying on the
// record it showed.
class TPaginaEditor : public QWidget, private IObservador {
  Q_OBJECT
public:
  explicit TPaginaEditor(const QString& titulo, QWidget* parent = nullptr);
  ~TPaginaEditor() override;

  // The stored data of the open declaration, followed until nullptr.
  void AcompanhaDados(TDadosGravados* dados);

  // Binds the frame to the declaration (mode 0 declarant, 1 annex; processo
  // for the court annexes).
  virtual void Inicializa(TVesk& vesk, TColecaoVesk* catalogo, int modo, bool processo);
  virtual void Finaliza();
  // Posts and validates what is being edited; false keeps the user there.
  virtual bool PodeSair() { return true; }
  // What was typed into a field of the page's own, taken through the field's
  // check before the keyboard leaves it by a command (another page); false
  // keeps the user there: the field hidden with its page would refuse every
  // focus after its box.
  virtual bool AceitaDigitado() { return true; }
  // Asked by the go-to call-back before it takes the user from this page.
  virtual bool SaiDaPagina() { return PodeSair(); }
  // Records of the go-to call-back; missing records are the frame's concern.
  virtual void PosicionaItem(const std::string& /*chave*/) {}
  virtual void PosicionaAnexo(const std::string& /*chave*/, int /*tipo*/) {}
  // Kind of an annex source (1 court case, else fund or club); -1 while the
  // frame has no annex collection.
  virtual int TipoDaFonte(const std::string& /*chaveAnexo*/) const { return -1; }
  // Focuses the field of a go-to code; false when it cannot.
  virtual bool FocaCampo(int /*campo*/) { return false; }
  // The control a page change focuses.
  virtual void FocaInicial() {}
  // The control in which the user chooses the declarant's nature, when this
  // page has one the user can reach now (by default a visible, enabled
  // "CbTipoDeclarante"); null otherwise.
  virtual QWidget* CampoNatureza() const;

  bool Inicializado() const { return inicializado_; }
  QLabel* Titulo() const { return titulo_; }

protected:
  // What the page shows read again from the declaration (see above); only
  // while the page is open.
  virtual void AtualizaDados() {}
  // The page has read the data again by itself (on its own entry).
  void MarcaAtualizada() { desatualizada_ = false; }
  void showEvent(QShowEvent* evento) override;

  bool inicializado_ = false;
  QLabel* titulo_ = nullptr;

private:
  void Atualiza(IObservavel* valor) override;
  void LiberaObservavel(IObservavel* valor) override;

  TDadosGravados* dados_ = nullptr;
  // Something was stored while the page was hidden.
  bool desatualizada_ = false;
};

// The tab bar that asks before the user leaves a page.
class TBarraFichas : public QTabBar {
  Q_OBJECT
public:
  using QTabBar::QTabBar;
  std::function<bool(int de, int para)> PodeMudar;
  std::function<void()> AoMudarPeloUsuario;

protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void wheelEvent(QWheelEvent* evento) override;

private:
  void tenta(int alvo);
};

class TFrDeclaracao : public QWidget {
  Q_OBJECT
public:
  enum Pagina { TsInformacoes = 0, TsBeneficiariosVesk, TsFundos, TsAdvogado, TsResumo, TsComprovante };

  explicit TFrDeclaracao(QWidget* parent = nullptr);

  void DefineDeclaracao(TVesk* vesk) { vesk_ = vesk; }
  void DefineColecao(TColecaoVesk* catalogo) { catalogo_ = catalogo; }
  void DefineSincronizacao(bool flag) { sincronizacao_ = flag; }
  bool Sincronizacao() const { return sincronizacao_; }

  void Abre(TPosicionaCampo posicionaCampo, QWidget* janelaPrincipal);
  // The go-to call-back given to Abre, for the frames that call it.
  const TPosicionaCampo& PosicionaCampo() const { return posicionaCampo_; }
  void Fecha();
  void HabilitaFundos(bool flag);
  void HabilitaJudicial(bool flag);
  void HabilitaComprovante(bool flag);
  bool FundosLigado() const { return fundos_; }
  bool JudicialLigado() const { return judicial_; }
  bool ComprovanteLigado() const { return comprovante_; }
  // Every page posts, checks and stores what it holds (the income proof
  // too); false when one refuses, which says why and keeps the clerk there.
  bool PodeSair();
  QWidget* ObtemControleAtivo() const;
  // False when the active control is one of the editor's own edits, grids or
  // memos and it refuses its content (it shows its own message).
  bool ControleAtivoAceita();

  // Frames built later take their page's place here.
  void DefineFrame(Pagina pagina, TPaginaEditor* frame);
  TPaginaEditor* Frame(Pagina pagina) const { return frames_[pagina]; }

  QTabWidget* PgDeclaracao() const { return paginas_; }
  TBarraFichas* Fichas() const { return fichas_; }
  QWidget* PaginaWidget(Pagina pagina) const { return paginasWidgets_[pagina]; }
  // Visible and enabled.
  bool PaginaLigada(Pagina pagina) const;
  Pagina PaginaAtiva() const;
  // Activates a page as the program does (no veto, no change event).
  void AtivaPagina(Pagina pagina);

  // The page control's change event (the main window's FrDeclaracaoChange).
  std::function<void()> OnChange;
  // The page the user came from before the last change.
  int PaginaAnterior() const { return anterior_; }

private:
  bool PgDeclaracaoChanging(int de, int para);
  void liga(Pagina pagina, bool ligar);

  QTabWidget* paginas_ = nullptr;
  TBarraFichas* fichas_ = nullptr;
  QWidget* paginasWidgets_[6] = {};
  TPaginaEditor* frames_[6] = {};
  TVesk* vesk_ = nullptr;
  TColecaoVesk* catalogo_ = nullptr;
  TPosicionaCampo posicionaCampo_;
  QWidget* principal_ = nullptr;
  bool fundos_ = false, judicial_ = false, comprovante_ = false;
  bool sincronizacao_ = false;
  int anterior_ = 0;
};

} // namespace vesk
