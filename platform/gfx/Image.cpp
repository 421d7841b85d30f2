/*
 * Implements images whose pixels sit in a shared ImageData, either held from the start (decoded
 * file or memory, thumbnails) or loaded on demand from an ImageSource the image attaches to.
 * Data() is where pixels are loaded from the source, and the frame, delay, property and surface
 * queries all go through it. ReleasePixels drops pixels only when a source can load them again.
 * MutableFrameSurface gives the image pixels of its own before writing and detaches it from its
 * source. Errors are kept in m_lastStatus until GetLastStatus reads and clears them.
 */
#include "platform/gfx/Image.h"

#include <cstring>

#include "platform/gfx/ImageDecoder.h"
#include "platform/os/TextConvert.h"

namespace gfx {

namespace {

std::shared_ptr<detail::ImageData> DecodeFile(const wchar_t* filename) {
  // A null or empty name returns null without reaching the decoder; other names are passed on as
  // UTF-8.
  if (filename == nullptr || *filename == L'\0') return nullptr;
  return detail::DecodeImageFile(plat::ToUtf8(filename));
}

}  // namespace

Image::Image(std::shared_ptr<detail::ImageData> data) : m_data(std::move(data)) {}

Image::Image(std::shared_ptr<detail::ImageSource> source) : m_source(std::move(source)) {
  // Attached here and detached in the destructor or when the image is drawn into.
  if (m_source) m_source->Attach(this);
}

const std::shared_ptr<detail::ImageData>& Image::Data() const {
  // Loads only when no pixels are held. A failed load leaves m_data null, so the next call tries
  // again.
  if (!m_data && m_source) m_data = m_source->Load();
  return m_data;
}

bool Image::ReleasePixels() {
  // Pixels with no source to restore them are kept. False also when nothing is held.
  if (!m_source || !m_data) return false;
  m_data.reset();
  return true;
}

Image::Image(const wchar_t* filename, BOOL /*useEmbeddedColorManagement*/) : m_data(DecodeFile(filename)) {
  // A null name gives InvalidParameter. Any other failure, including an empty name or a corrupt
  // file, gives FileNotFound.
  if (!m_data) m_lastStatus = filename == nullptr ? InvalidParameter : FileNotFound;
}

Image* Image::FromFile(const wchar_t* filename, BOOL /*useEmbeddedColorManagement*/) {
  std::shared_ptr<detail::ImageData> data = DecodeFile(filename);
  return data ? new Image(std::move(data)) : nullptr;
}

Image* Image::FromMemory(const void* data, std::size_t size) {
  // Null or zero bytes give null without decoding.
  if (data == nullptr || size == 0) return nullptr;
  std::shared_ptr<detail::ImageData> image = detail::DecodeImage(std::string_view(static_cast<const char*>(data), size));
  return image ? new Image(std::move(image)) : nullptr;
}

Image::~Image() {
  if (m_source) m_source->Detach(this);
}

Status Image::GetLastStatus() const {
  const Status status = m_lastStatus;
  // Read-and-clear: a second call returns Ok unless another error was recorded in between.
  m_lastStatus = Ok;
  return status;
}

// The size of released or not yet decoded pixels is the source's.
UINT Image::GetWidth() const {
  if (m_data) return static_cast<UINT>(m_data->width);
  return m_source ? static_cast<UINT>(m_source->Width()) : 0;
}
UINT Image::GetHeight() const {
  if (m_data) return static_cast<UINT>(m_data->height);
  return m_source ? static_cast<UINT>(m_source->Height()) : 0;
}
// Bitmap whenever a source exists, even if loading its pixels would fail.
ImageType Image::GetType() const { return m_data || m_source ? ImageTypeBitmap : ImageTypeUnknown; }

Status Image::GetFrameDimensionsList(GUID* dimensionIds, UINT count) const {
  if (dimensionIds == nullptr || count < 1) return SetStatus(InvalidParameter);
  // Only the first entry is written. Without pixels, the answer is FrameDimensionPage.
  dimensionIds[0] = Data() && Data()->animated ? FrameDimensionTime : FrameDimensionPage;
  return Ok;
}

UINT Image::GetFrameCount(const GUID* dimensionId) const {
  if (!Data() || dimensionId == nullptr) return 0;
  const GUID own = Data()->animated ? FrameDimensionTime : FrameDimensionPage;
  // Asking with the other dimension gives 0 frames.
  return *dimensionId == own ? static_cast<UINT>(Data()->frames.size()) : 0;
}

Status Image::SelectActiveFrame(const GUID* dimensionId, UINT frameIndex) {
  // A null or foreign dimension counts as 0 frames, so any index fails.
  if (frameIndex >= GetFrameCount(dimensionId)) return SetStatus(InvalidParameter);
  m_frame = frameIndex;
  return Ok;
}

int Image::GetFrameDelay(UINT frameIndex) const {
  if (!Data() || frameIndex >= Data()->frames.size()) return 0;
  // Stored in 1/100 s; a value of 7 gives 70 ms.
  return Data()->frames[frameIndex].delayCentiseconds * 10;
}

int Image::GetLoopCount() const { return Data() ? Data()->loopCount : -1; }

UINT Image::GetPropertyItemSize(PROPID propId) const {
  if (!Data() || !Data()->animated) return 0;
  // The size is the header plus the values; 3 frames need sizeof(PropertyItem) + 12 bytes.
  if (propId == PropertyTagFrameDelay)
    return static_cast<UINT>(sizeof(PropertyItem) + Data()->frames.size() * sizeof(std::uint32_t));
  // A loop count is offered only when the file gave one (not -1).
  if (propId == PropertyTagLoopCount && Data()->loopCount >= 0)
    return static_cast<UINT>(sizeof(PropertyItem) + sizeof(std::uint16_t));
  return 0;
}

Status Image::GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer) const {
  const UINT needed = GetPropertyItemSize(propId);
  if (needed == 0) return SetStatus(PropertyNotFound);
  if (buffer == nullptr || propSize < needed) return SetStatus(InvalidParameter);
  // The value bytes follow the header in the caller's buffer, so the item stays valid only as long
  // as that buffer does.
  auto* value = reinterpret_cast<unsigned char*>(buffer) + sizeof(PropertyItem);
  buffer->id = propId;
  buffer->value = value;
  if (propId == PropertyTagFrameDelay) {
    buffer->type = PropertyTagTypeLong;
    buffer->length = static_cast<std::uint32_t>(Data()->frames.size() * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < Data()->frames.size(); ++i) {
      // Written in raw 1/100 s, unlike GetFrameDelay's milliseconds.
      const auto delay = static_cast<std::uint32_t>(Data()->frames[i].delayCentiseconds);
      std::memcpy(value + i * sizeof(delay), &delay, sizeof(delay));
    }
  } else {
    buffer->type = PropertyTagTypeShort;
    buffer->length = sizeof(std::uint16_t);
    const auto loops = static_cast<std::uint16_t>(Data()->loopCount);
    std::memcpy(value, &loops, sizeof(loops));
  }
  return Ok;
}

