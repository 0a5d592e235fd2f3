/*
 * Makes the establishment and employee forms on their first use and keeps them until the command
 * ends. ExibeEstabelecimento hands over the key and runs its form, and ExibeVinculo lends the
 * employee form the establishment form's SemVinculos flag. InstalaFormulariosCadastro registers
 * the factory that makes this object.
 */
#include "gdlumo/ui/estabelecimento/TFormulariosCadastro.h"

#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"

namespace gdlumo {

TFormulariosCadastro::TFormulariosCadastro(QWidget* pai) : pai_(pai) {}

// The employee form goes first: it uses the establishment form's flags.
TFormulariosCadastro::~TFormulariosCadastro() { vinculo_.reset(); }

AposFormulario TFormulariosCadastro::ExibeEstabelecimento(const TChaveEstabelecimento& chave, bool novo) {
  if (!estabelecimento_) estabelecimento_ = std::make_unique<TfmDadosEstab>(pai_);
  TfmDadosEstab& f = *estabelecimento_;
  f.AnoBaseEstab = chave.anoBase;
  f.InscricaoEstab = chave.inscricao;
  f.PrefixoEstab = chave.prefixo;
  f.NovoEstabelecimento = novo;
  f.Executa();
  return f.Apos();
}

AposFormulario TFormulariosCadastro::ExibeVinculo(const TChaveVinculo& chave) {
  // The caller may pass the shared key itself, which then needs no copy.
  if (&chave != &ChaveVinculo()) ChaveVinculo() = chave;
  if (!vinculo_) vinculo_ = std::make_unique<TfmDadosEmpreg>(pai_);
  if (estabelecimento_) return vinculo_->Exibe(estabelecimento_->SemVinculos);
  // With no establishment form, a local takes the flag and is dropped on return.
  bool semVinculos = false;
  return vinculo_->Exibe(semVinculos);
}

void TFormulariosCadastro::SemVinculos() {
  if (estabelecimento_) estabelecimento_->SemVinculos = true;
}

void InstalaFormulariosCadastro(QWidget* pai) {
  if (!pai) {
    DefineFabricaFormulariosCadastro({});
    return;
  }
  DefineFabricaFormulariosCadastro([pai] { return std::make_unique<TFormulariosCadastro>(pai); });
}

} // namespace gdlumo
