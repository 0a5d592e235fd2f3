#pragma once
// The single-line edit of every data-entry window: a character filter by
// data type, validation on leaving through a bound value (refused text keeps
// the focus and shows the value's message), Esc restores the stored value
// (and, with nothing to restore, is the window's: it closes),
// Enter raises an event or moves on, and money can be dragged between fields.

#include <QLineEdit>
#include <functional>

class QMimeData;

namespace vesk {

enum class TTipoDeDado {
  AlfaNumerico = 0,  // no filter
  Numerico = 1,      // money: digits and one decimal separator, 11 + 2 digits
  ApenasNumeros = 2  // digits only
};

// What the money filter does with one typed character.
enum class TFiltroNumerico { Recusa, Aceita, AceitaEAvanca };
// texto: the field's text; inicio, tamanho: the selection (or the caret with
// tamanho 0); c: the typed character, changed to the decimal separator when
// it is one. Shared by the edit and the grid's money editor.
TFiltroNumerico FiltraNumerico(const QString& texto, int inicio, int tamanho, QChar& c);

// A money value being dragged: built through the amount's strict setter
// (throws its TErro for an invalid text); carries the editing text.
QMimeData* CriaDragMonetario(const QString& texto);
// The editing text of a dragged money value; false when data holds none.
bool LeDragMonetario(const QMimeData* data, QString& texto);

class TVeskCustomEdit : public QLineEdit {
  Q_OBJECT
public:
  using TNotificacao = std::function<void(QObject* sender)>;

  explicit TVeskCustomEdit(QWidget* parent = nullptr);
  ~TVeskCustomEdit() override;

  // Limits what is typed or pasted. The display text of a bound value, shown
  // while the field is left (a masked number, a grouped amount), may be
  // longer and is never cut.
  void setMaxLength(int tamanho);
  int maxLength() const { return tamanhoMaximo_; }
  // Typing (and pasting) stops at the visible width.
  bool Limitado() const { return limitado_; }
  void DefineLimitado(bool limitado);
  // Kept for the windows that set it; the field shows one line either way.
  bool Multiline() const { return multiline_; }
  void DefineMultiline(bool multiline) { multiline_ = multiline; }
  TTipoDeDado TipoDeDado() const { return tipo_; }
  void DefineTipoDeDado(TTipoDeDado tipo);
  // Enter moves to the next control when no OnPressEnter is set.
  bool AutoAvanco() const { return autoAvanco_; }
  void DefineAutoAvanco(bool avanca) { autoAvanco_ = avanca; }
  // Select the whole text when the field is entered (on by default).
  bool AutoSelect() const { return autoSelect_; }
  void DefineAutoSelect(bool seleciona);

  TNotificacao OnPressEnter;
  TNotificacao AposModificar;  // after a typed text was accepted by the value
  TNotificacao OnEnter;
  TNotificacao OnExit;  // moving the focus elsewhere refuses the exit

  // Whether a value is bound.
  virtual bool TemDado() const { return false; }
  // The text to show: the display form or the editing form.
  virtual QString ObtemTexto(bool exibicao) const;
  // Hands a typed text to the bound value (strict setter, throws TErro).
  virtual void AtribuiTexto(const QString& texto);

  // Stores a modified text in the bound value; false (focus kept, message
  // shown, text selected) when the value refuses it. Windows call it to
  // check the focused field before they move on.
  bool ValidaSaida();
  // The focus is going to a button whose modal result is Cancel.
  bool SaidaPorCancelamento() const;
  // Moves the focus to the next control once the queued events have run.
  void AvancaControle();
  // Pastes the clipboard under the programs' paste rule (a money field takes
  // an amount as the clerk reads it, a field of digits a number as the
  // program writes it): as written, or refused with a box.
  void ColaTexto();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // Shows the bound value: its editing text under the typing limit, or its
  // display text.
  void MostraValor(bool exibicao);
  // Entry and exit as the focus routing of the window calls them.
  virtual void Entra();
  virtual bool Sai();
  // A text dropped from outside passes the filter.
  bool AceitaTextoExterno(const QString& texto) const;
  // Money drag: whether the field takes it, and the drop.
  virtual bool AceitaDragMonetario(const QMimeData* data) const;
  virtual void SoltaDragMonetario(const QString& texto);

private:
  bool DecideArraste(QDropEvent* event);
  void FiltraCaractere(QKeyEvent* event);
  bool limitado_ = false;
  int tamanhoMaximo_ = 32767;
  bool multiline_ = false;
  bool autoAvanco_ = false;
  bool autoSelect_ = true;
  TTipoDeDado tipo_ = TTipoDeDado::AlfaNumerico;
  bool ErroNaSaida = false;
};

} // namespace vesk
