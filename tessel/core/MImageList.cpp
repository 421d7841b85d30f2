/*
 * Loads image strips through the shared image cache into records the list owns, and keeps them in
 * a vector guarded by m_lock. Each method that reads or changes the vector takes the lock, and
 * drawing holds it while the image is drawn. Load splits the strip into equal frames by dividing
 * its width by the frame count. GetItemImageData and GetImageDataByID return pointers to records
 * owned by the list; DelAllImages frees those records.
 */
#include "tessel/core/MImageList.h"

#include <algorithm>

namespace Tessel {

// A frame count below 1 is raised to 1 so the division cannot be by zero. A 96-pixel strip with 4
// frames gives frameWidth 24; integer division drops any remainder, so 100 pixels over 3 frames
// gives 33. An empty path or a file the cache cannot open gives null.
std::unique_ptr<_M_IAMGELIST> MImageList::Load(const wchar_t* path, int id, int frameCount) {
  if (path == nullptr || *path == 0) return nullptr;
  std::unique_ptr<gfx::Image> image = gfx::ImageCache::Shared().Open(path);
  if (!image) return nullptr;
  auto item = std::make_unique<_M_IAMGELIST>();
  item->frameCount = std::max(frameCount, 1);
  item->frameWidth = static_cast<int>(image->GetWidth()) / item->frameCount;
  item->frameHeight = static_cast<int>(image->GetHeight());
  item->id = id;
  item->path = path;
  item->image = std::move(image);
  return item;
}

int MImageList::AddImage(const wchar_t* path, int id, int frameCount) {
  return InsertImage(-1, path, id, frameCount);
}

// The index is checked under the lock, then the lock is released while the file loads. After that
// it is taken again and the index checked again, since the list may have shrunk meanwhile. An
// index now past the end appends instead of failing.
int MImageList::InsertImage(int index, const wchar_t* path, int id, int frameCount) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < -1 || index >= static_cast<int>(m_items.size())) return -1;
  }
  std::unique_ptr<_M_IAMGELIST> item = Load(path, id, frameCount);
  if (!item) return -1;
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index > static_cast<int>(m_items.size())) {
    m_items.push_back(std::move(item));
    return static_cast<int>(m_items.size()) - 1;
  }
  m_items.insert(m_items.begin() + index, std::move(item));
  return index;
}

void MImageList::DrawItemIcon(gfx::Graphics& g, CRect rect, int index) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return;
  const _M_IAMGELIST& item = *m_items[static_cast<std::size_t>(index)];
  g.DrawImage(item.image.get(), gfx::Rect(rect.left, rect.top, rect.Width(), rect.Height()), 0, 0, item.frameWidth,
              item.frameHeight, gfx::UnitPixel);
}

// The frame is picked by its x offset, state times frameWidth: with frameWidth 24, state 2 reads
// from x 48. Centring in a 40-wide rect puts the frame at rect.left + 8.
void MImageList::DrawItemIcon(gfx::Graphics& g, CRect rect, int index, int state) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return;
  const _M_IAMGELIST& item = *m_items[static_cast<std::size_t>(index)];
  const int x = rect.left + (rect.Width() - item.frameWidth) / 2;
  const int y = rect.top + (rect.Height() - item.frameHeight) / 2;
  g.DrawImage(item.image.get(), gfx::Rect(x, y, item.frameWidth, item.frameHeight), state * item.frameWidth, 0,
              item.frameWidth, item.frameHeight, gfx::UnitPixel);
}

const _M_IAMGELIST* MImageList::GetItemImageData(int index) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<std::size_t>(index)].get();
}

// When several records share an id, the first in list order is returned.
const _M_IAMGELIST* MImageList::GetImageDataByID(int id) {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const auto& item : m_items) {
    if (item->id == id) return item.get();
  }
  return nullptr;
}

// An index out of range gives an empty CString.
CString MImageList::GetImagePath(int index) {
  const _M_IAMGELIST* item = GetItemImageData(index);
  return item != nullptr ? item->path : CString();
}

CString MImageList::GetImagePathByID(int id) {
  const _M_IAMGELIST* item = GetImageDataByID(id);
  return item != nullptr ? item->path : CString();
}

int MImageList::GetImageCount() {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_items.size());
}

void MImageList::DelAllImages() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_items.clear();
}

// Only records the size that GetIconSize returns.
void MImageList::SetDrawImgSize(int width, int height) {
  m_drawWidth = width;
  m_drawHeight = height;
}

}  // namespace Tessel
