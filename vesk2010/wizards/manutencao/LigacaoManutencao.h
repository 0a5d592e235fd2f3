#pragma once
// The main window's maintenance commands: the repair of a declaration's
// database ("Reparar &banco de dados de declaração"), the head-office change
// ("A&lteração de indicação de matriz do CNPJ") and the hidden index
// reorganisation, which only lets the declaration database be used again.

namespace vesk {

class TVesk2010;

void LigaManutencao(TVesk2010& principal);

} // namespace vesk
