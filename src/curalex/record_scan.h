// The symptom and keyword scans over the record file: the records whose field holds every
// term, in file order, found by searching a whole chunk of records at a time.
//
// A chunk is a run of whole records read in one large read under one shared lock (an
// editor's write of a record comes before or after it, never inside, so no record is torn,
// and no record straddles two chunks). The lock goes with the read: the caller reads a match
// and answers MORE with no lock held, so a rebuild of the file never waits on a caller. The
// scan keeps the descriptor it opened with: a file put in place meanwhile is read at the next
// scan, and this one sees the old file whole, never a mix. A file that shrinks under the scan
// ends it at its last whole record.
//
// Each chunk's field of every record is copied upper-cased (a to z), back to back, and each
// form of each term is searched over all of them with memmem; a hit counts for the record
// it starts in when it also ends there. What is found is what the joined text of each
// record (record_matching.h) and SearchTerm::FoundIn find, in the same order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "curalex/illness_record.h"
#include "curalex/record_file.h"
#include "curalex/synonyms.h"

namespace curalex {

// The symptom lines: the 10 lines joined, 800 characters.
inline constexpr FieldSpan kSymptomField{IllnessRecord::kSymptoms,
                                         (IllnessRecord::kSymptomsLines * IllnessRecord::kLine)};
// The name and the 12 definition lines, joined: 1010 characters.
inline constexpr FieldSpan kNameAndDefinitionField{0, IllnessRecord::kBodyParts};

class RecordScan {
 public:
  // About 2 MiB of whole records: large enough that the reads cost little beside the search,
  // small enough to stay in the processor's cache while it is searched.
  static constexpr int32_t kChunkRecords = 757;

  RecordScan(RecordFile& file, FieldSpan field, std::vector<SearchTerm> terms,
             int32_t chunk_records = kChunkRecords);

  // The next record whose field holds every term (each as typed or in another form), in file
  // order; false when there is none left.
  bool Next(IllnessRecord& record);

 private:
  bool ReadChunk();
  // Marks the records of the chunk that hold every term.
  void MatchChunk();
  // Counts term `t` for each record of the chunk that holds it and every term before it.
  void FindTerm(size_t t);
  void FindForm(const std::string& form, uint32_t held_before);

  RecordFile& file_;
  FieldSpan field_;
  std::vector<SearchTerm> terms_;
  int32_t chunk_records_;
  std::unique_ptr<char[]> chunk_;     // whole records as read
  std::unique_ptr<char[]> fields_;    // each record's field upper-cased, back to back
  std::vector<uint32_t> terms_held_;  // per record of the chunk: how many terms, in order, held
  int32_t next_first_ = 1;            // number of the first record of the next chunk
  int32_t in_chunk_ = 0;              // whole records in the chunk
  int32_t at_ = 0;                    // next record of the chunk to look at
  bool ended_ = false;                // the last chunk has been read
};

}  // namespace curalex
