/*
 * Puts the platform layer's settings, files, desktop and printing behind small calls that report
 * failure as false or an empty result and, in several cases, with a message box. The free file
 * functions wrap the methods of ArquivoTexto and ArquivoRegistros: opening goes through
 * ComTentativas, which repeats the attempt while the user answers Yes, and line reads and writes
 * let window events run after each line. Text being written sits in an AtomicFile until Fecha
 * commits it, so a caller who must know that it was stored has to check what Fecha answers.
 */
#include "vesk2010/model/comum/Utilitarios.h"

#include "platform/text/Cp1252.h"
#include "platform/processes/Desktop.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/IniFile.h"
#include "platform/files/Paths.h"
#include "platform/files/WorkFolder.h"
#include "platform/text/Text.h"
#include "platform/printing/PrintJob.h"
#include "platform/causes/CausaSistema.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Erro.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>
#include <set>
#include <system_error>
#include <tuple>

namespace vesk {

// A const pointer at namespace scope is local to its file by default; the extern declaration in
// the header is what lets other files link to this one.
const char* const SiteOZT = "http://www.ozt.gov.br";

// ---------------------------------------------------------------- settings

fs::path TArquivoIni::Caminho() { return platform::resolveNoCase(platform::programFolder() / "Vesk2010.ini"); }

void TArquivoIni::LeValor(std::string_view secao, std::string_view chave, std::string& valor,
                          std::string_view padrao) {
  valor = platform::IniFile(Caminho()).read(secao, chave, padrao);
}

std::string TArquivoIni::LeValor(std::string_view secao, std::string_view chave, std::string_view padrao) {
  return platform::IniFile(Caminho()).read(secao, chave, padrao);
}

bool TArquivoIni::GravaValor(std::string_view secao, std::string_view chave, std::string_view valor) {
  platform::IniFile ini(Caminho());
  if (ini.write(secao, chave, valor)) return true;
  // Path and cause are asked of the same object that tried the write, because they describe that
  // attempt.
  AvisaAjustesNaoGravados(ini.path(), ini.failure());
  return false;
}

void AvisaAjustesNaoGravados(const fs::path& arquivo, const platform::IniFile::Failure& falha) {
  // Every later value would say the same: the clerk hears it once. Never
  // freed, so that nothing of it runs at the program's exit.
  static auto* ditos = new std::set<std::tuple<std::string, int, bool>>;
  // The key is path, error number and read-or-write stage, so the same file failing with another
  // error number is told again, while an exact repeat returns here.
  if (!ditos->insert({arquivo.string(), falha.error, falha.reading}).second) return;
  TErro::MostraMensagem(
      platform::TextoAjustesNaoGravados(falha.error, falha.reading, falha.existed, CaminhoExibido(arquivo)),
      TipoDialogo::Aviso);
}

// ---------------------------------------------------------------- folders

fs::path DiretorioPrograma() { return platform::programFolder(); }

// Removes every backslash at the end: "C:\DADOS\\" gives "C:\DADOS", "C:\" gives "C:" and a text
// of backslashes alone gives an empty one. Forward slashes stay.
std::string RetiraBarraFinal(std::string_view caminho) {
  std::string s(caminho);
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

bool DiretorioExiste(std::string_view caminho) {
  if (caminho.empty()) return false;
  // With an error_code, is_directory answers false for a path it cannot examine instead of
  // throwing.
  std::error_code ec;
  return fs::is_directory(platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(caminho))), ec);
}

// ---------------------------------------------------------------- files

bool ArquivoTexto::Cria(const fs::path& nome) {
  // Commits a file still being written under the earlier name. The answer is dropped and semNome_
  // is reset next, so a caller who cares about that file calls Fecha himself first.
  Fecha();
  semNome_ = false;
  nome_ = nome;
  novo_ = std::make_unique<platform::AtomicFile>();
  if (novo_->create(nome)) return true;
  // Without this, Aberto() would answer true for a file that was not created, and GravaLinha would
  // try to write to it.
  novo_.reset();
  return false;
}

bool ArquivoTexto::Abre(const fs::path& nome) {
  Fecha();
  semNome_ = false;
  // For reading, Nome() gives the path as resolved on disk; after Cria it gives the path as the
  // caller wrote it.
  nome_ = platform::resolveNoCase(nome);
  f_.open(nome_, std::ios::binary);
  return f_.is_open();
}

bool ArquivoTexto::Fecha() {
  if (f_.is_open()) f_.close();
  // Drops the end-of-file and error bits of the last reading, so Falhou() does not carry them over
  // to the next file.
  f_.clear();
  // The failure is kept in semNome_ because the object that knew of it is destroyed on the next
  // line. Calling Fecha again gives the same answer until Cria or Abre starts another file.
  if (novo_ && !novo_->commit()) semNome_ = true;
  novo_.reset();
  return !semNome_;
}

