#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"

#include "platform/Paths.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace vesk {

namespace {

void Atributo(std::string& saida, const char* nome, const std::string& valor) {
  saida += ' ';
  saida += nome;
  saida += "=\"";
  for (unsigned char c : valor) {
    switch (c) {
      case '&': saida += "&amp;"; break;
      case '<': saida += "&lt;"; break;
      case '>': saida += "&gt;"; break;
      case '"': saida += "&quot;"; break;
      default:
        if (c < 0x20)
          saida += "&#" + std::to_string(c) + ";";
        else
          saida += static_cast<char>(c);
    }
  }
  saida += '"';
}

} // namespace

std::filesystem::path ArquivoVerifica() { return platform::resolveNoCase(DiretorioDados() / "Verifica.xml"); }

int GravaListaVerifica(const std::filesystem::path& arquivo, const std::vector<LinhaPendencia>& linhas) {
  std::string texto = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Verifica>\r\n";
  texto.reserve(texto.size() + linhas.size() * 120);
  for (const LinhaPendencia& l : linhas) {
    texto += "<Linha";
    Atributo(texto, "DESCRICAO", l.descricao.substr(0, TamanhoDescricaoPendencia));
    Atributo(texto, "A_QUEM_PERTENCE", l.aQuemPertence);
    Atributo(texto, "QUEM_EH", l.quemEh);
    Atributo(texto, "GRAVIDADE", std::to_string(l.gravidade));
    Atributo(texto, "OBJETO", std::to_string(l.objeto));
    texto += "/>\r\n";
  }
  texto += "</Verifica>\r\n";
  std::error_code ec;
  std::filesystem::create_directories(arquivo.parent_path(), ec);
  std::filesystem::path temporario = arquivo;
  temporario += ".tmp";
  // The system's own calls, so that the clerk is told what it refused.
  const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int erro = 0;
  for (std::size_t feito = 0; feito < texto.size() && !erro;) {
    const ssize_t n = ::write(fd, texto.data() + feito, texto.size() - feito);
    if (n > 0) feito += static_cast<std::size_t>(n);
    else if (n == 0) erro = EIO;
    else if (errno != EINTR) erro = errno;
  }
  if (::close(fd) != 0 && !erro) erro = errno;
  if (!erro && ::rename(temporario.c_str(), arquivo.c_str()) != 0) erro = errno;
  if (erro) std::filesystem::remove(temporario, ec);
  return erro;
}

} // namespace vesk
