#pragma once
// What the four forms of the complete declaration share: per item a shaded
// box with the code and the beneficiary and a grid of the twelve months,
// their total and, below it and outside the total, the thirteenth salary;
// under it, when the item has them, the values under suspended
// enforceability with their judicial deposits. The title band (declarant
// and responsible persons) prints once, at the very beginning; each annex
// source starts a page whose header carries the source's box. The plain
// layout (portrait) has one deductions column, the split layout
// (landscape) the four deductions in columns of their own. The feeds (the
// open declaration's database, or a declaration text) are the derived
// forms'.

#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace platform::report {
struct Label;
struct Shape;
} // namespace platform::report

namespace vesk {

class TVesk;
class TVeskItem;

// The annex box of the page header and the footer's annex label.
struct TTextosFonte {
  QString titulo;               // "Fundo ou clube de investimentos", "Processo: " ...
  QString tituloIdentificacao;  // over the identity
  QString identificacao;
  QString tituloNome;           // over the name
  QString nome;
  QString rodape;               // the footer's prefix; the identity follows
};

class TFoDeclaracaoCompleta : public TFoRelato {
public:
  // dividido: the split-deduction layout; texto: fed from a declaration
  // text.
  TFoDeclaracaoCompleta(bool dividido, bool texto);
  ~TFoDeclaracaoCompleta() override;

  // The next detail band (and its suspended block) is to print.
  bool ImprimeDetalhe = true;
  // Split layout: the deduction columns show without the private-pension
  // column; the columns to its right close the gap.
  bool SemPrevidenciaPrivada = false;

  bool Dividido() const { return dividido_; }
  bool Texto() const { return texto_; }

  // A label of any band (tests look at what the helpers switched).
  platform::report::Label& Rotulo(const QString& nome) const;
  platform::report::Band& Detalhe() const { return *detalhe_; }
  platform::report::Band& SubJudice() const { return *subJudice_; }

protected:
  // The declaration the bands show.
  virtual const TVesk& DeclaracaoImpressa() const = 0;
  // The walk after the slice test; false at the end of the data.
  virtual bool Proximo() = 0;
  // The event line of the header, and the split text form's event label
  // beside it.
  virtual QString TextoEvento() const = 0;
  virtual QString TextoEncerra() const { return {}; }
  // A report that meets no record at all still prints its first page
  // (header and title band), unless the walk failed.
  virtual bool ImprimeVazio() const { return true; }

  // The item's block: captions, code, beneficiary and the grid; the
  // suspended block when its series hold values.
  void ImprimeItem(const TVeskItem& item);
  void SetaValoresVeskItem(const TVeskItem& item);
  void SetaValoresSubJudice(const TVeskItem& item);

  void Habilitacao13(bool ligado);
  void Habilitacao13SJ(bool ligado);
  void HabilitacaoDeducao(bool ligado);
  void HabilitacaoDeducaoPP(bool ligado);
  void HabilitacaoCompensacao(bool ligado);
  // Plain layout: the process line under the item box (number, court,
  // city); once on it stays on.
  void HabilitacaoProcesso(bool ligado);
  bool ProcessoHabilitado() const { return processo_; }

  // The annex box from the next page on, and its end.
  void AbreFonte(TTextosFonte textos);
  void FechaFonte();
  bool FonteAberta() const { return fundo_; }
  const TTextosFonte& TextosFonte() const { return fonte_; }

  // Before-print of the derived forms: the title band only in the first
  // generation; the frame's preview protocol.
  void IniciaGeracao(bool primeira);
  // The engine's need-data.
  bool PrecisaDados();
  void FalhaTotalizacao(const std::exception& e);

  static QString Q(const std::string& cp1252);
  // Word by word, each capitalised and followed by one blank (a two-letter
  // word in lower case); normalizar folds accents and case first.
  static QString PalavraPorPalavra(const std::string& texto, bool normalizar);
  // Captions of the court box over the lawyer's NI and name, by the NI's
  // kind (1 CPF, 0 not decided, any other CNPJ).
  static QString TituloAdvogado(std::uint8_t tipoNi);

private:
  struct Grade;

  void MontaCabecalho();
  void MontaTitulo();
  void MontaDetalhe();
  void MontaSubJudice();
  void MontaRodapeDeclaracao();
  void DispoeDetalhe();
  void DispoeSubJudice();

  // The value columns: the step between their places when `lugares` share
  // the band, the right edge of a place (from 0), a column's width.
  double Passo(int lugares) const;
  double Direita(int lugar, int lugares) const;
  double LarguraColuna() const;
  // The room between the page header and footer of a page.
  double AlturaUtil() const;

  bool DecimoTerceiro(const TVeskItem& item) const;
  bool DeducoesDivididas(const TVeskItem& item) const;

  bool dividido_;
  bool texto_;
  double largura_ = 0;
  bool totalizacaoFalhou_ = false;
  bool algumRegistro_ = false;

  platform::report::Band* cabecalho_ = nullptr;
  platform::report::Band* titulo_ = nullptr;
  platform::report::Band* detalhe_ = nullptr;
  platform::report::Band* subJudice_ = nullptr;
  platform::report::Band* rodape_ = nullptr;
  platform::report::Label* rodapeFonte_ = nullptr;

  // The annex box.
  bool fundo_ = false;
  TTextosFonte fonte_;
  std::vector<platform::report::Label*> caixaFonte_;
  std::vector<platform::report::Shape*> formasFonte_;
  platform::report::Label *tituloFonte_ = nullptr, *tituloIdFonte_ = nullptr, *idFonte_ = nullptr,
                          *tituloNomeFonte_ = nullptr, *nomeFonte_ = nullptr;
  // The footer's annex text of the page being laid out, taken when its
  // header printed.
  QString rodapePagina_;

  // The item box and the process line.
  platform::report::Label *tituloNi_ = nullptr, *tituloNome_ = nullptr, *codigo_ = nullptr, *ni_ = nullptr,
                          *nome_ = nullptr, *tituloCidade_ = nullptr, *numeroProcesso_ = nullptr, *vara_ = nullptr,
                          *cidade_ = nullptr;
  std::vector<platform::report::Label*> linhaProcesso_;
  bool processo_ = false;

  std::unique_ptr<Grade> grade_;
  std::unique_ptr<Grade> gradeSJ_;
  // The split layout's headings over the grid.
  platform::report::Label* rendimentosTributaveis_ = nullptr;
  platform::report::Label* compensacaoJudicial_ = nullptr;
  bool decimo_ = true, decimoSJ_ = true, deducao_ = true, deducaoPP_ = true, compensacao_ = true;
};

} // namespace vesk
