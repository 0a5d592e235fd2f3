#include "support/teclado/VarreduraTeclado.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace testsupport::teclado {

namespace {

void Processa() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A key as the window system delivers it: to the window, whose shortcuts see
// it first, then to its focused control.
void Tecla(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mod = {}) {
  QTest::keyClick(janela->windowHandle(), tecla, mod);
  Processa();
}

QString SemAcelerador(QString t) {
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return t;
}

std::string Texto(const QString& t) { return t.toStdString(); }

// A control by its name, or its class and its caption.
std::string Nome(const QWidget* w) {
  if (!w) return "nothing";
  if (!w->objectName().isEmpty()) return Texto(w->objectName());
  std::string n = w->metaObject()->className();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) n += " \"" + Texto(SemAcelerador(b->text())) + "\"";
  else if (auto* l = qobject_cast<const QLabel*>(w)) n += " \"" + Texto(l->text().left(40)) + "\"";
  else if (w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
    n += " in " + Texto(w->parentWidget()->objectName());
  return n;
}

bool DaJanela(const QWidget* w, const QWidget* janela) { return w && w->window() == janela; }

template <class T>
std::vector<T*> Visiveis(QWidget* janela) {
  std::vector<T*> r;
  for (T* w : janela->findChildren<T*>())
    if (DaJanela(w, janela) && w->isVisible()) r.push_back(w);
  return r;
}

bool ComandoBotao(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

// --- Tab -------------------------------------------------------------------------------------

// The boxes the dialogs service was asked for so far (the sweep's answers
// are scripted).
size_t Caixas() {
  auto* roteiro = dynamic_cast<platform::ScriptedDialogs*>(&platform::dialogs());
  return roteiro ? roteiro->shown().size() : 0;
}

// A control Tab must reach: one of its members (a choice of radio buttons
// is reached at any of its items).
struct Parada {
  std::vector<QWidget*> membros;
  std::string nome;
};

QObject* GrupoDe(QWidget* w) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b || !b->isCheckable()) return nullptr;
  if (b->group()) return b->group()->exclusive() ? b->group() : nullptr;
  return qobject_cast<QRadioButton*>(b) && b->autoExclusive() ? b->parentWidget() : nullptr;
}

// A control Tab stops at. A stop that only passes the focus on (a form's
// passage at the end of a page, property "passagem") is not one the clerk
// stays at.
bool ParadaDeTab(const QWidget* w) {
  return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
         !w->property("passagem").toBool();
}

std::vector<Parada> Paradas(QWidget* janela) {
  std::vector<Parada> r;
  std::map<QObject*, size_t> grupos;
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (!DaJanela(w, janela) || !ParadaDeTab(w)) continue;
    QObject* grupo = GrupoDe(w);
    if (grupo && grupos.count(grupo)) {
      r[grupos[grupo]].membros.push_back(w);
      continue;
    }
    if (grupo) grupos[grupo] = r.size();
    r.push_back({{w}, Nome(w)});
  }
  // Every item of a choice counts, whether it is a tab stop now or not.
  for (auto& [grupo, i] : grupos)
    for (QAbstractButton* b : grupo->findChildren<QAbstractButton*>())
      if (DaJanela(b, janela) && b->isVisible() && b->isEnabled()) r[i].membros.push_back(b);
  return r;
}

// Every control the focus came into while it lives.
class RegistroFoco : public QObject {
public:
  explicit RegistroFoco(QWidget* janela) : janela_(janela) { qApp->installEventFilter(this); }
  ~RegistroFoco() override { qApp->removeEventFilter(this); }
  std::set<QWidget*> vistos;

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && o->isWidgetType() && DaJanela(static_cast<QWidget*>(o), janela_))
      vistos.insert(static_cast<QWidget*>(o));
    return false;
  }

private:
  QWidget* janela_;
};

// The control a walk starts from: the focused one, when Tab can come back
// to it; else the first one Tab reaches.
QWidget* Inicio(QWidget* janela) {
  QWidget* f = QApplication::focusWidget();
  if (DaJanela(f, janela) && ParadaDeTab(f)) return f;
  janela->activateWindow();
  Processa();
  f = QApplication::focusWidget();
  if (!DaJanela(f, janela) || !ParadaDeTab(f)) {
    Tecla(janela, Qt::Key_Tab);
    f = QApplication::focusWidget();
  }
  return DaJanela(f, janela) ? f : nullptr;
}

void Anda(QPointer<QWidget> janela, const std::string& nomeJanela, bool paraTras, std::vector<std::string>& falhas) {
  const std::string regra = paraTras ? "Shift+Tab" : "Tab";
  QWidget* inicio = Inicio(janela);
  if (!inicio) return;
  const std::vector<Parada> paradas = Paradas(janela);
  int focaveis = 0;
  for (QWidget* w : janela->findChildren<QWidget*>())
    if (DaJanela(w, janela) && (w->focusPolicy() & Qt::TabFocus)) ++focaveis;
  RegistroFoco registro(janela);
  registro.vistos.insert(inicio);
  QPointer<QWidget> comeco = inicio;
  // The stops in the order met; the walk ends when one comes again (the
  // cycle is closed) or the focus stays put.
  std::vector<QWidget*> passos{inicio};
  std::vector<std::string> caminho{Nome(inicio)};
  size_t ciclo = std::string::npos;
  bool verificacao = false;  // a field's check refused the move, with its message
  int corrigidos = 0;        // fields emptied after their check's box
  // What an emptied field shows (a masked one keeps its separators).
  const auto vazio = [](QLineEdit* c) {
    QLineEdit copia;
    copia.setInputMask(c->inputMask());
    return copia.text();
  };
  for (int passo = 0; passo < 2 * focaveis + 20 && ciclo == std::string::npos && !verificacao; ++passo) {
    const size_t caixas = Caixas();
    Tecla(janela, paraTras ? Qt::Key_Backtab : Qt::Key_Tab, paraTras ? Qt::ShiftModifier : Qt::NoModifier);
    if (!janela || !janela->isVisible()) {
      falhas.push_back(nomeJanela + ": " + regra + ": the window closed on " + caminho.back());
      return;
    }
    QWidget* f = QApplication::focusWidget();
    if (!DaJanela(f, janela)) {
      janela->activateWindow();
      Processa();
    }
    caminho.push_back(Nome(f));
    // A field's check answered the move with a message (and kept the focus,
    // or sent it to the field it asks for first): the field is emptied, a
    // value its check takes in most forms, and the walk goes on; one that
    // refuses that too ends the walk.
    if (Caixas() != caixas) {
      auto* campo = qobject_cast<QLineEdit*>(f);
      if (corrigidos >= 6 || !DaJanela(campo, janela) || campo->isReadOnly() || campo->text() == vazio(campo)) {
        verificacao = true;
        break;
      }
      ++corrigidos;
      campo->selectAll();
      campo->del();
      caminho.back() += " (emptied after its box)";
      continue;
    }
    for (size_t i = 0; i < passos.size() && ciclo == std::string::npos; ++i)
      if (passos[i] == f) ciclo = i;
    passos.push_back(f);
  }
  if (verificacao) return;  // the walk goes no further with the fixture's values
  const auto trecho = [&](size_t de) {
    std::string s;
    for (size_t i = de; i < caminho.size(); ++i) s += (i > de ? " > " : "") + caminho[i];
    return s;
  };
  // The cycle must pass the control it began at, or a page tab, from where
  // the clerk reaches every page.
  bool livre = false;
  if (ciclo != std::string::npos)
    for (size_t i = ciclo; i + 1 < passos.size(); ++i)
      livre = livre || passos[i] == comeco || qobject_cast<QTabBar*>(passos[i]);
  const bool voltou = livre;
  if (ciclo == std::string::npos)
    falhas.push_back(nomeJanela + ": " + regra + ": never came back (" + trecho(caminho.size() > 40 ? caminho.size() - 40 : 0) + ")");
  else if (!livre)
    falhas.push_back(nomeJanela + ": " + regra + ": trapped in " + trecho(ciclo));
  std::string faltam;
  for (const Parada& p : paradas) {
    bool alcancada = false;
    for (QWidget* m : p.membros) alcancada = alcancada || registro.vistos.count(m);
    if (!alcancada) faltam += (faltam.empty() ? "" : ", ") + p.nome;
  }
  if (voltou && !faltam.empty())
    falhas.push_back(nomeJanela + ": " + regra + ": never reached " + faltam + " (" + trecho(0) + ")");
  if (comeco) {
    comeco->setFocus(Qt::OtherFocusReason);
    Processa();
  }
}

