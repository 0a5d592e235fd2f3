// The whole consistency run over small declarations in real table files:
// the rows of Te8ErrWa and the answer bits.
#include "gdlumo/data/analise/AnalisaDeclaracao.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasAfastamento.h"
#include "gdlumo/data/regras/RegrasDesligamento.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"
#include "../TabelasGDLumo.h"
#include "DeclaracaoLimpa.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::table::Database;
using platform::table::Table;
using Linha = std::map<std::string, std::string>;

using gdlumo_test::limpa::estabelecimento;
using gdlumo_test::limpa::kInscricao;
using gdlumo_test::limpa::responsavel;
using gdlumo_test::limpa::vinculo;

struct Ocorrencia {
  std::string errwar, tiporegistro, retorno, lbl, conteudo;
  bool operator==(const Ocorrencia&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Ocorrencia& o) {
  return os << "{" << o.errwar << " " << o.tiporegistro << " " << o.retorno << " " << o.lbl << " '" << o.conteudo
            << "'}";
}

// A program folder with every shipped table, the code-table module open on
// it, and the declaration tables filled by each case.
class Analise : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    programa_ = std::make_unique<gdlumo_test::PastaPrograma>();
    dm_ = std::make_unique<gdlumo::TdmGDLumo>(programa_->dados());
  }
  static void TearDownTestSuite() {
    dm_.reset();
    programa_.reset();
  }

  void SetUp() override {
    Database banco = this->banco();
    for (const char* nome : {"Bd8emp", "Bd8vinc", "bd8resp"}) {
      Table t(banco, nome);
      t.open();
      t.emptyTable();
    }
    banco.deleteTable("Te8ErrWa");
  }

  static Database banco() { return Database("GDLUMO", programa_->dados()); }

  static void insere(const char* tabela, const std::vector<Linha>& linhas) {
    Database b = banco();
    Table t(b, tabela);
    t.open();
    t.beginBatch();
    for (const auto& l : linhas) {
      t.append();
      for (const auto& [campo, valor] : l) {
        if (campo == "InRetificacao")
          t.fieldByName(campo).setAsBoolean(valor == "1");
        else
          t.setValue(campo, valor);
      }
      t.post();
    }
    t.endBatch();
  }

  int analisa(gdlumo::BarraProgresso* barra = nullptr, const std::vector<bool>* selecao = nullptr,
              bool responsavel = false) {
    gdlumo::ParametrosAnalise p;
    p.barra = barra;
    p.pastaBanco = programa_->dados();
    p.selecao = selecao;
    p.ano = "2009";
    p.consisteResponsavel = responsavel;
    return gdlumo::AnalisaDeclaracao(p);
  }

  static bool temLog() { return banco().tableExists("Te8ErrWa"); }

  static std::vector<Ocorrencia> log() {
    std::vector<Ocorrencia> r;
    if (!temLog()) return r;
    Database b = banco();
    Table t(b, "Te8ErrWa");
    t.open();
    for (t.first(); !t.eof(); t.next())
      r.push_back({t.value("errwar"), t.value("tiporegistro"), t.value("retorno"), t.value("lbl"),
                   t.value("Conteudo")});
    return r;
  }

  static std::string descreve(const std::vector<Ocorrencia>& l) {
    std::ostringstream os;
    for (const auto& o : l) os << o << "\n";
    return os.str();
  }

  platform::ScriptedDialogs dialogos_;

private:
  static inline std::unique_ptr<gdlumo_test::PastaPrograma> programa_;
  static inline std::unique_ptr<gdlumo::TdmGDLumo> dm_;
};

TEST_F(Analise, DeclaracaoLimpaNaoDeixaLog) {
  // An earlier run's log, spelt in another case, must not survive a clean run.
  {
    Database b = banco();
    gdlumo::CriaTabelaTrabalho(b, "Te8ErrWa", gdlumo::EstruturaTe8ErrWa());
    fs::rename(b.tableFile("Te8ErrWa"), b.folder() / "TE8ERRWA.DB");
  }
  insere("Bd8emp", {estabelecimento()});
  insere("Bd8vinc", {vinculo("12345678919", "Maria Souza")});
  insere("bd8resp", {responsavel()});
  const int resultado = analisa(nullptr, nullptr, true);
  EXPECT_EQ(resultado, 0) << descreve(log());
  EXPECT_FALSE(temLog());
  EXPECT_TRUE(dialogos_.shown().empty());
}


