/*
 * Runs a four-page wizard that gives a stored company declaration a new CNPJ with the same root.
 * Entering page 2 clears the shared declaration object and fills the list, entering page 3 loads
 * the chosen row into that object, and entering page 4 saves it. The checks on page 3 write the
 * typed number into the object, so page 4 saves whatever they left there. The text cnpjCarregado_
 * holds the number as loaded; the checks compare against it, and while it is empty no typed number
 * is accepted.
 */
#include "vesk2010/wizards/manutencao/AssistAlteracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/manutencao/GradeCatalogo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Message texts are joined with CP1252 strings such as a formatted number, so a literal must pass
// through here before it is concatenated; mixing in raw UTF-8 would garble its accents.
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

constexpr int kAjuda = 50080;
// True while a wizard is open; ExecutaAssistAlteracao sets it and refuses a second wizard until it
// is cleared.
bool existe = false;

// Only company rows are listed, and the year comparison is strict: 2005 is the first year to
// appear.
const std::vector<std::string> kSql = {"select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA from VESKS",
                                       "where IN_PF_PJ = '2' and AN_RETENCA >2004", "order by IN_PF_PJ, NR_PF_PJ"};

QLabel* texto(const char* t, QWidget* pai) {
  auto* l = new QLabel(u(t), pai);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  l->setFont(f);
  return l;
}

// A read-only field of the edit and result pages.
TVeskEdit* campoFixo(const char* nome, int largura, QWidget* pai) {
  auto* e = new TVeskEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setReadOnly(true);
  // Without focus the Tab key passes these fields by, so on page 3 it goes to the editable part of
  // the number.
  e->setFocusPolicy(Qt::NoFocus);
  // Grey, so that the one field to type in stands out.
  QPalette p = e->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Window));
  e->setPalette(p);
  e->setFixedWidth(largura);
  DefineContextoAjuda(e, kAjuda);
  return e;
}

// The picture of the notice page: the program's band with a company's
// registration card whose last digits change.
QLabel* figura(QWidget* pai) {
  const QPixmap faixa = FaixaAssistente(
      QStringLiteral("CNPJ"),
      [](QPainter& p) {
        p.setPen(QPen(QColor(0x10, 0x30, 0x20), 1));
        p.setBrush(Qt::white);
        p.drawRect(14, 110, 82, 52);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(QColor(0x10, 0x30, 0x20));
        p.drawText(QRect(14, 118, 82, 14), Qt::AlignCenter, QStringLiteral("00.000.000/"));
        p.setPen(QColor(0xC0, 0, 0));
        f.setBold(true);
        // The painter holds its own copy of the font, so the bold setting has no effect until the
        // font is set again.
        p.setFont(f);
        p.drawText(QRect(14, 136, 82, 14), Qt::AlignCenter, QStringLiteral("0001-00"));
      },
      250, QColor(0, 0x50, 0x30), QColor(0x30, 0xA0, 0x70));
  auto* l = new QLabel(pai);
  l->setObjectName(QStringLiteral("ImgAssistente"));
  l->setPixmap(faixa);
  l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  return l;
}

QLabel* rotulo(const char* t, QWidget* pai) { return new QLabel(u(t), pai); }

} // namespace

