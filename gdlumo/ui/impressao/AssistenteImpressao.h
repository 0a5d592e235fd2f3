#pragma once
// "Assistente de Impressão": the establishment report of a declaration, in
// full or as the list of employees, in the order chosen, of every employee of
// the ticked establishments (Total) or of the ticked employees of one
// establishment (Parcial). Four pages: the kind of print (declaration or the
// transmission protocol), complete or summary, the order, and the choice of
// establishments and employees; the report opens in the preview.
//
// The caller makes TAssistenteImpressao with the tables (the stored
// declaration or a consulted file's work tables) and the base-year text and
// runs it from the first page or from the declaration page; the pages go
// with the object.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"
#include "gdlumo/ui/impressao/ConsultaImpressao.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace gdlumo {

// What the pages hand on to the last one.
struct TEstadoImpressao {
  TTabelasImpressao tabelas;
  std::string anoBase;
  bool completo = true;
  std::string titulo;  // CP1252
  OrdemImpressao ordem = OrdemImpressao::Pis;
  std::string inscricaoAtual;  // the establishment clicked last
  std::string prefixoAtual;
};

// How the protocol branch of the first page opens the transmission window
// in print mode (given once by the program); `pai` is the wizard's page.
void DefineAberturaImpressaoProtocolo(std::function<void(QWidget* pai)> abertura);

class TfmRelatorio01;
class TfmRelatorio00;
class TfmRelatorio02;

// Page 1: the kind of print.
class TfmRelatorio03 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmRelatorio03(TfmRelatorio02* declaracao, QWidget* parent);
  QRadioButton* rbDeclaracao() const { return declaracao_; }
  QRadioButton* rbProtocolo() const { return protocolo_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TfmRelatorio02* pagina2_;
  QRadioButton* declaracao_;
  QRadioButton* protocolo_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// Page 2: complete or summary.
class TfmRelatorio02 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmRelatorio02(TEstadoImpressao& estado, TfmRelatorio00* ordem, QWidget* parent);
  QRadioButton* rbRelatorioComp() const { return completo_; }
  QRadioButton* rbRelatorioResum() const { return resumido_; }
  QLabel* lblAno() const { return ano_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TEstadoImpressao& estado_;
  TfmRelatorio00* pagina3_;
  QRadioButton* completo_;
  QRadioButton* resumido_;
  QLabel* ano_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// Page 3: the order of the employees.
class TfmRelatorio00 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmRelatorio00(TEstadoImpressao& estado, TfmRelatorio01* selecao, QWidget* parent);
  QRadioButton* rgOrdemRelat(int item) const { return ordens_[item]; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

private:
  TEstadoImpressao& estado_;
  TfmRelatorio01* pagina4_;
  QRadioButton* ordens_[3];
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// Page 4: establishments, employees, Total or Parcial, and the preview.
class TfmRelatorio01 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmRelatorio01(TEstadoImpressao& estado, QWidget* parent);
  QListWidget* clbEmpresas() const { return empresas_; }
  QListWidget* clbEmpregados() const { return empregados_; }
  QRadioButton* rbSelecaoLimpar() const { return limpar_; }
  QRadioButton* rbSelecaoTodos() const { return todos_; }
  QRadioButton* rbImprimTotal() const { return total_; }
  QRadioButton* rbImprimParcial() const { return parcial_; }
  QPushButton* bbVisualizar() const { return visualizar_; }
  QPushButton* bbVoltar() const { return voltar_; }
  QPushButton* btCancelar() const { return cancelar_; }

  // Builds the report statement from the ticked items (the report module's
  // qrConsulta); false, with the message, when nothing is chosen.
  bool MontaConsulta();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void cliqueEstabelecimento(QListWidgetItem* item);
  void preencheEmpregados();
  void escolheParcial();
  void visualiza();

  TEstadoImpressao& estado_;
  QListWidget* empresas_;
  QListWidget* empregados_;
  QRadioButton* limpar_;
  QRadioButton* todos_;
  QRadioButton* total_;
  QRadioButton* parcial_;
  QPushButton* visualizar_;
  QPushButton* voltar_;
  QPushButton* cancelar_;
};

class TAssistenteImpressao {
public:
  TAssistenteImpressao(QWidget* pai, TTabelasImpressao tabelas, std::string anoBase);
  ~TAssistenteImpressao();
  TAssistenteImpressao(const TAssistenteImpressao&) = delete;
  TAssistenteImpressao& operator=(const TAssistenteImpressao&) = delete;

  // From the first page (the tool button).
  void ExecutaInicio();
  // From the declaration page, its back button hidden (the menu item, the
  // consultation).
  void ExecutaDeclaracao();

  TfmRelatorio03* Pagina1() const { return p1_.get(); }
  TfmRelatorio02* Pagina2() const { return p2_.get(); }
  TfmRelatorio00* Pagina3() const { return p3_.get(); }
  TfmRelatorio01* Pagina4() const { return p4_.get(); }
  TEstadoImpressao& Estado() { return estado_; }

private:
  TEstadoImpressao estado_;
  // Freed last page first.
  std::unique_ptr<TfmRelatorio03> p1_;
  std::unique_ptr<TfmRelatorio02> p2_;
  std::unique_ptr<TfmRelatorio00> p3_;
  std::unique_ptr<TfmRelatorio01> p4_;
};

} // namespace gdlumo
