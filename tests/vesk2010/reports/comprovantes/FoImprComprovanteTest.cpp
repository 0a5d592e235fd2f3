// The income proofs printed from the report fixture and from small
// declarations made for one rule each: the three layouts read back from the
// PDF and from the pages the engine recorded, the log of the proofs that
// cannot print, a long legal-person table and its continuation, box 6 as
// high as its text, and the slices and print jobs of a run of 700 pages.
#include "DeclaracaoRelatorios.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportText.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/reports/comprovantes/FoImprComprovante.h"

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

using namespace vesk;
using platform::report::PageStore;
using platform::report::TextRun;
using relatoteste::DeclaracaoRelatorios;
using relatoteste::PaginasPdf;
using relatoteste::TemLinha;
namespace fs = std::filesystem;

namespace {

const QString kJob = QStringLiteral("Comprovantes de rendimentos");
const QString kContinuacaoPJ = QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE (Continuação)");
const QString kColunasPJ =
    QStringLiteral("Mês Código de Retenção Descrição do Rendimento Rendimento (R$) Imposto Retido (R$)");

std::string Log() { return testsupport::readFile(TFoImprComprovante::CaminhoLog()); }

// The pages of a run that the tests generate without printing.
std::shared_ptr<PageStore> Paginas(TVesk& vesk, const std::string& ni = {}) {
  TFoImprComprovante relato(vesk);
  relato.Prepara(ni);
  EXPECT_TRUE(relato.Relatorio.prepare());
  EXPECT_EQ(relato.Relatorio.progress(), 100);
  return relato.Relatorio.pageStore();
}

// The first text of a recorded page that starts with `inicio`, or none.
const TextRun* Texto(const PageStore& store, int pagina, const QString& inicio) {
  for (const TextRun& t : store.page(pagina).texts)
    if (t.text.startsWith(inicio)) return &t;
  return nullptr;
}

double Y(const PageStore& store, int pagina, const QString& inicio) {
  const TextRun* t = Texto(store, pagina, inicio);
  return t ? t->baseline.y() : -1;
}

// Whether the page drawn at 50 dpi has ink in the picture's place, above
// the authority's lines.
bool TemFigura(const PageStore& store, int pagina) {
  const double escala = 50.0 / platform::report::kUnitsPerInch;
  QImage imagem((store.pageSize() * escala).toSize(), QImage::Format_Grayscale8);
  imagem.fill(Qt::white);
  {
    QPainter p(&imagem);
    platform::report::paintPage(p, store, pagina, escala);
  }
  int tinta = 0;
  for (int y = int(125 * escala); y < int(165 * escala); ++y)
    for (int x = int(125 * escala); x < int(300 * escala); ++x) tinta += qGray(imagem.pixel(x, y)) < 128;
  return tinta > 20;
}

std::string Cpf(int i) {
  const std::string base = std::to_string(100000000 + i);
  return base + TNi::CalculaDVCpf(base);
}

std::string Formatado(const std::string& ni) {
  TNiContribuinte n;
  n.CarregaNi(ni);
  return n.ObtemNiFormatado();
}

// Individuals written straight into the tables: one 0561 item each with
// 1.000,00 in January, or all zero for those in `zerados`; and, with
// `semItens`, beneficiaries that have no item at all.
void Individuos(int n, const std::set<int>& zerados, const std::set<int>& semItens = {}) {
  platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
  platform::fb::Query beneficiario(&t), item(&t), resumo(&t);
  beneficiario.setSql("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) "
                      "values ('1', :NR, :NOME, :NOME)");
  item.setSql("insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_01, "
              "IRRF_01) values (:DK, 1, '0561', '1', :NR, :REND, :IRRF)");
  beneficiario.prepare();
  item.prepare();
  int itens = 0;
  for (int i = 0; i < n; ++i) {
    const std::string nr = std::to_string(100000000 + i);
    beneficiario.setParam("NR", platform::fb::Value::text(nr));
    beneficiario.setParam("NOME", platform::fb::Value::text(QString("BENEFICIARIO %1").arg(i, 4, 10, QChar('0')).toStdString()));
    beneficiario.execute();
    if (semItens.count(i)) continue;
    const bool zero = zerados.count(i) > 0;
    item.setParam("DK", platform::fb::Value::integer(5000 + i));
    item.setParam("NR", platform::fb::Value::text(nr));
    item.setParam("REND", platform::fb::Value::integer(zero ? 0 : 1000));
    item.setParam("IRRF", platform::fb::Value::integer(zero ? 0 : 10));
    item.execute();
    ++itens;
  }
  resumo.setSql("update RESUMOS set TOT_BENEF = TOT_BENEF + " + std::to_string(itens) + " where E_FONTE_DK = 1");
  resumo.execute();
  t.commit();
}

// A proof's stored values, as the proof's window saves them.
template <typename Comprovante>
void GravaComprovante(TVesk& vesk, const std::string& ni, const std::function<void(Comprovante&)>& muda) {
  TBeneficiarioVesk beneficiario(&vesk);
  beneficiario.CarregaNi(ni);
  Comprovante c(beneficiario);
  ObtemComprovantes(vesk).Carrega(c);
  c.DefineAlterado(false);
  muda(c);
  ObtemComprovantes(vesk).Grava(c);
}

} // namespace

