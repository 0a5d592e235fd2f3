// The checks of the union contributions' beneficiaries, the membership, the
// work municipality, the disability, the work-card series, the court permit
// of a worker under 16 and the salary some bonds require.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <stdexcept>

namespace gdlumo {

namespace {

using Pagina = TfmDadosEmpreg::Pagina;

bool aceito(const std::string& r) { return r == "0000"; }

// The backslashes make the separators literal characters. This text also serves as the mark of a
// box already switched: CriticaCnpjContribuicao compares the box's mask with it and leaves the box
// alone when they are equal.
const char* const kMascaraCnpjVerificado = "99\\.999\\.999\\/9999\\-99;0;";
std::string texto(const QString& q) { return TextoDaCaixa(q); }

bool pergunta(const char* textoUtf8) {
  // Only the Yes button counts as consent; any other result of the dialog is taken as a no.
  return platform::showMessage(QString::fromUtf8(textoUtf8), platform::DialogType::Confirmation,
                               platform::Button::Yes | platform::Button::No) == platform::Result::Yes;
}

} // namespace

// One row per contribution, with the names of its fields and boxes, its kind and whether the plain
// "0000" answer is accepted. The row order is fixed by the callers, which test for 0 (union tax),
// 1 and 2 (the associatives) and 4 (confederative). The rows are static, so the reference handed
// out stays valid.
const TCriticasEmpreg::Contribuicao& TCriticasEmpreg::contribuicao(int membro) {
  static const Contribuicao membros[] = {
      {"CoCNPJSindical", "deCNPJSindical", "deValorSindical", "VaGlobalSindical", TipoContribuicao::Sindical, true},
      {"CoCNPJPrimAssociativa", "deCNPJPrimeiroAssociativa", "devalorPrimeiroAssociativa",
       "VaGlobalPrimAssociativa", TipoContribuicao::Associativa, true},
      {"CoCNPJSegAssociativa", "deCNPJSegundoAssociativa", "deValorSegundoAssociativa", "VaGlobalSegAssociativa",
       TipoContribuicao::Associativa, true},
      {"CoCNPJAssistencial", "deCNPJAssistencial", "deValorAssistencial", "VaGlobalAssistencial",
       TipoContribuicao::Assistencial, false},
      {"CoCNPJConfederativa", "deCNPJConfederativa", "deValorConfederativa", "VaGlobalConfederativa",
       TipoContribuicao::Confederativa, false},
  };
  // The limit goes with the number of rows above; a new row needs a new limit, or it cannot be
  // reached.
  if (membro < 0 || membro > 4) throw std::out_of_range("contribution member");
  return membros[membro];
}

// A head-office CNPJ of the right kind, not the establishment's own; the
// two associatives not the same union.
bool TCriticasEmpreg::CriticaCnpjContribuicao(int membro) {
  const Contribuicao& c = contribuicao(membro);
  const std::string cnpj = Apara(valor(c.campoCnpj));
  // A blank CNPJ passes here. Whether an associative one is required is decided by
  // CriticaSindicalizadoAssociativa.
  if (cnpj.empty()) return true;
  // The confederative CNPJ is compared with the link's own establishment
  // field, which a new link gets only from the save.
  const std::string estabelecimento = membro == 4 ? valor("CoCgcCeiEstabelecimento")
                                                  : dmEntradaDados()->ta8Empresa.value("CoCgcCeiEstabelecimento");
  const Recusa falha{.pagina = Pagina::kSindicais, .foco = caixa(c.caixaCnpj)};
  std::string r = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{cnpj}, campo::Inscricao{estabelecimento},
                                                 Registro::Empregado);
  if (!aceito(r)) return recusa(r, falha);
  r = ValidaCnpjContribuicao(campo::CnpjContribuicao{cnpj}, c.tipo, Registro::Empregado, PermiteZeros::Nao);
  // "0050" and "0051" count as acceptance for every contribution. "0000" does so just for members
  // 0, 1 and 2, whose row says so; for 3 and 4 it falls to the refusal below.
  const bool aceitoMembro = r == "0050" || r == "0051" || (c.aceitaZeros && aceito(r));
  if (!aceitoMembro) return recusa(r, falha);
  // The comparison is made from the second associative's side, after its own CNPJ has passed the
  // rules above, and a clash sends the user to the second box.
  if (membro == 2) {
    r = ValidaAssociativasDistintas(campo::CnpjContribuicao{valor("CoCNPJPrimAssociativa")},
                                    campo::CnpjContribuicao{valor("CoCNPJSegAssociativa")});
    if (!aceito(r)) return recusa(r, falha);
  }
  // A CNPJ that passed shows with separators that are always these, not the
  // locale's (its box keeps them for the rest of the run).
  if (auto* mascarada = qobject_cast<TCaixaMascara*>(caixa(c.caixaCnpj));
      mascarada && mascarada->MascaraAntiga() != QLatin1String(kMascaraCnpjVerificado)) {
    // The value is taken out before the mask changes and put back after it, so that what the user
    // typed is carried over to the new mask.
    const QString guardado = mascarada->Valor();
    mascarada->DefineMascara(QLatin1String(kMascaraCnpjVerificado));
    mascarada->DefineValor(guardado);
  }
  return true;
}

