// The checks of the dismissal's date exit and notice pay, the rescission
// month counts, the three leaves and their days, the year of
// remunerations and the monthly overtime hours.
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasAfastamento.h"
#include "gdlumo/data/regras/RegrasDesligamento.h"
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
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

namespace gdlumo {

namespace {

using Pagina = TfmDadosEmpreg::Pagina;

// The rules answer with a four-character code: "0000" accepts, and a refusing code is what the
// checks pass to recusa as the message to show.
bool aceito(const std::string& r) { return r == "0000"; }
// A box's text as the checks read it: a masked box without its separators
// ("30/09" is the date 3009), as the record holds it.
std::string texto(const QLineEdit* c) {
  // A plain QLineEdit fails the cast and is read from its text.
  if (const auto* m = qobject_cast<const TCaixaMascara*>(c)) return TextoDaCaixa(m->Valor());
  return TextoDaCaixa(c->text());
}
// The program's base year. The rules that look at a leave date alone take this year, while those
// comparing it with admission or dismissal take f_.AnoReferencia(), so the two must not be
// swapped.
std::string anoBase() { return std::to_string(ParametrosPrograma().AnoBasePrograma); }
// The name comes back by value. Callers use its c_str() inside the same expression, because the
// temporary dies at the end of it.
std::string caixaMes(int mes) { return std::string("ed") + IdentificadorMes(mes); }

// A leave's fields and boxes.
struct Afastamento {
  const char* motivo;
  const char* inicio;
  const char* fim;
  const char* caixaMotivo;
  const char* caixaInicio;
  const char* caixaFim;
};
// Indexed by leave number less one, so the row order must match kDescricaoAfastamento below.
const Afastamento kAfastamentos[] = {
    {"CoMotivoPrimAfas", "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "dePrimCod", "dePrimInicio", "dePrimFinal"},
    {"CoMotivoSeguAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas", "deSegCod", "deSegInicio", "deSegFinal"},
    {"CoMotivoTercAfas", "DaInicioTerceiroAfas", "DaFinalTerceiroAfas", "deTerCod", "deTerInicio", "deTerFinal"},
};
const char* const kDescricaoAfastamento[] = {"edTxPrimAfast", "edTxSegAfas", "EdTxTerAfas"};

// The order is part of the contract: SaidaDataDesligamento passes the five values to their rule in
// this order, and the last three pair with kMesesVerbas, so entry i there belongs to entry i + 2
// here.
const char* const kVerbas[] = {"deValorGlobalFerias", "deValorGlobalMultas", "deValorGlobalBcoHoras",
                               "deValorGlobalDissidio", "deValorGlobalGratificacoes"};
const char* const kMesesVerbas[] = {"deCompetenciaHoras", "deCompetenciaDissidio", "deCompetenciaGratificacoes"};

} // namespace

// The reason is read from the record, while the focus goes to its box on refusal. n must be 1 to
// 3, since it indexes the tables without a check.
bool TCriticasEmpreg::CriticaMotivoAfastamento(int n, bool saida) {
  const Afastamento& a = kAfastamentos[n - 1];
  std::string motivo = Apara(valor(a.motivo));
  // A leave without a reason is put to the rule as "00", not as an empty text.
  if (motivo.empty()) motivo = "00";
  const std::string r = ValidaMotivoAfastamento(motivo);
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAfastamento, .foco = caixa(a.caixaMotivo)});
  descreve(kDescricaoAfastamento[n - 1], &TdmGDLumo::TaAfastamento, a.motivo, "NoAfastamento", nullptr, 0);
  // Shown only when the clerk leaves the first reason, not when the check runs with saida false.
  // It is a reminder after the reason was accepted and does not change the result.
  if (n == 1 && saida)
    platform::showMessage(
        QString::fromUtf8("As informações referem-se ao ano-base %1.\rSe o início do afastamento ocorreu em "
                          "anos anteriores,\ra data de início a ser declarada será 01/01.")
            .arg(QString::fromStdString(anoBase())),
        platform::DialogType::Information, platform::Button::Ok);
  if (n == 3) Segue(caixa("deTerInicio"));
  return true;
}

