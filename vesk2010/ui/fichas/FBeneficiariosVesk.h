#pragma once
// The beneficiaries pages of the declaration editor: one frame class, three
// instances told apart by their names. "FrBeneficiariosVesk" edits the items
// of the declarant's own source; "FrBeneficiariosAnexo" the items of a fund
// or club, and "FrBeneficiariosAdv" those of a court-case source (a lawyer up
// to 2005, a process with its lawyer after 2005), each showing above the item
// the panel that identifies the source.
//
// One item is one beneficiary under one withholding code with its monthly
// values. The frame always stands on one item: a new one (no key) or one
// loaded from the source's collection. There is no save command: the item is
// checked and stored when the focus leaves its key fields for the values or
// the page, on navigation, on Enter past the last income cell, and when the
// editor is left; values are typed only on a stored item.
//
// The frame keeps two read transactions of its own: the code list on the
// control database and the list of annex sources on the declaration's.

#include "vesk2010/ui/FDeclaracao.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QTimer;
class QToolButton;

namespace platform::fb {
class Query;
class Transaction;
} // namespace platform::fb

namespace vesk {

class TAnexoFC;
class TColecaoAnexo;
class TColecaoVeskItem;
class TVeskAnexo;
class TVeskEdit;
class TVeskGridCompensacao;
class TVeskGridRendimentosDeducoes;
class TVeskGridSubJudiceDeducoes;
class TVeskItem;
class TPaginasMultiLinha;
class TParadasDaChave;
class TVeskLookupCombo;

class TFrBeneficiarios : public TPaginaEditor {
  Q_OBJECT
public:
  // nome: "FrBeneficiariosVesk", "FrBeneficiariosAnexo" or
  // "FrBeneficiariosAdv"; editor: the editor that holds the frame (its
  // go-to call-back and synchronisation option).
  TFrBeneficiarios(TFrDeclaracao* editor, const char* nome, QWidget* parent = nullptr);
  ~TFrBeneficiarios() override;

  // --- the editor's entry points ----------------------------------------------------------
  void Inicializa(TVesk& vesk, TColecaoVesk* catalogo, int modo, bool processo) override;
  // modo 0: the declarant's items; 1: an annex source's.
  void Inicializa(int modo, TPosicionaCampo posicionaCampo);
  void Finaliza() override;
  // Checks and saves the item (and, in an annex frame, the source); false
  // puts the focus on the field to correct.
  bool PodeSair() override;
  void PosicionaItem(const std::string& chave) override;
  void PosicionaAnexo(const std::string& chave, int tipo) override;
  int TipoDaFonte(const std::string& chaveAnexo) const override;
  // The go-to codes: 19-24 and 27-32, 35-40 the item's code, CPF/CNPJ,
  // name and the three value pages; 25, 26 and 33, 34 the source's selector
  // and name; 44-46 the item's process, court and municipality.
  bool FocaCampo(int campo) override;
  // The page change focuses the code box, or the source's selector.
  void FocaInicial() override;
  QWidget* ControleAtivo() const;

  // --- the item ----------------------------------------------------------------------------
  void RefazTela();
  void RefazTelaDependeCodigo();
  void AtualizaBotoes();
  void AssociaVeskItem();
  void AssociaBeneficiario();
  void AssociaProcesso();
  void AssociaValores();
  // The code typed into the item, checked: 0 or the code's message number.
  std::uint16_t AtualizaCodigo();
  // 0 when saved or nothing to save, else the message number.
  std::uint16_t SalvaVeskItem();

  // The record buttons (also pressed by the main window's Alt keys).
  void BbFirstClick();
  void BbPriorClick();
  void BbNextClick();
  void BbLastClick();
  void BbAddClick();
  void BbDeleteClick();
  void BbDesfazerClick();

  // --- the annex source --------------------------------------------------------------------
  void AbreAnexos();
  void AbreItens();
  void TrocaAnexo();
  void DesassociaItem();
  void ConfiguraPaineis();
  void FechaAnexos();
  void AtualizaBotoesAnexo();
  // "5928" Federal, "5936" Trabalho, anything else no process type.
  void DefineCodigoProcesso(const std::string& codigo);
  // Gives every item of the process shown the code, all or none: false when
  // one could not be stored (nothing is then changed).
  bool RecodificaItensProcesso(const std::string& codigo);
  // The type box without a choice.
  void LimpaTipoProcesso();
  void FrameEnter();
  void FrameExit();

