#include "vesk2010/layout/linha/ArquivosErro.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include <string>

namespace vesk {

fs::path TArquivosErro::Pasta() { return TPastaDados::Arquivo(kPasta).caminho; }

fs::path TArquivosErro::Arquivo(std::string_view nome) {
  return TPastaDados::Arquivo(std::string(kPasta) + "/" + std::string(nome)).caminho;
}

std::string TArquivosErro::NomeFinal(std::string_view nome) {
  if (nome.empty() || nome.size() > 64) return NomePadrao;
  for (const char c : nome)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return NomePadrao;
  return std::string(nome);
}

bool TArquivosErro::Cria() {
  // Nothing is made while the door's gate keeps the data folder shut: the
  // end says so.
  const fs::path mensagens = Arquivo("Erros.txt");
  const fs::path linhas = Arquivo("LinhaErro.txt");
  if (mensagens.empty() || linhas.empty()) return false;
  const bool m = CriaArquivoTexto(mensagens_, mensagens);
  const bool l = CriaArquivoTexto(linhas_, linhas);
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
  // An earlier output of the name (found whatever its case) is replaced
  // through the one writer, keeping its mode, owner and links, or refused;
  // other files whose names differ only in case are not this run's.
  const auto coloca = [&](const char* origem, const std::string& destino) {
    const std::string de = std::string(kPasta) + "/" + origem;
    if (!TPastaDados::Copia(de, std::string(kPasta) + "/" + destino)) return false;
    TPastaDados::Remove(de);
    return true;
  };
  const bool dsc = m && coloca("Erros.txt", descricoes);
  const bool txt = dsc && l && coloca("LinhaErro.txt", linhas);
  if (dsc && txt) return true;
  // Half a pair must not be read as this run's findings: the half this run
  // put in place goes.
  if (dsc) TPastaDados::Remove(std::string(kPasta) + "/" + descricoes);
  const TPastaDados::TArquivo pasta = TPastaDados::Arquivo(kPasta);
  const std::string fim = platform::utf8ToCp1252(". Os erros encontrados não poderão ser exibidos.");
  TErro::MostraMensagem(platform::utf8ToCp1252("Não foi possível gravar os arquivos de erros ") + descricoes + " e " +
                            linhas +
                            (pasta ? platform::utf8ToCp1252(" na pasta ") +
                                         platform::utf8ToCp1252(pasta.caminho.string()) + fim
                                   : fim + "\n" + pasta.motivo),
                        TipoDialogo::Erro);
  return false;
}

bool TArquivosErro::Finaliza(std::string_view nome) { return Renomeia(nome); }

std::string& AnoRegistroTipo1() {
  static std::string ano;
  return ano;
}

} // namespace vesk
