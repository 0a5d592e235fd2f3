/*
 * Edits the responsible row through the form's controls: opens it for edit or insert, shows it,
 * checks each box as the focus leaves it, and posts or cancels. Most boxes are bound to a field
 * through ligacoes_; the registration and CPF are stored by their checks and the kind by a click.
 * Most checks first move the bound boxes into the row, then test the value; a refusal shows its
 * message and leaves in foco_ the control to go to, which RecusaSaida or Aplica uses. AbreRegistro
 * comes before MostraRegistro, and exit checks run once RegistraSaidas has installed them.
 */
#include "gdlumo/ui/gravacao/TEdicaoResp.h"

#include "gdlumo/data/regras/CriticaMunicipio.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasDeclaracao.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Table.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace gdlumo {

namespace {

// The rules answer with a message code, "0000" standing for an accepted value; any other answer
// can be shown as a message as it is.
bool aceito(const std::string& r) { return r == "0000"; }
std::string texto(const QString& q) { return TextoDaCaixa(q); }
QString qtexto(const std::string& s) { return platform::cp1252ToQString(s); }

// A masked box takes another mask and keeps the digits it holds.
void trocaMascara(TCaixaMascara* caixa, const QString& mascara, const QString& valor) {
  // The mask goes first, so that the digits are laid out by the new one.
  caixa->DefineMascara(mascara);
  caixa->DefineValor(valor);
}

QString nomeDoFoco() {
  QWidget* foco = QApplication::focusWidget();
  // With no focus the name is empty, which matches none of the button names it is compared with.
  return foco ? foco->objectName() : QString();
}

} // namespace

TEdicaoResp::TEdicaoResp(const TControlesResp& controles, TConvencoesFormulario& convencoes,
                         platform::table::Table& resp)
    : c_(controles), convencoes_(convencoes), resp_(resp) {
  // The pairs that GravaCaixas, MostraRegistro and Define keep in step. The box pointers are
  // copied here, so the controls must already have been made. The registration and CPF boxes stay
  // out: half-typed digits in them must not reach the row before their checks accept them.
  ligacoes_ = {{c_.deNome, "NoResponsavelArquivo"},
               {c_.deLogradouro, "EdLogradouroRespArquivo"},
               {c_.deNumero, "NuLogradouroRespArquivo"},
               {c_.deComplemento, "TxComplementoRespArquivo"},
               {c_.deBairro, "NoBairroRespArquivo"},
               {c_.deCep, "CoCepRespArquivo"},
               {c_.deCodMunicipio, "CoMunicipioRespArquivo"},
               {c_.deNomeMunicipio, "NoMunicipioRespArquivo"},
               {c_.deUF, "SgUfRespArquivo"},
               {c_.deDDD, "NuFoneDDD"},
               {c_.deTelefone, "NuFoneAssinante"},
               {c_.deEmail, "TxEMailRespArquivo"},
               {c_.deNomeResp, "NoResponsavelDeclaracao"},
               {c_.deDataNascResp, "DaNascimentoRespArquivo"}};
}

// ---- The row ----

void TEdicaoResp::AbreRegistro() {
  if (!resp_.active()) resp_.open();
  // A second call during an edit changes nothing, so what is pending in the row is kept. Otherwise
  // the first row is edited, or a new one begun when the table is empty.
  if (Editando()) return;
  resp_.first();
  if (resp_.eof())
    resp_.insert();
  else
    resp_.edit();
}

bool TEdicaoResp::Editando() const {
  // False for a closed table or one merely being read; the exit checks then let the focus go
  // without testing anything.
  const auto estado = resp_.state();
  return estado == platform::table::TableState::Edit || estado == platform::table::TableState::Insert;
}

void TEdicaoResp::FechaRegistro() {
  // What was not posted is dropped before the table closes.
  if (Editando()) resp_.cancel();
  resp_.close();
}

