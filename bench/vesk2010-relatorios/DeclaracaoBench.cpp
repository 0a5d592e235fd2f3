// The complete declaration of a declaration of N items (default 1,500),
// printed to PDF in the plain layout from the database and from the
// declaration's text, and in the split layout from the database, against
// the report engine's plain list of the same page count printed the same
// way: time per page of each. Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_declaracao_bench [N]

#include "BenchRelatorios.h"
#include "vesk2010/reports/FoImprimeDeclaracaoAnalisa.h"
#include "vesk2010/reports/FoRelatoDeclaracao.h"

#include <QApplication>

#include <cstdlib>

using namespace benchrelatorios;

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1500;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Ambiente ambiente;
  if (!ambiente.ok) return 1;

  // Salaries with the thirteenth and the official pension, rents with
  // dependants; one in ten with compensation, one in seven with values
  // under suspended enforceability.
  vesk::TColecaoVesk catalogo;
  vesk::TErros erros;
  vesk::TVesk vesk;
  vesk.DefineErros(&erros);
  GravaDeclaracao(vesk, catalogo, n, [](vesk::TVeskItem& item, long i) {
    const bool salario = i % 3 != 0;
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
  const fs::path texto = GeraTexto(ambiente.programa, vesk, catalogo, n);
  if (texto.empty()) {
    std::cerr << "the text could not be made\n";
    return 1;
  }

  const Tempo banco = Melhor([&] {
    vesk::TFoRelatoDeclaracao relato(catalogo);
    return Imprime(relato, "Banco", [&] { relato.Prepara(vesk); });
  });
  const Tempo deTexto = Melhor([&] {
    vesk::TFoImprimeDeclaracaoAnalisa relato;
    return Imprime(relato, "Texto", [&] { relato.Prepara(texto); });
  });
  const Tempo dividido = Melhor([&] {
    vesk::TFoRelatoDeclaracaoDed relato(catalogo);
    return Imprime(relato, "Dividido", [&] { relato.Prepara(vesk); });
  });
  ListaSimples lista(banco.paginas);
  const Tempo simples = Melhor([&] { return lista.Imprime(); });

  const double porPaginaSimples = simples.Total() / simples.paginas;
  std::cout << n << " items\n";
  Mostra("database feed, plain: ", banco, porPaginaSimples);
  Mostra("text feed, plain:     ", deTexto, porPaginaSimples);
  Mostra("database feed, split: ", dividido, porPaginaSimples);
  Mostra("plain list:           ", simples, porPaginaSimples);
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : ambiente.dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
