/*
 * Turns a pick-window kind into the constant row that sets the window up, and holds the state its
 * callers share with it. A row carries a level function that reads a code's length, so the tree
 * builder can nest codes without knowing the table they come from. The absence position and the
 * 13th-salary switch live here as statics handed out by reference. A caller assigns them before
 * showing the window, and they are read only when a pick is written.
 */
#include "gdlumo/ui/selecao/DefinicoesSelecao.h"

#include <stdexcept>

namespace gdlumo {

namespace {

// A longer code lies deeper: "25" is level 0, "252" level 1, "2521" level 2 and "252105" level 3,
// the level the occupation row lets the user pick. Any other length, even an empty code, also
// gives 3. Results must stay within 0 to 3, because the tree builder uses them as an index into
// four slots.
int nivelCbo(std::string_view c) {
  switch (c.size()) {
  case 2: return 0;
  case 3: return 1;
  case 4: return 2;
  default: return 3;
  }
}
// Used for activities and municipalities: a two-character code is a group at the root, and any
// other length is level 1, which both rows allow to be picked.
int nivelDoisDigitos(std::string_view c) { return c.size() == 2 ? 0 : 1; }
int nivelUmDigito(std::string_view c) { return c.size() == 1 ? 0 : 1; }
// For lists without groups: every node is level 0, which is also the pick level of their rows, so
// each one can be picked.
int nivelPlano(std::string_view) { return 0; }

using T = TabelaSelecao;
using D = DestinoSelecao;
using C = CliqueSelecao;
using E = ExpansaoEnter;

// Caption, table, fields, levels, pick level, characters, target, click,
// "Selecionar", search, sorted, checked search text, double click on the
// window, closes without a pick, Enter's expansion.
const DefinicaoSelecao kDefinicoes[] = {
    {T::Cbo, "fmTb8CBO", "Relação dos Códigos de Ocupação ( CBO )", "tb8cbo.DB", "CoCbo", "NoCbo", nivelCbo, 3, 6,
     D::Vinculo, "CoCbo", C::Duplo, true, true, false, false, false, false, E::Cbo},
    {T::Cnae, "fmTb8Cnae", "Relação de Atividades Econômicas ( CNAE )", "tb8Cnae.db", "CoCnae", "NoCnae",
     nivelDoisDigitos, 1, 7, D::Estabelecimento, "CoCnae2", C::Duplo, true, true, true, false, false, false, E::Raiz},
    {T::NaturezaJuridica, "fmTb8NatJu", "Relação de Códigos de Natureza Jurídica", "tb8NATJU.DB",
     "CoNaturezaJuridica", "NoNaturezaJuridica", nivelUmDigito, 1, 5, D::Estabelecimento, "CoNaturezaJuridica",
     C::Duplo, true, true, false, false, false, false, E::Nenhuma},
    {T::Instrucao, "fmTb8Instr", "Relação de Grau de Instrução", "tb8INSTR.DB", "CoInstrucao", "NoInstrucao",
     nivelPlano, 0, 2, D::Vinculo, "CoInstrucao", C::Duplo, false, false, false, false, false, false, E::Nenhuma},
    {T::TipoAdmissao, "fmTp8adm", "Relação do Tipo de Admissão", "tb8TPADM.DB", "CoTipoAdmissao", "NoTipoAdmissao",
     nivelPlano, 0, 1, D::Vinculo, "CoTipoAdmissao", C::Duplo, false, false, false, false, false, false, E::Nenhuma},
    {T::TipoSalario, "fmTb8TpSal", "Relação de Tipo de Salário", "tb8TPSAL.DB", "CoTipoSalarioContratual",
     "NoTipoSalarioContratual", nivelPlano, 0, 1, D::Vinculo, "CoTipoSalarioContratual", C::Simples, false, false,
     false, false, false, false, E::Nenhuma},
    {T::Vinculo, "fmTb8Vinc", "Relação de Tipo de Vínculo Empregatício", "tb8vinc.DB", "CoVinculo", "NoVinculo",
     nivelPlano, 0, 2, D::Vinculo, "CoVinculo", C::Simples, false, false, false, false, false, false, E::Nenhuma},
    {T::Desligamento, "fmTb8Desl", "Relação dos Tipos de Desligamento", "tb8DESL.DB", "CoCausaDesligamento",
     "NoCausaDesligamento", nivelPlano, 0, 2, D::Vinculo, "CoCausaDesligamento", C::Duplo, false, false, false,
     false, false, false, E::Nenhuma},
    {T::Nacionalidade, "fmTb8Nacio", "Relação de Nacionalidade", "tb8NACIO.DB", "CoNacionalidade",
     "NoNacionalidade", nivelPlano, 0, 2, D::Vinculo, "CoNacionalidade", C::Duplo, false, false, false, false, true,
     false, E::Nenhuma},
    {T::Raca, "fmTb8Raca", "Relação de Raça/Cor", "Tb8raca.DB", "CoRaca", "NoRaca", nivelPlano, 0, 2, D::Vinculo,
     "CoTipoRaca", C::Duplo, false, false, false, false, false, false, E::Nenhuma},
    {T::Afastamento, "fmTb8Afast", "Relação de Códigos de Afastamento", "tb8Afast.DB", "CoAfastamento",
     "NoAfastamento", nivelPlano, 0, 2, D::Vinculo, nullptr, C::Duplo, false, false, false, false, false, false,
     E::Nenhuma},
    {T::Deficiencia, "fmTb8Deficiente", "Relação de Tipos de Deficiência", "tbDefi.db", "CoTipoDeficiencia",
     "NoTipoDeficiencia", nivelPlano, 0, 1, D::Vinculo, "CoDeficienteFisico", C::Duplo, false, false, false, false,
     false, false, E::Nenhuma},
    {T::Meses, "fmMesesAno", "Relação de Meses do Ano", nullptr, nullptr, nullptr, nivelPlano, 0, 2, D::Vinculo,
     nullptr, C::Simples, false, false, false, false, false, true, E::Nenhuma},
    {T::Municipio, "frmT8Munic", "Relação de Unidades da Federação", "tb8MUNIC.DB", "CoMunicipio", "NoMunicipio",
     nivelDoisDigitos, 1, 7, D::Municipio, nullptr, C::Duplo, true, true, false, true, false, false, E::UmNivel},
};

} // namespace

// The reference points into the constant table, so it stays valid for the whole run and a window
// can keep it.
const DefinicaoSelecao& DefinicaoDe(TabelaSelecao tabela) {
  for (const auto& d : kDefinicoes)
    if (d.tabela == tabela) return d;
  // Reached when a kind has no row, so a new value of TabelaSelecao needs its row in kDefinicoes
  // as well.
  throw std::logic_error("pick window without definition");
}

// The value outlives the window: it starts at 1 and keeps the last assignment, so it has to be set
// before each use.
int& PosicaoAfastamento() {
  static int posicao = 1;
  return posicao;
}

bool& MesAdiantamento13() {
  static bool adiantamento = true;
  return adiantamento;
}

// The text must begin with the two-digit month, since a pick copies the first two characters: "03
// - Março" stores "03". The array has no end mark; its reader counts to twelve.
const char* const* NomesMeses() {
  static const char* const meses[] = {"01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                      "05 - Maio",    "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                      "09 - Setembro", "10 - Outubro",  "11 - Novembro", "12 - Dezembro"};
  return meses;
}

} // namespace gdlumo
