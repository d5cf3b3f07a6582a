// Setting fields of the illness record.
#include "curalex/illness_record.h"

#include <algorithm>
#include <cstring>

namespace curalex {

void IllnessRecord::Set(FieldSpan f, std::string_view text) {
  const size_t n = std::min(text.size(), f.width);
  std::memcpy(bytes.data() + f.offset, text.data(), n);
  std::memset(bytes.data() + f.offset + n, ' ', f.width - n);
}

}  // namespace curalex
