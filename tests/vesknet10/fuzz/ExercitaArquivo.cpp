#include "ExercitaArquivo.h"

#include "platform/windows/Dialogs.h"
#include "vesknet10/Confianca.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Vesknet10.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace vesknetfuzz {

namespace fs = std::filesystem;

namespace {

// Boxes an export may show: a question answered OK that comes back again
// and again past these is one that never ends.
constexpr int kCaixas = 8;

// Takes the place of the program's dialogs for as long as it lives and counts the boxes, so no run
// waits for a person.
class Caixas : public platform::Dialogs {
public:
  Caixas() : anterior_(&platform::dialogs()) { platform::setDialogs(this); }
  // Puts back the dialogs found at the start. If those were this very object, nullptr goes in, so
  // that the registry does not keep pointing at it after its end.
  ~Caixas() override { platform::setDialogs(anterior_ == this ? nullptr : anterior_); }
  int message(const platform::MessageRequest& r) override {
    ++vistas;
    // Boxes 1 to 8 are answered OK or Yes. From the ninth on, a box that offers Cancel gets
    // Cancel, which breaks a question that keeps returning; one without Cancel is still answered
    // OK or Yes.
    if (vistas <= kCaixas || !(r.buttons & platform::Button::Cancel)) {
      if (r.buttons & platform::Button::Ok) return platform::Result::Ok;
      if (r.buttons & platform::Button::Yes) return platform::Result::Yes;
    }
    return platform::Result::Cancel;
  }
  std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
  int vistas = 0;

private:
  platform::Dialogs* anterior_;
};

std::uint64_t tamanhoDaPasta(const fs::path& pasta) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    if (it->is_regular_file(e)) total += it->file_size(e);
  }
  return total;
}

} // namespace

std::string Exercita(const fs::path& pastaC, const std::uint8_t* dados, std::size_t tamanho) {
  std::error_code ec;
  const fs::path pasta = pastaC / "F";
  fs::remove_all(pasta, ec);
  fs::create_directories(pasta, ec);
  // The same bytes stand for the next volume too, so that a header that
  // says more volumes follow is followed.
  for (const char* nome : {"X.DEC", "X-V02.DEC"}) {
    std::ofstream f(pasta / nome, std::ios::binary);
    f.write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
  }
  // What the bytes could ever give back, with room for the settings written
  // beside the receipt's.
  const std::uint64_t limite = vesknet::limiteExpansao(tamanho) * 2 + 4096;
  std::string falhas;
  const auto confere = [&](const char* exportacao, int resultado, std::initializer_list<int> validos,
                           const Caixas& caixas) {
    bool valido = false;
    for (int v : validos) valido = valido || v == resultado;
    if (!valido) falhas += std::string(exportacao) + " answered " + std::to_string(resultado) + "\n";
    if (caixas.vistas > kCaixas) falhas += std::string(exportacao) + " asked " + std::to_string(caixas.vistas) + " boxes\n";
    // The two input copies lie in the same folder, hence the extra 2 * tamanho: 200 bytes for an
    // input of 100. The sum covers the whole folder, so what earlier exports left there counts
    // too.
    if (tamanhoDaPasta(pasta) > limite + 2 * tamanho)
      falhas += std::string(exportacao) + " wrote " + std::to_string(tamanhoDaPasta(pasta)) + " bytes\n";
  };
  const auto roda = [&](const char* exportacao, std::initializer_list<int> validos, auto chamada) {
    // The list belongs to the library's shared state and would otherwise carry over from one
    // export to the next.
    vesknet::estado().listaArquivos.clear();
    Caixas caixas;
    const int r = chamada();
    confere(exportacao, r, validos, caixas);
  };
  roda("Descomprimir", {0, 1, 2}, [] { return Descomprimir("C:\\F\\X.DEC", "C:\\F\\S1", nullptr); });
  roda("DescomprimirVesk", {0, 1, 2}, [] { return DescomprimirVesk("C:\\F\\X.DEC", "C:\\F\\S2", nullptr); });
  roda("DescomprimirReciboVesk", {0, 1, 2}, [] { return DescomprimirReciboVesk("C:\\F\\X.DEC", "C:\\F\\S3", nullptr); });
  roda("Validacao", {0, 1, 8}, [] {
    char crc1[11] = {}, crc2[11] = {}, resultado[5] = {};
    return Validacao("C:\\F\\X.DEC", "C:\\F\\S4\\T.TXT", 0, crc1, crc2, resultado, 0);
  });
  // 105 belongs to the set because the same bytes may ask for further volumes until Caixas answers
  // Cancel.
  roda("LEGADO::DescomprimirLegado", {0, 3, 105}, [] {
    char arquivo[] = "C:\\F\\X.DEC", destino[] = "C:\\F\\S5";
    return LEGADO::DescomprimirLegado(arquivo, destino, 1);
  });
  roda("LEGADO::EhMultiVolume", {0, 1}, [] {
    char arquivo[] = "C:\\F\\X.DEC";
    return LEGADO::EhMultiVolume(arquivo);
  });
  // Nothing anywhere but the archive and the folders given.
  for (fs::recursive_directory_iterator it(pastaC, ec), fim; !ec && it != fim; it.increment(ec)) {
    const fs::path relativo = fs::relative(it->path(), pastaC, ec);
    // The first part of the relative path decides: F and all below it pass, while a file at
    // OUTRO/A.TXT gives OUTRO and is reported.
    const std::string primeiro = relativo.begin() == relativo.end() ? std::string() : relativo.begin()->string();
    if (primeiro != "F") falhas += "written outside its folders: " + relativo.string() + "\n";
  }
  fs::remove_all(pasta, ec);
  return falhas;
}

} // namespace vesknetfuzz
