#pragma once
// The program's main window in a test: a program folder with fresh
// databases, instance guards and registry of the test's own, the tips turned
// off, fresh formats and the data module. The fixture makes the window when
// the test asks for it and takes it down, and what it set, after the test.

#include "support/TestSupport.h"
#include "vesk2010/db/BancosVesk.h"

#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class PrincipalTeste : public ::testing::Test {
protected:
  void SetUp() override {
    platform::InstanceGuard::setFolder(guardas.path());
    platform::setRegistryFile(guardas.path() / "registry.ini");
    vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
    vesk::Formatos = vesk::TFormatos{};
    vesk::Ocupado = 0;
    vesk::DefineDmGeral(&dm);
  }
  void TearDown() override {
    principal.reset();
    Processa();
    vesk::DefineDmGeral(nullptr);
    vesk::LiberaInstancia();
    platform::setRegistryFile({});
    platform::InstanceGuard::setFolder({});
  }

  BancosVesk bancos;
  TempDir guardas;
  vesk::TDmGeral dm;
  std::unique_ptr<vesk::TVesk2010> principal;
};

} // namespace testsupport
