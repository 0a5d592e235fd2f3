// "rptEtiqueta": one framed label per file a recording wrote (te8ProID), to
// cut out and stick on the diskette: program and version ("VersaoEditada"),
// the file's number among all, the person responsible, the first
// establishment, the counts and the date.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

#include <set>

namespace gdlumo {
namespace {

constexpr int kLarguraEtiqueta = 56;
constexpr int kLinhasEtiqueta = 10;

std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

class TRelEtiqueta : public TLeiauteLumo {
public:
  explicit TRelEtiqueta(const TContextoLeiaute& c)
      : TLeiauteLumo(c, u("ETIQUETAS DOS ARQUIVOS GRAVADOS"), {}, {}), dados_(c.modulo.quProtocolo()),
        versao_(c.Parametro("VersaoEditada")) {}

protected:
  void Inicia() override {
    dados_.Abre();
    std::set<std::string> arquivos;
    for (dados_.Primeiro(); !dados_.Fim(); dados_.Proximo()) arquivos.insert(dados_.Valor("NuDisquete"));
    total_ = arquivos.size();
    dados_.Primeiro();
    arquivo_.clear();
    fim_ = false;
  }

  bool ProximoBloco(TBloco& b) override {
    if (fim_) return false;
    if (total_ == 0) {
      b.Texto(0, 0, u("Nenhum arquivo gravado."));
      fim_ = true;
      return true;
    }
    // One label per file: the rows of its other establishments are passed.
    while (!dados_.Fim() && dados_.Valor("NuDisquete") == arquivo_) dados_.Proximo();
    if (dados_.Fim()) return false;
    arquivo_ = dados_.Valor("NuDisquete");
    const TDadosRelatorio& d = dados_;
    const int c = 2;
    b.Moldura(0, 0, kLinhasEtiqueta, kLarguraEtiqueta);
    b.Texto(1, c, "GDLUMO " + versao_, EstiloTexto::Negrito);
    b.TextoDireita(1, kLarguraEtiqueta - 3, "Arquivo " + arquivo_ + " de " + std::to_string(total_),
                   EstiloTexto::Negrito);
    b.Texto(2, c, u("Declaração LUMO - ano-base ") + d.Valor("AnBase"));
    b.Texto(3, c, Ajusta(u("Responsável: ") + Apara(d.Valor("NoResponsavelArquivo")), kLarguraEtiqueta - 4));
    b.Texto(4, c, u("Inscrição do responsável: ") + TextoOuValor(d, "CoCgcCeiResponsavel"));
    b.Texto(5, c,
            "Primeiro estabelecimento: " + TextoOuValor(d, "CoCgcCeiEstabelecimento") + " " +
                d.Valor("NuPrefixoEstabelecimento"));
    b.Texto(6, c, "Estabelecimentos: " + d.Valor("NuEstabelecimentos") + u("   Vínculos: ") + d.Valor("NuVinculos"));
    std::string data = d.Valor("DaGeracao").empty() ? std::string() : "Gravado em " + FormataData(d.Valor("DaGeracao"));
    const std::string& retificacao = d.Valor("InRetificacao");
    if (retificacao == "1" || retificacao == "True") data += (data.empty() ? "" : "   ") + u("Retificação");
    b.Texto(7, c, data);
    // A blank line between labels, where the scissors go.
    b.DefineLinhas(kLinhasEtiqueta + 1);
    return true;
  }

private:
  TDadosRelatorio& dados_;
  std::string versao_;
  std::string arquivo_;
  size_t total_ = 0;
  bool fim_ = true;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelEtiqueta(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelEtiqueta>(contexto);
}

} // namespace gdlumo
