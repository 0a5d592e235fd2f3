/*
 * Lists the declaration files of the delivery folder or of drive A: and runs one action on the
 * selected row: sending, printing its receipt, checking it for consultation or analysing it. Both
 * drive buttons lead to BitBtnCClick, which rebuilds the tree and, beside it, the vector of paths;
 * an action takes the row's index, looks at its picture where that matters, and fetches the path
 * from the vector. Sending and analysing list again at the end, since a row's state may have
 * changed. DefineModoImpressao turns the same window into the protocol printer, and the
 * consultation opens through a function installed from outside.
 */
#include "gdlumo/ui/transmissao/TfmTransmite.h"

#include "gdlumo/data/ugArquivos.h"
#include "gdlumo/data/ugDrives.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/processes/Process.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

// u takes the UTF-8 literals of this source and q the CP1252 texts of records, receipts and
// parameters; swapping them garbles accented letters.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

AberturaConsulta& abertura() {
  // Created at the first call, so it can be set whatever the start-up order. It is empty until
  // DefineAberturaConsulta runs, which is why ConsultaArquivo tests it before calling.
  static AberturaConsulta a;
  return a;
}

void mensagem(const QString& texto, platform::DialogType tipo) {
  platform::showMessage(texto, tipo, platform::Button::Ok);
}

// The row pictures: a small badge of its colour and letter.
QIcon desenhaFigura(int indice) {
  struct Desenho {
    QColor cor;
    const char* letra;
  };
  // The order follows FiguraTransmissao: 0 saved, 1 transmitted, 2 rectifying, 3 not analysed. The
  // index is not checked, so a new picture needs an entry here, in figura and in the legend.
  static const Desenho desenhos[] = {
      {QColor(0x2E, 0x7D, 0x32), "G"}, {QColor(0x15, 0x65, 0xC0), "T"},
      {QColor(0xEF, 0x6C, 0x00), "R"}, {QColor(0x75, 0x75, 0x75), "?"}};
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter pintor(&p);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setBrush(desenhos[indice].cor);
  pintor.setPen(Qt::NoPen);
  pintor.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont f = pintor.font();
  f.setBold(true);
  f.setPixelSize(11);
  pintor.setFont(f);
  pintor.setPen(Qt::white);
  pintor.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(desenhos[indice].letra));
  return QIcon(p);
}

const QIcon& figura(int indice) {
  // Drawn at the first call and then kept, since a QPixmap may only be made once the Qt
  // application object exists.
  static const QIcon figuras[] = {desenhaFigura(0), desenhaFigura(1), desenhaFigura(2), desenhaFigura(3)};
  return figuras[indice];
}

// The path as the transmission program reads it: on a drive of the table,
// in that drive's spelling (C:\...), else as it is.
std::string caminhoEntrega(const fs::path& caminho) {
  auto& tabela = platform::DriveTable::instance();
  if (auto letra = tabela.letterOf(caminho)) {
    std::error_code ec;
    // With the folder of C: at /dados/c, the file /dados/c/Transmite/x.dec gives
    // "Transmite/x.dec", and the result is "C:\Transmite\x.dec". If no relative path can be
    // formed, the plain path at the end is used.
    const fs::path relativo = fs::relative(caminho, tabela.folderOf(*letra), ec);
    if (!ec) {
      std::string r = std::string(1, *letra) + ":\\" + platform::utf8ToCp1252(relativo.generic_string());
      for (char& c : r)
        if (c == '/') c = '\\';
      return r;
    }
  }
  return platform::utf8ToCp1252(caminho.string());
}

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QString::fromLatin1(nome));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in another control
  // would then press one of them.
  b->setAutoDefault(false);
  return b;
}

} // namespace

void DefineAberturaConsulta(AberturaConsulta a) { abertura() = std::move(a); }

