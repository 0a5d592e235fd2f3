/*
 * Reads a relocatable ELF object into the undefined symbols, functions, references and texts that
 * the symbol check works on. The whole file is loaded into a Reader, whose bounds-checked pointers
 * serve as the section, symbol and relocation tables. The order matters: symbols are read first to
 * give the functions their byte ranges, the ranges are sorted, and only then can relocations be
 * assigned to functions. Texts come last and need only the section table.
 */
#include "cmake/symbols/ObjectFile.h"

#include <cxxabi.h>
#include <elf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace symbols {

namespace {

// Owns the file's bytes. The pointers at() hands out lead into this buffer, so they are valid only
// while the Reader lives.
class Reader {
public:
  explicit Reader(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

  // A whole record at offset, or nullptr when the file is shorter.
  template <typename T>
  const T* at(std::uint64_t offset, std::uint64_t count = 1) const {
    // Dividing the remaining bytes, rather than multiplying count, keeps a huge count from
    // overflowing. In a 100-byte file, offset 40 leaves 60 bytes: two 24-byte records fit, and a
    // count of 3 gives nullptr.
    if (offset > bytes_.size() || count > (bytes_.size() - offset) / sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }
  std::string text(std::uint64_t tableOffset, std::uint64_t tableSize, std::uint64_t index) const {
    // An index or table outside the file yields an empty string, which callers treat as having no
    // name. The search for the terminator stops at the table's end, so an unterminated last name
    // cannot run past it.
    if (index >= tableSize || tableOffset > bytes_.size() || tableSize > bytes_.size() - tableOffset) return {};
    const char* begin = bytes_.data() + tableOffset + index;
    const char* end = bytes_.data() + tableOffset + tableSize;
    return std::string(begin, std::find(begin, end, '\0'));
  }
  const std::vector<char>& bytes() const { return bytes_; }

private:
  std::vector<char> bytes_;
};

// A half-open byte range, start included and end excluded, counted from the beginning of the
// function's section.
struct Function {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::string name;
};

} // namespace

// A name that cannot be demangled, such as a plain C one, comes back unchanged. The demangler
// allocates its result with malloc, hence the free deleter.
std::string demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                     &std::free);
  return status == 0 && plain ? std::string(plain.get()) : name;
}

