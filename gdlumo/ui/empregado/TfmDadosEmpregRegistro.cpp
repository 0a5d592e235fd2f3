// The employee form's record: finding and loading the link, the save with
// its whole-record check, the delete, the cancel and closing.
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/GravacaoVinculo.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>

namespace gdlumo {

namespace {

using platform::table::Table;
using platform::table::TableState;

QString q(const std::string& s) { return platform::cp1252ToQString(s); }

// Returns a reference, so callers skip the null check. A form used before the data module exists
// stops here with an exception instead of reaching a table through a null pointer.
TdmEntradaDados& entrada() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return *dm;
}

// The program's base year, which is not always the year in the link's key. The permit and the
// dismissal year below are worked out from this one, while record lookups use the key's own year.
int anoBase() { return ParametrosPrograma().AnoBasePrograma; }

// The first three parts of the link's key, which are enough to name the establishment when the
// save and the delete have to address it.
TChaveEstabelecimento estabelecimento() {
  const TChaveVinculo& c = ChaveVinculo();
  return {c.anoBase, c.inscricao, c.prefixo};
}

// Causes after which there is no dismissal date.
bool semDataDesligamento(const std::string& causa) {
  // The comparison is exact text, so the caller trims the code first; a code padded with spaces
  // would count as a cause with a date.
  return causa.empty() || causa == "00" || causa == "71" || causa == "78" || causa == "80";
}

// These fields are tested to decide whether the rescission page opens, and the boxes of the list
// below are then opened or greyed together. A value added to one list needs its counterpart in the
// other.
const char* const kCamposVerbas[] = {"VaGlobalFerias",   "VaGlobalMultas",        "VaGlobalBcoHoras",
                                     "VaGlobalDissidio", "VaGlobalGratificacoes", "QtCompBcoHoras",
                                     "QtCompDissidio",   "QtCompGratificacoes"};
const char* const kCaixasVerbas[] = {"deValorGlobalFerias",   "deValorGlobalMultas",
                                     "deValorGlobalBcoHoras", "deValorGlobalDissidio",
                                     "deValorGlobalGratificacoes", "deCompetenciaHoras",
                                     "deCompetenciaDissidio", "deCompetenciaGratificacoes"};

} // namespace

// The starting box gets the focus only now that the dialog is on screen. The checks are suspended
// around the move so that it does not count as the clerk leaving a box, and the pointer is cleared
// so that a later show event leaves the focus where it is.
void TfmDadosEmpreg::showEvent(QShowEvent* evento) {
  TDialogoCadeia::showEvent(evento);
  CentraJanela(this);
  if (focoInicial_) {
    convencoes_->SuspendeVerificacoes(true);
    foca(focoInicial_);
    convencoes_->SuspendeVerificacoes(false);
    focoInicial_ = nullptr;
  }
}

// Runs the dialog only when a link could be loaded. The answer about what the list does next comes
// from Apos in both cases, so a failed load also returns the caller to the list unless its flag is
// already set.
AposFormulario TfmDadosEmpreg::Exibe(bool& semVinculos) {
  if (Abre(semVinculos)) Executa();
  return Apos();
}

// Keeps the address of the caller's flag, not a copy: the save, the delete and the cancel write
// through it later. The variable must therefore outlive the form.
bool TfmDadosEmpreg::Abre(bool& semVinculos) {
  semVinculos_ = &semVinculos;
  return localiza();
}

// Without links the employee list and the establishment form close too;
// otherwise the list shows again (for a new establishment, for the first
// time).
AposFormulario TfmDadosEmpreg::Apos() const {
  return semVinculos_ && *semVinculos_ ? AposFormulario::Fecha : AposFormulario::Reexibe;
}

