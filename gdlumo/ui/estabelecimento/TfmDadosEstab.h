#pragma once
// "GDLumo - Informações Referentes ao Estabelecimento": one establishment of
// a declaration (a row of Bd8emp) on five pages. The row is the data-entry
// module's cursor ta8Empresa, kept in edit state while the form is up; the
// boxes write their fields as the user leaves them. Each field is checked on
// leaving it (TCriticasEstab); "&Ok" and "&Vínculos" check the whole record
// in a fixed order, then write the row, its counters and its links in one
// transaction, and go on to the employee links (the employee form for a
// first link, else the employee list). A row that is not stored when the
// form shows ("1006") leaves only "&Cancelar" and "&Ajuda" working.
//
// Controls carry the names the checks and the help speak of (deLogradouro,
// dgPorte, ...): find them with findChild. Choice groups are TGrupoEscolha,
// boxes whose look depends on other fields carry their state as the
// property "estadoCaixa" (ugControles.h).

#include "gdlumo/ui/fim/FormularioNoFim.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/declaracao/TDialogoCadeia.h"

#include <QPointer>

#include <array>
#include <memory>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace platform::table {
class Table;
}

namespace gdlumo {

class TCaixaMascara;
class TConvencoesFormulario;
class TCriticasEstab;
class TGrupoEscolha;

class TfmDadosEstab : public TDialogoCadeia, public IFormularioNoFim {
  Q_OBJECT
public:
  explicit TfmDadosEstab(QWidget* parent = nullptr);
  ~TfmDadosEstab() override;

  // Set by the window that opens the form, before it shows it.
  std::string AnoBaseEstab;
  std::string InscricaoEstab;
  std::string PrefixoEstab;
  // The new-declaration window has just written the row.
  bool NovoEstabelecimento = false;
  // The establishment has no links yet: the employee form reads and writes
  // it; this form copies NovoEstabelecimento into it before the links.
  bool SemVinculos = false;

  // What the window that opened the form does once it has closed.
  AposFormulario Apos() const { return apos_; }

  // The buttons.
  void Ok();
  void Vinculos();
  void Cancela();

  // The program's end: the record stored as "&Ok" stores it, the form
  // closed; the close would ask before losing anything, so the end always
  // stores. Typed: the boxes differ from what they showed when the record
  // was loaded or last stored.
  bool AbertoNoFim() const override { return EmExecucao() && carregado_; }
  bool DigitadoNoFim() const override;
  FimDaJanela GuardaNoFim() override;
  TFormularioPendente Pendente() const override;
  void Ajuda();
  void reject() override { Cancela(); }

