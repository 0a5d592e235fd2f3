#pragma once
// What the benchmarks of the declaration reports share: a declaration of N
// items stored in bulk in a program folder of its own, with its text as the
// print commands find it (unpacked from the delivery file), print jobs sent
// to PDF files, the two steps of a direct print timed apart, and the report
// engine's plain list of a given page count, the yardstick of every report.

#include "bench/comum/BenchVesk.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/comum/FoRelato.h"
#include "vesknet10/Vesknet10.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

namespace benchrelato {

namespace fs = std::filesystem;
using namespace platform::report;

inline double Mede(const std::function<void()>& f) {
  const auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// A direct print timed in its two steps.
struct Tempo {
  int paginas = 0;
  double geracao = 0, saida = 0;
  double Total() const { return geracao + saida; }
};

inline Tempo Imprime(vesk::TFoRelato& relato, const QString& nome, double preparo = 0) {
  Tempo t;
  relato.PrimeiraImpressao = true;
  t.geracao = preparo + Mede([&] { relato.Relatorio.prepare(); });
  const auto store = relato.Relatorio.pageStore();
  t.paginas = store->count();
  t.saida = Mede([&] { printPages(*store, nome, 1, store->count()); });
  return t;
}

// The engine's own list: header, one row of six fields a line, footer, as
// many rows as fill `paginas` pages (A4 landscape unless told otherwise).
struct ListaSimples {
  explicit ListaSimples(int paginas, QPageLayout::Orientation orientacao = QPageLayout::Landscape,
                        const QPageSize& papel = QPageSize(QPageSize::A4))
      : r("Lista") {
    r.setPaper(papel);
    r.setOrientation(orientacao);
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
    Tempo t;
    t.geracao = Mede([&] { r.prepare(); });
    t.paginas = r.pageStore()->count();
    t.saida = Mede([&] { printPages(*r.pageStore(), "Simples", 1, t.paginas); });
    return t;
  }
  Report r;
  int n = 0;
  int linhas = 0;
};

// A company declaration of 2009 with n items of the declarant (codes 0561
// and 3208, monthly income and tax, unless `preenche` gives each item its
// code and values), stored in bulk, and its text.
class Declaracao {
public:
  bool Monta(long n, const std::function<void(vesk::TVeskItem&, long)>& preenche = {}) {
    programa_ = pasta_.path().toStdString();
    if (!benchvesk::PreparaPrograma(programa_)) return false;
    platform::DriveTable::instance().set({{'C', platform::Drive{programa_, platform::DriveType::Fixed, 0}}});
    fs::create_directories(programa_ / "PDF");
    qputenv(platform::kPrintToPdfVariable, QString::fromStdString((programa_ / "PDF").string() + "/").toUtf8());
    vesk.DefineErros(&erros_);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    vesk.AtribuiAnoCalendario("2009");
    vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
    vesk.CalculaRegras2007();
    // The catalogue connects to the control database of the folder just laid.
    catalogo_ = std::make_unique<vesk::TColecaoVesk>();
    catalogo_->IncluiDeclaracao(vesk);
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
        vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
        if (preenche) {
          preenche(*item, i);
        } else {
          // Stored code by code, as the text lists them.
          codigo.DefineCodigo(i * 3 < n ? "0561" : "3208");
          for (int m = 1; m <= 12; ++m) {
            item->Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
            item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
          }
        }
        codigo.Ano = "2009";
        codigo.DefineAnexo("0");
        vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
        colecao.GravaItem(*item);
      }
      colecao.DefineImportacao(false);
      colecao.AtualizaEstatisticas({});
    }
    vesk.CarregaTotais();
    vesk::TArquivoVesk driver;
    vesk::TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {"2009123456780001"};
    p.Unidade = 'C';
    p.Estado = "DF";
    p.QuantidadeEsperada = n;
    bool cancelar = false;
    std::string resultado;
    if (driver.GeraDeclaracao(resultado, cancelar, vesk, *catalogo_, nullptr, nullptr, nullptr, p) != 0 ||
        DescomprimirVesk(resultado.c_str(), "C:\\TEXTO", nullptr) != 1) {
      std::cerr << "the text could not be made\n";
      return false;
    }
    texto = platform::resolveNoCase(programa_ / "TEXTO" / "Declar.txt");
    return true;
  }

  vesk::TColecaoVesk& Catalogo() { return *catalogo_; }
  vesk::TVesk vesk;
  fs::path texto;
  platform::ScriptedDialogs dialogos;

private:
  QTemporaryDir pasta_;
  fs::path programa_;
  std::unique_ptr<vesk::TColecaoVesk> catalogo_;
  vesk::TErros erros_;
};

// The quickest of a few runs, each with a report of its own: the machine
// may be shared.
inline Tempo Melhor(const std::function<Tempo()>& execucao, int vezes = 3) {
  Tempo melhor = execucao();
  for (int i = 1; i < vezes; ++i) {
    const Tempo t = execucao();
    if (t.Total() < melhor.Total()) melhor = t;
  }
  return melhor;
}

// One way of printing a report: its name and one run (a report of its own,
// prepared and printed).
struct Alimentacao {
  std::string nome;
  std::function<Tempo()> executa;
};

// The feeds and the plain list of as many pages as the first feed's, run in
// turn for `rodadas` rounds, the order turning each round, after one run of
// the first feed that warms the caches and counts the pages; for each, the
// medians of its rounds, its time per page against the plain list's of the
// same round: on a shared machine the runs of one round meet the same load,
// while a run alone may land anywhere.
inline void Compara(const std::vector<Alimentacao>& alimentacoes, int rodadas) {
  std::vector<Alimentacao> todas = alimentacoes;
  ListaSimples lista(alimentacoes.front().executa().paginas);
  todas.push_back({"plain list", [&lista] {
                     lista.n = 0;
                     return lista.Imprime();
                   }});
  const std::size_t simples = todas.size() - 1;
  std::vector<std::vector<Tempo>> tempos(todas.size());
  for (int r = 0; r < rodadas; ++r)
    for (std::size_t k = 0; k < todas.size(); ++k) {
      const std::size_t i = (k + static_cast<std::size_t>(r)) % todas.size();
      tempos[i].push_back(todas[i].executa());
    }
  auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  std::cout << "medians of " << rodadas << " rounds\n";
  for (std::size_t i = 0; i < todas.size(); ++i) {
    std::vector<double> total, geracao, saida, razao;
    for (std::size_t k = 0; k < tempos[i].size(); ++k) {
      const Tempo& t = tempos[i][k];
      const Tempo& s = tempos[simples][k];
      total.push_back(t.Total());
      geracao.push_back(t.geracao);
      saida.push_back(t.saida);
      razao.push_back(t.Total() / t.paginas / (s.Total() / s.paginas));
    }
    std::cout << std::left << std::setw(28) << todas[i].nome + ":" << std::right << tempos[i].front().paginas
              << " pages in " << mediana(total) << " s (generation " << mediana(geracao) << " s, output "
              << mediana(saida) << " s), " << mediana(razao) << "x the plain list per page (rounds:";
    for (double x : razao) std::cout << " " << std::setprecision(3) << x;
    std::cout << std::setprecision(6) << ")\n";
  }
}

inline void Mostra(const char* nome, const Tempo& t, const Tempo& simples) {
  const double porPagina = simples.Total() / simples.paginas;
  std::cout << nome << t.paginas << " pages in " << t.Total() << " s (generation " << t.geracao << " s, output "
            << t.saida << " s), " << t.paginas / t.Total() << " pages/s, " << t.Total() / t.paginas / porPagina
            << "x the plain list per page\n";
}

} // namespace benchrelato
