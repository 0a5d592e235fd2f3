/*
 * Shows a window of five tip rows, each of which opens a pop-up note with its text. A row's tag
 * ties everything together: it finds the caption and text, keys the widget maps and travels as a
 * property on the row's widgets, so one event filter can serve them all. Mouse and keyboard both
 * go through Destaca, which records the active row in itemAtivo_, and then AbreNota, which builds
 * the note for that row. At most one note is held, in dica_, and FechaDica is the one place that
 * lets it go.
 */
#include "vesk2010/ui/FNovidade.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Set while the window is open; a further ExecutaNovidade call returns at once.
bool existe = false;
const QColor kTeal(0, 128, 128);

// One row of the window: tag identifies it everywhere else, legenda is its UTF-8 caption, and topo
// is its vertical position before the common shift of 6 pixels. Tag 0 is reserved for no row.
struct Linha {
  int tag;
  const char* legenda;
  int topo;
};
// Listed from top to bottom of the window. Tags() repeats the same order for the arrow keys, so a
// row added or moved here has to be changed there too, and a new tag needs its text in Texto().
const Linha kLinhas[] = {{7, "Anos-calendário entregues neste programa", 9},
                         {1, "Declarações retificadoras e número do recibo", 62},
                         {6, "Multa por atraso na entrega", 109},
                         {5, "Impressão do recibo", 171},
                         {2, "Extrato do processamento", 240}};

} // namespace

// --- TFormN ---------------------------------------------------------------------------

TFormN::TFormN(QWidget* dono) : QFrame(dono, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormN"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xDC));  // 14483455 in blue-green-red
  setPalette(p);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 4, 4, 4);
  memo_ = new QTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setReadOnly(true);
  // With no scroll bars, text beyond the edge could not be reached, so the pop-up has to be given
  // the height from CalculaAltura().
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  memo_->setFont(f);
  memo_->setStyleSheet(QStringLiteral("QTextEdit { color: #000080; background: transparent; }"));
  // Lets a click on the text fall through to the frame, whose mousePressEvent closes the note; the
  // memo would otherwise keep it.
  memo_->setAttribute(Qt::WA_TransparentForMouseEvents);
  l->addWidget(memo_);
  resize(360, 100);
}

// Works out the height that shows the whole text, from the number of wrapped lines. The result
// depends on the current width, so the width has to be set first.
int TFormN::CalculaAltura() const {
  // Wrapped lines of the memo at the width the pop-up gives it: laid out
  // first, or the memo still has the small size it was made with and the
  // lines come out many and short.
  if (layout()) layout()->activate();
  // Below 50 pixels the viewport has not been laid out in earnest, and 340 stands in for it, close
  // to the pop-up's width of 360 less its margins.
  memo_->document()->setTextWidth(memo_->viewport()->width() > 50 ? memo_->viewport()->width() : 340);
  int linhas = 0;
  // Counts the lines of each paragraph after wrapping. An empty paragraph, such as the blank one
  // in the note of tag 2, still counts as one line.
  for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next())
    linhas += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
  const double h = 12.0;
  const double ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  // Each line takes 1.27 times the 12-pixel font, two thirds of the font height is added once, and
  // the sum is scaled to the screen before 10 fixed pixels are added. Three lines at 96 dpi: 45.72
  // + 8 = 53.72, rounded to 54, gives 64.
  return static_cast<int>(std::lround((h * 1.27 * linhas + h / 1.5) * ppi / 96.0)) + 10;
}

// Closing only hides the note. The object stays alive for dica_ in the owner, which frees it in
// FechaDica; deleting it here would leave that pointer dangling.
void TFormN::mousePressEvent(QMouseEvent*) { close(); }
void TFormN::keyPressEvent(QKeyEvent*) { close(); }

// --- TFoNovidade -----------------------------------------------------------------------------

const std::vector<int>& TFoNovidade::Tags() {
  static const std::vector<int> tags = {7, 1, 6, 5, 2};
  return tags;
}

QString TFoNovidade::Legenda(int tag) {
  for (const Linha& l : kLinhas)
    if (l.tag == tag) return u(l.legenda);
  return {};
}