TEST(ImprComprovante, FixtureProofsOfAnIndividualALegalPersonAndItsIN4PartEachFromANewPage) {
  DeclaracaoRelatorios f;
  f.Completa();
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  const QStringList paginas = PaginasPdf(f.Pdf(kJob));
  ASSERT_EQ(paginas.size(), 4);
  const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
  for (const QString& p : paginas) {
    // Box 1 of every document; box 7 with the person responsible and the
    // date of printing.
    EXPECT_TRUE(TemLinha(p, "Empresa Alfa Ltda 11.222.333/0001-81")) << p.toStdString();
    EXPECT_TRUE(TemLinha(p, "Jose da Silva " + hoje));
    EXPECT_TRUE(p.contains("Ano-Calendário 2009"));
    EXPECT_FALSE(p.contains("Versão 1.0"));
  }
  // JOSE and MARIA: the individual's layout.
  EXPECT_TRUE(TemLinha(paginas[0], "111.444.777-35 JOSE DA SILVA"));
  EXPECT_TRUE(TemLinha(paginas[0], "Pág. 1"));
  const QString& maria = paginas[1];
  EXPECT_TRUE(TemLinha(maria, "529.982.247-25 MARIA PEREIRA"));
  EXPECT_TRUE(TemLinha(maria, "1. FONTE PAGADORA PESSOA JURÍDICA OU PESSOA FÍSICA"));
  EXPECT_TRUE(TemLinha(maria, "Nome Empresarial/Nome CNPJ/CPF"));
  EXPECT_TRUE(TemLinha(maria, "01. Total dos Rendimentos (inclusive férias) 12.000,00"));
  EXPECT_TRUE(TemLinha(maria, "02. Contribuição Previdenciária Oficial 1.320,00"));
  EXPECT_TRUE(TemLinha(maria, "05. Imposto de Renda Retido 1.200,00"));
  EXPECT_TRUE(TemLinha(maria, "01. Décimo Terceiro Salário 790,00"));
  EXPECT_TRUE(TemLinha(maria, "6. INFORMAÇÕES COMPLEMENTARES"));
  EXPECT_TRUE(TemLinha(maria, "- Rendimento do trabalho assalariado: R$ 12.000,00"));
  EXPECT_TRUE(TemLinha(maria, "7. RESPONSÁVEL PELAS INFORMAÇÕES"));
  EXPECT_TRUE(TemLinha(maria, "Aprovado pela IN/WQH nº 120/2000"));
  EXPECT_TRUE(TemLinha(maria, "Pág. 1"));
  // BETA: its regular table, then its IN4 document, which goes on counting
  // the proof's pages.
  const QString& beta = paginas[2];
  EXPECT_TRUE(TemLinha(beta, "1. FONTE PAGADORA"));
  EXPECT_TRUE(TemLinha(beta, "EMPRESA BETA SA 99.988.877/0001-08"));
  EXPECT_TRUE(TemLinha(beta, "3. RENDIMENTO E IMPOSTO RETIDO NA FONTE"));
  EXPECT_TRUE(TemLinha(beta, kColunasPJ));
  EXPECT_TRUE(TemLinha(beta, "Jun 1708 Remuneração de serviços profissionais prestados por pessoa jurídica 2.000,00 "
                             "30,00"))
      << beta.toStdString();
  EXPECT_FALSE(beta.contains("5952"));
  EXPECT_TRUE(TemLinha(beta, "4. INFORMAÇÕES COMPLEMENTARES"));
  EXPECT_TRUE(TemLinha(beta, "5. RESPONSÁVEL PELAS INFORMAÇÕES"));
  EXPECT_TRUE(TemLinha(beta, "Aprovado pela IN/WQH nº 119/2000"));
  EXPECT_TRUE(TemLinha(beta, "Pág. 1"));
  EXPECT_FALSE(beta.contains("Beneficiário:"));
  const QString& in4 = paginas[3];
  EXPECT_TRUE(in4.contains("COMPROVANTE ANUAL DE RETENÇÃO DE IRPJ, CSLL,"));
  EXPECT_TRUE(in4.contains("Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)"));
  EXPECT_TRUE(TemLinha(in4, "2. PESSOA JURÍDICA FORNECEDORA DO BEM OU PRESTADORA DO SERVIÇO"));
  EXPECT_TRUE(TemLinha(in4, "Nome CNPJ"));
  EXPECT_TRUE(TemLinha(in4, "99.988.877/0001-08 EMPRESA BETA SA"));
  EXPECT_TRUE(TemLinha(in4, "3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES"));
  EXPECT_TRUE(TemLinha(in4, "MÊS DO PAGAMENTO CÓDIGO DA RETENÇÃO VALOR PAGO VALOR RETIDO"));
  EXPECT_TRUE(TemLinha(in4, "Jul 5952 1.000,00 46,50"));
  EXPECT_FALSE(in4.contains("1708"));
  EXPECT_TRUE(TemLinha(in4, "Aprovado pela IN/WQH nº 480/2004"));
  EXPECT_TRUE(TemLinha(in4, "Beneficiário: 99.988.877/0001-08 EMPRESA BETA SA Pág. 2")) << in4.toStdString();
  // Every proof printed: the log is there and empty.
  EXPECT_TRUE(fs::exists(TFoImprComprovante::CaminhoLog()));
  EXPECT_EQ(Log(), "");
}

