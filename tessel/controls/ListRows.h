// What the row and item controls of the mouse pages share: scaled sizes, the rows a scroll
// position shows, hit-testing item rectangles, locked reads of one item's field, keeping row
// indices in step with deletions, skin images from the window's cache and the in-place editor.
#pragma once

#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "tessel/controls/ValueEditWnd2.h"
#include "tessel/core/CRect.h"
#include "tessel/core/ImgResInfo.h"

namespace Tessel {

class PaintManager;

namespace ListRows {

// value × scale, rounded to the nearest pixel.
int Scaled(float scale, int value);

// The rows of rowHeight pixels a view of viewHeight pixels shows at vertical scroll position
// scrollY: first is at least 0, last at most count - 1 (and below first for an empty list).
void VisibleRange(int scrollY, int viewHeight, int rowHeight, int count, int& first, int& last);

// A row index (selection, hover, edited row) after row `deleted` was removed: -1 when it was
// that row, one less when it lay below.
void ShiftAfterDelete(int& row, int deleted);

// The index of the first item whose rectangle (rectOf(item), control coordinates) holds local;
// -1 when none does.
template <class Item, class RectOf>
int HitTest(const std::vector<Item>& items, CPoint local, RectOf rectOf) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (rectOf(items[i]).PtInRect(local)) return static_cast<int>(i);
  }
  return -1;
}

// A copy of one field of items[index] read under lock; fallback when there is no such item.
template <class Item, class Field>
Field ValueAt(std::recursive_mutex& lock, const std::vector<Item>& items, int index, Field Item::*field,
              std::type_identity_t<Field> fallback) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  if (index < 0 || index >= static_cast<int>(items.size())) return fallback;
  return items[static_cast<std::size_t>(index)].*field;
}

// The cached skin image of file with frameCount frames; null when there is no manager, no file
// or the image cannot be loaded.
ImgResInfo* CachedImage(PaintManager* manager, const wchar_t* file, int frameCount);

// The in-place editor of a list, made and created on the manager's window the first time (with
// the given styles, white text on the lists' dark blue and font; limit characters when above 0).
// Null when it cannot be made.
ValueEditWnd2* PrepareEditor(std::unique_ptr<ValueEditWnd2>& edit, ValueEditWnd2::Listener* listener,
                             PaintManager* manager, plat::DWORD style, const CRect& where, unsigned id, gfx::HFONT font,
                             int limit);

// When the editor is shown: its text in text, and it is hidden; false when it was not shown.
bool TakeEditorText(const std::unique_ptr<ValueEditWnd2>& edit, plat::CString& text);

}  // namespace ListRows
}  // namespace Tessel
