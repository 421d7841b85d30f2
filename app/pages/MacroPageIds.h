// The controls, messages and texts of the macro page (the model's macro library and the event
// editor of the selected macro).
#pragma once

namespace macro_id {

inline constexpr unsigned kBackground = 113;
inline constexpr unsigned kTitle = 115;
inline constexpr unsigned kList = 119;
inline constexpr unsigned kNew = 120;
inline constexpr unsigned kImport = 121;
inline constexpr unsigned kExport = 122;
inline constexpr unsigned kEvents = 131;
inline constexpr unsigned kDeleteEvent = 133;
inline constexpr unsigned kDeleteAllEvents = 134;
inline constexpr unsigned kCounter = 135;
inline constexpr unsigned kRecord = 138;
inline constexpr unsigned kNoDelay = 140;
inline constexpr unsigned kRecordedDelay = 141;
inline constexpr unsigned kUniformDelay = 142;
inline constexpr unsigned kUniformDelayEdit = 144;
inline constexpr unsigned kInsertPosition = 147;
inline constexpr unsigned kInsertKey = 148;
inline constexpr unsigned kInsertButton = 149;
inline constexpr unsigned kInsertWheel = 150;
inline constexpr unsigned kInsertDelay = 151;
inline constexpr unsigned kKeyEdit = 152;
inline constexpr unsigned kDelayEdit = 153;
inline constexpr unsigned kButtonCombo = 154;
inline constexpr unsigned kInsert = 155;

// The menus' messages (posted to the main window, lParam the chosen item).
inline constexpr unsigned kMsgListMenu = 1709;    // 101 duplicate, 102 delete, 103 rename
inline constexpr unsigned kMsgInsertMenu = 1710;  // 101 key pair, 102 button pair
inline constexpr unsigned kMsgMoveMenu = 1711;    // 100 top, 101 up, 102 down, 103 bottom, 104 delete all
inline constexpr long kItemDuplicate = 101;
inline constexpr long kItemDelete = 102;
inline constexpr long kItemRename = 103;
inline constexpr long kItemInsertKeyPair = 101;
inline constexpr long kItemInsertButtonPair = 102;
inline constexpr long kItemToTop = 100;
inline constexpr long kItemUp = 101;
inline constexpr long kItemDown = 102;
inline constexpr long kItemToBottom = 103;
inline constexpr long kItemDeleteAll = 104;

}  // namespace macro_id

namespace macro_text {

inline constexpr int kCopy = 31;
inline constexpr int kDelete = 30;
inline constexpr int kInsert = 39;
inline constexpr int kImport = 26;  // also the suffix of imported macros' names
inline constexpr int kMacro = 351;  // the prefix of new macro names, shown for stored prefixes
inline constexpr int kDuplicate = 405;
inline constexpr int kBefore = 411;
inline constexpr int kAfter = 412;
inline constexpr int kFirstButton = 106;  // 106 ... 110: left, right, middle, forward, back
inline constexpr int kUniformDelayTitle = 363;
inline constexpr int kUniformDelayRange = 420;
inline constexpr int kRecordingTitle = 421;
inline constexpr int kStartRecording = 358;
inline constexpr int kStopRecording = 359;
inline constexpr int kSelectMacroFirst = 387;
inline constexpr int kCaptureRefused = 1401;
inline constexpr int kCaptureOwnWindowOnly = 1402;
inline constexpr int kTooManyEvents = 422;
inline constexpr int kKeyTip = 423;
inline constexpr int kNoKeyToInsert = 424;
inline constexpr int kMoveToTop = 425;  // 425 ... 428: top, up, down, bottom
inline constexpr int kDeleteAll = 404;
inline constexpr int kInsertKeyPair = 429;
inline constexpr int kInsertButtonPair = 430;
inline constexpr int kRename = 431;

}  // namespace macro_text
