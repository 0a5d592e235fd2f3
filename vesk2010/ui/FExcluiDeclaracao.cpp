/*
 * Deletes one or more catalogued declarations after a confirmation that lists them. The rows
 * selected in the list are turned, one at a time, into the key and file name of a scratch TVesk
 * owned by the dialog, and the catalogue deletes what that object identifies.
 * ExecutaExcluiDeclaracao fills the list before showing the dialog and allows one such dialog at a
 * time.
 */
#include "vesk2010/ui/FExcluiDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/Posicao.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }
// Separate from the flag of the same name in the open dialog: each one blocks only its own kind of
// window.
bool existe = false;
} // namespace

// The deletion works on rascunho_, so no declaration object is needed from the caller. It holds a
// plain pointer to erros_, which must therefore live as long as it is used.
TFoExcluiDeclaracao::TFoExcluiDeclaracao(TColecaoVesk& catalogo, QWidget* dono)
    : QDialog(dono), catalogo_(catalogo), erros_(std::make_unique<TErros>()), rascunho_(std::make_unique<TVesk>()) {
  rascunho_->DefineErros(erros_.get());
  setObjectName(QStringLiteral("FoExcluiDeclaracao"));
  setWindowTitle(u("Excluir declaração"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  DefineContextoAjuda(this, 11020);
  auto* layout = new QVBoxLayout(this);
  lista_ = new TListaCatalogo(TListaCatalogo::Modo::Excluir, this);
  layout->addWidget(lista_, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  ok_ = new QPushButton(u("&OK"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  auto* cancelar = new QPushButton(u("&Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("CancelBtn"));
  auto* ajuda = new QPushButton(u("&Ajuda"), this);
  ajuda->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {ok_, cancelar, ajuda}) botoes->addWidget(b);
  layout->addLayout(botoes);
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(ajuda, &QPushButton::clicked, this, [] { platform::showHelp(11020); });
  resize(650, 380);
}

// Defined here, where TErros and TVesk are complete types, as their unique_ptr members need in
// order to delete them.
TFoExcluiDeclaracao::~TFoExcluiDeclaracao() = default;

void TFoExcluiDeclaracao::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (mostrado_) return;
  mostrado_ = true;
  // As wide as the list asks to show every name whole, within the screen.
  resize(LarguraNaTela(*this, width()), height());
  if (QWidget* p = parentWidget()) PosicionaCentroNaTela(this, p, 20);
  lista_->edtCPFCNPJ()->setFocus();
}

// Asks once for the whole selection, then deletes row by row. An empty selection does nothing and
// leaves the dialog open.
void TFoExcluiDeclaracao::OKBtnClick() {
  const std::vector<int> selecao = lista_->Selecionadas();
  const std::size_t n = selecao.size();
  if (n == 0) return;
  // The question names each declaration it would delete; Enter answers
  // "Não".
  platform::MessageRequest pergunta;
  // With three rows selected the question says "as 3 declarações"; with one it uses the singular
  // text without a number.
  pergunta.text = n > 1 ? u("Tem certeza que deseja excluir as ") + QString::number(n) + u(" declarações?")
                        : u("Tem certeza que deseja excluir a declaração selecionada?");
  pergunta.text += u("\r");
  for (int i : selecao) {
    const TListaCatalogo::Linha& l = lista_->Linhas()[static_cast<std::size_t>(i)];
    pergunta.text += u("\r  - ") + platform::cp1252ToQString(l.cpfCnpj) + u(" - ") + platform::cp1252ToQString(l.ano) +
                     u(" - ") + platform::cp1252ToQString(l.nome);
  }
  pergunta.type = platform::DialogType::Confirmation;
  pergunta.buttons = platform::Button::Yes | platform::Button::No;
  pergunta.defaultButton = platform::Button::No;
  // Whatever the answer, only Yes goes on; otherwise the dialog stays open with its selection
  // untouched.
  if (platform::dialogs().message(pergunta) != platform::Result::Yes) return;
  // selecao holds positions in Linhas(), so the rows must keep their order until the loop ends;
  // the disabled list takes no user input meanwhile.
  lista_->setEnabled(false);
  {
    platform::BusyCursor ampulheta;
    for (int i : selecao) {
      const TListaCatalogo::Linha& l = lista_->Linhas()[static_cast<std::size_t>(i)];
      // Key and file are both overwritten on every turn, so nothing of the previous row is used to
      // identify this one.
      rascunho_->DefineVeskDk(std::to_string(l.veskDk));
      rascunho_->Arquivo = l.arquivo;
      try {
        catalogo_.ExcluiDeclaracao(*rascunho_);
      } catch (const TErro& e) {
        // An error is shown and the loop goes on: if the second of three rows fails, the third is
        // still tried.
        e.Mostra();
      }
      // Drops the file name from a database left disconnected, so it no longer points at the file
      // just handled. The database may also be null, and one still connected is left alone.
      if (TColecao::Database* banco = TColecao::ObtemBancoDeclaracao(); banco && !banco->connected())
        banco->setFileName({});
    }
  }
  lista_->LimpaSelecao();
  lista_->setEnabled(true);
  // Reached even when some rows failed, so an accepted dialog means the user confirmed, not that
  // every declaration was deleted.
  accept();
}

bool ExecutaExcluiDeclaracao(TColecaoVesk& catalogo, QWidget* dono) {
  if (existe) return false;
  existe = true;
  // Lowers the flag on each return below, after the dialog declared later has been destroyed.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoExcluiDeclaracao dialogo(catalogo, dono);
  if (!dialogo.Lista()->Abre()) return false;
  return dialogo.exec() == QDialog::Accepted;
}

} // namespace vesk
