// "rptImportacao": the establishments chosen in an import (te8imp), each
// with its counts of links in the file, imported, already stored and left
// out as dismissed, and the number of its observation; then the
// observations (the codes met, with their messages from tb8MSG) and the
// totals.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {
namespace {

// Prints the import as a sequence of phases held in one state variable: a row per establishment,
// the list of observation codes, then the totals. Inicia opens the rows and the codes and picks
// the first phase; each ProximoBloco call draws one block and advances the data set or the phase.
// CabecalhoProprio reads the same phase to decide whether the column heads belong on the page. The
// column constants are shared by heads, rows and totals, so a change to one moves all three
// together.
constexpr int kColunaPrefixo = 20;
constexpr int kColunaCei = 29;
constexpr int kFimArquivo = 55;
constexpr int kFimImportados = 67;
constexpr int kFimDuplicados = 80;
constexpr int kFimDesligados = 92;
constexpr int kColunaObs = 95;

long long numero(const std::string& texto) { return ConverteInteiro(texto); }

class TRelImportacao : public TLeiauteLumo {
public:
  explicit TRelImportacao(const TContextoLeiaute& c)
      : TLeiauteLumo(c, platform::utf8ToCp1252("RELATÓRIO DE IMPORTAÇÃO"), c.Parametro("AnoBase1"),
                     c.Parametro("Versao"), QPageLayout::Landscape),
        linhas_(c.modulo.ta8importacao()), codigos_(c.modulo.quSequencias()), todos_(c.modulo.quTodos()),
        anoArquivo_(c.Parametro("anobase")) {}

protected:
  void Inicia() override {
    linhas_.Abre();
    linhas_.Primeiro();
    // The codes are opened along with the rows because ProximoBloco asks whether there are any as
    // soon as the rows run out.
    codigos_.Abre();
    codigos_.Primeiro();
    fase_ = linhas_.Vazio() ? Fase::Vazio : Fase::Linhas;
  }

  bool ProximoBloco(TBloco& b) override {
    // The phase changes before the switch, so the call that finds a data set finished still
    // returns the next block. Two establishments and one code give row, row, title, code, totals,
    // and the sixth call returns false. With no codes the title is skipped and the totals follow
    // the rows directly.
    if (fase_ == Fase::Linhas && linhas_.Fim()) fase_ = codigos_.Vazio() ? Fase::Totais : Fase::TituloCodigos;
    if (fase_ == Fase::Codigos && codigos_.Fim()) fase_ = Fase::Totais;
    switch (fase_) {
      case Fase::Vazio:
        b.Texto(0, 0, platform::utf8ToCp1252("Nenhum estabelecimento foi escolhido para a importação."));
        // Goes straight to the end, so an empty import prints no totals.
        fase_ = Fase::Fim;
        return true;
      case Fase::Linhas:
        linha(b);
        linhas_.Proximo();
        return true;
      case Fase::TituloCodigos:
        b.Traco(0);
        b.Texto(1, 0, platform::utf8ToCp1252("Observações"), EstiloTexto::Negrito);
        fase_ = Fase::Codigos;
        return true;
      case Fase::Codigos: {
        b.Texto(0, 0, codigos_.Texto("seq"));
        const std::string& codigo = codigos_.Valor("coimp");
        b.Texto(0, 5, codigo);
        int l = 0;
        // The message wraps within the width left after column 11, so further lines hang under the
        // first; a code without a message keeps just its number.
        for (const std::string& t : QuebraLinhas(Modulo().TextoMensagem(codigo), Colunas() - 11))
          b.Texto(l++, 11, t);
        codigos_.Proximo();
        return true;
      }
      case Fase::Totais:
        totais(b);
        fase_ = Fase::Fim;
        return true;
      case Fase::Fim:
        return false;
    }
    return false;
  }

