/*
 * Cuts one stored text line into fixed-width fields and turns the amount fields into amount text.
 * The line has to be stored first; each getter then maps a field number to a column and a width
 * and slices that copy, so storing another line changes what later calls return. The amount parser
 * is created at the first amount read and reused afterwards.
 */
#include "vesk2010/layout/leitura/RegistroComprovante.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/model/valores/Monetario.h"

#include "platform/text/Text.h"

namespace vesk {

namespace {

struct TCampo {
  int coluna, largura;
};

// Fields 1 to 13; fields 2 to 4 are not read (width 0).
constexpr TCampo Campos[] = {
    {1, 11},   {0, 0},    {0, 0},    {0, 0},    {57, 15},  {72, 15},  {87, 15},
    {102, 15}, {117, 15}, {132, 15}, {147, 60}, {207, 15}, {222, 200},
};

// Null for numbers outside 1 to 13 and for the width-0 entries, which is how callers know to leave
// their output alone. Field 5 is Campos[4], column 57.
const TCampo* Campo(int numero) {
  if (numero < 1 || numero > 13) return nullptr;
  const TCampo& c = Campos[numero - 1];
  return c.largura > 0 ? &c : nullptr;
}

bool EhValor(int numero) { return (numero >= 5 && numero <= 10) || numero == 12; }

} // namespace

TRegistroComprovante::TRegistroComprovante() = default;
TRegistroComprovante::~TRegistroComprovante() = default;

void TRegistroComprovante::AtribuiLinha(std::string_view linha) {
  std::size_t fim = linha.size();
  while (fim > 0 && linha[fim - 1] == ' ') --fim;
  linha_.assign(linha.substr(0, fim));
}

void TRegistroComprovante::ObtemTrecho(int coluna, int largura, std::string& texto) const {
  texto.assign(ConvencoesCampo::Trecho(linha_, coluna, largura));
}

void TRegistroComprovante::ObtemCampo(int campo, std::string& texto) const {
  if (const TCampo* c = Campo(campo)) ObtemTrecho(c->coluna, c->largura, texto);
}

void TRegistroComprovante::ObtemValorMonetario(int coluna, std::string& texto) {
  ObtemTrecho(coluna, 15, texto);
  // Created on first use, so a record read only for raw text never builds a parser.
  if (!valor_) valor_ = std::make_unique<TMonetario>();
  if (valor_->LeCampoFixo(texto) == 0) texto = valor_->ObtemTexto();
}

void TRegistroComprovante::ObtemCampoValor(int campo, std::string& texto) {
  const TCampo* c = Campo(campo);
  if (!c) return;
  if (EhValor(campo)) ObtemValorMonetario(c->coluna, texto);
  else ObtemTrecho(c->coluna, c->largura, texto);
}

} // namespace vesk
