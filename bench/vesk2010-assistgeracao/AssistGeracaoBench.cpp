// The delivery file of a company's declaration of N items (default 50,000;
// N/2 beneficiaries under two codes) written through the generation
// wizard, driven offscreen from the state page to the transmit page (the
// pending-issues check on page 2, the writing on page 4), against
// VerificaDeclaracao plus TArquivoVesk::GeraDeclaracao called directly with
// the same arguments, in the same run and on the same database: the two ways
// take turns, four times each, and the fastest of each is compared, by the
// clock and by processor time, which a busy machine disturbs less. Each
// writing replaces the file of the one before (the question whether to
// overwrite it is answered yes). Run from the optimised build:
//   build/release/bench/vesk2010-assistgeracao/vesk2010_assistgeracao_bench [N]

#include "bench/comum/ItensBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace benchvesk;

namespace {

struct Rodada {
  double segundos = 0;
  double cpu = 0;
  int verificados = 0;
  int erros = -1;
  std::uint16_t numero = 999;
  std::string arquivo;
};

// The direct call has no gauges to move.
class SemMedidor : public vesk::TMedidor {
public:
  void DefineMinimo(std::int64_t) override {}
  void DefineMaximo(std::int64_t v) override { maximo_ = v; }
  void DefinePosicao(std::int64_t v) override { posicao_ = v; }
  std::int64_t Posicao() const override { return posicao_; }
  std::int64_t Maximo() const override { return maximo_; }

private:
  std::int64_t maximo_ = 0, posicao_ = 0;
};

Rodada Direta(vesk::TVesk& vesk, vesk::TColecaoVesk& catalogo) {
  Rodada r;
  const double cpu = SegundosCpu();
  const auto inicio = Relogio::now();
  vesk::ListaPendencias lista;
  vesk::VerificaDeclaracao(vesk, lista, r.verificados);
  r.erros = lista.QtdErros();
  vesk::TArquivoVesk driver;
  vesk::TArquivoVesk::ParametrosGeracao p;
  p.Chaves = {vesk.ObtemAnoCalendario() + vesk.ObtemContribuinte().ObtemNiSemDV()};
  p.Unidade = 'C';
  p.Pasta = "x";
  p.Estado = "DF";
  p.QuantidadeEsperada = r.verificados;
  p.Scp = vesk.ObtemScp();
  SemMedidor linhas, compactacao, texto;
  const bool cancelar = false;
  r.numero = driver.GeraDeclaracao(r.arquivo, cancelar, vesk, catalogo, &linhas, &compactacao, &texto, p);
  r.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  r.cpu = SegundosCpu() - cpu;
  return r;
}

// Avançar on the state page (the check runs), on the check page and on the
// drive page (drive C: preselected, the file is written and the wizard goes
// on to the transmit page).
Rodada Assistente(vesk::TVesk& vesk, vesk::TColecaoVesk& catalogo) {
  Rodada r;
  vesk::TFoAssistGeracao a(nullptr, vesk, catalogo);
  a.show();
  a.DBLCUF()->setEditText(QStringLiteral("DF"));
  const double cpu = SegundosCpu();
  const auto inicio = Relogio::now();
  a.BtnAvancar()->click();
  r.verificados = a.QtdItens;
  r.erros = a.FrVeskVerifica()->QtdErros();
  if (a.PaginaAtual == 2) a.BtnAvancar()->click();
  if (a.PaginaAtual == 3) a.BtnAvancar()->click();
  r.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  r.cpu = SegundosCpu() - cpu;
  r.numero = a.PaginaAtual == 8 ? a.Resultado : 999;
  r.arquivo = a.NomeArquivo;
  if (r.numero == 999) std::cerr << "the wizard stopped on page " << a.PaginaAtual << "\n";
  a.hide();
  return r;
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 50000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir raiz;
  const fs::path programa = raiz.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
  platform::ScriptedDialogs dialogos;

  int saida = 0;
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    CriaEmpresa(catalogo, vesk, erros, false);
    vesk.DefineDataEvento("  /  /    ");
    vesk::TResponsavel& responsavel = vesk.ObtemResponsavel();
    responsavel.AtribuiNi("11144477735");
    responsavel.Nome.AtribuiTexto("JOSE DA SILVA");
    responsavel.Fone.DDD.AtribuiTexto("61");
    responsavel.Fone.Numero.AtribuiTexto("32345678");
    responsavel.Email.AtribuiTexto("jose@empresa.com.br");
    vesk.ObtemResponsavelCnpj().AtribuiNi("98765432100");
    catalogo.Grava(vesk);
    const auto carga = Relogio::now();
    const long gravados = ImportaItens(vesk, vesk, n / 2, {"0561", "3208"});
    std::cout << "setup: " << gravados << " items stored in "
              << std::chrono::duration<double>(Relogio::now() - carga).count() << " s\n";

    double melhor[2] = {1e30, 1e30}, melhorCpu[2] = {1e30, 1e30};
    // Direct, wizard, wizard, direct, ...: neither way always runs first.
    const bool ordem[] = {true, false, false, true, true, false, false, true};
    for (const bool direta : ordem) {
      const Rodada r = direta ? Direta(vesk, catalogo) : Assistente(vesk, catalogo);
      std::error_code ec;
      const auto tamanho = r.numero == 0 ? fs::file_size(vesk::CaminhoLocal(r.arquivo), ec) : 0;
      std::cout << (direta ? "check and GeraDeclaracao directly: " : "through the wizard:                ")
                << r.verificados << " items checked, " << r.erros << " errors, answered " << r.numero << ", "
                << tamanho / 1024 << " KiB written in " << r.segundos << " s (processor " << r.cpu << " s)\n";
      if (r.numero != 0 || r.erros != 0 || r.verificados != gravados) {
        saida = 1;
        break;
      }
      const int k = direta ? 0 : 1;
      melhor[k] = std::min(melhor[k], r.segundos);
      melhorCpu[k] = std::min(melhorCpu[k], r.cpu);
    }
    if (saida == 0)
      std::cout << "wizard / direct (fastest of each): " << melhor[1] / melhor[0] << " by the clock, "
                << melhorCpu[1] / melhorCpu[0] << " by processor time (target within 1.15)\n";
  }
  for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  vesk::TColecao::FechaConexoes();
  return saida;
}
