// The checks of the money boxes of the employee form: the contractual
// salary, the twelve months, the 13th salary's months and values, the
// notice pay, the union contributions and the rescission values. Each box
// holds an amount as the user sees it ("1.234,56"); the save writes the
// cents.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/regras/Regras13Salario.h"
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasDesligamento.h"
#include "gdlumo/data/regras/RegrasRemuneracaoMensal.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QLineEdit>

namespace gdlumo {

namespace {

using Pagina = TfmDadosEmpreg::Pagina;

// The rules called from here answer with a four-digit code: "0000" accepts, and another value is
// the code of the message to show, which is why callers keep r and pass it on.
bool aceito(const std::string& r) { return r == "0000"; }
std::string texto(const QLineEdit* c) { return TextoDaCaixa(c->text()); }
void mostra(QLineEdit* c, const std::string& t) { c->setText(platform::cp1252ToQString(Apara(t))); }
std::string doisDigitos(const std::string& mes) { return CompletaComZeros(Apara(mes), 2); }
std::string caixaMes(int mes) { return std::string("ed") + IdentificadorMes(mes); }

// CriticaValorRescisao picks the box by position, so membro 0 is the holiday box and 4 the
// gratification box; changing the order here changes which box a caller's number reaches.
const char* const kRescisao[] = {"deValorGlobalFerias", "deValorGlobalMultas", "deValorGlobalBcoHoras",
                                 "deValorGlobalDissidio", "deValorGlobalGratificacoes"};

} // namespace

// The steps every value check takes for its box: an amount, no wider than
// its field, its size rule, its own rules; a box refused by a rule shows
// the amount without thousands separators, one accepted as an amount.
bool TCriticasEmpreg::valorComum(QLineEdit* c, const PassosValor& p) {
  // FormataValor answers "Erro" for text it cannot read as an amount. This has to be settled
  // first, since the conversion to cents and the rules below work on the formatted text.
  const std::string valorFormatado = FormataValor(texto(c));
  if (valorFormatado == "Erro") return recusa("0040", p.recusa);
  // Eight-digit fields have their own conversion to cents; the nine-digit ones share the general
  // one. The trim matters because the length of the result is measured next.
  const std::string centavos =
      Apara(p.digitos == 8 ? ConverteValorCentavosOito(valorFormatado) : ConverteValorCentavos(valorFormatado));
  // With mensagemAntes the message comes up before recusa acts, and recusa then gets an empty code
  // because the message has already been shown. Without it, recusa receives the code itself.
  auto recusaComAviso = [&](const std::string& r, const Recusa& onde) {
    if (!p.mensagemAntes) return recusa(r, onde);
    MostraMensagemCodigo(r);
    return recusa("", onde);
  };
  // The width is counted in digits of cents: nine digits reach 9.999.999,99 and eight reach
  // 999.999,99. A wider amount is refused before the size rule sees it, and the box keeps what was
  // typed.
  if (centavos.size() > static_cast<size_t>(p.digitos)) return recusaComAviso("0315", p.recusa);
  std::string r = p.tamanho(centavos);
  if (!aceito(r)) {
    mostra(c, RetiraPontos(valorFormatado));
    return recusaComAviso(r, p.recusa);
  }
  // The box's own rules are optional and run after the size rule has accepted, so they can rely on
  // an amount that fits its field. They receive both the formatted text and the cents, and each
  // check uses the form its rule takes.
  if (p.proprias) {
    r = p.proprias(valorFormatado, centavos);
    // One code may be declared a warning instead of a refusal. The null test comes first because a
    // std::string must not be compared with a null pointer.
    if (p.aviso && r == p.aviso) {
      // The warning is shown just when the user leaves the box; with saida false the same finding
      // passes silently.
      if (p.saida) MostraMensagemCodigo(r);
      // Returning here skips the rewrite at the end, so the box keeps its text as typed. Without
      // avisoMantemTexto a warned value is formatted like an accepted one.
      if (p.avisoMantemTexto) return true;
    } else if (!aceito(r)) {
      mostra(c, RetiraPontos(valorFormatado));
      // An own rule may blame another box, as the contributions do with the CNPJ. If no focus was
      // given for that case, the refusal falls back to the value's own box.
      return recusa(r, p.recusaPropria.foco ? p.recusaPropria : p.recusa);
    }
  }
  mostra(c, valorFormatado);
  return true;
}

bool TCriticasEmpreg::CriticaSalario() {
  QLineEdit* c = caixa("edSalario");
  return valorComum(c, {.digitos = 9,
                        .tamanho = [](const std::string& v) { return ValidaValorSalario(v); },
                        .recusa = {.pagina = Pagina::kAdmissao, .foco = c}});
}

// This check differs from the salary's in its page, its size rule and mensagemAntes, which puts
// the message of a width or size refusal ahead of the move to the box.
bool TCriticasEmpreg::CriticaAvisoPrevio() {
  QLineEdit* c = caixa("edAvisoPrevio");
  return valorComum(c, {.digitos = 9,
                        .tamanho = [](const std::string& v) { return ValidaAvisoPrevio(v); },
                        .recusa = {.pagina = Pagina::kVinculo, .foco = c},
                        .mensagemAntes = true});
}

// Checks the value of one contribution together with its CNPJ. A bad amount sends the user to the
// value box, but a conflict between the two sends them to the CNPJ box. Only membro 0 passes the
// employment bond to the rule and treats "3687" as a warning.
bool TCriticasEmpreg::CriticaValorContribuicao(int membro, bool saida) {
  const Contribuicao& k = contribuicao(membro);
  QLineEdit* c = caixa(k.caixaValor);
  // A blank box becomes zero before valorComum reads it, so leaving it empty is checked as an
  // amount of 0,00 and not as unreadable text.
  if (Apara(texto(c)).empty()) c->setText(QStringLiteral("0,00"));
  if (membro == 1 || membro == 2) DefineEstadoCaixa(c, EstadoCaixa::Editavel);
  const std::string cnpj = valor(k.campoCnpj);
  const std::string vinculo = membro == 0 ? valor("CoVinculo") : std::string();
  return valorComum(
      c, {.digitos = 8,
          .tamanho = [](const std::string& v) { return ValidaValorContribuicaoEmpregado(v); },
          .proprias =
              [&](const std::string& formatado, const std::string&) {
                // This rule takes the formatted amount, not the cents. The lambda captures locals
                // by reference, which holds because valorComum calls it before returning.
                return ValidaContribuicaoCnpjValor(campo::CnpjContribuicao{cnpj}, campo::ValorContribuicao{formatado},
                                                   k.tipo, campo::Vinculo{vinculo}, VarianteArquivo::Nao,
                                                   Registro::Empregado);
              },
          .aviso = membro == 0 ? "3687" : nullptr,
          .avisoMantemTexto = true,
          .saida = saida,
          .recusa = {.pagina = Pagina::kSindicais, .foco = c},
          .recusaPropria = {.pagina = Pagina::kSindicais, .foco = caixa(k.caixaCnpj)}});
}

// A rescission value without a dismissal cause stops the user there, the
// page left free.
bool TCriticasEmpreg::CriticaValorRescisao(int membro) {
  // membro indexes the table directly, so it must be 0 to 4.
  QLineEdit* c = caixa(kRescisao[membro]);
  const std::string semPontos = RetiraPontos(texto(c));
  // The dismissal cause is tested before the amount is validated, so a value without a cause is
  // reported as such even when the amount itself is also wrong.
  const std::string r =
      ValidaValorSemDesligamento(campo::CausaDesligamento{valor("CoCausaDesligamento")}, campo::ValorGlobal{semPontos});
  if (!aceito(r)) {
    const std::string formatado = FormataValor(semPontos);
    // The refused amount is still tidied when it can be read; unreadable text stays as typed.
    if (formatado != "Erro") mostra(c, formatado);
    return recusa(r, {.pagina = Pagina::kVerbas, .mantemPermissao = true, .foco = c});
  }
  return valorComum(c, {.digitos = 8,
                        .tamanho = [](const std::string& v) { return ValidaValorGlobal(v); },
                        .recusa = {.pagina = Pagina::kVerbas, .foco = c}});
}

// The advance is judged against its month, passed as two digits. "0332" is a warning: it is shown
// on leaving, and the value is then accepted and formatted because avisoMantemTexto is not set.
bool TCriticasEmpreg::CriticaValor13Adiantamento(bool saida) {
  QLineEdit* c = caixa("edAdiantamento");
  const std::string mes = doisDigitos(valor("Me13AdiantamentoEmpregado"));
  return valorComum(c, {.digitos = 9,
                        .tamanho = [](const std::string& v) { return ValidaValor13AdiantamentoTamanho(v); },
                        .proprias =
                            [&](const std::string&, const std::string& centavos) {
                              return ValidaValor13Adiantamento(campo::Mes13Adiantamento{mes},
                                                               campo::ValorCentavos{centavos});
                            },
                        .aviso = "0332",
                        .saida = saida,
                        .recusa = {.pagina = Pagina::kRemuneracoes, .foco = c}});
}

bool TCriticasEmpreg::CriticaValor13ParcelaFinal(bool saida) {
  QLineEdit* c = caixa("edParcelaFinal");
  const std::string mes = doisDigitos(valor("Me13ParcelaFinalEmpregado"));
  return valorComum(c, {.digitos = 9,
                        .tamanho = [](const std::string& v) { return ValidaValor13ParcelaFinalTamanho(v); },
                        .proprias =
                            [&](const std::string&, const std::string& centavos) {
                              return ValidaValor13ParcelaFinal(campo::Mes13ParcelaFinal{mes},
                                                               campo::ValorCentavos{centavos});
                            },
                        .aviso = "0332",
                        .saida = saida,
                        .recusa = {.pagina = Pagina::kRemuneracoes, .foco = c}});
}

// Works in two stages. The month's own rule and the admission rule run on each call; with saida
// the dismissal rule follows, then the month's name is shown and its two-digit form stored. A call
// without saida therefore changes nothing when the month passes.
bool TCriticasEmpreg::CriticaMes13Adiantamento(bool saida) {
  const std::string mes = doisDigitos(valor("Me13AdiantamentoEmpregado"));
  const std::string ano = std::to_string(f_.AnoReferencia());
  std::string r = ValidaMes13Adiantamento(mes);
  // The admission rule runs only on a month already accepted, so r still holds the first refusal
  // when there is one.
  if (aceito(r))
    r = ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento{mes},
                                        campo::DataAdmissao{valor("DaAdmissaoEmpregado")}, campo::Ano{ano});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kRemuneracoes, .foco = caixa("deMesAdiantamento")});
  if (!saida) return true;
  r = ValidaMes13AdiantamentoDesligamento(campo::Mes13Adiantamento{mes},
                                          campo::DataDesligamento{valor("DaDesligamentoEmpregado")});
  // The empty Recusa names no box, unlike the refusals above, which point to the month.
  if (!aceito(r)) return recusa(r, {});
  mostra(caixa("edTxAdiantamento"), ObtemNomeMes(mes));
  f_.Define("Me13AdiantamentoEmpregado", mes);
  return true;
}

