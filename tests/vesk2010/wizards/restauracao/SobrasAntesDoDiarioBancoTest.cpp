// A restore killed before its swap's journal exists, while or after it
// unpacked the archive: the next start removes every file the run unpacked
// and its work folder, and keeps in sight (named in its box) what a clerk
// put there since. The data folder is otherwise as it was.
#include "RestauracaoTeste.h"

#include <atomic>
#include <set>

using namespace testsupport;

namespace {

// The unpacking's progress, past which the restore is killed.
std::atomic<int> limite{101};

void morreApos(std::int32_t percentual) {
  if (percentual >= limite) ChildProcess::stopHere();
}

} // namespace

TEST_F(RestauracaoDesfeita, WhatARestoreKilledBeforeItsJournalUnpackedGoesAtTheNextStart) {
  if (ChildProcess::ranAlone()) return;
  Prepara();
  struct Caso {
    const char* nome;
    std::function<int()> restauracao;
  };
  const auto descompacta = [](const char* arquivo, int ate) {
    limite = ate;
    vesk::TRestauracaoCopia r;
    if (!r.PreparaPastaTrabalho()) return std::make_pair(false, 0);
    const int d = r.Descompacta(arquivo, morreApos);
    return std::make_pair(true, d);
  };
  const Caso casos[] = {
      {"halfway through the unpacking", [&] { return descompacta("D:\\tudo.cmp", 50).second + 10; }},
      // The library has given every file its name, and returns.
      {"once every file has its name", [&] { return descompacta("D:\\tudo.cmp", 100).second + 10; }},
      {"once unpacked",
       [&] {
         limite = 101;
         vesk::TRestauracaoCopia r;
         if (!r.PreparaPastaTrabalho() || r.Descompacta("D:\\tudo.cmp", nullptr) != 1) return 1;
         ChildProcess::stopHere();
       }},
      {"with the archive's catalogue open",
       [&] {
         limite = 101;
         vesk::TRestauracaoCopia r;
         int n = 0;
         if (!r.PreparaPastaTrabalho() || r.Descompacta("D:\\tudo.cmp", nullptr) != 1 || !r.AbreControle(n)) return 1;
         ChildProcess::stopHere();
       }},
      {"while the clerk is asked to replace the declaration",
       [&] {
         limite = 101;
         vesk::TRestauracaoCopia r;
         if (!r.PreparaPastaTrabalho() || r.Descompacta("D:\\uma.dbk", nullptr) != 1) return 1;
         r.RestauraDeclaracao([](const vesk::TVesk&, bool) -> bool { ChildProcess::stopHere(); });
         return 2;
       }},
  };
  const std::map<std::string, std::string> doEscritorio = {
      {"copia/VESK2010987654320001982009.FDB", "declaração que o escritório guardou ali"},
      {"notas.txt", "notas do escritório"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string antes = RetratoDados(false);
    ASSERT_EQ(Filho(caso.restauracao), -1) << "not killed";
    ASSERT_TRUE(fs::is_directory(Trabalho() / "copia"));
    for (const auto& [nome, conteudo] : doEscritorio) writeFile(Trabalho() / nome, conteudo);

    const Visto v = Inicia();
    EXPECT_EQ(v.codigo, 0);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP")) << v.dados;
    const auto [dados, guardados] = SeparaGuardados(v.dados);
    // The catalogue tells in its pages that an engine opened it.
    EXPECT_EQ(SemCatalogo(dados), SemCatalogo(antes));
    // Only the clerk's files are kept, byte for byte; nothing of the
    // archive's.
    std::set<std::string> pastas, nomes;
    for (const auto& [pasta, nome] : guardados) {
      pastas.insert(pasta);
      nomes.insert(nome);
    }
    EXPECT_EQ(nomes, (std::set<std::string>{"Pasta de trabalho/copia/VESK2010987654320001982009.FDB",
                                            "Pasta de trabalho/notas.txt"}))
        << v.dados;
    ASSERT_EQ(pastas.size(), 1u) << v.dados;
    const std::string pasta = *pastas.begin();
    for (const auto& [nome, conteudo] : doEscritorio)
      EXPECT_EQ(readFile(Dados() / pasta / "Pasta de trabalho" / nome), conteudo) << nome;
    EXPECT_EQ(v.caixas, std::string(kInterrompida) + " Os arquivos abaixo não foram apagados: estão guardados na pasta " +
                            SemQuebra("C:\\DADOS\\" + pasta) + ".\r  - Pasta de trabalho\\copia\\VESK2010987654320001982009.FDB: " +
                            kEstranho + ".\r  - Pasta de trabalho\\notas.txt: " + kEstranho + ".");
    fs::remove_all(Dados() / pasta);
  }
}
