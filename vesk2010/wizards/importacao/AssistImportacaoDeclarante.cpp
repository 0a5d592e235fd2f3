// The declarant page of the import wizard, the preview of the text and the
// import run (states 4, 5 and 6).
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "vesk2010/wizards/importacao/AmostraDeclaracao.h"
#include "vesk2010/wizards/PaginaAssist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// The model and its messages hold Windows-1252 text while the literals here are UTF-8, so anything
// compared with or handed to the model goes through cp first.
std::string cp(const char* t) { return platform::utf8ToCp1252(t); }
std::string cp(const QString& t) { return platform::qstringToCp1252(t); }

const char* const kExistenteComTipo1 =
    "Já existe uma Vesk para este declarante neste ano. As informações constantes no registro tipo 1 (dados do "
    "declarante) serão desconsideradas. Altere, se for o caso, o ano-calendário para a importação.";
const char* const kExistente =
    "Já existe uma Vesk para este declarante neste ano. Altere, se for o caso, o ano-calendário para a importação.";
const char* const kNova = "Altere, se for o caso, o Nome/Nome empresarial e indique o ano-calendário para a importação.";

// Both end columns belong to the field: 28 to 31 yields the four characters of a year.
std::string Texto(std::string_view linha, int inicio, int fim) { return std::string(Colunas(linha, inicio, fim)); }

// Raises the unaccented letters a to z only; accented Windows-1252 bytes pass unchanged, which is
// enough for comparing with "VESK".
std::string Maiusculas(std::string texto) {
  for (char& c : texto)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return texto;
}

// A sim/não question: the text and its two buttons in a row of their own,
// so that the pair is exclusive apart from the other question's.
QWidget* Pergunta(const QString& texto, QRadioButton*& sim, QRadioButton*& nao, const char* nomeSim,
                  const char* nomeNao, QWidget* pai) {
  auto* caixa = new QWidget(pai);
  auto* l = new QHBoxLayout(caixa);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(TextoAssistente(texto, caixa), 1);
  sim = new QRadioButton(u("Sim"), caixa);
  sim->setObjectName(QString::fromLatin1(nomeSim));
  nao = new QRadioButton(u("Não"), caixa);
  nao->setObjectName(QString::fromLatin1(nomeNao));
  l->addWidget(sim, 0, Qt::AlignTop);
  l->addWidget(nao, 0, Qt::AlignTop);
  return caixa;
}

} // namespace

