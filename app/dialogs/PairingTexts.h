// The language texts of receiver pairing.
#pragma once

namespace pairing_text {

// Ids for the language texts the pairing dialog looks up by number; they are ids, not an ordered
// range, so the gaps carry no meaning.
inline constexpr int kTitle = 700;
inline constexpr int kHeading = 702;
inline constexpr int kStepPlugIn = 706;
inline constexpr int kStepSwitchOn = 707;
inline constexpr int kStepWait = 708;
inline constexpr int kPairing = 726;
inline constexpr int kPaired = 727;
inline constexpr int kNoAnswer = 728;
inline constexpr int kNoMouseFound = 729;
inline constexpr int kNoReceiver = 730;
inline constexpr int kCloseTip = 5;

}  // namespace pairing_text
