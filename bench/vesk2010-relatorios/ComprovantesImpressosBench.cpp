// The income proofs of N beneficiaries (default 10,000) printed to PDF as a
// direct print does it (print jobs of 500 pages), against, in the same run,
// the same proofs loaded alone (the beneficiary cursor and the proof
// collection, nothing printed) and the engine's plain list of as many pages
// printed the same way (on the proofs' paper, portrait like them; and
// landscape as the list of beneficiaries' benchmark has it). Nine in ten beneficiaries are individuals (a salary
// with its thirteenth month; every seventh a second code, which adds lines
// to box 6), one in ten companies (a regular code in six months and an IN4
// code in six more: two documents). The target: the proofs within the
// loading time plus 1.5 times the plain list's, in processor seconds.
// Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_comprovantes_impressos_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/vesk2010-relatorios/RelatorioBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/ReportOutput.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/reports/comprovantes/FoImprComprovante.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace vesk;
using benchrelato::ListaSimples;

namespace {

constexpr std::int64_t R = TMonetario::kEscala;

// Processor seconds of the whole process (the database engine's threads
// included) that f takes: steadier than the clock on a shared machine.
double MedeCpu(const std::function<void()>& f) {
  const double inicio = benchvesk::SegundosCpu();
  f();
  return benchvesk::SegundosCpu() - inicio;
}

bool Empresa(long i) { return i % 10 == 9; }

std::string Cnpj(long i) {
  const std::string base = std::to_string(20000000 + i) + "0001";
  return base + TNi::CalculaDVCnpj(base);
}

void GravaItem(TVesk& vesk, TColecaoVeskItem& colecao, TVeskItem& item, long i, const std::string& codigo, int de,
               int ate) {
  item.Limpa();
  item.Beneficiario().AtribuiNi(Empresa(i) ? Cnpj(i) : benchvesk::Cpf(i));
  item.Beneficiario().Nome.CarregaNome(Empresa(i) ? "EMPRESA DE TESTE LTDA" : benchvesk::Nome(i));
  TCodigoRetencao& linha = item.CodigoRetencao();
  linha.DefineCodigo(codigo);
  linha.Ano = vesk.ObtemAnoCalendario();
  linha.DefineAnexo("0");
  vesk.ObtemCodigosRetencao().CarregaCodigo(linha);
  for (int m = de; m <= ate; ++m) {
    item.Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * R);
    item.Rendimentos().ImpostoRetido(m).AtribuiValor((10 + i % 89) * R);
    if (codigo == "0561") item.Rendimentos().PrevidenciaOficial(m).AtribuiValor(110 * R);
  }
  colecao.GravaItem(item);
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 10000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!benchvesk::PreparaPrograma(programa)) return 1;
  platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
  platform::ScriptedDialogs dialogos;
  fs::create_directories(programa / "PDF");
  qputenv(platform::kPrintToPdfVariable, QString::fromStdString((programa / "PDF").string() + "/").toUtf8());

  TColecaoVesk catalogo;
  TErros erros;
  TVesk vesk;
  vesk.DefineErros(&erros);
  vesk.ObtemContribuinte().AtribuiNi("12345678000195");
  vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA DECLARANTE LTDA");
  vesk.ObtemResponsavel().Nome.AtribuiTexto("RESPONSAVEL PELAS INFORMACOES");
  vesk.AtribuiAnoCalendario("2009");
  vesk.AtribuiNatureza(vesk.EntradaNatureza(3));
  vesk.CalculaRegras2007();
  catalogo.IncluiDeclaracao(vesk);
  {
    TColecaoVeskItem colecao(vesk, vesk);
    auto item = TVeskItem::Create(vesk, vesk);
    colecao.DefineImportacao(true);
    colecao.DefineModoLista(1);
    colecao.DefineInterativo(false);
    for (long i = 0; i < n; ++i) {
      if (Empresa(i)) {
        GravaItem(vesk, colecao, *item, i, "1708", 1, 6);
        GravaItem(vesk, colecao, *item, i, "5952", 7, 12);
      } else {
        GravaItem(vesk, colecao, *item, i, "0561", 1, 13);
        if (i % 7 == 0) GravaItem(vesk, colecao, *item, i, "0588", 3, 4);
      }
    }
    colecao.DefineImportacao(false);
    colecao.AtualizaEstatisticas({});
  }
  vesk.CarregaTotais();

  // The proofs printed directly: generation and PDF of every job.
  int paginas = 0, trabalhos = 0;
  QPageSize papel;
  const double impressao = MedeCpu([&] {
    TFoImprComprovante relato(vesk);
    papel = relato.Relatorio.paper();
    QObject::connect(&relato.Relatorio, &platform::report::Report::pageAvailable, [&](int) { ++paginas; });
    relato.Relatorio.beforePrint = [&, antes = relato.Relatorio.beforePrint] {
      ++trabalhos;
      antes();
    };
    relato.Prepara("");
    relato.Executa(false);
  });

  // The same proofs loaded alone, in the same walk.
  long documentos = 0;
  const double carga = MedeCpu([&] {
    TColecaoBeneficiario& beneficiarios = ObtemBeneficiarios(vesk);
    beneficiarios.DefineOrdem(0);
    beneficiarios.DefineModoLista(false);
    TColecaoComprovante& comprovantes = ObtemComprovantes(vesk);
    TBeneficiarioVesk beneficiario(&vesk);
    TComprovantePF pf(beneficiario);
    TComprovantePJ pj(beneficiario);
    for (beneficiarios.CarregaPrimeiro(beneficiario); !beneficiarios.NoFim(); beneficiarios.CarregaProximo(beneficiario)) {
      TComprovante& c = beneficiario.TipoNi() == TiposNi::Cpf ? static_cast<TComprovante&>(pf) : pj;
      c.Limpa();
      comprovantes.Carrega(c);
      documentos += &c == &pj && pj.TemParteIN4() && pj.TemParteComum() ? 2 : 1;
    }
  });

  // The engine's plain list of as many pages, printed the same way: on
  // the proofs' paper and orientation, and in the landscape of the list of
  // beneficiaries' benchmark.
  auto simples = [&](QPageLayout::Orientation orientacao, int& paginasLista) {
    ListaSimples lista(paginas, orientacao, papel);
    return MedeCpu([&] {
      lista.r.prepare();
      paginasLista = lista.r.pageStore()->count();
      platform::report::printPages(*lista.r.pageStore(), "Simples", 1, paginasLista);
    });
  };
  int paginasRetrato = 0, paginasPaisagem = 0;
  const double retrato = simples(QPageLayout::Portrait, paginasRetrato);
  const double paisagem = simples(QPageLayout::Landscape, paginasPaisagem);

  const double alvo = carga + 1.5 * retrato;
  std::cout << n << " beneficiaries, " << documentos << " documents, processor seconds\n";
  std::cout << "proofs printed:          " << paginas << " pages in " << trabalhos << " print jobs, " << impressao
            << " s, " << paginas / impressao << " pages/s\n";
  std::cout << "proofs loaded alone:     " << carga << " s\n";
  std::cout << "plain list, portrait:    " << paginasRetrato << " pages in " << retrato << " s\n";
  std::cout << "plain list, landscape:   " << paginasPaisagem << " pages in " << paisagem << " s\n";
  std::cout << "target (loading + 1.5 x the portrait list): " << alvo << " s; the proofs take " << impressao / alvo
            << " of it: " << (impressao <= alvo ? "met" : "missed") << "\n";
  std::cout << "against the landscape list: " << impressao / (carga + 1.5 * paisagem) << "\n";
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
