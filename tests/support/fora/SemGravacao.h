#pragma once
// A folder that takes no write while the object lives, as a read-only disk
// or a folder of another user's refuses it: made immutable, which only a
// privileged user can do (Possivel tells, for a case that must skip).
// Folders below it are not touched.

#include <filesystem>

namespace fora {

class SemGravacao {
public:
  // Fails (Falha) when the folder cannot be made so.
  explicit SemGravacao(const std::filesystem::path& pasta);
  ~SemGravacao();  // the folder takes writes again
  SemGravacao(const SemGravacao&) = delete;
  SemGravacao& operator=(const SemGravacao&) = delete;

  // Whether this process may make a folder immutable.
  static bool Possivel();

private:
  int fd_ = -1;
  int antes_ = 0;
};

} // namespace fora
