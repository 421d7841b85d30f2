#include "platform/gfx/ImageCache.h"

#include <vector>

#include "platform/gfx/ImageDecoder.h"
#include "platform/os/TextConvert.h"

namespace gfx {

ImageCache& ImageCache::Shared() {
  static ImageCache* cache = new ImageCache();  // never destroyed: images may outlive statics
  return *cache;
}

std::unique_ptr<Image> ImageCache::Open(const std::wstring& path, int width, int height) {
  if (path.empty() || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) width = height = 0;
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    std::shared_ptr<Entry>& slot = m_entries[Key{path, {width, height}}];
    if (!slot) slot = std::make_shared<Entry>();
    entry = slot;
  }
  std::shared_ptr<detail::ImageData> data;
  {
    std::lock_guard<std::mutex> decoding(entry->decoding);
    if (!entry->data) {
      std::shared_ptr<detail::ImageData> decoded = detail::DecodeImageFile(plat::ToUtf8(path));
      if (decoded && width > 0) decoded = detail::ScaledImage(decoded->frames[0].surface.get(), width, height);
      entry->data = std::move(decoded);
      ++m_decodes;
    }
    data = entry->data;
  }
  if (!data) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_entries.find(Key{path, {width, height}});
    if (it != m_entries.end() && it->second == entry) m_entries.erase(it);
    return nullptr;
  }
  return std::unique_ptr<Image>(new Image(std::move(data)));
}

void ImageCache::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.clear();
}

std::size_t ImageCache::Count() const {
  std::vector<std::shared_ptr<Entry>> entries;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& [key, entry] : m_entries) entries.push_back(entry);
  }
  std::size_t count = 0;
  for (const std::shared_ptr<Entry>& entry : entries) {
    std::lock_guard<std::mutex> decoding(entry->decoding);
    if (entry->data) ++count;
  }
  return count;
}

std::size_t ImageCache::Decodes() const { return m_decodes.load(); }

}  // namespace gfx
