#pragma once
// A fixture declaration database for window tests: a program folder of its
// own with fresh copies of the shipped databases and one catalogued
// declaration whose database is connected, ready for a window to edit.
// Dialogs are scripted (bancos.dialogos). Tests that use it start the
// embedded engine: name their file *BancoTest.cpp.

#include "support/TestSupport.h"
#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <memory>

namespace testsupport {

class DeclaracaoTeste {
public:
  explicit DeclaracaoTeste(const char* ni = "11222333000181", const char* ano = "2009",
                           const char* nome = "DECLARANTE TESTE") {
    catalogo_ = std::make_unique<vesk::TColecaoVesk>();
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(ni);
    vesk.ObtemContribuinte().Nome.CarregaNome(cp(nome));
    vesk.AtribuiAnoCalendario(ano);
    catalogo_->IncluiDeclaracao(vesk);
  }

  vesk::TColecaoVesk& Catalogo() { return *catalogo_; }

  // Stores the header and reads the declaration back into a fresh object,
  // as opening it again would.
  std::unique_ptr<vesk::TVesk> GravaERele() {
    catalogo_->Grava(vesk);
    auto lida = std::make_unique<vesk::TVesk>();
    lida->DefineErros(&errosLida_);
    lida->DefineVeskDk(vesk.ObtemVeskDk());
    catalogo_->AbreDeclaracao(*lida);
    return lida;
  }

  BancosVesk bancos;  // first: the folder outlives the declaration
  vesk::TErros erros;
  vesk::TVesk vesk;

private:
  vesk::TErros errosLida_;
  std::unique_ptr<vesk::TColecaoVesk> catalogo_;
};

} // namespace testsupport
