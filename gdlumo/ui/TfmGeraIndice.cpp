/*
 * Rebuilds the indexes one step at a time from a fixed list. Inicia closes the tables a step
 * names, calls recriador_ for the index, opens the tables again and moves the bar. The order of
 * the list counts, because some steps leave a table closed for the next one. A failure stops the
 * loop, so later steps do not touch their tables.
 */
#include "gdlumo/ui/TfmGeraIndice.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/RegraTela.h"
#include "platform/windows/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace gdlumo {

namespace {

// One index to rebuild and the tables to close and open around it. The closing and opening lists
// are separate because a table can stay closed over several steps, or stay closed for good.
struct Passo {
  std::vector<Table*> fecha;   // closed first
  std::vector<Table*> reabre;  // opened again after success
  const char* arquivo;
  const char* nome;
  unsigned opcoes;
  const char* campos;
  int barra;                   // 0: no position
  std::vector<Table*> reabreNaFalha; // code tables opened again after a failure
};

// Without the data entry module the lists for its two tables are empty: nothing needs closing, and
// their indexes are still rebuilt. The steps point into the modules, which must therefore live
// until the loop is done.
std::vector<Passo> passos(TdmGDLumo& g, TdmEntradaDados* e) {
  auto um = [](Table& t) { return std::vector<Table*>{&t}; };
  std::vector<Table*> empreg, empresa;
  if (e) {
    empreg = {&e->ta8Empreg};
    empresa = {&e->ta8Empresa};
  }
  // taUF has two index files: the TBUF.PX step closes it without opening it, and the TBUF.XG0 step
  // opens it, so it stays closed across both. ta8Empreg and ta8Empresa are closed and not opened
  // again here.
  return {
      {um(g.taMensagem), um(g.taMensagem), "TB8MSG.PX", "Main", ixPrimary, "NuMensagem", 1, um(g.taMensagem)},
      {um(g.taTpVinc), um(g.taTpVinc), "TB8VINC.PX", "Main", ixPrimary, "CoVinculo", 2, um(g.taTpVinc)},
      {{}, {}, "TB8BASE.PX", "Main", ixPrimary, "MeDataBase", 3, {}},
      {um(g.taCNAE), um(g.taCNAE), "TB8CNAE.PX", "Main", ixPrimary, "CoCNAE", 4, um(g.taCNAE)},
      {um(g.taDesl), um(g.taDesl), "TB8DESL.PX", "Main", ixPrimary, "CoCausaDesligamento", 5, um(g.taDesl)},
      {um(g.taInstrucao), um(g.taInstrucao), "TB8INSTR.PX", "Main", ixPrimary, "CoInstrucao", 6, um(g.taInstrucao)},
      {um(g.taMunicipio), um(g.taMunicipio), "TB8MUNIC.PX", "Main", ixPrimary, "CoMunicipio", 7, um(g.taMunicipio)},
      {um(g.taNacionalidade), um(g.taNacionalidade), "TB8NACIO.PX", "Main", ixPrimary, "CoNacionalidade", 8,
       um(g.taNacionalidade)},
      {um(g.taRaca), um(g.taRaca), "TB8Raca.PX", "Main", ixPrimary, "CoRaca", 9, um(g.taRaca)},
      {um(g.taNatJu), um(g.taNatJu), "TB8NATJU.PX", "Main", ixPrimary, "CoNaturezaJuridica", 10, um(g.taNatJu)},
      {um(g.taAdmissao), um(g.taAdmissao), "TB8TPADM.PX", "Main", ixPrimary, "CoTipoAdmissao", 11, um(g.taAdmissao)},
      {um(g.taSalario), um(g.taSalario), "TB8TPSAL.PX", "Main", ixPrimary, "CoTipoSalarioContratual", 12,
       um(g.taSalario)},
      {um(g.taUF), {}, "TBUF.PX", "Main", ixPrimary, "CoUF;SgUF", 13, um(g.taUF)},
      {{}, um(g.taUF), "TBUF.XG0", "ISgUf", ixCaseInsensitive, "SgUF", 14, um(g.taUF)},
      {um(g.taCBO), um(g.taCBO), "TB8CBO.PX", "Main", ixPrimary, "CoCbo", 15, um(g.taCBO)},
      {empreg, {}, "BD8VINC.PX", "Main", ixPrimary,
       "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento;CoPisPasepEmpregado;DaAdmissaoEmpregado;"
       "NoEmpregado;NuSequencialRegistro;CoCgcVinculado;InInscrEstabelecimento;DaDesligamentoEmpregado;CoCbo",
       16, {}},
      {empresa, {}, "BD8EMP.PX", "Main", ixPrimary, "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento", 17,
       {}},
      {um(g.taFaixaCEP), um(g.taFaixaCEP), "TB8FXCEP.PX", "Main", ixPrimary, "CoMunicipio", 18, um(g.taFaixaCEP)},
      {um(g.TaAfastamento), um(g.TaAfastamento), "TB8Afast.PX", "Main", ixPrimary, "CoAfastamento", 0,
       um(g.TaAfastamento)},
      {um(g.taDeficiente), um(g.taDeficiente), "tbDefi.PX", "Main", ixPrimary, "CoTipoDeficiencia", 0,
       um(g.taDeficiente)},
      {um(g.tbEmpreg), um(g.tbEmpreg), "tbEmpreg.PX", "Main", ixPrimary, "CoCnpjEmpregador", 0, um(g.tbEmpreg)},
      {um(g.tbTrab), um(g.tbTrab), "tbTrab.PX", "Main", ixPrimary, "CoCnpjTrabalhadores", 0, um(g.tbTrab)},
      {um(g.tbSindic), um(g.tbSindic), "tbSindic.PX", "Main", ixPrimary, "CoCnpjCentrSindical", 0, um(g.tbSindic)},
      {um(g.tbPisInval), um(g.tbPisInval), "PISINDEV.PX", "Main", ixPrimary, "CoPisPasep", 19, um(g.tbPisInval)},
  };
}

// Leaves tables that are already open alone, including their current index.
void abre(const std::vector<Table*>& tabelas) {
  for (Table* t : tabelas)
    if (!t->active()) {
      t->open();
      t->setIndexName("");
    }
}

} // namespace

