#pragma once
// What the tests of the recording windows share: a program folder with
// every shipped table, the code-table and report modules and the
// municipality pick window over it, scripted dialogs with the message
// numbers recorded, rows written into the declaration tables and read back,
// and the moves a user makes in a window (typing, leaving a box).
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gravacao_teste {

using Linha = std::map<std::string, std::string>;

struct Programa {
  Programa() {
    gdlumo::ParametrosPrograma() = gdlumo::TParametrosPrograma{};
    gdlumo::ParametrosPrograma().DigitoSistemaOperacional = "9";
  }

  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  gdlumo::TfrmT8Munic municipios;
  gdlumo::TdmRaveRelatorios relatorios{programa.dados()};
  platform::ScriptedDialogs dialogos;
  cadastro_teste::MensagensGravadas mensagens;

  const platform::table::Database& banco() const { return codigos.dbLumo(); }

  void insere(const char* tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(banco(), tabela, linhas);
  }

  std::vector<Linha> linhas(const char* tabela) const {
    std::vector<Linha> r;
    if (!banco().tableExists(tabela)) return r;
    platform::table::Table t(banco(), tabela);
    t.open();
    for (t.first(); !t.eof(); t.next()) {
      Linha l;
      for (int i = 0; i < t.fieldCount(); ++i) l[t.field(i).name()] = t.field(i).asString();
      r.push_back(l);
    }
    return r;
  }

  // The message numbers shown since the last call.
  std::vector<std::string> numeros() {
    std::vector<std::string> r;
    r.swap(mensagens.numeros);
    return r;
  }
};

// Gives the control the focus and lets what follows run (the check of the
// control left).
inline void Foca(QWidget* controle) {
  controle->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QApplication::processEvents();
}

// The focused control by name; a choice's item as "group[i]".
inline std::string Foco() {
  QWidget* f = QApplication::focusWidget();
  if (!f) return {};
  if (auto* b = qobject_cast<QRadioButton*>(f))
    for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
      if (auto* g = qobject_cast<gdlumo::TGrupoEscolha*>(p))
        for (int i = 0; i < g->Quantidade(); ++i)
          if (g->Botao(i) == b) return g->objectName().toStdString() + "[" + std::to_string(i) + "]";
  return f->objectName().toStdString();
}

// The user goes into the box and types over what it holds.
inline void Digita(QLineEdit* caixa, const QString& texto) {
  Foca(caixa);
  if (QApplication::focusWidget() != caixa) Foca(caixa);
  EXPECT_EQ(QApplication::focusWidget(), caixa) << caixa->objectName().toStdString();
  caixa->selectAll();
  caixa->del();
  caixa->insert(texto);
}

// The pick window, once up, chooses the municipality of that code.
inline void EscolheMunicipioQuandoAberta(const std::string& codigo) {
  QTimer::singleShot(0, [codigo] {
    gdlumo::TfrmT8Munic* janela = gdlumo::frmT8Munic();
    ASSERT_NE(janela, nullptr);
    QTreeWidget* arvore = janela->tvCodigos();
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
      if ((*it)->text(0).startsWith(QString::fromStdString(codigo))) {
        arvore->setCurrentItem(*it);
        janela->Escolhe();
        return;
      }
    ADD_FAILURE() << "no municipality " << codigo;
    janela->reject();
  });
}

} // namespace gravacao_teste
