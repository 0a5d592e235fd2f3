// The employee form's whole-link check ("&Ok"), the look-ups by PIS and the
// refusals. The field checks are in TCriticasEmpregCampos.cpp.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/ConsultasVinculo.h"
#include "gdlumo/data/regras/Regras13Salario.h"
#include "gdlumo/data/regras/RegrasRemuneracaoMensal.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/data/ugValoresEdicao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "platform/text/Cp1252.h"

#include <QLineEdit>

#include <stdexcept>

namespace gdlumo {

namespace {

using Pagina = TfmDadosEmpreg::Pagina;

std::string texto(const QString& q) { return TextoDaCaixa(q); }

// The month goes to the Valida rules as two digits, so 3 becomes "03" and 12 stays "12".
std::string doisDigitos(int n) { return CompletaComZeros(std::to_string(n), 2); }

// The look-ups by PIS and the duplicate count all run on this one query of the data module, one
// after another. Without the module the call throws, so a search that could not run is never taken
// for one that found nothing.
platform::table::Query& buscaEmpreg() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return dm->quBuscaEmpreg;
}

// The month boxes and the 13th salary's, with their fields.
std::string caixaMes(int mes) { return std::string("ed") + IdentificadorMes(mes); }
// The result is also the key of centavos_: month 3 gives "VaMarcoEmpregado". converteRemuneracoes
// stores under this name and criticaRemuneracaoInformada reads it back with at(), which throws on
// a missing key, so both must build the key here.
std::string campoMes(int mes) { return std::string("Va") + IdentificadorMes(mes) + "Empregado"; }

} // namespace

