#pragma once
// A declaration text of n items as the generation writes it, for the
// benchmarks of its import: shaped as those of bench/vesk2010-colecao, three
// codes, one beneficiary each, twelve months of income, tax and official
// pension, the declarant record first and each code's totals record last.

#include "bench/comum/BenchVesk.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <filesystem>
#include <string>

namespace benchvesk {

// Codes that admit the official pension deduction (bench/vesk2010-colecao
// stores 3208 with it, which the readers rightly refuse).
inline const char* const kCodigos[] = {"0561", "0588", "3533"};
inline constexpr const char* kDeclarante = "12345678000195";
inline constexpr const char* kNome = "EMPRESA GERADORA LTDA";

inline void Identifica(vesk::TVesk& v) {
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
inline bool EscreveTexto(const std::filesystem::path& nome, long n) {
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

} // namespace benchvesk
