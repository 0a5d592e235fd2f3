#include "support/fora/varredura/Reconhecedor.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace varredura {

namespace {
std::string Apara(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\n\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\n\r") - a + 1);
}
} // namespace

Reconhecedor::Reconhecedor(std::vector<ClasseJanela> classes) : classes_(std::move(classes)) {
  std::map<std::string, int> quantas;
  for (const ClasseJanela& c : classes_)
    for (const std::string& t : c.textos) ++quantas[t];
  for (const auto& [t, n] : quantas) peso_[t] = 1.0 / n;
}

namespace {
std::set<std::string> Mostrados(const fora::No& janela) {
  std::set<std::string> mostrados;
  for (const fora::No* n : janela.Todos([](const fora::No&) { return true; }))
    for (const std::string* s : {&n->nome, &n->texto, &n->descricao})
      if (const std::string t = Apara(*s); !t.empty()) mostrados.insert(t);
  return mostrados;
}
} // namespace

std::vector<std::string> Reconhecedor::Textos(const fora::No& janela, const std::string& classe) const {
  const std::set<std::string> mostrados = Mostrados(janela);
  std::vector<std::string> r;
  for (const ClasseJanela& c : classes_)
    if (c.nome == classe)
      for (const std::string& t : c.textos)
        if (mostrados.count(t)) r.push_back(t);
  return r;
}

std::string Reconhecedor::Classe(const fora::No& janela) const {
  const std::set<std::string> mostrados = Mostrados(janela);
  const bool principal = janela.papel == "frame" && janela.Com("menu bar") != nullptr;
  // A program has one main window.
  if (principal && std::count_if(classes_.begin(), classes_.end(), [](const ClasseJanela& c) { return c.principal; }) == 1)
    return std::find_if(classes_.begin(), classes_.end(), [](const ClasseJanela& c) { return c.principal; })->nome;
  const std::string titulo = Apara(janela.nome);
  const bool algumComTitulo = std::any_of(classes_.begin(), classes_.end(), [&](const ClasseJanela& c) {
    return c.principal == principal && std::find(c.textos.begin(), c.textos.end(), titulo) != c.textos.end();
  });
  // The best of the classes with the title, and the best of the others;
  // the title decides unless another class shows more of its own texts (a
  // wizard's later page under its first page's title, written there alone).
  struct Melhor {
    std::string nome;
    double soma = 0;
    bool empate = false;
  } comTitulo, semTitulo;
  for (const ClasseJanela& c : classes_) {
    if (c.principal != principal) continue;
    const bool temTitulo = std::find(c.textos.begin(), c.textos.end(), titulo) != c.textos.end();
    Melhor& m = algumComTitulo && !temTitulo ? semTitulo : comTitulo;
    double soma = 0;
    for (const std::string& t : c.textos)
      if (mostrados.count(t)) soma += peso_.at(t);
    if (soma > m.soma + 1e-9) {
      m = {c.nome, soma, false};
    } else if (soma > 0 && std::abs(soma - m.soma) <= 1e-9) {
      m.empate = true;
    }
  }
  const Melhor& m = semTitulo.soma > comTitulo.soma + 1e-9 ? semTitulo : comTitulo;
  if (m.empate) return {};  // two classes alike: neither is told
  // One text of its own, or two it shares with one other class.
  return m.soma >= 1.0 ? m.nome : std::string();
}

} // namespace varredura