void TEdicaoResp::GravaRegistro() {
  // Runs no check, so the caller must have run them, with the row still in edit or insert. The
  // house number, shown without leading zeros, is stored filled to six: "45" becomes "000045".
  GravaCaixas();
  const std::string numero = Apara(Valor("NuLogradouroRespArquivo"));
  if (numero.size() < 6) Define("NuLogradouroRespArquivo", CompletaComZeros(numero, 6));
  Define("NuFoneDDD", Apara(Valor("NuFoneDDD")));
  Define("NuFoneAssinante", Apara(Valor("NuFoneAssinante")));
  resp_.post();
}

std::string TEdicaoResp::Valor(const char* campo) const { return resp_.value(campo); }

void TEdicaoResp::Define(const char* campo, const std::string& valor) {
  // Row and box change together. Setting a bound field in the row alone would not last: the next
  // GravaCaixas would write the box's old text over it.
  resp_.setValue(campo, valor);
  for (const Ligacao& l : ligacoes_)
    if (std::string_view(l.campo) == campo) mostra(l);
}

void TEdicaoResp::mostra(const Ligacao& l) {
  const QString mostrado = qtexto(resp_.value(l.campo));
  if (auto* m = qobject_cast<TCaixaMascara*>(l.caixa))
    m->DefineValor(mostrado);
  else
    l.caixa->setText(mostrado);
}

void TEdicaoResp::GravaCaixas() {
  // Every bound box is copied, not just the one being checked, so the row may hold text whose own
  // check has not run yet.
  if (!Editando()) return;
  for (const Ligacao& l : ligacoes_) {
    auto* m = qobject_cast<TCaixaMascara*>(l.caixa);
    resp_.setValue(l.campo, texto(m ? m->Valor() : l.caixa->text()));
  }
}

void TEdicaoResp::MostraRegistro() {
  // Everything is emptied first because MostraInscricaoResp returns early on an empty
  // registration, which would leave the previous row's number and kind on show.
  for (QLineEdit* caixa : {static_cast<QLineEdit*>(c_.mdInscricao), c_.edTipodeInscricao, c_.deNome,
                           c_.deLogradouro, c_.deNumero, c_.deComplemento, c_.deBairro,
                           static_cast<QLineEdit*>(c_.deCep), static_cast<QLineEdit*>(c_.deCodMunicipio),
                           c_.deNomeMunicipio, c_.deUF, c_.deDDD, c_.deTelefone, c_.deEmail, c_.deNomeResp,
                           static_cast<QLineEdit*>(c_.deCpfResponsavel), static_cast<QLineEdit*>(c_.deDataNascResp)})
    caixa->clear();
  // Back to the typing masks, as the dotted ones may remain from an earlier showing; the last two
  // calls put those on again where the stored value calls for it.
  c_.mdInscricao->DefineMascara(kMascaraDigitacaoInscricao);
  c_.deCpfResponsavel->DefineMascara(kMascaraDigitacaoCpf);
  for (const Ligacao& l : ligacoes_) mostra(l);
  c_.dbrTipoInscr->DefineValor(Valor("InInscrResponsavel"));
  const std::string numero = Apara(Valor("NuLogradouroRespArquivo"));
  // Shown without the zeros it is stored with: "000045" appears as "45". An empty field keeps its
  // box empty.
  if (!numero.empty()) c_.deNumero->setText(qtexto(RetiraZerosEsquerda(numero)));
  // The six-digit form is kept aside for the complement's check, which compares against it even if
  // the number box is never visited.
  numeroLido_ = CompletaComZeros(numero, 6);
  MostraInscricaoResp();
  MostraCpfResp();
}

// ---- Exits ----

