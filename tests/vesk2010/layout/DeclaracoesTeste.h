#pragma once
// Small declarations held in memory for the writer tests, and a text file
// that the writers fill and the test reads back.

#include "tests/vesk2010/layout/TextoTeste.h"

#include "vesk2010/layout/linha/EstadoGeracao.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace textoteste {

using namespace vesk;

constexpr std::int64_t R = TMonetario::kEscala;  // one currency unit
constexpr const char* kCnpj = "11222333000181";
constexpr const char* kCpf = "52998224725";
constexpr const char* kCpfBeneficiario = "11144477735";
constexpr const char* kCnpjBeneficiario = "11444777000161";

// A declaration with its error list (the list outlives it).
struct Declaracao {
  Declaracao(const char* ni, const char* ano) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(ni);
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
  }
  ~Declaracao() { vesk.DefineScp(false); }
  TErros erros;
  TVesk vesk;
};

// An annex source (fund, club or court source) of a declaration.
struct FonteAnexo : TVeskAnexo {
  explicit FonteAnexo(TErros& erros, const char* ni, std::uint8_t tipo = TiposNi::PorTamanho) {
    DefineErros(&erros);
    ObtemContribuinte().DefineErros(&erros);
    if (tipo != TiposNi::PorTamanho) ObtemContribuinte().DefineTipoNi(tipo);
    ObtemContribuinte().CarregaNi(ni);
  }
  void DefineErros(TErros* erros) override { erros_ = erros; }
};

inline std::unique_ptr<TVeskItem> Item(TVesk& vesk, TVeskAnexo& fonte, const char* codigo, const char* ni,
                                       std::string_view nome) {
  auto item = TVeskItem::Create(vesk, fonte);
  item->CodigoRetencao().DefineCodigo(codigo);
  item->CodigoRetencao().Ano = vesk.ObtemAnoCalendario();
  item->CodigoRetencao().CalculaCodigoEspecial();
  item->Beneficiario().CarregaNi(ni);
  item->Beneficiario().Nome.CarregaNome(nome);
  return item;
}

// The declaration text of one test: the writers' file, their running CRC,
// line counter and the shared state of the run.
class Texto {
public:
  Texto() { EXPECT_TRUE(Arquivo.Cria(Nome())); }
  fs::path Nome() const { return pasta_.Dados() / "Declar.txt"; }
  // Closes the file and answers its lines; every line must be 730
  // characters with CR LF.
  std::vector<std::string> Linhas() {
    Arquivo.Fecha();
    Conteudo = testsupport::readFile(Nome());
    bool crlf = false;
    auto linhas = textoteste::Linhas(Conteudo, &crlf);
    EXPECT_TRUE(crlf);
    for (const std::string& l : linhas) EXPECT_EQ(l.size(), 730u) << l;
    return linhas;
  }
  const PastaPrograma& Pasta() const { return pasta_; }

private:
  PastaPrograma pasta_;

public:
  ArquivoTexto Arquivo;
  std::uint32_t Crc = LeiauteDeclaracao::CRCInicial;
  std::string Conteudo;
  TEstadoGeracao Estado;
  // The key before the first beneficiary line of a source.
  std::string ChaveAnterior = std::string(34, '0');
  std::string ChaveAtual;
};

// The three 15-column amounts of month m at the first amount column of
// month 1 (103 for the beneficiary layout, 106 for the process form).
inline std::string Mes(const std::string& linha, int inicio, int mes, int coluna) {
  const int c = inicio + 45 * (mes - 1) + 15 * (coluna - 1);
  return Col(linha, c, c + 14);
}

inline std::string Valor(std::int64_t centavos) {
  std::string s = std::to_string(centavos);
  return std::string(15 - s.size(), '0') + s;
}

} // namespace textoteste
