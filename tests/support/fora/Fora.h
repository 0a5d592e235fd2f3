#pragma once
// The outside-in rig (documented in full once stable).
#include "support/fora/Bancos.h"
#include "support/fora/Instalacao.h"
#include "support/fora/Paralelo.h"
#include "support/fora/Programa.h"
#include "support/fora/Tela.h"
