// The income-statement import against the proof saves it is made of, in the
// same run and on the same declaration: N individual beneficiaries (default
// 50,000) with a salary each are stored first; then N proofs are built and
// saved through the proof collection in bulk mode (Carrega, the box-4
// values, Grava: what the import does for each line once it has found the
// beneficiary), and then a statement file of N lines with the same values
// goes through TArqComprovante::Importa. Prints both times, the time spent
// in Grava alone, and the import over the saves (the aim: within 1.3).
// Run from the optimised build:
//   build/release/bench/vesk2010-arqcomprovante/vesk2010_arqcomprovante_bench [N]

#include "bench/comum/BenchVesk.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/layout/analise/ArqComprovante.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace vesk;
using namespace benchvesk;

namespace {

constexpr std::int64_t R = TMonetario::kEscala;

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

// The seven amounts of beneficiary i, in cents (fields 5 to 10 and 12).
std::int64_t Valor(long i, int campo) { return (i % 997) * 100 + campo; }

std::string Campo15(std::int64_t centavos) {
  std::string t = std::to_string(centavos);
  return std::string(15 - t.size(), '0') + t;
}

std::string LinhaComprovante(long i) {
  std::string l = Cpf(i);
  l.resize(56, ' ');
  for (int campo = 5; campo <= 10; ++campo) l += Campo15(Valor(i, campo));
  std::string descricao = "BOLSA DE ESTUDO";
  descricao.resize(60, ' ');
  l += descricao;
  l += Campo15(Valor(i, 12));
  std::string informacao = "Valores informados pela fonte pagadora " + std::to_string(i);
  informacao.resize(200, ' ');
  l += informacao;
  return l;
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  platform::ScriptedDialogs dialogos;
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

    auto inicio = Relogio::now();
    {
      TColecaoVeskItem colecao(vesk, vesk);
      auto item = TVeskItem::Create(vesk, vesk);
      colecao.DefineImportacao(true);
      colecao.DefineModoLista(1);
      colecao.DefineInterativo(false);
      for (long i = 0; i < n; ++i) {
        item->Limpa();
        item->Beneficiario().AtribuiNi(Cpf(i));
        item->Beneficiario().Nome.CarregaNome(Nome(i));
        TCodigoRetencao& linha = item->CodigoRetencao();
        linha.DefineCodigo("0561");
        linha.Ano = vesk.ObtemAnoCalendario();
        linha.DefineAnexo("0");
        vesk.ObtemCodigosRetencao().CarregaCodigo(linha);
        for (int m = 1; m <= 12; ++m) item->Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * R);
        colecao.GravaItem(*item);
      }
      colecao.DefineImportacao(false);
      colecao.AtualizaEstatisticas({});
    }
    std::cout << "beneficiaries stored first: " << n << " in " << Segundos(inicio) << " s\n";

    const fs::path arquivo = programa / "comprovantes.txt";
    {
      std::ofstream f(arquivo, std::ios::binary);
      for (long i = 0; i < n; ++i) f << LinhaComprovante(i) << "\r\n";
    }

    // The saves alone.
    TColecaoComprovante& comprovantes = ObtemComprovantes(vesk);
    inicio = Relogio::now();
    comprovantes.DefineInterativo(false);
    double grava = 0;
    long gravados = 0;
    {
      TBeneficiarioVesk beneficiario(&vesk);
      TComprovantePF c(beneficiario);
      for (long i = 0; i < n; ++i) {
        beneficiario.CarregaNi(Cpf(i));
        c.Limpa();
        comprovantes.Carrega(c);
        c.DefineAlterado(false);
        TQuadroRendIsentos& q4 = c.Quadro4;
        TMonetario* valores[] = {&q4.Linha01, &q4.Linha02, &q4.Linha03, &q4.Linha04, &q4.Linha05, &q4.Linha07,
                                 &q4.Linha08};
        const int campos[] = {5, 6, 7, 8, 9, 10, 12};
        for (int k = 0; k < 7; ++k) valores[k]->AtribuiValor(Valor(i, campos[k]) * (R / 100));
        q4.DescricaoLinha08.AtribuiTexto("BOLSA DE ESTUDO");
        c.InformacoesComplementares.AtribuiTexto("Valores informados pela fonte pagadora " + std::to_string(i));
        q4.DefineAlterado(true);
        const auto antes = Relogio::now();
        if (comprovantes.Grava(c) != 3) ++gravados;
        grava += Segundos(antes);
      }
    }
    comprovantes.DefineInterativo(true);
    const double salvas = Segundos(inicio);
    std::cout << "proofs built and saved (Carrega + Grava): " << gravados << " in " << salvas << " s, of which Grava "
              << grava << " s\n";

    // The import of the same values from the statement file.
    inicio = Relogio::now();
    TArqComprovante importacao(vesk, arquivo);
    if (!importacao.Importa(nullptr)) {
      std::cerr << "statement file not opened\n";
      return 1;
    }
    const double importado = Segundos(inicio);
    std::cout << "statement lines imported: " << importacao.QtdImportados() << ", rejected "
              << importacao.QtdRejeitados() << " in " << importado << " s, " << static_cast<double>(n) / importado
              << " lines/s\n";
    std::cout << "import / (Carrega + Grava): " << importado / salvas << "\n";
    std::cout << "import / Grava alone: " << importado / grava << "\n";
    std::cout << "peak memory: " << PicoMemoriaKb() / 1024 << " MiB\n";
    vesk.LiberaColecoes();
  }
  return 0;
}