QWidget* TFoAssistImportacao::MontaPagina4() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("Panel4"));
  auto* c = new QVBoxLayout(p);
  c->setContentsMargins(12, 10, 12, 6);
  c->setSpacing(6);
  lAlteracaoDados_ = TextoAssistente(QString(), p, true);
  lAlteracaoDados_->setObjectName(QStringLiteral("LAlteracaoDados"));
  c->addWidget(lAlteracaoDados_);

  auto* linhaAno = new QHBoxLayout;
  linhaAno->addWidget(TextoAssistente(u("Ano-calendário:"), p));
  cbAnoRet_ = new QComboBox(p);
  cbAnoRet_->setObjectName(QStringLiteral("CbAnoRet"));
  cbAnoRet_->setToolTip(u("Ano-calendário para o qual a declaração será importada"));
  cbAnoRet_->setFixedWidth(80);
  linhaAno->addWidget(cbAnoRet_);
  linhaAno->addStretch(1);
  c->addLayout(linhaAno);

  panelNome_ = new QWidget(p);
  panelNome_->setObjectName(QStringLiteral("PanelNome"));
  auto* ln = new QVBoxLayout(panelNome_);
  ln->setContentsMargins(0, 0, 0, 0);
  ln->setSpacing(2);
  ln->addWidget(TextoAssistente(u("Nome/Nome empresarial:"), panelNome_));
  deNome_ = new TVeskEdit(panelNome_);
  deNome_->setObjectName(QStringLiteral("DENome"));
  // The same length as the name field of the declarant record, columns 43 to 102.
  deNome_->setMaxLength(60);
  ln->addWidget(deNome_);
  c->addWidget(panelNome_);

  panelNatureza_ = new QWidget(p);
  panelNatureza_->setObjectName(QStringLiteral("PanelNatureza"));
  auto* lt = new QVBoxLayout(panelNatureza_);
  lt->setContentsMargins(0, 0, 0, 0);
  lt->setSpacing(2);
  lt->addWidget(TextoAssistente(u("Natureza do declarante:"), panelNatureza_));
  cbTipoDeclar_ = new QComboBox(panelNatureza_);
  cbTipoDeclar_->setObjectName(QStringLiteral("CbTipoDeclar"));
  lt->addWidget(cbTipoDeclar_);
  c->addWidget(panelNatureza_);

  c->addWidget(Pergunta(u("O declarante é administrador ou intermediador de fundo ou clube de investimentos?"),
                        rbNatSim_, rbNatNao_, "RBNatSim", "RBNatNao", p));
  rbNatSim_->setToolTip(u("Selecione \"Sim\" caso o declarante seja administrador ou intermediador de fundos ou "
                          "clubes de investimentos"));
  rbNatNao_->setToolTip(u("Selecione \"Não\" caso o declarante não seja administrador ou intermediador de fundos ou "
                          "clubes de investimentos"));
  c->addWidget(Pergunta(u("O declarante é instituição financeira que na condição de depositária de crédito efetuou "
                          "pagamentos de rendimentos decorrentes de decisão da justiça do trabalho/federal?"),
                        rbAdSim_, rbAdNao_, "RBAdSim", "RbAdNao", p));
  // Closed until PreparaDeclarante has read the record and knows whether the question applies.
  rbAdSim_->setEnabled(false);
  rbAdNao_->setEnabled(false);
  c->addStretch(1);

  setTabOrder(cbAnoRet_, deNome_);
  setTabOrder(deNome_, cbTipoDeclar_);
  setTabOrder(cbTipoDeclar_, rbNatSim_);
  setTabOrder(rbNatSim_, rbNatNao_);
  setTabOrder(rbNatNao_, rbAdSim_);
  setTabOrder(rbAdSim_, rbAdNao_);

  // Only the user's choices run the page's rules; a choice the program makes
  // on the yes/no buttons has the user's effect.
  connect(cbAnoRet_, &QComboBox::activated, this, [this] { CbAnoRetChange(); });
  connect(cbTipoDeclar_, &QComboBox::activated, this, [this] { CbTipoDeclarChange(); });
  // A button writes to the declaration only when it goes on, so a changed answer gives one write
  // and not two. NenhumaSelecao, which turns both off, therefore leaves the stored answer as it
  // was.
  connect(rbNatSim_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) declaracaoTrabalho_->DefineAdministradorFundos(1);
  });
  connect(rbNatNao_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) declaracaoTrabalho_->DefineAdministradorFundos(0);
  });
  connect(rbAdSim_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) declaracaoTrabalho_->DefineDepositarioJudicial(1);
  });
  connect(rbAdNao_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) declaracaoTrabalho_->DefineDepositarioJudicial(0);
  });
  deNome_->OnExit = [this](QObject*) { DENomeExit(); };
  return p;
}

// ---------------------------------------------------------------- helpers

void TFoAssistImportacao::HabilitaAvanco(bool habilitado) {
  BtnAvancar()->setEnabled(habilitado);
  BtnOK()->setEnabled(habilitado);
  // A pass-through with Concluir stops here too.
  if (!habilitado) Prosseguir = false;
}

// Changes the colour only. Whether the box takes input is set separately by the callers, so the
// two have to be kept in step.
void TFoAssistImportacao::DefineCorCaixa(QWidget* caixa, bool editavel) {
  QPalette paleta = caixa->palette();
  paleta.setColor(QPalette::Base, editavel ? QColor(Qt::white) : palette().color(QPalette::Button));
  caixa->setPalette(paleta);
}

void TFoAssistImportacao::SelecionaSimNao(QRadioButton* sim, QRadioButton* nao, bool valor) {
  (valor ? sim : nao)->setChecked(true);
}