bool TCriticasEmpreg::CriticaMes13ParcelaFinal(bool saida) {
  const std::string final = doisDigitos(valor("Me13ParcelaFinalEmpregado"));
  const std::string adiantamento = doisDigitos(valor("Me13AdiantamentoEmpregado"));
  const std::string ano = std::to_string(f_.AnoReferencia());
  const Recusa naFinal{.pagina = Pagina::kRemuneracoes, .foco = caixa("deMesParcelaFinal")};
  std::string r = ValidaMes13ParcelaFinalFaixa(final);
  if (!aceito(r)) return recusa(r, naFinal);
  r = ValidaMes13ParcelaFinal(campo::Mes13Adiantamento{adiantamento}, campo::Mes13ParcelaFinal{final});
  // When the two months do not agree, the user is sent to the advance's month, not to the final
  // instalment's.
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kRemuneracoes, .foco = caixa("deMesAdiantamento")});
  r = ValidaMes13Admissao(campo::Mes{final}, campo::DataAdmissao{valor("DaAdmissaoEmpregado")}, campo::Ano{ano});
  if (!aceito(r)) return recusa(r, naFinal);
  // As with the advance, the dismissal rule, the month's name and the stored value belong to
  // leaving the field.
  if (!saida) return true;
  r = ValidaMes13ParcelaFinalDesligamento(
      campo::Mes13ParcelaFinal{final},
      campo::DataDesligamento{CompletaComZeros(Apara(valor("DaDesligamentoEmpregado")), 4)});
  if (!aceito(r)) return recusa(r, {});
  mostra(caixa("edTxParcelaFinal"), ObtemNomeMes(final));
  f_.Define("Me13ParcelaFinalEmpregado", final);
  return true;
}

