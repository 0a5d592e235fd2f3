#pragma once
// The readers of the beneficiary groups of record types 2 (the declarant's
// own source) and 5 (a fund or club): import into the declaration being
// imported, analysis of an outside text, and reading for the reports of a
// delivered text. A beneficiary occupies several consecutive lines; each
// call consumes one group, leaves the first line after it as the current
// line and reports every finding as lines of the operation's two log files
// (the report reading writes nothing). Nothing is thrown to the driver.

#include "vesk2010/layout/leitura/LeitorValores.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

class ArquivoTexto;
class IDecisaoItemImportado;
class TColecaoVesk;
class TColecaoVeskItem;
class TNatureza;
class TVesk;
class TVeskAnexo;
class TVeskItem;

// The input as the driver holds it: the open text, its current line and
// that line's number. Reading a line advances both.
struct TEntradaTexto {
  ArquivoTexto& arquivo;
  std::string& linha;
  int& numeroLinha;
  // Out: true when linha holds a line the driver has still to treat; false
  // once the input ended.
  bool& linhaPendente;
};

// The counters the driver keeps across groups.
struct TContadoresLeitura {
  int avisos = 0;
  int linhasRejeitadas = 0;
  int beneficiariosAceitos = 0;
  int beneficiariosRejeitados = 0;
  int declaracoes = 0;
  // Items saved new (1), replacing the stored one (2), or as the sum (3).
  std::array<int, 3> respostas{};
};

// One line of a group: the line, its number, its message and whether it is
// marked as faulty.
struct TLinhaGrupo {
  std::string linha;
  int numero = 0;
  std::string mensagem;
  bool marcada = false;
};

// What the import hands every beneficiary reader.
struct TImportacaoBeneficiario {
  TNatureza* natureza = nullptr;            // chosen for the import
  std::string& baseDeclarante;              // out, filled once
  std::uint8_t& decisaoLembrada;            // 0 = none yet
  IDecisaoItemImportado* decisao = nullptr; // the import wizard
  TColecaoVesk& catalogo;
  // The source's item collection, asked for at each use: a reader that
  // loads its source itself (the court annex in the lawyer form) frees the
  // collection the source had before.
  std::function<TColecaoVeskItem&()> itens;
  // The import window's calendar year (only the court annex reader uses it).
  std::string anoAssistente;
};

// What the analysis and the report reading hand them.
struct TAnaliseBeneficiario {
  bool gravar = true;                       // false: nothing is written
  std::uint32_t& crc;                       // the running CRC of the text
  // Set when a beneficiary has the declarant's basic number (type 2, layout
  // number 6 or more).
  bool& beneficiarioDeclarante;
};

class TLeitorBeneficiario {
public:
  // tipoRegistro: '2' or '5'. fonte: the declaration itself for type 2, the
  // fund or club for type 5. item: the driver's work item of that source.
  TLeitorBeneficiario(char tipoRegistro, TVesk& vesk, TVeskAnexo& fonte, TVeskItem& item, TEntradaTexto entrada,
                      ArquivoTexto* mensagens, ArquivoTexto* rejeitadas, std::string& chaveAnterior,
                      TContadoresLeitura& contadores);
  virtual ~TLeitorBeneficiario() = default;

  // One group each; true when it was accepted.
  bool ImportaLinha(TImportacaoBeneficiario& importacao);
  bool AnalisaLinha(TAnaliseBeneficiario& analise);
  bool LeParaRelatorio(TAnaliseBeneficiario& analise);

  // Texts of a rejected group, as written to the message file.
  static std::string TextoRejeicao(int numero, const std::vector<TLinhaGrupo>& grupo);

protected:
  enum class Modo { Importacao, Analise, Relatorio };

  // What tells the lines of one group apart from the next: record type,
  // source, code and beneficiary as the mode compares them.
  virtual std::string ChaveColheita(const std::string& linha, Modo modo) const;
  virtual std::size_t MaximoGrupo() const { return tipo_ == '2' ? 8 : 4; }
  // The beneficiary number of the line is blank: the group ends with it.
  virtual bool BeneficiarioEmBranco(const std::string& linha) const;
  // Empties the item and the variants read.
  void IniciaGrupo();

  void ColheGrupo(Modo modo);
  bool LeProxima();
  bool Analisa(TAnaliseBeneficiario& analise, Modo modo);
  bool VerificaDeclaranteImportacao(TImportacaoBeneficiario& importacao);
  bool PreparaDeclaracao(TImportacaoBeneficiario& importacao, bool recarregada);
  void Grava(TImportacaoBeneficiario& importacao);
  // Marks a line of the group with "Linha: N - " and the text.
  void Marca(TLinhaGrupo& l, const std::string& texto);
  void MarcaMensagem(TLinhaGrupo& l, std::uint16_t numero, std::string_view argumentos = {});
  // A warning written at once with its line.
  void Aviso(const TLinhaGrupo& l, const std::string& texto, bool escrever);
  // The value reader, the item check and the deduction sums; false when the
  // line was marked.
  bool LeValores(TLinhaGrupo& l, bool escreverAvisos);
  // The value reader of the record and layout: the line's amounts into the
  // item, the variant noted, the findings as text.
  virtual std::string LeTextoValores(const std::string& linha);
  // Notes which kind of variant a line held, for the item check.
  void NotaVariante(int indice, bool doisCaracteres);
  bool Regras2007Arquivo() const;
  void Rejeita(bool escrever);
  // The current line refused alone with a message; the next line is read.
  bool RecusaLinha(std::uint16_t numero);
  void Escreve(const std::string& mensagem, const std::string& linha);

  char tipo_;
  TVesk& vesk_;
  TVeskAnexo& fonte_;
  TVeskItem& item_;
  TEntradaTexto entrada_;
  ArquivoTexto* mensagens_;
  ArquivoTexto* rejeitadas_;
  std::string& chaveAnterior_;
  TContadoresLeitura& contadores_;

  std::vector<TLinhaGrupo> grupo_;
  TVariantesAnterior lidasAnterior_{};
  TVariantes2007 lidas2007_{};
  // Variants read so far: the item check runs the first that applies.
  bool leuDeposito_ = false, leuSuspensa_ = false, leuCompensacao_ = false, leuOrdinaria_ = false;
};

} // namespace vesk
