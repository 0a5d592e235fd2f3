// "Transmissao": the protocol of a transmitted declaration file, from the
// receipt the transmission program left beside it; every value comes as a
// parameter, formatted by the transmission window.
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {
namespace {

std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// A report of a single block: feito_ lets ProximoBloco answer once, and Inicia clears it so that a
// further generation writes the block again.
class TRelTransmissao : public TLeiauteLumo {
public:
  explicit TRelTransmissao(const TContextoLeiaute& c)
      : TLeiauteLumo(c, u("PROTOCOLO DE TRANSMISSÃO DA DECLARAÇÃO LUMO"), c.Parametro("AnoBase"), {}) {}

protected:
  void Inicia() override { feito_ = false; }

  bool ProximoBloco(TBloco& b) override {
    if (feito_) return false;
    feito_ = true;
    // The order here is the order on paper. Data and Hora are joined with nothing between them, so
    // any separator has to come within the values.
    const std::pair<std::string, std::string> linhas[] = {
        {u("Número do recibo"), Parametro("CREA")},
        {u("Inscrição do estabelecimento"), Parametro("CNPJ")},
        {"Estabelecimentos declarados", Parametro("QtdEstab")},
        {u("Vínculos declarados"), Parametro("QtdVinc")},
        {"Recebida em", Parametro("Data") + Parametro("Hora")},
        {u("Código de controle do arquivo"), Parametro("CRCArqLumo")},
        {u("Código hash do arquivo"), Parametro("Hash")},
        {u("Código de controle do recibo"), Parametro("CRCRecibo")},
    };
    // The longest label has 29 characters and starts at column 2; with its colon it ends at column
    // 31, short of the values at 34.
    constexpr int kColunaValor = 34;
    int l = 1;
    for (const auto& [rotulo, valor] : linhas) {
      b.Texto(l, 2, rotulo + ":");
      b.Texto(l, kColunaValor, valor, EstiloTexto::Negrito);
      l += 2;
    }
    b.Moldura(0, 0, l, Colunas());
    int n = l + 1;
    const std::string aviso =
        u("Guarde este protocolo junto com o recibo e a cópia de segurança do arquivo transmitido.");
    for (const std::string& t : QuebraLinhas(aviso, Colunas())) b.Texto(n++, 0, t);
    return true;
  }

private:
  bool feito_ = false;
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelTransmissao(const TContextoLeiaute& contexto) {
  return std::make_unique<TRelTransmissao>(contexto);
}

} // namespace gdlumo