bool ArquivoTexto::GravaLinha(std::string_view linha) {
  if (!novo_) return false;
  return novo_->write(linha) && novo_->write("\r\n");
}

bool ArquivoTexto::LeLinha(std::string& linha) {
  linha.clear();
  // A last line without a line feed is still delivered; false comes only when nothing is left to
  // read.
  if (!f_.is_open() || !std::getline(f_, linha)) return false;
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  return true;
}

bool ArquivoTexto::Fim() {
  // Looks at the reading stream only, so a file made by Cria is at its end from the start.
  if (!f_.is_open()) return true;
  // Peeking finds the end before a read fails, so a loop testing Fim() first gets no extra empty
  // line, and an empty file ends at once.
  return f_.peek() == std::char_traits<char>::eof();
}

bool ArquivoRegistros::Abre(const fs::path& nome, std::size_t tamanhoRegistro) {
  if (f_.is_open()) f_.close();
  f_.clear();
  // A size of zero becomes 1, so TamanhoRegistro() can be used as a divisor.
  tamanho_ = tamanhoRegistro ? tamanhoRegistro : 1;
  f_.open(platform::resolveNoCase(nome), std::ios::binary);
  return f_.is_open();
}

namespace {

// Tries the operation while the user answers Yes to the retry question.
template <typename Op>
bool ComTentativas(const fs::path& nome, Op op) {
  // The number of attempts has no limit. The operation runs again from its beginning each time, so
  // it must bear being repeated after a failure.
  for (;;) {
    bool ok = op();
    platform::pumpEvents(true);
    if (ok) return true;
    std::string texto = "Não foi possível abrir o arquivo " + nome.string() + ". Tentar Novamente?";
    int r = platform::showMessage(QString::fromStdString(texto), platform::DialogType::Error,
                                  platform::Button::Yes | platform::Button::No);
    if (r != platform::Result::Yes) return false;
  }
}

} // namespace

bool CriaArquivoTexto(ArquivoTexto& arquivo, const fs::path& nome) {
  return ComTentativas(nome, [&] {
    // Inside the retry, so that a folder that could not be made is tried again too. Its result is
    // not looked at: Cria fails if the folder is still missing.
    if (nome.has_parent_path()) platform::ensureFolder(nome.parent_path());
    return arquivo.Cria(nome);
  });
}

bool AbreArquivoTexto(ArquivoTexto& arquivo, const fs::path& nome) {
  return ComTentativas(nome, [&] { return arquivo.Abre(nome); });
}

bool AbreArquivo(ArquivoRegistros& arquivo, const fs::path& nome, std::size_t tamanhoRegistro) {
  return ComTentativas(nome, [&] { return arquivo.Abre(nome, tamanhoRegistro); });
}

bool GravaLinha(ArquivoTexto& arquivo, std::string_view linha) {
  bool ok = arquivo.GravaLinha(linha);
  platform::pumpEvents();
  return ok;
}

bool LeLinha(ArquivoTexto& arquivo, std::string& linha) {
  bool ok = arquivo.LeLinha(linha);
  platform::pumpEvents();
  return ok;
}

bool FimArquivo(ArquivoTexto& arquivo, bool& erro) {
  // A file that is not open counts as an error here, whereas Fim() alone would call it ended. The
  // flag erro is only ever set, so the caller clears it before the loop.
  if (!arquivo.Aberto() || arquivo.Falhou()) {
    platform::showMessage(QStringLiteral("Erro de acesso ao arquivo."), platform::DialogType::Error);
    erro = true;
    return true;
  }
  bool fim = arquivo.Fim();
  platform::pumpEvents();
  return fim;
}

void LeInicioArquivo(const fs::path& nome, std::string& texto) {
  texto.clear();
  // Declared outside the lambda because the stream opened by the successful attempt is read after
  // it.
  std::ifstream in;
  bool ok = ComTentativas(nome, [&] {
    in.open(platform::resolveNoCase(nome), std::ios::binary);
    return in.is_open();
  });
  if (!ok) return;
  char buf[142];
  in.read(buf, sizeof buf);
  // A file shorter than the buffer makes the read fail, but gcount() still tells how many bytes
  // arrived. With no zero byte among them, find gives npos and the whole piece is kept.
  std::string_view lido(buf, static_cast<size_t>(in.gcount()));
  texto.assign(lido.substr(0, lido.find('\0')));
}

// ---------------------------------------------------------------- shell

