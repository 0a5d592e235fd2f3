// The establishment form's interplay between fields: the checks on leaving
// each field, what entering a choice or a box does, the answers that
// enable, lock or fill other fields, where the focus goes next, and the
// pick buttons.
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"

#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/estabelecimento/TCriticasEstab.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/forms/FocusRouting.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace gdlumo {

namespace {

std::string texto(const QString& q) { return platform::qstringToCp1252(q); }

bool vazia(const QLineEdit* caixa) { return Apara(texto(caixa->text())).empty(); }

} // namespace

// The exit checks, each only when its field holds something, unless said.
void TfmDadosEstab::registraSaidas() {
  // The lambdas below keep this raw pointer for as long as the checks stay registered, so
  // criticas_ must be set before this runs and must not be replaced afterwards.
  TCriticasEstab* k = criticas_.get();
  // The boxes have written their fields before any check reads them.
  auto saida = [this](QWidget* controle, std::function<bool()> verifica) {
    // True lets the focus leave the field. Out of edit state, or once the form is closing, every
    // exit passes unchecked, so a half-typed value cannot hold the clerk back from closing.
    convencoes_->Verificacao(controle, [this, verifica = std::move(verifica)] {
      if (!editando() || fechando_) return true;
      gravaCaixas();
      return verifica();
    });
  };
  auto preenchido = [this](const char* campo) { return !Apara(Valor(campo)).empty(); };
  // The order of the tests carries the rule: an empty field passes at once, a good one passes on
  // its check, and only a failed check reaches RecusaSaida, whose result becomes the answer. saida
  // may be captured by reference because seCampo is called only inside this function; what the
  // stored lambda needs later is copied.
  auto seCampo = [&saida, k, preenchido](QWidget* controle, const char* campo, std::function<bool()> verifica) {
    saida(controle, [k, preenchido, campo, verifica = std::move(verifica)] {
      return !preenchido(campo) || verifica() || k->RecusaSaida();
    });
  };

  saida(c_.meCeiVinc, [this, k] { return Apara(Valor("CoCgcVinculado")).empty() || k->CeiVinculado() || k->RecusaSaida(); });
  seCampo(c_.deRazao, "NoRazaoEstabelecimento", [k] { return k->RazaoSocial(); });
  seCampo(c_.deUsoEmpresa, "TxUsoEstabelecimento", [k] { return k->TextoUso(); });
  seCampo(c_.deLogradouro, "EdEstabelecimento", [k] { return k->Logradouro(); });
  seCampo(c_.deNumero, "NuEnderecoEstabelecimento", [k] { return k->Numero(); });
  seCampo(c_.deComplemento, "TxComplemEstabelecimento", [k] { return k->Complemento(); });
  seCampo(c_.deBairro, "NoBairroEstabelecimento", [k] { return k->Bairro(); });
  seCampo(c_.deCEP, "CoCepEstabelecimento", [k] { return k->Cep(); });
  // The name and the state follow from the code, so an emptied code empties them too; otherwise
  // the record would keep a town that no code backs.
  saida(c_.deMunicipio, [this, k, preenchido] {
    if (preenchido("CoMunicipio")) return k->Municipio() || k->RecusaSaida();
    Define("NoMunicEstabelecimento", "");
    Define("SgUf", "");
    return true;
  });
  seCampo(c_.deDDD, "NuDDD", [k] { return k->Ddd(true); });
  // An empty telephone also moves on to the e-mail; only a number that fails its check stops the
  // step.
  saida(c_.deTelefone, [this, k, preenchido] {
    if (preenchido("NuTelefone") && !k->Telefone()) return k->RecusaSaida();
    segue(c_.deEmail);
    return true;
  });
  // No test for an empty box here: the check itself decides what a blank address means.
  saida(c_.deEmail, [k] { return k->Email() || k->RecusaSaida(); });
  seCampo(c_.deCNAE, "CoCnae2", [k] { return k->Cnae(true); });
  saida(c_.deNatJuridica, [this, k, preenchido] {
    if (preenchido("CoNaturezaJuridica")) return k->Natureza(true) || k->RecusaSaida();
    c_.edTxNatJuridica->clear();
    return true;
  });
  seCampo(c_.deProprietarios, "NuProprietEstabelecimento", [k] { return k->Proprietarios(); });
  saida(c_.deDataBase, [this, k, preenchido] {
    if (preenchido("MeDataBase") && !k->MesDataBase()) return k->RecusaSaida();
    segue(c_.dgPorte->BotaoAtual());
    return true;
  });
  seCampo(c_.deDataEncerramento, "DaEncerramentoAtividade", [k] { return k->Encerramento(true); });
  // These two counts are tested on the text of the box, not on the record's field as seCampo does.
  saida(c_.dePATVincMaior5, [this, k] { return vazia(c_.dePATVincMaior5) || k->PatMaior5() || k->RecusaSaida(); });
  saida(c_.dePATVincMenor5, [this, k] { return vazia(c_.dePATVincMenor5) || k->PatMenor5() || k->RecusaSaida(); });
  // Covers indexes 0 to 4. The sixth percentage has its own exit below, because the sum is checked
  // there.
  for (size_t i = 0; i + 1 < c_.percentuais.size(); ++i)
    saida(c_.percentuais[i], [this, k, i] {
      return c_.percentuais[i]->text().isEmpty() || k->Percentual(i) || k->RecusaSaida();
    });
  // Runs even when the box is empty, since leaving the last percentage is the moment to check the
  // sum of the six. The sum is looked at only if this percentage is itself accepted.
  saida(c_.percentuais[5], [this, k] {
    if (!k->Percentual(5) || !k->SomaPercentuais()) return k->RecusaSaida();
    segue(c_.dbrCentralizada->BotaoAtual());
    return true;
  });
  // For the contributions the confirmation comes last in the chain, so the clerk is not asked
  // about a CNPJ that has just failed its own check.
  seCampo(c_.cnpjs[0], "CoCNPJSindical", [k] { return k->CnpjSindical() && k->ConfirmaSindicatoPatronal(0); });
  seCampo(c_.cnpjs[1], "CoCNPJAssociativa",
          [k] { return k->CnpjAssociativa() && k->Sindicalizacao() && k->ConfirmaSindicatoPatronal(1); });
  for (size_t i = 2; i < 4; ++i)
    seCampo(c_.cnpjs[i], i == 2 ? "CoCNPJAssistencial" : "CoCNPJConfederativa",
            [k, i] { return k->CnpjOutraContribuicao(i) && k->ConfirmaSindicatoPatronal(i); });
  seCampo(c_.dbeCNPJCentralizada, "CoCNPJCentralizada", [k] { return k->CnpjCentralizada() && k->Centralizacao(); });
  for (size_t i = 0; i < c_.valores.size(); ++i)
    saida(c_.valores[i], [this, k, i] {
      // "0,00" is what entraValor puts into an empty box, so a box merely passed through counts as
      // not filled in. Only the first value steers the focus, to the union question, whose answer
      // opens or locks the associative boxes.
      const std::string caixa = Apara(texto(c_.valores[i]->text()));
      if (!caixa.empty() && caixa != "0,00" && !k->ValorContribuicao(i)) return k->RecusaSaida();
      if (i == 0) segue(c_.dbrSindicato->BotaoAtual());
      return true;
    });
  // The exits of the choices return true on every path: they fill, lock and steer, but do not hold
  // the focus. Each leaves the focus alone while it is still inside the group, as when the clerk
  // goes from one item to another.
  saida(c_.dgPat, [this] { return patSaida(); });
  saida(c_.dgPorte, [this] { return porteSaida(); });
  saida(c_.dgOptanteSimples, [this] {
    if (!c_.dgOptanteSimples->ContemFoco()) segue(c_.dgPat->BotaoAtual());
    return true;
  });
  saida(c_.dbrCentralizada, [this] { return centralizadaSaida(); });
  saida(c_.dbrSindicato, [this] { return sindicatoSaida(); });
}

