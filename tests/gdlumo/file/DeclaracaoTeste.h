/*
 * Builds a throwaway declaration for a test and takes apart what the writer made of it. A test
 * creates a DeclaracaoTeste, stores variations of the model rows through insere or insereGerados,
 * runs the writer, then lists the result with arquivos, cuts a file with registros and picks
 * fields with colunas. The model rows share one registration and prefix by default, which ties
 * links to their establishment. The program folder, ParametrosPrograma and ParticionamentoAtivo
 * belong to the whole process, so two live instances would disturb each other, and a test sets its
 * own values after the constructor has run.
 */
#pragma once
// A small declaration on disk for the writer's tests: a program folder (its
// "Transmite" folder receives the files) and a database folder with the
// stored tables (made from the shipped table script) and their Te8 copies.
#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gdlumo::teste {

namespace fs = std::filesystem;
using Linha = std::map<std::string, std::string>;

inline const std::string kInscricao = "12345678000195";

// An establishment that declares employees; CP1252 texts.
inline Linha estabelecimentoPadrao(const std::string& inscricao = kInscricao, const std::string& prefixo = "00") {
  return {{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoCgcVinculado", "00000000000000"},
          {"NoRazaoEstabelecimento", testsupport::cp("Padaria São João ltda")},
          {"EdEstabelecimento", "Rua das Flores"},
          {"NuEnderecoEstabelecimento", "000123"},
          {"TxComplemEstabelecimento", "sala 2"},
          {"NoBairroEstabelecimento", "Centro"},
          {"CoCepEstabelecimento", "01001000"},
          {"CoMunicipio", "3550308"},
          {"NoMunicEstabelecimento", testsupport::cp("São Paulo")},
          {"SgUf", "SP"},
          {"NuDDD", "11"},
          {"NuTelefone", "32223333"},
          {"TxEmailEstabelecimento", "contato@padaria.com.br"},
          {"CoCnae2", "1091102"},
          {"CoNaturezaJuridica", "2062"},
          {"NuProprietEstabelecimento", "02"},
          {"MeDataBase", "05"},
          {"InInscrEstabelecimento", "1"},
          {"InLumoNegEstabelecimento", "0"},
          {"InPorte", "2"},
          {"InOptanteSimples", "1"},
          {"InParticipaPAT", "1"},
          {"NuVinculoPatMenor5", "000002"},
          {"PoServicoProprio", "5"},
          {"InEncerramentoAtividade", "1"},
          {"CoCNPJSindical", "11222333000181"},
          {"VaGlobalSindical", "000012345"},
          {"InAtividadeAnoBase", "1"},
          {"InSindicalizada", "1"},
          {"TxUsoEstabelecimento", "uso livre"}};
}

// The pair inscricao and prefixo has to equal that of a stored establishment for the link to be
// written under it. The name goes in as given, so accented names need cp() first.
inline Linha vinculoPadrao(const std::string& pis, const std::string& nome,
                           const std::string& inscricao = kInscricao, const std::string& prefixo = "00") {
  Linha l{{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoPisPasepEmpregado", pis},
          {"DaAdmissaoEmpregado", "01022005"},
          {"NoEmpregado", nome},
          {"CoCgcVinculado", "00000000000000"},
          {"InInscrEstabelecimento", "1"},
          {"CoCbo", "848310"},
          {"DaNascimentoEmpregado", "15061980"},
          {"CoNacionalidade", "10"},
          {"CoInstrucao", "07"},
          {"NuCartTrabEmpregado", "01234567"},
          {"CoCpfEmpregado", "11144477735"},
          {"CoTipoAdmissao", "2"},
          {"VaSalContratualEmpregado", "000090000"},
          {"CoTipoSalarioContratual", "1"},
          {"HoSemanaisEmpregado", "44"},
          {"CoVinculo", "10"},
          {"CoTipoRaca", "2"},
          {"InDeficienteFisico", "2"},
          {"InAlvaraEmpregado", "2"},
          {"InSexo", "1"},
          {"VaJaneiroEmpregado", "000090000"},
          {"VaDezembroEmpregado", "000095000"},
          {"HoTrabalhadasJaneiro", "176"},
          {"InSindicalizadoVinculo", "1"},
          {"TxUsoEmpregado", "matr 77"}};
  return l;
}

// A run on the loaded tables with an empty date shows DaRetificacao and DaGeracao from here in the
// header, 10032009 and then 05032009; as the two differ, a swap would show.
inline Linha responsavelPadrao() {
  return {{"CoCgcCeiResponsavel", "98765432000198"},
          {"InInscrResponsavel", "1"},
          {"NoResponsavelArquivo", testsupport::cp("Contábil Exata")},
          {"EdLogradouroRespArquivo", "Av Paulista"},
          {"NuLogradouroRespArquivo", "001000"},
          {"NoBairroRespArquivo", "Bela Vista"},
          {"CoCepRespArquivo", "01310100"},
          {"CoMunicipioRespArquivo", "3550308"},
          {"NoMunicipioRespArquivo", "Sao Paulo"},
          {"SgUfRespArquivo", "SP"},
          {"NuFoneDDD", "11"},
          {"NuFoneAssinante", "30304040"},
          {"TxEMailRespArquivo", "fiscal@exata.com.br"},
          {"InReciboParaRespArquivo", "True"},
          {"DaRetificacao", "10032009"},
          {"DaGeracao", "05032009"},
          {"NuRespostaPesquisa", "1234"},
          {"NoResponsavelDeclaracao", "Maria da Silva"},
          {"CoCpfResponsavel", "52998224725"},
          {"DaNascimentoRespArquivo", "01011970"}};
}

// The rows into the table, in one transaction; texts CP1252.
inline void insereLinhas(const platform::table::Database& banco, const std::string& tabela,
                         const std::vector<Linha>& linhas) {
  platform::table::Table t(banco, tabela);
  t.open();
  t.startTransaction();
  for (const auto& linha : linhas) {
    // A field missing from the map is not set here, so tests can store partial rows.
    t.insert();
    for (const auto& [campo, valor] : linha) t.setValue(campo, valor);
    t.post();
  }
  t.commit();
}

// Every row of the table, every field by name.
inline std::vector<Linha> linhasDe(const platform::table::Database& banco, const std::string& tabela) {
  std::vector<Linha> r;
  platform::table::Table t(banco, tabela);
  t.open();
  // Rows come in the order the table walks them, and values as text: a yes-or-no field such as
  // InRetificacao reads back as True or False. An empty table gives an empty vector.
  for (t.first(); !t.eof(); t.next()) {
    Linha l;
    for (int i = 0; i < t.fieldCount(); ++i) l[t.field(i).name()] = t.field(i).asString();
    r.push_back(l);
  }
  return r;
}

class DeclaracaoTeste {
public:
  // Members are initialized in declaration order: tmp_ first, then the old program folder while it
  // is still in force, then the database, whose path lies in tmp_. The folders are made in the
  // body, before the first table is created in them.
  DeclaracaoTeste() : pastaAnterior_(platform::programFolder()), banco_("GDLUMO", tmp_.path() / "dados") {
    fs::create_directories(tmp_.path() / "programa");
    fs::create_directories(tmp_.path() / "dados");
    platform::setProgramFolder(tmp_.path() / "programa");
    auto script = platform::table::readTableScript(testsupport::sourceDir() / "gdlumo/tables/tabelas.def");
    for (const auto& t : script) {
      for (const char* nome : {"Bd8emp", "Bd8vinc", "bd8resp"}) {
        // An exact, case-sensitive match, so the lower-case bd8resp has to be spelled as in the
        // script; a name not found there gets no table.
        if (t.name != nome) continue;
        banco_.createTable(t.name, t.structure);
        // Skips the three-letter prefix: Bd8emp becomes Te8emp and bd8resp becomes Te8resp, with
        // the same structure.
        banco_.createTable(std::string("Te8") + (t.name.c_str() + 3), t.structure);
      }
    }
    ParametrosPrograma() = TParametrosPrograma{};
    ParticionamentoAtivo = false;
  }
  // The body runs before the members are destroyed, so the program folder stops pointing into tmp_
  // while that object still exists. Resetting ParticionamentoAtivo covers tests that leave it on.
  ~DeclaracaoTeste() {
    platform::setProgramFolder(pastaAnterior_);
    ParticionamentoAtivo = false;
  }
  // A copy would put the program folder back a second time, at its own end, perhaps under a test
  // still running.
  DeclaracaoTeste(const DeclaracaoTeste&) = delete;
  DeclaracaoTeste& operator=(const DeclaracaoTeste&) = delete;

  fs::path raiz() const { return tmp_.path(); }
  fs::path dados() const { return tmp_.path() / "dados"; }
  fs::path transmite() const { return tmp_.path() / "programa" / "Transmite"; }
  const platform::table::Database& banco() const { return banco_; }

  void insere(const std::string& tabela, const std::vector<Linha>& linhas) { insereLinhas(banco_, tabela, linhas); }

  // n rows from one model row; `varia` changes row i before it is posted.
  template <typename Varia>
  void insereGerados(const std::string& tabela, const Linha& modelo, int n, Varia varia) {
    platform::table::Table t(banco_, tabela);
    t.open();
    t.startTransaction();
    for (int i = 0; i < n; ++i) {
      t.insert();
      for (const auto& [campo, valor] : modelo) t.setValue(campo, valor);
      // Runs after the model's fields are set, so it can override them, and before the post, which
      // it must leave to this loop.
      varia(t, i);
      t.post();
    }
    t.commit();
  }

  // Every ".dec" of a folder, by name.
  static std::vector<fs::path> arquivosDec(const fs::path& pasta) {
    std::vector<fs::path> r;
    if (fs::exists(pasta))
      for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().extension() == ".dec") r.push_back(e.path());
    // directory_iterator has no fixed order; sorted by path, part 01G comes before 02G, so tests
    // can index the parts.
    std::sort(r.begin(), r.end());
    return r;
  }
  std::vector<fs::path> arquivos() const { return arquivosDec(transmite()); }

private:
  // Declared first so that it is destroyed last: banco_ keeps its data under this folder.
  testsupport::TempDir tmp_;
  fs::path pastaAnterior_;
  platform::table::Database banco_;
};

// The file's records without their line ends; fails the test when a line is
// not 550 characters and CR LF.
inline std::vector<std::string> registros(const fs::path& arquivo) {
  // A record is 550 characters plus CR LF, 552 bytes. Only whole ones are returned: 1,200 bytes
  // give two, and the 96 left over fail the remainder check.
  const std::string texto = testsupport::readFile(arquivo);
  std::vector<std::string> r;
  for (size_t i = 0; i + 552 <= texto.size(); i += 552) r.push_back(texto.substr(i, 550));
  EXPECT_EQ(texto.size() % 552, 0u) << arquivo;
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(texto.substr(i * 552 + 550, 2), "\r\n") << arquivo << " line " << i;
  return r;
}

// Columns first..first+width-1 of a record (1-based, as the layouts count).
inline std::string colunas(const std::string& registro, int primeira, int largura) {
  // Columns 7 to 22, asked for as (7, 16), become substr(6, 16). A start past the end of the
  // record makes substr throw.
  return registro.substr(static_cast<size_t>(primeira - 1), static_cast<size_t>(largura));
}

} // namespace gdlumo::teste