TEST(ImprComprovante, OneBeneficiaryGivenPrintsItsProofAloneAndAnUnknownOneNothing) {
  DeclaracaoRelatorios f;
  f.Completa();
  // The declaration's beneficiaries, listed by name elsewhere.
  TColecaoBeneficiario& beneficiarios = ObtemBeneficiarios(f.d.vesk);
  beneficiarios.DefineOrdem(1);
  beneficiarios.DefineModoLista(true);
  TFoImprComprovante::Executa(f.d.vesk, relatoteste::kJose, false);
  const QStringList paginas = PaginasPdf(f.Pdf(kJob));
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(TemLinha(paginas[0], "111.444.777-35 JOSE DA SILVA"));
  // The run walked them by number with the cursor and left them as found.
  EXPECT_EQ(beneficiarios.Ordem(), 1);
  EXPECT_TRUE(beneficiarios.ModoLista());
  TBeneficiarioVesk primeiro(&f.d.vesk);
  beneficiarios.CarregaPrimeiro(primeiro);
  EXPECT_EQ(primeiro.Nome.ObtemTexto(), "EMPRESA BETA SA");
  QFile::remove(f.Pdf(kJob));
  TFoImprComprovante::Executa(f.d.vesk, "12345678909", false);
  EXPECT_FALSE(QFile::exists(f.Pdf(kJob)));
  EXPECT_EQ(Log(), "");
}

