/*
 * Provides the run sequence shared by the import error reports. IniciaExecucao must run before the
 * first record: it fixes the scale, has the derived class build its bands once, then rewinds the
 * files and resets the counter. ContaRegistro and FimDosDados then settle between them whether an
 * empty record is needed.
 */
#include "vesk2010/reports/erros/FoRelatoErros.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/comum/CaminhoExibido.h"

#include <algorithm>

namespace vesk {

using platform::report::BandType;

TFoRelatoErros::TFoRelatoErros(const QString& titulo) : TFoRelato(titulo) {
  Relatorio.setOrientation(QPageLayout::Landscape);
  Relatorio.setPaper(QPageSize(QPageSize::Letter));
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
}

TFoRelatoErros::~TFoRelatoErros() = default;

QFont TFoRelatoErros::Fonte(double pontos, bool negrito) const {
  return platform::report::sansFont(pontos * escala_, negrito);
}

void TFoRelatoErros::IniciaExecucao() {
  if (!montado_) {
    // Narrower paper shrinks the layout and wider paper leaves it alone: 1297 units give 0.5, 3000
    // give 1. It comes before MontaBandas, whose measures depend on it.
    escala_ = std::min(1.0, Relatorio.bandWidth() / LarguraBase);
    MontaBandas();
    montado_ = true;
  }
  log_.Reinicia();
  contador_ = 0;
  vazio_ = false;
  InicioGeracao(false);
}

bool TFoRelatoErros::FimDosDados() {
  if (contador_ > 0 || vazio_) return false;
  vazio_ = true;
  return true;
}

QString TFoRelatoErros::NomeExibido(const std::filesystem::path& arquivo, bool maiusculas) {
  const std::string nome = CaminhoExibido(platform::resolveNoCase(arquivo));
  return platform::cp1252ToQString(maiusculas ? platform::cp1252UpperText(nome) : nome);
}

double TFoRelatoErros::AlturaAteORodape(double conteudo) const {
  const auto paginas = Relatorio.pageStore();
  if (!paginas) return conteudo;
  const platform::report::Band* rodape = Relatorio.band(BandType::PageFooter);
  const platform::report::Band* cabecalho = Relatorio.band(BandType::PageHeader);
  const double fundo = paginas->pageSize().height() - Relatorio.margins().bottom() - (rodape ? rodape->height() : 0);
  const double livre = fundo - Relatorio.currentY();
  // When the contents fit, the result is the space left on this page: with 500 free and 207
  // needed, 500.
  if (livre >= conteudo) return livre;
  // It goes to a new page, below that page's header.
  return std::max(conteudo, fundo - Relatorio.margins().top() - (cabecalho ? cabecalho->height() : 0));
}

} // namespace vesk
