/*
 * Reads the first lines of a declaration text by fixed columns, shows declarant and sample on
 * wizard pages, then runs the whole analysis with a gauge and two counters. PodeSairArquivo turns
 * the typed path into ArquivoEntrada; LeCabecalhoAmostra searches that file for the first
 * significant line, fills declaracao_ and the declarant page from it, and has LeAmostra read the
 * file again for the grid. Analisa then works on the same path and declaracao_, watching the
 * cancel flag that CancelBtnClick sets. These steps write to widgets made by the MontaPagina and
 * Cria methods, so a wizard has to build its pages first.
 */
#include "vesk2010/wizards/analise/AssistAnaliseComum.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/importacao/AmostraDeclaracao.h"
#include "vesk2010/wizards/importacao/PastaImportacao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <system_error>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Source literals are UTF-8, while the wizard keeps file text and paths in code page 1252; a
// message joined to such a string has to be converted first, or its accents would come out wrong.
std::string cp(const char* t) { return platform::utf8ToCp1252(t); }

// The analysis wizards show 46 columns of the preview grid: the line's
// fields up to its 39 money fields.
constexpr int kColunasAmostra = 46;
constexpr int kMaximoAmostra = 20;  // the counter stops before 20

// Both ends count, so columns 28 to 31 give the four characters of a year. The result is a copy
// and stays valid when the line buffer is read over.
std::string Texto(std::string_view linha, int inicio, int fim) { return std::string(Colunas(linha, inicio, fim)); }

// A path typed or picked, as this machine finds it.
std::filesystem::path Caminho(const std::string& texto) {
  return platform::toLocalPath(platform::cp1252ToUtf8(texto));
}

// With semCaixa the letters a to z are raised first, so "vesk" passes as well as "VESK". A line
// shorter than four characters gives a shorter prefix and simply does not match.
bool ComecaVesk(const std::string& linha, bool semCaixa) {
  std::string inicio = linha.substr(0, 4);
  if (semCaixa)
    for (char& c : inicio)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return inicio == "VESK";
}

// Both buttons of a yes/no pair unticked.
void Desmarca(QRadioButton* sim, QRadioButton* nao) {
  // Qt does not let the ticked button of an exclusive group be unticked, so exclusivity is lifted
  // around the change and put back for the user's own answer.
  for (QRadioButton* r : {sim, nao}) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
}

// Builds one yes/no question and hands its two buttons back through sim and nao. The buttons are
// exclusive among children of the same parent, so the panel of its own keeps an answer to one
// question from clearing the other.
QWidget* Pergunta(const char* nome, const QString& texto, QRadioButton*& sim, QRadioButton*& nao, const char* nomeSim,
                  const char* nomeNao, QWidget* pai) {
  auto* painel = new QWidget(pai);
  painel->setObjectName(QString::fromLatin1(nome));
  auto* l = new QHBoxLayout(painel);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(TextoAssistente(texto, painel), 1);
  sim = new QRadioButton(u("Sim"), painel);
  sim->setObjectName(QString::fromLatin1(nomeSim));
  nao = new QRadioButton(u("Não"), painel);
  nao->setObjectName(QString::fromLatin1(nomeNao));
  nao->setChecked(true);
  l->addWidget(sim, 0, Qt::AlignTop);
  l->addWidget(nao, 0, Qt::AlignTop);
  return painel;
}

// The seven zeros match the seven-digit padding Analisa uses for the running counts: 12 errors
// show as 0000012.
QLabel* Contador(const char* nome, const QString& dica, QWidget* pai) {
  auto* l = new QLabel(QStringLiteral("0000000"), pai);
  l->setObjectName(QString::fromLatin1(nome));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(80);
  l->setToolTip(dica);
  return l;
}

} // namespace

// The declaration holds a plain pointer to erros_. Members are destroyed in reverse order of
// declaration, so erros_ must stay declared before declaracao_ in the class for the list to
// outlive its user.
TFoAssistAnaliseComum::TFoAssistAnaliseComum(QWidget* dono, Modo modo)
    : TFormAssist(dono), analisador_(std::make_unique<TArquivoVesk>()), modo_(modo),
      erros_(std::make_unique<TErros>()), declaracao_(std::make_unique<TVesk>()) {
  declaracao_->DefineErros(erros_.get());
}

