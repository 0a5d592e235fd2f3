/*
 * Builds the entry controls for the two responsible people and hands them back through the struct
 * the caller passes in. Small helpers make a named box, a masked box and a label-over-control
 * cell; MontaControlesResp uses them to fill two grids stacked in one panel, then chains the tab
 * order. Nothing here reads a record or checks a value: the code that binds and checks the boxes
 * works from the pointers left in the struct. Every control has a Qt parent inside the panel, so
 * destroying the panel destroys them and leaves those pointers dangling.
 */
#include "gdlumo/ui/gravacao/ControlesResp.h"

#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/campos/ugControles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gdlumo {

// Fourteen digit places without separators, so that a number of any of the three kinds can be
// typed; the check later tells them apart by length (14, 12 or 11).
const QString kMascaraDigitacaoInscricao = QStringLiteral("99999999999999;0;_");
const QString kMascaraCnpj = QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_");
const QString kMascaraCei = QStringLiteral("99999\\.99999\\-99;0;_");
const QString kMascaraCpf = QStringLiteral("999\\.999\\.999\\-99;0;_");
const QString kMascaraDigitacaoCpf = QStringLiteral("99999999999;0;_");

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

QLineEdit* caixa(const char* nome, int tamanho, QWidget* pai) {
  auto* c = new QLineEdit(pai);
  c->setObjectName(QString::fromLatin1(nome));
  // Zero or less leaves Qt's own length limit in force.
  if (tamanho > 0) c->setMaxLength(tamanho);
  return c;
}

TCaixaMascara* caixaMascara(const char* nome, const QString& mascara, QWidget* pai) {
  auto* c = new TCaixaMascara(mascara, pai);
  c->setObjectName(QString::fromLatin1(nome));
  return c;
}

// A short box as wide as `caracteres` digits, at whatever font it gets.
void largura(QLineEdit* c, int caracteres) { LarguraDoTexto(c, QString(caracteres, QLatin1Char('0'))); }

// A label over its control, in one cell of a grid.
void sobre(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* controle, int colunas = 1) {
  auto* celula = new QVBoxLayout;
  celula->setSpacing(1);
  // The label goes into the parent the control has at this moment, so the control must already be
  // in its frame; moved to another parent later, it would leave the label behind.
  auto* rotulo = new QLabel(texto, controle->parentWidget());
  rotulo->setBuddy(controle);
  celula->addWidget(rotulo);
  celula->addWidget(controle);
  grade->addLayout(celula, linha, coluna, 1, colunas);
}

QGridLayout* grade(QWidget* pai) {
  // Given a parent, the grid becomes that widget's layout at once. Qt refuses a second layout on
  // the same widget, so this is called once for each frame.
  auto* g = new QGridLayout(pai);
  g->setContentsMargins(8, 4, 8, 6);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(4);
  return g;
}

} // namespace

