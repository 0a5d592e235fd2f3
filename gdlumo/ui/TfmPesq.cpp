/*
 * Runs a survey of 22 marks over two tabs and saves it as one string, in which position i holds
 * the answer to question i + 1. A showing loads the string from BD8Resp and turns its characters
 * into marks for the boxes. When a box is checked, verifica turns its mark back into a character
 * of respostas_; Ok checks the box still in focus, then writes respostas_, not the boxes. Checks
 * are suspended while the code itself moves the focus, so that such a move brings up no message.
 */
#include "gdlumo/ui/TfmPesq.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

struct Questao {
  const char* pergunta;
  const char* dica;
};

// The order is part of the stored data: a question's index here is its position in the saved
// string, so moving an entry would attach old answers to another question. The first 11 go on the
// first tab, the rest on the second.
const Questao kQuestoes[22] = {
    {"Presteza", "É esperado que uma resposta não ultrapasse o prazo fornecido pelo Zentrava."},
    {"Cordialidade", "Avaliar o quanto o funcionário do Zentrava foi solícito em atender o seu chamado."},
    {"Conclusividade", "O atendimento prestado levou-o a solução definitiva do seu chamado."},
    {"Conhecimento do serviço", "Avaliar o quanto o funcionário domina os assuntos relativos ao serviço. "},
    {"Confiabilidade nas informações prestadas", "Avaliar o quanto são precisas as informações prestadas."},
    {"Comunicação", "O quanto é clara e objetiva a comunicação do funcionário do Zentrava."},
    {"Assessoramento Técnico", "Esclarecimento de dúvidas técnicas."},
    {"Acesso ao atendimento do Zentrava", "Facilidade de contato."},
    {"Respostas sobre preenchimento da LUMO",
     "Esclarecimento sobre as informações solicitadas  referentes ao empregador e a cada empregado."},
    {"Respostas sobre instalação do GDLUMO", "Esclarecimentos específicos sobre a instalação do produto."},
    {"Respostas sobre o uso do GDLUMO", "Esclarecimentos específicos sobre a utilização do produto."},
    {"Clareza das mensagens de erro",
     "Ajudam você a identificar o problema ocorrido, de tal forma que possa fazer a correção devida."},
    {"Documentação de orientação no uso do sistema",
     "As explicações de ajuda são claras para oferecer um eficaz entendimento do contexto."},
    {"Facilidade na utilização", "Os comandos são de rápida assimilação."},
    {"Correção dos comandos do sistema", "Grau de confiança de que os comandos são executados corretamente'."},
    {"Providências para correção de erros",
     "Facilidade que você dispõe para resolver sozinho os problemas que surgem durante o uso do sistema."},
    {"Quantidade de opções disponíveis",
     "Avaliação do quanto esta quantidade e casos especiais prejudicam a sua compreensão e uso do sistema."},
    {"Tempo de resposta", "Rapidez na operação do sistema."},
    {"Adequação às necessidades do serviço", "O produto cumpre a finalidade de facilitar a declaração da LUMO."},
    {"Evolução do sistema corresponde à realidade",
     "As modificações introduzidas no produto estão alinhadas com a tecnologia disponível no mercado."},
    {"Entradas do sistema",
     "Telas para a captação de dados, importação de arquivos e restauração de cópias de segurança."},
    {"Saídas do sistema", "Relatórios, arquivos, mensagens e ajuda do sistema."},
};

// Display only: what is accepted is decided by CodigoResposta, so a change of the scale has to be
// made in both places.
const char* const kRegua[][2] = {{"1 - 2", "Insatisfatório"}, {"3 - 4", "Fraco"},     {"5 - 6", "Regular"},
                                 {"7 - 8", "Bom"},            {"9 ", "Muito Bom"},   {"10", "Excelente"},
                                 {"77", "Não se aplica"}};

// Fails with an exception rather than a null pointer when the data module has not been created
// yet.
const Database& banco() {
  TdmGDLumo* dm = dmGDLumo();
  if (!dm) throw std::logic_error("TdmGDLumo does not exist");
  return dm->dbLumo();
}

} // namespace

