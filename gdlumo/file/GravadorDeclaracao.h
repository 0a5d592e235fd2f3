#pragma once
// The declaration-file writer: writes the chosen establishments with their
// employee links as records 0, 1, 2 and 9, divided into numbered files by
// the size budget, fills each whole file's hash slot, and recreates the
// protocol tables te8ProID (one row per file) and te8ProES (one row per
// establishment record) in the database folder. Runs on the user-interface
// thread; InterrompeGravacao asks the running writer to stop.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


namespace gdlumo {

// One item of the caller's establishment list: AnBase (4) + CNPJ/CEI (14) +
// prefix (2), and whether the user selected it.
struct ItemEstabelecimento {
  std::string texto;
  bool selecionado = true;
};

enum ResultadoGravacao : int {
  GravacaoConcluida = 0,
  GravacaoComErro = 1,
  GravacaoCancelada = 2,
};

// Writes the selected items of `estabelecimentos` in list order, or, with no
// list, every row of Te8emp. `drive` 'A' or 'B' writes to that diskette, any
// other letter to the program's "Transmite" folder. `retificacao` and
// `arquivoCarregado` choose the tables (bd8 or te8) and the header fields.
// `dataGravacao` is DDMMYYYY and `horaGravacao` hhmmss; either may be empty.
// `progresso` (may be empty) hears (0, 0) at the start, then the records
// written so far and the number to write, one step per record 1 and 2.
// Result: GravacaoConcluida only when every record and every file were
// written whole; GravacaoCancelada when the user stopped the run.
// Progress of a run: records written so far and the number to write.
using ProgressoGravacao = std::function<void(long long feitos, long long total)>;

int GravaArquivoDeclaracao(const std::vector<ItemEstabelecimento>* estabelecimentos, char drive,
                           const std::filesystem::path& pastaBanco, const ProgressoGravacao& progresso, bool retificacao,
                           bool arquivoCarregado, const std::string& dataGravacao, const std::string& horaGravacao);

void InterrompeGravacao();

// Why the last run's file could not be written, when the system refused a
// write of it: the file (its final name) and the system's error; erro 0
// when the last run met no such refusal.
struct FalhaGravacao {
  std::filesystem::path arquivo;
  int erro = 0;
};
FalhaGravacao UltimaFalhaGravacao();

} // namespace gdlumo