TfmTransmite::TfmTransmite(QWidget* parent) : QDialog(parent), analiseEstrutura_(std::make_unique<TAnaliseEstrutura>()) {
  setObjectName(QStringLiteral("fmTransmite"));
  setWindowTitle(u("Transmissão via Internet"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* coluna = new QVBoxLayout(this);

  memoTransmite_ = new QPlainTextEdit(this);
  memoTransmite_->setObjectName(QStringLiteral("memoTransmite"));
  memoTransmite_->setPlainText(
      u("Selecione a unidade que contém a declaração: C: para a pasta Transmite do programa ou A: para o "
        "disquete. Selecione a declaração que será transmitida. Clique no botão Transmitir."));
  memoImprime_ = new QPlainTextEdit(this);
  memoImprime_->setObjectName(QStringLiteral("memoImprime"));
  memoImprime_->setPlainText(
      u("Selecione a unidade que contém o recibo de entrega da declaração .Se disco flexível, coloque o "
        "disquete com o recibo de declaração na respectiva \nunidade. Selecione o recibo que será impresso. "
        "Clique no botão Imprimir."));
  for (QPlainTextEdit* m : {memoTransmite_, memoImprime_}) {
    m->setReadOnly(true);
    // Keeps the read-only hints from taking the focus by Tab or by click.
    m->setFocusPolicy(Qt::NoFocus);
    AlturaDoTexto(m);
    coluna->addWidget(m);
  }
  memoImprime_->hide();

  auto* unidades = new QHBoxLayout;
  unidades->addWidget(new QLabel(u("Unidade:"), this));
  botaoC_ = botao(QStringLiteral("C:"), "BitBtnC", this);
  botaoA_ = botao(QStringLiteral("A:"), "BitBtnA", this);
  for (QPushButton* b : {botaoC_, botaoA_}) {
    b->setFixedWidth(60);
    unidades->addWidget(b);
  }
  unidades->addSpacing(24);
  certificado_ = new QCheckBox(u("Transmitir com Certificação"), this);
  certificado_->setObjectName(QStringLiteral("chkCertif"));
  unidades->addWidget(certificado_);
  unidades->addStretch();
  coluna->addLayout(unidades);

  lista_ = new QTreeWidget(this);
  lista_->setObjectName(QStringLiteral("EasyListview1"));
  lista_->setRootIsDecorated(false);
  // linhaSelecionada reads only the first selected item and relies on there being no second one.
  lista_->setSelectionMode(QAbstractItemView::SingleSelection);
  lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista_->setUniformRowHeights(true);
  lista_->setAllColumnsShowFocus(true);
  lista_->header()->setFixedHeight(25);
  lista_->header()->setStretchLastSection(true);
  lista_->setIconSize(QSize(16, 16));
  coluna->addWidget(lista_, 1);

  // The legend of the pictures.
  auto* legenda = new QHBoxLayout;
  // Same order as the picture indices, since the loop pairs caption i with figura(i).
  const char* rotulos[] = {"Gravada", "Transmitida", "Retificadora", "Não-Analisada"};
  for (int i = 0; i < 4; ++i) {
    auto* imagem = new QLabel(this);
    imagem->setPixmap(figura(i).pixmap(16, 16));
    auto* rotulo = new QLabel(u(rotulos[i]), this);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    legenda->addWidget(imagem);
    legenda->addWidget(rotulo);
    legenda->addSpacing(18);
  }
  legenda->addStretch();
  status_ = new QLabel(u("Verificando arquivo ..."), this);
  status_->setObjectName(QStringLiteral("laStatus"));
  status_->hide();
  legenda->addWidget(status_);
  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("prCarregarArq"));
  barra_->setFixedWidth(220);
  barra_->hide();
  legenda->addWidget(barra_);
  coluna->addLayout(legenda);

  // The receipt line under check.
  texto_ = new QLineEdit(this);
  // Belongs to no layout and stays hidden; btnImprimeClick puts the receipt line into it.
  texto_->setObjectName(QStringLiteral("edtTexto"));
  texto_->hide();

  auto* botoes = new QHBoxLayout;
  transmite_ = botao(u("&Transmitir"), "btnTransmite", this);
  imprime_ = botao(u("&Imprime"), "btnImprime", this);
  imprime_->hide();
  consulta_ = botao(u("Consultar &Arquivo"), "btnConsulta", this);
  analise_ = botao(u("A&nalisar Arquivo"), "btAnalise", this);
  cancelar_ = botao(u("&Cancelar"), "btnCancelar", this);
  botoes->addStretch();
  for (QPushButton* b : {transmite_, imprime_, consulta_, analise_, cancelar_}) {
    b->setMinimumWidth(130);
    botoes->addWidget(b);
  }
  coluna->addLayout(botoes);

  setTabOrder(botaoC_, botaoA_);
  setTabOrder(botaoA_, certificado_);
  setTabOrder(certificado_, lista_);
  setTabOrder(lista_, transmite_);
  setTabOrder(transmite_, imprime_);
  setTabOrder(imprime_, consulta_);
  setTabOrder(consulta_, analise_);
  setTabOrder(analise_, cancelar_);

  connect(botaoC_, &QPushButton::clicked, this, &TfmTransmite::BitBtnCClick);
  connect(botaoA_, &QPushButton::clicked, this, &TfmTransmite::BitBtnAClick);
  connect(transmite_, &QPushButton::clicked, this, &TfmTransmite::btnTransmiteClick);
  connect(imprime_, &QPushButton::clicked, this, &TfmTransmite::btnImprimeClick);
  connect(consulta_, &QPushButton::clicked, this, &TfmTransmite::btnConsultaClick);
  connect(analise_, &QPushButton::clicked, this, &TfmTransmite::btAnaliseClick);
  connect(cancelar_, &QPushButton::clicked, this, &TfmTransmite::btnCancelarClick);
  // A selected row enables the four action buttons. Losing the selection does not disable them, so
  // each handler tests the row again.
  connect(lista_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (linhaSelecionada() >= 0) habilitaAcoes(true);
  });

  // Enter on the check box moves on; the focused button takes it as its press.
  EnterComoNosFormularios(this);

  AddColumns(9);
  resize(1000, 540);
  AplicaRegraTela(this, QSize(1020, 570));
}

