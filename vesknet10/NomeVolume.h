#pragma once
// Names of the volumes of a delivery file: NOME-V01.dec, NOME-V02.dec, ...

#include <string>
#include <string_view>

namespace vesknet {

class NomeVolume {
public:
  explicit NomeVolume(std::string_view caminho);
  std::string nome(int volume) const;

private:
  std::string base_;
  std::string extensao_;
};

} // namespace vesknet
