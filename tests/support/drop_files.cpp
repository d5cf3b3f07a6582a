// Drop files in tests.
#include "support/drop_files.h"

#include "lintel/dropfile/registry.h"
#include "lintel/text.h"
#include "support/door_probe.h"

namespace fakes {

// Runs drop-file work on a harness in two ways. Parse and Format call a codec function directly
// with the harness's caller record and the door's memory, while ReadDropFile and WriteBack go
// through the door itself.
lintel::CodecSettings Settings(DoorHarness& h) {
  return {h.s().DropFilePath, h.clock.Now(), lintel::DoorProbe(h.door).drop().config};
}

void Parse(DoorHarness& h, const std::string& name, const std::string& bytes,
           lintel::ParseFn parse) {
  // Set before the call, because Settings copies or refers to the path in the record.
  h.s().DropFilePath = name;
  parse(bytes, Settings(h), h.s(), lintel::DoorProbe(h.door).drop());
}

std::string Format(DoorHarness& h, lintel::FormatFn format) {
  return format(h.s(), lintel::DoorProbe(h.door).drop(), Settings(h));
}

void ReadDropFile(DoorHarness& h) {
  const lintel::DropFileFormat* format =
      lintel::FindFormatByPath(lintel::Upper(h.s().DropFilePath));
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_NE(format, nullptr);
  lintel::DoorProbe(h.door).ReadDropFile(*format);
}

void WriteBack(DoorHarness& h) {
  lintel::DoorProbe(h.door).WriteBack(*lintel::FindFormatByKind(h.s().DropFileKind));
}

}  // namespace fakes
