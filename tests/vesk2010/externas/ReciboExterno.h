#pragma once
// The receipt that the authority's transmission side leaves beside a
// delivery file (the REC file), as the tests' outside libraries write and
// check it: the receipt number rule that their transmission and signature
// libraries share, and the REC lines with their CRC chain.
//
// Receipt number: the CRC-32 (decimal, 10 digits, zero-padded) of
// NI + ";" + CRC + ";" + dd/mm/yyyy + ";" + hh:mm:ss of the reception.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace externas {

// The standard CRC-32 (reflected EDB88320, started with all ones, inverted).
inline std::uint32_t Crc32(std::string_view dados) {
  static const std::array<std::uint32_t, 256> tabela = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : dados) c = tabela[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

inline std::string DezDigitos(std::uint32_t valor) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%010u", static_cast<unsigned>(valor));
  return texto;
}

// ni: digits only; data "dd/mm/yyyy"; hora "hh:mm:ss".
inline std::string NumeroRecibo(std::string_view ni, std::string_view crc, std::string_view data, std::string_view hora) {
  std::string texto;
  texto.append(ni).append(";").append(crc).append(";").append(data).append(";").append(hora);
  return DezDigitos(Crc32(texto));
}

struct DadosRec {
  std::string ni;           // declarant, digits only (RC 3-16)
  std::string data;         // reception "dd/mm/yyyy"
  std::string hora;         // reception "hh:mm:ss"
  std::string numero;       // receipt number (RC 60-69)
  std::string certificado;  // NI of the signing certificate (RC 78-91), empty for none
  std::string notificacao;  // NC 3-252 when the receipt carries a notice, else empty
  std::string cabecalho = "HCVIXCOR21 2010";  // HC 1-16
};

inline std::string Campo(std::string_view texto, std::size_t tamanho) {
  std::string r(texto.substr(0, tamanho));
  r.resize(tamanho, ' ');
  return r;
}

// The REC file's lines (CR LF): HC, RC, the optional NC and TC, each ending
// with the CRC of the chain up to it.
inline std::string MontaRec(const DadosRec& d) {
  const std::string hc = Campo(d.cabecalho, 16);
  std::string rc = "RC" + Campo(d.ni, 14) + d.data.substr(0, 2) + d.data.substr(3, 2) + d.data.substr(6, 4) +
                   d.hora.substr(0, 2) + d.hora.substr(3, 2) + d.hora.substr(6, 2);
  rc = Campo(rc, 59) + Campo(d.numero, 10);
  rc = Campo(rc, 77) + Campo(d.certificado, 14);
  rc = Campo(rc, 121);
  const std::string tc = Campo("TC" + std::string("FIM DO RECIBO"), 48);
  std::string cadeia = hc;
  std::string rec = hc + DezDigitos(Crc32(cadeia)) + "\r\n";
  cadeia += rc;
  rec += rc + DezDigitos(Crc32(cadeia)) + "\r\n";
  if (!d.notificacao.empty()) {
    const std::string nc = Campo("NC" + d.notificacao, 252);
    cadeia += nc;
    rec += nc + DezDigitos(Crc32(cadeia)) + "\r\n";
  }
  cadeia += tc;
  rec += tc + DezDigitos(Crc32(cadeia)) + "\r\n";
  return rec;
}

} // namespace externas
