#pragma once
// What the employee form's tests share: an establishment of a real data
// folder, a complete link of it, the form shown on a link with the window
// that opened it standing by, and the moves a user makes (typing, leaving
// a box, clicking a tab or a button).
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "platform/text/Cp1252.h"
#include "support/CliqueDoSistema.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace empreg_teste {

using namespace cadastro_teste;

inline const std::string& CnpjEstab() {
  static const std::string n = Cnpj(11222333);
  return n;
}

inline Campos Com(Campos base, const Campos& mudancas) {
  for (const auto& [k, v] : mudancas) base[k] = v;
  return base;
}

// A stored link as the form saves one: a clerk admitted before the base
// year, paid every month, no dismissal, no leave.
inline Campos VinculoCompleto() {
  Campos c{{"DaNascimentoEmpregado", "15031980"}, {"CoNacionalidade", "10"},     {"AnChegadaEmpregado", "0000"},
           {"CoInstrucao", "07"},                 {"NuCartTrabEmpregado", "00012345"}, {"SeCartTrabEmpregado", "00123"},
           {"CoCpfEmpregado", "00000000000"},     {"CoTipoAdmissao", "2"},      {"VaSalContratualEmpregado", "000150000"},
           {"CoTipoSalarioContratual", "1"},      {"HoSemanaisEmpregado", "44"}, {"CoVinculo", "10"},
           {"CoCausaDesligamento", "00"},         {"DaDesligamentoEmpregado", "0000"}, {"CoTipoRaca", "2"},
           {"InDeficienteFisico", "2"},           {"CoDeficienteFisico", "0"},  {"InSexo", "2"},
           {"InAlvaraEmpregado", "2"},            {"CoMunicipioTrabalho", "3550308"},
           {"NoMunicipioTrabalho", "SAO PAULO"},  {"SgUfTrabalho", "SP"},       {"QtDiasAfas", "000"},
           {"InSindicalizadoVinculo", "2"},       {"CoCbo", "411005"}};
  for (const char* mes : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
    c[std::string("Va") + mes + "Empregado"] = "000150000";
  return c;
}

// Every field of the first link stored with that PIS, or an empty map.
inline Campos Vinculo(const platform::table::Database& banco, const std::string& pis) {
  platform::table::Table t(banco, "Bd8vinc");
  t.open();
  Campos c;
  for (t.first(); !t.eof(); t.next())
    if (t.value("CoPisPasepEmpregado") == pis) {
      for (int i = 0; i < t.fieldCount(); ++i) c[t.field(i).name()] = t.field(i).asString();
      break;
    }
  return c;
}

// The form on one link of an establishment of a real data folder.
struct FormularioEmpreg : Cadastro {
  std::unique_ptr<gdlumo::TfmDadosEmpreg> janela;
  bool semVinculos = false;

  FormularioEmpreg() {
    GravaEstabelecimento(banco(), "2009", CnpjEstab(), "00", "PADARIA BOA", "1",
                         {{"NuVinculosEstabelecimento", "000000"}, {"NuEstrangeirosEstabelec", "00000"}});
  }
  ~FormularioEmpreg() { janela.reset(); }

  // Stores a link of the establishment.
  void GravaLink(const std::string& pis, const std::string& nome, const Campos& campos = {},
                 const std::string& admissao = "01022005") {
    GravaVinculo(banco(), "2009", CnpjEstab(), "00", pis, nome, admissao, Com(VinculoCompleto(), campos));
  }
  // The key the employee list hands over for that stored link (or a new
  // link with an empty PIS).
  static gdlumo::TChaveVinculo Chave(const std::string& pis = {}, const std::string& nome = {},
                                     const std::string& admissao = "01022005") {
    gdlumo::TChaveVinculo c;
    c.anoBase = "2009";
    c.inscricao = CnpjEstab();
    c.prefixo = "00";
    c.razaoSocial = "PADARIA BOA";
    c.tipoInscricao = "1";
    c.ceiVinculado = "00000000000000";
    if (!pis.empty()) {
      c.pis = pis;
      c.nomeEmpregado = nome;
      c.admissao = admissao;
      c.desligamento = "0000";
      c.cbo = "411005";
    }
    return c;
  }
  // The key the employee list hands over for a stored link.
  gdlumo::TChaveVinculo ChaveDe(const std::string& pis) const {
    Campos v = Linha(pis);
    gdlumo::TChaveVinculo c = Chave(pis, v["NoEmpregado"], v["DaAdmissaoEmpregado"]);
    c.desligamento = v["DaDesligamentoEmpregado"];
    c.cbo = v["CoCbo"];
    c.sequencial = v["NuSequencialRegistro"];
    return c;
  }
  bool AbreVinculo(const std::string& pis) { return Abre(ChaveDe(pis)); }
  // Shows the form on that key; false when it refused to show.
  bool Abre(const gdlumo::TChaveVinculo& chave = Chave()) {
    gdlumo::ChaveVinculo() = chave;
    if (!janela) janela = std::make_unique<gdlumo::TfmDadosEmpreg>();
    if (!janela->Abre(semVinculos)) return false;
    Mostra(*janela);
    return true;
  }

  template <class T = QLineEdit>
  T* controle(const char* nome) const {
    T* c = qobject_cast<T*>(janela->Controle(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  gdlumo::TGrupoEscolha* grupo(const char* nome) const { return controle<gdlumo::TGrupoEscolha>(nome); }
  QWidget* foco() const { return QApplication::focusWidget(); }
  std::string Foco() const { return foco() ? foco()->objectName().toStdString() : std::string(); }
  int pagina() const { return janela->pcEmpregados()->currentIndex(); }
  std::string Texto(const char* nome) const { return controle(nome)->text().trimmed().toStdString(); }
  // What a masked box holds as stored (without its literals).
  std::string Guardado(const char* nome) const {
    return platform::qstringToCp1252(controle<gdlumo::TCaixaMascara>(nome)->Valor());
  }

  // The user goes into the box (its page first) and types over what it
  // holds; a masked box takes the digits as typed.
  void Digita(const char* nome, const QString& texto) {
    QLineEdit* c = controle(nome);
    ativaPaginaDe(c);
    Foca(c);
    // A box left may send the focus on (the nationality to the
    // instruction, the race to the disability): the user clicks again.
    if (foco() != c) {
      ativaPaginaDe(c);
      Foca(c);
    }
    EXPECT_EQ(foco(), c) << nome;
    c->selectAll();
    c->del();
    c->insert(texto);
  }
  // ... and leaves it for another control, running its exit handling.
  void Sai(const char* para) {
    QWidget* w = janela->Controle(para);
    if (auto* g = qobject_cast<gdlumo::TGrupoEscolha*>(w)) w = g->BotaoAtual();
    ativaPaginaDe(w);
    Foca(w);
  }
  void ativaPaginaDe(QWidget* w) {
    QTabWidget* p = janela->pcEmpregados();
    for (int i = 0; i < p->count(); ++i)
      if (p->widget(i)->isAncestorOf(w) && p->currentIndex() != i) {
        Foca(p->tabBar());
        p->setCurrentIndex(i);
      }
  }
  // The tab clicked as on screen: the tab takes the focus before the press
  // reaches it, so the field left runs its check first.
  void ClicaAbaNaTela(int aba) {
    QTabBar* barra = janela->pcEmpregados()->tabBar();
    testsupport::ClicaComoOSistema(barra, barra->tabRect(aba).center());
  }
  void ClicaAba(int aba) {
    QTabBar* barra = janela->pcEmpregados()->tabBar();
    const QPoint centro = barra->tabRect(aba).center();
    QMouseEvent e(QEvent::MouseButtonPress, centro, barra->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(barra, &e);
    QMouseEvent s(QEvent::MouseButtonRelease, centro, barra->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(barra, &s);
    QApplication::processEvents();
  }
  void Tecla(Qt::Key tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(foco(), &e);
    QApplication::processEvents();
  }
  // A button pressed as with the mouse: the focus goes there first.
  void Clica(const char* botao) {
    auto* b = controle<QPushButton>(botao);
    Foca(b);
    if (foco() == b) b->click();
    QApplication::processEvents();
  }
  // Types a new link that passes every check of "&Ok": PIS, name, the
  // personal data and the contract.
  void DigitaNovo(const std::string& pis, const QString& nome, const std::string& admissao = "01032009",
                  const QString& mensal = QStringLiteral("1.200,00")) {
    Digita("dePisPasep", QString::fromStdString(pis));
    Digita("deNomeEmpregado", nome);
    Digita("deNascimento", QStringLiteral("15031980"));
    Digita("deRaca", QStringLiteral("2"));
    Escolhe("dgDeficiencia", "2");
    EscolheSexo(2);
    Digita("deNacionalidade", QStringLiteral("10"));
    Digita("deInstrucao", QStringLiteral("07"));
    Digita("deCPF", QStringLiteral("11144477735"));
    DigitaContrato(admissao, "10", mensal);
  }
  // The contract of a link whose personal data are there: admission, bond,
  // and its months of the base year from the admission on (none when
  // `mensal` is empty).
  void DigitaContrato(const std::string& admissao = "01032009", const char* vinculo = "10",
                      const QString& mensal = QStringLiteral("1.200,00")) {
    Digita("deAdmissao", QString::fromStdString(admissao));
    Digita("deTipoAdmissao", QStringLiteral("2"));
    Digita("edSalario", QStringLiteral("1.000,00"));
    Digita("deHoras", QStringLiteral("44"));
    Digita("deTipoSalContratual", QStringLiteral("1"));
    Digita("deCBO", QStringLiteral("411005"));
    Digita("deVinculo", QString::fromLatin1(vinculo));
    static const char* const meses[] = {"edJaneiro", "edFevereiro", "edMarco",    "edAbril",   "edMaio",
                                        "edJunho",   "edJulho",     "edAgosto",   "edSetembro", "edOutubro",
                                        "edNovembro", "edDezembro"};
    const int primeiro = admissao.substr(4) == "2009" ? std::stoi(admissao.substr(2, 2)) : 1;
    for (int m = primeiro; m <= 12 && !mensal.isEmpty(); ++m) Digita(meses[m - 1], mensal);
    Escolhe("dbrSindicalizado", "2");
  }
  // The item of that value clicked in a choice.
  void Escolhe(const char* nome, const char* valor) {
    QRadioButton* botao = grupo(nome)->BotaoDe(valor);
    ativaPaginaDe(botao);
    Foca(botao);
    botao->click();
    QApplication::processEvents();
  }
  // The sex chosen in its list: 1 male, 2 female.
  void EscolheSexo(int sexo) {
    auto* lista = controle<QComboBox>("cbSexo");
    ativaPaginaDe(lista);
    Foca(lista);
    lista->setCurrentIndex(sexo - 1);
  }
  Campos Linha(const std::string& pis) const { return Vinculo(banco(), pis); }
  Campos Estab() const { return Estabelecimento(banco(), "2009", CnpjEstab(), "00"); }
};

} // namespace empreg_teste