void TEdicaoResp::RegistraSaidas(bool exigeTipo) {
  // A masked box is judged by its bare value, since its text may also carry the mask's separators
  // and would then look filled when it is not.
  auto preenchida = [](QLineEdit* caixa) {
    auto* m = qobject_cast<TCaixaMascara*>(caixa);
    return !Apara(texto(m ? m->Valor() : caixa->text())).empty();
  };
  // A check that runs only while its box is filled.
  auto sePreenchida = [this, preenchida](QLineEdit* caixa, bool (TEdicaoResp::*critica)()) {
    // The check installed here keeps this object and the box by pointer, so both must live as long
    // as convencoes_ may call it. An empty box lets the focus go.
    convencoes_.Verificacao(caixa, [this, caixa, critica, preenchida] {
      if (!Editando() || !preenchida(caixa)) return true;
      return (this->*critica)() || RecusaSaida();
    });
  };
  // For rules that also judge an empty value: a phone and area code both left blank, for example,
  // are answered with "3101".
  auto sempre = [this](QWidget* caixa, std::function<bool()> critica) {
    convencoes_.Verificacao(caixa, [this, critica = std::move(critica)] {
      if (!Editando()) return true;
      return critica() || RecusaSaida();
    });
  };

  convencoes_.Verificacao(c_.mdInscricao, [this, preenchida] {
    if (!Editando()) return true;
    if (!preenchida(c_.mdInscricao)) {
      // Without a number there is no kind; the hidden box would otherwise go on naming that of the
      // number just erased.
      c_.edTipodeInscricao->clear();
      return true;
    }
    // The CPF copied below reaches only the box: the row gets it when CriticaCpfResp runs.
    if (!CriticaInscricaoResp()) return RecusaSaida();
    // A CPF as the registration is also the CPF of the person responsible.
    if (c_.edTipodeInscricao->text() == QLatin1String("CPF"))
      trocaMascara(c_.deCpfResponsavel, kMascaraCpf, c_.mdInscricao->Valor());
    return true;
  });
  sePreenchida(c_.deNome, &TEdicaoResp::CriticaNomeArquivoResp);
  sePreenchida(c_.deLogradouro, &TEdicaoResp::CriticaLogradouroResp);
  sempre(c_.deNumero, [this] { return CriticaNumeroResp(); });
  sePreenchida(c_.deComplemento, &TEdicaoResp::CriticaComplementoResp);
  sempre(c_.deBairro, [this] { return CriticaBairroResp(); });
  sePreenchida(c_.deCep, &TEdicaoResp::CriticaCepResp);
  convencoes_.Verificacao(c_.deCodMunicipio, [this, preenchida] {
    if (!Editando()) return true;
    if (!preenchida(c_.deCodMunicipio)) {
      // An emptied code takes its name and state with it, in the row and on the screen.
      Define("NoMunicipioRespArquivo", "");
      Define("SgUfRespArquivo", "");
      return true;
    }
    return CriticaMunicipioResp() || RecusaSaida();
  });
  // Going to the pick button checks nothing: the pick checks afterwards.
  convencoes_.IsentaDestino(c_.bbMunicipio);
  // The code goes on from the pick button without a pick: it is checked as
  // the focus leaves the button (the pick window taking it leaves the
  // window, which checks nothing), unless the clerk goes back to the code.
  convencoes_.Verificacao(c_.bbMunicipio, [this, preenchida] {
    if (!Editando() || QApplication::focusWidget() == c_.deCodMunicipio || !preenchida(c_.deCodMunicipio))
      return true;
    return CriticaMunicipioResp() || RecusaSaida();
  });
  // The name and state shown are those of the code as last checked: a code
  // being typed has none until it is.
  QObject::connect(c_.deCodMunicipio, &QLineEdit::textEdited, &contexto_, [this] {
    // Qt sends textEdited for the user's own edits and not for setText, so showing a stored code
    // does not blank the name and state beside it.
    if (!Editando()) return;
    Define("NoMunicipioRespArquivo", "");
    Define("SgUfRespArquivo", "");
  });
  sempre(c_.deDDD, [this] { return CriticaDddResp(); });
  sempre(c_.deTelefone, [this] { return CriticaTelefoneResp(c_.deTelefone, c_.deDDD); });
  sempre(c_.deEmail, [this] { return CriticaEmailResp(); });
  sePreenchida(c_.deNomeResp, &TEdicaoResp::CriticaNomeResp);
  sePreenchida(c_.deCpfResponsavel, &TEdicaoResp::CriticaCpfResp);
  sePreenchida(c_.deDataNascResp, &TEdicaoResp::CriticaNascimentoResp);

  QObject::connect(c_.dbrTipoInscr, &TGrupoEscolha::Clicado, &contexto_, [this] {
    // The type group is not in ligacoes_, so its click writes the row directly; the registration
    // check reads the kind from there, not from the group.
    if (Editando()) resp_.setValue("InInscrResponsavel", c_.dbrTipoInscr->Valor());
  });
  // The application object outlives this form. Tying the connection to contexto_ ends it when
  // contexto_ is destroyed; without that, a later focus change would call into a dead object.
  QObject::connect(qApp, &QApplication::focusChanged, &contexto_, [this, exigeTipo](QWidget*, QWidget* novo) {
    // Only a focus that stayed: a refused exit may have moved it on.
    if (!novo || novo != QApplication::focusWidget()) return;
    if (novo == c_.mdInscricao) {
      // A box left with the CPF mask has 11 places; the typing mask gives back all 14, so a longer
      // kind can be entered.
      trocaMascara(c_.mdInscricao, kMascaraDigitacaoInscricao, c_.mdInscricao->Valor());
      // With no kind chosen, "0049" is shown and the focus goes to the group's first button.
      if (exigeTipo && Editando() && !pTipoInscricaoPreenchido()) Aplica();
    } else if (novo == c_.deCpfResponsavel) {
      trocaMascara(c_.deCpfResponsavel, kMascaraDigitacaoCpf, c_.deCpfResponsavel->Valor());
    }
  });
  QObject::connect(c_.bbMunicipio, &QPushButton::clicked, &contexto_, [this] { EscolheMunicipio(); });
}

