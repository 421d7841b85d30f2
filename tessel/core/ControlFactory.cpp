/*
 * Maps control class names to constructors using two fixed tables, one per form, and a
 * process-wide registry that TESSEL_REGISTER_CONTROL fills. Register takes only names found in
 * either table. Create checks the name against the table of the requested form, then fetches the
 * registered constructor, then uses the row's Args to choose whether the title is passed and which
 * enabled value the constructor gets. The tables are constants; the registry map is the only
 * shared state, and its mutex guards it.
 */
#include "tessel/core/ControlFactory.h"

#include <cwchar>
#include <map>
#include <mutex>

#include "tessel/core/MControl.h"

namespace Tessel {
namespace {

// Which of (title, visible, enabled) a class takes from the call.
enum class Args {
  TitleVisibleEnabled,  // title, visible, enabled
  VisibleEnabled,       // visible, enabled
  TitleVisibleOff,      // title, visible; enabled fixed 0 (the class sets it)
  Visible,              // visible; a container that is always enabled
  VisibleOn,            // visible, 1
  TitleVisibleOn,       // title, visible, 1
};

// A table entry; name points at a wide string literal that lives for the whole program.
struct Row {
  const wchar_t* name;
  Args args;
};

// The window form, in the order it compares names: CArea first, CRoundArea last.
constexpr Row kWindowRows[] = {
    {L"CArea", Args::VisibleOn},
    {L"MText", Args::TitleVisibleOff},
    {L"MPicture", Args::VisibleEnabled},
    {L"CPhotoFrame", Args::VisibleEnabled},
    {L"CSliderPicture", Args::VisibleEnabled},
    {L"CGifPicture", Args::VisibleEnabled},
    {L"MProgress", Args::VisibleEnabled},
    {L"MSlider", Args::VisibleEnabled},
    {L"LightSlider", Args::VisibleEnabled},
    {L"DPISlider", Args::VisibleEnabled},
    {L"MLevelCtrl", Args::VisibleEnabled},
    {L"MButton", Args::TitleVisibleEnabled},
    {L"CImageButton", Args::TitleVisibleEnabled},
    {L"CTextButton", Args::TitleVisibleEnabled},
    {L"CCheckButton", Args::TitleVisibleEnabled},
    {L"CRadioButton", Args::TitleVisibleEnabled},
    {L"CSelectButton", Args::TitleVisibleEnabled},
    {L"CColorButton", Args::VisibleEnabled},
    {L"MSpinButton", Args::VisibleEnabled},
    {L"CSpinButton", Args::VisibleEnabled},
    {L"CSwitchButton", Args::VisibleEnabled},
    {L"CIconButton", Args::TitleVisibleEnabled},
    {L"CTimerButton", Args::TitleVisibleEnabled},
    {L"CHelpButton", Args::TitleVisibleEnabled},
    {L"MEdit", Args::TitleVisibleEnabled},
    {L"MRichEdit", Args::TitleVisibleEnabled},
    {L"MEditEx", Args::TitleVisibleEnabled},
    {L"MComboBox", Args::VisibleEnabled},
    {L"MTabCtrl", Args::VisibleEnabled},
    {L"MTabLayout", Args::Visible},
    {L"MListBox", Args::Visible},
    {L"DListBox", Args::Visible},
    {L"MPalette", Args::Visible},
    {L"CColorPalette", Args::Visible},
    {L"CColorSelect", Args::Visible},
    {L"CirclePalette", Args::VisibleOn},
    {L"CComboBoxList", Args::VisibleOn},
    {L"MenuItem", Args::TitleVisibleOn},
    {L"TextCheckButton", Args::TitleVisibleOn},
    {L"CDeviceState", Args::TitleVisibleOn},
    {L"BatteryCtrl", Args::VisibleOn},
    {L"CDeviceList", Args::VisibleOn},
    {L"CTabCtrl1", Args::VisibleOn},
    {L"CRoundArea", Args::VisibleOn},
};

// The container form: CArea first; its tail in the order UpgradeButton ... KeyFuncValue.
constexpr Row kContainerRows[] = {
    {L"CArea", Args::VisibleOn},
    {L"MText", Args::TitleVisibleOff},
    {L"MPicture", Args::VisibleEnabled},
    {L"CPhotoFrame", Args::VisibleEnabled},
    {L"CSliderPicture", Args::VisibleEnabled},
    {L"CGifPicture", Args::VisibleEnabled},
    {L"MProgress", Args::VisibleEnabled},
    {L"MSlider", Args::VisibleEnabled},
    {L"LightSlider", Args::VisibleEnabled},
    {L"DPISlider", Args::VisibleEnabled},
    {L"MLevelCtrl", Args::VisibleEnabled},
    {L"MButton", Args::TitleVisibleEnabled},
    {L"CImageButton", Args::TitleVisibleEnabled},
    {L"CTextButton", Args::TitleVisibleEnabled},
    {L"CCheckButton", Args::TitleVisibleEnabled},
    {L"CRadioButton", Args::TitleVisibleEnabled},
    {L"CSelectButton", Args::TitleVisibleEnabled},
    {L"CColorButton", Args::VisibleEnabled},
    {L"MSpinButton", Args::VisibleEnabled},
    {L"CSpinButton", Args::VisibleEnabled},
    {L"CSwitchButton", Args::VisibleEnabled},
    {L"CIconButton", Args::TitleVisibleEnabled},
    {L"CTimerButton", Args::TitleVisibleEnabled},
    {L"CHelpButton", Args::TitleVisibleEnabled},
    {L"MEdit", Args::TitleVisibleEnabled},
    {L"MRichEdit", Args::TitleVisibleEnabled},
    {L"MEditEx", Args::TitleVisibleEnabled},
    {L"MComboBox", Args::VisibleEnabled},
    {L"MTabCtrl", Args::VisibleEnabled},
    {L"MTabLayout", Args::Visible},
    {L"MListBox", Args::Visible},
    {L"DListBox", Args::Visible},
    {L"MPalette", Args::Visible},
    {L"CColorPalette", Args::Visible},
    {L"CColorSelect", Args::Visible},
    {L"CirclePalette", Args::VisibleOn},
    {L"MenuItem", Args::TitleVisibleOn},
    {L"UpgradeButton", Args::TitleVisibleOn},
    {L"DownloadButton", Args::TitleVisibleOn},
    {L"MacroList", Args::Visible},
    {L"CRecordList", Args::Visible},
    {L"DPIControl", Args::VisibleOn},
    {L"LongPressButton", Args::TitleVisibleOn},
    {L"MouseKeyCtrl", Args::Visible},
    {L"MouseCtrl", Args::Visible},
    {L"ColorButtonEx", Args::TitleVisibleOn},
    {L"MComboBox2", Args::VisibleOn},
    {L"MButton2", Args::VisibleOn},
    {L"MButton3", Args::VisibleOn},
    {L"PaletteBar", Args::Visible},
    {L"NumberEdit", Args::Visible},
    {L"NumberEdit2", Args::Visible},
    {L"CDeviceList", Args::VisibleOn},
    {L"ReporteCtrl", Args::Visible},
    {L"KeyFuncType", Args::VisibleOn},
    {L"CRoundArea", Args::VisibleOn},
    {L"KeyFuncValue", Args::VisibleOn},
};

// Scans in table order, so a name listed twice would resolve to its earlier row; the match is
// exact and case-sensitive.
template <std::size_t N>
const Row* Find(const Row (&rows)[N], const wchar_t* name) {
  for (const Row& row : rows) {
    if (std::wcscmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

const Row* FindRow(ControlFactory::Form form, const wchar_t* name) {
  // A null or empty name is rejected here, so wcscmp is never handed a null pointer.
  if (name == nullptr || *name == 0) return nullptr;
  // Only kWindow selects the window table; every other value, kContainer included, searches the
  // container table.
  return form == ControlFactory::kWindow ? Find(kWindowRows, name) : Find(kContainerRows, name);
}

struct Registry {
  std::mutex lock;
  std::map<std::wstring, ControlCreator> creators;
};

// The registry is a function-local static, built on the first call. Registrars running during
// static initialization of other object files therefore find it ready, whatever order those files
// initialize in.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool ControlFactory::Register(const wchar_t* className, ControlCreator creator) {
  if (creator == nullptr) return false;
  // A name in either table is enough, and null names fail here. The one registration serves both
  // forms, but Create still refuses a form whose table lacks the name.
  if (FindRow(kWindow, className) == nullptr && FindRow(kContainer, className) == nullptr) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  // emplace leaves an existing entry untouched and reports false, so the first constructor
  // registered for a name stays.
  return r.creators.emplace(className, creator).second;
}

bool ControlFactory::IsRegistered(const wchar_t* className) {
  // The null check comes first because the lookup below builds a std::wstring from the pointer.
  if (className == nullptr) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Checks the registry only, so a registered name may still be refused by one of the forms.
  return r.creators.count(className) != 0;
}

bool ControlFactory::Accepts(Form form, const wchar_t* className) {
  return FindRow(form, className) != nullptr;
}

MControl* ControlFactory::Create(Form form, const wchar_t* className, MObject* parent, unsigned id, CRect rect,
                                 const wchar_t* title, int visible, int enabled) {
  const Row* row = FindRow(form, className);
  // The form's table is consulted before the registry, so "UpgradeButton" asked for in the window
  // form yields null even when it is registered.
  if (row == nullptr) return nullptr;
  ControlCreator creator = nullptr;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.creators.find(className);
    if (it == r.creators.end()) return nullptr;
    creator = it->second;
  }
  // t stays null for rows that take no title, so the caller's title is dropped for those classes.
  const wchar_t* t = nullptr;
  int e = enabled;
  // Examples: "MText" passes the title and forces enabled to 0; "MTabLayout" passes no title and
  // forces enabled to 1; "MButton" passes the title and the caller's enabled unchanged.
  switch (row->args) {
    case Args::TitleVisibleEnabled:
      t = title;
      break;
    case Args::VisibleEnabled:
      break;
    case Args::TitleVisibleOff:
      t = title;
      e = 0;
      break;
    case Args::Visible:
    case Args::VisibleOn:
      e = 1;
      break;
    case Args::TitleVisibleOn:
      t = title;
      e = 1;
      break;
  }
  // A creator from TESSEL_REGISTER_CONTROL is ConstructControl, which calls the widest constructor
  // the class has; a class without a title parameter never sees t.
  return creator(parent, id, rect, t, visible, e);
}

std::vector<std::wstring> ControlFactory::ClassNames(Form form) {
  // Copies the names in table order, which is the order Find compares them in.
  std::vector<std::wstring> names;
  if (form == kWindow) {
    for (const Row& row : kWindowRows) names.emplace_back(row.name);
  } else {
    for (const Row& row : kContainerRows) names.emplace_back(row.name);
  }
  return names;
}

}  // namespace Tessel
