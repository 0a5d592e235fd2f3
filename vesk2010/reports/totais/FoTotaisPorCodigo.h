#pragma once
// What the four forms of the totals by withholding code share: one group
// per code and source, each with its code header, its beneficiaries
// (analytic form) and a total line with the number of beneficiaries and the
// sums of every value column; the declarant's own items first, then each
// annex source from a page of its own. The plain layout sums the
// deductions in one column, the split layout in four. The engine's master
// record is one group; its sub-detail hands over the group's items and ends
// the group. The feeds are the derived forms'.

#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <array>
#include <exception>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk {

class TCabecalhoRelato;
class TVesk;
class TVeskItem;

class TFoTotaisPorCodigo : public TFoRelato {
public:
  // dividido: the split-deduction layout; texto: fed from a declaration
  // text (its captions differ in places).
  TFoTotaisPorCodigo(bool analitico, bool dividido, bool texto);
  ~TFoTotaisPorCodigo() override;

  bool Analitico() const { return analitico_; }
  bool Dividido() const { return dividido_; }

  // The next code header and detail print; the next code footer prints.
  bool ImprimeDetalhe = true;
  bool ImprimeTotal = false;

protected:
  virtual const TVesk& DeclaracaoImpressa() const = 0;
  virtual QString TextoEvento() const = 0;
  // Master need-data: another group follows.
  virtual bool MaisGrupos() = 0;
  // Sub-detail need-data: the next item of the group; false ends it.
  virtual bool ProximoItem() = 0;
  virtual void AntesCabecalho() {}

  // Takes an item into the group: code header, detail and the sums.
  void SetaValoresVeskItem(const TVeskItem& item);
  // Its court-decision values into the detail and the sums.
  void SetaValoresSubJudice(const TVeskItem& item);
  static bool TemValoresJudiciais(const TVeskItem& item);
  // An item taken: the detail's blocks and the court values.
  void TomaItem(const TVeskItem& item);
  // The code header of a group whose first item is not taken yet.
  void DefineCodigo(const std::string& codigo, const std::string& resumo);
  // The code header prints even though its detail does not (the text
  // feed's opening of a source).
  void ForcaCabecalho() { forcaCabecalho_ = true; }

  void HabilitacaoSubJudice(bool ligado) { subJudice_ = ligado; }
  void HabilitacaoFundo(bool ligado);
  void DefineFonte(const QString& identificacao, const QString& nome);
  void DefineNomeFonte(const QString& nome);
  void DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda);
  void DefineRodapeFonte(const QString& texto);

  // Before-print of the report, steps shared by the feeds.
  void IniciaGeracao();
  // A sum failed: its message, once, and the walk ends.
  void Falha(const std::exception& e);
  static QString Q(const std::string& cp1252);

private:
  void MontaCabecalho();
  void MontaGrupo();
  void AtualizaTotais();
  void ZeraTotais();
  bool MarcaDecimoTerceiroCodigo(const std::string& codigo) const;
  void DispoeDetalhe();
  void DispoeRodape();

  bool analitico_;
  bool dividido_;
  bool texto_;
  bool subJudice_ = false;
  bool totalJudicial_ = false;
  bool forcaCabecalho_ = false;
  bool falhou_ = false;  // a sum failed: the walk ends

  std::unique_ptr<TCabecalhoRelato> cabecalho_;
  platform::report::Band* grupo_ = nullptr;
  platform::report::Band* detalhe_ = nullptr;
  platform::report::Band* total_ = nullptr;
  platform::report::Label* rodapeFonte_ = nullptr;
  platform::report::Label *codigoGrupo_ = nullptr, *marca_ = nullptr, *resumo_ = nullptr;
  platform::report::Label *nome_ = nullptr, *ni_ = nullptr, *contagem_ = nullptr;

  // A value column: its label in the detail and in the footer.
  struct Coluna {
    platform::report::Label* detalhe;
    platform::report::Label* total;
  };
  std::vector<Coluna> principais_;  // income, deductions (1 or 4), tax
  std::vector<Coluna> judiciais_;   // compensations, suspended values, deposits
  std::vector<platform::report::Label*> blocoDetalhe_, blocoTotal_;
  std::vector<platform::report::Shape*> formasDetalhe_, formasTotal_;
  platform::report::Label* tituloBeneficiario_ = nullptr;
  platform::report::Label* tituloNi_ = nullptr;

  // Count and sums of the group, in the money's fixed point.
  int quantidade_ = 0;
  std::vector<std::int64_t> somas_;
};

} // namespace vesk
