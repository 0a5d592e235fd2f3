/*
 * Shows one code table as a tree in a modal dialog and writes the picked code into the current
 * data-entry record. The constructor builds the widgets its definition row asks for, fills the
 * tree and then sizes the window to the texts. Clicks, the "Selecionar" button and Enter all end
 * in Escolhe, which checks the node's level, has Grava store the code and closes the dialog. The
 * search moves the tree's current node, which is the same node a pick then reads. The data-entry
 * module must exist by the time of a pick, and the code-table module already at construction,
 * except for the months.
 */
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/fim/DigitadoNaJanela.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace gdlumo {

namespace {

// The activities window that fmTb8Cnae() hands out, or null. The first one built holds the place
// until it is destroyed; a second one built meanwhile does not replace it.
TfmSelecaoCodigo* cnae = nullptr;

// The item data role where monta() keeps a node's level and NivelDe() finds it again.
constexpr int kPapelNivel = Qt::UserRole + 1;

// Closed folder, open folder when selected: a group of codes.
QIcon iconePasta(const QStyle* estilo) {
  QIcon icone;
  icone.addPixmap(estilo->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
  icone.addPixmap(estilo->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
  return icone;
}

QIcon iconeFolha(const QStyle* estilo) { return estilo->standardIcon(QStyle::SP_FileIcon); }

// Draws a node as the tree does; a text cut short shows whole as the
// node's tooltip.
class DelegadoTextoInteiro : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcao,
                 const QModelIndex& indice) override {
    // Anything but a tooltip request, or a call without a view, keeps the default handling.
    if (evento->type() != QEvent::ToolTip || !vista) return QStyledItemDelegate::helpEvent(evento, vista, opcao, indice);
    // The option received lacks this node's own text and font, so a copy is filled from the index
    // before measuring.
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    const QStyle* estilo = vista->style();
    const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    const QRect texto = estilo->subElementRect(QStyle::SE_ItemViewItemText, &o, vista);
    // The margin counts on both sides: with a focus margin of 2, margem is 3, and a text area 200
    // pixels wide holds 194 pixels of text. A text of 195 gets the tooltip, one of 194 does not.
    if (o.fontMetrics.horizontalAdvance(o.text) > texto.width() - 2 * margem)
      QToolTip::showText(evento->globalPos(), o.text, vista->viewport(), texto);
    else
      QToolTip::hideText();
    return true;
  }
};

// Every node in depth-first order, collapsed branches included.
void emOrdem(QTreeWidgetItem* no, std::vector<QTreeWidgetItem*>& ordem) {
  // A parent goes in before its children, so the positions follow the order seen on screen with
  // all branches open. pesquisa() steps through these positions.
  ordem.push_back(no);
  for (int i = 0; i < no->childCount(); ++i) emOrdem(no->child(i), ordem);
}

} // namespace

TfmSelecaoCodigo* fmTb8Cnae() { return cnae; }

TfmSelecaoCodigo::TfmSelecaoCodigo(TabelaSelecao tabela, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      definicao_(DefinicaoDe(tabela)) {
  setObjectName(QString::fromLatin1(definicao_.nomeObjeto));
  setWindowTitle(QString::fromUtf8(definicao_.titulo));
  setModal(true);
  if (tabela == TabelaSelecao::Cnae && !cnae) cnae = this;

  auto* coluna = new QVBoxLayout(this);
  arvore_ = new QTreeWidget(this);
  arvore_->setObjectName(QStringLiteral("tvCodigos"));
  arvore_->setHeaderHidden(true);
  arvore_->setColumnCount(1);
  arvore_->setIndentation(19);
  arvore_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  arvore_->setUniformRowHeights(true);
  // Lets eventFilter() take Enter before the tree or the dialog acts on it.
  arvore_->installEventFilter(this);
  // The column is as wide as the tree: the window is sized to the widest
  // description, and one that still does not fit on the screen is cut short
  // with its whole text as a tooltip.
  arvore_->header()->setStretchLastSection(true);
  arvore_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  arvore_->setTextElideMode(Qt::ElideRight);
  arvore_->setItemDelegate(new DelegadoTextoInteiro(arvore_));
  coluna->addWidget(arvore_, 1);

  if (definicao_.pesquisa) {
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Localizar:"), this);
    localizar_ = new QLineEdit(this);
    localizar_->setObjectName(QStringLiteral("Edit1"));
    MarcaPesquisa(localizar_);  // it only finds a code
    rotulo->setBuddy(localizar_);
    proxima_ = new QPushButton(QString::fromUtf8("&Próxima"), this);
    proxima_->setObjectName(QStringLiteral("btnNext"));
    anterior_ = new QPushButton(QStringLiteral("&Anterior"), this);
    anterior_->setObjectName(QStringLiteral("btnPrev"));
    linha->addWidget(rotulo);
    linha->addWidget(localizar_, 1);
    linha->addWidget(proxima_);
    linha->addWidget(anterior_);
    coluna->addLayout(linha);
    connect(proxima_, &QPushButton::clicked, this, &TfmSelecaoCodigo::Proxima);
    connect(anterior_, &QPushButton::clicked, this, &TfmSelecaoCodigo::Anterior);
    connect(localizar_, &QLineEdit::returnPressed, this, &TfmSelecaoCodigo::Proxima);
  }
  if (definicao_.botaoSelecionar) {
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    selecionar_ = new QPushButton(QStringLiteral("Selecionar"), this);
    selecionar_->setObjectName(QStringLiteral("BitBtn3"));
    selecionar_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    linha->addWidget(selecionar_);
    coluna->addLayout(linha);
    connect(selecionar_, &QPushButton::clicked, this, &TfmSelecaoCodigo::Escolhe);
  }
  // Enter in the search box is "&Próxima" and nothing more (on a button the
  // application presses that button).
  for (auto* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  // Either signal leads to Escolhe(), which reads the tree's current node and not the item the
  // signal carries.
  if (definicao_.clique == CliqueSelecao::Simples)
    connect(arvore_, &QTreeWidget::itemClicked, this, [this] { Escolhe(); });
  else
    connect(arvore_, &QTreeWidget::itemDoubleClicked, this, [this] { Escolhe(); });

  // The tree must be filled first, because AjustaTamanho() measures the texts of its nodes.
  monta();
  AjustaTamanho();
}

TfmSelecaoCodigo::~TfmSelecaoCodigo() {
  // A window that never held the place must not clear the pointer to the one that does.
  if (cnae == this) cnae = nullptr;
}

// Fills the tree from the month names or from the code table, nesting each code under the group
// whose code it begins with.
void TfmSelecaoCodigo::monta() {
  arvore_->clear();
  const QIcon pasta = iconePasta(style());
  const QIcon folha = iconeFolha(style());
  // The nodes are built apart from the tree and handed to it at once: a
  // node added to a shown tree costs a model update each.
  QList<QTreeWidgetItem*> raizes;
  auto novoNo = [&](QTreeWidgetItem* pai, const QString& texto, int nivel) {
    auto* no = new QTreeWidgetItem;
    no->setText(0, texto);
    no->setData(0, kPapelNivel, nivel);
    // The file icon marks what can be picked; nodes of other levels look like folders.
    no->setIcon(0, nivel == definicao_.nivelEscolha ? folha : pasta);
    // A child belongs to its parent from here on; a root has no owner until the list is handed to
    // the tree below.
    if (pai) pai->addChild(no);
    else raizes.append(no);
    return no;
  };
  if (!definicao_.arquivo) {
    for (int m = 0; m < 12; ++m) novoNo(nullptr, QString::fromUtf8(NomesMeses()[m]), 0);
  } else {
    TdmGDLumo* dm = dmGDLumo();
    if (!dm) throw std::logic_error("TdmGDLumo does not exist");
    // A cursor of its own: the data module's table may stand anywhere.
    Query q(dm->dbLumo());
    const std::string codigo = definicao_.campoCodigo;
    // The order by code is needed for the nesting: "25" has to be read before "252" to be waiting
    // as its parent.
    q.setSql({"select " + codigo + ", " + definicao_.campoDescricao + " from \"" + definicao_.arquivo + "\"",
              "order by " + codigo});
    q.open();
    // The last node of each level with its code; a node hangs under the
    // nearest one above its level whose code begins its own (at the root
    // when there is none, as the occupations' families, whose groups the
    // table does not hold).
    std::vector<std::pair<QTreeWidgetItem*, std::string>> ultimos(4, {nullptr, {}});
    for (q.first(); !q.eof(); q.next()) {
      std::string c = q.value(codigo);
      // The level is used as an index into ultimos, so the level functions may not return more
      // than 3.
      int nivel = definicao_.nivel(c);
      QTreeWidgetItem* pai = nullptr;
      // Climbs from the level just above. With "26" read and no "261" in the table, "2611" finds
      // slot 1 empty, then matches "26" in slot 0 and hangs there.
      for (int n = nivel - 1; n >= 0 && !pai; --n) {
        const auto& [candidato, codigoPai] = ultimos[static_cast<size_t>(n)];
        if (candidato && c.compare(0, codigoPai.size(), codigoPai) == 0) pai = candidato;
      }
      // The code has to come first in the text, as Escolhe() cuts it from the start: six
      // characters of "252105  - ..." give "252105".
      QString texto = platform::cp1252ToQString(c) + QStringLiteral("  - ") +
                      platform::cp1252ToQString(q.value(definicao_.campoDescricao));
      ultimos[static_cast<size_t>(nivel)] = {novoNo(pai, texto, nivel), c};
      // A new node ends the branches below its level: after "26", the slots that held "252",
      // "2521" and "252105" are emptied and can no longer become parents.
      for (size_t n = static_cast<size_t>(nivel) + 1; n < ultimos.size(); ++n) ultimos[n] = {nullptr, {}};
    }
  }
  arvore_->addTopLevelItems(raizes);
  if (definicao_.ordenada) arvore_->sortItems(0, Qt::AscendingOrder);
  // Making the first root current also selects it, so in a flat list Enter can pick it at once.
  if (arvore_->topLevelItemCount() > 0) arvore_->setCurrentItem(arvore_->topLevelItem(0));
}

// Widens the window to the longest node text as far as the free area allows. An invalid areaLivre
// means the area of the window's screen, or 1024 by 768 when there is no screen to ask.
void TfmSelecaoCodigo::AjustaTamanho(QSize areaLivre) {
  if (!areaLivre.isValid()) {
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    areaLivre = tela ? tela->availableGeometry().size() : QSize(1024, 768);
  }
  const QStyle* estilo = arvore_->style();
  const QFontMetrics metricas(arvore_->font());
  // A node's width as the tree lays it out: its indentation (the roots' too,
  // for their branch mark), the icon and the text, each with its margins
  // (and a pixel or two the text's layout rounds up).
  const int margem = 2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, arvore_) + 1) + 1;
  const int fixo = arvore_->iconSize().isValid() ? arvore_->iconSize().width()
                                                 : estilo->pixelMetric(QStyle::PM_SmallIconSize, nullptr, arvore_);
  int conteudo = 0;
  // Walks the nodes with a stack of its own, collapsed ones too, so that opening a branch later
  // does not bring up a text wider than the window was sized for. The number beside each node
  // counts its indentation steps.
  std::vector<std::pair<const QTreeWidgetItem*, int>> pilha;
  for (int i = 0; i < arvore_->topLevelItemCount(); ++i)
    pilha.emplace_back(arvore_->topLevelItem(i), arvore_->rootIsDecorated() ? 1 : 0);
  while (!pilha.empty()) {
    const auto [no, profundidade] = pilha.back();
    pilha.pop_back();
    // For a node three steps deep with indentation 19, a 16-pixel icon and a focus margin of 2,
    // this is 57 + 16 + 14 = 87 pixels plus the text.
    conteudo = std::max(conteudo, profundidade * arvore_->indentation() + fixo + 2 * margem +
                                      metricas.horizontalAdvance(no->text(0)));
    for (int i = 0; i < no->childCount(); ++i) pilha.emplace_back(no->child(i), profundidade + 1);
  }
  // Around the tree: its frame, the vertical scroll bar and the layout's
  // margins; around the window, the frame the window manager adds.
  const QMargins margens = layout()->contentsMargins();
  const int borda = 2 * arvore_->frameWidth() + estilo->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, arvore_) +
                    margens.left() + margens.right();
  constexpr int kMolduraJanela = 16;
  // The design size is the least.
  const QSize desenho = definicao_.pesquisa ? QSize(560, 460) : QSize(440, 340);
  // The widest need wins, then the screen caps it: a content of 700 with a border of 40 asks for
  // 740, which fits a 1024-pixel area (limit 1008) but becomes 624 on one of 640.
  const int largura = std::min(std::max({desenho.width(), conteudo + borda, minimumSizeHint().width()}),
                               areaLivre.width() - kMolduraJanela);
  // The height does not follow the number of nodes; a long tree scrolls.
  resize(largura, std::min(desenho.height(), areaLivre.height() - kMolduraJanela));
}

