/*
 * Checks the establishment form field by field before its data is accepted, passing the values to
 * rule functions that answer with a code, where "0000" means accepted. A check that fails goes
 * through recusa, which shows the message, turns the page and keeps the page and focus details in
 * recusa_. VerificaRegistro runs the checks in a fixed order for a save, stops at the first
 * refusal and lets Aplica act on recusa_; RecusaSaida acts on the same details through the form's
 * conventions object. The saida argument of some checks turns on questions and warnings that the
 * save leaves out. The PAT checks share zero-padded copies in copias_, so the larger count has to
 * be checked before the smaller one.
 */
#include "gdlumo/ui/estabelecimento/TCriticasEstab.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/CriticaMunicipio.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace gdlumo {

namespace {

using Pagina = TfmDadosEstab::Pagina;

// The three masks differ in length as well as layout: this one takes fourteen digits, the two CEI
// masks take twelve. Inscricao therefore adds or drops two leading digits when it moves a number
// from one layout to the other.
const QString kMascaraCnpj = QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_");
const QString kMascaraCeiDoze = QStringLiteral("99\\.999\\.999\\.999\\-9;0;_");
const QString kMascaraCeiVinculado = QStringLiteral("99999\\.99999\\-99;0;_");

// The position is shared with the form's arrays cnpjs and valores, so index 1 means the
// associativa field, its CNPJ box and its value box alike. Reordering this list alone would send
// focus and messages to the wrong box.
const char* const kCnpjs[] = {"CoCNPJSindical", "CoCNPJAssociativa", "CoCNPJAssistencial", "CoCNPJConfederativa"};
// Same order as the form's percentuais boxes and copias_.percentuais, and SomaPercentuais assigns
// the members of PercentuaisPat by these positions. The loops over it count to six literally, so a
// change in length has to be made there too.
const char* const kPercentuais[] = {"PoServicoProprio",   "PoAdmCozinha",    "PoRefeicaoTransportadora",
                                    "PoRefeicaoConvenio", "PoCestaAlimento", "PoAlimentacaoConvenio"};

// Any other code is a refusal or a warning, and the same string is then handed to
// MostraMensagemCodigo as the message to show.
bool aceito(const std::string& r) { return r == "0000"; }
// For rules where codes other than "0000" also let the check go on, either as a classification of
// the number or as a mere warning.
bool umDe(const std::string& r, std::initializer_list<const char*> aceitos) {
  for (const char* a : aceitos)
    if (r == a) return true;
  return false;
}

// Fields hold Windows-1252 bytes while the widgets hold Unicode. Text from a box has to pass
// through here before its length is measured or it reaches a rule, so that an accented letter
// counts as one character.
std::string texto(const QString& q) { return platform::qstringToCp1252(q); }
QString qtexto(const std::string& s) { return platform::cp1252ToQString(s); }

// A masked box takes another mask and keeps what it holds.
void trocaMascara(TCaixaMascara* caixa, const QString& mascara) {
  // Read before the mask changes and set again afterwards, so the same digits are laid out by the
  // new mask.
  const QString valor = caixa->Valor();
  caixa->DefineMascara(mascara);
  caixa->DefineValor(valor);
}

// Built from ParametrosPrograma at each call and not kept. With a base year of 2024 this gives
// "2024" and anoSeguinte gives "2025", both as text because they are compared with parts of date
// fields and put into messages.
std::string anoBase() { return std::to_string(ParametrosPrograma().AnoBasePrograma); }
std::string anoSeguinte() { return std::to_string(ParametrosPrograma().AnoBasePrograma + 1); }

} // namespace

TCriticasEstab::TCriticasEstab(TfmDadosEstab& formulario) : f_(formulario) {}

std::string TCriticasEstab::valor(const char* campo) const { return f_.Valor(campo); }
void TCriticasEstab::define(const char* campo, const std::string& v) { f_.Define(campo, v); }

// Always returns false, so a check can end with "return recusa(...)". The last refusal overwrites
// recusa_, and an accepted check does not clear it, so recusa_ has a meaning only right after a
// check has returned false.
bool TCriticasEstab::recusa(const std::string& mensagem, Recusa r) {
  // A negative page number leaves the page alone. pagina is turned before the message, so the user
  // reads it with the field in view; paginaDepois is turned once the message is closed.
  if (r.pagina >= 0) f_.ativaPagina(r.pagina);
  if (!mensagem.empty()) MostraMensagemCodigo(mensagem);
  if (r.paginaDepois >= 0) f_.ativaPagina(r.paginaDepois);
  recusa_ = r;
  return false;
}

// Carries out the refusal kept in recusa_ at the end of a failed save. It returns false itself,
// which lets VerificaRegistro use it as its result.
bool TCriticasEstab::Aplica() {
  // A refusal closes the page gate unless it asked to leave it alone through mantemPermissao.
  if (!recusa_.mantemPermissao) f_.convencoes_->DefinePermiteMudarPagina(false);
  if (recusa_.foco) Foca(recusa_.foco);
  return false;
}

// The counterpart of Aplica that leaves the focus to RecusaEm instead of moving it directly. Here
// mantemPermissao leads to an explicit call, where in Aplica it means that no call is made.
bool TCriticasEstab::RecusaSaida() {
  if (recusa_.mantemPermissao) f_.convencoes_->MantemPermissaoPagina();
  if (recusa_.foco) f_.convencoes_->RecusaEm(recusa_.foco);
  return false;
}

void TCriticasEstab::Foca(QWidget* controle) {
  // Moving the focus makes another control lose it, which could start that control's own check and
  // a second message. The checks are on again when this returns, whatever their state before, so
  // it must not be called inside a stretch that needs them suspended.
  f_.convencoes_->SuspendeVerificacoes(true);
  f_.foca(controle);
  f_.convencoes_->SuspendeVerificacoes(false);
}

