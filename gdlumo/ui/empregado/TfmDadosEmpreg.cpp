// The employee form: its controls made from the tables of ControlesEmpreg,
// the fields they show, the guards and the help. Loading, saving and
// closing are in TfmDadosEmpregRegistro.cpp, the interplay between fields
// in TfmDadosEmpregInteracao.cpp.
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "platform/keys/PasteRule.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <stdexcept>

namespace gdlumo {

namespace {

// The widest title of a long description's table at the font.
QString tituloMaisLargo(const ControleEmpreg& def, const QFont& fonte) {
  TdmGDLumo* codigos = dmGDLumo();
  if (!codigos || !def.tabela) return {};
  platform::table::Table tabela(codigos->dbLumo(), def.tabela);
  tabela.open();
  const QFontMetrics medida(fonte);
  QString maior;
  int larguraMaior = 0;
  for (tabela.first(); !tabela.eof(); tabela.next()) {
    const QString titulo = platform::cp1252ToQString(tabela.value(def.titulo)).trimmed();
    const int largura = medida.horizontalAdvance(titulo);
    if (largura > larguraMaior) {
      maior = titulo;
      larguraMaior = largura;
    }
  }
  return maior;
}

QString u(const char* texto) { return QString::fromUtf8(texto); }

using T = TipoControleEmpreg;

// A box as wide as `caracteres` digits of the window's font (set again when
// the screen rule enlarges the font).
void largura(QWidget* caixa, int caracteres) {
  caixa->setProperty("caracteres", caracteres);
  caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres + 14);
}

// The characters a mask shows ("99/99/9999;0;" is ten).
int tamanhoMascara(const char* mascara) {
  int n = 0;
  for (const char* c = mascara; *c && *c != ';'; ++c)
    if (*c != '\\') ++n;
  return n;
}

// Boxes this wide grow with their group instead.
constexpr int kLarguraMaxima = 20;

std::vector<std::pair<QString, std::string>> itensEscolha(const char* itens) {
  const QStringList partes = u(itens ? itens : "Sim|Não").split(QLatin1Char('|'));
  return {{partes.value(0), "1"}, {partes.value(1), "2"}};
}

} // namespace

namespace {

// Tabs whose captions may take two lines, in a font a little smaller than
// the window's.
class AbasDuasLinhas : public QTabBar {
public:
  using QTabBar::QTabBar;

protected:
  QSize tabSizeHint(int indice) const override {
    QSize tamanho = QTabBar::tabSizeHint(indice);
    const int quebras = static_cast<int>(tabText(indice).count(QLatin1Char('\n')));
    tamanho.rheight() += quebras * fontMetrics().lineSpacing();
    return tamanho;
  }
};

class PaginasDuasLinhas : public QTabWidget {
public:
  explicit PaginasDuasLinhas(QWidget* pai) : QTabWidget(pai) {
    setTabBar(new AbasDuasLinhas(this));
    ajustaAbas();
  }

protected:
  void changeEvent(QEvent* evento) override {
    QTabWidget::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) ajustaAbas();
  }

private:
  void ajustaAbas() {
    QFont fonte = font();
    fonte.setPointSizeF(fonte.pointSizeF() * 0.9);
    tabBar()->setFont(fonte);
  }
};

} // namespace

QString DuasLinhas(const QString& texto) {
  int melhor = -1;
  for (int i = 0; i < texto.size(); ++i)
    if (texto[i] == QLatin1Char(' ') &&
        (melhor < 0 || std::abs(texto.size() - 2 * i) < std::abs(texto.size() - 2 * melhor)))
      melhor = i;
  if (melhor < 0) return texto;
  QString quebrado = texto;
  quebrado[melhor] = QLatin1Char('\n');
  return quebrado;
}

