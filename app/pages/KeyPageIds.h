// The controls and texts of the key assignment page (which function each mouse button has).
#pragma once

namespace key_id {

// Control ids of the key page; KeyPage hands kCaptureField to its KeyCaptureField so that field's
// messages carry this id.
inline constexpr unsigned kTypeList = 69;
inline constexpr unsigned kTypeCaption = 70;
inline constexpr unsigned kFirstCombo = 71;
inline constexpr unsigned kSecondCombo = 72;
inline constexpr unsigned kNameField = 73;
inline constexpr unsigned kValueList = 74;
inline constexpr unsigned kApply = 75;
inline constexpr unsigned kRestore = 76;
inline constexpr unsigned kCaptureField = 77;
inline constexpr unsigned kToggleCtrl = 78;
inline constexpr unsigned kToggleWin = 79;
inline constexpr unsigned kToggleAlt = 80;
inline constexpr unsigned kToggleShift = 81;
inline constexpr unsigned kMousePicture = 82;
inline constexpr unsigned kMacroLink = 88;
inline constexpr unsigned kPlayModeLabel = 89;
// The play-mode radios fill every id up to one below kRepeatCount, so a new control cannot take a
// number in that span.
inline constexpr unsigned kPlayRadioFirst = 90;  // 90 .. 93
inline constexpr unsigned kRepeatCount = 94;
inline constexpr unsigned kChooseProgram = 95;

}  // namespace key_id

namespace key_text {

// Text ids are int, unlike the unsigned control ids. In the kDefault pair the text id is one below
// the title, the reverse of the kFirstButton pair.
inline constexpr int kFirstButtonTitle = 608;
inline constexpr int kFirstButtonText = 609;
inline constexpr int kDefaultTitle = 753;
inline constexpr int kDefaultText = 752;
inline constexpr int kNoReferenceLeft = 1403;

}  // namespace key_text