// A CNPJ outside the workers' unions is confirmed by the user; the registry
// authority's own CNPJ needs no confirmation as the union tax's.
bool TCriticasEmpreg::confirmaSindicatoLaboral(int membro) {
  const Contribuicao& c = contribuicao(membro);
  const std::string cnpj = Apara(valor(c.campoCnpj));
  if (cnpj.empty() || aceito(ValidaCnpjSindicatoTrabalhadores(cnpj))) return true;
  // The exemption holds for member 0 alone; the same CNPJ in another contribution still brings up
  // the question.
  if (membro == 0 && cnpj == "11222333004250") return true;
  if (pergunta("Este campo deve ser preenchido obrigatoriamente com o CNPJ da entidade sindical laboral. Confirma?"))
    return true;
  // Refused without a code, since the question itself has already told the user what is wrong.
  return recusa("", {.pagina = Pagina::kSindicais, .foco = caixa(c.caixaCnpj)});
}

bool TCriticasEmpreg::SaidaCnpjContribuicao(int membro) {
  // Membership comes first because it decides whether an associative CNPJ may be there at all.
  // After it, the confirmation is asked only for a CNPJ that the rules accepted, so the user is
  // not asked to confirm one that is about to be refused.
  if ((membro == 1 || membro == 2) && !CriticaSindicalizadoAssociativa(membro)) return false;
  return CriticaCnpjContribuicao(membro) && confirmaSindicatoLaboral(membro);
}

// The associative contributions follow the membership answer.
bool TCriticasEmpreg::CriticaSindicalizadoAssociativa(int membro) {
  const std::string sindicalizado = Apara(valor("InSindicalizadoVinculo"));
  QLineEdit* primeiroCnpj = caixa("deCNPJPrimeiroAssociativa");
  QLineEdit* segundoCnpj = caixa("deCNPJSegundoAssociativa");
  // For the second associative only a "2" matters. An answer of "1" needs no second union, and a
  // missing answer is dealt with in the part for the first one below.
  if (membro == 2) {
    if (sindicalizado != "2") return true;
    f_.ativaPagina(Pagina::kSindicais);
    DefineEstadoCaixa(segundoCnpj, EstadoCaixa::Bloqueada);
    DefineEstadoCaixa(caixa("deValorSegundoAssociativa"), EstadoCaixa::Bloqueada);
    if (Apara(valor("CoCNPJSegAssociativa")).empty()) return true;
    // Both boxes were locked just above, but a CNPJ is still stored. Its box is opened again so
    // that the user can erase it; the value box stays locked.
    DefineEstadoCaixa(segundoCnpj, EstadoCaixa::Editavel);
    return recusa("3757", {.pagina = Pagina::kSindicais, .foco = segundoCnpj});
  }
  const bool temCnpj = !Apara(valor("CoCNPJPrimAssociativa")).empty();
  f_.ativaPagina(Pagina::kSindicais);
  if (sindicalizado == "1") {
    DefineEstadoCaixa(primeiroCnpj, EstadoCaixa::Editavel);
    DefineEstadoCaixa(caixa("devalorPrimeiroAssociativa"), EstadoCaixa::Editavel);
    // A member must name at least the first union. The boxes are opened before this refusal, so
    // the user arrives at one that can be filled.
    if (!temCnpj) return recusa("3702", {.pagina = Pagina::kSindicais, .foco = primeiroCnpj});
    return true;
  }
  if (sindicalizado == "2") {
    for (const char* nome : {"deCNPJPrimeiroAssociativa", "devalorPrimeiroAssociativa", "deCNPJSegundoAssociativa",
                             "deValorSegundoAssociativa"})
      DefineEstadoCaixa(caixa(nome), EstadoCaixa::Bloqueada);
    if (!temCnpj) return true;
    // As with the second associative, the leftover CNPJ has to be reachable to be erased. Of the
    // four boxes just locked, this is the one opened again.
    DefineEstadoCaixa(primeiroCnpj, EstadoCaixa::Editavel);
    return recusa("3757", {.pagina = Pagina::kSindicais, .foco = primeiroCnpj});
  }
  // Not answered: the user is taken to "Sim", still unchosen.
  TGrupoEscolha* grupo = f_.escolhas_.at("InSindicalizadoVinculo");
  grupo->Desmarca();
  return recusa("3724", {.pagina = Pagina::kSindicais, .foco = grupo->Botao(0)});
}

