#pragma once
// What the consultation of a declaration file shows: the display of the
// rows of the work tables (Te8resp, Te8emp, Te8vinc) on its pages and in its
// grids. A page's values come as one map from control name to text, so each
// page fills its boxes from one place and the rules are tested without
// windows. Texts are CP1252.
#include "gdlumo/file/NomeCampo.h"
#include "platform/table/Database.h"

#include <map>
#include <string>
#include <vector>

namespace gdlumo {

class TdmGDLumo;

// One row of a work table by field name.
using TLinhaConsulta = MapaNomeCampo<std::string>;
// Control name -> text. Choices and flags answer "1" or "0".
using TCamposTela = std::map<std::string, std::string>;

// The grid's "CNPJ/CEI" column: by the inscription kind ("1" CNPJ, "2" and
// "3" CEI), other kinds unchanged.
std::string InscricaoGrade(const std::string& valor, const std::string& tipo);
// The grid's "CEI Vinculado" column: nothing for an empty or zero number.
std::string CeiVinculadoGrade(const std::string& valor);

// "(11) 3030-4040": the area code without leading zeros and the number, each
// only when it is neither blank nor zeros.
std::string TelefoneConsulta(const std::string& ddd, const std::string& numero);

TCamposTela CamposResponsavel(const TLinhaConsulta& r);
// `codigos` gives the names of the CNAE and legal-nature codes (null: the
// plain codes).
TCamposTela CamposEstabelecimento(const TLinhaConsulta& e, int anoBase, TdmGDLumo* codigos);
TCamposTela CamposVinculo(const TLinhaConsulta& v, TdmGDLumo* codigos);

// The rows of a work table or query, in its order; none when the table is
// missing.
std::vector<TLinhaConsulta> LinhasEstabelecimentos(const platform::table::Database& banco);
std::vector<TLinhaConsulta> LinhasResponsavel(const platform::table::Database& banco);
// The links of an establishment (an empty prefix also finds the links whose
// prefix is stored empty), by PIS or by name.
std::vector<TLinhaConsulta> LinhasVinculos(const platform::table::Database& banco, const TLinhaConsulta& estabelecimento,
                                           bool porNome);

} // namespace gdlumo
