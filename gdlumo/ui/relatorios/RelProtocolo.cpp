// "rptProtocolo": what a recording wrote, file by file (te8ProID joined with
// te8ProES): each file on a page of its own with its date and time, the
// person responsible, the first establishment and the counts, then the
// establishments written into it, one line each.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/data/ExibicaoRelatorios.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {
namespace {

// Columns of the establishment list, shared by colunas and the rows so that labels and values stay
// aligned: the prefix starts at 19, the name at 25, the count of links ends at 62 and the closing
// date starts at 64.
constexpr int kColunaPrefixo = 19;
constexpr int kColunaNome = 25;
constexpr int kFimVinculos = 62;
constexpr int kColunaEncerramento = 64;

// Literals are UTF-8 in the source but drawn in Windows-1252, where one character is one byte and
// so takes one column.
std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// "hhmmss" as hh:mm:ss.
std::string hora(const std::string& h) {
  // "143005" becomes "14:30:05"; a value that is not exactly six digits, the empty one included,
  // comes back as it is.
  if (h.size() != 6 || !EhSoDigitos(h)) return h;
  return h.substr(0, 2) + ":" + h.substr(2, 2) + ":" + h.substr(4, 2);
}

std::string booleano(const std::string& valor) {
  // The comparison is exact: "1", "True" and "T" give "Sim", and everything else, such as an empty
  // value or "true", gives "Não".
  return valor == "1" || valor == "True" || valor == "T" ? "Sim" : u("Não");
}

// Street, number and complement, the district after a dash.
std::string endereco(const std::string& rua, const std::string& numero, const std::string& complemento,
                     const std::string& bairro) {
  // Each later part brings its separator along when it is not blank: "RUA A", "10", "" and
  // "CENTRO" give "RUA A, 10 - CENTRO".
  std::string s = Apara(rua);
  if (!Apara(numero).empty()) s += ", " + Apara(numero);
  if (!Apara(complemento).empty()) s += " " + Apara(complemento);
  if (!Apara(bairro).empty()) s += " - " + Apara(bairro);
  return s;
}

// Walks the joined rows as a small state machine. A change of NuDisquete yields a heading block
// without consuming the row; the next call yields that same row as a line of the list. arquivo_
// remembers the file in hand, and naLista_ tells whether a new page falls inside its list.
class TRelProtocolo : public TLeiauteLumo {
public:
  // AnoBase is read while the layout is being built, so the parameter must be set before the
  // report is run.
  explicit TRelProtocolo(const TContextoLeiaute& c)
      : TLeiauteLumo(c, u("RELAÇÃO DOS ESTABELECIMENTOS DECLARADOS"), c.Parametro("AnoBase"), {}),
        dados_(c.modulo.quProtocolo()) {}

protected:
  void Inicia() override {
    dados_.Abre();
    dados_.Primeiro();
    // With no file remembered, the first numbered row counts as a change of file and gets its
    // heading. Resetting all the state here lets the same layout be generated again.
    arquivo_.clear();
    vazio_ = dados_.Vazio();
    fim_ = false;
    naLista_ = false;
  }

  bool ProximoBloco(TBloco& b) override {
    if (fim_) return false;
    // An empty result still yields one block, the notice, and fim_ ends the report on the
    // following call. After real rows the end returns false at once.
    if (vazio_ || dados_.Fim()) {
      if (vazio_) b.Texto(0, 0, u("Nenhum arquivo gravado."));
      fim_ = true;
      naLista_ = false;
      return vazio_;
    }
    const std::string& arquivo = dados_.Valor("NuDisquete");
    if (arquivo != arquivo_) {
      arquivo_ = arquivo;
      // Cleared before the heading block, so that the page it opens carries no "(continuação)"
      // line above the full heading.
      naLista_ = false;
      cabecalhoArquivo(b);
      return true;
    }
    naLista_ = true;
    b.Texto(0, 0, TextoOuValor(dados_, "CoCgcCeiEstabelecimento_1"));
    b.Texto(0, kColunaPrefixo, dados_.Valor("NuPrefixoEstabelecimento_1"));
    // The name gets 62 - 25 - 7 = 30 columns, 25 to 54, which keeps it clear of the count
    // right-aligned at 62.
    b.Texto(0, kColunaNome, Ajusta(dados_.Valor("NoRazaoEstabelecimento_1"), kFimVinculos - kColunaNome - 7));
    b.TextoDireita(0, kFimVinculos, dados_.Valor("NuVinculosEstabelecimento"));
    b.Texto(0, kColunaEncerramento, Apara(dados_.Texto("DaEncerramentoAtividade_1")));
    const std::string cei = Apara(dados_.Texto("CoCgcVinculado"));
    // A linked CEI adds a second line under the name, so a block here is one or two lines high.
    if (!cei.empty()) b.Texto(1, kColunaNome, "CEI vinculado: " + cei);
    // The row moves on here and nowhere else in this method; the heading branch leaves it in place
    // because it also holds the first establishment to list.
    dados_.Proximo();
    return true;
  }

  void CabecalhoProprio(TBloco& b, int linha) override {
    // The continuation heading belongs to pages that begin in the middle of a list; a page opened
    // by a file's own heading already names the file and the columns.
    if (!naLista_) return;
    b.Texto(linha++, 0, "Arquivo " + arquivo_ + u(" (continuação)"), EstiloTexto::Negrito);
    colunas(b, linha);
  }

private:
  void colunas(TBloco& b, int linha) {
    b.Texto(linha, 0, u("Inscrição"), EstiloTexto::Negrito);
    b.Texto(linha, kColunaPrefixo, "Pref.", EstiloTexto::Negrito);
    b.Texto(linha, kColunaNome, u("Razão social"), EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimVinculos, u("Vínculos"), EstiloTexto::Negrito);
    b.Texto(linha, kColunaEncerramento, "Encerram.", EstiloTexto::Negrito);
    b.Traco(linha);
  }

