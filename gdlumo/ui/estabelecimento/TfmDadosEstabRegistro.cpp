// The establishment form's row: showing and loading it, the save with its
// whole-record check, the buttons that save or drop it, and closing.
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/GravacaoEstabelecimento.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/estabelecimento/TCriticasEstab.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace gdlumo {

namespace {

// The mask holds 14 digit places, matching the full inscription. The CEI mask below holds 12,
// which is why CEI values lose their first two digits before they reach a box.
const QString kMascaraCnpj = QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_");
const QString kMascaraCei = QStringLiteral("99999\\.99999\\-99;0;_");

// Indexed in step with c_.valores: entry i names the field shown in and saved from money box i, so
// both orders must change together.
const char* const kValores[] = {"VaGlobalSindical", "VaGlobalAssociativa", "VaGlobalAssistencial",
                                "VaGlobalConfederativa"};

std::string anoBase() { return std::to_string(ParametrosPrograma().AnoBasePrograma); }
std::string anoSeguinte() { return std::to_string(ParametrosPrograma().AnoBasePrograma + 1); }

// Gives the data-entry module as a reference, so callers need no null test; a missing module
// raises logic_error instead.
TdmEntradaDados& entrada() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return *dm;
}

// One of the two counting queries of the data-entry module.
long long conta(platform::table::Query& consulta, const std::string& ano, const std::string& inscricao,
                const std::string& prefixo) {
  // Closed before the parameters are set and again after reading, so each call runs the query anew
  // with its own key and leaves no cursor open.
  consulta.close();
  consulta.setParam(0, ano);
  consulta.setParam(1, inscricao);
  consulta.setParam(2, prefixo);
  consulta.open();
  // The leading "0" lets an empty value convert: "" becomes "0" and gives 0, while "12" becomes
  // "012" and still gives 12. No row at all also counts as 0.
  long long n = consulta.recordCount() > 0 ? std::stoll("0" + consulta.valueAt(0)) : 0;
  consulta.close();
  return n;
}

} // namespace

// A window can receive several show events during one opening. exibido_ lets the first one load
// the row; later ones only recentre the window, so typed text is not overwritten. fecha resets the
// flag for the next opening.
void TfmDadosEstab::showEvent(QShowEvent* evento) {
  TDialogoCadeia::showEvent(evento);
  CentraJanela(this);
  if (exibido_) return;
  exibido_ = true;
  inicia();
}

// Showing: every box empty, the row found and loaded (or "1006" and only
// "&Cancelar" left), the money boxes and the Simples choice from the row.
void TfmDadosEstab::inicia() {
  // Filling the boxes below is not typing, so the checks stay suspended until the last lines of
  // this method; both branches must reach those lines.
  carregando_ = true;
  convencoes_->SuspendeVerificacoes(true);
  apos_ = AposFormulario::Reexibe;
  LimpaEdicoes(this);
  c_.meCeiVinc->DefineMascara(QString());
  platform::table::Table& t = linha();
  if (!t.active()) t.open();
  // An edit left pending on the table is dropped before the cursor moves to the requested key.
  if (t.state() != platform::table::TableState::Browse) t.cancel();
  carregado_ = t.findKey({AnoBaseEstab, InscricaoEstab, PrefixoEstab});
  // An earlier opening that found no row leaves nearly everything disabled, so the children are
  // enabled again before this row decides its own states.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(true);
  if (carregado_) {
    if (!NovoEstabelecimento) {
      MostraAvisoEstabelecimento(AnoBaseEstab, InscricaoEstab, PrefixoEstab);
      t.refresh(); // the notice cleared the mark through its own cursor
    }
    carrega();
    mostraValoresContribuicao();
    AjustaSimplesPorPorte();
    // The snapshot comes after the row and its adjustments are in the boxes, but before kept text
    // is put back. DigitadoNoFim compares against it, so restored text that differs from the row
    // still counts as typed and unsaved.
    aoCarregar_ = CaixasDaJanela(this);
    // Opened with what an end kept of this establishment: its boxes show
    // it, for the clerk to put right.
    if (auto pendente = TomaPendente("Estabelecimento");
        pendente && pendente->chave["anoBase"] == AnoBaseEstab && pendente->chave["inscricao"] == InscricaoEstab &&
        pendente->chave["prefixo"] == PrefixoEstab)
      DefineCaixasDaJanela(this, pendente->caixas);
  } else {
    MostraMensagemCodigo("1006");
    // Nothing to edit, and nothing of the row the cursor stands on shown:
    // only leaving (and help) is left.
    for (TGrupoEscolha* g : findChildren<TGrupoEscolha*>()) g->Desmarca();
    c_.cbEncerramento->setChecked(false);
    AtualizaAnoBase();
    // Direct children are enough: Qt disables whatever lies inside a disabled parent. The loop at
    // the start of the next opening undoes this.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != c_.BtCancelar && w != c_.BtAjuda) w->setEnabled(false);
    c_.BtCancelar->setFocus(Qt::OtherFocusReason);
  }
  convencoes_->SuspendeVerificacoes(false);
  carregando_ = false;
}