// Gives the note's paragraphs, one string each, which AbreNota joins with line breaks; an empty
// string makes a blank line. An unknown tag gives an empty list.
QStringList TFoNovidade::Texto(int tag) {
  switch (tag) {
    case 1:
      return {u("Para a gravação das declarações retificadoras, será necessária a informação do número do recibo de "
                "entrega da última declaração entregue, desde que o declarante não possua assinatura digital."),
              u("A Vesk retificadora deverá conter todos os códigos e beneficiários anteriormente informados pelo "
                "declarante (com alterações ou não) e os códigos e  beneficiários a serem adicionados.  Os códigos e "
                "beneficiários a serem excluídos não deverão ser informados.")};
    case 2:
      return {u("Consulte o resultado do processamento da declaração após 7 dias da data da entrega, acessando o "
                "sítio da Secretaria da Tolvane do Brasil no endereço ") +
                  QString::fromLatin1(SiteOZT) +
                  u(", informando o código de acesso (CNPJ/CPF e o nº do recibo)."),
              QString(),
              u("IMPORTANTE: a opção de consulta ao resultado do processamento, na página da Secretaria da Tolvane "
                "do Brasil, encontra-se disponível para os anos-calendário 1999 a 2009 e 2010( extinção, "
                "encerramento de espólio, saída definitiva do país).")};
    case 5:
      return {u("O recibo de entrega da declaração gravada em disco removível, unidade de rede ou no disco rígido, "
                "somente será impresso após a transmissão da declaração.")};
    case 6:
      return {u("Atenção! No caso de entrega da Vesk  fora do prazo, será emitida notificação de multa por atraso "
                "correspondente, sendo esta gravada juntamente com o recibo de entrega da declaração. Conforme "
                "Portaria WQH nº 259 de março de 2006, considera-se o sujeito passivo intimado 15 (quinze) dias "
                "contados da data registrada no meio magnético ou equivalente utilizado pelo sujeito passivo.")};
    case 7:
      return {u("O programa gerador da Declaração do Imposto sobre a Renda Retido na Fonte - Vesk 2010 servirá para "
                "gravar declarações dos anos-calendário 2004 a 2010. O ano-calendário 2010 deverá se referir "
                "obrigatoriamente a declarações de extinção/espólio/saída definitiva do país.")};
  }
  return {};
}

