// The identity and contract fields of the employee form over a stored link
// of a real data folder: boxes typed and left, with the message, the page,
// the focus and the lock; and what of them "&Ok" lets pass.
#include "EmpregTeste.h"

#include "platform/text/Cp1252.h"

#include <QTest>

using namespace empreg_teste;

namespace {

const std::string kPis = Pis(1600000001);
using P = gdlumo::TfmDadosEmpreg::Pagina;

// A stored link that passes every check.
Campos Base() { return Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}}); }

struct Entrada {
  const char* caixa;
  const char* texto; // null: the control is only gone into
};

struct Caso {
  const char* nome;
  Campos campos;                 // the stored link differs so
  std::vector<Entrada> digitado; // typed in order
  const char* para;              // then left for this
  std::vector<std::string> mensagens;
  int pagina;
  const char* foco;
  bool permite; // the page may still be changed
  Campos gravado = {}; // the record's fields afterwards
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Campos kDemitidoSemCpf{
    {"CoCpfEmpregado", "00000000000"}, {"CoCausaDesligamento", "12"}, {"DaDesligamentoEmpregado", "3009"}};

const Caso kCasos[] = {
    // A pasted accent mark or a letter the code page lacks is refused like
    // a typed accent, not stored as "?".
    {"name with a pasted accent mark", {}, {{"deNomeEmpregado", "ANA PAULA\u0301"}}, "deNascimento", {"0020"},
     P::kDadosPessoais, "deNomeEmpregado", false},
    {"name with a letter the code page lacks", {}, {{"deNomeEmpregado", "ANA \u0141UKASZ"}}, "deNascimento",
     {"0020"}, P::kDadosPessoais, "deNomeEmpregado", false},
    {"birth under 15 years before the year is a notice", {}, {{"deNascimento", "15031995"}}, "deRaca", {"0176"},
     P::kDadosPessoais, "deRaca", true},
    {"birth after the year", {}, {{"deNascimento", "15032010"}}, "deRaca", {"0174"}, P::kDadosPessoais,
     "deNascimento", false},
    {"sex not given", {{"InSexo", ""}}, {{"cbSexo", nullptr}}, "deNacionalidade", {"3524"}, P::kDadosPessoais,
     "cbSexo", false},
    {"unknown nationality", {}, {{"deNacionalidade", "99"}}, "deInstrucao", {"0181"}, P::kDadosPessoais,
     "deNacionalidade", false},
    {"one-digit instruction is stored with its zero", {}, {{"deInstrucao", "5"}}, "deCarteiraTrab", {},
     P::kDadosPessoais, "deCarteiraTrab", true, {{"CoInstrucao", "05"}}},
    // A work card without CPF on a dismissed link is pointed out where the
    // user is going.
    {"work card without CPF on a dismissed link", kDemitidoSemCpf, {{"deCPF", ""}}, "deUsoEmpregado", {"3759"},
     P::kDadosPessoais, "deUsoEmpregado", true},
    {"admission at 13 is a notice after the other rules", {{"DaNascimentoEmpregado", "15031990"}},
     {{"deAdmissao", "14032004"}}, "deTipoAdmissao", {"0171"}, P::kAdmissao, "deTipoAdmissao", true},
    {"admission under 10 is the birth's to correct", {{"DaNascimentoEmpregado", "15031990"}},
     {{"deAdmissao", "14032000"}}, "deTipoAdmissao", {"0173"}, P::kDadosPessoais, "deNascimento", false},
    {"weekly hours above 44", {}, {{"deHoras", "45"}}, "deTipoSalContratual", {"0250"}, P::kAdmissao, "deHoras",
     false},
    // The contractual salary against the salary kind: a notice, except the
    // salary a bond requires, which sends the user to it.
    {"monthly salary below the minimum wage is a notice", {},
     {{"edSalario", "100,00"}, {"deTipoSalContratual", "1"}}, "deCBO", {"0230"}, P::kAdmissao, "deCBO", true},
    {"bond 10 without a salary", {}, {{"edSalario", "0,00"}, {"deTipoSalContratual", "1"}}, "deCBO", {"0232"},
     P::kAdmissao, "edSalario", true},
    // Occupations: one of another bond sends the user to the bond, one
    // above the instruction to the instruction.
    {"occupation of another bond", {}, {{"deCBO", "111105"}}, "edSalario", {"3645"}, P::kVinculo, "deVinculo",
     false},
    {"occupation above the instruction", {}, {{"deCBO", "214205"}}, "edSalario", {"3501"}, P::kDadosPessoais,
     "deInstrucao", false},
    {"unknown occupation", {}, {{"deCBO", "999999"}}, "edSalario", {"0260"}, P::kAdmissao, "deCBO", false},
    {"unknown bond", {}, {{"deVinculo", "99"}}, "deCodDeslig", {"0270"}, P::kVinculo, "deVinculo", false},
};

class CriticasIdentidade : public ::testing::TestWithParam<Caso> {};

TEST_P(CriticasIdentidade, TypedAndLeft) {
  const Caso& c = GetParam();
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Base(), c.campos));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  for (const Entrada& e : c.digitado) {
    if (e.texto) f.Digita(e.caixa, QString::fromUtf8(e.texto));
    else f.Sai(e.caixa);
  }
  f.Sai(c.para);
  EXPECT_EQ(f.mensagens.numeros, c.mensagens);
  EXPECT_EQ(f.pagina(), c.pagina);
  EXPECT_EQ(f.Foco(), c.foco);
  EXPECT_EQ(f.janela->PermiteMudarPagina(), c.permite);
  for (const auto& [campo, valor] : c.gravado) EXPECT_EQ(f.entrada.ta8Empreg.value(campo), valor) << campo;
}

