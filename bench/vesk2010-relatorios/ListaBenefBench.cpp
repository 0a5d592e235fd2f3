// The list of beneficiaries of a declaration of N items (default 25,000),
// printed to PDF from the database and from the declaration's text, against
// the report engine's plain list of the same page count printed the same
// way: time per page of each, medians of R rounds (default 5). Run from the
// optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_lista_bench [N [R]]

#include "bench/vesk2010-relatorios/RelatorioBench.h"
#include "vesk2010/reports/comum/PercursoDeclaracao.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenef.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenefAnalisa.h"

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
  Compara({{"database feed",
            [&] {
              vesk::TFoRelatoListaBenef relato(d.Catalogo());
              const double preparo = Mede([&] { relato.Prepara(d.vesk); });
              return Imprime(relato, "Banco", preparo);
            }},
           {"text feed",
            [&] {
              vesk::TFoRelatoListaBenefAnalisa relato;
              const double preparo = Mede([&] { relato.Prepara(d.texto); });
              return Imprime(relato, "Texto", preparo);
            }}},
          rodadas);
  // The list's own walk alone: the declarant's items read as the list reads
  // them.
  vesk::TPercursoDeclaracao percurso(vesk::kOrdemItensBeneficiario, vesk::SeriesColunas(false), true);
  percurso.Carrega(d.vesk, d.Catalogo());
  const double leitura = Mede([&] {
    percurso.Reinicia();
    while (!percurso.itensDeclarante->NoFim()) percurso.itensDeclarante->CarregaProximo(*percurso.itemDeclarante);
  });
  std::cout << "the list's walk of the items alone: " << leitura << " s\n";
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : d.dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