void TFoAssistImportacao::NenhumaSelecao(QRadioButton* sim, QRadioButton* nao) {
  // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
  // lifted while each is cleared and restored afterwards.
  for (QRadioButton* b : {sim, nao}) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

void TFoAssistImportacao::HabilitaBotoesSimNao(QRadioButton* sim, QRadioButton* nao, bool habilitados) {
  sim->setEnabled(habilitados);
  nao->setEnabled(habilitados);
}

int TFoAssistImportacao::PosicaoNatureza() const { return cbTipoDeclar_->currentIndex(); }

// Gives 8 when the declaration has no nature or one without a description; callers test for 8 to
// mean "none chosen".
int TFoAssistImportacao::CodigoNatureza() const {
  const TNatureza* n = declaracaoTrabalho_->ObtemNatureza();
  return n && !n->Descricao().empty() ? n->Codigo() : 8;
}

// The namespace is needed: inside the class the plain name would find this member and not the free
// function that fills the box.
void TFoAssistImportacao::PreencheNaturezas() { vesk::PreencheNaturezas(cbTipoDeclar_, *declaracaoTrabalho_); }

void TFoAssistImportacao::SelecionaNatureza() {
  const TNatureza* n = declaracaoTrabalho_->ObtemNatureza();
  // The match goes by the displayed description. A nature missing from the list, like no nature at
  // all, leaves the box without a selection, which ValidaDeclarante refuses.
  cbTipoDeclar_->setCurrentIndex(n ? cbTipoDeclar_->findText(platform::cp1252ToQString(n->Descricao())) : -1);
}

void TFoAssistImportacao::TravaNatureza() {
  panelNatureza_->setEnabled(false);
  HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
  DefineCorCaixa(cbTipoDeclar_, false);
}

// The declaration is in the catalogue: its stored header rules, the file's
// declarant record does not.
void TFoAssistImportacao::TravaDeclaracaoExistente() {
  lAlteracaoDados_->setText(u(LeuRegistroTipo1 ? kExistenteComTipo1 : kExistente));
  DefineCorCaixa(deNome_, false);
  DefineCorCaixa(cbTipoDeclar_, false);
  panelNatureza_->setEnabled(false);
  panelNome_->setEnabled(false);
  HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
  HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, false);
  // The exception to the lock: with nature 7 the fund question reopens from 2007 on, so 2006 stays
  // closed and 2007 opens. It must follow the calls that close both pairs.
  if (CodigoNatureza() == 7 && cbAnoRet_->currentText() >= QStringLiteral("2007"))
    HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, true);
}

void TFoAssistImportacao::LiberaDeclaracaoNova() {
  lAlteracaoDados_->setText(u(kNova));
  panelNome_->setEnabled(true);
  panelNatureza_->setEnabled(true);
  DefineCorCaixa(cbTipoDeclar_, true);
  DefineCorCaixa(deNome_, true);
  // Comes after the unlocking above, because a natural person, or a list without natures, has
  // nothing to choose and must end up locked again.
  if (cbTipoDeclar_->count() == 0 || declaracaoTrabalho_->ObtemContribuinte().TipoNi() == TiposNi::Cpf)
    TravaNatureza();
}

// ----------------------------------------------------------------- state 4