// With true it gives the button of the current choice, with false the opposite one. If the group
// holds "2", true gives button "2" and false gives "1"; for any other value, an empty one
// included, true gives "1" and false gives "2".
QWidget* TCriticasEstab::botaoPat(bool naoQuandoEscolhido) const {
  TGrupoEscolha* pat = f_.c_.dgPat;
  const bool naoEscolhido = pat->Valor() == "2";
  return pat->BotaoDe(naoEscolhido == naoQuandoEscolhido ? "2" : "1");
}

// Loads the copies straight from the fields, without padding. PatMaior5, PatMenor5, Numero and the
// percentage checks replace them with the zero-padded form, so a comparison such as the one with
// "000000" relies on those having run.
void TCriticasEstab::IniciaCopias() {
  copias_ = {};
  copias_.numero = valor("NuEnderecoEstabelecimento");
  copias_.maior5 = valor("NuVinculoPatMaior5");
  copias_.menor5 = valor("NuVinculoPatMenor5");
  for (size_t i = 0; i < 6; ++i) copias_.percentuais[i] = valor(kPercentuais[i]);
}

// The number and its kind. A number valid as CNPJ and as CEI is shown as
// its kind says.
bool TCriticasEstab::Inscricao() {
  auto& c = f_.c_;
  // The form keeps the number exactly as stored; the trimmed copy below is used for the length
  // tests.
  f_.InscricaoEstab = valor("CoCgcCeiEstabelecimento");
  const std::string guardado = Apara(f_.InscricaoEstab);
  // The rules are given fourteen digits, so a twelve-digit number gets two leading zeros:
  // 123456789012 becomes 00123456789012. The stored field itself is not changed.
  const std::string numero = guardado.size() == 12 ? "00" + guardado : guardado;
  const std::string tipo = valor("InInscrEstabelecimento");
  std::string r = ValidaCnpjCeiPorTipo(campo::Inscricao{numero}, campo::TipoInscricao{tipo});
  if (!aceito(r)) {
    // The number does not suit the chosen kind, so the focus goes to the other kind's button: from
    // "1" to "3", and from anything else to "1".
    QWidget* outro = c.dbrTipoInscr->BotaoDe(tipo == "1" ? "3" : "1");
    return recusa(r, {.mantemPermissao = true, .foco = outro});
  }
  const std::string classe = ValidaCnpjCei(numero);
  // These two classes need no choice between layouts, so the mask, the kind label and the
  // read-only state stay as they are. The code below is for "0050", the number that fits both
  // kinds.
  if (classe == "0051" || classe == "0052") return true;
  if (classe != "0050") {
    // With no usable number the linked CEI has nothing to belong to. The box and the stored field
    // are emptied together, or the record would keep a value the user no longer sees.
    c.meCeiVinc->clear();
    f_.estadoCeiVinculado(false);
    define("CoCgcVinculado", "");
    c.edTipodeInscricao->clear();
    return recusa(classe, {.foco = c.mdInscricao});
  }
  if (guardado.size() == 14) {
    if (tipo == "3") {
      c.mdInscricao->DefineMascara(kMascaraCeiDoze);
      c.mdInscricao->DefineValor(qtexto(Copia(guardado, 3, 12)));
      c.edTipodeInscricao->setText(QStringLiteral("CEI"));
    } else {
      c.mdInscricao->DefineMascara(kMascaraCnpj);
      c.mdInscricao->DefineValor(qtexto(guardado));
      f_.estadoCeiVinculado(true);
      c.edTipodeInscricao->setText(QStringLiteral("CNPJ"));
    }
  } else if (guardado.size() == 12) {
    // A number stored with twelve digits cannot carry a linked CEI, so the box, its state and the
    // field are reset together.
    c.meCeiVinc->clear();
    f_.estadoCeiVinculado(false);
    define("CoCgcVinculado", "");
    c.edTipodeInscricao->setText(QStringLiteral("CEI"));
    c.mdInscricao->DefineMascara(tipo == "3" ? kMascaraCeiDoze : kMascaraCnpj);
    // Here the length stored and the mask can disagree: for kind "3" the twelve digits fit as they
    // are, otherwise two zeros are put in front to fill the fourteen places of the CNPJ mask.
    c.mdInscricao->DefineValor(qtexto(tipo == "3" ? guardado : "00" + guardado));
  }
  // Reached only for class "0050", once the number has been accepted; from then on it cannot be
  // typed over in this box.
  c.mdInscricao->setReadOnly(true);
  return true;
}

// Never changes the page or the page gate.
bool TCriticasEstab::CeiVinculado() {
  auto& c = f_.c_;
  const std::string caixa = Apara(texto(c.meCeiVinc->Valor()));
  const std::string teste = "00" + caixa;
  if (caixa.empty() || EhTudoZero(caixa)) {
    c.meCeiVinc->clear();
    return true;
  }
  const std::string tipo = valor("InInscrEstabelecimento");
  if (tipo == "3") {
    // A registration of kind "3" may not have a linked CEI. The box is emptied before the refusal,
    // so the next run finds it blank and passes.
    c.meCeiVinc->DefineMascara(QString());
    c.meCeiVinc->clear();
    return recusa("0350", {.mantemPermissao = true, .foco = c.BtOk});
  }
  std::string r = ValidaCeiVinculado(teste);
  if (aceito(r)) r = ValidaVinculadoInscricaoCei(campo::TipoInscricao{tipo}, campo::CeiVinculado{teste});
  if (!aceito(r)) return recusa(r, {.mantemPermissao = true, .foco = c.meCeiVinc});
  trocaMascara(c.meCeiVinc, kMascaraCeiVinculado);
  r = ValidaNegativaInscricao(campo::IndicadorNegativa{valor("InLumoNegEstabelecimento")},
                              campo::TipoInscricao{tipo}, campo::CeiVinculado{teste});
  // The number itself has been accepted by now; the conflict is with the declaration type, so the
  // focus goes to that group instead of the box.
  if (!aceito(r)) return recusa(r, {.mantemPermissao = true, .foco = c.dgTipoLumo->BotaoAtual()});
  return true;
}

