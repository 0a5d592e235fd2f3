/*
 * Screens archive entries before unpacking and words the refusals shown to the user. The
 * motivoDoNome pair answers an empty string for an acceptable name and a reason otherwise, which
 * fits the motivo argument of recusaDanificado. The two recusa functions share estado(): they show
 * a box only while neither flag is set, and leave flagErro at 1.
 */
#include "vesknet10/Confianca.h"

#include "platform/text/Cp1252.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Utilitarios.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vesknet {

std::uint64_t limiteExpansao(std::uint64_t comprimidos) {
  // At 190 times the input the result still fits in 64 bits, because 518 * 8 / 22 is about 188.4.
  // Larger inputs saturate to UINT64_MAX instead of wrapping.
  constexpr std::uint64_t kMaximo = UINT64_MAX / 190;
  if (comprimidos >= kMaximo) return UINT64_MAX;
  // Dividing first drops a partial match, which the added 518 covers: 11 bytes are 88 bits, 4
  // whole matches, so 2072 + 518 = 2590.
  return comprimidos * 8 / 22 * 518 + 518;
}

QString motivoDoNome(std::string_view nome) {
  if (nome.empty()) return texto("contém um arquivo sem nome");
  if (!nomeArmazenadoSeguro(nome) || nome.back() == ' ' || nome.back() == '.')
    return texto("contém um arquivo de nome inválido, \"%s\"", nome);
  return {};
}

QString motivoDoNome(const RegistroEntrada& entrada) {
  const std::uint8_t* campo = entrada.bytes() + 1;
  const std::size_t comprimento = entrada.bytes()[0];
  // A length byte of 12 with a zero already at position 6 gives ate 6, and the mismatch refuses
  // the name.
  const std::size_t ate = strnlen(reinterpret_cast<const char*>(campo), 32);
  if (comprimento == 0 || ate == 0) return motivoDoNome(std::string_view());
  const std::string nome(reinterpret_cast<const char*>(campo), std::min<std::size_t>(comprimento, 32));
  // The field keeps a zero after the name: at most 31 characters, all of them the name's.
  if (comprimento > RegistroEntrada::kMaxNome || ate != comprimento)
    return texto("contém um arquivo de nome inválido, \"%s\"", nome);
  return motivoDoNome(nome);
}

std::string outroCaso(const std::string& pasta, const std::string& nome) {
  const std::filesystem::path achado = caminhoLocal(pasta + "\\" + nome);
  const std::string existente = platform::utf8ToCp1252(achado.filename().string());
  if (existente == nome) return {};
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link of that name still counts as present.
  if (!std::filesystem::exists(std::filesystem::symlink_status(achado, ec))) return {};
  return existente;
}

void recusaDanificado(std::string_view arquivo, const QString& motivo) {
  if (!estado().flagErro && !estado().flagCancelamento) {
    QString t = texto("O arquivo %s está danificado ou não foi gravado por este programa", arquivo);
    caixaErro(t + (motivo.isEmpty() ? QString(".") : ": " + motivo + "."));
  }
  estado().flagErro = 1;
}

void recusaOutroCaso(std::string_view arquivo, std::string_view nome, std::string_view pasta, std::string_view outro) {
  if (!estado().flagErro && !estado().flagCancelamento)
    caixaErro(texto("O arquivo %1 contém o arquivo %2 e a pasta %3 já tem o arquivo %4, cujo nome difere dele só em "
                    "maiúsculas e minúsculas. Nada foi descompactado.")
                  .arg(platform::cp1252ToQString(arquivo), platform::cp1252ToQString(nome),
                       platform::cp1252ToQString(pasta), platform::cp1252ToQString(outro)));
  estado().flagErro = 1;
}

QString textoTamanho(std::uint64_t bytes) {
  static const char* const unidades[] = {"bytes", "KB", "MB", "GB", "TB"};
  if (bytes < 1024) return QString::number(bytes) + " bytes";
  int u = 0;
  std::uint64_t inteiro = bytes;
  std::uint64_t resto = 0;
  while (u < 4 && inteiro >= 1024) {
    resto = inteiro % 1024;
    inteiro /= 1024;
    ++u;
  }
  QString numero;
  if (inteiro < 100) {
    // Cut, not rounded: 1536 bytes give 1 and a remainder of 512, so 5120 / 1024 = 5 and the text
    // is "1,5 KB".
    const std::uint64_t decimo = resto * 10 / 1024;
    numero = QString::number(inteiro) + "," + QString::number(decimo);
  } else {
    numero = QString::number(inteiro);
    // Dots go in from the right so earlier positions stay valid: 1023 becomes 1.023.
    for (int i = numero.size() - 3; i > 0; i -= 3) numero.insert(i, '.');
  }
  return numero + " " + unidades[u];
}

QString textoEspaco(std::uint64_t necessario, std::uint64_t livre, char unidade) {
  return texto("Espaço de disco insuficiente.") + "\n" +
         texto("São necessários %1 e há %2 livres na unidade %3:.")
             .arg(textoTamanho(necessario), textoTamanho(livre), QString(QChar(unidade)));
}

} // namespace vesknet
