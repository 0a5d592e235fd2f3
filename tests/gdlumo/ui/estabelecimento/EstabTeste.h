#pragma once
// What the establishment form's tests share: a complete establishment that
// passes every check, the form shown on it over a real data folder with the
// later windows recorded, and the moves a user makes (typing, leaving a box,
// clicking a choice or a tab).
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "platform/text/Cp1252.h"
#include "support/CliqueDoSistema.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace estab_teste {

using namespace cadastro_teste;

inline const std::string& CnpjEstab() {
  static const std::string n = Cnpj(11222333);
  return n;
}
// The employers' union that receives the union contribution.
inline const std::string& CnpjSindicato() {
  static const std::string n = Cnpj(33444555);
  return n;
}

// A CNPJ of a branch (filial "0002" ...) of an eight-digit root.
inline std::string CnpjFilial(long long raiz, const char* filial) {
  std::string n = comZeros(raiz, 8) + filial;
  n += gdlumo::CalculaDigitoCnpj(n);
  n += gdlumo::CalculaDigitoCnpj(n);
  return n;
}

// Every field of an establishment that passes every check: with employees,
// in Sao Paulo, not in the meal programme, its union contribution paid
// itself and not a union member. The union CNPJs it does not name hold the
// zeros of an older table; the form shows and stores them empty.
inline Campos Completo() {
  return {{"NoRazaoEstabelecimento", "PADARIA BOA"},
          {"EdEstabelecimento", "RUA DAS FLORES"},
          {"NuEnderecoEstabelecimento", "000123"},
          {"TxComplemEstabelecimento", ""},
          {"NoBairroEstabelecimento", "CENTRO"},
          {"CoCepEstabelecimento", "01001000"},
          {"CoMunicipio", "3550308"},
          {"NoMunicEstabelecimento", "SAO PAULO"},
          {"SgUf", "SP"},
          {"NuDDD", "11"},
          {"NuTelefone", "32345678"},
          {"TxEmailEstabelecimento", "contato@padaria.com.br"},
          {"CoCnae2", "5611201"},
          {"CoNaturezaJuridica", "2062"},
          {"NuProprietEstabelecimento", "02"},
          {"MeDataBase", "05"},
          {"InPorte", "1"},
          {"InOptanteSimples", "1"},
          {"InEncerramentoAtividade", "2"},
          {"DaEncerramentoAtividade", ""},
          {"InParticipaPAT", "2"},
          {"NuVinculoPatMaior5", "000000"},
          {"NuVinculoPatMenor5", "000000"},
          {"PoServicoProprio", "000"},
          {"PoAdmCozinha", "000"},
          {"PoRefeicaoConvenio", "000"},
          {"PoRefeicaoTransportadora", "000"},
          {"PoCestaAlimento", "000"},
          {"PoAlimentacaoConvenio", "000"},
          {"InCentralizada", "2"},
          {"CoCNPJCentralizada", "00000000000000"},
          {"CoCNPJSindical", CnpjSindicato()},
          {"VaGlobalSindical", "000012345"},
          {"InSindicalizada", "2"},
          {"CoCNPJAssociativa", "00000000000000"},
          {"VaGlobalAssociativa", "000000000"},
          {"CoCNPJAssistencial", "00000000000000"},
          {"VaGlobalAssistencial", "000000000"},
          {"CoCNPJConfederativa", "00000000000000"},
          {"VaGlobalConfederativa", "000000000"},
          {"InAtividadeAnoBase", "1"},
          {"NuEstrangeirosEstabelec", "00000"},
          {"InOpcaoAberta", ""}};
}

inline Campos Com(Campos base, const Campos& mudancas) {
  for (const auto& [k, v] : mudancas) base[k] = v;
  return base;
}

// The form on one establishment of a real data folder, in the "&Abrir..."
// command's hands.
struct FormularioEstab : Cadastro {
  std::unique_ptr<gdlumo::TFormulariosDoComando> comando = std::make_unique<gdlumo::TFormulariosDoComando>();
  std::unique_ptr<gdlumo::TfmDadosEstab> janela;

  ~FormularioEstab() {
    janela.reset();
    comando.reset();
  }

