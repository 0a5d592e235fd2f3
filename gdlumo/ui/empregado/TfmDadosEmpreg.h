#pragma once
// The employee-link form: one link of an establishment (a row of Bd8vinc)
// on seven pages, built from the tables of ControlesEmpreg. The row is the
// data-entry module's cursor ta8Empreg, in insert state for a new link and
// in edit state for a stored one while the form is up; the bound boxes
// write their fields before any check reads them, the money boxes are
// converted by the save. Each field is checked on leaving it (the exit
// wiring of TfmDadosEmpregInteracao.cpp, the checks in TCriticasEmpreg);
// "&Ok" checks the whole link and then writes it and the establishment's
// counters in one transaction; "&Excluir" deletes it; "&Cancelar" drops it.
//
// The form is made once per "&Nova..." or "&Abrir..." command
// (TFormulariosCadastro) and shown once per link with Exibe. Controls carry
// the names the checks and the help speak of: find them with Controle or
// findChild. Boxes whose look depends on other fields carry their state as
// the property "estadoCaixa" (ugControles.h).

#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/fim/FormularioNoFim.h"
#include "gdlumo/ui/declaracao/TDialogoCadeia.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::table {
class Table;
}

namespace gdlumo {

class TConvencoesFormulario;
class TCriticasEmpreg;
class TGrupoEscolha;
struct ControleEmpreg;

class TfmDadosEmpreg : public TDialogoCadeia, public IFormularioNoFim {
  Q_OBJECT
public:
  explicit TfmDadosEmpreg(QWidget* parent = nullptr);
  ~TfmDadosEmpreg() override;

  // Shows the form modally on the link of ChaveVinculo() (an empty PIS: a
  // new link of that establishment) and answers what the window that
  // opened it does next (Apos). semVinculos is the establishment form's
  // flag, which the form writes; it must outlive the showing. (Whether the
  // establishment is new changes nothing here: after a first link of a new
  // establishment the employee list shows, as after any other.)
  AposFormulario Exibe(bool& semVinculos);
  // The first half of Exibe: the link found and loaded, the form ready to
  // show. A link or an establishment that is not stored is refused with a
  // message (false) and nothing is edited.
  bool Abre(bool& semVinculos);
  // Once the form has closed: Fecha when the establishment has no link left
  // (the employee list and the establishment form close, the establishment
  // list comes back), Reexibe otherwise (the employee list shows).
  AposFormulario Apos() const;

  // The buttons.
  void Ok();
  void Exclui();
  void Cancela();

  // The program's end: the link stored as "&Ok" stores it, the form closed.
  // A new link with no PIS cannot be stored: what was typed in it is kept
  // for the next start. Typed: the boxes differ from what they showed when
  // the link was loaded.
  bool AbertoNoFim() const override { return EmExecucao() && carregado_; }
  bool DigitadoNoFim() const override;
  FimDaJanela GuardaNoFim() override;
  TFormularioPendente Pendente() const override;
  // Opened from the establishment form: it comes first at the end.
  int OrdemNoFim() const override { return 1; }
  void Ajuda();
  void reject() override { Cancela(); }

  enum Pagina { kDadosPessoais, kAdmissao, kVinculo, kAfastamento, kSindicais, kRemuneracoes, kVerbas };
  QTabWidget* pcEmpregados() const { return paginas_; }
  bool PermiteMudarPagina() const;
  // The control last entered, for "&Ajuda"; null before the first.
  QWidget* UltimoCampoAtivo() const { return ultimoCampo_; }

  // The control of that name (ControlesEmpreg, the buttons), or null.
  QWidget* Controle(const char* nome) const;
  QLineEdit* Caixa(const char* nome) const;
  // A code's title in its description box (of one line or of several).
  void DefineDescricao(const char* nome, const QString& titulo);
  QString Descricao(const char* nome) const;

