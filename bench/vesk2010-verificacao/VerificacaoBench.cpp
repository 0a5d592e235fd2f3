// The whole-declaration check on a large declaration: a fund administrator
// with N items (default 100,000) over N/5 beneficiaries (60% in its own
// source under three codes, 40% in one fund under two codes; one beneficiary
// in 50 with a faulty name, so 2% of the items are listed), checked into a
// pending-issues list that pumps the window events (throttled) after every
// row, as the listing window does. Also times one walk over all
// beneficiaries in list mode and one in the paged cursor mode. Run from the
// optimised build:
//   build/release/bench/vesk2010-verificacao/vesk2010_verificacao_bench [N]

#include "bench/comum/BenchVesk.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

using benchvesk::Cpf;
using benchvesk::PreparaPrograma;

namespace {

// A person's name without digits: each digit of n a consonant and a vowel.
std::string Nome(long n) {
  std::string palavra;
  for (char c : std::to_string(n)) {
    palavra.push_back("BCDFGHJLMN"[c - '0']);
    palavra.push_back('A');
  }
  return "JOSE " + palavra + " DA SILVA";
}

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

// The listing window's part in the run: every row added repaints, which
// pumps the window events at most every 20 ms.
class Lista : public vesk::ListaPendencias {
protected:
  void Atualiza() override { platform::pumpEvents(); }
};

// Items of one source in staged bulk mode: one per beneficiary and code.
long Importa(vesk::TVesk& vesk, vesk::TVeskAnexo& fonte, long beneficiarios, const std::vector<const char*>& codigos) {
  vesk::TColecaoVeskItem colecao(vesk, fonte);
  auto item = vesk::TVeskItem::Create(vesk, fonte);
  colecao.DefineImportacao(true);
  colecao.DefineModoLista(1);
  colecao.DefineInterativo(false);
  long gravados = 0;
  for (long b = 0; b < beneficiarios; ++b)
    for (const char* c : codigos) {
      item->Limpa();
      item->Beneficiario().AtribuiNi(Cpf(b));
      // One beneficiary in 50 has a digit in the name: its items are listed.
      item->Beneficiario().Nome.CarregaNome(b % 50 == 49 ? "JOSE 2 SILVA" : Nome(b));
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.DefineCodigo(c);
      codigo.Ano = "2009";
      codigo.DefineAnexo(item->AnexoCodigo);
      fonte.ObtemCodigosRetencao().CarregaCodigo(codigo);
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor((1000 + b % 997) * 10000);
        item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + b % 89) * 10000);
      }
      if (vesk::TColecaoVeskItem::Gravado(colecao.GravaItem(*item))) ++gravados;
    }
  colecao.DefineImportacao(false);
  colecao.AtualizaEstatisticas({});
  return gravados;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  const long beneficiarios = n / 5;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;

  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.DefineAdministradorFundos(1);
    vesk.CarregaNatureza(vesk.EntradaNatureza(0));  // a fund administrator's generation indicator
    vesk.DefineDataEvento("  /  /    ");
    vesk::TResponsavel& responsavel = vesk.ObtemResponsavel();
    responsavel.AtribuiNi("11144477735");
    responsavel.Nome.AtribuiTexto("JOSE DA SILVA");
    responsavel.Fone.DDD.AtribuiTexto("61");
    responsavel.Fone.Numero.AtribuiTexto("32345678");
    responsavel.Email.AtribuiTexto("jose@empresa.com.br");
    vesk.ObtemResponsavelCnpj().AtribuiNi("98765432100");
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();

    vesk::TAnexoFC fundo(vesk);
    fundo.ObtemContribuinte().AtribuiNi("44556677000186");
    fundo.ObtemContribuinte().Nome.CarregaNome("FUNDO DE ACOES");
    vesk::ObtemAnexos(vesk).Grava(fundo);
    vesk::LiberaAnexos(vesk);

    const auto inicioCarga = Relogio::now();
    const long proprios = beneficiarios * 3;
    long gravados = Importa(vesk, vesk, beneficiarios, {"0561", "0588", "3208"});
    gravados += Importa(vesk, fundo, (n - proprios) / 2, {"6800", "6813"});
    std::cout << "setup: " << gravados << " items stored in " << Segundos(inicioCarga) << " s\n";

    Lista lista;
    lista.SetaModoJanela(true);
    int contador = 0;
    const auto inicio = Relogio::now();
    const bool limpa = vesk::VerificaDeclaracao(vesk, lista, contador);
    const double segundos = Segundos(inicio);
    std::cout << "whole-declaration check: " << contador << " items in " << segundos << " s ("
              << contador / segundos << " items/s); " << lista.Linhas().size() << " rows, " << lista.QtdErros()
              << " errors, " << lista.QtdAvisos() << " warnings; answer " << (limpa ? "clean" : "not clean")
              << (segundos < 10 ? "  [under 10 s]" : "  [OVER 10 s]") << "\n";

    vesk::TColecaoBeneficiario& colecao = vesk::ObtemBeneficiarios(vesk);
    vesk::TBeneficiarioVesk b(&vesk);
    for (bool modoLista : {true, false}) {
      colecao.DefineModoLista(modoLista);
      const auto inicioBenef = Relogio::now();
      long lidos = 0;
      colecao.CarregaPrimeiro(b);
      while (!colecao.Vazia()) {
        ++lidos;
        if (colecao.NoFim()) break;
        colecao.CarregaProximo(b);
        if (colecao.NoFim()) break;
      }
      std::cout << (modoLista ? "beneficiaries, list mode: " : "beneficiaries, cursor mode: ") << lidos
                << " read in " << Segundos(inicioBenef) << " s\n";
    }
  }
  vesk::TColecao::FechaConexoes();
  return 0;
}
