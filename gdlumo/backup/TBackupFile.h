#pragma once
// The backup archive engine: packs files into a ".BKP" archive of zlib
// chunks, split into volumes at a size limit, and restores the files of an
// archive into a folder. Archives of the older kind ("ECS" data blocks) are
// read too.
//
// Paths given to the engine and to its handlers are UTF-8 local paths or
// stored paths with a drive letter ("A:\Lumo2009_backup.bkp"), resolved
// through the drive table each time a volume is opened, so that a diskette
// change between volumes is seen. Titles, stored names and the file-ID list
// are CP1252, as in the archive.
//
// Archives from outside are not trusted: every length, count and name is
// checked before use, stored names are restored only inside the target
// folder, and a restore writes its files under temporary names that take
// their final names only when the whole archive has been read without fault.
// A backup writes its volumes under temporary names too, so that a failed
// or stopped run neither leaves an incomplete archive under the final name
// nor replaces the previous one; only a volume on a diskette takes its name
// when it is closed, since the disk goes away before the run ends.
//
// The program's tables are SQLite files: a restore that meets a table file
// (".db") in another table format stops with error 8 and restores nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace gdlumo {

enum class TBackupMode { bmAll, bmIncremental };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

// Thrown to the caller for an archive whose header cannot be read by
// Restore ("Cannot read archive") and for an unknown data block met while a
// file is skipped ("Invalid archive type").
class BackupException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Error codes of a run (ReportError).
namespace ErroBackup {
constexpr std::int32_t Nenhum = 0;
constexpr std::int32_t LeituraArquivo = 1;     // "Cannot read file"
constexpr std::int32_t Sobrescrita = 2;        // "Overwriting file failed"
constexpr std::int32_t LeituraArquivamento = 3;  // "Cannot read archive"
constexpr std::int32_t EscritaArquivamento = 4;  // "Cannot write to archive"
constexpr std::int32_t TipoInvalido = 5;       // "Invalid archive type"
constexpr std::int32_t Compressao = 6;         // "Compression error"
constexpr std::int32_t ListaIds = 7;           // "Cannot create temporary file to save the file IDs"
constexpr std::int32_t FormatoTabela = 8;      // tables in another table format
constexpr std::int32_t CriacaoPasta = 9;       // a target folder that cannot be created
} // namespace ErroBackup

// Text of an error code ("" for 0 and unknown codes).
std::string TextoErroBackup(std::int32_t codigo);

class TBackupFile {
public:
  // Filename: the file being packed or restored (UTF-8), empty at the start
  // and the end of a run; Percent 0..100.
  using TProgressEvent =
      std::function<void(TBackupFile& sender, const std::string& filename, int percent, bool& continua)>;
  using TNeedDiskEvent = std::function<void(TBackupFile& sender, std::uint16_t diskId, bool& continua)>;
  // Filename: the target (UTF-8), which the handler may change; FA: the
  // stored DOS date.
  using TRestoreFileEvent =
      std::function<void(TBackupFile& sender, std::string& filename, std::int32_t fa, bool& doRestore)>;
  using TBackupErrorEvent =
      std::function<void(TBackupFile& sender, std::int32_t error, const std::string& errString)>;

  // Name that makes Backup write into OutStream and Restore and
  // GetArchiveInfo read from InStream.
  static constexpr const char* kStream = ":STREAM";

  TBackupFile() = default;
  TBackupFile(const TBackupFile&) = delete;
  TBackupFile& operator=(const TBackupFile&) = delete;