// Defined here, where TAnaliseEstrutura is a complete type, because the unique_ptr that owns it
// needs that to delete it.
TfmTransmite::~TfmTransmite() = default;

void TfmTransmite::AddColumns(int quantidade) {
  struct Coluna {
    const char* titulo;
    int largura;
  };
  // The first column also shows the "p" of a partition piece beside its
  // picture.
  static const Coluna colunas[] = {{" ", 34},
                                   {"Nº CREA", 100},
                                   {"CNPJ/CEI do 1º Estabelecimento", 130},
                                   {"Prefixo", 45},
                                   {"Nº Sequencial do Arquivo", 70},
                                   {"Estabelecimentos", 70},
                                   {"Vínculos", 70},
                                   {" ", 18},
                                   {"Razão Social", 430}};
  QStringList titulos;
  // The second bound is the size of the table above, so a larger request still gives 9 columns.
  for (int i = 0; i < quantidade && i < 9; ++i) titulos << u(colunas[i].titulo);
  lista_->setColumnCount(static_cast<int>(titulos.size()));
  lista_->setHeaderLabels(titulos);
  for (int i = 0; i < titulos.size(); ++i) {
    // A caption is never cut.
    lista_->headerItem()->setToolTip(i, titulos[i]);
    // The width in the table is a minimum; a caption that needs more room widens its column.
    lista_->setColumnWidth(i, std::max(colunas[i].largura, lista_->header()->sectionSizeHint(i)));
  }
}

// To be called before exec. It swaps the hint and the main button and hides the certificate box,
// while consulting and analysing remain available.
void TfmTransmite::DefineModoImpressao() {
  setWindowTitle(u("Imprimir Protocolo de Transmissão"));
  memoImprime_->show();
  memoTransmite_->hide();
  imprime_->show();
  transmite_->hide();
  certificado_->hide();
}

// A spontaneous event comes from the window system, for instance when a minimised window returns;
// the buttons then keep their state, because a row may still be selected. Only a show made by the
// program disables them.
void TfmTransmite::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // A caption is never cut: measured again once the window has its font.
  for (int i = 0; i < lista_->columnCount(); ++i)
    lista_->setColumnWidth(i, std::max(lista_->columnWidth(i), lista_->header()->sectionSizeHint(i)));
  // The list starts empty.
  if (!evento->spontaneous()) habilitaAcoes(false);
  CentraJanela(this);
}

void TfmTransmite::done(int resultado) {
  // QDialog's accept and reject both end in done, so the flag is cleared whichever way the window
  // closes.
  ParametrosPrograma().ImpressaoProtocolo = false;
  QDialog::done(resultado);
}