void TFoAssistImportacao::PreparaDeclarante() {
  TVesk& v = *declaracaoTrabalho_;
  TContribuinte& declarante = v.ObtemContribuinte();
  // Set for the whole filling of the page; the small guard object clears it on each of the early
  // returns below.
  preenchendo_ = true;
  struct Fim {
    bool& flag;
    ~Fim() { flag = false; }
  } fim{preenchendo_};

  if (OutroEstabelecimento) {
    // Shown again after message 367: Voltar goes back to the file.
    Estado(4)->SetaAnterior(2);
    OutroEstabelecimento = false;
  }
  if (deNome_->isEnabled()) deNome_->setFocus();
  // The name may be empty while the page is filled, as the record's name can be unusable;
  // ValidaDeclarante asks for one before the page is left forward.
  declarante.Nome.DefinePermiteVazio(true);
  deNome_->AssociaDado(&declarante.Nome);
  // Emptied before the file is opened, so that an early return does not leave the preview of
  // another file.
  grdImpDecl_->Limpa();

  // The declarant record: after the delivery header, before the first
  // beneficiary or fund line.
  ArquivoTexto arquivo;
  if (!AbreArquivoTexto(arquivo, NomeArquivo)) return;
  std::string linha;
  LeLinha(arquivo, linha);
  // A first line beginning with VESK, in either case, is the delivery header; the search for the
  // record then starts on the line after it.
  if (Maiusculas(linha.substr(0, 4)) == "VESK") LeLinha(arquivo, linha);
  // The line already in hand is examined before another is read, so the first and the last line
  // both count. A failed read ends the method, while a plain end of file leaves the last line to
  // the type-1 test below.
  for (;;) {
    const char tipo = Coluna(linha, 9);
    if (tipo == '1' || tipo == '2' || tipo == '4' || tipo == '5' || arquivo.Fim()) break;
    if (!LeLinha(arquivo, linha)) {
      if (arquivo.Falhou()) return;
      break;
    }
  }

  LeuRegistroTipo1 = false;
  // The type digit alone is not enough: the VESK mark and the two indicators, each 1 or 2, must
  // also be in place before fields are taken from fixed columns.
  const bool tipo1 = Coluna(linha, 9) == '1' && Maiusculas(Texto(linha, 24, 27)) == "VESK" &&
                     (Coluna(linha, 33) == '1' || Coluna(linha, 33) == '2') &&
                     (Coluna(linha, 34) == '1' || Coluna(linha, 34) == '2');
  if (!tipo1) {
    // Without the record the year list stays as it was and no number is known, so the way forward
    // is closed and only another file helps.
    HabilitaAvanco(false);
    HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
    TErro::Create(355, cp(edArquivo_->text())).Mostra();
    return;
  }

  // The years the file's layout may be imported into, newest first.
  v.DefineAnoLeiaute(Texto(linha, 28, 31));
  const std::string& leiaute = v.ObtemAnoLeiaute();
  // Layout 2007 offers 2010, 2009, 2008 and 2007; a layout outside 2005 to 2009 offers everything
  // down to 2004.
  const int menor = leiaute >= "2005" && leiaute <= "2009" ? std::stoi(leiaute) : 2004;
  cbAnoRet_->clear();
  for (int ano = 2010; ano >= menor; --ano) cbAnoRet_->addItem(QString::number(ano));

  LeuRegistroTipo1 = true;
  // Emptied first, so that an entry found after the load can only come from this year; in that
  // case 2009 takes its place.
  errosTrabalho_->Limpa();
  v.CarregaAnoCalendario(leiaute);
  if (!errosTrabalho_->Vazia()) v.AtribuiAnoCalendario("2009");
  v.DefineAnoOrigem(v.ObtemAnoCalendario());

  const bool pessoaFisica = Coluna(linha, 34) == '1';
  // A CPF fills the last 11 columns of the field and a CNPJ all 14. This loader takes the number
  // as it stands; its validity is tested further down, once the catalogue was searched.
  declarante.CarregaNi(pessoaFisica ? Texto(linha, 13, 23) : Texto(linha, 10, 23));
  // From here on existia decides whose data win: the catalogue's for a declaration it holds,
  // otherwise the file's.
  const bool existia = Catalogo->AbreDeclaracao(v);

  PreencheNaturezas();
  // Kept even when the declaration exists, because CbAnoRetChange needs the file's name again if
  // the user moves to a year that has no declaration.
  NomeDeclaranteArquivo = Texto(linha, 43, 102);
  if (!existia) {
    std::string nome = NomeDeclaranteArquivo;
    // A name that fails the check is reported and not loaded, which leaves the user to type one.
    if (const std::uint16_t n = TNomeContribuinte::ValidaNome(nome, declarante.TipoNi(), false))
      TErro::CreateDialogo(n, NomeDeclaranteArquivo, TipoDialogo::Aviso, Botao::Ok).Mostra();
    else
      declarante.Nome.CarregaNome(NomeDeclaranteArquivo);
  }
  if (cbTipoDeclar_->count() == 0 || declarante.TipoNi() == TiposNi::Cpf) TravaNatureza();
  else panelNatureza_->setEnabled(true);

  const char natureza = Coluna(linha, 35);
  // A column that is not a digit leaves the nature unset by the file. For a CPF the generation
  // indicator is 9 whatever the digit says, and an existing declaration keeps its own.
  if (natureza >= '0' && natureza <= '9') {
    NaturezaArquivo = natureza - '0';
    if (!existia) v.DefineIndicadorGeracao(declarante.TipoNi() == TiposNi::Cpf ? 9 : NaturezaArquivo);
  }
  SelecionaNatureza();

  if (declarante.ObtemNi().empty() || declarante.Valida(declarante.ObtemNi()) != 0) {
    // A number the record lacks or that fails its check digits: the strict
    // setter tells why, and the page cannot be left forward with it.
    try {
      declarante.AtribuiNi(pessoaFisica ? Texto(linha, 13, 23) : Texto(linha, 10, 23));
    } catch (const TErro& e) {
      e.Mostra();
      HabilitaAvanco(false);
      return;
    }
  }

  if (!existia) {
    // Asked only for a new declaration; Decide4 turns the answer into message 367.
    OutroEstabelecimento = Catalogo->VerificaOutroEstabelecimento(v);
    const bool depositario = Coluna(linha, 41) == '1';
    HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, depositario);
    SelecionaSimNao(rbAdSim_, rbAdNao_, depositario);
    // Stated outright because checking a button that is already checked emits no signal, and the
    // declaration would then keep its former answer.
    v.DefineDepositarioJudicial(depositario ? 1 : 0);
  } else {
    // The declaration of the catalogue answers both questions.
    SelecionaSimNao(rbNatSim_, rbNatNao_, v.AdministradorFundos != 0);
    SelecionaSimNao(rbAdSim_, rbAdNao_, v.DepositarioJudicial != 0);
  }

  if (declarante.Nome.ObtemTexto().empty()) Catalogo->AbreDeclaracao(v);

  const int ano = cbAnoRet_->findText(platform::cp1252ToQString(v.ObtemAnoCalendario()));
  // A calendar year before 2004 is not in the list, so 2009 is shown for it. The next line takes
  // the year back from the box, so that the page and the declaration agree.
  cbAnoRet_->setCurrentIndex(v.ObtemAnoCalendario() >= "2004" ? ano : cbAnoRet_->findText(QStringLiteral("2009")));
  v.CarregaAnoCalendario(cp(cbAnoRet_->currentText()));
  // Filled again now that the year is settled, since the list is built from the declaration; the
  // selection is then dropped and made anew below.
  PreencheNaturezas();
  cbTipoDeclar_->setCurrentIndex(-1);

  // A closing declaration (estate, departure, extinction).
  try {
    // With 1 in column 33 the situation is special only if the ordinary year is below the calendar
    // year: 2009 against 2010 is, 2010 against 2010 is not. With 2 it is special in any case.
    v.AtribuiSituacaoEspecial(Coluna(linha, 33) == '1' ? v.ObtemAnoOrdinario() < v.ObtemAnoCalendario() : 1);
  } catch (const TErro& e) {
    e.Mostra();
  }
  // Remembered because CbAnoRetChange returns to the file's situation when the calendar year is
  // not above the ordinary one.
  v.DefineSituacaoEspecialOrigem(v.ObtemSituacaoEspecial());

  if (declarante.TipoNi() == TiposNi::Cnpj) {
    panelNatureza_->setEnabled(true);
    DefineCorCaixa(cbTipoDeclar_, true);
    SelecionaNatureza();
  } else {
    SelecionaNatureza();
  }

  // Has the last word on what is open for input, so it must follow the enabling done above.
  if (existia) TravaDeclaracaoExistente();
  else LiberaDeclaracaoNova();

  PreparaAmostra(arquivo);

  // A snapshot of the answers the page opens with. CbAnoRetChange compares later choices with it
  // and ImportaDeclaracao hands its year to the import, so it is taken only after the year, the
  // nature and both answers are settled.
  Importa = TImporta{v.ObtemAnoCalendario(), v.DepositarioJudicial != 0, v.AdministradorFundos != 0,
                     CodigoNatureza(), existia};
  arquivo.Fecha();
}

