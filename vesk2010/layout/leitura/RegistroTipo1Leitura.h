#pragma once
// The reading side of record type 1, the declarant line: the import into the
// catalogue (ImportaLinhaTipo1) and the analysis of an outside text
// (AnalisaLinhaTipo1). Both report what they find as lines of the two log
// files of the operation and never throw. Both set the column-36 indicators
// of the record object they are given.

#include <cstdint>
#include <string>

namespace vesk {

class ArquivoTexto;
class TColecaoVesk;
class TNatureza;
class TRegistroTipo1;
class TVesk;

struct TAnaliseTipo1 {
  bool gravar = true;                // false: findings are only counted
  ArquivoTexto& mensagens;
  ArquivoTexto& linhasRejeitadas;
  int& numeroLinha;
  int& contadorErros;
  int& contadorValidas;              // valid type-1 lines
  TVesk& vesk;                       // receives the fields
  std::string& reciboAnterior;       // out: columns 165-176
  std::string& baseDeclarante;       // out: 8 digits of a CNPJ, 9 of a CPF
};

// True when the line passed every check.
bool AnalisaLinhaTipo1(TRegistroTipo1& registro, TAnaliseTipo1& a, const std::string& linha);

struct TImportacaoTipo1 {
  TNatureza* natureza = nullptr;     // chosen for the import
  int deslocamento = 0;              // 2 for layouts with a two-digit year
  std::uint8_t administradorFundos = 0;
  std::string versaoLeiaute;         // "97", "99", "00", "2001" or a later year
  int& contadorMensagens;
  int& contadorAvisos;
  int& numeroLinha;
  int& aceitas;
  ArquivoTexto& linhasRejeitadas;
  ArquivoTexto& mensagens;
  TColecaoVesk& catalogo;
  TVesk& vesk;                       // the declaration being imported
  bool& jaExistia;                   // set when the declaration was in the catalogue
  std::string& baseDeclarante;       // out, filled once
};

// True when the declaration was accepted (added or found in the catalogue).
bool ImportaLinhaTipo1(TRegistroTipo1& registro, TImportacaoTipo1& a, const std::string& linha);

} // namespace vesk
