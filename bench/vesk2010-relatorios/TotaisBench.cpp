// The analytic totals by code and the monthly totals by code of a
// declaration of N items (default 25,000), printed to PDF from the database
// and from the declaration's text, against the report engine's plain list
// of the same page count printed the same way: time per page of each,
// medians of R rounds (default 5). Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_totais_bench [N [R]]

#include "bench/vesk2010-relatorios/RelatorioBench.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigo.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigoAnalisa.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigo.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigoAnalisa.h"

#include <QApplication>

#include <cstdlib>

using namespace benchrelato;

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 25000;
  const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Declaracao d;
  if (!d.Monta(n)) return 1;

  std::cout << n << " items\n";
  Compara({{"analytic totals, database",
            [&] {
              vesk::TFoRelatoBenefPorCodigo relato(d.Catalogo(), true);
              const double preparo = Mede([&] { relato.Prepara(d.vesk); });
              return Imprime(relato, "Banco", preparo);
            }},
           {"analytic totals, text",
            [&] {
              vesk::TFoRelatoBenefPorCodigoAnalisa relato(true);
              const double preparo = Mede([&] { relato.Prepara(d.texto); });
              return Imprime(relato, "Texto", preparo);
            }}},
          rodadas);
  Tempo mensal, mensalTexto;
  {
    vesk::TFoRelatoTotalMensalCodigo relato(d.Catalogo());
    const double preparo = Mede([&] { relato.Prepara(d.vesk); });
    mensal = Imprime(relato, "Mensal", preparo);
  }
  {
    vesk::TFoRelatoTotalMensalCodigoAnalisa relato;
    const double preparo = Mede([&] { relato.Prepara(d.texto); });
    mensalTexto = Imprime(relato, "MensalTexto", preparo);
  }
  std::cout << "monthly totals (2 codes): database " << mensal.Total() << " s, text " << mensalTexto.Total()
            << " s\n";
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : d.dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