  // Pages, in order: "Informações Cadastrais", "Informações Econômicas",
  // "Informações Econômicas (Cont. 1)", "(Cont. 2)" and "Informações
  // Sindicais", each with its Alt letter.
  enum Pagina { kCadastrais, kEconomicas, kEconomicas2, kEconomicas3, kSindicais };
  QTabWidget* pcInformacoes() const { return c_.paginas; }
  bool PermiteMudarPagina() const;
  // The control last entered, for "&Ajuda"; null before the first.
  QWidget* UltimoCampoAtivo() const { return ultimoCampo_; }
  // Counts kept between the load and the save (six digits).
  const std::string& QtdVinculos() const { return qtdVinculos_; }
  const std::string& QtdEstrangeiros() const { return qtdEstrangeiros_; }
  // The row was found when the form showed.
  bool Carregado() const { return carregado_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void changeEvent(QEvent* evento) override;

private:
  friend class TCriticasEstab;

  // The controls, as the checks and the interplay use them.
  struct Controles {
    QTabWidget* paginas = nullptr;
    QLabel* paAnoBase = nullptr;
    // Inscription.
    TGrupoEscolha* dbrTipoInscr = nullptr;
    TCaixaMascara* mdInscricao = nullptr;
    QLineEdit* edPrefixo = nullptr;
    TCaixaMascara* meCeiVinc = nullptr;
    QLabel* lbCeiVinc = nullptr;
    QLineEdit* edTipodeInscricao = nullptr;
    // Outside the pages.
    QLineEdit* deRazao = nullptr;
    QLineEdit* deUsoEmpresa = nullptr;
    QLineEdit* edTotalEmpreg = nullptr;
    TGrupoEscolha* dgTipoLumo = nullptr;
    TGrupoEscolha* dgEmAtividade = nullptr;
    QCheckBox* cbEncerramento = nullptr;
    TCaixaMascara* deDataEncerramento = nullptr;
    // Page 1.
    QLineEdit* deLogradouro = nullptr;
    QLineEdit* deNumero = nullptr;
    QLineEdit* deComplemento = nullptr;
    QLineEdit* deBairro = nullptr;
    TCaixaMascara* deCEP = nullptr;
    TCaixaMascara* deMunicipio = nullptr;
    QToolButton* sbCodMunicipio = nullptr;
    QLineEdit* deNomeMunicipio = nullptr;
    QLineEdit* deSiglaUF = nullptr;
    QLineEdit* deDDD = nullptr;
    QLineEdit* deTelefone = nullptr;
    QLineEdit* deEmail = nullptr;
    QWidget* InfCadDummy = nullptr;
    // Page 2.
    TCaixaMascara* deCNAE = nullptr;
    QToolButton* sbCNAE = nullptr;
    // Several lines: the longest activity titles take more than the form's
    // width.
    QPlainTextEdit* edTxCNAE = nullptr;
    TCaixaMascara* deNatJuridica = nullptr;
    QToolButton* sbNatJuridica = nullptr;
    QLineEdit* edTxNatJuridica = nullptr;
    QLineEdit* deProprietarios = nullptr;
    QLineEdit* deDataBase = nullptr;
    // Page 3.
    TGrupoEscolha* dgPorte = nullptr;
    TGrupoEscolha* dgOptanteSimples = nullptr;
    TGrupoEscolha* dgPat = nullptr;
    // Page 4. The percentages in the order they are checked: own service,
    // kitchen administration, transported meals, meal agreement, food
    // basket, food agreement.
    QWidget* paPAT = nullptr;
    QLineEdit* dePATVincMaior5 = nullptr;
    QLineEdit* dePATVincMenor5 = nullptr;
    std::array<QLineEdit*, 6> percentuais{};
    // Page 5. Contributions in the order union, associative, assistential,
    // confederative.
    TGrupoEscolha* dbrCentralizada = nullptr;
    TCaixaMascara* dbeCNPJCentralizada = nullptr;
    std::array<TCaixaMascara*, 4> cnpjs{};
    std::array<QLineEdit*, 4> valores{};
    TGrupoEscolha* dbrSindicato = nullptr;
    // The button bar.
    QPushButton* BtOk = nullptr;
    QPushButton* BtVinculos = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtAjuda = nullptr;
  };

  // Creation.
  void montaCabecalho(QWidget* pai);
  QWidget* montaCadastrais();
  QWidget* montaEconomicas();
  QWidget* montaEconomicas2();
  QWidget* montaEconomicas3();
  QWidget* montaSindicais();
  void montaOrdem();
  // The tabs in the narrow face of the window's font.
  void ajustaAbas();
  void registraSaidas();
  void liga(QLineEdit* caixa, const char* campo);

  // The row and its fields (CP1252). The boxes bound to a field write it
  // (gravaCaixas) before any check reads it; Define writes a field and shows
  // it in its box or choice.
  platform::table::Table& linha() const;
  bool editando() const;
  std::string Valor(const char* campo) const;
  void Define(const char* campo, const std::string& valor);
  void gravaCaixas();
  void mostraCampo(const char* campo);

  // Showing and loading.
  void inicia();
  void carrega();
  void contaVinculos(const std::string& ano, const std::string& inscricao, const std::string& prefixo);
  // The linked-CEI box and its label usable (window-coloured) or not (grey).
  void estadoCeiVinculado(bool habilitado);
  void mostraValoresContribuicao();

  // The interplay between fields.
  void focoMudou(QWidget* antigo, QWidget* novo);
  void entraGrupo(TGrupoEscolha* grupo);
  void entraValor(QLineEdit* caixa);
  void tipoLumoClick(int indice);
  void tipoInscrClick(int indice);
  void encerramentoClick();
  void porteClick();
  void patClick();
  bool patSaida();
  bool porteSaida();
  bool centralizadaSaida();
  bool sindicatoSaida();
  void aplicaEncerramento(bool encerrou);
  // The year panel from the closing date.
  void AtualizaAnoBase();
  // The Simples choice from the chosen size.
  void AjustaSimplesPorPorte();
  void municipioClick();
  void cnaeClick();
  void naturezaClick();
  void ativaPagina(int pagina);
  void foca(QWidget* controle);
  // Where the focus goes on after a field when the clerk moves on; going
  // back (Shift+Tab) or to the page tabs, it goes where the clerk sent it.
  void segue(QWidget* controle);

  // Saving and closing.
  bool GravaEstabelecimento();
  void confirma(bool vinculos);
  void mostraVinculos(bool primeiro);
  void fecha(AposFormulario apos);

  TConvencoesFormulario* convencoes_;
  Controles c_;
  std::unique_ptr<TCriticasEstab> criticas_;
  QPointer<QWidget> ultimoCampo_;
  struct Ligacao {
    QLineEdit* caixa;
    const char* campo;
  };
  std::vector<Ligacao> ligacoes_;
  std::string qtdVinculos_;
  std::string qtdEstrangeiros_;
  std::string ceiVinculadoAnterior_;
  bool carregado_ = false;
  std::map<std::string, std::string> aoCarregar_;  // the boxes as the record was loaded or last stored
  bool exibido_ = false;
  bool carregando_ = false;
  bool fechando_ = false;
  AposFormulario apos_ = AposFormulario::Reexibe;
};

} // namespace gdlumo
