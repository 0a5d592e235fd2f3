// The establishment reports over the print wizard's kind of statement:
// responsible, establishment and link in one row; the display of dates,
// money, counts and percentages, each row by its own type and closing date.
#include "RelatoriosTeste.h"

#include <QImage>

#include <algorithm>
#include <map>

using namespace gdlumo_test;

namespace {

// Tests add their own rows before calling relatorio: SetUp sets the query's text and its base year
// but does not open it, so rows inserted later still reach the report.
class RelatorioDeclaracao : public RelatoriosTeste {
protected:
  void SetUp() override {
    preencheDeclaracao();
    // A third establishment, closed within the base year, with a link
    // dismissed on 31 December; its meal programme and contributions as
    // the form stores them.
    Linha loja = gdlumo::teste::estabelecimentoPadrao("11222333000181", "00");
    // Each value from here on picks a display case: the percentages "050" and "000" print as 50%
    // and 0%, while the count "000012" prints as 12 and the count "000000" as a dash. The all-zero
    // CNPJ also prints as a dash, with its zero amount shown as 0,00.
    loja["NoRazaoEstabelecimento"] = "LOJA DO CENTRO";
    loja["DaEncerramentoAtividade"] = "15122009";
    loja["PoServicoProprio"] = "050";
    loja["PoAdmCozinha"] = "000";
    loja["NuVinculoPatMenor5"] = "000012";
    loja["NuVinculoPatMaior5"] = "000000";
    loja["CoCNPJAssociativa"] = "00000000000000";
    loja["VaGlobalAssociativa"] = "000000000";
    insere("Bd8emp", {loja});
    Linha ana = gdlumo::teste::vinculoPadrao("17033259504", "ANA LIMA", "11222333000181", "00");
    // The stored date has only day and month; the report takes the year from the establishment's
    // closing date. With the closing on 15122009 set above, "3112" prints as 31/12/2009.
    ana["DaDesligamentoEmpregado"] = "3112";
    ana["VaGlobalFerias"] = "00000000";
    // Money is stored in centavos without a separator, so "12345678" prints as 123.456,78.
    ana["VaGlobalMultas"] = "12345678";
    // Leave dates also hold only day and month: "0503" prints as 05/03, and the "0000" of the end
    // date prints as a dash.
    ana["DaInicioprimeiroAfas"] = "0503";
    ana["DaFinalPrimeiroAfas"] = "0000";
    ana["CoMotivoPrimAfas"] = "10";
    insere("Bd8vinc", {ana});

    // The left join keeps an establishment that has no link, which the summary then prints with
    // its "Nenhum empregado" line. The order puts the rows of one establishment next to each
    // other, its links by PIS/PASEP number; the tests rely on this order for their page and line
    // indexes.
    modulo.qrConsulta().setSql(
        {"select * from BD8Resp Responsavel, BD8Emp Empresa LEFT JOIN BD8Vinc Vinculo",
         "ON Empresa.AnBase = Vinculo.AnBase and Empresa.CoCgcCeiEstabelecimento = Vinculo.CoCgcCeiEstabelecimento",
         "and Empresa.NuPrefixoEstabelecimento = Vinculo.NuPrefixoEstabelecimento",
         "where Empresa.AnBase = :sAnoBase",
         "order by Empresa.CoCgcCeiEstabelecimento, Empresa.NuPrefixoEstabelecimento, Vinculo.CoPisPasepEmpregado"});
    modulo.qrConsulta().setParam("sAnoBase", "2009");
  }

