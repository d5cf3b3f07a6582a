// The drop-file store on the fakes: which files each staging reads and writes back, in which
// order, and what it throws when a read cannot go on.
#include "lintel/door/drop_file_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "support/door_harness.h"
#include "support/pcboard_fixtures.h"

namespace {

using fakes::CrLf;
using Kind = fakes::RecordingFileSystem::Kind;
using Files = std::vector<std::pair<std::string, std::string>>;

// The recording file system, which also notes every file read (whole, or opened to read).
class ReadRecorder : public fakes::RecordingFileSystem {
 public:
  std::string ReadWhole(const std::filesystem::path& path) override {
    reads.push_back(path);
    return RecordingFileSystem::ReadWhole(path);
  }
  std::unique_ptr<platform::File> Open(const std::filesystem::path& path,
                                       platform::OpenMode mode) override {
    std::unique_ptr<platform::File> file = RecordingFileSystem::Open(path, mode);
    // Only an open that succeeds, and not the existence check's open of a folder.
    if (mode == platform::OpenMode::Read && !std::filesystem::is_directory(path))
      reads.push_back(path);
    return file;
  }
  std::vector<std::filesystem::path> reads;
};

struct Store {
  fakes::TempDir dir;
  fakes::FakeClock clock;
  fakes::FakeEnvironment env;
  ReadRecorder files;
  lintel::Caller s;
  lintel::DropFileMemory kept;
  lintel::DropFileStore store{files, dir.path(), env, clock, s, kept};

  // A name ending in "/" is a folder.
  explicit Store(const Files& on_disk) {
    for (const auto& [name, bytes] : on_disk) {
      if (name.back() == '/') {
        std::filesystem::create_directories(dir.path() / name);
      } else {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        fakes::WriteFile(dir.path() / name, bytes);
      }
    }
  }
  void Read(const std::string& drop_path) {
    s.DropFilePath = drop_path;
    const lintel::DropFileFormat* format = lintel::FindFormatByPath(drop_path);
    ASSERT_NE(format, nullptr) << drop_path;
    store.Read(*format);
  }
  std::vector<std::string> Reads() const {
    std::vector<std::string> out;
    for (const auto& p : files.reads) out.push_back(p.lexically_relative(dir.path()).string());
    return out;
  }
  // Each change as its kind and file: "replace DOOR.SYS", "write USERS@400".
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const auto& c : files.changes) {
      const std::string name = c.path.lexically_relative(dir.path()).string();
      out.push_back(c.kind == Kind::Replace   ? "replace " + name
                    : c.kind == Kind::WriteAt ? "write " + name + "@" + std::to_string(c.offset)
                                              : "other " + name);
    }
    return out;
  }
};

template <class E, class F>
std::optional<E> Thrown(F&& body) {
  try {
    body();
  } catch (const E& e) {
    return e;
  }
  return std::nullopt;
}

Files PcboardFiles(const std::string& folder = "") {
  return {{folder + "PCBOARD.SYS", fakes::PcboardSys()},
          {folder + "PCBOARD.DAT", CrLf(fakes::PcboardDat())},
          {folder + "USERS", fakes::UserRecord('\x11') + fakes::UserRecord('\x22')}};
}

Files With(Files files, const std::string& name, const std::string& bytes) {
  files.push_back({name, bytes});
  return files;
}

