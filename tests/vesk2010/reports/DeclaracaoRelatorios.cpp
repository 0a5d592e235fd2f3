/*
 * Stores a test declaration through the model and turns printed reports back into text that tests
 * can compare. The constructor maps drive C:, redirects PDF printing and puts the declaration in
 * the catalogue, so it must run before items or sources are saved. Completa fills the declaration
 * through Grava and Fonte. Grava's running count of saved items is then what Texto tells the
 * generator to expect. The free functions at the end need no declaration: they reduce PDF files or
 * recorded pages to lines, rows and positions.
 */
#include "DeclaracaoRelatorios.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/printing/PrintJob.h"
#include "support/TestSupport.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>

namespace relatoteste {

using namespace vesk;
namespace fs = std::filesystem;

// The print variable is saved in the initialiser list, before the body overwrites it. `d` is built
// first, because Programa() takes its folder from the databases.
DeclaracaoRelatorios::DeclaracaoRelatorios(const char* ano)
    : d(ano, kDeclarante), tinhaPdf_(qEnvironmentVariableIsSet(platform::kPrintToPdfVariable)),
      pdfAntes_(qgetenv(platform::kPrintToPdfVariable)) {
  platform::DriveTable::instance().set({{'C', platform::Drive{Programa(), platform::DriveType::Fixed, 0}}});
  fs::create_directories(Programa() / "PDF");
  // Pdf() builds its paths from this same folder, so the two must change together.
  qputenv(platform::kPrintToPdfVariable, QString::fromStdString((Programa() / "PDF").string() + "/").toUtf8());

  TVesk& v = d.vesk;
  testsupport::Identifica(v, "EMPRESA ALFA LTDA");
  v.ObtemResponsavel().Nome.AtribuiTexto(platform::utf8ToCp1252("JOSÉ DA SILVA"));
  v.AtribuiNatureza(v.EntradaNatureza(3));
  v.DefineAdministradorFundos(1);
  v.DefineDepositarioJudicial(1);
  v.DefineVeskDk({});  // a new catalogue row
  catalogo.IncluiDeclaracao(v);
}

DeclaracaoRelatorios::~DeclaracaoRelatorios() {
  // qgetenv gives an empty array both for an unset variable and for an empty one, so the flag
  // decides between restoring and unsetting.
  if (tinhaPdf_)
    qputenv(platform::kPrintToPdfVariable, pdfAntes_);
  else
    qunsetenv(platform::kPrintToPdfVariable);
  platform::DriveTable::instance().reset();
}

fs::path DeclaracaoRelatorios::Programa() const { return d.bancos.Dados().parent_path(); }

QString DeclaracaoRelatorios::Pdf(const QString& job) const {
  return QString::fromStdString((Programa() / "PDF").string()) + "/" + job + ".pdf";
}

// A null `fonte` files the item under the declaration itself. The source is only borrowed here, so
// the caller keeps it alive during the call.
void DeclaracaoRelatorios::Grava(const char* codigo, const std::string& ni, const std::string& nome,
                                 const std::vector<testsupport::Valor>& valores, TVeskAnexo* fonte) {
  TColecaoVeskItem col(d.vesk, fonte ? *fonte : d.vesk);
  col.DefineModoLista(0);
  auto item = d.Item(codigo, ni.c_str(), fonte);
  item->Beneficiario().Nome.AtribuiTexto(nome);
  item->DefineVeskItemDk({});  // a new row
  testsupport::Poe(*item, valores);
  // The month grid keeps the deductions the sum of the four under the
  // rules from 2007 on.
  if (d.vesk.Regras().Regras2007()) {
    item->Rendimentos().SomaDeducoes();
    item->SubJudice().SomaDeducoes();
  }
  // A failed assertion returns from this function only: the caller goes on, with the count and
  // last key unchanged.
  ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item))) << codigo << " " << ni;
  ++itens_;
  // Read after the save, since the key was cleared above.
  ultimaChave_ = item->VeskItemDk();
}

void DeclaracaoRelatorios::ExecutaSql(const std::string& sql) {
  platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
  platform::fb::Query q(&t);
  q.setSql(sql);
  q.execute();
  t.commit();
}

// Type 0 makes a fund and type 1 a process, which also gets a lawyer. The caller owns the result
// and passes it to Grava for the items of that source.
std::unique_ptr<TAnexoFC> DeclaracaoRelatorios::Fonte(std::int16_t tipo, const char* ni, const char* nome) {
  auto f = std::make_unique<TAnexoFC>(d.vesk, tipo);
  f->ObtemContribuinte().DefineTipoFonte(tipo);
  f->ObtemContribuinte().CarregaNi(ni);
  f->ObtemContribuinte().Nome.CarregaNome(nome);
  if (tipo == 1) {
    f->Advogado().AtribuiAdvogado(kMaria, &d.vesk);
    f->Advogado().Nome.AtribuiTexto("ADVOGADO TESTE");
  }
  d.vesk.TipoAnexo = tipo;
  ObtemAnexos(d.vesk).Grava(*f);
  LiberaAnexos(d.vesk);
  // Type 0 again, so the source just saved does not leave its type on the declaration.
  d.vesk.TipoAnexo = 0;
  return f;
}

