#pragma once
// The catalogue of declarations: table VESKS of the control database joined
// with the persons responsible for filling. Each declaration keeps its data
// in its own database file, made from the template; its header lives both in
// the catalogue row and inside that file, and saving writes both.

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Erro.h"

#include <memory>
#include <string>

namespace vesk {

class TVesk;

class TColecaoVesk : public TColecao {
public:
  TColecaoVesk();
  ~TColecaoVesk() override;

  // "VESK2010" + the declarant's number with check digits + year + ".FDB":
  // the one spelling of the file, also stored in ARQUIVO.
  static std::string NomeArquivo(const TVesk& vesk);

  // Control transaction first, then the catalogue's declaration transaction.
  void Confirma() override;
  void ConfirmaMantendo() override;
  void Desfaz() override;
  void DesfazMantendo() override;
  void IniciaTransacao() override;

  bool AbreCursor(Query& consulta, int direcao) override;
  // Loads a catalogue row into a TVesk (lenient setters throughout).
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;
  void AbreBancoDeclaracao(const std::string& arquivo, bool copiaModelo) override;
  // The same, for the write after a change of number or year.
  void AbreBancoAtualizacao(const std::string& arquivo, bool copiaModelo);

  // A new declaration: its file from the template and its header and zero
  // totals. Throws EColecaoError 91/92 when it is already catalogued.
  void IncluiDeclaracao(TVesk& vesk);
  // Removes the catalogue row and the file. Throws EColecaoError 169 (and
  // keeps the row) when the file cannot be deleted.
  void ExcluiDeclaracao(TVesk& vesk);
  // Loads the catalogued declaration and opens its file; false when the
  // catalogue does not list it. A file that is missing is refused (said,
  // naming it) and nothing is opened; the template is never copied here.
  bool AbreDeclaracao(TVesk& vesk);
  void Grava(TVesk& vesk) { GravaCabecalho(vesk); }
  void GravaCabecalho(TVesk& vesk);
  void AtualizaControle(TVesk& vesk);
  void AtualizaStatus(const TVesk& vesk, int status);

  // Searches; the cursor stays on the row found.
  bool ExisteDeclaracao(TVesk& vesk);
  bool ExisteDeclaracaoNi(TVesk& vesk);
  bool ExisteRaizCnpj(const TVesk& vesk);
  bool ExisteOutroEstabelecimento(const TVesk& vesk);
  bool VerificaOutroEstabelecimento(const TVesk& vesk);

  void ObtemResumoCodigo(const std::string& codigo, std::string& resumo);
  bool CnpjUsadoEmFundo(const TVesk& vesk);

  // The copy of the header last loaded; nullptr when the control database
  // could not be used.
  TVesk* ObtemVeskAtual() const { return veskAtual_.get(); }

  // Rows loaded with their headers alone, totals zero, while set: a
  // declaration's totals come from its own file on the one connection of
  // the declaration in use, which a walk of the whole catalogue (a report
  // that reads each file on a connection of its own) must leave where it is.
  void DefineSemTotais(bool semTotais) { semTotais_ = semTotais; }

protected:
  bool EhCatalogo() const override { return true; }

private:
  bool Pronto() const;
  bool AbrePrincipal();
  bool LocalizaNi(const TVesk& vesk, bool comAno);
  void PreencheCabecalho(StoredProcedure& p, const TVesk& vesk, bool controle, bool responsavelSempre) const;
  void FalhaControle(const char* texto, const platform::fb::Error& erro);
  void FalhaDeclaracao(const char* texto, const platform::fb::Error& erro);
  // Which procedure writes the header inside the declaration's file.
  void EscolheDeclaracao(const char* nome);
  // That procedure, prepared on the current connection; false (told once,
  // the declaration's database marked unusable) when it cannot be.
  bool PreparaDeclaracao();
  bool GravaDeclaracao(TVesk& vesk);

  std::unique_ptr<TErros> errosAtual_;
  std::unique_ptr<TVesk> veskAtual_;
  const char* nomeDeclaracao_ = "INCLUI_ATU_VESK";
  std::unique_ptr<StoredProcedure> procedimentoDeclaracao_;
  std::unique_ptr<StoredProcedure> procedimentoStatus_;
  bool semTotais_ = false;
};

} // namespace vesk