// ----------------------------------------------------------------- preview

void TFoAssistImportacao::PreparaAmostra(ArquivoTexto& arquivo) {
  QtdLinhasAmostra = 0;
  // The search for the declarant record has already moved the reader forward, so the file is
  // opened afresh to give the preview its lines from the top.
  arquivo.Fecha();
  if (!arquivo.Abre(NomeArquivo)) return;
  const TAmostraDeclaracao amostra = PreencheAmostra(arquivo, *grdImpDecl_, AnoLeiauteAmostra);
  AnoLeiauteAmostra = amostra.anoLeiaute;
  QtdLinhasAmostra = amostra.linhas;
  if (!amostra.erroLeitura) return;
  arquivo.Fecha();
  // A file that cannot be read to the end of the preview may not be imported either, so the way
  // forward closes before the message appears.
  HabilitaAvanco(false);
  TErro::MostraMensagem(cp("Não foi possível ler o arquivo ") + CaminhoExibido(NomeArquivo),
                        TipoDialogo::Erro);
}

// ------------------------------------------------------------ page 4 events

void TFoAssistImportacao::DENomeExit() {
  // Keeps what the user typed, so that CbAnoRetChange restores this name and not the file's when
  // the year changes.
  NomeDeclaranteArquivo = declaracaoTrabalho_->ObtemContribuinte().Nome.ObtemTexto();
}

