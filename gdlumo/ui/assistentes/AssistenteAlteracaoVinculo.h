#pragma once
// "Assistente para Alterar Código de Vínculo de todos Empregados/Servidores"
// (Alt+F5 of the establishment list): an establishment of the base year and
// one bond code that its registration type allows; Concluir sets it on
// every link of the establishment (AlteraCodigoVinculo). Each page shows over
// the one before.

#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TPaginaAssistente.h"
#include "gdlumo/ui/assistentes/TPaginaEstabelecimento.h"

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace gdlumo {

class TConvencoesFormulario;

struct TDadosAlteracaoVinculo {
  TItemEstabelecimento estabelecimento;
  std::string classe;  // ValidaCnpjCei of its registration: "0050", "0051" or "0052"
};

class TfmAltVinculo01;
class TfmAltVinculo02;

class TfmAltVinculo00 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmAltVinculo00(QWidget* parent = nullptr);
  ~TfmAltVinculo00() override;

  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }
  TfmAltVinculo01* pagina1() const { return p1_; }
  TfmAltVinculo02* pagina2() const { return p2_; }

private:
  TDadosAlteracaoVinculo dados_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
  TfmAltVinculo01* p1_;
  TfmAltVinculo02* p2_;
};

class TfmAltVinculo01 : public TPaginaEstabelecimento {
  Q_OBJECT
public:
  TfmAltVinculo01(TDadosAlteracaoVinculo& dados, QWidget* parent);
  void DefineProxima(TfmAltVinculo02* pagina) { proxima_ = pagina; }

private:
  void avanca() override;

  TDadosAlteracaoVinculo& dados_;
  TfmAltVinculo02* proxima_ = nullptr;
};

class TfmAltVinculo02 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmAltVinculo02(TDadosAlteracaoVinculo& dados, QWidget* parent);
  // The chosen establishment and the name shown for it.
  void Mostra(const std::string& nome);

  const TQuadroEstabelecimento& Quadro() const { return quadro_; }
  QComboBox* cbVinculo() const { return vinculo_; }
  QLineEdit* edDescricao() const { return descricao_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btConcluir() const { return concluir_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  bool verificaVinculo();
  void conclui();
  std::string codigo() const;

  TDadosAlteracaoVinculo& dados_;
  TConvencoesFormulario* convencoes_;
  TQuadroEstabelecimento quadro_;
  QComboBox* vinculo_;
  QLineEdit* descricao_;
  QPushButton* voltar_;
  QPushButton* concluir_;
  QPushButton* cancelar_;
};

void ExecutaAlteracaoVinculo(QWidget* parent);

} // namespace gdlumo