QWidget* MontaControlesResp(QWidget* pai, TControlesResp& c, const char* nomeBotaoMunicipio) {
  // The panel is not added to any layout of the parent: placing it is left to the caller. Pointers
  // already in the struct are overwritten.
  auto* todo = new QWidget(pai);
  todo->setObjectName(QStringLiteral("paDados"));
  auto* coluna = new QVBoxLayout(todo);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(6);

  // The one responsible for the file.
  auto* arquivo = new QGroupBox(u("Responsável pelo arquivo"), todo);
  arquivo->setObjectName(QStringLiteral("gbArquivo"));
  // Six columns shared by all rows, boxes spanning as many as they need: the street takes 3, the
  // number 1 and the complement 2, which ends level with the name's 6.
  auto* g = grade(arquivo);
  c.dbrTipoInscr = new TGrupoEscolha(QStringLiteral("Tipo"),
                                     {{QStringLiteral("CNPJ"), "1"}, {QStringLiteral("CEI"), "3"},
                                      {QStringLiteral("CPF"), "4"}},
                                     3, arquivo);
  c.dbrTipoInscr->setObjectName(QStringLiteral("dbrTipoInscr"));
  c.dbrTipoInscr->DefineContextoAjuda(46);
  g->addWidget(c.dbrTipoInscr, 0, 0, 1, 2, Qt::AlignBottom);
  c.mdInscricao = caixaMascara("mdInscricao", kMascaraDigitacaoInscricao, arquivo);
  // Wide enough for the longest form shown, a CNPJ: 14 digits and 4 separators make 18.
  largura(c.mdInscricao, 18);
  sobre(g, 0, 2, u("Inscrição (CNPJ/CEI/CPF)"), c.mdInscricao, 2);
  // This box keeps state rather than taking input: the registration check writes the accepted kind
  // here, and the exit check reads it to know whether the number is also the person's CPF.
  c.edTipodeInscricao = caixa("edTipodeInscricao", 4, arquivo);
  c.edTipodeInscricao->setReadOnly(true);
  c.edTipodeInscricao->setFocusPolicy(Qt::NoFocus);
  c.edTipodeInscricao->hide();

  c.deNome = caixa("deNome", 40, arquivo);
  ForcaMaiusculas(c.deNome);
  sobre(g, 1, 0, u("Nome/Razão Social"), c.deNome, 6);

  c.deLogradouro = caixa("deLogradouro", 40, arquivo);
  ForcaMaiusculas(c.deLogradouro);
  sobre(g, 2, 0, u("Logradouro"), c.deLogradouro, 3);
  c.deNumero = caixa("deNumero", 6, arquivo);
  ForcaMaiusculas(c.deNumero);
  largura(c.deNumero, 6);
  sobre(g, 2, 3, u("Número"), c.deNumero);
  c.deComplemento = caixa("deComplemento", 21, arquivo);
  ForcaMaiusculas(c.deComplemento);
  sobre(g, 2, 4, u("Complemento"), c.deComplemento, 2);

  c.deBairro = caixa("deBairro", 19, arquivo);
  ForcaMaiusculas(c.deBairro);
  sobre(g, 3, 0, u("Bairro"), c.deBairro, 2);
  c.deCep = caixaMascara("deCep", QStringLiteral("99999-999;0;"), arquivo);
  largura(c.deCep, 10);
  sobre(g, 3, 2, u("CEP"), c.deCep);

  // Two digits, then five: the first two are later taken as the state's code when the phone's area
  // code is compared with it.
  c.deCodMunicipio = caixaMascara("deCodMunicipio", QStringLiteral("99-99999;0;"), arquivo);
  largura(c.deCodMunicipio, 9);
  c.bbMunicipio = new QPushButton(QStringLiteral("..."), arquivo);
  c.bbMunicipio->setObjectName(QString::fromLatin1(nomeBotaoMunicipio));
  c.bbMunicipio->setToolTip(u("Escolher o município na tabela"));
  // Enter on it, focused, opens the list as Space does (a wizard's page
  // gives its buttons its own Enter).
  c.bbMunicipio->setFixedWidth(c.bbMunicipio->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  // The code and its button share one grid cell, so they move into a holder of their own. The cell
  // is then made by hand: sobre would make the holder, not the box, the label's buddy.
  auto* municipio = new QWidget(arquivo);
  auto* linhaMunicipio = new QHBoxLayout(municipio);
  linhaMunicipio->setContentsMargins(0, 0, 0, 0);
  linhaMunicipio->setSpacing(2);
  c.deCodMunicipio->setParent(municipio);
  c.bbMunicipio->setParent(municipio);
  linhaMunicipio->addWidget(c.deCodMunicipio);
  linhaMunicipio->addWidget(c.bbMunicipio);
  {
    auto* celula = new QVBoxLayout;
    celula->setSpacing(1);
    auto* rotulo = new QLabel(u("Município"), arquivo);
    rotulo->setBuddy(c.deCodMunicipio);
    // The label is not beside the box in the same parent: a reader would
    // find no name for it.
    c.deCodMunicipio->setAccessibleName(u("Município"));
    celula->addWidget(rotulo);
    celula->addWidget(municipio);
    g->addLayout(celula, 3, 3, 1, 1);
  }
  // The name and the state get their text from the municipality check, and neither is in the tab
  // chain below.
  c.deNomeMunicipio = caixa("deNomeMunicipio", 30, arquivo);
  DefineEstadoCaixa(c.deNomeMunicipio, EstadoCaixa::FaceBotao);
  DicaQuandoCortado(c.deNomeMunicipio);
  sobre(g, 3, 4, u("Nome do Município"), c.deNomeMunicipio);
  c.deUF = caixa("deUF", 2, arquivo);
  DefineEstadoCaixa(c.deUF, EstadoCaixa::FaceBotao);
  largura(c.deUF, 3);
  sobre(g, 3, 5, QStringLiteral("UF"), c.deUF);

  c.deDDD = caixa("deDDD", 2, arquivo);
  largura(c.deDDD, 3);
  sobre(g, 4, 0, QStringLiteral("DDD"), c.deDDD);
  c.deTelefone = caixa("deTelefone", 8, arquivo);
  largura(c.deTelefone, 9);
  sobre(g, 4, 1, QStringLiteral("Telefone"), c.deTelefone);
  c.deEmail = caixa("deEmail", 45, arquivo);
  sobre(g, 4, 2, QStringLiteral("E-mail"), c.deEmail, 4);
  // Spare width goes to columns 0 and 4 in the proportion 2 to 3; the other columns take no share
  // of it.
  g->setColumnStretch(0, 2);
  g->setColumnStretch(4, 3);
  coluna->addWidget(arquivo);

  // The natural person responsible for the declaration.
  auto* declaracao = new QGroupBox(u("Responsável pela declaração"), todo);
  declaracao->setObjectName(QStringLiteral("gbDeclaracao"));
  auto* d = grade(declaracao);
  c.deNomeResp = caixa("deNomeResp", 52, declaracao);
  ForcaMaiusculas(c.deNomeResp);
  sobre(d, 0, 0, QStringLiteral("Nome"), c.deNomeResp);
  c.deCpfResponsavel = caixaMascara("deCpfResponsavel", kMascaraDigitacaoCpf, declaracao);
  largura(c.deCpfResponsavel, 14);
  sobre(d, 0, 1, QStringLiteral("CPF"), c.deCpfResponsavel);
  c.deDataNascResp = caixaMascara("deDataNascResp", QStringLiteral("99/99/9999;0;"), declaracao);
  largura(c.deDataNascResp, 10);
  sobre(d, 0, 2, QStringLiteral("Data de Nascimento"), c.deDataNascResp);
  d->setColumnStretch(0, 1);
  coluna->addWidget(declaracao);
  coluna->addStretch(1);

  // Tab order: the order of the checks.
  QWidget* ordem[] = {c.mdInscricao,   c.deNome,         c.deLogradouro, c.deNumero,   c.deComplemento,
                      c.deBairro,      c.deCep,          c.deCodMunicipio, c.bbMunicipio, c.deDDD,
                      c.deTelefone,    c.deEmail,        c.deNomeResp,   c.deCpfResponsavel, c.deDataNascResp};
  // The chain starts from the group's last button (index 2 of three), so the registration box
  // follows the whole group. Each call puts one control right after the one before it, so the
  // calls must run in the order of the array.
  QWidget* anterior = c.dbrTipoInscr->Botao(c.dbrTipoInscr->Quantidade() - 1);
  for (QWidget* w : ordem) {
    QWidget::setTabOrder(anterior, w);
    anterior = w;
  }
  return todo;
}

} // namespace gdlumo