  // Runs one report of RvProject2 and returns its pages, each a list of text lines. The PDF stays
  // in saida under the report's name, and two tests read it again from there. Every parameter is
  // passed on each call, because emPdf closes the project and its parameters go with it. Accented
  // texts are converted to code page 1252 first.
  std::vector<QStringList> relatorio(const char* nome, const std::string& titulo) {
    return emPdf("RvProject2", nome,
                 {{"Versao", "2009.01.00"},
                  {"AnoBase", "2009"},
                  {"Classificacao", testsupport::cp("código PIS/PASEP")},
                  {"TipoRelatorio", testsupport::cp(titulo)},
                  {"CoCrea", "5901234567"}});
  }
};

TEST_F(RelatorioDeclaracao, SummaryListsTheLinksOfEachEstablishment) {
  // Pages follow the query's order: the CEI starting 1112, then the CNPJ starting 1122, then the
  // one starting 1234. An establishment added to the fixture can shift every index used below.
  const auto paginas = relatorio("RelatorioResumido", "Relatório Resumido do Estabelecimento");
  ASSERT_EQ(paginas.size(), 3u);  // one establishment a page
  for (const QStringList& p : paginas) {
    EXPECT_EQ(p.at(1), "Relatório Resumido do Estabelecimento");
    EXPECT_EQ(p.at(2), "Empregados classificados por: código PIS/PASEP Recibo de entrega nº: 5901234567");
  }
  // The CEI of a type "3" row, the CNPJ of a type "1" row.
  EXPECT_EQ(paginas[0].at(4), "Inscrição: 11122.23334-44 Prefixo: 01");
  // On a QStringList, contains matches a whole line and not a part of one. That is why the closing
  // date below is also looked for in the joined text, where it may share its line with other
  // fields.
  EXPECT_TRUE(paginas[0].contains("Nenhum empregado declarado neste estabelecimento."));
  EXPECT_EQ(paginas[1].at(4), "Inscrição: 11.222.333/0001-81 Prefixo: 00");
  EXPECT_TRUE(paginas[1].contains("Data do encerramento: 15/12/2009") ||
              paginas[1].join('\n').contains("Data do encerramento: 15/12/2009"));

  const QStringList lista = paginas[2].mid(paginas[2].indexOf("EMPREGADOS"));
  EXPECT_EQ(lista.mid(0, 4), (QStringList{
                                 "EMPREGADOS",
                                 "PIS/PASEP Nome Admissão Desligam. CBO Salário Uso empresa",
                                 // Closed in January of the next year: dismissed in that year.
                                 "120.56412.54.5 JOSE DA SILVA 01/02/2005 31/12/2010 848310 1.234.567,89 matr 77",
                                 "123.45678.90.1 MARIA SOUZA 01/02/2005 - 848310 900,00 matr 78",
                             }));
  const QStringList loja = paginas[1].mid(paginas[1].indexOf("EMPREGADOS"));
  // Stops the test before at(2) would read past the end of a list without links.
  ASSERT_GE(loja.size(), 3);
  // Closed within the base year: dismissed in the base year.
  EXPECT_EQ(loja.at(2), "170.33259.50.4 ANA LIMA 01/02/2005 31/12/2009 848310 900,00 matr 77");
  EXPECT_EQ(paginas[2].last(), "Versão 2009.01.00 Página 3");
}

TEST_F(RelatorioDeclaracao, CompleteReportShowsEveryFieldThroughItsDisplay) {
  const auto paginas = relatorio("RelatorioCompleto", "Relatório Completo do Estabelecimento");
  // Lines are joined with a line break, so each expected text has to lie within one printed line;
  // a value that wrapped would not be found.
  const QString texto = todas(paginas).join('\n');
  for (const char* esperado : {
           "PAT, % dos empregados: serviço próprio 50%, administração de cozinha 0%",
           "Vínculos PAT até/acima 5 SM: 12 / -",
           "Porte: 2 - Empresa de pequeno porte",
           "Contribuição associativa: - valor 0,00",
           "Contribuição sindical: CNPJ 11.222.333/0001-81 valor 123,45",
           "PIS/PASEP 170.33259.50.4 ANA LIMA Uso da empresa: matr 77",
           "Desligamento: 31/12/2009",
           // Holidays, then the fine.
           "Valor 0,00 123.456,78",
           "1º afastamento: 10 - Acidente do trabalho típico, de 05/03 a -",
           "Salário contratual: 1.234.567,89",
           "Remuneração 950,00",
       })
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
  // Every page numbered, the establishments' continuation named.
  for (size_t i = 0; i < paginas.size(); ++i)
    EXPECT_EQ(paginas[i].last(), QString("Versão 2009.01.00 Página %1").arg(i + 1));
  EXPECT_TRUE(texto.contains("Estabelecimento 12.345.678/0001-95 - 00 Padaria São João ltda (continuação)"));
}

// A link keeps the first 100 characters of a code's name; the report
// prints the code table's whole name, and a description the table does not
// hold as stored.
TEST_F(RelatorioDeclaracao, DescriptionsCutByTheLinkPrintWholeFromTheCodeTable) {
  // Answers the first column of the first row, or an empty string when the table has no such code.
  // The length checks below turn that empty answer into a failure.
  auto nome = [this](const char* sql) {
    platform::table::Query q(banco());
    q.setSql({sql});
    q.open();
    return q.eof() ? std::string() : q.valueAt(0);
  };
  const std::string vinculo = nome("select NoVinculo from tb8vinc where CoVinculo = '20'");
  const std::string causa = nome("select NoCausaDesligamento from tb8DESL where CoCausaDesligamento = '11'");
  // Both names must be longer than 100 characters. Otherwise the cut below would remove nothing,
  // and the test would pass even if the report printed the link's own text.
  ASSERT_GT(vinculo.size(), 100u);
  ASSERT_GT(causa.size(), 100u);
  Linha z = gdlumo::teste::vinculoPadrao("19876543210", "ZELIA RURAL", "11222333000181", "00");
  z["CoVinculo"] = "20";
  // The link gets only the first 100 characters, so the whole name can reach the page only from
  // the code table.
  z["TxtVinculo"] = vinculo.substr(0, 100);
  z["CoCausaDesligamento"] = "11";
  z["DaDesligamentoEmpregado"] = "3011";
  z["TxtDesligamento"] = causa.substr(0, 100);
  // The opposite case: this description is not the start of a name cut short but a text of its
  // own, and it has to print exactly as the link stores it.
  z["CoCbo"] = "411005";
  z["TxtCBO"] = testsupport::cp("Escriturário da loja");
  insere("Bd8vinc", {z});
  // Joined with spaces, unlike the test above, because these long names wrap: the end of one line
  // and the start of the next then read as running text.
  const QString texto = todas(relatorio("RelatorioCompleto", "Relatório Completo do Estabelecimento")).join(' ');
  for (const std::string& esperado : {testsupport::cp("Vínculo: 20 - ") + vinculo,
                                      "Causa desligamento: 11 - " + causa,
                                      testsupport::cp("CBO: 411005 - Escriturário da loja")})
    EXPECT_TRUE(texto.contains(platform::cp1252ToQString(esperado))) << platform::cp1252ToQString(esperado).toStdString();
}

// A name at its full width goes on in its column on the next line.
TEST_F(RelatorioDeclaracao, SummaryWrapsALongNameInItsColumn) {
  // The name has 52 characters. The column takes its first 35, up to "DOS", and the remaining
  // words go on the next line with nothing else beside them.
  insere("Bd8vinc", {gdlumo::teste::vinculoPadrao("19876543210", "JOAQUINA APARECIDA DA CONCEICAO DOS SANTOS ALBUQUERQ",
                                                  "11222333000181", "00")});
  const auto paginas = relatorio("RelatorioResumido", "Relatório Resumido do Estabelecimento");
  const QStringList linhas = todas(paginas);
  const auto i = linhas.indexOf("198.76543.21.0 JOAQUINA APARECIDA DA CONCEICAO DOS 01/02/2005 - 848310 900,00 matr 77");
  // Without this stop, a missing line would give index -1 and the check below would compare the
  // first line of the report instead.
  ASSERT_GE(i, 0) << linhas.join('\n').toStdString();
  EXPECT_EQ(linhas.at(i + 1), "SANTOS ALBUQUERQ");
}

// The words of a PDF's pages with their boxes (points from the page's top
// left), as pdftotext -bbox gives them.
struct Palavra {
  double xMin, yMin, xMax, yMax;
  QString texto;
};
struct PaginaPdf {
  double largura;
  std::vector<Palavra> palavras;
};
std::vector<PaginaPdf> palavrasPdf(const QString& pdf) {
  const QString html = reporttest::run("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"});
  std::vector<PaginaPdf> paginas;
  // A page tag fills only group 1, and a word tag fills groups 2 to 6. An empty group 1 therefore
  // means a word, which belongs to the page tag met last.
  static const QRegularExpression item(
      R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto m = item.globalMatch(html); m.hasNext();) {
    const auto r = m.next();
    if (!r.captured(1).isEmpty())
      paginas.push_back({r.captured(1).toDouble(), {}});
    else if (!paginas.empty())
      paginas.back().palavras.push_back({r.captured(2).toDouble(), r.captured(3).toDouble(),
                                         r.captured(4).toDouble(), r.captured(5).toDouble(), r.captured(6)});
  }
  return paginas;
}

