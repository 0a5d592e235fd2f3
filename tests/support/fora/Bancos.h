#pragma once
// What a program stored, read back with the database engines' own tools:
// isql-fb on a withholding-tax database (a declaration or the catalogue),
// sqlite3 on a labour-registry table. Read once the program ended, or on a
// copy (CopiaParaLer) while it runs.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fora {

// A row as column -> value, every value as text: numbers as the tool writes
// them ("7777.0000" from isql-fb), CHAR columns without the blanks that pad
// them, a null as "<null>".
using Linha = std::map<std::string, std::string>;

// The rows of a select, through isql-fb on the embedded engine (UTF-8).
std::vector<Linha> Isql(const std::filesystem::path& banco, std::string_view select);
// The rows of a select, through sqlite3 (read-only; UTF-8).
std::vector<Linha> Sqlite(const std::filesystem::path& banco, std::string_view select);

// A copy of a database file in pasta, for reading while a program holds it.
std::filesystem::path CopiaParaLer(const std::filesystem::path& arquivo, const std::filesystem::path& pasta);

} // namespace fora