void TfmDadosEstab::focoMudou(QWidget* antigo, QWidget* novo) {
  // A handler may already have moved the focus on, which makes this change stale; the comparison
  // with focusWidget drops it. novo is null when the focus leaves the application, and a widget of
  // another window is not this form's concern.
  if (fechando_ || !novo || QApplication::focusWidget() != novo || !isAncestorOf(novo)) return;
  const bool botao = novo == c_.BtOk || novo == c_.BtVinculos || novo == c_.BtCancelar || novo == c_.BtAjuda;
  // Leaving the base-date month goes on to the size whatever the focus went
  // to: a Tab from the page's last box lands on the button bar.
  if (antigo == c_.deDataBase && botao && editando() && convencoes_->SegueAdiante()) {
    foca(c_.dgPorte->BotaoAtual());
    return;
  }
  // Only coming from outside the group is an entry. A move between two items of the same group
  // falls through to the end, where the item is noted as the last field.
  for (TGrupoEscolha* g : {c_.dbrTipoInscr, c_.dgTipoLumo, c_.dgEmAtividade, c_.dgOptanteSimples, c_.dgPorte,
                           c_.dgPat, c_.dbrCentralizada, c_.dbrSindicato})
    if (g->isAncestorOf(novo) && !(antigo && g->isAncestorOf(antigo))) {
      entraGrupo(g);
      return;
    }
  for (QLineEdit* v : c_.valores)
    if (novo == v) entraValor(v);
  if (novo == c_.meCeiVinc) {
    // The value is read before the mask changes and put back after it, so the digits already there
    // carry over to the plain twelve-place mask used for typing.
    const QString valor = c_.meCeiVinc->Valor();
    c_.meCeiVinc->DefineMascara(QStringLiteral("999999999999;0;_"));
    c_.meCeiVinc->DefineValor(valor);
  } else if (novo == c_.dbeCNPJCentralizada) {
    const std::string centralizada = Valor("CoCNPJCentralizada");
    // When both numbers share their first eight digits, only the rest is selected for overtyping.
    // In the usual layout 12.345.678/0001-95, seven characters from position 11 are 0001-95, so
    // typing replaces these and keeps 12.345.678.
    if (!centralizada.empty() && Copia(centralizada, 1, 8) == Copia(Valor("CoCgcCeiEstabelecimento"), 1, 8))
      c_.dbeCNPJCentralizada->setSelection(11, 7);
  } else if (novo == c_.dePATVincMaior5) {
    c_.dePATVincMaior5->setCursorPosition(2);
  } else if (novo == c_.InfCadDummy) {
    // A mere stop in the tab order: the focus passes straight on to the activity code of the
    // second page, and the return keeps this widget from being noted as the last field.
    foca(c_.deCNAE);
    return;
  } else if (antigo == c_.paginas->tabBar() && novo->property("passagem").toBool()) {
    // Tab from the tab of a page whose fields are all locked: nothing of the
    // page to rest on, the focus goes on.
    platform::forms::focusNextControl(novo);
    return;
  }
  // The buttons are left out so that "&Ajuda", which takes the focus when clicked, still finds the
  // field the clerk came from.
  if (!botao) ultimoCampo_ = novo;
}