// --- Alt -------------------------------------------------------------------------------------

bool CaixaDeTexto(const QWidget* w) {
  if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return !m->isReadOnly();
  if (auto* m = qobject_cast<const QTextEdit*>(w)) return !m->isReadOnly();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
  return false;
}

QString TextoDe(const QWidget* w) {
  if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
  if (auto* m = qobject_cast<const QTextEdit*>(w)) return m->toPlainText();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  return {};
}

// What a field holds, whatever marks it shows them with (a CNPJ's points
// while it has not the keyboard).
QString Caracteres(const QString& t) {
  QString r;
  for (QChar c : t)
    if (c.isLetterOrNumber()) r += c;
  return r;
}

// Takes every shortcut a chord names as run, without running it.
class Atalhos : public QObject {
public:
  Atalhos() { qApp->installEventFilter(this); }
  ~Atalhos() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Shortcut; }
};

void ConfereAlt(QPointer<QWidget> janela, const std::string& nomeJanela, std::set<QWidget*>& feitos,
                std::vector<std::string>& falhas) {
  std::set<std::string> classes;
  std::vector<QWidget*> caixas;
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (!DaJanela(w, janela) || !w->isVisible() || !w->isEnabled() || !CaixaDeTexto(w)) continue;
    if (w->focusPolicy() == Qt::NoFocus || feitos.count(w)) continue;
    feitos.insert(w);
    if (classes.insert(w->metaObject()->className()).second) caixas.push_back(w);
  }
  const Atalhos atalhos;
  for (QWidget* caixa : caixas) {
    QPointer<QWidget> alvo = caixa;
    alvo->setFocus(Qt::OtherFocusReason);
    Processa();
    if (!janela || QApplication::focusWidget() != alvo) continue;
    for (int letra = Qt::Key_A; letra <= Qt::Key_Z; ++letra) {
      // Only the box the chord is typed in is judged, while it keeps the
      // focus: a chord that goes to another page reloads that page's boxes.
      const QString antes = TextoDe(alvo);
      Tecla(janela, static_cast<Qt::Key>(letra), Qt::AltModifier);
      if (!janela || !janela->isVisible() || !alvo) return;
      if (QApplication::focusWidget() == alvo && TextoDe(alvo) != antes)
        falhas.push_back(nomeJanela + ": Alt+" + std::string(1, static_cast<char>(letra)) + " changed " + Nome(alvo) +
                         " from \"" + Texto(antes) + "\" to \"" + Texto(TextoDe(alvo)) + "\"");
      if (QApplication::focusWidget() != alvo) {
        alvo->setFocus(Qt::OtherFocusReason);
        Processa();
      }
    }
  }
}

// --- Enter -----------------------------------------------------------------------------------

// While it lives, every push button and tool button of the window acts on
// nothing: it only ticks itself when pressed.
class BotoesMudos {
public:
  explicit BotoesMudos(QWidget* janela) {
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
      if (DaJanela(b, janela) && ComandoBotao(b)) estados_.push_back({b, b->isCheckable(), b->isChecked(), b->signalsBlocked()});
    for (const Estado& e : estados_) {
      e.botao->blockSignals(true);
      e.botao->setCheckable(true);
    }
    Zera();
  }
  ~BotoesMudos() {
    for (const Estado& e : estados_)
      if (e.botao) {
        e.botao->setChecked(e.marcado);
        e.botao->setCheckable(e.marcavel);
        e.botao->blockSignals(e.bloqueado);
      }
  }
  void Zera() {
    for (const Estado& e : estados_)
      if (e.botao) e.botao->setChecked(e.marcavel && e.marcado);
  }
  // The buttons pressed since Zera, the key being on `alvo`: those that
  // ticked themselves (one of an exclusive group that gave way to the one
  // pressed, and so unticked itself, is not).
  std::vector<QAbstractButton*> Pressionados(const QAbstractButton* alvo) const {
    std::vector<QAbstractButton*> r;
    for (const Estado& e : estados_)
      if (e.botao && e.botao->isChecked() != (e.marcavel && e.marcado) && (e.botao->isChecked() || e.botao == alvo))
        r.push_back(e.botao);
    return r;
  }

private:
  struct Estado {
    QPointer<QAbstractButton> botao;
    bool marcavel, marcado, bloqueado;
  };
  std::vector<Estado> estados_;
};

void ConfereEnter(QPointer<QWidget> janela, const std::string& nomeJanela, std::set<QWidget*>& feitos,
                  std::vector<std::string>& falhas) {
  std::vector<QPointer<QAbstractButton>> botoes;
  for (QAbstractButton* b : Visiveis<QAbstractButton>(janela))
    if (ComandoBotao(b) && b->isEnabled() && b->focusPolicy() != Qt::NoFocus && !feitos.count(b)) {
      feitos.insert(b);
      botoes.emplace_back(b);
    }
  if (botoes.empty()) return;
  BotoesMudos mudos(janela);
  for (const QPointer<QAbstractButton>& b : botoes) {
    if (!b || !janela) continue;
    b->setFocus(Qt::TabFocusReason);
    Processa();
    if (QApplication::focusWidget() != b) continue;  // a check of the field left kept the focus
    for (const auto& [tecla, mod] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                     std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
      mudos.Zera();
      b->setFocus(Qt::TabFocusReason);
      Processa();
      Tecla(janela, tecla, mod);
      if (!janela || !b) return;
      const std::vector<QAbstractButton*> p = mudos.Pressionados(b);
      const std::string qual = tecla == Qt::Key_Return ? "Return" : "Enter";
      if (p.size() != 1 || p.front() != b) {
        std::string outros;
        for (QAbstractButton* o : p) outros += (outros.empty() ? "" : ", ") + Nome(o);
        falhas.push_back(nomeJanela + ": " + qual + " on " + Nome(b) + " pressed " +
                         (outros.empty() ? std::string("nothing") : outros));
      } else if (QApplication::focusWidget() != b) {
        falhas.push_back(nomeJanela + ": " + qual + " on " + Nome(b) + " moved the focus to " +
                         Nome(QApplication::focusWidget()));
      }
    }
  }
  mudos.Zera();
}

// --- Space -----------------------------------------------------------------------------------

bool Marcavel(const QModelIndex& i) {
  return i.isValid() && (i.flags() & Qt::ItemIsUserCheckable) && (i.flags() & Qt::ItemIsEnabled) &&
         i.data(Qt::CheckStateRole).isValid();
}

QModelIndex PrimeiraMarcavel(const QAbstractItemView* v) {
  const QAbstractItemModel* m = v->model();
  if (!m) return {};
  for (int l = 0; l < std::min(m->rowCount(v->rootIndex()), 50); ++l)
    for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
      const QModelIndex i = m->index(l, c, v->rootIndex());
      if (Marcavel(i)) return i;
    }
  return {};
}

