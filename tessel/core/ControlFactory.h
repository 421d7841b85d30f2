// The control factory: controls are created by class name, in two forms — the window form
// (MDialog, MPopupWnd, MenuWnd through their PaintManager) and the container form (MPanel and
// its subclasses).  The accepted names, which form accepts each and which of (title, visible,
// enabled) each passes on are fixed in ControlFactory.cpp; a name is looked up exactly
// (case-sensitive).
//
// Each control class registers its constructor once, in its own .cpp, inside namespace Tessel:
//
//   TESSEL_REGISTER_CONTROL(MButton);
//
// The macro makes a static registrar object; since tessel is a shared library every object file
// of it is linked in and the registrars run when the library is loaded.  (A static library
// would need the objects kept, e.g. with --whole-archive.)  The constructor is picked from the
// ones the class has, in this order:
//   (MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
//   (MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible)
//   (MObject* parent, unsigned id, CRect rect, int visible, int enabled)
//   (MObject* parent, unsigned id, CRect rect, int visible)
// The factory passes the title only to classes whose row takes one (null otherwise), and the
// enabled value the row gives (the argument, or the fixed 1 or 0).  A name that is not in the
// tables cannot be registered; a name registered twice keeps its first constructor.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "tessel/core/CRect.h"

namespace Tessel {

class MControl;
class MObject;

using ControlCreator = MControl* (*)(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                                     int enabled);

class ControlFactory {
 public:
  enum Form { kWindow = 1, kContainer = 2 };

  ControlFactory() = delete;

  // False when the name is not in the tables or is already registered.
  static bool Register(const wchar_t* className, ControlCreator creator);
  static bool IsRegistered(const wchar_t* className);
  // The name is in the table of that form.
  static bool Accepts(Form form, const wchar_t* className);
  // A new control, not yet attached to a window (no manager, response as constructed); null for
  // an empty name, a name the form does not accept, or a class not registered (yet).
  static MControl* Create(Form form, const wchar_t* className, MObject* parent, unsigned id, CRect rect,
                          const wchar_t* title, int visible, int enabled);
  // Every name of a form, in the order the form compares them.
  static std::vector<std::wstring> ClassNames(Form form);
};

template <class T>
MControl* ConstructControl(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled) {
  if constexpr (std::is_constructible_v<T, MObject*, unsigned, CRect, const wchar_t*, int, int>) {
    return new T(parent, id, rect, title, visible, enabled);
  } else if constexpr (std::is_constructible_v<T, MObject*, unsigned, CRect, const wchar_t*, int>) {
    return new T(parent, id, rect, title, visible);
  } else if constexpr (std::is_constructible_v<T, MObject*, unsigned, CRect, int, int>) {
    return new T(parent, id, rect, visible, enabled);
  } else {
    static_assert(std::is_constructible_v<T, MObject*, unsigned, CRect, int>,
                  "a factory control needs one of the constructors listed in ControlFactory.h");
    return new T(parent, id, rect, visible);
  }
}

}  // namespace Tessel

#define TESSEL_REGISTER_CONTROL(Class)                                  \
  [[maybe_unused]] static const bool kTesselControlRegistered_##Class = \
      ::Tessel::ControlFactory::Register(L"" #Class, &::Tessel::ConstructControl<Class>)
