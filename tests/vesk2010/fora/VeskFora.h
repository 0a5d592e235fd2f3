#pragma once
// The withholding-tax program on the outside-in rig: its windows as a clerk
// meets them, the steps of a short job by keys, and its databases read back
// with isql-fb.

#include "support/fora/ComModelo.h"
#include "support/fora/Fora.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vesk_fora {

inline constexpr const char* kCnpj = "11222333000181";
inline constexpr const char* kAno = "2009";
inline constexpr const char* kEmpresa = "EMPRESA ÁGIL LTDA";
inline constexpr const char* kCpf = "11144477735";
inline constexpr const char* kBeneficiario = "JOSÉ DA SILVA";

// The declaration's database in the program folder.
inline std::filesystem::path Declaracao(const fora::Instalacao& i) {
  return i.Pasta() / "DADOS" / (std::string("VESK2010") + kCnpj + kAno + ".FDB");
}
inline std::filesystem::path Catalogo(const fora::Instalacao& i) { return i.Pasta() / "DADOS" / "Vesk.FDB"; }

// The one item of the declarant's own source, as stored.
inline fora::Linha Item(const fora::Instalacao& i) {
  const auto linhas = fora::Isql(Declaracao(i), "SELECT * FROM VESK_ITENS WHERE E_FONTE_DK = 1");
  if (linhas.size() != 1) throw fora::Falha("the declaration holds " + std::to_string(linhas.size()) + " items");
  return linhas.front();
}

// The keyboard is in the window whose accessible name is janela, on a node
// for which p holds; fails naming what it saw.
inline fora::No Em(fora::Programa& p, const std::string& oQue, const std::function<bool(const fora::No&)>& no) {
  return p.EsperaFoco(no, oQue);
}
// A field by its description (the tip the program gives it).
inline std::function<bool(const fora::No&)> Descrito(const std::string& comeco) {
  return [comeco](const fora::No& n) { return n.descricao.rfind(comeco, 0) == 0; };
}
inline std::function<bool(const fora::No&)> Chamado(const std::string& papel, const std::string& nome) {
  return [papel, nome](const fora::No& n) { return n.papel == papel && n.nome == nome; };
}

// The main window is up; at a first start, the tips are put away for good
// ("Não exibir tela novamente" ticked, Esc).
inline void Abre(fora::Programa& p, bool primeiraVez) {
  p.EsperaJanela("Vesk 2010");
  if (primeiraVez) {
    p.EsperaAtiva([](const fora::No& a) { return a.nome == "Dicas"; }, "the tips window");
    p.Tecla("space");
    p.Tecla("Escape");
  }
}

// From the start window, a new declaration of the company.
inline void NovaDeclaracao(fora::Programa& p) {
  Em(p, "\"Criar uma nova declaração\" of the start window", Chamado("radio button", "Criar uma nova declaração"));
  p.Tecla("Return");
  Em(p, "the CPF/CNPJ of \"Nova declaração\"", Descrito("CPF do declarante"));
  p.Digita(kCnpj);
  p.Tecla("Tab");
  Em(p, "the year", [](const fora::No& n) { return n.papel == "combo box" && n.nome == kAno; });
  p.Tecla("Tab");
  Em(p, "the name of \"Nova declaração\"", Descrito("Nome do declarante"));
  p.Digita(kEmpresa);
  p.Tecla("Return");
  p.EsperaJanela(kEmpresa);
}

// From the start window, the catalogue's only declaration.
inline void AbreDeclaracao(fora::Programa& p) {
  Em(p, "\"Abrir uma declaração já existente\" of the start window",
     Chamado("radio button", "Abrir uma declaração já existente"));
  p.Tecla("Return");
  p.EsperaJanela(kEmpresa);
}

// Ends the program as a clerk does: Alt+F4, "Sim" on "Deseja sair do
// programa?" (the button the keyboard is on), and its end awaited.
inline fora::Fim Sai(fora::Programa& p) {
  p.Tecla("Alt+F4");
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), "Deseja sair do programa?");
  EXPECT_EQ(c.focado, "Sim");
  p.Tecla("Return");
  return p.EsperaFim();
}