// Registers the steps of the whole-link check without running any. CriticaVinculoCompleto runs
// them in this order and stops at the first that returns false, so the order decides which refusal
// the user meets first. A step that returns false should have left its page, focus and permission
// through recusa; one that only warns must return true. The steps hold this object's address, so
// it must stay in place while they are in use. A name may occur more than once, as the
// contribution steps do.
TCriticasEmpreg::TCriticasEmpreg(TfmDadosEmpreg& formulario) : f_(formulario) {
  auto passo = [this](const char* nome, std::function<bool()> executa) {
    passos_.push_back({nome, std::move(executa)});
  };
  // Identity.
  passo("CriticaPis", [this] { return CriticaPis(); });
  passo("CriticaNomeEmpregado", [this] { return CriticaNomeEmpregado(); });
  passo("CriticaNascimento", [this] { return CriticaNascimento(false); });
  passo("CriticaRaca", [this] { return CriticaRaca(false); });
  passo("CriticaTipoDeficiencia", [this] { return CriticaTipoDeficiencia(true); });
  passo("CriticaSexo", [this] { return CriticaSexo(false); });
  passo("CriticaNacionalidade", [this] { return CriticaNacionalidade(false); });
  passo("CriticaAnoChegada", [this] { return CriticaAnoChegada(); });
  passo("CriticaInstrucao", [this] { return CriticaInstrucao(); });
  passo("CriticaNumeroCtps", [this] { return CriticaNumeroCtps(); });
  passo("CriticaSerieCtps", [this] { return CriticaSerieCtps(); });
  passo("CriticaCpf", [this] { return CriticaCpf(); });
  passo("CriticaUsoEmpresa", [this] { return CriticaUsoEmpresa(); });
  // Contract.
  passo("CriticaAdmissao", [this] { return CriticaAdmissao(false); });
  passo("CriticaTipoAdmissao", [this] { return CriticaTipoAdmissao(); });
  passo("CriticaSalario", [this] { return CriticaSalario(); });
  passo("CriticaHorasSemanais", [this] { return CriticaHorasSemanais(); });
  // The contractual-salary message once per link: on leaving the salary
  // kind, or else here.
  passo("CriticaTipoSalario", [this] { return CriticaTipoSalario(!avisoSalarioMostrado_); });
  passo("CriticaCbo", [this] { return CriticaCbo(false); });
  passo("CriticaVinculo", [this] { return CriticaVinculo(false); });
  passo("CriticaAlvara", [this] { return CriticaAlvara(); });
  passo("CriticaCausaDesligamento", [this] { return CriticaCausaDesligamento(); });
  passo("CriticaDataDesligamento", [this] { return CriticaDataDesligamento(); });
  // The worker's other links.
  passo("CriticaPisOutrosDados", [this] { return CriticaPisOutrosDados(); });
  passo("CriticaVinculoDuplicado", [this] { return CriticaVinculoDuplicado(); });
  // Notice pay, place of work, leaves, the salary some bonds require.
  passo("CriticaAvisoPrevio", [this] { return CriticaAvisoPrevio(); });
  passo("CriticaMunicipioTrabalho", [this] { return CriticaMunicipioTrabalho(); });
  passo("CriticaMotivoAfastamento", [this] { return CriticaMotivoAfastamento(1, false); });
  passo("CriticaOrdemAfastamentos", [this] { return CriticaOrdemAfastamentos(); });
  passo("CriticaDiasAfastamento", [this] { return CriticaDiasAfastamento(); });
  passo("CriticaSalarioObrigatorio", [this] { return CriticaSalarioObrigatorio(); });
  // Union contributions, each CNPJ before its value.
  passo("CriticaCnpjContribuicao", [this] { return CriticaCnpjContribuicao(0); });
  passo("CriticaValorContribuicao", [this] { return CriticaValorContribuicao(0, false); });
  passo("CriticaCnpjContribuicao", [this] { return CriticaCnpjContribuicao(1); });
  // For contribution 1 this check comes between the CNPJ and the value, for contribution 2 ahead
  // of both. When more than one of them would fail, this order settles which message appears.
  passo("CriticaSindicalizadoAssociativa", [this] { return CriticaSindicalizadoAssociativa(1); });
  passo("CriticaValorContribuicao", [this] { return CriticaValorContribuicao(1, false); });
  passo("CriticaSindicalizadoAssociativa", [this] { return CriticaSindicalizadoAssociativa(2); });
  passo("CriticaCnpjContribuicao", [this] { return CriticaCnpjContribuicao(2); });
  passo("CriticaValorContribuicao", [this] { return CriticaValorContribuicao(2, false); });
  for (int membro = 3; membro <= 4; ++membro) {
    // The loop counter is captured by value because the step runs long after the loop has ended; a
    // reference would dangle.
    passo("CriticaCnpjContribuicao", [this, membro] { return CriticaCnpjContribuicao(membro); });
    passo("CriticaValorContribuicao", [this, membro] { return CriticaValorContribuicao(membro, false); });
  }
  // The 13th salary, the months against the admission, rescission values.
  passo("CriticaMes13Adiantamento", [this] { return CriticaMes13Adiantamento(false); });
  passo("CriticaValor13Adiantamento", [this] { return CriticaValor13Adiantamento(false); });
  passo("CriticaMes13ParcelaFinal", [this] { return CriticaMes13ParcelaFinal(false); });
  passo("CriticaValor13ParcelaFinal", [this] { return CriticaValor13ParcelaFinal(false); });
  passo("CriticaRemuneracoesAdmissao", [this] { return CriticaRemuneracoesAdmissao(); });
  for (int membro = 0; membro < 5; ++membro)
    passo("CriticaValorRescisao", [this, membro] { return CriticaValorRescisao(membro); });
  // The values as cents, and the link's remuneration as a whole.
  passo("ConverteAvisoPrevio", [this] { return converteAvisoPrevio(); });
  passo("CriticaDecimoTerceiroMedia", [this] { return avisoDecimoTerceiro(); });
  // Must come before ValidaRemuneracaoInformada, which reads the twelve months and both 13th
  // salary amounts from centavos_ and expects each one to be there.
  passo("ConverteRemuneracoes", [this] { return converteRemuneracoes(); });
  passo("ValidaRemuneracaoInformada", [this] { return criticaRemuneracaoInformada(); });
}

