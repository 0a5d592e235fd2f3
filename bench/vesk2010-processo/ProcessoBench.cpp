// Re-coding a court process through its type box, against the same
// GravaItem loop called directly. A company of 2009 (a judicial depositary)
// has a Federal process with N items of 5928 (default 5,000); on the court
// page of the declaration editor the box is turned to Trabalho and the
// question answered Yes (every item to 5936, in one batch), then back. In
// the same run the items are re-coded by the loop the type change once ran:
// CarregaPrimeiro, then code, CODRET row, GravaItem and CarregaProximo for
// each item, committed one by one, and the same loop in one batch. The
// turns alternate, so that the disk's moods on a shared machine fall on all
// alike. Target: the box within 1.2x of the direct loop. Run from the
// optimised build:
//   build/release/bench/vesk2010-processo/vesk2010_processo_bench [N] [turns]

#include "bench/comum/ItensBench.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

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

struct Medida {
  double segundos = 0, cpu = 0;
  long itens = 0;
  void Soma(Relogio::time_point inicio, double cpu0, long n) {
    segundos += Segundos(inicio);
    cpu += SegundosCpu() - cpu0;
    itens += n;
  }
  double PorItem() const { return itens ? segundos / static_cast<double>(itens) : 0; }
};

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 5000;
  const int turnos = argc > 2 ? std::atoi(argv[2]) : 3;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  platform::ScriptedDialogs dialogos;
  dialogos.setDefaultAnswer(platform::Result::Yes);

  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    benchvesk::CriaEmpresa(catalogo, vesk, erros, false);
    vesk.DefineDepositarioJudicial(1);
    catalogo.Grava(vesk);
    vesk::TAnexoFC processo(vesk, 1);
    processo.ObtemContribuinte().DefineTipoFonte(1);
    processo.ObtemContribuinte().DefineTipoNi(vesk::TiposNi::Processo);
    processo.ObtemContribuinte().AtribuiNi("00000000000000123");
    processo.TipoJustica = 0;
    vesk::ObtemAnexos(vesk).Grava(processo);
    const auto inicioCarga = Relogio::now();
    const long gravados = benchvesk::ImportaItens(vesk, processo, n, {"5928"}, true);
    std::cout << "setup: " << gravados << " items of the process stored in " << Segundos(inicioCarga) << " s\n";
    vesk.CarregaTotais();
    vesk::LiberaAnexos(vesk);

    // The editor with the court page, as the main window opens it.
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* editor = new vesk::TFrDeclaracao(&janela);
    l->addWidget(editor);
    auto* frame = new vesk::TFrBeneficiarios(editor, "FrBeneficiariosAdv");
    editor->DefineFrame(vesk::TFrDeclaracao::TsAdvogado, frame);
    janela.resize(700, 640);
    janela.show();
    QApplication::setActiveWindow(&janela);
    QApplication::processEvents();
    editor->DefineDeclaracao(&vesk);
    editor->DefineColecao(&catalogo);
    editor->setEnabled(true);
    editor->PgDeclaracao()->setEnabled(true);
    editor->Abre({}, &janela);
    editor->HabilitaJudicial(true);
    editor->AtivaPagina(vesk::TFrDeclaracao::TsAdvogado);
    QApplication::processEvents();
    QComboBox* tipo = frame->CmbTipoProcesso();
    if (frame->FonteExibida()->ObtemFonteDk() != processo.ObtemFonteDk() || tipo->currentIndex() != 0) {
      std::cerr << "the court page does not show the process\n";
      return 1;
    }

    // Through the box: the user's choice of the other type, answered Yes.
    Medida caixa;
    auto pelaCaixa = [&] {
      const int outro = tipo->currentIndex() == 0 ? 1 : 0;
      const double cpu0 = SegundosCpu();
      const auto inicio = Relogio::now();
      tipo->setCurrentIndex(outro);
      emit tipo->activated(outro);
      QApplication::processEvents();
      caixa.Soma(inicio, cpu0, n);
      return tipo->currentIndex() == outro;
    };
    // The loop, on an item collection of the process.
    vesk::TAnexoFC fonte(vesk, 1);
    fonte.DefineFonteDk(processo.ObtemFonteDk());
    vesk::ObtemAnexos(vesk).Carrega(fonte);
    auto laco = [&](const char* codigo, bool lote, Medida& m) {
      vesk::TColecaoVeskItem itens(vesk, fonte);
      itens.DefineModoLista(0);
      auto item = vesk::TVeskItem::Create(vesk, fonte);
      const double cpu0 = SegundosCpu();
      const auto inicio = Relogio::now();
      if (lote) itens.IniciaLote();
      long feitos = 0;
      itens.CarregaPrimeiro(*item);
      while (!itens.NoFim()) {
        item->CodigoRetencao().DefineCodigo(codigo);
        fonte.ObtemCodigosRetencao().CarregaCodigo(item->CodigoRetencao());
        itens.GravaItem(*item);
        ++feitos;
        itens.CarregaProximo(*item);
      }
      if (lote) itens.ConfirmaLote();
      m.Soma(inicio, cpu0, feitos);
    };
    Medida direta, diretaLote;
    bool certo = true;
    for (int t = 0; t < turnos; ++t) {
      certo = pelaCaixa() && certo;  // 5928 to 5936
      laco("5928", false, direta);
      laco("5936", true, diretaLote);
      certo = pelaCaixa() && certo;  // 5936 to 5928
      laco("5936", false, direta);
      laco("5928", true, diretaLote);
    }
    editor->PodeSair();
    editor->Fecha();
    const double razao = caixa.PorItem() / direta.PorItem();
    std::cout << "box: " << caixa.itens << " items re-coded in " << caixa.segundos << " s (processor " << caixa.cpu
              << " s), " << caixa.PorItem() * 1000 << " ms an item\n";
    std::cout << "direct loop, committed per item: " << direta.itens << " items in " << direta.segundos
              << " s (processor " << direta.cpu << " s), " << direta.PorItem() * 1000 << " ms an item\n";
    std::cout << "direct loop, one batch: " << diretaLote.itens << " items in " << diretaLote.segundos
              << " s (processor " << diretaLote.cpu << " s), " << diretaLote.PorItem() * 1000 << " ms an item\n";
    std::cout << "ratio box/direct: " << razao << (razao <= 1.2 ? "  [within 1.2]" : "  [OVER 1.2]")
              << "; box/batched loop: " << caixa.PorItem() / diretaLote.PorItem() << "\n";
    std::cout << "every re-coding through the box done: " << (certo ? "yes" : "NO") << "\n";
  }
  vesk::TColecao::FechaConexoes();
  return 0;
}
