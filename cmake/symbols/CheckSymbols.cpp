// Checks the shape of the code by what its compiled objects call, not by
// how the source is written: a rules file names what may not be called
// (the file writers and movers, the accessors of the data folder's path)
// and the translation units that may call it, each with why; every other
// translation unit that calls it fails the check, naming the call.
//
//   suite_check_symbols --name NAME --build-root DIR --objects LIST
//                       --rules FILE [--rules FILE...] [--as FOLDER] [--all]
//
// LIST holds the objects read, one path a line. A translation unit is
// named by its source's path from the checkout's root, found from the
// object's path under DIR (FOLDER/CMakeFiles/TARGET.dir/SOURCE.o); --as
// judges every object as a source of FOLDER instead (the samples of the
// check's own test). --all sets the named places aside and shows every
// call found.
//
// Rules, one a line, fields split by "|" ("#" begins a comment line):
//   scope   | PREFIX                   only these translation units are judged
//   call    | LABEL | PATTERNS         what may not be called
//   output  | LABEL | PATTERNS         what puts bytes into an opened file
//   allow   | PLACE | LABELS | WHY     PLACE may call LABELS ("*": every one)
//   reads   | PLACE | LABELS | WHY     as allow, for a place that only reads or
//                                      locks what it opens: it may reach no
//                                      output, itself or through functions of
//                                      ours (an "allow" place answers for its
//                                      own writes)
// PLACE is a translation unit, or a folder when it ends in "/". PATTERNS are
// split by ";": a glob matched against the demangled names the object uses
// without defining them, or "TEXT" (quoted): a text of the object's data
// that holds TEXT as a whole path component, whatever its case. PATTERNS
// split by " and " must all match, each part by one of its patterns.
// An entry that no longer matches anything fails the check too, so the
// list only holds what the code still does.
#include "cmake/symbols/ObjectFile.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using symbols::ObjectFile;

namespace {

std::string trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(trim(part));
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One alternative of a pattern: a glob on a symbol, or a path component of
// a text.
struct Pattern {
  std::string glob;
  std::string component;  // lower case; empty for a glob
};
using Alternatives = std::vector<Pattern>;

struct Rule {
  std::string label;
  std::vector<Alternatives> parts;  // every part must match
  bool output = false;
};

struct Entry {
  std::string kind;  // allow, reads
  std::string place;
  std::set<std::string> labels;  // empty: every one
  std::string why;
  std::string where;  // file:line
  std::set<std::string> used;
};

bool covers(const std::string& place, const std::string& unit) {
  if (!place.empty() && place.back() == '/') return unit.compare(0, place.size(), place) == 0;
  return unit == place;
}

struct Rules {
  std::vector<std::string> scopes;
  std::vector<Rule> rules;
  std::vector<Entry> entries;
  std::vector<std::string> files;

  bool inScope(const std::string& unit) const {
    if (scopes.empty()) return true;
    return std::any_of(scopes.begin(), scopes.end(), [&](const std::string& s) { return covers(s, unit); });
  }
  // Whether what the unit writes is its own to answer for: the places
  // named with "allow".
  bool answers(const std::string& unit) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.kind == "allow" && covers(e.place, unit); });
  }
};

std::vector<std::string> splitWord(const std::string& text, const std::string& word) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  for (std::string::size_type at; (at = text.find(word, begin)) != std::string::npos; begin = at + word.size())
    parts.push_back(trim(text.substr(begin, at - begin)));
  parts.push_back(trim(text.substr(begin)));
  return parts;
}

bool parsePatterns(const std::string& text, std::vector<Alternatives>& parts) {
  for (const std::string& part : splitWord(text, " and ")) {
    Alternatives alternatives;
    for (const std::string& one : split(part, ';')) {
      if (one.empty()) continue;
      if (one.size() >= 2 && one.front() == '"' && one.back() == '"')
        alternatives.push_back({{}, lower(one.substr(1, one.size() - 2))});
      else
        alternatives.push_back({one, {}});
    }
    if (alternatives.empty()) return false;
    parts.push_back(std::move(alternatives));
  }
  return !parts.empty();
}

