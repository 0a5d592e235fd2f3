/*
 * Fills and runs the modal window that deletes one establishment. Each time it is shown, the row
 * named by chave_ is read from Bd8emp.DB into read-only boxes; Exclui then asks, deletes through
 * ExcluiEstabelecimento and closes with accept. DefineChave has to come before the window is
 * shown, because loading happens in showEvent and Exclui deletes by the same chave_. Loading at
 * show time rather than in the constructor lets one window serve several establishments in turn.
 */
#include "gdlumo/ui/listas/TfmExcluir.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/cadastro/ExclusaoEstabelecimento.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/TBarraProgresso.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

// Table values and key parts are Windows-1252 text and must be converted before a widget shows
// them.
QString q(const std::string& s) { return platform::cp1252ToQString(s); }

QLabel* painel(QWidget* pai, const char* nome) {
  auto* l = new QLabel(pai);
  l->setObjectName(QString::fromLatin1(nome));
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumHeight(26);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

} // namespace

TfmExcluir::TfmExcluir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmExcluir"));
  setWindowTitle(QString::fromUtf8("Exclusão de Estabelecimento"));
  setModal(true);
  auto* coluna = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  ano_ = painel(this, "pnAno");
  tipoDeclaracao_ = painel(this, "pnTipoDeclaracao");
  topo->addWidget(ano_, 1);
  topo->addWidget(tipoDeclaracao_, 1);
  coluna->addLayout(topo);

  auto* grade = new QGridLayout;
  // Makes a box that only displays: without focus, Tab moves between the two buttons alone, and
  // the window's own background colour tells the user that nothing can be typed.
  auto caixa = [this](const char* nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    e->setPalette(p);
    return e;
  };
  tipo_ = caixa("edTipo");
  inscricao_ = caixa("edInscricao");
  prefixo_ = caixa("edPrefixo");
  ceiVinculado_ = caixa("edCeiVinculado");
  empregados_ = caixa("edEmpregados");
  usoEmpresa_ = caixa("edUsoEmpresa");
  razao_ = caixa("edRazao");
  // Puts the caption at col and its box at col + 1, so the pairs use columns 0 and 1 or 2 and 3.
  // With largura 3 the box of the last row spans columns 1 to 3.
  auto rotulo = [&](const char* texto, QWidget* w, int linha, int col, int largura = 1) {
    grade->addWidget(new QLabel(QString::fromUtf8(texto), this), linha, col);
    grade->addWidget(w, linha, col + 1, 1, largura);
  };
  rotulo("Tipo de Inscrição", tipo_, 0, 0);
  rotulo("CNPJ/CEI", inscricao_, 0, 2);
  rotulo("Prefixo", prefixo_, 1, 0);
  rotulo("CEI Vinculado", ceiVinculado_, 1, 2);
  rotulo("Total de Empregados/Servidores", empregados_, 2, 0);
  rotulo("Para Uso da Empresa", usoEmpresa_, 2, 2);
  rotulo("Razão Social ", razao_, 3, 0, 3);
  // Boxes as wide as what they show.
  LarguraDoTexto(tipo_, QStringLiteral("CNPJ"));
  LarguraDoTexto(inscricao_, QStringLiteral("00.000.000/0000-00"));
  LarguraDoTexto(prefixo_, QStringLiteral("MM"));
  LarguraDoTexto(ceiVinculado_, QStringLiteral("00000.00000-00"));
  LarguraDoTexto(empregados_, QStringLiteral("000000"));
  LarguraDoTexto(usoEmpresa_, QString(12, QLatin1Char('M')));
  // Only the box columns take up spare width; the captions keep their natural size.
  grade->setColumnStretch(1, 1);
  grade->setColumnStretch(3, 1);
  coluna->addLayout(grade);
  coluna->addStretch();

  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("pbExclusao"));
  barra_->hide();
  coluna->addWidget(barra_);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  excluir_ = new QPushButton(QStringLiteral("&Excluir"), this);
  excluir_->setObjectName(QStringLiteral("btExcluir"));
  cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("btCancelar"));
  botoes->addWidget(excluir_);
  botoes->addWidget(cancelar_);
  coluna->addLayout(botoes);
  connect(excluir_, &QPushButton::clicked, this, &TfmExcluir::Exclui);
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);

  resize(780, 300);
  AplicaRegraTela(this, QSize(850, 340));
}

// Runs again for each establishment shown. The buttons are enabled here because Exclui disables
// them and leaves them so when it accepts.
void TfmExcluir::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
  carrega();
  excluir_->setEnabled(true);
  cancelar_->setEnabled(true);
  excluir_->setFocus(Qt::OtherFocusReason);
}

// A bar left from one deletion must not be visible when the window opens for the next
// establishment.
void TfmExcluir::hideEvent(QHideEvent* evento) {
  barra_->hide();
  QDialog::hideEvent(evento);
}

