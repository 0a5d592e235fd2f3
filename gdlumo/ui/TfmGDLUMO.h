#pragma once
// The main window: menu and tool bar built from the command table, the
// program settings (filled once at creation), the caption, the enabling of
// the commands that need a stored declaration, the first-activation tips and
// the application's exception event. It lives for the whole run.

#include "gdlumo/ui/ComandosGDLumo.h"

#include <QMainWindow>

#include <exception>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace gdlumo {

class TfmGDLUMO : public QMainWindow {
  Q_OBJECT
public:
  explicit TfmGDLUMO(QWidget* parent = nullptr);
  ~TfmGDLUMO() override;

  // What a command runs. Commands without one stay disabled.
  void DefineExecucao(Comando comando, std::function<void()> execucao);
  // Runs the command as its menu item or button does; false when it is
  // disabled or has nothing to run.
  bool ExecutaComando(Comando comando);
  bool TemExecucao(Comando comando) const { return execucoes_.count(comando) && execucoes_.at(comando); }

  // Enables the commands that need a stored declaration when an
  // establishment of the base year or the following one exists.
  void ControlaBotoes();

  // The show steps (caption, message table, buttons, import captions);
  // run by the first show.
  void PreparaExibicao();
  // First activation: the tips window unless turned off. Runs once.
  void PrimeiraAtivacao();

  static QString Titulo();

  QAction* acao(Comando comando) const;
  QToolButton* botao(Comando comando) const;
  QLineEdit* edTrans() const { return edTrans_; }
  QLabel* lbEndereco() const { return lbEndereco_; }

  // The application's exception event.
  static void GDLUMOExcecaoGeral(std::exception_ptr excecao);

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void montaMenu();
  void montaBarra();
  void montaCentro();
  void atualizaHabilitacao();

  std::map<Comando, QAction*> acoes_;
  std::map<Comando, QToolButton*> botoes_;
  std::map<Comando, std::function<void()>> execucoes_;
  std::map<Comando, bool> permitidos_; // what ControlaBotoes allows
  QLineEdit* edTrans_ = nullptr;
  QLabel* lbEndereco_ = nullptr;
  char primeiraAtivacao_ = 'S';
  bool exibido_ = false;
};

// The program-wide instance, or null.
TfmGDLUMO* fmGDLUMO();

// The public site shown under the logo.
QString EnderecoSitio();

} // namespace gdlumo
