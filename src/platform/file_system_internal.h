// What the real file system's files share: error reports, full writes, durable folders and
// temporary files beside a target.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace platform::files {

[[noreturn]] void Throw(const std::filesystem::path& path, int err);
// Writes every byte at offset, going on after a signal; a write that makes no progress is
// a full disk.
void WriteAll(int fd, int64_t offset, std::string_view bytes, const std::filesystem::path& path);
void SyncFolderOf(const std::filesystem::path& path);
// 0666 less the process's umask: the mode of a file made where none was.
mode_t NewFileMode();
std::unique_ptr<File> Wrap(UniqueFd fd, const std::filesystem::path& path);
// A new file ".NAME.PID.XXXXXX" in the folder of beside, made exclusively (never through a
// link). Temporary files of the same name left by a process that is gone are removed first.
UniqueFd MakeTemporary(const std::filesystem::path& beside, std::filesystem::path& name);

}  // namespace platform::files
