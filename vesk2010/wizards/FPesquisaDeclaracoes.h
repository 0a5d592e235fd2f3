#pragma once
// The finder of recorded delivery files as a frame: it searches the drives
// (TPesquisaDeclaracoes), lists what it found in a grid where the user
// selects rows (click or Space toggles a row, Shift+click selects a range)
// and hands the chosen files to its owner in the order they were selected.
// The transmission wizard lists the files without a receipt; the print
// wizards those with one, or all.

#include "vesk2010/wizards/PesquisaDeclaracoes.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

namespace vesk {

class TGradeLista;

class TFrPesquisaDeclaracoes : public QWidget {
  Q_OBJECT
public:
  enum Coluna { ColSelecionada, ColCpfCnpj, ColAno, ColData, ColRecibo, ColTipo, ColArquivo, ColCaminho, ColNome };

  explicit TFrPesquisaDeclaracoes(QWidget* parent = nullptr);

  // Searches the drives in the current mode and fills the grid; lista is
  // emptied and remembered: ObtemSelecionadas fills it. Geradas.xml of the
  // data folder is written with what was found.
  void Pesquisa(std::vector<std::string>& lista);
  // The selected files (folder + "\" + name, CP1252) in the order of
  // selection, in the list given to the last search.
  std::vector<std::string>& ObtemSelecionadas();
  // Empties the selection (the owner is not told).
  void LimpaSelecao();
  // 0 files without a receipt, 1 with one, 2 all.
  void SetaModo(std::uint8_t modo) { pesquisa_.Modo = modo; }
  void SetaOpcaoRemoviveis(std::uint8_t modo) { SetaModo(modo); }
  std::uint8_t Modo() const { return pesquisa_.Modo; }
  void DefineIncluiCD(bool inclui) { pesquisa_.IncluiCD = inclui; }
  void SetaMostraRecibo(bool mostra);

  // What the list asks to show every column whole: each title and the
  // widest value of the files found or that a file can have.
  QSize sizeHint() const override;

  int QtdSelecionadas() const { return qtdSelecionadas_; }
  // After every change of the selection.
  std::function<void()> OnChangeSelection;

  const std::vector<TDeclaracaoGerada>& Linhas() const { return linhas_; }
  QLabel* LbMens() const { return lbMens_; }
  QTableWidget* DbgGeradas() const;

private:
  void MudouSelecao();
  void Preenche();
  // The widest value of the column (before a search, amostra: the widest a
  // file can have).
  int LarguraValores(int coluna, bool amostra = false) const;

  TPesquisaDeclaracoes pesquisa_;
  std::vector<TDeclaracaoGerada> linhas_;
  std::vector<int> ordem_;  // selected rows, in the order of selection
  std::vector<std::string>* listaDestino_ = nullptr;
  std::vector<std::string> listaPropria_;
  int qtdSelecionadas_ = 0;
  bool silencio_ = false;
  QLabel* lbMens_ = nullptr;
  TGradeLista* dbgGeradas_ = nullptr;
};

} // namespace vesk