// Works on the two-digit form: "7" becomes "07" and gives "7", "10" gives "A", "77" gives "X" and
// "00" counts as no answer, "B". A mark such as "45" matches no case and gives the empty string,
// which verifica takes as a refusal. One character per answer keeps the positions of the saved
// string fixed.
std::string CodigoResposta(const std::string& marca) {
  std::string m = CompletaComZeros(marca, 2);
  if (m == "00") return "B";
  if (m == "10") return "A";
  if (m == "77") return "X";
  if (m[0] == '0' && m[1] >= '1' && m[1] <= '9') return std::string(1, m[1]);
  return "";
}

// The reverse of CodigoResposta for its codes, except that "B" comes back as an empty mark and not
// as "00". Other characters are not checked: "7" gives "07", and a character outside the scale
// would simply get a zero before it.
std::string MarcaResposta(char codigo) {
  if (codigo == 'A') return "10";
  if (codigo == 'X') return "77";
  if (codigo == 'B') return "";
  return std::string("0") + codigo;
}

TfmPesq::TfmPesq(QWidget* parent) : QDialog(parent), respostas_(22, 'B') {
  setObjectName(QStringLiteral("fmPesq"));
  setWindowTitle(QString::fromUtf8("Pesquisa de Satisfação"));
  convencoes_ = new TConvencoesFormulario(this);

  auto* coluna = new QVBoxLayout(this);
  auto* linha = new QHBoxLayout;
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName(QStringLiteral("pcPesquisa"));
  convencoes_->DefinePaginas(paginas_);
  for (int p = 0; p < 2; ++p) {
    auto* pagina = new QWidget(paginas_);
    auto* grade = new QGridLayout(pagina);
    for (int i = 0; i < 11; ++i) {
      // Questions count from 1 and array positions from 0: the first row of the second tab is 1 *
      // 11 + 0 + 1 = 12, kept in caixas_[11].
      int q = p * 11 + i + 1;
      auto* rotulo = new QLabel(QStringLiteral("%1. ").arg(q) + QString::fromUtf8(kQuestoes[q - 1].pergunta), pagina);
      auto* caixa = new TCaixaMascara(q == 1 ? QStringLiteral("99;0;_") : QStringLiteral("99;0;"), pagina);
      caixa->setObjectName(QStringLiteral("R%1").arg(q));
      caixa->setProperty("questao", q);
      caixa->setFixedWidth(44);
      caixa->setAlignment(Qt::AlignCenter);
      QString dica = QString::fromUtf8(kQuestoes[q - 1].dica);
      caixa->setToolTip(dica);
      rotulo->setToolTip(dica);
      rotulo->setBuddy(caixa);
      grade->addWidget(rotulo, i, 0);
      grade->addWidget(caixa, i, 1);
      caixa->installEventFilter(this);
      caixas_[q - 1] = caixa;
      // q is captured by value, so each box keeps its own question number after the loop has moved
      // on.
      convencoes_->Verificacao(caixa, [this, q] { return verifica(q); });
    }
    if (p == 1) {
      auto* obrigado = new QLabel(QString::fromUtf8("Obrigado pela Contribuição."), pagina);
      QFont f = obrigado->font();
      f.setBold(true);
      obrigado->setFont(f);
      grade->addWidget(obrigado, 11, 0, 1, 2, Qt::AlignCenter);
    }
    // Row 12 lies below the 11 questions and the thanks in row 11; it takes the spare height, so
    // the rows stay together at the top.
    grade->setRowStretch(12, 1);
    paginas_->addTab(pagina, p == 0 ? QStringLiteral("Atendimento") : QStringLiteral("GDLumo"));
  }
  linha->addWidget(paginas_, 1);

  auto* regua = new QGroupBox(QString::fromUtf8("Nível de Satisfação"), this);
  auto* gradeRegua = new QGridLayout(regua);
  int r = 0;
  for (const auto& nivel : kRegua) {
    gradeRegua->addWidget(new QLabel(QString::fromUtf8(nivel[0]), regua), r, 0);
    gradeRegua->addWidget(new QLabel(QString::fromUtf8(nivel[1]), regua), r, 1);
    ++r;
  }
  gradeRegua->setRowStretch(r, 1);
  linha->addWidget(regua);
  coluna->addLayout(linha);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok_->setObjectName(QStringLiteral("btOk"));
  cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("btCancelar"));
  for (QPushButton* b : {ok_, cancelar_}) botoes->addWidget(b);
  coluna->addLayout(botoes);
  convencoes_->DefineBotaoCancelar(cancelar_);
  connect(ok_, &QPushButton::clicked, this, &TfmPesq::grava);
  connect(cancelar_, &QPushButton::clicked, this, &TfmPesq::reject);
  // Built after the loop because the boxes to follow must exist; reject asks this object whether
  // the window may be left.
  digitacao_ = new TDigitacao(this, {});
  for (TCaixaMascara* c : caixas_) digitacao_->Acompanha(c);

  resize(760, 470);
  AplicaRegraTela(this, QSize(850, 520));
}