// Leaving the membership choice: "Não" erases the associatives.
bool TCriticasEmpreg::SaidaSindicalizado() {
  TGrupoEscolha* grupo = f_.escolhas_.at("InSindicalizadoVinculo");
  const std::string escolhido = grupo->Valor();
  const char* const associativas[] = {"deCNPJPrimeiroAssociativa", "devalorPrimeiroAssociativa",
                                      "deCNPJSegundoAssociativa", "deValorSegundoAssociativa"};
  // With no choice made, the blank is stored and the associative boxes keep the state they had.
  // The missing answer is refused later, by CriticaSindicalizadoAssociativa.
  if (escolhido.empty()) {
    f_.Define("InSindicalizadoVinculo", "");
    return true;
  }
  f_.Define("InSindicalizadoVinculo", escolhido);
  if (escolhido == "2") {
    // The stored values go before the boxes are closed. A CNPJ left behind would make
    // CriticaSindicalizadoAssociativa refuse the link with "3757" for a user who has just said no.
    for (const char* campo :
         {"CoCNPJPrimAssociativa", "VaGlobalPrimAssociativa", "CoCNPJSegAssociativa", "VaGlobalSegAssociativa"})
      f_.Define(campo, "");
    caixa("devalorPrimeiroAssociativa")->setText(QStringLiteral("0,00"));
    caixa("deValorSegundoAssociativa")->setText(QStringLiteral("0,00"));
    for (const char* nome : associativas) {
      DefineEstadoCaixa(caixa(nome), EstadoCaixa::FaceBotao);
      // The look alone would leave the boxes in the tab order, so the focus is taken from them
      // too. The other branch has to restore both.
      caixa(nome)->setFocusPolicy(Qt::NoFocus);
    }
    Segue(caixa("deCNPJAssistencial"));
  } else {
    for (const char* nome : associativas) {
      DefineEstadoCaixa(caixa(nome), EstadoCaixa::Editavel);
      caixa(nome)->setFocusPolicy(Qt::StrongFocus);
    }
    Segue(caixa("deCNPJPrimeiroAssociativa"));
  }
  return true;
}

// A code too short to be one is left for the save; a known one brings its
// name and state.
bool TCriticasEmpreg::CriticaMunicipioTrabalho() {
  const std::string municipio = Apara(valor("CoMunicipioTrabalho"));
  const std::string r = ValidaMunicipioTrabalho(municipio);
  // This pass comes before any lookup, so the municipality's name and state keep whatever they
  // held.
  if (r == "0040") return true;
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kVinculo, .foco = caixa("deMunicipioTrabalho")});
  TdmGDLumo* codigos = dmGDLumo();
  if (!codigos) return true;
  if (!codigos->taMunicipio.active()) codigos->taMunicipio.open();
  // A code that the table does not have leaves the name as it was, and the state is still looked
  // up below.
  if (codigos->taMunicipio.findKey({municipio})) f_.Define("NoMunicipioTrabalho", codigos->taMunicipio.value("NoMunicipio"));
  if (!codigos->taUF.active()) codigos->taUF.open();
  // The first two digits of the municipality's code are the key of its state: a code that begins
  // with 35 is looked up as "35".
  if (codigos->taUF.findKey({municipio.substr(0, 2)})) {
    std::string uf = codigos->taUF.value("SgUf");
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(uf.begin(), uf.end(), uf.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    f_.Define("SgUfTrabalho", uf);
  }
  return true;
}

