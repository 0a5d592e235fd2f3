/*
 * Builds a group of radio buttons and maps between the checked button and a stored string. The
 * constructor gives the buttons ids from 0 and appends to botoes_ and valores_ in step, so one
 * index serves the button group and both vectors. Reads start from the group's checked id, -1 for
 * no choice; writes by value find the index and go through DefineIndice.
 */
#include "gdlumo/ui/campos/TGrupoEscolha.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace gdlumo {

TGrupoEscolha::TGrupoEscolha(const QString& titulo, const std::vector<std::pair<QString, std::string>>& itens,
                             int colunas, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
  // Without a title the group is only its items, framed by what holds it.
  if (titulo.isEmpty()) setFlat(true);
  auto* grade = new QGridLayout(this);
  grade->setContentsMargins(6, 0, 6, 2);
  grade->setVerticalSpacing(0);
  if (colunas < 1) colunas = 1;
  // Rounded up, and items run down a column before the next begins: 5 items in 2 columns give 3
  // rows, so item 3 lands at row 0, column 1. With no items this is 0, but the loop dividing by it
  // never runs.
  const int linhas = (static_cast<int>(itens.size()) + colunas - 1) / colunas;
  for (size_t i = 0; i < itens.size(); ++i) {
    auto* b = new QRadioButton(itens[i].first, this);
    const int n = static_cast<int>(i);
    grade->addWidget(b, n % linhas, n / linhas);
    grupo_->addButton(b, n);
    botoes_.push_back(b);
    valores_.push_back(itens[i].second);
  }
  // The unused column past the items takes the spare width, so the buttons stay packed together.
  grade->setColumnStretch(colunas, 1);
  connect(grupo_, &QButtonGroup::idClicked, this, &TGrupoEscolha::Clicado);
}

std::string TGrupoEscolha::Valor() const {
  int i = Indice();
  return i < 0 ? std::string() : valores_[static_cast<size_t>(i)];
}

void TGrupoEscolha::DefineValor(std::string_view valor) {
  // If two items share a value, the first one is chosen.
  for (size_t i = 0; i < valores_.size(); ++i)
    if (valores_[i] == valor) {
      DefineIndice(static_cast<int>(i));
      return;
    }
  DefineIndice(-1);
}

int TGrupoEscolha::Indice() const { return grupo_->checkedId(); }

void TGrupoEscolha::DefineIndice(int indice) {
  if (indice >= 0 && indice < Quantidade()) {
    botoes_[static_cast<size_t>(indice)]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; let go of it for a moment.
  grupo_->setExclusive(false);
  for (QRadioButton* b : botoes_) b->setChecked(false);
  grupo_->setExclusive(true);
}

QRadioButton* TGrupoEscolha::BotaoAtual() const {
  int i = Indice();
  return botoes_.empty() ? nullptr : botoes_[static_cast<size_t>(i < 0 ? 0 : i)];
}

QRadioButton* TGrupoEscolha::BotaoDe(std::string_view valor) const {
  for (size_t i = 0; i < valores_.size(); ++i)
    if (valores_[i] == valor) return botoes_[i];
  return nullptr;
}

bool TGrupoEscolha::ContemFoco() const {
  QWidget* foco = QApplication::focusWidget();
  return foco && isAncestorOf(foco);
}

void TGrupoEscolha::DefineContextoAjuda(int contexto) {
  setProperty("helpContext", contexto);
  for (QRadioButton* b : botoes_) b->setProperty("helpContext", contexto);
}

} // namespace gdlumo
