/*
 * Runs a modal wizard that packs the whole database or one declaration into an archive. The
 * constructor builds the pages and a table of states, each with a decision that picks the next
 * state; the state machine inherited from TFormAssist then drives the overrides for entering,
 * showing and leaving a state. Leaving the name page settles the target path, which the packing
 * step uses later, so the path must be validated before packing starts. The file check fills the
 * size, the dialog filter and the readiness flag that the pages and buttons read. Packing runs on
 * the calling thread and reports through a static callback, which finds the wizard through a
 * file-level pointer and pumps events so that Cancel still works. Settings change in memory along
 * the way and are stored only after success.
 */
#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/wizards/AssistCopSeg.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/wizards/FiguraCopia.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/geracao/UnidadesGravacao.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <system_error>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Paths, settings and messages are handled here as Windows-1252 std::string, while widgets take
// QString. UTF-8 literals therefore go through this function or through u(), depending on which
// side receives them.
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

constexpr int kAjuda = 11090;

// The progress callback is static and carries no object, so this points it to the wizard. It is
// set only around the GravaCopia call in Comprime and is null otherwise.
TFormAssistCopSeg* instancia = nullptr;
// True while a wizard is open; ExecutaAssistCopSeg uses it to refuse a second one.
bool existe = false;

// Strips spaces only, not tabs or line breaks, from both ends. Text made up entirely of spaces
// becomes empty, which is how the callers detect a blank name.
std::string apara(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return t;
}

// A path without a drive gives None, so caminho[0] is read only when it is a drive letter.
platform::DriveType tipoUnidade(const std::string& caminho) {
  return TemUnidade(caminho) ? platform::DriveTable::instance().typeOf(caminho[0]) : platform::DriveType::None;
}

// A diskette: a removable drive A: or B:.
bool ehDisquete(const std::string& caminho) {
  if (tipoUnidade(caminho) != platform::DriveType::Removable) return false;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char above 127 may have.
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(caminho[0])));
  return letra == 'A' || letra == 'B';
}


// Best effort: a drive that is not ready is skipped, and a failure goes into ec, which nobody
// reads, so the wizard carries on with the current folder unchanged.
void mudaPastaAtual(const std::string& pasta) {
  std::error_code ec;
  if (TemUnidade(pasta) && platform::DriveTable::instance().ready(pasta[0]))
    std::filesystem::current_path(CaminhoLocalCopia(pasta), ec);
}


} // namespace

