// "&Ok" on a complete stored link with one fault placed at a time: only
// that step's message, its page and control, and nothing written.
#include "EmpregTeste.h"

using namespace empreg_teste;

namespace {

// Linha finds a link by this number alone, so the link stored, opened and read back in a case must
// all carry it.
const std::string kPis = Pis(1910000001);
using P = gdlumo::TfmDadosEmpreg::Pagina;

struct Caso {
  const char* passo;
  // Stored field names and values laid over the complete link; an empty map leaves the fault to
  // the name.
  Campos campos;
  const char* mensagem;
  int pagina;
  // Object name of the control that must hold the focus afterwards, as Foco returns it.
  const char* foco;
  // Kept apart from the fields because GravaLink takes the name as its own argument; last and
  // defaulted, so only the name case has to give one.
  std::string nome = "ANA PAULA";
};

// GoogleTest picks this up for the parameter, so a failing case shows its step.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.passo; }

// A case also sets whatever keeps the other checks quiet. For the month of the final instalment,
// the advance gets month 11 and 000010000 (100,00), leaving month 10 as the only fault. For the
// days of leave, the dates 0105 to 1005 are given while QtDiasAfas stays at the 000 of
// VinculoCompleto.
const Caso kCasos[] = {
    {"CriticaNomeEmpregado", {}, "0161", P::kDadosPessoais, "deNomeEmpregado", "ANA"},
    {"CriticaNascimento", {{"DaNascimentoEmpregado", "32011980"}}, "0175", P::kDadosPessoais, "deNascimento"},
    {"CriticaRaca", {{"CoTipoRaca", ""}}, "0480", P::kDadosPessoais, "deRaca"},
    {"CriticaNacionalidade", {{"CoNacionalidade", "99"}}, "0181", P::kDadosPessoais, "deNacionalidade"},
    {"CriticaAnoChegada", {{"CoNacionalidade", "30"}}, "0191", P::kDadosPessoais, "deAnoChegada"},
    {"CriticaInstrucao", {{"CoInstrucao", "99"}}, "0201", P::kDadosPessoais, "deInstrucao"},
    {"CriticaSerieCtps", {{"SeCartTrabEmpregado", "A1234"}}, "0213", P::kDadosPessoais, "deCarteiraTrabSerie"},
    {"CriticaCpf", {{"CoCpfEmpregado", "12345678900"}}, "0210", P::kDadosPessoais, "deCPF"},
    {"CriticaUsoEmpresa", {{"TxUsoEmpregado", "A\"B"}}, "0020", P::kDadosPessoais, "deUsoEmpregado"},
    {"CriticaAdmissao", {{"DaAdmissaoEmpregado", "32012005"}}, "0390", P::kAdmissao, "deAdmissao"},
    {"CriticaTipoAdmissao", {{"CoTipoAdmissao", "0"}}, "0221", P::kAdmissao, "deTipoAdmissao"},
    {"CriticaHorasSemanais", {{"HoSemanaisEmpregado", "99"}}, "0250", P::kAdmissao, "deHoras"},
    {"CriticaTipoSalario", {{"CoTipoSalarioContratual", "9"}}, "0240", P::kAdmissao, "deTipoSalContratual"},
    {"CriticaCbo", {{"CoCbo", "999999"}}, "0260", P::kAdmissao, "deCBO"},
    {"CriticaVinculo", {{"CoVinculo", "99"}}, "0270", P::kVinculo, "deVinculo"},
    {"CriticaCausaDesligamento", {{"CoCausaDesligamento", "99"}}, "0280", P::kVinculo, "deCodDeslig"},
    {"CriticaDataDesligamento", {{"CoCausaDesligamento", "12"}, {"DaDesligamentoEmpregado", "3213"}}, "0292",
     P::kVinculo, "deDataDeslig"},
    {"CriticaMotivoAfastamento", {{"CoMotivoPrimAfas", "99"}}, "3629", P::kAfastamento, "dePrimCod"},
    {"CriticaOrdemAfastamentos", {{"CoMotivoSeguAfas", "10"}}, "3748", P::kAfastamento, "dePrimCod"},
    {"CriticaDiasAfastamento", {{"CoMotivoPrimAfas", "10"}, {"DaInicioprimeiroAfas", "0105"},
                                {"DaFinalPrimeiroAfas", "1005"}}, "3644", P::kAfastamento, "deAfastQtDias"},
    {"CriticaValorContribuicao",
     {{"InSindicalizadoVinculo", "1"}, {"CoCNPJPrimAssociativa", Cnpj(33444555)},
      {"VaGlobalSegAssociativa", "00001000"}},
     "3744", P::kSindicais, "deCNPJSegundoAssociativa"},
    {"CriticaMes13Adiantamento", {{"Me13AdiantamentoEmpregado", "13"}}, "0322", P::kRemuneracoes, "deMesAdiantamento"},
    {"CriticaValor13Adiantamento", {{"Me13AdiantamentoEmpregado", "11"}}, "0330", P::kRemuneracoes,
     "edAdiantamento"},
    {"CriticaMes13ParcelaFinal",
     {{"Me13AdiantamentoEmpregado", "11"}, {"Va13AdiantamentoEmpregado", "000010000"},
      {"Me13ParcelaFinalEmpregado", "10"}},
     "0323", P::kRemuneracoes, "deMesAdiantamento"},
    {"CriticaValor13ParcelaFinal", {{"Me13ParcelaFinalEmpregado", "12"}}, "0331", P::kRemuneracoes,
     "edParcelaFinal"},
    {"CriticaRemuneracoesAdmissao", {{"CoVinculo", "55"}, {"DaNascimentoEmpregado", "15031985"}}, "3503",
     P::kRemuneracoes, "edAbril"},
    {"CriticaValorRescisao", {{"VaGlobalMultas", "00010000"}}, "3675", P::kVerbas, "deValorGlobalMultas"},
};

class OkEmOrdem : public ::testing::TestWithParam<Caso> {};

TEST_P(OkEmOrdem, OnlyThatStepsMessageAndNothingWritten) {
  const Caso& c = GetParam();
  FormularioEmpreg f;
  // Later maps win in Com: the CPF replaces the zeros of the complete link, and the case's fields
  // go on top, so the CPF case still stores its own 12345678900.
  f.GravaLink(kPis, c.nome, Com(VinculoCompleto(), Com({{"CoCpfEmpregado", "11144477735"}}, c.campos)));
  const Campos antes = f.Linha(kPis);
  ASSERT_TRUE(f.AbreVinculo(kPis));
  // Called directly, not through Clica, which would move the focus to the button first.
  f.janela->Ok();
  QApplication::processEvents();
  // Stops here on any other count, since the next line reads the first element.
  ASSERT_EQ(f.mensagens.numeros.size(), 1u) << testing::PrintToString(f.mensagens.numeros);
  EXPECT_EQ(f.mensagens.numeros[0], c.mensagem);
  EXPECT_EQ(f.pagina(), c.pagina);
  EXPECT_EQ(f.Foco(), c.foco);
  EXPECT_TRUE(f.janela->isVisible());
  // Compares the whole map, so one changed field fails, and so does a vanished link, which reads
  // as an empty map.
  EXPECT_EQ(f.Linha(kPis), antes);
}

// With no name generator the cases are numbered by their place in the table, so inserting one
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Empregado, OkEmOrdem, ::testing::ValuesIn(kCasos));

} // namespace
