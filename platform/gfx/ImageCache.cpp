// The process's image cache: entries that decode their file on demand and keep the pixels only
// while images hold them.
#include "platform/gfx/ImageCache.h"

#include <set>
#include <vector>

#include "platform/gfx/ImageDecoder.h"
#include "platform/os/TextConvert.h"

namespace gfx {

// One file at one size.  The size is known from the PNG header (or from a first decode for
// other formats and for scaled images, which then keep those pixels until they are released).
class ImageCache::Entry : public detail::ImageSource {
 public:
  Entry(std::string path, int width, int height, std::shared_ptr<std::atomic<std::size_t>> decodes)
      : m_path(std::move(path)), m_width(width), m_height(height), m_decodes(std::move(decodes)) {}

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }

  std::shared_ptr<detail::ImageData> Load() override {
    std::lock_guard<std::mutex> hold(m_decoding);
    if (std::shared_ptr<detail::ImageData> held = m_data.lock()) return held;
    std::shared_ptr<detail::ImageData> decoded = detail::DecodeImageFile(m_path);
    if (decoded && m_scaled) decoded = detail::ScaledImage(decoded->frames[0].surface.get(), m_width, m_height);
    ++*m_decodes;
    m_data = decoded;
    return decoded;
  }

  // Learns the size: from the header of a PNG at its own size, else by decoding (the decoded
  // pixels are returned to be held by the first image).  False when the file is no image.
  bool Prepare(bool scaled, std::shared_ptr<detail::ImageData>* first) {
    std::lock_guard<std::mutex> hold(m_prepare);
    if (m_prepared) return true;
    m_scaled = scaled;
    if (!scaled && detail::ReadPngSize(m_path, &m_width, &m_height)) {
      m_prepared = true;
      return true;
    }
    std::shared_ptr<detail::ImageData> data = Load();
    if (!data) return false;
    m_width = data->width;
    m_height = data->height;
    m_prepared = true;
    *first = std::move(data);
    return true;
  }

  bool Decoded() {
    std::lock_guard<std::mutex> hold(m_decoding);
    return !m_data.expired();
  }

  void Attach(Image* image) override {
    std::lock_guard<std::mutex> hold(m_imagesLock);
    m_images.insert(image);
  }
  void Detach(Image* image) override {
    std::lock_guard<std::mutex> hold(m_imagesLock);
    m_images.erase(image);
  }
  // Runs f on every image of the file (f must not attach or detach images).
  template <typename F>
  void ForEachImage(F f) {
    std::lock_guard<std::mutex> hold(m_imagesLock);
    for (Image* image : m_images) f(*image);
  }

 private:
  const std::string m_path;
  int m_width;
  int m_height;
  bool m_scaled = false;
  bool m_prepared = false;
  std::mutex m_prepare;
  std::mutex m_decoding;
  std::weak_ptr<detail::ImageData> m_data;
  std::shared_ptr<std::atomic<std::size_t>> m_decodes;
  std::mutex m_imagesLock;
  std::set<Image*> m_images;
};

ImageCache::ImageCache() : m_decodes(std::make_shared<std::atomic<std::size_t>>(0)) {}

ImageCache& ImageCache::Shared() {
  static ImageCache* cache = new ImageCache();  // never destroyed: images may outlive statics
  return *cache;
}

std::unique_ptr<Image> ImageCache::Open(const std::wstring& path, int width, int height) {
  if (path.empty() || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) width = height = 0;
  const Key key{path, {width, height}};
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    std::shared_ptr<Entry>& slot = m_entries[key];
    if (!slot) slot = std::make_shared<Entry>(plat::ToUtf8(path), width, height, m_decodes);
    entry = slot;
  }
  std::shared_ptr<detail::ImageData> first;
  if (!entry->Prepare(width > 0, &first)) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_entries.find(key);
    if (it != m_entries.end() && it->second == entry) m_entries.erase(it);
    return nullptr;
  }
  auto image = std::unique_ptr<Image>(new Image(std::shared_ptr<detail::ImageSource>(entry)));
  image->m_data = std::move(first);
  return image;
}

void ImageCache::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.clear();
}

void ImageCache::ForgetUse() {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const auto& [key, entry] : m_entries) entry->ForEachImage([](Image& image) { image.m_used = false; });
}

std::size_t ImageCache::ReleaseUnused() {
  std::lock_guard<std::mutex> hold(m_lock);
  std::size_t released = 0;
  for (const auto& [key, entry] : m_entries) {
    entry->ForEachImage([&](Image& image) {
      if (!image.m_used && image.ReleasePixels()) ++released;
    });
  }
  return released;
}

std::size_t ImageCache::Count() const {
  std::vector<std::shared_ptr<Entry>> entries;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& [key, entry] : m_entries) entries.push_back(entry);
  }
  std::size_t count = 0;
  for (const std::shared_ptr<Entry>& entry : entries) {
    if (entry->Decoded()) ++count;
  }
  return count;
}

std::size_t ImageCache::Decodes() const { return m_decodes->load(); }

}  // namespace gfx
