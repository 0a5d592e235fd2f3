#pragma once
// What every report of the program shares: the engine's report with its
// common fields, the preview protocol (attach, slices of 500 pages with the
// page numbers running on), progress, paper, and the common page header
// and footer of the declaration reports.
//
// A report form derives from TFoRelato, builds its bands, and sets the
// engine's needData and beforePrint through the helpers here:
//   before-print: InicioGeracao(fatiado) after positioning its walk;
//   need-data:    if (FimDaFatia()) return false; ... Progresso(mais).

#include "platform/report/Report.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vesk {

class ArquivoTexto;
class TColecaoVesk;
class TErros;
class TVesk;

// The database feed's own copy of the declaration to print: a scratch
// TVesk with its own error list, loaded from the catalogue by the key of
// the caller's declaration (its database connected), with its totals.
class TDeclaracaoRelato {
public:
  TDeclaracaoRelato();
  ~TDeclaracaoRelato();
  // False when the declaration could not be loaded.
  bool Carrega(const TVesk& origem, TColecaoVesk& colecao);
  TVesk& Declaracao() { return *vesk_; }
  const TVesk& Declaracao() const { return *vesk_; }
  // The number of items of the whole declaration, the feed's progress
  // total.
  int QuantidadeItens();

private:
  std::unique_ptr<TErros> erros_;
  std::unique_ptr<TVesk> vesk_;
};

// The text feed's progress total: the file's size over 750 (an estimate of
// its lines); -1 when the file cannot be opened (after the open routine's
// prompts).
int TotalDadosTexto(const std::filesystem::path& arquivo);
// Reads up to the first record of type 1: skips the header line (it
// begins with "VESK") and every line whose column 9 is not "1". False at
// the end of the file.
bool LeRegistroDeclarante(ArquivoTexto& texto, std::string& linha);

class TFoRelato {
public:
  static constexpr int PaginasPorFatia = 500;
  // The vertical position (tenths of a millimetre) past which a page may
  // close a slice.
  static constexpr double LimiteFatia = 1500;

  explicit TFoRelato(const QString& titulo);
  virtual ~TFoRelato();
  TFoRelato(const TFoRelato&) = delete;
  TFoRelato& operator=(const TFoRelato&) = delete;

  platform::report::Report Relatorio;

  bool Visualizar = false;
  bool PrimeiraImpressao = false;
  bool AssociarPreview = false;
  int DeslocamentoPaginas = 0;
  int ContadorDados = 0;
  int TotalDados = 0;

  // Paper of the default printer as the program accepts it, version label,
  // first-print flag; then the preview (visualizar) or a direct print.
  void Executa(bool visualizar);
  // The paper of the default printer as the program accepts it (Executa
  // sets it again; a report may lay its bands out across it beforehand).
  void DefinePapel();

  // Before-print, step 2: attach to the preview when asked, and for a
  // sliced report register the next-slice procedure.
  void InicioGeracao(bool fatiado);
  // Need-data, step 1: true when the slice ends here (shown in the preview,
  // on the slice's 500th page or later and past 150 mm on it); the preview
  // then offers the next slice. A slice thus holds 500 pages and the next
  // one is numbered on from 501.
  bool FimDaFatia();
  // The next-slice procedure; a report with a slice rule of its own
  // replaces it.
  virtual void GeraProximasPaginas();
  // Need-data, step 3.
  void Progresso(bool maisDados);

  // Page number of the page being laid out, counting the slices before.
  int NumeroPagina() const { return Relatorio.pageNumber() + DeslocamentoPaginas; }

  // The common page footer: a rule, "Versão 1.0", the declarant (when
  // `declarante` is given), "Data:" with today's date and the page number;
  // with `marca13`, the note on the thirteenth salary on the pages where
  // MarcaDecimoTerceiro() was called.
  platform::report::Band& MontaRodape(std::function<QString()> declarante = nullptr, bool marca13 = false);
  void MarcaDecimoTerceiro() { marca13Pagina_ = true; }

  // The common page header of the declaration reports: title, year, type,
  // declarant, event line (with `separador` between date and event) and the
  // picture. `declaracao` is read each time the header prints.
  platform::report::Band& MontaCabecalho(std::function<const TVesk&()> declaracao, const QString& separador,
                                         double altura = 420);

  // The texts of the common header for a declaration.
  static QString TextoTipo(const TVesk& vesk);
  static QString TextoEvento(const TVesk& vesk, const QString& separador);
  // The event line of the reports that go by the event type: an individual
  // by the type alone (1 the estate's closing, 2 the departure, any other
  // none), a legal entity in the special situation; the separator "  -   ".
  static QString TextoEventoPorTipo(const TVesk& vesk);
  // The event date as dd/mm/yyyy; empty when the declaration holds none
  // (or no valid date).
  static QString DataEvento(const TVesk& vesk);

  // The picture at the right of a header band.
  static void DesenhaLogotipo(platform::report::Band& banda, double direita, double topo);

protected:
  // Shown when a direct print fails.
  void FalhaImpressao();
  // A direct print: asked after each pass was printed; true prints the
  // report again as a further print job (a report that ends a pass at a
  // page limit). Once by default.
  virtual bool OutroTrabalho() { return false; }

private:
  bool marca13Pagina_ = false;
};

// "Versão 1.0".
QString TextoVersao();

} // namespace vesk