// The members are destroyed before QWidget's destructor deletes the child widgets, so without this
// the name box would for a while point into a declaration already gone. deNome_ is null when the
// declarant page was not built.
TFoAssistAnaliseComum::~TFoAssistAnaliseComum() {
  // The name box lets go of the name before the declaration goes.
  if (deNome_) deNome_->AssociaDado(nullptr);
}

// ------------------------------------------------------------------ pages

QCheckBox* TFoAssistAnaliseComum::CriaLimite(QWidget* pai) {
  // Analisa reads this box without a null check, so a wizard has to create it on one of its pages
  // before the analysis runs.
  chkLimite_ = new QCheckBox(u("Limitar o número de erros ou avisos a 10.000 (dez mil)."), pai);
  chkLimite_->setObjectName(QStringLiteral("chkLimite"));
  chkLimite_->setChecked(true);
  return chkLimite_;
}

QCheckBox* TFoAssistAnaliseComum::CriaMostraRelatorio(QWidget* pai) {
  checkMostrRel_ = new QCheckBox(u("Mostrar relatório de erro(s)/aviso(s)"), pai);
  checkMostrRel_->setObjectName(QStringLiteral("CheckMostrRel"));
  checkMostrRel_->setChecked(true);
  // An explicit hide keeps the box hidden when its page is shown; the wizard has to show it by a
  // call of its own.
  checkMostrRel_->hide();
  return checkMostrRel_;
}

QLabel* TFoAssistAnaliseComum::Contagem(QGridLayout* grade, QWidget* pai, const char* legenda, const char* nome) {
  // An empty QGridLayout already reports one row, so the first count goes to row 1, and the
  // following ones to 2, 3 and so on. Each call thus appends without a counter kept by the caller.
  const int linha = grade->rowCount();
  auto* rotulo = TextoAssistente(u(legenda), pai);
  rotulo->setWordWrap(false);
  auto* valor = new QLabel(QStringLiteral("0"), pai);
  valor->setObjectName(QString::fromLatin1(nome));
  valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  valor->setMinimumWidth(70);
  grade->addWidget(rotulo, linha, 0);
  grade->addWidget(valor, linha, 1);
  grade->setColumnStretch(2, 1);
  grade->setContentsMargins(16, 0, 0, 0);
  return valor;
}

