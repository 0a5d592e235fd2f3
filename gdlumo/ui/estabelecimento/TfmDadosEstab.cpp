// The establishment form: its controls, the fields they show, and the
// help. Loading, saving and the interplay between fields are in
// TfmDadosEstabRegistro.cpp and TfmDadosEstabInteracao.cpp.
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/estabelecimento/TCriticasEstab.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "platform/keys/PasteRule.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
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

#include <stdexcept>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

// A box as wide as `caracteres` digits of the window's font (set again
// when the screen rule enlarges the font).
void largura(QLineEdit* caixa, int caracteres) {
  // The count is kept on the box as a property because changeEvent has to work out the width again
  // after a font change. With digits 7 pixels wide, a box for 6 characters gets 6 * 7 + 14 = 56
  // pixels.
  caixa->setProperty("caracteres", caracteres);
  caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres + 14);
}

QLineEdit* caixa(const char* nome, int tamanho, QWidget* pai) {
  auto* c = new QLineEdit(pai);
  c->setObjectName(QString::fromLatin1(nome));
  // A size of 0 sets no limit and leaves Qt's own default. The read-only boxes, the descriptions
  // and the contribution amounts are made that way.
  if (tamanho > 0) c->setMaxLength(tamanho);
  return c;
}

TCaixaMascara* caixaMascara(const char* nome, const char* mascara, QWidget* pai) {
  auto* c = new TCaixaMascara(QString::fromLatin1(mascara), pai);
  c->setObjectName(QString::fromLatin1(nome));
  return c;
}

// A label over its control, in one cell of a grid.
QLabel* sobre(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle, int colunas = 1,
              Qt::Alignment alinhamento = {}) {
  // The label takes the control's parent and names the control as its buddy, so an Alt letter or a
  // screen reader leads from one to the other. The control therefore has to exist inside its group
  // before this call.
  auto* celula = new QVBoxLayout;
  celula->setSpacing(1);
  auto* rotulo = new QLabel(texto, controle->parentWidget());
  rotulo->setBuddy(controle);
  celula->addWidget(rotulo);
  // An empty alignment lets the control fill the cell's width. Qt::AlignLeft keeps a box of fixed
  // width at the left, under the start of its label.
  celula->addWidget(controle, 0, alinhamento);
  grade->addLayout(celula, linha, coluna, 1, colunas);
  return rotulo;
}

QToolButton* botaoEscolha(const char* nome, QWidget* pai) {
  auto* b = new QToolButton(pai);
  b->setObjectName(QString::fromLatin1(nome));
  b->setText(QStringLiteral("..."));
  b->setToolTip(u("Escolher da tabela"));
  // Tab reaches it after its box; a click leaves the focus in the box.
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

// The widest title of the activity table at the font.
QString atividadeMaisLarga(const QFont& fonte) {
  // Without the data module there is no table to measure, and the answer is an empty text. An
  // activity table with no rows gives the same answer.
  TdmGDLumo* codigos = dmGDLumo();
  if (!codigos) return {};
  // A separate table object on the same database and table name: the loop below moves this
  // object's cursor and leaves taCNAE on the row where its other users have it.
  platform::table::Table tabela(codigos->dbLumo(), codigos->taCNAE.tableName());
  tabela.open();
  const QFontMetrics medida(fonte);
  QString maior;
  int larguraMaior = 0;
  for (tabela.first(); !tabela.eof(); tabela.next()) {
    const QString titulo = platform::cp1252ToQString(tabela.value("NoCnae")).trimmed();
    // Widths are compared in pixels at the given font, not in characters: in a proportional font a
    // title with more letters can still be the narrower one. Of two titles equally wide the first
    // is kept.
    const int largura = medida.horizontalAdvance(titulo);
    if (largura > larguraMaior) {
      maior = titulo;
      larguraMaior = largura;
    }
  }
  return maior;
}

// The activity's title, read-only and locked as the other descriptions, on
// as many lines as the widest title of the table needs, so that the form
// does not move as the code changes.
QPlainTextEdit* descricaoAtividade(QWidget* pai) {
  auto* memo = new QPlainTextEdit(pai);
  memo->setObjectName(QStringLiteral("edTxCNAE"));
  memo->setReadOnly(true);
  // Without this a Tab pressed inside the text would not move on to the next control once a click
  // has put the focus here.
  memo->setTabChangesFocus(true);
  memo->setFocusPolicy(Qt::ClickFocus);  // a description: read, not a stop of Tab
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette paleta = memo->palette();
  // The background takes the window's colour instead of the white of an edit box, so the text does
  // not look as if it could be typed over.
  paleta.setColor(QPalette::Base, QApplication::palette(memo).color(QPalette::Window));
  memo->setPalette(paleta);
  // The measuring uses the memo's own font, which it inherits from its parent. The form's font has
  // to be set before this function runs, or the height would be worked out for another size.
  AlturaDoTexto(memo, atividadeMaisLarga(memo->font()));
  return memo;
}

// A tab stop that shows nothing: going forward the exit of the field before
// it sends the focus on; reached backwards it passes the focus back at once,
// so the focus never rests where it cannot be seen.
class TArmadilha : public QWidget {
public:
  using QWidget::QWidget;

protected:
  // Only a focus that arrives by Shift+Tab is passed back. One that comes by Tab or from the
  // program stays until something else moves it, so a trap depends on the exit of the field before
  // it for the forward direction.
  void focusInEvent(QFocusEvent* evento) override {
    QWidget::focusInEvent(evento);
    if (evento->reason() == Qt::BacktabFocusReason) focusPreviousChild();
  }
};

// A trap has to be a visible and enabled widget to be a stop of Tab, hence one pixel by one
// instead of a hidden control. Its object name matters: montaOrdem finds three of the traps by
// name.
QWidget* armadilha(const char* nome, QWidget* pai) {
  auto* w = new TArmadilha(pai);
  w->setObjectName(QString::fromLatin1(nome));
  w->setFocusPolicy(Qt::TabFocus);
  w->setFixedSize(1, 1);
  TConvencoesFormulario::MarcaPassagem(w);
  return w;
}

QGridLayout* gradeCompacta(QWidget* pai) {
  auto* g = new QGridLayout(pai);
  g->setContentsMargins(6, 4, 6, 4);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(3);
  return g;
}

// Caption and stored value of the yes/no questions: "Sim" is kept as "1" and "Não" as "2". Five
// groups share this list, and their Valor() goes into the row as it stands, so a change here
// changes what is saved for each of them.
const std::vector<std::pair<QString, std::string>> kSimNao{{QStringLiteral("Sim"), "1"}, {u("Não"), "2"}};

} // namespace