// Entering a choice: the focus on the chosen item, or on the first one left
// unchosen; with nothing chosen some answers are reset. An item clicked with
// the mouse keeps the focus: the click chooses it.
void TfmDadosEstab::entraGrupo(TGrupoEscolha* grupo) {
  // Read before the focus moves, so the resets below go by the state in which the group was
  // entered.
  const bool nenhum = grupo->Indice() < 0;
  QRadioButton* botao = grupo->BotaoAtual();
  if (QApplication::focusWidget() != botao && QApplication::mouseButtons() == Qt::NoButton)
    botao->setFocus(Qt::OtherFocusReason);
  if (nenhum && editando()) {
    if (grupo == c_.dgPorte) {
      // A size the rule refuses: the save asks for a real one.
      Define("InPorte", "5");
      // Define also marks the matching item, so Desmarca has to come after it: the record holds
      // "2" while the choice shows no answer. The group stays locked until a size is clicked, when
      // AjustaSimplesPorPorte opens it for any size but the third.
      Define("InOptanteSimples", "2");
      c_.dgOptanteSimples->Desmarca();
      c_.dgOptanteSimples->setEnabled(false);
    } else if (grupo == c_.dgPat) {
      Define("InParticipaPAT", "");
    } else if (grupo == c_.dbrCentralizada) {
      Define("InCentralizada", "");
    }
  }
  // Asked afresh, because the setFocus above may have moved the focus to another item than the one
  // first entered.
  ultimoCampo_ = QApplication::focusWidget();
}

void TfmDadosEstab::entraValor(QLineEdit* caixa) {
  // An empty box is shown as "0,00", which the exit check treats as nothing entered. The whole
  // text is selected so that the first key typed replaces it.
  std::string valor = PreparaValorEdicao(texto(caixa->text()));
  caixa->setText(valor.empty() ? QStringLiteral("0,00") : platform::cp1252ToQString(valor));
  caixa->selectAll();
}

