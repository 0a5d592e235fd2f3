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
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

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

// Codes that admit the official pension deduction (bench/vesk2010-colecao
// stores 3208 with it, which the readers rightly refuse).
const char* const kCodigos[] = {"0561", "0588", "3533"};
constexpr const char* kDeclarante = "12345678000195";
constexpr const char* kNome = "EMPRESA GERADORA LTDA";

void Identifica(vesk::TVesk& v) {
  v.ObtemContribuinte().AtribuiNi(kDeclarante);
  v.ObtemContribuinte().Nome.CarregaNome(kNome);
  v.AtribuiAnoCalendario("2009");
  v.CalculaRegras2007();
  v.DefineAnoLeiaute("2009");
  v.AtribuiNatureza(v.EntradaNatureza(1));
}

// The text of the n items, written as the generation writes it: the
// declarant line, then per code its beneficiary lines and totals line. The
// code rows come from the control database; no declaration is stored.
bool EscreveTexto(const fs::path& nome, long n) {
  vesk::TErros erros;
  vesk::TVesk v;
  v.DefineErros(&erros);
  Identifica(v);
  v.AtribuiTipoDeclaracao("O");
  v.CalculaVersaoLeiaute();
  v.DefineDataEvento("  /  /    ");
  vesk::TResponsavel& r = v.ObtemResponsavel();
  r.AtribuiNi("11144477735");
  r.Nome.AtribuiTexto("JOSE DA SILVA");
  r.Fone.DDD.AtribuiTexto("61");
  r.Fone.Numero.AtribuiTexto("32345678");
  r.Email.AtribuiTexto("jose@empresa.com.br");
  v.ObtemResponsavelCnpj().AtribuiNi("98765432100");
  vesk::TArquivoVesk driver;
  vesk::TEstadoGeracao& estado = driver.Estado();
  estado.Inicia();
  std::uint32_t& crc = driver.CRCDeclaracao();
  vesk::ArquivoTexto texto;
  if (!texto.Cria(nome)) return false;
  bool ok = vesk::TRegistroTipo1().GravaLinha(v, texto, "", 0, driver.Recibo(), crc, estado.ContadorLinhas) == 0;
  vesk::TRegistroTipo2 tipo2;
  vesk::TRegistroTipo3 tipo3;
  auto item = vesk::TVeskItem::Create(v, v);
  for (int c = 0; c < 3 && ok; ++c) {
    estado.Acumuladores.Zera();
    std::string anterior(34, '0'), atual;
    const std::int32_t antes = estado.ContadorLinhas;
    for (long i = c; i < n && ok; i += 3) {
      item->Limpa();
      item->Beneficiario().AtribuiNi(Cpf(i));
      item->Beneficiario().Nome.CarregaNome(Nome(i));
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.DefineCodigo(kCodigos[c]);
      codigo.Ano = "2009";
      codigo.DefineAnexo("0");
      v.ObtemCodigosRetencao().CarregaCodigo(codigo);
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor((1000 + i % 997) * 10000);
        item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000);
        item->Rendimentos().PrevidenciaOficial(m).AtribuiValor(110 * 10000);
      }
      ok = tipo2.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores, estado.ContadorLinhas,
                            texto) == 0;
    }
    ok = ok && tipo3.GravaLinha(v, crc, estado.ContadorLinhas - antes, estado.Acumuladores, estado.ContadorLinhas,
                                texto, kCodigos[c]) == 0;
  }
  texto.Fecha();
  return ok;
}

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
