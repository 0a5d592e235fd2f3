#pragma once
// The repair of one declaration's database file with the engine's own
// services, in the data folder: a validation that mends what it finds, a
// full validation, a backup into "<name>.GBK" and a restore of it into
// "<name>.FBK", which then takes the file's place. Every step waits for the
// service's end; the log lines come as the Part of the window lists them,
// the engine's backup and restore lines translated.
//
// The services run in a process of their own (platform::fb::OutsideServices),
// so a cancel ends the work at once and a damaged file that brings the
// engine down brings down that process only. Until the very last step the
// declaration's file is never written but by the mending validation: a
// cancel or a failure leaves it as it was. The .GBK and the .FBK are made in
// a work folder the run makes new beside the declaration's file, whole with
// a mark inside (TPastaTrabalho, through the data folder's door), so that no
// file of the clerk's is ever written over or removed; a hidden mark beside
// the file, held while the run works (TMarcaExecucao), keeps every other
// run off that file. The run, or the next start or repair when it ended
// midway, removes what it made, whatever step it ended at, and nothing
// else: a file the clerk put in its folder stays, and the folder with it.
// Paths in the log and in the messages are in drive-letter form.

#include <functional>
#include <stdexcept>
#include <string>

namespace vesk {

// A failure of the repair that is not the engine's (a name that is no plain
// file name, the restored file that could not take its place); CP1252 text.
class EReparoBanco : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TReparoBanco {
public:
  enum class Fim { Concluido, Cancelado };

  // Each log line (CP1252).
  std::function<void(const std::string& linha)> Registra;
  // Whether the user asked to stop: asked between the engine's lines and
  // about every 20 ms while it works (the window pumps its events there).
  std::function<bool()> Cancelado;

  // Repairs the file named arquivo (ARQUIVO of the catalogue) in the data
  // folder; it must not be attached in this process. Throws
  // platform::fb::Error with the engine's message when a service fails, and
  // EReparoBanco.
  Fim Executa(const std::string& arquivo);

  // The full path of the file, the backup image and the restored file.
  static std::string Caminho(const std::string& arquivo, const char* extensao = nullptr);
  // The restored file takes the place of the declaration's in one step: at
  // no moment is there no file of that name. When the system refuses, the
  // declaration's file stays as it was, the restored one is kept for the
  // user to put in place (beside the declaration's under a name no file
  // had, where it can be moved there), and EReparoBanco says where.
  static void Substitui(const std::string& banco, const std::string& restaurado);

  // The backup images and restored files that ended repairs left in their
  // work folders go, with the folders and their marks (those the previous
  // version of the program listed in the mark beside the file too); a file
  // another process holds stays, with its folder, for a later try. A
  // restored file kept for the user is no longer a run's and stays.
  static void LimpaSobras();
};

} // namespace vesk
