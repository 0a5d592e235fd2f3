/*
 * Makes the labels, boxes, combo and frame that wizard pages place in their layouts, and reads the
 * base year and the declaration tables for them. Each maker gives its widget a parent, which frees
 * it, so a page deletes none of them. An establishment travels as text: the combo is filled for
 * the base year, the chosen item's text is parsed back into a TItemEstabelecimento, and that
 * record yields the table key or fills the read-only frame.
 */
#include "gdlumo/ui/assistentes/PecasAssistente.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/text/Cp1252.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

namespace gdlumo {

QLabel* TextoAssistente(const QString& texto, QWidget* parent, const char* nome) {
  auto* l = new QLabel(texto, parent);
  if (nome) l->setObjectName(QString::fromLatin1(nome));
  l->setWordWrap(true);
  // Plain text keeps Qt from guessing rich text, so wording with a "<" is shown as written.
  l->setTextFormat(Qt::PlainText);
  return l;
}

void FonteFixa(QWidget* controle) {
  // Only the face is set: the size still comes from the window.
  QFont fonte;
  fonte.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
  // The hint matters only when none of the families is found: Qt then looks for another typewriter
  // face.
  fonte.setStyleHint(QFont::TypeWriter);
  controle->setFont(fonte);
}

QLineEdit* CaixaLeitura(QWidget* parent, const char* nome) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  QPalette p = e->palette();
  // The parent must not be null: its window colour is read here, once, to make the box look
  // locked.
  p.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
  e->setPalette(p);
  return e;
}

std::string AnoBaseAssistente() { return std::to_string(ParametrosPrograma().AnoBasePrograma); }

TChaveEstabelecimento ChaveAssistente(const TItemEstabelecimento& estabelecimento) {
  return {AnoBaseAssistente(), estabelecimento.inscricao, estabelecimento.prefixo};
}

const platform::table::Database& BancoAssistente() {
  TdmEntradaDados* dm = dmEntradaDados();
  // The result is a reference, so a missing data module must stop here; call this only while
  // TdmEntradaDados exists.
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return dm->banco();
}

bool UmDe(const std::string& numero, std::initializer_list<const char*> aceitos) {
  for (const char* a : aceitos)
    if (numero == a) return true;
  return false;
}

QLabel* RotuloAnoBase(QWidget* parent) {
  auto* l = new QLabel(QStringLiteral("Informações do Ano-Base ") + QString::fromStdString(AnoBaseAssistente()),
                       parent);
  l->setObjectName(QStringLiteral("lbAnoBase"));
  QFont negrito = l->font();
  negrito.setBold(true);
  l->setFont(negrito);
  return l;
}

QComboBox* NovaListaEstabelecimentos(QWidget* parent) {
  auto* lista = new QComboBox(parent);
  lista->setObjectName(QStringLiteral("cbEstabelecimentos"));
  lista->setEditable(false);
  // The width follows the 30-character minimum and not the longest item, so a long name cannot
  // widen the page.
  lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lista->setMinimumContentsLength(30);
  FonteFixa(lista);
  QObject::connect(lista, &QComboBox::currentIndexChanged, lista,
                   [lista] { lista->setToolTip(lista->currentText()); });
  return lista;
}

void PreencheEstabelecimentosComEmpregados(QComboBox* lista) {
  PreencheComboEstabelecimentos(lista, AnoBaseAssistente(), 'N');
  // A combo selects its first item by itself when it is filled from empty; without this an
  // establishment would look chosen before the clerk chose one.
  lista->setCurrentIndex(-1);
}

std::optional<TItemEstabelecimento> EstabelecimentoEscolhido(const QComboBox* lista, bool aceitaCpf) {
  if (lista->currentIndex() < 0) return std::nullopt;
  return LeItemEstabelecimento(platform::qstringToCp1252(lista->currentText()), aceitaCpf);
}

void TQuadroEstabelecimento::Mostra(const TItemEstabelecimento& e) {
  inscricao->setText(platform::cp1252ToQString(e.inscricaoExibida));
  prefixo->setText(platform::cp1252ToQString(e.prefixo));
  nome->setText(platform::cp1252ToQString(e.nome));
  nome->setToolTip(nome->text());
  // setText leaves the cursor at the end, which would show the tail of a long name; the hint holds
  // the whole of it.
  nome->setCursorPosition(0);
}

TQuadroEstabelecimento NovoQuadroEstabelecimento(QWidget* parent, const QString& rotuloInscricao,
                                                 const QString& rotuloNome) {
  TQuadroEstabelecimento q{};
  q.quadro = new QGroupBox(QStringLiteral("Estabelecimento selecionado "), parent);
  q.quadro->setObjectName(QStringLiteral("gbEstabelecimento"));
  auto* grade = new QGridLayout(q.quadro);
  q.inscricao = CaixaLeitura(q.quadro, "edInscricao");
  q.prefixo = CaixaLeitura(q.quadro, "edPrefixo");
  q.nome = CaixaLeitura(q.quadro, "edNome");
  // Room for four wide letters plus 12 pixels, measured with the font the box has at this moment.
  q.prefixo->setMaximumWidth(q.prefixo->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 12);
  grade->addWidget(new QLabel(rotuloInscricao, q.quadro), 0, 0);
  grade->addWidget(new QLabel(QStringLiteral("Prefixo"), q.quadro), 0, 1);
  grade->addWidget(q.inscricao, 1, 0);
  grade->addWidget(q.prefixo, 1, 1);
  grade->addWidget(new QLabel(rotuloNome, q.quadro), 2, 0, 1, 2);
  grade->addWidget(q.nome, 3, 0, 1, 2);
  grade->setColumnStretch(0, 1);
  return q;
}

} // namespace gdlumo