// Every box empty, the tables open, the establishment and the link found and
// loaded. A key that names nothing stored edits nothing: its message, and
// the form does not show.
bool TfmDadosEmpreg::localiza() {
  // While this is false, Ok, Exclui, Cancela and GuardaNoFim do nothing, so a half-filled form
  // cannot be saved. CarregaVinculo raises it once the record is in edit or insert.
  carregado_ = false;
  convencoes_->SuspendeVerificacoes(true);
  LimpaEdicoes(this);
  for (const ControleEmpreg& def : ControlesEmpreg())
    if (def.tipo == TipoControleEmpreg::DescricaoLonga) DefineDescricao(def.nome, {});
  TdmEntradaDados& dm = entrada();
  // Both tables must be open and in browse before a key is searched. An edit left pending from
  // earlier is cancelled here, not carried into the new link.
  for (Table* t : {&dm.ta8Empreg, &dm.ta8Empresa}) {
    if (!t->active()) t->open();
    if (t->state() != TableState::Browse) t->cancel();
  }
  const TChaveVinculo& chave = ChaveVinculo();
  // An early declaration refers to the year after the key's: "2023" with declaracaoAntecipada
  // gives 2024, without it 2023. A key year that is not a number falls back to the program's base
  // year.
  anoReferencia_ = EhNumerico(chave.anoBase) ? ConverteInteiro(chave.anoBase) + (chave.declaracaoAntecipada ? 1 : 0)
                                            : anoBase();
  // The establishment comes first, because the dismissal year shown for the link is read from its
  // row. If it is missing, the link is not looked for at all.
  bool achou = dm.ta8Empresa.findKey({chave.anoBase, chave.inscricao, chave.prefixo});
  if (!achou) MostraMensagemCodigo("1006");
  else achou = CarregaVinculo();
  // The snapshot is taken after loading but before kept boxes are put back. Restored text
  // therefore differs from it and still counts as typed in DigitadoNoFim; taken later, it would
  // make that text look unchanged.
  if (achou) aoCarregar_ = CaixasDaJanela(this);
  // Opened with what an end kept of this link: its boxes show it, for the
  // clerk to put right.
  if (auto pendente = TomaPendente("Vinculo"); achou && pendente && pendente->chave["anoBase"] == chave.anoBase &&
                                               pendente->chave["inscricao"] == chave.inscricao &&
                                               pendente->chave["prefixo"] == chave.prefixo &&
                                               pendente->chave["pis"] == chave.pis)
    DefineCaixasDaJanela(this, pendente->caixas);
  convencoes_->SuspendeVerificacoes(false);
  // After a failed load only the link's table is closed; the establishment's stays open, as it
  // does in fecha.
  if (!achou) dm.ta8Empreg.close();
  return achou;
}

