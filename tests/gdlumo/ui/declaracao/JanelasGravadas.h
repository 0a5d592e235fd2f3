#pragma once
// Recording stand-ins for the windows of later steps (the establishment and
// employee forms, the bulk wizards), plugged in as a command would, and the
// fixture the tests of the data-entry windows share.
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cadastro_teste {

class JanelasGravadas : public gdlumo::IAssistentesVinculos {
public:
  struct Estabelecimento {
    gdlumo::TChaveEstabelecimento chave;
    bool novo;
  };
  std::vector<Estabelecimento> estabelecimentos;
  std::vector<gdlumo::TChaveVinculo> vinculos;
  std::vector<gdlumo::AssistenteVinculos> assistentes;
  int semVinculos = 0;
  int formulariosCriados = 0;
  gdlumo::AposFormulario apos = gdlumo::AposFormulario::Reexibe;
  // Runs while a form "is up" (the window that opened it is hidden).
  std::function<void()> durante;

  void Executa(gdlumo::AssistenteVinculos a) override {
    assistentes.push_back(a);
    if (durante) durante();
  }

  // The forms of one command, recording into this object.
  class Formularios : public gdlumo::IFormulariosCadastro {
  public:
    explicit Formularios(JanelasGravadas& dono) : dono_(dono) {}
    gdlumo::AposFormulario ExibeEstabelecimento(const gdlumo::TChaveEstabelecimento& c, bool novo) override {
      dono_.estabelecimentos.push_back({c, novo});
      if (dono_.durante) dono_.durante();
      return dono_.apos;
    }
    gdlumo::AposFormulario ExibeVinculo(const gdlumo::TChaveVinculo& c) override {
      dono_.vinculos.push_back(c);
      if (dono_.durante) dono_.durante();
      return dono_.apos;
    }
    void SemVinculos() override { ++dono_.semVinculos; }

  private:
    JanelasGravadas& dono_;
  };

  JanelasGravadas() {
    gdlumo::DefineFabricaFormulariosCadastro([this] {
      ++formulariosCriados;
      return std::make_unique<Formularios>(*this);
    });
    gdlumo::DefineAssistentesVinculos(this);
  }
  ~JanelasGravadas() override {
    gdlumo::DefineFabricaFormulariosCadastro({});
    gdlumo::DefineAssistentesVinculos(nullptr);
  }
};

// A program folder with its data modules, scripted dialogs, the message
// numbers recorded and the later windows recorded.
struct Cadastro {
  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  gdlumo::TdmEntradaDados entrada{programa.dados()};
  platform::ScriptedDialogs dialogos;
  MensagensGravadas mensagens;
  JanelasGravadas janelas;

  const platform::table::Database& banco() const { return entrada.banco(); }
};

// The visible top-level window of that class, or null (a modal window a test
// drives from a timer).
template <class Janela>
Janela* JanelaAberta() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* j = qobject_cast<Janela*>(w); j && j->isVisible()) return j;
  return nullptr;
}

inline void Mostra(QWidget& janela) {
  janela.show();
  janela.activateWindow();
  QApplication::processEvents();
}

// Gives the control the focus and lets what follows run (the check of the
// field left, the searches that wait for the focus to settle).
inline void Foca(QWidget* controle) {
  controle->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QApplication::processEvents();
}

} // namespace cadastro_teste
