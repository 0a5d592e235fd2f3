#pragma once
// The files a clerk or another program may leave beside the files the
// programs write, planted in a folder so that every writer and every
// clean-up of both programs runs against the same set: none of them may be
// deleted, replaced or changed in mode, owner or kind (a writer pointed at
// one it may not replace refuses it, with a cause).
//
//   ArquivosAlheios alheios(pasta.path(), "Lumo2009.dec");
//   ...the writer or clean-up under test, in pasta...
//   EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
//
// Planted around the name of a file the code under test writes there
// (alvo):
//   - names like those the programs' own temporary files have or had:
//     ".<alvo>.<digits>-<digits>" (of no process, of this one, and a date),
//     ".<alvo>.<hex>.novo", ".<alvo>.<n>-<hex>.nova", "<alvo>.copia~",
//     "<alvo>.tmp";
//   - targets a writer may be pointed at: Privado() (0600, and as root of
//     another owner and group: replaced, it keeps them), SomenteLeitura()
//     (0444: refused), Ligacao() (a link to Ligado(): the file it leads to is
//     replaced, the link stays one), ComVinculos() (a second name,
//     Vinculo(): refused);
//   - AjustesAlheios(): a settings file in a folder open to all that the
//     user of ComoOutroUsuario() cannot read. As root, the file belongs to
//     another user (mode 0600) and the body runs in a child that drops to
//     the user "nobody"; otherwise the file is this user's with mode 0000.
//     Either way a read of it fails, as for a Vesk.ini of another clerk on
//     a shared folder. (The folder itself is opened to the search of others,
//     so that the other user reaches that one.)

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class ArquivosAlheios {
public:
  // Owner and group given to the files of "another user" when this process
  // may give them (as root).
  static constexpr uid_t kOutroDono = 4321;
  static constexpr gid_t kOutroGrupo = 4322;
  static constexpr uid_t kNinguem = 65534;

  ArquivosAlheios(std::filesystem::path pasta, const std::string& alvo) : pasta_(std::move(pasta)) {
    namespace fs = std::filesystem;
    fs::create_directories(pasta_);
    // The other user must reach the shared folder through this one.
    struct stat st {};
    if (::stat(pasta_.c_str(), &st) == 0) ::chmod(pasta_.c_str(), (st.st_mode & 07777) | 0111);
    const bool root = ::geteuid() == 0;
    const auto planta = [&](const std::string& nome, const std::string& texto, mode_t modo) {
      const fs::path p = pasta_ / nome;
      writeFile(p, texto);
      ::chmod(p.c_str(), modo);
      return p;
    };
    const std::string semProcesso = "." + alvo + "." + std::to_string(ProcessoQueNaoHa()) + "-123456789";
    for (const std::string& nome :
         {semProcesso, "." + alvo + "." + std::to_string(::getpid()) + "-987654321", "." + alvo + ".2010-03",
          "." + alvo + ".0a1b2c3d4e5f.novo", "." + alvo + ".123-abcdef01.nova", alvo + ".copia~", alvo + ".tmp"})
      semelhantes_.push_back(planta(nome, "do escriturário: " + nome, 0644));
    privado_ = planta("privado.ini", "[Geral]\r\nsenha=1\r\n", 0600);
    if (root) ::chown(privado_.c_str(), kOutroDono, kOutroGrupo);
    somenteLeitura_ = planta("protegido.txt", "somente leitura", 0444);
    ligado_ = planta("original.txt", "o arquivo da ligação", 0640);
    ligacao_ = pasta_ / "atalho.txt";
    fs::create_symlink("original.txt", ligacao_);
    comVinculos_ = planta("vinculado.txt", "um arquivo de dois nomes", 0644);
    vinculo_ = pasta_ / "outro-nome.txt";
    fs::create_hard_link(comVinculos_, vinculo_);
    const fs::path compartilhada = pasta_ / "compartilhada";
    fs::create_directories(compartilhada);
    ::chmod(compartilhada.c_str(), 0777);
    ajustes_ = compartilhada / "Vesk.ini";
    writeFile(ajustes_, "[Geral]\r\nJahMostrou=1\r\n[Copia de Seguranca]\r\nautomatica=1\r\n");
    if (root) {
      ::chown(ajustes_.c_str(), kOutroDono, kOutroGrupo);
      ::chmod(ajustes_.c_str(), 0600);
    } else {
      ::chmod(ajustes_.c_str(), 0);
    }
    for (const fs::path& p : Todos()) retratos_[p] = Retrato(p);
  }

  const std::vector<std::filesystem::path>& Semelhantes() const { return semelhantes_; }
  const std::filesystem::path& Privado() const { return privado_; }
  const std::filesystem::path& SomenteLeitura() const { return somenteLeitura_; }
  const std::filesystem::path& Ligacao() const { return ligacao_; }
  const std::filesystem::path& Ligado() const { return ligado_; }
  const std::filesystem::path& ComVinculos() const { return comVinculos_; }
  const std::filesystem::path& Vinculo() const { return vinculo_; }
  const std::filesystem::path& AjustesAlheios() const { return ajustes_; }
  // Every file planted.
  std::vector<std::filesystem::path> Todos() const {
    std::vector<std::filesystem::path> t = semelhantes_;
    t.insert(t.end(), {privado_, somenteLeitura_, ligado_, ligacao_, comVinculos_, vinculo_, ajustes_});
    return t;
  }

  // What changed since they were planted, one line for each file: gone,
  // another file in its place, another content, mode, owner or group, or
  // (a link) no longer a link to the same place. The files named in
  // `podemMudar` may have taken a new content and file (a writer pointed at
  // them), but nothing else. Empty when nothing changed.
  std::vector<std::string> Mudancas(const std::set<std::filesystem::path>& podemMudar = {}) const {
    return Compara(podemMudar, [](const std::filesystem::path& p) { return p; });
  }
  // The same, for files moved whole into another folder (kept aside from a
  // folder the program clears): each is looked for there, at its path
  // under the folder planted, the same file with the same content.
  std::vector<std::string> MudancasEm(const std::filesystem::path& outraPasta) const {
    return Compara({}, [&](const std::filesystem::path& p) { return outraPasta / p.lexically_relative(pasta_); });
  }

private:
  std::vector<std::string> Compara(const std::set<std::filesystem::path>& podemMudar,
                                   const std::function<std::filesystem::path(const std::filesystem::path&)>& onde) const {
    std::vector<std::string> mudancas;
    for (const auto& [p, antes] : retratos_) {
      const Foto agora = Retrato(onde(p));
      const bool pode = podemMudar.count(p) != 0;
      const auto diz = [&](const std::string& o_que) { mudancas.push_back(p.filename().string() + ": " + o_que); };
      if (!agora.existe) {
        diz("removido");
        continue;
      }
      if (agora.tipo != antes.tipo) diz("é de outro tipo agora");
      if (agora.modo != antes.modo) diz("outro modo: " + Octal(agora.modo) + " (era " + Octal(antes.modo) + ")");
      if (agora.dono != antes.dono || agora.grupo != antes.grupo)
        diz("outro dono: " + std::to_string(agora.dono) + ":" + std::to_string(agora.grupo) + " (era " +
            std::to_string(antes.dono) + ":" + std::to_string(antes.grupo) + ")");
      if (agora.ligacao != antes.ligacao) diz("a ligação leva a outro lugar: " + agora.ligacao);
      if (!pode && agora.numero != antes.numero) diz("substituído por outro arquivo");
      if (!pode && agora.conteudo != antes.conteudo) diz("outro conteúdo");
      if (agora.nomes != antes.nomes) diz("outro número de nomes: " + std::to_string(agora.nomes));
    }
    return mudancas;
  }

public:
  // The body as a user who cannot read AjustesAlheios() (see above), in a
  // child; its exit code, or -1 when it did not end by itself. The user has
  // a folder of its own for what the programs keep (XDG_STATE_HOME), as a
  // clerk's home gives one.
  int ComoOutroUsuario(const std::function<int()>& corpo) const {
    TempDir estado;
    if (::geteuid() == 0) ::chown(estado.path().c_str(), kNinguem, kNinguem);
    const ChildProcess::End fim = ChildProcess::run([&] {
      ::setenv("XDG_STATE_HOME", estado.path().c_str(), 1);
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNinguem) != 0 || ::setuid(kNinguem) != 0))
        return 125;
      return corpo();
    });
    return fim.signalled ? -1 : fim.exitCode;
  }

  // A process number no process has now: a child's that ended.
  static pid_t ProcessoQueNaoHa() {
    const pid_t filho = ::fork();
    if (filho == 0) ::_exit(0);
    ::waitpid(filho, nullptr, 0);
    return filho;
  }

