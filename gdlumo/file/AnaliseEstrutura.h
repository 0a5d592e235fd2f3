#pragma once
// The structure checker and loader of a declaration file. AnalisaArquivo
// copies the file to the work copy R01TXZZZ.$$$, in a work folder of its
// own in the database folder (platform::WorkFolder), walks the copy record
// by record through one read buffer of at most 32,767 bytes, checks each record's structure against its neighbours and,
// while the structure holds, loads it into the work tables Te8resp, Te8emp
// and Te8vinc. The first fault ends the walk: it is written as one to three
// rows into Te8stru (codes 1900-1924 of the message table) and the work
// tables are removed. Runs on the user-interface thread; Interrompe, wired
// to a Cancel button, asks the walk to stop at its next record.
#include "gdlumo/file/CamposArquivoLumo.h"
#include "platform/windows/EventPump.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace gdlumo {

// Results of AnalisaArquivo. Callers test AnaliseInterrompida, then
// EstruturaComFalha, then EstruturaRetificacao.
enum ResultadoAnalise : std::uint8_t {
  EstruturaValida = 0,
  EstruturaComFalha = 1,
  AnaliseInterrompida = 4,
  EstruturaRetificacao = 8,
  // The work copy could not be made: the message was shown, no work table
  // exists. It carries the stop bit, so that a caller that only knows the
  // bits above stays where it is and loads nothing.
  FalhaCopiaTrabalho = AnaliseInterrompida | 2,
  // A work table could not be written: the message was shown, no work table
  // is left; the stop bit, as above.
  FalhaTabelasTrabalho = AnaliseInterrompida | 16,
};

// Progress of a run: the position of a bar of 0 to 100.
using ProgressoAnalise = std::function<void(int posicao)>;

inline constexpr const char* kArquivoTrabalho = "R01TXZZZ.$$$";

class TAnaliseEstrutura {
public:
  TAnaliseEstrutura();
  ~TAnaliseEstrutura();
  TAnaliseEstrutura(const TAnaliseEstrutura&) = delete;
  TAnaliseEstrutura& operator=(const TAnaliseEstrutura&) = delete;

  // Set by the caller before a run: the previous base year's layout.
  bool LeiauteAnterior = false;

  // Checks and loads `arquivo`. `anoBase` is the program's base year;
  // `pastaBanco` the folder of the tables (work copy, Te8 tables, Te8stru);
  // `manterCopia` keeps the work copy after a clean run, as R01TXZZZ.$$$ in
  // that folder where no file has that name. The two counts are
  // written whenever the run got past the work copy. `analise` has no
  // effect. In `modoImportacao` the links of a file of another year are
  // loaded with their values zeroed. An error of the tables ends the run with
  // its message and FalhaTabelasTrabalho, the work tables and the work copy
  // removed; nothing of it propagates.
  std::uint8_t AnalisaArquivo(const std::filesystem::path& arquivo, std::uint16_t anoBase,
                              const ProgressoAnalise& progresso, const std::filesystem::path& pastaBanco,
                              bool manterCopia, std::int32_t& estabelecimentos, std::int32_t& vinculos, bool analise,
                              bool modoImportacao);

  void Interrompe() { interrupcao_.set(); }

  int TamanhoRegistro() const { return tamanhoRegistro_; }
  const TArquivoLumoTipoZero& TipoZero() const { return zero_; }
  const TArquivoLumoTipoUm& TipoUm() const { return um_; }
  const TArquivoLumoTipoDois& TipoDois() const { return dois_; }
  const TArquivoLumoTipoNove& TipoNove() const { return nove_; }

private:
  class Percurso;
  void CarregaLeiauteAnterior();
  void CarregaLeiauteAtual();
  bool CopiaArquivoTrabalho(const std::filesystem::path& origem, const std::filesystem::path& copia,
                            const ProgressoAnalise& progresso);

  int tamanhoRegistro_ = 550;
  TArquivoLumoTipoZero zero_;
  TArquivoLumoTipoUm um_;
  TArquivoLumoTipoDois dois_;
  TArquivoLumoTipoNove nove_;
  platform::CancelFlag interrupcao_;
};

// True when the file's stored hash (the 32 bytes before its final two)
// equals the first 32 characters that hashFileGenerate gives for it. Any
// input/output failure answers false, without a message.
bool VerificaHashArquivo(const std::filesystem::path& arquivo);

} // namespace gdlumo