void TEdicaoResp::EscolheMunicipio() {
  if (!Editando()) return;
  // The pick window works on the row's field, so the typed code must be there first. After a pick,
  // Define is called with the field's own value to bring the box into line; otherwise the check's
  // GravaCaixas would put the old code back over the pick.
  GravaCaixas();
  if (TfrmT8Munic* municipios = frmT8Munic())
    if (municipios->SelecionaMunicipio(resp_.fieldByName("CoMunicipioRespArquivo")))
      Define("CoMunicipioRespArquivo", Valor("CoMunicipioRespArquivo"));
  // The button stays a Tab stop after its use: a keyboard clerk may pick
  // again.
  if (!CriticaMunicipioResp()) Aplica();
}

// ---- Display ----

void TEdicaoResp::MostraInscricaoResp() {
  // The stored number has 14 digits, shorter kinds having zeros in front, and Copia counts from 1.
  // A CEI is therefore read from the 3rd digit and a CPF from the 4th: "00012345678901" gives
  // "12345678901". Any type other than "1" or "3" is shown as a CPF.
  const std::string inscricao = Valor("CoCgcCeiResponsavel");
  if (Apara(inscricao).empty()) return;
  const std::string tipo = Valor("InInscrResponsavel");
  if (tipo == "1") {
    trocaMascara(c_.mdInscricao, kMascaraCnpj, qtexto(Copia(inscricao, 1, 14)));
    c_.edTipodeInscricao->setText(QStringLiteral("CNPJ"));
  } else if (tipo == "3") {
    trocaMascara(c_.mdInscricao, kMascaraCei, qtexto(Copia(inscricao, 3, 12)));
    c_.edTipodeInscricao->setText(QStringLiteral("CEI"));
  } else {
    trocaMascara(c_.mdInscricao, kMascaraCpf, qtexto(Copia(inscricao, 4, 11)));
    c_.edTipodeInscricao->setText(QStringLiteral("CPF"));
  }
}

void TEdicaoResp::MostraCpfResp() {
  const QString cpf = qtexto(Valor("CoCpfResponsavel"));
  c_.deCpfResponsavel->DefineValor(cpf);
  // The dotted mask is put on for a complete CPF of 11 digits; a shorter one stays under the
  // typing mask.
  if (c_.deCpfResponsavel->Valor().size() == 11) trocaMascara(c_.deCpfResponsavel, kMascaraCpf, cpf);
}

