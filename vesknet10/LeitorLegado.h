#pragma once
// Reader of the containers of earlier program years: short records, an
// optional 217- or 221-byte header record, every piece a complete imploded
// stream, data optionally combined with the volume's four key bytes.

#include "platform/files/AtomicFile.h"
#include "vesknet10/Registros.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
  std::string nomeDeSaida(const std::string& armazenado, QString& motivo) const;
  void fechaTudo();
  // The file whose bytes are all there waits, flushed, for the end of the
  // run; false (with its box) when they did not reach the disk.
  bool fechaSaida();
  // Every file of a run that ended well goes in place; a failed run leaves
  // the destination as it was.
  bool colocaProntas();
  static unsigned le(char* buf, unsigned* size, void* param);
  static void grava(char* buf, unsigned* size, void* param);

  std::string arquivo_;
  std::string destino_;
  CabecalhoVolume cabVol_{Forma::Curta};
  RegistroEntrada entrada_{Forma::Curta};
  std::FILE* volume_ = nullptr;
  std::unique_ptr<platform::AtomicFile> saida_;
  std::vector<std::unique_ptr<platform::AtomicFile>> prontas_;
  std::vector<std::string> vistos_;  // names begun in this run (upper case)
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
