#pragma once
// What the report benchmarks share: a program folder with the built
// databases and the print jobs redirected to PDF files, a declaration of
// many items with its text unpacked from the delivery file, a report timed
// as a direct print does it (generation, then output), and the report
// engine's own plain list of a given page count, timed the same way, as the
// yardstick.

#include "bench/comum/BenchVesk.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/FoRelato.h"
#include "vesknet10/Vesknet10.h"

#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace benchrelatorios {

namespace fs = std::filesystem;

// Processor time of the process: steadier than the clock on a shared
// machine (the work runs on the calling thread and the engine's).
inline double Mede(const std::function<void()>& f) {
  const double inicio = benchvesk::SegundosCpu();
  f();
  return benchvesk::SegundosCpu() - inicio;
}

// The program folder in a temporary folder, drive C: on it, scripted
// dialogs, print jobs into its folder PDF.
struct Ambiente {
  Ambiente() {
    programa = pasta.path().toStdString();
    ok = benchvesk::PreparaPrograma(programa);
    platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
    fs::create_directories(programa / "PDF");
    qputenv(platform::kPrintToPdfVariable, QString::fromStdString((programa / "PDF").string() + "/").toUtf8());
  }
  QTemporaryDir pasta;
  fs::path programa;
  platform::ScriptedDialogs dialogos;
  bool ok = false;
};

// A legal-entity declaration of 2009 in the catalogue, with n items of its
// own source, each filled by `preenche` (beneficiary i, its code looked up).
inline void GravaDeclaracao(vesk::TVesk& vesk, vesk::TColecaoVesk& catalogo, long n,
                            const std::function<void(vesk::TVeskItem&, long)>& preenche) {
  vesk.ObtemContribuinte().AtribuiNi("12345678000195");
  vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
  vesk.AtribuiAnoCalendario("2009");
  vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
  vesk.CalculaRegras2007();
  catalogo.IncluiDeclaracao(vesk);
  {
    vesk::TColecaoVeskItem colecao(vesk, vesk);
    auto item = vesk::TVeskItem::Create(vesk, vesk);
    colecao.DefineImportacao(true);
    colecao.DefineModoLista(1);
    colecao.DefineInterativo(false);
    for (long i = 0; i < n; ++i) {
      item->Limpa();
      item->Beneficiario().AtribuiNi(benchvesk::Cpf(i));
      item->Beneficiario().Nome.CarregaNome(benchvesk::Nome(i));
      preenche(*item, i);
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.Ano = "2009";
      codigo.DefineAnexo("0");
      vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
      colecao.GravaItem(*item);
    }
    colecao.DefineImportacao(false);
    colecao.AtualizaEstatisticas({});
  }
  vesk.CarregaTotais();
}

// The declaration's text as the print commands find it: unpacked from the
// delivery file. Empty when it could not be made.
inline fs::path GeraTexto(const fs::path& programa, vesk::TVesk& vesk, vesk::TColecaoVesk& catalogo, long n) {
  vesk::TArquivoVesk driver;
  vesk::TArquivoVesk::ParametrosGeracao p;
  p.Chaves = {"2009123456780001"};
  p.Unidade = 'C';
  p.Estado = "DF";
  p.QuantidadeEsperada = n;
  bool cancelar = false;
  std::string resultado;
  if (driver.GeraDeclaracao(resultado, cancelar, vesk, catalogo, nullptr, nullptr, nullptr, p) != 0 ||
      DescomprimirVesk(resultado.c_str(), "C:\\TEXTO", nullptr) != 1)
    return {};
  return platform::resolveNoCase(programa / "TEXTO" / "Declar.txt");
}

// A report printed directly: generated, then written.
struct Tempo {
  int paginas = 0;
  long textos = 0;
  double geracao = 0, saida = 0;
  double Total() const { return geracao + saida; }
};

inline Tempo Imprime(platform::report::Report& relatorio, const QString& nome, const std::function<void()>& inicio) {
  Tempo t;
  t.geracao = Mede([&] {
    inicio();
    relatorio.prepare();
  });
  const auto store = relatorio.pageStore();
  t.paginas = store->count();
  for (int i = 1; i <= store->count(); ++i) t.textos += static_cast<long>(store->page(i).texts.size());
  t.saida = Mede([&] { platform::report::printPages(*store, nome, 1, store->count()); });
  return t;
}

// A report form from the start of its walk; preparo is the entry routine's
// part before the report runs.
inline Tempo Imprime(vesk::TFoRelato& relato, const QString& nome, const std::function<void()>& preparo) {
  return Imprime(relato.Relatorio, nome, [&] {
    preparo();
    relato.PrimeiraImpressao = true;
  });
}

// The quickest of a few runs: the machine may be shared.
inline Tempo Melhor(const std::function<Tempo()>& execucao, int vezes = 3) {
  Tempo melhor = execucao();
  for (int i = 1; i < vezes; ++i) {
    const Tempo t = execucao();
    if (t.Total() < melhor.Total()) melhor = t;
  }
  return melhor;
}

// The engine's own list: header, one row of six fields a line, footer, as
// many rows as fill `paginas` pages.
struct ListaSimples {
  explicit ListaSimples(int paginas) : r("Lista") {
    using namespace platform::report;
    r.setOrientation(QPageLayout::Landscape);
    const double w = r.bandWidth();
    Band& header = r.addBand(BandType::PageHeader, 437);
    header.addLabel("t", {0, 0, w, 80}, "Lista de beneficiários").font = sansFont(14, true);
    header.addLabel("a", {0, 100, 800, 40}, "Ano-calendário: 2009");
    header.addLine({0, 430, w, 0});
    Band& row = r.addBand(BandType::Detail, 61);
    row.addLabel("nome", {0, 10, 860, 40}, [this] { return QString("BENEFICIARIO %1").arg(n); });
    row.addLabel("ni", {870, 10, 330, 40}, [this] { return QString("%1.444.777-35").arg(n % 1000, 3, 10, QChar('0')); });
    row.addLabel("cod", {1210, 10, 100, 40}, "3208");
    row.addLabel("rend", {1380, 10, 360, 40}, [this] { return QString("%1,00").arg(n * 7 % 100000); }, Align::Right);
    row.addLabel("ded", {1780, 10, 360, 40}, "0,00", Align::Right);
    row.addLabel("irrf", {2200, 10, 360, 40}, [this] { return QString("%1,25").arg(n % 7000); }, Align::Right);
    Band& footer = r.addBand(BandType::PageFooter, 150);
    footer.addLine({0, 10, w, 0});
    footer.addLabel("p", {w - 300, 30, 300, 40}, [this] { return QString("Página %1").arg(r.pageNumber()); },
                    Align::Right);
    const double espaco = PageStore(r.paper(), r.orientation()).pageSize().height() - r.margins().top() -
                          r.margins().bottom() - 437 - 150;
    linhas = paginas * static_cast<int>(espaco / 61);
    r.needData = [this] { return n++ < linhas; };
  }
  Tempo Imprime() {
    return benchrelatorios::Imprime(r, "Simples", [this] { n = 0; });
  }
  platform::report::Report r;
  int n = 0;
  int linhas = 0;
};

// One report's figures against the plain list's time per page.
inline void Mostra(const char* nome, const Tempo& t, double porPaginaSimples) {
  std::cout << nome << t.paginas << " pages in " << t.Total() << " s (generation " << t.geracao << " s, output "
            << t.saida << " s), " << t.paginas / t.Total() << " pages/s, "
            << t.Total() / t.paginas / porPaginaSimples << "x the plain list per page, " << t.textos / t.paginas
            << " texts a page\n";
}

} // namespace benchrelatorios