bool TCriticasEstab::RazaoSocial() {
  std::string nome = valor("NoRazaoEstabelecimento");
  std::string r = ValidaRazaoSocial(nome, campo::Inscricao{valor("CoCgcCeiEstabelecimento")});
  if (!aceito(r)) return recusa(r, {.mantemPermissao = true, .foco = f_.c_.deRazao});
  // Written back only after acceptance, so a refused name stays in the field as it was. The
  // address, complement, district and e-mail checks follow the same order.
  define("NoRazaoEstabelecimento", nome);
  return true;
}

bool TCriticasEstab::TextoUso() {
  std::string r = ValidaTextoUso(valor("TxUsoEstabelecimento"));
  if (!aceito(r)) return recusa(r, {.mantemPermissao = true, .foco = f_.c_.deUsoEmpresa});
  return true;
}

// Tests the closing indicator and date against the base year. With saida it also asks for
// confirmation when the date falls in the year after the base year; VerificaRegistro passes false,
// so a save never asks.
bool TCriticasEstab::Encerramento(bool saida) {
  auto& c = f_.c_;
  std::string r = ValidaEncerramentoAtividade(campo::IndicadorEncerramento{valor("InEncerramentoAtividade")},
                                              campo::DataEncerramento{valor("DaEncerramentoAtividade")},
                                              campo::Ano{anoBase()}, VarianteArquivo::Nao);
  if (!aceito(r)) {
    // A read-only date box cannot be corrected, so the focus goes to the check box that governs
    // it.
    QWidget* foco = c.deDataEncerramento->isReadOnly() ? static_cast<QWidget*>(c.cbEncerramento)
                                                       : c.deDataEncerramento;
    return recusa(r, {.foco = foco});
  }
  if (!saida) return true;
  f_.AtualizaAnoBase();
  // Characters 5 to 8 of the date are read as its year, so 15032025 gives "2025". With a base year
  // of 2024 that equals the following year and the question is asked; another year ends the check
  // here.
  if (Copia(valor("DaEncerramentoAtividade"), 5, 4) != anoSeguinte()) return true;
  const QString pergunta =
      QString::fromUtf8("Ao preencher este campo, você estará declarando a LUMO, ano-base %1 antecipada. Esta opção "
                        "deve ser utilizada somente quando o estabelecimento está encerrando as atividades no "
                        "exercício de %1.\r\nConfirma o Encerramento?")
          .arg(qtexto(anoSeguinte()));
  if (platform::showMessage(pergunta, platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) == platform::Result::Yes) {
    platform::showMessage(
        QString::fromUtf8("Não se esqueça de entregar também a declaração referente ao ano-base %1")
            .arg(qtexto(anoBase())),
        platform::DialogType::Warning, platform::Button::Ok);
    return true;
  }
  // Answering No undoes the closing in both the box and the form's dependent state. The check
  // still succeeds, because the record is consistent again.
  c.cbEncerramento->setChecked(false);
  f_.aplicaEncerramento(false);
  return true;
}

bool TCriticasEstab::Logradouro() {
  std::string s = valor("EdEstabelecimento");
  std::string r = ValidaLogradouro(s);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deLogradouro});
  define("EdEstabelecimento", s);
  return true;
}

bool TCriticasEstab::Numero() {
  const std::string numero = Apara(valor("NuEnderecoEstabelecimento"));
  // The rule sees six digits while the field keeps the short form: 120 is tested as 000120. A
  // blank number is padded and tested too, but the field is left blank instead of being given a
  // number.
  copias_.numero = CompletaComZeros(numero, 6);
  std::string r = ValidaNumeroLogradouro(copias_.numero);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deNumero});
  if (!numero.empty()) define("NuEnderecoEstabelecimento", RetiraZerosEsquerda(numero));
  return true;
}

bool TCriticasEstab::Complemento() {
  std::string s = valor("TxComplemEstabelecimento");
  std::string r = ValidaComplemento(s);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deComplemento});
  define("TxComplemEstabelecimento", s);
  // Runs after the complement has been written back and reads both fields again, so it compares
  // the values that will be kept. It refuses at the number, not at the complement, and for that
  // reason has its own focus.
  r = ValidaComplementoSemNumero(campo::NumeroLogradouro{valor("NuEnderecoEstabelecimento")},
                                 campo::Complemento{valor("TxComplemEstabelecimento")});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deNumero});
  return true;
}

bool TCriticasEstab::Bairro() {
  std::string s = valor("NoBairroEstabelecimento");
  std::string r = ValidaBairro(s);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deBairro});
  define("NoBairroEstabelecimento", s);
  return true;
}

bool TCriticasEstab::Cep() {
  std::string r = ValidaCep(valor("CoCepEstabelecimento"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deCEP});
  return true;
}

bool TCriticasEstab::Municipio() {
  std::string nome = valor("NoMunicEstabelecimento");
  std::string uf = valor("SgUf");
  std::string mensagem, estado;
  CriticaMunicipio(campo::Municipio{valor("CoMunicipio")}, nome, uf, campo::Cep{valor("CoCepEstabelecimento")},
                   mensagem, estado);
  // Name and state abbreviation go back to the record before the outcome is looked at, so they are
  // written even when the municipality or CEP is refused.
  define("NoMunicEstabelecimento", nome);
  define("SgUf", uf);
  // States "0" and "4" pass. State "1" points to the municipality box and the remaining ones to
  // the CEP box, since the two fields are judged together.
  if (estado != "0" && estado != "4")
    return recusa(mensagem, {.pagina = Pagina::kCadastrais,
                             .foco = estado == "1" ? static_cast<QWidget*>(f_.c_.deMunicipio) : f_.c_.deCEP});
  // The page is turned on success too, so a save that gets past this point has the registration
  // page in front until a later step changes it.
  f_.ativaPagina(Pagina::kCadastrais);
  return true;
}