void ConfereEspaco(QPointer<QWidget> janela, const std::string& nomeJanela, std::set<QWidget*>& feitos,
                   std::vector<std::string>& falhas) {
  for (QCheckBox* caixa : Visiveis<QCheckBox>(janela)) {
    if (!caixa->isEnabled() || caixa->focusPolicy() == Qt::NoFocus || feitos.count(caixa)) continue;
    feitos.insert(caixa);
    QPointer<QCheckBox> c = caixa;
    c->setFocus(Qt::TabFocusReason);
    Processa();
    if (QApplication::focusWidget() != c) continue;
    int cliques = 0;
    const auto conta = QObject::connect(c, &QAbstractButton::clicked, [&cliques] { ++cliques; });
    const Qt::CheckState antes = c->checkState();
    Tecla(janela, Qt::Key_Space);
    if (!janela || !c) return;
    if (c->checkState() == antes || cliques != 1)
      falhas.push_back(nomeJanela + ": Space on " + Nome(c) + (c->checkState() == antes ? " left it as it was" : "") +
                       (cliques != 1 ? " was not heard as a click" : ""));
    QObject::disconnect(conta);
    if (c->checkState() != antes && c->isEnabled() && QApplication::focusWidget() == c) Tecla(janela, Qt::Key_Space);
  }
  for (QAbstractItemView* vista : Visiveis<QAbstractItemView>(janela)) {
    if (!vista->isEnabled() || vista->focusPolicy() == Qt::NoFocus || feitos.count(vista)) continue;
    const QModelIndex marca = PrimeiraMarcavel(vista);
    if (!marca.isValid()) continue;
    feitos.insert(vista);
    QPointer<QAbstractItemView> v = vista;
    v->setFocus(Qt::TabFocusReason);
    Processa();
    if (QApplication::focusWidget() != v) continue;
    QModelIndex atual = marca.siblingAtColumn(std::max(0, v->currentIndex().column()));
    v->setCurrentIndex(atual.isValid() ? atual : marca);
    Processa();
    const QPersistentModelIndex p(marca);
    const QVariant antes = p.data(Qt::CheckStateRole);
    std::vector<int> cliques;
    const auto conta = QObject::connect(v, &QAbstractItemView::clicked, [&cliques](const QModelIndex& i) { cliques.push_back(i.row()); });
    Tecla(janela, Qt::Key_Space);
    if (!janela || !v) return;
    QObject::disconnect(conta);
    const bool mudou = p.isValid() && p.data(Qt::CheckStateRole) != antes;
    if (!mudou || cliques != std::vector<int>{marca.row()})
      falhas.push_back(nomeJanela + ": Space on row " + std::to_string(marca.row()) + " of " + Nome(v) +
                       (mudou ? "" : " left its tick as it was") +
                       (cliques != std::vector<int>{marca.row()} ? " was not heard as a click on it" : ""));
    if (mudou && QApplication::focusWidget() == v) Tecla(janela, Qt::Key_Space);
  }
}

// Ticks every row of the window's lists, with Space as the clerk does.
void MarcaListas(QWidget* janela) {
  for (QAbstractItemView* v : Visiveis<QAbstractItemView>(janela)) {
    if (!v->isEnabled() || !v->model() || v->focusPolicy() == Qt::NoFocus) continue;
    const QAbstractItemModel* m = v->model();
    for (int l = 0; l < std::min(m->rowCount(v->rootIndex()), 50); ++l)
      for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
        const QModelIndex i = m->index(l, c, v->rootIndex());
        if (!Marcavel(i)) continue;
        if (i.data(Qt::CheckStateRole).toInt() != Qt::Checked) {
          v->setFocus(Qt::TabFocusReason);
          v->setCurrentIndex(i);
          Tecla(janela, Qt::Key_Space);
        }
        break;
      }
  }
}

// --- cut texts -------------------------------------------------------------------------------

QString Simples(QString t) {
  t.replace(QChar(0x2060), QString());
  t.replace(QChar(0x00A0), QLatin1Char(' '));
  return t.simplified();
}

// Whether the control, or one around it, shows the whole text as its tool
// tip at that point.
bool DicaInteira(QWidget* w, QPoint ponto, const QString& texto) {
  // The tip shown before fades out after a moment: it has gone first.
  QToolTip::hideText();
  (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
  QHelpEvent e(QEvent::ToolTip, ponto, w->mapToGlobal(ponto));
  QApplication::sendEvent(w, &e);
  QString dica = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  if (Qt::mightBeRichText(dica)) {
    QTextDocument d;
    d.setHtml(dica);
    dica = d.toPlainText();
  }
  return !texto.isEmpty() && Simples(dica).contains(Simples(texto));
}

QString TextoRotulo(const QLabel* l) {
  QString t = l->text();
  if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t))) {
    QTextDocument d;
    d.setHtml(t);
    t = d.toPlainText();
  } else if (l->buddy()) {
    t = SemAcelerador(t);
  }
  return t;
}

void ConfereRotulos(QWidget* janela, const std::string& nomeJanela, std::set<QWidget*>& feitos,
                    std::vector<std::string>& falhas) {
  for (QLabel* l : Visiveis<QLabel>(janela)) {
    if (feitos.count(l) || l->text().trimmed().isEmpty() || !l->pixmap().isNull()) continue;
    feitos.insert(l);
    const QString t = TextoRotulo(l);
    const QFontMetrics fm(l->font());
    const QRect espaco = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    bool cortado;
    if (l->wordWrap()) {
      cortado = l->heightForWidth(l->width()) > l->height() + 1;
    } else {
      int largura = 0;
      const QStringList linhas = t.split(QLatin1Char('\n'));
      for (const QString& linha : linhas) largura = std::max(largura, fm.horizontalAdvance(linha));
      const int recuo = l->indent() > 0 ? l->indent() : 0;
      cortado = espaco.width() + 1 < largura + recuo ||
                espaco.height() + 1 < fm.height() * static_cast<int>(linhas.size()) - fm.leading();
    }
    if (cortado && !DicaInteira(l, l->rect().center(), t))
      falhas.push_back(nomeJanela + ": label " + Nome(l) + " shows \"" + Texto(Simples(t)) + "\" cut, without a tool tip");
  }
  for (QAbstractButton* b : Visiveis<QAbstractButton>(janela)) {
    if (feitos.count(b) || (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b))) continue;
    feitos.insert(b);
    const QString t = SemAcelerador(b->text());
    if (t.trimmed().isEmpty() || b->width() + 1 >= b->sizeHint().width()) continue;
    if (!DicaInteira(b, b->rect().center(), t))
      falhas.push_back(nomeJanela + ": " + Nome(b) + " shows its caption cut, without a tool tip");
  }
  for (QLineEdit* e : Visiveis<QLineEdit>(janela)) {
    if (feitos.count(e) || !e->isReadOnly()) continue;
    feitos.insert(e);
    QString t = e->displayText();
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    if (t.isEmpty()) continue;
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    opcao.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e) : 0;
    const QRect conteudo = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e).marginsRemoved(e->textMargins());
    if (conteudo.width() - 4 >= QFontMetrics(e->font()).horizontalAdvance(t)) continue;
    if (!DicaInteira(e, e->rect().center(), t))
      falhas.push_back(nomeJanela + ": read-only box " + Nome(e) + " shows \"" + Texto(t) + "\" cut, without a tool tip");
  }
}

bool Quebra(const QAbstractItemView* v) {
  if (auto* t = qobject_cast<const QTableView*>(v)) return t->wordWrap();
  if (auto* t = qobject_cast<const QTreeView*>(v)) return t->wordWrap();
  if (auto* l = qobject_cast<const QListView*>(v)) return l->wordWrap();
  return false;
}

void ConfereListas(QWidget* janela, const std::string& nomeJanela, std::set<QWidget*>& feitos,
                   std::vector<std::string>& falhas) {
  for (QAbstractItemView* v : Visiveis<QAbstractItemView>(janela)) {
    if (feitos.count(v) || !v->model() || qobject_cast<QHeaderView*>(v)) continue;
    feitos.insert(v);
    const QAbstractItemModel* m = v->model();
    QHeaderView* cabecalho = nullptr;
    if (auto* t = qobject_cast<QTableView*>(v)) cabecalho = t->horizontalHeader();
    if (auto* t = qobject_cast<QTreeView*>(v)) cabecalho = t->header();
    if (cabecalho && cabecalho->isVisible()) {
      for (int s = 0; s < cabecalho->count(); ++s) {
        if (cabecalho->isSectionHidden(s)) continue;
        const QString t = m->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        if (t.trimmed().isEmpty() || cabecalho->sectionSize(s) + 1 >= cabecalho->sectionSizeHint(s)) continue;
        const int x = cabecalho->sectionViewportPosition(s) + cabecalho->sectionSize(s) / 2;
        if (x < 0 || x >= cabecalho->viewport()->width()) continue;
        if (!DicaInteira(cabecalho->viewport(), QPoint(x, cabecalho->height() / 2), t))
          falhas.push_back(nomeJanela + ": the header \"" + Texto(t) + "\" of " + Nome(v) + " is cut, without a tool tip");
      }
    }
    const int linhas = std::min(m->rowCount(v->rootIndex()), 40);
    for (int l = 0; l < linhas; ++l)
      for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
        const QModelIndex i = m->index(l, c, v->rootIndex());
        const QString t = i.data(Qt::DisplayRole).toString();
        const QRect r = v->visualRect(i);
        if (t.trimmed().isEmpty() || !r.isValid() || !v->viewport()->rect().intersects(r)) continue;
        const QSize dica = v->sizeHintForIndex(i);
        bool cortado = r.width() + 1 < dica.width();
        if (cortado && Quebra(v)) {
          const QRect precisa = QFontMetrics(v->font()).boundingRect(QRect(0, 0, std::max(1, r.width() - 8), 100000),
                                                                     Qt::TextWordWrap, t);
          cortado = precisa.height() > r.height() || precisa.width() > r.width();
        }
        if (cortado && !DicaInteira(v->viewport(), r.center(), t))
          falhas.push_back(nomeJanela + ": " + Nome(v) + " shows \"" + Texto(t) + "\" (row " + std::to_string(l) +
                           ", column " + std::to_string(c) + ") cut, without a tool tip");
      }
  }
}

