// The file-system seam: its real files, and what the door leaves open when a display ends.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/door_harness.h"

namespace {

size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(RealFileSystem, ReportsThePathAndTheReason) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  try {
    fs.ReadWhole(dir.path() / "missing");
    FAIL();
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.path, dir.path() / "missing");
    EXPECT_EQ(e.error, ENOENT);
    EXPECT_FALSE(e.parent_missing);
  }
  try {
    fs.ReadWhole(dir.path() / "no-folder" / "x");
    FAIL();
  } catch (const platform::FileError& e) {
    EXPECT_TRUE(e.parent_missing);
  }
}

TEST(RealFileSystem, WritesReadsAndTruncatesAtOffsets) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  const auto path = dir.path() / "f";
  {
    auto f = fs.Open(path, platform::OpenMode::ReadWriteCreate);
    f->WriteAt(0, "hello world");
    f->WriteAt(6, "WORLD");
    f->Truncate(8);
    EXPECT_EQ(f->Size(), 8);
    char buffer[16] = {};
    EXPECT_EQ(f->ReadAt(4, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "o WO");
  }
  fs.Append(path, "!!");
  EXPECT_EQ(fs.ReadWhole(path), "hello WO!!");
}

TEST(RealFileSystem, TemporaryFilesAreNewAndPrivate) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  std::filesystem::path a, b;
  auto fa = fs.CreateTemporary(dir.path() / "cur.$$$", a);
  auto fb = fs.CreateTemporary(dir.path() / "cur.$$$", b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), dir.path());
  EXPECT_EQ(a.filename().string().rfind(".cur.$$$." + std::to_string(getpid()) + ".", 0), 0u);
}

TEST(DoorFiles, AFileShownToACallerWhoHangsUpIsClosed) {
  fakes::DoorHarness h;
  h.ConnectCaller();
  h.s().DropFileKind = lintel::DropFileKind::Gtuser;
  h.Write("BIG.ANS", std::string(4000, 'x'));
  h.transports.line().drop_after_sends = 3;
  const size_t before = OpenDescriptors();
  EXPECT_EQ(fakes::ExitCode([&] { h.door.ShowFile("BIG.ANS"); }), 0);
  EXPECT_LT(h.transports.line().sent.size(), 4000u);  // ended mid-file
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
