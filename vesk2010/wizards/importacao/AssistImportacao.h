#pragma once
// The import wizard ("Análise/importação de arquivos"): brings a declaration
// text or a delivery file into a declaration of the catalogue (creating it
// when the catalogue has none for the declarant and year), or an
// income-statement text into the income proofs of a catalogued declaration.
//
// States and pages (state n on page n):
//   1 introduction;
//   2 the kind (declaration or income statements) and the file: ".cmp" and
//     names with "*" are refused; delivery extensions go to 3, other
//     declaration files to 4, income statements to 8;
//   3 the delivery file unpacked into the data folder (then 4, or 12);
//   4 the declarant as the file's type-1 record gives it, confirmed or
//     corrected: name, calendar year, nature, the two yes/no answers
//     (AssistImportacaoDeclarante.cpp);
//   5 the preview of the first beneficiary lines; 6 the import run, which
//     asks on an overlay of page 6 what to do with each beneficiary the
//     declaration already holds under the same code
//     (AssistImportacaoDuplicata.cpp); 7 the counters of the run;
//   8 the declaration that receives the statements; 9 their preview;
//     10 their import; 11 its counts (AssistImportacaoComprovante.cpp);
//   12 the failure of an unpacking or of an import.
// The work pages (3, 6, 10) run inside the click that led to them; Cancelar
// stops them (the unpacking through the compression library, the import
// through its cancel flag, the statements after the current line) and
// closes the wizard.

#include "platform/windows/EventPump.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/model/itens/DecisaoItemImportado.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/wizards/FormAssist.h"
#include "vesk2010/wizards/importacao/Importa.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace vesk {

class ArquivoTexto;
class TArqComprovante;
class TColecaoVesk;
class TErros;
class TGauge;
class TVesk;
class TVeskEdit;
class TVeskGridImpCompr;
class TVeskGridImpDecl;
class TVeskItem;

class TFoAssistImportacao : public TFormAssist, public IDecisaoItemImportado {
  Q_OBJECT
public:
  static constexpr int ContextoAjuda = 11030;

  explicit TFoAssistImportacao(QWidget* dono);
  ~TFoAssistImportacao() override;

  // What the entry routine hands over before the wizard is shown: the
  // catalogue, the name of the last error files; the list of page 8 is read.
  // False when that list cannot be read (the wizard is then not shown).
  bool Prepara(TColecaoVesk& catalogo, const std::string& nomeArquivoErro);
  // The folder of the file last picked in the open dialog (or the stored
  // one) back into the settings.
  void GravaDadosIni();

  void MostraPagina(int n) override;
  bool PodeSair(int indice) override;
  bool ExecutaEstado(int n) override;
  // Cancelar: stops the running unpacking, ends the wait of the overlay,
  // interrupts the statement import, then the engine's Cancelar.
  void CancelBtnClick() override;
  // Avançar: the engine's, or the answer of the overlay.
  void BotaoAvancarOnClick();

  // The import's question about a beneficiary already in the declaration.
  void DecideAcaoVeskItem(TVeskItem& armazenado, TVeskItem& lido, std::uint8_t& decisaoLembrada,
                          TVeskItem& soma) override;

  // Handlers of the pages.
  void RBDeclaracaoClick();
  void RBComprovanteClick();
  void EdArquivoChange();
  void BitBtn1Click();
  void CbAnoRetChange();
  void CbTipoDeclarChange();
  void DENomeExit();
  // Type-ahead of page 8: a typed character, and the search after a pause.
  void TeclaDigitada(QChar c);
  void Timer1Timer();

  // --- state of the wizard, read by the entry routine and the tests -------
  TColecaoVesk* Catalogo = nullptr;
  TVesk& DeclaracaoTrabalho() { return *declaracaoTrabalho_; }
  bool ArquivoEntrega = false;
  std::uint16_t ResultadoImportacao = 0;
  std::uint8_t ResultadoDescompressao = 0;
  std::filesystem::path NomeArquivo;
  TImporta Importa;
  std::string NomeDeclaranteArquivo;
  int NaturezaArquivo = -1;
  bool LeuRegistroTipo1 = false;
  std::string AnoLeiauteAmostra = "    ";
  bool OutroEstabelecimento = false;
  int QtdLinhasAmostra = 0;
  TContadoresImportacao Contadores;
  // The base name of the error files in ErroImp, in and out.
  std::string NomeArquivoErroImportacao;
  // 2 for the older delivery extensions, else 0.
  int IndicadorFormatoAntigo = 0;
  int QtdComprovantesRejeitados = 0;
  // The settings' folder of the open dialog, and the last folder picked.
  std::string Diretorio;

