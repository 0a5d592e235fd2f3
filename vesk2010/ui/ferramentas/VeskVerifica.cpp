/*
 * Runs the check over the listed declarations and shows its findings as they arrive. The frame is
 * itself the list of pending rows: Executa opens each declaration and passes the frame to
 * VerificaDeclaracao, and Atualiza refreshes the counters and starts a zero-interval timer. When
 * that timer fires, the model announces the new rows to the grid and the cursor moves to the last
 * one. Each row's text begins with a two-character kind, which decides its drawing and whether it
 * can be located. The enabled state of the Stop button doubles as the sign of a running check, so
 * the order in which states are set matters.
 */
#include "vesk2010/ui/ferramentas/VeskVerifica.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/printing/PrintJob.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"
#include "vesk2010/ui/ferramentas/IconesPendencias.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace vesk {

namespace {

// For the UTF-8 literals of this source. Row texts and falha_ are CP1252 and go through
// cp1252ToQString instead.
QString u(const char* t) { return QString::fromUtf8(t); }

constexpr int kContexto = 11050;

// How a row kind is drawn: picture, its indent from the cell's left edge,
// the gap from the picture to the text, the font.
struct Desenho {
  // Empty for kinds without a picture; their text still starts after recuo plus espaco.
  std::optional<TIconePendencia> icone;
  int recuo;
  // Counted from the picture's left edge, not its right: kind "08" has 15 here, which leaves one
  // pixel after a picture 14 wide.
  int espaco;
  int pontos;  // 0: the grid's font
  bool negrito;
  QColor cor;
};

// An unknown or empty kind falls through to the last line: plain text in the grid's font, starting
// 45 + 30 = 75 pixels from the cell's left edge.
Desenho DesenhoDoTipo(const std::string& tipo) {
  const QColor azul(0, 0, 255), teal(0, 128, 128), preto(Qt::black);
  if (tipo == "08") return {TIconePendencia::Declaracao, 0, 15, 9, true, azul};
  if (tipo == "09") return {TIconePendencia::Fundo, 10, 20, 9, true, teal};
  if (tipo == "11") return {TIconePendencia::Processo, 10, 20, 9, true, teal};
  if (tipo == "01") return {TIconePendencia::Erro, 45, 30, 7, false, preto};
  if (tipo == "00") return {TIconePendencia::Aviso, 45, 30, 7, false, preto};
  if (tipo == "20") return {TIconePendencia::Ok, 20, 26, 9, true, preto};
  if (tipo == "10") return {std::nullopt, 20, 26, 9, true, preto};
  return {std::nullopt, 45, 30, 0, false, preto};
}

// An empty description gives an empty kind; substr from position 0 does not throw.
std::string TipoLinha(const LinhaPendencia& l) { return l.descricao.substr(0, 2); }

// The text shown: DESCRICAO, as the list keeps it, from its third character.
QString TextoLinha(const LinhaPendencia& l) {
  // The length limit counts the two kind characters too. A description "01Nome" shows as "Nome",
  // while one of two characters or fewer shows nothing; the size test also keeps substr(2) from
  // throwing on a shorter string.
  const std::string d = l.descricao.substr(0, TamanhoDescricaoPendencia);
  return d.size() > 2 ? platform::cp1252ToQString(d.substr(2)) : QString();
}

// Carries the row's kind from the model to the delegate, apart from the text that is displayed.
constexpr int kPapelTipo = Qt::UserRole + 1;

// Draws a row entirely by itself, without calling the base paint, so the background, picture and
// text are handled here.
class TDesenhoPendencias : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    const Desenho d = DesenhoDoTipo(indice.data(kPapelTipo).toString().toStdString());
    const bool selecionada = opcao.state & QStyle::State_Selected;
    p->save();
    p->fillRect(opcao.rect, selecionada ? opcao.palette.color(QPalette::Active, QPalette::Highlight)
                                        : opcao.palette.color(QPalette::Base));
    const QRect r = opcao.rect;
    int x = r.left() + d.recuo;
    if (d.icone) {
      const QImage& img = IconePendencia(*d.icone);
      // Centres the picture in the row: with rows of 18 and a picture of 14, two pixels stay free
      // above it.
      p->drawImage(QPoint(x, r.top() + (r.height() - img.height()) / 2), img);
    }
    // Added even when there is no picture, so the text position depends on the kind alone.
    x += d.espaco;
    QFont fonte = opcao.font;
    // With 0 points the grid's font is kept as it is, and negrito is not looked at.
    if (d.pontos > 0) {
      fonte.setPointSize(d.pontos);
      fonte.setBold(d.negrito);
    }
    p->setFont(fonte);
    p->setPen(selecionada ? opcao.palette.color(QPalette::Active, QPalette::HighlightedText) : d.cor);
    const QString texto = indice.data(Qt::DisplayRole).toString();
    // In a very narrow column x can lie beyond the right edge; the width is then held at 0 instead
    // of going negative.
    const QRect area(x, r.top(), std::max(0, r.right() - x), r.height());
    // The text is shortened with the metrics of the font just chosen, since the grid's own font
    // may have another width.
    p->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QFontMetrics(fonte).elidedText(texto, Qt::ElideRight, area.width()));
    p->restore();
  }
};

} // namespace

