// The beneficiary search over a company's declaration of N beneficiaries
// (default 100,000; one item each, under four codes in turn; one in ten a
// company): for each criterion, the time from Executar to the first rows in
// the grid, through the search frame on a window offscreen, the quickest of
// three. The criteria cover every row of the PLAN choice.
//   build/release/bench/vesk2010-ferramentas/vesk2010_pesquisa_beneficiarios_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/ItensBench.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/ferramentas/FPesquisarVesk.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

using Relogio = std::chrono::steady_clock;

namespace {

// Fractional milliseconds from desde to the moment of the call. The clock is steady, so a change
// of the system time cannot distort a figure.
double Ms(Relogio::time_point desde) { return std::chrono::duration<double, std::milli>(Relogio::now() - desde).count(); }

// Twelve digits starting with 1, then what CalculaDVCnpj returns for them. The factor of ten keeps
// numbers distinct and in order: n = 549 gives 100000005490, n = 54329 gives 100000543290.
std::string Cnpj(long n) {
  const std::string base = std::to_string(100000000000LL + n * 10);
  return base + vesk::TNi::CalculaDVCnpj(base);
}

// Stores one item per beneficiary with income in the first month only, and returns how many were
// stored, which may be fewer than n.
long Importa(vesk::TVesk& vesk, long n) {
  vesk::TColecaoVeskItem colecao(vesk, vesk);
  auto item = vesk::TVeskItem::Create(vesk, vesk);
  colecao.DefineImportacao(true);
  colecao.DefineModoLista(1);
  colecao.DefineInterativo(false);
  const char* const codigos[] = {"0561", "0588", "3208", "1708"};
  long gravados = 0;
  for (long b = 0; b < n; ++b) {
    // The same item object serves every beneficiary, so it is cleared first or data of the
    // previous one could be stored again.
    item->Limpa();
    // Numbers ending in 9 are companies, always under 1708. The others take one of the first three
    // codes by b % 3, so b = 10 gets 0588.
    const bool empresa = b % 10 == 9;
    item->Beneficiario().AtribuiNi(empresa ? Cnpj(b) : benchvesk::Cpf(b));
    item->Beneficiario().Nome.CarregaNome(empresa ? "EMPRESA " + benchvesk::Nome(b).substr(6) : benchvesk::Nome(b));
    // A reference into the item, so what is set through it goes along to GravaItem.
    vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
    codigo.DefineCodigo(empresa ? "1708" : codigos[b % 3]);
    codigo.Ano = "2009";
    codigo.DefineAnexo(item->AnexoCodigo);
    vesk.ObtemCodigosRetencao().CarregaCodigo(codigo);
    item->Rendimentos().Rendimento(1).AtribuiValor((1000 + b % 997) * 10000);
    if (vesk::TColecaoVeskItem::Gravado(colecao.GravaItem(*item))) ++gravados;
  }
  // Import mode ends before the statistics are brought up to date, once for the whole load instead
  // of for each item.
  colecao.DefineImportacao(false);
  colecao.AtualizaEstatisticas({});
  return gravados;
}

// One search as typed into the frame. An empty string leaves that field blank, and the two numbers
// are positions in the criterion combo boxes.
struct Criterio {
  const char* nome;
  const char* codigo;
  std::string ni;
  // 0 complete number, 1 initial part of a CPF, 2 initial part of a CNPJ, 3 only individuals, 4
  // only companies; the last two need no number.
  int criterioNi;
  std::string texto;
  // 0 exact name, 1 initial part, 2 first word and another, 3 all words anywhere.
  int criterioNome;
};

} // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when the application object is built, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  QTemporaryDir pasta;
  if (!benchvesk::PreparaPrograma(pasta.path().toStdString())) return 1;
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    benchvesk::CriaEmpresa(catalogo, vesk, erros, false);
    const auto inicioCarga = Relogio::now();
    const long gravados = Importa(vesk, n);
    std::cout << "setup: " << gravados << " beneficiaries stored in " << Ms(inicioCarga) / 1000 << " s\n";

    QWidget janela;
    // Owned by janela, which is declared after vesk and so destroyed before it: the frame never
    // outlives the declaration it searches.
    auto* frame = new vesk::TFrPesquisarVesk(&janela);
    janela.resize(595, 292);
    frame->resize(595, 292);
    janela.show();
    frame->Inicializa(vesk, [](const std::string&, const std::string&, int) {});
    // Names as the generator makes them: "MARIA " or "JOÃO " and pairs of a
    // consonant and an A.
    const std::string nomeAlvo = platform::cp1252ToQString(benchvesk::Nome(12346)).toStdString();
    // The numbers looked up must exist in the load: 54329 ends in 9, hence a company under 1708,
    // while 54321 and 12346 are individuals. With N of 54329 or less, the complete CNPJ finds no
    // row.
    const std::vector<Criterio> criterios = {
        {"nothing (no plan)", "", "", 0, "", 1},
        {"code", "0588", "", 0, "", 1},
        {"complete CPF", "", benchvesk::Cpf(54321), 0, "", 1},
        {"complete CNPJ and a code", "1708", Cnpj(54329), 0, "", 1},
        {"initial part of a CPF", "", "1000543", 1, "", 1},
        {"initial part of a CNPJ", "", "10000000549", 2, "", 1},
        {"only individuals", "", "", 3, "", 1},
        {"only companies and a code", "1708", "", 4, "", 1},
        {"initial part of a name", "", "", 0, "MARIA BAC", 1},
        {"exact name", "", "", 0, nomeAlvo, 0},
        {"first word and another", "", "", 0, "EMPRESA CA", 2},
        {"all words anywhere", "", "", 0, "BACA", 3},
        {"all words anywhere and a code", "0561", "", 0, "BACA", 3},
        {"a name and a CPF", "", benchvesk::Cpf(12346), 0, "MARIA", 1},
    };
    std::cout << "first rows of a search on " << gravados << " beneficiaries (quickest of 3):\n";
    double pior = 0;
    for (const Criterio& c : criterios) {
      double melhor = 1e9;
      int linhas = 0;
      for (int i = 0; i < 3; ++i) {
        // All five fields are set in every round, so nothing remains from the previous criterion,
        // and before the clock starts, so filling them is not timed.
        frame->DblcCodRet()->DefineTexto(QString::fromLatin1(c.codigo));
        frame->DbcbCPFCNPJ()->setEditText(QString::fromStdString(c.ni));
        frame->CbCriteriosCPFCNPJ()->setCurrentIndex(c.criterioNi);
        // fromStdString expects UTF-8, which is why nomeAlvo was converted from code page 1252
        // beforehand.
        frame->DbcbNome()->setEditText(QString::fromStdString(c.texto));
        frame->CbCriteriosNome()->setCurrentIndex(c.criterioNome);
        const auto inicio = Relogio::now();
        frame->ExecutarClick();
        QApplication::processEvents();  // the grid draws its first rows
        melhor = std::min(melhor, Ms(inicio));
        linhas = frame->Resultado().Lidas();
      }
      // The slowest of the best times, not of all rounds: rounds of 40, 25 and 30 ms count as 25.
      pior = std::max(pior, melhor);
      std::cout << "  " << c.nome << ": " << melhor << " ms, " << linhas << " rows read"
                << "  [" << frame->UltimaConsulta().plano << "]\n";
    }
    // The limit only changes the printed text; the exit code stays 0 either way.
    std::cout << "slowest criterion: " << pior << " ms" << (pior < 300 ? "  [under 300 ms]" : "  [OVER 300 ms]") << "\n";
    frame->Finaliza();
  }
  // Runs once the block above has destroyed the catalogue, the declaration and the window, and
  // before pasta removes the folder holding the databases.
  vesk::TColecao::FechaConexoes();
  return 0;
}