TFoAssistAlteracao::TFoAssistAlteracao(QWidget* dono, TColecaoVesk& catalogo, TVesk& vesk)
    : TFormAssist(dono), catalogo_(catalogo), vesk_(vesk) {
  setObjectName(QStringLiteral("FoAssistAlteracao"));
  setWindowTitle(u("Alteração de indicação de matriz do CNPJ"));
  DefineContextoAjuda(this, kAjuda);
  DefineContextoAjudaBotoes(kAjuda);

  // 1: the notice.
  auto* panel1 = new QWidget;
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* l1 = new QHBoxLayout(panel1);
  l1->setContentsMargins(12, 12, 12, 8);
  l1->setSpacing(14);
  l1->addWidget(figura(panel1));
  auto* c1 = new QVBoxLayout;
  c1->setSpacing(12);
  c1->addWidget(texto("A alteração de indicação de matriz é permitida pela legislação.", panel1));
  c1->addWidget(texto("Consulte a legislação na página da Secretaria da Tolvane do Brasil:", panel1));
  auto* site = texto("", panel1);
  site->setObjectName(QStringLiteral("LbSite"));
  site->setText(QString::fromLatin1(SiteOZT));
  site->setStyleSheet(QStringLiteral("color: #000080;"));
  c1->addWidget(site);
  c1->addWidget(texto("Antes de transmitir a declaração, certifique-se de  que  essa  alteração  tenha  sido "
                      "realizada no  Cadastro  Nacional  da   Pessoa   Jurídica (CNPJ) na OZT.",
                      panel1));
  c1->addStretch(1);
  l1->addLayout(c1, 1);

  // 2: the list.
  auto* panel2 = new QWidget;
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* l2 = new QVBoxLayout(panel2);
  l2->setContentsMargins(8, 8, 8, 8);
  grade_ = new TGradeCatalogo({{TGradeCatalogo::Campo::CpfCnpj, u("CNPJ"), 20},
                               {TGradeCatalogo::Campo::Nome, u("Nome Empresarial"), 58},
                               {TGradeCatalogo::Campo::Ano, u("Ano"), 8}},
                              panel2);
  grade_->setObjectName(QStringLiteral("DBGrDeclaracao"));
  grade_->setToolTip(u("Selecione a declaração que deseja abrir"));
  grade_->DefineBuscaDigitada(true);
  DefineContextoAjuda(grade_, kAjuda);
  l2->addWidget(grade_);

  // 3: the new number.
  auto* panel3 = new QWidget;
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* l3 = new QVBoxLayout(panel3);
  l3->setContentsMargins(12, 12, 12, 8);
  auto* grupo3 = new QGroupBox(u("Informe o número de ordem e digito verificador do CNPJ da matriz"), panel3);
  auto* g3 = new QGridLayout(grupo3);
  g3->setHorizontalSpacing(8);
  deCpfCnpj1_ = campoFixo("DeCpfCnpj1", 80, grupo3);
  deCpfCnpj2_ = new TVeskEdit(grupo3);
  deCpfCnpj2_->setObjectName(QStringLiteral("DeCpfCnpj2"));
  deCpfCnpj2_->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  // Four digits of order number and two check digits; with the eight of the root they make the 14
  // that the checks wait for.
  deCpfCnpj2_->setMaxLength(6);
  deCpfCnpj2_->setFixedWidth(64);
  deCpfCnpj2_->setToolTip(u("Número de ordem e dígito verificador do CNPJ da matriz"));
  DefineContextoAjuda(deCpfCnpj2_, kAjuda);
  deAnoRet_ = campoFixo("DeAnoRet", 50, grupo3);
  deNome_ = campoFixo("DeNome", 380, grupo3);
  deCpfCnpjOriginal_ = campoFixo("DeCpfCnpjOriginal", 150, grupo3);
  auto* linhaCnpj = new QHBoxLayout;
  linhaCnpj->setSpacing(4);
  linhaCnpj->addWidget(deCpfCnpj1_);
  linhaCnpj->addWidget(rotulo("/", grupo3));
  linhaCnpj->addWidget(deCpfCnpj2_);
  linhaCnpj->addStretch(1);
  g3->addWidget(rotulo("CNPJ:", grupo3), 0, 0);
  g3->addLayout(linhaCnpj, 0, 1);
  g3->addWidget(rotulo("Ano-calendário:", grupo3), 1, 0);
  g3->addWidget(deAnoRet_, 1, 1, Qt::AlignLeft);
  g3->addWidget(rotulo("Nome empresarial:", grupo3), 2, 0);
  g3->addWidget(deNome_, 2, 1, Qt::AlignLeft);
  g3->addWidget(rotulo("CNPJ da matriz a ser alterado:", grupo3), 3, 0);
  g3->addWidget(deCpfCnpjOriginal_, 3, 1, Qt::AlignLeft);
  g3->setColumnStretch(1, 1);
  l3->addWidget(grupo3);
  l3->addStretch(1);

  // 4: the result.
  auto* panel4 = new QWidget;
  panel4->setObjectName(QStringLiteral("Panel4"));
  auto* l4 = new QVBoxLayout(panel4);
  l4->setContentsMargins(12, 12, 12, 8);
  auto* grupo4 = new QGroupBox(u("Resultado da alteração:"), panel4);
  auto* g4 = new QGridLayout(grupo4);
  deCpfCnpjNovo_ = campoFixo("DeCPFCNPJNovo", 150, grupo4);
  deNomeNovo_ = campoFixo("DeNomeNovo", 380, grupo4);
  g4->addWidget(rotulo("CNPJ da matriz:", grupo4), 0, 0);
  g4->addWidget(deCpfCnpjNovo_, 0, 1, Qt::AlignLeft);
  g4->addWidget(rotulo("Nome empresarial:", grupo4), 1, 0);
  g4->addWidget(deNomeNovo_, 1, 1, Qt::AlignLeft);
  g4->setColumnStretch(1, 1);
  l4->addWidget(grupo4);
  l4->addStretch(1);
  labelBase_ = new QLabel(panel4);
  labelBase_->setObjectName(QStringLiteral("Label_base"));
  labelBase_->setAlignment(Qt::AlignCenter);
  QFont negrito = labelBase_->font();
  negrito.setBold(true);
  labelBase_->setFont(negrito);
  l4->addWidget(labelBase_);

  // The order of this list gives the panels their page numbers, 1 to 4, which the states and the
  // table in MostraPagina rely on.
  for (QWidget* p : {panel1, panel2, panel3, panel4}) {
    DefineContextoAjuda(p, kAjuda);
    AdicionaPainel(p);
  }
  // State 2 follows whichever button was pressed; the answer is true only for Concluir, which page
  // 1 keeps disabled.
  const TEstadoAssist::TDecisao primeira = [](TEstadoAssist& e, int botao) {
    e.DefineProximo(2);
    return botao == BotaoAssist::Concluir;
  };
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, 1, primeira));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 2, 2, TEstadoAssist::Vai(3)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 3, 3, TEstadoAssist::Vai(4)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 4, 4, TEstadoAssist::Vai(0)));

  // The number is checked from two sides: on each change of the text, once it is complete, and
  // when the field is left. Both end in DeCpfCnpj2Exit, so a new check belongs there.
  connect(deCpfCnpj2_, &QLineEdit::textChanged, this, [this] { DeCpfCnpj2Change(); });
  deCpfCnpj2_->OnExit = [this](QObject*) { DeCpfCnpj2Exit(); };
  resize(600, 330);
  // Comes after all panels and states were added, because showing the first page already needs
  // them.
  ExecutaEstadoAtual();
}

