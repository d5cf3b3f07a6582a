// PCBoard drop-file fixtures.
#include "support/pcboard_fixtures.h"

#include "lintel/dropfile/binary_fields.h"

namespace fakes {

// Builds PCBoard fixtures in memory by byte offset: each binary record starts at its full length
// filled with one byte, then Put and the lintel setters overwrite fields in place. Put swaps
// exactly as many bytes as the text has, so a text longer than its field would run into the next
// one, and one that passes the end would make the record grow. PcboardDat returns a list of text
// lines instead.
void Put(std::string& rec, size_t offset, const std::string& text) {
  rec.replace(offset, text.size(), text);
}

std::string PcboardSys() {
  std::string r(128, '\xAA');  // bytes no field covers keep this pattern
  Put(r, 0, " 0-1 0-1");
  Put(r, 8, " ");
  Put(r, 9, "-1");
  Put(r, 11, "Y");
  Put(r, 12, "U");
  Put(r, 13, "19200");
  Put(r, 18, "2400 ");
  lintel::SetInt16(r, 23, 2);
  Put(r, 25, "JOHN           ");
  Put(r, 40, "SECRET      ");
  lintel::SetInt16(r, 52, 600);
  lintel::SetInt16(r, 54, 30);
  Put(r, 56, "10:00");
  lintel::SetInt16(r, 61, 60);
  lintel::SetInt16(r, 63, 100);
  Put(r, 65, "A");
  Put(r, 80, "ENG ");
  Put(r, 84, "JOHN DOE                 ");
  lintel::SetInt16(r, 109, 45);
  r[111] = 3;
  r[125] = '2';
  return r;
}

std::string UserRecord(char fill) {
  std::string u(400, fill);
  Put(u, 25, "SPRINGFIELD             ");
  Put(u, 61, "555-1234     ");
  Put(u, 74, "555-9876     ");
  Put(u, 87, "931224");
  Put(u, 98, "Y");
  Put(u, 99, "Z");
  Put(u, 101, "931220");
  u[107] = 20;
  lintel::SetInt16(u, 108, 12);
  u[110] = 23;
  lintel::SetInt16(u, 111, 5);
  lintel::SetInt16(u, 113, 9);
  Put(u, 123, "A COMMENT                     ");
  lintel::SetInt16(u, 183, 20);
  Put(u, 185, "940101");
  return u;
}

std::vector<std::string> PcboardDat(const std::string& line78) {
  std::vector<std::string> lines(119, "x");
  lines[28] = "USERS";
  lines[77] = line78;
  return lines;
}

std::string UsersSys(int16_t version) {
  // The short form ends with the 32-bit value at 254; from 1500 on, 27 more bytes follow, 1 at 258
  // and 26 at 259, which makes 285.
  std::string u(version < 1500 ? 258 : 285, '\x5A');
  lintel::SetInt16(u, 0, version);
  // A counted string supplies the NULs, since a C string literal would stop at the first; 8 + 18 =
  // 26 bytes reach the next field at 66.
  Put(u, 40, std::string("JANE ROE") + std::string(18, '\0'));
  Put(u, 66, "SHELBYVILLE" + std::string(14, ' '));
  Put(u, 91, std::string("PW") + std::string(11, '\0'));
  Put(u, 104, "111-2222      ");
  Put(u, 118, "333-4444      ");
  u[140] = 1;
  Put(u, 141, "X");
  lintel::SetInt16(u, 145, 40);
  lintel::SetInt16(u, 147, 7);
  u[149] = 24;
  lintel::SetInt16(u, 150, 3);
  lintel::SetInt16(u, 152, 4);
  lintel::SetInt32(u, 154, 5000);
  Put(u, 158, std::string(31, ' '));
  lintel::SetInt16(u, 220, 20);
  lintel::SetInt16(u, 226, 2);
  lintel::SetInt32(u, 228, 1000);
  lintel::SetInt32(u, 232, 2000);
  u[236] = 0;
  lintel::SetInt32(u, 254, 9);
  if (version >= 1500) {
    Put(u, 258, "0");
    Put(u, 259, "OLDALIAS" + std::string(18, '\0'));
  }
  return u;
}

}  // namespace fakes
