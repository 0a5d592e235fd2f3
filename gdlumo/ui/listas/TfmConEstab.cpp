/*
 * Lists the establishments of the declaration and, depending on modoExclusao_, opens or deletes
 * the one chosen. showEvent arranges the buttons for the mode and leaves the loading to carrega,
 * which runs once control is back in the event loop and may close the list when there is nothing
 * to show. Keystrokes and letters go through Pesquisa, which lists the base year only. Exibe and
 * Exclui take the row from linhaEscolhida, hide the list while another window works and show it
 * again, which reloads the rows. The employee wizards start from here too, but end the list when
 * they finish.
 */
#include "gdlumo/ui/listas/TfmConEstab.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/fim/DigitadoNaJanela.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Query.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

TfmConEstab* instancia = nullptr;

QString q(const std::string& s) { return platform::cp1252ToQString(s); }

// The base year plus an offset, as text for filters and keys: with base year 2023, anoTexto(1)
// gives 2024.
std::string anoTexto(int deslocamento = 0) { return std::to_string(ParametrosPrograma().AnoBasePrograma + deslocamento); }

// Fails with an exception when the data module is missing, so the reference returned is usable
// without a test.
TdmEntradaDados& entrada() {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return *dm;
}

// The constructor sets the widths of columns 0 to 3 by index and lets the last one stretch, so a
// change of order here must be followed there.
std::vector<ColunaLista<LinhaEstabelecimento>> colunas() {
  const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
  return {
      {QStringLiteral("CNPJ/CEI"),
       [](const LinhaEstabelecimento& l) {
         // Only kinds 1 and 3 have a format; a row with another kind shows its number as stored,
         // so it can still be recognised.
         return q(l.tipoInscricao == "1" || l.tipoInscricao == "3" ? FormataCnpjCei(l.inscricao, l.tipoInscricao)
                                                                   : l.inscricao);
       },
       direita},
      {QStringLiteral("Prefixo"), [](const LinhaEstabelecimento& l) { return q(l.prefixo); }, Qt::AlignCenter},
      {QString::fromUtf8("Nome/Firma/Razão Social"),
       [](const LinhaEstabelecimento& l) { return q(l.razaoSocial); }},
      {QStringLiteral("CEI Vinculado"),
       [](const LinhaEstabelecimento& l) {
         // Fourteen zeros mean the same as an empty field here: no linked number, so the cell
         // stays blank. Others are formatted as kind 3, whatever the kind of the row itself.
         return l.ceiVinculado.empty() || l.ceiVinculado == "00000000000000" ? QString()
                                                                             : q(FormataCnpjCei(l.ceiVinculado, "3"));
       }},
      {QStringLiteral("Empregados"),
       [](const LinhaEstabelecimento& l) {
         // Tells a count of zero from a missing one. 000012 shows as 12; 000000 loses all its
         // digits and is put back as 0; a field that was empty from the start stays blank.
         std::string n = RetiraZerosEsquerda(Apara(l.vinculos));
         return q(n.empty() && !l.vinculos.empty() ? "0" : n);
       },
       direita},
  };
}

QPushButton* botao(const char* texto, const char* nome, QWidget* pai) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(QString::fromLatin1(nome));
  return b;
}

} // namespace

TfmConEstab* fmConEstab() { return instancia; }

