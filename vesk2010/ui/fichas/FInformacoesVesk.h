#pragma once
// The editor's page "&Informações": the header of the open declaration. The
// declarant's number and name, its nature, the two questions that switch the
// annex pages (fund or club administrator; depositary of court-ordered
// credits), the person responsible before the CNPJ, whether the declaration
// is rectifying, the special situation with its event kind and date, and the
// person responsible for filling it in, picked from or added to the control
// database's RESPONSAVEIS. Every choice goes into the declaration at once;
// the header is saved when a group of the page or the page is left, a
// responsible person is picked or typed, or an annex question changes.
//
// The groups sit where the declaration's kind and year put them
// (OrganizaPaineis), at 96 pixels per inch scaled to the screen.

#include "vesk2010/ui/FDeclaracao.h"

#include <QComboBox>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollArea;

namespace platform::fb {
class Query;
class Transaction;
} // namespace platform::fb

namespace vesk {

class TCampoData;
class TVeskEdit;
class TVeskLookupCombo;

// The nature box: typing opens its list; a window may stop the list from
// opening (the name is checked first).
class TComboNatureza : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;
  std::function<bool()> AntesDeAbrir;
  void showPopup() override;

protected:
  void keyPressEvent(QKeyEvent* evento) override;
};

class TFrInformacoesVesk : public TPaginaEditor {
  Q_OBJECT
public:
  // editor: the declaration editor whose annex pages the questions switch.
  explicit TFrInformacoesVesk(TFrDeclaracao* editor, QWidget* parent = nullptr);
  ~TFrInformacoesVesk() override;

  void Inicializa(TVesk& vesk, TColecaoVesk* catalogo, int modo, bool processo) override;
  void Finaliza() override;
  // Takes a responsible person's CPF typed and not yet taken (false, after
  // its message, when it is refused), then saves the header (failures are
  // the catalogue's to report); true when the declarant's name is filled.
  bool PodeSair() override;
  bool AceitaDigitado() override { return !vesk_ || DataEventoDigitadaAceita(); }
  bool FocaCampo(int campo) override;
  void FocaInicial() override;

  bool NomePreenchido() const;
  void OrganizaPaineis();
  void AssociaDeclarante();
  void AssociaResponsavel();
  void GbExit();
  void FrameEnter();
  void FrameExit();
  bool Carregado() const { return carregado_; }

  // The main window's part: reopening the declaration (after the special
  // situation of 2007 changed) and showing or hiding the income-proof page
  // with its menu entries.
  std::function<void()> Reabre;
  std::function<void(bool visivel)> MostraComprovante;

  // Controls, for the editor's go-to and for tests.
  QGroupBox* GbIdentificacao() const { return gbIdentificacao_; }
  QGroupBox* GbResponsavelCnpj() const { return gbResponsavelCnpj_; }
  QGroupBox* GbRetificadora() const { return gbRetificadora_; }
  QGroupBox* GbSitEspecial() const { return gbSitEspecial_; }
  QGroupBox* GbResponsavel() const { return gbResponsavel_; }
  QWidget* PnEhFundo() const { return pnEhFundo_; }
  QWidget* PnAdvogado() const { return pnAdvogado_; }
  QWidget* PnTipoEvento() const { return pnTipoEvento_; }
  QLabel* LbCpfCgc() const { return lbCpfCgc_; }
  QLabel* LbNomeRazaoS() const { return lbNomeRazaoS_; }
  QLabel* LbTipoDeclar() const { return lbTipoDeclar_; }
  QLabel* LbAdvogado() const { return lbAdvogado_; }
  TVeskEdit* DeCpfCnpj() const { return deCpfCnpj_; }
  TVeskEdit* DeNome() const { return deNome_; }
  TComboNatureza* CbTipoDeclarante() const { return cbTipoDeclarante_; }
  QRadioButton* RBNatSim() const { return rbNatSim_; }
  QRadioButton* RBNatNao() const { return rbNatNao_; }
  QRadioButton* RbAdvSim() const { return rbAdvSim_; }
  QRadioButton* RbAdvNao() const { return rbAdvNao_; }
  TVeskEdit* DeRespNoCnpj() const { return deRespNoCnpj_; }
  QRadioButton* RbSimRetificadora() const { return rbSimRetificadora_; }
  QRadioButton* RbNaoRetificadora() const { return rbNaoRetificadora_; }
  QRadioButton* RbSimEncerramento() const { return rbSimEncerramento_; }
  QRadioButton* RbNaoEncerramento() const { return rbNaoEncerramento_; }
  QComboBox* CbTipoEvento() const { return cbTipoEvento_; }
  TCampoData* EdDataEvento() const { return edDataEvento_; }
  TVeskLookupCombo* DblcResponsavel() const { return dblcResponsavel_; }
  TVeskEdit* DeNomeResp() const { return deNomeResp_; }
  TVeskEdit* DeDDD() const { return deDDD_; }
  TVeskEdit* DeTelefone() const { return deTelefone_; }
  TVeskEdit* DeRamal() const { return deRamal_; }
  TVeskEdit* DeFax() const { return deFax_; }
  TVeskEdit* DeEmail() const { return deEmail_; }
  QWidget* Painel() const { return painel_; }

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void Monta();
  void MontaIdentificacao();
  void MontaLinha();
  void MontaResponsavel();
  void Poe(QWidget* w, int x, int y, int largura, int altura);
  void CarregaControles();
  void SelecionaNatureza();
  void HabilitaQuestoes(bool habilita);
  void MostraEvento(bool habilita);

