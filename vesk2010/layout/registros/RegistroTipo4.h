#pragma once
// Record type 4 of the declaration text: a fund or club the declarant
// administers, before its beneficiaries (type 5) and code totals (type 6).
// The writer gathers the fund roots for the header record and records each
// fund in the receipt settings.

#include "vesk2010/layout/registros/RegistroTipo1.h"

namespace vesk {

class TEstadoGeracao;
class TVeskAnexo;

class TRegistroTipo4 : public TRegistroTipo1 {
public:
  // 0, or 180 when the line could not be written or its receipt key was
  // refused (recibo.failure() says why); the key is written in either case. estado gives the line counter and keeps the
  // fund roots.
  std::uint16_t GravaLinha(const TVeskAnexo& fonte, std::uint32_t& crc, platform::IniFile& recibo,
                           TEstadoGeracao& estado, ArquivoTexto& texto);

  // Type-4 lines written (or read for reports) by this object; numbers the
  // "CNPJ" keys of the receipt settings across the funds of a generation.
  std::int32_t Contagem = 0;
};

} // namespace vesk
