/*
 * Makes, finds, takes over and removes marked work folders, using the folder's name to tell which
 * stage it is in. Cria builds under a ".nova." name and renames to the final one; both forms of
 * Remove rename to a ".removida." name before deleting. Encontra sorts what it meets into these
 * stages, and LimpaInacabadas finishes the two passing ones when no run holds the mark. pasta_ and
 * marca_ must move together: each rename is followed by Movida, so that the mark is looked for
 * where it now lies.
 */
#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNascendo = ".nova.";
constexpr std::string_view kRemovendo = ".removida.";

// The process number and a random part keep two runs, or two tries of one run, from meeting under
// the same passing name.
std::string etiqueta() { return std::to_string(::getpid()) + "-" + TextoAleatorio(6); }

// Accepts the base alone or with "-" and one to six digits. For the base ".gravacao",
// ".gravacao-12" is accepted, while ".gravacao-" and ".gravacao-1234567" are not. Cria goes no
// higher than -999, well within this.
bool propria(std::string_view nome, std::string_view base) {
  if (nome == base) return true;
  if (nome.size() <= base.size() + 1 || !nome.starts_with(base) || nome[base.size()] != '-') return false;
  const std::string_view n = nome.substr(base.size() + 1);
  return n.size() <= 6 && n.find_first_not_of("0123456789") == std::string_view::npos;
}

// For the base ".gravacao" and kNascendo the prefix is "..gravacao.nova.", and at least one
// character of a tag must follow it.
bool comPrefixo(std::string_view nome, std::string_view base, std::string_view fase) {
  const std::string prefixo = "." + std::string(base) + std::string(fase);
  return nome.size() > prefixo.size() && nome.starts_with(prefixo);
}

// A folder being made holds its mark, or nothing but marks still being
// written: only those can be told apart from a clerk's files.
bool soMarcasNovas(const fs::path& pasta, std::string_view nomeMarca, bool& algumaViva) {
  std::error_code ec;
  algumaViva = false;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    if (!nome.starts_with("." + std::string(nomeMarca) + ".") || !nome.ends_with(".nova")) return false;
    // Only what is known to have ended goes: a mark of another machine, or
    // one this user may not read, is not.
    const TMarcaExecucao::Estado estado = TMarcaExecucao::Examina(it->path()).estado;
    if (estado != TMarcaExecucao::Estado::Livre && estado != TMarcaExecucao::Estado::Ausente) algumaViva = true;
  }
  // A listing that broke off answers false, so that a folder seen only in part is not cleared.
  return !ec;
}

} // namespace