void TFoAssistImportacao::CbAnoRetChange() {
  TVesk& v = *declaracaoTrabalho_;
  TContribuinte& declarante = v.ObtemContribuinte();
  // The key belongs to the year shown until now; it is dropped so that the search below goes by
  // declarant and new year.
  v.DefineVeskDk({});
  const std::string ano = cp(cbAnoRet_->currentText());
  try {
    // Asks when the chosen year is below the layout and is the ordinary year: layout 2009 with
    // ordinary year 2008 asks for 2008 but not for 2007.
    if (ano < v.ObtemAnoLeiaute() && ano == v.ObtemAnoOrdinario()) {
      const std::string pergunta = cp("Declaração será importada para ano-calendário ") + ano +
                                   cp(" em situação normal. Deseja continuar?");
      if (TErro::MostraMensagem(pergunta, TipoDialogo::Confirmacao, 0, Botao::Sim | Botao::Nao) == Resposta::Sim) {
        v.AtribuiAnoCalendario(ano);
        v.AtribuiSituacaoEspecial(0);
      } else {
        cbAnoRet_->setCurrentIndex(0);
      }
    } else {
      v.AtribuiAnoCalendario(ano);
    }
    if (!(v.ObtemAnoCalendario() > v.ObtemAnoOrdinario())) v.AtribuiSituacaoEspecial(v.ObtemSituacaoEspecialOrigem());
  } catch (const TErro& e) {
    e.Mostra();
  }

  const bool existe = Catalogo->AbreDeclaracao(v);
  PreencheNaturezas();
  if (CodigoNatureza() != 8) SelecionaNatureza();
  // With no nature selected the fund question falls back to No; the button's signal carries that
  // into the declaration.
  if (PosicaoNatureza() < 0) rbNatNao_->setChecked(true);

  const bool pessoaJuridica = declarante.TipoNi() == TiposNi::Cnpj;
  if (v.ObtemAnoCalendario() == "2010")
    TErro::MostraMensagem(TErro::ObtemMensagem(pessoaJuridica ? 283 : 284), TipoDialogo::Informacao);

  // Public bodies are no court depositaries.
  const int posicao = PosicaoNatureza();
  // These are positions in the box, not nature codes, so they depend on the order in which the
  // list is filled.
  const bool orgaoPublico = posicao == 1 || posicao == 2 || posicao == 5;
  if (pessoaJuridica) HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, true);
  // Must follow the line that opens the pair for every CNPJ, or a public body could still answer
  // Yes.
  if (orgaoPublico) {
    HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, false);
    rbAdNao_->setChecked(true);
  }

  if (existe) {
    SelecionaNatureza();
    SelecionaSimNao(rbNatSim_, rbNatNao_, v.AdministradorFundos != 0);
    SelecionaSimNao(rbAdSim_, rbAdNao_, v.DepositarioJudicial != 0);
    TravaDeclaracaoExistente();
  } else {
    // LiberaDeclaracaoNova comes last in this branch because it may lock the nature and close this
    // pair again, as it does for a CPF.
    HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, !orgaoPublico);
    // Opening a declaration of another year may have replaced the name, so the file's name, or the
    // one typed since, is put back.
    declarante.Nome.CarregaNome(NomeDeclaranteArquivo);
    v.DefineDepositarioJudicial(v.DepositarioJudicial);
    LiberaDeclaracaoNova();
  }
  // Looks at the box's own state and ignores its panel, so a box that is merely inside a disabled
  // panel does not enter here.
  if (!cbTipoDeclar_->isEnabledTo(panelNatureza_)) {
    // Shown in its normal text, but no input.
    cbTipoDeclar_->setEnabled(true);
    DefineCorCaixa(cbTipoDeclar_, false);
    HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
  }

  // Back on the year the file was read for: the file's answers again.
  if (!(v.ObtemAnoCalendario() < Importa.Ano) && CodigoNatureza() == Importa.Natureza && !Importa.Existia) {
    if (Importa.Depositario) {
      HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, true);
      rbAdSim_->setChecked(true);
    }
    if (Importa.AdministradorFundos) {
      HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, true);
      rbNatSim_->setChecked(true);
    }
    if (!existe) OutroEstabelecimento = Catalogo->VerificaOutroEstabelecimento(v);
  }

  // A change of legal nature: the user answers both questions afresh.
  if (CodigoNatureza() == 7) {
    const bool desde2007 = v.ObtemAnoCalendario() >= "2007";
    if (desde2007 && !existe) {
      HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, true);
      HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, true);
      // Left without an answer on purpose: ValidaDeclarante finds both buttons off and stops with
      // message 359.
      NenhumaSelecao(rbNatSim_, rbNatNao_);
    } else if (desde2007) {
      // The catalogue's answers are read again and both questions closed, which also undoes the
      // opening that TravaDeclaracaoExistente makes for nature 7.
      Catalogo->AbreDeclaracao(v);
      SelecionaSimNao(rbNatSim_, rbNatNao_, v.AdministradorFundos != 0);
      SelecionaSimNao(rbAdSim_, rbAdNao_, v.DepositarioJudicial != 0);
      HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
      HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, false);
    } else {
      HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
      HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, false);
      rbNatNao_->setChecked(true);
    }
  }
}