TfmDadosEmpreg::TfmDadosEmpreg(QWidget* parent)
    : TDialogoCadeia(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("fmDadosEmpreg"));
  // The small design font of the old forms, which the screen rule enlarges
  // on wide screens.
  QFont fonte = font();
  fonte.setPointSizeF(8);
  setFont(fonte);
  convencoes_ = new TConvencoesFormulario(this);
  monta();
  // The label of the associative contribution takes two lines.
  if (auto* associativa = findChild<QLabel*>(QStringLiteral("lbdevalorPrimeiroAssociativa")))
    associativa->setText(u("             Contribuição Associativa\r\n(Mensalidade Sindical do Filiado)")
                             .replace(u("\r\n"), u("\n")));
  montaOrdem();

  criticas_ = std::make_unique<TCriticasEmpreg>(*this);
  convencoes_->DefinePaginas(paginas_);
  convencoes_->EncadeiaPaginas();
  convencoes_->DefineBotaoCancelar(BtCancelar);
  convencoes_->DefineBotaoExcluir(BtExcluir);
  convencoes_->DefineBotaoAjuda(BtAjuda);
  registraSaidas();
  registraBotoesEscolha();
  connect(qApp, &QApplication::focusChanged, this, &TfmDadosEmpreg::focoMudou);
  connect(BtOk, &QPushButton::clicked, this, &TfmDadosEmpreg::Ok);
  connect(BtExcluir, &QPushButton::clicked, this, &TfmDadosEmpreg::Exclui);
  connect(BtCancelar, &QPushButton::clicked, this, &TfmDadosEmpreg::Cancela);
  connect(BtAjuda, &QPushButton::clicked, this, &TfmDadosEmpreg::Ajuda);

  // Design size; wide screens give it 1024 x 550.
  resize(770, 379);
  AplicaRegraTela(this, QSize(1024, 550));
}

TfmDadosEmpreg::~TfmDadosEmpreg() {
  // Closing moves the focus: nothing of the form may run any more.
  disconnect(qApp, nullptr, this, nullptr);
}

void TfmDadosEmpreg::monta() {
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(6, 6, 6, 6);
  linha->setSpacing(6);

  // The buttons on the left.
  auto* paBotoes = new QWidget(this);
  paBotoes->setObjectName(QStringLiteral("paBotoes"));
  auto* coluna = new QVBoxLayout(paBotoes);
  coluna->setContentsMargins(0, 0, 0, 0);
  auto botao = [this, paBotoes, coluna](const char* nome, const char* texto, QStyle::StandardPixmap icone) {
    auto* b = new QPushButton(style()->standardIcon(icone), u(texto), paBotoes);
    b->setObjectName(QString::fromLatin1(nome));
    coluna->addWidget(b);
    controles_[nome] = b;
    return b;
  };
  BtOk = botao("BtOk", "&Ok", QStyle::SP_DialogApplyButton);
  BtExcluir = botao("BtExcluir", "&Excluir", QStyle::SP_TrashIcon);
  BtCancelar = botao("BtCancelar", "&Cancelar", QStyle::SP_DialogCancelButton);
  BtAjuda = botao("BtAjuda", "&Ajuda", QStyle::SP_DialogHelpButton);
  BtAjuda->setToolTip(u("Selecione o campo e clique aqui para obter o Ajuda"));
  BtAjuda->setToolTipDuration(6000);
  coluna->addStretch();
  linha->addWidget(paBotoes);

  paginas_ = new PaginasDuasLinhas(this);
  paginas_->setObjectName(QStringLiteral("pcEmpregados"));
  paginas_->setFocusPolicy(Qt::NoFocus);
  paginas_->tabBar()->setMouseTracking(true); // hot-tracked tabs
  // A click on a tab takes the focus, as the page control did: the page's
  // first control is not entered (and left) behind the user's back.
  paginas_->tabBar()->setFocusPolicy(Qt::StrongFocus);
  linha->addWidget(paginas_, 1);

  std::vector<QGridLayout*> gradesPaginas;
  for (const PaginaEmpreg& p : PaginasEmpreg()) {
    auto* folha = new QWidget;
    folha->setObjectName(QString::fromLatin1(p.nome));
    auto* grade = new QGridLayout(folha);
    grade->setContentsMargins(6, 4, 6, 4);
    grade->setSpacing(4);
    // Seven long captions on one row: each on two lines, so that every tab
    // shows its whole caption.
    paginas_->addTab(folha, DuasLinhas(u(p.titulo)));
    gradesPaginas.push_back(grade);
  }
  std::map<std::string, QGridLayout*, std::less<>> gradesGrupos;
  std::map<std::string, QGroupBox*, std::less<>> grupos;
  for (const GrupoEmpreg& g : GruposEmpreg()) {
    QWidget* pai = g.dentro ? static_cast<QWidget*>(grupos.at(g.dentro)) : paginas_->widget(g.pagina);
    auto* caixaGrupo = new QGroupBox(u(g.titulo), pai);
    caixaGrupo->setObjectName(QString::fromLatin1(g.nome));
    auto* grade = new QGridLayout(caixaGrupo);
    grade->setContentsMargins(6, 2, 6, 4);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(1);
    QGridLayout* destino = g.dentro ? gradesGrupos.at(g.dentro) : gradesPaginas[static_cast<size_t>(g.pagina)];
    destino->addWidget(caixaGrupo, g.linha, g.coluna, 1, g.colunas, Qt::AlignTop);
    grupos[g.nome] = caixaGrupo;
    gradesGrupos[g.nome] = grade;
  }
  // The groups share the width; whatever height is left goes below them.
  for (QGridLayout* grade : gradesPaginas) {
    for (int c = 0; c < grade->columnCount(); ++c) grade->setColumnStretch(c, 1);
    grade->setRowStretch(grade->rowCount(), 1);
  }

  for (const ControleEmpreg& def : ControlesEmpreg()) {
    QGroupBox* grupo = grupos.at(def.grupo);
    QWidget* w = criaControle(def, grupo);
    controles_[def.nome] = w;
    if (def.tipo == T::Sentinela) {
      // Outside the visible area: it only catches the focus at the end of
      // its page.
      w->setGeometry(2000, 0, 1, 1);
      continue;
    }
    QGridLayout* grade = gradesGrupos.at(def.grupo);
    const int linhaGrade = 2 * def.linha + 1;
    if (def.rotulo && def.tipo != T::Rotulo && def.tipo != T::Escolha) {
      auto* rotulo = new QLabel(u(def.rotulo), grupo);
      rotulo->setBuddy(w);
      grade->addWidget(rotulo, linhaGrade - 1, def.coluna, 1, def.colunas);
    }
    const bool cresce = def.tipo == T::Descricao || def.tipo == T::DescricaoLonga || def.tipo == T::Rotulo ||
                        ((def.tipo == T::Caixa) && def.tamanho > kLarguraMaxima);
    grade->addWidget(w, linhaGrade, def.coluna, 1, def.colunas, cresce ? Qt::Alignment() : Qt::AlignLeft);
    if (cresce && def.tipo != T::Rotulo) grade->setColumnStretch(def.coluna, 1);
  }
}

