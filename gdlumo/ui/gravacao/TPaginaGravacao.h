#pragma once
// A page of the recording and retification wizards. The first page of a
// wizard keeps its caption and size in the wizard's data module
// (GuardaPosicao); every later page takes them from there (TomaPosicao), so
// that the recording pages opened by the retification wizard look like its
// own. The close-wizard flag of the data module follows the chain: a page
// that ends the wizard sets it.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <memory>
#include <string>
#include <vector>

class QListWidget;

namespace gdlumo {

class TdmDadosResp;
struct ItemEstabelecimento;

class TPaginaGravacao : public TPaginaAssistente {
  Q_OBJECT
public:
  // Without a data module the page makes its own (the first page of a
  // wizard) and frees it when it goes.
  TPaginaGravacao(TdmDadosResp* dados, QWidget* parent);
  ~TPaginaGravacao() override;

  TdmDadosResp& Dados() const { return dados_; }

protected:
  // The first page: the screen rule, then caption and bounds into the data
  // module.
  void GuardaPosicao(const QString& titulo);
  // A later page: caption and size from the data module.
  void TomaPosicao();
  // Cancelar and the last page: the flag, then the whole chain closes.
  void EncerraAssistente();

private:
  std::unique_ptr<TdmDadosResp> proprio_;
  TdmDadosResp& dados_;
};

// The pages' size: their design size and the fixed size of wide screens.
inline constexpr QSize kDesenhoPaginaGravacao(640, 332);
inline constexpr QSize kLargoPaginaGravacao(830, 430);

// The establishments of the base year, in the order of the choice list:
// "SELECT *" of BD8Emp for the year into the data module's quEmpresas.
// Answers the number of rows.
long long ConsultaEmpresasAno(TdmDadosResp& dados);
// Fills the hidden list of the first page from quEmpresas: one item per
// establishment, AnBase + CoCgcCeiEstabelecimento + NuPrefixoEstabelecimento.
void PreencheListaEmpresas(TdmDadosResp& dados, QListWidget* lista);

// The chosen establishments of the hidden list as the writer and the
// consistency run take them.
std::vector<ItemEstabelecimento> ItensSelecionados(const QListWidget* lista);
std::vector<bool> SelecaoDaLista(const QListWidget* lista);

} // namespace gdlumo
