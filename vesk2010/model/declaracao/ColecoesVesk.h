#pragma once
// The collections of one open declaration and the two declaration-database
// transactions they share. Collections are created on first use, by type (or
// by type and owner, for those each withholding source has of its own), and
// freed together, newest first, before the transactions they run in. The
// owner knows them only by type, so collections of higher folders (items,
// beneficiaries, annexes, proofs) join without this folder knowing them.

#include "platform/firebird/FbTransaction.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace vesk {

class TColecoesVesk;

// Held by whatever has collections of its own among the declaration's (a
// withholding source and its items): they are freed with it, or earlier when
// the declaration frees its collections.
class TVinculoColecoes {
public:
  TVinculoColecoes() = default;
  ~TVinculoColecoes() { Libera(); }
  TVinculoColecoes(const TVinculoColecoes&) = delete;
  TVinculoColecoes& operator=(const TVinculoColecoes&) = delete;

  // Frees the owner's collections (made again on next use).
  void Libera();

private:
  friend class TColecoesVesk;
  TColecoesVesk* colecoes_ = nullptr;  // where its collections are, while it has any
};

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
    return Cria<T>(nullptr, std::forward<Args>(args)...);
  }
  // The collection of type T, or nullptr when none was made.
  template <class T>
  T* Existente() const {
    return Procura<T>(nullptr);
  }
  // The owner's own collection of type T, made with T(args...) when it has
  // none: one per owner.
  template <class T, class... Args>
  T& ObtemDe(TVinculoColecoes& dono, Args&&... args) {
    return Cria<T>(&dono, std::forward<Args>(args)...);
  }
  template <class T>
  T* ExistenteDe(const TVinculoColecoes& dono) const {
    return Procura<T>(&dono);
  }
  // Frees the collection of type T (made again on next use).
  template <class T>
  void LiberaUma() {
    for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
      if (!it->dono && it->tipo == std::type_index(typeid(T))) {
        Guardada objeto = std::move(it->objeto);
        entradas_.erase(it);
        return;  // freed here, out of the list: its destructor may free others
      }
  }
  // Frees the owner's collections, newest first.
  void LiberaDe(TVinculoColecoes& dono);
  // Frees every collection, newest first; the transactions stay.
  void Libera();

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
    TVinculoColecoes* dono;  // nullptr: the declaration's own
    Guardada objeto;
  };

  template <class T>
  T* Procura(const TVinculoColecoes* dono) const {
    for (const auto& e : entradas_)
      if (e.dono == dono && e.tipo == std::type_index(typeid(T))) return static_cast<T*>(e.objeto.get());
    return nullptr;
  }
  template <class T, class... Args>
  T& Cria(TVinculoColecoes* dono, Args&&... args) {
    if (T* existente = Procura<T>(dono)) return *existente;
    auto nova = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *nova;
    entradas_.push_back({std::type_index(typeid(T)), dono, Guardada(nova.release(), [](void* p) { delete static_cast<T*>(p); })});
    if (dono) dono->colecoes_ = this;
    return ref;
  }
  // The owner of an entry just taken out of the list forgets this place
  // once none of its collections is left here.
  void Solta(TVinculoColecoes* dono);

  // Declared before the collections so that they are destroyed after them.
  std::unique_ptr<Transaction> transacaoAnexos_;
  std::unique_ptr<Transaction> transacaoColecoes_;
  std::vector<Entrada> entradas_;
};

} // namespace vesk
