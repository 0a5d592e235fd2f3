#pragma once
// The employee form's layout as data: its seven pages, the group boxes of
// each page, and every control in tab order with the Bd8vinc field it
// shows, its width, mask, kind, place, help context, hint and whether it
// turns what is typed into capitals. TfmDadosEmpreg is built from these
// tables; its checks and tests find the controls by these names. Texts are
// UTF-8.

#include <string_view>
#include <vector>

namespace gdlumo {

enum class TipoControleEmpreg {
  Caixa,     // an edit box bound to its field; a masked box when a mask is given
  Valor,     // a money box, not bound: the form converts it (ugValoresEdicao)
  Descricao, // a read-only description box (button face, out of the tab order)
  DescricaoLonga, // the same on as many lines as the widest title of its table needs
  Escolha,   // a "Sim"/"Não" choice bound to a one-character field ("1"/"2")
  Lista,     // the drop-down list of the sex
  Botao,     // a pick-window button
  Sentinela, // a focus sentinel outside the visible area
  Rotulo,    // a text
};

struct PaginaEmpreg {
  const char* nome;   // the sheet's object name
  const char* titulo;
};

// A group box on its page's grid, or inside another group's grid.
struct GrupoEmpreg {
  const char* nome;
  int pagina; // 0-based
  const char* titulo;
  int linha;
  int coluna;
  int colunas = 1;
  const char* dentro = nullptr; // the group that holds it
};

// A control in its group's grid; a label above it unless it is a text.
struct ControleEmpreg {
  const char* nome;
  TipoControleEmpreg tipo = TipoControleEmpreg::Caixa;
  const char* grupo = nullptr;
  int linha = 0;
  int coluna = 0;
  int colunas = 1;
  const char* campo = nullptr;   // Bd8vinc field; of a money box, the field the save writes
  int tamanho = 0;               // characters the user may type
  const char* mascara = nullptr; // as the forms write masks ("99/99/9999;0;")
  int ajuda = 0;                 // help context
  const char* rotulo = nullptr;  // the label above, the text itself, or a choice's title
  const char* dica = nullptr;    // hint
  bool maiusculas = false;
  const char* itens = nullptr;   // a choice's two captions, "Sim|Não" when not given
  const char* tabela = nullptr;  // of a long description: its code table and the title's field
  const char* titulo = nullptr;
};

// Pages, groups and controls; controls in tab order.
const std::vector<PaginaEmpreg>& PaginasEmpreg();
const std::vector<GrupoEmpreg>& GruposEmpreg();
const std::vector<ControleEmpreg>& ControlesEmpreg();

// The control of that name, or null.
const ControleEmpreg* ControleEmpregDe(std::string_view nome);

// A month (1..12) as the names of its boxes and fields spell it: "Janeiro",
// "Fevereiro", "Marco" ... (edMarco, VaMarcoEmpregado, HoTrabalhadasMarco).
const char* IdentificadorMes(int mes);

} // namespace gdlumo
