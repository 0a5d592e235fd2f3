/*
 * Turns the modal tree window into a plain call: Grava keeps the picked code in a string shared by
 * the whole run and raises escolhido_, which SelecionaMunicipio lowers before exec and reads after
 * it.
 */
#include "gdlumo/ui/selecao/TfrmT8Munic.h"

namespace gdlumo {

namespace {
TfrmT8Munic* instancia = nullptr;
}

std::string& CodigoMunicipioEscolhido() {
  static std::string codigo;
  return codigo;
}

TfrmT8Munic* frmT8Munic() { return instancia; }

TfrmT8Munic::TfrmT8Munic(QWidget* parent) : TfmSelecaoCodigo(TabelaSelecao::Municipio, parent) {
  // The first window built becomes the shared one; a later one leaves it in place.
  if (!instancia) instancia = this;
}

TfrmT8Munic::~TfrmT8Munic() {
  if (instancia == this) instancia = nullptr;
}

void TfrmT8Munic::Grava(const std::string& codigo) {
  CodigoMunicipioEscolhido() = codigo;
  escolhido_ = true;
}

bool TfrmT8Munic::SelecionaMunicipio(std::string& codigo) {
  escolhido_ = false;
  exec();
  // Without a choice the field keeps its own code, not the one chosen for
  // another field before.
  if (escolhido_) codigo = CodigoMunicipioEscolhido();
  return escolhido_;
}

bool TfrmT8Munic::SelecionaMunicipio(platform::table::Field campo) {
  std::string codigo = campo.asString();
  if (!SelecionaMunicipio(codigo)) return false;
  campo.setAsString(codigo);
  return true;
}

} // namespace gdlumo
