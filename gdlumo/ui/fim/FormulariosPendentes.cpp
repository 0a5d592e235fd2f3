#include "gdlumo/ui/fim/FormulariosPendentes.h"

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "platform/files/Paths.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegistro = "GDLumoPendentes.ini";

// The form being opened with what was kept.
std::optional<TFormularioPendente> aAplicar;

std::string Escapa(const std::string& valor) {
  std::string r;
  for (char c : valor) {
    if (c == '\\') r += "\\\\";
    else if (c == '\n') r += "\\n";
    else if (c == '\r') r += "\\r";
    else r += c;
  }
  return r;
}

std::string Desescapa(const std::string& valor) {
  std::string r;
  for (std::size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] != '\\' || i + 1 == valor.size()) {
      r += valor[i];
      continue;
    }
    const char c = valor[++i];
    r += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return r;
}

// One form kept: for which program folder, by which run (empty: by none
// known), what it held.
struct Entrada {
  std::string pasta;
  std::string execucao;
  TFormularioPendente f;
};

// "[Formulario]" sections of "Pasta=", "Execucao=", "Tipo=",
// "Chave.<field>=" and "Caixa.<box>=" lines, CP1252, CRLF.
std::string Texto(const std::vector<Entrada>& formularios) {
  std::string texto;
  for (const auto& [pasta, execucao, f] : formularios) {
    texto += "[Formulario]\r\nPasta=" + Escapa(pasta) + "\r\n";
    if (!execucao.empty()) texto += "Execucao=" + Escapa(execucao) + "\r\n";
    texto += "Tipo=" + Escapa(f.tipo) + "\r\n";
    for (const auto& [campo, valor] : f.chave) texto += "Chave." + campo + "=" + Escapa(valor) + "\r\n";
    for (const auto& [caixa, valor] : f.caixas) texto += "Caixa." + caixa + "=" + Escapa(valor) + "\r\n";
    texto += "\r\n";
  }
  return texto;
}

std::vector<Entrada> Le(const std::string& texto) {
  std::vector<Entrada> formularios;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = texto.find('\n', i);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(i, fim - i);
    i = fim + 1;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha == "[Formulario]") {
      formularios.emplace_back();
      continue;
    }
    const std::size_t igual = linha.find('=');
    if (formularios.empty() || igual == std::string::npos) continue;
    const std::string chave = linha.substr(0, igual), valor = Desescapa(linha.substr(igual + 1));
    auto& [pasta, execucao, f] = formularios.back();
    if (chave == "Pasta") pasta = valor;
    else if (chave == "Execucao") execucao = valor;
    else if (chave == "Tipo") f.tipo = valor;
    else if (chave.starts_with("Chave.")) f.chave[chave.substr(6)] = valor;
    else if (chave.starts_with("Caixa.")) f.caixas[chave.substr(6)] = valor;
  }
  return formularios;
}

// A record's entries; nullopt when it cannot be read. One that is not there
// holds none.
std::optional<std::vector<Entrada>> LeRegistro(const fs::path& registro) {
  std::string texto;
  if (!platform::readWholeFile(registro, texto)) {
    // Not there (the system says so; any other failure to look is no
    // answer): it holds none.
    std::error_code ec;
    if (fs::symlink_status(registro, ec).type() == fs::file_type::not_found)
      return std::vector<Entrada>{};
    return std::nullopt;
  }
  return Le(texto);
}

std::string EstaPasta() { return platform::programFolder().string(); }

// This run of the program, told from every other: its process and the
// moment it first kept something (plain numbers: nothing to free at exit).
std::string EstaExecucao() {
  static const long long processo = ::getpid();
  static const long long inicio =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return std::to_string(processo) + "-" + std::to_string(inicio);
}

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

std::string Valor(const std::map<std::string, std::string>& m, const char* chave) {
  const auto v = m.find(chave);
  return v == m.end() ? std::string() : v->second;
}

