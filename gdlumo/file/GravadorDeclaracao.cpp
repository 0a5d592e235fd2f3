#include "gdlumo/file/GravadorDeclaracao.h"

#include "platform/text/Text.h"

#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/ugDrives.h"
#include "gdlumo/data/ugExcecoes.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/file/LeitorVinculos.h"
#include "gdlumo/file/NomeArquivoDeclaracao.h"
#include "gdlumo/file/NomeCampo.h"
#include "gdlumo/file/OrcamentoArquivo.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "gdlumo/lumoval/LumoVal.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"


#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace gdlumo {

namespace fs = std::filesystem;
using platform::table::Database;
using platform::table::Query;
using platform::table::Table;

namespace {

platform::CancelFlag pedidoCancelamento;
bool gravando = false;

// Never freed: nothing of it is left for the end of the process.
FalhaGravacao& ultimaFalha() {
  static auto* falha = new FalhaGravacao;
  return *falha;
}

// The current row of a table, read by field name (positions looked up once).
class CamposTabela : public FonteCampos {
public:
  explicit CamposTabela(Table& tabela) : tabela_(tabela) {}
  std::string_view valor(std::string_view campo) const override {
    auto it = indices_.find(campo);
    if (it == indices_.end()) it = indices_.emplace(std::string(campo), tabela_.fieldIndex(campo)).first;
    if (it->second < 0) return {};
    ultimo_ = tabela_.field(it->second).asString();
    return ultimo_;
  }

private:
  Table& tabela_;
  mutable std::string ultimo_;
  mutable MapaNomeCampo<int> indices_;
};

QString texto(const char* utf8) { return QString::fromUtf8(utf8); }

void informa(const QString& mensagem) {
  platform::showMessage(mensagem, platform::DialogType::Information, platform::Button::Ok);
}

bool pergunta(const QString& mensagem) {
  return platform::showMessage(mensagem, platform::DialogType::Confirmation,
                               platform::Button::Yes | platform::Button::No) == platform::Result::Yes;
}

class Gravador {
public:
  Gravador(const std::vector<ItemEstabelecimento>* lista, char drive, const fs::path& pastaBanco,
           ProgressoGravacao progresso, bool retificacao, bool arquivoCarregado, std::string dataGravacao,
           std::string horaGravacao)
      : lista_(lista), drive_(drive), banco_("GDLUMO", pastaBanco), progresso_(std::move(progresso)),
        retificacao_(retificacao), carregado_(arquivoCarregado), hora_(std::move(horaGravacao)) {
    const TParametrosPrograma& p = ParametrosPrograma();
    contexto_.retificacao = retificacao;
    contexto_.arquivoCarregado = arquivoCarregado;
    contexto_.particionamento = ParticionamentoAtivo;
    contexto_.dataGravacao = std::move(dataGravacao);
    contexto_.anoBase = p.AnoBasePrograma;
    contexto_.versao = p.VersaoPrograma;
    contexto_.crea = p.CreaDeclaracao;
    contexto_.digitoSistema = p.DigitoSistemaOperacional;
  }

  int executa();
  const FalhaGravacao& Falha() const { return falhaES_; }

private:
  bool criaTabelasProtocolo();
  void grava();
  bool gravaEstabelecimento();
  bool abreProximoArquivo();
  bool gravaLinha(const std::string& registro);
  bool escreveRegistro(const std::string& registro);
  bool gravaRegistro1();
  bool gravaRegistro2();
  bool gravaTrailer();
  void fechaArquivo();
  bool preencheHash();
  bool poeNoLugar();
  bool cancelamentoConfirmado();
  void finaliza();
  void avancaProgresso();
  // The system's refusal of a write of the current file, kept for the
  // caller (the first one).
  void anotaFalha();
  void gravaLinhaProtocolo(Table& tabela, const CamposFixos& linha);
  std::int64_t capacidadeDoMeio() const;

  // The run's arguments.
  const std::vector<ItemEstabelecimento>* lista_;
  char drive_;
  Database banco_;
  ProgressoGravacao progresso_;
  long long feitos_ = 0, total_ = 0;
  bool retificacao_;
  bool carregado_;
  std::string hora_;
  ContextoGravacao contexto_;

  std::unique_ptr<Table> proId_, proEs_, emp_;
  std::unique_ptr<CamposTabela> camposEmp_;
  std::unique_ptr<LeitorVinculos> vinculos_;
  CamposFixos responsavel_;