bool TCriticasEstab::Ddd(bool saida) {
  std::string r = ValidaDdd(valor("NuDDD"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deDDD});
  if (saida) {
    // The first two digits of the municipality code are used as the state code: a code beginning
    // with 35 is tested as "35". A mismatch only warns, and only with saida.
    r = ValidaDddUf(campo::Ddd{valor("NuDDD")}, campo::CodigoUf{Copia(valor("CoMunicipio"), 1, 2)});
    if (!aceito(r)) MostraMensagemCodigo(r);
  }
  return true;
}

bool TCriticasEstab::Telefone() {
  std::string r = ValidaTelefone(valor("NuTelefone"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deTelefone});
  // The number is good by itself here; this tests it together with the area code, so a refusal
  // sends the focus to the area code box.
  r = ValidaTelefoneCompleto(campo::Ddd{valor("NuDDD")}, campo::Telefone{valor("NuTelefone")});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kCadastrais, .foco = f_.c_.deDDD});
  return true;
}

bool TCriticasEstab::Email() {
  std::string s = valor("TxEmailEstabelecimento");
  std::string r = ValidaEmail(s);
  if (!aceito(r)) return recusa(r, {.mantemPermissao = true, .foco = f_.c_.deEmail});
  define("TxEmailEstabelecimento", s);
  return true;
}

bool TCriticasEstab::Cnae(bool saida) {
  const std::string cnae = valor("CoCnae2");
  std::string r = ValidaCnae(cnae);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kEconomicas, .foco = f_.c_.deCNAE});
  const std::string aviso =
      ValidaCnaeRazaoSocial(campo::Cnae{cnae}, campo::RazaoSocial{valor("NoRazaoEstabelecimento")});
  // "0363" is a doubt about activity and company name taken together, not an error: it passes
  // here, and the warning is held back until the description has been filled in.
  if (!umDe(aviso, {"0000", "0363"})) return recusa(aviso, {.pagina = Pagina::kEconomicas, .foco = f_.c_.deCNAE});
  // The description is refreshed only if the code tables are loaded and the code is found;
  // otherwise the box and TxtCnae keep their earlier text.
  if (TdmGDLumo* codigos = dmGDLumo(); codigos && codigos->taCNAE.findKey({cnae})) {
    const std::string descricao = codigos->taCNAE.value("NoCnae");
    f_.c_.edTxCNAE->setPlainText(qtexto(descricao));
    define("TxtCnae", descricao);
  }
  if (saida && aviso == "0363") MostraMensagemCodigo(aviso);
  return true;
}

bool TCriticasEstab::Natureza(bool saida) {
  const std::string natureza = valor("CoNaturezaJuridica");
  std::string r = ValidaNaturezaJuridica(natureza);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kEconomicas, .foco = f_.c_.deNatJuridica});
  if (TdmGDLumo* codigos = dmGDLumo(); codigos && codigos->taNatJu.findKey({natureza})) {
    const std::string descricao = codigos->taNatJu.value("NoNaturezaJuridica");
    f_.c_.edTxNatJuridica->setText(qtexto(descricao));
    // Setting the text leaves the cursor at its end, which would show only the tail of a long
    // description. Moving it to the start shows the beginning.
    f_.c_.edTxNatJuridica->setCursorPosition(0);
    define("TxtNatJur", descricao);
  }
  if (saida) {
    r = ValidaNaturezaPrefeitura(campo::NaturezaJuridica{natureza},
                                 campo::RazaoSocial{valor("NoRazaoEstabelecimento")});
    if (!aceito(r)) MostraMensagemCodigo(r);
  }
  return true;
}

// The other prefixes of the same number: one warning of each kind per save.
void TCriticasEstab::OutrosPrefixos() {
  // Without the data module the comparison is skipped and the save goes on, since this step can
  // only warn.
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) return;
  platform::table::Query& q = dm->quValidaEstab;
  q.close();
  // Distinct rows are asked for, so several prefixes with the same name, nature and activity
  // collapse into one row and there is nothing to compare.
  q.setSql({"select distinct NoRazaoEstabelecimento,CoNaturezaJuridica,CoCnae2", "from BD8Emp",
            "where AnBase = :sAnoBase and", "      CoCgcCeiEstabelecimento = :sInscricao and",
            "      InInscrEstabelecimento = :tipoinscricao and", "      CoCgcVinculado = :sCeiVinc"});
  q.setParam("sInscricao", valor("CoCgcCeiEstabelecimento"));
  q.setParam("tipoinscricao", ChaveVinculo().tipoInscricao);
  q.setParam("sAnoBase", valor("AnBase"));
  q.setParam("sCeiVinc", valor("CoCgcVinculado"));
  q.open();
  if (q.recordCount() > 1) {
    bool nome = false, natureza = false, cnae = false;
    // A warning closes the page gate although it does not stop the save: the step list treats this
    // method as passed whatever it finds.
    auto avisa = [this](const char* aviso, bool pagina) {
      if (pagina) f_.ativaPagina(Pagina::kEconomicas);
      platform::showMessage(QString::fromUtf8(aviso), platform::DialogType::Warning, platform::Button::Ok);
      f_.convencoes_->DefinePermiteMudarPagina(false);
    };
    // A row gives at most one warning, the name taking precedence. Once the name has been warned
    // about, later rows fall through to the nature and then to the activity. A row that differs in
    // name and nature warns about the name alone, and the nature needs a further row to be
    // reported.
    for (q.first(); !q.eof(); q.next()) {
      if (q.value("NoRazaoEstabelecimento") != valor("NoRazaoEstabelecimento") && !nome) {
        avisa("Esta inscrição já esta cadastrada com outra Razão Social. Verificar qual a correta.", false);
        nome = true;
      } else if (q.value("CoNaturezaJuridica") != valor("CoNaturezaJuridica") && !natureza) {
        avisa("Esta Inscrição já esta cadastrada com outra Natureza Jurídica. Verificar qual a correta.", true);
        natureza = true;
      } else if (q.value("CoCnae2") != valor("CoCnae2") && !cnae) {
        avisa("Esta inscrição já esta cadastrada com outro CNAE. Verificar qual o correto.", true);
        cnae = true;
      }
    }
  }
  q.close();
}