// Values are in cents: 100000 is 1.000,00. The six Grava calls leave the item count at 6.
void DeclaracaoRelatorios::Completa() {
  const std::vector<testsupport::Valor> maria = [] {
    std::vector<testsupport::Valor> v;
    for (int m = 1; m <= 13; ++m) {
      v.push_back({"I", m, 100000});
      v.push_back({"O", m, 11000});
      v.push_back({"T", m, 10000});
    }
    return v;
  }();
  Grava("0561", kMaria, "MARIA PEREIRA", maria);
  Grava("0561", kJose, "JOSE DA SILVA", {{"I", 1, 50000}, {"ca", 3, 5000}});
  // Must stay the last save before the insert below, which uses its key. That insert takes whole
  // units, not cents (400 is 400,00), and does not raise the item count.
  Grava("1708", kBeta, "EMPRESA BETA SA", {{"I", 6, 200000}, {"T", 6, 3000}});
  // The item save keeps no suspended values for a legal entity, but a
  // stored declaration may hold them: the row goes in directly.
  ExecutaSql("insert into JUDICIAIS (E_VESK_ITEM_DK, REND_SJ_06, DEPOSITO_06) values (" + ultimaChave_ + ", 400, 40)");
  Grava("5952", kBeta, "EMPRESA BETA SA", {{"I", 7, 100000}, {"T", 7, 4650}});
  auto fundo = Fonte(0, kFundo, "FUNDO TESTE");
  Grava("6800", kMaria, "MARIA PEREIRA", {{"I", 1, 2000}, {"T", 1, 300}}, fundo.get());
  auto processo = Fonte(1, kProcesso, "");
  Grava("5936", kJose, "JOSE DA SILVA", {{"I", 2, 3000}, {"T", 2, 300}}, processo.get());
}

fs::path DeclaracaoRelatorios::Texto() {
  TArquivoVesk driver;
  TArquivoVesk::ParametrosGeracao p;
  // The key is the year followed by the CNPJ without its two check digits: 2009 and 11222333000181
  // give 2009112223330001.
  p.Chaves = {d.vesk.ObtemAnoCalendario() + std::string(TNi::SemDVCnpj(kDeclarante))};
  p.Unidade = 'C';
  p.Pasta = "C:\\ENTREGA";
  p.Estado = "DF";
  p.QuantidadeEsperada = itens_;
  std::string resultado;
  bool cancelar = false;
  const std::uint16_t erro = driver.GeraDeclaracao(resultado, cancelar, d.vesk, catalogo, nullptr, nullptr, nullptr, p);
  EXPECT_EQ(erro, 0) << d.bancos.dialogos.texts().join("|").toStdString();
  Entrega = platform::toLocalPath(resultado);
  // The driver ends with this function; the shared pointer keeps the work folder alive for the
  // receipt.
  Trabalho = driver.PastaTrabalho();
  EXPECT_EQ(DescomprimirVesk(resultado.c_str(), "C:\\TEXTO", nullptr), 1);
  return platform::resolveNoCase(Programa() / "TEXTO" / "Declar.txt");
}

QStringList PaginasPdf(const QString& pdf) {
  QStringList paginas = reporttest::pdfPages(pdf);
  static const QRegularExpression brancos("[ \\t]+");
  for (QString& p : paginas) {
    QStringList linhas = p.split('\n');
    // Only blanks and tabs are collapsed, so line breaks survive for TemLinha to split on.
    for (QString& l : linhas) l = l.replace(brancos, " ").trimmed();
    p = linhas.join('\n');
  }
  return paginas;
}

bool TemLinha(const QString& pagina, const QString& linha) { return pagina.split('\n').contains(linha); }

QStringList Linhas(const platform::report::RecordedPage& pagina) {
  std::vector<const platform::report::TextRun*> textos;
  for (const auto& t : pagina.texts) textos.push_back(&t);
  std::stable_sort(textos.begin(), textos.end(),
                   [](const auto* a, const auto* b) { return a->baseline.y() < b->baseline.y(); });
  QStringList linhas;
  for (std::size_t i = 0; i < textos.size();) {
    std::vector<const platform::report::TextRun*> linha;
    // The row is measured from its topmost text, not from the previous one: baselines 100, 106 and
    // 111 give one row with the first two and another with the third.
    const double y = textos[i]->baseline.y();
    while (i < textos.size() && textos[i]->baseline.y() - y < 10) linha.push_back(textos[i++]);
    std::sort(linha.begin(), linha.end(), [](const auto* a, const auto* b) { return a->baseline.x() < b->baseline.x(); });
    QStringList partes;
    for (const auto* t : linha) partes << t->text;
    linhas << partes.join(' ');
  }
  return linhas;
}

std::vector<QStringList> Paginas(TFoRelato& relato) {
  relato.PrimeiraImpressao = true;
  EXPECT_TRUE(relato.Relatorio.prepare());
  std::vector<QStringList> paginas;
  const auto store = relato.Relatorio.pageStore();
  // Pages are numbered from 1. If no page store exists, the result is empty.
  for (int n = 1; store && n <= store->count(); ++n) paginas.push_back(Linhas(store->page(n)));
  return paginas;
}

// `ocorrencia` counts from 0 in recorded order and drops only on a match, so 1 skips the first
// equal text and returns the second's anchor.
double X(const platform::report::RecordedPage& pagina, const QString& texto, int ocorrencia) {
  for (const auto& t : pagina.texts)
    if (t.text == texto && ocorrencia-- == 0) return t.anchor;
  return -1;
}

} // namespace relatoteste
