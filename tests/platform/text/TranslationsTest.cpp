// Qt's Portuguese catalogue: the program folder's copy first, the system's
// second; once installed, Qt's own texts read in Portuguese.
#include "platform/text/Translations.h"

#include "platform/files/Paths.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Both the expected fallback path and the source of the copy made in the test below.
const QString kSystem = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");

// The program folder of a test, put back afterwards.
class PastaPrograma {
public:
  // The member dir is built before this body runs, so its path already exists to be handed over.
  PastaPrograma() { platform::setProgramFolder(dir.path()); }
  // Runs before dir is destroyed, so the program folder no longer points at the temporary one when
  // that goes.
  ~PastaPrograma() { platform::setProgramFolder({}); }
  PastaPrograma(const PastaPrograma&) = delete;
  PastaPrograma& operator=(const PastaPrograma&) = delete;
  testsupport::TempDir dir;
};

} // namespace

TEST(Translations, TheProgramFoldersCatalogueComesFirstThenTheSystems) {
  // Stops here if the file is missing, since the second case copies it.
  ASSERT_TRUE(QFile::exists(kSystem)) << "Qt's translations are not installed";
  PastaPrograma programa;
  const fs::path copia = programa.dir / "translations" / "qtbase_pt_BR.qm";
  struct Caso {
    const char* nome;
    bool copiada;
    // The order matters: both cases share one program folder, and the copy made by the second
    // stays there until the test ends.
    QString esperado;
  } casos[] = {
      {"without a copy", false, kSystem},
      {"with a copy", true, QString::fromStdString(copia.string())},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.copiada) {
      fs::create_directories(copia.parent_path());
      fs::copy_file(kSystem.toStdString(), copia);
    }
    EXPECT_EQ(platform::qtCatalogueFile(QStringLiteral("qtbase_pt_BR")), c.esperado);
  }
  // A name found in neither folder gives an empty text, not a path to a missing file.
  EXPECT_EQ(platform::qtCatalogueFile(QStringLiteral("nenhum_pt_BR")), QString());
}

TEST(Translations, InstalledOnceQtsOwnTextsArePortuguese) {
  // A fresh program folder holds no catalogue, so the system's path is the one expected below.
  PastaPrograma programa;
  EXPECT_EQ(platform::usePortuguese(), kSystem);
  EXPECT_EQ(platform::usePortuguese(), kSystem);  // a second call changes nothing
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nome do arquivo:"));
  EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
  EXPECT_EQ(QLocale().territory(), QLocale::Brazil);
}