INSTANTIATE_TEST_SUITE_P(Empregado, CriticasIdentidade, ::testing::ValuesIn(kCasos));

// What only leaving a field refuses, and the notices, never stop "&Ok": the
// link is saved.
struct CasoOk {
  const char* nome;
  Campos campos;
  std::vector<std::string> mensagens;
  std::string admissao = "01022005";
};

void PrintTo(const CasoOk& c, std::ostream* os) { *os << c.nome; }

const CasoOk kCasosOk[] = {
    {"sex not given", {{"InSexo", ""}}, {}},
    {"occupation of another bond", {{"CoCbo", "111105"}}, {}},
    {"occupation above the instruction", {{"CoCbo", "214205"}}, {}},
    {"admission at 13", {{"DaNascimentoEmpregado", "15031990"}, {"InAlvaraEmpregado", "1"}}, {}, "14032004"},
    {"work card without CPF on a dismissed link", kDemitidoSemCpf, {"3759"}},
    {"monthly salary below the minimum wage", {{"VaSalContratualEmpregado", "000010000"}}, {"0230"}},
};

class CriticasIdentidadeOk : public ::testing::TestWithParam<CasoOk> {};

TEST_P(CriticasIdentidadeOk, Saved) {
  const CasoOk& c = GetParam();
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Base(), c.campos), c.admissao);
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.janela->Ok();
  QApplication::processEvents();
  EXPECT_EQ(f.mensagens.numeros, c.mensagens);
  EXPECT_FALSE(f.janela->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Empregado, CriticasIdentidadeOk, ::testing::ValuesIn(kCasosOk));

// The contractual-salary message is shown once per link: shown on leaving
// the salary kind, "&Ok" does not show it again; shown by "&Ok", it is not
// shown again by the next "&Ok" of the same link.
TEST(CriticasIdentidadeSalario, MessageOncePerLink) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Base(), {{"VaSalContratualEmpregado", "000010000"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deTipoSalContratual", QStringLiteral("1"));
  f.Sai("deCBO");
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"0230"});
  f.Digita("deHoras", QStringLiteral("45"));
  f.Sai("deTipoAdmissao");
  f.janela->Ok();
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"0230", "0250", "0250"}));
  f.Digita("deHoras", QStringLiteral("44"));
  f.janela->Ok();
  EXPECT_EQ(f.mensagens.numeros.size(), 3u);
  EXPECT_FALSE(f.janela->isVisible());
}

} // namespace

