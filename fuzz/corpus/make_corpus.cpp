// Writes the seed corpora: small files of the shapes the tests make, one folder per harness.
// Run once after a change of a format (build-fuzz/make_corpus fuzz/corpus); the seeds are kept
// in the repository, what the fuzzers find besides them is not.
#include <filesystem>
#include <string>
#include <vector>

#include "codec/monitor/protocol.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/pcboard_fixtures.h"
#include "support/records.h"

namespace {
namespace fs = std::filesystem;
using fakes::CrLf;
using namespace std::string_literals;  // seeds hold NUL bytes

// Must match fuzz::kSeparator byte for byte: Split searches for exactly this text, and a seed
// joined with anything else would land whole in the first part.
const std::string kSeparator = "\n=====\n";

// Each line, the last one too, ends in a bare LF, so text appended to the result starts a new line
// of its own.
std::string Lf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// clang-format off: the seeds' tables read best as they are laid out
std::vector<std::string> Callinfo() {
  std::vector<std::string> l(36, "");
  l[0] = "JOHN DOE", l[1] = "3", l[2] = "SPRINGFIELD", l[3] = "30", l[4] = "45", l[5] = "COLOR";
  l[7] = "12", l[8] = "5", l[10] = "10:30 AM", l[12] = "100", l[17] = "12/24/93", l[21] = "7";
  l[27] = "REMOTE", l[28] = "COM2", l[30] = "19200";
  return l;
}

std::vector<std::string> Sfdoors() {
  // Lines not set below hold "0" rather than nothing. Indexes count from 0, so l[30] is the 31st
  // line.
  std::vector<std::string> l(33, "0");
  l[0] = "12", l[1] = "JOHN DOE", l[2] = "SECRET", l[3] = "JOHN", l[4] = "2400", l[5] = "1";
  l[6] = "45", l[8] = "C:\\", l[9] = "true", l[10] = "30", l[14] = "52200", l[15] = "7";
  l[20] = "FALSE", l[23] = "2", l[30] = "555-1234";
  return l;
}

// clang-format on

std::string Join(const std::vector<std::string>& files) {
  std::string s;
  // The separator goes between files only, with none after the last. A harness that splits into
  // more parts than were joined gets the rest empty.
  for (size_t k = 0; k < files.size(); ++k) s += (k ? kSeparator : "") + files[k];
  return s;
}

void Seed(const fs::path& root, const std::string& harness, const std::string& name,
          const std::string& bytes) {
  // An existing folder is no error here, so several seeds can share one harness's folder.
  fs::create_directories(root / harness);
  fakes::WriteFile(root / harness / name, bytes);
}
}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : "fuzz/corpus";
  Seed(root, "door_sys", "full", CrLf(fakes::EveryDoorSysLine()));
  std::vector<std::string> short_door = fakes::EveryDoorSysLine();
  short_door.resize(20);
  Seed(root, "door_sys", "twenty_lines_lf", Lf(short_door) + "EXTRA LINE");
  Seed(root, "callinfo", "remote", CrLf(Callinfo()));
  Seed(root, "dorinfo", "com2",
       CrLf({"TEST BBS", "JANE", "SYSOP", "COM2", "2400 BAUD,N,8,1", "0", "JOHN", "DOE",
             "SPRINGFIELD", "1", "30", "45", "-1"}));
  Seed(root, "dorinfo", "local",
       Lf({"TEST BBS", "JANE", "SYSOP", "COM0", "38400", "0", "JOHN", "DOE", "SPRINGFIELD", "1",
           "30", "45"}));
  Seed(root, "sfdoors", "remote", CrLf(Sfdoors()));
  Seed(root, "tribbs", "remote",
       CrLf({"12", "JOHN SMITH", "SECRET", "30", " N ", "Y", "45", "555-1234", "SPRINGFIELD",
             "01/01/70", "2", "1", "2400", "19200", "x", "N", " TEST BBS ", "JANE SYSOP"}));
  Seed(root, "gtuser", "line", "B JOHN ; x 19200,14400 ANSI 12-20-93 60 45 z 23:50\r\n");
  Seed(root, "userinfo", "beside_door_sys",
       Join({CrLf(fakes::EveryDoorSysLine()),
             CrLf({"INFO NAME", "14400", "a", "b", "N", "09:15 xx", "c", "50", "d", "4", "5", "e",
                   "6", "f", "ALIAS", "N", "7", "8", " 12/01/93 "})}));
  const std::string dat = CrLf(fakes::PcboardDat());
  Seed(root, "pcboard", "call", Join({fakes::PcboardSys(), dat, fakes::UserRecord(' ')}));
  Seed(root, "pcboard", "zero_filled", Join({fakes::PcboardSys(), dat, fakes::UserRecord('\0')}));
  for (int16_t version : {int16_t{1400}, int16_t{1500}})
    Seed(root, "users_sys", "version_" + std::to_string(version),
         Join({fakes::PcboardSys(), dat, fakes::UserRecord(' '), fakes::UsersSys(version)}));

  Seed(root, "config_file", "door_sys",
       "DOOR.CFG /FD /NODE=2\n" + CrLf({"DOOR.SYS", "My Own BBS", "Jane", "Doe"}));
  Seed(root, "config_file", "placeholders",
       "door.cfg /drop=door.sys /3 /QEMM /UTF8\n" +
           Lf({"NODE%PCBNODE%DOOR.SYS", "BBS", "A", "B", "1", "2"}));
  Seed(root, "config_file", "local", "DOOR.CFG LOCAL --help\n");

  const std::vector<curalex::IllnessRecord> records = {
      fakes::MakeRecord("COMMON COLD", {"SNEEZING", "FEVER"}, {"A VIRAL INFECTION."}),
      fakes::MakeRecord("FLU", {"FEVER", "ACHES"})};
  std::string dat_bytes;
  for (const auto& r : records) dat_bytes.append(r.bytes.data(), r.bytes.size());
  for (char op = 0; op < 4; ++op)
    Seed(root, "record_file", std::string("op") + char('0' + op), std::string{op, 2} + dat_bytes);
  Seed(root, "record_file", "partial", std::string{1, 1} + dat_bytes.substr(0, 4000));
  Seed(root, "database_source", "source",
       "# A comment\nNAME: COMMON COLD\nDEFINITION: A VIRAL INFECTION.\nDEFINITION:\n"
       "DEFINITION: OF THE NOSE.\nBODY PARTS: NOSE, THROAT\nRISK GROUP: ALL AGES\n"
       "SYMPTOM: SNEEZING\nCAUSE: VIRUSES\nPREVENTION: WASH HANDS\n\nNAME: FLU\nSYMPTOM: FEVER\n");
  Seed(root, "database_source", "record_file", dat_bytes);

  Seed(root, "ansi_screen", "title", "\x50" + fakes::ReadFile(CURALEX_SOURCE_DIR "/data/cur.ans"));
  Seed(root, "ansi_screen", "sequences",
       std::string("\x07") +
           "\x1b[2J\x1b[10;70HWRAPPING TEXT PAST THE EDGE\x1b[s\x1b[1;33;44mX"
           "\x1b[u\x1b[5A\x1b[3B\x1b[K\r\n\tTAB\b\x07\x1b[6n\x1b[0m");
  Seed(root, "key_decoder", "keys", "a\r\n\x7f\x08\x1b[A\x1bOP\x1b[15~\x1b[[A\x1bx\x1b\xc3");
  Seed(root, "caller_key_decoder", "keys",
       std::string("a\r\x7f\x1b[A\x1bOD") + '\0' + "H\x1b[5~\xc3\xa9\xe2\x94\x80\x1b");
  Seed(root, "telnet", "negotiation",
       "\x03"
       "ab\xff\xfd\x01\xff\xfb\x03\xff\xfa\x18\x00xterm\xff\xf0x\xff\xffy\r\n\r\x00z"s);
  {
    namespace m = platform::monitor;
    Seed(root, "monitor_protocol", "from_monitor",
         "\x01" + m::Encode(m::Attach{}) + m::Encode(m::Key{"a"}) + m::Encode(m::Key{"\0H"s}) +
             m::Encode(m::ShellStarted{}) + m::Encode(m::ShellEnded{}) + m::Encode(m::Query{}) +
             m::Encode(m::Detach{}));
    Seed(root, "monitor_protocol", "from_door",
         "\x00" + m::Encode(m::Status{"JOHN DOE", 45, 3, "Main menu", 12, true}));
  }
  // clang-format off
  Seed(root, "main_menu", "every_key", "\x01" "a" "fever\rsneezing\r" "xx\ry\r" "xx\rn\r\r"
                                       "b1\r" "xx\rn\r" "r2\r" "xx\rn\r" "k" "cold\r" "xx\rn\r\r" "e");
  Seed(root, "main_menu", "utf8", "\x03" "k" "fl\xc3\xa9vre\r" "xx\rn\r\r" "e");
  Seed(root, "main_menu", "plain", "\x00\r\x1b[B\x1b[B\r\x1b[A\r1\r\r\re"s);
  Seed(root, "features", "diagnose", "\x0c" "fever\rsneezing\r" "xx\ry\r" "xx\rn\r\r");
  Seed(root, "features", "browse", "\x05" "1\r" "xx\ry\r" "xx\rn\r\r");
  Seed(root, "features", "reverse", "\x02" "3\r" "xx\ry\r" "xx\rn\r\r");
  Seed(root, "features", "keyword", "\x0f" "flu\r" "xx\ry\r" "xx\r\r");
  // clang-format on
  return 0;
}