  // The annex buttons (also pressed by the main window's Alt keys).
  void BbAddFundoClick();
  void BbDeleteFundoClick();
  void BbDesfazerFundoClick();
  void BbDeleteAdvClick();
  void BbDesfazerAdvClick();
  // A new annex was started and not undone yet (each frame its own).
  bool NovoAnexoPendente() const { return novoAnexoPendente_; }

  // --- state -------------------------------------------------------------------------------
  TVesk* Vesk() const { return vesk_; }
  TVeskItem* Item() const { return item_.get(); }
  TColecaoVeskItem* Itens() const { return itens_; }
  TVeskAnexo* FonteExibida() const { return fonte_; }
  TAnexoFC* AnexoEditado() const { return anexoEditado_.get(); }
  TColecaoAnexo* Anexos() const { return anexos_; }
  bool ModoAnexo() const { return modoAnexo_; }
  bool ModoProcesso() const { return modoProcesso_; }
  bool Navegando() const { return navegando_; }
  // The configuration by name.
  bool EhVesk() const { return objectName() == QLatin1String("FrBeneficiariosVesk"); }
  bool EhAdv() const { return objectName() == QLatin1String("FrBeneficiariosAdv"); }

  // --- controls ----------------------------------------------------------------------------
  QWidget* PnIdentificacaoFundo() const { return pnIdentificacaoFundo_; }
  QLabel* LblCNPJCPF() const { return lblCNPJCPF_; }
  TVeskLookupCombo* DblcFundos() const { return dblcFundos_; }
  QLabel* LblNomeEmpresa() const { return lblNomeEmpresa_; }
  TVeskEdit* DeNomeFundo() const { return deNomeFundo_; }
  QToolButton* BbAddFundo() const { return bbAddFundo_; }
  QToolButton* BbDeleteFundo() const { return bbDeleteFundo_; }
  QToolButton* BbDesfazerFundo() const { return bbDesfazerFundo_; }
  QWidget* PnlTipoProcesso() const { return pnlTipoProcesso_; }
  QComboBox* CmbTipoProcesso() const { return cmbTipoProcesso_; }
  QWidget* PnAdvogado() const { return pnAdvogado_; }
  TVeskEdit* DeCpfCnpjAdvogado() const { return deCpfCnpjAdvogado_; }
  TVeskEdit* DeNomeAdvogado() const { return deNomeAdvogado_; }
  QToolButton* BbDeleteAdv() const { return bbDeleteAdv_; }
  QToolButton* BbDesfazerAdv() const { return bbDesfazerAdv_; }
  QWidget* PnChaveVeskItem() const { return pnChaveVeskItem_; }
  QWidget* Panel2() const { return panel2_; }
  QWidget* Panel3() const { return panel3_; }
  TVeskLookupCombo* DblcCodRet() const { return dblcCodRet_; }
  TVeskEdit* DeCpfCnpjBenef() const { return deCpfCnpjBenef_; }
  TVeskEdit* DeNomeBenef() const { return deNomeBenef_; }
  QToolButton* BbFirst() const { return bbFirst_; }
  QToolButton* BbPrior() const { return bbPrior_; }
  QToolButton* BbNext() const { return bbNext_; }
  QToolButton* BbLast() const { return bbLast_; }
  QToolButton* BbAdd() const { return bbAdd_; }
  QToolButton* BbDelete() const { return bbDelete_; }
  QToolButton* BbDesfazer() const { return bbDesfazer_; }
  QWidget* PnIdentificacaoProcesso() const { return pnIdentificacaoProcesso_; }
  TVeskEdit* DeProcesso() const { return deProcesso_; }
  TVeskEdit* DeVara() const { return deVara_; }
  QLabel* Label6() const { return label6_; }
  TVeskEdit* DeMunicipio() const { return deMunicipio_; }
  TPaginasMultiLinha* PCVeskItem() const { return pcVeskItem_; }
  QWidget* TSRendimentosTrib() const { return tsRendimentosTrib_; }
  QWidget* TSCompensacao() const { return tsCompensacao_; }
  QWidget* TSSubJudice() const { return tsSubJudice_; }
  TVeskGridRendimentosDeducoes* DgrRendimentosDeducoes() const { return dgrRendimentosDeducoes_; }
  TVeskGridCompensacao* DgcCompensacao() const { return dgcCompensacao_; }
  TVeskGridSubJudiceDeducoes* DgsSubJudiceDeducoes() const { return dgsSubJudiceDeducoes_; }
  QTimer* Timer1() const { return timer1_; }

