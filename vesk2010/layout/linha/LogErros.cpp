/*
 * Writes an error log and reads it back, as two text files whose lines match by position. A
 * writing run calls Inicia, Registra for each finding, then Conclui, which closes the files and
 * gives them their final name. A reader calls AbreLeitura and then LeProximo or LeProximaDescricao
 * until false. Both uses share the same file objects and nome_, so one object does one at a time.
 */
#include "vesk2010/layout/linha/LogErros.h"

#include "vesk2010/model/trabalho/PastaDados.h"

#include <string>

namespace vesk {

bool TLogErros::Inicia(std::string_view nome) {
  nome_ = NomeFinal(nome);
  return Cria();
}

void TLogErros::Registra(int linha, std::string_view mensagem, std::string_view texto) {
  std::string descricao = "Linha: " + std::to_string(linha) + " - ";
  descricao += mensagem;
  GravaLinha(Mensagens(), descricao);
  GravaLinha(Linhas(), texto);
}

void TLogErros::Fecha() {
  Mensagens().Fecha();
  Linhas().Fecha();
}

bool TLogErros::Conclui() {
  Fecha();
  return Renomeia(nome_);
}

fs::path TLogErros::NomeArquivoDescricao() const { return Arquivo(nome_ + ".dsc"); }
fs::path TLogErros::NomeArquivoLinhas() const { return Arquivo(nome_ + ".txt"); }

bool TLogErros::AbreLeitura(std::string_view nome) {
  Fecha();
  nome_ = std::string(nome);
  descricao_.clear();
  linha_.clear();
  // NomeFinal swaps an unacceptable name for the default one; comparing the two refuses it instead
  // of opening a different log.
  if (NomeFinal(nome) != nome) return false;
  // Nothing to open while the data folder's gate keeps it shut.
  const fs::path descricao = NomeArquivoDescricao();
  const fs::path linhas = NomeArquivoLinhas();
  if (descricao.empty() || linhas.empty()) return false;
  if (AbreArquivoTexto(Mensagens(), descricao) && AbreArquivoTexto(Linhas(), linhas))
    return true;
  // The first file may have opened before the second failed, so both are closed.
  Fecha();
  return false;
}

bool TLogErros::LeProximo() {
  // Stops at the end of the shorter file, so a description is never returned without its line.
  if (Mensagens().Fim() || Linhas().Fim()) return false;
  LeLinha(Mensagens(), descricao_);
  LeLinha(Linhas(), linha_);
  return true;
}

bool TLogErros::LeProximaDescricao() {
  if (Mensagens().Fim()) return false;
  LeLinha(Mensagens(), descricao_);
  // Descriptions go on when the line file ends first; clearing keeps the previous finding's line
  // from appearing beside this one.
  if (!LeLinha(Linhas(), linha_)) linha_.clear();
  return true;
}

bool TLogErros::Reinicia() {
  descricao_.clear();
  linha_.clear();
  // The text files read forward only: reopened at their start.
  const bool m = Mensagens().Abre(Mensagens().Nome());
  const bool l = Linhas().Abre(Linhas().Nome());
  return m && l;
}

void TLogErros::Apaga() {
  Fecha();
  // Through the data folder's door: nothing goes while its gate keeps the
  // folder shut.
  TPastaDados::Remove(std::string(kPasta) + "/" + nome_ + ".dsc");
  TPastaDados::Remove(std::string(kPasta) + "/" + nome_ + ".txt");
}

} // namespace vesk