bool NavegadorDisponivel(bool abrirSite) {
  bool disponivel = false;
  try {
    // The probe VESK.HTM is made in a folder of the program's own in the
    // program folder, never at that name beside the clerk's files: a file
    // of the clerk's named so stays as it is.
    platform::WorkFolder pasta;
    std::error_code ec;
    if (!pasta.make(DiretorioPrograma(), "VESK", [](std::string_view nome) { return nome == "VESK.HTM"; }, ec) ||
        !pasta.makeFile("VESK.HTM", ec))
      return false;
    disponivel = platform::webBrowserAvailable();
    // When the site is asked for, the answer is no longer whether a browser exists but whether the
    // address was opened.
    if (disponivel && abrirSite) {
      platform::BusyCursor cursor;
      disponivel = platform::openWithDesktop(QUrl(QString::fromLatin1(SiteOZT)));
    }
  } catch (...) {
  }
  return disponivel;
}

bool AbreDocumento(std::string_view nome) {
  // fromUserInput takes a local path as well as a web address, so both can be passed in.
  return platform::openWithDesktop(QUrl::fromUserInput(platform::cp1252ToQString(nome)));
}

// ---------------------------------------------------------------- printers

std::string ImpressoraPadrao() {
  // Jobs sent to PDF files (SUITE_PRINT_TO_PDF) have that destination for
  // their default printer.
  if (const QString pdf = qEnvironmentVariable(platform::kPrintToPdfVariable); !pdf.isEmpty())
    return platform::qstringToCp1252(QStringLiteral("PDF,") + pdf + QStringLiteral(","));
  QPrinterInfo p = QPrinterInfo::defaultPrinter();
  if (p.isNull() || p.printerName().isEmpty()) return {};
  // Three parts parted by commas: name, model, location. A printer with neither model nor location
  // gives "Laser1,,", so the commas are there even when the parts are empty.
  return platform::qstringToCp1252(p.printerName() + "," + p.makeAndModel() + "," + p.location());
}

bool ImpressoraIndisponivel() {
  if (platform::printingToPdf()) return false;
  QPrinterInfo p = QPrinterInfo::defaultPrinter();
  // Only the error state counts as unavailable; a printer busy with another job is available.
  return p.isNull() || p.state() == QPrinter::Error;
}

namespace {

struct Papel {
  int codigo;
  QPageSize::PageSizeId id;
};

// Searched by page size to find the code. Codes 2 and 10 have no row, so CodigoPapel does not
// return them.
constexpr Papel kPapeis[] = {
    {1, QPageSize::Letter},     {3, QPageSize::Tabloid}, {4, QPageSize::Ledger},    {5, QPageSize::Legal},
    {6, QPageSize::Statement},  {7, QPageSize::Executive}, {8, QPageSize::A3},      {9, QPageSize::A4},
    {11, QPageSize::A5},        {12, QPageSize::JisB4},  {13, QPageSize::JisB5},    {14, QPageSize::Folio},
    {24, QPageSize::AnsiC},     {25, QPageSize::AnsiD},  {26, QPageSize::AnsiE},
};

} // namespace

int CodigoPapel(const QPrinter& impressora) {
  auto id = impressora.pageLayout().pageSize().id();
  for (const auto& p : kPapeis)
    if (p.id == id) return p.codigo;
  // Zero stands for a size without a row in the table.
  return 0;
}

void AjustaPapel(QPrinter& impressora) {
  int codigo = CodigoPapel(impressora);
  // A5 (11) is kept, while A6, which has no code and gives 0, is changed to Letter. Letter itself
  // (1) is outside both ranges and is merely set again.
  bool aceito = (codigo >= 2 && codigo <= 14) || (codigo >= 24 && codigo <= 26);
  if (!aceito) impressora.setPageSize(QPageSize(QPageSize::Letter));
}

// ---------------------------------------------------------------- windows

std::string TituloPrincipal(std::string_view nome) {
  // The literal is UTF-8 in the source, while the caption is put together in CP1252.
  const std::string versao = platform::utf8ToCp1252("Versão 1.0");
  // The name as it reads, with no blanks around it.
  const std::string_view aparado = platform::trim(nome);
  if (aparado.empty()) return "Vesk 2010 - " + versao;
  return "Vesk 2010 - " + std::string(aparado) + " - " + versao;
}

void AvisoDeclaracaoInexistente(int tipo) {
  const char* lugar = tipo == 0 ? "CPF/CNPJ" : tipo == 1 ? "Nome/Nome Empresarial" : "Ano";
  std::string texto = TErro::ObtemMensagem(351);
  auto pos = texto.find("%s");
  // Only the first marker is replaced, and a text without one is shown as it stands. The inserted
  // words are plain ASCII, so they fit the CP1252 text.
  if (pos != std::string::npos) texto.replace(pos, 2, lugar);
  platform::showMessage(platform::cp1252ToQString(texto), platform::DialogType::Warning, platform::Button::Ok);
}

} // namespace vesk
