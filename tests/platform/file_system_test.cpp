// The file-system seam: its real files, and what the door leaves open when a display ends.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/door_harness.h"

namespace {

// Exercises the real file system in temporary folders: error reports, writes at offsets, guarded
// appends, temporary names and whole-file replacement, and lastly a door whose caller hangs up
// mid-file. Inode, mode and owner tell whether a file was replaced or rewritten, and steps that
// need fewer rights than root run in a forked child. The descriptor count includes the one opened
// for the listing itself, so it is useful just for comparing two counts.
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
    // The system gives ENOENT for a missing file and for a missing folder alike; this flag tells
    // the two apart.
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
    // The file is now "hello WO", 8 bytes long. A read of 16 bytes from offset 4 therefore returns
    // the 4 that are left, without an error.
    EXPECT_EQ(f->ReadAt(4, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "o WO");
  }
  fs.Append(path, "!!");
  EXPECT_EQ(fs.ReadWhole(path), "hello WO!!");
}

// Anyone who may write the door's folder may plant the log: the door appends only to a plain
// file with one name, of its own user or root, and never waits on a FIFO.
TEST(RealFileSystem, AppendTakesOnlyAPlainFileOfItsOwn) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  const auto target = dir.path() / "target";
  fakes::WriteFile(target, "kept");
  const auto log = dir.path() / "LINTEL.ERR";
  struct Planted {
    const char* what;
    std::function<void()> plant;
    int error;
  } cases[] = {
      {"a symbolic link", [&] { std::filesystem::create_symlink(target, log); }, ELOOP},
      {"a dangling link", [&] { std::filesystem::create_symlink(dir.path() / "none", log); },
       ELOOP},
      {"a second name", [&] { std::filesystem::create_hard_link(target, log); }, EMLINK},
      {"a FIFO without a reader", [&] { mkfifo(log.c_str(), 0644); }, ENXIO},
      {"a folder", [&] { std::filesystem::create_directory(log); }, EISDIR},
      {"another user's file",
       [&] {
         fakes::WriteFile(log, "");
         // Giving a file away needs root. Without it the file is removed again, and the check
         // after planting skips the case.
         if (chown(log.c_str(), 12345, 12345) != 0) std::filesystem::remove(log);
       },
       EPERM},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    // symlink_status looks at the link itself. Following it would make the dangling link seem
    // absent and skip that case.
    if (!std::filesystem::exists(std::filesystem::symlink_status(log))) continue;  // not root
    try {
      fs.Append(log, "x");
      ADD_FAILURE() << "appended";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.error, c.error);
    }
    EXPECT_EQ(fakes::ReadFile(target), "kept");
    // Opening through the dangling link with creation allowed would have made this file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
    std::filesystem::remove(log);
  }
  fs.Append(log, "new ");
  fs.Append(log, "lines");
  EXPECT_EQ(fs.ReadWhole(log), "new lines");
}

TEST(RealFileSystem, TemporaryFilesAreNewAndPrivate) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  std::filesystem::path a, b;
  auto fa = fs.CreateTemporary(dir.path() / "cur.$$$", a);
  auto fb = fs.CreateTemporary(dir.path() / "cur.$$$", b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), dir.path());
  // The name carries the process id, which lets a later run tell whether the maker of a leftover
  // file is still alive.
  EXPECT_EQ(a.filename().string().rfind(".cur.$$$." + std::to_string(getpid()) + ".", 0), 0u);
}

struct stat Stat(const std::filesystem::path& p) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link would be described itself, not its target.
  EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
  return st;
}

// Runs body in a child process as the user nobody; true when it ended without a failure.
bool AsNobody(const std::function<void()>& body) {
  const struct passwd* pw = getpwnam("nobody");
  if (!pw) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    // The group must change first: once the user is no longer root, setgid would be refused.
    if (setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(2);
    try {
      body();
    } catch (const platform::FileError&) {
      _exit(1);
    }
    // _exit ends the child on the spot, without returning into the test or flushing output buffers
    // copied from the parent.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status, so it counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Replace, ANewFileTakesThePlaceOfTheOldOne) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  const auto path = dir.path() / "DOOR.SYS";
  fakes::WriteFile(path, "old content that is long");
  chmod(path.c_str(), 0640);
  const ino_t before = Stat(path).st_ino;
  fs.Replace(path, "new");
  EXPECT_EQ(fakes::ReadFile(path), "new");
  // A different inode shows that a new file took over the name; writing into the old one would
  // have kept the number.
  EXPECT_NE(Stat(path).st_ino, before);
  EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
  fs.Replace(dir.path() / "NEW.SYS", "made");
  // There was no old mode to copy, so the umask decides: 0666 without the bits of 022 is 0644. The
  // check expects the tests to run under that umask.
  EXPECT_EQ(Stat(dir.path() / "NEW.SYS").st_mode & 07777, 0644u);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u);  // no temporary file left behind
}

TEST(Replace, ANewFileHonoursTheUmask) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  for (const mode_t mask : {mode_t{027}, mode_t{077}, mode_t{002}}) {
    const mode_t old = umask(mask);
    const auto path = dir.path() / ("NEW" + std::to_string(mask));
    fs.Replace(path, "made");
    // The umask belongs to the whole process, so it is put back before anything else creates a
    // file.
    umask(old);
    // For example, mask 027 gives 0640, 077 gives 0600 and 002 gives 0664.
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666u & ~mask) << mask;
  }
}