// The three reasons are judged together as the record holds them, blanks staying empty instead of
// becoming "00". Whichever reason is at fault, the focus goes to the first one.
bool TCriticasEmpreg::CriticaOrdemAfastamentos() {
  const std::string m[] = {Apara(valor("CoMotivoPrimAfas")), Apara(valor("CoMotivoSeguAfas")),
                           Apara(valor("CoMotivoTercAfas"))};
  const std::string r = ValidaOrdemMotivosAfastamento({m[0], m[1], m[2]});
  if (!aceito(r)) return recusa(r, {.pagina = Pagina::kAfastamento, .foco = caixa("dePrimCod")});
  return true;
}

// Four rules run in turn and the first refusal ends the check: the date by itself, the date with
// its reason, then against the admission and against the dismissal.
bool TCriticasEmpreg::CriticaInicioAfastamento(int n) {
  const Afastamento& a = kAfastamentos[n - 1];
  std::string inicio = Apara(valor(a.inicio));
  // For the first leave only an empty date is filled, as "0000". The second and third are also
  // padded to four, so "105" becomes "0105" and an empty one "0000".
  inicio = n == 1 ? (inicio.empty() ? std::string("0000") : inicio) : CompletaComZeros(inicio, 4);
  const std::string ano = std::to_string(f_.AnoReferencia());
  const Recusa noInicio{.pagina = Pagina::kAfastamento, .foco = caixa(a.caixaInicio)};
  std::string r = ValidaDataAfastamento(campo::DataAfastamento{inicio}, campo::Ano{anoBase()});
  if (!aceito(r)) return recusa(r, noInicio);
  // The reason comes from its box, so the pair is judged with what is on screen at this moment.
  r = ValidaDataAfastamentoMotivo(campo::DataAfastamento{inicio},
                                  campo::MotivoAfastamento{texto(caixa(a.caixaMotivo))}, ExtremoAfastamento::Inicio);
  // "3638" concerns the date and returns to it; another refusal of this rule sends the clerk to
  // the reason.
  if (!aceito(r))
    return recusa(r, r == "3638" ? noInicio : Recusa{.pagina = Pagina::kAfastamento, .foco = caixa(a.caixaMotivo)});
  // The start is read again and padded for every leave, so a first leave typed as "105" reaches
  // this rule as "0105", although the other rules here receive it unpadded.
  r = ValidaAfastamentoAdmissao(campo::DataAfastamento{CompletaComZeros(Apara(valor(a.inicio)), 4)},
                                campo::DataAdmissao{valor("DaAdmissaoEmpregado")}, campo::Ano{ano});
  if (!aceito(r)) return recusa(r, noInicio);
  r = ValidaAfastamentoDesligamento(campo::DataAfastamento{inicio},
                                    campo::DataDesligamento{valor("DaDesligamentoEmpregado")}, campo::Ano{ano});
  if (!aceito(r)) return recusa(r, noInicio);
  return true;
}