// On failure error holds only a predicate ("is cut short"), which the caller puts after the
// object's path, and object may already be partly filled.
bool readObjectFile(const std::string& path, ObjectFile& object, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  const Reader file(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  const auto* header = file.at<Elf64_Ehdr>(0);
  // The tables are read in place as Elf64 structures, so another class, byte order or section
  // entry size would put fields at the wrong offsets. The null test must come first, since a file
  // shorter than the header gives no pointer.
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
      header->e_ident[EI_DATA] != ELFDATA2LSB || header->e_type != ET_REL ||
      header->e_shentsize != sizeof(Elf64_Shdr)) {
    error = "is not a 64-bit little-endian relocatable object";
    return false;
  }
  const auto* first = file.at<Elf64_Shdr>(header->e_shoff);
  if (!first) {
    error = "is cut short";
    return false;
  }
  // Past 0xff00 sections the count is kept in the first section's header.
  const std::uint64_t count = header->e_shnum ? header->e_shnum : first->sh_size;
  // The first header was fetched alone because it may hold the count; this second call checks that
  // the entire table lies within the file.
  const auto* sections = file.at<Elf64_Shdr>(header->e_shoff, count);
  if (!sections) {
    error = "is cut short";
    return false;
  }

  const Elf64_Shdr* symtab = nullptr;
  const Elf64_Word* extendedIndexes = nullptr;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (sections[i].sh_type == SHT_SYMTAB) symtab = &sections[i];
    if (sections[i].sh_type == SHT_SYMTAB_SHNDX)
      extendedIndexes = file.at<Elf64_Word>(sections[i].sh_offset, sections[i].sh_size / sizeof(Elf64_Word));
  }
  std::vector<std::string> names;
  std::vector<std::uint64_t> symbolSections;
  if (symtab) {
    const std::uint64_t symbolCount = symtab->sh_size / sizeof(Elf64_Sym);
    const auto* symbols = file.at<Elf64_Sym>(symtab->sh_offset, symbolCount);
    if (!symbols || symtab->sh_link >= count) {
      error = "has a damaged symbol table";
      return false;
    }
    const Elf64_Shdr& strings = sections[symtab->sh_link];
    // Both vectors stay parallel to the symbol table, unnamed symbols included, because
    // relocations refer to symbols by index.
    names.resize(symbolCount);
    symbolSections.resize(symbolCount);
    std::map<std::uint64_t, std::vector<Function>> bySection;
    for (std::uint64_t i = 0; i < symbolCount; ++i) {
      const Elf64_Sym& s = symbols[i];
      names[i] = file.text(strings.sh_offset, strings.sh_size, s.st_name);
      std::uint64_t section = s.st_shndx;
      // The symbol's own section field has 16 bits; SHN_XINDEX there means that the real index is
      // in the extended table, at the same position as the symbol.
      if (section == SHN_XINDEX && extendedIndexes) section = extendedIndexes[i];
      symbolSections[i] = section;
      if (names[i].empty()) continue;
      if (section == SHN_UNDEF) {
        object.undefined.insert(names[i]);
      } else if (ELF64_ST_TYPE(s.st_info) == STT_FUNC && section < count) {
        // The bare lookup creates the entry, so a function that refers to nothing is still listed.
        object.functions[names[i]];
        if (ELF64_ST_BIND(s.st_info) != STB_LOCAL) object.globalFunctions.insert(names[i]);
        // A function of size 0 is given one byte: starting at 0x40 it covers 0x40 to 0x41, so an
        // offset exactly at its start still finds it.
        bySection[section].push_back({s.st_value, s.st_value + std::max<std::uint64_t>(s.st_size, 1), names[i]});
      }
    }

    // What each function refers to: the relocations of the code sections,
    // each given to the function whose bytes it falls in.
    for (auto& [section, functions] : bySection)
      std::sort(functions.begin(), functions.end(), [](const Function& a, const Function& b) { return a.start < b.start; });
    // Finds the last function starting at or before offset, then checks that offset is inside it.
    // With ranges 0 to 16 and 32 to 50, offset 40 gives the second function, while 20 falls in the
    // gap and gives nullptr. This relies on the sort above.
    auto functionAt = [&](std::uint64_t section, std::uint64_t offset) -> const std::string* {
      const auto found = bySection.find(section);
      if (found == bySection.end()) return nullptr;
      const auto& functions = found->second;
      auto it = std::upper_bound(functions.begin(), functions.end(), offset,
                                 [](std::uint64_t o, const Function& f) { return o < f.start; });
      if (it == functions.begin()) return nullptr;
      --it;
      return offset < it->end ? &it->name : nullptr;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
      const Elf64_Shdr& rela = sections[i];
      // sh_info is the section being patched. Only executable ones count, so addresses stored in
      // data tables are not taken as references made by a function.
      if (rela.sh_type != SHT_RELA || rela.sh_info >= count || !(sections[rela.sh_info].sh_flags & SHF_EXECINSTR))
        continue;
      const std::uint64_t relocationCount = rela.sh_size / sizeof(Elf64_Rela);
      const auto* relocations = file.at<Elf64_Rela>(rela.sh_offset, relocationCount);
      if (!relocations) {
        error = "has a damaged relocation table";
        return false;
      }
      for (std::uint64_t r = 0; r < relocationCount; ++r) {
        const std::string* from = functionAt(rela.sh_info, relocations[r].r_offset);
        const std::uint64_t target = ELF64_R_SYM(relocations[r].r_info);
        // Symbol 0 is ELF's null symbol and names nothing; a relocation outside every known
        // function has no one to be credited to.
        if (!from || target == 0 || target >= names.size()) continue;
        // A named symbol is recorded as it stands, whether defined here or not. Otherwise the
        // target is looked up by position: a call to a function at 0x20 carries the addend 0x1c,
        // and adding 4 gives 0x20 again.
        if (!names[target].empty() && ELF64_ST_TYPE(symbols[target].st_info) != STT_SECTION) {
          object.functions[*from].insert(names[target]);
        } else if (const std::string* to = functionAt(symbolSections[target],
                                                      static_cast<std::uint64_t>(relocations[r].r_addend + 4))) {
          // A call to a local function of another section goes through
          // that section's symbol, its place in the addend, less the 4
          // bytes of the x86-64 call's own operand.
          if (*to != *from) object.functions[*from].insert(*to);
        }
      }
    }
  }

  // The texts of the data the code reads (string literals among them).
  for (std::uint64_t i = 0; i < count; ++i) {
    const Elf64_Shdr& s = sections[i];
    // Keeps initialised data that is loaded but not executed, which leaves out code, debug
    // sections and zero-filled storage.
    if (s.sh_type != SHT_PROGBITS || !(s.sh_flags & SHF_ALLOC) || (s.sh_flags & SHF_EXECINSTR)) continue;
    const char* begin = file.at<char>(s.sh_offset, s.sh_size);
    if (!begin) continue;
    const char* end = begin + s.sh_size;
    // Cuts the section at its zero bytes and drops empty pieces: "ab", two zeros and "cd" give the
    // texts "ab" and "cd". Nothing tells strings from other data, so the bytes of numbers can turn
    // up as texts too.
    for (const char* p = begin; p < end;) {
      const char* stop = std::find(p, end, '\0');
      if (stop > p) object.texts.emplace_back(p, stop);
      p = stop + 1;
    }
  }
  return true;
}

} // namespace symbols