// The list is closed while it still exists: child widgets are deleted later, by the base class
// destructor.
TFoAssistAlteracao::~TFoAssistAlteracao() { grade_->Fecha(); }

// Sets the buttons to the page's starting position; the code run for a state may change them
// again. n must be 1 to 4, as it indexes the table directly and row 0 is only a filler.
void TFoAssistAlteracao::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  // Voltar, Avançar, Concluir, Cancelar as each page is shown.
  static const bool botoes[5][4] = {{}, {false, true, false, true}, {true, true, false, true},
                                     {true, false, false, true}, {true, true, true, false}};
  BtnRetornar()->setEnabled(botoes[n][0]);
  BtnAvancar()->setEnabled(botoes[n][1]);
  BtnOK()->setEnabled(botoes[n][2]);
  CancelBtn()->setEnabled(botoes[n][3]);
  // Comes after the buttons were enabled, since a disabled button cannot take the keyboard focus.
  FocaBotoes();
}

// Does the work of entering a state. State 1 has none, and true is answered in every case, even
// when the list is empty or the saving failed; those outcomes show in the buttons and in the texts
// of the page.
bool TFoAssistAlteracao::ExecutaEstado(int n) {
  if (n == 2) ListaDeclaracoes();
  else if (n == 3) CarregaDeclaracao();
  else if (n == 4) MostraResultado();
  return true;
}

void TFoAssistAlteracao::ListaDeclaracoes() {
  // The object is shared with the caller and may hold a declaration from an earlier choice, for
  // instance after going back from page 3, so its data and key are emptied before a new row is
  // picked.
  vesk_.Limpa();
  vesk_.DefineVeskDk({});
  const bool aberta = grade_->Abre(kSql);
  // An unreadable catalogue and an empty list are treated alike: there is no row to go on with, so
  // Cancelar is the only button left.
  if (!aberta || grade_->Linhas().empty()) {
    for (QPushButton* b : {BtnRetornar(), BtnAvancar(), BtnOK()}) b->setEnabled(false);
    CancelBtn()->setEnabled(true);
    CancelBtn()->setFocus();
    return;
  }
  for (QPushButton* b : {BtnRetornar(), CancelBtn(), BtnAvancar()}) b->setEnabled(true);
  grade_->setFocus();
}

