#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/PastaDados.h"

namespace vesk {

TArquivoVesk::TArquivoVesk() {
  // The receipt settings of the data folder, through its door: an earlier
  // run's go first, whatever their case. While its gate keeps the folder
  // shut there is no file, and nothing is written (the library is given
  // none either).
  TPastaDados::RemoveSemCaixa({NomeRecibo});
  recibo_ = std::make_unique<platform::IniFile>(TPastaDados::Arquivo(NomeRecibo).caminho);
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