// One month's value against the rules of the month; false when the user
// must correct it (the message shown). Some findings only lock the page.
bool TCriticasEmpreg::CriticaValorMes(const std::string& valorMes, const std::string& mes,
                                      const std::string& anterior) {
  // Locking the page is separate from refusing the value: a finding can lock and let the checks go
  // on, refuse without locking, or do both. The result alone does not tell whether the page was
  // locked.
  auto trava = [this] { f_.convencoes_->DefinePermiteMudarPagina(false); };
  auto falha = [&](const std::string& r, bool travar) {
    MostraMensagemCodigo(r);
    if (travar) trava();
    return false;
  };
  // The previous month must be readable too, since it is the reference of the ten-times rule
  // below; an unreadable neighbour refuses this month.
  if (FormataValor(valorMes) == "Erro" || FormataValor(anterior) == "Erro") return falha("0040", true);
  const std::string centavos = Apara(ConverteValorCentavos(FormataValor(valorMes)));
  // Nine digits of cents is the most a month holds, so 9.999.999,99 passes and 10.000.000,00 is
  // refused.
  if (centavos.size() >= 10) return falha("0315", false);
  const std::string ano = std::to_string(f_.AnoReferencia());
  const std::string admissao = valor("DaAdmissaoEmpregado");
  const std::string desligamento = valor("DaDesligamentoEmpregado");
  const std::string vinculo = valor("CoVinculo");
  std::string r = ValidaRemuneracaoMensal(
      campo::ValorCentavos{centavos}, campo::Mes{mes}, campo::TipoSalario{valor("CoTipoSalarioContratual")},
      campo::Vinculo{vinculo}, campo::NaturezaJuridica{dmEntradaDados()->ta8Empresa.value("CoNaturezaJuridica")},
      campo::DataDesligamento{desligamento}, campo::DataAdmissao{admissao}, campo::Ano{ano});
  // These two codes show their message and lock the page, but the remaining rules still run and
  // the month can end up accepted.
  if (r == "0312" || r == "0313") {
    MostraMensagemCodigo(r);
    trava();
  } else if (!aceito(r)) {
    return falha(r, false);
  }
  const std::string centavosAnterior = Apara(ConverteValorCentavos(FormataValor(anterior)));
  r = ValidaRemuneracaoDezVezes(campo::ValorCentavos{centavos}, campo::Mes{mes},
                                campo::ValorReferencia{centavosAnterior});
  if (!aceito(r)) {
    MostraMensagemCodigo(r);
    trava();
  }
  // A month of zero skips the admission, dismissal and apprentice rules: for someone admitted in
  // May, 0,00 in March is accepted here, while an amount there goes on to the admission rule. A
  // lock set above stays.
  if (EhTudoZero(centavos)) return true;
  r = ValidaRemuneracaoAntesAdmissao(campo::Mes{mes}, campo::DataAdmissao{admissao}, campo::Ano{ano});
  if (!aceito(r)) return falha(r, false);
  r = ValidaRemuneracaoAposDesligamento(campo::Mes{mes}, campo::DataDesligamento{desligamento});
  if (!aceito(r)) {
    MostraMensagemCodigo(r);
    trava();
  }
  r = ValidaRemuneracaoAprendiz(campo::Mes{mes}, campo::Vinculo{vinculo},
                                campo::DataNascimento{valor("DaNascimentoEmpregado")},
                                campo::TipoDeficiencia{valor("CoDeficienteFisico")}, campo::Ano{ano});
  if (!aceito(r)) return falha(r, true);
  return true;
}