void TFoAssistAlteracao::CarregaDeclaracao() {
  // Nothing of an earlier row stays on the page.
  cnpjCarregado_.clear();
  // Clearing the fields fires DeCpfCnpj2Change. As cnpjCarregado_ is already empty, that call
  // finds nothing to check and just keeps Avançar disabled.
  for (TVeskEdit* e : {deCpfCnpj1_, deCpfCnpj2_, deAnoRet_, deNome_, deCpfCnpjOriginal_}) e->clear();
  if (const TGradeCatalogo::Linha* linha = grade_->Atual()) {
    try {
      // The declaration is looked up by the number and year of the row, so a key left over from an
      // earlier row must not stay in the object.
      vesk_.DefineVeskDk({});
      vesk_.ObtemContribuinte().AtribuiBase(linha->numero);
      vesk_.AtribuiAnoCalendario(linha->ano);
      if (catalogo_.AbreDeclaracao(vesk_)) {
        deAnoRet_->setText(platform::cp1252ToQString(vesk_.ObtemAnoCalendario()));
        deNome_->setText(platform::cp1252ToQString(vesk_.ObtemContribuinte().Nome.ObtemTexto()));
        // Shows a name longer than the field from its beginning instead of its end.
        deNome_->setCursorPosition(0);
        // Has to be set before the two number fields are filled: their change handler compares
        // with it, and the loaded number must count as unchanged.
        cnpjCarregado_ = vesk_.ObtemContribuinte().ObtemNi();
        deCpfCnpj1_->setText(QString::fromLatin1(cnpjCarregado_.substr(0, 8)));
        // The number is split after its root: 11222333000181 gives 11222333 and 000181. The
        // std::min keeps a text shorter than eight characters from making substr throw; the second
        // field is then empty.
        deCpfCnpj2_->setText(QString::fromLatin1(cnpjCarregado_.substr(std::min<std::size_t>(8, cnpjCarregado_.size()))));
        deCpfCnpjOriginal_->setText(platform::cp1252ToQString(DevolveFormatadoNi(cnpjCarregado_)));
      }
    } catch (const TErro& e) {
      e.Mostra();
    }
  }
  for (QPushButton* b : {BtnRetornar(), CancelBtn()}) b->setEnabled(true);
  // Avançar stays off until a different number has passed the checks, also when no declaration
  // could be loaded.
  BloqueiaAvanco();
  deCpfCnpj2_->setFocus();
  deCpfCnpj2_->selectAll();
}

// Joins the fixed root and the typed part without punctuation, the same form as cnpjCarregado_, so
// the two can be compared directly.
std::string TFoAssistAlteracao::CnpjDigitado() const {
  return platform::qstringToCp1252(deCpfCnpj1_->text() + deCpfCnpj2_->text());
}

void TFoAssistAlteracao::BloqueiaAvanco() {
  BtnAvancar()->setEnabled(false);
  BtnOK()->setEnabled(false);
}

void TFoAssistAlteracao::DeCpfCnpj2Change() {
  const std::string novo = CnpjDigitado();
  // An incomplete number, or the loaded one typed again, is not an error: it gives no message and
  // only disables the way forward. This also withdraws an approval given to a number that is now
  // being edited.
  if (novo != cnpjCarregado_ && novo.size() == 14) DeCpfCnpj2Exit();
  else BloqueiaAvanco();
}

