// The rebuild of a record file in use: the lock, the check for the editor's records, the
// rename.
#include "curalex/record_file_rebuild.h"

#include <cstring>
#include <memory>
#include <set>

#include "curalex/illness_record.h"
#include "lintel/text.h"

namespace curalex {

namespace {

// The file now at dat, open and locked exclusively; nothing when there is none. Another
// process may put a new file in place while this one waits for the lock: then that one is
// locked instead.
std::unique_ptr<platform::File> LockCurrent(platform::FileSystem& files,
                                            const std::filesystem::path& dat) {
  for (;;) {
    if (!files.IdentityOf(dat)) return nullptr;
    std::unique_ptr<platform::File> file = files.Open(dat, platform::OpenMode::ReadWrite);
    file->Lock(platform::LockKind::Exclusive);
    if (files.IdentityOf(dat) == file->Identity()) return file;
  }
}

std::string ReadAll(platform::File& file) {
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// The names of the whole records of old that are not among the records of built.
std::vector<std::string> RecordsNotIn(const std::string& old, const std::string& built) {
  const size_t size = IllnessRecord::kSize;
  std::set<std::string> kept;
  for (size_t at = 0; at + size <= built.size(); at += size) kept.insert(built.substr(at, size));
  std::vector<std::string> names;
  for (size_t at = 0; at + size <= old.size(); at += size) {
    const std::string record = old.substr(at, size);
    if (kept.count(record)) continue;
    IllnessRecord r;
    std::memcpy(r.bytes.data(), record.data(), size);
    const std::string name(r.IllnessName());
    names.push_back(lintel::TrimRight(name.substr(0, name.find('\0'))));
  }
  return names;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < 5; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > 5) out += ", ...";
  return out;
}

}  // namespace

std::vector<std::string> ReplaceRecordFile(platform::FileSystem& files,
                                           const std::filesystem::path& dat,
                                           const std::string& bytes, bool replace_edited) {
  const std::unique_ptr<platform::File> current = LockCurrent(files, dat);
  if (current && !replace_edited) {
    const std::vector<std::string> names = RecordsNotIn(ReadAll(*current), bytes);
    if (!names.empty())
      return {dat.string() + ": holds " + std::to_string(names.size()) +
                  " record(s) the source does not (made or changed in the door's editor?): " +
                  Listed(names),
              "  Save them first with: curalex-db dump " + dat.string() +
                  " FILE.txt, and add them to the source; or build with --force to replace them"};
  }
  std::filesystem::path temp;
  std::unique_ptr<platform::File> copy = files.CreateTemporary(dat, temp);
  try {
    copy->TakeOwnerAndMode(dat);
    copy->WriteAt(0, bytes);
    copy->Sync();
    copy.reset();
    files.Rename(temp, dat);
  } catch (...) {
    copy.reset();
    files.Remove(temp);
    throw;
  }
  return {};  // the lock goes with the old file
}

}  // namespace curalex
