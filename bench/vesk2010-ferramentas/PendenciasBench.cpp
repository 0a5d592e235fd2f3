// The pending-issues check of a company's declaration of N items (default
// 50,000: N/3 beneficiaries under three codes; one beneficiary in twenty
// paid more than 100.000,00 a month, so that its items are listed, past the
// limit of 10,000 rows) run through the pending-issues window (its timer,
// the frame, the grid, the counters, Verifica.xml) and, in the same run, by
// the whole-declaration check on a bare list, alternately, three times each.
// Times are the quickest of each (wall clock and processor time, the
// engine's included; the comparison by processor time, steadier on a shared
// machine); the window run also gives the longest pause of the event loop
// (a 5 ms timer's longest gap) from the window's show to the run's end.
//   build/release/bench/vesk2010-ferramentas/vesk2010_pendencias_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/ItensBench.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

using Relogio = std::chrono::steady_clock;

namespace {

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

long Importa(vesk::TVesk& vesk, long beneficiarios) {
  vesk::TColecaoVeskItem colecao(vesk, vesk);
  auto item = vesk::TVeskItem::Create(vesk, vesk);
  colecao.DefineImportacao(true);
  colecao.DefineModoLista(1);
  colecao.DefineInterativo(false);
  long gravados = 0;
  for (long b = 0; b < beneficiarios; ++b)
    for (const char* c : {"0561", "0588", "3208"}) {
      item->Limpa();
      item->Beneficiario().AtribuiNi(benchvesk::Cpf(b));
      item->Beneficiario().Nome.CarregaNome(benchvesk::Nome(b));
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.DefineCodigo(c);
      codigo.Ano = "2009";
      codigo.DefineAnexo(item->AnexoCodigo);
      vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
      const std::int64_t renda = b % 20 == 19 ? 200000 : 1000 + b % 997;
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor(renda * 10000);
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
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  QTemporaryDir pasta;
  if (!benchvesk::PreparaPrograma(pasta.path().toStdString())) return 1;
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    benchvesk::CriaEmpresa(catalogo, vesk, erros, false);
    vesk::TResponsavel& responsavel = vesk.ObtemResponsavel();
    responsavel.AtribuiNi("11144477735");
    responsavel.Nome.AtribuiTexto("JOSE DA SILVA");
    responsavel.Fone.DDD.AtribuiTexto("61");
    responsavel.Fone.Numero.AtribuiTexto("32345678");
    responsavel.Email.AtribuiTexto("jose@empresa.com.br");
    vesk.ObtemResponsavelCnpj().AtribuiNi("98765432100");
    vesk.DefineDataEvento("  /  /    ");
    catalogo.Grava(vesk);
    const auto inicioCarga = Relogio::now();
    const long gravados = Importa(vesk, (n + 2) / 3);
    std::cout << "setup: " << gravados << " items stored in " << Segundos(inicioCarga) << " s\n";

    QWidget principal;
    principal.resize(760, 640);
    principal.show();
    double melhorJanela = 1e9, melhorModelo = 1e9, pausaMaxima = 0, cpuJanela = 1e9, cpuModelo = 1e9;
    int linhasJanela = 0, avisos = 0, erros2 = 0;
    std::size_t linhasModelo = 0;
    for (int rodada = 0; rodada < 3; ++rodada) {
      // Through the window: from its timer's start to the run's end.
      {
        QElapsedTimer relogio;
        qint64 ultimo = -1;
        double pausa = 0;
        QTimer pulso;
        pulso.setInterval(5);
        vesk::TFoPendencias* janela = nullptr;
        QObject::connect(&pulso, &QTimer::timeout, [&] {
          const qint64 agora = relogio.elapsed();
          if (ultimo >= 0 && agora - ultimo > 100 && janela && getenv("PAUSAS"))
            std::cout << "  pause " << agora - ultimo << " ms before row " << janela->Frame()->Linhas().size()
                      << ", item " << janela->Frame()->QtdVerificados() << "\n";
          if (ultimo >= 0) pausa = std::max(pausa, static_cast<double>(agora - ultimo));
          ultimo = agora;
        });
        const auto inicio = Relogio::now();
        const double cpu = benchvesk::SegundosCpu();
        vesk::ExibePendencias(vesk, {}, &principal);
        janela = vesk::FoPendencias();
        // The window's own 100 ms before the run are not the check's.
        janela->Timer1()->start(0);
        relogio.start();
        pulso.start();
        while (janela->Timer1()->isActive() || janela->Frame()->Executando())
          QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double segundos = Segundos(inicio);
        cpuJanela = std::min(cpuJanela, benchvesk::SegundosCpu() - cpu);
        pulso.stop();
        melhorJanela = std::min(melhorJanela, segundos);
        pausaMaxima = std::max(pausaMaxima, pausa);
        linhasJanela = static_cast<int>(janela->Frame()->Linhas().size());
        avisos = janela->Frame()->QtdAvisos();
        erros2 = janela->Frame()->QtdErros();
        vesk::FechaPendencias();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
      // The bare list: the declaration loaded afresh, its header, the check.
      {
        const auto inicio = Relogio::now();
        const double cpu = benchvesk::SegundosCpu();
        vesk::TErros e;
        vesk::TVesk v;
        v.DefineErros(&e);
        v.DefineVeskDk(vesk.ObtemVeskDk());
        catalogo.AbreDeclaracao(v);
        vesk::ListaPendencias lista;
        lista.AdicionaCabecalhoDeclaracao(v.ObtemContribuinte().ObtemNiFormatado(), v.ObtemContribuinte().Nome.ObtemTexto(),
                                          v.ObtemAnoCalendario());
        int contador = 0;
        vesk::VerificaDeclaracao(v, lista, contador);
        melhorModelo = std::min(melhorModelo, Segundos(inicio));
        cpuModelo = std::min(cpuModelo, benchvesk::SegundosCpu() - cpu);
        linhasModelo = lista.Linhas().size();
      }
    }
    const double razao = cpuJanela / cpuModelo;
    std::cout << "pending-issues window: " << gravados << " items in " << melhorJanela << " s (processor " << cpuJanela
              << " s), " << linhasJanela
              << " rows, " << erros2 << " errors, " << avisos << " warnings; longest event-loop pause " << pausaMaxima
              << " ms" << (pausaMaxima <= 100 ? "  [within 100 ms]" : "  [OVER 100 ms]") << "\n"
              << "bare list: " << melhorModelo << " s (processor " << cpuModelo << " s), " << linhasModelo << " rows\n"
              << "window / bare list, processor time: " << razao << (razao <= 1.25 ? "  [within 1.25x]" : "  [OVER 1.25x]") << "\n";
  }
  vesk::TColecao::FechaConexoes();
  return 0;
}