// Finds the row and puts it in edit, or appends a blank one, then fills the boxes and derives
// which of them are open. The order matters: codes made only of zeros are emptied first, because
// the later state checks test for empty fields. Returns false only when a key with a PIS is no
// longer stored.
bool TfmDadosEmpreg::CarregaVinculo() {
  Table& t = registro();
  const TChaveVinculo& chave = ChaveVinculo();
  criticas_->Inicia();

  // Caption.
  const std::string inscricao =
      chave.tipoInscricao == "1"
          ? "CNPJ: " + Copia(chave.inscricao, 1, 2) + "." + Copia(chave.inscricao, 3, 3) + "." +
                Copia(chave.inscricao, 6, 3) + "/" + Copia(chave.inscricao, 9, 4) + "-" + Copia(chave.inscricao, 13, 2)
          : "CEI: " + Copia(chave.inscricao, 3, 5) + "." + Copia(chave.inscricao, 8, 5) + "-" +
                Copia(chave.inscricao, 13, 2);
  // Copia counts from 1, so a CNPJ of 12345678000199 reads 12.345.678/0001-99 in the caption. A
  // CEI skips the first two positions: 00123456789012 reads 12345.67890-12.
  setWindowTitle(q(chave.razaoSocial + " - " + inscricao + " | Prefixo: " + chave.prefixo) +
                 QString::fromUtf8(" - Informações Referentes ao Empregado / Servidor"));

  criticas_->DefinePisBuscado(chave.pis);
  if (!chave.pis.empty()) {
    // The key as stored is kept apart from the boxes, since the clerk may change the PIS, the
    // admission or other key values. The save and the delete find the old row by this copy.
    chaveArmazenada_ = ValoresChave(chave);
    if (!t.findKey(chaveArmazenada_)) {
      // Someone changed or deleted it meanwhile: no other row is edited.
      platform::showMessage(QString::fromUtf8("Vínculo não encontrado."), platform::DialogType::Error,
                            platform::Button::Ok);
      return false;
    }
    chaveCarregada_ = {t.value("CoPisPasepEmpregado"), t.value("DaAdmissaoEmpregado"),
                       t.value("DaDesligamentoEmpregado"), t.value("CoCbo")};
    t.edit();
    // "A" is a stored link and "I" a new one. Grava, ExcluiVinculoMenor and the choice of the
    // first box depend on this letter. A new link has nothing to delete, so its button is disabled
    // below.
    modoEdicao_ = "A";
    BtExcluir->setEnabled(true);
  } else {
    chaveArmazenada_.clear();
    t.append();
    modoEdicao_ = "I";
    BtExcluir->setEnabled(false);
    chaveCarregada_ = {"000000000", "00000000", "0000", "000000"};
  }
  carregado_ = true;
  // Fills the plainly bound boxes and the choice groups straight from the record; the steps that
  // follow correct what needs a description, a format or a state.
  for (const Ligacao& l : ligacoes_) mostraCampo(l.campo);
  for (const auto& [campo, grupo] : escolhas_) mostraCampo(campo.c_str());

  // Turns a stored zero filler into an empty box. Grava reverses it by padding to full width: a
  // CPF of eleven zeros shows as nothing and, left empty, is stored as eleven zeros again.
  auto zerosVazio = [this](const char* campo) {
    if (EhTudoZero(Valor(campo))) Define(campo, "");
  };
  auto aparado = [this](const char* campo) { return Apara(Valor(campo)); };
  TdmGDLumo* codigos = dmGDLumo();
  auto descricao = [this, codigos](const char* caixa, Table TdmGDLumo::*tabela, const std::string& codigo,
                                   const char* nome) {
    // Does nothing for an empty code or without the code tables, so callers may pass a field that
    // has just been emptied.
    if (codigos && !codigo.empty()) mostraDescricao(caixa, codigos->*tabela, codigo, nome);
  };

  // Numbers of zeros are no numbers.
  for (const char* campo : {"AnChegadaEmpregado", "NuCartTrabEmpregado", "CoCpfEmpregado"}) zerosVazio(campo);
  // A series of zeros shows empty, and any other is widened to five places, "12" becoming "00012".
  // The save writes an empty one back as "00000".
  const std::string serie = Valor("SeCartTrabEmpregado");
  Define("SeCartTrabEmpregado", EhTudoZero(serie) ? std::string() : CompletaComZeros(serie, 5));
  mostraValores();

  // Dismissal: the date only for a cause that has one, the notice pay only
  // for causes 11 and 21.
  const std::string causa = aparado("CoCausaDesligamento");
  // The cause was read into a local before its field is normalised further down, where a "00"
  // becomes empty. Both forms lead to the branch without a date.
  if (!semDataDesligamento(causa)) {
    DefineEstadoCaixa(Caixa("deDataDeslig"), EstadoCaixa::Editavel);
    if (causa == "11" || causa == "21") {
      DefineEstadoCaixa(Caixa("edAvisoPrevio"), EstadoCaixa::Editavel);
    } else {
      ZeraAvisoPrevio();
      DefineEstadoCaixa(Caixa("edAvisoPrevio"), EstadoCaixa::FaceBotao);
    }
  } else {
    // A date without a cause that has one is dropped, whatever the box
    // looked like for the link shown before.
    Define("DaDesligamentoEmpregado", "");
    for (const char* caixa : {"deDataDeslig", "deAnoDeslig", "edAvisoPrevio"})
      DefineEstadoCaixa(Caixa(caixa), EstadoCaixa::FaceBotao);
    ZeraAvisoPrevio();
  }
  // Reachable by mouse but left out of the Tab order, whichever branch above set its state.
  Caixa("edAvisoPrevio")->setFocusPolicy(Qt::ClickFocus);

  // Nationality, race, disability.
  if (!aparado("CoNacionalidade").empty()) {
    zerosVazio("CoNacionalidade");
    descricao("edTxNacionalidade", &TdmGDLumo::taNacionalidade, Valor("CoNacionalidade"), "NoNacionalidade");
  }
  // Runs once zeros have been removed from both the nationality and the arrival year; a year of
  // "0000" would otherwise look like a stored one and open the box.
  estadoAnoChegada();
  if (!aparado("CoTipoRaca").empty())
    descricao("edTxRaca", &TdmGDLumo::taRaca, Valor("CoTipoRaca"), "NoRaca");
  zerosVazio("CoDeficienteFisico");
  estadoDeficiencia();

  // Instruction, admission and salary kinds, occupation.
  const std::pair<const char*, std::pair<const char*, std::pair<Table TdmGDLumo::*, const char*>>> codigosCaixas[] = {
      {"CoInstrucao", {"edTxInstrucao", {&TdmGDLumo::taInstrucao, "NoInstrucao"}}},
      {"CoTipoAdmissao", {"edTxAdmissao", {&TdmGDLumo::taAdmissao, "NoTipoAdmissao"}}},
      {"CoTipoSalarioContratual", {"edTxSalContratual", {&TdmGDLumo::taSalario, "NoTipoSalarioContratual"}}},
      {"CoCbo", {"edTxCBO", {&TdmGDLumo::taCBO, "NoCbo"}}},
      {"CoVinculo", {"edTxVinculo", {&TdmGDLumo::taTpVinc, "NoVinculo"}}},
      {"CoCausaDesligamento", {"edTxDesligamento", {&TdmGDLumo::taDesl, "NoCausaDesligamento"}}},
  };
  // One pass for six codes that need the same treatment. A blank field is skipped; one of zeros is
  // emptied and then gets no description, because the lookup ignores empty codes.
  for (const auto& [campo, destino] : codigosCaixas) {
    if (aparado(campo).empty()) continue;
    zerosVazio(campo);
    descricao(destino.first, destino.second.first, Apara(Valor(campo)), destino.second.second);
  }

  // Place of work.
  if (!aparado("CoMunicipioTrabalho").empty()) {
    zerosVazio("CoMunicipioTrabalho");
    // The first two digits of the municipality's code are the key of its state: 3550308 is looked
    // up as 35. Name and state are set only when their code is found.
    const std::string municipio = Valor("CoMunicipioTrabalho");
    if (codigos && !municipio.empty() && codigos->taMunicipio.findKey({municipio}))
      Define("NoMunicipioTrabalho", codigos->taMunicipio.value("NoMunicipio"));
    if (codigos && !municipio.empty() && codigos->taUF.findKey({Copia(municipio, 1, 2)}))
      Define("SgUfTrabalho", codigos->taUF.value("SgUf"));
  }

  mostraSexo();

  // The court permit of a worker under 16.
  TGrupoEscolha* alvara = escolhas_.at("InAlvaraEmpregado");
  const std::string vinculo = aparado("CoVinculo");
  // The birth date is held as day, month and year, so the year starts at the fifth position:
  // "15032007" gives "2007".
  const std::string anoNascimento = Apara(Copia(Valor("DaNascimentoEmpregado"), 5, 4));
  if (anoNascimento.empty() || vinculo.empty()) {
    Define("InAlvaraEmpregado", "2");
    alvara->setEnabled(false);
  } else if (anoBase() - (EhNumerico(anoNascimento) ? ConverteInteiro(anoNascimento) : 0) > 16) {
    // Only years are compared. With base year 2023, a birth in 2006 gives 17 and closes the
    // question with "2"; 2007 gives 16 and leaves it open, as that worker was still 15 for part of
    // the year. A year that is not a number counts as 0 and also closes it.
    Define("InAlvaraEmpregado", "2");
    alvara->setEnabled(false);
  } else if (vinculo == "55") {
    // For this kind of link the group is closed but the stored answer stays as it is, unlike the
    // two branches above.
    alvara->setEnabled(false);
  } else {
    alvara->setEnabled(true);
    if (Valor("InAlvaraEmpregado") != "1") Define("InAlvaraEmpregado", "2");
  }

  // Dismissal date and year.
  zerosVazio("DaDesligamentoEmpregado");
  // Taken after the zeros are removed, so "0000" is not a dismissal. The result is used again
  // below to decide whether the rescission page opens.
  const bool desligado = !aparado("DaDesligamentoEmpregado").empty();
  if (desligado) MostraAnoDesligamento();

  // Leaves.
  const std::pair<const char*, const char*> motivos[] = {
      {"CoMotivoPrimAfas", "edTxPrimAfast"}, {"CoMotivoSeguAfas", "edTxSegAfas"}, {"CoMotivoTercAfas", "EdTxTerAfas"}};
  // Same treatment as the other codes: blank is skipped, zeros are emptied and a real code gets
  // its description.
  for (const auto& [campo, caixa] : motivos) {
    if (aparado(campo).empty()) continue;
    zerosVazio(campo);
    descricao(caixa, &TdmGDLumo::TaAfastamento, Valor(campo), "NoAfastamento");
  }
  for (const char* campo : {"DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "DaInicioSegundoAfas",
                            "DaFinalSegundoAfas", "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"})
    zerosVazio(campo);
  if (EhTudoZero(Valor("QtDiasAfas"))) Define("QtDiasAfas", "000");

  // The 13th salary's months.
  const std::pair<const char*, const char*> meses13[] = {{"Me13AdiantamentoEmpregado", "edTxAdiantamento"},
                                                         {"Me13ParcelaFinalEmpregado", "edTxParcelaFinal"}};
  // The box shows the month's name while the field holds its number. Zero clears both, and the
  // save stores the empty field as "00".
  for (const auto& [campo, caixa] : meses13) {
    const std::string mes = aparado(campo);
    if (!mes.empty() && !EhTudoZero(mes)) {
      Caixa(caixa)->setText(q(ObtemNomeMes(mes)));
    } else {
      Define(campo, "");
      Caixa(caixa)->clear();
    }
  }

  // Unions: the associative boxes only for a member or where something is
  // given.
  for (const char* campo : {"CoCNPJSindical", "CoCNPJPrimAssociativa", "CoCNPJSegAssociativa", "CoCNPJAssistencial",
                            "CoCNPJConfederativa"})
    zerosVazio(campo);
  // Reads the text of the box, not the field, so mostraValores must have run before this point; an
  // amount of zero is then recognised as "0,00".
  auto semValor = [this](const char* caixa) {
    const std::string texto = Apara(TextoDaCaixa(Caixa(caixa)->text()));
    return texto.empty() || texto == "0,00";
  };
  // Written as the negation of "nothing given": a single amount, a single CNPJ or the member
  // answer "1" is enough to open all four boxes together.
  const bool associativas = !(semValor("devalorPrimeiroAssociativa") && semValor("deValorSegundoAssociativa") &&
                              Valor("InSindicalizadoVinculo") != "1" && aparado("CoCNPJPrimAssociativa").empty() &&
                              aparado("CoCNPJSegAssociativa").empty());
  for (const char* caixa : {"devalorPrimeiroAssociativa", "deValorSegundoAssociativa", "deCNPJPrimeiroAssociativa",
                            "deCNPJSegundoAssociativa"})
    DefineEstadoCaixa(Caixa(caixa), associativas ? EstadoCaixa::Editavel : EstadoCaixa::Bloqueada);

  // Rescission values: their page is open when something was paid or there
  // is a dismissal date.
  for (const char* campo : {"QtCompBcoHoras", "QtCompDissidio", "QtCompGratificacoes"})
    if (EhTudoZero(Valor(campo))) Define(campo, "00");
  bool verbas = false;
  // The month counts weigh as much as the amounts: "02" in QtCompDissidio alone opens the page.
  // Empty is tested apart from zeros, since either means that nothing was paid.
  for (const char* campo : kCamposVerbas) verbas = verbas || !(aparado(campo).empty() || EhTudoZero(aparado(campo)));
  if (verbas || desligado) {
    for (const char* caixa : kCaixasVerbas) DefineEstadoCaixa(Caixa(caixa), EstadoCaixa::Editavel);
    paginas_->setTabEnabled(kVerbas, true);
  } else {
    for (const char* caixa : kCaixasVerbas) DefineEstadoCaixa(Caixa(caixa), EstadoCaixa::FaceBotao);
    paginas_->setTabEnabled(kVerbas, false);
  }

  ativaPagina(kDadosPessoais);
  if (modoEdicao_ == "A") {
    // For a stored link the PIS is already known, so typing starts at the name; a new one starts
    // at the PIS. showEvent moves the focus there once the dialog is visible.
    pisAnterior_ = chave.pis;
    focoInicial_ = Caixa("deNomeEmpregado");
  } else {
    pisAnterior_.clear();
    focoInicial_ = Caixa("dePisPasep");
  }
  return true;
}