// --- stops of Tab that take no typing ------------------------------------------------------------

bool SomenteLeitura(const QWidget* w) {
  // The box of a list box that takes its keys (a search by typing, F4) is
  // the list box's, not a box to read.
  if (w->parentWidget() && w->parentWidget()->focusProxy() == w) return false;
  if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->isReadOnly();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->isReadOnly();
  if (auto* m = qobject_cast<const QTextEdit*>(w)) return m->isReadOnly();
  return false;
}

// An area whose content holds controls that take the keyboard: the area is
// only their frame. (An area that shows a page of its own, as the print
// preview's, draws its focus and is a stop.)
bool SoGuardaControles(const QScrollArea* area) {
  if (!area->widget()) return false;
  for (QWidget* c : area->widget()->findChildren<QWidget*>())
    if (c->focusPolicy() & Qt::TabFocus) return true;
  return false;
}

void ConfereLeitura(QWidget* janela, const std::string& nomeJanela, std::set<QWidget*>& feitos,
                    std::vector<std::string>& falhas) {
  for (QWidget* w : Visiveis<QWidget>(janela)) {
    if (feitos.count(w) || !ParadaDeTab(w)) continue;
    if (SomenteLeitura(w)) {
      feitos.insert(w);
      falhas.push_back(nomeJanela + ": the read-only box " + Nome(w) + " is a stop of Tab");
    } else if (auto* area = qobject_cast<QScrollArea*>(w); area && SoGuardaControles(area)) {
      // An area that only holds other controls draws no focus of its own.
      feitos.insert(w);
      falhas.push_back(nomeJanela + ": the scroll area " + Nome(w) + " is a stop of Tab where nothing shows the focus");
    }
  }
}

// --- Alt letters -----------------------------------------------------------------------------

// Every Alt letter the window's visible, enabled controls answer to (a
// button, a label for its field, a page tab, a menu of the window's bar),
// each with what answers it; two on one letter: the letter is a fault.
void ConfereMnemonicos(QWidget* janela, const std::string& nomeJanela, std::set<std::string>& feitas,
                       std::vector<std::string>& falhas) {
  std::map<QString, std::vector<std::string>> letras;
  const auto anota = [&](const QString& texto, const std::string& quem) {
    const QKeySequence s = QKeySequence::mnemonic(texto);
    if (!s.isEmpty()) letras[s.toString()].push_back(quem);
  };
  for (QAbstractButton* b : Visiveis<QAbstractButton>(janela))
    if (b->isEnabled()) anota(b->text(), Nome(b));
  for (QLabel* l : Visiveis<QLabel>(janela))
    if (l->buddy() && l->buddy()->isVisible() && l->buddy()->isEnabled() && l->textFormat() != Qt::RichText)
      anota(l->text(), "label \"" + Texto(SemAcelerador(l->text())) + "\"");
  for (QTabBar* b : Visiveis<QTabBar>(janela))
    for (int i = 0; i < b->count(); ++i)
      if (b->isTabEnabled(i) && b->isTabVisible(i)) anota(b->tabText(i), "tab \"" + Texto(SemAcelerador(b->tabText(i))) + "\"");
  for (QMenuBar* m : Visiveis<QMenuBar>(janela))
    for (QAction* a : m->actions())
      if (a->isVisible() && a->isEnabled()) anota(a->text(), "menu \"" + Texto(SemAcelerador(a->text())) + "\"");
  for (const auto& [letra, quem] : letras) {
    if (quem.size() < 2) continue;
    std::string nomes;
    for (const std::string& q : quem) nomes += (nomes.empty() ? "" : " and ") + q;
    const std::string falha = nomeJanela + ": " + letra.toStdString() + " names " + nomes;
    if (feitas.insert(falha).second) falhas.push_back(falha);
  }
}

// --- the first focus -------------------------------------------------------------------------

// A window opens with the keyboard on a stop of Tab that shows it: never on
// nothing, never on a button that only goes back or clears while there is
// more to do, never on "Cancelar" while there is a field to type into.
void ConfereFocoInicial(QWidget* janela, const std::string& nomeJanela, std::vector<std::string>& falhas) {
  QWidget* f = QApplication::focusWidget();
  bool haParada = false, haCampo = false;
  for (QWidget* w : Visiveis<QWidget>(janela))
    if (ParadaDeTab(w)) {
      haParada = true;
      haCampo = haCampo || (CaixaDeTexto(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
    }
  if (!haParada) return;
  if (!DaJanela(f, janela) || !ParadaDeTab(f)) {
    falhas.push_back(nomeJanela + ": opens with the keyboard on " + (DaJanela(f, janela) ? Nome(f) : "nothing") +
                     ", no stop of Tab");
    return;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(f)) {
    const QString t = SemAcelerador(b->text()).trimmed();
    static const QStringList volta = {QStringLiteral("< Voltar"), QStringLiteral("Voltar"), QStringLiteral("Limpar")};
    if (volta.contains(t, Qt::CaseInsensitive) || (haCampo && t.compare(QStringLiteral("Cancelar"), Qt::CaseInsensitive) == 0))
      falhas.push_back(nomeJanela + ": opens with the keyboard on " + Nome(b));
  }
}

// --- reading order ---------------------------------------------------------------------------

// A control the clerk meets on the window by keys: a stop of Tab of the
// kinds a clerk works (buttons, boxes, lists, page tabs). A box only a click
// enters (a read-only description) is none.
bool Controle(const QWidget* w) {
  if (!w->isVisible() || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) return false;
  if (qobject_cast<const QHeaderView*>(w)) return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w);
}

QRect NaJanela(const QWidget* w, const QWidget* janela) { return QRect(w->mapTo(janela, QPoint(0, 0)), w->size()); }

// The window's controls in reading order: rows from the top, each row from
// the left (one row: centres closer than half the smaller height). A
// control inside another (a list box's own text) is the outer one.
std::vector<QWidget*> EmOrdemDeLeitura(QWidget* janela) {
  std::vector<QWidget*> r;
  for (QWidget* w : Visiveis<QWidget>(janela)) {
    if (!Controle(w)) continue;
    bool dentro = false;
    for (QWidget* p = w->parentWidget(); p && p != janela && !dentro; p = p->parentWidget()) dentro = Controle(p);
    if (!dentro) r.push_back(w);
  }
  std::stable_sort(r.begin(), r.end(), [janela](const QWidget* a, const QWidget* b) {
    const QRect ra = NaJanela(a, janela), rb = NaJanela(b, janela);
    const int ca = ra.center().y(), cb = rb.center().y();
    if (std::abs(ca - cb) * 2 < std::min(ra.height(), rb.height())) return ra.x() < rb.x();
    return ca < cb;
  });
  return r;
}

// A box the clerk types into: a one-line field, a text, or a list box that
// takes typing; not read-only.
bool Campo(const QWidget* w) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();  // typed into as a field
  // The box of a list box that takes its keys (a search by typing) is typed into.
  if (qobject_cast<const QLineEdit*>(w) && w->parentWidget() && w->parentWidget()->focusProxy() == w) return true;
  return (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
          qobject_cast<const QTextEdit*>(w)) &&
         CaixaDeTexto(w);
}

QWidget* PrimeiroCampo(QWidget* janela) {
  for (QWidget* w : EmOrdemDeLeitura(janela))
    if (Campo(w)) return w;
  return nullptr;
}

bool Em(const QWidget* f, const QWidget* alvo) { return f && alvo && (f == alvo || alvo->isAncestorOf(f)); }