void TEdicaoResp::EntraTipo() { Foca(c_.dbrTipoInscr->BotaoAtual()); }

// ---- Refusals ----

bool TEdicaoResp::recusa(const std::string& mensagem, QWidget* foco) {
  // The focus is only noted here, not moved, because the move depends on the caller: an exit check
  // hands it to convencoes_ through RecusaSaida, while a check run outside an exit moves it with
  // Aplica. The false result lets a check return this call directly.
  MostraMensagemCodigo(mensagem);
  foco_ = foco;
  return false;
}

bool TEdicaoResp::RecusaSaida() {
  // The noted control is not cleared after use or when a check passes, so this and Aplica belong
  // straight after a check that has refused.
  if (foco_) convencoes_.RecusaEm(foco_);
  return false;
}

bool TEdicaoResp::Aplica() {
  if (foco_) Foca(foco_);
  return false;
}

void TEdicaoResp::Foca(QWidget* controle) {
  if (!controle) return;
  // Moving the focus makes the current box lose it, which would run that box's exit check and
  // could bring a second message or hold the focus back. The checks are off for just this move.
  convencoes_.SuspendeVerificacoes(true);
  controle->setFocus(Qt::OtherFocusReason);
  convencoes_.SuspendeVerificacoes(false);
}

// The buttons are recognised by object name, so renaming one in its window changes these answers
// without any compile error.
bool TEdicaoResp::CriticaPermitida() { return nomeDoFoco() != QLatin1String("bbCancelar"); }
bool TEdicaoResp::FocoEmAvancar() { return nomeDoFoco() == QLatin1String("bbAvancar"); }

std::string TEdicaoResp::digitos(const TCaixaMascara* caixa) { return Apara(texto(caixa->Valor())); }

// ---- Checks ----

bool TEdicaoResp::pTipoInscricaoPreenchido() {
  // A negative index means that no kind is chosen.
  if (c_.dbrTipoInscr->Indice() >= 0) return true;
  MostraMensagemCodigo("0049");
  foco_ = c_.dbrTipoInscr->Botao(0);
  return false;
}