bool TCriticasEmpreg::CriticaRemuneracaoMes(int numero) {
  QLineEdit* c = caixa(caixaMes(numero).c_str());
  const std::string mes = CompletaComZeros(std::to_string(numero), 2);
  std::string valorMes = Apara(texto(c));
  // January has no month before it and is compared with itself; month 5 takes month 4.
  std::string anterior = Apara(texto(caixa(caixaMes(numero == 1 ? 1 : numero - 1).c_str())));
  // Blank boxes count as zero; nine zeros give FormataValor digits to work on.
  if (valorMes.empty()) valorMes = "000000000";
  if (anterior.empty()) anterior = "000000000";
  // mantemPermissao is set because CriticaValorMes has already decided whether the page is locked,
  // and the refusal must not override that.
  const Recusa noMes{.pagina = Pagina::kRemuneracoes, .mantemPermissao = true, .foco = c};
  if (!CriticaValorMes(valorMes, mes, anterior)) {
    const std::string formatado = FormataValor(valorMes);
    if (formatado != "Erro") mostra(c, RetiraPontos(formatado));
    return recusa("", noMes);
  }
  const std::string formatado = FormataValor(valorMes);
  mostra(c, formatado);
  const std::string centavos = Apara(ConverteValorCentavos(formatado));
  std::string r = ValidaRemuneracaoInstrucao(
      campo::ValorCentavos{centavos}, campo::Instrucao{valor("CoInstrucao")},
      campo::NaturezaJuridica{dmEntradaDados()->ta8Empresa.value("CoNaturezaJuridica")}, campo::Mes{mes});
  // This finding is only pointed out: the page comes forward, the message is shown and the month
  // goes on to the next rule.
  if (!aceito(r)) {
    f_.ativaPagina(Pagina::kRemuneracoes);
    MostraMensagemCodigo(r);
  }
  const std::string salario = Apara(ConverteValorCentavos(texto(caixa("edSalario"))));
  // The three leaves go in as start and end pairs, and the rule receives them by position, so this
  // order must be kept.
  const std::string datas[] = {valor("DaInicioprimeiroAfas"), valor("DaFinalPrimeiroAfas"),
                               valor("DaInicioSegundoAfas"),  valor("DaFinalSegundoAfas"),
                               valor("DaInicioTerceiroAfas"), valor("DaFinalTerceiroAfas")};
  r = ValidaRemuneracaoMinimaContratual(
      campo::ValorCentavos{centavos}, campo::Mes{mes}, campo::TipoSalario{valor("CoTipoSalarioContratual")},
      campo::SalarioContratual{salario}, {datas[0], datas[1], datas[2], datas[3], datas[4], datas[5]},
      campo::Vinculo{valor("CoVinculo")}, campo::DataDesligamento{valor("DaDesligamentoEmpregado")},
      campo::DataAdmissao{valor("DaAdmissaoEmpregado")});
  // Pay below the contractual salary is a question, not a refusal. Other codes from this rule are
  // not acted on.
  if (r == "3728") {
    f_.ativaPagina(Pagina::kRemuneracoes);
    const auto resposta = platform::showMessage(
        QString::fromUtf8("Atenção: O valor da remuneração declarada é menor do que o valor do salário contratual "
                          "informado. Confirma?"),
        platform::DialogType::Confirmation, platform::Button::Yes | platform::Button::No);
    // Only No sends the user back, with the amount shown without separators; the message code is
    // empty because the question was already asked.
    if (resposta == platform::Result::No) {
      mostra(c, RetiraPontos(formatado));
      return recusa("", noMes);
    }
  }
  return true;
}