TEST(DropFileStore, EachStagingReadsAndWritesBackItsFilesInOrder) {
  const std::string door_sys = CrLf({"COM1:", "2400"});
  struct Case {
    std::string drop;
    Files on_disk;
    std::vector<std::string> reads, writes;
  } cases[] = {
      {"DOOR.SYS", {{"DOOR.SYS", door_sys}}, {"DOOR.SYS"}, {"replace DOOR.SYS"}},
      {"GTUSER.BBS",
       {{"GTUSER.BBS", "A JOHN DOE x 2400 ANSI 12-20-93 60 45 z 11:00\r\n"}},
       {"GTUSER.BBS"},
       {}},  // read only
      // DOOR.SYS first, and it is not the door's to write.
      {"USERINFO.DAT",
       {{"DOOR.SYS", door_sys}, {"USERINFO.DAT", CrLf({"JOHN DOE", "2400"})}},
       {"DOOR.SYS", "USERINFO.DAT"},
       {"replace USERINFO.DAT"}},
      // The caller's record (the second) in place; PCBOARD.SYS replaced.
      {"PCBOARD.SYS",
       PcboardFiles(),
       {"PCBOARD.SYS", "PCBOARD.DAT", "USERS"},
       {"write USERS@400", "replace PCBOARD.SYS"}},
      // Everything beside USERS.SYS, the user file found beside PCBOARD.DAT, the folder's
      // name matched without regard to case.
      {"NODE1/USERS.SYS",
       With(PcboardFiles("node1/"), "node1/USERS.SYS", fakes::UsersSys(1499)),
       {"node1/PCBOARD.SYS", "node1/PCBOARD.DAT", "node1/USERS", "node1/USERS.SYS"},
       {"write node1/USERS@400", "replace node1/PCBOARD.SYS", "replace node1/USERS.SYS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    Store t(c.on_disk);
    t.Read(c.drop);
    EXPECT_EQ(t.Reads(), c.reads);
    EXPECT_EQ(t.Changes(), std::vector<std::string>{});  // reading changes nothing
    t.files.reads.clear();
    t.store.WriteBack(*lintel::FindFormatByKind(t.s.DropFileKind));
    EXPECT_EQ(t.Changes(), c.writes);
    EXPECT_EQ(t.Reads(), std::vector<std::string>{});  // the write-back uses what was kept
  }
}

TEST(DropFileStore, AFileTheCheckCannotOpenIsThrownWithItsLocation) {
  const std::string door_sys = CrLf({"COM1:", "2400"});
  struct Case {
    std::string name, drop;
    Files on_disk;
    std::string missing;
    int16_t location;
    int error;
    std::vector<std::string> reads;  // before the check failed
  } cases[] = {
      {"DOOR.SYS missing", "DOOR.SYS", {}, "DOOR.SYS", 30, ENOENT, {}},
      {"DORINFO1.DEF a folder",
       "DORINFO1.DEF",
       {{"DORINFO1.DEF/", ""}},
       "DORINFO1.DEF",
       40,
       EISDIR,
       {}},
      {"USERINFO.DAT without its DOOR.SYS",
       "USERINFO.DAT",
       {{"USERINFO.DAT", "x\r\n"}},
       "DOOR.SYS",
       30,
       ENOENT,
       {}},
      {"USERINFO.DAT missing",
       "USERINFO.DAT",
       {{"DOOR.SYS", door_sys}},
       "USERINFO.DAT",
       75,
       ENOENT,
       {"DOOR.SYS"}},
      {"PCBOARD.SYS missing", "PCBOARD.SYS", {}, "PCBOARD.SYS", 50, ENOENT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store t(c.on_disk);
    const auto missing = Thrown<lintel::DropFileMissing>([&] { t.Read(c.drop); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->path, t.dir.path() / c.missing);
    EXPECT_EQ(missing->location, c.location);
    EXPECT_EQ(missing->error, c.error);
    EXPECT_EQ(t.Reads(), c.reads);
  }
  Store none({});
  const auto empty = Thrown<lintel::DropFileMissing>([&] { none.store.RequireDropFile("", 20); });
  ASSERT_TRUE(empty);  // an empty path names no file, though it resolves to the folder
  EXPECT_EQ(empty->error, ENOENT);
  EXPECT_EQ(empty->location, 20);
}

TEST(DropFileStore, AShortPcboardSysBesideUsersSysIsThrownWithItsSize) {
  Store t(With(PcboardFiles(), "USERS.SYS", fakes::UsersSys(1499)));
  fakes::WriteFile(t.dir.path() / "PCBOARD.SYS", fakes::PcboardSys().substr(0, 127));
  const auto short_file = Thrown<lintel::ShortPcboardSys>([&] { t.Read("USERS.SYS"); });
  ASSERT_TRUE(short_file);
  EXPECT_EQ(short_file->path, t.dir.path() / "PCBOARD.SYS");
  EXPECT_EQ(short_file->size, 127u);
  EXPECT_EQ(t.Reads(), std::vector<std::string>{"PCBOARD.SYS"});

  // USERS.SYS checks nothing first: without its PCBOARD.SYS the read itself fails.
  Store gone({{"USERS.SYS", fakes::UsersSys(1499)}});
  const auto error = Thrown<platform::FileError>([&] { gone.Read("USERS.SYS"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, gone.dir.path() / "PCBOARD.SYS");
}

TEST(DropFileStore, NoConnectRateIsNoCallerAndReadsNoFurther) {
  std::string no_rate = fakes::PcboardSys();
  fakes::Put(no_rate, 18, "     ");
  for (const std::string drop : {"PCBOARD.SYS", "USERS.SYS"}) {
    SCOPED_TRACE(drop);
    Store t(With(PcboardFiles(), "USERS.SYS", fakes::UsersSys(1499)));
    fakes::WriteFile(t.dir.path() / "PCBOARD.SYS", no_rate);
    EXPECT_TRUE(Thrown<lintel::NoCaller>([&] { t.Read(drop); }));
    EXPECT_EQ(t.Reads(), std::vector<std::string>{"PCBOARD.SYS"});
    EXPECT_EQ(t.Changes(), std::vector<std::string>{});
  }
}

}  // namespace
