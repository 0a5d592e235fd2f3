#pragma once
// Helpers that touch the machine: the settings file, the fixed folders, text
// and record files opened with a retry question, the browser, documents,
// and printers. They keep no state between calls.

#include "platform/files/AtomicFile.h"
#include "platform/files/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

class QPrinter;

namespace vesk {

namespace fs = std::filesystem;

// Vesk2010.ini in the program folder; every call opens and closes the file.
class TArquivoIni {
public:
  static void LeValor(std::string_view secao, std::string_view chave, std::string& valor, std::string_view padrao);
  static std::string LeValor(std::string_view secao, std::string_view chave, std::string_view padrao = {});
  static bool GravaValor(std::string_view secao, std::string_view chave, std::string_view valor);
  static fs::path Caminho();
};

// Tells the clerk, once in a run for each file and cause, that a settings
// file did not take what was written to it (a file that could not be read
// is kept as it was: IniFile).
void AvisaAjustesNaoGravados(const fs::path& arquivo, const platform::IniFile::Failure& falha);

fs::path DiretorioPrograma();
std::string RetiraBarraFinal(std::string_view caminho);
// Drive letters go through the drive table; an absent drive is no folder.
bool DiretorioExiste(std::string_view caminho);

// A text file read or written line by line. Lines are written with CRLF;
// reading accepts LF and CRLF. A file written replaces the one of its name
// when it is closed (Fecha, or the end of the object), never before.
class ArquivoTexto {
public:
  ArquivoTexto() = default;
  ~ArquivoTexto() { Fecha(); }
  ArquivoTexto(const ArquivoTexto&) = delete;
  ArquivoTexto& operator=(const ArquivoTexto&) = delete;

  bool Cria(const fs::path& nome);
  bool Abre(const fs::path& nome);
  // A file made by Cria takes its name here; false when it could not (the
  // name keeps what it had), and Falhou() says so from then on.
  bool Fecha();
  bool Aberto() const { return f_.is_open() || novo_; }
  bool GravaLinha(std::string_view linha);
  bool LeLinha(std::string& linha);
  bool Fim();
  bool Falhou() const { return f_.bad() || (novo_ && novo_->error()) || semNome_; }
  const fs::path& Nome() const { return nome_; }

private:
  std::ifstream f_;  // reads only: what is written goes through novo_
  std::unique_ptr<platform::AtomicFile> novo_;
  fs::path nome_;
  bool semNome_ = false;
};

// A file of fixed-size records, read only.
class ArquivoRegistros {
public:
  bool Abre(const fs::path& nome, std::size_t tamanhoRegistro);
  void Fecha() { f_.close(); }
  bool Aberto() const { return f_.is_open(); }
  std::size_t TamanhoRegistro() const { return tamanho_; }
  std::ifstream& Fluxo() { return f_; }

private:
  std::ifstream f_;
  std::size_t tamanho_ = 1;
};

// Open or create, asking "Tentar Novamente?" while the system refuses.
bool CriaArquivoTexto(ArquivoTexto& arquivo, const fs::path& nome);
bool AbreArquivoTexto(ArquivoTexto& arquivo, const fs::path& nome);
bool AbreArquivo(ArquivoRegistros& arquivo, const fs::path& nome, std::size_t tamanhoRegistro);
bool GravaLinha(ArquivoTexto& arquivo, std::string_view linha);
bool LeLinha(ArquivoTexto& arquivo, std::string& linha);
// End of file; a failed test shows "Erro de acesso ao arquivo.", sets erro
// and answers true so that reading loops end.
bool FimArquivo(ArquivoTexto& arquivo, bool& erro);
// The first 142 bytes of a file, up to the first zero byte.
void LeInicioArquivo(const fs::path& nome, std::string& texto);

// Shell and browser. A document or address that nothing on this machine can
// open is reported to the user in a message box (false).
bool NavegadorDisponivel(bool abrirSite);
bool AbreDocumento(std::string_view nome);
extern const char* const SiteOZT;

// Printers. While jobs go to PDF files (SUITE_PRINT_TO_PDF) that destination
// is the default printer, always available.
std::string ImpressoraPadrao();
bool ImpressoraIndisponivel();
void AjustaPapel(QPrinter& impressora);
// Paper code of the printer in the settings numbering (1 letter, 9 A4...).
int CodigoPapel(const QPrinter& impressora);

// The main window's caption for a declaration name (trimmed).
std::string TituloPrincipal(std::string_view nome);
void AvisoDeclaracaoInexistente(int tipo);

} // namespace vesk