void TfmPesq::Carrega() {
  convencoes_->SuspendeVerificacoes(true);
  paginas_->setCurrentIndex(0);
  // Starting from 22 times "B" keeps the string at full length whatever the table holds. A stored
  // value is cut to 22 characters and laid over the front: with 5 characters stored, questions 6
  // to 22 stay unanswered.
  respostas_ = std::string(22, 'B');
  for (TCaixaMascara* c : caixas_) {
    c->clear();
    c->setEnabled(true);
  }
  Query q(banco());
  q.setSql({"Select NuRespostaPesquisa from BD8Resp"});
  q.open();
  if (!q.eof()) {
    std::string gravado = q.value("NuRespostaPesquisa").substr(0, 22);
    respostas_.replace(0, gravado.size(), gravado);
  }
  q.close();
  for (int i = 0; i < 22; ++i) caixas_[i]->setText(QString::fromStdString(MarcaResposta(respostas_[i])));
  paginas_->setCurrentIndex(0);
  caixas_[0]->setFocus();
  // Comes after the boxes are filled, so that the loaded marks do not count as typing when the
  // user leaves.
  digitacao_->Esquece();
  convencoes_->SuspendeVerificacoes(false);
}

void TfmPesq::reject() {
  if (digitacao_->PodeSair()) QDialog::reject();
}

void TfmPesq::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
  // Loading at each showing drops the marks of a cancelled survey, since respostas_ is built again
  // from the table.
  Carrega();
}

// The padded mark is written back to the box before it is judged, so a refused one is shown in
// that form too. respostas_ changes only when the mark is accepted; until then it keeps the
// previous answer.
bool TfmPesq::verifica(int questao) {
  TCaixaMascara* c = caixas_[questao - 1];
  std::string marca = CompletaComZeros(c->Valor().trimmed().toStdString(), 2);
  c->setText(QString::fromStdString(marca));
  std::string codigo = CodigoResposta(marca);
  if (codigo.empty()) {
    platform::showMessage(QString::fromUtf8("Valor Inválido. Consulte régua de valores."),
                          platform::DialogType::Information, platform::Button::Ok);
    return false;
  }
  respostas_[questao - 1] = codigo[0];
  if (questao == 11) {
    // Question 11 is the last of the first tab, so the survey goes on to question 12. The zero
    // timer lets the current check and focus change finish first; changing the tab from inside
    // them would interfere with the move under way.
    QTimer::singleShot(0, this, [this] {
      convencoes_->SuspendeVerificacoes(true);
      paginas_->setCurrentIndex(1);
      caixas_[11]->setFocus();
      convencoes_->SuspendeVerificacoes(false);
    });
  }
  return true;
}

// The arrow and page keys move between the controls. Returning true keeps the key from the box,
// which would otherwise handle it as well.
bool TfmPesq::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && qobject_cast<TCaixaMascara*>(objeto)) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if (k->key() == Qt::Key_PageDown || k->key() == Qt::Key_Down) {
      focusNextChild();
      return true;
    }
    if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_Up) {
      focusPreviousChild();
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void TfmPesq::grava() {
  // Ok by its accelerator leaves the focus where it was: check that box too.
  if (auto* c = qobject_cast<TCaixaMascara*>(QApplication::focusWidget()); c && !convencoes_->VerificaCampo(c)) return;
  Query q(banco());
  q.setSql({"Select * from BD8Resp"});
  q.open();
  // Read before the close, because the same query object is then given the statement that writes.
  // The update has no condition: it relies on the table holding a single row.
  bool vazio = q.eof();
  q.close();
  if (vazio) q.setSql({"Insert into bd8resp (NuRespostaPesquisa) values (:NuRespostaPesquisa)"});
  else q.setSql({"update BD8Resp set NuRespostaPesquisa = :NuRespostaPesquisa"});
  q.setParam("NuRespostaPesquisa", respostas_);
  q.execSql();
  // Reached only if the write did not throw, so a failed save leaves the survey open with its
  // marks.
  accept();
}

} // namespace gdlumo
