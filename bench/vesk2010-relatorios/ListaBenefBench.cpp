// The list of beneficiaries of a declaration of N items (default 25,000),
// printed to PDF from the database and from the declaration's text, against
// the report engine's plain list of the same page count printed the same
// way: time per page of each. Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_lista_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/vesk2010-relatorios/ListaSimples.h"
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
#include "vesk2010/reports/FoRelatoListaBenef.h"
#include "vesk2010/reports/FoRelatoListaBenefAnalisa.h"
#include "vesknet10/Vesknet10.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace platform::report;
using benchrelatorios::ListaSimples;
using benchrelatorios::Mede;

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 25000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!benchvesk::PreparaPrograma(programa)) return 1;
  platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
  platform::ScriptedDialogs dialogos;
  fs::create_directories(programa / "PDF");
  qputenv(platform::kPrintToPdfVariable, QString::fromStdString((programa / "PDF").string() + "/").toUtf8());

  vesk::TColecaoVesk catalogo;
  vesk::TErros erros;
  vesk::TVesk vesk;
  vesk.DefineErros(&erros);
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
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.DefineCodigo(i % 3 ? "3208" : "0561");
      codigo.Ano = "2009";
      codigo.DefineAnexo("0");
      vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
        item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
      }
      colecao.GravaItem(*item);
    }
    colecao.DefineImportacao(false);
    colecao.AtualizaEstatisticas({});
  }
  vesk.CarregaTotais();

  // The text, as the print commands find it: unpacked from the delivery file.
  vesk::TArquivoVesk driver;
  vesk::TArquivoVesk::ParametrosGeracao p;
  p.Chaves = {"2009123456780001"};
  p.Unidade = 'C';
  p.Estado = "DF";
  p.QuantidadeEsperada = n;
  bool cancelar = false;
  std::string resultado;
  if (driver.GeraDeclaracao(resultado, cancelar, vesk, catalogo, nullptr, nullptr, nullptr, p) != 0 ||
      DescomprimirVesk(resultado.c_str(), "C:\\TEXTO", nullptr) != 1) {
    std::cerr << "the text could not be made\n";
    return 1;
  }
  const fs::path texto = platform::resolveNoCase(programa / "TEXTO" / "Declar.txt");

  // Each report generated, then written: the two steps of a direct print.
  struct Tempo {
    int paginas = 0;
    double geracao = 0, saida = 0;
    double Total() const { return geracao + saida; }
  };
  auto imprime = [](vesk::TFoRelato& relato, const QString& nome) {
    Tempo t;
    relato.PrimeiraImpressao = true;
    t.geracao = Mede([&] { relato.Relatorio.prepare(); });
    const auto store = relato.Relatorio.pageStore();
    t.paginas = store->count();
    t.saida = Mede([&] { printPages(*store, nome, 1, store->count()); });
    return t;
  };
  Tempo banco, deTexto;
  {
    vesk::TFoRelatoListaBenef relato(catalogo);
    const double preparo = Mede([&] { relato.Prepara(vesk); });
    banco = imprime(relato, "Banco");
    banco.geracao += preparo;
  }
  {
    vesk::TFoRelatoListaBenefAnalisa relato;
    const double preparo = Mede([&] { relato.Prepara(texto); });
    deTexto = imprime(relato, "Texto");
    deTexto.geracao += preparo;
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
  Tempo simples;
  {
    ListaSimples lista(banco.paginas);
    simples.geracao = Mede([&] { lista.r.prepare(); });
    simples.paginas = lista.r.pageStore()->count();
    simples.saida = Mede([&] { printPages(*lista.r.pageStore(), "Simples", 1, simples.paginas); });
  }

  const double porPaginaSimples = simples.Total() / simples.paginas;
  auto mostra = [&](const char* nome, const Tempo& t) {
    std::cout << nome << t.paginas << " pages in " << t.Total() << " s (generation " << t.geracao << " s, output "
              << t.saida << " s), " << t.paginas / t.Total() << " pages/s, "
              << t.Total() / t.paginas / porPaginaSimples << "x the plain list per page\n";
  };
  std::cout << n << " items\n";
  mostra("database feed: ", banco);
  mostra("text feed:     ", deTexto);
  mostra("plain list:    ", simples);
  std::cout << "the items read alone in the list's order: " << leitura << " s\n";
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
