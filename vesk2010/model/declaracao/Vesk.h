#pragma once
// The open withholding declaration: one calendar year of one declarant, with
// its header, persons, nature and flags, the year-dependent rules the other
// parts consult, and the collections it creates on first use.
//
// Setters beginning with Atribui throw EVeskError; those beginning with
// Carrega or Define store what they can and add the message to Erros(), so
// that a whole row or file is read before errors are shown. Valida* answer a
// message number, 0 when valid. Texts are CP1252.

#include "vesk2010/model/valores/DadosGravados.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Naturezas.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/model/valores/NiContribuinte.h"
#include "vesk2010/model/declaracao/Responsavel.h"
#include "vesk2010/model/declaracao/ColecoesVesk.h"
#include "vesk2010/model/declaracao/RegrasAno.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::fb {
class Transaction;
}

namespace vesk {

class TColecaoResumo;
class TResumo;

// The silent-partnership (SCP) flag: one per process, shared by every TVesk.
// The whole-declaration check sets it and the generation reads it.
class TSingleVesk {
public:
  static TSingleVesk& Instancia();
  std::uint8_t Scp = 0;

private:
  TSingleVesk() = default;
};

class TVesk : public TVeskAnexo {
public:
  // An empty declaration: year "2009", nature entry 8, type "O". The shared
  // SCP flag is left as it is, so that scratch copies do not disturb the open
  // declaration: loading a catalogue row sets it, and the window that starts
  // a new declaration switches it off.
  TVesk();
  ~TVesk() override;

  bool EhDeclarante() const override { return true; }
  void DefineErros(TErros* erros) override;
  void Limpa() override;
  void LiberaItens() override;
  void CopiaPara(TVeskAnexo& destino) const override;
  // Frees every collection; each is created again on next use.
  void LiberaColecoes();

  // Collections created on first use on the declaration database, with the
  // transactions they share. The item, beneficiary, annex and proof
  // collections join the owner by their own types.
  TColecoesVesk& Colecoes() { return colecoes_; }
  TColecaoResumo& ObtemResumos();
  TResumo& ObtemResumoTotal();
  platform::fb::Transaction* TransacaoColecoes() const { return colecoes_.TransacaoColecoes(); }
  platform::fb::Transaction* TransacaoAnexos() const { return colecoes_.TransacaoAnexos(); }
  platform::fb::Transaction& CriaTransacaoColecoes() { return colecoes_.CriaTransacaoColecoes(); }
  platform::fb::Transaction& CriaTransacaoAnexos() { return colecoes_.CriaTransacaoAnexos(); }
  // What the declaration's collections stored while it is open: the pages
  // that show it observe this value.
  TDadosGravados& DadosGravados() { return dadosGravados_; }

  // Header.
  void DefineVeskDk(std::string texto) { veskDk_ = std::move(texto); }
  const std::string& ObtemVeskDk() const { return veskDk_; }
  void AtribuiAnoCalendario(std::string_view ano);
  void CarregaAnoCalendario(std::string_view ano);
  const std::string& ObtemAnoCalendario() const { return anoCalendario_; }
  void DefineAnoOrigem(std::string ano);
  const std::string& ObtemAnoOrigem() const { return anoOrigem_; }
  void AtribuiNatureza(TNatureza* natureza);
  void CarregaNatureza(TNatureza* natureza);
  TNatureza* ObtemNatureza() const { return natureza_; }
  TNaturezas& ObtemNaturezas() { return naturezas_; }
  const TNaturezas& ObtemNaturezas() const { return naturezas_; }
  // The entry of the full list with that code (entry 8, the empty one, for
  // any other code).
  TNatureza* EntradaNatureza(int codigo) { return &naturezas_.Todas()[codigo >= 0 && codigo <= 8 ? codigo : 8]; }
  void AtribuiDataGeracao(const QDateTime& data) { dataGeracao_ = data; }
  void CarregaDataGeracao(const QDateTime& data) { dataGeracao_ = data; }
  const QDateTime& ObtemDataGeracao() const { return dataGeracao_; }
  void DefineDataEvento(std::string texto) { dataEvento_ = std::move(texto); }
  const std::string& ObtemDataEvento() const { return dataEvento_; }
  void AtribuiTipoDeclaracao(std::string_view tipo);
  void CarregaTipoDeclaracao(std::string_view tipo);
  const std::string& ObtemTipoDeclaracao() const { return tipoDeclaracao_; }
  void AtribuiSituacaoEspecial(std::uint8_t flag);
  void CarregaSituacaoEspecial(std::uint8_t flag);
  std::uint8_t ObtemSituacaoEspecial() const { return situacaoEspecial_; }
  void DefineNumeroDisquetes(int n);
  void DefineNumeroEstabelecimentos(int n);
  int ObtemNumeroDisquetes() const { return numeroDisquetes_; }
  int ObtemNumeroEstabelecimentos() const { return numeroEstabelecimentos_; }
  // Forced to 0 before "1999".
  void DefineAdministradorFundos(std::uint8_t flag);
  // Forced to 0 before "2004".
  void DefineDepositarioJudicial(std::uint8_t flag);
  void DefineScp(bool flag) { TSingleVesk::Instancia().Scp = flag ? 1 : 0; }
  bool ObtemScp() const { return TSingleVesk::Instancia().Scp != 0; }
  void DefineIndicadorGeracao(int codigo);
  int ObtemIndicadorGeracao() const;
  void DefineAnoLeiaute(std::string texto) { anoLeiaute_ = std::move(texto); }
  const std::string& ObtemAnoLeiaute() const { return anoLeiaute_; }
  void DefineSituacaoEspecialOrigem(std::uint8_t flag) { situacaoEspecialOrigem_ = flag; }
  std::uint8_t ObtemSituacaoEspecialOrigem() const { return situacaoEspecialOrigem_; }
  void DefineOperacao(std::uint8_t operacao) { operacao_ = operacao; }
  std::uint8_t ObtemOperacao() const { return operacao_; }

