#pragma once
// Pick lists of establishments and employee links of a base year, read back
// of the ticked items, and the notice a bulk operation left pending on an
// establishment. The fillers share the free query quBd8Emp of TdmGDLumo.
//
// An establishment item: the registration formatted by its type, filled with
// blanks to 18 characters, two blanks, the prefix, two blanks, the company
// name. An employee item: PIS, two blanks, admission date, two blanks, name
// (by PIS), or the name filled to 52, two blanks, PIS, two blanks, admission
// date (by name). Item texts are shown as QString; read back as CP1252. An
// employee item also carries, out of sight, the key of the one link it stands
// for, so that what is done to a ticked item reaches exactly that link (a
// worker may have several links with the same PIS, admission and name).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QListWidget;

namespace gdlumo {

// Filter 'N': only establishments with employees (InLumoNegEstabelecimento
// "0"); any other character lists all.
void PreencheComboEstabelecimentos(QComboBox* combo, std::string_view anoBase, char filtro);
// Order '0': by registration and prefix; otherwise by company name. Items are
// tickable, none ticked.
void PreencheListaEstabelecimentos(QListWidget* lista, std::string_view anoBase, char filtro, char ordem);
// Order '0': PIS-first items by PIS; otherwise name-first items by name.
void PreencheListaEmpregados(QListWidget* lista, std::string_view anoBase, std::string_view inscricao,
                             std::string_view prefixo, char ordem);

// A ticked employee item: its text as shown and the fields of Bd8vinc's
// primary key that follow the establishment's (AnBase, registration, prefix).
struct TVinculoMarcado {
  std::string texto;
  std::string pis;
  std::string admissao;      // DDMMYYYY
  std::string nome;
  std::string sequencial;    // NuSequencialRegistro
  std::string ceiVinculado;  // CoCgcVinculado
  std::string tipoInscricao; // InInscrEstabelecimento
  std::string desligamento;  // DDMM
  std::string cbo;
  bool temChave = false;     // false: the item came from elsewhere, without a link key
};

// The whole text of every ticked item, in list order (replacing what the
// vector held); answers how many.
int ObtemEmpregadosMarcados(QListWidget* lista, std::vector<std::string>& marcados);
// The same, each with the key of its link.
int ObtemVinculosMarcados(QListWidget* lista, std::vector<TVinculoMarcado>& marcados);
int ContaMarcados(QListWidget* lista);
// Characters of the longest item (0 for an empty list), for the horizontal
// scroll width.
std::uint16_t ObtemMaiorTamanhoItem(QListWidget* lista);

// A displayed registration back to its digits: without '.', '/' and '-'.
std::string RetiraMascara(std::string_view texto);

// An item of the establishment combo read back: the registration from
// characters 1-18 without its mask, twelve digits (a CEI) with "00" in front
// and, when aceitaCpf, eleven digits (a CPF) with "000", so that it is the
// 14-character key of the tables; the registration as shown; the prefix (the
// first two characters of the trimmed characters 19-24) and the name (the
// trimmed text from character 23 on).
struct TItemEstabelecimento {
  std::string inscricao;
  std::string inscricaoExibida;
  std::string prefixo;
  std::string nome;
};
TItemEstabelecimento LeItemEstabelecimento(std::string_view item, bool aceitaCpf = false);

// Shows, once, the notice of the bulk operation still pending on that
// establishment ("0", "1", "3", "4", "5" give "0500" to "0504") and clears the
// mark. Any other mark (never written by the program) shows nothing and is
// cleared too.
void MostraAvisoEstabelecimento(std::string_view anoBase, std::string_view inscricao, std::string_view prefixo);

} // namespace gdlumo