  // Outcome flags.
  bool erroES_ = false;          // input/output error: result 1, current file deleted
  bool falha_ = false;           // any other failure that ends the run: result 1
  bool naoExcluivel_ = false;    // an existing file could not be deleted
  bool cancelado_ = false;       // the user confirmed a stop at some point
  bool concluido_ = false;       // every establishment written and the last trailer too
  bool sobrescreverAutorizado_ = false;

  // The current file, written beside its name and put in place once whole:
  // an earlier file of that name stays as it was until then.
  std::unique_ptr<platform::AtomicFile> arquivo_;
  bool trailerGravado_ = false;  // the current file holds its trailer
  bool arquivoCompleto_ = false; // ... and all of it reached the file
  std::int64_t capacidade_ = kCapacidadePastaEntrega;
  OrcamentoArquivo orcamento_;
  int sequencia_ = 1;
  int registros1_ = 0, registros2_ = 0, vinculosEstabelecimento_ = 0;
  int parte_ = 0, arquivosIniciados_ = 0, parteUltimoProId_ = 9999;
  bool primeiroRegistro1_ = true;
  std::string nomeBase_;
  std::string inscricaoAtual_; // columns 7-22 of the last record 1

  FalhaGravacao falhaES_;

  // Protocol rows being filled; posted once complete.
  std::optional<CamposFixos> linhaProId_, linhaProEs_;
};

int Gravador::executa() {
  feitos_ = total_ = 0;
  if (progresso_) progresso_(0, 0);
  ParametrosPrograma().ArquivoParticionado = false;
  if (!criaTabelasProtocolo()) return GravacaoComErro;

  try {
    grava();
  } catch (const std::exception& e) {
    falha_ = true;
    TrataExcecao(e);
  }
  finaliza();

  if (erroES_) return GravacaoComErro;
  if (pedidoCancelamento.isSet()) return GravacaoCancelada;
  if (capacidade_ < kCapacidadeMinima || naoExcluivel_ || falha_) return GravacaoComErro;
  // A stop withdrawn at the last question still leaves a run that ended early.
  if (!concluido_) return cancelado_ ? GravacaoCancelada : GravacaoComErro;
  return GravacaoConcluida;
}

bool Gravador::criaTabelasProtocolo() {
  try {
    CriaTabelaTrabalho(banco_, "te8ProID", EstruturaTe8ProID());
    CriaTabelaTrabalho(banco_, "te8ProES", EstruturaTe8ProES());
    proId_ = std::make_unique<Table>(banco_, "te8ProID");
    proEs_ = std::make_unique<Table>(banco_, "te8ProES");
    proId_->open();
    proEs_->open();
    return true;
  } catch (...) {
    erroES_ = true;
    proId_.reset();
    proEs_.reset();
    return false;
  }
}

void Gravador::grava() {
  const bool te8 = retificacao_ || carregado_;
  Table resp(banco_, te8 ? "te8Resp" : "bd8Resp");
  emp_ = std::make_unique<Table>(banco_, carregado_ ? "te8Emp" : "bd8Emp");
  resp.open();
  emp_->open();
  emp_->setIndexName("");
  camposEmp_ = std::make_unique<CamposTabela>(*emp_);
  vinculos_ = std::make_unique<LeitorVinculos>(banco_, te8 ? "te8Vinc" : "bd8Vinc");

  // The responsible row is read once: every header and trailer repeats it.
  resp.first();
  if (!resp.eof())
    for (int i = 0; i < resp.fieldCount(); ++i) responsavel_.define(resp.field(i).name(), resp.field(i).asString());
  resp.close();

  Query contagem(banco_);
  contagem.setSql({std::string("Select count(*) as numVinculos from ") + (te8 ? "te8Vinc" : "BD8Vinc"),
                   "where AnBase = :AnBase and CoCgcCeiEstabelecimento = :Inscricao and "
                   "NuPrefixoEstabelecimento = :Prefixo"});

  // First pass: the progress maximum.
  long long total = 0;
  auto conta = [&] {
    total += 1;
    if (platform::trim(emp_->value("InLumoNegEstabelecimento")) != "0") return;
    contagem.setParam("AnBase", emp_->value("AnBase"));
    contagem.setParam("Inscricao", emp_->value("CoCgcCeiEstabelecimento"));
    contagem.setParam("Prefixo", emp_->value("NuPrefixoEstabelecimento"));
    contagem.open();
    total += contagem.intValue("numVinculos");
    contagem.close();
  };
  auto chave = [](const std::string& t) {
    auto parte = [&](size_t de, size_t n) { return de < t.size() ? t.substr(de, n) : std::string(); };
    return std::vector<std::string>{parte(0, 4), parte(4, 14), parte(18, 2)};
  };
  if (lista_) {
    for (const auto& item : *lista_)
      if (item.selecionado && emp_->findKey(chave(item.texto))) conta();
  } else {
    for (emp_->first(); !emp_->eof(); emp_->next()) conta();
  }
  total_ = total;
  if (progresso_) progresso_(feitos_, total_);

  if (EhDriveDisquete(drive_) && !AguardaDisquete(drive_)) {
    pedidoCancelamento.set();
    cancelado_ = true;
    return;
  }
  capacidade_ = capacidadeDoMeio();
  orcamento_ = OrcamentoArquivo(capacidade_);

  if (lista_) {
    for (const auto& item : *lista_) {
      if (!item.selecionado) continue;
      if (!emp_->findKey(chave(item.texto))) {
        platform::showMessage(texto("Erro na leitura dos dados para grava\xC3\xA7\xC3\xA3o do arquivo Lumo") +
                                  QString::number(ParametrosPrograma().AnoBasePrograma) + "!",
                              platform::DialogType::Error, platform::Button::Ok);
        falha_ = true;
        return;
      }
      if (!gravaEstabelecimento()) return;
    }
  } else {
    for (emp_->first(); !emp_->eof(); emp_->next())
      if (!gravaEstabelecimento()) return;
  }
  if (arquivo_ && gravaTrailer()) concluido_ = true;
}

bool Gravador::gravaEstabelecimento() {
  const bool declaraEmpregados = platform::trim(emp_->value("InLumoNegEstabelecimento")) == "0";
  if (orcamento_.novoArquivoAntesEstabelecimento(declaraEmpregados) && !abreProximoArquivo()) return false;
  if (!gravaRegistro1()) return false;
  avancaProgresso();
  if (!declaraEmpregados) return true;

  vinculos_->posiciona(emp_->value("AnBase"), emp_->value("CoCgcCeiEstabelecimento"),
                       emp_->value("NuPrefixoEstabelecimento"));
  for (; !vinculos_->fim(); vinculos_->proximo()) {
    if (cancelamentoConfirmado()) return false;
    if (orcamento_.novoArquivoAntesVinculo() && !(abreProximoArquivo() && gravaRegistro1())) return false;
    if (!gravaRegistro2()) return false;
    avancaProgresso();
  }
  return true;
}

std::int64_t Gravador::capacidadeDoMeio() const {
  if (!EhDriveDisquete(drive_)) return kCapacidadePastaEntrega;
  return std::max<std::int64_t>(ObtemTamanhoDisco(drive_), 0);
}

bool Gravador::abreProximoArquivo() {
  if (arquivo_) {
    if (!gravaTrailer()) return false;
    fechaArquivo();
    if (erroES_) return false;
    if (!contexto_.particionamento && !preencheHash()) return false;
    if (!poeNoLugar()) return false;
  }
  ++parte_;
  ++arquivosIniciados_;
  bool repete = false;
  const bool disquete = EhDriveDisquete(drive_);
  const QString letra = QString(QChar::fromLatin1(drive_));

  for (;;) {
    // Part numbers from 100 on would give names the transmission list refuses
    // and protocol rows that collide.
    if (parte_ > 99) {
      falha_ = true;
      return false;
    }
    if (nomeBase_.empty()) nomeBase_ = NomeBaseArquivo(contexto_.anoBase, InscricaoPrefixo(*camposEmp_));
    // The name comes from stored data: it must stay a plain name in the target folder.
    if (!NomeArquivoSeguro(nomeBase_)) {
      falha_ = true;
      return false;
    }
    const std::string nome = NomeArquivoDeclaracao(nomeBase_, parte_, retificacao_);
    const std::string nomeDec = nome + ".dec";

    if (disquete && (parte_ > 1 || repete) && !(SolicitaDisquete(drive_, parte_) && AguardaDisquete(drive_))) {
      pedidoCancelamento.set();
      cancelado_ = true;
      return false;
    }
    if (arquivosIniciados_ > 1) ParametrosPrograma().ArquivoParticionado = true;

    if (disquete && (ContemVariosArquivos(drive_, Atributo::Qualquer) ||
                     (ExisteArquivoDeclaracao(drive_, Atributo::Qualquer) &&
                      !ExisteArquivo(drive_, Atributo::Qualquer, nomeDec)))) {
      informa(texto("O disco a ser gravado n\xC3\xA3o pode conter arquivos."));
      repete = true;
      continue;
    }

    const fs::path pasta = PastaArquivoDeclaracao(drive_);
    // The delivery folder is ours: make it rather than retry without end.
    if (!disquete) platform::ensureFolder(pasta);
    fs::path caminho = pasta / platform::cp1252ToUtf8(nomeDec);
    const QString nomeTela = "\"" + platform::cp1252ToQString(nomeDec);

    bool substitui = false;
    if (ExisteArquivoDeclaracao(drive_, Atributo::Qualquer) && ExisteArquivo(drive_, Atributo::Qualquer, nomeDec)) {
      if (ExisteArquivo(drive_, Atributo::Qualquer, nome + ".rec")) {
        if (!pergunta(texto(" A declara\xC3\xA7\xC3\xA3o ") + nomeTela + "\"" + " no drive " + letra + ": ." + "\r" +
                      texto("j\xC3\xA1 foi transmitida. Deseja gravar mesmo assim? (O arquivo existente ser\xC3\xA1 "
                            "preservado)"))) {
          pedidoCancelamento.set();
          cancelado_ = true;
          return false;
        }
        ++parte_;
        continue;
      }
      if (!sobrescreverAutorizado_) {
        if (!pergunta(texto("Existe um arquivo de nome ") + nomeTela + "\"" + " no drive " + letra + ": ." + "\r" +
                      "Autoriza gravar sobre?")) {
          pedidoCancelamento.set();
          cancelado_ = true;
          return false;
        }
        sobrescreverAutorizado_ = true;
      }
      // The file found, whatever the case of its name, is the one replaced.
      caminho = platform::resolveNoCase(caminho);
      substitui = true;
    }

    capacidade_ = capacidadeDoMeio();
    if (capacidade_ < kCapacidadeMinima) {
      informa(texto("Espa\xC3\xA7o dispon\xC3\xADvel para grava\xC3\xA7\xC3\xA3o abaixo do m\xC3\xADnimo aceit\xC3\xA1vel."));
      return false;
    }
    orcamento_ = OrcamentoArquivo(capacidade_);

    TParametrosPrograma& p = ParametrosPrograma();
    p.CaminhoArquivoGravacao = caminho.string();
    p.NomeArquivoGravacao = nome;
    p.QuantidadeArquivos = static_cast<std::uint16_t>(arquivosIniciados_);

    auto novo = std::make_unique<platform::AtomicFile>();
    if (!novo->create(caminho)) {
      // A folder in which no file may be made cannot have the old one replaced.
      const int erro = novo->error().value();
      if (substitui && (erro == EACCES || erro == EPERM || erro == EROFS)) {
        informa(texto("O arquivo ") + nomeTela + "." + "\"" + texto(" n\xC3\xA3o pode ser excluido."));
        naoExcluivel_ = true;
        return false;
      }
      // The earlier file itself is not to be replaced (read-only, another
      // name on the disk): no other disk mends that, and the caller says why.
      if (substitui && (erro == platform::kTargetReadOnly || erro == platform::kTargetLinked ||
                        erro == platform::kTargetNotPlain)) {
        falhaES_ = {caminho, erro};
        falha_ = true;
        return false;
      }
      informa(texto("Disco com problema ou n\xC3\xA3o h\xC3\xA1 disco na unidade."));
      if (!disquete) {
        falha_ = true;
        return false;
      }
      repete = true;
      continue;
    }
    arquivo_ = std::move(novo);
    trailerGravado_ = false;
    arquivoCompleto_ = false;
    break;
  }

  sequencia_ = 1;
  if (!gravaLinha(MontaRegistro0(contexto_, responsavel_, InscricaoPrefixo(*camposEmp_)))) return false;
  sequencia_ = 2;
  registros1_ = 0;
  registros2_ = 0;
  orcamento_.arquivoAberto();
  return true;
}

bool Gravador::gravaLinha(const std::string& registro) {
  if (cancelamentoConfirmado()) return false;
  if (!escreveRegistro(registro)) {
    erroES_ = true;
    return false;
  }
  return !cancelamentoConfirmado();
}

// Each record reaches the file as it is written, so that a device that
// takes no more fails that record.
bool Gravador::escreveRegistro(const std::string& registro) {
  if (arquivo_ && arquivo_->write(registro + "\r\n") && arquivo_->flush()) return true;
  anotaFalha();
  return false;
}

void Gravador::anotaFalha() {
  if (arquivo_ && arquivo_->error() && !falhaES_.erro) falhaES_ = {arquivo_->target(), arquivo_->error().value()};
}

bool Gravador::gravaRegistro1() {
  if (!primeiroRegistro1_ && linhaProEs_) {
    linhaProEs_->define("NuVinculosEstabelecimento", std::to_string(vinculosEstabelecimento_));
    gravaLinhaProtocolo(*proEs_, *linhaProEs_);
    linhaProEs_.reset();
  }
  vinculosEstabelecimento_ = 0;
  if (!gravaLinha(MontaRegistro1(sequencia_, contexto_, *camposEmp_))) return false;
  inscricaoAtual_ = InscricaoPrefixo(*camposEmp_);

  const std::string disquete = std::to_string(parte_);
  if (parte_ != parteUltimoProId_) {
    CamposFixos linha;
    linha.define("NuDisquete", disquete);
    linha.define("AnBase", std::to_string(contexto_.anoBase));
    for (const char* campo :
         {"CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "InInscrEstabelecimento", "NoRazaoEstabelecimento",
          "EdEstabelecimento", "NuEnderecoEstabelecimento", "TxComplemEstabelecimento", "NoBairroEstabelecimento",
          "CoCepEstabelecimento", "CoMunicipio", "NoMunicEstabelecimento", "SgUf", "NuDDD", "NuTelefone",
          "TxEMailEstabelecimento", "InEncerramentoAtividade", "DaEncerramentoAtividade"})
      linha.define(campo, emp_->value(campo));
    for (const char* campo :
         {"CoCgcCeiResponsavel", "InInscrResponsavel", "NoResponsavelArquivo", "EdLogradouroRespArquivo",
          "NuLogradouroRespArquivo", "TxComplementoRespArquivo", "NoBairroRespArquivo", "CoCepRespArquivo",
          "CoMunicipioRespArquivo", "NoMunicipioRespArquivo", "SgUfRespArquivo", "NuFoneDDD", "NuFoneAssinante",
          "TxEMailRespArquivo", "InReciboParaRespArquivo"})
      linha.define(campo, std::string(responsavel_.valor(campo)));
    linha.define("InRetificacao", retificacao_ ? "1" : "0");
    linha.define("DaGeracao", contexto_.dataGravacao);
    linha.define("HoSenha", hora_);
    linhaProId_ = std::move(linha);
    parteUltimoProId_ = parte_;
  }
  CamposFixos es;
  es.define("NuDisquete", disquete);
  for (const char* campo : {"CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "CoCgcVinculado",
                            "InInscrEstabelecimento", "NoRazaoEstabelecimento", "DaEncerramentoAtividade"})
    es.define(campo, emp_->value(campo));
  linhaProEs_ = std::move(es);

  ++registros1_;
  orcamento_.registroGravado();
  ++sequencia_;
  primeiroRegistro1_ = false;
  return true;
}

bool Gravador::gravaRegistro2() {
  if (!gravaLinha(MontaRegistro2(sequencia_, inscricaoAtual_, *vinculos_))) return false;
  ++registros2_;
  orcamento_.registroGravado();
  ++sequencia_;
  ++vinculosEstabelecimento_;
  return true;
}

bool Gravador::gravaTrailer() {
  const std::string registro =
      MontaRegistro9(sequencia_, inscricaoAtual_, registros1_, registros2_, contexto_, responsavel_);
  if (cancelamentoConfirmado()) return false;
  if (!escreveRegistro(registro)) {
    erroES_ = true;
    return false;
  }
  trailerGravado_ = true;
  if (cancelamentoConfirmado()) return false;

  if (linhaProEs_) {
    linhaProEs_->define("NuVinculosEstabelecimento", std::to_string(vinculosEstabelecimento_));
    gravaLinhaProtocolo(*proEs_, *linhaProEs_);
    linhaProEs_.reset();
  }
  if (linhaProId_) {
    linhaProId_->define("NuEstabelecimentos", std::to_string(registros1_));
    linhaProId_->define("NuVinculos", std::to_string(registros2_));
    gravaLinhaProtocolo(*proId_, *linhaProId_);
    linhaProId_.reset();
  }
  vinculosEstabelecimento_ = 0;
  primeiroRegistro1_ = true;
  return true;
}

void Gravador::gravaLinhaProtocolo(Table& tabela, const CamposFixos& linha) {
  tabela.insert();
  for (int i = 0; i < tabela.fieldCount(); ++i) {
    const std::string valor(linha.valor(tabela.field(i).name()));
    if (!valor.empty()) tabela.field(i).setAsString(valor);
  }
  tabela.post();
}

// Everything written reaches the file, which stays beside its name.
void Gravador::fechaArquivo() {
  if (!arquivo_) return;
  const bool escrito = arquivo_->flush();
  if (!escrito) {
    erroES_ = true;
    anotaFalha();
  }
  arquivoCompleto_ = escrito && trailerGravado_;
}

bool Gravador::preencheHash() {
  if (cancelamentoConfirmado()) return false; // the slot stays blank
  // The hash is checked later by the file's own path: one the hash library
  // cannot take could never be checked.
  char entrada[kTamanhoCaminhoHash] = {};
  char saida[kTamanhoSaidaHash] = {};
  // Made now from the file not yet in place, through a path the library can open.
  const std::string caminho = arquivo_->contentPath().string();
  if (ParametrosPrograma().CaminhoArquivoGravacao.size() >= sizeof entrada || caminho.size() >= sizeof entrada) {
    erroES_ = true;
    return false;
  }
  std::memcpy(entrada, caminho.data(), caminho.size());
  hashFileGenerate(entrada, saida);
  const std::uint64_t tamanho = arquivo_->size();
  if (strnlen(saida, sizeof saida) < static_cast<size_t>(kTamanhoHash) ||
      tamanho < static_cast<std::uint64_t>(kTamanhoLinha) ||
      !arquivo_->writeAt(tamanho - 34, std::string_view(saida, kTamanhoHash))) {
    erroES_ = true;
    return false;
  }
  return !cancelamentoConfirmado();
}

// The whole file, on the disk, takes its name; only now does an earlier
// file of that name go.
bool Gravador::poeNoLugar() {
  const bool posto = arquivo_->commit();
  if (!posto) anotaFalha();
  arquivo_.reset();
  if (!posto) erroES_ = true;
  return posto;
}

bool Gravador::cancelamentoConfirmado() {
  platform::pumpEvents();
  if (!pedidoCancelamento.isSet()) return false;
  if (ConfirmaInterrupcao()) {
    cancelado_ = true;
    return true;
  }
  pedidoCancelamento.clear();
  return false;
}

void Gravador::avancaProgresso() {
  ++feitos_;
  if (progresso_) progresso_(feitos_, total_);
}

void Gravador::finaliza() {
  if (arquivo_) {
    fechaArquivo();
    // Only a file that holds its trailer is whole; a cut file never gets a hash.
    const bool inteiro = arquivoCompleto_ && !erroES_ && (contexto_.particionamento || preencheHash());
    if (inteiro) {
      poeNoLugar();
    } else if (!erroES_ && !platform::existsNoCase(arquivo_->target())) {
      // A file the run stopped short of its end (the user, a missing
      // establishment) stays as far as it got, where it replaces nothing;
      // an earlier file of that name is never given up for it.
      poeNoLugar();
    }
    arquivo_.reset();
  }
  const bool sucesso = concluido_ && !erroES_ && !falha_ && !naoExcluivel_ && !pedidoCancelamento.isSet();
  try {
    camposEmp_.reset();
    emp_.reset();
    vinculos_.reset();
    proId_.reset();
    proEs_.reset();
    // The protocol describes the files of a finished run only.
    if (!sucesso) {
      banco_.deleteTable("te8ProID");
      banco_.deleteTable("te8ProES");
    }
  } catch (const std::exception& e) {
    falha_ = true;
    TrataExcecao(e);
  }
}

} // namespace

int GravaArquivoDeclaracao(const std::vector<ItemEstabelecimento>* estabelecimentos, char drive,
                           const std::filesystem::path& pastaBanco, const ProgressoGravacao& progresso, bool retificacao,
                           bool arquivoCarregado, const std::string& dataGravacao, const std::string& horaGravacao) {
  if (gravando) return GravacaoComErro; // one run at a time
  gravando = true;
  pedidoCancelamento.clear();
  int resultado = GravacaoComErro;
  {
    Gravador gravador(estabelecimentos, drive, pastaBanco, progresso, retificacao, arquivoCarregado, dataGravacao,
                      horaGravacao);
    resultado = gravador.executa();
    ultimaFalha() = resultado == GravacaoConcluida ? FalhaGravacao{} : gravador.Falha();
  }
  gravando = false;
  return resultado;
}

void InterrompeGravacao() { pedidoCancelamento.set(); }

FalhaGravacao UltimaFalhaGravacao() { return ultimaFalha(); }

} // namespace gdlumo
