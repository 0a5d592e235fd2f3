#pragma once
// The page of the bulk employee wizards where the user picks the
// establishment: the page's text and "Informações do Ano-Base " with the
// year (in the order the wizard wants), the drop-down list of the base
// year's establishments that declare employees, and "< &Voltar",
// "&Avançar >", "&Cancelar". The list is filled the first time the page
// shows and has the focus each time it shows; Avançar runs the wizard's own
// checks (avanca), Voltar goes back and Cancelar closes the chain.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <string>

class QComboBox;

namespace gdlumo {

class TPaginaEstabelecimento : public TPaginaAssistente {
  Q_OBJECT
public:
  QComboBox* cbEstabelecimentos() const { return lista_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  enum class Ordem { TextoPrimeiro, AnoPrimeiro };
  TPaginaEstabelecimento(const QString& titulo, const QString& texto, Ordem ordem, QWidget* parent);

  void showEvent(QShowEvent* evento) override;
  // Avançar: the wizard's checks on the chosen establishment.
  virtual void avanca() = 0;
  // A choice refused: the message, then the keyboard in the list to choose
  // again, whatever button was pressed.
  void Recusa(const std::string& codigo);

private:
  bool preenchida_ = false;
  QComboBox* lista_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

} // namespace gdlumo