QWidget* TFoAssistAnaliseComum::MontaPaginaArquivo(const char* nome, const QString& instrucao) {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura(nome, c);
  c->setContentsMargins(16, 16, 16, 8);
  c->addWidget(TextoAssistente(instrucao, p, true));
  c->addLayout(LinhaArquivoAssistente(p, edArquivo_, bitBtn1_));
  c->addStretch(1);
  // Connected to textChanged, so the buttons follow typing and also the setText that BitBtn1Click
  // does after the dialog.
  connect(edArquivo_, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
  connect(bitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  setTabOrder(edArquivo_, bitBtn1_);
  return p;
}

QWidget* TFoAssistAnaliseComum::MontaPaginaDeclarante(const char* nome, const QString& textoFundo,
                                                      const QString& textoAdvogado) {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura(nome, c);
  c->setContentsMargins(16, 12, 16, 8);
  c->addWidget(TextoAssistente(u("Verifique o nome/nome empresarial, o ano-calendário e a natureza do declarante "
                                 "correspondente à declaração que será analisada."),
                               p, true));
  pDadosLeitura_ = new QWidget(p);
  pDadosLeitura_->setObjectName(QStringLiteral("PDadosLeitura"));
  auto* g = new QGridLayout(pDadosLeitura_);
  g->setContentsMargins(0, 6, 0, 0);
  auto rotulo = [this](const char* t) {
    auto* l = TextoAssistente(u(t), pDadosLeitura_);
    l->setWordWrap(false);
    return l;
  };
  deNome_ = new TVeskEdit(pDadosLeitura_);
  deNome_->setObjectName(QStringLiteral("DENome"));
  deNome_->setMaxLength(60);
  deNome_->setReadOnly(true);
  edAnoRet_ = new QLineEdit(pDadosLeitura_);
  edAnoRet_->setObjectName(QStringLiteral("EDAnoRet"));
  edAnoRet_->setReadOnly(true);
  edAnoRet_->setFixedWidth(60);
  edNatureza_ = new QLineEdit(pDadosLeitura_);
  edNatureza_->setObjectName(QStringLiteral("EDNatureza"));
  edNatureza_->setReadOnly(true);
  g->addWidget(rotulo("Nome/Nome empresarial:"), 0, 0, 1, 2);
  g->addWidget(deNome_, 1, 0, 1, 2);
  g->addWidget(rotulo("Ano-calendário"), 2, 0);
  g->addWidget(rotulo("Natureza do declarante:"), 2, 1);
  g->addWidget(edAnoRet_, 3, 0);
  g->addWidget(edNatureza_, 3, 1);
  g->setColumnStretch(1, 1);
  pnEhFundo_ = Pergunta("PnEhFundo", textoFundo, rbNatSim_, rbNatNao_, "RBNatSim", "RBNatNao", pDadosLeitura_);
  pnAdvogado_ = Pergunta("PnAdvogado", textoAdvogado, rbAdvSim_, rbAdvNao_, "RbAdvSim", "RbAdvNao", pDadosLeitura_);
  DefineContextoAjuda(pnEhFundo_, 12000);
  DefineContextoAjuda(pnAdvogado_, 12000);
  // The buttons are disabled one by one besides the panel below. A child disabled explicitly stays
  // so when its parent is enabled, so MostraPerguntas has to enable both the panel and the fund
  // buttons to open that question.
  for (QRadioButton* r : {rbNatSim_, rbNatNao_, rbAdvSim_, rbAdvNao_}) r->setEnabled(false);
  g->addWidget(pnEhFundo_, 4, 0, 1, 2);
  g->addWidget(pnAdvogado_, 5, 0, 1, 2);
  pDadosLeitura_->setEnabled(false);
  c->addWidget(pDadosLeitura_);
  c->addStretch(1);
  connect(deNome_, &QLineEdit::editingFinished, this, [this] { DENomeExit(); });
  return p;
}

QWidget* TFoAssistAnaliseComum::MontaPaginaAmostra(const char* nome, int larguraNumero) {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura(nome, c);
  c->addWidget(TextoAssistente(u("Veja abaixo uma amostra dos  registros que serão analisados."), p, true));
  grdImpDecl_ = new TVeskGridImpDecl(p);
  grdImpDecl_->DefineColCount(kColunasAmostra);
  // The numbers shown whole in this font: a process number has 17 digits.
  const int digitos = grdImpDecl_->fontMetrics().horizontalAdvance(QStringLiteral("0")) + 1;
  // Widths of the first seven columns; the other 39 get 80. The third and sixth grow with the
  // font: with digits 7 pixels wide, digitos is 8, so the third needs at least 17 * 8 + 6 = 142
  // and the sixth takes 118 instead of 101. A larger larguraNumero still wins.
  const int larguras[] = {66, 31, std::max(larguraNumero, 17 * digitos + 6), 38, 40, std::max(101, 14 * digitos + 6),
                          202};
  for (int col = 0; col < kColunasAmostra; ++col) grdImpDecl_->DefineColWidth(col, col < 7 ? larguras[col] : 80);
  DefineContextoAjuda(grdImpDecl_, 11030);
  c->addWidget(grdImpDecl_, 1);
  return p;
}

QWidget* TFoAssistAnaliseComum::MontaPaginaAnalise(const char* nome) {
  QVBoxLayout* c = nullptr;
  auto* p = PaginaSemFigura(nome, c);
  c->setContentsMargins(16, 16, 16, 8);
  c->addWidget(TextoAssistente(u("Analisando..."), p, true));
  gauge1_ = MedidorAssistente("Gauge1", p);
  c->addWidget(gauge1_);
  auto* contadores = new QHBoxLayout;
  panelNumErros_ = Contador("PanelNumErros", u("Número de erros.  Erros impedem a gravação da declaração"), p);
  panelNumAvisos_ = Contador("PanelNumAvisos", u("Número de avisos. Avisos não impedem a gravação da declaração"), p);
  auto* lbErros = TextoAssistente(u("Erros:"), p);
  lbErros->setWordWrap(false);
  auto* lbAvisos = TextoAssistente(u("Avisos:"), p);
  lbAvisos->setWordWrap(false);
  contadores->addWidget(lbErros);
  contadores->addWidget(panelNumErros_);
  contadores->addSpacing(24);
  contadores->addWidget(lbAvisos);
  contadores->addWidget(panelNumAvisos_);
  contadores->addStretch(1);
  c->addLayout(contadores);
  c->addWidget(TextoAssistente(u("Os ERROS impedem a gravação da declaração para entrega à OZT, enquanto os AVISOS "
                                 "são apenas alertas de pendências que não impedem a gravação da mesma."),
                               p));
  c->addStretch(1);
  DefineContextoAjuda(panelNumErros_, 11050);
  DefineContextoAjuda(panelNumAvisos_, 11050);
  return p;
}

void TFoAssistAnaliseComum::LigaBotoes(bool voltar, bool avancar, bool concluir, bool cancelar) {
  BtnRetornar()->setEnabled(voltar);
  BtnAvancar()->setEnabled(avancar);
  BtnOK()->setEnabled(concluir);
  CancelBtn()->setEnabled(cancelar);
}

void TFoAssistAnaliseComum::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // Centred over the owner at the first showing alone; a window hidden and shown again stays where
  // the user moved it.
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
}

// ------------------------------------------------------------- file page

bool TFoAssistAnaliseComum::ArquivoValido() const {
  const QString t = edArquivo_->text();
  return !t.isEmpty() && !t.contains('*');
}

void TFoAssistAnaliseComum::EdArquivoChange() {
  const bool valido = ArquivoValido();
  BtnAvancar()->setEnabled(valido);
  // Concluir follows the same rule as Avançar, since either of them leaves this page with the file
  // named here.
  BtnOK()->setEnabled(valido);
}

void TFoAssistAnaliseComum::BitBtn1Click() {
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.title = u("Abrir");
  pedido.filter = u("Todos arquivos (*);;Arquivo texto (*.txt)");
  std::filesystem::path pasta = Caminho(Diretorio);
  std::error_code ec;
  // The stored folder may have been removed since the last run; the dialog then starts in the
  // program's folder. The error_code form makes a failed check count as "not a folder" instead of
  // throwing.
  if (Diretorio.empty() || !std::filesystem::is_directory(pasta, ec)) pasta = platform::programFolder();
  pedido.folder = QString::fromStdString(platform::withoutTrailingSeparators(pasta.string()));
  // A cancelled dialog leaves the box and the stored folder as they were.
  const std::optional<QString> escolhido = platform::dialogs().chooseFile(pedido);
  if (!escolhido) return;
  // Setting the text runs EdArquivoChange at once when it differs, so BtnAvancar's state is
  // already up to date when the focus is decided below.
  edArquivo_->setText(*escolhido);
  Diretorio = TextoPasta(platform::toLocalPath(escolhido->toStdString()).parent_path());
  if (!edArquivo_->text().isEmpty() && BtnAvancar()->isEnabled()) BtnAvancar()->setFocus();
}

void TFoAssistAnaliseComum::BuscaInformacaoIni() { Diretorio = LePastaImportacao(); }

// The folder stored before is written back when the dialog was not used.
void TFoAssistAnaliseComum::GravaDadosIni() { GravaPastaImportacao(Diretorio); }

// The name is taken from the declaration's field, not from the box; LeCabecalhoAmostra ties the
// two together through AssociaDado.
void TFoAssistAnaliseComum::DENomeExit() { NomeDeclarante = declaracao_->ObtemContribuinte().Nome.ObtemTexto(); }

bool TFoAssistAnaliseComum::PodeSairArquivo() {
  if (edArquivo_->text().trimmed().isEmpty()) return false;
  // Stored before the file is tried, so ArquivoEntrada holds the typed path even when the page is
  // not left. Blanks count in the emptiness test above but are not cut from the path.
  ArquivoEntrada = platform::qstringToCp1252(edArquivo_->text());
  ArquivoTexto arquivo;
  if (!AbreArquivoTexto(arquivo, Caminho(ArquivoEntrada))) return false;
  std::string linha;
  // An empty file opens but has no first line, so it is refused here like one that cannot be
  // opened.
  const bool lida = arquivo.LeLinha(linha);
  arquivo.Fecha();
  return lida;
}

// ------------------------------------------------ declarant and sample

bool TFoAssistAnaliseComum::LeCabecalhoAmostra() {
  TVesk& v = *declaracao_;
  // Cleared before the file is opened because this can run again for another file: the sample
  // restarts at row 1, and an early return leaves no declarant name from the previous text.
  LinhaGrade = 0;
  v.ObtemContribuinte().Nome.DefinePermiteVazio(true);
  deNome_->AssociaDado(&v.ObtemContribuinte().Nome);
  grdImpDecl_->Limpa();
  NomeDeclarante.clear();

  ArquivoTexto arquivo;
  if (!AbreArquivoTexto(arquivo, Caminho(ArquivoEntrada))) return true;
  std::string linha;
  if (!arquivo.LeLinha(linha)) return true;
  // A leading VESK line carries no declarant data, so the search starts at the line after it. The
  // analysis wizard accepts that mark in small letters too.
  if (ComecaVesk(linha, modo_ == Modo::Analise) && !arquivo.LeLinha(linha)) return true;
  const std::string_view significativos = modo_ == Modo::Gravacao ? "124578" : "1245";
  auto significativo = [&](char tipo) { return tipo != 0 && significativos.find(tipo) != std::string_view::npos; };
  ErroLeitura = false;
  // The end of the file is tested after the line in hand, so the last line still gets its turn.
  // When no significant line turns up, the steps below go on with that last line.
  while (!significativo(Coluna(linha, 9)) && !FimArquivo(arquivo, ErroLeitura)) {
    if (!arquivo.LeLinha(linha) || arquivo.Falhou()) return true;  // a read error ends the reading silently
  }
  if (ErroLeitura) return true;
  arquivo.Fecha();

  const char tipo = Coluna(linha, 9);
  if (tipo == '1' && modo_ == Modo::Analise) {
    erros_->Limpa();
    const std::string ano = Texto(linha, 28, 31);
    v.CarregaAnoCalendario(ano);
    // Must come before the range test: strings compare like numbers only when they are all digits
    // and of equal length. "2009" passes both, "200A" stops here with error 138, and "2011" gets
    // through to error 366.
    if (!SomenteDigitos(ano) || ano.size() != 4) {
      TErro::Create(138).Mostra();
      return false;
    }
    if (v.ObtemAnoCalendario() < "2004" || v.ObtemAnoCalendario() > "2010") {
      TErro::Create(366).Mostra();
      return false;
    }
  }
  // Comes before the boxes and questions are filled, as the year, the type of number and the fund
  // flag they look at may be set here.
  LeDeclarante(linha, tipo);

  edAnoRet_->setText(platform::cp1252ToQString(Texto(linha, 28, 31)));
  if (const TNatureza* n = v.ObtemNatureza()) edNatureza_->setText(platform::cp1252ToQString(n->Descricao()));
  MostraPerguntas(linha);
  LeAmostra();
  return true;
}

void TFoAssistAnaliseComum::LeDeclarante(const std::string& linha, char tipo) {
  TVesk& v = *declaracao_;
  TContribuinte& declarante = v.ObtemContribuinte();
  // A number the declaration refuses is dropped without a message; the declarant page still opens,
  // and the user sees what could be read.
  auto atribui = [&declarante](const std::string& ni) {
    try {
      declarante.AtribuiNi(ni);
    } catch (const TErro&) {
    }
  };
  auto cnpj = [](const std::string& t) { return TNi::ValidaCnpj(t, false, false) == 0; };
  auto cpf = [](const std::string& t) { return TNi::ValidaCpf(t, false) == 0; };
  switch (tipo) {
    case '1': {
      // In analysis mode the year was already loaded and checked by LeCabecalhoAmostra; the
      // writing wizard loads it here unchecked.
      if (modo_ == Modo::Gravacao) v.CarregaAnoCalendario(Texto(linha, 28, 31));
      const char pessoa = Coluna(linha, 34);
      if (pessoa == '1' || pessoa == '2') {
        declarante.DefineTipoNi(pessoa == '1' ? TiposNi::Cpf : TiposNi::Cnpj);
        // A CPF has 11 digits and a CNPJ 14. They share columns 10 to 23, the CPF at the right
        // end, so it starts at column 13.
        declarante.CarregaNi(pessoa == '1' ? Texto(linha, 13, 23) : Texto(linha, 10, 23));
        const char indicador = Coluna(linha, 35);
        if (indicador >= '0' && indicador <= '9') {
          IndicadorGeracao = indicador - '0';
          v.DefineIndicadorGeracao(IndicadorGeracao);
          // MostraPerguntas reads this flag to tick the fund question, so indicator 3 shows as
          // "Sim" in the writing wizard.
          if (IndicadorGeracao == 3 && modo_ == Modo::Gravacao) v.DefineAdministradorFundos(1);
        }
      }
      // Columns 43 to 102 are 60 characters, the limit set on the name box. Type 1 alone supplies
      // a name; after the other types NomeDeclarante stays empty.
      NomeDeclarante = Texto(linha, 43, 102);
      declarante.Nome.CarregaNome(NomeDeclarante);
      break;
    }
    case '2': {
      const std::string juridica = Texto(linha, 10, 23), fisica = Texto(linha, 13, 23);
      // Any digits may happen to pass one check, so a number is taken when exactly one reading is
      // valid. If both or neither pass, the declarant's number is left as it was.
      if (cnpj(juridica) && !cpf(fisica)) atribui(juridica);
      else if (cpf(fisica) && !cnpj(juridica)) atribui(fisica);
      break;
    }
    case '4':
    case '7': {
      // Type 7 does not stop the analysis wizard's search, so it arrives here in that mode only as
      // the line left when the file ran out.
      if (tipo == '7' && modo_ == Modo::Analise) break;
      const std::string juridica = Texto(linha, 151, 164), fisica = Texto(linha, 154, 164);
      // Unlike type 2, a field valid both ways is settled here in favour of the CNPJ.
      if (cnpj(juridica)) atribui(juridica);
      else if (cpf(fisica)) atribui(fisica);
      break;
    }
    default:
      break;
  }
}

bool TFoAssistAnaliseComum::FundoEmAberto(const TVesk& v, bool emAberto2007) {
  const TNatureza* n = v.ObtemNatureza();
  if (!n || n->Codigo() != 7) return false;
  const std::string& ano = v.ObtemAnoCalendario();
  // Years compare as text, which works for four digits. For nature 7, 2010 is open, 2008 and 2009
  // are closed, and 2007 depends on emAberto2007.
  return ano >= "2010" || (ano == "2007" && emAberto2007);
}

// Ticks both questions from the record read. The writing wizard returns early with the answers
// filled in; the analysis wizard may leave the fund question unanswered for the user.
void TFoAssistAnaliseComum::MostraPerguntas(const std::string& linha) {
  const TVesk& v = *declaracao_;
  const bool depositario = Coluna(linha, 41) == '1';
  pnEhFundo_->show();
  pnAdvogado_->setVisible(v.ObtemAnoCalendario() >= "2004");
  if (modo_ == Modo::Gravacao) {
    const TNatureza* n = v.ObtemNatureza();
    // Column 41 alone is not enough in the writing wizard: a declarant with a CPF, or of nature 2,
    // gets "Não" even when it holds "1".
    const bool sim = depositario && v.ObtemContribuinte().TipoNi() != TiposNi::Cpf && !(n && n->Codigo() == 2);
    (sim ? rbAdvSim_ : rbAdvNao_)->setChecked(true);
    (v.AdministradorFundos ? rbNatSim_ : rbNatNao_)->setChecked(true);
    return;
  }
  (depositario ? rbAdvSim_ : rbAdvNao_)->setChecked(true);
  const bool aberto = FundoEmAberto(v, Coluna(linha, 33) == '1');
  pDadosLeitura_->setEnabled(aberto);
  rbNatSim_->setEnabled(aberto);
  rbNatNao_->setEnabled(aberto);
  // With the panel enabled only the open question takes the focus; the
  // court question stays as read.
  for (QWidget* w : std::initializer_list<QWidget*>{deNome_, edAnoRet_, edNatureza_}) w->setEnabled(!aberto);
  if (aberto) {
    // With neither button ticked, the question visibly waits for an answer instead of offering the
    // "Não" set when the page was built.
    Desmarca(rbNatSim_, rbNatNao_);
    rbNatSim_->setFocusPolicy(Qt::StrongFocus);
    rbNatNao_->setFocusPolicy(Qt::StrongFocus);
  } else {
    (v.AdministradorFundos ? rbNatSim_ : rbNatNao_)->setChecked(true);
  }
}

void TFoAssistAnaliseComum::LeAmostra() {
  ArquivoTexto arquivo;
  // Opened afresh, as the header search has already read past the first lines and beneficiaries
  // may stand among them.
  if (!arquivo.Abre(Caminho(ArquivoEntrada))) return;
  std::string linha;
  // c is 1 until a first line has been handled, and 20 ends the loop. A text starting with a
  // beneficiary line shows up to 19 rows; one starting with another record moves c to 2 and shows
  // up to 18. Later skipped lines do not count.
  for (int c = 1; c < kMaximoAmostra;) {
    if (arquivo.Fim() && c > 1) break;
    if (!arquivo.LeLinha(linha)) {
      // A plain end of file, or a failure on the very first line, just ends the sample. A read
      // error after that is reported and blocks Avançar and Concluir.
      if (!arquivo.Falhou() || c == 1) break;
      arquivo.Fecha();
      BtnAvancar()->setEnabled(false);
      BtnOK()->setEnabled(false);
      TErro::MostraMensagem(cp("Não foi possível ler o arquivo ") + ArquivoEntrada, TipoDialogo::Erro);
      return;
    }
    const char tipo = Coluna(linha, 9);
    if (linha.rfind("VESK", 0) == 0 || (tipo != '2' && tipo != '5' && tipo != '8')) {
      if (c == 1) c = 2;
      continue;
    }
    PoeValoresGrid(linha);
    ++c;
  }
  arquivo.Fecha();
}

void TFoAssistAnaliseComum::PoeValoresGrid(const std::string& linha) {
  // Raised before use, so the first sample line goes to row 1; LeCabecalhoAmostra sets the counter
  // back to 0.
  ++LinhaGrade;
  // From 2006 the court annex's beneficiaries carry the process number.
  const bool processo = Coluna(linha, 9) == '8' && declaracao_->ObtemAnoCalendario() >= "2006";
  const auto celulas = CelulasBeneficiario(linha, processo);
  for (int col = 0; col < kColunasAmostra; ++col)
    grdImpDecl_->AtribuiTextoCelula(col, LinhaGrade, platform::cp1252ToQString(celulas[static_cast<std::size_t>(col)]));
  grdImpDecl_->Repinta();
}

// --------------------------------------------------------------- analysis

bool TFoAssistAnaliseComum::Analisa() {
  gauge1_->SetProgress(0);
  TProgressoAnalise progresso;
  progresso.maximo = [this](std::int64_t m) {
    gauge1_->SetProgress(0);
    // A negative total is taken as 0, so the gauge never gets a maximum below its start.
    gauge1_->SetMaxValue(std::max<std::int64_t>(m, 0));
  };
  progresso.posicao = [this](std::int64_t p) { gauge1_->SetProgress(p); };
  progresso.avanca = [this] {
    // Stops at the maximum, so more steps than announced cannot push the gauge past its end.
    if (gauge1_->Progress() < gauge1_->MaxValue()) gauge1_->SetProgress(gauge1_->Progress() + 1);
  };
  // The panels change only when a count does (they are told after every line).
  progresso.paineis = [this, antes = std::pair<int, int>(-1, -1)](int erros, int avisos) mutable {
    if (antes == std::pair<int, int>(erros, avisos)) return;
    antes = {erros, avisos};
    panelNumErros_->setText(QStringLiteral("%1").arg(erros, 7, 10, QLatin1Char('0')));
    panelNumAvisos_->setText(QStringLiteral("%1").arg(avisos, 7, 10, QLatin1Char('0')));
  };
  // The page is drawn before the run starts.
  platform::pumpEvents(true);
  // Cancelar may have been clicked while the events above were handled; the file is then not
  // analysed at all.
  if (Cancelado) return false;
  TAnaliseArquivo analise(*analisador_);
  return analise.AnalisaArquivo(cancelado_, progresso, NomeArquivoErros, Caminho(ArquivoEntrada), *declaracao_,
                                Contadores, chkLimite_->isChecked());
}

void TFoAssistAnaliseComum::CancelBtnClick() {
  // Set before the base class handles the click, because Analisa may still be running further up
  // the call stack: the flag asks it to stop, and it returns in its own time.
  cancelado_.set();
  TFormAssist::CancelBtnClick();
}

} // namespace vesk
