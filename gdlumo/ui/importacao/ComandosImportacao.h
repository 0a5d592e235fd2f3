#pragma once
// The main window's import commands ("Ano Anterior" and "Ano Atual" of
// "Im&portar...") and the import that the analysis wizard's "C&onfirma"
// opens over the file it loaded.

namespace gdlumo {

class TfmGDLUMO;

void InstalaComandosImportacao(TfmGDLUMO& principal);

} // namespace gdlumo