TFormAssistCopSeg::TFormAssistCopSeg(QWidget* dono) : TFormAssist(dono) {
  setObjectName(QStringLiteral("FormAssistCopSeg"));
  setWindowTitle(u("Gravação de cópia de segurança"));
  DefineContextoAjuda(this, kAjuda);

  const QPixmap faixa = FaixaCopia(false);
  QVBoxLayout* c = nullptr;
  auto* panel1 = PaginaAssistente("Panel1", faixa, c);
  c->addWidget(TextoAssistente(u("Este   assistente   é   utilizado  para  fazer  a  cópia  de segurança do banco de "
                                 "dados ou de uma declaração."),
                               panel1));
  c->addWidget(TextoAssistente(u("Clique  em  Avançar  para  informar o tipo de cópia de segurança."), panel1));
  c->addStretch(1);

  auto* panel2 = PaginaAssistente("Panel2", faixa, c);
  c->addWidget(TextoAssistente(u("Selecione ou digite o nome completo do arquivo de cópia de segurança"), panel2));
  c->addLayout(LinhaArquivoAssistente(panel2, edArquivo_, bitBtn1_));
  c->addStretch(1);

  auto* panel3 = PaginaAssistente("Panel3", faixa, c);
  label5_ = TextoAssistente("Label5", QString(), panel3);
  c->addWidget(label5_);
  c->addStretch(1);

  auto* panel4 = PaginaAssistente("Panel4", faixa, c);
  c->addSpacing(40);
  c->addWidget(TextoAssistente("LbProgresso", u("Progresso da Compressão"), panel4));
  gaugeTotal_ = MedidorAssistente("GaugeTotal", panel4);
  c->addWidget(gaugeTotal_);
  c->addStretch(1);

  auto* panel5 = PaginaAssistente("Panel5", faixa, c);
  label7_ = TextoAssistente("Label7", QString(), panel5);
  c->addWidget(label7_);
  c->addStretch(1);

  auto* panel6 = PaginaAssistente("Panel6", faixa, c);
  label1_ = TextoAssistente("Label1", u("Houve um erro na geração de sua cópia de segurança."), panel6);
  label1_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c->addWidget(label1_);
  c->addStretch(1);

  auto* panel7 = PaginaAssistente("Panel7", faixa, c);
  EscolhaCopia(panel7, c, u("Cópia de segurança do banco de dados"), u("Cópia de segurança de uma declaração"), rbCopBanco_, rbCopDec_);
  c->addStretch(1);

  auto* panel8 = new QWidget;
  panel8->setObjectName(QStringLiteral("Panel8"));
  auto* l8 = new QVBoxLayout(panel8);
  l8->setContentsMargins(12, 12, 12, 8);
  l8->addWidget(TextoAssistente(u("Selecione a declaração:"), panel8));
  dbGrDeclaracao_ = new QTableWidget(0, 3, panel8);
  dbGrDeclaracao_->setObjectName(QStringLiteral("DBGrDeclaracao"));
  dbGrDeclaracao_->setHorizontalHeaderLabels({u("CPF/CNPJ"), u("Nome/Nome Empresarial"), u("Ano")});
  dbGrDeclaracao_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbGrDeclaracao_->setSelectionMode(QAbstractItemView::SingleSelection);
  dbGrDeclaracao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbGrDeclaracao_->verticalHeader()->hide();
  // Column widths are derived from the width of a digit in the current font, so they follow the
  // font: room for 20 digits for the number and 6 for the year. The name column takes what is
  // left.
  const int digito = dbGrDeclaracao_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  dbGrDeclaracao_->setColumnWidth(0, digito * 20);
  dbGrDeclaracao_->setColumnWidth(2, digito * 6);
  dbGrDeclaracao_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  DefineContextoAjuda(dbGrDeclaracao_, 12600);
  l8->addWidget(dbGrDeclaracao_, 1);

  // The order matters: pages are later picked by number, so panel n has to be the nth one added.
  for (QWidget* p : {panel1, panel2, panel3, panel4, panel5, panel6, panel7, panel8}) AdicionaPainel(p);

  using Decisao = TEstadoAssist::TDecisao;
  // Concluir goes on as far as no input is needed; Avançar shows the next page.
  const auto segueComConcluir = [](int proximo) -> Decisao {
    return [proximo](TEstadoAssist& e, int botao) {
      e.DefineProximo(proximo);
      return botao == BotaoAssist::Concluir;
    };
  };
  const Decisao tipo = [this](TEstadoAssist& e, int botao) {
    // Anything but the whole-database button leads to the list of declarations, which must be
    // passed before a file name can be built from the chosen row.
    e.DefineProximo(rbCopBanco_->isChecked() ? 2 : 8);
    return botao == BotaoAssist::Concluir;
  };
  const Decisao nome = [this](TEstadoAssist& e, int botao) {
    // The diskette notice appears only for Avançar. With A: as target, Avançar goes to 3 and stops
    // there, while Concluir goes to 4 and straight on into packing. disquete_ is already current
    // here because PodeSair sets it while validating the name.
    const bool aviso = botao == BotaoAssist::Avancar && disquete_;
    e.DefineProximo(aviso ? 3 : 4);
    return !aviso;
  };
  const Decisao compressao = [](TEstadoAssist& e, int) {
    // Comprime flags the error on the current state when the result is not success; that flag
    // alone chooses between the failure and the success page.
    e.DefineProximo(e.ObtemErro() ? 6 : 5);
    return false;
  };
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, 1, segueComConcluir(7)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 2, 2, nome));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 3, 3, TEstadoAssist::Vai(4, true)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 4, 4, compressao));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 5, 5, TEstadoAssist::Vai(0)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 6, 6, TEstadoAssist::Vai(-1)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 7, 7, tipo));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 8, 8, segueComConcluir(2)));

  connect(bitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(edArquivo_, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
  connect(rbCopBanco_, &QRadioButton::clicked, this, [this] { RBCopBancoClick(); });
  connect(rbCopDec_, &QRadioButton::clicked, this, [this] { RBCopDecClick(); });

  // The preferences must be loaded before the first state runs, since the proposed name, the
  // dialog folder and the target all start from them.
  prefs_ = TPreferenciasCopia::Le(true);
  nomeDialogo_ = ParteNome(prefs_.ArqCsDefault);
  alvo_ = prefs_.DirCsDefault + "\\" + prefs_.ArqCsDefault;
  pastaDialogo_ = prefs_.DirCsUltimo;
  DefineContextoAjudaBotoes(kAjuda);
  resize(600, 400);
  // Comes last because running a state touches the widgets, the states and the preferences set up
  // above.
  ExecutaEstadoAtual();
}

TFormAssistCopSeg::~TFormAssistCopSeg() {
  // Keeps Progresso from reaching a destroyed wizard. The comparison leaves the pointer alone when
  // it belongs to another instance.
  if (instancia == this) instancia = nullptr;
}

// Also false while neither button is checked, so the whole database is the default reading.
bool TFormAssistCopSeg::CopiaDeclaracao() const { return rbCopDec_->isChecked(); }

// The table row is used as an index into linhas_, so both must be filled and cleared together.
// Without a selection the current row is used; with no row, or one outside linhas_, the result is
// empty.
std::string TFormAssistCopSeg::BaseDeclaracao() const {
  const QList<QTableWidgetItem*> marcadas = dbGrDeclaracao_->selectedItems();
  const int linha = marcadas.isEmpty() ? dbGrDeclaracao_->currentRow() : marcadas.front()->row();
  if (linha < 0 || linha >= static_cast<int>(linhas_.size())) return {};
  const Linha& l = linhas_[static_cast<std::size_t>(linha)];
  return "VESK2010" + l.numero + TNi::CalculaDVPorTamanho(l.numero) + l.ano;
}

void TFormAssistCopSeg::HabilitaSeguir(bool sim) {
  BtnAvancar()->setEnabled(sim);
  BtnOK()->setEnabled(sim);
}

// For example, 104,857,600 bytes are 100 MiB; 100 / 1.4 x 0.25 is about 17.86, truncated to 17,
// plus 1 gives 18. A total of zero gives 1, so the notice never asks for no diskettes.
int TFormAssistCopSeg::QuantidadeDisquetes(std::uint64_t total) {
  return static_cast<int>(std::trunc(static_cast<double>(total) / 1048576.0 / 1.4 * 0.25)) + 1;
}

// Switches the panel, applies the inherited button defaults and then sets the buttons this page
// needs. The order matters, as the page's own settings have to come after PaginaInicial to
// prevail.
void TFormAssistCopSeg::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  switch (n) {
    case 1:
      BtnAvancar()->setEnabled(true);
      BtnOK()->setEnabled(false);
      CancelBtn()->setEnabled(true);
      setWindowTitle(u("Gravação de cópia de segurança"));
      break;
    case 7: {
      BtnRetornar()->setEnabled(true);
      const bool escolhido = rbCopBanco_->isChecked() || rbCopDec_->isChecked();
      HabilitaSeguir(escolhido);
      CancelBtn()->setEnabled(true);
      rbCopBanco_->setFocus();
      // Returns instead of breaking so that FocaBotoes does not take the focus away from the radio
      // button.
      return;
    }
    case 8:
      for (QPushButton* b : {BtnRetornar(), BtnAvancar(), BtnOK(), CancelBtn()}) b->setEnabled(true);
      break;
    case 2:
      BtnRetornar()->setEnabled(true);
      // The same condition as in EdArquivoChange: going on needs both a complete set of source
      // files and a name that is not blank.
      HabilitaSeguir(arquivosProntos_ && !apara(platform::qstringToCp1252(edArquivo_->text())).empty());
      CancelBtn()->setEnabled(true);
      break;
    case 3: {
      BtnRetornar()->setEnabled(true);
      CancelBtn()->setEnabled(true);
      // The total comes from the last VerificaArquivos, which ran on entering state 2, so state 2
      // has to precede this page.
      const int disquetes = QuantidadeDisquetes(tamanhoTotal_);
      label5_->setText(disquetes == 1 ? u("Você precisará aproximadamente de um disquete vazio para efetuar a cópia de "
                                  "segurança. Certifique-se de que o mesmo esteja inserido na unidade selecionada")
                              : u("Você precisará aproximadamente de até ") + QString::number(disquetes) +
                                    u(" disquetes vazios para efetuar a cópia de segurança. Insira o primeiro na "
                                      "unidade selecionada"));
      break;
    }
    case 4:
      // While packing runs only Cancel stays usable, because events are pumped during it and a
      // click on another button would move the wizard in mid-operation.
      BtnRetornar()->setEnabled(false);
      HabilitaSeguir(false);
      CancelBtn()->setEnabled(true);
      break;
    case 5:
      PaginaFinal();
      label7_->setText(disquete_ ? u("Sua cópia de segurança foi efetuada com sucesso. Etiquete o(s) disquete(s) e "
                                     "guarde-o(s) em lugar seguro.")
                                 : u("Sua cópia de segurança foi efetuada com sucesso."));
      break;
    case 6: {
      PaginaFinal();
      // A result of 2 means the user cancelled; any other value on this page, including 0 when
      // packing never started, is reported as an error. The detail in falha_ is added on a new
      // line when there is one.
      QString texto = resultado_ == 2 ? u("A geração da cópia de segurança foi cancelada.")
                                      : u("Houve um erro na geração de sua cópia de segurança. ");
      if (!falha_.empty()) texto += QLatin1Char('\n') + platform::cp1252ToQString(falha_);
      // Paths in it stay whole, and copy as themselves.
      label1_->setText(platform::drivesKeptWithPaths(texto));
      break;
    }
    default:
      break;
  }
  FocaBotoes();
  // The page that asks for the archive's name starts in its field.
  if (n == 2 && edArquivo_->isEnabled()) edArquivo_->setFocus();
}

