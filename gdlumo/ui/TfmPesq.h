#pragma once
// The satisfaction survey "Pesquisa de Satisfação": 22 marks on two pages,
// kept as one 22-character code in NuRespostaPesquisa of bd8resp (one
// character per question: "1".."9", "A" for 10, "X" for 77 "Não se aplica",
// "B" for no answer).

#include "gdlumo/ui/ConvencoesFormulario.h"

#include <QDialog>

#include <array>
#include <string>

class QPushButton;
class QTabWidget;

namespace gdlumo {

class TCaixaMascara;
class TDigitacao;

// The stored code of a typed mark ("5" counts as "05"); empty when the mark
// is not on the scale.
std::string CodigoResposta(const std::string& marca);
// The mark shown for a stored code: "A" "10", "X" "77", "B" empty, any other
// character with a leading zero.
std::string MarcaResposta(char codigo);

class TfmPesq : public QDialog {
  Q_OBJECT
public:
  explicit TfmPesq(QWidget* parent = nullptr);

  const std::string& RespostasPesquisa() const { return respostas_; }
  TCaixaMascara* caixa(int questao) const { return caixas_[questao - 1]; }
  QTabWidget* paginas() const { return paginas_; }
  QPushButton* btOk() const { return ok_; }
  QPushButton* btCancelar() const { return cancelar_; }

  // The activation steps: answers loaded from bd8resp into the boxes.
  void Carrega();

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // Esc, the close box and "&Cancelar": asks first when a mark was typed.
  void reject() override;

private:
  bool verifica(int questao);
  void grava();

  std::string respostas_;
  std::array<TCaixaMascara*, 22> caixas_{};
  QTabWidget* paginas_;
  QPushButton* ok_;
  QPushButton* cancelar_;
  TConvencoesFormulario* convencoes_;
  TDigitacao* digitacao_ = nullptr;
};

} // namespace gdlumo
