// Setting fields of the illness record, and the failure of an access outside it.
#include "curalex/illness_record.h"

#include <algorithm>
#include <cstring>

#include "lintel/errors.h"

namespace curalex {

void IllnessRecord::OutOfRange() {
  throw lintel::RuntimeFailure{lintel::failure::kSubscriptOutOfRange};
}

void IllnessRecord::Set(FieldSpan f, std::string_view text) {
  Checked(f);
  const size_t n = std::min(text.size(), f.width);
  std::memcpy(bytes.data() + f.offset, text.data(), n);
  std::memset(bytes.data() + f.offset + n, ' ', f.width - n);
}

}  // namespace curalex