  // Stores the establishment (the complete one, changed by `campos`).
  void Grava(const Campos& campos = {}, const std::string& inscricao = CnpjEstab(), const std::string& tipo = "1") {
    GravaEstabelecimento(banco(), "2009", inscricao, "00", "PADARIA BOA", tipo, Com(Completo(), campos));
  }
  // Shows the form on it.
  void Abre(const std::string& inscricao = CnpjEstab(), bool novo = false) {
    janela = std::make_unique<gdlumo::TfmDadosEstab>();
    janela->AnoBaseEstab = "2009";
    janela->InscricaoEstab = inscricao;
    janela->PrefixoEstab = "00";
    janela->NovoEstabelecimento = novo;
    Mostra(*janela);
  }

  template <class T = QLineEdit>
  T* controle(const char* nome) const {
    T* c = janela->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  gdlumo::TGrupoEscolha* grupo(const char* nome) const { return controle<gdlumo::TGrupoEscolha>(nome); }
  QWidget* foco() const { return QApplication::focusWidget(); }
  // The focused control by name; a choice's item as "group[i]".
  std::string Foco() const {
    QWidget* f = foco();
    if (!f) return {};
    if (auto* b = qobject_cast<QRadioButton*>(f))
      if (auto* g = qobject_cast<gdlumo::TGrupoEscolha*>(b->parentWidget()))
        for (int i = 0; i < g->Quantidade(); ++i)
          if (g->Botao(i) == b) return g->objectName().toStdString() + "[" + std::to_string(i) + "]";
    return f->objectName().toStdString();
  }
  QString nomeFoco() const { return foco() ? foco()->objectName() : QString(); }
  int pagina() const { return janela->pcInformacoes()->currentIndex(); }

  // The user goes into the box and types over what it holds. Leaving a
  // control may send the focus elsewhere first: the user clicks again.
  void Digita(const char* nome, const QString& texto) {
    QLineEdit* c = controle(nome);
    ativaPaginaDe(c);
    Foca(c);
    if (foco() != c) Foca(c);
    EXPECT_EQ(foco(), c) << nome;
    c->selectAll();
    c->del();
    c->insert(texto);
  }
  // ... and leaves it for another control (running its exit check); a
  // choice is entered at its current item.
  void Sai(const char* para) {
    QWidget* w = controle<QWidget>(para);
    if (auto* g = qobject_cast<gdlumo::TGrupoEscolha*>(w)) w = g->BotaoAtual();
    ativaPaginaDe(w);
    Foca(w);
  }
  void SaiPara(QWidget* para) { Foca(para); }
  // The tab of that page clicked.
  // The tab clicked as on screen: the tab takes the focus before the press
  // reaches it, so the field left runs its check first.
  void ClicaAbaNaTela(int aba) {
    QTabBar* barra = janela->pcInformacoes()->tabBar();
    testsupport::ClicaComoOSistema(barra, barra->tabRect(aba).center());
  }
  void ClicaAba(int aba) {
    QTabBar* barra = janela->pcInformacoes()->tabBar();
    const QPoint centro = barra->tabRect(aba).center();
    QMouseEvent e(QEvent::MouseButtonPress, centro, barra->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(barra, &e);
    QMouseEvent s(QEvent::MouseButtonRelease, centro, barra->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(barra, &s);
    QApplication::processEvents();
  }
  // A choice's item clicked by the user (the focus goes there first);
  // `modal` answers a window the click shows.
  void Escolhe(const char* nomeGrupo, int item, std::function<void()> modal = {}) {
    QRadioButton* b = grupo(nomeGrupo)->Botao(item);
    ativaPaginaDe(b);
    if (modal) QTimer::singleShot(0, modal);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, b->height() / 2));
    QApplication::processEvents();
  }
  // The page of the control brought forward as a click on its tab does,
  // without the page gate.
  void ativaPaginaDe(QWidget* w) {
    QTabWidget* p = janela->pcInformacoes();
    for (int i = 0; i < p->count(); ++i)
      if (p->widget(i)->isAncestorOf(w) && p->currentIndex() != i) {
        Foca(p->tabBar());
        p->setCurrentIndex(i);
      }
  }
  void Tecla(Qt::Key tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(foco(), &e);
    QApplication::processEvents();
  }
  void Esc() { Tecla(Qt::Key_Escape); }
  void F1() { Tecla(Qt::Key_F1); }
  void Ok() {
    janela->Ok();
    QApplication::processEvents();
  }
  Campos Linha(const std::string& inscricao = CnpjEstab()) const {
    return Estabelecimento(banco(), "2009", inscricao, "00");
  }
};

} // namespace estab_teste
