#pragma once
// The analysis of a declaration text prepared by another program: every
// line's frame, the order of the record types, the checks of each record type
// (by the readers), the totals of each withholding-code group and the
// consistency of the whole file. Nothing is stored in the database; every
// finding goes to the two error files and is counted as an error or a
// warning.

#include "vesk2010/layout/analise/SomasCodigo.h"

#include "platform/windows/EventPump.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vesk {

class TArquivoVesk;
class TVesk;

// The counters the analysis wizard shows, zeroed at the start.
struct TContadoresAnalise {
  int declaracoes = 0;
  int beneficiariosAceitos = 0;
  int reserva = 0;
  int beneficiariosRejeitados = 0;
  int erros = 0;
  int fundosClubes = 0;
  int avisos = 0;
  int fontesJudiciais = 0;
};

// The wizard's gauge and its two panels; any may be left empty.
struct TProgressoAnalise {
  std::function<void(std::int64_t)> maximo;
  std::function<void(std::int64_t)> posicao;
  std::function<void()> avanca;
  // Errors and warnings counted so far, after every line.
  std::function<void(int erros, int avisos)> paineis;
};

class TAnaliseArquivo {
public:
  static constexpr int LimiteOcorrencias = 10000;
  static constexpr std::size_t TamanhoComCRLF = 732;
  static constexpr std::size_t TamanhoEstimadoLinha = 728;

  explicit TAnaliseArquivo(TArquivoVesk& driver) : driver_(driver) {}

  // The valid flag at the end. assistente: the wizard's declaration (its
  // calendar and program years and fund-administrator flag are read).
  // limitar: stop once errors plus warnings reach 10,000, with a box shown
  // once. nomeArquivoErro receives the name the error files took.
  bool AnalisaArquivo(platform::CancelFlag& cancelar, const TProgressoAnalise& progresso,
                      std::string& nomeArquivoErro, const std::filesystem::path& texto, TVesk& assistente,
                      TContadoresAnalise& contadores, bool limitar);

  // What the delivery of the analysed text takes.
  const TSomasCodigo& Somas() const { return somas_; }
  std::uint8_t Valido() const;

private:
  TArquivoVesk& driver_;
  TSomasCodigo somas_;
};

} // namespace vesk