  // Codes whose income grid names the tax column "Valor Retido".
  static bool CodigoValorRetido(const QString& codigo);

protected:
  // Keys typed into the source's selector and the process type box.
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // The stored item on screen read again; one being typed is left alone.
  void AtualizaDados() override;

private:
  // Building.
  void Monta();
  void MontaFundo();
  void MontaAdvogado();
  void MontaChave();
  void MontaProcesso();
  void MontaValores();
  void LigaEventos();
  void Organiza();

  // Lists of the frame's own transactions.
  void AbreCodigos();
  void PreencheCodigos();
  void AbreListaAnexos();
  void ReabreListaAnexos();
  void PreencheAnexos();
  void MostraAnexoNaLista();
  void ConfiguraCombo();

  // Event handlers of the annex source (named as the form binds them).
  void LigaEventosAnexo();
  void DblcFundosChange();
  void DblcFundosDropDown();
  void DblcFundosCloseUp(bool escolheu);
  void DblcFundosEnter();
  bool DblcFundosExit();
  void DblcFundosPressEnter();
  bool DblcFundosKeyPress(const QString& texto);
  void DblcFundosValida(const QString& texto);
  void DeNomeFundoExit();
  void DeNomeFundoPressEnter();
  void PnIdentificacaoFundoEnter();
  bool PnIdentificacaoFundoExit();
  void pnlTipoProcessoEnter();
  bool pnlTipoProcessoExit();
  void cmbTipoProcessoChange(int indice);
  void cmbTipoProcessoEnter();
  void cmbTipoProcessoExit();
  void DeCpfCnpjAdvogadoChange();
  void DeCpfCnpjAdvogadoEnter();
  void DeCpfCnpjAdvogadoExit();
  void DeNomeAdvogadoEnter();
  void DeNomeAdvogadoExit();
  void DeNomeAdvogadoPressEnter();
  // Steps the annex handlers share.
  bool AnexoAlterado() const;
  bool AnexoCompleto() const;
  // Whole, valid and changed: the edited source is to be stored.
  bool AnexoGravavel() const;
  void MarcaAnexoGravado();
  void GravaAnexo();
  void GravaAnexoEditado();
  void CarregaAnexoDaChave(const std::string& chave);
  void RestauraBackup();
  void MostraNiAnexo();
  bool AdvogadoDoFundo(const std::string& raiz);
  void HabilitaAdvogado(bool cpfCnpj, bool nome);

  // Event handlers of the item (named as the form binds them).
  void PnChaveVeskItemEnter();
  bool PnChaveVeskItemExit();
  bool Panel2Exit();
  bool Panel3Exit();
  void DblcCodRetChange();
  void DblcCodRetDropDown();
  void DblcCodRetCloseUp(bool escolheu);
  void DblcCodRetEnter();
  bool DblcCodRetExit();
  void DblcCodRetPressEnter();
  void DeCpfCnpjBenefEnter();
  void DeNomeBenefEnter();
  void DeNomeBenefExit();
  void DeNomeBenefPressEnter();
  void DeProcessoPressEnter();
  void DeProcessoExit();
  void DeVaraPressEnter();
  void DeVaraExit();
  void DeMunicipioPressEnter();
  void DeMunicipioExit();
  void PCVeskItemChange(int pagina);
  void PCVeskItemEnter();
  bool PCVeskItemExit();
  void DgrRendimentosDeducoesPressEnter();
  void Timer1Timer();

  // Steps the handlers share.
  void Navega(void (TFrBeneficiarios::*passo)());
  void PassoPrimeiro();
  void PassoAnterior();
  void PassoProximo();
  void PassoUltimo();
  void PrimeiraPagina();
  void MarcaItemNovo();
  void AbreCodigosConfiguracao();
  void Sincroniza();
  void SalvaAoSairProcesso(QWidget* destino, QWidget* focoVigencia);
  std::uint16_t Mensagem(std::uint16_t numero, const std::string& argumentos, std::uint8_t tipo);
  void FocaSelecionado(TVeskEdit* edit);
  bool PodeFocar(const QWidget* w) const;
  // Focuses a control that can take the focus (never one of a hidden page).
  void Foca(QWidget* w) const;
  bool Oculto() const;
  bool ParenteDoPainel(const QWidget* w) const;
  bool EhGrade(const QWidget* w) const;
  // The control a focused widget belongs to (a lookup combo for its text
  // box, a grid for its in-place editor), and that of the focused widget.
  static QWidget* Controle(QWidget* w);
  static QWidget* Destino();
  QString CodigoDigitado() const;
  std::string TextoCpfCnpjMascarado() const;

