#pragma once
// A question whose "Sim" deletes or writes over the clerk's data: its text
// names what would go, and Enter answers "Não", so that no reflex deletes.

#include "vesk2010/model/comum/Erro.h"

#include <cstdint>
#include <string_view>

namespace vesk {

// Shown as TErro::MostraMensagem shows its boxes, with "Sim" and "Não";
// answers the button (Resposta).
int PerguntaDestrutiva(std::string_view texto, std::uint8_t tipo = TipoDialogo::Confirmacao,
                       std::int32_t contextoAjuda = 0);

} // namespace vesk