void TFoAssistImportacao::CbTipoDeclarChange() {
  if (PosicaoNatureza() < 0) return;
  TVesk& v = *declaracaoTrabalho_;
  TNatureza* escolhida = nullptr;
  // The box holds only descriptions, so the nature is found by its text among those permitted now;
  // without a match nothing changes.
  for (TNatureza* n : v.ObtemNaturezas().Permitidas())
    if (platform::cp1252ToQString(n->Descricao()) == cbTipoDeclar_->currentText()) escolhida = n;
  if (!escolhida) return;
  const int codigo = escolhida->Codigo();
  // Has to come before the assignment, after which the current code would already be 7 and the
  // notice would not appear.
  if (codigo == 7 && CodigoNatureza() != 7)
    TErro::MostraMensagem(TErro::ObtemMensagem(280), TipoDialogo::Informacao, 12000, Botao::Ok | Botao::Ajuda);
  try {
    v.AtribuiNatureza(escolhida);
  } catch (const TErro& e) {
    e.Mostra();
    return;
  }
  // Nature 7 is left out so that an old answer is not offered as the user's own.
  if (codigo != 7) SelecionaSimNao(rbNatSim_, rbNatNao_, v.AdministradorFundos != 0);
  const std::string& ano = v.ObtemAnoCalendario();
  // Natures 0, 3 and 4 may answer both questions after 2002, and nature 7 only from 2007: code 7
  // in 2006 takes the other branch, where both answers become No and are closed.
  if ((codigo == 0 || codigo == 3 || codigo == 4 || (codigo == 7 && ano >= "2007")) && ano > "2002") {
    panelNatureza_->setEnabled(true);
    DefineCorCaixa(cbTipoDeclar_, true);
    HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, true);
    HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, true);
    if (v.AdministradorFundos && !rbNatSim_->isChecked() && codigo != 7) rbNatSim_->setChecked(true);
    if (v.DepositarioJudicial && !rbAdSim_->isChecked()) rbAdSim_->setChecked(true);
  } else {
    rbNatNao_->setChecked(true);
    HabilitaBotoesSimNao(rbNatSim_, rbNatNao_, false);
    rbAdNao_->setChecked(true);
    HabilitaBotoesSimNao(rbAdSim_, rbAdNao_, false);
  }
}

// The checks of page 4 before it is left forward.
bool TFoAssistImportacao::ValidaDeclarante() {
  // The tests form a chain, so only the first failure is told. A missing nature returns at once;
  // after the others the fund question is still checked and may add its own message.
  const std::string nome = cp(deNome_->text());
  auto informa = [](std::uint16_t numero, const std::string& argumento = {}) {
    TErro::CreateDialogo(numero, argumento, TipoDialogo::Informacao, Botao::Ok).Mostra();
  };
  bool pode = true;
  if (deNome_->text().trimmed().isEmpty()) {
    informa(94, nome);
    pode = false;
  } else if (cbAnoRet_->currentText().trimmed().size() != 4) {
    informa(89);
    pode = false;
  } else if (PosicaoNatureza() < 0) {
    informa(60);
    return false;
  } else if (panelNatureza_->isEnabled() && cbTipoDeclar_->currentText().trimmed().isEmpty()) {
    informa(60);
    pode = false;
  } else {
    // The check works on a copy, so the message quotes the name as typed.
    std::string normalizado = nome;
    const std::uint8_t tipo = declaracaoTrabalho_->ObtemContribuinte().TipoNi();
    if (const std::uint16_t n = TNomeContribuinte::ValidaNome(normalizado, tipo, false)) {
      informa(n, nome);
      pode = false;
    }
  }
  // A change of legal nature needs the fund question answered.
  bool natureza7 = false;
  for (const TNatureza* n : declaracaoTrabalho_->ObtemNaturezas().Permitidas())
    if (platform::cp1252ToQString(n->Descricao()) == cbTipoDeclar_->currentText()) natureza7 = n->Codigo() == 7;
  // Counts only while both buttons are open, as the user could not answer a closed question.
  if (rbNatSim_->isEnabled() && rbNatNao_->isEnabled() && !rbNatSim_->isChecked() && !rbNatNao_->isChecked() &&
      natureza7) {
    TErro::Create(359).Mostra();
    pode = false;
  }
  return pode;
}

