#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"

#include <cerrno>
#include <filesystem>

namespace vesk {

namespace fs = std::filesystem;

TArquivoVesk::TArquivoVesk() : pasta_(std::make_shared<TPastaGravacao>()) {
  // The receipt settings and the text live in a folder of the driver's own:
  // a file of the data folder, whatever its name, is never taken for them.
  // Without the folder nothing is packed (FalhaRecibo()).
  std::string motivo;
  fs::path recibo;
  if (!pasta_->Cria(motivo)) falhaRecibo_ = motivo + platform::utf8ToCp1252("\nA declaração não foi gravada.");
  else recibo = pasta_->Arquivo(NomeRecibo);
  if (recibo.empty() && falhaRecibo_.empty())
    falhaRecibo_ = platform::utf8ToCp1252("Não foi possível registrar o arquivo de trabalho ") +
                   CaminhoExibido(pasta_->Pasta() / NomeRecibo) + platform::utf8ToCp1252(".\nA declaração não foi gravada.");
  recibo_ = std::make_unique<platform::IniFile>(recibo);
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