// progresso_ is built from barra_, so barra_ must stay declared before it in the class. It gets no
// Cancel button: Cancelar only closes the dialog, and only before the work starts.
TfmGeraIndice::TfmGeraIndice(QWidget* parent)
    : QDialog(parent), iniciar_(nullptr), cancelar_(nullptr), barra_(new QProgressBar(this)), indexando_(nullptr),
      progresso_(barra_) {
  setObjectName(QStringLiteral("fmGeraIndice"));
  setWindowTitle(QStringLiteral("Indexar Arquivos"));
  auto* coluna = new QVBoxLayout(this);
  auto* memo = new QPlainTextEdit(this);
  memo->setReadOnly(true);
  memo->setFocusPolicy(Qt::NoFocus);
  // Paragraphs, wrapped by the memo at its width: lines broken for one
  // width leave single words on lines at another.
  memo->setPlainText(QString::fromUtf8(
      "Esta opção deve ser utilizada quando ocorrer interrupções não previstas (queda de "
      "força...) que possam comprometer o acesso dos dados pela opção do sistema. "
      "Essa opção poderá não ser bem sucedida caso existam arquivos corrompidos, neste "
      "caso proceda a restauração de cópia de segurança.\n"
      "\n"
      "Clique no botão <Iniciar> para recriar os índices através dos arquivos de dados da "
      "base do sistema."));
  coluna->addWidget(memo, 1);
  indexando_ = new QLabel(QStringLiteral("Indexando arquivos ..."), this);
  indexando_->hide();
  coluna->addWidget(indexando_);
  barra_->setObjectName(QStringLiteral("pbIndice"));
  barra_->setRange(0, 17);
  barra_->hide();
  coluna->addWidget(barra_);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  iniciar_ = new QPushButton(QStringLiteral("&Iniciar"), this);
  cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  botoes->addWidget(iniciar_);
  botoes->addWidget(cancelar_);
  coluna->addLayout(botoes);
  connect(iniciar_, &QPushButton::clicked, this, &TfmGeraIndice::Inicia);
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
  // The default rebuild; DefineRecriador swaps it, and Inicia sees no difference as long as false
  // or a TableError means failure.
  recriador_ = [](std::string_view arquivo, std::string_view nome, unsigned opcoes, std::string_view campos) {
    return RecriaIndice("GDLUMO", arquivo, nome, opcoes, campos);
  };
  resize(600, 330);
  AplicaRegraTela(this, QSize(630, 350));
}

void TfmGeraIndice::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
}

void TfmGeraIndice::Inicia() {
  TdmGDLumo* g = dmGDLumo();
  // Thrown before anything on the window changes.
  if (!g) throw std::logic_error("TdmGDLumo does not exist");
  // The progress object pumps events during the work. With the buttons active, a click could start
  // a second rebuild inside the first or close the dialog in the middle of it.
  iniciar_->setEnabled(false);
  cancelar_->setEnabled(false);
  indexando_->show();
  progresso_.Inicia(17);
  bool falhou = false;
  for (const Passo& p : passos(*g, dmEntradaDados())) {
    for (Table* t : p.fecha) t->close();
    // This query is closed along with taUF and is not opened again here. Wrapping the name in a
    // string_view compares the text, not the pointers.
    if (std::string_view(p.arquivo) == "TBUF.PX") g->qryUfCep.close();
    bool ok;
    try {
      ok = recriador_(p.arquivo, p.nome, p.opcoes, p.campos);
    } catch (const platform::table::TableError&) {
      ok = false; // a damaged table: reported below like any failed step
    }
    if (!ok) {
      platform::showMessage(QStringLiteral("Arquivos com problemas. Reinstale novamente o sistema GDLUMO%1.")
                                .arg(ParametrosPrograma().AnoBasePrograma),
                            platform::DialogType::Warning, platform::Button::Ok);
      // Brings the code tables back into use after a failure. If TBUF.XG0 fails, this opens taUF,
      // which the step before had closed.
      abre(p.reabreNaFalha);
      falhou = true;
      break;
    }
    abre(p.reabre);
    if (p.barra > 0) {
      // The bar ends at 17, so the values 18 and 19 are limited to it. Steps with 0 neither move
      // the bar nor add a position.
      progresso_.Posiciona(p.barra);
      // Stores the limited value: a full run ends with 17, 17, 17 for the steps marked 17, 18 and
      // 19.
      posicoes_.push_back(static_cast<int>(progresso_.Posicao()));
    }
  }
  if (!falhou) {
    progresso_.Esconde();
    indexando_->hide();
    platform::showMessage(QStringLiteral("Arquivos indexados com sucesso."), platform::DialogType::Warning,
                          platform::Button::Ok);
  }
  // Reached after success and after a reported failure alike, so the dialog result does not tell
  // them apart.
  accept();
}

} // namespace gdlumo
