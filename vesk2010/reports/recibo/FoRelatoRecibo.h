#pragma once
// The delivery receipt of a delivery file: the declarant, the extract of
// the declaration's totals from its receipt settings (Recibo.ini), the
// establishments and funds informed, the person responsible, the
// observation, the access code and, after a verified signature, the
// authority's reception statement; when the receipt file carries a notice
// line, a fine notice and/or a summons follow, and after a notice the
// payment slip. Always printed directly, never previewed.
//
// ImprimeRelatoRecibo runs over the delivery files: their receipt settings
// (right after a writing, the file its work folder holds, named by the
// list's one entry; else unpacked again from each file), the receipt file beside each, its checks, then the
// printout or the check's message.

#include "vesk2010/reports/recibo/ArquivoRecibo.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class IniFile;
}

namespace vesk {

class TFoRelatoRecibo : public TFoRelato {
public:
  TFoRelatoRecibo();
  ~TFoRelatoRecibo() override;

  // Fills the receipt from the open receipt settings. False, with nothing
  // to print, when they cannot be a receipt's: a calendar year of digits
  // that is no four-digit year.
  bool PreencheDadosRecibo(const platform::IniFile& ini);
  // After a verified signature: the reception statement and the
  // observation.
  void MostraAssinatura(const TArquivoRecibo& rec);
  // What the receipt file adds whatever its checks: the certificate line
  // and the notice line (notice and/or summons).
  void DefineRecibo(const TArquivoRecibo& rec);

  // Prepares once to count the pages, then prints; then the payment slip
  // when a notice printed. False when the print failed.
  bool Imprime();


private:
  struct Rotulos;
  void MontaBandas();
  void AntesDeImprimir();
  bool ProximaLinha();
  bool PreencheLinha(const std::vector<std::pair<std::string, std::string>>& lista, std::size_t largura,
                     std::size_t& cursor);
  void PreparaNotificacao();
  void ImprimeBolk();

  std::unique_ptr<Rotulos> r_;
  // From the receipt settings.
  std::string ano_, exercicio_, declarante_, nome_, crc_, hash_, dataEvento_;
  std::optional<std::int64_t> anoNumero_;
  bool pessoaFisica_ = false;
  bool encerramento_ = false;
  std::vector<std::pair<std::string, std::string>> original_, retificadora_, anexos_;
  // Row state.
  std::size_t cursorOriginal_ = 0, cursorRetificadora_ = 0, cursorAnexos_ = 0;
  bool linhasPendentes_ = true, semLinhas_ = false;
  bool algumaLinha_ = false;
  // Signature and notice state of the file.
  bool assinada_ = false;
  bool notificacao_ = false, intimacao_ = false;
  std::string linhaNc_, dataRecepcao_, momentoRecepcao_;
  int paginaObservacao_ = 0;
  int totalPaginas_ = 0;
  bool linhaCabecalho_ = false;
};

// Entry routine. The delivery files are the program's paths (drive letter
// and backslashes, CP1252), as the finder of recorded files and the
// generation give them. jaExtraido: the one entry is the local path of the
// receipt settings of the file just written (arquivoGravado), in the
// writing's work folder; else each listed delivery file is unpacked again
// for them. Returns at once while a receipt run is
// going on.
void ImprimeRelatoRecibo(const std::vector<std::string>& arquivos, bool jaExtraido, const std::string& arquivoGravado);

} // namespace vesk
