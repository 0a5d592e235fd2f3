/*
 * Decides whether the receipt beside a delivery file may be printed and takes out the fields the
 * printout needs. Verifica reads the lines in order, fills its public fields on the way, and then
 * checks structure, CRC chain, declarant and signature in that order, stopping at the first that
 * fails. The fields are filled before the later checks, so a refused receipt can still leave them
 * set. The library is looked up only once the receipt's own contents have passed.
 */
#include "vesk2010/reports/recibo/ArquivoRecibo.h"

#include "platform/text/Cp1252.h"
#include "platform/files/IniFile.h"
#include "platform/processes/Library.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/valores/Ni.h"

#include <cstdio>
#include <fstream>

namespace vesk {

namespace fs = std::filesystem;

namespace {

// The CRC-32 of a text: the running register through the library's step,
// started with all ones and inverted at the end.
std::string Crc(const std::string& texto) {
  // A 32-bit value has at most ten decimal digits (4294967295), so the zero-padded text is ten
  // long for any input and compares directly with ten columns.
  const std::uint32_t c = CalculaCRCLinha(texto, 0xFFFFFFFFu) ^ 0xFFFFFFFFu;
  char t[16];
  std::snprintf(t, sizeof t, "%010u", static_cast<unsigned>(c));
  return t;
}

bool LeLinhaRec(std::ifstream& f, std::string& linha) {
  linha.clear();
  if (!std::getline(f, linha)) return false;
  // The file is opened in binary, so the carriage return of a CRLF ending is still here; left in
  // place it would lengthen the digits that end the RC line and fail the chain.
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  return true;
}

// Whole digits of a field of at most four, or false (the conversions stop
// there).
bool Inteiro(const std::string& texto, int& valor) {
  const auto lido = InteiroAte(texto, 9999);
  if (lido) valor = static_cast<int>(*lido);
  return lido.has_value();
}

std::string DoisDigitos(int v) {
  char t[8];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

} // namespace

std::string ColunasRecibo(const std::string& linha, std::size_t de, std::size_t ate) {
  std::string r;
  // The result has ate - de + 1 characters whatever the line's length: columns 3 to 5 of "ABCD"
  // give "CD" and a blank. Verifica's [0] on a one-column read relies on this.
  for (std::size_t i = de; i <= ate; ++i) r.push_back(i - 1 < linha.size() ? linha[i - 1] : ' ');
  return r;
}

bool ConfereCRCRecibo(const std::string& hc, const std::string& rc, const std::string& tc, const std::string& nc,
                      bool comNc) {
  std::string cadeia = ColunasRecibo(hc, 1, 16);
  bool ok = Crc(cadeia) == ColunasRecibo(hc, 17, 26);
  // The CRC digits stay out of the chain: only the text before them is appended, so the RC digits
  // cover HC 1-16 followed by RC 1-121.
  cadeia += ColunasRecibo(rc, 1, 121);
  // The RC line's digits run to its end: anything after column 131 fails.
  ok = ok && Crc(cadeia) == (rc.size() > 121 ? rc.substr(121, 99) : std::string());
  if (comNc) {
    cadeia += ColunasRecibo(nc, 1, 252);
    ok = ok && Crc(cadeia) == ColunasRecibo(nc, 253, 262);
  }
  cadeia += ColunasRecibo(tc, 1, 48);
  return ok && Crc(cadeia) == ColunasRecibo(tc, 49, 58);
}

FuncaoVA5 CarregaBibliotecaAssinatura() {
  // The library found is kept loaded; another one found later (the
  // transmission program moved, say) replaces it.
  static platform::Library biblioteca;
  static fs::path carregada;
  auto arquivo = [](const fs::path& pasta) { return platform::resolveNoCase(pasta / "PONKRY32.DLL"); };
  std::error_code erro;
  fs::path escolhida;
  const fs::path ini = platform::resolveNoCase(platform::windowsFolder() / "pon-dax.ini");
  if (fs::is_regular_file(ini, erro)) {
    platform::IniFile ponDax(ini);
    if (ponDax.read("Pon-Dax", "Versao", "0").substr(0, 4) == "2008") {
      const fs::path candidata =
          arquivo(platform::toLocalPath(platform::cp1252ToUtf8(ponDax.read("Pon-Dax", "Path"))));
      if (fs::is_regular_file(candidata, erro)) escolhida = candidata;
    }
  }
  if (escolhida.empty() && fs::is_regular_file(arquivo(DiretorioPrograma()), erro))
    escolhida = arquivo(DiretorioPrograma());
  if (escolhida.empty()) return nullptr;
  // Made absolute so that the comparison with the library already loaded does not depend on the
  // working folder.
  escolhida = fs::absolute(escolhida);
  if (!biblioteca.loaded() || carregada != escolhida) {
    carregada = escolhida;
    if (!biblioteca.load(escolhida)) return nullptr;
  }
  return biblioteca.function<FuncaoVA5>("VA5");
}

SituacaoRecibo TArquivoRecibo::Verifica(const fs::path& rec, const std::string& crc, const std::string& declarante,
                                        const std::function<FuncaoVA5()>& carregaBiblioteca) {
  std::ifstream f(platform::resolveNoCase(rec), std::ios::binary);
  std::string hc, rc, nc, tc;
  bool estrutura = f.is_open() && LeLinhaRec(f, hc) && hc.rfind("HC", 0) == 0;
  estrutura = estrutura && LeLinhaRec(f, rc) && rc.rfind("RC", 0) == 0;
  std::string terceira;
  if (estrutura && LeLinhaRec(f, terceira) && terceira.rfind("NC", 0) == 0) {
    nc = terceira;
    LinhaNc = nc;
    TipoNotificacao = ColunasRecibo(nc, 92, 92)[0];
    // Type '4' is a summons alone, '5' to '7' are a notice and a summons together, and any other
    // character is a notice alone.
    Intimacao = TipoNotificacao == '4' || TipoNotificacao == '5' || TipoNotificacao == '6' || TipoNotificacao == '7';
    Notificacao = TipoNotificacao != '4';
    LeLinhaRec(f, tc);
  } else {
    tc = terceira;
  }
  estrutura = estrutura && tc.rfind("TC", 0) == 0;
  const std::string certificado = ColunasRecibo(rc, 78, 91);
  if (certificado.find_first_not_of(' ') != std::string::npos) {
    std::string ni(platform::trim(certificado));
    TNi::FormataPorTamanho(ni);
    LinhaCertificado = "Essa declaração foi assinada com certificado digital do NI " + ni;
  }
  if (!estrutura) return SituacaoRecibo::Corrompido;

  NumeroRecibo = ColunasRecibo(rc, 60, 69);
  Ni = std::string(platform::trim(ColunasRecibo(rc, 3, 16)));
  int* campos[] = {&Dia, &Mes, &Ano, &Hora, &Minuto, &Segundo};
  const std::size_t inicio[] = {17, 19, 21, 25, 27, 29};
  const std::size_t fim[] = {18, 20, 24, 26, 28, 30};
  // Stops at the first field that is not a number; that one and those after it keep the values
  // they had.
  for (int i = 0; i < 6; ++i)
    if (!Inteiro(ColunasRecibo(rc, inicio[i], fim[i]), *campos[i])) break;
  char ano[8];
  std::snprintf(ano, sizeof ano, "%04d", Ano);
  DataRecepcao = DoisDigitos(Dia) + "/" + DoisDigitos(Mes) + "/" + ano;

  if (!ConfereCRCRecibo(hc, rc, tc, nc, Notificacao || Intimacao)) return SituacaoRecibo::Corrompido;
  if (TNi::RemoveMascara(declarante) != Ni) return SituacaoRecibo::OutroDeclarante;
  const FuncaoVA5 va5 = carregaBiblioteca ? carregaBiblioteca() : nullptr;
  if (!va5) return SituacaoRecibo::SemBiblioteca;
  const std::int32_t r = va5(NumeroRecibo.c_str(), Ni.c_str(), crc.c_str(), Dia, Mes, Ano, Hora, Minuto, Segundo);
  // Only the low byte of the answer decides: 1 accepts, while 256 has a zero low byte and refuses.
  return (r & 0xFF) != 0 ? SituacaoRecibo::Imprime : SituacaoRecibo::AssinaturaRecusada;
}

} // namespace vesk