bool TFoAssistImportacao::Decide4(TEstadoAssist& estado, int botao) {
  const int posicao = PosicaoNatureza();
  // Another establishment of the same declarant blocks the way, except for the natures at
  // positions 1 and 2. The next state is page 4 itself; PreparaDeclarante then clears the mark and
  // points Voltar at the file page.
  if (OutroEstabelecimento && posicao != 1 && posicao != 2) {
    TErro::Create(367, declaracaoTrabalho_->ObtemContribuinte().ObtemNumeroBasico()).Mostra();
    estado.DefineProximo(4);
    return false;
  }
  QtdLinhasAmostra = 0;
  estado.DefineProximo(5);
  return botao == BotaoAssist::Concluir;
}

// ----------------------------------------------------------- states 5 and 6

void TFoAssistImportacao::EntraAmostra() {
  TVesk& v = *declaracaoTrabalho_;
  // Two separate attempts, so that a refused name does not keep the year from being taken.
  try {
    v.ObtemContribuinte().Nome.AtribuiTexto(cp(deNome_->text()));
  } catch (const TErro& e) {
    e.Mostra();
  }
  try {
    v.AtribuiAnoCalendario(cp(cbAnoRet_->currentText()));
  } catch (const TErro& e) {
    e.Mostra();
  }
}

void TFoAssistImportacao::ImportaDeclaracao() {
  TVesk& v = *declaracaoTrabalho_;
  TContribuinte& declarante = v.ObtemContribuinte();
  // A kind still left to the number's length is settled before the run: CPF only if the nature is
  // "Pessoa Física", and CNPJ otherwise, also when there is no nature.
  if (declarante.TipoNi() == TiposNi::PorTamanho) {
    const TNatureza* n = v.ObtemNatureza();
    declarante.DefineTipoNi(n && n->Descricao() == cp("Pessoa Física") ? TiposNi::Cpf : TiposNi::Cnpj);
  }
  v.CalculaRegras2007();
  // The run pumps events inside the click that started it, so the button is closed against a
  // second click during the run.
  BtnAvancar()->setEnabled(false);
  gauge1_->SetProgress(0);
  gauge1_->SetMaxValue(0);
  v.DefineOperacao(1);

  TProgressoImportacao progresso;
  progresso.maximo = [this](std::int64_t m) {
    gauge1_->SetProgress(0);
    // A negative total becomes 0, so the gauge is not given a negative range.
    gauge1_->SetMaxValue(std::max<std::int64_t>(m, 0));
  };
  progresso.posicao = [this](std::int64_t p) { gauge1_->SetProgress(p); };
  progresso.avanca = [this] { gauge1_->SetProgress(gauge1_->Progress() + 1); };
  progresso.rotulo = [this](const QString& t) { lbImportando_->setText(t); };
  TParametrosImportacao parametros;
  parametros.entrega = ArquivoEntrega;
  parametros.legado = IndicadorFormatoAntigo;
  // The wizard itself answers for duplicates: the import calls DecideAcaoVeskItem on it in the
  // middle of the run and goes on with the decision returned.
  parametros.decisao = this;
  // The year recorded when the page was filled, which may differ from the one the user chose
  // afterwards and v now holds.
  parametros.anoAssistente = Importa.Ano;

  // The page is drawn before the run starts (the run stops at once when
  // Cancelar was pressed meanwhile).
  platform::pumpEvents(true);
  TArquivoVesk driver;
  TImportacaoArquivo importacao(driver);
  ResultadoImportacao = importacao.ImportaArquivo(cancelado_, *Catalogo, progresso, NomeArquivoErroImportacao,
                                                  NomeArquivo, v, Contadores, parametros);
  // Copied out because the import object goes at the end of this method, while the failure page
  // needs the argument later.
  argumentoFalha_ = importacao.ArgumentoFalha();
  if (ResultadoImportacao == 383 && argumentoFalha_.empty()) argumentoFalha_ = v.AnoPrograma;

  // The order must match the value labels of page 7, as the loop pairs them by position; more
  // labels than values would read past the end of the array.
  const int valores[] = {Contadores.declaracoes,       Contadores.beneficiariosIncluidos,
                         Contadores.beneficiariosSubstituidos, Contadores.beneficiariosConsolidados,
                         Contadores.linhasDescartadas, Contadores.linhasRejeitadas,
                         Contadores.fontesIncluidas,   Contadores.advogadosIncluidos,
                         Contadores.avisos};
  for (std::size_t i = 0; i < lbContadores_.size(); ++i) lbContadores_[i]->setText(QString::number(valores[i]));
}

} // namespace vesk
