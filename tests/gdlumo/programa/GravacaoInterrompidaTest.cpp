// Every file the program writes over one of the clerk's is replaced whole or
// not at all. A child program (EscritorFilhoMain.cpp) runs each writer over
// a file that is there, and the file-operation preload kills it at one of
// its writes of that file: the file that was there is then found byte for
// byte, with nothing beside it. Run to its end, the same child replaces it.
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "platform/table/Table.h"
#include "support/FalhaNaPasta.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>


#include <functional>
#include <set>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;
using gdlumo::teste::Linha;

struct Fim {
  bool morto = false;  // killed where the preload was asked to
  int codigo = -1;     // the exit code otherwise
};

// The preload's choice: in the folder, the n-th operation of the key.
struct Interrupcao {
  fs::path pasta;
  std::string chave;
  int vez = 1;
};

class GravacaoInterrompida : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(discoC.path());
    insere("bd8resp", {gdlumo::teste::responsavelPadrao()});
    insere("Bd8emp", {gdlumo::teste::estabelecimentoPadrao()});
    insereVinculos(0, 20);
  }

  void insere(const std::string& tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(banco, tabela, linhas);
  }
  // Links [de, ate) of the establishment, each its own PIS and name.
  void insereVinculos(int de, int ate) {
    std::vector<Linha> linhas;
    for (int i = de; i < ate; ++i) {
      char pis[12];
      std::snprintf(pis, sizeof pis, "%011d", 10000000 + i);
      linhas.push_back(gdlumo::teste::vinculoPadrao(pis, "EMPREGADO " + std::to_string(i)));
    }
    insere("Bd8vinc", linhas);
  }
  // The work tables a retification records from: copies of the stored ones.
  void copiaParaTrabalho() {
    for (const char* nome : {"bd8resp", "Bd8emp", "Bd8vinc"}) {
      const std::string trabalho = std::string("Te8") + (nome + 3);
      banco.deleteTable(trabalho);
      banco.createTable(trabalho, banco.structure(nome));
      insere(trabalho, gdlumo::teste::linhasDe(banco, nome));
    }
  }

  // The child runs the writer; with an interruption, preloaded to be killed.
  Fim executa(const std::string& escritor, const fs::path& alvo, const std::optional<Interrupcao>& i = {}) {
    std::vector<std::string> argumentos = {ESCRITOR_FILHO, escritor, programa.pasta().string(),
                                           discoC.path().string(), alvo.string()};
    const testsupport::FimDoFilho f = testsupport::ExecutaFilho(
        argumentos, i ? i->pasta : fs::path(), i ? i->vez : 0, {}, i ? i->chave : "*", {"QT_QPA_PLATFORM=offscreen"});
    return {f.morto, f.codigo};
  }

  static std::set<std::string> nomes(const fs::path& pasta) {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(pasta)) r.insert(e.path().filename().string());
    return r;
  }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  testsupport::TempDir discoC;
};

const std::string kDeclaracao = "Lumo2009_123456780001950001G.dec";

// Recorded over a declaration recorded before (a run with fewer links),
// killed once a part of the new file was written: the first file is
// intact and listed for transmission, and a later run replaces it.
TEST_F(GravacaoInterrompida, RecordingOverAnExistingDeclarationKilledMidwayLeavesItWhole) {
  const fs::path arquivo = programa.pasta() / "Transmite" / kDeclaracao;
  ASSERT_EQ(executa("declaracao", {}).codigo, 0);
  const std::string primeiro = testsupport::readFile(arquivo);
  insereVinculos(20, 700);

  // Killed at a write of the file's middle: hundreds of records are out.
  const Fim morto = executa("declaracao", {}, Interrupcao{programa.pasta(), "grava Transmite*", 300});
  ASSERT_TRUE(morto.morto) << "the child was not killed while writing (exit " << morto.codigo << ")";
  EXPECT_TRUE(testsupport::readFile(arquivo) == primeiro) << "the earlier declaration was not kept byte for byte";
  EXPECT_EQ(nomes(arquivo.parent_path()), std::set<std::string>{kDeclaracao});
  // "Transmitir Declaração" lists it, and hands it over.
  ASSERT_EQ(executa("entrega", {}).codigo, 0) << "the recorded declaration was not listed";
  EXPECT_NE(testsupport::readFile(discoC / "Lumonet.ini").find(kDeclaracao), std::string::npos);

  ASSERT_EQ(executa("declaracao", {}).codigo, 0);
  EXPECT_EQ(testsupport::readFile(arquivo).size(), 703u * 552u);
}

// The sweep: each writer of the program over a file that is there, killed
// at one of its writes of that file, then run to its end.
TEST_F(GravacaoInterrompida, EveryWriterKilledWhileWritingLeavesTheOldFileWhole) {
  const fs::path copias = programa.pasta() / "copias";
  const fs::path saida = programa.pasta() / "saida";
  fs::create_directories(copias);
  fs::create_directories(saida);
  const fs::path arquivoCopia = copias / "Lumo2009_backup.bkp";
  struct Caso {
    const char* escritor;
    fs::path argumento;             // the file the child is given
    fs::path alvo;                  // the file written over
    std::function<void()> prepara;  // makes the file that is there, and new data
    Interrupcao interrupcao;
  } casos[] = {
      {"retificacao", {}, programa.pasta() / "Transmite" / "Lumo2009_123456780001950001R.dec",
       [&] {
         copiaParaTrabalho();
         ASSERT_EQ(executa("retificacao", {}).codigo, 0);
         insereVinculos(20, 700);
         copiaParaTrabalho();
       },
       {programa.pasta(), "grava Transmite*", 300}},
      {"resumo", saida / "Resumo.pdf", saida / "Resumo.pdf",
       [&] { testsupport::writeFile(saida / "Resumo.pdf", "%PDF-1.4 resumo anterior"); },
       {programa.pasta(), "grava saida*", 1}},
      {"copia", arquivoCopia, arquivoCopia,
       [&] {
         ASSERT_EQ(executa("copia", arquivoCopia).codigo, 0);
         insereVinculos(700, 800);
       },
       {programa.pasta(), "grava copias*", 1}},
      {"restauracao", arquivoCopia, programa.dados() / "bd8vinc.db",
       [&] { insereVinculos(800, 900); },
       {programa.pasta(), "grava dados*", 1}},
      {"entrega", {}, discoC / "Lumonet.ini",
       [&] {
         // A recorded file to hand over.
         ASSERT_EQ(executa("declaracao", {}).codigo, 0);
         testsupport::writeFile(discoC / "Lumonet.ini", "C:\\anterior\\Lumo2009_anterior.dec1\r\n");
       },
       {discoC.path(), "grava *", 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escritor);
    c.prepara();
    const std::string antes = testsupport::readFile(c.alvo);
    const std::set<std::string> vizinhos = nomes(c.alvo.parent_path());
    ASSERT_FALSE(antes.empty());

    const Fim morto = executa(c.escritor, c.argumento, c.interrupcao);
    ASSERT_TRUE(morto.morto) << "the child was not killed while writing (exit " << morto.codigo << ")";
    EXPECT_TRUE(testsupport::readFile(c.alvo) == antes) << c.alvo << " was not kept byte for byte";
    EXPECT_EQ(nomes(c.alvo.parent_path()), vizinhos);

    ASSERT_EQ(executa(c.escritor, c.argumento).codigo, 0);
    EXPECT_FALSE(testsupport::readFile(c.alvo) == antes) << c.alvo << " was not replaced";
    EXPECT_EQ(nomes(c.alvo.parent_path()), vizinhos);
  }
}

} // namespace
