// The checks of the identity and contract fields of the employee form:
// PIS, name, birth, race, sex, nationality and arrival, instruction, work
// card, CPF, company-use text, admission, hours, salary kind, occupation,
// bond and the dismissal's date and cause. Each calls the field rules in
// order and refuses with the first answer other than "0000".
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasDesligamento.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"

#include <QLineEdit>

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace gdlumo {

namespace {

using Pagina = TfmDadosEmpreg::Pagina;
using platform::table::Table;

// "0000" is the pass answer of the field rules. Some other answers are let through as well, such
// as "0171", "0176" and "3759", and the checks that do so test for them by name before or beside
// this test.
bool aceito(const std::string& r) { return r == "0000"; }
std::string texto(const QString& q) { return TextoDaCaixa(q); }

// The rules in order: the first answer other than "0000", or "0000".
std::string emOrdem(std::initializer_list<std::function<std::string()>> regras) {
  for (const auto& regra : regras) {
    // The rules come as closures, so one that follows a refusal is not run at all. Later rules in
    // a list can therefore count on the earlier ones having accepted the same values.
    std::string r = regra();
    if (!aceito(r)) return r;
  }
  return "0000";
}

// Gives the establishment table of the data module by reference, and throws if the module does not
// exist instead of handing back something to test. Checks that read the establishment through here
// need the module created first.
Table& estabelecimento() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return dm->ta8Empresa;
}
std::string doEstabelecimento(const char* campo) { return estabelecimento().value(campo); }

// The year set in the program's parameters, read anew at each call. It is a different source from
// f_.AnoReferencia(), and the dismissal date's check passes each of them to different rules, so
// the two must not be swapped.
std::string anoBase() { return std::to_string(ParametrosPrograma().AnoBasePrograma); }

// A warning shown on its first three occurrences in a run.
void avisoContado(const std::string& r, int& contador) {
  // Zero means silenced, so a counter has to start at 1 to give its three showings: it shows at 1,
  // 2 and 3, the third raises it to 4, and 4 is turned into 0, after which this test returns
  // early.
  if (aceito(r) || contador == 0) return;
  MostraMensagemCodigo(r);
  if (++contador > 3) contador = 0;
}

} // namespace

// Looks up the code held in campoCodigo and puts its name in the description box and, when
// campoTexto is given, in a text field as well. With no module, an empty code or a code not in the
// table it returns without a word and leaves the earlier description standing, so the callers run
// it after their own rule has accepted the code.
void TCriticasEmpreg::descreve(const char* nomeCaixa, Table TdmGDLumo::*tabela, const char* campoCodigo,
                               const char* campoNome, const char* campoTexto, size_t corte) {
  TdmGDLumo* codigos = dmGDLumo();
  const std::string codigo = Apara(valor(campoCodigo));
  if (!codigos || codigo.empty()) return;
  Table& t = codigos->*tabela;
  // The code table is opened on first need and left open, so later lookups in it skip this step.
  if (!t.active()) t.open();
  if (!t.findKey({codigo})) return;
  const std::string nome = t.value(campoNome);
  f_.DefineDescricao(nomeCaixa, platform::cp1252ToQString(nome));
  // The field takes the name in its Windows-1252 bytes, while the box gets it converted. As that
  // code page has one byte per character, cutting at corte cannot split an accented letter; npos
  // keeps the whole name.
  if (campoTexto) f_.Define(campoTexto, nome.substr(0, corte));
}

bool TCriticasEmpreg::CriticaPis() {
  // The PIS is kept in pis_ before any rule runs, so it is there even when refused.
  // CriticaNomeEmpregado and CriticaVinculo judge by this member and do not read the box again, so
  // this check has to come before them.
  pis_ = pisDaCaixa();
  const std::string r = emOrdem({[&] { return ValidaPis(pis_); },
                                 [&] {
                                   // The second rule weighs the PIS against the registration type
                                   // in the link's key, and is reached only by a PIS that passed
                                   // the first.
                                   return ValidaPisInscricao(campo::Pis{pis_},
                                                             campo::TipoInscricao{ChaveVinculo().tipoInscricao});
                                 }});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("dePisPasep")});
  return true;
}