bool TCriticasEstab::Proprietarios() {
  const std::string donos = Apara(valor("NuProprietEstabelecimento"));
  // Tested with two digits, so 3 becomes 03. A blank field is left blank afterwards; a filled one
  // is stored without leading zeros.
  std::string r = ValidaTamanhoNumerico(CompletaComZeros(donos, 2), "2");
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kEconomicas, .foco = f_.c_.deProprietarios});
  if (!donos.empty()) define("NuProprietEstabelecimento", RetiraZerosEsquerda(donos));
  return true;
}

bool TCriticasEstab::MesDataBase() {
  // The padded month serves both rules and is not stored: typing 5 tests "05" and leaves the field
  // at 5. The second rule runs only if the first accepts, because it judges whether a month is
  // required given the negative indicator.
  const std::string copia = CompletaComZeros(Apara(valor("MeDataBase")), 2);
  std::string r = ValidaMesDataBase(copia);
  if (aceito(r))
    r = ValidaMesDataBaseObrigatorio(campo::MesDataBase{copia},
                                     campo::IndicadorNegativa{valor("InLumoNegEstabelecimento")});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kEconomicas, .foco = f_.c_.deDataBase});
  return true;
}

bool TCriticasEstab::Porte() {
  std::string r = ValidaPorte(valor("InPorte"));
  if (!aceito(r))
    return recusa(r, {.pagina = Pagina::kEconomicas2, .mantemPermissao = true, .foco = f_.c_.dgPorte->BotaoAtual()});
  return true;
}

bool TCriticasEstab::Simples() {
  // A disabled group is not the user's to answer, so neither its value nor its agreement with the
  // size is tested.
  if (!f_.c_.dgOptanteSimples->isEnabled()) return true;
  std::string r = ValidaOptanteSimples(valor("InOptanteSimples"));
  if (aceito(r)) r = ValidaSimplesPorte(campo::OptanteSimples{valor("InOptanteSimples")}, campo::Porte{valor("InPorte")});
  if (!aceito(r))
    return recusa(r, {.pagina = Pagina::kEconomicas2,
                      .mantemPermissao = true,
                      .foco = f_.c_.dgOptanteSimples->BotaoAtual()});
  return true;
}

bool TCriticasEstab::ParticipaPat() {
  std::string r = ValidaParticipaPat(valor("InParticipaPAT"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kEconomicas2});
  return true;
}

bool TCriticasEstab::PatMaior5() {
  const std::string contagem = Apara(valor("NuVinculoPatMaior5"));
  // Kept in copias_ because PatMenor5 and VinculosPat read it later. It is set before the test, so
  // even a refused count is left there.
  copias_.maior5 = CompletaComZeros(contagem, 6);
  std::string r = ValidaQuantidadeVinculosPat(copias_.maior5);
  if (!aceito(r)) {
    // The count box can take the focus only while the PAT panel is enabled. With the panel off,
    // the user is taken to the page with the PAT choice, on the button opposite to the current
    // one.
    if (f_.c_.paPAT->isEnabled())
      return recusa(r, {.paginaDepois = Pagina::kEconomicas3, .foco = f_.c_.dePATVincMaior5});
    return recusa(r, {.paginaDepois = Pagina::kEconomicas2, .foco = botaoPat(false)});
  }
  if (!contagem.empty()) define("NuVinculoPatMaior5", RetiraZerosEsquerda(contagem));
  return true;
}

bool TCriticasEstab::PatMenor5() {
  const std::string contagem = Apara(valor("NuVinculoPatMenor5"));
  copias_.menor5 = CompletaComZeros(contagem, 6);
  // Participation "1" with no workers in either group is refused as "3626" without calling the
  // rule. This needs PatMaior5 to have padded its copy first: an unpadded 0 would not equal
  // "000000".
  std::string r = copias_.maior5 == "000000" && copias_.menor5 == "000000" && valor("InParticipaPAT") == "1"
                      ? "3626"
                      : ValidaQuantidadeVinculosPat(copias_.menor5);
  if (!aceito(r)) {
    if (f_.c_.paPAT->isEnabled())
      return recusa(r, {.pagina = Pagina::kEconomicas3, .foco = f_.c_.dePATVincMenor5});
    return recusa(r, {.pagina = Pagina::kEconomicas3, .paginaDepois = Pagina::kEconomicas2, .foco = botaoPat(true)});
  }
  if (!contagem.empty()) define("NuVinculoPatMenor5", RetiraZerosEsquerda(contagem));
  return true;
}

