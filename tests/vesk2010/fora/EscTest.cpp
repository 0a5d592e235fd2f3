// Esc in a field of a dialog: the first gives the field back what it held,
// the next closes the dialog, keeping nothing.
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

using namespace vesk_fora;

TEST(VeskForaEsc, NaNovaDeclaracaoOPrimeiroEscDevolveOCampoEOSeguinteFecha) {
  fora::Instalacao i("vesk2010");
  {
    fora::Tela tela;
    fora::Programa p(i, tela);
    Abre(p, true);
    Em(p, "\"Criar uma nova declaração\" of the start window", Chamado("radio button", "Criar uma nova declaração"));
    p.Tecla("Return");
    Em(p, "the CPF/CNPJ of \"Nova declaração\"", Descrito("CPF do declarante"));
    p.Digita(kCnpj);
    p.Tecla("Escape");
    const fora::No campo = Em(p, "the CPF/CNPJ after the first Esc", Descrito("CPF do declarante"));
    EXPECT_FALSE(std::any_of(campo.texto.begin(), campo.texto.end(), [](unsigned char c) { return std::isdigit(c); }))
        << campo.texto;
    p.Tecla("Escape");
    p.EsperaAtiva([](const fora::No& a) { return a.papel == "frame" && a.nome == "Vesk 2010 - Versão 1.0"; },
                  "the main window with no declaration, \"Nova declaração\" closed");
    EXPECT_EQ(Sai(p), fora::Fim{});
  }
  EXPECT_EQ(fora::Isql(Catalogo(i), "SELECT NM_NM_EMPR FROM VESKS"), std::vector<fora::Linha>{});
}

} // namespace
