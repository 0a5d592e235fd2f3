#pragma once
// Both programs speak Portuguese whatever the machine's locale, Qt's own
// texts included: the buttons and labels of the standard dialogs (print,
// page setup, file dialogs) come from Qt's Brazilian Portuguese catalogue.
// The build lays that catalogue into the folder "translations" of each
// program folder, so that a copied folder keeps it; the system's Qt
// translations are the second place looked in.

#include <QString>

namespace platform {

// The folder of the program folder that holds the catalogues.
inline constexpr const char* kTranslationsFolder = "translations";
// The catalogue of Qt's base library, the one the dialogs take their texts
// from.
inline constexpr const char* kQtBaseCatalogue = "qtbase_pt_BR";

// The file of a catalogue ("qtbase_pt_BR"): the one in the program folder's
// "translations" folder, else the system's; empty when neither exists.
QString qtCatalogueFile(const QString& name);

// Makes Brazilian Portuguese the application's language: the default locale
// (month names, mime type names) and Qt's base catalogue installed in the
// application, once per run. Answers the catalogue file in use, empty when
// none was found (Qt's texts stay English then).
QString usePortuguese();

} // namespace platform
