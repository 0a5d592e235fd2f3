// The sweep's inventory read from a small source tree: what it takes for a
// window, what it leaves out, how it tells a window met by its texts, and
// the file the build writes it to.
#include "support/TestSupport.h"
#include "support/fora/Processo.h"
#include "support/fora/varredura/Reconhecedor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Writes small C++ trees into a temporary folder, has varredura::Inventario scan them, and checks
// which classes come out as windows and with which texts. The inventory then feeds a Reconhecedor,
// which names the class of a hand-built accessibility tree from its title and children, or answers
// an empty string when they don't decide. The last case takes the other path, writing a Janelas
// value to a file and reading it back, whole and cut short. Nomes reduces an inventory to its
// class names in the order given, so whole lists can be compared.
std::vector<std::string> Nomes(const std::vector<varredura::ClasseJanela>& v) {
  std::vector<std::string> r;
  for (const auto& c : v) r.push_back(c.nome);
  return r;
}

TEST(VarreduraInventario, JanelasDasFontesSemAsBasesComSeusTextos) {
  testsupport::TempDir d;
  const auto raiz = d.path();
  testsupport::writeFile(raiz / "prog/ui/Base.h", "class TBase : public QDialog {\n};\n");
  // Three traps for the scan: a class declared only in a comment, a struct whose base is QObject
  // and so no window, and a window with final and a second, private base. Both pages reach QDialog
  // only through TBase, which is declared in another header.
  testsupport::writeFile(raiz / "prog/ui/Paginas.h",
                         "// class TComentario : public QDialog {\n"
                         "class TPagina1 final : public TBase, private IObservador {\n};\n"
                         "class TPagina2 : public TBase {\n};\n"
                         "struct TDados : public QObject {\n};\n");
  // The first text stands outside any class, so it counts for both pages of the file. The button
  // is in both pages too, which leaves the titles to tell them apart.
  testsupport::writeFile(raiz / "prog/ui/Paginas.cpp",
                         "namespace {\nconst char* comum = \"Texto do arquivo\";\n}\n"
                         "TPagina1::TPagina1() {\n  setWindowTitle(u(\"Primeira página\"));\n"
                         "  botao->setText(\"&Avançar >\");\n}\n"
                         "void TPagina2::Monta() {\n  rotulo(\"Segunda \\\"página\\\"\");\n  x(\"&Avançar >\");\n}\n");
  testsupport::writeFile(raiz / "prog/ui/Ferramenta.h", "class TFerramenta : public QWidget {\n};\n"
                                                          "class TPainel : public QWidget {\n};\n");
  // Both classes are plain QWidgets. The window flags set in its constructor make TFerramenta a
  // window; TPainel sets a title but no flags, and a title alone is not enough.
  testsupport::writeFile(raiz / "prog/ui/Ferramenta.cpp",
                         "TFerramenta::TFerramenta() {\n  setWindowFlags(Qt::Tool | Qt::WindowTitleHint);\n}\n"
                         "TPainel::TPainel() {\n  setWindowTitle(\"Painel\");\n}\n");
  // A proper QDialog, but in a folder that the scan below is not asked for, so it must not appear.
  testsupport::writeFile(raiz / "outro/Fora.h", "class TFora : public QDialog {\n};\n");
  testsupport::writeFile(raiz / "vazia/Dados.h", "class TDados : public QObject {\n};\n");

  const auto inventario = varredura::Inventario(raiz, {"prog"});
  // TBase is left out because other classes derive from it: it is met on screen as one of them.
  EXPECT_EQ(Nomes(inventario), (std::vector<std::string>{"TFerramenta", "TPagina1", "TPagina2"}));
  const varredura::Reconhecedor r(inventario);
  // The first two values are the role and the accessible name. The name is what the bus shows, so
  // the button below is written without the & it has in the source.
  fora::No janela{"dialog", "Primeira página", "", "", {}, 0, 0, 0, 0, {}};
  janela.filhos.push_back({"push button", "Avançar >", "", "", {}, 0, 0, 0, 0, {}});
  EXPECT_EQ(r.Classe(janela), "TPagina1");
  // Only the title changes, so it alone moves the answer to the other page. Its quotes are escaped
  // in the source and plain here, so the scan has to undo the escapes.
  janela.nome = "Segunda \"página\"";
  EXPECT_EQ(r.Classe(janela), "TPagina2");
  janela.nome = "Texto do arquivo";  // a text both pages share, with their common button
  EXPECT_EQ(r.Classe(janela), "");
  janela.nome = "Painel";  // a panel's, no window's
  EXPECT_EQ(r.Classe(janela), "");
  // The key is the text without its &, and the value is the letter after the & in lower case:
  // "&Avançar >" gives 'a' under "Avançar >".
  EXPECT_EQ(varredura::Mnemonicos(raiz, {"prog"}).at("Avançar >"), 'a');

  // A folder that does not exist must fail as well, or a mistyped name would pass for a program
  // with no windows to sweep.
  EXPECT_THROW(varredura::Inventario(raiz, {"nenhuma"}), fora::Falha);
  EXPECT_THROW(varredura::Inventario(raiz, {"vazia"}), fora::Falha);  // a scan that finds nothing is no inventory
}

