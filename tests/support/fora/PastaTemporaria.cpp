/*
 * Makes a uniquely named folder with mkdtemp and, unless it is to be kept, deletes its tree in the
 * destructor after giving the owner access to its folders again.
 */
#include "support/fora/PastaTemporaria.h"

#include "support/fora/Processo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace fora {

namespace fs = std::filesystem;

PastaTemporaria::PastaTemporaria(const std::string& prefixo) {
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefixo + "-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a null.
  std::vector<char> nome(modelo.begin(), modelo.end());
  nome.push_back('\0');
  if (!::mkdtemp(nome.data())) throw Falha("mkdtemp " + modelo + ": " + std::strerror(errno));
  caminho_ = nome.data();
  if (const char* m = std::getenv("SUITE_FORA_MANTEM"); m && *m && std::string(m) != "0") mantem_ = true;
}

PastaTemporaria::~PastaTemporaria() {
  if (mantem_) {
    std::cerr << "kept: " << caminho_.string() << "\n";
    return;
  }
  // Errors go to codes here, since a destructor must not throw.
  std::error_code ec;
  // A folder a test made read-only is opened again, so its entries can go.
  fs::permissions(caminho_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto i = fs::recursive_directory_iterator(caminho_, fs::directory_options::skip_permission_denied, ec);
       !ec && i != fs::recursive_directory_iterator(); i.increment(ec)) {
    std::error_code e2;
    // Links are passed over, as a change through one could reach a folder elsewhere. A folder is
    // met before its contents are listed, so it is opened up in time.
    if (i->is_directory(e2) && !i->is_symlink(e2))
      fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, e2);
  }
  ec.clear();
  fs::remove_all(caminho_, ec);
}

} // namespace fora
