/*
 * Turns the messages collected in erros_ into display rows, counting errors and warnings and
 * limiting how many are listed. Checks fill ListaErros(), call AdicionaErros() and empty the list
 * themselves, since a second call would count the same entries again. Each change ends in the
 * virtual Atualiza(), which lets a derived class repaint.
 */
#include "vesk2010/model/comum/ListaPendencias.h"

#include "vesk2010/model/comum/Formatacao.h"

#include "platform/text/Cp1252.h"

namespace vesk {

void ListaPendencias::Reinicia() {
  // mostraAvisos_ and concluida_ keep their values; they have their own setters.
  erros_.Limpa();
  linhas_.clear();
  qtdErros_ = qtdAvisos_ = qtdVerificados_ = 0;
  interrompida_ = false;
  mostraLinhas_ = true;
  mostraAvisosHabilitado_ = true;
  Atualiza();
}

void ListaPendencias::AdicionaLinhaCompleta(LinhaPendencia linha) {
  linhas_.push_back(std::move(linha));
  Atualiza();
}

bool ListaPendencias::AdicionaErros() {
  bool avisoLimite = false;
  // Atualiza() runs inside this loop, so an override must not change erros_.
  for (const TErro& e : erros_) {
    if (e.TipoDialogo() == TipoDialogo::Erro) {
      ++qtdErros_;
      mostraLinhas_ = true;  // errors are always listed
    } else {
      // Any kind other than error counts as a warning here.
      ++qtdAvisos_;
      if (!mostraAvisos_) {
        Atualiza();
        continue;  // counted, not listed
      }
      // From the 10000th message on, a warning switches warnings off and disables the choice.
      if (qtdErros_ + qtdAvisos_ >= LimiteLinhas) {
        mostraAvisos_ = false;
        mostraAvisosHabilitado_ = false;
        Atualiza();
        continue;
      }
    }
    if (mostraLinhas_) {
      std::uint8_t objeto = e.Objeto();
      LinhaPendencia l;
      // Kinds 12 to 18 are always filed under the declarant.
      l.aQuemPertence = (objeto >= 12 && objeto <= 18) ? "1" : e.AQuemPertence();
      l.quemEh = e.QuemEh();
      l.objeto = objeto;
      l.gravidade = e.TipoDialogo();
      l.descricao = ZerosEsquerda(e.TipoDialogo(), 2) + e.Texto();
      AdicionaLinhaCompleta(std::move(l));
      if (qtdErros_ + qtdAvisos_ >= LimiteLinhas) mostraLinhas_ = false;
    }
    // When the 9999th message is listed, the notice follows it and closes the list; a later error
    // reopens it for itself.
    if (qtdErros_ + qtdAvisos_ == LimiteLinhas - 1 && mostraLinhas_) {
      AdicionaLinhaCompleta({});
      AdicionaLinhaCompleta({.descricao = "08ATINGIDOS " + std::to_string(LimiteLinhas - 1) +
                                          platform::utf8ToCp1252(" AVISOS OU ERROS! AGORA SOMENTE ERROS SERÃO MOSTRADOS.")});
      AdicionaLinhaCompleta({});
      avisoLimite = true;
      mostraLinhas_ = false;
    }
    Atualiza();
  }
  return avisoLimite;
}

void ListaPendencias::AdicionaLinha(const std::string& texto) { AdicionaLinhaCompleta({.descricao = texto}); }

void ListaPendencias::AdicionaCabecalhoDeclaracao(const std::string& ni, const std::string& nome,
                                                  const std::string& ano) {
  AdicionaLinha("08" + ni + "     " + nome + "     " + platform::utf8ToCp1252("Ano-calendário: ") + ano);
}

void ListaPendencias::AdicionaCabecalhoFundo(const std::string& ni, const std::string& nome) {
  AdicionaLinha("09" + ni + "     " + nome + "     " + "Fundos ou Clubes de Investimentos");
}

void ListaPendencias::AdicionaCabecalhoProcesso(const std::string& ni, const std::string& nome, bool ehProcesso) {
  // A process row leaves nome out.
  AdicionaLinha(ehProcesso ? "11" + ni + "     " + "Processo" : "11" + ni + "     " + nome + "     " + "Advogado");
}

void ListaPendencias::MostraVerificados(int n) {
  qtdVerificados_ = n;
  Atualiza();
}

void ListaPendencias::SetaConcluida(bool concluida) {
  concluida_ = concluida;
  Atualiza();
}

} // namespace vesk
