// What the program makes from a declaration's database keeps its bytes: the
// delivery text, the check's list, the recalculated totals and the report
// texts of two varied declarations (2009 and 2006 rules; individuals and
// legal entities, judicial values, stored rows a save would not make),
// each held by its size and a hash. A change in how the items are read
// that changes a byte of any of them fails here; so does a walk read ahead
// on a second connection that gives a byte other than the plain walk's.
#include "DeclaracaoRelatorios.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbPrefetch.h"
#include "vesk2010/model/anexos/RecalculoResumo.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigo.h"
#include "vesk2010/reports/declaracao/FoRelatoDeclaracao.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenef.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigo.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

using namespace vesk;
using relatoteste::DeclaracaoRelatorios;

namespace {

// The check's list as the window shows it.
class Quadro : public ListaPendencias {
public:
  Quadro() { SetaModoJanela(true); }
};

std::uint64_t Sorteio(std::uint64_t& s) {
  s = s * 6364136223846793005ULL + 1442695040888963407ULL;
  return s >> 33;
}

// n items of varied codes, months and series, the same on every run.
void Varia(DeclaracaoRelatorios& f, int n, bool antigas) {
  std::uint64_t s = 12345;
  const char* pf[] = {"0561", "0588", "3208", "3533"};
  const char* series[] = {"I", "D", "T", "O", "P", "E", "A"};
  const char* judiciais[] = {"si", "sd", "n", "so", "sp", "se", "sa", "j", "ca", "cp"};
  for (int i = 0; i < n; ++i) {
    const bool pj = i % 7 == 3;
    std::vector<testsupport::Valor> v;
    for (int m = 1; m <= 13; ++m)
      for (const char* x : series)
        if (Sorteio(s) % 3 != 0) v.push_back({x, m, static_cast<std::int64_t>(Sorteio(s) % 5000000)});
    if (i % 5 == 1)
      for (int k = 0; k < 6; ++k)
        v.push_back({judiciais[Sorteio(s) % 10], static_cast<int>(1 + Sorteio(s) % 13),
                     static_cast<std::int64_t>(Sorteio(s) % 900000)});
    if (i % 11 == 4) v.push_back({"I", 5, 99999999999999});
    std::string ni = testsupport::Cpf(i);
    if (pj) {
      const std::string base = std::to_string(10000000 + i) + "0001";
      ni = base + TNi::CalculaDVCnpj(base);
    }
    const char* codigo = pj ? (i % 2 ? "1708" : "5952") : pf[Sorteio(s) % (antigas ? 3 : 4)];
    std::string nome = pj ? "EMPRESA " : "PESSOA ";
    for (long k = (i * 7919) % 1000 + 1; k > 0; k /= 18) nome += std::string(1, "BCDFGHJLMNPQRSTVXZ"[k % 18]) + "A";
    f.Grava(codigo, ni, nome, v);
  }
}

std::string Le(const std::filesystem::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The report's pages, the day of printing left out.
std::string Texto(TFoRelato& relato) {
  const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
  std::string texto;
  int n = 0;
  for (const QStringList& pagina : relatoteste::Paginas(relato)) {
    texto += "=== page " + std::to_string(++n) + "\n";
    for (const QString& linha : pagina) texto += QString(linha).replace(hoje, "DD/MM/AAAA").toStdString() + "\n";
  }
  return texto;
}

// Every output of one declaration by its name.
std::map<std::string, std::string> Saidas(const char* ano, int n) {
  std::map<std::string, std::string> saidas;
  DeclaracaoRelatorios f(ano);
  f.Completa();
  Varia(f, n, std::string(ano) < "2007");
  // Stored rows a save would not make: negative months, a huge month, old
  // deductions of a legal entity, odd ten-thousandths.
  f.ExecutaSql("update VESK_ITENS set REND_03 = -125.5, IRRF_13 = -3 where VESK_ITEM_DK = 12");
  f.ExecutaSql("update VESK_ITENS set REND_07 = 99999999999999.9999 where VESK_ITEM_DK = 20");
  f.ExecutaSql("update VESK_ITENS set DED_02 = 77.7, PREV_02 = 12.34, DEP_05 = 5 where VESK_ITEM_DK = 31");
  f.ExecutaSql("update VESK_ITENS set PENS_13 = 44.4444, PRIV_13 = 1.0001 where VESK_ITEM_DK = 40");
  saidas["Declar.txt"] = Le(f.Texto());
  {
    Quadro q;
    int contador = 0;
    std::string& o = saidas["check"];
    o = std::to_string(VerificaDeclaracao(f.d.vesk, q, contador)) + " " + std::to_string(contador) + "\n";
    for (const LinhaPendencia& l : q.Linhas()) o += platform::cp1252ToQString(l.descricao).toStdString() + "\n";
  }
  {
    TRecalculoResumo recalculo(f.d.vesk);
    std::string& o = saidas["totals"];
    o = std::to_string(recalculo.TotalItens()) + " " + std::to_string(recalculo.Executa([] { return true; })) + "\n";
    const TResumo& t = f.d.vesk.ObtemResumoTotal();
    for (const TMonetario* m : std::initializer_list<const TMonetario*>{&t.TOT_BENEF, &t.TOT_REND, &t.TOT_DED, &t.TOT_IRRF, &t.TOT_ANO_ATU, &t.TOT_ANO_ANT,
                                &t.TOT_REND_SUBJUD, &t.TOT_DED_SUBJUD, &t.TOT_IRRF_SUBJUD, &t.TOT_DEP_SUBJUD})
      o += std::to_string(m->ValorBruto()) + " ";
  }
  for (const bool dividido : {false, true}) {
    const std::string d = dividido ? "ded-" : "";
    {
      TFoRelatoListaBenef r(f.catalogo, dividido);
      EXPECT_TRUE(r.Prepara(f.d.vesk));
      saidas[d + "lista"] = Texto(r);
    }
    for (const bool analitico : {true, false}) {
      TFoRelatoBenefPorCodigo r(f.catalogo, analitico, dividido);
      EXPECT_TRUE(r.Prepara(f.d.vesk));
      saidas[d + (analitico ? "analitico" : "sintetico")] = Texto(r);
    }
    {
      TFoRelatoTotalMensalCodigo r(f.catalogo, dividido);
      EXPECT_TRUE(r.Prepara(f.d.vesk));
      saidas[d + "mensal"] = Texto(r);
    }
    {
      TFoRelatoDeclaracao r(f.catalogo, dividido);
      EXPECT_TRUE(r.Prepara(f.d.vesk));
      saidas[d + "declaracao"] = Texto(r);
    }
  }
  return saidas;
}

// Size and FNV-1a hash of an output: two outputs that differ in a byte
// differ here.
std::string Impressao(const std::string& s) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  std::ostringstream o;
  o << s.size() << " 0x" << std::hex << std::setw(16) << std::setfill('0') << h;
  return o.str();
}

struct Caso {
  const char* ano;
  int itens;
  std::map<std::string, std::string> esperadas;
};

} // namespace