bool readRules(const std::string& path, Rules& rules, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  rules.files.push_back(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    if (trim(line).empty() || trim(line).front() == '#') continue;
    const std::vector<std::string> f = split(line, '|');
    const std::string& kind = f[0];
    if (kind == "scope" && f.size() == 2) {
      rules.scopes.push_back(f[1]);
    } else if ((kind == "call" || kind == "output") && f.size() == 3) {
      Rule rule{f[1], {}, kind == "output"};
      if (rule.label.empty() || !parsePatterns(f[2], rule.parts)) {
        error = where + ": a rule needs a label and patterns";
        return false;
      }
      rules.rules.push_back(std::move(rule));
    } else if ((kind == "allow" || kind == "reads") && f.size() == 4 && !f[1].empty() && !f[3].empty()) {
      Entry entry{kind, f[1], {}, f[3], where, {}};
      if (f[2] != "*")
        for (const std::string& label : split(f[2], ',')) entry.labels.insert(label);
      for (const std::string& label : entry.labels) {
        if (std::none_of(rules.rules.begin(), rules.rules.end(),
                         [&](const Rule& r) { return !r.output && r.label == label; })) {
          error = where + ": no rule is labelled \"" + label + "\" above this line";
          return false;
        }
      }
      rules.entries.push_back(std::move(entry));
    } else {
      error = where + ": not a rule: " + line;
      return false;
    }
  }
  return true;
}

// A translation unit: its objects (an object library's object may be listed
// under several targets) and what they hold.
struct Unit {
  std::set<std::string> undefined;
  std::set<std::string> texts;
  std::map<std::string, std::set<std::string>> functions;
};

std::string unitOf(const fs::path& object, const fs::path& buildRoot, const std::string& as) {
  const std::string text = fs::absolute(object).lexically_normal().generic_string();
  const auto files = text.find("/CMakeFiles/");
  const auto dir = files == std::string::npos ? std::string::npos : text.find(".dir/", files);
  if (dir == std::string::npos) return object.filename().string();
  std::string source = text.substr(dir + 5);
  if (source.size() > 2 && source.compare(source.size() - 2, 2, ".o") == 0) source.resize(source.size() - 2);
  for (std::string::size_type at; (at = source.find("__/")) != std::string::npos;) source.replace(at, 3, "../");
  if (!as.empty()) return (fs::path(as) / fs::path(source).filename()).generic_string();
  const fs::path folder = fs::path(text.substr(0, files)).lexically_relative(fs::absolute(buildRoot).lexically_normal());
  return (folder / source).lexically_normal().generic_string();
}

class Checker {
public:
  explicit Checker(Rules& rules) : rules_(rules) {
    for (const Rule& rule : rules_.rules)
      if (rule.output)
        for (const Alternatives& part : rule.parts)
          for (const Pattern& p : part) outputPatterns_.insert(&p);
  }

  void add(const std::string& name, ObjectFile&& object) {
    Unit& unit = units_[name];
    unit.undefined.insert(object.undefined.begin(), object.undefined.end());
    unit.texts.insert(object.texts.begin(), object.texts.end());
    for (auto& [function, refs] : object.functions) {
      unit.functions[function].insert(refs.begin(), refs.end());
      if (object.globalFunctions.count(function)) definedIn_[function].insert(name);
    }
  }

  // The calls of one unit that its rules forbid: label -> a symbol seen.
  std::map<std::string, std::string> calls(const std::string& name) {
    const Unit& unit = units_.at(name);
    std::map<const Pattern*, std::string> seen;  // each glob the unit matches, with a symbol
    for (const std::string& symbol : unit.undefined)
      for (const Pattern* p : patternsOf(symbol)) seen.emplace(p, demangled(symbol));
    std::map<std::string, std::string> found;
    for (const Rule& rule : rules_.rules) {
      if (rule.output) continue;
      std::string example;
      bool all = true;
      for (const Alternatives& part : rule.parts) {
        std::optional<std::string> one;
        for (const Pattern& p : part) {
          if (p.component.empty()) {
            if (const auto it = seen.find(&p); it != seen.end()) one = it->second;
          } else {
            for (const std::string& text : unit.texts)
              if (!one && namesComponent(text, p.component)) one = "\"" + text + "\"";
          }
          if (one) break;
        }
        if (!one) {
          all = false;
          break;
        }
        example += (example.empty() ? "" : " and ") + *one;
      }
      if (all) found[rule.label] = example;
    }
    return found;
  }

  // How one unit reaches an output: empty when it does not.
  std::string reachesOutput(const std::string& name) {
    const Unit& unit = units_.at(name);
    for (const auto& [function, refs] : unit.functions) {
      if (const std::optional<std::string> direct = outputAmong(refs))
        return demangled(function) + " calls " + *direct;
      for (const std::string& ref : refs) {
        const auto defined = definedIn_.find(ref);
        if (defined == definedIn_.end() || defined->second.count(name)) continue;
        if (const std::string chain = globalReach(ref); !chain.empty())
          return demangled(function) + " calls " + chain;
      }
    }
    return {};
  }

