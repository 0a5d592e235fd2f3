// Analysis and import of the declaration text of N items (default
// 1,000,000: items shaped as those of bench/vesk2010-colecao, three codes,
// one beneficiary each, twelve months of income, tax and official pension).
// The text is written by the layout writers; then the analysis is timed
// (MB/s of text) and the import into a declaration the import creates (the
// staged bulk load that bench/vesk2010-colecao times for items of the same
// shape),
// with the peak memory after each. Run from the optimised build:
//   build/release/bench/vesk2010-importacao/vesk2010_importacao_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/TextoBench.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

using namespace benchvesk;

namespace {

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

// The first findings of a run, to tell why a text did not pass.
void MostraAchados(const std::string& nome) {
  vesk::ArquivoTexto achados;
  if (!achados.Abre(vesk::TArquivosErro::Pasta() / (nome + ".dsc"))) return;
  std::string linha;
  for (int i = 0; i < 3 && achados.LeLinha(linha); ++i) std::cout << "  " << platform::cp1252ToUtf8(linha) << "\n";
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
  platform::ScriptedDialogs dialogos;

  const fs::path texto = programa / "DADOS" / "Texto.txt";
  auto inicio = Relogio::now();
  if (!EscreveTexto(texto, n)) {
    std::cerr << "the writers failed\n";
    return 1;
  }
  const double megabytes = static_cast<double>(fs::file_size(texto)) / (1024.0 * 1024.0);
  std::cout << "text of " << n << " items: " << megabytes << " MiB written in " << Segundos(inicio)
            << " s (setup); peak " << PicoMemoriaKb() / 1024 << " MiB\n";

  {
    vesk::TErros erros;
    vesk::TVesk assistente;
    assistente.DefineErros(&erros);
    Identifica(assistente);
    vesk::TArquivoVesk driver;
    vesk::TAnaliseArquivo analise(driver);
    platform::CancelFlag cancelar;
    std::string nome;
    vesk::TContadoresAnalise contadores;
    inicio = Relogio::now();
    const double cpu = SegundosCpu();
    const bool valido = analise.AnalisaArquivo(cancelar, {}, nome, texto, assistente, contadores, true);
    const double s = Segundos(inicio);
    std::cout << "analysis: " << (valido ? "valid" : "INVALID") << ", " << contadores.beneficiariosAceitos
              << " beneficiaries, " << contadores.erros << " errors, " << contadores.avisos << " warnings, in " << s
              << " s (processor " << SegundosCpu() - cpu << " s): " << megabytes / s << " MiB/s; peak "
              << PicoMemoriaKb() / 1024 << " MiB\n";
    MostraAchados(nome);
  }

  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk alvo;
    alvo.DefineErros(&erros);
    Identifica(alvo);
    vesk::TArquivoVesk driver;
    vesk::TImportacaoArquivo importacao(driver);
    platform::CancelFlag cancelar;
    vesk::TParametrosImportacao p;
    p.anoAssistente = "2009";
    vesk::TContadoresImportacao c;
    std::string nome;
    Relogio::time_point fimLinhas;
    vesk::TProgressoImportacao progresso;
    progresso.rotulo = [&](const QString&) { fimLinhas = Relogio::now(); };
    inicio = Relogio::now();
    const double cpu = SegundosCpu();
    const auto numero = importacao.ImportaArquivo(cancelar, catalogo, progresso, nome, texto, alvo, c, p);
    const auto fim = Relogio::now();
    const double s = std::chrono::duration<double>(fim - inicio).count();
    long armazenados = 0;
    {
      platform::fb::Transaction leitura(vesk::TColecao::ObtemBancoDeclaracao());
      platform::fb::Query conta(&leitura);
      conta.setSql("SELECT COUNT(*) FROM VESK_ITENS");
      conta.open();
      armazenados = static_cast<long>(conta.field(0).asInt64());
      conta.close();
      leitura.commit();
    }
    // The lines take in the move of the staged items and the end-of-file
    // checks; the statistics are the rest.
    std::cout << "import answered " << numero << ": " << c.beneficiariosIncluidos << " items added, "
              << c.linhasRejeitadas << " lines rejected, " << c.avisos << " warnings, " << armazenados
              << " in the declaration, in " << s << " s (processor " << SegundosCpu() - cpu << " s; lines "
              << std::chrono::duration<double>(fimLinhas - inicio).count() << " s, index statistics "
              << std::chrono::duration<double>(fim - fimLinhas).count() << " s): "
              << armazenados / s << " items/s; peak " << PicoMemoriaKb() / 1024 << " MiB\n";
    MostraAchados(nome);
    for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  }
  vesk::TColecao::FechaConexoes();
  return 0;
}
