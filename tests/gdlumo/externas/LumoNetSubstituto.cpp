// The transmission program as the tests see it: it reads the hand-off file,
// "sends" the declaration file and writes the receipt beside it, one line
// of 100 columns and CR LF:
//   1-9 receipt number (first character from the settings, "5" by default),
//   10-23 the header's registration, 24-33 the file's check value,
//   34-38 and 39-44 the trailer's establishment and link counts,
//   45-52 and 53-56 the moment (DDMMYYYY, HHMM), 57-58 blanks,
//   59-90 the file's stored hash, 91-100 the check value of columns 1-90.
// Substituto.ini beside it: "recibo=invalido" (columns 91-100 wrong),
// "recibo=curto" (the line cut at 95 columns), "recibo=nenhum" (no receipt),
// "numero=3" (the receipt number's first character).
#include "ValorControle.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;
using lumonet_substituto::ValorControle;

namespace {

std::map<std::string, std::string> configuracao(const fs::path& arquivo) {
  std::map<std::string, std::string> r;
  std::ifstream in(arquivo);
  for (std::string linha; std::getline(in, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const auto igual = linha.find('=');
    if (igual != std::string::npos) r[linha.substr(0, igual)] = linha.substr(igual + 1);
  }
  return r;
}

std::string digitos(std::uint64_t valor, int largura) {
  std::string s = std::to_string(valor);
  if (static_cast<int>(s.size()) < largura) s.insert(0, static_cast<size_t>(largura) - s.size(), '0');
  return s.substr(s.size() - static_cast<size_t>(largura));
}

std::string colunas(const std::string& linha, size_t primeira, size_t largura) {
  std::string r = primeira - 1 < linha.size() ? linha.substr(primeira - 1, largura) : std::string();
  r.resize(largura, ' ');
  return r;
}

} // namespace

int main(int argc, char** argv) {
  const fs::path pasta = platform::programFolder();
  {
    std::ofstream log(pasta / "Substituto.log", std::ios::app);
    log << "argc=" << argc << " argv0=" << (argc > 0 ? argv[0] : "") << " cwd=" << fs::current_path().string()
        << "\n";
  }
  auto cfg = configuracao(pasta / "Substituto.ini");

  std::ifstream ini(platform::resolveNoCase(platform::toLocalPath("C:\\Lumonet.ini")), std::ios::binary);
  std::string linha;
  if (!ini || !std::getline(ini, linha)) return 2;
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  if (linha.size() < 2) return 2;
  const std::string caminho = linha.substr(0, linha.size() - 1);
  const fs::path declaracao = platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(caminho)));
  std::ifstream in(declaracao, std::ios::binary);
  if (!in) return 3;
  const std::string conteudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (cfg["recibo"] == "nenhum") return 0;

  const std::string cabecalho = conteudo.substr(0, conteudo.find('\n'));
  std::string sem = conteudo;
  while (!sem.empty() && (sem.back() == '\n' || sem.back() == '\r')) sem.pop_back();
  const std::string trailer = sem.substr(sem.rfind('\n') == std::string::npos ? 0 : sem.rfind('\n') + 1);
  const std::string hash = conteudo.size() >= 34 ? conteudo.substr(conteudo.size() - 34, 32) : std::string(32, ' ');

  const auto* bytes = reinterpret_cast<const unsigned char*>(conteudo.data());
  const std::uint32_t valorArquivo = ValorControle(bytes, conteudo.size());
  const std::string primeiro = cfg.count("numero") ? cfg["numero"].substr(0, 1) : "5";
  std::string recibo = primeiro + digitos(valorArquivo % 100000000u, 8);
  recibo += colunas(cabecalho, 7, 14);
  recibo += digitos(valorArquivo, 10);
  recibo += colunas(trailer, 25, 5);
  recibo += colunas(trailer, 30, 6);
  const std::time_t agora = std::time(nullptr);
  char momento[16];
  std::strftime(momento, sizeof momento, "%d%m%Y%H%M", std::localtime(&agora));
  recibo += momento;
  recibo += "  ";
  recibo += hash;
  std::uint32_t valorRecibo = ValorControle(reinterpret_cast<const unsigned char*>(recibo.data()), 90);
  if (cfg["recibo"] == "invalido") valorRecibo ^= 1u;
  recibo += digitos(valorRecibo, 10);
  if (cfg["recibo"] == "curto") recibo.resize(95);

  std::string destino = caminho;
  const auto dec = destino.find(".dec");
  if (dec != std::string::npos) destino.replace(dec, 4, ".rec");
  std::ofstream out(platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(destino))),
                    std::ios::binary);
  out << recibo << "\r\n";
  return out ? 0 : 4;
}