QWidget* TfmDadosEmpreg::criaControle(const ControleEmpreg& def, QWidget* pai) {
  QWidget* w = nullptr;
  switch (def.tipo) {
  case T::Caixa:
  case T::Valor:
  case T::Descricao: {
    QLineEdit* caixa = def.mascara ? new TCaixaMascara(QString::fromLatin1(def.mascara), pai) : new QLineEdit(pai);
    int caracteres = def.mascara ? tamanhoMascara(def.mascara) : def.tamanho;
    if (def.tipo == T::Valor) {
      LimitaDigitacao(caixa, def.tamanho);
      platform::keyboard::setPasteKind(caixa, platform::keyboard::PasteKind::Money);
      caixa->setAlignment(Qt::AlignRight);
      caracteres = 12;
    } else if (def.tipo == T::Descricao) {
      DefineEstadoCaixa(caixa, EstadoCaixa::FaceBotao);
      // Out of the tab order, but a click still enters it.
      caixa->setFocusPolicy(Qt::ClickFocus);
      // Long code titles do not fit the box: hovering shows them whole.
      DicaQuandoCortado(caixa);
    } else if (!def.mascara && def.tamanho > 0) {
      caixa->setMaxLength(def.tamanho);
    }
    if (def.maiusculas && !def.mascara) ForcaMaiusculas(caixa);
    if (def.tipo != T::Descricao || def.tamanho > 0)
      if (caracteres > 0 && caracteres <= kLarguraMaxima) largura(caixa, caracteres + (def.mascara ? 1 : 0));
    if (def.campo && def.tipo != T::Valor) ligacoes_.push_back({caixa, def.campo});
    w = caixa;
    break;
  }
  case T::Escolha: {
    auto* grupo = new TGrupoEscolha(def.rotulo ? u(def.rotulo) : QString(), itensEscolha(def.itens), 2, pai);
    grupo->DefineContextoAjuda(def.ajuda);
    escolhas_[def.campo] = grupo;
    connect(grupo, &TGrupoEscolha::Clicado, this, [this, grupo, campo = def.campo] {
      if (!editando()) return;
      Define(campo, grupo->Valor());
      // The click may also have left a field whose exit sent the focus on
      // (the nationality to the instruction): the choice was never entered,
      // so it is never left, and what it opens or closes would stay as it
      // was. Its exit handling runs now.
      if (!grupo->ContemFoco()) convencoes_->VerificaCampo(grupo);
    });
    w = grupo;
    break;
  }
  case T::Lista: {
    cbSexo = new QComboBox(pai);
    cbSexo->addItems({QStringLiteral("1-Masculino"), QStringLiteral("2-Feminino")});
    cbSexo->setCurrentIndex(-1);
    connect(cbSexo, &QComboBox::currentIndexChanged, this, &TfmDadosEmpreg::escolheSexo);
    cbSexo->view()->viewport()->installEventFilter(this);
    w = cbSexo;
    break;
  }
  case T::Botao: {
    auto* b = new QToolButton(pai);
    b->setText(QStringLiteral("..."));
    // Tab reaches it after its box; a click leaves the focus in the box.
    b->setFocusPolicy(Qt::TabFocus);
    w = b;
    break;
  }
  case T::DescricaoLonga: {
    // A title too long for one line at these screens: wrapped, as tall as
    // the widest title of its table needs, so that the form does not move
    // as the code changes.
    auto* memo = new QPlainTextEdit(pai);
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette paleta = memo->palette();
    paleta.setColor(QPalette::Base, QApplication::palette(memo).color(QPalette::Button));
    memo->setPalette(paleta);
    AlturaDoTexto(memo, tituloMaisLargo(def, memo->font()));
    w = memo;
    break;
  }
  case T::Sentinela: {
    w = new QWidget(pai);
    w->setFocusPolicy(Qt::TabFocus);
    TConvencoesFormulario::MarcaPassagem(w);
    break;
  }
  case T::Rotulo: {
    auto* rotulo = new QLabel(u(def.rotulo), pai);
    rotulo->setWordWrap(std::string_view(def.rotulo).size() > 40);
    w = rotulo;
    break;
  }
  }
  w->setObjectName(QString::fromLatin1(def.nome));
  if (def.ajuda && def.tipo != T::Escolha) w->setProperty("helpContext", def.ajuda);
  if (def.dica) {
    w->setToolTip(u(def.dica));
    w->setToolTipDuration(6000);
  }
  return w;
}

