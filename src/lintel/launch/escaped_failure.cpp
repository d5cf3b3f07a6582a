#include "lintel/launch/escaped_failure.h"

#include <new>

#include "lintel/failure.h"
#include "platform/file_system.h"

namespace lintel {

RuntimeFailure FailureOfException(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const RuntimeFailure& f) {
    return f;
  } catch (const platform::FileError& fe) {
    return FailureFromFileError(fe);
  } catch (const std::bad_alloc& b) {
    return RuntimeFailure{failure::kOutOfMemory, -1, {}, 0, b.what()};
  } catch (const std::exception& x) {
    return RuntimeFailure{failure::kInternalError, -1, {}, 0, x.what()};
  } catch (...) {
    return RuntimeFailure{failure::kInternalError, -1, {}, 0, "an exception of an unknown type"};
  }
}

std::string FailureLine(const RuntimeFailure& f) {
  return f.path.empty() ? FailureReason(f) : f.path + ": " + FailureReason(f);
}

}  // namespace lintel
