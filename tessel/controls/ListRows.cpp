/*
 * Small helpers shared by the list controls.
 */
#include "tessel/controls/ListRows.h"

#include <algorithm>
#include <cmath>

#include "tessel/core/PaintManager.h"

namespace Tessel::ListRows {

namespace {

constexpr COLORREF kEditText = 0xFFFFFF;
constexpr COLORREF kEditBack = 0x3B2D21;

}  // namespace

int Scaled(float scale, int value) {
  return static_cast<int>(std::lround(static_cast<double>(scale) * value));
}

// rowHeight must be above 0. Example: scrollY 45, view 100, rows 30, count 10 gives first 1 and
// last 1 + 129 / 30 = 5; an empty list gives last -1.
void VisibleRange(int scrollY, int viewHeight, int rowHeight, int count, int& first, int& last) {
  first = std::max(0, scrollY / rowHeight);
  last = std::min(count - 1, first + (viewHeight + rowHeight - 1) / rowHeight);
}

void ShiftAfterDelete(int& row, int deleted) {
  if (row == deleted) {
    row = -1;
  } else if (row > deleted) {
    --row;
  }
}

ImgResInfo* CachedImage(PaintManager* manager, const wchar_t* file, int frameCount) {
  if (manager == nullptr || file == nullptr || *file == 0) return nullptr;
  ImgResInfo* info = manager->AddImgResInfo(file, frameCount);
  // Entries whose image failed to load count as no image.
  return info != nullptr && info->GetImage() != nullptr ? info : nullptr;
}

ValueEditWnd2* PrepareEditor(std::unique_ptr<ValueEditWnd2>& edit, ValueEditWnd2::Listener* listener,
                             PaintManager* manager, plat::DWORD style, const CRect& where, unsigned id, gfx::HFONT font,
                             int limit) {
  // Styles, colours, font and limit are applied only when the window is first created; later calls
  // return the existing editor and ignore where, id, style, font and limit.
  if (!edit) edit = std::make_unique<ValueEditWnd2>(listener);
  if (!edit->IsCreated()) {
    if (!edit->Create(manager->GetPaintWnd(), style, where, id)) return nullptr;
    edit->SetColors(kEditText, kEditBack);
    edit->SetFont(font);
    if (limit > 0) edit->SetLimit(limit);
  }
  return edit.get();
}

bool TakeEditorText(const std::unique_ptr<ValueEditWnd2>& edit, plat::CString& text) {
  // The text is read before hiding so the shown editor's content is what is returned.
  if (!edit || !edit->IsShown()) return false;
  text = edit->GetText();
  edit->Hide();
  return true;
}

}  // namespace Tessel::ListRows