// The tab order: each page's controls as the table lists them (a pick button
// after its box), then the buttons Ok, Cancelar, Excluir, Ajuda.
void TfmDadosEmpreg::montaOrdem() {
  std::vector<QWidget*> ordem;
  for (const ControleEmpreg& def : ControlesEmpreg()) {
    QWidget* w = controles_.at(def.nome);
    if (def.tipo == T::Rotulo) continue;
    if (auto* g = qobject_cast<TGrupoEscolha*>(w)) {
      for (int i = 0; i < g->Quantidade(); ++i) ordem.push_back(g->Botao(i));
      continue;
    }
    ordem.push_back(w);
  }
  for (QWidget* b : {static_cast<QWidget*>(BtOk), static_cast<QWidget*>(BtCancelar),
                     static_cast<QWidget*>(BtExcluir), static_cast<QWidget*>(BtAjuda)})
    ordem.push_back(b);
  for (size_t i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);
  // Not a tab stop; reached from the date when the cause allows notice pay.
  Caixa("edAvisoPrevio")->setFocusPolicy(Qt::ClickFocus);
}

void TfmDadosEmpreg::changeEvent(QEvent* evento) {
  TDialogoCadeia::changeEvent(evento);
  if (evento->type() != QEvent::FontChange || !paginas_) return;
  const int digito = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
  for (QWidget* w : findChildren<QWidget*>()) {
    const int caracteres = w->property("caracteres").toInt();
    if (caracteres > 0) w->setFixedWidth(digito * caracteres + 14);
  }
}

QWidget* TfmDadosEmpreg::Controle(const char* nome) const {
  auto it = controles_.find(std::string_view(nome));
  return it == controles_.end() ? nullptr : it->second;
}

