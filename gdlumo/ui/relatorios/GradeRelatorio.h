#pragma once
// The layouts of this program are drawn on a character grid of 10 columns
// and 6 lines per inch, the grid of the preview's text output, so that a
// report saved as plain text keeps its columns and lines. A layout hands the
// grid blocks of lines (a record with its fields, a heading, a total); a
// block is kept on one page. The layout also gives the lines of each page's
// header; the footer carries the layout's text and the page number.
//
// Texts are CP1252. A line of a block is numbered from 0; a column from 0
// (the left margin is outside the grid). An A4 page in portrait has 74
// columns and 63 lines above its footer, in landscape 108 and 42.

#include "platform/report/Report.h"

#include <QFont>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gdlumo {

enum class EstiloTexto { Normal, Negrito, Titulo };

class TBloco {
public:
  struct Trecho {
    int linha;
    int coluna;  // left end, or the last column of a right-aligned text
    std::string texto;
    platform::report::Align alinhamento;
    EstiloTexto estilo;
  };
  struct Forma {
    bool moldura;  // a frame; else a rule under the line
    int linha, coluna, linhas, colunas;
  };

  void Limpa();
  // Left end at `coluna`; what would pass the page's last column is cut.
  void Texto(int linha, int coluna, std::string_view texto, EstiloTexto estilo = EstiloTexto::Normal);
  // Right end in column `ultimaColuna`.
  void TextoDireita(int linha, int ultimaColuna, std::string_view texto, EstiloTexto estilo = EstiloTexto::Normal);
  // Centred on the width of the page.
  void TextoCentro(int linha, std::string_view texto, EstiloTexto estilo = EstiloTexto::Normal);
  // A rule across the page in the lower part of line `linha`.
  void Traco(int linha);
  // A frame around `linhas` lines and `colunas` columns.
  void Moldura(int linha, int coluna, int linhas, int colunas);
  // Height in lines: the last line used + 1, at least what DefineLinhas set.
  int Linhas() const;
  void DefineLinhas(int linhas) { minimoLinhas_ = linhas; }

  // The block starts a fresh page (unless the page holds nothing yet).
  bool NovaPagina = false;

  const std::vector<Trecho>& Trechos() const { return trechos_; }
  const std::vector<Forma>& Formas() const { return formas_; }

private:
  std::vector<Trecho> trechos_;
  std::vector<Forma> formas_;
  int minimoLinhas_ = 0;
};

class TGradeRelatorio {
public:
  static constexpr double LarguraColuna = 25.4;          // report units (tenths of a millimetre)
  static constexpr double AlturaLinha = 254.0 / 6.0;

  TGradeRelatorio(const QString& titulo, QPageLayout::Orientation orientacao = QPageLayout::Portrait);
  virtual ~TGradeRelatorio();
  TGradeRelatorio(const TGradeRelatorio&) = delete;
  TGradeRelatorio& operator=(const TGradeRelatorio&) = delete;

  platform::report::Report& Relatorio() { return *relatorio_; }
  // Columns of a line.
  int Colunas() const { return colunas_; }

  // Runs before the generation's first block.
  std::function<void()> AntesDeGerar;

  // Text wrapped at blanks into lines of at most `largura` characters (a
  // longer word is cut).
  static std::vector<std::string> QuebraLinhas(std::string_view texto, int largura);
  // The text trimmed at its right and cut to `largura` characters.
  static std::string Ajusta(std::string_view texto, int largura);

protected:
  // Rewinds the layout's data for a new generation.
  virtual void Inicia() = 0;
  // Fills the next block; false at the end of the report.
  virtual bool ProximoBloco(TBloco& bloco) = 0;
  // The header of the page that starts; the block about to be printed has
  // already been filled.
  virtual void CabecalhoPagina(TBloco& bloco) = 0;
  // The footer's text at its left.
  virtual std::string Rodape() const { return {}; }

private:
  struct Faixa;
  void preencheFaixa(platform::report::Band& faixa, Faixa& pool, const TBloco& bloco);
  double fundoCorpo() const;

  std::unique_ptr<platform::report::Report> relatorio_;
  int colunas_;
  std::unique_ptr<Faixa> cabecalho_;
  std::unique_ptr<Faixa> detalhe_;
  TBloco blocoCabecalho_;
  TBloco bloco_;
  bool espacoPendente_ = false;  // the block waits for a fresh page
  bool espacando_ = false;       // the detail band prints the space that ends a page
  double topoCorpo_ = 0;         // where the body of the current page begins
};

} // namespace gdlumo