void TfmDadosEmpreg::mostraDescricao(const char* caixa, Table& tabela, const std::string& codigo,
                                     const char* campoNome) {
  // Code tables are opened on first need. A code that is not in the table leaves the description
  // box as it was, which after localiza has run means empty.
  if (!tabela.active()) tabela.open();
  if (tabela.findKey({codigo})) DefineDescricao(caixa, q(tabela.value(campoNome)));
}

// The money boxes from their fields.
void TfmDadosEmpreg::mostraValores() {
  for (const ControleEmpreg& def : ControlesEmpreg())
    if (def.tipo == TipoControleEmpreg::Valor) Caixa(def.nome)->setText(q(FormataValorExibicao(Valor(def.campo))));
}

// The kind of disability only for a worker who has one.
void TfmDadosEmpreg::estadoDeficiencia() {
  // Without a disability the box and its search button are closed and the description is cleared.
  // Otherwise the description is looked up from the code before the box opens.
  auto* escolha = qobject_cast<QToolButton*>(Controle("sbDeficiente"));
  QLineEdit* tipo = Caixa("deDeficiente");
  QLineEdit* descricao = Caixa("edTxDeficiente");
  if (Valor("InDeficienteFisico") != "1") {
    DefineEstadoCaixa(tipo, EstadoCaixa::Bloqueada);
    escolha->setEnabled(false);
    descricao->clear();
    return;
  }
  TdmGDLumo* codigos = dmGDLumo();
  const std::string codigo = Valor("CoDeficienteFisico");
  if (codigos && !Apara(codigo).empty()) mostraDescricao("edTxDeficiente", codigos->taDeficiente, codigo, "NoTipoDeficiencia");
  DefineEstadoCaixa(tipo, EstadoCaixa::Editavel);
  escolha->setEnabled(true);
}