// The typed number is classified by its length: 14 digits a CNPJ (or a
// CEI with "00" in front), 12 a CEI, 11 a CPF; the stored number always
// has 14 digits. The kind chosen in the type group must then fit it.
bool TEdicaoResp::CriticaInscricaoResp() {
  GravaCaixas();
  const std::string digitado = digitos(c_.mdInscricao);
  // The typed length is kept because the filled number is always 14 long: "123456789012" becomes
  // "00123456789012", and only the 12 still tells that it may be a CEI.
  const int tamanho = static_cast<int>(digitado.size());
  std::string numero = CompletaComZeros(digitado, 14);
  const std::string tipo = Valor("InInscrResponsavel");
  auto falha = [this](const std::string& mensagem) {
    c_.edTipodeInscricao->clear();
    return recusa(mensagem, c_.mdInscricao);
  };

  const std::string classe = ValidaInscricao(numero, tamanho);
  if (classe == "0049") {
    // With this answer the chosen type settles how the number is shown. Typed as 14 digits with
    // type "3", "00123456789012" loses its first two digits to fit the CEI mask.
    if (tamanho == 14) {
      Define("CoCgcCeiResponsavel", numero);
      if (tipo == "1") {
        trocaMascara(c_.mdInscricao, kMascaraCnpj, qtexto(digitado));
        c_.edTipodeInscricao->setText(QStringLiteral("CNPJ"));
      } else {
        trocaMascara(c_.mdInscricao, kMascaraCei, qtexto(tipo == "3" ? digitado.substr(2) : digitado));
        c_.edTipodeInscricao->setText(QStringLiteral("CEI"));
      }
    } else if (tamanho == 12) {
      Define("CoCgcCeiResponsavel", numero);
      // Twelve digits taken as a CNPJ are shown with the two zeros filled in front.
      if (tipo == "1") {
        trocaMascara(c_.mdInscricao, kMascaraCnpj, qtexto(numero));
        c_.edTipodeInscricao->setText(QStringLiteral("CNPJ"));
      } else if (tipo == "3") {
        trocaMascara(c_.mdInscricao, kMascaraCei, qtexto(digitado));
        c_.edTipodeInscricao->setText(QStringLiteral("CEI"));
      }
    }
  } else if (classe == "0051") {
    // This class and the next two each name one kind, so the typed length must be that kind's: 14,
    // 12 and 11. Otherwise the kind is cleared and the number is refused before it reaches the
    // row.
    if (tamanho != 14) return falha("1003");
    Define("CoCgcCeiResponsavel", numero);
    trocaMascara(c_.mdInscricao, kMascaraCnpj, qtexto(digitado));
    c_.edTipodeInscricao->setText(QStringLiteral("CNPJ"));
  } else if (classe == "0052") {
    if (tamanho != 12) return falha("1004");
    Define("CoCgcCeiResponsavel", numero);
    trocaMascara(c_.mdInscricao, kMascaraCei, qtexto(digitado));
    c_.edTipodeInscricao->setText(QStringLiteral("CEI"));
  } else if (classe == "0056") {
    if (tamanho != 11) return falha("3509");
    Define("CoCgcCeiResponsavel", numero);
    trocaMascara(c_.mdInscricao, kMascaraCpf, qtexto(digitado));
    c_.edTipodeInscricao->setText(QStringLiteral("CPF"));
  } else if (classe != "0050") {
    return falha(classe);
  }

  // The type rule gets a CPF at its own length, so the three zeros filled in above come off again;
  // a 12-digit number goes on with 14.
  if (tamanho == 11) numero = numero.substr(3);
  const std::string r = ValidaInscricaoPorTipo(campo::Inscricao{numero}, campo::TipoInscricao{tipo});
  // The number has passed by now, so the focus goes to the type group, not to the number box.
  if (!aceito(r)) return recusa(r, c_.dbrTipoInscr->BotaoAtual());
  return true;
}

bool TEdicaoResp::CriticaCpfResp() {
  const std::string cpf = digitos(c_.deCpfResponsavel);
  const std::string r = ValidaCpfResponsavel(cpf);
  if (!aceito(r)) return recusa(r, c_.deCpfResponsavel);
  // The box is not bound, so the row is written here, after the rule accepted the digits; a
  // refused CPF leaves the row as it was.
  if (Editando()) resp_.setValue("CoCpfResponsavel", cpf);
  trocaMascara(c_.deCpfResponsavel, kMascaraCpf, qtexto(cpf));
  return true;
}

bool TEdicaoResp::CriticaNomeArquivoResp() {
  GravaCaixas();
  // The rule works on a changeable copy that is written back afterwards, so whatever it leaves
  // there reaches both the row and the box. The street, complement, district and e-mail checks do
  // the same.
  std::string nome = Valor("NoResponsavelArquivo");
  // This is the registration in the row, as last accepted, and not what the box may hold at the
  // moment.
  const std::string inscricao = Valor("CoCgcCeiResponsavel");
  const std::string r = ValidaRazaoSocial(nome, campo::Inscricao{inscricao});
  if (!aceito(r)) return recusa(r, c_.deNome);
  Define("NoResponsavelArquivo", nome);
  return true;
}

bool TEdicaoResp::CriticaNomeResp() {
  GravaCaixas();
  std::string nome = Valor("NoResponsavelDeclaracao");
  const std::string r = ValidaNomeResponsavel(nome);
  if (!aceito(r)) return recusa(r, c_.deNomeResp);
  Define("NoResponsavelDeclaracao", nome);
  return true;
}

bool TEdicaoResp::CriticaDddResp() {
  GravaCaixas();
  const std::string r = ValidaDdd(Valor("NuFoneDDD"));
  if (!aceito(r)) return recusa(r, c_.deDDD);
  // A mismatch between area code and state is only told, never refused, and it is not looked for
  // while the focus is on bbAvancar.
  if (!FocoEmAvancar()) AvisaDddUfResp();
  return true;
}

