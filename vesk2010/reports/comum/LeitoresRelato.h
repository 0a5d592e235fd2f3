#pragma once
// The record readers the text-fed reports call, with what they need beside
// the line: the scratch declaration with its own error list, a fund and a
// court source with an item each, the declarant's item, the readers' order
// keys, counters and running CRC, and log files that are never opened (the
// reports ignore the readers' findings and print what they loaded).

#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/linha/ListaDeProcessos.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vesk {

class TAnexoFC;
class TLeituraTextoRelato;
class TVeskItem;

class TLeitoresRelato {
public:
  explicit TLeitoresRelato(TLeituraTextoRelato& texto);
  ~TLeitoresRelato();

  TVesk& Declaracao() { return vesk_; }
  const TVesk& Declaracao() const { return vesk_; }
  TAnexoFC& Fundo() { return *fundo_; }
  TAnexoFC& Judicial() { return *judicial_; }

  // Opens the text and reads its declarant; a text without one, or with
  // nothing after it, has nothing more to print. False when the text
  // cannot be opened.
  bool AbreTexto(const std::filesystem::path& arquivo);
  // The type-1 line of the walk into the declaration; the readers of the
  // lines that follow go by its year.
  void LeDeclarante();
  // The beneficiary group of type '2', '5' or '8' that starts at the
  // current line, into its item; the line after it stays in the walk's
  // buffer.
  TVeskItem& LeBeneficiario(char tipo);
  // The fund of a type-4 line, the court source of a type-7 line.
  void LeFundo();
  void LeProcesso();

  // Errors the type-1 reader found in the declarant records read so far.
  int ErrosDeclarante() const { return erros1_; }

  // The event line of the text-fed reports: only in the special situation,
  // the date as the declarant record holds it (none when it is no valid
  // date or the empty one), then the event.
  QString TextoEvento(bool dividido) const;

private:
  void CriaItens();

  TLeituraTextoRelato& texto_;
  TErros erros_;
  TVesk vesk_;
  std::unique_ptr<TAnexoFC> fundo_;
  std::unique_ptr<TAnexoFC> judicial_;
  std::unique_ptr<TVeskItem> itemDeclarante_;
  std::unique_ptr<TVeskItem> itemFundo_;
  std::unique_ptr<TVeskItem> itemJudicial_;
  TRegistroTipo1 tipo1_;
  TRegistroTipo4 tipo4_;
  TRegistroTipo7 tipo7_;
  TListaDeProcessos processos_;
  TUltimosProcessos ultimosProcessos_;
  TContadoresLeitura contadores_;
  ArquivoTexto semLog_;  // never opened
  std::uint32_t crc_ = 0;
  bool beneficiarioDeclarante_ = false;
  std::string chaveDeclarante_;
  std::string chaveAnexo_;
  std::string ultimoCodigoJudicial_;
  int erros1_ = 0, validas1_ = 0, aceitas_ = 0, rejeitadas_ = 0;
  std::string reciboAnterior_, baseDeclarante_;
};

} // namespace vesk
