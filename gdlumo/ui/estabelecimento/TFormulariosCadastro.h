#pragma once
// The forms of one "&Nova..." or "&Abrir..." command: the establishment
// form, made on its first use and freed with the command. The employee form
// is not there yet: ExibeVinculo records the link asked for and answers
// that the chain goes on (in the employee list).

#include "gdlumo/ui/declaracao/JanelasCadastro.h"

#include <memory>
#include <vector>

class QWidget;

namespace gdlumo {

class TfmDadosEstab;

class TFormulariosCadastro : public IFormulariosCadastro {
public:
  // pai: the window that owns the forms (the main window).
  explicit TFormulariosCadastro(QWidget* pai);
  ~TFormulariosCadastro() override;

  AposFormulario ExibeEstabelecimento(const TChaveEstabelecimento& chave, bool novo) override;
  AposFormulario ExibeVinculo(const TChaveVinculo& chave) override;
  void SemVinculos() override;

  // The establishment form, or null before its first use.
  TfmDadosEstab* fmDadosEstab() const { return estabelecimento_.get(); }
  // The links the employee form was asked for, in order.
  const std::vector<TChaveVinculo>& VinculosPedidos() const { return vinculos_; }

private:
  QWidget* pai_;
  std::unique_ptr<TfmDadosEstab> estabelecimento_;
  std::vector<TChaveVinculo> vinculos_;
};

// Plugs these forms into the commands (DefineFabricaFormulariosCadastro).
void InstalaFormulariosCadastro(QWidget* pai);

} // namespace gdlumo
