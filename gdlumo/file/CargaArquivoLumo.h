#pragma once
// Loading of the records of a declaration file into the work tables
// Te8resp (header and trailer), Te8emp (establishments) and Te8vinc
// (employee links) of a database folder, field by field through the field
// tables of the layout in use. The structure checker calls it for each
// record that passed its checks. Code-table texts come from the tables the
// code-table data module holds open. Records are CP1252 bytes.
#include "gdlumo/file/CamposArquivoLumo.h"
#include "gdlumo/file/NomeCampo.h"
#include "platform/table/Database.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::table {
class Table;
}

namespace gdlumo {

// What an employee-link row takes from its establishment and the run.
struct ContextoVinculo {
  std::string anoArmazenado;   // AnBase of the establishment's rows
  std::string inscricao;       // columns 7-20 as read by the walk
  std::string prefixo;         // columns 21-22
  std::string ceiVinculado;    // CoCgcVinculado of the establishment
  std::string tipoInscricao;   // InInscrEstabelecimento of the establishment
  bool zeraValores = false;    // import of another year: fixed values instead
};

class CargaArquivoLumo {
public:
  CargaArquivoLumo(const std::filesystem::path& pastaBanco, const TArquivoLumoTipoZero& zero,
                   const TArquivoLumoTipoUm& um, const TArquivoLumoTipoDois& dois, const TArquivoLumoTipoNove& nove,
                   bool leiauteAnterior);
  ~CargaArquivoLumo();
  CargaArquivoLumo(const CargaArquivoLumo&) = delete;
  CargaArquivoLumo& operator=(const CargaArquivoLumo&) = delete;

  // CriaTabelasTrabalho: Te8emp (fields and indexes of Bd8emp), Te8vinc
  // (fields of Bd8vinc and its eleven-field primary index "Te8vinc") and
  // Te8resp (fields of Bd8resp), empty and open. Errors propagate.
  void CriaTabelas();

  void CarregaCabecalho(std::string_view registro);
  void CarregaEstabelecimento(std::string_view registro, const std::string& anoArmazenado,
                              const std::string& ceiVinculado);
  // Writes the link and foreign-employee counts into the row of the last
  // establishment loaded.
  void FechaEstabelecimento(int vinculos, int estrangeiros);
  // Sequence number (NuSequencialRegistro) of an establishment already
  // loaded with that year, CNPJ/CEI and prefix.
  std::optional<std::string> SequenciaEstabelecimento(const std::string& ano, const std::string& inscricao,
                                                      const std::string& prefixo);
  void CarregaVinculo(std::string_view registro, const ContextoVinculo& contexto);
  void CarregaTrailer(std::string_view registro);

  // Commits and closes the tables; with `exclui` removes them.
  void Fecha(bool exclui);

private:
  class Linha;
  std::string texto(platform::table::Table* codigos, std::string_view chave, std::string_view campo,
                    size_t limite);

  platform::table::Database banco_;
  const TArquivoLumoTipoZero& zero_;
  const TArquivoLumoTipoUm& um_;
  const TArquivoLumoTipoDois& dois_;
  const TArquivoLumoTipoNove& nove_;
  bool anterior_;
  std::unique_ptr<platform::table::Table> resp_, emp_, vinc_;
  std::unique_ptr<Linha> linhaResp_, linhaEmp_, linhaVinc_;
  bool estabelecimentoAtual_ = false;
  // Code-table texts already looked up in this run, per table and code.
  std::unordered_map<const void*, std::unordered_map<std::string, std::string>> textos_;
};

} // namespace gdlumo
