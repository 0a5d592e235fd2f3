// Saving an item and moving to the next one on the beneficiaries page,
// against the same save and move called on the item collection directly. A
// company with N items of its own (default 50,000) is opened in the
// declaration editor; on its beneficiaries page a value is typed into the
// income grid of the item shown and Next is clicked (the click's focus move
// saves the item, Next loads the following one and redraws the page), for S
// steps (default 2,000). Then, in the same run, another S items are changed,
// saved with GravaItem and followed by CarregaProximo on an item collection
// of the same source. Targets: the page within 1.5x of the direct calls, and
// under 50 ms a step. Run from the optimised build:
//   build/release/bench/vesk2010-beneficiarios/vesk2010_beneficiarios_bench [N] [S]

#include "bench/comum/ItensBench.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

using benchvesk::PreparaPrograma;
using benchvesk::SegundosCpu;

namespace {

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

// What the event loop does after each user action: the posted events, then
// one repaint of what changed.
void Processa() { QApplication::processEvents(); }

struct Medida {
  double segundos = 0, cpu = 0, maiorPasso = 0;
  long passos = 0;
  double PorPasso() const { return passos ? segundos / static_cast<double>(passos) : 0; }
};

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  const long passos = std::min(argc > 2 ? std::atol(argv[2]) : 2000, n / 2 - n / 20);
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;

  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    benchvesk::CriaEmpresa(catalogo, vesk, erros, false);
    const auto inicioCarga = Relogio::now();
    const long gravados = benchvesk::ImportaItens(vesk, vesk, n, {"0561"});
    std::cout << "setup: " << gravados << " items stored in " << Segundos(inicioCarga) << " s\n";
    vesk.CarregaTotais();

    // The editor with the beneficiaries page, as the main window opens it.
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* editor = new vesk::TFrDeclaracao(&janela);
    l->addWidget(editor);
    auto* frame = new vesk::TFrBeneficiarios(editor, "FrBeneficiariosVesk");
    editor->DefineFrame(vesk::TFrDeclaracao::TsBeneficiariosVesk, frame);
    janela.resize(700, 640);
    janela.show();
    QApplication::setActiveWindow(&janela);
    Processa();
    editor->DefineDeclaracao(&vesk);
    editor->DefineColecao(&catalogo);
    editor->setEnabled(true);
    editor->PgDeclaracao()->setEnabled(true);
    editor->Abre({}, &janela);
    editor->show();
    editor->AtivaPagina(vesk::TFrDeclaracao::TsBeneficiariosVesk);
    Processa();
    frame->FocaInicial();
    Processa();

    // The direct calls: items changed, saved with GravaItem and followed by
    // CarregaProximo, on an item collection of the same source, from the
    // second half of the items on (the page takes the first half).
    vesk::TColecaoVeskItem colecao(vesk, vesk);
    colecao.DefineModoLista(0);
    auto item = vesk::TVeskItem::Create(vesk, vesk);
    colecao.CarregaPrimeiro(*item);
    for (long i = 0; i < n / 2; ++i) colecao.CarregaProximo(*item);
    Medida direta;
    auto passosDiretos = [&](long quantos) {
      const double cpu0 = SegundosCpu();
      const auto inicio = Relogio::now();
      for (long i = 0; i < quantos; ++i) {
        const auto passo = Relogio::now();
        item->Rendimentos().Rendimento(1).AtribuiValor((5000 + direta.passos) * 10000 + 2500);
        colecao.GravaItem(*item);
        colecao.CarregaProximo(*item);
        direta.maiorPasso = std::max(direta.maiorPasso, Segundos(passo));
        ++direta.passos;
      }
      direta.segundos += Segundos(inicio);
      direta.cpu += SegundosCpu() - cpu0;
    };

    // Through the page: a value typed into January's income, Next clicked.
    vesk::TVeskGridRendimentosDeducoes* grade = frame->DgrRendimentosDeducoes();
    QToolButton* proximo = frame->BbNext();
    frame->BbFirstClick();
    Processa();
    Medida pagina;
    auto passosPagina = [&](long quantos) {
      const double cpu0 = SegundosCpu();
      const auto inicio = Relogio::now();
      for (long i = 0; i < quantos; ++i) {
        const auto passo = Relogio::now();
        grade->setFocus(Qt::MouseFocusReason);
        grade->SelecionaCelula(1, 1);
        grade->AtribuiTextoCelula(1, 1, QString::number(5000 + pagina.passos) + QStringLiteral(",25"));
        proximo->setFocus(Qt::MouseFocusReason);
        proximo->click();
        Processa();
        pagina.maiorPasso = std::max(pagina.maiorPasso, Segundos(passo));
        ++pagina.passos;
      }
      pagina.segundos += Segundos(inicio);
      pagina.cpu += SegundosCpu() - cpu0;
    };

    // A warm-up of both, then both in turns of a tenth, so that the disk's
    // moods on a shared machine fall on both alike.
    passosDiretos(passos / 10);
    passosPagina(passos / 10);
    direta = Medida{};
    pagina = Medida{};
    for (int vez = 0; vez < 10; ++vez) {
      passosDiretos(passos / 10);
      passosPagina(passos / 10);
    }
    const std::string ultimoDaPagina = frame->Item()->Beneficiario().ObtemNi();

    editor->PodeSair();
    editor->Fecha();
    const double razao = pagina.PorPasso() / direta.PorPasso();
    std::cout << "page: " << pagina.passos << " saves and moves in " << pagina.segundos << " s (processor "
              << pagina.cpu << " s), " << pagina.PorPasso() * 1000 << " ms a step, longest "
              << pagina.maiorPasso * 1000 << " ms; last item " << ultimoDaPagina << "\n";
    std::cout << "direct: " << direta.passos << " GravaItem + CarregaProximo in " << direta.segundos
              << " s (processor " << direta.cpu << " s), " << direta.PorPasso() * 1000 << " ms a step, longest "
              << direta.maiorPasso * 1000 << " ms\n";
    std::cout << "processor per step: page " << pagina.cpu / static_cast<double>(pagina.passos) * 1000 << " ms, direct "
              << direta.cpu / static_cast<double>(direta.passos) * 1000 << " ms\n";
    std::cout << "ratio page/direct: " << razao << (razao <= 1.5 ? "  [within 1.5]" : "  [OVER 1.5]") << "\n";
    std::cout << "page step: " << pagina.PorPasso() * 1000 << " ms"
              << (pagina.PorPasso() < 0.05 ? "  [under 50 ms]" : "  [OVER 50 ms]") << "\n";
  }
  vesk::TColecao::FechaConexoes();
  return 0;
}
