#pragma once
// Reader of the containers of earlier program years: short records, an
// optional 217- or 221-byte header record, every piece a complete imploded
// stream, data optionally combined with the volume's four key bytes.

#include "platform/files/AtomicFile.h"
#include "vesknet10/Registros.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace vesknet {

class LeitorLegado {
public:
  static constexpr int kOk = 0, kFalha = 3, kInterrompido = 105;

  static LeitorLegado& instancia();

  int descomprime(const std::string& arquivo, const std::string& destino, bool decodifica);

  bool preservaDiretorio = false;
  bool requerDiscoVazio = false;
  double crcInformado = 0;

private:
  bool abreVolume(int n);
  bool preparaDestino();
  std::string nomeDeSaida(const std::string& armazenado) const;
  void fechaTudo();
  bool fechaSaida();  // false (with its box) when the bytes did not reach the disk
  static unsigned le(char* buf, unsigned* size, void* param);
  static void grava(char* buf, unsigned* size, void* param);

  std::string arquivo_;
  std::string destino_;
  CabecalhoVolume cabVol_{Forma::Curta};
  RegistroEntrada entrada_{Forma::Curta};
  std::FILE* volume_ = nullptr;
  std::unique_ptr<platform::AtomicFile> saida_;
  std::string nomeSaida_;
  std::uint64_t escrito_ = 0;
  std::uint64_t tamanhoVolume_ = 0;
  unsigned posChave_ = 0;
  bool decodifica_ = false;
  std::uint32_t crc_ = 0xFFFFFFFFu;
  std::uint64_t progresso_ = 0;
  int status_ = kOk;
};

} // namespace vesknet
