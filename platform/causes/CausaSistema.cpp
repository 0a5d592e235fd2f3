/*
 * Turns an errno value, or one of the kTarget codes, into Portuguese text in CP1252. CausaDoErro
 * sorts the number into a cause; the cause texts switch on it, reword the few causes that read
 * differently in their situation and leave the rest to TextoCausa. The last functions build whole
 * messages from cause, file name and advice. Literals are UTF-8 and converted piece by piece,
 * while names passed in are CP1252 already and are joined as they are: converting them again would
 * garble their accents.
 */
#include "platform/causes/CausaSistema.h"

#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"

#include <cerrno>

namespace platform {

// The kTarget codes share this switch with errno, so they must differ from the errno values
// listed. A number not listed, zero included, gives Outra.
TCausaSistema CausaDoErro(int erro) {
  switch (erro) {
  case EACCES:
  case EPERM:
    return TCausaSistema::SemPermissao;
  case EROFS:
    return TCausaSistema::DiscoProtegido;
  case EBUSY:
  case ETXTBSY:
    return TCausaSistema::EmUso;
  // A used-up quota and a file over the size limit count as a full disk too, so they also get the
  // whole message of TextoDiscoCheio.
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return TCausaSistema::DiscoCheio;
  case ENOENT:
  case ENOTDIR:
  case ESTALE:
  case ENODEV:
  case ENXIO:
    return TCausaSistema::Ausente;
  case EISDIR:
    return TCausaSistema::PastaNoLugar;
  case EEXIST:
  case ENOTEMPTY:
    return TCausaSistema::NomeOcupado;
  case EIO:
    return TCausaSistema::ErroDoDisco;
  case ENOEXEC:
  case ELIBBAD:
    return TCausaSistema::NaoExecutavel;
  case kTargetReadOnly:
    return TCausaSistema::SomenteLeitura;
  case kTargetLinked:
    return TCausaSistema::OutrosNomes;
  case kTargetNotPlain:
    return TCausaSistema::NaoComum;
  default:
    return TCausaSistema::Outra;
  }
}

// The switch names each cause and has no default: a cause added to the enum without a case here
// ends in the numbered text at the bottom.
std::string TextoCausa(int erro) {
  const auto cp = [](const char* utf8) { return utf8ToCp1252(utf8); };
  switch (CausaDoErro(erro)) {
  case TCausaSistema::SemPermissao:
    return cp("este usuário não tem permissão para gravar nesse lugar, ou ele está protegido contra alteração");
  case TCausaSistema::DiscoProtegido: return cp("o disco está protegido contra gravação");
  case TCausaSistema::EmUso: return cp("o arquivo está em uso por outro programa");
  case TCausaSistema::DiscoCheio: return cp("não há espaço suficiente no disco");
  case TCausaSistema::Ausente:
    return cp("o arquivo ou a pasta não foi encontrado: foi apagado ou movido, ou o disco em que estava foi "
              "desconectado");
  case TCausaSistema::PastaNoLugar: return cp("há uma pasta com esse nome");
  case TCausaSistema::NomeOcupado: return cp("outro arquivo com esse nome já existe");
  case TCausaSistema::ErroDoDisco: return cp("houve um erro de leitura ou gravação no disco");
  case TCausaSistema::NaoExecutavel:
    return cp("o arquivo do programa está danificado (não é um programa que este sistema execute)");
  case TCausaSistema::SomenteLeitura: return cp("o arquivo é somente leitura");
  case TCausaSistema::OutrosNomes:
    return cp("o arquivo tem mais de um nome no disco (vínculos), e gravá-lo separaria esses nomes");
  case TCausaSistema::NaoComum: return cp("esse nome não é de um arquivo comum, mas de um dispositivo ou canal do sistema");
  case TCausaSistema::Outra: break;
  }
  // The digits are plain ASCII and need no conversion. Error 22, which has no cause of its own,
  // gives "o sistema recusou a operação (erro 22)".
  return cp("o sistema recusou a operação (erro ") + std::to_string(erro) + ")";
}

// Only a refusal and an absence are worded anew; ETXTBSY, for one, still reads as a file in use.
std::string TextoCausaPrograma(int erro) {
  switch (CausaDoErro(erro)) {
  case TCausaSistema::SemPermissao:
    return utf8ToCp1252("o arquivo do programa não tem permissão de execução para este usuário, ou está num disco que "
                        "não permite executar programas");
  case TCausaSistema::Ausente:
    return utf8ToCp1252("o arquivo do programa, ou uma biblioteca de que ele precisa, não foi encontrado");
  default:
    return TextoCausa(erro);
  }
}

// pasta only picks the pronoun's gender, "lê-la" for a folder and "lê-lo" for a file, and only for
// a refusal.
std::string TextoCausaLeitura(int erro, bool pasta) {
  if (CausaDoErro(erro) == TCausaSistema::SemPermissao)
    return utf8ToCp1252(pasta ? "este usuário não tem permissão para lê-la" : "este usuário não tem permissão para lê-lo");
  return TextoCausa(erro);
}

// A write-protected disk is told as the folder's protection here, so EROFS and EACCES give the
// same sentence. The words "a pasta " are added here: pasta is the bare name.
std::string TextoCausaNaPasta(int erro, const std::string& pasta) {
  switch (CausaDoErro(erro)) {
  case TCausaSistema::SemPermissao:
  case TCausaSistema::DiscoProtegido:
    return utf8ToCp1252("a pasta ") + pasta + utf8ToCp1252(" é somente leitura ou está protegida contra gravação");
  case TCausaSistema::Ausente:
    return utf8ToCp1252("a pasta ") + pasta + utf8ToCp1252(" não foi encontrada");
  default:
    return TextoCausa(erro);
  }
}

// Here pasta brings its own article, unlike in TextoCausaNaPasta: "a pasta de dados" gives "... ou
// a pasta de dados não permite a gravação".
std::string TextoCausaMovimento(int erro, const std::string& pasta) {
  switch (CausaDoErro(erro)) {
  case TCausaSistema::SemPermissao:
    return utf8ToCp1252("o arquivo está protegido contra alteração (imutável) ou ") + pasta +
           utf8ToCp1252(" não permite a gravação");
  case TCausaSistema::NomeOcupado:
    return utf8ToCp1252("outro arquivo com esse nome apareceu na pasta");
  default:
    return TextoCausa(erro);
  }
}

// The sentence comes without its full stop; the callers add the space before it and the stop after
// it, and test for empty so that no stray stop is left.
std::string ConselhoCausa(int erro) {
  switch (CausaDoErro(erro)) {
  case TCausaSistema::DiscoProtegido: return utf8ToCp1252("Libere a gravação no disco");
  case TCausaSistema::DiscoCheio: return utf8ToCp1252("Libere espaço no disco");
  case TCausaSistema::EmUso: return utf8ToCp1252("Feche o programa que o usa");
  case TCausaSistema::ErroDoDisco: return utf8ToCp1252("Verifique o disco");
  case TCausaSistema::SomenteLeitura: return utf8ToCp1252("Libere a gravação do arquivo ou grave com outro nome");
  case TCausaSistema::OutrosNomes: return utf8ToCp1252("Grave com outro nome");
  default: return {};
  }
}

std::string TextoDiscoCheio(const std::string& alvo, bool anterior) {
  return utf8ToCp1252("Não há espaço suficiente no disco para gravar o arquivo ") + alvo + "." +
         utf8ToCp1252(anterior ? " O arquivo que já havia com esse nome foi mantido como estava."
                               : " Nada foi gravado.") +
         utf8ToCp1252(" Libere espaço no disco e tente novamente.");
}

std::string TextoGravacaoRecusada(int erro, const std::string& alvo, bool anterior) {
  // Must come first: the full-disk text carries its own advice, and the steps below would word it
  // differently.
  if (CausaDoErro(erro) == TCausaSistema::DiscoCheio) return TextoDiscoCheio(alvo, anterior);
  std::string t = utf8ToCp1252("Não foi possível gravar o arquivo ") + alvo + ": " + TextoCausa(erro) + ".";
  if (anterior) t += utf8ToCp1252(" O arquivo que já havia com esse nome foi mantido como estava.");
  // EBUSY, for example, ends in "o arquivo está em uso por outro programa. Feche o programa que o
  // usa."; EACCES has no advice and ends at the text before.
  if (const std::string conselho = ConselhoCausa(erro); !conselho.empty()) t += " " + conselho + ".";
  return t;
}

// leitura decides which step failed. existia counts only for a refused write, where it is passed
// on as anterior; the reading text says in any case that nothing was written.
std::string TextoAjustesNaoGravados(int erro, bool leitura, bool existia, const std::string& arquivo) {
  if (!leitura) return TextoGravacaoRecusada(erro, arquivo, existia);
  std::string t = utf8ToCp1252("Não foi possível ler o arquivo de configurações ") + arquivo + ": " +
                  TextoCausaLeitura(erro, false) +
                  utf8ToCp1252(". Para que ele não perca o que guarda, nada foi gravado nele, e a configuração "
                               "alterada não foi guardada.");
  if (const std::string conselho = ConselhoCausa(erro); !conselho.empty()) t += " " + conselho + ".";
  return t;
}

} // namespace platform
