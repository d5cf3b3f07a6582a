// Where the call is in its life, and so how it ends: the set-up until start-up is done, then
// the call; the write-back; the carrier-loss path; the exit once begun. The door's exit code
// follows from it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "lintel/failure.h"

namespace lintel {

class CallPhase {
 public:
  // Start-up is over: a failure from here on belongs to the call, not to the set-up.
  void StartUpDone() { started_up_ = true; }
  // The door has started its call (StartDoor), with the carrier there.
  void DoorStarting() {
    door_started_ = true;
    carrier_lost_ = false;
  }
  bool DoorStarted() const { return door_started_; }
  // The carrier was lost: the call goes on locally until the exit.
  void CarrierWasLost() { carrier_lost_ = true; }
  bool CarrierLost() const { return carrier_lost_; }
  // The exit begins; false when it had begun already (a second exit ends at once).
  bool BeginEnding() { return !std::exchange(ending_, true); }
  void BeginCarrierLoss() { in_carrier_loss_ = true; }
  // Whether a lost carrier is still to be acted on: not once its path or the exit runs.
  bool ActsOnCarrierLoss() const { return !in_carrier_loss_ && !ending_; }
  // A drop-file writer that fails ends the program with the write-back's own code.
  void SetWritingBack(bool on) { writing_back_ = on; }

  // The exit code of a failure now: the write-back's, the call's, or the set-up's.
  int FailureCode() const {
    return writing_back_ ? exit_code::kWriteBackFailed
           : started_up_ ? exit_code::kRunTimeFailure
                         : exit_code::kSetupFailed;
  }
  // What a normal end of the program exits with; a set-up failure or a failed write-back
  // changes it without ending the exit's course.
  int EndCode() const { return end_code_; }
  void SetEndCode(int code) { end_code_ = code; }

  // A run-time failure that did not end the door, logged by the exit.
  void NotePendingFailure(int16_t number, int16_t checkpoint) {
    pending_failure_ = std::make_pair(number, checkpoint);
  }
  const std::optional<std::pair<int16_t, int16_t>>& PendingFailure() const {
    return pending_failure_;
  }

 private:
  bool started_up_ = false;
  bool door_started_ = false;
  bool carrier_lost_ = false;
  bool ending_ = false;
  bool in_carrier_loss_ = false;
  bool writing_back_ = false;
  int end_code_ = exit_code::kCallEnded;
  std::optional<std::pair<int16_t, int16_t>> pending_failure_;
};

}  // namespace lintel
