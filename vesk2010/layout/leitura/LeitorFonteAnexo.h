#pragma once
// The readers of the lines that open an annex source: type 4 (a fund or
// club) and type 7 (a court-decision source, in the process form from
// calendar year 2006 and the lawyer form up to 2005). The import loads the
// line into the current annex source and saves it; the analysis checks an
// outside text's line and loads the source for the lines that follow. Both
// report every finding as lines of the operation's log files and never
// throw.

#include <cstdint>
#include <string>

namespace vesk {

class ArquivoTexto;
class TAnexoFC;
class TColecaoAnexo;
class TColecaoVesk;
class TListaDeFundoClubes;
class TListaDeProcessos;
class TNatureza;
class TRegistroTipo4;
class TRegistroTipo7;
class TVesk;

struct TImportacaoFonte {
  TNatureza* natureza = nullptr;     // chosen for the import
  std::string& baseDeclarante;       // out, filled once
  std::uint8_t decisaoLembrada = 0;  // the import's remembered duplicate action
  int& avisos;
  int& numeroLinha;
  int& aceitas;
  int& rejeitadas;
  int& declaracoes;
  ArquivoTexto& mensagens;
  ArquivoTexto& linhasRejeitadas;
  TColecaoVesk& catalogo;
  TColecaoAnexo& anexos;             // the sources of the declaration being imported
};

struct TAnaliseFonte {
  bool gravar = true;                // false: findings the flag governs are only counted
  int& numeroLinha;
  int& aceitas;
  int& erros;
  ArquivoTexto& mensagens;
  ArquivoTexto& linhasRejeitadas;
  // The funds and clubs met so far in the text: a lawyer's CNPJ may not
  // share their root (type 7).
  TListaDeFundoClubes* fundos = nullptr;
};

// The last federal and labour process numbers accepted by an analysis run,
// emptied by the analysis driver at its start.
struct TUltimosProcessos {
  std::string federal;
  std::string trabalho;
};

bool ImportaLinhaTipo4(TRegistroTipo4& registro, TImportacaoFonte& a, const std::string& linha, TAnexoFC& fonte);
bool AnalisaLinhaTipo4(TRegistroTipo4& registro, TAnaliseFonte& a, const std::string& linha, TAnexoFC& fonte);
// The fund of a type-4 line for the reports of a delivered text.
bool LeParaRelatorioTipo4(TRegistroTipo4& registro, const std::string& linha, TAnexoFC& fonte, int& aceitas,
                          int& rejeitadas);

// True when the source was saved.
bool ImportaLinhaTipo7(TRegistroTipo7& registro, TImportacaoFonte& a, const std::string& linha, TAnexoFC& fonte);
bool AnalisaLinhaTipo7(TRegistroTipo7& registro, TAnaliseFonte& a, TListaDeProcessos& processos,
                       TUltimosProcessos& ultimos, const std::string& linha, TAnexoFC& fonte);

} // namespace vesk
