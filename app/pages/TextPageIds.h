// The controls and texts of the text page (the library of texts a button can type).
#pragma once

namespace text_id {

inline constexpr unsigned kBackground = 156;
inline constexpr unsigned kCaption = 157;
inline constexpr unsigned kTitle = 158;
inline constexpr unsigned kListArea = 159;
inline constexpr unsigned kListLabel = 160;
inline constexpr unsigned kListFrame = 161;
inline constexpr unsigned kList = 162;
inline constexpr unsigned kNew = 163;
inline constexpr unsigned kDelete = 164;
inline constexpr unsigned kContentArea = 165;
inline constexpr unsigned kContentLabel = 166;
inline constexpr unsigned kContentFrame = 167;
inline constexpr unsigned kContent = 168;
inline constexpr unsigned kCharacterMap = 169;
inline constexpr unsigned kClear = 170;
inline constexpr unsigned kSave = 171;
inline constexpr unsigned kCounter = 172;

}  // namespace text_id

namespace text_text {

inline constexpr int kTitle = 450;
inline constexpr int kNewName = 454;  // "Text": new entries are "<n> Text"
inline constexpr int kNoCharacterMap = 455;
inline constexpr int kTypingNeedsX11 = 456;
inline constexpr int kFirstSampleName = 460;
inline constexpr int kSecondSampleName = 461;
inline constexpr int kFirstSampleContent = 470;
inline constexpr int kSecondSampleContent = 471;

}  // namespace text_text
