#pragma once
// The editor's page "&Comprovante de Rendimentos": the declaration's
// beneficiaries one at a time, each with the income proof the program prints
// for it. An individual's proof shows boxes 3 to 5 and the complementary
// information; a legal entity's its monthly lines with their natures and
// the complementary texts. Almost every amount is computed from the items
// and only shown; the user types the texts, the exempt incomes, the
// compensable parts and, under the rules before 2007, the deductions of box
// 3, which are checked against the declaration's before the page is left.
// What was typed is stored when another beneficiary is shown, the page is
// left or a proof is printed.

#include "vesk2010/ui/FDeclaracao.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QToolButton;

namespace vesk {

class TBeneficiarioVesk;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovante;
class TComprovantePF;
class TComprovantePJ;
class TPaginasMultiLinha;
class TVeskEdit;
class TVeskGridComprPJ;
class TVeskGridRendParcial;
class TVeskMemo;

class TFrComprovante : public TPaginaEditor {
  Q_OBJECT
public:
  // The pages, in their order.
  enum Pagina {
    RendTributaveis = 0,
    RendIsentos,
    TribExclusiva,
    InformacoesPF,
    NaturezaPJ,
    InfComplementares,
    InfComplementaresIN4,
    ComprovanteVazio
  };

  explicit TFrComprovante(QWidget* parent = nullptr);
  ~TFrComprovante() override;

  // --- the editor's entry points ------------------------------------------------------------
  void DefineDeclaracao(TVesk* vesk) { vesk_ = vesk; }
  void Inicializa();
  void Libera();
  // As the editor opens and closes its pages.
  void Inicializa(TVesk& vesk, TColecaoVesk* catalogo, int modo, bool processo) override;
  void Finaliza() override;
  // The deductions check (rules before 2007): false keeps the user on box 3.
  bool PodeSair() override;
  // The check, then the proof stored; the go-to call-back asks it before it
  // leaves the page.
  bool SaiDoComprovante();
  bool SaiDaPagina() override { return SaiDoComprovante(); }
  void GravaComprovante();
  // The beneficiary of that number (masked or not) becomes the current one;
  // its proof is loaded when the page is shown.
  void PosicionaBeneficiario(const std::string& ni);
  void PosicionaItem(const std::string& chave) override { PosicionaBeneficiario(chave); }
  // Codes 0, 3 and 41: the proof of the beneficiary positioned, loaded when
  // the page is active.
  bool FocaCampo(int campo) override;
  // The first value field (box 3 line 02), else the legal entity's lines.
  void FocaInicial() override;
  void CarregaComprovante();
  void MostraFichas();
  void FrameEnter();
  void FrameExit();

  // The navigation (also the main window's Alt keys).
  void BbFirstClick();
  void BbPriorClick();
  void BbNextClick();
  void BbLastClick();
  void BbCancelClick();

  // --- state ----------------------------------------------------------------------------------
  TVesk* Vesk() const { return vesk_; }
  TBeneficiarioVesk* Beneficiario() const { return beneficiario_.get(); }
  TComprovante* ComprovanteAtual() const { return atual_; }
  TComprovantePF* ComprovantePF() const { return pf_.get(); }
  TComprovantePJ* ComprovantePJ() const { return pj_.get(); }
  bool DeducoesConferidas() const { return deducoesConferidas_; }
  bool DeducoesAlteradas() const { return deducoesAlteradas_; }

  // --- controls -------------------------------------------------------------------------------
  QLabel* LblNi() const { return lblNi_; }
  QLabel* LblNome() const { return lblNome_; }
  TVeskEdit* EdtNiBenef() const { return edtNiBenef_; }
  TVeskEdit* EdtNomeBenef() const { return edtNomeBenef_; }
  QToolButton* BbFirst() const { return bbFirst_; }
  QToolButton* BbPrior() const { return bbPrior_; }
  QToolButton* BbNext() const { return bbNext_; }
  QToolButton* BbLast() const { return bbLast_; }
  QToolButton* BbCancel() const { return bbCancel_; }
  TPaginasMultiLinha* PageControl1() const { return pageControl1_; }
  QWidget* Ficha(Pagina pagina) const { return paginas_[pagina]; }
  // Shown and enabled.
  bool FichaVisivel(Pagina pagina) const;
  // The fields by their names (edtTotRend, edt65anos, EdtInfComplPF ...).
  TVeskEdit* Edit(const char* nome) const;
  TVeskMemo* Memo(const char* nome) const;
  TVeskGridRendParcial* GrdRendimentosParciais() const { return grdRendimentosParciais_; }
  TVeskGridComprPJ* GrdNatRendPJ() const { return grdNatRendPJ_; }
  QLabel* LblParcial() const { return lblParcial_; }
  QLabel* LblObsIN4() const { return lblObsIN4_; }
  QLabel* LblInfComplementaresIN4() const { return lblInfComplementaresIN4_; }
  QLabel* LblVazio1() const { return lblVazio1_; }
  QLabel* LblVazio2() const { return lblVazio2_; }

