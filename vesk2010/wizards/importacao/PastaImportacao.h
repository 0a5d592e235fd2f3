#pragma once
// The folder of the open dialog that the import and the analysis wizards
// share in the settings ("Importacao"/"Diretorio").

#include <filesystem>
#include <string>

namespace vesk {

// A folder as the settings keep it: its drive-letter form with the closing
// "\" when a drive holds it, else the local path with a closing "/".
std::string TextoPasta(const std::filesystem::path& pasta);
// The stored folder; by default the folder of the delivery files recorded
// on C: ("C:\Declaracoes Gravadas OZT\Vesk2010") once it exists, else the
// program folder.
std::string LePastaImportacao();
void GravaPastaImportacao(const std::string& pasta);

} // namespace vesk