TfmConEstab::TfmConEstab(QWidget* parent) : TListaPesquisa(parent) {
  if (!instancia) instancia = this;
  setObjectName(QStringLiteral("fmConEstab"));
  setWindowTitle(QString::fromUtf8("GDLumo - Informações Referentes aos Estabelecimentos"));

  auto* coluna = new QVBoxLayout(this);
  ano_ = new QLabel(QStringLiteral("Declaração Ano-Base ") + q(anoTexto()), this);
  ano_->setObjectName(QStringLiteral("pnAno"));
  ano_->setAlignment(Qt::AlignCenter);
  ano_->setFrameShape(QFrame::Panel);
  ano_->setFrameShadow(QFrame::Raised);
  ano_->setMinimumHeight(28);
  QFont negrito = ano_->font();
  negrito.setBold(true);
  ano_->setFont(negrito);
  coluna->addWidget(ano_);

  auto* localizar = new QGroupBox(QStringLiteral("Localizar por"), this);
  auto* grade = new QGridLayout(localizar);
  auto* numero = new TCaixaMascara(QStringLiteral("99999999999999;0;_"), localizar);
  numero->setObjectName(QStringLiteral("edCgcCei"));
  numero->setProperty("helpContext", 28);
  auto* nome = new QLineEdit(localizar);
  nome->setObjectName(QStringLiteral("edRazao"));
  nome->setMaxLength(52);
  nome->setProperty("helpContext", 31);
  ForcaMaiusculas(nome);
  // Filters: what is typed there only finds a row.
  MarcaPesquisa(numero);
  MarcaPesquisa(nome);
  auto* rotuloNumero = new QLabel(QStringLiteral("CNPJ/CEI"), localizar);
  rotuloNumero->setBuddy(numero);
  auto* rotuloNome = new QLabel(QString::fromUtf8("Nome/Firma/Razão Social"), localizar);
  rotuloNome->setBuddy(nome);
  grade->addWidget(rotuloNumero, 0, 0);
  grade->addWidget(numero, 0, 1);
  grade->addWidget(rotuloNome, 0, 2);
  grade->addWidget(nome, 0, 3);
  grade->setColumnStretch(3, 1);
  coluna->addWidget(localizar);
  coluna->addWidget(CriaPainelLetras(this));

  auto* tabela = new QTableView(this);
  tabela->setObjectName(QStringLiteral("dbgEstabelecimentos"));
  // Made before MontaPesquisa, because the searches that the boxes set off write their rows into
  // this model.
  modelo_ = new TModeloLinhas<LinhaEstabelecimento>(colunas(), this);
  tabela->setModel(modelo_);
  coluna->addWidget(tabela, 1);
  MontaPesquisa(numero, nome, tabela);
  // The numbers' columns take a full formatted number, the name most of
  // the rest: the number of employees must stay in sight.
  const QFontMetrics medida = tabela->fontMetrics();
  const int largura = medida.horizontalAdvance(QLatin1Char('X'));
  // The sample has the 18 characters of a full formatted number, and one more X leaves room for
  // the cell's margins. Measuring with the table's own font keeps this right at any font size.
  tabela->setColumnWidth(0, medida.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + largura);
  tabela->setColumnWidth(1, largura * 8);
  tabela->setColumnWidth(2, largura * 28);
  tabela->setColumnWidth(3, medida.horizontalAdvance(QStringLiteral("00.000.00000/00")) + largura);
  tabela->horizontalHeader()->setStretchLastSection(true);

  auto* rodape = new QHBoxLayout;
  rodape->addStretch();
  // Both button sets are built once and showEvent shows one of them. Each has its own Retornar, so
  // that the cancel button can change along with the mode.
  painelAbrir_ = new QWidget(this);
  painelAbrir_->setObjectName(QStringLiteral("pnAbrir"));
  auto* abrir = new QHBoxLayout(painelAbrir_);
  abrir->setContentsMargins(0, 0, 0, 0);
  exibir_ = botao("&Exibir", "btExibir", painelAbrir_);
  retornarAbrir_ = botao("&Retornar", "btRetornar", painelAbrir_);
  abrir->addWidget(exibir_);
  abrir->addWidget(retornarAbrir_);
  painelExcluir_ = new QWidget(this);
  painelExcluir_->setObjectName(QStringLiteral("pnExcluir"));
  auto* excluir = new QHBoxLayout(painelExcluir_);
  excluir->setContentsMargins(0, 0, 0, 0);
  excluir_ = botao("&Excluir", "btExcluir", painelExcluir_);
  retornarExcluir_ = botao("&Retornar", "btRetornarExclusao", painelExcluir_);
  excluir->addWidget(excluir_);
  excluir->addWidget(retornarExcluir_);
  // The delete buttons take the left edge.
  rodape->insertWidget(0, painelExcluir_);
  rodape->addWidget(painelAbrir_);
  coluna->addLayout(rodape);

  setTabOrder(numero, nome);
  setTabOrder(nome, tabela);
  setTabOrder(tabela, excluir_);
  setTabOrder(excluir_, retornarExcluir_);
  setTabOrder(retornarExcluir_, exibir_);
  setTabOrder(exibir_, retornarAbrir_);
  // Going to a button runs no search: the rows the clerk chose from stay,
  // and so does the focus on the button pressed.
  for (QWidget* w : {static_cast<QWidget*>(exibir_), static_cast<QWidget*>(retornarAbrir_),
                     static_cast<QWidget*>(excluir_), static_cast<QWidget*>(retornarExcluir_)})
    NaoPesquisaAoIrPara(w);
  connect(exibir_, &QPushButton::clicked, this, &TfmConEstab::Exibe);
  connect(excluir_, &QPushButton::clicked, this, &TfmConEstab::Exclui);
  connect(retornarAbrir_, &QPushButton::clicked, this, &TfmConEstab::Retorna);
  connect(retornarExcluir_, &QPushButton::clicked, this, &TfmConEstab::Retorna);

  // The bulk wizards: Alt+F3, Alt+F4 and Alt+F5, and the same commands in the
  // context menu, since desktops often take those keys for themselves.
  const struct {
    AssistenteVinculos assistente;
    const char* texto;
    Qt::Key tecla;
  } assistentes[] = {
      {AssistenteVinculos::Transferencia, "Assistente - Transferir empregados para outra inscrição", Qt::Key_F3},
      {AssistenteVinculos::ExclusaoMultipla, "Assistente para Exclusão de Múltiplos Empregados/Servidores",
       Qt::Key_F4},
      {AssistenteVinculos::AlteracaoVinculo,
       "Assistente para Alterar Código de Vínculo de todos Empregados/Servidores", Qt::Key_F5},
  };
  // The position in the table is also the position in assistentes_, which acaoAssistente reads by
  // the enumerator's value. The entries must therefore stay in the order of AssistenteVinculos, or
  // a caller gets another wizard's action.
  for (size_t i = 0; i < 3; ++i) {
    auto* acao = new QAction(QString::fromUtf8(assistentes[i].texto), this);
    acao->setShortcut(QKeySequence(Qt::ALT | assistentes[i].tecla));
    // Window scope lets the keys work whichever box, button or grid of the list has the focus.
    acao->setShortcutContext(Qt::WindowShortcut);
    acao->setShortcutVisibleInContextMenu(true);
    // Copied for the lambda, which runs long after the local table of wizards is gone.
    AssistenteVinculos qual = assistentes[i].assistente;
    connect(acao, &QAction::triggered, this, [this, qual] { ExecutaAssistente(qual); });
    // Added to the window and to the grid because an actions context menu shows only the actions
    // of the widget clicked. It is one and the same action in both, so its shortcut does not
    // become ambiguous.
    addAction(acao);
    tabela->addAction(acao);
    assistentes_[i] = acao;
  }
  setContextMenuPolicy(Qt::ActionsContextMenu);
  tabela->setContextMenuPolicy(Qt::ActionsContextMenu);

  resize(820, 520);
  AplicaRegraTela(this, QSize(850, 550));
}

