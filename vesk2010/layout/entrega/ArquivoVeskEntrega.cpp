// The delivery file: the receipt settings and the declaration text packed
// by the compression library under the fixed name and folder, the packed
// text's CRC compared with the one the driver computed, a file with the
// wrong CRC deleted, and the optional plain text copy beside it.

#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/entrega/RegistroCabecalho.h"
#include "vesk2010/model/comum/Cronometro.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include "platform/causes/CausaSistema.h"
#include "platform/causes/VigiaEspaco.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <system_error>

namespace vesk {

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// The packing gauge of the running delivery and the room watched on its
// file's disk; the library calls back on the same thread.
TMedidor* medidorAtivo = nullptr;
platform::TVigiaEspaco* vigiaAtiva = nullptr;

void ProgressoCompactacao(std::int32_t percentual) {
  if (vigiaAtiva) vigiaAtiva->Olha();
  if (medidorAtivo) medidorAtivo->DefinePosicao(percentual);
}

void ErroInesperado() { TErro::MostraMensagem(cp("erro inesperado"), TipoDialogo::Erro); }

// Existence of a file; an input/output error says so and counts as absent.
bool Existe(const fs::path& caminho) {
  std::error_code erro;
  const bool existe = fs::exists(caminho, erro);
  if (erro) {
    ErroInesperado();
    return false;
  }
  return existe;
}

// The declaration text as its copy beside the delivery file: an earlier copy
// is replaced whole or not at all, and keeps its mode. A copy the writer
// refused gives why in recusa (the system's error): the earlier copy there,
// read-only or with other names, or a full disk.
bool CopiaTexto(const fs::path& declar, const fs::path& copia, int& recusa) {
  recusa = 0;
  if (declar.empty()) return false;
  mode_t modo = 0666;
  struct stat anterior {};
  if (::stat(copia.c_str(), &anterior) == 0) modo = anterior.st_mode & 07777;
  else if (errno != ENOENT) return false;
  std::error_code erro;
  bool lendo = false;
  if (platform::copyFileAtomically(declar, copia, erro, modo, &lendo)) return true;
  if (!lendo) recusa = erro.value();
  return false;
}

// Why the text copy was not made, as the clerk is told it.
std::string TextoCopiaRecusada(int recusa, const std::string& copia, bool existia) {
  switch (recusa ? platform::CausaDoErro(recusa) : platform::TCausaSistema::Outra) {
  case platform::TCausaSistema::DiscoCheio:
  case platform::TCausaSistema::SomenteLeitura:
  case platform::TCausaSistema::OutrosNomes:
  case platform::TCausaSistema::NaoComum:
    return platform::TextoGravacaoRecusada(recusa, copia, existia);
  default: return cp("Não foi possível copia o arquivo em formato texto");
  }
}

// Copies text into a zero-terminated buffer, cut to 376 characters.
template <std::size_t N>
void Copia(std::array<char, N>& buffer, std::string_view texto) {
  buffer.fill('\0');
  const std::size_t n = std::min<std::size_t>(texto.size(), 376);
  std::memcpy(buffer.data(), texto.data(), n);
}

} // namespace

