#pragma once
// The report module: every printed output of the program goes through its
// one instance, created at start and alive for the whole run. It holds the
// three report projects with their layouts, the datasets that feed them,
// the destination of the next run and the rule about printers.
//
// A caller that prints does, in this order:
//
//   TdmRaveRelatorios& rel = *dmRaveRelatorios();
//   rel.ConfereImpressoras(QString::fromUtf8("Não há impressoras instaladas."));
//                                      // the caller's own warning; without a printer
//                                      // it goes on, the preview offering no printing
//   rel.DefineDestino(DestinoRelatorio::Visualizacao);  // or Impressora, or ArquivoPdf with the file
//   rel.SelecionaErros(SeveridadeErros::Avisos);         // only for "rptErros"
//   TProjetoRelatorios& p = rel.rvprjErro();             // or rel.Projeto("rvprjErro")
//   p.DefineParametro("AnoBase1", "2009");
//   p.DefineParametro("Versao", "2009.01.00");
//   p.ExecutaRelatorio("rptErros");      // false: the project has no such report, or the output failed
//   p.Fecha();                           // forgets the parameters
//
// The print wizard writes its statement into qrConsulta() (and opens it or
// not) before running "RelatorioCompleto" or "RelatorioResumido".
//
// Once any caller found no printer, no preview of the run offers printing,
// even after a printer appeared. A preview always offers the save command
// (PDF, or plain text at 10 characters and 6 lines per inch in CP1252).

#include "platform/windows/Dialogs.h"
#include "platform/table/Database.h"
#include "platform/table/Query.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QWidget;

namespace gdlumo {

class TDadosRelatorio;
class TGradeRelatorio;
class TdmRaveRelatorios;

enum class DestinoRelatorio { Visualizacao, Impressora, ArquivoPdf };
// The rows of Te8ErrWa that "rptErros" prints.
enum class SeveridadeErros { Todas, Erros, Avisos };

// A report project: the names of its reports and the parameters set for the
// next run.
class TProjetoRelatorios {
public:
  const std::string& Nome() const { return nome_; }
  bool TemRelatorio(std::string_view relatorio) const;
  bool Aberto() const { return aberto_; }
  void Abre() { aberto_ = true; }
  // Closes the project; its parameters are forgotten.
  void Fecha();

  // Names compare without regard to case; values are CP1252 texts.
  void DefineParametro(std::string_view nome, std::string valor);
  // The value set, or "" when none was.
  std::string Parametro(std::string_view nome) const;

  // Runs the report to the module's destination, opening the project first.
  // A name the project does not hold runs nothing and answers false; an
  // output that failed was reported to the user and answers false.
  bool ExecutaRelatorio(std::string_view relatorio);

private:
  friend class TdmRaveRelatorios;
  TProjetoRelatorios(TdmRaveRelatorios& modulo, std::string nome, std::vector<std::string> relatorios);

  TdmRaveRelatorios& modulo_;
  std::string nome_;
  std::vector<std::string> relatorios_;
  std::map<std::string, std::string> parametros_;  // by upper-case name
  bool aberto_ = false;
};

class TdmRaveRelatorios {
public:
  // On the "GDLUMO" database (the program's "dados" folder), or on a folder
  // of tables. Becomes the program-wide instance.
  TdmRaveRelatorios();
  explicit TdmRaveRelatorios(const std::filesystem::path& pastaBanco);
  ~TdmRaveRelatorios();
  TdmRaveRelatorios(const TdmRaveRelatorios&) = delete;
  TdmRaveRelatorios& operator=(const TdmRaveRelatorios&) = delete;

  // The projects.
  TProjetoRelatorios& RvProtocolo() { return *rvProtocolo_; }
  TProjetoRelatorios& RvProject2() { return *rvProject2_; }
  TProjetoRelatorios& rvprjErro() { return *rvprjErro_; }
  // By name (without regard to case); null for an unknown project.
  TProjetoRelatorios* Projeto(std::string_view nome);

  // Destination of the next runs; a PDF file also needs its path.
  void DefineDestino(DestinoRelatorio destino, const std::filesystem::path& arquivoPdf = {});
  DestinoRelatorio Destino() const { return destino_; }
  const std::filesystem::path& ArquivoPdf() const { return arquivoPdf_; }

  // Printers. ExisteImpressora: a printer is installed (or print jobs go
  // to PDF files). ProibeImpressaoNaVisualizacao: no preview of the run
  // offers printing any more. ConfereImpressoras: both in one, the first
  // step of a caller; without a printer it shows the caller's `aviso` (Ok)
  // and answers false.
  static bool ExisteImpressora();
  void ProibeImpressaoNaVisualizacao() { impressaoNaVisualizacao_ = false; }
  bool ImpressaoNaVisualizacao() const { return impressaoNaVisualizacao_; }
  bool ConfereImpressoras(const QString& aviso, platform::DialogType tipo = platform::DialogType::Warning);

  // The window that owns the previews when no other window is active.
  void DefineJanelaPrincipal(QWidget* janela) { janelaPrincipal_ = janela; }

  // The datasets. quErros selects the rows of one severity of Te8ErrWa
  // (its value bound, not pasted); qrConsulta is the print wizard's.
  void SelecionaErros(SeveridadeErros severidade);
  SeveridadeErros Severidade() const { return severidade_; }
  platform::table::Query& qrConsulta() { return qrConsulta_; }

  TDadosRelatorio& quProtocolo() { return *dsProtocolo_; }
  TDadosRelatorio& Consulta() { return *dsConsulta_; }
  TDadosRelatorio& quErros() { return *dsErros_; }
  TDadosRelatorio& quErroStru() { return *dsErroStru_; }
  TDadosRelatorio& ta8importacao() { return *dsImportacao_; }
  TDadosRelatorio& quSequencias() { return *dsSequencias_; }
  TDadosRelatorio& quTodos() { return *dsTodos_; }

  // The text of a message or field-label number of tb8MSG ("" when the
  // table holds none); read once per run.
  std::string TextoMensagem(std::string_view numero);

  const platform::table::Database& Banco() const { return banco_; }

private:
  friend class TProjetoRelatorios;
  bool Executa(TProjetoRelatorios& projeto, std::string_view relatorio);
  bool Emite(TGradeRelatorio& leiaute);
  void FechaDados();

  platform::table::Database banco_;
  platform::table::Query quProtocolo_{banco_};
  platform::table::Query qrConsulta_{banco_};
  platform::table::Query quErros_{banco_};
  platform::table::Query quErroStru_{banco_};
  platform::table::Query ta8importacao_{banco_};
  platform::table::Query quSequencias_{banco_};
  platform::table::Query quTodos_{banco_};
  std::unique_ptr<TDadosRelatorio> dsProtocolo_, dsConsulta_, dsErros_, dsErroStru_, dsImportacao_, dsSequencias_,
      dsTodos_;
  std::unique_ptr<TProjetoRelatorios> rvProtocolo_, rvProject2_, rvprjErro_;
  std::unordered_map<std::string, std::string> mensagens_;
  bool mensagensLidas_ = false;
  SeveridadeErros severidade_ = SeveridadeErros::Todas;
  DestinoRelatorio destino_ = DestinoRelatorio::Visualizacao;
  std::filesystem::path arquivoPdf_;
  QWidget* janelaPrincipal_ = nullptr;
  // The module lives for the whole run: once a caller found no printer, no
  // preview of the run offers printing.
  bool impressaoNaVisualizacao_ = true;
};

// The program-wide instance, or null.
TdmRaveRelatorios* dmRaveRelatorios();

} // namespace gdlumo