// The arrival year only for a foreigner, or where one is stored.
void TfmDadosEmpreg::estadoAnoChegada() {
  QLineEdit* ano = Caixa("deAnoChegada");
  const std::string nacionalidade = Apara(Valor("CoNacionalidade"));
  // Nationality "10" with no arrival year keeps the box closed; "10" with a stored 1998 leaves it
  // open so that the year can be seen and corrected. With no nationality it is closed in any case.
  const bool editavel =
      !nacionalidade.empty() && (nacionalidade != "10" || !Apara(Valor("AnChegadaEmpregado")).empty());
  DefineEstadoCaixa(ano, editavel ? EstadoCaixa::Editavel : EstadoCaixa::Bloqueada);
  if (!editavel) ano->setFocusPolicy(Qt::NoFocus);
}

void TfmDadosEmpreg::mostraSexo() {
  const std::string sexo = Valor("InSexo");
  // Showing the field does not write it.
  const QSignalBlocker bloqueio(cbSexo);
  // Index -1 leaves the combo with no choice for a value other than "1" or "2".
  cbSexo->setCurrentIndex(sexo == "1" ? 0 : sexo == "2" ? 1 : -1);
}

void TfmDadosEmpreg::ContaVinculos() {
  TdmEntradaDados& dm = entrada();
  const TChaveVinculo& chave = ChaveVinculo();
  // Both queries take the same three parameters in this order. The query is closed before they are
  // set, so that opening it counts afresh.
  auto conta = [&chave](platform::table::Query& consulta) {
    consulta.close();
    consulta.setParam(0, chave.anoBase);
    consulta.setParam(1, chave.inscricao);
    consulta.setParam(2, chave.prefixo);
    consulta.open();
    // The leading "0" makes an empty result read as 0, where stoll would throw on empty text; "12"
    // becomes "012" and still reads as 12. No row at all also counts as 0.
    const long long n = consulta.recordCount() > 0 ? std::stoll("0" + consulta.valueAt(0)) : 0;
    consulta.close();
    return n;
  };
  totalVinculos_ = conta(dm.quContaEmpreg);
  totalEstrangeiros_ = conta(dm.quContaEstrang);
}

