// The whole-record check of "&Ok" over a real data folder: a fault at each
// step of its order brings its page and control forward with its message
// and writes nothing; the warnings let the save go on.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace estab_teste;

namespace {

// One row of the table below. Rows are filled by position, so a field added or moved here shifts
// the values of the rows; the trailing fields may be left out and then keep the defaults given
// here.
struct Caso {
  const char* passo;
  Campos campos;                                   // the stored row differs so
  std::function<void(FormularioEstab&)> depois;    // what the user types
  int pagina;                                      // active after "&Ok" (page 5 before)
  // Four characters stand for a message number, anything longer for the whole text of a dialog;
  // the test picks its comparison by that length.
  const char* mensagem;                            // the number shown last
  // Written as Foco() gives it: the control's name, or "group[i]" for an item of a choice. The
  // warning rows leave it empty, since the test returns before reading it.
  std::string foco;
  bool permite = false;                            // the next tab click passes
  bool grava = false;                              // a warning only: the save goes on
  // Goes together with `tipo`: the row that passes a CEI here also passes "3" there.
  std::string inscricao = CnpjEstab();
  std::string tipo = "1";
};

// GoogleTest finds this by its argument's namespace and prints the step's name when a row fails,
// instead of the bytes of the struct.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.passo; }

// Sets the text without giving the box the focus, so the faulty value is still there when "&Ok"
// runs its own checks.
void caixa(FormularioEstab& f, const char* nome, const char* texto) { f.controle(nome)->setText(QString::fromUtf8(texto)); }

// Each row changes the complete establishment just enough to get past the earlier steps and stop
// at its own. With InCentralizada "1" and the union contribution still filled in, the save stops
// at 3695; the next row of step 36 therefore also empties CoCNPJSindical and VaGlobalSindical, and
// so reaches 3740. Likewise the percentage row of step 24 gives a count of 10, because both counts
// empty would stop it at 3626.
const Caso kCasos[] = {
    // The focus goes to the kind not chosen, and entering the choice takes it
    // to the chosen one.
    {"1 inscription of another kind", {{"InInscrEstabelecimento", "3"}}, {}, 4, "0135", "dbrTipoInscr[1]", true},
    {"2 linked CEI", {}, [](auto& f) { caixa(f, "meCeiVinc", "123456789012"); }, 4, "0430", "meCeiVinc", true},
    // A linked CEI turns a declaration without employees down at once; the
    // focus goes to the declaration type, the page stays.
    {"2 linked CEI without employees", {{"InLumoNegEstabelecimento", "1"}, {"CoCgcVinculado", Cei(41000000001)}}, {},
     4, "0133", "dgTipoLumo[1]", true},
    {"3 company name", {{"NoRazaoEstabelecimento", "MATRIZ"}}, {}, 4, "0111", "deRazao", true},
    {"4 company-use text", {{"TxUsoEstabelecimento", "A\"B"}}, {}, 4, "0020", "deUsoEmpresa", true},
    {"5 closing without a date", {{"InEncerramentoAtividade", "1"}}, {}, 4, "3513", "deDataEncerramento"},
    {"6 street", {{"EdEstabelecimento", ""}}, {}, 0, "0120", "deLogradouro"},
    {"7 number", {{"NuEnderecoEstabelecimento", "12A"}}, {}, 0, "0040", "deNumero"},
    {"8 neither number nor complement", {{"NuEnderecoEstabelecimento", "000000"}}, {}, 0, "0120", "deNumero"},
    {"9 district", {{"NoBairroEstabelecimento", "AB"}}, {}, 0, "0010", "deBairro"},
    {"10 CEP", {{"CoCepEstabelecimento", "00000000"}}, {}, 0, "0081", "deCEP"},
    {"11 municipality", {{"CoMunicipio", "3599999"}}, {}, 0, "0090", "deMunicipio"},
    {"11 CEP of another state", {{"CoCepEstabelecimento", "20040002"}}, {}, 0, "0083", "deCEP"},
    {"12 DDD", {{"NuDDD", ""}}, {}, 0, "3674", "deDDD"},
    {"13 telephone", {{"NuTelefone", "123"}}, {}, 0, "3101", "deTelefone"},
    {"14 e-mail", {{"TxEmailEstabelecimento", "semarroba"}}, {}, 0, "3627", "deEmail", true},
    {"15 CNAE", {{"CoCnae2", ""}}, {}, 1, "0360", "deCNAE"},
    {"16 legal nature", {{"CoNaturezaJuridica", "9999"}}, {}, 1, "0371", "deNatJuridica"},
    {"17 another prefix with another name (warning)", {},
     [](auto& f) { GravaEstabelecimento(f.banco(), "2009", CnpjEstab(), "01", "", "1",
                                       Com(Completo(), {{"NoRazaoEstabelecimento", "PADARIA NOVA"}}));
     },
     0,
     "Esta inscrição já esta cadastrada com outra Razão Social. Verificar qual a correta.", "", false, true},
    {"18 owners", {{"NuProprietEstabelecimento", "AB"}}, {}, 1, "0040", "deProprietarios"},
    {"19 base-date month", {{"MeDataBase", "13"}}, {}, 1, "0071", "deDataBase"},
    {"20 size", {{"InPorte", ""}}, {}, 2, "3124", "dgPorte[0]", true},
    {"21 Simples", {{"InOptanteSimples", ""}}, {}, 2, "3604", "dgOptanteSimples[0]", true},
    {"22 meal programme not answered", {{"InParticipaPAT", ""}}, {}, 2, "3608", "BtOk"},
    {"23 count over 5", {{"InParticipaPAT", "1"}, {"NuVinculoPatMaior5", "1A"}}, {}, 3, "0040", "dePATVincMaior5"},
    {"23 both counts empty", {{"InParticipaPAT", "1"}}, {}, 3, "3626", "dePATVincMenor5"},
    {"23 counts outside the programme (warning)", {{"NuVinculoPatMaior5", "000005"}}, {}, 0, "3525", "", false, true},
    {"24 percentage",
     {{"InParticipaPAT", "1"}, {"NuVinculoPatMaior5", "000010"}, {"PoServicoProprio", "150"}},
     {}, 3, "3521", "deServProprio", true},
    {"24 percentage outside the programme, then the sum", {{"PoServicoProprio", "150"}}, {}, 2, "3526", "dgPat[1]"},
    {"25 percentages outside the programme", {{"PoCestaAlimento", "050"}}, {}, 2, "3526", "dgPat[1]"},
    {"26 centralisation not answered", {{"InCentralizada", ""}}, {}, 4, "3720", "dbrCentralizada[0]"},
    {"27 union contribution to itself", {{"CoCNPJSindical", CnpjEstab()}}, {}, 4, "3742", "deSindical"},
    {"28 union value", {}, [](auto& f) { caixa(f, "deValorSindical", "12x"); }, 4, "0040", "deValorSindical"},
    {"29 membership not answered", {{"InSindicalizada", ""}}, {}, 4, "3721", "dbrSindicato[0]"},
    {"30 associative CNPJ of a branch",
     {{"InSindicalizada", "1"}, {"CoCNPJAssociativa", CnpjFilial(33444555, "0002")}},
     {}, 4, "3684", "deAssociativa"},
    {"31 associative value without its CNPJ", {}, [](auto& f) { caixa(f, "deValorAssociativa", "12,00"); }, 4,
     "3744", "deAssociativa"},
    {"32 assistential value of ten digits", {}, [](auto& f) { caixa(f, "deValorAssistencial", "1234567890,00"); }, 4,
     "0315", "deValorAssistencial"},
    {"33 confederative value", {}, [](auto& f) { caixa(f, "deValorConfederativa", "abc"); }, 4, "0040",
     "deValorConfederativa"},
    {"34 assistential CNPJ of itself", {{"CoCNPJAssistencial", CnpjEstab()}}, {}, 4, "3742", "deAssistencial"},
    {"35 confederative CNPJ of a branch", {{"CoCNPJConfederativa", CnpjFilial(33444555, "0002")}}, {}, 4, "3692",
     "deConfederativa"},
    {"36 centralised and paid too",
     {{"InCentralizada", "1"}, {"CoCNPJCentralizada", CnpjFilial(11222333, "0002")}},
     {}, 4, "3695", "deSindical"},
    {"36 centralising CNPJ of another root",
     {{"InCentralizada", "1"}, {"CoCNPJCentralizada", Cnpj(44555666)}, {"CoCNPJSindical", "00000000000000"},
      {"VaGlobalSindical", "000000000"}},
     {}, 4, "3740", "dbeCNPJCentralizada"},
    {"37 no union data (warning)",
     {{"CoCNPJSindical", "00000000000000"}, {"VaGlobalSindical", "000000000"}, {"InOptanteSimples", "2"}},
     {}, 4, "3687", "", false, true},
    // The last check only answers false: the page gate stays open.
    {"then a CEI establishment without employees", {{"InLumoNegEstabelecimento", "1"}}, {}, 4, "0133", "dgTipoLumo[1]",
     true, false, Cei(41000000001), "3"},
};

// GoogleTest builds a new fixture for each row, so no row sees the window, messages or dialogs of
// another.
class CriticasEstabTest : public ::testing::TestWithParam<Caso>, public FormularioEstab {};

TEST_P(CriticasEstabTest, FaultAtItsStep) {
  const Caso& caso = GetParam();
  Grava(caso.campos, caso.inscricao, caso.tipo);
  // The one link that the last check of the test counts again: a refused save must leave it in
  // place.
  GravaVinculo(banco(), "2009", caso.inscricao, "00", Pis(1200000001), "ANA");
  // Read before the form opens, so a write made on opening would show up as well.
  const Campos antes = Linha(caso.inscricao);
  Abre(caso.inscricao);
  // Runs after Abre because most of these functions type into the window. The one of step 17
  // stores a second establishment under prefix "01"; Linha reads prefix "00", so `antes` still
  // holds.
  if (caso.depois) caso.depois(*this);
  // Step 22 expects the focus to be here still after the refusal.
  Foca(controle<QWidget>("BtOk"));
  // Starts away from pages 0 to 3, so a fault there has to bring its page forward; a row expecting
  // 4 shows that the page stayed.
  janela->pcInformacoes()->setCurrentIndex(4);
  dialogos.setDefaultAnswer(platform::Result::Ok);
  // Drops whatever opening, typing and moving the focus raised, so the numbers checked below come
  // from "&Ok" alone.
  mensagens.numeros.clear();
  Ok();
  if (std::string(caso.mensagem).size() == 4) {
    // Stops the test here, as back() on an empty vector is undefined.
    ASSERT_FALSE(mensagens.numeros.empty());
    // Just the last number counts: a percentage of 150 outside the meal programme shows 3521 and
    // then 3526, and the row names 3526.
    EXPECT_EQ(mensagens.numeros.back(), caso.mensagem);
  } else {
    EXPECT_TRUE(dialogos.texts().contains(QString::fromUtf8(caso.mensagem)));
  }
  if (caso.grava) {
    EXPECT_FALSE(janela->isVisible());
    // The row differs even where nothing was typed: Completo() stores unused union CNPJs as zeros
    // and the form saves them empty.
    EXPECT_NE(Linha(caso.inscricao), antes);
    return;
  }
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(pagina(), caso.pagina);
  EXPECT_EQ(Foco(), caso.foco);
  EXPECT_EQ(janela->PermiteMudarPagina(), caso.permite);
  // Compares the whole row, so a single field written by a refused save fails the test.
  EXPECT_EQ(Linha(caso.inscricao), antes);
  EXPECT_EQ(Conta(banco(), "Bd8vinc"), 1);
}

// Test names take letters, digits and underscores and must be unique, so two steps may not differ
// in punctuation alone. "14 e-mail" becomes "14_e_mail".
std::string nomeCaso(const ::testing::TestParamInfo<Caso>& info) {
  std::string nome;
  for (char c : std::string(info.param.passo)) nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return nome;
}

// The step ends the full test name, as in Passos/CriticasEstabTest.FaultAtItsStep/6_street, which
// lets a filter run one row.
INSTANTIATE_TEST_SUITE_P(Passos, CriticasEstabTest, ::testing::ValuesIn(kCasos), nomeCaso);

// Outside the meal programme a percentage beyond 100 is only shown: the
// other percentages are checked, and the sum is what stops the save.
TEST(CriticasEstabOrdem, PercentageOutsideTheProgrammeIsShownThenTheSumStops) {
  FormularioEstab f;
  // Completo() has InParticipaPAT "2"; with "1" and a count given, the same 150 stops the save at
  // 3521.
  f.Grava({{"PoServicoProprio", "150"}});
  const Campos antes = f.Linha();
  f.Abre();
  f.Ok();
  // Compares the full list in order, which the table's test does not. Nothing is cleared before
  // it, so opening the form must raise no message either.
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3521", "3526"}));
  EXPECT_EQ(f.Linha(), antes);
  EXPECT_TRUE(f.janela->isVisible());
}

} // namespace