// The keyboard opens on the window's first field, or on its first control
// in reading order: the first of a choice of radio buttons counts at its
// chosen item, a field on the first field's row counts as first, and a
// window with nothing to fill (buttons, ticks) opens on its default button.
void ConfereOrdemDeLeitura(QWidget* janela, const std::string& nomeJanela, std::vector<std::string>& falhas) {
  QWidget* f = QApplication::focusWidget();
  if (!DaJanela(f, janela)) return;  // the rule above says it
  const std::vector<QWidget*> ctl = EmOrdemDeLeitura(janela);
  if (ctl.empty()) return;
  QWidget* campo = PrimeiroCampo(janela);
  const QWidget* primeiro = ctl.front();
  const bool naEscolha = qobject_cast<const QRadioButton*>(primeiro) && qobject_cast<QRadioButton*>(f) &&
                         (static_cast<QRadioButton*>(f)->isChecked() || f->parentWidget() == primeiro->parentWidget());
  const bool semCampos = std::all_of(ctl.begin(), ctl.end(), [](const QWidget* c) {
    return ComandoBotao(c) || qobject_cast<const QCheckBox*>(c);
  });
  auto* botao = qobject_cast<QPushButton*>(f);
  const bool noPadrao = semCampos && botao && botao->isDefault();
  bool naPrimeiraLinha = false;
  if (campo && Campo(f)) {
    const QRect rf = NaJanela(f, janela), rc = NaJanela(campo, janela);
    naPrimeiraLinha = std::abs(rf.center().y() - rc.center().y()) < std::max(rf.height(), rc.height());
  }
  if (std::getenv("SWEEP_TRACE"))
    for (QWidget* c : ctl) {
      const QRect r = NaJanela(c, janela);
      std::fprintf(stderr, "sweep order: %s %d,%d %dx%d\n", Nome(c).c_str(), r.x(), r.y(), r.width(), r.height());
    }
  if (Em(f, primeiro) || Em(f, campo) || naEscolha || noPadrao || naPrimeiraLinha) return;
  falhas.push_back(nomeJanela + ": first focus: on " + Nome(f) + "; the first control in reading order is " +
                   Nome(primeiro) + (campo ? ", the first field " + Nome(campo) : std::string()));
}

// The pages of the window's tab bars, each bar's pages in turn.
std::vector<std::pair<QPointer<QTabBar>, int>> Paginas(QWidget* janela) {
  std::vector<std::pair<QPointer<QTabBar>, int>> r;
  for (QTabBar* barra : Visiveis<QTabBar>(janela))
    for (int i = 0; i < barra->count(); ++i)
      if (barra->isTabEnabled(i) && barra->isTabVisible(i)) r.emplace_back(barra, i);
  return r;
}

} // namespace

std::string NomeJanela(const QWidget* janela) {
  std::string n = janela->metaObject()->className();
  if (!janela->objectName().isEmpty()) n += " " + Texto(janela->objectName());
  n += " \"" + Texto(janela->windowTitle()) + "\"";
  for (const QStackedWidget* pilha : janela->findChildren<QStackedWidget*>()) {
    if (!pilha->isVisible() || qobject_cast<const QTabWidget*>(pilha->parentWidget())) continue;
    const QWidget* atual = pilha->currentWidget();
    if (atual && !atual->objectName().isEmpty()) n += " [" + Texto(atual->objectName()) + "]";
    else if (atual) n += " [" + std::to_string(pilha->currentIndex()) + "]";
  }
  return n;
}

std::vector<std::string> ConfereJanela(QWidget* janela, const std::string& nome) {
  std::vector<std::string> falhas;
  QPointer<QWidget> j = janela;
  j->activateWindow();
  Processa();
  std::set<QWidget*> alt, enter, espaco, cortes, leitura;
  std::set<std::string> letras;
  ConfereFocoInicial(j, nome, falhas);
  if (j && j->isVisible()) ConfereOrdemDeLeitura(j, nome, falhas);
  const auto confere = [&] {
    if (!j || !j->isVisible()) return;
    ConfereLeitura(j, nome, leitura, falhas);
    ConfereMnemonicos(j, nome, letras, falhas);
    Anda(j, nome, false, falhas);
    if (j && j->isVisible()) Anda(j, nome, true, falhas);
    if (j && j->isVisible()) ConfereRotulos(j, nome, cortes, falhas);
    if (j && j->isVisible()) ConfereListas(j, nome, cortes, falhas);
    if (j && j->isVisible()) ConfereAlt(j, nome, alt, falhas);
    if (j && j->isVisible()) ConfereEspaco(j, nome, espaco, falhas);
    if (j && j->isVisible()) ConfereEnter(j, nome, enter, falhas);
  };
  const auto paginas = Paginas(j);
  std::vector<std::pair<QPointer<QTabBar>, int>> abertas;
  for (QTabBar* barra : Visiveis<QTabBar>(j)) abertas.emplace_back(barra, barra->currentIndex());
  if (paginas.empty()) confere();
  for (const auto& [barra, indice] : paginas) {
    if (!j || !j->isVisible() || !barra || !barra->isVisible()) continue;
    barra->setCurrentIndex(indice);
    Processa();
    // The walk of a page starts at its first control.
    QWidget* primeiro = nullptr;
    for (QWidget* w = j->nextInFocusChain(); w && w != j && !primeiro; w = w->nextInFocusChain())
      if (DaJanela(w, j) && ParadaDeTab(w) && w != barra && !barra->isAncestorOf(w) && w->parentWidget() &&
          barra->parentWidget() && barra->parentWidget()->isAncestorOf(w))
        primeiro = w;
    if (primeiro) {
      primeiro->setFocus(Qt::TabFocusReason);
      Processa();
    }
    const std::string pagina = nome + " page \"" + Texto(SemAcelerador(barra->tabText(indice))) + "\"";
    std::vector<std::string> antes;
    antes.swap(falhas);
    confere();
    for (std::string& f : falhas) {
      if (f.rfind(nome, 0) == 0) f = pagina + f.substr(nome.size());
    }
    antes.insert(antes.end(), falhas.begin(), falhas.end());
    falhas.swap(antes);
  }
  // Back on the pages it opened on, where the clerk starts.
  for (const auto& [barra, indice] : abertas)
    if (j && j->isVisible() && barra && barra->currentIndex() != indice) barra->setCurrentIndex(indice);
  Processa();
  return falhas;
}

// --- the paths -------------------------------------------------------------------------------

// Answers while a path runs "no" or "cancel", while windows close "yes" or
// "OK"; file choices are cancelled.
class Varredura::Respostas : public platform::ScriptedDialogs {
public:
  explicit Respostas(const Varredura& v) : v_(v) {}
  int message(const platform::MessageRequest& pedido) override {
    platform::ScriptedDialogs::message(pedido);
    if (std::getenv("SWEEP_TRACE")) std::fprintf(stderr, "sweep box: %s\n", pedido.text.toStdString().c_str());
    namespace B = platform::Button;
    const std::uint16_t botoes = pedido.buttons ? pedido.buttons : B::Ok;
    // A question about deleting or replacing is refused while a path runs;
    // any other is agreed to, so that the path goes on to what follows it.
    static const QRegularExpression apaga(QStringLiteral("exclu|apag|elimin|remov|substitu"),
                                          QRegularExpression::CaseInsensitiveOption);
    // While Esc is tried, its question is answered as the rule goes on.
    if (v_.resposta_ != Resposta::Comum) {
      const std::initializer_list<std::uint16_t> nao = {B::No, B::Cancel, B::Abort, B::Ok, B::Ignore, B::Yes};
      const std::initializer_list<std::uint16_t> sim = {B::Yes, B::Ok, B::Ignore, B::No, B::Cancel, B::Abort};
      for (std::uint16_t b : v_.resposta_ == Resposta::Nao ? nao : sim)
        if (botoes & b) return platform::resultOfButton(b);
    }
    const bool fechando = v_.modo_ == Modo::Fechando || v_.fechandoJanela_;
    const std::initializer_list<std::uint16_t> aceita = {B::Yes, B::Ok, B::Ignore, B::Cancel, B::No, B::Abort};
    const std::initializer_list<std::uint16_t> recusa = {B::No, B::Cancel, B::Abort, B::Ok, B::Ignore, B::Yes};
    for (std::uint16_t b : fechando || !apaga.match(pedido.text).hasMatch() ? aceita : recusa)
      if (botoes & b) return platform::resultOfButton(b);
    return platform::Result::None;
  }

