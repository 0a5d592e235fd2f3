/*
 * Keeps the two text files of an analysis, messages and the lines they concern. Cria opens them
 * under working names, and Finaliza closes them and renames them after the declarant.
 */
#include "vesk2010/layout/ArquivosErro.h"

#include <system_error>

namespace vesk {

fs::path TArquivosErro::Pasta() { return DiretorioDados() / "ErroImp"; }

std::string TArquivosErro::NomeFinal(std::string_view nome) {
  if (nome.empty() || nome.size() > 64) return NomePadrao;
  for (const char c : nome)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return NomePadrao;
  return std::string(nome);
}

bool TArquivosErro::Cria() {
  std::error_code ec;
  fs::create_directories(Pasta(), ec);
  const bool m = CriaArquivoTexto(mensagens_, Pasta() / "Erros.txt");
  const bool l = CriaArquivoTexto(linhas_, Pasta() / "LinhaErro.txt");
  return m && l;
}

void TArquivosErro::Finaliza(std::string_view nome) {
  mensagens_.Fecha();
  linhas_.Fecha();
  const std::string base = NomeFinal(nome);
  std::error_code ec;
  const auto renomeia = [&](const char* origem, const std::string& destino) {
    // An earlier pair of the same name is removed first to make way for the new one.
    fs::remove(Pasta() / destino, ec);
    fs::rename(Pasta() / origem, Pasta() / destino, ec);
  };
  renomeia("Erros.txt", base + ".dsc");
  renomeia("LinhaErro.txt", base + ".txt");
  fs::remove(DiretorioDados() / "Declar.txt", ec);
}

std::string& AnoRegistroTipo1() {
  static std::string ano;
  return ano;
}

} // namespace vesk