// Loads the row of chave_. The boxes are cleared first, so that a row that is not found leaves no
// values of the previous establishment in them; number and prefix come from the key itself and not
// from the row.
void TfmExcluir::carrega() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  for (QLineEdit* e : {tipo_, inscricao_, prefixo_, ceiVinculado_, empregados_, usoEmpresa_, razao_}) e->clear();
  // Declared outside the block because the kind is decided further down, after the table object is
  // gone.
  std::string tipoArmazenado;
  {
    platform::table::Table t(dm->banco(), "Bd8emp.DB");
    t.open();
    // Year, number and prefix together identify the row, and must be given in this order.
    if (t.findKey({chave_.anoBase, chave_.inscricao, chave_.prefixo})) {
      std::string vinculado = t.value("CoCgcVinculado");
      // A numeric link of zeros only means no linked CEI and leaves the box empty; another numeric
      // one gets the CEI format, and anything else is shown as stored.
      if (EhNumerico(vinculado))
        ceiVinculado_->setText(EhTudoZero(Apara(vinculado)) ? QString() : q(FormataCnpjCei(vinculado, "3")));
      else
        ceiVinculado_->setText(q(vinculado));
      // Leading zeros are dropped, so "000012" shows as 12, and a count that comes down to "0"
      // leaves the box empty.
      std::string empregados = RetiraZerosEsquerda(Apara(t.value("NuVinculosEstabelecimento")));
      empregados_->setText(empregados == "0" ? QString() : q(empregados));
      razao_->setText(q(t.value("NoRazaoEstabelecimento")));
      usoEmpresa_->setText(q(t.value("TxUsoEstabelecimento")));
      // Only "1" means a declaration without employees; a blank or any other value shows as one
      // with employees.
      tipoDeclaracao_->setText(t.value("InLumoNegEstabelecimento") == "1" ? QStringLiteral("LUMO sem empregados")
                                                                          : QStringLiteral("LUMO com empregados"));
      tipoArmazenado = t.value("InInscrEstabelecimento");
    }
  }
  prefixo_->setText(q(chave_.prefixo));
  const int anoBase = ParametrosPrograma().AnoBasePrograma;
  // Any key year other than the base year is labelled as the following one: with base year 2010,
  // "2010" gives "Declaração Ano 2010" and everything else "Declaração 2011".
  ano_->setText(chave_.anoBase == std::to_string(anoBase)
                    ? QStringLiteral("Declaração Ano %1").arg(anoBase)
                    : QStringLiteral("Declaração %1").arg(anoBase + 1));

  // The number's own class comes first: "0051" makes it a CNPJ and "0052" a CEI, whatever kind is
  // stored. Otherwise the stored kind decides, "1" for CNPJ, but "3" for CEI only with class
  // "0050". The two flags are never both true, and when neither is, number and kind stay empty.
  const std::string classe = ValidaCnpjCei(chave_.inscricao);
  bool cnpj = classe == "0051" || (classe != "0052" && tipoArmazenado == "1");
  bool cei = classe == "0052" || (classe == "0050" && tipoArmazenado == "3");
  if (cei) {
    inscricao_->setText(q(FormataCnpjCei(chave_.inscricao, "3")));
    tipo_->setText(QStringLiteral("CEI"));
  } else if (cnpj) {
    inscricao_->setText(q(FormataCnpjCei(chave_.inscricao, "1")));
    tipo_->setText(QStringLiteral("CNPJ"));
  }
}

// Any answer but Yes returns before a button or the database is touched.
void TfmExcluir::Exclui() {
  platform::MessageRequest pergunta;
  pergunta.text = QString::fromUtf8("A exclusão remove da base do sistema todas as informações\r"
                                    "referentes ao estabelecimento e seus empregados, se houver.\r"
                                    "Você tem certeza que deseja excluir ?");
  pergunta.type = platform::DialogType::Confirmation;
  pergunta.caption = QString::fromUtf8("Confirmação");
  pergunta.buttons = platform::Button::Yes | platform::Button::No;
  // A hasty Enter must not delete anything.
  pergunta.defaultButton = platform::Button::No;
  if (platform::dialogs().message(pergunta) != platform::Result::Yes) return;

  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  // Nothing else may start while the transaction is open.
  excluir_->setEnabled(false);
  cancelar_->setEnabled(false);
  TBarraProgresso progresso(barra_);
  // Position 1 is the first moment the total is known here, so it starts the bar. With a maximum
  // of 3, the call for 1 does Inicia(3) and Posiciona(1), and those for 2 and 3 only move it.
  ExcluiEstabelecimento(dm->banco(), chave_, [&progresso](long long posicao, long long maximo) {
    if (posicao == 1) progresso.Inicia(maximo);
    progresso.Posiciona(posicao);
  });
  // Reached only when ExcluiEstabelecimento returns; an exception skips both the message and
  // accept.
  platform::showMessage(QString::fromUtf8("Estabelecimento excluído com sucesso."), platform::DialogType::Information,
                        platform::Button::Ok);
  accept();
}

} // namespace gdlumo
