/*
 * Reads C++ sources as plain text, without a compiler, to find the window classes and the texts
 * each one shows, and stores the result in a line-based file. Inventario loads the sources through
 * Le and then makes several passes over that one list. Each pass fills maps that later ones read,
 * so their order matters. Mnemonicos reads the raw files itself, because Le drops the '&' it looks
 * for. EscreveInventario and LeInventario are the two ends of one format and have to change
 * together.
 */
#include "support/fora/varredura/Inventario.h"

#include "support/fora/Processo.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace varredura {

namespace {

struct Literal {
  // The offset of its opening quote in Fonte::codigo. Le adds literals in rising order, and the
  // walk over member definitions depends on that.
  std::size_t onde;  // its place in the code without comments
  std::string texto;
};

struct Fonte {
  std::string arquivo;  // from the source root
  std::string codigo;   // comments left out, each literal's text as ""
  std::vector<Literal> literais;
};

// The text as the screen shows it: escapes read, a mnemonic's '&' gone.
std::string Mostrado(const std::string& cru) {
  std::string r;
  for (std::size_t i = 0; i < cru.size(); ++i) {
    char c = cru[i];
    // Only \n and \t are translated; any other escape gives the character after the backslash, so
    // \" gives a quote. A backslash at the very end is kept.
    if (c == '\\' && i + 1 < cru.size()) {
      const char e = cru[++i];
      c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
    } else if (c == '&') {
      // "&&" stands for one visible '&': "&Salvar && sair" becomes "Salvar & sair".
      if (i + 1 < cru.size() && cru[i + 1] == '&') ++i;
      else continue;
    }
    r += c;
  }
  return r;
}

// Splits a file into code and literals in one pass. With the texts out of the code, a brace,
// semicolon or class name inside a caption cannot mislead the patterns run over it later.
Fonte Le(const fs::path& caminho, const std::string& relativo) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw fora::Falha("cannot read " + caminho.string());
  const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Fonte f{relativo, {}, {}};
  f.codigo.reserve(t.size());
  // Where the code stood after the last string literal: one that follows it
  // with only blanks between is the same text, as the compiler joins them.
  std::size_t aposLiteral = std::string::npos;
  for (std::size_t i = 0; i < t.size();) {
    // Stops before the line break, which is then copied as code: the patterns for definitions need
    // the line starts.
    if (t.compare(i, 2, "//") == 0) {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (t.compare(i, 2, "/*") == 0) {
      const std::size_t fim = t.find("*/", i + 2);
      i = fim == std::string::npos ? t.size() : fim + 2;
      // The blank keeps the words on either side of a comment apart, and still lets two literals
      // with a comment between them join.
      f.codigo += ' ';
    } else if (t[i] == '"' || t[i] == '\'') {
      const char aspa = t[i];
      std::string cru;
      // A quote left open ends with its line, so a lone apostrophe cannot swallow the rest of the
      // file.
      for (++i; i < t.size() && t[i] != aspa && t[i] != '\n'; ++i) {
        // The backslash is copied along with what follows it, so an escaped quote does not end the
        // literal.
        if (t[i] == '\\' && i + 1 < t.size()) cru += t[i++];
        cru += t[i];
      }
      ++i;
      // "Abrir " "arquivo" becomes one text at the first one's offset, while u("a"), u("b") stay
      // two because of the characters between. When aposLiteral is set there is at least one
      // literal, so back() is valid.
      const bool junta = aspa == '"' && aposLiteral != std::string::npos &&
                         f.codigo.find_first_not_of(" \t\r\n", aposLiteral) == std::string::npos;
      if (junta) f.literais.back().texto += Mostrado(cru);
      else if (aspa == '"') f.literais.push_back({f.codigo.size(), Mostrado(cru)});
      // The empty pair marks the literal's place in the code. A character literal leaves its pair
      // too, but no text, and it breaks a run of joined strings.
      f.codigo += aspa;
      f.codigo += aspa;
      aposLiteral = aspa == '"' ? f.codigo.size() : std::string::npos;
    } else {
      f.codigo += t[i++];
    }
  }
  return f;
}

// A byte from 0x80 up belongs to a multibyte UTF-8 character and counts as a letter, so accented
// text passes; "..." and "100" do not.
bool TemLetra(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

std::string Apara(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\n\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\n\r") - a + 1);
}

} // namespace

std::vector<ClasseJanela> Inventario(const fs::path& fontes, const std::vector<std::string>& pastas) {
  std::vector<Fonte> arquivos;
  for (const std::string& pasta : pastas) {
    std::error_code erro;
    fs::recursive_directory_iterator it(fontes / pasta, erro), fim;
    if (erro) throw fora::Falha("cannot list " + (fontes / pasta).string() + ": " + erro.message());
    for (; it != fim; it.increment(erro)) {
      if (erro) throw fora::Falha("cannot list " + (fontes / pasta).string() + ": " + erro.message());
      const auto ext = it->path().extension();
      if (it->is_regular_file() && (ext == ".h" || ext == ".cpp"))
        arquivos.push_back(Le(it->path(), fs::relative(it->path(), fontes).string()));
    }
  }
  // Directory order is not fixed. Sorted, the same sources give the same inventory, and when two
  // files declare a class of the same name the later path wins.
  std::sort(arquivos.begin(), arquivos.end(), [](const Fonte& a, const Fonte& b) { return a.arquivo < b.arquivo; });

  // Every class with its bases, and where it is declared.
  struct Declarada {
    std::vector<std::string> bases;
    std::string arquivo;
  };
  std::map<std::string, Declarada> classes;
  // Matches only declarations with a base list: "class TFoAbre final : public QDialog {" gives
  // "TFoAbre" and "public QDialog ". A class without bases never enters the map.
  const std::regex declaracao(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
  const std::regex base(R"((?:public|protected|private)?\s*(?:virtual\s+)?([\w:]+)(?:<[^>]*>)?\s*(?:,|$))");
  for (const Fonte& f : arquivos)
    for (std::sregex_iterator m(f.codigo.begin(), f.codigo.end(), declaracao), fim; m != fim; ++m) {
      Declarada d{{}, f.arquivo};
      const std::string lista = (*m)[2];
      for (std::sregex_iterator b(lista.begin(), lista.end(), base), bf; b != bf; ++b) {
        std::string nome = (*b)[1];
        // Classes are keyed by their bare name, so a qualified base such as "ui::TBase" is cut to
        // "TBase" to be found there.
        if (const auto p = nome.rfind("::"); p != std::string::npos) nome = nome.substr(p + 2);
        if (!nome.empty()) d.bases.push_back(nome);
      }
      classes[(*m)[1]] = d;
    }

  // The code and literals of each class: from a definition of one of its
  // members (a line that starts with it) to the next definition; what comes
  // before any (helpers of the file) belongs to the windows of the file.
  std::map<std::string, std::string> codigo;
  std::map<std::string, std::set<std::string>> textos;
  std::map<std::string, std::set<std::string>> textosDoArquivo;  // file -> texts outside members
  std::map<std::string, std::set<std::string>> classesDoArquivo;  // file -> classes defined there
  // In "void TFoAbre::Abre(" this captures TFoAbre. The line must not start with a blank, '#' or
  // '}', which keeps indented calls inside bodies from passing for definitions.
  const std::regex membro(R"((?:^|\n)(?=[^\s#}])[^\n;{]*?\b(\w+)::~?\w+\s*\()");
  for (const Fonte& f : arquivos) {
    std::vector<std::pair<std::size_t, std::string>> inicios;
    // A qualifier that is not a known class, such as a namespace, starts no stretch: the owner
    // before it goes on.
    for (std::sregex_iterator m(f.codigo.begin(), f.codigo.end(), membro), fim; m != fim; ++m)
      if (classes.count((*m)[1])) inicios.push_back({static_cast<std::size_t>(m->position(1)), (*m)[1]});
    for (const auto& [nome, d] : classes)
      if (d.arquivo == f.arquivo) classesDoArquivo[f.arquivo].insert(nome);
    auto atual = inicios.begin();
    std::string dono;
    std::size_t de = 0;
    // Adds the stretch from de up to ate to the current owner's code. Before the first definition
    // there is no owner, and nothing is added.
    const auto fecha = [&](std::size_t ate) {
      if (!dono.empty()) codigo[dono] += f.codigo.substr(de, ate - de);
    };
    for (const Literal& l : f.literais) {
      // Definitions and literals both come in order of offset, so one forward walk gives each
      // literal to the last definition that starts before it.
      while (atual != inicios.end() && atual->first <= l.onde) {
        fecha(atual->first);
        dono = atual->second;
        de = atual->first;
        classesDoArquivo[f.arquivo].insert(dono);
        ++atual;
      }
      const std::string t = Apara(l.texto);
      // Sizes are in bytes: "Ok" is too short, "Não" has four. The same test is repeated for the
      // texts given at creation and for helper texts; keep the three alike.
      if (t.size() < 3 || !TemLetra(t)) continue;
      (dono.empty() ? textosDoArquivo[f.arquivo] : textos[dono]).insert(t);
    }
    // Definitions after the last literal still have to be closed, or their code would be absent
    // from the search for window flags below.
    while (atual != inicios.end()) {
      fecha(atual->first);
      dono = atual->second;
      de = atual->first;
      classesDoArquivo[f.arquivo].insert(dono);
      ++atual;
    }
    fecha(f.codigo.size());
  }

  // The texts given to a class where it is made ("TFoAbre f(this, u(\"Abrir\"));"),
  // or to a function its own file defines to show it ("ExecutaAbre(..., u(\"Abrir\"))"):
  // from the name to the end of the statement.
  std::map<std::string, std::string> feitoPor;  // a name that makes a window -> the class
  // Those texts, apart: given where a window is made, not by its own code,
  // so not shown by the windows derived from it.
  std::map<std::string, std::set<std::string>> dados;
  std::map<std::string, int> definicoes;
  for (const auto& [nome, d] : classes)
    if (!d.bases.empty()) feitoPor[nome] = nome;
  // No ':' may come before the name, which leaves member definitions out, and a '{' must follow
  // the parameters, which leaves out declarations and calls.
  const std::regex funcaoLivre(R"((?:^|\n)(?=[^\s#}])[^\n;{(:]*?\b(\w+)\s*\([^;{]*\)\s*\{)");
  for (const Fonte& f : arquivos) {
    if (!f.arquivo.ends_with(".cpp")) continue;
    const std::string h = f.arquivo.substr(0, f.arquivo.size() - 4) + ".h";
    std::vector<std::string> daqui;
    for (const auto& [nome, d] : classes)
      if (d.arquivo == h) daqui.push_back(nome);
    // Only a header that declares exactly one known class tells which window the functions of its
    // .cpp show.
    if (daqui.size() != 1) continue;
    for (std::sregex_iterator m(f.codigo.begin(), f.codigo.end(), funcaoLivre), fim; m != fim; ++m) {
      // A function of the program's own, named as its code names them
      // ("ExecutaAbreDeclaracao"), not a small helper a file keeps for itself.
      const std::string n = (*m)[1];
      if (n.size() < 6 || !std::isupper(static_cast<unsigned char>(n[0])) || classes.count(n)) continue;
      // A name defined more than once points to no single class and is dropped. The count is kept,
      // so a third definition does not bring it back.
      if (++definicoes[n] == 1) feitoPor[n] = daqui.front();
      else feitoPor.erase(n);
    }
  }
  for (const Fonte& f : arquivos)
    for (const auto& [nome, classe] : feitoPor) {
      for (std::size_t p = f.codigo.find(nome); p != std::string::npos; p = f.codigo.find(nome, p + nome.size())) {
        // The name must be a whole identifier: TFoAbre is not found within TFoAbreNovo.
        const bool inteiro = (p == 0 || !(std::isalnum(static_cast<unsigned char>(f.codigo[p - 1])) || f.codigo[p - 1] == '_')) &&
                             (p + nome.size() >= f.codigo.size() ||
                              !(std::isalnum(static_cast<unsigned char>(f.codigo[p + nome.size()])) || f.codigo[p + nome.size()] == '_'));
        if (!inteiro || f.codigo.compare(p + nome.size(), 2, "::") == 0) continue;
        // Literals are empty in codigo, so a ';' inside a caption does not end the statement
        // early. A class declaration stops at its '{', before its members.
        const std::size_t fim = f.codigo.find_first_of(";{", p);
        for (const Literal& l : f.literais)
          if (l.onde > p && l.onde < fim)
            if (const std::string t = Apara(l.texto); t.size() >= 3 && TemLetra(t)) dados[classe].insert(t);
      }
    }

  // The windows: QDialog, QMainWindow and QWizard through the classes here,
  // and widgets whose own code gives them the flags of a window.
  std::set<std::string> janelas;
  const std::regex bandeiras(R"(setWindowFlags\s*\(\s*Qt::(Window|Tool|Dialog)\b)");
  // Repeats until a pass adds nothing, because a class may come before its base in the map. With A
  // derived from B and B from QDialog, the first pass adds B, the second A, and the third ends the
  // loop.
  for (bool cresceu = true; cresceu;) {
    cresceu = false;
    for (const auto& [nome, d] : classes) {
      if (janelas.count(nome)) continue;
      bool e = false;
      for (const std::string& b : d.bases)
        e = e || b == "QDialog" || b == "QMainWindow" || b == "QWizard" || janelas.count(b);
      const bool widget = std::find(d.bases.begin(), d.bases.end(), "QWidget") != d.bases.end();
      // Only code from member definitions outside the class body is searched, and the window flag
      // must be the first in the call. The \b keeps Qt::WindowStaysOnTopHint from matching as
      // Qt::Window.
      if (e || (widget && std::regex_search(codigo[nome], bandeiras))) {
        janelas.insert(nome);
        cresceu = true;
      }
    }
  }
  std::set<std::string> bases;
  for (const std::string& j : janelas)
    for (const std::string& b : classes[j].bases) bases.insert(b);

  // A window whose controls a helper of its own folder makes (a file it
  // includes that holds no window) shows that helper's texts too.
  std::map<std::string, const Fonte*> porArquivo;
  for (const Fonte& f : arquivos) porArquivo[f.arquivo] = &f;
  const auto textosDe = [&](const std::string& arquivo) {
    std::set<std::string> t;
    if (const auto f = porArquivo.find(arquivo); f != porArquivo.end())
      for (const Literal& l : f->second->literais)
        if (const std::string x = Apara(l.texto); x.size() >= 3 && TemLetra(x)) t.insert(x);
    return t;
  };
  // True when the file neither declares a window nor defines a member of one. A path that was not
  // loaded passes too, and textosDe then gives no texts for it.
  const auto semJanela = [&](const std::string& arquivo) {
    return std::none_of(janelas.begin(), janelas.end(), [&](const std::string& j) {
      return classes[j].arquivo == arquivo || classesDoArquivo[arquivo].count(j);
    });
  };
  std::map<std::string, std::set<std::string>> dosAjudantes;  // window -> texts of its helpers
  for (const Fonte& f : arquivos) {
    std::vector<std::string> donos;
    for (const std::string& j : janelas)
      if (classes[j].arquivo == f.arquivo || classesDoArquivo[f.arquivo].count(j)) donos.push_back(j);
    if (donos.empty()) continue;
    const fs::path pasta = fs::path(f.arquivo).parent_path();
    for (const Literal& l : f.literais) {
      const std::string_view antes = std::string_view(f.codigo).substr(0, l.onde);
      const auto p = antes.find_last_not_of(" \t");
      // Le leaves an include as #include "" with its path among the literals, so a literal right
      // after that word is an included file.
      if (p == std::string_view::npos || !antes.substr(0, p + 1).ends_with("#include")) continue;
      const fs::path incluido(l.texto);
      // Both paths are compared as written from the source root: in gdlumo/A.cpp, "gdlumo/B.h"
      // counts and "B.h" does not.
      if (incluido.parent_path() != pasta || incluido.extension() != ".h") continue;
      const std::string h = incluido.string();
      const std::string cpp = fs::path(incluido).replace_extension(".cpp").string();
      if (!semJanela(h) || !semJanela(cpp)) continue;
      for (const std::string& j : donos)
        for (const std::string& arquivo : {h, cpp}) {
          const auto t = textosDe(arquivo);
          dosAjudantes[j].insert(t.begin(), t.end());
        }
    }
  }

  std::vector<ClasseJanela> r;
  for (const std::string& nome : janelas) {
    // A window that another window derives from is left out of the list, but its texts reach the
    // derived ones through the loop below.
    if (bases.count(nome)) continue;
    ClasseJanela c{nome, classes[nome].arquivo, {}, false};
    // A window shows what its window bases build too (a pick list made for
    // each table by one base).
    std::set<std::string> t = dados[nome];
    // Climbs from the class through its window bases, the last one listed where there are several,
    // and stops at a class with none. A QMainWindow anywhere on the way makes the window a main
    // one.
    for (std::string b = nome; !b.empty();) {
      const auto& bs = classes[b].bases;
      if (std::find(bs.begin(), bs.end(), "QMainWindow") != bs.end()) c.principal = true;
      t.insert(textos[b].begin(), textos[b].end());
      t.insert(dosAjudantes[b].begin(), dosAjudantes[b].end());
      for (const auto& [arquivo, nomes] : classesDoArquivo)
        if (nomes.count(b)) t.insert(textosDoArquivo[arquivo].begin(), textosDoArquivo[arquivo].end());
      b.clear();
      for (const std::string& x : bs)
        if (janelas.count(x)) b = x;
    }
    c.textos.assign(t.begin(), t.end());
    r.push_back(std::move(c));
  }
  if (r.empty()) throw fora::Falha("no window class found in the sources under " + fontes.string());
  return r;
}

std::map<std::string, char> Mnemonicos(const fs::path& fontes, const std::vector<std::string>& pastas) {
  // The "re" delimiter is needed because the pattern itself contains )", which would end a plain
  // raw string.
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::map<std::string, std::set<char>> letras;
  for (const std::string& pasta : pastas) {
    std::error_code erro;
    fs::recursive_directory_iterator it(fontes / pasta, erro), fim;
    if (erro) throw fora::Falha("cannot list " + (fontes / pasta).string() + ": " + erro.message());
    for (; it != fim; it.increment(erro)) {
      if (erro) throw fora::Falha("cannot list " + (fontes / pasta).string() + ": " + erro.message());
      const auto ext = it->path().extension();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(it->path(), std::ios::binary);
      if (!in) throw fora::Falha("cannot read " + it->path().string());
      const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator m(t.begin(), t.end(), literal), f; m != f; ++m) {
        const std::string cru = (*m)[1];
        // The first single '&' decides and ends the search; "&&" is skipped as a pair. "Abrir &&
        // &fechar" gives 'f', and an '&' at the end gives nothing.
        for (std::size_t i = 0; i + 1 < cru.size(); ++i) {
          if (cru[i] != '&') continue;
          if (cru[i + 1] == '&') {
            ++i;
            continue;
          }
          if (std::isalnum(static_cast<unsigned char>(cru[i + 1])))
            letras[Apara(Mostrado(cru))].insert(static_cast<char>(std::tolower(static_cast<unsigned char>(cru[i + 1]))));
          break;
        }
      }
    }
  }
  std::map<std::string, char> r;
  // "&Abrir" and "A&brir" share the caption "Abrir" with the letters a and b, so it is dropped.
  for (const auto& [texto, l] : letras)
    if (l.size() == 1 && !texto.empty()) r[texto] = *l.begin();
  return r;
}

namespace {

// A text on one line of the file: its line breaks, tabs and backslashes escaped.
std::string Escapa(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == '\\') r += "\\\\";
    else if (c == '\n') r += "\\n";
    else if (c == '\r') r += "\\r";
    else if (c == '\t') r += "\\t";
    else r += c;
  }
  return r;
}

