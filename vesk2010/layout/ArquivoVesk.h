#pragma once
// The file driver of the declaration text: one object serves one import,
// analysis or generation and is freed afterwards. It holds the running
// CRC-32 of the text, the receipt settings of the operation (RECIBO.INI in
// the data folder, emptied when the driver is made), its own work
// declaration, the lists of fund/club and court sources met while reading,
// and the state the record writers share during a generation.

#include "vesk2010/layout/EstadoGeracao.h"
#include "vesk2010/layout/LeiauteDeclaracao.h"
#include "vesk2010/layout/ListaDeFundoClubes.h"
#include "vesk2010/layout/ListaDeProcessos.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include "platform/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vesk {

class TArquivoVesk {
public:
  static constexpr const char* NomeRecibo = "RECIBO.INI";

  // Deletes the receipt settings of the data folder, whatever the case of
  // their name, and opens them afresh; the running CRC starts with every bit
  // set.
  TArquivoVesk();
  ~TArquivoVesk();
  TArquivoVesk(const TArquivoVesk&) = delete;
  TArquivoVesk& operator=(const TArquivoVesk&) = delete;

  // Running CRC of the text being written or read.
  std::uint32_t& CRCDeclaracao() { return crc_; }
  // Inverts the running CRC and keeps it as the final one.
  std::uint32_t FinalizaCRC();
  std::uint32_t CRCFinal() const { return crcFinal_; }

  platform::IniFile& Recibo() { return *recibo_; }
  platform::IniFile& ConfiguracaoPrograma() { return *configuracao_; }
  TVesk& DeclaracaoTrabalho() { return *declaracao_; }
  TErros& ErrosTrabalho() { return *erros_; }
  TListaDeFundoClubes& FundoClubes() { return fundoClubes_; }
  TListaDeProcessos& Processos() { return processos_; }
  TEstadoGeracao& Estado() { return estado_; }

  std::uint8_t Valido = 1;
  std::uint8_t MemoriaDecisao = 0;
  std::string RegistroCabecalho;
  std::string ReciboAnterior;
  std::string UltimoBeneficiarioDeclarante;
  std::string UltimoBeneficiarioAnexo;

private:
  std::uint32_t crc_ = LeiauteDeclaracao::CRCInicial;
  std::uint32_t crcFinal_ = 0;
  std::unique_ptr<platform::IniFile> recibo_;
  std::unique_ptr<platform::IniFile> configuracao_;
  std::unique_ptr<TErros> erros_;
  std::unique_ptr<TVesk> declaracao_;
  TListaDeFundoClubes fundoClubes_;
  TListaDeProcessos processos_;
  TEstadoGeracao estado_;
};

} // namespace vesk