std::uint16_t TArquivoVesk::GravaArquivoEntrega(std::string& resultado, const std::string& nomeTexto,
                                                const std::string& ano, bool removivel, const std::string& ni,
                                                char unidade, const std::string& /*pasta*/,
                                                const std::string& tipoDeclaracao, bool situacaoEspecial,
                                                int tipoPessoa, const std::string& cabecalho, ArquivoTexto& texto,
                                                bool copiaTexto) {
  // A receipt not whole is never packed (FalhaRecibo() says why).
  if (!falhaRecibo_.empty()) return 180;
  falhaEntrega_.clear();
  std::uint16_t numero = 0;
  const TNomeArquivoEntrega nome =
      TNomeArquivoEntrega::Monta(ni, ano, tipoDeclaracao, situacaoEspecial, tipoPessoa, unidade, removivel);
  resultado = nome.Entrega();

  if (!removivel && Existe(CaminhoLocal(nome.Entrega()))) {
    const int resposta =
        PerguntaDestrutiva(cp("Esta declaração já foi gravada, deseja sobrescrevê-la?\r\r") + nome.Entrega());
    if (resposta != Resposta::Sim) numero = 179;
  }
  if (Existe(CaminhoLocal(nome.Recibo()))) numero = 177;

  // An analysed outside text is not held open by the driver.
  const bool analisado = cabecalho.size() > 135 && cabecalho[135] == '2';
  if (!analisado) texto.Fecha();

  if (numero == 0) {
    // The library takes drive-letter paths only.
    const auto recibo = CaminhoComUnidade(recibo_->path());
    const auto declaracao = CaminhoComUnidade(nomeTexto);
    if (!recibo || !declaracao) {
      platform::pumpEvents();
      return 178;
    }
    std::array<char, 512> arquivo{};
    Copia(arquivo, *recibo);
    biblioteca_->AdicionaArquivo(arquivo.data());
    Copia(arquivo, *declaracao);
    biblioteca_->AdicionaArquivo(arquivo.data());
    if (medidorCompactacao_) {
      medidorCompactacao_->DefineMinimo(0);
      medidorCompactacao_->DefineMaximo(100);
    }
    std::array<char, 512> caminho{};
    Copia(caminho, resultado);
    std::array<char, 512> registro{};
    Copia(registro, cabecalho);
    // The library tells a full disk in a box of its own, without the file
    // or its drive; the room its disk had left while it packed says
    // whether that was why.
    const std::string alvo = resultado;
    std::error_code vista;
    const bool anterior = fs::is_regular_file(CaminhoLocal(alvo), vista);
    platform::TVigiaEspaco vigia(CaminhoLocal(alvo));
    vigia.Olha();
    std::int32_t resposta = 0;
    {
      struct Solta {
        ~Solta() {
          medidorAtivo = nullptr;
          vigiaAtiva = nullptr;
        }
      } solta;
      medidorAtivo = medidorCompactacao_;
      vigiaAtiva = &vigia;
      resposta = biblioteca_->ComprimirVesk(caminho.data(), &ProgressoCompactacao,
                                            cabecalho.empty() ? nullptr : registro.data());
    }
    resultado = caminho.data();
    // A cancelled or failed packing put nothing in place: the delivery file
    // of an earlier run, which the user chose to overwrite, stays as it was
    // until a new one is complete.
    numero = resposta == 1 ? 0 : resposta == 2 ? 179 : 178;
    if (resposta == 0 && vigia.Cheio())
      falhaEntrega_ = platform::TextoFalhaGravacao(
          cp("Não foi possível gravar a declaração no arquivo ") + alvo, alvo,
          anterior ? cp("A declaração gravada anteriormente nesse arquivo foi mantida como estava.") : std::string(),
          true);

    if (resposta == 1) {
      std::int64_t crc = biblioteca_->ObtemCRCDeclaracao();
      if (crc < 0) crc += 4294967296LL;
      if (crc != static_cast<std::int64_t>(crcFinal_)) {
        numero = 4;
        std::error_code erro;
        fs::remove(CaminhoLocal(resultado), erro);
        if (erro || fs::exists(CaminhoLocal(resultado), erro)) {
          numero = 3;
          TErro::MostraMensagem(cp("Não foi possível apagar o arquivo gerado, mas o mesmo não deve ser transmitido "
                                   "pois possui erro de CRC"),
                                TipoDialogo::Erro);
        }
      }
      if (copiaTexto) {
        if (medidorTexto_) {
          medidorTexto_->DefineMaximo(1);
          medidorTexto_->DefinePosicao(0);
        }
        const fs::path copia = CaminhoLocal(nome.Texto());
        std::error_code ec;
        const bool existia = fs::exists(copia, ec);
        int recusa = 0;
        if (CopiaTexto(pasta_->Feito(NomeTexto), copia, recusa)) {
          if (medidorTexto_) medidorTexto_->DefinePosicao(1);
        } else {
          TErro::MostraMensagem(TextoCopiaRecusada(recusa, nome.Texto(), existia), TipoDialogo::Erro);
        }
      }
    }
  }
  platform::pumpEvents();
  return numero;
}

std::uint16_t TArquivoVesk::GeraDeclaracaoAnalisada(std::string& resultado, std::string& nomeTexto, bool removivel,
                                                    char unidade, const std::string& pasta, const bool& /*cancelar*/,
                                                    TMedidor* medidorCompactacao, const std::string& estado) {
  TCronometro cronometro;
  cronometro.Decorrido();
  TVesk& trabalho = *declaracao_;

  // The header takes everything from the declaration as the analysis read
  // it; the text was never opened by the driver, so it is neither written
  // into nor closed.
  ArquivoTexto texto;
  {
    TRegistroCabecalho cabecalho = TRegistroCabecalho::CreateAnalise(trabalho, "");
    cabecalho.DefineEstado(std::string_view(estado).substr(0, 2));
    cabecalho.MontaRegistro(trabalho, texto, fundoClubes_, estado_, RegistroCabecalho,
                            std::string_view(ReciboAnterior).substr(0, 10));
  }

  medidorCompactacao_ = medidorCompactacao;
  const bool pf = trabalho.ObtemContribuinte().TipoNi() == TiposNi::Cpf;
  std::uint16_t numero = 0;
  try {
    numero = GravaArquivoEntrega(resultado, nomeTexto, trabalho.ObtemAnoCalendario(), removivel,
                                 trabalho.ObtemContribuinte().ObtemNi(), unidade, pasta,
                                 trabalho.ObtemTipoDeclaracao(), trabalho.ObtemSituacaoEspecial() != 0, pf ? 1 : 2,
                                 RegistroCabecalho, texto, false);
  } catch (...) {
    medidorCompactacao_ = nullptr;
    throw;
  }
  medidorCompactacao_ = nullptr;
  TArquivoIni::GravaValor("Tempo", "GerarAnalisar", cronometro.Decorrido());
  return numero;
}

} // namespace vesk