void TfmDadosEstab::tipoLumoClick(int) {
  if (!editando()) return;
  const std::string tipo = c_.dgTipoLumo->Valor();
  Define("InLumoNegEstabelecimento", tipo);
  if (tipo == "0") {
    c_.dgEmAtividade->setEnabled(false);
  } else {
    c_.dgEmAtividade->setEnabled(true);
    // With this type of inscription the message stands alone: neither the rule below nor the
    // notice about having no employees is run.
    if (ChaveVinculo().tipoInscricao == "3") {
      MostraMensagemCodigo("0133");
    } else {
      const std::string cei = CompletaComZeros(Apara(texto(c_.meCeiVinc->Valor())), 14);
      std::string r = ValidaNegativaInscricao(campo::IndicadorNegativa{tipo},
                                              campo::TipoInscricao{Valor("InInscrEstabelecimento")},
                                              campo::CeiVinculado{cei});
      // A message appears either way: the rule's own code when it objects, "1007" when it answers
      // "0000". The notice follows in both cases.
      MostraMensagemCodigo(r != "0000" ? r : "1007");
      MostraAvisoSemEmpregados(this);
    }
  }
  c_.BtVinculos->setEnabled(true);
  criticas_->Foca(c_.dgTipoLumo->BotaoAtual());
}

void TfmDadosEstab::tipoInscrClick(int) {
  if (!editando()) return;
  // The new type goes into the record first, because the check that follows works on the record.
  Define("InInscrEstabelecimento", c_.dbrTipoInscr->Valor());
  if (!criticas_->Inscricao()) criticas_->Aplica();
}

void TfmDadosEstab::encerramentoClick() {
  if (editando()) aplicaEncerramento(c_.cbEncerramento->isChecked());
}

// The indicator, the date and the lock of the date's box change together: "1" opens the box, "2"
// empties the date and locks it, so a date cannot remain on an establishment not marked as closed.
// The year panel is derived from the date and is therefore updated last.
void TfmDadosEstab::aplicaEncerramento(bool encerrou) {
  if (encerrou) {
    DefineEstadoCaixa(c_.deDataEncerramento, EstadoCaixa::Editavel);
    Define("InEncerramentoAtividade", "1");
  } else {
    Define("InEncerramentoAtividade", "2");
    Define("DaEncerramentoAtividade", "");
    DefineEstadoCaixa(c_.deDataEncerramento, EstadoCaixa::Bloqueada);
  }
  AtualizaAnoBase();
}

void TfmDadosEstab::porteClick() {
  if (!editando()) return;
  Define("InPorte", c_.dgPorte->Valor());
  AjustaSimplesPorPorte();
}

void TfmDadosEstab::AjustaSimplesPorPorte() {
  // Indexes count from zero, so 2 is the third size and -1 means none chosen. The first two sizes
  // only unlock the Simples choice and leave its field as it stands.
  switch (c_.dgPorte->Indice()) {
  case 2:
    // Neither micro nor small: not in the Simples regime.
    Define("InOptanteSimples", "2");
    c_.dgOptanteSimples->Desmarca();
    c_.dgOptanteSimples->setEnabled(false);
    break;
  case -1:
    c_.dgOptanteSimples->setEnabled(true);
    c_.dgOptanteSimples->Desmarca();
    Define("InOptanteSimples", "");
    break;
  default:
    c_.dgOptanteSimples->setEnabled(true);
  }
}

void TfmDadosEstab::patClick() {
  if (!editando()) return;
  Define("InParticipaPAT", c_.dgPat->Valor());
  // A "1" changes nothing else here; patSaida opens the panel when the clerk moves on. Any other
  // answer locks it and empties the two counts and the six percentages, so the record keeps no
  // figures for a programme the company is not in.
  if (Valor("InParticipaPAT") == "1") return;
  c_.paPAT->setEnabled(false);
  for (const char* campo : {"NuVinculoPatMaior5", "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha",
                            "PoRefeicaoTransportadora", "PoRefeicaoConvenio", "PoCestaAlimento",
                            "PoAlimentacaoConvenio"})
    Define(campo, "");
}

