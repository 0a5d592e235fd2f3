#pragma once
// The display's clipboard as another program holds it: the rig owns
// CLIPBOARD and PRIMARY with a text and answers every request for it
// (TARGETS, UTF8_STRING, TEXT, STRING) on a connection and a thread of its
// own, until a program takes the clipboard over; and it reads what a program
// put there.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fora {

class AreaTransferencia {
public:
  explicit AreaTransferencia(const std::string& tela);
  ~AreaTransferencia();
  AreaTransferencia(const AreaTransferencia&) = delete;
  AreaTransferencia& operator=(const AreaTransferencia&) = delete;

  // The clipboard (and the primary selection) hold this text (UTF-8) from
  // now on; returns once the display records the rig as their owner.
  void Copia(std::string_view utf8);
  // What the clipboard's owner gives as text (UTF-8), asked as a program
  // pasting asks; nullopt when nobody holds it or the owner gives no text
  // within limite.
  std::optional<std::string> Le(std::chrono::milliseconds limite = std::chrono::seconds(30));
  // Requests the rig answered since the last Copia, for a test that wants
  // to know the program asked.
  int Pedidos() const;

private:
  struct Dono;
  std::unique_ptr<Dono> dono_;
  std::string tela_;
};

} // namespace fora
