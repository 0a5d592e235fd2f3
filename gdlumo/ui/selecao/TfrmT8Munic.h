#pragma once
// The municipality pick window: the states with their municipalities, built
// once when the program starts and kept for the whole run, with a search
// whose text must pass the free-text rule. Its users (the establishment
// form, the responsible-person form and wizard page, the employee form) call
// SelecionaMunicipio, which shows it modally and writes the chosen 7-digit
// code into their field. Closing the window without a choice leaves the
// field as it was.

#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "platform/table/Table.h"

#include <string>

namespace gdlumo {

class TfrmT8Munic : public TfmSelecaoCodigo {
  Q_OBJECT
public:
  explicit TfrmT8Munic(QWidget* parent = nullptr);
  ~TfrmT8Munic() override;

  // Shows the window modally; on a choice the code goes into the field (or
  // the text) and the answer is true; without one nothing changes.
  bool SelecionaMunicipio(platform::table::Field campo);
  bool SelecionaMunicipio(std::string& codigo);

protected:
  void Grava(const std::string& codigo) override;

private:
  bool escolhido_ = false;
};

// The code last chosen in the window during this run (empty before any).
std::string& CodigoMunicipioEscolhido();

// The window of the whole run, or null.
TfrmT8Munic* frmT8Munic();

} // namespace gdlumo
