#pragma once
// What the three forms of the monthly totals by withholding code share: for
// every code of every source, the 13 monthly values (January to December and
// the thirteenth salary) of all the code's items added up, printed as a code
// header, one row per month with the month's court-decision values under it
// when there are any, and a code total. The engine's master record is one
// code group (the code header); its sub-detail hands over the 13 month rows
// and closes with the code total. The feeds are the derived forms'.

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

class TFoTotalMensal : public TFoRelato {
public:
  // dividido: the split-deduction layout (15 series); texto: the text
  // feed's captions.
  TFoTotalMensal(const QString& titulo, bool dividido, bool texto);
  ~TFoTotalMensal() override;

  bool Dividido() const { return dividido_; }

  // The group prints; the month row to hand over next (13: none).
  bool ImprimeGrupo = true;
  int CursorMes = 13;

protected:
  virtual const TVesk& DeclaracaoImpressa() const = 0;
  virtual QString TextoEvento() const = 0;
  // Master need-data: the next record (a code group, or a record that
  // prints nothing); false at the end.
  virtual bool ProximoGrupo() = 0;
  virtual void AntesCabecalho() {}

  void ZeraAcumuladores();
  // The item's 13 months of every series into the accumulators.
  void Acumula(const TVeskItem& item);
  // The code header of the group.
  void DefineCodigo(const std::string& codigo, const std::string& resumo);
  // A group is to print from its first month row.
  void IniciaGrupo() {
    ImprimeGrupo = true;
    CursorMes = 0;
  }
  void SemGrupo() {
    ImprimeGrupo = false;
    CursorMes = 13;
  }

  void HabilitacaoFundo(bool ligado);
  void DefineFonte(const QString& identificacao, const QString& nome);
  void DefineNomeFonte(const QString& nome);
  void DefineTituloFonte(const QString& titulo, bool identificacaoAEsquerda);
  void DefineRodapeFonte(const QString& texto);
  TCabecalhoRelato& Cabecalho() { return *cabecalho_; }

  void IniciaGeracao();
  // A sum failed: its message, once, and the walk ends.
  void Falha(const std::exception& e);
  static QString Q(const std::string& cp1252);

private:
  void MontaCabecalho();
  void MontaBandas();
  bool Linha13(const std::string& codigo) const;
  // The code total's sums over months 1 to 13 into the footer.
  void MostraTotais(platform::report::Band& banda);
  int SeriesPrincipais() const { return dividido_ ? 6 : 3; }
  int SeriesJudiciais() const { return dividido_ ? 9 : 6; }

  bool dividido_;
  bool texto_;
  bool falhou_ = false;
  std::string codigo_;
  int mesAtual_ = 0;

  std::unique_ptr<TCabecalhoRelato> cabecalho_;
  platform::report::Band* grupo_ = nullptr;
  platform::report::Band* mes_ = nullptr;
  platform::report::Band* judicialMes_ = nullptr;
  platform::report::Band* total_ = nullptr;
  platform::report::Label* rodapeFonte_ = nullptr;
  platform::report::Label *codigoGrupo_ = nullptr, *resumo_ = nullptr, *nomeMes_ = nullptr;
  std::vector<platform::report::Label*> valoresMes_, valoresJudiciaisMes_, totais_, totaisJudiciais_;
  std::vector<platform::report::Label*> blocoTotal_;

  // Series x months 1..13, in the money's fixed point.
  std::vector<std::array<std::int64_t, 13>> acumuladores_;
};

} // namespace vesk