  TNiContribuinte& ObtemEstabelecimento() { return estabelecimento_; }
  TRespCnpj& ObtemResponsavelCnpj() { return responsavelCnpj_; }
  TResponsavel& ObtemResponsavel() { return responsavel_; }
  const TNiContribuinte& ObtemEstabelecimento() const { return estabelecimento_; }
  const TRespCnpj& ObtemResponsavelCnpj() const { return responsavelCnpj_; }
  const TResponsavel& ObtemResponsavel() const { return responsavel_; }
  const std::string& ObtemAnoOrdinario() const { return AnoOrdinario; }

  // Checks.
  static std::uint16_t ValidaAnoCalendario(std::string_view ano, bool aceitaVazio);
  std::uint16_t ValidaNatureza(const TNatureza* natureza, bool aceitaVazia) const;
  static std::uint16_t ValidaTipoDeclaracao(std::string_view tipo);
  static std::uint16_t ValidaSituacaoEspecial(std::uint8_t flag, std::string_view ano);
  std::uint16_t ValidaIndicadorGeracao(int codigo, std::string_view ano) const;
  std::uint16_t ValidaDataEvento(std::string_view texto) const;
  // "dd/mm/yyyy" or "dd/mm/yy" (up to 49 in this century); invalid for
  // anything else and for "30/12/99", the zero date.
  static QDate LeDataEvento(std::string_view texto);
  // The header check, for the pending-issues list.
  void ValidaDeclarante(TErros& erros) const;

  void MontaNaturezas();
  // The rules by year follow the year and the special situation.
  void CalculaVersaoLeiaute();
  void CalculaRegras2007();
  const TRegrasAno& Regras() const { return regras_; }
  std::uint8_t ObtemVersaoLeiaute() const { return regras_.VersaoLeiaute(); }
  bool ObtemAnoApos2005() const { return regras_.AnoApos2005(); }
  // Zeroes and reads back the source and declaration totals.
  void CarregaTotais();

  // Plain fields the other parts read and write directly.
  std::uint8_t AdministradorFundos = 0;
  std::uint8_t DepositarioJudicial = 0;
  TNumero Disquetes, Estabelecimentos;
  std::string Arquivo;
  std::int16_t TipoAnexo = 0;
  std::int16_t TipoEvento = 0;
  std::uint8_t ArquivoTrocado = 0;
  std::string ArquivoAnterior;
  const std::string AnoOrdinario = "2009";
  const std::string AnoPrograma = "2010";

private:
  TNatureza* Entrada8() { return EntradaNatureza(8); }
  bool PessoaFisica() const;
  bool PessoaJuridica() const;
  void DefineAno(std::string_view ano);
  void AdicionaErro(std::uint16_t numero, std::string argumentos = {});

  std::string veskDk_;
  std::string anoCalendario_ = "2009";
  TNiContribuinte estabelecimento_;
  TNaturezas naturezas_;
  TNatureza* natureza_ = nullptr;
  TResponsavel responsavel_;
  QDateTime dataGeracao_;
  TRespCnpj responsavelCnpj_;
  std::string tipoDeclaracao_ = "O";
  std::uint8_t situacaoEspecial_ = 0;
  int numeroDisquetes_ = 0;
  int numeroEstabelecimentos_ = 0;
  std::unique_ptr<TResumo> resumoTotal_;
  std::string dataEvento_;
  std::string anoOrigem_;
  std::string anoLeiaute_;
  std::uint8_t situacaoEspecialOrigem_ = 0;
  std::uint8_t operacao_ = 0;
  TRegrasAno regras_;
  // Before the collections, which count their writes here until they go.
  TDadosGravados dadosGravados_;
  // Last: its collections go before anything they may refer to.
  TColecoesVesk colecoes_;
};

} // namespace vesk
