#pragma once
// What the labour-registry data-entry benchmarks share: registration numbers
// made up from a counter and the links of one establishment written in bulk.

#include "gdlumo/data/ugDigitos.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <string>

namespace benchcadastro {

inline std::string comZeros(long long n, size_t largura) {
  std::string s = std::to_string(n);
  return std::string(largura > s.size() ? largura - s.size() : 0, '0') + s;
}

// A head office's CNPJ from an eight-digit root.
inline std::string cnpj(long long raiz) {
  std::string n = comZeros(raiz, 8) + "0001";
  n += gdlumo::CalculaDigitoCnpj(n);
  n += gdlumo::CalculaDigitoCnpj(n);
  return n;
}

// `quantidade` links of the establishment (base year 2009, prefix "00"),
// with PIS numbers and names spread over the whole range; every tenth
// link is a foreigner's when `estrangeiros` says so.
inline void GravaVinculos(const platform::table::Database& banco, const std::string& inscricao, int quantidade,
                          bool estrangeiros = false) {
  platform::table::Table vinc(banco, "Bd8vinc");
  vinc.open();
  vinc.beginBatch();
  for (int v = 0; v < quantidade; ++v) {
    vinc.append();
    vinc.setValue("AnBase", "2009");
    vinc.setValue("CoCgcCeiEstabelecimento", inscricao);
    vinc.setValue("NuPrefixoEstabelecimento", "00");
    vinc.setValue("CoPisPasepEmpregado", comZeros(10000000000LL + v * 1999LL % 9000000000LL, 11));
    vinc.setValue("NoEmpregado", std::string(1, char('A' + v % 26)) + "EMPREGADO " + std::to_string(v));
    vinc.setValue("DaAdmissaoEmpregado", "01022005");
    vinc.setValue("NuSequencialRegistro", comZeros(v + 1, 6));
    vinc.setValue("CoCgcVinculado", "00000000000000");
    vinc.setValue("InInscrEstabelecimento", "1");
    vinc.setValue("DaDesligamentoEmpregado", "0000");
    vinc.setValue("CoCbo", "411010");
    vinc.setValue("CoNacionalidade", estrangeiros && v % 10 == 0 ? "20" : "10");
    vinc.post();
  }
  vinc.endBatch();
}

} // namespace benchcadastro