TEST(ImprComprovante, ProofsThatCannotPrintAreLoggedOnceThoseWithNothingToShowAreNot) {
  DeclaracaoRelatorios f;
  f.Completa();
  // Beneficiary 1: an item of zeros; beneficiary 2: no item at all.
  Individuos(3, {1}, {2});
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  EXPECT_EQ(Log(), Formatado(Cpf(1)) + ";BENEFICIARIO 0001\r\n");
  const QStringList paginas = PaginasPdf(f.Pdf(kJob));
  ASSERT_EQ(paginas.size(), 5);
  EXPECT_TRUE(TemLinha(paginas[0], QString::fromStdString(Formatado(Cpf(0))) + " BENEFICIARIO 0000"));
  EXPECT_EQ(f.d.bancos.dialogos.texts(), QStringList());

  // Under the rules before 2007 the typed deductions may pass those of
  // the items: that proof is logged too.
  DeclaracaoRelatorios antiga("2006");
  antiga.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
  antiga.Grava("0561", relatoteste::kJose, "JOSE DA SILVA", {{"I", 1, 100000}});
  GravaComprovante<TComprovantePF>(antiga.d.vesk, relatoteste::kMaria,
                                   [](TComprovantePF& c) { c.Quadro3.PrevidenciaOficial.AtribuiValor(500 * 10000); });
  TFoImprComprovante::Executa(antiga.d.vesk, "", false);
  EXPECT_EQ(Log(), "529.982.247-25;MARIA PEREIRA\r\n");
  ASSERT_EQ(PaginasPdf(antiga.Pdf(kJob)).size(), 1);
}

TEST(ImprComprovante, ALogThatCannotBeMadeIsAskedForAgainAndDeclinedTheProofsStillPrint) {
  DeclaracaoRelatorios f;
  f.Completa();
  Individuos(2, {1});
  // A file where the log's folder should be.
  testsupport::writeFile(f.Dados() / "ErroImp", "x");
  f.d.bancos.dialogos.answer(platform::Result::Yes);
  f.d.bancos.dialogos.answer(platform::Result::No);
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  const QStringList perguntas = f.d.bancos.dialogos.texts();
  ASSERT_EQ(perguntas.size(), 2);
  EXPECT_TRUE(perguntas[0].startsWith("Não foi possível abrir o arquivo ")) << perguntas[0].toStdString();
  EXPECT_TRUE(perguntas[0].endsWith("ImprComp.err. Tentar Novamente?"));
  EXPECT_EQ(PaginasPdf(f.Pdf(kJob)).size(), 5);
}

