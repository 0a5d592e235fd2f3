// The tests' transmission library, with the exports the program calls. It
// "sends" a delivery file as its control file says and, on an accepted
// sending (results 0 and 2), leaves the receipt beside the delivery file,
// where the program looks for the authority's answer.
//
// Controle.ini beside the library: section [Envio] for every file, and a
// section named after a delivery file's name for that file only:
//   Resultado    result code (default 0)
//   Mensagem     the library's message; "\n" stands for a line feed
//   Recibo       1 (default) writes the REC file on results 0 and 2; 0 does not
//   Espera       milliseconds the call takes
//   Data, Hora   the reception moment ("dd/mm/yyyy", "hh:mm:ss"; default now)
//   Certificado  NI of the signing certificate when the certificate flag is
//                set (default the declarant's)
//   Notificacao  columns 3-252 of a notice line in the receipt
//   Excecao      1: the call fails with an exception
// VIXCOR21.log beside the library gets one line per call: the order of the
// call, the certificate flag and the path as received.
//
// The declarant's NI and the declaration's CRC come from the delivery file
// through the compression library of the process: Validacao unpacks it (and
// moves the gauge the program installed with SetaGaugeTransmissao),
// DescomprimirReciboVesk gives the receipt settings.

#include "ReciboExterno.h"

#include "platform/text/Cp1252.h"
#include "platform/files/IniFile.h"
#include "platform/processes/Library.h"
#include "platform/files/Paths.h"
#include "vesknet10/Vesknet10.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

extern "C" __attribute__((visibility("default"))) std::int32_t EnviarDeclaracaoEx(void* janela, char* caminho,
                                                                                  std::int32_t certificado,
                                                                                  char* mensagem, char* retorno);

namespace {

fs::path PastaPropria() {
  return platform::libraryFileOf(reinterpret_cast<const void*>(&EnviarDeclaracaoEx)).parent_path();
}

fs::path Local(const std::string& caminhoCp1252) {
  return platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(caminhoCp1252)));
}

// A key of the file's own section, else of [Envio].
std::string Controle(const std::string& arquivo, const char* chave, const std::string& padrao) {
  const platform::IniFile ini(platform::resolveNoCase(PastaPropria() / "Controle.ini"));
  if (auto v = ini.find(arquivo, chave)) return *v;
  return ini.read("Envio", chave, padrao);
}

void Registra(const std::string& caminho, std::int32_t certificado) {
  const fs::path log = PastaPropria() / "VIXCOR21.log";
  int ordem = 1;
  {
    std::ifstream antes(log);
    for (std::string l; std::getline(antes, l);) ++ordem;
  }
  std::ofstream(log, std::ios::app) << ordem << ';' << certificado << ';' << caminho << "\r\n";
}

void Copia(char* destino, std::size_t tamanho, const std::string& texto) {
  if (!destino || tamanho == 0) return;
  const std::size_t n = std::min(texto.size(), tamanho - 1);
  std::memcpy(destino, texto.data(), n);
  destino[n] = '\0';
}

std::string Agora(const char* formato) {
  const std::time_t t = std::time(nullptr);
  std::tm partes{};
  localtime_r(&t, &partes);
  char texto[32];
  std::strftime(texto, sizeof texto, formato, &partes);
  return texto;
}

std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

// The declarant's NI and the declaration's CRC, read from the delivery file;
// false when it cannot be unpacked.
bool LeDeclaracao(const std::string& caminho, std::string& ni, std::string& crc) {
  const std::size_t barra = caminho.rfind('\\');
  if (barra == std::string::npos) return false;
  const std::string temporaria = caminho.substr(0, barra) + "\\VIXCOR21.TMP";
  char crc1[11] = {}, crc2[11] = {}, resultado[8] = {};
  bool ok = Validacao(caminho.c_str(), (temporaria + "\\DECLAR.TXT").c_str(), 0, crc1, crc2, resultado, 0) == 0 &&
            DescomprimirReciboVesk(caminho.c_str(), temporaria.c_str(), nullptr) == 1;
  if (ok) {
    const platform::IniFile recibo(platform::resolveNoCase(Local(temporaria) / "RECIBO.INI"));
    ni = SoDigitos(recibo.read("Declarante", "NR_DECLAR"));
    crc = recibo.read("Declaracao", "CRC", "0");
    ok = !ni.empty();
  }
  std::error_code erro;
  fs::remove_all(Local(temporaria), erro);
  return ok;
}

} // namespace

std::int32_t EnviarDeclaracaoEx(void*, char* caminho, std::int32_t certificado, char* mensagem, char* retorno) {
  const std::string entrega = caminho ? std::string(caminho, strnlen(caminho, 256)) : std::string();
  Registra(entrega, certificado);
  const std::string arquivo = entrega.substr(entrega.rfind('\\') + 1);
  const int espera = std::atoi(Controle(arquivo, "Espera", "0").c_str());
  if (espera > 0) std::this_thread::sleep_for(std::chrono::milliseconds(espera));
  if (Controle(arquivo, "Excecao", "0") == "1") throw std::runtime_error("Falha interna do VIXCOR21.");

  std::int32_t resultado = std::atoi(Controle(arquivo, "Resultado", "0").c_str());
  // The control file holds CP1252, as the library's messages.
  std::string texto = Controle(arquivo, "Mensagem", platform::utf8ToCp1252("Declaração recebida com sucesso."));
  for (std::size_t p; (p = texto.find("\\n")) != std::string::npos;) texto.replace(p, 2, "\n");
  std::string numero;
  if (resultado == 0 || resultado == 2) {
    std::string ni, crc;
    if (!LeDeclaracao(entrega, ni, crc)) {
      resultado = 9999;
      texto = platform::utf8ToCp1252("Arquivo da declaração inválido ou corrompido.");
    } else if (Controle(arquivo, "Recibo", "1") == "1") {
      externas::DadosRec rec;
      rec.ni = ni;
      rec.data = Controle(arquivo, "Data", Agora("%d/%m/%Y"));
      rec.hora = Controle(arquivo, "Hora", Agora("%H:%M:%S"));
      rec.numero = numero = externas::NumeroRecibo(ni, crc, rec.data, rec.hora);
      if (certificado == 1) rec.certificado = Controle(arquivo, "Certificado", ni);
      rec.notificacao = Controle(arquivo, "Notificacao", "");
      std::ofstream(Local(entrega.substr(0, entrega.size() - 3) + "REC"), std::ios::binary) << externas::MontaRec(rec);
    }
  }
  Copia(mensagem, 1024, texto);
  Copia(retorno, 128, numero);
  return resultado;
}
