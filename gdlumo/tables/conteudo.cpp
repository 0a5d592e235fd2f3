// Build step: prints a digest of what a table file holds, its structure and
// its rows in key order, and nothing of how the file lays them out. The rule
// that lays the shipped tables (cmake/LayDataFile.cmake) keeps it beside
// what it laid, so that a table the program only rewrote (its indexes
// rebuilt by "Indexar Arquivos", the file compacted) still counts as laid by
// a build and receives the next one, while a table whose rows changed is
// kept. The file is read through a copy: the table layer adopts a table's
// inner name when it opens it, and the user's file is not ours to change.
//   gdlumo_conteudo TABLE_FILE
#include "platform/table/Database.h"
#include "platform/table/Connection.h"

#include <QCryptographicHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::table;

namespace {

// Each piece with its length first, so that no two contents read alike.
void junta(QCryptographicHash& soma, char tipo, std::string_view texto) {
  const std::string cabeca = std::string(1, tipo) + std::to_string(texto.size()) + ":";
  soma.addData(QByteArrayView(cabeca.data(), static_cast<qsizetype>(cabeca.size())));
  soma.addData(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())));
}

std::string conteudo(const fs::path& copia, const std::string& tabela) {
  const TableStructure estrutura = Database("CONTEUDO", copia.parent_path()).structure(tabela);
  QCryptographicHash soma(QCryptographicHash::Sha256);
  std::string campos;
  for (const FieldDef& campo : estrutura.fields) {
    junta(soma, 'F', campo.name);
    junta(soma, campo.type == FieldType::Text ? 'T' : 'B', std::to_string(campo.size));
    campos += (campos.empty() ? "" : ", ") + quoteName(campo.name);
  }
  // Indexes by name: a rebuilt index is made again after the others.
  std::vector<IndexDef> indices = estrutura.indexes;
  std::sort(indices.begin(), indices.end(), [](const IndexDef& a, const IndexDef& b) { return a.name < b.name; });
  for (const IndexDef& indice : indices) {
    junta(soma, 'I', indice.name);
    junta(soma, 'K', std::string(indice.primary ? "P" : "") + (indice.caseInsensitive ? "C" : ""));
    for (const std::string& f : indice.fields) junta(soma, 'k', f);
  }

  std::string ordem;
  if (const IndexDef* chave = estrutura.primaryIndex())
    for (const std::string& f : chave->fields) ordem += quoteName(f) + ", ";
  Connection conexao(copia, false);
  Statement linhas = conexao.prepare("SELECT " + campos + " FROM " + quoteName(tabela) + " ORDER BY " + ordem + campos);
  const int colunas = static_cast<int>(estrutura.fields.size());
  sqlite3_stmt* s = linhas.handle();
  while (linhas.step()) {
    soma.addData(QByteArrayView("R"));
    for (int c = 0; c < colunas; ++c) {
      const int tipo = sqlite3_column_type(s, c);
      const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      junta(soma, static_cast<char>('0' + tipo),
            std::string_view(texto ? texto : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c))));
    }
  }
  return soma.result().toHex().toStdString();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TABLE_FILE\n", argv[0]);
    return 2;
  }
  const fs::path arquivo = argv[1];
  const std::string tabela = Database::canonicalName(arquivo.filename().string());
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = (fs::path(tmp && *tmp ? tmp : "/tmp") / "gdlumo-conteudo-XXXXXX").string();
  if (!::mkdtemp(modelo.data())) {
    std::perror("gdlumo_conteudo: temporary folder");
    return 1;
  }
  const fs::path pasta = modelo;
  int resultado = 0;
  try {
    const fs::path copia = pasta / (tabela + ".db");
    fs::copy_file(arquivo, copia);
    std::printf("%s\n", conteudo(copia, tabela).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gdlumo_conteudo: %s: %s\n", argv[1], e.what());
    resultado = 1;
  }
  std::error_code ec;
  fs::remove_all(pasta, ec);
  return resultado;
}
