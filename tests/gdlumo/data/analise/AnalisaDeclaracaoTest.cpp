// The whole consistency run over small declarations in real table files:
// the rows of Te8ErrWa and the answer bits.
#include "gdlumo/data/analise/AnalisaDeclaracao.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/table/Table.h"
#include "../TabelasGDLumo.h"

#include <gtest/gtest.h>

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

const std::string kInscricao = "12345678000195";

Linha estabelecimento(const std::string& inscricao = kInscricao, const std::string& prefixo = "00") {
  return {{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoCgcVinculado", "00000000000000"},
          {"NoRazaoEstabelecimento", "Padaria Sao Joao ltda"},
          {"EdEstabelecimento", "Rua das Flores"},
          {"NuEnderecoEstabelecimento", "000123"},
          {"TxComplemEstabelecimento", "sala 2"},
          {"NoBairroEstabelecimento", "Centro"},
          {"CoCepEstabelecimento", "20040000"},
          {"CoMunicipio", "3304557"},
          {"NoMunicEstabelecimento", "Rio de Janeiro"},
          {"SgUf", "RJ"},
          {"NuDDD", "21"},
          {"NuTelefone", "32223333"},
          {"TxEmailEstabelecimento", "contato@padaria.com.br"},
          {"CoCnae2", "4711302"},
          {"CoNaturezaJuridica", "2062"},
          {"NuProprietEstabelecimento", "02"},
          {"MeDataBase", "05"},
          {"InInscrEstabelecimento", "1"},
          {"InLumoNegEstabelecimento", "0"},
          {"InPorte", "2"},
          {"InOptanteSimples", "2"},
          {"InParticipaPAT", "2"},
          {"NuVinculoPatMaior5", "000000"},
          {"NuVinculoPatMenor5", "000000"},
          {"InEncerramentoAtividade", "2"},
          {"CoCNPJSindical", "11222333004250"},
          {"VaGlobalSindical", "000012345"},
          {"CoCNPJAssociativa", "00000000000000"},
          {"VaGlobalAssociativa", "000000000"},
          {"CoCNPJAssistencial", "00000000000000"},
          {"VaGlobalAssistencial", "000000000"},
          {"CoCNPJConfederativa", "00000000000000"},
          {"VaGlobalConfederativa", "000000000"},
          {"CoCNPJCentralizada", "00000000000000"},
          {"InAtividadeAnoBase", "1"},
          {"InSindicalizada", "2"},
          {"NuVinculosEstabelecimento", "000001"},
          {"TxUsoEstabelecimento", "uso livre"}};
}

Linha vinculo(const std::string& pis, const std::string& nome, const std::string& inscricao = kInscricao,
              const std::string& prefixo = "00") {
  Linha l{{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoPisPasepEmpregado", pis},
          {"DaAdmissaoEmpregado", "01022005"},
          {"NoEmpregado", nome},
          {"NuSequencialRegistro", "000001"},
          {"CoCgcVinculado", "00000000000000"},
          {"InInscrEstabelecimento", "1"},
          {"DaDesligamentoEmpregado", "0000"},
          {"CoCbo", "411010"},
          {"DaNascimentoEmpregado", "15061980"},
          {"CoNacionalidade", "10"},
          {"AnChegadaEmpregado", "0000"},
          {"CoInstrucao", "07"},
          {"NuCartTrabEmpregado", "01234567"},
          {"SeCartTrabEmpregado", "00012"},
          {"CoCpfEmpregado", "11144477735"},
          {"CoTipoAdmissao", "2"},
          {"VaSalContratualEmpregado", "000090000"},
          {"CoTipoSalarioContratual", "1"},
          {"HoSemanaisEmpregado", "44"},
          {"CoVinculo", "10"},
          {"CoCausaDesligamento", "00"},
          {"Me13AdiantamentoEmpregado", "00"},
          {"Va13AdiantamentoEmpregado", "000000000"},
          {"Me13ParcelaFinalEmpregado", "12"},
          {"Va13ParcelaFinalEmpregado", "000090000"},
          {"CoTipoRaca", "2"},
          {"InDeficienteFisico", "2"},
          {"CoDeficienteFisico", "0"},
          {"VaAvisoPrevioEmpregado", "000000000"},
          {"InAlvaraEmpregado", "2"},
          {"InSexo", "1"},
          {"CoMotivoPrimAfas", "00"},
          {"CoMotivoSeguAfas", "00"},
          {"CoMotivoTercAfas", "00"},
          {"DaInicioprimeiroAfas", "0000"},
          {"DaFinalPrimeiroAfas", "0000"},
          {"DaInicioSegundoAfas", "0000"},
          {"DaFinalSegundoAfas", "0000"},
          {"DaInicioTerceiroAfas", "0000"},
          {"DaFinalTerceiroAfas", "0000"},
          {"QtDiasAfas", "000"},
          {"CoCNPJSindical", "11222333004250"},
          {"VaGlobalSindical", "00001000"},
          {"CoCNPJPrimAssociativa", "00000000000000"},
          {"VaGlobalPrimAssociativa", "00000000"},
          {"CoCNPJSegAssociativa", "00000000000000"},
          {"VaGlobalSegAssociativa", "00000000"},
          {"CoCNPJAssistencial", "00000000000000"},
          {"VaGlobalAssistencial", "00000000"},
          {"CoCNPJConfederativa", "00000000000000"},
          {"VaGlobalConfederativa", "00000000"},
          {"VaGlobalFerias", "00000000"},
          {"VaGlobalMultas", "00000000"},
          {"VaGlobalBcoHoras", "00000000"},
          {"QtCompBcoHoras", "00"},
          {"VaGlobalDissidio", "00000000"},
          {"QtCompDissidio", "00"},
          {"VaGlobalGratificacoes", "00000000"},
          {"QtCompGratificacoes", "00"},
          {"CoMunicipioTrabalho", "3304557"},
          {"InSindicalizadoVinculo", "2"},
          {"TxUsoEmpregado", "matr 77"}};
  const char* meses[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  for (const char* m : meses) {
    l[std::string("Va") + m + "Empregado"] = "000090000";
    l[std::string("HoTrabalhadas") + m] = "100";
  }
  return l;
}

Linha responsavel() {
  return {{"CoCgcCeiResponsavel", "98765432000198"},
          {"InInscrResponsavel", "1"},
          {"NoResponsavelArquivo", "Contabil Exata"},
          {"EdLogradouroRespArquivo", "Av Paulista"},
          {"NuLogradouroRespArquivo", "001000"},
          {"NoBairroRespArquivo", "Bela Vista"},
          {"CoCepRespArquivo", "20040010"},
          {"CoMunicipioRespArquivo", "3304557"},
          {"NoMunicipioRespArquivo", "Rio de Janeiro"},
          {"SgUfRespArquivo", "RJ"},
          {"NuFoneDDD", "21"},
          {"NuFoneAssinante", "30304040"},
          {"TxEMailRespArquivo", "fiscal@exata.com.br"},
          {"DaRetificacao", "00000000"},
          {"CoCrea", "000000000000"},
          {"DaGeracao", "05032010"},
          {"NoResponsavelDeclaracao", "Maria da Silva"},
          {"CoCpfResponsavel", "52998224725"},
          {"DaNascimentoRespArquivo", "01011970"}};
}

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

} // namespace