// The rows of the list as the grid sees them: those shown so far; the rows
// the check adds come in when the grid catches up.
class TModeloPendencias : public QAbstractListModel {
public:
  // Holds a reference to the list, not a copy, so rows are read straight from the frame that owns
  // them.
  TModeloPendencias(const ListaPendencias& lista, QObject* pai) : QAbstractListModel(pai), lista_(lista) {}

  // Reports the rows announced so far, not the size of the list. Qt requires changes of the count
  // to be wrapped in the begin and end calls, and the check adds rows without them.
  int rowCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : exibidas_; }
  QVariant data(const QModelIndex& indice, int papel) const override {
    // Only the announced count is tested here. Whoever takes rows out of the list must therefore
    // call Sincroniza or Reinicia before the grid reads again, as RemoveUltimaLinhaVazia does.
    if (!indice.isValid() || indice.row() >= exibidas_) return {};
    const LinhaPendencia& l = lista_.Linhas()[static_cast<std::size_t>(indice.row())];
    if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole) return TextoLinha(l);
    if (papel == kPapelTipo) return QString::fromLatin1(TipoLinha(l).c_str());
    return {};
  }

  // Brings the rows in line with the list; true when rows came in.
  bool Sincroniza() {
    // Compares counts alone. With 3 rows shown and 5 in the list it announces rows 3 to 4; with 5
    // shown and 4 in the list it removes row 4. A row changed in place is not noticed.
    const int total = static_cast<int>(lista_.Linhas().size());
    if (total == exibidas_) return false;
    if (total < exibidas_) {
      beginRemoveRows({}, total, exibidas_ - 1);
      exibidas_ = total;
      endRemoveRows();
      // A shrinking list returns false, so AtualizaGrade does not move the cursor for it.
      return false;
    }
    beginInsertRows({}, exibidas_, total - 1);
    exibidas_ = total;
    endInsertRows();
    return true;
  }
  // Forgets the shown rows but leaves the list alone, so the caller empties the list first;
  // otherwise the next Sincroniza would bring the old rows back.
  void Reinicia() {
    beginResetModel();
    exibidas_ = 0;
    endResetModel();
  }

private:
  const ListaPendencias& lista_;
  // Rows already announced to the grid. It changes only between a begin and an end call.
  int exibidas_ = 0;
};

TFrVeskVerifica::TFrVeskVerifica(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrVeskVerifica"));
  Monta();
}

TFrVeskVerifica::~TFrVeskVerifica() = default;

