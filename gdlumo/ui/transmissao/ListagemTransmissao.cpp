/*
 * Builds the rows of the transmission list in two passes. The first walks the folder once, keeping
 * the lower-case names and the paths that match the year. The second, in path order, reads each
 * match's first two lines and its last line, and looks for its receipt among the names kept. A
 * file that fails a test gives no row and is passed to the caller's callback by name.
 */
#include "gdlumo/ui/transmissao/ListagemTransmissao.h"

#include "gdlumo/data/ugArquivos.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/UltimaLinha.h"
#include "gdlumo/ui/transmissao/ReciboTransmissao.h"
#include "platform/text/Cp1252.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

std::string minuscula(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool nomeProcurado(const std::string& nome, const std::string& inicio) {
  const std::string n = minuscula(nome);
  // The length test keeps size() - 4 from wrapping and the start from overlapping the extension:
  // "Lumo" plus a four-digit year is 8 characters, so 12 is the shortest match.
  return n.size() >= inicio.size() + 4 && n.compare(0, inicio.size(), minuscula(inicio)) == 0 &&
         n.compare(n.size() - 4, 4, ".dec") == 0;
}

// Columns first..first+width-1 (1-based) of a line that holds them.
std::string col(const std::string& linha, size_t primeira, size_t largura) {
  return linha.substr(primeira - 1, largura);
}

bool digitos(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The names of the folder without regard to case, so that a folder of many
// files is not searched again for each file's receipt.
using NomesPasta = std::set<std::string>;

bool temRecibo(const fs::path& caminho, const NomesPasta& nomes) {
  const fs::path recibo = CaminhoRecibo(caminho);
  // The name set covers the listed folder only, so a receipt path that leads elsewhere is looked
  // up on disk.
  if (recibo.parent_path() == caminho.parent_path()) return nomes.count(minuscula(recibo.filename().string())) > 0;
  return fs::exists(ArquivoRecibo(caminho));
}

// Whether the columns the list shows can be read, and the row; nullopt for
// a structure error.
std::optional<TArquivoListado> leArquivo(const fs::path& caminho, const std::string& nome, const NomesPasta& nomes) {
  std::ifstream in(caminho, std::ios::binary);
  std::string zero, um;
  if (!in || !std::getline(in, zero)) return std::nullopt;
  if (!zero.empty() && zero.back() == '\r') zero.pop_back();
  // The last column read from this record is 398, at index 397.
  if (zero.size() < 398) return std::nullopt;
  const bool inteiro = zero[396] == 'A';
  // A whole file is taken only when its hash verifies.
  if (inteiro && !VerificaHashArquivo(caminho)) return std::nullopt;
  if (!std::getline(in, um)) return std::nullopt;
  if (!um.empty() && um.back() == '\r') um.pop_back();
  if (um.size() < 279) return std::nullopt;
  in.close();
  const std::optional<std::string> ultima = UltimaLinha(caminho);
  // The two counts fill columns 24-29 and 30-35, hence the 35 characters.
  if (!ultima || ultima->size() < 35 || !digitos(col(*ultima, 24, 6)) || !digitos(col(*ultima, 30, 6)))
    return std::nullopt;

  TArquivoListado a;
  a.caminho = caminho;
  a.nome = nome;
  a.particao = zero[397] == 'P';
  a.retificadora = zero[222] == '1';
  a.inscricao = FormataCnpjCei(col(um, 7, 14), col(um, 279, 1));
  a.prefixo = col(um, 21, 2);
  a.sequencial = nome.size() >= 27 ? nome.substr(25, 2) : std::string();
  a.estabelecimentos = RetiraZerosEsquerda(col(*ultima, 24, 6));
  a.vinculos = RetiraZerosEsquerda(col(*ultima, 30, 6));
  a.razaoSocial = col(um, 24, 52);
  if (temRecibo(caminho, nomes)) {
    a.figura = inteiro ? FiguraTransmitida : FiguraNaoAnalisada;
    a.crea = ObtemNumeroRecibo(platform::utf8ToCp1252(caminho.string()));
  } else {
    a.figura = inteiro ? FiguraGravada : FiguraNaoAnalisada;
  }
  return a;
}

} // namespace

TResultadoListagem ListaDeclaracoes(const fs::path& pasta, int anoBase,
                                    const std::function<void(const std::string& nome)>& estruturaComErro) {
  TResultadoListagem r;
  std::vector<fs::path> achados;
  NomesPasta nomes;
  std::error_code ec;
  const std::string inicio = "Lumo" + std::to_string(anoBase);
  // A folder that cannot be opened gives an empty result instead of an exception, and an error
  // midway ends the walk with the names found so far.
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    // Kept before the filters below, because receipts do not match the ".dec" search but must be
    // in the set before leArquivo runs.
    nomes.insert(minuscula(nome));
    std::error_code tipo;
    if (nome.empty() || nome[0] == '.' || !it->is_regular_file(tipo)) continue;
    if (nomeProcurado(nome, inicio)) achados.push_back(it->path());
  }
  std::sort(achados.begin(), achados.end());
  // Stays true when all the matches are refused later, so the caller can tell a bad file from an
  // empty folder.
  r.encontrouArquivo = !achados.empty();
  for (const fs::path& caminho : achados) {
    const std::string nome = platform::utf8ToCp1252(caminho.filename().string());
    std::optional<TArquivoListado> a = leArquivo(caminho, nome, nomes);
    if (a)
      r.arquivos.push_back(std::move(*a));
    else if (estruturaComErro)
      estruturaComErro(nome);
  }
  return r;
}

} // namespace gdlumo
