#pragma once
// The beneficiary search: the user finds the beneficiaries of the open
// declaration by withholding code, CPF/CNPJ and name, and jumps from a hit
// to its item in the editor (Posicionar). The search window hosts it; the
// print wizard hosts it in picker mode (SelBeneficiario), where each
// beneficiary is listed once and the choice is read with
// ObtemCpfCnpjSelecionado.
//
// Each run builds one statement (ConsultaPesquisa.h) on a read transaction
// of its own; the grid fetches its rows 20 at a time as it scrolls. The
// CPF/CNPJ and name boxes keep the ten last searches in Vesk2010.ini
// ("PesquisasNI", "PesquisasNome").

#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/ferramentas/ConsultaPesquisa.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QTableView;
class QToolButton;

namespace platform::fb {
class Query;
class Transaction;
} // namespace platform::fb

namespace vesk {

class TModeloBeneficiarios;
class TVesk;
class TVeskItem;
class TVeskLookupCombo;

class TFrPesquisarVesk : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool SelBeneficiario READ SelBeneficiario WRITE DefineSelBeneficiario)
public:
  explicit TFrPesquisarVesk(QWidget* parent = nullptr);
  ~TFrPesquisarVesk() override;

  // Binds the frame to the declaration; without a call-back it only picks.
  void Inicializa(TVesk& vesk, TPosicionaCampo posiciona);
  void Finaliza();
  // The keyboard on the first criterion, its text selected: the code, or
  // the CPF/CNPJ where there is no code.
  void FocaInicial();
  // The CPF/CNPJ of the selected row (empty when none).
  std::string ObtemCpfCnpjSelecionado() const;
  // The active control of the window that holds the frame.
  QWidget* ControleAtivo() const;

  bool SelBeneficiario() const { return selBeneficiario_; }
  void DefineSelBeneficiario(bool sel) { selBeneficiario_ = sel; }
  // Fired after a double click on the grid.
  std::function<void()> OnGridDblClick;

  // --- handlers ----------------------------------------------------------------------------------
  void TbLimparClick();
  void ExecutarClick();
  void TbLocalizarClick();
  void DbgBeneficiariosDblClick();
  // Orders the result by the column's field (0 code, 1 CPF/CNPJ, 2 name).
  void DbgVeskItemTitleButtonClick(int coluna);
  void CbCriteriosCPFCNPJCloseUp();

  // --- controls and state ----------------------------------------------------------------------
  QToolButton* TbLimpar() const { return tbLimpar_; }
  QToolButton* TbExecutar() const { return tbExecutar_; }
  QToolButton* TbLocalizar() const { return tbLocalizar_; }
  QWidget* PnCodigo() const { return pnCodigo_; }
  TVeskLookupCombo* DblcCodRet() const { return dblcCodRet_; }
  QComboBox* DbcbCPFCNPJ() const { return dbcbCPFCNPJ_; }
  QComboBox* CbCriteriosCPFCNPJ() const { return cbCriteriosCPFCNPJ_; }
  QComboBox* DbcbNome() const { return dbcbNome_; }
  QComboBox* CbCriteriosNome() const { return cbCriteriosNome_; }
  QTableView* DbgVeskItem() const { return dbgVeskItem_; }
  TModeloBeneficiarios& Resultado() const { return *resultado_; }
  // The statement of the last run (its lines, parameters and plan).
  const TConsultaPesquisa& UltimaConsulta() const { return consulta_; }
  // The criteria as the boxes hold them now (the "Completo" number and the
  // exact name not yet checked).
  TCriteriosPesquisa Criterios() const;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void Monta();
  void CarregaHistorico(QComboBox* combo, const char* secao);
  void GuardaHistorico(QComboBox* combo, const char* secao);
  void AbreCodigos();
  void FechaResultado();
  void DbcbCPFCNPJEnter();
  void DbcbCPFCNPJExit();
  bool FiltraTeclaCpfCnpj(QKeyEvent* tecla);

  TVesk* vesk_ = nullptr;
  std::unique_ptr<TVeskItem> item_;
  TPosicionaCampo posiciona_;
  bool selBeneficiario_ = false;
  TConsultaPesquisa consulta_;

  std::unique_ptr<platform::fb::Transaction> ibTransCodigos_;
  std::unique_ptr<platform::fb::Query> ibQryCodigos_;
  std::unique_ptr<platform::fb::Transaction> ibTransBeneficiarios_;
  std::unique_ptr<platform::fb::Query> ibQryBeneficiarios_;

  QToolButton* tbLimpar_ = nullptr;
  QToolButton* tbExecutar_ = nullptr;
  QToolButton* tbLocalizar_ = nullptr;
  QWidget* pnCodigo_ = nullptr;
  TVeskLookupCombo* dblcCodRet_ = nullptr;
  QComboBox* dbcbCPFCNPJ_ = nullptr;
  QComboBox* cbCriteriosCPFCNPJ_ = nullptr;
  QComboBox* dbcbNome_ = nullptr;
  QComboBox* cbCriteriosNome_ = nullptr;
  QTableView* dbgVeskItem_ = nullptr;
  TModeloBeneficiarios* resultado_ = nullptr;
};

// The rows of a search: fetched from the statement's cursor 20 at a time as
// the grid asks for them (all of them to order them).
class TModeloBeneficiarios : public QAbstractTableModel {
  Q_OBJECT
public:
  struct Linha {
    int fonteDk = 0;
    int itemDk = 0;
    std::string codigo;   // TRIB_TRIBU
    std::string tipo;     // IN_PF_PJ
    std::string numero;   // NR_PF_PJ
    std::string nome;     // NM_NM_EMPR
    std::string cpfCnpj;  // the number with its check digits, masked
  };
  enum Ordem { Nenhuma, PorNome, PorNi, PorCodigo };

  explicit TModeloBeneficiarios(QObject* parent = nullptr);

  // Takes the open cursor (not owned); null empties the model.
  void Abre(platform::fb::Query* consulta);
  void Fecha() { Abre(nullptr); }
  // Reads every row left and orders them.
  void Ordena(Ordem ordem);
  Ordem OrdemAtual() const { return ordem_; }
  const Linha& LinhaEm(int linha) const { return linhas_.at(static_cast<std::size_t>(linha)); }
  int Lidas() const { return static_cast<int>(linhas_.size()); }
  bool Vazio() const { return linhas_.empty(); }
  // Reads up to n more rows; false at the end.
  bool Le(int n);

  static constexpr int Pacote = 20;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

private:
  platform::fb::Query* consulta_ = nullptr;
  std::vector<Linha> linhas_;
  bool primeira_ = true;
  bool fim_ = true;
  Ordem ordem_ = Nenhuma;
};

} // namespace vesk
