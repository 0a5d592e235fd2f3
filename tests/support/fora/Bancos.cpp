/*
 * Runs a database's command-line client as a child process on a select and turns its printed
 * output into rows of column name and text. Isql and Sqlite each make a temporary folder, hand the
 * command to Roda, which gives back the captured output or throws Falha, and then parse it: Isql
 * line by line, Sqlite as JSON. Nothing is kept between calls.
 */
#include "support/fora/Bancos.h"

#include "support/fora/PastaTemporaria.h"
#include "support/fora/Processo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>
#include <regex>
#include <sstream>

namespace fora {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string LeArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs a tool to its end and returns what it wrote; fails when it fails.
std::string Roda(const std::vector<std::string>& argumentos, const fs::path& pasta) {
  Processo::Inicio i;
  i.argumentos = argumentos;
  i.saida = pasta / "saida.txt";
  Processo p(i);
  const auto fim = p.EsperaFim(300s);
  // Read before the checks below, so that a failing tool's own words go into the Falha.
  const std::string saida = LeArquivo(i.saida);
  if (!fim) throw Falha(argumentos.front() + " did not end in 300 s");
  if (fim->porSinal || fim->codigo != 0)
    throw Falha(argumentos.front() + " failed (" + fim->Descreve() + "):\n" + saida);
  return saida;
}

// Blanks that pad a CHAR and blanks really stored at a value's end look the same here: both go.
// Leading blanks stay.
std::string SemBrancosAoFim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

} // namespace

std::vector<Linha> Isql(const fs::path& banco, std::string_view select) {
  PastaTemporaria pasta("fora-isql");
  std::string sql(select);
  while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ' || sql.back() == '\n')) sql.pop_back();
  // The select's own semicolon was cut above because one is added here. The unnamed stream closes
  // at the end of this statement, so the script is on disk before isql-fb opens it.
  std::ofstream(pasta / "consulta.sql") << "SET LIST ON;\nSET BLOB ALL;\n" << sql << ";\n";
  const std::string saida = Roda({"isql-fb", "-q", "-b", "-ch", "UTF8", "-user", "SYSDBA", "-i",
                                  (pasta / "consulta.sql").string(), banco.string()},
                                 pasta.Caminho());
  // In list mode each column is a line, its name padded to 32 places, and
  // a blank line ends each row. A text blob follows its id between two
  // rules, after a line with the column's name.
  std::vector<Linha> linhas;
  Linha atual;
  std::istringstream in(saida);
  std::string l;
  const std::regex identificador(R"(^[A-Za-z_][A-Za-z0-9_$]*$)");
  const std::regex regra(R"(^=+$)");
  std::string ultima;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) {
      // Blank lines in a row, or one before the first row, add no empty row.
      if (!atual.empty()) linhas.push_back(std::move(atual));
      atual.clear();
      continue;
    }
    if (std::regex_match(l, regra)) {
      // A blob's text: "NAME:" then its lines up to the closing rule.
      std::string nome, texto;
      if (!std::getline(in, nome)) break;
      bool primeira = true;
      while (std::getline(in, l) && !std::regex_match(l, regra)) {
        texto += (primeira ? "" : "\n") + l;
        primeira = false;
      }
      // The text replaces the blob id stored a moment ago under the last column read, so the name
      // line is only consumed.
      if (!ultima.empty()) atual[ultima] = texto;
      continue;
    }
    const std::size_t fimNome = std::min(l.find(' '), l.size());
    const std::string nome = l.substr(0, fimNome);
    const std::size_t valor = l.find_first_not_of(' ', fimNome);
    // For NM_NM_EMPR the name ends at 10 and the value starts at 32, so it is a column. In
    // "EMPRESA LTDA" the second word starts at 8, so the line continues the value before it. A
    // name with nothing after it is an empty value.
    if (std::regex_match(nome, identificador) && (valor == std::string::npos || (valor >= 32 && l.size() > 32))) {
      ultima = nome;
      atual[ultima] = valor == std::string::npos ? std::string() : SemBrancosAoFim(l.substr(32));
    } else if (!ultima.empty()) {
      // A value with a line break goes on.
      atual[ultima] += "\n" + SemBrancosAoFim(l);
    }
  }
  // The last row may end with the output instead of a blank line.
  if (!atual.empty()) linhas.push_back(std::move(atual));
  return linhas;
}

std::vector<Linha> Sqlite(const fs::path& banco, std::string_view select) {
  PastaTemporaria pasta("fora-sqlite");
  const std::string saida =
      Roda({"sqlite3", "-readonly", "-json", "-bail", banco.string(), std::string(select)}, pasta.Caminho());
  std::vector<Linha> linhas;
  // With no rows sqlite3 prints nothing, which would not parse as JSON.
  if (saida.find_first_not_of(" \n") == std::string::npos) return linhas;
  QJsonParseError erro;
  const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(saida), &erro);
  if (!d.isArray()) throw Falha("sqlite3 wrote no rows as JSON: " + saida);
  for (const QJsonValue& v : d.array()) {
    Linha linha;
    const QJsonObject o = v.toObject();
    for (auto i = o.begin(); i != o.end(); ++i) {
      std::string valor;
      if (i.value().isNull()) valor = "<null>";
      else if (i.value().isString()) valor = i.value().toString().toStdString();
      else if (i.value().isDouble()) valor = QString::number(i.value().toDouble(), 'g', 17).toStdString();
      else if (i.value().isBool()) valor = i.value().toBool() ? "1" : "0";
      // Columns of the same name share one entry, so a join needs aliases to keep both.
      linha[i.key().toStdString()] = valor;
    }
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

// The copy keeps the file's name, so pasta must not be the folder the file is in. A later call
// replaces the earlier copy.
fs::path CopiaParaLer(const fs::path& arquivo, const fs::path& pasta) {
  fs::create_directories(pasta);
  const fs::path copia = pasta / arquivo.filename();
  std::error_code ec;
  fs::copy_file(arquivo, copia, fs::copy_options::overwrite_existing, ec);
  if (ec) throw Falha("cannot copy " + arquivo.string() + ": " + ec.message());
  return copia;
}

} // namespace fora
