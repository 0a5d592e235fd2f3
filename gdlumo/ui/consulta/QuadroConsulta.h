#pragma once
// The read-only boxes of the consultation pages: rows of labelled boxes
// built from a table (control name, label, width in characters, 0 to
// stretch), the Sim/Não choices, and their filling from a page's values.
#include "gdlumo/ui/consulta/ExibicaoConsulta.h"

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QWidget;

namespace gdlumo {

struct TCaixaConsulta {
  const char* nome;
  const char* rotulo;  // UTF-8; "" for none
  int largura;         // characters of its longest value, shown whole; 0 stretches
};
using TLinhaCaixas = std::initializer_list<TCaixaConsulta>;

// A frame (a group box when `titulo` is not empty) with one row of boxes per
// line.
QWidget* NovoQuadro(QWidget* pai, const QString& titulo, std::initializer_list<TLinhaCaixas> linhas);
// Adds labelled boxes to a row.
void AdicionaCaixas(QWidget* pai, QBoxLayout* linha, TLinhaCaixas caixas);
// "Sim" / "Não" choices named prefixo + "Sim" / prefixo + "Nao", read only.
QWidget* NovaEscolhaSimNao(QWidget* pai, const QString& titulo, const char* prefixo);
// A check box or choice that shows a value but takes no clicks or keys.
void SomenteLeitura(QWidget* controle);

// Fills the controls named in `campos` under `raiz`: boxes and labels get
// the text, check boxes and "...Sim" choices (with their "...Nao") the
// "1"/"0", buttons their enabling.
void PreencheControles(QWidget* raiz, const TCamposTela& campos);

} // namespace gdlumo
