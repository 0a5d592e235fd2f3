/*
 * Keeps two instance guards in static slots, 0 for the silent check and 1 for the one with a
 * message, each held until released or replaced.
 */
#include "gdlumo/ui/ugMultInst.h"

#include "platform/windows/Dialogs.h"
#include "platform/processes/SingleInstance.h"

#include <memory>

namespace gdlumo {

namespace {

std::unique_ptr<platform::InstanceGuard>& guarda(int n) {
  static std::unique_ptr<platform::InstanceGuard> guardas[2];
  return guardas[n];
}

bool toma(int n, const char* nome) {
  auto nova = std::make_unique<platform::InstanceGuard>(nome);
  // Neither held nor failed means another copy has the name. A failed guard returns true but
  // leaves its slot untouched.
  if (!nova->held() && !nova->failed()) return false;
  if (nova->held()) guarda(n) = std::move(nova);
  return true;
}

} // namespace

bool IniciaMultInst() { return toma(0, "This is a unique string!"); }

bool CriaMutexPrograma() {
  if (toma(1, "GDLumo")) return true;
  platform::showMessage(QString::fromUtf8("Este programa já está sendo executado."), platform::DialogType::Error,
                        platform::Button::Ok);
  return false;
}

void LiberaGuardasInstancia() {
  guarda(0).reset();
  guarda(1).reset();
}

} // namespace gdlumo
