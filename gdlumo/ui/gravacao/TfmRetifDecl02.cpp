/*
 * Lets the user tick establishments and their links, and keeps those ticks in selecao_. Row
 * numbers tie the parts together: row i of the first list is estabelecimentos[i], and row p of the
 * second is record p of quVinculos. A ticked establishment becomes the current one and its links
 * are loaded; ticking links then adds records to it. Changes made by the page itself raise
 * programatico_, so that the itemChanged slots ignore them. Avançar checks the current
 * establishment and lends selecao_ to the recording pages.
 */
#include "gdlumo/ui/gravacao/TfmRetifDecl02.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

// Above this many links the list may be slow to show.
constexpr long long kMuitosVinculos = 8000;

} // namespace

std::string ItemVinculoRetificacao(const std::string& pis, const std::string& admissao, const std::string& nome) {
  return FormataPis(pis) + "  " + FormataData(admissao) + "  " + nome;
}

TfmRetifDecl02::TfmRetifDecl02(TdmDadosResp& dados, QWidget* parent) : TPaginaGravacao(&dados, parent) {
  setObjectName(QStringLiteral("fmRetifDecl02"));
  auto* conteudo = new QVBoxLayout;
  auto* selecao = new QWidget(this);
  selecao->setObjectName(QStringLiteral("paSelecao"));
  auto* coluna = new QVBoxLayout(selecao);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->addWidget(
      TextoAssistente(u("Selecione a empresa que terá seus empregados/servidores retificados"), selecao));
  empresas_ = new QListWidget(selecao);
  empresas_->setObjectName(QStringLiteral("clEmpresas"));
  FonteFixa(empresas_);
  TRegraMarcacao::Aplica(empresas_);
  coluna->addWidget(empresas_, 2);
  coluna->addWidget(TextoAssistente(u("Selecione os vínculos que serão retificados"), selecao));
  vinculos_ = new QListWidget(selecao);
  vinculos_->setObjectName(QStringLiteral("clVinculos"));
  FonteFixa(vinculos_);
  // Lets the view measure one item instead of each of them, which counts with thousands of links.
  vinculos_->setUniformItemSizes(true);
  TRegraMarcacao::Aplica(vinculos_);
  coluna->addWidget(vinculos_, 3);
  todos_ = new QCheckBox(u("Seleciona / Desmarca todos os vínculos."), selecao);
  todos_->setObjectName(QStringLiteral("ckSelecVinculos"));
  todos_->setEnabled(false);
  coluna->addWidget(todos_);
  conteudo->addWidget(selecao, 1);

  voltar_ = NovoBotao(u("< &Voltar"), "bbVoltar");
  avancar_ = NovoBotao(u("&Avançar >"), "bbAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "bbCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(empresas_, &QListWidget::itemChanged, this, &TfmRetifDecl02::estabelecimentoMarcado);
  connect(vinculos_, &QListWidget::itemChanged, this, &TfmRetifDecl02::vinculoMarcado);
  connect(todos_, &QCheckBox::clicked, this, &TfmRetifDecl02::SelecionaTodosVinculos);
  connect(voltar_, &QPushButton::clicked, this, [this] { fecha(false); });
  connect(avancar_, &QPushButton::clicked, this, &TfmRetifDecl02::avanca);
  connect(cancelar_, &QPushButton::clicked, this, [this] { fecha(true); });
  setProperty("helpContext", 904);
  TomaPosicao();

  // One node and one item per establishment of the year, in query order.
  programatico_ = true;
  // The query must already be open on the base year; the previous page runs it before making this
  // one.
  auto& q = Dados().quEmpresas;
  int posicao = 0;
  for (q.first(); !q.eof(); q.next(), ++posicao) {
    TEstabelecimentoRetificado e;
    e.AnBase = q.value("AnBase");
    e.CoCgcCeiEstabelecimento = q.value("CoCgcCeiEstabelecimento");
    e.NuPrefixoEstabelecimento = q.value("NuPrefixoEstabelecimento");
    e.posicao = posicao;
    // Only the text "0" counts as having employees. Another value, or an empty one, makes an
    // establishment that may go on without any link.
    e.temEmpregados = q.value("InLumoNegEstabelecimento") == "0";
    selecao_.estabelecimentos.push_back(std::move(e));
    auto* item = new QListWidgetItem(platform::cp1252ToQString(ItemEscolhaEstabelecimento(
                                         q.value("CoCgcCeiEstabelecimento"), q.value("InInscrEstabelecimento"),
                                         q.value("NuPrefixoEstabelecimento"), q.value("NoRazaoEstabelecimento"),
                                         q.value("NuVinculosEstabelecimento"))),
                                     empresas_);
    // The item is already in the list and the slot is connected, so these two calls emit
    // itemChanged; programatico_ keeps them from being taken for ticks by the user.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  programatico_ = false;
}

// Covers a page destroyed without passing through fecha. After fecha the release runs a second
// time, so LiberaSelecao has to stand being repeated.
TfmRetifDecl02::~TfmRetifDecl02() { selecao_.LiberaSelecao(); }

// The guard is lowered at the end whatever it was before, so this must not be called from inside a
// stretch that still needs it raised.
void TfmRetifDecl02::marcaSemSinal(QListWidgetItem* item, bool marca) {
  programatico_ = true;
  item->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
  programatico_ = false;
}

// Lowers the guard on leaving, like marcaSemSinal; CarregaVinculos therefore calls it before
// raising the guard for its own filling.
void TfmRetifDecl02::limpaVinculos() {
  programatico_ = true;
  vinculos_->clear();
  programatico_ = false;
}

// Handles both ticking and unticking. Suppose row 0 is current, has employees and no link ticked,
// and the user ticks row 2: message 1304 appears, row 0 is unticked and released, and row 2
// becomes current with its links loaded. Had row 0 kept a link, it would stay chosen with its
// links in its own record, though they leave the screen.
void TfmRetifDecl02::estabelecimentoMarcado(QListWidgetItem* item) {
  if (programatico_ || !item) return;
  const int i = empresas_->row(item);
  // QListWidget::row gives -1 for an item that is not in the list.
  if (i < 0 || i >= static_cast<int>(selecao_.estabelecimentos.size())) return;
  // The establishment left without any of its links is let go.
  if (TEstabelecimentoRetificado* atual = selecao_.Atual();
      atual && selecao_.atual != i && atual->escolhido && atual->temEmpregados && atual->vinculos.empty()) {
    MostraMensagemCodigo("1304");
    marcaSemSinal(empresas_->item(atual->posicao), false);
    TSelecaoRetificacao::Libera(*atual);
  }
  // The box refers to the links on screen, which are about to change. This does not touch the
  // links already chosen.
  todos_->setChecked(false);
  TEstabelecimentoRetificado& e = selecao_.estabelecimentos[static_cast<size_t>(i)];
  if (item->checkState() == Qt::Checked) {
    e.escolhido = true;
    selecao_.atual = i;
    CarregaVinculos(e);
  } else {
    TSelecaoRetificacao::Libera(e);
    todos_->setEnabled(false);
    limpaVinculos();
  }
  // An unticked row becomes current as well. Its link list is empty by now, so no link can be
  // added to it.
  selecao_.atual = i;
}

bool TfmRetifDecl02::CarregaVinculos(const TEstabelecimentoRetificado& e) {
  limpaVinculos();
  todos_->setEnabled(false);
  // The query stays open after loading, because vinculoMarcado and SelecionaTodosVinculos read its
  // rows again by position. Closing or reopening it elsewhere would break the match with the list.
  auto& q = Dados().quVinculos;
  q.close();
  // Only the fields of the items and of the links' key: the work tables
  // get the whole rows later.
  q.setSql({"SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado,",
            "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, CoCgcVinculado, InInscrEstabelecimento,",
            "DaDesligamentoEmpregado, CoCbo", "FROM BD8Vinc", "WHERE AnBase = :AnBase AND",
            "CoCgcCeiEstabelecimento = :CoCgcCeiEstabelecimento AND",
            "NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento",
            "ORDER BY CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, "
            "CoCgcVinculado, InInscrEstabelecimento, DaDesligamentoEmpregado, CoCbo"});
  q.setParam("AnBase", e.AnBase);
  q.setParam("CoCgcCeiEstabelecimento", e.CoCgcCeiEstabelecimento);
  q.setParam("NuPrefixoEstabelecimento", e.NuPrefixoEstabelecimento);
  q.open();
  // With no links the list stays empty and the box that ticks all stays disabled.
  if (q.recordCount() == 0) return false;
  // Column numbers in the SELECT above, counted from 0: AnBase, CoCgcCeiEstabelecimento and
  // NuPrefixoEstabelecimento take 0 to 2. Changing the order of the fields means changing these
  // numbers and those in vinculoDaLinha.
  const int pis = 3, admissao = 4, nome = 5;
  programatico_ = true;
  // Painting is held back so that the list is drawn once, not after each item.
  vinculos_->setUpdatesEnabled(false);
  for (q.first(); !q.eof(); q.next()) {
    auto* item = new QListWidgetItem;
    item->setText(platform::cp1252ToQString(
        ItemVinculoRetificacao(q.valueAt(pis), q.valueAt(admissao), q.valueAt(nome))));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    vinculos_->addItem(item);
  }
  vinculos_->setUpdatesEnabled(true);
  programatico_ = false;
  // The limit itself is still accepted: 8000 links give no warning, 8001 do. The guard is already
  // down and the list complete when the message opens.
  if (q.recordCount() > kMuitosVinculos)
    platform::showMessage(u("Pode ocorrer problemas na visualização dos dados na tela,") + "\r" +
                              u("devido a quantidade de empregados cadastrados."),
                          platform::DialogType::Warning, platform::Button::Ok);
  todos_->setEnabled(true);
  return true;
}

namespace {

// Reads columns 3 to 10 of the SELECT in CarregaVinculos; 0 to 2 are left out because the
// establishment's record holds them. The position is kept so that unticking can find the link
// again.
TVinculoRetificado vinculoDaLinha(const platform::table::Query& q, int posicao) {
  TVinculoRetificado v;
  v.CoPisPasepEmpregado = q.valueAt(3);
  v.DaAdmissaoEmpregado = q.valueAt(4);
  v.NoEmpregado = q.valueAt(5);
  v.NuSequencialRegistro = q.valueAt(6);
  v.CoCgcVinculado = q.valueAt(7);
  v.InInscrEstabelecimento = q.valueAt(8);
  v.DaDesligamentoEmpregado = q.valueAt(9);
  v.CoCbo = q.valueAt(10);
  v.posicao = posicao;
  return v;
}

// The query's row at that position (0-based).
void posiciona(platform::table::Query& q, int posicao) {
  // Walks from the start, so position 2 means first() and two next() calls. If the query has fewer
  // rows it ends at eof, which the caller must test.
  q.first();
  for (int i = 0; i < posicao && !q.eof(); ++i) q.next();
}

} // namespace

// The links are kept in the order of the ticks, not of the list: ticking rows 5 and 2 stores 5, 2,
// and unticking 5 leaves 2.
void TfmRetifDecl02::vinculoMarcado(QListWidgetItem* item) {
  if (programatico_ || !item) return;
  TEstabelecimentoRetificado* e = selecao_.Atual();
  if (!e) return;
  const int posicao = vinculos_->row(item);
  auto& lista = e->vinculos;
  if (item->checkState() == Qt::Checked) {
    auto& q = Dados().quVinculos;
    posiciona(q, posicao);
    if (!q.eof()) lista.push_back(vinculoDaLinha(q, posicao));
  } else {
    // Matched by position, not by fields, since two links may share the same PIS, date and name.
    lista.erase(std::remove_if(lista.begin(), lista.end(),
                               [posicao](const TVinculoRetificado& v) { return v.posicao == posicao; }),
                lista.end());
  }
}

// Ticks the whole list under the guard and then fills the choice in one pass. Without the guard
// each item would call vinculoMarcado, which walks the query from its first row every time.
void TfmRetifDecl02::SelecionaTodosVinculos(bool marca) {
  todos_->setChecked(marca);
  TEstabelecimentoRetificado* e = selecao_.Atual();
  programatico_ = true;
  vinculos_->setUpdatesEnabled(false);
  MarcaTodos(vinculos_, marca);
  vinculos_->setUpdatesEnabled(true);
  programatico_ = false;
  if (!e) return;
  // Links ticked one by one before are dropped first, or they would be in the choice twice.
  e->vinculos.clear();
  if (!marca) return;
  auto& q = Dados().quVinculos;
  e->vinculos.reserve(static_cast<size_t>(q.recordCount()));
  int posicao = 0;
  for (q.first(); !q.eof(); q.next(), ++posicao) e->vinculos.push_back(vinculoDaLinha(q, posicao));
}

// Only the current establishment needs the test for missing links, as the earlier ones passed it
// in estabelecimentoMarcado when the user moved on. A failure unticks it and returns even if
// others are chosen, so the user sees the change before going on.
void TfmRetifDecl02::avanca() {
  if (ContaMarcados(empresas_) == 0) {
    MostraMensagemCodigo("1301");
    empresas_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (TEstabelecimentoRetificado* atual = selecao_.Atual();
      atual && atual->escolhido && atual->temEmpregados && atual->vinculos.empty()) {
    MostraMensagemCodigo("1304");
    marcaSemSinal(empresas_->item(atual->posicao), false);
    // Unticked is not chosen: nothing of it may reach the work tables.
    TSelecaoRetificacao::Libera(*atual);
    todos_->setChecked(false);
    todos_->setEnabled(false);
    limpaVinculos();
    return;
  }
  avancar_->setEnabled(false);
  voltar_->setEnabled(false);
  // The recording page gets a pointer to selecao_, which stays owned by this page and must outlive
  // it.
  TfmGravaDecl01 dadosResp(Dados(), nullptr, &selecao_, parentWidget());
  // The buttons come back only when the user returned here; with another result they stay
  // disabled.
  if (Avanca(&dadosResp) == Voltou) {
    avancar_->setEnabled(true);
    voltar_->setEnabled(true);
  }
}

// The choice is released before either way out, so going back and coming in again starts with
// nothing chosen.
void TfmRetifDecl02::fecha(bool encerra) {
  selecao_.LiberaSelecao();
  if (encerra)
    EncerraAssistente();
  else
    Volta();
}

} // namespace gdlumo
