/*
 * Checks Windows-style paths held in CP1252, creates their folders and puts the messages of the
 * library on screen. Stored paths pass through caminhoLocal before the file system sees them, and
 * message texts are filled by the texto functions and shown by caixa. The two error reporters also
 * record the outcome in the shared estado(): mostraErroArquivo can raise both the cancel and the
 * error flag, while falhaGravacao raises the error flag alone and reads it first to stay silent
 * after an earlier failure.
 */
#include "vesknet10/Utilitarios.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "vesknet10/Estado.h"

#include <cctype>
#include <cstdio>
#include <system_error>

namespace vesknet {
namespace fs = std::filesystem;

bool validaCaminho(std::string_view c) {
  // The shortest accepted path is a root plus one character, such as "C:\A"; "C:\" alone fails
  // here.
  if (c.size() < 4) return false;
  // The limit of 127 keeps the drive letter ASCII even under a locale where isalpha accepts
  // accented letters.
  if (!std::isalpha(static_cast<unsigned char>(c[0])) || static_cast<unsigned char>(c[0]) > 127 || c[1] != ':')
    return false;
  // Starts after the drive prefix, so the colon at index 1 is not refused.
  for (std::size_t i = 3; i < c.size(); ++i)
    if (std::string_view("/:*?\"<>|").find(c[i]) != std::string_view::npos) return false;
  // One or more components, each a backslash and at least one other character.
  std::size_t i = 2;
  if (c[i] != '\\') return false;
  while (i < c.size()) {
    if (c[i] != '\\') return false;
    std::size_t j = i + 1;
    while (j < c.size() && c[j] != '\\') ++j;
    // In "C:\A\\B" the second backslash is at 4 and the next at 5, so j equals i + 1 and the path
    // fails.
    if (j == i + 1) return false;  // empty component or trailing backslash
    i = j;
  }
  return true;
}

fs::path caminhoLocal(std::string_view caminho) {
  return platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(caminho)));
}

std::string nomeDoArquivo(std::string_view caminho) {
  auto p = caminho.rfind('\\');
  return std::string(p == std::string_view::npos ? caminho : caminho.substr(p + 1));
}

std::string pastaDoCaminho(std::string_view caminho) {
  auto p = caminho.rfind('\\');
  return std::string(p == std::string_view::npos ? caminho : caminho.substr(0, p));
}

// Works from the root down by recursion: for "C:\A\B.TXT" with ehArquivo set, the inner call
// creates "C:\A" and the outer one only confirms that it exists.
bool preparaPasta(const std::string& caminho, bool ehArquivo) {
  if (caminho.size() < 2) return false;
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(caminho[0])));
  const std::string raiz = caminho.substr(0, 3);
  // A removable A: or B: drive is accepted without touching the disk.
  if ((letra == 'A' || letra == 'B') && raiz.size() == 3 && raiz[2] == '\\' &&
      platform::DriveTable::instance().typeOf(letra) == platform::DriveType::Removable)
    return true;
  const auto barra = caminho.rfind('\\');
  if (barra == std::string::npos || barra + 1 == caminho.size()) return true;
  const std::string pai = caminho.substr(0, barra);
  // The inner call has already shown the error box, so this level fails without a second one.
  if (pai.size() > 3 && !preparaPasta(pai, false)) return false;
  std::error_code ec;
  // A bare "C:" gets its backslash back so that the root of the drive is looked up.
  if (fs::is_directory(caminhoLocal(pai.size() == 2 ? pai + "\\" : pai), ec)) {
    if (ehArquivo) return true;
    fs::path pasta = caminhoLocal(caminho);
    fs::create_directory(pasta, ec);
    // This test decides, not the error code, so a folder that already existed counts as success.
    if (fs::is_directory(pasta, ec)) return true;
  }
  caixaErro(texto("Não foi possível criar diretórios na unidade especificada."));
  return false;
}

std::string numeroDezDigitos(std::uint32_t valor) {
  char buf[16];
  // The largest 32-bit value, 4294967295, has exactly ten digits; smaller ones are padded, 42
  // giving "0000000042".
  std::snprintf(buf, sizeof buf, "%010u", valor);
  return buf;
}

void mostraErroArquivo(int causa, std::string_view arquivo) {
  struct Causa {
    const char* text;
    bool flags;
  };
  static const Causa causas[] = {
      {"Houve um erro de acesso ao arquivo %s.", true}, {"Não foi possível localizar o arquivo %s.", false},
      {"O diretório %s é inválido.", true},              {"Excesso de arquivos abertos.", true},
      {"Acesso negado para o arquivo %s.", true},        {"Houve um erro de acesso ao arquivo %s.", true},
      {"O diretório %s não pode ser removido.", false},  {"Impossível criar diretório.", true},
      {"Houve um erro de acesso ao arquivo %s.", true},  {"Erro de hardware.", true},
      {"O arquivo %s já está aberto.", true},            {"O arquivo %s já está aberto.", true},
      {"Disco cheio.", true},                             {"Fim de arquivo.", false},
  };
  // Causes count from 1, so 13 picks index 12, "Disco cheio."; a number outside the table shows
  // nothing and leaves the flags alone.
  if (causa < 1 || causa > 14) return;
  const Causa& c = causas[causa - 1];
  caixaErro(texto(c.text, arquivo));
  if (c.flags) {
    estado().flagCancelamento = 1;
    estado().flagErro = 1;
  }
}

void falhaGravacao(int erro, std::string_view arquivo) {
  if (estado().flagErro) return;
  const bool cheio = platform::CausaDoErro(erro) == platform::TCausaSistema::DiscoCheio;
  caixaErro(cheio ? texto("Disco cheio.") : texto("Houve um erro de acesso ao arquivo %s.", arquivo));
  estado().flagErro = 1;
}

QString texto(const char* utf8) { return QString::fromUtf8(utf8); }

QString texto(const char* utf8, std::string_view s) {
  return QString::fromUtf8(utf8).replace("%s", platform::cp1252ToQString(s));
}

QString textoNumero(const char* utf8, long long n) {
  return QString::fromUtf8(utf8).replace("%d", QString::number(n));
}

QString textoNumeroLetra(const char* utf8, long long n, char letra) {
  return textoNumero(utf8, n).replace("%c", QString(QChar(letra)));
}

QString textoNumeroCaminho(const char* utf8, long long n, std::string_view caminho) {
  // The number goes in first, so a "%d" inside the path itself is left as it is.
  return textoNumero(utf8, n).replace("%s", platform::cp1252ToQString(caminho));
}

namespace {
int caixa(const QString& text, bool erro, std::uint16_t buttons) {
  platform::MessageRequest r;
  r.text = text;
  r.type = erro ? platform::DialogType::Error : platform::DialogType::Information;
  // Zero buttons means a plain OK box.
  r.buttons = buttons ? buttons : platform::Button::Ok;
  r.caption = erro ? QString("Erro") : QString::fromUtf8("Informação");
  r.noOwner = true;
  const int resposta = platform::dialogs().message(r);
  // An end requested from outside answers nothing: the work stops as after
  // its Cancel, the one answer that acts on nothing.
  if (platform::endRequested() && (r.buttons & platform::Button::Cancel)) return platform::Result::Cancel;
  return resposta;
}
} // namespace

int caixaErro(const QString& text, std::uint16_t buttons) { return caixa(text, true, buttons); }
int caixaInformacao(const QString& text, std::uint16_t buttons) { return caixa(text, false, buttons); }

} // namespace vesknet
