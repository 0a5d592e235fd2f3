#pragma once
// "Assistente para Retificação de Declaração", page 2: the establishments
// of the base year; ticking one shows its employee links, whose ticks are
// the links to resend. An establishment with employees must keep at least
// one link ticked ("1304"); one declared without employees goes alone.
// Avançar opens the recording pages, which copy the choice into the work
// tables; the choice lives until this page closes.

#include "gdlumo/ui/gravacao/SelecaoRetificacao.h"
#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

class QCheckBox;
class QListWidgetItem;
class QPushButton;

namespace gdlumo {

class TfmRetifDecl02 : public TPaginaGravacao {
  Q_OBJECT
public:
  TfmRetifDecl02(TdmDadosResp& dados, QWidget* parent = nullptr);
  ~TfmRetifDecl02() override;

  QListWidget* clEmpresas() const { return empresas_; }
  QListWidget* clVinculos() const { return vinculos_; }
  QCheckBox* ckSelecVinculos() const { return todos_; }
  QPushButton* bbVoltar() const { return voltar_; }
  QPushButton* bbAvancar() const { return avancar_; }
  QPushButton* bbCancelar() const { return cancelar_; }
  const TSelecaoRetificacao& Selecao() const { return selecao_; }

  // The links of the establishment into clVinculos (its query kept for the
  // ticks); false when it has none.
  bool CarregaVinculos(const TEstabelecimentoRetificado& estabelecimento);
  // The box "Seleciona / Desmarca todos os vínculos." as clicked.
  void SelecionaTodosVinculos(bool marca);

private:
  void estabelecimentoMarcado(QListWidgetItem* item);
  void vinculoMarcado(QListWidgetItem* item);
  void marcaSemSinal(QListWidgetItem* item, bool marca);
  void limpaVinculos();
  void avanca();
  void fecha(bool encerra);

  TSelecaoRetificacao selecao_;
  QListWidget* empresas_;
  QListWidget* vinculos_;
  QCheckBox* todos_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
  bool programatico_ = false; // a tick set by the page, not by the user
};

// The item of a link: PIS, admission date and name (CP1252).
std::string ItemVinculoRetificacao(const std::string& pis, const std::string& admissao, const std::string& nome);

} // namespace gdlumo