// Leaving a 13th-salary value: its check, or zero; after the final
// instalment, nothing at all in the 13th salary is pointed out.
bool TCriticasEmpreg::SaidaValor13(bool parcelaFinal) {
  QLineEdit* c = caixa(parcelaFinal ? "edParcelaFinal" : "edAdiantamento");
  const std::string t = Apara(texto(c));
  // A blank box or exactly "0,00" is shown as a formatted zero without running the check, so no
  // month rule is applied to it. Another spelling of zero, such as "0", goes through the check.
  if (t.empty() || t == "0,00") {
    mostra(c, FormataValor("000000000"));
  } else if (!(parcelaFinal ? CriticaValor13ParcelaFinal(true) : CriticaValor13Adiantamento(true))) {
    return false;
  }
  if (!parcelaFinal) return true;
  long long total = 0;
  for (const char* nome : {"edAdiantamento", "edParcelaFinal"}) {
    QLineEdit* v = caixa(nome);
    const std::string centavos = Apara(ConverteValorCentavos(texto(v)));
    // Text that does not convert to digits is replaced by zeros and left out of the sum. The test
    // also has to precede std::stoll, which throws when it finds no number.
    if (!EhNumerico(centavos)) {
      mostra(v, "000000000");
      continue;
    }
    total += std::stoll(centavos);
  }
  // With 100,00 and 0,00 the total is 10000 cents and nothing is said. A total of zero brings the
  // message, but the result is still true, so the user is not held in the box.
  if (total == 0) MostraMensagemCodigo("1061");
  return true;
}

} // namespace gdlumo
