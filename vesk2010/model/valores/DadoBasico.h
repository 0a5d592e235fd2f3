#pragma once
// Observable values: every field of a declaration is one of these. A value
// tells its observers, synchronously and in registration order, when it
// changes and when it is about to be destroyed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class IObservavel;

class IObservador {
public:
  // After every change of an observed value.
  virtual void Atualiza(IObservavel* valor) = 0;
  // The value is being destroyed: drop every reference to it. The value is
  // already partly torn down, so do not read it here.
  virtual void LiberaObservavel(IObservavel* valor) = 0;

protected:
  ~IObservador() = default;
};

class IObservavel {
public:
  virtual void AdicionaObservador(IObservador* observador) = 0;
  virtual void RemoveObservador(IObservador* observador) = 0;
  virtual void NotificaLiberacao() = 0;
  virtual void NotificaAlteracao() = 0;
  virtual void AtribuiTexto(std::string_view texto) = 0;
  virtual std::string ObtemTexto() const = 0;

protected:
  ~IObservavel() = default;
};

// Observers of one value, in registration order; duplicates allowed.
// Observers may register, unregister or destroy the value itself while a
// notification runs: removed entries are only blanked until the outermost
// notification ends, and a notification stops when its value goes away.
class TObservadores {
public:
  TObservadores() = default;
  ~TObservadores() {
    if (passagem_) Abandona();
  }
  TObservadores(const TObservadores&) = delete;
  TObservadores& operator=(const TObservadores&) = delete;

  // The common cases stay inline: values are many and mostly unobserved.
  void Adiciona(IObservador* observador) {
    if (observador && tamanho_ < kLocais)
      locais_[tamanho_++] = observador;
    else
      AdicionaAoResto(observador);
  }
  // Removes the first registration; nothing when absent.
  void Remove(IObservador* observador);
  // Calls the observers registered when the notification starts.
  void NotificaAlteracao(IObservavel* valor) {
    if (tamanho_) ChamaAtualiza(valor);
  }
  // Calls every observer, then empties the list.
  void NotificaLiberacao(IObservavel* valor) {
    if (tamanho_) ChamaLibera(valor);
  }
  std::size_t Quantidade() const { return tamanho_ - buracos_; }

private:
  struct Passagem {
    bool vivo;
    Passagem* anterior;
  };
  void Abandona();
  void AdicionaAoResto(IObservador* observador);
  void ChamaAtualiza(IObservavel* valor);
  void ChamaLibera(IObservavel* valor);
  template <typename Chamada> void Percorre(IObservavel* valor, Chamada chamada, bool& vivo);
  IObservador*& Posicao(std::uint32_t i) { return i < kLocais ? locais_[i] : resto_[i - kLocais]; }
  void Compacta();

  // Most values have one or two observers: keep them inline so that creating
  // millions of values allocates nothing for the list.
  static constexpr std::uint32_t kLocais = 2;
  IObservador* locais_[kLocais] = {};
  std::vector<IObservador*> resto_;
  std::uint32_t tamanho_ = 0;  // positions in use, blanked ones included
  std::uint32_t buracos_ = 0;  // positions blanked during a notification
  Passagem* passagem_ = nullptr;  // innermost notification running
};

class TDadoBasico : public IObservavel {
public:
  TDadoBasico() = default;
  virtual ~TDadoBasico();
  TDadoBasico(const TDadoBasico&) = delete;
  TDadoBasico& operator=(const TDadoBasico&) = delete;

  // Text shown while the value is not being edited.
  virtual std::string ObtemTextoFormatado() const { return ObtemTexto(); }
  // Strict setter from text; the base only notifies.
  void AtribuiTexto(std::string_view texto) override;
  // Plain text used for editing and storage.
  std::string ObtemTexto() const override { return {}; }

  void AdicionaObservador(IObservador* observador) override { observadores_.Adiciona(observador); }
  void RemoveObservador(IObservador* observador) override { observadores_.Remove(observador); }
  void NotificaAlteracao() override;
  void NotificaLiberacao() override;

  bool PermiteVazio() const { return permiteVazio_; }
  void DefinePermiteVazio(bool permite) { permiteVazio_ = permite; }
  virtual bool Alterado() const { return alterado_; }
  // No notification.
  virtual void DefineAlterado(bool alterado) { alterado_ = alterado; }
  std::size_t QuantidadeObservadores() const { return observadores_.Quantidade(); }

private:
  TObservadores observadores_;
  bool permiteVazio_ = false;
  bool alterado_ = false;
};

} // namespace vesk
