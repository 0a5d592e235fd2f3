#include "vesk2010/layout/analise/ImportacaoArquivo.h"

#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Cronometro.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"

#include <exception>
#include <system_error>
#include <vector>

namespace vesk {

namespace {

bool Branca(const std::string& linha) { return linha.find_first_not_of(' ') == std::string::npos; }

const std::string& ChaveInicial() {
  static const std::string chave(34, '0');
  return chave;
}

// One run: the state of the import and the objects it reads with.
class Execucao {
public:
  Execucao(TArquivoVesk& driver, TColecaoVesk& catalogo, TVesk& alvo, TContadoresImportacao& contadores,
           const TParametrosImportacao& parametros)
      : driver_(driver), catalogo_(catalogo), alvo_(alvo), c_(contadores), p_(parametros),
        vesk_(driver.DeclaracaoTrabalho()) {}

  std::uint16_t Executa(platform::CancelFlag& cancelar, const TProgressoImportacao& progresso,
                        std::string& nomeArquivoErro, const std::filesystem::path& texto, std::string& argumento);

private:
  void CopiaAlvo();
  void Linhas(platform::CancelFlag& cancelar, const TProgressoImportacao& progresso);
  void Despacha(char tipo);
  void FimDoArquivo();
  void EscreveDeclarante();

  // A rejected line: its message line and the line itself, counted.
  void Rejeita(const std::string& mensagem) {
    GravaLinha(erros_.Mensagens(), mensagem);
    GravaLinha(erros_.Linhas(), linha_);
    ++proprios_.linhasRejeitadas;
  }
  void RejeitaNumero(std::uint16_t numero) {
    Rejeita(Prefixo(numeroLinha_) + TErro::FormataMensagem(numero, {}));
  }
  static std::string Prefixo(int linha) { return "Linha: " + std::to_string(linha) + " - "; }
  void LimpaErros() {
    if (vesk_.Erros()) vesk_.Erros()->Limpa();
  }
  // The layouts of the target's data and of its year agree on the court
  // annex (before 2006 the lawyer form, from 2006 the process form). A
  // target that read no year of its data has nothing to disagree with.
  bool LeiauteJudicialConfere() const {
    const std::string& origem = alvo_.ObtemAnoOrigem();
    if (origem.empty()) return true;
    return (origem < "2006") == (alvo_.ObtemAnoCalendario() < "2006");
  }
  void RejeitaLeiauteJudicial() {
    Rejeita(Prefixo(numeroLinha_) + platform::utf8ToCp1252("Ficha: Justiça Federal/Trabalho: leiaute ano-calendário ") +
            alvo_.ObtemAnoLeiaute() + platform::utf8ToCp1252(" incompatível com o leiaute ano-calendário ") +
            alvo_.ObtemAnoCalendario() + ".");
  }

  // Bulk mode for a source's items, unless the reader or an earlier call
  // put them in it: staged when the import created the declaration.
  void Prepara(TColecaoVeskItem& itens, bool staging) {
    if (!itens.Interativo()) return;
    itens.DefineImportacao(staging);
    itens.DefineModoLista(1);
    itens.DefineInterativo(false);
  }
  // The items of a source whose lines ended: the staged ones are moved into
  // the declaration (a source that is cleared with staged items would lose
  // them).
  void Encerra(TVeskAnexo& fonte) {
    TColecaoVeskItem* itens = fonte.EhDeclarante()
                                  ? itensDeclarante_.get()
                                  : vesk_.Colecoes().ExistenteDe<TColecaoVeskItem>(fonte.ColecoesProprias());
    if (itens) {
      itens->DefineImportacao(false);
      if (itens->ImportacaoFalhou()) falhou_ = true;
    }
  }
  // The declarant's items and the annex sources are the driver's own, not
  // among the declaration's collections: the readers look the declaration up
  // in the catalogue, which frees those, while they still work with these.
  TColecaoVeskItem& ItensDeclarante() {
    if (!itensDeclarante_) itensDeclarante_ = std::make_unique<TColecaoVeskItem>(vesk_, vesk_);
    return *itensDeclarante_;
  }
  TColecaoAnexo& Anexos() {
    if (!anexos_) anexos_ = std::make_unique<TColecaoAnexo>(vesk_);
    return *anexos_;
  }
  void EncerraFontes() {
    Encerra(vesk_);
    if (fundo_) Encerra(*fundo_);
    if (judicial_) Encerra(*judicial_);
  }
  // Before the readers of a source's beneficiaries: a declaration already
  // in the catalogue gets its items in bulk mode here; one still without a
  // key is prepared by the reader.
  void PreparaFonte(TVeskAnexo& fonte) {
    if (vesk_.ObtemVeskDk().empty()) return;
    if (!fonte.EhDeclarante() && fonte.ObtemFonteDk().empty()) return;
    Prepara(fonte.EhDeclarante() ? ItensDeclarante() : ObtemItens(vesk_, fonte), criada_);
  }
  TImportacaoFonte Fonte(int& aceitas) {
    return TImportacaoFonte{alvo_.ObtemNatureza(), baseDeclarante_, driver_.MemoriaDecisao, proprios_.avisos,
                            numeroLinha_, aceitas, proprios_.linhasRejeitadas, proprios_.declaracoes,
                            erros_.Mensagens(), erros_.Linhas(), catalogo_, Anexos()};
  }
  void Sincroniza() {
    c_.declaracoes = proprios_.declaracoes + leitura_.declaracoes;
    c_.beneficiariosIncluidos = leitura_.respostas[0];
    c_.beneficiariosSubstituidos = leitura_.respostas[1];
    c_.beneficiariosConsolidados = leitura_.respostas[2];
    c_.linhasDescartadas = leitura_.beneficiariosRejeitados;
    c_.linhasRejeitadas = proprios_.linhasRejeitadas + leitura_.linhasRejeitadas;
    c_.fontesIncluidas = proprios_.fontesIncluidas;
    c_.advogadosIncluidos = proprios_.advogadosIncluidos;
    c_.avisos = proprios_.avisos + leitura_.avisos;
  }