void TEdicaoResp::AvisaDddUfResp() {
  const std::string ddd = Valor("NuFoneDDD");
  // The first two digits of the municipality code stand for the state: 3550308 gives 35.
  const std::string uf = Copia(Valor("CoMunicipioRespArquivo"), 1, 2);
  const std::string r = ValidaDddUf(campo::Ddd{ddd}, campo::CodigoUf{uf});
  if (!aceito(r)) MostraMensagemCodigo(r);
}

// The completeness rule's "3102" (neither filled) is told as "3101".
bool TEdicaoResp::CriticaTelefoneResp(QWidget* primeiro, QWidget* segundo) {
  GravaCaixas();
  // A badly formed phone sends the focus to the first control given, an incomplete pair to the
  // second. The phone's exit passes phone and area code in that order, so a missing area code
  // leads to its box.
  const std::string telefone = Valor("NuFoneAssinante");
  std::string r = ValidaTelefone(telefone);
  if (!aceito(r)) return recusa(r, primeiro);
  const std::string ddd = Valor("NuFoneDDD");
  r = ValidaTelefoneCompleto(campo::Ddd{ddd}, campo::Telefone{telefone});
  if (r == "3102") r = "3101";
  if (!aceito(r)) return recusa(r, segundo);
  return true;
}

bool TEdicaoResp::CriticaLogradouroResp() {
  GravaCaixas();
  std::string logradouro = Valor("EdLogradouroRespArquivo");
  const std::string r = ValidaLogradouro(logradouro);
  if (!aceito(r)) return recusa(r, c_.deLogradouro);
  Define("EdLogradouroRespArquivo", logradouro);
  return true;
}

bool TEdicaoResp::CriticaNumeroResp() {
  GravaCaixas();
  const std::string numero = Apara(Valor("NuLogradouroRespArquivo"));
  // The rule sees six digits while the clerk sees none of the zeros: "0045" is tested as "000045"
  // and shown as "45". An empty number is tested filled too, but stays empty in the box.
  const std::string seis = CompletaComZeros(numero, 6);
  const std::string r = ValidaNumeroLogradouro(seis);
  if (!aceito(r)) return recusa(r, c_.deNumero);
  // Set only after acceptance, so the complement is compared with the last accepted number, not
  // with one still being typed.
  numeroLido_ = seis;
  Define("NuLogradouroRespArquivo", numero.empty() ? std::string() : RetiraZerosEsquerda(numero));
  return true;
}

bool TEdicaoResp::CriticaComplementoResp() {
  GravaCaixas();
  std::string complemento = Valor("TxComplementoRespArquivo");
  std::string r = ValidaComplemento(complemento);
  if (!aceito(r)) return recusa(r, c_.deComplemento);
  Define("TxComplementoRespArquivo", complemento);
  // The second rule needs the complement as the first one left it, so the order of the two
  // matters.
  r = ValidaComplementoSemNumero(campo::NumeroLogradouro{numeroLido_}, campo::Complemento{complemento});
  if (!aceito(r)) return recusa(r, c_.deComplemento);
  return true;
}

bool TEdicaoResp::CriticaBairroResp() {
  GravaCaixas();
  std::string bairro = Valor("NoBairroRespArquivo");
  const std::string r = ValidaBairro(bairro);
  if (!aceito(r)) return recusa(r, c_.deBairro);
  Define("NoBairroRespArquivo", bairro);
  return true;
}

bool TEdicaoResp::CriticaCepResp() {
  GravaCaixas();
  // Tests the CEP on its own; whether it goes with the municipality is left to
  // CriticaMunicipioResp, which takes both.
  const std::string r = ValidaCep(Valor("CoCepRespArquivo"));
  if (!aceito(r)) return recusa(r, c_.deCep);
  return true;
}

