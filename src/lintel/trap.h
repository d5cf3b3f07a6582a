// The framework's modules, each with its own trap, and the checkpoints their traps log when
// a failure does not name its own.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "lintel/failure.h"
#include "platform/file_system.h"

namespace lintel {

enum class Module { Lintel, Display, Boxit, Lines, Clreol, Getsys, Putsys, Application };

// The checkpoint codes of the error log, one per module.
namespace checkpoint {
constexpr int16_t kLintel = 1;
constexpr int16_t kDisplay = 2000;
constexpr int16_t kBoxit = 9900;
constexpr int16_t kLines = 9909;
constexpr int16_t kClreol = 9102;
constexpr int16_t kGetsys = 20;
constexpr int16_t kPutsys = 180;
constexpr int16_t kApplication = 0;
}  // namespace checkpoint

constexpr int16_t DefaultCheckpoint(Module m) {
  switch (m) {
    case Module::Lintel:
      return checkpoint::kLintel;
    case Module::Display:
      return checkpoint::kDisplay;
    case Module::Boxit:
      return checkpoint::kBoxit;
    case Module::Lines:
      return checkpoint::kLines;
    case Module::Clreol:
      return checkpoint::kClreol;
    case Module::Getsys:
      return checkpoint::kGetsys;
    case Module::Putsys:
      return checkpoint::kPutsys;
    case Module::Application:
      return checkpoint::kApplication;
  }
  return checkpoint::kApplication;
}

// Where a module's trap sends a failure caught in its operations: the door's error trap.
class FailureTrap {
 public:
  [[noreturn]] virtual void TrapFailure(Module module, const RuntimeFailure& failure) = 0;

 protected:
  ~FailureTrap() = default;
};

// Runs body under a module's trap: a run-time failure inside goes to the trap.
template <class F>
decltype(auto) Trapped(FailureTrap& trap, Module module, F&& body) {
  try {
    return body();
  } catch (const RuntimeFailure& f) {
    trap.TrapFailure(module, f);
  } catch (const platform::FileError& e) {
    trap.TrapFailure(module, FailureFromFileError(e));
  }
  std::abort();  // not reached: the trap ends the program
}

}  // namespace lintel
