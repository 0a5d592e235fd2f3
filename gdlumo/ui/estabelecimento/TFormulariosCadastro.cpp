#include "gdlumo/ui/estabelecimento/TFormulariosCadastro.h"

#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"

namespace gdlumo {

TFormulariosCadastro::TFormulariosCadastro(QWidget* pai) : pai_(pai) {}

TFormulariosCadastro::~TFormulariosCadastro() = default;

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
  vinculos_.push_back(chave);
  return AposFormulario::Reexibe;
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
