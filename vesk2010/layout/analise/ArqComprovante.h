#pragma once
// The import of an income-statement file into the income proofs of a
// declaration that already exists: one line of 421 characters per individual
// beneficiary with the amounts of the exempt-income box (box 4) and the
// complementary information. Each line that cannot be imported is written
// with its reason to the import's pair of error files (TLogErros), named
// after the first eight digits of the declarant; nothing of a rejected line
// is stored.
//
// The import wizard uses one object per import:
//   TArqComprovante importacao(declaracao, arquivo);
//   importacao.Importa(&medidor);         // Cancel calls Interrompe()
//   importacao.QtdImportados(), QtdRejeitados(), NomeArquivoErro()
// and then, when lines were rejected and ArquivosErroGravados(), the
// rejected-statement report (ImprimeErrosImportCompr) with
// NomeArquivoErro() and QtdRejeitados().

#include "vesk2010/layout/leitura/RegistroComprovante.h"
#include "vesk2010/layout/linha/LogErros.h"
#include "vesk2010/model/comum/Erro.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class TBeneficiarioVesk;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovantePF;
class TMedidor;
class TVesk;

// A money field read with code numero: true when 0; otherwise appends to
// texto ("; " first when it is not empty) rotulo, ": " and the text of the
// message as the table holds it, and answers false.
bool AcumulaErroCampo(std::string& texto, std::uint16_t numero, std::string_view rotulo);

class TArqComprovante {
public:
  // Bytes of a full line with its CR LF: the gauge's unit.
  static constexpr std::int64_t TamanhoLinha = 423;

  TArqComprovante(TVesk& vesk, std::filesystem::path nomeArquivo);
  ~TArqComprovante();
  TArqComprovante(const TArqComprovante&) = delete;
  TArqComprovante& operator=(const TArqComprovante&) = delete;

  // Imports the whole file, or up to the line after Interrompe(). False when
  // the file could not be opened (after the open routine's question): then
  // no counter and no error file was touched. The gauge may be null.
  bool Importa(TMedidor* medidor);

  // The base name of the error files.
  const std::string& NomeArquivoErro() const { return log_.Nome(); }
  // False when the error files could not take their name at the end (the
  // user was told and no pair of that name is left): there is no report
  // to show.
  bool ArquivosErroGravados() const { return arquivosErro_; }
  const std::filesystem::path& NomeArquivo() const { return nomeArquivo_; }
  int NumeroLinha() const { return numeroLinha_; }
  int QtdImportados() const { return qtdImportados_; }
  int QtdRejeitados() const { return qtdRejeitados_; }
  // Stops the import after the line being handled (the wizard's Cancel).
  void Interrompe() { interrompido_ = true; }
  bool Interrompido() const { return interrompido_; }
  // The declaration's database failed part-way (the collection showed the
  // engine's message): the import stopped there; the failed line is counted
  // neither as imported nor as rejected.
  bool FalhouBanco() const { return falhaBanco_; }

private:
  void Prepara();
  bool ImportaLinha();
  bool ValidaBeneficiario();
  bool GravaComprovante();
  void Rejeita(std::string_view motivo);
  bool FalhaBanco() {
    falhaBanco_ = true;
    return false;
  }

  TVesk& vesk_;
  std::filesystem::path nomeArquivo_;
  TErros errosBeneficiario_;
  std::unique_ptr<TBeneficiarioVesk> beneficiario_;
  std::unique_ptr<TComprovantePF> comprovante_;
  TColecaoBeneficiario* beneficiarios_ = nullptr;  // the declaration's
  TColecaoComprovante* comprovantes_ = nullptr;    // the declaration's
  TLogErros log_;
  TRegistroComprovante registro_;
  int numeroLinha_ = 0;
  int qtdImportados_ = 0;
  int qtdRejeitados_ = 0;
  bool interrompido_ = false;
  bool falhaBanco_ = false;
  bool arquivosErro_ = false;
};

} // namespace vesk
