#pragma once
// The 376-byte header record that opens every delivery file and each of its
// volumes: this class builds its first 374 characters; the compression
// library adds CR LF and stamps the checksum, volume and count fields. Two
// modes: generation (a declaration of the database, origin "1") and
// analysis (an outside text the driver has just read, origin "2").

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ArquivoTexto;
class TColecaoVesk;
class TEstadoGeracao;
class TListaDeFundoClubes;
class TVesk;

class TRegistroCabecalho {
public:
  static constexpr int Tamanho = 374;

  // Generation mode. For a legal entity the establishment of the CNPJ order
  // (the declaration's own when the order is empty) is looked up in the
  // catalogue for the responsible CPF, the type and the special situation; a
  // missing one leaves them empty. The removable-disk flag is not used.
  static TRegistroCabecalho CreateGeracao(TColecaoVesk& catalogo, TVesk& vesk, std::string_view estado,
                                          bool removivel, std::string_view ordemCnpj);
  // Analysis mode: every value from the declaration as read.
  static TRegistroCabecalho CreateAnalise(TVesk& vesk, std::string_view estado);

  void DefineEstado(std::string_view estado) { estado_ = std::string(estado.substr(0, 2)); }

  // Builds the 374 characters into registro: 0, or 180 when the record was
  // to be written into the text and could not be. The control total and the
  // beneficiary count come from estado; in generation mode the fund roots
  // too (taken and cleared), in analysis mode from the fund/club list.
  std::uint16_t MontaRegistro(TVesk& vesk, ArquivoTexto& texto, TListaDeFundoClubes& fundos, TEstadoGeracao& estado,
                              std::string& registro, std::string_view recibo);

  // Never set by either mode: the header does not belong to the text.
  bool GravaNoTexto = false;

private:
  TRegistroCabecalho() = default;

  char retificadora_ = '0';
  char encerramento_ = '1';
  std::string estado_;
  std::string nome_;
  std::string ni_;
  std::string cpf_;
  char tipoPessoa_ = '2';
  char indicador_ = '0';
  char origem_ = '1';
  // Event date (8) and type (1) as they go into the record.
  std::string evento_ = std::string(9, ' ');
};

} // namespace vesk
