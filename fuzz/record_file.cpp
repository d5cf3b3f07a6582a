// curalex.dat from any bytes: every record scanned, then one add, delete, edit or write, and
// what it wrote reads back.
// Input: the operation, a record number (-128 to 127), then the file's bytes.
#include "curalex/record_file.h"

#include "fuzz_input.h"
#include "lintel/failure.h"
#include "support/door_harness.h"

namespace {
using curalex::IllnessRecord;

std::string_view View(const IllnessRecord& r) { return {r.bytes.data(), r.bytes.size()}; }

void Operate(uint8_t operation, int32_t n, const std::string& bytes) {
  fakes::TempDir dir;
  const std::filesystem::path dat = dir.path() / "curalex.dat";
  fakes::WriteFile(dat, bytes);
  platform::RealFileSystem files;
  curalex::RecordFile file{files, dat, dir.path() / "cur.$$$"};
  file.Open();
  const int32_t count = file.RecordCount();
  IllnessRecord record, edited;
  for (int32_t k = 1; k <= count; ++k) file.ReadRecord(k, record);
  edited.Blank();
  edited.Set(IllnessRecord::kIllnessName, "FUZZ");

  switch (operation % 4) {
    case 0: {
      const int32_t at = file.AppendRecord(edited);
      fuzz::Expect(file.ReadRecord(at, record) && record.bytes == edited.bytes,
                   "the added record does not read back", View(edited), View(record));
      break;
    }
    case 1: {
      // Every complete record but n, in order.
      std::string expected;
      for (size_t k = 0; (k + 1) * IllnessRecord::kSize <= bytes.size(); ++k)
        if (static_cast<int32_t>(k + 1) != n)
          expected += bytes.substr(k * IllnessRecord::kSize, IllnessRecord::kSize);
      if (!file.CopyWithout(n)) break;
      file.ReplaceWithCopy();
      const std::string after = fakes::ReadFile(dat);
      fuzz::Expect(after == expected, "the delete kept other records than all but one", expected,
                   after);
      break;
    }
    case 2: {
      file.ReadRecord(n, record);
      const curalex::RecordFile::Saved saved = file.SaveEdit(n, record, edited);
      fuzz::Expect(file.ReadRecord(saved.number, record) && record.bytes == edited.bytes,
                   "the saved edit does not read back where it went", View(edited), View(record));
      break;
    }
    case 3:
      file.WriteRecord(n, edited);
      fuzz::Expect(file.ReadRecord(n, record) && record.bytes == edited.bytes,
                   "the written record does not read back", View(edited), View(record));
      break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  try {
    Operate(data[0], static_cast<int8_t>(data[1]), std::string(fuzz::Bytes(data + 2, size - 2)));
  } catch (const lintel::RuntimeFailure&) {
    // A record number out of range: the door's trap ends the call.
  }
  return 0;
}
