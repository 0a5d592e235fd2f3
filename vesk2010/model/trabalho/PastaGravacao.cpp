/*
 * Gives one writing a marked folder beside the data folder and hands out paths in it for the files
 * it will make. Cria must succeed before Arquivo gives any path. Arquivo first writes the name
 * into the mark, then keeps it in registro_, so the two lists agree. Remove works from registro_;
 * after a kill, LimpaSobras reads the same names back from the mark, and neither takes away a file
 * that was not recorded.
 */
#include "vesk2010/model/trabalho/PastaGravacao.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/trabalho/RaizDados.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

constexpr std::string_view kPasta = ".gravacao";
constexpr std::string_view kMarca = "gravacao.marca";
// Each line of the mark's text that names a file the run made.
constexpr std::string_view kFeito = "feito: ";

// The files a mark's text names, as local paths below its folder.
std::vector<fs::path> Registrados(const std::string& texto) {
  // A mark text of a description line and "feito: a.txt", each ended by CR LF, gives just a.txt. A
  // last line without its CR LF is still read whole: fim becomes the size and i then passes it,
  // which ends the loop.
  std::vector<fs::path> r;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = texto.find("\r\n", i);
    if (fim == std::string::npos) fim = texto.size();
    const std::string_view linha = std::string_view(texto).substr(i, fim - i);
    if (linha.starts_with(kFeito)) {
      const std::string nome(linha.substr(kFeito.size()));
      // Only a plain name of the folder itself is ever the run's.
      if (!nome.empty() && nome.find_first_of("/\\") == std::string::npos && nome != "." && nome != "..")
        r.emplace_back(platform::cp1252ToUtf8(nome));
    }
    i = fim + 2;
  }
  return r;
}

// The names are read out of the mark before Remove starts, since Remove takes the mark away at its
// end.
bool RemoveRegistrados(TPastaTrabalho& p) { return p.Remove(Registrados(p.Marca().Texto())); }

fs::path Pai() { return DiretorioDados().parent_path(); }

} // namespace

TPastaGravacao::TPastaGravacao() = default;

TPastaGravacao::~TPastaGravacao() { Remove(); }

void TPastaGravacao::LimpaSobras() {
  const fs::path pai = Pai();
  TPastaTrabalho::LimpaInacabadas(pai, kPasta, kMarca, RemoveRegistrados);
  // LimpaInacabadas leaves folders under their own name alone, so a run killed while writing is
  // dealt with here: its mark is there but nobody holds it. Assume takes the mark before anything
  // is removed, and when it fails the folder is left as it is.
  for (const TPastaTrabalho::TEncontrada& e : TPastaTrabalho::Encontra(pai, kPasta, kMarca)) {
    if (e.fase != TPastaTrabalho::Fase::Propria || e.marca.estado != TMarcaExecucao::Estado::Livre) continue;
    TPastaTrabalho sobra;
    if (sobra.Assume(e.pasta, kPasta, kMarca)) RemoveRegistrados(sobra);
  }
}

bool TPastaGravacao::Cria(std::string& motivo) {
  // This also empties registro_, so that the new folder's mark does not name files of the earlier
  // one.
  Remove();
  LimpaSobras();
  const fs::path pai = Pai();
  descricao_ = cp("Pasta de trabalho da gravação de uma declaração para entrega; apagada ao fim dela.\r\n");
  auto pasta = std::make_unique<TPastaTrabalho>();
  if (!pasta->Cria(pai, kPasta, kMarca, descricao_)) {
    // errno is kept before the calls that build the message can change it.
    const int erro = errno;
    motivo = cp("Não foi possível criar a pasta de trabalho em ") + CaminhoExibido(pai) + ": " +
             platform::TextoCausa(erro) + ".";
    return false;
  }
  pasta_ = std::move(pasta);
  return true;
}

fs::path TPastaGravacao::Arquivo(std::string_view nome) {
  if (!pasta_) return {};
  // A name already recorded gets its path again without another line in the mark.
  if (const fs::path feito = Feito(nome); !feito.empty()) return feito;
  // The longer list is built on a copy: if the mark cannot be rewritten, registro_ still says what
  // the mark says. The text starts from descricao_ because the mark is rewritten whole.
  std::vector<std::string> registro = registro_;
  registro.emplace_back(nome);
  std::string texto = descricao_;
  for (const std::string& n : registro) texto += std::string(kFeito) + n + "\r\n";
  if (!pasta_->Marca().Reescreve(texto)) return {};
  registro_ = std::move(registro);
  return pasta_->Pasta() / platform::cp1252ToUtf8(nome);
}

fs::path TPastaGravacao::Feito(std::string_view nome) const {
  if (!pasta_ || std::find(registro_.begin(), registro_.end(), nome) == registro_.end()) return {};
  return pasta_->Pasta() / platform::cp1252ToUtf8(nome);
}

bool TPastaGravacao::Apaga(std::string_view nome) {
  const fs::path arquivo = Feito(nome);
  // A name never recorded, or a file already gone, counts as done.
  return arquivo.empty() || ::unlink(arquivo.c_str()) == 0 || errno == ENOENT;
}

fs::path TPastaGravacao::Pasta() const { return pasta_ ? pasta_->Pasta() : fs::path(); }

bool TPastaGravacao::Remove() {
  if (!pasta_) return true;
  std::vector<fs::path> apenas;
  for (const std::string& n : registro_) apenas.emplace_back(platform::cp1252ToUtf8(n));
  const bool ok = pasta_->Remove(apenas);
  // The object goes even when the folder stayed, which lets go of the mark, so that a later
  // LimpaSobras can take the folder up.
  pasta_.reset();
  registro_.clear();
  return ok;
}

} // namespace vesk
