// The list of beneficiaries of a declaration of N items (default 25,000),
// printed to PDF from the database and from the declaration's text, against
// the report engine's plain list of the same page count printed the same
// way: time per page of each. Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_lista_bench [N]

#include "bench/vesk2010-relatorios/RelatorioBench.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenef.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenefAnalisa.h"

#include <QApplication>

#include <cstdlib>

using namespace benchrelato;

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 25000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Declaracao d;
  if (!d.Monta(n)) return 1;

  Tempo banco, deTexto;
  {
    vesk::TFoRelatoListaBenef relato(d.Catalogo());
    const double preparo = Mede([&] { relato.Prepara(d.vesk); });
    banco = Imprime(relato, "Banco", preparo);
  }
  {
    vesk::TFoRelatoListaBenefAnalisa relato;
    const double preparo = Mede([&] { relato.Prepara(d.texto); });
    deTexto = Imprime(relato, "Texto", preparo);
  }
  // The walk alone: the declarant's items read in the list's order.
  double leitura = 0;
  {
    vesk::TDeclaracaoRelato copia;
    copia.Carrega(d.vesk, d.Catalogo());
    vesk::TColecaoVeskItem itens(copia.Declaracao(), copia.Declaracao());
    itens.DefineOrdem(2);
    itens.DefineModoLista(1);
    auto item = vesk::TVeskItem::Create(copia.Declaracao(), copia.Declaracao());
    leitura = Mede([&] {
      for (itens.CarregaPrimeiro(*item); !itens.NoFim(); itens.CarregaProximo(*item)) {
      }
    });
  }
  ListaSimples lista(banco.paginas);
  const Tempo simples = lista.Imprime();

  std::cout << n << " items\n";
  Mostra("database feed: ", banco, simples);
  Mostra("text feed:     ", deTexto, simples);
  Mostra("plain list:    ", simples, simples);
  std::cout << "the items read alone in the list's order: " << leitura << " s\n";
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : d.dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
