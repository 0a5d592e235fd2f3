/*
 * Builds the Portuguese messages about a table restore that was interrupted, failed or got in the
 * way, from fixed sentences, paths and system error numbers. The functions keep no state and
 * decide nothing about the restore: TTrocaTabelas picks the message from the journal, the lock or
 * a failed move, and passes in the path, errno or kept files. Literals and stored names are UTF-8
 * and are converted piece by piece as a message is joined, so its text comes out in CP1252. The
 * kept-files folder name is the exception, since it goes to the file system. Shared fragments
 * carry their own leading or trailing blanks and punctuation, which the joined sentences rely on.
 */
#include "gdlumo/backup/TextosRestauracao.h"

#include "platform/causes/CausaSistema.h"
#include "platform/files/Drives.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <system_error>

namespace gdlumo::textos_restauracao {

namespace {

// Wrap only literals and UTF-8 names in this. What Caminho, causa and conselho return is already
// CP1252, and a second conversion would damage its accents.
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// Still UTF-8, so each use goes through cp; the final blank separates it from the sentence that
// follows.
const char* const kInterrompida = "A última restauração de cópia de segurança foi interrompida antes de terminar. ";

std::string guardados(const std::filesystem::path& pasta, const std::vector<TGuardado>& lista) {
  // An empty list adds nothing, so callers append the result unconditionally; a start that finds
  // only an unfinished first journal passes an empty folder and list.
  if (lista.empty()) return {};
  // The folder's name has blanks: no-break ones, so that the box keeps its
  // path on one line.
  std::string onde = Caminho(pasta);
  // 0xA0 is the no-break space in CP1252, so this must come after the conversion in Caminho. The
  // changed text is for display and no longer names the folder on disk.
  std::replace(onde.begin(), onde.end(), ' ', '\xA0');
  std::string t = cp(lista.size() == 1 ? " O arquivo abaixo não foi apagado: está guardado na pasta "
                                       : " Os arquivos abaixo não foram apagados: estão guardados na pasta ") +
                  onde + ".";
  // One line per kept file, each opened by a carriage return. The name is the one it has in the
  // kept folder, so a second "X" appears as "X (2)".
  for (const TGuardado& g : lista)
    t += "\r  - " + platform::utf8ToCp1252(g.nome) + ": " +
         (g.colocado ? cp("foi colocado na pasta de dados pela restauração e alterado depois dela (por outro "
                          "programa, por exemplo)")
                     : cp("estava no lugar de uma tabela que a restauração havia retirado, e não foi colocado por "
                          "ela")) +
         ".";
  return t;
}

std::string causa(int erro) { return ": " + platform::TextoCausaMovimento(erro, cp("a pasta de dados")); }

// Returns a clause without a final stop, because callers continue it: "Verifique o disco" becomes
// "Verifique o disco e abra o programa novamente: ...".
std::string conselho(int erro) {
  // Tested before the general advice so that a refused permission names the data folder.
  if (platform::CausaDoErro(erro) == platform::TCausaSistema::SemPermissao)
    return cp("Peça a quem administra este computador permissão para alterar a pasta de dados");
  const std::string c = platform::ConselhoCausa(erro);
  return c.empty() ? cp("Verifique o disco") : c;
}

} // namespace

std::string Caminho(const std::filesystem::path& caminho) {
  // The drive table is asked first; a path outside its drives is shown as the system writes it.
  if (const auto comLetra = platform::DriveTable::instance().drivePath(caminho))
    return platform::utf8ToCp1252(*comLetra);
  return platform::utf8ToCp1252(caminho.string());
}

// Stays UTF-8 because TTrocaTabelas::Guarda creates a folder with it. The text comes from the
// journal's instant, so a take-back that is repeated finds the same folder again.
std::string NomePastaGuardados(const std::string& quando) { return "Restauração interrompida " + quando; }

std::string InterrompidaDesfeita(const std::filesystem::path& pasta, const std::vector<TGuardado>& lista) {
  return cp(kInterrompida) + cp("Nada foi restaurado: as tabelas da declaração estão como estavam antes dela.") +
         guardados(pasta, lista);
}

std::string InterrompidaConcluida() {
  return cp("A última restauração de cópia de segurança foi interrompida depois de colocar no lugar todas as tabelas "
            "da cópia: a cópia de segurança foi restaurada.");
}

// naoMovido and erro are what Desfaz left on stopping: the path it could not deal with and the
// errno.
std::string InterrompidaImpedida(const std::filesystem::path& naoMovido, int erro) {
  return cp("A última restauração de cópia de segurança foi interrompida antes de terminar e ainda não pôde ser "
            "desfeita: não foi possível mover ") +
         Caminho(naoMovido) + causa(erro) + ". " + conselho(erro) +
         cp(" e abra o programa novamente: a restauração será desfeita então.");
}

std::string NadaRestauradoLigado(const std::filesystem::path& arquivo) {
  std::error_code ec;
  // With the error code this does not throw; if the file cannot be examined the result is false
  // and the message speaks of several names.
  const bool ligacao = std::filesystem::is_symlink(arquivo, ec);
  // The name in its folder, not where a link leads.
  const bool comLetra = platform::DriveTable::instance().drivePath(arquivo.parent_path()).has_value();
  // Only the parent goes through the drive table, and the name is added with the separator of that
  // form: "\" after a path with a drive letter, "/" otherwise.
  const std::string nome = Caminho(arquivo.parent_path()) + (comLetra ? "\\" : "/") +
                           platform::utf8ToCp1252(arquivo.filename().string());
  return cp("Nada foi restaurado: o arquivo ") + nome +
         (ligacao ? cp(" é uma ligação para outro arquivo, e substituí-lo desfaria essa ligação")
                  : cp(" tem mais de um nome no disco (vínculos), e substituí-lo separaria esses nomes")) +
         cp(". As tabelas da declaração estão como estavam.");
}

// Unlike InterrompidaImpedida, this is told while the program is still running, so it asks to
// close it first: the take-back is tried again at the next start.
std::string FalhaImpedida(const std::filesystem::path& naoMovido, int erro) {
  return cp("A restauração falhou, e as tabelas da declaração não puderam voltar a ser como eram antes dela: não foi "
            "possível mover ") +
         Caminho(naoMovido) + causa(erro) + ". " + conselho(erro) +
         cp(", feche o programa e abra-o novamente: a restauração será desfeita então.");
}

std::string FalhaDesfeitaComGuardados(const std::filesystem::path& pasta, const std::vector<TGuardado>& lista) {
  return cp("As tabelas da declaração estão como estavam antes da restauração.") + guardados(pasta, lista);
}

// Bloqueio gives this when the journal stands in the middle of the swap and no other run holds the
// work folder's lock; when one does, EmAndamento is given instead.
std::string NaoDesfeita() {
  return cp("Uma restauração de cópia de segurança não terminou e ainda não foi desfeita: as tabelas da declaração "
            "não estão completas. Feche o programa e abra-o novamente: a restauração será desfeita então.");
}

std::string EmAndamento() {
  return cp("Uma restauração de cópia de segurança está em andamento nesta pasta de dados, em outra execução deste "
            "programa. Abra-o novamente quando ela terminar.");
}

// pasta says whether caminho is a folder and changes the wording in the cause and the advice as
// well as before the path; erro is the errno of the failed read.
std::string NaoLida(const std::filesystem::path& caminho, int erro, bool pasta) {
  const bool permissao = platform::CausaDoErro(erro) == platform::TCausaSistema::SemPermissao;
  return cp("Este programa não consegue ler ") + cp(pasta ? "a pasta " : "o arquivo ") + Caminho(caminho) + ": " +
         platform::TextoCausaLeitura(erro, pasta) +
         cp(". Uma restauração de cópia de segurança trabalha ali, e não é possível saber daqui se ela foi "
            "interrompida deixando as tabelas da declaração incompletas. ") +
         (permissao ? cp("Peça a quem administra este computador permissão para ler ") + cp(pasta ? "essa pasta" : "esse arquivo")
                    : cp("Verifique o disco")) +
         cp(" e abra o programa novamente.");
}

// Retoma returns this before touching anything, so the tables set aside remain under trabalho for
// someone to recover.
std::string DiarioDanificado(const std::filesystem::path& trabalho) {
  return cp(kInterrompida) + cp("Ela deixou na pasta ") + Caminho(trabalho) +
         cp(" um registro danificado, que este programa não consegue ler: ela não pode ser desfeita, e as tabelas da "
            "declaração podem não estar completas. As tabelas que ela retirou da pasta de dados estão nessa pasta. "
            "Peça ajuda ao suporte do programa.");
}

std::string DiarioOutraVersao(const std::filesystem::path& trabalho) {
  return cp("Uma restauração de cópia de segurança feita por uma versão mais nova deste programa foi interrompida "
            "antes de terminar e deixou na pasta ") +
         Caminho(trabalho) +
         cp(" um registro que esta versão não sabe desfazer: as tabelas da declaração podem não estar completas. "
            "Abra a versão mais nova do programa: a restauração será desfeita então.");
}

// These three start with a blank because each is appended to a complete reason, such as
// NaoDesfeita.
std::string AteLaNaoAbre() { return cp(" Até lá o programa não será aberto."); }
std::string AteLaSemCopia() { return cp(" Até lá não é possível gravar cópia de segurança."); }
std::string AteLaSemRestauracao() { return cp(" Até lá não é possível restaurar cópia de segurança."); }

} // namespace gdlumo::textos_restauracao