  // Handlers of the controls.
  void CbTipoDeclaranteChange(int indice);
  void RBAdmFCClick(bool sim);
  void RbAdvClick(bool sim);
  void RetificadoraClick(bool sim);
  void EncerramentoClick(bool sim);
  void AplicaEncerramento(bool sim);
  void CbTipoEventoChange(int indice);
  bool EdDataEventoExit();
  void EdDataEventoCloseUp(bool escolheu);
  void EdDataEventoKeyUp();
  void DblcResponsavelChange();
  void DblcResponsavelDropDown();
  void DblcResponsavelCloseUp(bool escolheu);
  bool DblcResponsavelExit();
  bool ResponsavelDigitadoAceito();
  // The event's date as the box shows it taken into the declaration (through
  // its exit's check) when it differs from the date held; false when refused.
  bool DataEventoDigitadaAceita();
  void DeNomeRespExit();
  void DeNomeExit();
  bool TeclaEnter(QWidget* controle, bool paraTras);

  // Steps the handlers share.
  void Grava();
  void GravaETotais();
  int QuantidadeAnexos(std::int16_t tipo);
  bool NaturezaComAnexos() const;
  bool PessoaFisica() const;
  const std::string& Ano() const;
  int Mensagem(std::uint16_t numero, std::uint8_t tipo, std::uint16_t botoes, std::int32_t contexto = 0,
               const std::string& argumentos = {});
  void AbreResponsaveis();
  void ReabreResponsaveis();
  void PreencheResponsaveis();
  void CopiaLinhaResponsavel(int linha);

  TFrDeclaracao* editor_;
  TVesk* vesk_ = nullptr;
  TColecaoVesk* catalogo_ = nullptr;
  bool carregado_ = false;
  int tag_ = 0;  // one-shot guard of the special-situation buttons
  std::unique_ptr<platform::fb::Transaction> ibTransResponsaveis_;
  std::unique_ptr<platform::fb::Query> ibQryReponsaveis_;

  QScrollArea* rolagem_ = nullptr;
  QWidget* painel_ = nullptr;
  QGroupBox* gbIdentificacao_ = nullptr;
  QLabel* lbCpfCgc_ = nullptr;
  TVeskEdit* deCpfCnpj_ = nullptr;
  QLabel* lbNomeRazaoS_ = nullptr;
  TVeskEdit* deNome_ = nullptr;
  QLabel* lbTipoDeclar_ = nullptr;
  TComboNatureza* cbTipoDeclarante_ = nullptr;
  QWidget* pnEhFundo_ = nullptr;
  QRadioButton* rbNatSim_ = nullptr;
  QRadioButton* rbNatNao_ = nullptr;
  QWidget* pnAdvogado_ = nullptr;
  QLabel* lbAdvogado_ = nullptr;
  QRadioButton* rbAdvSim_ = nullptr;
  QRadioButton* rbAdvNao_ = nullptr;
  QGroupBox* gbResponsavelCnpj_ = nullptr;
  TVeskEdit* deRespNoCnpj_ = nullptr;
  QGroupBox* gbRetificadora_ = nullptr;
  QRadioButton* rbSimRetificadora_ = nullptr;
  QRadioButton* rbNaoRetificadora_ = nullptr;
  QGroupBox* gbSitEspecial_ = nullptr;
  QRadioButton* rbSimEncerramento_ = nullptr;
  QRadioButton* rbNaoEncerramento_ = nullptr;
  QWidget* pnTipoEvento_ = nullptr;
  QComboBox* cbTipoEvento_ = nullptr;
  QLabel* lbDataEvento_ = nullptr;
  TCampoData* edDataEvento_ = nullptr;
  QGroupBox* gbResponsavel_ = nullptr;
  TVeskLookupCombo* dblcResponsavel_ = nullptr;
  TVeskEdit* deNomeResp_ = nullptr;
  TVeskEdit* deDDD_ = nullptr;
  TVeskEdit* deTelefone_ = nullptr;
  TVeskEdit* deRamal_ = nullptr;
  TVeskEdit* deFax_ = nullptr;
  TVeskEdit* deEmail_ = nullptr;
};

} // namespace vesk