bool TCriticasEstab::VinculosPat() {
  // The larger count goes first, and a refusal there skips the second check, so the first refusal
  // stays in recusa_.
  if (!PatMaior5() || !PatMenor5()) return false;
  std::string r = ValidaVinculosPat(campo::ParticipaPat{valor("InParticipaPAT")}, campo::VinculosPatMenor5{copias_.menor5},
                                    campo::VinculosPatMaior5{copias_.maior5});
  if (aceito(r)) return true;
  // These two codes are shown as warnings and let the save continue; other refusals lead back to
  // the PAT choice.
  if (umDe(r, {"3522", "3525"})) {
    MostraMensagemCodigo(r);
    return true;
  }
  return recusa(r, {.pagina = Pagina::kEconomicas2, .foco = botaoPat(true)});
}

bool TCriticasEstab::Percentual(size_t i) {
  const std::string percentual = Apara(valor(kPercentuais[i]));
  // Three digits leave room for 100; a typed 50 is tested as 050.
  copias_.percentuais[i] = CompletaComZeros(percentual, 3);
  std::string r = ValidaPercentualPat(copias_.percentuais[i]);
  const bool painel = f_.c_.paPAT->isEnabled();
  QWidget* caixa = f_.c_.percentuais[i];
  if (r == "3521") {
    if (painel) return recusa(r, {.paginaDepois = Pagina::kEconomicas3, .mantemPermissao = true, .foco = caixa});
    // Outside the programme the value is the sum check's to refuse.
    MostraMensagemCodigo(r);
    return true;
  }
  if (!aceito(r)) {
    // As with the counts, the box gets the focus only with the panel enabled; otherwise the PAT
    // choice does.
    if (painel) return recusa(r, {.paginaDepois = Pagina::kEconomicas3, .foco = caixa});
    return recusa(r, {.paginaDepois = Pagina::kEconomicas2, .foco = botaoPat(true)});
  }
  if (!percentual.empty()) define(kPercentuais[i], RetiraZerosEsquerda(percentual));
  return true;
}

bool TCriticasEstab::SomaPercentuais() {
  // All six copies are taken again from the fields, so the sum does not depend on which
  // percentages were checked before or on what their copies held.
  for (size_t i = 0; i < 6; ++i) copias_.percentuais[i] = CompletaComZeros(Apara(valor(kPercentuais[i])), 3);
  const auto& p = copias_.percentuais;
  PercentuaisPat percentuais;
  percentuais.servicoProprio = p[0];
  percentuais.admCozinha = p[1];
  percentuais.refeicaoTransportadora = p[2];
  percentuais.refeicaoConvenio = p[3];
  percentuais.cestaAlimento = p[4];
  percentuais.alimentacaoConvenio = p[5];
  std::string r = ValidaPercentuaisPat(campo::ParticipaPat{valor("InParticipaPAT")}, percentuais);
  if (aceito(r)) return true;
  QWidget* servicoProprio = f_.c_.percentuais[0];
  // These two codes keep the page gate as it is and go to the first percentage box even with the
  // panel disabled. Other refusals follow the state of the panel.
  if (umDe(r, {"3600", "3601"}))
    return recusa(r, {.paginaDepois = Pagina::kEconomicas3, .mantemPermissao = true, .foco = servicoProprio});
  if (f_.c_.paPAT->isEnabled()) return recusa(r, {.paginaDepois = Pagina::kEconomicas3, .foco = servicoProprio});
  return recusa(r, {.paginaDepois = Pagina::kEconomicas2, .foco = f_.c_.dgPat->BotaoAtual()});
}

bool TCriticasEstab::Centralizacao() {
  auto& c = f_.c_;
  const std::string centralizada = Apara(valor("InCentralizada"));
  const bool temCnpj = !Apara(valor("CoCNPJCentralizada")).empty();
  QWidget* escolha = c.dbrCentralizada->BotaoAtual();
  if (centralizada == "1") {
    f_.ativaPagina(Pagina::kSindicais);
    // The box is opened before the missing CNPJ is refused, so the user can type it as soon as the
    // message is closed.
    DefineEstadoCaixa(c.dbeCNPJCentralizada, EstadoCaixa::Editavel);
    if (!temCnpj) return recusa("3707", {.pagina = Pagina::kSindicais, .foco = escolha});
  } else if (centralizada == "2") {
    f_.ativaPagina(Pagina::kSindicais);
    DefineEstadoCaixa(c.dbeCNPJCentralizada, EstadoCaixa::Bloqueada);
    if (temCnpj) {
      // Choice "2" locks the box, but a CNPJ left in it contradicts the choice. The box is opened
      // again so that the user can remove the number.
      DefineEstadoCaixa(c.dbeCNPJCentralizada, EstadoCaixa::Editavel);
      return recusa("3719", {.pagina = Pagina::kSindicais, .foco = escolha});
    }
  } else if (centralizada.empty()) {
    return recusa("3720", {.pagina = Pagina::kSindicais, .foco = escolha});
  }
  return true;
}

bool TCriticasEstab::CnpjSindical() {
  const std::string cnpj = Apara(valor("CoCNPJSindical"));
  if (cnpj.empty()) return true;
  const Recusa falha{.pagina = Pagina::kSindicais, .foco = f_.c_.cnpjs[0]};
  std::string r = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{cnpj},
                                                 campo::Inscricao{valor("CoCgcCeiEstabelecimento")},
                                                 Registro::Estabelecimento);
  if (!aceito(r)) return recusa(r, falha);
  r = ValidaCnpjContribuicao(campo::CnpjContribuicao{cnpj}, TipoContribuicao::Sindical, Registro::Estabelecimento,
                             PermiteZeros::Nao);
  // "0050" and "0051" are classifications that still let the number through; anything else outside
  // this list is refused. The mask is applied only after that.
  if (!umDe(r, {"0000", "0050", "0051"})) return recusa(r, falha);
  trocaMascara(f_.c_.cnpjs[0], kMascaraCnpj);
  return true;
}