// Does the work of entering a state. Clearing Prosseguir is how a state keeps the wizard from
// running on by itself when its input is missing; the return value is true in all cases.
bool TFormAssistCopSeg::ExecutaEstado(int n) {
  switch (n) {
    case 2:
      VerificaArquivos();
      if (arquivosProntos_) ProponhaNome();
      else Prosseguir = false;
      // Shown after the check and the proposal, because the page enables its buttons from
      // arquivosProntos_ and the text in the field.
      MostraPagina(2);
      break;
    case 4:
      Comprime();
      break;
    case 5:
      Lembra();
      break;
    case 8: {
      // Both lists are emptied together to keep row i of the table matched with linhas_[i]. If the
      // database turns out to be unavailable they simply stay empty.
      linhas_.clear();
      dbGrDeclaracao_->setRowCount(0);
      if (TColecao::Database* banco = TColecao::ObtemBancoControle();
          banco && banco->connected() && !TColecao::BancoControleInutilizavel()) {
        // Reads committed data without waiting: rec_version accepts the last committed version of
        // a row that another transaction is changing, and nowait avoids blocking the wizard on a
        // lock.
        platform::fb::Transaction t(banco, {"read_committed", "rec_version", "nowait"});
        platform::fb::Query q(&t);
        q.setSql(std::vector<std::string>{
            "select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA from VESKS WHERE AN_RETENCA > 2003 ",
            "order by IN_PF_PJ, NR_PF_PJ"});
        if (TColecao::AbreDataSet(q)) {
          for (q.first(); !q.eof(); q.next()) {
            // A null column becomes an empty string, and padding spaces are removed so that they
            // do not end up in the file name or in the check digit calculation.
            const auto campo = [&q](const char* nome) {
              return q.field(nome).isNull() ? std::string() : apara(q.field(nome).asString());
            };
            Linha l{campo("NR_PF_PJ"), campo("AN_RETENCA")};
            // The check digits and the mask are for display only. Linha keeps the bare number,
            // since BaseDeclaracao computes the digits again and needs them without punctuation.
            std::string mascarado = l.numero + TNi::CalculaDVPorTamanho(l.numero);
            TNi::FormataPorTamanho(mascarado);
            const int i = dbGrDeclaracao_->rowCount();
            dbGrDeclaracao_->insertRow(i);
            dbGrDeclaracao_->setItem(i, 0, new QTableWidgetItem(platform::cp1252ToQString(mascarado)));
            dbGrDeclaracao_->setItem(i, 1, new QTableWidgetItem(platform::cp1252ToQString(campo("NM_NM_EMPR"))));
            dbGrDeclaracao_->setItem(i, 2, new QTableWidgetItem(platform::cp1252ToQString(l.ano)));
            // The move has to follow the last use of l, which is the year cell above.
            linhas_.push_back(std::move(l));
          }
          q.close();
        }
        if (t.active()) t.commit();
      }
      // With no declaration to choose there is nothing to go on to, so both forward buttons are
      // disabled and automatic progress stops.
      if (linhas_.empty()) {
        HabilitaSeguir(false);
        Prosseguir = false;
      } else {
        // Preselects the first row so that BaseDeclaracao has a declaration to name even if the
        // user goes straight on.
        dbGrDeclaracao_->selectRow(0);
        dbGrDeclaracao_->setFocus();
      }
      break;
    }
    default:
      break;
  }
  return true;
}

