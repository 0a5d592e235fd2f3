#pragma once
// What the maintenance tests share: catalogued declarations with items and
// beneficiaries written straight into their database files, and a summary
// of a database file's content (rows and a checksum of their values per
// table) to compare before and after.

#include "support/TestSupport.h"
#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Ni.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace manutencaoteste {

namespace fs = std::filesystem;
using platform::fb::Database;
using platform::fb::Query;
using platform::fb::Transaction;
using platform::fb::Value;

// A catalogued declaration (nature 0) with itens items and as many
// beneficiaries in its file; answers the file's name. Every connection is
// closed at the end.
inline std::string CriaDeclaracao(const fs::path& dados, const char* ni, const char* ano, const char* nome,
                                  int itens = 0, bool fundos = false) {
  std::string arquivo;
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(ni);
    vesk.ObtemContribuinte().Nome.CarregaNome(testsupport::cp(nome));
    vesk.AtribuiAnoCalendario(ano);
    vesk.CarregaNatureza(vesk.EntradaNatureza(0));
    vesk.DefineAdministradorFundos(fundos ? 1 : 0);
    catalogo.IncluiDeclaracao(vesk);
    arquivo = vesk.Arquivo;
  }
  vesk::TColecao::FechaConexoes();
  if (itens == 0) return arquivo;
  Database db(dados / arquivo);
  db.setParams({"user_name=sysdba", "password=tulipbark"});
  db.connect();
  {
    Transaction t(&db);
    Query item(&t);
    std::string colunas = "VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ", valores = ":K, 1, :C, '1', :N";
    for (const char* s : {"REND", "IRRF"})
      for (int m = 1; m <= 12; ++m) {
        const std::string c = std::string(s) + (m < 10 ? "_0" : "_") + std::to_string(m);
        colunas += ", " + c;
        valores += ", :" + c;
      }
    item.setSql("INSERT INTO VESK_ITENS (" + colunas + ") VALUES (" + valores + ")");
    Query beneficiario(&t);
    beneficiario.setSql("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', :N, :NOME)");
    for (int i = 0; i < itens; ++i) {
      const std::string base = std::to_string(100000000 + i);
      item.setParam("K", Value::integer(i + 1));
      item.setParam("C", Value::text(i % 2 ? "0561" : "0588"));
      item.setParam("N", Value::text(base));
      for (int m = 1; m <= 12; ++m) {
        const std::string mes = (m < 10 ? "_0" : "_") + std::to_string(m);
        item.setParam("REND" + mes, Value::integer((1000 + i * 7 + m) * 10000LL, -4));
        item.setParam("IRRF" + mes, Value::integer((100 + i % 89) * 10000LL + m, -4));
      }
      item.execute();
      beneficiario.setParam("N", Value::text(base));
      beneficiario.setParam("NOME", Value::text(testsupport::cp("BENEFICIÁRIO ") + std::to_string(i)));
      beneficiario.execute();
    }
    t.commit();
  }
  db.disconnect(platform::fb::Database::EndAction::Commit);
  return arquivo;
}

// Per user table: its rows and a checksum of every value, whatever the
// order the rows come in.
inline std::map<std::string, std::string> Conteudo(const fs::path& arquivo) {
  std::map<std::string, std::string> r;
  Database db(arquivo.string());
  db.setParams({"user_name=sysdba", "password=tulipbark"});
  db.connect();
  {
    Transaction t(&db, {"read", "read_committed", "rec_version", "nowait"});
    Query tabelas(&t);
    tabelas.setSql("SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                   "AND RDB$VIEW_BLR IS NULL ORDER BY 1");
    tabelas.open();
    std::vector<std::string> nomes;
    for (; !tabelas.eof(); tabelas.next()) nomes.push_back(tabelas.field("NOME").asString());
    for (const std::string& tabela : nomes) {
      Query q(&t, Query::Mode::Forward);
      q.setSql("SELECT * FROM " + tabela);
      q.open();
      long linhas = 0;
      std::uint64_t soma = 0;
      for (; !q.eof(); q.next()) {
        std::string linha;
        for (const std::string& c : q.columnNames())
          linha += (q.field(c).isNull() ? std::string("<null>") : q.field(c).asString()) + "|";
        soma += std::hash<std::string>{}(linha);
        ++linhas;
      }
      r[tabela] = std::to_string(linhas) + " rows, " + std::to_string(soma);
    }
    t.commit();
  }
  db.disconnect(platform::fb::Database::EndAction::Commit);
  return r;
}

// The files of the data folder, by name.
inline std::vector<std::string> Arquivos(const fs::path& dados) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(dados)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

} // namespace manutencaoteste