// The months' grid of the Beneficiários page: the cell of that month and
// column, found by the month's row and the column's title as shown.
inline const fora::No* Celula(const fora::No& grade, const std::string& mes, const std::string& coluna) {
  // A title broken in lines is read with its lines joined, blanks or not.
  const auto semQuebras = [](std::string t) {
    std::erase_if(t, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return t;
  };
  const fora::No* linha = grade.Busca([&](const fora::No& n) { return n.papel == "table cell" && n.nome == mes; });
  const fora::No* titulo = grade.Busca(
      [&](const fora::No& n) { return n.papel == "table cell" && semQuebras(n.nome) == semQuebras(coluna); });
  if (!linha || !titulo) return nullptr;
  return grade.Busca([&](const fora::No& n) {
    return n.papel == "table cell" && n.y == linha->y && n.x == titulo->x;
  });
}

// Opens the catalogue's declaration, its Beneficiários page on the first
// item (Alt+Home) and, by Enter from the code through the CPF and the
// name, January's income in the months' grid.
inline void NaRendaDeJaneiro(fora::Programa& p) {
  AbreDeclaracao(p);
  p.Tecla("Alt+B");
  p.Tecla("Alt+Home");
  Em(p, "the withholding code", Descrito("Código de Retenção"));
  p.Teclas({"Return", "Return", "Return"});
  p.EsperaAtiva(
      [](const fora::No& j) {
        for (const fora::No* grade : j.Todos([](const fora::No& n) { return n.papel == "table"; }))
          if (const fora::No* janeiro = Celula(*grade, "Janeiro", "Rendimento Tributável"))
            if (janeiro->Tem("focused") && grade->Tem("focused")) return true;
        return false;
      },
      "January's income as the grid's current cell");
}

// The clerk's short job on a fresh program folder: the first start (the
// tips put away), a new declaration of the company, one beneficiary of code
// 0561 with 10.000,00 in January and 5.000,00 in February typed in the
// months' grid, the declaration closed (Ctrl+F, which keeps it) and the
// program left with Alt+F4 and "Sim". Returns how the program ended; with
// copiado, the company's name is copied (Ctrl+C) on the way and copiado gets
// what the clipboard then gives.
inline fora::Fim FazDeclaracao(fora::Instalacao& i, std::optional<std::string>* copiado = nullptr) {
  fora::Tela tela;
  fora::Programa p(i, tela);
  Abre(p, true);
  NovaDeclaracao(p);
  Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
  if (copiado) {
    p.Tecla("Ctrl+C");  // the name, selected as the page opens
    *copiado = tela.LeAreaTransferencia();
  }
  p.Tecla("Tab");
  Em(p, "the declarant's nature", [](const fora::No& n) { return n.papel == "combo box"; });
  p.Teclas({"F4", "Down", "Return"});
  Em(p, "the nature chosen", Chamado("combo box", "Pessoa jurídica de direito privado"));
  p.Tecla("Alt+B");
  Em(p, "the withholding code", Descrito("Código de Retenção"));
  p.Digita("0561");
  p.Tecla("Tab");
  Em(p, "the beneficiary's CPF/CNPJ", Chamado("text", "CPF/CNPJ"));
  p.Digita(kCpf);
  p.Tecla("Tab");
  Em(p, "the beneficiary's name", Chamado("text", "Nome/Nome empresarial"));
  p.Digita(kBeneficiario);
  p.Tecla("Tab");
  Em(p, "the months' grid", [](const fora::No& n) { return n.papel == "table"; });
  p.Digita("10000");
  p.Tecla("Down");
  p.Digita("5000");
  p.Tecla("Down");
  p.Tecla("Ctrl+F");
  p.EsperaJanela([](const fora::JanelaX& j) { return j.visivel && j.titulo == "Vesk 2010 - Versão 1.0"; },
                 "the main window with no declaration open");
  return Sai(p);
}

// Each case works on a copy of a program folder where FazDeclaracao ran,
// made once for the suite.
struct FeitaPorTeclas {
  static constexpr const char* kPrograma = "vesk2010";
  static fora::Fim Faz(fora::Instalacao& i) { return FazDeclaracao(i); }
};
using ComDeclaracao = fora::ComModelo<FeitaPorTeclas>;

} // namespace vesk_fora