std::string TCriticasEmpreg::valor(const char* campo) const { return f_.Valor(campo); }
QLineEdit* TCriticasEmpreg::caixa(const char* nome) const { return f_.Caixa(nome); }

// Drops what the previous link left behind: the mark that the contractual-salary message was
// shown, and the converted amounts. The PIS is taken from the current link key, not from the box.
void TCriticasEmpreg::Inicia() {
  avisoSalarioMostrado_ = false;
  centavos_.clear();
  pis_ = ChaveVinculo().pis;
}

// Records a refusal without moving the focus: Aplica does that for the whole-link check and
// RecusaSaida when a box is being left, so the same check can serve both. The page is switched
// before the message is shown; a negative page leaves the current one, and an empty message
// refuses silently. The result is always false, so a check can return this call directly.
bool TCriticasEmpreg::recusa(const std::string& mensagem, Recusa r) {
  if (r.pagina >= 0) f_.ativaPagina(r.pagina);
  if (!mensagem.empty()) MostraMensagemCodigo(mensagem);
  recusa_ = r;
  return false;
}

// Carries out the stored refusal at the end of the whole-link check. Unless the refusal keeps the
// permission to change pages, that permission is withdrawn; without a focus control the focus
// stays where it is.
bool TCriticasEmpreg::Aplica() {
  if (!recusa_.mantemPermissao) f_.convencoes_->DefinePermiteMudarPagina(false);
  if (recusa_.foco) Foca(recusa_.foco);
  return false;
}

// The counterpart of Aplica for leaving a single box: the focus goes through RecusaEm instead of
// being set at once, and the permission to change pages is kept only if the refusal asks for it.
bool TCriticasEmpreg::RecusaSaida() {
  if (recusa_.mantemPermissao) f_.convencoes_->MantemPermissaoPagina();
  if (recusa_.foco) f_.convencoes_->RecusaEm(recusa_.foco);
  return false;
}

// The form's checks are suspended while the focus moves, so that a move made by the program is not
// handled as the user leaving a box.
void TCriticasEmpreg::Foca(QWidget* controle) {
  f_.convencoes_->SuspendeVerificacoes(true);
  f_.foca(controle);
  f_.convencoes_->SuspendeVerificacoes(false);
}

void TCriticasEmpreg::Segue(QWidget* controle) {
  if (f_.convencoes_->SegueAdiante()) Foca(controle);
}

// Returns true only when every step passed; the converted amounts then remain for
// CentavosConvertidos. The map is emptied first so that no amount of an earlier run survives, and
// recusa_ is reset before each step so that a false result never applies the page or focus of
// another one.
bool TCriticasEmpreg::CriticaVinculoCompleto() {
  centavos_.clear();
  for (const Passo& p : passos_) {
    recusa_ = {};
    if (!p.executa()) return Aplica();
  }
  return true;
}

// Reads a box as cents in two stages, first to a formatted amount and then to digits. An empty box
// counts as "0,00", so it gives zero and not an error. On failure the result is empty and erro,
// when given, receives the message code: "0040" for text that is no amount, "0315" for one with
// too many digits. With digitos at 9 the largest amount accepted is 999999999 cents, that is
// 9.999.999,99.
std::optional<std::string> TCriticasEmpreg::Centavos(const QLineEdit* caixa, int digitos, std::string* erro) {
  std::string lido = Apara(texto(caixa->text()));
  const std::string valor = FormataValor(lido.empty() ? std::string("0,00") : lido);
  if (valor == "Erro") {
    if (erro) *erro = "0040";
    return std::nullopt;
  }
  std::string centavos = digitos == 8 ? ConverteValorCentavosOito(valor) : ConverteValorCentavos(valor);
  if (!EhSoDigitos(centavos) || centavos.size() > static_cast<size_t>(digitos)) {
    if (erro) *erro = EhSoDigitos(centavos) ? "0315" : "0040";
    return std::nullopt;
  }
  return centavos;
}

