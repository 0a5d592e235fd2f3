#pragma once
// The page header the landscape declaration reports share: title, year and
// type, the declarant's box, the event line, the picture, the annex box
// (a shaded strip with the source's title, identity and name, shown while
// an annex source prints) and the column titles, which stand lower while
// the annex box shows. Also the footer's annex label.

#include "platform/report/Band.h"

#include <QString>
#include <functional>
#include <vector>

namespace vesk {

class TFoRelato;
class TVesk;

class TCabecalhoRelato {
public:
  // declaracao is read each time the header prints; evento gives the event
  // line.
  TCabecalhoRelato(TFoRelato& relato, std::function<const TVesk&()> declaracao, std::function<QString()> evento);

  platform::report::Band& Banda() { return *banda_; }

  // A column title over the values (bold), at its place without the annex
  // box.
  platform::report::Label& TituloColuna(const QString& nome, double x, double largura, const QString& texto,
                                        platform::report::Align alinhamento = platform::report::Align::Left);

  void HabilitacaoFundo(bool ligado) { fundo_ = ligado; }
  bool Fundo() const { return fundo_; }
  void DefineFonte(const QString& identificacao, const QString& nome);
  void DefineNomeFonte(const QString& nome);
  // identificacaoAEsquerda: the identity stands right after a short title.
  void DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda);

  // Runs before the header lays itself out (the reports set the annex
  // title there).
  std::function<void()> AntesDeImprimir;

private:
  platform::report::Band* banda_;
  platform::report::Label* titulo_ = nullptr;
  platform::report::Label* identificacao_ = nullptr;
  platform::report::Label* nome_ = nullptr;
  std::vector<platform::report::Label*> caixa_;
  std::vector<platform::report::Shape*> formas_;
  std::vector<platform::report::Label*> titulosColuna_;
  double xIdentificacao_;
  bool fundo_ = false;
};

// The annex label of a footer built by TFoRelato::MontaRodape, beside the
// declarant; hidden until set.
platform::report::Label& RodapeFonte(platform::report::Band& rodape);

} // namespace vesk