  TFrDeclaracao* editor_;
  TVesk* vesk_ = nullptr;
  std::unique_ptr<TAnexoFC> anexoEditado_;
  std::unique_ptr<TAnexoFC> anexoBackup_;
  std::unique_ptr<TAnexoFC> fonteAnexo_;
  TVeskAnexo* fonte_ = nullptr;  // the declaration, or fonteAnexo_
  std::unique_ptr<TVeskItem> item_;
  TColecaoVeskItem* itens_ = nullptr;  // owned by the shown source
  TColecaoAnexo* anexos_ = nullptr;    // owned by the declaration
  bool modoAnexo_ = false;
  TPosicionaCampo posicionaCampo_;
  bool navegando_ = false;
  bool primeiraEntrada_ = false;
  int tipoAnterior_ = -1;
  bool modoProcesso_ = false;
  bool novoAnexoPendente_ = false;
  // The lawyer's number was typed since the name was last taken from the
  // beneficiaries.
  bool numeroAdvogadoDigitado_ = false;
  // The item shown when a new source was started: undoing the source shows
  // it again, with its beneficiary.
  std::string itemAntesDoNovoAnexo_;
  // The key of the source stored since "Inclui" was pressed, while it is
  // the one on screen.
  std::string anexoIncluido_;
  bool codigosAbertos_ = false;

  std::unique_ptr<platform::fb::Transaction> ibTransCodigos_;
  std::unique_ptr<platform::fb::Query> ibQryCodigos_;
  std::unique_ptr<platform::fb::Transaction> ibTransFundos_;
  std::unique_ptr<platform::fb::Query> ibQryFundos_;
  std::unique_ptr<platform::fb::Query> ibQryAdvogados_;
  QTimer* timer1_ = nullptr;
  TParadasDaChave* paradas_ = nullptr;

  QWidget* pnIdentificacaoFundo_ = nullptr;
  QLabel* lblCNPJCPF_ = nullptr;
  TVeskLookupCombo* dblcFundos_ = nullptr;
  QLabel* lblNomeEmpresa_ = nullptr;
  TVeskEdit* deNomeFundo_ = nullptr;
  QToolButton* bbAddFundo_ = nullptr;
  QToolButton* bbDeleteFundo_ = nullptr;
  QToolButton* bbDesfazerFundo_ = nullptr;
  QWidget* pnlTipoProcesso_ = nullptr;
  QComboBox* cmbTipoProcesso_ = nullptr;
  QWidget* pnAdvogado_ = nullptr;
  TVeskEdit* deCpfCnpjAdvogado_ = nullptr;
  TVeskEdit* deNomeAdvogado_ = nullptr;
  QToolButton* bbDeleteAdv_ = nullptr;
  QToolButton* bbDesfazerAdv_ = nullptr;
  QWidget* pnChaveVeskItem_ = nullptr;
  QWidget* panel2_ = nullptr;
  QWidget* panel3_ = nullptr;
  TVeskLookupCombo* dblcCodRet_ = nullptr;
  TVeskEdit* deCpfCnpjBenef_ = nullptr;
  TVeskEdit* deNomeBenef_ = nullptr;
  QToolButton* bbFirst_ = nullptr;
  QToolButton* bbPrior_ = nullptr;
  QToolButton* bbNext_ = nullptr;
  QToolButton* bbLast_ = nullptr;
  QToolButton* bbAdd_ = nullptr;
  QToolButton* bbDelete_ = nullptr;
  QToolButton* bbDesfazer_ = nullptr;
  QWidget* pnIdentificacaoProcesso_ = nullptr;
  TVeskEdit* deProcesso_ = nullptr;
  TVeskEdit* deVara_ = nullptr;
  QLabel* label6_ = nullptr;
  TVeskEdit* deMunicipio_ = nullptr;
  TPaginasMultiLinha* pcVeskItem_ = nullptr;
  QWidget* tsRendimentosTrib_ = nullptr;
  QWidget* tsCompensacao_ = nullptr;
  QWidget* tsSubJudice_ = nullptr;
  TVeskGridRendimentosDeducoes* dgrRendimentosDeducoes_ = nullptr;
  TVeskGridCompensacao* dgcCompensacao_ = nullptr;
  TVeskGridSubJudiceDeducoes* dgsSubJudiceDeducoes_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label5_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label8_ = nullptr;
  QLabel* label9_ = nullptr;
};

} // namespace vesk
