#pragma once
// Storage media under the container: a volume file on a disk, or on a
// diskette with the prompts that talk the user through changing disks.

#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vesknet {

class Arquivador;

// Free-space budget for writing under a path: diskettes in A: and B: keep
// 32,768 bytes back; a drive that is not there has none.
std::uint64_t orcamentoPara(const std::string& caminho);

// Creates a new file for writing under a temporary name beside caminho: one
// retry, then the message that the folder may be write-protected. False when
// it failed.
bool criaArquivo(const std::string& caminho, platform::AtomicFile& arquivo);

class Midia {
public:
  Midia(Arquivador& dono, std::string caminho);
  virtual ~Midia();
  Midia(const Midia&) = delete;
  Midia& operator=(const Midia&) = delete;

  const std::string& caminho() const { return caminho_; }
  void defineCaminho(std::string caminho) { caminho_ = std::move(caminho); }
  void exigeDiscoVazio(bool exige) { discoVazio_ = exige; }
  virtual bool ehDisquete() const = 0;

  virtual bool abreLeitura(int volume) = 0;
  virtual bool reabreLeituraEscrita() = 0;
  virtual bool criaProximoVolume(int volume) = 0;

  bool aberto() const { return f_ != nullptr; }
  std::uint64_t posicao() const;
  std::uint64_t tamanho() const;
  // Writes, seeks, flushes and closes that fail report the failure once
  // (the run then fails) and answer false.
  bool posiciona(std::uint64_t pos);
  bool posicionaFim();
  std::size_t le(void* buf, std::size_t n);
  bool grava(const void* buf, std::size_t n);
  bool descarrega();
  bool fecha();

  // Puts the whole set of volumes of the run in place of the files of
  // their names. Until then every volume is written beside its target
  // through the safe writer, and nothing of an earlier set is touched: a
  // run that stops early, or a volume that cannot be finished, leaves the
  // earlier files as they were. Volumes are only put in place once each
  // one is whole on its disk.
  bool confirma();

protected:
  bool cria();  // a new volume beside its target, one retry, then the message
  // A volume of this run for this path, not yet in place (or null).
  platform::AtomicFile* pendente(const std::filesystem::path& local) const;
  // Reads (or, for a volume of this run, reads and writes) the volume at the
  // current path. A file this run did not write is never opened for writing.
  bool abreExistente(bool escrita);
  bool falhou();

  Arquivador& dono_;
  std::string caminho_;
  std::FILE* f_ = nullptr;
  bool escrita_ = false;  // f_ is open for writing
  bool proprio_ = false;  // f_ is the stream of one of novos_ (not ours to close)
  bool discoVazio_ = false;
  std::vector<std::unique_ptr<platform::AtomicFile>> novos_;
};

class MidiaDisco : public Midia {
public:
  using Midia::Midia;
  bool ehDisquete() const override { return false; }
  bool abreLeitura(int volume) override;
  bool reabreLeituraEscrita() override;
  bool criaProximoVolume(int volume) override;
};

class MidiaDisquete : public Midia {
public:
  using Midia::Midia;
  bool ehDisquete() const override { return true; }
  bool abreLeitura(int volume) override;
  bool reabreLeituraEscrita() override;
  bool criaProximoVolume(int volume) override;

private:
  bool pedeVolume(int volume);
  bool testaDisco();
};

} // namespace vesknet