// An empty result means that the field has not been converted, which differs from a converted
// zero.
std::optional<std::string> TCriticasEmpreg::CentavosConvertidos(const char* campo) const {
  auto it = centavos_.find(campo);
  return it == centavos_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// The value comes from the masked box's own Valor and not from its text. dePisPasep must therefore
// remain a TCaixaMascara.
std::string TCriticasEmpreg::pisDaCaixa() const {
  auto* pis = qobject_cast<TCaixaMascara*>(caixa("dePisPasep"));
  return Apara(texto(pis->Valor()));
}

// Offers to fill the personal data from what is stored for this PIS in the base year. Returns "3"
// when nothing is stored, "1" when the user declines, and "2" once the fields are filled; in the
// first two cases no field is touched.
std::string TCriticasEmpreg::BuscaDadosPis() {
  const std::optional<DadosPessoais> dados =
      BuscaDadosPessoais(buscaEmpreg(), ChaveVinculo().anoBase, pisDaCaixa());
  if (!dados) return "3";
  if (MostraMensagemCodigo("1050") == "mrNo") return "1";
  // A stored number made up only of zeros stands for none, so a CPF of "00000000000" is put in the
  // form as empty.
  auto semZeros = [](const std::string& v) { return EhTudoZero(v) ? std::string() : v; };
  f_.Define("NoEmpregado", dados->nome);
  f_.Define("DaNascimentoEmpregado", dados->nascimento);
  f_.Define("CoNacionalidade", dados->nacionalidade);
  f_.Define("AnChegadaEmpregado", semZeros(dados->anoChegada));
  f_.Define("CoTipoRaca", dados->raca);
  f_.Define("InDeficienteFisico", dados->indicadorDeficiencia);
  f_.Define("CoDeficienteFisico", dados->deficiencia);
  f_.Define("CoInstrucao", dados->instrucao);
  f_.Define("NuCartTrabEmpregado", semZeros(dados->carteira));
  f_.Define("SeCartTrabEmpregado", dados->serieCarteira);
  f_.Define("CoCpfEmpregado", semZeros(dados->cpf));
  f_.Define("InSexo", dados->sexo);
  f_.mostraSexo();
  // Only the descriptions need the code tables: if their module does not exist, the fields above
  // are still filled and the result is still "2".
  if (TdmGDLumo* codigos = dmGDLumo()) {
    const std::pair<const char*, std::pair<platform::table::Table*, std::pair<const char*, std::string>>>
        descricoes[] = {
            {"edTxNacionalidade", {&codigos->taNacionalidade, {"NoNacionalidade", dados->nacionalidade}}},
            {"edTxRaca", {&codigos->taRaca, {"NoRaca", dados->raca}}},
            {"edTxInstrucao", {&codigos->taInstrucao, {"NoInstrucao", dados->instrucao}}},
        };
    for (const auto& [nome, tabela] : descricoes) {
      // Cleared even when the code is blank, otherwise the description of the previous code would
      // stay beside an empty one.
      caixa(nome)->clear();
      if (!Apara(tabela.second.second).empty())
        f_.mostraDescricao(nome, *tabela.first, tabela.second.second, tabela.second.first);
    }
  }
  // The boxes that depend on what came follow it.
  f_.estadoDeficiencia();
  f_.estadoAnoChegada();
  return "2";
}

// The same PIS with another name, birth date or CPF in the base year: a
// notice, once.
bool TCriticasEmpreg::CriticaPisOutrosDados() {
  const std::string pis = pisDaCaixa();
  if (pis.empty()) return true;
  const std::string nome = Apara(valor("NoEmpregado"));
  const std::string nascimento = Apara(valor("DaNascimentoEmpregado"));
  // The CPF as the save stores it: an empty one is eleven zeros, as the
  // other links of a worker without CPF hold it.
  auto cpfArmazenado = [](const std::string& cpf) { return CompletaComZeros(Apara(cpf), 11); };
  const std::string cpf = cpfArmazenado(valor("CoCpfEmpregado"));
  const std::vector<IdentidadePis> identidades = IdentidadesPis(buscaEmpreg(), ChaveVinculo().anoBase, pis);
  // Outside insertion the link being edited is itself among the stored identities. A single row is
  // then no sign of another link, while in insertion one row is enough to compare.
  const size_t proprios = f_.ModoEdicao() == "I" ? 0 : 1;
  if (identidades.size() <= proprios) return true;
  for (const IdentidadePis& outra : identidades)
    if (Apara(outra.nome) != nome || Apara(outra.nascimento) != nascimento || cpfArmazenado(outra.cpf) != cpf) {
      // One differing identity is enough, and the loop ends there so that several do not repeat
      // the message. The step still returns true, so the save goes on.
      f_.ativaPagina(Pagina::kDadosPessoais);
      MostraMensagemCodigo("3761");
      break;
    }
  return true;
}

// Another stored link of this worker in this establishment with the same
// admission, dismissal and occupation.
bool TCriticasEmpreg::CriticaVinculoDuplicado() {
  const std::string pis = pisDaCaixa();
  const std::string cbo = Apara(valor("CoCbo"));
  const std::string admissao = valor("DaAdmissaoEmpregado");
  // The dismissal as stored: a link without one holds "0000".
  const std::string desligamento = CompletaComZeros(Apara(valor("DaDesligamentoEmpregado")), 4);
  const std::vector<std::string>& carregada = f_.ChaveCarregada();
  // The loaded key holds PIS, admission, dismissal and occupation in this order. While all four
  // are unchanged, the stored link matches itself and one equal link is expected. If the user
  // edits the admission, for example, the stored row no longer matches, so even one equal link
  // belongs to someone else's record and is refused.
  const bool inalterado = f_.ModoEdicao() == "A" && carregada.size() == 4 && pis == carregada[0] &&
                          admissao == carregada[1] && desligamento == carregada[2] && cbo == carregada[3];
  const TChaveVinculo& chave = ChaveVinculo();
  const long long iguais =
      ContaVinculosIguais(buscaEmpreg(), {pis, chave.inscricao, chave.tipoInscricao, desligamento, cbo, admissao});
  if (iguais > (inalterado ? 1 : 0))
    return recusa("1671", {.pagina = Pagina::kAdmissao, .mantemPermissao = true, .foco = caixa("deAdmissao")});
  return true;
}

// True while the 13th salary does not exceed one and a half times the average of the months that
// have pay. Months at zero do not enter the average: three months of 1.000,00 average 100000
// cents, the limit is 150000, and a 13th of 160000 gives false. A box that cannot be read counts
// as zero here; the conversion step refuses it later.
bool TCriticasEmpreg::CriticaDecimoTerceiroMedia() {
  auto centavos = [](const QLineEdit* c) {
    const std::optional<std::string> v = Centavos(c, 9);
    return v ? std::stoll(*v) : 0LL;
  };
  long long soma = 0;
  int meses = 0;
  for (int m = 1; m <= 12; ++m) {
    const long long v = centavos(caixa(caixaMes(m).c_str()));
    if (v == 0) continue;
    soma += v;
    ++meses;
  }
  // Without a paid month there is no average to compare with, and the division below would be by
  // zero.
  if (meses == 0) return true;
  const double media = static_cast<double>(soma) / meses;
  const long long decimo = centavos(caixa("edAdiantamento")) + centavos(caixa("edParcelaFinal"));
  return media + media / 2 >= static_cast<double>(decimo);
}

// Checks only the boxes that hold an amount. For each month the admission rule runs first and the
// apprentice rule only if it passed, so one message appears at most; the 13th salary comes after
// all twelve months.
bool TCriticasEmpreg::CriticaRemuneracoesAdmissao() {
  const std::string admissao = valor("DaAdmissaoEmpregado");
  // The admission rules work with the form's reference year, the apprentice rule with the
  // program's base year. The two come from different sources and must not be swapped.
  const std::string referencia = std::to_string(f_.AnoReferencia());
  const std::string base = std::to_string(ParametrosPrograma().AnoBasePrograma);
  // An unreadable amount is treated as absent, since converteRemuneracoes reports it with its own
  // message.
  auto temValor = [](const QLineEdit* c) {
    const std::optional<std::string> v = Centavos(c, 9);
    return v && !EhTudoZero(*v);
  };
  for (int m = 1; m <= 12; ++m) {
    QLineEdit* mes = caixa(caixaMes(m).c_str());
    if (!temValor(mes)) continue;
    const std::string numero = doisDigitos(m);
    std::string r = ValidaRemuneracaoAntesAdmissao(campo::Mes{numero}, campo::DataAdmissao{admissao},
                                                   campo::Ano{referencia});
    if (r == "0000")
      r = ValidaRemuneracaoAprendiz(campo::Mes{numero}, campo::Vinculo{valor("CoVinculo")},
                                    campo::DataNascimento{valor("DaNascimentoEmpregado")},
                                    campo::TipoDeficiencia{valor("CoDeficienteFisico")}, campo::Ano{base});
    if (r != "0000")
      return recusa(r, {.pagina = Pagina::kRemuneracoes, .mantemPermissao = true, .foco = mes});
  }
  // A refused month sends the user to that month's box, but a 13th salary in conflict with the
  // admission sends them to the admission date.
  const Recusa admissaoRecusa{.pagina = Pagina::kAdmissao, .mantemPermissao = true, .foco = caixa("deAdmissao")};
  if (temValor(caixa("edAdiantamento"))) {
    std::string r = ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento{valor("Me13AdiantamentoEmpregado")},
                                                    campo::DataAdmissao{admissao}, campo::Ano{referencia});
    if (r != "0000") return recusa(r, admissaoRecusa);
  }
  if (temValor(caixa("edParcelaFinal"))) {
    std::string r = ValidaMes13Admissao(campo::Mes{valor("Me13ParcelaFinalEmpregado")}, campo::DataAdmissao{admissao},
                                        campo::Ano{referencia});
    if (r != "0000") return recusa(r, admissaoRecusa);
  }
  return true;
}