  TArquivoVesk& driver_;
  TColecaoVesk& catalogo_;
  TVesk& alvo_;
  TContadoresImportacao& c_;
  const TParametrosImportacao& p_;
  TVesk& vesk_;
  TArquivosErro erros_;
  ArquivoTexto entrada_;

  std::string linha_;
  int numeroLinha_ = 0;
  bool pendente_ = false;
  bool ler_ = true;
  bool parado_ = false;
  bool falhou_ = false;
  bool erroLeitura_ = false;
  bool criada_ = false;
  TContadoresImportacao proprios_;
  TContadoresLeitura leitura_;

  std::string anoCabecalho_;
  std::string baseDeclarante_;
  std::string linhaDeclarante_;
  // What was found on the declarant line, and at the end of the file about
  // it: written with it once, when the file has been read.
  std::vector<std::string> achadosDeclarante_;
  bool declaranteRejeitado_ = false;
  std::string ultimoCodigoJudicial_;
  bool tipo1Lido_ = false;
  bool declaranteLido_ = false;
  bool fundoVisto_ = false;
  TRegistroTipo1 tipo1_;
  TRegistroTipo4 tipo4_;
  TRegistroTipo7 tipo7_;
  TErros errosFundo_, errosJudicial_;
  std::unique_ptr<TAnexoFC> fundo_;
  std::unique_ptr<TAnexoFC> judicial_;
  std::unique_ptr<TVeskItem> itemDeclarante_;
  std::unique_ptr<TVeskItem> itemFundo_;
  std::unique_ptr<TVeskItem> itemJudicial_;
  std::unique_ptr<TColecaoAnexo> anexos_;
  std::unique_ptr<TColecaoVeskItem> itensDeclarante_;
};

void Execucao::CopiaAlvo() {
  vesk_.Limpa();
  if (!alvo_.ObtemContribuinte().ObtemNi().empty()) vesk_.ObtemContribuinte().CarregaNi(alvo_.ObtemContribuinte().ObtemNi());
  vesk_.CarregaAnoCalendario(alvo_.ObtemAnoCalendario());
  vesk_.AdministradorFundos = alvo_.AdministradorFundos;
  vesk_.DepositarioJudicial = alvo_.DepositarioJudicial;
  criada_ = !catalogo_.AbreDeclaracao(vesk_);
  vesk_.ObtemContribuinte().Nome.CarregaNome(alvo_.ObtemContribuinte().Nome.ObtemTexto());
  if (alvo_.ObtemContribuinte().TipoNi() != vesk_.ObtemContribuinte().TipoNi())
    vesk_.ObtemContribuinte().DefineTipoNi(alvo_.ObtemContribuinte().TipoNi());
  if (const TNatureza* natureza = alvo_.ObtemNatureza())
    if (TNatureza* propria = vesk_.ObtemNaturezas().BuscaNatureza(natureza->Codigo()))
      vesk_.CarregaNatureza(propria);
  vesk_.DefineAnoLeiaute(alvo_.ObtemAnoLeiaute());
  vesk_.DefineSituacaoEspecialOrigem(alvo_.ObtemSituacaoEspecialOrigem());
  vesk_.CalculaVersaoLeiaute();
  vesk_.CalculaRegras2007();
  LimpaErros();
}

void Execucao::Despacha(char tipo) {
  switch (tipo) {
    case '1': {
      AnoRegistroTipo1() = std::string(Colunas(linha_, 28, 31));
      if (tipo1Lido_) {
        RejeitaNumero(392);
        break;
      }
      tipo1Lido_ = true;
      LimpaErros();
      driver_.UltimoBeneficiarioDeclarante = ChaveInicial();
      bool jaExistia = false;
      int aceitas = 0;
      TImportacaoTipo1 a{alvo_.ObtemNatureza(), p_.legado, alvo_.AdministradorFundos, anoCabecalho_, numeroLinha_,
                         aceitas, achadosDeclarante_, catalogo_, vesk_, jaExistia, baseDeclarante_};
      const bool aceito = ImportaLinhaTipo1(tipo1_, a, linha_);
      declaranteRejeitado_ = !aceito;
      proprios_.declaracoes += aceitas;
      vesk_.AdministradorFundos = alvo_.AdministradorFundos;
      linhaDeclarante_ = linha_;
      declaranteLido_ = aceito && tipo1_.IndicadorJudicialValido;
      if (aceito) {
        if (!jaExistia) criada_ = true;
        Prepara(ItensDeclarante(), !jaExistia);
      }
      break;
    }
    case '2': {
      LimpaErros();
      PreparaFonte(vesk_);
      TLeitorBeneficiario leitor('2', vesk_, vesk_, *itemDeclarante_,
                                 TEntradaTexto{entrada_, linha_, numeroLinha_, pendente_}, &erros_.Mensagens(),
                                 &erros_.Linhas(), driver_.UltimoBeneficiarioDeclarante, leitura_);
      TImportacaoBeneficiario imp{alvo_.ObtemNatureza(), baseDeclarante_, driver_.MemoriaDecisao, p_.decisao,
                                  catalogo_,         [this]() -> TColecaoVeskItem& { return ItensDeclarante(); },
                                  p_.anoAssistente};
      leitor.ImportaLinha(imp);
      ler_ = !pendente_;
      break;
    }
    case '4': {
      LimpaErros();
      driver_.UltimoBeneficiarioAnexo = ChaveInicial();
      // The sources before it are complete.
      EncerraFontes();
      TImportacaoFonte f = Fonte(proprios_.fontesIncluidas);
      if (ImportaLinhaTipo4(tipo4_, f, linha_, *fundo_)) Prepara(fundo_->ObtemItens(), criada_);
      fundoVisto_ = true;
      break;
    }
    case '5': {
      LimpaErros();
      PreparaFonte(*fundo_);
      TLeitorBeneficiario leitor('5', vesk_, *fundo_, *itemFundo_,
                                 TEntradaTexto{entrada_, linha_, numeroLinha_, pendente_}, &erros_.Mensagens(),
                                 &erros_.Linhas(), driver_.UltimoBeneficiarioAnexo, leitura_);
      TImportacaoBeneficiario imp{alvo_.ObtemNatureza(), baseDeclarante_, driver_.MemoriaDecisao, p_.decisao,
                                  catalogo_,         [this]() -> TColecaoVeskItem& { return fundo_->ObtemItens(); },
                                  p_.anoAssistente};
      leitor.ImportaLinha(imp);
      ler_ = !pendente_;
      break;
    }
    case '7': {
      LimpaErros();
      driver_.UltimoBeneficiarioAnexo = ChaveInicial();
      ultimoCodigoJudicial_.clear();
      EncerraFontes();
      judicial_->Limpa();
      if (!LeiauteJudicialConfere()) {
        RejeitaLeiauteJudicial();
        break;
      }
      TImportacaoFonte f = Fonte(proprios_.advogadosIncluidos);
      if (ImportaLinhaTipo7(tipo7_, f, linha_, *judicial_)) Prepara(judicial_->ObtemItens(), criada_);
      break;
    }
    case '8': {
      LimpaErros();
      if (!LeiauteJudicialConfere()) {
        RejeitaLeiauteJudicial();
        break;
      }
      TLeitorBeneficiarioJudicial leitor(vesk_, *judicial_, *itemJudicial_,
                                         TEntradaTexto{entrada_, linha_, numeroLinha_, pendente_},
                                         &erros_.Mensagens(), &erros_.Linhas(), driver_.UltimoBeneficiarioAnexo,
                                         leitura_, ultimoCodigoJudicial_, &Anexos());
      // After a totals line the reader finds the lawyer-form source again
      // by number, which frees the items the source had: the items are
      // taken (and put in bulk mode) as the reader comes to them.
      TImportacaoBeneficiario imp{alvo_.ObtemNatureza(),
                                  baseDeclarante_,
                                  driver_.MemoriaDecisao,
                                  p_.decisao,
                                  catalogo_,
                                  [this]() -> TColecaoVeskItem& {
                                    PreparaFonte(*judicial_);
                                    return judicial_->ObtemItens();
                                  },
                                  p_.anoAssistente};
      leitor.ImportaLinha(imp);
      ler_ = !pendente_;
      break;
    }
    case '3':
    case '6':
      break;
    case '9':
      // Staged items go with a source that is cleared: moved first.
      Encerra(*judicial_);
      judicial_->Limpa();
      break;
    default:
      if (!p_.entrega && !Branca(linha_)) RejeitaNumero(28);
      break;
  }
}

void Execucao::Linhas(platform::CancelFlag& cancelar, const TProgressoImportacao& progresso) {
  bool lida = false;
  while (!parado_ && !cancelar.isSet()) {
    if (ler_ || !lida) {
      if (!LeLinha(entrada_, linha_)) {
        // An input/output error stops the import; the end of the file ends it.
        parado_ = erroLeitura_ = entrada_.Falhou();
        break;
      }
      ++numeroLinha_;
      pendente_ = true;
      lida = true;
    }
    ler_ = true;
    if (entrada_.Falhou()) {
      parado_ = erroLeitura_ = true;
      break;
    }
    if (progresso.avanca) progresso.avanca();
    platform::pumpEvents();
    if (linha_.rfind("VESK", 0) == 0) {
      if (p_.entrega) anoCabecalho_ = std::string(Colunas(linha_, 5, 8));
    } else {
      Despacha(Coluna(linha_, 9));
    }
    Sincroniza();
    if (!ler_ && !pendente_) break;
    if (ler_ && entrada_.Fim()) break;
  }
}

// The warnings about the whole file are said of the declarant line.
void Execucao::FimDoArquivo() {
  std::vector<std::string>& avisos = achadosDeclarante_;
  if (vesk_.AdministradorFundos == 1 && !fundoVisto_) avisos.push_back("AVISO: " + TErro::ObtemMensagem(67) + ".");
  if (declaranteLido_ && !vesk_.ObtemVeskDk().empty()) {
    vesk_.CarregaTotais();
    const bool valores = vesk_.ObtemResumoTotal().TemValoresJudiciais();
    if (tipo1_.IndicadorValoresJudiciais && !valores) avisos.push_back(TextoErroLinha(1, 381, {}));
    else if (!tipo1_.IndicadorValoresJudiciais && valores) avisos.push_back(TextoErroLinha(1, 391, {}));
  }
  EscreveDeclarante();
}

// The declarant line once in the list, with all that was found about it:
// one record refused, or one that drew warnings.
void Execucao::EscreveDeclarante() {
  if (!achadosDeclarante_.empty()) {
    GravaLinha(erros_.Mensagens(), JuntaAchados(achadosDeclarante_));
    GravaLinha(erros_.Linhas(), linhaDeclarante_);
    if (declaranteRejeitado_) ++proprios_.linhasRejeitadas;
    else ++proprios_.avisos;
    achadosDeclarante_.clear();
  }
  Sincroniza();
}

std::uint16_t Execucao::Executa(platform::CancelFlag& cancelar, const TProgressoImportacao& progresso,
                                std::string& nomeArquivoErro, const std::filesystem::path& texto,
                                std::string& argumento) {
  TCronometro cronometro;
  cronometro.Decorrido();
  vesk_.DefineOperacao(1);
  driver_.UltimoBeneficiarioDeclarante = ChaveInicial();
  driver_.UltimoBeneficiarioAnexo = ChaveInicial();

  if (alvo_.ObtemAnoCalendario() > alvo_.AnoPrograma) return 383;

  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(texto, ec);
  // A file that cannot be read is a failure, not an import of nothing.
  if (ec || !entrada_.Abre(texto)) {
    argumento = CaminhoExibido(texto);
    return TImportacaoArquivo::FalhaLeitura;
  }
  const std::int64_t linhas = static_cast<std::int64_t>(tamanho) / TImportacaoArquivo::TamanhoEstimadoLinha;
  if (TImportacaoArquivo::EspacoLivreDados() < linhas * TImportacaoArquivo::BytesPorLinha) return 172;

  if (progresso.maximo) progresso.maximo(linhas);
  c_ = TContadoresImportacao{};
  const bool inutilizavelAntes = TColecao::BancoDeclaracaoInutilizavel() || TColecao::BancoControleInutilizavel();

  try {
    CopiaAlvo();
    itemDeclarante_ = TVeskItem::Create(vesk_, vesk_);
    fundo_ = std::make_unique<TAnexoFC>(vesk_, 0);
    judicial_ = std::make_unique<TAnexoFC>(vesk_, 1);
    fundo_->DefineErros(&errosFundo_);
    judicial_->DefineErros(&errosJudicial_);
    itemFundo_ = TVeskItem::Create(vesk_, *fundo_);
    itemJudicial_ = TVeskItem::Create(vesk_, *judicial_);
    erros_.Cria();
    nomeArquivoErro.clear();
    // Without a key the readers find the declaration in the catalogue
    // again and put its items in bulk mode.
    vesk_.DefineVeskDk({});

    Linhas(cancelar, progresso);
    EncerraFontes();
    // The items and totals committed, so that the end-of-file checks read
    // the declaration as stored.
    itensDeclarante_.reset();
    anexos_.reset();
    vesk_.LiberaColecoes();
    FimDoArquivo();
  } catch (const std::exception&) {
    // The database refused in a way no reader settled: what was read stays
    // as committed, and the import is reported as failed.
    falhou_ = true;
    parado_ = true;
  }
  if (!cancelar.isSet() && !parado_ && progresso.posicao) progresso.posicao(linhas);

  entrada_.Fecha();
  // Also when the file's end was not reached.
  EscreveDeclarante();
  nomeArquivoErro = TArquivosErro::NomeFinal(baseDeclarante_);
  // A pair that did not take its name is not this run's: an earlier one
  // there, which is not ours to remove, is never read as its findings.
  if (!erros_.Finaliza(nomeArquivoErro)) nomeArquivoErro.clear();

  if (progresso.maximo) progresso.maximo(100);
  if (progresso.posicao) progresso.posicao(0);
  try {
    if (!cancelar.isSet() && !parado_ && !falhou_ && !TColecao::BancoDeclaracaoInutilizavel()) {
      if (progresso.rotulo) progresso.rotulo(QString::fromUtf8("Atualizando índices ..."));
      ItensDeclarante().AtualizaEstatisticas([&](int percentual) {
        if (progresso.posicao) progresso.posicao(percentual);
        platform::pumpEvents(true);
      });
    }
    itemDeclarante_.reset();
    itemFundo_.reset();
    itemJudicial_.reset();
    fundo_.reset();
    judicial_.reset();
    itensDeclarante_.reset();
    anexos_.reset();
    // Every collection commits what it holds before the run is judged.
    vesk_.LiberaColecoes();
  } catch (const std::exception&) {
    falhou_ = true;
  }

  const bool inutilizavel = TColecao::BancoDeclaracaoInutilizavel() || TColecao::BancoControleInutilizavel();
  std::uint16_t resultado = 0;
  if (erroLeitura_) {
    // Read in part only: not marked as read in either.
    resultado = TImportacaoArquivo::FalhaLeitura;
    argumento = CaminhoExibido(texto);
  } else if (falhou_ || inutilizavel || inutilizavelAntes) {
    // Not marked as read in: the catalogue keeps the state it had, and the
    // wizard shows the failure instead of the counters of a complete import.
    resultado = TImportacaoArquivo::FalhaBanco;
    argumento = TColecao::BancoControleInutilizavel() && !TColecao::BancoDeclaracaoInutilizavel() ? "VESKS"
                                                                                                  : "VESK_ITENS";
  } else {
    catalogo_.AtualizaStatus(alvo_, 0);
  }
  TArquivoIni::GravaValor("Tempo", "Importar", cronometro.Decorrido());
  return resultado;
}

} // namespace

std::int64_t TImportacaoArquivo::EspacoLivreDados() {
  // Measured through the data folder's door: while its gate keeps the
  // folder shut there is no room to import into.
  const TPastaDados::TDisco disco = TPastaDados::Disco();
  return disco ? static_cast<std::int64_t>(disco.livre) : 0;
}

std::uint16_t TImportacaoArquivo::ImportaArquivo(platform::CancelFlag& cancelar, TColecaoVesk& catalogo,
                                                 const TProgressoImportacao& progresso,
                                                 std::string& nomeArquivoErro, const std::filesystem::path& texto,
                                                 TVesk& alvo, TContadoresImportacao& contadores,
                                                 const TParametrosImportacao& parametros) {
  argumentoFalha_.clear();
  Execucao execucao(driver_, catalogo, alvo, contadores, parametros);
  return execucao.Executa(cancelar, progresso, nomeArquivoErro, texto, argumentoFalha_);
}

} // namespace vesk
