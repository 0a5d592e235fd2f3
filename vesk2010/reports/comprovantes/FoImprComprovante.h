#pragma once
// The income proofs of the open declaration's beneficiaries: one document
// per beneficiary, in the layout of an individual (CPF), of a legal person
// (CNPJ), and the IN4 part of a legal person (its withholdings of CSLL,
// Cofins and PIS/Pasep), which follows its regular part on a page of its
// own. All beneficiaries in the order of their numbers, or the one given.
//
// The run (FoImprComprovante.cpp): the walk over the beneficiaries with the
// collection's cursor, the proofs that print and those logged in
// DADOS/ErroImp/ImprComp.err (NI;name, rewritten by each run, a beneficiary
// logged on the first pass over its slice only), slices of the preview and
// print jobs of a direct print, both ending between proofs once a pass has
// 500 pages, and the page footer "Pág." counted per proof.
// The layouts (FoImprComprovanteLeiaute.cpp): the bands of the three
// documents, switched before each proof by AjustaLeiaute, and their values.

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::report {
struct Label;
struct Shape;
} // namespace platform::report

namespace vesk {

class TBeneficiarioVesk;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovante;
class TComprovantePF;
class TComprovantePJ;
class TVesk;

class TFoImprComprovante : public TFoRelato {
public:
  // The entry: the proof of the beneficiary `ni` (CPF or CNPJ), or of every
  // beneficiary when it is empty; in the preview or printed directly. It
  // returns at once while a run is in progress.
  static void Executa(TVesk& vesk, const std::string& ni, bool visualizar);
  using TFoRelato::Executa;

  explicit TFoImprComprovante(TVesk& vesk);
  ~TFoImprComprovante() override;

  // Opens the walk at the beneficiary `ni` (all when empty) and rewrites
  // the log; Executa(visualizar) then shows or prints the proofs.
  void Prepara(const std::string& ni);

  // The log of the beneficiaries whose proof was not printable.
  static std::filesystem::path CaminhoLog();

  // Run state, named as the run describes it.
  TVesk& Declaracao;
  TColecaoBeneficiario* Beneficiarios = nullptr;
  std::unique_ptr<TBeneficiarioVesk> Beneficiario;
  TColecaoComprovante* Comprovantes = nullptr;
  std::unique_ptr<TComprovantePF> ComprovantePF;
  std::unique_ptr<TComprovantePJ> ComprovantePJ;
  TComprovante* ComprovanteAtual = nullptr;
  bool Primeiro = true;
  bool UmBeneficiario = false;
  bool ParteIN4 = false;
  int IndiceRendimento = 0;
  bool MaisFatias = false;
  bool Registrar = true;
  bool PreviewAssociado = false;
  std::string NiInicioFatia;
  int ContadorInicioFatia = 0;
  ArquivoTexto ArquivoErros;

  // The page of the proof that the page being laid out belongs to (from 1)
  // and the beneficiary line of its footer.
  int PaginaComprovante() const;
  QString TextoRodapeBeneficiario() const;

protected:
  void GeraProximasPaginas() override;
  bool OutroTrabalho() override;

private:
  // Report events.
  void AntesDeImprimir();
  bool PrecisaDados();
  bool ProximoComprovante();
  void PreparaComprovante();
  bool Imprimivel();
  bool TemValor();
  bool LinhaRendimento();
  void RegistraNaoImprimivel();

  // Layouts (FoImprComprovanteLeiaute.cpp).
  void MontaBandas();
  void MontaCabecalho();
  void MontaQuadro01();
  void MontaQuadrosPF();
  void MontaQuadrosPJ();
  void MontaTabela();
  void MontaQuadros06e07();
  void MontaRodape();
  void AjustaLeiaute(bool individual);
  void PreencheComprovante();
  void PreenchePF(const TComprovantePF& c);
  void PreencheLinha();
  bool ContinuacaoTabela(bool in4) const;
  platform::report::Label& Rotulo(platform::report::Band& banda, const QString& nome) const;

  // Footer bookkeeping: a new beneficiary's proof begins on the next page
  // header; the engine's page on which the proof being printed began, and
  // its beneficiary.
  bool novoComprovante_ = false;
  int paginaInicio_ = 1;
  QString textoBeneficiario_;
  // Lines of the part being printed that are already out (continuation
  // headings only inside a table).
  int linhasImpressas_ = 0;
  // The caller's beneficiary collection as it was.
  std::uint8_t ordemAnterior_ = 0;
  bool listaAnterior_ = true;

  enum class Figura { Nenhuma, Brasao, Emblema };
  Figura figura_ = Figura::Brasao;

  platform::report::Band* cabecalho_ = nullptr;
  platform::report::Band* headerPJ_ = nullptr;
  platform::report::Band* headerIN4_ = nullptr;
  platform::report::Band* quadro01_ = nullptr;
  platform::report::Band* pfQuadro02_ = nullptr;
  platform::report::Band* pfQuadro05_ = nullptr;
  platform::report::Band* pjQuadro02_ = nullptr;
  platform::report::Band* in4Quadro02_ = nullptr;
  platform::report::Band* pjQuadro03_ = nullptr;
  platform::report::Band* in4Quadro03_ = nullptr;
  platform::report::Band* pjRendimentos_ = nullptr;
  platform::report::Band* pjRendimentosFooter_ = nullptr;
  platform::report::Band* quadro06_ = nullptr;
  platform::report::Band* quadro07_ = nullptr;
  // The two column sets of the table's line: legal person, IN4.
  std::vector<platform::report::Label*> colunasPJ_, colunasIN4_;
  std::vector<platform::report::Shape*> regrasPJ_, regrasIN4_;
  // Width of box 4 line 07's caption cell, where its description is cut.
  double larguraOutros_ = 0;
};

} // namespace vesk
