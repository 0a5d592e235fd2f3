#pragma once
// The handler of exceptions that nobody handled. Database and run-time
// faults are shown with a request to report every item of the message to
// the help desk, and the program then ends; an engine error 10756 while a
// data-bound lookup combo box has the focus is ignored. A file error that a
// caller could have reported is shown and the program goes on.
//
// Failures of the table layer (platform::table::TableError) count as engine
// errors when they carry the engine's result code, else as database errors.
//
// The main window routes the application's exceptions here (from its
// notify() override); the writer, the hash step, the retification wizard and
// the employee form call TrataExcecao or MostraErroBDE from their own catch
// blocks. Texts are CP1252.

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::table {
class TableError;
}

namespace gdlumo {

// A database error that is not the engine's own (a failed post, a closed
// dataset).
class ErroBancoDados : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One error record of the engine: a 16-bit code (high byte the category) and
// the engine's text for it.
struct RegistroErroMotor {
  int codigo = 0;
  std::string texto;
};

// An error of the database engine with its list of error records, the last
// one being the error itself.
class ErroMotor : public ErroBancoDados {
public:
  explicit ErroMotor(std::vector<RegistroErroMotor> registros);
  const std::vector<RegistroErroMotor>& registros() const { return registros_; }

private:
  std::vector<RegistroErroMotor> registros_;
};

// Engine error shown while a lookup combo box has the focus: ignored there.
constexpr int kErroMotorComboPesquisa = 10756;

// Every box that ends the program calls this; by default it asks the
// application to quit once the current event has finished. An empty
// function restores the default.
void DefineEncerramento(std::function<void()> encerra);
// Whether the focused control is a data-bound lookup combo box; by default a
// combo box whose property "comboPesquisa" is true.
void DefineTesteComboPesquisa(std::function<bool()> teste);
// The engine's own text of an error code; by default none, and the text the
// error record carries is shown instead.
void DefineTextoErroMotor(std::function<std::string(int codigo)> texto);

void TrataExcecao(const std::exception& excecao);
// For catch (...): a null pointer shows nothing.
void TrataExcecao(std::exception_ptr excecao);

void MostraErroBDE(const ErroMotor& erro);
// A failure of the table layer: one with an engine result code is shown as an
// engine error of that code and the layer's text, one without as "Erro
// DataBase.".
void MostraErroBDE(const platform::table::TableError& erro);
void MostraErroDataBase(const std::exception& erro);
void MostraErroFatal(const std::exception& erro);

std::string ObtemTextoErroBDE(int codigo);
// Text of the code's category (its high byte).
std::string ObtemTextoCategoriaBDE(int codigo);

} // namespace gdlumo