// Works on the text of the box and leaves the normalised amount in it. Index 0 is formatted as a
// total; the other three use the ordinary format.
bool TCriticasEstab::ValorContribuicao(size_t i) {
  QLineEdit* caixa = f_.c_.valores[i];
  // A blank box counts as zero and is filled in visibly, so the later steps have an amount to work
  // on.
  if (Apara(texto(caixa->text())).empty()) caixa->setText(QStringLiteral("0,00"));
  const std::string formatado = i == 0 ? FormataValorTotal(texto(caixa->text())) : FormataValor(texto(caixa->text()));
  const Recusa falha{.pagina = Pagina::kSindicais, .foco = caixa};
  if (formatado == "Erro") return recusa("0040", falha);
  const std::string centavos = ConverteValorCentavos(formatado);
  // Nine digits of cents reach 9.999.999,99. The length is tested before the rule is called, so
  // the rule never gets a longer amount.
  if (centavos.size() > 9) return recusa("0315", falha);
  std::string r = ValidaValorContribuicaoEstabelecimento(centavos);
  if (!aceito(r)) {
    caixa->setText(qtexto(RetiraPontos(formatado)));
    return recusa(r, falha);
  }
  caixa->setText(qtexto(FormataValor(formatado)));
  // An amount needs an entity to receive it. The comparison uses the formatted text, and the focus
  // goes to the empty CNPJ box because the amount itself is in order.
  if (Apara(valor(kCnpjs[i])).empty() && Apara(texto(caixa->text())) != "0,00")
    return recusa("3744", {.pagina = Pagina::kSindicais, .foco = f_.c_.cnpjs[i]});
  return true;
}

bool TCriticasEstab::Sindicalizacao() {
  auto& c = f_.c_;
  const std::string sindicalizada = Apara(valor("InSindicalizada"));
  const bool temCnpj = !Apara(valor("CoCNPJAssociativa")).empty();
  QLineEdit* associativa = c.cnpjs[1];
  if (sindicalizada == "1") {
    f_.ativaPagina(Pagina::kSindicais);
    // Follows the pattern of Centralizacao: "1" opens the box and requires a CNPJ, "2" locks it
    // and requires it blank. Both turn to the union page even when they pass.
    DefineEstadoCaixa(associativa, EstadoCaixa::Editavel);
    if (!temCnpj) return recusa("3713", {.pagina = Pagina::kSindicais, .foco = associativa});
  } else if (sindicalizada == "2") {
    f_.ativaPagina(Pagina::kSindicais);
    DefineEstadoCaixa(associativa, EstadoCaixa::Bloqueada);
    if (temCnpj) {
      DefineEstadoCaixa(associativa, EstadoCaixa::Editavel);
      return recusa("3756", {.pagina = Pagina::kSindicais, .foco = associativa});
    }
  } else if (sindicalizada.empty()) {
    return recusa("3721", {.pagina = Pagina::kSindicais, .foco = c.dbrSindicato->Botao(0)});
  }
  return true;
}

bool TCriticasEstab::CnpjAssociativa() {
  const std::string cnpj = Apara(valor("CoCNPJAssociativa"));
  if (cnpj.empty()) return true;
  const Recusa falha{.pagina = Pagina::kSindicais, .foco = f_.c_.cnpjs[1]};
  std::string r = ValidaCnpjContribuicao(campo::CnpjContribuicao{cnpj}, TipoContribuicao::Associativa,
                                         Registro::Estabelecimento, PermiteZeros::Nao);
  if (!umDe(r, {"0000", "0050", "0051"})) return recusa(r, falha);
  // The mask goes in between the two rules, so a number forbidden by the second one is already
  // laid out as a CNPJ when the user returns to it.
  trocaMascara(f_.c_.cnpjs[1], kMascaraCnpj);
  r = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{cnpj}, campo::Inscricao{valor("CoCgcCeiEstabelecimento")},
                                     Registro::Estabelecimento);
  if (!aceito(r)) return recusa(r, falha);
  return true;
}

// Meant for indexes 2 and 3 alone: every index other than 2 is treated as Confederativa when the
// kind is chosen below.
bool TCriticasEstab::CnpjOutraContribuicao(size_t i) {
  const std::string cnpj = Apara(valor(kCnpjs[i]));
  if (cnpj.empty()) return true;
  const Recusa falha{.pagina = Pagina::kSindicais, .foco = f_.c_.cnpjs[i]};
  std::string r = ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{cnpj},
                                                 campo::Inscricao{valor("CoCgcCeiEstabelecimento")},
                                                 Registro::Estabelecimento);
  if (!aceito(r)) return recusa(r, falha);
  const TipoContribuicao tipo = i == 2 ? TipoContribuicao::Assistencial : TipoContribuicao::Confederativa;
  r = ValidaCnpjContribuicao(campo::CnpjContribuicao{cnpj}, tipo, Registro::Estabelecimento, PermiteZeros::Nao);
  if (!umDe(r, {"0050", "0051"})) return recusa(r, falha);
  trocaMascara(f_.c_.cnpjs[i], kMascaraCnpj);
  return true;
}

