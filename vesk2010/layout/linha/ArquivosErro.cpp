#include "vesk2010/layout/linha/ArquivosErro.h"

#include "platform/Cp1252.h"
#include "vesk2010/model/comum/Erro.h"

#include <system_error>
#include <vector>

namespace vesk {

namespace {

// Files of an earlier run may carry the name under any case: all of them go.
void RemoveSemCaixa(const fs::path& pasta, const std::string& nome) {
  std::error_code ec;
  std::vector<fs::path> achados;
  for (fs::directory_iterator i(pasta, ec), fim; !ec && i != fim; i.increment(ec))
    if (platform::cp1252EqualsNoCase(i->path().filename().string(), nome)) achados.push_back(i->path());
  for (const fs::path& p : achados) fs::remove(p, ec);
}

} // namespace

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

bool TArquivosErro::Renomeia(std::string_view nome) {
  // A work file that could not take its name leaves under it whatever an
  // earlier run left: that is never renamed as this run's.
  const bool m = mensagens_.Fecha();
  const bool l = linhas_.Fecha();
  const std::string base = NomeFinal(nome);
  const std::string descricoes = base + ".dsc";
  const std::string linhas = base + ".txt";
  const auto renomeia = [&](const char* origem, const std::string& destino) {
    RemoveSemCaixa(Pasta(), destino);
    std::error_code ec;
    fs::rename(Pasta() / origem, Pasta() / destino, ec);
    return !ec;
  };
  const bool dsc = m && renomeia("Erros.txt", descricoes);
  const bool txt = l && renomeia("LinhaErro.txt", linhas);
  if (dsc && txt) return true;
  // Half a pair, or an older one, must not be read as this run's findings.
  RemoveSemCaixa(Pasta(), descricoes);
  RemoveSemCaixa(Pasta(), linhas);
  TErro::MostraMensagem(platform::utf8ToCp1252("Não foi possível gravar os arquivos de erros ") + descricoes + " e " +
                            linhas + platform::utf8ToCp1252(" na pasta ") + platform::utf8ToCp1252(Pasta().string()) +
                            platform::utf8ToCp1252(". Os erros encontrados não poderão ser exibidos."),
                        TipoDialogo::Erro);
  return false;
}

bool TArquivosErro::Finaliza(std::string_view nome) {
  const bool ok = Renomeia(nome);
  // The unpacking library names the text DECLAR.TXT.
  RemoveSemCaixa(DiretorioDados(), "Declar.txt");
  return ok;
}

std::string& AnoRegistroTipo1() {
  static std::string ano;
  return ano;
}

} // namespace vesk