// Builds the list of source files for the chosen kind of backup and keeps its readiness and total
// size. It shows its own error message when the list is not ready, so callers need not add one.
// The filter is set here as well because it depends on the same choice and BitBtn1Click needs it.
void TFormAssistCopSeg::VerificaArquivos() {
  tamanhoTotal_ = 0;
  const bool declaracao = CopiaDeclaracao();
  const TListaCopia lista = declaracao ? ListaDeclaracao(BaseDeclaracao() + ".FDB") : ListaBancoCompleto();
  filtro_ = declaracao ? cp("Cópias de segurança de declaração (*.dbk)")
                       : cp("Cópias de segurança da base de dados (*.cmp)");
  arquivosProntos_ = lista.Pronta();
  tamanhoTotal_ = lista.tamanhoTotal;
  // A file missing is what the backup cannot be made without; a data
  // folder the gate keeps shut is why no backup can be made now.
  if (!arquivosProntos_)
    TErro::MostraMensagem(lista.falha + "\r" +
                              (declaracao || lista.bloqueada || lista.pastaNaoLida
                                   ? cp(declaracao ? "A cópia de segurança desta declaração não pode ser feita."
                                                   : "A cópia de segurança do banco de dados não pode ser feita.")
                                   : cp("A cópia de segurança do banco de dados não pode ser feita sem ele.")),
                          TipoDialogo::Erro);
}

