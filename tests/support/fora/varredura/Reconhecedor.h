#pragma once
// A window met on the screen told as one of the inventory's classes by the
// texts it shows: each class's texts (captions, labels, titles, as its own
// code writes them, and those given to it where it is made) are weighed by
// how few classes have them, and the window is the class of its kind (main
// window or dialog), with its title among its texts when one has it, that
// it shows most of.

#include "support/fora/Acessivel.h"
#include "support/fora/varredura/Inventario.h"

#include <map>
#include <string>
#include <vector>

namespace varredura {

class Reconhecedor {
public:
  explicit Reconhecedor(std::vector<ClasseJanela> classes);
  explicit Reconhecedor(Janelas janelas) : Reconhecedor(std::move(janelas.classes)) {
    mnemonicos = std::move(janelas.mnemonicos);
  }
  // The class of a window met, or empty when it shows none of their texts
  // enough to tell.
  std::string Classe(const fora::No& janela) const;
  // The texts of that class the window shows.
  std::vector<std::string> Textos(const fora::No& janela, const std::string& classe) const;
  const std::vector<ClasseJanela>& Classes() const { return classes_; }
  // The Alt letters of the same sources, for the windows' Alt letters.
  std::map<std::string, char> mnemonicos;

private:
  std::vector<ClasseJanela> classes_;
  std::map<std::string, double> peso_;  // a text's weight: 1 / the classes that have it
};

} // namespace varredura