TEST(VarreduraInventario, UmaJanelaMostraOsTextosDosAjudantesDaSuaPasta) {
  testsupport::TempDir d;
  const auto raiz = d.path();
  // The form's labels are made by a helper beside it; a file of another
  // folder, or one that holds a window of its own, lends it nothing.
  testsupport::writeFile(raiz / "prog/ficha/Ficha.h", "class TFicha : public QDialog {\n};\n");
  // All the headers are included here, so inclusion alone must not be what lends a text. The title
  // comes from a call and leaves no literal, so the window can be known only by its labels.
  testsupport::writeFile(raiz / "prog/ficha/Ficha.cpp",
                         "#include \"prog/ficha/Ficha.h\"\n#include \"prog/ficha/ControlesFicha.h\"\n"
                         "#include \"prog/comum/Rotulos.h\"\n#include \"prog/ficha/Outra.h\"\n"
                         "TFicha::TFicha() { setWindowTitle(NomeDaEmpresa()); }\n");
  testsupport::writeFile(raiz / "prog/ficha/ControlesFicha.h", "struct ControlesFicha {\n};\n");
  // The labels are in the .cpp while the form includes only the .h, so reading the included header
  // alone would miss them.
  testsupport::writeFile(raiz / "prog/ficha/ControlesFicha.cpp",
                         "ControlesFicha::ControlesFicha() {\n  rotulo(\"Nome do empregado\");\n  rotulo(\"Data de nascimento\");\n}\n");
  testsupport::writeFile(raiz / "prog/comum/Rotulos.h", "inline const char* kSalario = \"Salário contratual\";\n");
  testsupport::writeFile(raiz / "prog/ficha/Outra.h", "class TOutra : public QDialog {\n};\n");
  testsupport::writeFile(raiz / "prog/ficha/Outra.cpp", "TOutra::TOutra() { rotulo(\"Janela de outra classe\"); }\n");

  const auto inventario = varredura::Inventario(raiz, {"prog"});
  // This check has to stop the test when it fails: front() below needs a list that is not empty
  // and takes its first entry to be TFicha.
  ASSERT_EQ(Nomes(inventario), (std::vector<std::string>{"TFicha", "TOutra"}));
  const auto& ficha = inventario.front().textos;
  for (const char* t : {"Nome do empregado", "Data de nascimento"})
    EXPECT_NE(std::find(ficha.begin(), ficha.end(), t), ficha.end()) << t;
  for (const char* t : {"Salário contratual", "Janela de outra classe"})
    EXPECT_EQ(std::find(ficha.begin(), ficha.end(), t), ficha.end()) << t;
  // This title matches no literal of the tree, so the two borrowed labels must be enough to name
  // the class.
  fora::No janela{"dialog", "EMPRESA X LTDA - Empregado", "", "", {}, 0, 0, 0, 0, {}};
  janela.filhos.push_back({"text", "Nome do empregado", "", "", {}, 0, 0, 0, 0, {}});
  janela.filhos.push_back({"text", "Data de nascimento", "", "", {}, 0, 0, 0, 0, {}});
  EXPECT_EQ(varredura::Reconhecedor(inventario).Classe(janela), "TFicha");
}

