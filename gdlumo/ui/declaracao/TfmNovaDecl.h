#pragma once
// "GDLumo - Nova Declaração": the first data of a new establishment of the
// base year (kind, CNPJ or CEI, prefix, linked CEI, name, declaration with
// or without employees, activity in the year, company-use text). Each field
// is checked on leaving it and all of them again, in a fixed order, at
// "&Ok". Leaving the prefix looks the key up: a key already stored is
// refused, and the same number under another prefix offers to copy that
// establishment's data ("1001"); "&Ok" refuses a stored key as well. The row
// is the data-entry module's establishment cursor in insert state; once
// written, the window hands over to the establishment form and ends. At the
// program's end what was typed is not written (a half-typed establishment
// is no declaration): it is kept for the next start, which offers the
// window back with it.

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/ui/declaracao/TDialogoCadeia.h"
#include "gdlumo/ui/fim/FormularioNoFim.h"

#include <map>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::table {
class Table;
}

namespace gdlumo {

class TCaixaMascara;
class TConvencoesFormulario;
class TDigitacao;

class TfmNovaDecl : public TDialogoCadeia, public IFormularioNoFim {
  Q_OBJECT
public:
  explicit TfmNovaDecl(QWidget* parent = nullptr);
  ~TfmNovaDecl() override;

  // "&Ok" and "&Cancelar".
  void Confirma();
  void Cancela();
  void reject() override { Cancela(); }

  QRadioButton* rbCnpj() const { return cnpj_; }
  QRadioButton* rbCei() const { return cei_; }
  TCaixaMascara* deInscricao() const { return inscricao_; }
  QLineEdit* dePrefixo() const { return prefixo_; }
  TCaixaMascara* deCeiVinc() const { return ceiVinculado_; }
  QLineEdit* deRazao() const { return razao_; }
  QLineEdit* deUsoEmpresa() const { return usoEmpresa_; }
  QRadioButton* rbComEmpregados() const { return comEmpregados_; }
  QRadioButton* rbSemEmpregados() const { return semEmpregados_; }
  QGroupBox* dgEmAtividade() const { return atividade_; }
  QRadioButton* rbAtividadeSim() const { return atividadeSim_; }
  QRadioButton* rbAtividadeNao() const { return atividadeNao_; }
  QLabel* lbAno() const { return ano_; }
  QPushButton* btOk() const { return ok_; }
  QPushButton* btCancelar() const { return cancelar_; }

  bool AbertoNoFim() const override { return EmExecucao() && iniciada_ && !entregue_; }
  bool DigitadoNoFim() const override;
  FimDaJanela GuardaNoFim() override { return FimDaJanela::Guardado; }
  TFormularioPendente Pendente() const override;

protected:
  void showEvent(QShowEvent* evento) override;

private:
  platform::table::Table& linha() const;
  std::string tipo() const;       // "1", "3" or "" (none chosen)
  std::string numero() const;     // the number as the row holds it, trimmed
  std::string formaRegra() const; // "00" in front of a 12-digit number
  void gravaCaixas();
  void carregaCaixas();
  // What an end kept, given back to the boxes and the row.
  void retoma(const std::map<std::string, std::string>& caixas);
  void focaTipo();
  void focoMudou(QWidget* antigo, QWidget* novo);
  void mostraCeiVinculado(bool habilitado);
  void mostraNumero(bool cnpj);

  bool recusa(const std::string& mensagem, QWidget* foco);
  bool verificaTipoEscolhido();
  bool verificaNumero();
  bool verificaTipoDeclaracao();
  bool verificaPrefixo(bool saindo);
  bool verificaChaveLivre();
  bool verificaOutroPrefixo();
  bool verificaCeiVinculado();
  bool verificaNome();
  bool verificaUso();
  bool verificaTodos();
  void grava();
  void entrega();

  TConvencoesFormulario* convencoes_;
  QButtonGroup* grupoTipo_;
  QRadioButton* cnpj_;
  QRadioButton* cei_;
  TCaixaMascara* inscricao_;
  QLineEdit* prefixo_;
  TCaixaMascara* ceiVinculado_;
  QLabel* rotuloCeiVinculado_;
  QLineEdit* razao_;
  QLineEdit* usoEmpresa_;
  QGroupBox* tipoLumo_;
  QRadioButton* comEmpregados_;
  QRadioButton* semEmpregados_;
  QGroupBox* atividade_;
  QRadioButton* atividadeSim_;
  QRadioButton* atividadeNao_;
  QLabel* ano_;
  QPushButton* ok_;
  QPushButton* cancelar_;
  std::string anoBase_;
  TChaveEstabelecimento chave_; // of the row written, for the establishment form
  bool iniciada_ = false;
  std::map<std::string, std::string> aoMostrar_;  // the boxes as the window showed
  bool entregue_ = false;
  TDigitacao* digitacao_;
};

// The window of the "&Nova..." under way, or null.
TfmNovaDecl* fmNovaDecl();

} // namespace gdlumo