// Besides the end date itself, this check looks at the period from start to end and repeats the
// start against the admission. A refusal caused by the start there still puts the focus on the end
// box.
bool TCriticasEmpreg::CriticaFimAfastamento(int n) {
  const Afastamento& a = kAfastamentos[n - 1];
  // Empty dates become "0000"; others go to the rules trimmed but not padded.
  auto campoOuZeros = [this](const char* campo) {
    const std::string v = Apara(valor(campo));
    return v.empty() ? std::string("0000") : v;
  };
  const std::string inicio = campoOuZeros(a.inicio);
  const std::string fim = campoOuZeros(a.fim);
  const std::string ano = std::to_string(f_.AnoReferencia());
  const Recusa noFim{.pagina = Pagina::kAfastamento, .foco = caixa(a.caixaFim)};
  std::string r = ValidaDataAfastamento(campo::DataAfastamento{fim}, campo::Ano{anoBase()});
  // The period is compared only once the end date has passed by itself, so the message names the
  // first problem found.
  if (aceito(r)) r = ValidaPeriodoAfastamento(campo::InicioAfastamento{inicio}, campo::FimAfastamento{fim});
  if (!aceito(r)) return recusa(r, noFim);
  r = ValidaDataAfastamentoMotivo(campo::DataAfastamento{fim}, campo::MotivoAfastamento{texto(caixa(a.caixaMotivo))},
                                  ExtremoAfastamento::Fim);
  // As with the start, one code ("3643" here) belongs to the date and the others to the reason.
  if (!aceito(r))
    return recusa(r, r == "3643" ? noFim : Recusa{.pagina = Pagina::kAfastamento, .foco = caixa(a.caixaMotivo)});
  r = ValidaAfastamentoAdmissao(campo::DataAfastamento{inicio}, campo::DataAdmissao{valor("DaAdmissaoEmpregado")},
                                campo::Ano{ano});
  // The dismissal is compared with the end of the leave, where the admission above was compared
  // with its start.
  if (aceito(r))
    r = ValidaAfastamentoDesligamento(campo::DataAfastamento{fim},
                                      campo::DataDesligamento{valor("DaDesligamentoEmpregado")}, campo::Ano{ano});
  if (!aceito(r)) return recusa(r, noFim);
  return true;
}

bool TCriticasEmpreg::CriticaDiasAfastamento() {
  // Padded to three digits: "45" is checked as "045" and an empty count as "000".
  const std::string dias = CompletaComZeros(Apara(valor("QtDiasAfas")), 3);
  const std::string m[] = {Apara(valor("CoMotivoPrimAfas")), Apara(valor("CoMotivoSeguAfas")),
                           Apara(valor("CoMotivoTercAfas"))};
  const Recusa nosDias{.pagina = Pagina::kAfastamento, .foco = caixa("deAfastQtDias")};
  std::string r = ValidaDiasAfastamentoMotivo({m[0], m[1], m[2]}, campo::DiasAfastamento{dias});
  if (!aceito(r)) return recusa(r, nosDias);
  // The first rule weighs the days against all three reasons; this one takes only the first
  // leave's reason, so "3753" below sends the clerk to that reason instead of the day count.
  r = ValidaQuantidadeDiasAfastamento(campo::DiasAfastamento{dias}, campo::MotivoAfastamento{m[0]});
  if (r == "3753") return recusa(r, {.pagina = Pagina::kAfastamento, .foco = caixa("dePrimCod")});
  if (!aceito(r)) return recusa(r, nosDias);
  return true;
}

// A value without its months, or months without their value.
bool TCriticasEmpreg::CriticaMesesRescisao(int membro) {
  using Regra = std::string (*)(campo::ValorGlobal, campo::MesesCompetencia);
  // Rules, codes and boxes share the index membro (0 hour bank, 1 collective agreement, 2
  // bonuses). A new kind needs an entry in each table, in the same position.
  const Regra regras[] = {ValidaBancoHorasMeses, ValidaDissidioMeses, ValidaGratificacoesMeses};
  const char* const semValor[] = {"3681", "3682", "3683"};
  // The offset skips holidays and fines, which have no month count: membro 0 takes kVerbas[2], the
  // hour bank.
  QLineEdit* valorCaixa = caixa(kVerbas[membro + 2]);
  QLineEdit* meses = caixa(kMesesVerbas[membro]);
  const std::string r = regras[membro](campo::ValorGlobal{texto(valorCaixa)}, campo::MesesCompetencia{texto(meses)});
  // "3680" points at the months and the kind's own code at the value. Only these two refuse at
  // this stage; another answer goes on to the size check.
  if (r == "3680") return recusa(r, {.pagina = Pagina::kVerbas, .foco = meses});
  if (r == semValor[membro]) return recusa(r, {.pagina = Pagina::kVerbas, .foco = valorCaixa});
  // An empty count is measured as "00", so leaving it blank is not refused for its width.
  const std::string t = ValidaTamanhoNumerico(CompletaComZeros(Apara(texto(meses)), 2), "2");
  if (!aceito(t)) return recusa(t, {.pagina = Pagina::kVerbas, .foco = meses});
  return true;
}