TEST(ImprComprovante, FortyLinesOfALegalPersonGoOnUnderTheContinuationHeading) {
  DeclaracaoRelatorios f;
  // Four codes of ten months each, 40 lines; the first line's description
  // wraps to three lines.
  for (const char* codigo : {"1708", "3426", "5944", "8045"}) {
    std::vector<testsupport::Valor> meses;
    for (int m = 1; m <= 10; ++m) {
      meses.push_back({"I", m, 100000 + m});
      meses.push_back({"T", m, 1500});
    }
    f.Grava(codigo, relatoteste::kBeta, "EMPRESA BETA SA", meses);
  }
  QString descricao;
  for (int i = 0; i < 10; ++i) descricao += QStringLiteral("MMMMMMMMM ");
  GravaComprovante<TComprovantePJ>(f.d.vesk, relatoteste::kBeta, [&](TComprovantePJ& c) {
    ASSERT_EQ(c.QuantidadeRendimentosMensais(), 40);
    c.RendimentoMensal(0).DefineDescricao(descricao.trimmed().toStdString());
  });
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  const QStringList paginas = PaginasPdf(f.Pdf(kJob));
  ASSERT_EQ(paginas.size(), 2);
  EXPECT_FALSE(paginas[0].contains("Continuação"));
  EXPECT_TRUE(TemLinha(paginas[0], "Pág. 1"));
  // Page 2 begins, under the page header, with the continuation heading
  // and the column heads.
  const QStringList linhas2 = paginas[1].split('\n', Qt::SkipEmptyParts);
  const int continuacao = static_cast<int>(linhas2.indexOf(kContinuacaoPJ));
  ASSERT_GE(continuacao, 0) << paginas[1].toStdString();
  EXPECT_EQ(linhas2.value(continuacao + 1), kColunasPJ);
  EXPECT_TRUE(linhas2.value(continuacao - 1).startsWith("Ano-Calendário"));
  EXPECT_TRUE(TemLinha(paginas[1], "4. INFORMAÇÕES COMPLEMENTARES"));
  EXPECT_TRUE(TemLinha(paginas[1], "Beneficiário: 99.988.877/0001-08 EMPRESA BETA SA Pág. 2"));
  // Every line once, in the proof's order.
  const QRegularExpression mes("^(Jan|Fev|Mar|Abr|Mai|Jun|Jul|Ago|Set|Out) (1708|3426|5944|8045) ");
  QStringList impressas;
  for (const QString& p : paginas)
    for (const QString& l : p.split('\n'))
      if (mes.match(l).hasMatch()) impressas << l.left(8);
  EXPECT_EQ(impressas.size(), 40);
  EXPECT_EQ(impressas.first(), "Jan 1708");
  EXPECT_EQ(impressas.last(), "Out 8045");

  // The wrapped description: three text lines, and its table line as
  // much higher than a line of one text line.
  const auto store = Paginas(f.d.vesk);
  const QFont fonte = platform::report::sansFont(8);
  const double linha = platform::report::lineHeight(fonte);
  std::vector<double> partes;
  for (const TextRun& t : store->page(1).texts)
    if (t.text.startsWith("MMMMMMMMM")) partes.push_back(t.baseline.y());
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_NEAR(partes[1] - partes[0], linha, 0.01);
  EXPECT_NEAR(partes[2] - partes[1], linha, 0.01);
  std::vector<double> meses;
  for (const TextRun& t : store->page(1).texts)
    if (t.text == "Jan" || t.text == "Fev" || t.text == "Mar") meses.push_back(t.baseline.y());
  ASSERT_GE(meses.size(), 3u);
  EXPECT_NEAR((meses[1] - meses[0]) - (meses[2] - meses[1]), 2 * linha, 0.01);
}

