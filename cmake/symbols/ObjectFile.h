#pragma once
// What one compiled object (an ELF relocatable file) says of its code: the
// symbols it uses without defining them, what each function defined in it
// refers to, and the texts of its data. Read from the file itself, so that
// the checks see what the compiler made of the source, however it was
// written.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace symbols {

struct ObjectFile {
  // Symbols used here and defined elsewhere (mangled).
  std::set<std::string> undefined;
  // Every function defined here (mangled), local ones included, with the
  // symbols its code refers to. A call from one function to a local one in
  // the same section needs no relocation and is not seen; calls between
  // global functions are.
  std::map<std::string, std::set<std::string>> functions;
  // The global functions among them.
  std::set<std::string> globalFunctions;
  // The texts of its data sections, each up to its terminating NUL.
  std::vector<std::string> texts;
};

// Reads the object; false with the reason when it is not one.
bool readObjectFile(const std::string& path, ObjectFile& object, std::string& error);

// The name as a reader of C++ writes it ("vtable for X", "ns::f(int)"); a C
// name as it is.
std::string demangle(const std::string& name);

} // namespace symbols