  // A file to open: the first of the sweep's files that the filter takes;
  // a file to save, or a folder, in the sweep's own folder.
  std::optional<QString> chooseFile(const platform::FileRequest& pedido) override {
    platform::ScriptedDialogs::chooseFile(pedido);
    const QString pasta = QString::fromStdString(v_.pasta_.path().string());
    switch (pedido.kind) {
      case platform::FileRequest::Kind::Folder: return pasta;
      case platform::FileRequest::Kind::Save:
        return pasta + QLatin1Char('/') + (pedido.fileName.isEmpty() ? QStringLiteral("saida") : pedido.fileName);
      case platform::FileRequest::Kind::Open: break;
    }
    QStringList padroes;
    static const QRegularExpression entreParenteses(QStringLiteral("\\(([^)]*)\\)"));
    for (auto m = entreParenteses.globalMatch(pedido.filter); m.hasNext();)
      padroes += m.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& arquivo : v_.arquivos) {
      if (padroes.isEmpty()) return arquivo;
      for (const QString& padrao : padroes)
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(padrao),
                               QRegularExpression::CaseInsensitiveOption)
                .match(QFileInfo(arquivo).fileName())
                .hasMatch())
          return arquivo;
    }
    return std::nullopt;
  }

private:
  const Varredura& v_;
};

namespace {

bool JanelaComum(const QWidget* w) {
  if (!w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return false;
    default: return true;
  }
}

// The last resort for a window that will not close: it ends as a dialog
// ends (its loop, its own or not, returns), or it is hidden.
void Esconde(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
  if (w->isVisible()) w->hide();
}

// Closes a window as its close box or Esc would; one that stays (a window
// that only its own button closes) by that button.
void FechaJanela(QWidget* w) {
  QPointer<QWidget> janela = w;
  if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  else w->close();
  if (!janela || !janela->isVisible()) return;
  static const QStringList fecham = {QStringLiteral("Fechar"), QStringLiteral("Cancelar"), QStringLiteral("Sair"),
                                     QStringLiteral("Ok")};
  for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
    if (DaJanela(b, janela) && b->isVisible() && b->isEnabled() &&
        fecham.contains(SemAcelerador(b->text()).trimmed(), Qt::CaseInsensitive)) {
      b->click();
      return;
    }
}

// The commands a path does not follow: they only close the window, go back
// or show help.
bool SoFecha(const QString& legenda) {
  const QString t = SemAcelerador(legenda).trimmed();
  static const QStringList nomes = {QStringLiteral("Cancelar"), QStringLiteral("Fechar"), QStringLiteral("Sair"),
                                    QStringLiteral("Ajuda"), QStringLiteral("< Voltar"), QStringLiteral("Voltar")};
  return nomes.contains(t, Qt::CaseInsensitive);
}
bool SoFecha(const QAbstractButton* b) { return SoFecha(b->text()); }

// A button of the window by a name that finds it again: its object name
// when no other button has it, else its caption and its place among the
// buttons with that caption.
std::string IdBotao(QWidget* janela, const QAbstractButton* b) {
  int mesmoNome = 0, mesmoTexto = 0, antes = 0;
  for (QAbstractButton* o : janela->findChildren<QAbstractButton*>()) {
    if (!DaJanela(o, janela)) continue;
    if (!b->objectName().isEmpty() && o->objectName() == b->objectName()) ++mesmoNome;
    if (o->text() == b->text()) {
      if (o == b) antes = mesmoTexto;
      ++mesmoTexto;
    }
  }
  if (!b->objectName().isEmpty() && mesmoNome == 1) return Texto(b->objectName());
  return "\"" + Texto(b->text()) + "\"#" + std::to_string(antes);
}

// A command of the window's own that no button shows (a list's context
// menu, a key of its own): by its caption and its place among the commands
// with that caption.
std::vector<QAction*> Acoes(QWidget* janela) {
  std::vector<QAction*> r;
  for (QAction* a : janela->findChildren<QAction*>()) {
    auto* dono = qobject_cast<QWidget*>(a->parent());
    if (!dono || !DaJanela(dono, janela) || a->isSeparator() || a->menu() || a->text().isEmpty()) continue;
    bool temBotao = false;
    for (QObject* o : a->associatedObjects()) temBotao = temBotao || qobject_cast<QAbstractButton*>(o);
    if (!temBotao) r.push_back(a);
  }
  return r;
}

std::string IdAcao(QWidget* janela, const QAction* a) {
  int antes = 0;
  for (QAction* o : Acoes(janela)) {
    if (o == a) break;
    if (o->text() == a->text()) ++antes;
  }
  return "action \"" + Texto(SemAcelerador(a->text())) + "\"#" + std::to_string(antes);
}

// A command of the window by the name IdBotao or IdAcao gave it.
QObject* ComandoPorId(QWidget* janela, const std::string& id) {
  for (QAbstractButton* o : janela->findChildren<QAbstractButton*>())
    if (DaJanela(o, janela) && IdBotao(janela, o) == id) return o;
  for (QAction* a : Acoes(janela))
    if (IdAcao(janela, a) == id) return a;
  return nullptr;
}

bool Disponivel(const QObject* comando) {
  if (auto* b = qobject_cast<const QAbstractButton*>(comando)) return b->isVisible() && b->isEnabled();
  if (auto* a = qobject_cast<const QAction*>(comando)) return a->isVisible() && a->isEnabled();
  return false;
}

// The commands a path may follow from the window as it stands: its buttons
// but those that only close it, and its commands that no button shows.
std::vector<std::pair<std::string, QObject*>> Comandos(QWidget* janela) {
  std::vector<std::pair<std::string, QObject*>> r;
  for (QAbstractButton* b : Visiveis<QAbstractButton>(janela))
    if (ComandoBotao(b) && b->isEnabled() && !SoFecha(b)) r.emplace_back(IdBotao(janela, b), b);
  for (QAction* a : Acoes(janela))
    if (Disponivel(a) && !SoFecha(a->text())) r.emplace_back(IdAcao(janela, a), a);
  return r;
}

// The name a window is followed by: its name and the commands it offers
// now (choosing a file enables "Avançar >": the window has more to follow).
std::string Chave(QWidget* janela) {
  std::string c = NomeJanela(janela) + " {";
  for (const auto& [id, comando] : Comandos(janela)) c += id + ";";
  return c + "}";
}

std::vector<QTabBar*> Barras(QWidget* janela) {
  std::vector<QTabBar*> r;
  for (QTabBar* b : janela->findChildren<QTabBar*>())
    if (DaJanela(b, janela)) r.push_back(b);
  return r;
}

std::vector<int> PaginasAtuais(QWidget* janela) {
  std::vector<int> r;
  for (QTabBar* b : Barras(janela)) r.push_back(b->currentIndex());
  return r;
}

void PoePaginas(QWidget* janela, const std::vector<int>& paginas) {
  const std::vector<QTabBar*> barras = Barras(janela);
  for (size_t i = 0; i < barras.size() && i < paginas.size(); ++i)
    if (barras[i]->currentIndex() != paginas[i]) barras[i]->setCurrentIndex(paginas[i]);
  Processa();
}

// The window's name in a name Chave made.
std::string NomeDaChave(const std::string& chave) { return chave.substr(0, chave.rfind(" {")); }

} // namespace

Varredura::Varredura() : respostas_(std::make_unique<Respostas>(*this)) { qApp->installEventFilter(this); }

Varredura::~Varredura() { qApp->removeEventFilter(this); }

bool Varredura::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::Show || !objeto->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(objeto);
  if (!JanelaComum(w) || !nova(w) || modo_ == Modo::Parado) return false;
  if (std::find(abertas_.begin(), abertas_.end(), w) == abertas_.end()) abertas_.emplace_back(w);
  if (modo_ == Modo::Conferindo) {
    Nota(origem_ + ": a key of the check opened " + NomeJanela(w) + "; closed");
    FechaDepois(w, 0);
    return false;
  }
  pressionando_ = false;
  agenda();
  return false;
}