  const std::map<std::string, Unit>& units() const { return units_; }

private:
  bool matches(const Pattern& p, const std::string& symbol) {
    return fnmatch(p.glob.c_str(), demangled(symbol).c_str(), FNM_NOESCAPE) == 0;
  }
  static bool namesComponent(const std::string& text, const std::string& component) {
    const std::string lowered = lower(text);
    for (std::string::size_type at = lowered.find(component); at != std::string::npos;
         at = lowered.find(component, at + 1)) {
      const bool before = at == 0 || lowered[at - 1] == '/' || lowered[at - 1] == '\\';
      const std::string::size_type after = at + component.size();
      if (before && (after == lowered.size() || lowered[after] == '/' || lowered[after] == '\\')) return true;
    }
    return false;
  }
  // Every glob of the rules that the symbol matches.
  const std::vector<const Pattern*>& patternsOf(const std::string& symbol) {
    auto it = patterns_.find(symbol);
    if (it != patterns_.end()) return it->second;
    std::vector<const Pattern*> found;
    for (const Rule& rule : rules_.rules)
      for (const Alternatives& part : rule.parts)
        for (const Pattern& p : part)
          if (p.component.empty() && matches(p, symbol)) found.push_back(&p);
    return patterns_.emplace(symbol, std::move(found)).first->second;
  }
  bool isOutput(const std::string& symbol) {
    const std::vector<const Pattern*>& found = patternsOf(symbol);
    return std::any_of(found.begin(), found.end(), [&](const Pattern* p) { return outputPatterns_.count(p) > 0; });
  }
  std::optional<std::string> outputAmong(const std::set<std::string>& refs) {
    for (const std::string& ref : refs)
      if (isOutput(ref)) return demangled(ref);
    return std::nullopt;
  }
  // Whether a global function of ours reaches an output, as the chain of
  // calls that does; calls into a place that answers for its own writes
  // end the search.
  std::string globalReach(const std::string& function) {
    const auto known = reach_.find(function);
    if (known != reach_.end()) return known->second;
    reach_[function] = {};  // a call back into itself adds nothing
    std::string chain;
    for (const std::string& unit : definedIn_.at(function)) {
      if (rules_.answers(unit)) continue;
      const std::set<std::string>& refs = units_.at(unit).functions.at(function);
      if (const std::optional<std::string> direct = outputAmong(refs)) {
        chain = demangled(function) + " (" + unit + "), which calls " + *direct;
        break;
      }
      for (const std::string& ref : refs) {
        if (!definedIn_.count(ref)) continue;
        if (const std::string further = globalReach(ref); !further.empty()) {
          chain = demangled(function) + " (" + unit + "), which calls " + further;
          break;
        }
      }
      if (!chain.empty()) break;
    }
    reach_[function] = chain;
    return chain;
  }
  // Demangled, without the library's ABI tags ("[abi:cxx11]"), which say
  // nothing of what is called.
  const std::string& demangled(const std::string& symbol) {
    auto it = demangled_.find(symbol);
    if (it == demangled_.end()) {
      std::string name = symbols::demangle(symbol);
      for (std::string::size_type at; (at = name.find("[abi:")) != std::string::npos;) {
        const auto end = name.find(']', at);
        if (end == std::string::npos) break;
        name.erase(at, end - at + 1);
      }
      it = demangled_.emplace(symbol, std::move(name)).first;
    }
    return it->second;
  }

  Rules& rules_;
  std::map<std::string, Unit> units_;
  std::map<std::string, std::set<std::string>> definedIn_;
  std::map<std::string, std::string> reach_;
  std::set<const Pattern*> outputPatterns_;
  std::map<std::string, std::vector<const Pattern*>> patterns_;
  std::map<std::string, std::string> demangled_;
};

