#include "vesk2010/model/trabalho/JuizoRestauracoes.h"

#include "vesk2010/model/trabalho/PastaTrabalho.h"
#include "vesk2010/model/trabalho/RaizDados.h"
#include "vesk2010/model/trabalho/RegistroTrabalho.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vesk {

namespace fs = std::filesystem;

std::string FichaDaMarca(const std::string& textoMarca) {
  for (std::size_t i = 0; i < textoMarca.size();) {
    std::size_t fim = textoMarca.find('\n', i);
    if (fim == std::string::npos) fim = textoMarca.size();
    std::string linha = textoMarca.substr(i, fim - i);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.starts_with(kFichaMarca)) return linha.substr(kFichaMarca.size());
    i = fim + 1;
  }
  return {};
}

namespace {

// What keeps this user from taking a swap back: its mark must be taken,
// and files moved out of the work folder and into and out of the data
// folder.
void confereDesfazimento(TRestauracaoVista& v, const fs::path& dados) {
  const auto nega = [&](const fs::path& caminho, int modo) {
    if (::access(caminho.c_str(), modo) == 0) return false;
    v.semPermissao = caminho;
    v.erroPermissao = errno;
    return true;
  };
  if (nega(v.pasta / kMarcaRestauracao, R_OK | W_OK) || nega(v.pasta, W_OK | X_OK) || nega(dados, W_OK | X_OK)) return;
  for (const char* sub : {TTroca::kGuardados, TTroca::kCopias}) {
    struct stat st {};
    if (::lstat((v.pasta / sub).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && nega(v.pasta / sub, W_OK | X_OK)) return;
  }
}

} // namespace

TJuizoRestauracoes JulgaRestauracoes() {
  using E = TMarcaExecucao::Estado;
  using S = TRestauracaoVista::Situacao;
  using R = TLeituraDiario::Resultado;
  TJuizoRestauracoes j;
  const fs::path temp = DiretorioTemporario();
  const fs::path dados = DiretorioDados();
  // Looked at through a link too: an earlier version worked through one.
  struct stat st {};
  if (::stat(temp.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      j.naoListada = temp;
      j.erro = errno;
    }
    return j;
  }
  if (!S_ISDIR(st.st_mode)) return j;
  for (std::string_view base : {kPastaRestauracao, kPastaRestauracaoOculta}) {
    int erro = 0;
    std::vector<TPastaTrabalho::TEncontrada> achadas = TPastaTrabalho::Encontra(temp, base, kMarcaRestauracao, &erro);
    if (erro != 0) {
      j.naoListada = temp;
      j.erro = erro;
      j.vistas.clear();
      return j;
    }
    for (TPastaTrabalho::TEncontrada& e : achadas) {
      // Half made or half removed, a folder holds no swap: its name says
      // so, whether or not it can be examined.
      if (e.fase != TPastaTrabalho::Fase::Propria) continue;
      TRestauracaoVista v;
      v.pasta = e.pasta;
      v.base = base;
      // Named as a restore's work folder and not even examined: it may hold
      // a swap left half done.
      if (e.erro != 0) {
        v.situacao = S::SemAcesso;
        v.naoLido = e.pasta;
        v.erro = e.erro;
        j.vistas.push_back(std::move(v));
        continue;
      }
      v.marca = std::move(e.marca);
      const std::optional<std::string> ficha =
          v.marca.legivel ? std::optional<std::string>(FichaDaMarca(v.marca.texto)) : std::nullopt;
      TLeituraDiario leitura = TTroca::LeDiario(dados, v.pasta, ficha);
      const bool encerrada =
          leitura.resultado == R::Lido && (leitura.troca->Concluida() || leitura.troca->Desfeita());
      const auto semAcesso = [&](const fs::path& onde, int porque) {
        v.situacao = S::SemAcesso;
        v.naoLido = onde;
        v.erro = porque;
      };
      switch (v.marca.estado) {
        case E::Viva:
          if (!v.marca.propria) v.situacao = S::EmAndamento;
          // This run's own swap, which it could not take back: the data
          // folder is half swapped for this run too, until a start takes it
          // back.
          else if (leitura.resultado == R::Lido && !encerrada && TTroca::DesfazimentoImpedido(leitura.troca->Ficha()))
            v.situacao = S::Quente;
          else v.situacao = S::Propria;
          break;
        // A swap that says it finished leaves nothing of the data folder to
        // wait on, whoever's mark cannot be judged here.
        case E::OutraMaquina: v.situacao = encerrada ? S::Encerrada : S::OutraMaquina; break;
        case E::SemAcesso:
          if (encerrada) v.situacao = S::Encerrada;
          else if (leitura.resultado == R::SemAcesso) semAcesso(leitura.onde, leitura.erro);
          else semAcesso(v.pasta / kMarcaRestauracao, v.marca.erro);
          break;
        case E::Livre:
        case E::Ausente:
          switch (leitura.resultado) {
            case R::Ausente: v.situacao = S::Encerrada; break;
            case R::Lido: v.situacao = encerrada ? S::Encerrada : S::Quente; break;
            case R::SemAcesso: semAcesso(leitura.onde, leitura.erro); break;
            case R::Danificado: v.situacao = S::Danificada; break;
            case R::OutraVersao: v.situacao = S::OutraVersao; break;
          }
          break;
      }
      // This run knows already what keeps it from taking its own back.
      if (v.situacao == S::Quente && !v.marca.propria) confereDesfazimento(v, dados);
      v.troca = std::move(leitura.troca);
      j.vistas.push_back(std::move(v));
    }
  }
  return j;
}

TTroca::TDesfazimento RecolheEstranhos(const fs::path& trabalho, const std::string& ficha) {
  TTroca::TDesfazimento d;
  TLeituraDiario leitura = TTroca::LeDiario(DiretorioDados(), trabalho, ficha);
  if (leitura.resultado == TLeituraDiario::Resultado::Lido) {
    leitura.troca->Recolhe(d);
    return d;
  }
  if (leitura.resultado != TLeituraDiario::Resultado::Ausente) {
    d.naoMovido = leitura.onde;
    d.erro = leitura.erro;
    return d;
  }
  // No journal: the kept folder of the time the restore began, as its mark
  // tells it, so that a later look names the same one.
  struct stat st {};
  std::int64_t instante = 0;
  if (::lstat((trabalho / kMarcaRestauracao).c_str(), &st) == 0)
    instante = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  const TTroca troca(DiretorioDados(), trabalho, ficha);
  const fs::path pasta = instante ? TTroca::PastaGuardados(DiretorioDados(), instante) : troca.PastaGuardados();
  const TPropriosTrabalho proprios(trabalho, ficha, nullptr, std::string(kMarcaRestauracao));
  d.completo = proprios.Recolhe(pasta, d.naoMovido, d.erro, &d.recolhidos);
  if (!d.completo) return d;
  for (std::string& nome : EstranhosGuardados(pasta)) d.guardados.push_back({std::move(nome), TTroca::Motivo::ForaDoRegistro});
  if (!d.guardados.empty()) d.pastaGuardados = pasta;
  return d;
}

bool RemoveTrabalho(TPastaTrabalho& pasta) {
  if (pasta.Pasta().empty()) return true;
  std::vector<fs::path> apenas = PropriosDoTrabalho(pasta);
  // A folder that could not be listed keeps everything.
  if (apenas.empty() && errno != 0) return false;
  return pasta.Remove(apenas);
}

std::vector<fs::path> PropriosDoTrabalho(TPastaTrabalho& pasta) {
  const fs::path trabalho = pasta.Pasta();
  const std::string ficha = pasta.Marca().Legivel() ? FichaDaMarca(pasta.Marca().Texto()) : std::string();
  TLeituraDiario leitura = TTroca::LeDiario(DiretorioDados(), trabalho, ficha.empty() ? std::nullopt : std::optional(ficha));
  const TTroca* troca = leitura.resultado == TLeituraDiario::Resultado::Lido ? &*leitura.troca : nullptr;
  const TPropriosTrabalho proprios(trabalho, ficha, troca, std::string(kMarcaRestauracao));
  // What is the restore's own, known before anything goes.
  std::vector<fs::path> apenas, pastas;
  std::error_code ec;
  const std::vector<fs::path> ultimos = proprios.Ultimos();
  for (fs::directory_iterator it(trabalho, ec), fim; !ec && it != fim; it.increment(ec)) {
    const fs::path nome = it->path().filename();
    std::error_code e;
    const bool ehPasta = it->is_directory(e) && !it->is_symlink(e);
    if (nome == kMarcaRestauracao || std::find(ultimos.begin(), ultimos.end(), nome) != ultimos.end() ||
        !proprios.Proprio(nome, ehPasta))
      continue;
    if (!ehPasta) {
      apenas.push_back(nome);
      continue;
    }
    for (fs::directory_iterator d(it->path(), e), fimD; !e && d != fimD; d.increment(e)) {
      std::error_code e2;
      const fs::path relativo = nome / d->path().filename();
      if (proprios.Proprio(relativo, d->is_directory(e2) && !d->is_symlink(e2))) apenas.push_back(relativo);
    }
    pastas.push_back(nome);
  }
  if (ec) {
    errno = ec.value();
    return {};
  }
  std::sort(apenas.begin(), apenas.end());
  apenas.insert(apenas.end(), pastas.begin(), pastas.end());
  for (const fs::path& u : ultimos)
    if (proprios.Proprio(u, false)) apenas.push_back(u);
  errno = 0;
  return apenas;
}

} // namespace vesk
