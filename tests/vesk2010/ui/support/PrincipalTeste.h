#pragma once
// The program's main window in a test. AmbientePrincipal is what the window
// needs around it: instance guards and registry of the test's own (in the
// folder given), the tips turned off, fresh formats and the data module, all
// taken back when it goes; make it once the program folder exists, and take
// the window down before it. PrincipalTeste adds a program folder with fresh
// databases and makes the window when the test asks for it.

#include "support/TestSupport.h"
#include "vesk2010/db/BancosVesk.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace testsupport {

class AmbientePrincipal {
public:
  explicit AmbientePrincipal(const std::filesystem::path& pasta) {
    platform::InstanceGuard::setFolder(pasta);
    platform::setRegistryFile(pasta / "registry.ini");
    vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
    vesk::Formatos = vesk::TFormatos{};
    vesk::Ocupado = 0;
    vesk::DefineDmGeral(&dm);
  }
  ~AmbientePrincipal() {
    Processa();
    vesk::DefineDmGeral(nullptr);
    vesk::LiberaInstancia();
    platform::setRegistryFile({});
    platform::InstanceGuard::setFolder({});
  }
  AmbientePrincipal(const AmbientePrincipal&) = delete;
  AmbientePrincipal& operator=(const AmbientePrincipal&) = delete;

  vesk::TDmGeral dm;
};

class PrincipalTeste : public ::testing::Test {
protected:
  void TearDown() override { principal.reset(); }

  BancosVesk bancos;
  TempDir guardas;
  AmbientePrincipal ambiente{guardas.path()};
  std::unique_ptr<vesk::TVesk2010> principal;
};

} // namespace testsupport
