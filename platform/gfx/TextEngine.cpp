/*
 * Lays out, measures and draws wide-character text with Pango on Cairo. It uses a private
 * fontconfig configuration to which generated alias XML sends Windows face names to installed
 * faces. Place, Draw and CaretStops take the Impl lock and get their PangoLayout from
 * Impl::Layout. Layout either builds a layout from the text, FontSpec, TextFormat and Pango box
 * size, or returns one from an LRU cache keyed on all of them. Placed then positions that layout
 * inside the caller's box. Metrics and family lookups keep their own caches, and AddFontFile
 * empties every cache once a new face is registered.
 */
#include "platform/gfx/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/os/TextConvert.h"

namespace gfx::detail {

namespace {

// Windows faces the program and its skins name, and the installed faces that stand in for them,
// in order of preference.  The layouts were made for Segoe UI: DejaVu Sans Condensed is about as
// wide, where DejaVu Sans cuts the longer labels.  Latin faces list a CJK face last so that Chinese text in them finds
// the Simplified Chinese forms before any other CJK font.
struct FaceAlias {
  const char* name;
  // Comma-separated family list, most preferred first; AliasConfigXml splits it at each comma.
  const char* prefer;
};
// FamilyAvailable also treats every name here as present, comparing without regard to letter case.
constexpr FaceAlias FaceAliases[] = {
    {"Segoe UI", "DejaVu Sans Condensed,DejaVu Sans,Noto Sans CJK SC"},
    {"Segoe UI Semibold", "DejaVu Sans Condensed,DejaVu Sans,Noto Sans CJK SC"},
    {"MS Shell Dlg", "DejaVu Sans,Noto Sans CJK SC"},
    {"MS Shell Dlg 2", "DejaVu Sans,Noto Sans CJK SC"},
    {"Tahoma", "DejaVu Sans,Noto Sans CJK SC"},
    {"Verdana", "DejaVu Sans,Noto Sans CJK SC"},
    {"Open Sans", "DejaVu Sans,Noto Sans CJK SC"},
    {"Open Sans Semibold", "DejaVu Sans,Noto Sans CJK SC"},
    {"Arial", "Liberation Sans,DejaVu Sans,Noto Sans CJK SC"},
    {"Helvetica", "Liberation Sans,DejaVu Sans,Noto Sans CJK SC"},
    {"Times New Roman", "Liberation Serif,DejaVu Serif,Noto Serif CJK SC"},
    {"Courier New", "Liberation Mono,DejaVu Sans Mono,Noto Sans Mono CJK SC"},
    {"Consolas", "DejaVu Sans Mono,Liberation Mono,Noto Sans Mono CJK SC"},
    {"Microsoft YaHei", "Noto Sans CJK SC,DejaVu Sans"},
    {"Microsoft YaHei UI", "Noto Sans CJK SC,DejaVu Sans"},
    {"微软雅黑", "Noto Sans CJK SC,DejaVu Sans"},
    {"SimHei", "Noto Sans CJK SC,DejaVu Sans"},
    {"黑体", "Noto Sans CJK SC,DejaVu Sans"},
    {"SimSun", "Noto Serif CJK SC,DejaVu Serif"},
    {"NSimSun", "Noto Serif CJK SC,DejaVu Serif"},
    {"宋体", "Noto Serif CJK SC,DejaVu Serif"},
    {"新宋体", "Noto Serif CJK SC,DejaVu Serif"},
    {"KaiTi", "Noto Serif CJK SC,DejaVu Serif"},
    {"楷体", "Noto Serif CJK SC,DejaVu Serif"},
    {"楷体_GB2312", "Noto Serif CJK SC,DejaVu Serif"},
    {"FangSong", "Noto Serif CJK SC,DejaVu Serif"},
    {"仿宋", "Noto Serif CJK SC,DejaVu Serif"},
};

// Only &, < and > are replaced because the result is placed in element content, never inside an
// attribute value.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Builds one fontconfig alias per table entry whose prefer list holds the entry's faces in order;
// for example the Tahoma entry becomes an alias preferring DejaVu Sans, then Noto Sans CJK SC.
std::string AliasConfigXml() {
  std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  for (const FaceAlias& alias : FaceAliases) {
    xml += "<alias binding=\"same\"><family>" + XmlEscaped(alias.name) + "</family><prefer>";
    std::string_view list = alias.prefer;
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      xml += "<family>" + XmlEscaped(list.substr(0, comma)) + "</family>";
      // After the last comma find returns npos, so the substr above took the whole remainder and
      // the loop ends on an empty view.
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    xml += "</prefer></alias>\n";
  }
  xml += "</fontconfig>\n";
  return xml;
}

// Compares byte by byte after std::tolower on each byte, so only names of equal byte length can
// match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Everything that can change a built layout, so two requests share a cached PangoLayout only when
// text, font, format and Pango box size all match.
struct LayoutKey {
  std::wstring text;
  FontSpec font;
  TextFormat format;
  int width = -1;   // Pango units, -1 = unlimited
  int height = -1;  // Pango units, -1 = unlimited
  bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
  std::size_t operator()(const LayoutKey& k) const {
    std::size_t h = std::hash<std::wstring>()(k.text);
    // Combines each further hash into h with shifts and an added constant, so the order of fields
    // matters and equal values in different fields do not cancel.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(k.font.family));
    mix(std::hash<double>()(k.font.pixelSize));
    // Packs the style into separate bits: weight from bit 3 upward, then italic, underline and
    // strikeout in bits 2, 1 and 0; bold italic gives 700 << 3 | 4 = 5604.
    mix(static_cast<std::size_t>(k.font.weight) << 3 | k.font.italic << 2 | k.font.underline << 1 | k.font.strikeout);
    const TextFormat& f = k.format;
    // Each format field gets its own bit range: the two alignments, the ellipsis and the prefix
    // take two bits each, and the booleans take one bit.
    mix(static_cast<std::size_t>(f.align) | static_cast<std::size_t>(f.lineAlign) << 2 | f.wrap << 4 |
        f.singleLine << 5 | static_cast<std::size_t>(f.ellipsis) << 6 | static_cast<std::size_t>(f.prefix) << 8 |
        f.antialias << 10);
    mix(static_cast<std::size_t>(k.width) * 31 + static_cast<std::size_t>(k.height));
    return h;
  }
};

struct GObjectDeleter {
  void operator()(gpointer p) const { g_object_unref(p); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

// Upper bound on cached layouts; the least recently used one is evicted when an insert goes past
// it.
constexpr std::size_t LayoutCacheCapacity = 1024;

struct PreparedText {
  std::string utf8;
  PangoAttrList* attributes = nullptr;  // owned by the caller
};

// The text as Pango gets it: '&' marks resolved, and the attributes for the language,
// underline and strike-out.
PreparedText PrepareText(std::wstring_view text, const FontSpec& font, TextPrefix prefix) {
  PreparedText out;
  out.attributes = pango_attr_list_new();
  std::wstring shown;
  std::size_t mnemonic = std::wstring::npos;  // index in `shown`
  if (prefix == TextPrefix::None) {
    shown.assign(text);
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // An '&' takes the following character literally, so && yields one '&' and never marks a
      // mnemonic; a lone '&' at the very end matches neither branch and is dropped.
      if (text[i] == L'&' && i + 1 < text.size()) {
        ++i;
        // Only the first marked character is recorded, and only for Show; Hide drops the marks
        // without recording one, so &Save &As shows Save As with only the S underlined.
        if (text[i] != L'&' && mnemonic == std::wstring::npos && prefix == TextPrefix::Show) mnemonic = shown.size();
        shown += text[i];
      } else if (text[i] != L'&') {
        shown += text[i];
      }
    }
  }
  out.utf8 = plat::ToUtf8(shown);
  if (HasChineseText(shown)) {
    // Created with default indices, this attribute and the font-level underline and strike-out
    // below span the whole text.
    pango_attr_list_insert(out.attributes, pango_attr_language_new(pango_language_from_string("zh-cn")));
  }
  if (font.underline) pango_attr_list_insert(out.attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font.strikeout) pango_attr_list_insert(out.attributes, pango_attr_strikethrough_new(TRUE));
  if (mnemonic != std::wstring::npos) {
    // Pango attribute indices are UTF-8 byte offsets, so start and length come from converting the
    // text before the mnemonic and the character itself; for &äb shown as äb the range is bytes 0
    // to 2.
    const std::size_t start = plat::ToUtf8(std::wstring_view(shown).substr(0, mnemonic)).size();
    const std::size_t length = plat::ToUtf8(std::wstring_view(shown).substr(mnemonic, 1)).size();
    PangoAttribute* attr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    attr->start_index = static_cast<guint>(start);
    attr->end_index = static_cast<guint>(start + length);
    pango_attr_list_insert(out.attributes, attr);
  }
  return out;
}

PangoFontDescription* NewDescription(const FontSpec& font) {
  PangoFontDescription* desc = pango_font_description_new();
  // An empty family falls back to Segoe UI, which the alias table maps to an installed face.
  pango_font_description_set_family(desc, font.family.empty() ? "Segoe UI" : font.family.c_str());
  // Sizes below one pixel are raised to one; the absolute size is in pixels, scaled to Pango
  // units.
  pango_font_description_set_absolute_size(desc, std::max(1.0, font.pixelSize) * PANGO_SCALE);
  // Out-of-range weights are clamped to 100..1000 before the cast to PangoWeight.
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
  pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// Near and any other value map to left; the contexts fix the base direction to left-to-right, so
// right is the far side.
PangoAlignment ToPango(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return PANGO_ALIGN_CENTER;
    case TextAlign::Far: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
  }
}

// Offset of content inside a box of the given size; with a box of 0 it centres on, or ends at, the
// start point, e.g. centre with box 0 and content 40 gives -20.
double AlignOffset(TextAlign align, double box, double content) {
  switch (align) {
    case TextAlign::Center: return (box - content) / 2;
    case TextAlign::Far: return box - content;
    default: return 0;
  }
}

}  // namespace

// One character in any listed block makes the whole text count as Chinese; code points above
// 0xFFFF match only where a wchar_t holds them whole.
bool HasChineseText(std::wstring_view text) {
  for (wchar_t c : text) {
    const auto u = static_cast<std::uint32_t>(c);
    if ((u >= 0x2E80 && u <= 0x2FDF) ||  // radicals
        (u >= 0x3000 && u <= 0x303F) ||  // CJK punctuation
        (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
        (u >= 0xFF00 && u <= 0xFFEF) ||  // full-width forms
        (u >= 0x20000 && u <= 0x3134F))
      return true;
  }
  return false;
}

struct TextEngine::Impl {
  std::mutex lock;
  FcConfig* config = nullptr;
  PangoFontMap* fontMap = nullptr;
  PangoContext* contexts[2] = {nullptr, nullptr};  // [0] not anti-aliased, [1] anti-aliased

  struct CachedLayout {
    LayoutPtr layout;
    std::list<LayoutKey>::iterator age;
  };
  // Each entry owns its PangoLayout and an iterator to its key in ages, so a hit can move that key
  // to the front in constant time.
  std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> layouts;
  std::list<LayoutKey> ages;  // most recent first

  // Searched linearly by FontSpec equality; Metrics clears it all once it holds more than 256
  // entries.
  std::vector<std::pair<FontSpec, FontMetrics>> metrics;
  // FamilyAvailable's fontconfig answers, true and false alike, keyed by the exact family string.
  std::unordered_map<std::string, bool> families;

  Impl() {
    // Starts from the system configuration, then loads the aliases on top; FcTrue asks fontconfig
    // to report parse problems.
    config = FcInitLoadConfig();
    const std::string xml = AliasConfigXml();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
    // The font set is built after the aliases are loaded and before Pango is bound to this
    // configuration.
    FcConfigBuildFonts(config);
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The Pango font map uses this private configuration, so the aliases reach Pango without the
    // process-wide default being set.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    for (int aa = 0; aa < 2; ++aa) {
      PangoContext* context = pango_font_map_create_context(fontMap);
      cairo_font_options_t* options = cairo_font_options_create();
      // Index 0 renders with no anti-aliasing and full hinting, index 1 with grey anti-aliasing
      // and slight hinting; metric hinting is on in both, rounding glyph metrics to whole pixels.
      cairo_font_options_set_antialias(options, aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
      cairo_font_options_set_hint_style(options, aa ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_FULL);
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
      pango_cairo_context_set_font_options(context, options);
      cairo_font_options_destroy(options);
      // English and left-to-right are the defaults for each layout; PrepareText's zh-cn attribute
      // overrides the language per text.
      pango_context_set_language(context, pango_language_from_string("en-us"));
      pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
      contexts[aa] = context;
    }
  }

  ~Impl() {
    // Cached layouts hold references to the contexts, so they are released first, then the
    // contexts, the font map and the configuration.
    layouts.clear();
    for (PangoContext* context : contexts) g_object_unref(context);
    g_object_unref(fontMap);
    FcConfigDestroy(config);
  }

  // Returns a layout owned by the cache; the pointer is usable only while the caller holds the
  // lock and until the entry is evicted or AddFontFile clears the cache.
  PangoLayout* Layout(std::wstring_view text, const FontSpec& font, const TextFormat& format, int width, int height) {
    LayoutKey key{std::wstring(text), font, format, width, height};
    if (auto it = layouts.find(key); it != layouts.end()) {
      // A hit only moves the key to the front of ages; the cached layout is returned as it is.
      ages.splice(ages.begin(), ages, it->second.age);
      return it->second.layout.get();
    }
    // On a miss a new layout is built on the context matching the anti-alias flag; the layout
    // keeps its own copy or reference of the description and attributes, so the temporaries are
    // released right away.
    LayoutPtr layout(pango_layout_new(contexts[format.antialias ? 1 : 0]));
    PangoFontDescription* desc = NewDescription(font);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    PreparedText prepared = PrepareText(text, font, format.prefix);
    pango_layout_set_text(layout.get(), prepared.utf8.c_str(), static_cast<int>(prepared.utf8.size()));
    pango_layout_set_attributes(layout.get(), prepared.attributes);
    pango_attr_list_unref(prepared.attributes);
    pango_layout_set_single_paragraph_mode(layout.get(), format.singleLine);
    pango_layout_set_alignment(layout.get(), ToPango(format.align));
    // A negative width leaves the layout unlimited: no width, wrapping, ellipsis or height,
    // whatever the format asks.
    if (width >= 0) {
      pango_layout_set_width(layout.get(), width);
      // Placed passes a width only when wrap or ellipsis is requested, so both cases get this
      // line-breaking mode.
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
      if (format.ellipsis != TextEllipsis::None) {
        pango_layout_set_ellipsize(layout.get(),
                                   format.ellipsis == TextEllipsis::Middle ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
        // Without wrapping each paragraph stays on one line; with it, the last line that fits
        // the height is the one that is cut.
        pango_layout_set_height(layout.get(), format.wrap && height >= 0 ? height : -1);
      }
    }
    PangoLayout* result = layout.get();
    ages.push_front(key);
    layouts.emplace(std::move(key), CachedLayout{std::move(layout), ages.begin()});
    if (layouts.size() > LayoutCacheCapacity) {
      // The newest entry sits at the front, so the entry evicted from the back is never the layout
      // about to be returned.
      layouts.erase(ages.back());
      ages.pop_back();
    }
    return result;
  }

  // The layout for a box, and where its origin goes.
  PangoLayout* Placed(std::wstring_view text, const FontSpec& font, const TextFormat& format, double x, double y,
                      double width, double height, TextBox& box, double& originX, double& originY) {
    // A Pango width is used only for a positive width with wrap or ellipsis; otherwise the text
    // keeps its natural size and AlignOffset positions it.
    const bool limited = width > 0 && (format.wrap || format.ellipsis != TextEllipsis::None);
    // Pixels become Pango units, rounded: a width of 80.5 gives lround(80.5 * 1024) = 82432.
    const int pangoWidth = limited ? static_cast<int>(std::lround(width * PANGO_SCALE)) : -1;
    // A height limit is passed only when wrapping and ellipsis are both on, the one case in which
    // Layout applies it.
    const int pangoHeight =
        limited && format.wrap && format.ellipsis != TextEllipsis::None && height > 0
            ? static_cast<int>(std::lround(height * PANGO_SCALE))
            : -1;
    PangoLayout* layout = Layout(text, font, format, pangoWidth, pangoHeight);
    PangoRectangle logical;
    // Logical extents may start at a nonzero offset, which is carried into the box and the origin
    // below.
    pango_layout_get_extents(layout, nullptr, &logical);
    const double lx = static_cast<double>(logical.x) / PANGO_SCALE;
    const double ly = static_cast<double>(logical.y) / PANGO_SCALE;
    box.width = static_cast<double>(logical.width) / PANGO_SCALE;
    box.height = static_cast<double>(logical.height) / PANGO_SCALE;
    box.lines = pango_layout_get_line_count(layout);
    box.ellipsized = pango_layout_is_ellipsized(layout);
    // With a Pango width the lines are aligned by Pango inside [x, x + width].
    box.x = limited ? x + lx : x + AlignOffset(format.align, std::max(0.0, width), box.width);
    // Vertical alignment is always computed here, even when Pango has a height limit.
    box.y = y + AlignOffset(format.lineAlign, std::max(0.0, height), box.height);
    // Moving the origin back by the logical offset makes the logical box, not the layout's origin,
    // land at box.x and box.y.
    originX = limited ? x : box.x - lx;
    originY = box.y - ly;
    return layout;
  }
};

TextEngine& TextEngine::Instance() {
  // Never destroyed: drawing may still happen while static objects are torn down.
  static TextEngine* engine = new TextEngine();
  return *engine;
}

TextEngine::TextEngine() : m_impl(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

TextBox TextEngine::Place(std::wstring_view text, const FontSpec& font, const TextFormat& format, double x, double y,
                          double width, double height) {
  // Place only measures, yet the layout is still built and cached, so a following Draw of the same
  // text and box is a cache hit.
  std::lock_guard<std::mutex> hold(m_impl->lock);
  TextBox box;
  double ox = 0, oy = 0;
  m_impl->Placed(text, font, format, x, y, width, height, box, ox, oy);
  return box;
}

TextBox TextEngine::Draw(cairo_t* cr, std::wstring_view text, const FontSpec& font, const TextFormat& format, double x,
                         double y, double width, double height) {
  std::lock_guard<std::mutex> hold(m_impl->lock);
  TextBox box;
  double ox = 0, oy = 0;
  PangoLayout* layout = m_impl->Placed(text, font, format, x, y, width, height, box, ox, oy);
  // pango_cairo_show_layout draws with the layout's top-left at the current point, hence the move
  // to the computed origin.
  cairo_move_to(cr, ox, oy);
  pango_cairo_show_layout(cr, layout);
  return box;
}

std::vector<double> TextEngine::CaretStops(std::wstring_view text, const FontSpec& font, bool antialias) {
  std::vector<double> stops(text.size() + 1, 0.0);
  if (text.empty()) return stops;
  // The default format keeps prefix None, so '&' stays in the text and the byte offsets computed
  // below line up with what Pango holds.
  TextFormat format;
  format.singleLine = true;
  format.antialias = antialias;
  std::lock_guard<std::mutex> hold(m_impl->lock);
  PangoLayout* layout = m_impl->Layout(text, font, format, -1, -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // Byte offsets of the characters in the UTF-8 text Pango holds (one code point per wchar_t;
  // a value that is not a scalar became U+FFFD, three bytes).
  int byte = 0;
  double last = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    PangoRectangle pos;
    pango_layout_index_to_pos(layout, byte, &pos);
    // Taking the lesser of pos.x and pos.x + pos.width gives the leading edge even when Pango
    // reports a negative width; it is measured from the logical box's left edge.
    const double x = static_cast<double>(std::min(pos.x, pos.x + pos.width) - logical.x) / PANGO_SCALE;
    // The running maximum keeps the stops non-decreasing even when a later character reports an
    // earlier position.
    last = std::max(last, x);
    stops[i] = last;
    const auto c = static_cast<char32_t>(text[i]);
    const bool scalar = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    // Advances by the character's UTF-8 length: 'é' (U+00E9) adds 2, '中' (U+4E2D) adds 3.
    byte += !scalar ? 3 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  // The final stop is the full logical width, but never less than the last character's stop.
  stops[text.size()] = std::max(last, static_cast<double>(logical.width) / PANGO_SCALE);
  return stops;
}

FontMetrics TextEngine::Metrics(const FontSpec& font) {
  std::lock_guard<std::mutex> hold(m_impl->lock);
  // Only an exact FontSpec match counts, so the same face at another size or weight is measured
  // again.
  for (const auto& [spec, value] : m_impl->metrics)
    if (spec == font) return value;
  PangoFontDescription* desc = NewDescription(font);
  // Always measured on the anti-aliased context, whatever the caller draws with.
  PangoFontMetrics* m = pango_context_get_metrics(m_impl->contexts[1], desc, nullptr);
  pango_font_description_free(desc);
  FontMetrics out;
  out.ascent = static_cast<double>(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
  out.descent = static_cast<double>(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
  out.height = static_cast<double>(pango_font_metrics_get_height(m)) / PANGO_SCALE;
  if (out.height <= 0) out.height = out.ascent + out.descent;
  out.averageCharWidth = static_cast<double>(pango_font_metrics_get_approximate_char_width(m)) / PANGO_SCALE;
  // No maximum advance is read from Pango; the larger of the average width and the em size is used
  // instead.
  out.maxCharWidth = std::max(out.averageCharWidth, font.pixelSize);
  pango_font_metrics_unref(m);
  if (m_impl->metrics.size() > 256) m_impl->metrics.clear();
  m_impl->metrics.emplace_back(font, out);
  return out;
}

double TextEngine::EmSizeForCellHeight(const FontSpec& font, double cellHeight) {
  FontSpec probe = font;
  // Measures at 100 px and scales linearly: if ascent plus descent there is 117, a 13 px cell
  // gives 13 * 100 / 117 ≈ 11.1 px; a zero cell returns cellHeight unchanged.
  probe.pixelSize = 100;
  const FontMetrics m = Metrics(probe);
  const double cell = m.ascent + m.descent;
  return cell > 0 ? cellHeight * 100 / cell : cellHeight;
}

bool TextEngine::FamilyAvailable(const std::string& family) {
  if (family.empty()) return false;
  // Alias names are answered without taking the lock or asking fontconfig, since the table is
  // constant.
  for (const FaceAlias& alias : FaceAliases)
    if (EqualsIgnoringCase(alias.name, family)) return true;
  std::lock_guard<std::mutex> hold(m_impl->lock);
  // Negative answers are cached too, so a missing face is queried once until AddFontFile clears
  // the cache.
  if (auto it = m_impl->families.find(family); it != m_impl->families.end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  // Lists the private configuration's fonts whose family matches; only the family property is
  // fetched, because only the count matters.
  FcFontSet* fonts = FcFontList(m_impl->config, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  m_impl->families[family] = found;
  return found;
}

std::vector<std::string> TextEngine::AddFontFile(const std::string& path) {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> hold(m_impl->lock);
  int count = 0;
  // Index 0 always runs and sets count to the number of faces in the file; the loop then goes
  // through the rest, so a collection reports every face's family.
  for (int index = 0; index == 0 || index < count; ++index) {
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &count);
    // A file FreeType cannot read yields no face at index 0, so names stays empty and the call
    // returns nothing.
    if (face == nullptr) break;
    FcChar8* name = nullptr;
    // Faces sharing a family, such as regular and bold, add the name once.
    if (FcPatternGetString(face, FC_FAMILY, 0, &name) == FcResultMatch &&
        std::find(names.begin(), names.end(), reinterpret_cast<const char*>(name)) == names.end())
      names.emplace_back(reinterpret_cast<const char*>(name));
    FcPatternDestroy(face);
  }
  // The file is registered as an application font only when it yielded at least one family.
  if (names.empty() || !FcConfigAppFontAddFile(m_impl->config, reinterpret_cast<const FcChar8*>(path.c_str())))
    return {};
  // Pango is told the configuration changed, and every cache is emptied because layouts, metrics
  // and negative family answers may now resolve to the new face.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(m_impl->fontMap));
  m_impl->layouts.clear();
  m_impl->ages.clear();
  m_impl->metrics.clear();
  m_impl->families.clear();
  return names;
}

}  // namespace gfx::detail