// Builds the form in a fixed order: font, controls, pages, tab order, help numbers, field
// bindings, checks, form conventions, signals and at last the size. The later steps use the
// pointers in c_ that the earlier ones fill, so a new control has to be made before the step that
// first names it.
TfmDadosEstab::TfmDadosEstab(QWidget* parent) : TDialogoCadeia(parent) {
  setObjectName(QStringLiteral("fmDadosEstab"));
  setWindowTitle(u("GDLumo - Informações Referentes ao Estabelecimento"));
  // A dense window: its design font is the small one of the old forms,
  // which the screen rule enlarges on wide screens.
  QFont fonte = font();
  fonte.setPointSizeF(8);
  setFont(fonte);
  convencoes_ = new TConvencoesFormulario(this);

  // The button bar on the left of the establishment's identification, the
  // pages below both across the whole window.
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(6, 6, 6, 6);
  coluna->setSpacing(4);
  auto* topo = new QHBoxLayout;
  topo->setSpacing(6);
  coluna->addLayout(topo);
  auto* barra = new QVBoxLayout;
  barra->setSpacing(4);
  // Each button is added to the bar in the order of the calls and returned, so that c_ can keep
  // it. The & in a caption gives the Alt letter, which must not clash with those of the page tabs.
  auto botao = [this, barra](const char* nome, const char* texto, QStyle::StandardPixmap icone) {
    auto* b = new QPushButton(style()->standardIcon(icone), u(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    barra->addWidget(b);
    return b;
  };
  c_.BtOk = botao("BtOk", "&Ok", QStyle::SP_DialogApplyButton);
  c_.BtVinculos = botao("BtVinculos", "&Vínculos", QStyle::SP_FileDialogDetailedView);
  c_.BtCancelar = botao("BtCancelar", "&Cancelar", QStyle::SP_DialogCancelButton);
  c_.BtAjuda = botao("BtAjuda", "&Ajuda", QStyle::SP_DialogHelpButton);
  c_.BtAjuda->setToolTip(u("Aciona o Ajuda do campo selecionado"));
  c_.BtAjuda->setToolTipDuration(6000);
  barra->addStretch();
  topo->addLayout(barra);
  auto* cabecalho = new QWidget(this);
  // The header is filled by its own method, which lays out its grid on the widget passed in. The
  // stretch of 1 given below lets it take the width that the button bar leaves.
  montaCabecalho(cabecalho);
  topo->addWidget(cabecalho, 1);

  // The pages must exist before ajustaAbas is called, since it sets the font of their tab bar.
  // Until this line changeEvent finds no pages and returns early.
  c_.paginas = new QTabWidget(this);
  c_.paginas->setObjectName(QStringLiteral("pcInformacoes"));
  // Five long captions on one row: the tabs take the narrow face of the
  // font where there is one.
  ajustaAbas();
  c_.paginas->tabBar()->setMouseTracking(true); // hot-tracked tabs
  // A click on a tab takes the focus, as the page control did: the page's
  // first control is not entered (and left) behind the user's back.
  c_.paginas->tabBar()->setFocusPolicy(Qt::StrongFocus);
  // Each page by its Alt letter (the buttons have O, V, C and A), the two
  // continued pages told apart.
  c_.paginas->addTab(montaCadastrais(), u("Informações Ca&dastrais"));
  // The order of the addTab calls fixes the page numbers, 0 for the first and 4 for the union
  // page, which ativaPagina takes. Moving a page changes the meaning of those numbers wherever
  // they are used. Each page is built without a parent and belongs to the tab widget once added.
  c_.paginas->addTab(montaEconomicas(), u("Informações &Econômicas"));
  c_.paginas->addTab(montaEconomicas2(), u("Informações Econômicas (Cont. &1)"));
  c_.paginas->addTab(montaEconomicas3(), u("Informações Econômicas (Cont. &2)"));
  c_.paginas->addTab(montaSindicais(), u("Informações &Sindicais"));
  static const char* const nomesPaginas[] = {"tCadastrais", "tEconomicas", "tEconomicas2", "tEconomicas3",
                                             "tSindicais"};
  // The names go by position, so the array must keep the order of the addTab calls and have an
  // entry for each page. A sixth page without a sixth name would read past its end.
  for (int i = 0; i < c_.paginas->count(); ++i)
    c_.paginas->widget(i)->setObjectName(QString::fromLatin1(nomesPaginas[i]));
  coluna->addWidget(c_.paginas, 1);

  // Comes after the pages are added because montaOrdem looks up traps with findChild, which sees
  // only what already hangs below the form.
  montaOrdem();

  // Help contexts.
  auto contexto = [](QWidget* w, int n) { w->setProperty("helpContext", n); };
  // Each number is stored on the control as the property helpContext. Neighbouring controls may
  // share one, as the area code and the telephone do with 45.
  contexto(c_.deRazao, 117);
  contexto(c_.deLogradouro, 35);
  contexto(c_.deNumero, 36);
  contexto(c_.deComplemento, 37);
  contexto(c_.deBairro, 38);
  contexto(c_.deCEP, 39);
  contexto(c_.deEmail, 40);
  contexto(c_.deMunicipio, 42);
  contexto(c_.deNomeMunicipio, 43);
  contexto(c_.deSiglaUF, 44);
  contexto(c_.deDDD, 45);
  contexto(c_.deTelefone, 45);
  contexto(c_.edTxCNAE, 46);
  contexto(c_.deNatJuridica, 47);
  contexto(c_.edTxNatJuridica, 47);
  contexto(c_.deProprietarios, 53);
  contexto(c_.deDataBase, 54);
  c_.dgPorte->DefineContextoAjuda(55);
  c_.dgOptanteSimples->DefineContextoAjuda(56);
  // The frame around the meal-programme question has a number of its own, 57, while the choice
  // inside it shares 58 with the counts and percentages that depend on it.
  contexto(c_.dgPat->parentWidget(), 57);
  c_.dgPat->DefineContextoAjuda(58);
  contexto(c_.dePATVincMaior5, 58);
  contexto(c_.dePATVincMenor5, 58);
  for (QLineEdit* p : c_.percentuais) contexto(p, 58);
  contexto(c_.cbEncerramento, 60);
  contexto(c_.deDataEncerramento, 61);
  contexto(c_.deUsoEmpresa, 32);
  c_.dgTipoLumo->DefineContextoAjuda(27);
  contexto(c_.mdInscricao, 28);
  contexto(c_.edPrefixo, 29);
  contexto(c_.meCeiVinc, 30);
  c_.dbrTipoInscr->DefineContextoAjuda(115);
  c_.dbrCentralizada->DefineContextoAjuda(125);
  for (QLineEdit* b : c_.cnpjs) contexto(b, 175);
  for (QLineEdit* b : c_.valores) contexto(b, 175);
  contexto(c_.dbeCNPJCentralizada, 175);
  c_.dgEmAtividade->DefineContextoAjuda(171);
  contexto(c_.deCNAE, 193);
  c_.dbrSindicato->DefineContextoAjuda(200);

  // Fields shown by boxes.
  liga(c_.deRazao, "NoRazaoEstabelecimento");
  liga(c_.deUsoEmpresa, "TxUsoEstabelecimento");
  liga(c_.deLogradouro, "EdEstabelecimento");
  liga(c_.deNumero, "NuEnderecoEstabelecimento");
  liga(c_.deComplemento, "TxComplemEstabelecimento");
  liga(c_.deBairro, "NoBairroEstabelecimento");
  liga(c_.deCEP, "CoCepEstabelecimento");
  liga(c_.deMunicipio, "CoMunicipio");
  // The municipality's name and state are locked on the screen but are columns of the row like the
  // code, so they are bound and written back with it. The descriptions of activity and legal
  // nature have no binding in this list.
  liga(c_.deNomeMunicipio, "NoMunicEstabelecimento");
  liga(c_.deSiglaUF, "SgUf");
  liga(c_.deDDD, "NuDDD");
  liga(c_.deTelefone, "NuTelefone");
  liga(c_.deEmail, "TxEmailEstabelecimento");
  liga(c_.deCNAE, "CoCnae2");
  liga(c_.deNatJuridica, "CoNaturezaJuridica");
  liga(c_.deProprietarios, "NuProprietEstabelecimento");
  liga(c_.deDataBase, "MeDataBase");
  liga(c_.deDataEncerramento, "DaEncerramentoAtividade");
  liga(c_.dePATVincMaior5, "NuVinculoPatMaior5");
  liga(c_.dePATVincMenor5, "NuVinculoPatMenor5");
  // Same order as the arrays of names and captions in montaEconomicas3 and as the index of
  // TCriticasEstab::Percentual, from own service at 0 to food agreement at 5. Changing one of them
  // alone would save a percentage under another heading.
  static const char* const percentuais[] = {"PoServicoProprio",   "PoAdmCozinha",    "PoRefeicaoTransportadora",
                                            "PoRefeicaoConvenio", "PoCestaAlimento", "PoAlimentacaoConvenio"};
  for (size_t i = 0; i < c_.percentuais.size(); ++i) liga(c_.percentuais[i], percentuais[i]);
  // Index 0 is the union, 1 the associative, 2 the assistential and 3 the confederative
  // contribution, as in the checks. The four amount boxes are not in this list of bindings, so
  // gravaCaixas does not write them.
  static const char* const cnpjs[] = {"CoCNPJSindical", "CoCNPJAssociativa", "CoCNPJAssistencial",
                                      "CoCNPJConfederativa"};
  for (size_t i = 0; i < c_.cnpjs.size(); ++i) liga(c_.cnpjs[i], cnpjs[i]);
  liga(c_.dbeCNPJCentralizada, "CoCNPJCentralizada");

  // The checks hold a reference to this form and not a copy, so they must not be used after it is
  // gone. As a member they end together with it.
  criticas_ = std::make_unique<TCriticasEstab>(*this);
  convencoes_->DefinePaginas(c_.paginas);
  convencoes_->EncadeiaPaginas();
  convencoes_->DefineBotaoCancelar(c_.BtCancelar);
  convencoes_->DefineBotaoAjuda(c_.BtAjuda);
  // Leaving a field for "&Ok" or "&Vínculos" checks nothing: both check
  // everything anyway.
  convencoes_->IsentaDestino(c_.BtOk);
  convencoes_->IsentaDestino(c_.BtVinculos);
  // Nor for a pick button, which fills the box it stands beside (a click on
  // it leaves the box without checking it either).
  convencoes_->BotaoEscolha(c_.deMunicipio, c_.sbCodMunicipio);
  convencoes_->BotaoEscolha(c_.deCNAE, c_.sbCNAE);
  convencoes_->BotaoEscolha(c_.deNatJuridica, c_.sbNatJuridica);
  // A code's description belongs to the code shown: a code typed over has
  // none until its check gives it one.
  connect(c_.deMunicipio, &QLineEdit::textEdited, this, [this] {
    // textEdited comes only from the user's own editing and not from setText, so a description put
    // in by the program is not wiped when the program also fills the code. Name and state go
    // together, since both come from the one code.
    c_.deNomeMunicipio->clear();
    c_.deSiglaUF->clear();
  });
  // The description is also the context of the connection, so the connection ends when the
  // description is destroyed.
  connect(c_.deCNAE, &QLineEdit::textEdited, c_.edTxCNAE, [this] { c_.edTxCNAE->clear(); });
  connect(c_.deNatJuridica, &QLineEdit::textEdited, c_.edTxNatJuridica, [this] { c_.edTxNatJuridica->clear(); });
  registraSaidas();
  // This signal belongs to the application and reports focus changes in its other windows too, not
  // just in this form. The application outlives the form, which is why the destructor cuts the
  // connection.
  connect(qApp, &QApplication::focusChanged, this, &TfmDadosEstab::focoMudou);

  connect(c_.BtOk, &QPushButton::clicked, this, &TfmDadosEstab::Ok);
  connect(c_.BtVinculos, &QPushButton::clicked, this, &TfmDadosEstab::Vinculos);
  connect(c_.BtCancelar, &QPushButton::clicked, this, &TfmDadosEstab::Cancela);
  connect(c_.BtAjuda, &QPushButton::clicked, this, &TfmDadosEstab::Ajuda);
  // These five choices have handlers of their own, unlike the four passed to guarda below.
  connect(c_.dgTipoLumo, &TGrupoEscolha::Clicado, this, &TfmDadosEstab::tipoLumoClick);
  connect(c_.dbrTipoInscr, &TGrupoEscolha::Clicado, this, &TfmDadosEstab::tipoInscrClick);
  connect(c_.cbEncerramento, &QCheckBox::clicked, this, &TfmDadosEstab::encerramentoClick);
  connect(c_.dgPorte, &TGrupoEscolha::Clicado, this, &TfmDadosEstab::porteClick);
  connect(c_.dgPat, &TGrupoEscolha::Clicado, this, &TfmDadosEstab::patClick);
  // The other choices only store what is chosen.
  auto guarda = [this](TGrupoEscolha* grupo, const char* campo) {
    // The inner function runs long after guarda has returned, so it holds the group and the field
    // name by value. References to the parameters would point at nothing by the time of the first
    // click.
    connect(grupo, &TGrupoEscolha::Clicado, this, [this, grupo, campo] {
      // A click while the row is not being edited changes the button on the screen but stores
      // nothing.
      if (editando()) Define(campo, grupo->Valor());
    });
  };
  guarda(c_.dgEmAtividade, "InAtividadeAnoBase");
  guarda(c_.dgOptanteSimples, "InOptanteSimples");
  guarda(c_.dbrCentralizada, "InCentralizada");
  guarda(c_.dbrSindicato, "InSindicalizada");
  connect(c_.sbCodMunicipio, &QToolButton::clicked, this, &TfmDadosEstab::municipioClick);
  connect(c_.sbCNAE, &QToolButton::clicked, this, &TfmDadosEstab::cnaeClick);
  connect(c_.sbNatJuridica, &QToolButton::clicked, this, &TfmDadosEstab::naturezaClick);

  // Design size; wide screens give it 1024 x 600.
  resize(770, 451);
  // Comes after every box is built: when the rule enlarges the font, changeEvent recalculates the
  // width of the boxes it finds at that moment. TamanhoFixo follows so that it is the resulting
  // size that gets fixed, and not the design size.
  AplicaRegraTela(this, QSize(1024, 600));
  TamanhoFixo(this);
}

// The form's destructor runs before its child controls are deleted, and deleting them can still
// move the focus. With the connection in place focoMudou would then be called on a form already
// half destroyed.
TfmDadosEstab::~TfmDadosEstab() {
  // Closing moves the focus: nothing of the form may run any more.
  disconnect(qApp, nullptr, this, nullptr);
}

// A grid of three rows and three columns: inscription across two columns with the base year beside
// it, then name, own-use text and number of employees, then declaration type, activity and
// closing. These stay in view whichever page is active, and foca relies on them belonging to none.
void TfmDadosEstab::montaCabecalho(QWidget* pai) {
  auto* grade = new QGridLayout(pai);
  grade->setContentsMargins(0, 0, 0, 0);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(2);
  auto linhaDe = [](QGroupBox* grupo) {
    auto* l = new QHBoxLayout(grupo);
    l->setContentsMargins(6, 0, 6, 3);
    l->setSpacing(4);
    return l;
  };
  auto rotulo = [](const QString& texto, QWidget* parceiro, QWidget* dono) {
    auto* l = new QLabel(texto, dono);
    l->setBuddy(parceiro);
    return l;
  };

  // Inscription.
  auto* inscricao = new QGroupBox(u("Inscrição"), pai);
  auto* linhaInscricao = linhaDe(inscricao);
  // The values "1" and "3" are what the column InInscrEstabelecimento holds. mostraCampo compares
  // them as text with the stored value to decide which button is marked.
  c_.dbrTipoInscr = new TGrupoEscolha(u("Tipo"), {{QStringLiteral("CNPJ"), "1"}, {QStringLiteral("CEI"), "3"}}, 2,
                                      inscricao);
  c_.dbrTipoInscr->setObjectName(QStringLiteral("dbrTipoInscr"));
  c_.dbrTipoInscr->setFlat(true);
  c_.mdInscricao = caixaMascara("mdInscricao", "", inscricao);
  c_.mdInscricao->setReadOnly(true);
  largura(c_.mdInscricao, 17);
  c_.edPrefixo = caixa("edPrefixo", 2, inscricao);
  c_.edPrefixo->setReadOnly(true);
  // The key is shown, not typed: no stop of Tab.
  for (QLineEdit* chave : {static_cast<QLineEdit*>(c_.mdInscricao), c_.edPrefixo}) chave->setFocusPolicy(Qt::ClickFocus);
  largura(c_.edPrefixo, 2);
  c_.meCeiVinc = caixaMascara("meCeiVinc", "", inscricao);
  largura(c_.meCeiVinc, 15);
  auto* numeros = new QGridLayout;
  numeros->setHorizontalSpacing(4);
  numeros->setVerticalSpacing(2);
  numeros->addWidget(rotulo(u("Número"), c_.mdInscricao, inscricao), 0, 0);
  numeros->addWidget(c_.mdInscricao, 0, 1);
  numeros->addWidget(rotulo(u("Prefixo"), c_.edPrefixo, inscricao), 0, 2);
  numeros->addWidget(c_.edPrefixo, 0, 3);
  c_.lbCeiVinc = rotulo(u("CEI Vinculado"), c_.meCeiVinc, inscricao);
  numeros->addWidget(c_.lbCeiVinc, 1, 0);
  numeros->addWidget(c_.meCeiVinc, 1, 1);
  // The buddy link does not carry the enabled state over, so box and label are disabled
  // separately. Code that enables the one has to enable the other as well.
  c_.meCeiVinc->setEnabled(false);
  c_.lbCeiVinc->setEnabled(false);
  linhaInscricao->addWidget(c_.dbrTipoInscr);
  linhaInscricao->addLayout(numeros);
  // Left out of the layout and hidden, so it takes no room; the group still owns and frees it.
  c_.edTipodeInscricao = caixa("edTipodeInscricao", 0, inscricao);
  c_.edTipodeInscricao->setReadOnly(true);
  c_.edTipodeInscricao->hide();
  linhaInscricao->addStretch();
  grade->addWidget(inscricao, 0, 0, 1, 2);

  c_.paAnoBase = new QLabel(pai);
  c_.paAnoBase->setObjectName(QStringLiteral("paAnoBase"));
  c_.paAnoBase->setFrameShape(QFrame::Panel);
  c_.paAnoBase->setFrameShadow(QFrame::Sunken);
  c_.paAnoBase->setAlignment(Qt::AlignCenter);
  // Only the weight is set on this font. Family and size are still inherited from the form, so the
  // year grows with the rest when the screen rule enlarges the font.
  QFont negrito;
  negrito.setBold(true);
  c_.paAnoBase->setFont(negrito);
  grade->addWidget(c_.paAnoBase, 0, 2);

  // Name, own-use text, number of employees.
  auto* razao = new QGroupBox(u("Razão Social "), pai);
  c_.deRazao = caixa("deRazao", 52, razao);
  ForcaMaiusculas(c_.deRazao);
  linhaDe(razao)->addWidget(c_.deRazao);
  grade->addWidget(razao, 1, 0);
  auto* uso = new QGroupBox(u("Para Uso da Empresa"), pai);
  c_.deUsoEmpresa = caixa("deUsoEmpresa", 12, uso);
  ForcaMaiusculas(c_.deUsoEmpresa);
  largura(c_.deUsoEmpresa, 13);
  linhaDe(uso)->addWidget(c_.deUsoEmpresa);
  grade->addWidget(uso, 1, 1);
  auto* total = new QGroupBox(u("Total Empregados"), pai);
  c_.edTotalEmpreg = caixa("edTotalEmpreg", 0, total);
  c_.edTotalEmpreg->setReadOnly(true);
  c_.edTotalEmpreg->setAlignment(Qt::AlignRight);
  c_.edTotalEmpreg->setToolTip(u("Mostra o Total de Empregados Cadastrados"));
  c_.edTotalEmpreg->setToolTipDuration(6000);
  // The count is shown and not typed. It has no binding to a column in the constructor's list, so
  // gravaCaixas does not save it.
  DefineEstadoCaixa(c_.edTotalEmpreg, EstadoCaixa::Bloqueada);
  largura(c_.edTotalEmpreg, 7);
  linhaDe(total)->addWidget(c_.edTotalEmpreg);
  grade->addWidget(total, 1, 2);

  // Declaration type, activity, closing.
  c_.dgTipoLumo = new TGrupoEscolha(u("Tipo de Declaração"),
                                    {{QStringLiteral("Com Empregados"), "0"}, {QStringLiteral("Sem Empregados"), "1"}},
                                    1, pai);
  c_.dgTipoLumo->setObjectName(QStringLiteral("dgTipoLumo"));
  grade->addWidget(c_.dgTipoLumo, 2, 0);
  c_.dgEmAtividade = new TGrupoEscolha(u("Exerceu atividade"), kSimNao, 2, pai);
  c_.dgEmAtividade->setObjectName(QStringLiteral("dgEmAtividade"));
  // The question ends inside its frame, after the answers.
  auto* noAno = new QLabel(u("no ano-base"), c_.dgEmAtividade);
  noAno->setObjectName(QStringLiteral("paNoAnoBase"));
  // The two answers fill columns 0 and 1 of the group's own grid, so the label goes to column 2 of
  // the same row. Should the group use another kind of layout, the cast gives null and the label
  // gets no place in it.
  if (auto* itens = qobject_cast<QGridLayout*>(c_.dgEmAtividade->layout()))
    itens->addWidget(noAno, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
  grade->addWidget(c_.dgEmAtividade, 2, 1);

  auto* encerramento = new QGroupBox(u("Encerramento Atividades"), pai);
  auto* gradeEnc = gradeCompacta(encerramento);
  gradeEnc->setContentsMargins(6, 0, 6, 3);
  gradeEnc->setVerticalSpacing(0);
  gradeEnc->setHorizontalSpacing(4);
  c_.cbEncerramento = new QCheckBox(u("Encerrou as Atividades"), encerramento);
  c_.cbEncerramento->setObjectName(QStringLiteral("cbEncerramento"));
  c_.deDataEncerramento = caixaMascara("deDataEncerramento", "99/99/9999;0;", encerramento);
  // The length counts the separators: 8 digits and 2 slashes make 10. The other masked boxes
  // follow the same rule, such as 9 for the postal code 99999-999 and 8 for the municipality
  // 99-99999.
  c_.deDataEncerramento->setMaxLength(10);
  largura(c_.deDataEncerramento, 10);
  gradeEnc->addWidget(c_.cbEncerramento, 0, 0, 1, 2);
  gradeEnc->addWidget(c_.deDataEncerramento, 1, 0);
  // QLabel breaks a line at the line feed alone, so the carriage return is taken out of the
  // caption first.
  auto* rotuloData =
      new QLabel(u("Data de Encerramento\r\n(DD/MM/AAAA)").replace(u("\r\n"), u("\n")), encerramento);
  rotuloData->setBuddy(c_.deDataEncerramento);
  gradeEnc->addWidget(rotuloData, 1, 1);
  grade->addWidget(encerramento, 2, 2);
  grade->setColumnStretch(0, 1);
}

// Returns the page without a parent, as do the other page builders; addTab then takes it over. The
// page must be added in the end, since nothing else would free it.
QWidget* TfmDadosEstab::montaCadastrais() {
  auto* pagina = new QWidget;
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(6, 4, 6, 4);
  coluna->setSpacing(4);

  auto* endereco = new QGroupBox(u("Endereço"), pagina);
  auto* g = gradeCompacta(endereco);
  c_.deLogradouro = caixa("deLogradouro", 40, endereco);
  c_.deNumero = caixa("deNumero", 6, endereco);
  c_.deComplemento = caixa("deComplemento", 21, endereco);
  c_.deBairro = caixa("deBairro", 19, endereco);
  c_.deCEP = caixaMascara("deCEP", "99999-999;0;", endereco);
  c_.deCEP->setMaxLength(9);
  // The number is not among these boxes: it keeps the letters as they are typed.
  for (QLineEdit* b : {c_.deLogradouro, c_.deComplemento, c_.deBairro}) ForcaMaiusculas(b);
  largura(c_.deNumero, 6);
  largura(c_.deComplemento, 21);
  largura(c_.deBairro, 19);
  largura(c_.deCEP, 9);
  sobre(g, 0, 0, u("Logradouro ( rua, avenida, praça, ... )"), c_.deLogradouro, 2);
  sobre(g, 0, 2, u("Número"), c_.deNumero, 1, Qt::AlignLeft);
  sobre(g, 1, 0, u("Complemento ( apto, sala... )"), c_.deComplemento, 1, Qt::AlignLeft);
  sobre(g, 1, 1, u("Bairro/Distrito"), c_.deBairro, 1, Qt::AlignLeft);
  sobre(g, 1, 2, u("CEP"), c_.deCEP, 1, Qt::AlignLeft);
  g->setColumnStretch(1, 1);
  coluna->addWidget(endereco);

  auto* linha = new QHBoxLayout;
  auto* municipio = new QGroupBox(u("Município"), pagina);
  auto* gm = gradeCompacta(municipio);
  c_.deMunicipio = caixaMascara("deMunicipio", "99-99999;0;", municipio);
  c_.deMunicipio->setMaxLength(8);
  largura(c_.deMunicipio, 8);
  c_.sbCodMunicipio = botaoEscolha("sbCodMunicipio", municipio);
  c_.deNomeMunicipio = caixa("deNomeMunicipio", 30, municipio);
  c_.deSiglaUF = caixa("deSiglaUF", 2, municipio);
  for (QLineEdit* b : {c_.deNomeMunicipio, c_.deSiglaUF}) DefineEstadoCaixa(b, EstadoCaixa::Bloqueada);
  DicaQuandoCortado(c_.deNomeMunicipio);
  largura(c_.deSiglaUF, 2);
  // Box and pick button sit in one small widget without margins, so that they fill a single cell
  // and stay side by side. Both were made as children of the group and move to this widget before
  // its row is filled.
  auto* codigo = new QWidget(municipio);
  auto* linhaCodigo = new QHBoxLayout(codigo);
  linhaCodigo->setContentsMargins(0, 0, 0, 0);
  linhaCodigo->setSpacing(2);
  c_.deMunicipio->setParent(codigo);
  c_.sbCodMunicipio->setParent(codigo);
  linhaCodigo->addWidget(c_.deMunicipio);
  linhaCodigo->addWidget(c_.sbCodMunicipio);
  // The label is placed by hand because sobre would make the whole widget its buddy, and that
  // widget takes no focus. The buddy here is the code box itself.
  auto* rotuloCodigo = new QLabel(u("Código"), municipio);
  rotuloCodigo->setBuddy(c_.deMunicipio);
  // The label sits outside the box's own row, where a screen reader does not
  // look for the box's name.
  c_.deMunicipio->setAccessibleName(rotuloCodigo->text());
  auto* celula = new QVBoxLayout;
  celula->setSpacing(1);
  celula->addWidget(rotuloCodigo);
  celula->addWidget(codigo);
  gm->addLayout(celula, 0, 0);
  sobre(gm, 0, 1, u("Nome"), c_.deNomeMunicipio);
  sobre(gm, 0, 2, u("UF"), c_.deSiglaUF);
  gm->setColumnStretch(1, 1);
  linha->addWidget(municipio, 1);

  auto* telefone = new QGroupBox(u("Telefone Estabelecimento "), pagina);
  auto* gt = gradeCompacta(telefone);
  c_.deDDD = caixa("deDDD", 2, telefone);
  c_.deTelefone = caixa("deTelefone", 8, telefone);
  // The width allows one digit more than the length limit, 3 for the area code's 2 and 9 for the
  // telephone's 8, so a full box still has room for the cursor.
  largura(c_.deDDD, 3);
  largura(c_.deTelefone, 9);
  sobre(gt, 0, 0, u("DDD"), c_.deDDD);
  sobre(gt, 0, 1, u("Número"), c_.deTelefone);
  linha->addWidget(telefone);
  coluna->addLayout(linha);

  auto* gradeEmail = new QGridLayout;
  gradeEmail->setContentsMargins(6, 0, 6, 0);
  c_.deEmail = caixa("deEmail", 45, pagina);
  ForcaMinusculas(c_.deEmail);
  sobre(gradeEmail, 0, 0, u("E-mail do Estabelecimento"), c_.deEmail);
  // The trap follows the e-mail, the last field of the page. Controls on pages behind are hidden
  // and Tab skips them, so without this stop a Tab from the e-mail would jump past the remaining
  // pages' fields to whatever comes next in view.
  c_.InfCadDummy = armadilha("InfCadDummy", pagina);
  gradeEmail->addWidget(c_.InfCadDummy, 0, 1);
  gradeEmail->setColumnStretch(0, 1);
  coluna->addLayout(gradeEmail);
  coluna->addStretch();
  return pagina;
}

QWidget* TfmDadosEstab::montaEconomicas() {
  auto* pagina = new QWidget;
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(6, 4, 6, 4);
  coluna->setSpacing(4);
  // A code box with its pick button and the code's description.
  auto codigoDescricao = [&](const char* titulo, TCaixaMascara*& codigo, const char* nomeCodigo, const char* mascara,
                             int tamanho, QToolButton*& escolha, const char* nomeEscolha, QWidget* descricao,
                             const char* rotuloDescricao) {
    // The code box and the button are made here and handed back through the reference parameters,
    // which are members of c_. The description comes ready from the caller, because one group uses
    // a text of several lines and the other a single-line box.
    auto* grupo = new QGroupBox(u(titulo), pagina);
    // No taller than its contents: the room below goes to the page's end.
    grupo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* linha = new QHBoxLayout(grupo);
    linha->setContentsMargins(6, 2, 6, 4);
    linha->setSpacing(2);
    codigo = caixaMascara(nomeCodigo, mascara, grupo);
    codigo->setMaxLength(tamanho);
    largura(codigo, tamanho);
    escolha = botaoEscolha(nomeEscolha, grupo);
    // A description of several lines stands beside the code's first line.
    linha->addWidget(codigo, 0, Qt::AlignTop);
    linha->addWidget(escolha, 0, Qt::AlignTop);
    linha->addSpacing(10);
    auto* rotulo = new QLabel(u(rotuloDescricao), grupo);
    rotulo->setBuddy(descricao);
    // A label centres its text vertically. Given at least the height of the code box, its text
    // stands level with the code even when the description beside it is several lines high.
    rotulo->setMinimumHeight(codigo->sizeHint().height());
    linha->addWidget(rotulo, 0, Qt::AlignTop);
    // Adding the description to the layout makes the group its parent. Until then the activity
    // text belongs to the form and the single-line box to nobody.
    linha->addWidget(descricao, 1);
    coluna->addWidget(grupo);
  };
  auto descricaoCaixa = [](const char* nome) {
    // The box starts without a parent, so it must be passed on to codigoDescricao, whose layout
    // gives it one.
    QLineEdit* descricao = caixa(nome, 0, nullptr);
    DefineEstadoCaixa(descricao, EstadoCaixa::Bloqueada);
    DicaQuandoCortado(descricao);
    descricao->setCursorPosition(0);
    return descricao;
  };
  // Made with the form as its parent, so that it already has the form's small font when its height
  // is measured. The page would not do as a parent here: it has none itself yet, and so has not
  // received that font.
  c_.edTxCNAE = descricaoAtividade(this);
  codigoDescricao("Atividade Econômica (CNAE)", c_.deCNAE, "deCNAE", "99.99-9/99;0;", 10, c_.sbCNAE, "sbCNAE",
                  c_.edTxCNAE, "Classificação ");
  c_.edTxNatJuridica = descricaoCaixa("edTxNatJuridica");
  codigoDescricao("Natureza Jurídica", c_.deNatJuridica, "deNatJuridica", "999-9;0;", 5, c_.sbNatJuridica,
                  "sbNatJuridica", c_.edTxNatJuridica, "Descrição");

  auto* linha = new QHBoxLayout;
  auto* proprietarios = new QGroupBox(u("Proprietários"), pagina);
  auto* gp = gradeCompacta(proprietarios);
  c_.deProprietarios = caixa("deProprietarios", 2, proprietarios);
  largura(c_.deProprietarios, 3);
  sobre(gp, 0, 0, u("Informe o número de proprietários"), c_.deProprietarios, 1, Qt::AlignLeft);
  linha->addWidget(proprietarios, 1);
  auto* dataBase = new QGroupBox(u("Data-Base"), pagina);
  auto* gd = gradeCompacta(dataBase);
  gd->addWidget(new QLabel(u("Informe a Data-Base da maioria dos empregados"), dataBase), 0, 0, 1, 2);
  c_.deDataBase = caixa("deDataBase", 2, dataBase);
  largura(c_.deDataBase, 3);
  auto* mes = new QLabel(u("Mês"), dataBase);
  mes->setBuddy(c_.deDataBase);
  gd->addWidget(mes, 1, 0);
  gd->addWidget(c_.deDataBase, 1, 1, Qt::AlignLeft);
  gd->setColumnStretch(1, 1);
  linha->addWidget(dataBase, 1);
  coluna->addLayout(linha);
  coluna->addStretch();
  return pagina;
}

// Holds the size of the establishment, the simplified tax option and the meal-programme question.
// The counts and percentages that go with the last are on the next page, in the panel paPAT.
QWidget* TfmDadosEstab::montaEconomicas2() {
  auto* pagina = new QWidget;
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(6, 4, 6, 4);
  coluna->setSpacing(6);
  auto* linha = new QHBoxLayout;
  // The second text of each item is the value stored in InPorte. The captions may be reworded, but
  // changing a value would leave rows already saved with another meaning or with no button marked.
  c_.dgPorte = new TGrupoEscolha(u("Porte do Estabelecimento"),
                                 {{u("Microempresa"), "1"},
                                  {u("Empresa de Pequeno Porte"), "2"},
                                  {u("Empresa/orgão não classificados nos ítens anteriores"), "3"},
                                  {u("Microempreendedor Individual"), "4"}},
                                 1, pagina);
  c_.dgPorte->setObjectName(QStringLiteral("dgPorte"));
  linha->addWidget(c_.dgPorte, 0, Qt::AlignTop);
  c_.dgOptanteSimples = new TGrupoEscolha(u("Optante pelo Simples"), kSimNao, 1, pagina);
  c_.dgOptanteSimples->setObjectName(QStringLiteral("dgOptanteSimples"));
  linha->addWidget(c_.dgOptanteSimples, 1, Qt::AlignTop);
  coluna->addLayout(linha);
  // The items of both groups in a plain font, the titles as the others.
  for (TGrupoEscolha* g : {c_.dgPorte, c_.dgOptanteSimples})
    for (int i = 0; i < g->Quantidade(); ++i) {
      // Only the weight is set, so the items still follow the form when its font grows.
      QFont simples;
      simples.setBold(false);
      g->Botao(i)->setFont(simples);
    }

  auto* pat = new QGroupBox(u("Programa de Alimentação do Trabalhador (PAT)"), pagina);
  pat->setObjectName(QStringLiteral("gbPAT"));
  auto* linhaPat = new QHBoxLayout(pat);
  linhaPat->setContentsMargins(6, 2, 6, 4);
  linhaPat->addWidget(new QLabel(u(" Informe se a empresa participa do PAT."), pat));
  // The caption is empty because the surrounding frame already carries the programme's name.
  c_.dgPat = new TGrupoEscolha(QString(), kSimNao, 2, pat);
  c_.dgPat->setObjectName(QStringLiteral("dgPat"));
  linhaPat->addWidget(c_.dgPat);
  linhaPat->addStretch();
  coluna->addWidget(pat);
  auto* armadilhas = new QHBoxLayout;
  // montaOrdem puts both traps directly after the buttons of dgPat, in the order in which they are
  // made here. It finds them by these names, so a rename has to be made in both places.
  armadilhas->addWidget(armadilha("tabDummy", pagina));
  armadilhas->addWidget(armadilha("Dummy", pagina));
  armadilhas->addStretch();
  coluna->addLayout(armadilhas);
  coluna->addStretch();
  return pagina;
}

QWidget* TfmDadosEstab::montaEconomicas3() {
  auto* pagina = new QWidget;
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(6, 4, 6, 4);
  auto* grupo = new QGroupBox(u("Número de Trabalhadores Beneficiados pelo PAT"), pagina);
  auto* dentro = new QVBoxLayout(grupo);
  dentro->setContentsMargins(2, 2, 2, 2);
  c_.paPAT = new QWidget(grupo);
  c_.paPAT->setObjectName(QStringLiteral("paPAT"));
  // Disabling the panel disables the two counts and the six percentages in one step, and they
  // begin that way. Enabling a single box has no effect while the panel is off.
  c_.paPAT->setEnabled(false);
  dentro->addWidget(c_.paPAT);
  auto* g = gradeCompacta(c_.paPAT);
  g->setVerticalSpacing(6);
  c_.dePATVincMaior5 = caixa("dePATVincMaior5", 6, c_.paPAT);
  c_.dePATVincMenor5 = caixa("dePATVincMenor5", 6, c_.paPAT);
  for (QLineEdit* b : {c_.dePATVincMaior5, c_.dePATVincMenor5}) largura(b, 7);
  sobre(g, 0, 0, u("Trabalhadores com mais\r\nde 5 salários mínimos").replace(u("\r\n"), u("\n")),
        c_.dePATVincMaior5, 1, Qt::AlignLeft);
  sobre(g, 0, 1, u("Trabalhadores com menos/igual\r\na 5 salários mínimos").replace(u("\r\n"), u("\n")),
        c_.dePATVincMenor5, 1, Qt::AlignLeft);
  // In the order of their checks; laid out as the form always showed them.
  static const char* const nomes[] = {"deServProprio",      "deAdmCozinha",    "deRefeicaoTransportadora",
                                      "deRefeicaoConvenio", "deCestaAlimento", "deAlimentacaoConvenio"};
  static const char* const rotulos[] = {"Serviço Próprio (%)",  "Administração de Cozinhas (%)",
                                        "Refeições Transportadas (%)", "Refeição Convênio (%)",
                                        "Cesta de Alimentos (%)", "Alimentação Convênio (%)"};
  // Row 0 holds the two counts, and the percentages follow three to a row. Index 4 goes to row 1 +
  // 4 / 3 = 2 and column 4 % 3 = 1, and index 0 to row 1, column 0.
  for (size_t i = 0; i < c_.percentuais.size(); ++i) {
    c_.percentuais[i] = caixa(nomes[i], 3, c_.paPAT);
    largura(c_.percentuais[i], 4);
    const int n = static_cast<int>(i);
    sobre(g, 1 + n / 3, n % 3, u(rotulos[i]), c_.percentuais[i], 1, Qt::AlignLeft);
  }
  // Column 3 is empty and takes the spare width, which keeps the three columns of boxes together
  // at the left.
  g->setColumnStretch(3, 1);
  coluna->addWidget(grupo);
  // The trap is a child of the page and not of paPAT, so it remains a stop of Tab while the panel
  // is disabled.
  coluna->addWidget(armadilha("tabDummy2", pagina));
  coluna->addStretch();
  return pagina;
}

QWidget* TfmDadosEstab::montaSindicais() {
  auto* pagina = new QWidget;
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(6, 4, 6, 4);
  auto* grupo = new QGroupBox(u("Informações Sindicais Patronais"), pagina);
  coluna->addWidget(grupo);
  coluna->addStretch();
  auto* g = gradeCompacta(grupo);
  g->setVerticalSpacing(2);

  auto* pergunta =
      new QLabel(u("O recolhimento da Contribuição Sindical foi centralizado em outro estabelecimento (matriz/filial)?"),
                 grupo);
  pergunta->setWordWrap(true);
  g->addWidget(pergunta, 0, 0, 1, 2);
  c_.dbrCentralizada = new TGrupoEscolha(QString(), kSimNao, 2, grupo);
  c_.dbrCentralizada->setObjectName(QStringLiteral("dbrCentralizada"));
  g->addWidget(c_.dbrCentralizada, 0, 2);

  auto cnpj = [grupo](const char* nome) {
    // Full width for the mask's 18 characters, the 14 digits of a CNPJ and 4 separators.
    auto* c = caixaMascara(nome, "99.999.999/9999-99;0;", grupo);
    largura(c, 18);
    return c;
  };
  auto rotulo = [grupo, g](int linha, const QString& texto, QWidget* parceiro) {
    auto* l = new QLabel(texto, grupo);
    l->setBuddy(parceiro);
    g->addWidget(l, linha, 0);
  };
  c_.dbeCNPJCentralizada = cnpj("dbeCNPJCentralizada");
  rotulo(1, u("Estabelecimento Centralizador"), c_.dbeCNPJCentralizada);
  // The box has a small caption of its own beside it, so both share a row layout within one cell.
  // The buddy label at the left of the grid still points to the box.
  auto* linhaCentral = new QHBoxLayout;
  linhaCentral->setSpacing(4);
  linhaCentral->addWidget(new QLabel(QStringLiteral("CNPJ"), grupo));
  linhaCentral->addWidget(c_.dbeCNPJCentralizada);
  linhaCentral->addStretch();
  g->addLayout(linhaCentral, 1, 1);

  g->addWidget(new QLabel(u("CNPJ da entidade sindical beneficiária"), grupo), 2, 1);
  g->addWidget(new QLabel(u("Valor Total Recolhido (R$)"), grupo), 2, 2);
  static const char* const nomesCnpj[] = {"deSindical", "deAssociativa", "deAssistencial", "deConfederativa"};
  static const char* const nomesValor[] = {"deValorSindical", "deValorAssociativa", "deValorAssistencial",
                                           "deValorConfederativa"};
  // CNPJ and amount with the same index belong to the same contribution. They are made together
  // here and placed in the grid afterwards, because the affiliation question stands between the
  // first and the second.
  for (size_t i = 0; i < 4; ++i) {
    c_.cnpjs[i] = cnpj(nomesCnpj[i]);
    c_.valores[i] = caixa(nomesValor[i], 0, grupo);
    // The box was made with size 0, so it has no maximum length of its own. What can be typed is
    // limited here, and what can be pasted is ruled by the money kind set below.
    LimitaDigitacao(c_.valores[i], 12);
    platform::keyboard::setPasteKind(c_.valores[i], platform::keyboard::PasteKind::Money);
    c_.valores[i]->setAlignment(Qt::AlignRight);
    largura(c_.valores[i], 14);
  }
  // Puts label, CNPJ and amount of one contribution in columns 0, 1 and 2 of the given row.
  auto contribuicao = [&](int linha, size_t i, const QString& titulo) {
    rotulo(linha, titulo, c_.cnpjs[i]);
    g->addWidget(c_.cnpjs[i], linha, 1, Qt::AlignLeft);
    g->addWidget(c_.valores[i], linha, 2, Qt::AlignLeft);
  };
  // Row 4 is left for the affiliation question, so indexes 0 to 3 go to rows 3, 5, 6 and 7.
  contribuicao(3, 0, u("Contribuição (Tributo) Sindical"));
  auto* filiada = new QLabel(u("Empresa é Filiada a Sindicato?"), grupo);
  g->addWidget(filiada, 4, 0);
  c_.dbrSindicato = new TGrupoEscolha(QString(), kSimNao, 2, grupo);
  c_.dbrSindicato->setObjectName(QStringLiteral("dbrSindicato"));
  g->addWidget(c_.dbrSindicato, 4, 1, Qt::AlignLeft);
  contribuicao(5, 1, u("             Contribuição Associativa\r\n(Mensalidade Sindical do Filiado)")
                         .replace(u("\r\n"), u("\n")));
  contribuicao(6, 2, u("Contribuição Assistencial"));
  contribuicao(7, 3, u("Contribuição Confederativa"));
  g->setColumnStretch(3, 1);
  return pagina;
}

// Collects the controls in one list and links each to the next, so that Tab follows the order of
// the list and not the order in which they were made. A control left out keeps a place that
// depends on when it was created, so a new one should be added here too.
void TfmDadosEstab::montaOrdem() {
  std::vector<QWidget*> ordem{c_.deUsoEmpresa};
  // A group is no stop of its own: each of its buttons goes into the list, in the order of the
  // items.
  auto grupo = [&ordem](TGrupoEscolha* g) {
    for (int i = 0; i < g->Quantidade(); ++i) ordem.push_back(g->Botao(i));
  };
  grupo(c_.dgTipoLumo);
  // The tabs before the pages' fields: Tab from a tab clicked goes to the
  // first field of its page (those of the pages behind are hidden), and
  // Shift+Tab from there back to the tabs.
  for (QWidget* w : std::initializer_list<QWidget*>{c_.deRazao, c_.edTotalEmpreg, c_.cbEncerramento,
                                                    c_.deDataEncerramento, c_.paginas->tabBar(),
                                                    c_.deLogradouro, c_.deNumero,
                                                    c_.deComplemento, c_.deBairro, c_.deCEP, c_.deMunicipio,
                                                    c_.sbCodMunicipio, c_.deNomeMunicipio, c_.deSiglaUF, c_.deDDD,
                                                    c_.deTelefone, c_.deEmail, c_.InfCadDummy, c_.deCNAE,
                                                    c_.sbCNAE, c_.edTxCNAE, c_.deNatJuridica, c_.sbNatJuridica,
                                                    c_.edTxNatJuridica, c_.deProprietarios, c_.deDataBase})
    ordem.push_back(w);
  grupo(c_.dgPorte);
  grupo(c_.dgOptanteSimples);
  grupo(c_.dgPat);
  // This trap and the two others looked up here are not kept in c_. The names must match those
  // given to armadilha, as a wrong one gives null and breaks the chain at this point.
  ordem.push_back(findChild<QWidget*>(QStringLiteral("tabDummy")));
  ordem.push_back(findChild<QWidget*>(QStringLiteral("Dummy")));
  ordem.push_back(c_.dePATVincMaior5);
  ordem.push_back(c_.dePATVincMenor5);
  for (QLineEdit* p : c_.percentuais) ordem.push_back(p);
  ordem.push_back(findChild<QWidget*>(QStringLiteral("tabDummy2")));
  grupo(c_.dbrCentralizada);
  ordem.push_back(c_.dbeCNPJCentralizada);
  ordem.push_back(c_.cnpjs[0]);
  ordem.push_back(c_.valores[0]);
  grupo(c_.dbrSindicato);
  // Starts at 1 because the union contribution is already in the list, before the affiliation
  // question. CNPJ and amount alternate, so the user fills in one contribution before going on to
  // the next.
  for (size_t i = 1; i < 4; ++i) {
    ordem.push_back(c_.cnpjs[i]);
    ordem.push_back(c_.valores[i]);
  }
  for (QWidget* w : {static_cast<QWidget*>(c_.BtOk), static_cast<QWidget*>(c_.BtVinculos),
                     static_cast<QWidget*>(c_.BtCancelar), static_cast<QWidget*>(c_.BtAjuda)})
    ordem.push_back(w);
  grupo(c_.dgEmAtividade);
  grupo(c_.dbrTipoInscr);
  // The inscription number and the prefix are in the chain although Tab passes over them: their
  // focus policy accepts only a click. From a clicked one, Tab still has a defined next stop.
  ordem.push_back(c_.mdInscricao);
  ordem.push_back(c_.edPrefixo);
  ordem.push_back(c_.meCeiVinc);
  // Works from front to back, because each call places the second control right after the first.
  // Done in another order, a later call could pull apart a pair already linked.
  for (size_t i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

// The tabs get a copy of the form's font with a narrower stretch. The copy brings its size along
// and would stay small when the form's font grows, so changeEvent calls this again.
void TfmDadosEstab::ajustaAbas() {
  QFont abas = font();
  abas.setStretch(QFont::Condensed);
  c_.paginas->tabBar()->setFont(abas);
}

void TfmDadosEstab::changeEvent(QEvent* evento) {
  TDialogoCadeia::changeEvent(evento);
  // Setting the font in the constructor can raise this event before any control exists, so null
  // pages are an expected case here.
  if (evento->type() != QEvent::FontChange || !c_.paginas) return;
  ajustaAbas();
  const int digito = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
  // Goes through the line boxes at any depth below the form. One that never went through largura
  // has no such property, reads as 0 and keeps its width. A box of 6 characters grows from 56 to
  // 74 pixels when a digit goes from 7 to 10.
  for (QLineEdit* caixaLargura : findChildren<QLineEdit*>()) {
    const int caracteres = caixaLargura->property("caracteres").toInt();
    if (caracteres > 0) caixaLargura->setFixedWidth(digito * caracteres + 14);
  }
}

// Nothing stops a field from being bound to several boxes; mostraCampo goes through the whole list
// and updates each of them.
void TfmDadosEstab::liga(QLineEdit* caixaCampo, const char* campo) { ligacoes_.push_back({caixaCampo, campo}); }

// The table belongs to the data module and is shared, so this is whatever row its cursor stands
// on. Unlike Valor and editando, which answer empty or false without the module, this throws; its
// callers here ask editando first.
platform::table::Table& TfmDadosEstab::linha() const {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return dm->ta8Empresa;
}

// Only the Edit state counts. In any other state, or without the data module, Define and
// gravaCaixas do nothing.
bool TfmDadosEstab::editando() const {
  TdmEntradaDados* dm = dmEntradaDados();
  return dm && dm->ta8Empresa.state() == platform::table::TableState::Edit;
}

std::string TfmDadosEstab::Valor(const char* campo) const {
  // Without its row the cursor stands on another one: nothing of it is read.
  if (!carregado_) return {};
  TdmEntradaDados* dm = dmEntradaDados();
  // An empty answer can mean an empty field, a closed table, no data module or no row loaded; the
  // caller cannot tell which. The text is in code page 1252 and has to be converted before it is
  // shown.
  return dm && dm->ta8Empresa.active() ? dm->ta8Empresa.value(campo) : std::string();
}

// Writes the value to the row and then shows it in the controls bound to the field. Outside
// editing the call is dropped without a message, so a caller that depends on the write has to
// check editando itself.
void TfmDadosEstab::Define(const char* campo, const std::string& valor) {
  if (!editando()) return;
  linha().setValue(campo, valor);
  mostraCampo(campo);
}

void TfmDadosEstab::mostraCampo(const char* campo) {
  const std::string valor = Valor(campo);
  const QString texto = platform::cp1252ToQString(valor);
  for (const Ligacao& l : ligacoes_) {
    if (!platform::table::sameName(l.campo, campo)) continue;
    // A masked box is compared and set by its value and not by its text, which may carry the
    // mask's separators. Compared by text, an unchanged code could look different each time.
    if (auto* m = qobject_cast<TCaixaMascara*>(l.caixa)) {
      // Equal values are not written again: setting a box's text moves its cursor to the end and
      // drops the selection, which would disturb a user who is in that box.
      if (m->Valor() != texto) m->DefineValor(texto);
    } else if (l.caixa->text() != texto) {
      l.caixa->setText(texto);
    }
  }
  // The choices bound to fields show the value, or nothing for one outside
  // their items.
  const std::pair<TGrupoEscolha*, const char*> escolhas[] = {
      {c_.dbrTipoInscr, "InInscrEstabelecimento"}, {c_.dgTipoLumo, "InLumoNegEstabelecimento"},
      {c_.dgEmAtividade, "InAtividadeAnoBase"},    {c_.dgPorte, "InPorte"},
      {c_.dgOptanteSimples, "InOptanteSimples"},  {c_.dgPat, "InParticipaPAT"},
      {c_.dbrCentralizada, "InCentralizada"},     {c_.dbrSindicato, "InSindicalizada"}};
  for (const auto& [grupo, nome] : escolhas)
    if (platform::table::sameName(nome, campo) && grupo->Valor() != valor) grupo->DefineValor(valor);
}

// Takes what the bound boxes show into the row, locked ones included. It writes to the table
// directly and not through Define, so no box is redrawn while others still wait to be read. The
// choices are not among the boxes; those passed to guarda are stored when clicked.
void TfmDadosEstab::gravaCaixas() {
  if (!editando()) return;
  platform::table::Table& t = linha();
  for (const Ligacao& l : ligacoes_) {
    auto* m = qobject_cast<TCaixaMascara*>(l.caixa);
    // The same distinction as in mostraCampo: a masked box gives its value and a plain one its
    // text.
    const QString texto = m ? m->Valor() : l.caixa->text();
    t.setValue(l.campo, TextoDaCaixa(texto));
  }
}

bool TfmDadosEstab::PermiteMudarPagina() const { return convencoes_->PermiteMudarPagina(); }

void TfmDadosEstab::ativaPagina(int pagina) {
  // Numbers outside the pages are ignored, so the -1 of a Recusa simply leaves the current page in
  // front.
  if (pagina >= 0 && pagina < c_.paginas->count()) c_.paginas->setCurrentIndex(pagina);
}

// The program moves the focus: the page of the control comes forward first.
void TfmDadosEstab::foca(QWidget* controle) {
  // Null leaves the focus where it is, which is what a Recusa without a control asks for.
  if (!controle) return;
  // A control of the header or of the button bar lies on no page, so the page stays as it is. For
  // the others the page must come first, since a control on a hidden page cannot take the focus at
  // once.
  for (int i = 0; i < c_.paginas->count(); ++i)
    if (c_.paginas->widget(i)->isAncestorOf(controle)) ativaPagina(i);
  // The reason given is not that of Shift+Tab, so a trap that receives the focus from here keeps
  // it instead of passing it back.
  controle->setFocus(Qt::OtherFocusReason);
  // What the clerk types there replaces what it shows.
  if (auto* caixa = qobject_cast<QLineEdit*>(controle)) caixa->selectAll();
}

void TfmDadosEstab::segue(QWidget* controle) {
  // The move is made only when SegueAdiante answers true; otherwise the focus is left alone.
  if (convencoes_->SegueAdiante()) foca(controle);
}

// Uses the remembered field and not the control with the focus, since a click on the help button
// can move the focus to the button itself.
void TfmDadosEstab::Ajuda() { AjudaDoCampo(ultimoCampo_); }

} // namespace gdlumo
