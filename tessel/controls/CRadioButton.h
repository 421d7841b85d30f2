// A radio button: a check box whose click only checks it, and which belongs to a group — the
// siblings (children of the same parent, or the window's top-level controls when the parent is
// the window) with the same class name and the same group name (case-sensitive, empty by
// default).  When the user checks a member every other member of its group is unchecked and
// redrawn.  A click that checks it sends NOTIFY_CLICKED; the keyboard sends NOTIFY_KEY_CHECK.
#pragma once

#include <vector>

#include "tessel/controls/CCheckButton.h"

namespace Tessel {

class CRadioButton : public CCheckButton {
 public:
  CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

  const wchar_t* GetClassNameW() override;

  void SetGroupName(CString name) { m_groupName = std::move(name); }
  CString GetGroupName() const { return m_groupName; }
  // The other members of this control's group, in sibling order.
  std::vector<CRadioButton*> GetGroupMembers();
  // Unchecks every other member of the group (each redraws).
  void UncheckGroup();

 protected:
  int OnUserToggle(int fromKeyboard) override;

  CString m_groupName;
};

}  // namespace Tessel