bool TCriticasEmpreg::CriticaNomeEmpregado() {
  // Without a PIS the name is not judged, and this check passes even if the name is blank.
  if (pis_.empty()) return true;
  std::string nome = valor("NoEmpregado");
  const std::string r = ValidaNomeEmpregado(nome, campo::Pis{pis_});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deNomeEmpregado")});
  // Written back after the rule has accepted the name; a refusal returns before this line.
  f_.Define("NoEmpregado", nome);
  return true;
}

// Birth far from the reference year is only a notice, and only on leaving.
bool TCriticasEmpreg::CriticaNascimento(bool saida) {
  const std::string nascimento = valor("DaNascimentoEmpregado");
  // Both refusals below lead to the same page and box, so the target is built once.
  const Recusa r{.pagina = Pagina::kDadosPessoais, .foco = caixa("deNascimento")};
  std::string codigo = ValidaDataNascimento(nascimento);
  if (!aceito(codigo)) return recusa(codigo, r);
  const std::string ano = std::to_string(f_.AnoReferencia());
  codigo = ValidaNascimentoAnoBase(campo::DataNascimento{nascimento}, campo::Ano{ano});
  // This answer has to be caught before the general test below, which would turn it into a
  // refusal. When saida is false it passes without a message.
  if (codigo == "0176") {
    if (saida) MostraMensagemCodigo(codigo);
    return true;
  }
  if (!aceito(codigo)) return recusa(codigo, r);
  return true;
}

bool TCriticasEmpreg::CriticaRaca(bool) {
  const std::string r = ValidaRaca(valor("CoTipoRaca"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deRaca")});
  descreve("edTxRaca", &TdmGDLumo::taRaca, "CoTipoRaca", "NoRaca", "TxtRaca", 100);
  return true;
}

// An empty sex stops the user leaving the box, never "&Ok".
bool TCriticasEmpreg::CriticaSexo(bool saida) {
  // The rule is asked in either case, but its answer counts only when saida is true.
  const std::string r = ValidaSexo(valor("InSexo"));
  if (!saida || aceito(r)) return true;
  return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = f_.Controle("cbSexo")});
}

