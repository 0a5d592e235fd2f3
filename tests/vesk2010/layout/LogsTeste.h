#pragma once
// The two log files of an import or analysis (messages, rejected lines) in a
// temporary folder, read back as lines (reading closes the file for good).

#include "support/TestSupport.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <string>
#include <vector>

namespace logsteste {

class Logs {
public:
  Logs() {
    mensagens.Cria(dir_ / "Erros.txt");
    linhas.Cria(dir_ / "LinhaErro.txt");
  }
  std::vector<std::string> Mensagens() { return Le(mensagens, "Erros.txt"); }
  std::vector<std::string> Linhas() { return Le(linhas, "LinhaErro.txt"); }

  vesk::ArquivoTexto mensagens;
  vesk::ArquivoTexto linhas;

private:
  std::vector<std::string> Le(vesk::ArquivoTexto& arquivo, const char* nome) {
    arquivo.Fecha();
    vesk::ArquivoTexto leitura;
    std::vector<std::string> saida;
    if (leitura.Abre(dir_ / nome)) {
      std::string l;
      while (leitura.LeLinha(l)) saida.push_back(l);
    }
    return saida;
  }
  testsupport::TempDir dir_;
};

} // namespace logsteste