Image* Image::Clone() const {
  if (!m_data && !m_source) return nullptr;
  // Built from the same source so that the copy is attached too and can reload after a release.
  auto* copy = new Image(m_source);
  copy->m_data = m_data;
  copy->m_frame = m_frame;
  return copy;
}

Image* Image::GetThumbnailImage(UINT width, UINT height, void* /*callback*/, void* /*callbackData*/) const {
  if (!Data()) return nullptr;
  // Only 0 × 0 means the image's own size; a single 0 is passed on unchanged.
  if (width == 0 && height == 0) {
    width = GetWidth();
    height = GetHeight();
  }
  std::shared_ptr<detail::ImageData> scaled =
      detail::ScaledImage(FrameSurface(), static_cast<int>(width), static_cast<int>(height));
  return scaled ? new Image(std::move(scaled)) : nullptr;
}

// Two empty images do not count as sharing.
bool Image::SharesPixelsWith(const Image& other) const { return Data() && Data() == other.Data(); }

cairo_surface_t* Image::FrameSurface() const {
  // Marks the image as read for ImageCache, even when no surface is returned.
  m_used = true;
  const auto& data = Data();
  return data && m_frame < data->frames.size() ? data->frames[m_frame].surface.get() : nullptr;
}

cairo_surface_t* Image::MutableFrameSurface() {
  if (!Data()) return nullptr;
  // Nobody else can start sharing pixels only this image holds, so the count is safe to trust.
  // Pixels from a source are the source's even when no other image holds them now, and pixels
  // drawn into cannot be decoded again.
  if (m_data.use_count() > 1 || m_source) {
    // The copy covers every frame. If copying fails, null is returned and the image keeps its
    // shared pixels and source.
    std::shared_ptr<detail::ImageData> own = m_data->Clone();
    if (!own) return nullptr;
    m_data = std::move(own);
    if (m_source) m_source->Detach(this);
    m_source.reset();
  }
  cairo_surface_t* surface = m_data->frames[m_frame].surface.get();
  // Cairo requires a flush before its pixel memory is accessed directly.
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace gfx