bool TCriticasEmpreg::CriticaTipoDeficiencia(bool) {
  const std::string r = ValidaTipoDeficiencia(campo::TipoDeficiencia{valor("CoDeficienteFisico")},
                                              campo::IndicadorDeficiencia{valor("InDeficienteFisico")},
                                              VarianteArquivo::Nao);
  // A refusal returns the user to the yes or no answer, at the button now chosen, not to the box
  // of the kind.
  if (!aceito(r))
    return recusa(r, {.pagina = Pagina::kDadosPessoais,
                      .foco = f_.escolhas_.at("InDeficienteFisico")->BotaoAtual()});
  // No text field goes with this description, so the null name makes descreve skip the stored copy
  // and the length of 0 is not used.
  descreve("edTxDeficiente", &TdmGDLumo::taDeficiente, "CoDeficienteFisico", "NoTipoDeficiencia", nullptr, 0);
  return true;
}

// Leaving the disability choice: "Sim" opens the kind, anything else
// closes it.
bool TCriticasEmpreg::SaidaDeficiencia() {
  TGrupoEscolha* grupo = f_.escolhas_.at("InDeficienteFisico");
  const std::string escolhido = grupo->Valor();
  QLineEdit* tipo = caixa("deDeficiente");
  QLineEdit* descricao = caixa("edTxDeficiente");
  f_.ativaPagina(Pagina::kDadosPessoais);
  if (escolhido == "1") {
    // The old description is cleared below and stays blank until CriticaTipoDeficiencia accepts a
    // kind and looks it up again.
    f_.Define("InDeficienteFisico", "1");
    DefineEstadoCaixa(tipo, EstadoCaixa::Editavel);
    f_.Controle("sbDeficiente")->setEnabled(true);
    descricao->clear();
    Segue(tipo);
    return true;
  }
  DefineEstadoCaixa(tipo, EstadoCaixa::Bloqueada);
  f_.Controle("sbDeficiente")->setEnabled(false);
  // Any answer but "1", a missing one included, stores "0" as the kind, so that a kind chosen
  // before does not stay with a worker who is no longer marked as disabled. The answer itself is
  // stored as it is, even when blank.
  f_.Define("CoDeficienteFisico", "0");
  f_.Define("InDeficienteFisico", escolhido);
  tipo->clear();
  descricao->clear();
  descricao->setReadOnly(true);
  Segue(f_.Controle("cbSexo"));
  return true;
}

bool TCriticasEmpreg::CriticaSerieCtps() {
  const std::string serie = Apara(valor("SeCartTrabEmpregado"));
  const std::string numero = Apara(valor("NuCartTrabEmpregado"));
  const std::string nacionalidade = Apara(valor("CoNacionalidade"));
  const Recusa naSerie{.pagina = Pagina::kDadosPessoais, .foco = caixa("deCarteiraTrabSerie")};
  std::string r = ValidaSerieCtps(serie);
  if (!aceito(r)) return recusa(r, naSerie);
  r = ValidaCtpsNumeroSerie(campo::NumeroCtps{numero}, campo::SerieCtps{serie});
  // This is the one answer about the pair that points to the number, so the user goes to the
  // number's box; the other refusals go to the series.
  if (r == "3723") return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deCarteiraTrab")});
  if (!aceito(r)) return recusa(r, naSerie);
  // The format rule compares series, number and nationality, and is asked only when both parts are
  // filled. A card left wholly or partly blank has been judged by the rules above.
  if (!numero.empty() && !serie.empty()) {
    r = ValidaSerieCtpsFormato(campo::SerieCtps{serie}, campo::Nacionalidade{nacionalidade},
                               campo::NumeroCtps{numero});
    if (!aceito(r)) return recusa(r, naSerie);
  }
  return true;
}

