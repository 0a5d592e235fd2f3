#pragma once
// Drives a chain of modal wizard pages from inside their event loops: the
// steps run one after the other, each once its condition holds (usually:
// its page is up). A step that opens a modal window runs from a timer of its
// own, so the next steps can run inside that window's loop. When the steps
// stall, every wizard page still up is closed and the test fails, instead of
// waiting for ever.
#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace assistentes_teste {

// The shown top-level window of that type, or null.
template <class Janela>
Janela* aberta() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* j = qobject_cast<Janela*>(w); j && j->isVisible()) return j;
  return nullptr;
}

class Roteiro {
public:
  explicit Roteiro(int limiteMs = 60000) {
    relogio_.setInterval(5);
    QObject::connect(&relogio_, &QTimer::timeout, [this] { passo(); });
    relogio_.start();
    prazo_.setSingleShot(true);
    QObject::connect(&prazo_, &QTimer::timeout, [this] {
      ADD_FAILURE() << "wizard steps stalled at step " << feitos_ << " (" << nomeAtual() << ")";
      passos_.clear();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<gdlumo::TPaginaAssistente*>(w)) p->FechaCadeia();
    });
    prazo_.start(limiteMs);
  }

  // `acao` runs once `pronto` holds. Direto: it runs at once, from the
  // polling itself (for actions that open no window, such as pressing
  // Cancel during a run).
  void quando(std::string nome, std::function<bool()> pronto, std::function<void()> acao, bool direto = false) {
    passos_.push_back({std::move(nome), std::move(pronto), std::move(acao), direto});
  }
  // Once the window of type T is up.
  template <class T>
  void em(std::string nome, std::function<void(T*)> acao) {
    quando(std::move(nome), [] { return aberta<T>() != nullptr; }, [acao] { acao(aberta<T>()); });
  }

  bool concluido() const { return passos_.empty() && !emCurso_; }
  int feitos() const { return feitos_; }

private:
  struct Passo {
    std::string nome;
    std::function<bool()> pronto;
    std::function<void()> acao;
    bool direto;
  };
  std::string nomeAtual() const { return passos_.empty() ? std::string("none") : passos_.front().nome; }
  void passo() {
    if (emCurso_ || passos_.empty() || !passos_.front().pronto()) return;
    Passo p = std::move(passos_.front());
    passos_.pop_front();
    ++feitos_;
    if (p.direto) {
      p.acao();
      return;
    }
    emCurso_ = true;
    QTimer::singleShot(0, [this, acao = std::move(p.acao)] {
      // The step has started; the next may run inside the window it opens.
      emCurso_ = false;
      acao();
    });
  }

  QTimer relogio_;
  QTimer prazo_;
  std::deque<Passo> passos_;
  bool emCurso_ = false;
  int feitos_ = 0;
};

} // namespace assistentes_teste
