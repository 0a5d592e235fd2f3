#pragma once
// The door to the data folder as its callers see it, declared here rather
// than included, so that these samples keep compiling while the door's
// interface changes: the check matches the names, not the declarations.
#include <filesystem>
#include <string_view>

namespace vesk {

class TPastaDados {
public:
  struct TArquivo {
    bool feito = false;
    std::filesystem::path caminho;
  };
  static TArquivo Arquivo(std::string_view nome);
  static TArquivo Pasta();
};

} // namespace vesk
