#pragma once
// The size budget that divides a declaration into files. C is the capacity
// of one file, B the bytes of establishment and link records already in the
// current file (header and trailer are not counted). A run begins with B at
// the limit, so the first establishment opens file 1. Before an
// establishment's record 1 a new file begins when B >= C - 3,552, or when
// B >= C - 4,104 and the establishment declares employees; before a link's
// record 2 when B >= C - 3,552. With the delivery folder's capacity of
// 552 x 50,004 bytes no file holds more than 50,000 records.
#include <cstdint>

namespace gdlumo {

constexpr std::int64_t kCapacidadePastaEntrega = 27'602'208;
constexpr std::int64_t kCapacidadeMinima = 1'410;

class OrcamentoArquivo {
public:
  // A disk larger than the delivery folder's capacity is held to it, so a
  // large removable disk never gets files of more than 50,000 records.
  explicit OrcamentoArquivo(std::int64_t capacidade = kCapacidadePastaEntrega);

  std::int64_t capacidade() const { return capacidade_; }
  std::int64_t usados() const { return usados_; }

  bool novoArquivoAntesEstabelecimento(bool declaraEmpregados) const;
  bool novoArquivoAntesVinculo() const;

  void arquivoAberto() { usados_ = 0; }
  void registroGravado();

private:
  std::int64_t capacidade_;
  std::int64_t usados_;
};

} // namespace gdlumo
