#include "vesk2010/model/trabalho/JuizoRestauracoes.h"

#include "vesk2010/model/trabalho/PastaTrabalho.h"
#include "vesk2010/model/trabalho/RaizDados.h"

#include <sys/stat.h>
#include <unistd.h>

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

} // namespace vesk