void TfmDadosEmpreg::ZeraAvisoPrevio() {
  // While the rescission values are enabled the notice pay is left untouched. Otherwise field and
  // box are reset together, so the record does not keep an amount that the box no longer shows.
  if (verbasHabilitadas_) return;
  Define("VaAvisoPrevioEmpregado", "000000000");
  QLineEdit* aviso = Caixa("edAvisoPrevio");
  aviso->setText(q(FormataValor("0,00")));
  aviso->setReadOnly(true);
}

void TfmDadosEmpreg::MostraAnoDesligamento() {
  // The year comes from the establishment's closing date. With base year 2023, no closing date or
  // one in 2023 shows 2023, a closing in 2024 shows 2024, and any other year leaves the box empty.
  const std::string encerramento = Apara(entrada().ta8Empresa.value("DaEncerramentoAtividade"));
  const std::string ano = Copia(encerramento, 5, 4);
  std::string mostrado;
  if (encerramento.empty() || ano == std::to_string(anoBase())) mostrado = std::to_string(anoBase());
  else if (ano == std::to_string(anoBase() + 1)) mostrado = std::to_string(anoBase() + 1);
  Caixa("deAnoDeslig")->setText(q(mostrado));
}

bool TfmDadosEmpreg::DigitadoNoFim() const {
  // Compares what the boxes show now with the snapshot taken at loading, so text typed and then
  // put back to its former value does not count as a change.
  return carregado_ && !fechando_ && CaixasDaJanela(this) != aoCarregar_;
}

FimDaJanela TfmDadosEmpreg::GuardaNoFim() {
  // With nothing open there is nothing to lose, which is reported as saved. The boxes are then
  // written to the record first, since the one being typed in may not have reached it.
  if (!carregado_ || fechando_) return FimDaJanela::Gravado;
  gravaCaixas();
  // A link without a PIS cannot be saved. If something was typed the boxes are to be kept through
  // Pendente; if not, the form can simply go.
  if (Apara(Valor("CoPisPasepEmpregado")).empty())
    return DigitadoNoFim() ? FimDaJanela::Guardado : FimDaJanela::Gravado;
  if (!criticas_->CriticaVinculoCompleto()) return FimDaJanela::Recusado;
  return Grava() ? FimDaJanela::Gravado : FimDaJanela::Recusado;
}

TFormularioPendente TfmDadosEmpreg::Pendente() const {
  // Carries the whole key, so that the same link can be opened again, together with the text of
  // the boxes. localiza puts that text back only when year, inscription, prefix and PIS all match.
  const TChaveVinculo& c = ChaveVinculo();
  return {"Vinculo",
          {{"anoBase", c.anoBase},
           {"inscricao", c.inscricao},
           {"prefixo", c.prefixo},
           {"razaoSocial", c.razaoSocial},
           {"tipoInscricao", c.tipoInscricao},
           {"pis", c.pis},
           {"admissao", c.admissao},
           {"nomeEmpregado", c.nomeEmpregado},
           {"sequencial", c.sequencial},
           {"ceiVinculado", c.ceiVinculado},
           {"desligamento", c.desligamento},
           {"cbo", c.cbo},
           {"declaracaoAntecipada", c.declaracaoAntecipada ? "1" : "0"}},
          CaixasDaJanela(this)};
}

void TfmDadosEmpreg::Ok() {
  if (!carregado_ || fechando_) return;
  // With the focus on Cancel or Delete, nothing is saved.
  QWidget* ativo = QApplication::focusWidget();
  if (ativo == BtCancelar || ativo == BtExcluir) return;
  // The check and the save both read the record, so the boxes must be written to it before either
  // runs.
  gravaCaixas();
  if (!criticas_->CriticaVinculoCompleto()) return;
  Grava();
}

