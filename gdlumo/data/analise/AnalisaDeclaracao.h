#pragma once
// The consistency run of a labour-registry declaration: the responsible
// record, every chosen establishment and every link of those establishments
// are checked field by field by the field rules, and each fault becomes rows
// of the log table Te8ErrWa in the database folder, which the error reports
// print. The run never shows a rule's message; it only logs, and answers a
// set of bits. Text is CP1252 throughout.

#include <filesystem>
#include <string_view>
#include <vector>

namespace gdlumo {

// Bits of the run's answer; 0 is a clean declaration.
inline constexpr int AnaliseInterrompida = 4;  // alone: the user stopped the run
inline constexpr int AnaliseComErros = 2;
inline constexpr int AnaliseComAvisos = 1;

// The wizard's gauge; the run sets its range to 0..100.
class BarraProgresso {
public:
  virtual ~BarraProgresso() = default;
  virtual void defineFaixa(int minimo, int maximo) = 0;
  virtual void definePosicao(int posicao) = 0;
};

struct ParametrosAnalise {
  BarraProgresso* barra = nullptr;  // none: the run moves no gauge
  std::filesystem::path pastaBanco; // tables are opened and the log is made here
  bool doArquivo = false;           // Te8 work tables instead of the Bd8 tables
  // One flag per establishment that the year text leaves in, in table order
  // (the wizard list's selection); null analyses every such establishment.
  const std::vector<bool>* selecao = nullptr;
  std::string_view ano;             // not empty: other AnBase are passed over
  bool consisteResponsavel = false;
  bool varianteArquivo = false;     // the rules' variant for declaration files
};

// Runs the whole analysis; answers the bits above.
int AnalisaDeclaracao(const ParametrosAnalise& parametros);

// Cancel button of the wizards: the run asks "Deseja interromper?" at its
// next establishment or link.
void InterrompeAnalise();

} // namespace gdlumo
