#pragma once
// A declaration on fresh copies of the shipped databases, with items whose
// withholding-code rows come from the shipped table CODRET, and the errors
// of a check as comparable rows.

#include "BancosVesk.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/Ni.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// Valid numbers: the declarant, a company of the same group's root (another
// branch), another company, two persons.
inline constexpr const char* kDeclarante = "12345678000195";
inline constexpr const char* kFilialDeclarante = "12345678000276";
inline constexpr const char* kEmpresa = "44556677000186";
inline constexpr const char* kPessoa = "11144477735";
inline constexpr const char* kOutraPessoa = "98765432100";
inline constexpr const char* kEmpresaFormatada = "44.556.677/0001-86";
inline constexpr const char* kPessoaFormatada = "111.444.777-35";

constexpr std::int64_t R = vesk::TMonetario::kEscala;  // one currency unit

// A valid CPF of its own for each n (from the 9-digit base 100000000 + n).
inline std::string Cpf(int n) {
  const std::string base = std::to_string(100000000 + n);
  return base + vesk::TNi::CalculaDVCpf(base);
}

// One entry of a TErros list: severity ("01" error, "00" warning), number,
// object kind and the text shown, as UTF-8.
struct Linha {
  std::string tipo;
  int numero;
  int objeto;
  std::string texto;
  bool operator==(const Linha&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Linha& l) {
  return o << l.tipo << ' ' << l.numero << " obj " << l.objeto << " \"" << l.texto << '"';
}

inline std::vector<Linha> Linhas(const vesk::TErros& erros) {
  std::vector<Linha> r;
  for (const vesk::TErro& e : erros)
    r.push_back({e.TipoDialogo() == vesk::TipoDialogo::Erro ? "01" : "00", e.Numero(), e.Objeto(),
                 platform::cp1252ToQString(e.Mensagem()).toStdString()});
  return r;
}

// One amount of an item: series, month, value in cents. Series:
//   I D T O P E A          income, deductions, tax, official social security,
//                          private pension, dependants, alimony
//   si sd n so sp se sa j  the same under suspended enforceability (n: tax
//                          not withheld) and the judicial deposit
//   ca cp                  compensated for the current year, previous years
struct Valor {
  std::string serie;
  int mes;
  std::int64_t centavos;
};

inline vesk::TMonetario& Serie(vesk::TVeskItem& item, const std::string& serie, int mes) {
  vesk::TRendimentosTributaveis& r = item.Rendimentos();
  vesk::TSubJudice& s = item.SubJudice();
  vesk::TCompensacao& c = item.Compensacao();
  const bool suspensa = serie.size() == 2 && serie[0] == 's';
  vesk::TRendimentosTributaveis& x = suspensa ? s : r;
  const char letra = suspensa ? static_cast<char>(serie[1] - 'a' + 'A') : serie[0];
  if (serie == "n") return s.ImpostoRetido(mes);
  if (serie == "j") return s.DepositoJudicial(mes);
  if (serie == "ca") return c.CompensadoAnoAtual(mes);
  if (serie == "cp") return c.CompensadoAnosAnteriores(mes);
  switch (letra) {
  case 'I': return x.Rendimento(mes);
  case 'D': return x.Deducoes(mes);
  case 'T': return x.ImpostoRetido(mes);
  case 'O': return x.PrevidenciaOficial(mes);
  case 'P': return x.PrevidenciaPrivada(mes);
  case 'E': return x.Dependentes(mes);
  default: return x.PensaoAlimenticia(mes);
  }
}

inline void Poe(vesk::TVeskItem& item, const std::vector<Valor>& valores) {
  for (const Valor& v : valores) Serie(item, v.serie, v.mes).AtribuiValor(v.centavos * (R / 100));
}

// The declarant's name, the kind of declaration with its layout version, no
// special event, and a complete responsible person and responsible company:
// what a declaration needs before its check, its generation or its text.
inline void Identifica(vesk::TVesk& v, const char* nome, const char* tipo = "O") {
  v.ObtemContribuinte().Nome.CarregaNome(nome);
  v.AtribuiTipoDeclaracao(tipo);
  v.CalculaVersaoLeiaute();
  v.DefineDataEvento("  /  /    ");  // no event, as the header's date box leaves it
  vesk::TResponsavel& r = v.ObtemResponsavel();
  r.AtribuiNi(kPessoa);
  r.Nome.AtribuiTexto("JOSE DA SILVA");
  r.Fone.DDD.AtribuiTexto("61");
  r.Fone.Numero.AtribuiTexto("32345678");
  r.Email.AtribuiTexto("jose@empresa.com.br");
  v.ObtemResponsavelCnpj().AtribuiNi(kOutraPessoa);
}

class DeclaracaoItens {
public:
  // A legal-entity declarant of nature 1 unless told otherwise.
  explicit DeclaracaoItens(const char* ano, const char* declarante = kDeclarante) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(declarante);
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineVeskDk("1");
    vesk.DefineScp(false);  // one flag per process
    if (vesk.ObtemContribuinte().TipoNi() == vesk::TiposNi::Cnpj) vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
  }