  // --- widgets ------------------------------------------------------------
  QRadioButton* RBDeclaracao() const { return rbDeclaracao_; }
  QRadioButton* RBComprovante() const { return rbComprovante_; }
  QLabel* LDescrImportacao() const { return lDescrImportacao_; }
  QLineEdit* EdArquivo() const { return edArquivo_; }
  QPushButton* BtnArquivo() const { return bitBtn1_; }
  TGauge* Gauge1() const { return gauge1_; }
  TGauge* Gauge2() const { return gauge2_; }
  TGauge* Gauge3() const { return gauge3_; }
  QLabel* LbImportando() const { return lbImportando_; }
  QLabel* LErro() const { return lErro_; }
  QCheckBox* CheckMostrRel() const { return checkMostrRel_; }
  QLabel* LbErrosEncontrados() const { return lbErrosEncontrados_; }
  // The nine counters' values on page 7, in the order of the counters.
  const std::vector<QLabel*>& LbContadores() const { return lbContadores_; }
  QLabel* LAlteracaoDados() const { return lAlteracaoDados_; }
  QComboBox* CbAnoRet() const { return cbAnoRet_; }
  QWidget* PanelNome() const { return panelNome_; }
  TVeskEdit* DENome() const { return deNome_; }
  QWidget* PanelNatureza() const { return panelNatureza_; }
  QComboBox* CbTipoDeclar() const { return cbTipoDeclar_; }
  QRadioButton* RBNatSim() const { return rbNatSim_; }
  QRadioButton* RBNatNao() const { return rbNatNao_; }
  QRadioButton* RBAdSim() const { return rbAdSim_; }
  QRadioButton* RbAdNao() const { return rbAdNao_; }
  TVeskGridImpDecl* GrdImpDecl() const { return grdImpDecl_; }
  QTableWidget* DBGrDeclaracao() const { return dbGrDeclaracao_; }
  TVeskGridImpCompr* GrdImpCompr() const { return grdImpCompr_; }
  QLabel* LblComprImportados() const { return lblComprImportados_; }
  QLabel* LblComprRejeitados() const { return lblComprRejeitados_; }
  QCheckBox* MostraRelErroCompr() const { return mostraRelErroCompr_; }
  QWidget* Panel13() const { return panel13_; }
  QLabel* LbBenefJaConsta() const { return lbBenefJaConsta_; }
  QRadioButton* RBManter() const { return rbManter_; }
  QRadioButton* RBSubstitui() const { return rbSubstitui_; }
  QRadioButton* RBComplementa() const { return rbComplementa_; }
  QCheckBox* CBTodosReg() const { return cbTodosReg_; }
  QTabWidget* PcValores() const { return pcValores_; }
  // The overlay is waiting for the user's answer.
  bool DecisaoPendente() const { return laco_ != nullptr; }
  // The statement import running on page 10, else nullptr.
  TArqComprovante* ComprovanteEmCurso() const { return comprovanteEmCurso_; }

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  // Where a delivery file's text is unpacked for the import, never the
  // data folder; it goes once the import ran, or with the wizard.
  TPastaDados::TDescompactacao descompactacao_;

  // One row of the list of page 8.
  struct LinhaDeclaracao {
    std::string pessoa, numero, nome, ano, cpfCnpj;
  };

  // The picture of pages 1 (1, a diskette), 7 and 11 (2, the end of a run)
  // and 12 (3, an error).
  static QPixmap Figura(int tipo);
  void MontaPaginas();
  QWidget* MontaPagina2();
  QWidget* MontaPagina4();
  QWidget* MontaPagina7();
  QWidget* MontaPainelDuplicata();
  QWidget* MontaPagina8();
  QWidget* MontaPagina9();
  QWidget* MontaPagina10();
  QWidget* MontaPagina11();

  // Decisions and work of the states.
  bool Decide2(TEstadoAssist& estado, int botao);
  bool Decide3(TEstadoAssist& estado, int botao);
  bool Decide4(TEstadoAssist& estado, int botao);
  bool Decide6(TEstadoAssist& estado, int botao);
  void Descomprime();
  void PreparaDeclarante();
  void PreparaAmostra(ArquivoTexto& arquivo);
  bool ValidaDeclarante();
  void EntraAmostra();
  void ImportaDeclaracao();
  void EntraResumo();
  bool AbreListaDeclaracoes();
  bool EscolheDeclaracao();
  void EntraAmostraComprovante();
  void ImportaComprovantes();

