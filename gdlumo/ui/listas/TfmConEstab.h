#pragma once
// "GDLumo - Informações Referentes aos Estabelecimentos": the establishments
// of the base year (or of the following one, for early or closing
// declarations), searched by the beginning of the number or of the name, or
// by initial letters. In open mode ("&Abrir...") "&Exibir" checks the chosen
// row, repairs a stored kind that contradicts its number and opens the
// establishment form; in delete mode ("&Excluir...") "&Excluir" hands the row
// to the deletion window. Alt+F3, Alt+F4 and Alt+F5, and the list's context
// menu, start the three bulk wizards. Made at start, shown by the commands.

#include "gdlumo/data/cadastro/PesquisaEstabelecimentos.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/listas/TListaPesquisa.h"
#include "gdlumo/ui/listas/TModeloLinhas.h"

class QAction;
class QLabel;
class QPushButton;

namespace gdlumo {

class TfmExcluir;

class TfmConEstab : public TListaPesquisa {
  Q_OBJECT
public:
  explicit TfmConEstab(QWidget* parent = nullptr);
  ~TfmConEstab() override;

  void DefineModoExclusao(bool exclusao) { modoExclusao_ = exclusao; }
  bool ModoExclusao() const { return modoExclusao_; }
  // true: the base year; false: the following year (set by the
  // establishment form when it returns to the list).
  void DefineListaAnoBase(bool anoBase) { listaAnoBase_ = anoBase; }
  bool ListaAnoBase() const { return listaAnoBase_; }
  // The deletion window of the "&Excluir..." under way.
  void DefineJanelaExclusao(TfmExcluir* janela) { exclusao_ = janela; }

  // "&Exibir", "&Excluir" and "&Retornar" of the current mode.
  void Exibe();
  void Exclui();
  void Retorna();
  void ExecutaAssistente(AssistenteVinculos assistente);

  const std::vector<LinhaEstabelecimento>& Linhas() const { return modelo_->Linhas(); }

  QPushButton* btExibir() const { return exibir_; }
  QPushButton* btRetornarAbrir() const { return retornarAbrir_; }
  QPushButton* btExcluir() const { return excluir_; }
  QPushButton* btRetornarExcluir() const { return retornarExcluir_; }
  QWidget* pnAbrir() const { return painelAbrir_; }
  QWidget* pnExcluir() const { return painelExcluir_; }
  QLabel* lbAno() const { return ano_; }
  QAction* acaoAssistente(AssistenteVinculos assistente) const;

protected:
  void Pesquisa() override;
  int QuantidadeLinhas() const override { return modelo_->rowCount(); }
  void FocoRegra3() override;
  void AbreLinha() override;
  void showEvent(QShowEvent* evento) override;

private:
  void carrega();
  const LinhaEstabelecimento* linhaEscolhida() const;
  void reparaTipo(const LinhaEstabelecimento& linha, const std::string& classe);
  void defineLinhas(std::vector<LinhaEstabelecimento> linhas);

  TModeloLinhas<LinhaEstabelecimento>* modelo_;
  bool modoExclusao_ = false;
  bool listaAnoBase_ = true;
  TfmExcluir* exclusao_ = nullptr;
  QLabel* ano_;
  QWidget* painelAbrir_;
  QWidget* painelExcluir_;
  QPushButton* exibir_;
  QPushButton* retornarAbrir_;
  QPushButton* excluir_;
  QPushButton* retornarExcluir_;
  QAction* assistentes_[3];
};

// The list of the whole run, or null.
TfmConEstab* fmConEstab();

} // namespace gdlumo
