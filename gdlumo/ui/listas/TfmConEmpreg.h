#pragma once
// "GDLumo - Informações Referentes aos Empregados / Servidores": the links of
// the establishment in ContextoEstabelecimento, searched by the beginning of
// the PIS/PASEP or of the name, or by initial letters. "&Exibir" opens the
// chosen link in the employee form (or offers to delete a link stored
// without PIS), "&Novo" a new link. The establishment form shows it; it is
// made at start and returns to the row last opened (PosicaoLista).

#include "gdlumo/data/cadastro/PesquisaVinculos.h"
#include "gdlumo/ui/listas/TListaPesquisa.h"
#include "gdlumo/ui/listas/TModeloLinhas.h"

class QLabel;
class QPushButton;

namespace gdlumo {

class TfmConEmpreg : public TListaPesquisa {
  Q_OBJECT
public:
  explicit TfmConEmpreg(QWidget* parent = nullptr);
  ~TfmConEmpreg() override;

  void Exibe();
  void Novo();
  void Retorna();
  // The next showing searches by this PIS instead of listing every link
  // (the employee form after the user declined a PIS found elsewhere).
  void PesquisaPisAoMostrar(const std::string& pis) { pisAoMostrar_ = pis; }

  const std::vector<LinhaVinculo>& Linhas() const { return modelo_->Linhas(); }

  QLabel* lbAno() const { return ano_; }
  TCaixaMascara* edInscricao() const { return inscricao_; }
  QLineEdit* edPrefixo() const { return prefixo_; }
  QLineEdit* edRazao() const { return razao_; }
  QPushButton* btNovo() const { return novo_; }
  QPushButton* btExibir() const { return exibir_; }
  QPushButton* btRetornar() const { return retornar_; }

protected:
  void Pesquisa() override;
  int QuantidadeLinhas() const override { return modelo_->rowCount(); }
  void FocoRegra3() override;
  void AbreLinha() override { Exibe(); }
  void showEvent(QShowEvent* evento) override;

private:
  void mostraFormulario(const TChaveVinculo& chave);

  TModeloLinhas<LinhaVinculo>* modelo_;
  QLabel* ano_;
  TCaixaMascara* inscricao_;
  QLineEdit* prefixo_;
  QLineEdit* razao_;
  QPushButton* novo_;
  QPushButton* exibir_;
  QPushButton* retornar_;
  std::string pisAoMostrar_;
};

// 0-based row of the link last opened; the list goes back there.
int& PosicaoLista();

// The list of the whole run, or null.
TfmConEmpreg* fmConEmpreg();

} // namespace gdlumo
