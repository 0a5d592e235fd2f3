#pragma once
// The checks of the employee form. Each answers whether the user may go
// on; one that refuses has shown its message and made its page active, and
// keeps how its refusal ends as a Recusa (which control takes the focus,
// whether the next page change is refused), applied by the caller:
//
// - leaving a field (the exit wiring of TfmDadosEmpreg): RecusaSaida, which
//   lets the form conventions bring the control forward;
// - "&Ok" (CriticaVinculoCompleto) and the pick buttons: Aplica.
//
// "&Ok" runs one ordered list of steps (PassosVinculoCompleto): the field
// checks, the look-ups by PIS, the 13th salary against the months, the
// conversion of the money boxes and the rule that the link shows
// remuneration. The checks are written as data over the record, by family:
// identity and contract (TCriticasEmpregIdentidade.cpp), money
// (TCriticasEmpregValores.cpp), dismissal, leaves and hours
// (TCriticasEmpregDesligamento.cpp), unions, municipality, disability,
// work card and permit (TCriticasEmpregSindicais.cpp).

#include "gdlumo/data/regras/Argumentos.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace platform::table {
class Table;
}

namespace gdlumo {

class TdmGDLumo;
class TfmDadosEmpreg;

// The user said the notice pay was indemnified (for the whole run).
bool& AvisoPrevioIndenizado();

class TCriticasEmpreg {
public:
  explicit TCriticasEmpreg(TfmDadosEmpreg& formulario);

  // How a refusal ends.
  struct Recusa {
    int pagina = -1;              // made active before the message; -1: the page stays
    bool mantemPermissao = false; // the next page change is not refused for it
    QWidget* foco = nullptr;      // takes the focus; null: the focus stays
  };
  const Recusa& UltimaRecusa() const { return recusa_; }
  bool Aplica();
  bool RecusaSaida();
  // Focus on a control (its page first) without the exit check of the
  // control left.
  void Foca(QWidget* controle);
  // The same for the control a field's exit sends the clerk on to: only
  // when the clerk moves on; going back (Shift+Tab) or to the page tabs,
  // the focus goes where the clerk sent it.
  void Segue(QWidget* controle);

  // The state the checks keep from one link's load to the next.
  void Inicia();
  // The PIS last looked up by BuscaDadosPis (the key's when loaded).
  const std::string& PisBuscado() const { return pisBuscado_; }
  void DefinePisBuscado(const std::string& pis) { pisBuscado_ = pis; }

  // "&Ok": the steps in order; the first that refuses ends the action, its
  // refusal applied. The save follows when every step passed.
  struct Passo {
    const char* nome;
    std::function<bool()> executa;
  };
  const std::vector<Passo>& PassosVinculoCompleto() const { return passos_; }
  bool CriticaVinculoCompleto();

  // Leaving the PIS of a new link: "3" no link of this PIS in the base year,
  // "2" the user took the personal data of the first one found, "1" the
  // user declined.
  std::string BuscaDadosPis();
  // The record-level checks of "&Ok".
  bool CriticaPisOutrosDados();      // "3761", a notice shown once
  bool CriticaVinculoDuplicado();    // "1671"
  bool CriticaDecimoTerceiroMedia(); // false: the 13th salary is above 1.5 times the average month
  bool CriticaRemuneracoesAdmissao();
  // A money box's cents (`digitos` wide), its text read as FormataValor reads
  // it, an empty box as zero. A text that is not an amount answers nullopt
  // with "0040" in `erro`, one longer than the field "0315".
  static std::optional<std::string> Centavos(const QLineEdit* caixa, int digitos, std::string* erro = nullptr);
  // The cents "&Ok" took from the notice pay, the months and the 13th
  // salary (the save writes them), by field; nullopt for another field.
  std::optional<std::string> CentavosConvertidos(const char* campo) const;

