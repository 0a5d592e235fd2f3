#include "vesk2010/model/valores/DadoBasico.h"

#include <algorithm>

namespace vesk {

void TObservadores::Abandona() {
  // A notification still running on this list must stop touching it.
  for (Passagem* p = passagem_; p; p = p->anterior) p->vivo = false;
}

void TObservadores::AdicionaAoResto(IObservador* observador) {
  if (!observador) return;  // a blank means "removed" here
  resto_.push_back(observador);
  ++tamanho_;
}

void TObservadores::Remove(IObservador* observador) {
  if (!observador) return;
  for (std::uint32_t i = 0; i < tamanho_; ++i) {
    if (Posicao(i) != observador) continue;
    if (passagem_) {
      Posicao(i) = nullptr;
      ++buracos_;
      return;
    }
    for (std::uint32_t j = i + 1; j < tamanho_; ++j) Posicao(j - 1) = Posicao(j);
    --tamanho_;
    if (tamanho_ >= kLocais) resto_.pop_back();
    return;
  }
}

void TObservadores::Compacta() {
  std::uint32_t destino = 0;
  for (std::uint32_t i = 0; i < tamanho_; ++i)
    if (IObservador* o = Posicao(i)) Posicao(destino++) = o;
  tamanho_ = destino;
  resto_.resize(tamanho_ > kLocais ? tamanho_ - kLocais : 0);
  buracos_ = 0;
}

template <typename Chamada> void TObservadores::Percorre(IObservavel* valor, Chamada chamada, bool& vivo) {
  // Undone on every exit, an observer's exception included, unless the list
  // went away with its value meanwhile.
  struct Guarda {
    TObservadores& lista;
    Passagem passagem;
    ~Guarda() {
      if (!passagem.vivo) return;
      lista.passagem_ = passagem.anterior;
      if (!lista.passagem_ && lista.buracos_) lista.Compacta();
    }
  } guarda{*this, {true, passagem_}};
  // The guard takes its address back out of the list when it ends.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
  passagem_ = &guarda.passagem;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  const std::uint32_t quantidade = tamanho_;
  for (std::uint32_t i = 0; i < quantidade; ++i) {
    IObservador* o = Posicao(i);
    if (!o) continue;
    chamada(o, valor);
    if (!guarda.passagem.vivo) {
      vivo = false;
      return;
    }
  }
}

void TObservadores::ChamaAtualiza(IObservavel* valor) {
  bool vivo = true;
  Percorre(valor, [](IObservador* o, IObservavel* v) { o->Atualiza(v); }, vivo);
}

void TObservadores::ChamaLibera(IObservavel* valor) {
  bool vivo = true;
  Percorre(valor, [](IObservador* o, IObservavel* v) { o->LiberaObservavel(v); }, vivo);
  if (!vivo) return;
  if (passagem_) {
    // Called from inside a running notification: blank everything, the
    // outermost one compacts.
    for (std::uint32_t i = 0; i < tamanho_; ++i)
      if (Posicao(i)) {
        Posicao(i) = nullptr;
        ++buracos_;
      }
    return;
  }
  tamanho_ = 0;
  buracos_ = 0;
  resto_.clear();
}

TDadoBasico::~TDadoBasico() { NotificaLiberacao(); }

void TDadoBasico::AtribuiTexto(std::string_view) { NotificaAlteracao(); }

void TDadoBasico::NotificaAlteracao() {
  alterado_ = true;
  observadores_.NotificaAlteracao(this);
}

void TDadoBasico::NotificaLiberacao() { observadores_.NotificaLiberacao(this); }

} // namespace vesk