// Esc and the title bar's close button arrive here and follow the same rule as Cancelar: during a
// check they interrupt it and the window stays open.
void TfmTransmite::reject() { btnCancelarClick(); }

void TfmTransmite::habilitaAcoes(bool sim) {
  for (QPushButton* b : {transmite_, consulta_, imprime_, analise_}) b->setEnabled(sim);
}

// Row i of the tree belongs to element i of arquivosListados_, so the two are emptied together.
void TfmTransmite::limpaLista() {
  lista_->clear();
  arquivosListados_.clear();
}

int TfmTransmite::linhaSelecionada() const {
  const QList<QTreeWidgetItem*> itens = lista_->selectedItems();
  if (itens.isEmpty()) return -1;
  const int linha = lista_->indexOfTopLevelItem(itens.front());
  // adicionaLinha creates the item first and stores the path last, so a row may briefly have no
  // path; it counts as no selection, and callers can index the vector with any result that is not
  // negative.
  return linha < static_cast<int>(arquivosListados_.size()) ? linha : -1;
}

int TfmTransmite::figuraSelecionada() const {
  const int linha = linhaSelecionada();
  // The index comes from the item's data, where adicionaLinha stored it, because an icon cannot be
  // compared.
  return linha < 0 ? -1 : lista_->topLevelItem(linha)->data(0, Qt::UserRole).toInt();
}