// Places everything at fixed pixel positions, which is why the window's size is fixed too. The
// event filter goes on the window, the panel, the check box and the three widgets of each row, so
// that all mouse handling meets in eventFilter.
TFoNovidade::TFoNovidade(QWidget* dono) : QDialog(dono) {
  setObjectName(QStringLiteral("FoNovidade"));
  setWindowTitle(QStringLiteral("Dicas"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(621, 350);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  // Without tracking, move events come only while a button is held down, and the highlight would
  // not follow the pointer.
  setMouseTracking(true);
  DefineContextoAjuda(this, 17011);
  installEventFilter(this);
  auto* painel = new QWidget(this);
  painel->setObjectName(QStringLiteral("Panel1"));
  painel->setGeometry(0, 0, 621, 350);
  painel->setMouseTracking(true);
  painel->installEventFilter(this);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(19);
  for (const Linha& l : kLinhas) {
    // The first row, with topo 9, starts at 15: its frame covers 15 to 42, and the label, 23 high
    // from 17, leaves 2 pixels free above and below.
    const int topo = l.topo + 6;
    auto* fundo = new QFrame(painel);
    fundo->setGeometry(60, topo, 500, 27);
    fundo->setStyleSheet(QStringLiteral("background: white; border: 1px solid #C0C0C0;"));
    auto* marca = new QFrame(painel);
    marca->setGeometry(42, topo, 18, 27);
    marca->setAutoFillBackground(true);
    auto* rotulo = new QLabel(u(l.legenda), painel);
    rotulo->setFont(f);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setGeometry(64, topo + 2, 492, 23);
    rotulo->setStyleSheet(QStringLiteral("color: black; background: palette(button);"));
    for (QWidget* w : {static_cast<QWidget*>(fundo), static_cast<QWidget*>(marca), static_cast<QWidget*>(rotulo)}) {
      w->setCursor(Qt::PointingHandCursor);
      w->setMouseTracking(true);
      // The same tag goes on frame, marker and label, so the pointer counts as being on the row
      // whichever of them it is over.
      w->setProperty("TagDica", l.tag);
      w->installEventFilter(this);
    }
    fundos_[l.tag] = fundo;
    marcadores_[l.tag] = marca;
    rotulos_[l.tag] = rotulo;
  }
  auto* rodape = new QLabel(u("O conteúdo dos itens acima está disponível no menu ajuda"), painel);
  rodape->setGeometry(0, 290, 621, 18);
  rodape->setAlignment(Qt::AlignCenter);
  cbx_ = new QCheckBox(u("Não exibir tela novamente"), painel);
  cbx_->setObjectName(QStringLiteral("cbxNaoMostrar"));
  cbx_->setGeometry(42, 318, 300, 22);
  cbx_->installEventFilter(this);  // Up and Down go over the rows
  auto* fechar = new QPushButton(u("&Fechar"), painel);
  fechar->setDefault(true);
  fechar->hide();
  connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
  // Connected to clicked and not toggled, so that the setChecked in ExecutaNovidade does not write
  // the setting back. The choice is saved at each click, without waiting for the window to close.
  connect(cbx_, &QCheckBox::clicked, this, [this] {
    FechaDica();
    TArquivoIni::GravaValor("Geral", "JahMostrou", cbx_->isChecked() ? "1" : "0");
  });
  Destaca(0);
}

TFoNovidade::~TFoNovidade() { FechaDica(); }

// Null for a tag without a row, 0 included, so the result has to be tested before use.
QLabel* TFoNovidade::Rotulo(int tag) const {
  auto it = rotulos_.find(tag);
  return it == rotulos_.end() ? nullptr : it->second;
}

QFrame* TFoNovidade::Marcador(int tag) const {
  auto it = marcadores_.find(tag);
  return it == marcadores_.end() ? nullptr : it->second;
}

// Restyles all rows at each call, so the previous highlight goes away without being remembered.
// Since no row has tag 0, Destaca(0) leaves every marker teal and no caption underlined.
void TFoNovidade::Destaca(int tag) {
  for (auto& [t, marca] : marcadores_) {
    const bool ativo = t == tag;
    QPalette p = marca->palette();
    p.setColor(QPalette::Window, ativo ? QColor(Qt::green) : kTeal);
    marca->setPalette(p);
    QLabel* r = rotulos_[t];
    QFont f = r->font();
    f.setUnderline(ativo);
    r->setFont(f);
    r->setStyleSheet(ativo ? QStringLiteral("color: #000080; background: palette(button);")
                           : QStringLiteral("color: black; background: palette(button);"));
  }
  itemAtivo_ = tag;
}

void TFoNovidade::FechaDica() {
  if (dica_) {
    dica_->close();
    // Deleted later and not at once, because this can run while events are still being handled.
    // Clearing dica_ right away makes a second call do nothing.
    dica_->deleteLater();
  }
  dica_ = nullptr;
}

// Places the note above y if it fits there with 5 pixels to spare, otherwise from y down, and
// never above topo. With topo 100 and a height of 64, y = 300 gives 236, while y = 150 stays at
// 150.
int TFoNovidade::CalculaTopo(int y, int altura, int topo) {
  const int t = y >= topo + altura + 5 ? y - altura : y;
  return std::max(topo, t);
}

// Puts the note to the left of x when the space on the right is less than its width plus 5, but
// never beyond the left edge. A note 360 wide at x = 1000 on a 1024 screen goes to 640; at x = 200
// it stays.
int TFoNovidade::CalculaEsquerda(int x, int largura, int larguraTela) {
  const int e = larguraTela - x < largura + 5 ? x - largura : x;
  return std::max(0, e);
}

// Replaces any open note with one for the active row, near the given screen position. Without an
// active row it only closes the old note; with sobreLinha false the new one is prepared but not
// shown.
void TFoNovidade::AbreNota(QPoint global, bool sobreLinha) {
  FechaDica();
  if (itemAtivo_ == 0) return;
  dica_ = new TFormN(this);
  dica_->Memo1()->setPlainText(Texto(itemAtivo_).join(QLatin1Char('\n')));
  dica_->resize(dica_->width(), 100);
  // Measured only after the text and width are in place, as both decide how the lines wrap.
  dica_->resize(dica_->width(), dica_->CalculaAltura());
  if (!sobreLinha) return;
  const int larguraTela = screen() ? screen()->geometry().width() : 1024;
  // Over the title bar the pop-up would take the click meant for the close
  // button: it stays inside the window's own area from its top down.
  dica_->move(CalculaEsquerda(global.x() + 3, dica_->width(), larguraTela),
              CalculaTopo(global.y() + 22, dica_->height(), std::max(0, mapToGlobal(QPoint(0, 0)).y())));
  dica_->show();
}

void TFoNovidade::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (mostrado_) return;
  mostrado_ = true;
  if (QWidget* p = parentWidget()) PosicionaCentro(this, p, 10);
  Destaca(0);
}

// The notes by keys too: Up and Down go from row to row, Enter opens the
// note of the row shown, Esc closes the note (then the window).
void TFoNovidade::keyPressEvent(QKeyEvent* evento) {
  // Read before FechaDica clears dica_; Esc needs it to tell whether it closes just the note or
  // the window.
  const bool notaAberta = dica_ != nullptr;
  FechaDica();
  const std::vector<int>& tags = Tags();
  const auto atual = std::find(tags.begin(), tags.end(), itemAtivo_);
  switch (evento->key()) {
    case Qt::Key_Down:
      // The movement wraps round: Down from the last row, tag 2, or from no row goes to tag 7, and
      // Up from tag 7 or from no row goes to tag 2.
      Destaca(atual == tags.end() || atual + 1 == tags.end() ? tags.front() : *(atual + 1));
      return;
    case Qt::Key_Up:
      Destaca(atual == tags.end() || atual == tags.begin() ? tags.back() : *(atual - 1));
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With no row highlighted, Enter takes the first. The note is placed as if the pointer were
      // a third of the way along the label: for 492 by 23 pixels, at 164 and 11.
      if (itemAtivo_ == 0) Destaca(tags.front());
      if (QLabel* r = Rotulo(itemAtivo_)) AbreNota(r->mapToGlobal(QPoint(r->width() / 3, r->height() / 2)), true);
      return;
    case Qt::Key_Escape:
      if (!notaAberta) reject();
      return;
    default: break;
  }
  // Any other key closes the window, unless a child such as the check box has the focus; then
  // QDialog handles it as usual.
  if (focusWidget() == nullptr || focusWidget() == this) {
    reject();
    return;
  }
  QDialog::keyPressEvent(evento);
}

void TFoNovidade::changeEvent(QEvent* evento) {
  QDialog::changeEvent(evento);
  // An open note is closed when the window becomes the active one again, for instance on coming
  // back from another program.
  if (evento->type() == QEvent::ActivationChange && isActiveWindow()) FechaDica();
}

bool TFoNovidade::eventFilter(QObject* objeto, QEvent* evento) {
  // Up and Down in the check box would otherwise move the focus as in any Qt button; here they go
  // to the rows, and returning true keeps the box from seeing them.
  if (objeto == cbx_ && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down) {
      keyPressEvent(tecla);
      return true;
    }
  }
  auto* w = qobject_cast<QWidget*>(objeto);
  if (!w) return QDialog::eventFilter(objeto, evento);
  const QVariant tag = w->property("TagDica");
  if (evento->type() == QEvent::MouseMove) {
    if (tag.isValid()) {
      // Restyling is done only when the pointer enters another row, not for each pixel moved
      // within the same one.
      if (itemAtivo_ != tag.toInt()) Destaca(tag.toInt());
      // Taken here: passed on to the panel below, the move would count as
      // one over the background and take the highlight away at once.
      return true;
    }
    if (itemAtivo_ != 0) Destaca(0);
  } else if (evento->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(evento);
    // A press on a row opens its note and ends here. Elsewhere the call at least closes the open
    // note, and the press goes on to its widget, so the check box still works.
    AbreNota(m->globalPosition().toPoint(), tag.isValid());
    return tag.isValid();
  }
  return QDialog::eventFilter(objeto, evento);
}

// Opens the window whatever the stored setting says; the setting only decides the tick. An empty
// value or 0 leaves the box clear, and any other value ticks it.
void ExecutaNovidade(QWidget* dono) {
  if (existe) return;
  existe = true;
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoNovidade janela(dono);
  const std::string v = TArquivoIni::LeValor("Geral", "JahMostrou", "0");
  janela.cbxNaoMostrar()->setChecked(!v.empty() && v != "0");
  janela.exec();
}

} // namespace vesk
