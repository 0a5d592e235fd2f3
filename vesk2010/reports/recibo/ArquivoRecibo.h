#pragma once
// The receipt file (REC) the transmission side leaves beside a delivery
// file: its lines HC, RC, an optional NC (a fine notice and/or a summons)
// and TC, each closed by the CRC-32 of the chain of covered texts up to it;
// the checks a receipt passes before it prints (structure, chain, the
// declarant's number, the authority's signature through the outside
// library), and the fields the printout takes from it. Columns are read
// bounds-safe: a short line reads blanks and then fails its check.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vesk {

enum class SituacaoRecibo : std::uint8_t {
  Imprime = 0,           // print the receipt
  Corrompido = 1,        // structure or CRC chain wrong: message 5
  AssinaturaRecusada = 2,  // VA5 said no: message 6
  SemBiblioteca = 3,     // no signature library, or no VA5 in it: message 7
  OutroDeclarante = 4,   // the REC file's NI is not the declarant's: message 6
};

// The signature check of the outside library (stdcall on its platform; a
// plain C function here).
using FuncaoVA5 = std::int32_t (*)(const char* recibo, const char* ni, const char* crc, std::int32_t dia,
                                   std::int32_t mes, std::int32_t ano, std::int32_t hora, std::int32_t minuto,
                                   std::int32_t segundo);

// Finds the signature library: PONKRY32.DLL in the folder pon-dax.ini (of
// the Windows folder) names when its version starts with "2008", else in
// the program folder; any case of the file names. It is loaded by its
// absolute path (the working folder stays as it is) and stays loaded for the
// rest of the run. nullptr when no library or no VA5 was found.
FuncaoVA5 CarregaBibliotecaAssinatura();

// The chain check: each CRC over the covered texts from the start, in
// decimal of ten digits, against the digits that close its line.
bool ConfereCRCRecibo(const std::string& hc, const std::string& rc, const std::string& tc, const std::string& nc,
                      bool comNc);

// A text's columns de..ate (1-based), blanks beyond its end.
std::string ColunasRecibo(const std::string& linha, std::size_t de, std::size_t ate);

class TArquivoRecibo {
public:
  // Reads and checks the REC file for a declaration of that CRC and
  // declarant number (digits only, or masked); va5 is asked only when every
  // other check passed (null: no library).
  SituacaoRecibo Verifica(const std::filesystem::path& rec, const std::string& crc, const std::string& declarante,
                          const std::function<FuncaoVA5()>& carregaBiblioteca);

  // RC fields.
  std::string NumeroRecibo;  // columns 60-69
  std::string Ni;            // columns 3-16, trimmed
  int Dia = 0, Mes = 0, Ano = 0, Hora = 0, Minuto = 0, Segundo = 0;
  std::string DataRecepcao;      // "dd/mm/yyyy"
  std::string LinhaCertificado;  // the certificate line of the printout; empty for none

  // NC line (the notice and the summons).
  bool Notificacao = false;
  bool Intimacao = false;
  char TipoNotificacao = ' ';
  std::string LinhaNc;  // the whole NC line as read
};

} // namespace vesk