// Closes the window once the loop it opened in runs, again and again until
// it has gone (the last time by hiding it).
void Varredura::FechaDepois(QWidget* janela, int tentativa) {
  QPointer<QWidget> aberta = janela;
  QTimer::singleShot(0, this, [this, aberta, tentativa] {
    if (!aberta || !aberta->isVisible()) return;
    fechandoJanela_ = true;
    if (tentativa >= 20) Esconde(aberta);
    else FechaJanela(aberta);
    fechandoJanela_ = false;
    FechaDepois(aberta, tentativa + 1);
  });
}

void Varredura::Nota(const std::string& nota) {
  notas_.push_back(nota);
  std::fprintf(stderr, "sweep note: %s\n", nota.c_str());
}

bool Varredura::nova(const QWidget* w) const {
  for (const QPointer<QWidget>& b : base_)
    if (b == w) return false;
  return true;
}

QWidget* Varredura::topo() const {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal->isVisible() && nova(modal) && JanelaComum(modal)) return modal;
  for (auto it = abertas_.rbegin(); it != abertas_.rend(); ++it)
    if (*it && (*it)->isVisible()) return *it;
  return nullptr;
}

void Varredura::agenda() {
  if (agendado_) return;
  agendado_ = true;
  QTimer::singleShot(0, this, [this] {
    agendado_ = false;
    if (modo_ == Modo::Seguindo) avanca();
    else if (modo_ == Modo::Fechando) fecha();
  });
}

void Varredura::avanca() {
  QWidget* janela = topo();
  if (!janela) return;
  const std::string nome = NomeJanela(janela);
  const std::string chave = Chave(janela);
  // A button the keyboard cannot reach that opened another window.
  if (passo_ > 0 && caminho_[passo_ - 1].semTeclado && caminho_[passo_ - 1].janela != chave &&
      NomeDaChave(caminho_[passo_ - 1].janela) != nome) {
    const std::string falha = NomeDaChave(caminho_[passo_ - 1].janela) + ": " + caminho_[passo_ - 1].botao +
                              " opens " + nome + ", and no key reaches it (it takes no focus)";
    if (std::find(falhas_.begin(), falhas_.end(), falha) == falhas_.end()) falhas_.push_back(falha);
  }
  if (passo_ < caminho_.size() && caminho_[passo_].confere != Passo::Confere::Nada) {
    const Passo& p = caminho_[passo_];
    if (chave != p.janela) {
      Nota(origem_ + ": opened again for Esc, a path met " + chave + " where it met " + p.janela);
    } else if (p.confere == Passo::Confere::Esc) {
      escPorConferir_ = janela;
      chaveEsc_ = chave;
    } else if (QWidget* campo = PrimeiroCampo(janela); campo && Caracteres(TextoDe(campo)) != Caracteres(p.esperado)) {
      Falha({nome + ": Esc: \"Sim\" to its question closed it, and opened again it shows \"" + Texto(TextoDe(campo)) +
             "\" in " + Nome(campo) + " where it showed \"" + Texto(p.esperado) + "\": what was typed was kept"});
    }
    ++passo_;
    modo_ = Modo::Fechando;
    fecha();
    return;
  }
  if (passo_ < caminho_.size()) {
    const Passo& p = caminho_[passo_];
    if (chave != p.janela) {
      Nota(origem_ + ": a path met " + chave + " where it met " + p.janela);
      modo_ = Modo::Fechando;
      fecha();
      return;
    }
    PoePaginas(janela, p.paginas);
    MarcaListas(janela);
    QPointer<QObject> comando = ComandoPorId(janela, p.botao);
    if (!comando || !Disponivel(comando)) {
      Nota(origem_ + ": " + p.botao + " of " + nome + " could not be pressed again");
      modo_ = Modo::Fechando;
      fecha();
      return;
    }
    ++passo_;
    pressionando_ = true;
    QTimer::singleShot(0, this, [this, comando] {
      if (auto* b = qobject_cast<QAbstractButton*>(comando)) b->click();
      else if (auto* a = qobject_cast<QAction*>(comando)) a->trigger();
      if (!pressionando_) return;
      pressionando_ = false;
      if (modo_ == Modo::Seguindo) avanca();
    });
    return;
  }
  if (chaves_.insert(chave).second) {
    QPointer<QWidget> j = janela;
    if (!vistas_.count(nome)) {
      vistas_[nome] = origem_;
      modo_ = Modo::Conferindo;
      Falha(ConfereJanela(janela, nome));
      modo_ = Modo::Seguindo;
      // Esc next, on the window as it opens (the check typed in it).
      std::vector<Passo> c = caminho_;
      Passo p;
      p.janela = chave;
      p.confere = Passo::Confere::Esc;
      c.push_back(p);
      fila_.insert(fila_.begin(), c);
    }
    if (j && j->isVisible() && caminho_.size() < static_cast<size_t>(maximoProfundidade)) expande(j, chave, caminho_);
  }
  modo_ = Modo::Fechando;
  fecha();
}

void Varredura::expande(QWidget* janela, const std::string& chave, const std::vector<Passo>& caminho) {
  // As a path ticks the rows before pressing: what ticking enables counts.
  MarcaListas(janela);
  const std::vector<int> originais = PaginasAtuais(janela);
  std::vector<std::vector<int>> combinacoes{originais};
  const std::vector<QTabBar*> barras = Barras(janela);
  for (size_t b = 0; b < barras.size(); ++b)
    for (int i = 0; i < barras[b]->count(); ++i) {
      if (i == originais[b] || !barras[b]->isTabEnabled(i)) continue;
      std::vector<int> c = originais;
      c[b] = i;
      combinacoes.push_back(c);
    }
  std::set<std::string> vistos;
  for (const std::vector<int>& paginas : combinacoes) {
    PoePaginas(janela, paginas);
    for (const auto& [id, comando] : Comandos(janela)) {
      if (!vistos.insert(id).second) continue;
      auto* botao = qobject_cast<QAbstractButton*>(comando);
      std::vector<Passo> c = caminho;
      c.push_back({chave, paginas, id, botao && botao->focusPolicy() == Qt::NoFocus});
      fila_.push_back(c);
    }
  }
  PoePaginas(janela, originais);
}

void Varredura::fecha() {
  QWidget* janela = topo();
  if (!janela) return;
  // A window may refuse while it works (a report being made): it is asked
  // again each time the events have run, for a while.
  if (++tentativasFechar_[janela] > 2000) {
    Nota(origem_ + ": " + NomeJanela(janela) + " would not close");
    Esconde(janela);
    agenda();
    return;
  }
  QPointer<QWidget> j = janela;
  const std::string nome = NomeJanela(janela);
  if (escPorConferir_ == janela && janela->windowHandle()) {
    const bool decidido = ConfereEsc(janela, chaveEsc_, tentativasFechar_[janela]);
    if (decidido) escPorConferir_ = nullptr;
    if (!j || !j->isVisible() || !decidido) {
      agenda();
      return;
    }
    tentativasFechar_[janela] = 1;  // as the clerk closes it, from here
  }
  // Esc first, as the clerk closes a window: it closes as the close box
  // does, with its question (answered "yes" now).
  bool esc = false;
  std::string onde;
  if (tentativasFechar_[janela] == 1 && !janela->property("platform.escapeStays").toBool() && janela->windowHandle()) {
    onde = Nome(janela->focusWidget());
    fechandoJanela_ = true;
    // The first Esc may give a field its value back; the next closes.
    for (int vez = 0; vez < 2 && j && j->isVisible() && j->windowHandle(); ++vez)
      QTest::keyClick(j->windowHandle(), Qt::Key_Escape);
    fechandoJanela_ = false;
    if (!j || !j->isVisible()) {
      agenda();
      return;
    }
    esc = true;
  }
  fechandoJanela_ = true;
  FechaJanela(janela);
  fechandoJanela_ = false;
  if (esc && (!j || !j->isVisible())) {
    const std::string falha = nome + ": Esc (on " + onde + ") does not close it, as its close box or Cancel does";
    if (std::find(falhas_.begin(), falhas_.end(), falha) == falhas_.end()) falhas_.push_back(falha);
  }
  agenda();
}

