#pragma once
// What a folder holds, entry by entry down its tree: kind, mode, owner,
// file number, number of names, where a link leads, and a file's bytes. Two
// pictures compare equal only when nothing in the folder was made, removed,
// replaced, changed in mode or in content; a difference is told one entry a
// line, so that a test names what a clean-up or a writer took.
//
//   const RetratoPasta antes(pasta);
//   ...the code under test...
//   EXPECT_EQ(RetratoPasta(pasta).Diferencas(antes), "");

#include "support/TestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

class RetratoPasta {
public:
  explicit RetratoPasta(const std::filesystem::path& pasta) { Retrata(pasta, ""); }

  // One line for each entry that is not as it was in antes (empty when
  // none).
  std::string Diferencas(const RetratoPasta& antes) const {
    std::string r;
    for (const auto& [nome, foto] : antes.entradas_) {
      const auto agora = entradas_.find(nome);
      if (agora == entradas_.end()) r += nome + ": removido\n";
      else if (agora->second != foto) r += nome + ": era " + foto + ", agora " + agora->second + "\n";
    }
    for (const auto& [nome, foto] : entradas_)
      if (!antes.entradas_.count(nome)) r += nome + ": novo (" + foto + ")\n";
    return r;
  }
  bool operator==(const RetratoPasta& outro) const { return entradas_ == outro.entradas_; }
  const std::map<std::string, std::string>& Entradas() const { return entradas_; }

private:
  void Retrata(const std::filesystem::path& pasta, const std::string& abaixo) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) {
      const std::string nome = abaixo + e.path().filename().string();
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0) {
        entradas_[nome] = "ilegível";
        continue;
      }
      char t[160];
      std::snprintf(t, sizeof t, "modo %o, dono %u:%u, número %ju, %ju nomes", static_cast<unsigned>(st.st_mode),
                    static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_gid),
                    static_cast<std::uintmax_t>(st.st_ino), static_cast<std::uintmax_t>(st.st_nlink));
      std::string foto = t;
      if (S_ISLNK(st.st_mode)) {
        foto += ", leva a " + std::filesystem::read_symlink(e.path(), ec).string();
      } else if (S_ISDIR(st.st_mode)) {
        Retrata(e.path(), nome + "/");
      } else if (S_ISREG(st.st_mode)) {
        foto += ", conteúdo \"" + readFile(e.path()) + "\"";
      }
      entradas_[nome] = foto;
    }
  }

  std::map<std::string, std::string> entradas_;
};

} // namespace testsupport
