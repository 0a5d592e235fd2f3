#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <vector>

class QLineEdit;
class QWidget;

namespace vesk {

// The fields that wait for a key are Tab stops only while the key is given:
// their own entry, or the key's exit, would send a Tab back to the blank
// key, and the keyboard could never leave it. A click still reaches them.
// A field that waits for several keys is a stop once every one is given.
class TParadasDaChave : public QObject {
public:
  explicit TParadasDaChave(QObject* dono) : QObject(dono) {}

  // The fields wait while falta answers true, as asked by Atualiza.
  void Liga(std::function<bool()> falta, std::initializer_list<QWidget*> campos);
  // The fields wait while the box is blank (and vale, when given, answers
  // true); each change of its text updates them.
  void Liga(QLineEdit* chave, std::initializer_list<QWidget*> campos, std::function<bool()> vale = {});

  // Asks every key again and makes the fields stops or not.
  void Atualiza();

private:
  struct Regra {
    std::function<bool()> falta;
    std::vector<QPointer<QWidget>> campos;
  };
  std::vector<Regra> regras_;
};

// A key box whose fields wait for it alone.
void LigaParadasAChave(QLineEdit* chave, std::initializer_list<QWidget*> campos);

} // namespace vesk
