#pragma once
// The pictures of the pending-issues list, drawn once: the declaration, the
// fund or club, the court process, the section without problems, the error
// and the warning. The list draws them beside its rows and the report prints
// the one of a section without problems.

#include <QImage>

namespace vesk {

enum class TIconePendencia { Declaracao, Fundo, Processo, Ok, Erro, Aviso };

// A 14 x 14 picture on a transparent ground.
const QImage& IconePendencia(TIconePendencia icone);

} // namespace vesk