  void CabecalhoProprio(TBloco& b, int linha) override {
    if (!anoArquivo_.empty()) b.Texto(linha++, 0, "Arquivo do ano-base " + anoArquivo_);
    // The phase stays at Linhas until the call after the last row, so that row can still have the
    // heads above it, while observations and totals go without them.
    if (fase_ != Fase::Linhas) return;
    ++linha;
    b.Texto(linha, 0, platform::utf8ToCp1252("Inscrição"), EstiloTexto::Negrito);
    b.Texto(linha, kColunaPrefixo, "Prefixo", EstiloTexto::Negrito);
    b.Texto(linha, kColunaCei, "CEI vinculado", EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimArquivo, "No arquivo", EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimImportados, "Importados", EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimDuplicados, platform::utf8ToCp1252("Já gravados"), EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimDesligados, "Desligados", EstiloTexto::Negrito);
    b.Texto(linha, kColunaObs, "Obs.", EstiloTexto::Negrito);
    b.Traco(linha);
  }

private:
  enum class Fase { Vazio, Linhas, TituloCodigos, Codigos, Totais, Fim };

  void linha(TBloco& b) {
    b.Texto(0, 0, TextoOuValor(linhas_, "Cocgcceiestabelecimento"));
    b.Texto(0, kColunaPrefixo, linhas_.Valor("Nuprefixoestabelecimento"));
    b.Texto(0, kColunaCei, linhas_.Texto("Cocgcvinculado"));
    b.TextoDireita(0, kFimArquivo, linhas_.Texto("Nuvinculosestabelecimento"));
    b.TextoDireita(0, kFimImportados, RetiraZerosEsquerdaOuZero(linhas_.Valor("Nutotalimportados")));
    b.TextoDireita(0, kFimDuplicados, RetiraZerosEsquerdaOuZero(linhas_.Valor("Nutotalduplicados")));
    b.TextoDireita(0, kFimDesligados, linhas_.Texto("Nutotaldesligados"));
    // This number leads the reader to the entry with the same "seq" in the list of observations.
    b.Texto(0, kColunaObs, linhas_.Texto("Seq"));
  }

  // Counts as numbers: "000012" is 12, a blank count none.
  static std::string RetiraZerosEsquerdaOuZero(const std::string& valor) {
    const std::string s = Apara(valor);
    if (s.empty()) return {};
    const std::string sem = RetiraZerosEsquerda(s);
    // A count made up of zeros has nothing left after stripping, so "0000" prints as "0" and stays
    // distinct from a blank one.
    return sem.empty() ? "0" : sem;
  }

  void totais(TBloco& b) {
    long long estabelecimentos = 0, arquivo = 0, importados = 0, duplicados = 0, desligados = 0;
    todos_.Abre();
    for (todos_.Primeiro(); !todos_.Fim(); todos_.Proximo()) {
      ++estabelecimentos;
      arquivo += numero(todos_.Valor("NuVinculosEstabelecimento"));
      importados += numero(todos_.Valor("NuTotalImportados"));
      duplicados += numero(todos_.Valor("NuTotalDuplicados"));
      desligados += numero(todos_.Valor("NuTotalDesligados"));
    }
    b.Traco(0);
    b.Texto(1, 0, "Totais", EstiloTexto::Negrito);
    // Only exactly one takes the singular: "1 estabelecimento", but "0 estabelecimentos".
    b.Texto(1, 8, std::to_string(estabelecimentos) + " estabelecimento" + (estabelecimentos == 1 ? "" : "s"));
    b.TextoDireita(1, kFimArquivo, std::to_string(arquivo), EstiloTexto::Negrito);
    b.TextoDireita(1, kFimImportados, std::to_string(importados), EstiloTexto::Negrito);
    b.TextoDireita(1, kFimDuplicados, std::to_string(duplicados), EstiloTexto::Negrito);
    b.TextoDireita(1, kFimDesligados, std::to_string(desligados), EstiloTexto::Negrito);
  }

  TDadosRelatorio& linhas_;
  TDadosRelatorio& codigos_;
  TDadosRelatorio& todos_;
  std::string anoArquivo_;
  // Until Inicia picks a phase, ProximoBloco returns false at once.
  Fase fase_ = Fase::Fim;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelImportacao(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelImportacao>(contexto);
}

} // namespace gdlumo
