/*
 * Samples the free room on a file's disk and words a failed write. Olha() has to be called while
 * the write runs: it keeps the lowest figure, from which Cheio() judges, and with no sample taken
 * Cheio() is false.
 */
#include "platform/causes/VigiaEspaco.h"

#include "platform/text/Cp1252.h"

#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>

namespace platform {

namespace {

// The disk of the nearest folder of the path that exists; nullopt when the
// system does not say.
std::optional<struct statvfs> disco(std::filesystem::path pasta) {
  for (;;) {
    struct statvfs estado {};
    if (::statvfs(pasta.c_str(), &estado) == 0) return estado;
    // Climbs only while the folder is missing: /a/b, then /a, then /. The root and an empty path
    // have no relative part, which ends the loop.
    if ((errno != ENOENT && errno != ENOTDIR) || !pasta.has_relative_path()) return std::nullopt;
    pasta = pasta.parent_path();
  }
}

// The ASCII test keeps accented CP1252 letters out, whatever the locale: "C:" passes, "é:" does
// not.
bool temUnidade(const std::string& caminho) {
  return caminho.size() >= 2 && caminho[1] == ':' && static_cast<unsigned char>(caminho[0]) < 128 &&
         std::isalpha(static_cast<unsigned char>(caminho[0]));
}

} // namespace

TVigiaEspaco::TVigiaEspaco(std::filesystem::path arquivo) : arquivo_(std::move(arquivo)) {}

void TVigiaEspaco::Olha() {
  const std::optional<struct statvfs> estado = disco(arquivo_.parent_path());
  if (!estado) return;
  // Once seen, this stays set for good.
  if (estado->f_flag & ST_RDONLY) somenteLeitura_ = true;
  // The room left for anyone but the disk's administrator (who may be
  // refused the rest as well).
  const std::uintmax_t livre = std::uintmax_t{estado->f_bavail} * std::uintmax_t{estado->f_frsize};
  if (!menor_ || livre < *menor_) menor_ = livre;
}

bool TVigiaEspaco::Cheio() const {
  constexpr std::uintmax_t kPouco = 64 * 1024;
  // Strictly less: 15 free blocks of 4096 bytes (61440) count as full, 16 (65536) do not.
  return !somenteLeitura_ && menor_ && *menor_ < kPouco;
}

std::string TextoFalhaGravacao(const std::string& falhou, const std::string& alvo, const std::string& mantido,
                               bool cheio) {
  const bool unidade = temUnidade(alvo);
  const std::string depois = mantido.empty() ? std::string() : " " + mantido;
  // "c:\dados\x" gives " no disco C:".
  const std::string disco =
      unidade ? utf8ToCp1252(" no disco ") + cp1252UpperText(alvo.substr(0, 2)) : utf8ToCp1252(" no disco");
  if (cheio)
    return falhou + utf8ToCp1252(": não há espaço suficiente") + disco + "." + depois +
           utf8ToCp1252(" Libere espaço no disco e tente novamente.");
  return falhou + (unidade ? disco : std::string()) + "." + depois;
}

} // namespace platform
