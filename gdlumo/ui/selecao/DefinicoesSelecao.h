#pragma once
// The code-table pick windows, one row each: caption, code table with its
// code and description fields, the level of a node by the length of its code,
// the level that can be picked, how many characters of the node text are
// copied, the field they go to and how a pick is made. One window class
// (TfmSelecaoCodigo) is set up by any of these rows.

#include <string>
#include <string_view>

namespace gdlumo {

enum class TabelaSelecao {
  Cbo,
  Cnae,
  NaturezaJuridica,
  Instrucao,
  TipoAdmissao,
  TipoSalario,
  Vinculo,
  Desligamento,
  Nacionalidade,
  Raca,
  Afastamento,
  Deficiencia,
  Meses,
  Municipio,
};

enum class CliqueSelecao { Simples, Duplo };

// What Enter on the tree does besides picking, to the selected node.
enum class ExpansaoEnter {
  Nenhuma,
  Cbo,       // levels 0 and 1 open one level, level 2 with all below it
  Raiz,      // a root opens with all below it
  UmNivel,   // a node of level 0 opens one level
};

// The record a pick writes into: the data-entry module's establishment or
// link table, or the municipality window's own choice.
enum class DestinoSelecao { Estabelecimento, Vinculo, Municipio };

struct DefinicaoSelecao {
  TabelaSelecao tabela;
  const char* nomeObjeto;    // the window's object name
  const char* titulo;        // caption (UTF-8)
  const char* arquivo;       // code table; null for the months
  const char* campoCodigo;
  const char* campoDescricao;
  int (*nivel)(std::string_view codigo);
  int nivelEscolha;          // the only level that can be picked
  int caracteres;            // copied from the start of the node text
  DestinoSelecao destino;
  const char* campoDestino;  // null where the caller's choice names it
  CliqueSelecao clique;
  bool botaoSelecionar;      // a "Selecionar" button
  bool pesquisa;             // "Localizar:" with "&Próxima" and "&Anterior"
  bool ordenada;             // nodes sorted by their text
  bool validaTextoPesquisa;  // the search text passes the free-text rule first
  bool duploCliqueJanela;    // a double click on the window picks too
  bool fechaSemEscolha;      // the window closes even when nothing is picked
  ExpansaoEnter expansao;
};

const DefinicaoSelecao& DefinicaoDe(TabelaSelecao tabela);

// Set by the employee form before it shows the absence window: the first,
// second or third absence reason (1, 2, 3) is filled.
int& PosicaoAfastamento();
// Set before the month window: true fills the 13th-salary advance month,
// false the final instalment's.
bool& MesAdiantamento13();

// The twelve nodes of the month window.
const char* const* NomesMeses();

} // namespace gdlumo
