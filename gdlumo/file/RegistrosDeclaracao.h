#pragma once
// Records of the declaration file: 550 characters each (the writer adds the
// CR LF), type 0 header, 1 establishment, 2 employee link, 9 trailer. Fields
// come from the rows of the responsible, establishment and link tables, read
// by field name; texts are CP1252.
#include "gdlumo/file/NomeCampo.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace gdlumo {

constexpr int kTamanhoRegistro = 550;
constexpr int kTamanhoLinha = 552; // with CR LF

// The values of one row, by field name.
class FonteCampos {
public:
  virtual ~FonteCampos() = default;
  // The stored text of the field; empty for a blank or missing field. The
  // text stays valid until the next call on the same source.
  virtual std::string_view valor(std::string_view campo) const = 0;
};

// A row held in memory; field names compared without regard to case.
class CamposFixos : public FonteCampos {
public:
  CamposFixos() = default;
  CamposFixos(std::initializer_list<std::pair<const std::string, std::string>> valores);
  void define(std::string_view campo, std::string valor);
  std::string_view valor(std::string_view campo) const override;

private:
  MapaNomeCampo<std::string> valores_;
};

// What the header and the trailer take from the run and the settings.
struct ContextoGravacao {
  bool retificacao = false;
  bool arquivoCarregado = false; // written from the tables of a loaded file
  bool particionamento = false;  // a partition piece: " P", no hash
  std::string dataGravacao;      // DDMMYYYY, may be empty
  int anoBase = 2009;
  std::string versao = "2009.01.00";
  std::string crea;
  std::string digitoSistema = "0";
};

// Columns 224-231 (retification date) and 232-239 (generation date) of the
// header, from the flags of the run and the responsible row.
std::pair<std::string, std::string> DatasCabecalho(const ContextoGravacao& contexto, const FonteCampos& responsavel);

// `estabelecimento` is the 16 characters of CNPJ/CEI and prefix that the
// record repeats in columns 7-22.
std::string MontaRegistro0(const ContextoGravacao& contexto, const FonteCampos& responsavel,
                           std::string_view estabelecimento);
std::string MontaRegistro1(int sequencia, const ContextoGravacao& contexto, const FonteCampos& estabelecimento);
std::string MontaRegistro2(int sequencia, std::string_view estabelecimento, const FonteCampos& vinculo);
std::string MontaRegistro9(int sequencia, std::string_view estabelecimento, int registros1, int registros2,
                           const ContextoGravacao& contexto, const FonteCampos& responsavel);

// Columns 7-22 of record 1: CNPJ/CEI and prefix as written there.
std::string InscricaoPrefixo(const FonteCampos& estabelecimento);

// A table text as written in a column: ASCII letters upper-cased, control
// characters as blanks, padded with blanks to the width (a longer value is
// cut, so columns never shift).
std::string TextoColuna(std::string_view valor, int largura);
void AcrescentaColuna(std::string& destino, std::string_view valor, int largura);
// The same, or `padrao` when the value is blank after trimming (control
// characters count as blanks).
std::string TextoColunaOuPadrao(std::string_view valor, int largura, std::string_view padrao);

} // namespace gdlumo