// No node gives -1, which equals no pick level.
int TfmSelecaoCodigo::NivelDe(const QTreeWidgetItem* no) const { return no ? no->data(0, kPapelNivel).toInt() : -1; }

// Answers true only when a node was picked. The month window closes even without a pick and still
// answers false, so a caller that goes on has to check whether the window is open.
bool TfmSelecaoCodigo::Escolhe() {
  QTreeWidgetItem* no = arvore_->currentItem();
  // A node can be current without being selected; it does not count as a choice then.
  if (!no || !no->isSelected() || NivelDe(no) != definicao_.nivelEscolha) {
    if (definicao_.fechaSemEscolha) accept();
    return false;
  }
  // The code is cut out of the displayed text, so the definition's character count has to match
  // the code's length in that text.
  Grava(platform::qstringToCp1252(no->text(0).left(definicao_.caracteres)));
  // Closes after the write: if Grava() throws, the dialog stays open.
  accept();
  return true;
}

void TfmSelecaoCodigo::Grava(const std::string& codigo) {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  Table& registro = definicao_.destino == DestinoSelecao::Estabelecimento ? dm->ta8Empresa : dm->ta8Empreg;
  // A null field name cannot go into a std::string, so it becomes empty here; absences and months
  // get their field from the caller's setting below.
  std::string campo = definicao_.campoDestino ? definicao_.campoDestino : "";
  if (definicao_.tabela == TabelaSelecao::Afastamento) {
    static const char* const motivos[] = {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
    int posicao = PosicaoAfastamento();
    // Outside 1 to 3 there is no matching field, and nothing is written. Position 2 takes index 1,
    // "CoMotivoSeguAfas".
    if (posicao < 1 || posicao > 3) return;
    campo = motivos[posicao - 1];
  } else if (definicao_.tabela == TabelaSelecao::Meses) {
    campo = MesAdiantamento13() ? "Me13AdiantamentoEmpregado" : "Me13ParcelaFinalEmpregado";
  }
  registro.setValue(campo, codigo);
  // The disability pick also shows its description in the caller's box, if one was given. A code
  // that is not found leaves the box's text as it was.
  if (definicao_.tabela == TabelaSelecao::Deficiencia && caixaDescricao_) {
    TdmGDLumo* codigos = dmGDLumo();
    if (codigos && codigos->taDeficiente.findKey({codigo}))
      caixaDescricao_->setText(platform::cp1252ToQString(codigos->taDeficiente.value("NoTipoDeficiencia")));
  }
}

bool TfmSelecaoCodigo::Proxima() { return pesquisa(true); }
bool TfmSelecaoCodigo::Anterior() { return pesquisa(false); }

// Looks for the text, without regard to case, anywhere in a node's code or description, starting
// beside the selected node and stopping at the end of the list without wrapping round.
bool TfmSelecaoCodigo::pesquisa(bool adiante) {
  if (!localizar_) return false;
  // Blank text skips the free-text rule; a text that the rule refuses ends the search without the
  // end message.
  if (definicao_.validaTextoPesquisa && !localizar_->text().trimmed().isEmpty() && !ValidaTextoPesquisa(localizar_))
    return false;
  const QString procurado = localizar_->text().toUpper();
  std::vector<QTreeWidgetItem*> ordem;
  for (int i = 0; i < arvore_->topLevelItemCount(); ++i) emOrdem(arvore_->topLevelItem(i), ordem);
  const long total = static_cast<long>(ordem.size());
  long atual = -1;
  if (QTreeWidgetItem* selecionado = arvore_->currentItem(); selecionado && selecionado->isSelected())
    for (long i = 0; i < total; ++i)
      if (ordem[static_cast<size_t>(i)] == selecionado) atual = i;
  // With ten nodes and number 4 selected, the search starts at 5 going forward and at 3 going
  // back. Without a selection it starts at 0 or at 9. Going back from 0 gives -1, so the loop does
  // not run.
  long i = adiante ? atual + 1 : (atual < 0 ? total - 1 : atual - 1);
  if (!procurado.isEmpty()) {
    for (; i >= 0 && i < total; i += adiante ? 1 : -1) {
      QTreeWidgetItem* no = ordem[static_cast<size_t>(i)];
      if (!no->text(0).toUpper().contains(procurado)) continue;
      // The hit may lie in a collapsed branch, so all its ancestors are opened to bring it into
      // view.
      for (QTreeWidgetItem* pai = no->parent(); pai; pai = pai->parent()) pai->setExpanded(true);
      arvore_->scrollToItem(no);
      // With the focus on the tree, the next Enter acts on the node found.
      arvore_->setFocus(Qt::OtherFocusReason);
      // The hit becomes the selected node, from which the next search goes on.
      arvore_->setCurrentItem(no);
      return true;
    }
  }
  // An empty search text ends here too; the selection stays where it was.
  platform::showMessage(adiante ? QStringLiteral("Fim da Pesquisa") : QStringLiteral("Fim da pesquisa"),
                        platform::DialogType::Information, platform::Button::Ok);
  return false;
}

// Enter on the tree: a node that can be picked is picked and closes the window. Otherwise the
// focus moves to the next control and the node may open, as the definition says.
void TfmSelecaoCodigo::enter() {
  QTreeWidgetItem* no = arvore_->currentItem();
  if (Escolhe()) return;
  if (!isVisible()) return; // the month window closed
  focusNextChild();
  if (!no) return;
  int nivel = NivelDe(no);
  switch (definicao_.expansao) {
  case ExpansaoEnter::Cbo:
    // Levels 0 and 1 show just their direct children; a level 2 node opens with everything under
    // it.
    if (nivel == 0 || nivel == 1) no->setExpanded(true);
    else if (nivel == 2) arvore_->expandRecursively(arvore_->indexFromItem(no));
    break;
  case ExpansaoEnter::Raiz:
    // Tests for a missing parent and not for level 0, so a deeper code that ended up at the root
    // opens as well.
    if (!no->parent()) arvore_->expandRecursively(arvore_->indexFromItem(no));
    break;
  case ExpansaoEnter::UmNivel:
    if (nivel == 0) no->setExpanded(true);
    break;
  case ExpansaoEnter::Nenhuma:
    break;
  }
}

// Takes both Enter keys when they reach the tree and reports them as handled, so neither the tree
// nor the dialog's default button reacts to them.
bool TfmSelecaoCodigo::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && objeto == arvore_) {
      enter();
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void TfmSelecaoCodigo::mouseDoubleClickEvent(QMouseEvent* evento) {
  // Set for the nationality window alone. It concerns double clicks that the child widgets leave
  // to the window; those on a node arrive through the tree's signal.
  if (definicao_.duploCliqueJanela) Escolhe();
  QDialog::mouseDoubleClickEvent(evento);
}

void TfmSelecaoCodigo::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
  // Puts the keyboard on the tree at each showing, so arrows and Enter work without a click first.
  arvore_->setFocus(Qt::OtherFocusReason);
}

} // namespace gdlumo