// Clears the shared pointer only when it refers to this object, so the end of a second list does
// not hide the first.
TfmConEstab::~TfmConEstab() {
  if (instancia == this) instancia = nullptr;
}

// The enumerator's value is the index, without a range test, so it must be one of the wizards set
// up in the constructor.
QAction* TfmConEstab::acaoAssistente(AssistenteVinculos assistente) const {
  return assistentes_[static_cast<size_t>(assistente)];
}

// Runs at each showing, including the return from a form or a deletion. modoExclusao_ must be set
// before show(), since the visible buttons and the cancel button are settled here.
void TfmConEstab::showEvent(QShowEvent* evento) {
  TListaPesquisa::showEvent(evento);
  CentraJanela(this);
  painelExcluir_->setVisible(modoExclusao_);
  painelAbrir_->setVisible(!modoExclusao_);
  convencoes_->DefineBotaoCancelar(modoExclusao_ ? retornarExcluir_ : retornarAbrir_);
  // Tested at each showing, so wizards registered after the window was built still become
  // available.
  for (QAction* a : assistentes_) a->setEnabled(AssistentesVinculos() != nullptr);
  Esvazia();
  FocoRegra1();
  // Deferred because carrega may call Encerra, and closing the window in the middle of its own
  // show event would be too early.
  QTimer::singleShot(0, this, &TfmConEstab::carrega);
}