void TfmTransmite::adicionaLinha(const TArquivoListado& a) {
  auto* item = new QTreeWidgetItem(lista_);
  item->setIcon(0, figura(a.figura));
  // The listing gives 0, 1 or 3 here. A rectifying file is marked in column 7 instead, so it can
  // be a saved or a transmitted one at the same time.
  item->setData(0, Qt::UserRole, a.figura);
  if (a.particao) item->setText(0, QStringLiteral("p"));
  item->setText(1, q(a.crea));
  item->setText(2, q(a.inscricao));
  item->setText(3, q(a.prefixo));
  item->setText(4, q(a.sequencial));
  item->setText(5, q(a.estabelecimentos));
  item->setText(6, q(a.vinculos));
  if (a.retificadora) item->setIcon(7, figura(FiguraRetificadora));
  item->setText(8, q(a.razaoSocial));
  for (int c : {1, 5, 6}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  for (int c : {3, 4}) item->setTextAlignment(c, Qt::AlignCenter);
  item->setToolTip(8, q(a.nome));
  // Appended in the same order as the tree items, which keeps the row index valid for both.
  arquivosListados_.push_back(a.caminho);
}

void TfmTransmite::BitBtnCClick() {
  botaoC_->setEnabled(false);
  botaoA_->setEnabled(false);
  const int ano = ParametrosPrograma().AnoBasePrograma;
  // disquete_ directs a single listing to A:. BitBtnAClick or a finished transmission sets it, and
  // it is cleared below, so the next press of C: reads the delivery folder again.
  const fs::path pasta = disquete_ ? platform::DriveTable::instance().folderOf('A') : ObtemPastaEntrega();
  limpaLista();
  lista_->setUpdatesEnabled(false);
  // Called while the folder is being read, so the messages about refused files appear one by one
  // before the first row is added.
  TResultadoListagem r = ListaDeclaracoes(pasta, ano, [](const std::string& nome) {
    mensagem(u("O arquivo \"") + q(nome) + u("\" possui erro de estrutura.\rDelete o arquivo e gere novamente."),
             platform::DialogType::Error);
  });
  for (const TArquivoListado& a : r.arquivos) adicionaLinha(a);
  lista_->setUpdatesEnabled(true);
  disquete_ = false;
  // Tests what the search found, not the rows: when all the files found were refused, the clerk
  // has already seen their messages and this one is left out.
  if (!r.encontrouArquivo) {
    mensagem(u("Unidade não contém declaração do GDLumo%1.").arg(ano), platform::DialogType::Warning);
    transmite_->setEnabled(false);
    consulta_->setEnabled(false);
    limpaLista();
  }
  botaoC_->setEnabled(true);
  botaoA_->setEnabled(true);
}

void TfmTransmite::BitBtnAClick() {
  // A machine without a diskette drive has no disk to wait for.
  if (platform::DriveTable::instance().typeOf('A') != platform::DriveType::Removable) {
    mensagem(u("Este computador não tem unidade de disquete (A:)."), platform::DialogType::Warning);
    return;
  }
  if (!esperaDisquete()) return;
  // Set before the call because BitBtnCClick takes the folder from it. Where there is no
  // declaration it is cleared again below; otherwise the next press of C: would list the diskette.
  disquete_ = true;
  if (ExisteArquivoDeclaracao('A', Atributo::Qualquer)) {
    BitBtnCClick();
    return;
  }
  disquete_ = false;
  transmite_->setEnabled(false);
  consulta_->setEnabled(false);
  limpaLista();
  mensagem(u("Unidade não contém declaração."), platform::DialogType::Warning);
}

// Until a disk in A: answers, the clerk inserts one and tries again (OK)
// or gives the listing up (Cancelar), which ends the command.
bool TfmTransmite::esperaDisquete() {
  while (!DiscoPresente('A')) {
    platform::MessageRequest pedido;
    pedido.text = u("Disquete com problema ou não há disquete no drive A:");
    pedido.type = platform::DialogType::Information;
    pedido.buttons = platform::Button::Ok | platform::Button::Cancel;
    // An answer other than OK gives up; OK goes back to the loop, which tests the drive again.
    if (platform::dialogs().message(pedido) != platform::Result::Ok) return false;
  }
  return true;
}

// The picture and then the file name are tested before anything is written, so a refused row
// leaves the hand-over file as it was. After that come the hand-over, the search for the programs,
// the run and a new listing.
void TfmTransmite::btnTransmiteClick() {
  const int linha = linhaSelecionada();
  if (linha < 0) return;
  const int figuraLinha = figuraSelecionada();
  if (figuraLinha == FiguraTransmitida) {
    mensagem(u("Declaração já transmitida."), platform::DialogType::Warning);
    return;
  }
  if (figuraLinha == FiguraNaoAnalisada) {
    mensagem(u("A Declaração ainda não foi Analisada. Clique no Botão \"Analisar Arquivo\" para validar a "
               "declaração"),
             platform::DialogType::Warning);
    return;
  }
  const TParametrosPrograma& p = ParametrosPrograma();
  const std::string caminho = platform::utf8ToCp1252(arquivosListados_[static_cast<size_t>(linha)].string());
  // A standard name has 32 characters: "Lumo" and the year (8), 20 that are not examined, and
  // ".dec" (4, from index 28). CP1252 has one byte per character, so size() counts characters. A
  // shorter path leaves fim empty and is refused. The comparison minds case, unlike the listing.
  const std::string fim = caminho.size() >= 32 ? caminho.substr(caminho.size() - 32) : std::string();
  if (fim.empty() || fim.compare(0, 8, "Lumo" + std::to_string(p.AnoBasePrograma)) != 0 ||
      fim.compare(28, 4, ".dec") != 0) {
    mensagem(u("A declaração não pode ser transmitida: nome do arquivo fora do padrão. Gere o arquivo novamente "
               "para transmissão."),
             platform::DialogType::Error);
    return;
  }

  const fs::path ini = platform::resolveNoCase(platform::toLocalPath("C:\\Lumonet.ini"));
  const bool comCertificado = certificado_->isChecked();
  const std::string& programa = comCertificado ? p.CaminhoTransmissorCertificado : p.CaminhoTransmissor;
  // The paths in the parameters are CP1252 and may be spelled in another case, so they are
  // converted, mapped to a local path and then matched to the name on disk.
  auto local = [](const std::string& c) { return platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(c))); };
  // Without the certified program the hand-over names nothing, so that no
  // earlier file is sent in its place.
  const bool semCertificacao = comCertificado && !fs::is_regular_file(local(programa));
  // The path is followed directly by "1" with certificate or "2" without and a line end, as in
  // "C:\Transmite\x.dec2". In the case without the certified program the file is written empty,
  // which is why this comes before the message about it.
  const std::string entrega = semCertificacao ? std::string()
                                              : caminhoEntrega(arquivosListados_[static_cast<size_t>(linha)]) +
                                                    (comCertificado ? "1" : "2") + "\r\n";
  if (!platform::writeFileAtomically(ini, entrega)) {
    mensagem(u("Não foi possível gravar o arquivo C:\\Lumonet.ini."), platform::DialogType::Error);
    return;
  }
  if (semCertificacao) {
    mensagem(u("Sua versão do LumoNet não tem suporte à certificação digital.\n\rFaça a cópia (download) da "
               "versão mais recente, instale em seu computador e tente novamente."),
             platform::DialogType::Error);
    return;
  }

  // With the box checked both programs must be present: the certified one was tested above, and
  // the plain one is tested here.
  if (!fs::is_regular_file(local(p.CaminhoTransmissor))) {
    const QString ano = QString::number(p.AnoBasePrograma);
    mensagem(u("A transmissão da declaração via internet é feita com a utilização\n\rdo programa LumoNet") + ano +
                 u(", não encontrado nesse computador.\n\rFaça a cópia do programa(download) e instale em seu "
                   "computador.\n\r\n\rAo enviar a declaração, o protocolo de entrega será automaticamente\n\r"
                   "gravado no disco rígido ou disquete."),
             platform::DialogType::Warning);
    return;
  }
  // The window waits without a limit; it repaints when the program ends.
  if (!platform::startAndWait(local(programa)))
    mensagem(u("Não foi possível iniciar o programa de transmissão ") + q(programa) + u("."),
             platform::DialogType::Error);
  // The last listing cleared disquete_, so the drive is told from the first path, which stands for
  // all of them because a listing reads one folder. Without this, a file sent from the diskette
  // would be followed by a list of the delivery folder.
  if (!arquivosListados_.empty() &&
      platform::DriveTable::instance().letterOf(arquivosListados_.front()) == std::optional<char>('A'))
    disquete_ = true;
  BitBtnCClick();
}