// Unlike the months, the notice pay is also written to its field at once. The refusal does not
// keep the permission to change pages, so Aplica withdraws it.
bool TCriticasEmpreg::converteAvisoPrevio() {
  QLineEdit* aviso = caixa("edAvisoPrevio");
  std::string erro;
  const std::optional<std::string> centavos = Centavos(aviso, 9, &erro);
  if (!centavos) return recusa(erro, {.pagina = Pagina::kVinculo, .foco = aviso});
  centavos_["VaAvisoPrevioEmpregado"] = *centavos;
  f_.Define("VaAvisoPrevioEmpregado", *centavos);
  return true;
}

// A warning only: whatever the comparison gives, the check goes on.
bool TCriticasEmpreg::avisoDecimoTerceiro() {
  if (!CriticaDecimoTerceiroMedia()) {
    f_.ativaPagina(Pagina::kRemuneracoes);
    MostraMensagemCodigo("3508");
  }
  return true;
}

// Each month and the 13th salary as cents. A box no exit check formatted
// (the user went to "&Ajuda" first) is read as the amount it shows: "1500"
// is 1.500,00, not 15,00.
bool TCriticasEmpreg::converteRemuneracoes() {
  // Box and field names are paired here because those of the 13th salary do not follow the pattern
  // of the months.
  std::vector<std::pair<std::string, std::string>> caixas;
  for (int m = 1; m <= 12; ++m) caixas.emplace_back(caixaMes(m), campoMes(m));
  caixas.emplace_back("edAdiantamento", "Va13AdiantamentoEmpregado");
  caixas.emplace_back("edParcelaFinal", "Va13ParcelaFinalEmpregado");
  for (const auto& [nome, campo] : caixas) {
    QLineEdit* c = caixa(nome.c_str());
    std::string erro;
    const std::optional<std::string> centavos = Centavos(c, 9, &erro);
    if (!centavos) return recusa(erro, {.pagina = Pagina::kRemuneracoes, .foco = c});
    // Only the map is filled; the fields keep their contents. A refusal midway leaves the earlier
    // amounts in the map until the next run clears it.
    centavos_[campo] = *centavos;
  }
  return true;
}