// The rules drawn across a PDF page (points from its top): the page drawn
// at 144 dpi, the rows of pixels holding a dark run over half its width.
std::vector<double> tracosPdf(const QString& pdf, int pagina, const std::filesystem::path& pasta) {
  // With -singlefile, pdftoppm adds only the extension to this base name and no page number, so
  // the number is put into the name here. pagina counts from 1, as -f and -l do.
  const QString base = QString::fromStdString((pasta / ("pagina" + std::to_string(pagina))).string());
  reporttest::run("pdftoppm", {"-r", "144", "-gray", "-f", QString::number(pagina), "-l", QString::number(pagina),
                               "-singlefile", pdf, base});
  const QImage imagem(base + ".pgm");
  // A missing image fails here without stopping: its height and width are 0, so the scan below
  // finds no rule and an empty list is returned.
  EXPECT_FALSE(imagem.isNull()) << base.toStdString();
  std::vector<double> tracos;
  int inicio = -1;
  // Runs one row past the bottom. The inner loop is skipped there and the longest run stays 0,
  // which closes a rule that reaches the image's last row.
  for (int y = 0; y <= imagem.height(); ++y) {
    int maior = 0;
    for (int x = 0, corrida = 0; y < imagem.height() && x < imagem.width(); ++x) {
      // A light pixel sets the run back to 0, so a line of text, broken by the gaps between its
      // letters, does not add up to a rule.
      corrida = qGray(imagem.pixel(x, y)) < 160 ? corrida + 1 : 0;
      maior = std::max(maior, corrida);
    }
    const bool traco = maior > imagem.width() / 2;
    if (traco && inicio < 0) inicio = y;
    if (!traco && inicio >= 0) {
      // inicio is the first dark row and y the first row after the rule, so this is its middle,
      // brought from pixels to points. A rule on rows 200 and 201 ends at y = 202 and gives 201 /
      // 2 = 100.5 points.
      tracos.push_back((inicio + y) / 2.0 * 72.0 / 144.0);
      inicio = -1;
    }
  }
  return tracos;
}