void TfmTransmite::btnImprimeClick() {
  const int linha = linhaSelecionada();
  if (linha < 0) return;
  // Only a whole file with a receipt has this picture; a partition piece or a file not yet
  // analysed is refused even with a receipt beside it.
  if (figuraSelecionada() != FiguraTransmitida) {
    mensagem(u("Declaração não transmitida."), platform::DialogType::Warning);
    return;
  }
  // The receipt may have gone since the listing.
  const std::optional<std::string> recibo =
      PrimeiraLinhaRecibo(ArquivoRecibo(arquivosListados_[static_cast<size_t>(linha)]));
  if (!recibo) {
    mensagem(u("Declaração não transmitida."), platform::DialogType::Warning);
    return;
  }
  texto_->setText(q(*recibo));
  // Only Valido goes on. It guarantees the 100 characters that CamposRecibo needs.
  switch (VerificaCRC(*recibo)) {
    case ConferenciaRecibo::SemBiblioteca:
    case ConferenciaRecibo::SemFuncao:
      mensagem(u("Função não pode ser carregada"), platform::DialogType::Error);
      return;
    case ConferenciaRecibo::Invalido:
      mensagem(u("Arquivo .rec inválido"), platform::DialogType::Error);
      return;
    case ConferenciaRecibo::Valido: break;
  }
  imprime_->setEnabled(false);
  GeraRelatorio(CamposRecibo(*recibo));
  imprime_->setEnabled(true);
}

// Takes the fields already formatted by CamposRecibo and hands them to the report as they are. The
// parameters are set before ExecutaRelatorio and the project is closed after it; without the
// report module nothing happens.
void TfmTransmite::GeraRelatorio(const TCamposRecibo& c) {
  TdmRaveRelatorios* rel = dmRaveRelatorios();
  if (!rel) return;
  rel->ConfereImpressoras(u("Não há impressoras instaladas."));
  rel->DefineDestino(DestinoRelatorio::Visualizacao);
  TProjetoRelatorios& p = rel->RvProject2();
  p.DefineParametro("AnoBase", std::to_string(ParametrosPrograma().AnoBasePrograma));
  p.DefineParametro("CREA", c.numero);
  p.DefineParametro("CNPJ", c.cnpj);
  p.DefineParametro("QtdVinc", c.vinculos);
  p.DefineParametro("QtdEstab", c.estabelecimentos);
  p.DefineParametro("CRCArqLumo", c.crcArquivo);
  p.DefineParametro("Data", c.data);
  p.DefineParametro("Hora", c.hora);
  p.DefineParametro("Hash", c.hash);
  p.DefineParametro("CRCRecibo", c.crcRecibo);
  p.ExecutaRelatorio("Transmissao");
  p.Fecha();
}