  // The link's state: "I" a new link, "A" a stored one.
  const std::string& ModoEdicao() const { return modoEdicao_; }
  // The reference year: the key's base year, the following one for a
  // declaration of an establishment that closes then.
  int AnoReferencia() const { return anoReferencia_; }
  // The PIS the record held when the PIS box was entered.
  const std::string& PisAnterior() const { return pisAnterior_; }
  // PIS, admission, dismissal and occupation of the stored link as loaded
  // (zeros for a new link).
  const std::vector<std::string>& ChaveCarregada() const { return chaveCarregada_; }
  // The dismissal cause allows rescission values.
  bool VerbasHabilitadas() const { return verbasHabilitadas_; }
  long long TotalVinculos() const { return totalVinculos_; }
  long long TotalEstrangeiros() const { return totalEstrangeiros_; }

  // The establishment's links counted again (TotalVinculos,
  // TotalEstrangeiros).
  void ContaVinculos();
  // Deletes the link (a minor without a work permit) and closes the form.
  void ExcluiVinculoMenor();
  // The notice pay zeroed and locked, unless the cause allows rescission
  // values.
  void ZeraAvisoPrevio();
  // The dismissal year beside the day and month, from the establishment's
  // closing year.
  void MostraAnoDesligamento();
  // The exit-check guards: the focus is not on "&Cancelar", "&Excluir" or
  // "&Ajuda" (G); it is not on another page than this one (P).
  bool PodeCriticarSaida() const;
  bool VerificaFocoOutraPagina(int pagina) const;

protected:
  void showEvent(QShowEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  friend class TCriticasEmpreg;

  // Creation.
  void monta();
  QWidget* criaControle(const ControleEmpreg& def, QWidget* pai);
  void montaOrdem();
  void registraSaidas();
  void registraBotoesEscolha();

  // The record and its fields (CP1252).
  platform::table::Table& registro() const;
  bool editando() const;
  std::string Valor(const char* campo) const;
  void Define(const char* campo, const std::string& valor);
  void mostraCampo(const char* campo);
  void gravaCaixas();

  // Showing and loading.
  bool localiza();
  bool CarregaVinculo();
  void mostraDescricao(const char* caixa, platform::table::Table& tabela, const std::string& codigo,
                       const char* campoNome);
  void estadoDeficiencia();
  void estadoAnoChegada();
  void mostraSexo();
  void mostraValores();

  // The interplay.
  void focoMudou(QWidget* antigo, QWidget* novo);
  void entraGrupo(TGrupoEscolha* grupo);
  void escolheSexo(int indice);
  bool saidaPis();
  void ativaPagina(int pagina);
  void foca(QWidget* controle);
  int paginaDe(const QWidget* controle) const;

  // Saving, deleting and closing.
  bool Grava();
  void cancelaRegistro();
  void fecha();
  void desistePis(const std::string& pis);

  TConvencoesFormulario* convencoes_ = nullptr;
  QTabWidget* paginas_ = nullptr;
  QPushButton* BtOk = nullptr;
  QPushButton* BtExcluir = nullptr;
  QPushButton* BtCancelar = nullptr;
  QPushButton* BtAjuda = nullptr;
  QComboBox* cbSexo = nullptr;
  std::map<std::string, QWidget*, std::less<>> controles_;
  std::map<std::string, TGrupoEscolha*, std::less<>> escolhas_; // by field
  struct Ligacao {
    QLineEdit* caixa;
    const char* campo;
  };
  std::vector<Ligacao> ligacoes_;
  std::unique_ptr<TCriticasEmpreg> criticas_;
  QPointer<QWidget> ultimoCampo_;
  QPointer<QWidget> focoInicial_;

  std::string modoEdicao_;
  int anoReferencia_ = 0;
  std::string pisAnterior_;
  std::vector<std::string> chaveCarregada_;
  std::vector<std::string> chaveArmazenada_; // the eleven key fields as loaded
  bool verbasHabilitadas_ = false;
  long long totalVinculos_ = 0;
  long long totalEstrangeiros_ = 0;
  bool* semVinculos_ = nullptr;
  bool carregado_ = false;
  std::map<std::string, std::string> aoCarregar_;  // the boxes as the link was loaded
  bool fechando_ = false;
};

// A caption on two lines, broken at the blank nearest its middle (a page's
// tab).
QString DuasLinhas(const QString& texto);

} // namespace gdlumo
