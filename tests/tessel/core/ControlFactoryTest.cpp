// The control factory: every class name of both forms, which of them are built, the forms that
// accept them and the arguments they pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MControlFont.h"

namespace {

using namespace Tessel;

// Bit flags: W for the window form, P for the container form, WP for both.
enum Forms { W = 1, P = 2, WP = 3 };

struct Row {
  const wchar_t* name;
  Forms forms;
};

// Every name the factory accepts, with its forms.
const Row kRows[] = {
    {L"CArea", WP},          {L"MText", WP},         {L"MPicture", WP},       {L"CPhotoFrame", WP},
    {L"CSliderPicture", WP}, {L"CGifPicture", WP},   {L"MProgress", WP},      {L"MSlider", WP},
    {L"LightSlider", WP},    {L"DPISlider", WP},     {L"MLevelCtrl", WP},     {L"MButton", WP},
    {L"CImageButton", WP},   {L"CTextButton", WP},   {L"CCheckButton", WP},   {L"CRadioButton", WP},
    {L"CSelectButton", WP},  {L"CColorButton", WP},  {L"MSpinButton", WP},    {L"CSpinButton", WP},
    {L"CSwitchButton", WP},  {L"CIconButton", WP},   {L"CTimerButton", WP},   {L"CHelpButton", WP},
    {L"MEdit", WP},          {L"MRichEdit", WP},     {L"MEditEx", WP},        {L"MComboBox", WP},
    {L"MTabCtrl", WP},       {L"MTabLayout", WP},    {L"MListBox", WP},       {L"DListBox", WP},
    {L"MPalette", WP},       {L"CColorPalette", WP}, {L"CColorSelect", WP},   {L"CirclePalette", WP},
    {L"CComboBoxList", W},   {L"MenuItem", WP},      {L"TextCheckButton", W}, {L"CDeviceState", W},
    {L"BatteryCtrl", W},     {L"CDeviceList", WP},   {L"CTabCtrl1", W},       {L"UpgradeButton", P},
    {L"DownloadButton", P},  {L"MacroList", P},      {L"CRecordList", P},     {L"DPIControl", P},
    {L"LongPressButton", P}, {L"MouseKeyCtrl", P},   {L"MouseCtrl", P},       {L"ColorButtonEx", P},
    {L"MComboBox2", P},      {L"MButton2", P},       {L"MButton3", P},        {L"PaletteBar", P},
    {L"NumberEdit", P},      {L"NumberEdit2", P},    {L"ReporteCtrl", P},     {L"KeyFuncType", P},
    {L"CRoundArea", WP},     {L"KeyFuncValue", P},
};

// A bare parent whose only role is to have an address that the made controls must report back.
class NullParent : public MObject {};

// A minimal font control with an empty draw, used as a constructor to offer to Register.
class Plain : public MControlFont {
 public:
  Plain(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
      : MControlFont(parent, id, rect, title, visible, enabled) {}
  void DrawControl(gfx::HDC&, CRect) override {}
};

TEST(ControlFactory, EveryClassNameResolvesInItsFormsOnly) {
  NullParent parent;
  for (const Row& row : kRows) {
    // Narrows the wide name by code unit for the trace, which is enough for these ASCII names.
    SCOPED_TRACE(std::string(row.name, row.name + std::wcslen(row.name)));
    // Accepts must match the row's bits exactly in each form, both when the name is accepted and
    // when it is refused.
    EXPECT_EQ(ControlFactory::Accepts(ControlFactory::kWindow, row.name), (row.forms & W) != 0);
    EXPECT_EQ(ControlFactory::Accepts(ControlFactory::kContainer, row.name), (row.forms & P) != 0);
    // Every name counts as registered, whichever forms accept it.
    EXPECT_TRUE(ControlFactory::IsRegistered(row.name)) << "every class registers itself";
    for (auto form : {ControlFactory::kWindow, ControlFactory::kContainer}) {
      const bool accepted = (row.forms & (form == ControlFactory::kWindow ? W : P)) != 0;
      // The caller owns what Create returns; a form that does not accept the name yields nullptr,
      // and an accepted one passes the id 9 and the parent through.
      std::unique_ptr<MControl> made(
          ControlFactory::Create(form, row.name, &parent, 9, CRect(0, 0, 10, 10), L"title", 1, 1));
      if (!accepted) {
        EXPECT_EQ(made, nullptr);
      } else {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetControlID(), 9u);
        EXPECT_EQ(made->GetParantObject(), &parent);
      }
    }
  }
}

TEST(ControlFactory, TheTablesAreComplete) {
  // Nothing in the factory's tables is missing from the rows above, and the order of each
  // form starts with CArea and ends as described.
  for (auto form : {ControlFactory::kWindow, ControlFactory::kContainer}) {
    // Every name in each form's table must appear in kRows; both tables start with CArea but end
    // with different names.
    const auto names = ControlFactory::ClassNames(form);
    for (const std::wstring& name : names) {
      const bool listed = std::any_of(std::begin(kRows), std::end(kRows), [&](const Row& r) { return name == r.name; });
      EXPECT_TRUE(listed) << std::string(name.begin(), name.end());
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), L"CArea");
  }
  EXPECT_EQ(ControlFactory::ClassNames(ControlFactory::kWindow).back(), L"CRoundArea");
  EXPECT_EQ(ControlFactory::ClassNames(ControlFactory::kContainer).back(), L"KeyFuncValue");
}

TEST(ControlFactory, UnknownNamesAndDuplicateRegistrations) {
  NullParent parent;
  // An empty name, a null name, a name in the wrong case and the base class name all give nullptr,
  // so the lookup is exact and case-sensitive.
  EXPECT_EQ(ControlFactory::Create(ControlFactory::kWindow, L"", &parent, 1, CRect(), L"", 1, 1), nullptr);
  EXPECT_EQ(ControlFactory::Create(ControlFactory::kWindow, nullptr, &parent, 1, CRect(), L"", 1, 1), nullptr);
  EXPECT_EQ(ControlFactory::Create(ControlFactory::kWindow, L"menuitem", &parent, 1, CRect(), L"", 1, 1), nullptr);
  EXPECT_EQ(ControlFactory::Create(ControlFactory::kWindow, L"MControl", &parent, 1, CRect(), L"", 1, 1), nullptr);
  // Only names of the tables register, and only once.
  EXPECT_FALSE(ControlFactory::Register(L"NotAControl", &ConstructControl<Plain>));
  EXPECT_FALSE(ControlFactory::Register(L"MenuItem", &ConstructControl<Plain>));
}

TEST(ControlFactory, TheRowDecidesTitleAndEnabled) {
  // MenuItem takes the title and is always enabled.
  NullParent parent;
  // MenuItem is asked for with enabled 0 and still comes out enabled, with the given title and its
  // own class name.
  std::unique_ptr<MControl> item(
      ControlFactory::Create(ControlFactory::kWindow, L"MenuItem", &parent, 3, CRect(), L"Open", 1, 0));
  auto* font = dynamic_cast<MControlFont*>(item.get());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetTitle(), L"Open");
  EXPECT_EQ(item->IsEnabled(), 1);
  EXPECT_EQ(std::wstring(item->GetClassNameW()), L"MenuItem");
}

}  // namespace
