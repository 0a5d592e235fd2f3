#pragma once
// What the four forms of the list of beneficiaries share: one line per
// beneficiary and withholding code with its annual values, grouped by
// withholding source, each annex source from a page of its own. The plain
// layout prints income, deductions and tax on the line, with the block of
// court-decision values under it when the line has any; the split layout
// prints the four deductions in a block of their own and splits the
// court-decision deductions the same way. The feeds (the open declaration's
// database, or a declaration text) are the derived forms'.
//
// The helpers named Habilitacao* only say which blocks the line shows; the
// detail band places the shown blocks one under the other and takes their
// height when it prints.

#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <exception>
#include <memory>
#include <vector>

namespace platform::report {
struct Label;
struct Shape;
} // namespace platform::report

namespace vesk {

class TAnexoFC;
class TCabecalhoRelato;
class TVesk;
class TVeskItem;

class TFoListaBeneficiarios : public TFoRelato {
public:
  // dividido: the split-deduction layout; texto: fed from a declaration
  // text.
  TFoListaBeneficiarios(const QString& titulo, bool dividido, bool texto);
  ~TFoListaBeneficiarios() override;

  // The next detail band is to print.
  bool ImprimeDetalhe = true;
  // Split layout: the private-pension column is hidden and the columns to
  // its right close the gap; the court block shows no deduction columns.
  bool SemPrevidenciaPrivada = false;
  bool SemBlocoDeducoes = false;

protected:
  // The declaration the header shows.
  virtual const TVesk& DeclaracaoImpressa() const = 0;
  // The walk after the slice test; false at the end of the data.
  virtual bool Proximo() = 0;
  // Before the page header prints (the database feed's annex title).
  virtual void AntesCabecalho() {}
  // The figure after "Total de beneficiários / código da declaração:".
  virtual QString TextoTotal() const = 0;
  // The event line of the header.
  virtual QString TextoEvento() const = 0;

  // The line: code, asterisk, beneficiary and its main values.
  void SetaValoresVeskItem(const TVeskItem& item);
  // The court-decision values (and, in the split layout, the deduction
  // block beside them).
  void SetaValoresSubJudice(const TVeskItem& item);
  // The line has court-decision or compensation values.
  static bool TemValoresJudiciais(const TVeskItem& item);

  void HabilitacaoSubJudice(bool ligado);
  void HabilitacaoFundo(bool ligado);
  // Plain layout: the process block, at this top of the line.
  void HabilitacaoJustica(bool ligado, double topo = 0);
  void SetaValoresJustica(const TVeskItem& item, bool processo);
  // Split layout: the deduction block, its private-pension column, and the
  // court block's deduction columns.
  void HabilitacaoDeducao(bool ligado);
  void HabilitacaoDeducaoPP(bool ligado);
  void HabilitacaoSubJudiceDeducoes(bool pessoais, bool previdenciaPrivada);

  // Line blocks of the split layout: 'D' a line of the declarant, 'F' of a
  // fund or club, 'J' of a court-decision source (text feed), 'A' of a
  // court-decision source (database feed).
  void BlocosDividido(const TVeskItem& item, char fonte);
  // Line blocks of the plain layout; judicial: the line of a court-decision
  // source of the database feed (the process block).
  void BlocosSimples(const TVeskItem& item, bool judicial, bool processo);

  static bool PermiteDeducoesPessoais(const TVeskItem& item);
  static bool PermitePrevidenciaPrivada(const TVeskItem& item);
  static bool PessoaJuridica(const TVeskItem& item);
  static QString Q(const std::string& cp1252);

  // The annex box of the header and the footer's annex label.
  void DefineFonteCabecalho(const QString& identificacao, const QString& nome);
  void DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda);
  void DefineNomeFonte(const QString& nome);
  void DefineRodapeFonte(const QString& texto);

  // Ends the walk after a failed sum, with its message; the report closes
  // normally.
  void FalhaTotalizacao(const std::exception& e);
  bool TotalizacaoFalhou() const { return totalizacaoFalhou_; }

  platform::report::Label& Rotulo(const QString& nome) const;
  platform::report::Band& Detalhe() const { return *detalhe_; }

  bool Dividido() const { return dividido_; }
  bool Texto() const { return texto_; }

  // Called by the derived forms' before-print and by need-data.
  void IniciaPaginas();
  bool PrecisaDados();

private:
  void MontaCabecalho();
  void MontaDetalhe();
  void MontaRodapeLista();
  void MontaSumario();
  // Places the shown blocks and sets the band's height.
  void Dispoe();

  bool dividido_;
  bool texto_;
  bool totalizacaoFalhou_ = false;

  std::unique_ptr<TCabecalhoRelato> cabecalho_;
  platform::report::Band* detalhe_ = nullptr;
  platform::report::Label* rodapeFonte_ = nullptr;
  platform::report::Label *nome_ = nullptr, *ni_ = nullptr, *codigo_ = nullptr, *asterisco_ = nullptr,
                          *rendimento_ = nullptr, *deducoes_ = nullptr, *imposto_ = nullptr;

  struct Coluna {
    platform::report::Label* titulo;
    platform::report::Label* valor;
    double direita;  // the right edge where the column stands unshifted
  };
  std::vector<Coluna> colunasJudiciais_;  // in the order of the block
  std::vector<Coluna> colunasDeducao_;
  std::vector<platform::report::Label*> processo_;
  platform::report::Label* tituloJudicial_ = nullptr;
  platform::report::Label* tituloDeducao_ = nullptr;
  std::vector<platform::report::Shape*> formasJudiciais_;
  std::vector<platform::report::Shape*> formasDeducao_;
  bool subJudice_ = false;
  bool processoVisivel_ = false;
  double topoProcesso_ = 0;
  bool deducao_ = false;
  bool deducaoPP_ = false;
  bool subJudicePessoais_ = true;
  bool subJudicePP_ = true;
};

} // namespace vesk
