/*
 * Builds the Portuguese messages about a restore that was refused, failed, finished or broke off.
 * Literals are UTF-8 and pass through cp before they are joined; names that come in as strings are
 * added as they are, so they have to be CP1252 already. Small helpers supply causes, lists of
 * names and the note on kept files, and the public functions set them into whole sentences. They
 * keep no state; a few look at a path's kind to choose the wording.
 */
#include "vesk2010/model/trabalho/TextosRestauracao.h"

#include "platform/files/Drives.h"
#include "platform/text/Cp1252.h"
#include "platform/causes/CausaSistema.h"
#include "vesk2010/model/comum/CaminhoExibido.h"

#include <algorithm>
#include <system_error>

namespace vesk::textos_restauracao {

using platform::CausaDoErro;
using platform::TCausaSistema;
using platform::TextoCausa;

namespace {

// Raw UTF-8 joined to a CP1252 text would show two characters for one accented letter, "ç" as
// "Ã§".
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// Both are still UTF-8, so every use goes through cp. The blank at the end of the first and at the
// start of the second lets them be joined to whole sentences. The second refers back to a step
// named just before it.
const char* const kInterrompida = "A última restauração de cópia de segurança foi interrompida antes de terminar. ";
const char* const kAteLa = " Até lá este programa não trabalha na pasta de dados.";

// Each text continues the line "  - name: " and has no full stop, which guardados adds.
std::string motivo(TTroca::Motivo m) {
  switch (m) {
    case TTroca::Motivo::AlteradoAposColocado:
      return cp("foi colocado na pasta de dados pela restauração e alterado ou substituído depois dela (aberto por "
                "outro programa, por exemplo)");
    case TTroca::Motivo::AlteradoAposGravado:
      return cp("é o catálogo das declarações que a restauração gravou, alterado depois dela (aberto por outro programa, "
                "por exemplo)");
    case TTroca::Motivo::AlteradoAposCopiado:
      return cp("é o catálogo das declarações, alterado depois que a restauração o copiou: pela própria restauração, "
                "interrompida antes de registrar o que gravou nele, ou por outro programa");
    case TTroca::Motivo::ForaDoRegistro:
      return cp("estava na pasta de trabalho da restauração, e o registro dela não o menciona (pode ser de outro "
                "programa, ou de quem usa este computador)");
    case TTroca::Motivo::Alheio:
      break;
  }
  return cp("estava no lugar de um arquivo que a restauração havia retirado, e não foi colocado por ela");
}

// Empty when nothing was kept, so callers append it without a test; otherwise it begins with a
// blank, to follow a full sentence, and gives each file its own line after a "\r".
std::string guardados(const TTroca::TDesfazimento& d) {
  if (d.pastaGuardados.empty() || d.guardados.empty()) return {};
  // The folder's name has blanks: no-break ones, so that the box shows its
  // path whole.
  std::string pasta = CaminhoExibido(d.pastaGuardados);
  // Replaces single bytes, which works only after the conversion: the no-break space is the one
  // byte A0 in CP1252 but two bytes in UTF-8.
  std::replace(pasta.begin(), pasta.end(), ' ', '\xA0');
  std::string t = cp(d.guardados.size() == 1 ? " O arquivo abaixo não foi apagado: está guardado na pasta "
                                             : " Os arquivos abaixo não foram apagados: estão guardados na pasta ") +
                  pasta + ".";
  for (const TTroca::TGuardado& g : d.guardados) t += "\r  - " + g.nome + ": " + motivo(g.motivo) + ".";
  return t;
}

// A folder named where the clerk finds it, not where a link or a mount
// leads.
std::string ondeEsta(const std::filesystem::path& pasta) {
  // Only the parent goes through CaminhoExibido. For a TEMP that is a link, the message so names
  // TEMP, the thing the clerk has to remove, and not its target.
  return CaminhoExibido(pasta.parent_path()) + "\\" + platform::utf8ToCp1252(pasta.filename().string());
}

} // namespace

// Left in UTF-8, without cp, unlike the messages: it names a folder on the disk. quando becomes
// part of that name, so it cannot hold a slash.
std::string NomePastaGuardados(const std::string& quando) { return "Restauração interrompida " + quando; }

// Begins with the colon and leaves out the full stop: callers put it right after the last word and
// close the sentence themselves.
std::string Causa(int erro) { return ": " + TextoCausa(erro); }

std::string CausaMovimento(int erro) { return ": " + platform::TextoCausaMovimento(erro, cp("a pasta de dados")); }

// {A, B, C} gives "A, B e C", {A, B} gives "A e B", one name stands alone, and an empty list gives
// an empty text.
std::string Lista(const std::vector<std::string>& itens) {
  std::string t;
  for (std::size_t i = 0; i < itens.size(); ++i) t += (i == 0 ? "" : i + 1 == itens.size() ? " e " : ", ") + itens[i];
  return t;
}

std::string NadaRestauradoEmUso(const std::vector<std::string>& nomes) {
  if (nomes.empty()) return {};
  if (nomes.size() == 1)
    return cp("Nada foi restaurado: o arquivo ") + nomes.front() +
           cp(" está em uso por outro programa ou por outra execução deste programa. Feche-o e tente novamente.");
  return cp("Nada foi restaurado: os arquivos ") + Lista(nomes) +
         cp(" estão em uso por outro programa ou por outra execução deste programa. Feche-os e tente novamente.");
}

std::string NadaRestauradoSemPasta(const std::filesystem::path& temp, int erro) {
  return cp("Nada foi restaurado: não foi possível criar a pasta de trabalho da restauração em ") + CaminhoExibido(temp) +
         Causa(erro) + ".";
}

std::string NadaRestauradoTempArquivo(const std::filesystem::path& temp) {
  return cp("Nada foi restaurado: a restauração trabalha na pasta ") + ondeEsta(temp) +
         cp(", e nesse lugar há um arquivo, não uma pasta. O arquivo não foi alterado: renomeie-o ou mova-o para "
            "outro lugar e tente novamente.");
}

std::string NadaRestauradoPastaLigada(const std::filesystem::path& temp) {
  return cp("Nada foi restaurado: a pasta ") + ondeEsta(temp) +
         cp(" é um atalho para outro lugar. A restauração trabalha só numa pasta comum dentro da pasta de dados: "
            "remova o atalho e tente novamente.");
}

std::string NadaRestauradoOutroDisco(const std::filesystem::path& temp) {
  return cp("Nada foi restaurado: a pasta ") + ondeEsta(temp) +
         cp(" está em outro disco que a pasta de dados. A restauração trabalha só numa pasta comum dentro da pasta de "
            "dados, no mesmo disco: remova essa pasta e tente novamente.");
}

std::string NadaRestauradoSemPreparo(int erro) {
  return cp("Nada foi restaurado: não foi possível preparar a troca dos arquivos da pasta de dados") + Causa(erro) +
         cp(". Os arquivos da pasta de dados estão como estavam.");
}

// Meant for a file already found to be a link or to have several hard links: the symlink test only
// picks which of the two is said, and a failed look picks the second.
std::string NadaRestauradoLigado(const std::filesystem::path& arquivo) {
  std::error_code ec;
  const bool ligacao = std::filesystem::is_symlink(arquivo, ec);
  // The name in its folder, not where a link leads.
  const bool comUnidade = platform::DriveTable::instance().drivePath(arquivo.parent_path()).has_value();
  const std::string nome = CaminhoExibido(arquivo.parent_path()) + (comUnidade ? "\\" : "/") +
                           platform::utf8ToCp1252(arquivo.filename().string());
  return cp("Nada foi restaurado: o arquivo ") + nome +
         (ligacao ? cp(" é uma ligação para outro arquivo, e substituí-lo desfaria essa ligação")
                  : cp(" tem mais de um nome no disco (vínculos), e substituí-lo separaria esses nomes")) +
         cp(". Os arquivos da pasta de dados estão como estavam.");
}

std::string NadaRestauradoSemGravacao(const std::filesystem::path& arquivo) {
  return cp("Nada foi restaurado: não é permitido gravar no arquivo ") + CaminhoExibido(arquivo) + ".";
}

std::string FalhaMovimento(const TTroca::TFalhaMovimento& falha) {
  return (falha.tipo == TTroca::TFalhaMovimento::Tipo::Retirar
              ? cp("Não foi possível retirar o arquivo ") + falha.nome + cp(" da pasta de dados")
              : cp("Não foi possível colocar o arquivo ") + falha.nome + cp(" na pasta de dados")) +
         CausaMovimento(falha.erro) + ".";
}

std::string NaoGravada(const std::filesystem::path& trabalho, int erro) {
  // The disk by its drive, as the clerk knows it; the folder where no
  // drive holds it.
  const std::string caminho = CaminhoExibido(trabalho);
  // "C:\DADOS\TEMP" is cut to "C:"; a path such as "/srv/dados" has no colon in second place and
  // is shown whole.
  const bool unidade = caminho.size() >= 2 && caminho[1] == ':';
  return cp("Não foi possível gravar no disco ") + (unidade ? caminho.substr(0, 2) : caminho) +
         cp(" o registro da restauração") + Causa(erro) + ".";
}

// States flatly that the files are as before, so it fits only an undoing that went through, not
// one where d still names a file in use or not moved.
std::string ComoEstava(const TTroca::TDesfazimento& d) {
  return cp("Os arquivos da pasta de dados estão como estavam antes da restauração.") + guardados(d);
}

// Begins in lower case to follow a colon, as in InterrompidaImpedida. Files in use come first;
// naoMovido and erro are read only when there are none, and have to be set then. Each branch ends
// in advice without a full stop, because the last line continues that sentence.
std::string Impedimento(const TTroca::TDesfazimento& d, bool noInicio) {
  std::string t;
  if (!d.emUso.empty()) {
    t = (d.emUso.size() == 1 ? cp("o arquivo ") + d.emUso.front() + cp(" da pasta de dados está em uso")
                             : cp("os arquivos ") + Lista(d.emUso) + cp(" da pasta de dados estão em uso")) +
        cp(" por outro programa (um programa de banco de dados, por exemplo) ou por outra execução deste programa. "
           "Feche esse programa");
  } else {
    t = cp("não foi possível mover ") + CaminhoExibido(d.naoMovido);
    if (CausaDoErro(d.erro) == TCausaSistema::SemPermissao) {
      t += cp(": este usuário não tem permissão para alterar a pasta de dados ou esse arquivo. Peça a quem "
              "administra este computador essa permissão");
    } else {
      // Without a fallback, an empty advice would leave the closing words with no instruction to
      // join on to.
      const std::string conselho = platform::ConselhoCausa(d.erro);
      t += Causa(d.erro) + ". " + (conselho.empty() ? cp("Verifique o disco") : conselho);
    }
  }
  // At a start the program ends by itself, so opening it again is enough; one that stays open has
  // to be closed first, since the undoing is promised for the next start.
  return t + (noInicio ? cp(" e abra este novamente: a restauração será desfeita então.") + cp(kAteLa)
                       : cp(", feche também este e abra-o novamente: a restauração será desfeita então.") + cp(kAteLa));
}

std::string Interrompida() {
  return cp(kInterrompida) +
         cp("Nada foi restaurado: os arquivos da pasta de dados estão como estavam antes dela.");
}

std::string InterrompidaDesfeita(const TTroca::TDesfazimento& d) { return Interrompida() + guardados(d); }

std::string Terminada(const TTroca::TDesfazimento& d) {
  return cp("A restauração de cópia de segurança terminou.") + guardados(d);
}

// The swap was complete when the run stopped, so here the new files stay and the text says
// restored, where InterrompidaDesfeita says nothing was. d serves only for the note on kept files.
std::string InterrompidaConcluida(const TTroca::TDesfazimento& d) {
  return cp("A última restauração de cópia de segurança foi interrompida depois de terminar a troca dos arquivos: a "
            "cópia de segurança foi restaurada.") +
         guardados(d);
}

std::string InterrompidaImpedida(const TTroca::TDesfazimento& d) {
  return cp("A última restauração de cópia de segurança foi interrompida antes de terminar e ainda não pôde ser "
            "desfeita: ") +
         Impedimento(d, true);
}

// symlink_status judges a link as itself, so a link to a folder is called a file. So is a path
// that cannot be looked at: ec keeps the call from throwing, and the answer is then no folder.
std::string InterrompidaSemPermissao(const std::filesystem::path& caminho) {
  std::error_code ec;
  const bool pasta = std::filesystem::is_directory(std::filesystem::symlink_status(caminho, ec));
  return cp(kInterrompida) +
         cp("Ela foi feita por outro usuário, e este usuário não tem permissão para desfazê-la: ") +
         (pasta ? cp("a pasta ") + CaminhoExibido(caminho) + cp(" não pode ser alterada")
                : cp("o arquivo ") + CaminhoExibido(caminho) + cp(" não pode ser alterado")) +
         cp(". Abra este programa com o usuário que fez a restauração, ou com um usuário que possa alterar a pasta de "
            "dados: a restauração será desfeita então.") +
         cp(kAteLa);
}

// For callers that do not know the kind; where the look itself fails, the path is called a file.
std::string NaoLida(const std::filesystem::path& caminho, int erro) {
  std::error_code ec;
  return NaoLida(caminho, erro, std::filesystem::is_directory(std::filesystem::symlink_status(caminho, ec)));
}

std::string NaoLida(const std::filesystem::path& caminho, int erro, bool pasta) {
  std::string t = cp("Este programa não consegue ler ") + cp(pasta ? "a pasta " : "o arquivo ") +
                  CaminhoExibido(caminho);
  // The cause decides the advice: without permission, another user or the administrator can help;
  // otherwise the disk is to be checked. Both texts leave open whether the restore is running or
  // broke off.
  if (CausaDoErro(erro) == TCausaSistema::SemPermissao)
    return t + ": " + platform::TextoCausaLeitura(erro, pasta) + "." +
           cp(" Uma restauração de cópia de segurança trabalha ali, e não é possível saber daqui se ela ainda está em "
              "andamento ou se foi interrompida deixando os arquivos da pasta de dados incompletos. Abra este "
              "programa com o usuário que fez a restauração, ou peça a quem administra este computador permissão "
              "para ler ") +
           cp(pasta ? "essa pasta." : "esse arquivo.") + cp(kAteLa);
  return t + Causa(erro) +
         cp(". Uma restauração de cópia de segurança trabalha ali, e não é possível saber daqui se ela ainda está em "
            "andamento ou se foi interrompida deixando os arquivos da pasta de dados incompletos. Verifique o disco "
            "e abra este programa novamente.") +
         cp(kAteLa);
}

// maquina is joined twice as it is, so it has to be CP1252 and not empty, or the sentences lose
// the computer they speak of.
std::string InterrompidaOutraMaquina(const std::string& maquina) {
  return cp("Uma restauração de cópia de segurança iniciada no computador ") + maquina +
         cp(" não terminou, e a pasta de dados não permite saber daqui se ela ainda está em andamento. Abra este "
            "programa no computador ") +
         maquina + cp(": a restauração será terminada ou desfeita então.") + cp(kAteLa);
}

// Promises no undoing at a later start, as other texts do: without a readable journal it cannot be
// done. It points instead to the folder below pasta that holds the files taken out.
std::string DiarioDanificado(const std::filesystem::path& pasta) {
  return cp(kInterrompida) + cp("Ela deixou na pasta ") + CaminhoExibido(pasta) +
         cp(" um registro danificado, que este programa não consegue ler: ela não pode ser desfeita, e os arquivos "
            "da pasta de dados podem não estar completos. Os arquivos que ela retirou da pasta de dados estão em ") +
         CaminhoExibido(pasta / TTroca::kGuardados) + cp(". Peça ajuda ao suporte do programa.") + cp(kAteLa);
}

std::string DiarioOutraVersao(const std::filesystem::path& pasta) {
  return cp("Uma restauração de cópia de segurança feita por uma versão mais nova deste programa foi interrompida "
            "antes de terminar e deixou na pasta ") +
         CaminhoExibido(pasta) +
         cp(" um registro que esta versão não sabe desfazer: os arquivos da pasta de dados podem não estar completos. "
            "Abra a versão mais nova do programa: a restauração será desfeita então.") +
         cp(kAteLa);
}

// An empty maquina leaves the computer out of the sentence. noInicio picks "abra-o novamente" for
// a program that ends now, and otherwise "tente novamente" for one that stays open.
std::string EmAndamento(const std::string& maquina, bool noInicio) {
  return cp("Uma restauração de cópia de segurança está em andamento nesta pasta de dados, em outra execução deste "
            "programa") +
         (maquina.empty() ? std::string() : cp(" no computador ") + maquina) +
         cp(". Este programa não trabalha na pasta de dados enquanto ela não terminar: ") +
         cp(noInicio ? "abra-o novamente" : "tente novamente") + cp(" quando a restauração terminar.");
}

// Takes no details, so it can be said where only the fact of an unfinished restore is known.
std::string NaoDesfeita() {
  return cp("Uma restauração de cópia de segurança foi interrompida antes de terminar e ainda não foi desfeita: os "
            "arquivos da pasta de dados não estão completos. Feche este programa e abra-o novamente: a restauração "
            "será desfeita então.");
}

} // namespace vesk::textos_restauracao
