// The chunked scan: large locked reads, an upper-cased copy of the field, memmem over it.
#include "curalex/record_scan.h"

#include <algorithm>
#include <cstring>

namespace curalex {

namespace {
constexpr size_t kSize = IllnessRecord::kSize;

// The field of each of `records` records, upper-cased (a to z only, as the records' text is
// compared), written back to back.
void UpperFields(const char* chunk, int32_t records, FieldSpan field, char* out) {
  for (int32_t r = 0; r < records; ++r) {
    const unsigned char* from = reinterpret_cast<const unsigned char*>(chunk) +
                                static_cast<size_t>(r) * kSize + field.offset;
    char* to = out + static_cast<size_t>(r) * field.width;
    // Branch-free, so the compiler makes it a vector loop.
    for (size_t i = 0; i < field.width; ++i) {
      const unsigned char c = from[i];
      to[i] = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 32 : 0));
    }
  }
}
}  // namespace

RecordScan::RecordScan(RecordFile& file, FieldSpan field, std::vector<SearchTerm> terms,
                       int32_t chunk_records)
    : file_(file),
      field_(field),
      terms_(std::move(terms)),
      chunk_records_(chunk_records < 1 ? 1 : chunk_records),
      chunk_(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(chunk_records_) * kSize)),
      fields_(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(chunk_records_) *
                                                     field.width)),
      terms_held_(static_cast<size_t>(chunk_records_)) {}

bool RecordScan::Next(IllnessRecord& record) {
  for (;;) {
    for (; at_ < in_chunk_; ++at_) {
      if (terms_held_[static_cast<size_t>(at_)] != terms_.size()) continue;
      std::memcpy(record.bytes.data(), chunk_.get() + static_cast<size_t>(at_) * kSize, kSize);
      ++at_;
      return true;
    }
    if (!ReadChunk()) return false;
    MatchChunk();
  }
}

bool RecordScan::ReadChunk() {
  if (ended_) return false;
  in_chunk_ = file_.ReadRecords(next_first_, chunk_records_, chunk_.get());
  at_ = 0;
  next_first_ += in_chunk_;
  // Fewer records than asked for: the end of the file, or a file cut short under the scan.
  ended_ = in_chunk_ < chunk_records_;
  return in_chunk_ > 0;
}

void RecordScan::MatchChunk() {
  std::fill_n(terms_held_.begin(), in_chunk_, 0u);
  UpperFields(chunk_.get(), in_chunk_, field_, fields_.get());
  for (size_t t = 0; t < terms_.size(); ++t) {
    FindTerm(t);
    // No record holds every term so far: the later terms need not be searched.
    bool any = false;
    for (int32_t r = 0; r < in_chunk_ && !any; ++r)
      any = terms_held_[static_cast<size_t>(r)] == t + 1;
    if (!any) return;
  }
}

void RecordScan::FindTerm(size_t t) {
  const uint32_t before = static_cast<uint32_t>(t);
  FindForm(terms_[t].entry, before);
  for (const std::string& form : terms_[t].alternatives) FindForm(form, before);
}

void RecordScan::FindForm(const std::string& form, uint32_t held_before) {
  const size_t width = field_.width;
  if (form.size() > width) return;
  const size_t records = static_cast<size_t>(in_chunk_);
  if (form.empty()) {  // found in any text
    for (size_t r = 0; r < records; ++r)
      if (terms_held_[r] == held_before) terms_held_[r] = held_before + 1;
    return;
  }
  const char* base = fields_.get();
  const size_t total = records * width;
  size_t from = 0;
  while (from + form.size() <= total) {
    const void* hit = memmem(base + from, total - from, form.data(), form.size());
    if (hit == nullptr) return;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - base);
    const size_t r = at / width;
    if (at % width + form.size() > width) {  // runs on into the next record's field
      from = at + 1;
      continue;
    }
    if (terms_held_[r] == held_before) terms_held_[r] = held_before + 1;
    from = (r + 1) * width;  // the record is decided for this form
  }
}

}  // namespace curalex