void TfmDadosEstab::carrega() {
  platform::table::Table& t = linha();
  t.edit();
  // Read before anything is edited. GravaEstabelecimento hands this old linked CEI to the write
  // together with the new one.
  ceiVinculadoAnterior_ = t.value("CoCgcVinculado");
  // The boxes show the row as it is; the steps below change what they say.
  for (const Ligacao& l : ligacoes_) mostraCampo(l.campo);
  for (const char* campo : {"InInscrEstabelecimento", "InLumoNegEstabelecimento", "InAtividadeAnoBase", "InPorte",
                            "InOptanteSimples", "InParticipaPAT", "InCentralizada", "InSindicalizada"})
    mostraCampo(campo);
  // Boxes may still be locked from the previous row, so they start editable here and the union and
  // closing steps further down lock what this row requires.
  for (QLineEdit* b : c_.cnpjs) DefineEstadoCaixa(b, EstadoCaixa::Editavel);
  for (QLineEdit* b : c_.valores) DefineEstadoCaixa(b, EstadoCaixa::Editavel);
  DefineEstadoCaixa(c_.dbeCNPJCentralizada, EstadoCaixa::Editavel);

  // Inscription.
  const std::string tipo = Valor("InInscrEstabelecimento");
  const bool cnpj = tipo == "1";
  c_.mdInscricao->DefineMascara(cnpj ? kMascaraCnpj : kMascaraCei);
  // Positions count from 1, so a CEI is shown from its third digit on: "00123456789012" appears as
  // the 12 digits "123456789012". A CNPJ is shown whole.
  c_.mdInscricao->DefineValor(platform::cp1252ToQString(cnpj ? InscricaoEstab : Copia(InscricaoEstab, 3, 12)));
  c_.edTipodeInscricao->setText(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CEI"));
  // The link key uses "3" for an inscription that is not a CNPJ. The save later passes this value
  // on as tipoInscricaoVinculos.
  ChaveVinculo().tipoInscricao = cnpj ? "1" : "3";
  // A linked CEI can be entered only when the establishment itself is inscribed by CNPJ.
  estadoCeiVinculado(cnpj);
  c_.edPrefixo->setText(platform::cp1252ToQString(PrefixoEstab));
  c_.mdInscricao->setReadOnly(true);
  c_.edPrefixo->setReadOnly(true);

  // Linked CEI.
  const std::string vinculado = Valor("CoCgcVinculado");
  // Three cases: a value that is not 14 digits is shown without a mask, so odd content stays
  // visible; 14 digits that are not all zero get the CEI mask; all zeros mean no link, and the box
  // stays empty as inicia left it.
  if (vinculado.size() != 14 || !EhSoDigitos(vinculado)) {
    c_.meCeiVinc->DefineMascara(QString());
    c_.meCeiVinc->setText(platform::cp1252ToQString(Copia(vinculado, 3, 12)));
  } else if (!EhTudoZero(vinculado)) {
    c_.meCeiVinc->DefineMascara(kMascaraCei);
    c_.meCeiVinc->DefineValor(platform::cp1252ToQString(Copia(vinculado, 3, 12)));
  }

  // Counts, again from the links.
  qtdEstrangeiros_ = Valor("NuEstrangeirosEstabelec");
  qtdVinculos_ = Valor("NuVinculosEstabelecimento");
  // Replaces the two counts just read from the row with fresh ones from the queries.
  contaVinculos(AnoBaseEstab, InscricaoEstab, PrefixoEstab);

  // Zero codes are no codes.
  const std::pair<const char*, const char*> zeros[] = {{"CoCepEstabelecimento", "00000000"},
                                                       {"CoMunicipio", "0000000"},
                                                       {"CoCnae", "00000"},
                                                       {"CoNaturezaJuridica", "0000"}};
  // The comparison is exact, so each zero string must have the full width of its field.
  for (const auto& [campo, zero] : zeros)
    if (Valor(campo) == zero) Define(campo, "");

  // Descriptions of the codes.
  TdmGDLumo* codigos = dmGDLumo();
  c_.edTxCNAE->clear();
  c_.edTxNatJuridica->clear();
  // The activity text is looked up by the seven-digit CoCnae2, not by CoCnae. A zero or unknown
  // code leaves the description empty, as cleared above.
  if (codigos && Valor("CoCnae2") != "0000000" && codigos->taCNAE.findKey({Valor("CoCnae2")}))
    c_.edTxCNAE->setPlainText(platform::cp1252ToQString(codigos->taCNAE.value("NoCnae")));
  if (codigos && Valor("CoNaturezaJuridica") != "0000" && codigos->taNatJu.findKey({Valor("CoNaturezaJuridica")}))
    c_.edTxNatJuridica->setText(platform::cp1252ToQString(codigos->taNatJu.value("NoNaturezaJuridica")));
  // Puts the cursor at the start so that a long description shows its beginning rather than its
  // end.
  c_.edTxNatJuridica->setCursorPosition(0);

  // Declaration type and activity.
  const bool negativa = Valor("InLumoNegEstabelecimento") != "0";
  // Here a declaration counts as negative for whatever value is not "0", blank included. The total
  // is then shown as 0 over the counted figure, and the links button is disabled.
  if (negativa) c_.edTotalEmpreg->setText(QStringLiteral("0"));
  c_.BtVinculos->setEnabled(!negativa);
  if (Valor("InAtividadeAnoBase").empty()) Define("InAtividadeAnoBase", "1");
  c_.dgEmAtividade->setEnabled(true);

  // Size and Simples.
  c_.dgOptanteSimples->setEnabled(true);

  // Meal programme.
  const std::string pat = Valor("InParticipaPAT");
  // Values other than "1" and "2" are shown as no choice. The panel below follows the value as
  // read, and opens only for "1".
  if (pat != "1" && pat != "2") Define("InParticipaPAT", "");
  c_.paPAT->setEnabled(pat == "1");

  // Closing.
  const bool encerrou = Valor("InEncerramentoAtividade") == "1";
  c_.cbEncerramento->setChecked(encerrou);
  if (encerrou) aplicaEncerramento(true);
  else DefineEstadoCaixa(c_.deDataEncerramento, EstadoCaixa::Bloqueada);
  if (Valor("DaEncerramentoAtividade") == "00000000") Define("DaEncerramentoAtividade", "");
  AtualizaAnoBase();

  // Counters as plain numbers.
  for (const char* campo : {"NuEnderecoEstabelecimento", "NuVinculoPatMaior5", "NuVinculoPatMenor5"})
    Define(campo, NormalizaNumero(Valor(campo), "000000"));
  for (const char* campo : {"PoServicoProprio", "PoAdmCozinha", "PoRefeicaoTransportadora", "PoRefeicaoConvenio",
                            "PoCestaAlimento", "PoAlimentacaoConvenio"})
    Define(campo, NormalizaNumero(Valor(campo), "000"));

  // Unions.
  for (const char* campo :
       {"CoCNPJAssociativa", "CoCNPJSindical", "CoCNPJAssistencial", "CoCNPJConfederativa", "CoCNPJCentralizada"})
    if (Valor(campo) == "00000000000000") Define(campo, "");
  ativaPagina(kSindicais);
  const std::string centralizada = Valor("InCentralizada");
  // Tested after the all-zero CNPJs were blanked above; otherwise fourteen zeros would count as a
  // filled box.
  const bool temSindical = !Apara(Valor("CoCNPJSindical")).empty();
  const bool temCentralizada = !Apara(Valor("CoCNPJCentralizada")).empty();
  auto estado = [](bool editavel) { return editavel ? EstadoCaixa::Editavel : EstadoCaixa::Bloqueada; };
  // "1" opens the centralised CNPJ and "2" the first union CNPJ. The opposite box stays editable
  // only if it already holds something, so that a stored value can still be changed. Other values
  // leave both editable.
  if (centralizada == "1") {
    DefineEstadoCaixa(c_.dbeCNPJCentralizada, EstadoCaixa::Editavel);
    DefineEstadoCaixa(c_.cnpjs[0], estado(temSindical));
  } else if (centralizada == "2") {
    DefineEstadoCaixa(c_.cnpjs[0], EstadoCaixa::Editavel);
    DefineEstadoCaixa(c_.dbeCNPJCentralizada, estado(temCentralizada));
  }

  // Started once the fields have their final loaded form, because the save takes the address
  // number, meal programme counts and percentages from these working copies.
  criticas_->IniciaCopias();
  t.edit();
  Define("InOpcaoAberta", "0");
  ativaPagina(kCadastrais);
  c_.deLogradouro->setFocus(Qt::OtherFocusReason);
}

void TfmDadosEstab::contaVinculos(const std::string& ano, const std::string& inscricao, const std::string& prefixo) {
  TdmEntradaDados& dm = entrada();
  const long long vinculos = conta(dm.quContaEmpreg, ano, inscricao, prefixo);
  const long long estrangeiros = conta(dm.quContaEstrang, ano, inscricao, prefixo);
  // The members keep six digits, so 12 links become "000012", while the box shows the plain 12.
  qtdVinculos_ = CompletaComZeros(std::to_string(vinculos), 6);
  qtdEstrangeiros_ = CompletaComZeros(std::to_string(estrangeiros), 6);
  c_.edTotalEmpreg->setText(QString::number(vinculos));
}

void TfmDadosEstab::estadoCeiVinculado(bool habilitado) {
  c_.meCeiVinc->setEnabled(habilitado);
  c_.lbCeiVinc->setEnabled(habilitado);
  DefineEstadoCaixa(c_.meCeiVinc, habilitado ? EstadoCaixa::Editavel : EstadoCaixa::Bloqueada);
}

void TfmDadosEstab::mostraValoresContribuicao() {
  for (size_t i = 0; i < c_.valores.size(); ++i) {
    // The field holds centavos as digits. Blank and nine zeros both show as "0,00"; other values
    // go through FormataValorExibicao.
    const std::string v = Valor(kValores[i]);
    c_.valores[i]->setText(Apara(v).empty() || v == "000000000" ? QStringLiteral("0,00")
                                                                : platform::cp1252ToQString(FormataValorExibicao(v)));
  }
}

void TfmDadosEstab::AtualizaAnoBase() {
  // The date is day, month, year without separators, so four characters from position 5 are the
  // year: with base year 2024, "15032025" gives "2025" and the panel shows 2025. Another year, or
  // no date, shows the base year.
  const bool seguinte = Copia(Valor("DaEncerramentoAtividade"), 5, 4) == anoSeguinte();
  c_.paAnoBase->setText(QStringLiteral("Ano-Base ") +
                        platform::cp1252ToQString(seguinte ? anoSeguinte() : anoBase()));
}

// The whole record checked, then written in one transaction with the links
// it affects. False: nothing was written.
bool TfmDadosEstab::GravaEstabelecimento() {
  if (!carregado_ || !editando()) return false;
  // Comes before the record check and the Valor reads below, which work on the row's fields rather
  // than on the boxes.
  gravaCaixas();
  if (!criticas_->VerificaRegistro()) return false;
  // The box holds the CEI without its two leading digits. Padding to 14 restores them:
  // "123456789012" becomes "00123456789012".
  const std::string ceiCaixa = Apara(platform::qstringToCp1252(c_.meCeiVinc->Valor()));
  const std::string negativa = Valor("InLumoNegEstabelecimento");
  std::string r = ValidaNegativaInscricao(campo::IndicadorNegativa{negativa},
                                          campo::TipoInscricao{Valor("InInscrEstabelecimento")},
                                          campo::CeiVinculado{CompletaComZeros(ceiCaixa, 14)});
  // "0000" means the rule passed; another result is itself the code of the message to show.
  if (r != "0000") {
    MostraMensagemCodigo(r);
    criticas_->Foca(c_.dgTipoLumo->BotaoAtual());
    return false;
  }

  GravacaoEstabelecimento gravacao;
  // The links are counted afresh, not taken from the total on screen. Unless the clerk answers no,
  // the links are only marked for deletion here, so a failure before the write leaves them in
  // place.
  if (negativa == "1" && conta(entrada().quContaEmpreg, AnoBaseEstab, InscricaoEstab, PrefixoEstab) > 0) {
    if (MostraMensagemCodigo("1005") == "mrNo") return false;
    gravacao.excluiVinculos = true;
  }

  platform::table::Table& t = linha();
  // Collects the text fields by name, leaving out the key, the sequence number and the two counts.
  // The counts come back from the write instead.
  for (int i = 0; i < t.fieldCount(); ++i) {
    const std::string& nome = t.field(i).name();
    if (t.field(i).type() != platform::table::FieldType::Text) continue;
    bool fora = false;
    for (const char* naoGravado : {"AnBase", "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento",
                                   "NuSequencialRegistro", "NuVinculosEstabelecimento", "NuEstrangeirosEstabelec"})
      fora = fora || platform::table::sameName(nome, naoGravado);
    if (!fora) gravacao.campos[nome] = t.field(i).asString();
  }
  auto& campos = gravacao.campos;
  // The assignments from here on must follow the loop, since they replace the raw field text it
  // collected with padded or converted values.
  campos["CoCgcVinculado"] = ceiCaixa.empty() ? std::string(14, '0') : CompletaComZeros(ceiCaixa, 14);
  const TCriticasEstab::Copias& copias = criticas_->CopiasTrabalho();
  campos["NuEnderecoEstabelecimento"] = copias.numero;
  campos["NuVinculoPatMaior5"] = copias.maior5;
  campos["NuVinculoPatMenor5"] = copias.menor5;
  static const char* const percentuais[] = {"PoServicoProprio",   "PoAdmCozinha",    "PoRefeicaoTransportadora",
                                            "PoRefeicaoConvenio", "PoCestaAlimento", "PoAlimentacaoConvenio"};
  for (size_t i = 0; i < 6; ++i) campos[percentuais[i]] = copias.percentuais[i];
  campos["NuProprietEstabelecimento"] = CompletaComZeros(Apara(Valor("NuProprietEstabelecimento")), 2);
  campos["MeDataBase"] = CompletaComZeros(Apara(Valor("MeDataBase")), 2);
  for (size_t i = 0; i < c_.valores.size(); ++i) {
    const std::string centavos = ConverteValorCentavos(platform::qstringToCp1252(c_.valores[i]->text()));
    c_.valores[i]->setText(platform::cp1252ToQString(centavos));
    campos[kValores[i]] = centavos;
  }
  const std::string atividade = c_.dgEmAtividade->Valor();
  // No choice in the group is saved as "1", the same default that carrega applies. On the next
  // line, whatever is not "1" becomes "2".
  campos["InAtividadeAnoBase"] = atividade.empty() ? "1" : atividade;
  campos["InSindicalizada"] = Valor("InSindicalizada") == "1" ? "1" : "2";
  campos["InOpcaoAberta"] = "0";
  gravacao.ceiVinculadoAnterior = ceiVinculadoAnterior_;
  gravacao.tipoInscricaoVinculos = ChaveVinculo().tipoInscricao;

  // The qualified name is needed: inside this method the plain name would find the member
  // function, not the free function that writes.
  auto contagem = gdlumo::GravaEstabelecimento(entrada().banco(), {AnoBaseEstab, InscricaoEstab, PrefixoEstab},
                                               gravacao);
  if (!contagem) {
    // Someone deleted the row meanwhile: nothing was written.
    MostraMensagemCodigo("1006");
    return false;
  }
  qtdVinculos_ = contagem->vinculos;
  qtdEstrangeiros_ = contagem->estrangeiros;
  // The write went through the database and not this cursor, so its edit buffer is dropped and the
  // row found again. The new snapshot makes the saved text the basis for DigitadoNoFim.
  t.cancel();
  t.findKey({AnoBaseEstab, InscricaoEstab, PrefixoEstab});
  aoCarregar_ = CaixasDaJanela(this);
  return true;
}

bool TfmDadosEstab::DigitadoNoFim() const {
  return carregado_ && !fechando_ && editando() && CaixasDaJanela(this) != aoCarregar_;
}

FimDaJanela TfmDadosEstab::GuardaNoFim() {
  // With nothing loaded, nothing in edit or a close already running there is nothing to keep, so
  // the answer is Gravado. Recusado is given only when the save itself returns false, and the form
  // then stays open.
  if (!carregado_ || fechando_ || !editando()) return FimDaJanela::Gravado;
  if (!GravaEstabelecimento()) return FimDaJanela::Recusado;
  fecha(AposFormulario::Fecha);
  return FimDaJanela::Gravado;
}

TFormularioPendente TfmDadosEstab::Pendente() const {
  // The first three key names must match those inicia compares when it restores the boxes. The
  // company name is taken from its box, so it is the text as typed.
  return {"Estabelecimento",
          {{"anoBase", AnoBaseEstab},
           {"inscricao", InscricaoEstab},
           {"prefixo", PrefixoEstab},
           {"razaoSocial", platform::qstringToCp1252(c_.deRazao->text())}},
          CaixasDaJanela(this)};
}

// Both buttons save in the same way; the flag changes only what follows the closing of a negative
// declaration.
void TfmDadosEstab::Ok() { confirma(false); }
void TfmDadosEstab::Vinculos() { confirma(true); }

void TfmDadosEstab::confirma(bool vinculos) {
  if (!carregado_ || fechando_) return;
  if (!GravaEstabelecimento()) return;
  platform::table::Table& t = linha();
  if (!t.findKey({AnoBaseEstab, InscricaoEstab, PrefixoEstab})) return;
  // A negative declaration has no links to show, so the form closes here without touching the link
  // context.
  if (t.value("InLumoNegEstabelecimento") == "1") {
    t.edit();
    t.setValue("InOpcaoAberta", "");
    t.post();
    // "&Ok" goes back to the establishment list, "&Vínculos" does not.
    fecha(vinculos ? AposFormulario::Fecha : AposFormulario::Reexibe);
    return;
  }
  TContextoEstabelecimento& contexto = ContextoEstabelecimento();
  // Filled from the row found again after the save, so the link screens receive what was stored.
  // The link key then copies these values, and its pis and admissao are emptied so that no earlier
  // employee remains selected.
  contexto.inscricao = t.value("CoCgcCeiEstabelecimento");
  contexto.anoBase = t.value("AnBase");
  contexto.prefixo = t.value("NuPrefixoEstabelecimento");
  contexto.razaoSocial = t.value("NoRazaoEstabelecimento");
  contexto.tipoInscricao = t.value("InInscrEstabelecimento");
  contexto.ceiVinculado = t.value("CoCgcVinculado");
  TChaveVinculo& chave = ChaveVinculo();
  chave.inscricao = contexto.inscricao;
  chave.anoBase = contexto.anoBase;
  chave.prefixo = contexto.prefixo;
  chave.razaoSocial = contexto.razaoSocial;
  chave.tipoInscricao = contexto.tipoInscricao;
  chave.ceiVinculado = contexto.ceiVinculado;
  chave.pis.clear();
  chave.admissao.clear();
  // Early means closed with a date in the year after the base year: for base year 2024, a closing
  // on "10012025" qualifies and one on "10122024" does not.
  const bool antecipada =
      t.value("InEncerramentoAtividade") == "1" && Copia(t.value("DaEncerramentoAtividade"), 5, 4) == anoSeguinte();
  contexto.declaracaoAntecipada = antecipada;
  chave.declaracaoAntecipada = antecipada;
  const bool primeiro = EhTudoZero(t.value("NuVinculosEstabelecimento"));

  hide();
  SemVinculos = NovoEstabelecimento;
  if (TfmConEstab* lista = fmConEstab()) lista->DefineListaAnoBase(AnoBaseEstab == anoBase());
  // fecha comes after this call returns, so the row's open mark is cleared only then. The form was
  // hidden first to keep it from showing behind the link windows.
  mostraVinculos(primeiro);
  fecha(AposFormulario::Reexibe);
}

// The links: the employee form for a first one (going on in the list unless
// it closes the chain), else the employee list.
void TfmDadosEstab::mostraVinculos(bool primeiro) {
  if (primeiro) {
    // Reexibe is the starting value, so when no form provider exists the employee list still
    // opens.
    AposFormulario apos = AposFormulario::Reexibe;
    if (IFormulariosCadastro* formularios = FormulariosCadastro()) apos = formularios->ExibeVinculo(ChaveVinculo());
    if (apos == AposFormulario::Fecha) return;
  }
  if (TfmConEmpreg* lista = fmConEmpreg()) lista->Executa();
}

void TfmDadosEstab::Cancela() {
  // Ignores a cancel that arrives while fecha is running.
  if (fechando_) return;
  if (platform::showMessage(QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"),
                            platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) != platform::Result::Yes) {
    convencoes_->VoltaAoCampo();
    return;
  }
  platform::table::Table& t = linha();
  if (t.active()) {
    t.cancel();
    // A new establishment's row already exists in the table, so cancelling the edit is not enough
    // and the row is removed. This must precede the existence test below, which would otherwise
    // still count it.
    if (NovoEstabelecimento && carregado_ && t.findKey({AnoBaseEstab, InscricaoEstab, PrefixoEstab})) t.remove();
  }
  // The list again while there is something to list; after a new
  // declaration's only establishment, nothing (its window ends too).
  fecha(ExisteEstabelecimento(entrada().banco()) ? AposFormulario::Reexibe : AposFormulario::Fecha);
}

// Every way out: the row's pending mark goes, the table closes.
void TfmDadosEstab::fecha(AposFormulario apos) {
  fechando_ = true;
  convencoes_->SuspendeVerificacoes(true);
  apos_ = apos;
  platform::table::Table& t = linha();
  if (t.active()) {
    // Unsaved edits are discarded here, so callers that want to keep them must save first. If
    // Cancela removed the row, the search fails and no mark is written.
    t.cancel();
    if (t.findKey({AnoBaseEstab, InscricaoEstab, PrefixoEstab})) {
      t.edit();
      t.setValue("InOpcaoAberta", "");
      t.post();
    }
    t.close();
  }
  // Lets the next showing load a row again. Encerra comes last and reports Accepted on every path;
  // what should happen next is carried by apos_.
  exibido_ = false;
  fechando_ = false;
  convencoes_->SuspendeVerificacoes(false);
  Encerra(QDialog::Accepted);
}

} // namespace gdlumo