std::vector<TPastaTrabalho::TEncontrada> TPastaTrabalho::Encontra(const fs::path& pai, std::string_view base,
                                                                 std::string_view nomeMarca, int* erro) {
  std::vector<TEncontrada> achadas;
  std::error_code ec;
  if (erro) *erro = 0;
  const auto falhou = [&] {
    // A parent folder that does not exist is no error: it simply holds no work folders.
    if (erro && ec && ec != std::errc::no_such_file_or_directory) *erro = ec.value() ? ec.value() : EIO;
  };
  for (fs::directory_iterator it(pai, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    TEncontrada e;
    if (propria(nome, base)) e.fase = Fase::Propria;
    else if (comPrefixo(nome, base, kNascendo)) e.fase = Fase::Nascendo;
    else if (comPrefixo(nome, base, kRemovendo)) e.fase = Fase::Removendo;
    else continue;
    e.pasta = it->path();
    struct stat st {};
    // lstat does not follow links, so a link to a folder fails the S_ISDIR test below and is left
    // out.
    if (::lstat(e.pasta.c_str(), &st) != 0) {
      // Gone since the listing: nothing there. Anything else is a look
      // that failed, which says nothing of what is there.
      if (errno == ENOENT) continue;
      e.erro = errno;
      achadas.push_back(std::move(e));
      continue;
    }
    if (!S_ISDIR(st.st_mode)) continue;
    e.marca = TMarcaExecucao::Examina(e.pasta / nomeMarca);
    // Only the own name needs a mark to count. The passing names are given without one too, since
    // a kill can come before the mark is made or after it is removed.
    if (e.fase == Fase::Propria && e.marca.estado == TMarcaExecucao::Estado::Ausente) continue;
    achadas.push_back(std::move(e));
  }
  falhou();
  // The system lists entries in no set order; sorting by path gives callers the same order each
  // time.
  std::sort(achadas.begin(), achadas.end(),
            [](const TEncontrada& a, const TEncontrada& b) { return a.pasta < b.pasta; });
  return achadas;
}

std::vector<TPastaTrabalho::TRemovida> TPastaTrabalho::LimpaInacabadas(const fs::path& pai, std::string_view base,
                                                                       std::string_view nomeMarca,
                                                                       const std::function<bool(TPastaTrabalho&)>& remove) {
  using E = TMarcaExecucao::Estado;
  std::vector<TRemovida> removidas;
  for (const TEncontrada& e : Encontra(pai, base, nomeMarca)) {
    // An own name may hold work worth judging, and an entry that could not be examined may be
    // anything, so neither is touched here.
    if (e.fase == Fase::Propria || e.erro != 0) continue;
    if (e.marca.estado == E::Ausente) {
      bool viva = false;
      // Being removed, the mark goes last: a folder without one is all but
      // gone. Being made, one without its mark holds only marks being made.
      if (e.fase == Fase::Nascendo && (!soMarcasNovas(e.pasta, nomeMarca, viva) || viva)) continue;
      // A run that removes only what it made took its mark last: what is
      // left there is not its own.
      if (remove && e.fase == Fase::Removendo) {
        // rmdir refuses a folder that still holds something, so this takes only an empty one and
        // needs no look beforehand.
        if (::rmdir(e.pasta.c_str()) == 0) {
          Operou();
          SincronizaPasta(pai);
          removidas.push_back({e.fase, {}});
        }
        continue;
      }
      if (RemoveArvore(e.pasta)) removidas.push_back({e.fase, {}});
      continue;
    }
    // Never renamed into place, or on its way out: nothing in it is
    // anyone's work any more.
    TPastaTrabalho pasta;
    // The mark was free when Encontra looked, but another run may have taken it since; only a
    // successful Assume allows the removal.
    if (e.marca.estado == E::Livre && pasta.Assume(e.pasta, base, nomeMarca)) {
      // The text is copied first because the removal takes the mark with it.
      const std::string texto = pasta.Marca().Texto();
      // A folder still being made goes whole even when remove is given, because it never reached
      // the name under which its run would work in it.
      if (remove && e.fase == Fase::Removendo ? remove(pasta) : pasta.Remove()) removidas.push_back({e.fase, texto});
    }
  }
  return removidas;
}

bool TPastaTrabalho::Cria(const fs::path& pai, std::string_view base, std::string_view nomeMarca,
                          std::string_view textoMarca) {
  Solta();
  if (!PastaSimples(pai)) {
    errno = ENOTDIR;
    return false;
  }
  const fs::path nascendo = pai / ("." + std::string(base) + std::string(kNascendo) + etiqueta());
  if (::mkdir(nascendo.c_str(), 0755) != 0) return false;
  Operou();
  // The cause comes in by value, read from errno before the clean-up, and is put back after it, so
  // the caller learns why the making failed and not how the clean-up went.
  const auto desiste = [&](int erro) {
    marca_.Remove();
    RemoveArvore(nascendo);
    SincronizaPasta(pai);
    errno = erro;
    return false;
  };
  if (!marca_.Cria(nascendo / nomeMarca, textoMarca)) return desiste(errno);
  // The rename itself finds out whether a name is free, so two runs cannot both win it. With base
  // and base-1 taken, the third try gives base-2; after base-999 the answer is EEXIST. Any other
  // refusal would meet the next name as well and ends the search.
  for (int n = 0; n < 1000; ++n) {
    const fs::path destino = pai / (std::string(base) + (n ? "-" + std::to_string(n) : std::string()));
    if (RenomeiaSemSubstituir(nascendo, destino)) {
      // The folder already has its final name here, so the members are set as on success and
      // Remove can take it away by the usual steps.
      if (!SincronizaPasta(pai)) {
        const int erro = errno;
        pasta_ = destino;
        base_ = base;
        nomeMarca_ = nomeMarca;
        marca_.Movida(pasta_ / nomeMarca);
        Remove();
        errno = erro;
        return false;
      }
      pasta_ = destino;
      base_ = base;
      nomeMarca_ = nomeMarca;
      // The mark went with the folder, held all along.
      marca_.Movida(pasta_ / nomeMarca);
      return true;
    }
    if (errno != EEXIST && errno != ENOTEMPTY) return desiste(errno);
  }
  return desiste(EEXIST);
}

// Solta comes first, so after a refusal pasta_ is empty and a later Remove has nothing to act on.
bool TPastaTrabalho::Assume(const fs::path& pasta, std::string_view base, std::string_view nomeMarca) {
  Solta();
  if (!PastaSimples(pasta) || !marca_.Assume(pasta / nomeMarca)) return false;
  pasta_ = pasta;
  base_ = base;
  nomeMarca_ = nomeMarca;
  return true;
}

bool TPastaTrabalho::Remove() {
  if (pasta_.empty()) return true;
  const fs::path pai = pasta_.parent_path();
  const std::string nome = pasta_.filename().string();
  fs::path removendo = pasta_;
  // A folder taken over half removed, or one whose removal failed before, already has such a name
  // and keeps it.
  if (!comPrefixo(nome, base_, kRemovendo)) {
    removendo = pai / ("." + base_ + std::string(kRemovendo) + etiqueta());
    if (!RenomeiaSemSubstituir(pasta_, removendo)) return false;
    SincronizaPasta(pai);
    pasta_ = removendo;
    marca_.Movida(pasta_ / nomeMarca_);
  }
  // Everything but the mark, then the mark, then the folder.
  bool ok = true;
  int erro = 0;
  std::error_code ec;
  // The paths are gathered before anything is deleted, so that the listing is not walked while its
  // entries disappear.
  std::vector<fs::path> conteudo;
  for (fs::directory_iterator it(removendo, ec), fim; !ec && it != fim; it.increment(ec))
    if (it->path().filename() != nomeMarca_) conteudo.push_back(it->path());
  // One entry that will not go does not stop the others. The mark and pasta_ then stay, so Remove
  // can be called again.
  for (const fs::path& p : conteudo)
    if (!RemoveArvore(p)) {
      ok = false;
      erro = errno;
    }
  if (!ok) {
    errno = erro;
    return false;
  }
  // While contents remain, the mark lets the next look tell whether a run still holds the folder;
  // that is why it goes after them.
  marca_.Remove();
  if (::rmdir(removendo.c_str()) != 0 && errno != ENOENT) return false;
  Operou();
  SincronizaPasta(pai);
  pasta_.clear();
  return true;
}

bool TPastaTrabalho::Remove(const std::vector<fs::path>& apenas) {
  if (pasta_.empty()) return true;
  const fs::path pai = pasta_.parent_path();
  if (!comPrefixo(pasta_.filename().string(), base_, kRemovendo)) {
    const fs::path removendo = pai / ("." + base_ + std::string(kRemovendo) + etiqueta());
    if (!RenomeiaSemSubstituir(pasta_, removendo)) return false;
    SincronizaPasta(pai);
    pasta_ = removendo;
    marca_.Movida(pasta_ / nomeMarca_);
  }
  // errno is kept now because the listing below may change it.
  const int erro = RemoveDentro(apenas) ? 0 : errno;
  // Anything else still there keeps the mark, and the folder with it.
  std::error_code ec;
  bool vazia = true;
  for (fs::directory_iterator it(pasta_, ec), fim; !ec && it != fim; it.increment(ec))
    if (it->path().filename() != nomeMarca_) vazia = false;
  if (ec || !vazia || erro != 0) {
    SincronizaPasta(pasta_);
    // A failed removal is named first, then a failed listing; ENOTEMPTY means that just entries
    // outside the list were in the way.
    errno = erro ? erro : ec ? ec.value() : ENOTEMPTY;
    return false;
  }
  marca_.Remove();
  if (::rmdir(pasta_.c_str()) != 0 && errno != ENOENT) return false;
  Operou();
  SincronizaPasta(pai);
  pasta_.clear();
  return true;
}

bool TPastaTrabalho::RemoveDentro(const std::vector<fs::path>& apenas) {
  int erro = 0;
  for (const fs::path& relativo : apenas) {
    const fs::path p = pasta_ / relativo;
    struct stat st {};
    // A name may be recorded before its file is made, so one that is not there is passed over.
    if (::lstat(p.c_str(), &st) != 0) continue;
    // rmdir takes only empty folders, so a folder's files must come before it in the list. A link
    // is unlinked itself, not what it points to.
    if (S_ISDIR(st.st_mode) ? ::rmdir(p.c_str()) != 0 : ::unlink(p.c_str()) != 0) {
      // The first cause is the one reported, and the rest of the list is still tried.
      if (errno != ENOENT && erro == 0) erro = errno;
      continue;
    }
    Operou();
  }
  SincronizaPasta(pasta_);
  // Set last, since flushing the folder may change errno.
  errno = erro;
  return erro == 0;
}

// With pasta_ empty, both forms of Remove answer true and do nothing, so a folder let go of can no
// longer be removed through this object.
void TPastaTrabalho::Solta() {
  marca_.Solta();
  pasta_.clear();
}

} // namespace vesk
