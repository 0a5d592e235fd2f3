// Delivery file of a declaration of N items (default 1,000,000; three codes,
// individuals, stored in key order) stored in a new declaration database: the whole generation
// timed and split into reading the items from the database (the same list
// walk without writers), writing the text (the line phase less the read)
// and packing (the delivery step). Run from the optimised build:
//   build/release/bench/vesk2010-geracao/vesk2010_geracao_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/MarcadorBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using benchvesk::Agora;
using benchvesk::Instante;
using benchvesk::Marcador;

using benchvesk::Cpf;
using benchvesk::PreparaPrograma;

namespace {

// A valid name of a person, different for each number, one syllable a digit:
// a name the model refuses would put an error on the list for every item.
std::string Nome(long n) {
  static const char* const silabas[] = {"BA", "BE", "BI", "BO", "BU", "DA", "DE", "DI", "DO", "DU"};
  std::string nome = "BENEFICIARIO ";
  for (const char c : std::to_string(n)) nome += silabas[c - '0'];
  return nome;
}

double Segundos(const Instante& de, const Instante& ate) {
  return std::chrono::duration<double>(ate.parede - de.parede).count();
}

double Cpu(const Instante& de, const Instante& ate) { return ate.cpu - de.cpu; }

const char* const kCodigos[] = {"0561", "0588", "3208"};

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
  platform::ScriptedDialogs dialogos;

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
    const auto inicio = Agora();
    for (long i = 0; i < n; ++i) {
      item->Limpa();
      item->Beneficiario().AtribuiNi(Cpf(i));
      item->Beneficiario().Nome.CarregaNome(Nome(i));
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      // Stored in key order (code, then beneficiary), as generation reads them.
      codigo.DefineCodigo(kCodigos[i * 3 / n]);
      codigo.Ano = "2009";
      codigo.DefineAnexo("0");
      vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
        item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
        item->Rendimentos().PrevidenciaOficial(m).AtribuiValor(110 * 10000);
      }
      colecao.GravaItem(*item);
    }
    colecao.DefineImportacao(false);
    colecao.AtualizaEstatisticas({});
    std::cout << "stored " << n << " items in " << Segundos(inicio, Agora()) << " s (setup)\n";
  }

  vesk::TArquivoVesk driver;
  vesk::TArquivoVesk::ParametrosGeracao p;
  p.Chaves = {"2009123456780001"};
  p.Unidade = 'C';
  p.Estado = "DF";
  p.QuantidadeEsperada = n;
  Marcador linhas, compactacao, copia;
  bool cancelar = false;
  std::string resultado;
  const auto inicio = Agora();
  const auto numero =
      driver.GeraDeclaracao(resultado, cancelar, vesk, catalogo, &linhas, &compactacao, &copia, p);
  const auto fim = Agora();
  const double total = Segundos(inicio, fim);
  const double fase = Segundos(inicio, linhas.fim);
  const double empacotamento = Segundos(compactacao.inicio, fim);
  // The database read alone, after the generation so that both find the
  // database as warm: the generation's list walk without writers.
  double segundosLeitura = 0, cpuLeitura = 0;
  {
    vesk::TErros e;
    vesk::TVesk leitura;
    leitura.DefineErros(&e);
    leitura.ObtemContribuinte().CarregaNi("12345678000195");
    leitura.CarregaAnoCalendario("2009");
    catalogo.AbreDeclaracao(leitura);
    vesk::TColecaoVeskItem itens(leitura, leitura);
    itens.DefineOrdem(1);
    itens.DefineModoLista(1);
    auto item = vesk::TVeskItem::Create(leitura, leitura);
    const Instante inicioLeitura = Agora();
    long lidos = 0;
    itens.CarregaPrimeiro(*item);
    while (!itens.NoFim()) {
      ++lidos;
      itens.CarregaProximo(*item);
    }
    const Instante fimLeitura = Agora();
    segundosLeitura = Segundos(inicioLeitura, fimLeitura);
    cpuLeitura = Cpu(inicioLeitura, fimLeitura);
    std::cout << "database read: " << lidos << " items in " << segundosLeitura << " s (processor " << cpuLeitura
              << " s)\n";
  }

  std::cout << "generation answered " << numero << ": " << resultado << "\n";
  std::error_code erro;
  std::cout << "text size " << fs::file_size(programa / "DADOS" / "Declar.txt", erro) / (1024 * 1024)
            << " MiB, delivery " << fs::file_size(vesk::CaminhoLocal(resultado), erro) / 1024 << " KiB\n";
  for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  std::cout << "total " << total << " s: lines " << fase << " s (database read ~" << segundosLeitura
            << " s, text writing ~" << fase - segundosLeitura << " s), catalogue and header "
            << Segundos(linhas.fim, compactacao.inicio) << " s, packing " << empacotamento << " s\n";
  std::cout << "processor time " << Cpu(inicio, fim) << " s: lines " << Cpu(inicio, linhas.fim)
            << " s (database read ~" << cpuLeitura << " s, text writing ~" << Cpu(inicio, linhas.fim) - cpuLeitura
            << " s), packing " << Cpu(compactacao.inicio, fim) << " s\n";
  return numero == 0 ? 0 : 1;
}