private:
  struct Foto {
    bool existe = false;
    mode_t tipo = 0, modo = 0;
    uid_t dono = 0;
    gid_t grupo = 0;
    ino_t numero = 0;
    nlink_t nomes = 0;
    std::string ligacao, conteudo;
  };

  static Foto Retrato(const std::filesystem::path& p) {
    Foto f;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return f;
    f.existe = true;
    f.tipo = st.st_mode & S_IFMT;
    f.modo = st.st_mode & 07777;
    f.dono = st.st_uid;
    f.grupo = st.st_gid;
    f.numero = st.st_ino;
    f.nomes = st.st_nlink;
    if (S_ISLNK(st.st_mode)) {
      std::error_code ec;
      f.ligacao = std::filesystem::read_symlink(p, ec).string();
    } else {
      f.conteudo = readFile(p);
    }
    return f;
  }

  static std::string Octal(mode_t m) {
    char t[8];
    std::snprintf(t, sizeof t, "%04o", static_cast<unsigned>(m));
    return t;
  }

  std::filesystem::path pasta_;
  std::vector<std::filesystem::path> semelhantes_;
  std::filesystem::path privado_, somenteLeitura_, ligado_, ligacao_, comVinculos_, vinculo_, ajustes_;
  std::map<std::filesystem::path, Foto> retratos_;
};

} // namespace testsupport
