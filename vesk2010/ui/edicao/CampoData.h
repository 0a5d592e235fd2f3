#pragma once
// A date box that may hold no date: typed through the mask "99/99/9999"
// (blank places show as blanks, "  /  /    " for no date) or picked on a
// calendar opened by its button, within a range. What the box means is the
// window's business: it reads Data() (or the text, for its own typing
// rules) and stores it where it belongs.

#include <QDate>
#include <QFrame>

#include <functional>

class QCalendarWidget;
class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace vesk {

class TCampoData : public QFrame {
  Q_OBJECT
public:
  explicit TCampoData(QWidget* parent = nullptr);
  ~TCampoData() override;

  // Every place blank.
  bool Vazio() const;
  // The date in the box: "dd/MM/yyyy", or a one-digit day or month left
  // with a blank place ("5 /03/2009"); invalid when blank, incomplete or no
  // date.
  QDate Data() const;
  // An invalid date, or one outside the range, blanks the box.
  void DefineData(const QDate& data);
  void Limpa();
  // The text without the blank places, as the box holds it ("5/03/2009").
  QString Texto() const;
  // The text with its blank places ("  /  /    " for no date).
  QString TextoExibido() const;
  void DefineTexto(const QString& texto);

  // The range of the calendar; a null date leaves that end open.
  void DefineFaixa(const QDate& minimo, const QDate& maximo);
  QDate Minimo() const { return minimo_; }
  QDate Maximo() const { return maximo_; }
  bool DentroDaFaixa(const QDate& data) const;

  // Read-only: the calendar still opens, to look at the date.
  void DefineSomenteLeitura(bool somenteLeitura);
  bool SomenteLeitura() const { return somenteLeitura_; }
  void DefineBotaoVisivel(bool visivel);
  bool BotaoVisivel() const;

  bool CalendarioAberto() const;
  void AbreCalendario();
  // Closes the calendar; escolher takes its date first.
  void FechaCalendario(bool escolher);
  QCalendarWidget* Calendario() const { return calendario_; }
  QLineEdit* Edit() const { return edit_; }
  QToolButton* Botao() const { return botao_; }

  // The calendar was closed (whether a date was taken).
  std::function<void(bool escolheu)> OnCloseUp;
  // A key was released in the box.
  std::function<void(QKeyEvent* evento)> OnKeyUp;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  QLineEdit* edit_;
  QToolButton* botao_;
  QFrame* popup_;
  QCalendarWidget* calendario_;
  QDate minimo_, maximo_;
  bool somenteLeitura_ = false;
};

} // namespace vesk
