#pragma once
// The archive of one packing or unpacking run: writes and reads the
// container (volume header, pieces of entry + imploded data), spans volumes
// through its medium, keeps the checksums and feeds implode and explode
// through its callbacks. Declaration containers add the header record at the
// start of every volume; the caller-header variant prefixes it to the text.

#include "vesknet10/CabecalhoDeclaracao.h"
#include "vesknet10/Implode.h"
#include "vesknet10/Midia.h"
#include "vesknet10/NomeVolume.h"
#include "vesknet10/Registros.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesknet {

class Arquivador {
public:
  enum class Tipo { Base, Declaracao, CabecalhoExterno };

  Arquivador(Tipo tipo, Forma forma);
  ~Arquivador();  // empties the file list
  Arquivador(const Arquivador&) = delete;
  Arquivador& operator=(const Arquivador&) = delete;

  Tipo tipo() const { return tipo_; }
  bool ehDeclaracao() const { return tipo_ != Tipo::Base; }

  void defineCaminhoArquivo(std::string caminho) { caminhoArquivo_ = std::move(caminho); }
  const std::string& caminhoArquivo() const { return caminhoArquivo_; }
  void definePastaTrabalho(std::string pasta) { pastaTrabalho_ = std::move(pasta); }
  void defineMidia(std::unique_ptr<Midia> midia) { midia_ = std::move(midia); }
  Midia* midia() const { return midia_.get(); }
  void defineFormas(Forma forma);
  void defineCabecalho(std::unique_ptr<CabecalhoDeclaracao> cab) { cab_ = std::move(cab); }
  CabecalhoDeclaracao* cabecalho() const { return cab_.get(); }
  void defineNomeVolume(std::string_view caminho) { nomeVolume_.emplace(caminho); }
  void soRecibo(bool s) { soRecibo_ = s; }

  std::uint64_t orcamento() const { return orcamento_; }
  void defineOrcamento(std::uint64_t o) { orcamento_ = o; }
  int volumeAtual() const { return volume_; }
  void defineVolumeAtual(int v) { volume_ = v; }
  // Renames a declaration container's path to volume n; backups keep one name.
  void nomeDoVolume(int volume, std::string& caminho) const;
  const CabecalhoVolume& cabecalhoVolume() const { return cabVol_; }
  const RegistroEntrada& entrada() const { return entrada_; }
  bool legado() const { return legado_; }

  // Sums the sizes of the queued files into the total; false when one is missing.
  bool somaTamanhos();
  bool compactaArquivos();
  bool descompactaArquivos();

  // Volume handling used by the declaration exports.
  bool abreVolumeLeitura();
  void fechaVolumeLeitura();
  bool garantePrimeiroVolume();
  bool reconheceFormato();
  bool leCabecalhoVolume();
  bool leRegistroEntrada();
  bool volumeEsgotado() const;
  bool gravaCabecalhoNoInicio();
  // Room for what is left to unpack in the working folder: when there is
  // not, one box names the room needed and the room free, and false.
  bool temEspaco();

  // Unpacks the current entry into the working folder (after leRegistroEntrada).
  // The file stays under a temporary name until confirmaSaidas().
  bool descompactaEntrada(bool& crcConfere);
  // Puts every unpacked file in place; the ones of a failed run are removed.
  bool confirmaSaidas();

private:
  static unsigned leCompactacao(char* buf, unsigned* size, void* param);
  static void gravaCompactacao(char* buf, unsigned* size, void* param);
  static unsigned leDescompactacao(char* buf, unsigned* size, void* param);
  static void gravaDescompactacao(char* buf, unsigned* size, void* param);

  bool abreProximoVolumeGravacao();
  bool fechaVolumeGravacao(bool mais);
  bool gravaRegistroEntrada(const std::string& nome, std::uint64_t tamanho);
  bool finalizaTrecho(bool continuado);
  std::string nomeArmazenado(const std::string& caminho) const;
  std::uint64_t offsetCabecalhoVolume() const { return ehDeclaracao() && cab_ ? cab_->tamanho() : 0; }
  bool contaCrcDeclaracao() const;
  void corrompido();
  // The refusal of the archive being read, in the clerk's words.
  void danificado(const QString& motivo = {});
  // Walks the pieces of the volume just opened, before any of them is
  // unpacked: each name, end and size must be one the volume can hold and
  // the working folder can take; false (told) when one is not.
  bool examinaVolume();
  // The header record of a delivery file's first volume carries its own
  // checksum over the file's name and the record.
  bool registroProprioConfere() const;

  Tipo tipo_;
  std::string caminhoArquivo_;
  std::string pastaTrabalho_;
  int volume_ = 1;
  std::uint64_t orcamento_ = 0;
  std::uint64_t inicioTrecho_ = 0;
  std::uint32_t crc_ = 0;
  CabecalhoVolume cabVol_;
  RegistroEntrada entrada_;
  std::unique_ptr<Midia> midia_;
  std::unique_ptr<CabecalhoDeclaracao> cab_;
  std::optional<NomeVolume> nomeVolume_;
  WorkArea* work_;

  // the work file: the source while packing, the output while unpacking
  std::FILE* trabalho_ = nullptr;
  std::unique_ptr<platform::AtomicFile> saidaAtual_;  // owns trabalho_ while unpacking
  std::vector<std::unique_ptr<platform::AtomicFile>> saidas_;
  std::string nomeFonte_;
  std::uint64_t posTrabalho_ = 0;
  std::uint64_t limiteSaida_ = 0;
  std::string registroLido_;  // the header record as the volume holds it
  std::vector<std::string> nomesVistos_;  // names begun so far (upper case)
  std::string continua_;  // the file whose data go on in the next volume
  std::uint64_t somaTamanhos_ = 0;  // sizes of the files begun so far
  std::uint64_t totalVolume1_ = 0;
  bool cabecalhoPendente_ = false;
  bool soRecibo_ = false;
  bool legado_ = false;
  bool corrompido_ = false;
};

} // namespace vesknet