bool TEdicaoResp::CriticaMunicipioResp() {
  GravaCaixas();
  std::string nome = Valor("NoMunicipioRespArquivo");
  std::string uf = Valor("SgUfRespArquivo");
  std::string mensagem, estado;
  const std::string codigo = Valor("CoMunicipioRespArquivo");
  const std::string cep = Valor("CoCepRespArquivo");
  CriticaMunicipio(campo::Municipio{codigo}, nome, uf, campo::Cep{cep}, mensagem, estado);
  // The answers come back through the arguments. Name and state are written even when the code is
  // refused, so what is shown belongs to the code just tested. States "0" and "4" pass without a
  // message here; "1" points to the code, any other to the CEP.
  Define("NoMunicipioRespArquivo", nome);
  Define("SgUfRespArquivo", uf);
  if (estado == "0" || estado == "4") return true;
  return recusa(mensagem, estado == "1" ? static_cast<QWidget*>(c_.deCodMunicipio) : c_.deCep);
}

bool TEdicaoResp::CriticaEmailResp() {
  GravaCaixas();
  std::string email = Valor("TxEMailRespArquivo");
  const std::string r = ValidaEmail(email);
  if (!aceito(r)) return recusa(r, c_.deEmail);
  Define("TxEMailRespArquivo", email);
  return true;
}

bool TEdicaoResp::CriticaNascimentoResp() {
  GravaCaixas();
  const std::string data = Valor("DaNascimentoRespArquivo");
  std::string r = ValidaDataNascimento(data);
  // The second rule is asked only about a date the first has accepted.
  if (aceito(r)) r = ValidaNascimentoResponsavel(data);
  if (!aceito(r)) return recusa(r, c_.deDataNascResp);
  return true;
}

bool TEdicaoResp::CriticaCpfInscricaoResp() {
  // The two numbers come from the boxes as they stand, but the kind from the row, so a number that
  // is typed and not yet stored is compared too.
  const std::string inscricao = digitos(c_.mdInscricao);
  const std::string cpf = digitos(c_.deCpfResponsavel);
  const std::string tipo = Valor("InInscrResponsavel");
  const std::string r =
      ValidaCpfResponsavelInscricao(campo::Inscricao{inscricao}, campo::Cpf{cpf}, campo::TipoInscricao{tipo});
  if (!aceito(r)) return recusa(r, c_.deCpfResponsavel);
  return true;
}

QStringList TEdicaoResp::Mostrado() const {
  // A picture of the entries, compared position by position in PodeSair, so the order must stay
  // fixed. Masked boxes give their bare value: a change from typing mask to dotted mask does not
  // count as an edit. The municipality's name and state and the kind are left out, as they follow
  // from other boxes.
  QStringList textos{QString::fromStdString(c_.dbrTipoInscr->Valor())};
  for (const QLineEdit* caixa :
       {static_cast<QLineEdit*>(c_.mdInscricao), c_.deNome, c_.deLogradouro, c_.deNumero, c_.deComplemento,
        c_.deBairro, static_cast<QLineEdit*>(c_.deCep), static_cast<QLineEdit*>(c_.deCodMunicipio), c_.deDDD,
        c_.deTelefone, c_.deEmail, c_.deNomeResp, static_cast<QLineEdit*>(c_.deCpfResponsavel),
        static_cast<QLineEdit*>(c_.deDataNascResp)}) {
    const auto* mascarada = qobject_cast<const TCaixaMascara*>(caixa);
    textos << (mascarada ? mascarada->Valor() : caixa->text());
  }
  return textos;
}

bool TEdicaoResp::PodeSair(const QStringList& aoMostrar) {
  // The list to compare with must come from Mostrado taken when the row was shown. Unchanged
  // entries leave without a question; anything but "Yes" stays and returns to the field.
  if (Mostrado() == aoMostrar) return true;
  if (platform::showMessage(QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"),
                            platform::DialogType::Confirmation,
                            platform::Button::Yes | platform::Button::No) == platform::Result::Yes)
    return true;
  convencoes_.VoltaAoCampo();
  return false;
}

} // namespace gdlumo
