// curalex-db as the sysop uses it on a door in service: a rebuild under running nodes, the
// editor's records kept from a rebuild, an empty source, and a door directory made from the
// starter data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>

#include "curalex/database_source.h"
#include "curalex/door_directory.h"
#include "curalex/record_file.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

// The tool's exit code; its standard error goes to err.
int Tool(const std::string& args, const std::filesystem::path& err) {
  const std::string command =
      std::string(CURALEX_DB_BINARY) + " " + args + " >/dev/null 2>" + err.string();
  return WEXITSTATUS(std::system(command.c_str()));
}

std::string Source(const std::string& prefix, int records) {
  std::string text;
  for (int i = 1; i <= records; ++i)
    text += "NAME: " + prefix + " " + std::to_string(i) + "\nSYMPTOM: " + prefix + "\n";
  return text;
}

TEST(SysopTool, ARebuildKeepsTheEditorsRecordsUnlessForced) {
  fakes::TempDir dir;
  const auto src = dir.path() / "illnesses.txt", dat = dir.path() / "curalex.dat",
             err = dir.path() / "err.txt";
  fakes::WriteFile(src, Source("FLU", 2));
  ASSERT_EQ(Tool("build " + src.string() + " " + dat.string(), err), 0);
  ASSERT_EQ(Tool("build " + src.string() + " " + dat.string(), err), 0);  // nothing of its own
  // The editor adds a record the source does not hold.
  std::vector<curalex::IllnessRecord> records = fakes::ReadRecords(dat);
  records.push_back(fakes::MakeRecord("SYSOP'S OWN", {"ITCH"}));
  fakes::WriteRecords(dat, records);
  const std::string edited = fakes::ReadFile(dat);

  EXPECT_EQ(Tool("build " + src.string() + " " + dat.string(), err), 1);
  const std::string message = fakes::ReadFile(err);
  EXPECT_NE(message.find("holds 1 record(s) the source does not"), std::string::npos) << message;
  EXPECT_NE(message.find("SYSOP'S OWN"), std::string::npos) << message;
  EXPECT_NE(message.find("curalex-db dump " + dat.string()), std::string::npos) << message;
  EXPECT_NE(message.find("--force"), std::string::npos) << message;
  EXPECT_EQ(fakes::ReadFile(dat), edited);

  EXPECT_EQ(Tool("build " + src.string() + " " + dat.string() + " --force", err), 0);
  EXPECT_EQ(fakes::ReadRecords(dat).size(), 2u);
}

TEST(SysopTool, AnEmptySourceIsRefused) {
  fakes::TempDir dir;
  const auto src = dir.path() / "empty.txt", dat = dir.path() / "curalex.dat",
             err = dir.path() / "err.txt";
  for (const std::string text : {"", "# only a comment\n\n"}) {
    fakes::WriteFile(src, text);
    EXPECT_EQ(Tool("build " + src.string() + " " + dat.string(), err), 1);
    EXPECT_NE(fakes::ReadFile(err).find("holds no record"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dat));
  }
}

