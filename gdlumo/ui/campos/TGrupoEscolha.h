#pragma once
// A choice among a few items bound to a one-character field ("1" "2" ...):
// a titled group of radio buttons that can also show no item at all, as a
// stored value outside its items does. A user's click on an item (mouse,
// space, arrow keys) is reported by Clicado; values set by the program are
// not.

#include <QGroupBox>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace gdlumo {

class TGrupoEscolha : public QGroupBox {
  Q_OBJECT
public:
  // Items as (caption, value), laid out in `colunas` columns.
  TGrupoEscolha(const QString& titulo, const std::vector<std::pair<QString, std::string>>& itens, int colunas,
                QWidget* parent);

  // The chosen item's value, or "" when none is chosen.
  std::string Valor() const;
  // Chooses the item of that value; any other value shows no item.
  void DefineValor(std::string_view valor);
  // -1 when none is chosen.
  int Indice() const;
  void DefineIndice(int indice);
  void Desmarca() { DefineIndice(-1); }

  int Quantidade() const { return static_cast<int>(botoes_.size()); }
  QRadioButton* Botao(int indice) const { return botoes_.at(static_cast<size_t>(indice)); }
  // The chosen button, or the first when none is chosen.
  QRadioButton* BotaoAtual() const;
  // The button of that value, or null.
  QRadioButton* BotaoDe(std::string_view valor) const;
  // Whether the control has the focus in one of its buttons.
  bool ContemFoco() const;

  // The group's help context on the group and on each of its buttons.
  void DefineContextoAjuda(int contexto);

signals:
  void Clicado(int indice);

private:
  QButtonGroup* grupo_;
  std::vector<QRadioButton*> botoes_;
  std::vector<std::string> valores_;
};

} // namespace gdlumo
