#pragma once
// One line of the income-statement file that the import reads besides the
// declaration text: a beneficiary's exempt amounts and the complementary
// information of its income statement, handed out by field number.

#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class TMonetario;

class TRegistroComprovante {
public:
  TRegistroComprovante();
  ~TRegistroComprovante();
  TRegistroComprovante(const TRegistroComprovante&) = delete;
  TRegistroComprovante& operator=(const TRegistroComprovante&) = delete;

  // Stores the line without its trailing blanks.
  void AtribuiLinha(std::string_view linha);
  const std::string& Linha() const { return linha_; }
  // More than 220 characters once trailing blanks are gone.
  bool LinhaCompleta() const { return linha_.size() > 220; }
  bool LinhaVazia() const { return linha_.empty(); }
  // The slice from a 1-based column (shorter or empty past the end).
  void ObtemTrecho(int coluna, int largura, std::string& texto) const;
  // The raw slice of fields 1 and 5 to 13; any other number leaves texto.
  void ObtemCampo(int campo, std::string& texto) const;
  // The 15-column amount from a column as "1234,56" when it reads as an
  // amount, else the raw slice.
  void ObtemValorMonetario(int coluna, std::string& texto);
  // Fields 1, 11 and 13 raw; 5 to 10 and 12 as amounts; any other number
  // leaves texto.
  void ObtemCampoValor(int campo, std::string& texto);

private:
  std::string linha_;
  std::unique_ptr<TMonetario> valor_;
};

} // namespace vesk
