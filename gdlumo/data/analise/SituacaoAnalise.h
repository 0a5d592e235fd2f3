#pragma once
// What the wizards show of a finished consistency run: one character derived
// from the run's bits. An interrupted run is handled before and never comes
// here.

#include <string>

namespace gdlumo {

inline constexpr char SituacaoSoAvisos = '0';
inline constexpr char SituacaoSoErros = '1';
inline constexpr char SituacaoErrosEAvisos = '2';
inline constexpr char SituacaoSemOcorrencias = '3';

// 0 gives "3"; errors and warnings "2"; else the error bit "1"; else the
// warning bit "0"; tested in this order.
std::string SituacaoAnalise(int resultado);

} // namespace gdlumo
