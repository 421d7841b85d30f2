/*
 * Implements radio-button grouping on top of CCheckButton. GetGroupMembers gathers the siblings
 * that share this control's exact class name and group name. OnUserToggle checks this button and
 * then has UncheckGroup clear the rest of the group. Because the class names must match exactly,
 * "RadioButton" and "CSelectButton" controls never join the same group.
 */
#include "tessel/controls/CRadioButton.h"

#include <cwchar>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CRadioButton);

CRadioButton::CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

const wchar_t* CRadioButton::GetClassNameW() {
  return L"RadioButton";
}

// Uses the parent control's children when the parent is an MControl, and the manager's top-level
// controls otherwise; with neither, the result is empty.
std::vector<CRadioButton*> CRadioButton::GetGroupMembers() {
  std::vector<MControl*> siblings;
  if (auto* parent = dynamic_cast<MControl*>(m_parent)) {
    siblings = parent->GetControls();
  } else if (m_manager != nullptr) {
    siblings = m_manager->GetControls();
  }
  std::vector<CRadioButton*> members;
  const wchar_t* myClass = GetClassNameW();
  for (MControl* sibling : siblings) {
    if (sibling == this || std::wcscmp(sibling->GetClassNameW(), myClass) != 0) continue;
    auto* radio = dynamic_cast<CRadioButton*>(sibling);
    if (radio != nullptr && radio->m_groupName == m_groupName) members.push_back(radio);
  }
  return members;
}

void CRadioButton::UncheckGroup() {
  for (CRadioButton* member : GetGroupMembers()) {
    if (member->GetCheck()) member->SetCheck(0);
  }
}

// Clicking an already checked button returns 0 and changes nothing; otherwise the check is set
// before the group is cleared, and 1 reports the change.
int CRadioButton::OnUserToggle(int) {
  if (m_check) return 0;
  m_check = 1;
  UncheckGroup();
  return 1;
}

}  // namespace Tessel
