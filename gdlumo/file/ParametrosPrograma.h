#pragma once
// The program settings record: filled once by the main window when it is
// created and read directly by the rest of the program; the declaration-file
// writer writes back what it recorded. Texts are CP1252.
#include <cstdint>
#include <string>

namespace gdlumo {

struct TParametrosPrograma {
  int AnoBasePrograma = 2009;
  std::string VersaoPrograma = "2009.01.00";
  std::string AmbientePrograma = "Produ\xE7\xE3o";
  std::string CaminhoTransmissor;
  std::string CaminhoTransmissorCertificado;
  std::string DigitoSistemaOperacional = "0"; // "0" to "9"
  std::string CreaDeclaracao;
  std::string CaminhoArquivoGravacao; // local path of the file being written
  std::string NomeArquivoGravacao;    // its name without folder and extension
  bool ArquivoParticionado = false;   // the last recording began a second file
  std::uint16_t QuantidadeArquivos = 0;
  bool SemDeclaracoes = false;
  std::string ReciboConsulta;
  bool ConsultaViaTransmissao = false;
  bool ImpressaoProtocolo = false;
};

// The one record of the program.
TParametrosPrograma& ParametrosPrograma();

// Partition mode of the analysis and partition wizard: while set, the writer
// marks every header " P" and fills no hash slot.
extern bool ParticionamentoAtivo;

} // namespace gdlumo