// After December: a month of admission left without remuneration, and a
// year without any.
bool TCriticasEmpreg::VarreduraRemuneracoes() {
  // A dismissal cause or a leave reason excuses an admission month without pay, so both must be
  // absent for the refusal below.
  const bool semAfastamento = Apara(valor("CoMotivoPrimAfas")).empty() &&
                              Apara(valor("CoMotivoSeguAfas")).empty() && Apara(valor("CoMotivoTercAfas")).empty();
  const bool semCausa = Apara(valor("CoCausaDesligamento")).empty();
  // The admission is held as day, month and year: "15032009" gives "03".
  const std::string mesAdmissao = Copia(valor("DaAdmissaoEmpregado"), 3, 2);
  long long total = 0;
  for (int m = 1; m <= 12; ++m) {
    const std::string v = ConverteValorCentavos(texto(caixa(caixaMes(m).c_str())));
    // With an admission of "15032009", no cause and no leave, a zero March stops the scan with
    // "3679". The page stays and the next page change remains allowed, so the clerk can go and
    // correct the admission, a leave or the dismissal.
    if (v == "000000000" && semCausa && semAfastamento && mesAdmissao == CompletaComZeros(std::to_string(m), 2))
      return recusa("3679", {.mantemPermissao = true, .foco = caixa("deHorasDezembro")});
    // A month whose text did not convert to digits is left out of the sum, which also keeps stoll
    // from throwing on it.
    if (EhNumerico(v)) total += std::stoll(v);
  }
  // A year without remuneration is only pointed out; the scan still succeeds.
  if (total == 0) MostraMensagemCodigo("1060");
  return true;
}

// Overtime in a month against its value and the link's months. A value
// that is no amount is the month's to correct.
bool TCriticasEmpreg::CriticaHorasMes(int mes) {
  QLineEdit* horasCaixa = caixa((std::string("deHoras") + IdentificadorMes(mes)).c_str());
  QLineEdit* valorCaixa = caixa(caixaMes(mes).c_str());
  // Where the focus goes when the clerk confirms the hours: the next month's value, or the month
  // of the 13th salary advance after December.
  QWidget* seguinte = mes < 12 ? static_cast<QWidget*>(caixa(caixaMes(mes + 1).c_str())) : caixa("deMesAdiantamento");
  const Recusa nasHoras{.pagina = Pagina::kRemuneracoes, .foco = horasCaixa};
  // The box itself is filled, so the clerk sees the zeros and the conversion to a number further
  // down has digits to read.
  if (Apara(texto(horasCaixa)).empty()) horasCaixa->setText(QStringLiteral("000"));
  const std::string horas = Apara(texto(horasCaixa));
  std::string r = ValidaHorasTrabalhadas(horas);
  if (!aceito(r)) return recusa(r, nasHoras);
  const std::string centavos = Apara(ConverteValorCentavos(RetiraPontos(texto(valorCaixa))));
  // This must stay ahead of std::stoll below, which throws on text without digits or on a number
  // out of range; twelve digits fit easily in a long long.
  if (!EhNumerico(centavos) || centavos.size() > 12)
    return recusa("0040", {.pagina = Pagina::kRemuneracoes, .foco = valorCaixa});
  r = ValidaHorasSemRemuneracao(campo::HorasMes{horas}, campo::ValorCentavos{centavos});
  if (!aceito(r)) return recusa(r, nasHoras);
  const std::string desligamento = texto(caixa("deDataDeslig"));
  // Day and month come first: "3009" gives "09", passed to the rule as 9.
  const std::string mesDesligamento = Copia(desligamento, 3, 2);
  // Month and year without the day: "15032009" gives "032009".
  const std::string admissao = Copia(texto(caixa("deAdmissao")), 3, 6);
  const std::string encerramento = Apara(Copia(dmEntradaDados()->ta8Empresa.value("DaEncerramentoAtividade"), 5, 4));
  HorasMesVinculo h;
  h.valor = std::stoll(centavos);
  h.horas = std::stoi(horas);
  h.mes = mes;
  h.anoEncerramento = encerramento;
  h.admissaoMesAno = admissao;
  // A missing or incomplete dismissal date becomes month 0, which matches no real month.
  h.mesDesligamento = EhNumerico(desligamento) && EhNumerico(mesDesligamento) ? std::stoi(mesDesligamento) : 0;
  r = ValidaHorasMesVinculo(h);
  if (!aceito(r)) return recusa(r, nasHoras);
  // The limit comes last because it is the one finding the clerk may overrule, so the hours have
  // passed the other rules before the question is asked.
  r = ValidaLimiteHorasTrabalhadas(horas);
  if (r == "3698") {
    f_.ativaPagina(Pagina::kRemuneracoes);
    // Both answers end as a refusal with an empty code, since the question was itself the message.
    // Anything but No keeps the hours, allows the next page change and moves on to the next box;
    // No returns to the hours.
    if (MostraMensagemCodigo("3699") != "mrNo") return recusa("", {.mantemPermissao = true, .foco = seguinte});
    return recusa("", nasHoras);
  }
  if (!aceito(r)) return recusa(r, nasHoras);
  return true;
}