// A gauge that records its positions and can press Cancel at a position.
class BarraTeste : public gdlumo::BarraProgresso {
public:
  void defineFaixa(int minimo, int maximo) override {
    minimo_ = minimo;
    maximo_ = maximo;
  }
  void definePosicao(int posicao) override {
    posicoes.push_back(posicao);
    if (cancelarEm && posicao >= cancelarEm) {
      gdlumo::InterrompeAnalise();
      cancelarEm = 0;
    }
  }
  std::vector<int> posicoes;
  int cancelarEm = 0;
  int minimo_ = -1, maximo_ = -1;
};

// One fault per family of checks, on an otherwise clean declaration: the
// rows logged (severity, record type, message, label, content) and the bits.
struct CasoFalha {
  const char* nome;
  const char* tabela;  // "emp", "vinc" or "resp"
  Linha mudancas;
  int resultado;
  std::vector<Ocorrencia> linhas;
};

class FalhaPorFamilia : public Analise, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaPorFamilia, RegistraAsLinhasDaFalha) {
  const CasoFalha& caso = GetParam();
  Linha emp = estabelecimento(), vinc = vinculo("12345678919", "Maria Souza"), resp = responsavel();
  Linha& alvo = std::string(caso.tabela) == "emp" ? emp : std::string(caso.tabela) == "vinc" ? vinc : resp;
  for (const auto& [campo, valor] : caso.mudancas) alvo[campo] = valor;
  insere("Bd8emp", {emp});
  insere("Bd8vinc", {vinc});
  insere("bd8resp", {resp});
  const int resultado = analisa(nullptr, nullptr, true);
  const auto linhas = log();
  EXPECT_EQ(resultado, caso.resultado) << descreve(linhas);
  EXPECT_EQ(linhas, caso.linhas) << descreve(linhas);
}

INSTANTIATE_TEST_SUITE_P(
    Analise, FalhaPorFamilia,
    ::testing::Values(
        // Responsible: a type the responsible cannot have, with a valid CNPJ.
        CasoFalha{"TipoResponsavel", "resp", {{"InInscrResponsavel", "2"}}, 2,
                  {{"err", "0", gdlumo::ValidaTipoInscricaoResponsavel("2"), "1601", "2"}}},
        // Responsible: a retification date without the indicator.
        CasoFalha{"RetificacaoNaoAssinalada", "resp", {{"DaRetificacao", "10032010"}}, 2,
                  {{"err", "0", "0411", "1615", "10032010"}, {"err", "0", "0411", "1660", "N\xE3o assinalado"}}},
        // Establishment: a pending option of the form.
        CasoFalha{"OpcaoAberta", "emp", {{"InOpcaoAberta", "0"}}, 2,
                  {{"err", "1", "1677", "1666", "Atualiza\xE7\xE3o de estabelecimento"}}},
        // Establishment without links and not declared nil: logged, not counted.
        CasoFalha{"SemEmpregados", "emp", {{"NuPrefixoEstabelecimento", "01"}}, 2,
                  {{"err", "1", "1673", "1661", "0"},
                   {"err", "1", "1673", "1622", "0"}}},
        // Link: an invalid birth date is logged but not counted.
        CasoFalha{"NascimentoInvalido", "vinc", {{"DaNascimentoEmpregado", "31021980"}}, 2,
                  {{"err", "2", gdlumo::ValidaDataNascimento("31021980"), "1626", "31021980"}}},
        // Months: a month of ten times the one before (the previous month's
        // row first), which is also high for the instruction.
        CasoFalha{"DezVezes", "vinc", {{"VaMarcoEmpregado", "000900000"}}, 1,
                  {{"war", "2", "0314", "1642", "000090000"},
                   {"war", "2", "0314", "1643", "000900000"},
                   {"war", "2", "3768", "1643", "000900000"},
                   {"war", "2", "3768", "1629", "07"}}},
        // Leaves: an unknown reason; its dates and days then disagree with it.
        CasoFalha{"MotivoAfastamento", "vinc", {{"CoMotivoPrimAfas", "99"}}, 2,
                  {{"err", "2", gdlumo::ValidaMotivoAfastamento("99"), "3636", "99"},
                   {"err", "2", "3638", "3642", "99"},
                   {"err", "2", "3638", "3637", "0000"},
                   {"err", "2", "3643", "3642", "99"},
                   {"err", "2", "3643", "3637", "0000"},
                   {"err", "2", "3644", "3641", "000"}}},
        // Global values: bonuses without a dismissal are a warning only.
        CasoFalha{"GratificacaoSemDesligamento", "vinc", {{"VaGlobalGratificacoes", "00010000"}, {"QtCompGratificacoes", "01"}}, 1,
                  {{"war", "2", gdlumo::ValidaValorSemDesligamento(gdlumo::campo::CausaDesligamento{"00"},
                                                                   gdlumo::campo::ValorGlobal{"00010000"}),
                    "3664", "00010000"}}}),
    [](const ::testing::TestParamInfo<CasoFalha>& caso) { return std::string(caso.param.nome); });