TEST(Replace, ALinkStaysALinkAndItsTargetIsUpdated) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  std::filesystem::create_directory(dir.path() / "bbs");
  fakes::WriteFile(dir.path() / "bbs" / "DOOR.SYS", "old");
  // The link's target is relative, so it must be resolved from the link's folder, not from the
  // current directory.
  std::filesystem::create_symlink("bbs/DOOR.SYS", dir.path() / "DOOR.SYS");
  fs.Replace(dir.path() / "DOOR.SYS", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "DOOR.SYS"));
  EXPECT_EQ(fakes::ReadFile(dir.path() / "bbs" / "DOOR.SYS"), "new");
}

TEST(Replace, AFileWithOtherNamesIsRewrittenInPlace) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  fakes::WriteFile(dir.path() / "DOOR.SYS", "old and longer");
  std::filesystem::create_hard_link(dir.path() / "DOOR.SYS", dir.path() / "other");
  const ino_t before = Stat(dir.path() / "DOOR.SYS").st_ino;
  fs.Replace(dir.path() / "DOOR.SYS", "new");
  // A new file under this name would leave "other" pointing at the old content, so the inode has
  // to stay.
  EXPECT_EQ(Stat(dir.path() / "DOOR.SYS").st_ino, before);
  EXPECT_EQ(fakes::ReadFile(dir.path() / "other"), "new");  // cut to the new length
}

TEST(Replace, OwnerKeptOrRewrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand files to nobody";
  const struct passwd* pw = getpwnam("nobody");
  ASSERT_NE(pw, nullptr);
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  // With the folder open to all, nobody can create files in it, so the rewrite of ROOTS.SYS below
  // comes from ownership and not from a closed folder.
  chmod(dir.path().c_str(), 0777);
  const auto path = dir.path() / "DOOR.SYS";
  fakes::WriteFile(path, "old");
  ASSERT_EQ(chown(path.c_str(), pw->pw_uid, pw->pw_gid), 0);
  fs.Replace(path, "as root");
  EXPECT_EQ(Stat(path).st_uid, pw->pw_uid);  // root can give the new file the old owner
  EXPECT_EQ(Stat(path).st_gid, pw->pw_gid);

  // nobody cannot give a new file root's ownership: root's writable file is rewritten.
  fakes::WriteFile(dir.path() / "ROOTS.SYS", "root's old content");
  chmod((dir.path() / "ROOTS.SYS").c_str(), 0666);
  const ino_t before = Stat(dir.path() / "ROOTS.SYS").st_ino;
  EXPECT_TRUE(AsNobody([&] { fs.Replace(dir.path() / "ROOTS.SYS", "by nobody"); }));
  EXPECT_EQ(fakes::ReadFile(dir.path() / "ROOTS.SYS"), "by nobody");
  EXPECT_EQ(Stat(dir.path() / "ROOTS.SYS").st_ino, before);
  EXPECT_EQ(Stat(dir.path() / "ROOTS.SYS").st_uid, 0u);

  // A writable file in a folder nobody may not write to.
  std::filesystem::create_directory(dir.path() / "ro");
  fakes::WriteFile(dir.path() / "ro" / "DOOR.SYS", "old old old");
  chmod((dir.path() / "ro" / "DOOR.SYS").c_str(), 0666);
  // Without write permission on the folder no temporary file can be made beside the target, which
  // leaves writing into the file itself.
  chmod((dir.path() / "ro").c_str(), 0555);
  EXPECT_TRUE(AsNobody([&] { fs.Replace(dir.path() / "ro" / "DOOR.SYS", "new"); }));
  EXPECT_EQ(fakes::ReadFile(dir.path() / "ro" / "DOOR.SYS"), "new");
  chmod((dir.path() / "ro" / "DOOR.SYS").c_str(), 0444);
  // Now neither the folder nor the file may be written, and the child must end with a FileError.
  // Root would pass these mode bits, hence the child.
  EXPECT_FALSE(AsNobody([&] { fs.Replace(dir.path() / "ro" / "DOOR.SYS", "cannot"); }));
}

TEST(Replace, TemporaryFilesOfAGoneProcessAreRemoved) {
  fakes::TempDir dir;
  platform::RealFileSystem fs;
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Once the child has been waited for, its id no longer names a process, not even a zombie.
  waitpid(gone, nullptr, 0);
  const auto stale = dir.path() / (".DOOR.SYS." + std::to_string(gone) + ".abcdef");
  // Same name pattern, but the id is that of this running process, so the clean-up must leave the
  // file alone.
  const auto live = dir.path() / (".DOOR.SYS." + std::to_string(getpid()) + ".abcdef");
  fakes::WriteFile(stale, "left by a killed run");
  fakes::WriteFile(live, "this run's own");
  fs.Replace(dir.path() / "DOOR.SYS", "new");
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
}

TEST(DoorFiles, AFileShownToACallerWhoHangsUpIsClosed) {
  fakes::DoorHarness h;
  h.ConnectCaller();
  h.s().DropFileKind = lintel::DropFileKind::Gtuser;
  h.Write("BIG.ANS", std::string(40000, 'x'));
  h.transports.line().drop_after_sends = 3;
  // Counted after the harness is connected, so what it holds open is in both counts and a
  // difference would come from showing the file.
  const size_t before = OpenDescriptors();
  EXPECT_EQ(fakes::ExitCode([&] { h.door.ShowFile("BIG.ANS"); }), 0);
  EXPECT_LT(h.transports.line().sent.size(), 40000u);  // ended mid-file
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