TEST(SaidasDoBanco, TextCheckTotalsAndReportsKeepTheirBytes) {
  const Caso casos[] = {
      {"2009",
       300,
       {
        {"Declar.txt", "677476 0x06e1111da64b796a"},
        {"analitico", "36694 0x6e67e227e407d360"},
        {"check", "1078313 0x7266fb7b89225271"},
        {"declaracao", "200101 0x1d5152851af75115"},
        {"ded-analitico", "51661 0xcb1efb70d0c01fef"},
        {"ded-declaracao", "286769 0xa31d5a9bddac2ea6"},
        {"ded-lista", "77823 0x5307c81c9870fa26"},
        {"ded-mensal", "24222 0xb10136c793ee0d00"},
        {"ded-sintetico", "4283 0xabaf75afcb9c4d89"},
        {"lista", "37616 0x319dd8ea06ff07f2"},
        {"mensal", "16565 0xb93c40f0643b67a9"},
        {"sintetico", "3303 0xdf2fbf6c800c479b"},
        {"totals", "126 0x7dc54db05104d3f3"},
       }},
      {"2006",
       200,
       {
        {"Declar.txt", "211924 0xadd0bcc179994d06"},
        {"analitico", "25328 0x9bcafd265d750f94"},
        {"check", "345223 0x638f423ce6b03008"},
        {"declaracao", "130773 0x93956f090452af71"},
        {"ded-analitico", "31816 0x8623af2fa969ed91"},
        {"ded-declaracao", "118795 0x831b7eb1001c4299"},
        {"ded-lista", "23446 0xb0b3e4418a2280cf"},
        {"ded-mensal", "17385 0xfa5c0824e020e408"},
        {"ded-sintetico", "3317 0xc26ce3d567fd338d"},
        {"lista", "25391 0x04c042149b49c626"},
        {"mensal", "12594 0x77641553f6f2cad4"},
        {"sintetico", "2680 0xc49a8314854e5a7d"},
        {"totals", "122 0x85e014fe5f054286"},
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ano);
    const std::map<std::string, std::string> saidas = Saidas(c.ano, c.itens);
    EXPECT_EQ(saidas.size(), c.esperadas.size());
    for (const auto& [nome, conteudo] : saidas)
      EXPECT_EQ(Impressao(conteudo), c.esperadas.count(nome) ? c.esperadas.at(nome) : "")
          << nome << " now: {\"" << nome << "\", \"" << Impressao(conteudo) << "\"},";
  }
}

// The generation and the reports read a long source's items ahead on a
// connection of their own. A declaration taken through that path (read
// ahead from one item) gives every output, the delivery text, the check and
// the totals among them, byte for byte as the plain walk does; and its rows
// did come through the second connection.
TEST(SaidasDoBanco, ReadingAheadChangesNoByte) {
  struct Limiar {
    std::int64_t antes;
    explicit Limiar(std::int64_t minimo) : antes(TColecaoVeskItem::DefineMinimoLeituraAdiantePadrao(minimo)) {}
    ~Limiar() { TColecaoVeskItem::DefineMinimoLeituraAdiantePadrao(antes); }
  };
  const std::uint64_t inicio = platform::fb::Prefetch::rowsHandedOver();
  const std::map<std::string, std::string> simples = Saidas("2009", 300);
  ASSERT_EQ(platform::fb::Prefetch::rowsHandedOver(), inicio);  // below the threshold: the plain walk
  std::map<std::string, std::string> adiante;
  {
    Limiar umItem(1);
    adiante = Saidas("2009", 300);
  }
  // The generation's walk alone reads the 300 items of the declarant.
  EXPECT_GE(platform::fb::Prefetch::rowsHandedOver() - inicio, 300u);
  ASSERT_EQ(adiante.size(), simples.size());
  for (const auto& [nome, conteudo] : simples) {
    ASSERT_TRUE(adiante.count(nome)) << nome;
    const std::string& lido = adiante.at(nome);
    const auto diferenca = std::mismatch(conteudo.begin(), conteudo.end(), lido.begin(), lido.end());
    EXPECT_TRUE(lido == conteudo) << nome << ": " << lido.size() << " bytes against " << conteudo.size()
                                  << ", first difference at byte " << (diferenca.first - conteudo.begin());
  }
}
