#pragma once
// A suite whose cases each work on a copy of a program folder where a job
// done by keys ran once for the whole suite. Trabalho gives the program's
// name (kPrograma) and the job (Faz, which returns how the program ended).

#include "support/fora/Fora.h"

#include <gtest/gtest.h>

#include <memory>

namespace fora {

template <class Trabalho>
class ComModelo : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto i = std::make_unique<Instalacao>(Trabalho::kPrograma);
    const Fim fim = Trabalho::Faz(*i);
    if (fim != Fim{}) throw Falha("the clerk's job ended the program with " + fim.Descreve());
    modelo_ = i.release();
  }
  static void TearDownTestSuite() {
    delete modelo_;
    modelo_ = nullptr;
  }
  static std::unique_ptr<Instalacao> Copia() {
    if (!modelo_) throw Falha("the suite's declaration could not be made by keys (see the suite's set-up)");
    return Instalacao::CopiaDe(*modelo_);
  }

private:
  static inline Instalacao* modelo_ = nullptr;
};

} // namespace fora
