#pragma once
// The file driver of the declaration text: one object serves one import,
// analysis or generation and is freed afterwards. It holds the running
// CRC-32 of the text, the receipt settings of the operation (RECIBO.INI in
// a work folder of the driver's own, new when the driver is made, where the
// text it writes lies too), its own work declaration, the lists of fund/club and court sources met while reading,
// and the state the record writers share during a generation.

#include "vesk2010/layout/entrega/BibliotecaEntrega.h"
#include "vesk2010/layout/linha/EstadoGeracao.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/layout/linha/ListaDeFundoClubes.h"
#include "vesk2010/layout/linha/ListaDeProcessos.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaGravacao.h"

#include "platform/files/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

class ArquivoTexto;
class TColecaoVesk;
class TMedidor;

class TArquivoVesk {
public:
  static constexpr const char* NomeRecibo = "RECIBO.INI";
  static constexpr const char* NomeTexto = "Declar.txt";

  // Makes its work folder and opens the receipt settings there, empty; the
  // running CRC starts with every bit set.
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
  // The work folder, with the receipt settings and the text written: it
  // goes, with them, when the last holder lets go of it (the receipt's
  // printing holds it after the driver).
  std::shared_ptr<TPastaGravacao> PastaTrabalho() const { return pasta_; }
  platform::IniFile& ConfiguracaoPrograma() { return *configuracao_; }
  TVesk& DeclaracaoTrabalho() { return *declaracao_; }
  TErros& ErrosTrabalho() { return *erros_; }
  TListaDeFundoClubes& FundoClubes() { return fundoClubes_; }
  TListaDeProcessos& Processos() { return processos_; }
  TEstadoGeracao& Estado() { return estado_; }

  // ----- receipt settings, delivery file and generation (own files)
  // The declarant, person responsible, totals, checksum and event keys of
  // the receipt settings; IN_PF_PJ follows the work declaration. False when
  // a key was refused (FalhaRecibo()); the keys after it are not written.
  bool GravaRecibo(std::int64_t quantidadePF, std::int64_t quantidadePJ, const TTotaisDeclaracao& totais,
                   TVesk& vesk);
  // The keys of an analysed outside text: public body, type and OR1/RE1;
  // false as GravaRecibo.
  bool GravaReciboTipoArquivo(TVesk& vesk);
  // Why the receipt settings are not whole (a key refused, no work folder
  // for them), worded for the clerk, saying that the
  // declaration was not written; empty while they are. No delivery file is
  // packed then (GravaArquivoEntrega answers 180).
  const std::string& FalhaRecibo() const { return falhaRecibo_; }
  // Why the last generation wrote no delivery file, worded for the clerk,
  // when more can be said than its message number: the receipt settings
  // (FalhaRecibo()), or a delivery file its disk had no room for, named
  // with its drive and what became of the earlier one. Empty otherwise.
  const std::string& FalhaGravacao() const { return falhaRecibo_.empty() ? falhaEntrega_ : falhaRecibo_; }

  // Packs the receipt settings and the text into the delivery file and
  // checks its CRC; answers a message number (0 written).
  std::uint16_t GravaArquivoEntrega(std::string& resultado, const std::string& nomeTexto, const std::string& ano,
                                    bool removivel, const std::string& ni, char unidade, const std::string& pasta,
                                    const std::string& tipoDeclaracao, bool situacaoEspecial, int tipoPessoa,
                                    const std::string& cabecalho, ArquivoTexto& texto, bool copiaTexto);

  // Packs an outside text that this driver has just analysed (its work
  // declaration, fund/club list, previous receipt, final CRC and receipt
  // settings come from that run) into a delivery file whose header is marked
  // as analysed; estado is the state chosen as place of transmission. The
  // cancel flag is not read: the library polls its own. A message number
  // (0 written), as GravaArquivoEntrega answers.
  std::uint16_t GeraDeclaracaoAnalisada(std::string& resultado, std::string& nomeTexto, bool removivel, char unidade,
                                        const std::string& pasta, const bool& cancelar,
                                        TMedidor* medidorCompactacao, const std::string& estado);

  // Every argument of one generation, as the wizard gives them.
  struct ParametrosGeracao {
    std::vector<std::string> Chaves;  // year (4) + number without check digits
    char Unidade = 'C';
    std::string Pasta;
    std::string OrdemCnpj;
    std::string Estado;
    std::string ReciboAnterior;
    bool Removivel = false;
    std::int64_t QuantidadeEsperada = 0;
    bool CopiaTexto = false;
    bool Scp = false;
  };
  // Writes the declarations of the key list into Declar.txt of the work
  // folder, records the generation in the catalogue and writes the delivery
  // file; a message number (0 written).
  std::uint16_t GeraDeclaracao(std::string& resultado, const bool& cancelar, TVesk& escolhida,
                               TColecaoVesk& catalogo, TMedidor* medidorLinhas, TMedidor* medidorCompactacao,
                               TMedidor* medidorTexto, const ParametrosGeracao& parametros);

  // The packing library (tests plug in their own).
  void DefineBiblioteca(IBibliotecaEntrega* biblioteca) { biblioteca_ = biblioteca; }

  std::uint8_t Valido = 1;
  std::uint8_t MemoriaDecisao = 0;
  std::string RegistroCabecalho;
  std::string ReciboAnterior;
  std::string UltimoBeneficiarioDeclarante;
  std::string UltimoBeneficiarioAnexo;

private:
  // After the lines: the catalogue pass, receipt settings, header record,
  // delivery file and volume pass of a generation.
  std::uint16_t RegistraGeracao(std::string& resultado, TVesk& escolhida, TColecaoVesk& catalogo,
                                TMedidor* medidorLinhas, const ParametrosGeracao& parametros, ArquivoTexto& texto,
                                const std::string& ordem, std::size_t tamanhoRaiz, std::int64_t quantidadePF,
                                std::int64_t quantidadePJ);

  // Notes the refusal the receipt settings' last write told (a record
  // writer's or ours); true when the receipt is not whole.
  bool ReciboRecusado();

  std::string falhaRecibo_;
  std::string falhaEntrega_;
  std::shared_ptr<TPastaGravacao> pasta_;
  std::uint32_t crc_ = LeiauteDeclaracao::CRCInicial;
  std::uint32_t crcFinal_ = 0;
  std::unique_ptr<platform::IniFile> recibo_;
  std::unique_ptr<platform::IniFile> configuracao_;
  std::unique_ptr<TErros> erros_;
  std::unique_ptr<TVesk> declaracao_;
  TListaDeFundoClubes fundoClubes_;
  TListaDeProcessos processos_;
  TEstadoGeracao estado_;
  IBibliotecaEntrega* biblioteca_ = &BibliotecaVesknet();
  TMedidor* medidorCompactacao_ = nullptr;
  TMedidor* medidorTexto_ = nullptr;
};

} // namespace vesk
