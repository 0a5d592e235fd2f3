#include "vesk2010/model/banco/RecuperaArquivo.h"

#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/CausaSistema.h"

#include "platform/Cp1252.h"

#include <cerrno>

namespace vesk {

namespace fs = std::filesystem;
using platform::fb::FilePlace;

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// Why a copy could not be written to destino, in the program's words.
std::string Causa(int erro, const fs::path& destino) {
  const std::string pasta = CaminhoExibido(destino.parent_path());
  if (erro == EBADF) return cp("o arquivo da declaração não pôde ser lido");
  switch (CausaDoErro(erro)) {
  case TCausaSistema::DiscoCheio:
    return cp("o disco está cheio");
  case TCausaSistema::SemPermissao:
  case TCausaSistema::DiscoProtegido:
    return cp("a pasta ") + pasta + cp(" é somente leitura ou está protegida contra gravação");
  case TCausaSistema::Ausente:
    return cp("a pasta ") + pasta + cp(" não foi encontrada");
  default:
    return TextoCausa(erro);
  }
}

} // namespace

fs::path NomeRecuperado(const fs::path& arquivo, int n) {
  std::string nome = arquivo.filename().string();
  if (n > 0) nome.append(".").append(std::to_string(n));
  nome.append(".recuperado");
  return arquivo.parent_path() / nome;
}

TArquivoRecuperado RecuperaArquivo(platform::fb::Database& banco, const FilePlace& lugar,
                                   platform::fb::Database::EndAction fim) {
  TArquivoRecuperado r;
  r.arquivo = fs::path(banco.fileName());
  r.lugar = lugar;
  // Taken before the connection ends: a removed file has no other way in.
  const platform::fb::KeptFile aberto = banco.keepFile();
  // Ended as any end: the engine has then written all it keeps to the file.
  banco.disconnect(fim);
  // Under its own name when that is free, where the catalogue finds it.
  if (!lugar.nameTaken) {
    r.destino = r.arquivo;
    r.erro = aberto.copyTo(r.destino.string());
    if (r.erro == 0) return r;
  }
  // Beside it: a name that says so, never one that is taken.
  for (int n = 0; n < 100; ++n) {
    r.destino = NomeRecuperado(r.arquivo, n);
    r.erro = aberto.copyTo(r.destino.string());
    if (r.erro != EEXIST) break;
  }
  return r;
}

std::string TArquivoRecuperado::Mensagem() const {
  const std::string nome = CaminhoExibido(arquivo);
  const std::string movido = lugar.movedTo.empty() ? std::string() : CaminhoExibido(fs::path(lugar.movedTo));
  std::string texto = cp("O arquivo da declaração ") + nome;
  if (lugar.nameTaken) {
    texto += cp(" foi substituído por outro arquivo enquanto a declaração estava aberta.");
    if (!movido.empty()) texto += cp(" O arquivo da declaração foi movido para ") + movido + ".";
  } else if (lugar.state == FilePlace::State::Removed) {
    texto += cp(" foi apagado enquanto a declaração estava aberta.");
  } else if (!movido.empty()) {
    texto += cp(" foi movido para ") + movido + cp(" enquanto a declaração estava aberta.");
  } else {
    texto += cp(" não está mais em seu lugar: foi movido ou renomeado enquanto a declaração estava aberta.");
  }
  if (Gravado()) {
    texto += cp("\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em ") +
             CaminhoExibido(destino) + ".";
    if (lugar.nameTaken) texto += cp(" O arquivo que está agora em ") + nome + cp(" não foi alterado.");
  } else {
    texto += cp("\nNão foi possível gravar os dados da declaração em ") + CaminhoExibido(destino) + ": " +
             Causa(erro, destino) + ".";
    if (!movido.empty()) texto += cp(" Os dados da declaração estão em ") + movido + ".";
  }
  return texto;
}

} // namespace vesk
