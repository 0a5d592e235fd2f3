/*
 * Finds, checks and splits the receipt of a declaration. The path is derived from the
 * declaration's own, the first line is read with a size limit, and VerificaCRC compares its last
 * ten columns with the value the outside library computes. CamposRecibo then cuts the checked line
 * by column and formats the pieces for printing.
 */
#include "gdlumo/ui/transmissao/ReciboTransmissao.h"

#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/processes/Library.h"
#include "platform/files/Paths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace gdlumo {

namespace fs = std::filesystem;

fs::path CaminhoRecibo(const fs::path& declaracao) {
  const std::string caminho = platform::utf8ToCp1252(declaracao.string());
  return platform::toLocalPath(platform::cp1252ToUtf8(SubstituiTexto(caminho, ".dec", ".rec")));
}

fs::path ArquivoRecibo(const fs::path& declaracao) { return platform::resolveNoCase(CaminhoRecibo(declaracao)); }

std::optional<std::string> PrimeiraLinhaRecibo(const fs::path& recibo) {
  std::ifstream in(recibo, std::ios::binary);
  if (!in) return std::nullopt;
  // A receipt is one short line: a damaged or endless file is not read whole.
  std::string linha(4096, '\0');
  // A file shorter than the buffer sets the end and fail bits but not bad(), so a normal receipt
  // passes and gcount gives its length. An empty file gives an empty line, not nullopt.
  in.read(linha.data(), static_cast<std::streamsize>(linha.size()));
  if (in.bad()) return std::nullopt;
  linha.resize(static_cast<size_t>(in.gcount()));
  // Without a line break the search gives npos, and min keeps the whole text.
  linha.resize(std::min(linha.find_first_of("\r\n"), linha.size()));
  return linha;
}

std::string NumeroCrea(std::string_view numero) {
  if (numero.empty()) return {};
  switch (numero.front()) {
    case '5': return "590" + std::string(numero);
    case '3': return "390" + std::string(numero);
    case '9': return "990" + std::string(numero);
    default: return std::string(numero);
  }
}

std::string FormataMilhar(std::string_view texto) {
  const std::string t = Apara(texto);
  if (!EhNumerico(t)) return t;
  std::string n = RetiraZerosEsquerda(t);
  if (n.empty()) n = "0";
  // "0012345" has become "12345" here, and the point goes in at 5 - 3 = 2: "12.345".
  if (n.size() >= 4 && n.size() <= 6) n.insert(n.size() - 3, ".");
  return n;
}

std::string FormataInscricao(std::string_view texto) {
  return FormataCnpjCei(texto, ConfereCnpj(texto) ? "1" : "3");
}

ConferenciaRecibo VerificaCRC(const std::string& linha) {
  // Must come before the copy below, which takes 90 characters without looking at the length.
  if (linha.size() < static_cast<size_t>(kTamanhoRecibo)) return ConferenciaRecibo::Invalido;
  // 90 characters and the terminating zero.
  char buffer[91] = {};
  std::memcpy(buffer, linha.data(), 90);
  // Loaded anew at each check, so that a library installed or replaced
  // while the program runs is the one used.
  platform::Library biblioteca;
  if (!biblioteca.load(platform::resolveNoCase(platform::programFolder() / kBibliotecaRecibo)))
    return ConferenciaRecibo::SemBiblioteca;
  using FuncaoCrc = std::uint32_t (*)(const char*, std::int32_t, std::uint32_t*);
  auto crc = biblioteca.function<FuncaoCrc>(kFuncaoRecibo);
  if (!crc) return ConferenciaRecibo::SemFuncao;
  std::uint32_t semente = 0;
  const std::uint32_t valor = crc(buffer, 90, &semente);
  char digitos[16];
  // The largest 32-bit value, 4294967295, has ten digits, so padding with zeros gives exactly the
  // width of columns 91-100: 1234 becomes "0000001234".
  std::snprintf(digitos, sizeof digitos, "%010u", static_cast<unsigned>(valor));
  return linha.compare(90, 10, digitos) == 0 ? ConferenciaRecibo::Valido : ConferenciaRecibo::Invalido;
}

TCamposRecibo CamposRecibo(const std::string& linha) {
  auto col = [&](size_t primeira, size_t largura) {
    // A column past the end gives an empty text, where substr alone would throw.
    return primeira - 1 < linha.size() ? linha.substr(primeira - 1, largura) : std::string();
  };
  TCamposRecibo c;
  c.numero = NumeroCrea(col(1, 9));
  c.cnpj = FormataInscricao(col(10, 14));
  c.crcArquivo = col(24, 10);
  c.estabelecimentos = FormataMilhar(col(34, 5));
  c.vinculos = FormataMilhar(col(39, 6));
  const std::string data = col(45, 8);
  // "08052010" becomes "08/05/2010 às "; min keeps each start inside a shorter text.
  c.data = data.substr(0, 2) + "/" + data.substr(std::min<size_t>(2, data.size()), 2) + "/" +
           data.substr(std::min<size_t>(4, data.size())) + " \xE0s ";
  const std::string hora = col(53, 4);
  c.hora = hora.substr(0, 2) + ":" + hora.substr(std::min<size_t>(2, hora.size()));
  const std::string hash = col(59, 32);
  // The point goes before each group but the first, so 32 characters give 8 groups with 7 points.
  for (size_t i = 0; i < hash.size(); i += 4) {
    if (i) c.hash += '.';
    c.hash += hash.substr(i, 4);
  }
  c.crcRecibo = col(91, 10);
  return c;
}

} // namespace gdlumo
