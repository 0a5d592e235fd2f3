#pragma once
// Storage media under the container: a volume file on a disk, or on a
// diskette with the prompts that talk the user through changing disks.

#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <cstdio>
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

  // Puts every volume written so far in place of the file of its name.
  // Until then a volume lives under a temporary name, and a run that stops
  // early removes it and leaves the earlier file untouched.
  bool confirma();

protected:
  bool cria();  // a new volume under a temporary name, one retry, then the message
  bool abreExistente(bool escrita);
  bool falhou();

  Arquivador& dono_;
  std::string caminho_;
  std::FILE* f_ = nullptr;
  bool escrita_ = false;  // f_ is open for writing
  bool proprio_ = false;  // f_ belongs to the last of novos_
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
