#pragma once
// The consistency run over a loaded declaration file (the work tables), with
// the responsible record checked and the rules' variant for files. Kept
// apart from the page because the structure checker and the run name their
// stop bit alike.
#include <filesystem>
#include <string>

class QProgressBar;

namespace gdlumo {

struct ResultadoConsistencia {
  bool interrompida = false;
  std::string situacao; // SituacaoAnalise of a finished run
};

ResultadoConsistencia ConsisteArquivoCarregado(QProgressBar* barra, const std::filesystem::path& pastaBanco);

// The Cancel button during the run.
void InterrompeConsistencia();

} // namespace gdlumo