// The establishment as the clerk knows it: its name and registration.
std::string Estabelecimento(const TFormularioPendente& f) {
  const std::string inscricao = Valor(f.chave, "inscricao"), razao = Valor(f.chave, "razaoSocial");
  std::string texto = cp("o estabelecimento ");
  if (!razao.empty()) texto += razao + " (" + inscricao + ")";
  else texto += inscricao;
  return texto;
}

std::string Pergunta(const TFormularioPendente& f) {
  const std::string inicio = cp("Quando o programa foi encerrado, o que estava digitado ");
  if (f.tipo == "Estabelecimento")
    return inicio + cp("nas informações d") + Estabelecimento(f) +
           cp(" não pôde ser gravado. Deseja abrir o estabelecimento com o que foi digitado?");
  if (f.tipo == "Vinculo") {
    const std::string pis = Valor(f.chave, "pis");
    return inicio + cp("no vínculo ") + (pis.empty() ? cp("novo") : cp("do PIS ") + pis) + cp(" d") +
           Estabelecimento(f) + cp(" não pôde ser gravado. Deseja abrir o vínculo com o que foi digitado?");
  }
  if (f.tipo == "NovaDeclaracao") {
    const std::string razao = Valor(f.caixas, "deRazao");
    return inicio + cp("em \"Nova Declaração\"") + (razao.empty() ? std::string() : " (" + razao + ")") +
           cp(" não foi gravado. Deseja abrir a nova declaração com o que foi digitado?");
  }
  if (const std::string assistente = Valor(f.chave, "assistente"); !assistente.empty())
    return inicio + cp("na página \"Dados do Responsável\" do ") + assistente +
           cp(" não pôde ser gravado. Deseja abrir os dados do responsável com o que foi digitado?");
  return inicio + cp("nos dados do responsável pela declaração não pôde ser gravado. Deseja abrir os dados do "
                     "responsável com o que foi digitado?");
}

// Opens the form of the kept record, which takes what was kept.
void Abre(const TFormularioPendente& f, QWidget* principal) {
  aAplicar = f;
  if (f.tipo == "Responsavel") {
    ExecutaDadosResponsavel(principal);
  } else if (f.tipo == "NovaDeclaracao") {
    if (auto* janela = qobject_cast<TfmGDLUMO*>(principal)) janela->ExecutaComando(Comando::Nova);
  } else {
    const TFormulariosDoComando comando;
    if (IFormulariosCadastro* formularios = FormulariosCadastro()) {
      if (f.tipo == "Estabelecimento") {
        formularios->ExibeEstabelecimento(
            {Valor(f.chave, "anoBase"), Valor(f.chave, "inscricao"), Valor(f.chave, "prefixo")}, false);
      } else {
        TChaveVinculo& chave = ChaveVinculo();
        chave = {};
        chave.anoBase = Valor(f.chave, "anoBase");
        chave.inscricao = Valor(f.chave, "inscricao");
        chave.prefixo = Valor(f.chave, "prefixo");
        chave.razaoSocial = Valor(f.chave, "razaoSocial");
        chave.tipoInscricao = Valor(f.chave, "tipoInscricao");
        chave.pis = Valor(f.chave, "pis");
        chave.admissao = Valor(f.chave, "admissao");
        chave.nomeEmpregado = Valor(f.chave, "nomeEmpregado");
        chave.sequencial = Valor(f.chave, "sequencial");
        chave.ceiVinculado = Valor(f.chave, "ceiVinculado");
        chave.desligamento = Valor(f.chave, "desligamento");
        chave.cbo = Valor(f.chave, "cbo");
        chave.declaracaoAntecipada = Valor(f.chave, "declaracaoAntecipada") == "1";
        formularios->ExibeVinculo(chave);
      }
    }
  }
  aAplicar.reset();
}

} // namespace

