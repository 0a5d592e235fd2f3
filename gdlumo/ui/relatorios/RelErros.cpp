// "rptErros": the consistency log (Te8ErrWa) of one severity, in the order
// the run logged it. The rows of one establishment follow its heading, the
// rows of one employee link the link's line; each row prints its sequence,
// its message number with the message's text from tb8MSG, the field
// concerned (the text of its label number) and the content found.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"

#include <algorithm>

namespace gdlumo {
namespace {

constexpr int kColunaNumero = 8;
constexpr int kColunaTexto = 14;

std::string semBrancosFinais(const std::string& texto) {
  return texto.substr(0, texto.find_last_not_of(' ') + 1);
}

std::string titulo(SeveridadeErros severidade) {
  switch (severidade) {
    case SeveridadeErros::Erros: return platform::utf8ToCp1252("RELATÓRIO DE ERROS");
    case SeveridadeErros::Avisos: return platform::utf8ToCp1252("RELATÓRIO DE AVISOS");
    default: return platform::utf8ToCp1252("RELATÓRIO DE ERROS E AVISOS");
  }
}

class TRelErros : public TLeiauteLumo {
public:
  explicit TRelErros(const TContextoLeiaute& c)
      : TLeiauteLumo(c, titulo(c.modulo.Severidade()), c.Parametro("AnoBase1"), c.Parametro("Versao")),
        dados_(c.modulo.quErros()), todas_(c.modulo.Severidade() == SeveridadeErros::Todas) {}

protected:
  void Inicia() override {
    dados_.Abre();
    dados_.Primeiro();
    estado_ = dados_.Vazio() ? Estado::Vazio : Estado::Linhas;
    chaveEstabelecimento_.clear();
    chaveVinculo_.clear();
    contextoEstabelecimento_.clear();
    contextoVinculo_.clear();
    ocorrencias_ = 0;
  }

  bool ProximoBloco(TBloco& b) override {
    if (estado_ == Estado::Linhas && dados_.Fim()) estado_ = Estado::Total;
    switch (estado_) {
      case Estado::Vazio:
        b.Texto(0, 0, platform::utf8ToCp1252("Não há ocorrências a relatar."));
        estado_ = Estado::Fim;
        return true;
      case Estado::Total:
        cabecalhoNoBloco_ = false;
        contextoEstabelecimento_.clear();
        contextoVinculo_.clear();
        b.Traco(0);
        b.Texto(1, 0, platform::utf8ToCp1252("Total de ocorrências: ") + std::to_string(ocorrencias_),
                EstiloTexto::Negrito);
        estado_ = Estado::Fim;
        return true;
      case Estado::Fim:
        return false;
      case Estado::Linhas:
        break;
    }
    cabecalhoNoBloco_ = false;
    int linha = 0;
    const std::string& tipoRegistro = dados_.Valor("tiporegistro");
    const std::string chaveEstabelecimento =
        tipoRegistro == "0" ? std::string("0")
                            : "1" + dados_.Valor("inscricao") + "|" + dados_.Valor("prefixo") + "|" +
                                  dados_.Valor("tipoinscricao");
    if (chaveEstabelecimento != chaveEstabelecimento_) {
      chaveEstabelecimento_ = chaveEstabelecimento;
      chaveVinculo_.clear();
      contextoVinculo_.clear();
      contextoEstabelecimento_ = tipoRegistro == "0" ? std::vector<std::string>{responsavel()} : estabelecimento();
      if (ocorrencias_ > 0) ++linha;  // a blank line before each new heading
      for (const std::string& l : contextoEstabelecimento_) b.Texto(linha++, 0, l, EstiloTexto::Negrito);
      cabecalhoNoBloco_ = true;
    }
    if (tipoRegistro == "2") {
      const std::string chaveVinculo =
          dados_.Valor("copispasep") + "|" + dados_.Valor("DaAdmissao") + "|" + dados_.Valor("noempregado");
      if (chaveVinculo != chaveVinculo_) {
        chaveVinculo_ = chaveVinculo;
        contextoVinculo_ = vinculo();
        for (const std::string& l : contextoVinculo_) b.Texto(linha++, 2, l);
        cabecalhoNoBloco_ = true;
      }
    } else {
      chaveVinculo_.clear();
      contextoVinculo_.clear();
    }
    ocorrencia(b, linha);
    ++ocorrencias_;
    dados_.Proximo();
    return true;
  }

  void CabecalhoProprio(TBloco& b, int linha) override {
    // A page that continues an establishment's rows says whose they are.
    if (!cabecalhoNoBloco_ && !contextoEstabelecimento_.empty()) {
      // The word after the heading's last line, or on a line of its own.
      static const std::string continuacao = platform::utf8ToCp1252(" (continuação)");
      std::vector<std::string> cabecalho = contextoEstabelecimento_;
      if (cabecalho.back().size() + continuacao.size() <= static_cast<size_t>(Colunas()))
        cabecalho.back() += continuacao;
      else
        cabecalho.push_back(continuacao.substr(1));
      for (const std::string& l : cabecalho) b.Texto(linha++, 0, l, EstiloTexto::Negrito);
      for (const std::string& l : contextoVinculo_) b.Texto(linha++, 2, l);
    }
    b.Texto(linha, 0, "Seq.", EstiloTexto::Negrito);
    b.Texto(linha, kColunaNumero, "Msg.", EstiloTexto::Negrito);
    b.Texto(linha, kColunaTexto, platform::utf8ToCp1252("Descrição"), EstiloTexto::Negrito);
    b.Traco(linha);
  }

private:
  enum class Estado { Linhas, Vazio, Total, Fim };