// The base year, or the following one when the establishment form asked for
// it; the base year when that one has nothing; none: the list closes.
void TfmConEstab::carrega() {
  // The list may have been hidden again between the request and this call.
  if (!isVisible()) return;
  const bool anoBase = listaAnoBase_;
  PressionaTodos();
  if (anoBase && !Linhas().empty()) return;
  std::vector<LinhaEstabelecimento> linhas;
  // With base year 2023 and the following year asked for, 2024 is queried first, then 2023, and if
  // both are empty the list closes. The filter holds only the year, so no box or letter narrows
  // these rows.
  if (!anoBase) linhas = PesquisaEstabelecimentos(entrada().banco(), {anoTexto(1)});
  if (linhas.empty()) linhas = PesquisaEstabelecimentos(entrada().banco(), {anoTexto()});
  if (linhas.empty()) {
    Encerra();
    return;
  }
  defineLinhas(std::move(linhas));
}

// Any search brings the list back to the base year, even when the rows shown before belonged to
// the following one. The boxes are trimmed and converted to the code page of the stored text
// before they go into the filter.
void TfmConEstab::Pesquisa() {
  listaAnoBase_ = true;
  FiltroEstabelecimentos filtro;
  filtro.anoBase = anoTexto();
  filtro.inicioNumero = Apara(platform::qstringToCp1252(caixaNumero()->Valor()));
  filtro.inicioNome = Apara(platform::qstringToCp1252(caixaNome()->text()));
  filtro.letra1 = FiltroLetra1();
  filtro.letra2 = FiltroLetra2();
  defineLinhas(PesquisaEstabelecimentos(entrada().banco(), filtro));
}

// Common end of carrega and Pesquisa. The model reset drops the selection, so the first row has to
// be selected after it, not before.
void TfmConEstab::defineLinhas(std::vector<LinhaEstabelecimento> linhas) {
  modelo_->DefineLinhas(std::move(linhas));
  PosicionaNoInicio();
}

// With no rows, deletion mode leaves the focus where it is, as there is nothing to delete, while
// the other mode goes to Exibir. A single row leads to the button of the current mode, two or more
// to the grid.
void TfmConEstab::FocoRegra3() {
  int n = QuantidadeLinhas();
  if (n == 0) {
    if (!modoExclusao_) exibir_->setFocus(Qt::OtherFocusReason);
  } else if (n == 1) {
    (modoExclusao_ ? excluir_ : exibir_)->setFocus(Qt::OtherFocusReason);
  } else {
    grade()->setFocus(Qt::OtherFocusReason);
  }
}

void TfmConEstab::AbreLinha() {
  if (modoExclusao_) Exclui();
  else Exibe();
}

// The pointer leads into the model's own rows and dies with the next DefineLinhas. Callers copy
// the row before they do anything that may search or show the list again. Null when nothing is
// selected.
const LinhaEstabelecimento* TfmConEstab::linhaEscolhida() const {
  int linha = LinhaAtual();
  return linha >= 0 && linha < QuantidadeLinhas() ? &Linhas()[static_cast<size_t>(linha)] : nullptr;
}

// A stored kind that contradicts the number: the number decides, or the user
// when it is valid as both.
void TfmConEstab::reparaTipo(const LinhaEstabelecimento& linha, const std::string& classe) {
  platform::table::Table& t = entrada().ta8Empresa;
  if (!t.active()) t.open();
  // If the record is not found, nothing is written and the user is not asked.
  if (t.findKey({linha.anoBase, linha.inscricao, linha.prefixo})) {
    t.edit();
    std::string tipo;
    // 0051 stores kind 1 and 0052 kind 3. Exibe lets only one other class through, 0050, and that
    // is the one that needs the question.
    if (classe == "0051") {
      tipo = "1";
    } else if (classe == "0052") {
      tipo = "3";
    } else {
      TfmTipoInscricao pergunta(this);
      pergunta.exec();
      // Any choice other than CEI is stored as kind 1.
      tipo = TipoInscricaoEscolhida() == "CEI" ? "3" : "1";
    }
    t.setValue("InInscrEstabelecimento", tipo);
    t.post();
  }
  t.close();
}

