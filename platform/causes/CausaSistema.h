#pragma once
// Why the system refused to read, write, move or run a file, in the clerk's
// words. This is the one table from a system error (errno) to its cause, for
// both programs: every text that says why a file could not be used takes the
// cause from here, and its words where it needs no more than these. No
// system text (strerror, error_code::message) reaches the clerk: it is in
// English.

#include <string>

namespace platform {

enum class TCausaSistema {
  SemPermissao,    // the file or its folder does not allow it (EACCES, EPERM)
  DiscoProtegido,  // the disk is write-protected (EROFS)
  EmUso,           // another program uses the file (EBUSY, ETXTBSY)
  DiscoCheio,      // no room left on the disk (ENOSPC, EDQUOT, EFBIG)
  Ausente,         // the file, its folder or its disk is gone (ENOENT, ENOTDIR, ...)
  PastaNoLugar,    // a folder has the file's name (EISDIR)
  NomeOcupado,     // another file has the name (EEXIST, ENOTEMPTY)
  ErroDoDisco,     // the disk failed to read or write (EIO)
  NaoExecutavel,   // a program file the system cannot run: damaged, or not made for it (ENOEXEC, ELIBBAD)
  SomenteLeitura,  // the file is read-only: the writer does not replace it (kTargetReadOnly)
  OutrosNomes,     // the file has other names on the disk: the writer does not split them (kTargetLinked)
  NaoComum,        // a device, a pipe or a socket has the file's name (kTargetNotPlain)
  Outra,           // anything else the system answered
};

TCausaSistema CausaDoErro(int erro);

// The cause in few words, to follow a colon ("não há espaço suficiente no
// disco"); a cause without plainer words carries the system's number.
// CP1252.
std::string TextoCausa(int erro);

// The same for a program that is there but could not be started: a refusal
// is its run permission, not a write's. CP1252.
std::string TextoCausaPrograma(int erro);

// The same for a file or folder that could not be read: a refusal is this
// user's want of permission to read it. CP1252.
std::string TextoCausaLeitura(int erro, bool pasta);

// The same for a new file refused by the folder it goes into, named as the
// clerk knows it (pasta, CP1252): a refusal or an absence is the folder's.
std::string TextoCausaNaPasta(int erro, const std::string& pasta);

// The same for a file moved out of or into a folder (a rename): a refusal
// is the file's own protection or its folder's, and a name taken is one
// that appeared there meanwhile. pasta: the folder as the clerk calls it
// ("a pasta de dados"). CP1252.
std::string TextoCausaMovimento(int erro, const std::string& pasta);

// What the clerk can do about the cause, as a sentence of its own ("Libere
// espaço no disco"); empty where the cause gives no plain advice. CP1252.
std::string ConselhoCausa(int erro);

// A file the clerk chose (alvo, as the clerk knows it) that could not be
// written for want of room on its disk, whole: what happened, that the
// earlier file of that name stayed as it was (anterior: there was one), and
// what to do. CP1252.
std::string TextoDiscoCheio(const std::string& alvo, bool anterior);

// A file the clerk chose that could not be written, whole: "Não foi
// possível gravar o arquivo X: <cause>.", the earlier file kept when there
// was one, and the advice; a full disk as TextoDiscoCheio. CP1252.
std::string TextoGravacaoRecusada(int erro, const std::string& alvo, bool anterior);

// A settings file (arquivo, as the clerk knows it) that did not take the
// values written to it, whole: it could not be read (leitura: it was kept
// as it was, for what it holds would otherwise be lost), or its writing was
// refused (TextoGravacaoRecusada; existia: there was one, kept). CP1252.
std::string TextoAjustesNaoGravados(int erro, bool leitura, bool existia, const std::string& arquivo);

} // namespace platform