bool TCriticasEmpreg::CriticaNacionalidade(bool saida) {
  const std::string r = ValidaNacionalidade(valor("CoNacionalidade"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deNacionalidade")});
  descreve("edTxNacionalidade", &TdmGDLumo::taNacionalidade, "CoNacionalidade", "NoNacionalidade", "TxtNacionalidade",
           std::string::npos);
  // What follows changes the form and moves the user on, so it belongs to leaving the box; a plain
  // check ends here with the description filled.
  if (!saida) return true;
  f_.ativaPagina(Pagina::kDadosPessoais);
  QLineEdit* chegada = caixa("deAnoChegada");
  // "10" is the one code that closes the arrival year. Any other accepted code opens it, and
  // CriticaAnoChegada then judges the year together with the nationality.
  if (Apara(valor("CoNacionalidade")) != "10") {
    DefineEstadoCaixa(chegada, EstadoCaixa::Editavel);
    // The other branch sets NoFocus, which would outlast the change of state. The policy is
    // restored here so that a user who corrects the nationality can reach the box again.
    chegada->setFocusPolicy(Qt::StrongFocus);
    Segue(chegada);
    // Many foreigners in a large establishment are worth a second look.
    f_.ContaVinculos();
    const long long total = f_.TotalVinculos();
    // The message needs more than five links and strictly more than a third of them foreign. With
    // 6 links the third is 2.0, so 2 foreigners raise nothing and 3 do; with 5 links even 5
    // foreigners raise nothing.
    if (total > 5 && static_cast<double>(f_.TotalEstrangeiros()) > static_cast<double>(total) / 3.0)
      MostraMensagemCodigo("0393");
  } else {
    DefineEstadoCaixa(chegada, EstadoCaixa::Bloqueada);
    chegada->setFocusPolicy(Qt::NoFocus);
    // The stored year goes along with the box's text, because CriticaAnoChegada reads the field
    // and would otherwise judge a year the user can no longer edit.
    f_.Define("AnChegadaEmpregado", "");
    chegada->clear();
    Segue(caixa("deInstrucao"));
  }
  return true;
}

bool TCriticasEmpreg::CriticaAnoChegada() {
  std::string chegada = Apara(valor("AnChegadaEmpregado"));
  // A blank year is handed to the rules as "0000". The substitution stays in this local copy and
  // the field keeps its blank.
  if (chegada.empty()) chegada = "0000";
  const std::string nacionalidade = valor("CoNacionalidade");
  const std::string nascimento = valor("DaNascimentoEmpregado");
  const std::string ano = std::to_string(f_.AnoReferencia());
  // The year's own rule comes first, so the three that compare it with nationality, reference year
  // and birth get a year already accepted by itself.
  const std::string r = emOrdem({
      [&] { return ValidaAnoChegada(chegada); },
      [&] { return ValidaChegadaNacionalidade(campo::AnoChegada{chegada}, campo::Nacionalidade{nacionalidade}); },
      [&] {
        return ValidaChegadaAnoBase(campo::AnoChegada{chegada}, campo::Ano{ano}, campo::Nacionalidade{nacionalidade});
      },
      [&] {
        return ValidaChegadaNascimento(campo::AnoChegada{chegada}, campo::DataNascimento{nascimento},
                                       campo::Nacionalidade{nacionalidade});
      },
  });
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deAnoChegada")});
  return true;
}

bool TCriticasEmpreg::CriticaInstrucao() {
  const std::string instrucao = Apara(valor("CoInstrucao"));
  // A one-digit code gets its leading zero, "7" becoming "07", and is stored that way, since both
  // the rule and the table lookup below read the field again. An empty code is left empty for the
  // rule to answer.
  if (instrucao.size() == 1) f_.Define("CoInstrucao", "0" + instrucao);
  const std::string r = ValidaInstrucao(valor("CoInstrucao"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deInstrucao")});
  descreve("edTxInstrucao", &TdmGDLumo::taInstrucao, "CoInstrucao", "NoInstrucao", "TxtInstrucao", 100);
  return true;
}

bool TCriticasEmpreg::CriticaNumeroCtps() {
  // Filled with zeros to eight places for the rule alone; the field keeps what was entered.
  const std::string numero = CompletaComZeros(Apara(valor("NuCartTrabEmpregado")), 8);
  const std::string vinculo = valor("CoVinculo");
  const std::string r = ValidaNumeroCtpsTamanho(campo::NumeroCtps{numero}, campo::Vinculo{vinculo});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deCarteiraTrab")});
  return true;
}

// A work card without CPF on a dismissed link is pointed out and let pass.
bool TCriticasEmpreg::CriticaCpf() {
  const std::string cpf = Apara(valor("CoCpfEmpregado"));
  const std::string carteira = valor("NuCartTrabEmpregado");
  const std::string vinculo = valor("CoVinculo");
  const std::string desligamento = valor("DaDesligamentoEmpregado");
  const std::string alvara = valor("InAlvaraEmpregado");
  std::string r = ValidaCtpsCpf(campo::NumeroCtps{carteira}, campo::Cpf{cpf}, campo::Vinculo{vinculo},
                                campo::DataDesligamento{desligamento});
  // The pass is decided here, before the two CPF rules: on this answer neither of them runs, so a
  // missing CPF is not refused further down.
  if (r == "3759") {
    f_.ativaPagina(Pagina::kDadosPessoais);
    MostraMensagemCodigo(r);
    return true;
  }
  // From here each rule runs only while the answer so far is "0000", so the first refusal is the
  // one shown. The obligation rule comes last and sees a CPF whose own rule has passed.
  if (aceito(r)) r = ValidaCpfEmpregado(cpf);
  if (aceito(r))
    r = ValidaCpfObrigatorio(campo::Cpf{cpf}, campo::Vinculo{vinculo}, campo::DataDesligamento{desligamento},
                             campo::IndicadorAlvara{alvara});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deCPF")});
  return true;
}

bool TCriticasEmpreg::CriticaUsoEmpresa() {
  const std::string r = ValidaTextoUso(valor("TxUsoEmpregado"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deUsoEmpregado")});
  return true;
}

// An admission at 10 to 13 years of age passes, pointed out after the
// other rules when the user leaves the field.
bool TCriticasEmpreg::CriticaAdmissao(bool saida) {
  const std::string admissao = valor("DaAdmissaoEmpregado");
  const std::string nascimento = valor("DaNascimentoEmpregado");
  const std::string ano = std::to_string(f_.AnoReferencia());
  const std::string encerramento = doEstabelecimento("DaEncerramentoAtividade");
  std::string r = emOrdem({
      [&] { return ValidaDataAdmissao(admissao); },
      [&] { return ValidaAdmissaoAnoBase(campo::DataAdmissao{admissao}, campo::Ano{ano}); },
      [&] { return ValidaAdmissaoEncerramento(campo::DataEncerramento{encerramento}, campo::DataAdmissao{admissao}); },
  });
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAdmissao, .foco = caixa("deAdmissao")});
  // The age is worked out after the admission date has passed its own rules, and its answer is
  // held in a separate variable because "0171" must survive the arrival rule below, which reuses
  // r.
  const std::string idade = ValidaIdadeAdmissao(campo::DataNascimento{nascimento}, campo::DataAdmissao{admissao});
  if (!aceito(idade) && idade != "0171")
    return recusa(idade, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deNascimento")});
  r = ValidaAdmissaoChegada(campo::AnoChegada{valor("AnChegadaEmpregado")}, campo::DataAdmissao{admissao},
                            campo::Nacionalidade{valor("CoNacionalidade")});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kDadosPessoais, .foco = caixa("deAnoChegada")});
  // Shown at the very end, so a user who is refused for the arrival year does not get the age
  // notice first. When saida is false it passes silently.
  if (saida && idade == "0171") MostraMensagemCodigo(idade);
  return true;
}

bool TCriticasEmpreg::CriticaTipoAdmissao() {
  const std::string r = ValidaTipoAdmissao(valor("CoTipoAdmissao"));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAdmissao, .foco = caixa("deTipoAdmissao")});
  descreve("edTxAdmissao", &TdmGDLumo::taAdmissao, "CoTipoAdmissao", "NoTipoAdmissao", "TxtAdmisao", 100);
  return true;
}

bool TCriticasEmpreg::CriticaHorasSemanais() {
  // The zeros to two places are added for the rule only and are not stored.
  const std::string r = ValidaHorasSemanais(CompletaComZeros(Apara(valor("HoSemanaisEmpregado")), 2));
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAdmissao, .foco = caixa("deHoras")});
  return true;
}

