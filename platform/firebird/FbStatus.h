#pragma once
// Internal: turns the engine's status vector into an Error. Only the layer's
// own sources include this (it brings in the engine's C header).

#include "platform/causes/CausaSistema.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbLockRoom.h"

#include <ibase.h>

#include <cstring>
#include <string>
#include <utility>

namespace platform::fb::detail {

inline bool failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// The engine's refusals of a file that are no fault of the file: another
// engine has it open ("already opened with engine instance, incompatible
// with current"), or it may not be written ("no permission for read-write
// access to database").
inline FileRefusal refusalIn(const ISC_STATUS* status) {
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    const ISC_STATUS kind = *p++;
    if (kind == isc_arg_gds || kind == isc_arg_warning) {
      const ISC_STATUS code = *p++;
      if (code == isc_already_opened) return FileRefusal::InUse;
      if (code == isc_no_priv && *p == isc_arg_string &&
          std::string(reinterpret_cast<const char*>(p[1])) == "read-write")
        return FileRefusal::NotWritable;
    } else if (kind == isc_arg_cstring) {
      p += 2;
    } else {
      ++p;
    }
  }
  return FileRefusal::None;
}

// A map of the engine's control files refused for want of room on the
// disk (FbLockRoom.h): "operating system directive mmap failed", with the
// system's error number further on.
inline bool lockRoomRefusedIn(const ISC_STATUS* status) {
  bool mapping = false;
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    const ISC_STATUS kind = *p++;
    if (kind == isc_arg_gds || kind == isc_arg_warning) {
      mapping = *p++ == isc_sys_request && (p[0] == isc_arg_string || p[0] == isc_arg_interpreted) &&
                std::strcmp(reinterpret_cast<const char*>(p[1]), "mmap") == 0;
    } else if (kind == isc_arg_unix) {
      if (mapping && CausaDoErro(static_cast<int>(*p)) == TCausaSistema::DiscoCheio) return true;
      ++p;
    } else if (kind == isc_arg_cstring) {
      p += 2;
    } else {
      ++p;
    }
  }
  return false;
}

// The operating system's refusal of a read or write of a database file:
// "I/O error during <operation> for file <file>", with the system's error
// number further on in the vector.
inline void ioFailureIn(const ISC_STATUS* status, Error& e) {
  std::string texts[2];
  int strings = -1; // the texts after isc_io_error; -1 before it
  int osError = 0;
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    const ISC_STATUS kind = *p++;
    if (kind == isc_arg_gds || kind == isc_arg_warning) {
      if (*p++ == isc_io_error && strings < 0) strings = 0;
    } else if (kind == isc_arg_string || kind == isc_arg_interpreted) {
      if (strings >= 0 && strings < 2) texts[strings++] = reinterpret_cast<const char*>(*p);
      ++p;
    } else if (kind == isc_arg_cstring) {
      if (strings >= 0 && strings < 2)
        texts[strings++].assign(reinterpret_cast<const char*>(p[1]), static_cast<std::size_t>(p[0]));
      p += 2;
    } else if (kind == isc_arg_unix) {
      if (strings >= 0 && osError == 0) osError = static_cast<int>(*p);
      ++p;
    } else {
      ++p;
    }
  }
  if (strings >= 0 && osError != 0) e.setIoFailure(osError, texts[0], texts[1]);
}

inline Error errorFrom(const ISC_STATUS* status, std::string database = {}) {
  if (lockRoomRefusedIn(status)) {
    Error e(lockRoomText(), static_cast<long>(isc_sqlcode(status)), static_cast<std::intptr_t>(status[1]),
            FileRefusal::EngineFolderFull);
    e.setDatabase(std::move(database));
    return e;
  }
  std::string text;
  const ISC_STATUS* p = status;
  char line[1024];
  while (fb_interpret(line, sizeof line, &p) > 0) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  const long sqlCode = static_cast<long>(isc_sqlcode(status));
  Error e(text.empty() ? std::string("Erro desconhecido do banco de dados") : text, sqlCode,
          static_cast<std::intptr_t>(status[1]), refusalIn(status));
  e.setDatabase(std::move(database));
  ioFailureIn(status, e);
  return e;
}

inline void check(const ISC_STATUS* status) {
  if (failed(status)) throw errorFrom(status);
}

// The same for a step on the database of that file.
inline void check(const ISC_STATUS* status, const std::string& database) {
  if (failed(status)) throw errorFrom(status, database);
}

// A clumplet buffer (parameter block) of the classic API.
class ParameterBlock {
public:
  explicit ParameterBlock(char version) { bytes_.push_back(version); }
  void tag(char t) { bytes_.push_back(t); }
  void text(char t, const std::string& v) {
    bytes_.push_back(t);
    bytes_.push_back(static_cast<char>(v.size() > 255 ? 255 : v.size()));
    bytes_.append(v.substr(0, 255));
  }
  // Service blocks carry 2-byte lengths for texts and 4-byte integers.
  void serviceText(char t, const std::string& v) {
    bytes_.push_back(t);
    const auto n = static_cast<unsigned>(v.size());
    bytes_.push_back(static_cast<char>(n & 0xff));
    bytes_.push_back(static_cast<char>((n >> 8) & 0xff));
    bytes_.append(v);
  }
  void serviceInt(char t, unsigned v) {
    bytes_.push_back(t);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void byte(char t, char v) {
    bytes_.push_back(t);
    bytes_.push_back(1);
    bytes_.push_back(v);
  }
  const char* data() const { return bytes_.data(); }
  short size() const { return static_cast<short>(bytes_.size()); }
  unsigned short usize() const { return static_cast<unsigned short>(bytes_.size()); }

private:
  std::string bytes_;
};

// Settings of every attachment and service call. Providers: everything stays
// inside this process, no server is involved. GCPolicy: old record versions
// are cleared by the statements that meet them, not by a thread of the
// engine's own. On this platform a change of write mode reopens the database
// file, and a page that thread wrote in that moment failed to reach it, which
// left the database unusable.
inline constexpr const char* kEngineSettings = "Providers = Engine12\nGCPolicy = cooperative";

} // namespace platform::fb::detail
