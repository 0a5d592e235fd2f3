#pragma once
// The room on a file's disk watched while a long write runs, and the text
// of a write that failed. The room after a failure says nothing of why: the
// writer gives back what it took when it gives its new file up. So the
// least room seen while it wrote decides whether the disk was full.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class TVigiaEspaco {
public:
  // arquivo: the file being written; its folder may not exist yet (the
  // writer makes it), so the nearest folder of it that does is watched.
  explicit TVigiaEspaco(std::filesystem::path arquivo);

  // Notes the room on the disk now.
  void Olha();
  // The disk was seen with less room than the least a writer writes at a
  // time and what the system keeps for itself. A disk that takes no writes
  // at all (mounted read-only) is never full, however little room it has.
  bool Cheio() const;

private:
  std::filesystem::path arquivo_;
  std::optional<std::uintmax_t> menor_;
  bool somenteLeitura_ = false;
};

// A file (alvo, as the clerk knows it, CP1252) that could not be written,
// whole: what failed (falhou, naming alvo, CP1252), then, on a full disk,
// why, naming its drive, what was kept (mantido: a sentence of its own,
// empty when nothing was there) and what to do; otherwise its drive and
// what was kept. CP1252.
std::string TextoFalhaGravacao(const std::string& falhou, const std::string& alvo, const std::string& mantido,
                               bool cheio);

} // namespace platform