TEST_F(Analise, DuplicadosEntreEstabelecimentos) {
  const std::string outra = "11222333000181";
  Linha e2 = estabelecimento(outra);
  insere("Bd8emp", {estabelecimento(), e2});
  // Two equal links in the first establishment; the same PIS under another
  // name in the second.
  Linha a = vinculo("12345678919", "Maria Souza");
  Linha b = a;
  b["NuSequencialRegistro"] = "000002";
  Linha c = vinculo("12345678919", "Joana Lima", outra);
  insere("Bd8vinc", {a, b, c});
  const int resultado = analisa();
  const auto linhas = log();
  EXPECT_EQ(resultado, 2) << descreve(linhas);
  auto duplicado = [](const char* nome) {
    return std::vector<Ocorrencia>{{"err", "2", "1671", "1624", "12345678919"},
                                   {"err", "2", "1671", "1625", nome},
                                   {"err", "2", "1671", "1632", "01022005"},
                                   {"err", "2", "1671", "1640", "0000"},
                                   {"err", "2", "1671", "1637", "411010"}};
  };
  auto identidade = [](const char* nome) {
    return std::vector<Ocorrencia>{{"err", "2", "3761", "1624", "12345678919"},
                                   {"err", "2", "3761", "1625", nome},
                                   {"err", "2", "3761", "1631", "11144477735"},
                                   {"err", "2", "3761", "1626", "15061980"}};
  };
  // The second establishment comes first in the table's order.
  std::vector<Ocorrencia> esperado = identidade("Joana Lima");
  for (int i = 0; i < 2; ++i) {  // each equal link: its repetition, then the other identity
    for (auto& o : duplicado("Maria Souza")) esperado.push_back(o);
    for (auto& o : identidade("Maria Souza")) esperado.push_back(o);
  }
  EXPECT_EQ(linhas, esperado) << descreve(linhas);
  // Rows of a link carry the establishment and the link.
  Database bd = banco();
  Table t(bd, "Te8ErrWa");
  t.open();
  t.last();
  EXPECT_EQ(t.value("inscricao"), kInscricao);
  EXPECT_EQ(t.value("copispasep"), "12345678919");
  EXPECT_EQ(t.value("DaAdmissao"), "01022005");
  EXPECT_EQ(t.value("noempregado"), "Maria Souza");
  EXPECT_EQ(t.value("usoempresa"), "matr 77");
  EXPECT_EQ(t.value("tipoinscricao"), "1");
}