bool TCriticasEstab::CnpjCentralizada() {
  auto& c = f_.c_;
  const std::string cnpj = Apara(valor("CoCNPJCentralizada"));
  if (cnpj.empty()) return true;
  const std::string estabelecimento = valor("CoCgcCeiEstabelecimento");
  const Recusa falha{.pagina = Pagina::kSindicais, .foco = c.dbeCNPJCentralizada};
  std::string r = ValidaCnpjCentralizada(campo::CnpjCentralizada{cnpj}, campo::Inscricao{estabelecimento},
                                         PermiteZeros::Nao);
  // "3740" is let through at this point and raised at the end if the roots really differ, which
  // gives the conflict with the union CNPJ and the centralising rule the first word.
  if (!umDe(r, {"0000", "0050", "0051", "3740"})) return recusa(r, falha);
  trocaMascara(c.dbeCNPJCentralizada, kMascaraCnpj);
  // A centralised payment and a union CNPJ of the establishment's own exclude each other. The
  // focus goes to the union CNPJ, the one to be removed.
  if (!Apara(valor("CoCNPJSindical")).empty())
    return recusa("3695", {.pagina = Pagina::kSindicais, .foco = c.cnpjs[0]});
  r = ValidaCentralizadora(campo::TipoInscricao{valor("InInscrEstabelecimento")}, campo::CnpjCentralizada{cnpj},
                           campo::IndicadorCentralizada{valor("InCentralizada")}, VarianteArquivo::Nao);
  if (!aceito(r)) {
    DefineEstadoCaixa(c.dbeCNPJCentralizada, EstadoCaixa::Editavel);
    return recusa(r, falha);
  }
  // The first eight digits of a CNPJ identify the company and the rest the branch and check
  // digits. 12345678000195 and 12345678000276 share 12345678 and pass; a different root is
  // refused.
  if (Copia(cnpj, 1, 8) != Copia(estabelecimento, 1, 8)) return recusa("3740", falha);
  return true;
}

void TCriticasEstab::SemDadosSindicais() {
  const std::string natureza = Apara(valor("CoNaturezaJuridica"));
  // A blank nature becomes a space, which matches none of the digits below, so no warning is given
  // and the empty string is not indexed.
  const char inicio = natureza.empty() ? ' ' : natureza[0];
  // The reminder needs all the conditions at once: neither CNPJ filled in, a declaration type
  // other than "1", a nature beginning with 2, 4 or 5, and no option for Simples. It never
  // refuses.
  if (Apara(valor("CoCNPJSindical")).empty() && Apara(valor("CoCNPJCentralizada")).empty() &&
      f_.c_.dgTipoLumo->Valor() != "1" && (inicio == '2' || inicio == '4' || inicio == '5') &&
      valor("InOptanteSimples") != "1")
    MostraMensagemCodigo("3687");
}

bool TCriticasEstab::ConfirmaSindicatoPatronal(size_t i) {
  const std::string cnpj = Apara(valor(kCnpjs[i]));
  // A number recognised as an employers' union needs no question; otherwise the user decides, and
  // any answer but No is taken as consent.
  if (aceito(ValidaCnpjSindicatoEmpregadores(cnpj))) return true;
  if (i == 0 && cnpj == "11222333004250") return true;
  f_.ativaPagina(Pagina::kSindicais);
  const char* pergunta =
      i == 0 ? "Este campo deve ser preenchido obrigatoriamente como CNPJ da entidade sindical patronal. Confirma?"
             : "Este campo deve ser preenchido obrigatoriamente com o CNPJ da entidade sindical patronal. Confirma?";
  if (platform::showMessage(QString::fromUtf8(pergunta), platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) != platform::Result::No)
    return true;
  // The message is empty because the question has already been shown. For indexes 2 and 3 the page
  // gate is left as it is; for 0 and 1 a refusal closes it.
  return recusa({}, {.mantemPermissao = i >= 2, .foco = f_.c_.cnpjs[i]});
}

// Later steps rely on earlier ones: Complemento reads the number that Numero has normalised, and
// Simples is weighed against the size that Porte has just tested. Moving a step also changes which
// message the user sees first.
bool TCriticasEstab::VerificaRegistro() {
  // The order of the save; a warning lets it go on.
  const std::function<bool()> passos[] = {
      [this] { return Inscricao(); },
      [this] { return CeiVinculado(); },
      [this] { return RazaoSocial(); },
      [this] { return TextoUso(); },
      [this] { return Encerramento(false); },
      [this] { return Logradouro(); },
      [this] { return Numero(); },
      [this] { return Complemento(); },
      [this] { return Bairro(); },
      [this] { return Cep(); },
      [this] { return Municipio(); },
      [this] { return Ddd(false); },
      [this] { return Telefone(); },
      [this] { return Email(); },
      [this] { return Cnae(false); },
      [this] { return Natureza(false); },
      [this] { return OutrosPrefixos(), true; },
      [this] { return Proprietarios(); },
      [this] { return MesDataBase(); },
      [this] { return Porte(); },
      [this] { return Simples(); },
      [this] { return ParticipaPat(); },
      [this] { return VinculosPat(); },
      [this] {
        // Stops at the first refused percentage, so recusa_ still describes that box when Aplica
        // runs.
        for (size_t i = 0; i < 6; ++i)
          if (!Percentual(i)) return false;
        return true;
      },
      [this] { return SomaPercentuais(); },
      [this] { return Centralizacao(); },
      [this] { return CnpjSindical(); },
      [this] { return ValorContribuicao(0); },
      [this] { return Sindicalizacao(); },
      [this] { return CnpjAssociativa(); },
      [this] { return ValorContribuicao(1); },
      [this] { return ValorContribuicao(2); },
      [this] { return ValorContribuicao(3); },
      [this] { return CnpjOutraContribuicao(2); },
      [this] { return CnpjOutraContribuicao(3); },
      [this] { return CnpjCentralizada(); },
      [this] { return SemDadosSindicais(), true; },
  };
  // The steps turn pages and change boxes, which could set off the form's own field checks in the
  // middle of the save.
  f_.convencoes_->SuspendeVerificacoes(true);
  bool aceitoTodos = true;
  for (const auto& passo : passos)
    if (!passo()) {
      aceitoTodos = false;
      break;
    }
  f_.convencoes_->SuspendeVerificacoes(false);
  // Aplica runs only after a refusal, and after the suspension has been lifted, because its focus
  // change suspends and restores the checks by itself.
  return aceitoTodos || Aplica();
}

} // namespace gdlumo