  // The most lines a complementary memo holds, and the warning past them.
  static constexpr int kLinhasMemo = 14;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void AtualizaDados() override;

private:
  void Monta();
  QWidget* MontaBeneficiario();
  void MontaTributaveis();
  void MontaIsentos();
  void MontaExclusiva();
  void MontaInformacoesPF();
  void MontaPJ();
  void MontaVazio();
  void LigaEventos();
  void AssociaValores(TComprovante& comprovante);
  void Desassocia();
  void AtualizaBotoes();
  void ReleBeneficiario();
  void Navega(bool (TFrComprovante::*passo)());
  bool PassoPrimeiro();
  bool PassoAnterior();
  bool PassoProximo();
  bool PassoUltimo();
  void MostraFicha(Pagina pagina, bool mostra);
  void AtivaFicha(Pagina pagina);
  void PageControl1Change(int pagina);
  void ContextoIN4();
  void DeducoesSomenteLeitura(bool somenteLeitura);
  void EntradaSomenteLeitura(QObject* edit);
  void EdtPensaoAlimPressEnter();
  void EdtIsentoOutrosPressEnter();
  // A memo's key: past kLinhasMemo lines the last goes, with the warning.
  bool LimitaLinhasMemo(TVeskMemo* memo);
  void EdtInfComplPFMouseMove();
  bool PodeFocar(const QWidget* w) const;
  void Foca(QWidget* w) const;
  int CodigoNatureza() const;

  TVesk* vesk_ = nullptr;
  TColecaoBeneficiario* beneficiarios_ = nullptr;  // the declaration's
  std::unique_ptr<TBeneficiarioVesk> beneficiario_;
  TColecaoComprovante* comprovantes_ = nullptr;  // the declaration's
  std::unique_ptr<TComprovantePF> pf_;
  std::unique_ptr<TComprovantePJ> pj_;
  TComprovante* atual_ = nullptr;  // pf_, pj_ or none
  bool deducoesConferidas_ = false;
  bool deducoesAlteradas_ = false;
  // A beneficiary positioned whose proof is not on screen yet.
  bool pendente_ = false;
  bool carregando_ = false;

  QLabel* lblAviso_ = nullptr;
  QWidget* pnBeneficiario_ = nullptr;
  QLabel* lblNi_ = nullptr;
  QLabel* lblNome_ = nullptr;
  TVeskEdit* edtNiBenef_ = nullptr;
  TVeskEdit* edtNomeBenef_ = nullptr;
  QToolButton* bbFirst_ = nullptr;
  QToolButton* bbPrior_ = nullptr;
  QToolButton* bbNext_ = nullptr;
  QToolButton* bbLast_ = nullptr;
  QToolButton* bbCancel_ = nullptr;
  TPaginasMultiLinha* pageControl1_ = nullptr;
  QWidget* paginas_[8] = {};
  TVeskEdit* edtTotRend_ = nullptr;
  TVeskEdit* edtPrevOficial_ = nullptr;
  TVeskEdit* edtPrevPrivada_ = nullptr;
  TVeskEdit* edtPensaoAlim_ = nullptr;
  TVeskEdit* edtImpostoRetido_ = nullptr;
  TVeskEdit* edt65anos_ = nullptr;
  TVeskEdit* edtDiarias_ = nullptr;
  TVeskEdit* edtPensao_ = nullptr;
  TVeskEdit* edtLucro_ = nullptr;
  TVeskEdit* edtMicroempresa_ = nullptr;
  TVeskEdit* edtPDV_ = nullptr;
  TVeskEdit* edtIsentoTextoOutros_ = nullptr;
  TVeskEdit* edtIsentoOutros_ = nullptr;
  TVeskEdit* edtDecimoTerceiro_ = nullptr;
  TVeskEdit* edtExclusivaOutros_ = nullptr;
  QLabel* lblParcial_ = nullptr;
  TVeskGridRendParcial* grdRendimentosParciais_ = nullptr;
  TVeskEdit* edtNatureza_ = nullptr;
  TVeskMemo* edtInfComplPF_ = nullptr;
  TVeskGridComprPJ* grdNatRendPJ_ = nullptr;
  TVeskMemo* edtInfComplPJ_ = nullptr;
  QLabel* lblObsIN4_ = nullptr;
  QLabel* lblInfComplementaresIN4_ = nullptr;
  TVeskMemo* edtInfComplIN4_ = nullptr;
  QLabel* lblVazio1_ = nullptr;
  QLabel* lblVazio2_ = nullptr;
  QLabel* lblVazio3_ = nullptr;
};

} // namespace vesk