// Keeps the text in the field if it ends in capital CMP, and otherwise replaces it with a proposal
// in the last used folder. Either way the save dialog's folder and name are brought in line with
// the field. The alvo_ set here is provisional: PodeSair works it out again from the field.
void TFormAssistCopSeg::ProponhaNome() {
  const std::string texto = platform::qstringToCp1252(edArquivo_->text());
  // The length test must come before the comparison, since size() - 3 would wrap around on a
  // shorter text and compare would throw.
  if (!apara(texto).empty() && texto.size() >= 3 && texto.compare(texto.size() - 3, 3, "CMP") == 0) {
    const std::string pasta = PartePasta(texto);
    pastaDialogo_ = DiretorioExiste(pasta) ? pasta : prefs_.DirCsDefault;
    mudaPastaAtual(prefs_.DirCsUltimo);
  } else {
    const std::string proposto = CopiaDeclaracao() ? prefs_.DirCsUltimo + "\\" + BaseDeclaracao() + ".dbk"
                                                   : prefs_.DirCsUltimo + "\\" + prefs_.ArqCsUltimo;
    edArquivo_->setText(platform::cp1252ToQString(proposto));
    nomeDialogo_ = ParteNome(prefs_.ArqCsUltimo);
    alvo_ = prefs_.DirCsUltimo + "\\" + prefs_.ArqCsUltimo;
    pastaDialogo_ = prefs_.DirCsUltimo;
    mudaPastaAtual(prefs_.DirCsUltimo);
  }
  nomeDialogo_ = ParteNome(platform::qstringToCp1252(edArquivo_->text()));
}

