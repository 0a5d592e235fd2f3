// "rptErrosEstrutura": the structure fault of a declaration file (Te8stru),
// its message from tb8MSG, then one line per record the fault concerns: the
// record's sequence number, its registration and prefix, which part of the
// record is shown, the column and the content.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {
namespace {

// Builds the printout block by block through the methods it overrides. Inicia rewinds the data and
// resets the state; each ProximoBloco call then draws the current record and moves on, and a
// closing note follows the last one. A message heading depends on the record before it, so the
// blocks must be taken in order. CabecalhoProprio shares the column positions and the empty flag
// with the blocks, which keeps heads and rows aligned.
constexpr int kColunaInscricao = 7;
constexpr int kColunaCampo = 30;
constexpr int kUltimaPosicao = 51;
constexpr int kColunaConteudo = 53;

// What TipoCampo says of the row's content.
std::string parteDoRegistro(const std::string& tipo) {
  static const std::pair<const char*, const char*> nomes[] = {
      {"0", "Sequencial"},       {"1", "Tipo de registro"}, {"2", "Ind. sem empregados"},
      {"3", "Total informado"},  {"5", "Caractere"},        {"6", "Estab. lidos"},
      {"7", "Vínculos lidos"},   {"8", "CNPJ/CEI"},         {"9", "Tam. do registro"},
      {"A", "Bytes restantes"},
  };
  for (const auto& [codigo, nome] : nomes)
    if (tipo == codigo) return platform::utf8ToCp1252(nome);
  // A code without an entry, such as "4", is printed as it came.
  return tipo;
}

class TRelErrosEstrutura : public TLeiauteLumo {
public:
  explicit TRelErrosEstrutura(const TContextoLeiaute& c)
      : TLeiauteLumo(c, platform::utf8ToCp1252("RELATÓRIO DE ERROS NA ESTRUTURA DO ARQUIVO"), c.Parametro("AnoBase1"),
                     c.Parametro("Versao")),
        dados_(c.modulo.quErroStru()), anoArquivo_(c.Parametro("anobase")) {}

protected:
  void Inicia() override {
    dados_.Abre();
    dados_.Primeiro();
    // Forgetting the last message lets a second run print the heading above its first record
    // again.
    mensagem_.clear();
    vazio_ = dados_.Vazio();
    fim_ = false;
  }

  bool ProximoBloco(TBloco& b) override {
    if (fim_) return false;
    if (vazio_) {
      b.Texto(0, 0, platform::utf8ToCp1252("Não há erros de estrutura a relatar."));
      fim_ = true;
      return true;
    }
    // Reached in the call after the last record; fim_ then makes the following call end the
    // report.
    if (dados_.Fim()) {
      b.Traco(0);
      int linha = 1;
      for (const std::string& l : QuebraLinhas(platform::utf8ToCp1252("Somente o primeiro erro de estrutura do "
                                                                       "arquivo é relatado. Corrija-o e analise o "
                                                                       "arquivo novamente."),
                                               Colunas()))
        b.Texto(linha++, 0, l);
      fim_ = true;
      return true;
    }
    int linha = 0;
    const std::string& numero = dados_.Valor("CoMsg");
    if (numero != mensagem_) {
      if (!mensagem_.empty()) ++linha;
      mensagem_ = numero;
      std::vector<std::string> texto = QuebraLinhas(Modulo().TextoMensagem(numero), Colunas() - 6);
      b.Texto(linha, 0, numero, EstiloTexto::Negrito);
      for (const std::string& l : texto) b.Texto(linha++, 6, l, EstiloTexto::Negrito);
      if (texto.empty()) ++linha;
      ++linha;
    }
    b.Texto(linha, 0, dados_.Valor("Sequencia"));
    b.Texto(linha, kColunaInscricao, dados_.Texto("InscricaoPrefixo"));
    // The label gets 51 - 30 - 4 = 17 columns, which leaves four for the right-aligned position.
    b.Texto(linha, kColunaCampo, Ajusta(parteDoRegistro(dados_.Valor("TipoCampo")), kUltimaPosicao - kColunaCampo - 4));
    b.TextoDireita(linha, kUltimaPosicao, dados_.Valor("PosicaoInicial"));
    b.Texto(linha, kColunaConteudo, Ajusta(dados_.Valor("Conteudo"), Colunas() - kColunaConteudo));
    dados_.Proximo();
    return true;
  }

  void CabecalhoProprio(TBloco& b, int linha) override {
    if (!anoArquivo_.empty()) b.Texto(linha++, 0, "Ano-base do arquivo: " + anoArquivo_);
    // Without records there are no columns to head, only the notice.
    if (vazio_) return;
    ++linha;
    b.Texto(linha, 0, "Msg.", EstiloTexto::Negrito);
    b.Texto(linha, 6, "Mensagem", EstiloTexto::Negrito);
    ++linha;
    b.Texto(linha, 0, "Reg.", EstiloTexto::Negrito);
    b.Texto(linha, kColunaInscricao, platform::utf8ToCp1252("Inscrição e prefixo"), EstiloTexto::Negrito);
    b.Texto(linha, kColunaCampo, "Parte do registro", EstiloTexto::Negrito);
    b.TextoDireita(linha, kUltimaPosicao, "Pos.", EstiloTexto::Negrito);
    b.Texto(linha, kColunaConteudo, platform::utf8ToCp1252("Conteúdo"), EstiloTexto::Negrito);
    b.Traco(linha);
  }

private:
  TDadosRelatorio& dados_;
  std::string anoArquivo_;
  std::string mensagem_;
  bool vazio_ = true;
  // Starts true, so no block is given before Inicia has run.
  bool fim_ = true;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelErrosEstrutura(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelErrosEstrutura>(contexto);
}

} // namespace gdlumo