// The inverse of Escapa: an escape added there has to be read here, since any other one fails
// rather than being passed through.
std::string Desescapa(const std::string& t, const fs::path& arquivo) {
  std::string r;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\\') {
      r += t[i];
      continue;
    }
    if (++i == t.size()) throw fora::Falha("a text cut short in " + arquivo.string());
    const char e = t[i];
    if (e == 'n') r += '\n';
    else if (e == 'r') r += '\r';
    else if (e == 't') r += '\t';
    else if (e == '\\') r += '\\';
    else throw fora::Falha("an unknown escape in " + arquivo.string());
  }
  return r;
}

// LeInventario accepts only this exact first line, so changing it makes every file written before
// be refused.
constexpr const char* kCabecalho = "janelas 1";

} // namespace

void EscreveInventario(const fs::path& arquivo, const Janelas& janelas) {
  // Written beside the target, so that the rename stays within one folder and a reader never finds
  // a half-written file under the final name.
  const fs::path novo = arquivo.string() + ".novo";
  {
    std::ofstream out(novo, std::ios::binary | std::ios::trunc);
    if (!out) throw fora::Falha("cannot write " + novo.string());
    out << kCabecalho << '\n';
    for (const ClasseJanela& c : janelas.classes) {
      // Name and path go out unescaped and must hold no tab, since the reader splits this line at
      // its first and last tab.
      out << "classe\t" << c.nome << '\t' << c.arquivo << '\t' << (c.principal ? 1 : 0) << '\n';
      for (const std::string& t : c.textos) out << "texto\t" << Escapa(t) << '\n';
    }
    for (const auto& [texto, letra] : janelas.mnemonicos) out << "letra\t" << letra << '\t' << Escapa(texto) << '\n';
    out << "fim\n";
    // Closing flushes what is still buffered, so a write that fails only then is caught by the
    // test after it, before the rename.
    out.close();
    if (!out) throw fora::Falha("cannot write " + novo.string());
  }
  std::error_code erro;
  fs::rename(novo, arquivo, erro);
  if (erro) throw fora::Falha("cannot put " + arquivo.string() + " in place: " + erro.message());
}