// Leaving the dismissal date: the rescission page follows it, and a date
// of the base year with no rescission value is pointed out. The values are
// read as cents without touching their boxes, which the save converts.
bool TCriticasEmpreg::SaidaDataDesligamento() {
  // The date is not checked when the focus has gone to the cause, so the clerk can go back and
  // change the cause without first repairing the date. The handling below still runs in that case.
  if (f_.PodeCriticarSaida() && QApplication::focusWidget() != caixa("deCodDeslig") && !CriticaDataDesligamento())
    return false;
  // Positions 0 to 4 hold the values and 5 to 7 the month counts, in the order of the two tables.
  std::string centavos[8];
  for (int i = 0; i < 5; ++i) centavos[i] = ConverteValorCentavos(texto(caixa(kVerbas[i])));
  for (int i = 0; i < 3; ++i) centavos[5 + i] = ConverteValorCentavos(texto(caixa(kMesesVerbas[i])));
  const std::string causa = Apara(texto(caixa("deCodDeslig")));
  // These causes carry no rescission values, so their absence is not pointed out for them.
  const bool semVerbas = causa == "71" || causa == "78" || causa == "80";
  if (!Apara(texto(caixa("deDataDeslig"))).empty()) {
    for (const char* nome : kVerbas) DefineEstadoCaixa(caixa(nome), EstadoCaixa::Editavel);
    for (const char* nome : kMesesVerbas) DefineEstadoCaixa(caixa(nome), EstadoCaixa::Editavel);
    f_.paginas_->setTabEnabled(Pagina::kVerbas, true);
    if (texto(caixa("deAnoDeslig")) == anoBase() && !semVerbas) {
      const std::string r =
          ValidaVerbasRescisorias({centavos[0], centavos[1], centavos[2], centavos[3], centavos[4]});
      // A notice only: the exit goes on whatever the rule answers.
      if (!aceito(r)) MostraMensagemCodigo(r);
    }
  } else {
    // Without a date the page closes only when all eight boxes are blank or zero. A single value
    // or month count still typed keeps it open, so it is not locked away out of the clerk's reach.
    bool vazias = true;
    for (const std::string& c : centavos) vazias = vazias && (Apara(c).empty() || EhTudoZero(Apara(c)));
    if (vazias) {
      for (const char* nome : kVerbas) DefineEstadoCaixa(caixa(nome), EstadoCaixa::Bloqueada);
      for (const char* nome : kMesesVerbas) DefineEstadoCaixa(caixa(nome), EstadoCaixa::Bloqueada);
      f_.paginas_->setTabEnabled(Pagina::kVerbas, false);
    }
  }
  // The question opens the notice pay, which comes next: not when the
  // clerk goes back or to the page tabs.
  if ((causa == "11" || causa == "21") && f_.convencoes_->SegueAdiante()) perguntaAvisoIndenizado(false);
  return true;
}

