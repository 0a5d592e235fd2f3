#pragma once
// What the print wizard reads and the statement it hands to the report: the
// establishments of a base year and the links of one establishment as items
// of its check lists, and the report statement for the ticked ones.
//
// The statement keeps one row per establishment and link (responsible,
// establishment and link columns, in this order), an establishment without
// links printing once with empty link columns. The ticked keys travel as
// rows of temporary tables, so any number of them fits and no name or PIS
// is pasted into the text.
#include "platform/table/Database.h"
#include "platform/table/Query.h"

#include <cstddef>
#include <string>
#include <vector>

namespace gdlumo {

// The tables the wizard reads: the stored declaration or a consulted file.
struct TTabelasImpressao {
  std::string estabelecimentos = "BD8Emp";
  std::string vinculos = "BD8Vinc";
  std::string responsavel = "BD8Resp";
};
TTabelasImpressao TabelasDeclaracao();
TTabelasImpressao TabelasConsulta();

enum class OrdemImpressao { Pis = 0, Nome = 1, UsoEmpresa = 2 };
// "código PIS/PASEP", "Nome do empregado", "Para uso da empresa" (CP1252).
std::string TextoOrdem(OrdemImpressao ordem);

struct TEstabelecimentoImpressao {
  std::string inscricao;  // 14 digits
  std::string prefixo;
  std::string nome;
  std::string tipo;  // InInscrEstabelecimento
};

struct TEmpregadoImpressao {
  std::string pis;
  std::string admissao;  // DDMMYYYY
  std::string nome;
  std::string uso;  // TxUsoEmpregado
};

// The registration by its type, filled to 18, four blanks, the prefix, four
// blanks and the name.
std::string ItemEstabelecimento(const TEstabelecimentoImpressao& e);
// Read back from an item: the 14-digit registration and the prefix.
std::string InscricaoDoItem(const std::string& item);
std::string PrefixoDoItem(const std::string& item);
// PIS, admission date, name cut or filled to 30 and the company-use text,
// joined by two blanks in the order's sequence.
std::string ItemEmpregado(const TEmpregadoImpressao& e, OrdemImpressao ordem);

// The establishments of the base year, in the table's order.
std::vector<TEstabelecimentoImpressao> LeEstabelecimentosImpressao(const platform::table::Database& banco,
                                                                   const TTabelasImpressao& tabelas,
                                                                   const std::string& anoBase);

inline constexpr std::size_t kLimiteItensEmpregados = 8001;
struct TEmpregadosImpressao {
  std::vector<TEmpregadoImpressao> itens;  // at most kLimiteItensEmpregados
  long long total = 0;                     // rows of the establishment
};
TEmpregadosImpressao LeEmpregadosImpressao(const platform::table::Database& banco, const TTabelasImpressao& tabelas,
                                           const std::string& anoBase, const std::string& inscricao,
                                           const std::string& prefixo, OrdemImpressao ordem);

struct TChaveImpressao {
  std::string inscricao;
  std::string prefixo;
};

// Writes the report statement into `consulta` (its text, parameter and key
// tables). `empregados` null: every link of the establishments (Total);
// otherwise only those links (Parcial): PIS and admission date, and the
// name as well for a link without PIS ("00000000000").
void MontaConsultaImpressao(platform::table::Query& consulta, const TTabelasImpressao& tabelas,
                            const std::string& anoBase, OrdemImpressao ordem,
                            const std::vector<TChaveImpressao>& estabelecimentos,
                            const std::vector<TEmpregadoImpressao>* empregados);

} // namespace gdlumo
