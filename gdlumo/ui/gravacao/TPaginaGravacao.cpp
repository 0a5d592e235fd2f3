/*
 * Common ground of the wizard pages: one TdmDadosResp, owned by the page built without one, is
 * shared by reference and carries the caption, the base year and the quEmpresas rows.
 * ConsultaEmpresasAno must run before PreencheListaEmpresas, which walks the open result without
 * querying. From then on the list holds the choice, and the last two functions read it back in row
 * order.
 */
#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "platform/text/Cp1252.h"

#include <QListWidget>

namespace gdlumo {

// proprio_ is declared before dados_, so the module exists when the reference binds to it.
TPaginaGravacao::TPaginaGravacao(TdmDadosResp* dados, QWidget* parent)
    : TPaginaAssistente(dados ? dados->TextoCaption : QString(), parent),
      proprio_(dados ? nullptr : std::make_unique<TdmDadosResp>()),
      dados_(dados ? *dados : *proprio_) {}

// Defined here because unique_ptr needs the complete TdmDadosResp to delete it.
TPaginaGravacao::~TPaginaGravacao() = default;

void TPaginaGravacao::GuardaPosicao(const QString& titulo) {
  setWindowTitle(titulo);
  AplicaTamanho(kDesenhoPaginaGravacao, kLargoPaginaGravacao);
  dados_.TextoCaption = titulo;
  // Read after AplicaTamanho, so the stored bounds are the adjusted ones.
  dados_.PosicaoJanela = geometry();
}

void TPaginaGravacao::TomaPosicao() {
  setWindowTitle(dados_.TextoCaption);
  AplicaTamanho(kDesenhoPaginaGravacao, kLargoPaginaGravacao);
}

void TPaginaGravacao::EncerraAssistente() {
  // Set before the chain closes, so code run by the closing already finds it.
  dados_.FechaAssistente = true;
  FechaCadeia();
}

long long ConsultaEmpresasAno(TdmDadosResp& dados) {
  auto& q = dados.quEmpresas;
  q.close();
  q.setSql({"SELECT *", "FROM BD8Emp", "WHERE Anbase = :AnBase",
            "ORDER BY CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"});
  q.setParam("AnBase", platform::qstringToCp1252(dados.AnoBase));
  q.open();
  return q.recordCount();
}

void PreencheListaEmpresas(TdmDadosResp& dados, QListWidget* lista) {
  lista->clear();
  auto& q = dados.quEmpresas;
  for (q.first(); !q.eof(); q.next())
    lista->addItem(platform::cp1252ToQString(q.value("AnBase") + q.value("CoCgcCeiEstabelecimento") +
                                             q.value("NuPrefixoEstabelecimento")));
}

std::vector<ItemEstabelecimento> ItensSelecionados(const QListWidget* lista) {
  std::vector<ItemEstabelecimento> itens;
  for (int i = 0; i < lista->count(); ++i)
    itens.push_back({platform::qstringToCp1252(lista->item(i)->text()), lista->item(i)->isSelected()});
  return itens;
}

std::vector<bool> SelecaoDaLista(const QListWidget* lista) {
  std::vector<bool> selecao;
  // Entry i stands for list row i, selected or not.
  for (int i = 0; i < lista->count(); ++i) selecao.push_back(lista->item(i)->isSelected());
  return selecao;
}

} // namespace gdlumo
