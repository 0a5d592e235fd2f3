#pragma once
// The sweep of a program's windows by keyboard, for window tests offscreen.
//
// Varredura opens windows as the clerk opens them (a command of the main
// window, given as a function that runs it) and follows every button of
// each window it meets to the windows that button opens, each path run again
// from the command; a wizard's pages, in one window or in a chain of them,
// are met by their "Avançar >" buttons. Each window met is checked once, in
// every page of its page controls (ConfereJanela):
// - Tab, and Shift+Tab, from the focused control reach every enabled control
//   that takes the focus by Tab (a choice of radio buttons counts once) and
//   come back to it;
// - Alt with each letter, in each kind of box the window has, leaves every
//   text of the window as it was (a shortcut the chord names is taken as run
//   and does not act during the check);
// - Enter on each push button and tool button that takes the focus presses
//   that button and no other (no button acts during the check);
// - Space on each check box and on a row of each list that can be ticked
//   toggles the tick and the window hears of it as of a click;
// - no label, column header, list cell or read-only box shows its text cut
//   unless it shows the whole text as its tool tip;
// - the window opens with the keyboard on a stop of Tab, not on a button
//   that goes back or clears (nor on "Cancelar" where there is a field);
// - no read-only box, nor an area that only holds controls, is a stop of
//   Tab;
// - no two visible commands answer the same Alt letter;
// - a field's check that answers Tab with a box has its field emptied (a
//   value most checks take) and the walk goes on;
// - the keyboard opens on the first field, or on the first control in
//   reading order (rows from the top, each from the left; a choice counts
//   at its chosen item, a field on the first field's row counts as first,
//   and a window with nothing to fill may open on its default button).
// Once a window met is checked, Esc is tried on it, opened again by the same
// path: "7" typed at the end of its first field (over what a full one shows), Esc asks first; "Não" keeps the window, the text and the
// keyboard in the field; Esc again and "Sim" close it, and the window opened
// again by the same path shows the field as before (nothing stored). In a
// field that gives its stored value back on the first Esc, the next closes
// with nothing typed left. With nothing typed (no field), Esc closes it.
// And every window the sweep closes is closed with Esc first (twice: the
// first may give a field its value back): a window that its close box (or
// Cancel) closes and Esc does not is a fault.
//
// While a path runs, a question about deleting or replacing is answered
// "no" (or "cancel") so that nothing is deleted; any other, and every one
// while windows are closed, "yes" or "OK". A file to
// open is one of the files given, files written go to the sweep's own
// folder. Before a button of a path is pressed, every row of the window's
// lists is ticked (a wizard goes on only with something chosen). A window
// that a check's key opened is closed at once, and said.

#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;

namespace testsupport::teclado {

// The faults of one window as it stands, checked in every page of its page
// controls; each fault reads "window: rule: detail".
std::vector<std::string> ConfereJanela(QWidget* janela, const std::string& nome);

// The name a window is known by: its class, its title and the pages in front
// of its stacked panels (a wizard's page).
std::string NomeJanela(const QWidget* janela);

class Varredura : public QObject {
public:
  Varredura();
  ~Varredura() override;

  // Runs the command and the paths through its windows; `origem` names the
  // command in what is reported. The windows up before the command (the
  // main window) are never closed nor followed.
  void Percorre(const std::string& origem, const std::function<void()>& abre);

  // Checks a window already up (the main window) and nothing more.
  void ConfereUma(QWidget* janela);

  const std::vector<std::string>& Falhas() const { return falhas_; }
  // Every window checked, by name, with the command that led to it.
  const std::map<std::string, std::string>& Vistas() const { return vistas_; }
  // What the sweep met but could not follow (a command that opened nothing,
  // a path that no longer led where it did), with what its boxes said.
  const std::vector<std::string>& Notas() const { return notas_; }
  // Prints the windows checked and the notes, for the test's output.
  void Relata() const;

  // The files a window asking for one to open is given (the first its
  // filter takes); files to save and folders are the sweep's own.
  std::vector<QString> arquivos;

  // Windows (by title) whose fields only filter or search: their text is no
  // data to lose, and Esc is tried with nothing typed there.
  std::set<std::string> buscas;

  // A rule a window keeps otherwise, with why: `janela` is found in the
  // window's name (its class, title, page), `regra` begins the fault
  // ("first focus", "Esc"); such faults are not counted.
  struct Excecao {
    std::string janela, regra, porque;
  };
  std::vector<Excecao> excecoes;

  // The most paths one command is followed through, and their depth.
  int maximoCaminhos = 120;
  int maximoProfundidade = 10;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  struct Passo {
    std::string janela;        // as Chave names it
    std::vector<int> paginas;  // the index of each tab bar of the window
    std::string botao;         // the command pressed
    bool semTeclado = false;   // a button that takes no focus
    // The last step of a path run again: Esc tried on the window as it
    // opens (Esc), or, after Esc closed it, its first field must read
    // `esperado` again (Guardado).
    enum class Confere { Nada, Esc, Guardado } confere = Confere::Nada;
    QString esperado;
  };
  enum class Modo { Parado, Seguindo, Conferindo, Fechando };

  class Respostas;

  void roda(const std::vector<Passo>& caminho);
  void agenda();
  void avanca();
  void fecha();
  void FechaDepois(QWidget* janela, int tentativa);
  void Nota(const std::string& nota);
  // Adds the faults not excepted, each once.
  void Falha(const std::vector<std::string>& falhas);
  // Esc on a window just checked (the rule told above), at the n-th time
  // the sweep closes it. False while undecided: a window at work (a
  // preview making its pages) that nothing was typed in stays on Esc, and
  // is given Esc again once the events have run, for a while.
  bool ConfereEsc(QWidget* janela, const std::string& chave, int tentativa);
  QWidget* topo() const;
  bool nova(const QWidget* w) const;
  void expande(QWidget* janela, const std::string& chave, const std::vector<Passo>& caminho);

  testsupport::TempDir pasta_;
  std::unique_ptr<Respostas> respostas_;
  std::function<void()> abre_;
  std::vector<QPointer<QWidget>> base_;
  std::vector<QPointer<QWidget>> abertas_;  // shown during the run, oldest first
  std::vector<std::vector<Passo>> fila_;
  std::vector<Passo> caminho_;
  size_t passo_ = 0;
  Modo modo_ = Modo::Parado;
  bool agendado_ = false;
  bool pressionando_ = false;
  bool fechandoJanela_ = false;
  // The answer to a question while Esc is tried: "Não" or "Sim".
  enum class Resposta { Comum, Nao, Sim } resposta_ = Resposta::Comum;
  QPointer<QWidget> escPorConferir_;  // the window Esc is tried on, with its name in the paths
  std::string chaveEsc_;
  std::map<QWidget*, int> tentativasFechar_;
  std::string origem_;
  std::vector<std::string> falhas_;
  std::map<std::string, std::string> vistas_;
  std::set<std::string> chaves_;  // the windows followed, in each state met
  std::vector<std::string> notas_;
};

} // namespace testsupport::teclado
