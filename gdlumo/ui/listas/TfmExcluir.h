#pragma once
// "Exclusão de Estabelecimento": shows one establishment and, after the
// three-line confirmation (No as default), deletes it with all its links in
// one transaction while a bar follows the links. The main window makes it
// for one "&Excluir..." command; the establishment list hands it each
// establishment chosen.

#include "gdlumo/data/cadastro/ChavesCadastro.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TfmExcluir : public QDialog {
  Q_OBJECT
public:
  explicit TfmExcluir(QWidget* parent = nullptr);

  void DefineChave(const TChaveEstabelecimento& chave) { chave_ = chave; }
  const TChaveEstabelecimento& Chave() const { return chave_; }

  // "&Excluir": asks, then deletes and closes.
  void Exclui();

  QLineEdit* edTipo() const { return tipo_; }
  QLineEdit* edInscricao() const { return inscricao_; }
  QLineEdit* edPrefixo() const { return prefixo_; }
  QLineEdit* edCeiVinculado() const { return ceiVinculado_; }
  QLineEdit* edEmpregados() const { return empregados_; }
  QLineEdit* edUsoEmpresa() const { return usoEmpresa_; }
  QLineEdit* edRazao() const { return razao_; }
  QLabel* lbAno() const { return ano_; }
  QLabel* lbTipoDeclaracao() const { return tipoDeclaracao_; }
  QProgressBar* pbExclusao() const { return barra_; }
  QPushButton* btExcluir() const { return excluir_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

private:
  void carrega();

  TChaveEstabelecimento chave_;
  QLineEdit* tipo_;
  QLineEdit* inscricao_;
  QLineEdit* prefixo_;
  QLineEdit* ceiVinculado_;
  QLineEdit* empregados_;
  QLineEdit* usoEmpresa_;
  QLineEdit* razao_;
  QLabel* ano_;
  QLabel* tipoDeclaracao_;
  QProgressBar* barra_;
  QPushButton* excluir_;
  QPushButton* cancelar_;
};

} // namespace gdlumo
