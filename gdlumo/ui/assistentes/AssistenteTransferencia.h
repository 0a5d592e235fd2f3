/*
 * Declares the transfer wizard as an intro page, three working pages and a modal notice. The intro
 * page, TfmCopEstab00, owns the shared TDadosTransferencia; the working pages hold references to
 * it, so they see each other's results at once. Pages 1 and 2 reach their successor through a
 * pointer given to DefineProxima and prepare it, by PreencheVinculos or Prepara, right before
 * showing it. The accessors hand out widgets that stay owned by their Qt parents, so callers must
 * not delete them.
 */
#pragma once
// "Assistente - Transferir empregados para outra inscrição" (Alt+F3 of the
// establishment list): the source establishment, its links to move, and the
// target registration and prefix, which must not exist yet; Concluir creates
// the target and moves the ticked links to it (TransfereVinculos). The rules
// notice ("Regras de transferência") is reached from the first page.

#include "gdlumo/data/ugListas.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TPaginaAssistente.h"
#include "gdlumo/ui/assistentes/TPaginaEstabelecimento.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gdlumo {

class TCaixaMascara;
class TConvencoesFormulario;
class TDigitacao;

// Page 1 sets origem once its checks pass, and page 2 collects marcados on Avançar. marcados is
// emptied when a source is chosen, when the user comes back from page 3, and after a finished
// transfer.
struct TDadosTransferencia {
  TItemEstabelecimento origem;
  std::vector<TVinculoMarcado> marcados;
};

// Built once by the intro page and opened with exec() on each click; closing it merely hides it
// until the next time.
class TfmCopEstabRegras : public QDialog {
  Q_OBJECT
public:
  explicit TfmCopEstabRegras(QWidget* parent = nullptr);
  QLabel* lbRegras() const { return regras_; }
  QPushButton* btFechar() const { return fechar_; }

private:
  QLabel* regras_;
  QPushButton* fechar_;
};

class TfmCopEstab01;
class TfmCopEstab02;
class TfmCopEstab03;

class TfmCopEstab00 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmCopEstab00(QWidget* parent = nullptr);
  ~TfmCopEstab00() override;

  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }
  QPushButton* btRegras() const { return regras_; }
  TfmCopEstabRegras* Regras() const { return notaRegras_; }
  TfmCopEstab01* pagina1() const { return p1_; }
  TfmCopEstab02* pagina2() const { return p2_; }
  TfmCopEstab03* pagina3() const { return p3_; }

private:
  TDadosTransferencia dados_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
  QPushButton* regras_;
  TfmCopEstabRegras* notaRegras_;
  TfmCopEstab01* p1_;
  TfmCopEstab02* p2_;
  TfmCopEstab03* p3_;
};

class TfmCopEstab01 : public TPaginaEstabelecimento {
  Q_OBJECT
public:
  TfmCopEstab01(TDadosTransferencia& dados, QWidget* parent);
  void DefineProxima(TfmCopEstab02* pagina) { proxima_ = pagina; }

private:
  void avanca() override;

  TDadosTransferencia& dados_;
  // While this is null, avanca still stores the chosen source but opens nothing.
  TfmCopEstab02* proxima_ = nullptr;
};

class TfmCopEstab02 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmCopEstab02(TDadosTransferencia& dados, QWidget* parent);
  void DefineProxima(TfmCopEstab03* pagina) { proxima_ = pagina; }
  // The source's links, in PIS order, none ticked.
  void PreencheVinculos();

  QListWidget* lbEmpregados() const { return lista_; }
  QPushButton* btLimpar() const { return limpar_; }
  QPushButton* btTodos() const { return todos_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

private:
  TDadosTransferencia& dados_;
  // While this is null, Avançar still collects the ticks but goes no further.
  TfmCopEstab03* proxima_ = nullptr;
  QListWidget* lista_;
  QPushButton* limpar_;
  QPushButton* todos_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

class TfmCopEstab03 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmCopEstab03(TDadosTransferencia& dados, QWidget* parent);
  // Empty boxes and the number of links to move.
  void Prepara();

  TCaixaMascara* edInscricao() const { return inscricao_; }
  QLineEdit* edPrefixo() const { return prefixo_; }
  QLineEdit* edTipo() const { return tipo_; }
  QLabel* lbTotal() const { return total_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btConcluir() const { return concluir_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  // Acts when inscricao_ gains focus, to swap the punctuated mask for bare digits, and lets the
  // event through.
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

private:
  // More than a test: on success it stores the accepted number and type and changes the box's
  // mask, and on failure it clears the stored pair.
  bool verificaInscricao();
  // Counts an empty prefix as valid and writes "00" in its place.
  bool verificaPrefixo();
  // Runs both checks again before using their results, so Concluir does not depend on the user
  // having left each box.
  void conclui();

  TDadosTransferencia& dados_;
  TConvencoesFormulario* convencoes_;
  TDigitacao* digitacao_;
  TCaixaMascara* inscricao_;
  QLineEdit* prefixo_;
  QLineEdit* tipo_;
  QLabel* total_;
  QPushButton* voltar_;
  QPushButton* concluir_;
  QPushButton* cancelar_;
  // Empty until a number is accepted, and again after a refusal. A CEI is kept with two zeros in
  // front, 2 + 12 = 14.
  std::string inscricaoAceita_;  // 14 digits
  // Set and cleared together with inscricaoAceita_; verificaInscricao relies on it to skip the
  // type question for an unchanged number.
  std::string tipoAceito_;       // "1" CNPJ, "3" CEI
};

void ExecutaTransferencia(QWidget* parent);

} // namespace gdlumo