// "O Aviso Prévio foi indenizado?": Yes opens the notice pay, No zeroes it.
void TCriticasEmpreg::perguntaAvisoIndenizado(bool selecionaTexto) {
  QLineEdit* aviso = caixa("edAvisoPrevio");
  const bool sim = platform::showMessage(QString::fromUtf8("O Aviso Prévio foi indenizado?"),
                                         platform::DialogType::Confirmation,
                                         platform::Button::Yes | platform::Button::No) == platform::Result::Yes;
  // The answer outlives this exit: SaidaAvisoPrevio reads it to decide whether an empty notice pay
  // may pass.
  AvisoPrevioIndenizado() = sim;
  f_.ativaPagina(Pagina::kVinculo);
  if (sim) {
    // The box has to be opened before it takes the focus, as an earlier cause or a No may have
    // left it closed.
    DefineEstadoCaixa(aviso, EstadoCaixa::Editavel);
    Foca(aviso);
    if (selecionaTexto) aviso->selectAll();
    return;
  }
  // The record and the box are cleared separately, so both are needed for the screen and the saved
  // value to agree.
  f_.ZeraAvisoPrevio();
  aviso->setText(QStringLiteral("0,00"));
  DefineEstadoCaixa(aviso, EstadoCaixa::FaceBotao);
  Foca(f_.Controle("deMunicipioTrabalho"));
}

// Leaving the notice pay: an indemnified notice must have its value.
bool TCriticasEmpreg::SaidaAvisoPrevio() {
  QLineEdit* aviso = caixa("edAvisoPrevio");
  const std::string t = Apara(texto(aviso));
  // Only an empty box or exactly "0,00" counts as no value; another way of typing zero goes
  // straight to the check.
  if (!t.empty() && t != "0,00") {
    f_.ativaPagina(Pagina::kVinculo);
    if (!CriticaAvisoPrevio()) return false;
    Segue(f_.Controle("deMunicipioTrabalho"));
    return true;
  }
  aviso->setText(QStringLiteral("0,00"));
  if (AvisoPrevioIndenizado()) {
    platform::showMessage(QString::fromUtf8("Informe o Aviso Prévio Indenizado."), platform::DialogType::Error,
                          platform::Button::Ok);
    // Asking again is the way out of the message: Yes returns to the notice pay with its text
    // selected, No clears the flag so the next exit passes. The question has already placed the
    // focus, hence no Segue here.
    perguntaAvisoIndenizado(true);
    return true;
  }
  if (!CriticaAvisoPrevio()) return false;
  Segue(f_.Controle("deMunicipioTrabalho"));
  return true;
}

