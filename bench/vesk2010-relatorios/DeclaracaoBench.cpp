// The complete declaration of a declaration of N items (default 1,500),
// printed to PDF in the plain layout from the database and from the
// declaration's text, and in the split layout from the database, against
// the report engine's plain list of the same page count printed the same
// way: time per page of each, the quickest of three runs. Run from the
// optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_declaracao_bench [N]

#include "bench/vesk2010-relatorios/RelatorioBench.h"
#include "vesk2010/reports/declaracao/FoImprimeDeclaracaoAnalisa.h"
#include "vesk2010/reports/declaracao/FoRelatoDeclaracao.h"

#include <QApplication>

#include <cstdlib>

using namespace benchrelato;

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1500;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Salaries with the thirteenth and the official pension, rents with
  // dependants, code by code; one in ten with compensation, one salary in
  // seven with values under suspended enforceability.
  Declaracao d;
  const bool montada = d.Monta(n, [n](vesk::TVeskItem& item, long i) {
    const bool salario = i * 3 < n * 2;
    item.CodigoRetencao().DefineCodigo(salario ? "0561" : "3208");
    vesk::TRendimentosTributaveis& r = item.Rendimentos();
    for (int m = 1; m <= (salario ? 13 : 12); ++m) {
      r.Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
      r.ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
      if (salario)
        r.PrevidenciaOficial(m).AtribuiValor((110 + i % 13) * 10000);
      else
        r.Dependentes(m).AtribuiValor(15000);
      if (i % 10 == 0) item.Compensacao().CompensadoAnoAtual(m).AtribuiValor(500000);
      if (i % 7 == 0 && salario) {
        item.SubJudice().Rendimento(m).AtribuiValor(2000000);
        item.SubJudice().DepositoJudicial(m).AtribuiValor(100000);
      }
    }
    r.SomaDeducoes();
  });
  if (!montada) return 1;

  const Tempo banco = Melhor([&] {
    vesk::TFoRelatoDeclaracao relato(d.Catalogo());
    return Imprime(relato, "Banco", Mede([&] { relato.Prepara(d.vesk); }));
  });
  const Tempo deTexto = Melhor([&] {
    vesk::TFoImprimeDeclaracaoAnalisa relato;
    return Imprime(relato, "Texto", Mede([&] { relato.Prepara(d.texto); }));
  });
  const Tempo dividido = Melhor([&] {
    vesk::TFoRelatoDeclaracaoDed relato(d.Catalogo());
    return Imprime(relato, "Dividido", Mede([&] { relato.Prepara(d.vesk); }));
  });
  ListaSimples lista(banco.paginas);
  const Tempo simples = Melhor([&] {
    lista.n = 0;
    return lista.Imprime();
  });

  std::cout << n << " items\n";
  Mostra("database feed, plain: ", banco, simples);
  Mostra("text feed, plain:     ", deTexto, simples);
  Mostra("database feed, split: ", dividido, simples);
  Mostra("plain list:           ", simples, simples);
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : d.dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