  // Page 2's enabling rule; message 271 for a backup archive when avisa.
  bool ArquivoAceito(bool avisa);
  // Page 4 helpers.
  int PosicaoNatureza() const;
  int CodigoNatureza() const;
  void SelecionaNatureza();
  void PreencheNaturezas();
  void TravaDeclaracaoExistente();
  void LiberaDeclaracaoNova();
  void TravaNatureza();
  void DefineCorCaixa(QWidget* caixa, bool editavel);
  void SelecionaSimNao(QRadioButton* sim, QRadioButton* nao, bool valor);
  void NenhumaSelecao(QRadioButton* sim, QRadioButton* nao);
  void HabilitaBotoesSimNao(QRadioButton* sim, QRadioButton* nao, bool habilitados);
  void HabilitaAvanco(bool habilitado);

  std::unique_ptr<TErros> errosTrabalho_;
  std::unique_ptr<TVesk> declaracaoTrabalho_;
  platform::CancelFlag cancelado_;
  std::string argumentoFalha_;  // the file or table the import's failure names
  QEventLoop* laco_ = nullptr;
  TArqComprovante* comprovanteEmCurso_ = nullptr;
  std::vector<LinhaDeclaracao> declaracoes_;
  QString textoBusca_;
  QDateTime instanteTecla_;
  QTimer timer1_;
  int mascara_ = 0;
  bool posicionado_ = false;
  bool preenchendo_ = false;

  QRadioButton* rbDeclaracao_ = nullptr;
  QRadioButton* rbComprovante_ = nullptr;
  QLabel* lDescrImportacao_ = nullptr;
  QLineEdit* edArquivo_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;
  TGauge* gauge1_ = nullptr;
  TGauge* gauge2_ = nullptr;
  TGauge* gauge3_ = nullptr;
  QLabel* lbImportando_ = nullptr;
  QLabel* lErro_ = nullptr;
  QCheckBox* checkMostrRel_ = nullptr;
  QLabel* lbErrosEncontrados_ = nullptr;
  std::vector<QLabel*> lbContadores_;
  QLabel* lAlteracaoDados_ = nullptr;
  QComboBox* cbAnoRet_ = nullptr;
  QWidget* panelNome_ = nullptr;
  TVeskEdit* deNome_ = nullptr;
  QWidget* panelNatureza_ = nullptr;
  QComboBox* cbTipoDeclar_ = nullptr;
  QRadioButton* rbNatSim_ = nullptr;
  QRadioButton* rbNatNao_ = nullptr;
  QRadioButton* rbAdSim_ = nullptr;
  QRadioButton* rbAdNao_ = nullptr;
  TVeskGridImpDecl* grdImpDecl_ = nullptr;
  QTableWidget* dbGrDeclaracao_ = nullptr;
  TVeskGridImpCompr* grdImpCompr_ = nullptr;
  QLabel* lblComprImportados_ = nullptr;
  QLabel* lblComprRejeitados_ = nullptr;
  QCheckBox* mostraRelErroCompr_ = nullptr;
  QWidget* panel6_ = nullptr;
  QWidget* panel13_ = nullptr;
  QLabel* lbBenefJaConsta_ = nullptr;
  QRadioButton* rbManter_ = nullptr;
  QRadioButton* rbSubstitui_ = nullptr;
  QRadioButton* rbComplementa_ = nullptr;
  QCheckBox* cbTodosReg_ = nullptr;
  QTabWidget* pcValores_ = nullptr;
  // The overlay's money boxes: Atual, Arquivo and Consol rows of each tab.
  std::vector<TVeskEdit*> caixasDuplicata_;
};

// The main window's command "I&mportar dados..." and the start dialog's
// "&Importar dados": runs the wizard modally over dono. nomeArquivoErro
// comes in as the last error files' name and goes out as this run's;
// mostrarRelatorio tells whether the user asked for the import's error
// report, qtdErros the rejected lines plus the warnings. When the user
// asked for the report of rejected income statements it is shown here
// (after the printer checks). True when a declaration was imported; false
// at once when the wizard is already open or the list of declarations
// cannot be read.
bool ExecutaAssistImportacao(std::string& nomeArquivoErro, TColecaoVesk& catalogo, bool& mostrarRelatorio,
                             int& qtdErros, QWidget* dono);

// The printer checks every error report of an import goes through: without
// a printer or a default printer, message 182 and false; a default printer
// that does not answer is reported (and the report goes on). True when the
// report may be shown.
bool VerificaImpressoraRelatorio();

} // namespace vesk
