// "Cartela": the description of the declaration file's layout, printed from
// the field tables the structure checker reads files with (the current base
// year's layout), so that what the card says and what the checker reads are
// one table. Each record type starts a page: its items in column order with
// their first and last column and size; columns no item covers print as
// reserved.
#include "gdlumo/file/CamposArquivoLumo.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cstdio>

namespace gdlumo {
namespace {

constexpr int kFimItem = 3;
constexpr int kColunaDescricao = 6;
constexpr int kLarguraDescricao = 48;
constexpr int kFimPosicao = 64;
constexpr int kFimTamanho = 72;

std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

struct Linha {
  int item;  // 0: columns no item covers
  std::string descricao;
  int coluna, tamanho;
};

struct Registro {
  std::string tipo;
  std::string nome;
  std::vector<Linha> linhas;
};

std::string tresDigitos(int n) {
  char s[16];
  std::snprintf(s, sizeof s, "%03d", n);
  return s;
}

// The items of one field table by column, with the gaps between them.
std::vector<Linha> linhasDe(const TArquivoLumoTipo& tabela) {
  std::vector<Linha> itens;
  for (int i = 1; i <= tabela.Quantidade(); ++i) {
    const TArquivo& a = tabela.Item(i);
    if (a.Coluna <= 0 || a.Tamanho <= 0) continue;
    std::string descricao = a.Rotulo;
    // The establishment's year item is labelled with the year itself.
    if (descricao.size() == 4 && EhSoDigitos(descricao)) descricao = u("Ano-base (") + descricao + ")";
    itens.push_back({i, descricao, a.Coluna, a.Tamanho});
  }
  std::stable_sort(itens.begin(), itens.end(), [](const Linha& a, const Linha& b) { return a.coluna < b.coluna; });
  std::vector<Linha> linhas;
  int proxima = 1;
  for (const Linha& l : itens) {
    if (l.coluna > proxima) linhas.push_back({0, "Reservado", proxima, l.coluna - proxima});
    linhas.push_back(l);
    proxima = std::max(proxima, l.coluna + l.tamanho);
  }
  if (proxima <= kTamanhoRegistro) linhas.push_back({0, "Reservado", proxima, kTamanhoRegistro + 1 - proxima});
  return linhas;
}

class TRelCartela : public TLeiauteLumo {
public:
  explicit TRelCartela(const TContextoLeiaute& c)
      : TLeiauteLumo(c, c.Parametro("TipoRelatorio"), c.Parametro("AnoBase"), c.Parametro("Versao")) {
    TArquivoLumoTipoZero zero;
    TArquivoLumoTipoUm um;
    TArquivoLumoTipoDois dois;
    TArquivoLumoTipoNove nove;
    PreencheLeiaute(false, zero, um, dois, nove);
    registros_ = {{"0", u("Responsável (primeiro registro de cada arquivo)"), linhasDe(zero)},
                  {"1", u("Estabelecimento (um por estabelecimento)"), linhasDe(um)},
                  {"2", u("Vínculo (um por empregado do estabelecimento)"), linhasDe(dois)},
                  {"9", u("Encerramento (último registro de cada arquivo)"), linhasDe(nove)}};
  }

protected:
  void Inicia() override {
    introducao_ = true;
    registro_ = 0;
    linha_ = -1;
  }

  bool ProximoBloco(TBloco& b) override {
    itemNoBloco_ = false;
    if (introducao_) {
      introducao_ = false;
      const std::string texto =
          u("Arquivo de texto com registros de ") + std::to_string(kTamanhoRegistro) +
          u(" posições, cada um seguido de CR LF (fim de linha). Em cada arquivo vêm, nesta ordem: um registro do "
            "tipo 0; para cada estabelecimento, um registro do tipo 1 seguido de um registro do tipo 2 para cada "
            "vínculo; e um registro do tipo 9. As posições 1 a 6 de todo registro trazem o seu número sequencial "
            "no arquivo e a posição 23 o tipo do registro.");
      int l = 0;
      for (const std::string& t : QuebraLinhas(texto, Colunas())) b.Texto(l++, 0, t);
      b.DefineLinhas(l + 1);
      return true;
    }
    if (registro_ >= registros_.size()) return false;
    const Registro& r = registros_[registro_];
    if (linha_ < 0) {
      // The introduction shares its page with the header record.
      b.NovaPagina = registro_ > 0;
      b.Texto(0, 0, "Registro do tipo " + r.tipo + " - " + r.nome, EstiloTexto::Negrito);
      colunas(b, 2);
      b.DefineLinhas(3);
      linha_ = 0;
      return true;
    }
    const Linha& l = r.linhas[static_cast<size_t>(linha_)];
    itemNoBloco_ = true;
    registroDoBloco_ = registro_;
    if (l.item > 0) b.TextoDireita(0, kFimItem, std::to_string(l.item));
    int n = 0;
    for (const std::string& t : QuebraLinhas(l.descricao, kLarguraDescricao)) b.Texto(n++, kColunaDescricao, t);
    b.TextoDireita(0, kFimPosicao, tresDigitos(l.coluna) + "-" + tresDigitos(l.coluna + l.tamanho - 1));
    b.TextoDireita(0, kFimTamanho, std::to_string(l.tamanho));
    if (static_cast<size_t>(++linha_) >= r.linhas.size()) {
      ++registro_;
      linha_ = -1;
    }
    return true;
  }

  void CabecalhoProprio(TBloco& b, int linha) override {
    // A record type that goes on over a page says so.
    if (!itemNoBloco_) return;
    const Registro& r = registros_[registroDoBloco_];
    b.Texto(linha, 0, "Registro do tipo " + r.tipo + u(" (continuação)"), EstiloTexto::Negrito);
    colunas(b, linha + 2);
  }

private:
  void colunas(TBloco& b, int linha) {
    b.TextoDireita(linha, kFimItem, "Item", EstiloTexto::Negrito);
    b.Texto(linha, kColunaDescricao, u("Descrição do campo"), EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimPosicao, u("Posições"), EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimTamanho, "Tam.", EstiloTexto::Negrito);
    b.Traco(linha);
  }

  std::vector<Registro> registros_;
  bool introducao_ = true;
  size_t registro_ = 0;
  int linha_ = -1;
  bool itemNoBloco_ = false;
  size_t registroDoBloco_ = 0;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelCartela(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelCartela>(contexto);
}

} // namespace gdlumo