void TFrVeskVerifica::Monta() {
  DefineContextoAjuda(this, kContexto);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  // The frame is passed twice: as the list to read and as the Qt parent that deletes the model.
  modelo_ = new TModeloPendencias(*this, this);
  grade_ = new QTableView(this);
  grade_->setObjectName(QStringLiteral("DbgErrosEncontrados"));
  grade_->setModel(modelo_);
  grade_->setItemDelegate(new TDesenhoPendencias(grade_));
  grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->setSelectionMode(QAbstractItemView::SingleSelection);
  grade_->horizontalHeader()->hide();
  grade_->horizontalHeader()->setStretchLastSection(true);
  grade_->verticalHeader()->hide();
  grade_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grade_->verticalHeader()->setDefaultSectionSize(18);
  grade_->setShowGrid(false);
  grade_->setWordWrap(false);
  // Tab leaves the grid for the next control instead of moving from cell to cell.
  grade_->setTabKeyNavigation(false);
  // The selected row shows in the window's colour while the list has the
  // keyboard, and greyed while it has not: where the keyboard is shows.
  grade_->installEventFilter(this);
  DefineContextoAjuda(grade_, kContexto);
  raiz->addWidget(grade_, 1);
  connect(grade_, &QAbstractItemView::doubleClicked, this, [this] { DbgErrosEncontradosDblClick(); });
  // Must come after setModel, which gives the grid a new selection model; a connection to an
  // earlier one would not see the cursor move.
  connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { CdsVerificaAfterScroll(); });

  auto* panel3 = new QWidget(this);
  panel3->setObjectName(QStringLiteral("Panel3"));
  DefineContextoAjuda(panel3, kContexto);
  auto* l3 = new QHBoxLayout(panel3);
  l3->setContentsMargins(4, 4, 4, 4);
  l3->setSpacing(8);

  // Counters.
  auto* contadores = new QWidget(panel3);
  contadores->setObjectName(QStringLiteral("PnContadores"));
  auto* lc = new QVBoxLayout(contadores);
  lc->setContentsMargins(0, 0, 0, 0);
  lc->setSpacing(2);
  // Builds one line of caption and value and returns the value label. The zeros stay until the
  // first run, because contadoresIniciais_ holds back the updates.
  auto contador = [&](const char* legenda, const char* nome, const char* dica) {
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(u(legenda), contadores);
    rotulo->setMinimumWidth(68);
    auto* valor = new QLabel(QStringLiteral("0000000"), contadores);
    valor->setObjectName(QString::fromLatin1(nome));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setFrameShape(QFrame::Panel);
    valor->setFrameShadow(QFrame::Sunken);
    valor->setMinimumWidth(64);
    valor->setToolTip(u(dica));
    DefineContextoAjuda(valor, kContexto);
    linha->addWidget(rotulo);
    linha->addWidget(valor);
    lc->addLayout(linha);
    return valor;
  };
  numErros_ = contador("Erros:", "PanelNumErros", "Número de erros.  Erros impedem a gravação da declaração");
  numAvisos_ = contador("Avisos:", "PanelNumAvisos", "Número de avisos. Avisos não impedem a gravação da declaração");
  verificados_ = contador("Verificados:", "PnVerificados", "Número de beneficiários já verificados");
  l3->addWidget(contadores);

  // Messages, the warnings box and the buttons.
  auto* direita = new QVBoxLayout;
  direita->setSpacing(4);
  labelMens_ = new QLabel(u("Os ERROS impedem a gravação da declaração para entrega à OZT, enquanto os AVISOS são "
                            "apenas alertas de pendências que não impedem a gravação da mesma."),
                          panel3);
  labelMens_->setObjectName(QStringLiteral("LabelMens"));
  labelMens_->setWordWrap(true);
  labelStop_ = new QLabel(u("Verificação de pendências interrompida pelo usuário! "), panel3);
  labelStop_->setObjectName(QStringLiteral("LabelStop"));
  labelStop_->setWordWrap(true);
  QFont negrito = labelStop_->font();
  negrito.setBold(true);
  labelStop_->setFont(negrito);
  labelStop_->setStyleSheet(QStringLiteral("color: #C00000;"));
  labelStop_->hide();
  labelFalha_ = new QLabel(u("Verificação de pendências não realizada! "), panel3);
  labelFalha_->setObjectName(QStringLiteral("LabelFalha"));
  labelFalha_->setWordWrap(true);
  labelFalha_->setFont(negrito);
  labelFalha_->setStyleSheet(QStringLiteral("color: #C00000;"));
  labelFalha_->hide();
  direita->addWidget(labelMens_);
  direita->addWidget(labelStop_);
  direita->addWidget(labelFalha_);
  auto* botoes = new QHBoxLayout;
  ckbAvisos_ = new QCheckBox(u("&Mostrar avisos"), panel3);
  ckbAvisos_->setObjectName(QStringLiteral("CkbAvisos"));
  ckbAvisos_->setChecked(true);
  ckbAvisos_->setToolTip(u("Mostra os avisos durante a verificação de pendências"));
  // Passes the user's choice to the list. MostraContadores sets the same box from the list, with
  // signals blocked, so the two do not call each other in a circle.
  connect(ckbAvisos_, &QCheckBox::toggled, this, [this](bool marcado) { SetaMostraAvisos(marcado); });
  botoes->addWidget(ckbAvisos_);
  botoes->addStretch(1);
  auto botao = [&](const char* legenda, const char* nome, const char* dica) {
    auto* b = new QPushButton(u(legenda), panel3);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(u(dica));
    // In a dialog an auto-default button could be pressed by Enter, which the grid uses to locate
    // a row.
    b->setAutoDefault(false);
    b->setMinimumWidth(84);
    DefineContextoAjuda(b, kContexto);
    botoes->addWidget(b);
    return b;
  };
  bbStop_ = botao("&Parar", "BbStop", "Cancela a verificação de pendências");
  bbLocalizar_ = botao("&Localizar", "BbLocalizar", "Localiza erros ou avisos na declaração");
  bbImprimir_ = botao("&Imprimir", "BbImprimir", "Visualiza a impressão da verificação de pendências ");
  bbStop_->setEnabled(false);
  bbLocalizar_->setEnabled(false);
  DefineTabStop(bbLocalizar_, false);
  bbImprimir_->setEnabled(false);
  connect(bbStop_, &QPushButton::clicked, this, [this] { BbStopClick(); });
  connect(bbLocalizar_, &QPushButton::clicked, this, [this] { DbgErrosEncontradosDblClick(); });
  connect(bbImprimir_, &QPushButton::clicked, this, [this] { BbImprimirClick(); });
  direita->addLayout(botoes);
  l3->addLayout(direita, 1);
  raiz->addWidget(panel3);
  for (QWidget* w : {static_cast<QWidget*>(ckbAvisos_), static_cast<QWidget*>(labelMens_),
                     static_cast<QWidget*>(labelStop_), static_cast<QWidget*>(labelFalha_)})
    DefineContextoAjuda(w, kContexto);
  // Reading order: the list, then the box on the left, then the buttons.
  setTabOrder(grade_, ckbAvisos_);
  setTabOrder(ckbAvisos_, bbStop_);
  setTabOrder(bbStop_, bbLocalizar_);
  setTabOrder(bbLocalizar_, bbImprimir_);

  // The grid catches up with the rows once the events run.
  sincronia_ = new QTimer(this);
  // A single shot with no delay fires when control returns to the event loop or events are pumped.
  // Rows added in between come into the grid in one step.
  sincronia_->setSingleShot(true);
  sincronia_->setInterval(0);
  connect(sincronia_, &QTimer::timeout, this, [this] { AtualizaGrade(); });
}