  void cabecalhoArquivo(TBloco& b) {
    // Puts each file on a page of its own, even when the list before it left room.
    b.NovaPagina = true;
    const TDadosRelatorio& d = dados_;
    const int n = Colunas();
    constexpr int r = 14;      // labels of either column
    constexpr int meio = 38;   // the right column
    b.Texto(0, 0, "Arquivo " + arquivo_, EstiloTexto::Titulo);
    std::string gerado = d.Valor("DaGeracao").empty() ? std::string() : "Gravado em " + FormataData(d.Valor("DaGeracao"));
    if (!d.Valor("HoSenha").empty()) gerado += u(" às ") + hora(d.Valor("HoSenha"));
    b.TextoDireita(0, n - 1, gerado);

    b.Texto(2, 0, u("Responsável pelo arquivo"), EstiloTexto::Negrito);
    Celula(b, 3, 0, n, "Nome", Apara(d.Valor("NoResponsavelArquivo")), r);
    Celula(b, 4, 0, n, u("Endereço"),
           endereco(d.Valor("EdLogradouroRespArquivo"), d.Valor("NuLogradouroRespArquivo"),
                    d.Valor("TxComplementoRespArquivo"), d.Valor("NoBairroRespArquivo")),
           r);
    Celula(b, 5, 0, meio, "CEP", d.Texto("CoCepRespArquivo"), r);
    Celula(b, 5, meio, n - meio, u("Município"), municipio(d.Valor("NoMunicipioRespArquivo"), d.Valor("SgUfRespArquivo")), r);
    Celula(b, 6, 0, meio, "Telefone", telefone(d.Texto("NuFoneDDD"), d.Valor("NuFoneAssinante")), r);
    Celula(b, 6, meio, n - meio, u("Inscrição"), TextoOuValor(d, "CoCgcCeiResponsavel"), r);
    Celula(b, 7, 0, n, "E-mail", Apara(d.Valor("TxEMailRespArquivo")), r);
    Celula(b, 8, 0, n, u("Recibo ao responsável"), booleano(d.Valor("InReciboParaRespArquivo")));

    b.Texto(10, 0, u("Primeiro estabelecimento do arquivo"), EstiloTexto::Negrito);
    // Names without a suffix come from the file's own row in te8ProID; where te8ProES has a field
    // of the same name, the list reads it with "_1".
    Celula(b, 11, 0, meio, u("Inscrição"), TextoOuValor(d, "CoCgcCeiEstabelecimento"), r);
    Celula(b, 11, meio, n - meio, "Prefixo", d.Valor("NuPrefixoEstabelecimento"), r);
    Celula(b, 12, 0, n, u("Razão social"), Apara(d.Valor("NoRazaoEstabelecimento")), r);
    Celula(b, 13, 0, n, u("Endereço"),
           endereco(d.Valor("EdEstabelecimento"), d.Valor("NuEnderecoEstabelecimento"),
                    d.Valor("TxComplemEstabelecimento"), d.Valor("NoBairroEstabelecimento")),
           r);
    Celula(b, 14, 0, meio, "CEP", d.Texto("CoCepEstabelecimento"), r);
    Celula(b, 14, meio, n - meio, u("Município"), municipio(d.Valor("NoMunicEstabelecimento"), d.Valor("SgUf")), r);
    Celula(b, 15, 0, meio, "Telefone", telefone(d.Texto("NuDDD"), d.Valor("NuTelefone")), r);
    Celula(b, 15, meio, n - meio, "Encerramento",
           SimNao(d.Valor("InEncerramentoAtividade")) + " " + Apara(d.Texto("DaEncerramentoAtividade")), r);
    Celula(b, 16, 0, n, "E-mail", Apara(d.Valor("TxEMailEstabelecimento")), r);

    Celula(b, 18, 0, 26, "Estabelecimentos", d.Valor("NuEstabelecimentos"));
    Celula(b, 18, 26, 22, u("Vínculos"), d.Valor("NuVinculos"));
    Celula(b, 18, 50, n - 50, u("Retificação"), booleano(d.Valor("InRetificacao")));
    colunas(b, 20);
    b.DefineLinhas(22);
  }

  static std::string municipio(const std::string& nome, const std::string& uf) {
    std::string s = Apara(nome);
    // "SANTOS" and "SP" give "SANTOS/SP"; without a state the slash is left out too.
    if (!Apara(uf).empty()) s += "/" + Apara(uf);
    return s;
  }

  static std::string telefone(const std::string& ddd, const std::string& numero) {
    // The outer trim removes the joining space when the area code or the number is blank.
    return Apara(Apara(ddd) + " " + FormataTelefone(numero));
  }

  // Borrowed from the module, which must outlive the layout and closes the data after the run.
  TDadosRelatorio& dados_;
  std::string arquivo_;
  bool vazio_ = true;
  // Starts as true so that ProximoBloco yields nothing until Inicia has opened the data.
  bool fim_ = true;
  bool naLista_ = false;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelProtocolo(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelProtocolo>(contexto);
}

} // namespace gdlumo