int usage(const std::string& why) {
  std::cerr << "suite_check_symbols: " << why
            << "\nusage: suite_check_symbols --name NAME --build-root DIR --objects LIST --rules FILE"
               " [--rules FILE...] [--as FOLDER] [--all]\n";
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  std::string name, buildRoot, as;
  std::vector<std::string> objectLists, ruleFiles;
  bool all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--name" && hasValue) name = argv[++i];
    else if (arg == "--build-root" && hasValue) buildRoot = argv[++i];
    else if (arg == "--objects" && hasValue) objectLists.push_back(argv[++i]);
    else if (arg == "--rules" && hasValue) ruleFiles.push_back(argv[++i]);
    else if (arg == "--as" && hasValue) as = argv[++i];
    else if (arg == "--all") all = true;
    else return usage("unknown argument " + arg);
  }
  if (name.empty() || buildRoot.empty() || objectLists.empty() || ruleFiles.empty()) return usage("missing argument");

  Rules rules;
  std::string error;
  for (const std::string& file : ruleFiles)
    if (!readRules(file, rules, error)) return usage(error);
  if (all)
    rules.entries.erase(std::remove_if(rules.entries.begin(), rules.entries.end(),
                                       [](const Entry& e) { return !e.labels.empty(); }),
                        rules.entries.end());

  // Every object listed is read: one missing or unreadable fails the check,
  // never passes it.
  Checker checker(rules);
  std::set<std::string> seen;
  std::size_t objects = 0;
  for (const std::string& list : objectLists) {
    std::ifstream in(list);
    if (!in) return usage(list + ": cannot be read");
    std::string line;
    while (std::getline(in, line)) {
      line = trim(line);
      if (line.empty() || !seen.insert(fs::path(line).lexically_normal().string()).second) continue;
      ObjectFile object;
      if (!symbols::readObjectFile(line, object, error)) {
        std::cerr << name << ": the object " << line << " " << error << ": build the test build first\n";
        return 1;
      }
      checker.add(unitOf(line, buildRoot, as), std::move(object));
      ++objects;
    }
  }
  if (objects == 0) {
    std::cerr << name << ": no object was listed: nothing would be checked\n";
    return 1;
  }

  std::vector<std::string> faults, unverified;
  std::size_t judged = 0, named = 0;
  for (const auto& [unit, contents] : checker.units()) {
    if (!rules.inScope(unit)) continue;
    ++judged;
    std::map<std::string, std::string> found = checker.calls(unit);
    std::vector<std::string> readsOnly;
    bool anyAllowed = false;
    for (auto it = found.begin(); it != found.end();) {
      bool allowed = false;
      for (Entry& e : rules.entries) {
        if (!covers(e.place, unit)) continue;
        if (!e.labels.empty() && !e.labels.count(it->first)) continue;
        allowed = true;
        e.used.insert(it->first);
        if (e.kind == "reads") readsOnly.push_back(e.where);
      }
      anyAllowed = anyAllowed || allowed;
      it = allowed ? found.erase(it) : std::next(it);
    }
    if (anyAllowed) ++named;
    if (!found.empty()) {
      std::string line = unit + ":";
      const char* separator = " ";
      for (const auto& [label, symbol] : found) {
        line += separator + label + " [" + symbol + "]";
        separator = "; ";
      }
      faults.push_back(line);
    }
    if (!readsOnly.empty()) {
      if (const std::string chain = checker.reachesOutput(unit); !chain.empty())
        unverified.push_back(unit + " (" + readsOnly.front() + "): " + chain);
    }
  }

  std::vector<std::string> stale;
  for (const Entry& e : rules.entries) {
    if (e.labels.empty() && e.used.empty()) stale.push_back(e.where + ": " + e.place + " calls none of them");
    for (const std::string& label : e.labels)
      if (!e.used.count(label)) stale.push_back(e.where + ": " + e.place + " no longer calls " + label);
  }

  std::ostringstream rulesNamed;
  for (std::size_t i = 0; i < rules.files.size(); ++i) rulesNamed << (i ? ", " : "") << rules.files[i];
  if (!faults.empty()) {
    std::cout << name << ": translation units that call what only the places named in " << rulesNamed.str()
              << " may call:\n";
    for (const std::string& f : faults) std::cout << "  " << f << '\n';
  }
  if (!unverified.empty()) {
    std::cout << name << ": named as only reading what they open, yet they write:\n";
    for (const std::string& u : unverified) std::cout << "  " << u << '\n';
  }
  if (!stale.empty()) {
    std::cout << name << ": entries that no longer match anything (take them out):\n";
    for (const std::string& s : stale) std::cout << "  " << s << '\n';
  }
  if (!faults.empty() || !unverified.empty() || !stale.empty()) return 1;
  std::cout << name << ": " << judged << " translation units judged (" << objects << " objects read), " << named
            << " of them named with their reason in " << rulesNamed.str() << '\n';
  return 0;
}