  std::string responsavel() const { return platform::utf8ToCp1252("Responsável pela declaração"); }

  // The establishment's heading: registration, prefix and name, the name
  // on a line of its own when the first has no room for it whole.
  std::vector<std::string> estabelecimento() const {
    std::string s = "Estabelecimento: " + TextoOuValor(dados_, "inscricao");
    const std::string prefixo = dados_.Texto("prefixo");
    if (!prefixo.empty()) s += " " + prefixo;
    return ComNome(s, semBrancosFinais(dados_.Valor("razaosocial")), Colunas());
  }

  // The line, with the name after it where it fits whole, else the name on
  // the next line (cut, with "...", only where no line holds it).
  static std::vector<std::string> ComNome(const std::string& linha, const std::string& nome, int largura) {
    if (nome.empty()) return {Ajusta(linha, largura)};
    if (linha.size() + 2 + nome.size() <= static_cast<size_t>(largura)) return {linha + "  " + nome};
    return {Ajusta(linha, largura), Cabe(nome, largura)};
  }

  // The text whole where it fits, else cut with "..." (one character).
  static std::string Cabe(const std::string& texto, int largura) {
    if (texto.size() <= static_cast<size_t>(largura)) return texto;
    return texto.substr(0, static_cast<size_t>(std::max(largura - 1, 0))) + "\x85";
  }

  // The link's heading: PIS, admission and name (the name on a line of
  // its own when the first has no room for it whole), then the company's
  // own text, on a line of its own when the last has no room for it.
  std::vector<std::string> vinculo() const {
    std::string s = "Empregado:";
    const std::string pis = dados_.Texto("copispasep");
    if (!pis.empty()) s += " PIS " + pis;
    const std::string admissao = dados_.Texto("DaAdmissao");
    if (!admissao.empty()) s += platform::utf8ToCp1252("  Admissão ") + admissao;
    std::vector<std::string> linhas = ComNome(s, semBrancosFinais(dados_.Valor("noempregado")), Colunas() - 2);
    const std::string uso = semBrancosFinais(dados_.Valor("usoempresa"));
    if (uso.empty()) return linhas;
    const std::string texto = "Uso da empresa: " + uso;
    if (linhas.back().size() + 2 + texto.size() <= static_cast<size_t>(Colunas() - 2))
      linhas.back() += "  " + texto;
    else
      linhas.push_back(Cabe(texto, Colunas() - 2));
    return linhas;
  }

  void ocorrencia(TBloco& b, int linha) {
    const int largura = Colunas() - kColunaTexto;
    b.Texto(linha, 0, dados_.Valor("Sequencial"));
    const std::string& numero = dados_.Valor("retorno");
    b.Texto(linha, kColunaNumero, numero);
    std::string mensagem = Modulo().TextoMensagem(numero);
    if (todas_ && dados_.Valor("errwar") == "war") mensagem = "(Aviso) " + mensagem;
    for (const std::string& l : QuebraLinhas(mensagem, largura)) b.Texto(linha++, kColunaTexto, l);
    if (mensagem.empty()) ++linha;

    const std::string& rotulo = dados_.Valor("lbl");
    std::string campo = Modulo().TextoMensagem(rotulo);
    if (campo.empty()) campo = rotulo;
    const std::string conteudo = semBrancosFinais(dados_.Valor("Conteudo"));
    std::string texto = "Campo: " + campo;
    const std::string rotuloConteudo = platform::utf8ToCp1252("Conteúdo: ");
    const std::string complemento = rotuloConteudo + conteudo;
    if (texto.size() + 3 + complemento.size() <= static_cast<size_t>(largura)) {
      b.Texto(linha, kColunaTexto, texto + "   " + complemento);
      return;
    }
    for (const std::string& l : QuebraLinhas(texto, largura)) b.Texto(linha++, kColunaTexto, l);
    // A content too long for the line (a name) goes whole on a line of its
    // own.
    if (complemento.size() <= static_cast<size_t>(largura)) {
      b.Texto(linha, kColunaTexto, complemento);
    } else {
      b.Texto(linha++, kColunaTexto, rotuloConteudo);
      b.Texto(linha, kColunaTexto, Cabe(conteudo, largura));
    }
  }

  TDadosRelatorio& dados_;
  bool todas_;
  Estado estado_ = Estado::Fim;
  std::string chaveEstabelecimento_, chaveVinculo_;
  std::vector<std::string> contextoEstabelecimento_;
  std::vector<std::string> contextoVinculo_;
  bool cabecalhoNoBloco_ = false;
  long long ocorrencias_ = 0;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelErros(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelErros>(contexto);
}

} // namespace gdlumo