Janelas LeInventario(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw fora::Falha("cannot read the window inventory " + arquivo.string() + " (the test build writes it)");
  Janelas r;
  std::string linha;
  if (!std::getline(in, linha) || linha != kCabecalho) throw fora::Falha(arquivo.string() + " is no window inventory");
  bool fim = false;
  while (std::getline(in, linha)) {
    const auto tab = linha.find('\t');
    const std::string tipo = linha.substr(0, tab);
    const std::string resto = tab == std::string::npos ? std::string() : linha.substr(tab + 1);
    if (tipo == "classe") {
      // The first tab ends the name and the last one starts the main-window mark; what lies
      // between is the path. Equal positions mean a field is absent.
      const auto a = resto.find('\t'), b = resto.rfind('\t');
      if (a == std::string::npos || a == b) throw fora::Falha("a malformed class in " + arquivo.string() + ": " + linha);
      r.classes.push_back({resto.substr(0, a), resto.substr(a + 1, b - a - 1), {}, resto.substr(b + 1) == "1"});
    } else if (tipo == "texto" && !r.classes.empty()) {
      // A text belongs to the class line read last, so the order of lines carries meaning; a text
      // before any class is malformed.
      r.classes.back().textos.push_back(Desescapa(resto, arquivo));
    } else if (tipo == "letra" && resto.size() >= 2 && resto[1] == '\t') {
      r.mnemonicos[Desescapa(resto.substr(2), arquivo)] = resto[0];
    } else if (tipo == "fim" && resto.empty()) {
      fim = true;
      break;
    } else {
      throw fora::Falha("a malformed line in " + arquivo.string() + ": " + linha);
    }
  }
  // The closing "fim" line is what tells a complete file from one cut off at a line's end.
  if (!fim) throw fora::Falha(arquivo.string() + " is cut short");
  if (r.classes.empty()) throw fora::Falha(arquivo.string() + " lists no window");
  return r;
}

} // namespace varredura