bool TfmDadosEstab::patSaida() {
  // Going back or to the tabs, nothing is asked: the clerk is not going on
  // to the next page's fields.
  if (c_.dgPat->ContemFoco() || !convencoes_->SegueAdiante()) return true;
  std::string pat = c_.dgPat->Valor();
  // Left unanswered, the question is put directly, and anything but Yes is stored as "2".
  if (pat.empty()) {
    const bool participa =
        platform::showMessage(QStringLiteral("A empresa participa do PAT ?"), platform::DialogType::Confirmation,
                              platform::Button::Yes | platform::Button::No) == platform::Result::Yes;
    pat = participa ? "1" : "2";
    Define("InParticipaPAT", pat);
  }
  if (pat == "1") {
    // Enabled before the focus is sent there, since a disabled widget cannot take it. foca is
    // enough here: the test at the top has already ruled out going back.
    c_.paPAT->setEnabled(true);
    foca(c_.dePATVincMaior5);
  } else {
    foca(c_.dbrCentralizada->BotaoAtual());
  }
  return true;
}

bool TfmDadosEstab::porteSaida() {
  if (c_.dgPorte->ContemFoco()) return true;
  // A size that locks the Simples choice leaves nothing to answer there, so the focus skips to the
  // PAT question.
  if (c_.dgOptanteSimples->isEnabled()) segue(c_.dgOptanteSimples->BotaoAtual());
  else segue(c_.dgPat->BotaoAtual());
  return true;
}

bool TfmDadosEstab::centralizadaSaida() {
  if (c_.dbrCentralizada->ContemFoco() || !editando()) return true;
  ativaPagina(kSindicais);
  const std::string centralizada = c_.dbrCentralizada->Valor();
  if (centralizada == "1") {
    // The CNPJ passed is a fixed word, not the content of the box: at this point only the type of
    // inscription and the answer are in question. The number itself is checked when its box is
    // left.
    std::string r = ValidaCentralizadora(campo::TipoInscricao{Valor("InInscrEstabelecimento")},
                                         campo::CnpjCentralizada{"centralizado"},
                                         campo::IndicadorCentralizada{Valor("InCentralizada")}, VarianteArquivo::Nao);
    if (r != "0000") {
      // A CEI establishment pays its own.
      MostraMensagemCodigo(r);
      // The refused "1" is turned into "2", with the centralizing CNPJ emptied and locked. foca,
      // unlike segue, goes to the first contribution whichever way the clerk was heading.
      convencoes_->DefinePermiteMudarPagina(false);
      Define("CoCNPJCentralizada", "");
      DefineEstadoCaixa(c_.dbeCNPJCentralizada, EstadoCaixa::Bloqueada);
      Define("InCentralizada", "2");
      foca(c_.cnpjs[0]);
      return true;
    }
    DefineEstadoCaixa(c_.dbeCNPJCentralizada, EstadoCaixa::Editavel);
    // With the contribution centralized, the establishment's own union CNPJ and value are dropped
    // and locked. The box shows "0,00" while the field takes nine digits without a comma.
    Define("CoCNPJSindical", "");
    DefineEstadoCaixa(c_.cnpjs[0], EstadoCaixa::Bloqueada);
    c_.valores[0]->setText(QStringLiteral("0,00"));
    Define("VaGlobalSindical", "000000000");
    DefineEstadoCaixa(c_.valores[0], EstadoCaixa::Bloqueada);
    // Offers the first eight digits of the establishment's own number as a start, 12345678 from
    // 12345678000195, but only if the field is empty, so a number already given is kept. On
    // entering the box, focoMudou finds these digits equal and selects what follows them.
    if (Valor("InInscrEstabelecimento") == "1" && Apara(Valor("CoCNPJCentralizada")).empty())
      Define("CoCNPJCentralizada", Copia(Valor("CoCgcCeiEstabelecimento"), 1, 8));
    // The box was locked when Tab passed it: the clerk goes on there.
    segue(c_.dbeCNPJCentralizada);
  } else if (centralizada == "2") {
    // The reverse of the branch above: the centralizing CNPJ is emptied and locked, and the
    // establishment's own union boxes open again.
    c_.dbeCNPJCentralizada->clear();
    Define("CoCNPJCentralizada", "");
    DefineEstadoCaixa(c_.dbeCNPJCentralizada, EstadoCaixa::Bloqueada);
    DefineEstadoCaixa(c_.cnpjs[0], EstadoCaixa::Editavel);
    DefineEstadoCaixa(c_.valores[0], EstadoCaixa::Editavel);
    segue(c_.cnpjs[0]);
  } else {
    DefineEstadoCaixa(c_.dbeCNPJCentralizada, EstadoCaixa::Editavel);
    Define("InCentralizada", "");
    segue(c_.dbeCNPJCentralizada);
  }
  return true;
}

