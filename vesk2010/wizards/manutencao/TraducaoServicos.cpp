#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include "platform/Cp1252.h"

#include <utility>
#include <vector>

namespace vesk {

namespace {

// A row: the phrase looked for, then the replacements made (the first is
// usually the phrase itself).
struct Regra {
  const char* frase;
  std::vector<std::pair<const char*, const char*>> trocas;
};

Regra r(const char* frase, const char* por) { return {frase, {{frase, por}}}; }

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
      r("writing table", "escrevendo a tabela"),
      r("writing stored procedure", "escrevendo a store procedure"),
      {"writing parameter", {{"writing parameter", "escrevendo o parâmetro"}, {"for", "para"}}},
      r("committing metadata", "salvando metadata"),
      r("writing index", "escrevendo o índice"),
      r("writing data for table", "escrevendo dados para a tabela"),
      r("records written", "registros escritos"),
      r("writing trigger", "escrevendo o trigger"),
      r("writing privilege for user", "adicionando privilégio para o usuário"),
      r("creating indexes", "criando índices"),
      r("writing shadow files", "escrevendo arquivos espelhados"),
      r("writing functions", "escrevendo funções"),
      r("writing types", "escrevendo tipos"),
      r("writing filters", "escrevendo filtros"),
      r("writing id generators", "escrevendo geradores"),
      r("writing generator", "escrevendo o gerador"),
      r("writing exceptions", "escrevendo exceções"),
      r("writing Character Sets", "escrevendo Character Sets"),
      {"writing Collations", {{"writing Collations ", "escrevendo Collations "}}},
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

const std::vector<Regra>& TabelaRestauracao() {
  static const std::vector<Regra> t = {
      r("created database", "banco de dados criado"),
      r("backup file is compressed", "o arquivo é compactado"),
      r("transportable backup -- data in", "arquivo transportável -- dados em"),
      r("opened file", "arquivo aberto"),
      r("started transaction", "transação iniciada"),
      r("restoring domain", "restaurando o domínio"),
      r("restoring column", "restaurando a coluna"),
      r("restoring table", "restaurando a tabela"),
      r("restoring stored procedure", "restaurando a store procedure"),
      {"restoring parameter", {{"restoring parameter", "restaurando o parâmetro"}, {"for", "para"}}},
      r("committing metadata", "salvando metadata"),
      r("restoring index", "restaurando o índice"),
      r("restoring data for table", "restaurando dados para a tabela"),
      r("records restored", "registros restaurados"),
      r("restoring trigger", "restaurando o trigger"),
      r("restoring privilege for user", "restaurando privilégio para o usuário"),
      r("creating indexes", "criando índices"),
      r("finishing, closing, and going home", "terminando... fechando..."),
  };
  return t;
}

std::string Traduz(const std::vector<Regra>& tabela, const std::string& linha) {
  for (const Regra& regra : tabela) {
    if (linha.find(regra.frase) == std::string::npos) continue;
    std::string t = linha;
    for (const auto& [de, para] : regra.trocas) {
      const std::string origem = de;
      if (const auto em = t.find(origem); em != std::string::npos)
        t.replace(em, origem.size(), platform::utf8ToCp1252(para));
    }
    return t;
  }
  return linha;
}

} // namespace

std::string TraduzLinhaCopia(const std::string& linha) { return Traduz(TabelaCopia(), linha); }
std::string TraduzLinhaRestauracao(const std::string& linha) { return Traduz(TabelaRestauracao(), linha); }

} // namespace vesk