QLineEdit* TfmDadosEmpreg::Caixa(const char* nome) const { return qobject_cast<QLineEdit*>(Controle(nome)); }

void TfmDadosEmpreg::DefineDescricao(const char* nome, const QString& titulo) {
  QWidget* controle = Controle(nome);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) {
    memo->setPlainText(titulo);
  } else if (auto* caixa = qobject_cast<QLineEdit*>(controle)) {
    caixa->setText(titulo);
    caixa->setCursorPosition(0);
  }
}

QString TfmDadosEmpreg::Descricao(const char* nome) const {
  QWidget* controle = Controle(nome);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) return memo->toPlainText();
  if (auto* caixa = qobject_cast<QLineEdit*>(controle)) return caixa->text();
  return {};
}

platform::table::Table& TfmDadosEmpreg::registro() const {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return dm->ta8Empreg;
}

bool TfmDadosEmpreg::editando() const {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!carregado_ || !dm) return false;
  const auto estado = dm->ta8Empreg.state();
  return estado == platform::table::TableState::Edit || estado == platform::table::TableState::Insert;
}

std::string TfmDadosEmpreg::Valor(const char* campo) const {
  // Without its row the cursor stands on another one: nothing of it is read.
  return editando() ? registro().value(campo) : std::string();
}

void TfmDadosEmpreg::Define(const char* campo, const std::string& valor) {
  if (!editando()) return;
  registro().setValue(campo, valor);
  mostraCampo(campo);
}

void TfmDadosEmpreg::mostraCampo(const char* campo) {
  const std::string valor = Valor(campo);
  const QString texto = platform::cp1252ToQString(valor);
  for (const Ligacao& l : ligacoes_) {
    if (!platform::table::sameName(l.campo, campo)) continue;
    if (auto* m = qobject_cast<TCaixaMascara*>(l.caixa)) {
      if (m->Valor() != texto) m->DefineValor(texto);
    } else if (l.caixa->text() != texto) {
      l.caixa->setText(texto);
      l.caixa->setCursorPosition(0);
    }
  }
  for (const auto& [nome, grupo] : escolhas_)
    if (platform::table::sameName(nome, campo) && grupo->Valor() != valor) grupo->DefineValor(valor);
}

void TfmDadosEmpreg::gravaCaixas() {
  if (!editando()) return;
  platform::table::Table& t = registro();
  for (const Ligacao& l : ligacoes_) {
    auto* m = qobject_cast<TCaixaMascara*>(l.caixa);
    t.setValue(l.campo, TextoDaCaixa(m ? m->Valor() : l.caixa->text()));
  }
}

bool TfmDadosEmpreg::PermiteMudarPagina() const { return convencoes_->PermiteMudarPagina(); }

bool TfmDadosEmpreg::PodeCriticarSaida() const {
  QWidget* foco = QApplication::focusWidget();
  return foco != BtCancelar && foco != BtExcluir && foco != BtAjuda;
}

bool TfmDadosEmpreg::VerificaFocoOutraPagina(int pagina) const {
  const int outra = paginaDe(QApplication::focusWidget());
  return outra < 0 || outra == pagina;
}

int TfmDadosEmpreg::paginaDe(const QWidget* controle) const {
  if (!controle) return -1;
  for (int i = 0; i < paginas_->count(); ++i)
    if (paginas_->widget(i) == controle || paginas_->widget(i)->isAncestorOf(controle)) return i;
  return -1;
}

void TfmDadosEmpreg::ativaPagina(int pagina) {
  if (pagina >= 0 && pagina < paginas_->count()) paginas_->setCurrentIndex(pagina);
}

// The program moves the focus, and the control's page comes forward. The
// control takes the focus first: a page brought forward while the focus is
// on another one hands it to the control it last held, and that may be its
// end sentinel, which would carry the user on to the page after it.
void TfmDadosEmpreg::foca(QWidget* controle) {
  if (!controle) return;
  controle->setFocus(Qt::OtherFocusReason);
  ativaPagina(paginaDe(controle));
  // What the clerk types there replaces what it shows.
  if (auto* caixa = qobject_cast<QLineEdit*>(controle)) caixa->selectAll();
}

void TfmDadosEmpreg::Ajuda() { AjudaDoCampo(ultimoCampo_); }

} // namespace gdlumo
