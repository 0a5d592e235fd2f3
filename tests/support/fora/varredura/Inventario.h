#pragma once
// Every window a program has, known from its sources: the classes that
// derive, through the program's own classes, from QDialog, QMainWindow or
// QWizard, and the widgets that make themselves windows by their own flags
// (a tool window, a window that stays on top). A class that others derive
// from is their base, not a window of its own. Read from the source tree at
// the test's start, so that a window added to the code is in the list the
// same day.
//
// A window met on the screen is told by the texts it shows: each class's
// texts (captions, labels, titles, as its own code writes them, and those
// given to it where it is made) are weighed by how few classes have them,
// and the window is the class of its kind (main window or dialog), with its
// title among its texts when one has it, that it shows most of.

#include "support/fora/Acessivel.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace varredura {

struct ClasseJanela {
  std::string nome;                 // the class
  std::string arquivo;              // where it is declared, from the source root
  std::vector<std::string> textos;  // its literals as shown ('&' of a mnemonic left out)
  bool principal = false;           // a main window (QMainWindow), not a dialog
};

// The window classes under these folders of the source tree (e.g. "gdlumo",
// "platform"). Fails (fora::Falha) when a folder cannot be read.
std::vector<ClasseJanela> Inventario(const std::filesystem::path& fontes, const std::vector<std::string>& pastas);

// The Alt letter of each caption the sources give one ("&Avançar >": 'a'),
// by the caption as shown; a caption given different letters is left out.
std::map<std::string, char> Mnemonicos(const std::filesystem::path& fontes, const std::vector<std::string>& pastas);

class Reconhecedor {
public:
  explicit Reconhecedor(std::vector<ClasseJanela> classes);
  // The class of a window met, or empty when it shows none of their texts
  // enough to tell.
  std::string Classe(const fora::No& janela) const;
  // The texts of that class the window shows.
  std::vector<std::string> Textos(const fora::No& janela, const std::string& classe) const;
  const std::vector<ClasseJanela>& Classes() const { return classes_; }
  // Mnemonicos() of the same sources, for the windows' Alt letters.
  std::map<std::string, char> mnemonicos;

private:
  std::vector<ClasseJanela> classes_;
  std::map<std::string, double> peso_;  // a text's weight: 1 / the classes that have it
};

} // namespace varredura
