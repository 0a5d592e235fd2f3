// The recomputation of a declaration's totals through its dialog against the
// same summing without it. A fund administrator with N items (default
// 50,000: 80% in its own source under two codes, 20% in one fund under
// two codes) is recomputed in the dialog "Resumo da declaração" (progress,
// Cancel button, window events pumped), and the same items are then summed
// by walking the item collections directly. Also reports the longest time
// the event loop went without running (a 5 ms timer stands for the user's
// clicks and repaints). Targets: dialog within 1.3x of the plain walk, no
// pause over 100 ms. Run from the optimised build:
//   build/release/bench/vesk2010-resumo/vesk2010_resumo_bench [N]

#include "bench/comum/ItensBench.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/ui/fichas/FCalculaResumo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

using benchvesk::PreparaPrograma;
using benchvesk::SegundosCpu;

namespace {

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

// The plain walk: every item of every source added to one total, read the
// way the recomputation reads them (a work copy's collections, by pages of
// keys) or, modoLista, in one sorted list.
void Soma(vesk::TVesk& aberta, vesk::TResumo& total, bool modoLista = false) {
  vesk::TErros erros;
  vesk::TVesk copia;
  copia.DefineErros(&erros);
  aberta.CopiaPara(copia);
  copia.Arquivo = aberta.Arquivo;
  total.Zera();
  auto soma = [&](vesk::TVeskAnexo& fonte) {
    vesk::TColecaoVeskItem& itens = vesk::ObtemItens(copia, fonte);
    if (modoLista) itens.DefineOrdem(3);
    itens.DefineModoLista(modoLista ? 1 : 0);
    auto item = vesk::TVeskItem::Create(copia, fonte);
    auto vazio = vesk::TVeskItem::Create(copia, fonte);
    itens.CarregaPrimeiro(*item);
    while (!itens.NoFim()) {
      total.AtualizaTotais(*vazio, *item);
      itens.CarregaProximo(*item);
    }
  };
  soma(copia);
  vesk::TColecaoAnexo& anexos = vesk::ObtemAnexos(copia);
  anexos.AbrePorTipo(0);
  vesk::TAnexoFC fundo(copia, 0);
  anexos.CarregaPrimeiro(fundo);
  while (!anexos.NoFim()) {
    soma(fundo);
    fundo.LiberaItens();
    anexos.CarregaProximoChave(fundo);
  }
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;

  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    benchvesk::CriaEmpresa(catalogo, vesk, erros, true);
    vesk::TAnexoFC fundo(vesk);
    fundo.ObtemContribuinte().AtribuiNi("44556677000186");
    fundo.ObtemContribuinte().Nome.CarregaNome("FUNDO DE ACOES");
    vesk::ObtemAnexos(vesk).Grava(fundo);
    vesk::LiberaAnexos(vesk);

    const auto inicioCarga = Relogio::now();
    long gravados = benchvesk::ImportaItens(vesk, vesk, n * 4 / 5 / 2, {"0561", "0588"});
    gravados += benchvesk::ImportaItens(vesk, fundo, (n - gravados) / 2, {"6800", "6813"});
    std::cout << "setup: " << gravados << " items stored in " << Segundos(inicioCarga) << " s\n";

    // A warm-up walk, so that both timed runs find the file in the cache; it
    // reads the items in one sorted list, a check of the other way of reading.
    vesk::TResumo referencia(&vesk);
    Soma(vesk, referencia, true);

    // Through the dialog, with the event loop watched.
    vesk.ObtemResumoTotal().OK = 0;
    double maiorPausa = 0;
    auto ultimo = Relogio::now();
    bool medindo = false;
    auto inicioDialogo = Relogio::now();
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      const auto agora = Relogio::now();
      const double pausa = std::chrono::duration<double>(agora - ultimo).count();
      if (medindo) maiorPausa = std::max(maiorPausa, pausa);
      if (medindo && pausa > 0.05 && std::getenv("RESUMO_PAUSAS"))
        std::cout << "  pause of " << pausa * 1000 << " ms ending at "
                  << std::chrono::duration<double>(agora - inicioDialogo).count() << " s\n";
      ultimo = agora;
      medindo = true;
    });
    vigia.start();
    inicioDialogo = Relogio::now();
    const double cpuDialogo0 = SegundosCpu();
    const int resultado = vesk::ExecutaCalculaResumo(vesk, nullptr);
    const double segundosDialogo = Segundos(inicioDialogo);
    const double cpuDialogo = SegundosCpu() - cpuDialogo0;
    vigia.stop();
    // The dialog starts its work 100 ms after it shows, as the program does;
    // that wait is not part of the work.
    const double trabalhoDialogo = segundosDialogo - 0.1;

    const auto inicioSoma = Relogio::now();
    const double cpuSoma0 = SegundosCpu();
    vesk::TResumo total(&vesk);
    Soma(vesk, total);
    const double segundosSoma = Segundos(inicioSoma);
    const double cpuSoma = SegundosCpu() - cpuSoma0;

    const vesk::TResumo& doDialogo = vesk.ObtemResumoTotal();
    auto igual = [](const vesk::TResumo& a, const vesk::TResumo& b) {
      return a.TOT_REND.Valor() == b.TOT_REND.Valor() && a.TOT_BENEF.Valor() == b.TOT_BENEF.Valor() &&
             a.TOT_IRRF.Valor() == b.TOT_IRRF.Valor() && a.TOT_DED.Valor() == b.TOT_DED.Valor();
    };
    const bool iguais = igual(doDialogo, total) && igual(total, referencia);
    const double razao = trabalhoDialogo / segundosSoma;
    std::cout << "dialog: answer " << resultado << ", " << gravados << " items in " << trabalhoDialogo
              << " s of work (processor " << cpuDialogo << " s), " << gravados / trabalhoDialogo << " items/s\n";
    std::cout << "plain walk: " << segundosSoma << " s (processor " << cpuSoma << " s), " << gravados / segundosSoma
              << " items/s; totals " << (iguais ? "equal" : "DIFFERENT") << "\n";
    std::cout << "ratio dialog/plain: " << razao << (razao <= 1.3 ? "  [within 1.3]" : "  [OVER 1.3]") << "\n";
    std::cout << "longest pause of the event loop: " << maiorPausa * 1000 << " ms"
              << (maiorPausa <= 0.1 ? "  [within 100 ms]" : "  [OVER 100 ms]") << "\n";
  }
  vesk::TColecao::FechaConexoes();
  return 0;
}
