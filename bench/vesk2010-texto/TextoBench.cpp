// Writing the declaration text of 1,000,000 items held in memory: the
// declarant line, then per withholding code the beneficiary lines of its
// items and the code's totals line, into a real file with the running CRC.
// Items are a pool reused under successive codes (an item object weighs tens
// of kilobytes); every item has income, tax and official-pension deductions
// in all thirteen months of a 2009 declaration, so each writes a main line
// and a deduction-detail line. Run from the optimised build:
//   build/release/bench/vesk2010-texto/vesk2010_texto_bench [items] [pool]

#include "vesk2010/layout/linha/EstadoGeracao.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include "platform/files/IniFile.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vesk;

namespace {

// CPF of a base number (9 digits) with its check digits.
std::string Cpf(int n) {
  char base[16];
  std::snprintf(base, sizeof base, "%09d", n);
  return std::string(base) + TNi::CalculaDVCpf(base);
}

} // namespace

int main(int argc, char** argv) {
  const long total = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int pool = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (total <= 0 || pool <= 0 || total % pool != 0) {
    std::fprintf(stderr, "items must be a positive multiple of the pool\n");
    return 2;
  }
  const int codigos = static_cast<int>(total / pool);

  QTemporaryDir pasta;
  const fs::path dir = pasta.path().toStdString();
  TErros erros;
  TVesk vesk;
  vesk.DefineErros(&erros);
  vesk.ObtemContribuinte().AtribuiNi("11222333000181");
  vesk.AtribuiAnoCalendario("2009");
  vesk.CalculaRegras2007();
  vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA DECLARANTE LTDA");

  const auto antesItens = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<TVeskItem>> itens;
  itens.reserve(static_cast<std::size_t>(pool));
  for (int i = 0; i < pool; ++i) {
    auto item = TVeskItem::Create(vesk, vesk);
    item->Beneficiario().CarregaNi(Cpf(100000 + i));  // ascending under each code
    item->Beneficiario().Nome.CarregaNome("BENEFICIARIO DE TESTE NUMERO " + std::to_string(i));
    for (int m = 1; m <= 13; ++m) {
      item->Rendimentos().Rendimento(m).AtribuiValor((5000 + i % 97) * TMonetario::kEscala);
      item->Rendimentos().ImpostoRetido(m).AtribuiValor((400 + i % 13) * TMonetario::kEscala);
      item->Rendimentos().PrevidenciaOficial(m).AtribuiValor(550 * TMonetario::kEscala + 1234);
    }
    itens.push_back(std::move(item));
  }
  const double segundosItens =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - antesItens).count();

  const fs::path nome = dir / "Declar.txt";
  ArquivoTexto texto;
  if (!texto.Cria(nome)) {
    std::fprintf(stderr, "cannot create %s\n", nome.c_str());
    return 1;
  }
  platform::IniFile recibo(dir / "RECIBO.INI");
  TEstadoGeracao estado;
  estado.Inicia();
  std::uint32_t crc = LeiauteDeclaracao::CRCInicial;
  TRegistroTipo1 tipo1;
  TRegistroTipo2 tipo2;
  TRegistroTipo3 tipo3;

  const auto inicio = std::chrono::steady_clock::now();
  int falha = tipo1.GravaLinha(vesk, texto, "", 0, recibo, crc, estado.ContadorLinhas);
  std::string anterior(34, '0'), atual;
  for (int c = 0; c < codigos && !falha; ++c) {
    char codigo[12];
    std::snprintf(codigo, sizeof codigo, "%04d", 1000 + c);
    estado.Acumuladores.Zera();
    const std::int32_t antes = estado.ContadorLinhas;
    for (auto& item : itens) {
      item->CodigoRetencao().DefineCodigo(codigo);
      falha = tipo2.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores,
                               estado.ContadorLinhas, texto);
      if (falha) break;
    }
    if (!falha)
      falha = tipo3.GravaLinha(vesk, crc, estado.ContadorLinhas - antes, estado.Acumuladores, estado.ContadorLinhas,
                               texto, codigo);
  }
  texto.Fecha();
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (falha) {
    std::fprintf(stderr, "writer answered %d\n", falha);
    return 1;
  }
  const double bytes = static_cast<double>(fs::file_size(nome));
  std::printf("items held in memory: %d (built in %.2f s), items written: %ld under %d codes\n", pool,
              segundosItens, total, codigos);
  std::printf("lines: %d, text: %.1f MB, time: %.2f s\n", estado.ContadorLinhas, bytes / 1e6, segundos);
  std::printf("throughput: %.1f MB/s, %.0f items/s, CRC %s\n", bytes / 1e6 / segundos, total / segundos,
              LeiauteDeclaracao::FormataCRC(LeiauteDeclaracao::FinalizaCRC(crc)).c_str());
  return 0;
}