// The link and the establishment's counters in one transaction; the form
// closes. A key another stored link has already ("1059") keeps the form
// open with the link as typed.
bool TfmDadosEmpreg::Grava() {
  // Starts from every field of the record, so values without a box of their own are saved as
  // loaded. The changes are made in this map and stored by GravaVinculo; the table's own edit is
  // never posted.
  std::map<std::string, std::string> campos;
  Table& t = registro();
  for (int i = 0; i < t.fieldCount(); ++i) campos[t.field(i).name()] = t.field(i).asString();

  // The money boxes as cents; the months, the 13th salary and the notice
  // pay the check has converted already.
  for (const ControleEmpreg& def : ControlesEmpreg()) {
    if (def.tipo != TipoControleEmpreg::Valor) continue;
    const std::string nome = def.nome;
    // An amount the check has already converted is taken as it is. Reading its box again would
    // give a second conversion of the same value.
    if (auto convertido = criticas_->CentavosConvertidos(def.campo)) {
      campos[def.campo] = *convertido;
      continue;
    }
    std::string erro;
    // The width of the field sets how many digits the amount may have. An amount that cannot be
    // converted stops the save before anything is stored, with the focus on its box.
    const int digitos = t.fieldByName(def.campo).size();
    auto centavos = TCriticasEmpreg::Centavos(Caixa(def.nome), digitos, &erro);
    if (!centavos) {
      foca(Caixa(def.nome));
      MostraMensagemCodigo(erro);
      return false;
    }
    campos[def.campo] = *centavos;
  }

  // The key from the establishment.
  const TChaveVinculo& chave = ChaveVinculo();
  // These come from the open establishment and replace whatever the record holds, so a new link
  // also gets them although no box was typed for them.
  campos["CoCgcCeiEstabelecimento"] = chave.inscricao;
  campos["AnBase"] = chave.anoBase;
  campos["NuPrefixoEstabelecimento"] = chave.prefixo;
  campos["CoCgcVinculado"] = chave.ceiVinculado;
  campos["InInscrEstabelecimento"] = chave.tipoInscricao;

  // Numbers at their full width, an empty one as zeros.
  const std::pair<const char*, int> larguras[] = {
      {"HoSemanaisEmpregado", 2},     {"AnChegadaEmpregado", 4},        {"NuCartTrabEmpregado", 8},
      {"CoCpfEmpregado", 11},         {"CoCausaDesligamento", 2},       {"DaDesligamentoEmpregado", 4},
      {"CoMotivoPrimAfas", 2},        {"CoMotivoSeguAfas", 2},          {"CoMotivoTercAfas", 2},
      {"DaInicioprimeiroAfas", 4},    {"DaFinalPrimeiroAfas", 4},       {"DaInicioSegundoAfas", 4},
      {"DaFinalSegundoAfas", 4},      {"DaInicioTerceiroAfas", 4},      {"DaFinalTerceiroAfas", 4},
      {"QtDiasAfas", 3},              {"Me13AdiantamentoEmpregado", 2}, {"Me13ParcelaFinalEmpregado", 2},
      {"QtCompBcoHoras", 2},          {"QtCompDissidio", 2},            {"QtCompGratificacoes", 2}};
  // For example, cause "5" becomes "05" and an empty leave date "0000". This restores the zeros
  // that loading removed from view.
  for (const auto& [campo, largura] : larguras) campos[campo] = CompletaComZeros(Apara(campos[campo]), largura);
  // The hours of the twelve months have one field each, three digits wide: "44" is stored as "044"
  // and an empty month as "000".
  for (int m = 1; m <= 12; ++m) {
    const std::string campo = std::string("HoTrabalhadas") + IdentificadorMes(m);
    campos[campo] = CompletaComZeros(Apara(campos[campo]), 3);
  }
  const std::string serie = Apara(campos["SeCartTrabEmpregado"]);
  campos["SeCartTrabEmpregado"] = serie.empty() ? "00000" : serie;
  if (campos["CoDeficienteFisico"].empty()) campos["CoDeficienteFisico"] = "0";
  if (campos["InDeficienteFisico"].empty()) campos["InDeficienteFisico"] = "2";
  // A place of work not given is stored as the declaration file carries it,
  // zeros, which the verification of the declaration takes for "not given"
  // (an empty code it would refuse).
  if (Apara(campos["CoMunicipioTrabalho"]).empty()) campos["CoMunicipioTrabalho"] = "0000000";

  // Done before the outcome is known, so a refused save leaves the form on this page.
  ativaPagina(kDadosPessoais);
  const ResultadoGravacao r =
      GravaVinculo(entrada().banco(), estabelecimento(), campos,
                   modoEdicao_ == "A" ? std::optional<std::vector<std::string>>(chaveArmazenada_) : std::nullopt);
  switch (r.situacao) {
  case SituacaoGravacao::Gravado:
    break;
  case SituacaoGravacao::ChaveDuplicada:
    // The link stays as typed, to be corrected or cancelled; the money
    // boxes show the amounts they were read as.
    MostraMensagemCodigo("1059");
    for (const ControleEmpreg& def : ControlesEmpreg())
      if (def.tipo == TipoControleEmpreg::Valor) Caixa(def.nome)->setText(q(FormataValorExibicao(campos[def.campo])));
    criticas_->Foca(Caixa("deAdmissao"));
    return false;
  case SituacaoGravacao::SemEstabelecimento:
    MostraMensagemCodigo("1006");
    return false;
  case SituacaoGravacao::SemVinculo:
    platform::showMessage(QString::fromUtf8("Vínculo não encontrado."), platform::DialogType::Error,
                          platform::Button::Ok);
    return false;
  }
  // The counters come back with the result of the save, so no separate count is needed here, and
  // the caller's flag follows from them.
  totalVinculos_ = r.vinculos;
  totalEstrangeiros_ = r.estrangeiros;
  *semVinculos_ = totalVinculos_ < 1;
  // The row is already stored through GravaVinculo; the table's pending edit is dropped so that it
  // is not written a second time.
  t.cancel();
  fecha();
  return true;
}

