#pragma once
// What the tests of the data-entry chain share: registration numbers of each
// kind, rows of establishments and links written into a real data folder, and
// a message source that records the numbers shown.
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/data/ugMensagens.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <map>
#include <string>
#include <vector>

namespace cadastro_teste {

inline std::string comZeros(long long n, size_t largura) {
  std::string s = std::to_string(n);
  return std::string(largura > s.size() ? largura - s.size() : 0, '0') + s;
}

// A CNPJ from an eight-digit root (head office "0001").
inline std::string Cnpj(long long raiz) {
  std::string n = comZeros(raiz, 8) + "0001";
  n += gdlumo::CalculaDigitoCnpj(n);
  n += gdlumo::CalculaDigitoCnpj(n);
  return n;
}

// The 14-digit form ("00" + 12) of a CEI from eleven digits.
inline std::string Cei(long long corpo) {
  std::string onze = comZeros(corpo, 11);
  return "00" + onze + gdlumo::CalculaDigitoCei(onze);
}

inline bool ehCnpj(const std::string& n) { return gdlumo::ValidaDigitosCnpj(n); }
inline bool ehCei(const std::string& n) { return gdlumo::ValidaCei(n); }

// The k-th 14-digit number (from "00") valid as a CNPJ and as a CEI.
inline std::string AmbosValidos(int k = 0) {
  for (long long corpo = 1000000000LL;; ++corpo) {
    std::string n = "00" + comZeros(corpo, 10);
    n += gdlumo::CalculaDigitoCnpj(n);
    n += gdlumo::CalculaDigitoCnpj(n);
    if (ehCnpj(n) && ehCei(n) && k-- == 0) return n;
  }
}

// A CEI (14 digits) that is not also a CNPJ.
inline std::string SoCei(long long inicio = 40000000000LL) {
  for (long long corpo = inicio;; ++corpo)
    if (std::string n = Cei(corpo); !ehCnpj(n)) return n;
}

// Twelve digits whose form with "00" in front is a CNPJ but not a CEI.
inline std::string DozeSoCnpj() {
  for (long long corpo = 1000000000LL;; ++corpo) {
    std::string n = "00" + comZeros(corpo, 10);
    n += gdlumo::CalculaDigitoCnpj(n);
    n += gdlumo::CalculaDigitoCnpj(n);
    if (ehCnpj(n) && !ehCei(n)) return n.substr(2);
  }
}

// A PIS with its check digit from ten digits.
inline std::string Pis(long long corpo) {
  std::string n = comZeros(corpo, 10);
  return n + gdlumo::CalculaDigitoPis(n);
}

using Campos = std::map<std::string, std::string>;

inline void grava(const platform::table::Database& banco, const char* tabela, const Campos& campos) {
  platform::table::Table t(banco, tabela);
  t.open();
  t.insert();
  for (const auto& [campo, valor] : campos) t.setValue(campo, valor);
  t.post();
}

// An establishment with its usual fields; `extra` adds or replaces fields.
inline void GravaEstabelecimento(const platform::table::Database& banco, const std::string& ano,
                                 const std::string& inscricao, const std::string& prefixo, const std::string& nome,
                                 const std::string& tipo = "1", const Campos& extra = {}) {
  Campos c{{"AnBase", ano},
           {"CoCgcCeiEstabelecimento", inscricao},
           {"NuPrefixoEstabelecimento", prefixo},
           {"NoRazaoEstabelecimento", nome},
           {"InInscrEstabelecimento", tipo},
           {"CoCgcVinculado", "00000000000000"},
           {"InLumoNegEstabelecimento", "0"},
           {"NuVinculosEstabelecimento", "000000"}};
  for (const auto& [k, v] : extra) c[k] = v;
  grava(banco, "Bd8emp", c);
}

inline void GravaVinculo(const platform::table::Database& banco, const std::string& ano, const std::string& inscricao,
                         const std::string& prefixo, const std::string& pis, const std::string& nome,
                         const std::string& admissao = "01022009", const Campos& extra = {}) {
  Campos c{{"AnBase", ano},
           {"CoCgcCeiEstabelecimento", inscricao},
           {"NuPrefixoEstabelecimento", prefixo},
           {"CoPisPasepEmpregado", pis},
           {"NoEmpregado", nome},
           {"DaAdmissaoEmpregado", admissao},
           {"CoCgcVinculado", "00000000000000"},
           {"InInscrEstabelecimento", "1"},
           {"CoNacionalidade", "10"},
           {"CoCbo", "411005"}};
  for (const auto& [k, v] : extra) c[k] = v;
  grava(banco, "Bd8vinc", c);
}

inline long long Conta(const platform::table::Database& banco, const char* tabela) {
  platform::table::Table t(banco, tabela);
  t.open();
  return t.recordCount();
}

// Every field of the establishment stored under that key, or an empty map.
inline Campos Estabelecimento(const platform::table::Database& banco, const std::string& ano,
                              const std::string& inscricao, const std::string& prefixo) {
  platform::table::Table t(banco, "Bd8emp");
  t.open();
  Campos c;
  if (!t.findKey({ano, inscricao, prefixo})) return c;
  for (int i = 0; i < t.fieldCount(); ++i) c[t.field(i).name()] = t.field(i).asString();
  return c;
}

// Records the message numbers shown, passing them on to the real table.
class MensagensGravadas : public gdlumo::FonteMensagens {
public:
  MensagensGravadas() : real_(gdlumo::ObtemFonteMensagens()) { gdlumo::DefineFonteMensagens(this); }
  ~MensagensGravadas() override { gdlumo::DefineFonteMensagens(real_); }
  std::optional<gdlumo::Mensagem> busca(std::string_view numero) override {
    numeros.emplace_back(numero);
    return real_ ? real_->busca(numero) : std::nullopt;
  }
  std::vector<std::string> numeros;

private:
  gdlumo::FonteMensagens* real_;
};

} // namespace cadastro_teste