void TFoAssistAlteracao::DeCpfCnpj2Exit() {
  // True when the focus has gone to Cancelar. Someone who is giving up should not be stopped by a
  // message about the number.
  const auto cancelando = [this] { return QApplication::focusWidget() == CancelBtn(); };
  if (cancelando()) return;
  const std::string novo = CnpjDigitado();
  // Nothing to check: the number is unchanged or incomplete, or no declaration was loaded. The
  // checks below can therefore cut fixed positions out of 14 characters. With 11222333000181, the
  // digits 112223330001 are used to calculate 81, which must equal the last two.
  if (novo == cnpjCarregado_ || novo.size() != 14 || cnpjCarregado_.empty()) return;
  // Every failed check leaves nothing to go on with, whatever an earlier
  // number typed here had enabled.
  if (TNi::CalculaDVCnpj(novo.substr(0, 12)) != novo.substr(12, 2)) {
    BloqueiaAvanco();
    // Asked again because BloqueiaAvanco may have disabled the button that had the focus, and Qt
    // then moves the focus on, possibly to Cancelar.
    if (!cancelando()) {
      TErro::MostraMensagem(cp("CNPJ inválido: ") + DevolveFormatadoNi(novo), TipoDialogo::Erro);
      deCpfCnpj2_->setFocus();
    }
    return;
  }
  try {
    vesk_.ObtemContribuinte().AtribuiNi(novo);
  } catch (const TErro& e) {
    BloqueiaAvanco();
    e.Mostra();
    const std::string mascarado = DevolveFormatadoNi(cnpjCarregado_);
    // Takes the digits out of the masked text: in 11.222.333/0001-81, position 11 starts 0001 and
    // position 16 starts 81, which gives 000181. Setting the text calls DeCpfCnpj2Change, which
    // sees the loaded number and stops there.
    deCpfCnpj2_->setText(QString::fromLatin1(mascarado.substr(11, 4) + mascarado.substr(16, 2)));
    deCpfCnpj2_->selectAll();
    return;
  }
  // The catalogue gets only the object and takes the number from it, which is why the new number
  // was set before this question.
  if (catalogo_.ExisteDeclaracaoNi(vesk_)) {
    BloqueiaAvanco();
    // Back to the number the declaration was loaded with, so that the refused one does not stay in
    // the shared object.
    vesk_.ObtemContribuinte().AtribuiNi(cnpjCarregado_);
    TErro::MostraMensagem(cp("CNPJ ") + DevolveFormatadoNi(novo) + cp(" já cadastrado na base de dados."),
                          TipoDialogo::Erro);
    return;
  }
  if (vesk_.AdministradorFundos != 0 && catalogo_.CnpjUsadoEmFundo(vesk_)) {
    BloqueiaAvanco();
    TErro::MostraMensagem(TErro::ObtemMensagem(405), TipoDialogo::Erro, 0, Botao::Ok);
    deCpfCnpj2_->setFocus();
    return;
  }
  // Reached only when no check objected. Concluir stays off, because the saving is done on
  // entering page 4.
  BtnAvancar()->setEnabled(true);
  BtnOK()->setEnabled(false);
}

void TFoAssistAlteracao::MostraResultado() {
  // Entering this page saves at once, so there is no way back and nothing left to cancel; of the
  // four buttons only Concluir can still be enabled.
  for (QPushButton* b : {BtnRetornar(), CancelBtn(), BtnAvancar()}) b->setEnabled(false);
  if (BtnOK()->isEnabled()) BtnOK()->setFocus();
  deCpfCnpjNovo_->setText(platform::cp1252ToQString(vesk_.ObtemContribuinte().ObtemNiFormatado()));
  deNomeNovo_->setText(platform::cp1252ToQString(vesk_.ObtemContribuinte().Nome.ObtemTexto()));
  deNomeNovo_->setCursorPosition(0);
  labelBase_->setStyleSheet({});
  labelBase_->setText(u("Base de dados alterada com sucesso."));
  bool gravou = false;
  try {
    catalogo_.Grava(vesk_);
    // A failure of the catalogue's statements has been told there; the
    // saved declaration has the file name of its new number.
    gravou = vesk_.Arquivo == TColecaoVesk::NomeArquivo(vesk_);
  } catch (const TErro& e) {
    e.Mostra();
  }
  // gravou is still false both when Grava threw and when it returned without the expected file
  // name, so either case replaces the success text.
  if (!gravou) {
    labelBase_->setStyleSheet(QStringLiteral("color: #FF0000;"));
    labelBase_->setText(u("Erro: Base de dados não foi alterada."));
  }
}

std::string TFoAssistAlteracao::DevolveFormatadoNi(const std::string& ni) {
  if (ni.size() != 14) return ni;
  // Cuts the digits as 2, 3, 3, 4 and 2: 11222333000181 becomes 11.222.333/0001-81.
  return ni.substr(0, 2) + "." + ni.substr(2, 3) + "." + ni.substr(5, 3) + "/" + ni.substr(8, 4) + "-" +
         ni.substr(12, 2);
}

void TFoAssistAlteracao::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // Placed only the first time, so that a later show does not undo a move by the user.
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) {
    PosicionaCentro(this, dono, 0);
    // Half the difference between the owner's outer and inner width is one side border. With 816
    // and 800 it is 8, so a 600 wide wizard starts 8 + 100 = 108 to the right of the frame's left
    // edge; the height found by PosicionaCentro is kept.
    const int borda = static_cast<int>(std::lround((dono->frameGeometry().width() - dono->width()) / 2.0));
    move(dono->frameGeometry().left() + borda + (dono->width() - width()) / 2, y());
  }
}

int ExecutaAssistAlteracao(TColecaoVesk& catalogo, TVesk& vesk, QWidget* dono) {
  if (existe) return -1;
  existe = true;
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  // Declared after fim and so destroyed before it: the flag falls only when the wizard is gone.
  TFoAssistAlteracao assistente(dono, catalogo, vesk);
  return ExecutaModal(assistente);
}

} // namespace vesk
