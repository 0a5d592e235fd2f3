#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"

#include <cerrno>

namespace vesk {

TArquivoVesk::TArquivoVesk() {
  // The receipt settings of the data folder, through its door: an earlier
  // run's go first, whatever their case. While its gate keeps the folder
  // shut there is no file, and nothing is written (the library is given
  // none either).
  // One that stays (its removal refused) would lend its keys to this
  // receipt: nothing is packed then. No folder yet holds none.
  if (const TPastaDados::TResposta removido = TPastaDados::RemoveSemCaixa({NomeRecibo});
      !removido && !removido.bloqueada && removido.erro != ENOENT)
    falhaRecibo_ = removido.motivo + platform::utf8ToCp1252("\nA declaração não foi gravada.");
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

bool TArquivoVesk::ReciboRecusado() {
  const platform::IniFile::Failure& f = recibo_->failure();
  if (f.error != 0 && falhaRecibo_.empty()) {
    const std::string arquivo = CaminhoExibido(recibo_->path());
    if (f.reading) {
      falhaRecibo_ = platform::utf8ToCp1252("Não foi possível ler o arquivo ") + arquivo + ": " +
                     platform::TextoCausaLeitura(f.error, false) +
                     platform::utf8ToCp1252(". Para que ele não perca o que guarda, nada foi gravado nele.");
      if (const std::string conselho = platform::ConselhoCausa(f.error); !conselho.empty())
        falhaRecibo_ += " " + conselho + ".";
    } else {
      falhaRecibo_ = platform::TextoGravacaoRecusada(f.error, arquivo, f.existed);
    }
    falhaRecibo_ += platform::utf8ToCp1252("\nA declaração não foi gravada.");
  }
  return !falhaRecibo_.empty();
}

std::uint32_t TArquivoVesk::FinalizaCRC() {
  crcFinal_ = LeiauteDeclaracao::FinalizaCRC(crc_);
  return crcFinal_;
}

} // namespace vesk
