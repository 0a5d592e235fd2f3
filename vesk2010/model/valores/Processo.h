#pragma once
// Judicial process number, court and the court's municipality of an item of
// a court-decision annex: free texts kept exactly as given.

#include "vesk2010/model/valores/DadoBasico.h"

namespace vesk {

class TTextoJudicial : public TDadoBasico {
public:
  // Stores the text unchanged and flags it; observers are not told.
  void AtribuiTexto(std::string_view texto) override {
    texto_ = texto;
    modificado_ = true;
  }
  std::string ObtemTexto() const override { return texto_; }
  // Empties the text; the modified flag stays.
  void Limpa() { texto_.clear(); }
  // The modified flag is this value's own, not the observable one.
  void DefineAlterado(bool alterado) override { modificado_ = alterado; }
  bool Alterado() const override { return modificado_; }

protected:
  void CopiaTextoPara(TTextoJudicial& destino) const { destino.texto_ = texto_; }

private:
  std::string texto_;
  bool modificado_ = false;
};

class TProcesso : public TTextoJudicial {
public:
  void CopiaPara(TProcesso& destino) const { CopiaTextoPara(destino); }
};

class TVara : public TTextoJudicial {
public:
  void CopiaPara(TVara& destino) const { CopiaTextoPara(destino); }
};

class TMunicipio : public TTextoJudicial {
public:
  void CopiaPara(TMunicipio& destino) const { CopiaTextoPara(destino); }
};

} // namespace vesk