void TfmDadosEmpreg::Exclui() {
  if (!carregado_ || fechando_) return;
  // Only the question is asked here. Any answer but Yes returns the clerk to the box being filled,
  // with the link still in edit.
  if (platform::showMessage(QString::fromUtf8("Deseja excluir o vínculo?"), platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) != platform::Result::Yes) {
    convencoes_->VoltaAoCampo();
    return;
  }
  ExcluiVinculoMenor();
}

// Deletes without asking, so the caller is responsible for any confirmation. A stored link is
// removed by its original key, not by what the boxes now show.
void TfmDadosEmpreg::ExcluiVinculoMenor() {
  if (!carregado_ || fechando_) return;
  if (modoEdicao_ == "A") {
    const ResultadoGravacao r = ExcluiVinculo(entrada().banco(), estabelecimento(), chaveArmazenada_);
    totalVinculos_ = r.vinculos;
    totalEstrangeiros_ = r.estrangeiros;
    registro().cancel();
  } else {
    // A link never saved has no row to remove. Its insertion is cancelled and the links are
    // counted afresh, as no result brings the totals.
    registro().cancel();
    ContaVinculos();
  }
  if (totalVinculos_ == 0) *semVinculos_ = true;
  fecha();
}

void TfmDadosEmpreg::Cancela() {
  if (!carregado_ || fechando_) return;
  // Brings a PIS that is still being typed into the record, so that the question below is asked
  // for it too. Without a PIS the form closes without asking.
  gravaCaixas();
  if (!Apara(Valor("CoPisPasepEmpregado")).empty() &&
      platform::showMessage(QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair ?"),
                            platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) != platform::Result::Yes) {
    convencoes_->VoltaAoCampo();
    return;
  }
  registro().cancel();
  // Nothing was stored, so the totals have to be queried before the caller's flag can be set;
  // cancelling the first link of a new establishment leaves it with none.
  ContaVinculos();
  *semVinculos_ = totalVinculos_ <= 0;
  fecha();
}

// The user declined the data of a PIS found in another link: the employee
// list searches by it and nothing is added.
void TfmDadosEmpreg::desistePis(const std::string& pis) {
  // The list may not exist, hence the test. The caller's flag is not changed on this way out.
  if (TfmConEmpreg* lista = fmConEmpreg()) lista->PesquisaPisAoMostrar(pis);
  registro().cancel();
  fecha();
}

// Every way out: the link's table closes; the establishment's stays open
// for its form, on its row as now stored.
void TfmDadosEmpreg::fecha() {
  // Keeps Ok, Exclui, Cancela and GuardaNoFim from starting again if closing the tables or moving
  // the focus calls back into the form.
  fechando_ = true;
  convencoes_->SuspendeVerificacoes(true);
  TdmEntradaDados& dm = entrada();
  if (dm.ta8Empreg.active()) {
    if (dm.ta8Empreg.state() != TableState::Browse) dm.ta8Empreg.cancel();
    dm.ta8Empreg.close();
  }
  // Refreshed only in browse, so an edit pending in the establishment's form is left alone.
  if (dm.ta8Empresa.active() && dm.ta8Empresa.state() == TableState::Browse) dm.ta8Empresa.refresh();
  // Lowered before fechando_ is, so at no moment are both guards open while the link's table is
  // already closed.
  carregado_ = false;
  convencoes_->SuspendeVerificacoes(false);
  fechando_ = false;
  // The dialog ends as accepted even after a cancel or a delete. Exibe does not look at this
  // result but at the flag, through Apos.
  Encerra(QDialog::Accepted);
}

} // namespace gdlumo
