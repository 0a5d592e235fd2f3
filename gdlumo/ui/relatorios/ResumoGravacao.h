#pragma once
// The reports offered once a declaration file was written: the summary of
// the recorded establishments ("rptProtocolo", from the protocol tables the
// writer filled) in the preview or saved as PDF, and the diskette label
// ("rptEtiqueta"). Without a printer they still open, printing switched off.
#include <string>

namespace gdlumo {

void VisualizaResumoGravacao(const std::string& anoBase);
void EtiquetaGravacao();
// The save dialog opens in "C:\" on "Resumo_" and the last file's name; an
// existing file is replaced only after the user agrees. Nothing is saved
// when the dialog is cancelled.
void SalvaResumoGravacao(const std::string& anoBase);

} // namespace gdlumo