TEST(ImprComprovante, ALegalPersonWithIN4LinesOnlyPrintsItsIN4DocumentAndItsContinuation) {
  DeclaracaoRelatorios f;
  for (const char* codigo : {"5952", "5960", "5979", "5987"}) {
    std::vector<testsupport::Valor> meses;
    for (int m = 1; m <= 12; ++m) meses.push_back({"I", m, 100000});
    f.Grava(codigo, relatoteste::kBeta, "EMPRESA BETA SA", meses);
  }
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  const QStringList paginas = PaginasPdf(f.Pdf(kJob));
  ASSERT_EQ(paginas.size(), 2);
  EXPECT_TRUE(TemLinha(paginas[0], "3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES"));
  EXPECT_FALSE(paginas[0].contains("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE"));
  EXPECT_TRUE(TemLinha(paginas[0], "Pág. 1"));
  const QStringList linhas2 = paginas[1].split('\n', Qt::SkipEmptyParts);
  const int continuacao =
      static_cast<int>(linhas2.indexOf(QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES (Continuação)")));
  ASSERT_GE(continuacao, 0) << paginas[1].toStdString();
  EXPECT_EQ(linhas2.value(continuacao + 1), QStringLiteral("MÊS DO PAGAMENTO CÓDIGO DA RETENÇÃO VALOR PAGO VALOR RETIDO"));
  EXPECT_TRUE(TemLinha(paginas[1], "Beneficiário: 99.988.877/0001-08 EMPRESA BETA SA Pág. 2"));
  int impressas = 0;
  for (const QString& p : paginas)
    for (const QString& l : p.split('\n')) impressas += l.endsWith(" 1.000,00 0,00");
  EXPECT_EQ(impressas, 48);
}

TEST(ImprComprovante, ATableThatFitsPrintsNoContinuationWhereItsBox4MovesOn) {
  DeclaracaoRelatorios f;
  f.Grava("1708", relatoteste::kBeta, "EMPRESA BETA SA", {{"I", 1, 100000}, {"T", 1, 1500}});
  QStringList texto;
  for (int i = 1; i <= 60; ++i) texto << QString("Informação %1").arg(i);
  GravaComprovante<TComprovantePJ>(f.d.vesk, relatoteste::kBeta, [&](TComprovantePJ& c) {
    c.InformacoesComplementares.AtribuiTexto(platform::qstringToCp1252(texto.join("\r\n")));
  });
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  const QStringList paginas = PaginasPdf(f.Pdf(kJob));
  ASSERT_EQ(paginas.size(), 2);
  EXPECT_TRUE(paginas[0].contains("Jan 1708"));
  EXPECT_FALSE(paginas[1].contains("Continuação"));
  EXPECT_FALSE(paginas[1].contains("Mês Código"));
  EXPECT_TRUE(TemLinha(paginas[1], "4. INFORMAÇÕES COMPLEMENTARES"));
  EXPECT_TRUE(TemLinha(paginas[1], "Informação 1"));
  EXPECT_TRUE(TemLinha(paginas[1], "Informação 60"));
  EXPECT_TRUE(TemLinha(paginas[1], "Beneficiário: 99.988.877/0001-08 EMPRESA BETA SA Pág. 2"));
}

TEST(ImprComprovante, Box6IsAsHighAsItsTextAndAtLeastItsMinimum) {
  DeclaracaoRelatorios f;
  // Four individuals whose complementary texts have 0, 4, 8 and 12 lines
  // (a single item prints no line of its own there).
  const std::vector<int> quantas{0, 4, 8, 12};
  for (std::size_t i = 0; i < quantas.size(); ++i) {
    const std::string ni = Cpf(static_cast<int>(i));
    f.Grava("0561", ni, "BENEFICIARIO", {{"I", 1, 100000}});
    QStringList linhas;
    for (int k = 1; k <= quantas[i]; ++k) linhas << QString("Linha %1 de %2").arg(k).arg(quantas[i]);
    GravaComprovante<TComprovantePF>(f.d.vesk, ni, [&](TComprovantePF& c) {
      c.InformacoesComplementares.AtribuiTexto(platform::qstringToCp1252(linhas.join("\r\n")));
    });
  }
  const auto store = Paginas(f.d.vesk);
  ASSERT_EQ(store->count(), 4);
  const double linha = platform::report::lineHeight(platform::report::sansFont(8));
  std::vector<double> alturas;
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const double quadro7 = Y(*store, p, "7. RESPONSÁVEL");
    alturas.push_back(quadro7 - Y(*store, p, "6. INFORMAÇÕES"));
    const int n = quantas[static_cast<std::size_t>(p - 1)];
    // Every line printed, the last above box 7.
    if (n > 0) {
      EXPECT_LT(Y(*store, p, QString("Linha %1 de %1").arg(n)), quadro7 - linha);
    }
  }
  EXPECT_DOUBLE_EQ(alturas[0], alturas[1]);
  EXPECT_NEAR(alturas[3] - alturas[2], 4 * linha, 0.01);
  EXPECT_GT(alturas[2], alturas[1]);
}

TEST(ImprComprovante, LayoutsByNatureTheirPicturesAndNamesWordByWord) {
  DeclaracaoRelatorios f;
  f.Completa();
  TVesk& v = f.d.vesk;
  v.ObtemContribuinte().Nome.AtribuiTexto("LOJA DE ROUPAS DO CENTRO");
  GravaComprovante<TComprovantePF>(v, relatoteste::kMaria, [](TComprovantePF& c) {
    c.Quadro4.Linha08.AtribuiValor(12345 * TMonetario::kEscala);
    c.Quadro4.DescricaoLinha08.AtribuiTexto(std::string(100, 'W'));
  });
  struct Caso {
    int natureza;
    const char* titulo;
    const char* aprovacao;
    bool figura;
  } casos[] = {
      {2, "Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 33)", "Aprovado pela IN/WQH nº 475/2004", false},
      {0, "Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 30)", "Aprovado pela IN/WQH nº 459/2004", true},
      {1, "Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)", "Aprovado pela IN/WQH nº 480/2004", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.natureza);
    v.CarregaNatureza(v.EntradaNatureza(c.natureza));
    const auto store = Paginas(v);
    ASSERT_EQ(store->count(), 4);
    // The IN4 document.
    ASSERT_NE(Texto(*store, 4, QString::fromUtf8(c.titulo)), nullptr);
    ASSERT_NE(Texto(*store, 4, QString::fromUtf8(c.aprovacao)), nullptr);
    EXPECT_EQ(TemFigura(*store, 4), c.figura);
    // Without the picture the authority's lines stand at the left edge.
    EXPECT_DOUBLE_EQ(Texto(*store, 4, "MINISTÉRIO")->anchor, c.figura ? 320 : 120);
    EXPECT_DOUBLE_EQ(Texto(*store, 4, "Secretaria da Tolvane do Brasil")->anchor, c.figura ? 320 : 120);
    // The individuals and the regular legal-person document keep the
    // arms and their own approval texts.
    for (int p = 1; p <= 3; ++p) {
      EXPECT_TRUE(TemFigura(*store, p)) << p;
      EXPECT_DOUBLE_EQ(Texto(*store, p, "MINISTÉRIO")->anchor, 320);
    }
    EXPECT_NE(Texto(*store, 3, "Aprovado pela IN/WQH nº 119/2000"), nullptr);
    EXPECT_NE(Texto(*store, 2, "Aprovado pela IN/WQH nº 120/2000"), nullptr);
    EXPECT_EQ(Texto(*store, 2, "6. INFORMAÇÕES")->text, "6. INFORMAÇÕES COMPLEMENTARES");
    EXPECT_EQ(Texto(*store, 3, "4. INFORMAÇÕES")->text, "4. INFORMAÇÕES COMPLEMENTARES");
  }
  // Box 1 and box 7 word by word, each word followed by one blank.
  const auto store = Paginas(v, relatoteste::kMaria);
  ASSERT_EQ(store->count(), 1);
  EXPECT_NE(Texto(*store, 1, "Loja de Roupas do Centro "), nullptr);
  EXPECT_EQ(Texto(*store, 1, "Loja de")->text, "Loja de Roupas do Centro ");
  EXPECT_EQ(Texto(*store, 1, "Jose da")->text, "Jose da Silva ");
  // Box 4 line 07: the description follows the caption and stops short of
  // the amount.
  const TextRun* outros = Texto(*store, 1, "07. Outros (especificar): WWW");
  ASSERT_NE(outros, nullptr);
  EXPECT_LT(outros->text.size(), 26 + 100);
  const TextRun* valor = Texto(*store, 1, "12.345,00");
  ASSERT_NE(valor, nullptr);
  EXPECT_DOUBLE_EQ(valor->baseline.y(), outros->baseline.y());
  EXPECT_LT(outros->baseline.x() + QFontMetricsF(outros->font).horizontalAdvance(outros->text), valor->baseline.x());
}

namespace {

// Runs the proofs in the preview to the last slice: per slice its pages
// and the beneficiary lines of its pages; the first slice is printed from
// the preview.
struct Fatias {
  std::vector<int> paginas;
  std::vector<QStringList> beneficiarios;
  bool segundaChamadaVoltou = false;

  void Executa(TVesk& vesk) {
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded()) return;
      const auto& store = *janela->view().pageStore();
      paginas.push_back(store.count());
      QStringList nomes;
      for (int n = 1; n <= store.count(); ++n)
        for (const TextRun& t : store.page(n).texts)
          if (t.text.startsWith("BENEFICIARIO ")) nomes << t.text;
      beneficiarios.push_back(nomes);
      if (paginas.size() == 1) {
        // The same entry while the run is shown: nothing happens.
        TFoImprComprovante::Executa(vesk, "", true);
        segundaChamadaVoltou = platform::report::PreviewWindow::current() == janela;
        janela->setPrintDialog([](const platform::report::PrintChoice& c, int) { return c; });
        janela->print();
      }
      auto* proximas = janela->findChild<QToolButton*>("ProximasPaginas");
      if (proximas->isEnabled())
        proximas->click();
      else
        janela->closeButton();
    });
    vigia.start(20);
    TFoImprComprovante::Executa(vesk, "", true);
  }
};

} // namespace