// Always returns false, so a check can refuse and report in one statement. An empty text shows no
// message. The forward buttons stay disabled until the user edits the field, which triggers
// EdArquivoChange.
bool TFormAssistCopSeg::Recusa(const std::string& texto, std::uint8_t tipo) {
  HabilitaSeguir(false);
  if (!texto.empty()) TErro::MostraMensagem(texto, tipo);
  return false;
}

// Only state 2 has anything to validate. The checks run from name to drive to folder to existing
// archive, so each message names the first obstacle, and alvo_ is assigned only once the folder is
// known to exist.
bool TFormAssistCopSeg::PodeSair(int indice) {
  if (indice != 2) return true;
  const std::string texto = platform::qstringToCp1252(edArquivo_->text());
  if (apara(texto).empty()) return Recusa(cp("O nome completo do arquivo deverá ser especificado."), TipoDialogo::Erro);
  if (!arquivosProntos_) {
    VerificaArquivos();
    // The text is empty because VerificaArquivos has already told the user what is missing.
    if (!arquivosProntos_) return Recusa({}, TipoDialogo::Erro);
  }
  std::string nome = ParteNome(texto);
  std::string pasta = PartePasta(texto);
  if (nome.empty()) nome = "CopSeg.cmp";
  // The extension is compared in capitals and appended, not replaced: for the whole database,
  // "jan.CMP" stays as it is and "jan.zip" becomes "jan.zip.cmp".
  const std::string extensao = ExtensaoMaiuscula(nome);
  if (!CopiaDeclaracao() && extensao != ".CMP") nome += ".cmp";
  if (CopiaDeclaracao() && extensao != ".DBK") nome += ".dbk";
  // The empty case must be tested first, because front() on an empty string is undefined. A folder
  // such as "\Bk" gets the current drive in front of it.
  if (pasta.empty()) pasta = PastaCopiaPadrao();
  else if (pasta.front() == '\\') pasta = UnidadeAtual() + pasta;
  // A folder typed as this machine names it is taken in the drive form the
  // library needs, when a drive holds it.
  pasta = PastaComUnidade(pasta);
  // This changes the settings in memory even if a later check refuses the folder; they reach the
  // settings file only through Lembra.
  prefs_.DirCsDefault = pasta;
  disquete_ = ehDisquete(pasta);
  // Tries to create the folder before testing it; the existence tests below decide whether that
  // worked.
  CriaPastaCopia(pasta);
  prefs_.DirCsUltimo = pasta;
  if (!TemUnidade(pasta)) return Recusa(TextoSemUnidade(pasta), TipoDialogo::Erro);
  // The first two characters are the drive, such as "A:". Testing it apart from the folder tells a
  // drive without usable media from a folder that could not be created.
  if (!DiretorioExiste(pasta.substr(0, 2))) {
    if (tipoUnidade(pasta) == platform::DriveType::Removable)
      return Recusa(cp("Verifique se há disquete no drive."), TipoDialogo::Erro);
    if (tipoUnidade(pasta) == platform::DriveType::CdRom) return Recusa(TextoRecusaCd(), TipoDialogo::Erro);
    return Recusa(cp("Mídia não está pronta para gravação. Verifique drive ") + platform::cp1252UpperText(pasta),
                  TipoDialogo::Erro);
  }
  if (!DiretorioExiste(pasta))
    return Recusa(cp("Não é possível criar o diretório que você especificou. Verifique se o nome do mesmo é válido."),
                  TipoDialogo::Erro);
  prefs_.ArqCsDefault = nome;
  prefs_.ArqCsUltimo = nome;
  alvo_ = pasta + "\\" + nome;
  std::error_code ec;
  // The question is asked only when the archive exists. If the existence test itself fails, exists
  // returns false and the wizard goes on without asking.
  if (std::filesystem::exists(CaminhoLocalCopia(alvo_), ec) &&
      PerguntaDestrutiva(cp("Esta cópia já foi gravada, deseja sobrescrevê-la?\r\r") + alvo_) != Resposta::Sim)
    return Recusa(cp("Você optou por não sobrescrever a cópia."), TipoDialogo::Aviso);
  HabilitaSeguir(true);
  return true;
}