// Without focus the button is skipped by Tab, yet a mouse click still works while it is enabled.
void TFrVeskVerifica::DefineTabStop(QPushButton* botao, bool sim) {
  botao->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
}

int TFrVeskVerifica::LinhaAtual() const {
  const QModelIndex i = grade_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// --- the list's refreshes --------------------------------------------------------------------------

void TFrVeskVerifica::Atualiza() {
  MostraContadores();
  // A timer already waiting is left alone, so a burst of rows causes one refresh. The counters do
  // not wait for it and are written at once.
  if (!sincronia_->isActive() && modelo_->rowCount({}) != static_cast<int>(Linhas().size())) sincronia_->start();
}

// Writes a label only when its number differs from the one shown, which keeps a long run from
// repainting unchanged labels. Does nothing while the counters are in their initial or cleared
// state.
void TFrVeskVerifica::MostraContadores() {
  if (contadoresIniciais_) return;
  if (QtdErros() != errosMostrados_) {
    errosMostrados_ = QtdErros();
    numErros_->setText(QString::number(errosMostrados_));
  }
  if (QtdAvisos() != avisosMostrados_) {
    avisosMostrados_ = QtdAvisos();
    numAvisos_->setText(QString::number(avisosMostrados_));
  }
  if (ckbAvisos_->isChecked() != MostraAvisos() || ckbAvisos_->isEnabled() != MostraAvisosHabilitado()) {
    // Without the blocker, setChecked would fire toggled and send the value back to the list
    // through SetaMostraAvisos.
    const QSignalBlocker bloqueio(ckbAvisos_);
    ckbAvisos_->setChecked(MostraAvisos());
    ckbAvisos_->setEnabled(MostraAvisosHabilitado());
  }
}

// The waiting timer is stopped because its work is done right here. The cursor moves only when
// rows came in.
void TFrVeskVerifica::AtualizaGrade() {
  sincronia_->stop();
  if (modelo_->Sincroniza()) VaiParaUltima();
}

void TFrVeskVerifica::VaiParaUltima() {
  // The grid follows the last row added.
  const QModelIndex ultima = modelo_->index(modelo_->rowCount({}) - 1, 0);
  // Moving the cursor also runs CdsVerificaAfterScroll through currentChanged. With no rows the
  // index is invalid and the grid has no current row.
  grade_->setCurrentIndex(ultima);
  grade_->scrollTo(ultima);
}

// The list is told in any case; the label changes only when counts may be shown and the number is
// new.
void TFrVeskVerifica::MostraVerificados(int n) {
  ListaPendencias::MostraVerificados(n);
  if (!contadoresIniciais_ && n != verificadosMostrados_) {
    verificadosMostrados_ = n;
    verificados_->setText(QString::number(n));
  }
}

// --- the run ------------------------------------------------------------------------------------

void TFrVeskVerifica::Executa(int& contador) {
  // The list, empty, saved at once in place of the previous one.
  sincronia_->stop();
  // The list is emptied before the model. In the reverse order, a refresh in between would
  // announce the old rows again.
  Reinicia();
  modelo_->Reinicia();
  // Stays false until the very end, so an early return or an exception cannot leave SemPendencias
  // true.
  realizada_ = false;
  falha_.clear();
  contador = 0;
  if (const TPastaDados::TResposta gravada = GravaListaVerifica({}); !gravada) {
    // Without its list the run checks nothing: the clerk is told why, and
    // the frame shows no count that could pass for a check without errors.
    std::string causa = gravada.bloqueada ? gravada.motivo : CausaDaGravacao(gravada.erro, ArquivoVerifica());
    while (!causa.empty() && causa.back() == ' ') causa.pop_back();
    // falha_ is kept in CP1252, so the literal is converted before the cause is joined to it.
    falha_ = platform::utf8ToCp1252("Não foi possível gravar a lista de pendências. ") + causa;
    MostraNaoRealizada(u("Verificação de pendências não realizada! "));
    platform::showMessage(platform::cp1252ToQString(falha_) + u("\nA declaração não foi verificada."),
                          platform::DialogType::Error);
    return;
  }

  executando_ = true;
  std::optional<int> natureza;
  // The base versions are called on purpose: the frame's own ones would enable Stop before a
  // declaration is open. The buttons are set by hand below.
  ListaPendencias::SetaInterrompida(false);
  ListaPendencias::SetaConcluida(false);
  labelStop_->hide();
  labelFalha_->hide();
  labelMens_->show();
  bbImprimir_->setEnabled(false);
  bbLocalizar_->setVisible(PermiteLocalizar);
  bbLocalizar_->setEnabled(false);
  DefineTabStop(bbLocalizar_, false);
  bbStop_->setVisible(ModoJanela());
  bbStop_->setEnabled(false);
  // Lets waiting events run before the long work starts, so that the changed labels and buttons
  // can be painted.
  platform::pumpEvents(true);
  platform::BusyCursor ampulheta;

  // Has to be cleared before the next calls, which do nothing while it is set. The -1 values match
  // no real count, so even a 0 is written over the old label text.
  contadoresIniciais_ = false;
  errosMostrados_ = avisosMostrados_ = verificadosMostrados_ = -1;
  MostraContadores();
  MostraVerificados(0);

  // Declared before vesk, which receives its address, so it is still alive when vesk is destroyed.
  TErros errosVesk;
  auto vesk = std::make_unique<TVesk>();
  vesk->DefineErros(&errosVesk);
  auto colecao = std::make_unique<TColecaoVesk>();
  // Closes the run on both the normal and the exception path. ScpUltima is read before vesk is
  // freed, and SetaConcluida(true) disables Stop before CdsVerificaAfterScroll, which keeps the
  // locate button off while Stop is enabled.
  auto conclui = [&] {
    if (!Interrompida()) ScpUltima = vesk->ObtemScp();
    vesk.reset();
    colecao.reset();
    ListaErros().Limpa();
    SetaConcluida(true);
    // Done before the grid catches up, so the cursor lands on a row with text and the blank one is
    // not saved.
    RemoveUltimaLinhaVazia();
    AtualizaGrade();
    VaiParaUltima();
    // Called directly as well, because currentChanged is not emitted when the cursor was already
    // on the last row, and SetaConcluida has just enabled the locate button whatever the row's
    // kind.
    CdsVerificaAfterScroll();
    // Replaces the empty list written at the start with the rows found.
    GravaListaVerifica(Linhas());
    executando_ = false;
  };
  try {
    for (const std::string& chave : ListaChaves) {
      // BbStopClick sets this flag while events are pumped. It is tested here before each
      // declaration; the rows listed so far stay.
      if (Interrompida()) break;
      // The same object serves the whole run, so messages and data of the previous declaration are
      // cleared before the next key is set.
      ListaErros().Limpa();
      vesk->Limpa();
      vesk->DefineVeskDk({});
      // The key "2010123456789" splits into the year "2010" and the base "123456789". The base
      // takes up to 12 characters, fewer if the key ends sooner, and is empty for a key that holds
      // just a year.
      vesk->AtribuiAnoCalendario(chave.substr(0, 4));
      vesk->ObtemContribuinte().AtribuiBase(chave.size() > 4 ? chave.substr(4, 12) : std::string());
      // A declaration that does not open is passed over without a header row.
      if (!colecao->AbreDeclaracao(*vesk)) continue;
      // The frame's version runs here and enables Stop, now that there is something to check. If
      // no declaration opens, Stop stays disabled for the whole run.
      SetaConcluida(false);
      const TContribuinte& declarante = vesk->ObtemContribuinte();
      const std::string ni = declarante.ObtemNiFormatado();
      AdicionaCabecalhoDeclaracao(ni, declarante.Nome.ObtemTexto(), vesk->ObtemAnoCalendario());
      // Establishments of one company declare one nature.
      const TNatureza* n = vesk->ObtemNatureza();
      // A missing nature becomes -1, so it also differs from a declaration that has one.
      const int codigo = n ? n->Codigo() : -1;
      // The first declaration opened sets the nature that the later ones are compared with. For
      // codes 5, 5 and 7 just the third gets the error.
      if (!natureza)
        natureza = codigo;
      else if (*natureza != codigo)
        ListaErros().Adiciona(TErro::CreatePendencia({.numero = 158,
                                                      .tipo = TipoDialogo::Erro,
                                                      .botoes = Botao::Ok,
                                                      .aQuemPertence = vesk->ObtemFonteDk(),
                                                      .quemEh = ni,
                                                      .objeto = 8}));
      // The frame goes in as the list to fill. contador is zeroed once per run and passed by
      // reference to the check of each declaration.
      VerificaDeclaracao(*vesk, *this, contador);
    }
  } catch (...) {
    // Must come before MostraNaoRealizada, because it enables the print and locate buttons, which
    // have to end up disabled. The exception then goes on to the caller with realizada_ still
    // false.
    conclui();
    // Ended half-way: what it listed is no check of the declaration.
    falha_ = platform::utf8ToCp1252("A verificação de pendências não foi concluída.");
    MostraNaoRealizada(u("Verificação de pendências não concluída! "));
    throw;
  }
  conclui();
  // A run stopped by the user also gets here; SemPendencias tells it apart by asking Interrompida.
  realizada_ = true;
}

void TFrVeskVerifica::MostraNaoRealizada(const QString& rotulo) {
  // Set first, so that a later Atualiza or MostraVerificados does not write numbers back into the
  // cleared labels.
  contadoresIniciais_ = true;
  for (QLabel* contador : {numErros_, numAvisos_, verificados_}) contador->clear();
  labelMens_->hide();
  labelStop_->hide();
  labelFalha_->setText(rotulo);
  labelFalha_->show();
  bbStop_->setVisible(ModoJanela());
  bbLocalizar_->setVisible(PermiteLocalizar);
  bbStop_->setEnabled(false);
  bbImprimir_->setEnabled(false);
  bbLocalizar_->setEnabled(false);
  DefineTabStop(bbLocalizar_, false);
}

// Drops a last row whose description is empty. The model is told at once if it had already
// announced that row, since its count would then be one more than the list holds and data would
// read past the end.
void TFrVeskVerifica::RemoveUltimaLinhaVazia() {
  if (!Linhas().empty() && Linhas().back().descricao.empty()) {
    Linhas().pop_back();
    modelo_->Sincroniza();
  }
}

// While a check runs Stop is enabled and Print is not; at its end they swap. The locate button
// follows the finished state for the moment, until CdsVerificaAfterScroll narrows it to the kind
// of the current row.
void TFrVeskVerifica::SetaConcluida(bool concluida) {
  ListaPendencias::SetaConcluida(concluida);
  bbStop_->setEnabled(!concluida);
  bbImprimir_->setEnabled(!bbStop_->isEnabled());
  bbLocalizar_->setEnabled(Concluida());
  DefineTabStop(bbLocalizar_, bbLocalizar_->isEnabled());
}

// Passing false enables Stop, which is why Executa resets the flag through the base version
// instead.
void TFrVeskVerifica::SetaInterrompida(bool interrompida) {
  ListaPendencias::SetaInterrompida(interrompida);
  bbStop_->setEnabled(!interrompida);
  bbImprimir_->setEnabled(!bbStop_->isEnabled());
  bbLocalizar_->setEnabled(Interrompida());
  DefineTabStop(bbLocalizar_, bbLocalizar_->isEnabled());
}

// --- buttons and keys ------------------------------------------------------------------------------------

void TFrVeskVerifica::BbStopClick() {
  // Just raises the flag and changes the controls. Executa is still on the call stack and does its
  // closing work when it next sees the flag.
  ListaPendencias::SetaInterrompida(true);
  labelStop_->show();
  labelMens_->hide();
  bbStop_->setEnabled(false);
  bbImprimir_->setEnabled(true);
  if (PermiteLocalizar) {
    bbLocalizar_->setEnabled(true);
    DefineTabStop(bbLocalizar_, true);
  }
  platform::pumpEvents(true);
}

void TFrVeskVerifica::CdsVerificaAfterScroll() {
  const int linha = LinhaAtual();
  // The grid's row is checked against the list itself, because the list can be emptied before the
  // model is reset.
  const LinhaPendencia* l =
      linha >= 0 && linha < static_cast<int>(Linhas().size()) ? &Linhas()[static_cast<std::size_t>(linha)] : nullptr;
  // The tooltip gives the text before the delegate shortens it to the column's width.
  grade_->setToolTip(l ? TextoLinha(*l) : QString());
  if (!PermiteLocalizar) return;
  const std::string tipo = l ? TipoLinha(*l) : std::string();
  // Just errors ("01") and warnings ("00") can be located, and not while a check is running;
  // headers and section rows leave the button disabled.
  bbLocalizar_->setEnabled((tipo == "00" || tipo == "01") && !bbStop_->isEnabled());
  DefineTabStop(bbLocalizar_, bbLocalizar_->isEnabled());
}

void TFrVeskVerifica::DbgErrosEncontradosDblClick() {
  // Shared by the double click, the button and Enter, so the conditions are tested here again. A
  // row that cannot be located has the button disabled and ends here.
  if (bbStop_->isEnabled() || !parentWidget() || !PermiteLocalizar || !bbLocalizar_->isEnabled()) return;
  const int linha = LinhaAtual();
  if (linha < 0 || linha >= static_cast<int>(Linhas().size())) return;
  // A copy, not a reference: the events pumped below and the callback could change the list and
  // leave a reference dangling.
  const LinhaPendencia l = Linhas()[static_cast<std::size_t>(linha)];
  DefineTabStop(bbLocalizar_, true);
  // The window gets out of the way before the callback is called. With no callback set it is still
  // minimised.
  window()->showMinimized();
  platform::pumpEvents(true);
  if (AoLocalizar) AoLocalizar(l.aQuemPertence, l.quemEh, l.objeto);
}

void TFrVeskVerifica::BbImprimirClick() {
  // The print menu's entries press the button whatever its state: a run
  // that did not check has no list to print.
  if (!realizada_) return;
  // While the report runs, a change of the current row does not reach CdsVerificaAfterScroll. The
  // blocker restores the signals on leaving the function.
  const QSignalBlocker semRolagem(grade_->selectionModel());
  if (platform::printingAvailable() && !ImpressoraPadrao().empty()) {
    if (ImpressoraIndisponivel())
      platform::showMessage(u("Atenção! Erro ao checar comunicação com a impressora. Pode ocorrer erro na impressão."),
                            platform::DialogType::Warning);
    if (ImprimeRelatorioPendencias) ImprimeRelatorioPendencias(Visualizar, *this);
  } else {
    // Shown directly: the model's message routine keeps quiet while the
    // pending-issues window exists (the check's messages go into its list),
    // but this one answers the clerk's own click.
    platform::showMessage(platform::cp1252ToQString(TErro::ObtemMensagem(182)), platform::DialogType::Information);
  }
}

void TFrVeskVerifica::keyPressEvent(QKeyEvent* evento) {
  // Stop is the cancel button of the window.
  if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier && bbStop_->isVisible() &&
      bbStop_->isEnabled()) {
    // Goes through the button's own click, so BbStopClick runs just as with the mouse. When Stop
    // is hidden or disabled, Escape takes the normal path below.
    bbStop_->click();
    return;
  }
  QWidget::keyPressEvent(evento);
}

bool TFrVeskVerifica::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grade_ && evento->type() == QEvent::KeyPress) {
    // Enter on an issue locates it, as a double click does.
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out. Enter with
    // Ctrl, Shift or Alt is not taken and goes on to the grid.
    const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                       (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && PermiteLocalizar && bbLocalizar_->isEnabled()) {
      DbgErrosEncontradosDblClick();
      // Returning true keeps the key from the grid, which would otherwise handle it too.
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

} // namespace vesk