// Leaving the dismissal cause: the date, its year, the notice pay and the
// rescission values follow what the cause allows.
bool TCriticasEmpreg::SaidaCausaDesligamento() {
  QLineEdit* data = caixa("deDataDeslig");
  QLineEdit* ano = caixa("deAnoDeslig");
  QLineEdit* aviso = caixa("edAvisoPrevio");
  // Closing sets read-only explicitly besides the button-face state.
  auto desliga = [](QLineEdit* c) {
    DefineEstadoCaixa(c, EstadoCaixa::FaceBotao);
    c->setReadOnly(true);
  };
  const std::string digitada = texto(caixa("deCodDeslig"));
  // The date is dropped before the cause is checked, so it is gone from the record even if the
  // check then refuses.
  if (digitada == "78" || digitada == "80") {
    desliga(ano);
    ano->setText(QStringLiteral(" "));
    f_.Define("DaDesligamentoEmpregado", "");
  }
  // The record decides here, not the box. Without a cause the date, its year and the notice pay
  // are closed and emptied, and the exit ends before the cause check and the adjustment of the
  // rescission values.
  if (Apara(valor("CoCausaDesligamento")).empty()) {
    f_.DefineDescricao("edTxDesligamento", QStringLiteral(" "));
    ano->clear();
    desliga(ano);
    f_.Define("DaDesligamentoEmpregado", "");
    desliga(data);
    f_.ZeraAvisoPrevio();
    aviso->setText(QStringLiteral("0,00"));
    desliga(aviso);
    Segue(f_.Controle("deMunicipioTrabalho"));
    return true;
  }
  if (!CriticaCausaDesligamento()) return false;
  const std::string causa = Apara(digitada);
  f_.ativaPagina(Pagina::kVinculo);
  // Causes that take a date: "11" opens the date and year and sends the clerk to the date, while
  // "71" closes both and goes on to the municipality.
  if (!causa.empty() && causa != "00" && causa != "78" && causa != "71" && causa != "80") {
    DefineEstadoCaixa(data, EstadoCaixa::Editavel);
    DefineEstadoCaixa(ano, EstadoCaixa::Editavel);
    Segue(data);
  } else {
    ano->setText(QStringLiteral(" "));
    desliga(ano);
    desliga(data);
    Segue(f_.Controle("deMunicipioTrabalho"));
  }
  const bool indenizavel = causa == "11" || causa == "21";
  // Causes 11 and 21 set the flag provisionally; the question asked when the date is left replaces
  // it with the clerk's answer. Every other cause clears it, so a flag from an earlier cause does
  // not demand a notice pay.
  AvisoPrevioIndenizado() = indenizavel;
  if (indenizavel) {
    DefineEstadoCaixa(aviso, EstadoCaixa::Editavel);
  } else {
    desliga(aviso);
    f_.ZeraAvisoPrevio();
    aviso->setText(QStringLiteral("0,00"));
  }
  AjustaVerbasPorCausa(causa);
  return true;
}

// Causes 22, 30, 31, 40 and 50 zero the rescission values and keep them
// open; 71, 78, 80 or none zero and close them, with the date.
void TCriticasEmpreg::AjustaVerbasPorCausa(const std::string& causaTexto) {
  const std::string causa = Apara(causaTexto);
  if (causa == "22" || causa == "30" || causa == "31" || causa == "40" || causa == "50") {
    // Disabling must come before zeroing, because zeraVerbas does nothing while the values are
    // enabled. For "30" the values are closed and zeroed here, then the next test reopens them;
    // for "11" this branch is skipped and the typed values are kept.
    desabilitaVerbas();
    zeraVerbas();
  } else {
    f_.verbasHabilitadas_ = true;
  }
  if (!causa.empty() && causa != "71" && causa != "78" && causa != "80") {
    f_.verbasHabilitadas_ = true;
  } else {
    desabilitaVerbas();
    zeraVerbas();
    f_.Define("DaDesligamentoEmpregado", "");
    f_.ZeraAvisoPrevio();
    caixa("deDataDeslig")->setReadOnly(true);
    Segue(f_.Controle("deMunicipioTrabalho"));
  }
  // Causes that closed the values stop here, leaving the boxes disabled.
  if (!f_.verbasHabilitadas_) return;
  for (const char* nome : kVerbas) caixa(nome)->setEnabled(true);
  for (const char* nome : kMesesVerbas) caixa(nome)->setEnabled(true);
}

// The flag and the boxes change together: zeraVerbas trusts the flag alone.
void TCriticasEmpreg::desabilitaVerbas() {
  f_.verbasHabilitadas_ = false;
  for (const char* nome : kVerbas) caixa(nome)->setEnabled(false);
  for (const char* nome : kMesesVerbas) caixa(nome)->setEnabled(false);
}

void TCriticasEmpreg::zeraVerbas() {
  // Protects typed values: a call while the rescission values are enabled leaves them as they are.
  if (f_.verbasHabilitadas_) return;
  f_.Define("VaGlobalFerias", "00000000");
  for (const char* nome : kVerbas) caixa(nome)->setText(QStringLiteral("0,00"));
  for (const char* nome : kMesesVerbas) caixa(nome)->clear();
}

// One flag for the whole program, false at the start and not tied to a link or a form. Callers
// assign through the reference: the cause exit and the question write it, the notice pay exit
// reads it.
bool& AvisoPrevioIndenizado() {
  static bool indenizado = false;
  return indenizado;
}

} // namespace gdlumo