// Packs into the path settled by PodeSair and blocks until done. The outcome is left in resultado_
// and falha_, from which the next page is built.
void TFormAssistCopSeg::Comprime() {
  gaugeTotal_->SetMinValue(0);
  gaugeTotal_->SetMaxValue(100);
  gaugeTotal_->SetProgress(0);
  disquete_ = ehDisquete(alvo_);
  // The files are looked at again right before they are queued: nothing is
  // queued before this point, so nothing is left behind for a later backup.
  const TListaCopia lista = CopiaDeclaracao() ? ListaDeclaracao(BaseDeclaracao() + ".FDB") : ListaBancoCompleto();
  // The databases are packed closed.
  TColecao::FechaConexoes();
  // Clears the outcome of an earlier attempt. If the list is not ready the result stays 0, which
  // counts as a failure, and the reason is taken from the list.
  resultado_ = 0;
  falha_.clear();
  if (!lista.Pronta()) {
    falha_ = lista.falha;
  } else {
    // Set only for the duration of the call, so that progress reports reach this wizard's gauge
    // and nothing is updated afterwards.
    instancia = this;
    const TResultadoCopia r = GravaCopia(lista, alvo_, disquete_, &TFormAssistCopSeg::Progresso);
    instancia = nullptr;
    resultado_ = r.resultado;
    falha_ = r.falha;
  }
  // Only 1 is success. A cancelled run is flagged too, which sends it to page 6, where its own
  // text is shown.
  if (resultado_ != 1) SetaErroEstadoAtual(true);
  gaugeTotal_->SetProgress(100);
}

