#pragma once
// Every window a program has, known from its sources: the classes that
// derive, through the program's own classes, from QDialog, QMainWindow or
// QWizard, and the widgets that make themselves windows by their own flags
// (a tool window, a window that stays on top). A class that others derive
// from is their base, not a window of its own. Listed at build time
// (EscreveInventario, a step of the test build that runs again whenever a
// source of the program changes) into a file the sweep reads, so that a
// window added to the code is in the list the same day.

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
  bool operator==(const ClasseJanela&) const = default;
};

// The window classes under these folders of the source tree (e.g. "gdlumo",
// "platform"). Fails (fora::Falha) when a folder cannot be read or holds no
// window.
std::vector<ClasseJanela> Inventario(const std::filesystem::path& fontes, const std::vector<std::string>& pastas);

// The Alt letter of each caption the sources give one ("&Avançar >": 'a'),
// by the caption as shown; a caption given different letters is left out.
std::map<std::string, char> Mnemonicos(const std::filesystem::path& fontes, const std::vector<std::string>& pastas);

// A program's windows and Alt letters, as the build wrote them.
struct Janelas {
  std::vector<ClasseJanela> classes;
  std::map<std::string, char> mnemonicos;
  bool operator==(const Janelas&) const = default;
};
// Written whole (a new file put in place), one record a line.
void EscreveInventario(const std::filesystem::path& arquivo, const Janelas& janelas);
// Fails (fora::Falha) when the file is missing, unreadable, malformed or
// lists no window: the sweep never runs on an empty list.
Janelas LeInventario(const std::filesystem::path& arquivo);

} // namespace varredura
