// The call's phase on its own: which exit code a failure gets, and the exit and the carrier
// path each taken once.
#include "lintel/call/call_phase.h"

#include <gtest/gtest.h>

namespace {

using lintel::CallPhase;
namespace exit_code = lintel::exit_code;

TEST(CallPhase, AFailureGetsTheCodeOfThePhaseItCameIn) {
  CallPhase phase;
  EXPECT_EQ(phase.FailureCode(), exit_code::kSetupFailed);
  phase.StartUpDone();
  EXPECT_EQ(phase.FailureCode(), exit_code::kRunTimeFailure);
  phase.SetWritingBack(true);
  EXPECT_EQ(phase.FailureCode(), exit_code::kWriteBackFailed);
  phase.SetWritingBack(false);
  EXPECT_EQ(phase.FailureCode(), exit_code::kRunTimeFailure);
  EXPECT_EQ(phase.EndCode(), exit_code::kCallEnded);
}

TEST(CallPhase, TheExitAndTheCarrierPathAreEachTakenOnce) {
  CallPhase lost;
  EXPECT_TRUE(lost.ActsOnCarrierLoss());
  lost.BeginCarrierLoss();
  EXPECT_FALSE(lost.ActsOnCarrierLoss());  // the carrier path's own output loses no more

  CallPhase ending;
  EXPECT_TRUE(ending.BeginEnding());
  EXPECT_FALSE(ending.BeginEnding());
  EXPECT_FALSE(ending.ActsOnCarrierLoss());  // the exit writes back anyway
}

}  // namespace