TEST_F(Analise, LimiteDeOcorrenciasParaAExecucao) {
  // Every link has two counted faults (sex, then the text for use): the
  // 251st occurrence is the sex of link 126, and the run ends there.
  std::vector<Linha> vinculos;
  for (int i = 0; i < 140; ++i) {
    Linha l = vinculo("12345678919", "Maria Souza");
    char seq[16];
    std::snprintf(seq, sizeof seq, "%06d", i + 1);
    l["NuSequencialRegistro"] = seq;
    l["DaAdmissaoEmpregado"] = "01022005";
    l["CoCbo"] = i % 2 ? "411010" : "411005";
    l["DaDesligamentoEmpregado"] = "0000";
    l["InSexo"] = "3";
    l["TxUsoEmpregado"] = "\"x\"";
    l["CoCpfEmpregado"] = "11144477735";
    l["NoEmpregado"] = "Maria Souza";
    vinculos.push_back(l);
  }
  // Different admission dates keep the links apart for the duplicate check.
  for (int i = 0; i < 140; ++i) {
    char data[24];
    std::snprintf(data, sizeof data, "%02d%02d2005", 1 + i % 28, 1 + i / 28);
    vinculos[static_cast<size_t>(i)]["DaAdmissaoEmpregado"] = data;
  }
  insere("Bd8emp", {estabelecimento()});
  insere("Bd8vinc", vinculos);
  const int resultado = analisa();
  const auto linhas = log();
  EXPECT_EQ(resultado & gdlumo::AnaliseComErros, gdlumo::AnaliseComErros);
  EXPECT_EQ(resultado & gdlumo::AnaliseInterrompida, 0);
  size_t sexo = 0, texto = 0;
  for (const auto& o : linhas) {
    sexo += o.lbl == "3523";
    texto += o.lbl == "1623";
  }
  EXPECT_EQ(sexo, 126u);
  EXPECT_EQ(texto, 125u);
  ASSERT_EQ(dialogos_.shown().size(), 1u);
  EXPECT_EQ(dialogos_.shown()[0].type, platform::DialogType::Warning);
  EXPECT_EQ(platform::qstringToCp1252(dialogos_.shown()[0].text),
            "Quantidade de erros excede o valor m\xE1ximo permitido. Ser\xE1 exibido aproximadamente as 100 "
            "primeiras ocorr\xEAncias\n\rVisualize/Imprima os erros e ap\xF3s a corre\xE7\xE3o, inicie novamente a "
            "an\xE1lise da declara\xE7\xE3o.");
}

TEST_F(Analise, InterrupcaoConfirmadaDaSoOBitQuatro) {
  std::vector<Linha> vinculos;
  for (int i = 0; i < 20; ++i) {
    Linha l = vinculo("12345678919", "Maria Souza");
    char seq[16];
    std::snprintf(seq, sizeof seq, "%06d", i + 1);
    l["NuSequencialRegistro"] = seq;
    l["DaAdmissaoEmpregado"] = std::string(seq).substr(4, 2) + "022005";
    l["InSexo"] = "3";  // errors are logged before the stop
    vinculos.push_back(l);
  }
  Linha e = estabelecimento();
  e["NuVinculosEstabelecimento"] = "000020";
  insere("Bd8emp", {e});
  insere("Bd8vinc", vinculos);

  {  // Cancel, then No: the run goes on to the end.
    BarraTeste barra;
    barra.cancelarEm = 30;
    dialogos_.answer(platform::Result::No);
    EXPECT_EQ(analisa(&barra), gdlumo::AnaliseComErros);
    ASSERT_EQ(dialogos_.shown().size(), 1u);
    EXPECT_EQ(platform::qstringToCp1252(dialogos_.shown()[0].text), "Deseja interromper?");
    size_t sexo = 0;
    for (const auto& o : log()) sexo += o.lbl == "3523";
    EXPECT_EQ(sexo, 20u);
    EXPECT_EQ(barra.posicoes.back(), 100);
  }
  dialogos_.clear();
  {  // Cancel, then Yes: exactly 4, the run stops at its next link.
    BarraTeste barra;
    barra.cancelarEm = 30;
    dialogos_.answer(platform::Result::Yes);
    EXPECT_EQ(analisa(&barra), gdlumo::AnaliseInterrompida);
    size_t sexo = 0;
    for (const auto& o : log()) sexo += o.lbl == "3523";
    EXPECT_LT(sexo, 20u);
    EXPECT_GT(sexo, 0u);
    EXPECT_LT(barra.posicoes.back(), 100);
  }
}

TEST_F(Analise, ProgressoLimitadoAFaixa) {
  // Ten links where the establishment announces two: the bar stays full.
  std::vector<Linha> vinculos;
  for (int i = 0; i < 10; ++i) {
    Linha l = vinculo("12345678919", "Maria Souza");
    char seq[16];
    std::snprintf(seq, sizeof seq, "%06d", i + 1);
    l["NuSequencialRegistro"] = seq;
    l["DaAdmissaoEmpregado"] = std::string(seq).substr(4, 2) + "022005";
    vinculos.push_back(l);
  }
  Linha e = estabelecimento();
  e["NuVinculosEstabelecimento"] = "000002";
  insere("Bd8emp", {e});
  insere("Bd8vinc", vinculos);
  BarraTeste barra;
  analisa(&barra);
  EXPECT_EQ(barra.minimo_, 0);
  EXPECT_EQ(barra.maximo_, 100);
  ASSERT_FALSE(barra.posicoes.empty());
  for (size_t i = 0; i < barra.posicoes.size(); ++i) {
    EXPECT_LE(barra.posicoes[i], 100);
    if (i) {
      EXPECT_GE(barra.posicoes[i], barra.posicoes[i - 1]);
    }
  }
  EXPECT_EQ(barra.posicoes.back(), 100);
}

