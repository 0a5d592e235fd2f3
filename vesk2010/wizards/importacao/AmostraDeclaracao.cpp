/*
 * Turns the first beneficiary lines of a declaration text into rows of a preview grid.
 * PreencheAmostra reads line by line, keeps the layout year current and has CelulasAmostra choose
 * the layout in which CelulasBeneficiario cuts the line. The year must therefore be read before
 * the rows that depend on it.
 */
#include "vesk2010/wizards/importacao/AmostraDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"

namespace vesk {

namespace {

constexpr int kMaximoLinhas = 20;  // the counter stops before 20

bool Cabecalho(std::string_view linha) { return linha.substr(0, 4) == "VESK"; }

bool Beneficiario(std::string_view linha) {
  const char tipo = Coluna(linha, 9);
  return (tipo == '2' || tipo == '5' || tipo == '8') && !Cabecalho(linha);
}

bool Declarante(std::string_view linha) { return Coluna(linha, 9) == '1' && !Cabecalho(linha); }

std::string Texto(std::string_view linha, int inicio, int fim) { return std::string(Colunas(linha, inicio, fim)); }

} // namespace

std::array<std::string, 48> CelulasAmostra(std::string_view linha, std::string_view anoLeiaute) {
  // The process form of the court annex (from 2007) puts a 17-character
  // process number where the other lines have 14 characters of number.
  return CelulasBeneficiario(linha, Coluna(linha, 9) == '8' && anoLeiaute >= "2007");
}

std::array<std::string, 48> CelulasBeneficiario(std::string_view linha, bool leiauteProcesso) {
  // With d = 3 the number spans columns 10 to 26 instead of 10 to 23, and the name starts at 46
  // instead of 43.
  const int d = leiauteProcesso ? 3 : 0;
  std::array<std::string, 48> c;
  c[0] = Texto(linha, 1, 8);
  c[1] = Texto(linha, 9, 9);
  c[2] = Texto(linha, 10, 23 + d);
  c[3] = Texto(linha, 24 + d, 27 + d);
  c[4] = Texto(linha, 28 + d, 28 + d);
  // Kind '1' takes the last 11 of the 14 columns, 32 to 42; other kinds take all 14 from 29.
  c[5] = Coluna(linha, 28 + d) == '1' ? Texto(linha, 32 + d, 42 + d) : Texto(linha, 29 + d, 42 + d);
  c[6] = Texto(linha, 43 + d, 102 + d);
  // Column 7 starts at 103 and column 45 at 103 + 15 * 38 = 673, so the amounts end at 687, just
  // before the flag at 688.
  for (int col = 7; col <= 45; ++col) c[static_cast<std::size_t>(col)] = CampoValor(linha, 103 + d + 15 * (col - 7), 15);
  c[46] = Texto(linha, 688 + d, 688 + d);
  c[47] = Texto(linha, 689 + d, 689 + d);
  return c;
}

TAmostraDeclaracao PreencheAmostra(ArquivoTexto& texto, TVeskGridImpDecl& grade, std::string anoLeiaute) {
  TAmostraDeclaracao a;
  a.anoLeiaute = std::move(anoLeiaute);
  std::string linha;
  for (int i = 1; i < kMaximoLinhas;) {
    if (!texto.LeLinha(linha)) {
      a.erroLeitura = i > 1 && texto.Falhou();
      break;
    }
    if (Beneficiario(linha)) {
      const auto celulas = CelulasAmostra(linha, a.anoLeiaute);
      ++a.linhas;
      for (int col = 0; col < TVeskGridImpDecl::Colunas; ++col)
        grade.AtribuiTextoCelula(col, a.linhas, platform::cp1252ToQString(celulas[static_cast<std::size_t>(col)]));
      grade.Repinta();
      ++i;
      continue;
    }
    if (Declarante(linha) || (i == 1 && !Cabecalho(linha))) a.anoLeiaute = Texto(linha, 37, 40);
    // A first line that is no beneficiary uses up one count; later ones are skipped without
    // counting.
    if (i == 1) ++i;
  }
  return a;
}

} // namespace vesk