  // Field checks (exit mode `saida`: true when the user leaves the field).
  bool CriticaPis();
  bool CriticaNomeEmpregado();
  bool CriticaNascimento(bool saida);
  bool CriticaRaca(bool saida);
  bool CriticaTipoDeficiencia(bool saida);
  bool CriticaSexo(bool saida);
  bool CriticaNacionalidade(bool saida);
  bool CriticaAnoChegada();
  bool CriticaInstrucao();
  bool CriticaNumeroCtps();
  bool CriticaSerieCtps();
  bool CriticaCpf();
  bool CriticaUsoEmpresa();
  bool CriticaAdmissao(bool saida);
  bool CriticaTipoAdmissao();
  bool CriticaSalario();
  bool CriticaHorasSemanais();
  bool CriticaTipoSalario(bool saida);
  bool CriticaCbo(bool saida);
  bool CriticaVinculo(bool saida);
  bool CriticaAlvara();
  bool CriticaCausaDesligamento();
  bool CriticaDataDesligamento();
  bool CriticaAvisoPrevio();
  bool CriticaMunicipioTrabalho();
  // Leaves 1 to 3.
  bool CriticaMotivoAfastamento(int afastamento, bool saida);
  bool CriticaInicioAfastamento(int afastamento);
  bool CriticaFimAfastamento(int afastamento);
  bool CriticaOrdemAfastamentos();
  bool CriticaDiasAfastamento();
  bool CriticaSalarioObrigatorio();
  // Contributions: 0 union tax, 1 and 2 associative, 3 assistential, 4
  // confederative.
  bool CriticaCnpjContribuicao(int membro);
  bool CriticaValorContribuicao(int membro, bool saida);
  // The first or second associative contribution (1, 2).
  bool CriticaSindicalizadoAssociativa(int membro);
  bool CriticaMes13Adiantamento(bool saida);
  bool CriticaValor13Adiantamento(bool saida);
  bool CriticaMes13ParcelaFinal(bool saida);
  bool CriticaValor13ParcelaFinal(bool saida);
  // 1 to 12.
  bool CriticaRemuneracaoMes(int mes);
  // A month's value ("01".."12") against the previous month's, as typed;
  // false when it must be corrected (its message shown, the page locked
  // where the finding asks for it).
  bool CriticaValorMes(const std::string& valorMes, const std::string& mes, const std::string& anterior);
  bool CriticaHorasMes(int mes);
  // Rescission values: 0 holidays, 1 fines, 2 hour bank, 3 collective
  // agreement, 4 bonuses; their month counts: 0 hour bank, 1 collective
  // agreement, 2 bonuses.
  bool CriticaValorRescisao(int membro);
  bool CriticaMesesRescisao(int membro);
  // Exit handlings that are more than a check.
  bool SaidaDeficiencia();
  bool SaidaAlvara();
  bool SaidaCausaDesligamento();
  bool SaidaDataDesligamento();
  bool SaidaAvisoPrevio();
  bool SaidaSindicalizado();
  bool SaidaCnpjContribuicao(int membro);
  bool SaidaValor13(bool parcelaFinal);
  // After December's check: the months of the year together.
  bool VarreduraRemuneracoes();

private:
  bool recusa(const std::string& mensagem, Recusa r);
  std::string valor(const char* campo) const;
  QLineEdit* caixa(const char* nome) const;
  // The code's description from its table into the box beside it and,
  // cut to `corte`, into the link's description field; a code not found
  // changes neither.
  void descreve(const char* nomeCaixa, platform::table::Table TdmGDLumo::*tabela, const char* campoCodigo,
                const char* campoNome, const char* campoTexto, size_t corte);
  // A union contribution: its CNPJ field and box, its value box and field,
  // its kind; whether the rule's "0000" (the registry authority's own
  // CNPJ) is accepted besides a head-office CNPJ.
  struct Contribuicao {
    const char* campoCnpj;
    const char* caixaCnpj;
    const char* caixaValor;
    const char* campoValor;
    TipoContribuicao tipo;
    bool aceitaZeros;
  };
  static const Contribuicao& contribuicao(int membro);
  // The steps of a money box's check: an amount, at most `digitos` cents,
  // its size rule, its own rules (`aviso`: a result that is only a notice,
  // shown when leaving the box).
  struct PassosValor {
    int digitos = 9;
    std::function<std::string(const std::string&)> tamanho;
    std::function<std::string(const std::string& formatado, const std::string& centavos)> proprias;
    const char* aviso = nullptr;
    bool avisoMantemTexto = false;
    bool saida = false;
    Recusa recusa;
    Recusa recusaPropria; // its focus null: as `recusa`
    bool mensagemAntes = false; // the message before the page
  };
  bool valorComum(QLineEdit* caixa, const PassosValor& passos);
  bool confirmaSindicatoLaboral(int membro);
  bool alvaraConfirmado(bool primeiraPergunta);
  void perguntaAvisoIndenizado(bool selecionaTexto);
  // The rescission values as the dismissal cause allows them; closed; zeroed
  // unless the cause allows them.
  void AjustaVerbasPorCausa(const std::string& causa);
  void desabilitaVerbas();
  void zeraVerbas();
  // The PIS as typed, digits only.
  std::string pisDaCaixa() const;
  // Steps 7 to 12 of "&Ok".
  bool converteAvisoPrevio();
  bool avisoDecimoTerceiro();
  bool converteRemuneracoes();
  bool criticaRemuneracaoInformada();

  TfmDadosEmpreg& f_;
  std::vector<Passo> passos_;
  Recusa recusa_;
  std::map<std::string, std::string> centavos_;
  std::string pisBuscado_;
  std::string pis_; // taken by CriticaPis; the key's of a stored link
  bool avisoSalarioMostrado_ = false;
  // The permit check's inputs as it last took them (the permit choice
  // reuses them).
  struct EntradasAlvara {
    std::string alvara, nascimento, vinculo, admissao;
  } alvara_;
};

} // namespace gdlumo