// The contractual-salary message is shown once per link; "0232" (a salary
// the bond requires) sends the user to the salary, the page left free.
bool TCriticasEmpreg::CriticaTipoSalario(bool saida) {
  const std::string tipo = valor("CoTipoSalarioContratual");
  const std::string r = ValidaTipoSalario(tipo);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAdmissao, .foco = caixa("deTipoSalContratual")});
  if (saida) {
    // A salary that is no amount is the salary's own check's to report.
    if (const auto salario = Centavos(caixa("edSalario"), 9)) {
      // The salary comes from the box's own text, not from a stored field, so the rule judges what
      // is on the screen. If the text gives no amount, this whole block is skipped and the kind
      // passes.
      const std::string vinculo = valor("CoVinculo");
      const std::string aviso = ValidaSalarioContratual(campo::ValorCentavos{*salario}, campo::TipoSalario{tipo},
                                                        campo::Vinculo{vinculo});
      if (!aceito(aviso)) {
        MostraMensagemCodigo(aviso);
        avisoSalarioMostrado_ = true;
        if (aviso == "0232") {
          avisoSalarioMostrado_ = false;
          // The code is empty because the message was already shown above. Returning here also
          // skips the description lookup below, so the box keeps the description it had.
          return recusa("", {.pagina = Pagina::kAdmissao, .mantemPermissao = true, .foco = caixa("edSalario")});
        }
      }
    }
  }
  descreve("edTxSalContratual", &TdmGDLumo::taSalario, "CoTipoSalarioContratual", "NoTipoSalarioContratual",
           "TxtSalario", std::string::npos);
  return true;
}