// Judges the pay of the link as a whole against its leave, admission and dismissal. It works from
// the converted cents and not from the boxes.
bool TCriticasEmpreg::criticaRemuneracaoInformada() {
  RemuneracaoInformada link;
  long long total = 0;
  for (int m = 1; m <= 12; ++m) {
    const long long v = std::stoll(centavos_.at(campoMes(m)));
    link.valores[static_cast<size_t>(m - 1)] = v;
    total += v;
  }
  // The total covers fourteen amounts, though valores holds only the twelve months: twelve of
  // 100000 cents and two halves of 50000 make 1300000.
  total += std::stoll(centavos_.at("Va13AdiantamentoEmpregado")) + std::stoll(centavos_.at("Va13ParcelaFinalEmpregado"));
  const std::string motivo = valor("CoMotivoPrimAfas");
  const std::string inicio = valor("DaInicioprimeiroAfas");
  const std::string fim = valor("DaFinalPrimeiroAfas");
  const std::string dias = valor("QtDiasAfas");
  const std::string admissao = valor("DaAdmissaoEmpregado");
  const std::string causa = valor("CoCausaDesligamento");
  const std::string desligamento = valor("DaDesligamentoEmpregado");
  link.motivoPrimeiroAfastamento = motivo;
  link.inicioPrimeiroAfastamento = inicio;
  link.fimPrimeiroAfastamento = fim;
  link.diasAfastamento = dias;
  link.admissao = admissao;
  link.causaDesligamento = causa;
  link.desligamento = desligamento;
  link.total = total;
  if (ValidaRemuneracaoInformada(link) == "0000") return true;

  // The boxes as amounts again, and the first month without one.
  QLineEdit* primeiroVazio = nullptr;
  // The boxes are rewritten from centavos_, so this must come before the map is cleared. If all
  // twelve months have an amount, primeiroVazio stays null and the refusal moves no focus.
  for (int m = 1; m <= 12; ++m) {
    QLineEdit* c = caixa(caixaMes(m).c_str());
    c->setText(platform::cp1252ToQString(FormataValorExibicao(centavos_.at(campoMes(m)))));
    if (!primeiroVazio && EhTudoZero(centavos_.at(campoMes(m)))) primeiroVazio = c;
  }
  caixa("edAdiantamento")
      ->setText(platform::cp1252ToQString(FormataValorExibicao(centavos_.at("Va13AdiantamentoEmpregado"))));
  caixa("edParcelaFinal")
      ->setText(platform::cp1252ToQString(FormataValorExibicao(centavos_.at("Va13ParcelaFinalEmpregado"))));
  // A refused link leaves no converted amounts, so CentavosConvertidos gives nothing until a new
  // check has run.
  centavos_.clear();
  return recusa("1674", {.pagina = Pagina::kRemuneracoes, .mantemPermissao = true, .foco = primeiroVazio});
}

} // namespace gdlumo