// The rule that closes each link of the complete report lies below the
// link's last row, the contributions' values, clear of its letters and
// above the next link.
TEST_F(RelatorioDeclaracao, TheRuleUnderEachLinkLiesBelowItsLastRow) {
  const auto arquivo = saida.path() / "RelatorioCompleto.pdf";
  // Run only for the PDF it leaves in saida; the text lines it returns carry no positions.
  relatorio("RelatorioCompleto", "Relatório Completo do Estabelecimento");
  const QString pdf = QString::fromStdString(arquivo.string());
  const auto paginas = palavrasPdf(pdf);
  int vinculos = 0;
  for (size_t n = 0; n < paginas.size(); ++n) {
    // The page's rows, top to bottom, each its words from the left.
    std::map<double, std::vector<Palavra>> linhas;
    for (const Palavra& w : paginas[n].palavras) {
      // Words whose tops differ by at most one point share a row, keyed by the top of the first
      // word put in it. With a row at 100.0, a word at 100.6 joins it, while one at 101.5 opens a
      // row of its own.
      auto linha = linhas.lower_bound(w.yMin - 1);
      if (linha == linhas.end() || linha->first > w.yMin + 1) linha = linhas.emplace(w.yMin, std::vector<Palavra>{}).first;
      linha->second.push_back(w);
    }
    // Words arrive in pdftotext's order. Sorting them by their left edge makes front() the row's
    // label, which the search below depends on.
    for (auto& [y, palavras] : linhas)
      std::sort(palavras.begin(), palavras.end(), [](const Palavra& a, const Palavra& b) { return a.xMin < b.xMin; });
    const std::vector<double> tracos = tracosPdf(pdf, static_cast<int>(n) + 1, saida.path());
    for (auto linha = linhas.begin(); linha != linhas.end(); ++linha) {
      // A link's last row is the "Valor" row directly under a "CNPJ" row; the label alone is not
      // enough, since the row of holidays and fines also starts with "Valor". The test for the
      // first row has to come first, because std::prev has nothing to step back to there.
      if (linha == linhas.begin() || linha->second.front().texto != "Valor" ||
          std::prev(linha)->second.front().texto != "CNPJ")
        continue;
      ++vinculos;
      double fundo = 0;
      for (const Palavra& w : linha->second) fundo = std::max(fundo, w.yMax);
      const auto seguinte = std::next(linha);
      // For the last row of a page there is no next row to stop at, so a rule anywhere below it is
      // accepted.
      const double limite = seguinte == linhas.end() ? 1e9 : seguinte->first;
      // The rules are in order from the top, so this finds the nearest one. It searches from the
      // top of the row and not from its bottom, so that a rule crossing the letters is found and
      // then fails the comparison with fundo.
      const auto traco = std::find_if(tracos.begin(), tracos.end(),
                                      [&](double t) { return t > linha->first && t < limite; });
      ASSERT_NE(traco, tracos.end()) << "page " << n + 1 << " row at " << linha->first;
      EXPECT_GT(*traco, fundo) << "page " << n + 1 << " row at " << linha->first;
    }
  }
  // Two links of the base declaration and ANA LIMA. The count also keeps the test from passing
  // when no row matched the search above.
  EXPECT_EQ(vinculos, 3);
}