namespace {

// The codes' descriptions go with the link as "&Ok" finds them, cut to 100
// characters.
TEST(CriticasIdentidadeDescricoes, SavedWithTheLink) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Base(), {{"CoCausaDesligamento", "12"}, {"DaDesligamentoEmpregado", "3009"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.janela->Ok();
  ASSERT_FALSE(f.janela->isVisible());
  const Campos v = f.Linha(kPis);
  auto nome = [](platform::table::Table& t, const std::string& codigo, const char* campo) {
    if (!t.active()) t.open();
    EXPECT_TRUE(t.findKey({codigo})) << codigo;
    return t.value(campo);
  };
  const std::string vinculo = nome(f.codigos.taTpVinc, "10", "NoVinculo");
  ASSERT_GT(vinculo.size(), 100u);
  EXPECT_EQ(v.at("TxtVinculo"), vinculo.substr(0, 100));
  EXPECT_EQ(v.at("TxtRaca"), nome(f.codigos.taRaca, "2", "NoRaca"));
  EXPECT_EQ(v.at("TxtInstrucao"), nome(f.codigos.taInstrucao, "07", "NoInstrucao"));
  EXPECT_EQ(v.at("TxtAdmisao"), nome(f.codigos.taAdmissao, "2", "NoTipoAdmissao"));
  EXPECT_EQ(v.at("TxtSalario"), nome(f.codigos.taSalario, "1", "NoTipoSalarioContratual"));
  EXPECT_EQ(v.at("TxtCBO"), nome(f.codigos.taCBO, "411005", "NoCbo"));
  EXPECT_EQ(v.at("TxtNacionalidade"), nome(f.codigos.taNacionalidade, "10", "NoNacionalidade"));
  EXPECT_EQ(v.at("TxtDesligamento"), nome(f.codigos.taDesl, "12", "NoCausaDesligamento").substr(0, 100));
}

} // namespace

namespace {

// A code left through its "..." button by Tab is checked as leaving the code
// is, and a description always belongs to the code shown: a code typed over
// has none until its check gives it one.
TEST(CriticasIdentidadeDescricoes, ACodeLeftThroughItsPickButtonIsChecked) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Base());
  ASSERT_TRUE(f.AbreVinculo(kPis));
  ASSERT_EQ(f.controle("edTxRaca")->text(), QStringLiteral("Branca"));
  f.Digita("deRaca", QStringLiteral("3"));
  EXPECT_EQ(f.controle("edTxRaca")->text(), QString());
  QTest::keyClick(f.foco(), Qt::Key_Tab);
  ASSERT_EQ(f.Foco(), "sbRaca");
  EXPECT_TRUE(f.mensagens.numeros.empty());
  QTest::keyClick(f.foco(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(f.mensagens.numeros.size(), 1u);
  EXPECT_EQ(f.Foco(), "deRaca");
  EXPECT_EQ(f.controle("edTxRaca")->text(), QString());

  f.Digita("deRaca", QStringLiteral("4"));
  QTest::keyClick(f.foco(), Qt::Key_Tab);
  QTest::keyClick(f.foco(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(f.mensagens.numeros.size(), 1u);
  EXPECT_NE(f.Foco(), "deRaca");
  EXPECT_EQ(f.controle("edTxRaca")->text(), platform::cp1252ToQString([&] {
              f.codigos.taRaca.open();
              EXPECT_TRUE(f.codigos.taRaca.findKey({"4"}));
              return f.codigos.taRaca.value("NoRaca");
            }()));
}

} // namespace

