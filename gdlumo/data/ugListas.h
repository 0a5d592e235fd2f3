#pragma once
// Pick lists of establishments and employee links of a base year, read back
// of the ticked items, and the notice a bulk operation left pending on an
// establishment. The fillers share the free query quBd8Emp of TdmGDLumo.
//
// An establishment item: the registration formatted by its type, filled with
// blanks to 18 characters, two blanks, the prefix, two blanks, the company
// name. An employee item: PIS, two blanks, admission date, two blanks, name
// (by PIS), or the name filled to 52, two blanks, PIS, two blanks, admission
// date (by name). Item texts are shown as QString; read back as CP1252.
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

// The whole text of every ticked item, in list order (replacing what the
// vector held); answers how many.
int ObtemEmpregadosMarcados(QListWidget* lista, std::vector<std::string>& marcados);
int ContaMarcados(QListWidget* lista);
// Characters of the longest item (0 for an empty list), for the horizontal
// scroll width.
std::uint16_t ObtemMaiorTamanhoItem(QListWidget* lista);

// A displayed registration back to its digits: without '.', '/' and '-'.
std::string RetiraMascara(std::string_view texto);

// Shows, once, the notice of the bulk operation still pending on that
// establishment ("0", "1", "3", "4", "5" give "0500" to "0504") and clears the
// mark. Any other mark (never written by the program) shows nothing and is
// cleared too.
void MostraAvisoEstabelecimento(std::string_view anoBase, std::string_view inscricao, std::string_view prefixo);

} // namespace gdlumo
