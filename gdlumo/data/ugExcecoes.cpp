/*
 * Turns an exception into a message box in CP1252 and, unless it is a file error, asks the program
 * to end. TrataExcecao picks the box by the exception's dynamic type; table failures with a result
 * code are rewrapped as engine errors so that both share one layout. Replaceable hooks held in
 * globals supply the way to end, the focus test and the engine's texts, each with a fallback when
 * empty. By default the end is only queued, so control still returns to the caller after the box.
 */
#include "gdlumo/data/ugExcecoes.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/TableTypes.h"

#include <QApplication>
#include <QComboBox>
#include <QMetaObject>
#include <QWidget>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ios>

namespace gdlumo {
namespace {

// LF CR LF CR "Erro não previsto." LF CR "Contatar a CATLUMO ..." (CP1252).
const std::string kFecho = "\n\r\n\rErro n\xE3o previsto.\n\rContatar a CATLUMO comunicando todos os itens da mensagem.";

// Set by the Define functions. Each is tested before use, because calling an empty std::function
// throws std::bad_function_call.
std::function<void()> gEncerra;
std::function<bool()> gTesteCombo;
std::function<std::string(int)> gTextoMotor;

void encerra() {
  if (gEncerra) {
    gEncerra();
    return;
  }
  // Queued, so quit runs from the event loop and not inside the handler: the code that showed the
  // box still returns normally. Without an application object nothing is done.
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool focoEmComboPesquisa() {
  if (gTesteCombo) return gTesteCombo();
  auto* foco = QApplication::focusWidget();
  // With no focused widget the cast gives null and the property is not read.
  return qobject_cast<QComboBox*>(foco) && foco->property("comboPesquisa").toBool();
}

void caixaErro(const std::string& texto) {
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = platform::DialogType::Error;
  r.buttons = platform::Button::Ok;
  platform::dialogs().message(r);
}

void erroDataBase(const std::string& mensagem) {
  platform::dialogs().beep();
  caixaErro("Erro DataBase.\n\r\n\r" + mensagem + kFecho);
  encerra();
}

void erroFatal(const std::string& mensagem) {
  caixaErro("Erro fatal.\n\r\n\r" + mensagem + kFecho);
  encerra();
}

// A failed read or write of a file: the operation is lost, the program and
// its data are not.
void erroArquivo(const std::string& mensagem) { caixaErro("Erro de arquivo.\n\r\n\r" + mensagem); }

// The files named, then the cause in the clerk's words.
std::string textoArquivo(const std::filesystem::filesystem_error& e) {
  std::string texto;
  // An operation on one file leaves path2 empty. Two paths come out quoted with a blank between
  // them, then a colon and the cause.
  for (const auto* p : {&e.path1(), &e.path2()})
    if (!p->empty())
      texto.append(texto.empty() ? "" : " ").append("\"").append(platform::utf8ToCp1252(p->string())).append("\"");
  std::string causa = platform::TextoCausa(e.code().value()) + ".";
  // The cause opens the sentence only when no path precedes it, hence the capital. causa[0] exists
  // even for an empty cause, thanks to the full stop added above. The cast is needed because
  // toupper is undefined for negative values, which CP1252 accents are where char is signed.
  if (texto.empty()) causa[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(causa[0])));
  return texto + (texto.empty() ? "" : ": ") + causa;
}

// Keeps the low 16 bits, so a negative code compares and prints in its unsigned form: -1 becomes
// 65535.
int codigo16(int codigo) { return codigo & 0xFFFF; }

// The engine's own text wins; the record's text serves when there is no hook or the hook answers
// with an empty string.
std::string textoDoRegistro(const RegistroErroMotor& r) {
  std::string t = ObtemTextoErroBDE(codigo16(r.codigo));
  return t.empty() ? r.texto : t;
}

std::string mensagemDe(const std::vector<RegistroErroMotor>& registros) {
  return registros.empty() ? std::string() : registros.back().texto;
}

} // namespace

// The base is built first, from the last record's text, and only then is the vector moved into the
// member. An empty list gives an empty what().
ErroMotor::ErroMotor(std::vector<RegistroErroMotor> registros)
    : ErroBancoDados(mensagemDe(registros)), registros_(std::move(registros)) {}

void DefineEncerramento(std::function<void()> f) { gEncerra = std::move(f); }
void DefineTesteComboPesquisa(std::function<bool()> f) { gTesteCombo = std::move(f); }
void DefineTextoErroMotor(std::function<std::string(int)> f) { gTextoMotor = std::move(f); }

std::string ObtemTextoErroBDE(int codigo) { return gTextoMotor ? gTextoMotor(codigo) : std::string(); }

// The high byte alone is looked up as a code: 10756 is $2A04, so the text asked for is that of 42.
std::string ObtemTextoCategoriaBDE(int codigo) { return ObtemTextoErroBDE(codigo16(codigo) >> 8); }

void MostraErroBDE(const ErroMotor& erro) {
  const auto& registros = erro.registros();
  if (registros.empty()) {
    MostraErroDataBase(erro);
    return;
  }
  int c = codigo16(registros.back().codigo);
  // Leaves without a box and without ending the program, so this test must stay ahead of the beep
  // and of encerra.
  if (c == kErroMotorComboPesquisa && focoEmComboPesquisa()) return;
  std::string t1 = textoDoRegistro(registros.back());
  std::string t2;
  // The record before the last adds its text only when its code differs, so one code is not
  // explained twice. Older records are not shown.
  if (registros.size() >= 2 && codigo16(registros[registros.size() - 2].codigo) != c)
    t2 = "\r\n" + textoDoRegistro(registros[registros.size() - 2]);
  char codigo[32];
  // c is at most 65535, so the result has 14 characters and fits: 10756 gives " 10756 : $2A04".
  std::snprintf(codigo, sizeof codigo, "%6d : $%.4X", c, static_cast<unsigned>(c));
  std::string texto = "Erro BDE " + std::string(codigo) + "\r\n" + ObtemTextoCategoriaBDE(c) + "\r\n" + t1 + t2 + kFecho;
  platform::dialogs().beep();
  caixaErro(texto);
  encerra();
}

void MostraErroBDE(const platform::table::TableError& erro) {
  if (erro.code() == 0) {
    MostraErroDataBase(erro);
    return;
  }
  // One record only, so no second text appears; the focus exception for 10756 applies here too.
  MostraErroBDE(ErroMotor({{erro.code(), erro.what()}}));
}

void MostraErroDataBase(const std::exception& erro) { erroDataBase(erro.what()); }

void MostraErroFatal(const std::exception& erro) { erroFatal(erro.what()); }

void TrataExcecao(const std::exception& excecao) {
  // ErroMotor derives from ErroBancoDados, so it has to be tested first or its codes would be lost
  // in the plain database box. The file tests must precede the last branch, which ends the
  // program.
  if (auto* motor = dynamic_cast<const ErroMotor*>(&excecao)) MostraErroBDE(*motor);
  else if (auto* tabela = dynamic_cast<const platform::table::TableError*>(&excecao)) MostraErroBDE(*tabela);
  else if (dynamic_cast<const ErroBancoDados*>(&excecao)) MostraErroDataBase(excecao);
  else if (auto* arquivo = dynamic_cast<const std::filesystem::filesystem_error*>(&excecao))
    erroArquivo(textoArquivo(*arquivo));
  else if (dynamic_cast<const std::ios_base::failure*>(&excecao)) erroArquivo(excecao.what());
  else MostraErroFatal(excecao);
}

void TrataExcecao(std::exception_ptr excecao) {
  if (!excecao) return;
  try {
    // Rethrowing gives the stored exception a type to catch again. One not derived from
    // std::exception has no text and is shown as fatal with an empty message.
    std::rethrow_exception(excecao);
  } catch (const std::exception& e) {
    TrataExcecao(e);
  } catch (...) {
    erroFatal({});
  }
}

} // namespace gdlumo