// An occupation that belongs to another bond ("3645") and one that does not
// fit the instruction stop the user leaving the field only; their message
// comes before the page.
bool TCriticasEmpreg::CriticaCbo(bool saida) {
  const std::string r = ValidaCbo(valor("CoCbo"));
  // Tested before the general refusal, because this answer passes when saida is false. Either way
  // the method ends here, so neither the description nor the instruction rule is reached.
  if (r == "3645") {
    if (!saida) return true;
    MostraMensagemCodigo(r);
    // The user is taken to the bond, not to the occupation just typed, as the two disagree and the
    // bond may be the one to change.
    return recusa("", {.pagina = Pagina::kVinculo, .foco = caixa("deVinculo")});
  }
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAdmissao, .foco = caixa("deCBO")});
  // The description is filled before the instruction is compared, so it already matches the code
  // when the user is sent to the instruction box.
  descreve("edTxCBO", &TdmGDLumo::taCBO, "CoCbo", "NoCbo", "TxtCBO", 100);
  const std::string instrucao = valor("CoInstrucao");
  const std::string cbo = valor("CoCbo");
  const std::string i = ValidaCboInstrucao(campo::Instrucao{instrucao}, campo::Cbo{cbo});
  if (!aceito(i) && saida) {
    MostraMensagemCodigo(i);
    return recusa("", {.pagina = Pagina::kDadosPessoais, .foco = caixa("deInstrucao")});
  }
  return true;
}

bool TCriticasEmpreg::CriticaVinculo(bool saida) {
  const std::string vinculo = valor("CoVinculo");
  const std::string nascimento = valor("DaNascimentoEmpregado");
  const std::string admissao = valor("DaAdmissaoEmpregado");
  const std::string deficiencia = valor("InDeficienteFisico");
  // The PIS used here is the one kept by the last CriticaPis. The apprentice's age rule comes
  // last, after the bond has been accepted by itself, with the PIS and with the registration type.
  const std::string r = emOrdem({
      [&] { return ValidaVinculo(vinculo); },
      [&] { return ValidaVinculoPis(campo::Vinculo{vinculo}, campo::Pis{pis_}); },
      [&] {
        return ValidaVinculoInscricao(campo::Vinculo{vinculo}, campo::TipoInscricao{ChaveVinculo().tipoInscricao});
      },
      [&] {
        return ValidaIdadeAprendiz(campo::Vinculo{vinculo}, campo::DataNascimento{nascimento},
                                   campo::DataAdmissao{admissao}, campo::IndicadorDeficiencia{deficiencia});
      },
  });
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kVinculo, .foco = caixa("deVinculo")});
  descreve("edTxVinculo", &TdmGDLumo::taTpVinc, "CoVinculo", "NoVinculo", "TxtVinculo", 100);
  if (saida) {
    // The pointer gets no null test of its own because the doEstabelecimento calls just below
    // throw when the module does not exist. They must stay ahead of the first use of dm.
    TdmEntradaDados* dm = dmEntradaDados();
    const std::string cnae = doEstabelecimento("CoCnae2");
    const std::string natureza = doEstabelecimento("CoNaturezaJuridica");
    // These two are notices and do not change the result. Each has its own counter, so silencing
    // one after three showings leaves the other to be shown.
    avisoContado(ValidaVinculoCnae(campo::Vinculo{vinculo}, campo::Cnae{cnae}), dm->ContadorAvisoCnae);
    avisoContado(ValidaVinculoNatureza(campo::Vinculo{vinculo}, campo::NaturezaJuridica{natureza}),
                 dm->ContadorAvisoNatJur);
  }
  return true;
}