TEST(SysopTool, TheRecordFileHonoursTheUmask) {
  fakes::TempDir dir;
  const auto src = dir.path() / "illnesses.txt", dat = dir.path() / "curalex.dat";
  fakes::WriteFile(src, Source("FLU", 1));
  const mode_t old = umask(027);
  platform::RealFileSystem files;
  const std::vector<std::string> problems =
      curalex::BuildDatabase(files, src.string(), dat.string());
  umask(old);
  EXPECT_TRUE(problems.empty());
  struct stat st {};
  ASSERT_EQ(stat(dat.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Builds go on over and over, each with records of its own text; a node that opens the file
// at any moment reads whole records of one build, never a mix or a torn record.
TEST(SysopTool, ANodeReadsWholeRecordsOfOneBuildDuringRebuilds) {
  fakes::TempDir dir;
  const auto a = dir.path() / "a.txt", b = dir.path() / "b.txt", dat = dir.path() / "curalex.dat";
  fakes::WriteFile(a, Source("AAAA", 20));
  fakes::WriteFile(b, Source("BBBB", 20));
  platform::RealFileSystem files;
  ASSERT_TRUE(curalex::BuildDatabase(files, a.string(), dat.string()).empty());
  std::atomic<bool> stop{false};
  std::thread builder([&] {
    platform::RealFileSystem own;
    for (int i = 0; !stop; ++i)
      EXPECT_TRUE(
          curalex::BuildDatabase(own, (i % 2 ? a : b).string(), dat.string(), true).empty());
  });
  int reads = 0;
  std::set<char> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (; (reads < 300 || seen.size() < 2) && std::chrono::steady_clock::now() < until; ++reads) {
    curalex::RecordFile node(files, dat, dir.path() / "cur.$$$");
    node.Open();
    ASSERT_EQ(node.RecordCount(), 20);
    curalex::IllnessRecord first, record;
    ASSERT_TRUE(node.ReadRecord(1, first));
    const char build = first.IllnessName()[0];
    seen.insert(build);
    for (int n = 1; n <= 20; ++n) {
      ASSERT_TRUE(node.ReadRecord(n, record));
      EXPECT_EQ(record.bytes, curalex::ParseSource(Source(std::string(4, build), 20))
                                  .records[static_cast<size_t>(n - 1)]
                                  .bytes)
          << "read " << reads << " record " << n;
    }
  }
  stop = true;
  builder.join();
  EXPECT_EQ(seen.size(), 2u);  // the reads did meet both builds
}

// A rebuild waits for the lock a node's editor holds while it writes.
TEST(SysopTool, ARebuildWaitsForTheEditorsLock) {
  fakes::TempDir dir;
  const auto src = dir.path() / "illnesses.txt", dat = dir.path() / "curalex.dat";
  fakes::WriteFile(src, Source("FLU", 1));
  platform::RealFileSystem files;
  ASSERT_TRUE(curalex::BuildDatabase(files, src.string(), dat.string()).empty());
  std::unique_ptr<platform::File> editor = files.Open(dat, platform::OpenMode::ReadWrite);
  editor->Lock(platform::LockKind::Exclusive);
  std::atomic<bool> built{false};
  std::thread rebuild([&] {
    platform::RealFileSystem own;
    EXPECT_TRUE(curalex::BuildDatabase(own, src.string(), dat.string()).empty());
    built = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(built);
  editor->Unlock();
  rebuild.join();
  EXPECT_TRUE(built);
}

TEST(SysopTool, InitMakesADoorDirectoryFromTheStarterData) {
  fakes::TempDir dir;
  const std::filesystem::path data = std::filesystem::path(CURALEX_SOURCE_DIR) / "data";
  // The installed layout and the source tree's both lead to their starter data.
  std::filesystem::create_directories(dir.path() / "usr/bin");
  std::filesystem::create_directories(dir.path() / "usr/share/curalex");
  fakes::WriteFile(dir.path() / "usr/share/curalex/illnesses.txt", Source("FLU", 1));
  EXPECT_EQ(curalex::StarterDataFolder(dir.path() / "usr/bin/curalex-db"),
            dir.path() / "usr/share/curalex");
  EXPECT_EQ(curalex::StarterDataFolder(dir.path() / "bin/curalex-db"), std::nullopt);

  const auto door = dir.path() / "doors/curalex", err = dir.path() / "err.txt";
  ASSERT_EQ(Tool("init " + door.string(), err), 0) << fakes::ReadFile(err);
  struct stat st {};
  ASSERT_EQ(stat(door.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 02775u);
  for (const char* name : {"cur.ans", "cur.asc", "illnesses.txt"})
    EXPECT_EQ(fakes::ReadFile(door / name), fakes::ReadFile(data / name)) << name;
  ASSERT_EQ(
      Tool("build " + (data / "illnesses.txt").string() + " " + (dir.path() / "built.dat").string(),
           err),
      0);
  EXPECT_EQ(fakes::ReadFile(door / "curalex.dat"), fakes::ReadFile(dir.path() / "built.dat"));

  // Made again over a door in use: the sysop's files stay.
  fakes::WriteFile(door / "cur.asc", "MY OWN TITLE\r\n");
  fakes::WriteRecords(door / "curalex.dat", {fakes::MakeRecord("MINE", {"ITCH"})});
  ASSERT_EQ(Tool("init " + door.string(), err), 0) << fakes::ReadFile(err);
  EXPECT_EQ(fakes::ReadFile(door / "cur.asc"), "MY OWN TITLE\r\n");
  EXPECT_EQ(fakes::ReadRecords(door / "curalex.dat").size(), 1u);
}

}  // namespace