// A stored description at its full width: words up to 100 characters.
std::string descricao(const std::string& inicio) {
  // Filler words are added until the text has at least 100 bytes, then it is cut to exactly 100; a
  // space left at the end becomes an x, since it could not be seen in the extracted text. The
  // length is counted in UTF-8, where an accented letter takes two bytes, so "Vínculo por prazo
  // indeterminado" gives 99 characters once converted to code page 1252.
  std::string s = inicio;
  for (int i = 1; s.size() < 100; ++i) s += " termo" + std::to_string(i);
  s.resize(100);
  while (s.back() == ' ') s.back() = 'x';
  return s;
}

// A link with every field at its widest and every month its own hours, and
// an establishment with the longest address and activity texts: the
// complete report prints every value whole, each description wrapped under
// its label, all twelve months' pay and hours, and no word past the grid's
// right edge; the link's values follow on the next page under its name.
TEST_F(RelatorioDeclaracao, LinkAtItsWidestPrintsEveryValueWhole) {
  // The full name has 54 characters and is cut to 52, so it ends in "ALBUQUERQ".
  const std::string nome = std::string("JOAQUINA APARECIDA DA CONCEICAO DOS SANTOS ALBUQUERQUE").substr(0, 52);
  Linha z = gdlumo::teste::vinculoPadrao("19876543210", nome, "11222333000181", "00");
  // These are parts of field names, not display text, which is why "Marco" has no cedilla: the
  // loop builds HoTrabalhadasMarco and VaMarcoEmpregado from it.
  static const char* const meses[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  // The hours differ from month to month, so a month that is swapped, repeated or left out shows
  // in the printed row; the equal pay values could not reveal that.
  static const char* const horas[] = {"101", "112", "123", "134", "145", "156",
                                      "167", "178", "189", "190", "201", "212"};
  for (int m = 0; m < 12; ++m) {
    z[std::string("HoTrabalhadas") + meses[m]] = horas[m];
    z[std::string("Va") + meses[m] + "Empregado"] = "999999999";
  }
  // Keyed by field name, because the same entries fill the link here and later supply the texts
  // expected in the report.
  const std::map<std::string, std::string> descricoes = {
      {"TxtVinculo", testsupport::cp(descricao("Vínculo por prazo indeterminado"))},
      {"TxtCBO", testsupport::cp(descricao("Ocupação de escritório"))},
      {"TxtAdmisao", testsupport::cp(descricao("Admissão por reemprego"))},
      {"TxtRaca", testsupport::cp(descricao("Cor declarada"))},
      {"TxtDesligamento", testsupport::cp(descricao("Rescisão sem justa causa"))},
      {"TxtInstrucao", testsupport::cp(descricao("Ensino médio"))},
      {"TxtNacionalidade", testsupport::cp("Naturalizada brasileira em ato")},  // 30
      {"TxtSalario", "Quinzenal!"}};
  for (const auto& [campo, texto] : descricoes) z[campo] = texto;
  z["CoCausaDesligamento"] = "11";
  z["DaDesligamentoEmpregado"] = "3011";
  z["NuCartTrabEmpregado"] = "12345678";
  z["SeCartTrabEmpregado"] = "54321";
  z["InDeficienteFisico"] = "1";
  z["CoDeficienteFisico"] = "6";
  z["Me13AdiantamentoEmpregado"] = "11";
  z["Va13AdiantamentoEmpregado"] = "999999999";
  // 99 is not a month: it prints as "99 - Totalização", beside the ordinary 11 that prints as
  // Novembro.
  z["Me13ParcelaFinalEmpregado"] = "99";
  z["Va13ParcelaFinalEmpregado"] = "999999999";
  z["VaAvisoPrevioEmpregado"] = "999999999";
  z["QtDiasAfas"] = "045";
  const char* const afastamentos[][3] = {{"CoMotivoPrimAfas", "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas"},
                                         {"CoMotivoSeguAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas"},
                                         {"CoMotivoTercAfas", "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"}};
  // Gives each leave its own code and dates. For i = 0 they are code 10, "0101" and "2110",
  // printed as 01/01 a 21/10; for i = 2 they are code 30, "0303" and "2312", printed as 03/03 a
  // 23/12.
  for (int i = 0; i < 3; ++i) {
    z[afastamentos[i][0]] = std::to_string(10 + 10 * i);
    z[afastamentos[i][1]] = "0" + std::to_string(i + 1) + "0" + std::to_string(i + 1);
    z[afastamentos[i][2]] = "2" + std::to_string(i + 1) + "1" + std::to_string(i);
  }
  // Every other amount and CNPJ of these two grids is zeroed, so the bank of hours and the
  // confederative contribution stand alone in their rows and a value in the wrong column breaks
  // the expected text.
  for (const char* campo : {"VaGlobalFerias", "VaGlobalMultas", "VaGlobalDissidio", "VaGlobalGratificacoes",
                            "VaGlobalPrimAssociativa", "VaGlobalSegAssociativa", "VaGlobalSindical",
                            "VaGlobalAssistencial"})
    z[campo] = "00000000";
  for (const char* campo : {"QtCompDissidio", "QtCompGratificacoes"}) z[campo] = "00";
  for (const char* campo : {"CoCNPJPrimAssociativa", "CoCNPJSegAssociativa", "CoCNPJSindical", "CoCNPJAssistencial"})
    z[campo] = "00000000000000";
  z["VaGlobalBcoHoras"] = "99999999";
  z["QtCompBcoHoras"] = "12";
  z["CoCNPJConfederativa"] = "11222333000181";
  z["VaGlobalConfederativa"] = "99999999";
  z["CoMunicipioTrabalho"] = "3550308";
  z["NoMunicipioTrabalho"] = testsupport::cp("SÃO JOSÉ DO RIO PRETO DO NORTE");
  z["SgUfTrabalho"] = "SP";
  z["TxUsoEmpregado"] = "ABCDEFGHIJKL";
  // Goes to the shop from SetUp, which already has the link of ANA LIMA.
  insere("Bd8vinc", {z});
  // An establishment whose address and activity texts are at their widest.
  Linha e = gdlumo::teste::estabelecimentoPadrao("99888777000162", "00");
  e["EdEstabelecimento"] = testsupport::cp("Avenida Brigadeiro Luís Antônio do Norte");  // 40
  e["NuEnderecoEstabelecimento"] = "123456";
  e["TxComplemEstabelecimento"] = "conjunto 1801 bloco B";  // 21
  e["NoBairroEstabelecimento"] = testsupport::cp("Cidade Monções Sul");  // 18
  // Joins two full descriptions to reach the field's 200 characters. The accent in "Comércio"
  // leaves the first at 99, so 99 + 1 + 100 makes exactly 200.
  e["TxtCnae"] = testsupport::cp(descricao("Comércio varejista") + " " + descricao("de mercadorias")).substr(0, 200);
  e["TxtNatJur"] = testsupport::cp(descricao("Sociedade") + " " + descricao("empresária")).substr(0, 200);
  // No link is stored for this establishment; it is printed for its address and activity texts
  // alone.
  insere("Bd8emp", {e});

  const auto arquivo = saida.path() / "RelatorioCompleto.pdf";
  const auto paginas = relatorio("RelatorioCompleto", "Relatório Completo do Estabelecimento");
  const QString texto = todas(paginas).join(' ');
  // simplified() reduces each run of spaces in the expected text to one. Together with the pages
  // joined by spaces, this lets a description match wherever its lines were broken.
  auto contem = [&texto](const std::string& cp1252) {
    return texto.contains(platform::cp1252ToQString(cp1252).simplified());
  };
  auto rotulado = [](const char* rotulo, const std::string& codigo, const std::string& cp1252) {
    return testsupport::cp(rotulo) + " " + codigo + " - " + cp1252;
  };
  for (const std::string& esperado :
       {rotulado("Vínculo:", "10", descricoes.at("TxtVinculo")), rotulado("CBO:", "848310", descricoes.at("TxtCBO")),
        rotulado("Tipo de admissão:", "2", descricoes.at("TxtAdmisao")),
        rotulado("Raça/cor:", "2", descricoes.at("TxtRaca")),
        rotulado("Causa desligamento:", "11", descricoes.at("TxtDesligamento")),
        rotulado("Instrução:", "07", descricoes.at("TxtInstrucao")),
        rotulado("Nacionalidade:", "10", descricoes.at("TxtNacionalidade")),
        rotulado("Tipo de salário:", "1", descricoes.at("TxtSalario")),
        testsupport::cp("PIS/PASEP 198.76543.21.0 ") + nome + testsupport::cp(" Uso da empresa: ABCDEFGHIJKL"),
        testsupport::cp("CTPS: 12345678 Série da CTPS: 54321"), testsupport::cp("Deficiência: Sim, 6 - Reabilitado"),
        testsupport::cp("13º adiantamento: 9.999.999,99, mês 11 - Novembro 13º parcela final: 9.999.999,99, mês 99 - "
                        "Totalização"),
        testsupport::cp("Aviso prévio: 9.999.999,99 Dias afastado: 45"),
        testsupport::cp("Município trabalho: 35-50308 SÃO JOSÉ DO RIO PRETO DO NORTE/SP"),
        testsupport::cp("Endereço: Avenida Brigadeiro Luís Antônio do Norte, 123456 conjunto 1801 bloco B - "
                        "Cidade Monções Sul"),
        testsupport::cp("CNAE: 1091-10/2 - ") + e["TxtCnae"],
        testsupport::cp("Natureza jurídica: 206-2 - ") + e["TxtNatJur"],
        testsupport::cp("1º afastamento: 10 - Acidente do trabalho típico, de 01/01 a 21/10 "
                        "2º afastamento: 20 - Acidente do trabalho de trajeto, de 02/02 a 22/11 "
                        "3º afastamento: 30 - Doença relacionada ao trabalho, de 03/03 a 23/12"),
        std::string("Horas 101 112 123 134 145 156"), std::string("Horas 167 178 189 190 201 212"),
        std::string("Valor 0,00 0,00 999.999,99 0,00 0,00 Meses 12 - -"),
        std::string("CNPJ - - - - 11.222.333/0001-81 Valor 0,00 0,00 0,00 0,00 999.999,99")})
    EXPECT_TRUE(contem(esperado)) << platform::cp1252ToQString(esperado).toStdString();
  QStringList pagamentos;
  for (const QString& l : todas(paginas))
    if (l.startsWith(QString::fromUtf8("Remuneração 9.999.999,99"))) pagamentos << l;
  // Exactly two lines of six months each, twelve payments in all. Comparing the whole list also
  // catches a repeated or missing line, which a search for the text would not.
  EXPECT_EQ(pagamentos, QStringList(2, QString::fromUtf8("Remuneração") + QString(" 9.999.999,99").repeated(6)));

  // The wrapped descriptions leave no room for the values: they go on the
  // next page, under the link's name.
  const QString continuacao = "PIS/PASEP 198.76543.21.0 " + QString::fromStdString(nome) + QString::fromUtf8(" (continuação)");
  // -1 stands for not found. contains compares whole lines here, so the name has to be followed by
  // "(continuação)" with nothing else on its line.
  int paginaDados = -1, paginaValores = -1;
  for (size_t i = 0; i < paginas.size(); ++i) {
    if (paginas[i].contains(QString::fromUtf8("Deficiência: Sim, 6 - Reabilitado"))) paginaDados = static_cast<int>(i);
    if (paginas[i].contains(continuacao)) paginaValores = static_cast<int>(i);
  }
  // Without this check, a data line that was not found would leave paginaDados at -1, and the next
  // comparison would expect page 0.
  ASSERT_GE(paginaDados, 0);
  EXPECT_EQ(paginaValores, paginaDados + 1);

  // Nothing past the grid's last column: 4 + 108 columns of a tenth of an inch.
  const auto palavras = palavrasPdf(QString::fromStdString(arquivo.string()));
  // Both readings of the PDF must see the same pages; otherwise the loop below could pass over too
  // few of them, or none.
  ASSERT_EQ(palavras.size(), paginas.size());
  for (const PaginaPdf& p : palavras) {
    // The grid ends at 112 * 7.2 = 806.4 points, so the sheet has to lie on its side: an upright
    // A4 page is only about 595 points wide. Half a point of tolerance is left for the word boxes.
    EXPECT_GT(p.largura, 800.0);
    for (const Palavra& w : p.palavras) EXPECT_LE(w.xMax, 112 * 7.2 + 0.5) << w.texto.toStdString();
  }
}

} // namespace
