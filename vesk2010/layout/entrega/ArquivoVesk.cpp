#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/model/comum/Utilitarios.h"

#include "platform/Paths.h"

#include <system_error>

namespace vesk {

TArquivoVesk::TArquivoVesk() {
  const fs::path pasta = DiretorioDados();
  std::error_code erro;
  const fs::path existente = platform::resolveNoCase(pasta / NomeRecibo);
  if (fs::exists(existente, erro)) fs::remove(existente, erro);
  recibo_ = std::make_unique<platform::IniFile>(pasta / NomeRecibo);
  configuracao_ = std::make_unique<platform::IniFile>(TArquivoIni::Caminho());
  erros_ = std::make_unique<TErros>();
  declaracao_ = std::make_unique<TVesk>();
  declaracao_->DefineErros(erros_.get());
}

TArquivoVesk::~TArquivoVesk() {
  // The declaration refers to the error list: it goes first.
  declaracao_.reset();
  erros_.reset();
}

std::uint32_t TArquivoVesk::FinalizaCRC() {
  crcFinal_ = LeiauteDeclaracao::FinalizaCRC(crc_);
  return crcFinal_;
}

} // namespace vesk