  // An item of source fonte (the declaration when none) with its code row
  // looked up as the item collection loads it.
  std::unique_ptr<vesk::TVeskItem> Item(const char* codigo, const char* ni, vesk::TVeskAnexo* fonte = nullptr) {
    auto item = vesk::TVeskItem::Create(vesk, fonte ? *fonte : vesk);
    if (*ni) {
      item->Beneficiario().AtribuiNi(ni);
      item->Beneficiario().Nome.AtribuiTexto(item->Beneficiario().TipoNi() == vesk::TiposNi::Cpf ? "JOSE DA SILVA"
                                                                                                 : "EMPRESA LTDA");
    }
    item->DefineVeskItemDk("10");
    Recodifica(*item, codigo);
    return item;
  }

  void Recodifica(vesk::TVeskItem& item, const char* codigo) {
    vesk::TCodigoRetencao& linha = item.CodigoRetencao();
    linha.DefineCodigo(codigo);
    linha.Ano = vesk.ObtemAnoCalendario();
    linha.DefineAnexo(item.AnexoCodigo);
    item.Fonte().ObtemCodigosRetencao().CarregaCodigo(linha);
  }

  BancosVesk bancos;
  vesk::TErros erros;
  vesk::TVesk vesk;
};

// Stores a new item of the source (the declaration when fonte is null) with
// its code row looked up as the item collection loads it; the values are
// given as for Poe. Answers the save's result.
inline std::uint8_t GravaItemDe(vesk::TVesk& v, vesk::TVeskAnexo* fonte, const char* codigo, const std::string& ni,
                                const std::vector<Valor>& valores) {
  vesk::TVeskAnexo& f = fonte ? *fonte : v;
  auto item = vesk::TVeskItem::Create(v, f);
  auto* anexo = dynamic_cast<vesk::TAnexoFC*>(fonte);
  item->ItemJudicial = anexo && anexo->TipoFonte() == 1 ? 1 : 0;
  item->Beneficiario().AtribuiNi(ni);
  item->Beneficiario().Nome.AtribuiTexto(item->Beneficiario().TipoNi() == vesk::TiposNi::Cpf ? "JOSE DA SILVA"
                                                                                             : "EMPRESA LTDA");
  vesk::TCodigoRetencao& linha = item->CodigoRetencao();
  linha.DefineCodigo(codigo);
  linha.Ano = v.ObtemAnoCalendario();
  linha.DefineAnexo(item->AnexoCodigo);
  f.ObtemCodigosRetencao().CarregaCodigo(linha);
  Poe(*item, valores);
  return vesk::ObtemItens(v, f).GravaItem(*item);
}

// Stores the annex source (its type, 0 fund or club or 1 court case, given
// when it was made) with that number and name; it gets its key.
inline void GravaFonteAnexo(vesk::TVesk& v, vesk::TAnexoFC& f, const char* ni, const char* nome) {
  f.ObtemContribuinte().DefineTipoFonte(f.TipoFonte());
  f.ObtemContribuinte().AtribuiNi(ni);
  f.ObtemContribuinte().Nome.CarregaNome(nome);
  if (f.TipoFonte() == 1) f.TipoJustica = 1;
  vesk::ObtemAnexos(v).Grava(f);
}

// An annex source: a fund or club (no court kind) or a court case.
struct FonteAnexo : vesk::TVeskAnexo {
  void DefineErros(vesk::TErros* erros) override { erros_ = erros; }
};

} // namespace testsupport