std::vector<fs::path> RegistrosPendentes() {
  std::vector<fs::path> registros;
  if (const fs::path programa = platform::programFolder(); !programa.empty()) registros.push_back(programa / kRegistro);
  fs::path usuario;
  if (const char* dados = std::getenv("XDG_DATA_HOME"); dados && *dados) usuario = fs::path(dados) / "suite";
  else if (const char* casa = std::getenv("HOME"); casa && *casa) usuario = fs::path(casa) / ".local" / "share" / "suite";
  if (!usuario.empty()) registros.push_back(usuario / kRegistro);
  return registros;
}

bool GuardaPendentes(const std::vector<TFormularioPendente>& pendentes) {
  for (const fs::path& registro : RegistrosPendentes()) {
    // A record that cannot be read is not written over: what else it keeps
    // would be lost.
    auto formularios = LeRegistro(registro);
    if (!formularios) continue;
    for (const TFormularioPendente& f : pendentes) formularios->push_back({EstaPasta(), {}, f});
    std::error_code ec;
    fs::create_directories(registro.parent_path(), ec);
    if (platform::writeFileAtomically(registro, Texto(*formularios), ec)) return true;
  }
  return false;
}

bool GuardaDestaExecucao(const std::vector<TFormularioPendente>& pendentes) {
  const std::string execucao = EstaExecucao();
  bool guardados = pendentes.empty();
  for (const fs::path& registro : RegistrosPendentes()) {
    // A record that cannot be read is not written over: what else it keeps
    // would be lost.
    auto formularios = LeRegistro(registro);
    if (!formularios) continue;
    const auto antes = formularios->size();
    std::erase_if(*formularios, [&](const Entrada& e) { return e.execucao == execucao; });
    const bool esquece = formularios->size() != antes;
    const bool aqui = !guardados;
    if (aqui)
      for (const TFormularioPendente& f : pendentes) formularios->push_back({EstaPasta(), execucao, f});
    if (!esquece && !aqui) continue;
    std::error_code ec;
    if (aqui) fs::create_directories(registro.parent_path(), ec);
    // An empty record rather than none: the file is written through the
    // one writer, never removed by its name.
    if (platform::writeFileAtomically(registro, Texto(*formularios), ec) && aqui) guardados = true;
  }
  return guardados;
}

std::vector<TFormularioPendente> LePendentes() {
  std::vector<TFormularioPendente> pendentes;
  for (const fs::path& registro : RegistrosPendentes())
    if (auto formularios = LeRegistro(registro))
      for (auto& e : *formularios)
        if (e.pasta == EstaPasta()) pendentes.push_back(std::move(e.f));
  return pendentes;
}

void OferecePendentes(QWidget* principal) {
  for (const TFormularioPendente& f : LePendentes()) {
    if (platform::endRequested()) return;
    platform::MessageRequest r;
    r.text = platform::cp1252ToQString(Pergunta(f));
    r.type = platform::DialogType::Confirmation;
    r.buttons = platform::Button::Yes | platform::Button::No;
    r.defaultButton = platform::Button::Yes;
    const int resposta = platform::dialogs().message(r);
    // Unanswered (the end came): offered again at the next start.
    if (resposta == platform::Result::None) return;
    // Offered and answered: the record forgets it before the form opens;
    // the form holds it then, and an end while it is open keeps what it
    // holds under an entry of its own.
    for (const fs::path& registro : RegistrosPendentes()) {
      auto formularios = LeRegistro(registro);
      if (!formularios || formularios->empty()) continue;
      const auto antes = formularios->size();
      std::erase_if(*formularios, [&](const Entrada& e) { return e.pasta == EstaPasta() && e.f == f; });
      if (formularios->size() == antes) continue;
      // An empty record rather than none: the file is written through the
      // one writer, never removed by its name.
      std::error_code ec;
      platform::writeFileAtomically(registro, Texto(*formularios), ec);
    }
    if (resposta == platform::Result::Yes) Abre(f, principal);
  }
}

std::optional<TFormularioPendente> TomaPendente(const std::string& tipo) {
  if (!aAplicar || aAplicar->tipo != tipo) return std::nullopt;
  return std::exchange(aAplicar, std::nullopt);
}

} // namespace gdlumo
