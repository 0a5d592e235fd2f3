#pragma once
// The forms of one "&Nova..." or "&Abrir..." command: the establishment
// form and the employee form, each made on its first use and freed with
// the command. The employee form writes the establishment form's
// SemVinculos.

#include "gdlumo/ui/declaracao/JanelasCadastro.h"

#include <memory>

class QWidget;

namespace gdlumo {

class TfmDadosEmpreg;
class TfmDadosEstab;

class TFormulariosCadastro : public IFormulariosCadastro {
public:
  // pai: the window that owns the forms (the main window).
  explicit TFormulariosCadastro(QWidget* pai);
  ~TFormulariosCadastro() override;

  AposFormulario ExibeEstabelecimento(const TChaveEstabelecimento& chave, bool novo) override;
  AposFormulario ExibeVinculo(const TChaveVinculo& chave) override;
  void SemVinculos() override;

  // The forms, or null before their first use.
  TfmDadosEstab* fmDadosEstab() const { return estabelecimento_.get(); }
  TfmDadosEmpreg* fmDadosEmpreg() const { return vinculo_.get(); }

private:
  QWidget* pai_;
  std::unique_ptr<TfmDadosEstab> estabelecimento_;
  std::unique_ptr<TfmDadosEmpreg> vinculo_;
};

// Plugs these forms into the commands (DefineFabricaFormulariosCadastro).
void InstalaFormulariosCadastro(QWidget* pai);

} // namespace gdlumo
