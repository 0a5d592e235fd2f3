#pragma once
// Legal natures of a declarant (codes 0 to 8) and those the open declaration
// allows.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vesk {

class TNatureza {
public:
  TNatureza(std::uint8_t codigo, std::string descricao) : codigo_(codigo), descricao_(std::move(descricao)) {}
  std::uint8_t Codigo() const { return codigo_; }
  void DefineCodigo(std::uint8_t codigo) { codigo_ = codigo; }
  // CP1252.
  const std::string& Descricao() const { return descricao_; }
  void DefineDescricao(std::string descricao) { descricao_ = std::move(descricao); }

private:
  std::uint8_t codigo_;
  std::string descricao_;
};

class TNaturezas {
public:
  // The nine natures; none allowed yet.
  TNaturezas();
  TNaturezas(const TNaturezas&) = delete;
  TNaturezas& operator=(const TNaturezas&) = delete;

  const std::vector<TNatureza>& Todas() const { return todas_; }
  // Entries may change; the list itself never grows (Permitidas points into it).
  std::span<TNatureza> Todas() { return todas_; }
  const std::vector<TNatureza*>& Permitidas() const { return permitidas_; }
  // Normally an entry of Todas.
  void AdicionaPermitida(TNatureza* natureza) { permitidas_.push_back(natureza); }
  void LimpaPermitidas() { permitidas_.clear(); }
  // The first allowed nature with that code, or nullptr.
  TNatureza* BuscaNatureza(std::uint8_t codigo) const;

private:
  std::vector<TNatureza> todas_;         // never resized after construction
  std::vector<TNatureza*> permitidas_;  // entries of todas_, not owned
};

} // namespace vesk
