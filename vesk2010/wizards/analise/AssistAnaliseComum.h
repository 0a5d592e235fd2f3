#pragma once
// What the two wizards that analyse an outside declaration text share (the
// analyse-and-write wizard, TFoAssistGeraAnalise, and the analysis wizard,
// TFoAssistAnalise): the file page, the declarant read from the text's
// first significant line, the sample of its beneficiary lines, the analysis
// run with its gauge and counters, and the folder of the open dialog kept in
// the settings. Each wizard builds its own pages and states from these
// pieces.
//
// The text is never imported: the analysis reads it whole into the driver
// (Analisador), which afterwards can pack it into a delivery file.

#include "platform/windows/EventPump.h"
#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/wizards/FormAssist.h"

#include <memory>
#include <string>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace vesk {

class TArquivoVesk;
class TErros;
class TGauge;
class TVesk;
class TVeskEdit;
class TVeskGridImpDecl;

class TFoAssistAnaliseComum : public TFormAssist {
  Q_OBJECT
public:
  // Gravacao: the analyse-and-write wizard's reading of the first lines;
  // Analise: the analysis wizard's (the year checked, the search stopping
  // at fewer record types).
  enum class Modo { Gravacao, Analise };

  TFoAssistAnaliseComum(QWidget* dono, Modo modo);
  ~TFoAssistAnaliseComum() override;

  // Cancelar: the running analysis stops, then the engine's.
  void CancelBtnClick() override;

  // Handlers of the file page.
  void BitBtn1Click();
  void EdArquivoChange();
  void DENomeExit();
  // The open dialog's folder from and to "Importacao"/"Diretorio".
  void BuscaInformacaoIni();
  void GravaDadosIni();

  // The declarant and the sample from ArquivoEntrada (state 2's decision).
  // False when the analysis wizard refused the year (the wizard stays on
  // the file page).
  bool LeCabecalhoAmostra();
  // One sample row from a beneficiary line.
  void PoeValoresGrid(const std::string& linha);
  // The analysis of ArquivoEntrada by Analisador; answers whether the text
  // passed. The cancel flag stays set when Cancelar or the 10,000 limit
  // stopped it.
  bool Analisa();

  // --- state read by the entry routines and the tests ---------------------
  TVesk& Declaracao() { return *declaracao_; }
  TArquivoVesk& Analisador() { return *analisador_; }
  TContadoresAnalise Contadores;
  std::string ArquivoEntrada;
  std::string NomeDeclarante;
  int IndicadorGeracao = -1;
  int LinhaGrade = 0;
  bool ErroLeitura = false;
  // The base name of the error files in ErroImp, in and out.
  std::string NomeArquivoErros;
  // The folder of the open dialog (the stored one until a file is picked).
  std::string Diretorio;
  // The analysis was stopped (Cancelar or the limit).
  bool AnaliseInterrompida() const { return cancelado_.isSet(); }

  // --- widgets ------------------------------------------------------------
  QCheckBox* ChkLimite() const { return chkLimite_; }
  QLineEdit* EdArquivo() const { return edArquivo_; }
  QPushButton* BtnArquivo() const { return bitBtn1_; }
  QWidget* PDadosLeitura() const { return pDadosLeitura_; }
  TVeskEdit* DENome() const { return deNome_; }
  QLineEdit* EDAnoRet() const { return edAnoRet_; }
  QLineEdit* EDNatureza() const { return edNatureza_; }
  QWidget* PnEhFundo() const { return pnEhFundo_; }
  QWidget* PnAdvogado() const { return pnAdvogado_; }
  QRadioButton* RBNatSim() const { return rbNatSim_; }
  QRadioButton* RBNatNao() const { return rbNatNao_; }
  QRadioButton* RbAdvSim() const { return rbAdvSim_; }
  QRadioButton* RbAdvNao() const { return rbAdvNao_; }
  TVeskGridImpDecl* GrdImpDecl() const { return grdImpDecl_; }
  TGauge* Gauge1() const { return gauge1_; }
  QLabel* PanelNumErros() const { return panelNumErros_; }
  QLabel* PanelNumAvisos() const { return panelNumAvisos_; }

protected:
  void showEvent(QShowEvent* evento) override;

  // The pages the two wizards share.
  QWidget* MontaPaginaArquivo(const char* nome, const QString& instrucao);
  // textoFundo and textoAdvogado: the two questions as each wizard words them.
  QWidget* MontaPaginaDeclarante(const char* nome, const QString& textoFundo, const QString& textoAdvogado);
  QWidget* MontaPaginaAmostra(const char* nome, int larguraNumero);
  QWidget* MontaPaginaAnalise(const char* nome);
  // The limit box of the first page.
  QCheckBox* CriaLimite(QWidget* pai);
  // The show-report box of a result page (ticked, hidden).
  QCheckBox* CriaMostraRelatorio(QWidget* pai);
  // A count of a result page: its caption and value label, named nome, on
  // the next row of the grid (the values in one column).
  QLabel* Contagem(QGridLayout* grade, QWidget* pai, const char* legenda, const char* nome);

  // Page 2's rule: the box not empty and no "*".
  bool ArquivoValido() const;
  // Page 2 left forward: the file opens and its first line can be read.
  bool PodeSairArquivo();
  // Buttons of a page that offers all four.
  void LigaBotoes(bool voltar, bool avancar, bool concluir, bool cancelar);
  // The fund question open for an answer: nature 7 of 2010 on, or of 2007
  // when col33 is "1" (the analysis wizard) / the text is not a special
  // situation.
  static bool FundoEmAberto(const TVesk& v, bool emAberto2007);

  // The base name the error files of the last run took.
  std::unique_ptr<TArquivoVesk> analisador_;
  QCheckBox* checkMostrRel_ = nullptr;

private:
  void LeDeclarante(const std::string& linha, char tipo);
  void MostraPerguntas(const std::string& linha);
  void LeAmostra();

  Modo modo_;
  std::unique_ptr<TErros> erros_;
  std::unique_ptr<TVesk> declaracao_;
  platform::CancelFlag cancelado_;
  bool posicionado_ = false;

  QCheckBox* chkLimite_ = nullptr;
  QLineEdit* edArquivo_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;
  QWidget* pDadosLeitura_ = nullptr;
  TVeskEdit* deNome_ = nullptr;
  QLineEdit* edAnoRet_ = nullptr;
  QLineEdit* edNatureza_ = nullptr;
  QWidget* pnEhFundo_ = nullptr;
  QWidget* pnAdvogado_ = nullptr;
  QRadioButton* rbNatSim_ = nullptr;
  QRadioButton* rbNatNao_ = nullptr;
  QRadioButton* rbAdvSim_ = nullptr;
  QRadioButton* rbAdvNao_ = nullptr;
  TVeskGridImpDecl* grdImpDecl_ = nullptr;
  TGauge* gauge1_ = nullptr;
  QLabel* panelNumErros_ = nullptr;
  QLabel* panelNumAvisos_ = nullptr;
};

} // namespace vesk