void Varredura::Falha(const std::vector<std::string>& falhas) {
  for (const std::string& falha : falhas) {
    const bool excetuada = std::any_of(excecoes.begin(), excecoes.end(), [&](const Excecao& e) {
      return falha.find(e.janela) != std::string::npos && falha.find(": " + e.regra + ":") != std::string::npos;
    });
    if (!excetuada && std::find(falhas_.begin(), falhas_.end(), falha) == falhas_.end()) falhas_.push_back(falha);
  }
}

namespace {
// Whether a box shown since `desde` asked a question (it had a way out).
bool Perguntou(const platform::ScriptedDialogs& d, size_t desde) {
  namespace B = platform::Button;
  for (size_t i = desde; i < d.shown().size(); ++i)
    if (d.shown()[i].buttons & (B::No | B::Cancel)) return true;
  return false;
}
} // namespace

namespace {
// How often Esc is given again to a window at work before it is judged.
constexpr int kEscAoTrabalhar = 1000;
} // namespace

bool Varredura::ConfereEsc(QWidget* janela, const std::string& chave, int tentativa) {
  QPointer<QWidget> j = janela;
  const std::string regra = NomeJanela(janela) + ": Esc: ";
  for (const Excecao& e : excecoes)
    if (e.regra == "Esc" && regra.find(e.janela) != std::string::npos) return true;
  if (tentativa > 1) {
    // Nothing typed, and the window was at work: Esc again, now it is idle.
    resposta_ = Resposta::Sim;
    if (j->windowHandle()) QTest::keyClick(j->windowHandle(), Qt::Key_Escape);
    Processa();
    resposta_ = Resposta::Comum;
    if (!j || !j->isVisible()) return true;
    if (tentativa < kEscAoTrabalhar) return false;
    Falha({regra + "still up after Esc, again and again"});
    return true;
  }
  std::vector<std::string> f;
  // "7" at the end of the first field, as the clerk adds to what it shows.
  QPointer<QWidget> campo = buscas.count(Texto(janela->windowTitle())) ? nullptr : PrimeiroCampo(janela);
  QString antes, digitado;
  if (campo) {
    campo->setFocus(Qt::TabFocusReason);
    Processa();
    if (j && campo && QApplication::focusWidget() == campo) {
      antes = TextoDe(campo);
      const auto tenta = [&] {
        if (j) Tecla(j, Qt::Key_7);
        if (j && campo && QApplication::focusWidget() == campo && TextoDe(campo) != antes &&
            TextoDe(campo).contains(QLatin1Char('7')))
          digitado = TextoDe(campo);
      };
      Tecla(j, Qt::Key_End);
      tenta();
      // A box full to its end takes "7" over what it shows.
      if (digitado.isEmpty() && j && campo && QApplication::focusWidget() == campo) {
        Tecla(j, Qt::Key_A, Qt::ControlModifier);
        tenta();
      }
    }
  }
  if (std::getenv("SWEEP_TRACE"))
    std::fprintf(stderr, "sweep esc: %s field %s typed \"%s\" (focus on %s)\n", regra.c_str(), Nome(campo).c_str(),
                 Texto(digitado).c_str(), Nome(QApplication::focusWidget()).c_str());
  const auto esc = [&](Resposta r) {
    resposta_ = r;
    if (j && j->windowHandle()) QTest::keyClick(j->windowHandle(), Qt::Key_Escape);
    Processa();
    resposta_ = Resposta::Comum;
  };
  // The first Esc in a field typed into gives it its stored value back (or
  // keeps its own, with none stored), and the next closes; with nothing
  // typed, the first may stop a work in progress (a preview still making its
  // pages), and the next closes.
  bool fechou = false, devolvido = false;
  for (int vez = 0; vez < 2 && j && j->isVisible(); ++vez) {
    const size_t caixas = respostas_->shown().size();
    esc(Resposta::Nao);
    const bool aindaDigitado = !digitado.isEmpty() && !devolvido;
    if (Perguntou(*respostas_, caixas)) {
      if (!j || !j->isVisible()) {
        f.push_back(regra + "\"Não\" to its question closed it");
        break;
      }
      if (aindaDigitado) {
        if (!campo || TextoDe(campo) != digitado)
          f.push_back(regra + "after \"Não\" " + Nome(campo) + " reads \"" + Texto(campo ? TextoDe(campo) : QString()) +
                      "\", not \"" + Texto(digitado) + "\" as typed");
        else if (QApplication::focusWidget() != campo)
          f.push_back(regra + "after \"Não\" the keyboard is on " + Nome(QApplication::focusWidget()) +
                      ", not back in " + Nome(campo));
      }
      esc(Resposta::Sim);
      if (j && j->isVisible()) f.push_back(regra + "Esc and \"Sim\" to its question leave it up");
      else fechou = true;
      break;
    }
    if (!j || !j->isVisible()) {
      if (aindaDigitado) f.push_back(regra + "closed with \"7\" typed in " + Nome(campo) + ", without asking");
      fechou = true;
      break;
    }
    if (vez == 1) {
      if (digitado.isEmpty()) return false;  // maybe at work: Esc again later
      f.push_back(regra + "still up after two Esc" + (aindaDigitado ? " with \"7\" typed in " + Nome(campo) : std::string()));
      break;
    }
    devolvido = !digitado.isEmpty() && campo && TextoDe(campo) == antes;
  }
  Falha(f);
  // Opened again by the same path, the field shows what it showed.
  if (fechou && !digitado.isEmpty()) {
    std::vector<Passo> c = caminho_;
    c.pop_back();  // the step that tried Esc
    Passo p;
    p.janela = chave;
    p.confere = Passo::Confere::Guardado;
    p.esperado = antes;
    c.push_back(p);
    fila_.insert(fila_.begin(), c);
  }
  return true;
}

void Varredura::roda(const std::vector<Passo>& caminho) {
  if (std::getenv("SWEEP_TRACE")) {
    std::string t;
    for (const Passo& p : caminho) t += " > " + p.botao;
    std::fprintf(stderr, "sweep path%s\n", t.c_str());
  }
  caminho_ = caminho;
  passo_ = 0;
  escPorConferir_ = nullptr;
  abertas_.clear();
  tentativasFechar_.clear();
  pressionando_ = false;
  modo_ = Modo::Seguindo;
  abre_();
  // Windows shown without a loop of their own are still up.
  for (int i = 0; i < 200 && topo(); ++i) {
    if (modo_ == Modo::Seguindo) avanca();
    else fecha();
    Processa();
  }
  modo_ = Modo::Parado;
  Processa();
}

void Varredura::Percorre(const std::string& origem, const std::function<void()>& abre) {
  origem_ = origem;
  abre_ = abre;
  base_.clear();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) base_.emplace_back(w);
  fila_ = {{}};
  const size_t vistasAntes = vistas_.size();
  const size_t caixasAntes = respostas_->shown().size();
  int corridas = 0;
  while (!fila_.empty() && corridas < maximoCaminhos) {
    const std::vector<Passo> c = fila_.front();
    fila_.erase(fila_.begin());
    ++corridas;
    roda(c);
  }
  if (!fila_.empty())
    Nota(origem + ": stopped after " + std::to_string(corridas) + " paths, " +
                     std::to_string(fila_.size()) + " left");
  if (vistas_.size() == vistasAntes && corridas == 1) {
    // The boxes it showed say why (a command refused, nothing to act on).
    std::string disse;
    const std::vector<platform::MessageRequest>& caixas = respostas_->shown();
    for (size_t i = caixasAntes; i < caixas.size(); ++i)
      disse += (disse.empty() ? "; it said: \"" : "\" / \"") + caixas[i].text.simplified().toStdString();
    Nota(origem + ": opened no window" + (disse.empty() ? "" : disse + "\""));
  }
  fila_.clear();
  abre_ = {};
}

void Varredura::Relata() const {
  for (const auto& [janela, origem] : vistas_) std::printf("swept: %s (%s)\n", janela.c_str(), origem.c_str());
  for (const std::string& n : notas_) std::printf("note: %s\n", n.c_str());
  std::fflush(stdout);
}

void Varredura::ConfereUma(QWidget* janela) {
  const std::string nome = NomeJanela(janela);
  vistas_[nome] = "-";
  chaves_.insert(Chave(janela));
  modo_ = Modo::Conferindo;
  Falha(ConfereJanela(janela, nome));
  modo_ = Modo::Parado;
}

} // namespace testsupport::teclado