bool TCriticasEmpreg::CriticaDataDesligamento() {
  const std::string guardada = Apara(valor("DaDesligamentoEmpregado"));
  const std::string data = guardada.empty() ? std::string("0000") : guardada;
  // The cause is taken from the box's text while the date comes from the stored field, so the date
  // and cause are matched against what the cause box shows at this moment.
  const std::string causa = texto(caixa("deCodDeslig")->text());
  const std::string ano = std::to_string(f_.AnoReferencia());
  const std::string base = anoBase();
  // A second form of the date, filled with zeros to four places, goes to the admission rule alone.
  // The other rules get data, which is the trimmed field, or "0000" when it is empty.
  const std::string completa = CompletaComZeros(valor("DaDesligamentoEmpregado"), 4);
  const std::string admissao = valor("DaAdmissaoEmpregado");
  const std::string encerramento = doEstabelecimento("DaEncerramentoAtividade");
  // The first rule takes the program's base year, and the admission and closing rules take the
  // form's reference year. Both are passed as campo::Ano, so the compiler would not notice one
  // standing in for the other.
  const std::string r = emOrdem({
      [&] { return ValidaDataDesligamento(campo::DataDesligamento{data}, campo::Ano{base}); },
      [&] { return ValidaDataDesligamentoCausa(campo::DataDesligamento{data}, campo::CausaDesligamento{causa}); },
      [&] {
        return ValidaDesligamentoAdmissao(campo::DataDesligamento{completa}, campo::DataAdmissao{admissao},
                                          campo::Ano{ano});
      },
      [&] {
        return ValidaDesligamentoEncerramento(campo::DataDesligamento{data},
                                              campo::DataEncerramento{encerramento}, campo::Ano{ano});
      },
  });
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kVinculo, .foco = caixa("deDataDeslig")});
  return true;
}

bool TCriticasEmpreg::CriticaCausaDesligamento() {
  const std::string guardada = Apara(valor("CoCausaDesligamento"));
  // An empty cause counts as "00" for the first rule. The closing rule below gets the field as it
  // is stored, so it can still see an empty cause.
  const std::string causa = guardada.empty() ? std::string("00") : guardada;
  const std::string encerrou = doEstabelecimento("InEncerramentoAtividade");
  const std::string anoChave = ChaveVinculo().anoBase;
  const std::string base = anoBase();
  const std::string causaCampo = valor("CoCausaDesligamento");
  const std::string r = emOrdem({
      [&] { return ValidaCausaDesligamento(causa); },
      [&] {
        // Two years of the same type go in here, the one of the link's key first and the program's
        // base year last. Their order carries the meaning, and a swap would compile.
        return ValidaCausaEncerramento(campo::IndicadorEncerramento{encerrou}, campo::Ano{anoChave},
                                       campo::CausaDesligamento{causaCampo}, campo::Ano{base});
      },
  });
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kVinculo, .foco = caixa("deCodDeslig")});
  descreve("edTxDesligamento", &TdmGDLumo::taDesl, "CoCausaDesligamento", "NoCausaDesligamento", "TxtDesligamento",
           100);
  return true;
}

} // namespace gdlumo