void TfmTransmite::btnConsultaClick() {
  const int linha = linhaSelecionada();
  if (linha >= 0) ConsultaArquivo(arquivosListados_[static_cast<size_t>(linha)]);
}

void TfmTransmite::ConsultaArquivo(const fs::path& caminho) {
  // The progress callback below pumps window events, so clicks arrive in the middle of the check.
  // These buttons are off to keep their commands from starting inside it, while Cancelar stays on
  // to interrupt it.
  for (QPushButton* b : {botaoA_, botaoC_, transmite_, consulta_, analise_}) b->setEnabled(false);
  repaint();
  barra_->show();
  status_->show();
  // While true, btnCancelarClick interrupts the check instead of closing the window, whose
  // progress bar the callback is still using.
  verificando_ = true;
  std::int32_t estabelecimentos = 0, vinculos = 0;
  // Window messages run only inside the check, once it listens for Cancel.
  barra_->setRange(0, 100);
  barra_->setValue(0);
  // The result is a set of bits. The two counts are filled because the call asks for them; nothing
  // below reads them.
  const std::uint8_t r = analiseEstrutura_->AnalisaArquivo(
      caminho, static_cast<std::uint16_t>(ParametrosPrograma().AnoBasePrograma),
      [this](int posicao) {
        barra_->setValue(posicao);
        platform::pumpEvents();
      },
      platform::dataFolder("Dados"), false, estabelecimentos, vinculos, false, false);
  for (QPushButton* b : {transmite_, consulta_, analise_, botaoA_, botaoC_}) b->setEnabled(true);
  verificando_ = false;
  barra_->hide();
  status_->hide();
  barra_->reset();
  // Tested before the failure bit, so an interrupted check opens no consultation, whatever else it
  // found.
  if (r & AnaliseInterrompida) return;
  TParametrosPrograma& p = ParametrosPrograma();
  if (r & EstruturaComFalha) {
    p.ConsultaViaTransmissao = true;
    // True leads to the consultation with failures and false to the one already loaded, as
    // InstalaComandosTransmissao wires them.
    if (abertura()) abertura()(this, true);
    return;
  }
  // Stored before the window opens, so that the receipt number is in the parameters by then.
  p.ReciboConsulta = ObtemNumeroRecibo(platform::utf8ToCp1252(caminho.string()));
  if (abertura()) abertura()(this, false);
}

void TfmTransmite::btAnaliseClick() {
  const int linha = linhaSelecionada();
  if (linha < 0) return;
  // A copy, so it does not depend on the vector, which the listing at the end empties.
  const fs::path caminho = arquivosListados_[static_cast<size_t>(linha)];
  // A file not yet analysed goes straight on; one that already was needs the clerk's consent, and
  // No ends the command with the list untouched.
  if (figuraSelecionada() == FiguraNaoAnalisada) {
    for (QPushButton* b : {transmite_, analise_, consulta_}) b->setEnabled(false);
  } else if (platform::showMessage(u("O Arquivo selecionado já foi analisado. Deseja executar mesmo assim?"),
                                   platform::DialogType::Confirmation,
                                   platform::Button::Yes | platform::Button::No) == platform::Result::No) {
    return;
  }
  ExecutaAnalisador(this, QString::fromStdString(caminho.string()));
  for (QPushButton* b : {transmite_, analise_, consulta_}) b->setEnabled(true);
  // The analysis may have changed the file, so its picture is worked out again from the disk.
  BitBtnCClick();
}

void TfmTransmite::btnCancelarClick() {
  if (verificando_) {
    // Only asks the check to stop: ConsultaArquivo then comes back with AnaliseInterrompida and
    // restores the buttons. Closing the window takes another press.
    analiseEstrutura_->Interrompe();
    return;
  }
  DefineAnaliseViaTransmissao(false);
  // Calls the base class by name, since this class's own reject leads back here and would never
  // end.
  QDialog::reject();
}

void ExecutaTransmissao(QWidget* parent) {
  TfmTransmite janela(parent);
  janela.exec();
}

void ExecutaImpressaoProtocolo(QWidget* parent) {
  TfmTransmite janela(parent);
  // Must come before exec, which returns only when the window has closed.
  janela.DefineModoImpressao();
  janela.exec();
}

} // namespace gdlumo
