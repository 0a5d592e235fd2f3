/*
 * Reads a text file line by line and writes amounts and texts from complete lines into income
 * proofs already held by a declaration. For a complete line, control goes from beneficiary checks
 * to the loading of the stored proof, then to the amounts, the two texts and the save. One
 * beneficiary object and one proof object serve the whole run, so they are cleared or reloaded
 * before a line's values go in. A false result means a rejected line unless falhaBanco_ is set,
 * which ends the loop.
 */
#include "vesk2010/layout/analise/ArqComprovante.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <algorithm>

namespace vesk {

namespace {

std::string Cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// The view points into texto, so it must be used before that buffer is refilled. "AB  " gives
// "AB"; a field of blanks alone gives an empty view.
std::string_view SemBrancosFinais(std::string_view texto) {
  const std::size_t fim = texto.find_last_not_of(' ');
  return fim == std::string_view::npos ? std::string_view() : texto.substr(0, fim + 1);
}

} // namespace

bool AcumulaErroCampo(std::string& texto, std::uint16_t numero, std::string_view rotulo) {
  if (numero == 0) return true;
  if (!texto.empty()) texto += "; ";
  texto += rotulo;
  texto += ": ";
  texto += TErro::ObtemMensagem(numero);
  return false;
}

TArqComprovante::TArqComprovante(TVesk& vesk, std::filesystem::path nomeArquivo)
    : vesk_(vesk), nomeArquivo_(std::move(nomeArquivo)) {}

// Defined here, where the beneficiary and proof types are complete; the header only declares them,
// and unique_ptr needs the full type to delete.
TArqComprovante::~TArqComprovante() = default;

void TArqComprovante::Prepara() {
  // The proof is built on the beneficiary object, so the beneficiary must exist first.
  if (!beneficiario_) {
    beneficiario_ = std::make_unique<TBeneficiarioVesk>(&vesk_, &errosBeneficiario_);
    beneficiario_->DefineErros(&errosBeneficiario_);
    comprovante_ = std::make_unique<TComprovantePF>(*beneficiario_);
  }
  beneficiarios_ = &ObtemBeneficiarios(vesk_);
  comprovantes_ = &ObtemComprovantes(vesk_);
  beneficiarios_->DefineModoLista(false);
  beneficiarios_->DefineInterativo(false);
  // Bulk mode empties IMPCOMPS: a beneficiary saved twice in this run
  // answers 3.
  comprovantes_->DefineInterativo(false);
  qtdImportados_ = 0;
  qtdRejeitados_ = 0;
  falhaBanco_ = false;
}

bool TArqComprovante::Importa(TMedidor* medidor) {
  {
    ArquivoRegistros bytes;
    if (!AbreArquivo(bytes, nomeArquivo_, 1)) return false;
    bytes.Fluxo().seekg(0, std::ios::end);
    const std::int64_t tamanho = std::max<std::int64_t>(0, static_cast<std::int64_t>(bytes.Fluxo().tellg()));
    // 4230 bytes give 10 steps. Without the last CR LF, 4228 bytes give 9, one fewer than the
    // lines read; the final position is therefore set from the maximum.
    if (medidor) medidor->DefineMaximo(tamanho / TamanhoLinha);
  }
  ArquivoTexto entrada;
  if (!AbreArquivoTexto(entrada, nomeArquivo_)) return false;
  Prepara();
  numeroLinha_ = 0;
  log_.Inicia(vesk_.ObtemContribuinte().ObtemNi().substr(0, 8));

  std::string texto;
  bool erroLeitura = false;
  while (!interrompido_ && !FimArquivo(entrada, erroLeitura)) {
    LeLinha(entrada, texto);
    registro_.AtribuiLinha(texto);
    ++numeroLinha_;
    if (medidor) medidor->DefinePosicao(numeroLinha_);
    // An empty line advances the line number but is neither logged nor counted as rejected.
    if (registro_.LinhaCompleta()) {
      if (ImportaLinha()) ++qtdImportados_;
      else if (falhaBanco_) break;
      else ++qtdRejeitados_;
    } else if (!registro_.LinhaVazia()) {
      Rejeita(Cp("Tamanho de Linha Inválido: ") + std::to_string(registro_.Linha().size()));
      ++qtdRejeitados_;
    }
  }
  if (medidor) medidor->DefinePosicao(medidor->Maximo());
  entrada.Fecha();
  arquivosErro_ = log_.Conclui();
  // What the import stored is committed now, not only when the declaration
  // is freed.
  comprovantes_->DefineInterativo(true);
  return true;
}

void TArqComprovante::Rejeita(std::string_view motivo) { log_.Registra(numeroLinha_, motivo, registro_.Linha()); }

bool TArqComprovante::ValidaBeneficiario() {
  // The list is shared by successive lines; an error left from the previous one would reject this
  // one.
  errosBeneficiario_.Limpa();
  std::string cpf;
  registro_.ObtemCampo(1, cpf);
  beneficiario_->CarregaNi(cpf);
  if (!errosBeneficiario_.Vazia()) {
    Rejeita(errosBeneficiario_.ObtemErro(0).Texto());
    return false;
  }
  const bool consta = beneficiarios_->Localiza(*beneficiario_);
  // Tested before consta, so that a failed database is not logged as a missing beneficiary.
  if (TColecao::BancoDeclaracaoInutilizavel()) return FalhaBanco();
  if (!consta) {
    Rejeita(Cp("Beneficiário não consta da Vesk."));
    return false;
  }
  // Drops the previous line's values, including those of a line rejected halfway through its
  // amounts.
  comprovante_->Limpa();
  comprovantes_->Carrega(*comprovante_);
  // Only what the line sets is written back.
  comprovante_->DefineAlterado(false);
  if (TColecao::BancoDeclaracaoInutilizavel()) return FalhaBanco();
  if (!comprovante_->TemRendimentos()) {
    Rejeita(Cp("Beneficiário possui apenas rendimentos financeiros.  Este programa não emite comprovante de "
               "rendimentos financeiros."));
    return false;
  }
  return true;
}

bool TArqComprovante::ImportaLinha() {
  if (!ValidaBeneficiario()) return false;
  TQuadroRendIsentos& q4 = comprovante_->Quadro4;
  // The references let the loop write straight into box 4. Linha06 has no field here and keeps
  // what was loaded.
  const struct {
    int campo;
    TMonetario& valor;
    const char* rotulo;
  } valores[] = {{5, q4.Linha01, "Aposentadoria"},       {6, q4.Linha02, "Diarias"},
                 {7, q4.Linha03, "Pensão Alimentícia"},  {8, q4.Linha04, "Lucro de PJ"},
                 {9, q4.Linha05, "Titular de Microempresa"}, {10, q4.Linha07, "Indenizações"},
                 {12, q4.Linha08, "Outros"}};
  std::string erros, campo;
  bool lidos = true;
  for (const auto& v : valores) {
    registro_.ObtemCampo(v.campo, campo);
    // The read stands left of &&, so later fields are still read after a failure and one rejection
    // lists every bad amount.
    lidos = AcumulaErroCampo(erros, v.valor.LeCampoFixo(campo), Cp(v.rotulo)) && lidos;
  }
  if (!lidos) {
    Rejeita(erros);
    return false;
  }
  registro_.ObtemCampo(11, campo);
  q4.DescricaoLinha08.AtribuiTexto(SemBrancosFinais(campo));
  registro_.ObtemCampo(13, campo);
  comprovante_->InformacoesComplementares.AtribuiTexto(SemBrancosFinais(campo));
  return GravaComprovante();
}

bool TArqComprovante::GravaComprovante() {
  // Saved even when the line repeats what is stored: the save is where a
  // beneficiary repeated in the file is found.
  comprovante_->Quadro4.DefineAlterado(true);
  // 0 is a failed save and 3 a beneficiary already saved in this run; other results count as
  // imported.
  const std::int32_t resultado = comprovantes_->Grava(*comprovante_);
  if (resultado == 0 || TColecao::BancoDeclaracaoInutilizavel()) return FalhaBanco();
  if (resultado == 3) {
    Rejeita(Cp("Beneficiário duplicado no arquivo."));
    return false;
  }
  return true;
}

} // namespace vesk