TEST(VarreduraInventario, UmaJanelaETambemOQueSuaBaseMontaETextosEmPedacos) {
  testsupport::TempDir d;
  const auto raiz = d.path();
  // A pick list built for each table by its base; a wizard whose later page
  // shows the first page's title, given only by the first page, and its own
  // text written as two literals in a row.
  testsupport::writeFile(raiz / "prog/Lista.h", "class TLista : public QDialog {\n};\n"
                                                "class TMunicipios : public TLista {\n};\n");
  // TMunicipios has no code of its own. Each text it shows is in the constructor of its base,
  // which is itself no entry of the inventory, so the texts must pass down to the derived class.
  testsupport::writeFile(raiz / "prog/Lista.cpp",
                         "TLista::TLista() {\n  setWindowTitle(\"Relação de Unidades\");\n  botao(\"Escolher\");\n}\n");
  testsupport::writeFile(raiz / "prog/Passos.h", "class TPasso1 : public QDialog {\n};\n"
                                                 "class TPasso2 : public QDialog {\n};\n");
  testsupport::writeFile(raiz / "prog/Passos.cpp",
                         "TPasso1::TPasso1() {\n  setWindowTitle(\"Assistente\");\n  rotulo(\"Bem-vindo\");\n"
                         "  botao(\"&Avançar >\");\n}\n"
                         "TPasso2::TPasso2() {\n  rotulo(\"Escolha as empresas \"\n         \"a gravar.\");\n"
                         "  marca(\"Todas as empresas\");\n  botao(\"&Avançar >\");\n}\n");
  // Pages of one base, each given its own text where it is made: the
  // others' texts are not shown by it.
  testsupport::writeFile(raiz / "prog/Escolha.h", "class TEscolha : public QDialog {\n};\n"
                                                  "class TEscolhaA : public TEscolha {\n};\n"
                                                  "class TEscolhaB : public TEscolha {\n};\n");
  // The text is handed over in the initialiser list, outside the constructor's body, and must
  // still count for the class that passes it.
  testsupport::writeFile(raiz / "prog/Escolha.cpp",
                         "TEscolhaA::TEscolhaA() : TEscolha(\"Escolha o estabelecimento a transferir\") {}\n"
                         "TEscolhaB::TEscolhaB() : TEscolha(\"Escolha o estabelecimento a excluir\") {}\n");

  const auto inventario = varredura::Inventario(raiz, {"prog"});
  EXPECT_EQ(Nomes(inventario), (std::vector<std::string>{"TEscolhaA", "TEscolhaB", "TMunicipios", "TPasso1", "TPasso2"}));
  const varredura::Reconhecedor r(inventario);
  fora::No lista{"dialog", "Relação de Unidades", "", "", {}, 0, 0, 0, 0, {}};
  lista.filhos.push_back({"push button", "Escolher", "", "", {}, 0, 0, 0, 0, {}});
  EXPECT_EQ(r.Classe(lista), "TMunicipios");
  // The title is a literal of TPasso1 only, so it speaks for the wrong class. The label and the
  // check box of TPasso2 have to outweigh it.
  fora::No passo{"dialog", "Assistente", "", "", {}, 0, 0, 0, 0, {}};
  // The two source literals joined as the language joins them, with the blank that ends the first
  // one: "Escolha as empresas " and "a gravar.".
  passo.filhos.push_back({"label", "Escolha as empresas a gravar.", "", "", {}, 0, 0, 0, 0, {}});
  passo.filhos.push_back({"check box", "Todas as empresas", "", "", {}, 0, 0, 0, 0, {}});
  passo.filhos.push_back({"push button", "Avançar >", "", "", {}, 0, 0, 0, 0, {}});
  EXPECT_EQ(r.Classe(passo), "TPasso2");
  // The assignment replaces all the children while the title stays, so the first page's own label
  // now decides.
  passo.filhos = {{"label", "Bem-vindo", "", "", {}, 0, 0, 0, 0, {}}, {"push button", "Avançar >", "", "", {}, 0, 0, 0, 0, {}}};
  EXPECT_EQ(r.Classe(passo), "TPasso1");
  fora::No escolha{"dialog", "Exclusão", "", "", {}, 0, 0, 0, 0, {}};
  // This differs from TEscolhaA's text only in the last word, so a match on the beginning of a
  // text would not tell the two apart.
  escolha.filhos.push_back({"label", "Escolha o estabelecimento a excluir", "", "", {}, 0, 0, 0, 0, {}});
  EXPECT_EQ(r.Classe(escolha), "TEscolhaB");
}

TEST(VarreduraInventario, OArquivoDaCompilacaoGuardaTextosDeVariasLinhas) {
  testsupport::TempDir d;
  const auto arquivo = d.path() / "prog.janelas";
  // The file puts a tab between "classe" and the name, so line breaks, tabs and backslashes inside
  // a text must be written in a form that cannot be taken for its structure. The backslash ending
  // "C:\DADOS\" checks that it does not swallow what follows. The two windows also differ in their
  // last value, so both states make the round trip.
  const varredura::Janelas j{{{"TAviso", "prog/Aviso.h", {"Linha 1\nLinha 2", "Col\tuna", "C:\\DADOS\\", "Fim"}, false},
                              {"TPrincipal", "prog/Principal.h", {"Arquivo"}, true}},
                             {{"Avançar >", 'a'}, {"Dois\nníveis", 'd'}}};
  varredura::EscreveInventario(arquivo, j);
  EXPECT_EQ(varredura::LeInventario(arquivo), j);

  // A file cut short (a build stopped while writing) or missing is no inventory.
  const std::string inteiro = testsupport::readFile(arquivo);
  // The cut falls just before the second window's entry and not inside it, so no half-written
  // entry gives it away. If the searched text were not there, substr would keep the whole file and
  // the check below would fail.
  testsupport::writeFile(arquivo, inteiro.substr(0, inteiro.find("classe\tTPrincipal")));
  EXPECT_THROW(varredura::LeInventario(arquivo), fora::Falha);
  EXPECT_THROW(varredura::LeInventario(d.path() / "nenhum.janelas"), fora::Falha);
}

} // namespace
