// Income proofs for N beneficiaries (default 100,000) as an income-statement
// import makes them: the proof collection in bulk mode builds each proof
// from the beneficiary's stored items, lays the stored values over it, takes
// typed values and saves it. Nine in ten beneficiaries are individuals (a
// salary with a thirteenth month; every fourth also income taxed partly at
// source, with a compensable part typed), one in ten companies (two codes,
// one description typed). The items are stored first through the item
// collection's staged import, timed apart. Prints both times, the proofs per
// second and the peak memory. Run from the optimised build:
//   build/release/bench/vesk2010-comprovantes/vesk2010_comprovantes_bench [N]

#include "bench/comum/BenchVesk.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace vesk;

using namespace benchvesk;

namespace {

// Whole currency amounts are multiplied by this scale to give the integer that AtribuiValor takes.
constexpr std::int64_t R = TMonetario::kEscala;

// The last index of each ten is a company: 9, 19, 29.
bool Empresa(long i) { return i % 10 == 9; }
// Index 9 passes this test and Empresa's too, so callers ask Empresa first. Of indices 0 to 19,
// only 1, 5, 13 and 17 end up with the extra item.
bool TemParcial(long i) { return i % 4 == 1; }

// Depends on the index alone, so the proof loop rebuilds the very numbers the items were stored
// under. The large offsets keep the length fixed without padding: index 9 gives 20000009 plus
// 0001, twelve digits before the check digits, and index 0 gives the nine digits 100000000. A
// company index must stay below 80,000,000 to keep eight digits.
std::string Ni(long i) {
  if (Empresa(i)) {
    const std::string base = std::to_string(20000000 + i) + "0001";
    return base + TNi::CalculaDVCnpj(base);
  }
  const std::string base = std::to_string(100000000 + i);
  return base + TNi::CalculaDVCpf(base);
}

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

void GravaItem(TVesk& vesk, TColecaoVeskItem& colecao, TVeskItem& item, long i, const char* codigo, long& gravados) {
  // One item object serves all the saves. Month 13 and the social security amounts are set only
  // for 0561, so without clearing they could carry over into the 5204 item saved next for the same
  // person.
  item.Limpa();
  item.Beneficiario().AtribuiNi(Ni(i));
  item.Beneficiario().Nome.CarregaNome(Empresa(i) ? "EMPRESA DE TESTE LTDA" : "BENEFICIARIO DE TESTE");
  TCodigoRetencao& linha = item.CodigoRetencao();
  linha.DefineCodigo(codigo);
  linha.Ano = vesk.ObtemAnoCalendario();
  linha.DefineAnexo("0");
  // The lookup goes by the code, year and annex set just above, so it comes after them.
  vesk.ObtemCodigosRetencao().CarregaCodigo(linha);
  for (int m = 1; m <= 12; ++m) {
    // The remainders vary the amounts: index 1000 gives an income of 1003 and a tax of 121 a
    // month.
    item.Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * R);
    item.Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * R);
    // Wrapped in std::string to compare the text; two char pointers would compare addresses.
    if (std::string(codigo) == "0561") item.Rendimentos().PrevidenciaOficial(m).AtribuiValor(110 * R);
  }
  if (std::string(codigo) == "0561") {
    item.Rendimentos().Rendimento(13).AtribuiValor((1000 + i % 997) * R);
    item.Rendimentos().ImpostoRetido(13).AtribuiValor(50 * R);
  }
  if (TColecaoVeskItem::Gravado(colecao.GravaItem(item))) ++gravados;
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  {
    TColecaoVesk catalogo;
    TErros erros;
    TVesk vesk;
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();

    long gravados = 0;
    auto inicio = Relogio::now();
    {
      // The block frees the collection before the time is printed. Freeing it ends the import, so
      // that work is counted with the items and not with the proofs.
      TColecaoVeskItem colecao(vesk, vesk);
      auto item = TVeskItem::Create(vesk, vesk);
      colecao.DefineImportacao(true);
      colecao.DefineModoLista(1);
      colecao.DefineInterativo(false);
      for (long i = 0; i < n; ++i) {
        // Twenty indices give 26 saves: one each, a second for the two companies and for four
        // individuals. The default 100,000 makes 130,000.
        GravaItem(vesk, colecao, *item, i, Empresa(i) ? "1708" : "0561", gravados);
        if (Empresa(i)) GravaItem(vesk, colecao, *item, i, "3426", gravados);
        else if (TemParcial(i)) GravaItem(vesk, colecao, *item, i, "5204", gravados);
      }
      // Leaving import mode moves the staged rows into the declaration, where the proofs will look
      // for them.
      colecao.DefineImportacao(false);
      colecao.AtualizaEstatisticas({});
    }
    std::cout << "items stored first: " << gravados << " in " << Segundos(inicio) << " s\n";

    inicio = Relogio::now();
    TColecaoComprovante& comprovantes = ObtemComprovantes(vesk);
    // Stays off for the whole loop and is turned back on before the time is taken.
    comprovantes.DefineInterativo(false);
    long novos = 0, linhas = 0;
    for (long i = 0; i < n; ++i) {
      TBeneficiarioVesk beneficiario(&vesk);
      beneficiario.AtribuiNi(Ni(i));
      if (Empresa(i)) {
        TComprovantePJ c(beneficiario);
        comprovantes.Carrega(c);
        linhas += c.QuantidadeRendimentosMensais();
        // Cleared between loading and typing, so that a change marked afterwards comes from the
        // typed values.
        c.DefineAlterado(false);
        if (c.QuantidadeRendimentosMensais() > 0) c.RendimentoMensal(0).DefineDescricao("Consultoria");
        comprovantes.Grava(c);
        ++novos;
      } else {
        TComprovantePF c(beneficiario);
        comprovantes.Carrega(c);
        c.DefineAlterado(false);
        // Runs from 0 to 499, so every five-hundredth index types a zero.
        c.Quadro4.Linha02.AtribuiValor((i % 500) * R);
        c.InformacoesComplementares.AtribuiTexto("Importado");
        if (c.QuantidadeRendimentosParciais() > 0) {
          c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(500 * R);
          c.RendimentoParcial(0).ImpostoCompensavel.AtribuiValor(50 * R);
          // Called once both compensable amounts are in place, and before the save.
          c.AjustaRendimentoParcial(0);
        }
        if (comprovantes.Grava(c) == 1) ++novos;
      }
    }
    comprovantes.DefineInterativo(true);
    const double segundos = Segundos(inicio);
    // The rate divides n, not the count of proofs saved.
    std::cout << "proofs built and saved: " << novos << " of " << n << " (" << linhas << " monthly lines of companies) in "
              << segundos << " s, " << static_cast<double>(n) / segundos << " proofs/s\n";
    // The peak is that of the whole run, the item import included.
    std::cout << "peak memory: " << PicoMemoriaKb() / 1024 << " MiB\n";
    vesk.LiberaColecoes();
  }
  // Comes after the block, when the declaration and its collections are already gone.
  TColecao::FechaConexoes();
  return 0;
}