// A declaration backup stores nothing. For the whole database, a removable drive saves only the
// last-used pair, while other accepted drives also save the default pair and the registry value.
void TFormAssistCopSeg::Lembra() {
  // A CD is no place to write the next backup to.
  if (CopiaDeclaracao() || tipoUnidade(prefs_.DirCsDefault) == platform::DriveType::CdRom) return;
  TArquivoIni::GravaValor(SecaoCopia, "DirCsUltimo", prefs_.DirCsUltimo);
  TArquivoIni::GravaValor(SecaoCopia, "ArqCsUltimo", prefs_.ArqCsUltimo);
  // A diskette is no place to look for backups later.
  if (tipoUnidade(prefs_.DirCsDefault) == platform::DriveType::Removable) return;
  TArquivoIni::GravaValor(SecaoCopia, "DirCsDefault", prefs_.DirCsDefault);
  TArquivoIni::GravaValor(SecaoCopia, "ArqCsDefault", prefs_.ArqCsDefault);
  platform::IniFile::Failure falha;
  // A failed registry write only warns the user; the archive is already complete at this point.
  if (!platform::writeRegistry(ChaveRegistroCopia, "DirCsDefault", prefs_.DirCsDefault, &falha))
    AvisaAjustesNaoGravados(platform::registryFile(), falha);
}

// During packing this is reached from the event pump in Progresso, so GravaCopia is still on the
// stack. CancelarCompressao therefore requests the stop, and Comprime handles the outcome once the
// call returns. OcupadoCancelamento turns away a click that arrives while a cancellation is being
// handled.
void TFormAssistCopSeg::CancelBtnClick() {
  if (OcupadoCancelamento) return;
  if (IndiceAtual == 4 && EstadoAtual == Estado(4))
    platform::showMessage(u("Cópia de segurança interrompida pelo usuário."), platform::DialogType::Custom);
  TFormAssist::CancelBtnClick();
  CancelarCompressao();
}

// Only fills in the field: the chosen path goes through PodeSair like a typed one. Cancelling the
// dialog leaves the field as it was. The missing extension is added here so that the user sees the
// full name.
void TFormAssistCopSeg::BitBtn1Click() {
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Save;
  pedido.title = u("Salvar como");
  pedido.folder = QString::fromStdString(CaminhoLocalCopia(pastaDialogo_).string());
  pedido.fileName = platform::cp1252ToQString(nomeDialogo_);
  pedido.filter = platform::cp1252ToQString(filtro_);
  const std::optional<QString> escolhido = platform::dialogs().chooseFile(pedido);
  if (!escolhido) return;
  std::string texto = TextoCaminho(std::filesystem::path(escolhido->toStdString()));
  const std::string extensao = ExtensaoMaiuscula(ParteNome(texto));
  if (!CopiaDeclaracao() && extensao != ".CMP") texto += ".cmp";
  if (CopiaDeclaracao() && extensao != ".DBK") texto += ".DBK";
  edArquivo_->setText(platform::cp1252ToQString(texto));
}

void TFormAssistCopSeg::EdArquivoChange() {
  HabilitaSeguir(arquivosProntos_ && !apara(platform::qstringToCp1252(edArquivo_->text())).empty());
}

// Nothing else has to be chosen for the whole database, so Concluir is offered at once.
void TFormAssistCopSeg::RBCopBancoClick() { HabilitaSeguir(true); }

void TFormAssistCopSeg::RBCopDecClick() {
  BtnAvancar()->setEnabled(true);
  // A declaration still has to be picked on the next page, so Concluir is withheld and only
  // Avançar leads on.
  BtnOK()->setEnabled(false);
}

void TFormAssistCopSeg::Progresso(std::int32_t percentual) {
  if (instancia) instancia->gaugeTotal_->SetProgress(percentual);
  // Packing blocks the thread, so without this the gauge would not repaint and the Cancel button
  // would not respond.
  platform::pumpEvents();
}

void TFormAssistCopSeg::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // Centres over the owner on the first showing only, so a window the user has moved stays where
  // it is when shown again.
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
}

int ExecutaAssistCopSeg(QWidget* dono) {
  if (existe) return -1;
  existe = true;
  // Clears the flag on every way out, including an exception. It is declared before the wizard and
  // so destroyed after it, which keeps the flag set until the wizard is completely gone.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFormAssistCopSeg assistente(dono);
  return ExecutaModal(assistente);
}

} // namespace vesk