// Checks in order that a row with a number is chosen, that the number is valid, that the stored
// kind agrees with it and that the prefix is valid. Only then does the form open; a wrong kind is
// repaired on the way, while the other failures show a message and stop.
void TfmConEstab::Exibe() {
  const LinhaEstabelecimento* escolhida = linhaEscolhida();
  if (!escolhida || Apara(escolhida->inscricao).empty()) {
    MostraMensagemCodigo("1301");
    PressionaTodos();
    return;
  }
  // A copy, because the rows may be replaced while the key is still needed.
  const LinhaEstabelecimento linha = *escolhida;
  const std::string classe = ValidaCnpjCei(linha.inscricao);
  if (classe != "0050" && classe != "0051" && classe != "0052") {
    MostraMensagemCodigo("1002");
    return;
  }
  // The repair goes to the stored record. The copy in linha keeps the old kind, which does no harm
  // below: the key given to the form has only year, number and prefix.
  if (ValidaCnpjCeiPorTipo(campo::Inscricao{linha.inscricao}, campo::TipoInscricao{linha.tipoInscricao}) != "0000")
    reparaTipo(linha, classe);
  if (ValidaPrefixo(linha.prefixo) != "0000") {
    MostraMensagemCodigo("1052");
    return;
  }
  hide();
  // Without registered forms this value stands and the list simply comes back.
  AposFormulario apos = AposFormulario::Reexibe;
  if (IFormulariosCadastro* formularios = FormulariosCadastro())
    apos = formularios->ExibeEstabelecimento({linha.anoBase, linha.inscricao, linha.prefixo}, false);
  if (apos == AposFormulario::Fecha) Encerra();
  else {
    // Showing again runs showEvent and then carrega, so changes made in the form appear in the
    // rows.
    show();
    activateWindow();
  }
}

void TfmConEstab::Exclui() {
  const LinhaEstabelecimento* escolhida = linhaEscolhida();
  // With nothing selected, an empty row of the base year stands in, so that one test below covers
  // both a missing choice and a row without a number.
  LinhaEstabelecimento linha = escolhida ? *escolhida : LinhaEstabelecimento{anoTexto(), {}, {}, {}, {}, {}, {}};
  if (Apara(linha.inscricao).empty()) {
    // A row without a number can only be deleted when it is really stored so.
    platform::table::Query semNumero(entrada().banco());
    semNumero.setSql({"select count(*) as n from bd8emp where AnBase = :anbase and CoCgcCeiEstabelecimento is null"});
    semNumero.setParam("anbase", linha.anoBase);
    semNumero.open();
    // The count covers the whole year, not one row: zero means no record is stored without a
    // number, so the clerk has simply not chosen one.
    if (semNumero.intValue("n") == 0) {
      MostraMensagemCodigo("1301");
      return;
    }
  }
  if (!exclusao_) return;
  const TChaveEstabelecimento chave{linha.anoBase, linha.inscricao, linha.prefixo};
  // The dialog must know its key before exec(), which returns only when it is finished.
  exclusao_->DefineChave(chave);
  platform::table::Table& t = entrada().ta8Empresa;
  if (!t.active()) t.open();
  // The notice left on the establishment chosen.
  MostraAvisoEstabelecimento(chave.anoBase, chave.inscricao, chave.prefixo);
  hide();
  exclusao_->exec();
  // Closed before the list is shown again; the showing then reloads the rows without what was
  // deleted.
  t.close();
  show();
  activateWindow();
}

// In deletion mode only the list closes. Otherwise the new declaration window, if still running,
// ends with it and the main window comes to the front.
void TfmConEstab::Retorna() {
  Encerra();
  if (modoExclusao_) return;
  if (TfmNovaDecl* nova = fmNovaDecl(); nova && nova->EmExecucao()) nova->Encerra();
  if (TfmGDLUMO* principal = fmGDLUMO()) principal->activateWindow();
}

// Does nothing without registered wizards or while the list is hidden. The establishment table
// stays open for as long as the wizard runs, and afterwards the list ends instead of coming back
// as it does after Exibe.
void TfmConEstab::ExecutaAssistente(AssistenteVinculos assistente) {
  IAssistentesVinculos* assistentes = AssistentesVinculos();
  if (!assistentes || !isVisible()) return;
  platform::table::Table& t = entrada().ta8Empresa;
  if (!t.active()) t.open();
  hide();
  assistentes->Executa(assistente);
  Encerra();
  t.close();
}

} // namespace gdlumo
