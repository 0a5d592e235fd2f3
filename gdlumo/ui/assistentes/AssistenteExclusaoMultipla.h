/*
 * Declares a wizard that deletes several links at once, as five pages around one
 * TDadosExclusaoMultipla. TfmExclMult00 holds that data by value and keeps pointers to pages 1 to
 * 4, which take it by reference, so a choice made on one page is seen by the next without copying.
 * Pages 1 to 3 learn their successor through DefineProxima, which has to be called before the user
 * can move on. Pages 2 and 4 override showEvent, the point where they can catch up with the shared
 * data.
 */
#pragma once
// "Assistente para Exclusão de Múltiplos Empregados/Servidores" (Alt+F4 of
// the establishment list): an establishment of the base year, the order of
// its links, the links to delete ticked, and the confirmation with their
// number; Concluir deletes them (ExcluiVinculosMarcados) and says how many
// went. Each page hides the one before.

#include "gdlumo/data/ugListas.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TPaginaAssistente.h"
#include "gdlumo/ui/assistentes/TPaginaEstabelecimento.h"

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace gdlumo {

// What the pages share while the wizard lasts.
struct TDadosExclusaoMultipla {
  TItemEstabelecimento estabelecimento;
  // These links belong to the establishment above, so the two have to change together.
  std::vector<TVinculoMarcado> marcados;
};

// Declared ahead because TfmExclMult00 keeps pointers to pages whose classes are defined after it.
class TfmExclMult01;
class TfmExclMult02;
class TfmExclMult03;
class TfmExclMult04;

class TfmExclMult00 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmExclMult00(QWidget* parent = nullptr);
  ~TfmExclMult00() override;

  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }
  TfmExclMult01* pagina1() const { return p1_; }
  TfmExclMult02* pagina2() const { return p2_; }
  TfmExclMult03* pagina3() const { return p3_; }
  TfmExclMult04* pagina4() const { return p4_; }

private:
  // The other pages keep references to this object, so it must outlive any use they make of it.
  TDadosExclusaoMultipla dados_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
  TfmExclMult01* p1_;
  TfmExclMult02* p2_;
  TfmExclMult03* p3_;
  TfmExclMult04* p4_;
};

class TfmExclMult01 : public TPaginaEstabelecimento {
  Q_OBJECT
public:
  TfmExclMult01(TDadosExclusaoMultipla& dados, QWidget* parent);
  void DefineProxima(TfmExclMult02* pagina) { proxima_ = pagina; }

private:
  // Private here, so code outside the class reaches it through the base page's virtual call.
  void avanca() override;

  TDadosExclusaoMultipla& dados_;
  // Stays null until DefineProxima is called, so it has to be tested or set before the page
  // advances.
  TfmExclMult02* proxima_ = nullptr;
};

class TfmExclMult02 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmExclMult02(TDadosExclusaoMultipla& dados, QWidget* parent);
  void DefineProxima(TfmExclMult03* pagina) { proxima_ = pagina; }

  const TQuadroEstabelecimento& Quadro() const { return quadro_; }
  QRadioButton* rbPis() const { return pis_; }
  QRadioButton* rbNome() const { return nome_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  // Qt calls this on each display, also on a return from page 3 or when a minimised window is
  // restored, so the work done here must bear repeating.
  void showEvent(QShowEvent* evento) override;

private:
  TDadosExclusaoMultipla& dados_;
  TfmExclMult03* proxima_ = nullptr;
  TQuadroEstabelecimento quadro_;
  // The chosen order has no field in TDadosExclusaoMultipla; it lives in these two radio buttons
  // and does not travel with the shared data.
  QRadioButton* pis_;
  QRadioButton* nome_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

class TfmExclMult03 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmExclMult03(TDadosExclusaoMultipla& dados, QWidget* parent);
  void DefineProxima(TfmExclMult04* pagina) { proxima_ = pagina; }

  // The page declares neither a showEvent nor a fill method; other code reaches the list and its
  // ticks through this accessor.
  QListWidget* lbEmpregados() const { return lista_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

private:
  TDadosExclusaoMultipla& dados_;
  TfmExclMult04* proxima_ = nullptr;
  QListWidget* lista_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

class TfmExclMult04 : public TPaginaAssistente {
  Q_OBJECT
public:
  TfmExclMult04(TDadosExclusaoMultipla& dados, QWidget* parent);

  QLabel* lbTotal() const { return total_; }
  const TQuadroEstabelecimento& Quadro() const { return quadro_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btConcluir() const { return concluir_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  // The ticked links change after the page is built, so what depends on them has to be refreshed
  // on display and not in the constructor.
  void showEvent(QShowEvent* evento) override;

private:
  void conclui();

  TDadosExclusaoMultipla& dados_;
  QLabel* total_;
  TQuadroEstabelecimento quadro_;
  QPushButton* voltar_;
  QPushButton* concluir_;
  QPushButton* cancelar_;
};

// The wizard from its first page; returns when it ends.
void ExecutaExclusaoMultipla(QWidget* parent);

} // namespace gdlumo