TEST_F(Analise, SelecaoVaziaESequencialEntreExecucoes) {
  Linha e = estabelecimento();
  e["InOpcaoAberta"] = "0";
  insere("Bd8emp", {e});
  insere("Bd8vinc", {vinculo("12345678919", "Maria Souza")});
  const std::vector<bool> nenhum{false};
  EXPECT_EQ(analisa(nullptr, &nenhum), 0);
  EXPECT_FALSE(temLog());

  auto sequenciais = [] {
    std::vector<int> r;
    Database b = banco();
    Table t(b, "Te8ErrWa");
    t.open();
    for (t.first(); !t.eof(); t.next()) r.push_back(std::stoi(t.value("Sequencial")));
    return r;
  };
  EXPECT_EQ(analisa(), 2);
  const auto primeira = sequenciais();
  ASSERT_EQ(primeira.size(), 1u);
  EXPECT_EQ(analisa(), 2);
  const auto segunda = sequenciais();
  ASSERT_EQ(segunda.size(), 1u);
  EXPECT_EQ(segunda[0], primeira[0] + 1);
}

TEST_F(Analise, ContagensDoEstabelecimento) {
  // Five links and two foreigners: 5 div 3 < 2 gives a warning.
  std::vector<Linha> vinculos;
  for (int i = 0; i < 5; ++i) {
    Linha l = vinculo("12345678919", "Maria Souza");
    char seq[16];
    std::snprintf(seq, sizeof seq, "%06d", i + 1);
    l["NuSequencialRegistro"] = seq;
    l["DaAdmissaoEmpregado"] = std::string(seq).substr(4, 2) + "022005";
    vinculos.push_back(l);
  }
  Linha e = estabelecimento();
  e["NuEstrangeirosEstabelec"] = "2";
  insere("Bd8emp", {e});
  insere("Bd8vinc", vinculos);
  EXPECT_EQ(analisa(), 1) << descreve(log());
  EXPECT_EQ(log(), (std::vector<Ocorrencia>{{"war", "1", "1670", "1661", "5"}, {"war", "1", "1670", "1659", "2"}}));
}

TEST_F(Analise, ArquivoCarregadoLeAsTabelasDeTrabalho) {
  // A declaration file loaded into the Te8 tables: the stored tables are not
  // read, and a repeated link names its record number in the file.
  insere("Bd8emp", {estabelecimento()});
  const std::string pasta = banco().folder().string();
  for (const char* nome : {"emp", "vinc", "resp"}) {
    gdlumo::CriaTabelaPelaEstrutura(std::string("Bd8") + nome, std::string("Te8") + nome, pasta, true);
  }
  Linha a = vinculo("12345678919", "Maria Souza");
  Linha b = a;
  b["NuSequencialRegistro"] = "000002";
  insere("Te8emp", {estabelecimento()});
  insere("Te8vinc", {a, b});
  insere("Te8resp", {responsavel()});
  gdlumo::ParametrosAnalise p;
  p.pastaBanco = banco().folder();
  p.doArquivo = true;
  p.consisteResponsavel = true;
  p.varianteArquivo = true;
  const int resultado = gdlumo::AnalisaDeclaracao(p);
  const auto linhas = log();
  EXPECT_EQ(resultado, 2) << descreve(linhas);
  std::vector<Ocorrencia> registros;
  for (const auto& o : linhas)
    if (o.lbl == "1662") registros.push_back(o);
  EXPECT_EQ(registros, (std::vector<Ocorrencia>{{"err", "2", "1671", "1662", "000001"},
                                                {"err", "2", "1671", "1662", "000002"}}))
      << descreve(linhas);
  for (const char* nome : {"Te8emp", "Te8vinc", "Te8resp"}) banco().deleteTable(nome);
}

} // namespace
