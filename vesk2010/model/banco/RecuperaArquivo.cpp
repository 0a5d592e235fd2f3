#include "vesk2010/model/banco/RecuperaArquivo.h"

#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;
using platform::fb::FilePlace;

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

bool fimDoPrograma = false;

} // namespace

void DefineFimDoPrograma(bool fim) { fimDoPrograma = fim; }
bool FimDoPrograma() { return fimDoPrograma; }

fs::path NomeRecuperado(const fs::path& arquivo, int n) {
  std::string nome = arquivo.filename().string();
  if (n > 0) nome.append(".").append(std::to_string(n));
  nome.append(".recuperado");
  return arquivo.parent_path() / nome;
}

bool TArquivoRecuperado::NumaPastaTemporaria() const {
  return Gravado() && PastaTemporaria(tentativas.back().destino.parent_path());
}

fs::path NomeAnterior(const fs::path& arquivo, int n) {
  std::string nome = arquivo.stem().string() + " anterior";
  if (n > 0) nome.append(" ").append(std::to_string(n + 1));
  return arquivo.parent_path() / (nome + arquivo.extension().string());
}

namespace {

bool MesmaPasta(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

} // namespace

bool PastaTemporaria(const fs::path& pasta) {
  if (pasta.empty()) return false;
  std::error_code ec;
  if (const fs::path temporaria = fs::temp_directory_path(ec); !ec && MesmaPasta(pasta, temporaria)) return true;
  const char* motor = std::getenv("FIREBIRD_TMP");
  return motor && *motor && MesmaPasta(pasta, motor);
}

std::vector<fs::path> LugaresDosDados(const fs::path& arquivo, bool outros) {
  std::vector<fs::path> lugares{arquivo.parent_path()};
  if (!outros) return lugares;
  std::vector<fs::path> candidatos = {platform::programFolder(), platform::DriveTable::instance().folderOf('C')};
  if (fimDoPrograma) {
    std::error_code ec;
    candidatos.push_back(fs::temp_directory_path(ec));
    if (const char* motor = std::getenv("FIREBIRD_TMP"); motor && *motor) candidatos.emplace_back(motor);
  }
  for (const fs::path& pasta : candidatos) {
    if (pasta.empty()) continue;
    // The same folder under another spelling comes once.
    const bool visto =
        std::any_of(lugares.begin(), lugares.end(), [&](const fs::path& l) { return MesmaPasta(l, pasta); });
    if (!visto) lugares.push_back(pasta);
  }
  return lugares;
}

namespace {

// One place: under the file's own name when taken is false and it is
// free, else under the first free NomeRecuperado; the copy read back.
TArquivoRecuperado::Tentativa GravaEm(const platform::fb::KeptFile& aberto, const fs::path& arquivo, bool tomado) {
  TArquivoRecuperado::Tentativa t;
  auto copia = [&](const fs::path& destino) {
    t.destino = destino;
    t.erro = aberto.copyTo(destino.string());
    if (t.erro != 0) return;
    // Counted once the disk gives it back whole; a copy it does not give
    // back so is not left for anyone to take for the data.
    t.erro = aberto.compareWith(destino.string());
    if (t.erro != 0) {
      std::error_code ec;
      fs::remove(destino, ec);
    }
  };
  // Another name only when this one is taken: a folder that refuses the
  // copy refuses it under any name.
  if (!tomado) {
    copia(arquivo);
    if (t.erro != EEXIST) return t;
  }
  for (int n = 0; n < 100; ++n) {
    copia(NomeRecuperado(arquivo, n));
    if (t.erro != EEXIST) break;
  }
  return t;
}

} // namespace

namespace {

// What the record says of the copy that took the data, and whether the
// declaration's name is taken by another file now.
void Registra(TArquivoRecuperado& r) {
  r.registro.clear();
  r.erroRegistro = 0;
  if (!r.ForaDoNome()) {
    EsqueceCopias(r.arquivo);
    return;
  }
  r.registro = RegistraCopia(r.arquivo, r.tentativas.back().destino, r.erroRegistro);
  std::error_code ec;
  r.nomeOcupado = fs::symlink_status(r.arquivo, ec).type() != fs::file_type::not_found;
}

} // namespace

void GravaDados(TArquivoRecuperado& r) {
  // Data that are also at another name the clerk can be told stay there
  // when the data folder cannot take them.
  const bool outros = r.UnicaCopia() || r.lugar.movedTo.empty();
  const std::vector<fs::path> lugares = LugaresDosDados(r.arquivo, outros);
  r.tentativas.clear();
  for (std::size_t i = 0; i < lugares.size(); ++i) {
    // In the data folder the name taken by another file is known; elsewhere
    // the copy finds it taken.
    r.tentativas.push_back(GravaEm(r.aberto, lugares[i] / r.arquivo.filename(), i == 0 && r.lugar.nameTaken));
    if (r.tentativas.back().erro == 0) {
      r.aberto = {};
      Registra(r);
      return;
    }
  }
}

TArquivoRecuperado PreservaArquivo(platform::fb::Database& banco) {
  TArquivoRecuperado r;
  r.arquivo = fs::path(banco.fileName());
  r.lugar = banco.filePlace();
  // Whatever the engine still holds goes to the file first; a file it can
  // no longer write is copied as it is.
  try {
    banco.writePages();
  } catch (const platform::fb::Error&) {
  }
  r.aberto = banco.keepFile();
  GravaDados(r);
  return r;
}

TArquivoRecuperado RecuperaArquivo(platform::fb::Database& banco, const FilePlace& lugar,
                                   platform::fb::Database::EndAction fim,
                                   const TArquivoRecuperado* preservado) {
  TArquivoRecuperado r;
  r.arquivo = fs::path(banco.fileName());
  r.lugar = lugar;
  // Taken before the connection ends: a removed file has no other way in.
  r.aberto = banco.keepFile();
  // Ended as any end: the engine has then written all it keeps to the file.
  banco.disconnect(fim);
  if (preservado && preservado->Gravado()) {
    // The copy made while the connection had the file: what the end wrote
    // since (the commit of what was still open) goes into it too, made anew
    // beside it and put in its place, and read back. Where it cannot be, the
    // file is copied as when no copy was made, and held until a place takes
    // it.
    const fs::path copia = preservado->tentativas.back().destino;
    const int refeita =
        r.aberto.compareWith(copia.string()) == EIO ? r.aberto.copyOver(copia.string()) : 0;
    if (refeita == 0 && r.aberto.compareWith(copia.string()) == 0) {
      r.tentativas = preservado->tentativas;
      r.registro = preservado->registro;
      r.erroRegistro = preservado->erroRegistro;
      r.nomeOcupado = preservado->nomeOcupado;
      r.aberto = {};
      return r;
    }
    // The earlier copy lacks the last changes. Under the declaration's name
    // the next open would take it for the declaration: it goes aside first.
    r.anterior = copia;
    if (copia == r.arquivo) {
      r.anteriorNoNome = true;
      for (int n = 0; n < 100; ++n) {
        const fs::path outro = NomeAnterior(r.arquivo, n);
        if (RenomeiaSemSubstituir(copia, outro)) {
          r.anterior = outro;
          r.anteriorNoNome = false;
          break;
        }
        if (errno != EEXIST) break;
      }
    }
  }
  GravaDados(r);
  // Written nowhere, the earlier copy is the best there is should the held
  // file be lost: it keeps the name, and what is said names it.
  if (!r.Gravado() && preservado && !r.anteriorNoNome && !r.anterior.empty() &&
      preservado->tentativas.back().destino == r.arquivo && RenomeiaSemSubstituir(r.anterior, r.arquivo)) {
    r.anterior = r.arquivo;
    r.anteriorNoNome = true;
  }
  return r;
}

std::string TArquivoRecuperado::Mensagem() const {
  const std::string nome = CaminhoExibido(arquivo);
  const std::string movido = lugar.movedTo.empty() ? std::string() : CaminhoExibido(fs::path(lugar.movedTo));
  std::string texto = cp("O arquivo da declaração ") + nome;
  if (lugar.nameTaken) {
    texto += cp(" foi substituído por outro arquivo enquanto a declaração estava aberta.");
    if (!movido.empty()) texto += cp(" O arquivo da declaração foi movido para ") + movido + ".";
  } else if (lugar.state == FilePlace::State::Removed) {
    texto += cp(" foi apagado enquanto a declaração estava aberta.");
  } else if (!movido.empty()) {
    texto += cp(" foi movido para ") + movido + cp(" enquanto a declaração estava aberta.");
  } else {
    texto += cp(" não está mais em seu lugar: foi movido ou renomeado enquanto a declaração estava aberta.");
  }
  // Each place that could not take the data, and why; a file that could
  // not be read is the declaration's own, not the place's.
  const std::size_t falhas = Gravado() ? tentativas.size() - 1 : tentativas.size();
  for (std::size_t i = 0; i < falhas; ++i)
    texto += cp("\nNão foi possível gravar os dados da declaração em ") + CaminhoExibido(tentativas[i].destino) +
             ": " +
             (tentativas[i].erro == EBADF ? cp("o arquivo da declaração não pôde ser lido")
                                          : platform::TextoCausa(tentativas[i].erro)) +
             ".";
  // A copy made earlier that could not be brought up to date.
  const std::string antes = anteriorNoNome    ? cp(" O arquivo ") + nome + cp(" é uma cópia feita antes, sem as últimas "
                                                                             "alterações.")
                            : anterior.empty() ? std::string()
                                               : cp(" A cópia feita antes, sem as últimas alterações, ficou em ") +
                                                     CaminhoExibido(anterior) + ".";
  if (Gravado()) {
    const std::string copia = CaminhoExibido(tentativas.back().destino);
    texto += cp("\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em ") + copia + "." + antes;
    // A folder the system may empty: the clerk must know it is no place to
    // leave them.
    if (NumaPastaTemporaria())
      texto += cp(registro.empty() ? " Essa é uma pasta temporária, que o sistema pode esvaziar."
                                   : " Essa é uma pasta temporária, que o sistema pode esvaziar: ao ser aberto de "
                                     "novo, este programa oferecerá colocar esses dados de volta em seu lugar.");
    if (lugar.nameTaken && falhas == 0) texto += cp(" O arquivo que está agora em ") + nome + cp(" não foi alterado.");
    // Away from the name the program looks for them only through the
    // record; the name they go back under may be taken.
    if (falhas > 0 || anteriorNoNome) {
      const std::string pasta = CaminhoExibido(arquivo.parent_path());
      const std::string simples = platform::utf8ToCp1252(arquivo.filename().string());
      if (nomeOcupado)
        texto += cp(" Para voltar a usar a declaração com esses dados, dê outro nome ao arquivo ") + nome +
                 cp(" e copie ") + copia + cp(" para a pasta ") + pasta + cp(" com o nome ") + simples + ".";
      else
        texto += cp(" Para voltar a usar a declaração, copie esse arquivo para a pasta ") + pasta +
                 cp(" com o nome ") + simples + ".";
    }
  } else if (!movido.empty()) {
    texto += cp(" Os dados da declaração estão em ") + movido + ".";
  } else if (UnicaCopia()) {
    texto += cp("\nOs dados da declaração não foram gravados em nenhum lugar e só existem enquanto o programa "
                "estiver aberto.") +
             antes;
  }
  return texto;
}

} // namespace vesk
