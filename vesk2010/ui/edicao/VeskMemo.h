#pragma once
// The multi-line field bound to one free text: blank lines go when it is
// left, then the text goes through the value's setter; a refused text keeps
// the focus and stays in the field.

#include "vesk2010/model/valores/DadoBasico.h"

#include <QPlainTextEdit>
#include <functional>

namespace vesk {

class TTexto;

class TVeskMemo : public QPlainTextEdit, public IObservador {
  Q_OBJECT
public:
  using TNotificacao = std::function<void(QObject* sender)>;

  explicit TVeskMemo(QWidget* parent = nullptr);
  ~TVeskMemo() override;

  void AssociaDado(TTexto* dado);
  TTexto* Dado() const { return dado_; }

  bool TemDado() const { return dado_ != nullptr; }
  QString ObtemTexto(bool exibicao) const;
  void AtribuiTexto(const QString& texto);
  // True when nothing had to be stored or the value took the text.
  bool ValidaSaida();

  // At most this many characters (0: no limit).
  int MaxLength() const { return maxLength_; }
  void DefineMaxLength(int maximo) { maxLength_ = maximo; }
  // Enter breaks the line (else it goes to the window); Tab is typed (else
  // it moves to the next control).
  bool WantReturns() const { return wantReturns_; }
  void DefineWantReturns(bool quer) { wantReturns_ = quer; }
  bool WantTabs() const { return !tabChangesFocus(); }
  void DefineWantTabs(bool quer) { setTabChangesFocus(!quer); }
  bool WordWrap() const { return lineWrapMode() != NoWrap; }
  void DefineWordWrap(bool quebra) { setLineWrapMode(quebra ? WidgetWidth : NoWrap); }

  TNotificacao OnEnter;
  TNotificacao OnExit;

  void Atualiza(IObservavel* valor) override;
  void LiberaObservavel(IObservavel* valor) override;

  bool Modificado() const;
  void DefineModificado(bool modificado);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  void Entra();
  bool Sai();
  void MostraTexto(const QString& texto);
  // Room left for an insertion that replaces the selection.
  int Espaco() const;
  TTexto* dado_ = nullptr;
  int maxLength_ = 0;
  bool wantReturns_ = true;
};

} // namespace vesk
