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

enum Forms { W = 1, P = 2, WP = 3 };

struct Row {
  const wchar_t* name;
  Forms forms;
  // The class is built and registers itself.  Flip a row to true when its class arrives; the
  // test then insists that the name resolves.
  bool built;
};

// Every name the factory accepts, with its forms.
const Row kRows[] = {
    {L"CArea", WP, true},           {L"MText", WP, true},           {L"MPicture", WP, true},
    {L"CPhotoFrame", WP, false},    {L"CSliderPicture", WP, false}, {L"CGifPicture", WP, true},
    {L"MProgress", WP, true},       {L"MSlider", WP, true},         {L"LightSlider", WP, true},
    {L"DPISlider", WP, true},      {L"MLevelCtrl", WP, false},     {L"MButton", WP, true},
    {L"CImageButton", WP, true},    {L"CTextButton", WP, false},    {L"CCheckButton", WP, true},
    {L"CRadioButton", WP, true},    {L"CSelectButton", WP, true},   {L"CColorButton", WP, true},
    {L"MSpinButton", WP, false},    {L"CSpinButton", WP, false},    {L"CSwitchButton", WP, true},
    {L"CIconButton", WP, true},     {L"CTimerButton", WP, false},   {L"CHelpButton", WP, false},
    {L"MEdit", WP, true},          {L"MRichEdit", WP, false},      {L"MEditEx", WP, false},
    {L"MComboBox", WP, true},      {L"MTabCtrl", WP, true},        {L"MTabLayout", WP, true},
    {L"MListBox", WP, true},       {L"DListBox", WP, true},       {L"MPalette", WP, true},
    {L"CColorPalette", WP, true},  {L"CColorSelect", WP, true},   {L"CirclePalette", WP, true},
    {L"CComboBoxList", W, true},   {L"MenuItem", WP, true},        {L"TextCheckButton", W, false},
    {L"CDeviceState", W, true},     {L"BatteryCtrl", W, true},      {L"CDeviceList", WP, true},
    {L"CTabCtrl1", W, false},       {L"UpgradeButton", P, false},   {L"DownloadButton", P, false},
    {L"MacroList", P, true},       {L"CRecordList", P, true},     {L"DPIControl", P, true},
    {L"LongPressButton", P, false}, {L"MouseKeyCtrl", P, true},    {L"MouseCtrl", P, true},
    {L"ColorButtonEx", P, false},   {L"MComboBox2", P, true},      {L"MButton2", P, true},
    {L"MButton3", P, true},         {L"PaletteBar", P, true},      {L"NumberEdit", P, true},
    {L"NumberEdit2", P, true},     {L"ReporteCtrl", P, true},     {L"KeyFuncType", P, true},
    {L"CRoundArea", WP, true},      {L"KeyFuncValue", P, true},
};

class NullParent : public MObject {};

class Plain : public MControlFont {
 public:
  Plain(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
      : MControlFont(parent, id, rect, title, visible, enabled) {}
  void DrawControl(gfx::HDC&, CRect) override {}
};

TEST(ControlFactory, EveryClassNameResolvesWhenBuiltAndOnlyInItsForms) {
  NullParent parent;
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.name, row.name + std::wcslen(row.name)));
    EXPECT_EQ(ControlFactory::Accepts(ControlFactory::kWindow, row.name), (row.forms & W) != 0);
    EXPECT_EQ(ControlFactory::Accepts(ControlFactory::kContainer, row.name), (row.forms & P) != 0);
    if (row.built) {
      EXPECT_TRUE(ControlFactory::IsRegistered(row.name)) << "a built class must register itself";
    } else if (std::wstring(row.name) != L"DPIControl") {  // other tests may stand in for it
      EXPECT_FALSE(ControlFactory::IsRegistered(row.name)) << "the class exists now: flip its row to built";
    }
    for (auto form : {ControlFactory::kWindow, ControlFactory::kContainer}) {
      const bool accepted = (row.forms & (form == ControlFactory::kWindow ? W : P)) != 0;
      std::unique_ptr<MControl> made(
          ControlFactory::Create(form, row.name, &parent, 9, CRect(0, 0, 10, 10), L"title", 1, 1));
      if (!accepted) {
        EXPECT_EQ(made, nullptr);
      } else if (row.built) {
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
  std::unique_ptr<MControl> item(
      ControlFactory::Create(ControlFactory::kWindow, L"MenuItem", &parent, 3, CRect(), L"Open", 1, 0));
  auto* font = dynamic_cast<MControlFont*>(item.get());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetTitle(), L"Open");
  EXPECT_EQ(item->IsEnabled(), 1);
  EXPECT_EQ(std::wstring(item->GetClassNameW()), L"MenuItem");
}

}  // namespace