bool TfmDadosEstab::sindicatoSaida() {
  if (c_.dbrSindicato->ContemFoco() || !editando()) return true;
  const std::string sindicalizada = c_.dbrSindicato->Valor();
  // No answer clears the field but leaves the associative boxes as they are and does not steer the
  // focus.
  if (sindicalizada.empty()) {
    Define("InSindicalizada", "");
  } else if (sindicalizada == "2") {
    // Not a member: the associative CNPJ and value are emptied and greyed, and the focus skips
    // them to the assistential CNPJ, index 2.
    Define("CoCNPJAssociativa", "");
    Define("VaGlobalAssociativa", "");
    DefineEstadoCaixa(c_.cnpjs[1], EstadoCaixa::FaceBotao);
    DefineEstadoCaixa(c_.valores[1], EstadoCaixa::FaceBotao);
    c_.valores[1]->setText(QStringLiteral("0,00"));
    segue(c_.cnpjs[2]);
  } else {
    DefineEstadoCaixa(c_.cnpjs[1], EstadoCaixa::Editavel);
    DefineEstadoCaixa(c_.valores[1], EstadoCaixa::Editavel);
    segue(c_.cnpjs[1]);
  }
  return true;
}

void TfmDadosEstab::municipioClick() {
  if (!editando()) return;
  c_.deMunicipio->setFocus(Qt::OtherFocusReason);
  if (QApplication::focusWidget() != c_.deMunicipio) return; // the field left was refused
  // What was typed but not yet written must reach the row, because the pick window is handed the
  // row's field. The box is refreshed only if something was picked.
  gravaCaixas();
  if (TfrmT8Munic* municipios = frmT8Munic())
    if (municipios->SelecionaMunicipio(linha().fieldByName("CoMunicipio"))) mostraCampo("CoMunicipio");
  // The box's exit check fills the name and the state. It runs here: the
  // pick window took the focus away, so no exit from the box follows.
  if (!convencoes_->VerificaCampo(c_.deMunicipio)) return;
  // The town's name and state come from the code, so the next field to fill is the area code.
  criticas_->Foca(c_.deDDD);
}

// The pick windows of the activity and of the legal nature: as for the
// municipality, the code's box is the field left for the pick, and the clerk
// goes on from its page at the field that follows.
void TfmDadosEstab::cnaeClick() {
  if (!editando()) return;
  c_.deCNAE->setFocus(Qt::OtherFocusReason);
  if (QApplication::focusWidget() != c_.deCNAE) return; // the field left was refused
  gravaCaixas();
  // If there is no pick window, the check still runs on the code already in the record. Unlike the
  // exit check, it also runs when that code is empty.
  if (TfmSelecaoCodigo* cnae = fmTb8Cnae()) {
    cnae->exec();
    mostraCampo("CoCnae2");
  }
  if (!criticas_->Cnae(true)) {
    criticas_->Aplica();
    return;
  }
  criticas_->Foca(c_.deNatJuridica);
}

void TfmDadosEstab::naturezaClick() {
  if (!editando()) return;
  c_.deNatJuridica->setFocus(Qt::OtherFocusReason);
  if (QApplication::focusWidget() != c_.deNatJuridica) return; // the field left was refused
  gravaCaixas();
  {
    // The inner block destroys the pick window before the check, so it is gone when a message or a
    // change of focus follows.
    TfmSelecaoCodigo naturezas(TabelaSelecao::NaturezaJuridica, this);
    naturezas.exec();
  }
  mostraCampo("CoNaturezaJuridica");
  // The same rule as on leaving the box: an empty code is accepted and only clears the
  // description, and a filled one must pass its check before the focus goes on.
  if (Apara(Valor("CoNaturezaJuridica")).empty()) {
    c_.edTxNatJuridica->clear();
  } else if (!criticas_->Natureza(true)) {
    criticas_->Aplica();
    return;
  }
  criticas_->Foca(c_.deProprietarios);
}

} // namespace gdlumo
