/*
 * Turns single log lines of the database engine's backup and restore into Portuguese through two
 * ordered phrase tables, one for each operation. Each public function hands its line and its own
 * table to one shared routine, which lets the first matching row decide the result. The tables are
 * built on first use and only read afterwards, so no call depends on an earlier one. The phrases
 * are plain ASCII and can be sought byte by byte in a CP1252 line, while the Portuguese texts are
 * converted from UTF-8 as they are put in.
 */
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include "platform/text/Cp1252.h"

#include <utility>
#include <vector>

namespace vesk {

namespace {

// A row: the phrase looked for, then the replacements made (the first is
// usually the phrase itself).
struct Regra {
  // Only selects the row: it is not replaced unless trocas names it too. It must be specific,
  // since a word as common as "for" would capture lines meant for later rows.
  const char* frase;
  // Applied in this order, each on the text the one before it left, so a replacement must not
  // bring in a word that a later one looks for.
  std::vector<std::pair<const char*, const char*>> trocas;
};

// Makes the common row, whose phrase is also its only replacement. The pointers are kept as given,
// so they must outlive the table, as string literals do.
Regra r(const char* frase, const char* por) { return {frase, {{frase, por}}}; }

// Order matters where one phrase begins another. Were "writing trigger" placed before "writing
// trigger messages", a line with the longer phrase would come out as "escrevendo o trigger
// messages".
const std::vector<Regra>& TabelaCopia() {
  static const std::vector<Regra> t = {
      {"readied database", {{"readied database", "preparando o banco"}, {"for backup ", "para backup"}}},
      r("creating file", "criando o arquivo"),
      {"has a page size of",
       {{"database", "o banco de dados"}, {"has a page size of", "tem um tamanho de página de"}}},
      r("writing domains", "escrevendo domínios"),
      r("starting transaction", "iniciando transação"),
      r("writing domain", "escrevendo o domínio"),
      r("writing column", "escrevendo a coluna"),
      // The lists before the one of each kind they begin like.
      r("writing tables", "escrevendo tabelas"),
      r("writing table constraints", "escrevendo constraints de tabelas"),
      r("writing table", "escrevendo a tabela"),
      r("writing stored procedures", "escrevendo store procedures"),
      r("writing stored procedure", "escrevendo a store procedure"),
      {"writing parameter", {{"writing parameter", "escrevendo o parâmetro"}, {"for", "para"}}},
      r("committing metadata", "salvando metadata"),
      r("writing index", "escrevendo o índice"),
      r("writing data for table", "escrevendo dados para a tabela"),
      r("records written", "registros escritos"),
      r("writing triggers", "escrevendo triggers"),
      r("writing trigger messages", "escrevendo mensagens de triggers"),
      r("writing trigger", "escrevendo o trigger"),
      r("writing privilege for user", "adicionando privilégio para o usuário"),
      r("creating indexes", "criando índices"),
      r("writing shadow files", "escrevendo arquivos espelhados"),
      r("writing functions", "escrevendo funções"),
      {"writing argument for function",
       {{"writing argument for function", "escrevendo o argumento para a função"}}},
      r("writing function", "escrevendo a função"),
      r("writing view", "escrevendo a view"),
      r("writing security classes", "escrevendo classes de segurança"),
      r("writing packages", "escrevendo pacotes"),
      r("writing names mapping", "escrevendo mapeamentos de nomes"),
      r("writing types", "escrevendo tipos"),
      r("writing filters", "escrevendo filtros"),
      r("writing id generators", "escrevendo geradores"),
      {"writing generator", {{"writing generator", "escrevendo o gerador"}, {" value ", " valor "}}},
      r("writing exceptions", "escrevendo exceções"),
      r("writing Character Sets", "escrevendo Character Sets"),
      {"writing Collations", {{"writing Collations ", "escrevendo Collations "}}},
      r("writing character sets", "escrevendo character sets"),
      r("writing collations", "escrevendo collations"),
      r("writing referential constraints", "escrevendo referential constraints"),
      r("writing constraint", "escrevendo a constraint"),
      r("writing check constraints", "escrevendo check constraints"),
      r("writing SQL roles", "escrevendo SQL roles"),
      {"closing file, committing, and finishing",
       {{"closing file, committing, and finishing", "fechando arquivo ... salvando ... "},
        {"bytes written", "bytes escritos"}}},
  };
  return t;
}

// Rows with several replacements translate words that stand apart around a name or value. "table X
// is a view" is picked by " is a view" and becomes "a tabela X é uma view"; "transportable backup
// -- data in XDR format" first loses " format", then becomes "arquivo transportável -- dados no
// formato XDR".
const std::vector<Regra>& TabelaRestauracao() {
  static const std::vector<Regra> t = {
      {"created database", {{"created database", "banco de dados criado"}, {"page_size", "tamanho de página"}}},
      r("backup file is compressed", "o arquivo é compactado"),
      {"transportable backup -- data in",
       {{" format", ""}, {"transportable backup -- data in", "arquivo transportável -- dados no formato"}}},
      r("backup version is", "versão da cópia de segurança:"),
      r("opened file", "arquivo aberto"),
      r("started transaction", "transação iniciada"),
      r("restoring domain", "restaurando o domínio"),
      r("restoring column", "restaurando a coluna"),
      r("restoring table", "restaurando a tabela"),
      r("restoring stored procedure", "restaurando a store procedure"),
      {"restoring argument for function",
       {{"restoring argument for function", "restaurando o argumento para a função"}}},
      r("restoring function", "restaurando a função"),
      {"restoring generator", {{"restoring generator", "restaurando o gerador"}, {" value:", " valor:"}}},
      {" is a view", {{"table", "a tabela"}, {" is a view", " é uma view"}}},
      {"restoring parameter", {{"restoring parameter", "restaurando o parâmetro"}, {"for", "para"}}},
      r("committing metadata", "salvando metadata"),
      r("restoring index", "restaurando o índice"),
      r("restoring data for table", "restaurando dados para a tabela"),
      r("records restored", "registros restaurados"),
      r("restoring trigger", "restaurando o trigger"),
      r("restoring privilege for user", "restaurando privilégio para o usuário"),
      r("creating indexes", "criando índices"),
      r("activating and creating deferred index", "ativando e criando o índice adiado"),
      r("fixing views dbkey length", "corrigindo o tamanho da chave de registro das views"),
      r("updating ownership of packages, procedures and tables",
        "atualizando o proprietário de pacotes, procedures e tabelas"),
      r("adding missing privileges", "adicionando os privilégios que faltam"),
      r("adjusting system generators", "ajustando os geradores do sistema"),
      r("adjusting the ONLINE and FORCED WRITES flags", "ajustando os indicadores ONLINE e FORCED WRITES"),
      r("finishing, closing, and going home", "terminando... fechando..."),
  };
  return t;
}

// Both tables go through here. linha is already CP1252 and is never converted again, which keeps
// accented names in it intact.
std::string Traduz(const std::vector<Regra>& tabela, const std::string& linha) {
  for (const Regra& regra : tabela) {
    // A plain substring test, case-sensitive and at any position, so a phrase also matches inside
    // a longer word or name.
    if (linha.find(regra.frase) == std::string::npos) continue;
    std::string t = linha;
    for (const auto& [de, para] : regra.trocas) {
      const std::string origem = de;
      // A replacement whose text is missing is skipped and the others still apply; a second
      // occurrence stays as the engine wrote it.
      if (const auto em = t.find(origem); em != std::string::npos)
        t.replace(em, origem.size(), platform::utf8ToCp1252(para));
    }
    // The first matching row ends the search, even when none of its replacements applied; such a
    // line comes back unchanged and without the prefix below.
    return t;
  }
  // Said as the engine's own words, so that no line reads as the program's.
  if (linha.find_first_not_of(" \t") == std::string::npos) return linha;
  return platform::utf8ToCp1252("mensagem do banco de dados: ") + linha;
}

} // namespace

// Restore lines do not belong here: "restoring index X" matches no backup row and would come back
// as "mensagem do banco de dados: restoring index X".
std::string TraduzLinhaCopia(const std::string& linha) { return Traduz(TabelaCopia(), linha); }
std::string TraduzLinhaRestauracao(const std::string& linha) { return Traduz(TabelaRestauracao(), linha); }

} // namespace vesk
