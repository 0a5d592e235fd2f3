// The list of beneficiaries of a declaration of N items (default 25,000),
// printed to PDF from the database and from the declaration's text, against
// the report engine's plain list of the same page count printed the same
// way: time per page of each. Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_lista_bench [N]

#include "BenchRelatorios.h"
#include "vesk2010/reports/FoRelatoListaBenef.h"
#include "vesk2010/reports/FoRelatoListaBenefAnalisa.h"

#include <QApplication>

#include <cstdlib>

using namespace benchrelatorios;

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 25000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Ambiente ambiente;
  if (!ambiente.ok) return 1;

  vesk::TColecaoVesk catalogo;
  vesk::TErros erros;
  vesk::TVesk vesk;
  vesk.DefineErros(&erros);
  GravaDeclaracao(vesk, catalogo, n, [](vesk::TVeskItem& item, long i) {
    item.CodigoRetencao().DefineCodigo(i % 3 ? "3208" : "0561");
    for (int m = 1; m <= 12; ++m) {
      item.Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
      item.Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
    }
  });
  const fs::path texto = GeraTexto(ambiente.programa, vesk, catalogo, n);
  if (texto.empty()) {
    std::cerr << "the text could not be made\n";
    return 1;
  }

  Tempo banco, deTexto;
  {
    vesk::TFoRelatoListaBenef relato(catalogo);
    banco = Imprime(relato, "Banco", [&] { relato.Prepara(vesk); });
  }
  {
    vesk::TFoRelatoListaBenefAnalisa relato;
    deTexto = Imprime(relato, "Texto", [&] { relato.Prepara(texto); });
  }
  // The walk alone: the declarant's items read in the list's order.
  double leitura = 0;
  {
    vesk::TErros e;
    vesk::TVesk copia;
    copia.DefineErros(&e);
    copia.DefineVeskDk(vesk.ObtemVeskDk());
    catalogo.AbreDeclaracao(copia);
    vesk::TColecaoVeskItem itens(copia, copia);
    itens.DefineOrdem(2);
    itens.DefineModoLista(1);
    auto item = vesk::TVeskItem::Create(copia, copia);
    leitura = Mede([&] {
      for (itens.CarregaPrimeiro(*item); !itens.NoFim(); itens.CarregaProximo(*item)) {
      }
    });
  }
  ListaSimples lista(banco.paginas);
  const Tempo simples = lista.Imprime();

  const double porPaginaSimples = simples.Total() / simples.paginas;
  std::cout << n << " items\n";
  Mostra("database feed: ", banco, porPaginaSimples);
  Mostra("text feed:     ", deTexto, porPaginaSimples);
  Mostra("plain list:    ", simples, porPaginaSimples);
  std::cout << "the items read alone in the list's order: " << leitura << " s\n";
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : ambiente.dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
