#pragma once
// What the windows of the data-entry chain hand to one another: the key of
// an establishment, the establishment whose links the employee list shows
// (ContextoEstabelecimento) and the key of the link the employee form edits
// (ChaveVinculo). The two records are program-wide and keep their last
// values until the next filling. Texts are CP1252 as stored.

#include <string>

namespace gdlumo {

// AnBase, CoCgcCeiEstabelecimento (14 characters), NuPrefixoEstabelecimento.
struct TChaveEstabelecimento {
  std::string anoBase;
  std::string inscricao;
  std::string prefixo;

  bool operator==(const TChaveEstabelecimento&) const = default;
};

struct TContextoEstabelecimento {
  std::string anoBase;
  std::string prefixo;
  std::string razaoSocial;
  std::string tipoInscricao; // "1" CNPJ, "3" CEI
  std::string inscricao;     // 14 characters, a CEI with "00" in front
  std::string ceiVinculado;  // CoCgcVinculado
  bool declaracaoAntecipada = false; // closing in the year after the base year
};

// The link key of the employee form: the eleven fields of Bd8vinc's primary
// key and the establishment's name. An empty PIS means a new link.
struct TChaveVinculo {
  std::string anoBase;
  std::string inscricao;
  std::string prefixo;
  std::string razaoSocial;
  std::string tipoInscricao;
  std::string pis;
  std::string admissao;      // DDMMYYYY
  std::string nomeEmpregado;
  std::string sequencial;    // NuSequencialRegistro
  std::string ceiVinculado;
  std::string desligamento;  // DDMM
  std::string cbo;
  bool declaracaoAntecipada = false;
};

TContextoEstabelecimento& ContextoEstabelecimento();
TChaveVinculo& ChaveVinculo();

} // namespace gdlumo
