#pragma once
// The collections of one open declaration and the two declaration-database
// transactions they share. Collections are created on first use, by type, and
// freed together, newest first, before the transactions they run in. The
// owner knows them only by type, so collections of higher folders (items,
// beneficiaries, annexes, proofs) join without this folder knowing them.

#include "platform/firebird/FbTransaction.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace vesk {

class TColecoesVesk {
public:
  using Transaction = platform::fb::Transaction;

  TColecoesVesk() = default;
  ~TColecoesVesk() { Libera(); }
  TColecoesVesk(const TColecoesVesk&) = delete;
  TColecoesVesk& operator=(const TColecoesVesk&) = delete;

  // The collection of type T, made with T(args...) when there is none.
  template <class T, class... Args>
  T& Obtem(Args&&... args) {
    if (T* existente = Existente<T>()) return *existente;
    auto nova = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *nova;
    entradas_.push_back({std::type_index(typeid(T)), Guardada(nova.release(), [](void* p) { delete static_cast<T*>(p); })});
    return ref;
  }
  // The collection of type T, or nullptr when none was made.
  template <class T>
  T* Existente() const {
    for (const auto& e : entradas_)
      if (e.tipo == std::type_index(typeid(T))) return static_cast<T*>(e.objeto.get());
    return nullptr;
  }
  // Frees the collection of type T (made again on next use).
  template <class T>
  void LiberaUma() {
    for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
      if (it->tipo == std::type_index(typeid(T))) {
        entradas_.erase(it);
        return;
      }
  }
  // Frees every collection, newest first; the transactions stay.
  void Libera() {
    while (!entradas_.empty()) entradas_.pop_back();
  }

  // The declaration-database transactions ("read_committed", "rec_version",
  // "nowait"), made by the first collection that needs one.
  Transaction* TransacaoColecoes() const { return transacaoColecoes_.get(); }
  Transaction* TransacaoAnexos() const { return transacaoAnexos_.get(); }
  Transaction& CriaTransacaoColecoes();
  Transaction& CriaTransacaoAnexos();

private:
  using Guardada = std::unique_ptr<void, void (*)(void*)>;
  struct Entrada {
    std::type_index tipo;
    Guardada objeto;
  };
  // Declared before the collections so that they are destroyed after them.
  std::unique_ptr<Transaction> transacaoAnexos_;
  std::unique_ptr<Transaction> transacaoColecoes_;
  std::vector<Entrada> entradas_;
};

} // namespace vesk
