/*
 * Holds the data sources of the reports, the way their fields are displayed, and the path from a
 * report's name to its output. The constructor ties each query to a TDadosRelatorio and registers
 * display functions and masks by field name, so layouts read finished text. A project collects
 * parameters and passes the run to Executa, which builds the layout, sends it to the chosen
 * destination through Emite and closes the data. Destination, severity filter and printing
 * permission are module state that lasts between runs, so callers set them beforehand.
 */
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ExibicaoRelatorios.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "platform/text/Cp1252.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportOutput.h"
#include "platform/table/TableTypes.h"

#include <QApplication>
#include <QDir>

#include <cctype>

namespace gdlumo {

namespace {

// The module that dmRaveRelatorios hands out: the one constructed last, or null once that one is
// destroyed.
TdmRaveRelatorios* instancia = nullptr;

std::string maiusculas(std::string_view nome) {
  std::string s(nome);
  // The cast to unsigned char is required: toupper is undefined for the negative values that
  // accented bytes can have as plain char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

using Exibicao = TDadosRelatorio::Exibicao;

// A type field: its handler only noted the type for the fields after it;
// here each registration reads its own row's type, so the field shows
// nothing itself.
Exibicao semTexto() {
  return [](const TDadosRelatorio&) { return std::string(); };
}

Exibicao inscricaoPorTipo(std::string campo, std::string campoTipo) {
  // The field names are captured by value because the function outlives this call. Number and type
  // are read from the row current at display time, so the order in which fields are shown does not
  // matter.
  return [campo, campoTipo](const TDadosRelatorio& d) { return DisplayCGCCei(d.Valor(campo), d.Valor(campoTipo)); };
}

Exibicao pelaFuncao(std::string campo, std::string (*funcao)(std::string_view)) {
  // Adapts a function of one text to the row-based display signature, reading the field again for
  // each row shown.
  return [campo, funcao](const TDadosRelatorio& d) { return funcao(d.Valor(campo)); };
}

void exibe(TDadosRelatorio& dados, std::initializer_list<const char*> campos, std::string (*funcao)(std::string_view)) {
  for (const char* campo : campos) dados.DefineExibicao(campo, pelaFuncao(campo, funcao));
}

void mascara(TDadosRelatorio& dados, std::initializer_list<const char*> campos, const char* mascaraCampo) {
  for (const char* campo : campos) dados.DefineMascara(campo, mascaraCampo);
}

void tipos(TDadosRelatorio& dados, std::initializer_list<const char*> campos) {
  for (const char* campo : campos) dados.DefineExibicao(campo, semTexto());
}

// The import report's code number, "(01)": the mask's two places, the
// number's leading zero put back.
std::string sequenciaImportacao(std::string_view seq) {
  // "1" becomes "01" and prints as "(01)"; "12 " loses its blank and prints as "(12)". Trailing
  // blanks go first, or "1 " would count as two characters and miss its zero.
  std::string s(seq);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() == 1) s.insert(0, 1, '0');
  return AplicaMascaraExibicao(s, "(99);0;_");
}

} // namespace

// ---------------------------------------------------------------------------
// Projects

TProjetoRelatorios::TProjetoRelatorios(TdmRaveRelatorios& modulo, std::string nome,
                                       std::vector<std::string> relatorios)
    : modulo_(modulo), nome_(std::move(nome)), relatorios_(std::move(relatorios)) {}

// The gate Executa uses: a report can be run only through the project that lists it.
bool TProjetoRelatorios::TemRelatorio(std::string_view relatorio) const {
  for (const std::string& r : relatorios_)
    if (platform::table::sameName(r, relatorio)) return true;
  return false;
}

void TProjetoRelatorios::Fecha() {
  aberto_ = false;
  // Parameters live for one opening of the project; those of the last run do not reach the next.
  parametros_.clear();
}

void TProjetoRelatorios::DefineParametro(std::string_view nome, std::string valor) {
  // Keys are stored in capitals, so "AnoBase" and "ANOBASE" are the same parameter, and setting it
  // again replaces the value.
  parametros_[maiusculas(nome)] = std::move(valor);
}

std::string TProjetoRelatorios::Parametro(std::string_view nome) const {
  const auto p = parametros_.find(maiusculas(nome));
  // A parameter never set reads as empty, just like one set to an empty text.
  return p == parametros_.end() ? std::string() : p->second;
}

bool TProjetoRelatorios::ExecutaRelatorio(std::string_view relatorio) { return modulo_.Executa(*this, relatorio); }

// ---------------------------------------------------------------------------
// The module

TdmRaveRelatorios* dmRaveRelatorios() { return instancia; }

// Uses the folder of the program's own database, while the other constructor takes any folder.
TdmRaveRelatorios::TdmRaveRelatorios() : TdmRaveRelatorios(BancoGDLumo().folder()) {}

TdmRaveRelatorios::TdmRaveRelatorios(const std::filesystem::path& pastaBanco) : banco_("GDLUMO", pastaBanco) {
  // The lists fix which report names each project accepts. The projects keep a reference to this
  // module and so must not outlive it.
  rvProtocolo_.reset(new TProjetoRelatorios(*this, "RvProtocolo", {"rptProtocolo", "rptEtiqueta"}));
  rvProject2_.reset(new TProjetoRelatorios(*this, "RvProject2",
                                           {"Cartela", "Transmissao", "RelatorioCompleto", "RelatorioResumido"}));
  rvprjErro_.reset(new TProjetoRelatorios(*this, "rvprjErro", {"rptErros", "rptErrosEstrutura", "rptImportacao"}));

  // The files written, each with its establishments: numbered files in
  // their order (1, 2, ... 10, not as texts), establishments as written.
  quProtocolo_.setSql({"select  *", " from te8ProId Identificacao, te8ProEs Estabelecimentos",
                       "where Identificacao.NuDisquete = Estabelecimentos.NuDisquete",
                       "order by cast(Identificacao.NuDisquete as integer), Estabelecimentos.rowid"});
  // The same pattern repeats for each source below: a query, the TDadosRelatorio over it, then
  // displays by field name. A field given neither a function nor a mask has no special display
  // registered here.
  dsProtocolo_ = std::make_unique<TDadosRelatorio>(quProtocolo_, banco_);
  dsProtocolo_->DefineTabelas({"te8ProID", "te8ProES"});
  tipos(*dsProtocolo_, {"InInscrEstabelecimento", "InInscrResponsavel", "InInscrEstabelecimento_1"});
  // Names ending in "_1" are the second table's copy of a field that both tables have. Each copy
  // is paired with the type field of its own table, since the two may differ.
  dsProtocolo_->DefineExibicao("CoCgcCeiEstabelecimento",
                               inscricaoPorTipo("CoCgcCeiEstabelecimento", "InInscrEstabelecimento"));
  dsProtocolo_->DefineExibicao("CoCgcCeiResponsavel", inscricaoPorTipo("CoCgcCeiResponsavel", "InInscrResponsavel"));
  dsProtocolo_->DefineExibicao("CoCgcCeiEstabelecimento_1",
                               inscricaoPorTipo("CoCgcCeiEstabelecimento_1", "InInscrEstabelecimento_1"));
  exibe(*dsProtocolo_, {"CoCgcVinculado"}, DisplayCeiVinculado);
  exibe(*dsProtocolo_, {"DaEncerramentoAtividade", "DaEncerramentoAtividade_1"}, DisplayDataEncerramentoProtocolo);
  // The masks add punctuation to bare digits: "01310100" shows as "01310-100".
  mascara(*dsProtocolo_, {"CoCepEstabelecimento", "CoCepRespArquivo"}, "99999-999;0;_");
  mascara(*dsProtocolo_, {"NuDDD", "NuFoneDDD"}, "(99);0;_");

  // The print wizard's statement.
  dsConsulta_ = std::make_unique<TDadosRelatorio>(qrConsulta_, banco_);
  TDadosRelatorio& c = *dsConsulta_;
  tipos(c, {"InInscrEstabelecimento", "NuPrefixoEstabelecimento_1", "InInscrResponsavel"});
  c.DefineExibicao("CoCgcCeiEstabelecimento", inscricaoPorTipo("CoCgcCeiEstabelecimento", "InInscrEstabelecimento"));
  c.DefineExibicao("CoCgcCeiEstabelecimento_1",
                   inscricaoPorTipo("CoCgcCeiEstabelecimento_1", "InInscrEstabelecimento_1"));
  c.DefineExibicao("CoCgcCeiResponsavel", inscricaoPorTipo("CoCgcCeiResponsavel", "InInscrResponsavel"));
  exibe(c, {"CoCpfResponsavel"}, DisplayCPF);
  exibe(c, {"CoCgcVinculado", "CoCgcVinculado_1"}, DisplayCeiVinculado);
  exibe(c,
        {"CoCNPJAssociativa", "CoCNPJSindical", "CoCNPJAssistencial", "CoCNPJConfederativa", "CoCNPJSindical_1",
         "CoCNPJPrimAssociativa", "CoCNPJSegAssociativa", "CoCNPJAssistencial_1", "CoCNPJConfederativa_1"},
        DisplayCNPJ);
  exibe(c, {"DaEncerramentoAtividade"}, DisplayDataEncerramento);
  // This display needs more than its own field: the establishment's closing date from the same
  // row, and the base year, which is read when the field is shown and not when the module is
  // built.
  c.DefineExibicao("DaDesligamentoEmpregado", [](const TDadosRelatorio& d) {
    return DisplayDataDeslig(d.Valor("DaDesligamentoEmpregado"), d.Valor("DaEncerramentoAtividade"),
                             ParametrosPrograma().AnoBasePrograma);
  });
  exibe(c,
        {"DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas",
         "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"},
        DisplayDatas);
  exibe(c,
        {"VaSalContratualEmpregado", "VaJaneiroEmpregado", "VaFevereiroEmpregado", "VaMarcoEmpregado",
         "VaAbrilEmpregado", "VaMaioEmpregado", "VaJunhoEmpregado", "VaJulhoEmpregado", "VaAgostoEmpregado",
         "VaSetembroEmpregado", "VaOutubroEmpregado", "VaNovembroEmpregado", "VaDezembroEmpregado",
         "Va13AdiantamentoEmpregado", "Va13ParcelaFinalEmpregado", "VaAvisoPrevioEmpregado", "VaGlobalAssociativa",
         "VaGlobalSindical", "VaGlobalAssistencial", "VaGlobalConfederativa"},
        DisplayRemuneracao);
  exibe(c,
        {"VaGlobalSindical_1", "VaGlobalPrimAssociativa", "VaGlobalSegAssociativa", "VaGlobalAssistencial_1",
         "VaGlobalConfederativa_1", "VaGlobalFerias", "VaGlobalMultas", "VaGlobalBcoHoras", "VaGlobalDissidio",
         "VaGlobalGratificacoes"},
        DisplayValorTotal);
  exibe(c,
        {"NuEnderecoEstabelecimento", "NuProprietEstabelecimento", "NuVinculosEstabelecimento", "AnChegadaEmpregado",
         "CoCausaDesligamento", "NuVinculoPatMaior5", "NuVinculoPatMenor5"},
        DisplayTrim);
  exibe(c,
        {"PoAdmCozinha", "PoServicoProprio", "PoRefeicaoConvenio", "PoRefeicaoTransportadora", "PoCestaAlimento",
         "PoAlimentacaoConvenio"},
        DisplayTrimPAT);
  exibe(c, {"CoMunicipioTrabalho"}, DisplayCodMunicipio);
  exibe(c, {"NoRazaoEstabelecimento"}, DisplayBranco);
  mascara(c, {"CoCepEstabelecimento"}, "99999-999;0;");
  mascara(c, {"CoMunicipio"}, "99-99999;0;");
  mascara(c, {"NuTelefone", "NuFoneAssinante"}, "0000.0000;0;_");
  mascara(c, {"CoCnae"}, "99.99-9;0;_");
  mascara(c, {"CoNaturezaJuridica"}, "999-9;0;_");
  // Eleven digits grouped 3, 5, 2 and 1: "12345678901" shows as "123.45678.90.1".
  mascara(c, {"CoPisPasepEmpregado"}, "999.99999.99.9;0;_");
  mascara(c, {"DaAdmissaoEmpregado", "DaNascimentoEmpregado"}, "99/99/9999;0;_");
  mascara(c, {"CoCpfEmpregado"}, "999.999.999-99;0;_");
  mascara(c, {"CoCNPJCentralizada"}, "99.999.999/9999-99;0;_");
  mascara(c, {"CoCnae2"}, "9999-99/9;0");

  // The consistency log, by severity (SelecionaErros).
  quErros_.setSql({"select * from te8errwa"});
  dsErros_ = std::make_unique<TDadosRelatorio>(quErros_, banco_);
  dsErros_->DefineTabelas({"te8errwa"});
  tipos(*dsErros_, {"tipoinscricao"});
  dsErros_->DefineExibicao("inscricao", inscricaoPorTipo("inscricao", "tipoinscricao"));
  mascara(*dsErros_, {"prefixo"}, "(99);0;_");
  mascara(*dsErros_, {"copispasep"}, "999.99999.99.9;0;_");
  mascara(*dsErros_, {"DaAdmissao"}, "99/99/9999;0;_");

  quErroStru_.setSql({"select *", "from te8stru", "order by sequencia"});
  dsErroStru_ = std::make_unique<TDadosRelatorio>(quErroStru_, banco_);
  dsErroStru_->DefineTabelas({"te8stru"});
  // Sixteen digits in one field: fourteen of the registration, then two of the prefix, shown in
  // parentheses.
  mascara(*dsErroStru_, {"InscricaoPrefixo"}, "99.999.999/9999-99(99);0;_");

  // The import report: its rows, the codes met (blank codes are rows that
  // needed none), and the rows again for the totals.
  ta8importacao_.setSql({"select * from te8imp"});
  dsImportacao_ = std::make_unique<TDadosRelatorio>(ta8importacao_, banco_);
  dsImportacao_->DefineTabelas({"te8imp"});
  dsImportacao_->DefineExibicao("Cocgcceiestabelecimento",
                                inscricaoPorTipo("Cocgcceiestabelecimento", "Ininscrestabelecimento"));
  exibe(*dsImportacao_, {"Cocgcvinculado"}, DisplayCeiVinculado);
  exibe(*dsImportacao_, {"Nuvinculosestabelecimento", "Nutotaldesligados"}, DisplayTrim);
  exibe(*dsImportacao_, {"Seq"}, sequenciaImportacao);

  // A code used by many rows is listed once. The cast sorts by number, so 2 comes before 10, which
  // text order would reverse.
  quSequencias_.setSql({"select distinct seq,coimp", "from te8imp", "where coimp<>'0000' and coimp<>''",
                        "Order by cast(seq as integer)"});
  dsSequencias_ = std::make_unique<TDadosRelatorio>(quSequencias_, banco_);
  dsSequencias_->DefineTabelas({"te8imp"});
  exibe(*dsSequencias_, {"seq"}, sequenciaImportacao);

  // A query of its own over the same table, so that adding up the totals does not move the row the
  // report is printing from ta8importacao_.
  quTodos_.setSql({"select *", "from te8imp"});
  dsTodos_ = std::make_unique<TDadosRelatorio>(quTodos_, banco_);
  dsTodos_->DefineTabelas({"te8imp"});
  tipos(*dsTodos_, {"InInscrEstabelecimento"});
  dsTodos_->DefineExibicao("CoCgcCeiEstabelecimento",
                           inscricaoPorTipo("CoCgcCeiEstabelecimento", "InInscrEstabelecimento"));
  exibe(*dsTodos_, {"CoCgcVinculado"}, DisplayCeiVinculado);

  // Published last, when every source is ready for use.
  instancia = this;
}

TdmRaveRelatorios::~TdmRaveRelatorios() {
  // A newer module may have taken the place in the meantime; destroying an older one must not
  // clear it.
  if (instancia == this) instancia = nullptr;
}

TProjetoRelatorios* TdmRaveRelatorios::Projeto(std::string_view nome) {
  // Looks through the three projects by name and answers null for an unknown one, which the caller
  // has to check.
  for (TProjetoRelatorios* p : {rvProtocolo_.get(), rvProject2_.get(), rvprjErro_.get()})
    if (platform::table::sameName(p->Nome(), nome)) return p;
  return nullptr;
}

void TdmRaveRelatorios::DefineDestino(DestinoRelatorio destino, const std::filesystem::path& arquivoPdf) {
  // Both values stay in force for all later runs until the next call.
  destino_ = destino;
  arquivoPdf_ = arquivoPdf;
}

bool TdmRaveRelatorios::ExisteImpressora() { return platform::printingAvailable(); }

bool TdmRaveRelatorios::ConfereImpressoras(const QString& aviso, platform::DialogType tipo) {
  if (ExisteImpressora()) return true;
  // False does not stop a report: printing is barred in the preview before the user is told, and
  // the caller may still open it.
  ProibeImpressaoNaVisualizacao();
  platform::showMessage(aviso, tipo, platform::Button::Ok);
  return false;
}

void TdmRaveRelatorios::SelecionaErros(SeveridadeErros severidade) {
  severidade_ = severidade;
  // Closed before the statement changes, so that the next opening reads with the new filter and
  // not the rows already fetched.
  quErros_.close();
  if (severidade == SeveridadeErros::Todas) {
    quErros_.setSql({"select * from te8errwa"});
    return;
  }
  quErros_.setSql({"Select * ", "from Te8ErrWA where errwar = :errwar"});
  // Set after setSql, because the parameter belongs to the new statement. Warnings select "war";
  // the remaining severity selects "err".
  quErros_.setParam("errwar", severidade == SeveridadeErros::Avisos ? "war" : "err");
}

std::string TdmRaveRelatorios::TextoMensagem(std::string_view numero) {
  if (!mensagensLidas_) {
    // Marked before the table is looked for, so a database without tb8MSG is checked once per run
    // and not for every message. An unknown number gives an empty text.
    mensagensLidas_ = true;
    mensagens_.clear();
    if (banco_.tableExists("tb8MSG")) {
      platform::table::Query q(banco_);
      q.setSql({"select NuMensagem, TxMensagem from tb8MSG"});
      q.open();
      for (q.first(); !q.eof(); q.next()) mensagens_.emplace(q.valueAt(0), q.valueAt(1));
    }
  }
  const auto m = mensagens_.find(std::string(numero));
  return m == mensagens_.end() ? std::string() : m->second;
}

// Checks the name, opens the project, builds the layout and outputs it. False means an unknown
// report, no layout for it, or an output that failed; the project itself stays open until its
// Fecha.
bool TdmRaveRelatorios::Executa(TProjetoRelatorios& projeto, std::string_view relatorio) {
  if (!projeto.TemRelatorio(relatorio)) return false;
  projeto.Abre();
  // Makes the first message asked for in this run read the table again.
  mensagensLidas_ = false;
  std::unique_ptr<TGradeRelatorio> leiaute = CriaLeiaute(relatorio, TContextoLeiaute{*this, projeto});
  if (!leiaute) return false;
  bool emitido = false;
  try {
    emitido = Emite(*leiaute);
  } catch (...) {
    // The data must be closed on this path too, or the queries would stay open after a failed run;
    // the exception then goes on to the caller.
    FechaDados();
    throw;
  }
  FechaDados();
  return emitido;
}

// The preview drives the generation itself and returns early; printer and PDF first prepare all
// the pages, then send them out in one go. Failures of those two are told to the user here, so
// callers need to report success only.
bool TdmRaveRelatorios::Emite(TGradeRelatorio& leiaute) {
  platform::report::Report& relatorio = leiaute.Relatorio();
  using platform::report::PreviewWindow;
  if (destino_ == DestinoRelatorio::Visualizacao) {
    // The preview shows the pages as they are generated.
    leiaute.AntesDeGerar = [] {
      // Runs just before generation, when the preview window may not exist; without one there is
      // nothing to attach.
      if (PreviewWindow* janela = PreviewWindow::current()) janela->attachReport();
    };
    QWidget* dono = QApplication::activeWindow();
    // The window in use owns the preview, so it opens over a dialog that called it; the main
    // window stands in when none is active.
    PreviewWindow::run(relatorio, dono ? dono : janelaPrincipal_, QString::fromUtf8("Visualização do Relatório"),
                       [this](PreviewWindow& janela) {
                         // Carries over the ban set by ConfereImpressoras when no printer was
                         // found.
                         if (!impressaoNaVisualizacao_) janela.setPrintAllowed(false);
                         janela.setSaveAllowed(true, 10, 6);
                       });
    // Showing the preview counts as success, whatever the user does in it.
    return true;
  }
  relatorio.prepare();
  const auto paginas = relatorio.pageStore();
  // No page store counts as zero pages; for the printer that means nothing is sent and the run
  // still succeeds.
  const int n = paginas ? paginas->count() : 0;
  bool feito = true;
  if (destino_ == DestinoRelatorio::Impressora) {
    if (n > 0 && !platform::report::printPages(*paginas, relatorio.title(), 1, n)) {
      platform::showMessage(QString::fromUtf8("Não foi possível imprimir o relatório."), platform::DialogType::Error);
      feito = false;
    }
  } else {
    const QString arquivo = QString::fromStdString(arquivoPdf_.string());
    // An empty path is a failure in itself and is caught before the writer is called.
    if (arquivo.isEmpty() || !platform::report::writePdf(*paginas, arquivo, relatorio.title(), 1, n)) {
      platform::showMessage(
          QString::fromUtf8("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)),
          platform::DialogType::Error);
      feito = false;
    }
  }
  // The pages are released after a failed output as well as after a good one.
  relatorio.releasePageStore();
  return feito;
}

void TdmRaveRelatorios::FechaDados() {
  // Closes all seven sources whichever report ran, so the next one opens them afresh and sees the
  // current tables. The message texts are dropped for the same reason.
  for (TDadosRelatorio* d : {dsProtocolo_.get(), dsConsulta_.get(), dsErros_.get(), dsErroStru_.get(),
                             dsImportacao_.get(), dsSequencias_.get(), dsTodos_.get()})
    d->Fecha();
  mensagens_.clear();
  mensagensLidas_ = false;
}

} // namespace gdlumo