  // Properties.
  std::string Version() const { return "3.00"; }
  const std::string& BackupTitle() const { return backupTitle_; }
  void setBackupTitle(std::string title) { backupTitle_ = std::move(title); }
  TBackupMode BackupMode() const { return backupMode_; }
  void setBackupMode(TBackupMode mode);
  TCompressionLevel CompressionLevel() const { return compressionLevel_; }
  void setCompressionLevel(TCompressionLevel level) { compressionLevel_ = level; }
  TRestoreMode RestoreMode() const { return restoreMode_; }
  void setRestoreMode(TRestoreMode mode) { restoreMode_ = mode; }
  std::int32_t MaxSize() const { return maxSize_; }
  void setMaxSize(std::int32_t size) { maxSize_ = size; }
  bool SetArchiveFlag() const { return setArchiveFlag_; }
  void setSetArchiveFlag(bool value) { setArchiveFlag_ = value; }
  bool RestoreFullPath() const { return restoreFullPath_; }
  void setRestoreFullPath(bool value) { restoreFullPath_ = value; }
  bool SaveFileID() const { return saveFileID_; }
  void setSaveFileID(bool value) { saveFileID_ = value; }

  TProgressEvent OnProgress;
  TNeedDiskEvent OnNeedDisk;
  TRestoreFileEvent OnRestoreFile;
  TBackupErrorEvent OnError;

  // Streams of the ":STREAM" name; not owned, never opened or closed here.
  void setInStream(std::istream* stream) { inStream_ = stream; }
  void setOutStream(std::ostream* stream) { outStream_ = stream; }

  // Packs the files of the work list (file masks with '*' and '?', a
  // trailing " /s" searches sub-folders too) into the archive. True when the
  // whole archive, including its closing 0, was written.
  bool Backup(const std::vector<std::string>& workList, const std::string& archiveName);

  // Restores the files of the archive into the folder (the current folder
  // when empty). True when the run ended without error and was not stopped;
  // otherwise no file of the run is left behind.
  bool Restore(const std::string& archiveName, const std::string& targetFolder);

  // Reads the header: the title and, when a list is given and the archive
  // holds a file-ID list, its lines. Errors are reported at once.
  void GetArchiveInfo(const std::string& archiveName, std::vector<std::string>* list, std::string& title);

  bool IsBusy() const { return busy_; }
  void Stop() { continua_ = false; }
  void ReportError(std::int32_t code);

  // Run state after a run or GetArchiveInfo: the header's total size and
  // entry count, the number of files written or restored, the last error.
  std::int64_t TotalSize() const { return totalSize_; }
  std::int32_t EntryCount() const { return entryCount_; }
  int FileCount() const { return fileCount_; }
  std::int32_t LastError() const { return erro_; }
  // The system's error (errno, or the safe writer's refusal of the file
  // there) behind a last error of writing the archive; 0 when it gave none.
  int SystemError() const { return erroSistema_; }

private:
  struct ItemLista;
  struct Fonte;
  struct Compressor;
  class Volumes;
  class Leitor;
  struct Destino;
  class Restauracao;
  class Memoria;

  std::vector<ItemLista> AddFiles(const std::vector<std::string>& workList, const std::filesystem::path& archive);
  void WriteFileData(Volumes& volumes, Compressor& zlib, Fonte& fonte, const std::string& nome);
  void ReadFileData(Leitor& leitor, Destino* destino);
  void ReadLegacyData(Leitor& leitor, Destino* destino);
  bool escreveDestino(Destino& destino, const unsigned char* dados, std::size_t tamanho);
  void progresso(const std::string& nome, std::int64_t feitos);
  void falha(std::int32_t codigo);
  bool pedeDisco(std::uint16_t numero);

  std::string backupTitle_;
  TBackupMode backupMode_ = TBackupMode::bmAll;
  TCompressionLevel compressionLevel_ = TCompressionLevel::clFastest;
  TRestoreMode restoreMode_ = TRestoreMode::rmAll;
  std::int32_t maxSize_ = 0;
  bool setArchiveFlag_ = false;
  bool restoreFullPath_ = false;
  bool saveFileID_ = false;

  std::istream* inStream_ = nullptr;
  std::ostream* outStream_ = nullptr;

  bool continua_ = true;
  bool busy_ = false;
  std::int32_t erro_ = 0;
  int erroSistema_ = 0;
  std::int64_t processados_ = 0;
  std::string nomeAtual_;
  std::int64_t totalSize_ = 0;
  std::int32_t entryCount_ = 0;
  int fileCount_ = 0;
};

} // namespace gdlumo