// A worker admitted under 16: the permit is asked for; refused twice, the
// link may be deleted.
bool TCriticasEmpreg::CriticaAlvara() {
  // The four values are kept as a snapshot for the steps that follow: alvaraConfirmado takes the
  // bond from it, and SaidaAlvara takes all but the admission date. This check must therefore have
  // run for the current link before those two are used.
  alvara_ = {Apara(valor("InAlvaraEmpregado")), Apara(valor("DaNascimentoEmpregado")), Apara(valor("CoVinculo")),
             Apara(valor("DaAdmissaoEmpregado"))};
  const std::string r =
      ValidaMenorAprendizAlvara(campo::IndicadorAlvara{alvara_.alvara}, campo::DataNascimento{alvara_.nascimento},
                                campo::Vinculo{alvara_.vinculo}, campo::DataAdmissao{alvara_.admissao});
  const char* const questao = "Existe alvará autorizando menor de 16 anos de idade ?";
  if (r == "3133") {
    f_.ativaPagina(Pagina::kVinculo);
    // A yes to either question ends in alvaraConfirmado; the flag tells it which question was
    // answered, as that decides where a refused apprentice is sent.
    if (pergunta(questao)) return alvaraConfirmado(true);
    MostraMensagemCodigo("3533");
    if (pergunta(questao)) return alvaraConfirmado(false);
    // Any answer other than "mrNo" deletes the link. It still ends as a refusal, so the caller
    // does not go on with a link that is gone.
    if (MostraMensagemCodigo("3532") != "mrNo") {
      f_.ExcluiVinculoMenor();
      return recusa("", {.mantemPermissao = true});
    }
    // The user keeps the link, so the missing permit is recorded as "2" and the check still
    // refuses, naming neither page nor box.
    f_.Define("InAlvaraEmpregado", "2");
    return recusa("", {});
  }
  if (r == "3531") {
    MostraMensagemCodigo("3531");
    if (MostraMensagemCodigo("3532") != "mrNo") return true;
    f_.Define("InAlvaraEmpregado", "2");
    return recusa("", {.pagina = Pagina::kDadosPessoais, .foco = caixa("deNomeEmpregado")});
  }
  return true;
}

bool TCriticasEmpreg::alvaraConfirmado(bool primeiraPergunta) {
  // For every bond but "55" the yes is simply recorded: the permit becomes "1" and its group is
  // enabled.
  if (alvara_.vinculo != "55") {
    f_.Controle("dgAlvara")->setEnabled(true);
    f_.Define("InAlvaraEmpregado", "1");
    return true;
  }
  // An apprentice needs no permit.
  f_.ativaPagina(Pagina::kVinculo);
  MostraMensagemCodigo("3531");
  if (MostraMensagemCodigo("3532") != "mrNo") return true;
  f_.Define("InAlvaraEmpregado", "2");
  // After the first question the user is taken to the name on the personal page; after the second
  // the refusal names no page or box.
  if (primeiraPergunta) return recusa("", {.pagina = Pagina::kDadosPessoais, .foco = caixa("deNomeEmpregado")});
  return recusa("", {});
}

// Leaving the permit choice with "Não" for a worker who needs one.
bool TCriticasEmpreg::SaidaAlvara() {
  if (f_.escolhas_.at("InAlvaraEmpregado")->Valor() != "2") return true;
  // The permit, birth and bond are those of the last CriticaAlvara, so the permit judged is the
  // one from before the "Não" just chosen. The admission date alone is read anew, and a date
  // corrected since then is taken into account.
  const std::string r = ValidaMenorAprendizAlvara(
      campo::IndicadorAlvara{alvara_.alvara}, campo::DataNascimento{alvara_.nascimento},
      campo::Vinculo{alvara_.vinculo}, campo::DataAdmissao{valor("DaAdmissaoEmpregado")});
  // Only the answer that asks for a permit matters here; with any other the "Não" stands and the
  // user may leave.
  if (r != "3133") return true;
  f_.ativaPagina(Pagina::kVinculo);
  MostraMensagemCodigo("3533");
  if (MostraMensagemCodigo("3532") != "mrNo") {
    f_.ExcluiVinculoMenor();
    // The link has just been deleted, so the leaving is refused without naming a page or box in
    // it.
    return recusa("", {.mantemPermissao = true});
  }
  f_.Define("InAlvaraEmpregado", "2");
  return recusa("", {.pagina = Pagina::kDadosPessoais, .foco = caixa("deNomeEmpregado")});
}

// Whatever the rule found, the user is told that the bond requires a
// salary.
bool TCriticasEmpreg::CriticaSalarioObrigatorio() {
  // The amount is taken from the box and turned into cents, so the rule sees the salary now on the
  // screen, stored or not.
  const std::string salario = Apara(ConverteValorCentavos(texto(caixa("edSalario")->text())));
  const std::string r = ValidaSalarioObrigatorio(
      campo::Vinculo{Apara(valor("CoVinculo"))}, campo::ValorCentavos{salario},
      campo::InicioAfastamento{Apara(valor("DaInicioprimeiroAfas"))},
      campo::FimAfastamento{Apara(valor("DaFinalPrimeiroAfas"))});
  if (aceito(r)) return true;
  // The fixed "0232" takes the place of the rule's own answer in r. It leads to the same box, with
  // the same permission kept, as the "0232" case of CriticaTipoSalario.
  return recusa("0232", {.pagina = Pagina::kAdmissao, .mantemPermissao = true, .foco = caixa("edSalario")});
}

} // namespace gdlumo
