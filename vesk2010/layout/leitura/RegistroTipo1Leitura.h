#pragma once
// The reading side of record type 1, the declarant line: the import into the
// catalogue (ImportaLinhaTipo1) and the analysis of an outside text
// (AnalisaLinhaTipo1). The analysis writes what it finds as lines of the two
// log files of the operation; the import gives it to its caller, which
// writes the line once with all that was found about it. Neither throws.
// Both set the column-36 indicators of the record object they are given.

#include <cstdint>
#include <string>
#include <vector>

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
  int& numeroLinha;
  int& aceitas;
  // Out: what was found on the line, each text as a line of the log would
  // read ("Linha: N - ...", "AVISO: ..."). The caller writes them with the
  // line once (JuntaAchados): the line was rejected when the import answers
  // false; otherwise they are warnings of a line imported.
  std::vector<std::string>& achados;
  TColecaoVesk& catalogo;
  TVesk& vesk;                       // the declaration being imported
  bool& jaExistia;                   // set when the declaration was in the catalogue
  std::string& baseDeclarante;       // out, filled once
};

// True when the declaration was accepted (added or found in the catalogue).
bool ImportaLinhaTipo1(TRegistroTipo1& registro, TImportacaoTipo1& a, const std::string& linha);

// The findings of one line as the one description written with it: the
// first as it stands, the others after "; " without their line prefix, with
// one full stop at the end ("" when there is none).
std::string JuntaAchados(const std::vector<std::string>& achados);

} // namespace vesk