TEST(ImprComprovante, SevenHundredPagesMakeTwoSlicesInThePreviewAndTwoJobsPrintedDirectly) {
  DeclaracaoRelatorios f;
  // One page per proof. Beneficiary 501 cannot print: the first slice ends
  // with the proof of 500, on page 500, and the second begins with 502.
  const std::set<int> zerados{10, 501, 650};
  Individuos(703, zerados);
  std::string esperado;
  for (int i : zerados) esperado += Formatado(Cpf(i)) + ";BENEFICIARIO " + QString("%1").arg(i, 4, 10, QChar('0')).toStdString() + "\r\n";

  Fatias fatias;
  fatias.Executa(f.d.vesk);
  EXPECT_TRUE(fatias.segundaChamadaVoltou);
  ASSERT_EQ(fatias.paginas, (std::vector<int>{500, 200}));
  EXPECT_EQ(fatias.beneficiarios[0].first(), "BENEFICIARIO 0000");
  EXPECT_EQ(fatias.beneficiarios[0].last(), "BENEFICIARIO 0500");
  EXPECT_EQ(fatias.beneficiarios[1].first(), "BENEFICIARIO 0502");
  EXPECT_EQ(fatias.beneficiarios[1].last(), "BENEFICIARIO 0702");
  // Each skipped beneficiary logged once over both slices.
  EXPECT_EQ(Log(), esperado);
  // The first slice printed from the preview: its 500 pages as recorded.
  EXPECT_EQ(reporttest::pdfPageCount(f.Pdf(kJob)), 500);

  // Printed directly: two print jobs, the same proofs, the same log.
  TFoImprComprovante::Executa(f.d.vesk, "", false);
  EXPECT_EQ(reporttest::pdfPageCount(f.Pdf(kJob + " (2)")), 500);
  EXPECT_EQ(reporttest::pdfPageCount(f.Pdf(kJob + " (3)")), 200);
  EXPECT_FALSE(QFile::exists(f.Pdf(kJob + " (4)")));
  const QStringList segundo = PaginasPdf(f.Pdf(kJob + " (3)"));
  EXPECT_TRUE(segundo.first().contains("BENEFICIARIO 0502"));
  EXPECT_EQ(Log(), esperado);
}
